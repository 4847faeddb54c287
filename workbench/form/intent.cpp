/*
 * Stores one handler per control and gesture in a map and dispatches the view's intents through
 * it. dispatch first lets applyUserChange write the user's change into the control. If that change
 * altered nothing, dispatch stops. Otherwise it runs the matching handler, if there is one, and
 * then the single follow-up.
 */
#include "form/intent.h"

#include <cmath>

namespace qiro {

// Wraps a handler that takes nothing so it fits the map; it ignores the intent. Registering a
// control and gesture again replaces the earlier handler.
void Handlers::on(Control &c, Gesture g, Handler h) {
    map_[{&c, g}] = [h = std::move(h)](const Intent &) { h(); };
}

void Handlers::on(Control &c, Gesture g, IntentHandler h) {
    map_[{&c, g}] = std::move(h);
}

bool Handlers::has(const Control &c, Gesture g) const {
    return map_.count({&c, g}) != 0;
}

bool Handlers::dispatch(Control &c, const Intent &i) const {
    if (!applyUserChange(c, i))
        return false;
    auto it = map_.find({&c, i.gesture});
    if (it != map_.end())
        it->second(i);
    // The follow-up runs whenever the change went through, even when no handler matched the
    // gesture.
    if (after_)
        after_();
    return true;
}

bool applyUserChange(Control &c, const Intent &i) {
    // The value is rounded to the nearest index, so 2.6 gives 3; ComboBox, TabControl and Slider
    // all use this rounded value.
    const int index = int(std::lround(i.value));
    switch (c.kind()) {
    case Control::Kind::ComboBox:
        if (i.gesture == Gesture::Pick) {
            auto &box = static_cast<ComboBox &>(c);
            if (box.itemIndex == index)
                return false;
            box.itemIndex = index;
        }
        return true;
    case Control::Kind::TabControl:
        if (i.gesture == Gesture::Pick) {
            auto &tabs = static_cast<TabControl &>(c);
            if (tabs.activePage == index)
                return false;
            tabs.activePage = index;
        }
        return true;
    case Control::Kind::SpinEdit:
        if (i.gesture == Gesture::Set) {
            auto &spin = static_cast<SpinEdit &>(c);
            const double before = spin.value;
            // The spin compares its value after setValue, so an input that setValue turns back
            // into the value it already held counts as no change and runs nothing.
            spin.setValue(i.value);
            return spin.value != before;
        }
        return true;
    case Control::Kind::Slider:
        if (i.gesture == Gesture::Set) {
            auto &slider = static_cast<Slider &>(c);
            if (slider.value == index)
                return false;
            slider.value = index;
        }
        return true;
    case Control::Kind::CheckBox:
        if (i.gesture == Gesture::Click) {
            auto &box = static_cast<CheckBox &>(c);
            if (box.checked == (i.value != 0))
                return false;
            box.checked = i.value != 0;
        }
        return true;
    case Control::Kind::RadioButton:
        if (i.gesture == Gesture::Click) {
            auto &radio = static_cast<RadioButton &>(c);
            // A checked radio clicked again runs nothing. Otherwise every member of its group is
            // unchecked before this radio is checked, leaving one checked radio per group.
            if (radio.checked)
                return false;
            if (radio.group)
                for (auto *other : radio.group->members)
                    other->checked = false;
            radio.checked = true;
        }
        return true;
    case Control::Kind::ToggleSwitch:
        if (i.gesture == Gesture::Click) {
            auto &sw = static_cast<ToggleSwitch &>(c);
            // A switch with togglesOnClick off keeps its state for the handler to set, but the
            // click still reaches the handler.
            if (sw.togglesOnClick)
                sw.on = !sw.on;
        }
        return true;
    // Other kinds, and any gesture the cases above do not act on, always count as a change.
    default:
        return true;
    }
}

} // namespace qiro
