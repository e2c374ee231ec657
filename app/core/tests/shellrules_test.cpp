// The pure rules of the shell's windows: centring, the busy windows' widths, two-digit-year
// completion and date checks, CPR serial filling, picture masks and the proportional panel.
#include <gtest/gtest.h>

#include "app/core/centring.h"
#include "app/core/datecompletion.h"
#include "app/core/picturemask.h"
#include "app/core/propanel.h"
#include "store/util/worddate.h"

namespace lyro::app::test {
namespace {

TEST(Centring, HalvesAreTruncatedBeforeTheyAreSubtracted) {
    // Expected places are written as owner edge plus half the owner minus half the window, so each
    // row shows its own arithmetic.
    struct Row {
        TRectI Owner;
        int W, H, Left, Top;
    };
    // The third row's height tells the two ways of rounding apart: 200 div 2 - 99 div 2 = 51,
    // while halving the difference 101 would give 50 and put the window one pixel higher.
    const Row rows[] = {
        {{100, 80, 640, 420}, 300, 120, 100 + 320 - 150, 80 + 210 - 60},
        {{0, 0, 101, 51}, 21, 11, 50 - 10, 25 - 5},  // 101 div 2 = 50, 21 div 2 = 10
        {{-500, 10, 300, 200}, 301, 99, -500 + 150 - 150, 10 + 100 - 49},
        {{0, 0, 100, 100}, 400, 300, 50 - 200, 50 - 150},  // larger than the owner: negative
    };
    for (const Row& r : rows) {
        int left = 0, top = 0;
        CentreOver(r.Owner, r.W, r.H, left, top);
        EXPECT_EQ(left, r.Left);
        EXPECT_EQ(top, r.Top);
    }
}

TEST(BusyWindows, WidthRules) {
    // These three fit the argument plus 50 with a floor of 300: 250 lands exactly on the floor,
    // and 251 is the first to pass it.
    EXPECT_EQ(BusyWindowWidth(60), 300);
    EXPECT_EQ(BusyWindowWidth(250), 300);
    EXPECT_EQ(BusyWindowWidth(251), 301);
    // Here too the halves are cut one by one: 150 - 30 = 120, whereas (300 - 61) div 2 would be
    // 119.
    EXPECT_EQ(CentredOffset(300, 61), 150 - 30);
    // Label 100 wide: client 136; a caption 200 wide needs window width - 60 >= 200: 260 from
    // 136 in steps of 10 gives 266.
    const auto width = [](const std::string& s) { return static_cast<int>(s.size()); };
    // The measuring function counts one pixel per character, so the caption's width is simply its
    // length and no font is needed.
    EXPECT_EQ(PopupClientWidth(100, 0, std::string(200, 'x'), width), 266);
    // The 8 counts towards the window's width, so one step fewer is enough: 256 + 8 - 60 = 204
    // covers 200, while 246 + 8 - 60 = 194 does not.
    EXPECT_EQ(PopupClientWidth(100, 8, std::string(200, 'x'), width), 256);
    // 136 - 60 = 76 is exactly the caption's width, so equality counts as fitting and no step of
    // 10 is added.
    EXPECT_EQ(PopupClientWidth(100, 0, std::string(76, 'x'), width), 136);  // fits at once
}

class DateRules : public ::testing::Test {
  protected:
    // A fixed day keeps the future and past rows independent of the clock. The rows below lie a
    // day or a year to either side of it, so changing it means working the tables out again.
    const TSimpleDate today{2009, 6, 15};
};

TEST_F(DateRules, ExpandTwoDigitYear) {
    struct Row {
        const char* Text;
        int Pivot;
        const char* Result;
    };
    // The pivot is the first year of a span of 100: 1920 covers 1920 to 2019, so 20 becomes 1920
    // and 19 becomes 2019, while 2010 covers 2010 to 2109 and turns 09 into 2109. The date is
    // judged after the century is chosen, which is why 290200 passes as 2000 but not as 1900. Text
    // that can't be completed comes back as it was.
    const Row rows[] = {
        {"150309", 1920, "15032009"},   {"15-03-09", 1920, "15-03-2009"},
        {"150320", 1920, "15031920"},   {"150319", 1920, "15032019"},
        {"150309", 2010, "15032109"},   {"290200", 1920, "29022000"},
        {"290200", 1900, "290200"},      // 1900 has no 29 February: unchanged
        {"15-0309", 1920, "15-0309"},    // one separator
        {"1-5-0309", 1920, "1-5-0309"},  // separators in the wrong places
        {"15032009", 1920, "15032009"},  // already four digits
        {"31022009", 1920, "31022009"}, {"15a309", 1920, "15a309"},
    };
    for (const Row& r : rows) EXPECT_EQ(ExpandTwoDigitYear(r.Text, r.Pivot), r.Result) << r.Text;
}

TEST_F(DateRules, CompletionByMode) {
    struct Row {
        TWhenModify Mode;
        const char* Text;
        const char* Result;
    };
    // The texts are ten characters wide, with two blanks where the longer year will go. In today's
    // own year the day decides, and today itself counts as neither future nor past, so 15-06-09
    // moves a whole century: to 2109 in one mode and to 1909 in the other.
    const Row rows[] = {
        {wmUseEpoch, "15-03-09  ", "15-03-2009"},
        {wmUseEpoch, "15-03-20  ", "15-03-1920"},
        {wmAlwaysFuture, "15-06-09  ", "15-06-2109"},  // today is not after today
        {wmAlwaysFuture, "16-06-09  ", "16-06-2009"},
        {wmAlwaysFuture, "15-06-08  ", "15-06-2108"},  // another year: the 100 years from now
        {wmAlwaysFuture, "15-06-10  ", "15-06-2010"},
        {wmAlwaysPast, "15-06-09  ", "15-06-1909"},
        {wmAlwaysPast, "14-06-09  ", "14-06-2009"},
        {wmAlwaysPast, "15-06-10  ", "15-06-1910"},
        {wmAlwaysPast, "15-06-08  ", "15-06-2008"},
        {wmUseEpoch, "31-02-09  ", "31-02-09  "},  // no date: left for the check
        {wmUseEpoch, "15-03-2009", "15-03-2009"},
    };
    for (const Row& r : rows) EXPECT_EQ(CompleteDate(r.Text, r.Mode, today), r.Result) << r.Text;
}

TEST_F(DateRules, Checks) {
    using R = DateCheckResult;
    struct Row {
        const char* Text;
        bool AllowEmpty;
        TRejectDates Reject;
        R Result;
    };
    // Today passes both rejections; only the day after or the day before is refused. The date
    // picture without digits is Empty or Invalid depending on AllowEmpty alone.
    const Row rows[] = {
        {"15-06-2009", false, rdFuture, R::Valid}, {"16-06-2009", false, rdFuture, R::Future},
        {"15-06-2009", false, rdPast, R::Valid},   {"14-06-2009", false, rdPast, R::Past},
        {"16-06-2009", false, rdPast, R::Valid},   {"31-02-2009", false, rdNone, R::Invalid},
        {"  -  -    ", true, rdNone, R::Empty},    {"  -  -    ", false, rdNone, R::Invalid},
        {"15-03-09", false, rdNone, R::Invalid},  // not completed: six digits are no date here
    };
    for (const Row& r : rows)
        EXPECT_EQ(CheckDateText(r.Text, r.AllowEmpty, r.Reject, today), r.Result) << r.Text;
    // IsValidDateText is wider than CheckDateText: it takes six bare digits, yet still refuses a
    // day that doesn't exist, such as 31 February.
    EXPECT_TRUE(IsValidDateText("150309"));
    EXPECT_TRUE(IsValidDateText("15-03-2009"));
    EXPECT_FALSE(IsValidDateText("31022009"));
}

TEST(CprRules, SerialFillingAndCodes) {
    struct Row {
        const char* Text;
        bool Filled;
        const char* After;
    };
    // Filling happens only when the six date digits stand alone, with or without trailing blanks.
    // A serial already begun, as in 15030912, is left untouched, and so is a date that is too
    // short.
    const Row rows[] = {
        {"150309    ", true, "1503090000"},  {"150309", true, "1503090000"},
        {"15030912  ", false, "15030912  "}, {"15030", false, "15030"},
        {"1503091234", false, "1503091234"},
    };
    for (const Row& r : rows) {
        // FillCprSerial changes the string it is given, so each row works on a copy and both the
        // result and the text afterwards are compared.
        std::string t = r.Text;
        EXPECT_EQ(FillCprSerial(t), r.Filled) << r.Text;
        EXPECT_EQ(t, r.After);
    }
    // The codes are 0 for accepted, 1 for a wrong length, 2 for a character that is no digit and 3
    // for a date that doesn't exist. No modulus 11 test takes part: the weighted sum of 1503090000
    // is 85, which 11 doesn't divide, and the answer is still 0.
    EXPECT_EQ(CheckCpr("1503090000"), 0);
    EXPECT_EQ(CheckCpr(" 1503091234 "), 0);
    EXPECT_EQ(CheckCpr("150309123"), 1);
    EXPECT_EQ(CheckCpr("15030912x4"), 2);
    EXPECT_EQ(CheckCpr("3102091234"), 3);
}

TEST(PictureMasks, NumericEntries) {
    // The mask is written with a comma for thousands and a point for decimals, but the entries and
    // the shown texts use the Danish way round.
    const TPictureMask mask("99,999,999.99");
    EXPECT_TRUE(mask.IsNumeric());
    EXPECT_EQ(mask.IntegerDigits(), 8);
    EXPECT_EQ(mask.Decimals(), 2);
    EXPECT_FALSE(mask.AllowsSign());
    // The limits come from the mask: 12345678 fills its eight integer digits and a ninth is
    // refused, and 1,234 fails because it has three decimals where the mask has two.
    const std::pair<const char*, bool> entries[] = {
        {"", true},        {"12345678", true}, {"123456789", false},
        {"1.234,5", true}, {"1,23", true},     {"1,234", false},
        {"-1", false},     {"1a", false},      {"1,2,3", false},
    };
    for (const auto& [entry, ok] : entries) EXPECT_EQ(mask.AcceptsNumericEntry(entry), ok) << entry;
    // An i in the mask admits a minus, but only in front of the digits.
    const TPictureMask sign("i,iii");
    EXPECT_TRUE(sign.AllowsSign());
    EXPECT_TRUE(sign.AcceptsNumericEntry("-123"));
    EXPECT_FALSE(sign.AcceptsNumericEntry("1-23"));
    EXPECT_FALSE(sign.AcceptsNumericEntry("1,5"));  // no decimals in the mask
    // RawEntry and MaskedText both pad to the mask's two decimals; only MaskedText puts in the
    // thousands points.
    EXPECT_EQ(mask.RawEntry(1234567.5), "1234567,50");
    EXPECT_EQ(mask.MaskedText(1234567.5), "1.234.567,50");
    EXPECT_EQ(TPictureMask("999.99").MaskedText(12.345), "12,35");
}

TEST(PictureMasks, TextCharacters) {
    // Positions count from 0, one per mask character: A takes letters and turns them into
    // capitals, ø included, X takes a percent sign too, 9 refuses a minus and i accepts one.
    const TPictureMask mask("AX9i");
    EXPECT_FALSE(mask.IsNumeric());
    char32_t out = 0;
    EXPECT_TRUE(mask.AcceptTextChar(0, U'd', out));
    EXPECT_EQ(out, U'D');
    EXPECT_TRUE(mask.AcceptTextChar(0, U'ø', out));
    EXPECT_EQ(out, U'Ø');
    EXPECT_FALSE(mask.AcceptTextChar(0, U'1', out));
    EXPECT_TRUE(mask.AcceptTextChar(1, U'%', out));
    EXPECT_FALSE(mask.AcceptTextChar(2, U'-', out));
    EXPECT_TRUE(mask.AcceptTextChar(3, U'-', out));
    EXPECT_FALSE(mask.AcceptTextChar(4, U'1', out));  // beyond the mask
}

TEST(PictureMasks, ParsingAndFixedDecimals) {
    double v = 0;
    EXPECT_TRUE(ParsePictureNumber(" 1.234.567,50 ", v));
    EXPECT_DOUBLE_EQ(v, 1234567.5);
    EXPECT_TRUE(ParsePictureNumber("-0,5", v));
    EXPECT_DOUBLE_EQ(v, -0.5);
    // The whole text must be a number: a lone sign or a trailing letter fails, and so does "inf",
    // which the C library's own number reading would accept.
    for (const char* bad : {"", "-", "abc", "1,2x", "inf"})
        EXPECT_FALSE(ParsePictureNumber(bad, v)) << bad;
    EXPECT_EQ(FixedDecimalsText(1234567.5, 2, true), "1.234.567,50");
    EXPECT_EQ(FixedDecimalsText(1234567.5, 2, false), "1234567,50");
    // The double nearest to 2.675 lies slightly below it, so the result is 2,67 and not 2,68.
    EXPECT_EQ(FixedDecimalsText(2.675, 2, false), "2,67");  // the amounts' rounding
    // 15 significant digits, the decimals padded.
    EXPECT_EQ(FixedDecimalsText(123456789012345.0, 2, false), "123456789012345,00");
    // Rounding to 15 significant digits comes before the decimals: 123456789012345.67 becomes
    // 123456789012346, and the two decimals are then only zeros.
    EXPECT_EQ(FixedDecimalsText(123456789012345.67, 2, true), "123.456.789.012.346,00");
}

// Children as (left, top, width, height).
using Rects = std::vector<TRectI>;

TEST(ProPanel, ThreeEqualColumnsKeepTheirShares) {
    TProPanelLayout layout(100, 50);
    Rects c = {{0, 5, 33, 20}, {33, 5, 33, 20}, {66, 5, 33, 20}};
    // The first call records each child's share of the panel, here 33 / 100 = 0.33, and the
    // columns; later calls build on that record.
    layout.Resize(pmHorizontal, 100, 50, c);
    EXPECT_EQ(layout.ColumnCount(), 3);
    layout.Resize(pmHorizontal, 1000, 50, c);
    // 0.33 x 1000 = 330 each, right edge 990; 1000 - 990 - margin 1 = 9 spread as 3 per column.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c[i].Width, 333);
        EXPECT_EQ(c[i].Left, 333 * i);
        EXPECT_EQ(c[i].Top, 5);
        EXPECT_EQ(c[i].Height, 20);
    }
    // The sizes are worked out from the recorded shares and not from the present 333, so going
    // back gives 0.33 x 100 = 33 again and repeated resizing doesn't drift.
    layout.Resize(pmHorizontal, 100, 50, c);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c[i].Left, 33 * i);
}

