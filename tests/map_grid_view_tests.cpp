// The map grid on screen, driven with the mouse on the real table view: the
// overview shows every point and the drag selection, a drag zooms, a chosen
// cell turns blue at once and only what changed is repainted, the hints, and
// axis labels that are whole and readable. And the knot chart before any map.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <QtCharts/QChartView>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "form/map_grid.h"
#include "platform/termination.h"
#include "support/command_rig.h"
#include "support/test_access.h"
#include "ui/main_window.h"
#include "ui/map_grid_view.h"

namespace qiro::test {
namespace {

constexpr QRgb kBlueRgb = 0xFF0000FF;
constexpr QRgb kAquaRgb = 0xFF00FFFF;
constexpr QRgb kWhiteRgb = 0xFFFFFFFF;
const char *const kGridHint = "Zaznacz obszar używając lewego przycisku myszy";

// Point i holds 100 + (i % 7) * 5: the map spreads over several rows.
int pointValue(int i) {
    return 100 + (i % 7) * 5;
}

Bytes mapBlock() {
    Bytes b = settingsBlock(5, 9, 11);
    for (int i = 1; i <= 246; ++i)
        b[std::size_t(65 + i)] = std::uint8_t(pointValue(i));
    return b;
}

void clickTab(QTabWidget *tabs, int index) {
    auto *bar = tabs->findChild<QTabBar *>();
    ASSERT_TRUE(bar);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    ASSERT_EQ(tabs->currentIndex(), index);
}

// Records the regions the widget repaints.
class PaintLog : public QObject {
  public:
    explicit PaintLog(QWidget *w) { w->installEventFilter(this); }
    QRegion painted;

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(e)->region();
        return false;
    }
};

// The window shown and active, on the Mapa tab's editor page given.
struct MapTab : ::testing::Test {
    CommandRig rig;
    std::unique_ptr<QiroWindow> window = std::make_unique<QiroWindow>(*rig.q);
    QiroWindow &view = *window;
    QTabWidget *inner = nullptr;

    MapTab() { rig.q->FormCreate(); }
    void open(int editorPage) {
        view.sync();
        view.resize(1020, 745);
        view.show();
        QApplication::setActiveWindow(&view);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        auto *tabs = view.findChild<QTabWidget *>(QStringLiteral("tab_control"));
        inner = view.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        ASSERT_TRUE(tabs && inner);
        const auto &pages = rig.w().tab_control.pages;
        clickTab(tabs,
                 int(std::find(pages.begin(), pages.end(), &rig.w().TabSheet4) - pages.begin()));
        clickTab(inner, editorPage);
    }
};

struct GridView : MapTab {
    MapGridView *grid = nullptr;

