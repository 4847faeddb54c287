// The calculator's window offscreen, and the launch's real files.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "codec/code_page.h"
#include "form1.h"
#include "kelm_fields.h"
#include "platform/launch_platform.h"
#include "window.h"

namespace {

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

TEST(KelmWindow, StartsWithThePlaceholdersAndTheDesignedSelections) {
    Calculator c;
    auto &f = *c.form;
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
    QTest::keyClick(f.Edit2, Qt::Key_Down);
    EXPECT_EQ(f.Edit2->text(), "30 ms");
}

TEST(KelmWindow, ComputesWithTheLocalesSeparatorAndTypedTextSelectsNothing) {
    const QLocale before;
    for (const char *name : {"C", "pl_PL"}) {
        QLocale::setDefault(QLocale(name));
        const QString sep = QLocale().decimalPoint();
        Calculator c;
        auto &f = *c.form;
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        EXPECT_EQ(f.EditWynik->text(), "1" + sep + "97");
        EXPECT_EQ(f.Memo1->toPlainText(), QString("2.00 0.00 0.00").replace(".", sep));
        // Text of his own in the cylinder box: n = 1.
        f.ComboBox2->lineEdit()->selectAll();
        QTest::keyClicks(f.ComboBox2->lineEdit(), "7 cyl.");
        EXPECT_EQ(f.ComboBox2->itemIndex(), -1);
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        EXPECT_EQ(f.EditWynik->text(), "7" + sep + "13");
    }
    QLocale::setDefault(before);
}

TEST(KelmWindow, TextsDecodeInTheCodePageOfTheDescription) {
    auto b = kelm::form1Description();
    std::vector<std::uint8_t> d(b.begin(), b.end());
    const auto form = kelm::parseForm(d);
    const auto offset = form.find("Button1")->find("Caption")->offset;
    const std::string ru = *qiro::codepage::fromUtf8("Расчёт    ", 1251);
    std::copy(ru.begin(), ru.end(), d.begin() + std::ptrdiff_t(offset));
    d[kelm::kCodePageOffset] = 1251 & 0xFF;
    d[kelm::kCodePageOffset + 1] = 1251 >> 8;
    Calculator c(d);
    EXPECT_EQ(c.form->Button1->text(), QString::fromUtf8("Расчёт    "));
}

TEST(KelmLaunchFiles, PrivateFolderAndFileRefuseLinks) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::string dir = tmp.path().toStdString();
    qiro::SystemLaunchFiles files;
    std::string error;
    auto folder = files.privateFolder(dir, error);
    ASSERT_TRUE(folder) << error;
    struct stat st {};
    ASSERT_EQ(::stat(folder->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const std::string target = *folder + "/x.exe";
    EXPECT_EQ(files.writeProgram(target, {1, 2, 3}, error), qiro::LaunchFiles::Write::Written);
    EXPECT_EQ(files.writeProgram(target, {4, 5}, error), qiro::LaunchFiles::Write::Written);
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 2);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A link in place of the file: refused, and what it points to stays untouched.
    const std::string victim = dir + "/victim";
    { std::ofstream(victim) << "keep"; }
    ::unlink(target.c_str());
    ASSERT_EQ(::symlink(victim.c_str(), target.c_str()), 0);
    EXPECT_EQ(files.writeProgram(target, {9}, error), qiro::LaunchFiles::Write::Failed);
    EXPECT_NE(error.find("is a link"), std::string::npos);
    std::string kept;
    std::ifstream(victim) >> kept;
    EXPECT_EQ(kept, "keep");

    // A link in place of the folder: refused.
    QTemporaryDir other;
    const std::string linked = other.path().toStdString();
    ASSERT_EQ(::symlink(dir.c_str(), (linked + "/qiro-" + std::to_string(::getuid())).c_str()), 0);
    EXPECT_FALSE(files.privateFolder(linked, error));
    EXPECT_NE(error.find("link"), std::string::npos);
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
