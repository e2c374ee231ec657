#pragma once
// Word dates (16-bit day numbers from 01-01-1900) and date texts.
#include <cstdint>
#include <string>
#include <string_view>

namespace lyro {

// Days from 1 January 1900 (day 0); 1900 counts as no leap year, so 01-03-1900 is day 59.
using WordDate = std::uint16_t;
constexpr WordDate kNoWordDate = 65535;  // no date
constexpr int kFirstWordDateYear = 1900;
constexpr int kLastWordDateYear = 2078;

// The program-wide two-digit-year pivot (initially 1920): a two-digit year below
// pivot - 1900 is read as 20YY, any other as 19YY.
int TwoDigitYearPivot();
void SetTwoDigitYearPivot(int pivot);

// True when the date exists and its year lies in 1900..2078.
bool ValidDMY(int day, int month, int year);
// The word date of a valid date; kNoWordDate for a date that is not valid.
WordDate DMYToWordDate(int day, int month, int year);
void WordDateToDMY(WordDate date, int& day, int& month, int& year);
// Today from the installed clock; raises RunError:255 outside 0..65534.
WordDate TodayWordDate();

// DD sep MM sep YY(YY), zero-padded; separator '\0' means none. A date that is not valid
// gives "*" of the same width.
std::string DMYToDateStr(int day, int month, int year, char separator, bool fourDigitYear);
// Parses "d.m.yy(yy)" (at most 2, 2, 4 digits) or fixed positions DDMMYY(YY); only the first
// 10 characters count. On failure day, month and year are 0 and ok is false.
void DateStrToDMY(std::string_view text, int& day, int& month, int& year, bool& ok);
// kNoWordDate when the text does not parse.
WordDate DateStrToWordDate(std::string_view text);
// DMYToDateStr of the word date; kNoWordDate gives the "*" text.
std::string WordDateToDateStr(WordDate date, char separator, bool fourDigitYear);

// The last day of the one-year period that starts at the date: the same day one year later,
// then one day earlier; days above 28 are counted on from the 28th (29-02-2008 gives
// 28-02-2009, 31-01-2009 gives 30-01-2010).
void YearPeriodEnd(int day, int month, int year, int& endDay, int& endMonth, int& endYear);

}  // namespace lyro
