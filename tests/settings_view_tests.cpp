// The settings block shown in the settings controls, its registered-error log,
// the map and service hand-overs and the generation's pages.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/link_rig.h"
#include "support/window_fixture.h"

namespace qiro::test {
namespace {

// Fixture for tests that keep one window across several decodes. The harness is built for the
// given variant, 4.00 unless stated, and FormCreate runs before any test body.
struct Settings : ::testing::Test {
    explicit Settings(const Variant& v = kVariant400) : h(v) { h.q->FormCreate(); }
    void show(const Bytes& b, Generation generation)
    {
        // The generation goes in before the decode because the decode reads it. With none the
        // delay stays put, and ver_1 and ver_2 read the delay and the log from different places.
        h.core().Controller_generation = generation;
        concerns(h.q).settingsView.Pokaz_ustawienia(b);
    }
    WindowHarness h;
    // Valid only because h is declared above w, so the harness exists before this reference is
    // bound.
    Window& w = h.w();
};

// One byte to patch into a blank block: position at gets byte.
struct Setting {
    std::size_t at;
    std::uint8_t byte;
};

struct ComboCase {
    const char* what;
    const Variant* variant;
    std::vector<Setting> bytes;
    const char* control;
    int item; // -1: no selection
};

// Each row patches one byte of a blank block and names the combo it should drive. Builds differ:
// code 7 at 29 is item 4 on 4.00 but no item on 3.01. Reducer code 2 is item 0 on 4.00 but item 1
// on 1.05, whose reducer list holds only three entries.
const ComboCase kComboCases[] = {
    {"3 cyl.", &kVariant400, {{22, 0}}, "Sel_cyl", 0},
    {"cylinder code 4 has no item", &kVariant400, {{22, 4}}, "Sel_cyl", -1},
    {"cylinder code 5 is 8 cyl.", &kVariant400, {{22, 5}}, "Sel_cyl", 4},
    {"cylinder code 6", &kVariant400, {{22, 6}}, "Sel_cyl", -1},
    {"pulse 6", &kVariant400, {{21, 6}}, "Sel_Impuls", 6},
    {"pulse 7", &kVariant400, {{21, 7}}, "Sel_Impuls", -1},
    {"RPM signal high", &kVariant400, {{34, 0x02}}, "Sel_RPM_signal", 1},
    {"RPM signal low", &kVariant400, {{34, 0xFD}}, "Sel_RPM_signal", 0},
    {"turbo", &kVariant400, {{34, 0x08}}, "Sel_Typ_silnika", 1},
    {"injector 8", &kVariant400, {{45, 8}}, "Sel_Typ_wtrysku", 0},
    {"injector 4", &kVariant400, {{45, 4}}, "Sel_Typ_wtrysku", 7},
    {"injector 0", &kVariant400, {{45, 0}}, "Sel_Typ_wtrysku", 6},
    {"injector 2", &kVariant400, {{45, 2}}, "Sel_Typ_wtrysku", -1},
    {"reducer 0", &kVariant400, {{30, 0}}, "T_RED_changer", 5},
    {"reducer 2", &kVariant400, {{30, 2}}, "T_RED_changer", 0},
    {"reducer 6", &kVariant400, {{30, 6}}, "T_RED_changer", -1},
    {"gas sensor 5", &kVariant400, {{31, 5}}, "T_GAZ_changer", 3},
    {"level HAL1", &kVariant400, {{29, 7}}, "Rodz_czuj_LPG", 4},
    {"level 90-0", &kVariant400, {{29, 2}}, "Rodz_czuj_LPG", 1},
    {"level 4", &kVariant400, {{29, 4}}, "Rodz_czuj_LPG", -1},
    {"pressure sensor 4", &kVariant400, {{33, 4}}, "P1_MAP_changer", 0},
    {"pressure sensor 3", &kVariant400, {{33, 3}}, "P1_MAP_changer", -1},
    {"3.01 has no HAL1", &kVariant301, {{29, 7}}, "Rodz_czuj_LPG", -1},
    {"3.01 injector 4", &kVariant301, {{45, 4}}, "Sel_Typ_wtrysku", 7},
    {"1.05 reducer 2", &kVariant105, {{30, 2}}, "T_RED_changer", 1},
    {"1.05 gas sensor 0", &kVariant105, {{31, 0}}, "T_GAZ_changer", -1},
    {"1.05 gas sensor 1", &kVariant105, {{31, 1}}, "T_GAZ_changer", 0},
    {"1.05 injector 0", &kVariant105, {{45, 0}}, "Sel_Typ_wtrysku", -1},
    {"1.05 level 1", &kVariant105, {{29, 1}}, "Rodz_czuj_LPG", -1},
};

// Every row gets a fresh harness, so a selection set by one row cannot leak into the next.
TEST(SettingsCodes, SelectTheirItemOrNone)
{
    for (const auto& c : kComboCases) {
        WindowHarness h(*c.variant);
        // All rows decode as second generation; only the variant changes between them.
        h.core().Controller_generation = Generation::ver_2;
        // A stale selection must not survive a code outside the table.
        auto* box = static_cast<ComboBox*>(h.w().find(c.control));
        // A control name in the table that finds nothing fails here rather than being
        // dereferenced.
        ASSERT_TRUE(box) << c.control;
        box->itemIndex = 0;
        Bytes b = blankSettingsBlock();
        // Only the listed positions differ from the blank block, so each row isolates one code.
        for (auto s : c.bytes)
            b[s.at] = s.byte;
        concerns(h.q).settingsView.Pokaz_ustawienia(b);
        // c.what names the failing row, since every row shares this one assertion.
        EXPECT_EQ(box->itemIndex, c.item) << c.what;
    }
}

// The item lists are filled per build, which is why the same code lands on different indexes in
// the table above.
TEST(SettingsCodes, ItemTextsFollowTheBuild)
{
    WindowHarness h400(kVariant400), h301(kVariant301), h105(kVariant105);
    EXPECT_EQ(h400.w().Sel_Typ_wtrysku.items.at(7), "PLOVEX/OMVL");
    EXPECT_EQ(h301.w().Sel_Typ_wtrysku.items.at(7), "OMVL");
    // Six items means indexes 0 to 5 only. Injector code 0, which is item 6 on 4.00, therefore has
    // no item on 1.05.
    EXPECT_EQ(h105.w().Sel_Typ_wtrysku.items.size(), 6u);
    EXPECT_EQ(h105.w().Sel_Typ_wtrysku.items.at(2), "Valtek/Rail 3 OHM");
    EXPECT_EQ(h400.w().T_RED_changer.items.at(5), "10 kOhm");
    EXPECT_EQ(h105.w().T_RED_changer.items,
              (std::vector<std::string>{"2,2 K", "4,7 K", "10 K"}));
}

// Like ComboCase, but with the generation per row, since ver_1 and ver_2 read the delay
// differently.
struct SpinCase {
    const char* what;
    std::vector<Setting> bytes;
    Generation generation;
    const char* control;
    double value;
};

// Raw bytes are scaled and then held to the control's range. Pressures are hundredths: 125 → 1.25,
// 20 → 0.20 raised to 0.40, 255 → 2.55 cut to 2.50. RPM are hundreds: 25 → 2500, 2 → 200 raised to
// 300, 130 → 13000 cut to 12000. The sequence is tens: 255 → 2550. Temperature is a signed byte:
// 0xE7 → -25, 0x80 → -128 raised to -25. Corrections are offset from 0x80: 0x94 → 20, 0x6C → -20.
const SpinCase kSpinCases[] = {
    {"working pressure 20", {{36, 20}}, Generation::ver_2, "P_pracy_changer", 0.40},
    {"working pressure 255 limited", {{36, 255}}, Generation::ver_2, "P_pracy_changer", 2.50},
    {"working pressure 0 limited", {{36, 0}}, Generation::ver_2, "P_pracy_changer", 0.40},
    {"minimum pressure 125", {{40, 125}}, Generation::ver_2, "P_min_changer", 1.25},
    {"pressure-error time 200 limited", {{41, 200}}, Generation::ver_2, "T_zwloki_changer", 1450},
    {"RPM to gas 2 limited", {{23, 2}}, Generation::ver_2, "RPM_Prog_przel", 300},
    {"RPM to gas 25", {{23, 25}}, Generation::ver_2, "RPM_Prog_przel", 2500},
    {"RPM to petrol 130 limited", {{24, 130}}, Generation::ver_2, "RPM_Max_To_Petrol", 12000},
    {"temperature to gas 10 limited", {{35, 10}}, Generation::ver_2, "Temp_LPG_changer", 20},
    {"cylinder sequence 0", {{43, 0}}, Generation::ver_2, "T_CYL_seqence", 0},
    {"cylinder sequence 255", {{43, 255}}, Generation::ver_2, "T_CYL_seqence", 2550},
    {"minimum temperature 0xE7", {{571, 0xE7}}, Generation::ver_2, "Min_Temp_Petrol_changer", -25},
    {"minimum temperature 0x80 limited", {{571, 0x80}}, Generation::ver_2, "Min_Temp_Petrol_changer", -25},
    {"minimum temperature 0x64", {{571, 0x64}}, Generation::ver_2, "Min_Temp_Petrol_changer", 100},
    {"minimum RPM 70 limited", {{570, 70}}, Generation::ver_2, "RPM_Min_To_Petrol", 6500},
    {"correction 0x80", {{562, 0x80}}, Generation::ver_2, "Kor_1", 0},
    {"correction 0x94", {{562, 0x94}}, Generation::ver_2, "Kor_1", 20},
    {"correction 0x00 limited", {{562, 0x00}}, Generation::ver_2, "Kor_1", -20},
    {"correction of cylinder 6", {{567, 0x6C}}, Generation::ver_2, "kor_6", -20},
    {"switch-over delay ver_1", {{42, 0x2C}}, Generation::ver_1, "T_przel_to_LPG", 22},
    {"switch-over delay ver_1 keeps the half", {{42, 5}}, Generation::ver_1, "T_przel_to_LPG", 2.5},
    {"switch-over delay ver_2 over the start limit", {{561, 1}, {42, 0x2C}}, Generation::ver_2,
     "T_przel_to_LPG", 150},
    {"switch-over delay ver_1 limited", {{42, 0xC8}}, Generation::ver_1, "T_przel_to_LPG", 60},
};

// A fresh default harness per row; no Ustaw_wersja is called here.
TEST(SettingsSpins, TakeTheirValueWithinTheirRange)
{
    for (const auto& c : kSpinCases) {
        WindowHarness h;
        // The delay rows show how the generation works. ver_1 halves one byte: 0x2C = 44 → 22, 5 →
        // 2.5, 200 → 100 cut to 60. ver_2 joins byte 561 as the high byte: 1·256 + 44 = 300 → 150.
        h.core().Controller_generation = c.generation;
        Bytes b = blankSettingsBlock();
        for (auto s : c.bytes)
            b[s.at] = s.byte;
        concerns(h.q).settingsView.Pokaz_ustawienia(b);
        auto* spin = static_cast<SpinEdit*>(h.w().find(c.control));
        // The kind check catches a name that resolves to a control of another kind, before its
        // value is read.
        ASSERT_TRUE(spin && spin->kind() == Control::Kind::SpinEdit) << c.control;
        EXPECT_DOUBLE_EQ(spin->value, c.value) << c.what;
    }
}

// Pressures are shown as the value itself, not a neighbour of it: the handler
// and the data file compare and scale what the control holds.
TEST(SettingsSpins, PressuresShowTheExactHundredths)
{
    // Each byte goes to both pressure positions, so work and min are checked from the same value.
    struct Case {
        std::uint8_t byte;
        double work, min;
    };
    // EXPECT_EQ rather than EXPECT_DOUBLE_EQ: the control must hold the very double the literal
    // denotes, which a multiplication by 0.01 need not give. All bytes lie inside the working
    // range 0.40 to 2.50, so no limit interferes.
    for (auto c : {Case{57, 0.57, 0.57}, Case{113, 1.13, 1.13}, Case{203, 2.03, 2.03},
                   Case{70, 0.70, 0.70}, Case{165, 1.65, 1.65}}) {
        WindowHarness h;
        h.core().Controller_generation = Generation::ver_2;
        Bytes b = blankSettingsBlock();
        b[36] = c.byte;
        b[40] = c.byte;
        concerns(h.q).settingsView.Pokaz_ustawienia(b);
        EXPECT_EQ(h.w().P_pracy_changer.value, c.work) << int(c.byte);
        EXPECT_EQ(h.w().P_min_changer.value, c.min) << int(c.byte);
    }
}

TEST_F(Settings, SecondGenerationDelayUsesBothBytes)
{
    // Switching to ver_2 first widens the delay range; the max is then 300, so 1·256 + 0x2C = 300
    // halves to 150 without being cut.
    concerns(h.q).settingsView.Ustaw_wersja(Generation::ver_2);
    Bytes b = blankSettingsBlock();
    b[561] = 1;
    b[42] = 0x2C;
    show(b, Generation::ver_2);
    EXPECT_DOUBLE_EQ(w.T_przel_to_LPG.value, 150);
    EXPECT_DOUBLE_EQ(w.T_przel_to_LPG.max, 300);
}

TEST_F(Settings, WithoutGenerationTheDelayStays)
{
    // A known value that the decode would otherwise replace with 0x2C / 2 = 22.
    w.T_przel_to_LPG.setValue(17);
    Bytes b = blankSettingsBlock();
    b[42] = 0x2C;
    show(b, Generation::none);
    EXPECT_DOUBLE_EQ(w.T_przel_to_LPG.value, 17);
}

TEST(SettingsOldest, DelayIsAlwaysOneByte)
{
    // The 1.05 build reads the delay from byte 42 alone, with no generation set and even with byte
    // 561 set: 44 / 2 = 22.
    WindowHarness h(kVariant105);
    Bytes b = blankSettingsBlock();
    b[561] = 1;
    b[42] = 0x2C;
    concerns(h.q).settingsView.Pokaz_ustawienia(b);
    EXPECT_DOUBLE_EQ(h.w().T_przel_to_LPG.value, 22);
}

TEST_F(Settings, FullGroupFollowsTheSequenceDelay)
{
    // Full group is checked only when the sequence byte is 0; both 1 and 20 clear it.
    for (std::uint8_t seq : {0, 1, 20}) {
        Bytes b = blankSettingsBlock();
        b[43] = seq;
        show(b, Generation::ver_1);
        EXPECT_EQ(w.Full_group_CheckBox.checked, seq == 0) << int(seq);
    }
}

// Byte 20 behaves as a mask of lit LEDs and byte 22 as the count code. LEDs and radios beyond the
// count are disabled and get a grey off colour.
TEST_F(Settings, CylinderDisplayFollowsTheCount)
{
    Bytes b = blankSettingsBlock();
    b[22] = 0; // 3 cyl.
    // 0x07 sets the low three bits, so LEDs 0 to 2 light.
    b[20] = 0x07;
    show(b, Generation::ver_2);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(w.cylinderLeds[i]->lit, i < 3) << i;
        EXPECT_EQ(w.cylinderLeds[i]->enabled, i < 3) << i;
        EXPECT_EQ(w.cylinderRadios[i]->enabled, i < 3) << i;
        EXPECT_EQ(w.cylinderLeds[i]->offColor, (i < 3 ? Rgb{255, 0, 0} : kGrey)) << i;
    }

