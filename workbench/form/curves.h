#pragma once
// The adaptation curves on the map charts: every live frame stores its curve
// samples and moves the operating-point marker; a frame at sample index
// 128..134 rebuilds both curves.

#include <string>

#include "codec/curves.h"
#include "codec/live_frame.h"
#include "form/core.h"
#include "form/map_chart.h"

namespace qiro {

class Curves {
  public:
    explicit Curves(Core &c);

    // The end of the live decode, before the adaptation's recording.
    void feed(const live::Frame &f);
    void Licz_wykres(int kind);
    // Empty in the build without the knot chart, which has no such flag.
    const std::string &Curve_ready() const;

    curves::CurveStore store;
    CurveSeries Chart1;
    CurveSeries Chart2; // a copy, in the builds with the knot chart

  private:
    void moveMarker();

    Core &c_;
};

} // namespace qiro
