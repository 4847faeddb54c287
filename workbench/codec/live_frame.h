#pragma once
// A live-data reply, addressed by fixed offsets from its 0xAA head. Every
// quantity reads as absent when the frame ends before its last byte.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace qiro::live {

inline constexpr std::size_t kMinimumLength = 6; // shorter buffers are not decoded
inline constexpr std::size_t kEngine = 4;        // bit 0: running
inline constexpr std::size_t kFuel = 5;          // bit 0: on gas
inline constexpr std::size_t kPetrolTime1 = 6;   // 2 bytes per cylinder 1..6, low first
inline constexpr std::size_t kPetrolTime7 = 51;  // cylinders 7 and 8 of the eight-cylinder builds
inline constexpr std::size_t kGasTime = 18;      // 3 bytes, high first
inline constexpr std::size_t kRpm = 21;          // hundreds of rpm
inline constexpr std::size_t kLambda1 = 22;
inline constexpr std::size_t kPressureP1 = 23;   // 2 bytes, 0.01 bar, high first
inline constexpr std::size_t kPressureMap = 25;  // 2 bytes, kPa, high first
inline constexpr std::size_t kSupply = 29;
inline constexpr std::size_t kTankVoltage = 30;
inline constexpr std::size_t kTankStep = 31;
inline constexpr std::size_t kReducerTemp = 32;
inline constexpr std::size_t kGasTemp = 33;
inline constexpr std::size_t kErrors = 34;       // bits 2..7, 0 = active
inline constexpr std::size_t kInjectorFaults = 35; // bit k = 0: injector k+1 faulty
inline constexpr std::size_t kSampleIndex = 36;
inline constexpr std::size_t kMoreErrors = 48;   // bits 0..1, 0 = active
inline constexpr std::size_t kLambda2 = 55;

inline constexpr double kLambdaVoltsPerUnit = 0.0196;
inline constexpr double kTankVoltsPerUnit = 0.0196;

class Frame {
public:
    explicit Frame(std::span<const std::uint8_t> bytes) : b_(bytes) {}
    std::size_t size() const { return b_.size(); }
    std::span<const std::uint8_t> bytes() const { return b_; }
    std::optional<std::uint8_t> at(std::size_t i) const
    {
        if (i < b_.size())
            return b_[i];
        return std::nullopt;
    }
    std::optional<bool> bit0(std::size_t i) const
    {
        if (auto v = at(i))
            return (*v & 1) != 0;
        return std::nullopt;
    }
    std::optional<double> scaled(std::size_t i, double factor) const
    {
        if (auto v = at(i))
            return *v * factor;
        return std::nullopt;
    }
    std::optional<int> signedAt(std::size_t i) const
    {
        if (auto v = at(i))
            return *v < 128 ? int(*v) : int(*v) - 256;
        return std::nullopt;
    }
    // Petrol injection time of cylinder n (1..8) in ms: 16-bit count of 0.1 ms, low byte first.
    std::optional<double> petrolTime(int n) const
    {
        if (n < 1 || n > 8)
            return std::nullopt;
        std::size_t i = n <= 6 ? kPetrolTime1 + 2 * std::size_t(n - 1)
                               : kPetrolTime7 + 2 * std::size_t(n - 7);
        auto lo = at(i), hi = at(i + 1);
        if (!lo || !hi)
            return std::nullopt;
        return *lo * 0.1 + *hi * 25.6;
    }
    // Gas injection time in ms; lowWeight is the weight of the last byte.
    std::optional<double> gasTime(double lowWeight) const
    {
        auto a = at(kGasTime), b = at(kGasTime + 1), c = at(kGasTime + 2);
        if (!a || !b || !c)
            return std::nullopt;
        return *a * 65.536 + *b * 0.256 + *c * lowWeight;
    }
    std::optional<double> pressureP1Bar() const
    {
        auto hi = at(kPressureP1), lo = at(kPressureP1 + 1);
        if (!hi || !lo)
            return std::nullopt;
        return *hi * 2.56 + *lo * 0.01;
    }
    std::optional<double> pressureMapKpa() const
    {
        auto hi = at(kPressureMap), lo = at(kPressureMap + 1);
        if (!hi || !lo)
            return std::nullopt;
        return (*hi * 2.56 + *lo * 0.01) * 100;
    }
    std::optional<double> supplyVolts() const
    {
        if (auto v = at(kSupply))
            return *v * 23.0 / 375.0 + 0.7;
        return std::nullopt;
    }

private:
    std::span<const std::uint8_t> b_;
};

} // namespace qiro::live