    // Code 4: no item; the upper three grey and enabled, the lower three keep red.
    b[22] = 4;
    show(b, Generation::ver_2);
    EXPECT_EQ(w.Sel_cyl.itemIndex, -1);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(w.cylinderLeds[i]->enabled) << i;
        EXPECT_EQ(w.cylinderLeds[i]->offColor, (i < 3 ? Rgb{255, 0, 0} : kGrey)) << i;
    }

    // Code 5, eight cylinders, turns all six LEDs red. 4.00 has no seventh LED, so Cyl_6_led is
    // absent.
    b[22] = 5; // 8 cyl.
    show(b, Generation::ver_2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w.cylinderLeds[i]->offColor, (Rgb{255, 0, 0})) << i;
    EXPECT_FALSE(w.Cyl_6_led.present);
}

// 3.01 carries eight LEDs and eight corrections. Byte 20 = 0xC1 sets bits 0, 6 and 7, and LEDs 0
// and 7 light. With six cylinders, LED 6 and the seventh radio are disabled. Corrections are
// offset from 0x80, so 0x85 → 5 and 0x7B → -5.
TEST(SettingsEightCylinders, DialBuildsCoverEightLedsAndCorrections)
{
    WindowHarness h(kVariant301);
    h.core().Controller_generation = Generation::ver_2;
    Bytes b = blankSettingsBlock();
    b[22] = 3; // 6 cyl.
    b[20] = 0xC1;
    b[568] = 0x85;
    b[569] = 0x7B;
    concerns(h.q).settingsView.Pokaz_ustawienia(b);
    auto& w = h.w();
    EXPECT_TRUE(w.Cyl_0_led.lit);
    EXPECT_TRUE(w.Cyl_7_led.lit);
    EXPECT_FALSE(w.Cyl_6_led.enabled);
    EXPECT_FALSE(w.Cyl_7_show.enabled);
    EXPECT_EQ(w.Cyl_5_led.offColor, (Rgb{255, 0, 0}));
    EXPECT_DOUBLE_EQ(w.kor_7.value, 5);
    EXPECT_DOUBLE_EQ(w.kor_8.value, -5);
}

