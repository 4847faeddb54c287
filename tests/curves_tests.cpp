// The curve samples and the four-pass rebuild, on bytes alone.

#include <gtest/gtest.h>

#include "codec/curves.h"

namespace qiro::curves {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A zero-filled frame starting with 0xAA. The index is written only when the frame is long enough
// to hold kIndexByte.
Bytes frame(int index, std::size_t length = 56) {
    Bytes f(length, 0);
    f[0] = 0xAA;
    if (length > kIndexByte)
        f[kIndexByte] = std::uint8_t(index);
    return f;
}

TEST(CurveStore, StoresSixOfTheTenSamples) {
    CurveStore s;
    Bytes f = frame(100);
    // Bytes 37..46 hold 1..10, so each stored value shows which frame byte it came from.
    for (int i = 0; i < 10; ++i)
        f[37 + i] = std::uint8_t(i + 1);
    ASSERT_TRUE(s.store(f));
    // Petrol takes 2, 4 and 5 at k, k+1 and k+2, and gas takes 6, 8 and 10 at k+2, k+3 and k+4.
    // Every byte is 9 here, so a non-zero entry marks a stored index.
    EXPECT_EQ(s.petrol()[100], 2);
    EXPECT_EQ(s.petrol()[101], 4);
    EXPECT_EQ(s.petrol()[102], 5);
    EXPECT_EQ(s.gas()[102], 6);
    EXPECT_EQ(s.gas()[103], 8);
    EXPECT_EQ(s.gas()[104], 10);
    EXPECT_EQ(s.Curve_last_index, 100);
    EXPECT_EQ(s.gas()[100], 0);
}

TEST(CurveStore, HighIndicesKeepWhatFitsAndShortFramesStoreNothing) {
    struct Case {
        int k;
        std::vector<int> petrol, gas; // indices that receive 9
    };
    // Indices past 255 are dropped, not wrapped: at k = 254 the gas indices would start at 256, so
    // gas gets nothing.
    const Case cases[] = {{251, {251, 252, 253}, {253, 254, 255}},
                          {252, {252, 253, 254}, {254, 255}},
                          {254, {254, 255}, {}},
                          {255, {255}, {}}};
    for (const auto &c : cases) {
        CurveStore s;
        Bytes f(56, 9);
        f[kIndexByte] = std::uint8_t(c.k);
        ASSERT_TRUE(s.store(f));
        std::vector<int> p, g;
        for (int i = 0; i < 256; ++i) {
            if (s.petrol()[i])
                p.push_back(i);
            if (s.gas()[i])
                g.push_back(i);
        }
        EXPECT_EQ(p, c.petrol) << c.k;
        EXPECT_EQ(g, c.gas) << c.k;
    }
    CurveStore s;
    // 47 bytes are refused and 48 accepted: 48 is the shortest frame that is stored.
    EXPECT_FALSE(s.store(Bytes(47, 9)));
    EXPECT_TRUE(s.store(Bytes(48, 9)));
}

TEST(CurveStore, RebuildsOnlyFrom128To134) {
    EXPECT_FALSE(CurveStore::rebuildsAt(127));
    EXPECT_TRUE(CurveStore::rebuildsAt(128));
    EXPECT_TRUE(CurveStore::rebuildsAt(134));
    EXPECT_FALSE(CurveStore::rebuildsAt(135));
}

// Three petrol bins 10, 20, 30 at indices 10, 40, 50: the middle one is
// re-interpolated towards the line through its neighbours in every pass.
CurveStore threeBins() {
    CurveStore s;
    s.petrol()[10] = 10;
    s.petrol()[40] = 20;
    s.petrol()[50] = 30;
    return s;
}

TEST(CurveRebuild, ReinterpolatesAndDrawsThePreviouslyAcceptedBin) {
    auto s = threeBins();
    // The x values are the bin numbers divided by 10, and the y values are indices. The curve's
    // middle is re-interpolated from 40 to 31, while the points keep the sampled 40.
    const auto d = s.rebuild(kPetrolCurve);
    // Pass 3 draws the far end (left by pass 2) first; the curve runs in ascending time.
    EXPECT_EQ(d.petrolCurve, (Points{{1.0, 10}, {2.0, 31}, {3.0, 50}}));
    EXPECT_EQ(d.petrolPoints, (Points{{1.0, 10}, {2.0, 40}, {3.0, 50}}));
    EXPECT_TRUE(d.gasCurve.empty());
    EXPECT_EQ(s.Curve_ready, kReady);
}

TEST(CurveRebuild, KindsChooseCurvesAndPoints) {
    struct Case {
        int kind;
        bool petrolCurve, points;
        const char *ready;
    };
    // Kinds 3 and 1 draw the petrol curve and leave Curve_ready set. Only 3 and 2 draw the gas
    // curve. Kind 2 still clears Curve_ready, which therefore follows the petrol curve. Only kind
    // 3 draws no points.
    for (auto c :
         {Case{3, true, false, kReady}, Case{2, false, true, ""}, Case{1, true, true, kReady},
          Case{0, false, true, ""}, Case{200, false, true, ""}}) {
        auto s = threeBins();
        s.gas() = s.petrol();
        s.Curve_ready = kReady;
        const auto d = s.rebuild(c.kind);
        EXPECT_EQ(!d.petrolCurve.empty(), c.petrolCurve) << c.kind;
        EXPECT_EQ(!d.gasCurve.empty(), c.kind == 3 || c.kind == 2) << c.kind;
        EXPECT_EQ(!d.petrolPoints.empty(), c.points) << c.kind;
        EXPECT_EQ(!d.gasPoints.empty(), c.points) << c.kind;
        EXPECT_EQ(s.Curve_ready, c.ready) << c.kind;
    }
}

TEST(CurveRebuild, BinsKeepTheFourLowestIndices) {
    CurveStore s;
    for (int i : {10, 20, 30, 40, 50})
        s.petrol()[i] = 77;
    s.rebuild(0);
    // Five indices land in bin 77. The bin keeps the first four, with mean (10+20+30+40)/4 = 25.
    const auto &bin = s.Curve_bins[1][77];
    EXPECT_EQ(bin.indices, (std::array<std::uint8_t, 4>{10, 20, 30, 40}));
    EXPECT_EQ(bin.mean, 25);
}

TEST(CurveRebuild, SteepFallIsRejectedWithItsSamplePoint) {
    CurveStore s;
    for (int i = 200; i < 204; ++i)
        s.petrol()[i] = 20; // bin 20, mean 202
    for (int i = 100; i < 104; ++i)
        s.petrol()[i] = 21; // bin 21, mean 102: falls too fast
    s.petrol()[21] = 40;    // sample index 21 = the rejected bin's number
    const auto d = s.rebuild(0);
    EXPECT_EQ(s.Curve_bins[1][21].mean, 0);
    // Nine samples give nine points, less the one whose index equals the rejected bin's number.
    // That leaves eight, and no remaining point has y 21.
    EXPECT_EQ(d.petrolPoints.size(), 8u);
    for (auto [x, y] : d.petrolPoints)
        EXPECT_NE(y, 21);
}

TEST(CurveRebuild, SmallMeansDrawNoCurveAndClearReady) {
    CurveStore s;
    s.Curve_ready = kReady;
    for (int i = 1; i <= 3; ++i)
        s.petrol()[i] = 50; // mean 2
    const auto d = s.rebuild(kBothCurves);
    EXPECT_TRUE(d.petrolCurve.empty());
    EXPECT_EQ(s.Curve_ready, "");
}

TEST(CurveRebuild, AnySamplesStayInsideTheTables) {
    // Every value at every index, 0xFF included: bins overflow and drop indices.
    CurveStore s;
    for (int i = 0; i < 256; ++i)
        s.petrol()[i] = s.gas()[i] = std::uint8_t(255 - i / 2);
    const auto d = s.rebuild(kBothCurves);
    for (auto [x, y] : d.petrolCurve) {
        // The largest bin, 255, gives x = 25.5.
        EXPECT_LE(x, 25.5);
        EXPECT_GT(y, 5);
    }
}

// The points in order of x, points of equal x in the order drawn.
TEST(Indicator, RisesAndRunsRightFromTheOperatingPoint) {
    EXPECT_EQ(indicator(4.5, 60), (Points{{4.5, 60}, {4.5, 500}, {4.5, 60}, {100, 60}}));
    EXPECT_EQ(indicator(100, 60), (Points{{100, 60}, {100, 60}, {100, 500}, {100, 60}}));
    // An operating point beyond 100 adds a point at x = 100, and the points are listed in
    // ascending x.
    EXPECT_EQ(indicator(120, 7), (Points{{100, 7}, {120, 7}, {120, 500}, {120, 7}}));
}

} // namespace
} // namespace qiro::curves