TEST(ProPanel, OverlappingChildrenJoinAColumnAndGapsAreKept) {
    TProPanelLayout layout(200, 100);
    // A label over an edit (one column, the edit starting 2 pixels in), and a button 20 to the
    // right.
    Rects c = {{10, 10, 80, 15}, {12, 30, 78, 20}, {110, 30, 60, 20}};
    layout.Resize(pmHorizontal, 200, 100, c);
    EXPECT_EQ(layout.ColumnCount(), 2);
    EXPECT_EQ(c[1].Left, 10);  // joined the label's column
    layout.Resize(pmHorizontal, 400, 100, c);
    // Widths: 0.4 x 400 = 160, 0.39 x 400 = 156, 0.3 x 400 = 120. The second shares the first's
    // left; the third follows the second at the recorded gap 110 - 10 - 78 = 22. Right edge
    // 10 + 156 + 22 + 120 = 308; margin 30; extra (400 - 308 - 30) div 2 = 31.
    EXPECT_EQ(c[0].Width, 191);
    // The extra 31 goes to each child of a column, not to the column once: 160 + 31, 156 + 31 and
    // 120 + 31.
    EXPECT_EQ(c[1].Width, 187);
    EXPECT_EQ(c[2].Width, 151);
    EXPECT_EQ(c[0].Left, 10);
    EXPECT_EQ(c[1].Left, 10);
    // The third child now ends at 219 + 151 = 370, which leaves the recorded margin of 30 to the
    // panel's edge at 400.
    EXPECT_EQ(c[2].Left, 10 + 187 + 22);
}

TEST(ProPanel, VerticalFollowsTheFormHeightAndNoneLeavesEverything) {
    TProPanelLayout layout(100, 100);
    Rects c = {{0, 0, 50, 50}, {0, 50, 50, 50}};
    layout.Resize(pmVertical, 100, 100, c);
    EXPECT_EQ(layout.RowCount(), 2);
    // Each row holds half of the height, so 200 gives 100 each and the second row starts at 100.
    // The width isn't touched in this mode.
    layout.Resize(pmVertical, 100, 200, c);
    EXPECT_EQ(c[0].Height, 100);
    EXPECT_EQ(c[1].Top, 100);
    EXPECT_EQ(c[1].Width, 50);
    TProPanelLayout none(100, 100);
    Rects d = {{5, 5, 10, 10}};
    none.Resize(pmNone, 100, 100, d);
    none.Resize(pmNone, 500, 500, d);
    EXPECT_EQ(d[0].Width, 10);
    TProPanelLayout empty(100, 100);
    Rects e;
    // Without children there is nothing to record, so the layout still waits for its first resize
    // afterwards.
    empty.Resize(pmBoth, 300, 300, e);
    EXPECT_TRUE(empty.FirstResize());
}

}  // namespace
}  // namespace lyro::app::test
