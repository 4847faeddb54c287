/*
 * Each live frame goes to the curve store. A frame the store accepts may rebuild both curves, and
 * any other frame only moves the operating-point marker. The second chart copies the first chart's
 * marker and curves, but only when the variant's decode has a second map chart.
 */
#include "form/curves.h"

namespace qiro {

Curves::Curves(Core &c) : c_(c) {}

void Curves::feed(const live::Frame &f) {
    // A frame too short to carry the samples still moves the marker.
    if (store.store(f.bytes()))
        Licz_wykres(f.bytes()[curves::kKindByte]);
    else
        moveMarker();
}

void Curves::moveMarker() {
    Chart1.Wskaznik = curves::indicator(c_.w.Skala_PB_time.value, c_.w.Slala_P_MAP.value);
    ++Chart1.revision;
    if (c_.variant().decode.secondMapChart) {
        Chart2.Wskaznik = Chart1.Wskaznik;
        ++Chart2.revision;
    }
}

void Curves::Licz_wykres(int kind) {
    moveMarker();
    // Only a last index that rebuildsAt accepts rebuilds the curves; any other stored frame has
    // just moved the marker.
    if (!curves::CurveStore::rebuildsAt(store.Curve_last_index))
        return;
    auto d = store.rebuild(kind);
    Chart1.Wykres_Gaz = std::move(d.gasCurve);
    Chart1.Wykres_Petrol = std::move(d.petrolCurve);
    Chart1.PunktyGaz = std::move(d.gasPoints);
    Chart1.PunktyPetrol = std::move(d.petrolPoints);
    ++Chart1.revision;
    ++Chart1.curvesRevision;
    if (c_.variant().decode.secondMapChart) {
        Chart2.Wykres_Gaz = Chart1.Wykres_Gaz;
        Chart2.Wykres_Petrol = Chart1.Wykres_Petrol;
        Chart2.PunktyGaz = Chart1.PunktyGaz;
        Chart2.PunktyPetrol = Chart1.PunktyPetrol;
        ++Chart2.revision;
        ++Chart2.curvesRevision;
    }
}

} // namespace qiro
