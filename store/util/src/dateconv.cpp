/*
 * Converts between floating-point OLE dates, packed word dates and text. Input text goes through
 * ParseDateText and the calendar check before it is encoded, while output is first broken into
 * TDateTimeParts and then written by FormatDateTime from a pattern. DateInYear joins both paths:
 * it formats a day and month, appends a year and parses the result again.
 */
#include "store/util/dateconv.h"

#include <cmath>

#include "store/util/clock.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

void DayParts(double date, int& day, int& month, int& year) {
    DecodeOleDay(date, year, month, day);
}

// v zero-padded to width as printf's "%0*d" writes it (the sign first).
std::string Pad(int v, std::size_t width) {
    std::string s = std::to_string(v);
    // The zeros go in after a minus sign: -5 at width 4 becomes "-005".
    if (s.size() < width) s.insert(v < 0 ? 1 : 0, width - s.size(), '0');
    return s;
}

// Two digits of a day or a month straight into text; any other number as Pad writes it.
void AppendTwoDigits(std::string& text, int v) {
    if (v >= 0 && v <= 99) {
        text += static_cast<char>('0' + v / 10);
        text += static_cast<char>('0' + v % 10);
    } else {
        text += Pad(v, 2);
    }
}

}  // namespace

// The month must be 1 to 12, because it indexes the table directly; IsCalendarDate checks that
// before calling.
int DaysInMonth(int month, int year) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool IsCalendarDate(int day, int month, int year) {
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    return day <= DaysInMonth(month, year);
}

// Failure has two results: text that is not eight digits above zero gives 0, while eight digits
// naming no real day, such as 31-02-2024, give Default.
double ParseDateText(std::string_view text, double Default) {
    std::string s;
    // Separators are dropped wherever they stand, so "01-02-2024" and "01022024" read alike, but
    // "1-2-2024" keeps only six digits and is refused.
    for (char c : text)
        if (c != '.' && c != '-' && c != '/') s += c;
    s = TrimBoth(s);
    // The digit test must come before stol, which throws on text without a number.
    if (s.size() != 8 || !IsDigits(s) || std::stol(s) <= 0) return 0;
    const int day = std::stoi(s.substr(0, 2));
    const int month = std::stoi(s.substr(2, 2));
    const int year = std::stoi(s.substr(4, 4));
    if (!IsCalendarDate(day, month, year)) return Default;
    return EncodeOleDate(year, month, day);
}

WordDate DateToWordDate(double date) {
    // Infinity and NaN have no calendar day to decode, so they become the no-date value.
    if (!std::isfinite(date)) return kNoWordDate;
    int day, month, year;
    DayParts(date, day, month, year);
    return DMYToWordDate(day, month, year);
}

double WordDateToDate(WordDate date) {
    if (date == kNoWordDate) return 0;
    int day, month, year;
    WordDateToDMY(date, day, month, year);
    return EncodeOleDate(year, month, day);
}

// 29-02-2024 becomes 28-02-2025. The result is encoded from the day alone, so a time of day is
// lost.
double AddOneYear(double date) {
    int day, month, year;
    DayParts(date, day, month, year);
    if (!IsCalendarDate(day, month, year + 1)) day = 28;  // 29 February before a common year
    return EncodeOleDate(year + 1, month, day);
}

int YearOfDate(double date) {
    int day, month, year;
    DayParts(date, day, month, year);
    return year;
}

namespace {

// The calendar day alone (DecodeOleDay: the same day DecodeOleDate gives, found faster).
TDateTimeParts DayPartsOf(double date) {
    TDateTimeParts p;
    DayParts(date, p.Day, p.Month, p.Year);
    return p;
}

}  // namespace

// Gives 0 when the day does not exist in that year, as for 29 February in 2023, or when yearText
// does not supply four digits.
double DateInYear(std::string_view yearText, double date) {
    return ParseDateText(FormatDateTime("dd-mm-", DayPartsOf(date)) + std::string(yearText), 0);
}

std::string DateToDdmm(double date) {
    return FormatDateTime("ddmm", DayPartsOf(date));
}

std::string DateToText(double date) {
    return FormatDateTime("dd-mm-yyyy", DayPartsOf(date));
}

TDateTimeParts DateTimePartsOf(double dateTime) {
    TDateTimeParts p;
    int ms;
    // The milliseconds are decoded only because the call returns them; the parts have no field for
    // them.
    DecodeOleDate(dateTime, p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second, ms);
    return p;
}

TDateTimeParts DateTimePartsOf(const std::tm& time) {
    // std::tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
    return {time.tm_year + 1900, time.tm_mon + 1, time.tm_mday,
            time.tm_hour,        time.tm_min,     time.tm_sec};
}

std::string FormatOleDate(std::string_view format, double dateTime) {
    return FormatDateTime(format, DateTimePartsOf(dateTime));
}

// Tokens match in either case, and what matches none is copied, except that '/' is written as '-'.
std::string FormatDateTime(std::string_view format, const TDateTimeParts& parts) {
    const int year = parts.Year, month = parts.Month, day = parts.Day;
    const int hour = parts.Hour, minute = parts.Minute, second = parts.Second;
    // The tokens are ASCII letters: compared without the machine's locale.
    auto at = [&](std::size_t i, std::string_view token) {
        // The subtraction cannot wrap, since i is below the format's size at every call.
        if (format.size() - i < token.size()) return false;
        for (std::size_t k = 0; k < token.size(); ++k) {
            const char c = format[i + k];
            if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != token[k])
                return false;
        }
        return true;
    };
    std::string text;
    text.reserve(format.size() + 2);
    bool afterHour = false;  // "mm" straight after an hour is the minute
    for (std::size_t i = 0; i < format.size();) {
        if (at(i, "yyyy")) {
            text += Pad(year, 4), i += 4, afterHour = false;
        } else if (at(i, "dd")) {
            AppendTwoDigits(text, day), i += 2, afterHour = false;
        } else if (at(i, "hh")) {
            AppendTwoDigits(text, hour), i += 2, afterHour = true;
        } else if (at(i, "nn") || (afterHour && at(i, "mm"))) {
            // This test must precede the month's. In "hh:mm" the colon leaves afterHour set, so
            // "mm" is the minute; in "dd-mm" it is the month.
            AppendTwoDigits(text, minute), i += 2, afterHour = false;
        } else if (at(i, "mm")) {
            AppendTwoDigits(text, month), i += 2;
        } else if (at(i, "ss")) {
            AppendTwoDigits(text, second), i += 2, afterHour = false;
        } else {
            text += format[i] == '/' ? '-' : format[i];
            ++i;
        }
    }
    return text;
}

}  // namespace lyro