    void SetUp() override {
        rig.connect(mapBlock());
        open(1);
        grid = view.findChild<MapGridView *>(QStringLiteral("MAPGrid"));
        ASSERT_TRUE(grid);
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid->viewport()->width() > 300; }));
    }
    QWidget *port() { return grid->viewport(); }
    // The centre of cell (col, row), counted as the grid counts them from 1.
    QPoint at(int col, int row) {
        return grid->visualRect(grid->model()->index(row - 1, col - 1)).center();
    }
    QRect cell(int col, int row) {
        return grid->visualRect(grid->model()->index(row - 1, col - 1));
    }
    QImage shot() { return port()->grab().toImage(); }
    QRgb pixel(const QImage &img, QPoint p) {
        const qreal dpr = img.devicePixelRatio();
        return img.pixel(int(p.x() * dpr), int(p.y() * dpr));
    }
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(port(), Qt::LeftButton, {}, from);
        QTest::mouseMove(port(), (from + to) / 2);
        QTest::mouseMove(port(), to);
    }
    void zoomInto(int left, int top, int right, int bottom) {
        drag(at(left, top), at(right, bottom));
        QTest::mouseRelease(port(), Qt::LeftButton, {}, at(right, bottom));
        ASSERT_TRUE(mapgrid::zoomed(rig.w().MAPGrid));
        settle();
    }
    // Handles events until the view has painted what the last change asked for.
    void settle() {
        PaintLog log(port());
        for (int quiet = 0, pass = 0; quiet < 3 && pass < 100; ++pass) {
            log.painted = QRegion();
            QApplication::processEvents();
            quiet = log.painted.isEmpty() ? quiet + 1 : 0;
        }
    }
    QString tipAt(QPoint p) {
        QHelpEvent e(QEvent::ToolTip, p, port()->mapToGlobal(p));
        QApplication::sendEvent(port(), &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

TEST_F(GridView, TheOverviewShowsEveryPointAndTheDragSelection) {
    const QImage img = shot();
    // The whole map fits the view, every point's cell blue, nothing grey.
    EXPECT_GE(cell(246, 256).right(), port()->width() - 3);
    EXPECT_GE(cell(246, 256).bottom(), port()->height() - 3);
    for (int i = 1; i <= 246; ++i)
        ASSERT_EQ(pixel(img, at(i, mapgrid::rowOf(pointValue(i)))), kBlueRgb) << "point " << i;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_TRUE(img.pixel(x, y) == kBlueRgb || img.pixel(x, y) == kWhiteRgb)
                << "no grid lines: " << x << "," << y;

    // While the button is held the dragged rectangle shows aqua, the points in
    // it still blue.
    drag(at(20, 130), at(60, 170));
    const QImage held = shot();
    EXPECT_EQ(pixel(held, at(40, 150)), kAquaRgb);
    EXPECT_EQ(pixel(held, at(42, mapgrid::rowOf(pointValue(42)))), kBlueRgb);
    EXPECT_EQ(pixel(held, at(80, 150)), kWhiteRgb);
    QTest::mouseRelease(port(), Qt::LeftButton, {}, at(60, 170));
    EXPECT_TRUE(rig.w().lupa_button.visible);
    EXPECT_EQ(rig.w().MAPGrid.colWidth, cmap::roundEven(680.0 / 41));
}

TEST_F(GridView, ASmallDragDoesNotZoom) {
    drag(at(20, 130), at(23, 133));
    QTest::mouseRelease(port(), Qt::LeftButton, {}, at(23, 133));
    EXPECT_FALSE(mapgrid::zoomed(rig.w().MAPGrid));
    EXPECT_TRUE(grid->selectionModel()->selection().isEmpty());
    EXPECT_EQ(pixel(shot(), at(21, 131)), kWhiteRgb);
}

TEST_F(GridView, AChosenCellTurnsBlueAtOnceAndOnlyWhatChangedRepaints) {
    // Point 12 holds 125 (row 131); 5 x 5 cells of 136 x 36 px around it.
    zoomInto(10, 128, 14, 132);
    ASSERT_EQ(grid->columnWidth(11), 136);
    ASSERT_EQ(grid->rowHeight(129), 36);
    EXPECT_EQ(pixel(shot(), at(12, 131)), kBlueRgb);
    settle();
    PaintLog log(port());
    QTest::mouseClick(port(), Qt::LeftButton, {}, at(12, 130));
    EXPECT_EQ(rig.core().Correction_map[11].value, 126);
    ASSERT_FALSE(rig.queued().empty());
    EXPECT_EQ(rig.queued()[0][12], 126);
    // Repainted without being asked: the new cell and the point's old one, and
    // not the cells that did not change.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return log.painted.contains(at(12, 130)) && log.painted.contains(at(12, 131)); }));
    EXPECT_FALSE(log.painted.contains(at(10, 128)));
    EXPECT_FALSE(log.painted.contains(at(13, 132)));
    const QImage img = shot();
    EXPECT_EQ(pixel(img, at(12, 130)), kBlueRgb);
    EXPECT_EQ(pixel(img, at(12, 131)), kWhiteRgb);
    // Another cell of the same column moves the point again.
    QTest::mouseClick(port(), Qt::LeftButton, {}, at(12, 129));
    const QImage again = shot();
    EXPECT_EQ(pixel(again, at(12, 129)), kBlueRgb);
    EXPECT_EQ(pixel(again, at(12, 130)), kWhiteRgb);
    EXPECT_EQ(rig.core().Correction_map[11].value, 127);
}

TEST_F(GridView, TheCurrentCellCountsWhenChosenAgainAndTheKeysMoveOnFromIt) {
    // The drag ends on (12, 154), the current cell; choosing it sets the value.
    zoomInto(8, 150, 12, 154);
    QTest::mouseClick(port(), Qt::LeftButton, {}, at(12, 154));
    EXPECT_EQ(rig.core().Correction_map[11].value, 102);
    // A decode brings another value (v(2) = 71 keeps the view on row 150 and
    // column 8); the same cell chosen again sets it once more.
    Bytes block = mapBlock();
    block[65 + 2] = 71;
    block[65 + 12] = 120;
    view.act([&] { concerns(rig.q).settingsView.Pokaz_ustawienia(block); });
    ASSERT_EQ(rig.core().Correction_map[11].value, 120);
    QTest::mouseClick(port(), Qt::LeftButton, {}, at(12, 154));
    EXPECT_EQ(rig.core().Correction_map[11].value, 102);
    // The keys step on from the current cell.
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(rig.core().Correction_map[11].value, 103);
    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(rig.core().Correction_map[10].value, 103);
    EXPECT_EQ(rig.core().Correction_map[0].value, pointValue(1));
}

TEST_F(GridView, TheGridsHintShowsWhereNoCellHasOne) {
    EXPECT_EQ(tipAt(at(30, 20)), QString::fromUtf8(kGridHint));
    // Point 11 holds 120 (row 136).
    zoomInto(9, 134, 13, 138);
    EXPECT_EQ(tipAt(at(11, 136)), QStringLiteral("(X=2 [ms]) , (Y=1.2)"));
    EXPECT_EQ(tipAt(at(11, 134)), QString::fromUtf8(kGridHint));
}

// A drag over 6 x 6 cells that rests in the lowest rows, at the view's edge
// where a drag-selecting view arms its auto-scroll, let go at once or 0.1 s
// later: the zoom puts the selection's top-left in the view's corner and
// nothing moves it after. QTest's drag moves no system pointer; it rests over
// the grid's top-left corner, where a scroll left running would pull the view.
TEST_F(GridView, AZoomAtTheBottomEdgeStaysWhereItWasPut) {
    auto *h = grid->horizontalScrollBar(), *v = grid->verticalScrollBar();
    for (const int holdMs : {0, 100}) {
        SCOPED_TRACE(holdMs);
        QCursor::setPos(port()->mapToGlobal(QPoint(5, -20)));
        const QPoint from = at(100, 248), to = at(105, 253);
        QTest::mousePress(port(), Qt::LeftButton, {}, from);
        QTest::mouseMove(port(), (from + to) / 2);
        QTest::mouseMove(port(), to);
        QTest::mouseMove(port(), to);
        QTest::qWait(holdMs);
        QTest::mouseRelease(port(), Qt::LeftButton, {}, to);
        ASSERT_TRUE(mapgrid::zoomed(rig.w().MAPGrid));
        // At rest on the selection's top-left, as far as the view goes.
        const auto scrolled = [&] { return std::pair(h->value(), v->value()); };
        const auto rest = scrolled();
        EXPECT_EQ(rest, std::pair(99, std::min(247, v->maximum())));
        for (int ms = 100; ms <= 1000 && scrolled() == rest; ms += 100) {
            QTest::qWait(100);
            EXPECT_EQ(scrolled(), rest) << ms << " ms after the release";
        }
        QTest::keyClick(grid, Qt::Key_Escape);
        ASSERT_FALSE(mapgrid::zoomed(rig.w().MAPGrid));
    }
}

// Every label whole inside its header, none over another.
void expectReadable(MapGridHeader *h) {
    const auto labels = h->labels();
    ASSERT_FALSE(labels.empty());
    const QFontMetrics fm(h->font());
    const QRect inside = h->viewport()->rect();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const auto &l = labels[i];
        EXPECT_TRUE(inside.contains(l.rect)) << l.text.toStdString();
        EXPECT_GE(l.rect.width(), fm.horizontalAdvance(l.text)) << l.text.toStdString();
        EXPECT_GE(l.rect.height(), fm.height()) << l.text.toStdString();
        if (i > 0) {
            EXPECT_FALSE(l.rect.intersects(labels[i - 1].rect)) << l.text.toStdString();
        }
    }
}

MapGridHeader *header(MapGridView *g, Qt::Orientation o) {
    return static_cast<MapGridHeader *>(o == Qt::Horizontal ? g->horizontalHeader()
                                                            : g->verticalHeader());
}

TEST_F(GridView, AxisLabelsAreWholeAndReadable) {
    expectReadable(header(grid, Qt::Horizontal));
    expectReadable(header(grid, Qt::Vertical));
    // Zoomed into 5 x 5 cells every label shows, 10.1 ms among them, whole.
    zoomInto(90, 100, 94, 104);
    const auto cols = header(grid, Qt::Horizontal)->labels();
    const auto rows = header(grid, Qt::Vertical)->labels();
    auto has = [](const auto &labels, const char *text) {
        return std::any_of(labels.begin(), labels.end(),
                           [&](const auto &l) { return l.text == QLatin1String(text); });
    };
    EXPECT_TRUE(has(cols, "10.1"));
    EXPECT_TRUE(has(cols, "10.3"));
    EXPECT_TRUE(has(rows, "1.56"));
    EXPECT_TRUE(has(rows, "1.52"));
    expectReadable(header(grid, Qt::Horizontal));
    expectReadable(header(grid, Qt::Vertical));
    // Zoomed into 40 x 40 cells, some labels give way, the rest stay whole.
    QTest::keyClick(grid, Qt::Key_Escape);
    ASSERT_FALSE(mapgrid::zoomed(rig.w().MAPGrid));
    zoomInto(60, 100, 99, 139);
    expectReadable(header(grid, Qt::Horizontal));
    expectReadable(header(grid, Qt::Vertical));
}

// ---- assistive technology ------------------------------------------------------------

// Ends the process with a failure when the step it watches has not ended
// within the limit: a hang would otherwise hold the test for hours.
class HangCheck {
  public:
    HangCheck(std::chrono::seconds limit, const char *what)
        : thread_([this, limit, what] {
              std::unique_lock lock(m_);
              if (!done_cv_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "Failure: %s still running after %lld s\n", what,
                               static_cast<long long>(limit.count()));
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          }) {}
    ~HangCheck() {
        {
            const std::lock_guard lock(m_);
            done_ = true;
        }
        done_cv_.notify_one();
        thread_.join();
    }

  private:
    std::mutex m_;
    std::condition_variable done_cv_;
    bool done_ = false;
    std::thread thread_;
};

// The session asks the program to end: the signal handler the program installs
// closes the window. The default handling comes back afterwards.
struct TerminateSignal {
    explicit TerminateSignal(QWidget *window) { closeOnTerminate(window); }
    ~TerminateSignal() {
        for (int s : {SIGTERM, SIGINT, SIGHUP})
            std::signal(s, SIG_DFL);
    }
    void raise() { std::raise(SIGTERM); }
};

enum class CloseBy { Terminate, CloseBox };

struct ReadGridThenClose : GridView, ::testing::WithParamInterface<CloseBy> {};

// The rows a client reads before the window closes: the axis labels' row and
// 99 rows of cells, 24,354 cells.
constexpr int kRowsRead = 100;
// Unread, the window closes and goes in well under a second; the limit only
// catches a teardown that does not end.
constexpr std::chrono::seconds kTeardownLimit{60};

// A client walked the grid as a screen reader does, asking the table for each
// child row by row and reading its name; closing the window and destroying
// it, as the program does when it ends, then takes no longer than unread.
// Closed as on SIGTERM and by the window's close box (its window-system
// window's close request).
TEST_P(ReadGridThenClose, TheWindowGoesAtOnce) {
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
    ASSERT_TRUE(table && table->tableInterface());
    const int perRow = grid->model()->columnCount() + 1;
    ASSERT_EQ(table->childCount(), (grid->model()->rowCount() + 1) * perRow);
    int cells = 0;
    for (int i = 0; i < kRowsRead * perRow; ++i) {
        QAccessibleInterface *child = table->child(i);
        ASSERT_TRUE(child) << i;
        child->text(QAccessible::Name);
        if (QAccessibleTableCellInterface *cell = child->tableCellInterface()) {
            ASSERT_EQ(cell->rowIndex(), i / perRow - 1) << i;
            ASSERT_EQ(cell->columnIndex(), i % perRow - 1) << i;
            ++cells;
        }
    }
    ASSERT_EQ(cells, (kRowsRead - 1) * (perRow - 1));

    TerminateSignal session(&view);
    QElapsedTimer took;
    took.start();
    {
        const HangCheck check(kTeardownLimit, "closing and destroying the window");
        if (GetParam() == CloseBy::Terminate)
            session.raise();
        else
            view.windowHandle()->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isVisible(); }));
        grid = nullptr;
        window.reset();
    }
    RecordProperty("teardown_ms", int(took.elapsed()));
}

