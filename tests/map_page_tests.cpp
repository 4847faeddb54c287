// The Mapa tab's view driven as the user drives it: mouse and keys on the real
// widgets reach the map editors through the wiring, and the charts show the
// result.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLocale>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>
#include <QtCharts/QXYSeries>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "support/command_rig.h"
#include "ui/main_window.h"
#include "ui/map_widgets.h"

namespace qiro::test {
namespace {

using Queue = std::vector<Bytes>;

// Expected point colours on the map series: lime for points inside the selection and blue for the
// rest, compared point by point against what colourAt reads.
const QColor kBlueQ(0, 0, 255), kLimeQ(0, 255, 0);

// The expected map write is 247 bytes. Byte 0 is 0x0B and bytes 1 to 246 each hold the value. So
// byte i carries map point i, one byte for each of the 246 points on Chart1.
Bytes mapWrite(int value) {
    Bytes b(247, std::uint8_t(value));
    b[0] = 0x0B;
    return b;
}

// A connected 4.00 window, every map point 100, shown large enough that the
// paint box is wider than its 652 px, on the Mapa tab.
struct MapWindow {
    // Members are built in declaration order, so rig must come before view, which is built from
    // *rig.q.
    CommandRig rig;
    QiroWindow view{*rig.q};

    MapWindow() {
        // The core is created and connected, and the view synced, before the window is shown, so
        // the first paint already reflects a connected map.
        rig.q->FormCreate();
        rig.connect();
        view.sync();
        view.resize(1400, 900);
        view.show();
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
        // The Mapa tab's index is the position of TabSheet4 in the model's page list, which the
        // QTabWidget's order is expected to follow.
        const auto &pages = rig.w().tab_control.pages;
        const int mapa =
            int(std::find(pages.begin(), pages.end(), &rig.w().TabSheet4) - pages.begin());
        tabs()->setCurrentIndex(mapa);
        // This waits until the paint box is wider than 652 px, so each of its 652 logical pixels
        // is reached by at least one widget pixel and clickBox can hit any of them.
        EXPECT_TRUE(QTest::qWaitFor([&] { return box()->width() > 652; }));
    }
    ~MapWindow() { view.hide(); }

