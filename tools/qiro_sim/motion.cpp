#include "qiro_sim/motion.h"

#include <algorithm>
#include <cmath>

namespace qiro::sim {
namespace {

constexpr double kPi = 3.14159265358979323846;

// 0 → 1 with a smooth start and end.
double ease(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

// Engine load over one cycle: idle, accelerate, cruise, decelerate, idle.
double loadAt(double t) {
    const double c = std::fmod(t, kDriveCycle);
    if (c < 8)
        return 0;
    if (c < 14)
        return ease((c - 8) / 6);
    if (c < 28)
        return 0.75 + 0.1 * std::sin((c - 14) * kPi / 7);
    if (c < 34)
        return 0.75 * (1 - ease((c - 28) / 6));
    return 0;
}

std::uint8_t byteOf(double v) {
    return std::uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

EngineState engineAt(double t) {
    t = std::max(t, 0.0);
    const double load = loadAt(t);
    EngineState s;
    s.rpm = 800 + 2400 * load + 40 * std::sin(t * 2.1);
    s.mapKpa = 32 + 58 * load + 1.5 * std::sin(t * 3.3);
    s.reducerC = 78 - 58 * std::exp(-t / 150);
    s.gasC = 32 - 17 * std::exp(-t / 200);
    s.petrolMs = 2.6 + 7.5 * load + 0.15 * std::sin(t * 1.7);
    s.gasMs = s.petrolMs * 1.2 + 0.8;
    return s;
}

void applyMotion(Bytes &live, double seconds, const std::vector<bool> &pinned) {
    const EngineState s = engineAt(seconds);
    auto put = [&](std::size_t at, std::uint8_t v) {
        if (at + 1 < live.size() && !(at < pinned.size() && pinned[at]))
            live[at] = v;
    };
    for (std::size_t c = 0; c < 6; ++c) {
        // Cylinders differ by a few hundredths of a millisecond.
        const double ms = s.petrolMs * (1 + 0.015 * (double(c) - 2.5));
        const long tenths = std::lround(ms * 10);
        put(6 + 2 * c, std::uint8_t(tenths & 0xFF)); // low byte first
        put(7 + 2 * c, std::uint8_t(tenths >> 8));
    }
    const long us = std::lround(s.gasMs * 1000);
    put(18, std::uint8_t(us >> 16));
    put(19, std::uint8_t(us >> 8));
    put(20, std::uint8_t(us));
    put(21, byteOf(s.rpm / 100));
    const long kpa = std::lround(s.mapKpa);
    put(25, std::uint8_t(kpa >> 8));
    put(26, std::uint8_t(kpa));
    put(32, byteOf(s.reducerC));
    put(33, byteOf(s.gasC));
}

} // namespace qiro::sim
