// Setting commands: what each user change queues, byte for byte, in slot order.

#include <gtest/gtest.h>

#include <functional>

#include "support/command_rig.h"

namespace qiro::test {
namespace {

using Queue = std::vector<Bytes>;
using Action = std::function<void(Window&, Commands&)>;

// ---- one change, one queue -----------------------------------------------------

struct CommandCase {
    // Used as the parameter name in failure output through PrintTo below.
    const char* what;
    // Drives the window controls and then calls the handler under test, sometimes checking side
    // effects inline.
    Action act;
    // The whole queue in order. An empty queue means the handler must queue nothing.
    Queue expected;
};

// Gives gtest the case label to print, so it does not try to print the std::function member.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.what; }

class CommandOnSecondGeneration : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandOnSecondGeneration, QueuesItsBytesWithTheSettingRetryBudget)
{
    CommandRig rig;
    // Connecting first matters, because a disconnected rig queues nothing (see the Disconnected
    // test).
    rig.connect();
    GetParam().act(rig.w(), rig.cmd());
    EXPECT_EQ(rig.queued(), GetParam().expected);
    // Five, counted down once by the queuing itself.
    if (!GetParam().expected.empty()) {
        // The retry count is checked only when something was queued. Cases that queue nothing make
        // no claim about it.
        EXPECT_EQ(concerns(rig.q).link.retries(), 4);
    }
}

void spin(SpinEdit& s, double v) { s.setValue(v); }

// All cases run on a default rig after connect(). There the fuel command carries a 0x0F set, so
// four cylinder bits are lit.
const CommandCase kSecondGeneration[] = {
    {"fuel switch on gas goes to petrol",
     [](Window& w, Commands& c) {
         w.paliwo_Switch.on = true;
         // With the switch on, the click sends 0x02. From the default off position (next case) it
         // sends 0x03, followed by the cylinder set.
         c.paliwo_SwitchClick(&w.paliwo_Switch);
     },
     {{0x03, 0x02, 0x0F}}},
    {"fuel switch on petrol goes to gas",
     [](Window& w, Commands& c) { c.paliwo_SwitchClick(&w.paliwo_Switch); },
     {{0x03, 0x03, 0x0F}}},
    {"LED click on gas keeps gas with the new set",
     [](Window& w, Commands& c) {
         w.paliwo_Switch.on = true;
         // Clicking the LED for bit 1 clears that bit: 0x0F & ~0x02 = 0x0D, sent at once with the
         // gas code 0x03.
         c.Cyl_x_ledClick(&w.Cyl_1_led);
     },
     {{0x03, 0x03, 0x0D}}},
    {"LED click on petrol sends nothing, the switch then carries the set",
     [](Window& w, Commands& c) {
         // On petrol the click only changes the LEDs on screen. The later switch click is what
         // queues the new 0x0D set.
         c.Cyl_x_ledClick(&w.Cyl_1_led);
         EXPECT_FALSE(w.Cyl_1_led.lit);
         EXPECT_TRUE(w.Cyl_0_led.lit);
         c.paliwo_SwitchClick(&w.paliwo_Switch);
     },
     {{0x03, 0x03, 0x0D}}},
    {"LED beyond the cylinder count takes no click",
     [](Window& w, Commands& c) {
         w.paliwo_Switch.on = true;
         // LED 4 lies outside the 0x0F set, so it neither lights nor queues.
         c.Cyl_x_ledClick(&w.Cyl_4_led);
         EXPECT_FALSE(w.Cyl_4_led.lit);
     },
     {}},
    {"Valtek/Rail 2 Ohm: three commands",
     [](Window& w, Commands& c) {
         // Each injector item maps to its own triple of values for 0x0E, 0x24 and 0x30. The values
         // follow no single formula across items, compare items 1, 2, 6 and 7.
         w.Sel_Typ_wtrysku.itemIndex = 1;
         c.Sel_Typ_wtryskuChange();
     },
     {{0x0E, 0x09}, {0x24, 0x06}, {0x30, 0x23}}},
    {"Stefanelli: three zero parameters",
     [](Window& w, Commands& c) {
         w.Sel_Typ_wtrysku.itemIndex = 6;
         c.Sel_Typ_wtryskuChange();
     },
     {{0x0E, 0x00}, {0x24, 0x00}, {0x30, 0x00}}},
    {"Valtek/Rail 3 Ohm",
     [](Window& w, Commands& c) {
         w.Sel_Typ_wtrysku.itemIndex = 2;
         c.Sel_Typ_wtryskuChange();
     },
     {{0x0E, 0x03}, {0x24, 0x09}, {0x30, 0x2D}}},
    {"PLOVEX/OMVL",
     [](Window& w, Commands& c) {
         w.Sel_Typ_wtrysku.itemIndex = 7;
         c.Sel_Typ_wtryskuChange();
     },
     {{0x0E, 0x04}, {0x24, 0x06}, {0x30, 0x2D}}},
    {"injector box without a selection sends nothing",
     [](Window& w, Commands& c) {
         // -1 is the box with no item selected. The handler must queue nothing rather than send a
         // byte made from -1.
         w.Sel_Typ_wtrysku.itemIndex = -1;
         c.Sel_Typ_wtryskuChange();
     },
     {}},
    {"switch-over delay 150 s as 16 bits, high byte first",
     [](Window& w, Commands& c) {
         // The delay goes out in half-seconds: 150 × 2 = 300 = 0x01 0x2C.
         spin(w.T_przel_to_LPG, 150);
         c.T_przel_to_LPGAValueChanged();
     },
     {{0x22, 0x01, 0x2C}}},
    {"minimum temperature -25",
     [](Window& w, Commands& c) {
         // Sent as a signed byte: -25 gives 0xE7, 0 gives 0x00, 100 gives 0x64.
         spin(w.Min_Temp_Petrol_changer, -25);
         c.Min_Temp_Petrol_changerValueChanged();
     },
     {{0x37, 0xE7}}},
    {"minimum temperature 0",
     [](Window& w, Commands& c) {
         spin(w.Min_Temp_Petrol_changer, 0);
         c.Min_Temp_Petrol_changerValueChanged();
     },
     {{0x37, 0x00}}},
    {"minimum temperature 100",
     [](Window& w, Commands& c) {
         spin(w.Min_Temp_Petrol_changer, 100);
         c.Min_Temp_Petrol_changerValueChanged();
     },
     {{0x37, 0x64}}},
    {"working pressure 1.25 bar",
     [](Window& w, Commands& c) {
         // Hundredths of a bar: 1.25 × 100 = 125 = 0x7D.
         spin(w.P_pracy_changer, 1.25);
         c.P_pracy_changerAValueChanged();
     },
     {{0x2B, 0x7D}}},
    {"minimum pressure reached by steps from 0.40 to 0.57",
     [](Window& w, Commands& c) {
         spin(w.P_min_changer, 0.40);
         // Seventeen added steps leave the dial near 0.57 but not exactly on it. The byte must
         // still be 57 = 0x39.
         for (int i = 0; i < 17; ++i)
             spin(w.P_min_changer, w.P_min_changer.value + w.P_min_changer.step);
         c.P_min_changerAValueChanged();
     },
     {{0x1E, 0x39}}},
    {"pressure-error time 15 ms: the half goes to the even 2",
     [](Window& w, Commands& c) {
         // Tens of milliseconds: 15 / 10 = 1.5 and 25 / 10 = 2.5 both round half to even into 2,
         // while 1450 / 10 = 145 = 0x91.
         spin(w.T_zwloki_changer, 15);
         c.T_zwloki_changerAValueChanged();
     },
     {{0x1F, 0x02}}},
    {"pressure-error time 25 ms: the half goes to the even 2",
     [](Window& w, Commands& c) {
         spin(w.T_zwloki_changer, 25);
         c.T_zwloki_changerAValueChanged();
     },
     {{0x1F, 0x02}}},
    {"pressure-error time 1450 ms",
     [](Window& w, Commands& c) {
         spin(w.T_zwloki_changer, 1450);
         c.T_zwloki_changerAValueChanged();
     },
     {{0x1F, 0x91}}},
    {"temperature for gas",
     [](Window& w, Commands& c) {
         // The temperature goes out unscaled: 35 = 0x23.
         spin(w.Temp_LPG_changer, 35);
         c.Temp_LPG_changerAValueChanged();
     },
     {{0x0F, 0x23}}},
    {"RPM for gas",
     [](Window& w, Commands& c) {
         // Hundreds of RPM: 2500 gives 25 = 0x19, 12000 gives 120 = 0x78, 6500 gives 65 = 0x41.
         spin(w.RPM_Prog_przel, 2500);
         c.RPM_Prog_przelAValueChanged();
     },
     {{0x09, 0x19}}},
    {"RPM above which petrol is used, at its top",
     [](Window& w, Commands& c) {
         spin(w.RPM_Max_To_Petrol, 12000);
         c.RPM_Max_To_PetrolAValueChanged();
     },
     {{0x11, 0x78}}},
    {"minimum RPM for petrol",
     [](Window& w, Commands& c) {
         spin(w.RPM_Min_To_Petrol, 6500);
         c.RPM_Min_To_PetrolAValueChanged();
     },
     {{0x36, 0x41}}},
    {"cylinder sequence at its top",
     [](Window& w, Commands& c) {
         // Tenths: 2550 / 10 = 255 = 0xFF, the largest byte.
         spin(w.T_CYL_seqence, 2550);
         c.T_CYL_seqenceAValueChanged();
     },
     {{0x23, 0xFF}}},
    {"all corrections at 0",
     [](Window&, Commands& c) { c.kor_X_Change(); },
     {{0x44, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}}},
    {"cylinder 3 at -20, cylinder 6 at 20",
     [](Window& w, Commands& c) {
         // One offset byte per cylinder after 0x44, where 0x80 means zero: -20 gives 0x6C in third
         // place, 20 gives 0x94 in sixth.
         spin(w.kor_3, -20);
         spin(w.kor_6, 20);
         c.kor_X_Change();
     },
     {{0x44, 0x80, 0x80, 0x6C, 0x80, 0x80, 0x94}}},
    {"full group on",
     [](Window& w, Commands& c) {
         w.Full_group_CheckBox.checked = true;
         c.Full_group_CheckBoxClick();
         // Turning the group on also moves the sequence dial to 0, and the dial's value is what
         // goes out.
         EXPECT_EQ(w.T_CYL_seqence.value, 0);
     },
     {{0x23, 0x00}}},
    {"full group off",
     [](Window& w, Commands& c) {
         w.Full_group_CheckBox.checked = false;
         c.Full_group_CheckBoxClick();
         // Turning it off restores 200, sent in tenths as 20 = 0x14.
         EXPECT_EQ(w.T_CYL_seqence.value, 200);
     },
     {{0x23, 0x14}}},
    {"Turbo",
     [](Window& w, Commands& c) {
         w.Sel_Typ_silnika.itemIndex = 1;
         c.Sel_Typ_silnikaChange();
         // On this build the engine type sets both chart axes: 256 for Turbo, 100 for Standard.
         EXPECT_EQ(w.Chart1.rightAxisMax, 256);
         EXPECT_EQ(w.Chart2.rightAxisMax, 256);
     },
     {{0x21, 0x01}}},
    {"Standard",
     [](Window& w, Commands& c) {
         w.Sel_Typ_silnika.itemIndex = 0;
         c.Sel_Typ_silnikaChange();
         EXPECT_EQ(w.Chart1.rightAxisMax, 100);
         EXPECT_EQ(w.Chart2.rightAxisMax, 100);
     },
     {{0x21, 0x00}}},
    {"ignition from an eight-cylinder coil set",
     [](Window& w, Commands& c) {
         // The ignition item index goes out as it is.
         w.Sel_Impuls.itemIndex = 6;
         c.Sel_ImpulsChange();
     },
     {{0x0A, 0x06}}},
    {"ignition box with typed text sends nothing, not 0xFF",
     [](Window& w, Commands& c) {
         // -1 here comes from typed text. Sending it as a byte would give 0xFF, so the handler
         // must stay quiet.
         w.Sel_Impuls.itemIndex = -1;
         c.Sel_ImpulsChange();
     },
     {}},
    {"RPM signal high",
     [](Window& w, Commands& c) {
         w.Sel_RPM_signal.itemIndex = 1;
         c.Sel_RPM_signalChange();
     },
     {{0x17, 0x01}}},
    {"reducer sensor 4,7 kOhm by its code",
     [](Window& w, Commands& c) {
         // Sensor boxes send a code looked up per item, not the index: item 3 gives 0x05 and item
         // 5 gives 0x00.
         w.T_RED_changer.itemIndex = 3;
         c.T_RED_changerChange();
     },
     {{0x13, 0x05}}},
    {"gas sensor 10 kOhm by its code",
     [](Window& w, Commands& c) {
         w.T_GAZ_changer.itemIndex = 5;
         c.T_GAZ_changerChange();
     },
     {{0x18, 0x00}}},
    {"sensor box without a selection sends nothing",
     [](Window& w, Commands& c) {
         w.T_GAZ_changer.itemIndex = -1;
         c.T_GAZ_changerChange();
     },
     {}},
    {"pressure sensor: two commands",
     [](Window&, Commands& c) { c.P1_MAP_changerChange(); },
     {{0x12, 0x04}, {0x27, 0x04}}},
    {"injectors on the plus side",
     [](Window& w, Commands& c) {
         // Check boxes send 1 for checked and 0 for unchecked.
         w.Check_Injector_plus.checked = true;
         c.Check_Injector_plusClick();
     },
     {{0x2D, 0x01}}},
    {"petrol at the first drop off",
     [](Window& w, Commands& c) {
         w.Check_by_first.checked = false;
         c.Check_by_firstClick();
     },
     {{0x2E, 0x00}}},
    {"check box marked by the decode stays quiet",
     [](Window& w, Commands& c) {
         // A caption of "-" is how this case makes the handler treat the box as set by the decode,
         // and so queue nothing.
         w.Check_Injector_plus.caption = "-";
         c.Check_Injector_plusClick();
     },
     {}},
    {"CNG",
     [](Window& w, Commands& c) {
         w.LPG_RadioButton.checked = false;
         w.CNG_RadioButton.checked = true;
         c.LPG_CNG_RadioButtonClick();
     },
     {{0x43, 0x01}}},
    {"LPG",
     [](Window& w, Commands& c) {
         w.LPG_RadioButton.checked = true;
         w.CNG_RadioButton.checked = false;
         c.LPG_CNG_RadioButtonClick();
     },
     {{0x43, 0x00}}},
    {"fuel kind marked by the decode stays quiet",
     [](Window& w, Commands& c) {
         // A tag of 1 plays the same role for the fuel-kind radio buttons.
         w.LPG_RadioButton.tag = 1;
         c.LPG_CNG_RadioButtonClick();
     },
     {}},
    {"error log cleared, both lists emptied at once",
     [](Window& w, Commands& c) {
         w.Actual_errors_Memo.setText("1 - Voltage error");
         w.Register_errors_memo.setText("1 - Voltage error\r\n2 - Voltage error");
         // One 0x10 0x00 clears the log, and both memos empty in the same call.
         c.Button2Click();
         EXPECT_TRUE(w.Actual_errors_Memo.text().empty());
         EXPECT_TRUE(w.Register_errors_memo.text().empty());
     },
     {{0x10, 0x00}}},
};

// Runs each case of the table on its own fresh rig.
INSTANTIATE_TEST_SUITE_P(Changes, CommandOnSecondGeneration,
                         ::testing::ValuesIn(kSecondGeneration));

// Passing Button_start as the sender: at Adaptation_step 0 a lone 0x25 is queued before the fuel
// command, and at steps 1 and 2 only the fuel command is queued.
TEST(AdaptationSender, BeginsOnlyAtStepZero)
{
    for (int step : {0, 1, 2}) {
        // A fresh rig per step keeps one step's queue out of the next.
        CommandRig rig;
        rig.connect();
        rig.core().Adaptation_step = step;
        rig.cmd().paliwo_SwitchClick(&rig.w().Button_start);
        const Queue expected =
            step == 0 ? Queue{{0x25}, {0x03, 0x02, 0x0F}} : Queue{{0x03, 0x02, 0x0F}};
        EXPECT_EQ(rig.queued(), expected) << "step " << step;
    }
}

// ---- cylinder count -------------------------------------------------------------

struct CylinderCase {
    // Position in Sel_cyl.
    int item;
    // The byte sent after 0x1B and stored at Settings_block[22].
    std::uint8_t code;
    // The cylinder set stored at Settings_block[20].
    std::uint8_t mask;
    // How many of the six LEDs must be lit after the change.
    int litLeds;
};
void PrintTo(const CylinderCase& c, std::ostream* os) { *os << "item " << c.item; }

class CylinderCount : public ::testing::TestWithParam<CylinderCase> {};

TEST_P(CylinderCount, QueuesTheCodeWritesTheBlockAndShowsItAgain)
{
    const auto& p = GetParam();
    CommandRig rig;
    rig.connect();
    auto& w = rig.w();
    w.Sel_cyl.itemIndex = p.item;
    rig.cmd().Sel_cylChange();
    EXPECT_EQ(rig.queued(), (Queue{{0x1B, p.code}}));
    // The handler writes the block itself, so the later fuel click sends the new set.
    EXPECT_EQ(rig.core().Settings_block[22], p.code);
    EXPECT_EQ(rig.core().Settings_block[20], p.mask);
    // The handler re-reads the block into the window, and the box must land back on the same item.
    EXPECT_EQ(w.Sel_cyl.itemIndex, p.item) << "the re-decode keeps the choice";
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w.cylinderLeds[i]->lit, i < p.litLeds) << "LED " << i + 1;

