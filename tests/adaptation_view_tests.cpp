// The Adaptacja and Oscyloskop pages and the curves on the map charts: the
// user's act reaches the handler, and the state it leaves reaches the widgets.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QtCharts/QChartView>
#include <QtCharts/QXYSeries>

#include "support/command_rig.h"
#include "ui/main_window.h"
#include "ui/trend_widget.h"

namespace qiro::test {
namespace {

// A live frame of a warm running engine (2000 rpm, reducer at 80 °C).
Bytes engineFrame(std::uint8_t index = 0) {
    // The same fields and values as the engine frames in the adaptation run tests: petrol 60, rpm
    // 20, P1 100, MAP 40, multiplier 100, reducer 80 and gas 30. `index` lands in byte 36, which
    // feedCurves uses as the sample index.
    Bytes f = echoReply(0x55, 57);
    f[4] = 0x01;
    f[6] = 60;
    f[21] = 20;
    f[24] = 100;
    f[26] = 40;
    f[28] = 100;
    f[32] = 80;
    f[33] = 30;
    f[34] = f[35] = f[48] = 0xFF;
    f[36] = index;
    return f;
}

// The base rig is constructed first, so `q` exists before `view` wraps it. The window connects,
// shows and syncs once before any test touches a widget.
struct PageView : CommandRig {
    explicit PageView(const Variant &v = kVariant400, const Bytes &block = settingsBlock(5, 9, 11))
        : CommandRig(v), view(*q) {
        connect(block);
        view.show();
        view.sync();
    }
    // Looks the control up by name. A miss records a failure and returns nullptr instead of
    // stopping the test.
    template <typename T> T *widget(const Control &c) {
        auto *w = view.findChild<T *>(QString::fromStdString(c.name()));
        EXPECT_TRUE(w) << c.name();
        return w;
    }
    QTabWidget *tabs() { return view.findChild<QTabWidget *>(QStringLiteral("tab_control")); }
    // Qt's indexOf gives -1 when the page is not in the tab widget.
    int pageIndex(const TabSheet &t) {
        return tabs()->indexOf(view.findChild<QWidget *>(QString::fromStdString(t.name())));
    }
    // A left click on a page's tab, as the user turns pages.
    void clickTab(const TabSheet &t) {
        // Clicks the centre of the tab's rectangle on the bar, so the click goes through Qt's own
        // tab switching.
        auto *bar = tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pageIndex(t)).center());
    }
    bool contains(const std::vector<Bytes> &v, const Bytes &b) {
        return std::find(v.begin(), v.end(), b) != v.end();
    }
    QiroWindow view;
};

// A click on a radio's mark.
void clickRadio(QRadioButton *r) {
    // 8 px from the left edge, halfway down.
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(8, r->height() / 2));
}