TEST_F(Settings, ChecksAndFuelKind)
{
    Bytes b = blankSettingsBlock();
    b[34] = 0xC8; // plus side, map locked, turbo
    // 0x03 at 558 selects CNG, and the right axes of both charts go to 256. With 0 the fuel is LPG
    // and Chart1 returns to 100.
    b[558] = 0x03;
    show(b, Generation::ver_2);
    EXPECT_TRUE(w.Check_Injector_plus.checked);
    EXPECT_TRUE(w.Check_Injector_plus.caption.empty());
    EXPECT_TRUE(w.wykres_CheckBox.checked);
    EXPECT_TRUE(w.Check_by_first.checked);
    EXPECT_TRUE(w.CNG_RadioButton.checked);
    EXPECT_FALSE(w.LPG_RadioButton.checked);
    EXPECT_EQ(w.LPG_RadioButton.tag, 0);
    EXPECT_DOUBLE_EQ(w.Chart1.rightAxisMax, 256);
    EXPECT_DOUBLE_EQ(w.Chart2.rightAxisMax, 256);

    // Zeroing both bytes must clear what the first decode set, not merely leave it.
    b[34] = 0;
    b[558] = 0;
    show(b, Generation::ver_2);
    EXPECT_FALSE(w.Check_Injector_plus.checked);
    EXPECT_FALSE(w.Check_by_first.checked);
    EXPECT_TRUE(w.LPG_RadioButton.checked);
    EXPECT_FALSE(w.CNG_RadioButton.checked);
    EXPECT_DOUBLE_EQ(w.Chart1.rightAxisMax, 100);
}

