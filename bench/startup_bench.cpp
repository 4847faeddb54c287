// Start to first paint of the real program. The benchmark starts itself as a
// child that runs the 4.00 workbench as that program's main() does, offscreen,
// and says when the window's first paint is over; the time is taken from the
// start of the child process to that word. A second case takes the time the
// system needs before main() alone: the same program, ending at main().

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "bench_support.h"
#include "ui/app.h"

namespace {

using namespace qiro;

constexpr const char *kChild = "--workbench";
constexpr const char *kAtMain = "--at-main";
bool child = false;
QElapsedTimer sinceMain;

// In the child: says when the window's first paint is over (the window paints
// its widgets in one pass), then ends the program.
class FirstPaint : public QObject {
  protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType() &&
            static_cast<QWidget *>(o)->isWindow() && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, qApp, [] {
                std::printf("painted %.3f\n", double(sinceMain.nsecsElapsed()) * 1e-6);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

  private:
    bool seen_ = false;
};

void watchFirstPaint() {
    if (child)
        qApp->installEventFilter(new FirstPaint);
}
Q_COREAPP_STARTUP_FUNCTION(watchFirstPaint)

// Starts this program with arg and waits for the line that begins with word;
// the time from the start to that line, or nullopt.
std::optional<double> startUntil(const char *arg, const QByteArray &word, QByteArray *line) {
    QTemporaryDir config;
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config.path());
    if (!env.contains("QT_QPA_PLATFORM"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), {arg});
    while (!line->contains('\n') && t.elapsed() < 20000 && p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(100);
        *line += p.readAllStandardOutput();
    }
    const double took = double(t.nsecsElapsed()) * 1e-6;
    p.waitForFinished(20000);
    if (!line->startsWith(word))
        return std::nullopt;
    return took;
}

void BM_StartToFirstPaint(benchmark::State &state) {
    std::vector<double> ms, inProcess;
    for (auto _ : state) {
        QByteArray line;
        const auto took = startUntil(kChild, "painted ", &line);
        if (!took) {
            state.SkipWithError("the workbench did not paint");
            return;
        }
        ms.push_back(*took);
        inProcess.push_back(line.mid(8).trimmed().toDouble());
        state.SetIterationTime(*took * 1e-3);
    }
    state.counters["median_ms"] = bench::quantile(ms, 0.5);
    state.counters["p99_ms"] = bench::quantile(ms, 0.99);
    state.counters["max_ms"] = bench::quantile(ms, 1.0);
    state.counters["main_to_paint_median_ms"] = bench::quantile(inProcess, 0.5);
}
BENCHMARK(BM_StartToFirstPaint)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

// What the system takes before main(): this program, which loads the same
// libraries as the workbench, started until its main() says so.
void BM_StartToMain(benchmark::State &state) {
    std::vector<double> ms;
    for (auto _ : state) {
        QByteArray line;
        const auto took = startUntil(kAtMain, "main", &line);
        if (!took) {
            state.SkipWithError("the program did not reach main()");
            return;
        }
        ms.push_back(*took);
        state.SetIterationTime(*took * 1e-3);
    }
    state.counters["median_ms"] = bench::quantile(ms, 0.5);
    state.counters["p99_ms"] = bench::quantile(ms, 0.99);
}
BENCHMARK(BM_StartToMain)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (argc > 1 && std::strcmp(argv[1], kAtMain) == 0) {
        std::printf("main\n");
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], kChild) == 0) {
        sinceMain.start();
        child = true;
        return runWorkbench(1, argv, kVariant400);
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
