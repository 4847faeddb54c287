// The calculator's window offscreen, and the launch's real files.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "codec/code_page.h"
#include "form/intent.h"
#include "form/kelm_patch.h"
#include "form/tqiro.h"
#include "form1.h"
#include "formula.h"
#include "kelm_fields.h"
#include "language.h"
#include "platform/launch_platform.h"
#include "support/fakes.h"
#include "support/launch_fakes.h"
#include "support/texts.h"
#include "window.h"

namespace {

// Builds one window from a form description; an empty vector stands for the shipped description
// from form1Description. Each test gets its own window through this, and the unique_ptr destroys
// it when the Calculator goes out of scope.
struct Calculator {
    explicit Calculator(std::vector<std::uint8_t> d = {}) {
        if (d.empty()) {
            auto b = kelm::form1Description();
            d.assign(b.begin(), b.end());
        }
        form = std::make_unique<kelm::TForm1>(kelm::parseForm(d));
    }
    std::unique_ptr<kelm::TForm1> form;
};

// The description with some of its fourteen fields replaced, each text (UTF-8)
// padded with blanks to its field in the code page.
std::vector<std::uint8_t> patched(const std::vector<std::pair<int, std::string>> &texts,
                                  int codePage) {
    auto b = kelm::form1Description();
    std::vector<std::uint8_t> d(b.begin(), b.end());
    // Parsed only to learn each field's byte offset; the offsets are valid in d because d holds
    // the same bytes that were parsed.
    const auto form = kelm::parseForm(d);
    for (const auto &[i, utf8] : texts) {
        // The pair's int indexes kTextFields from zero, so 13 is the fourteenth field.
        const auto &field = kelm::kTextFields[i];
        const kelm::Value *v = form.find(field.object)->find(field.property);
        // A field with an item of 0 or more is one entry of a list property, so the offset taken
        // is that entry's and not the property's.
        if (field.item >= 0)
            v = &v->items.at(std::size_t(field.item));
        // The conversion's result is dereferenced unchecked, so every text passed in is expected
        // to be encodable in the given code page.
        std::string bytes = *qiro::codepage::fromUtf8(utf8, codePage);
        // Padding with blanks, or cutting off the excess, keeps the field exactly as long as its
        // placeholder, so no later offset in the description moves; an empty text becomes a run of
        // blanks.
        bytes.resize(field.placeholder.size(), ' ');
        std::copy(bytes.begin(), bytes.end(), d.begin() + std::ptrdiff_t(v->offset));
    }
    // The code page is stored as two bytes, low byte first: 1251 is 0x04E3, giving 0xE3 then 0x04.
    d[kelm::kCodePageOffset] = std::uint8_t(codePage & 0xFF);
    d[kelm::kCodePageOffset + 1] = std::uint8_t(codePage >> 8);
    return d;
}

// Yields an empty string when Qt has no accessible interface for the object, so a missing name and
// an empty name compare the same.
QString accessibleName(QObject *o) {
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(o);
    return i ? i->text(QAccessible::Name) : QString();
}

TEST(KelmWindow, StartsWithThePlaceholdersAndTheDesignedSelections) {
    Calculator c;
    auto &f = *c.form;
    // The window title is the first field's placeholder, left unreplaced in the shipped
    // description.
    EXPECT_EQ(f.windowTitle(), kelm::kTextFields[0].placeholder.data() + QString());
    EXPECT_EQ(f.size(), QSize(332, 341));
    EXPECT_EQ(f.Button1->text(), "nazwa00000");
    EXPECT_EQ(f.EditWynik->text(), "nazwaAAAA");
    EXPECT_EQ(f.ComboBox2->currentText(), "4 cyl.");
    EXPECT_EQ(f.ComboBox3->currentText(), "nazwa777777777777777777");
    EXPECT_EQ(f.ComboBox3->itemIndex(), 2);
    EXPECT_EQ(f.Edit1->text(), "100");
    EXPECT_EQ(f.Edit2->text(), "14");
    EXPECT_EQ(f.Button1->geometry(), QRect(160, 230, 80, 30));
}

// With a position of 1000, a step up lands on 20 and a step down from 20 lands back on 1000. With
// 30, the second field wraps to 5 and its text carries the " ms" suffix.
TEST(KelmWindow, UpDownsWrapRound) {
    Calculator c;
    auto &f = *c.form;
    f.UpDown1->position = 1000;
    QTest::mouseClick(f.UpDown1->findChild<QToolButton *>("up"), Qt::LeftButton);
    EXPECT_EQ(f.Edit1->text(), "20");
    QTest::mouseClick(f.UpDown1->findChild<QToolButton *>("down"), Qt::LeftButton);
    EXPECT_EQ(f.Edit1->text(), "1000");
    f.UpDown2->position = 30;
    QTest::mouseClick(f.UpDown2->findChild<QToolButton *>("up"), Qt::LeftButton);
    EXPECT_EQ(f.Edit2->text(), "5 ms");
    // The Down arrow in the field steps the value just as the down button does, wrapping from 5
    // back to 30.
    QTest::keyClick(f.Edit2, Qt::Key_Down);
    EXPECT_EQ(f.Edit2->text(), "30 ms");
}

TEST(KelmWindow, ComputesWithTheLocalesSeparatorAndTypedTextSelectsNothing) {
    // Saved so the default locale can be put back after the loop; later tests read QLocale() for
    // their separator.
    const QLocale before;
    for (const char *name : {"C", "pl_PL"}) {
        QLocale::setDefault(QLocale(name));
        // The separator is '.' under C and ',' under pl_PL, and every expected number below is
        // built with it.
        const QString sep = QLocale().decimalPoint();
        // A new window for each locale, so nothing from the previous locale's run carries over.
        Calculator c;
        auto &f = *c.form;
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        EXPECT_EQ(f.EditWynik->text(), "1" + sep + "97");
        EXPECT_EQ(f.Memo1->toPlainText(), QString("2.00 0.00 0.00").replace(".", sep));
        // Text of his own in the cylinder box: n = 1.
        f.ComboBox2->lineEdit()->selectAll();
        QTest::keyClicks(f.ComboBox2->lineEdit(), "7 cyl.");
        // Text that matches no item leaves the item index at -1 rather than keeping the earlier
        // selection.
        EXPECT_EQ(f.ComboBox2->itemIndex(), -1);
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        EXPECT_EQ(f.EditWynik->text(), "7" + sep + "13");
    }
    QLocale::setDefault(before);
}

// Whatever put the text into a box (typing, completion, assistive technology),
// the computation counts the item whose text the box shows, else none.
TEST(KelmWindow, ComboBoxesCountTheItemTheyShow) {
    // box is a pointer to member, so one table can drive any of the three boxes and each case
    // resolves it on a fresh window.
    struct Case {
        const char *what;
        kelm::ComboBox *kelm::TForm1::*box;
        bool typed; // else set as assistive technology sets it
        QString text;
        int item;
    };
    // Field 11's placeholder is the text the cases below expect to select ComboBox3's item 1.
    const QString item3_1 =
        QString::fromLatin1(kelm::kTextFields[11].placeholder.data(),
                            qsizetype(kelm::kTextFields[11].placeholder.size()));
    const Case cases[] = {
        {"cylinders: 4, completed", &kelm::TForm1::ComboBox2, true, "4", 1},
        {"cylinders: the shown item retyped", &kelm::TForm1::ComboBox2, true, "4 cyl.", 1},
        {"cylinders: another item", &kelm::TForm1::ComboBox2, true, "6 cyl.", 3},
        {"cylinders: own text", &kelm::TForm1::ComboBox2, true, "7 cyl.", -1},
        {"cylinders: set, an item", &kelm::TForm1::ComboBox2, false, "8 cyl.", 4},
        {"cylinders: set, own text", &kelm::TForm1::ComboBox2, false, "x", -1},
        {"injector: retyped", &kelm::TForm1::ComboBox1, true, "PLOVEX, Rail 3R", 0},
        {"injector: own text", &kelm::TForm1::ComboBox1, true, "Rail 4R", -1},
        {"injector: set, the item", &kelm::TForm1::ComboBox1, false, "PLOVEX, Rail 3R", 0},
        {"injector: set, own text", &kelm::TForm1::ComboBox1, false, "x", -1},
        {"system: another item", &kelm::TForm1::ComboBox3, true, item3_1, 1},
        {"system: own text", &kelm::TForm1::ComboBox3, true, "own", -1},
        {"system: set, an item", &kelm::TForm1::ComboBox3, false, item3_1, 1},
        {"system: set, own text", &kelm::TForm1::ComboBox3, false, "x", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Calculator calc;
        auto &f = *calc.form;
        // The window must be shown and active for typed keys to reach the line edit; the assistive
        // path does not depend on focus but runs the same way.
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        kelm::ComboBox *box = f.*c.box;
        if (c.typed) {
            box->setFocus();
            box->lineEdit()->selectAll();
            QTest::keyClicks(box->lineEdit(), c.text);
        } else {
            // Setting the Value through the accessible interface changes the text without any key
            // events, the way assistive technology would.
            QAccessibleInterface *edit = QAccessible::queryAccessibleInterface(box->lineEdit());
            ASSERT_TRUE(edit);
            edit->setText(QAccessible::Value, c.text);
        }
        // For an item case, the box must actually show that item's text, so the check below is not
        // passing by chance.
        if (c.item >= 0) {
            EXPECT_EQ(box->currentText().toStdString(), box->itemText(c.item).toStdString());
        }
        // Default inputs with only this box's index replaced; kelm::compute on them gives the
        // result the window is expected to show.
        kelm::Inputs in;
        (box == f.ComboBox2   ? in.cylinderItem
         : box == f.ComboBox1 ? in.injectorTypeIndex
                              : in.systemTypeIndex) = c.item;
        // The separator passed to resultText is the first character of the locale's decimal point.
        const char sep = QLocale().decimalPoint().at(0).toLatin1();
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        EXPECT_EQ(f.EditWynik->text().toStdString(), kelm::resultText(kelm::compute(in), sep))
            << "the box shows " << box->currentText().toStdString();
    }
}

TEST(KelmWindow, ArrowKeysStepBothValueFields) {
    Calculator c;
    auto &f = *c.form;
    // One Up takes 100 to 101; the two Downs that follow give 99, so each key moves by exactly
    // one.
    QTest::keyClick(f.Edit1, Qt::Key_Up);
    EXPECT_EQ(f.Edit1->text(), "101");
    QTest::keyClick(f.Edit1, Qt::Key_Down);
    QTest::keyClick(f.Edit1, Qt::Key_Down);
    EXPECT_EQ(f.Edit1->text(), "99");
    QTest::keyClick(f.Edit2, Qt::Key_Up);
    // The time field starts at "14" without a suffix, and stepping it adds " ms".
    EXPECT_EQ(f.Edit2->text(), "15 ms");
}

// Texts longer than their field, and texts padded with blanks, show their start.
TEST(KelmWindow, EveryTextShowsFromItsFirstCharacter) {
    // Field 9 becomes all blanks, and fields 10 to 13 get Cyrillic texts in code page 1251, at
    // least one of them longer than its field.
    Calculator c(patched({{9, ""},
                          {10, "синхронный"},
                          {11, "полупоследовательный"},
                          {12, "фазированный"},
                          {13, "результат"}},
                         1251));
    auto &f = *c.form;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const std::vector<std::pair<const char *, QLineEdit *>> edits = {
        {"ComboBox1", f.ComboBox1->lineEdit()},
        {"ComboBox2", f.ComboBox2->lineEdit()},
        {"ComboBox3", f.ComboBox3->lineEdit()},
        {"Edit1", f.Edit1},
        {"Edit2", f.Edit2},
        {"EditWynik", f.EditWynik}};
    // Checks every edit for a cursor at position 0 and a cursor rectangle no more than 4 pixels
    // from the content's left edge; a scrolled view would put it further right.
    auto expectStartShown = [&](const char *when) {
        for (const auto &[name, e] : edits) {
            // Line edits decide their horizontal scroll when painted, so the cursor rectangle is
            // only meaningful after a paint.
            e->grab(); // paints, placing the text as it is shown
            EXPECT_EQ(e->cursorPosition(), 0) << name << " " << when;
            const QRect cursor = e->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            EXPECT_LE(cursor.left(), e->contentsRect().left() + 4)
                << name << " " << when << " shows " << e->text().toStdString()
                << " from further in";
        }
    };
    // Makes sure the result text really overflows its field; otherwise the start-shown check could
    // not fail.
    ASSERT_GT(f.EditWynik->fontMetrics().horizontalAdvance(f.EditWynik->text()),
              f.EditWynik->width());
    expectStartShown("at start");
    // Chosen from the keyboard: the longest item.
    f.ComboBox3->setFocus();
    // Up from the designed index 2 selects item 1, which is expected to be the longest item.
    QTest::keyClick(f.ComboBox3, Qt::Key_Up);
    ASSERT_EQ(f.ComboBox3->currentIndex(), 1);
    QTest::mouseClick(f.UpDown1->findChild<QToolButton *>("up"), Qt::LeftButton);
    QTest::mouseClick(f.UpDown2->findChild<QToolButton *>("up"), Qt::LeftButton);
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    expectStartShown("after a choice and a computation");
}

TEST(KelmWindow, FieldsAndUpDownsAreNamedByTheirLabels) {
    Calculator c;
    auto &f = *c.form;
    const QString power = f.Label3->text().simplified();
    // The time fields are named by two labels joined with a single space, each label simplified
    // first.
    const QString time = f.Label4->text().simplified() + ' ' + f.Label6->text().simplified();
    EXPECT_EQ(accessibleName(f.Edit1).toStdString(), power.toStdString());
    EXPECT_EQ(accessibleName(f.UpDown1).toStdString(), power.toStdString());
    EXPECT_EQ(accessibleName(f.Edit2).toStdString(), time.toStdString());
    EXPECT_EQ(accessibleName(f.UpDown2).toStdString(), time.toStdString());
    // The boxes' accessible name is their text here; their label is their buddy.
    const std::pair<QLabel *, kelm::ComboBox *> boxes[] = {
        {f.Label1, f.ComboBox1}, {f.Label2, f.ComboBox2}, {f.Label5, f.ComboBox3}};
    for (const auto &[label, box] : boxes) {
        EXPECT_EQ(label->buddy(), box) << box->objectName().toStdString();
        EXPECT_EQ(box->accessibleName().toStdString(), label->text().simplified().toStdString());
    }
    // The step buttons need names of their own; the up-down's name alone does not name its
    // buttons.
    for (auto *u : {f.UpDown1, f.UpDown2})
        for (const char *b : {"up", "down"})
            EXPECT_FALSE(accessibleName(u->findChild<QToolButton *>(b)).isEmpty())
                << u->objectName().toStdString() << " " << b;
}

// The test hook writes only into a file it creates itself: an existing file
// or a link in its place stays as it was.
TEST(KelmProgram, DumpHookCreatesOnlyANewFile) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Target of the link below; the program must leave its contents untouched.
    const QString victim = tmp.filePath("victim");
    auto writeFile = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    auto readFile = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    };
    writeFile(victim, "keep");
    const QString existing = tmp.filePath("existing"), link = tmp.filePath("link"),
                  dangling = tmp.filePath("dangling"), fresh = tmp.filePath("fresh");
    writeFile(existing, "mine");
    ASSERT_TRUE(QFile::link(victim, link));
    // A dangling link, whose target must not be created by the program.
    ASSERT_TRUE(QFile::link(tmp.filePath("not-there"), dangling));