// Each calibration byte is shown as byte · 5 / 255 volts to two places: 255 → 5,00, 100 → 1,96, 0
// → 0,00, 51 → 1,00.
TEST_F(Settings, CalibrationVoltagesUseTheSystemSeparator)
{
    // Set before decoding, so the expected texts carry a comma.
    h.fake.locale.dec = ',';
    Bytes b = blankSettingsBlock();
    b[25] = 255;
    b[26] = 100;
    b[27] = 0;
    b[28] = 51;
    show(b, Generation::ver_1);
    EXPECT_EQ(w.Ch_U_LPG_1.text, "5,00");
    EXPECT_EQ(w.Ch_U_LPG_2.text, "1,96");
    EXPECT_EQ(w.Ch_U_LPG_3.text, "0,00");
    EXPECT_EQ(w.Ch_U_LPG_4.text, "1,00");
}

// ---- Registered-error log

std::string line(const Core& c, int n, int row, const std::string& tail = {})
{
    // One expected log line: the entry number, the core's text for that row, an optional tail of
    // injector numbers, and CRLF. Expectations therefore follow whatever language the core holds.
    return std::to_string(n) + c.text(row) + tail + "\r\n";
}

TEST_F(Settings, LogListsEntriesInOrder)
{
    const Core& c = h.core();
    struct Case {
        const char* what;
        Generation generation;
        std::vector<Setting> bytes;
        std::string expected;
    };
    // ver_1 and none read the log from 561, ver_2 from 575. Entry 0x00 is followed by a mask whose
    // clear bits name injectors: 0xFE → 1, 0x5A → 1 3 6 8, 0x7F → 8, 0xFF → none. Codes 1 to 8 map
    // to rows 9, 0, 1, 2, 3, 4, 5, 8. Codes 9 and 0x80 are skipped without taking a number. The
    // last-byte rows put the mask at 601 and 615.
    const Case cases[] = {
        {"injector then pressure", Generation::ver_1, {{561, 0x00}, {562, 0xFE}, {563, 0x03}},
         line(c, 1, 6, " 1") + line(c, 2, 1)},
        {"injector byte all ones", Generation::ver_1, {{561, 0x00}, {562, 0xFF}}, line(c, 1, 6)},
        {"empty log", Generation::ver_1, {}, ""},
        {"codes 1 to 8", Generation::ver_1,
         {{561, 1}, {562, 2}, {563, 3}, {564, 4}, {565, 5}, {566, 6}, {567, 7}, {568, 8}},
         line(c, 1, 9) + line(c, 2, 0) + line(c, 3, 1) + line(c, 4, 2) + line(c, 5, 3) +
             line(c, 6, 4) + line(c, 7, 5) + line(c, 8, 8)},
        {"other bytes skipped", Generation::ver_1, {{561, 9}, {562, 0x80}, {563, 2}}, line(c, 1, 0)},
        {"injector in the last byte", Generation::ver_1, {{600, 0x00}, {601, 0x5A}},
         line(c, 1, 6, " 1 3 6 8")},
        {"no generation reads the first log", Generation::none, {{561, 4}}, line(c, 1, 2)},
        {"second generation log", Generation::ver_2, {{561, 4}, {575, 3}}, line(c, 1, 1)},
        {"second generation injector in the last byte", Generation::ver_2, {{614, 0x00}, {615, 0x7F}},
         line(c, 1, 6, " 8")},
    };
    // One fixture window serves every row, so each decode must replace the memo text, not add to
    // it.
    for (const auto& k : cases) {
        Bytes b = blankSettingsBlock();
        for (auto s : k.bytes)
            b[s.at] = s.byte;
        show(b, k.generation);
        EXPECT_EQ(w.Register_errors_memo.text(), k.expected) << k.what;
    }
}

