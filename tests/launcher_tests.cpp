// The "Dobór kelm" launch: the patched copy of the carried calculator, the
// temporary folder, the one running calculator and the failures.

#include <gtest/gtest.h>

#include "codec/code_page.h"
#include "codec/utf8.h"
#include "form/kelm_patch.h"
#include "form/tqiro.h"
#include "support/fakes.h"
#include "support/launch_fakes.h"
#include "support/test_access.h"
#include "support/texts.h"

namespace qiro::test {
namespace {

// Parses the field description against the given image and takes the table alternative. std::get
// throws if parsing returned the other alternative, which fails the calling test.
KelmFieldTable builtTable(const std::vector<std::uint8_t> &image) {
    auto t = readBytes(KELM_IMAGE_DIR "/kelm_fields.txt");
    auto r = parseKelmFieldTable(std::string(t.begin(), t.end()), image);
    return std::get<KelmFieldTable>(r);
}

// Returns the raw bytes of one field, from its offset for its width, with no decoding.
std::string field(const std::vector<std::uint8_t> &image, const KelmField &f) {
    return std::string(image.begin() + std::ptrdiff_t(f.offset),
                       image.begin() + std::ptrdiff_t(f.offset + f.width));
}

// Builds the expected field content. The text is cut to width characters, not bytes, then
// converted to the code page, then padded with spaces to width. For example, "Расчёт" in page 1251
// at width 10 becomes six bytes and four spaces.
std::string padded(std::string_view utf8Text, std::size_t width, int page) {
    auto s = *codepage::fromUtf8(utf8::substr(utf8Text, 0, width), page);
    s.resize(width, ' ');
    return s;
}

struct LaunchHarness {
    // The launch fakes are wired into TQIRO. The texts and the build can be swapped to test
    // overlong translations, or builds without the launcher.
    explicit LaunchHarness(const SourceTable &texts = shippedTexts(),
                           const Variant &v = kVariant400)
        : q(std::make_unique<TQIRO>(v, fake.env, texts, &launch.env)) {}
    FakeEnv fake;
    FakeLaunchEnv launch;
    std::unique_ptr<TQIRO> q;
    // Returns the bytes of the most recent write; callers must first make sure something was
    // written.
    const std::vector<std::uint8_t> &lastCopy() { return launch.files.written.back().second; }
    void click() { concerns(q).launcher.Dobor_Kelm_BitBtnClick(); }
};

// Loaded once at static initialisation. Every test compares against this unpatched image.
const std::vector<std::uint8_t> kImage = readBytes(KELM_IMAGE_DIR "/kelm.bin");

TEST(KelmLaunch, PolishCopyDiffersOnlyInItsFields) {
    LaunchHarness h;
    concerns(h.q).languages.Check_jazyk(&h.q->w.PolskiPL);
    h.click();
    // One copy is written to the per-user temporary folder and started from there, and no dialog
    // is shown.
    ASSERT_EQ(h.launch.files.written.size(), 1u);
    EXPECT_EQ(h.launch.files.written[0].first, "/tmp/qiro-1000/x.exe");
    EXPECT_EQ(h.launch.starter.started, std::vector<std::string>{"/tmp/qiro-1000/x.exe"});
    EXPECT_TRUE(h.fake.dialogs.shown.empty());

    const auto &copy = h.lastCopy();
    ASSERT_EQ(copy.size(), kImage.size());
    const auto t = builtTable(kImage);
    // Marks every byte inside a field. Any difference outside the fields fails, so patching may
    // neither touch other bytes nor resize the image.
    std::vector<bool> inField(copy.size());
    for (const auto &f : t.fields)
        for (std::size_t i = f.offset; i < f.offset + f.width; ++i)
            inField[i] = true;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < copy.size(); ++i)
        if (!inField[i] && copy[i] != kImage[i])
            ++differing;
    EXPECT_EQ(differing, 0u);

