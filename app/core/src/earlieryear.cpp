#include "app/core/earlieryear.h"

#include <exception>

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

int YearOfDateText(const std::string& DateText) {
    if (DateText.size() < 10) return 0;
    const std::string year = DateText.substr(6, 4);
    return IsDigits(year) ? std::stoi(year) : 0;
}

WordDate ShiftDateYears(WordDate Date, int Years) {
    if (Date == kNoWordDate) return kNoWordDate;
    int d = 0, m = 0, y = 0;
    WordDateToDMY(Date, d, m, y);
    const int year = y + Years;
    if (m == 2 && d == 29 && !ValidDMY(29, 2, year)) d = 28;
    return DMYToWordDate(d, m, year);
}

int YearsBetween(WordDate Date, const std::string& YearText) {
    const int target = IsDigits(YearText) ? std::stoi(YearText) : 0;
    return target - YearOfDateText(WordDateToDateStr(Date, '.', true));
}

void MoveStamdataToYear(bool KeepDates, const std::string& YearText, TPrvdStamdataObj& Stamdata) {
    StamdataRec& r = Stamdata.Rec();
    const int years = YearsBetween(RecWord(r, IndkomstStart), YearText);

    if (!KeepDates) {
        const WordDate first = DateOfText("01.01." + YearText);
        const WordDate last = DateOfText("31.12." + YearText);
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

std::string GuessFileName(const std::string& FileName, int Year) {
    if (FileName.empty()) return {};
    const std::string run = FileName.substr(FileName.size() - 1);
    const std::size_t dot = FileName.rfind('.');
    const std::size_t sep = FileName.find_last_of("\\/");
    const std::string base = (dot == std::string::npos || (sep != std::string::npos && dot < sep))
                                 ? FileName
                                 : FileName.substr(0, dot);
    const std::string guess = base + "." + std::to_string(((Year % 10) + 10) % 10) + "D" + run;
    const std::string resolved = ResolvePath(guess);
    return ExistFile(resolved) ? resolved : std::string();
}

bool ValidateEarlierYearFile(const std::string& FileName, int Year) {
    const std::string path = ResolvePath(FileName);
    if (FileName.empty() || !ExistFile(path)) return false;
    const std::string ext = FileExtPart(FileNamePart(path));
    const std::string yearText = std::to_string(Year);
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

}  // namespace lyro::app
