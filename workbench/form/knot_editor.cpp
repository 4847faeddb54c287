/*
 * Edits a correction map through a knot chart. The map series holds one point per map index, with
 * the value in hundredths as y, and the knot series holds knots sorted by time. The mouse calls
 * pick a map point, or add and select knots. key() then moves, raises, lowers or deletes the
 * selected knot, relaying the map as straight lines between neighbouring knots, or it shifts the
 * whole map. Each change bumps a series' revision, and writeInto() turns the working copy back
 * into map values.
 */
#include "form/knot_editor.h"

#include <algorithm>

namespace qiro {
namespace {

// Multipliers are hundredths held in doubles; compare with a margin.
constexpr double kEps = 1e-9;
constexpr double kStep = 0.01;
constexpr double kTop = 2.55;

} // namespace

// Maps a time in ms to a 1-based map point through tenths: 1.0 gives 10 - 9 = 1, and 3.2 gives 32
// - 9 = 23.
int knotPoint(double x) {
    return cmap::roundEven(10 * x) - 9;
}

void KnotEditor::initialState() {
    sel_ = Knot_selection{};
    for (auto &s : chart_.series)
        s.clear();
}

void KnotEditor::refresh(const CorrectionMap &map) {
    chart_.map().clear();
    chart_.knots().clear();
    chart_.marker().clear();
    auto &pts = chart_.map().points;
    pts.reserve(map.size());
    for (const auto &mp : map) {
        if (mp.index < 1)
            continue; // nothing decoded yet: the chart stays empty
        const ChartPoint p{cmap::pointTime(mp.index), mp.value / 100.0, kBlue};
        pts.push_back(p);
        // Only the two end points become knots on a redraw, so knots added before are dropped.
        if (mp.index == 1 || mp.index == cmap::kPoints)
            chart_.knots().add(p);
        if (mp.index == sel_.point) {
            sel_.x = p.x;
            sel_.y = p.y;
        }
    }
}

bool KnotEditor::pointAt(double time, double &x, double &y, int &p) const {
    if (!holdsMap())
        return false;
    // Clamping to 1.0..25.5 ms keeps p within 1..246. For example, 3.24 gives g = 32, x = 3.2, p =
    // 23, and y comes from the map's point at index 22.
    const int g = cmap::roundEven(10 * std::clamp(time, 1.0, 25.5));
    x = g / 10.0;
    p = g - 9;
    y = chart_.map().points[std::size_t(p - 1)].y;
    return true;
}

void KnotEditor::pickPoint(double time) {
    double x, y;
    int p;
    if (!pointAt(time, x, y, p))
        return;
    // The marker sits at y 0 with its null flag set, which pointPicked() reads as a picked map
    // point rather than a selected knot.
    chart_.marker().points = {ChartPoint{x, 0, kRed, true}};
    ++chart_.marker().revision;
    sel_ = {x, -1, p, -1};
}

bool KnotEditor::addKnot(double time) {
    double x, y;
    int p;
    if (!pointAt(time, x, y, p) || chart_.knots().points.size() >= kMaxKnots)
        return false;
    // The marker is cleared and the selection moved before the duplicate check, so a refused
    // duplicate still ends with no marker and no knot position.
    chart_.marker().clear();
    sel_.x = x;
    sel_.y = y;
    sel_.position = -1;
    for (const auto &k : chart_.knots().points)
        if (knotPoint(k.x) == p)
            return false;
    insertKnot({x, y, kBlue});
    chart_.marker().add({x, y, kRed});
    sel_.point = p;
    sel_ = Znajdz_punkt(sel_);
    return true;
}

void KnotEditor::insertKnot(ChartPoint k) {
    auto &pts = chart_.knots().points;
    auto at = std::upper_bound(pts.begin(), pts.end(), k.x,
                               [](double x, const ChartPoint &q) { return x < q.x; });
    pts.insert(at, k);
    ++chart_.knots().revision;
}

void KnotEditor::selectKnot() {
    chart_.marker().clear();
    sel_ = Szukaj_punktu(sel_);
    if (sel_.x >= 0)
        markSelection();
}

void KnotEditor::markSelection() {
    chart_.marker().points = {ChartPoint{sel_.x, sel_.y, kRed}};
    ++chart_.marker().revision;
}

Knot_selection KnotEditor::Znajdz_punkt(Knot_selection s) const {
    const auto &pts = chart_.knots().points;
    for (std::size_t i = 0; i < pts.size(); ++i)
        if (pts[i].x == s.x)
            s.position = int(i);
    return s;
}

Knot_selection KnotEditor::Szukaj_punktu(Knot_selection s) const {
    const auto &pts = chart_.knots().points;
    const int b = cmap::roundEven(10 * s.x);
    auto take = [&](std::size_t i) {
        s.x = pts[i].x;
        s.y = pts[i].y;
        s.position = int(i);
        s.point = knotPoint(pts[i].x);
        return s;
    };
    // The first pass looks for the exact tenth, the second for a knot one tenth to either side.
    // With x = 3.2 (b = 32), a knot at 3.3 is taken on the second pass.
    for (std::size_t i = 0; i < pts.size(); ++i)
        if (cmap::roundEven(10 * pts[i].x) == b)
            return take(i);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const int a = cmap::roundEven(10 * pts[i].x);
        if (a == b + 1 || a == b - 1)
            return take(i);
    }
    s.x = -1;
    return s;
}

bool KnotEditor::knotSelected() const {
    const auto &m = chart_.marker().points;
    return !m.empty() && !m.front().null && sel_.position >= 0 &&
           sel_.position < int(chart_.knots().points.size());
}

bool KnotEditor::pointPicked() const {
    const auto &m = chart_.marker().points;
    return !m.empty() && m.front().null;
}

