// Start to first paint of the real program. The benchmark starts itself as a
// child that runs the 4.00 workbench as that program's main() does, offscreen,
// and says when the window's first paint is over; the time is taken from the
// start of the child process to that word.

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
#include <vector>

#include "bench_support.h"
#include "ui/app.h"

namespace {

using namespace qiro;

constexpr const char *kChild = "--workbench";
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

void BM_StartToFirstPaint(benchmark::State &state) {
    std::vector<double> ms, inProcess;
    for (auto _ : state) {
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
        p.start(QCoreApplication::applicationFilePath(), {kChild});
        QByteArray line;
        while (!line.contains('\n') && t.elapsed() < 20000 && p.state() != QProcess::NotRunning) {
            p.waitForReadyRead(100);
            line += p.readAllStandardOutput();
        }
        const double took = double(t.nsecsElapsed()) * 1e-6;
        p.waitForFinished(20000);
        if (!line.startsWith("painted ")) {
            state.SkipWithError("the workbench did not paint");
            return;
        }
        ms.push_back(took);
        inProcess.push_back(line.mid(8).trimmed().toDouble());
        state.SetIterationTime(took * 1e-3);
    }
    state.counters["median_ms"] = bench::quantile(ms, 0.5);
    state.counters["p99_ms"] = bench::quantile(ms, 0.99);
    state.counters["max_ms"] = bench::quantile(ms, 1.0);
    state.counters["main_to_paint_median_ms"] = bench::quantile(inProcess, 0.5);
}
BENCHMARK(BM_StartToFirstPaint)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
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
