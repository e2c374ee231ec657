#pragma once
// The rules of the dialogs that name a customer file: the number of a customer saved for the
// first time (checked against the forbidden characters, the path length and the existing
// files), the number of a customer to open, and the open dialogs' filter and preview of a
// customer file's master data.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "store/util/exception.h"

namespace lyro {
class TPrvdStamdataObj;
}

namespace lyro::app {

// The longest customer file path, folder included.
inline constexpr int kMaxCustomerPathLength = 80;
// The longest customer number with long numbers on, and without.
inline constexpr int kLongCustomerNumberLength = 76;
inline constexpr int kShortCustomerNumberLength = 8;

// The text of a refused number holding one of \ / : * ? " < > |.
extern const char* const kForbiddenCharactersText;
// Whether the text holds one of the nine characters no file name may hold.
bool HasForbiddenCharacter(const std::string& text);

// The check of a new customer number: Ok, or the message to show; Number is the number as it
// goes back into the edit (trimmed, points removed).
struct NewNumberCheck {
    bool Ok = false;
    std::string Message;
    std::string Number;
};
// Checks the typed number against the data path of the income year.
NewNumberCheck ValidateNewCustomerNumber(const std::string& typed, const std::string& dataYearPath,
                                         const std::string& yearDigit);
// number + "." + yearDigit + "D1".
std::string NewCustomerFileName(const std::string& number, const std::string& yearDigit);

// The number typed to open a customer: points removed and trimmed; empty stays empty, else the
// file name upper-cased as a whole.
std::string TypedCustomerFileName(const std::string& typed, const std::string& yearDigit);

// The sizes of the open-by-number dialog by the setting LangKundeID.
struct TastNrLayout {
    int MaxLength;
    int ComboWidth;
    int FormWidth;
};
TastNrLayout TastNrLayoutFor(bool longNumbers);
// The setting LangKundeID of section DefaultSetting (default off).
bool LongCustomerNumbers();

// --- Open dialogs with preview ---

// An open dialog was run before InitPreview.
LYRO_DECLARE_EXCEPTION(ELYPreviewNotInitialized, Exception);

// The product name and income year of the open dialogs, for the whole program.
void InitPreview(const std::string& productName, int year);
bool PreviewInitialized();
const std::string& PreviewProductName();
int PreviewYear();
// Forgets InitPreview (for tests).
void ResetPreview();

using TYearOffsetSet = std::set<std::uint8_t>;

struct PreviewFilter {
    std::string Filter;                   // "text|mask|text|mask..."
    std::vector<std::string> Extensions;  // the extensions given the customer preview
};
// The filter of the income year offset - 2 years from the income year: the customer files of
// that year, all customer files (unless the set is exactly that offset) and all files.
PreviewFilter BuildPreviewFilter(const std::string& productName, int year, std::uint8_t offset,
                                 const TYearOffsetSet& offsets);

// The preview of a customer file: its name without folder and extension, its extension
// without the point, its master data and its run-number comment ("" when none). No lines when
// the extension is no customer file's or the master data has no income-year date.
std::vector<std::string> BuildCustomerPreview(const std::string& productName,
                                              const std::string& name, const std::string& extension,
                                              const TPrvdStamdataObj& master,
                                              const std::string& comment);
// The same read from the file; no lines when it has no readable master data.
std::vector<std::string> ReadCustomerPreview(const std::string& productName,
                                             const std::string& path);

}  // namespace lyro::app