bool KnotEditor::key(KnotKey k) {
    switch (k) {
    case KnotKey::Left:
        moveKnot(-1);
        return false;
    case KnotKey::Right:
        moveKnot(+1);
        return false;
    case KnotKey::Delete:
        return deleteKnot();
    case KnotKey::Up:
    case KnotKey::Down: {
        const double d = k == KnotKey::Up ? kStep : -kStep;
        if (knotSelected())
            return raiseKnot(d);
        if (pointPicked())
            return shiftMap(d);
        return true;
    }
    case KnotKey::Other:
        return true;
    }
    return false;
}

bool KnotEditor::moveKnot(int step) {
    if (!knotSelected() || !holdsMap())
        return false;
    auto &knots = chart_.knots().points;
    const int pos = sel_.position;
    if (pos == 0 || pos == int(knots.size()) - 1)
        return false;
    // A knot on point 20 stepping left with its neighbour on 18 gives cand 19, and 19 - 18 = 1 is
    // refused. With the neighbour on 17 the gap is 2 and the knot moves, snapping onto map point
    // 19's existing height.
    const int cand = sel_.point + step;
    const int neighbour = knotPoint(knots[std::size_t(pos + step)].x);
    // Knots keep at least one map point between them.
    if (step < 0 ? cand - neighbour <= 1 : neighbour - cand <= 1)
        return false;
    const ChartPoint &to = chart_.map().points[std::size_t(cand - 1)];
    knots[std::size_t(pos)] = {to.x, to.y, kRed};
    ++chart_.knots().revision;
    sel_.x = to.x;
    sel_.y = to.y;
    sel_.point = cand;
    markSelection();
    return true;
}

bool KnotEditor::deleteKnot() {
    if (chart_.marker().points.empty())
        return false;
    const bool selected = knotSelected();
    chart_.marker().clear();
    auto &knots = chart_.knots().points;
    const int p = knotPoint(sel_.x);
    // Fewer than three knots, an unselected marker, or a knot on either end point is refused,
    // after the marker has already been cleared.
    if (knots.size() < 3 || !selected || p == 1 || p == cmap::kPoints)
        return false;
    knots.erase(knots.begin() + sel_.position);
    ++chart_.knots().revision;
    const ChartPoint &next = knots[std::size_t(sel_.position)];
    sel_.x = next.x;
    sel_.y = next.y;
    sel_.point = knotPoint(next.x);
    markSelection();
    return true;
}

bool KnotEditor::raiseKnot(double d) {
    if (!holdsMap())
        return false;
    // Lowering stops below 0.01 and raising stops at 2.55. kEps absorbs the error of adding
    // hundredths in doubles.
    if (d < 0 ? sel_.y < kStep - kEps : sel_.y >= kTop - kEps)
        return false;
    sel_.y += d;
    auto &knots = chart_.knots().points;
    const auto pos = std::size_t(sel_.position);
    knots[pos] = {sel_.x, sel_.y, kRed};
    ++chart_.knots().revision;
    markSelection();

    // L and R are the map points of the neighbouring knots. At an end the knot's own point stands
    // in, so no ramp is laid on that side.
    const int L = knotPoint(knots[pos == 0 ? 0 : pos - 1].x);
    const int R = knotPoint(knots[pos + 1 < knots.size() ? pos + 1 : pos].x);
    // A knot on point 2, or on the point before the last, ramps from the end point itself, so that
    // end point takes the knot's height.
    if (sel_.point == 2)
        sel_.point = 1;
    else if (sel_.point == cmap::kPoints - 1)
        sel_.point = cmap::kPoints;
    const int p = sel_.point;
    auto &map = chart_.map().points;
    auto Y = [&](int i) -> double & { return map[std::size_t(i - 1)].y; };
    const double y = sel_.y;
    // The left ramp runs from the neighbour's height to y. With L = 10, yl = 1.0, p = 20 and y =
    // 1.5, point 15 becomes 1.0 + 5 * 0.5 / 10 = 1.25.
    if (p > L) {
        const double yl = Y(L);
        for (int j = L + 1; j <= p; ++j)
            Y(j) = yl + (j - L) * (y - yl) / (p - L);
    }
    if (R > p) {
        const double yr = Y(R);
        for (int j = p; j <= R - 1; ++j)
            Y(j) = yr + (R - j) * (y - yr) / (R - p);
    }
    ++chart_.map().revision;
    return true;
}

bool KnotEditor::shiftMap(double d) {
    auto &map = chart_.map().points;
    if (map.empty())
        return false;
    const auto [lo, hi] = std::minmax_element(
        map.begin(), map.end(), [](const ChartPoint &a, const ChartPoint &b) { return a.y < b.y; });
    // Refused when the highest point would pass 2.55 or the lowest would fall below 0.01. A lowest
    // point of 0.02 may drop to 0.01; one of 0.015 may not.
    if (d > 0 ? hi->y > kTop - kStep + kEps : lo->y < 2 * kStep - kEps)
        return false;
    for (auto &p : map)
        p.y += d;
    for (auto &k : chart_.knots().points)
        k.y += d;
    ++chart_.map().revision;
    ++chart_.knots().revision;
    return true;
}

void KnotEditor::writeInto(CorrectionMap &map) const {
    const auto &pts = chart_.map().points;
    // Indices are written 1-based and y goes back to hundredths: 1.234 becomes 123.4, rounds to
    // 123, then is clamped by cmap::clampValue. Only as many points as both hold are written.
    for (std::size_t i = 0; i < map.size() && i < pts.size(); ++i)
        map[i] = {int(i) + 1, cmap::clampValue(cmap::roundEven(100 * pts[i].y))};
}

} // namespace qiro
