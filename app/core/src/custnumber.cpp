// The customer-number rules of the save and open dialogs, and the filter and preview of the
// open dialogs.
#include "app/core/custnumber.h"

#include <memory>

#include "app/core/custfile.h"
#include "store/prvd/smallblocks.h"
#include "store/prvd/stamdata.h"
#include "store/prvd/stamdatarec.h"
#include "store/settings/appfolders.h"
#include "store/settings/regini.h"
#include "store/settings/sysini.h"
#include "store/util/cpr.h"
#include "store/util/danish.h"
#include "store/util/existence.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "store/util/utf8.h"
#include "store/util/worddate.h"

namespace lyro::app {
namespace {

// Every point goes, wherever it stands, so "12.345" and "12345" give the same number. The name
// before the extension then holds no point from the user, and the only one in the file name is the
// one NewCustomerFileName or TypedCustomerFileName adds.
std::string WithoutPoints(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '.') out += c;
    return out;
}

struct PreviewState {
    std::string Product;
    int Year = 0;
    bool Initialized = false;
};

// The state is built at the first call and shared by the whole program. InitPreview and
// ResetPreview assign through this reference, so a change is seen by every later reader.
PreviewState& Preview() {
    static PreviewState state;
    return state;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A code outside 1 to 3 gives an empty text, and BuildCustomerPreview then shows its "Civilstand:
// " line with nothing after it.
const char* CivilText(int code) {
    switch (code) {
        case 1:
            return "Gift";
        case 2:
            return "Ugift";
        case 3:
            return "Samlevende";
        default:
            return "";
    }
}

}  // namespace

const char* const kForbiddenCharactersText =
    "Kundenummer må ikke indeholde følgende karakterer: \\ / : * ? \" < > |";

bool HasForbiddenCharacter(const std::string& text) {
    return text.find_first_of("\\/:*?\"<>|") != std::string::npos;
}

// The first rule broken sets Message and ends the check, and Ok becomes true only at the very end.
// The number is trimmed again after its points are gone, because that can bare a blank: ". 12"
// becomes " 12" and then "12".
NewNumberCheck ValidateNewCustomerNumber(const std::string& typed, const std::string& dataYearPath,
                                         const std::string& yearDigit) {
    NewNumberCheck check;
    // Blanks and points alone are no number.
    const std::string text = TrimBoth(WithoutPoints(TrimBoth(typed)));
    if (text.empty()) {
        check.Message = "Kundenummer skal altid udfyldes.";
        return check;
    }
    // This comes before the path is built, since a slash, backslash or colon in the number would
    // be read as part of the path.
    if (HasForbiddenCharacter(text)) {
        check.Message = kForbiddenCharactersText;
        return check;
    }
    const std::string path =
        JoinPath(TrimTrailingBackslash(dataYearPath), NewCustomerFileName(text, yearDigit));
    // The length is taken with utf8::Length and not with size(), because the message speaks of
    // characters and a letter such as "ø" takes two bytes in UTF-8. A path of exactly the limit is
    // accepted.
    const std::size_t length = utf8::Length(path);
    if (length > static_cast<std::size_t>(kMaxCustomerPathLength)) {
        check.Message = "Kundenummer incl. datasti må ikke fylde mere end " +
                        std::to_string(kMaxCustomerPathLength) +
                        " karakterer.\r\nDatasti: " + dataYearPath +
                        "\r\nDet valgte kundenummer fylder incl. datastien " +
                        std::to_string(length) + " karakterer";
        return check;
    }
    // From here on the number is well formed, so the caller gets it even when the file turns out
    // to exist or cannot be probed. Number being filled is therefore no sign of success; Ok is.
    check.Number = text;
    const PathPresence there = ProbeFile(path);
    if (there.CannotTell()) {
        // A number whose file cannot be seen is not free.
        check.Message = CannotTellText("Kundefilen", ResolvePath(path), there.Errno);
        return check;
    }
    if (there.Present()) {
        check.Message = "Kunde med kundenummer '" + text +
                        "' er allerede oprettet. Indtast et andet kundenummer for at gemme.";
        return check;
    }
    check.Ok = true;
    return check;
}

// Number "1234" with year digit "5" gives "1234.5D1", where the last "1" is the run number of a
// new customer. The number is used as it comes, so the caller must have cleaned it first.
std::string NewCustomerFileName(const std::string& number, const std::string& yearDigit) {
    return number + "." + yearDigit + "D1";
}

// Here " 12.34a " with year digit "5" becomes "1234A.5D1". Forbidden characters are not looked
// for, and a text of only blanks and points gives an empty name instead of ".5D1".
std::string TypedCustomerFileName(const std::string& typed, const std::string& yearDigit) {
    const std::string text = TrimBoth(WithoutPoints(typed));
    if (text.empty()) return {};
    return DanishUpper(text + "." + yearDigit + "D1");
}

TastNrLayout TastNrLayoutFor(bool longNumbers) {
    if (longNumbers) return {kLongCustomerNumberLength, 300, 350};
    return {kShortCustomerNumberLength, 180, 265};
}

bool LongCustomerNumbers() {
    return ReadRegIniBool(0, "", 1, "DefaultSetting", "LangKundeID", DefaultIniFile(),
                          "DefaultSetting", "LangKundeID", false, false);
}

// --- Open dialogs with preview ---

void InitPreview(const std::string& productName, int year) {
    Preview() = {productName, year, true};
}

bool PreviewInitialized() {
    return Preview().Initialized;
}

// The reference points into the shared state, so its text changes with the next InitPreview or
// ResetPreview. Copy it if it must outlast them.
const std::string& PreviewProductName() {
    return Preview().Product;
}

int PreviewYear() {
    return Preview().Year;
}

void ResetPreview() {
    Preview() = {};
}

PreviewFilter BuildPreviewFilter(const std::string& productName, int year, std::uint8_t offset,
                                 const TYearOffsetSet& offsets) {
    PreviewFilter result;
    // This gives the 90 extensions from "0D1" to "9D9"; run numbers start at 1, so "0D0" is not
    // among them.
    for (char d = '0'; d <= '9'; ++d)
        for (char r = '1'; r <= '9'; ++r) result.Extensions.push_back(std::string{d, 'D', r});
    // An offset of 2 stands for the year itself: year 2024 gives "2024" with offset 2 and "2025"
    // with offset 3.
    const std::string yearText = std::to_string(offset + year - 2);
    // The extension holds only the last digit of the year, so the filter "*.4D*" for 2024 matches
    // files of 2014 as well.
    const std::string c(1, yearText.back());
    result.Filter = productName + " " + yearText + " kundefil (*." + c + "D*)|*." + c + "D*|";
    // The filter for all years is left out only when this offset is the single one in the set, as
    // it would then add no year. An empty set keeps it.
    if (!(offsets.size() == 1 && *offsets.begin() == offset))
        result.Filter += productName + " kundefil (*.*D*)|*.*D*|";
    result.Filter += "Alle filer (*.*)|*.*";
    return result;
}

std::vector<std::string> BuildCustomerPreview(const std::string& productName,
                                              const std::string& name, const std::string& extension,
                                              const TPrvdStamdataObj& master,
                                              const std::string& comment) {
    std::vector<std::string> lines;
    // The size is tested first, which keeps the indexes that follow within the text. An empty
    // result means that there is no preview.
    if (extension.size() != 3 || !IsDigit(extension[0]) || !IsDigit(extension[2]) ||
        (extension[1] != 'D' && extension[1] != 'd'))
        return lines;
    const StamdataRec& r = master.Rec();
    const WordDate start = RecWord(r, stamdata::IndkomstStart);
    if (start == 0) return lines;
    int day = 0, month = 0, y = 0;
    WordDateToDMY(start, day, month, y);
    // A digit below the year's own belongs to the next decade.
    if (extension[0] - '0' < y % 10) y += 1;

    // The decade comes from the start date and the last digit from the extension. A start in 2023
    // with "4D1" gives 202 and "4", thus 2024; a start in 2019 with "0D1" is first raised to 2020
    // and gives 2020.
    lines.push_back(productName + " " + std::to_string(y / 10) + extension[0] + " kundefil");
    lines.push_back("");
    lines.push_back("Filnavn:\t" + name);
    // The std::string is needed: a bare literal plus a char would move the pointer instead of
    // adding the character.
    lines.push_back(std::string("Løbenummer:\t") + extension[2]);
    if (!comment.empty()) {
        lines.push_back("Kommentar:");
        lines.push_back(comment);
    }
    lines.push_back("");
    const int civil = r[stamdata::CivilKode];
    lines.push_back(std::string("Civilstand: ") + CivilText(civil));
    const std::string cpr1 =
        CprLongToStr(static_cast<PackedCpr>(RecInt32(r, stamdata::Person1Cpr)));
    // Only code 2 gives the form with one person. Every other code, an unknown one included, goes
    // on to the form with two.
    if (civil == 2) {
        lines.push_back("");
        lines.push_back("Navn:\t" + master.GetPerson1Navn());
        lines.push_back("Cpr:\t" + cpr1);
        return lines;
    }
    // "1234567890" becomes "123456-7890". A text of six characters or fewer has nothing to put
    // after a dash and comes back unchanged.
    auto withDash = [](const std::string& cpr) {
        return cpr.size() > 6 ? cpr.substr(0, 6) + "-" + cpr.substr(6) : cpr;
    };
    const std::string cpr2 =
        CprLongToStr(static_cast<PackedCpr>(RecInt32(r, stamdata::Person2Cpr)));
    lines.insert(lines.end(),
                 {"", "Person 1", "Navn:\t" + master.GetPerson1Navn(), "Cpr:\t" + withDash(cpr1),
                  "", "Person 2", "Navn:\t" + master.GetPerson2Navn(), "Cpr:\t" + withDash(cpr2)});
    return lines;
}

std::vector<std::string> ReadCustomerPreview(const std::string& productName,
                                             const std::string& path) {
    const std::string fileName = FileNamePart(path);
    const std::string extension = FileExtPart(fileName);
    // Another length can give no preview, so the file is not even opened.
    if (extension.size() != 3) return {};
    try {
        std::unique_ptr<TPrvdStamdataObj> master = ReadStamdata(path);
        if (!master) return {};
        std::string comment;
        // The comment is optional: without one the text stays empty and BuildCustomerPreview
        // leaves out its "Kommentar:" lines. An exception while reading it, however, costs the
        // whole preview.
        if (std::unique_ptr<TPrvdLbnrKommentarObj> k = ReadLbnrKommentar(path))
            comment = k->GetKommentar();
        // The extra 1 is the point: "1234.5D1" has 8 characters, and 8 - 3 - 1 leaves the 4 of
        // "1234".
        const std::string name = fileName.substr(0, fileName.size() - extension.size() - 1);
        return BuildCustomerPreview(productName, name, extension, *master, comment);
    } catch (const std::exception&) {
        // A file that cannot be read gives an empty preview, so that merely selecting it does not
        // disturb the dialog.
        return {};
    }
}

}  // namespace lyro::app
