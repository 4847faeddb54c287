#pragma once
// Plain state of a map chart's series and of the knot editor's selection.

#include <array>
#include <vector>

#include "codec/curves.h"
#include "form/controls.h"

namespace qiro {

inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kLime{0, 255, 0};
inline constexpr Rgb kRed{255, 0, 0};

struct ChartPoint {
    double x = 0, y = 0;
    Rgb color = kBlue;
    bool null = false; // a placeholder that is not drawn
};

struct ChartSeries {
    std::vector<ChartPoint> points;
    int revision = 0; // bumped by every change, so the view redraws once
    void clear() {
        points.clear();
        ++revision;
    }
    void add(ChartPoint p) {
        points.push_back(p);
        ++revision;
    }
};

// Series 3..7 of one map chart as plain point lists (x in ms, y on the right
// axis). The marker and everything petrol are drawn red, everything gas green.
struct CurveSeries {
    curves::Points Wskaznik;      // 3: operating point
    curves::Points Wykres_Gaz;    // 4: gas curve
    curves::Points Wykres_Petrol; // 5: petrol curve
    curves::Points PunktyGaz;     // 6: gas samples
    curves::Points PunktyPetrol;  // 7: petrol samples
    int revision = 0;             // bumped by every change, so a view redraws once
    int curvesRevision = 0;       // bumped by a rebuild only (series 4..7)
};

// The knot chart Chart2: 0 the map, 1 the knots, 2 the selected-knot marker,
// 3..7 the curves.
struct KnotChart {
    std::array<ChartSeries, 8> series;
    ChartSeries &map() { return series[0]; }
    ChartSeries &knots() { return series[1]; }
    ChartSeries &marker() { return series[2]; }
    const ChartSeries &map() const { return series[0]; }
    const ChartSeries &knots() const { return series[1]; }
    const ChartSeries &marker() const { return series[2]; }
};

// The knot editor's selection.
struct Knot_selection {
    double x = 0;      // ms
    double y = 0;      // multiplier; -1 while a map point is picked without a knot
    int point = 0;     // map point 1..246; 0: none
    int position = -1; // index in the knot series; -1: no knot selected
};

} // namespace qiro
