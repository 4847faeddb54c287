// The chart editor's spin step with the window shown and painted (offscreen) on
// the Mapa page: the Up half of the spin button clicked with no selection, every
// map point one up, until the map chart has been painted. Steps come 25 ms
// apart, so the view's 16 ms merge of close changes does not count.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTabWidget>
#include <QToolButton>
#include <QtCharts/QChartView>

#include <algorithm>
#include <vector>

#include "bench_support.h"
#include "codec/translation_table.h"
#include "form/tqiro.h"
#include "paint_watch.h"
#include "support/bytes.h"
#include "support/fakes.h"
#include "support/test_access.h"
#include "support/texts.h"
#include "ui/view_host.h"

namespace {

using namespace qiro;
using bench::PaintWatch;
using bench::record;
using bench::reportMs;
using bench::settle;
using bench::untilPainted;

void BM_MapSpinStepToPainted(benchmark::State &state) {
    test::FakeEnv fake;
    ViewHost host(kVariant400, fake.env, test::shippedTexts());
    TQIRO &q = host.model();
    q.FormCreate();
    // Every map point 50, so 200 steps up stay within a byte.
    Bytes block = test::settingsBlock(5, 9, 11);
    std::fill(block.begin() + 66, block.begin() + 312, std::uint8_t(50));
    host.afterCoreEvent([&] { concerns(q).settingsView.Pokaz_ustawienia(block); });
    host.show();
    auto *tabs = host.window().findChild<QTabWidget *>(QStringLiteral("tab_control"));
    auto *chart = host.window().findChild<QChartView *>(QStringLiteral("Chart1"));
    // The spin's upper half, named in the window's language.
    const QString upName = QString::fromStdString(q.texts().message(own::NameUp, "Up"));
    QToolButton *up = nullptr;
    for (auto *b : host.window().findChildren<QToolButton *>())
        if (b->accessibleName() == upName)
            up = b;
    if (!tabs || !chart || !up) {
        state.SkipWithError("no map chart or spin button");
        return;
    }
    const auto &pages = q.w.tab_control.pages;
    tabs->setCurrentIndex(
        int(std::find(pages.begin(), pages.end(), &q.w.TabSheet4) - pages.begin()));
    settle(300);
    PaintWatch watch(chart->viewport());

    std::vector<double> ms;
    for (auto _ : state) {
        settle(25);
        watch.painted = false;
        QElapsedTimer t;
        t.start();
        up->click();
        if (!untilPainted(watch, t)) {
            state.SkipWithError("the map chart was not painted");
            break;
        }
        record(state, ms, t);
    }
    reportMs(state, ms);
}
BENCHMARK(BM_MapSpinStepToPainted)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
