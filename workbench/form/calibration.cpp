/*
 * Tank-level calibration works through four voltage edits and one shared slider. Entering an edit
 * checks its text, marks that edit green, moves the slider under it and queues the
 * calibration-mode begin command. Slider moves then rewrite the marked edit's text. Choosing a
 * type or releasing the slider checks all four voltages and queues them with the type code and the
 * end command. Leaving the adjustment clears the mark and hides the slider.
 */
#include "form/calibration.h"

#include "codec/command_codec.h"
#include "codec/number_text.h"

namespace qiro {
namespace {

using namespace command;

constexpr std::uint8_t kBegin = 0x01, kEnd = 0x00;
constexpr double kVoltByte = 51; // 5.00 V is 255
constexpr int kSliderTop = 500;  // hundredths of a volt

// Slider places under the four edits: the spin-edit window and the dial windows.
constexpr int kTopWide = 135, kTopDials = 10;
constexpr int kLeftWide[4] = {338, 402, 466, 530};
constexpr int kLeftDials[4] = {244, 306, 370, 434};

// "0,70" under a decimal comma, "0.70" under a point.
std::string presetText(int hundredths, char sep)
{
    const int frac = hundredths % 100;
    return std::to_string(hundredths / 100) + sep + (frac < 10 ? "0" : "") + std::to_string(frac);
}

std::string outOfRangeMessage(const std::string& text)
{
    return "'" + text + "' is not a voltage from 0 to 5 V";
}

} // namespace

// The slider runs 0..500 hundredths and starts hidden. Its top is picked here and again on each
// entry.
Calibration::Calibration(Core& c, Commands& commands) : c_(c), w_(c.w), commands_(commands)
{
    auto& s = w_.Ch_U_LPG_changer;
    s.min = 0;
    s.max = kSliderTop;
    s.visible = false;
    s.name1 = "U [V]";
    place_.top = c_.variant().dialSettings ? kTopDials : kTopWide;
}

// Matches by address, so only the four level-voltage edits are found; any other sender, such as
// the type box, yields null.
Edit* Calibration::editOf(Control* c) const
{
    for (auto* e : w_.levelVoltages)
        if (e == c)
            return e;
    return nullptr;
}

// The revision goes up even for the same target, so the view can tell a repeated request from one
// it has already followed.
void Calibration::moveFocus(Control* target)
{
    focus_.target = target;
    ++focus_.revision;
}

// Clamps into the slider's range, so 600 becomes 500. When the clamped value equals the current
// one, nothing is written, so the edit's text is left as typed.
void Calibration::setSlider(int hundredths)
{
    auto& s = w_.Ch_U_LPG_changer;
    const int v = hundredths < s.min ? s.min : hundredths > s.max ? s.max : hundredths;
    if (v == s.value)
        return;
    s.value = v;
    Ch_U_LPG_changerValueChange();
}

void Calibration::Ch_U_LPG_X_Enter(Control* sender)
{
    const bool dials = c_.variant().dialSettings;
    place_.top = dials ? kTopDials : kTopWide;
    if (Edit* e = editOf(sender)) {
        const char sep = c_.env.locale.decimalSeparator();
        const auto volts = parseDecimal(e->text, sep);
        // A failed check returns before the slider is shown or the begin command is queued.
        if (!volts) {
            c_.env.dialogs.error(notANumberMessage(e->text));
            return;
        }
        if (!scaledByte(*volts, kVoltByte)) {
            c_.env.dialogs.error(outOfRangeMessage(e->text));
            return;
        }
        // This always stops, because editOf found e in levelVoltages.
        int n = 0;
        while (w_.levelVoltages[n] != e)
            ++n;
        if (target_ >= 0 && target_ != n)
            w_.levelVoltages[target_]->color = kWindowColour;
        target_ = n;
        e->color = kAdjustMark;
        place_.left = dials ? kLeftDials[n] : kLeftWide[n];
        setSlider(int(roundHalfEven(*volts * 100)));
    }
    // The type box gets no slider, but entering it still queues the begin command.
    if (sender != &w_.Rodz_czuj_LPG) {
        w_.Ch_U_LPG_changer.visible = true;
        moveFocus(&w_.Ch_U_LPG_changer);
    }
    commands_.queue({kCalibrationMode, kBegin});
}

void Calibration::Ch_U_LPG_changerValueChange()
{
    const double volts = w_.Ch_U_LPG_changer.value / 100.0;
    // With no edit marked, slider moves are not written anywhere; 250 gives 2.5 V in the marked
    // edit.
    if (target_ >= 0)
        w_.levelVoltages[target_]->text =
            formatGeneral(volts, c_.env.locale.decimalSeparator(), 3);
}

void Calibration::writePresets()
{
    const auto& types = c_.variant().decode.levelSensors;
    const auto& box = w_.Rodz_czuj_LPG;
    const std::string name = box.text();
    // Only a type whose text equals the box's text gets presets. A type without presets leaves the
    // edits as they are.
    for (const auto& t : types) {
        if (t.text != name)
            continue;
        const char sep = c_.env.locale.decimalSeparator();
        if (auto presets = levelPresets(t.code))
            for (int i = 0; i < 4; ++i)
                w_.levelVoltages[i]->text = presetText((*presets)[i], sep);
    }
}

void Calibration::Ch_U_LPG_X_Change(Control* sender)
{
    const auto& types = c_.variant().decode.levelSensors;
    const int item = w_.Rodz_czuj_LPG.itemIndex;
    // A block whose type no item has leaves the box empty: the type byte is
    // unknown, so nothing is sent, but the adjustment ends as after any release.
    if (item < 0 || item >= int(types.size())) {
        moveFocus(&w_.U_zbiornika);
        Ch_U_LPG_X_Exit();
        return;
    }
    if (sender == &w_.Rodz_czuj_LPG)
        writePresets();

    const char sep = c_.env.locale.decimalSeparator();
    Bytes cmd{kLevelCalibration};
    for (auto* e : w_.levelVoltages) {
        const auto volts = parseDecimal(e->text, sep);
        // The first bad edit stops the whole command. Nothing is queued and the adjustment stays
        // open, mark and slider included.
        if (!volts) {
            c_.env.dialogs.error(notANumberMessage(e->text));
            return;
        }
        const auto b = scaledByte(*volts, kVoltByte);
        if (!b) {
            c_.env.dialogs.error(outOfRangeMessage(e->text));
            return;
        }
        cmd.push_back(*b);
    }
    cmd.push_back(std::uint8_t(types[item].code));
    commands_.queue(cmd, {kCalibrationMode, kEnd});
    // Leaving the slider or the box ends the adjustment.
    moveFocus(&w_.U_zbiornika);
    Ch_U_LPG_X_Exit();
}

void Calibration::Ch_U_LPG_X_Exit()
{
    // With target_ at -1, later slider changes no longer write into any edit.
    target_ = -1;
    for (auto* e : w_.levelVoltages)
        e->color = kWindowColour;
    w_.Ch_U_LPG_changer.visible = false;
}

} // namespace qiro