TEST(AdaptationPage, StartAndStopReachTheRunAndTheWindowShowsItsRunningState) {
    PageView p;
    auto &w = p.w();
    w.Adaptacja_info.caption = "earlier";
    // Turning to the page is what blanks the "earlier" text.
    p.clickTab(w.TabSheet3);
    ASSERT_EQ(p.tabs()->currentIndex(), p.pageIndex(w.TabSheet3));
    // Shown, the page blanks its information text.
    auto *info = p.widget<QLabel>(w.Adaptacja_info);
    EXPECT_EQ(info->text(), QStringLiteral(" "));

    auto *start = p.widget<QPushButton>(w.Button_start);
    auto *stop = p.widget<QPushButton>(w.Button_stop);
    auto *bar = p.widget<QProgressBar>(w.Adaptacja_progres);
    // No frame has arrived yet, so START is refused with row 13 and the step stays at -1.
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_FALSE(p.fake.dialogs.shown.empty());
    EXPECT_EQ(p.fake.dialogs.shown.back(), p.core().text(13)); // the engine stands
    EXPECT_EQ(p.core().Adaptation_step, -1);
    EXPECT_TRUE(start->isEnabled());

    // One live frame at 2000 rpm with the reducer at 80 °C, which passes both START checks.
    p.view.act([&] { concerns(p.q).liveView.Pokaz_parametry(engineFrame()); });
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_EQ(p.core().Adaptation_step, 0);
    auto *panel = p.view.findChild<QWidget *>(QStringLiteral("Panel1Gora"));
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_FALSE(start->isEnabled());
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_TRUE(bar->isEnabled());
    // The menus are QActions looked up by their object names.
    for (const char *menu : {"Pliki1", "PortCOM", "Jazyk"}) {
        auto *a = p.view.findChild<QAction *>(QString::fromLatin1(menu));
        ASSERT_TRUE(a) << menu;
        EXPECT_FALSE(a->isEnabled()) << menu;
    }
    EXPECT_EQ(info->text().toStdString(), p.core().text(17));
    // The mouse no longer turns the pages while it runs.
    p.clickTab(w.TabSheet1);
    EXPECT_EQ(p.tabs()->currentIndex(), p.pageIndex(w.TabSheet3));

    // One step run by hand puts the bar at 7, as step 0 does in a full run.
    p.view.act([&] { concerns(p.q).adaptation.Adaptacja_TimerTimer(); });
    EXPECT_EQ(bar->value(), 7);
    p.settle();

    // STOP restores everything START locked, queues the stop command and shows the cancel text.
    // Tabs turn again afterwards.
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_EQ(p.core().Adaptation_step, -1);
    EXPECT_TRUE(p.contains(p.queued(), Bytes{0x05, 0x00}));
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_TRUE(start->isEnabled());
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(info->text().toStdString(), p.core().text(20));
    p.clickTab(w.TabSheet1);
    EXPECT_EQ(p.tabs()->currentIndex(), p.pageIndex(w.TabSheet1));
}

TEST(AdaptationPage, TheInformationTextShowsEveryLine) {
    PageView p;
    // The caption's CRLF reaches the label as a single LF, and the decimal comma is shown as
    // given.
    p.view.act([&] { p.w().Adaptacja_info.caption = "Proszę czekać\r\nKorekta =1,02"; });
    EXPECT_EQ(p.widget<QLabel>(p.w().Adaptacja_info)->text(),
              QString::fromUtf8("Proszę czekać\nKorekta =1,02"));
}

TEST(OscilloscopePage, ARadioPicksThePairAndTheTraceShowsItsNamesAndTops) {
    PageView p;
    auto &w = p.w();
    p.clickTab(w.TabSheet7);
    auto *trend = p.widget<TrendWidget>(w.Oscyloskop);
    auto *mapP1 = p.widget<QRadioButton>(w.OSC_MAP_P1);
    auto *lambda2 = p.widget<QRadioButton>(w.RPM_LAMBDA2);
    // A click on the mark checks the model's radio and retitles both trace channels, with tops of
    // 250 for MAP and 4 for P1.
    clickRadio(mapP1);
    EXPECT_TRUE(w.OSC_MAP_P1.checked);
    EXPECT_EQ(trend->channelText(0), QStringLiteral("MAP[kPa] "));
    EXPECT_EQ(trend->channelText(1), QStringLiteral("P1 [bar]"));
    EXPECT_EQ(trend->channelTop(0), 250);
    EXPECT_EQ(trend->channelTop(1), 4);

    // Checking the second radio unchecks the first in both the widget and the model.
    clickRadio(lambda2);
    EXPECT_FALSE(mapP1->isChecked());
    EXPECT_TRUE(lambda2->isChecked());
    EXPECT_FALSE(w.OSC_MAP_P1.checked);
    EXPECT_EQ(trend->channelText(1), QStringLiteral("LAMBDA2 [V]"));
    // A checked radio clicked again stays checked.
    clickRadio(lambda2);
    EXPECT_TRUE(lambda2->isChecked());

    // The trace repaints when it took a column, not otherwise.
    EXPECT_FALSE(trend->refresh());
    p.fake.clock.advance(trace::Trace::kStepMs);
    EXPECT_TRUE(trend->refresh());

    // A connect unchecks the lambda pairs: the view shows none checked.
    p.view.act([&] { concerns(p.q).oscilloscope.clearLambdaPairs(); });
    for (auto *r : w.oscilloscopeChannel.members)
        EXPECT_FALSE(p.widget<QRadioButton>(*r)->isChecked()) << r->name();
    EXPECT_EQ(trend->channelText(1), QStringLiteral("LAMBDA2 [V]"));
}

