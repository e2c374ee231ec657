// Shares through the exported functions: movements, the post-processing that builds the
// default annual rows, annual statements, restated share counts and the limits.
#include <gtest/gtest.h>

#include <cstring>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "calclib/ro2009.h"
#include "calclib/testing/fixtures.h"

namespace lyro::testing {
namespace {

std::vector<TDekAarligOplAktieRec> AktieRaekker(std::int32_t i) {
    std::vector<TDekAarligOplAktieRec> r(static_cast<std::size_t>(_Count_AarligOplAkt(i)));
    for (std::size_t k = 0; k < r.size(); ++k) {
        _Modtag_TAarligOplAktieRec(&r[k], i, static_cast<std::int32_t>(k));
    }
    return r;
}

// Person 1 from 2005, person 2 from 2008: five rows and two rows, sorted by date.
class EnAktie : public ::testing::Test {
  protected:
    EnAktie() : cyklus_(1, 2, 0) {
        auto a = AktieRec("DK0010244425", 3, 4);
        _OverFoer_TAktieRec(0, &a);
        auto b0 = AktieBev(0, "15062005", 10, 100);
        Tekst(b0.Valuta, "SEK");
        auto b1 = AktieBev(1, "01022008", 5, 120);
        auto b2 = AktieBev(0, "01032009", -4, 150);
        _OverFoer_TBevagelseAktRec(0, 0, &b0);
        _OverFoer_TBevagelseAktRec(1, 0, &b1);
        _OverFoer_TBevagelseAktRec(2, 0, &b2);
    }
    Kalenderaar2009 cyklus_;
};

TEST_F(EnAktie, EfterbehandlingDannerRaekkerPrPersonOgAar) {
    const auto r = AktieRaekker(0);
    ASSERT_EQ(r.size(), 7u);
    int p1 = 0, p2 = 0;
    for (std::size_t k = 0; k < r.size(); ++k) {
        EXPECT_EQ(std::string(r[k].Dato.Tekst), "3112" + std::to_string(+r[k].Aar));
        EXPECT_EQ(+r[k].Kurs, 100.0);
        EXPECT_EQ(+r[k].ValKursUdb, 100.0);
        EXPECT_STREQ(r[k].Valuta, "SEK");  // the share's first movement
        EXPECT_EQ(+r[k].UdbytteKI, 0.0);
        if (k > 0) {
            EXPECT_GE(+r[k].Aar, +r[k - 1].Aar);
        }
        (r[k].Ejer == 0 ? p1 : p2)++;
        EXPECT_GE(+r[k].Aar, +r[k].Ejer == 0 ? 2005 : 2008);
    }
    EXPECT_EQ(p1, 5);
    EXPECT_EQ(p2, 2);
}

TEST_F(EnAktie, AarligeOplysningerLanderIEjerensAar) {
    // In any order and with any k: each lands in the row of its owner and year.
    auto s1 = AktieAarl(1, 2009, "31122009", 210);
    s1.UdbytteKI = 40;
    auto s2 = AktieAarl(0, 2006, "31122006", 130);
    s2.ValKursUdb = 0;  // taken as 100
    s2.UdbytteAI = 12.5;
    s2.EjerskabOver5Pct = 1;
    auto s3 = AktieAarl(0, 2009, "31122009", 200);
    s3.Aar = 2009;
    _OverFoer_TAarligOplAktRec(77, 0, &s1);
    _OverFoer_TAarligOplAktRec(0, 0, &s2);
    _OverFoer_TAarligOplAktRec(-3, 0, &s3);

    const auto r = AktieRaekker(0);
    ASSERT_EQ(r.size(), 7u);
    int fundet = 0;
    for (const auto& x : r) {
        if (x.Ejer == 1 && x.Aar == 2009) {
            EXPECT_EQ(+x.Kurs, 210.0);
            EXPECT_EQ(+x.UdbytteKI, 40.0);
            ++fundet;
        } else if (x.Ejer == 0 && x.Aar == 2006) {
            EXPECT_EQ(+x.Kurs, 130.0);
            EXPECT_EQ(+x.ValKursUdb, 100.0);
            EXPECT_EQ(+x.UdbytteAI, 12.5);
            EXPECT_EQ(+x.EjerskabOver5Pct, 1);
            ++fundet;
        } else if (x.Ejer == 0 && x.Aar == 2009) {
            EXPECT_EQ(+x.Kurs, 200.0);
            ++fundet;
        } else {
            EXPECT_EQ(+x.Kurs, 100.0) << +x.Ejer << " " << +x.Aar;
        }
    }
    EXPECT_EQ(fundet, 3);
}

TEST_F(EnAktie, OplysningUdenRaekkeKasseres) {
    // Person 2 has no row for 2006 and person 1 none for 2011: neither overwrites row 0.
    auto s1 = AktieAarl(1, 2006, "31122006", 999);
    auto s2 = AktieAarl(0, 2011, "31122011", 888);
    auto s3 = AktieAarl(0, 2001, "31122001", 777);  // before person 1's first year
    _OverFoer_TAarligOplAktRec(0, 0, &s1);
    _OverFoer_TAarligOplAktRec(0, 0, &s2);
    _OverFoer_TAarligOplAktRec(0, 0, &s3);
    for (const auto& x : AktieRaekker(0)) EXPECT_EQ(+x.Kurs, 100.0) << +x.Ejer << " " << +x.Aar;
}

TEST(AktieUdenBevaegelser, GiverIngenRaekkerTilbage) {
    Kalenderaar2009 c(1, 2, 0);
    auto a = AktieRec("DK0010244425", 0, 3);
    _OverFoer_TAktieRec(0, &a);
    auto s = AktieAarl(0, 2009, "31122009", 150);
    _OverFoer_TAarligOplAktRec(0, 0, &s);
    // No post-processing ran: the caller keeps its own annual records.
    EXPECT_EQ(_Count_AarligOplAkt(0), 0);
    // A share transferred after it is still post-processed normally.
    auto b = AktieRec("DK0060534915", 1, 0);
    _OverFoer_TAktieRec(1, &b);
    auto bev = AktieBev(0, "01022009", 5, 100);
    _OverFoer_TBevagelseAktRec(0, 1, &bev);
    EXPECT_EQ(_Count_AarligOplAkt(1), 1);
}

// A movement with a damaged date gives its owner a first year far back; a statement with a
// year at the top of the int32 range then links the owner's statements without overflowing
// the year offset, is dropped (no such row), and later statements still land.
TEST(AarligOplysning, SkaevtAarLoeberIkkeOver) {
    Kalenderaar2009 c(1, 1, 0);
    auto a = AktieRec("DK0010244425", 2, 2);
    _OverFoer_TAktieRec(0, &a);
    auto b0 = AktieBev(0, "0101-500", 10, 100);  // year read as -2500
    auto b1 = AktieBev(0, "01032009", 10, 100);
    _OverFoer_TBevagelseAktRec(0, 0, &b0);
    _OverFoer_TBevagelseAktRec(1, 0, &b1);
    auto skaev = AktieAarl(0, std::numeric_limits<std::int32_t>::max(), "31122009", 999);
    EXPECT_THROW(_OverFoer_TAarligOplAktRec(0, 0, &skaev), std::exception);
    auto god = AktieAarl(0, 2009, "31122009", 150);
    _OverFoer_TAarligOplAktRec(1, 0, &god);
    int fundet = 0;
    for (const auto& x : AktieRaekker(0)) {
        EXPECT_NE(+x.Kurs, 999.0);
        if (x.Aar == 2009) {
            EXPECT_EQ(+x.Kurs, 150.0);
            ++fundet;
        }
    }
    EXPECT_EQ(fundet, 1);
}

TEST(AktieUdenBevaegelser, ForskudtPeriodeBrugerIndkomstAaret) {
    Cyklus c(1);
    const TDato start = D("01072008"), slut = D("30062009");
    _PrepareOverFoersel_TAktier(1, 1, 0, &start, &slut, /*antalDec=*/0);
    auto a = AktieRec("DK0010244425", 2, 0);
    _OverFoer_TAktieRec(0, &a);
    auto b0 = AktieBev(0, "15092007", 5, 100);  // income year 2008
    auto b1 = AktieBev(0, "15032009", 5, 100);
    _OverFoer_TBevagelseAktRec(0, 0, &b0);
    _OverFoer_TBevagelseAktRec(1, 0, &b1);
    const auto r = AktieRaekker(0);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_STREQ(r[0].Dato.Tekst, "30062008");
    EXPECT_EQ(+r[0].Aar, 2008);
    EXPECT_STREQ(r[1].Dato.Tekst, "30062009");
}

TEST(NyeStykvaerdier, OmregnesTilSidsteStykstoerrelse) {
    Kalenderaar2009 c(1, 1, 0);
    auto a = AktieRec("DK0010244425", 3, 0);
    _OverFoer_TAktieRec(0, &a);
    auto b0 = AktieBev(0, "01022008", 5, 100, 100);
    auto b1 = AktieBev(0, "01032008", 5, 100, 100);
    auto b2 = AktieBev(0, "01042009", 30, 10, 10);
    _OverFoer_TBevagelseAktRec(0, 0, &b0);
    _OverFoer_TBevagelseAktRec(1, 0, &b1);
    _OverFoer_TBevagelseAktRec(2, 0, &b2);
    EXPECT_EQ(_Modtag_NyeStykvaerdier(0), 0.0);  // not derived yet
    for (int gang = 0; gang < 2; ++gang) {       // a second pass gives the same
        _BeregnNyeStykvaerdier();
        EXPECT_EQ(_Modtag_NyeStykvaerdier(0), 50.0);
        EXPECT_EQ(_Modtag_NyeStykvaerdier(1), 50.0);
        EXPECT_EQ(_Modtag_NyeStykvaerdier(2), 30.0);
    }
    // A movement sent again starts over: what the pass derived for it is gone until the next.
    _OverFoer_TBevagelseAktRec(0, 0, &b0);
    EXPECT_EQ(_Modtag_NyeStykvaerdier(0), 0.0);
    EXPECT_EQ(_Modtag_NyeStykvaerdier(1), 50.0);
    EXPECT_THROW(_Modtag_NyeStykvaerdier(3), std::exception);
}

TEST(Graenser, OverfoeresOgModtagesUaendret) {
    Kalenderaar2009 c(1, 1, 0);
    _OverFoer_TGraensePerson(0, 2);
    _OverFoer_TGraensePerson(1, 0);
    TDekGraenseRec g{};
    Tekst(g.AktFond, "DK0010244425");  // 12 characters: the terminator fills the last byte
    g.NGrDato = 2;
    g.AvanceIndgangsvrdiFaktisk = 1;
    _OverFoer_TGraenseRec(0, 0, &g);
    Tekst(g.AktFond, "DK0060534915");
    g.NGrDato = 1;
    g.AvanceIndgangsvrdiFaktisk = 0;
    _OverFoer_TGraenseRec(0, 1, &g);
    TDekGranseVardiRec v{D("31122005"), 250.0, 40.0, 100.0};
    _OverFoer_TGranseVardiRec(0, 1, 0, &v);

    EXPECT_EQ(_Modtag_TGraensePerson(0), 2);
    EXPECT_EQ(_Modtag_TGraensePerson(1), 0);
    TDekGraenseRec ud;
    std::memset(&ud, 0x55, sizeof ud);
    _Modtag_TGraenseRec(&ud, 0, 0);
    EXPECT_STREQ(ud.AktFond, "DK0010244425");
    EXPECT_EQ(ud.AktFond[12], '\0');
    EXPECT_EQ(+ud.NGrDato, 2);
    EXPECT_EQ(+ud.AvanceIndgangsvrdiFaktisk, 1);
    TDekGranseVardiRec vu{};
    _Modtag_TGranseVardiRec(&vu, 0, 0, 0);  // not sent: empty date, zero amounts
    EXPECT_STREQ(vu.GraenseDato.Tekst, "01011900");
    EXPECT_EQ(+vu.GraenseKurs, 0.0);
    _Modtag_TGranseVardiRec(&vu, 0, 0, 1);
    EXPECT_STREQ(vu.GraenseDato.Tekst, "31122005");
    EXPECT_EQ(+vu.GraenseKurs, 250.0);
    EXPECT_EQ(+vu.GraenseNom, 40.0);
    EXPECT_EQ(+vu.GraenseStkStr, 100.0);

    // A code sent without its terminator is cut to 12 characters, never read past the field.
    std::memset(g.AktFond, 'X', sizeof g.AktFond);
    _OverFoer_TGraenseRec(0, 1, &g);
    _Modtag_TGraenseRec(&ud, 0, 1);
    EXPECT_EQ(std::string(ud.AktFond), std::string(12, 'X'));

    EXPECT_THROW(_Modtag_TGranseVardiRec(&vu, 0, 1, 1), std::exception);  // NGrDato 1
    EXPECT_THROW(_Modtag_TGraenseRec(&ud, 0, 2), std::exception);
    EXPECT_THROW(_Modtag_TGraenseRec(&ud, 1, 0), std::exception);
    EXPECT_THROW(_Modtag_TGraensePerson(2), std::exception);
    EXPECT_THROW(_OverFoer_TGranseVardiRec(0, 2, 0, &v), std::exception);
    EXPECT_THROW(_OverFoer_TGraenseRec(2, 0, &g), std::exception);
    EXPECT_THROW(_OverFoer_TGraensePerson(0, -1), std::exception);
}

}  // namespace
}  // namespace lyro::testing