INSTANTIATE_TEST_SUITE_P(, ReadGridThenClose,
                         ::testing::Values(CloseBy::Terminate, CloseBy::CloseBox),
                         [](const auto &p) {
                             return p.param == CloseBy::Terminate ? "Terminate" : "CloseBox";
                         });

// At each build's designed size the overview keeps its 1 px rows; where the
// view is shorter than the 256 rows, its scroll bar shows and reaches the
// lowest of them.
TEST(GridOverview, EveryRowCanBeReachedAtTheDesignedSize) {
    struct Case {
        const Variant *variant;
        bool scrolls;
    };
    for (const Case &c :
         {Case{&kVariant301, true}, Case{&kVariant303, true}, Case{&kVariant400, false}}) {
        SCOPED_TRACE(c.variant->program);
        CommandRig rig(*c.variant);
        QiroWindow view(*rig.q);
        rig.q->FormCreate();
        Bytes block = mapBlock();
        block[65 + 5] = 0;  // point 5 in the lowest row
        block[65 + 6] = 16; // point 6 in the lowest row the old overview lost
        rig.connect(block);
        view.sync();
        view.show();
        QApplication::setActiveWindow(&view);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        ASSERT_EQ(view.size(), QSize(c.variant->width, c.variant->height));
        auto *tabs = view.findChild<QTabWidget *>(QStringLiteral("tab_control"));
        auto *inner = view.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        ASSERT_TRUE(tabs && inner);
        const auto &pages = rig.w().tab_control.pages;
        clickTab(tabs,
                 int(std::find(pages.begin(), pages.end(), &rig.w().TabSheet4) - pages.begin()));
        clickTab(inner, 1);
        auto *grid = view.findChild<MapGridView *>(QStringLiteral("MAPGrid"));
        ASSERT_TRUE(grid);
        QWidget *port = grid->viewport();
        ASSERT_TRUE(QTest::qWaitFor([&] { return port->width() > 300; }));
        QApplication::processEvents();
        const auto cell = [&](int col, int row) {
            return grid->visualRect(grid->model()->index(row - 1, col - 1));
        };

        ASSERT_EQ(grid->verticalScrollBar()->isVisible(), c.scrolls);
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
        for (int r = 0; r < mapgrid::kValueRows; ++r) {
            const int h = grid->rowHeight(r);
            ASSERT_TRUE(c.scrolls ? h == 1 : h >= 1) << "row " << r + 1 << " " << h << " px";
        }
        EXPECT_TRUE(port->rect().contains(cell(1, 1)));
        EXPECT_LT(cell(246, 1).right(), port->width());

        // The wheel turned down over it, the lowest rows come into view with
        // their points.
        const QPointF middle = port->rect().center();
        QWheelEvent wheel(middle, port->mapToGlobal(middle), {}, {0, -120 * 10}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(port, &wheel);
        QApplication::processEvents();
        const QImage shot = port->grab().toImage();
        for (int point : {5, 6}) {
            const QRect r = cell(point, mapgrid::rowOf(block[std::size_t(65 + point)]));
            ASSERT_TRUE(port->rect().contains(r)) << "point " << point;
            const qreal dpr = shot.devicePixelRatio();
            EXPECT_EQ(shot.pixel(int(r.center().x() * dpr), int(r.center().y() * dpr)), kBlueRgb)
                << "point " << point;
        }
        EXPECT_TRUE(port->rect().contains(cell(246, mapgrid::kValueRows)));
    }
}

// ---- the knot chart before any map ------------------------------------------------

using KnotChartView = MapTab;

TEST_F(KnotChartView, StaysEmptyUntilAMapIsDecoded) {
    open(2);
    auto *chart = view.findChild<QChartView *>(QStringLiteral("Chart2"));
    auto *keys = view.findChild<QWidget *>(QStringLiteral("Ed_chart2"));
    ASSERT_TRUE(chart && keys);
    const QPoint middle = chart->viewport()->rect().center();
    QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, middle);
    ASSERT_TRUE(QTest::qWaitFor([&] { return keys->hasFocus(); }));
    // Leaving the editor page runs a full redraw.
    const auto &knots = concerns(rig.q).mapEditors.knotChart;
    const int redrawn = knots.map().revision;
    clickTab(inner, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return knots.map().revision != redrawn; }));
    EXPECT_TRUE(knots.map().points.empty());
    EXPECT_TRUE(knots.knots().points.empty());
    // Back on the knot chart: a pick and the keys leave the map alone.
    clickTab(inner, 2);
    QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, middle);
    ASSERT_TRUE(QTest::qWaitFor([&] { return keys->hasFocus(); }));
    for (auto key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Delete, Qt::Key_Space})
        QTest::keyClick(keys, key);
    EXPECT_EQ(rig.core().Correction_map, CorrectionMap{});
    EXPECT_TRUE(rig.queued().empty());
    EXPECT_TRUE(rig.fake.port.writes.empty());
    EXPECT_TRUE(knots.map().points.empty());
}

} // namespace
} // namespace qiro::test
