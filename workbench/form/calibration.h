#pragma once
// Tank-level sensor calibration: the sensor type with its preset voltages, the
// four calibration voltages adjusted one at a time with a slider, and the
// commands that hand them to the controller (0x31 0x01 when an adjustment
// begins, 0x0D with the voltages and the type, then 0x31 0x00).

#include "form/commands.h"
#include "form/core.h"

namespace qiro {

class Handlers;

class Calibration {
  public:
    // The handlers of this concern's controls, for the view to dispatch to.
    void exposeHandlers(Handlers& h);
    Calibration(Core& c, Commands& commands);

    // Focus entering Ch_U_LPG_1 .. Ch_U_LPG_4 or Rodz_czuj_LPG.
    void Ch_U_LPG_X_Enter(Control* sender);
    // Every change of the slider's value: the marked edit follows it.
    void Ch_U_LPG_changerValueChange();
    // A type chosen in Rodz_czuj_LPG, or the end of a slider movement.
    void Ch_U_LPG_X_Change(Control* sender);
    // Focus leaving Rodz_czuj_LPG or the slider.
    void Ch_U_LPG_X_Exit();

    // The edit being adjusted, 0..3, or -1: the one the slider writes into. Its
    // green background only shows it.
    int adjusting() const { return target_; }

    // Where the program last moved the focus; the view follows each new request.
    struct FocusRequest {
        Control* target = nullptr;
        int revision = 0;
    };
    const FocusRequest& focusRequest() const { return focus_; }

    // The slider's place while shown, in the window's coordinates.
    struct Place {
        int left = 0, top = 0;
    };
    const Place& sliderPlace() const { return place_; }

    static constexpr Rgb kAdjustMark{0, 128, 0};
    static constexpr Rgb kWindowColour{255, 255, 255};

  private:
    void moveFocus(Control* target);
    void setSlider(int hundredths);
    void writePresets();
    Edit* editOf(Control* c) const;

    Core& c_;
    Window& w_;
    Commands& commands_;
    FocusRequest focus_;
    Place place_;
    int target_ = -1;
};

} // namespace qiro
