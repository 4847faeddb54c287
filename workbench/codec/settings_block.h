#pragma once
// The controller's settings block as received: the whole reply frame, head
// included, addressed by fixed offsets. Every read is bounds-checked; a
// position past the end of a short block reads as absent.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace qiro::settings {

// Offsets from the 0xAA head.
inline constexpr std::size_t kActiveInjectors = 20; // bit k: gas injector of cylinder k+1
inline constexpr std::size_t kIgnitionPulse = 21;   // item index of Sel_Impuls
inline constexpr std::size_t kCylinderCode = 22;
inline constexpr std::size_t kRpmToGas = 23;        // rpm / 100
inline constexpr std::size_t kRpmToPetrol = 24;     // rpm / 100
inline constexpr std::size_t kLevelVoltage1 = 25;   // four bytes, volts x 51
inline constexpr std::size_t kLevelSensor = 29;
inline constexpr std::size_t kReducerSensor = 30;
inline constexpr std::size_t kGasSensor = 31;
inline constexpr std::size_t kPressureSensor = 33;
inline constexpr std::size_t kFlags = 34;
inline constexpr std::size_t kTempToGas = 35;       // deg C
inline constexpr std::size_t kWorkPressure = 36;    // bar x 100
inline constexpr std::size_t kMinPressure = 40;     // bar x 100
inline constexpr std::size_t kPressureErrorTime = 41; // ms / 10
inline constexpr std::size_t kSwitchDelayLow = 42;  // half seconds
inline constexpr std::size_t kCylinderSequence = 43; // ms / 10, 0 = full group
inline constexpr std::size_t kInjectorType = 45;
inline constexpr std::size_t kMapFirst = 66;        // 246 bytes, multiplier x 100
inline constexpr std::size_t kMapPoints = 246;
inline constexpr std::size_t kOptions = 558;
inline constexpr std::size_t kSwitchDelayHigh = 561; // second generation only
inline constexpr std::size_t kCorrection1 = 562;    // per cylinder, value + 128
inline constexpr std::size_t kCorrection7 = 568;    // cylinders 7 and 8 of the eight-cylinder builds
inline constexpr std::size_t kMinRpmPetrol = 570;   // rpm / 100
inline constexpr std::size_t kMinTempPetrol = 571;  // deg C, two's complement
inline constexpr std::size_t kLogFirstGen1 = 561;
inline constexpr std::size_t kLogFirstGen2 = 575;
inline constexpr std::size_t kLogLength = 40;
inline constexpr std::size_t kServiceFirst = 615;   // service bytes 0..63
inline constexpr std::size_t kServiceLength = 64;
inline constexpr std::size_t kServiceReminder = 756; // service byte 64

// Bits of kFlags and kOptions.
inline constexpr std::uint8_t kFlagRpmHigh = 1 << 1;
inline constexpr std::uint8_t kFlagTurbo = 1 << 3;
inline constexpr std::uint8_t kFlagPetrolMapLocked = 1 << 6;
inline constexpr std::uint8_t kFlagInjectorsPlus = 1 << 7;
inline constexpr std::uint8_t kOptionFirstDrop = 1 << 0;
inline constexpr std::uint8_t kOptionCng = 1 << 1;

// Cylinder code of each Sel_cyl item ("3 cyl." .. "6 cyl.", "8 cyl.") and the
// injector mask that goes with it.
inline constexpr int kCylinderCodes[] = {0, 1, 2, 3, 5};
inline constexpr std::uint8_t kCylinderMasks[] = {0x07, 0x0F, 0x1F, 0x3F, 0xFF};

// Log entries.
inline constexpr std::uint8_t kLogInjector = 0;  // followed by the injector byte
inline constexpr std::uint8_t kLogEmpty = 0xFF;

class Block {
public:
    explicit Block(std::span<const std::uint8_t> bytes) : b_(bytes) {}
    std::size_t size() const { return b_.size(); }
    bool has(std::size_t i) const { return i < b_.size(); }
    std::optional<std::uint8_t> at(std::size_t i) const
    {
        if (i < b_.size())
            return b_[i];
        return std::nullopt;
    }
    std::optional<bool> bit(std::size_t i, std::uint8_t mask) const
    {
        if (auto v = at(i))
            return (*v & mask) != 0;
        return std::nullopt;
    }
    std::optional<int> signedAt(std::size_t i) const
    {
        if (auto v = at(i))
            return *v < 128 ? int(*v) : int(*v) - 256;
        return std::nullopt;
    }
    // The switch-over delay in half seconds, high byte at kSwitchDelayHigh
    // for the second generation.
    std::optional<int> switchDelayHalfSeconds(bool secondGeneration) const
    {
        auto lo = at(kSwitchDelayLow);
        if (!lo)
            return std::nullopt;
        if (!secondGeneration)
            return int(*lo);
        auto hi = at(kSwitchDelayHigh);
        if (!hi)
            return std::nullopt;
        return *hi * 256 + *lo;
    }
    std::size_t logFirst(bool secondGeneration) const
    {
        return secondGeneration ? kLogFirstGen2 : kLogFirstGen1;
    }

private:
    std::span<const std::uint8_t> b_;
};

} // namespace qiro::settings