    // A missing child records a non-fatal failure naming it, and the call returns null.
    template <typename T = QWidget> T *find(const char *name) {
        auto *w = view.findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QTabWidget *tabs() { return find<QTabWidget>("tab_control"); }
    QWidget *box() { return find("PaintBox1"); }
    QChartView *chart(const char *name) { return find<QChartView>(name); }
    QXYSeries *series(const char *chartName, int i) {
        return qobject_cast<QXYSeries *>(chart(chartName)->chart()->series()[i]);
    }
    // The spin half that steps "Up" or "Down".
    QToolButton *spinHalf(const QString &name) {
        // Both spin halves share the object name AbSpinButton1, so they are told apart only by
        // their arrow type.
        const auto arrow = name == QLatin1String("Up") ? Qt::UpArrow : Qt::DownArrow;
        for (auto *b : view.findChildren<QToolButton *>(QStringLiteral("AbSpinButton1")))
            if (b->arrowType() == arrow)
                return b;
        ADD_FAILURE() << name.toStdString();
        return nullptr;
    }
    void openEditor(int page) {
        auto *inner = find<QTabWidget>("PageControl1");
        inner->setCurrentIndex(page);
        QApplication::processEvents();
    }
    // One-based: v(1) reads Correction_map[0], the first map point.
    int v(int i) { return rig.core().Correction_map[std::size_t(i - 1)].value; }

    // A click on the paint box at the widget pixel that counts as px of its 652.
    void clickBox(int px, Qt::MouseButton b = Qt::LeftButton) {
        const int width = box()->width();
        // The scan moves right from the left edge and clicks the first widget x that maps to px;
        // ASSERT_LT ends only this helper when none does.
        int x = 0;
        while (x < width && mapview::paintBoxPixel(x, width) != px)
            ++x;
        ASSERT_LT(x, width) << px;
        QTest::mouseClick(box(), b, {}, QPoint(x, 5));
    }
    // The knot chart's widget point of a time and multiplier.
    QPoint onKnotChart(double t, double y) {
        auto *v = chart("Chart2");
        // mapToPosition gives chart coordinates on the given series' axes. The two scene mappings
        // turn these into the view's widget coordinates, which QTest clicks need.
        const QPointF at = v->chart()->mapToPosition(QPointF(t, y), series("Chart2", 0));
        return v->mapFromScene(v->chart()->mapToScene(at));
    }
    // The next poll answered with the frame, and the view brought up to date.
    void answerPoll(const Bytes &f) {
        // This ticks up to 20 times, stopping at the first tick that writes a new frame with byte
        // 1 equal to 0x55. The scrambled frame is then delivered as that poll's answer. If no such
        // frame appears, the answer is delivered anyway.
        for (int i = 0; i < 20; ++i) {
            const std::size_t before = rig.fake.port.writes.size();
            rig.tick();
            if (rig.fake.port.writes.size() > before && rig.lastFrame().at(1) == 0x55)
                break;
        }
        rig.fake.port.deliver(scrambled(f));
        // One more tick lets the rig take the delivered frame; syncChanged and processEvents then
        // carry it into the charts.
        rig.tick();
        view.syncChanged();
        QApplication::processEvents();
    }
    static QColor colourAt(QXYSeries *s, int i) {
        // A point without its own colour gives an invalid QVariant and so an invalid QColor, which
        // equals neither kBlueQ nor kLimeQ.
        return s->pointConfiguration(i).value(QXYSeries::PointConfiguration::Color).value<QColor>();
    }
};

// gtest's Test is the first base, and MapWindow is built after it, so each TEST_F gets its own
// connected window on the Mapa tab.
struct MapView : ::testing::Test, MapWindow {};

TEST_F(MapView, PaintBoxClicksCountInItsOwn652Pixels) {
    // paintBoxPixel scales a widget x into the box's 652 pixels: 30 of 326 gives 60, and 651 of
    // 1304 gives 326.
    EXPECT_EQ(mapview::paintBoxPixel(60, 652), 60);
    EXPECT_EQ(mapview::paintBoxPixel(30, 326), 60);
    EXPECT_EQ(mapview::paintBoxPixel(651, 1304), 326);
    const int x = box()->width() / 2;
    QTest::mouseClick(box(), Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_EQ(concerns(rig.q).mapEditors.selection.S, mapview::paintBoxPixel(x, box()->width()));
    // The middle of any width lands within one pixel of 326, half of 652.
    EXPECT_NEAR(concerns(rig.q).mapEditors.selection.S, 326, 1);
}

TEST_F(MapView, ASelectionClickColoursTheMapAndARightClickClearsIt) {
    auto *s = series("Chart1", 0);
    // The 246 points run from 1.0 to 25.5 ms in 0.1 ms steps, since 1.0 + 245 × 0.1 = 25.5. Each y
    // is the map value over 100, so the value 100 shows as 1.0.
    ASSERT_EQ(s->count(), 246);
    EXPECT_DOUBLE_EQ(s->at(0).x(), 1.0);
    EXPECT_DOUBLE_EQ(s->at(245).x(), 25.5);
    EXPECT_DOUBLE_EQ(s->at(10).y(), 1.0);
    auto *panel = find("Panel4");
    // Panel4 is 97 px high while nothing is selected.
    EXPECT_EQ(panel->height(), 97);

    clickBox(60); // left-open: points 1 to 24 lime
    for (int i = 0; i < 246; ++i)
        ASSERT_EQ(colourAt(s, i), i < 24 ? kLimeQ : kBlueQ) << i;
    // Panel4 grows to 130 px once a selection exists.
    EXPECT_EQ(panel->height(), 130);
    EXPECT_EQ(series("Chart1", 1)->count(), 2) << "the start marker";
    EXPECT_TRUE(spinHalf("Up")->isEnabled());

    // A second left click closes the selection on its other side; the right click then clears it
    // wherever it lands.
    clickBox(200); // two-sided now
    clickBox(5, Qt::RightButton);
    EXPECT_EQ(colourAt(s, 0), kBlueQ);
    EXPECT_EQ(series("Chart1", 1)->count(), 0);
    EXPECT_EQ(panel->height(), 97);
}

TEST_F(MapView, TheSpinHalvesStepTheMapAndWriteIt) {
    // With no selection, Up steps the whole map: all 246 values go from 100 to 101 in one map
    // write. A second 21-byte command beginning 0x20 follows it.
    QTest::mouseClick(spinHalf("Up"), Qt::LeftButton);
    EXPECT_EQ(rig.queued(), (Queue{mapWrite(101), {0x20, 0,    0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                   0x0A, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}}));
    EXPECT_DOUBLE_EQ(series("Chart1", 0)->at(100).y(), 1.01);
    // While the write awaits its echo a step does nothing.
    QTest::mouseClick(spinHalf("Up"), Qt::LeftButton);
    EXPECT_EQ(v(1), 101);
    // settle lets the write's echo arrive, after which Down is taken and the map returns to 100.
    rig.settle();
    QTest::mouseClick(spinHalf("Down"), Qt::LeftButton);
    EXPECT_EQ(v(1), 100);
    EXPECT_DOUBLE_EQ(series("Chart1", 0)->at(100).y(), 1.00);
}

TEST_F(MapView, TheZoomPanelHalvesTheTimeAxisAndHoverShowsItBold) {
    auto *zoom = find<QLabel>("zoom");
    auto *bottom = qobject_cast<QValueAxis *>(chart("Chart1")->chart()->axes(Qt::Horizontal)[0]);
    // Each click on the zoom label toggles the time axis between 25.5 and 12.75 ms; hovering bolds
    // the label until the mouse leaves.
    QTest::mouseClick(zoom, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(bottom->max(), 12.75);
    EXPECT_EQ(zoom->text(), QStringLiteral(">> [ms] <<"));
    QTest::mouseMove(zoom, QPoint(5, 5));
    EXPECT_TRUE(zoom->font().bold());
    QTest::mouseMove(chart("Chart1")->viewport(), QPoint(5, 5));
    EXPECT_FALSE(zoom->font().bold());
    QTest::mouseClick(zoom, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(bottom->max(), 25.5);
}

TEST_F(MapView, KnotsAreAddedWithTheMouseRaisedWithTheKeysAndDroppedOnLeavingThePage) {
    // Page 2 of PageControl1 holds Chart2. On it, series 1 holds the knots, series 2 the selected
    // knot's marker and series 3 the operating point.
    openEditor(2);
    auto *knots = series("Chart2", 1);
    ASSERT_EQ(knots->count(), 2) << "the end knots";
    auto *keys = find("Ed_chart2");

    // A right click adds a knot and gives the keys to Ed_chart2. At 6.0 ms the knot is map point
    // (6.0 − 1.0) / 0.1 + 1 = 51. Key_Up therefore raises v(51), and byte 51 of the queued write,
    // to 101.
    QTest::mouseClick(chart("Chart2")->viewport(), Qt::RightButton, {}, onKnotChart(6.0, 1.0));
    ASSERT_EQ(knots->count(), 3);
    EXPECT_EQ(QApplication::focusWidget(), keys);
    QTest::keyClick(keys, Qt::Key_Up);
    EXPECT_EQ(v(51), 101);
    ASSERT_FALSE(rig.queued().empty());
    EXPECT_EQ(rig.queued()[0][51], 101);
    EXPECT_EQ(series("Chart2", 2)->count(), 1) << "the selected knot's marker";

    // A left click off the knots picks a map point: the marker goes.
    QTest::mouseClick(chart("Chart2")->viewport(), Qt::LeftButton, {}, onKnotChart(15.0, 1.0));
    EXPECT_EQ(series("Chart2", 2)->count(), 0);
    // A left click on the knot selects it again; Delete removes it.
    QTest::mouseClick(chart("Chart2")->viewport(), Qt::LeftButton, {}, onKnotChart(6.0, 1.01));
    EXPECT_EQ(series("Chart2", 2)->count(), 1);
    QTest::keyClick(keys, Qt::Key_Delete);
    EXPECT_EQ(knots->count(), 2);

    QTest::mouseClick(chart("Chart2")->viewport(), Qt::RightButton, {}, onKnotChart(10.0, 1.0));
    ASSERT_EQ(knots->count(), 3);
    // Leaving the page drops the knot added at 10 ms, though it was never deleted.
    openEditor(0); // the focus leaves the page: a full redraw, the end knots alone
    EXPECT_EQ(knots->count(), 2);
}

TEST_F(MapView, EnteringTheTabAsksToUnblockALockedPetrolMap) {
    // The test moves off the Mapa tab first, so that selecting it again runs the page's show
    // handler.
    tabs()->setCurrentIndex(0);
    view.act([&] { rig.w().wykres_CheckBox.checked = true; });
    // The single queued answer is yes. Entering the tab must ask one question, text(21), and the
    // yes queues the command 0x29 0x00.
    rig.fake.dialogs.answers = {true};
    const auto &pages = rig.w().tab_control.pages;
    tabs()->setCurrentIndex(
        int(std::find(pages.begin(), pages.end(), &rig.w().TabSheet4) - pages.begin()));
    ASSERT_EQ(rig.fake.dialogs.asked.size(), 1u);
    EXPECT_EQ(rig.fake.dialogs.asked[0], rig.core().text(21));
    EXPECT_EQ(rig.queued(), (Queue{{0x29, 0x00}}));
}

// The map page is left alone while another page is in view and takes the
// map read meanwhile when it comes into view.
TEST(MapOutOfView, TheChartTakesTheMapReadWhileAnotherPageWasInView) {
    CommandRig rig;
    QiroWindow view{*rig.q};
    // The window is shown without the Mapa tab ever being selected.
    rig.q->FormCreate();
    view.sync();
    view.resize(1400, 900);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    auto *chart = view.findChild<QChartView *>(QStringLiteral("Chart1"));
    ASSERT_TRUE(chart);
    auto *map = qobject_cast<QXYSeries *>(chart->chart()->series()[0]);
    const int before = map->count();

    // Connecting reads the map, but Chart1 keeps its earlier point count while its page is out of
    // view.
    rig.connect();
    view.syncChanged(); // as the host follows the link's changes
    QApplication::processEvents();
    EXPECT_EQ(map->count(), before) << "visited while out of view";

    const auto &pages = rig.w().tab_control.pages;
    auto *tabs = view.findChild<QTabWidget *>(QStringLiteral("tab_control"));
    // Bringing the page into view fills Chart1 with the 246 points read meanwhile, each at 1.00.
    tabs->setCurrentIndex(
        int(std::find(pages.begin(), pages.end(), &rig.w().TabSheet4) - pages.begin()));
    QApplication::processEvents();
    ASSERT_EQ(map->count(), 246);
    EXPECT_DOUBLE_EQ(map->at(100).y(), 1.00);
    view.hide();
}

TEST_F(MapView, TheKnotChartsKeyReceiverDrawsNothing) {
    openEditor(2);
    auto *keys = find("Ed_chart2");
    // The key receiver is focused for the first grab and hidden for the second. Equal images of
    // the same rectangle mean it paints nothing over Chart2.
    keys->setFocus();
    const QRect at = keys->geometry();
    const QImage with = chart("Chart2")->grab(at).toImage();
    keys->hide();
    const QImage without = chart("Chart2")->grab(at).toImage();
    EXPECT_EQ(with, without);
}

// The operating point shows on both map charts as a circle where its dashed
// lines meet.
TEST_F(MapView, TheOperatingPointIsACircle) {
    Bytes f = liveFrame();
    // The time and pressure bytes put the operating point at 4.5 ms and 60 kPa, as the test's
    // comments state.
    f[6] = 45;  // 4.5 ms
    f[26] = 60; // 60 kPa
    answerPoll(f);
    for (const auto &[name, page] : {std::pair("Chart1", 0), std::pair("Chart2", 2)}) {
        SCOPED_TRACE(name);
        // Each chart is checked on its own page, since Chart2 draws only while page 2 is shown.
        openEditor(page);
        auto *marker = series(name, 3);
        ASSERT_EQ(marker->count(), 4);
        auto *v = chart(name);
        const QPoint at = v->mapFromScene(
            v->chart()->mapToScene(v->chart()->mapToPosition(QPointF(4.5, 60), marker)));
        const QImage img = v->viewport()->grab().toImage();
        // The grabbed image is in device pixels while at is in widget pixels, so each sample point
        // is scaled by the device pixel ratio.
        const qreal dpr = img.devicePixelRatio();
        // Off both lines, diagonally from the point: inside the circle.
        for (const QPoint d : {QPoint(2, 2), QPoint(-2, 2), QPoint(2, -2), QPoint(-2, -2)}) {
            const QColor c = img.pixelColor(((at + d).toPointF() * dpr).toPoint());
            EXPECT_TRUE(c.red() > 200 && c.green() < 100 && c.blue() < 100)
                << d.x() << "," << d.y() << ": " << c.name().toStdString();
        }
    }
}

// The labels of a chart axis, read from the chart's scene: those left of the
// plot area (left) or below it (bottom) that read as numbers.
std::vector<QString> axisLabels(QChartView *v, Qt::Alignment side) {
    // The plot area is mapped into scene coordinates so it can be compared with the labels' scene
    // rectangles.
    const QRectF area = v->chart()->mapToScene(v->chart()->plotArea()).boundingRect();
    std::vector<std::pair<double, QString>> found;
    for (auto *item : v->scene()->items()) {
        auto *text = dynamic_cast<QGraphicsTextItem *>(item);
        if (!text || !text->isVisible() || text->toPlainText().isEmpty())
            continue;
        const QRectF r = text->sceneBoundingRect();
        bool number = false;
        // Only texts the current default locale parses as numbers count, which drops titles such
        // as the "[ms]" caption.
        QLocale().toDouble(text->toPlainText(), &number);
        if (!number)
            continue;
        // There is one pixel of tolerance on each side. Left labels are keyed by −y, so after
        // sorting they read bottom to top; bottom labels are keyed by x, so they read left to
        // right.
        if (side == Qt::AlignLeft && r.right() <= area.left() + 1)
            found.emplace_back(-r.center().y(), text->toPlainText());
        if (side == Qt::AlignBottom && r.top() >= area.bottom() - 1)
            found.emplace_back(r.center().x(), text->toPlainText());
    }
    std::sort(found.begin(), found.end());
    std::vector<QString> labels;
    for (const auto &[pos, t] : found)
        labels.push_back(t);
    return labels;
}

TEST_F(MapView, TheValueAxisReadsInRoundSteps) {
    // Events are processed first so the axes have laid out their labels before the scene is read.
    QApplication::processEvents();
    const auto labels = axisLabels(chart("Chart1"), Qt::AlignLeft);
    ASSERT_GE(labels.size(), 3u);
    std::vector<double> values;
    for (const auto &l : labels)
        values.push_back(QLocale().toDouble(l));
    EXPECT_DOUBLE_EQ(values[0], 0);
    // The step is taken from the first two labels, and every later gap must match it within 1e-9.
    const double step = values[1] - values[0];
    EXPECT_TRUE(std::abs(step - 0.1) < 1e-9 || std::abs(step - 0.2) < 1e-9 ||
                std::abs(step - 0.5) < 1e-9 || std::abs(step - 1) < 1e-9)
        << step;
    for (std::size_t i = 1; i < values.size(); ++i)
        EXPECT_NEAR(values[i] - values[i - 1], step, 1e-9) << labels[i].toStdString();
    // The top label may not exceed 2.57.
    EXPECT_LE(values.back(), 2.57);
}

// Both map charts' time axes, over 1.0 to 25.5 ms and zoomed to 12.75 ms, put
// their labels on round multiples of one round step.
TEST_F(MapView, TheTimeAxesReadInRoundSteps) {
    const double steps[] = {0.1, 0.2, 0.5, 1, 2, 5};
    for (const auto &[name, zoom, page] :
         {std::tuple("Chart1", "zoom", 0), std::tuple("Chart2", "zoom_S", 2)}) {
        openEditor(page);
        for (const double max : {25.5, 12.75}) {
            SCOPED_TRACE(std::string(name) + " to " + std::to_string(max));
            auto *bottom =
                qobject_cast<QValueAxis *>(chart(name)->chart()->axes(Qt::Horizontal)[0]);
            // A click toggles the zoom, so the test clicks only when the axis is not already at
            // the wanted maximum. The windows persist between passes, so the second pass depends
            // on the state the first left behind.
            if (bottom->max() != max)
                QTest::mouseClick(find<QLabel>(zoom), Qt::LeftButton);
            ASSERT_EQ(bottom->max(), max);
            QApplication::processEvents();
            std::vector<double> values;
            for (const auto &l : axisLabels(chart(name), Qt::AlignBottom))
                values.push_back(QLocale().toDouble(l));
            ASSERT_GE(values.size(), 3u);
            const double step = values[1] - values[0];
            EXPECT_TRUE(std::any_of(std::begin(steps), std::end(steps), [&](double s) {
                return std::abs(step - s) < 1e-9;
            })) << step;
            for (std::size_t i = 0; i < values.size(); ++i) {
                // Each label must be a whole multiple of the step, not merely the step apart from
                // its neighbour.
                EXPECT_NEAR(values[i] / step, std::round(values[i] / step), 1e-6) << values[i];
                if (i > 0) {
                    EXPECT_NEAR(values[i] - values[i - 1], step, 1e-9) << values[i];
                }
            }
            EXPECT_GE(values.front(), 1.0);
            EXPECT_LE(values.back(), max);
        }
    }
}

// The knot chart's time axis reads as ",#0.#" in the locale: the locale's
// decimal separator, at most one decimal, none where the value is whole.
struct KnotAxisLocale : ::testing::TestWithParam<QLocale::Language> {
    void SetUp() override {
        // The default locale is saved and restored in TearDown so the other suites keep theirs.
        // The MapWindow is built after the change, so its widgets use the parameter's locale.
        before_ = QLocale();
        QLocale::setDefault(QLocale(GetParam()));
    }
    void TearDown() override { QLocale::setDefault(before_); }
    QLocale before_;
};

TEST_P(KnotAxisLocale, TimeLabelsUseTheLocalesSeparator) {
    const QChar sep = QLocale().decimalPoint().at(0);
    // other is whichever of '.' and ',' the locale does not use as its decimal point.
    const QChar other = sep == '.' ? QChar(',') : QChar('.');
    MapWindow m;
    // A 2200 px window, zoomed to 12.75 ms, makes the time axis fine enough to need tenths.
    m.view.resize(2200, 900);
    m.openEditor(2);
    QTest::mouseClick(m.find<QLabel>("zoom_S"), Qt::LeftButton);
    QApplication::processEvents();
    const auto labels = axisLabels(m.chart("Chart2"), Qt::AlignBottom);
    ASSERT_GE(labels.size(), 3u);
    bool fraction = false;
    for (const auto &l : labels) {
        EXPECT_FALSE(l.contains(other)) << l.toStdString();
        const auto parts = l.split(sep);
        ASSERT_LE(parts.size(), 2) << l.toStdString();
        if (parts.size() == 2) {
            fraction = true;
            EXPECT_EQ(parts[1].size(), 1) << l.toStdString();
            // A fraction is never a lone 0, so whole values show no decimals.
            EXPECT_NE(parts[1], QStringLiteral("0")) << l.toStdString();
        }
    }
    EXPECT_TRUE(fraction) << "a fine enough axis shows tenths";
}

// English uses a decimal point and Polish a decimal comma, so both cases of the separator are
// covered.
INSTANTIATE_TEST_SUITE_P(Locales, KnotAxisLocale,
                         ::testing::Values(QLocale::English, QLocale::Polish));

} // namespace
} // namespace qiro::test
