// Command data bytes: rounding, scaling, signed and offset bytes, and numbers
// read with the system's decimal separator.

#include <gtest/gtest.h>

#include <vector>

#include "codec/command_codec.h"

namespace qiro {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Exact halves go to the even neighbour (76.5 to 76, 115.5 to 116, -3.5 to -4). Products such as
// 0.57 * 100 are not exact doubles, yet they must round as the written decimal does.
TEST(CommandCodec, RoundsHalvesToEvenAndIgnoresFloatingNoise)
{
    struct Case {
        double in;
        long long out;
    } cases[] = {{76.5, 76},   {115.5, 116}, {2.5, 2},         {1.5, 2},
                 {-2.5, -2},   {-3.5, -4},   {0.57 * 100, 57}, {1.25 * 100, 125},
                 {112.2, 112}, {142.8, 143}, {0.499, 0},       {0.501, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(command::roundHalfEven(c.in), c.out) << c.in;
    // 0.01 added 250 times lands beside 2.5: still a half.
    double v = 0;
    for (int i = 0; i < 250; ++i)
        v += 0.01;
    EXPECT_EQ(command::roundHalfEven(v), 2);
}

TEST(CommandCodec, RefusesValuesThatDoNotFitInsteadOfWrapping)
{
    using command::offsetByte;
    using command::scaledByte;
    using command::scaledWord;
    using command::signedByte;
    // 2.55 × 100 = 255 still fits a byte. 2.56 gives 256 and a negative gives below 0, and both
    // yield nullopt instead of a wrapped byte.
    EXPECT_EQ(scaledByte(2.55, 100), 0xFF);
    EXPECT_EQ(scaledByte(2.56, 100), std::nullopt);
    EXPECT_EQ(scaledByte(-0.01, 100), std::nullopt);
    EXPECT_EQ(scaledByte(5.0, 51), 0xFF);
    EXPECT_EQ(scaledByte(5.01, 51), std::nullopt);
    // Two's complement: -25 becomes 256 - 25 = 231 = 0xE7. 128 is beyond the signed range.
    EXPECT_EQ(signedByte(-25), 0xE7);
    EXPECT_EQ(signedByte(127), 0x7F);
    EXPECT_EQ(signedByte(-128), 0x80);
    EXPECT_EQ(signedByte(128), std::nullopt);
    // The value is shifted by 128: -20 gives 108 = 0x6C, 20 gives 148 = 0x94, and 128 would give
    // 256, which does not fit.
    EXPECT_EQ(offsetByte(-20), 0x6C);
    EXPECT_EQ(offsetByte(20), 0x94);
    EXPECT_EQ(offsetByte(128), std::nullopt);
    // 150 × 2 = 300 = 0x012C, high byte first. 40000 × 2 = 80000 exceeds 16 bits.
    EXPECT_EQ(scaledWord(150, 2), (Bytes{0x01, 0x2C}));
    EXPECT_EQ(scaledWord(40000, 2), std::nullopt);
}

TEST(CommandCodec, ReadsNumbersWithTheGivenSeparatorOnly)
{
    using command::parseDecimal;
    // The separator is passed in and not taken from a locale. Surrounding spaces are accepted, and
    // a sign is accepted only once.
    EXPECT_EQ(parseDecimal("1,50", ','), 1.5);
    EXPECT_EQ(parseDecimal(" 2,8 ", ','), 2.8);
    EXPECT_EQ(parseDecimal("-0,7", ','), -0.7);
    EXPECT_EQ(parseDecimal("3", ','), 3.0);
    EXPECT_EQ(parseDecimal("1.50", '.'), 1.5);
    // With ',' as separator, a '.' is rejected, and so are trailing text, a second separator and a
    // bare separator.
    for (const char* bad : {"1.50", "", ",", "1,5,0", "abc", "1,5V", "--1"})
        EXPECT_EQ(parseDecimal(bad, ','), std::nullopt) << bad;
}

} // namespace
} // namespace qiro
