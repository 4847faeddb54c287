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

namespace {

// Petrol time at a MAP, as the drive ties them (both follow the load).
double petrolMsAt(double mapKpa) {
    return 2.6 + 7.5 * (mapKpa - 32) / 58;
}

int tenths(double ms) {
    return int(std::clamp(std::lround(ms * 10), 1L, 255L));
}

constexpr double kLearnStep = 0.25; // s between the looks at the MAP

} // namespace

int LearnedCurves::petrol(int mapKpa) const {
    return mapKpa < lowKpa || mapKpa > highKpa ? 0 : tenths(petrolMsAt(mapKpa));
}

int LearnedCurves::gas(int mapKpa) const {
    return mapKpa < lowKpa || mapKpa > highKpa ? 0 : tenths(petrolMsAt(mapKpa) * 1.2 + 0.8);
}

LearnedCurves learnedAt(double t) {
    t = std::max(t, 0.0);
    LearnedCurves c;
    double low = 1e9, high = -1e9;
    // After one drive cycle every load has been run.
    const double until = std::min(t, kDriveCycle);
    for (double at = 0; at <= until; at += kLearnStep) {
        const double map = engineAt(at).mapKpa;
        low = std::min(low, map);
        high = std::max(high, map);
    }
    c.lowKpa = int(std::ceil(low));
    c.highKpa = int(std::floor(high));
    c.kind = t < kDriveCycle ? 1 : 3;
    return c;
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
    put(28, byteOf(100 * s.gasMs / s.petrolMs)); // the multiplier x 100
    put(32, byteOf(s.reducerC));
    put(33, byteOf(s.gasC));

    // The slice of the learned curves at the frame's sample index: petrol at
    // k, k+1, k+2 and gas at k+2, k+3, k+4 (the other bytes are not read).
    constexpr std::size_t kIndex = 36;
    if (kIndex < live.size()) {
        const LearnedCurves c = learnedAt(seconds);
        const int k = live[kIndex];
        put(38, std::uint8_t(c.petrol(k)));
        put(40, std::uint8_t(c.petrol(k + 1)));
        put(41, std::uint8_t(c.petrol(k + 2)));
        put(42, std::uint8_t(c.gas(k + 2)));
        put(44, std::uint8_t(c.gas(k + 3)));
        put(46, std::uint8_t(c.gas(k + 4)));
        put(47, std::uint8_t(c.kind));
    }
}

} // namespace qiro::sim
