// Tank-level sensor calibration: type presets, slider adjustments and the
// commands they queue, in slot order.

#include <gtest/gtest.h>

#include "form/intent.h"
#include "support/command_rig.h"

namespace qiro::test {
namespace {

using Queue = std::vector<Bytes>;

// The colour an edit turns while it is being adjusted.
constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kWhite{255, 255, 255};

// Swaps each comma for the locale's decimal separator, so one preset list serves both locales,
// e.g. "0,70" becomes "0.70".
std::string sep(std::string text, char s)
{
    for (auto& ch : text)
        if (ch == ',')
            ch = s;
    return text;
}

// Connects on construction, so every test starts with a controller and an empty queue except for
// what the connect itself sent.
class CalibrationRig : public CommandRig {
  public:
    explicit CalibrationRig(const Variant& v = kVariant400, char decimal = ',') : CommandRig(v)
    {
        fake.locale.dec = decimal;
        connect();
    }
    std::vector<std::string> edits()
    {
        std::vector<std::string> out;
        for (auto* e : w().levelVoltages)
            out.push_back(e->text);
        return out;
    }
    // Any colour other than white counts, not only green, so a stray mark of any colour fails.
    bool anyGreen()
    {
        for (auto* e : w().levelVoltages)
            if (e->color != kWhite)
                return true;
        return false;
    }
    // Mirrors a user: entering the box first, then picking, then the change event that sends the
    // presets.
    void chooseType(int item)
    {
        cal().Ch_U_LPG_X_Enter(&w().Rodz_czuj_LPG);
        w().Rodz_czuj_LPG.itemIndex = item;
        cal().Ch_U_LPG_X_Change(&w().Rodz_czuj_LPG);
    }
    // Click edit n (0..3), drag the slider to a value, let go.
    void adjust(int n, int hundredths)
    {
        cal().Ch_U_LPG_X_Enter(w().levelVoltages[n]);
        w().Ch_U_LPG_changer.value = hundredths;
        cal().Ch_U_LPG_changerValueChange();
        cal().Ch_U_LPG_X_Change(&w().Ch_U_LPG_changer);
    }
};

// ---- sensor types ------------------------------------------------------------------

struct TypeCase {
    const char* name;
    int item;
    std::vector<std::string> presets;
    Bytes calibration;
};

void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

class SensorType : public ::testing::TestWithParam<TypeCase> {};

TEST_P(SensorType, WritesItsPresetsAndSendsThemWithItsCode)
{
    const auto& p = GetParam();
    for (char decimal : {',', '.'}) {
        CalibrationRig rig(kVariant400, decimal);
        ASSERT_EQ(rig.w().Rodz_czuj_LPG.items.at(p.item), p.name);
        rig.chooseType(p.item);
        std::vector<std::string> expected;
        for (const auto& t : p.presets)
            expected.push_back(sep(t, decimal));
        EXPECT_EQ(rig.edits(), expected) << "separator " << decimal;
        // The calibration command is followed by {0x31, 0x00}, the end of the adjustment.
        EXPECT_EQ(rig.queued(), (Queue{p.calibration, {0x31, 0x00}})) << "separator " << decimal;
        EXPECT_EQ(concerns(rig.q).link.retries(), 4);
        EXPECT_EQ(rig.cal().focusRequest().target, &rig.w().U_zbiornika);
        EXPECT_FALSE(rig.w().Ch_U_LPG_changer.visible);
        EXPECT_TRUE(rig.fake.dialogs.shown.empty());
    }
}

// The voltage bytes follow hundredths × 255 / 500, e.g. 0,70 gives 35.7, rounded to 36 (0x24);
// 4,10 gives 209.1, rounded to 209 (0xD1).
INSTANTIATE_TEST_SUITE_P(
    Types, SensorType,
    ::testing::Values(
        TypeCase{
            "0-90 Ohm", 0, {"0,70", "1,50", "2,20", "2,80"}, {0x0D, 0x24, 0x4C, 0x70, 0x8F, 0x00}},
        TypeCase{
            "90-0 Ohm", 1, {"2,80", "2,20", "1,50", "0,70"}, {0x0D, 0x8F, 0x70, 0x4C, 0x24, 0x02}},
        TypeCase{
            "0-50 kOhm", 2, {"0,90", "2,00", "3,10", "4,10"}, {0x0D, 0x2E, 0x66, 0x9E, 0xD1, 0x01}},
        TypeCase{
            "50-0 kOhm", 3, {"4,10", "3,10", "2,00", "0,90"}, {0x0D, 0xD1, 0x9E, 0x66, 0x2E, 0x03}},
        TypeCase{"HAL1", 4, {"4,10", "3,10", "2,00", "0,90"}, {0x0D, 0xD1, 0x9E, 0x66, 0x2E, 0x07}},
        TypeCase{
            "HAL2", 5, {"0,70", "1,50", "2,20", "2,80"}, {0x0D, 0x24, 0x4C, 0x70, 0x8F, 0x08}}));

TEST(SensorTypeBuilds, DialBuildsOfferTheResistiveTypesOnly)
{
    // The 3.01 build lists only the four resistive types, yet a choice sends the same command as
    // 4.00 does.
    CalibrationRig rig(kVariant301);
    EXPECT_EQ(rig.w().Rodz_czuj_LPG.items,
              (std::vector<std::string>{"0-90 Ohm", "90-0 Ohm", "0-50 kOhm", "50-0 kOhm"}));
    rig.chooseType(3);
    EXPECT_EQ(rig.queued(), (Queue{{0x0D, 0xD1, 0x9E, 0x66, 0x2E, 0x03}, {0x31, 0x00}}));
}

TEST(SensorTypeBuilds, NoTypeSelectedSendsNothing)
{
    CalibrationRig rig;
    // With no type chosen, the release cannot build the calibration command, so only the beginning
    // {0x31, 0x01} is queued.
    rig.w().Rodz_czuj_LPG.itemIndex = -1;
    rig.adjust(0, 300);
    EXPECT_EQ(rig.queued(), (Queue{{0x31, 0x01}})) << "only the beginning";
    // The release still ends the adjustment.
    EXPECT_FALSE(rig.w().Ch_U_LPG_changer.visible);
    EXPECT_FALSE(rig.anyGreen());
    EXPECT_EQ(rig.cal().focusRequest().target, &rig.w().U_zbiornika);
    // A later change on the type box still sends nothing while no type is chosen.
    rig.cal().Ch_U_LPG_X_Change(&rig.w().Rodz_czuj_LPG);
    EXPECT_EQ(rig.queued(), (Queue{{0x31, 0x01}}));
}

// ---- slider adjustments ---------------------------------------------------------

TEST(Slider, EnteringAnEditMarksItAndShowsTheSliderBeneathAtItsValue)
{
    // Where the slider appears under each edit in two builds; its top is fixed and its left
    // follows the edit.
    struct Place {
        const Variant* v;
        int top;
        int left[4];
    } places[] = {{&kVariant400, 135, {338, 402, 466, 530}},
                  {&kVariant303, 10, {244, 306, 370, 434}}};
    for (const auto& p : places) {
        for (int n = 0; n < 4; ++n) {
            CalibrationRig rig(*p.v);
            rig.w().levelVoltages[n]->text = "1,49";
            rig.cal().Ch_U_LPG_X_Enter(rig.w().levelVoltages[n]);
            EXPECT_EQ(rig.cal().adjusting(), n);
            EXPECT_EQ(rig.w().levelVoltages[n]->color, kGreen);
            EXPECT_TRUE(rig.w().Ch_U_LPG_changer.visible);
            // The edit's "1,49" puts the slider at 149, since it works in hundredths of a volt.
            EXPECT_EQ(rig.w().Ch_U_LPG_changer.value, 149);
            EXPECT_EQ(rig.cal().sliderPlace().left, p.left[n]);
            EXPECT_EQ(rig.cal().sliderPlace().top, p.top);
            EXPECT_EQ(rig.cal().focusRequest().target, &rig.w().Ch_U_LPG_changer);
            EXPECT_EQ(rig.queued(), (Queue{{0x31, 0x01}}));
        }
    }
}

TEST(Slider, TheMarkedEditFollowsInTheGeneralFormat)
{
    CalibrationRig rig;
    // The trailing zeros are dropped: 280 shows as "2,8" and 500 as "5".
    rig.cal().Ch_U_LPG_X_Enter(&rig.w().Ch_U_LPG_2);
    auto& s = rig.w().Ch_U_LPG_changer;
    struct {
        int value;
        const char* text;
    } steps[] = {{280, "2,8"}, {123, "1,23"}, {500, "5"}, {0, "0"}, {7, "0,07"}};
    for (const auto& st : steps) {
        s.value = st.value;
        rig.cal().Ch_U_LPG_changerValueChange();
        EXPECT_EQ(rig.w().Ch_U_LPG_2.text, st.text);
    }
    // Edit 1 keeps its decoded "0,71" from byte 36, since 36 × 500 / 255 is about 70.6.
    EXPECT_EQ(rig.w().Ch_U_LPG_1.text, "0,71") << "only the marked edit follows";
}

struct AdjustCase {
    const char* what;
    int edit;
    int hundredths;
    Bytes calibration;
};

void PrintTo(const AdjustCase& c, std::ostream* os) { *os << c.what; }

class Release : public ::testing::TestWithParam<AdjustCase> {};

// The edit is set from the slider, then all four voltages and the type go out in one command.
TEST_P(Release, SendsAllFourVoltagesAndTheTypeThenEnds)
{
    const auto& p = GetParam();
    CalibrationRig rig;
    rig.adjust(p.edit, p.hundredths);
    EXPECT_EQ(rig.queued(), (Queue{p.calibration, {0x31, 0x00}}));
    EXPECT_FALSE(rig.w().Ch_U_LPG_changer.visible);
    EXPECT_FALSE(rig.anyGreen());
    EXPECT_EQ(rig.cal().focusRequest().target, &rig.w().U_zbiornika);
    // The controller gets the 0x0D, then the end.
    EXPECT_EQ(rig.settle(), (Queue{p.calibration, {0x31, 0x00}}));
}

// The block holds 36, 76, 112, 143 ("0,71", "1,49", "2,20", "2,80") and type 0.
INSTANTIATE_TEST_SUITE_P(
    Voltages, Release,
    ::testing::Values(
        AdjustCase{"1.50 V rounds a half to even", 1, 150, {0x0D, 0x24, 0x4C, 0x70, 0x8F, 0x00}},
        AdjustCase{"top", 3, 500, {0x0D, 0x24, 0x4C, 0x70, 0xFF, 0x00}},
        AdjustCase{"bottom", 0, 0, {0x0D, 0x00, 0x4C, 0x70, 0x8F, 0x00}},
        AdjustCase{"2.50 V", 2, 250, {0x0D, 0x24, 0x4C, 0x80, 0x8F, 0x00}}));

TEST(Slider, EnterAndLeaveWithoutAChangeOnlyBegins)
{
    // For the type box no slider appears; for a voltage edit it appears; leaving either without a
    // change queues only the beginning.
    for (bool typeBox : {false, true}) {
        CalibrationRig rig;
        Control* target = typeBox ? static_cast<Control*>(&rig.w().Rodz_czuj_LPG)
                                  : static_cast<Control*>(&rig.w().Ch_U_LPG_3);
        rig.cal().Ch_U_LPG_X_Enter(target);
        EXPECT_EQ(rig.w().Ch_U_LPG_changer.visible, !typeBox);
        rig.cal().Ch_U_LPG_X_Exit();
        EXPECT_EQ(rig.queued(), (Queue{{0x31, 0x01}}));
        EXPECT_FALSE(rig.w().Ch_U_LPG_changer.visible);
        EXPECT_FALSE(rig.anyGreen());
    }
}

TEST(Slider, MovingToAnotherEditLeavesOneMark)
{
    // Leaving the slider clears the mark on edit 1, so only edit 4 is marked after the move.
    CalibrationRig rig;
    rig.cal().Ch_U_LPG_X_Enter(&rig.w().Ch_U_LPG_1);
    rig.cal().Ch_U_LPG_X_Exit(); // the slider loses the focus to edit 4
    rig.cal().Ch_U_LPG_X_Enter(&rig.w().Ch_U_LPG_4);
    EXPECT_EQ(rig.cal().adjusting(), 3);
    EXPECT_EQ(rig.w().Ch_U_LPG_1.color, kWhite);
}

// The edit being adjusted is held by the calibration; its green only shows it, so
// another look of the edits changes nothing the slider does.
TEST(Slider, TheEditBeingAdjustedSurvivesAColourChange)
{
    // Goes through the window's dispatched gestures instead of calling the handlers directly.
    CalibrationRig rig;
    Handlers h;
    rig.q->exposeHandlers(h);
    auto& w = rig.w();
    h.dispatch(w.Ch_U_LPG_3, {Gesture::Enter});
    // The colours are swapped by hand to show that the marked edit is held apart from its colour.
    w.Ch_U_LPG_3.color = kWhite;
    w.Ch_U_LPG_1.color = kGreen;
    EXPECT_EQ(rig.cal().adjusting(), 2);
    h.dispatch(w.Ch_U_LPG_changer, {Gesture::Set, 250});
    EXPECT_EQ(w.Ch_U_LPG_3.text, "2,5");
    EXPECT_EQ(w.Ch_U_LPG_1.text, "0,71");
    h.dispatch(w.Ch_U_LPG_changer, {Gesture::Release});
    // 250 hundredths gives 127.5, rounded to even 128 (0x80), in the third voltage byte.
    EXPECT_EQ(rig.queued(), (Queue{{0x0D, 0x24, 0x4C, 0x80, 0x8F, 0x00}, {0x31, 0x00}}));
    EXPECT_EQ(rig.cal().adjusting(), -1);
    EXPECT_FALSE(rig.anyGreen());
}

// ---- bad input ---------------------------------------------------------------------

TEST(BadInput, ATextThatIsNoNumberOrNoVoltageIsReportedAndNothingQueued)
{
    // The window locale uses a comma, so "1.50" fails as a number rather than as a voltage.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {{"abc", "'abc' is not a valid number"},
                 {"1.50", "'1.50' is not a valid number"},
                 {"5,10", "'5,10' is not a voltage from 0 to 5 V"},
                 {"-0,20", "'-0,20' is not a voltage from 0 to 5 V"}};
    for (const auto& c : cases) {
        CalibrationRig rig;
        rig.w().Ch_U_LPG_3.text = c.text;
        // The change is raised on the slider, so the text of edit 3 is read and checked.
        rig.cal().Ch_U_LPG_X_Change(&rig.w().Ch_U_LPG_changer);
        EXPECT_TRUE(rig.queued().empty()) << c.text;
        EXPECT_EQ(rig.fake.dialogs.shown, std::vector<std::string>{c.message});
    }
}

TEST(BadInput, EnteringAnEditThatIsNoNumberOrNoVoltageBeginsNothing)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {{"x", "'x' is not a valid number"},
                 {"5,10", "'5,10' is not a voltage from 0 to 5 V"},
                 {"-0,20", "'-0,20' is not a voltage from 0 to 5 V"}};
    for (const auto& c : cases) {
        CalibrationRig rig;
        rig.w().Ch_U_LPG_2.text = c.text;
        rig.cal().Ch_U_LPG_X_Enter(&rig.w().Ch_U_LPG_2);
        EXPECT_TRUE(rig.queued().empty()) << c.text;
        EXPECT_FALSE(rig.anyGreen()) << c.text;
        EXPECT_FALSE(rig.w().Ch_U_LPG_changer.visible) << c.text;
        EXPECT_EQ(rig.w().Ch_U_LPG_2.text, c.text) << "the text is kept";
        EXPECT_EQ(rig.fake.dialogs.shown, std::vector<std::string>{c.message});
    }
}

