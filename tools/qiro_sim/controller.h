#pragma once
// The controller's side of the protocol, without any port: the blocks it
// keeps, the length of each request by its code, and how replies are framed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qiro::sim {

using Bytes = std::vector<std::uint8_t>;

// Firmware version as the handshake reply carries it in [4], [5], [6].
struct Firmware {
    std::uint8_t major = 5, minor = 9, patch = 11;
    // false: [7] is sent one off the value the workbench checks against.
    bool checkMatches = true;

    // 3.x controllers are of the first generation: shorter settings write,
    // one-byte switch-over delay, error log at [561].
    bool firstGeneration() const { return major == 3; }
    std::string text() const;
};

inline constexpr std::size_t kSettingsLength = 758; // [0..756] and the last byte
inline constexpr std::size_t kLiveLength = 57;      // [0..55] and the last byte
inline constexpr std::size_t kServiceLength = 65;
inline constexpr std::size_t kServiceAt = 615;      // block bytes 0..63; byte 64 at [756]
inline constexpr std::size_t kServiceFlagAt = 756;
inline constexpr std::size_t kMapAt = 66; // the correction map, 0x0B writes it
inline constexpr std::size_t kMapPoints = 246;

// Data bytes that follow a request's code, nullopt for a code the controller
// does not know (such a request is ended by a pause on the line).
std::optional<int> dataLength(std::uint8_t code, bool firstGeneration);

// 8-bit sum of the bytes.
std::uint8_t sum8(const Bytes& b, std::size_t from = 0, std::size_t to = std::size_t(-1));

// Settings block of a controller as it leaves the factory, head and length
// filled in, with the given firmware and its check byte.
Bytes factorySettings(const Firmware& fw);
Bytes defaultLiveFrame();
Bytes defaultServiceBlock();

// Reply frame: AA, total length (big-endian), the code answered, the payload
// from [4] on, and a last byte (the 8-bit sum). A payload that already is a
// whole frame (settings block, live frame) gets its envelope rewritten.
Bytes frameReply(std::uint8_t code, const Bytes& payload);
Bytes reframe(std::uint8_t code, Bytes frame);

// Scrambles reply bytes for the wire (controller → PC).
Bytes scrambleForWire(const Bytes& frame);

// A request as the controller decoded it off the wire.
struct ReceivedFrame {
    Bytes bytes;        // unscrambled, from the 0xAA head to the sum
    bool sumOk = false; // head is 0xAA and the last byte is the sum of the others
    bool endedByPause = false;
    std::uint8_t code() const { return bytes.size() > 1 ? bytes[1] : 0; }
    Bytes data() const;
    std::string describe() const; // "'U' 01", "0x1B 05 [bad sum]"
};

// Splits the wire into requests: a lead byte 0xCC, then scrambled frame bytes
// whose count follows from the code. Bytes outside a frame are dropped.
class RequestParser {
public:
    explicit RequestParser(bool firstGeneration = false) : firstGeneration_(firstGeneration) {}
    void setFirstGeneration(bool g) { firstGeneration_ = g; }
    // Returns the requests that the bytes completed.
    std::vector<ReceivedFrame> feed(const std::uint8_t* p, std::size_t n);
    // The line went quiet: a frame of unknown length ends here.
    std::optional<ReceivedFrame> pause();
    bool inFrame() const { return inFrame_; }
    std::size_t dropped() const { return dropped_; }

private:
    ReceivedFrame finish(bool byPause);

    bool firstGeneration_;
    bool inFrame_ = false;
    Bytes frame_;
    std::optional<std::size_t> expected_;
    std::size_t dropped_ = 0;
};

// What the controller keeps and how it answers, without faults or timing.
class ControllerModel {
public:
    explicit ControllerModel(const Firmware& fw = {});
    void setFirmware(const Firmware& fw);
    const Firmware& firmware() const { return fw_; }

    // The reply to a well-formed request; applies what the request writes.
    Bytes answer(const ReceivedFrame& req);

    Bytes settings; // whole frame, envelope included
    Bytes live;     // whole frame, envelope included
    Bytes service;  // 65 bytes
    // [36] counts up with every live frame sent, as the controller's sample index.
    bool advanceSampleIndex = true;

private:
    void apply(std::uint8_t code, const Bytes& data);
    Firmware fw_;
};

} // namespace qiro::sim
