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
int YearOfDateText(const std::string& dateText);
// The word date with its year moved by years; 29 February into a year without it gives
// 28 February; no date stays no date.
WordDate ShiftDateYears(WordDate date, int years);
// yearText minus the year of the word date.
int YearsBetween(WordDate date, const std::string& yearText);

// Moves the master data to the income year yearText: with keepDates false both persons'
// period dates become 1 January and 31 December of that year and the year flags are set; the
// accounting period is moved by the years between its income-year start and yearText, a
// period of exactly one year staying one year.
void MoveStamdataToYear(bool keepDates, const std::string& yearText, TPrvdStamdataObj& stamdata);

// The file of the same folder and name with the extension "." + (year mod 10) + "D" + the run
// number (the last character of fileName); empty when that file does not exist.
std::string GuessFileName(const std::string& fileName, int year);
// Whether fileName is a customer file of the income year year: its year digit is year's last
// digit and its master data's income-year start (when it has one) lies in that year or the
// one before.
bool ValidateEarlierYearFile(const std::string& fileName, int year);

}  // namespace lyro::app