    // Runs the built program offscreen with KELM_DUMP_TEXTS naming the path and waits up to 60
    // seconds for it to exit.
    auto run = [&](const QString &dump) {
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("KELM_DUMP_TEXTS", dump);
        p.setProcessEnvironment(env);
        p.start(KELM_PROGRAM, {});
        EXPECT_TRUE(p.waitForFinished(60000)) << "the calculator did not end";
    };
    // Each of these paths already exists as a file or a link, so the program is expected to refuse
    // all three.
    for (const QString &dump : {existing, link, dangling})
        run(dump);
    EXPECT_EQ(readFile(existing), "mine");
    EXPECT_EQ(readFile(victim), "keep");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    // The dangling link was not followed to create its target.
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("not-there")));

    run(fresh);
    // The dump of a newly created file begins with the form's name and a tab.
    EXPECT_TRUE(readFile(fresh).startsWith("Form1\t"));
    // Other users get neither read nor write permission on the dump.
    EXPECT_EQ(QFileInfo(fresh).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);
    // Five entries: victim, existing, link, dangling and fresh; QDir::System is needed to count
    // the dangling link.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::System).size(), 5)
        << "something besides the fresh file was left";
}

TEST(KelmWindow, TextsDecodeInTheCodePageOfTheDescription) {
    auto b = kelm::form1Description();
    std::vector<std::uint8_t> d(b.begin(), b.end());
    const auto form = kelm::parseForm(d);
    // Button1's Caption offset in the shipped description, where the new text goes.
    const auto offset = form.find("Button1")->find("Caption")->offset;
    // Six letters and four blanks make ten characters, one byte each in 1251, so only the
    // caption's bytes are overwritten.
    const std::string ru = *qiro::codepage::fromUtf8("Расчёт    ", 1251);
    std::copy(ru.begin(), ru.end(), d.begin() + std::ptrdiff_t(offset));
    // Same two-byte, low-byte-first code page field that patched writes.
    d[kelm::kCodePageOffset] = 1251 & 0xFF;
    d[kelm::kCodePageOffset + 1] = 1251 >> 8;
    Calculator c(d);
    // The trailing blanks survive decoding, so the caption must equal the padded text exactly.
    EXPECT_EQ(c.form->Button1->text(), QString::fromUtf8("Расчёт    "));
}

