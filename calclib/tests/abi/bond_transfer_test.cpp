// Bonds through the exported functions: the post-processing after the last movement, annual
// statements and the accrued interest of a trade.
#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "calclib/ro2009.h"
#include "calclib/testing/fixtures.h"

namespace lyro::testing {
namespace {

// Sends bonds and movements through the exported functions, reads back the annual rows they lead
// to, and checks accrued interest against worked cases. The helper here asks for the row count of
// a bond and then fetches every row, which lets the tests compare the whole list before and after
// a statement. The row tests need a prepared cycle and must send a bond before its movements; the
// interest tests pass all they need as arguments and create no globals.
std::vector<TDekAarligOplOblRec> Raekker(std::int32_t i) {
    std::vector<TDekAarligOplOblRec> r(static_cast<std::size_t>(_Count_AarligOplObligation(i)));
    for (std::size_t k = 0; k < r.size(); ++k) {
        _Modtag_TAarligOplObligationRec(&r[k], i, static_cast<std::int32_t>(k));
    }
    return r;
}

TEST(Obligation, EfterbehandlingDannerRaekkerForPerson1) {
    Kalenderaar2009 c(2, 0, 2);
    auto o = OblRec("DK0009918138", 2, 3);
    _OverFoer_TObligationRec(0, &o);
    auto m0 = OblBev(0, "01032007", 10000, 98);
    auto m1 = OblBev(0, "01032009", -4000, 101);
    _OverFoer_TBevagelseObligationRec(0, 0, &m0);
    EXPECT_EQ(_Count_AarligOplObligation(0), 0);  // the last movement is still missing
    _OverFoer_TBevagelseObligationRec(1, 0, &m1);

    auto r = Raekker(0);
    ASSERT_EQ(r.size(), 3u);
    for (std::size_t k = 0; k < r.size(); ++k) {
        // The unary plus turns the packed field into a plain value, since the assertions take
        // references and cannot bind to such a field.
        EXPECT_EQ(+r[k].Person, 0);
        // The first movement is in 2007 and the cycle ends in 2009, so k = 0, 1, 2 stand for 2007,
        // 2008 and 2009.
        EXPECT_EQ(+r[k].Aar, 2007 + static_cast<int>(k));
        EXPECT_EQ(std::string(r[k].Dato.Tekst), "3112" + std::to_string(2007 + k));
        // Until a statement arrives, a row holds 100 for price, index and currency rate, and no
        // interest.
        EXPECT_EQ(+r[k].Kurs, 100.0);
        EXPECT_EQ(+r[k].Indeks, 100.0);
        EXPECT_EQ(+r[k].ValKursUdb, 100.0);
        EXPECT_EQ(+r[k].Rente, 0.0);
        EXPECT_STREQ(r[k].Valuta, "DKK");
    }

    auto s = OblAarl(0, 2008, "31122008", 99.5);
    s.Indeks = 0;      // taken as 100
    s.ValKursUdb = 0;  // taken as 100
    s.Rente = 400;
    s.UdbytteKI = 3;
    // Row number 12 does not exist among the three rows; the call still works because the row is
    // found by person and year.
    _OverFoer_TAarligOplObligationRec(12, 0, &s);
    auto fremmed = OblAarl(1, 2008, "31122008", 55);  // person 2 has no rows: dropped
    _OverFoer_TAarligOplObligationRec(0, 0, &fremmed);
    r = Raekker(0);
    // Only the 2008 row has changed, and its price is 99.5 rather than the 55 sent for the other
    // person.
    EXPECT_EQ(+r[1].Kurs, 99.5);
    EXPECT_EQ(+r[1].Indeks, 100.0);
    EXPECT_EQ(+r[1].ValKursUdb, 100.0);
    EXPECT_EQ(+r[1].Rente, 400.0);
    EXPECT_EQ(+r[1].UdbytteKI, 3.0);
    EXPECT_EQ(+r[0].Kurs, 100.0);
    EXPECT_EQ(+r[2].Kurs, 100.0);

    // A bond without movements keeps the caller's records.
    auto tom = OblRec("DK0009922320", 0, 2);
    _OverFoer_TObligationRec(1, &tom);
    EXPECT_EQ(_Count_AarligOplObligation(1), 0);
    // Two bonds were prepared, so index 2 is the first one outside.
    EXPECT_THROW(_Count_AarligOplObligation(2), std::exception);
}

// Person 1 buys in 2008 and gets rows for 2008 and 2009, person 0 buys in 2009 and gets one: three
// rows, although the bond announced none. The two rows of 2009 share a date, so their order is
// left unchecked.
TEST(Obligation, BeggePersonerSorteretEfterDato) {
    Kalenderaar2009 c(2, 0, 1);
    auto o = OblRec("DK0009918138", 2, 0);
    _OverFoer_TObligationRec(0, &o);
    auto m0 = OblBev(1, "01032008", 1000, 98);
    auto m1 = OblBev(0, "01032009", 1000, 99);
    _OverFoer_TBevagelseObligationRec(0, 0, &m0);
    _OverFoer_TBevagelseObligationRec(1, 0, &m1);
    const auto r = Raekker(0);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(+r[0].Aar, 2008);
    EXPECT_EQ(+r[0].Person, 1);
    EXPECT_EQ(+r[1].Aar, 2009);
    EXPECT_EQ(+r[2].Aar, 2009);
}

// One case: trade date and coupon date as ddmmyyyy, the interest kind, the nominal amount, the
// rate in percent and the expected interest.
struct Rente {
    const char* handel;
    const char* termin;
    int tilskriv;
    double nominel, sats, forventet;
};

// Interest is nominal times rate times the part of a year since the last coupon, with the sign
// turned: 100000 x 4% x 181/365 = 1983.56. The coupon date only fixes day and month and is moved
// up to the trade, so 01.07.2000 counts as 01.07.2008 for a trade in March 2009. Days in a leap
// year are divided by 366.
TEST(Handelsrente, Tabel) {
    const Rente tabel[] = {
        {"01072009", "01012009", 1, 100000, 4, -1983.56},  // 181 / 365 of a year
        {"01062009", "15032009", 2, 100000, 5, -1068.49},  // since 15.03: 78 days
        {"15112009", "15032009", 2, 100000, 5, -835.62},   // since 15.09: 61 days
        {"01032009", "01072000", 1, 100000, 4, -2657.50},  // 184/366 + 59/365
        {"15052009", "31032000", 3, 100000, 4, -493.15},   // month ends: since 31.03
        {"01062009", "29022008", 1, 100000, 4, -1019.18},  // 29.02 -> 28.02.2009: 93 days
        {"01072009", "01012009", 7, 100000, 4, -1983.56},  // any other kind: yearly
        {"15082009", "15022009", 4, 100000, 4, -1983.56},  // monthly counts as yearly: 181 days
    };
    for (const auto& t : tabel) {
        const TDato h = D(t.handel), c = D(t.termin);
        // This comparison allows only a few units in the last place, so the result must already be
        // rounded to two decimals.
        EXPECT_DOUBLE_EQ(
            _BeregnObligationBevHandelsrente(nullptr, &h, &c, t.tilskriv, t.nominel, t.sats),
            t.forventet)
            << t.handel << " " << t.termin << " " << t.tilskriv;
    }
}

TEST(Handelsrente, PaaTermindagenErNulOgPositiv) {
    const TDato h = D("15032009"), c = D("15032001");
    const double r = _BeregnObligationBevHandelsrente(nullptr, &h, &c, 2, 100000, 5);
    EXPECT_EQ(r, 0.0);
    // Turning the sign of zero gives -0.0, which compares equal to 0.0, so the sign bit needs its
    // own check.
    EXPECT_FALSE(std::signbit(r));
}

// Covers an empty trade date, one with day 45 and month 13, and a null coupon date.
TEST(Handelsrente, UgyldigDatoKaster) {
    const TDato tom = D(""), c = D("15032001"), skaev = D("45132009");
    EXPECT_THROW(_BeregnObligationBevHandelsrente(nullptr, &tom, &c, 1, 1000, 4), std::exception);
    EXPECT_THROW(_BeregnObligationBevHandelsrente(nullptr, &skaev, &c, 1, 1000, 4), std::exception);
    EXPECT_THROW(_BeregnObligationBevHandelsrente(nullptr, &c, nullptr, 1, 1000, 4),
                 std::exception);
    // A damaged coupon date fails too; only 29 February is cut to a year without one.
    const TDato h = D("01062009");
    // Day 31 in April, month 15, day 0, 30 February and an empty text. The trade date is valid, so
    // the exception must come from the coupon date.
    for (const char* termin : {"31042001", "15132001", "00032001", "30022008", ""}) {
        const TDato t = D(termin);
        EXPECT_THROW(_BeregnObligationBevHandelsrente(nullptr, &h, &t, 1, 1000, 4), std::exception)
            << termin;
    }
}

}  // namespace
}  // namespace lyro::testing
