#pragma once
// The core's word that the window state may have changed beneath the view:
// raised after each timer callback and each receive or failure callback of the
// port ran, so the view brings itself up to date once per burst instead of
// polling. What changed is told by a watch over the controls the view shows.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "form/env.h"

namespace qiro {

class Control;

class ChangeNotice {
  public:
    struct Cause {
        bool requestSent = false; // the callback wrote a request, so its reply is due
        bool received = false;    // it was the port's receive callback
    };
    void setListener(std::function<void(Cause)> f) { listener_ = std::move(f); }
    void raise() {
        const Cause c = std::exchange(cause_, {});
        if (listener_)
            listener_(c);
    }
    void requestSent() { cause_.requestSent = true; }
    void received() { cause_.received = true; }

  private:
    std::function<void(Cause)> listener_;
    Cause cause_;
};

// Tells which of the watched controls changed since it was last asked: it keeps
// a copy of every field each control shows and compares them.
class ControlWatch {
  public:
    ControlWatch();
    ~ControlWatch();
    ControlWatch(const ControlWatch &) = delete;
    ControlWatch &operator=(const ControlWatch &) = delete;

    // Watches c from now on, as it is now; returns its number in the watch.
    std::size_t add(const Control &c);
    // The numbers of the controls that changed since the last call (or since
    // they were added), in the order they were added; the copies follow.
    std::vector<std::size_t> takeChanged();
    std::size_t size() const { return entries_.size(); }

    class Entry;

  private:
    std::vector<std::unique_ptr<Entry>> entries_;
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
