#pragma once
// The link scrambler: a reversible per-byte transform, one constant per direction.
// Real controllers may use other constants; these two are ours.

#include <cstdint>

namespace qiro::link {

inline constexpr std::uint8_t kSendConstant = 0x5A;
inline constexpr std::uint8_t kReceiveConstant = 0xC3;

constexpr std::uint8_t rotl1(std::uint8_t b) { return std::uint8_t((b << 1) | (b >> 7)); }
constexpr std::uint8_t rotr1(std::uint8_t b) { return std::uint8_t((b >> 1) | (b << 7)); }
constexpr std::uint8_t swapNibbles(std::uint8_t b) { return std::uint8_t((b << 4) | (b >> 4)); }
// Bit 1 clear: the seven other bits are inverted; bit 1 itself stays.
constexpr std::uint8_t condInvert(std::uint8_t b) { return (b & 0x02) ? b : std::uint8_t(b ^ 0xFD); }

// PC → controller.
constexpr std::uint8_t scrambleSend(std::uint8_t b, std::uint8_t k = kSendConstant)
{
    return std::uint8_t(swapNibbles(condInvert(rotl1(b))) ^ k);
}
// Controller → PC.
constexpr std::uint8_t unscrambleReceive(std::uint8_t b, std::uint8_t k = kReceiveConstant)
{
    return rotr1(condInvert(swapNibbles(std::uint8_t(b ^ k))));
}
// What a controller does: the inverse of each direction.
constexpr std::uint8_t unscrambleSend(std::uint8_t b, std::uint8_t k = kSendConstant)
{
    return rotr1(condInvert(swapNibbles(std::uint8_t(b ^ k))));
}
constexpr std::uint8_t scrambleReceive(std::uint8_t b, std::uint8_t k = kReceiveConstant)
{
    return std::uint8_t(swapNibbles(condInvert(rotl1(b))) ^ k);
}

} // namespace qiro::link
