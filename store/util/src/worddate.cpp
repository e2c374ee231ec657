/*
 * Converts between calendar dates, date texts and WordDate day numbers, where 01-01-1900 is day 0.
 * Day arithmetic goes through the OLE date routines, shifted by two days. A text is split into
 * three numbers, its year is completed with the shared pivot, and ValidDMY then decides whether
 * the date counts. Failures come back as kNoWordDate, zeros with ok false, or a text of asterisks;
 * only TodayWordDate raises an error.
 */
#include "store/util/worddate.h"

#include <cmath>

#include "store/util/clock.h"
#include "store/util/dateconv.h"
#include "store/util/exception.h"
#include "store/util/src/dateparse.h"
#include "store/util/utf8.h"

namespace lyro {
namespace {

// First year of the hundred that short years fall in, 1920 to 2019 by default. It is shared by the
// whole process, so a change affects each later DateStrToDMY call.
int g_pivot = 1920;

// 01-01-1900 as an OLE date (days since 30-12-1899).
constexpr double kWordDateEpoch = 2.0;

// OLE day 36585 (29-02-2000) becomes 36583. The date must already be valid, as no check is made
// here.
long long DayNumber(int day, int month, int year) {
    return static_cast<long long>(EncodeOleDate(year, month, day)) -
           static_cast<long long>(kWordDateEpoch);
}

void FromDayNumber(long long n, int& day, int& month, int& year) {
    int h, mi, s, ms;
    DecodeOleDate(static_cast<double>(n) + kWordDateEpoch, year, month, day, h, mi, s, ms);
}

std::string Pad2(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

std::string Pad4(int v) {
    std::string s = std::to_string(v);
    while (s.size() < 4) s = "0" + s;
    return s;
}

}  // namespace

namespace detail {

bool ParseDigits(std::string_view text, int& value) {
    // Nine digits at most keep the sum inside a 32-bit int. On failure value keeps what it had.
    if (text.empty() || text.size() > 9) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

int ApplyPivot(int yearAsWritten, int pivot) {
    if (yearAsWritten >= 100) return yearAsWritten;
    // With pivot 1920 the limit is 20: 19 becomes 2019 and 20 becomes 1920.
    return yearAsWritten < pivot - 1900 ? 2000 + yearAsWritten : 1900 + yearAsWritten;
}

bool SplitDateText(std::string_view text, int& day, int& month, int& yearAsWritten) {
    std::u32string chars = utf8::Decode(text);
    if (chars.size() > 10) chars.resize(10);
    // Outer blanks still count here. A text that trimming makes too short fails later, through an
    // empty part.
    if (chars.size() < 6) return false;
    std::size_t b = 0, e = chars.size();
    while (b < e && chars[b] == U' ') ++b;
    while (e > b && chars[e - 1] == U' ') --e;
    std::u32string s = chars.substr(b, e - b);
    for (char32_t& c : s)
        if (c == U' ') c = U'.';
    // Only ASCII can be a digit or a point; anything else fails the number test below.
    std::string t;
    for (char32_t c : s) t += c < 0x80 ? static_cast<char>(c) : '\x01';

    std::string_view dPart, mPart, yPart;
    const std::string_view v(t);
    const std::size_t p1 = v.find('.');
    if (p1 != std::string_view::npos) {
        // A third point would end up in the year part and fail the digit test there. Inner blanks
        // are points by now, so "1 2 2009" splits like "1.2.2009".
        const std::size_t p2 = v.find('.', p1 + 1);
        if (p2 == std::string_view::npos) return false;
        dPart = v.substr(0, p1);
        mPart = v.substr(p1 + 1, p2 - p1 - 1);
        yPart = v.substr(p2 + 1);
        if (dPart.size() > 2 || mPart.size() > 2 || yPart.size() > 4) return false;
    } else {
        // Without points the places are fixed: "311209" gives 31, 12 and 9, and the pivot then
        // completes the year.
        dPart = v.substr(0, 2);
        mPart = v.size() > 2 ? v.substr(2, 2) : std::string_view();
        yPart = v.size() > 4 ? v.substr(4, 4) : std::string_view();
    }
    // Day and month may already be written when a later part fails, so the outputs mean something
    // only on true.
    return ParseDigits(dPart, day) && ParseDigits(mPart, month) &&
           ParseDigits(yPart, yearAsWritten);
}

}  // namespace detail

int TwoDigitYearPivot() {
    return g_pivot;
}
void SetTwoDigitYearPivot(int pivot) {
    g_pivot = pivot;
}

bool ValidDMY(int day, int month, int year) {
    if (day < 1 || year < kFirstWordDateYear || year > kLastWordDateYear) return false;
    // The month must be checked before DaysInMonth is asked about it.
    if (month < 1 || month > 12) return false;
    return day <= DaysInMonth(month, year);
}

WordDate DMYToWordDate(int day, int month, int year) {
    if (!ValidDMY(day, month, year)) return kNoWordDate;
    return static_cast<WordDate>(DayNumber(day, month, year));
}

// Does not test for kNoWordDate; WordDateToDateStr does that before calling.
void WordDateToDMY(WordDate date, int& day, int& month, int& year) {
    FromDayNumber(date, day, month, year);
}

WordDate TodayWordDate() {
    const long long n =
        static_cast<long long>(std::trunc(NowOleDate())) - static_cast<long long>(kWordDateEpoch);
    if (n < 0 || n > 65534) RaiseRunError(255);
    return static_cast<WordDate>(n);
}

std::string DMYToDateStr(int day, int month, int year, char separator, bool fourDigitYear) {
    const std::string sep = separator ? std::string(1, separator) : std::string();
    if (!ValidDMY(day, month, year)) {
        // The asterisks take the width a valid date would have, so columns stay aligned: 4 + 2 + 4
        // = 10 with a separator and a four-digit year.
        const std::size_t width = 4 + 2 * sep.size() + (fourDigitYear ? 4 : 2);
        return std::string(width, '*');
    }
    return Pad2(day) + sep + Pad2(month) + sep + (fourDigitYear ? Pad4(year) : Pad2(year % 100));
}

void DateStrToDMY(std::string_view text, int& day, int& month, int& year, bool& ok) {
    // Parsed into locals because a failed split can leave some of them set; the caller then gets
    // zeros only.
    int d = 0, m = 0, y = 0;
    ok = detail::SplitDateText(text, d, m, y);
    if (ok) {
        y = detail::ApplyPivot(y, g_pivot);
        ok = ValidDMY(d, m, y);
    }
    if (ok) {
        day = d;
        month = m;
        year = y;
    } else {
        day = month = year = 0;
    }
}

WordDate DateStrToWordDate(std::string_view text) {
    int d, m, y;
    bool ok;
    DateStrToDMY(text, d, m, y, ok);
    return ok ? DMYToWordDate(d, m, y) : kNoWordDate;
}

std::string WordDateToDateStr(WordDate date, char separator, bool fourDigitYear) {
    // Day 0 is never valid, so this yields the asterisk text in the right width.
    if (date == kNoWordDate) return DMYToDateStr(0, 0, 0, separator, fourDigitYear);
    int d, m, y;
    WordDateToDMY(date, d, m, y);
    return DMYToDateStr(d, m, y, separator, fourDigitYear);
}

void YearPeriodEnd(int day, int month, int year, int& endDay, int& endMonth, int& endYear) {
    if (day < 1 || day > 31 || month < 1 || month > 12) {
        endDay = endMonth = endYear = 0;
        return;
    }
    // Day 28 exists in every month, so the encoded date is real even when the start day is missing
    // a year later. The days above 28 are added back as plain days: 29-02-2008 gives 28-02-2009 +
    // 1 - 1, which is 28-02-2009.
    const int base = day > 28 ? 28 : day;
    const long long n = DayNumber(base, month, year + 1) + (day - base) - 1;
    FromDayNumber(n, endDay, endMonth, endYear);
}

}  // namespace lyro