// Assistive technology's actions on a pair's radio take the pair as a click
// does: the radio reads as checked, the trace shows the pair's names and tops,
// and the next frame feeds it.
TEST(OscilloscopePage, AssistiveTechnologyTakesAPairAsAClickDoes) {
    // Two fresh windows per action, one driven by assistive technology and one by the mouse, so
    // their states can be compared field by field.
    for (const QString &action :
         {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()}) {
        SCOPED_TRACE(action.toStdString());
        PageView byAction, byClick;
        for (PageView *p : {&byAction, &byClick})
            p->clickTab(p->w().TabSheet7);
        auto *radio = byAction.widget<QRadioButton>(byAction.w().OSC_MAP_P1);
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(radio);
        // ASSERT, since both the interface and its action part are dereferenced below.
        ASSERT_TRUE(a && a->actionInterface());
        EXPECT_EQ(a->role(), QAccessible::RadioButton);
        EXPECT_TRUE(a->state().checkable);
        EXPECT_FALSE(a->state().checked);
        EXPECT_TRUE(a->actionInterface()->actionNames().contains(action));
        a->actionInterface()->doAction(action);
        clickRadio(byClick.widget<QRadioButton>(byClick.w().OSC_MAP_P1));
        EXPECT_TRUE(a->state().checked);

        for (PageView *p : {&byAction, &byClick})
            p->view.act([&] { concerns(p->q).liveView.Pokaz_parametry(engineFrame()); });
        const auto &w = byAction.w();
        const auto &fed = w.Oscyloskop.trend.channels;
        // A nonzero MAP keeps the comparisons below from passing on zeros alone.
        ASSERT_NE(w.Slala_P_MAP.value, 0);
        EXPECT_TRUE(w.OSC_MAP_P1.checked);
        // The fed channels carry the values of the pair's scale widgets.
        EXPECT_FLOAT_EQ(fed[0].value, float(w.Slala_P_MAP.value));
        EXPECT_FLOAT_EQ(fed[1].value, float(w.Skala_P1_MAP.value));
        const auto &clicked = byClick.w().Oscyloskop.trend.channels;
        // The values, the upper values, the titles and the tops must all agree between the two
        // windows, channel by channel.
        for (int ch : {0, 1}) {
            EXPECT_EQ(fed[ch].value, clicked[ch].value);
            EXPECT_EQ(fed[ch].valueTo, clicked[ch].valueTo);
            auto *trend = byAction.widget<TrendWidget>(w.Oscyloskop);
            auto *clickedTrend = byClick.widget<TrendWidget>(byClick.w().Oscyloskop);
            EXPECT_EQ(trend->channelText(ch), clickedTrend->channelText(ch));
            EXPECT_EQ(trend->channelTop(ch), clickedTrend->channelTop(ch));
        }
        EXPECT_EQ(byAction.widget<TrendWidget>(w.Oscyloskop)->channelText(0),
                  QStringLiteral("MAP[kPa] "));
    }
}

// Returns nullptr when the chart is missing or has too few series. qobject_cast also returns
// nullptr if the series is not an XY series.
QXYSeries *seriesOf(QiroWindow &view, const char *chart, int i) {
    auto *v = view.findChild<QChartView *>(QString::fromLatin1(chart));
    if (!v || v->chart()->series().size() <= i)
        return nullptr;
    return qobject_cast<QXYSeries *>(v->chart()->series()[i]);
}

// Frames that carry rising petrol and gas curves from sample index `from` on;
// the last one, at index 129, rebuilds.
void feedCurves(PageView &p, int from = 0) {
    // Steps of 3 always end at 129. With `from` 0 that is 44 frames (0, 3, …, 129); with 30 it is
    // 30 to 129, since 99 divides by 3.
    for (int k = from; k <= 129; k += 3) {
        Bytes f = engineFrame(std::uint8_t(k));
        // Petrol and gas values rise with k, so later bins hold larger values.
        f[38] = std::uint8_t(20 + k), f[40] = std::uint8_t(21 + k), f[41] = std::uint8_t(22 + k);
        f[42] = std::uint8_t(15 + k), f[44] = std::uint8_t(16 + k), f[46] = std::uint8_t(17 + k);
        f[47] = 3;
        p.view.act([&] { concerns(p.q).liveView.Pokaz_parametry(f); });
    }
}

