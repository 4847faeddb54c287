// Start-up, closing, the port menu and the language switch of the main window.

#include <gtest/gtest.h>

#include "support/window_fixture.h"

namespace qiro::test {
namespace {

// Captions of the port menu's present items in menu order, the ports first and then the two fixed
// entries.
std::vector<std::string> offeredPorts(Window& w)
{
    std::vector<std::string> out;
    for (auto* item : w.PortCOMMenu.present())
        out.push_back(item->caption);
    return out;
}

// One port-menu case: the port list, or nullopt for a list that cannot be read, the build variant,
// and the captions expected afterwards.
struct PortCase {
    const char* what;
    std::optional<std::vector<std::string>> present;
    const Variant* variant;
    std::vector<std::string> offered;
};

// ctest lists each case by what it shows, not by its bytes.
void PrintTo(const PortCase& c, std::ostream* os)
{
    *os << c.what;
}

// A name made of letters, digits and underscores.
std::string testName(std::string n)
{
    // Each byte that is not a letter or digit becomes '_', so "blanks trimmed" becomes
    // blanks_trimmed. The cast to unsigned char keeps isalnum defined for bytes above 127.
    for (auto& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
}

class PortMenu : public ::testing::TestWithParam<PortCase> {};

TEST_P(PortMenu, OffersPresentPortsAmongCom1ToCom30)
{
    const auto& c = GetParam();
    WindowHarness h(*c.variant);
    h.fake.ports.list = c.present;
    h.q->FormCreate();
    EXPECT_EQ(offeredPorts(h.w()), c.offered);
}

// COM35 lies outside the menu and is dropped. COM3 follows COM1 in the menu's order although it
// came last in the list. The oldest build offers COM30 but not COM31, and variant 301 drops " COM2
// " that 400 trims.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortMenu,
    ::testing::Values(
        PortCase{"some", std::vector<std::string>{"COM1", "COM35", "COM3"}, &kVariant400,
                 {"COM1", "COM3", "Połącz", "Rozłącz"}},
        PortCase{"none", std::vector<std::string>{}, &kVariant400, {"Połącz", "Rozłącz"}},
        PortCase{"unreadable", std::nullopt, &kVariant400, {"Połącz", "Rozłącz"}},
        PortCase{"blanks trimmed", std::vector<std::string>{" COM2 "}, &kVariant400,
                 {"COM2", "Połącz", "Rozłącz"}},
        PortCase{"blanks kept by the port box", std::vector<std::string>{" COM2 ", "COM4"},
                 &kVariant301, {"COM4", "Połącz", "Rozłącz"}},
        PortCase{"oldest build", std::vector<std::string>{"COM30", "COM31"}, &kVariant105,
                 {"COM30", "Połącz", "Rozłącz"}}),
    [](const auto& info) { return testName(info.param.what); });

TEST(StartUp, FirstStartWithoutStoredValues)
{
    WindowHarness h;
    h.fake.ports.list = std::vector<std::string>{"COM1", "COM2"};
    h.q->FormCreate();
    auto& w = h.w();
    // With nothing stored, the port name stays empty and no port item is ticked.
    EXPECT_EQ(h.core().ComPort1.port, "");
    for (auto* item : w.PortCOMMenu.items)
        EXPECT_FALSE(item->checked) << item->name();
    EXPECT_EQ(h.core().Current_language, "PolskiPL");
    EXPECT_TRUE(w.PolskiPL.checked);
    // The default language is written to the store during start-up, not only at closing.
    EXPECT_EQ(h.fake.store.get(kLangKey, "CurLang"), "PolskiPL");
    // Polish chosen: messages now read the Polish column, not the start texts.
    EXPECT_EQ(h.core().text(11), "Brak Sterownika");
    EXPECT_EQ(h.core().text(0), " - Błąd zasilania");
    // Start-up state of the link and the window.
    EXPECT_TRUE(concerns(h.q).link.state() == LinkState::none);
    EXPECT_EQ(h.core().Adaptation_step, -1);
    EXPECT_EQ(concerns(h.q).link.lastCommand(), -1);
    // Before any connect, the link has no state, the last command is -1 and the attempt counter is
    // 5.
    EXPECT_EQ(concerns(h.q).link.connectAttempts(), 5);
    EXPECT_FALSE(h.core().Timer_Count->running());
    EXPECT_FALSE(h.core().Timer_Czekaj_na_odczyt->running());
    EXPECT_FALSE(h.core().Adaptacja_Timer->running());
    // All three timers already have their intervals set but are not running.
    EXPECT_EQ(h.core().Timer_Czekaj_na_odczyt->interval(), 3000);
    EXPECT_EQ(h.core().Timer_Count->interval(), 240);
    EXPECT_EQ(h.core().Adaptacja_Timer->interval(), 1000);
    for (auto* m : {&w.Odczyt1, &w.Zapis1, &w.Reset1}) {
        EXPECT_FALSE(m->visible);
        EXPECT_FALSE(m->enabled);
    }
    EXPECT_FALSE(w.TabSheet10.tabVisible);
    EXPECT_FALSE(w.TabSheet11.tabVisible);
    EXPECT_EQ(w.RPM_zegar.sectorOffset, 300);
    EXPECT_EQ(w.RPM_zegar.arrowShape, 2);
}

TEST(StartUp, StoredPortIsTickedAndRestored)
{
    WindowHarness h;
    h.fake.ports.list = std::vector<std::string>{"COM1", "COM3"};
    // Values are placed under the ids the store derives from key and name, as a previous run would
    // have left them.
    h.fake.store.values[MemoryStore::id(kPortKey, "Port")] = "COM3";
    h.fake.store.values[MemoryStore::id(kPortKey, "BaudRate")] = "brCustom";
    h.fake.store.values[MemoryStore::id(kPortKey, "CustomBaudRate")] = "7200";
    h.q->FormCreate();
    EXPECT_TRUE(h.w().COM3.checked);
    EXPECT_FALSE(h.w().COM1.checked);
    // The stored port reaches the port adapter as well, not just the menu tick.
    EXPECT_EQ(h.fake.port.name, "COM3");
    EXPECT_EQ(h.core().ComPort1.baudRate, "brCustom");
    EXPECT_EQ(h.core().ComPort1.customBaudRate, 7200);
}

TEST(StartUp, CorruptStoredValuesCountAsMissing)
{
    WindowHarness h;
    auto& v = h.fake.store.values;
    // An unknown baud name, a non-numeric custom rate and empty strings each leave the default in
    // place.
    v[MemoryStore::id(kPortKey, "BaudRate")] = "fast";
    v[MemoryStore::id(kPortKey, "CustomBaudRate")] = "72x0";
    v[MemoryStore::id(kPortKey, "Parity")] = "";
    v[MemoryStore::id(kLangKey, "CurLang")] = "";
    h.q->FormCreate();
    ComPortSettings defaults;
    EXPECT_EQ(h.core().ComPort1.baudRate, defaults.baudRate);
    EXPECT_EQ(h.core().ComPort1.customBaudRate, defaults.customBaudRate);
    EXPECT_EQ(h.core().ComPort1.parity, defaults.parity);
    EXPECT_EQ(h.core().Current_language, "PolskiPL");
}

TEST(MapGrid, AxisLabelsInTheLocalesGeneralFormat)
{
    // Labels use the locale's decimal separator, so the same expectations run with '.' and ',';
    // num swaps the separator into the expected text.
    for (char sep : {'.', ','}) {
        WindowHarness h;
        h.fake.locale.dec = sep;
        h.q->FormCreate();
        auto& g = h.w().MAPGrid;
        auto num = [sep](std::string s) {
            for (auto& ch : s)
                if (ch == '.')
                    ch = sep;
            return s;
        };
        // Row labels fall by 0.01 per row: row 1 shows 2.55, row 101 1.55, row 156 1 and row 256
        // 0. The general format drops trailing zeros, so 1.00 shows as 1.
        EXPECT_EQ(g.cell(0, 1), num("2.55"));
        EXPECT_EQ(g.cell(0, 156), "1");
        EXPECT_EQ(g.cell(0, 256), "0");
        // Column labels rise by 0.1 per column from 1 at column 1, reaching 25.5 at column 246.
        EXPECT_EQ(g.cell(1, 0), "1");
        EXPECT_EQ(g.cell(2, 0), num("1.1"));
        EXPECT_EQ(g.cell(246, 0), num("25.5"));
        EXPECT_EQ(g.cell(0, 101), num("1.55"));
    }
}

TEST(MapGrid, OldestBuildHasNoGridLabels)
{
    WindowHarness h(kVariant105);
    h.q->FormCreate();
    EXPECT_EQ(h.w().MAPGrid.cell(0, 1), "");
}

struct ScreenCase {
    int width;
    const Variant* variant;
    bool handled;
};

// The same text serves as the printed parameter and, through testName, as the gtest case name.
std::string screenCaseText(const ScreenCase& c)
{
    return std::string(c.variant->program) + " on " + std::to_string(c.width) + " px";
}

void PrintTo(const ScreenCase& c, std::ostream* os)
{
    *os << screenCaseText(c);
}

class SmallScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(SmallScreen, PinsTheWindowAndHidesTheTaskbar)
{
    const auto& c = GetParam();
    WindowHarness h(*c.variant);
    h.fake.screen.w = c.width;
    h.q->FormCreate();
    // Only the oldest build has a minimise icon, on any screen.
    EXPECT_EQ(h.w().form.minimizeIcon, c.variant == &kVariant105);
    h.w().form.left = 100;
    h.w().form.top = 50;
    // Painting twice shows that the pinning repeats on every paint: handled cases count two hides,
    // while closing restores the taskbar once.
    h.q->FormPaint();
    h.q->FormPaint();
    // A handled window is pinned at left 3 and top 0 whatever position it had before.
    EXPECT_EQ(h.w().form.left, c.handled ? 3 : 100);
    EXPECT_EQ(h.w().form.top, c.handled ? 0 : 50);
    EXPECT_EQ(h.fake.taskbar.hides, c.handled ? 2 : 0);
    h.q->FormClose();
    EXPECT_EQ(h.fake.taskbar.restores, c.handled ? 1 : 0);
}

// For variant 400, 800 px is handled and 801 px is not; the oldest build is not handled even at
// 800 px.
INSTANTIATE_TEST_SUITE_P(Widths, SmallScreen,
                         ::testing::Values(ScreenCase{800, &kVariant400, true},
                                           ScreenCase{801, &kVariant400, false},
                                           ScreenCase{640, &kVariant303, true},
                                           ScreenCase{1280, &kVariant301, false},
                                           ScreenCase{800, &kVariant105, false}),
                         [](const auto& info) { return testName(screenCaseText(info.param)); });

TEST(Closing, StoresPortAndLanguageWhileDisconnected)
{
    WindowHarness h;
    h.fake.ports.list = std::vector<std::string>{"COM2"};
    h.fake.store.values[MemoryStore::id(kPortKey, "Port")] = "COM2";
    h.fake.store.values[MemoryStore::id(kLangKey, "CurLang")] = "Turkish";
    h.q->FormCreate();
    // The store is emptied after start-up, so every value found after closing was written by
    // FormClose.
    h.fake.store.values.clear();
    h.q->FormClose();
    EXPECT_EQ(h.fake.store.get(kPortKey, "Port"), "COM2");
    EXPECT_EQ(h.fake.store.get(kLangKey, "CurLang"), "Turkish");
    // The baud rate must have been written as well, not left absent.
    EXPECT_NE(h.fake.store.get(kPortKey, "BaudRate"), "<missing>");
    EXPECT_TRUE(h.fake.dialogs.shown.empty());
}

TEST(Closing, UnwritableStoreShowsAMessageAndStillCloses)
{
    WindowHarness h;
    h.q->FormCreate();
    // Making the store read-only only after start-up means only the writes at closing fail.
    h.fake.store.readOnly = true;
    h.q->FormClose();
    ASSERT_EQ(h.fake.dialogs.shown.size(), 1u);
    EXPECT_NE(h.fake.dialogs.shown[0].find("Failed"), std::string::npos);
}

TEST(Exit, MenuItemAsksTheViewToClose)
{
    WindowHarness h;
    // Exit only asks the view to close, so no FormCreate is needed first.
    concerns(h.q).startup.Exit1Click();
    EXPECT_TRUE(h.w().form.closeRequested);
}

TEST(InfoLinks, ClickOpensTheRowsTargetAndHoverColoursTheLabel)
{
    WindowHarness h;
    h.q->FormCreate();
    auto& w = h.w();
    for (Label* l : {&w.QIRO_Linl_label, &w.QIRO_Linl_new_label, &w.Label23, &w.Label45})
        concerns(h.q).startup.QIRO_Linl_labelClick(l);
    // Each label opens its own text row: 139, 140, 141 and 143 in the order clicked.
    EXPECT_EQ(h.fake.shell.opened,
              (std::vector<std::string>{h.core().text(139), h.core().text(140),
                                        h.core().text(141), h.core().text(143)}));
    EXPECT_NE(h.core().text(141).find("mailto:"), std::string::npos);
    // Hovering colours only the label under the pointer; moving over the panel gives back the
    // window text colour.
    concerns(h.q).startup.QIRO_Linl_labelMouseMove(&w.Label45);
    EXPECT_EQ(w.Label45.fontColor, kBlue);
    EXPECT_EQ(w.Label23.fontColor, kWindowText);
    concerns(h.q).startup.Panel1MouseMove();
    EXPECT_EQ(w.Label45.fontColor, kWindowText);
}

TEST(InfoLinks, OldestBuildHasTwoLinks)
{
    WindowHarness h(kVariant105);
    h.q->FormCreate();
    auto& w = h.w();
    EXPECT_FALSE(w.QIRO_Linl_new_label.present);
    EXPECT_FALSE(w.Label45.present);
    EXPECT_TRUE(w.Label23.visible);
    concerns(h.q).startup.QIRO_Linl_labelClick(&w.QIRO_Linl_label);
    concerns(h.q).startup.QIRO_Linl_labelClick(&w.Label23);
    ASSERT_EQ(h.fake.shell.opened.size(), 2u);
    // rfind from position 0 tests a prefix: the first link is a web address, the second a mailto
    // target.
    EXPECT_EQ(h.fake.shell.opened[0].rfind("http", 0), 0u);
    EXPECT_EQ(h.fake.shell.opened[1].rfind("mailto:", 0), 0u);
    // The e-mail label's caption lacks the mailto: prefix that the opened target carries.
    EXPECT_EQ(w.Label23.caption.find("mailto:"), std::string::npos);
}

// A memo's lines end at CR LF, a lone CR or a lone LF; its text joins them
// with CR LF, and it is empty when that text is.
TEST(MemoText, SplitsAtEveryLineEndAndJoinsWithCrLf) {
    struct Case {
        const char *text;
        std::vector<std::string> lines;
    };
    // "a\n\rb" gives three lines because LF followed by CR are two separate line ends, unlike CR
    // LF; "one\r\n" ends with an empty line.
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\ntwo", {"one", "two"}},
        {"one\rtwo\nthree", {"one", "two", "three"}},
        {"one\r\n", {"one", ""}},
        {"\r\n\r\n", {"", "", ""}},
        {"a\n\rb", {"a", "", "b"}},
    };
    ControlRegistry reg;
    Memo m(reg, "m");
    for (const auto &c : cases) {
        m.setText(c.text);
        EXPECT_EQ(m.lines, c.lines) << c.text;
        std::string joined;
        // The expected text puts CR LF between lines and none after the last one.
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            joined += (i ? "\r\n" : "") + c.lines[i];
        EXPECT_EQ(m.text(), joined) << c.text;
        EXPECT_EQ(m.empty(), joined.empty()) << c.text;
    }
    // Assigning lines directly bypasses setText, so empty() is checked on the line list itself.
    m.lines = {""};
    EXPECT_TRUE(m.empty()) << "one empty line is no text";
    m.lines = {"", ""};
    EXPECT_FALSE(m.empty()) << "two are a line break";
}

} // namespace
} // namespace qiro::test
