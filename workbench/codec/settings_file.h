#pragma once
// The data file (".qir") holding one controller's settings block: a header with
// the firmware version, two key bytes, then each block byte [4] .. [L-2] masked
// and preceded by a filler byte.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qiro::datafile {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::string_view kMagic = "QIRO DATA FILE v";
inline constexpr std::size_t kVersionLength = 7;                             // "3.07.07"
inline constexpr std::size_t kHeaderLength = kMagic.size() + kVersionLength; // 23
inline constexpr std::size_t kBodyStart = kHeaderLength + 2;                 // after the key bytes
// First block byte stored; the head, length and echoed code are not.
inline constexpr std::size_t kFirstStored = 4;

inline constexpr std::string_view kFilter = "*.qir  data file|*.qir";
inline constexpr std::string_view kSaveFilter = "*.qir data file|*.qir";
inline constexpr std::string_view kExtension = ".qir";

// The masking constants. Files load only where the same multiplier, addend and
// first running number are used; the filler's values are never read back.
namespace key {
inline constexpr int kMultiplier = 4; // 59 x 4 + 13 stays below 256
inline constexpr int kAddend = 13;
inline constexpr int kFirstRunning = 0x2B;
inline constexpr std::uint8_t kFillerByte = 0x5C;
struct FillerRule {
    int modulus;
    std::int32_t constant;
};
// Tried in this order; the last that applies wins.
inline constexpr FillerRule kRules[4] = {{3, 0x3A71}, {5, 0x1F4D}, {7, 0x6B29}, {11, 0x2E85}};
inline constexpr std::int32_t kRule3Extra = 0x0D17;
} // namespace key

// Header bytes: the magic followed by the seven version characters.
std::string header(std::string_view version);

// The file of a settings block of L >= 5 bytes, keyed with t (0..59), the seconds
// of the time of day. nullopt for a shorter block.
std::optional<Bytes> encode(std::span<const std::uint8_t> block, std::string_view version, int t);

// Block bytes [4] onwards (as many as the file holds) of a file whose header
// names this version; nullopt when the header differs or the key bytes are missing.
std::optional<Bytes> decode(std::span<const std::uint8_t> file, std::string_view version);

// The filler byte written before block byte b at running number r.
std::uint8_t filler(std::uint8_t b, int r);

// The name with ".qir" appended when it has no extension.
std::string withExtension(std::string_view name);

} // namespace qiro::datafile
