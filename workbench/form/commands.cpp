#include "form/commands.h"

#include "codec/command_codec.h"
#include "form/settings_view.h"

namespace qiro {
namespace {

using namespace command;

constexpr int kSettingRetries = 5;

// The delay sent when "Full Group" is cleared again, in ms.
constexpr double kSequenceAfterFullGroup = 200;

} // namespace

Commands::Commands(Core& c, Link& link, CommandPeers& peers)
    : c_(c), w_(c.w), link_(link), peers_(peers)
{
    w_.Button2.caption = "Reset";
}

bool Commands::queue(const Bytes& command, const Bytes& next, const Bytes& afterNext)
{
    if (!link_.linkUp())
        return false;
    link_.Dodaj_rozkaz(kSettingRetries, command, next, afterNext);
    return true;
}

// ---- selectors ---------------------------------------------------------------

void Commands::sendItemIndex(const ComboBox& box, std::uint8_t code)
{
    // Typed text that matches no item leaves no selection: nothing to send.
    if (box.itemIndex < 0 || box.itemIndex >= int(box.items.size()))
        return;
    queue({code, std::uint8_t(box.itemIndex)});
}

void Commands::sendItemCode(const ComboBox& box, std::span<const CodedItem> table,
                            std::uint8_t code)
{
    const int i = box.itemIndex;
    if (i < 0 || i >= int(box.items.size()) || i >= int(table.size()))
        return;
    queue({code, std::uint8_t(table[i].code)});
}

void Commands::Sel_ImpulsChange() { sendItemIndex(w_.Sel_Impuls, kIgnitionPulse); }

void Commands::Sel_RPM_signalChange() { sendItemIndex(w_.Sel_RPM_signal, kRpmSignal); }

void Commands::Sel_Typ_silnikaChange()
{
    const int i = w_.Sel_Typ_silnika.itemIndex;
    if (i != 0 && i != 1)
        return;
    showEngineTypeAxis(w_, c_.variant());
    sendItemIndex(w_.Sel_Typ_silnika, kEngineType);
}

void Commands::P1_MAP_changerChange()
{
    if (w_.P1_MAP_changer.itemIndex < 0)
        return;
    queue({kPressureSensor, 0x04}, {kPressureSensor2, 0x04});
}

void Commands::T_RED_changerChange()
{
    sendItemCode(w_.T_RED_changer, c_.variant().decode.reducerSensors, kReducerSensor);
}

void Commands::T_GAZ_changerChange()
{
    sendItemCode(w_.T_GAZ_changer, c_.variant().decode.gasSensors, kGasSensor);
}

void Commands::Sel_cylChange()
{
    // The count is written into the block and shown again only for a controller
    // that can take it; otherwise the box keeps the user's choice.
    if (!link_.linkUp())
        return;
    if (auto code = peers_.Sel_cylChange())
        queue({kCylinderCount, *code});
}

void Commands::Sel_Typ_wtryskuChange()
{
    const auto& table = c_.variant().decode.injectors;
    const int i = w_.Sel_Typ_wtrysku.itemIndex;
    if (i < 0 || i >= int(table.size()) || i >= int(w_.Sel_Typ_wtrysku.items.size()))
        return;
    const int code = table[i].code;
    const auto p = injectorParameters(code);
    if (!p)
        return;
    queue({kInjectorType, std::uint8_t(code)}, {kInjectorParameter, p->parameter},
          {kInjectorTiming, p->timing});
}

// ---- numeric settings ----------------------------------------------------------

void Commands::sendScaled(std::uint8_t code, const SpinEdit& s, double factor)
{
    // A value that does not fit the byte is never sent wrapped.
    if (auto b = scaledByte(s.value, factor))
        queue({code, *b});
}

void Commands::P_pracy_changerAValueChanged()
{
    sendScaled(kWorkPressure, w_.P_pracy_changer, 100);
}

void Commands::P_min_changerAValueChanged() { sendScaled(kMinPressure, w_.P_min_changer, 100); }

void Commands::Temp_LPG_changerAValueChanged() { sendScaled(kTempToGas, w_.Temp_LPG_changer, 1); }

void Commands::RPM_Prog_przelAValueChanged() { sendScaled(kRpmToGas, w_.RPM_Prog_przel, 0.01); }

void Commands::T_CYL_seqenceAValueChanged()
{
    sendScaled(kCylinderSequence, w_.T_CYL_seqence, 0.1);
}

void Commands::T_zwloki_changerAValueChanged()
{
    sendScaled(kPressureErrorTime, w_.T_zwloki_changer, 0.1);
}

void Commands::RPM_Max_To_PetrolAValueChanged()
{
    sendScaled(kRpmToPetrol, w_.RPM_Max_To_Petrol, 0.01);
}

void Commands::RPM_Min_To_PetrolAValueChanged()
{
    sendScaled(kMinRpmPetrol, w_.RPM_Min_To_Petrol, 0.01);
}

void Commands::Min_Temp_Petrol_changerValueChanged()
{
    if (auto b = signedByte(w_.Min_Temp_Petrol_changer.value))
        queue({kMinTempPetrol, *b});
}

void Commands::T_przel_to_LPGAValueChanged()
{
    const double seconds = w_.T_przel_to_LPG.value;
    const bool generations = c_.variant().generations;
    const Generation g = c_.Controller_generation;
    if (generations && g == Generation::ver_2) {
        if (auto word = scaledWord(seconds, 2); word && word->size() == 2)
            queue({kSwitchDelay, (*word)[0], (*word)[1]});
        return;
    }
    // Without a known generation the controller's layout is unknown.
    if (generations && g != Generation::ver_1)
        return;
    sendScaled(kSwitchDelay, w_.T_przel_to_LPG, 2);
}

void Commands::kor_X_Change()
{
    const auto& v = c_.variant();
    if (!v.decode.corrections)
        return;
    Bytes cmd{kCorrections};
    const int n = v.cylinders < 8 ? 6 : 8;
    for (int i = 0; i < n; ++i) {
        auto b = offsetByte(w_.corrections[i]->value);
        if (!b)
            return;
        cmd.push_back(*b);
    }
    queue(cmd);
}

// ---- check boxes and fuel kind ----------------------------------------------

void Commands::sendCheck(std::uint8_t code, const CheckBox& box)
{
    // "-" marks a box the settings decode is setting.
    if (box.caption == "-")
        return;
    queue({code, std::uint8_t(box.checked ? 0x01 : 0x00)});
}

void Commands::Check_Injector_plusClick() { sendCheck(kInjectorsPlus, w_.Check_Injector_plus); }

void Commands::Check_by_firstClick() { sendCheck(kFirstDrop, w_.Check_by_first); }

void Commands::Full_group_CheckBoxClick()
{
    auto& seq = w_.T_CYL_seqence;
    const bool full = w_.Full_group_CheckBox.checked;
    queue({kCylinderSequence, std::uint8_t(full ? 0x00 : 0x14)});
    const double before = seq.value;
    seq.setValue(full ? 0 : kSequenceAfterFullGroup);
    // A spin edit reports the change like a user's: its handler sends the same
    // command again and replaces the first. A dial set by the program stays quiet.
    if (!c_.variant().dialSettings && seq.value != before)
        T_CYL_seqenceAValueChanged();
}

void Commands::LPG_CNG_RadioButtonClick()
{
    if (!c_.variant().decode.petrolLimits || w_.LPG_RadioButton.tag != 0)
        return;
    queue({kFuelKind, std::uint8_t(w_.CNG_RadioButton.checked ? 0x01 : 0x00)});
}

// ---- fuel switch and cylinder LEDs -----------------------------------------------

std::uint8_t Commands::injectorMask() const
{
    std::uint8_t mask = 0;
    for (int i = 0; i < c_.variant().cylinders && i < 8; ++i)
        if (w_.cylinderLeds[i]->lit)
            mask |= std::uint8_t(1u << i);
    return mask;
}

void Commands::paliwo_SwitchClick(Control* sender)
{
    const std::uint8_t mask = injectorMask();
    if (sender == &w_.Button_start) {
        const Bytes toPetrol{kFuel, kRunOnPetrol, mask};
        if (c_.Adaptation_step == 0)
            queue({kAdaptationBegin}, toPetrol);
        else
            queue(toPetrol);
        return;
    }
    if (sender == nullptr) {
        queue({kFuel, kRunOnGas, mask});
        return;
    }
    if (sender == &w_.paliwo_Switch) {
        const bool onGas = w_.paliwo_Switch.on;
        queue({kFuel, onGas ? kRunOnPetrol : kRunOnGas, mask});
    }
}

void Commands::Cyl_x_ledClick(Control* sender)
{
    if (!link_.linkUp() || !sender || !sender->enabled)
        return;
    for (int i = 0; i < c_.variant().cylinders && i < 8; ++i) {
        Led* led = w_.cylinderLeds[i];
        if (led != sender)
            continue;
        led->lit = !led->lit;
        // On gas the engine goes on with the new set at once; on petrol the
        // set travels with the next fuel command.
        if (w_.paliwo_Switch.on)
            paliwo_SwitchClick(nullptr);
        return;
    }
}

// ---- reset and the error log -------------------------------------------------------

void Commands::Reset1Click()
{
    if (!link_.linkUp())
        return;
    if (!c_.env.dialogs.question(c_.text(rows::ResetQuestion)))
        return;
    // The question is modal: the link may have dropped while it was open.
    if (!link_.linkUp())
        return;
    w_.Error_Led.visible = false;
    link_.enterSlowMode();
    link_.holdWindow(true);
    // Decoding the reply (the reset settings) enables the window again.
    queue({kFactoryReset});
}

void Commands::Button2Click()
{
    // Lists emptied without a controller to clear them would come back at the
    // next connect.
    if (!queue({kClearErrorLog, 0x00}))
        return;
    w_.Actual_errors_Memo.setText("");
    w_.Register_errors_memo.setText("");
}

} // namespace qiro
