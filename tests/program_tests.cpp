// The program as it starts: runWorkbench() in a child process of its own, which
// makes its own application; the test acts on the shown window from its event loop.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>

#include "profiles/variant.h"
#include "ui/app.h"

namespace qiro {
namespace {

// Run by the child once the program's application exists.
std::function<void()> script;

void postScript() {
    QMetaObject::invokeMethod(
        qApp, [] { script(); }, Qt::QueuedConnection);
}

QByteArray contents(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QMainWindow *shownWindow() {
    for (auto *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<QMainWindow *>(w); m && m->isVisible())
            return m;
    return nullptr;
}

QStringList tabTexts(QMainWindow *w) {
    QStringList texts;
    if (auto *tabs = w->findChild<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    return texts;
}

void setFileSizeLimit(rlim_t bytes) {
    rlimit l{bytes, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &l);
}

// Under a file-size limit that the lock file fits and the settings file does not
// (ulimit -f before the start, or prlimit on the running program): a language
// picked from the menu cannot be stored. The program lives, says so naming the
// file, speaks the new language, and the file it had stays whole.
TEST(ProgramDeathTest, ALanguageThatCannotBeStoredLeavesTheSettingsFileWhole) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir config;
    ASSERT_TRUE(QDir().mkpath(config.path() + "/QIRO"));
    const QString ini = config.path() + "/QIRO/QIRO.ini";
    const QByteArray earlier = "[Software]\n"
                               "QIRO\\ComPort1\\Port=COM3\n"
                               "QIRO\\ComPort1\\BaudRate=brCustom\n"
                               "QIRO\\ComPort1\\CustomBaudRate=7200\n"
                               "QIRO\\ComPort1\\StopBits=sbOneStopBit\n"
                               "QIRO\\ComPort1\\DataBits=dbEight\n"
                               "QIRO\\ComPort1\\Parity=prNone\n"
                               "QIRO\\ComPort1\\FlowControl=fcNone\n"
                               "QIRO\\Lang\\CurLang=AngielskiGB\n";
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(earlier), earlier.size());
    }
    constexpr rlim_t limit = 128;
    {
        QLockFile lock(config.path() + "/probe.lock");
        ASSERT_TRUE(lock.tryLock());
        ASSERT_LT(QFileInfo(config.path() + "/probe.lock").size(), qint64(limit));
    }
    ASSERT_GT(earlier.size() - 8, qsizetype(limit)) << "the file with a shorter name must not fit";
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());

    const auto run = [&] {
        std::vector<std::string> shown;
        QStringList before, after;
        bool greekChecked = false;
        std::size_t shownAtSwitch = 0;
        QByteArray afterSwitch;
        script = [&] {
            // Every box is read and answered as a user would.
            auto *boxes = new QTimer(qApp);
            QObject::connect(boxes, &QTimer::timeout, [&] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    shown.push_back(box->text().toStdString());
                    box->buttons().front()->click();
                }
            });
            boxes->start(20);
            auto *ready = new QTimer(qApp);
            QObject::connect(ready, &QTimer::timeout, [&, ready] {
                QMainWindow *w = shownWindow();
                auto *greek = w ? w->findChild<QAction *>("Greek") : nullptr;
                if (!greek)
                    return;
                ready->stop();
                before = tabTexts(w);
                greek->trigger();
                greekChecked = greek->isChecked();
                shownAtSwitch = shown.size();
                after = tabTexts(w);
                afterSwitch = contents(ini);
                w->close();
            });
            ready->start(20);
        };
        qAddPreRoutine(postScript);
        setFileSizeLimit(limit);
        char name[] = "QIRO";
        char *argv[] = {name, nullptr};
        const int status = runWorkbench(1, argv, kVariant400);
        setFileSizeLimit(RLIM_INFINITY); // what follows goes to a file too
        for (const auto &s : shown)
            std::fprintf(stderr, "shown: %s\n", s.c_str());
        const bool ok = status == 0 && shownAtSwitch == 1 && afterSwitch == earlier &&
                        contents(ini) == earlier && greekChecked && !before.isEmpty() &&
                        before != after;
        std::fprintf(stderr, "status %d, %zu shown at the switch, file kept %d/%d, switched %d\n",
                     status, shownAtSwitch, afterSwitch == earlier, contents(ini) == earlier,
                     greekChecked && before != after);
        std::exit(ok ? 0 : 1);
    };
    // The first box is the language's; closing tries to store it once more.
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0),
                "shown: Failed to set data for 'CurLang': [^\n]*QIRO.ini: File too large\n");
    EXPECT_EQ(contents(ini), earlier);
    EXPECT_EQ(QDir(config.path() + "/QIRO").entryList(QDir::Files | QDir::Hidden),
              QStringList{"QIRO.ini"});
}

} // namespace
} // namespace qiro
