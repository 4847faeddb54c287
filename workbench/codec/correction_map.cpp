/*
 * Implements the correction map's write commands and the chart editor's arithmetic: exact
 * half-even rounding, pixel-to-point conversion, the click rules, point colouring and the spin
 * step that reshapes the map. A click passes through unzoomedPixel to selectionClick, which
 * updates Selection; state() classifies it, and both pointColours and spinStep switch on that
 * state. Painting converts pixels to points with redrawStart and redrawEnd, editing with
 * spinPoint. Each spin edit checks its value before changing anything, so a refused step leaves
 * the map untouched.
 */
#include "codec/correction_map.h"

#include <algorithm>
#include <cmath>

namespace qiro::cmap {
namespace {

// Selection thresholds of a lone start, in unzoomed pixels.
constexpr int kLeftOpenBelow = 70;
constexpr int kRightOpenAbove = 320;
// Clicks left of this neither move a set start nor set the end.
constexpr int kFirstUsablePixel = 26;

int limitPoint(int p) {
    return std::clamp(p, 1, kPoints);
}

// Point numbers are 1-based; callers pass numbers from spinPoint, which keeps them in 1..246.
int &at(CorrectionMap &map, int i) {
    return map[std::size_t(i - 1)].value;
}

bool inRange(int v) {
    return v >= 0 && v <= kMaxValue;
}

} // namespace

int roundEven(double x) {
    const double r = std::round(x);
    // No noise snapping here: 76.5 gives 2 x round(38.25) = 76, and -2.5 gives -2.
    if (std::fabs(x - std::trunc(x)) == 0.5)
        return int(2.0 * std::round(x / 2.0));
    return int(r);
}

int roundDiv(long long num, long long den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Floor division first, so the remainder lies in [0, den).
    long long q = num / den, r = num % den;
    if (r < 0) {
        r += den;
        --q;
    }
    // 7/2 has q 3 and r 1, an exact half with odd q, so 4; 5/2 stays 2; -7/2 becomes q -4, r 1 and
    // stays -4.
    if (2 * r > den || (2 * r == den && q % 2 != 0))
        ++q;
    return int(q);
}

int clampValue(int v) {
    return std::clamp(v, 0, kMaxValue);
}

Bytes mapWriteCommand(const CorrectionMap &map) {
    Bytes out;
    out.reserve(1 + map.size());
    out.push_back(kMapWrite);
    for (const auto &p : map)
        out.push_back(std::uint8_t(clampValue(p.value)));
    return out;
}

Bytes mapWriteEnd() {
    Bytes out(21, 0x00);
    out[0] = kMapWriteEnd;
    out[11] = 0x0A;
    out[12] = 0xFF;
    return out;
}

int unzoomedPixel(int x, double axisMax) {
    if (axisMax >= 20)
        return x;
    // While zoomed, x = 300 gives trunc(144.5) - 1 = 143.
    return int(std::trunc(x / 2.076)) - 1;
}

double clickTime(int x, double axisMax) {
    // x = 0 gives 1.0 ms; x = 652 on the 25.5 axis gives 25.6 ms.
    return (axisMax - 0.9) * x / kPaintWidth + 1.0;
}

SelectionState Selection::state(bool oneSided) const {
    if (S == 0 && E == 0)
        return SelectionState::None;
    if (S != 0 && E != 0)
        return SelectionState::TwoSided;
    // An end without a start, or a lone start when one-sided selections are off, counts as
    // incomplete; a lone start between 70 and 320 is incomplete as well.
    if (S == 0 || !oneSided)
        return SelectionState::Incomplete;
    if (S < kLeftOpenBelow)
        return SelectionState::LeftOpen;
    if (S > kRightOpenAbove)
        return SelectionState::RightOpen;
    return SelectionState::Incomplete;
}

ClickEffect selectionClick(Selection &s, int c) {
    // An unset start takes any click, even left of pixel 26. With S 100 and no end, a click at 200
    // sets the end; a later click at 150 lies left of the end and moves the start. A click exactly
    // on S does nothing.
    if ((c < s.S && c >= kFirstUsablePixel) || s.S == 0 || (c < s.E && c >= kFirstUsablePixel)) {
        s.S = c;
        return ClickEffect::NewStart;
    }
    if (c >= kFirstUsablePixel && c > s.S) {
        s.E = c;
        return ClickEffect::NewEnd;
    }
    return ClickEffect::Nothing;
}

int redrawStart(int S) {
    // S = 100 gives round(37.58) + 1 = 39; S = 652 gives 246.
    return limitPoint(roundEven(double(S) * 245 / kPaintWidth) + 1);
}
int redrawEnd(int E) {
    return limitPoint(roundEven(double(E) * 245 / kPaintWidth) + 2);
}
int spinPoint(int px) {
    // px = 100 gives round(37.73) + 2 = 40.
    return limitPoint(roundEven(double(px) * 246 / kPaintWidth) + 2);
}

std::array<PointColour, kPoints> pointColours(const Selection &s, bool oneSided) {
    std::array<PointColour, kPoints> out;
    out.fill(PointColour::Blue);
    auto paint = [&](int from, int to, PointColour c) {
        for (int i = std::max(from, 1); i <= std::min(to, kPoints); ++i)
            out[std::size_t(i - 1)] = c;
    };
    // Without one-sided selections only a two-sided selection is shown, and it uses the spin
    // points rather than the redraw points.
    if (!oneSided) {
        if (s.S != 0 && s.E != 0)
            paint(spinPoint(s.S), spinPoint(s.E), PointColour::Yellow);
        return out;
    }
    switch (s.state()) {
    case SelectionState::TwoSided:
        paint(redrawStart(s.S), redrawEnd(s.E), PointColour::Yellow);
        break;
    case SelectionState::LeftOpen:
        paint(1, redrawStart(s.S), PointColour::Lime);
        break;
    case SelectionState::RightOpen:
        paint(redrawStart(s.S), kPoints, PointColour::Lime);
        break;
    case SelectionState::None:
    case SelectionState::Incomplete:
        break;
    }
    return out;
}

namespace {

bool shiftAll(CorrectionMap &map, int d) {
    for (const auto &p : map)
        if (!inRange(p.value + d))
            return false;
    for (auto &p : map)
        p.value += d;
    return true;
}

// Two straight flanks from the anchors A and B to the changed middle point;
// each product is formed before its division, so halves round exactly.
bool tent(CorrectionMap &map, int A, int B, int d) {
    // The middle point's new value is the only one checked before the flanks are rewritten from
    // the current anchor values.
    const int m = roundEven((A + B) / 2.0);
    if (!inRange(at(map, m) + d))
        return false;
    at(map, m) += d;
    const int vm = at(map, m), vA = at(map, A), vB = at(map, B);
    for (int j = A + 1; j <= m - 1; ++j)
        at(map, j) = roundDiv((vm - vA) * (j - A), m - A) + vA;
    for (int j = m + 1; j <= B - 1; ++j)
        at(map, j) = vB - roundDiv((vm - vB) * (B - j), A - m);
    return true;
}

// v(1) moves; points 2..B-1 lie on the line down to the anchor B.
bool leftRamp(CorrectionMap &map, int B, int d) {
    if (!inRange(at(map, 1) + d))
        return false;
    at(map, 1) += d;
    const int v1 = at(map, 1), vB = at(map, B);
    for (int j = 2; j <= B - 1; ++j)
        at(map, j) = roundDiv((v1 - vB) * (B - j), B - 1) + vB;
    return true;
}

// v(246) moves; points A..245 lie on the line from the anchor A.
bool rightRamp(CorrectionMap &map, int A, int d) {
    if (!inRange(at(map, kPoints) + d))
        return false;
    at(map, kPoints) += d;
    const int vEnd = at(map, kPoints), vA = at(map, A);
    // The loop starts at A itself, which keeps its own value.
    for (int j = A; j <= kPoints - 1; ++j)
        at(map, j) = roundDiv((vEnd - vA) * (j - A), kPoints - A) + vA;
    return true;
}

} // namespace

bool spinStep(CorrectionMap &map, const Selection &s, int d, bool oneSided) {
    switch (s.state(oneSided)) {
    case SelectionState::None:
        return shiftAll(map, d);
    case SelectionState::TwoSided:
        return tent(map, spinPoint(s.S), spinPoint(s.E), d);
    case SelectionState::LeftOpen:
        return leftRamp(map, spinPoint(s.S), d);
    case SelectionState::RightOpen:
        return rightRamp(map, spinPoint(s.S), d);
    case SelectionState::Incomplete:
        // An incomplete selection is no refusal: true, with the map unchanged.
        return true;
    }
    return true;
}

} // namespace qiro::cmap
