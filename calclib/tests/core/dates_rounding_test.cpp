// Date module and rounding helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "calclib/src/dates.h"
#include "calclib/src/errors.h"
#include "calclib/src/papers.h"
#include "calclib/src/rounding.h"
#include "calclib/testing/fixtures.h"

namespace lyro::calc {
namespace {

using testing::D;

// Checks date arithmetic and rounding by running small tables of inputs against expected results.
// Dates go in as eight-character texts of day, month and year, and results are turned back into
// text for comparison, read up to the first zero byte. LaegTilDato, LaegDageTil, RetDato and
// FlytMaaneder change a variable of the caller, so their tests read that variable after the call.
// The income-year tests compare two forms of the calculation with a rule written out in the test
// itself. One test releases the global state first to see the one-argument form fail.
std::string S(const TDato& d) {
    return std::string(d.Tekst);
}

// The sign tells where the second date lies: 1 when it is later than the first, -1 when it is
// earlier, 0 when they are equal.
TEST(Datoer, SammenlignDato) {
    struct Tilfaelde {
        const char* a;
        const char* b;
        int forventet;
    } tabel[] = {
        {"01012009", "31122009", 1}, {"31122009", "01012009", -1}, {"15032009", "15032009", 0},
        {"31121999", "01012000", 1}, {"", "01011900", 1},  // an empty text is day 0, one day before
                                                           // 1 January 1900
    };
    for (const auto& t : tabel) {
        EXPECT_EQ(SammenlignDato(D(t.a), D(t.b)), t.forventet) << t.a << " " << t.b;
    }
}

TEST(Datoer, DagNrFaktiskOgSplit) {
    EXPECT_EQ(DagNr(D("01011900")), 1);
    EXPECT_EQ(DagNr(D("01031900")), 60);  // 1900 is no leap year
    // 36524 days make up 1900 to 1999, and 31 + 29 + 1 more reach 1 March 2000, which is a leap
    // year.
    EXPECT_EQ(DagNr(D("01032000")), 36585);
    EXPECT_EQ(DagNr(D("")), 0);
    const BrudtDato b = SplitDato(D("28022009"));
    EXPECT_EQ(b.Dag, 28);
    // The split month counts from 0, so February is 1, and the split year counts from 1900, so
    // 2009 is 109. AarAf gives the full year instead.
    EXPECT_EQ(b.Maaned, 1);
    EXPECT_EQ(+b.Aar, 109);
    EXPECT_EQ(AarAf(D("28022009")), 2009);
    // The first day is left out and the last one counted: 31 days of January, 28 of February and 1
    // March make 60.
    EXPECT_EQ(DageMellem(D("31122008"), D("01032009")), 60);
}

TEST(Datoer, HeleAarMellem) {
    EXPECT_EQ(HeleAarMellem(D("15032006"), D("14032009")), 2);
    // A year is whole once the same day and month is reached, so 15 March counts where 14 March
    // does not.
    EXPECT_EQ(HeleAarMellem(D("15032006"), D("15032009")), 3);
    EXPECT_EQ(HeleAarMellem(D("15032009"), D("15032006")), -3);
}

TEST(Datoer, SkudaarOgDageIMaaned) {
    struct {
        // A month outside 1 to 12 has 0 days. Year 4000 has a February of 28 days although 2000
        // has 29, so the leap rule goes further than the usual 4, 100 and 400 steps.
        int maaned, aar, dage;
    } tabel[] = {{2, 2000, 29}, {2, 1900, 28}, {2, 4000, 28}, {2, 2008, 29}, {2, 2009, 28},
                 {13, 2009, 0}, {0, 2009, 0},  {4, 2009, 30}, {12, 2009, 31}};
    for (const auto& t : tabel) EXPECT_EQ(DageIMaaned(t.maaned, t.aar), t.dage) << t.maaned;
    EXPECT_EQ(ErSkudaar(2400), 1);
    EXPECT_EQ(ErSkudaar(2100), 0);
}

TEST(Datoer, LavDatoOgLaegTilDato) {
    // Day and month with two digits when 0-9, the year as its digits, cut at eight characters.
    const struct {
        int dag, maaned, aar;
        const char* tekst;
    } tabel[] = {{1, 2, 2009, "01022009"},   {9, 9, 1000, "09091000"},  {10, 10, 9999, "10109999"},
                 {99, 99, 2009, "99992009"}, {0, 0, 2009, "00002009"},  {1, 2, 999, "0102999"},
                 {1, 2, 10000, "01021000"},  {-1, 2, 2009, "-1022009"}, {100, 1, 2009, "10001200"},
                 {5, -3, 2009, "05-32009"}};
    for (const auto& t : tabel) EXPECT_EQ(S(LavDato(t.dag, t.maaned, t.aar)), t.tekst) << t.tekst;
    TDato d;
    // The last argument picks the unit: 1 for days, 2 for months, 3 for years. A day that the
    // target month lacks falls back to its last day, so 31 January plus one month is 28 February.
    LaegTilDato(d, 31, 1, 2009, 1, 2);
    EXPECT_EQ(S(d), "28022009");
    LaegTilDato(d, 1, 1, 2009, -1, 1);
    EXPECT_EQ(S(d), "31122008");
    LaegTilDato(d, 31, 12, 2009, 1, 1);
    EXPECT_EQ(S(d), "01012010");
    LaegTilDato(d, 29, 2, 2008, 1, 3);
    EXPECT_EQ(S(d), "28022009");
    LaegTilDato(d, 15, 11, 2009, 3, 2);
    EXPECT_EQ(S(d), "15022010");
}

TEST(Datoer, LaegDageTilGaarGennemSerial) {
    TDato d = D("28022009");
    LaegDageTil(d, 1);
    EXPECT_EQ(S(d), "01032009");
    // From 1 March 2009, 365 days back is 1 March 2008, and one more lands on the leap day.
    LaegDageTil(d, -366);
    EXPECT_EQ(S(d), "29022008");
    TDato tom = D("");
    // DagNr accepts an empty text as day 0, but adding days to one is refused, as is a day 32.
    EXPECT_THROW(LaegDageTil(tom, 1), EBeregningsFejl);
    TDato skaev = D("32012009");
    EXPECT_THROW(LaegDageTil(skaev, 1), EBeregningsFejl);
}

TEST(Datoer, DatoIAarOgSammenlignDagMaaned) {
    EXPECT_EQ(S(DatoIAar(2005, D("31122009"))), "31122005");
    EXPECT_EQ(S(DatoIAar(2005, D("30062009"))), "30062005");
    // The result keeps the date's distance to 2009: 1 July 2008 lies in the year before, so for
    // 2010 it becomes 1 July 2009.
    EXPECT_EQ(S(DatoIAar(2010, D("01072008"))), "01072009");
    EXPECT_EQ(SammenlignDagMaaned(D("15031999"), D("01072012")), 1);
    EXPECT_EQ(SammenlignDagMaaned(D("01072012"), D("01071999")), 0);
}

TEST(Datoer, IndkomstAar) {
    // Calendar-year period: the date's own year.
    for (const char* d : {"01011990", "15062005", "31122009", "29022008"}) {
        EXPECT_EQ(IndkomstAar(D(d), D("01012009"), D("31122009")), AarAf(D(d))) << d;
    }
    // Period from 1 July 2008 to 30 June 2009.
    EXPECT_EQ(IndkomstAar(D("15032005"), D("01072008"), D("30062009")), 2005);
    // 15 September is not before 1 July, so it is measured from the start: 2005 - 2008 + 2009 =
    // 2006. 15 March is measured from the end and stays 2005.
    EXPECT_EQ(IndkomstAar(D("15092005"), D("01072008"), D("30062009")), 2006);
    EXPECT_EQ(IndkomstAar(D("01072008"), D("01072008"), D("30062009")), 2009);
}

// The income year of many dates of one period, the period read once, is the one of the rule:
// measured from slut when the date's day and month come before start's, otherwise from start.
TEST(Datoer, IndkomstAarIGiverReglensAarForHverDagOgSkaeveTekster) {
    const char* perioder[][2] = {{"01012009", "31122009"},
                                 {"01072008", "30062009"},
                                 {"29022008", "28022009"},
                                 {"31122008", "30122009"},
                                 {"", ""},
                                 {"0101", "xx122009"}};
    for (const auto& periode : perioder) {
        const TDato start = D(periode[0]), slut = D(periode[1]);
        const IndkomstAarI indkomstAar(start, slut);
        const auto regel = [&](const TDato& d) {
            // Only a strictly earlier day and month uses slut. On the start's own day and month
            // the comparison gives 0 and start is used.
            return AarAf(d) - AarAf(SammenlignDagMaaned(d, start) == 1 ? slut : start) +
                   kIndkomstAar;
        };
        int fejl = 0;
        // 4392 days from 1 January 1999 run past the end of 2010, so three leap days are covered.
        // The loop gives up after five mismatches to keep the output short.
        for (int dag = 0; dag < 366 * 12 && fejl < 5; ++dag) {
            TDato d = D("01011999");
            LaegDageTil(d, dag);
            if (indkomstAar(d) != regel(d) || IndkomstAar(d, start, slut) != regel(d)) {
                ADD_FAILURE() << periode[0] << "-" << periode[1] << ": " << S(d);
                ++fejl;
            }
        }
        // Day counting cannot produce these texts, so they are tried separately: both forms must
        // follow the rule on short, out-of-range and non-digit input too.
        for (const char* d : {"", "3112", "00002009", "99999999", "ab12cd34", "01011900"}) {
            EXPECT_EQ(indkomstAar(D(d)), regel(D(d))) << periode[0] << " " << d;
        }
    }
}

// A text copy writes the source up to its first zero byte (at most size - 1 characters), then
// zero bytes to the end, for dates of every shape.
TEST(Datoer, KopierTekstAfDatoerStopperVedFoersteNul) {
    // The last literal is split in two because a hex escape takes in all hex digits that follow,
    // and would otherwise swallow the c and d.
    const char* kilder[] = {"03032009", "", "0303", "1234567",
                            ("ab\xff\x80\x01"
                             "cdX")};
    for (const char* kilde : kilder) {
        // With -1 no zero byte is placed, so the copy has to stop by size. The 'q' and 'z' fills
        // make a byte read too far, or left unwritten in the target, show up in the nine-byte
        // comparison.
        for (int nul = -1; nul < 9; ++nul) {
            TDato fra;
            std::memset(fra.Tekst, 'q', sizeof fra.Tekst);
            std::memcpy(fra.Tekst, kilde, std::strlen(kilde));
            if (nul >= 0) fra.Tekst[nul] = '\0';
            TDato til;
            std::memset(til.Tekst, 'z', sizeof til.Tekst);
            KopierTekst(til.Tekst, fra.Tekst);
            std::string forventet(9, '\0');
            for (std::size_t k = 0; k < 8 && fra.Tekst[k] != '\0'; ++k) forventet[k] = fra.Tekst[k];
            EXPECT_EQ(std::string(til.Tekst, 9), forventet) << kilde << " " << nul;
        }
    }
}

TEST(Datoer, IndkomstAarUdenCyklusKaster) {
    _FreeGlobals(3);
    // This form is given no period, so it throws once the globals are released.
    EXPECT_THROW(IndkomstAar(D("01012009")), EBeregningsFejl);
}

TEST(Datoer, RetDato) {
    int m = 14, d = 31;
    // Month and day are corrected in place: a month above 12 becomes 12, and the day is then cut
    // to what the month holds in that year.
    RetDato(2009, m, d);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(d, 31);
    m = 2, d = 31;
    RetDato(2008, m, d);
    EXPECT_EQ(d, 29);
    m = 0, d = 40;
    RetDato(2009, m, d);
    EXPECT_EQ(d, 31);
}

TEST(Datoer, FlytMaaneder) {
    struct {
        const char* fra;
        int n;
        const char* til;
    } tabel[] =
        {
            {"31032009", -6, "30092008"},  {"30092009", 6, "31032010"},
            {"15032009", -6, "15092008"},  {"31012009", 1, "28022009"},
            {"28022009", 1, "31032009"},  // the last day of February stays on month ends
            {"30012009", 1, "28022009"},   {"15112009", 3, "15022010"},
            {"31122009", -12, "31122008"},
        };
    for (const auto& t : tabel) {
        double s = SerialDato(D(t.fra));
        FlytMaaneder(s, t.n);
        EXPECT_EQ(S(DatoFraSerial(s)), t.til) << t.fra << " " << t.n;
    }
}

TEST(Datoer, SerialErOleDato) {
    EXPECT_EQ(SerialDato(1899, 12, 30), 0.0);
    // Serials count from 30 December 1899, which puts them one above DagNr: 1 January 1900 is 2
    // here and 1 there.
    EXPECT_EQ(SerialDato(1900, 1, 1), 2.0);
    EXPECT_EQ(SerialDato(2009, 1, 1), 39814.0);
    EXPECT_THROW(SerialDato(2009, 2, 29), EBeregningsFejl);
    EXPECT_THROW(SerialDato(2009, 13, 1), EBeregningsFejl);
}

TEST(Afrunding, Afrund) {
    struct {
        double x;
        int n;
        double forventet;
    } tabel[] = {
        {2.5, 0, 3.0},    {-2.5, 0, -3.0},    {2.345, 1, 2.3},
        {2.675, 2, 2.67}, {2.665, 2, 2.67},   {1.005, 2, 1.0},
        {0.125, 2, 0.13}, {-0.125, 2, -0.13}, {1234.5678, 3, 1234.568},
        {-1.25, 1, -1.3}, {-1.45, 1, -1.4},   {1e20, 2, 1e20},
    };
    for (const auto& t : tabel) EXPECT_EQ(Afrund(t.x, t.n), t.forventet) << t.x << " " << t.n;
    const double nul = Afrund(-0.004, 2);
    EXPECT_EQ(nul, 0.0);
    // Negative zero compares equal to 0.0, so the sign bit needs its own check.
    EXPECT_FALSE(std::signbit(nul));
    EXPECT_FALSE(std::signbit(Afrund(-0.4, 0)));
}

TEST(Afrunding, AfrundNed) {
    struct {
        double x, forventet;
    } tabel[] = {
        {1234.99, 1234}, {-10.30, -11}, {2.7, 2}, {-2.3, -3},
        {-2.0, -2},      {0.4, 0},      {0.0, 0}, {1849.9999999999998, 1850},
        {7.0, 7},        {-0.004, 0},
    };
    for (const auto& t : tabel) EXPECT_EQ(AfrundNed(t.x), t.forventet) << t.x;
    EXPECT_FALSE(std::signbit(AfrundNed(0.4)));
}

}  // namespace
}  // namespace lyro::calc
