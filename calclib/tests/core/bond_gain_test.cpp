// Bond gains: matching, transition prices, average price of registered bonds, categories,
// postings and the sales read back through the exports.
#include "calclib/src/bond_gain.h"

#include <gtest/gtest.h>

#include "calclib/src/globals.h"
#include "calclib/tests/support/bond_fixture.h"

namespace lyro::testing {
using namespace lyro::calc;
namespace {

const PersonResultatHalvdel& ObligationHalvdel(int bond, int person, int h) {
    return ObligationsBlok().Obligation(bond).Resultat[person].Halvdel[h];
}

struct KursTilfaelde {
    const char* Navn;
    int Beskatning;
    const char* KoebDato;
    double KoebKurs;
    double K311297, K311290;
    double AnskfSum;  // of the one matched line, 1000 nominal
};

TEST(BeregnAvanceObligation, TransitionPricesOfOldHoldings) {
    const KursTilfaelde tilfaelde[] = {
        {"person, below the 1997 price", 1, "01031997", 95, 98, 0, 980},
        {"person, above the 1997 price", 1, "01031997", 99, 98, 0, 990},
        {"person, bought 1 January 1998", 1, "01011998", 95, 98, 0, 950},
        {"company, below the 1990 price", 2, "01061990", 95, 0, 97, 970},
        {"company, bought 28 December 1990", 2, "28121990", 95, 0, 97, 950},
        {"company ignores the 1997 price", 2, "01031997", 95, 98, 0, 950},
    };
    for (const KursTilfaelde& t : tilfaelde) {
        SCOPED_TRACE(t.Navn);
        OblCyklus c(t.Beskatning);
        OblSpec& o = c.Obl("DK0000000001");
        o.Rec.K311297 = t.K311297;
        o.Rec.K311290 = t.K311290;
        o.Koeb(0, t.KoebDato, 1000, t.KoebKurs).Salg(0, "01062009", 1000, 100);
        c.Send();
        _BeregnAvanceObligation(0, 0);
        const auto l = c.Linier(0, "DK0000000001");
        ASSERT_EQ(l.size(), 2u);
        EXPECT_EQ(int{l[0].Beskatning}, kSumRaekke);
        EXPECT_DOUBLE_EQ(l[0].NomSalg, 1000);
        EXPECT_DOUBLE_EQ(l[0].SalgsSum, 1000);
        EXPECT_DOUBLE_EQ(l[0].AnskfSum, t.AnskfSum);
        EXPECT_DOUBLE_EQ(l[0].Avance, 1000 - t.AnskfSum);
        EXPECT_DOUBLE_EQ(l[1].AnskfSum, t.AnskfSum);
        EXPECT_DOUBLE_EQ(l[1].Kurs, t.AnskfSum / 10);
        EXPECT_EQ(Tekst(l[1].Dato), t.KoebDato);
    }
}

TEST(BeregnAvanceObligation, BorrowedFundsUseThe1992PriceOnceSet) {
    OblCyklus c;
    OblSpec& o = c.Obl("DK0000000002");
    o.Rec.LaanMidler = 1;
    o.Rec.K160692 = 97;
    o.Koeb(0, "01061991", 1000, 95).Koeb(0, "01031992", 1000, 99).Salg(0, "01062009", 2000, 100);
    c.Send();
    _BeregnAvanceObligation(0, 0);
    const auto l = c.Linier(0, "DK0000000002");
    ASSERT_EQ(l.size(), 3u);
    EXPECT_DOUBLE_EQ(l[1].AnskfSum, 970);
    EXPECT_DOUBLE_EQ(l[2].AnskfSum, 970);  // 99 but the 1992 price is in use for the person
    EXPECT_EQ(ObligationsBlok().Obligation(0).BenytKurs[0], 1);
    // Borrowed funds: the gain is capital income, posted in the income year.
    EXPECT_EQ(int{l[1].Beskatning}, ssoKapIndk);
    EXPECT_DOUBLE_EQ(ObligationHalvdel(0, 0, 1).Gevinst2, 60);
}

// The 1992 price is decided at each disposal before any earlier purchase is priced. Borrowed
// funds, K160692 = 97; bought 01.06.1991 1000 at 99 and 01.03.1992 1000 at 95; sold 500 on
// 01.05.2009 and 500 on 01.06.2009, both matched against the 1991 purchase. The 1992
// purchase is priced below 97 before 17.06.1992, so the flag is set at the first disposal and
// every purchase before 17.06.1992 takes 97: each sale costs 500 x 97 x 0.01 = 485.00 and
// gains 500 - 485 = 15.00 (the 1992 purchase is left at 970 for 1000). Read literally the 1991
// purchase is priced at 99 before the 1992 one sets the flag: the first sale costs 495.00 and
// the second 485.00, two prices for one purchase in one run.
TEST(BeregnAvanceObligation, The1992PriceIsDecidedBeforeAnyPurchaseIsPriced) {
    OblCyklus c;
    OblSpec& o = c.Obl("DK0000000002");
    o.Rec.LaanMidler = 1;
    o.Rec.K160692 = 97;
    o.Koeb(0, "01061991", 1000, 99)
        .Koeb(0, "01031992", 1000, 95)
        .Salg(0, "01052009", 500, 100)
        .Salg(0, "01062009", 500, 100);
    c.Send();
    _BeregnAvanceObligation(0, 0);
    const auto l = c.Linier(0, "DK0000000002");
    ASSERT_EQ(l.size(), 4u);
    for (const std::size_t linie : {1u, 3u}) {
        SCOPED_TRACE(linie);
        EXPECT_DOUBLE_EQ(l[linie].NomSalg, 500);
        EXPECT_DOUBLE_EQ(l[linie].Kurs, 97);
        EXPECT_DOUBLE_EQ(l[linie].AnskfSum, 485);
        EXPECT_DOUBLE_EQ(l[linie].Avance, 15);
    }
    EXPECT_EQ(ObligationsBlok().Obligation(0).BenytKurs[0], 1);
}

// The 1992 price taken into use by one run does not carry over into the next: every run
// decides it afresh at the disposal from the bond's own choice, and the holding of 1992 at 95
// (below 97 before 17.06.1992) sets it before any holding is priced, so the holding of 1991 at
// 99 is matched at 97 by every run, as it is when the bond's own choice is the 1992 price.
TEST(BeregnAvanceObligation, EveryRunStartsFromTheBondsOwn1992Choice) {
    for (const std::int16_t benyt : {0, 1}) {
        SCOPED_TRACE(benyt);
        OblCyklus c;
        OblSpec& o = c.Obl("DK0000000002");
        o.Rec.LaanMidler = 1;
        o.Rec.K160692 = 97;
        o.Rec.BenytKurs = benyt;
        o.Koeb(0, "01061991", 1000, 99)
            .Koeb(0, "01031992", 1000, 95)
            .Salg(0, "01062009", 1000, 100);
        c.Send();
        for (int koersel = 0; koersel < 2; ++koersel) {
            SCOPED_TRACE(koersel);
            _BeregnAvanceObligation(0, 0);
            const auto l = c.Linier(0, "DK0000000002");
            ASSERT_EQ(l.size(), 2u);
            EXPECT_DOUBLE_EQ(l[1].AnskfSum, 970);
            EXPECT_EQ(ObligationsBlok().Obligation(0).BenytKurs[0], 1);
        }
    }
}

// Binary noise in the matching of fractional nominals. 0.3 nominal less the sale of 0.1
// leaves 0.19999999999999998; the sale of 0.2 takes it and keeps a rest of 2.8e-17, which
// read literally becomes a line against the later purchase of 1000. Compared to 2 decimals
// (half a hundredth, 0.005) the rest is 0: the second sale has one line of 0.2, and the
// later purchase is left whole for the third sale of 1000 (one line, cost 1000 x 0.97 = 970).
TEST(BeregnAvanceObligation, NoiseBelowHalfAHundredthMakesNoLine) {
    OblCyklus c;
    c.Obl("DK0000000007")
        .Koeb(0, "01022008", 0.3, 95)
        .Koeb(0, "01032008", 1000, 97)
        .Salg(0, "01052009", 0.1, 100)
        .Salg(0, "01062009", 0.2, 100)
        .Salg(0, "01072009", 1000, 100);
    c.Send();
    _BeregnAvanceObligation(0, 0);
    std::vector<std::vector<TDekSalgLinie>> salg;
    for (const TDekSalgLinie& l : c.Linier(0, "DK0000000007")) {
        if (l.Beskatning == 20) {
            salg.emplace_back();
        } else {
            ASSERT_FALSE(salg.empty());
            EXPECT_GE(+l.NomSalg, 0.005);
            salg.back().push_back(l);
        }
    }
    ASSERT_EQ(salg.size(), 3u);
    ASSERT_EQ(salg[1].size(), 1u);
    EXPECT_NEAR(salg[1][0].NomSalg, 0.2, 1e-12);
    ASSERT_EQ(salg[2].size(), 1u);
    EXPECT_DOUBLE_EQ(+salg[2][0].NomSalg, 1000);
    EXPECT_DOUBLE_EQ(+salg[2][0].AnskfSum, 970);
}

TEST(BeregnAvanceObligation, RegisteredBondMatchesAtTheAveragePrice) {
    for (int vp = 0; vp <= 1; ++vp) {
        SCOPED_TRACE(vp);
        OblCyklus c;
        OblSpec& o = c.Obl("DK0000000003");
        o.Rec.VPRegistreret = static_cast<std::int16_t>(vp);
        o.Koeb(0, "01022007", 1000, 90)
            .Koeb(0, "01022008", 1000, 110)
            .Salg(0, "01022009", 500, 100)
            .Salg(0, "01032009", 1000, 100);
        c.Send();
        _BeregnAvanceObligation(0, 0);
        const auto l = c.Linier(0, "DK0000000003");
        ASSERT_EQ(l.size(), 5u);  // 500 from the first; then 500 + 500 from the two
        // The first sale takes 500 of the holding bought at 90; the second the other 500 of
        // it and 500 of the one bought at 110. Registered: all at the average 100.
        const double l1 = vp ? 500 : 450, l3 = vp ? 500 : 450, l4 = vp ? 500 : 550;
        EXPECT_DOUBLE_EQ(l[0].AnskfSum, l1);
        EXPECT_DOUBLE_EQ(l[3].AnskfSum, l3);
        EXPECT_DOUBLE_EQ(l[4].AnskfSum, l4);
        EXPECT_DOUBLE_EQ(l[2].AnskfSum, l3 + l4);
    }
}

TEST(BeregnAvanceObligation, ASecondRunStartsFromTheTransferredPrices) {
    // Registered: the 2009 sale averages 500 left at 90 with 1000 at 110 (103.33) and gives
    // both holdings that price; the 2008 sale before it must still match at 90 when the pass
    // runs again in the same cycle.
    OblCyklus c;
    OblSpec& o = c.Obl("DK0000000014");
    o.Rec.VPRegistreret = 1;
    o.Koeb(0, "01022007", 1000, 90)
        .Salg(0, "01032008", 500, 100)
        .Koeb(0, "01042008", 1000, 110)
        .Salg(0, "01022009", 1000, 100);
    c.Send();
    std::vector<TDekSalgLinie> foer;
    for (int koersel = 0; koersel < 2; ++koersel) {
        SCOPED_TRACE(koersel);
        _BeregnAvanceObligation(2008, 2009);
        const auto l = c.Linier(0, "DK0000000014");
        ASSERT_EQ(l.size(), 5u);
        EXPECT_DOUBLE_EQ(l[1].AnskfSum, 450);
        EXPECT_DOUBLE_EQ(l[3].AnskfSum, 516.67);
        EXPECT_DOUBLE_EQ(l[2].AnskfSum, 1033.34);
        if (koersel == 0) {
            foer = l;
        } else {
            for (std::size_t k = 0; k < l.size(); ++k) {
                EXPECT_DOUBLE_EQ(l[k].AnskfSum, foer[k].AnskfSum) << k;
                EXPECT_DOUBLE_EQ(l[k].Kurs, foer[k].Kurs) << k;
                EXPECT_DOUBLE_EQ(l[k].Avance, foer[k].Avance) << k;
            }
        }
    }
}

struct KategoriTilfaelde {
    const char* Kode;
    double Gevinst;
    int Beskatning;
    std::int16_t MindstRente, LaanMidler, InvBevis, VedlNaering;
    int Kategori;
};

TEST(SalgsKategoriObligation, Table) {
    const KategoriTilfaelde tilfaelde[] = {
        {"DK1", 10, 1, 1, 0, 0, 0, ssoSkattefri},  {"DK1", 10, 1, 0, 0, 0, 0, ssoKapIndk},
        {"DK1", 10, 1, 1, 1, 0, 0, ssoKapIndk},    {"DK1", 10, 1, 1, 0, 1, 0, ssoKapIndk},
        {"DK1", 10, 2, 1, 0, 0, 0, ssoSelskab},    {"DK1", 10, 1, 1, 0, 1, 1, ssoPersIndk},
        {"DK1", 10, 1, 1, 0, 0, 1, ssoSkattefri},  {"DK1", 10, 2, 1, 0, 1, 1, ssoSelskab},
        {"DK1", -10, 1, 1, 0, 0, 0, ssoSkattefri}, {"DK1", 0, 1, 1, 0, 0, 0, ssoSkattefri},
        {"DK1", -10, 2, 1, 0, 0, 0, ssoSelskab},   {"DK1", -10, 2, 1, 0, 0, 1, ssoPersIndk},
        {"SE1", -10, 1, 1, 0, 1, 0, ssoKapIndk},   {"DK1", -10, 1, 1, 0, 1, 0, ssoSkattefri},
        {"SE1", -10, 1, 1, 0, 1, 1, ssoKapIndk},
    };
    for (const KategoriTilfaelde& t : tilfaelde) {
        TObligationRec o;
        KopierTekst(o.Kode, "DK0000000000");
        o.Kode[0] = t.Kode[0];
        o.Kode[1] = t.Kode[1];
        o.MindstRente = t.MindstRente;
        o.LaanMidler = t.LaanMidler;
        o.InvBevis = t.InvBevis;
        o.VedlNaering = t.VedlNaering;
        EXPECT_EQ(SalgsKategoriObligation(o, t.Gevinst, t.Beskatning), t.Kategori)
            << t.Kode << " " << t.Gevinst << " besk " << t.Beskatning;
    }
}

TEST(BeregnAvanceObligation, LossPostingByCategory) {
    for (std::int16_t vedl = 0; vedl <= 1; ++vedl) {
        SCOPED_TRACE(vedl);
        OblCyklus c;
        OblSpec& o = c.Obl("DK0000000004");
        o.Rec.VedlNaering = vedl;
        o.Koeb(0, "01022008", 1000, 100).Salg(0, "01062009", 1000, 90);
        c.Send();
        _BeregnAvanceObligation(0, 0);
        const auto l = c.Linier(0, "DK0000000004");
        ASSERT_EQ(l.size(), 2u);
        EXPECT_DOUBLE_EQ(l[0].Avance, -100);
        EXPECT_EQ(int{l[1].Beskatning}, vedl ? ssoPersIndk : ssoSkattefri);
        EXPECT_DOUBLE_EQ(ObligationHalvdel(0, 0, 1).Tab3, vedl ? -100 : 0);
        EXPECT_DOUBLE_EQ(ObligationHalvdel(0, 0, 1).Tab2, 0);
    }
}

TEST(BeregnAvanceObligation, SaleOutsideTheYearsStillConsumesHoldings) {
    OblCyklus c;
    OblSpec& o = c.Obl("DK0000000005");
    o.Rec.MindstRente = 0;  // gains are capital income
    o.Koeb(0, "01022007", 2000, 100)
        .Koeb(0, "01022008", 1000, 110)
        .Salg(0, "01062008", 1000, 105)
        .Salg(0, "01062009", 1000, 120);
    c.Send();
    _BeregnAvanceObligation(2009, 2009);
    const auto l = c.Linier(0, "DK0000000005");
    ASSERT_EQ(l.size(), 2u);  // only the 2009 sale
    EXPECT_EQ(Tekst(l[0].Dato), "01062009");
    EXPECT_DOUBLE_EQ(l[0].AnskfSum, 1000);                      // the rest of the 2007 holding
    EXPECT_DOUBLE_EQ(ObligationHalvdel(0, 0, 0).Gevinst2, 50);  // the 2008 sale is still posted
    EXPECT_DOUBLE_EQ(ObligationHalvdel(0, 0, 1).Gevinst2, 200);
}

TEST(BeregnAvanceObligation, OneSaleMatchesMoreHoldingsThanAnyRunOfAdditions) {
    OblCyklus c;
    c.Obl("DK0000000006")
        .Koeb(0, "01022005", 1000, 100)
        .Koeb(0, "01022006", 1000, 101)
        .Salg(0, "01022007", 500, 102)
        .Koeb(0, "01022008", 1000, 103)
        .Salg(0, "01022009", 2500, 104);
    c.Send();
    _BeregnAvanceObligation(2007, 2009);
    const auto l = c.Linier(0, "DK0000000006");
    ASSERT_EQ(l.size(), 2u + 4u);
    EXPECT_DOUBLE_EQ(l[2].NomSalg, 2500);
    EXPECT_DOUBLE_EQ(l[3].NomSalg, 500);
    EXPECT_DOUBLE_EQ(l[4].NomSalg, 1000);
    EXPECT_DOUBLE_EQ(l[5].NomSalg, 1000);
    EXPECT_DOUBLE_EQ(l[2].AnskfSum, 500 + 1010 + 1030);
}

TEST(BeregnAvanceObligation, CostsEnterBothPrices) {
    OblCyklus c;
    OblSpec& o = c.Obl("DK0000000007");
    o.Koeb(0, "01022008", 1000, 101);
    o.Bev.back().TransOmk = 10;
    o.Salg(0, "01022009", 1000, 105);
    o.Bev.back().TransOmk = 5;
    c.Send();
    _BeregnAvanceObligation(0, 0);
    const auto l = c.Linier(0, "DK0000000007");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_DOUBLE_EQ(l[0].Kurs, 104.5);
    EXPECT_DOUBLE_EQ(l[0].SalgsSum, 1045);
    EXPECT_DOUBLE_EQ(l[0].AnskfSum, 1020);
    EXPECT_DOUBLE_EQ(l[0].Avance, 25);
    EXPECT_DOUBLE_EQ(l[1].SalgsSum, 1045);
}

TEST(BeregnAvanceObligation, NegativeHoldingPersonsAndCompanies) {
    {
        OblCyklus c;
        c.Obl("DK0000000008").Koeb(0, "01022008", 1000, 100).Salg(0, "01022009", 1500, 100);
        c.Obl("DK0000000009").Koeb(1, "01022008", 1000, 100).Salg(1, "01022009", 1000, 110);
        c.Send();
        _BeregnAvanceObligation(0, 0);
        EXPECT_TRUE(c.Linier(0, "DK0000000008").empty());   // holding below 0: no sale
        EXPECT_EQ(c.Linier(1, "DK0000000009").size(), 2u);  // person 2 on its own
        EXPECT_TRUE(c.Linier(0, "DK0000000009").empty());
        // Running the pass again gives the same sales, not more.
        _BeregnAvanceObligation(0, 0);
        EXPECT_EQ(c.Linier(1, "DK0000000009").size(), 2u);
    }
    {
        OblCyklus c(2);
        c.Obl("DK0000000010").Koeb(1, "01022008", 1000, 100).Salg(1, "01022009", 1000, 110);
        c.Obl("DK0000000011").Koeb(0, "01022008", 1000, 100).Salg(0, "01022009", 1000, 110);
        c.Send();
        _BeregnAvanceObligation(0, 0);
        EXPECT_TRUE(c.Linier(1, "DK0000000010").empty());  // person 2 skipped for a company
        const auto l = c.Linier(0, "DK0000000011");
        ASSERT_EQ(l.size(), 2u);
        EXPECT_EQ(int{l[1].Beskatning}, ssoSelskab);
    }
}

TEST(BeregnAvanceObligation, BondUnderTheMarketValuePrincipleWithoutDisposals) {
    OblCyklus c;
    OblSpec& o = c.Obl("DK0000000013");
    o.Rec.BeregningsPrincipP1 = 1;
    o.Koeb(0, "01022008", 1000, 95).Kurs(0, 2008, 98).Kurs(0, 2009, 99);
    c.Send();
    _BeregnAvanceObligation(2008, 2009);
    // One revaluation at each period end: 950 -> 980 -> 990.
    const auto l = c.Linier(0, "DK0000000013");
    ASSERT_EQ(l.size(), 4u);
    EXPECT_DOUBLE_EQ(l[1].NomSalg, 1000);
    EXPECT_DOUBLE_EQ(l[1].AnskfSum, 950);
    EXPECT_DOUBLE_EQ(l[1].SalgsSum, 980);
    EXPECT_DOUBLE_EQ(l[0].Avance, 30);
    EXPECT_DOUBLE_EQ(l[2].Avance, 10);
}

TEST(BeregnAvanceObligation, NoMovementsNoSales) {
    OblCyklus c;
    c.Obl("DK0000000012");
    c.Send();
    EXPECT_NO_THROW(_BeregnAvanceObligation(0, 0));
    EXPECT_TRUE(c.Linier(0, "DK0000000012").empty());
}

}  // namespace
}  // namespace lyro::testing
