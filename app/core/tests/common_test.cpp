/*
 * Checks the small core helpers that turn typed text, field types, combo lists, screen scale and
 * stored settings into values for the forms. Most tests hand fixed inputs to free functions and
 * compare the results, with rows in tables where many inputs share one check. The table-position
 * test runs save and restore against a fake that records the calls, and the customer-list test
 * changes the stored settings step by step. DpiFactor() is state shared by the whole process, so
 * the test that changes it puts it back.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "app/core/controltext.h"
#include "app/core/fieldtypes.h"
#include "app/core/installation.h"
#include "app/core/momenttext.h"
#include "app/core/screen.h"
#include "app/core/tablepos.h"
#include "app/core/testing/fixture.h"
#include "app/core/textchecks.h"
#include "domain/undergruppe.h"
#include "store/settings/regini.h"
#include "store/settings/sysini.h"
#include "store/settings/sysregi.h"
#include "store/util/clock.h"
#include "store/util/utf8.h"

namespace lyro::app::test {
namespace {

TEST(Common, LooksLikeEmail) {
    // Blanks around the address do not count against it. Two characters after the point are
    // enough, one is not.
    const std::pair<const char*, bool> rows[] = {
        {"jens.hansen@firma.dk", true},  // a point before the "@" is allowed
        {"a@bc.de", true},
        {" a@bc.de ", true},
        {"a@b.c", false},   // the point is the second-last character
        {"@bc.de", false},  // begins with "@"
        {"a@.de", false},   // nothing between "@" and "."
        {"a@bcde", false},  // no point after the "@"
        {"jens.hansen", false},
        {"", false},
    };
    // The text is streamed into the message because one line checks all the rows, and a failure
    // must say which row it was.
    for (const auto& [text, ok] : rows) EXPECT_EQ(LooksLikeEmail(text), ok) << text;
}

TEST(Common, StrToIntIfDigits) {
    // Leading zeros are skipped and do not make the number octal.
    EXPECT_EQ(StrToIntIfDigits("0042"), 42);
    EXPECT_EQ(StrToIntIfDigits("2147483647"), 2147483647);
    // One above the largest 32-bit int gives 0, not a wrapped negative number.
    EXPECT_EQ(StrToIntIfDigits("2147483648"), 0);
    // This value is too large for 64 bits as well, so parsing into a wider integer and then
    // comparing would not be enough.
    EXPECT_EQ(StrToIntIfDigits("99999999999999999999"), 0);
    EXPECT_EQ(StrToIntIfDigits("-1"), 0);
    EXPECT_EQ(StrToIntIfDigits(""), 0);
}

TEST(Common, DateTimeTexts) {
    const double date = EncodeOleDate(2009, 3, 15);
    // An OLE date counts whole days and holds the time as a fraction of a day: 10:30 is 10 * 60 +
    // 30 = 630 of 1440 minutes.
    EXPECT_DOUBLE_EQ(ParseDateTimeText("15.03.2009", "10:30", -1), date + 630 / 1440.0);
    EXPECT_DOUBLE_EQ(ParseDateTimeText("15-03-2009", "7:05", -1), date + 425 / 1440.0);
    // The last argument comes back when either text is refused: here a date without separators,
    // then a day the month lacks, hour 24 and a one-digit minute.
    EXPECT_EQ(ParseDateTimeText("150309", "10:30", -1), -1);
    EXPECT_EQ(ParseDateTimeText("31.02.2009", "10:30", -1), -1);
    EXPECT_EQ(ParseDateTimeText("15.03.2009", "24:00", -1), -1);
    EXPECT_EQ(ParseDateTimeText("15.03.2009", "10:3", -1), -1);

    const double day = EncodeOleDate(2009, 3, 15);
    const auto at = [&](int h, int m) { return day + (h * 60 + m) / 1440.0; };
    // One minute apart is not enough when the hour changes between the two times.
    EXPECT_FALSE(IsNextMinute(at(10, 59), at(11, 0)));
    EXPECT_TRUE(IsNextMinute(at(11, 0), at(11, 1)));
    // The order of the two times does not matter.
    EXPECT_TRUE(IsNextMinute(at(11, 1), at(11, 0)));
    // Noon counts like any other hour.
    EXPECT_TRUE(IsNextMinute(at(12, 0), at(12, 1)));
    EXPECT_FALSE(IsNextMinute(at(11, 0), at(11, 2)));
    // Adding 1 moves the second time a whole day on, so the clock times are neighbours but the
    // dates differ.
    EXPECT_FALSE(IsNextMinute(at(11, 0), at(11, 1) + 1));
}

// A field type is asked by its name: a bare number does not compile where one is asked. The
// tables' types that no form names are reached by a cast.
static_assert(!std::is_convertible_v<int, TFieldType>);
static_assert(!std::is_invocable_v<decltype(EditType), int>);
// The two int& arguments fit the function, so only the first one can make the call invalid.
static_assert(!std::is_invocable_v<decltype(NumEditDigits), int, int&, int&>);
static_assert(!std::is_invocable_v<decltype(PictureFieldType), int>);

TEST(Common, FieldTypes) {
    const auto unnamed = [](int n) { return static_cast<TFieldType>(n); };
    const PictureFieldSpec* five = PictureFieldType(kRateType);
    // Stops the test here on null, since the next lines read through the pointer.
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(MaskDecimals(five->Mask), 5);
    EXPECT_EQ(std::string(five->Mask).size(), 16u);
    EXPECT_EQ(PictureFieldType(kIsinType)->DataType, TFieldDataType::String);
    EXPECT_EQ(std::string(PictureFieldType(kIsinType)->Mask).size(), 12u);
    EXPECT_EQ(PictureFieldType(unnamed(13))->DataType, TFieldDataType::LongInt);
    // A type without a picture gives null, so callers must check before they read the mask.
    EXPECT_EQ(PictureFieldType(unnamed(32)), nullptr);
    // The comma in a mask does not start the decimals.
    EXPECT_EQ(MaskDecimals("99,999"), 0);

    PictureFieldSettings field;
    ASSERT_TRUE(GetPictureFieldSettings(kRateType, field));
    EXPECT_EQ(field.DecimalPlaces, 5);
    EXPECT_EQ(field.MaxLength, 16);
    EXPECT_TRUE(field.RightAligned);
    // The same struct is filled again, so the call must also write false over the RightAligned
    // left true by the rate type.
    ASSERT_TRUE(GetPictureFieldSettings(kIsinType, field));
    EXPECT_FALSE(field.RightAligned);
    EXPECT_EQ(field.MaxLength, 12);
    EXPECT_EQ(field.DataType, TFieldDataType::String);
    EXPECT_FALSE(GetPictureFieldSettings(unnamed(40), field));

    // 13 is the length of 99.999.999,99: 8 digits, 2 group points, the comma and 2 decimals. Three
    // digits need no group point.
    EXPECT_EQ(NumEditMaxLength(8, 2), 13);
    EXPECT_EQ(NumEditMaxLength(3, 0), 3);
    int digits = 0, decimals = 0;
    ASSERT_TRUE(NumEditDigits(kAmountType, digits, decimals));
    EXPECT_EQ(digits, 12);
    EXPECT_EQ(decimals, 2);
    EXPECT_FALSE(NumEditDigits(unnamed(8), digits, decimals));

    EXPECT_EQ(EditType(kIsinType).MaxLength, 12);
    EXPECT_TRUE(EditType(kIsinType).UpperCase);
    EXPECT_FALSE(EditType(kVoucherType).UpperCase);
    EXPECT_FALSE(EditType(unnamed(7)).LeftAligned);
}

// Each named field type gives the fields it is named for what its comment promises: the text
// edits their length and case, the numeric edits their digits and decimals.
TEST(Common, NamedFieldTypes) {
    const struct {
        TFieldType type;
        int maxLength;
        bool upperCase;
    } texts[] = {
        {kCurrencyCodeType, 3, true},
        {kIsinType, 12, true},
        {kVoucherType, 9, false},
        {kNameType, 30, false},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(static_cast<int>(t.type));
        EXPECT_TRUE(EditType(t.type).LeftAligned);
        EXPECT_EQ(EditType(t.type).MaxLength, t.maxLength);
        EXPECT_EQ(EditType(t.type).UpperCase, t.upperCase);
    }
    PictureFieldSettings voucher;
    ASSERT_TRUE(GetPictureFieldSettings(kVoucherType, voucher));
    EXPECT_EQ(voucher.MaxLength, 9);
    EXPECT_EQ(voucher.DataType, TFieldDataType::String);

    // The rate type has 4 decimals here but 5 in its picture mask, so one count cannot stand in
    // for the other.
    const struct {
        TFieldType type;
        int digits;
        int decimals;
    } numbers[] = {
        {kPriceType, 8, 2},        {kRateType, 8, 4},      {kExchangeRateType, 8, 5},
        {kInterestRateType, 3, 3}, {kUnitSizeType, 4, 2},  {kShareCountType, 7, 2},
        {kCountType, 8, 2},        {kIntervalType, 12, 0}, {kAmountType, 12, 2},
    };
    for (const auto& n : numbers) {
        SCOPED_TRACE(static_cast<int>(n.type));
        // No row expects -1, whereas 0 is a real answer for kIntervalType, so a lookup that
        // returns true without setting the values is caught.
        int digits = -1, decimals = -1;
        ASSERT_TRUE(NumEditDigits(n.type, digits, decimals));
        EXPECT_EQ(digits, n.digits);
        EXPECT_EQ(decimals, n.decimals);
    }
}

TEST(Common, SmallControlHelpers) {
    EXPECT_EQ(BoolToControlStr(true), "@@TRUE@@");
    EXPECT_EQ(BoolToControlStr(false), "@@FALSE@@");
    char32_t key = U'&';
    // The key is passed by reference, and a refused key is set to 0.
    RejectAmpersandKey(key);
    EXPECT_EQ(key, 0u);
    key = U'7';
    RejectDigitKey(key);
    EXPECT_EQ(key, 0u);
    key = U'a';
    RejectDigitKey(key);
    EXPECT_EQ(key, U'a');
    // Case and outer blanks are ignored on the list's side too: " selskab " matches at index 1.
    EXPECT_EQ(SelectComboIndex({"Person", " selskab "}, "SELSKAB"), 1);
    EXPECT_EQ(SelectComboIndex({"Person"}, "Ingen"), -1);
    const std::vector<std::string> isins = {"DK0010244425", "DK0060534915"};
    const std::vector<std::string> names = {"Danske Bank", "Novo Nordisk B"};
    // The two lists run in parallel, and a match in either one gives the shared index.
    EXPECT_EQ(PaperComboIndex(isins, names, "dk0060534915"), 1);
    EXPECT_EQ(PaperComboIndex(isins, names, " danske bank"), 0);
    EXPECT_EQ(PaperComboIndex(isins, names, "Carlsberg"), -1);
    std::string path;
    EXPECT_TRUE(GetExcelPath(path));

    double factor = 0;
    // False means that no scaling is needed, but the factor is still set to 1.0. At 120 it is 120
    // / 96 = 1.25.
    EXPECT_FALSE(GetDpiFactor(96, factor));
    EXPECT_EQ(factor, 1.0);
    EXPECT_TRUE(GetDpiFactor(120, factor));
    EXPECT_EQ(factor, 1.25);
    DpiFactor() = 1.25;
    // 10 * 1.25 = 12.5 is rounded up to 13.
    EXPECT_EQ(ScaleByDpi(10), 13);
    // Later tests in this process would otherwise run with the scaled factor.
    DpiFactor() = 1.0;

    // One pixel per character.
    const auto width = [](const std::string& s) { return static_cast<int>(utf8::Length(s)); };
    // Outer blanks go even though all 7 characters would fit in 8.
    EXPECT_EQ(FitTextEllipsis("  abc  ", 8, width), "abc");
    // Room is kept for the ellipsis: at most Width - 15 pixels of text remain.
    EXPECT_EQ(FitTextEllipsis("abcdefghijklmnopqrstuvwxyz", 30, width), "abcdefghijklmno...");
    // 12 - 15 is below zero, so no letter remains and the ellipsis stands alone.
    EXPECT_EQ(FitTextEllipsis("abcdefghij", 12, width), "...");
}

// Keeps the scroll position in plain fields and writes the other changes to a log, so a test can
// check the order of the calls. Scrolling is not logged and must be checked through top and left.
class FakeTable : public TTablePosition {
  public:
    void SetAllowRedraw(bool allow) override { log += allow ? "redraw;" : "noredraw;"; }
    int GetTopRow() const override { return top; }
    void SetTopRow(int r) override { top = r; }
    int GetLeftCol() const override { return left; }
    void SetLeftCol(int c) override { left = c; }
    int LineCount() const override { return lines; }
    void GoToCell(int r, int c) override {
        log += "cell " + std::to_string(r) + "," + std::to_string(c) + ";";
    }
    void RepaintTable() override { log += "repaint;"; }
    int top = 0, left = 0, lines = 12;
    std::string log;
};

TEST(Common, TablePositions) {
    FakeTable table;
    table.top = 30;
    table.left = 2;
    // Row 40 lies beyond the fake's 12 lines, which the restore has to deal with. The caller owns
    // the saved object, and pos is valid only as long as it lives.
    const std::unique_ptr<THuskTabObj> saved = SaveTablePos(table, 40, 3);
    THuskTabObj& pos = *saved;
    EXPECT_EQ(pos.TopRow, 30);
    EXPECT_EQ(pos.LeftCol, 2);
    EXPECT_EQ(pos.Owner(), nullptr);

    table.top = 0;
    RestoreTablePos(table, true, pos);
    // The saved row 40 is cut to the last line, 12 - 1 = 11, and the cut value is written back to
    // the saved object.
    EXPECT_EQ(pos.CurRow, 11);
    EXPECT_EQ(table.top, 30);
    EXPECT_EQ(table.left, 0);
    // Redrawing is off while the cell moves, and the repaint comes after it is on again.
    EXPECT_EQ(table.log, "noredraw;cell 11,3;redraw;repaint;");

    table.log.clear();
    // With false the saved cell is not used: the table goes to its first cell and redrawing is not
    // switched.
    RestoreTablePos(table, false, pos);
    EXPECT_EQ(table.log, "cell 0,0;repaint;");
}

class CustomerListSetting : public CoreTest {};

// Each step builds on the settings left by the one before, so their order matters. With nothing
// stored the answer is true.
TEST_F(CustomerListSetting, UseCustomerList) {
    EXPECT_TRUE(UseCustomerList());
    const std::string ini =
        Write(ProgramDir() / "Indstillinger" / "ly.ini", "[Kundeliste]\r\nBrugKundeliste=0\r\n");
    EXPECT_FALSE(UseCustomerList());
    // The registry value wins over the 0 still in the INI file.
    WriteBoolToRegDB(0, CommonRegKey("Kundeliste"), "BrugKundeliste", true);
    EXPECT_TRUE(UseCustomerList());
    // With this entry false the answer follows the INI file's 0 again, though the registry still
    // says true.
    WriteIniBool(ini, "Kundeliste", "VaelgBrugKundeliste", false);
    EXPECT_FALSE(UseCustomerList());
}

}  // namespace
}  // namespace lyro::app::test
