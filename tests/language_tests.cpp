// The language switch, the translation table and the per-build tables.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "codec/utf8.h"
#include "support/window_fixture.h"

namespace qiro::test {
namespace {

// Looks a control up by name and treats it as a menu item. The cast does no check, so the name
// must belong to one of the window's menu items.
MenuItem* item(Window& w, std::string_view name) { return static_cast<MenuItem*>(w.find(name)); }

// One case of the switch test: the menu item to check, the first page's expected caption, and
// whether rows 35 and 70 are empty in that language. An empty tab1 means the caption is not
// pinned. Those two rows are read through GroupBox25's caption and PaintBox1's hint.
struct LangCase {
    const char* item;
    const char* tab1;   // expected caption of the first page, where we know it
    bool emptyRows35And70;
};
// Lets gtest print a failing case by its menu item name instead of the struct's raw bytes.
void PrintTo(const LangCase& c, std::ostream* os) { *os << c.item; }

class LanguageSwitch : public ::testing::TestWithParam<LangCase> {};

TEST_P(LanguageSwitch, RelabelsControlsAndStoresTheChoice)
{
    const auto& c = GetParam();
    WindowHarness h;
    h.q->FormCreate();
    auto& w = h.w();
    const auto& t = h.core().Translation_table;
    // Column 0 of the table holds the start texts, so a language at index i of the build's list
    // reads column i + 1. An item missing from the list leaves col at 0, and the assertion stops
    // the test.
    int col = 0;
    for (std::size_t i = 0; i < kVariant400.languages.size(); ++i)
        if (kVariant400.languages[i].item == c.item)
            col = int(i) + 1;
    ASSERT_GT(col, 0);

    // Checking the menu item is the switch itself. Everything below reads its effects on the
    // window, the core and the store.
    concerns(h.q).languages.Check_jazyk(item(w, c.item));

    // Exactly one item of the language menu carries the check mark afterwards.
    for (auto* m : w.JazykMenu.items)
        EXPECT_EQ(m->checked, m->name() == c.item) << m->name();
    EXPECT_EQ(h.core().Current_language, c.item);
    // The choice is stored under the "CurLang" key by menu item name, not by column number.
    EXPECT_EQ(h.fake.store.get(kLangKey, "CurLang"), c.item);
    if (*c.tab1) {
        EXPECT_EQ(w.TabSheet1.caption, c.tab1);
    }
    // Each control reads a fixed row of the chosen column. For example, the first page's caption
    // comes from row 34 and the switch's off text from row 33.
    EXPECT_EQ(w.TabSheet1.caption, t.cell(34, col));
    EXPECT_FALSE(w.TabSheet1.caption.empty());
    EXPECT_EQ(w.Sel_cyl.items.at(4), t.cell(46, col));
    EXPECT_EQ(w.Sel_Impuls.items.at(6), t.cell(54, col));
    EXPECT_EQ(w.Series7.title, t.cell(76, col));
    EXPECT_EQ(w.Polacz_switch.textOff, t.cell(33, col));
    // Units stand above the names; the bar's unit is composed.
    EXPECT_EQ(w.T_zwloki_changer_Label.caption, "ms\r\n" + t.cell(92, col));
    EXPECT_EQ(w.Temp_LPG_changer_label.caption, "°C\r\n" + t.cell(94, col));
    EXPECT_EQ(w.T_przel_to_LPG_label.caption, "s\r\n" + t.cell(95, col));
    // The bar's unit is "% " followed by row 31. In English that gives "% Gas", as the next test
    // pins.
    EXPECT_EQ(w.gaz_na_benzyna.valueUnit, "% " + t.cell(31, col));
    EXPECT_EQ(w.Dobor_Kelm_BitBtn.textOn, t.cell(145, col));
    EXPECT_EQ(w.Dobor_Kelm_BitBtn.textOff, t.cell(145, col));
    // The memo is checked loosely: its first four bytes match the start of row 138, and it spans
    // at least six lines.
    EXPECT_EQ(w.Help_Memo.lines.front().substr(0, 4), t.cell(138, col).substr(0, 4));
    EXPECT_GE(w.Help_Memo.lines.size(), 6u);
    // Messages, units, links and calculator texts now read the chosen column.
    for (int r : {0, 11, 22, 130, 133, 137, 139, 146, 158})
        EXPECT_EQ(h.core().text(r), t.cell(r, col)) << "row " << r;
    EXPECT_EQ(w.QIRO_Linl_label.caption, t.cell(139, col));
    EXPECT_EQ(w.Label23.caption, t.cell(142, col));
    // Both are empty exactly when rows 35 and 70 are empty in this column. The shape test below
    // shows those rows are empty in columns 0 to 3.
    EXPECT_EQ(w.GroupBox25.caption.empty(), c.emptyRows35And70);
    EXPECT_EQ(w.PaintBox1.hint.empty(), c.emptyRows35And70);
}

// The last argument names each instantiated case after its menu item, so a failure reports the
// language directly.
INSTANTIATE_TEST_SUITE_P(
    AllLanguages, LanguageSwitch,
    ::testing::Values(LangCase{"NiemieckiDE", "", true},
                      LangCase{"AngielskiGB", "Panel Petrol", true},
                      LangCase{"PolskiPL", "Panel Petrol", true}, LangCase{"Russian", "", false},
                      LangCase{"Ceski", "", false}, LangCase{"Turkish", "", false},
                      LangCase{"Thai", "", false}, LangCase{"Greek", "", false}),
    [](const auto& info) { return std::string(info.param.item); });

// Pins literal English texts, including the two trailing spaces in "Batery  " and the "ms\r\n"
// unit line. A change to the English column shows up here, not only as a cell mismatch.
TEST(LanguageSwitch, EnglishTextsAsShipped)
{
    WindowHarness h;
    h.q->FormCreate();
    auto& w = h.w();
    concerns(h.q).languages.Check_jazyk(&w.AngielskiGB);
    EXPECT_EQ(w.Pliki1.caption, "File");
    EXPECT_EQ(w.polacz.caption, "Connect");
    EXPECT_EQ(w.TabSheet3.caption, "Calibration");
    EXPECT_EQ(w.BATERY_vpp.name1, "Batery  ");
    EXPECT_EQ(w.T_CYL_seqence_label.caption, "ms\r\nCyl. Switch");
    EXPECT_EQ(w.gaz_na_benzyna.valueUnit, "% Gas");
    EXPECT_EQ(h.core().text(11), "No LPG Controller");
    EXPECT_EQ(h.core().text(131), "Hours");
}

TEST(LanguageSwitch, FlagButtonActsLikeItsMenuItem)
{
    // Two separate windows: one switched through the menu item, the other through the flag button.
    // The flag path must give the same captions, messages, check mark and stored name.
    WindowHarness viaMenu, viaFlag;
    viaMenu.q->FormCreate();
    viaFlag.q->FormCreate();
    concerns(viaMenu.q).languages.Check_jazyk(&viaMenu.w().Thai);
    concerns(viaFlag.q).languages.LangClick(&viaFlag.w().GThai);
    EXPECT_EQ(viaFlag.w().TabSheet5.caption, viaMenu.w().TabSheet5.caption);
    EXPECT_EQ(viaFlag.core().text(11), viaMenu.core().text(11));
    EXPECT_TRUE(viaFlag.w().Thai.checked);
    EXPECT_EQ(viaFlag.fake.store.get(kLangKey, "CurLang"), "Thai");
    // Anything but a flag does nothing.
    concerns(viaFlag.q).languages.LangClick(&viaFlag.w().Label23);
    concerns(viaFlag.q).languages.LangClick(nullptr);
    EXPECT_EQ(viaFlag.core().Current_language, "Thai");
}

TEST(LanguageSwitch, SameLanguageAgainWritesTheStoreAgain)
{
    WindowHarness h;
    h.q->FormCreate();
    // The caption taken right after FormCreate still matches after rechecking PolskiPL, so Polish
    // was already in effect. The store is nonetheless written once more.
    const auto caption = h.w().TabSheet7.caption;
    const int writes = h.fake.store.writes;
    concerns(h.q).languages.Check_jazyk(&h.w().PolskiPL);
    EXPECT_EQ(h.fake.store.writes, writes + 1);
    EXPECT_EQ(h.w().TabSheet7.caption, caption);
}

TEST(LanguageSwitch, StatusPanelKeepsTheDateAfterTheColon)
{
    WindowHarness h;
    h.q->FormCreate();
    auto& panel = h.w().StatusBar1.panels.at(1);
    // Only the text from two characters after the first colon survives, cut to 21 characters. The
    // English lead row ends in ": ", so " and more text" shrinks to " a".
    panel.text = " Ostatnie połączenie z PC : 13.12.2026 10:15:00 and more text";
    concerns(h.q).languages.Check_jazyk(&h.w().AngielskiGB);
    EXPECT_EQ(panel.text, " The last connection with PC: 13.12.2026 10:15:00 a");
    concerns(h.q).languages.Check_jazyk(&h.w().Russian);
    // The Russian lead is multi-byte UTF-8, so the kept tail is located by character count, not by
    // byte offset.
    EXPECT_EQ(utf8::substr(panel.text, utf8::length(panel.text) - 21, 21),
              "13.12.2026 10:15:00 a");
}

TEST(LanguageSwitch, StatusPanelWithoutColonKeepsFromItsSecondCharacter)
{
    WindowHarness h;
    h.q->FormCreate();
    auto& panel = h.w().StatusBar1.panels.at(1);
    // Without a colon the kept text starts at the second character, so "Xabc" keeps "abc" after
    // the lead.
    panel.text = "Xabc";
    concerns(h.q).languages.Check_jazyk(&h.w().AngielskiGB);
    EXPECT_EQ(panel.text, " The last connection with PC: abc");
}

// A language that cannot be stored is reported, and the window speaks it all the same.
TEST(LanguageSwitch, UnwritableStoreIsReportedAndTheWindowSwitchesAllTheSame)
{
    WindowHarness h;
    h.q->FormCreate();
    // A read-only store makes saving the choice fail. The click still switches the window, and
    // exactly one dialog is shown that names the "CurLang" key.
    h.fake.store.readOnly = true;
    const auto polishTab = h.w().TabSheet5.caption;
    ASSERT_TRUE(h.act(h.w().Greek, {Gesture::Click}));
    EXPECT_TRUE(h.w().Greek.checked);
    EXPECT_FALSE(h.w().PolskiPL.checked);
    EXPECT_EQ(h.core().Current_language, "Greek");
    EXPECT_EQ(h.core().text(11), "Δεν βρέθηκε εγκέφαλος");
    EXPECT_NE(h.w().TabSheet5.caption, polishTab);
    ASSERT_EQ(h.fake.dialogs.shown.size(), 1u);
    EXPECT_NE(h.fake.dialogs.shown[0].find("CurLang"), std::string::npos);
}

TEST(StartTexts, MessagesBeforeAnySwitchAndAfterPolish)
{
    // A stored name this build lacks selects nothing: the start texts stay.
    WindowHarness h(kVariant301);
    // The store is seeded before FormCreate so the start reads "Greek", which kVariant301 lacks.
    // Greek.present is false below.
    h.fake.store.values[MemoryStore::id(kLangKey, "CurLang")] = "Greek";
    h.q->FormCreate();
    auto& w = h.w();
    // Until a switch, messages hold the start column's texts, which differ from the Polish column.
    // Compare row 11 here with "Brak Sterownika" after checking PolskiPL.
    EXPECT_EQ(h.core().text(11), "Time out - błąd w transmisji (Brak Strownika) ");
    EXPECT_EQ(h.core().text(10),
              "Czy chcesz wykonać reset sterownika i przywrócić ustawienia fabryczne ?");
    EXPECT_EQ(h.core().text(0), " - Błąd napięcia");
    EXPECT_EQ(w.PortCOM.caption, "Porty"); // design text, not the Polish row
    EXPECT_TRUE(w.PolskiPL.checked);       // its design-time check mark
    EXPECT_FALSE(w.Greek.present);
    EXPECT_EQ(h.core().Current_language, "Greek");
    EXPECT_EQ(h.fake.store.get(kLangKey, "CurLang"), "Greek");

    concerns(h.q).languages.Check_jazyk(&w.PolskiPL);
    EXPECT_EQ(h.core().text(11), "Brak Sterownika");
    EXPECT_EQ(h.core().text(10), "Reset przywróci ustawienia fabryczne");
    // After the switch, rows 0 and 8 read the same Polish text.
    EXPECT_EQ(h.core().text(0), h.core().text(8));
    EXPECT_EQ(w.PortCOM.caption, "Port");

    // Emptying the store first shows that FormClose itself writes the current language back.
    h.fake.store.values.clear();
    h.q->FormClose();
    EXPECT_EQ(h.fake.store.get(kLangKey, "CurLang"), "PolskiPL");
}

TEST(StartTexts, UnknownNameIsWrittenBackUnchangedAtClose)
{
    WindowHarness h(kVariant105);
    // A stored name the build does not select survives a full create and close cycle unchanged.
    h.fake.store.values[MemoryStore::id(kLangKey, "CurLang")] = "Thai";
    h.q->FormCreate();
    h.fake.store.values.clear();
    h.q->FormClose();
    EXPECT_EQ(h.fake.store.get(kLangKey, "CurLang"), "Thai");
}

TEST(StartTexts, NewerVersionMessageLeavesTwoBlanksBeforeTheCaption)
{
    WindowHarness h;
    h.q->FormCreate();
    // Only the sum is checked: row 137 and the window caption together must leave two spaces
    // before "ver.".
    EXPECT_EQ(h.core().text(137) + h.w().form.caption, "Użyj wersji wyższej niż  ver. 4.00");
}

TEST(TranslationTable, ShapeOfEachBuildsTable)
{
    struct Case {
        const Variant* v;
        int rows, cols;
    };
    // Each build lays the same source texts out in its own shape. Columns count the start column
    // plus each offered language, so the newest build's eight languages make nine columns and
    // kVariant105 keeps 124 rows by 6.
    for (auto c : {Case{&kVariant400, 159, 9}, Case{&kVariant301, 145, 8},
                   Case{&kVariant303, 145, 9}, Case{&kVariant105, 124, 6}}) {
        TranslationTable t(shippedTexts(), c.v->table, c.v->languages);
        EXPECT_EQ(t.rowCount(), c.rows) << c.v->caption;
        EXPECT_EQ(t.columnCount(), c.cols) << c.v->caption;
    }
}

TEST(TranslationTable, RowsWithFixedShapes)
{
    TranslationTable t(shippedTexts(), TableLayout::Full, kVariant400.languages);
    for (int col = 0; col < t.columnCount(); ++col) {
        // In every column, row 120 ends in ": " and holds a single colon, which matches how the
        // status panel splits its text at the colon.
        const auto& status = t.cell(120, col);
        ASSERT_GE(status.size(), 2u);
        EXPECT_EQ(status.substr(status.size() - 2), ": ") << "column " << col;
        EXPECT_EQ(std::count(status.begin(), status.end(), ':'), 1) << "column " << col;
        // Rows 35 and 70 are empty in columns 0 to 3 and filled in the later ones. The
        // emptyRows35And70 flags of the switch cases mirror this.
        for (int row : {35, 70})
            EXPECT_EQ(t.cell(row, col).empty(), col <= 3) << "row " << row << " col " << col;
    }
    // Rows 139 to 144 of the English column hold the link texts.
    for (int r = 139; r <= 144; ++r)
        EXPECT_NE(t.cell(r, 2).find("example.com"), std::string::npos);
}

TEST(TranslationTable, OldestBuildNumbersItsOwnRows)
{
    WindowHarness h(kVariant105);
    h.q->FormCreate();
    auto& w = h.w();
    const auto& src = shippedTexts();
    // The oldest build reads many controls straight from the source's own row numbers in column 2,
    // the English one. For example, TabSheet2 reads row 57 and Label26 reads row 101.
    concerns(h.q).languages.Check_jazyk(&w.AngielskiGB);
    EXPECT_EQ(w.Skala_PB_time3.name2, "Cyl 3");
    EXPECT_EQ(w.TabSheet2.caption, src.rows[57][2]);
    EXPECT_EQ(w.Label26.caption, src.rows[101][2]);
    // The OBD II tab keeps its caption; its row names the group on it.
    EXPECT_EQ(w.TabSheet6.caption, "OBDII");
    EXPECT_EQ(w.ParametryOBD2.caption, src.rows[100][2]);
    EXPECT_EQ(w.T_zwloki_changer.name2, src.rows[92][2]);
    EXPECT_EQ(w.Label6.caption, src.rows[88][2]);
    EXPECT_EQ(w.Help_Memo.text(), src.rows[138][2]);
    EXPECT_EQ(h.core().text(20), src.rows[20][2]);
    // The Error and Info tabs keep the window's captions in this build.
    EXPECT_EQ(w.TabSheet12.caption, "Info");
    concerns(h.q).languages.Check_jazyk(&w.Russian);
    EXPECT_TRUE(w.GroupBox25.caption.empty());
    // Cylinder names come from a separate list. The eighth cylinder in Russian is cylinders[7][4],
    // column 4 being Russian.
    EXPECT_EQ(w.Skala_PB_time8.name2, src.cylinders[7][4]);
    EXPECT_FALSE(w.Turkish.present);
}

TEST(TranslationTable, DialBuildsNameTheirPagesAndDials)
{
    WindowHarness h(kVariant303);
    h.q->FormCreate();
    auto& w = h.w();
    const auto& src = shippedTexts();
    // Greek is column 8 of the source. The dial pages, dial names and row 137 all follow it.
    concerns(h.q).languages.Check_jazyk(&w.Greek);
    EXPECT_EQ(w.TabSheet8.caption, src.rows[86][8]);
    EXPECT_EQ(w.TabSheet9.caption, src.rows[89][8]);
    EXPECT_EQ(w.P_pracy_changer.name1, src.rows[65][8]);
    EXPECT_EQ(w.T_CYL_seqence.name2, src.rows[96][8]);
    EXPECT_EQ(h.core().text(137), src.rows[137][8]);
}

TEST(TranslationTable, OwnMessagesFollowTheLanguageInEveryBuild)
{
    const auto& src = shippedTexts();
    ASSERT_FALSE(src.messages.empty());
    // Every message key must be filled in every source column, from the start column through the
    // last language.
    for (const auto& [key, row] : src.messages)
        for (int col = 0; col <= SourceTable::kLanguages; ++col)
            EXPECT_FALSE(row[std::size_t(col)].empty()) << key << " column " << col;
    // A cell left empty reads English, in every column of a build.
    SourceTable partial = src;
    // Only the start and English cells are set. Every other column is empty and must read English
    // after it is made current.
    partial.messages["msg.test"] = {"start", "", "English", "", "", "", "", "", ""};
    TranslationTable t(partial, TableLayout::Rows121, kVariant105.languages);
    EXPECT_EQ(t.message("msg.test", "fallback"), "start");
    // A key absent from the table returns the caller's fallback, not an empty string.
    EXPECT_EQ(t.message("msg.none", "fallback"), "fallback");
    for (int col = 1; col < t.columnCount(); ++col) {
        // Makes column col the current messages. message() reads only the current ones, which
        // after construction are the start column's.
        t.copyMessagesToCurrent(col);
        EXPECT_EQ(t.message("msg.test", "fallback"), "English") << "column " << col;
    }
    // A key given twice is a broken table.
    std::ifstream f(QIRO_SOURCE_DIR "/resources/translations.tsv", std::ios::binary);
    std::stringstream tsv;
    tsv << f.rdbuf();
    const std::string text = tsv.str();
    // Takes the first line that begins with "msg." and appends a copy of it, so one key appears
    // twice and parsing must throw. The search needs a message line that is not the file's first
    // line.
    const auto line = text.substr(text.find("\nmsg.") + 1);
    EXPECT_NO_THROW(parseSourceTable(text));
    EXPECT_THROW(parseSourceTable(text + line.substr(0, line.find('\n') + 1)), TableFormatError);
}

TEST(TranslationTable, MalformedTableIsRejected)
{
    // A header with a single text column, and an empty input, are both rejected.
    EXPECT_THROW(parseSourceTable("key\tstart\n0\ta\n"), TableFormatError);
    EXPECT_THROW(parseSourceTable(""), TableFormatError);
}

} // namespace
} // namespace qiro::test
