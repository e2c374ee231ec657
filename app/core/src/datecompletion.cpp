/*
 * Completes and checks dates typed as day, month and year, and handles the fixed-width CPR text. A
 * two-digit year is placed by a pivot, the first of the 100 years it may fall in: CompleteDate
 * picks the pivot from the mode and today's date and passes it to ExpandTwoDigitYear, while
 * IsValidDateText uses the general pivot. The completing functions return text they cannot
 * interpret unchanged, so rejecting it is left to CheckDateText.
 */
#include "app/core/datecompletion.h"

#include <algorithm>

#include "store/util/clock.h"
#include "store/util/codes.h"
#include "store/util/dateconv.h"
#include "store/util/strutil.h"
#include "store/util/worddate.h"

namespace lyro::app {
namespace {

bool AllDigits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// std::stoi throws on text without digits, so callers make sure of length and digits first.
int Num(const std::string& s, std::size_t pos, std::size_t n) {
    return std::stoi(s.substr(pos, n));
}

std::string RemoveSeparators(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != kDateSeparator) out += c;
    return out;
}

// The year of a two-digit year in the 100 years from pivot.
int PlaceYear(int twoDigits, int pivot) {
    // With pivot 1950, 49 gives 1949, which is too early and becomes 2049, while 50 stays 1950.
    int year = pivot / 100 * 100 + twoDigits;
    if (year < pivot) year += 100;
    return year;
}

}  // namespace

std::string StripDateText(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != kDateSeparator && c != ' ') out += c;
    return out;
}

std::string ExpandTwoDigitYear(const std::string& text, int pivot) {
    const auto separators = std::count(text.begin(), text.end(), kDateSeparator);
    const bool withSeparators = separators > 0;
    if (withSeparators) {
        // The length test comes before text[2] and text[5] are read. Separators must stand exactly
        // there, as in "dd-mm-yy".
        if (separators != 2 || text.size() < 6 || text[2] != kDateSeparator ||
            text[5] != kDateSeparator)
            return text;
        if (text.size() > 10) return text;
    } else if (text.size() < 6 || text.size() > 8) {
        return text;
    }
    const std::string digits = StripDateText(text);
    if (digits.size() != 6 || !AllDigits(digits)) return text;
    const int day = Num(digits, 0, 2), month = Num(digits, 2, 2);
    const int year = PlaceYear(Num(digits, 4, 2), pivot);
    // Tested after the century is known, because 29 February depends on it: year 00 is valid as
    // 2000 but not as 1900.
    if (!IsCalendarDate(day, month, year)) return text;
    return FormatDateTime(withSeparators ? "dd-mm-yyyy" : "ddmmyyyy", {year, month, day});
}

bool IsValidDateText(const std::string& text) {
    std::string t = RemoveSeparators(text);
    if (t.size() == 6) t = ExpandTwoDigitYear(t, TwoDigitYearPivot());
    if (t.size() != 8 || !AllDigits(t)) return false;
    return IsCalendarDate(Num(t, 0, 2), Num(t, 2, 2), Num(t, 4, 4));
}

std::string CompleteDate(const std::string& text, TWhenModify mode, const TSimpleDate& today) {
    const std::string digits = StripDateText(text);
    if (digits.size() != 6 || !IsValidDateText(digits)) return text;
    const int day = Num(digits, 0, 2), month = Num(digits, 2, 2), yy = Num(digits, 4, 2);
    // "Same" year: the same last two digits as today's.
    const bool same = yy == today.Year % 100;
    const int dayMonth = month * 100 + day, todayDayMonth = today.Month * 100 + today.Day;
    int pivot = TwoDigitYearPivot();
    switch (mode) {
        case wmUseEpoch:
            break;
        case wmAlwaysFuture:
            // If today is 15 June 2024, "160624" stays in 2024, but "150624" raises the pivot to
            // 2025 and becomes 2124, so today itself does not count as future.
            pivot = today.Year;
            if (same && dayMonth <= todayDayMonth) pivot = today.Year + 1;
            break;
        case wmAlwaysPast:
            // With the same today, "140624" moves the pivot to 1925 and becomes 2024, while
            // "150624" keeps 1924 and lands in 1924.
            pivot = today.Year - 100;
            if (same && dayMonth < todayDayMonth) pivot = today.Year - 99;
            break;
    }
    // The blanks a mask leaves are not part of the date.
    std::string compact;
    for (char c : text)
        if (c != ' ') compact += c;
    return ExpandTwoDigitYear(compact, pivot);
}

DateCheckResult CheckDateText(const std::string& text, bool allowEmpty, TRejectDates reject,
                              const TSimpleDate& now) {
    const std::string t = RemoveSeparators(text);
    if (TrimBoth(t).empty() && allowEmpty) return DateCheckResult::Empty;
    // A six-digit date is refused here even though IsValidDateText accepts it, so text must be
    // completed first.
    if (t.size() != 8 || !IsValidDateText(t)) return DateCheckResult::Invalid;
    // Year, month and day packed into one number compare in calendar order: 15 June 2024 is
    // 20240615.
    const long date = Num(t, 4, 4) * 10000L + Num(t, 2, 2) * 100 + Num(t, 0, 2);
    const long today = now.Year * 10000L + now.Month * 100 + now.Day;
    if (reject == rdFuture && date > today) return DateCheckResult::Future;
    if (reject == rdPast && date < today) return DateCheckResult::Past;
    return DateCheckResult::Valid;
}

TSimpleDate TodayDate() {
    int y, m, d, h, n, s, ms;
    DecodeOleDate(NowOleDate(), y, m, d, h, n, s, ms);
    return {y, m, d};
}

// Fills in "0000" when nothing but blanks follows the first six characters. Once part of the
// serial is typed, the text is left alone and the result is false.
bool FillCprSerial(std::string& text) {
    if (text.size() < 6 || text.size() > 10) return false;
    if (!std::all_of(text.begin() + 6, text.end(), [](char c) { return c == ' '; })) return false;
    text = text.substr(0, 6) + "0000";
    return true;
}

int CheckCpr(const std::string& text) {
    return CheckCprNumber(text);
}

}  // namespace lyro::app
