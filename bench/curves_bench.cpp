// What the adaptation curves add to each live frame, with the window shown and
// painted (offscreen) on the Mapa page:
//  - core: the curve store, the operating-point marker and, at sample index
//    128..134, the four-pass rebuild, without the view;
//  - view: a live frame decoded into the window until Chart1 has been painted,
//    then Chart2 (on the knot editor's page) rendered as well.
// rebuild:0 sends frames at indices outside 128..134 (store and marker only),
// rebuild:1 frames at 128..134 (both curves rebuilt and both charts redrawn).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTabWidget>
#include <QtCharts/QChartView>

#include <algorithm>
#include <vector>

#include "bench_support.h"
#include "form/tqiro.h"
#include "paint_watch.h"
#include "support/fakes.h"
#include "support/test_access.h"
#include "support/texts.h"
#include "ui/view_host.h"

namespace {

using namespace qiro;
using bench::PaintWatch;
using bench::quantile;
using bench::record;
using bench::reportMs;
using bench::settle;
using bench::untilPainted;

// A running engine's frame at sample index k with rising petrol and gas samples,
// both curves asked for (kind 3), so a rebuild has a full curve to draw.
Bytes curveFrame(int k, int i) {
    Bytes f(57, 0);
    f[0] = 0xAA;
    f[2] = 57;
    f[3] = 0x55;
    f[4] = 1;
    f[6] = std::uint8_t(40 + i % 20);
    f[21] = std::uint8_t(20 + i % 30);
    f[26] = std::uint8_t(30 + i % 40);
    f[34] = f[35] = f[48] = 0xFF;
    f[36] = std::uint8_t(k);
    f[38] = std::uint8_t(20 + k + i % 3), f[40] = std::uint8_t(21 + k),
    f[41] = std::uint8_t(22 + k);
    f[42] = std::uint8_t(15 + k + i % 3), f[44] = std::uint8_t(16 + k),
    f[46] = std::uint8_t(17 + k);
    f[47] = 3;
    return f;
}

int sampleIndex(bool rebuild, int i) {
    return rebuild ? 128 + i % 7 : 3 * (i % 40);
}

void BM_CurvesCore(benchmark::State &state) {
    const bool rebuild = state.range(0) != 0;
    test::FakeEnv fake;
    TQIRO q(kVariant400, fake.env, test::shippedTexts());
    q.FormCreate();
    for (int k = 0; k < 126; k += 3)
        concerns(q).curves.feed(live::Frame(curveFrame(k, k)));
    std::vector<double> us;
    int i = 0;
    for (auto _ : state) {
        const Bytes f = curveFrame(sampleIndex(rebuild, i), i);
        ++i;
        QElapsedTimer t;
        t.start();
        concerns(q).curves.feed(live::Frame(f));
        const double took = double(t.nsecsElapsed()) * 1e-3;
        us.push_back(took);
        state.SetIterationTime(took * 1e-6);
    }
    state.counters["median_us"] = quantile(us, 0.5);
    state.counters["p99_us"] = quantile(us, 0.99);
}
BENCHMARK(BM_CurvesCore)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("rebuild")
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_CurvesFrameToPainted(benchmark::State &state) {
    const bool rebuild = state.range(0) != 0;
    test::FakeEnv fake;
    ViewHost host(kVariant400, fake.env, test::shippedTexts());
    TQIRO &q = host.model();
    q.FormCreate();
    host.show();
    auto *tabs = host.window().findChild<QTabWidget *>(QStringLiteral("tab_control"));
    auto *chart1 = host.window().findChild<QChartView *>(QStringLiteral("Chart1"));
    auto *chart2 = host.window().findChild<QChartView *>(QStringLiteral("Chart2"));
    auto *inner = host.window().findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    if (!tabs || !chart1 || !chart2 || !inner) {
        state.SkipWithError("no map charts");
        return;
    }
    const auto &pages = q.w.tab_control.pages;
    const int mapa = int(std::find(pages.begin(), pages.end(), &q.w.TabSheet4) - pages.begin());
    tabs->setCurrentIndex(mapa); // turned as the user turns it
    // The knot chart is laid out once, then the map chart is the page on view.
    inner->setCurrentIndex(2);
    settle(200);
    inner->setCurrentIndex(0);
    for (int k = 0; k < 126; k += 3) {
        const Bytes f = curveFrame(k, k);
        host.afterCoreEvent([&] { concerns(q).liveView.Pokaz_parametry(f); });
    }
    settle(300);
    PaintWatch watch(chart1->viewport());

    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        // Frames come a poll period apart: the view shows the first change after a
        // quiet spell at once, not merged with the one before.
        settle(25);
        watch.painted = false;
        const Bytes f = curveFrame(sampleIndex(rebuild, i), i);
        ++i;
        QElapsedTimer t;
        t.start();
        host.afterCoreEvent([&] { concerns(q).liveView.Pokaz_parametry(f); });
        if (!untilPainted(watch, t)) {
            state.SkipWithError("Chart1 was not painted");
            break;
        }
        const QPixmap knotChart = chart2->grab();
        benchmark::DoNotOptimize(knotChart);
        record(state, ms, t);
    }
    reportMs(state, ms);
}
BENCHMARK(BM_CurvesFrameToPainted)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("rebuild")
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
