/*
 * Drives the map tab's editors over the correction map held in Core: each edit changes that map,
 * redraws it with Rysuj_mape and then sends the whole map through the link with mapWrite. The
 * chart editor keeps its range selection in unzoomed pixels and draws its two markers in Series2
 * and Series3. The grid editor and the knot editor act only in the full build, which full_ takes
 * from the variant. A redraw of kind "E" touches the map chart alone, while any other kind also
 * refreshes the knot chart and the grid, the grid through drawn_ so that only moved points are
 * redrawn.
 */
#include "form/map_editors.h"

#include "form/map_grid.h"

namespace qiro {
namespace {

constexpr int kSettingRetries = 5;
constexpr int kPanelAtRest = 97; // hides Button3 below the edge
constexpr int kPanelSelecting = 130;
constexpr double kMarkerTop = 3.0;
// The plot area of the knot chart in pixels; clicks outside are ignored.
constexpr int kPlotLeft = 42;
constexpr int kPlotRight = 699;
constexpr std::string_view kZoomOut = "<< [ms] >>";
constexpr std::string_view kZoomIn = ">> [ms] <<";
constexpr std::uint8_t kCurve = 0x2A;
constexpr std::uint8_t kPetrolMapLock = 0x29;
constexpr int kRowUnblock = 21;
constexpr int kRowBlock = 22;

// Blue falls through to the default return, so it shares the path of any value not listed.
Rgb colourOf(cmap::PointColour c) {
    switch (c) {
    case cmap::PointColour::Yellow:
        return kYellow;
    case cmap::PointColour::Lime:
        return kLime;
    case cmap::PointColour::Blue:
        break;
    }
    return kBlue;
}

} // namespace

MapEditors::MapEditors(Core &c, MapEditorLink &link)
    : c_(c), link_(link), knots_(knotChart, knotSelection), full_(c.variant().mapGrid) {
    auto &w = c_.w;
    // The editor starts with no selection: the panel at rest keeps Button3 out of sight until a
    // click on the paint box raises it.
    w.Panel4.height = kPanelAtRest;
    w.Panel4.color = kButtonFace;
    w.Button3.caption = 'X';
    w.zoom.caption = w.zoom_S.caption = std::string(kZoomOut);
    w.Chart1.leftAxisMax = w.Chart2.leftAxisMax = full_ ? 2.57 : 2.52;
    w.MAPGrid.hint = "Zaznacz obszar używając lewego przycisku myszy";
    w.lupa_button.visible = false;
    // The second zoom button, the grid's magnifier and the knot key receiver exist only in the
    // full build.
    w.zoom_S.present = w.lupa_button.present = w.Ed_chart2.present = full_;
    w.Ed_chart2.caption = "Ed_chart2";
}

void MapEditors::initialState() {
    knots_.initialState();
}

// ---- redraw and write --------------------------------------------------------

void MapEditors::Rysuj_mape(std::string_view kind) {
    auto &s = w().Series1;
    // One colour per map point, indexed by point number minus one, so point 1 takes colours[0].
    const auto colours = cmap::pointColours(selection, full_);
    s.points.clear();
    s.colors.clear();
    s.points.reserve(c_.Correction_map.size());
    s.colors.reserve(c_.Correction_map.size());
    for (const auto &p : c_.Correction_map) {
        if (p.index < 1)
            continue; // nothing decoded yet
        s.points.emplace_back(cmap::pointTime(p.index), p.value / 100.0);
        s.colors.push_back(colourOf(colours[std::size_t(p.index - 1)]));
    }
    // The revision is bumped once, after the whole rebuild, so the chart redraws once and not once
    // per point.
    ++s.revision;
    if (selection.S > 0)
        w().Panel4.color = kYellow;
    // The chart editor's own edits pass "E" and the reduced build has no knot chart or grid, so
    // both stop before those refreshes.
    if (kind == "E" || !full_)
        return;
    knots_.refresh(c_.Correction_map);
    mapgrid::refresh(w().MAPGrid, c_.Correction_map, c_.env.locale.decimalSeparator(), &drawn_);
}

void MapEditors::mapWrite() {
    link_.queue(cmap::mapWriteCommand(c_.Correction_map), cmap::mapWriteEnd(), {},
                cmap::kMapWriteRetries);
}

// ---- chart editor --------------------------------------------------------------

void MapEditors::clearSelection() {
    // The selection and both markers are reset before the redraw, so every point loses its
    // selection colour; the panel then returns to rest, hiding Button3 again.
    selection = {};
    w().Series2.points.clear();
    w().Series2.colors.clear();
    ++w().Series2.revision;
    w().Series3.points.clear();
    w().Series3.colors.clear();
    ++w().Series3.revision;
    Rysuj_mape("E");
    w().Panel4.color = kButtonFace;
    w().Panel4.height = kPanelAtRest;
}

void MapEditors::drawMarker(Series &s, int x) {
    // The time comes from the on-screen pixel and the chart's current axis maximum, so the marker
    // lands under the click whether or not the chart is zoomed; it is a vertical line from 0 to
    // kMarkerTop.
    const double t = cmap::clickTime(x, w().Chart1.bottomAxisMax);
    s.points = {{t, 0.0}, {t, kMarkerTop}};
    s.colors = {kYellow, kYellow};
    ++s.revision;
}

void MapEditors::PaintBox1MouseDown(const MouseClick &m) {
    if (m.onlyRight()) {
        clearSelection();
        return;
    }
    // The panel is raised before the click is judged, so Button3 shows even when the click changes
    // nothing.
    w().Panel4.height = kPanelSelecting;
    // The selection is stored in unzoomed pixels, while the marker below is drawn from the raw
    // pixel through drawMarker's own time conversion.
    const int c = cmap::unzoomedPixel(m.x, w().Chart1.bottomAxisMax);
    switch (cmap::selectionClick(selection, c)) {
    case cmap::ClickEffect::NewStart:
        drawMarker(w().Series2, m.x);
        break;
    case cmap::ClickEffect::NewEnd:
        drawMarker(w().Series3, m.x);
        break;
    case cmap::ClickEffect::Nothing:
        return;
    }
    Rysuj_mape("E");
}

void MapEditors::PaintBox1MouseUp() {
    using St = cmap::SelectionState;
    const St s = selection.state(full_);
    // Spinning is offered with no selection or a two-sided one; one-sided selections count only in
    // the full build.
    w().AbSpinButton1.enabled =
        s == St::None || s == St::TwoSided || (full_ && (s == St::LeftOpen || s == St::RightOpen));
}

void MapEditors::Button3Click() {
    clearSelection();
}

void MapEditors::spin(int d) {
    // A step is dropped while any queued command still awaits its echo.
    if (link_.awaitingEcho())
        return;
    // A step that would leave 0..255 is refused whole: no byte is ever wrapped.
    if (!cmap::spinStep(c_.Correction_map, selection, d, full_))
        return;
    // Only the map chart is redrawn here before the whole map is sent.
    Rysuj_mape("E");
    mapWrite();
}

void MapEditors::BitBtn1Click() {
    // Both curve buttons send the same command byte with a different second byte and a budget of
    // five tries.
    link_.queue({kCurve, 0x02}, {}, {}, kSettingRetries);
}
void MapEditors::BitBtn2Click() {
    link_.queue({kCurve, 0x01}, {}, {}, kSettingRetries);
}

void MapEditors::zoomClick(Control *sender) {
    Chart *chart = sender == &w().zoom     ? &w().Chart1
                   : sender == &w().zoom_S ? &w().Chart2
                                           : nullptr;
    if (!chart)
        return;
    // The cast relies on only zoom and zoom_S getting past the check above.
    auto &panel = static_cast<Panel &>(*sender);
    double &max = chart->bottomAxisMax;
    // Toggles between the full and the zoomed axis maximum. In the reduced build any other maximum
    // also zooms in; in the full build a maximum that is neither leaves the axis and the caption
    // unchanged.
    if (max == cmap::kAxisMax || (!full_ && max != cmap::kAxisMaxZoomed)) {
        max = cmap::kAxisMaxZoomed;
        panel.caption = std::string(kZoomIn);
    } else if (max == cmap::kAxisMaxZoomed) {
        max = cmap::kAxisMax;
        panel.caption = std::string(kZoomOut);
    }
}

void MapEditors::zoomMouseMove(Control *sender) {
    // Bold marks the hovered zoom button; moving over its chart clears it again in
    // Chart1MouseMove.
    if (sender == &w().zoom || sender == &w().zoom_S)
        static_cast<Panel *>(sender)->fontBold = true;
}

void MapEditors::Chart1MouseMove(Control *sender) {
    if (sender == &w().Chart1)
        w().zoom.fontBold = false;
    else if (sender == &w().Chart2)
        w().zoom_S.fontBold = false;
}

void MapEditors::TabSheet4Show() {
    auto &lock = w().wykres_CheckBox;
    // Showing the tab offers to unlock the petrol map only when the lock checkbox exists and is
    // checked, and acts only on a yes.
    if (!lock.present || !lock.checked || !c_.env.dialogs.question(c_.text(kRowUnblock)))
        return;
    link_.queue({kPetrolMapLock, 0x00}, {}, {}, kSettingRetries);
    lock.checked = false;
}

void MapEditors::TabSheet4Hide() {
    auto &lock = w().wykres_CheckBox;
    // Leaving the tab offers to lock it again only once a petrol curve has been drawn and while
    // the lock is off.
    if (!lock.present || !link_.curveReady() || lock.checked ||
        !c_.env.dialogs.question(c_.text(kRowBlock)))
        return;
    link_.queue({kPetrolMapLock, 0x01}, {}, {}, kSettingRetries);
    lock.checked = true;
}

// ---- grid editor -----------------------------------------------------------------

void MapEditors::MAPGridMouseUp(bool leftButton, Grid::Rect selected) {
    if (!full_)
        return;
    // A successful zoom shows the magnifier button, whose click returns to the overview and hides
    // it again.
    if (mapgrid::zoomIn(w().MAPGrid, leftButton, selected))
        w().lupa_button.visible = true;
}

void MapEditors::MAPGridSelectCell(int col, int row) {
    if (!full_)
        return;
    // setValue refuses the overview and out-of-range cells, so only a cell picked in the zoomed
    // view sends the map.
    if (mapgrid::setValue(w().MAPGrid, c_.Correction_map, col, row,
                          c_.env.locale.decimalSeparator()))
        mapWrite();
}

void MapEditors::lupa_button2Click() {
    if (full_)
        mapgrid::overview(w().MAPGrid, w().lupa_button);
}

// ---- knot editor -------------------------------------------------------------------

bool MapEditors::inChart(int x) const {
    // Inclusive bounds: pixels 42 and 699 count, while 41 and 700 are ignored; in the reduced
    // build every x is refused.
    return full_ && x >= kPlotLeft && x <= kPlotRight;
}

void MapEditors::Chart2MouseDown(const MouseClick &m, double time) {
    // Nothing happens until the knot editor holds a working copy of a decoded map.
    if (!inChart(m.x) || !knots_.holdsMap())
        return;
    // The left button alone picks a map point; the right button alone adds a knot, and a new knot
    // bumps the focus counter so the key receiver takes the following keys. Any held modifier or
    // second button does nothing.
    if (m.onlyLeft()) {
        knots_.pickPoint(time);
    } else if (m.onlyRight()) {
        if (knots_.addKnot(time))
            ++Ed_chart2Focus;
    }
}

void MapEditors::Chart2ClickSeries(const MouseClick &m, bool onKnots) {
    if (inChart(m.x) && m.onlyLeft() && onKnots)
        knots_.selectKnot();
}

void MapEditors::Chart2Click() {
    if (full_)
        ++Ed_chart2Focus;
}

void MapEditors::Ed_chart2KeyDown(KnotKey key) {
    // Only a key that changed the knots writes the map.
    if (full_ && knots_.key(key))
        knotMapWrite();
}

void MapEditors::knotMapWrite() {
    if (!knots_.holdsMap())
        return; // nothing decoded yet: no working copy to write
    // The knots' working copy replaces the correction map before the whole map is sent.
    knots_.writeInto(c_.Correction_map);
    mapWrite();
}

void MapEditors::TypSExit() {
    if (!full_)
        return;
    // Leaving a page returns the grid to its overview and redraws with a kind other than "E", so
    // the knot chart and the grid are refreshed too.
    lupa_button2Click();
    Rysuj_mape("");
}

} // namespace qiro
