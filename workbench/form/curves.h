#pragma once
// The adaptation curves on the map charts: every live frame stores its curve
// samples and moves the operating-point marker; a frame at sample index
// 128..134 rebuilds both curves.

#include <string>

#include "codec/curves.h"
#include "codec/live_frame.h"
#include "form/core.h"

namespace qiro {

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

class Curves {
  public:
    explicit Curves(Core &c);

    // The end of the live decode, before the adaptation's recording.
    void feed(const live::Frame &f);
    void Licz_wykres(int kind);
    const std::string &Curve_ready() const { return store.Curve_ready; }

    curves::CurveStore store;
    CurveSeries Chart1;
    CurveSeries Chart2; // a copy, in the builds with the knot chart

  private:
    void moveMarker();

    Core &c_;
};

} // namespace qiro
