// The knot editor on the knot chart and the grid's cell logic.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "form/knot_editor.h"
#include "form/map_grid.h"

namespace qiro::test {
namespace {

// Points 1 to 246 occupy indices 0 to 245, and every point gets the value v; a value of 100 is
// drawn as 1.00 on the chart.
CorrectionMap flatMap(int v) {
    CorrectionMap m;
    for (int i = 0; i < 246; ++i)
        m[std::size_t(i)] = {i + 1, v};
    return m;
}

// Converts a point number into milliseconds: point 1 is 1.0 ms, point 50 is 5.9 ms and point 246
// is 25.5 ms.
double timeOf(int point) {
    return (point + 9) / 10.0;
}

// chart and sel are declared before ed because ed is constructed with references to both and must
// find them already built.
struct Knots : ::testing::Test {
    KnotChart chart;
    Knot_selection sel;
    KnotEditor ed{chart, sel};
    CorrectionMap map = flatMap(100);

    // Each test starts with the flat map drawn, which leaves only the two end knots.
    void SetUp() override { ed.refresh(map); }
    // Points are numbered from 1, so the chart index is point minus one.
    double y(int point) const { return chart.map().points[std::size_t(point - 1)].y; }
    std::vector<int> knotPoints() const {
        std::vector<int> out;
        for (const auto &k : chart.knots().points)
            out.push_back(knotPoint(k.x));
        return out;
    }
    // Adds a knot and selects it as a left click on it would.
    void select(int point) {
        // Picks the knot's time first; selectKnot then acts on that pick.
        ed.pickPoint(timeOf(point));
        ed.selectKnot();
    }
};

TEST_F(Knots, StartsEmptyAndARedrawLeavesTheTwoEnds) {
    ed.initialState();
    EXPECT_TRUE(chart.map().points.empty());
    EXPECT_EQ(sel.position, -1);
    EXPECT_EQ(sel.point, 0);
    // addKnot refuses until a map has been drawn.
    EXPECT_FALSE(ed.addKnot(5.0)) << "no map yet";
    ed.refresh(map);
    EXPECT_EQ(knotPoints(), (std::vector<int>{1, 246}));
    EXPECT_TRUE(chart.marker().points.empty());
}

TEST_F(Knots, RightClicksAddUpToTenKnots) {
    for (int p : {20, 40, 60, 80, 100, 120, 140, 160})
        EXPECT_TRUE(ed.addKnot(timeOf(p)));
    EXPECT_EQ(chart.knots().points.size(), 10u);
    EXPECT_EQ(sel.position, 8);
    EXPECT_EQ(chart.knots().points[8].color, kBlue);
    EXPECT_FALSE(ed.addKnot(timeOf(180))) << "the eleventh knot";
    EXPECT_EQ(chart.knots().points.size(), 10u);
}

TEST_F(Knots, ARightClickOnAnExistingKnotsTimeAddsNothing) {
    ASSERT_TRUE(ed.addKnot(timeOf(50)));
    // Times are rounded to tenths, so 5.86 becomes 5.9 ms, which is point 50 and already holds a
    // knot.
    EXPECT_FALSE(ed.addKnot(5.86)); // taken to 5.9 ms, point 50
    EXPECT_FALSE(ed.addKnot(timeOf(50)));
    EXPECT_EQ(chart.knots().points.size(), 3u);
    // A refused add leaves no knot selected and no marker.
    EXPECT_EQ(sel.position, -1);
    EXPECT_TRUE(chart.marker().points.empty());
}

TEST_F(Knots, TimesAreLimitedAndTakenToTenths) {
    ed.pickPoint(0.2);
    // Times below the first point are clamped to point 1, and times past the last are clamped to
    // 246.
    EXPECT_EQ(sel.point, 1);
    EXPECT_DOUBLE_EQ(sel.y, -1);
    ed.pickPoint(40);
    EXPECT_EQ(sel.point, 246);
    // 22.5 tenths rounds half to even, giving 22, which is 2.2 ms and so point 13.
    ed.pickPoint(2.25); // 22.5 -> 22 (even) -> point 13
    EXPECT_EQ(sel.point, 13);
    ASSERT_EQ(chart.marker().points.size(), 1u);
    // Picking a time without selecting a knot leaves one null marker point.
    EXPECT_TRUE(chart.marker().points[0].null);
}

TEST_F(Knots, ALeftClickNearAKnotSelectsIt) {
    ASSERT_TRUE(ed.addKnot(timeOf(50)));
    // Point 51 is one tenth from the knot at 50, still close enough to select it.
    ed.pickPoint(timeOf(51)); // one tenth off still finds it
    ed.selectKnot();
    EXPECT_EQ(sel.point, 50);
    EXPECT_EQ(sel.position, 1);
    ASSERT_EQ(chart.marker().points.size(), 1u);
    EXPECT_FALSE(chart.marker().points[0].null);
    ed.pickPoint(timeOf(100));
    ed.selectKnot();
    // A pick with no knot near it clears the selection, leaving x at -1 and no marker.
    EXPECT_DOUBLE_EQ(sel.x, -1);
    EXPECT_TRUE(chart.marker().points.empty());
}

TEST_F(Knots, ArrowsMoveAKnotButKeepItsNeighboursApart) {
    ASSERT_TRUE(ed.addKnot(timeOf(10)));
    ASSERT_TRUE(ed.addKnot(timeOf(13)));
    // Moving a knot returns false, because the map is not written until the knot is raised or
    // lowered.
    EXPECT_FALSE(ed.key(KnotKey::Right));
    EXPECT_EQ(knotPoints(), (std::vector<int>{1, 10, 14, 246}));
    EXPECT_EQ(chart.knots().points[2].color, kRed);
    EXPECT_FALSE(ed.key(KnotKey::Left));
    EXPECT_FALSE(ed.key(KnotKey::Left));
    EXPECT_EQ(knotPoints(), (std::vector<int>{1, 10, 12, 246}));
    // Point 11 would touch the neighbour at 10, so the knot stays at 12: at least one point must
    // stay free between knots.
    ed.key(KnotKey::Left); // onto the point just right of the left neighbour
    EXPECT_EQ(knotPoints(), (std::vector<int>{1, 10, 12, 246}));
    EXPECT_EQ(sel.point, 12);
    select(246);
    ed.key(KnotKey::Left); // an end knot never moves
    EXPECT_EQ(knotPoints(), (std::vector<int>{1, 10, 12, 246}));
}

TEST_F(Knots, DeleteSparesTheEndsAndPassesTheSelectionRight) {
    select(1);
    // Deleting an end knot is refused and also drops the selection.
    EXPECT_FALSE(ed.key(KnotKey::Delete));
    EXPECT_TRUE(chart.marker().points.empty());
    EXPECT_EQ(chart.knots().points.size(), 2u);
    ASSERT_TRUE(ed.addKnot(timeOf(100)));
    // After a deletion, the knot on the right, here the end at 246, becomes selected.
    EXPECT_TRUE(ed.key(KnotKey::Delete)) << "the map write follows";
    EXPECT_EQ(knotPoints(), (std::vector<int>{1, 246}));
    EXPECT_EQ(sel.point, 246);
    EXPECT_EQ(sel.position, 1);
    EXPECT_EQ(chart.marker().points.size(), 1u);
    EXPECT_FALSE(ed.key(KnotKey::Delete)) << "two knots left";
}

TEST_F(Knots, RaisingLaysTheMapThroughTheKnot) {
    ASSERT_TRUE(ed.addKnot(timeOf(50)));
    ASSERT_TRUE(ed.addKnot(timeOf(100)));
    ASSERT_TRUE(ed.addKnot(timeOf(150)));
    select(100);
    // Each Up raises the knot by 0.01, so ten raise it from 1.00 to 1.10.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(ed.key(KnotKey::Up));
    EXPECT_NEAR(y(100), 1.10, 1e-9);
    // The map between two knots is a straight line: point 75 is halfway from 50 to 100, so 1.05.
    EXPECT_NEAR(y(75), 1.05, 1e-9);
    EXPECT_NEAR(y(125), 1.05, 1e-9);
    EXPECT_NEAR(y(50), 1.00, 1e-9);
    EXPECT_NEAR(y(150), 1.00, 1e-9);
    EXPECT_NEAR(y(151), 1.00, 1e-9);
    // writeInto stores hundredths, so 1.10 becomes 110 at index 99, which is point 100.
    ed.writeInto(map);
    EXPECT_EQ(map[99].value, 110);
    EXPECT_EQ(map[74].value, 105);
}

TEST_F(Knots, RaisingTheKnotAtPointTwoLaysPointOne) {
    ASSERT_TRUE(ed.addKnot(timeOf(2)));
    ASSERT_TRUE(ed.addKnot(timeOf(42)));
    select(2);
    ASSERT_TRUE(ed.key(KnotKey::Up));
    // Raising the knot at point 2 moves it onto point 1.
    EXPECT_EQ(sel.point, 1);
    EXPECT_NEAR(y(1), 1.01, 1e-9);
    // The line now runs from 1.01 at point 1 to 1.00 at point 42, so point 2 sits 40 of 41 steps
    // from the low end.
    EXPECT_NEAR(y(2), 1.00 + 40 * 0.01 / 41, 1e-9);
    EXPECT_NEAR(y(42), 1.00, 1e-9);
}

TEST_F(Knots, KnotLimitsAt255AndZero) {
    map = flatMap(255);
    ed.refresh(map);
    ASSERT_TRUE(ed.addKnot(timeOf(60)));
    EXPECT_FALSE(ed.key(KnotKey::Up)) << "2.55 cannot be raised";
    map = flatMap(1);
    ed.refresh(map);
    ASSERT_TRUE(ed.addKnot(timeOf(60)));
    EXPECT_TRUE(ed.key(KnotKey::Down));
    // 0.01 minus 0.01 lands on 0, the lowest value a knot can take.
    EXPECT_NEAR(sel.y, 0, 1e-9);
    EXPECT_FALSE(ed.key(KnotKey::Down)) << "no further than 0.00";
    ed.writeInto(map);
    EXPECT_EQ(map[59].value, 0);
}

TEST_F(Knots, AKnotBetweenHundredthsNeverWritesPastTheByte) {
    map = flatMap(254);
    ed.refresh(map);
    chart.map().points[59].y = 2.545; // left there by a flank
    ASSERT_TRUE(ed.addKnot(timeOf(60)));
    // 2.545 + 0.01 = 2.555 is 255.5 hundredths, which would round up to 256; writeInto stores 255
    // instead.
    ASSERT_TRUE(ed.key(KnotKey::Up)); // 2.555: would round to 256
    ed.writeInto(map);
    EXPECT_EQ(map[59].value, 255);
}

TEST_F(Knots, WholeMapShiftsStopShortOfTheLimits) {
    struct Case {
        int high, low;
        KnotKey k;
        bool accepted;
    };
    // With a point picked but no knot selected, arrows shift the whole map by 0.01. A shift is
    // refused when any value would pass 255 or fall below 1: 254 may rise to 255, and 2 may drop
    // to 1.
    const Case cases[] = {{255, 100, KnotKey::Up, false},
                          {254, 100, KnotKey::Up, true},
                          {100, 1, KnotKey::Down, false},
                          {100, 2, KnotKey::Down, true}};
    for (const auto &c : cases) {
        map = flatMap(100);
        map[30].value = c.high;
        map[31].value = c.low;
        ed.refresh(map);
        ed.pickPoint(timeOf(80));
        const double before = y(80);
        EXPECT_TRUE(ed.key(c.k) == c.accepted) << c.high << "/" << c.low;
        EXPECT_NEAR(y(80), before + (c.accepted ? (c.k == KnotKey::Up ? 0.01 : -0.01) : 0), 1e-9);
        // The first end knot follows the map, whether or not the shift was accepted.
        EXPECT_NEAR(chart.knots().points[0].y, y(80), 1e-9);
    }
}

TEST_F(Knots, OtherKeysWriteTheMapUnchanged) {
    // Keys that do nothing still return true, so the unchanged map is written back.
    EXPECT_TRUE(ed.key(KnotKey::Other));
    // With no pick, Up also leaves the map unchanged.
    EXPECT_TRUE(ed.key(KnotKey::Up)) << "empty marker";
    EXPECT_NEAR(y(10), 1.0, 1e-9);
}

TEST_F(Knots, ARedrawRefreshesTheSelectionsPoint) {
    ASSERT_TRUE(ed.addKnot(timeOf(30)));
    map[29].value = 140;
    ed.refresh(map);
    // The refresh reads the selected point's y from the new map: 140 becomes 1.40.
    EXPECT_DOUBLE_EQ(sel.y, 1.40);
    EXPECT_TRUE(chart.marker().points.empty());
    EXPECT_EQ(chart.knots().points.size(), 2u);
}

// ---- grid --------------------------------------------------------------------------

struct MapGridCells : ::testing::Test {
    ControlRegistry reg;
    // The fixture's grid, built with 247 and 257 as its cell counts; lupa is the button handed to
    // overview.
    Grid g{reg, "MAPGrid", 247, 257};
    Control lupa{reg, "lupa_button", Control::Kind::Button};
    CorrectionMap map = flatMap(100);
};

TEST_F(MapGridCells, DragsZoomFromFiveByFiveCells) {
    // A drag must cover at least 5 by 5 cells, and only a drag with the flag set zooms; 10 to 13
    // spans only four cells.
    EXPECT_FALSE(mapgrid::zoomIn(g, true, {10, 20, 13, 23}));
    EXPECT_EQ(g.colWidth, 2);
    EXPECT_FALSE(mapgrid::zoomIn(g, false, {10, 20, 14, 24}));
    ASSERT_TRUE(mapgrid::zoomIn(g, true, {10, 20, 14, 24}));
    EXPECT_EQ(g.rowHeight, 36);
    EXPECT_EQ(g.colWidth, 136);
    EXPECT_EQ(g.topRow, 20);
    EXPECT_EQ(g.leftCol, 10);
    EXPECT_FALSE(g.drawSelection);
    // While zoomed, a second zoom is refused.
    EXPECT_FALSE(mapgrid::zoomIn(g, true, {1, 1, 100, 100})) << "only from the overview";
    mapgrid::overview(g, lupa);
    // overview can be called twice and leaves the same state.
    mapgrid::overview(g, lupa);
    EXPECT_EQ(g.colWidth, 2);
    EXPECT_EQ(g.rowHeight, 1);
    EXPECT_TRUE(g.drawSelection);
}

TEST_F(MapGridCells, ACellSetsTheValueOnlyWhenZoomed) {
    mapgrid::refresh(g, map, '.');
    EXPECT_FALSE(mapgrid::setValue(g, map, 10, 56, '.')) << "overview";
    ASSERT_TRUE(mapgrid::zoomIn(g, true, {1, 1, 20, 20}));
    EXPECT_FALSE(mapgrid::setValue(g, map, 10, 256, '.'));
    EXPECT_FALSE(mapgrid::setValue(g, map, 0, 56, '.'));
    // The row gives the value as 256 minus the row, so row 56 sets 200; row 256 and column 0 are
    // refused.
    ASSERT_TRUE(mapgrid::setValue(g, map, 10, 56, '.'));
    EXPECT_EQ(map[9].value, 200);
    EXPECT_EQ(g.color(10, 56), kBlue);
    // The hint shows the point's time (column 10 is 1.9 ms) and the value in hundredths with
    // trailing zeros dropped.
    EXPECT_EQ(g.cellHint(10, 56), "(X=1.9 [ms]) , (Y=2)");
    EXPECT_EQ(g.color(10, 156), kWhite);
    EXPECT_EQ(g.cellHint(10, 156), "");
}

// A point's hint follows the separator it is asked with, whatever was asked
// before, and covers values outside the usual byte range.
TEST(MapGridHint, FollowsTheSeparatorAndEveryValue) {
    struct Case {
        int point, value;
        char sep;
        const char *hint;
    };
    const Case cases[] = {
        {10, 200, '.', "(X=1.9 [ms]) , (Y=2)"},   {10, 200, ',', "(X=1,9 [ms]) , (Y=2)"},
        {11, 125, ',', "(X=2 [ms]) , (Y=1,25)"},  {11, 125, '.', "(X=2 [ms]) , (Y=1.25)"},
        {10, 200, '.', "(X=1.9 [ms]) , (Y=2)"},   {10, 600, '.', "(X=1.9 [ms]) , (Y=6)"},
        {10, -5, ',', "(X=1,9 [ms]) , (Y=-0,05)"}, {11, 125, ',', "(X=2 [ms]) , (Y=1,25)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mapgrid::pointHint(c.point, c.value, c.sep), c.hint)
            << c.point << " " << c.value << " " << c.sep;
}

TEST_F(MapGridCells, ARefreshLeavesNoStaleCells) {
    map[10].value = 125;
    map[1].value = 40;
    mapgrid::refresh(g, map, ',');
    // Point 11 holding 125 is drawn at row 256 minus 125, which is 131.
    EXPECT_EQ(g.color(11, 131), kBlue);
    EXPECT_EQ(g.cellHint(11, 131), "(X=2 [ms]) , (Y=1,25)");
    EXPECT_EQ(g.topRow, 164);
    EXPECT_EQ(g.leftCol, 8);
    (void)g.takeChanged();
    map[10].value = 0;
    map[1].value = 240;
    mapgrid::refresh(g, map, ',');
    EXPECT_EQ(g.color(11, 131), kWhite);
    EXPECT_EQ(g.cellHint(11, 131), "");
    EXPECT_EQ(g.color(11, 256), kBlue);
    // topRow follows point 2's value; at 240 it is row 16, and the view stays on row 1.
    EXPECT_EQ(g.topRow, 1) << "v(2) above 221 stays on the first row";
    const auto changed = g.takeChanged();
    EXPECT_FALSE(changed.all);
    EXPECT_EQ(changed.cells.size(), 8u) << "two points moved: two cells each lose and gain "
                                           "colour and hint";
    // A point that held 0 leaves row 256 when a cell gives it a new value.
    ASSERT_TRUE(mapgrid::zoomIn(g, true, {1, 1, 20, 20}));
    ASSERT_TRUE(mapgrid::setValue(g, map, 11, 100, ','));
    // Once zoomed, giving point 11 a value through a cell clears its old cell at row 256.
    EXPECT_EQ(g.color(11, 256), kWhite);
}

// A refresh told what the last one drew redraws only the points that moved, yet
// leaves every cell as a full refresh would, and journals each cell it changed;
// once anything else has changed the cells, it redraws them all.
TEST_F(MapGridCells, ARefreshGivenWhatItDrewEndsAsAFullOne) {
    struct Cells {
        std::vector<Rgb> colors;
        std::vector<std::string> hints;
    };
    // Snapshots every cell row by row; the journal check below assumes the grid numbers cells in
    // the same order.
    const auto cellsOf = [](const Grid &grid) {
        Cells c;
        for (int row = 0; row < grid.rowCount; ++row)
            for (int col = 0; col < grid.colCount; ++col) {
                c.colors.push_back(grid.color(col, row));
                c.hints.push_back(grid.cellHint(col, row));
            }
        return c;
    };
    struct Step {
        const char *what;
        std::function<void(CorrectionMap &, char &, Grid &)> change;
    };
    // Steps run in order on the same map, separator and Drawn, so each refresh is compared against
    // what the previous step drew.
    const Step steps[] = {
        {"first drawing", [](CorrectionMap &, char &, Grid &) {}},
        {"nothing moved", [](CorrectionMap &, char &, Grid &) {}},
        {"a few points move",
         [](CorrectionMap &m, char &, Grid &) {
             m[0].value = 7;
             // Point 2 at 240 also moves topRow, so the scroll must be updated even when only a
             // few points change.
             m[1].value = 240; // the scroll follows point 2
             m[245].value = 0;
         }},
        {"beyond the byte range", [](CorrectionMap &m, char &, Grid &) { m[9].value = 300; }},
        {"same row, new hint", [](CorrectionMap &m, char &, Grid &) { m[9].value = 255; }},
        {"below zero", [](CorrectionMap &m, char &, Grid &) { m[10].value = -5; }},
        {"a point not decoded", [](CorrectionMap &m, char &, Grid &) { m[5] = {}; }},
        {"decoded again", [](CorrectionMap &m, char &, Grid &) { m[5] = {6, 77}; }},
        {"another separator", [](CorrectionMap &m, char &sep, Grid &) {
             sep = ',';
             m[20].value = 125;
         }},
        {"a cell set meanwhile",
         [this](CorrectionMap &m, char &sep, Grid &grid) {
             ASSERT_TRUE(mapgrid::zoomIn(grid, true, {1, 1, 20, 20}));
             ASSERT_TRUE(mapgrid::setValue(grid, m, 12, 56, sep));
             mapgrid::overview(grid, lupa);
             m[30].value = 31;
         }},
        {"the grid whitened meanwhile",
         [](CorrectionMap &m, char &, Grid &grid) {
             // Whitening the grid directly also bypasses drawn.
             grid.resetColors();
             grid.clearCellHints();
             m[40].value = 41;
         }},
    };
    // Carries what each refresh drew into the next one.
    mapgrid::Drawn drawn;
    char sep = '.';
    for (const auto &step : steps) {
        step.change(map, sep, g);
        const Cells before = cellsOf(g);
        (void)g.takeChanged();
        mapgrid::refresh(g, map, sep, &drawn);
        const Cells after = cellsOf(g);

        // A new grid refreshed with no history gives the state every refresh must end in.
        ControlRegistry fresh;
        Grid full{fresh, "MAPGrid", 247, 257};
        mapgrid::refresh(full, map, sep);
        const Cells expected = cellsOf(full);
        EXPECT_TRUE(after.colors == expected.colors) << step.what;
        EXPECT_TRUE(after.hints == expected.hints) << step.what;
        EXPECT_EQ(g.topRow, full.topRow) << step.what;

        const Grid::Changes changed = g.takeChanged();
        // A journal marked all covers every cell; otherwise each cell whose colour or hint changed
        // must appear in it.
        for (std::size_t i = 0; i < after.colors.size() && !changed.all; ++i) {
            if (after.colors[i] == before.colors[i] && after.hints[i] == before.hints[i])
                continue;
            EXPECT_NE(std::find(changed.cells.begin(), changed.cells.end(), int(i)),
                      changed.cells.end())
                << step.what << ": cell " << i << " changed unjournalled";
        }
    }
}

} // namespace
} // namespace qiro::test
