#pragma once
// Series 3..7 of a map chart drawn from the adaptation curves: the operating
// point on every change, the curves and sample points after a rebuild only.

#include <array>

#include "form/curves.h"

class QXYSeries;

namespace qiro {

class CurveChartSeries {
  public:
    // series: the chart's eight series; 3..7 take their colours and pen here.
    explicit CurveChartSeries(const std::array<QXYSeries *, 8> &series);
    // True when anything was redrawn.
    bool sync(const CurveSeries &s);

  private:
    std::array<QXYSeries *, 8> series_;
    int seen_ = -1, seenCurves_ = -1;
};

} // namespace qiro
