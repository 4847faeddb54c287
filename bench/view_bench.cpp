// What the technician waits for with the window shown and painted (offscreen):
//  - decode to painted: a live frame decoded into the window state until the
//    instruments showing it have been painted;
//  - idle cost: CPU of the GUI thread per second of wall time, disconnected and
//    while polling the controller simulator over a pseudo-terminal.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "bench_support.h"
#include "paint_watch.h"
#include "form/tqiro.h"
#include "platform/qt_platform.h"
#include "poll_periods.h"
#include "qiro_sim/simulator.h"
#include "support/fakes.h"
#include "support/test_access.h"
#include "support/texts.h"
#include "ui/instruments.h"
#include "ui/view_host.h"

namespace {

using namespace qiro;
using bench::PaintWatch;
using bench::quantile;
using bench::threadCpuSeconds;

Bytes liveFrame(int i) {
    Bytes f(56, 0);
    f[0] = 0xAA;
    f[2] = 56;
    f[3] = 0x55;
    f[4] = 1;
    f[5] = std::uint8_t(i & 1);
    f[6] = std::uint8_t(40 + i % 20);
    f[8] = 45;
    f[19] = 0x0F;
    f[20] = 0xA0;
    f[21] = std::uint8_t(20 + i % 30);
    f[22] = std::uint8_t(i % 50);
    f[31] = std::uint8_t(i % 5);
    f[34] = 0xFB;
    f[35] = 0xFA;
    f[48] = 0xFF;
    return f;
}


// A live frame decoded (as the link's receive handler does) until the engine
// speed dial has been painted: the event loop pass that paints it also paints
// every other widget the frame changed. Frames come at the link's cadence, one
// per 240 ms poll tick, with the event loop idle in between; frames fed back to
// back would each wait out the window's merge of close changes.
void BM_LiveDecodeToPainted(benchmark::State &state) {
    test::FakeEnv fake;
    ViewHost host(kVariant400, fake.env, test::shippedTexts());
    TQIRO &q = host.model();
    q.FormCreate();
    concerns(q).core.Controller_generation = Generation::ver_2;
    concerns(q).settingsView.Ustaw_wersja(Generation::ver_2);
    host.show();
    auto *dial = host.window().findChild<InstrumentWidget *>("RPM_zegar");
    if (!dial) {
        state.SkipWithError("no RPM_zegar");
        return;
    }
    PaintWatch watch(dial);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 50);

    constexpr int kTickMs = 240;
    std::vector<double> ms;
    int i = 0;
    QElapsedTimer tick;
    tick.start();
    for (auto _ : state) {
        if (const qint64 rest = kTickMs - tick.elapsed(); rest > 0) {
            QEventLoop idle;
            QTimer::singleShot(int(rest), Qt::PreciseTimer, &idle, &QEventLoop::quit);
            idle.exec();
        }
        tick.restart();
        watch.painted = false;
        const Bytes frame = liveFrame(i++);
        QElapsedTimer t;
        t.start();
        host.afterCoreEvent([&] { concerns(q).liveView.Pokaz_parametry(frame); });
        while (!watch.painted && t.elapsed() < 1000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double took = double(t.nsecsElapsed()) * 1e-6;
        ms.push_back(took);
        state.SetIterationTime(took * 1e-3);
    }
    state.counters["median_ms"] = quantile(ms, 0.5);
    state.counters["p99_ms"] = quantile(ms, 0.99);
    state.counters["max_ms"] = quantile(ms, 1.0);
}
BENCHMARK(BM_LiveDecodeToPainted)->Iterations(250)->UseManualTime()->Unit(benchmark::kMillisecond);

struct PtyEnv {
    PtyEnv() {
        qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    }
    QTemporaryDir dir;
    test::MemoryStore store;
    test::FixedPorts ports;
    test::ScriptedDialogs dialogs;
    test::RecordingShell shell;
    test::FakeTaskbar taskbar;
    test::FixedScreen screen;
    QtTimerFactory timers;
    QtSerialPort port;
    test::FixedLocale locale;
    test::MemoryFiles files;
    Env env{store, ports, dialogs, shell, taskbar, screen, timers, port, locale, files};
};

// Runs the event loop for a while; returns the GUI thread's CPU share in percent.
double cpuShare(int ms) {
    const double c0 = threadCpuSeconds();
    QElapsedTimer t;
    t.start();
    QEventLoop loop; // sleeps between events, as the application's own loop does
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return (threadCpuSeconds() - c0) / (double(t.nsecsElapsed()) * 1e-9) * 100;
}

// The 4.00 window shown on real timers and a real port, and the simulator
// answering on COM9 over a pseudo-terminal.
struct WindowOnPty {
    explicit WindowOnPty(const sim::SimOptions &opt) : controller(opt) {
        q.FormCreate();
        host.show();
    }
    // Connects; an error text unless the link polls.
    std::optional<std::string> connect() {
        if (auto err = controller.open(portFolder().toStdString(), 9))
            return err;
        controller.start();
        concerns(q).core.ComPort1.port = "COM9";
        rig.port.setPortName("COM9");
        host.afterCoreEvent([&] { concerns(q).link.polaczClick(&q.w.polacz); });
        return bench::awaitPolling(controller);
    }
    void disconnect() {
        host.afterCoreEvent([&] { concerns(q).link.rozlacz1Click(); });
        controller.stop();
    }
    PtyEnv rig;
    sim::Simulator controller;
    ViewHost host{kVariant400, rig.env, test::shippedTexts()};
    TQIRO &q = host.model();
};

// arg: 0 disconnected, 1 polling the simulator (line timing) over a pty.
void BM_IdleCpu(benchmark::State &state) {
    const bool polling = state.range(0) != 0;
    for (auto _ : state) {
        sim::SimOptions opt;
        opt.wireTiming = true;
        WindowOnPty w(opt);
        if (polling) {
            if (auto err = w.connect()) {
                state.SkipWithError(err->c_str());
                return;
            }
        } else {
            cpuShare(500); // settle after the first paint
        }
        const double share = cpuShare(10000);
        state.SetIterationTime(10);
        state.counters["gui_cpu_percent"] = share;
        if (polling)
            w.disconnect();
    }
}
BENCHMARK(BM_IdleCpu)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("polling")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The poll period of the real program: the window shown and painted while the
// link polls the simulator over a pseudo-terminal, every live frame decoded into
// the instruments. args: polls to measure, wire timing (1) or replies at once (0).
void BM_WindowPollPeriod(benchmark::State &state) {
    const auto polls = std::size_t(state.range(0));
    const bool paced = state.range(1) != 0;
    for (auto _ : state) {
        sim::SimOptions opt;
        opt.wireTiming = paced;
        opt.motion = true; // the engine runs: the instruments move and paint every frame
        WindowOnPty w(opt);
        if (auto err = w.connect()) {
            state.SkipWithError(err->c_str());
            return;
        }
        const double cpu0 = threadCpuSeconds();
        const auto failed = bench::awaitPolls(w.controller, polls, w.rig.dialogs.shown);
        const double guiCpu = threadCpuSeconds() - cpu0;
        w.disconnect();
        if (failed) {
            state.SkipWithError(failed->c_str());
            return;
        }
        bench::reportPollPeriods(state, bench::pollPeriods(w.controller, polls),
                                 bench::designedPollPeriod(w.controller, paced), guiCpu);
    }
}
BENCHMARK(BM_WindowPollPeriod)
    ->Args({200, 1})
    ->Args({200, 0})
    ->ArgNames({"polls", "wire"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
