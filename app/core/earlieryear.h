#pragma once
// Earlier-year customer files: moving a customer's master data to another income year, the
// guess of last year's file beside this year's, the test that a file is a customer file of a
// given year, and the rules of the two dialogs that name earlier years' files: the file to
// transfer from, and the locations of the last two years' files kept in a customer file's
// OVERFOERSEL block.
#include <functional>
#include <memory>
#include <string>

#include "app/core/opendialog.h"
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

// --- The transfer dialog ---

// The last year's file recorded in the customer file's OVERFOERSEL block; empty when the file
// does not exist or its block cannot be read.
std::string LastYearFileOf(const std::string& customerFile);
// Whether the text names an existing file (OK of the transfer dialog).
bool NamesExistingFile(const std::string& text);

// --- The earlier-year files dialog ---

// The files of last year and of the year before, as the dialog's two edits show them.
struct EarlierYearFiles {
    std::string Sidste;
    std::string Forrige;
};
using EarlierYearValidator = std::function<bool(const std::string& fileName, int year)>;
// OK is enabled when each text is empty or a file the validator accepts for its year (year - 1
// for the last year's file, year - 2 for the one before).
bool EarlierYearFilesAcceptable(const EarlierYearFiles& files, int year,
                                const EarlierYearValidator& validator);

// The earlier-year files of a customer file: the dialog that records them comes from a
// descendant, as does the open dialog it browses with.
class TLYTidligereFiler {
  public:
    virtual ~TLYTidligereFiler() = default;
    // The open dialog the browse buttons use; nullptr: each browse makes its own plain one.
    virtual std::unique_ptr<TOpenPreviewDialog> CreateOpenDialog() = 0;
    // Shows the dialog for the customer file and its income year; true when OK stored the
    // two files in the customer file.
    virtual bool Execute(const std::string& fileName, int year) = 0;
    // The same folder and name with year's extension (see the free GuessFileName).
    std::string GuessFileName(const std::string& fileName, int year) const {
        return ::lyro::app::GuessFileName(fileName, year);
    }
    // What the dialog starts with: the block's texts, a guess where one is empty.
    EarlierYearFiles InitialFiles(const std::string& fileName, int year) const;
    // The two texts stored in the customer file's block (a new block when it has none or its
    // block is damaged); false, nothing written, when the block could not be read (the file in
    // use, an input-output error) or the write failed (a block of another version, ...): a box
    // then names the file and the cause.
    static bool StoreFiles(const std::string& fileName, const EarlierYearFiles& files);
};

}  // namespace lyro::app
