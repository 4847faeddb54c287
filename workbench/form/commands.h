#pragma once
// Turns each change the user makes on a settings control into a command for the
// controller: the selectors, the numeric settings, the check boxes, the fuel kind,
// the per-cylinder corrections, the fuel switch with the active gas injectors, the
// factory reset and the clearing of the error log.
//
// Only the user's changes reach these handlers (the handler table runs them for
// the view; decoders write the controls directly). While no controller is connected a handler keeps
// its local effects but queues nothing: a command must never wait on a closed
// port for a controller that is not there.

#include <cstdint>
#include <optional>
#include <span>

#include "form/core.h"
#include "form/link.h"

namespace qiro {

class Handlers;

// What the commands ask of the settings view.
class CommandPeers {
  public:
    virtual ~CommandPeers() = default;
    // The user chose a cylinder count: the kept settings block takes the new
    // count and mask and is shown again. The count's code for the controller,
    // or nothing when the block cannot take it.
    virtual std::optional<std::uint8_t> Sel_cylChange() = 0;
};

class Commands {
  public:
    // The handlers of this concern's controls, for the view to dispatch to.
    void exposeHandlers(Handlers& h);
    Commands(Core& c, Link& link, CommandPeers& peers);

    // Queues with the retry budget of a setting; false (nothing queued) while
    // the link is down.
    bool queue(const Bytes& command, const Bytes& next = {}, const Bytes& afterNext = {});

    // Selectors
    void Sel_ImpulsChange();
    void Sel_RPM_signalChange();
    void Sel_Typ_silnikaChange();
    void P1_MAP_changerChange();
    void T_RED_changerChange();
    void T_GAZ_changerChange();
    void Sel_cylChange();
    void Sel_Typ_wtryskuChange();

    // Numeric settings (spin edits, or dials in the builds that have them)
    void P_pracy_changerAValueChanged();
    void P_min_changerAValueChanged();
    void Temp_LPG_changerAValueChanged();
    void RPM_Prog_przelAValueChanged();
    void T_CYL_seqenceAValueChanged();
    void T_zwloki_changerAValueChanged();
    void RPM_Max_To_PetrolAValueChanged();
    void RPM_Min_To_PetrolAValueChanged();
    void Min_Temp_Petrol_changerValueChanged();
    void T_przel_to_LPGAValueChanged();
    void kor_X_Change();

    // Check boxes and the fuel kind
    void Check_Injector_plusClick();
    void Check_by_firstClick();
    void Full_group_CheckBoxClick();
    void LPG_CNG_RadioButtonClick();

    // Fuel switch: sender paliwo_Switch (the user), Button_start (the adaptation)
    // or none (a cylinder LED changed while the engine runs on gas).
    void paliwo_SwitchClick(Control* sender);
    void Cyl_x_ledClick(Control* sender);

    void Reset1Click();
    // Clears the controller's error log; nothing while the link is down, since
    // nothing would reach the controller.
    void Button2Click();

    // The active-injector mask of the cylinder LEDs.
    std::uint8_t injectorMask() const;

  private:
    void sendItemIndex(const ComboBox& box, std::uint8_t code);
    void sendItemCode(const ComboBox& box, std::span<const CodedItem> table, std::uint8_t code);
    void sendScaled(std::uint8_t code, const SpinEdit& s, double factor);
    void sendCheck(std::uint8_t code, const CheckBox& box);

    Core& c_;
    Window& w_;
    Link& link_;
    CommandPeers& peers_;
};

} // namespace qiro