    // Polish texts go in as code page 1250 bytes, padded with spaces to each field's width. Field
    // 10 comes out entirely blank.
    EXPECT_EQ(field(copy, t.fields[0]), "QIRO dob\xF3r kelm wtryskiwaczy" + std::string(12, ' '));
    EXPECT_EQ(field(copy, t.fields[8]), "przelicz  ");
    EXPECT_EQ(field(copy, t.fields[13]), "wynik    ");
    EXPECT_EQ(field(copy, t.fields[9]), std::string(23, ' '));
    EXPECT_EQ(field(copy, t.fields[10]), "synchroniczny" + std::string(7, ' '));
    EXPECT_EQ(field(copy, t.fields[11]), "p\xF3\xB3sekwencyjny" + std::string(14, ' '));
    EXPECT_EQ(field(copy, t.fields[12]), "sekwencyjny" + std::string(12, ' '));
    // The code page is stored little-endian in the two bytes at codePageOffset.
    EXPECT_EQ(copy[t.codePageOffset] | copy[t.codePageOffset + 1] << 8, 1250);
}

TEST(KelmLaunch, EveryFieldTakesItsRowInTheLanguagesCodePage) {
    struct Case {
        const char *item;
        int page;
    };
    // German and English also use page 1250, the same page as Polish.
    const Case cases[] = {{"NiemieckiDE", 1250}, {"AngielskiGB", 1250}, {"Russian", 1251},
                          {"Ceski", 1250},       {"Turkish", 1254},     {"Thai", 874},
                          {"Greek", 1253}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        LaunchHarness h;
        concerns(h.q).languages.Check_jazyk(static_cast<MenuItem *>(h.q->w.find(c.item)));
        h.click();
        ASSERT_EQ(h.launch.files.written.size(), 1u);
        const auto &copy = h.lastCopy();
        const auto t = builtTable(kImage);
        for (int i = 0; i < kKelmFields; ++i) {
            const int row = kKelmFieldRows[std::size_t(i)];
            // A negative row in kKelmFieldRows marks a field with no text, which is expected to be
            // all spaces.
            const std::string text = row < 0 ? "" : concerns(h.q).core.text(row);
            EXPECT_EQ(field(copy, t.fields[std::size_t(i)]),
                      padded(text, t.fields[std::size_t(i)].width, c.page))
                << "field " << i + 1;
        }
        EXPECT_EQ(copy[t.codePageOffset] | copy[t.codePageOffset + 1] << 8, c.page);
    }
}

TEST(KelmLaunch, LongRussianTextsAreCutAtTheirFields) {
    // The shipped Russian texts fit; longer ones are cut at the field's width.
    SourceTable texts = shippedTexts();
    // Column 4 of the source is Russian, the column the Russian menu item reads.
    const int ru = 4;
    texts.rows[150][std::size_t(ru)] = "Макс. время впрыска бензина на нагрузке";
    texts.rows[153][std::size_t(ru)] = "последовательный фазированный";
    texts.rows[154][std::size_t(ru)] = "попарно-параллельный (полупоследовательный)";
    texts.rows[155][std::size_t(ru)] = "одновременный (синхронный)";
    texts.rows[157][std::size_t(ru)] = "результат расчёта";
    LaunchHarness h(texts);
    concerns(h.q).languages.Check_jazyk(&h.q->w.Russian);
    h.click();
    const auto &copy = h.lastCopy();
    const auto t = builtTable(kImage);
    // The field is nine bytes wide, so only the first word of "результат расчёта" fits. In page
    // 1251 each Cyrillic letter takes one byte.
    EXPECT_EQ(field(copy, t.fields[13]), "\xF0\xE5\xE7\xF3\xEB\xFC\xF2\xE0\xF2"); // результат
    EXPECT_EQ(field(copy, t.fields[5]), *codepage::fromUtf8("Макс. время впрыска бензи", 1251));
    EXPECT_EQ(field(copy, t.fields[12]), *codepage::fromUtf8("последовательный фазиро", 1251));
    EXPECT_EQ(field(copy, t.fields[11]), *codepage::fromUtf8("попарно-параллельный (полупо", 1251));
    EXPECT_EQ(field(copy, t.fields[10]), *codepage::fromUtf8("одновременный (синхр", 1251));
    // Cutting keeps the copy exactly the image's size.
    EXPECT_EQ(copy.size(), kImage.size());
}

TEST(KelmLaunch, OneCalculatorAtATimeAndTheNewLanguageOnRelaunch) {
    LaunchHarness h;
    concerns(h.q).languages.Check_jazyk(&h.q->w.PolskiPL);
    h.click();
    concerns(h.q).languages.Check_jazyk(&h.q->w.Russian);
    h.click(); // the calculator still runs: nothing happens
    // The second click writes no copy, starts nothing and shows no dialog.
    EXPECT_EQ(h.launch.files.written.size(), 1u);
    EXPECT_EQ(h.launch.starter.started.size(), 1u);
    EXPECT_TRUE(h.fake.dialogs.shown.empty());

    *h.launch.starter.alive = false; // closed by the user
    h.click();
    ASSERT_EQ(h.launch.files.written.size(), 2u);
    EXPECT_EQ(h.launch.starter.started.size(), 2u);
    const auto t = builtTable(kImage);
    // The relaunch writes a fresh copy carrying Russian texts and code page 1251, so the language
    // is read again at each launch.
    EXPECT_EQ(field(h.lastCopy(), t.fields[8]), padded("Расчёт", 10, 1251));
    EXPECT_EQ(h.lastCopy()[t.codePageOffset] | h.lastCopy()[t.codePageOffset + 1] << 8, 1251);
}

TEST(KelmLaunch, TemporaryDirectory) {
    struct Case {
        std::optional<std::string> tmp;
        std::string dir;
    };
    // TMP is trimmed. When it is unset, blank or 256 characters long, the system directory is used
    // instead. A value with '~' has each short component expanded through the name lookup.
    const Case cases[] = {
        {"  /home/t/tmp  ", "/home/t/tmp"},
        {std::nullopt, "/system-tmp"},
        {std::string(256, 'a'), "/system-tmp"},
        {"   ", "/system-tmp"},
        {"C:\\DOCUME~1\\ADMINI~1\\LOCALS~1\\Temp ",
         "C:\\Documents and Settings\\Administrator\\Local Settings\\Temp"},
        {"C:\\Temp", "C:\\Temp"},
    };
    for (const auto &c : cases) {
        LaunchHarness h;
        // These are the long names the fake resolves. "C:\\Temp" has no '~', so its entry is never
        // consulted and the path passes unchanged.
        h.launch.names.names = {
            {"C:\\DOCUME~1", "Documents and Settings"},
            {"C:\\DOCUME~1\\ADMINI~1", "Administrator"},
            {"C:\\DOCUME~1\\ADMINI~1\\LOCALS~1", "Local Settings"},
            {"C:\\Temp", "Something else"}, // not asked: no '~' in TMP
        };
        h.launch.files.tmp = c.tmp;
        h.click();
        EXPECT_EQ(h.launch.files.folderDirs, std::vector<std::string>{c.dir});
    }
}

TEST(KelmLaunch, LongPathNames) {
    FakeNames names;
    names.names = {{"C:\\PROGRA~1", "Program Files"}, {"C:\\PROGRA~1\\QIRO~1", "QIRO Tools"}};
    // Components that resolve are expanded, and one the lookup does not know, such as TEMP~1,
    // stays as written. Dluga_nazwa gives the long name of the last component, or the component
    // itself when unknown.
    EXPECT_EQ(Dluga_sciezka("C:\\PROGRA~1\\QIRO~1\\TEMP~1", names),
              "C:\\Program Files\\QIRO Tools\\TEMP~1");
    EXPECT_EQ(Dluga_nazwa("C:\\PROGRA~1", names), "Program Files");
    EXPECT_EQ(Dluga_nazwa("C:\\X~1", names), "X~1");
    EXPECT_EQ(Dluga_sciezka("/tmp/a~b", names), "/tmp/a~b");
}

TEST(KelmLaunch, FailuresStartNothing) {
    struct Case {
        const char *name;
        std::function<void(FakeLaunchEnv &)> arrange;
        std::string shown; // empty: nothing shown
    };
    // Each case arranges one failure, and none of them starts the calculator. A shown message is
    // the lead line followed by the failure's text on the next line; "in use" shows nothing.
    const Case cases[] = {
        {"folder",
         [](FakeLaunchEnv &e) {
             e.files.folderError = "The calculator's folder /tmp/qiro-1000 belongs to another user";
         },
         "The calculator's folder /tmp/qiro-1000 belongs to another user"},
        {"missing", [](FakeLaunchEnv &e) { e.image.missing = true; },
         "The calculator is missing from the program's resources"},
        {"damaged",
         [](FakeLaunchEnv &e) { e.image.damageAt = builtTable(kImage).fields[3].offset - 2; },
         "The calculator's image is damaged: text field 4 is not at byte " +
             std::to_string(builtTable(kImage).fields[3].offset)},
        {"link",
         [](FakeLaunchEnv &e) {
             e.files.outcome = LaunchFiles::Write::Failed;
             e.files.writeError =
                 "The calculator's file /tmp/qiro-1000/x.exe is a link; nothing was written";
         },
         "The calculator's file /tmp/qiro-1000/x.exe is a link; nothing was written"},
        {"in use", [](FakeLaunchEnv &e) { e.files.outcome = LaunchFiles::Write::InUse; }, ""},
    };
    // What failed follows a line in the window's language (Polish before a switch).
    const auto &lead = shippedTexts().messages.at("msg.calculator_not_started");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LaunchHarness h;
        c.arrange(h.launch);
        h.click();
        EXPECT_TRUE(h.launch.starter.started.empty());
        EXPECT_EQ(h.fake.dialogs.shown,
                  c.shown.empty() ? std::vector<std::string>{}
                                  : std::vector<std::string>{lead[0] + "\n" + c.shown});
    }
}

