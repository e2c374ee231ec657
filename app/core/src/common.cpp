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
constexpr NumEditRow kNumEdits[] = {
    {4, 8, 2},  {5, 8, 4},  {6, 8, 5},  {7, 12, 2}, {35, 12, 2}, {9, 3, 2},   {24, 3, 2},
    {16, 2, 0}, {22, 2, 0}, {17, 3, 0}, {23, 2, 2}, {25, 3, 3},  {26, 4, 0},  {27, 4, 2},
    {28, 7, 2}, {29, 8, 0}, {30, 8, 2}, {31, 8, 4}, {32, 9, 2},  {33, 10, 2}, {34, 12, 0},
};

std::string UpperTrim(const std::string& s) {
    return UpperStr(TrimBoth(s));
}

bool ParseTwoDigits(std::string_view s, int& value) {
    if (s.empty() || s.size() > 2) return false;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

double& DpiFactor() {
    static double factor = 1.0;
    return factor;
}

bool GetDpiFactor(int PixelsPerInch, double& Factor) {
    Factor = 1.0;
    if (PixelsPerInch <= 96) return false;
    Factor = PixelsPerInch / 96.0;
    return true;
}

int ScaleByDpi(int Pixels) {
    return static_cast<int>(std::lround(Pixels * DpiFactor()));
}

std::string FitTextEllipsis(const std::string& Text, int Width,
                            const std::function<int(const std::string&)>& Measure) {
    std::u32string chars = utf8::Decode(TrimBoth(Text));
    if (Width >= Measure(utf8::Encode(chars)) + 5) return utf8::Encode(chars);
    while (!chars.empty() && Width - 10 < Measure(utf8::Encode(chars)) + 5) chars.pop_back();
    return utf8::Encode(chars) + "...";
}

// The first "." after the "@" counts, so a name with a point before the "@" is an address
// too ("jens.hansen@firma.dk").
bool LooksLikeEmail(const std::string& Text) {
    const std::u32string t = utf8::Decode(TrimBoth(Text));
    const std::size_t at = t.find(U'@');
    if (at == std::u32string::npos) return false;
    const std::size_t dot = t.find(U'.', at + 1);
    if (dot == std::u32string::npos) return false;
    // 1-based positions as the rule states them.
    const std::size_t a = at + 1;
    const std::size_t p = dot + 1;
    return p > 1 && a > 1 && a + 1 < p && p + 1 < t.size();
}

std::int32_t StrToIntIfDigits(const std::string& Text) {
    if (!IsDigits(Text)) return 0;
    std::int32_t value = 0;
    const auto [p, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
    return (ec == std::errc() && p == Text.data() + Text.size()) ? value : 0;
}

double ParseDateTimeText(const std::string& DateText, const std::string& TimeText, double Default) {
    const double date = ParseDateText(DateText, Default);
    if (date == 0 || date == Default) return Default;
    const std::string time = TrimBoth(TimeText);
    const std::size_t colon = time.find(':');
    int hour = 0, minute = 0;
    if (colon == std::string::npos ||
        !ParseTwoDigits(std::string_view(time).substr(0, colon), hour) ||
        !ParseTwoDigits(std::string_view(time).substr(colon + 1), minute) ||
        time.size() - colon - 1 != 2 || hour > 23 || minute > 59)
        return Default;
    return date + (hour * 60 + minute) / 1440.0;
}

bool IsNextMinute(double A, double B) {
    int ya, ma, da, ha, na, sa, msa, yb, mb, db, hb, nb, sb, msb;
    DecodeOleDate(A, ya, ma, da, ha, na, sa, msa);
    DecodeOleDate(B, yb, mb, db, hb, nb, sb, msb);
    if (ya != yb || ma != mb || da != db || ha != hb) return false;
    return na - nb == 1 || nb - na == 1;
}

const PictureFieldSpec* PictureFieldType(int FieldType) {
    if (FieldType < 0 || FieldType >= static_cast<int>(std::size(kPictureFields))) return nullptr;
    return &kPictureFields[FieldType];
}

int MaskDecimals(const std::string& Mask) {
    const std::size_t dot = Mask.find('.');
    return dot == std::string::npos ? 0 : static_cast<int>(utf8::Length(Mask.substr(dot + 1)));
}

bool GetPictureFieldSettings(int FieldType, PictureFieldSettings& Settings) {
    const PictureFieldSpec* def = PictureFieldType(FieldType);
    if (!def) return false;
    Settings.Mask = def->Mask;
    Settings.DataType = def->DataType;
    Settings.RightAligned = FieldType >= 3;
    Settings.DecimalPlaces = FieldType >= 3 ? MaskDecimals(def->Mask) : 0;
    Settings.MaxLength = static_cast<int>(utf8::Length(def->Mask));
    return true;
}

EditFieldSpec EditType(int FieldType) {
    switch (FieldType) {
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

bool NumEditDigits(int FieldType, int& Digits, int& Decimals) {
    for (const NumEditRow& row : kNumEdits) {
        if (row.Type == FieldType) {
            Digits = row.Digits;
            Decimals = row.Decimals;
            return true;
        }
    }
    return false;
}

int NumEditMaxLength(int Digits, int Decimals) {
    int length = Digits;
    if (Digits >= 4) length += Digits / 3;
    if (Decimals > 0) length += Decimals + 1;
    return length;
}

std::string BoolToControlStr(bool Value) {
    return Value ? "@@TRUE@@" : "@@FALSE@@";
}

void RejectAmpersandKey(char32_t& Key) {
    if (Key == U'&') Key = 0;
}

void RejectDigitKey(char32_t& Key) {
    if (Key >= U'0' && Key <= U'9') Key = 0;
}

int SelectComboIndex(const std::vector<std::string>& Items, const std::string& Text) {
    const std::string wanted = UpperTrim(Text);
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (UpperTrim(Items[i]) == wanted) return static_cast<int>(i);
    return -1;
}

int PaperComboIndex(const std::vector<std::string>& Isins, const std::vector<std::string>& Names,
                    const std::string& Text) {
    const int byIsin = SelectComboIndex(Isins, Text);
    return byIsin >= 0 ? byIsin : SelectComboIndex(Names, Text);
}

bool UseCustomerList() {
    const std::string ini = ResolvePath(ProgramFolder() + "Indstillinger/LY.INI");
    const bool userMayChoose = ReadIniBool(ini, "Kundeliste", "VaelgBrugKundeliste", true);
    if (userMayChoose)
        return ReadRegIniBool(0, "", 0, "Kundeliste", "BrugKundeliste", ini, "Kundeliste",
                              "BrugKundeliste", false, true);
    return ReadIniBool(ini, "Kundeliste", "BrugKundeliste", true);
}

bool GetExcelPath(std::string& Path) {
    Path = "libxlsxwriter";
    return true;
}

std::unique_ptr<THuskTabObj> SaveTablePos(const TTablePosition& Table, int Row, int Col) {
    auto pos = TBusinessObj::Create<THuskTabObj>(nullptr);
    pos->TopRow = Table.GetTopRow();
    pos->LeftCol = Table.GetLeftCol();
    pos->CurRow = Row;
    pos->CurCol = Col;
    return pos;
}

void RestoreTablePos(TTablePosition& Table, bool Remember, THuskTabObj& Pos) {
    if (Remember) {
        Table.SetAllowRedraw(false);
        Table.SetTopRow(Pos.TopRow);
        Table.SetLeftCol(Pos.LeftCol);
        const int lines = Table.LineCount();
        if (lines > 0) {
            while (Pos.CurRow >= lines) --Pos.CurRow;
            Table.GoToCell(Pos.CurRow, Pos.CurCol);
        }
        Table.SetAllowRedraw(true);
    } else {
        Table.GoToCell(0, 0);
    }
    Table.SetLeftCol(0);
    Table.RepaintTable();
}

}  // namespace lyro::app
