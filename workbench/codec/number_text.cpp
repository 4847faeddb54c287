/*
 * Formats doubles as general, fixed or thousands-grouped text with a caller-chosen decimal
 * separator. Every path first makes a Decimal: up to 18 significant digits read from
 * std::to_chars, rounded half away from zero at the requested precision, trailing zeros dropped,
 * with an exponent for the 0.ddd form. scientific or fixedDigits then lays those digits out. NaN
 * and infinities return fixed words before any digits are made, and values with more integer
 * digits than the precision switch to scientific notation.
 */
#include "codec/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace qiro {
namespace {

// Decimal digits of |v| rounded to `precision` significant digits:
// value = 0.d1d2d3... × 10^exponent. The digits are kept in place: numbers
// are formatted on every live frame.
struct Decimal {
    bool negative = false;
    // Holds the 18 mantissa digits read from to_chars; length marks how many are kept.
    char buf[20] = {};
    int length = 0; // no trailing zeros; none for zero
    int exponent = 0;
    std::string_view digits() const { return {buf, std::size_t(length)}; }
};

Decimal toDecimal(double v, int precision)
{
    Decimal d;
    if (precision < 1)
        precision = 1;
    if (precision > 18)
        precision = 18;
    // to_chars, unlike printf, ignores the process locale's decimal point.
    char buf[64] = {};
    // Seventeen decimals after the leading digit give 18 digits, which is why precision is clamped
    // to 18.
    std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, 17);
    // buf: d.ddddddddddddddddde±xx
    char* mant = d.buf;
    mant[0] = buf[0];
    std::copy(buf + 2, buf + 19, mant + 1);
    int size = 18;
    // The exponent text starts at buf[20] with its sign; the +1 turns d.ddd×10^e into
    // 0.dddd×10^(e+1), so 123.4 gets exponent 3.
    int exp10 = std::atoi(buf + 20) + 1;
    d.negative = std::signbit(v);
    // A zero mantissa yields length 0 and drops the sign, so -0.0 prints without a minus.
    if (std::all_of(mant, mant + size, [](char c) { return c == '0'; })) {
        d.negative = false;
        return d;
    }
    if (size > precision) {
        bool up = mant[precision] >= '5';
        size = precision;
        for (int i = precision - 1; up && i >= 0; --i) {
            if (mant[i] == '9') {
                mant[i] = '0';
            } else {
                ++mant[i];
                up = false;
            }
        }
        // A carry out of the top digit, as in 9.96 at precision 2, shifts the digits right and
        // yields "1" with exponent 2, which is 10.
        if (up) {
            std::copy_backward(mant, mant + size - 1, mant + size);
            mant[0] = '1';
            ++exp10;
        }
    }
    while (size > 0 && mant[size - 1] == '0')
        --size;
    d.length = size;
    d.exponent = exp10;
    return d;
}

std::string scientific(const Decimal& d, char sep, int expDigits, int minMantissaDecimals)
{
    const std::string_view digits = d.digits();
    std::string s = d.negative ? "-" : "";
    s += digits.empty() ? '0' : digits[0];
    std::string rest(digits.size() > 1 ? digits.substr(1) : "");
    while (int(rest.size()) < minMantissaDecimals)
        rest += '0';
    if (!rest.empty()) {
        s += sep;
        s += rest;
    }
    // Converts from the 0.ddd exponent to the d.ddd one: digits "15" with exponent -6 print as
    // 1.5E-7.
    int e = digits.empty() ? 0 : d.exponent - 1;
    // The exponent carries a sign only when negative: 2.2E2, 1.5E-7.
    s += 'E';
    if (e < 0)
        s += '-';
    std::string es = std::to_string(std::abs(e));
    while (int(es.size()) < expDigits)
        es.insert(es.begin(), '0');
    s += es;
    return s;
}

