// Dates, times and texts at the library boundary.
#include "bridge/dlldate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "store/util/clock.h"
#include "store/util/codec.h"
#include "store/util/exception.h"

namespace lyro {
namespace {

// Copies the array by its size, so a comparison also sees zero bytes, where a C string would have
// stopped.
std::string DateBytes(const TDato& d) {
    return std::string(d.Tekst, sizeof d.Tekst);
}

TEST(DateToDllDate, EightDigitsAndAZeroOrNineZeroBytes) {
    struct Case {
        double date;
        std::string expected;
    };
    // The time of day never reaches the text: 23:59:59 on 31 December still gives 31122009. Zero
    // and negative dates count as no date and give nine zero bytes.
    const Case cases[] = {
        {EncodeOleDate(2009, 3, 3, 9, 30), std::string("03032009") + '\0'},
        {EncodeOleDate(2009, 12, 31, 23, 59, 59), std::string("31122009") + '\0'},
        {EncodeOleDate(1900, 1, 1), std::string("01011900") + '\0'},
        {0.0, std::string(9, '\0')},
        {-3.5, std::string(9, '\0')},
    };
    for (const auto& c : cases) {
        TDato d;
        // Filled with 'x' beforehand so that a byte left unwritten, the closing zero included,
        // fails the comparison.
        std::memset(d.Tekst, 'x', sizeof d.Tekst);
        DateToDllDate(d, c.date);
        EXPECT_EQ(DateBytes(d), c.expected) << c.date;
    }
}

// The date as the transfer wrote it before it had its own day conversion: DecodeOleDate's day,
// month and year as "%02d%02d%04d".
std::string FormattedDay(double date) {
    std::string text(9, '\0');
    // Written as "not greater than zero" so that a NaN also returns the nine zero bytes.
    if (!(date > 0)) return text;
    int y, m, d, hh, mm, ss, ms;
    DecodeOleDate(date, y, m, d, hh, mm, ss, ms);
    char digits[32];
    // Printed into a wider buffer because %04d is a minimum width and a longer year would take
    // more digits. Only eight characters are copied, and the ninth byte stays zero from the
    // initialisation.
    std::snprintf(digits, sizeof digits, "%02d%02d%04d", d, m, y);
    std::memcpy(text.data(), digits, 8);
    return text;
}

TEST(DateToDllDate, EveryDayFrom1900To2100AndEveryEdgeAsDecodeOleDateFormatted) {
    // The late fractions lie on both sides of the last half millisecond before midnight, where
    // rounding to whole milliseconds either stays at 23:59:59.999 or carries into the next day.
    const double times[] = {
        0.0, 1e-9, 10.0 / 24, 0.5, 86399999.4999 / 86400000, 86399999.5 / 86400000, 0.9999999999};
    const int first = static_cast<int>(EncodeOleDate(1900, 1, 1));
    const int last = static_cast<int>(EncodeOleDate(2100, 12, 31));
    int failures = 0;
    // The failure count is tested once per day, so a systematic difference ends the run after at
    // most 11 reports: four from earlier days and seven times of the current one.
    for (int day = first; day <= last && failures < 5; ++day) {
        for (double time : times) {
            TDato d;
            DateToDllDate(d, day + time);
            if (DateBytes(d) != FormattedDay(day + time)) {
                ADD_FAILURE() << day + time << ": " << DateBytes(d).c_str();
                ++failures;
            }
        }
    }
    const double edges[] = {
        1e-9,      0.25,      0.9999999999,    1.0,       99.5, 100.0, 2958464.9999999,
        2958465.0, 2958465.5, 2958465.9999999, 2958466.0, 1e300};
    // These dates are checked only for agreement with FormattedDay; no literal text is pinned for
    // values as far out as 1e300.
    for (double date : edges) {
        TDato d;
        DateToDllDate(d, date);
        EXPECT_EQ(DateBytes(d), FormattedDay(date)) << date;
    }
}

// 14:05 gives 14 * 100 + 5 = 1405. Seconds are dropped, not rounded, so 23:59:59 is 2359. Midnight
// and the empty date both give 0 and cannot be told apart afterwards.
TEST(TimeToDllTime, HoursTimesHundredPlusMinutes) {
    EXPECT_EQ(TimeToDllTime(EncodeOleDate(2009, 3, 3, 9, 30)), 930);
    EXPECT_EQ(TimeToDllTime(EncodeOleDate(2009, 3, 3, 14, 5)), 1405);
    EXPECT_EQ(TimeToDllTime(EncodeOleDate(2009, 3, 3)), 0);
    EXPECT_EQ(TimeToDllTime(EncodeOleDate(2009, 3, 3, 23, 59, 59)), 2359);
    EXPECT_EQ(TimeToDllTime(0.0), 0);
}

// Copies at most nine bytes into a zeroed record, so an eight-digit text gets the closing zero
// that DateToDllDate writes.
TDato Dato(const std::string& nine) {
    TDato d{};
    std::memcpy(d.Tekst, nine.data(), nine.size() < 9 ? nine.size() : 9);
    return d;
}

TEST(DllDateToDate, EmptyDatesAreZeroAndRealDatesRoundTrip) {
    // Early dates do not survive the round trip: DateToDllDate writes 1 January 1900 as 01011900,
    // and that text reads back as 0.0.
    EXPECT_EQ(DllDateToDate(Dato("01011900")), 0.0);
    EXPECT_EQ(DllDateToDate(Dato(std::string(9, '\0'))), 0.0);
    EXPECT_EQ(DllDateToDate(Dato("08041900")), 0.0);  // the day before 9 April 1900
    EXPECT_EQ(DllDateToDate(Dato("09041900")), EncodeOleDate(1900, 4, 9));
    EXPECT_EQ(DllDateToDate(Dato("03032009")), EncodeOleDate(2009, 3, 3));
    // Characters that are no number take the defaults: day 1, month 1, year 1900.
    EXPECT_EQ(DllDateToDate(Dato("  032009")), EncodeOleDate(2009, 3, 1));
    TDato back;
    DateToDllDate(back, EncodeOleDate(2008, 2, 29));
    EXPECT_EQ(DllDateToDate(back), EncodeOleDate(2008, 2, 29));
}

// Named in Danish with the date read, as the calculation's own date errors are.
TEST(DllDateToDate, ImpossibleDayOrMonthIsAConversionError) {
    // Two zeros are a number and are refused as day 0, unlike the two blanks above, which take the
    // default day 1. The message prints plain numbers, so 00012009 is shown as 0-1-2009.
    const struct {
        const char* text;
        const char* message;
    } rows[] = {{"31022009", "Ugyldig dato: 31-2-2009"},
                {"00012009", "Ugyldig dato: 0-1-2009"},
                {"01132009", "Ugyldig dato: 1-13-2009"},
                {"29022009", "Ugyldig dato: 29-2-2009"}};
    for (const auto& row : rows) {
        try {
            (void)DllDateToDate(Dato(row.text));
            ADD_FAILURE() << row.text << " was read";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), row.message);
        }
    }
}

