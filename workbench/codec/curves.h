#pragma once
// The petrol and gas curves the controller reports slice by slice in every
// live frame: the stored samples and the four-pass rebuild of both curves.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace qiro::curves {

// Frame bytes: sample index, the samples, the curve kind.
inline constexpr std::size_t kIndexByte = 36;
inline constexpr std::size_t kKindByte = 47;
inline constexpr std::size_t kStoreLength = 48; // shorter frames store nothing

// Sample indices whose frames rebuild the curves.
inline constexpr int kRebuildFirst = 128, kRebuildLast = 134;

// Curve kinds: both curves; gas curve and points; petrol curve and points; else points only.
inline constexpr int kBothCurves = 3, kGasCurve = 2, kPetrolCurve = 1;

inline constexpr const char *kReady = "gotowy";

using Points = std::vector<std::pair<double, double>>;

struct Bin {
    std::array<std::uint8_t, 4> indices{}; // sample indices, 0 = empty
    std::uint8_t mean = 0;
};
using BinTable = std::array<Bin, 256>;

// What a rebuild draws: x is the sample value / 10 (ms), y the sample index.
// The two curves come in ascending x; the sample points in index order.
struct Drawing {
    Points gasCurve, petrolCurve, gasPoints, petrolPoints;
};

class CurveStore {
  public:
    // Petrol [0] and gas [1], by sample index.
    std::array<std::array<std::uint8_t, 256>, 2> Curve_samples{};
    std::uint8_t Curve_last_index = 0;
    std::array<BinTable, 2> Curve_bins{}; // gas [0], petrol [1]; scratch of the rebuild
    std::string Curve_ready;

    std::array<std::uint8_t, 256> &petrol() { return Curve_samples[0]; }
    std::array<std::uint8_t, 256> &gas() { return Curve_samples[1]; }

    // Stores the frame's samples; a store past index 255 is dropped. False (and
    // nothing stored) for a frame too short to hold them.
    bool store(std::span<const std::uint8_t> frame);
    static bool rebuildsAt(int index) { return index >= kRebuildFirst && index <= kRebuildLast; }
    // Rebuilds both curves for the kind byte; also sets Curve_ready.
    Drawing rebuild(int kind);
};

// The operating-point marker: up from (t, p) and right from it, sorted by x.
Points indicator(double petrolMs, double mapKpa);

} // namespace qiro::curves
