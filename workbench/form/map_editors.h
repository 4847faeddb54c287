#pragma once
// The Mapa tab: the correction map's redraw and write, the chart editor
// (range selection on the paint box and the spin button), the time-axis zoom of
// both map charts, the curve buttons, the petrol-map lock questions, the grid
// editor and the knot editor. The oldest build has the chart editor alone, with
// no one-sided selections and no lock.

#include <string_view>

#include "codec/correction_map.h"
#include "form/core.h"
#include "form/knot_editor.h"
#include "form/map_chart.h"
#include "form/map_grid.h"

namespace qiro {

class Handlers;

// What the map editors need of the link and the curves.
class MapEditorLink {
  public:
    virtual ~MapEditorLink() = default;
    // Queues with the given retry budget; false (nothing queued) while no
    // controller is connected.
    virtual bool queue(const Bytes &command, const Bytes &next, const Bytes &afterNext,
                       int retries) = 0;
    // A command still awaits its echo.
    virtual bool awaitingEcho() const = 0;
    // The last curve rebuild drew the petrol curve ("gotowy").
    virtual bool curveReady() const = 0;
};

// A mouse press: the pixel and the buttons and keys held.
struct MouseClick {
    int x = 0, y = 0;
    bool left = false, right = false, middle = false;
    bool shift = false, ctrl = false, alt = false;
    bool onlyLeft() const { return left && !right && !middle && !shift && !ctrl && !alt; }
    bool onlyRight() const { return right && !left && !middle && !shift && !ctrl && !alt; }
};

class MapEditors {
  public:
    MapEditors(Core &c, MapEditorLink &link);

    // Chart editor selection, in unzoomed paint-box pixels.
    cmap::Selection selection;
    // The knot chart Chart2 and the knot editor's selection.
    KnotChart knotChart;
    Knot_selection knotSelection;
    // Bumped whenever the key receiver Ed_chart2 takes the focus.
    int Ed_chart2Focus = 0;

    // The handlers of the Mapa tab's controls, for the view to dispatch to.
    void exposeHandlers(Handlers &h);

    // First step of FormCreate: the knot editor's initial state.
    void initialState();

    // "E": the map chart alone; any other kind also the knot chart and the grid.
    void Rysuj_mape(std::string_view kind);
    // Sends the whole map: 0x0B with its 246 bytes now, 0x20 next, 7 retries.
    void mapWrite();

    // Chart editor
    void PaintBox1MouseDown(const MouseClick &m);
    void PaintBox1MouseUp();
    void Button3Click();
    void AbSpinButton1UpClick() { spin(+1); }
    void AbSpinButton1DownClick() { spin(-1); }
    void BitBtn1Click();
    void BitBtn2Click();
    void zoomClick(Control *sender);
    void zoomMouseMove(Control *sender);
    void Chart1MouseMove(Control *sender);
    void TabSheet4Show();
    void TabSheet4Hide();

    // Grid editor
    void MAPGridMouseUp(bool leftButton, Grid::Rect selected);
    void MAPGridSelectCell(int col, int row);
    void lupa_button2Click();

    // Knot editor; time is the chart's time (ms) under the pixel m.x.
    void Chart2MouseDown(const MouseClick &m, double time);
    void Chart2ClickSeries(const MouseClick &m, bool onKnots);
    void Chart2Click();
    void Ed_chart2KeyDown(KnotKey key);

    // Focus left one of the editor pages.
    void TypSExit();

    // The oldest build's reduced chart editor.
    bool fullEditor() const { return full_; }

  private:
    void spin(int d);
    void clearSelection();
    void drawMarker(Series &s, int x);
    void knotMapWrite();
    bool inChart(int x) const;
    Window &w() { return c_.w; }

    Core &c_;
    MapEditorLink &link_;
    KnotEditor knots_;
    mapgrid::Drawn drawn_; // what the map grid shows
    bool full_;
};

} // namespace qiro
