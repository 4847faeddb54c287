#pragma once
// Series 3..7 of a map chart drawn from the adaptation curves: the operating
// point on every change, the curves and sample points after a rebuild only.

#include <array>

#include "form/map_chart.h"

class QXYSeries;

namespace qiro {

// A map chart's eight series in their order: 0 the map, 1 and 2 the selection
// markers (on the knot chart the knots and the selected-knot marker), 3 the
// operating point, 4 and 5 the gas and petrol curves, 6 and 7 their points.
using MapChartSeries = std::array<QXYSeries *, 8>;

class CurveChartSeries {
  public:
    // series: the chart's eight series; 3..7 take their colours and pen here.
    explicit CurveChartSeries(const MapChartSeries &series);
    // True when anything was redrawn.
    bool sync(const CurveSeries &s);

  private:
    MapChartSeries series_;
    int seen_ = -1, seenCurves_ = -1;
};

} // namespace qiro
