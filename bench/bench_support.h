#pragma once
// Helpers shared by the benchmarks.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <functional>
#include <vector>

namespace qiro::bench {

// The q-quantile (0..1) of the samples, nearest rank; 0 for none.
inline double quantile(std::vector<double> v, double q) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, std::size_t(q * double(v.size() - 1) + 0.5));
    return v[i];
}

// CPU time of the calling thread.
inline double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Runs the event loop until cond holds or limitMs passed; true when it holds.
inline bool waitFor(const std::function<bool()> &cond, int limitMs) {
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

} // namespace qiro::bench