    // The fuel switch carries the new set; bits 6 and 7 never leave a six-LED window.
    rig.cmd().paliwo_SwitchClick(&w.paliwo_Switch);
    // For item 4 the stored set 0xFF becomes 0xFF & 0x3F = 0x3F on the wire.
    EXPECT_EQ(rig.queued(), (Queue{{0x03, 0x03, std::uint8_t(p.mask & 0x3F)}}));
}

// Codes follow items 0 to 3, but item 4 maps to 0x05, not 0x04. Its mask 0xFF still lights only
// six LEDs.
INSTANTIATE_TEST_SUITE_P(Items, CylinderCount,
                         ::testing::Values(CylinderCase{0, 0x00, 0x07, 3},
                                           CylinderCase{1, 0x01, 0x0F, 4},
                                           CylinderCase{2, 0x02, 0x1F, 5},
                                           CylinderCase{3, 0x03, 0x3F, 6},
                                           CylinderCase{4, 0x05, 0xFF, 6}));

TEST(CylinderCountEdge, TypedTextThatMatchesNoItemChangesNothing)
{
    CommandRig rig;
    rig.connect();
    // The block is copied to prove the handler writes no byte into it, not even 0xFF from -1.
    const Bytes before = rig.core().Settings_block;
    rig.w().Sel_cyl.itemIndex = -1;
    rig.cmd().Sel_cylChange();
    EXPECT_TRUE(rig.queued().empty());
    EXPECT_EQ(rig.core().Settings_block, before) << "no 0xFF stored in [22]";
}

