// What the technician waits for with the window shown and painted (offscreen):
//  - tick to painted: the link's poll tick, polling the controller simulator
//    over a pseudo-terminal at line timing, decodes a live frame and writes
//    the next poll, until the instruments showing it have been painted;
//  - idle cost: CPU of the GUI thread per second of wall time, disconnected and
//    while polling the simulator;
//  - the poll period with the window attached.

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
#include "form/tqiro.h"
#include "paint_watch.h"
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
using bench::threadCpuSeconds;

// The platform's timers, telling when a callback of the link's poll tick
// begins.
class TickTellingTimers : public TimerFactory {
  public:
    std::function<void()> onTick;
    std::unique_ptr<Timer> create() override {
        return std::make_unique<Telling>(qt_.create(), *this);
    }

  private:
    class Telling : public Timer {
      public:
        Telling(std::unique_ptr<Timer> t, TickTellingTimers &f) : t_(std::move(t)), f_(f) {}
        void setInterval(int ms) override { t_->setInterval(ms); }
        int interval() const override { return t_->interval(); }
        void start() override { t_->start(); }
        void stop() override { t_->stop(); }
        bool running() const override { return t_->running(); }
        void setCallback(std::function<void()> cb) override {
            t_->setCallback([this, cb = std::move(cb)] {
                if (t_->interval() == bench::kPollTickMs && f_.onTick)
                    f_.onTick();
                if (cb)
                    cb();
            });
        }

      private:
        std::unique_ptr<Timer> t_;
        TickTellingTimers &f_;
    };
    QtTimerFactory qt_;
};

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
    TickTellingTimers timers;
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

// The link's own poll tick, on the real port at line timing against the
// simulator, the window shown: from the start of the tick that decodes a live
// frame (and writes the next poll) until the engine speed dial has been
// painted; the event loop pass that paints it also paints every other widget
// the frame changed. The simulator's engine speed changes from one reply to
// the next, so that every tick moves the dial.
void BM_LiveDecodeToPainted(benchmark::State &state) {
    sim::SimOptions opt;
    opt.wireTiming = true;
    WindowOnPty w(opt);
    auto *dial = w.host.window().findChild<InstrumentWidget *>("RPM_zegar");
    if (!dial) {
        state.SkipWithError("no RPM_zegar");
        return;
    }
    PaintWatch watch(dial);
    QElapsedTimer sinceTick;
    int ticks = 0;
    std::size_t pollsBefore = 0; // polls the simulator had read when the tick began
    w.rig.timers.onTick = [&] {
        sinceTick.start();
        ++ticks;
        pollsBefore = w.controller.receivedCount(bench::kPollCode);
        watch.painted = false;
    };
    std::uint8_t hundreds = 20;
    // The next reply carries a new engine speed: set once the simulator has
    // read the poll the tick wrote, so each reply differs from the one before.
    auto nextSpeed = [&] {
        const bool read = bench::waitFor(
            [&] { return w.controller.receivedCount(bench::kPollCode) > pollsBefore; }, 2000);
        hundreds = std::uint8_t(20 + (hundreds - 19) % 30);
        w.controller.setLiveByte(21, hundreds);
        return read;
    };
    auto nextTick = [&] {
        const int from = ticks;
        return bench::waitFor([&] { return ticks > from; }, 2000);
    };
    if (auto err = w.connect()) {
        state.SkipWithError(err->c_str());
        return;
    }
    // Two replies in the pipe with speeds of their own.
    for (int k = 0; k < 2; ++k) {
        if (!nextTick() || !nextSpeed()) {
            state.SkipWithError("the link does not poll");
            w.disconnect();
            return;
        }
    }

    std::vector<double> ms;
    for (auto _ : state) {
        if (!nextTick()) {
            state.SkipWithError("the link does not poll");
            break;
        }
        // The tick has begun; no wait for the next one (its start resets the watch).
        const int tick = ticks;
        while (!watch.painted && ticks == tick && sinceTick.elapsed() < 1000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!watch.painted) {
            state.SkipWithError("the dial was not painted after the tick");
            break;
        }
        bench::record(state, ms, sinceTick);
        if (!nextSpeed()) {
            state.SkipWithError("the simulator did not read the poll");
            break;
        }
    }
    w.rig.timers.onTick = nullptr;
    w.disconnect();
    bench::reportMs(state, ms);
}
BENCHMARK(BM_LiveDecodeToPainted)->Iterations(250)->UseManualTime()->Unit(benchmark::kMillisecond);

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
