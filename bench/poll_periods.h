#pragma once
// Poll periods as the controller simulator saw them: the time between two
// polls arriving, with nothing else sent between them. The designed period is
// one tick plus the line time of the poll and of its reply; what the workbench
// adds is the measured period minus the designed one.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "qiro_sim/simulator.h"

namespace qiro::bench {

inline constexpr std::uint8_t kPollCode = 0x55;
inline constexpr int kPollTickMs = 240;
inline constexpr std::size_t kWarmUpPolls = 3;

// Runs the event loop until the link polls; an error text when it does not.
inline std::optional<std::string> awaitPolling(const sim::Simulator &controller) {
    if (waitFor([&] { return controller.receivedCount(kPollCode) >= kWarmUpPolls; }, 30000))
        return std::nullopt;
    return "the link did not start polling";
}

// Runs the event loop until polls more polls reached the simulator after the
// warm-up; an error text when a message was shown or they came too slowly.
inline std::optional<std::string> awaitPolls(const sim::Simulator &controller, std::size_t polls,
                                             const std::vector<std::string> &messages) {
    const bool done = waitFor(
        [&] {
            return controller.receivedCount(kPollCode) >= kWarmUpPolls + polls + 1 ||
                   !messages.empty();
        },
        int(polls) * 2000 + 30000);
    if (!messages.empty())
        return messages.front();
    if (!done)
        return "too slow";
    return std::nullopt;
}

// Periods between consecutive polls after the warm-up, at most polls of them.
inline std::vector<double> pollPeriods(const sim::Simulator &controller, std::size_t polls) {
    const std::size_t warmUp = kWarmUpPolls;
    const auto rec = controller.received();
    std::vector<double> periods;
    std::size_t seen = 0;
    for (std::size_t i = 0; i < rec.size(); ++i) {
        if (rec[i].frame.code() != kPollCode)
            continue;
        if (++seen > warmUp && rec[i - 1].frame.code() == kPollCode)
            periods.push_back(
                std::chrono::duration<double, std::milli>(rec[i].at - rec[i - 1].at).count());
    }
    if (periods.size() > polls)
        periods.resize(polls);
    return periods;
}

inline double designedPollPeriod(const sim::Simulator &controller, bool paced) {
    const double byteMs = paced ? double(controller.byteTime().count()) * 1e-6 : 0.0;
    return kPollTickMs + byteMs * double(5 + sim::kLiveLength);
}

// Fills the period, added-delay and GUI thread CPU counters; the iteration
// takes the median period.
template <typename State>
void reportPollPeriods(State &state, const std::vector<double> &periods, double designed,
                       double guiCpuSeconds) {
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
    state.counters["gui_cpu_per_poll_us"] =
        periods.empty() ? 0 : guiCpuSeconds / double(periods.size()) * 1e6;
}

} // namespace qiro::bench
