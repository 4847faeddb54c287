// The service block: field layout, date-times, the due point, the 'M' write and
// the page's texts.

#include <gtest/gtest.h>

#include <random>

#include "codec/date_time.h"
#include "codec/service_block.h"
#include "codec/service_text.h"

namespace qiro {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace service;

// Writes v little-endian, lowest byte first, so 0x01020304 at offset 0 becomes 04 03 02 01; the
// caller keeps at + 4 within the buffer.
void put32(Bytes &b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}

// The six counters sit as four-byte little-endian words at offsets 0, 4, 16, 31, 42 and 53, with
// the flag at 64. The 0xEE fill shows that the bytes between them never leak into a field.
TEST(ServiceBlock, DecodesLittleEndianFieldsAndOnlyBitZeroOfTheFlag) {
    Bytes b(kBlockLength, 0xEE); // reserved bytes hold junk
    put32(b, 0, 0x01020304);
    put32(b, 4, 0xFFFFFFFF);
    put32(b, 16, 7201);
    // Clears the junk so that a stored zero date reads back as zero.
    put32(b, 31, 0);
    put32(b, 42, 363000001);
    put32(b, 53, 12345);
    // 0xFE has every bit set but bit zero, so the reminder must read false; 0x01 below reads true.
    b[64] = 0xFE;
    auto s = decode(b);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->petrolTime, 0x01020304u);
    EXPECT_EQ(s->gasTime, 0xFFFFFFFFu); // taken as non-negative
    EXPECT_EQ(s->duePoint, 7201u);
    EXPECT_EQ(s->lastConnection, 0u);
    EXPECT_EQ(s->firstAdaptation, 363000001u);
    EXPECT_EQ(s->lastAdaptation, 12345u);
    EXPECT_FALSE(s->reminder);
    b[64] = 0x01;
    EXPECT_TRUE(decode(b)->reminder);
}

// Decoding refuses anything shorter than the 65-byte block, so 64 bytes still fails. A 255-byte
// buffer decodes from its first 65 bytes.
TEST(ServiceBlock, NeedsAllSixtyFiveBytesAndIgnoresMore) {
    for (std::size_t n : {0u, 1u, 64u})
        EXPECT_FALSE(decode(Bytes(n, 1))) << n;
    Bytes longer(255, 0);
    put32(longer, 4, 99);
    EXPECT_EQ(decode(longer)->gasTime, 99u);
}

TEST(ServiceDateTime, StoredUnitsAndDays) {
    // 0 means never set: day 39630, 2008-07-01 00:00.
    EXPECT_EQ(readDateTime(0), kNeverSet);
    EXPECT_DOUBLE_EQ(daysOf(0), 39630.0);
    EXPECT_EQ(fromDayAndMs(toDayAndMs(0).day, toDayAndMs(0).ms),
              (CivilDateTime{2008, 7, 1, 0, 0, 0, 0}));
    // Day 36000 is 1998-07-24; one unit is 864 ms.
    EXPECT_EQ(fromDays(36000.0), (CivilDateTime{1998, 7, 24}));
    // Unit 0 is the never-set mark, but unit 1 counts from day 36000: 100000 units per day make
    // 86400000 ms / 100000 = 864 ms each.
    const auto one = toDayAndMs(1);
    EXPECT_EQ(one.day, 36000);
    EXPECT_EQ(one.ms, 864);
    // Day counts and the units they store. For example, 39630 gives (39630 - 36000) × 100000 =
    // 363000000. A fraction of 1.4 units still gives 1. Days before 36000, or counts past the
    // 32-bit range, give no value.
    struct Case {
        double days;
        std::optional<std::uint32_t> units;
    } cases[] = {
        {39630.0, 363000000u},
        {36000.0, 0u},
        {36000.00001, 1u},
        {36000.000014, 1u},
        {35999.0, std::nullopt},
        {36000 + 4294967295.0 / 100000, 4294967295u},
        {36000 + 4294967296.0 / 100000, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(service::unitsOf(c.days), c.units) << c.days;
    // A PC time round-trips to the unit.
    const double now = toDays(CivilDateTime{2024, 3, 5, 14, 7, 9, 500});
    const auto units = service::unitsOf(now);
    ASSERT_TRUE(units);
    EXPECT_NEAR(service::daysOf(*units), now, 1.0 / kUnitsPerDay);
}

// The hours are rounded half to even and counted in halves of a second (3600 × 2 = 7200 per hour).
// The gas time is brought down to an even count and added.
TEST(ServiceDuePoint, RoundsHoursAndRefusesWhatDoesNotFit) {
    // 100 h give 720000, plus 72000, so 792000.
    EXPECT_EQ(duePointAhead(100, 72000), 100u * 7200 + 72000);
    EXPECT_EQ(duePointAhead(100, 72001), 100u * 7200 + 72000); // whole seconds, doubled
    EXPECT_EQ(duePointAhead(100.5, 0), 100u * 7200);           // halves to even
    EXPECT_EQ(duePointAhead(101.5, 0), 102u * 7200);
    EXPECT_EQ(duePointAhead(0, 0), 0u);
    // 596523 h fit with no gas time; 596524 h do not; neither does a small interval
    // on top of a nearly full gas counter.
    EXPECT_EQ(duePointAhead(596523, 0), 596523u * 7200);
    EXPECT_EQ(duePointAhead(596524, 0), std::nullopt);
    EXPECT_EQ(duePointAhead(1, 0xFFFFFFFE), std::nullopt);
    EXPECT_EQ(duePointAhead(1e300, 0), std::nullopt);
}

// The partial 'M' payload carries the three dates and the reminder. Completion adds the two
// running times and the due point from the kept fields.
TEST(ServiceWrite, PartialPayloadIsCompletedAroundTheKeptFields) {
    WriteFields f{0x11223344, 0x55667788, 0x99AABBCC, true};
    const Bytes partial = partialWrite(f);
    ASSERT_EQ(partial.size(), 1 + kPartialLength);
    EXPECT_EQ(partial[0], 'M');

    // The running times are kept as raw bytes and written in the order given, so {1, 2, 3, 4}
    // decodes as 0x04030201.
    Kept_service_fields kept;
    kept.petrolTime = {1, 2, 3, 4};
    kept.gasTime = {5, 6, 7, 8};
    kept.duePoint = 0xA1B2C3D4;
    const auto full = completeWrite(partial, kept);
    ASSERT_TRUE(full);
    ASSERT_EQ(full->size(), 1 + kBlockLength);
    const Bytes block(full->begin() + 1, full->end());
    auto s = decode(block);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->petrolTime, 0x04030201u);
    EXPECT_EQ(s->gasTime, 0x08070605u);
    EXPECT_EQ(s->duePoint, 0xA1B2C3D4u);
    EXPECT_EQ(s->lastConnection, 0x11223344u);
    EXPECT_EQ(s->firstAdaptation, 0x55667788u);
    EXPECT_EQ(s->lastAdaptation, 0x99AABBCCu);
    EXPECT_EQ(block[64], 1);
    // Every reserved byte is 00.
    for (std::size_t i : {8, 15, 20, 30, 35, 41, 46, 52, 57, 63})
        EXPECT_EQ(block[i], 0) << i;
    // With the reminder off, the completed block's last byte, the flag, is 0.
    f.reminder = false;
    EXPECT_EQ(completeWrite(partialWrite(f), kept)->back(), 0);
}

// Completion needs a due point that fit in 32 bits; nullopt yields no frame at all.
TEST(ServiceWrite, IsNotCompletedWithADuePointThatDidNotFit) {
    Kept_service_fields kept;
    kept.duePoint = std::nullopt;
    EXPECT_FALSE(completeWrite(partialWrite({}), kept));
    // A short partial payload is completed with zeros, never read past its end.
    kept.duePoint = 1;
    // A lone payload byte still yields the full 66-byte frame.
    auto full = completeWrite(Bytes{'M', 9}, kept);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->size(), 1 + kBlockLength);
    EXPECT_EQ((*full)[9], 9);
}

