#pragma once
// Live values that move as a running engine's would: a repeating drive of
// idle, acceleration, cruise and deceleration, with the reducer and the gas
// warming up from cold. A pure function of the time, so a run can be replayed.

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

// Writes the state at that time into a live frame (the envelope is left as it
// is); a byte whose index is set in `pinned` keeps its value.
void applyMotion(Bytes &live, double seconds, const std::vector<bool> &pinned = {});

} // namespace qiro::sim