// The window that the copy the workbench wrote shows.
std::unique_ptr<kelm::TForm1> windowOf(const std::vector<std::uint8_t> &copy) {
    // Views the written bytes as text so the form description can be located inside the larger
    // file.
    const std::string_view file(reinterpret_cast<const char *>(copy.data()), copy.size());
    const auto at = file.find(kelm::kMagic);
    // No magic means no form description in the copy, and the caller's ASSERT then fails.
    if (at == std::string_view::npos)
        return nullptr;
    // Parsing starts at the magic, so any bytes before it are ignored.
    return std::make_unique<kelm::TForm1>(kelm::parseForm(std::span(copy).subspan(at)));
}

// The step buttons speak the language the workbench was in when it wrote the
// copy, picked in its language menu; on its own the calculator speaks English.
TEST(KelmWindow, StepButtonsAreNamedInTheLanguageOfTheWrittenTexts) {
    struct Case {
        const char *item; // the language picked; nullptr: as the workbench started
        const char *up, *down;
    };
    // With no language picked, the names match the PolskiPL case.
    const Case cases[] = {
        {nullptr, "Zwiększ", "Zmniejsz"},        {"NiemieckiDE", "Erhöhen", "Verringern"},
        {"AngielskiGB", "Increase", "Decrease"}, {"PolskiPL", "Zwiększ", "Zmniejsz"},
        {"Russian", "Увеличить", "Уменьшить"},   {"Ceski", "Zvýšit", "Snížit"},
        {"Turkish", "Artır", "Azalt"},           {"Thai", "เพิ่ม", "ลด"},
        {"Greek", "Αύξηση", "Μείωση"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item ? c.item : "start");
        qiro::test::FakeEnv fake;
        qiro::test::FakeLaunchEnv launch;
        // The launch fake records every file written, which is how the copy is read back below.
        qiro::TQIRO q(qiro::kVariant400, fake.env, qiro::test::shippedTexts(), &launch.env);
        qiro::Handlers h;
        // The handlers must be exposed and FormCreate run before any click is dispatched.
        q.exposeHandlers(h);
        q.FormCreate();
        if (c.item) {
            ASSERT_TRUE(h.dispatch(*q.w.find(c.item), {qiro::Gesture::Click}));
        }
        // Clicking this button writes exactly one copy, checked next.
        h.dispatch(q.w.Dobor_Kelm_BitBtn, {qiro::Gesture::Click});
        ASSERT_EQ(launch.files.written.size(), 1u);
        // The window the calculator would show is rebuilt from the last written copy's bytes.
        const auto form = windowOf(launch.files.written.back().second);
        ASSERT_TRUE(form);
        for (kelm::UpDown *u : {form->UpDown1, form->UpDown2}) {
            EXPECT_EQ(accessibleName(u->findChild<QToolButton *>("up")), QString::fromUtf8(c.up));
            EXPECT_EQ(accessibleName(u->findChild<QToolButton *>("down")),
                      QString::fromUtf8(c.down));
        }
    }
    // A window from the shipped description, not written by the workbench, names its buttons in
    // English.
    Calculator alone;
    EXPECT_EQ(accessibleName(alone.form->UpDown1->findChild<QToolButton *>("up")), "Increase");
    EXPECT_EQ(accessibleName(alone.form->UpDown2->findChild<QToolButton *>("down")), "Decrease");
    // The calculator reads each field as the row the workbench writes there.
    for (std::size_t i = 0; i < kelm::kTextFieldCount; ++i)
        EXPECT_EQ(kelm::kFieldRows[i], qiro::kKelmFieldRows[i]) << "field " << i + 1;
}

