#include "ui/curve_series.h"

#include <QPen>
#include <QtCharts/QXYSeries>

namespace qiro {
namespace {

const QColor kPetrol(255, 0, 0), kGas(0, 128, 0);

void show(QXYSeries *series, const curves::Points &points) {
    QList<QPointF> pts;
    pts.reserve(qsizetype(points.size()));
    for (const auto &[x, y] : points)
        pts.append(QPointF(x, y));
    series->replace(pts);
}

} // namespace

CurveChartSeries::CurveChartSeries(const MapChartSeries &series) : series_(series) {
    // The marker: a dashed line with circles at its points, 4 px in radius
    // (left to the pen, a point is a dot no wider than the line).
    QPen dashed(kPetrol, 1, Qt::DashLine);
    series_[3]->setPen(dashed);
    series_[3]->setPointsVisible(true);
    series_[3]->setMarkerSize(4);
    series_[4]->setColor(kGas);
    series_[5]->setColor(kPetrol);
    series_[6]->setColor(kGas);
    series_[7]->setColor(kPetrol);
}

bool CurveChartSeries::sync(const CurveSeries &s) {
    if (s.revision == seen_)
        return false;
    seen_ = s.revision;
    show(series_[3], s.Wskaznik);
    if (s.curvesRevision != seenCurves_) {
        seenCurves_ = s.curvesRevision;
        show(series_[4], s.Wykres_Gaz);
        show(series_[5], s.Wykres_Petrol);
        show(series_[6], s.PunktyGaz);
        show(series_[7], s.PunktyPetrol);
    }
    return true;
}

} // namespace qiro
