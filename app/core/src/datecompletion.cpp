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

int Num(const std::string& s, std::size_t pos, std::size_t n) {
    return std::stoi(s.substr(pos, n));
}

std::string RemoveSeparators(const std::string& Text) {
    std::string out;
    for (char c : Text)
        if (c != kDateSeparator) out += c;
    return out;
}

// The year of a two-digit year in the 100 years from Pivot.
int PlaceYear(int twoDigits, int Pivot) {
    int year = Pivot / 100 * 100 + twoDigits;
    if (year < Pivot) year += 100;
    return year;
}

std::string Two(int v) {
    return ZeroPad(std::to_string(v), 2);
}

}  // namespace

std::string StripDateText(const std::string& Text) {
    std::string out;
    for (char c : Text)
        if (c != kDateSeparator && c != ' ') out += c;
    return out;
}

std::string ExpandTwoDigitYear(const std::string& Text, int Pivot) {
    const auto separators = std::count(Text.begin(), Text.end(), kDateSeparator);
    const bool withSeparators = separators > 0;
    if (withSeparators) {
        if (separators != 2 || Text.size() < 6 || Text[2] != kDateSeparator ||
            Text[5] != kDateSeparator)
            return Text;
        if (Text.size() > 10) return Text;
    } else if (Text.size() < 6 || Text.size() > 8) {
        return Text;
    }
    const std::string digits = StripDateText(Text);
    if (digits.size() != 6 || !AllDigits(digits)) return Text;
    const int day = Num(digits, 0, 2), month = Num(digits, 2, 2);
    const int year = PlaceYear(Num(digits, 4, 2), Pivot);
    if (!IsCalendarDate(day, month, year)) return Text;
    const std::string sep = withSeparators ? std::string(1, kDateSeparator) : std::string();
    return Two(day) + sep + Two(month) + sep + std::to_string(year);
}

bool IsValidDateText(const std::string& Text) {
    std::string t = RemoveSeparators(Text);
    if (t.size() == 6) t = ExpandTwoDigitYear(t, TwoDigitYearPivot());
    if (t.size() != 8 || !AllDigits(t)) return false;
    return IsCalendarDate(Num(t, 0, 2), Num(t, 2, 2), Num(t, 4, 4));
}

std::string CompleteDate(const std::string& Text, TWhenModify Mode, const TSimpleDate& Today) {
    const std::string digits = StripDateText(Text);
    if (digits.size() != 6 || !IsValidDateText(digits)) return Text;
    const int day = Num(digits, 0, 2), month = Num(digits, 2, 2), yy = Num(digits, 4, 2);
    // "Same" year: the same last two digits as today's.
    const bool same = yy == Today.Year % 100;
    const int dayMonth = month * 100 + day, todayDayMonth = Today.Month * 100 + Today.Day;
    int pivot = TwoDigitYearPivot();
    switch (Mode) {
        case wmUseEpoch:
            break;
        case wmAlwaysFuture:
            pivot = Today.Year;
            if (same && dayMonth <= todayDayMonth) pivot = Today.Year + 1;
            break;
        case wmAlwaysPast:
            pivot = Today.Year - 100;
            if (same && dayMonth < todayDayMonth) pivot = Today.Year - 99;
            break;
    }
    // The blanks a mask leaves are not part of the date.
    std::string compact;
    for (char c : Text)
        if (c != ' ') compact += c;
    return ExpandTwoDigitYear(compact, pivot);
}

DateCheckResult CheckDateText(const std::string& Text, bool AllowEmpty, TRejectDates Reject,
                              const TSimpleDate& Today) {
    const std::string t = RemoveSeparators(Text);
    if (TrimBoth(t).empty() && AllowEmpty) return DateCheckResult::Empty;
    if (t.size() != 8 || !IsValidDateText(t)) return DateCheckResult::Invalid;
    const long date = Num(t, 4, 4) * 10000L + Num(t, 2, 2) * 100 + Num(t, 0, 2);
    const long today = Today.Year * 10000L + Today.Month * 100 + Today.Day;
    if (Reject == rdFuture && date > today) return DateCheckResult::Future;
    if (Reject == rdPast && date < today) return DateCheckResult::Past;
    return DateCheckResult::Valid;
}

TSimpleDate TodayDate() {
    int y, m, d, h, n, s, ms;
    DecodeOleDate(NowOleDate(), y, m, d, h, n, s, ms);
    return {y, m, d};
}

bool FillCprSerial(std::string& Text) {
    if (Text.size() < 6 || Text.size() > 10) return false;
    if (!std::all_of(Text.begin() + 6, Text.end(), [](char c) { return c == ' '; })) return false;
    Text = Text.substr(0, 6) + "0000";
    return true;
}

int CheckCpr(const std::string& Text) {
    return CheckCprNumber(Text);
}

}  // namespace lyro::app