TEST(DllText, LongTextIsCutToWidthLessOneAndAlwaysEndsInZero) {
    char navn[31];
    std::memset(navn, 'x', sizeof navn);
    const std::string longName(35, 'N');
    SetDllText(navn, longName);
    EXPECT_EQ(std::string(navn), std::string(30, 'N'));
    EXPECT_EQ(navn[30], '\0');
    EXPECT_EQ(DllText(navn), std::string(30, 'N'));

    // Windows-1252 in the record: one byte per Danish letter, counted as one character.
    char valuta[4];
    // In UTF-8 each of these letters takes two bytes, so the cut must come after the conversion:
    // three bytes of the UTF-8 text would end in the middle of Ø.
    SetDllText(valuta, "ÆØÅæ");
    EXPECT_EQ(static_cast<unsigned char>(valuta[0]), 0xC6);
    EXPECT_EQ(static_cast<unsigned char>(valuta[2]), 0xC5);
    EXPECT_EQ(valuta[3], '\0');
    EXPECT_EQ(DllText(valuta), "ÆØÅ");

    // A short text leaves the bytes after its zero as they were.
    char isin[13];
    std::memset(isin, 'y', sizeof isin);
    SetDllText(isin, "DK01");
    // The length is given on both sides because the zero at index 4 would end a C string; index 5
    // is the untouched 'y'.
    EXPECT_EQ(std::string(isin, 6), std::string("DK01\0y", 6));
}

TEST(DllText, PlainAndDanishTextsGiveTheirWindows1252BytesCutAtEveryWidth) {
    const std::string texts[] = {"",       "DKK",    "USD",     "DK0010244508",
                                 "æbler",  "DKKø",   "Aktie Å", std::string(40, 'a') + "é",
                                 "\x7f~ ", "ABC\xff"};
    for (const auto& text : texts) {
        // The expected bytes come from the converter itself, so the field must agree with it even
        // for "\xff", which is not valid UTF-8.
        const std::string bytes = Utf8ToCp1252(text);
        for (std::size_t width = 1; width <= 45; ++width) {
            std::string field(width, 'z');
            SetDllText(field.data(), width, text);
            // One byte is kept for the zero: at width 1 nothing of the text fits, at width 4 "DKK"
            // fills the field, and at width 5 one 'z' remains behind the zero.
            const std::size_t n = std::min(bytes.size(), width - 1);
            EXPECT_EQ(field, bytes.substr(0, n) + '\0' + std::string(width - n - 1, 'z'))
                << text << " in " << width;
        }
    }
}

TEST(DllText, FieldWithoutZeroIsReadToItsEnd) {
    // No element is zero, so only the array's length of four can end the reading.
    const char field[4] = {'D', 'K', 'K', 'X'};
    EXPECT_EQ(DllText(field), "DKKX");
}

}  // namespace
}  // namespace lyro
