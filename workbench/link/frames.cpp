/*
 * Builds request frames and their scrambled wire form, splits long writes into pieces, and reads
 * the declared length, echo and service block out of unscrambled replies; every function works
 * only on its arguments.
 */
#include "link/frames.h"

#include <algorithm>

#include "link/scrambler.h"

namespace qiro::link {

std::uint8_t sum8(const Bytes& bytes)
{
    std::uint8_t s = 0;
    for (auto b : bytes)
        s = std::uint8_t(s + b);
    return s;
}

Bytes Request_frame(const Bytes& command)
{
    Bytes f;
    f.reserve(command.size() + 2);
    f.push_back(kHead);
    f.insert(f.end(), command.begin(), command.end());
    // The sum covers the head byte too, so command {0x66, 0x00} gives AA 66 00 followed by (0xAA +
    // 0x66) mod 256 = 0x10.
    f.push_back(sum8(f));
    return f;
}

Bytes wireForm(const Bytes& frame)
{
    Bytes w;
    w.reserve(frame.size() + 1);
    // The lead byte goes out unscrambled; only the frame bytes pass through scrambleSend.
    w.push_back(kLead);
    for (auto b : frame)
        w.push_back(scrambleSend(b));
    return w;
}

std::vector<WirePiece> wirePieces(const Bytes& wire)
{
    if (wire.size() <= kWritePiece)
        return {{wire, false}};
    std::vector<WirePiece> pieces;
    for (std::size_t at = 0; at < wire.size(); at += kWritePiece) {
        const std::size_t n = std::min(kWritePiece, wire.size() - at);
        // A 170-byte wire gives pieces of 80 and 80, each followed by a pause, then 10 bytes with
        // none.
        pieces.push_back({Bytes(wire.begin() + at, wire.begin() + at + n), n == kWritePiece});
    }
    return pieces;
}

Bytes unscrambleChunk(const Bytes& chunk)
{
    Bytes out(chunk.size());
    std::transform(chunk.begin(), chunk.end(), out.begin(),
                   [](std::uint8_t b) { return unscrambleReceive(b); });
    return out;
}

std::optional<int> declaredLength(const Bytes& reply)
{
    if (reply.size() < 3)
        return std::nullopt;
    return reply[1] * 256 + reply[2];
}

bool echoes(const Bytes& reply, const Bytes& pendingFrame)
{
    return reply.size() > 3 && pendingFrame.size() > 1 && reply[3] == pendingFrame[1];
}

Bytes serviceSlice(const Bytes& reply)
{
    if (reply.size() <= 4)
        return {};
    const std::size_t n = std::min<std::size_t>(255, reply.size() - 4);
    return Bytes(reply.begin() + 4, reply.begin() + 4 + std::ptrdiff_t(n));
}

} // namespace qiro::link
