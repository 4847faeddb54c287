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
    Release, // a slider let go after a change; a mouse button let go
    Enter,   // the user moved the focus in
    Leave,   // the focus went out
    Hover,   // the pointer moved over
    Press,   // a mouse button went down
    Key,     // a key went down
};

// The mouse buttons of a pointer gesture: the one that went down or up and
// those held with it.
struct Buttons {
    bool left = false, right = false, middle = false;
};

// The modifier keys held during a pointer or key gesture.
struct Modifiers {
    bool shift = false, ctrl = false, alt = false;
};

enum class Key { None, Left, Right, Up, Down, Delete, Other };

struct Intent {
    Gesture gesture = Gesture::Click;
    double value = 0; // index, number or checked state; on a chart: the time under the pointer
    // Pointer gestures (Press, Release, Hover): the position in the control's
    // own pixels (on a grid: the cell), the buttons, and on a chart the series
    // under the pointer (-1: none).
    int x = 0, y = 0;
    Buttons buttons{};
    int series = -1;
    // A grid's selected cells when the mouse is let go.
    Grid::Rect cells{};
    // Key gestures.
    Key key = Key::None;
    Modifiers modifiers{};
};

class Handlers {
  public:
    using Handler = std::function<void()>;
    // A handler that reads the gesture: where, which buttons, which key.
    using IntentHandler = std::function<void(const Intent &)>;
    void on(Control &c, Gesture g, Handler h);
    void on(Control &c, Gesture g, IntentHandler h);
    // Runs after every intent that ran anything.
    void afterEach(Handler h) { after_ = std::move(h); }
    bool has(const Control &c, Gesture g) const;
    // Applies the user's change to the control and runs its handler; false when
    // nothing changed and nothing ran.
    bool dispatch(Control &c, const Intent &i) const;

  private:
    std::map<std::pair<const Control *, Gesture>, IntentHandler> map_;
    Handler after_;
};

// Writes the user's change into the control; false when it held that already.
bool applyUserChange(Control &c, const Intent &i);

} // namespace qiro
