// The adaptation's arithmetic without the window: statistics, the step
// table, the step commands and what step 12 sends.

#include <gtest/gtest.h>

#include <string>

#include "codec/adaptation.h"

namespace qiro::adapt {
namespace {

// ---- statistics ------------------------------------------------------------------

struct StatsCase {
    const char *what;
    std::vector<std::pair<int, std::uint8_t>> samples; // index, value
    // All three statistic slots are preset to this value so a case can show whether they were left
    // untouched.
    std::uint8_t before;                               // slots 256..258 before
    std::uint8_t mean, minimum, maximum;
};

void PrintTo(const StatsCase &c, std::ostream *os) {
    *os << c.what;
}

class Statistics : public ::testing::TestWithParam<StatsCase> {};

// Every array gets the same samples, so every array must end with the same statistics.
TEST_P(Statistics, CountOnlyNonZeroSamples) {
    const auto &c = GetParam();
    Samples s{};
    for (auto &a : s) {
        for (auto [i, v] : c.samples)
            a[i] = v;
        a[kMean] = a[kMinimum] = a[kMaximum] = c.before;
    }
    Licz_statystyki(s);
    for (const auto &a : s) {
        EXPECT_EQ(a[kMean], c.mean);
        EXPECT_EQ(a[kMinimum], c.minimum);
        EXPECT_EQ(a[kMaximum], c.maximum);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Statistics,
    ::testing::Values(StatsCase{"zeros do not count", {{0, 10}, {5, 0}, {255, 20}}, 0, 15, 10, 20},
                      StatsCase{"a lone 255 never becomes the minimum", {{7, 255}}, 0, 255, 0, 255},
                      StatsCase{
                          "255 beside a smaller sample", {{1, 255}, {2, 100}}, 0, 178, 100, 255},
                      StatsCase{"no samples keep the slots", {}, 9, 9, 9, 9},
                      StatsCase{"mean halves go to even", {{1, 2}, {2, 3}}, 0, 2, 2, 3},
                      StatsCase{"mean 1.5 rounds up to 2", {{1, 1}, {2, 2}}, 0, 2, 1, 2}));

TEST(Recording, StoresNineBytesAtTheSampleIndexAndSkipsShortFrames) {
    Samples s{};
    // A 56-byte frame whose byte 36 holds the sample index, 200 here.
    Bytes frame(56, 0);
    frame[36] = 200;
    for (std::size_t a = 0; a < kRecordedBytes.size(); ++a)
        frame[kRecordedBytes[a]] = std::uint8_t(a + 1);
    ASSERT_TRUE(record(s, frame));
    for (int a = 0; a < kArrays; ++a)
        EXPECT_EQ(s[a][200], a + 1);

    // A later zero at the same index replaces the sample.
    Bytes zeros(56, 0);
    zeros[36] = 200;
    // The zero frame overwrites index 200 in every array, which the next check relies on.
    record(s, zeros);
    EXPECT_EQ(s[Petrol][200], 0);

    // 55 bytes lack lambda 2: nothing of the frame is recorded.
    frame.resize(55);
    // P1 still reads the 0 from the zero frame, showing the short frame wrote nothing.
    EXPECT_FALSE(record(s, frame));
    EXPECT_EQ(s[P1][200], 0);

    // Index 255 stays inside the samples.
    Bytes last(56, 7);
    // 255 is the last sample index; the mean slot just above it must stay 0.
    last[36] = 255;
    record(s, last);
    EXPECT_EQ(s[Petrol][255], 7);
    EXPECT_EQ(s[Petrol][kMean], 0);
}

// ---- step table --------------------------------------------------------------------

TEST(StepTable, RunsThroughNinetyNineBetweenEightAndNineWithItsProgress) {
    std::vector<int> order, progress;
    // Follows the next links from step 0 until stepRow returns null.
    for (const StepRow *r = stepRow(0); r; r = stepRow(r->next)) {
        order.push_back(r->step);
        progress.push_back(progressPosition(r->progress));
    }
    // Step 99 sits between 8 and 9 and repeats step 8's progress of 64; the last row reports 0.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 99, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(progress,
              (std::vector<int>{7, 14, 21, 29, 36, 43, 50, 57, 64, 64, 71, 79, 86, 93, 100, 0}));
    // The idle value has no row.
    EXPECT_EQ(stepRow(kIdle), nullptr);
}

TEST(StepCommands, CarryTheMeansTheSpreadAndTheMask) {
    const Means m{.pm = 60, .pmin = 0, .mm = 100};
    const std::uint8_t mask = 0x0F;
    using Q = std::vector<Bytes>;
    // With mask 0x0F, step 3 sends a 0x19 command carrying pm 60, spread 61 and 0x80, then 0x03
    // 0x03 0x01.
    EXPECT_EQ(stepCommands(3, mask, m), (Q{{0x19, 60, 61, 0x80}, {0x03, 0x03, 0x01}}));
    EXPECT_EQ(stepCommands(4, mask, m), (Q{{0x03, 0x03, 0x05}}));
    EXPECT_EQ(stepCommands(5, mask, m), (Q{{0x03, 0x03, 0x0F}}));
    EXPECT_EQ(stepCommands(7, mask, m), (Q{{0x03, 0x02, 0x0F}}));
    EXPECT_EQ(stepCommands(8, mask, m), (Q{{0x19, 60, 61, 100}}));
    EXPECT_EQ(stepCommands(99, mask, m), (Q{{0x03, 0x03, 0x0F}}));
    EXPECT_EQ(stepCommands(11, mask, m), (Q{{0x19, 60, 61, 100}, {0x03, 0x03, 0x0F}}));
    // Step 13 sends a 247-byte 0x06 command whose other bytes are all zero, followed by 0x66 0x00.
    const auto end = stepCommands(13, mask, m);
    ASSERT_EQ(end.size(), 2u);
    EXPECT_EQ(end[0].size(), 247u);
    EXPECT_EQ(end[0][0], 0x06);
    EXPECT_EQ(std::count(end[0].begin(), end[0].end(), 0), 246);
    EXPECT_EQ(end[1], (Bytes{0x66, 0x00}));
}

TEST(StepCommands, SpreadWrapsModulo256) {
    // The spread is pm - pmin + 1 taken modulo 256: 60 - 0 + 1 = 61, and 60 - 70 + 1 = -9 wraps to
    // 247.
    EXPECT_EQ((Means{.pm = 60, .pmin = 0}.spread()), 61);
    EXPECT_EQ((Means{.pm = 60, .pmin = 70}.spread()), 247);
}

// ---- step 12 -------------------------------------------------------------------------

TEST(Step12, MapFollowsTheShapeAroundThePetrolMean) {
    // Indices 1 to 25 hold 102, 55 to 61 hold mm 100, and 243 to 246 hold 76.
    const auto r = computeStep12({.pm = 60, .pmin = 0, .mm = 100, .p1m = 100, .gtm = 30}, false);
    EXPECT_EQ(r.results, (Bytes{0x02, 100, 60, 100, 30, 60}));
    EXPECT_EQ(r.multiplier, 100);
    ASSERT_TRUE(r.map);
    const Bytes &map = *r.map;
    ASSERT_EQ(map.size(), 247u);
    EXPECT_EQ(map[0], 0x0B);
    for (int i = 1; i <= 25; ++i)
        EXPECT_EQ(map[i], 102) << i;
    for (int i = 55; i <= 61; ++i)
        EXPECT_EQ(map[i], 100) << i;
    for (int i = 243; i <= 246; ++i)
        EXPECT_EQ(map[i], 76) << i;
    EXPECT_EQ(r.mapTail,
              (Bytes{0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0A, 60, 0xFF, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(Step12, PlainMapAddsTwoToTheMapButNotToTheResults) {
    const auto r = computeStep12({.pm = 60, .mm = 100}, true);
    EXPECT_EQ(r.results[3], 100);
    EXPECT_EQ(r.multiplier, 102);
    // The map's index 60, equal to pm, holds the multiplier 102, while index 1 gets 104.
    EXPECT_EQ((*r.map)[60], 102); // the petrol mean's own index carries the multiplier
    EXPECT_EQ((*r.map)[1], 104);
}

struct HeldCase {
    const char *what;
    std::uint8_t pm, mm;
    bool plain;
    int index;
    std::uint8_t expected;
};

void PrintTo(const HeldCase &c, std::ostream *os) {
    *os << c.what;
}

class Step12Held : public ::testing::TestWithParam<HeldCase> {};

TEST_P(Step12Held, MapAndMultiplierStayWithinAByte) {
    const auto &c = GetParam();
    // An index of 0 selects the multiplier check instead of a map entry.
    const auto r = computeStep12({.pm = c.pm, .mm = c.mm}, c.plain);
    if (c.index == 0) {
        EXPECT_EQ(r.multiplier, c.expected);
        return;
    }
    ASSERT_TRUE(r.map);
    EXPECT_EQ((*r.map)[c.index], c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Step12Held,
    ::testing::Values(HeldCase{"base past 255 at the start", 246, 250, false, 1, 255},
                      HeldCase{"the same map at the mean's index", 246, 250, false, 246, 250},
                      HeldCase{"base below 0 at the end", 10, 10, false, 246, 0},
                      HeldCase{"multiplier 254 plus 2 held at 255", 60, 254, true, 0, 255},
                      HeldCase{"multiplier 255 plus 2 held at 255", 60, 255, true, 0, 255}));

TEST(Step12, NoMapFromAPetrolMeanOutsideTheShape) {
    // A pm outside 10..246 gives no map, yet it still appears in results[2] and mapTail[12].
    for (std::uint8_t pm : {0, 9, 247, 255}) {
        const auto r = computeStep12({.pm = pm, .mm = 100}, false);
        EXPECT_FALSE(r.map) << int(pm);
        EXPECT_EQ(r.results[2], pm);
        EXPECT_EQ(r.mapTail[12], pm);
    }
    for (std::uint8_t pm : {10, 246})
        EXPECT_TRUE(computeStep12({.pm = pm, .mm = 100}, false).map) << int(pm);
}

TEST(Step12, NoMapWithoutAMultiplierSampleAndTheFaultsSayWhy) {
    struct Case {
        std::uint8_t pm, mm;
        bool plain, petrolFault, multiplierFault;
    };
    // An mm of 0 raises the multiplier fault and a pm outside the shape raises the petrol fault; a
    // map comes only when neither is raised.
    for (auto c : {Case{60, 0, false, false, true}, Case{60, 0, true, false, true},
                   Case{5, 0, true, true, true}, Case{250, 100, false, true, false},
                   Case{60, 1, false, false, false}}) {
        const auto r = computeStep12({.pm = c.pm, .mm = c.mm}, c.plain);
        const std::string what = std::to_string(c.pm) + "/" + std::to_string(c.mm);
        EXPECT_EQ(r.faults.petrolMean, c.petrolFault) << what;
        EXPECT_EQ(r.faults.multiplierMean, c.multiplierFault) << what;
        EXPECT_EQ(bool(r.map), !c.petrolFault && !c.multiplierFault) << what;
    }
}

} // namespace
} // namespace qiro::adapt
