/*
 * Decodes the 65-byte service block, converts its stored date-times to day counts and back, and
 * builds the 'M' write. Date-times count 1/100000 day from day 36000, and a stored 0 passes
 * through readDateTime before any conversion. The write is made in two steps: partialWrite lays
 * out the 53 bytes without the running times and due point, and completeWrite puts the kept
 * running times and due point back around those bytes to give the full block after 'M'.
 */
#include "codec/service_block.h"

#include <cmath>
#include <limits>

namespace qiro::service {
namespace {

constexpr double kMaxU32 = double(std::numeric_limits<std::uint32_t>::max());
constexpr std::int64_t kMsPerUnit = 864;

// Little-endian 32-bit read; decode has already checked that the block covers every field offset.
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

void put32(Bytes &out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

void zeros(Bytes &out, std::size_t n) {
    out.insert(out.end(), n, 0);
}

} // namespace

std::optional<Service_block> decode(std::span<const std::uint8_t> b) {
    if (b.size() < kBlockLength)
        return std::nullopt;
    Service_block s;
    s.petrolTime = u32(b, kPetrolTime);
    s.gasTime = u32(b, kGasTime);
    s.duePoint = u32(b, kDuePoint);
    s.lastConnection = u32(b, kLastConnection);
    s.firstAdaptation = u32(b, kFirstAdaptation);
    s.lastAdaptation = u32(b, kLastAdaptation);
    s.reminder = b[kFlags] & 1;
    return s;
}

double daysOf(std::uint32_t stored) {
    return double(readDateTime(stored)) / double(kUnitsPerDay) + kEpochDay;
}

// One unit is 864 ms, so the remainder converts exactly: stored 150 gives day 36000 and 129600 ms.
DayAndMs toDayAndMs(std::uint32_t stored) {
    const std::int64_t v = readDateTime(stored);
    return {std::int64_t(kEpochDay) + v / kUnitsPerDay, v % kUnitsPerDay * kMsPerUnit};
}

std::optional<std::uint32_t> unitsOf(double days) {
    const double units = std::nearbyint((days - kEpochDay) * double(kUnitsPerDay));
    // The negated range test also turns NaN into nullopt.
    if (!(units >= 0 && units <= kMaxU32))
        return std::nullopt;
    return std::uint32_t(units);
}

std::optional<std::uint32_t> duePointAhead(double hours, std::uint32_t gasTime) {
    // Clearing bit 0 counts the gas time in whole seconds; hours 1.5 and gasTime 7201 give 2 ×
    // 7200 + 7200 = 21600.
    const double due = std::nearbyint(hours) * kHalfSecondsPerHour + double(gasTime & ~1u);
    if (!(due >= 0 && due <= kMaxU32))
        return std::nullopt;
    return std::uint32_t(due);
}

Bytes partialWrite(const WriteFields &f) {
    Bytes out{kWrite};
    out.reserve(1 + kPartialLength);
    // These 8 zeros sit at block [8..15] and the 11 at [20..30]; with the 7-byte gaps each
    // date-time lands at its block offset once completeWrite adds the running times and due point.
    zeros(out, 8);  // [8..15]
    zeros(out, 11); // [20..30]
    put32(out, f.lastConnection);
    zeros(out, 7);
    put32(out, f.firstAdaptation);
    zeros(out, 7);
    put32(out, f.lastAdaptation);
    zeros(out, 7);
    out.push_back(f.reminder ? 1 : 0);
    return out;
}

std::optional<Bytes> completeWrite(std::span<const std::uint8_t> raw,
                                   const Kept_service_fields &kept) {
    if (!kept.duePoint)
        return std::nullopt;
    // Drops the command byte at the front of a queued write and pads or cuts the rest to 53 bytes;
    // an empty raw gives all zeros.
    Bytes partial(raw.begin() + (raw.empty() ? 0 : 1), raw.end());
    partial.resize(kPartialLength, 0);
    Bytes out{kWrite};
    out.reserve(1 + kBlockLength);
    out.insert(out.end(), kept.petrolTime.begin(), kept.petrolTime.end());
    out.insert(out.end(), kept.gasTime.begin(), kept.gasTime.end());
    // Block [8..15] precedes the due point at [16..19]; the remaining 45 bytes fill [20..64].
    out.insert(out.end(), partial.begin(), partial.begin() + 8);
    put32(out, *kept.duePoint);
    out.insert(out.end(), partial.begin() + 8, partial.end());
    return out;
}

} // namespace qiro::service
