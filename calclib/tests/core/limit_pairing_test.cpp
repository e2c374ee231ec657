// Pairing of a person's 31 December limit values with the shares' annual rows.
#include "calclib/src/limit_pairing.h"

#include <gtest/gtest.h>

#include "calclib/src/globals.h"
#include "calclib/tests/support/fixture_shares.h"

namespace lyro::testing {
using namespace lyro::calc;
namespace {

double LimitVaerdi(int person, int v) {
    return AktieBlok().Graenser[person][0].Vaerdier[static_cast<std::size_t>(v)].GraenseKurs;
}

double RaekkeKurs(int aar, int ejer) {
    for (std::int32_t k = 0; k < _Count_AarligOplAkt(0); ++k) {
        TDekAarligOplAktieRec r{};
        _Modtag_TAarligOplAktieRec(&r, 0, k);
        if (r.Aar == aar && r.Ejer == ejer) return r.Kurs;
    }
    return -1;
}

void Kunde(AktieKunde& k) {
    k.Aktie("DK0000000001").Koeb(0, "01022004", 10, 100).Koeb(1, "01022004", 10, 100);
    k.Sidste().Rec.Kurs19930519 = 150;
    k.Aarl(0, 2005, "31122005", 120).Aarl(0, 2004, "31122004", 0);
    k.Sidste().Aarl[0].ValKursUdb = 745;
    const std::vector<TDekGranseVardiRec> vaerdier = {
        GrVaerdi("19051993", 10, 0),   // the 19 May 1993 price with flag 0
        GrVaerdi("31122003", 66, 0),   // no annual row of 2003: keeps its price
        GrVaerdi("31122004", 77, 10),  // the row has no price: the row takes it
        GrVaerdi("15062004", 55, 10),  // not a year end
        GrVaerdi("31122005", 50, 10),  // the row's price in DKK
    };
    k.Graense(0, "DK0000000001", vaerdier).Graense(1, "DK0000000001", vaerdier);
    k.Send();
}

TEST(ParGraenseOgAarligOpl, PairsYearEndValuesWithTheOwnersRows) {
    for (const int flag : {1, 0}) {
        SCOPED_TRACE(flag);
        AktieKunde k;
        Kunde(k);
        ParGraenseOgAarligOpl(flag, 0);
        EXPECT_DOUBLE_EQ(LimitVaerdi(0, 0), flag == 0 ? 150 : 10);
        EXPECT_DOUBLE_EQ(LimitVaerdi(0, 1), 66);
        EXPECT_DOUBLE_EQ(LimitVaerdi(0, 2), 77);
        EXPECT_DOUBLE_EQ(RaekkeKurs(2004, 0), 77);
        EXPECT_DOUBLE_EQ(LimitVaerdi(0, 3), 55);
        EXPECT_DOUBLE_EQ(LimitVaerdi(0, 4), 0.01 * 745 * 120);
        // Person 2's values and rows are left alone.
        EXPECT_DOUBLE_EQ(LimitVaerdi(1, 4), 50);
        EXPECT_DOUBLE_EQ(LimitVaerdi(1, 0), 10);
        // Person 2's 2005 row has the default price 100: its own pairing takes it.
        ParGraenseOgAarligOpl(flag, 1);
        EXPECT_DOUBLE_EQ(LimitVaerdi(1, 4), 100);
        EXPECT_DOUBLE_EQ(LimitVaerdi(1, 2), 100);
    }
}

TEST(ParGraenseOgAarligOpl, AnnualPassPairsPersonTwoOnlyWhenCohabiting) {
    for (const int civilstand : {1, 2}) {
        SCOPED_TRACE(civilstand);
        AktieKunde k;
        Kunde(k);
        _BeregnAarlAktie(civilstand);
        EXPECT_DOUBLE_EQ(LimitVaerdi(0, 4), 0.01 * 745 * 120);
        EXPECT_DOUBLE_EQ(LimitVaerdi(1, 4), civilstand == 2 ? 100 : 50);
    }
}

}  // namespace
}  // namespace lyro::testing
