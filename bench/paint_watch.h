#pragma once
// Helpers of the benchmarks that show the window: a flag set when a widget has
// been painted, an event loop left running for a while, and the times from an
// act to its paint kept and reported. A benchmark that sees no paint reports an
// error, not a time.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <vector>

#include "bench_support.h"

namespace qiro::bench {

// Sets a flag when the watched widget is painted.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QWidget *w) { w->installEventFilter(this); }
    bool painted = false;

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Runs the event loop for ms milliseconds.
inline void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Runs the event loop until the watched widget has been painted, a second at
// the most after since started; false when it was not.
[[nodiscard]] inline bool untilPainted(const PaintWatch &watch, const QElapsedTimer &since) {
    QTimer wake; // the loop looks at the time at least this often
    wake.start(100);
    while (!watch.painted && since.elapsed() < 1000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return watch.painted;
}

// The time since started, kept in ms and given as the iteration's time.
inline void record(benchmark::State &state, std::vector<double> &ms, const QElapsedTimer &since) {
    const double took = double(since.nsecsElapsed()) * 1e-6;
    ms.push_back(took);
    state.SetIterationTime(took * 1e-3);
}

// The counters median_ms, p99_ms and max_ms of the kept times.
inline void reportMs(benchmark::State &state, const std::vector<double> &ms) {
    state.counters["median_ms"] = quantile(ms, 0.5);
    state.counters["p99_ms"] = quantile(ms, 0.99);
    state.counters["max_ms"] = quantile(ms, 1.0);
}

} // namespace qiro::bench