TEST(KelmLaunch, FailureSpeaksTheLanguageChosen) {
    const auto &lead = shippedTexts().messages.at("msg.calculator_not_started");
    struct Case {
        MenuItem Window::*item;
        int column; // of the shipped table
    } cases[] = {{&Window::AngielskiGB, 2}, {&Window::Russian, 4}, {&Window::Thai, 7}};
    for (const auto &c : cases) {
        LaunchHarness h;
        concerns(h.q).languages.Check_jazyk(&(h.q->w.*c.item));
        h.launch.image.missing = true;
        h.click();
        ASSERT_EQ(h.fake.dialogs.shown.size(), 1u);
        // The dialog opens with the chosen language's lead line, while the failure detail stays in
        // English.
        EXPECT_EQ(h.fake.dialogs.shown[0].substr(0, lead[c.column].size()), lead[c.column]);
        EXPECT_NE(h.fake.dialogs.shown[0].find("missing from the program's resources"),
                  std::string::npos);
    }
}

TEST(KelmLaunch, StartFailureSaysOtwarty) {
    LaunchHarness h;
    h.launch.starter.fail = true;
    h.click();
    EXPECT_EQ(h.launch.files.written.size(), 1u);
    // A failed start shows only "otwarty", with no lead line, after the copy was already written.
    EXPECT_EQ(h.fake.dialogs.shown, std::vector<std::string>{"otwarty"});
    h.launch.starter.fail = false;
    h.click(); // nothing runs, so the next click launches
    EXPECT_EQ(h.launch.starter.started.size(), 1u);
}

TEST(KelmLaunch, OlderBuildsHaveNoLauncher) {
    LaunchHarness h(shippedTexts(), kVariant301);
    // Without the button, a click does nothing at all: not even the folder is prepared.
    EXPECT_FALSE(h.q->w.Dobor_Kelm_BitBtn.present);
    h.click();
    EXPECT_TRUE(h.launch.files.folderDirs.empty());
    EXPECT_TRUE(h.launch.starter.started.empty());
}

} // namespace
} // namespace qiro::test
