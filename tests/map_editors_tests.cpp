// The Mapa tab's handlers on a connected window: what each edit does to the
// map, the charts and the grid, and what it queues.

#include <gtest/gtest.h>

#include "support/command_rig.h"

namespace qiro::test {
namespace {

using Queue = std::vector<Bytes>;

// Builds the expected whole-map frame of 247 bytes: command byte 0x0B, then all 246 points set to
// value, so byte i holds point i. For example, mapWrite(101) is the frame sent after a spin raises
// every point from 100.
Bytes mapWrite(int value) {
    Bytes b(247, std::uint8_t(value));
    b[0] = 0x0B;
    return b;
}

// The frame the expected queues place after each whole-map write; it is compared byte for byte.
const Bytes kMapEnd{0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};

// Sets only x and the left button; every other field of the click keeps its default.
MouseClick left(int x) {
    MouseClick m;
    m.x = x;
    m.left = true;
    return m;
}

MouseClick right(int x) {
    MouseClick m;
    m.x = x;
    m.right = true;
    return m;
}

// The constructor's variant defaults to kVariant400, and OldestMap passes kVariant105. SetUp runs
// FormCreate and then connects, so each test starts online with a map the window already shows.
struct Map : ::testing::Test {
    explicit Map(const Variant &v = kVariant400) : rig(v) {}
    void SetUp() override {
        rig.q->FormCreate();
        // Every map point 100.
        if (rig.core().variant().generations)
            rig.connect();
        else
            rig.connect(settingsBlock(3, 7, 7));
    }
    MapEditors &ed() { return concerns(rig.q).mapEditors; }
    Window &w() { return rig.w(); }
    // Point numbers are 1-based: v(1) reads Correction_map[0], which matches byte i of mapWrite
    // holding point i.
    int v(int i) { return rig.core().Correction_map[std::size_t(i - 1)].value; }
    // A press followed by a release at pixel x. Successive calls act as selection clicks: the
    // first sets the start and the next sets the end.
    void click(int x) {
        ed().PaintBox1MouseDown(left(x));
        ed().PaintBox1MouseUp();
    }
    CommandRig rig;
};

// With no selection, a spin raises every point, so one whole-map frame of 101s is queued, then the
// end frame. Series1 shows the value over 100, so 101 gives 1.01.
TEST_F(Map, NoSelectionRaisesEveryPointAndWritesTheWholeMap) {
    ed().AbSpinButton1UpClick();
    EXPECT_EQ(rig.queued(), (Queue{mapWrite(101), kMapEnd}));
    EXPECT_EQ(concerns(rig.q).link.retries(), 6) << "seven, counted down by the queuing";
    EXPECT_DOUBLE_EQ(w().Series1.points[0].second, 1.01);
}

// Once a write is queued, further spins are dropped until settle() delivers its echo. Neither the
// value nor Series1's revision moves. The first spin after settling takes point 1 from 101 to 102.
TEST_F(Map, ASpinWhileACommandAwaitsItsEchoDoesNothing) {
    ed().AbSpinButton1UpClick();
    const int rev = w().Series1.revision;
    ed().AbSpinButton1UpClick();
    ed().AbSpinButton1DownClick();
    EXPECT_EQ(v(1), 101);
    EXPECT_EQ(w().Series1.revision, rev);
    rig.settle();
    ed().AbSpinButton1UpClick();
    EXPECT_EQ(v(1), 102);
}

// A lone start at 60 px makes a one-sided range. Points 1 to 24 turn lime and 25 onward stay blue,
// and only the lime points move: point 1 goes to 101 while point 25 stays at 100. Panel4 grows to
// 130 px in yellow, and Series2 marks the start with two points.
TEST_F(Map, AStartAt60PixelsIsLeftOpen) {
    click(60);
    EXPECT_TRUE(w().AbSpinButton1.enabled);
    EXPECT_EQ(w().Panel4.height, 130);
    EXPECT_EQ(w().Panel4.color, kYellow);
    ASSERT_EQ(w().Series1.colors.size(), 246u);
    EXPECT_EQ(w().Series1.colors[23], kLime);
    EXPECT_EQ(w().Series1.colors[24], kBlue);
    ASSERT_EQ(w().Series2.points.size(), 2u);
    EXPECT_EQ(w().Series2.colors[0], kYellow);
    EXPECT_DOUBLE_EQ(w().Series2.points[1].second, 3.0);
    ed().AbSpinButton1UpClick();
    EXPECT_EQ(v(1), 101);
    EXPECT_EQ(v(25), 100);
    ASSERT_FALSE(rig.queued().empty());
    EXPECT_EQ(rig.queued()[0][1], 101);
}

// A start at 200 px colours nothing and disables the spin. A second click at 400 px closes a
// two-sided range, which enables the spin again and marks point 101 yellow.
TEST_F(Map, AStartAt200PixelsDisablesTheSpin) {
    click(200);
    EXPECT_FALSE(w().AbSpinButton1.enabled);
    for (const auto &c : w().Series1.colors)
        EXPECT_EQ(c, kBlue);
    click(400); // the end: two-sided
    EXPECT_TRUE(w().AbSpinButton1.enabled);
    EXPECT_EQ(w().Series1.colors[100], kYellow);
}

// A plain right click resets both ends to 0, empties the marker series and restores Panel4 to 97
// px and button face. None of these clearing paths queues anything.
TEST_F(Map, ARightClickOrTheClearButtonEndsTheSelection) {
    click(100);
    click(300);
    ed().PaintBox1MouseDown(right(5));
    EXPECT_EQ(ed().selection.S, 0);
    EXPECT_EQ(ed().selection.E, 0);
    EXPECT_TRUE(w().Series2.points.empty());
    EXPECT_TRUE(w().Series3.points.empty());
    EXPECT_EQ(w().Panel4.height, 97);
    EXPECT_EQ(w().Panel4.color, kButtonFace);
    click(200);
    ed().Button3Click();
    EXPECT_EQ(ed().selection.S, 0);
    EXPECT_FALSE(w().AbSpinButton1.enabled) << "the clear button leaves the spin as it was";
    MouseClick shifted = right(300);
    shifted.shift = true;
    ed().PaintBox1MouseDown(shifted);
    EXPECT_EQ(ed().selection.S, 300) << "a right click with a key is a selection click";
    EXPECT_TRUE(rig.queued().empty());
}

// The zoom button toggles the time axis between 25.5 and 12.75 and swaps its caption. A click at
// 400 px while zoomed still lands on point 191, as if unzoomed. When the axis maximum is neither
// value (20 here), the click leaves it alone. zoom_S drives Chart2 the same way, and hovering
// bolds it until the pointer moves over Chart2.
TEST_F(Map, ZoomHalvesTheTimeAxisAndClicksCountUnzoomed) {
    ed().zoomClick(&w().zoom);
    EXPECT_DOUBLE_EQ(w().Chart1.bottomAxisMax, 12.75);
    EXPECT_EQ(w().zoom.caption, ">> [ms] <<");
    click(400);
    EXPECT_EQ(ed().selection.S, 191);
    ed().zoomClick(&w().zoom);
    EXPECT_DOUBLE_EQ(w().Chart1.bottomAxisMax, 25.5);
    EXPECT_EQ(w().zoom.caption, "<< [ms] >>");
    w().Chart1.bottomAxisMax = 20;
    ed().zoomClick(&w().zoom);
    EXPECT_DOUBLE_EQ(w().Chart1.bottomAxisMax, 20);
    ed().zoomClick(&w().zoom_S);
    EXPECT_DOUBLE_EQ(w().Chart2.bottomAxisMax, 12.75);
    ed().zoomMouseMove(&w().zoom_S);
    EXPECT_TRUE(w().zoom_S.fontBold);
    ed().Chart1MouseMove(&w().Chart2);
    EXPECT_FALSE(w().zoom_S.fontBold);
}

// Each curve button queues a two-byte 0x2A frame with no end frame after it, and retries drop to
// 4. BitBtn1 sends 0x02; after settling, BitBtn2 sends 0x01.
TEST_F(Map, CurveButtonsQueueTheirCommandAlone) {
    ed().BitBtn1Click();
    EXPECT_EQ(rig.queued(), (Queue{{0x2A, 0x02}}));
    EXPECT_EQ(concerns(rig.q).link.retries(), 4);
    rig.settle();
    ed().BitBtn2Click();
    EXPECT_EQ(rig.queued(), (Queue{{0x2A, 0x01}}));
}

// With the petrol checkbox unchecked, entering or leaving the tab asks nothing. Once it is
// checked, a "no" answer queues nothing and keeps it checked. The next entry, with no answer left,
// asks text(21), queues 0x29 0x00 and unchecks it. Leaving after a petrol curve is drawn asks
// text(22), queues 0x29 0x01 and checks it again.
TEST_F(Map, TheLockQuestionsOnEnteringAndLeavingTheTab) {
    auto &d = rig.fake.dialogs;
    ed().TabSheet4Show();
    ed().TabSheet4Hide(); // no petrol curve yet
    EXPECT_TRUE(d.asked.empty());
    w().wykres_CheckBox.checked = true;
    d.answers = {false};
    ed().TabSheet4Show();
    EXPECT_TRUE(rig.queued().empty());
    EXPECT_TRUE(w().wykres_CheckBox.checked);
    ed().TabSheet4Show();
    ASSERT_EQ(d.asked.size(), 2u);
    EXPECT_EQ(d.asked[1], rig.core().text(21));
    EXPECT_EQ(rig.queued(), (Queue{{0x29, 0x00}}));
    EXPECT_FALSE(w().wykres_CheckBox.checked);
    rig.settle();
    for (const Bytes &f : curveFrames(3)) // a petrol curve drawn
        concerns(rig.q).liveView.Pokaz_parametry(f);
    ed().TabSheet4Hide();
    EXPECT_EQ(d.asked.back(), rig.core().text(22));
    EXPECT_EQ(rig.queued(), (Queue{{0x29, 0x01}}));
    EXPECT_TRUE(w().wykres_CheckBox.checked);
}

// A 4 x 4 drag leaves the grid unzoomed, and 5 x 5 zooms it and shows the magnifier. In these
// expectations, row r gives the value 256 - r: row 56 gives 200 and row 55 gives 201. Grid edits
// queue at once without waiting for an echo. lupa_button2 unzooms the grid back to 2 px columns.
TEST_F(Map, AZoomedGridCellSetsThePointsValue) {
    ed().MAPGridSelectCell(10, 56);
    EXPECT_EQ(v(10), 100) << "the overview only selects";
    ed().MAPGridMouseUp(true, {10, 50, 13, 53});
    EXPECT_FALSE(w().lupa_button.visible);
    ed().MAPGridMouseUp(true, {10, 50, 14, 54});
    EXPECT_TRUE(w().lupa_button.visible);
    ed().MAPGridSelectCell(10, 256);
    EXPECT_TRUE(rig.queued().empty());
    ed().MAPGridSelectCell(10, 56);
    EXPECT_EQ(v(10), 200);
    Bytes want = mapWrite(100);
    want[10] = 200;
    EXPECT_EQ(rig.queued(), (Queue{want, kMapEnd}));
    ed().MAPGridSelectCell(11, 55); // no wait for the echo
    EXPECT_EQ(rig.queued()[0][11], 201);
    ed().lupa_button2Click();
    EXPECT_FALSE(w().lupa_button.visible);
    EXPECT_EQ(w().MAPGrid.colWidth, 2);
}

TEST(MapGridJournal, StaysSmallWithNoViewToDrainIt) {
    // Settings decodes with no view attached: the grid's change journal never
    // holds more than its limit, and once over it stands for every cell.
    CommandRig rig;
    rig.q->FormCreate();
    rig.connect();
    auto &g = rig.w().MAPGrid;
    // Each decode writes a different set of map bytes (indices 66 to 311), so every pass changes
    // cells and feeds the journal.
    for (int k = 0; k < 300; ++k) {
        Bytes block = settingsBlock(5, 9, 11);
        for (std::size_t i = 66; i < 312; ++i)
            block[i] = std::uint8_t(50 + (i + std::size_t(k)) % 100);
        concerns(rig.q).settingsView.Pokaz_ustawienia(block);
        ASSERT_LE(g.journalSize(), Grid::kJournalLimit) << "decode " << k;
    }
    // After overflowing, the drained changes report all set with an empty cell list.
    const Grid::Changes changed = g.takeChanged();
    EXPECT_TRUE(changed.all);
    EXPECT_TRUE(changed.cells.empty());
    // A single cell after that is listed again.
    concerns(rig.q).mapEditors.MAPGridMouseUp(true, {10, 50, 14, 54});
    concerns(rig.q).mapEditors.MAPGridSelectCell(12, 60);
    const Grid::Changes one = g.takeChanged();
    EXPECT_FALSE(one.all);
    EXPECT_FALSE(one.cells.empty());
    EXPECT_LE(one.cells.size(), 4u);
}

// A reset whites every coloured cell but those kept, and lists each whitened
// cell once, in order; however often cells were coloured before it.
TEST(GridColours, AResetWhitesWhatWasColouredButTheKept) {
    struct Case {
        const char *name;
        int recolourings; // times every cell of the first row is coloured anew
    };
    const Rgb blue{0, 0, 255}, aqua{0, 255, 255};
    for (const Case c : {Case{"few colourings", 1}, Case{"more colourings than cells", 40}}) {
        SCOPED_TRACE(c.name);
        ControlRegistry reg;
        Grid g(reg, "g", 6, 4);
        // Each recolouring colours every first-row cell three times, ending blue. Forty rounds
        // therefore log 720 changes against 24 cells.
        for (int k = 0; k < c.recolourings; ++k)
            for (int col = 0; col < 6; ++col) {
                g.setColor(col, 0, k % 2 ? blue : aqua);
                g.setColor(col, 0, kWhite);
                g.setColor(col, 0, blue);
            }
        g.setColor(2, 3, aqua);
        g.setColor(5, 2, blue);
        // Draining the journal here makes the next list hold only what the reset changed.
        g.takeChanged();

        const auto keep = [](int col, int row) { return col == 5 && row == 2; };
        g.resetColors(keep);
        // Indices are row * 6 + col: the first row gives 0 to 5, and cell (2, 3) gives 20. The
        // kept cell (5, 2) is absent.
        EXPECT_EQ(g.takeChanged().cells, (std::vector<int>{0, 1, 2, 3, 4, 5, 3 * 6 + 2}));
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 6; ++col)
                EXPECT_EQ(g.color(col, row), keep(col, row) ? blue : kWhite) << col << "," << row;

        // The kept cell goes at the next reset that does not keep it.
        g.resetColors();
        // 2 * 6 + 5 = 17, the cell that was kept before.
        EXPECT_EQ(g.takeChanged().cells, (std::vector<int>{2 * 6 + 5}));
        EXPECT_EQ(g.color(5, 2), kWhite);
    }
}

// A right click at 300 px with time 6.0 adds a third knot, on point 51, and gives the key field
// focus. Up raises that point to 101 and queues it. Leaving the editor drops the added knot and
// the marker, and the grid shows point 51 blue at row 155, that is 256 - 101.
TEST_F(Map, KnotKeysWriteTheKnotChartsCopy) {
    // 42..699 px is the plot area; the time comes from the chart.
    ed().Chart2MouseDown(right(300), 6.0); // knot at point 51
    EXPECT_EQ(ed().knotChart.knots().points.size(), 3u);
    EXPECT_GT(ed().Ed_chart2Focus, 0);
    ed().Ed_chart2KeyDown(KnotKey::Up);
    EXPECT_EQ(v(51), 101);
    EXPECT_EQ(rig.queued()[0][51], 101);
    // Outside the plot area nothing happens.
    ed().Chart2MouseDown(right(30), 10.0);
    ed().Chart2MouseDown(right(700), 10.0);
    EXPECT_EQ(ed().knotChart.knots().points.size(), 3u);
    ed().TypSExit();
    EXPECT_EQ(ed().knotChart.knots().points.size(), 2u);
    EXPECT_TRUE(ed().knotChart.marker().points.empty());
    EXPECT_EQ(w().MAPGrid.color(51, 155), kBlue);
}

// The knot chart keeps its own copy of the map. The spin's 1.01 reaches that copy only when
// TypSExit redraws it.
TEST_F(Map, AChartEditReachesTheKnotChartOnlyWithTheNextFullRedraw) {
    ed().AbSpinButton1UpClick();
    EXPECT_DOUBLE_EQ(ed().knotChart.map().points[0].y, 1.00);
    ed().TypSExit();
    EXPECT_DOUBLE_EQ(ed().knotChart.map().points[0].y, 1.01);
}

// Before any connection, the knot selection sits at position -1 and point 0, and the charts are at
// their start sizes.
TEST(MapStartUp, TheKnotEditorStartsEmpty) {
    CommandRig rig;
    rig.q->FormCreate();
    auto &ed = concerns(rig.q).mapEditors;
    EXPECT_TRUE(ed.knotChart.map().points.empty());
    EXPECT_EQ(ed.knotSelection.position, -1);
    EXPECT_EQ(ed.knotSelection.point, 0);
    EXPECT_EQ(rig.w().Panel4.height, 97);
    EXPECT_DOUBLE_EQ(rig.w().Chart1.bottomAxisMax, 25.5);
    EXPECT_TRUE(rig.w().Series1.points.empty());
    // Offline edits stay local.
    ed.AbSpinButton1UpClick();
    EXPECT_TRUE(rig.queued().empty());
}

struct OldestMap : Map {
    OldestMap() : Map(kVariant105) {}
};

// The oldest variant has no zoom_S and a left axis that ends at 2.52. A click at 60 px only opens
// a range, which disables the spin and leaves every point blue. Closing the range at 300 px marks
// spinPoint(60) yellow, yet a spin leaves that point at 100 while two frames are still queued. Any
// zoom click toggles the axis, so 20 becomes 12.75. Entering the tab asks no question, even with
// the checkbox checked.
TEST_F(OldestMap, KnowsOnlyNoneAndTwoSided) {
    EXPECT_FALSE(w().zoom_S.present);
    EXPECT_DOUBLE_EQ(w().Chart1.leftAxisMax, 2.52);
    click(60);
    EXPECT_FALSE(w().AbSpinButton1.enabled);
    EXPECT_EQ(w().Series1.colors[0], kBlue);
    click(300);
    EXPECT_TRUE(w().AbSpinButton1.enabled);
    EXPECT_EQ(w().Series1.colors[std::size_t(cmap::spinPoint(60) - 1)], kYellow);
    ed().AbSpinButton1UpClick();
    EXPECT_EQ(v(cmap::spinPoint(60)), 100);
    ASSERT_EQ(rig.queued().size(), 2u);
    w().Chart1.bottomAxisMax = 20;
    ed().zoomClick(&w().zoom);
    EXPECT_DOUBLE_EQ(w().Chart1.bottomAxisMax, 12.75) << "any click toggles";
    w().wykres_CheckBox.checked = true;
    ed().TabSheet4Show();
    EXPECT_TRUE(rig.fake.dialogs.asked.empty());
}

} // namespace
} // namespace qiro::test
