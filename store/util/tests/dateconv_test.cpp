#include "store/util/dateconv.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string>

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

// The day and month text and the year as the full decoding gives them, for every day from 1900
// to 2100 at times through the day (one that rounds up to the next midnight included) and at
// the edges of the date range.
TEST(DateConversions, DayMonthAndYearAsTheFullDecodingForEveryDayAndTheEdges) {
    auto twoDigits = [](int v) {
        std::string s = std::to_string(v);
        while (s.size() < 2) s = "0" + s;
        return s;
    };
    auto expectAsDecoded = [&](double d) {
        int y, m, day, h, mi, s, ms;
        DecodeOleDate(d, y, m, day, h, mi, s, ms);
        ASSERT_EQ(DateToDdmm(d), twoDigits(day) + twoDigits(m)) << d;
        ASSERT_EQ(YearOfDate(d), y) << d;
    };
    const double times[] = {0.0, 0.25, 0.5, 0.999, 0.99999999, 0.999999999};
    for (double day = EncodeOleDate(1900, 1, 1); day <= EncodeOleDate(2100, 12, 31); day += 1)
        for (const double t : times) expectAsDecoded(day + t);
    const double edges[] = {0.0,
                            -0.0,
                            0.5,
                            -0.5,
                            1.0,
                            -1.0,
                            -693593.0,
                            2958465.0,
                            2958464.99999,
                            1e300,
                            -1e300,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (const double d : edges) expectAsDecoded(d);
}

// "/" in a format is the date separator, "-" in Danish, whatever the machine's locale; "." and
// every other character stand as written; "mm" after an hour is the minute.
TEST(FormatOleDate, TheSlashIsTheDanishDateSeparator) {
    const double moment = EncodeOleDate(2007, 2, 1, 9, 5, 7);
    struct Case {
        const char* format;
        const char* text;
    } cases[] = {
        {"dd/mm/yyyy", "01-02-2007"},
        {"DD/MM/YYYY", "01-02-2007"},
        {"dd/mm/yyyy, kl. hh:mm", "01-02-2007, kl. 09:05"},
        {"dd-mm-yyyy hh:nn:ss", "01-02-2007 09:05:07"},
        {"dd.mm.yyyy", "01.02.2007"},
        {"dd/mm", "01-02"},
        {"hh:mm", "09:05"},
    };
    const char* saved = std::setlocale(LC_ALL, nullptr);
    const std::string before = saved ? saved : "C";
    std::setlocale(LC_ALL, "da_DK.UTF-8");
    for (const Case& c : cases) EXPECT_EQ(FormatOleDate(c.format, moment), c.text) << c.format;
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(FormatOleDate("dd/mm/yyyy", EncodeOleDate(2009, 12, 31)),
              DateToText(EncodeOleDate(2009, 12, 31)));
}

// Every format the program writes, at the edges of the date-time range: 0 (no date) shows the
// epoch, 30-12-1899; a leap day; the first and last years a date-time value can hold; a time
// that rounds up to the next day; values outside the range show the epoch too.
TEST(FormatOleDate, TheProgramsFormatsAtTheEdges) {
    const double leapDay = EncodeOleDate(2008, 2, 29, 23, 59, 58);
    const double first = EncodeOleDate(100, 1, 1);
    const double last = EncodeOleDate(9999, 12, 31, 23, 59, 59);
    const double roundsUp = EncodeOleDate(2009, 12, 31) + (86400000.0 - 0.4) / 86400000.0;
    struct Case {
        const char* format;
        double moment;
        const char* text;
    } cases[] = {
        {"dd-mm-yyyy", 0, "30-12-1899"},
        {"dd.mm.yyyy", 0, "30.12.1899"},
        {"hh:nn:ss", 0, "00:00:00"},
        {"dd-mm-yyyy", 1, "31-12-1899"},
        {"dd-mm-yyyy", -1, "29-12-1899"},
        {"dd-mm-yyyy (hh:nn)", leapDay, "29-02-2008 (23:59)"},
        {"dd-mm-yyyy hh:nn:ss", leapDay, "29-02-2008 23:59:58"},
        {"dd-mm", leapDay, "29-02"},
        {"ddmmyyyy", leapDay, "29022008"},
        {"ddmm", leapDay, "2902"},
        {"dd.mm.yyyy", first, "01.01.0100"},
        {"dd-mm-yyyy, kl. hh:mm", last, "31-12-9999, kl. 23:59"},
        {"hh.nn.ss ", last, "23.59.59 "},
        {"dd-mm-yyyy hh:nn:ss", roundsUp, "01-01-2010 00:00:00"},
        {"dd-mm-yyyy", 1e300, "30-12-1899"},
        {"dd-mm-yyyy", std::numeric_limits<double>::quiet_NaN(), "30-12-1899"},
        {"Udskrift dd-mm-yyyy hh.mm.ss.pdf", leapDay, "Udskrift 29-02-2008 23.59.58.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatOleDate(c.format, c.moment), c.text) << c.format << " " << c.moment;
    // The day alone agrees with the full decoding at every edge.
    for (double d : {0.0, 1.0, leapDay, first, last, roundsUp})
        EXPECT_EQ(DateToText(d), FormatOleDate("dd-mm-yyyy", d)) << d;
}

// Parts from elsewhere (a file's time, a grid's day count): each part padded as printf's "%02d"
// and "%04d" pad it, a part out of range keeping its digits and sign.
TEST(FormatDateTime, PartsPaddedAsPrintfPadsThem) {
    std::tm local{};
    local.tm_year = 2009 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 7;
    local.tm_hour = 8;
    local.tm_min = 5;
    local.tm_sec = 3;
    EXPECT_EQ(FormatDateTime("dd.mm.yyyy", DateTimePartsOf(local)), "07.12.2009");
    EXPECT_EQ(FormatDateTime("dd-mm-yyyy hh:mm:ss", DateTimePartsOf(local)), "07-12-2009 08:05:03");
    struct Case {
        TDateTimeParts parts;
        const char* format;
        const char* text;
    } cases[] = {
        {{2009, 1, 2, 0, 0, 0}, "dd-mm-yyyy", "02-01-2009"},
        {{999, 1, 2, 0, 0, 0}, "yyyy", "0999"},
        {{12345, 1, 2, 0, 0, 0}, "yyyy", "12345"},
        {{-5, 1, 2, 0, 0, 0}, "yyyy", "-005"},
        {{2009, 1, 123, 0, 0, 0}, "dd", "123"},
        {{2009, 1, -1, 0, 0, 0}, "dd", "-1"},
        {{0, 0, 0, 7, 9, 0}, "hh:mm", "07:09"},
        {{0, 0, 0, 7, 9, 0}, "HH:NN", "07:09"},
        {{2009, 3, 4, 0, 0, 0}, "DD/MM/YYYY", "04-03-2009"},
    };
    for (const Case& c : cases) {
        char expected[32];
        EXPECT_EQ(FormatDateTime(c.format, c.parts), c.text) << c.format;
        if (std::string(c.format) == "yyyy") {
            std::snprintf(expected, sizeof expected, "%04d", c.parts.Year);
            EXPECT_EQ(FormatDateTime("yyyy", c.parts), expected);
        }
    }
}

}  // namespace
}  // namespace lyro
