#include "app/core/earlieryear.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "app/core/messages.h"
#include "store/prvd/privdata.h"
#include "store/prvd/smallblocks.h"
#include "store/prvd/stamdata.h"
#include "store/prvd/stamdatarec.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"

namespace lyro::app {
namespace {

using namespace stamdata;

// The period dates of the two persons: two starts and three ends each.
constexpr std::size_t kPersonStarts[2][2] = {{1157, IndkomstStart}, {1159, IndkomstStart + 2}};
constexpr std::size_t kPersonEnds[2][3] = {{IndkomstSlut, 1294, 1298},
                                           {IndkomstSlut + 2, 1296, 1300}};
// The flags set when master data move to a new year, and the one cleared.
constexpr std::size_t kYearFlagsSet[] = {1229, 1230, 1293};
constexpr std::size_t kYearFlagCleared = GiftHeleAaret0;

WordDate DateOfText(const std::string& text) {
    return DateStrToWordDate(text);
}

// The low 16 bits of a 32-bit date field.
WordDate PeriodDate(const StamdataRec& r, std::size_t at) {
    return static_cast<WordDate>(static_cast<std::uint32_t>(RecInt32(r, at)) & 0xFFFFu);
}

WordDate OneYearLater(WordDate start) {
    int d = 0, m = 0, y = 0, ed = 0, em = 0, ey = 0;
    WordDateToDMY(start, d, m, y);
    YearPeriodEnd(d, m, y, ed, em, ey);
    return DMYToWordDate(ed, em, ey);
}

}  // namespace

int YearOfDateText(const std::string& dateText) {
    if (dateText.size() < 10) return 0;
    const std::string year = dateText.substr(6, 4);
    return IsDigits(year) ? std::stoi(year) : 0;
}

WordDate ShiftDateYears(WordDate date, int years) {
    if (date == kNoWordDate) return kNoWordDate;
    int d = 0, m = 0, y = 0;
    WordDateToDMY(date, d, m, y);
    const int year = y + years;
    if (m == 2 && d == 29 && !ValidDMY(29, 2, year)) d = 28;
    return DMYToWordDate(d, m, year);
}

int YearsBetween(WordDate date, const std::string& yearText) {
    const int target = IsDigits(yearText) ? std::stoi(yearText) : 0;
    return target - YearOfDateText(WordDateToDateStr(date, '.', true));
}

void MoveStamdataToYear(bool keepDates, const std::string& yearText, TPrvdStamdataObj& stamdata) {
    StamdataRec& r = stamdata.Rec();
    const int years = YearsBetween(RecWord(r, IndkomstStart), yearText);

    if (!keepDates) {
        const WordDate first = DateOfText("01.01." + yearText);
        const WordDate last = DateOfText("31.12." + yearText);
        for (int p = 0; p < 2; ++p) {
            for (std::size_t at : kPersonStarts[p]) SetRecWord(r, at, first);
            for (std::size_t at : kPersonEnds[p]) SetRecWord(r, at, last);
        }
        for (std::size_t at : kYearFlagsSet) SetRecByte(r, at, 1);
        SetRecByte(r, kYearFlagCleared, 0);
    }

    const WordDate oldStart = PeriodDate(r, PeriodeStart);
    const WordDate oldEnd = PeriodDate(r, PeriodeSlut);
    const bool wholeYear = oldStart != kNoWordDate && oldEnd == OneYearLater(oldStart);
    const WordDate newStart = ShiftDateYears(oldStart, years);
    const WordDate newEnd = wholeYear && newStart != kNoWordDate ? OneYearLater(newStart)
                                                                 : ShiftDateYears(oldEnd, years);
    SetRecInt32(r, PeriodeStart, newStart);
    SetRecInt32(r, PeriodeSlut, newEnd);
}

std::string GuessFileName(const std::string& fileName, int year) {
    if (fileName.empty()) return {};
    const std::string run = fileName.substr(fileName.size() - 1);
    const std::size_t dot = fileName.rfind('.');
    const std::size_t sep = fileName.find_last_of("\\/");
    const std::string base = (dot == std::string::npos || (sep != std::string::npos && dot < sep))
                                 ? fileName
                                 : fileName.substr(0, dot);
    const std::string guess = base + "." + std::to_string(((year % 10) + 10) % 10) + "D" + run;
    const std::string resolved = ResolvePath(guess);
    // Only a preset: a file that cannot be seen gives none, as one that cannot be read.
    return ExistFile(resolved) ? resolved : std::string();
}

bool ValidateEarlierYearFile(const std::string& fileName, int year) {
    const std::string path = ResolvePath(fileName);
    // A file that cannot be seen is refused, as one that cannot be read is (the choice stays open).
    if (fileName.empty() || !ExistFile(path)) return false;
    const std::string ext = FileExtPart(FileNamePart(path));
    const std::string yearText = std::to_string(year);
    if (ext.empty() || ext[0] != yearText.back()) return false;

    std::unique_ptr<TPrvdStamdataObj> master;
    try {
        master = ReadStamdata(path);
    } catch (const std::exception&) {
        return false;
    }
    if (!master) return false;
    const WordDate start = RecWord(master->Rec(), IndkomstStart);
    if (start == 0 || start == kNoWordDate) return true;

    int d = 0, m = 0, y = 0;
    WordDateToDMY(start, d, m, y);
    const int digit = (ext[0] >= '0' && ext[0] <= '9') ? ext[0] - '0' : -1;
    if (digit < y % 10) ++y;
    return std::to_string(y / 10) + std::to_string(digit) == yearText;
}

std::string LastYearFileOf(const std::string& customerFile) {
    const std::string path = ResolvePath(customerFile);
    // Only a preset: a file that cannot be seen gives none, as a damaged block does.
    if (customerFile.empty() || !ExistFile(path)) return {};
    try {
        if (std::unique_ptr<TPrvdOverfoerselObj> block = ReadOverfoersel(path))
            return block->GetSidsteAar();
    } catch (const std::exception&) {
        // A damaged block gives no preset; the user can still browse.
    }
    return {};
}

bool NamesExistingFile(const std::string& text) {
    const std::string path = ResolvePath(TrimBoth(text));
    std::error_code ec;
    return !TrimBoth(text).empty() && std::filesystem::is_regular_file(path, ec);
}

bool EarlierYearFilesAcceptable(const EarlierYearFiles& files, int year,
                                const EarlierYearValidator& validator) {
    const auto accepted = [&](const std::string& text, int fileYear) {
        return text.empty() || (validator && validator(text, fileYear));
    };
    return accepted(files.Sidste, year - 1) && accepted(files.Forrige, year - 2);
}

EarlierYearFiles TLYTidligereFiler::InitialFiles(const std::string& fileName, int year) const {
    std::unique_ptr<TPrvdOverfoerselObj> block;
    try {
        block = ReadOverfoersel(ResolvePath(fileName));
    } catch (const std::exception&) {
        // A damaged block counts as none: the dialog starts from the guesses.
    }
    EarlierYearFiles files;
    if (block) {
        files.Sidste = block->GetSidsteAar();
        files.Forrige = block->GetForrigeAar();
    }
    if (files.Sidste.empty()) files.Sidste = GuessFileName(fileName, year - 1);
    if (files.Forrige.empty()) files.Forrige = GuessFileName(fileName, year - 2);
    return files;
}

bool TLYTidligereFiler::StoreFiles(const std::string& fileName, const EarlierYearFiles& files) {
    const std::string path = ResolvePath(fileName);
    // What was not stored is said, with the file and why.
    const auto refused = [&path](const std::exception& e) {
        ShowMessageDlgCentered("Placeringen af tidligere års filer kunne ikke gemmes i filen " +
                                   path + ", fordi " + StoreFailureCause(e) + ".",
                               {path}, mtError, mbOK);
        return false;
    };
    std::unique_ptr<TPrvdOverfoerselObj> block;
    try {
        block = ReadOverfoersel(path);
    } catch (const std::exception& e) {
        // A damaged block is replaced by a new one holding the two texts. A block that could not
        // be read (the file in use, an input-output error) is not replaced: its other texts,
        // the sibling programs', would be lost.
        if (!IsStoreDamage(e)) return refused(e);
    }
    if (!block) block = std::make_unique<TPrvdOverfoerselObj>();
    block->SetSidsteAar(files.Sidste);
    block->SetForrigeAar(files.Forrige);
    try {
        return WriteOverfoersel(path, *block);
    } catch (const std::exception& e) {
        // The write refused the file (damaged where the open refuses it, a block of another
        // version, in use, an input-output error) and wrote nothing.
        return refused(e);
    }
}

}  // namespace lyro::app
