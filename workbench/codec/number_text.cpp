#include "codec/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace qiro {
namespace {

// Decimal digits of |v| rounded to `precision` significant digits:
// value = 0.d1d2d3... × 10^exponent.
struct Decimal {
    bool negative = false;
    std::string digits; // no trailing zeros; empty for zero
    int exponent = 0;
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
    std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, 17);
    // buf: d.ddddddddddddddddde±xx
    std::string mant;
    mant += buf[0];
    mant.append(buf + 2, 17);
    int exp10 = std::atoi(buf + 20) + 1;
    d.negative = std::signbit(v);
    if (mant.find_first_not_of('0') == std::string::npos) {
        d.negative = false;
        return d;
    }
    if (int(mant.size()) > precision) {
        bool up = mant[precision] >= '5';
        mant.resize(precision);
        for (int i = precision - 1; up && i >= 0; --i) {
            if (mant[i] == '9') {
                mant[i] = '0';
            } else {
                ++mant[i];
                up = false;
            }
        }
        if (up) {
            mant.insert(mant.begin(), '1');
            mant.pop_back();
            ++exp10;
        }
    }
    while (!mant.empty() && mant.back() == '0')
        mant.pop_back();
    d.digits = mant;
    d.exponent = exp10;
    return d;
}

std::string scientific(const Decimal& d, char sep, int expDigits, int minMantissaDecimals)
{
    std::string s = d.negative ? "-" : "";
    s += d.digits.empty() ? '0' : d.digits[0];
    std::string rest = d.digits.size() > 1 ? d.digits.substr(1) : "";
    while (int(rest.size()) < minMantissaDecimals)
        rest += '0';
    if (!rest.empty()) {
        s += sep;
        s += rest;
    }
    int e = d.digits.empty() ? 0 : d.exponent - 1;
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
    std::string intPart, frac;
    for (int i = 0; i < d.exponent; ++i)
        intPart += i < int(d.digits.size()) ? d.digits[i] : '0';
    if (intPart.empty())
        intPart = "0";
    for (int i = 0; i < decimals; ++i) {
        int idx = d.exponent + i;
        frac += idx >= 0 && idx < int(d.digits.size()) ? d.digits[idx] : '0';
    }
    // Rounding to `decimals` places after the precision rounding.
    int idx = d.exponent + decimals;
    if (idx >= 0 && idx < int(d.digits.size()) && d.digits[idx] >= '5') {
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
            if ((n - i - 1) % 3 == 0 && i != n - 1)
                grouped += thousandSep;
        }
        intPart = grouped;
    }
    bool allZero = (intPart + frac).find_first_not_of(std::string("0") + thousandSep) ==
                   std::string::npos;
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
    if (d.digits.size() && d.exponent > precision)
        return scientific(d, sep, 0, 0);
    if (digits < 0)
        digits = 0;
    if (digits > 18)
        digits = 18;
    // One rounding, at the significant digit or the decimal place that comes first.
    const Decimal full = toDecimal(v, 18);
    const int keep = std::min(precision, full.exponent + digits);
    if (keep >= 1) {
        d = toDecimal(v, keep);
    } else {
        d = Decimal{full.negative, {}, 0};
        if (keep == 0 && !full.digits.empty() && full.digits[0] >= '5') {
            d.digits = "1";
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
    if (d.digits.empty())
        return "0";
    if (d.exponent > precision || std::fabs(v) < 0.00001)
        return scientific(d, sep, digits, 0);
    int decimals = std::max(0, int(d.digits.size()) - d.exponent);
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
