#pragma once
// The calculator's number text: fixed point with precision P and 2 decimals,
// falling back to an exponent form when the integer part has more than P digits.

#include <string>

namespace kelm {

// F(v, P): K = min(E + 2, P) significant digits rounded half up, E the number
// of digits in front of the decimal point; a value that rounds to zero is
// "0.00" without a sign.
std::string formatFixed(long double v, int precision, char decimalSeparator);

} // namespace kelm