TEST_F(Settings, LogTextsFollowTheLanguage)
{
    // Choosing English through the language handler changes the core texts the log is built from.
    concerns(h.q).languages.Check_jazyk(&w.AngielskiGB);
    Bytes b = blankSettingsBlock();
    b[561] = 0x00;
    b[562] = 0xFE;
    b[563] = 0x03;
    show(b, Generation::ver_1);
    EXPECT_EQ(w.Register_errors_memo.text(),
              "1 - Injector Error : 1\r\n2 - LPG pressure too high\r\n");
}

// On 1.05 the injectors come from the set bits of byte 20 (0x05 → 1 and 3), and the following byte
// is read as an entry of its own. Each later entry is followed by its raw value in decimal: 0x03
// gives entry 2 then 3, and 0x07 gives entry 3 then 7. 0x20, with no text row, gives only 32.
TEST(SettingsOldest, LogNamesInjectorsFromTheMaskAndAddsValues)
{
    WindowHarness h(kVariant105);
    const Core& c = h.core();
    Bytes b = blankSettingsBlock();
    b[20] = 0x05;
    b[561] = 0x00;
    b[562] = 0x03; // examined in the same round
    b[563] = 0x07;
    b[564] = 0x20;
    concerns(h.q).settingsView.Pokaz_ustawienia(b);
    EXPECT_EQ(h.w().Register_errors_memo.text(), line(c, 1, 6, " 1 3") + line(c, 2, 1) + "3\r\n" +
                                                      line(c, 3, 5) + "7\r\n" + "32\r\n");
}

