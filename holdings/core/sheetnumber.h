#pragma once
// Numbers as the sheets show them, fast enough for a cell per movement of a large customer:
// the text FormatFloat15 gives (15 significant digits, the given decimals, "." between
// thousands, "," before the decimals), found from the shortest form of the double instead of
// eighteen correctly rounded digits. Where the two could differ (a 5 just past the last kept
// digit in the shortest form, which the binary value may hold just below; more than fifteen
// digits; nothing kept at all) it asks FormatFloat15 itself.
#include <string>

namespace lyro::holdings {

// Equals FormatFloat15(value, decimals, true) for every value; decimals 0 to 15.
std::string SheetNumberText(double value, int decimals);

}  // namespace lyro::holdings
