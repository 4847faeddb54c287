#pragma once
// Live values that move as a running engine's would: a repeating drive of
// idle, acceleration, cruise and deceleration, with the reducer and the gas
// warming up from cold, the gas/petrol multiplier, and the petrol and gas
// curves the controller learns as the engine runs through its loads. A pure
// function of the time, so a run can be replayed.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qiro::sim {

using Bytes = std::vector<std::uint8_t>;

struct EngineState {
    double rpm = 0;
    double mapKpa = 0;
    double reducerC = 0;
    double gasC = 0;
    double petrolMs = 0; // cylinder 1; the others differ a little
    double gasMs = 0;
};

// Seconds of one drive cycle.
inline constexpr double kDriveCycle = 40.0;

EngineState engineAt(double seconds);

// The controller's learned curves: injection times in 0.1 ms by MAP in kPa
// (the sample index). A point is known once the engine has run at its MAP; 0
// until then.
struct LearnedCurves {
    int petrol(int mapKpa) const;
    int gas(int mapKpa) const;
    // Curve kind of the live frame: the petrol curve with the samples of both
    // while the first drive cycle is learned, both curves after it.
    int kind = 1;
    int lowKpa = 0, highKpa = -1; // the MAP range run so far
};
LearnedCurves learnedAt(double seconds);

// Writes the state at that time into a live frame (the envelope is left as it
// is); a byte whose index is set in `pinned` keeps its value.
void applyMotion(Bytes &live, double seconds, const std::vector<bool> &pinned = {});

} // namespace qiro::sim
