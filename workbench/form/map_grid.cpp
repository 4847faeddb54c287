#include "form/map_grid.h"

#include <algorithm>
#include <array>
#include <string>

#include "codec/number_text.h"

namespace qiro::mapgrid {
namespace {

constexpr int kOverviewWidth = 2;
constexpr int kOverviewHeight = 1;
constexpr int kZoomMinSpan = 4; // a drag must span more cells than this
constexpr double kZoomHeight = 180;
constexpr double kZoomWidth = 680;

void showPoint(Grid &g, int point, int value, char sep) {
    const int row = rowOf(cmap::clampValue(value));
    g.setColor(point, row, kBlue);
    g.setCellHint(point, row, pointHint(point, value, sep));
}

} // namespace

bool zoomed(const Grid &g) {
    return g.colWidth > kOverviewWidth;
}

namespace {

// The hint texts of a redraw repeat: the same 246 times, a few hundred values.
// They are kept per decimal separator.
struct HintTexts {
    char sep = 0;
    std::array<std::string, cmap::kPoints + 1> times; // by point
    std::array<std::string, 512> values;               // by value
};

const std::string &kept(std::string &slot, double v, char sep) {
    if (slot.empty())
        slot = formatGeneral(v, sep);
    return slot;
}

} // namespace

std::string pointHint(int point, int value, char sep) {
    thread_local HintTexts texts;
    if (texts.sep != sep)
        texts = HintTexts{sep, {}, {}};
    const double time = cmap::pointTime(point);
    const std::string x = point >= 0 && point <= cmap::kPoints
                              ? kept(texts.times[std::size_t(point)], time, sep)
                              : formatGeneral(time, sep);
    const std::string y = value >= 0 && value < int(texts.values.size())
                              ? kept(texts.values[std::size_t(value)], value / 100.0, sep)
                              : formatGeneral(value / 100.0, sep);
    return "(X=" + x + " [ms]) , (Y=" + y + ")";
}

void refresh(Grid &g, const CorrectionMap &map, char sep) {
    // The cells that stay a point's cell are spared, so that only what moved
    // is journalled as changed.
    const auto staysPoint = [&map](int col, int row) {
        if (col < 1 || col > cmap::kPoints)
            return false;
        const auto &p = map[std::size_t(col - 1)];
        return p.index >= 1 && row == rowOf(cmap::clampValue(p.value));
    };
    g.resetColors(staysPoint);
    g.clearCellHints(staysPoint);
    for (const auto &p : map) {
        if (p.index < 1)
            continue;
        showPoint(g, p.index, p.value, sep);
        if (p.index == 3) {
            const int v2 = map[1].value;
            // Values above 221 would scroll above the first row.
            g.topRow = std::max(1, v2 <= 50 ? 164 : 221 - v2);
            g.leftCol = 8;
            ++g.viewRevision;
        }
    }
}

bool zoomIn(Grid &g, bool leftButton, Grid::Rect sel) {
    if (!leftButton || zoomed(g))
        return false;
    g.selection = {};
    ++g.viewRevision;
    if (sel.right - sel.left < kZoomMinSpan || sel.bottom - sel.top < kZoomMinSpan)
        return false;
    g.rowHeight = cmap::roundEven(kZoomHeight / (sel.bottom - sel.top + 1));
    g.colWidth = cmap::roundEven(kZoomWidth / (sel.right - sel.left + 1));
    g.topRow = sel.top;
    g.leftCol = sel.left;
    g.drawSelection = false;
    return true;
}

void overview(Grid &g, Control &lupa_button) {
    g.colWidth = kOverviewWidth;
    g.rowHeight = kOverviewHeight;
    g.drawSelection = true;
    ++g.viewRevision;
    lupa_button.visible = false;
}

bool setValue(Grid &g, CorrectionMap &map, int col, int row, char sep) {
    if (!zoomed(g) || row == kValueRows || col < 1 || col > cmap::kPoints || row < 1 ||
        row > kValueRows)
        return false;
    // Row 256 too: a point that held 0 must not stay drawn there.
    for (int r = 1; r <= kValueRows; ++r) {
        g.setColor(col, r, kWhite);
        g.setCellHint(col, r, {});
    }
    auto &p = map[std::size_t(col - 1)];
    p = {col, valueOf(row)};
    showPoint(g, col, p.value, sep);
    return true;
}

} // namespace qiro::mapgrid
