#pragma once
// Controller-side bytes for tests and benchmarks: replies, handshakes, settings
// blocks and live frames, plain or scrambled as they come off the wire.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/scrambler.h"

namespace qiro::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes scrambled(const Bytes& plain)
{
    Bytes out;
    for (auto b : plain)
        out.push_back(link::scrambleReceive(b));
    return out;
}

// A reply of the given total length that echoes the code, the rest zero.
inline Bytes echoReply(std::uint8_t code, std::size_t length = 57)
{
    Bytes r(length, 0x00);
    r[0] = 0xAA;
    r[1] = std::uint8_t(length >> 8);
    r[2] = std::uint8_t(length & 0xFF);
    r[3] = code;
    return r;
}

// A controller reply: head, declared length, echoed code, payload 1, 2, ..., last byte.
inline Bytes reply(std::uint8_t code, std::size_t payload = 2)
{
    Bytes r = echoReply(code, payload + 5);
    for (std::size_t i = 0; i < payload; ++i)
        r[4 + i] = std::uint8_t(i + 1);
    return r;
}

// Handshake reply carrying firmware a.b.c at [4..6] and check byte [7].
inline Bytes handshake(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t check = 0)
{
    return {0xAA, 0x00, 0x0C, 0x66, a, b, c, check, 0x10, 0x20, 0x30, 0x00};
}

inline constexpr std::size_t kBlockLength = 758;

// A whole reply to 'f' with every setting zero and both error logs empty.
inline Bytes blankSettingsBlock(std::size_t length = kBlockLength)
{
    Bytes b = echoReply(0x66, length);
    for (std::size_t i = 561; i < 615 && i < length; ++i)
        b[i] = 0xFF;
    return b;
}

// A settings block of a controller with firmware a.b.c: four cylinders with
// injectors 1 to 4 active, "Valtek/Rail 2 Ohm", 1.00 bar, sensor "0-90 Ohm"...
inline Bytes settingsBlock(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t code = 0x66)
{
    Bytes s = echoReply(code, kBlockLength);
    s[4] = a, s[5] = b, s[6] = c;
    s[20] = 0x0F; // injectors 1..4
    s[22] = 1;    // "4 cyl."
    s[23] = 10, s[24] = 40;
    s[25] = 36, s[26] = 76, s[27] = 112, s[28] = 143;
    s[29] = 0; // "0-90 Ohm"
    s[30] = 1, s[31] = 1, s[33] = 4;
    s[35] = 40, s[36] = 100, s[40] = 80, s[41] = 20;
    s[42] = 20; // 10 s
    s[43] = 5;
    s[45] = 9;
    for (std::size_t i = 66; i < 312; ++i)
        s[i] = 100;
    for (std::size_t i = 562; i < 570; ++i)
        s[i] = 128;
    s[570] = 10;
    const std::size_t log = a == 5 ? 575 : 561;
    for (std::size_t i = log; i < log + 40; ++i)
        s[i] = 0xFF;
    return s;
}

// A poll reply, engine running on petrol, no errors.
inline Bytes liveFrame(std::size_t length = 56)
{
    Bytes f = echoReply(0x55, length);
    f[4] = 0x01;
    if (length > 48) {
        f[34] = 0xFF;
        f[35] = 0xFF;
        f[48] = 0xFF;
    }
    return f;
}

// Poll replies walking the curve samples once round, of the given curve kind
// (3: a rebuild draws the petrol curve too).
inline std::vector<Bytes> curveFrames(int kind)
{
    std::vector<Bytes> out;
    for (int k = 0; k < 256; k += 3) {
        Bytes f = liveFrame();
        f[36] = std::uint8_t(k);
        for (int i = 37; i <= 46; ++i)
            f[i] = std::uint8_t(k / 4 + i);
        f[47] = std::uint8_t(kind);
        f[6] = 45;
        out.push_back(f);
    }
    return out;
}

} // namespace qiro::test
