#pragma once
// Rounding and Danish amount texts ("," decimal separator, "." thousands separator).
#include <string>

namespace lyro {

// The value rounded half away from zero to 0..8 decimals (the product x * 10^n is taken in
// long double); a result of -0 is returned as 0. Other decimals raise RunError:255.
double RoundDecimals(int decimals, double value);
// The value rounded to `decimals`, with "," as decimal point and, when `thousands` is set, "."
// between groups of three digits; right-aligned in `width` characters, all "*" when the text
// is longer; width 0 gives the text as it is.
std::string FormatAmount(int width, int decimals, bool thousands, double value);
// The integer right-aligned in width characters; all "*" when it needs more; width 0 gives
// the plain digits.
std::string IntToWidthStr(long long value, int width);
// 0 when the value lies strictly between -0.001 and 0.001, else the value.
double ZeroIfTiny(double value);

}  // namespace lyro
