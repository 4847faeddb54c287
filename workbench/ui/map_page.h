#pragma once
// The Mapa tab: the map chart with the paint box over its plot area, the spin
// panel, the zoom panels and curve buttons, the grid and the knot chart. Built
// over the widget factory like every page: the wiring hands the user's acts on
// its widgets to the handlers, and its binder pulls show the state by its
// revision counters.

#include <QWidget>

#include "form/map_chart.h"
#include "ui/widget_factory.h"
#include "ui/wiring.h"

class QHideEvent;
class QShowEvent;
class QTabWidget;

namespace qiro {

class MapChartView;
struct CurveSeries;

// What the Mapa page draws beyond the window's controls, read only.
struct MapPageState {
    const KnotChart &knotChart;
    const int &keyFocus; // bumped whenever the key receiver Ed_chart2 takes the focus
    const CurveSeries &curves1, &curves2;
};

class MapPage : public QWidget, public IntentSource {
  public:
    MapPage(WidgetFactory &f, const MapPageState &state, QWidget *parent = nullptr);

  protected:
    // Showing and leaving the tab.
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

  private:
    QWidget *buildChartEditor(QWidget *parent);
    QWidget *buildGridEditor(QWidget *parent);
    QWidget *buildKnotEditor(QWidget *parent);
    MapChartView *buildChart(Chart &c, QWidget *parent);
    QWidget *zoomPanel(Panel &p, QWidget *parent);
    QWidget *curveButton(Button &b, bool gas, QWidget *parent);

    WidgetFactory &f_;
    Window &w_;
    const MapPageState state_;
};

} // namespace qiro
