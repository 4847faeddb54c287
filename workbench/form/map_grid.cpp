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

void appendPointHint(std::string &out, int point, int value, char sep) {
    thread_local HintTexts texts;
    if (texts.sep != sep)
        texts = HintTexts{sep, {}, {}};
    const double time = cmap::pointTime(point);
    out += "(X=";
    if (point >= 0 && point <= cmap::kPoints)
        out += kept(texts.times[std::size_t(point)], time, sep);
    else
        out += formatGeneral(time, sep);
    out += " [ms]) , (Y=";
    if (value >= 0 && value < int(texts.values.size()))
        out += kept(texts.values[std::size_t(value)], value / 100.0, sep);
    else
        out += formatGeneral(value / 100.0, sep);
    out += ')';
}

void showPoint(Grid &g, int point, int value, char sep) {
    const int row = rowOf(cmap::clampValue(value));
    g.setColor(point, row, kBlue);
    // Built in place: a redraw mostly finds the same hint already there.
    thread_local std::string hint;
    hint.clear();
    appendPointHint(hint, point, value, sep);
    g.setCellHint(point, row, hint);
}

} // namespace

std::string pointHint(int point, int value, char sep) {
    std::string out;
    appendPointHint(out, point, value, sep);
    return out;
}

namespace {

void redrawAll(Grid &g, const CorrectionMap &map, char sep) {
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
    for (const auto &p : map)
        if (p.index >= 1)
            showPoint(g, p.index, p.value, sep);
}

// Point k (1-based) is always the map's entry k - 1, so each column holds at
// most one point's cell.
void redrawMoved(Grid &g, const CorrectionMap &was, const CorrectionMap &map, char sep) {
    for (std::size_t i = 0; i < map.size(); ++i) {
        const MapPoint &old = was[i], &now = map[i];
        if (old == now)
            continue;
        if (old.index >= 1) {
            const int row = rowOf(cmap::clampValue(old.value));
            if (now.index < 1 || row != rowOf(cmap::clampValue(now.value))) {
                g.setColor(old.index, row, kWhite);
                g.setCellHint(old.index, row, {});
            }
        }
        if (now.index >= 1)
            showPoint(g, now.index, now.value, sep);
    }
}

} // namespace

void refresh(Grid &g, const CorrectionMap &map, char sep, Drawn *drawn) {
    if (drawn && drawn->valid && drawn->sep == sep && drawn->revision == g.contentRevision())
        redrawMoved(g, drawn->map, map, sep);
    else
        redrawAll(g, map, sep);
    if (drawn)
        *drawn = {map, sep, g.contentRevision(), true};
    if (map[2].index == 3) {
        const int v2 = map[1].value;
        // Values above 221 would scroll above the first row.
        g.topRow = std::max(1, v2 <= 50 ? 164 : 221 - v2);
        g.leftCol = 8;
        ++g.viewRevision;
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