TEST(KelmLaunchFiles, PrivateFolderAndFileRefuseLinks) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::string dir = tmp.path().toStdString();
    qiro::SystemLaunchFiles files;
    std::string error;
    // privateFolder creates or returns a folder under dir and reports failures through error.
    auto folder = files.privateFolder(dir, error);
    ASSERT_TRUE(folder) << error;
    struct stat st {};
    ASSERT_EQ(::stat(folder->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const std::string target = *folder + "/x.exe";
    // Writing twice to the same path succeeds both times.
    EXPECT_EQ(files.writeProgram(target, {1, 2, 3}, error), qiro::LaunchFiles::Write::Written);
    EXPECT_EQ(files.writeProgram(target, {4, 5}, error), qiro::LaunchFiles::Write::Written);
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // A size of 2 shows the second write replaced the three-byte content instead of appending to
    // it.
    EXPECT_EQ(st.st_size, 2);
    // The program file gets owner-only permissions, 0700.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A link in place of the file: refused, and what it points to stays untouched.
    const std::string victim = dir + "/victim";
    { std::ofstream(victim) << "keep"; }
    ::unlink(target.c_str());
    // The file is unlinked first because symlink fails on an existing path.
    ASSERT_EQ(::symlink(victim.c_str(), target.c_str()), 0);
    // Writing through a link is refused with a message mentioning it, and the link's target is
    // left as it was.
    EXPECT_EQ(files.writeProgram(target, {9}, error), qiro::LaunchFiles::Write::Failed);
    EXPECT_NE(error.find("is a link"), std::string::npos);
    std::string kept;
    std::ifstream(victim) >> kept;
    EXPECT_EQ(kept, "keep");

    // A link in place of the folder: refused.
    QTemporaryDir other;
    const std::string linked = other.path().toStdString();
    // The link sits at "qiro-" plus the user id, the name privateFolder looks for in the base; it
    // points at an ordinary folder, yet it is still refused.
    ASSERT_EQ(::symlink(dir.c_str(), (linked + "/qiro-" + std::to_string(::getuid())).c_str()), 0);
    EXPECT_FALSE(files.privateFolder(linked, error));
    EXPECT_NE(error.find("link"), std::string::npos);
}

} // namespace

// The offscreen platform is set before QApplication is built, so the tests need no display.
int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication must exist before any widget is made, and it removes Qt's own arguments from
    // argv before gtest parses the rest.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
