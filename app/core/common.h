#pragma once
// Common routines of the forms that need no window: the screen factor, text fitting, the
// e-mail and digit checks, date-time texts, the field-type tables of the edit fields, key
// filters, combo matching, the customer-list setting and the memory of a table's position.
// (Dates, CPR and ISIN checks and the settings readers are in store/util and store/settings.)
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lyro {
class THuskTabObj;
}

namespace lyro::app {

// --- Screen ---

// The program-wide screen factor, 1.0 until start-up sets it.
double& DpiFactor();
// factor := 1.0, or pixels per inch / 96 above 96 (then true).
bool GetDpiFactor(int pixelsPerInch, double& factor);
// pixels times the screen factor, rounded to the nearest integer.
int ScaleByDpi(int pixels);
// The text trimmed; when it does not fit in width (its measured width + 5), characters are
// dropped from the end and "..." appended. measure gives a text's width in pixels.
std::string FitTextEllipsis(const std::string& text, int width,
                            const std::function<int(const std::string&)>& measure);

// --- Checks ---

// The text trimmed holds an "@" after its first character and a "." at least two characters
// after the "@" and before the last two characters ("a@bc.de").
bool LooksLikeEmail(const std::string& text);
// Its value when the text is non-empty, all digits and within a 32-bit integer; else 0.
std::int32_t StrToIntIfDigits(const std::string& text);

// --- Dates and times ---

// A date text (as ParseDateText) and a time "hh:mm": the date with that hour and minute;
// defaultValue when either part is not valid.
double ParseDateTimeText(const std::string& dateText, const std::string& timeText,
                         double defaultValue);
// Whether two moments lie on the same day and hour and their minutes differ by exactly one.
bool IsNextMinute(double a, double b);

// --- Field types ---

enum class TFieldDataType { String, Double, Integer, LongInt };

// A picture field's mask and data type by field type (0 to 31).
struct PictureFieldSpec {
    const char* Mask;
    TFieldDataType DataType;
};
// nullptr for a type outside the table (the field keeps its mask).
const PictureFieldSpec* PictureFieldType(int fieldType);
// The number of characters after the first "." of a mask; 0 without ".".
int MaskDecimals(const std::string& mask);
// Everything the field type sets on a picture field: types 0 to 2 are left-aligned text
// fields, 3 to 31 right-aligned numbers with the mask's decimals; the maximum length is the
// mask's. False for other types (the field keeps its mask).
struct PictureFieldSettings {
    std::string Mask;
    TFieldDataType DataType = TFieldDataType::Double;
    bool RightAligned = false;
    int DecimalPlaces = 0;
    int MaxLength = 0;
};
bool GetPictureFieldSettings(int fieldType, PictureFieldSettings& settings);

// A text edit by field type: types 0 to 3 are left-aligned with a length (0 none) and upper
// case for 0 and 1; other types are right-aligned and keep their length.
struct EditFieldSpec {
    bool LeftAligned;
    bool UpperCase;
    int MaxLength;  // 0: unchanged
};
EditFieldSpec EditType(int fieldType);

// A numeric edit by field type: its digits and decimals; false for a type outside the table.
bool NumEditDigits(int fieldType, int& digits, int& decimals);
// The maximum length of a numeric edit: digits, + digits div 3 from 4 digits on, + decimals
// + 1 with decimals.
int NumEditMaxLength(int digits, int decimals);

// --- Controls ---

// "@@TRUE@@" or "@@FALSE@@": a check box's value as a control text.
std::string BoolToControlStr(bool value);
// key filters: "&", or a digit, becomes no key (0).
void RejectAmpersandKey(char32_t& key);
void RejectDigitKey(char32_t& key);
// The index of the first item whose text, trimmed and upper-cased, equals text trimmed and
// upper-cased; -1 when none.
int SelectComboIndex(const std::vector<std::string>& items, const std::string& text);

// The index the ISIN and name combos of a paper list select for text: the paper whose ISIN
// matches, else the one whose name matches (trimmed, upper-cased), else -1.
int PaperComboIndex(const std::vector<std::string>& isins, const std::vector<std::string>& names,
                    const std::string& text);

// --- settings ---

// Whether customer numbers and the customer list are used (the product family's settings
// INI decides whether the user may choose).
bool UseCustomerList();
// The program writes Excel workbooks itself, so an Excel is always at hand: true, with path
// naming the writer.
bool GetExcelPath(std::string& path);

// --- table positions ---

// The grid of a table manager as far as a remembered position needs it.
class TTablePosition {
  public:
    virtual ~TTablePosition() = default;
    virtual void SetAllowRedraw(bool allow) = 0;
    virtual int GetTopRow() const = 0;
    virtual void SetTopRow(int row) = 0;
    virtual int GetLeftCol() const = 0;
    virtual void SetLeftCol(int col) = 0;
    virtual int LineCount() const = 0;
    virtual void GoToCell(int row, int col) = 0;
    virtual void RepaintTable() = 0;
};

// A new position object (no owner; the caller owns it) holding the grid's top row and
// leftmost column and the given row and column.
std::unique_ptr<THuskTabObj> SaveTablePos(const TTablePosition& table, int row, int col);
// With remember the grid scrolls to the remembered place and goes to the remembered cell (its
// row lowered in pos until it is below the line count); otherwise to cell 0, 0. Then the
// leftmost column becomes 0 and the grid is repainted.
void RestoreTablePos(TTablePosition& table, bool remember, THuskTabObj& pos);

}  // namespace lyro::app
