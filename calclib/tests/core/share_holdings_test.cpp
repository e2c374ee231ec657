// Share holdings inside the library: the derivation pass, pool kinds, shared rules, the
// valuation helpers, the principle block and the reading of sale lines.
#include "calclib/src/share_holdings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "calclib/ro2009.h"
#include "calclib/src/errors.h"
#include "calclib/src/globals.h"
#include "calclib/src/rules.h"
#include "calclib/testing/fixtures.h"

namespace lyro::calc {
namespace {

using testing::AktieBev;
using testing::AktieRec;
using testing::D;
using testing::Kalenderaar2009;
using testing::Tekst;

// The four movements cover a foreign price, a purchase with costs, a sale with costs and a
// movement of no shares. Nominal is shares times denomination, 10 x 100 = 1000, and the costs
// enter the acquisition price per 100 nominal: 50 on 1000 is 5.
TEST(Afledning, KursINominelProcentOgAnskaffelseskurs) {
    Kalenderaar2009 c(1, 1, 0);
    auto a = AktieRec("DK0010244425", 4, 0);
    _OverFoer_TAktieRec(0, &a);
    const TDekBevagelseAktieRec bev[] = {
        AktieBev(0, "01022009", 10, 250, 100, 745),       // foreign currency at rate 745
        AktieBev(0, "02022009", 10, 200, 100, 100, 50),   // acquisition with costs
        AktieBev(0, "03022009", -10, 200, 100, 100, 50),  // disposal with costs
        AktieBev(0, "04022009", 0, 200),                  // no shares
    };
    for (int j = 0; j < 4; ++j) _OverFoer_TBevagelseAktRec(j, 0, &bev[j]);
    // A reference into the block and not a copy, so each pass in the loop is seen through s.
    TAktieRec& s = AktieBlok().Aktie(0);
    for (int gang = 0; gang < 3; ++gang) {  // repeated passes start from the sent price
        _BeregnNyeStykvaerdier();
        EXPECT_EQ(s.Bev[0].NomBev, 1000.0);
        EXPECT_EQ(s.Bev[0].NomRest, 1000.0);
        EXPECT_EQ(s.Bev[0].FordeltNom, 1000.0);
        // 250 x 745 / 100 = 1862.5. A pass that took its own result as input would give 13875.625
        // the second time round.
        EXPECT_DOUBLE_EQ(+s.Bev[0].Kurs, 1862.5);
        // Costs raise the price of a purchase (200 + 5) and lower that of a sale (200 - 5), which
        // is the 195 expected for the next movement.
        EXPECT_DOUBLE_EQ(s.Bev[1].AnskKurs, 205.0);
        EXPECT_DOUBLE_EQ(s.Bev[2].AnskKurs, 195.0);
        EXPECT_EQ(s.Bev[2].NomBev, -1000.0);
        // With no shares there is no nominal to spread an amount over; the price is 0 and not the
        // result of a division by zero.
        EXPECT_EQ(s.Bev[3].AnskKurs, 0.0);
        EXPECT_STREQ(s.Bev[1].OrgDato.Tekst, "02022009");
    }
}

// A denomination of 0 makes the nominal 0, and a price in percent of it would be infinite. The
// derivation pass must give 0 instead, since an infinity would spread into every sum it enters.
TEST(Afledning, StykstoerrelseNulGiverIngenUendeligKurs) {
    Kalenderaar2009 c(1, 1, 0);
    auto a = AktieRec("DK0010244425", 2, 0);
    _OverFoer_TAktieRec(0, &a);
    auto b0 = AktieBev(0, "01022009", 10, 250, 100);
    auto b1 = AktieBev(0, "02022009", 10, 250, 0);
    _OverFoer_TBevagelseAktRec(0, 0, &b0);
    _OverFoer_TBevagelseAktRec(1, 0, &b1);
    _BeregnNyeStykvaerdier();
    const TAktieRec& s = AktieBlok().Aktie(0);
    EXPECT_EQ(+s.Bev[1].Kurs, 0.0);
    EXPECT_EQ(s.Bev[0].NyStykvaerdi, 10.0);
}

TEST(Regler, BevagelsesKategori) {
    // Rows: kind 1, 2, 3, 20; columns: TAktieType 1..9.
    const int tabel[4][9] = {
        {1, 0, 0, 0, 0, 0, 1, 0, 0},
        {0, 1, 0, 0, 0, 1, 0, 0, 0},
        {0, 0, 1, 1, 1, 0, 0, 1, 1},
        {1, 1, 1, 0, 1, 1, 1, 1, 0},
    };
    // Kinds 1, 2 and 3 split the types between them: each type from 1 to 9 has a 1 in exactly one
    // of those rows. Kind 20 cuts across them and takes all types but 4 and 9.
    const int kinds[4] = {1, 2, 3, 20};
    for (int k = 0; k < 4; ++k) {
        for (int t = 1; t <= 9; ++t) {
            EXPECT_EQ(BevagelsesKategori(t, kinds[k]), tabel[k][t - 1]) << kinds[k] << " " << t;
        }
    }
    // Type 0 lies below the table's columns and belongs to no category, not even the broad kind
    // 20.
    EXPECT_EQ(BevagelsesKategori(0, 20), 0);
}

// A result of 1 means that the first argument goes before the second. The date decides first, then
// Kl, and last the sign of NomBev, where a disposal goes before an acquisition.
TEST(Regler, SammenlignBevagelser) {
    TBevagelseAktieRec a, b;
    a.Dato = b.Dato = D("01032009");
    a.NomBev = -100;  // disposal
    b.NomBev = 100;
    EXPECT_EQ(SammenlignBevagelser(a, b), 1);
    EXPECT_EQ(SammenlignBevagelser(b, a), 0);
    // A movement does not go before itself; a sort needs this strictness to be well defined.
    EXPECT_EQ(SammenlignBevagelser(a, a), 0);
    // The lower time now puts the acquisition first, although the sign alone would put the
    // disposal first.
    b.Kl = -1;
    EXPECT_EQ(SammenlignBevagelser(b, a), 1);
    // b keeps its lower Kl but is a day later, so a goes first: the time counts only within one
    // date.
    b.Dato = D("02032009");
    EXPECT_EQ(SammenlignBevagelser(a, b), 1);
    EXPECT_EQ(SammenlignBevagelser(b, a), 0);
    TBevagelseOblRec x, y;
    x.Dato = y.Dato = D("01032009");
    x.Kl = 930;
    y.Kl = 1015;
    EXPECT_EQ(SammenlignBevagelser(x, y), 1);
}

// Domestic means a code that starts with exactly DK in capitals. Everything else here is foreign,
// including codes too short to hold a country prefix.
TEST(Regler, ErUdenlandsk) {
    EXPECT_EQ(ErUdenlandsk("DK0010244425"), 0);
    EXPECT_EQ(ErUdenlandsk("dk0010244425"), 1);
    EXPECT_EQ(ErUdenlandsk("SE0000108656"), 1);
    EXPECT_EQ(ErUdenlandsk(""), 1);
    EXPECT_EQ(ErUdenlandsk("D"), 1);
}

TEST(Regler, TreAarsReglen) {
    Kalenderaar2009 c(1, 0, 0);  // the principle block reads the period
    struct Tilfaelde {
        const char* navn;
        int beskatning, borsNot, flag12, type, flag2005;
        double nomRest;
        const char* anskaffet;
        const char* salg;
        int princip;
        int forventet;
    } tabel[] = {
        {"intet tilbage", 1, 1, 0, 3, 1, 0, "01012000", "01012009", 0, 0},
        {"under lagerprincip", 1, 1, 0, 3, 1, 100, "01012000", "01012009", 1, 0},
        {"naeringsaktie", 1, 1, 0, 4, 0, 100, "01012008", "01012009", 0, 1},
        {"tegningsret efter 2005", 1, 1, 0, 2, 1, 100, "01012000", "01012009", 0, 0},
        {"noteret 3 aar, flag 0", 1, 1, 0, 3, 0, 100, "01012001", "01012009", 0, 0},
        {"noteret 3 aar, flag 1", 1, 1, 0, 3, 1, 100, "01012001", "01012009", 0, 1},
        {"noteret kort, kobt 2007", 1, 1, 0, 3, 0, 100, "01012007", "01062009", 0, 1},
        {"noteret kort, solgt 2004", 1, 1, 0, 3, 1, 100, "01012003", "01062004", 0, 0},
        {"unoteret efter 17.11.93", 1, 0, 0, 3, 0, 100, "01011993", "18111993", 0, 1},
        {"unoteret kort for 1993", 1, 0, 0, 3, 0, 100, "01011992", "17111993", 0, 0},
        {"unoteret 3 aar", 1, 0, 0, 3, 0, 100, "01011989", "17111993", 0, 1},
        {"selskab tegningsret", 2, 1, 0, 6, 0, 100, "01012000", "01012009", 0, 0},
        {"selskab", 2, 1, 0, 3, 0, 100, "01012008", "01012009", 0, 1},
        {"selskab flag12 for", 2, 0, 1, 3, 0, 100, "18111990", "01012009", 0, 0},
        {"selskab flag12 efter", 2, 0, 1, 3, 0, 100, "19111990", "01012009", 0, 1},
    };
    // Some rows differ from a neighbour in one deciding value. The two listed three-year rows
    // differ only in flag2005 and give 0 and 1; the flag12 rows for a company turn from 0 to 1
    // between purchases on 18 and 19 November 1990.
    for (const auto& t : tabel) {
        TAktieRec s;
        s.BorsNot = static_cast<std::int16_t>(t.borsNot);
        s.AktFlag12 = static_cast<std::int16_t>(t.flag12);
        // Only person 1's principle is set. Without it the row "under lagerprincip" would be a
        // listed holding of nine years with flag 1, which otherwise gives 1.
        s.Beregningsprincip.PrincipPerson[0] = static_cast<std::uint8_t>(t.princip);
        TBevagelseAktieRec h;
        h.Type = static_cast<std::int16_t>(t.type);
        h.NomRest = t.nomRest;
        // Both dates get the same value, so the table says nothing about which of them the rule
        // counts from.
        h.Dato = h.OrgDato = D(t.anskaffet);
        // 7 is none of the expected results. The check of TreAarsFlag below therefore fails if the
        // rule returns its answer without also storing it, even when the answer is 0.
        h.TreAarsFlag = 7;
        EXPECT_EQ(OpfylderTreAarsRegel(h, s, D(t.salg), t.beskatning, t.flag2005), t.forventet)
            << t.navn;
        EXPECT_EQ(h.TreAarsFlag, t.forventet) << t.navn;
    }
}

// Person 1: 100 shares 01.03.2007 at 200 with costs 100, 50 shares 01.06.2008 at 300, 60 sold
// 01.03.2009 at 400 with costs 60. Person 2: 10 shares 01.02.2009 at 100. Year-end 2008 price
// 250 in a currency at 745, with a dividend.
class Beholdning : public ::testing::Test {
  protected:
    // The cycle is a member set up before the constructor's body, so the blocks exist when the
    // transfers run and last as long as the test. The share goes in before its movements and its
    // annual row, and the derivation pass comes last, when all its input is there.
    Beholdning() : cyklus_(1, 2, 0) {
        auto a = AktieRec("DK0010244425", 4, 4);
        _OverFoer_TAktieRec(0, &a);
        const TDekBevagelseAktieRec bev[] = {
            AktieBev(0, "01032007", 100, 200, 100, 100, 100),
            AktieBev(0, "01062008", 50, 300),
            AktieBev(0, "01032009", -60, 400, 100, 100, 60),
            AktieBev(1, "01022009", 10, 100),
        };
        for (int j = 0; j < 4; ++j) _OverFoer_TBevagelseAktRec(j, 0, &bev[j]);
        auto s = testing::AktieAarl(0, 2008, "31122008", 250);
        s.ValKursUdb = 745;
        s.UdbytteKI = 1000.5;
        // This 200 is contained in the 1000.5 above: dividend kind 0 is expected to give the
        // remaining 800.5, kind 5 the 200.
        s.UdbytteKI25 = 200;
        s.UdbytteEjSkat = 10;
        _OverFoer_TAarligOplAktRec(0, 0, &s);
        _BeregnNyeStykvaerdier();

        // A second share where only person 1 has a movement, the counterpart to the first share in
        // the test of HarBevagelser. No derivation pass follows it, so tests should not rely on
        // its derived values.
        auto b = AktieRec("DK0060534915", 1, 0);
        _OverFoer_TAktieRec(1, &b);
        auto e = AktieBev(0, "01022009", 1, 100);
        _OverFoer_TBevagelseAktRec(0, 1, &e);
    }
    TAktieRec& S() { return AktieBlok().Aktie(0); }
    Kalenderaar2009 cyklus_;
};

// The third argument is a count of movements from the start of the list, not a last index. The
// sixth picks acquisitions (0), disposals (1) or both (2); the last picks the measure: nominal
// (0), kroner with costs (1) or shares (3 and 4).
TEST_F(Beholdning, SumBevagelserMellem) {
    const TDato fra = D("01011900"), til = D("31122009");
    EXPECT_EQ(SumBevagelserMellem(S(), 0, 3, fra, til, 2, 0), 9000.0);
    EXPECT_EQ(SumBevagelserMellem(S(), 0, 3, fra, til, 0, 0), 15000.0);
    EXPECT_EQ(SumBevagelserMellem(S(), 0, 3, fra, til, 1, 0), -6000.0);
    // Purchases count with costs added, 100 x 200 + 100 = 20100 and 50 x 300 = 15000, and the sale
    // with costs deducted, 60 x 400 - 60 = 23940.
    EXPECT_EQ(SumBevagelserMellem(S(), 0, 3, fra, til, 2, 1), 20100.0 + 15000.0 - 23940.0);
    EXPECT_EQ(SumBevagelserMellem(S(), 0, 3, fra, til, 2, 3), 90.0);
    EXPECT_EQ(SumBevagelserMellem(S(), 0, 3, fra, til, 2, 4), 90.0);
    // A count of 2 stops before the sale, leaving 10000 + 5000.
    EXPECT_EQ(SumBevagelserMellem(S(), 0, 2, fra, til, 2, 0), 15000.0);
    // The sale is dated on the end date itself and is left out. The count of 99 exceeds the
    // share's four movements and must be held to them.
    EXPECT_EQ(SumBevagelserMellem(S(), 0, 99, fra, D("01032009"), 2, 0), 15000.0);  // strict
    // Person 2's movement is the fourth in the list, so the count must be 4 to reach it; the count
    // runs over both persons' movements.
    EXPECT_EQ(SumBevagelserMellem(S(), 1, 4, fra, til, 2, 0), 1000.0);
}

TEST_F(Beholdning, AarsslutKursOgStykstoerrelse) {
    EXPECT_EQ(AarsKursDKK(S(), 0, 2008, 1), 1862.5);  // 250 at the row's rate 745
    // With a last argument of 0 the year 2009 is expected to give the closing price of 2008, the
    // price the year opens with.
    EXPECT_EQ(AarsKursDKK(S(), 0, 2009, 0), 1862.5);
    EXPECT_EQ(AarsKursDKK(S(), 0, 2007, 1), 100.0);  // the default row
    EXPECT_EQ(AarsKursDKK(S(), 1, 2008, 1), 0.0);    // no row
    EXPECT_EQ(StkStrVedAarsslut(S(), 0, 2009, 1), 100.0);
    EXPECT_EQ(StkStrVedAarsslut(S(), 1, 2008, 1), 100.0);  // no movement yet
}

TEST_F(Beholdning, VaerdiPaaDato) {
    const TDato d = D("31122009");
    // Average cost: the purchases cost 20100 + 15000 = 35100 for 15000 nominal, or 234 per 100.
    // The 9000 left after the sale are worth 21060, and kind 4 below gives the 234 itself.
    EXPECT_DOUBLE_EQ(VaerdiPaaDato(S(), d, 2009, 2, 0, 4, 0), 21060.0);
    EXPECT_DOUBLE_EQ(VaerdiPaaDato(S(), d, 2009, 4, 0, 4, 0), 234.0);
    // Holdings from before the year are valued at the year-end price (1862.5 per 100).
    EXPECT_DOUBLE_EQ(VaerdiPaaDato(S(), d, 2009, 3, 1, 4, 0),
                     (186250.0 + 93125.0 - 23940.0) / 9000.0 * 100);
    // Kind 1 gives the sold part at average cost with a negative sign: 6000 nominal at 234 per
    // 100.
    EXPECT_DOUBLE_EQ(VaerdiPaaDato(S(), d, 2009, 1, 0, 4, 0), -14040.0);
    // Kinds 3 and 4 count a movement dated on d, the others do not.
    EXPECT_DOUBLE_EQ(VaerdiPaaDato(S(), D("01062008"), 2009, 4, 0, 4, 0), 234.0);
    // The purchase dated on this day is left out, so only the first lot remains, at 20100. Kind 4
    // above includes it and gets 35100 / 15000, or 234 per 100.
    EXPECT_DOUBLE_EQ(VaerdiPaaDato(S(), D("01062008"), 2009, 2, 0, 4, 0), 20100.0);
    EXPECT_EQ(VaerdiPaaDato(S(), D("01012000"), 2009, 4, 0, 4, 0), 0.0);  // nothing held
}

TEST_F(Beholdning, AnskaffelseAfAfgange) {
    // First in, first out: the 60 shares come from the first lot of 100, which cost 20100 with its
    // costs, so 60 / 100 x 20100 = 12060.
    EXPECT_DOUBLE_EQ(FifoAnskaffelseAfgangAktie(S(), 0, 3, D("31122008"), D("01012010")), 12060.0);
    EXPECT_EQ(FifoAnskaffelseAfgangAktie(S(), 0, 3, D("31122009"), D("01012011")), 0.0);
    // The 60 sold shares would leave 4000 nominal on this lot. If that remained after the call,
    // the next calculation would start from a lot already used.
    EXPECT_EQ(S().Bev[0].NomRest, 10000.0);  // restored
    // The same 60 shares at the average of 234 each, against 201 each under first in, first out.
    EXPECT_DOUBLE_EQ(GnsAnskaffelseAfgangAktie(S(), 2009, 0), 14040.0);
    EXPECT_DOUBLE_EQ(AnskaffelseAfgangPrimoAktie(S(), 2009, 0), 111750.0);  // 1862.5 x 60
    EXPECT_EQ(GnsAnskaffelseAfgangAktie(S(), 2008, 0), 0.0);
    EXPECT_EQ(S().Bev[0].NomRest, 10000.0);
}

TEST_F(Beholdning, UdbytteOgBevaegelser) {
    EXPECT_EQ(UdbytteAarligOpl(S(), 0, 0, 0), 5963.0);  // 800.5 x 7.45, whole kroner
    EXPECT_EQ(UdbytteAarligOpl(S(), 5, 0, 0), 1490.0);
    // 10 x 7.45 = 74.5 becomes 74: amounts are cut to whole kroner, not rounded up.
    EXPECT_EQ(UdbytteAarligOpl(S(), 3, 0, 0), 74.0);
    EXPECT_EQ(UdbytteAarligOpl(S(), 2, 0, 0), 0.0);
    EXPECT_EQ(UdbytteAarligOpl(S(), 0, 1, 0), 0.0);  // the 2009 row holds no dividend
    EXPECT_EQ(UdbytteAarligOpl(S(), 0, 0, 1), 0.0);  // person 2 has no 2008 row
    EXPECT_EQ(HarBevagelser(S(), 1), 1);
    EXPECT_EQ(HarBevagelser(AktieBlok().Aktie(1), 1), 0);
}

TEST_F(Beholdning, RaekkeOpslag) {
    const TAktieRec& s = S();
    EXPECT_EQ(s.NAarl, 4);  // 2007, 2008, 2009 of person 1 and 2009 of person 2
    const int r = FindAarligOplRaekke(s, 2008, 0);
    EXPECT_EQ(+s.Aarl[static_cast<std::size_t>(r)].Kurs, 250.0);
    // A missing year gives row 0, which cannot be told from a real hit on row 0. Code that must
    // know whether the row exists needs one of the lookups that answer -1, as below.
    EXPECT_EQ(FindAarligOplRaekke(s, 2008, 1), 0);
    EXPECT_EQ(FindAarligOplRaekkeSidst(s, 2008, 1), -1);
    EXPECT_EQ(FindAarligOplRaekkeSidst(s, 2009, 1), FindAarligOplRaekkeNoejagtig(s, 2009, 1));
    EXPECT_EQ(+s.Aarl[static_cast<std::size_t>(FindAarligOplEjer(s, 1))].Ejer, 1);
    TAktieRec tom;
    EXPECT_EQ(FindAarligOplEjer(tom, 0), -1);
}

// Under a period from 1 July to 30 June a person's annual rows start at the income year of the
// movement earliest in income years, whatever the movements' order: a movement in the first
// half of a calendar year falls in that income year, one in the second half in the next.
TEST(AarligeRaekker, ForskudtPeriodeStarterVedFoersteIndkomstaar) {
    testing::Cyklus c(1);
    const TDato start = D("01072008"), slut = D("30062009");
    // The period is sent here because the test needs one that differs from the calendar year; it
    // must be in place before the movements, whose income years depend on it.
    _PrepareOverFoersel_TAktier(1, 1, 0, &start, &slut, 2);
    auto a = AktieRec("DK0010244425", 3, 0);
    _OverFoer_TAktieRec(0, &a);
    const TDekBevagelseAktieRec bev[] = {
        AktieBev(0, "15082005", 10, 100),  // income year 2006
        AktieBev(0, "15032005", 10, 100),  // income year 2005
        AktieBev(1, "15082006", 5, 100),   // income year 2007
    };
    for (int j = 0; j < 3; ++j) _OverFoer_TBevagelseAktRec(j, 0, &bev[j]);
    // The movement sent second decides: 15 March 2005 belongs to income year 2005, while the first
    // one, 15 August 2005, belongs to 2006.
    EXPECT_EQ(AktieBlok().FoersteAar[0], 2005);
    EXPECT_EQ(AktieBlok().FoersteAar[1], 2007);
    EXPECT_EQ(AktieBlok().Aktie(0).NAarl, 5 + 3);  // 2005-2009 and 2007-2009
}

TEST(Princip, OverfoeresMedAktien) {
    Kalenderaar2009 c(1, 1, 0);
    auto a = AktieRec("DK0010244425", 0, 0);
    a.IndkomstAarP1 = 2007;
    a.BeregningsPrincipP2 = 0x0102;  // only the low byte counts
    a.AntalModifKurser = 2;
    _OverFoer_TAktieRec(0, &a);
    TDekModificeretKurs k{D("31122008"), 123.5};
    _OverFoer_TAktieModificeretLagerprincipKurser(1, 0, &k);
    // Two prices were announced, so index 1 is the last valid one and index 2 is refused.
    EXPECT_THROW(_OverFoer_TAktieModificeretLagerprincipKurser(2, 0, &k), EBeregningsFejl);

    const TBeregningsprincip& bp = AktieBlok().Aktie(0).Beregningsprincip;
    EXPECT_EQ(bp.LagerAarSat[0], 1);
    EXPECT_EQ(bp.LagerFoersteAar[0], 2007);
    EXPECT_STREQ(bp.LagerFraDato[0].Tekst, "01012007");
    EXPECT_EQ(bp.LagerAarSat[1], 0);
    EXPECT_EQ(bp.PrincipPerson[1], 2);
    EXPECT_TRUE(bp.ErModificeret());
    // Person 1 is covered from 1 January of the first year, 2007: the day before gives 0, the day
    // itself 1.
    EXPECT_EQ(bp.OmfatterDato(0, D("31122006")), 0);
    EXPECT_EQ(bp.OmfatterDato(0, D("01012007")), 1);
    // Person 2 has a principle but no first year, so even a date in 2001 is covered, and the
    // answer is the principle's number, 2.
    EXPECT_EQ(bp.OmfatterDato(1, D("01012001")), 2);
    EXPECT_FALSE(bp.ErLagerprincip(0, 2006));
    // Year 0 asks about the principle without a year, so the first year 2007 does not rule it out
    // as it does for 2006.
    EXPECT_TRUE(bp.ErLagerprincip(0, 0));
    EXPECT_TRUE(bp.ErLagerprincip(0, 2008));
    EXPECT_TRUE(bp.ErOmfattet(1, D("01012001")));
    ASSERT_EQ(bp.ModifKurser.size(), 2u);
    EXPECT_STREQ(bp.ModifKurser[1].Dato.Tekst, "31122008");
    EXPECT_EQ(+bp.ModifKurser[1].Kurs, 123.5);
}

// A first year under the principle that no date can reach covers no date, whatever its size
// (the year offset is formed without overflow).
TEST(Princip, FoersteAarUdenForDatoerneDaekkerIntet) {
    Kalenderaar2009 c(1, 1, 0);
    // The first value is the largest the type holds, where adding to it would overflow. The second
    // is harmless to add to but has five digits, one more than a date's year.
    for (const std::int32_t aar : {std::numeric_limits<std::int32_t>::max(), 99999}) {
        auto a = AktieRec("DK0010244425", 0, 0);
        a.IndkomstAarP1 = aar;
        _OverFoer_TAktieRec(0, &a);
        const TBeregningsprincip& bp = AktieBlok().Aktie(0).Beregningsprincip;
        EXPECT_EQ(bp.LagerFoersteAar[0], aar);
        EXPECT_EQ(bp.OmfatterDato(0, D("31122009")), 0) << aar;
        EXPECT_FALSE(bp.ErLagerprincip(0, 2009)) << aar;
    }
}

// The sales of one person: two TSalgRec of the same paper are read as one, line by line; a
// sale beyond the record's count and a record beyond the person's count are not read.
TEST(Salgslinier, TaellesOgModtagesIRaekkefoelge) {
    Kalenderaar2009 c(1, 1, 0);
    TAktieAll& a = AktieBlok();
    auto linie = [](double avance) {
        TDekSalgLinie l = NySalgLinie();
        l.Avance = avance;
        return l;
    };
    TPersonSalg& ps = a.Salg[0];
    ps.Papirer.resize(3);
    ps.Antal = 2;
    // All three records carry the same code, so only the person's count of 2 can keep the third
    // one out.
    for (TSalgRec& r : ps.Papirer) Tekst(r.Isin, "DK0010244425");
    SaetAntalSalg(ps.Papirer[0], 1, 3);
    ps.Papirer[0].AntalSalg = 1;
    ps.Papirer[0].Salg[0].AntalLinier = 2;
    ps.Papirer[0].Salg[0].Linier[0] = linie(1);
    ps.Papirer[0].Salg[0].Linier[1] = linie(2);
    // Asking for two sales makes three entries, so the entry at index 2 exists and can be filled
    // below while lying beyond AntalSalg.
    SaetAntalSalg(ps.Papirer[1], 2, 2);
    ps.Papirer[1].AntalSalg = 2;
    ps.Papirer[1].Salg[0].AntalLinier = 1;
    ps.Papirer[1].Salg[0].Linier[0] = linie(3);
    ps.Papirer[1].Salg[1].AntalLinier = 2;
    ps.Papirer[1].Salg[1].Linier[0] = linie(4);
    ps.Papirer[1].Salg[1].Linier[1] = linie(5);
    ps.Papirer[1].Salg[2].AntalLinier = 1;  // beyond AntalSalg
    SaetAntalSalg(ps.Papirer[2], 0, 1);
    ps.Papirer[2].AntalSalg = 1;  // beyond the person's count
    ps.Papirer[2].Salg[0].AntalLinier = 1;

    TDekCountSalgsLinier tael{};
    Tekst(tael.ISINKode, "DK0010244425");
    // 2 lines from the first record and 1 + 2 from the second. The line beyond AntalSalg and the
    // one in the third record would make it 6 or 7.
    EXPECT_EQ(_Count_SalgsLinier(&tael), 5);
    EXPECT_EQ(a.FraAar, 1900);
    EXPECT_EQ(a.TilAar, 2009);
    TDekModtagSalgsLinier hent{};
    Tekst(hent.ISINKode, "DK0010244425");
    for (int k = 0; k < 5; ++k) {
        hent.Index = k;
        TDekSalgLinie ud{};
        _Modtag_SalgsLinier(&ud, &hent);
        // The lines were numbered 1 to 5 by their gain, so this checks the order across sales and
        // records as well as the number.
        EXPECT_EQ(+ud.Avance, k + 1.0);
        EXPECT_STREQ(ud.Dato.Tekst, "01011900");
    }
    hent.Index = 5;
    TDekSalgLinie ud{};
    EXPECT_THROW(_Modtag_SalgsLinier(&ud, &hent), EBeregningsFejl);

    Tekst(tael.ISINKode, "DK0060534915");
    EXPECT_EQ(_Count_SalgsLinier(&tael), 0);  // a paper with no sales
    Tekst(tael.ISINKode, "DK0010244425");
    tael.Person = 1;
    EXPECT_EQ(_Count_SalgsLinier(&tael), 0);
    // Person 1 is a valid index with no sales and gives 0; person 2 is outside the two persons and
    // is an error.
    tael.Person = 2;
    EXPECT_THROW(_Count_SalgsLinier(&tael), EBeregningsFejl);
    tael.Person = 0;
    tael.SalgType = 1;  // no bond block in this cycle
    EXPECT_EQ(_Count_SalgsLinier(&tael), 0);
    // Index goes back to 0, so the error below comes from the missing bond block and not from the
    // index 5 left from before. Counting without the block gives 0, but fetching a line has
    // nothing to return.
    hent.Index = 0;
    hent.SalgType = 1;
    EXPECT_THROW(_Modtag_SalgsLinier(&ud, &hent), EBeregningsFejl);
}

// Both lists get one entry more than asked for: 2 sales give 3 entries, and a capacity of 3 gives
// 4 lines. A capacity of 0 is the exception and gives no lines at all.
TEST(Salgslinier, SaetAntalSalg) {
    TSalgRec r;
    SaetAntalSalg(r, 2, 3);
    ASSERT_EQ(r.Salg.size(), 3u);
    EXPECT_EQ(r.Salg[0].Kapacitet, 3);
    EXPECT_EQ(r.Salg[0].Linier.size(), 4u);
    EXPECT_EQ(r.Salg[0].AntalLinier, 0);
    // The same record is reused, so the call must also shrink what the first one made, from 3
    // entries to 1.
    SaetAntalSalg(r, 0, 0);
    ASSERT_EQ(r.Salg.size(), 1u);
    EXPECT_TRUE(r.Salg[0].Linier.empty());
}

}  // namespace
}  // namespace lyro::calc
