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

// What a run of QIRO 4.00 under a file-size limit showed.
struct ProgramRun {
    int status = -1;
    std::vector<std::string> shown; // every box, in order
    std::size_t shownAtAct = 0;     // of them, before the window was closed
};

// Starts the program under `limit` (as ulimit -f would) and, once its window
// shows, does `act` on it; every box is read and answered as a user would.
// Closes the window after the act.
ProgramRun runUnderLimit(rlim_t limit, const std::function<void(QMainWindow *)> &act) {
    ProgramRun run;
    script = [&] {
        auto *boxes = new QTimer(qApp);
        QObject::connect(boxes, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                run.shown.push_back(box->text().toStdString());
                box->buttons().front()->click();
            }
        });
        boxes->start(20);
        auto *ready = new QTimer(qApp);
        QObject::connect(ready, &QTimer::timeout, [&, ready] {
            QMainWindow *w = shownWindow();
            if (!w)
                return;
            ready->stop();
            act(w);
            run.shownAtAct = run.shown.size();
            w->close();
        });
        ready->start(20);
    };
    qAddPreRoutine(postScript);
    setFileSizeLimit(limit);
    char name[] = "QIRO";
    char *argv[] = {name, nullptr};
    run.status = runWorkbench(1, argv, kVariant400);
    setFileSizeLimit(RLIM_INFINITY); // what follows goes to a file too
    for (const auto &s : run.shown)
        std::fprintf(stderr, "shown: %s\n", s.c_str());
    return run;
}

// Under a file-size limit that the lock file fits and the settings file does not
// (ulimit -f before the start, or prlimit on the running program): a language
// picked from the menu cannot be stored. The program lives, says so naming the
// file, speaks the new language, and the file it had stays whole; closing tries
// to store the language once more, with the same outcome.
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

    const auto pickGreek = [&] {
        QStringList before, after;
        bool checked = false;
        QByteArray afterPick;
        const ProgramRun run = runUnderLimit(limit, [&](QMainWindow *w) {
            auto *greek = w->findChild<QAction *>("Greek");
            if (!greek)
                return;
            before = tabTexts(w);
            greek->trigger();
            checked = greek->isChecked();
            after = tabTexts(w);
            afterPick = contents(ini);
        });
        const auto namesTheFile = [&](std::size_t i) {
            return i < run.shown.size() &&
                   run.shown[i].find("QIRO.ini: File too large") != std::string::npos;
        };
        const bool ok = run.status == 0 && run.shownAtAct == 1 && run.shown.size() == 2 &&
                        namesTheFile(0) && namesTheFile(1) && afterPick == earlier &&
                        contents(ini) == earlier && checked && !before.isEmpty() && before != after;
        std::fprintf(stderr, "status %d, %zu shown at the pick, file kept %d/%d, switched %d\n",
                     run.status, run.shownAtAct, afterPick == earlier, contents(ini) == earlier,
                     checked && before != after);
        std::exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(pickGreek(), ::testing::ExitedWithCode(0),
                "shown: Failed to set data for 'CurLang': [^\n]*QIRO.ini: File too large\n");
    EXPECT_EQ(contents(ini), earlier);
    EXPECT_EQ(QDir(config.path() + "/QIRO").entryList(QDir::Files | QDir::Hidden),
              QStringList{"QIRO.ini"});
}

// The calculator's copy under a file-size limit: the program lives, says what
// failed, and leaves no cut copy behind.
TEST(ProgramDeathTest, ACalculatorCopyOverTheFileSizeLimitIsReportedAndRemoved) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir config, temp;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("TMP", temp.path().toLocal8Bit());
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    const auto startCalculator = [&] {
        const ProgramRun run = runUnderLimit(64 * 1024, [](QMainWindow *w) {
            if (auto *button = w->findChild<QAbstractButton *>("Dobor_Kelm_BitBtn"))
                button->click();
        });
        const bool ok = run.status == 0 && run.shownAtAct == 1;
        std::fprintf(stderr, "status %d, %zu shown at the click\n", run.status, run.shownAtAct);
        std::exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(startCalculator(), ::testing::ExitedWithCode(0),
                "shown: [^\n]*\nCannot write [^\n]*x.exe: File too large\n");
    QStringList left;
    for (const QString &folder : QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        left += QDir(temp.path() + "/" + folder).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

} // namespace
} // namespace qiro