// Fixed notation with exactly `decimals` digits after the separator.
std::string fixedDigits(const Decimal& d, int decimals, char sep, char thousandSep)
{
    const std::string_view digits = d.digits();
    std::string intPart, frac;
    // Integer digits past the stored ones are zeros; an exponent of 0 or less leaves only "0"
    // before the separator.
    for (int i = 0; i < d.exponent; ++i)
        intPart += i < int(digits.size()) ? digits[i] : '0';
    if (intPart.empty())
        intPart.push_back('0');
    for (int i = 0; i < decimals; ++i) {
        int idx = d.exponent + i;
        frac += idx >= 0 && idx < int(digits.size()) ? digits[idx] : '0';
    }
    // Rounding to `decimals` places after the precision rounding.
    int idx = d.exponent + decimals;
    // Rounds half up at the first dropped digit, carrying left through the 9s: "1235" with
    // exponent 1 and 2 decimals becomes 1.24, and 9.995 becomes 10.00.
    if (idx >= 0 && idx < int(digits.size()) && digits[idx] >= '5') {
        std::string all = intPart + frac;
        int i = int(all.size()) - 1;
        for (; i >= 0; --i) {
            if (all[i] == '9') {
                all[i] = '0';
            } else {
                ++all[i];
                break;
            }
        }
        if (i < 0)
            all.insert(all.begin(), '1');
        intPart = all.substr(0, all.size() - decimals);
        frac = all.substr(all.size() - decimals);
    }
    if (thousandSep) {
        std::string grouped;
        int n = int(intPart.size());
        for (int i = 0; i < n; ++i) {
            grouped += intPart[i];
            // Puts a separator after each digit that leaves a multiple of three to its right, so
            // 1234567 becomes 1,234,567 with a comma.
            if ((n - i - 1) % 3 == 0 && i != n - 1)
                grouped += thousandSep;
        }
        intPart = grouped;
    }
    const auto zero = [thousandSep](char c) { return c == '0' || (thousandSep && c == thousandSep); };
    const bool allZero = std::all_of(intPart.begin(), intPart.end(), zero) &&
                         std::all_of(frac.begin(), frac.end(), zero);
    // A value that shows as all zeros loses its sign, so -0.001 with 2 decimals prints 0.00.
    std::string s = d.negative && !allZero ? "-" : "";
    s += intPart;
    if (decimals > 0) {
        s += sep;
        s += frac;
    }
    return s;
}

std::string fixedOrNumber(double v, int precision, int digits, char sep, char thousandSep)
{
    if (std::isnan(v))
        return "NAN";
    if (std::isinf(v))
        return v > 0 ? "INF" : "-INF";
    Decimal d = toDecimal(v, precision);
    if (d.length && d.exponent > precision)
        return scientific(d, sep, 0, 0);
    if (digits < 0)
        digits = 0;
    if (digits > 18)
        digits = 18;
    // One rounding, at the significant digit or the decimal place that comes first.
    const Decimal full = toDecimal(v, 18);
    // keep counts the significant digits up to the last shown decimal place, so the digits handed
    // to fixedDigits never reach past that place and it rounds nothing again.
    const int keep = std::min(precision, full.exponent + digits);
    if (keep >= 1) {
        d = toDecimal(v, keep);
    } else {
        d = Decimal{};
        d.negative = full.negative;
        // With keep 0 the first significant digit sits just past the last place: 0.006 with 2
        // decimals rounds up to one unit there (digit "1", exponent -1, 0.01), while 0.004 gives
        // 0.00.
        if (keep == 0 && full.length && full.buf[0] >= '5') {
            d.buf[0] = '1';
            d.length = 1;
            d.exponent = 1 - digits;
        }
    }
    return fixedDigits(d, digits, sep, thousandSep);
}

} // namespace

std::string formatGeneral(double v, char sep, int precision, int digits)
{
    if (std::isnan(v))
        return "NAN";
    if (std::isinf(v))
        return v > 0 ? "INF" : "-INF";
    Decimal d = toDecimal(v, precision);
    if (!d.length)
        return "0";
    // Scientific when the integer digits exceed the precision or the value is below 1e-5; here
    // `digits` is the least number of exponent digits.
    if (d.exponent > precision || std::fabs(v) < 0.00001)
        return scientific(d, sep, digits, 0);
    // Shows just the stored digits past the point: 0.25 keeps 2 decimals, 2500 none.
    int decimals = std::max(0, d.length - d.exponent);
    return fixedDigits(d, decimals, sep, 0);
}

std::string formatFixed(double v, int precision, int digits, char sep)
{
    return fixedOrNumber(v, precision, digits, sep, 0);
}

std::string formatNumber(double v, int precision, int digits, char sep, char thousandSep)
{
    return fixedOrNumber(v, precision, digits, sep, thousandSep);
}

} // namespace qiro