// ---- first generation and the builds without one ------------------------------

TEST(SwitchOverDelay, FollowsTheGeneration)
{
    CommandRig first;
    // This block decodes as the first generation, where 60 s is one byte of half-seconds: 120 =
    // 0x78.
    first.connect(settingsBlock(3, 7, 7));
    ASSERT_EQ(first.core().Controller_generation, Generation::ver_1);
    first.w().T_przel_to_LPG.setValue(60);
    first.cmd().T_przel_to_LPGAValueChanged();
    EXPECT_EQ(first.queued(), (Queue{{0x22, 0x78}}));

    // Connected, but no generation known: the layout is unknown, nothing goes out.
    first.settle();
    first.core().Controller_generation = Generation::none;
    first.cmd().T_przel_to_LPGAValueChanged();
    EXPECT_TRUE(first.queued().empty());

    // The oldest build needs no generation and sends the same single byte.
    CommandRig oldest(kVariant105);
    oldest.connect(settingsBlock(3, 7, 7));
    oldest.w().T_przel_to_LPG.setValue(60);
    oldest.cmd().T_przel_to_LPGAValueChanged();
    EXPECT_EQ(oldest.queued(), (Queue{{0x22, 0x78}})) << "one byte, no generation needed";
}

// A ver_2 delay longer than the window's first limit of 60 s is shown whole at
// the first connect, and a step goes out from the controller's own value.
TEST(SwitchOverDelay, FirstConnectShowsALongDelayWhole)
{
    CommandRig rig;
    ASSERT_DOUBLE_EQ(rig.w().T_przel_to_LPG.max, 60);
    Bytes block = settingsBlock(5, 9, 11);
    // [561] is the high byte and [42] the low byte of the delay: 0x012C = 300 half-seconds = 150
    // s, beyond the dial's 60 s limit.
    block[561] = 1, block[42] = 0x2C; // 150 s
    rig.connect(block);
    ASSERT_EQ(rig.core().Controller_generation, Generation::ver_2);
    EXPECT_DOUBLE_EQ(rig.w().T_przel_to_LPG.value, 150);
    // One position up from 150 s is 151 s = 302 half-seconds = 0x01 0x2E, proving the limit was
    // widened to hold the value.
    rig.w().T_przel_to_LPG.moveTo(rig.w().T_przel_to_LPG.position() + 1);
    rig.cmd().T_przel_to_LPGAValueChanged();
    EXPECT_EQ(rig.queued(), (Queue{{0x22, 0x01, 0x2E}}));
}

