#pragma once
// The last steps of the grids' number texts (FormatFloat15 and the sheets' shortest-form text):
// digits already cut to those a text keeps, rounded up where the first dropped digit asks for
// it, and laid out with "," as decimal point and "." between groups of three.
#include <string>

namespace lyro {

// Adds one unit of the last of the keptCount digits; a carry out of the first digit puts a 1 in
// front (kept must have room for one digit more), which moves the point one place (intDigits).
void RoundKeptUp(char* kept, int& keptCount, int& intDigits);

// The text of a value whose significant digits are kept[0..keptCount) with intDigits of them
// before the point (digits beyond keptCount are zeros; intDigits <= 0 gives "0" before the
// point): the whole part without leading zeros, then `decimals` decimals. A text that shows
// only zeros has no sign. intDigits may reach 310 and decimals 18.
std::string KeptDigitsText(const char* kept, int keptCount, int intDigits, int decimals,
                           bool thousands, bool negative);

}  // namespace lyro
