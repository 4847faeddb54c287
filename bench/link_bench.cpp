// Poll period of the real link against the simulator on a pseudo-terminal.
//
// The designed period is one tick (240 ms) plus the line time of the poll and
// of its reply: the workbench sends on a tick, waits for the whole reply, and
// starts the next tick from there. What the workbench adds on top (timer
// latency, receive events, the tick itself) is the measured period minus the
// designed one. The simulator paces its bytes at 7200 Bd, 10 bits a byte, and
// answers no earlier than the request itself took on the line.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "form/tqiro.h"
#include "platform/qt_platform.h"
#include "poll_periods.h"
#include "qiro_sim/simulator.h"
#include "support/fakes.h"
#include "support/link_rig.h"
#include "support/texts.h"

namespace {

using namespace qiro;
using bench::threadCpuSeconds;

struct Rig : test::FakeWorld {
    Rig()
    {
        qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    }
    QTemporaryDir dir;
    QtTimerFactory timers;
    QtSerialPort port;
    Env env = envWith(timers, port);
};

// args: polls to measure, wire timing (1) or replies at once (0).
void BM_PollPeriod(benchmark::State& state)
{
    const auto polls = std::size_t(state.range(0));
    const bool paced = state.range(1) != 0;
    for (auto _ : state) {
        Rig rig;
        sim::SimOptions opt;
        opt.wireTiming = paced;
        sim::Simulator controller(opt);
        if (auto err = controller.open(portFolder().toStdString(), 9)) {
            state.SkipWithError(err->c_str());
            return;
        }
        controller.start();
        TQIRO q(kVariant400, rig.env, test::shippedTexts());

        double tickCpu = 0;
        long ticks = 0;
        concerns(q).core.Timer_Count->setCallback([&] {
            const double t0 = threadCpuSeconds();
            concerns(q).link.Timer_CountTimer();
            tickCpu += threadCpuSeconds() - t0;
            ++ticks;
        });

        concerns(q).core.ComPort1.port = "COM9";
        rig.port.setPortName("COM9");
        concerns(q).link.polaczClick(&q.w.polacz);
        if (auto err = bench::awaitPolling(controller)) {
            state.SkipWithError(err->c_str());
            return;
        }
        const double cpu0 = threadCpuSeconds();
        const double tickCpu0 = tickCpu;
        const long ticks0 = ticks;
        const auto failed = bench::awaitPolls(controller, polls, rig.dialogs.shown);
        const double guiCpu = threadCpuSeconds() - cpu0;
        const long measuredTicks = ticks - ticks0;
        const double measuredTickCpu = tickCpu - tickCpu0;
        concerns(q).link.rozlacz1Click();
        controller.stop();
        if (failed) {
            state.SkipWithError(failed->c_str());
            return;
        }

        bench::reportPollPeriods(state, bench::pollPeriods(controller, polls),
                                 bench::designedPollPeriod(controller, paced), guiCpu);
        state.counters["tick_cpu_us"] =
            measuredTicks ? measuredTickCpu / double(measuredTicks) * 1e6 : 0;
    }
}

BENCHMARK(BM_PollPeriod)
    ->Args({200, 1})
    ->Args({200, 0})
    ->ArgNames({"polls", "wire"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One scheduler tick on its own: a poll reply in the buffer, decoded, and the
// next poll framed and written to an in-memory port.
void BM_PollTick(benchmark::State& state)
{
    test::FakeEnv fake;
    TQIRO q(kVariant400, fake.env, test::shippedTexts());
    const sim::Bytes reply = test::scrambled(sim::defaultLiveFrame());
    concerns(q).core.ComPort1.port = "COM3";
    concerns(q).link.polaczClick(&q.w.polacz);
    fake.port.deliver(test::scrambled(test::handshake(3, 7, 7)));
    concerns(q).link.Timer_CountTimer(); // finishes the connect
    concerns(q).link.Timer_CountTimer(); // the first poll
    for (auto _ : state) {
        state.PauseTiming();
        fake.port.deliver(reply);
        if (concerns(q).link.state() != LinkState::count) {
            state.SkipWithError("the reply did not complete");
            return;
        }
        state.ResumeTiming();
        concerns(q).link.Timer_CountTimer();
        if (fake.port.writes.empty()) {
            state.SkipWithError("the tick sent nothing");
            return;
        }
        benchmark::DoNotOptimize(fake.port.writes.back().data());
        fake.port.writes.clear();
    }
}
BENCHMARK(BM_PollTick);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
