// The Mapa tab's view: the map chart shows the decoded map in the selection's
// colours, and clicks on the paint box count in its 652 px scale.

#include <gtest/gtest.h>

#include <QTest>
#include <QtCharts/QChartView>
#include <QtCharts/QXYSeries>

#include "support/command_rig.h"
#include "ui/main_window.h"
#include "ui/map_page.h"

namespace qiro::test {
namespace {

struct MapView : ::testing::Test {
    WindowHarness h;
    QiroWindow view{*h.q};
    MapView() {
        h.q->FormCreate();
        view.sync();
    }
    QXYSeries *mapSeries() {
        for (auto *v : view.findChildren<QChartView *>())
            for (auto *s : v->chart()->series())
                if (s->objectName() == QStringLiteral("Series1"))
                    return qobject_cast<QXYSeries *>(s);
        return nullptr;
    }
    QColor colourAt(QXYSeries *s, int i) {
        return s->pointConfiguration(i).value(QXYSeries::PointConfiguration::Color).value<QColor>();
    }
};

TEST_F(MapView, AfterADecodeTheMapSeriesHoldsEveryPointInTheSelectionsColours) {
    auto *s = mapSeries();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->count(), 0);
    view.act([&] { concerns(h.q).mapEditors.PaintBox1MouseDown({60, 0, true}); });
    view.act([&] { concerns(h.q).settingsView.Pokaz_ustawienia(settingsBlock(5, 9, 11)); });
    ASSERT_EQ(s->count(), 246);
    EXPECT_DOUBLE_EQ(s->at(0).x(), 1.0);
    EXPECT_DOUBLE_EQ(s->at(245).x(), 25.5);
    EXPECT_DOUBLE_EQ(s->at(10).y(), 1.0);
    for (int i = 0; i < 246; ++i)
        EXPECT_EQ(colourAt(s, i), i < 24 ? QColor(0, 255, 0) : QColor(0, 0, 255)) << i;
    // A right click clears the selection: all blue again.
    view.act([&] { concerns(h.q).mapEditors.PaintBox1MouseDown({5, 0, false, true}); });
    EXPECT_EQ(colourAt(s, 0), QColor(0, 0, 255));
}

TEST_F(MapView, PaintBoxClicksCountInItsOwnWidth) {
    EXPECT_EQ(MapPage::paintBoxPixel(60, 652), 60);
    EXPECT_EQ(MapPage::paintBoxPixel(30, 326), 60);
    EXPECT_EQ(MapPage::paintBoxPixel(651, 1304), 326);
    view.resize(1020, 745);
    view.show();
    auto *tabs = view.findChild<QTabWidget *>(QStringLiteral("tab_control"));
    ASSERT_TRUE(tabs);
    tabs->setCurrentIndex(2); // Mapa
    auto *box = view.findChild<QWidget *>(QStringLiteral("PaintBox1"));
    ASSERT_TRUE(box);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->width() > 100; }));
    const int x = box->width() / 2;
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_EQ(concerns(h.q).mapEditors.selection.S, MapPage::paintBoxPixel(x, box->width()));
    EXPECT_NEAR(concerns(h.q).mapEditors.selection.S, 326, 1);
}

} // namespace
} // namespace qiro::test
