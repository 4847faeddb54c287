#pragma once
// The core's word that the window state may have changed beneath the view:
// raised after each timer callback and each receive or failure callback of the
// port ran, so the view brings itself up to date once per burst instead of
// polling.

#include <functional>
#include <memory>

#include "form/env.h"

namespace qiro {

class ChangeNotice {
  public:
    void setListener(std::function<void()> f) { listener_ = std::move(f); }
    void raise() {
        if (listener_)
            listener_();
    }

  private:
    std::function<void()> listener_;
};

// The platform of the window with its timers and its port raising the notice
// after every callback they deliver.
class NoticingEnv {
  public:
    NoticingEnv(Env &inner, ChangeNotice &notice);
    ~NoticingEnv();
    NoticingEnv(const NoticingEnv &) = delete;
    NoticingEnv &operator=(const NoticingEnv &) = delete;
    Env &env() { return *env_; }

  private:
    class Timers;
    class Port;
    std::unique_ptr<Timers> timers_;
    std::unique_ptr<Port> port_;
    std::unique_ptr<Env> env_;
};

} // namespace qiro
