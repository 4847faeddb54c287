#pragma once
// The controller's service block: running times, the service due point, the
// reminder flag and three date-times, and the 'M' write built from it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qiro::service {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kBlockLength = 65;
// The 'M' data that a writer queues: the block without its first 8 bytes and the
// due point ([8..15] then [20..64]).
inline constexpr std::size_t kPartialLength = 53;
// Most a reply hands over, from its [4] on.
inline constexpr std::size_t kReplySlice = 255;

// Offsets of the fields; each but the flag is 32-bit little-endian.
inline constexpr std::size_t kPetrolTime = 0;
inline constexpr std::size_t kGasTime = 4;
inline constexpr std::size_t kDuePoint = 16;
inline constexpr std::size_t kLastConnection = 31;
inline constexpr std::size_t kFirstAdaptation = 42;
inline constexpr std::size_t kLastAdaptation = 53;
inline constexpr std::size_t kFlags = 64;

inline constexpr std::uint8_t kWrite = 0x4D; // 'M'
inline constexpr std::uint8_t kRead = 0x4E;  // 'N'

// Running times and the due point count half-seconds.
inline constexpr std::uint32_t kHalfSecondsPerHour = 7200;

// Service date-times count 1/100000 day from day 36000 (1998-07-24). A stored 0
// means never set and reads as day 39630 (2008-07-01).
inline constexpr double kEpochDay = 36000;
inline constexpr std::int64_t kUnitsPerDay = 100000;
inline constexpr std::uint32_t kNeverSet = 363000000;

struct Service_block {
    std::uint32_t petrolTime = 0; // half-seconds
    std::uint32_t gasTime = 0;
    std::uint32_t duePoint = 0; // gas half-seconds at which service is due; 0 = none
    std::uint32_t lastConnection = 0;
    std::uint32_t firstAdaptation = 0;
    std::uint32_t lastAdaptation = 0;
    bool reminder = false; // bit 0 of the flag byte
};

// The first 65 bytes decoded; nullopt when fewer arrived.
std::optional<Service_block> decode(std::span<const std::uint8_t> bytes);

// A stored date-time as the workbench reads it: 0 becomes kNeverSet.
constexpr std::uint32_t readDateTime(std::uint32_t stored) {
    return stored ? stored : kNeverSet;
}
// Day count of a stored date-time (0 read as never set).
double daysOf(std::uint32_t stored);
// Whole day and milliseconds into it, exact (one unit is 864 ms).
struct DayAndMs {
    std::int64_t day;
    std::int64_t ms;
};
DayAndMs toDayAndMs(std::uint32_t stored);
// round((days - 36000) x 100000), halves to even; nullopt outside 32 bits.
std::optional<std::uint32_t> unitsOf(double days);

// Due point H hours of gas running ahead of now: round(H) x 7200 + 2 x G, G the
// gas time in whole seconds. nullopt when it does not fit in 32 bits.
std::optional<std::uint32_t> duePointAhead(double hours, std::uint32_t gasTime);

// What the workbench keeps of the last decoded block for its next 'M' write.
struct Kept_service_fields {
    std::array<std::uint8_t, 4> petrolTime{}; // as received
    std::array<std::uint8_t, 4> gasTime{};
    std::optional<std::uint32_t> duePoint; // nullopt: the interval did not fit
    std::uint32_t lastConnection = kNeverSet;
    std::uint32_t storedDuePoint = 0; // as read, made even
    bool reminder = false;
};

// What a write carries besides the kept fields.
struct WriteFields {
    std::uint32_t lastConnection = kNeverSet;
    std::uint32_t firstAdaptation = kNeverSet;
    std::uint32_t lastAdaptation = kNeverSet;
    bool reminder = false;
};

// 'M' followed by the 53 partial bytes.
Bytes partialWrite(const WriteFields &f);
// The full 'M' write: running times and due point from the kept fields, the rest
// from the partial bytes (missing ones as 00). nullopt when the kept due point
// did not fit.
std::optional<Bytes> completeWrite(std::span<const std::uint8_t> raw,
                                   const Kept_service_fields &kept);

inline const Bytes kReadCommand{kRead, 0x00};

} // namespace qiro::service
