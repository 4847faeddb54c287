// A full map redraw with the window shown and painted (offscreen) on the Mapa
// tab's grid page: the map changes, the full redraw runs (as after a settings
// decode), the view syncs, and the time is taken until the grid has painted
// the change and the knot chart has been rendered as well; grid_median_ms is
// the median time until the grid alone was painted. A redraw the grid does
// not paint is an error.
// zoomed:0 has the grid in its overview, zoomed:1 zoomed into 30 x 30 cells.
//
// The window's teardown after assistive technology read the grid: the window
// shown on the grid page and painted, a client walks the grid's accessible
// table row by row (rows:0 none, rows:257 every child, the axis labels among
// them), then SIGTERM closes the window as the program's handler does and the
// workbench is destroyed as when the program ends. Timed from the signal until
// the workbench is gone. A grid not painted or not read is an error.

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTabWidget>
#include <QtCharts/QChartView>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "form/tqiro.h"
#include "paint_watch.h"
#include "platform/termination.h"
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
using bench::waitFor;

// A map whose every point moves from one call to the next.
void shapeMap(CorrectionMap &map, int i) {
    for (int p = 1; p <= cmap::kPoints; ++p)
        map[std::size_t(p - 1)] = {p, 100 + int(std::lround(60 * std::sin((p + 7 * i) / 20.0)))};
}

void BM_FullMapRedrawToPainted(benchmark::State &state) {
    const bool zoomed = state.range(0) != 0;
    test::FakeEnv fake;
    ViewHost host(kVariant400, fake.env, test::shippedTexts());
    TQIRO &q = host.model();
    q.FormCreate();
    host.show();
    auto *tabs = host.window().findChild<QTabWidget *>(QStringLiteral("tab_control"));
    auto *inner = host.window().findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    auto *grid = host.window().findChild<QAbstractScrollArea *>(QStringLiteral("MAPGrid"));
    auto *chart2 = host.window().findChild<QChartView *>(QStringLiteral("Chart2"));
    if (!tabs || !inner || !grid || !chart2) {
        state.SkipWithError("no grid page");
        return;
    }
    const auto &pages = q.w.tab_control.pages;
    const int mapa = int(std::find(pages.begin(), pages.end(), &q.w.TabSheet4) - pages.begin());
    host.afterCoreEvent([&] {
        q.w.tab_control.activePage = mapa;
        shapeMap(concerns(q).core.Correction_map, 0);
        concerns(q).mapEditors.Rysuj_mape("");
    });
    inner->setCurrentIndex(2); // the knot chart laid out once
    settle(200);
    inner->setCurrentIndex(1);
    settle(200);
    if (zoomed) {
        host.afterCoreEvent([&] {
            concerns(q).mapEditors.MAPGridMouseUp(true, {10, 130, 39, 159});
        });
        settle(200);
    }
    PaintWatch watch(grid->viewport());

    std::vector<double> ms, gridMs;
    int i = 1;
    for (auto _ : state) {
        settle(25); // redraws come apart, not merged into one sync
        watch.painted = false;
        QElapsedTimer t;
        t.start();
        host.afterCoreEvent([&] {
            shapeMap(concerns(q).core.Correction_map, i);
            concerns(q).mapEditors.Rysuj_mape("");
        });
        ++i;
        host.window().sync();
        if (!untilPainted(watch, t)) {
            state.SkipWithError("the grid was not painted");
            break;
        }
        gridMs.push_back(double(t.nsecsElapsed()) * 1e-6);
        const QPixmap knotChart = chart2->grab();
        benchmark::DoNotOptimize(knotChart);
        record(state, ms, t);
    }
    reportMs(state, ms);
    state.counters["grid_median_ms"] = quantile(gridMs, 0.5);
}
BENCHMARK(BM_FullMapRedrawToPainted)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("zoomed")
    ->Iterations(60)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The cells of the grid's accessible table read, row by row, as a screen reader
// walks it; the number of cells (not axis labels) read, -1 when it could not.
int readRows(QAbstractScrollArea *grid, int rows) {
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
    if (!table || !table->tableInterface())
        return -1;
    const int perRow = table->tableInterface()->columnCount() + 1; // with the row labels
    int cells = 0;
    for (int i = 0; i < rows * perRow; ++i) {
        QAccessibleInterface *child = table->child(i);
        if (!child)
            return -1;
        benchmark::DoNotOptimize(child->text(QAccessible::Name));
        if (child->tableCellInterface())
            ++cells;
    }
    return cells;
}

void BM_TeardownAfterGridRead(benchmark::State &state) {
    const int rows = int(state.range(0));
    std::vector<double> ms;
    for (auto _ : state) {
        test::FakeEnv fake;
        auto host = std::make_unique<ViewHost>(kVariant400, fake.env, test::shippedTexts());
        TQIRO &q = host->model();
        QiroWindow &window = host->window();
        closeOnTerminate(&window);
        q.FormCreate();
        host->show();
        auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("tab_control"));
        auto *inner = window.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        auto *grid = window.findChild<QAbstractScrollArea *>(QStringLiteral("MAPGrid"));
        if (!tabs || !inner || !grid) {
            state.SkipWithError("no grid page");
            break;
        }
        PaintWatch watch(grid->viewport());
        const auto &tabPages = q.w.tab_control.pages;
        const int mapa =
            int(std::find(tabPages.begin(), tabPages.end(), &q.w.TabSheet4) - tabPages.begin());
        QElapsedTimer shown;
        shown.start();
        host->afterCoreEvent([&] { q.w.tab_control.activePage = mapa; });
        inner->setCurrentIndex(1);
        if (!untilPainted(watch, shown)) {
            state.SkipWithError("the grid was not painted");
            break;
        }
        settle(50);
        // The first row holds the column labels, the first column the row labels.
        if (readRows(grid, rows) != std::max(0, rows - 1) * (q.w.MAPGrid.colCount - 1)) {
            state.SkipWithError("the grid's cells were not read");
            break;
        }

        QElapsedTimer t;
        t.start();
        std::raise(SIGTERM);
        if (!waitFor([&] { return !window.isVisible(); }, 10000)) {
            state.SkipWithError("the window did not close");
            break;
        }
        host.reset();
        record(state, ms, t);
        for (int s : {SIGTERM, SIGINT, SIGHUP})
            std::signal(s, SIG_DFL);
    }
    reportMs(state, ms);
}
BENCHMARK(BM_TeardownAfterGridRead)
    ->Arg(0)
    ->Arg(25)
    ->Arg(257)
    ->ArgName("rows")
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