// Series 3, 4 and 5 of Chart1 are the marker, gas and petrol curves.
TEST(CurvesOnTheMapCharts, ARebuildShowsOnBothChartsAndOnlyTheMarkerMovesBetween) {
    PageView p;
    auto *marker = seriesOf(p.view, "Chart1", 3);
    auto *gas = seriesOf(p.view, "Chart1", 4);
    auto *petrol = seriesOf(p.view, "Chart1", 5);
    ASSERT_TRUE(marker && gas && petrol);
    feedCurves(p);
    const auto &model = concerns(p.q).curves.Chart1;
    ASSERT_FALSE(model.Wykres_Petrol.empty());
    ASSERT_EQ(petrol->count(), int(model.Wykres_Petrol.size()));
    ASSERT_EQ(gas->count(), int(model.Wykres_Gaz.size()));
    EXPECT_EQ(petrol->at(0), QPointF(model.Wykres_Petrol[0].first, model.Wykres_Petrol[0].second));
    // The marker is drawn with four points.
    EXPECT_EQ(marker->count(), 4);
    // Chart2's series 3 to 7 match Chart1's point for point after a rebuild.
    for (int i : {3, 4, 5, 6, 7}) {
        auto *copy = seriesOf(p.view, "Chart2", i);
        auto *own = seriesOf(p.view, "Chart1", i);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->points(), own->points()) << i;
    }

    // A frame outside 128..134 moves the marker and leaves the curves as drawn.
    int curveRedraws = 0, markerRedraws = 0;
    // The signals are connected after the rebuild, so only later redraws are counted.
    QObject::connect(petrol, &QXYSeries::pointsReplaced, [&] { ++curveRedraws; });
    QObject::connect(marker, &QXYSeries::pointsReplaced, [&] { ++markerRedraws; });
    p.view.act([&] { concerns(p.q).liveView.Pokaz_parametry(engineFrame(10)); });
    EXPECT_EQ(curveRedraws, 0);
    EXPECT_EQ(markerRedraws, 1);
    // A sync alone does not redraw the marker again.
    p.view.sync();
    EXPECT_EQ(markerRedraws, 1);
}

TEST(CurvesOnTheMapCharts, EachCurveRunsInAscendingTimeOnBothCharts) {
    PageView p;
    // Starting at index 30 leaves the lowest bins out of the curves.
    feedCurves(p, 30); // the lowest bins' means lie above 5, as real MAP values do
    for (const char *chart : {"Chart1", "Chart2"})
        for (int i : {4, 5}) {
            auto *curve = seriesOf(p.view, chart, i);
            ASSERT_TRUE(curve);
            const auto pts = curve->points();
            ASSERT_GT(pts.size(), 2) << chart << " " << i;
            // Non-decreasing x, so equal neighbours pass.
            for (qsizetype k = 1; k < pts.size(); ++k)
                EXPECT_LE(pts[k - 1].x(), pts[k].x()) << chart << " series " << i << " point " << k;
        }
}

TEST(CurvesOnTheMapCharts, TheOldestBuildDrawsOnItsOneChart) {
    // The oldest variant, with its own settings block, has no Chart2.
    PageView p(kVariant105, settingsBlock(3, 7, 7));
    EXPECT_FALSE(p.view.findChild<QChartView *>(QStringLiteral("Chart2")));
    feedCurves(p);
    auto *petrol = seriesOf(p.view, "Chart1", 5);
    ASSERT_TRUE(petrol);
    // Its curves still rebuild on Chart1, matching the model's petrol points.
    EXPECT_EQ(petrol->count(), int(concerns(p.q).curves.Chart1.Wykres_Petrol.size()));
    EXPECT_GT(petrol->count(), 0);
}

} // namespace
} // namespace qiro::test