// ---- Map and service hand-over

TEST_F(Settings, MapIsLoadedAndDrawn)
{
    Bytes b = blankSettingsBlock();
    for (int k = 1; k <= 246; ++k)
        b[65 + k] = std::uint8_t(k);
    const int before = w.Series1.revision;
    show(b, Generation::ver_2);
    // Each map point keeps its 1-based index and its byte. The drawn series puts index 1 at x 1.0
    // and index 246 at 25.5, with y as value / 100: 1 → 0.01, 246 → 2.46.
    const auto& map = h.core().Correction_map;
    EXPECT_EQ(map[0].index, 1);
    EXPECT_EQ(map[0].value, 1);
    EXPECT_EQ(map[245].index, 246);
    EXPECT_EQ(map[245].value, 246);
    ASSERT_EQ(w.Series1.points.size(), 246u);
    EXPECT_DOUBLE_EQ(w.Series1.points.front().first, 1.0);
    EXPECT_DOUBLE_EQ(w.Series1.points.front().second, 0.01);
    EXPECT_DOUBLE_EQ(w.Series1.points.back().first, 25.5);
    EXPECT_DOUBLE_EQ(w.Series1.points.back().second, 2.46);
    // A higher revision shows the series itself was changed by the decode.
    EXPECT_GT(w.Series1.revision, before);
}

TEST_F(Settings, ServiceBytesAreHandedOn)
{
    // Collects each service hand-over; the map-drawing event is ignored.
    struct Followers : SettingsViewEvents {
        std::vector<Bytes> handed;
        void Odczyt_serwis(const Bytes& s) override { handed.push_back(s); }
        void Rysuj_mape(std::string_view) override {}
    } followers;
    // A separate SettingsView on the same core with its own events, so only its hand-overs are
    // collected.
    SettingsView view(h.core(), followers);
    const auto show = [&](const Bytes& b, Generation g) {
        h.core().Controller_generation = g;
        view.Pokaz_ustawienia(b);
    };
    const auto& handed = followers.handed;
    Bytes b = blankSettingsBlock();
    // Service bytes 615 to 678 get 1 to 64 and the flag at 756 gets 0x99. The full hand-over is
    // those 64 bytes plus the flag, 65 in all.
    for (int i = 0; i < 64; ++i)
        b[615 + i] = std::uint8_t(i + 1);
    b[756] = 0x99;
    show(b, Generation::ver_2);
    // Cut at 620, the block keeps only bytes 615 to 619. Just those five are handed on, with no
    // flag.
    Bytes shortBlock(b.begin(), b.begin() + 620);
    show(shortBlock, Generation::ver_2);
    ASSERT_EQ(handed.size(), 2u);
    ASSERT_EQ(handed[0].size(), 65u);
    EXPECT_EQ(handed[0][0], 1);
    EXPECT_EQ(handed[0][63], 64);
    EXPECT_EQ(handed[0][64], 0x99);
    EXPECT_EQ(handed[1], (Bytes{1, 2, 3, 4, 5}));
}