// A dial steps whole seconds from the value it holds, the half second kept.
TEST(SwitchOverDelay, AStepKeepsTheHalfSecond)
{
    struct Case {
        // Stored at Settings_block[561] and [42].
        std::uint8_t high, low; // half-seconds
        // Dial positions moved.
        int by;
        // The expected command with its two delay bytes.
        Bytes sent;
    } cases[] = {
        {0, 5, +1, {0x22, 0x00, 0x07}},    // 2.5 s → 3.5 s
        {0, 5, -1, {0x22, 0x00, 0x04}},    // 2.5 s → the 2 s floor
        {0, 4, +1, {0x22, 0x00, 0x06}},    // whole seconds stay whole
        {2, 0x57, +1, {0x22, 0x02, 0x58}}, // 299.5 s → the 300 s top
        {0, 0x79, +2, {0x22, 0x00, 0x7D}}, // 60.5 s → 62.5 s
    };
    for (const auto& c : cases) {
        // Each case gets its own kVariant301 rig, connected with its own delay bytes, so the dial
        // starts from the stored value.
        CommandRig rig(kVariant301);
        Bytes block = settingsBlock(5, 9, 11);
        block[561] = c.high, block[42] = c.low;
        rig.connect(block);
        auto& delay = rig.w().T_przel_to_LPG;
        delay.moveTo(delay.position() + c.by);
        rig.cmd().T_przel_to_LPGAValueChanged();
        EXPECT_EQ(rig.queued(), (Queue{c.sent})) << int(c.high) << " " << int(c.low);
    }
}

