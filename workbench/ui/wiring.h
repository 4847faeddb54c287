#pragma once
// Hands the user's intent on every widget to the handlers, one loop for all
// concerns. Only the user's acts raise an intent: the binder writes the
// widgets with their signals blocked, so a value a decoder put into the window
// state never reaches a handler.

#include <functional>

#include <QObject>

#include "form/intent.h"
#include "form/window.h"

class QProxyStyle;

namespace qiro {

class WidgetFactory;

// A widget that turns the user's pointer and keys on it into intents in its
// control's terms itself (where a pixel counts in the control's own scale);
// the wiring hands them on like any other.
class IntentSource {
  public:
    virtual ~IntentSource() = default;
    void setSink(std::function<void(const Intent &)> sink) { sink_ = std::move(sink); }

  protected:
    void report(const Intent &i) const {
        if (sink_)
            sink_(i);
    }

  private:
    std::function<void(const Intent &)> sink_;
};

class Wiring : public QObject {
  public:
    using Act = std::function<void(const std::function<void()> &)>;
    Wiring(const Handlers &handlers, Window &w, Act act, QObject *parent);
    // Connects every widget the factory made.
    void wireAll(const WidgetFactory &f);

  private:
    void wire(Control &c, QObject *o);
    void send(Control &c, Intent i);

    const Handlers &handlers_;
    Window &w_;
    Act act_;
    QProxyStyle *steps_ = nullptr;
    QProxyStyle *correctionSteps_ = nullptr;
};

} // namespace qiro
