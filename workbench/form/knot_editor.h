#pragma once
// The knot editor on the knot chart: knots picked and added with the mouse,
// moved, raised, lowered and deleted with the keys, the map laid as straight
// lines through them, or the whole map shifted.

#include "codec/correction_map.h"
#include "form/map_chart.h"

namespace qiro {

inline constexpr std::size_t kMaxKnots = 10;

enum class KnotKey { Left, Right, Up, Down, Delete, Other };

// Point of a time in ms: Round(10 x time) - 9.
int knotPoint(double x);

class KnotEditor {
  public:
    KnotEditor(KnotChart &chart, Knot_selection &sel) : chart_(chart), sel_(sel) {}

    // Start-up: no knot selected, no marker, an empty chart.
    void initialState();
    // Full redraw: the map in blue, the two end knots, no marker; nothing
    // while no map has been decoded.
    void refresh(const CorrectionMap &map);

    // A left click at a time (ms) picks the map point under it.
    void pickPoint(double time);
    // A right click adds a knot there; false when refused.
    bool addKnot(double time);
    // The click hit the knot series: selects the knot near the picked time.
    void selectKnot();

    // A key on the key receiver; true when the map write follows.
    bool key(KnotKey k);

    // The working copy back into the map, rounded to hundredths and kept to
    // what a byte holds.
    void writeInto(CorrectionMap &map) const;

    Knot_selection Znajdz_punkt(Knot_selection s) const;
    Knot_selection Szukaj_punktu(Knot_selection s) const;

    bool holdsMap() const { return chart_.map().points.size() == std::size_t(cmap::kPoints); }
    bool knotSelected() const;
    bool pointPicked() const;

  private:
    // Time limited to the map and taken to tenths; false while the chart has no map.
    bool pointAt(double time, double &x, double &y, int &p) const;
    void insertKnot(ChartPoint k);
    void markSelection();
    bool moveKnot(int step);
    bool deleteKnot();
    bool raiseKnot(double d);
    bool shiftMap(double d);

    KnotChart &chart_;
    Knot_selection &sel_;
};

} // namespace qiro
