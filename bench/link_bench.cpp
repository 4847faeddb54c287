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

#include <algorithm>
#include <ctime>
#include <functional>

#include "bench_support.h"
#include "form/tqiro.h"
#include "platform/qt_platform.h"
#include "qiro_sim/simulator.h"
#include "support/fakes.h"
#include "support/link_rig.h"
#include "support/texts.h"

namespace {

using namespace qiro;
using bench::quantile;
using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kPoll = 0x55;
constexpr int kTickMs = 240;

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

bool waitFor(const std::function<bool()>& cond, int limitMs)
{
    QElapsedTimer t;
    t.start();
    QTimer wake; // rare, so that the waiting adds little to the thread's CPU time
    wake.start(250);
    while (!cond()) {
        if (t.elapsed() > limitMs)
            return cond();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}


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
        const std::size_t warmUp = 3;
        if (!waitFor([&] { return controller.receivedCount(kPoll) >= warmUp; }, 30000)) {
            state.SkipWithError("the link did not start polling");
            return;
        }
        const double cpu0 = threadCpuSeconds();
        const double tickCpu0 = tickCpu;
        const long ticks0 = ticks;
        const bool done = waitFor(
            [&] {
                return controller.receivedCount(kPoll) >= warmUp + polls + 1 ||
                       !rig.dialogs.shown.empty();
            },
            int(polls) * 2000 + 30000);
        const double guiCpu = threadCpuSeconds() - cpu0;
        const long measuredTicks = ticks - ticks0;
        const double measuredTickCpu = tickCpu - tickCpu0;
        concerns(q).link.rozlacz1Click();
        controller.stop();
        if (!done || !rig.dialogs.shown.empty()) {
            state.SkipWithError(rig.dialogs.shown.empty() ? "too slow"
                                                           : rig.dialogs.shown.front().c_str());
            return;
        }

        // Periods between consecutive polls, with nothing else sent between them.
        const auto rec = controller.received();
        std::vector<double> periods;
        std::size_t seen = 0;
        for (std::size_t i = 0; i < rec.size(); ++i) {
            if (rec[i].frame.code() != kPoll)
                continue;
            if (++seen > warmUp && rec[i - 1].frame.code() == kPoll)
                periods.push_back(
                    std::chrono::duration<double, std::milli>(rec[i].at - rec[i - 1].at).count());
        }
        if (periods.size() > polls)
            periods.resize(polls);

        const double byteMs = paced ? double(controller.byteTime().count()) * 1e-6 : 0.0;
        const double designed = kTickMs + byteMs * (5 + sim::kLiveLength);
        std::vector<double> added(periods.size());
        std::transform(periods.begin(), periods.end(), added.begin(),
                       [&](double p) { return p - designed; });

        state.SetIterationTime(quantile(periods, 0.5) * 1e-3);
        state.counters["polls"] = double(periods.size());
        state.counters["designed_ms"] = designed;
        state.counters["period_median_ms"] = quantile(periods, 0.5);
        state.counters["added_median_ms"] = quantile(added, 0.5);
        state.counters["added_p99_ms"] = quantile(added, 0.99);
        state.counters["added_max_ms"] = quantile(added, 1.0);
        state.counters["tick_cpu_us"] =
            measuredTicks ? measuredTickCpu / double(measuredTicks) * 1e6 : 0;
        state.counters["gui_cpu_per_poll_us"] = guiCpu / double(periods.size()) * 1e6;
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
