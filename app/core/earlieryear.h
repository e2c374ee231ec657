#pragma once
// Earlier-year customer files: moving a customer's master data to another income year, the
// guess of last year's file beside this year's, and the test that a file is a customer file
// of a given year.
#include <string>

#include "store/util/worddate.h"

namespace lyro {
class TPrvdStamdataObj;
}

namespace lyro::app {

// The year of a date text "dd.mm.yyyy" (its characters 7 to 10); 0 when they are no number.
int YearOfDateText(const std::string& DateText);
// The word date with its year moved by Years; 29 February into a year without it gives
// 28 February; no date stays no date.
WordDate ShiftDateYears(WordDate Date, int Years);
// YearText minus the year of the word date.
int YearsBetween(WordDate Date, const std::string& YearText);

// Moves the master data to the income year YearText: with KeepDates false both persons'
// period dates become 1 January and 31 December of that year and the year flags are set; the
// accounting period is moved by the years between its income-year start and YearText, a
// period of exactly one year staying one year.
void MoveStamdataToYear(bool KeepDates, const std::string& YearText, TPrvdStamdataObj& Stamdata);

// The file of the same folder and name with the extension "." + (Year mod 10) + "D" + the run
// number (the last character of FileName); empty when that file does not exist.
std::string GuessFileName(const std::string& FileName, int Year);
// Whether FileName is a customer file of the income year Year: its year digit is Year's last
// digit and its master data's income-year start (when it has one) lies in that year or the
// one before.
bool ValidateEarlierYearFile(const std::string& FileName, int Year);

}  // namespace lyro::app
