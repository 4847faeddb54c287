#pragma once
// The map grid: one column per map point, one row per value (row 1 is 255,
// row 256 is 0), the point's cell blue with its hint; an overview and a
// zoomed view.

#include <cstdint>
#include <string>

#include "codec/correction_map.h"
#include "form/controls.h"

namespace qiro::mapgrid {

inline constexpr int kValueRows = 256;
// Row of a value and value of a row.
inline int rowOf(int value) {
    return kValueRows - value;
}
inline int valueOf(int row) {
    return kValueRows - row;
}

bool zoomed(const Grid &g);

// "(X=2 [ms]) , (Y=1.25)" with the locale's decimal separator.
std::string pointHint(int point, int value, char sep);

// What a refresh drew, so that the next one can redraw only the points that
// moved. It holds while nothing else has changed the grid's cells since.
struct Drawn {
    CorrectionMap map{};
    char sep = 0;
    std::uint64_t revision = 0;
    bool valid = false;
};

// Refresh: every colour reset, every hint cleared (so no cell keeps the hint
// of a point that has moved), each point's cell blue with its hint, and the
// grid scrolled to the map's start. Given what the last refresh drew, only
// the points that differ from it are redrawn; the cells end the same.
void refresh(Grid &g, const CorrectionMap &map, char sep, Drawn *drawn = nullptr);

// A mouse release after a drag over the overview; true when it zoomed in.
bool zoomIn(Grid &g, bool leftButton, Grid::Rect sel);
// Back to the overview.
void overview(Grid &g, Control &lupa_button);

// A cell chosen in the zoomed view takes the point's value; true when the
// map changed and must be written.
bool setValue(Grid &g, CorrectionMap &map, int col, int row, char sep);

} // namespace qiro::mapgrid
