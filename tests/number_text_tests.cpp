// Number texts under a decimal point and a decimal comma.

#include <gtest/gtest.h>

#include <string>

#include "codec/number_text.h"

namespace qiro {
namespace {

// The form selects the formatter for each case: formatFixed, formatGeneral or formatNumber.
enum class Form { Fixed, General, Number };

struct NumberCase {
    const char* what;
    Form form;
    double value;
    int precision;
    int digits;
    // The comma run swaps the decimal and thousands separators through withSeparator.
    const char* expected; // with a decimal point and ',' for thousands
};

// Values are written as their formulas so each case shows its input. For example, 200 × 23 / 375 +
// 0.7 = 12.9667, which gives "12.97" at two decimals. Precision 2 with 220 has more integer digits
// than the precision allows, so it yields "2.2E2". 99.96 rounds up to three digits and gives
// "1E2".
const NumberCase kCases[] = {
    // Live read-outs.
    {"supply byte 200", Form::Fixed, 200 * 23.0 / 375.0 + 0.7, 4, 2, "12.97"},
    {"supply byte 0", Form::Fixed, 0 * 23.0 / 375.0 + 0.7, 4, 2, "0.70"},
    {"supply byte 255", Form::Fixed, 255 * 23.0 / 375.0 + 0.7, 4, 2, "16.34"},
    {"tank byte 127", Form::Fixed, 127 * 0.0196, 3, 2, "2.49"},
    {"tank byte 0", Form::Fixed, 0 * 0.0196, 3, 2, "0.00"},
    {"tank byte 255", Form::Fixed, 255 * 0.0196, 3, 2, "5.00"},
    {"correction 0.3125", Form::Fixed, 0.3125, 2, 2, "0.31"},
    {"correction 1.56", Form::Fixed, 1.56, 2, 2, "1.60"},
    {"negative correction", Form::Fixed, -0.3125, 2, 2, "-0.31"},
    {"correction rounding to zero", Form::Fixed, -0.004, 2, 2, "0.00"},
    {"correction 0.006", Form::Fixed, 0.006, 2, 2, "0.01"},
    // Level-sensor calibration voltages, byte / 51.
    {"calibration 255", Form::Fixed, 255 / 51.0, 3, 2, "5.00"},
    {"calibration 100", Form::Fixed, 100 / 51.0, 3, 2, "1.96"},
    {"calibration 0", Form::Fixed, 0 / 51.0, 3, 2, "0.00"},
    // Rounded once, at the decimal place that comes before the last significant digit.
    {"single rounding", Form::Fixed, 0.0449951, 3, 2, "0.04"},
    {"carry into the integer part", Form::Fixed, 9.996, 3, 2, "10.00"},
    // More integer digits than the precision: the exponent form, signed only when negative.
    {"fixed 220 at two digits", Form::Fixed, 220, 2, 2, "2.2E2"},
    {"fixed -220 at two digits", Form::Fixed, -220, 2, 2, "-2.2E2"},
    {"fixed 159.375 at two digits", Form::Fixed, 159.375, 2, 2, "1.6E2"},
    {"fixed rounding up to three digits", Form::Fixed, 99.96, 2, 2, "1E2"},
    {"fixed 99.4 stays fixed", Form::Fixed, 99.4, 2, 2, "99.00"},
    // Map grid axes.
    {"multiplier 2.55", Form::General, (256 - 1) / 100.0, 15, 0, "2.55"},
    {"multiplier 1", Form::General, (256 - 156) / 100.0, 15, 0, "1"},
    {"multiplier 0", Form::General, (256 - 256) / 100.0, 15, 0, "0"},
    {"time 1.1", Form::General, (2 + 9) / 10.0, 15, 0, "1.1"},
    {"time 25.5", Form::General, (246 + 9) / 10.0, 15, 0, "25.5"},
    {"negative general", Form::General, -0.5, 15, 0, "-0.5"},
    {"general three digits", Form::General, 2.8, 3, 0, "2.8"},
    {"general rounds", Form::General, 1.2345, 3, 0, "1.23"},
    {"general large", Form::General, 1e20, 15, 0, "1E20"},
    {"general small", Form::General, 1.5e-7, 15, 0, "1.5E-7"},
    {"thousands", Form::Number, 12345.678, 15, 2, "12,345.68"},
};

class NumberTexts : public ::testing::TestWithParam<char> {};

// Both separators are swapped in one pass, so "12,345.68" becomes "12.345,68" under a comma; under
// a point the text is returned unchanged.
std::string withSeparator(std::string text, char sep)
{
    if (sep == ',') {
        for (auto& ch : text)
            ch = ch == '.' ? ',' : ch == ',' ? '.' : ch;
    }
    return text;
}

TEST_P(NumberTexts, FollowTheSystemSeparator)
{
    const char sep = GetParam();
    // The thousands separator is always the opposite of the decimal one.
    const char thousands = sep == ',' ? '.' : ',';
    for (const auto& c : kCases) {
        std::string got;
        switch (c.form) {
        case Form::Fixed:
            got = formatFixed(c.value, c.precision, c.digits, sep);
            break;
        case Form::General:
            got = formatGeneral(c.value, sep, c.precision);
            break;
        case Form::Number:
            got = formatNumber(c.value, c.precision, c.digits, sep, thousands);
            break;
        }
        // c.what names the failing case, and the loop keeps going through every remaining case.
        EXPECT_EQ(got, withSeparator(c.expected, sep)) << c.what;
    }
}

// The name generator labels the two runs Point and Comma.
INSTANTIATE_TEST_SUITE_P(Separators, NumberTexts, ::testing::Values('.', ','),
                         [](const auto& info) {
                             return std::string(info.param == '.' ? "Point" : "Comma");
                         });

} // namespace
} // namespace qiro
