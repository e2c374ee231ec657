#pragma once
// Checks of typed texts that no other module owns: an e-mail address, a number of digits.
// (Dates, CPR and ISIN checks are in store/util.)
#include <cstdint>
#include <string>

namespace lyro::app {

// The text trimmed holds an "@" after its first character and a "." at least two characters
// after the "@" and before the last two characters ("a@bc.de").
bool LooksLikeEmail(const std::string& text);
// Its value when the text is non-empty, all digits and within a 32-bit integer; else 0.
std::int32_t StrToIntIfDigits(const std::string& text);

}  // namespace lyro::app