// Unit words in day, hour, minute, second order, as runningTimeText places them.
const TimeWords kStartWords{"dni", "godz", "min", "sek"};

TEST(ServiceText, RunningTimeAndCentring) {
    // 93784 s = 1 × 86400 + 2 × 3600 + 3 × 60 + 4.
    EXPECT_EQ(runningTimeText(93784, kStartWords), "1 dni 2 godz 3 min 4 sek");
    const std::string zero = runningTimeText(0, kStartWords);
    EXPECT_EQ(zero, "0 dni 0 godz 0 min 0 sek");
    EXPECT_EQ(centred(zero, kTimeWidth), std::string(10, ' ') + zero);
    // Blanks are (width − length) / 2, rounded half to even and never below zero. At width 18: 8
    // gives 5, 9 gives 4.5 → 4, 11 gives 3.5 → 4, 13 gives 2.5 → 2, and 19 gives 0.
    struct Case {
        int length, blanks;
    } cases[] = {{8, 5}, {9, 4}, {11, 4}, {13, 2}, {18, 0}, {19, 0}, {30, 0}, {44, 0}};
    for (const auto &c : cases) {
        const std::string t(std::size_t(c.length), 'x');
        EXPECT_EQ(centred(t, kKmWidth), std::string(std::size_t(c.blanks), ' ') + t) << c.length;
    }
    // Characters, not bytes: Cyrillic words take two bytes each.
    const std::string word = "\xd0\xba\xd0\xbc"; // "км"
    // Two characters at width 6 give (6 − 2) / 2 = 2 blanks, though the word is 4 bytes.
    EXPECT_EQ(centred(word, 6), "  " + word);
}

// km = seconds × factor / 3600, rounded half to even. At 40: 45 s gives 0.5 → 0, 135 s gives 1.5 →
// 2, 225 s gives 2.5 → 2 and 46 s gives 0.51 → 1. The 32-bit maximum at 70 gives 83513253.07 →
// 83513253.
TEST(ServiceText, KmRoundsHalvesToEven) {
    struct Case {
        std::uint32_t seconds;
        int factor;
        std::int64_t km;
    } cases[] = {{45, 40, 0},      {135, 40, 2},         {225, 40, 2}, {3600, 40, 40},
                 {36000, 40, 400}, {3600000, 40, 40000}, {0, 70, 0},   {0xFFFFFFFF, 70, 83513253},
                 {46, 40, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(kmOf(c.seconds, c.factor), c.km) << c.seconds << " s at " << c.factor;
    EXPECT_EQ(kmText("0", "km"), "~ 0 [km]");
}

// Day 0 is 1899-12-30, and the fraction is the time of day: 2000-02-29 06:00 is 36585.25.
TEST(DateTime, CivilAndDayCountAgree) {
    struct Case {
        CivilDateTime t;
        double days;
    } cases[] = {{{1899, 12, 30}, 0},
                 {{1998, 7, 24}, 36000},
                 {{2008, 7, 1}, 39630},
                 {{2008, 7, 1, 12, 0, 0, 0}, 39630.5},
                 {{2000, 2, 29, 6, 0, 0, 0}, 36585.25}};
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(toDays(c.t), c.days);
        EXPECT_EQ(fromDays(c.days), c.t);
    }
    // Rounded to the millisecond, carrying into the next day.
    EXPECT_EQ(fromDays(39630.9999999999), (CivilDateTime{2008, 7, 2}));
}

} // namespace
} // namespace qiro
