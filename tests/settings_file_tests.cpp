// The data file: layout, key bytes, masking, fillers and the header check.

#include <gtest/gtest.h>

#include <random>

#include "codec/settings_file.h"

namespace qiro {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace datafile;

Bytes randomBlock(std::mt19937 &rng, std::size_t length) {
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes b(length);
    for (auto &v : b)
        v = std::uint8_t(byte(rng));
    b[0] = 0xAA;
    return b;
}

Bytes stored(const Bytes &block) {
    return Bytes(block.begin() + 4, block.end() - 1);
}

TEST(SettingsFile, RoundTripsRandomBlocksForEveryTimeValue) {
    std::mt19937 rng(12);
    for (std::size_t length : {5u, 6u, 562u, 576u, 757u}) {
        for (int t = 0; t < 60; ++t) {
            const Bytes block = randomBlock(rng, length);
            const auto file = encode(block, "5.09.11", t);
            ASSERT_TRUE(file);
            EXPECT_EQ(file->size(), 25 + 2 * (length - 5));
            EXPECT_EQ(std::string(file->begin(), file->begin() + 23), "QIRO DATA FILE v5.09.11");
            EXPECT_EQ(decode(*file, "5.09.11"), stored(block)) << length << " t=" << t;
        }
    }
}

TEST(SettingsFile, KeyBytesCarryTheTimeAndTheLastByte) {
    static_assert(59 * key::kMultiplier + key::kAddend < 256);
    Bytes block(600, 0x11);
    block.back() = 0x9C;
    for (int t : {0, 1, 30, 59}) {
        const auto file = *encode(block, "3.07.07", t);
        EXPECT_EQ(file[23], t * key::kMultiplier + key::kAddend);
        EXPECT_EQ(file[24], 0x9C ^ t);
    }
}

TEST(SettingsFile, TwoSavesDifferButLoadTheSame) {
    std::mt19937 rng(3);
    const Bytes block = randomBlock(rng, 757);
    const auto a = *encode(block, "5.09.11", 7);
    const auto b = *encode(block, "5.09.11", 8);
    // The time value changes both key bytes; the body is keyed by the block's last
    // byte and its running numbers alone.
    EXPECT_NE(a[23], b[23]);
    EXPECT_NE(a[24], b[24]);
    EXPECT_NE(a, b);
    EXPECT_EQ(decode(a, "5.09.11"), stored(block));
    EXPECT_EQ(decode(b, "5.09.11"), stored(block));
}

TEST(SettingsFile, FillersAreNeverReadBack) {
    std::mt19937 rng(5);
    const Bytes block = randomBlock(rng, 576);
    auto file = *encode(block, "5.09.11", 42);
    for (std::size_t i = 25; i < file.size(); i += 2)
        file[i] = std::uint8_t(~file[i]);
    EXPECT_EQ(decode(file, "5.09.11"), stored(block));
}

TEST(SettingsFile, FillerRulesOverrideTheDefaultByteInOrder) {
    // Running number 1 meets no rule: r XOR the fixed byte.
    EXPECT_EQ(filler(0x10, 1), std::uint8_t(1 ^ key::kFillerByte));
    // Where several moduli divide r the last rule wins: 1287 = 3 x 3 x 11 x 13 takes
    // rule 4, shifted by 1287 mod 256 = 7 bits.
    const int r = 1287;
    const auto v = std::int64_t(
        std::int32_t(std::uint32_t(key::kRules[3].constant - 3 * r) | std::uint32_t(r)));
    EXPECT_EQ(filler(3, r), std::uint8_t(std::uint64_t(v) << 7));
    // A shift by 64 bits or more gives 0.
    EXPECT_EQ(filler(64, 3), 0);
    EXPECT_EQ(filler(200, 5), 0);
}

TEST(SettingsFile, HeaderMustMatchExactly) {
    const auto file = *encode(Bytes(600, 7), "5.09.11", 10);
    EXPECT_FALSE(decode(file, "3.07.07")); // another firmware
    auto lower = file;
    lower[0] = 'q'; // letter case counts
    EXPECT_FALSE(decode(lower, "5.09.11"));
    // Too short for the key bytes, or no file at all.
    EXPECT_FALSE(decode(Bytes(file.begin(), file.begin() + 24), "5.09.11"));
    EXPECT_FALSE(decode(Bytes{}, "5.09.11"));
    EXPECT_TRUE(decode(Bytes(file.begin(), file.begin() + 25), "5.09.11"));
    // A version that is not seven characters never matches nor saves.
    EXPECT_FALSE(decode(file, "5.09.1"));
    EXPECT_FALSE(encode(Bytes(600, 7), "5.9.11", 10));
    EXPECT_FALSE(encode(Bytes(4, 7), "5.09.11", 10));
}

TEST(SettingsFile, ExtensionIsAppendedOnlyWhenMissing) {
    struct Case {
        const char *in;
        const char *out;
    } cases[] = {{"test", "test.qir"},
                 {"test.dat", "test.dat"},
                 {"test.qir", "test.qir"},
                 {"/tmp/a.b/test", "/tmp/a.b/test.qir"},
                 {"C:\\x.y\\test", "C:\\x.y\\test.qir"}};
    for (const auto &c : cases)
        EXPECT_EQ(withExtension(c.in), c.out);
}

} // namespace
} // namespace qiro
