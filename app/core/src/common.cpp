/*
 * Gathers small helpers for windows and input fields: pixel scaling, text fitting and parsing,
 * field formats, combo box lookup, the customer list setting and a table's saved position. Most
 * work on their arguments alone; the scaling factor behind DpiFactor is the one value that changes
 * and is shared between calls. Field formats come from two constant tables, one indexed by field
 * type and one searched by it, so they are looked up in different ways.
 */
#include "app/core/common.h"

#include <charconv>
#include <cmath>

#include "domain/undergruppe.h"
#include "store/settings/appfolders.h"
#include "store/settings/regini.h"
#include "store/settings/sysini.h"
#include "store/util/clock.h"
#include "store/util/dateconv.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "store/util/utf8.h"

namespace lyro::app {
namespace {

// The picture masks and data types of the field types 0 to 31.
constexpr PictureFieldSpec kPictureFields[] = {
    {"AAA", TFieldDataType::String},
    {"XXXXXXXXXXXX", TFieldDataType::String},
    {"XXXXXXXXX", TFieldDataType::String},
    {"99,999,999.99", TFieldDataType::Double},
    {"99,999,999.9999", TFieldDataType::Double},
    {"99,999,999.99999", TFieldDataType::Double},
    {"999,999,999,999.99", TFieldDataType::Double},
    {"99,999,999", TFieldDataType::Double},
    {"999.99", TFieldDataType::Double},
    {"i,iii", TFieldDataType::Integer},
    {"i,iii,iii", TFieldDataType::LongInt},
    {"iii,iii,iii,iii", TFieldDataType::Double},
    {"iii,iii,iii.ii", TFieldDataType::Double},
    {"iii,iii,iii,iii.ii", TFieldDataType::LongInt},
    {"ii,iii,iii,iii.ii", TFieldDataType::Double},
    {"999", TFieldDataType::LongInt},
    {"9,999", TFieldDataType::LongInt},
    {"9,999,999", TFieldDataType::LongInt},
    {"9,999,999.99", TFieldDataType::Double},
    {"999,999,999", TFieldDataType::LongInt},
    {"99", TFieldDataType::Double},
    {"99.99", TFieldDataType::Double},
    {"999.99", TFieldDataType::Double},
    {"999.999", TFieldDataType::Double},
    {"9,999.99", TFieldDataType::Double},
    {"9,999,999.99", TFieldDataType::Double},
    {"99,999,999", TFieldDataType::Double},
    {"99,999,999.99", TFieldDataType::Double},
    {"99,999,999.9999", TFieldDataType::Double},
    {"9,999,999,999.99", TFieldDataType::Double},
    {"999,999,999,999", TFieldDataType::Double},
    {"999,999,999,999.99", TFieldDataType::Double},
};

// Digits and decimals of the numeric edits by field type.
struct NumEditRow {
    int Type;
    int Digits;
    int Decimals;
};
// Searched by Type, so the rows may stand in any order and the numbers may have gaps; were a type
// listed twice, the first row would win.
constexpr NumEditRow kNumEdits[] = {
    {4, 8, 2},  {5, 8, 4},  {6, 8, 5},  {7, 12, 2}, {35, 12, 2}, {9, 3, 2},   {24, 3, 2},
    {16, 2, 0}, {22, 2, 0}, {17, 3, 0}, {23, 2, 2}, {25, 3, 3},  {26, 4, 0},  {27, 4, 2},
    {28, 7, 2}, {29, 8, 0}, {30, 8, 2}, {31, 8, 4}, {32, 9, 2},  {33, 10, 2}, {34, 12, 0},
};

std::string UpperTrim(const std::string& s) {
    return UpperStr(TrimBoth(s));
}

// One or two characters pass here, and the range is left to the caller. ParseDateTimeText itself
// insists on two for the minutes, so "8:05" is accepted and "08:5" is not.
bool ParseTwoDigits(std::string_view s, int& value) {
    if (s.empty() || s.size() > 2) return false;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

// The reference is writable: the factor stays 1.0 until a caller assigns to it, and ScaleByDpi
// then uses the new value at once.
double& DpiFactor() {
    static double factor = 1.0;
    return factor;
}

// Fills only the caller's variable and leaves DpiFactor alone. 120 pixels per inch give 1.25 and
// true; 96 or fewer give 1.0 and false.
bool GetDpiFactor(int pixelsPerInch, double& factor) {
    factor = 1.0;
    if (pixelsPerInch <= 96) return false;
    factor = pixelsPerInch / 96.0;
    return true;
}

int ScaleByDpi(int pixels) {
    // Rounds to the nearest pixel, halves away from zero: 10 pixels at 1.25 are 12.5 and become
    // 13.
    return static_cast<int>(std::lround(pixels * DpiFactor()));
}

std::string FitTextEllipsis(const std::string& text, int width,
                            const std::function<int(const std::string&)>& measure) {
    std::u32string chars = utf8::Decode(TrimBoth(text));
    // Five units of margin are kept in both tests, and the loop below sets aside ten more for the
    // dots. At width 100 a text measuring 95 stays whole; a wider one loses characters until it
    // measures 85 or less. If none are left, the result is "..." whatever the width.
    if (width >= measure(utf8::Encode(chars)) + 5) return utf8::Encode(chars);
    while (!chars.empty() && width - 10 < measure(utf8::Encode(chars)) + 5) chars.pop_back();
    return utf8::Encode(chars) + "...";
}

// The first "." after the "@" counts, so a name with a point before the "@" is an address
// too ("jens.hansen@firma.dk").
bool LooksLikeEmail(const std::string& text) {
    const std::u32string t = utf8::Decode(TrimBoth(text));
    const std::size_t at = t.find(U'@');
    if (at == std::u32string::npos) return false;
    const std::size_t dot = t.find(U'.', at + 1);
    if (dot == std::u32string::npos) return false;
    // 1-based positions as the rule states them.
    const std::size_t a = at + 1;
    const std::size_t p = dot + 1;
    return p > 1 && a > 1 && a + 1 < p && p + 1 < t.size();
}

std::int32_t StrToIntIfDigits(const std::string& text) {
    if (!IsDigits(text)) return 0;
    std::int32_t value = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits too large for 32 bits give 0 as well, for example "3000000000", so 0 does not prove
    // that the text held a zero.
    return (ec == std::errc() && p == text.data() + text.size()) ? value : 0;
}

double ParseDateTimeText(const std::string& dateText, const std::string& timeText,
                         double defaultValue) {
    const double date = ParseDateText(dateText, defaultValue);
    // Getting defaultValue back is how a failed date shows, so a real date equal to it is also
    // returned without its time.
    if (date == 0 || date == defaultValue) return defaultValue;
    const std::string time = TrimBoth(timeText);
    const std::size_t colon = time.find(':');
    int hour = 0, minute = 0;
    if (colon == std::string::npos ||
        !ParseTwoDigits(std::string_view(time).substr(0, colon), hour) ||
        !ParseTwoDigits(std::string_view(time).substr(colon + 1), minute) ||
        time.size() - colon - 1 != 2 || hour > 23 || minute > 59)
        return defaultValue;
    // The time is a fraction of a day: 12:30 is 750 minutes and adds about 0.5208.
    return date + (hour * 60 + minute) / 1440.0;
}

// Either time may be the later one, and seconds are ignored, but both must lie in the same hour of
// the same day.
bool IsNextMinute(double a, double b) {
    int ya, ma, da, ha, na, sa, msa, yb, mb, db, hb, nb, sb, msb;
    DecodeOleDate(a, ya, ma, da, ha, na, sa, msa);
    DecodeOleDate(b, yb, mb, db, hb, nb, sb, msb);
    if (ya != yb || ma != mb || da != db || ha != hb) return false;
    return na - nb == 1 || nb - na == 1;
}

const PictureFieldSpec* PictureFieldType(int fieldType) {
    if (fieldType < 0 || fieldType >= static_cast<int>(std::size(kPictureFields))) return nullptr;
    // The field type is the row index, so inserting or moving a row changes the format of the
    // types after it. The pointer is to constant data that the caller must not free.
    return &kPictureFields[fieldType];
}

int MaskDecimals(const std::string& mask) {
    const std::size_t dot = mask.find('.');
    // Counts what follows the first point: "99,999,999.9999" gives 4, and a mask without a point
    // gives 0.
    return dot == std::string::npos ? 0 : static_cast<int>(utf8::Length(mask.substr(dot + 1)));
}

bool GetPictureFieldSettings(int fieldType, PictureFieldSettings& settings) {
    const PictureFieldSpec* def = PictureFieldType(fieldType);
    // An unknown type leaves settings untouched, so the caller must look at the result first.
    if (!def) return false;
    settings.Mask = def->Mask;
    settings.DataType = def->DataType;
    // Rows 0 to 2 are the plain text masks; the number masks start at 3.
    settings.RightAligned = fieldType >= 3;
    settings.DecimalPlaces = fieldType >= 3 ? MaskDecimals(def->Mask) : 0;
    // Commas and the point count too: "99,999,999.99" allows 13 characters.
    settings.MaxLength = static_cast<int>(utf8::Length(def->Mask));
    return true;
}

// The values are given by position, so they depend on the field order of EditFieldSpec. An
// unlisted type gets false, false and 0.
EditFieldSpec EditType(int fieldType) {
    switch (fieldType) {
        case 0:
            return {true, true, 3};
        case 1:
            return {true, true, 12};
        case 2:
            return {true, false, 9};
        case 3:
            return {true, false, 30};
        default:
            return {false, false, 0};
    }
}

bool NumEditDigits(int fieldType, int& digits, int& decimals) {
    for (const NumEditRow& row : kNumEdits) {
        if (row.Type == fieldType) {
            digits = row.Digits;
            decimals = row.Decimals;
            return true;
        }
    }
    // Here digits and decimals still hold what the caller put in them.
    return false;
}

int NumEditMaxLength(int digits, int decimals) {
    int length = digits;
    // Room for thousands separators, needed from four digits on. With 8 digits and 2 decimals the
    // length is 8 + 2 + 3 = 13, the last 3 being the point and the decimals.
    if (digits >= 4) length += digits / 3;
    if (decimals > 0) length += decimals + 1;
    return length;
}

std::string BoolToControlStr(bool value) {
    return value ? "@@TRUE@@" : "@@FALSE@@";
}

void RejectAmpersandKey(char32_t& key) {
    // The key is cleared through the reference, so a caller sees 0 in place of a rejected key.
    if (key == U'&') key = 0;
}

void RejectDigitKey(char32_t& key) {
    if (key >= U'0' && key <= U'9') key = 0;
}

// Case and surrounding blanks do not count. Among equal items the first is chosen, and -1 means
// that none matched.
int SelectComboIndex(const std::vector<std::string>& items, const std::string& text) {
    const std::string wanted = UpperTrim(text);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (UpperTrim(items[i]) == wanted) return static_cast<int>(i);
    return -1;
}

// The result does not tell which list matched, so isins and names must run in parallel, with the
// same paper at the same index. A match in isins wins over one in names.
int PaperComboIndex(const std::vector<std::string>& isins, const std::vector<std::string>& names,
                    const std::string& text) {
    const int byIsin = SelectComboIndex(isins, text);
    return byIsin >= 0 ? byIsin : SelectComboIndex(names, text);
}

bool UseCustomerList() {
    const std::string ini = ResolvePath(ProgramFolder() + "Indstillinger/LY.INI");
    const bool userMayChoose = ReadIniBool(ini, "Kundeliste", "VaelgBrugKundeliste", true);
    // This switch picks the source: when it is false, LY.INI alone decides and ReadRegIniBool is
    // not asked.
    if (userMayChoose)
        return ReadRegIniBool(0, "", 0, "Kundeliste", "BrugKundeliste", ini, "Kundeliste",
                              "BrugKundeliste", false, true);
    return ReadIniBool(ini, "Kundeliste", "BrugKundeliste", true);
}

bool GetExcelPath(std::string& path) {
    path = "libxlsxwriter";
    return true;
}

// The row and column come from the caller, while the scroll position is read from the table. The
// caller owns the returned object.
std::unique_ptr<THuskTabObj> SaveTablePos(const TTablePosition& table, int row, int col) {
    auto pos = TBusinessObj::Create<THuskTabObj>(nullptr);
    pos->TopRow = table.GetTopRow();
    pos->LeftCol = table.GetLeftCol();
    pos->CurRow = row;
    pos->CurCol = col;
    return pos;
}

void RestoreTablePos(TTablePosition& table, bool remember, THuskTabObj& pos) {
    if (remember) {
        // Redrawing is off while the position changes in several steps, and must be turned on
        // again before the final repaint.
        table.SetAllowRedraw(false);
        table.SetTopRow(pos.TopRow);
        table.SetLeftCol(pos.LeftCol);
        const int lines = table.LineCount();
        // The table may have shrunk since the position was saved: with 10 lines a saved row 12
        // becomes 9, in pos as well. An empty table has no row to go to.
        if (lines > 0) {
            while (pos.CurRow >= lines) --pos.CurRow;
            table.GoToCell(pos.CurRow, pos.CurCol);
        }
        table.SetAllowRedraw(true);
    } else {
        table.GoToCell(0, 0);
    }
    table.SetLeftCol(0);
    table.RepaintTable();
}

}  // namespace lyro::app