TEST(Corrections, EightCylinderBuildsSendEight)
{
    CommandRig rig(kVariant303);
    rig.connect();
    // This build sends eight offset bytes, and -1 in the eighth gives 127 = 0x7F.
    rig.w().kor_8.setValue(-1);
    rig.cmd().kor_X_Change();
    EXPECT_EQ(rig.queued(), (Queue{{0x44, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x7F}}));

    CommandRig oldest(kVariant105);
    oldest.connect(settingsBlock(3, 7, 7));
    // The oldest build queues neither corrections nor the fuel kind.
    oldest.cmd().kor_X_Change();
    oldest.cmd().LPG_CNG_RadioButtonClick();
    EXPECT_TRUE(oldest.queued().empty()) << "no corrections and no fuel kind";
}

TEST(EngineType, OldestBuildMovesOnlyItsOneChart)
{
    CommandRig rig(kVariant105);
    rig.connect(settingsBlock(3, 7, 7));
    // Chart2 is preset to 100 so that its being left alone can be seen after the change to Turbo.
    rig.w().Chart2.rightAxisMax = 100;
    rig.w().Sel_Typ_silnika.itemIndex = 1;
    rig.cmd().Sel_Typ_silnikaChange();
    EXPECT_EQ(rig.w().Chart1.rightAxisMax, 256);
    EXPECT_EQ(rig.w().Chart2.rightAxisMax, 100);
    EXPECT_EQ(rig.queued(), (Queue{{0x21, 0x01}}));
}

