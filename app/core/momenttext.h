#pragma once
// A movement's moment typed as a date and a time of day ("hh:mm"), and the one-minute step
// between two moments.
#include <string>

namespace lyro::app {

// A date text (as ParseDateText) and a time "hh:mm": the date with that hour and minute;
// defaultValue when either part is not valid.
double ParseDateTimeText(const std::string& dateText, const std::string& timeText,
                         double defaultValue);
// Whether two moments lie on the same day and hour and their minutes differ by exactly one.
bool IsNextMinute(double a, double b);

}  // namespace lyro::app
