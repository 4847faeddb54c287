#pragma once
// Request frames, their wire form and the reply helpers. Pure functions over bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace qiro::link {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kHead = 0xAA;
inline constexpr std::uint8_t kLead = 0xCC;
// Longest piece handed to the port in one write.
inline constexpr std::size_t kWritePiece = 80;

// Request codes the link itself looks at.
inline constexpr std::uint8_t kReadSettings = 0x66; // 'f'
inline constexpr std::uint8_t kFactoryReset = 0x26; // '&'
inline constexpr std::uint8_t kServiceWrite = 0x4D; // 'M'
inline constexpr std::uint8_t kServiceRead = 0x4E;  // 'N'

inline const Bytes kHandshakeFrame{0xAA, 0x66, 0x01, 0x11};
inline const Bytes kPollFrame{0xAA, 0x55, 0x01, 0x00};
// Raw command that reads the whole settings block, as a save and a load read it back.
inline const Bytes kReadBlock{kReadSettings, 0x00};

// 8-bit sum of every byte.
std::uint8_t sum8(const Bytes& bytes);

// Request_frame of a raw command (code and data): head, command, sum.
Bytes Request_frame(const Bytes& command);

// Lead byte followed by every frame byte scrambled for sending.
Bytes wireForm(const Bytes& frame);

struct WirePiece {
    Bytes bytes;
    bool pauseAfter; // 1 ms after each full piece of a long write
};
// A wire string of at most 80 bytes goes out whole; a longer one in pieces of 80
// with a pause after each, then the rest.
std::vector<WirePiece> wirePieces(const Bytes& wire);

// Every byte through the receive direction of the scrambler.
Bytes unscrambleChunk(const Bytes& chunk);

// Declared total length: [1] * 256 + [2], once both have arrived.
std::optional<int> declaredLength(const Bytes& reply);

// The reply echoes the code of the pending frame at [3].
bool echoes(const Bytes& reply, const Bytes& pendingFrame);

// The service block of a reply: from [4] on, at most 255 bytes.
Bytes serviceSlice(const Bytes& reply);

} // namespace qiro::link
