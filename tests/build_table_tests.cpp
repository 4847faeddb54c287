// Every difference between the four programs, checked on the running window of
// each build: one test per build and matter, named by both.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "codec/command_codec.h"
#include "codec/settings_block.h"
#include "codec/settings_file.h"
#include "support/command_rig.h"
#include "support/link_rig.h"
#include "support/window_fixture.h"

namespace qiro::test {
namespace {

using Items = std::vector<std::string>;

// One tab page as the build is expected to show it; `enabled` defaults to true, so only a disabled
// tab needs a third value in the tables below.
struct Tab {
    std::string caption;
    bool shown;
    bool enabled = true;
    bool operator==(const Tab&) const = default;
};

// Lets googletest print a mismatching tab as its caption with "(hidden)" or "(disabled)" appended,
// instead of raw bytes.
void PrintTo(const Tab& t, std::ostream* os)
{
    *os << t.caption << (t.shown ? "" : " (hidden)") << (t.enabled ? "" : " (disabled)");
}

// What one build shows, matter by matter.
struct Build {
    // Used as the first half of each generated test name, so it must stay a valid identifier
    // fragment such as "v400".
    const char* name;
    const Variant* v;
    // Compared whole against the form caption, leading space included.
    std::string caption;
    int width, height;
    bool smallScreen;        // pinned with the taskbar hidden on a narrow screen
    bool portBox;            // the port menu comes from the hidden port box, untrimmed
    std::vector<Tab> tabs;
    // Rows that take counts compare them exactly, so zero means the control or command must be
    // absent, not merely unchecked.
    int statusPanels;
    int infoLinks;
    Items languages;
    int tableRows, tableColumns;
    bool judgesOnce;         // the firmware only at the first connect, 3.7.7 alone
    bool completesM;         // 'M' rebuilt as it is queued
    int leds, petrolBars, gasBars;
    bool eightCylItem;
    bool largeBars;
    double gasWeight;
    bool secondGasBar;
    bool dials;
    // Number of correction controls shown and of bytes after the command byte; zero means nothing
    // is queued at all.
    int corrections;
    bool fuelKind;           // the radios and the petrol limits
    bool fullGroup;
    // Each list is compared with a combo box's items in order, so a reordering or respelling of
    // one entry fails the row.
    Items levelSensors, reducerSensors, gasSensors, injectors;
    // When true the gas temperature box is shown but disabled.
    bool gasSensorFixed;
    bool ownLogRule;         // every logged code also listed by its value
    bool fullMapEditors;
    bool lockQuestions;
    bool knotCurves;
    bool calculator;
};

// The six level sensor types of 4.00; the 3.0x builds use the first four, and 1.05 lists its own
// two.
const Items kLevel6 = {"0-90 Ohm", "90-0 Ohm", "0-50 kOhm", "50-0 kOhm", "HAL1", "HAL2"};
const Items kLevel4 = {"0-90 Ohm", "90-0 Ohm", "0-50 kOhm", "50-0 kOhm"};
// Spelled with a decimal comma because they are compared as literal item captions.
const Items kTemp = {"1,7 kOhm", "2,2 kOhm", "4,5 kOhm", "4,7 kOhm", "5 kOhm", "10 kOhm"};
// The trailing space in "Matrix/Magic " is part of the caption the window shows.
const Items kInjectorsHead = {"Valtek/Rail 1 Ohm", "Valtek/Rail 2 Ohm", "Valtek/Rail 3 Ohm",
                              "Matrix/Magic ",     "BRC",               "Keihin",
                              "Stefanelli"};
// The builds differ only in the last injector; this appends it to a copy of the shared head.
Items injectorsEndingWith(const std::string& last)
{
    Items i = kInjectorsHead;
    i.push_back(last);
    return i;
}
// Order matters: builds offering fewer languages are checked against a prefix of this list.
const Items kLanguages8 = {"Deutsch", "English", "Polski", "Russian",
                           "Ceski",   "Turkish", "Thai",   "Greek"};
// Takes the first n languages, e.g. n = 5 gives Deutsch to Ceski for 1.05; n must not exceed 8.
Items firstLanguages(std::size_t n) { return Items(kLanguages8.begin(), kLanguages8.begin() + n); }

// Shared by 3.01 and 3.03; Serwis and Help exist there but their tabs are hidden.
const std::vector<Tab> kTabs30x = {
    {"Panel Petrol", true}, {"Panel Gaz", true},   {"Adaptacja", true},   {"Mapa", true},
    {"Error", true},        {"Oscyloskop", true},  {"Diagnostyka", true}, {"Przełącznik", true},
    {"Serwis", false},      {"Help", false},       {"Info", true}};

// One entry per build; every row of kRows runs against every entry, so a new build needs every
// field filled.
const Build kBuilds[] = {
    {.name = "v400", .v = &kVariant400, .caption = " ver. 4.00", .width = 1020, .height = 745,
     .smallScreen = true, .portBox = false,
     .tabs = {{"Panel Petrol", true}, {"Adaptacja", true}, {"Mapa", true}, {"Error", true},
              {"Oscyloskop", true}, {"Serwis", false}, {"Help", false}, {"Info", true}},
     .statusPanels = 2, .infoLinks = 4, .languages = kLanguages8, .tableRows = 159,
     .tableColumns = 9, .judgesOnce = false, .completesM = true, .leds = 6, .petrolBars = 6,
     .gasBars = 6, .eightCylItem = true, .largeBars = false, .gasWeight = 0.001,
     .secondGasBar = false, .dials = false, .corrections = 6, .fuelKind = true,
     .fullGroup = true, .levelSensors = kLevel6, .reducerSensors = kTemp, .gasSensors = kTemp,
     .injectors = injectorsEndingWith("PLOVEX/OMVL"), .gasSensorFixed = false,
     .ownLogRule = false, .fullMapEditors = true, .lockQuestions = true, .knotCurves = true,
     .calculator = true},
    {.name = "v301", .v = &kVariant301, .caption = " ver. 3.01", .width = 795, .height = 590,
     .smallScreen = true, .portBox = true, .tabs = kTabs30x, .statusPanels = 2, .infoLinks = 4,
     .languages = firstLanguages(7), .tableRows = 145, .tableColumns = 8, .judgesOnce = false,
     .completesM = true, .leds = 8, .petrolBars = 8, .gasBars = 8, .eightCylItem = true,
     .largeBars = true, .gasWeight = 0.001, .secondGasBar = false, .dials = true,
     .corrections = 8, .fuelKind = true, .fullGroup = true, .levelSensors = kLevel4,
     .reducerSensors = kTemp, .gasSensors = kTemp, .injectors = injectorsEndingWith("OMVL"),
     .gasSensorFixed = false, .ownLogRule = false, .fullMapEditors = true,
     .lockQuestions = true, .knotCurves = true, .calculator = false},
    {.name = "v303", .v = &kVariant303, .caption = " ver. 3.03", .width = 795, .height = 590,
     .smallScreen = true, .portBox = false, .tabs = kTabs30x, .statusPanels = 2,
     .infoLinks = 4, .languages = kLanguages8, .tableRows = 145, .tableColumns = 9,
     .judgesOnce = false, .completesM = true, .leds = 8, .petrolBars = 8, .gasBars = 8,
     .eightCylItem = true, .largeBars = true, .gasWeight = 0.001, .secondGasBar = false,
     .dials = true, .corrections = 8, .fuelKind = true, .fullGroup = true,
     .levelSensors = kLevel4, .reducerSensors = kTemp, .gasSensors = kTemp,
     .injectors = injectorsEndingWith("PLOVEX/OMVL"), .gasSensorFixed = false,
     .ownLogRule = false, .fullMapEditors = true, .lockQuestions = true, .knotCurves = true,
     .calculator = false},
    {.name = "v105", .v = &kVariant105, .caption = " ver. 1.05", .width = 792, .height = 605,
     .smallScreen = false, .portBox = true,
     .tabs = {{"Panel Petrol", true}, {"Panel Gaz", true}, {"Adaptacja", true},
              {"Mapa", true}, {"Error", true}, {"Oscyloskop", true}, {"Diagnostyka", true},
              {"Przełącznik", true}, {"OBDII", true, false}, {"Help", true}, {"Info", true}},
     .statusPanels = 1, .infoLinks = 2, .languages = firstLanguages(5), .tableRows = 124,
     .tableColumns = 6, .judgesOnce = true, .completesM = false, .leds = 8, .petrolBars = 8,
     .gasBars = 0, .eightCylItem = true, .largeBars = true, .gasWeight = 0.00128,
     .secondGasBar = true, .dials = true, .corrections = 0, .fuelKind = false,
     .fullGroup = false, .levelSensors = {"0-90 Ohm", "90-0 Ohm"},
     .reducerSensors = {"2,2 K", "4,7 K", "10 K"}, .gasSensors = {"2,2"},
     .injectors = {"Valtek/Rail 1 Ohm", "Valtek/Rail 2 Ohm", "Valtek/Rail 3 OHM", "Matrix ",
                   "BRC", "Keihin"},
     .gasSensorFixed = true, .ownLogRule = true, .fullMapEditors = false,
     .lockQuestions = false, .knotCurves = false, .calculator = false},
};

// A window of the build after FormCreate, with the given ports present.
struct Started : WindowHarness {
    // Fills the fake port list before FormCreate, since the port menu is built while the window is
    // created.
    explicit Started(const Build& b, std::vector<std::string> ports = {}) : WindowHarness(*b.v)
    {
        fake.ports.list = std::move(ports);
        q->FormCreate();
    }
};

// A started window connected to a controller of the build's own firmware
// (5.9.11 where the build knows it, else 3.7.7) with the given block.
struct Connected : CommandRig {
    // Sets both the core's port and the fake port to "COM3" so the connect opens the port the fake
    // answers on.
    explicit Connected(const Build& b, Bytes block = {}) : CommandRig(*b.v)
    {
        q->FormCreate();
        core().ComPort1.port = "COM3";
        fake.port.name = "COM3";
        connect(block.empty() ? ownBlock(b) : block);
    }
    // 1.05 knows only 3.7.7, so it is given that block; every other build gets a 5.9.11
    // controller.
    static Bytes ownBlock(const Build& b)
    {
        return b.judgesOnce ? settingsBlock(3, 7, 7) : settingsBlock(5, 9, 11);
    }
};

// Takes a reference to an array of exactly eight control pointers, so a window array of another
// size will not compile here.
template <class T>
int countPresent(T* const (&controls)[8])
{
    int n = 0;
    for (auto* c : controls)
        n += c->present;
    return n;
}

// Saves through the menu: the controller answers the read-back with `block`.
Bytes saveFile(CommandRig& r, const Bytes& block)
{
    // The file dialog is answered with "saved", and the stored file is looked up as "saved.qir".
    r.fake.dialogs.fileNames.push_back("saved");
    concerns(r.q).dataFile.Zapis1Click(&r.w().Zapis1);
    r.tick();
    // The read-back answer arrives only after the first tick has sent the request; the second tick
    // lets the save finish.
    r.fake.port.deliver(scrambled(block));
    r.tick();
    const auto it = r.fake.files.files.find("saved.qir");
    // An empty result means nothing was written, which callers then catch with a size check.
    return it == r.fake.files.files.end() ? Bytes{} : it->second;
}

// A block of the given firmware whose bytes from [21] on are all distinct.
Bytes markedBlock(std::uint8_t a, std::uint8_t b, std::uint8_t c)
{
    // Bytes before [21] stay as settingsBlock made them, so the firmware version is unchanged.
    Bytes block = settingsBlock(a, b, c);
    // The loop stops before the last byte, leaving it as settingsBlock made it.
    for (std::size_t i = 21; i + 1 < block.size(); ++i)
        block[i] = std::uint8_t(i * 7 + 3);
    return block;
}

// Connects, answers the handshake with the block, and returns the raw
// commands sent until the queue ran dry.
std::vector<Bytes> connectAndSettle(CommandRig& r, const Bytes& block)
{
    // Unlike Connected, this drives the connect button directly so the commands sent during the
    // connect can be collected.
    r.q->FormCreate();
    concerns(r.q).link.polaczClick(&r.w().polacz);
    r.fake.port.deliver(scrambled(block));
    r.tick();
    // settle returns every command the connect sent, which service_counters scans for the 'M'
    // stamp.
    return r.settle();
}

using Check = std::function<void(const Build&)>;
// A named check over one build; the name becomes the second half of the test name.
struct Row {
    const char* name;
    Check check;
};

// Each lambda builds its own harness, so rows share no state and may run in any order.
const Row kRows[] = {
    {"caption",
     [](const Build& b) { EXPECT_EQ(Started(b).w().form.caption, b.caption); }},
    {"size",
     [](const Build& b) {
         Started h(b);
         EXPECT_EQ(h.w().form.width, b.width);
         EXPECT_EQ(h.w().form.height, b.height);
     }},
    {"small_screen",
     [](const Build& b) {
         // An 800-pixel screen counts as narrow; the form is moved to left 40 first so the
         // repaint's move to 3 is visible.
         WindowHarness h(*b.v);
         h.fake.screen.w = 800;
         h.q->FormCreate();
         h.w().form.left = 40;
         h.q->FormPaint();
         EXPECT_EQ(h.w().form.pinned, b.smallScreen);
         EXPECT_EQ(h.w().form.left, b.smallScreen ? 3 : 40);
         EXPECT_EQ(h.fake.taskbar.hides, b.smallScreen ? 1 : 0);
         EXPECT_EQ(h.w().form.minimizeIcon, !b.smallScreen);
         // Centring is expected only when the build's variant asks for it and the screen handling
         // did not pin the window.
         EXPECT_EQ(h.w().form.centered, b.v->centred && !b.smallScreen);
     }},
    {"port_menu_source",
     [](const Build& b) {
         // The leading and trailing spaces in " COM2 " test whether the listed names are trimmed.
         Started h(b, {" COM2 ", "COM4"});
         Items offered;
         for (auto* item : h.w().PortCOMMenu.present())
             offered.push_back(item->caption);
         // The port box hands on the listed names as they stand; the system's
         // list is trimmed.
         const Items expected = b.portBox ? Items{"COM4", "Połącz", "Rozłącz"}
                                          : Items{"COM2", "COM4", "Połącz", "Rozłącz"};
         // The two fixed items, Połącz and Rozłącz, always follow the port names.
         EXPECT_EQ(offered, expected);
         EXPECT_EQ(h.w().ComComboBox1.present, b.portBox);
         if (b.portBox) {
             EXPECT_EQ(h.w().ComComboBox1.items, (Items{" COM2 ", "COM4"}));
         }
     }},
    {"tabs",
     [](const Build& b) {
         Started h(b);
         std::vector<Tab> tabs;
         for (auto* t : h.w().tab_control.pages)
             tabs.push_back({t->caption, t->tabVisible, t->enabled});
         EXPECT_EQ(tabs, b.tabs);
     }},
    {"status_panels",
     [](const Build& b) { EXPECT_EQ(int(Started(b).w().StatusBar1.panels.size()), b.statusPanels); }},
    {"info_links",
     [](const Build& b) {
         Started h(b);
         auto& w = h.w();
         // Only labels present in the build are clicked, so the number of opened targets must
         // match infoLinks exactly.
         for (Label* l : {&w.QIRO_Linl_label, &w.QIRO_Linl_new_label, &w.Label23, &w.Label45})
             if (l->present)
                 concerns(h.q).startup.QIRO_Linl_labelClick(l);
         ASSERT_EQ(int(h.fake.shell.opened.size()), b.infoLinks);
         for (const auto& target : h.fake.shell.opened)
             EXPECT_FALSE(target.empty());
     }},
    {"languages",
     [](const Build& b) {
         Started h(b);
         Items offered, flags;
         for (auto* item : h.w().JazykMenu.items)
             if (item->present)
                 offered.push_back(item->caption);
         EXPECT_EQ(offered, b.languages);
         // Checks that a flag is shown for each offered language and for no other one, in the same
         // order.
         for (const auto& l : kAllLanguages)
             if (h.w().find(l.flag)->present)
                 flags.emplace_back(l.caption);
         EXPECT_EQ(flags, b.languages);
     }},
    {"table_size",
     [](const Build& b) {
         Started h(b);
         // The translation table size differs per build, e.g. 159 × 9 for 4.00 against 124 × 6 for
         // 1.05.
         EXPECT_EQ(h.core().Translation_table.rowCount(), b.tableRows);
         EXPECT_EQ(h.core().Translation_table.columnCount(), b.tableColumns);
     }},
    {"firmware",
     [](const Build& b) {
         LinkRig fresh(*b.v);
         // A fresh rig is at its first connect, where 1.05 refuses a 5.9.11 controller and the
         // others accept it as ver_2.
         fresh.connectTo(5, 9, 11);
         EXPECT_EQ(fresh.down(), b.judgesOnce) << "5.9.11 at the first connect";
         EXPECT_EQ(fresh.c().Controller_generation,
                   b.judgesOnce ? Generation::none : Generation::ver_2);
         LinkRig old(*b.v);
         old.connectTo(3, 7, 7);
         EXPECT_FALSE(old.down());
         // 1.05 sets no generation even for the 3.7.7 controller it accepts.
         EXPECT_EQ(old.c().Controller_generation,
                   b.judgesOnce ? Generation::none : Generation::ver_1);
         EXPECT_EQ(old.link().firmwareVersion(), "3.07.07");
     }},
    {"M_completion",
     [](const Build& b) {
         LinkRig r(*b.v);
         r.connectTo();
         // A service write is queued; in builds that complete 'M', the pending frame then has 0xEE
         // as its next-to-last byte.
         r.queue({link::kServiceWrite, 0x01});
         const Bytes& pending = r.link().queue().pending();
         // At least three bytes are required so that indexing size - 2 stays inside the frame.
         ASSERT_GE(pending.size(), 3u);
         EXPECT_EQ(pending[pending.size() - 2] == 0xEE, b.completesM);
     }},
    {"cylinders",
     [](const Build& b) {
         Started h(b);
         auto& w = h.w();
         EXPECT_EQ(countPresent(w.cylinderLeds), b.leds);
         EXPECT_EQ(countPresent(w.petrolBars), b.petrolBars);
         EXPECT_EQ(countPresent(w.gasBars), b.gasBars);
         // Every build currently offers "8 cyl." as the last item; the field lets a build differ.
         EXPECT_EQ(w.Sel_cyl.items.back() == "8 cyl.", b.eightCylItem);
     }},
    {"large_bars",
     [](const Build& b) {
         Started h(b);
         auto& w = h.w();
         EXPECT_EQ(w.GroupBox6.visible, b.largeBars);
         // Only the radios of the cylinders the build shows are checked, e.g. 6 for 4.00 and 8 for
         // the others.
         for (int i = 0; i < b.leds; ++i)
             EXPECT_EQ(w.cylinderRadios[i]->visible, b.largeBars) << i;
         // The large petrol bar follows the chosen cylinder, cylinder 1 at start.
         Bytes f = liveFrame();
         // Bytes 6 to 11 get 10, 20, … 60, so each bar has a different value and the large bar can
         // be matched to bar 1 alone.
         for (int n = 0; n < 6; ++n)
             f[6 + n] = std::uint8_t(10 * (n + 1));
         concerns(h.q).liveView.Pokaz_parametry(f);
         EXPECT_DOUBLE_EQ(w.Skala_PB_time.value, w.Skala_PB_time1.value);
         EXPECT_NE(w.Skala_PB_time.value, w.Skala_PB_time2.value);
     }},
    {"gas_time_weight",
     [](const Build& b) {
         Started h(b);
         Bytes f = liveFrame();
         // With 100 in byte 20 the bar reads 0.1 in the 0.001 builds and 0.128 in 1.05.
         f[20] = 100;
         concerns(h.q).liveView.Pokaz_parametry(f);
         EXPECT_NEAR(h.w().Skala_LPG_time.value, 100 * b.gasWeight, 1e-6);
         EXPECT_EQ(h.w().Skala_LPG_time1.present, b.secondGasBar);
         if (b.secondGasBar) {
             EXPECT_NEAR(h.w().Skala_LPG_time1.value, 100 * b.gasWeight, 1e-6);
         }
     }},
    {"numeric_settings",
     [](const Build& b) {
         Started h(b);
         auto& w = h.w();
         // In dial builds every one of these eight settings is drawn as a dial; the others draw
         // spin edits and show two extra labels.
         for (SpinEdit* s : {&w.P_pracy_changer, &w.P_min_changer, &w.Temp_LPG_changer,
                             &w.RPM_Prog_przel, &w.T_CYL_seqence, &w.T_zwloki_changer,
                             &w.RPM_Max_To_Petrol, &w.T_przel_to_LPG})
             EXPECT_EQ(s->dial, b.dials) << s->name();
         EXPECT_EQ(w.P_min_changer_label.present, !b.dials);
         EXPECT_EQ(w.RPM_Prog_przel_Label.present, !b.dials);
         // Same ranges whatever draws them.
         EXPECT_DOUBLE_EQ(w.RPM_Prog_przel.min, 300);
         EXPECT_DOUBLE_EQ(w.RPM_Prog_przel.max, 6000);
     }},
    {"corrections",
     [](const Build& b) {
         Connected h(b);
         auto& w = h.w();
         int shown = 0;
         for (auto* k : w.corrections)
             shown += k->present;
         EXPECT_EQ(shown, b.corrections);
         EXPECT_EQ(w.Panel_korekta.present && w.Panel_korekta.visible, b.corrections > 0);
         // The first correction is changed so that every build with corrections has one to send.
         w.corrections[0]->setValue(3);
         h.cmd().kor_X_Change();
         const auto queued = h.queued();
         if (b.corrections == 0) {
             EXPECT_TRUE(queued.empty());
         } else {
             ASSERT_EQ(queued.size(), 1u);
             EXPECT_EQ(queued[0].at(0), command::kCorrections);
             // The command byte is excluded, so the remaining length equals the build's correction
             // count.
             EXPECT_EQ(int(queued[0].size()) - 1, b.corrections);
         }
     }},
    {"fuel_kind",
     [](const Build& b) {
         Connected h(b);
         auto& w = h.w();
         EXPECT_EQ(w.CNG_RadioButton.enabled, b.fuelKind);
         EXPECT_EQ(w.RPM_Min_To_Petrol.present, b.fuelKind);
         EXPECT_EQ(w.Min_Temp_Petrol_changer.present, b.fuelKind);
         // Unchecking LPG before checking CNG mirrors a radio group, so the click handler sees CNG
         // alone selected.
         w.LPG_RadioButton.checked = false;
         w.CNG_RadioButton.checked = true;
         h.cmd().LPG_CNG_RadioButtonClick();
         const std::vector<Bytes> expected =
             b.fuelKind ? std::vector<Bytes>{{command::kFuelKind, 0x01}} : std::vector<Bytes>{};
         EXPECT_EQ(h.queued(), expected);
     }},
    {"full_group",
     [](const Build& b) {
         Bytes block = Connected::ownBlock(b);
         // Byte 43 is cleared before connecting so the decode of the block sets the checkbox where
         // the build has one.
         block[43] = 0; // no sequence delay: full group
         Connected h(b, block);
         EXPECT_EQ(h.w().Full_group_CheckBox.present, b.fullGroup);
         EXPECT_EQ(h.w().Full_group_CheckBox.checked, b.fullGroup);
     }},
    {"level_sensors",
     [](const Build& b) { EXPECT_EQ(Started(b).w().Rodz_czuj_LPG.items, b.levelSensors); }},
    {"temperature_sensors",
     [](const Build& b) {
         Started h(b);
         EXPECT_EQ(h.w().T_RED_changer.items, b.reducerSensors);
         EXPECT_EQ(h.w().T_GAZ_changer.items, b.gasSensors);
         EXPECT_EQ(h.w().T_GAZ_changer.enabled, !b.gasSensorFixed);
     }},
    {"injector_types",
     [](const Build& b) { EXPECT_EQ(Started(b).w().Sel_Typ_wtrysku.items, b.injectors); }},
    {"error_log",
     [](const Build& b) {
         Bytes block = Connected::ownBlock(b);
         // The log starts at 561 in 1.05 and at 575 elsewhere, which are 21 plus the 540 and 554
         // settings bytes a file load sends.
         const std::size_t log = b.judgesOnce ? 561 : 575;
         // A 2 in the first log byte is expected to produce the line "1" plus text 0 in every
         // build, and in 1.05 also a second line "2".
         block[log] = 2; // one registered error, the rest empty
         Connected h(b, block);
         const auto& lines = h.w().Register_errors_memo.lines;
         ASSERT_FALSE(lines.empty());
         EXPECT_EQ(lines[0], "1" + h.core().text(0));
         EXPECT_EQ(lines.size() > 1 && lines[1] == "2", b.ownLogRule);
     }},
    {"map_editors",
     [](const Build& b) {
         Started h(b);
         auto& w = h.w();
         EXPECT_EQ(concerns(h.q).mapEditors.fullEditor(), b.fullMapEditors);
         EXPECT_EQ(w.PageControl1.present, b.fullMapEditors);
         EXPECT_EQ(w.MAPGrid.present, b.fullMapEditors);
         EXPECT_TRUE(w.Chart1.present);
     }},
    {"lock_questions",
     [](const Build& b) {
         Bytes block = Connected::ownBlock(b);
         // The petrol map lock flag is set in byte 34 before connecting, so the map page opens
         // locked.
         block[34] |= settings::kFlagPetrolMapLocked;
         Connected h(b, block);
         concerns(h.q).mapEditors.TabSheet4Show();
         // Opening the page asks once to unlock and queues one command in builds with lock
         // questions.
         EXPECT_EQ(h.fake.dialogs.asked.size(), b.lockQuestions ? 1u : 0u) << "unlock";
         EXPECT_EQ(h.queued().size(), b.lockQuestions ? 1u : 0u);
         // Settling clears the unlock command so the later queued() count sees only the lock
         // command.
         h.settle();
         // Once a petrol curve is drawn, leaving the page offers the lock again.
         for (const Bytes& f : curveFrames(3))
             concerns(h.q).liveView.Pokaz_parametry(f);
         concerns(h.q).mapEditors.TabSheet4Hide();
         EXPECT_EQ(h.fake.dialogs.asked.size(), b.lockQuestions ? 2u : 0u) << "lock";
         EXPECT_EQ(h.queued().size(), b.lockQuestions ? 1u : 0u);
     }},
    {"knot_chart_curves",
     [](const Build& b) {
         Started h(b);
         for (const Bytes& f : curveFrames(3))
             concerns(h.q).liveView.Pokaz_parametry(f);
         const auto& c = concerns(h.q).curves;
         EXPECT_FALSE(c.Chart1.Wykres_Gaz.empty());
         // Chart 2 and its pointer fill only in builds with knot curves, and Curve_ready reports
         // "gotowy" only then.
         EXPECT_EQ(c.Chart2.Wykres_Gaz.empty(), !b.knotCurves);
         EXPECT_EQ(c.Chart2.Wskaznik.empty(), !b.knotCurves);
         EXPECT_EQ(c.Curve_ready(), b.knotCurves ? "gotowy" : "");
     }},
    {"data_file_header",
     [](const Build& b) {
         // The oldest build writes the one version even after a later connect
         // to another controller.
         struct Case {
             std::uint8_t a, b, c;
             const char* header;
         };
         // For 1.05 both cases expect the 3.07.07 header, because it keeps the version judged at
         // its first connect.
         const std::vector<Case> cases =
             b.judgesOnce ? std::vector<Case>{{3, 7, 7, "QIRO DATA FILE v3.07.07"},
                                              {5, 9, 11, "QIRO DATA FILE v3.07.07"}}
                          : std::vector<Case>{{3, 7, 7, "QIRO DATA FILE v3.07.07"},
                                              {5, 9, 11, "QIRO DATA FILE v5.09.11"}};
         // The rig starts on 3.7.7 so 1.05's first connect accepts it; each case then disconnects
         // and reconnects to its own controller.
         Connected h(b, settingsBlock(3, 7, 7));
         for (const auto& c : cases) {
             SCOPED_TRACE(int(c.a));
             concerns(h.q).link.rozlacz1Click();
             h.connect(settingsBlock(c.a, c.b, c.c));
             // The file store is cleared so saveFile cannot return the previous case's file.
             h.fake.files.files.clear();
             const Bytes file = saveFile(h, markedBlock(c.a, c.b, c.c));
             // The header "QIRO DATA FILE v3.07.07" is 23 characters, so 23 bytes are compared.
             ASSERT_GE(file.size(), 23u);
             EXPECT_EQ(std::string(file.begin(), file.begin() + 23), c.header);
         }
     }},
    {"data_file_block_length",
     [](const Build& b) {
         struct Case {
             std::uint8_t a, b, c;
             std::size_t sent;
         };
         // 540 bytes go to a 3.7.7 controller and 554 to a 5.9.11 one, except in 1.05 which always
         // sends 540.
         const std::vector<Case> cases =
             b.judgesOnce ? std::vector<Case>{{3, 7, 7, 540}, {5, 9, 11, 540}}
                          : std::vector<Case>{{3, 7, 7, 540}, {5, 9, 11, 554}};
         Connected h(b, settingsBlock(3, 7, 7));
         for (const auto& c : cases) {
             SCOPED_TRACE(int(c.a));
             concerns(h.q).link.rozlacz1Click();
             h.connect(settingsBlock(c.a, c.b, c.c));
             const Bytes block = markedBlock(c.a, c.b, c.c);
             // The file is written with the version the build is expected to accept, so the load
             // is not refused.
             const std::string version = b.judgesOnce || c.a == 3 ? "3.07.07" : "5.09.11";
             h.fake.files.files["f.qir"] = *datafile::encode(block, version, 11);
             h.fake.dialogs.fileNames.push_back("f.qir");
             concerns(h.q).dataFile.Odczyt1Click();
             const auto q = h.queued();
             ASSERT_EQ(q.size(), 2u);
             // One command byte precedes the settings bytes.
             ASSERT_EQ(q[0].size(), 1 + c.sent);
             // The sent bytes must be the block's own bytes from [21] on, which markedBlock has
             // filled with the pattern.
             EXPECT_TRUE(std::equal(q[0].begin() + 1, q[0].end(), block.begin() + 21));
             // Settling drains the queue so the next case's queued() starts empty.
             h.settle();
         }
     }},
    {"service_counters",
     [](const Build& b) {
         CommandRig r(*b.v);
         const auto sent = connectAndSettle(r, Connected::ownBlock(b));
         // The remaining checks mean nothing unless the connect succeeded.
         ASSERT_TRUE(concerns(r.q).link.linkUp());
         auto& w = r.w();
         bool serwis = false;
         for (auto* t : w.tab_control.pages)
             serwis |= t->caption == "Serwis" && t->tabVisible;
         EXPECT_EQ(serwis, b.completesM);
         EXPECT_EQ(w.Czas_gazu_Edit.present, b.completesM);
         // Builds that complete 'M' keep a copy of the service fields; the others have none.
         EXPECT_EQ(concerns(r.q).service.Kept_service_fields.has_value(), b.completesM);
         // The connect stamps the block with an 'M'; the page reads it with 'N'.
         int stamps = 0;
         for (const Bytes& c : sent)
             stamps += c.at(0) == 'M';
         EXPECT_EQ(stamps, b.completesM ? 1 : 0);
         // Changing the counter field reads the counters back with {'N', 0} in builds with the
         // service page, and queues nothing elsewhere.
         concerns(r.q).service.przelicznikChange();
         const std::vector<Bytes> read =
             b.completesM ? std::vector<Bytes>{{'N', 0}} : std::vector<Bytes>{};
         EXPECT_EQ(r.queued(), read);
     }},
    {"adaptation_dates",
     [](const Build& b) {
         Connected h(b);
         auto& w = h.w();
         // These readings and the hidden error LED are set before start; every build is then
         // expected to run the adaptation timer.
         w.RPM_Edit.value = 800;
         w.TempWoda.value = 80;
         w.Error_Led.visible = false;
         const double before = w.Data_Ostatnia_Pick.value;
         concerns(h.q).adaptation.Button_startClick(&w.Button_start);
         EXPECT_TRUE(h.core().Adaptacja_Timer->running());
         int stamps = 0;
         for (const Bytes& c : h.queued())
             stamps += c.at(0) == 'M';
         EXPECT_EQ(stamps, b.completesM ? 1 : 0);
         // The last adaptation date changes only in builds that stamp the block with 'M'.
         EXPECT_EQ(w.Data_Ostatnia_Pick.value != before, b.completesM);
     }},
    {"calculator",
     [](const Build& b) { EXPECT_EQ(Started(b).w().Dobor_Kelm_BitBtn.present, b.calculator); }},
};

// One pairing of a build with a row; both point into the static tables above, which outlive the
// tests.
struct Param {
    const Build* build;
    const Row* row;
};
// Gives each parameter a readable name in failure messages, e.g. "v400 caption".
void PrintTo(const Param& p, std::ostream* os) { *os << p.build->name << " " << p.row->name; }

class BuildTable : public ::testing::TestWithParam<Param> {};

TEST_P(BuildTable, Holds) { GetParam().row->check(*GetParam().build); }

// Every build crossed with every row: 4 builds × 30 rows give 120 tests.
std::vector<Param> everyBuildAndRow()
{
    std::vector<Param> out;
    for (const auto& b : kBuilds)
        for (const auto& r : kRows)
            out.push_back({&b, &r});
    return out;
}

// Test names join build and row with an underscore, e.g. "v301_tabs".
INSTANTIATE_TEST_SUITE_P(Rows, BuildTable, ::testing::ValuesIn(everyBuildAndRow()),
                         [](const auto& info) {
                             return std::string(info.param.build->name) + "_" +
                                    info.param.row->name;
                         });

} // namespace
} // namespace qiro::test
