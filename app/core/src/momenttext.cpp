/*
 * Turns separately typed date and time texts into one OLE date, whose whole part is the day and
 * whose fraction is the time of day, and compares two such dates by their decoded minutes.
 */
#include "app/core/momenttext.h"

#include <charconv>
#include <string_view>

#include "store/util/clock.h"
#include "store/util/dateconv.h"
#include "store/util/strutil.h"

namespace lyro::app {

namespace {

bool ParseTwoDigits(std::string_view s, int& value) {
    if (s.empty() || s.size() > 2) return false;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

double ParseDateTimeText(const std::string& dateText, const std::string& timeText,
                         double defaultValue) {
    const double date = ParseDateText(dateText, defaultValue);
    if (date == 0 || date == defaultValue) return defaultValue;
    const std::string time = TrimBoth(timeText);
    const std::size_t colon = time.find(':');
    int hour = 0, minute = 0;
    // The hour may have one digit but the minute needs two: "7:05" passes, "7:5" gives
    // defaultValue.
    if (colon == std::string::npos ||
        !ParseTwoDigits(std::string_view(time).substr(0, colon), hour) ||
        !ParseTwoDigits(std::string_view(time).substr(colon + 1), minute) ||
        time.size() - colon - 1 != 2 || hour > 23 || minute > 59)
        return defaultValue;
    // A day counts as 1.0 and has 1440 minutes, so 06:30 adds 390 / 1440, about 0.2708.
    return date + (hour * 60 + minute) / 1440.0;
}

bool IsNextMinute(double a, double b) {
    int ya, ma, da, ha, na, sa, msa, yb, mb, db, hb, nb, sb, msb;
    DecodeOleDate(a, ya, ma, da, ha, na, sa, msa);
    DecodeOleDate(b, yb, mb, db, hb, nb, sb, msb);
    if (ya != yb || ma != mb || da != db || ha != hb) return false;
    return na - nb == 1 || nb - na == 1;
}

}  // namespace lyro::app
