/*
 * Writes and reads the masked data file. encode puts the header, a byte derived from t, the
 * block's last byte XORed with t, then a filler and a masked byte for each stored block byte.
 * decode checks the header, recovers t and k from the two key bytes and unmasks every second body
 * byte, skipping the fillers. Both sides count running numbers from key::kFirstRunning, one per
 * stored byte.
 */
#include "codec/settings_file.h"

#include <algorithm>
#include <cmath>

namespace qiro::datafile {
namespace {

// Shifting a 64-bit value by 64 or more is undefined, so such shifts give 0; only the low byte
// survives.
std::uint8_t shiftedLeft(std::int64_t v, unsigned bits) {
    return bits >= 64 ? 0 : std::uint8_t(std::uint64_t(v) << bits);
}

std::uint8_t shiftedRight(std::int64_t v, unsigned bits) {
    return bits >= 64 ? 0 : std::uint8_t(std::uint64_t(v) >> bits);
}

// (constant - product) OR r in 32-bit signed arithmetic, widened to 64 bits.
std::int64_t ruleValue(std::int32_t constant, std::int32_t product, int r) {
    // Going through uint32_t wraps modulo 2^32 instead of overflowing a signed int.
    const auto diff = std::int32_t(std::uint32_t(constant) - std::uint32_t(product));
    return std::int64_t(std::int32_t(std::uint32_t(diff) | std::uint32_t(r)));
}

std::uint8_t maskOf(std::uint8_t k, int r) {
    return std::uint8_t((k + r) & 0xFF);
}

} // namespace

std::string header(std::string_view version) {
    std::string h(kMagic);
    h += version;
    return h;
}

// Starts from r XOR kFillerByte, and each rule whose modulus divides r replaces it. For example, r
// = 45 meets rules 0 and 1, so rule 1's right shift wins, while r = 43 meets none.
std::uint8_t filler(std::uint8_t b, int r) {
    using namespace key;
    const auto product = std::int32_t(std::uint32_t(b) * std::uint32_t(r));
    std::uint8_t out = std::uint8_t(r ^ kFillerByte);
    if (r % kRules[0].modulus == 0)
        out = shiftedLeft(ruleValue(kRules[0].constant, product, r), b);
    if (r % kRules[1].modulus == 0)
        out = shiftedRight(ruleValue(kRules[1].constant, product, r), b);
    if (r % kRules[2].modulus == 0) {
        const auto more = std::int32_t(std::uint32_t(product) + std::uint32_t(kRule3Extra));
        out = shiftedLeft(ruleValue(kRules[2].constant, more, r), b);
    }
    if (r % kRules[3].modulus == 0)
        out = shiftedLeft(ruleValue(kRules[3].constant, product, r), unsigned(r % 256));
    return out;
}

std::optional<Bytes> encode(std::span<const std::uint8_t> block, std::string_view version, int t) {
    if (block.size() < kFirstStored + 1 || version.size() != kVersionLength)
        return std::nullopt;
    const std::uint8_t k = block.back();
    // The last byte is the key k, not data: a 10-byte block stores bytes 4..8 as five pairs.
    const std::size_t stored = block.size() - kFirstStored - 1;
    const std::string head = header(version);
    Bytes out(head.begin(), head.end());
    out.reserve(kBodyStart + 2 * stored);
    out.push_back(std::uint8_t(t * key::kMultiplier + key::kAddend));
    out.push_back(std::uint8_t(k ^ t));
    for (std::size_t i = 0; i < stored; ++i) {
        const std::uint8_t b = block[kFirstStored + i];
        const int r = key::kFirstRunning + int(i);
        out.push_back(filler(b, r));
        out.push_back(std::uint8_t(b ^ maskOf(k, r)));
    }
    return out;
}

std::optional<Bytes> decode(std::span<const std::uint8_t> file, std::string_view version) {
    const std::string head = header(version);
    if (head.size() != kHeaderLength || file.size() < kBodyStart ||
        !std::equal(head.begin(), head.end(), file.begin()))
        return std::nullopt;
    // Inverts t * kMultiplier + kAddend: for t = 59 the byte is 249, and (249 - 13) / 4 gives 59
    // back.
    const int t =
        int(std::nearbyint(double(int(file[kHeaderLength]) - key::kAddend) / key::kMultiplier));
    const auto k = std::uint8_t((file[kHeaderLength + 1] ^ t) & 0xFF);
    Bytes out;
    out.reserve((file.size() - kBodyStart) / 2);
    // Only the second byte of each pair is read; a trailing filler without its masked byte is
    // dropped.
    for (std::size_t at = kBodyStart + 1, i = 0; at < file.size(); at += 2, ++i)
        out.push_back(std::uint8_t(file[at] ^ maskOf(k, key::kFirstRunning + int(i))));
    return out;
}

std::string withExtension(std::string_view name) {
    // Only the part after the last slash or backslash is searched for a dot, so a dotted folder
    // name still gets kExtension.
    const auto slash = name.find_last_of("/\\");
    const auto base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    std::string out(name);
    if (base.find('.') == std::string_view::npos)
        out += kExtension;
    return out;
}

} // namespace qiro::datafile
