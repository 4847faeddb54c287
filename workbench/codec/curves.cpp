#include "codec/curves.h"

#include <algorithm>

#include "codec/command_codec.h"

namespace qiro::curves {
namespace {

using command::roundHalfEven;

constexpr double kFallPerBin = 0.85;
constexpr int kLevelAfter = 5;
constexpr int kVisibleMean = 5;

void put(std::array<std::uint8_t, 256> &a, int at, std::uint8_t v) {
    if (at >= 0 && at < 256)
        a[std::size_t(at)] = v;
}

void fill(BinTable &bins, const std::array<std::uint8_t, 256> &samples) {
    for (int i = 0; i < 256; ++i) {
        auto &indices = bins[samples[i]].indices;
        for (auto &s : indices)
            if (s == 0) {
                s = std::uint8_t(i);
                break;
            }
    }
    bins[0] = {};
}

struct Carried {
    int A = 0, B = 0, C = 0;
};

// Four smoothing passes over one table; curve points of the last pass go to
// `curve` when drawCurve, sample points to `points` when drawPoints.
void smooth(BinTable &bins, const std::array<std::uint8_t, 256> &samples, bool drawCurve,
            bool drawPoints, Points &curve, Points &points, std::string *ready) {
    Carried k;
    for (int pass = 0; pass < 4; ++pass) {
        int D = 0, E = 0, F = 0;
        for (int j = 0; j < 256; ++j) {
            Bin &bin = bins[j];
            int n = 0, sum = 0;
            for (auto s : bin.indices)
                if (s != 0) {
                    ++n;
                    sum += s;
                }
            if (n > 0)
                bin.mean = std::uint8_t(roundHalfEven(double(sum) / n));
            bins[0] = {};
            if (n > 0 && D > 0 && (bin.mean - D) < -kFallPerBin * (j - k.A - kLevelAfter)) {
                bin.mean = 0;
                continue;
            }
            if (n > 0) {
                k.C = k.B, F = E;
                k.B = k.A, E = D;
                k.A = j, D = bin.mean;
            }
            if (bin.mean > kVisibleMean && F > 0) {
                // The line through (C, F) and (A, D), taken at B.
                Bin &mid = bins[k.B];
                const double at = double((k.B - k.C) * (D - F)) / (k.A - k.C) + F;
                mid.indices[0] = std::uint8_t(std::clamp<long long>(roundHalfEven(at), 0, 255));
                mid.indices[1] = mid.mean;
            }
            if (pass != 3)
                continue;
            if (bin.mean > kVisibleMean && drawCurve) {
                if (ready)
                    *ready = kReady;
                curve.emplace_back(k.B / 10.0, double(bins[k.B].mean));
            }
            if (drawPoints && samples[j] > 0)
                points.emplace_back(samples[j] / 10.0, double(j));
        }
    }
}

} // namespace

bool CurveStore::store(std::span<const std::uint8_t> f) {
    if (f.size() < kStoreLength)
        return false;
    const int k = f[kIndexByte];
    put(petrol(), k, f[38]);
    put(petrol(), k + 1, f[40]);
    put(petrol(), k + 2, f[41]);
    put(gas(), k + 2, f[42]);
    put(gas(), k + 3, f[44]);
    put(gas(), k + 4, f[46]);
    Curve_last_index = std::uint8_t(k);
    return true;
}

namespace {

// A curve is a function of its time: the passes accept bins from the last
// pass's far end round to the start, so the line is drawn in ascending x.
void orderByTime(Points &curve) {
    std::stable_sort(curve.begin(), curve.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
}

} // namespace

Drawing CurveStore::rebuild(int kind) {
    Drawing d;
    for (auto &t : Curve_bins)
        t = {};
    const bool points = kind != kBothCurves;
    fill(Curve_bins[0], gas());
    smooth(Curve_bins[0], gas(), kind == kBothCurves || kind == kGasCurve, points, d.gasCurve,
           d.gasPoints, nullptr);
    Curve_ready.clear();
    fill(Curve_bins[1], petrol());
    smooth(Curve_bins[1], petrol(), kind == kBothCurves || kind == kPetrolCurve, points,
           d.petrolCurve, d.petrolPoints, &Curve_ready);
    orderByTime(d.gasCurve);
    orderByTime(d.petrolCurve);
    return d;
}

Points indicator(double t, double p) {
    Points pts = {{t, p}, {100, p}, {t, 500}, {t, p}};
    // Sorted by x, ties in their order: only (100, p) can be out of place.
    if (t < 100)
        std::rotate(pts.begin() + 1, pts.begin() + 2, pts.end());
    else if (t > 100)
        std::swap(pts[0], pts[1]);
    return pts;
}

} // namespace qiro::curves
