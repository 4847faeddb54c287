// The correction map's arithmetic: rounding, the write command, pixels, the
// selection states and colours, and the spin steps.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "codec/correction_map.h"

namespace qiro::test {
namespace {

using namespace cmap;

// Element i holds the point numbered i + 1, with the value v at every point.
CorrectionMap flatMap(int v) {
    CorrectionMap m;
    for (int i = 0; i < kPoints; ++i)
        m[std::size_t(i)] = {i + 1, v};
    return m;
}

// Reads a point by its 1-based number, the numbering the tests and selections use.
int v(const CorrectionMap &m, int i) {
    return m[std::size_t(i - 1)].value;
}

// Reference for num / den rounded halves to even: the nearest of a few
// candidates around the estimate, compared by exact cross-multiplication.
int nearestRatio(long long num, long long den) {
    // The floor of the double quotient is only an estimate. The exact answer is chosen among
    // guess-1 .. guess+2 by integer comparison of |num - k*den|. For example, 5 / 2 gives guess 2:
    // both 2 and 3 lie 1 away, and the tie goes to the even 2.
    const long long guess = (long long)std::floor(double(num) / double(den));
    long long best = guess - 2;
    for (long long k = guess - 1; k <= guess + 2; ++k) {
        const long long dk = std::llabs(num - k * den), db = std::llabs(num - best * den);
        // In C++, -2 % 2 is 0, so negative even candidates also win ties.
        if (dk < db || (dk == db && k % 2 == 0))
            best = k;
    }
    return int(best);
}

TEST(CorrectionMapRounding, HalvesGoToTheEvenNeighbour) {
    // The cases include negative halves, which go to the even neighbour as well: -1.5 gives -2 and
    // -0.5 gives 0.
    const std::pair<double, int> cases[] = {{76.5, 76},  {115.5, 116}, {0.5, 0}, {1.5, 2},
                                            {-0.5, 0},   {-1.5, -2},   {2.4, 2}, {2.6, 3},
                                            {-0.377, 0}, {244.87, 245}};
    for (auto [x, want] : cases)
        EXPECT_EQ(roundEven(x), want) << x;
}

TEST(CorrectionMapRounding, ExactRatiosByHand) {
    struct Case {
        long long num, den;
        int want;
    };
    // The last rows include a negative denominator: 7 / -2 is -3.5, which goes to -4, and -7 / -2
    // goes to 4.
    const Case cases[] = {
        // -59 over 58 points at offset 29: exactly -29.5.
        {-59 * 29, 58, -30}, {59 * 29, 58, 30}, {-57 * 29, 58, -28}, {255 * 122, 245, 127},
        {-255 * 3, 6, -128}, {255, 2, 128},     {1, 2, 0},           {3, 2, 2},
        {5, 2, 2},           {-1, 2, 0},        {-3, 2, -2},         {7, 3, 2},
        {8, 3, 3},           {-8, 3, -3},       {0, 7, 0},           {7, -2, -4},
        {-7, -2, 4},         {23, 46, 0},       {69, 46, 2},         {-69, 46, -2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(roundDiv(c.num, c.den), c.want) << c.num << " / " << c.den;
}

TEST(CorrectionMapRounding, EveryFlankStepMatchesTheExactRatio) {
    // Every difference a byte allows, over every span and offset of a flank.
    int wrong = 0;
    // There are 511 differences, and every span up to 245 with every interior offset. Only the
    // first four mismatches are reported, but all are counted.
    for (int diff = -255; diff <= 255; ++diff)
        for (int span = 1; span <= 245; ++span)
            for (int off = 1; off < span; ++off)
                if (roundDiv(diff * off, span) != nearestRatio(diff * off, span) && ++wrong < 5)
                    ADD_FAILURE() << diff << " x " << off << " / " << span;
    EXPECT_EQ(wrong, 0);
}

TEST(CorrectionMapWrite, MapBytesThenTheFixedTail) {
    auto m = flatMap(0);
    // Point i holds i, so each command byte can be checked against its position.
    for (int i = 1; i <= kPoints; ++i)
        m[std::size_t(i - 1)].value = i;
    m[10].value = 300; // never sent wrapped (300 & 0xFF would be 44)
    m[11].value = -4;
    const Bytes cmd = mapWriteCommand(m);
    // One leading byte plus one byte per point, 246 of them. cmd[i] therefore holds point i.
    ASSERT_EQ(cmd.size(), 247u);
    EXPECT_EQ(cmd[0], 0x0B);
    EXPECT_EQ(cmd[1], 1);
    EXPECT_EQ(cmd[246], 246);
    // Values out of range are clamped to 0..255: point 11's 300 is sent as 255, and point 12's -4
    // as 0.
    EXPECT_EQ(cmd[11], 255);
    EXPECT_EQ(cmd[12], 0);
    // A fixed 21-byte command that does not depend on the map.
    const Bytes tail{0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(mapWriteEnd(), tail);
}

TEST(CorrectionMapPixels, ZoomedClicksCountInTheUnzoomedScale) {
    // Only kAxisMaxZoomed rescales a pixel: 400 becomes 191. kAxisMax and any other axis value
    // leave it unchanged.
    EXPECT_EQ(unzoomedPixel(400, kAxisMax), 400);
    EXPECT_EQ(unzoomedPixel(400, kAxisMaxZoomed), 191);
    EXPECT_EQ(unzoomedPixel(400, 20), 400);
    EXPECT_DOUBLE_EQ(clickTime(0, kAxisMax), 1.0);
    // Pixel 0 is time 1.0, and pixel 326 adds 24.6 / 2, giving 13.3.
    EXPECT_DOUBLE_EQ(clickTime(326, kAxisMax), 1.0 + 24.6 / 2);
}

TEST(CorrectionMapPixels, PointNumbersStayOnTheMap) {
    // Pixel 60 starts the redraw at point 24, one before its spin point 25.
    EXPECT_EQ(redrawStart(60), 24);
    EXPECT_EQ(spinPoint(60), 25);
    // Near the right edge, point numbers are clamped to 246 where unclamped arithmetic would give
    // 247 or 248.
    EXPECT_EQ(redrawEnd(651), 246); // 247 unlimited
    EXPECT_EQ(spinPoint(649), 246); // 247
    EXPECT_EQ(spinPoint(651), 246); // 248
    EXPECT_EQ(spinPoint(101), 40);
    EXPECT_EQ(spinPoint(501), 191);
}

// ---- clicks and states --------------------------------------------------------

struct ClickCase {
    // Each case gives a label, the selection before the click, the clicked pixel c, the expected
    // effect and the selection after it.
    const char *what;
    Selection before;
    int c;
    ClickEffect effect;
    Selection after;
};

TEST(CorrectionMapSelection, ClickRulesInOrder) {
    const ClickCase cases[] = {
        {"first click below 26 still starts", {0, 0}, 10, ClickEffect::NewStart, {10, 0}},
        {"left of the start moves it", {100, 0}, 50, ClickEffect::NewStart, {50, 0}},
        {"right of the start ends", {100, 0}, 300, ClickEffect::NewEnd, {100, 300}},
        {"inside the span moves the start", {100, 300}, 200, ClickEffect::NewStart, {200, 300}},
        {"right of the end moves the end", {100, 300}, 400, ClickEffect::NewEnd, {100, 400}},
        {"below 26 with a start does nothing", {100, 0}, 25, ClickEffect::Nothing, {100, 0}},
        {"below 26 left of a low start does nothing", {10, 0}, 5, ClickEffect::Nothing, {10, 0}},
        {"on the start does nothing", {100, 0}, 100, ClickEffect::Nothing, {100, 0}},
    };
    for (const auto &k : cases) {
        Selection s = k.before;
        EXPECT_EQ(selectionClick(s, k.c), k.effect) << k.what;
        EXPECT_EQ(s.S, k.after.S) << k.what;
        EXPECT_EQ(s.E, k.after.E) << k.what;
    }
}

TEST(CorrectionMapSelection, StatesByTheStartsPosition) {
    using St = SelectionState;
    // The full build gives a start below 70 LeftOpen and a start above 320 RightOpen. The reduced
    // build calls any start-only selection Incomplete. A selection with an end is TwoSided in both
    // builds.
    const std::tuple<Selection, St, St> cases[] = {
        {{0, 0}, St::None, St::None},
        {{60, 0}, St::LeftOpen, St::Incomplete},
        {{69, 0}, St::LeftOpen, St::Incomplete},
        {{70, 0}, St::Incomplete, St::Incomplete},
        {{200, 0}, St::Incomplete, St::Incomplete},
        {{320, 0}, St::Incomplete, St::Incomplete},
        {{321, 0}, St::RightOpen, St::Incomplete},
        {{100, 300}, St::TwoSided, St::TwoSided},
    };
    for (const auto &[s, full, reduced] : cases) {
        EXPECT_EQ(s.state(true), full) << s.S;
        EXPECT_EQ(s.state(false), reduced) << s.S;
    }
}

TEST(CorrectionMapSelection, ColoursFollowTheState) {
    // Despite its name, this returns true only when every point from..to has the colour c.
    auto count = [](const auto &cs, PointColour c, int from, int to) {
        for (int i = from; i <= to; ++i)
            if (cs[std::size_t(i - 1)] != c)
                return false;
        return true;
    };
    auto left = pointColours({60, 0});
    EXPECT_TRUE(count(left, PointColour::Lime, 1, 24));
    EXPECT_TRUE(count(left, PointColour::Blue, 25, 246));
    auto right = pointColours({400, 0});
    const int q = redrawStart(400);
    EXPECT_TRUE(count(right, PointColour::Blue, 1, q - 1));
    EXPECT_TRUE(count(right, PointColour::Lime, q, 246));
    EXPECT_TRUE(count(pointColours({200, 0}), PointColour::Blue, 1, 246));
    auto two = pointColours({101, 501});
    EXPECT_TRUE(count(two, PointColour::Yellow, redrawStart(101), redrawEnd(501)));
    // Index redrawStart(101) - 2 is the point just before the yellow span, and index
    // redrawEnd(501) is the point just after it.
    EXPECT_EQ(two[std::size_t(redrawStart(101) - 2)], PointColour::Blue);
    EXPECT_EQ(two[std::size_t(redrawEnd(501))], PointColour::Blue);
    EXPECT_TRUE(count(pointColours({600, 651}), PointColour::Yellow, redrawStart(600), 246));
    // The oldest build: spin points, no one-sided colours.
    auto old = pointColours({101, 501}, false);
    EXPECT_TRUE(count(old, PointColour::Yellow, 40, 191));
    EXPECT_EQ(old[38], PointColour::Blue);
    EXPECT_TRUE(count(pointColours({60, 0}, false), PointColour::Blue, 1, 246));
}

// ---- spin steps ----------------------------------------------------------------

TEST(CorrectionMapSpin, NoSelectionShiftsEveryPoint) {
    auto m = flatMap(100);
    // Point 6 differs from the rest, to show that each point moves from its own value: 7 becomes 8
    // while 100 becomes 101.
    m[5].value = 7;
    ASSERT_TRUE(spinStep(m, {}, +1));
    for (int i = 1; i <= kPoints; ++i)
        EXPECT_EQ(v(m, i), i == 6 ? 8 : 101);
}

TEST(CorrectionMapSpin, TentFromAnchorsToTheEvenMiddle) {
    auto m = flatMap(0);
    for (int i = 1; i <= kPoints; ++i)
        m[std::size_t(i - 1)].value = (i * 37) % 200; // anything: the flanks replace it
    // spinPoint(101) = 40 and spinPoint(501) = 191. Their sum, 231, is odd, and the half 115 is
    // odd too, so the middle is 116. The two anchors keep their values and the middle gains one.
    const int vA = v(m, 40), vB = v(m, 191), vm = v(m, 116) + 1;
    ASSERT_TRUE(spinStep(m, {101, 501}, +1));
    EXPECT_EQ(v(m, 40), vA);
    EXPECT_EQ(v(m, 191), vB);
    EXPECT_EQ(v(m, 116), vm);
    // The left flank interpolates from point 40 to the new middle over 76 points.
    for (int j = 41; j <= 115; ++j)
        EXPECT_EQ(v(m, j), nearestRatio((vm - vA) * (j - 40), 76) + vA) << j;
    // The right flank is measured back from B, with A - mid = -76 as the divisor.
    for (int j = 117; j <= 190; ++j)
        EXPECT_EQ(v(m, j), vB - nearestRatio((vm - vB) * (191 - j), -76)) << j;
    // Points outside the anchors keep their original values.
    EXPECT_EQ(v(m, 39), (39 * 37) % 200);
}

TEST(CorrectionMapSpin, TentHalvesRoundToEven) {
    // A = 10, B = 126, middle 68: a difference of -59 over 58 points gives
    // exactly -29.5 at the middle of each flank, which rounds to -30.
    auto m = flatMap(100);
    // Point 68 is the middle of 10 and 126. Setting it to 42 makes the flanks' difference 41 - 100
    // = -59 after the step.
    m[67].value = 42;
    ASSERT_EQ(spinPoint(21), 10);
    ASSERT_EQ(spinPoint(329), 126);
    ASSERT_TRUE(spinStep(m, {21, 329}, -1));
    EXPECT_EQ(v(m, 68), 41);
    // Point 39 is 29 points from A: -59 * 29 / 58 = -29.5, which rounds to -30, giving 70. Point
    // 97 is the same distance from B.
    EXPECT_EQ(v(m, 39), 70);
    EXPECT_EQ(v(m, 97), 70);
}

// (A + B) / 2 with a half going to the even neighbour.
int middle(int A, int B) {
    // For non-negative sums, half is the floor. An odd sum whose floor is odd takes the next,
    // even, integer instead.
    const int half = (A + B) / 2;
    return (A + B) % 2 == 0 || half % 2 == 0 ? half : half + 1;
}

TEST(CorrectionMapSpin, EveryTentLiesOnItsExactFlanks) {
    // Every pair of anchors the paint box can give, on an uneven map.
    std::map<int, int> pixelOf; // spin point -> first pixel giving it
    // Walking the pixels downwards leaves each spin point mapped to the lowest pixel that gives
    // it.
    for (int px = 651; px >= 1; --px)
        pixelOf[spinPoint(px)] = px;
    // A fixed-seed linear congruential sequence makes the uneven map the same on every run.
    unsigned seed = 7;
    for (const auto &[A, sA] : pixelOf)
        for (const auto &[B, sB] : pixelOf) {
            if (B <= A)
                continue;
            auto m = flatMap(0);
            for (auto &p : m)
                p.value = int((seed = seed * 1103515245u + 12345u) >> 16) % 255;
            const auto before = m;
            ASSERT_TRUE(spinStep(m, {sA, sB}, +1));
            const int mid = middle(A, B);
            const int vA = v(before, A), vB = v(before, B), vm = v(before, mid) + 1;
            for (int j = 1; j <= kPoints; ++j) {
                int want = v(before, j);
                if (j == mid)
                    want = vm;
                else if (j > A && j < mid)
                    want = vA + nearestRatio((vm - vA) * (j - A), mid - A);
                else if (j > mid && j < B)
                    want = vB - nearestRatio((vm - vB) * (B - j), A - mid);
                ASSERT_EQ(v(m, j), want) << "A " << A << " B " << B << " j " << j;
            }
        }
}

TEST(CorrectionMapSpin, LeftRampFromTheFirstPoint) {
    auto m = flatMap(100);
    // {60, 0} is LeftOpen in the full build. Point 1 gains the whole step, and spinPoint(60) = 25
    // keeps its value.
    ASSERT_TRUE(spinStep(m, {60, 0}, +1));
    EXPECT_EQ(v(m, 1), 101);
    EXPECT_EQ(v(m, 25), 100);
    for (int j = 2; j <= 24; ++j)
        EXPECT_EQ(v(m, j), roundEven(double(1 * (25 - j)) / 24) + 100) << j;
    // Point 13 gets (25 - 13) / 24 = 0.5 of the step, and 0.5 rounds to 0.
    EXPECT_EQ(v(m, 13), 100); // 0.5 rounds to the even 0
}

TEST(CorrectionMapSpin, RightRampToTheLastPoint) {
    auto m = flatMap(50);
    const int A = spinPoint(400);
    // Right-open: point 246 takes the whole step down, and A and every point before it stay at 50.
    ASSERT_TRUE(spinStep(m, {400, 0}, -1));
    EXPECT_EQ(v(m, 246), 49);
    EXPECT_EQ(v(m, A), 50);
    EXPECT_EQ(v(m, A - 1), 50);
    for (int j = A; j <= 245; ++j)
        EXPECT_EQ(v(m, j), roundEven(double(-1 * (j - A)) / (246 - A)) + 50) << j;
}

TEST(CorrectionMapSpin, IncompleteChangesNothing) {
    auto m = flatMap(9);
    // An incomplete selection is accepted, but no point changes.
    EXPECT_TRUE(spinStep(m, {200, 0}, +1));
    EXPECT_EQ(m, flatMap(9));
    // The oldest build has no one-sided steps.
    EXPECT_TRUE(spinStep(m, {60, 0}, +1, false));
    EXPECT_EQ(m, flatMap(9));
}

TEST(CorrectionMapSpin, StepsPastTheByteAreRefusedWhole) {
    struct Case {
        const char *what;
        Selection s;
        int point; // set to the limit
        int value;
        int d;
    };
    // Each case fails only because a single point sits at a limit of the byte, and the whole step
    // must then be refused.
    const Case cases[] = {
        {"all up with one point at 255", {}, 100, 255, +1},
        {"all down with one point at 0", {}, 3, 0, -1},
        {"tent middle at 255", {101, 501}, 116, 255, +1},
        {"left ramp's first point at 0", {60, 0}, 1, 0, -1},
        {"right ramp's last point at 255", {400, 0}, 246, 255, +1},
    };
    for (const auto &k : cases) {
        auto m = flatMap(100);
        m[std::size_t(k.point - 1)].value = k.value;
        const auto before = m;
        EXPECT_FALSE(spinStep(m, k.s, k.d)) << k.what;
        // A refused step must leave every point as it was, not only the one at the limit.
        EXPECT_EQ(m, before) << k.what;
    }
}

TEST(CorrectionMapSpin, SpansAtTheLastPixelsStayOnTheMap) {
    auto m = flatMap(100);
    // Both pixels map to point 246, so only that point moves. Point 245 stays at 100.
    ASSERT_TRUE(spinStep(m, {649, 651}, +1)); // A and B both beyond 246 unlimited
    EXPECT_EQ(v(m, 246), 101);
    EXPECT_EQ(v(m, 245), 100);
    auto r = flatMap(100);
    // Pixel 651 clamps to point 246, so the right ramp consists of that one point.
    ASSERT_TRUE(spinStep(r, {651, 0}, +1));
    EXPECT_EQ(v(r, 246), 101);
}

} // namespace
} // namespace qiro::test
