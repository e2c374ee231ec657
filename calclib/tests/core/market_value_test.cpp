// The market-value principle: revaluations at the year-end prices and modified prices, real
// disposals matched at the revalued prices, and the postings of the shares and bonds held
// under the principle.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calclib/src/globals.h"
#include "calclib/testing/fixtures.h"
#include "calclib/tests/support/nq_fixture.h"

namespace lyro::testing {
using namespace lyro::calc;
namespace {

// A sale line as the test expects it.
struct Linie {
    int Beskatning;  // 20 summary, -1 any matched category
    double NomSalg;
    const char* Dato;
    double AnskfSum;
    double SalgsSum;
    double Avance;
};

void ForventLinier(const std::vector<TDekSalgLinie>& faktisk, const std::vector<Linie>& forventet) {
    // The sizes must match before the lines are indexed. A fatal assertion returns from this
    // helper only, so the calling test carries on after it.
    ASSERT_EQ(faktisk.size(), forventet.size());
    for (std::size_t k = 0; k < forventet.size(); ++k) {
        SCOPED_TRACE("linie " + std::to_string(k));
        const TDekSalgLinie l = faktisk[k];
        const Linie& f = forventet[k];
        if (f.Beskatning == 20) {
            EXPECT_EQ(W(l.Beskatning), 20);
        } else {
            // With -1 the exact category is left open; the line just must not be a summary.
            EXPECT_NE(W(l.Beskatning), 20);
        }
        EXPECT_DOUBLE_EQ(W(l.NomSalg), f.NomSalg);
        EXPECT_EQ(std::string(l.Dato.Tekst), f.Dato);
        EXPECT_NEAR(W(l.AnskfSum), f.AnskfSum, 1e-9);
        EXPECT_NEAR(W(l.SalgsSum), f.SalgsSum, 1e-9);
        EXPECT_NEAR(W(l.Avance), f.Avance, 1e-9);
    }
}

// 10 shares of denomination 100 bought at 95 on 1 March 2008 by person 1, under the principle
// with the year-end prices 98 (2008) and 101 (2009).
void AktieUnderPrincip(NQKunde& k, std::int16_t princip = 1, double antal = 10) {
    // The share is added first, since the movement and the annual rows that follow name no share.
    // With the default count the holding is 10 x 100 = 1000 nominal, costing 950 at 95 %.
    NQAktie& a = k.Aktie("DK0010000001");
    a.Rec.BeregningsPrincipP1 = princip;
    k.AktieBev(0, "01032008", antal, 95).AktieAarl(0, 2008, 98).AktieAarl(0, 2009, 101);
}

TEST(Markedsvaerdi, AktieOmvurderesVedHvertAarsskifte) {
    NQKunde k(1, 1);
    AktieUnderPrincip(k);
    k.Send();
    _BeregnAktieAvance(1, 0, 2008, 2009);
    // A revaluation gives a summary line and then the matched line, dated by the acquisition it
    // was matched to. The value at the end of 2008 becomes the cost of 2009, so the second matched
    // line carries 31 December 2008 and 980. The two gains of 30 add up to 1010 - 950.
    ForventLinier(NQKunde::Linier(0, "DK0010000001"), {{20, 1000, "31122008", 950, 980, 30},
                                                       {-1, 1000, "01032008", 950, 980, 30},
                                                       {20, 1000, "31122009", 980, 1010, 30},
                                                       {-1, 1000, "31122008", 980, 1010, 30}});
}

// The annual row holds the price of one share; the holding counts per 100 nominal. 1000
// nominal bought at 95 % and valued at 98 % at the end of 2008 gains 30 whatever the
// denomination.
TEST(Markedsvaerdi, AarsKursPrStykRegnesOmTilProcentAfStykstoerrelsen) {
    struct Tilfaelde {
        double stkStr, antal, kursPrStyk, aarsKursPrStyk;
    };
    // In all three cases count times denomination is 1000 nominal, and the prices are 95 % and 98
    // % of the denomination (19 / 20 and 19.6 / 20 in the last), so one expected list serves them
    // all.
    for (const Tilfaelde t :
         {Tilfaelde{100, 10, 95, 98}, Tilfaelde{1000, 1, 950, 980}, Tilfaelde{20, 50, 19, 19.6}}) {
        SCOPED_TRACE(t.stkStr);
        NQKunde k(1, 1);
        NQAktie& a = k.Aktie("DK0010000001");
        a.Rec.BeregningsPrincipP1 = 1;
        // The movement is pushed straight onto the share because the denomination varies here.
        a.Bev.push_back(testing::AktieBev(0, "01032008", t.antal, t.kursPrStyk, t.stkStr));
        k.AktieAarl(0, 2008, t.aarsKursPrStyk);
        k.Send();
        _BeregnAktieAvance(1, 0, 2008, 2008);
        ForventLinier(NQKunde::Linier(0, "DK0010000001"),
                      {{20, 1000, "31122008", 950, 980, 30}, {-1, 1000, "01032008", 950, 980, 30}});
    }
}

TEST(Markedsvaerdi, SalgEfterOmvurderingMatchesTilOmvurderetKurs) {
    NQKunde k(1, 1);
    AktieUnderPrincip(k);
    k.AktieBev(0, "01062009", -5, 100);
    k.Send();
    // Only 2009 is asked for, yet the 2008 revaluation still sets the cost. The 500 sold cost 490
    // at 98 % and bring 500; the 500 kept go from 490 to 505 at 101 %. The purchase price of 95
    // appears nowhere.
    _BeregnAktieAvance(1, 0, 2009, 2009);
    ForventLinier(NQKunde::Linier(0, "DK0010000001"), {{20, 500, "01062009", 490, 500, 10},
                                                       {-1, 500, "31122008", 490, 500, 10},
                                                       {20, 500, "31122009", 490, 505, 15},
                                                       {-1, 500, "31122008", 490, 505, 15}});
}

TEST(Markedsvaerdi, BroekdeleAfNominelAfskaeresILinierne) {
    NQKunde k(1, 1);
    AktieUnderPrincip(k, 1, 10.005);  // 1000.5 nominal
    k.Send();
    _BeregnAktieAvance(1, 0, 2008, 2008);
    const auto l = NQKunde::Linier(0, "DK0010000001");
    ASSERT_EQ(l.size(), 2u);
    // The half unit of nominal is dropped before the cost is worked out: 1000 at 95 % is 950,
    // where 1000.5 would give 950.475.
    EXPECT_DOUBLE_EQ(W(l[1].NomSalg), 1000);
    EXPECT_NEAR(W(l[1].AnskfSum), 950, 1e-9);
}

TEST(Markedsvaerdi, KunAlmindeligeAktietyperIndgaar) {
    // The same purchase with the default type gives lines in AktieOmvurderesVedHvertAarsskifte, so
    // it is the type of the movement that leaves the result empty here.
    for (std::int16_t type : {1, 2, 5, 6, 7, 8, 9}) {
        SCOPED_TRACE(type);
        NQKunde k(1, 1);
        NQAktie& a = k.Aktie("DK0010000001");
        a.Rec.BeregningsPrincipP1 = 1;
        k.AktieBev(0, "01032008", 10, 95, type).AktieAarl(0, 2008, 98);
        k.Send();
        _BeregnAktieAvance(1, 0, 2008, 2009);
        EXPECT_TRUE(NQKunde::Linier(0, "DK0010000001").empty());
    }
}

TEST(Markedsvaerdi, ModificeretKursPrimo2008HoererTil2009) {
    NQKunde k(1, 1);
    NQAktie& a = k.Aktie("DK0010000001");
    // Principle 2 revalues at the modified prices. The share gets no annual rows, so the 98 can
    // come only from the price pushed below.
    a.Rec.BeregningsPrincipP1 = 2;
    a.Modif.push_back(ModifKurs("31122008", 98));
    k.AktieBev(0, "01032008", 10, 95);
    k.Send();
    _BeregnAktieAvance(1, 0, 0, 0);  // 2009 only
    ForventLinier(NQKunde::Linier(0, "DK0010000001"),
                  {{20, 1000, "31122008", 950, 980, 30}, {-1, 1000, "01032008", 950, 980, 30}});
    // Posted in 2009 as a mark-to-market gain of a Danish share.
    TDekAktieAvanceUdskrift u{};
    _Modtag_AktieAvanceSkatFelter(&u);
    EXPECT_DOUBLE_EQ(W(u.UdskriftA.P1), 30);
    EXPECT_DOUBLE_EQ(W(u.UdskriftB.P1), 0);
}

// The share's own movements stay in place after a person's run under the principle: the
// other person and a second run of the same cycle still see them.
TEST(Markedsvaerdi, AktiensBevaegelserBevaresTilResten) {
    // Just person 1 is put under the principle. Person 2 buys and sells in the ordinary way, so
    // the run has to handle both kinds on one share.
    NQKunde k(1, 1);
    NQAktie& a = k.Aktie("DK0010000001");
    a.Rec.BeregningsPrincipP1 = 1;
    k.AktieBev(0, "01032008", 10, 95)
        .AktieBev(1, "01032008", 20, 50)
        .AktieBev(1, "01062009", -20, 60)
        .AktieAarl(0, 2008, 98)
        .AktieAarl(0, 2009, 101);
    k.Send();
    // A reference into the global block, so the checks after the run see its current contents
    // rather than a copy from before.
    const TAktieRec& s = AktieBlok().Aktie(0);
    ASSERT_EQ(s.NBev, 3);

    _BeregnAktieAvance(2, 1, 2008, 2009);
    EXPECT_EQ(W(s.NBev), 3);
    EXPECT_EQ(s.Bev[1].Person, 1);
    EXPECT_EQ(std::string(s.Bev[2].Dato.Tekst), "01062009");
    // These are copies taken after the first run, which lets the second run be compared with them.
    const auto person1 = NQKunde::Linier(0, "DK0010000001");
    const auto person2 = NQKunde::Linier(1, "DK0010000001");
    EXPECT_EQ(person1.size(), 4u);
    ASSERT_EQ(person2.size(), 2u);
    EXPECT_NEAR(W(person2[0].Avance), 200, 1e-9);  // 2000 nominal from 50 to 60

    // A second run of the same cycle gives the same lines.
    _BeregnAktieAvance(2, 1, 2008, 2009);
    // The count would grow if lines piled up from run to run, and shrink if the first run had used
    // up the movements.
    EXPECT_EQ(NQKunde::Linier(0, "DK0010000001").size(), person1.size());
    EXPECT_EQ(NQKunde::Linier(1, "DK0010000001").size(), person2.size());
}

TEST(Markedsvaerdi, ObligationOmvurderesTilAarsKurs) {
    NQKunde k(1, 2);
    NQObl& o = k.Obl("DK0020000001");
    o.Rec.BeregningsPrincipP1 = 1;
    o.Rec.MindstRente = 0;
    // The price falls from 98 to 97 in 2009, giving a gain of 30 followed by a loss of 10, so one
    // bond shows how both are treated.
    k.OblBev(0, "01032008", 1000, 95).OblAarl(0, 2008, 98).OblAarl(0, 2009, 97);
    k.Send();
    _BeregnAvanceObligation(2008, 2009);
    const auto linier = NQKunde::Linier(0, "DK0020000001", 1);
    ForventLinier(linier, {{20, 1000, "31122008", 950, 980, 30},
                           {-1, 1000, "01032008", 950, 980, 30},
                           {20, 1000, "31122009", 980, 970, -10},
                           {-1, 1000, "31122008", 980, 970, -10}});
    // Capital income (no minimum interest): the 2008 gain in half 0; the 2009 loss of a Danish
    // bond held by a person is tax-free and posted nowhere.
    const PersonResultat& r = ObligationsBlok().Obligation(0).Resultat[0];
    EXPECT_NEAR(r.Halvdel[0].Gevinst2, 30, 1e-9);
    EXPECT_EQ(r.Halvdel[1].Tab2, 0);
    // The fatal check inside ForventLinier does not stop this test, so the size is checked again
    // before index 3 is used.
    ASSERT_EQ(linier.size(), 4u);
    EXPECT_EQ(W(linier[1].Beskatning), 0);
    // The category tells the two years apart: 0 for the taxed gain, 1 for the tax-free loss.
    EXPECT_EQ(W(linier[3].Beskatning), 1);
}

TEST(Markedsvaerdi, ModificeretObligationBogfoererTabIGevinst2) {
    for (const bool udenlandsk : {false, true}) {
        SCOPED_TRACE(udenlandsk);
        NQKunde k(1, 2);
        NQObl& o = k.Obl(udenlandsk ? "SE0020000001" : "DK0020000001");
        o.Rec.BeregningsPrincipP1 = 2;
        o.Modif.push_back(ModifKurs("31122008", 98.97));
        k.OblBev(0, "01032008", 1000, 100);
        k.Send();
        _BeregnAvanceObligation(0, 0);
        const PersonResultat& r = ObligationsBlok().Obligation(0).Resultat[0];
        // 1000 at 98.97 % is 989.70 against a cost of 1000, so the loss is 10.30. It is kept as a
        // negative gain: in Gevinst2 for the Danish bond, in Gevinst3 for the foreign one, with
        // Tab2 left at 0. The price of 31 December 2008 counts as 2009, which is why half 1 holds
        // it.
        EXPECT_NEAR(udenlandsk ? r.Halvdel[1].Gevinst3 : r.Halvdel[1].Gevinst2, -10.30, 1e-9);
        EXPECT_EQ(r.Halvdel[1].Tab2, 0);
        EXPECT_EQ(r.Halvdel[0].Gevinst2, 0);
    }
}

TEST(Markedsvaerdi, ModificeretObligationsKategori) {
    struct Tilfaelde {
        std::int32_t beskatning;
        std::int16_t vedlNaering, invBevis;
        double kurs;  // 110 gain, 90 loss
        int kategori;
    };
    // With a gain, VedlNaering changes nothing for taxation 1 unless InvBevis is set too: 0
    // becomes 2 only with both. With a loss, VedlNaering alone gives 2, under either taxation. A
    // loss without it falls in 0 or 3 by taxation, and not in category 1 as the ordinary
    // principle's Danish loss does in ObligationOmvurderesTilAarsKurs.
    const Tilfaelde tabel[] = {
        {1, 0, 0, 110, 0}, {1, 1, 1, 110, 2}, {1, 1, 0, 110, 0}, {2, 1, 1, 110, 3},
        {1, 0, 0, 90, 0},  {1, 1, 0, 90, 2},  {2, 0, 0, 90, 3},  {2, 1, 0, 90, 2},
    };
    for (const Tilfaelde& t : tabel) {
        SCOPED_TRACE(::testing::Message()
                     << t.beskatning << " " << t.vedlNaering << " " << t.invBevis << " " << t.kurs);
        NQKunde k(t.beskatning, 2);
        NQObl& o = k.Obl("DK0020000001");
        o.Rec.BeregningsPrincipP1 = 2;
        o.Rec.VedlNaering = t.vedlNaering;
        o.Rec.InvBevis = t.invBevis;
        // The price is dated mid-year, after the purchase in March, so the revaluation does not
        // depend on a year end. It moves the 1000 nominal by 100 up or down.
        o.Modif.push_back(ModifKurs("30062009", t.kurs));
        k.OblBev(0, "01032009", 1000, 100);
        k.Send();
        _BeregnAvanceObligation(0, 0);
        const auto l = NQKunde::Linier(0, "DK0020000001", 1);
        ASSERT_EQ(l.size(), 2u);
        // Index 0 is the summary line, which has the fixed category 20; the category under test
        // sits on the matched line.
        EXPECT_EQ(W(l[1].Beskatning), t.kategori);
    }
}

}  // namespace
}  // namespace lyro::testing
