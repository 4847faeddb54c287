// The workbench writes the calculator in the current language and starts it;
// the calculator, asked by KELM_DUMP_TEXTS, writes what its window shows.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "form/tqiro.h"
#include "platform/launch_platform.h"
#include "support/fakes.h"
#include "support/test_access.h"
#include "support/texts.h"

namespace qiro::test {
namespace {

// TMP points into the test's own folder.
class TestFiles : public SystemLaunchFiles {
  public:
    explicit TestFiles(std::string tmp) : tmp_(std::move(tmp)) {}
    std::optional<std::string> variable(std::string_view name) override {
        return name == "TMP" ? std::optional(tmp_) : std::nullopt;
    }

  private:
    std::string tmp_;
};

// The calculator writes its texts straight into the file it creates: wait
// until the last line is there.
QString waitForFile(const QString &path) {
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            const QString texts = QString::fromUtf8(f.readAll());
            if (texts.contains("\nEditWynik\t") && texts.endsWith('\n'))
                return texts;
        }
        QThread::msleep(20);
    }
    return {};
}

TEST(KelmEndToEnd, TheStartedCalculatorShowsTheLanguagesTexts) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dump = tmp.filePath("texts.txt");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KELM_DUMP_TEXTS", dump.toLocal8Bit());

    TestFiles files(tmp.path().toStdString());
    SystemLongNames names;
    DetachedStarter starter;
    ResourceCalculatorImage image(KELM_IMAGE_DIR "/kelm.bin", KELM_IMAGE_DIR "/kelm_fields.txt");
    LaunchEnv launch{files, names, starter, image};
    FakeEnv fake;
    TQIRO q(kVariant400, fake.env, shippedTexts(), &launch);
    concerns(q).languages.Check_jazyk(&q.w.Russian);

    concerns(q).launcher.Dobor_Kelm_BitBtnClick();
    EXPECT_TRUE(fake.dialogs.shown.empty());
    const QString texts = waitForFile(dump);
    ASSERT_FALSE(texts.isEmpty()) << "the calculator wrote no texts";

    auto line = [&](const QString &name) {
        for (const QString &l : texts.split('\n'))
            if (l.startsWith(name + "\t"))
                return l.mid(name.size() + 1);
        return QString();
    };
    const QString title = QString::fromUtf8("QIRO подбор сопел форсунок");
    EXPECT_EQ(line("Form1"), title + QString(40 - title.size(), ' '));
    EXPECT_EQ(line("Button1"), QString::fromUtf8("Расчёт    "));
    EXPECT_EQ(line("EditWynik"), QString::fromUtf8("результат"));
    EXPECT_EQ(line("ComboBox3").trimmed(), QString::fromUtf8("фазированный"));
    EXPECT_EQ(line("ComboBox2"), "4 cyl.");
    EXPECT_EQ(line("Label6").trimmed(), QString::fromUtf8("под нагрузкой"));

    // The calculator ends after writing; a click after that starts a new one
    // (clicks while it still runs do nothing).
    QFile::remove(dump);
    QDeadlineTimer deadline(60000);
    while (!QFile::exists(dump) && !deadline.hasExpired()) {
        concerns(q).launcher.Dobor_Kelm_BitBtnClick();
        QThread::msleep(20);
    }
    EXPECT_TRUE(QFile::exists(dump));
    EXPECT_TRUE(fake.dialogs.shown.empty());
    qunsetenv("KELM_DUMP_TEXTS");
}

} // namespace
} // namespace qiro::test