// ---- what reaches the port ------------------------------------------------------

TEST(FullGroup, TheControllerReceivesOneCommand)
{
    CommandRig rig;
    rig.connect();
    rig.w().Full_group_CheckBox.checked = true;
    rig.cmd().Full_group_CheckBoxClick();
    // settle returns what reached the port: each click gives exactly one frame, with the sequence
    // byte 0x00 and then 0x14.
    EXPECT_EQ(rig.settle(), (Queue{{0x23, 0x00}}));
    rig.w().Full_group_CheckBox.checked = false;
    rig.cmd().Full_group_CheckBoxClick();
    EXPECT_EQ(rig.settle(), (Queue{{0x23, 0x14}}));
}

TEST(HeldArrow, EveryStepQueuesAndTheControllerGetsTheLatest)
{
    CommandRig rig;
    rig.connect();
    auto& p = rig.w().P_pracy_changer;
    p.setValue(1.00);
    // Five steps from 1.00 reach 1.05. Each step queues, and only the last value, 105, reaches the
    // controller.
    for (int i = 0; i < 5; ++i) {
        p.setValue(p.value + p.step);
        rig.cmd().P_pracy_changerAValueChanged();
    }
    EXPECT_EQ(rig.settle(), (Queue{{0x2B, 105}}));
}

