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
// The value as the grids and picture fields show numbers: rounded once, half away from zero,
// to 15 significant digits or `decimals` decimals (0..18), whichever keeps fewer, then given
// exactly `decimals` decimals (padded with zeros), "," as decimal point and, when `thousands`
// is set, "." between groups of three digits. 123456789012345.67 at 2 decimals gives
// "123.456.789.012.346,00"; 0.125 at 2 gives "0,13". A result of zero has no sign.
std::string FormatFloat15(double value, int decimals, bool thousands);
// The integer right-aligned in width characters; all "*" when it needs more; width 0 gives
// the plain digits.
std::string IntToWidthStr(long long value, int width);
// 0 when the value lies strictly between -0.001 and 0.001, else the value.
double ZeroIfTiny(double value);

}  // namespace lyro
