#include "number_format.h"

#include <cmath>
#include <cstdio>

namespace kelm {
namespace {

std::string zero(char sep) {
    return std::string("0") + sep + "00";
}

} // namespace

std::string formatFixed(long double v, int precision, char sep) {
    if (!std::isfinite(v))
        return v != v ? "NAN" : (v < 0 ? "-INF" : "INF");
    const bool negative = std::signbit(v);
    const long double a = std::fabs(v);
    if (a == 0)
        return zero(sep);

    // 18 significant digits of the extended value, then half-up rounding on them.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", a);
    std::string digits;
    const char *p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    int e = std::atoi(p + 1) + 1; // digits in front of the decimal point

    const int k = std::min(e + 2, precision);
    if (k < 0)
        return zero(sep);
    std::string kept = digits.substr(0, std::size_t(k));
    if (digits[std::size_t(k)] >= '5') {
        int i = k - 1;
        for (; i >= 0 && kept[std::size_t(i)] == '9'; --i)
            kept[std::size_t(i)] = '0';
        if (i >= 0) {
            ++kept[std::size_t(i)];
        } else {
            kept.insert(kept.begin(), '1');
            kept.pop_back();
            ++e;
            if (k == 0)
                kept = '1';
        }
    }
    while (!kept.empty() && kept.back() == '0')
        kept.pop_back();
    if (kept.empty())
        return zero(sep);

    std::string out = negative ? "-" : "";
    if (e > precision) {
        out += kept[0];
        if (kept.size() > 1)
            out += sep + kept.substr(1);
        return out + "E" + std::to_string(e - 1);
    }
    // Fixed form: integer digits, separator, exactly two decimals.
    auto digitAt = [&](int pos) { // pos 0 is the first digit in front of the point
        return pos >= 0 && pos < int(kept.size()) ? kept[std::size_t(pos)] : '0';
    };
    if (e <= 0)
        out += '0';
    for (int i = 0; i < e; ++i)
        out += digitAt(i);
    out += sep;
    out += digitAt(e);
    out += digitAt(e + 1);
    return out;
}

} // namespace kelm
