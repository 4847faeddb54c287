/*
 * Pure conversions between control values and command bytes: a half-even rounding that first snaps
 * away float noise, range-checked byte and word encoders built on it, a decimal parser that
 * ignores the locale, and fixed tables for injector parameters and level-sensor presets. Every
 * encoder rounds through roundedWithin, so an out-of-range value gives nullopt and never wraps.
 */
#include "codec/command_codec.h"

#include <charconv>
#include <cmath>

namespace qiro::command {

long long roundHalfEven(double v)
{
    // 2.4999999 snaps to 2.5 and then rounds to 2.
    const double snapped = std::nearbyint(v * 1e6) / 1e6;
    const double floor = std::floor(snapped);
    const double diff = snapped - floor;
    if (diff < 0.5)
        return static_cast<long long>(floor);
    if (diff > 0.5)
        return static_cast<long long>(floor) + 1;
    const auto f = static_cast<long long>(floor);
    // Negative odd floors give a non-zero remainder too: -2.5 has floor -3, so the result is -2.
    return f % 2 == 0 ? f : f + 1;
}

namespace {

std::optional<long long> roundedWithin(double v, long long lo, long long hi)
{
    // Bounding the magnitude keeps the scaling by 1e6 and the cast to long long within range.
    if (!std::isfinite(v) || std::fabs(v) > 1e12)
        return std::nullopt;
    const long long r = roundHalfEven(v);
    if (r < lo || r > hi)
        return std::nullopt;
    return r;
}

} // namespace

std::optional<std::uint8_t> scaledByte(double value, double factor)
{
    if (auto r = roundedWithin(value * factor, 0, 255))
        return std::uint8_t(*r);
    return std::nullopt;
}

std::optional<std::uint8_t> signedByte(double value)
{
    if (auto r = roundedWithin(value, -128, 127))
        return std::uint8_t(*r < 0 ? *r + 256 : *r);
    return std::nullopt;
}

std::optional<std::uint8_t> offsetByte(double value)
{
    if (auto r = roundedWithin(value, -128, 127))
        return std::uint8_t(*r + 128);
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> scaledWord(double value, double factor)
{
    if (auto r = roundedWithin(value * factor, 0, 0xFFFF))
        return std::vector<std::uint8_t>{std::uint8_t(*r >> 8), std::uint8_t(*r & 0xFF)};
    return std::nullopt;
}

std::optional<double> parseDecimal(std::string_view text, char decimalSep)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    std::string plain;
    // A plus sign is dropped because from_chars accepts no leading '+'.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        if (text.front() == '-')
            plain += '-';
        text.remove_prefix(1);
    }
    bool digits = false, separator = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits = true;
            plain += c;
        } else if (c == decimalSep && !separator) {
            separator = true;
            // The separator becomes '.', so " -3,25 " with ',' reads as -3.25; a second separator,
            // or a '.' when ',' is the separator, is refused.
            plain += '.';
        } else {
            return std::nullopt;
        }
    }
    // A lone sign or separator has no digits and is refused.
    if (!digits)
        return std::nullopt;
    // from_chars reads the C form whatever the process locale says.
    double v = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    if (ec != std::errc{} || end != plain.data() + plain.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::string notANumberMessage(std::string_view text)
{
    return std::string("'").append(text).append("' is not a valid number");
}

std::optional<InjectorParameters> injectorParameters(int code)
{
    // Several injector codes share one parameter pair; any code not listed gives nullopt.
    switch (code) {
    case 8: // Valtek/Rail 1 Ohm
    case 1: // Matrix/Magic
    case 6: // BRC
    case 7: // Keihin
        return InjectorParameters{0x06, 30};
    case 9: // Valtek/Rail 2 Ohm
        return InjectorParameters{0x06, 35};
    case 3: // Valtek/Rail 3 Ohm
        return InjectorParameters{0x09, 45};
    case 0: // Stefanelli
        return InjectorParameters{0x00, 0};
    case 4: // PLOVEX/OMVL
        return InjectorParameters{0x06, 45};
    default:
        return std::nullopt;
    }
}

std::optional<std::vector<int>> levelPresets(int typeCode)
{
    switch (typeCode) {
    case 0: // 0-90 Ohm
    case 8: // HAL2
        return std::vector<int>{70, 150, 220, 280};
    case 2: // 90-0 Ohm
        // Falling sensor types list the same voltages in reverse.
        return std::vector<int>{280, 220, 150, 70};
    case 1: // 0-50 kOhm
        return std::vector<int>{90, 200, 310, 410};
    case 3: // 50-0 kOhm
    case 7: // HAL1
        return std::vector<int>{410, 310, 200, 90};
    default:
        return std::nullopt;
    }
}

} // namespace qiro::command
