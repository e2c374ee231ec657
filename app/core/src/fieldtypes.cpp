/*
 * Answers questions about a field type from fixed tables: its picture mask and data type, how a
 * text edit treats it, and how many digits a numeric edit takes. The picture table is indexed by
 * the type's number, while the numeric edits are searched by a number stored in each row, so the
 * two cover different types. Nothing here keeps state, and a type without an entry is reported
 * through the return value.
 */
#include "app/core/fieldtypes.h"

#include <iterator>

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
    // Places before the decimal point only; NumEditMaxLength adds the decimals on top.
    int Digits;
    int Decimals;
};
// Rows are found by Type, not by position, so their order is free, but a number must not occur
// twice: the first match wins.
constexpr NumEditRow kNumEdits[] = {
    {4, 8, 2},  {5, 8, 4},  {6, 8, 5},  {7, 12, 2}, {35, 12, 2}, {9, 3, 2},   {24, 3, 2},
    {16, 2, 0}, {22, 2, 0}, {17, 3, 0}, {23, 2, 2}, {25, 3, 3},  {26, 4, 0},  {27, 4, 2},
    {28, 7, 2}, {29, 8, 0}, {30, 8, 2}, {31, 8, 4}, {32, 9, 2},  {33, 10, 2}, {34, 12, 0},
};

// The type's number, the tables' index.
constexpr int Number(TFieldType fieldType) {
    return static_cast<int>(fieldType);
}

}  // namespace

const PictureFieldSpec* PictureFieldType(TFieldType fieldType) {
    const int n = Number(fieldType);
    // Numeric edits go up to type 35, past the last mask at 31, so the index must be checked
    // before use.
    if (n < 0 || n >= static_cast<int>(std::size(kPictureFields))) return nullptr;
    return &kPictureFields[n];
}

int MaskDecimals(const std::string& mask) {
    const std::size_t dot = mask.find('.');
    // Counts characters after the first point: 99,999,999.9999 gives 4.
    return dot == std::string::npos ? 0 : static_cast<int>(utf8::Length(mask.substr(dot + 1)));
}

bool GetPictureFieldSettings(TFieldType fieldType, PictureFieldSettings& settings) {
    const PictureFieldSpec* def = PictureFieldType(fieldType);
    if (!def) return false;
    // Types 0 to 2 are the text masks at the head of the table; inserting a row there would shift
    // this limit.
    const bool number = Number(fieldType) >= 3;
    settings.Mask = def->Mask;
    settings.DataType = def->DataType;
    settings.RightAligned = number;
    settings.DecimalPlaces = number ? MaskDecimals(def->Mask) : 0;
    // Separators and the point count too: type 3, 99,999,999.99, gives 13.
    settings.MaxLength = static_cast<int>(utf8::Length(def->Mask));
    return true;
}

EditFieldSpec EditType(TFieldType fieldType) {
    switch (Number(fieldType)) {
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

bool NumEditDigits(TFieldType fieldType, int& digits, int& decimals) {
    for (const NumEditRow& row : kNumEdits) {
        if (row.Type == Number(fieldType)) {
            digits = row.Digits;
            decimals = row.Decimals;
            return true;
        }
    }
    // digits and decimals keep the caller's values here.
    return false;
}

int NumEditMaxLength(int digits, int decimals) {
    int length = digits;
    // One more place for each full three digits, from four digits up: 8 digits and 2 decimals give
    // 8 + 2, then 3 for the point and decimals, 13 in all.
    if (digits >= 4) length += digits / 3;
    if (decimals > 0) length += decimals + 1;
    return length;
}

}  // namespace lyro::app
