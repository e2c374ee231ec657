#pragma once
// Date-text parsing shared by the word-date and CPR routines.
#include <string_view>

namespace lyro::detail {

// Splits a date text into its numeric parts (day, month and the year as written) by the rules
// of DateStrToDMY; false when the text has no such form.
bool SplitDateText(std::string_view text, int& day, int& month, int& yearAsWritten);
// A year as written with the two-digit rule of a pivot applied (years of 100 and above stay).
int ApplyPivot(int yearAsWritten, int pivot);
// Parses the leading digits-only text; false when empty or not all digits (or too long).
bool ParseDigits(std::string_view text, int& value);

}  // namespace lyro::detail
