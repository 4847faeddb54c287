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

#include <fcntl.h>
#include <poll.h>
#include <sys/timerfd.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "form/tqiro.h"
#include "platform/qt_platform.h"
#include "poll_periods.h"
#include "qiro_sim/simulator.h"
#include "support/fakes.h"
#include "support/link_rig.h"
#include "support/texts.h"

namespace {

using namespace qiro;
using bench::kPollTickMs;
using bench::kWarmUpPolls;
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

// What the machine itself adds to the same exchange, with no Qt and no
// workbench: a thread on the master side of a pseudo-terminal answers each
// 5-byte poll at once with 57 bytes; the other side writes the poll, reads the
// whole reply, waits 240 ms on a timerfd and polls again. Periods are taken
// where the polls arrive, as the simulator takes them.
void BM_MachinePollFloor(benchmark::State& state)
{
    const auto polls = std::size_t(state.range(0));
    for (auto _ : state) {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_NONBLOCK);
        const int timer = ::timerfd_create(CLOCK_MONOTONIC, 0);
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);

        std::vector<std::chrono::steady_clock::time_point> arrivals;
        arrivals.reserve(polls + kWarmUpPolls + 1);
        std::thread controller([&] {
            const std::uint8_t reply[57] = {};
            std::uint8_t buf[64];
            while (arrivals.size() < polls + kWarmUpPolls + 1) {
                pollfd p{master, POLLIN, 0};
                if (::poll(&p, 1, 2000) <= 0)
                    return;
                const auto at = std::chrono::steady_clock::now();
                if (::read(master, buf, sizeof buf) <= 0)
                    return;
                arrivals.push_back(at);
                [[maybe_unused]] auto w = ::write(master, reply, sizeof reply);
            }
        });
        const std::uint8_t poll5[5] = {0x55, 0, 0, 0, 0};
        for (std::size_t i = 0; i < polls + kWarmUpPolls + 1; ++i) {
            [[maybe_unused]] auto w = ::write(slave, poll5, sizeof poll5);
            std::size_t got = 0;
            std::uint8_t buf[128];
            while (got < 57) {
                pollfd p{slave, POLLIN, 0};
                if (::poll(&p, 1, 2000) <= 0)
                    break;
                const ssize_t n = ::read(slave, buf, sizeof buf);
                if (n > 0)
                    got += std::size_t(n);
            }
            itimerspec tick{};
            tick.it_value.tv_nsec = kPollTickMs * 1000000L;
            ::timerfd_settime(timer, 0, &tick, nullptr);
            std::uint64_t expiries = 0;
            [[maybe_unused]] auto r = ::read(timer, &expiries, sizeof expiries);
        }
        controller.join();
        ::close(timer);
        ::close(slave);
        ::close(master);

        std::vector<double> periods;
        for (std::size_t i = kWarmUpPolls + 1; i < arrivals.size(); ++i)
            periods.push_back(
                std::chrono::duration<double, std::milli>(arrivals[i] - arrivals[i - 1]).count());
        if (periods.size() < polls) {
            state.SkipWithError("the exchange stalled");
            return;
        }
        bench::reportPollPeriods(state, periods, kPollTickMs, 0);
        state.counters.erase("gui_cpu_per_poll_us"); // no GUI thread here
    }
}
BENCHMARK(BM_MachinePollFloor)
    ->Arg(200)
    ->ArgName("polls")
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
