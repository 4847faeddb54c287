#pragma once
// The controller's correction map: 246 multipliers x 100 over the petrol
// injection time, its write command, and the arithmetic of the chart editor
// (pixel positions on the paint box, selection states, the spin steps).

#include <array>
#include <cstdint>
#include <vector>

namespace qiro {

struct MapPoint {
    int index = 0; // 1..246
    int value = 0; // multiplier x 100; the controller keeps 0..255
    bool operator==(const MapPoint &) const = default;
};
using CorrectionMap = std::array<MapPoint, 246>;

namespace cmap {

using Bytes = std::vector<std::uint8_t>;

inline constexpr int kPoints = 246;
inline constexpr int kMaxValue = 255;
inline constexpr int kPaintWidth = 652; // W: the paint box over the unzoomed plot area
inline constexpr double kAxisMax = 25.5;
inline constexpr double kAxisMaxZoomed = 12.75;
inline constexpr int kMapWriteRetries = 7;
inline constexpr std::uint8_t kMapWrite = 0x0B;
inline constexpr std::uint8_t kMapWriteEnd = 0x20;

// Nearest integer, halves to the even neighbour (76.5 -> 76, 115.5 -> 116).
int roundEven(double x);
// Petrol injection time of point i in ms: 1.0 at 1, 25.5 at 246.
inline double pointTime(int i) {
    return (i + 9) / 10.0;
}
int clampValue(int v);
// num / den to the nearest integer, halves to the even neighbour, computed
// exactly in integers (den != 0).
int roundDiv(long long num, long long den);

// 0x0B with the 246 values, one byte each; a value outside 0..255 is sent at
// its nearer limit, never wrapped.
Bytes mapWriteCommand(const CorrectionMap &map);
// 0x20 with its 20 fixed data bytes, queued behind the map.
Bytes mapWriteEnd();

// ---- chart editor -----------------------------------------------------------

// A click at X on the paint box in the unzoomed scale: X itself while the time
// axis reaches 20 ms or more, else Trunc(X / 2.076) - 1.
int unzoomedPixel(int x, double axisMax);
// The click's time in ms for the markers (raw X, current axis maximum).
double clickTime(int x, double axisMax);

enum class SelectionState { None, LeftOpen, RightOpen, Incomplete, TwoSided };

struct Selection {
    int S = 0; // start pixel, 0: unset
    int E = 0; // end pixel, 0: unset
    // The oldest build knows no one-sided selections: a lone start is incomplete.
    SelectionState state(bool oneSided = true) const;
};

// What a selection click did.
enum class ClickEffect { Nothing, NewStart, NewEnd };
// Applies the click rules at the unzoomed pixel c.
ClickEffect selectionClick(Selection &s, int c);

// Point numbers from pixels, limited to 1..246 (the last pixel columns would
// give 247 or 248).
int redrawStart(int S); // q = Round(S * 245 / W) + 1
int redrawEnd(int E);   // r = Round(E * 245 / W) + 2
int spinPoint(int px);  // Round(px * 246 / W) + 2

enum class PointColour { Blue, Yellow, Lime };
// The map series' colour of every point (index 0 is point 1).
std::array<PointColour, kPoints> pointColours(const Selection &s, bool oneSided = true);

// One spin step of d = +1 or -1 on the map by the selection's state. A step
// that would take a value outside 0..255 is refused: false, nothing changed.
bool spinStep(CorrectionMap &map, const Selection &s, int d, bool oneSided = true);

} // namespace cmap
} // namespace qiro
