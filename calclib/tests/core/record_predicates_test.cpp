// The record predicates the transfer builders decide by: dividend tax withheld on a share,
// a bond's place in the transfer lists, and the modified principle on a bond.
#include <gtest/gtest.h>

#include <cstring>

#include "calclib/src/papers.h"

namespace lyro::calc {
namespace {

TAktieRec Aktie(std::uint8_t p1, std::uint8_t p2, double skatRaekke0, double skatRaekke1) {
    TAktieRec s;
    s.Beregningsprincip.PrincipPerson[0] = p1;
    s.Beregningsprincip.PrincipPerson[1] = p2;
    s.NAarl = 2;
    s.Aarl.assign(3, TDekAarligOplAktieRec{});
    s.Aarl[0].UdbytteSkat = skatRaekke0;
    s.Aarl[1].UdbytteSkat = skatRaekke1;
    return s;
}

TEST(Postpraedikater, MedIndeholdtSkat) {
    struct Tilfaelde {
        std::uint8_t p1, p2;
        double skat0, skat1;
        int k;
        int forventet;
    };
    const Tilfaelde tabel[] = {
        {0, 0, 0, 0, 0, 0},      {0, 0, 280, 0, 0, 1},  // tax withheld in the row asked for
        {0, 0, 0, 280, 0, 0},                           // only the row asked for counts
        {0, 0, 0, 280, 1, 1},    {0, 0, -5, 0, 0, 0},   // a negative amount is no tax withheld
        {2, 0, 0, 0, 0, 1},                             // modified principle of person 1
        {0, 2, 0, 0, 0, 1},                             // ... or of person 2
        {1, 1, 0, 0, 0, 0},                             // the ordinary principle does not count
        {0, 0, 280, 280, -1, 0},                        // a row outside the share: no tax
        {0, 0, 280, 280, 3, 0},  {0, 2, 0, 0, -1, 1},   // the principle counts without a row
    };
    for (const Tilfaelde& t : tabel) {
        SCOPED_TRACE(::testing::Message() << int(t.p1) << "/" << int(t.p2) << " k=" << t.k
                                          << " skat " << t.skat0 << "," << t.skat1);
        EXPECT_EQ(MedIndeholdtSkat(Aktie(t.p1, t.p2, t.skat0, t.skat1), t.k), t.forventet);
    }
}

TEST(Postpraedikater, MedINQListeOgErModificeretObl) {
    struct Tilfaelde {
        const char* kode;
        std::uint8_t p1, p2;
        bool aarSatP1, aarSatP2;
        int medIListe, modificeret;
    };
    const Tilfaelde tabel[] = {
        {"DK0020000001", 0, 0, false, false, 1, 0},  // Danish
        {"SE0020000001", 0, 0, false, false, 0, 0},  // foreign, no principle
        {"dk0020000001", 0, 0, false, false, 0, 0},  // only capital DK is Danish
        {"", 0, 0, false, false, 0, 0},
        {"SE0020000001", 1, 0, false, false, 1, 0},  // person 1 under the principle
        {"SE0020000001", 2, 0, false, false, 1, 1},
        {"SE0020000001", 0, 1, false, false, 0, 0},  // person 2 alone does not count
        {"SE0020000001", 0, 2, false, false, 0, 1},
        {"SE0020000001", 0, 0, true, false, 1, 0},  // person 1 from a first year on
        {"SE0020000001", 0, 0, false, true, 0, 0},
        {"DK0020000001", 2, 2, false, false, 1, 1},
    };
    for (const Tilfaelde& t : tabel) {
        SCOPED_TRACE(::testing::Message() << t.kode << " " << int(t.p1) << "/" << int(t.p2)
                                          << " aar " << t.aarSatP1 << "/" << t.aarSatP2);
        TObligationRec b;
        std::strncpy(b.Kode, t.kode, sizeof b.Kode - 1);
        b.Beregningsprincip.PrincipPerson[0] = t.p1;
        b.Beregningsprincip.PrincipPerson[1] = t.p2;
        b.Beregningsprincip.LagerAarSat[0] = t.aarSatP1 ? 1 : 0;
        b.Beregningsprincip.LagerAarSat[1] = t.aarSatP2 ? 1 : 0;
        b.Beregningsprincip.LagerFoersteAar[0] = t.aarSatP1 ? 2008 : 0;
        b.Beregningsprincip.LagerFoersteAar[1] = t.aarSatP2 ? 2008 : 0;
        EXPECT_EQ(MedINQListe(b), t.medIListe);
        EXPECT_EQ(ErModificeretObl(b), t.modificeret);
    }
}

}  // namespace
}  // namespace lyro::calc
