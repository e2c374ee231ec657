#include "store/util/dateconv.h"

#include <gtest/gtest.h>

#include "store/util/clock.h"
#include "store/util/exception.h"

namespace lyro {
namespace {

const double kDefault = -7;  // a default no real date equals

struct ParseCase {
    const char* text;
    const char* shown;  // "" for 0, "default" for the default
};

TEST(ParseDateText, SeparatorsLengthAndValidity) {
    const ParseCase cases[] = {
        {"15.03.2009", "15-03-2009"},
        {"15-03-2009", "15-03-2009"},
        {"15/03/2009", "15-03-2009"},
        {" 15032009 ", "15-03-2009"},
        {"29.02.2008", "29-02-2008"},
        {"150309", ""},  // day, month and a two-digit year: wrong length
        {"", ""},
        {"00000000", ""},  // not a positive number
        {"1503200a", ""},
        {"15 032009", ""},
        {"31022009", "default"},
        {"29.02.2009", "default"},
        {"15132009", "default"},
        {"00012009", "default"},
    };
    for (const auto& c : cases) {
        const double d = ParseDateText(c.text, kDefault);
        const std::string got = d == 0 ? "" : d == kDefault ? "default" : DateToText(d);
        EXPECT_EQ(got, c.shown) << c.text;
    }
}

TEST(DateConversions, WordDatesBothWays) {
    const double d = EncodeOleDate(2009, 12, 31, 13, 45);  // the time part is ignored
    EXPECT_EQ(DateToWordDate(d), 40176);
    EXPECT_EQ(WordDateToDate(40176), EncodeOleDate(2009, 12, 31));
    EXPECT_EQ(WordDateToDate(kNoWordDate), 0);
    EXPECT_EQ(DateToWordDate(0), kNoWordDate);  // 30-12-1899, before word dates begin
    EXPECT_EQ(DateToWordDate(EncodeOleDate(1900, 1, 1)), 0);
    EXPECT_EQ(DateToWordDate(EncodeOleDate(2079, 1, 1)), kNoWordDate);
}

TEST(DateConversions, YearsAndDayMonth) {
    const double d = EncodeOleDate(2008, 2, 29, 10, 0);
    EXPECT_EQ(YearOfDate(d), 2008);
    EXPECT_EQ(DateToDdmm(EncodeOleDate(2009, 12, 31)), "3112");
    EXPECT_EQ(AddOneYear(EncodeOleDate(2009, 3, 15, 12, 0)), EncodeOleDate(2010, 3, 15));
    EXPECT_EQ(AddOneYear(d), EncodeOleDate(2009, 2, 28));
    EXPECT_EQ(DateInYear("2009", d), 0);  // 29-02-2009 does not exist
    EXPECT_EQ(DateInYear("2009", EncodeOleDate(2004, 7, 1)), EncodeOleDate(2009, 7, 1));
}

}  // namespace
}  // namespace lyro
