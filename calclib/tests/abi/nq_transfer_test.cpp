// The transfer for the sibling personal-tax program through the exports: which papers and
// persons get records, what the share and bond records hold, and where the amounts land in the
// fourteen tax-return fields and the print fields.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calclib/tests/support/nq_fixture.h"

namespace lyro::testing {
namespace {

TDekGenerelSkat NQ(std::int32_t civilstand = 1) {
    TDekGenerelSkat ud;
    std::memset(&ud, 0x77, sizeof ud);
    _BeregnOverfoerNQSkat(civilstand, 0, 0, &ud);
    return ud;
}

// A listed Danish share bought in 2008, with a 2009 dividend of 1000 from which tax was
// withheld.
void AktieMedUdbytte(NQKunde& k, std::int32_t person, bool noteret, std::int16_t danskDepot,
                     std::int16_t over5) {
    NQAktie& a = k.Aktie("DK0010000001", noteret);
    a.Rec.DanskDepot = danskDepot;
    k.AktieBev(person, "01032008", 10, 100).AktieAarl(person, 2009, 100);
    TDekAarligOplAktieRec& r = k.SidsteAktieAarl();
    r.UdbytteAI = 1000;
    r.UdbytteSkat = 280;
    r.EjerskabOver5Pct = over5;
}

TEST(NQOverfoersel, KunPerson2EjerAktien) {
    NQKunde k;
    AktieMedUdbytte(k, 1, true, 1, 0);
    k.Send();
    const TDekGenerelSkat ud = NQ(2);
    const auto recs = NQKunde::AktRecs();
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(W(recs[0].AndelPerson1), 0.0);
    EXPECT_EQ(W(recs[0].AktieType), 1);
    EXPECT_EQ(W(recs[0].UdbytteMIndeholdtSkatUltimo), 1000);
    EXPECT_EQ(W(ud.Felt501.P2), 1000);
    EXPECT_EQ(W(ud.Felt501.P1), 0);
}

TEST(NQOverfoersel, UdbytteMedIndeholdtSkatFinderSitFelt) {
    struct Tilfaelde {
        bool noteret;
        std::int16_t danskDepot, over5;
        const char* felt;
    };
    const Tilfaelde tabel[] = {
        {true, 1, 0, "501"},
        {true, 0, 0, "505"},
        {false, 1, 1, "B"},
        {false, 1, 0, "C"},
    };
    for (const Tilfaelde& t : tabel) {
        SCOPED_TRACE(t.felt);
        NQKunde k;
        AktieMedUdbytte(k, 0, t.noteret, t.danskDepot, t.over5);
        k.Send();
        const TDekGenerelSkat ud = NQ();
        const std::string felt = t.felt;
        EXPECT_EQ(W(ud.Felt501.P1), felt == "501" ? 1000 : 0);
        EXPECT_EQ(W(ud.Felt505.P1), felt == "505" ? 1000 : 0);
        EXPECT_EQ(W(ud.FeltB.P1), felt == "B" ? 1000 : 0);
        EXPECT_EQ(W(ud.FeltC.P1), felt == "C" ? 1000 : 0);
        EXPECT_EQ(W(ud.Felt502.P1), 0);
        EXPECT_EQ(W(ud.Felt312.P1), 0);
    }
}

TEST(NQOverfoersel, UdenlandskePapirer) {
    for (const std::int16_t princip : {0, 1}) {
        SCOPED_TRACE(princip);
        NQKunde k;
        k.Aktie("SE0010000001");
        k.AktieBev(0, "01032008", 10, 100);
        NQObl& o = k.Obl("SE0020000001");
        o.Rec.BeregningsPrincipP1 = princip;
        k.OblBev(0, "01032008", 1000, 100);
        k.Send();
        NQ();
        EXPECT_EQ(_Count_OverforselAktieNQ(), 0);
        EXPECT_EQ(_Count_OverforselAktieInvNQ(), 0);
        EXPECT_EQ(_Count_OverforselOblNQ(), princip);
    }
}

TEST(NQOverfoersel, AktieGevinstOgPostering) {
    NQKunde k;
    k.Aktie("DK0010000001");
    k.AktieBev(0, "01032008", 10, 100).AktieBev(0, "01062009", -10, 200.075);
    k.Send();
    const TDekGenerelSkat ud = NQ();
    const auto recs = NQKunde::AktRecs();
    ASSERT_EQ(recs.size(), 1u);
    const TDekAktRec r = recs[0];
    EXPECT_EQ(std::string(r.Tekst), "DK0010000001");
    EXPECT_EQ(std::string(r.FondsKode), "DK0010000001");
    EXPECT_EQ(std::string(r.SeNrRegNr), "  ");
    EXPECT_EQ(std::string(r.KontoNrDepotNr), "  ");
    EXPECT_EQ(W(r.AndelPerson1), 100.0);
    EXPECT_EQ(W(r.NomVaerdiPrimo), 10);
    EXPECT_EQ(W(r.NomVaerdiUltimo), 0);
    EXPECT_EQ(W(r.TilgangNomVaerdiPrimo), 10);
    EXPECT_EQ(W(r.TilgangKoebsPrisPrimo), 1000);
    EXPECT_EQ(W(r.AfgangNomVaerdiUltimo), 10);
    EXPECT_DOUBLE_EQ(W(r.AfgangSalgsprisUltimo), 2000.75);
    EXPECT_DOUBLE_EQ(W(r.SkatPlKursAvanceAIUltimo), 1000.75);
    EXPECT_DOUBLE_EQ(W(r.RealGevinstTabUltimo), 1000.75);
    EXPECT_EQ(W(r.AnskafSumPrimo), 1000);
    EXPECT_EQ(W(r.AnskafSumUltimo), 0);
    // The listed-share gain of 2009 is rounded down into field 502 and its print field.
    EXPECT_EQ(W(ud.Felt502.P1), 1000);
    TDekAktieAvanceUdskrift u{};
    _Modtag_AktieAvanceSkatFelter(&u);
    EXPECT_EQ(W(u.Felt502Udskrift.P1), 1000);
    EXPECT_EQ(W(u.Felt502Udskrift.P2), 0);
}

// Two gains of 0.20 and 12.80 are held as 12.999999999999829 in the yearly totals; rounded
// down to whole kroner they still give 13 (the total is first rounded to 2 decimals).
TEST(NQOverfoersel, SumMedBinaerStoejMisterIngenKrone) {
    NQKunde k;
    k.Aktie("DK0010000001");
    k.AktieBev(0, "01032008", 10, 100).AktieBev(0, "01062009", -10, 100.02);
    k.Aktie("DK0010000002");
    k.AktieBev(0, "01032008", 10, 100).AktieBev(0, "01062009", -10, 101.28);
    k.Send();
    const TDekGenerelSkat ud = NQ();
    EXPECT_EQ(W(ud.Felt502.P1), 13);
    TDekAktieAvanceUdskrift u{};
    _Modtag_AktieAvanceSkatFelter(&u);
    EXPECT_EQ(W(u.Felt502Udskrift.P1), 13);
}

TEST(NQOverfoersel, ObligationsGevinstRundesNedTilHeleKroner) {
    NQKunde k;
    NQObl& o = k.Obl("DK0020000001");
    o.Rec.MindstRente = 0;  // the gain is capital income
    k.OblBev(0, "01032009", 10000, 90).OblBev(0, "01062009", -10000, 102.3499);
    k.Send();
    const TDekGenerelSkat ud = NQ();
    const auto recs = NQKunde::OblRecs();
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_DOUBLE_EQ(W(recs[0].SkatPlKursAvanceUltimo), 1234.99);
    EXPECT_EQ(W(recs[0].OblType), 2);
    EXPECT_EQ(W(ud.Felt214.P1), 1234);
    TDekObligationAvanceUdskrift u;
    std::memset(&u, 0x77, sizeof u);
    _Modtag_ObligationAvanceSkatFelter(&u);
    EXPECT_EQ(W(u.Felt214Udskrift.P1), 1234);
    EXPECT_EQ(W(u.Felt239Udskrift.P1), 0);
    EXPECT_EQ(W(u.UdskriftC.P2), 0);
}

TEST(NQOverfoersel, NegativtBeloebRundesNedTilNaesteHeleKrone) {
    NQKunde k;
    NQObl& o = k.Obl("DK0020000001");
    o.Rec.BeregningsPrincipP1 = 2;
    o.Modif.push_back(ModifKurs("31122008", 98.97));
    k.OblBev(0, "01032008", 1000, 100);
    k.Send();
    const TDekGenerelSkat ud = NQ();
    const auto recs = NQKunde::OblRecs();
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_DOUBLE_EQ(W(recs[0].AvanceKIUltimo), -10.30);
    EXPECT_EQ(W(recs[0].SkatPlKursAvanceUltimo), 0);
    EXPECT_EQ(W(ud.Felt239.P1), -11);
}

// Field 239 adds its terms in the stated order: the bond certificates' gains, then the share
// mark-to-market total (not rounded), then the bonds' modified gains. With a total of 0.01 the
// order shows in the last bit of the sum.
TEST(NQOverfoersel, Felt239LaeggerLeddeneISinRaekkefoelge) {
    NQKunde k;
    NQAktie& a = k.Aktie("DK0010000001");
    a.Rec.BeregningsPrincipP1 = 2;
    a.Modif.push_back(ModifKurs("30062009", 95.001));
    k.AktieBev(0, "01032008", 10, 95);
    NQObl& inv = k.Obl("DK0020000001");
    inv.Rec.InvBevis = 1;
    inv.Rec.BeregningsPrincipP1 = 2;
    inv.Modif.push_back(ModifKurs("30062009", 103));
    k.OblBev(0, "01032009", 100000, 100);
    NQObl& obl = k.Obl("DK0020000002");
    obl.Rec.BeregningsPrincipP1 = 2;
    obl.Modif.push_back(ModifKurs("30062009", 103));
    k.OblBev(0, "01032009", 1000000, 100);
    k.Send();
    const TDekGenerelSkat ud = NQ();
    ASSERT_EQ(NQKunde::OblInvRecs().size(), 1u);
    ASSERT_EQ(NQKunde::OblRecs().size(), 1u);
    EXPECT_DOUBLE_EQ(W(NQKunde::OblInvRecs()[0].SkatPlKursAvanceKIUltimo), 3000);
    EXPECT_DOUBLE_EQ(W(NQKunde::OblRecs()[0].AvanceKIUltimo), 30000);
    TDekAktieAvanceUdskrift u{};
    _Modtag_AktieAvanceSkatFelter(&u);
    const double total = u.UdskriftA.P1;
    EXPECT_NEAR(total, 0.01, 1e-9);
    const double iRaekkefoelge = (3000.0 + total) + 30000.0;
    ASSERT_NE(iRaekkefoelge, (total + 30000.0) + 3000.0);  // the case tells the orders apart
    EXPECT_EQ(W(ud.Felt239.P1), iRaekkefoelge);
    EXPECT_EQ(W(ud.Felt239.P2), 0);
}

TEST(NQOverfoersel, InvesteringsbevisUdlodning) {
    for (const bool medSkat : {false, true}) {
        SCOPED_TRACE(medSkat);
        NQKunde k;
        NQAktie& a = k.Aktie("DK0030000001");
        a.Rec.InvBevis = 1;
        k.AktieBev(0, "01032008", 10, 100).AktieAarl(0, 2009, 100);
        TDekAarligOplAktieRec& r = k.SidsteAktieAarl();
        r.UdbytteAI = 400;
        r.UdbytteKI = 300;
        r.UdbytteSkat = medSkat ? 100 : 0;
        k.Send();
        const TDekGenerelSkat ud = NQ();
        const auto recs = NQKunde::AktInvRecs();
        ASSERT_EQ(recs.size(), 1u);
        EXPECT_EQ(W(recs[0].InvType), 1);
        EXPECT_EQ(W(recs[0].UdlodningAIUltimo), medSkat ? 400 : 0);
        EXPECT_EQ(W(recs[0].UdlodningAIudenSkatUltimo), medSkat ? 0 : 400);
        EXPECT_EQ(W(ud.Felt505.P1), medSkat ? 400 : 0);  // not reported as over 5 %
        EXPECT_EQ(W(ud.Felt502.P1), medSkat ? 0 : 400);
        EXPECT_EQ(W(ud.Felt247.P1), medSkat ? 300 : 0);
        EXPECT_EQ(W(ud.Felt214.P1), medSkat ? 0 : 300);
    }
}

// The distributions of an investment-certificate share go to the fields "with tax" when
// either person of the share is under the modified principle or the owner's last annual row
// has tax withheld; the ordinary principle does not move them.
TEST(NQOverfoersel, InvesteringsbevisUdlodningFoelgerModificeretPrincip) {
    struct Tilfaelde {
        std::int16_t p1, p2;
        double skat;
        bool medSkat;
    };
    const Tilfaelde tabel[] = {
        {0, 0, 0, false}, {0, 0, 100, true}, {2, 0, 0, true}, {0, 2, 0, true}, {1, 0, 0, false},
    };
    for (const Tilfaelde& t : tabel) {
        SCOPED_TRACE(::testing::Message() << t.p1 << "/" << t.p2 << " skat " << t.skat);
        NQKunde k;
        NQAktie& a = k.Aktie("DK0030000001");
        a.Rec.InvBevis = 1;
        a.Rec.BeregningsPrincipP1 = t.p1;
        a.Rec.BeregningsPrincipP2 = t.p2;
        k.AktieBev(0, "01032008", 10, 100).AktieAarl(0, 2009, 100);
        TDekAarligOplAktieRec& r = k.SidsteAktieAarl();
        r.UdbytteAI = 400;
        r.UdbytteKI = 300;
        r.UdbytteSkat = t.skat;
        k.Send();
        NQ();
        const auto recs = NQKunde::AktInvRecs();
        ASSERT_EQ(recs.size(), 1u);
        EXPECT_EQ(W(recs[0].UdlodningAIUltimo), t.medSkat ? 400 : 0);
        EXPECT_EQ(W(recs[0].UdlodningKIUltimo), t.medSkat ? 300 : 0);
        EXPECT_EQ(W(recs[0].UdlodningAIudenSkatUltimo), t.medSkat ? 0 : 400);
        EXPECT_EQ(W(recs[0].UdlodningKIudenSkatUltimo), t.medSkat ? 0 : 300);
    }
}

// A bond certificate's capital-income distribution goes to UdlodningKI under the modified
// principle and to UdlodningKIudenSkat otherwise; the untaxed part always to UdlodningEjBeskat.
TEST(NQOverfoersel, ObligationsbevisUdlodningFoelgerModificeretPrincip) {
    for (const std::int16_t princip : {0, 1, 2}) {
        SCOPED_TRACE(princip);
        NQKunde k;
        NQObl& o = k.Obl("DK0020000001");
        o.Rec.InvBevis = 1;
        o.Rec.BeregningsPrincipP1 = princip;
        k.OblBev(0, "01032008", 1000, 100).OblAarl(0, 2009, 100);
        TDekAarligOplOblRec& r = o.Aarl.back();
        r.UdbytteKI = 300;
        r.UdbytteEjSk = 50;
        k.Send();
        NQ();
        const auto recs = NQKunde::OblInvRecs();
        ASSERT_EQ(recs.size(), 1u);
        EXPECT_EQ(W(recs[0].InvType), 2);
        EXPECT_EQ(W(recs[0].UdlodningKIUltimo), princip == 2 ? 300 : 0);
        EXPECT_EQ(W(recs[0].UdlodningKIudenSkatUltimo), princip == 2 ? 0 : 300);
        EXPECT_EQ(W(recs[0].UdlodningEjBeskatUltimo), 50);
    }
}

// A bond certificate's distribution in a foreign currency is cut to whole kroner after it is
// rounded to 2 decimals: 205 % of 400 is held as 819.9999999999999 and must still give 820.
TEST(NQOverfoersel, ObligationsbevisUdlodningIValutaMisterIngenKrone) {
    struct Tilfaelde {
        double valKurs, ki, ejSk;
        double forventetKI, forventetEjSk;
    };
    const Tilfaelde tabel[] = {
        {205, 400, 660, 820, 1353},  // both products lie just below the whole krone
        {58, 1750, 3050, 1015, 1769},
        {205, 400.5, 0.5, 821, 1},  // real fractions are still cut off
    };
    for (const Tilfaelde& t : tabel) {
        SCOPED_TRACE(::testing::Message() << t.valKurs << " x " << t.ki);
        NQKunde k;
        NQObl& o = k.Obl("DK0020000001");
        o.Rec.InvBevis = 1;
        k.OblBev(0, "01032008", 1000, 100).OblAarl(0, 2009, 100);
        TDekAarligOplOblRec& r = o.Aarl.back();
        r.ValKursUdb = t.valKurs;
        r.UdbytteKI = t.ki;
        r.UdbytteEjSk = t.ejSk;
        k.Send();
        const TDekGenerelSkat ud = NQ();
        const auto recs = NQKunde::OblInvRecs();
        ASSERT_EQ(recs.size(), 1u);
        EXPECT_EQ(W(recs[0].UdlodningKIudenSkatUltimo), t.forventetKI);
        EXPECT_EQ(W(recs[0].UdlodningEjBeskatUltimo), t.forventetEjSk);
        EXPECT_EQ(W(ud.Felt233.P1), t.forventetKI);
    }
}

// A foreign bond is listed only when person 1 is under the market-value principle, for the
// whole holding or from a first year on; the principle of person 2 does not list it.
TEST(NQOverfoersel, UdenlandskObligationKunMedPerson1sPrincip) {
    struct Tilfaelde {
        std::int16_t p1, p2;
        std::int32_t aarP1, aarP2;
        std::int32_t antal;
    };
    const Tilfaelde tabel[] = {
        {0, 0, 0, 0, 0}, {1, 0, 0, 0, 1},    {2, 0, 0, 0, 1},
        {0, 1, 0, 0, 0}, {0, 0, 2008, 0, 1}, {0, 0, 0, 2008, 0},
    };
    for (const Tilfaelde& t : tabel) {
        SCOPED_TRACE(::testing::Message()
                     << t.p1 << "/" << t.p2 << " aar " << t.aarP1 << "/" << t.aarP2);
        NQKunde k;
        NQObl& o = k.Obl("SE0020000001");
        o.Rec.BeregningsPrincipP1 = t.p1;
        o.Rec.BeregningsPrincipP2 = t.p2;
        o.Rec.IndkomstAarP1 = t.aarP1;
        o.Rec.IndkomstAarP2 = t.aarP2;
        k.OblBev(0, "01032008", 1000, 100);
        k.Send();
        NQ();
        EXPECT_EQ(_Count_OverforselOblNQ(), t.antal);
    }
}

TEST(NQOverfoersel, AktieSkatteFelterFoerGevinstkoerselErNul) {
    NQKunde k;
    k.Aktie("DK0010000001");
    k.AktieBev(0, "01032008", 10, 100);
    k.Send();
    TDekAktieAvanceUdskrift u;
    std::memset(&u, 0x77, sizeof u);
    _Modtag_AktieAvanceSkatFelter(&u);
    const TDekAktieAvanceUdskrift nul{};
    EXPECT_EQ(std::memcmp(&u, &nul, sizeof u), 0);
}

TEST(NQOverfoersel, SelskabFaarIntetOgRecordenErUroert) {
    NQKunde k(2);
    k.Aktie("DK0010000001");
    k.AktieBev(0, "01032008", 10, 100).AktieBev(0, "01062009", -10, 200);
    k.Send();
    TDekGenerelSkat ud;
    for (std::size_t b = 0; b < sizeof ud; ++b)
        reinterpret_cast<unsigned char*>(&ud)[b] = static_cast<unsigned char>(b * 7 + 3);
    TDekGenerelSkat foer;
    std::memcpy(&foer, &ud, sizeof ud);
    _BeregnOverfoerNQSkat(1, 0, 0, &ud);
    EXPECT_EQ(std::memcmp(&ud, &foer, sizeof ud), 0);
    EXPECT_EQ(_Count_OverforselAktieNQ(), 0);
    EXPECT_EQ(_Count_OverforselOblNQ(), 0);
}

TEST(NQOverfoersel, ModtagUdenforListenKaster) {
    NQKunde k;
    k.Aktie("DK0010000001");
    k.AktieBev(0, "01032008", 10, 100);
    k.Send();
    NQ();
    ASSERT_EQ(_Count_OverforselAktieNQ(), 1);
    TDekAktRec r{};
    EXPECT_THROW(_Modtag_OverforselAktieRecNQ(&r, 1), std::exception);
    EXPECT_THROW(_Modtag_OverforselAktieRecNQ(&r, -1), std::exception);
    TDekInvRec inv{};
    EXPECT_THROW(_Modtag_OverforselOblInvRecNQ(&inv, 0), std::exception);
    EXPECT_THROW(_Modtag_OverforselAktieRecNQ(nullptr, 0), std::exception);
}

}  // namespace
}  // namespace lyro::testing
