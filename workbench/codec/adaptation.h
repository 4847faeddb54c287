#pragma once
// The automatic adaptation without the window: the recorded samples and their
// statistics, the step table, and what step 12 computes and sends.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qiro::adapt {

using Bytes = std::vector<std::uint8_t>;

inline constexpr int kArrays = 9;
inline constexpr int kSlots = 259;
inline constexpr int kMean = 256, kMinimum = 257, kMaximum = 258;

// Arrays by what they hold.
enum Array : int { P1 = 0, Map = 1, Petrol = 2, Multiplier = 3, GasTemp = 4 };

// Live-frame byte recorded into each array, in array order.
inline constexpr std::array<std::size_t, kArrays> kRecordedBytes = {24, 26, 6,  28, 33,
                                                                    32, 22, 55, 21};
// A shorter frame records nothing: its slot would mix two frames' values.
inline constexpr std::size_t kRecordLength = 56;
inline constexpr std::size_t kSampleIndexByte = 36;

using SampleArray = std::array<std::uint8_t, kSlots>;
using Samples = std::array<SampleArray, kArrays>;

// Stores the frame's nine bytes at its sample index; false when too short.
bool record(Samples &s, std::span<const std::uint8_t> frame);

// Mean, minimum and maximum of the non-zero samples into slots 256..258.
// A sample of 255 never becomes the minimum; with nothing to count a slot
// keeps its value.
void Licz_statystyki(Samples &s);

// Steps in the order they run; 99 lies between 8 and 9.
inline constexpr int kIdle = -1;
struct StepRow {
    int step;
    int progress; // n of round(100 n / 14)
    int interval; // ms until the next step
    int next;
};
inline constexpr std::array<StepRow, 16> kSteps = {{
    {0, 1, 8000, 1},
    {1, 2, 30000, 2},
    {2, 3, 20000, 3},
    {3, 4, 20000, 4},
    {4, 5, 20000, 5},
    {5, 6, 20000, 6},
    {6, 7, 20000, 7},
    {7, 8, 20000, 8},
    {8, 9, 20000, 99},
    {99, 9, 20000, 9},
    {9, 10, 15000, 10},
    {10, 11, 15000, 11},
    {11, 12, 20000, 12},
    {12, 13, 15000, 13},
    {13, 14, 8000, 14},
    {14, 0, 1000, kIdle},
}};
const StepRow *stepRow(int step);
// Position of the progress bar (0..100) for n of 14.
int progressPosition(int n);

// Bounds of the plausibility questions: a mean outside asks.
inline constexpr int kMapLow = 20, kMapHigh = 60;
inline constexpr int kP1Low = 50, kP1High = 160;
inline bool outside(int mean, int low, int high) {
    return mean < low || mean > high;
}

// The means and spread the steps send, from the last statistics.
struct Means {
    std::uint8_t pm = 0, pmin = 0, mm = 0, p1m = 0, gtm = 0;
    std::uint8_t spread() const { return std::uint8_t(pm + 1 - pmin); } // modulo 256
};
Means means(const Samples &s);

// Commands a step queues on its own (steps 3..11 and 13), first to third. Steps
// 0..2 go through the fuel switch, steps 12 and 14 are computed elsewhere.
std::vector<Bytes> stepCommands(int step, std::uint8_t mask, const Means &m);

// Map_shape: runs of map indices (1..246) with the offset of each.
struct ShapeRun {
    int first, last, offset;
};
extern const std::array<ShapeRun, 33> Map_shape;
int shapeOffset(int mapIndex); // 0 outside 1..246

// Map indices whose records all at 100 add 2 to the multiplier.
inline constexpr std::array<int, 4> kPlainMapIndices = {2, 30, 100, 200};
inline constexpr int kMultiplierBonus = 2;

// What keeps step 12 from a sound map.
struct MapFaults {
    bool petrolMean = false;     // outside 10..246: no run of the shape holds it
    bool multiplierMean = false; // 0: no multiplier sample was recorded
    bool any() const { return petrolMean || multiplierMean; }
};

struct Step12 {
    Bytes results;            // 0x02 P1m pm mm gtm round(P1m / 1.66666)
    std::uint8_t multiplier;  // mm after the +2 rule, held at 255
    std::optional<Bytes> map; // 0x0B and 246 bytes; none when faults.any()
    Bytes mapTail;            // 0x20 and its 20 bytes
    MapFaults faults;
};
// plainMap: the four records of kPlainMapIndices all hold 100.
Step12 computeStep12(const Means &m, bool plainMap);

inline constexpr int kMapFirstBase = 10, kMapLastBase = 246;

} // namespace qiro::adapt
