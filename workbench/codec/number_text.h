#pragma once
// Number texts in the classic desktop formats: general (shortest, no trailing
// zeros), fixed (a set number of decimals) and number (fixed with thousands
// separators). The value is first rounded to `precision` significant digits,
// halves away from zero on its decimal digits.

#include <string>

namespace qiro {

std::string formatGeneral(double v, char decimalSep, int precision = 15, int digits = 0);
std::string formatFixed(double v, int precision, int digits, char decimalSep);
std::string formatNumber(double v, int precision, int digits, char decimalSep, char thousandSep);

} // namespace qiro
