#pragma once
// Values of the settings controls as command data bytes. Pure functions: each
// encoder answers nullopt for a value that does not fit its byte(s), so a value
// out of range is refused instead of wrapping.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qiro::command {

// Command codes the setting handlers send.
inline constexpr std::uint8_t kFuel = 0x03;
inline constexpr std::uint8_t kRpmToGas = 0x09;
inline constexpr std::uint8_t kIgnitionPulse = 0x0A;
inline constexpr std::uint8_t kLevelCalibration = 0x0D;
inline constexpr std::uint8_t kInjectorType = 0x0E;
inline constexpr std::uint8_t kTempToGas = 0x0F;
inline constexpr std::uint8_t kClearErrorLog = 0x10;
inline constexpr std::uint8_t kRpmToPetrol = 0x11;
inline constexpr std::uint8_t kPressureSensor = 0x12;
inline constexpr std::uint8_t kReducerSensor = 0x13;
inline constexpr std::uint8_t kRpmSignal = 0x17;
inline constexpr std::uint8_t kGasSensor = 0x18;
inline constexpr std::uint8_t kCylinderCount = 0x1B;
inline constexpr std::uint8_t kMinPressure = 0x1E;
inline constexpr std::uint8_t kPressureErrorTime = 0x1F;
inline constexpr std::uint8_t kEngineType = 0x21;
inline constexpr std::uint8_t kSwitchDelay = 0x22;
inline constexpr std::uint8_t kCylinderSequence = 0x23;
inline constexpr std::uint8_t kInjectorParameter = 0x24;
inline constexpr std::uint8_t kAdaptationBegin = 0x25;
inline constexpr std::uint8_t kFactoryReset = 0x26;
inline constexpr std::uint8_t kPressureSensor2 = 0x27;
inline constexpr std::uint8_t kWorkPressure = 0x2B;
inline constexpr std::uint8_t kInjectorsPlus = 0x2D;
inline constexpr std::uint8_t kFirstDrop = 0x2E;
inline constexpr std::uint8_t kInjectorTiming = 0x30;
inline constexpr std::uint8_t kCalibrationMode = 0x31;
inline constexpr std::uint8_t kMinRpmPetrol = 0x36;
inline constexpr std::uint8_t kMinTempPetrol = 0x37;
inline constexpr std::uint8_t kFuelKind = 0x43;
inline constexpr std::uint8_t kCorrections = 0x44;

// First data byte of kFuel.
inline constexpr std::uint8_t kRunOnPetrol = 0x02;
inline constexpr std::uint8_t kRunOnGas = 0x03;

// Nearest integer, halves to the even neighbour (76.5 -> 76, 115.5 -> 116).
// Noise below a millionth is ignored first, so 0.57 * 100 counts as 57 and a
// spin value that reached 2.5 by steps of 0.01 still rounds as a half.
long long roundHalfEven(double v);

// value x factor, rounded, as one unsigned byte (0..255).
std::optional<std::uint8_t> scaledByte(double value, double factor);
// A whole value from -128 to 127 as its two's complement byte.
std::optional<std::uint8_t> signedByte(double value);
// A correction from -128 to 127 with 128 added.
std::optional<std::uint8_t> offsetByte(double value);
// value x factor, rounded, as two bytes, high byte first.
std::optional<std::vector<std::uint8_t>> scaledWord(double value, double factor);

// Reads a number written with the given decimal separator: optional blanks
// around it, an optional sign, digits with at most one separator.
std::optional<double> parseDecimal(std::string_view text, char decimalSep);
// The message shown for a text that does not read as a number.
std::string notANumberMessage(std::string_view text);

// Gas injector type: the parameters of the second and third command by the
// injector code of the first; nullopt for a code no item has.
struct InjectorParameters {
    std::uint8_t parameter; // command 0x24
    std::uint8_t timing;    // command 0x30
};
std::optional<InjectorParameters> injectorParameters(int injectorCode);

// Tank-level sensor: the four preset voltages of a sensor type code, in
// hundredths of a volt; nullopt for a code no type has.
std::optional<std::vector<int>> levelPresets(int typeCode);

} // namespace qiro::command