// ---- Generation

TEST_F(Settings, GenerationAdaptsThePages)
{
    // The second ver_2 call, made with page 5 active, shows the current page is kept.
    concerns(h.q).settingsView.Ustaw_wersja(Generation::ver_2);
    w.T_przel_to_LPG.setValue(150);
    w.tab_control.activePage = 5; // Serwis
    concerns(h.q).settingsView.Ustaw_wersja(Generation::ver_2);
    EXPECT_EQ(w.tab_control.activePage, 5);
    EXPECT_TRUE(w.GroupBox15.visible);
    EXPECT_TRUE(w.Panel_korekta.visible);
    EXPECT_TRUE(w.RPM_Min_To_Petrol.visible);
    EXPECT_TRUE(w.TabSheet10.tabVisible);
    EXPECT_FALSE(w.TabSheet11.tabVisible);
    EXPECT_FALSE(w.StatusBar1.panels[1].ownerDrawn);

    // ver_1 hides the ver_2 controls, swaps TabSheet10 for TabSheet11 and makes status panel 1
    // owner drawn. It also moves to TabSheet1 and cuts the delay max to 60, pulling 150 down to
    // 60.
    concerns(h.q).settingsView.Ustaw_wersja(Generation::ver_1);
    EXPECT_EQ(w.tab_control.pages[w.tab_control.activePage], &w.TabSheet1);
    EXPECT_FALSE(w.GroupBox15.visible);
    EXPECT_FALSE(w.Min_Temp_Petrol_changer_label.visible);
    EXPECT_FALSE(w.Panel_korekta.visible);
    EXPECT_FALSE(w.TabSheet10.tabVisible);
    EXPECT_TRUE(w.TabSheet11.tabVisible);
    EXPECT_TRUE(w.StatusBar1.panels[1].ownerDrawn);
    EXPECT_DOUBLE_EQ(w.T_przel_to_LPG.max, 60);
    EXPECT_DOUBLE_EQ(w.T_przel_to_LPG.value, 60);

    w.tab_control.activePage = 3;
    {
        // none after ver_1 keeps page 3 and leaves the ver_1 layout and delay limit as they were.
        concerns(h.q).settingsView.Ustaw_wersja(Generation::none);
        EXPECT_EQ(w.tab_control.activePage, 3);
        EXPECT_FALSE(w.GroupBox15.visible);
        EXPECT_DOUBLE_EQ(w.T_przel_to_LPG.max, 60);
    }
}

// ---- Cylinder count chosen by the user

TEST_F(Settings, CylinderCountRewritesTheBlockAndShowsIt)
{
    // Item 4 becomes code 5 at byte 22 and mask 0xFF at byte 20; item 0 becomes code 0 and mask
    // 0x07. Each change redraws the cylinder display at once and returns the code, collected here
    // in order.
    std::vector<int> sent;
    // With the port closed the handler returns nothing, so the port is marked open first.
    h.fake.port.opened = true;
    show(blankSettingsBlock(), Generation::ver_2);

    w.Sel_cyl.itemIndex = 4;
    if (auto code = concerns(h.q).settingsView.Sel_cylChange())
        sent.push_back(*code);
    EXPECT_EQ(h.core().Settings_block[22], 5);
    EXPECT_EQ(h.core().Settings_block[20], 0xFF);
    EXPECT_EQ(w.Sel_cyl.itemIndex, 4);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(w.cylinderLeds[i]->lit) << i;
        EXPECT_EQ(w.cylinderLeds[i]->offColor, (Rgb{255, 0, 0})) << i;
    }

    w.Sel_cyl.itemIndex = 0;
    if (auto code = concerns(h.q).settingsView.Sel_cylChange())
        sent.push_back(*code);
    EXPECT_EQ(h.core().Settings_block[22], 0);
    EXPECT_EQ(h.core().Settings_block[20], 0x07);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(w.cylinderLeds[i]->lit, i < 3) << i;
        EXPECT_EQ(w.cylinderRadios[i]->enabled, i < 3) << i;
    }
    EXPECT_EQ(sent, (std::vector<int>{5, 0}));
}