// ---- no controller; decodes ------------------------------------------------------

TEST(CalibrationOffline, QueuesNothingWithoutAController)
{
    // After disconnecting, neither adjusting nor choosing a type queues a command or starts the
    // count timer.
    CalibrationRig rig;
    concerns(rig.q).link.rozlacz1Click();
    rig.adjust(1, 200);
    rig.chooseType(1);
    EXPECT_TRUE(rig.queued().empty());
    EXPECT_FALSE(rig.core().Timer_Count->running());
}

TEST(CalibrationDecode, SettingsDecodeWritesTheEditsAndTheBoxQuietly)
{
    // Byte 26 feeds the second edit and byte 29 the type; the type code 1 selects item 2, the same
    // pairing as the 0-50 kOhm preset.
    CalibrationRig rig;
    Bytes block = settingsBlock(5, 9, 11);
    block[26] = 76;
    block[29] = 1;
    concerns(rig.q).settingsView.Pokaz_ustawienia(block);
    EXPECT_EQ(rig.w().Ch_U_LPG_2.text, "1,49") << "1.50 V sent comes back as 1.49 V";
    EXPECT_EQ(rig.w().Rodz_czuj_LPG.itemIndex, 2);
    // Writing the edits and the box during a decode must not trigger their change handlers into
    // sending.
    EXPECT_TRUE(rig.queued().empty());
}

} // namespace
} // namespace qiro::test