TEST(InjectorType, ThreeCommandsGoOutInOrder)
{
    CommandRig rig;
    rig.connect();
    rig.w().Sel_Typ_wtrysku.itemIndex = 0;
    rig.cmd().Sel_Typ_wtryskuChange();
    // Item 0 gives its own triple, and all three frames arrive in queue order.
    EXPECT_EQ(rig.settle(), (Queue{{0x0E, 0x08}, {0x24, 0x06}, {0x30, 0x1E}}));
}

// ---- factory reset ---------------------------------------------------------------

TEST(FactoryReset, NoLeavesEverythingAsItWas)
{
    CommandRig rig;
    rig.connect();
    // The dialog is answered no. The question asked is text(10), and nothing else changes: no
    // queue, the window stays enabled and the count timer stays at 240.
    rig.fake.dialogs.answers = {false};
    rig.cmd().Reset1Click();
    EXPECT_EQ(rig.fake.dialogs.asked, std::vector<std::string>{rig.core().text(10)});
    EXPECT_TRUE(rig.queued().empty());
    EXPECT_TRUE(rig.w().form.enabled);
    EXPECT_EQ(rig.core().Timer_Count->interval(), 240);
}

TEST(FactoryReset, YesDisablesTheWindowUntilTheResetBlockIsDecoded)
{
    CommandRig rig;
    rig.connect();
    // The error LED is shown first so its hiding by the reset can be seen.
    rig.w().Error_Led.visible = true;
    rig.fake.dialogs.answers = {true};
    rig.cmd().Reset1Click();
    EXPECT_EQ(rig.queued(), (Queue{{0x26}}));
    EXPECT_FALSE(rig.w().form.enabled);
    EXPECT_FALSE(rig.w().Error_Led.visible);
    // While waiting for the reset block the count timer runs at 1264, and the top panel turns
    // grey.
    EXPECT_EQ(rig.core().Timer_Count->interval(), 1264);
    EXPECT_EQ(rig.w().Panel1Gora.color, (Rgb{128, 128, 128}));

    rig.tick(); // sends '&'
    // Index 1 of the sent frame holds the command byte.
    ASSERT_EQ(rig.lastFrame().at(1), 0x26);
    Bytes reset = settingsBlock(5, 9, 11, 0x26);
    // Item 3 is placed in the reset block so the decode can be seen to move the cylinder box.
    reset[22] = 3; // "6 cyl."
    // Delivered in the scrambled form the port carries.
    rig.fake.port.deliver(scrambled(reset));
    EXPECT_FALSE(rig.w().form.enabled) << "still disabled until the decode";
    // The decode happens on the next tick and not on delivery. Only then are the window
    // re-enabled, the timer back at 240 and the panel back to button face.
    rig.tick();
    EXPECT_TRUE(rig.w().form.enabled);
    EXPECT_EQ(rig.core().Timer_Count->interval(), 240);
    EXPECT_EQ(rig.w().Sel_cyl.itemIndex, 3);
    EXPECT_EQ(rig.w().Panel1Gora.color, kButtonFace);
}

