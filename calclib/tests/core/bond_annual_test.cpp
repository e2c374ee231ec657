// The bond annual pass: coupon dates, day fractions, the year's interest per person and year,
// and the accrued interest of one trade.
#include "calclib/src/bond_annual.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calclib/src/globals.h"
#include "calclib/tests/support/bond_fixture.h"

namespace lyro::testing {
using namespace lyro::calc;
namespace {

struct TerminTilfaelde {
    int Tilskriv;
    const char* Termin;
    const char* PeriodeStart;
    const char* PeriodeSlut;
    const char* Forventet;  // last coupon date on or before the period end of 2009
};

TEST(SidsteTerminIAar, EndsForEveryKindAtTheLastCouponOnOrBeforeThePeriodEnd) {
    const TerminTilfaelde tilfaelde[] = {
        {2, "15031990", "01012009", "31122009", "15092009"},  // half-yearly: March/September
        {3, "15031990", "01012009", "31122009", "15122009"},  // quarterly: the December coupon
        {1, "15031990", "01012009", "31122009", "15032009"},  // yearly
        {4, "15031990", "01012009", "31122009", "15032009"},  // monthly counts as yearly
        {1, "15121990", "01072008", "30062009", "15122008"},  // yearly after the end month
        {4, "15121990", "01072008", "30062009", "15122008"},
        {2, "15121990", "01042008", "31032009", "15122008"},  // no coupon month up to March
        // A coupon on a month end stays on month ends: 31.12 half-yearly pays on 30.06.
        {2, "31121990", "01072008", "30062009", "30062009"},
        {2, "30061990", "01012009", "31122009", "31122009"},
        {2, "31081990", "01042008", "31032009", "28022009"},
        {2, "15121990", "15062008", "14062009", "15122008"},  // coupon day after the end day
        {2, "30061990", "01072008", "30062009", "30062009"},  // coupon on the period end
        {3, "31051990", "01012009", "31122009", "30112009"},  // day cut to the month's length
    };
    for (const TerminTilfaelde& t : tilfaelde) {
        SCOPED_TRACE(std::string(t.Termin) + " kind " + std::to_string(t.Tilskriv) + " to " +
                     t.PeriodeSlut);
        Cyklus c(2);
        const TDato start = D(t.PeriodeStart), slut = D(t.PeriodeSlut);
        _PrepareOverFoersel_TObligation(1, 1, &start, &slut, 2);
        TObligationRec o;
        o.Tilskriv = t.Tilskriv;
        o.Termin = D(t.Termin);
        EXPECT_EQ(Tekst(SidsteTerminIAar(o, 2009)), t.Forventet);
    }
}

TEST(DagBroek, SplitsAtNewYearWhenTheYearsDifferInLength) {
    struct {
        const char* Fra;
        const char* Til;
        double Broek;
    } tilfaelde[] = {
        {"01072007", "01072008", 184.0 / 365 + 182.0 / 366},
        {"15092008", "15032009", 108.0 / 366 + 73.0 / 365},
        {"15032009", "15092009", 184.0 / 365},
        {"01072009", "01072010", 365.0 / 365},  // two years of equal length: one fraction
        {"28022009", "31082009", 184.0 / 365},
    };
    Kalenderaar2009 c(2, 0, 1);
    for (const auto& t : tilfaelde) {
        SCOPED_TRACE(std::string(t.Fra) + "-" + t.Til);
        EXPECT_DOUBLE_EQ(DagBroek(D(t.Fra), D(t.Til)), t.Broek);
    }
}

TEST(NaesteTermin, KeepsMonthEnds) {
    Kalenderaar2009 c(2, 0, 1);
    EXPECT_EQ(Tekst(NaesteTermin(D("31082008"), 2)), "28022009");
    EXPECT_EQ(Tekst(NaesteTermin(D("28022009"), 2)), "31082009");
    EXPECT_EQ(Tekst(NaesteTermin(D("15032009"), 3)), "15062009");
    EXPECT_EQ(Tekst(NaesteTermin(D("01072008"), 1)), "01072009");
}

TEST(BeregnAarlObligation, YearlyCouponAndAccruedInterestAcrossALeapYear) {
    OblCyklus c;
    c.Obl("DK0000000001", 4.0, 1, "01071990").Koeb(0, "01032008", 100000, 101, -1000);
    c.Send();
    _BeregnAarlObligation();
    // 2008: term 01.07.2007-01.07.2008 = 184/365 + 182/366 of 4000, less the paid 1000.
    EXPECT_NEAR(c.Rente(0, 0, 2008), 4005.51 - 1000, 1e-9);
    // 2009: term 01.07.2008-01.07.2009 = 184/366 + 181/365 of 4000.
    EXPECT_NEAR(c.Rente(0, 0, 2009), 3994.49, 1e-9);
}

TEST(BeregnAarlObligation, HalfYearlyBondSumsTheTwoTermsEndingAtTheLastCoupon) {
    OblCyklus c;
    c.Obl("DK0000000002", 5.0, 2, "15031990").Koeb(0, "01022008", 10000, 100);
    c.Send();
    _BeregnAarlObligation();
    // 15.09.2008-15.03.2009 (108/366 + 73/365) and 15.03.2009-15.09.2009 (184/365).
    EXPECT_NEAR(c.Rente(0, 0, 2009), 247.54 + 252.05, 1e-9);
    // 15.09.2007-15.03.2008 (108/365 + 74/366) and 15.03.2008-15.09.2008 (184/366).
    EXPECT_NEAR(c.Rente(0, 0, 2008), 249.04 + 251.37, 1e-9);
}

TEST(BeregnAarlObligation, MonthEndCouponsSumTermsOfExactlyOneYear) {
    {
        // 30.06/31.12: 31.12.2008-30.06.2009 (1/366 + 180/365) and 30.06-31.12.2009 (184/365).
        OblCyklus c;
        c.Obl("DK0000000010", 5.0, 2, "30061990").Koeb(0, "01022008", 10000, 100);
        c.Send();
        _BeregnAarlObligation();
        EXPECT_NEAR(c.Rente(0, 0, 2009), 247.94 + 252.05, 1e-9);
    }
    {
        // Period to 30.06: the 30.06.2009 coupon belongs to 2009, so a holding bought on
        // 01.01.2009 earns the term 31.12.2008-30.06.2009.
        OblCyklus c(1, "01072008", "30062009");
        c.Obl("DK0000000011", 5.0, 2, "31121990").Koeb(0, "01012009", 10000, 100);
        c.Send();
        _BeregnAarlObligation();
        EXPECT_NEAR(c.Rente(0, 0, 2009), 247.94, 1e-9);
    }
}

TEST(BeregnAarlObligation, QuarterlyBondSumsFourTerms) {
    OblCyklus c;
    c.Obl("DK0000000003", 4.0, 3, "15031990").Koeb(0, "01012005", 10000, 100);
    c.Send();
    _BeregnAarlObligation();
    // 15.12.2008-15.12.2009 in four terms: 15.12-15.03 (17/366 + 73/365), 15.03-15.06 (92),
    // 15.06-15.09 (92), 15.09-15.12 (91), each of 400 and rounded to 2 decimals.
    const double forventet = 98.58 + 100.82 + 100.82 + 99.73;
    EXPECT_NEAR(c.Rente(0, 0, 2009), forventet, 1e-9);
}

TEST(BeregnAarlObligation, StartsFromTheEarliestFirstYearOverAllBonds) {
    OblCyklus c;
    c.Obl("DK0000000004", 4.0, 1, "01071990")
        .Koeb(0, "01022005", 1000, 100)
        .Kurs(0, 2006, 100)
        .Aarl.back()
        .Rente = 777;  // a transferred figure the pass must replace
    c.Obl("DK0000000005", 4.0, 1, "01071990").Koeb(0, "01022009", 1000, 100);
    c.Send();  // the bond transferred last starts in 2009
    _BeregnAarlObligation();
    EXPECT_NEAR(c.Rente(0, 0, 2005), 39.94, 1e-9);  // 184/366 + 181/365 of 40
    EXPECT_NEAR(c.Rente(0, 0, 2006), 40.00, 1e-9);
    EXPECT_NEAR(c.Rente(1, 0, 2009), 39.94, 1e-9);
}

TEST(BeregnAarlObligation, RowsAreFoundByPersonAndYear) {
    OblCyklus c;
    c.Obl("DK0000000006", 4.0, 1, "01071990")
        .Koeb(0, "01022008", 1000, 100)
        .Koeb(1, "01022008", 2000, 100)
        .Kurs(1, 2009, 100, 200.0);  // person 2's rate only
    c.Send();
    _BeregnAarlObligation();
    EXPECT_NEAR(c.Rente(0, 0, 2009), 39.94, 1e-9);
    EXPECT_NEAR(c.Rente(0, 1, 2009), 2 * 79.89, 1e-9);
}

TEST(BeregnAarlObligation, EdgeCases) {
    OblCyklus c;
    // An investment certificate earns no interest here, whatever was transferred.
    OblSpec& inv = c.Obl("DK0000000007", 4.0, 1, "01071990");
    inv.Rec.InvBevis = 1;
    inv.Koeb(0, "01022008", 1000, 100).Kurs(0, 2009, 100).Aarl.back().Rente = 123;
    // A holding sold in full before the year's coupon: only the accrued interest remains.
    c.Obl("DK0000000008", 4.0, 1, "01071990")
        .Koeb(0, "01022008", 1000, 100, -5)
        .Salg(0, "01032009", 1000, 100, 15);
    // Movements of person 1 only give rows of person 1 only, with price, index and rate 100.
    c.Send();
    _BeregnAarlObligation();
    EXPECT_EQ(c.Rente(0, 0, 2009), 0);
    // 2009: coupon 40 x (184/366 + 181/365) for the addition, the same less for the disposal
    // (value date before the term end), plus the 15 received.
    EXPECT_NEAR(c.Rente(1, 0, 2009), 39.94 - 39.94 + 15, 1e-9);
    const auto raekker = c.Raekker(1);
    ASSERT_EQ(raekker.size(), 2u);  // 2008 and 2009
    EXPECT_EQ(int{raekker[0].Aar}, 2008);
    EXPECT_EQ(int{raekker[1].Aar}, 2009);
    for (const TDekAarligOplOblRec& r : raekker) {
        EXPECT_EQ(int{r.Person}, 0);
        EXPECT_DOUBLE_EQ(r.Kurs, 100.0);
        EXPECT_DOUBLE_EQ(r.Indeks, 100.0);
        EXPECT_DOUBLE_EQ(r.ValKursUdb, 100.0);
    }
    EXPECT_EQ(c.Rente(1, 1, 2009), -1);
}

TEST(BeregnAarlObligation, NoBondsDoesNothingAndMovementsEndInTradeOrder) {
    {
        Kalenderaar2009 k(2, 0, 0);
        EXPECT_NO_THROW(_BeregnAarlObligation());
    }
    OblCyklus c;
    c.Obl("DK0000000009", 4.0, 1, "01071990")
        .Koeb(0, "01022008", 1000, 100, 0, "05022008")
        .Koeb(0, "02022008", 1000, 100, 0, "03022008");
    c.Send();
    _BeregnAarlObligation();
    const TObligationRec& o = ObligationsBlok().Obligation(0);
    EXPECT_EQ(Tekst(o.Bev[0].Dato), "01022008");
    EXPECT_EQ(Tekst(o.Bev[1].Dato), "02022008");
}

struct HandelsrenteTilfaelde {
    const char* Navn;
    const char* Handel;
    const char* Termin;
    int Tilskriv;
    double Nominel, Sats, Forventet;
};

TEST(BeregnObligationBevHandelsrente, EveryKindYearBoundaryAndMonthEnds) {
    const HandelsrenteTilfaelde tilfaelde[] = {
        {"trade on a coupon date", "15032009", "15032000", 1, 100000, 4, 0.0},
        // 01.07.2008-01.03.2009: 184/366 + 59/365 of 4000.
        {"yearly across 2008/2009", "01032009", "01072000", 1, 100000, 4, -2657.50},
        {"monthly counts as yearly", "01032009", "01072000", 4, 100000, 4, -2657.50},
        {"no kind counts as yearly", "01032009", "01072000", 0, 100000, 4, -2657.50},
        // 01.07.2007-01.03.2008: 184/365 + 60/366 of 4000.
        {"yearly across 2007/2008", "01032008", "01072000", 1, 100000, 4, -2672.18},
        // 15.09.2008-01.03.2009: 108/366 + 59/365 of 500.
        {"half-yearly", "01032009", "15032000", 2, 10000, 5, -228.36},
        // 15.12.2008-10.02.2009: 17/366 + 40/365 of 1200.
        {"quarterly", "10022009", "15032000", 3, 20000, 6, -187.24},
        // Coupons 31.08 and the last day of February: 28.02.2009-15.03.2009 is 15 days.
        {"half-yearly month end", "15032009", "31082000", 2, 10000, 5, -20.55},
        // Coupons 30.06 and 31.12: 31.12.2008-15.01.2009 is 1/366 + 14/365 of 500.
        {"half-yearly month end across 2008/2009", "15012009", "30062000", 2, 10000, 5, -20.54},
        // Coupons on month ends (30.11, 28.02, 31.05, 31.08): 31.05.2009 is a coupon date.
        {"quarterly month end", "31052009", "30112000", 3, 100000, 4, 0.0},
        {"quarterly month end, a day on", "01062009", "30112000", 3, 100000, 4, -10.96},
        // Month-end coupons across 2008/2009: yearly 31.12 (1/366 + 14/365 of 4000), and
        // quarterly 30.11 whose last coupon is 30.11.2008 (32/366 + 14/365 of 4000).
        {"yearly month end across 2008/2009", "15012009", "31122000", 1, 100000, 4, -164.35},
        {"quarterly month end across 2008/2009", "15012009", "30112000", 3, 100000, 4, -503.15},
    };
    for (const HandelsrenteTilfaelde& t : tilfaelde) {
        SCOPED_TRACE(t.Navn);
        const TDato ikke = D("01011900"), handel = D(t.Handel), termin = D(t.Termin);
        const double r = _BeregnObligationBevHandelsrente(&ikke, &handel, &termin, t.Tilskriv,
                                                          t.Nominel, t.Sats);
        EXPECT_NEAR(r, t.Forventet, 1e-9);
        if (t.Forventet == 0) {
            EXPECT_FALSE(std::signbit(r));
        }
    }
}

}  // namespace
}  // namespace lyro::testing
