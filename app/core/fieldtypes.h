#pragma once
// The field types of the forms' edits: one number per kind of field that gives a text edit its
// length, case and alignment, a numeric edit its digits and decimals and a picture field its
// mask. The forms name the types they use (TFieldType); a bare number is no field type.
#include <string>

namespace lyro::app {

// The field types the forms use, each named for its fields. A type means one thing per kind of
// control: a text edit (EditType), a numeric edit (NumEditDigits) or a picture field
// (PictureFieldType); what it gives each kind the forms use it with is said beside it. The
// tables below hold more types than the forms name; a test reaches one as
// static_cast<TFieldType>(n).
enum class TFieldType : int {
    kCurrencyCodeType = 0,   // text: 3 characters, upper case
    kIsinType = 1,           // text: 12 characters, upper case
    kVoucherType = 2,        // text and picture "XXXXXXXXX": 9 characters
    kNameType = 3,           // text: 30 characters
    kPriceType = 4,          // number: 8 digits, 2 decimals
    kRateType = 5,           // number: 8 digits, 4 decimals (a movement's price)
    kExchangeRateType = 6,   // number: 8 digits, 5 decimals (a currency's rate)
    kInterestRateType = 25,  // number: 3 digits, 3 decimals
    kUnitSizeType = 27,      // number: 4 digits, 2 decimals
    kShareCountType = 28,    // number: 7 digits, 2 decimals
    kCountType = 30,         // number: 8 digits, 2 decimals (counts and unit sizes)
    kIntervalType = 34,      // number: 12 digits, no decimals
    kAmountType = 35,        // number: 12 digits, 2 decimals (amounts and nominal values)
};
// The forms name a type without the enumeration's name (app::kIsinType).
using enum TFieldType;

enum class TFieldDataType { String, Double, Integer, LongInt };

// A picture field's mask and data type by field type (0 to 31).
struct PictureFieldSpec {
    const char* Mask;
    TFieldDataType DataType;
};
// nullptr for a type outside the table (the field keeps its mask).
const PictureFieldSpec* PictureFieldType(TFieldType fieldType);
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
bool GetPictureFieldSettings(TFieldType fieldType, PictureFieldSettings& settings);

// A text edit by field type: types 0 to 3 are left-aligned with a length (0 none) and upper
// case for 0 and 1; other types are right-aligned and keep their length.
struct EditFieldSpec {
    bool LeftAligned;
    bool UpperCase;
    int MaxLength;  // 0: unchanged
};
EditFieldSpec EditType(TFieldType fieldType);

// A numeric edit by field type: its digits and decimals; false for a type outside the table.
bool NumEditDigits(TFieldType fieldType, int& digits, int& decimals);
// The maximum length of a numeric edit: digits, + digits div 3 from 4 digits on, + decimals
// + 1 with decimals.
int NumEditMaxLength(int digits, int decimals);

}  // namespace lyro::app