// ---- no controller -----------------------------------------------------------------

TEST(Disconnected, HandlersKeepTheirLocalEffectsButQueueNothing)
{
    CommandRig rig;
    rig.connect();
    // Disconnects after a real connect, so the handlers below run against a closed link.
    concerns(rig.q).link.rozlacz1Click();
    auto& w = rig.w();
    auto& c = rig.cmd();

    w.Sel_Typ_silnika.itemIndex = 1;
    c.Sel_Typ_silnikaChange();
    // Local effects stay: the chart axis moves even with no controller.
    EXPECT_EQ(w.Chart1.rightAxisMax, 256) << "the chart axis follows even offline";

    w.P_pracy_changer.setValue(2.0);
    c.P_pracy_changerAValueChanged();
    w.Full_group_CheckBox.checked = true;
    c.Full_group_CheckBoxClick();
    c.paliwo_SwitchClick(&w.paliwo_Switch);
    c.kor_X_Change();

    w.Cyl_0_led.lit = true;
    c.Cyl_x_ledClick(&w.Cyl_0_led);
    // An LED click depends on the controller, so the lit state is left as it was.
    EXPECT_TRUE(w.Cyl_0_led.lit) << "an LED does not change without a controller";

    const Bytes block = rig.core().Settings_block;
    w.Sel_cyl.itemIndex = 4;
    c.Sel_cylChange();
    EXPECT_EQ(w.Sel_cyl.itemIndex, 4) << "the box keeps the choice";
    // The cylinder box keeps the typed choice, but the settings block is not written.
    EXPECT_EQ(rig.core().Settings_block, block);

    w.Actual_errors_Memo.setText("1 - Voltage error");
    w.Register_errors_memo.setText("1 - Voltage error");
    c.Button2Click();
    // The log is cleared only together with the clear command, so with nothing sent both memos
    // keep their text.
    EXPECT_FALSE(w.Actual_errors_Memo.text().empty()) << "no clear reached the controller";
    EXPECT_FALSE(w.Register_errors_memo.text().empty());

    c.Reset1Click();
    // A reset offline does not even ask for confirmation.
    EXPECT_TRUE(rig.fake.dialogs.asked.empty());

    EXPECT_TRUE(rig.queued().empty());
    EXPECT_EQ(concerns(rig.q).link.retries(), 0);
    EXPECT_FALSE(rig.core().Timer_Count->running()) << "nothing waits on the closed port";
    // Nothing is queued, no retries are pending, the count timer is stopped and the link state is
    // none.
    EXPECT_EQ(concerns(rig.q).link.state(), LinkState::none);
}

// ---- decodes stay quiet ----------------------------------------------------------

TEST(SettingsDecode, WritesEveryControlOfTheseHandlersAndQueuesNothing)
{
    CommandRig rig;
    rig.connect();
    Bytes other = settingsBlock(5, 9, 11);
    // The block differs from the one connected with, so the decode really changes controls. [561]
    // = 1 and [42] = 0x2C, for example, give the 150 s delay checked below.
    other[20] = 0x3F, other[22] = 3, other[21] = 4, other[34] = 0xFF, other[36] = 200;
    other[40] = 60, other[41] = 100, other[42] = 0x2C, other[561] = 1, other[43] = 0;
    other[45] = 0, other[558] = 0x03, other[562] = 0x94, other[571] = 0xE7, other[29] = 2;
    const int retries = concerns(rig.q).link.retries();
    concerns(rig.q).settingsView.Pokaz_ustawienia(other);
    EXPECT_TRUE(rig.w().Full_group_CheckBox.checked);
    EXPECT_TRUE(rig.w().CNG_RadioButton.checked);
    EXPECT_EQ(rig.w().T_przel_to_LPG.value, 150);
    EXPECT_TRUE(rig.queued().empty());
    // Writing controls from a decode must not run their change handlers: the queue stays empty and
    // the retry count is untouched.
    EXPECT_EQ(concerns(rig.q).link.retries(), retries);
}

} // namespace
} // namespace qiro::test
