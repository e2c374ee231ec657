#pragma once
// Conversions between date texts, date-time values (OLE dates) and word dates, shared by the
// domain model, the calculation bridge and the windows. A date-time of 0 means no date.
//
// Every date and time text the program writes comes from FormatDateTime (or FormatOleDate) with
// a format such as "dd-mm-yyyy", "dd.mm.yyyy" or "hh:nn:ss": one place for the digits.
#include <ctime>
#include <string>
#include <string_view>

#include "store/util/worddate.h"

namespace lyro {

// The characters ".", "-" and "/" removed and the text trimmed; 0 when what remains is not 8
// characters or not a positive number; the date it gives as "ddmmyyyy"; Default when those
// digits are no valid date. Never raises.
double ParseDateText(std::string_view text, double Default);
// The word date of the date's day; kNoWordDate when it has none (before 1900 or after 2078).
WordDate DateToWordDate(double date);
// kNoWordDate gives 0 (no date); any other word date its date.
double WordDateToDate(WordDate date);
// The same day and month in the next year, the time dropped; 29 February before a common year
// gives 28 February.
double AddOneYear(double date);
int YearOfDate(double date);
// The date's day and month in the year of yearText; 0 when that is no valid date.
double DateInYear(std::string_view yearText, double date);
// The date's day and month as "ddmm".
std::string DateToDdmm(double date);
// The date as "dd-mm-yyyy" (kDateFormat).
std::string DateToText(double date);

// A calendar date and a time of day as numbers, what FormatDateTime writes.
struct TDateTimeParts {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};
// The parts of a date-time value (DecodeOleDate: outside years 100..9999 the epoch; the
// milliseconds rounded into the second, then dropped).
TDateTimeParts DateTimePartsOf(double dateTime);
// The parts of a broken-down time of the C library (localtime_r).
TDateTimeParts DateTimePartsOf(const std::tm& time);
// The parts by a format of the windows ("dd/mm/yyyy", "dd/mm/yyyy, kl. hh:mm"): "dd", "mm"
// and "yyyy" the day, month and year, "hh" the hour, "nn" (or "mm" after "hh") the minute,
// "ss" the second, any case; two-digit parts zero-padded to 2, the year to 4 (a part out of
// range keeps all its digits); "/" is the date separator, which is "-" whatever the machine's
// locale; every other character stands as it is ("dd.mm.yyyy" keeps its points).
std::string FormatDateTime(std::string_view format, const TDateTimeParts& parts);
// FormatDateTime of the date-time value's parts.
std::string FormatOleDate(std::string_view format, double dateTime);
// True when day, month and year (100 to 9999, the range of date-time values) make a calendar date.
bool IsCalendarDate(int day, int month, int year);
// The days of month (1 to 12) in year, 29 in a February of a leap year.
int DaysInMonth(int month, int year);

}  // namespace lyro
