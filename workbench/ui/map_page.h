#pragma once
// The Mapa tab: the map chart with the paint box over its plot area, the spin
// panel, the zoom panels and curve buttons, the grid and the knot chart. Built
// over the widget factory like every page: the wiring hands the user's acts on
// its widgets to the handlers, and its binder pulls show the state by its
// revision counters.

#include <QWidget>

#include "form/tqiro.h"
#include "ui/widget_factory.h"


namespace qiro {

class MapChartView;

class MapPage : public QWidget {
  public:
    MapPage(WidgetFactory &f, const TQIRO::MapSnapshot &state, QWidget *parent = nullptr);

  private:
    QWidget *buildChartEditor(QWidget *parent);
    QWidget *buildGridEditor(QWidget *parent);
    QWidget *buildKnotEditor(QWidget *parent);
    MapChartView *buildChart(Chart &c, QWidget *parent);
    QWidget *zoomPanel(Panel &p, QWidget *parent);
    QWidget *curveButton(Button &b, bool gas, QWidget *parent);

    WidgetFactory &f_;
    Window &w_;
    const TQIRO::MapSnapshot state_;
};

} // namespace qiro
