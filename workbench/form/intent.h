#pragma once
// What the user did to a control, as the view reports it, and the table of
// handlers each concern runs for it. The view hands every intent to
// Handlers::dispatch: the control first takes the user's change (a selector's
// item, a spin's or a slider's value, a check box's mark, a radio within its
// group, the page, the connect switch's state), then the handler for that
// control and gesture runs, then the table's follow-up (the composition root
// follows the current page there). A change that changes nothing (an item
// picked again, a checked radio clicked, the page already shown) runs nothing.
// A control whose handler decides what it shows takes no change here: an LED,
// and the fuel switch, which shows the fuel the controller reports.

#include <functional>
#include <map>
#include <utility>

#include "form/controls.h"

namespace qiro {

enum class Gesture {
    Click,   // button, menu item, LED, switch, check box, radio, link label
    Pick,    // a selector's item or a page; value: the index
    Set,     // a numeric value chosen; value: the new value
    Release, // a slider let go after a change
    Enter,   // the user moved the focus in
    Leave,   // the focus went out
    Hover,   // the pointer moved over
};

struct Intent {
    Gesture gesture = Gesture::Click;
    double value = 0; // index, number or checked state
};

class Handlers {
  public:
    using Handler = std::function<void()>;
    void on(Control &c, Gesture g, Handler h);
    // Runs after every intent that ran anything.
    void afterEach(Handler h) { after_ = std::move(h); }
    bool has(const Control &c, Gesture g) const;
    // Applies the user's change to the control and runs its handler; false when
    // nothing changed and nothing ran.
    bool dispatch(Control &c, const Intent &i) const;

  private:
    std::map<std::pair<const Control *, Gesture>, Handler> map_;
    Handler after_;
};

// Writes the user's change into the control; false when it held that already.
bool applyUserChange(Control &c, const Intent &i);

} // namespace qiro