TEST_F(Settings, CylinderCountNeedsALinkAndABlock)
{
    // No code is returned and nothing is written while the port is closed or the block is only ten
    // bytes.
    show(blankSettingsBlock(), Generation::ver_2);
    w.Sel_cyl.itemIndex = 1;
    EXPECT_EQ(concerns(h.q).settingsView.Sel_cylChange(), std::nullopt); // port closed
    EXPECT_EQ(h.core().Settings_block[20], 0);

    h.fake.port.opened = true;
    h.core().Settings_block.assign(10, 0xAA);
    EXPECT_EQ(concerns(h.q).settingsView.Sel_cylChange(), std::nullopt);

    // Longer than ten bytes but too short for the count: nothing is written past its end.
    h.core().Settings_block.assign(15, 0xAA);
    concerns(h.q).settingsView.Sel_cylChange();
    EXPECT_EQ(h.core().Settings_block, Bytes(15, 0xAA));
}

// ---- What a decode must not touch, and bad input

TEST_F(Settings, DecodeQueuesNothing)
{
    // A decode and a generation change must leave the link untouched: same state, same queue, a
    // retry count of 3, and no new port writes.
    auto& link = concerns(h.q).link;
    h.core().ComPort1.port = "COM3";
    link.polaczClick(&w.polacz);
    // Connecting and delivering a scrambled handshake brings the link to T_C_start.
    h.fake.port.deliver(scrambled(handshake(5, 9, 11)));
    ASSERT_EQ(link.state(), LinkState::T_C_start);
    // A queued command gives the unchanged-queue check something to compare.
    link.Dodaj_rozkaz(4, {0x4D, 1});
    const auto state = link.state();
    const auto queue = link.queue();
    const auto writes = h.fake.port.writes.size();
    Bytes b = blankSettingsBlock();
    // These bytes drive the combo, every check bit and the fuel switch, so the decode takes its
    // fullest path.
    b[22] = 1;
    b[34] = 0xFF;
    b[558] = 0xFF;
    b.resize(615); // no service block: its connect write belongs to the service page
    show(b, Generation::ver_2);
    concerns(h.q).settingsView.Ustaw_wersja(Generation::ver_1);
    EXPECT_EQ(link.state(), state);
    EXPECT_EQ(link.queue(), queue);
    EXPECT_EQ(link.retries(), 3);
    EXPECT_EQ(h.fake.port.writes.size(), writes);
}

TEST_F(Settings, ShortBlockLeavesMissingPositionsAlone)
{
    // A 40-byte block decodes what it holds, codes at 22 and 36. Controls fed from later bytes,
    // the correction at 562 and the log, stay as they were.
    show(blankSettingsBlock(), Generation::ver_2);
    // Known values on controls that only bytes past 39 would change.
    w.Kor_1.setValue(7);
    w.Register_errors_memo.setText("kept");
    Bytes b = blankSettingsBlock(40); // up to [39]
    b[22] = 1;
    b[36] = 125;
    show(b, Generation::ver_2);
    EXPECT_EQ(w.Sel_cyl.itemIndex, 1);
    EXPECT_DOUBLE_EQ(w.P_pracy_changer.value, 1.25);
    EXPECT_DOUBLE_EQ(w.Kor_1.value, 7);
    EXPECT_EQ(w.Register_errors_memo.text(), "kept");
}

TEST(SettingsGarbage, AnyLengthAndContentStaysInBounds)
{
    // A fixed seed keeps the random run repeatable. Every variant and generation sees blocks of 0
    // to 800 random bytes, each followed by a cylinder change with the port open. Afterwards three
    // spins must still lie within their ranges.
    std::mt19937 rng(1234);
    for (const Variant* v : {&kVariant400, &kVariant301, &kVariant105}) {
        WindowHarness h(*v);
        h.fake.port.opened = true;
        for (Generation g : {Generation::none, Generation::ver_1, Generation::ver_2}) {
            h.core().Controller_generation = g;
            for (std::size_t len = 0; len <= 800; ++len) {
                Bytes b(len);
                for (auto& x : b)
                    x = std::uint8_t(rng());
                concerns(h.q).settingsView.Pokaz_ustawienia(b);
                // rng() % 6 - 1 spans -1 to 4, so no selection is among the indexes tried.
                h.w().Sel_cyl.itemIndex = int(rng() % 6) - 1;
                concerns(h.q).settingsView.Sel_cylChange();
            }
        }
        for (auto* s : {&h.w().P_pracy_changer, &h.w().T_przel_to_LPG, &h.w().Kor_1}) {
            EXPECT_GE(s->value, s->min) << s->name();
            EXPECT_LE(s->value, s->max) << s->name();
        }
    }
}

} // namespace
} // namespace qiro::test
