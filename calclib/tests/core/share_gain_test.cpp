// The share gain engine and its transition rules, driven through the exports; the booked
// sums are read from the result halves and the yearly totals.
#include "calclib/src/share_gain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "calclib/ro2009.h"
#include "calclib/src/globals.h"
#include "calclib/tests/support/fixture_shares.h"

namespace lyro::testing {
using namespace lyro::calc;
namespace {

constexpr const char* kA = "DK0000000001";
constexpr const char* kB = "DK0000000002";
constexpr const char* kC = "DK0000000003";

double Buffer(int aar, int person, int felt) {
    return ArbejdsbufferFelt(AktieBlok(), aar, person, felt);
}

const PersonResultatHalvdel& Halvdel(int aktie, int person, int h) {
    return AktieBlok().Aktie(aktie).Resultat[person].Halvdel[h];
}

// The matched lines of the sales of a paper: every line but the summary lines.
std::vector<SalgsLinie> Matchede(const std::vector<SalgsLinie>& linier) {
    std::vector<SalgsLinie> ud;
    for (const SalgsLinie& l : linier) {
        if (l.Beskatning != kSumRaekke) ud.push_back(l);
    }
    return ud;
}

TEST(AktieAvance, EtSalgModEtKoeb) {
    AktieKunde k;
    k.Aktie(kA).Koeb(0, "10012007", 10, 150).Salg(0, "15062009", 10, 200, /*omk=*/100);
    k.Send();
    EXPECT_EQ(_BeregnAktieAvance(1, 0, 0, 0), 1);
    const std::vector<SalgsLinie> l = AktieKunde::Linier(0, kA);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].Beskatning, kSumRaekke);
    EXPECT_EQ(DatoTekst(l[0].Dato), "15062009");
    EXPECT_DOUBLE_EQ(l[0].NomSalg, 1000);
    EXPECT_DOUBLE_EQ(l[0].Kurs, 190);
    EXPECT_DOUBLE_EQ(l[0].SalgsSum, 1900);
    EXPECT_DOUBLE_EQ(l[0].AnskfSum, 1500);
    EXPECT_DOUBLE_EQ(l[0].Avance, 400);
    EXPECT_EQ(l[1].Beskatning, kSsAINot);
    EXPECT_EQ(DatoTekst(l[1].Dato), "10012007");
    EXPECT_DOUBLE_EQ(l[1].NomSalg, 1000);
    EXPECT_DOUBLE_EQ(l[1].Kurs, 150);
    EXPECT_DOUBLE_EQ(l[1].AnskfSum, 1500.00);
    EXPECT_DOUBLE_EQ(l[1].SalgsSum, 1900.00);
    EXPECT_DOUBLE_EQ(l[1].Avance, 400.00);
    // Booked as share income of 2009 in half 1 and in the 2009 totals (Danish, listed).
    EXPECT_DOUBLE_EQ(Halvdel(0, 0, 1).Gevinst1, 400);
    EXPECT_DOUBLE_EQ(Halvdel(0, 0, 0).Gevinst1, 0);
    EXPECT_DOUBLE_EQ(Buffer(2009, 0, kBufAINotDansk), 400);
    // A second run gives the same, not twice.
    _BeregnAktieAvance(1, 0, 0, 0);
    EXPECT_EQ(AktieKunde::Linier(0, kA).size(), 2u);
    EXPECT_DOUBLE_EQ(Buffer(2009, 0, kBufAINotDansk), 400);
}

// Each run's lines are read by paper code, papers in any order and one paper's reading broken
// off by another's; a later run over other years leaves other papers with sales.
TEST(AktieAvance, EachRunsLinesAreReadByPaperInAnyOrder) {
    AktieKunde k;
    k.Aktie(kA).Koeb(0, "10012006", 10, 100).Salg(0, "15062007", 10, 120);
    k.Aktie(kB)
        .Koeb(0, "10012006", 10, 100)
        .Salg(0, "15032008", 4, 110)
        .Salg(0, "15062008", 6, 130);
    k.Aktie(kC).Koeb(0, "10012008", 10, 100).Salg(0, "15062009", 10, 140);
    k.Send();
    const auto datoer = [](const std::vector<SalgsLinie>& l) {
        std::vector<std::string> d;
        for (const SalgsLinie& x : l) d.push_back(DatoTekst(x.Dato));
        return d;
    };
    const std::vector<std::string> a = {"15062007", "10012006"};
    const std::vector<std::string> b = {"15032008", "10012006", "15062008", "10012006"};
    const std::vector<std::string> c = {"15062009", "10012008"};
    const struct {
        int Fra;
        bool MedA, MedB;
    } koersler[] = {
        {2007, true, true}, {2009, false, false}, {2008, false, true}, {2007, true, true}};
    for (const auto& r : koersler) {
        SCOPED_TRACE(r.Fra);
        _BeregnAktieAvance(1, 0, r.Fra, 2009);
        TDekModtagSalgsLinier m{};
        Tekst(m.ISINKode, kC);
        TDekSalgLinie foerste{};
        _Modtag_SalgsLinier(&foerste, &m);  // C's reading broken off by the others
        EXPECT_EQ(DatoTekst(foerste.Dato), "15062009");
        EXPECT_EQ(datoer(AktieKunde::Linier(0, kB)), r.MedB ? b : std::vector<std::string>{});
        EXPECT_EQ(datoer(AktieKunde::Linier(0, kA)), r.MedA ? a : std::vector<std::string>{});
        m.Index = 1;
        TDekSalgLinie anden{};
        _Modtag_SalgsLinier(&anden, &m);
        EXPECT_EQ(DatoTekst(anden.Dato), "10012008");
        EXPECT_EQ(datoer(AktieKunde::Linier(0, kC)), c);
    }
}

TEST(AktieAvance, ForstKoebtForstSolgt) {
    AktieKunde k;
    k.Aktie(kA)
        .Koeb(0, "01032004", 6, 100)
        .Koeb(0, "01032005", 6, 110)
        .Salg(0, "01062007", 9, 150)
        .Salg(0, "01062008", 3, 150);
    k.Send();
    _BeregnAktieAvance(1, 0, 2007, 2008);
    const std::vector<SalgsLinie> l = AktieKunde::Linier(0, kA);
    ASSERT_EQ(l.size(), 5u);  // two sales: 1 + 2 lines and 1 + 1 line
    EXPECT_DOUBLE_EQ(l[1].NomSalg, 600);
    EXPECT_EQ(DatoTekst(l[1].Dato), "01032004");
    EXPECT_EQ(l[1].Beskatning, kSsSkattefri);  // held 3 years, no 2005 limit exceeded
    EXPECT_DOUBLE_EQ(l[2].NomSalg, 300);
    EXPECT_EQ(DatoTekst(l[2].Dato), "01032005");
    EXPECT_EQ(l[2].Beskatning, kSsAINot);
    EXPECT_DOUBLE_EQ(l[2].Kurs, 110);
    // The second purchase keeps 300 for the next sale.
    EXPECT_DOUBLE_EQ(l[4].NomSalg, 300);
    EXPECT_EQ(DatoTekst(l[4].Dato), "01032005");
}

TEST(AktieAvance, BogfoeringIHalvdeleOgAar) {
    AktieKunde k;
    k.Aktie(kA).Koeb(0, "10012007", 10, 100).Salg(0, "15062008", 10, 120);
    k.Aktie(kB).Koeb(0, "10012007", 10, 100).Salg(0, "15062009", 10, 130);
    k.Aktie(kC).Koeb(0, "10012006", 10, 100).Salg(0, "15062007", 10, 90);
    k.Send();
    _BeregnAktieAvance(1, 0, 2007, 2009);
    EXPECT_DOUBLE_EQ(Halvdel(0, 0, 0).Gevinst1, 200);
    EXPECT_DOUBLE_EQ(Halvdel(0, 0, 1).Gevinst1, 0);
    EXPECT_DOUBLE_EQ(Halvdel(1, 0, 1).Gevinst1, 300);
    EXPECT_DOUBLE_EQ(Halvdel(1, 0, 0).Gevinst1, 0);
    // A loss of 2007 is in neither half, only in the 2007 totals.
    EXPECT_DOUBLE_EQ(Halvdel(2, 0, 0).Tab1, 0);
    EXPECT_DOUBLE_EQ(Halvdel(2, 0, 1).Tab1, 0);
    EXPECT_DOUBLE_EQ(Buffer(2007, 0, kBufAINotDansk), -100);
    EXPECT_DOUBLE_EQ(Buffer(2008, 0, kBufAINotDansk), 200);
    EXPECT_DOUBLE_EQ(Buffer(2009, 0, kBufAINotDansk), 300);
}

TEST(AktieAvance, SalgUdenforAarenePaavirkerBeholdningen) {
    AktieKunde k;
    k.Aktie(kA)
        .Koeb(0, "10012007", 10, 100)
        .Salg(0, "15062008", 4, 120)
        .Salg(0, "15062009", 4, 130);
    k.Send();
    _BeregnAktieAvance(1, 0, 2009, 2009);
    const std::vector<SalgsLinie> l = AktieKunde::Linier(0, kA);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(DatoTekst(l[0].Dato), "15062009");
    EXPECT_DOUBLE_EQ(l[1].NomSalg, 400);
    EXPECT_DOUBLE_EQ(Buffer(2008, 0, kBufAINotDansk), 80);  // still booked in its year
}

TEST(AktieAvance, MereSolgtEndEjetGiverIngenSalg) {
    AktieKunde k;
    k.Aktie(kA).Koeb(0, "10012007", 10, 100).Salg(0, "15062009", 15, 130);
    k.Send();
    _BeregnAktieAvance(1, 0, 0, 0);
    EXPECT_TRUE(AktieKunde::Linier(0, kA).empty());
}

// Fractional counts: 0.3 shares bought, sold as 0.1 and 0.2, leave a running count of
// -2.8e-17 in binary; counted to 2 decimals the holding is exactly sold and both sales keep
// their gains. A sale of 0.01 more than held still leaves the share without sales.
TEST(AktieAvance, BroekdeleAfAktierTaellesTilToDecimaler) {
    struct Tilfaelde {
        double AndetSalg;
        std::size_t Linier;
        double Gevinst;
    };
    for (const Tilfaelde t : {Tilfaelde{0.2, 4u, 15.0}, Tilfaelde{0.21, 0u, 0.0}}) {
        SCOPED_TRACE(t.AndetSalg);
        AktieKunde k;
        k.Aktie(kA)
            .Koeb(0, "10012007", 0.3, 100)
            .Salg(0, "15052009", 0.1, 150)
            .Salg(0, "15062009", t.AndetSalg, 150);
        k.Send();
        _BeregnAktieAvance(1, 0, 0, 0);
        const std::vector<SalgsLinie> l = AktieKunde::Linier(0, kA);
        ASSERT_EQ(l.size(), t.Linier);
        if (!l.empty()) {
            EXPECT_DOUBLE_EQ(l[1].NomSalg, 10);
            EXPECT_DOUBLE_EQ(l[3].NomSalg, 20);
            EXPECT_DOUBLE_EQ(l[3].Avance, 10);
        }
        EXPECT_DOUBLE_EQ(Buffer(2009, 0, kBufAINotDansk), t.Gevinst);
        EXPECT_DOUBLE_EQ(Halvdel(0, 0, 1).Gevinst1, t.Gevinst);
    }
}

// Binary noise in the matching. 0.57 shares of denomination 100 are 0.57 x 100 =
// 56.99999999999999 nominal; the sale of 0.5 (50) leaves 6.999999999999993, and the sale of
// 0.07 (0.07 x 100 = 7.000000000000001) takes that and keeps a rest of about 8e-15 nominal, which
// read literally is matched against the later lot as a line of 0.00 shares at price 0.00.
// Compared at half a hundredth of a share (0.005 x 100 = 0.5 nominal) the rest is 0: the
// second sale has one line, and the later lot of 1 share is left whole for the third sale of
// 1 share (one line of 100 nominal from the later lot, gain 100 x (150 - 120) / 100 = 30).
// A genuine rest of 0.01 share (sold 0.06: 57 - 50 - 6 = 1 nominal) is matched as before:
// the third sale takes 1 nominal from the first lot and 99 from the later one.
TEST(AktieAvance, StoejUnderEnHalvHundrededelAktieGiverIngenLinie) {
    struct Tilfaelde {
        double AndetSalg;
        std::vector<double> TredjeSalgsLinier;  // NomSalg of the third sale's matched lines
    };
    for (const Tilfaelde& t : {Tilfaelde{0.07, {100}}, Tilfaelde{0.06, {1, 99}}}) {
        SCOPED_TRACE(t.AndetSalg);
        AktieKunde k;
        k.Aktie(kA)
            .Koeb(0, "10012007", 0.57, 100)
            .Koeb(0, "10022007", 1, 120)
            .Salg(0, "15052009", 0.5, 150)
            .Salg(0, "15062009", t.AndetSalg, 150)
            .Salg(0, "15072009", 1, 150);
        k.Send();
        _BeregnAktieAvance(1, 0, 0, 0);
        const std::vector<SalgsLinie> l = AktieKunde::Linier(0, kA);
        // Summary lines are those whose Beskatning is 20; every other line is a match.
        std::vector<std::vector<double>> salg;
        for (const SalgsLinie& x : l) {
            if (x.Beskatning == 20) {
                salg.emplace_back();
            } else {
                ASSERT_FALSE(salg.empty());
                EXPECT_GE(x.NomSalg, 0.5) << "a line below half a hundredth of a share";
                salg.back().push_back(x.NomSalg);
            }
        }
        ASSERT_EQ(salg.size(), 3u);
        ASSERT_EQ(salg[1].size(), 1u);
        EXPECT_NEAR(salg[1][0], t.AndetSalg * 100, 1e-9);
        ASSERT_EQ(salg[2].size(), t.TredjeSalgsLinier.size());
        for (std::size_t i = 0; i < salg[2].size(); ++i)
            EXPECT_NEAR(salg[2][i], t.TredjeSalgsLinier[i], 1e-9);
    }
}

// The three-year average with the actual acquisition values (AvanceIndgangsvrdiFaktisk 1) of
// an unlisted share. Bought 01.06.1993: 100 shares of 100 at 100 with costs 1000, so nominal
// 10000, Kurs 100, AnskKurs (100 x 0.01 x 10000 + 1000) / 10000 x 100 = 110. Sold 40 shares
// on 01.10.1993: held under three years and before 17.11.1993, so the lot does not qualify
// yet; 6000 nominal are left. Sold 10 shares at 200 on 01.06.2009: the lot qualifies with
// N = 6000, A = 6000 x 110 x 0.01 = 6600, GA = 110. B soundly takes the same nominal:
// 6000 x 100 x 0.01 = 6000, GB = 100; the sale price 200 is not below GB, so the price is
// GB = 100 and the line of 1000 nominal costs 1000.00 and gains 2000 - 1000 = 1000.00. Read
// literally B takes the whole NomBev: 10000 x 100 x 0.01 = 10000, GB = 166.67, cost 1666.67.
TEST(AktieAvance, TreAarsGennemsnitRegnerMedDenNominelDerStadigEjes) {
    AktieKunde k;
    k.Aktie(kA, /*noteret=*/false)
        .Koeb(0, "01061993", 100, 100, /*omk=*/1000)
        .Salg(0, "01101993", 40, 120)
        .Salg(0, "01062009", 10, 200);
    k.Graense(0, kA, {}, /*indgangsvaerdiFaktisk=*/1);
    k.Send();
    _BeregnAktieAvance(1, 0, 0, 0);
    const std::vector<SalgsLinie> l = AktieKunde::Linier(0, kA);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_DOUBLE_EQ(l[1].NomSalg, 1000);
    EXPECT_DOUBLE_EQ(l[1].AnskfSum, 1000);
    EXPECT_DOUBLE_EQ(l[1].Avance, 1000);
}

// Limit values that are the threshold exactly, held in binary just above it. The entry values
// 3 x 45000.05 = 135000.15000000002 and 1 x 1599.85 add up to 136600.00000000003 on
// 31.12.2005, the 2005 threshold for a single person (136600); rounded to 2 decimals the
// value is 136600.00, which does not exceed it. A listed share bought in 2002 and sold in 2009
// is then tax-free (class 10); read literally the noise makes it taxed (class 0).
TEST(AktieAvance, Graense2005AfrundesTilToDecimalerFoerSammenligning) {
    AktieKunde k;
    k.Aktie(kA).Koeb(0, "01022002", 10, 100).Salg(0, "01062009", 10, 150);
    k.Graense(0, kA, {GrVaerdi("31122005", 45000.05, 3)});
    k.Graense(0, "DK0000000002", {GrVaerdi("31122005", 1599.85, 1)});
    k.Send();
    _BeregnAktieAvance(1, 0, 0, 0);
    const std::vector<SalgsLinie> l = AktieKunde::Linier(0, kA);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1].Beskatning, kSsSkattefri);
}

// The same for the search of the exceeded date: on 31.12.2003 the entry values
// 10 x 12000.02 = 120000.20000000001 and 1 x 9499.8 add up to 129500.00000000001, the 2003
// threshold (129500). Rounded to 2 decimals the limit is not exceeded, so the lot bought on
// 01.02.2000 (10 shares of 100 at 100) keeps its own price: the sale of 01.06.2004 costs
// 10 x 100 = 1000.00. Read literally 31.12.2003 becomes the exceeded date and the lot takes
// the entry price there, 12000.02 per share: 1000 x 12000.02 x 0.01 = 120000.20.
TEST(AktieAvance, OverskridelsesDatoAfrundesTilToDecimalerFoerSammenligning) {
    AktieKunde k;
    k.Aktie(kA).Koeb(0, "01022000", 10, 100).Salg(0, "01062004", 10, 150);
    k.Graense(0, kA, {GrVaerdi("31122003", 12000.02, 10)});
    k.Graense(0, "DK0000000002", {GrVaerdi("31122003", 9499.8, 1)});
    k.Send();
    _BeregnAktieAvance(1, 0, 2004, 2004);
    const std::vector<SalgsLinie> l = AktieKunde::Linier(0, kA);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_DOUBLE_EQ(l[1].AnskfSum, 1000);
}

TEST(AktieAvance, Person2KunMedPersonflag) {
    for (const int flag : {0, 2}) {
        AktieKunde k;
        k.Aktie(kA).Koeb(1, "10012007", 10, 100).Salg(1, "15062009", 10, 130);
        k.Send();
        _BeregnAktieAvance(1, flag, 0, 0);
        EXPECT_EQ(AktieKunde::Linier(1, kA).size(), flag == 0 ? 0u : 2u);
        EXPECT_DOUBLE_EQ(Buffer(2009, 1, kBufAINotDansk), flag == 0 ? 0 : 300);
    }
}

// The yearly totals of a run as the tax-form print fields read them: share income of listed
// shares (Danish 502, foreign 504) and of unlisted shares (312), per person, rounded down.
TEST(AktieAvance, SkatteFelterFraKoersel) {
    AktieKunde k;
    k.Aktie(kA).Koeb(0, "10012007", 10, 150).Salg(0, "15062009", 10, 190.05);
    k.Aktie("SE0000000001").Koeb(0, "10012007", 10, 100).Salg(0, "15062009", 10, 98.97);
    k.Aktie(kC, /*noteret=*/false).Koeb(0, "10012007", 10, 100).Salg(0, "15062009", 10, 120);
    k.Aktie("DK0000000004").Koeb(1, "10012007", 10, 100).Salg(1, "15062009", 10, 105);
    k.Send();
    _BeregnAktieAvance(1, 2, 0, 0);
    TDekAktieAvanceUdskrift u{};
    _Modtag_AktieAvanceSkatFelter(&u);
    const double f502p1 = u.Felt502Udskrift.P1, f502p2 = u.Felt502Udskrift.P2;
    const double f504 = u.Felt504Udskrift.P1, f312 = u.Felt312Udskrift.P1;
    const double f314 = u.Felt314Udskrift.P1, f828 = u.Felt828Udskrift.P1;
    EXPECT_EQ(f502p1, 400);  // 400.50
    EXPECT_EQ(f504, -11);    // -10.30
    EXPECT_EQ(f312, 200);
    EXPECT_EQ(f314, 0);
    EXPECT_EQ(f828, 0);
    EXPECT_EQ(f502p2, 50);
}

// ---- Tax classes ----

struct KlasseTilfaelde {
    const char* Navn;
    bool Noteret;
    double OvKurs;
    const char* Koebt;
    const char* Solgt;
    int Aar;                  // FraAar = TilAar
    const char* GraenseDato;  // a limit value of person 1 at this date, or nullptr
    double GraenseKurs;       // price per share of 100 shares held
    int Klasse;
    std::int16_t Type = 3;  // of the purchase and the sale
};
// Test listings and failures name the case, not its bytes.
void PrintTo(const KlasseTilfaelde& t, std::ostream* os) {
    *os << t.Navn;
}

class KlasseTest : public ::testing::TestWithParam<KlasseTilfaelde> {};

TEST_P(KlasseTest, Klasse) {
    const KlasseTilfaelde t = GetParam();
    AktieKunde k;
    k.Aktie(kA, t.Noteret);
    k.Sidste().Rec.OvKurs = t.OvKurs;
    k.Koeb(0, t.Koebt, 10, 100, 0, t.Type).Salg(0, t.Solgt, 10, 150, 0, t.Type);
    if (t.GraenseDato != nullptr) k.Graense(0, kA, {GrVaerdi(t.GraenseDato, t.GraenseKurs, 100)});
    k.Send();
    _BeregnAktieAvance(1, 0, t.Aar, t.Aar);
    const std::vector<SalgsLinie> l = Matchede(AktieKunde::Linier(0, kA));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].Beskatning, t.Klasse);
}

INSTANTIATE_TEST_SUITE_P(
    Tilfaelde, KlasseTest,
    ::testing::Values(
        // Held four years, sold in 2004: taxable when the limit was exceeded in the window.
        KlasseTilfaelde{"Over2003", true, 0, "01012000", "01062004", 2004, "31122003", 1295.01,
                        kSsAINot},
        KlasseTilfaelde{"Lig2003", true, 0, "01012000", "01062004", 2004, "31122003", 1295,
                        kSsSkattefri},
        // Acquired 2002, sold 2009: the holding at 31 Dec 2005 decides.
        KlasseTilfaelde{"Over2005", true, 0, "15032002", "15062009", 2009, "31122005", 1366.01,
                        kSsAINot},
        KlasseTilfaelde{"Lig2005", true, 0, "15032002", "15062009", 2009, "31122005", 1366,
                        kSsSkattefri},
        KlasseTilfaelde{"Koebt2007", true, 0, "15032007", "15062009", 2009, nullptr, 0, kSsAINot},
        // Held three years and sold after 2005: bought on or after 1 Jan 2006 is taxable
        // whatever the 2005 holding, bought before it is not (2005 limit not exceeded).
        KlasseTilfaelde{"Koebt01012006", true, 0, "01012006", "15062009", 2009, nullptr, 0,
                        kSsAINot},
        KlasseTilfaelde{"Koebt31122005", true, 0, "31122005", "15062009", 2009, nullptr, 0,
                        kSsSkattefri},
        // Shares received as payment in a business: personal income when sold before 2006.
        KlasseTilfaelde{"Vederlag2005", true, 0, "15032004", "31122005", 2005, nullptr, 0,
                        kSsPINaering, 9},
        KlasseTilfaelde{"Vederlag2006", true, 0, "15032004", "02012006", 2006, nullptr, 0, kSsAINot,
                        9},
        KlasseTilfaelde{"KortFoer2006", true, 0, "15032004", "15062005", 2005, nullptr, 0,
                        kSsKINot},
        KlasseTilfaelde{"Unoteret", false, 0, "15032002", "15062009", 2009, nullptr, 0, kSsAIUnot},
        KlasseTilfaelde{"Overtagelse", false, 250, "15032007", "15062009", 2009, nullptr, 0,
                        kSsAIUnotOvg}),
    [](const ::testing::TestParamInfo<KlasseTilfaelde>& i) { return std::string(i.param.Navn); });

// A limit value is cut to whole kroner after rounding to 2 decimals: 225 shares at 575.56 are
// 129501 kroner, held in binary as 129500.99999999999, and exceed the 2003 amount of 129500.
TEST(AktieAvance, GraenseVaerdiIHeleKronerEfterToDecimaler) {
    AktieKunde k;
    k.Aktie(kA).Koeb(0, "01012000", 10, 100).Salg(0, "01062004", 10, 150);
    k.Graense(0, kA, {GrVaerdi("31122003", 575.56, 225)});
    k.Send();
    _BeregnAktieAvance(1, 0, 2004, 2004);
    const std::vector<SalgsLinie> l = Matchede(AktieKunde::Linier(0, kA));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].Beskatning, kSsAINot);
}

TEST(AktieAvance, SelskabFaarKun11Og10) {
    AktieKunde k(/*beskatning=*/2);
    // The first purchase is a main shareholder's of 1985: a person would get a reduction.
    k.Aktie(kA)
        .Koeb(0, "01071985", 10, 100, 0, 3, /*hoved=*/1)
        .Koeb(0, "15032008", 10, 100, 0, 3, /*hoved=*/1)
        .Salg(0, "15062009", 20, 150, 0, 3, /*hoved=*/1);
    k.Send();
    _BeregnAktieAvance(1, 0, 0, 0);
    const std::vector<SalgsLinie> l = AktieKunde::Linier(0, kA);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[1].Beskatning, kSsSkattefri);
    EXPECT_EQ(l[2].Beskatning, kSsSelskab);
    EXPECT_EQ(l[0].Nedslag, 0);
    EXPECT_EQ(l[1].Nedslag, 0);
    EXPECT_EQ(l[2].Nedslag, 0);
    EXPECT_DOUBLE_EQ(l[1].Avance, 500);
    EXPECT_EQ(Halvdel(0, 0, 1).Gevinst1, 0);
    EXPECT_EQ(Buffer(2009, 0, kBufAINotDansk), 0);
}

// A married couple (GiftHeleAaret 1): a sale before 1 March 2000 is tested against the
// single amount of the limit year, one from that day against the married amount.
TEST(AktieAvance, GiftTestesFra1Marts2000) {
    struct Tilfaelde {
        const char* Solgt;
        int Klasse;
    };
    for (const Tilfaelde t :
         {Tilfaelde{"15022000", kSsAINot}, Tilfaelde{"01032000", kSsSkattefri}}) {
        SCOPED_TRACE(t.Solgt);
        AktieKunde k(/*beskatning=*/1, /*giftHeleAaret=*/1);
        k.Aktie(kA).Koeb(0, "01011996", 10, 100).Salg(0, t.Solgt, 10, 150);
        // 200000 at 31 Dec 1999: above 113300, below twice that.
        k.Graense(0, kA, {GrVaerdi("31121999", 2000, 100)});
        k.Send();
        _BeregnAktieAvance(/*civilstand=*/0, 0, 2000, 2000);
        const std::vector<SalgsLinie> l = Matchede(AktieKunde::Linier(0, kA));
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0].Beskatning, t.Klasse);
    }
}

// Granted bonus shares are spread over the holding they came with: they keep its acquisition
// date for the holding period, and a sale of bonus shares is matched against them.
TEST(AktieAvance, FondsaktierFordelesPaaBeholdningen) {
    AktieKunde k;
    k.Aktie(kA)
        .Koeb(0, "01032003", 10, 100)
        .Koeb(0, "01062004", 5, 0, 0, /*type=*/1)
        .Salg(0, "15062009", 5, 200, 0, /*type=*/1);
    k.Send();
    _BeregnAktieAvance(1, 0, 0, 0);
    const std::vector<SalgsLinie> l = AktieKunde::Linier(0, kA);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_DOUBLE_EQ(l[1].NomSalg, 500);
    EXPECT_EQ(DatoTekst(l[1].Dato), "01062004");
    EXPECT_DOUBLE_EQ(l[1].AnskfSum, 0);
    EXPECT_EQ(l[1].Beskatning, kSsSkattefri);  // held since 2003, no 2005 limit exceeded
}

TEST(AktieAvance, TomPuljeGiverSalgUdenLinier) {
    AktieKunde k;
    k.Aktie(kA).Koeb(0, "01032007", 10, 100).Salg(0, "15062009", 5, 20, 0, /*type=*/2);
    k.Send();
    _BeregnAktieAvance(1, 0, 0, 0);
    const std::vector<SalgsLinie> l = AktieKunde::Linier(0, kA);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].Beskatning, kSumRaekke);
    EXPECT_DOUBLE_EQ(l[0].AnskfSum, 0);
    EXPECT_DOUBLE_EQ(l[0].Avance, 100);
}

// ---- Transition rules ----

// The limit was first exceeded on 31 Dec 2003; a sale in 2004 gives the holdings acquired
// more than two whole years before (on or before 31 Dec 2000) the entry price of that date.
TEST(Overgang, OverskredetGraenseGiverIndgangskurs) {
    AktieKunde k;
    k.Aktie(kA)
        .Koeb(0, "31122000", 10, 100)
        .Koeb(0, "01012001", 10, 110)
        .Salg(0, "01062004", 20, 150);
    k.Graense(0, kA, {GrVaerdi("31122003", 1300, 100)});
    k.Send();
    _BeregnAktieAvance(1, 0, 2004, 2004);
    const std::vector<SalgsLinie> l = Matchede(AktieKunde::Linier(0, kA));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_DOUBLE_EQ(l[0].Kurs, 1300);
    EXPECT_DOUBLE_EQ(l[1].Kurs, 110);
    EXPECT_EQ(l[0].Beskatning, kSsAINot);
}

// A couple's limit dates are each person's own. Person 2's limit is exceeded on 31 Dec 2003, a
// year end within person 2's holding, so the lot of 31 Dec 2000 takes that date's entry price
// (1300). Person 1's only movement lies after 2005, which gives no limit date before the sale:
// read with person 1's dates, the lot would keep its own price (100).
TEST(Overgang, SamlevendeHarHverSineGraenseDatoer) {
    AktieKunde k;
    k.Aktie(kA)
        .Koeb(1, "31122000", 10, 100)
        .Koeb(1, "01012001", 10, 110)
        .Salg(1, "01062004", 20, 150);
    k.Aktie(kB).Koeb(0, "15012007", 10, 100);
    k.Graense(1, kA, {GrVaerdi("31122003", 1300, 100)});
    k.Send();
    _BeregnAktieAvance(2, 1, 2004, 2004);
    const std::vector<SalgsLinie> l = Matchede(AktieKunde::Linier(1, kA));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_DOUBLE_EQ(l[0].Kurs, 1300);
    EXPECT_DOUBLE_EQ(l[1].Kurs, 110);
}

struct Kurs1993Tilfaelde {
    const char* Navn;
    double Koebskurs;
    double Salgskurs;
    std::int16_t Fravalgt;
    double LinieKurs;
    double Avance;
};
// Test listings and failures name the case, not its bytes.
void PrintTo(const Kurs1993Tilfaelde& t, std::ostream* os) {
    *os << t.Navn;
}

class Kurs1993Test : public ::testing::TestWithParam<Kurs1993Tilfaelde> {};

// A non-main shareholder's holding of 1990, sold in 1999, with a 19 May 1993 price of 300.
TEST_P(Kurs1993Test, Linie) {
    const Kurs1993Tilfaelde t = GetParam();
    AktieKunde k;
    k.Aktie(kA, /*noteret=*/false);
    AktieData& a = k.Sidste();
    a.Rec.Kurs19930519 = 300;
    a.Rec.Kurs1993Fravalgt = t.Fravalgt;
    k.Koeb(0, "01061990", 10, t.Koebskurs).Salg(0, "01061999", 10, t.Salgskurs);
    k.Send();
    _BeregnAktieAvance(1, 0, 1999, 1999);
    const std::vector<SalgsLinie> l = Matchede(AktieKunde::Linier(0, kA));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_DOUBLE_EQ(l[0].Kurs, t.LinieKurs);
    EXPECT_DOUBLE_EQ(l[0].Avance, t.Avance);
}

INSTANTIATE_TEST_SUITE_P(
    Tilfaelde, Kurs1993Test,
    ::testing::Values(
        // Bought below the 1993 price: the 1993 price becomes the acquisition price.
        Kurs1993Tilfaelde{"Under", 150, 400, 0, 300, 1000},
        Kurs1993Tilfaelde{"Fravalgt", 150, 400, 1, 150, 2500},
        // Bought above it: a loss is limited to the loss at the 1993 price ...
        Kurs1993Tilfaelde{"TabBegraenset", 400, 250, 0, 300, -500},
        // ... and a loss that the cap would turn into a gain becomes neither.
        Kurs1993Tilfaelde{"TabBliverNul", 400, 350, 0, 350, 0}),
    [](const ::testing::TestParamInfo<Kurs1993Tilfaelde>& i) { return std::string(i.param.Navn); });

// The three-year average: the qualifying holdings share one price. Holdings that got the
// average at an earlier sale count with their remaining nominal at the next one.
TEST(Overgang, TreAarsGennemsnit) {
    AktieKunde k;
    k.Aktie(kA, /*noteret=*/false)
        .Koeb(0, "01012007", 10, 100)
        .Koeb(0, "01022007", 10, 200)
        .Salg(0, "01032008", 10, 300)
        .Koeb(0, "01042008", 10, 400)
        .Salg(0, "01052009", 15, 300);
    k.Send();
    _BeregnAktieAvance(1, 0, 2008, 2009);
    const std::vector<SalgsLinie> l = Matchede(AktieKunde::Linier(0, kA));
    ASSERT_EQ(l.size(), 3u);
    EXPECT_DOUBLE_EQ(l[0].Kurs, 150);
    EXPECT_DOUBLE_EQ(l[1].Kurs, 275);  // (1000 x 150 + 1000 x 400) / 2000
    EXPECT_DOUBLE_EQ(l[1].NomSalg, 1000);
    EXPECT_DOUBLE_EQ(l[2].Kurs, 275);
    EXPECT_DOUBLE_EQ(l[2].NomSalg, 500);
}

// A main shareholder's holding of 1 July 1985 sold in 2009: 13 whole years to the end of
// 1998, so 13 % of the line's gain; a holding of 1999 gets none. The reduction comes off the
// booked gain and creates no loss.
TEST(Nedslag, HovedaktionaerFaarNedslagPaaGamleKoeb) {
    AktieKunde k;
    k.Aktie(kA, /*noteret=*/false)
        .Koeb(0, "01071985", 10, 100, 0, 3, /*hoved=*/1)
        .Koeb(0, "01071999", 10, 100, 0, 3, /*hoved=*/1)
        .Salg(0, "15062009", 20, 250, 0, 3, /*hoved=*/1);
    k.Send();
    _BeregnAktieAvance(1, 0, 0, 0);
    const std::vector<SalgsLinie> l = AktieKunde::Linier(0, kA);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_DOUBLE_EQ(l[1].Nedslag, 195.00);
    EXPECT_DOUBLE_EQ(l[1].AnskfSum, 1000);
    EXPECT_DOUBLE_EQ(l[1].Avance, 1305);
    EXPECT_DOUBLE_EQ(l[2].Nedslag, 0);
    EXPECT_DOUBLE_EQ(l[2].Avance, 1500);
    EXPECT_DOUBLE_EQ(l[0].Nedslag, 195);
    EXPECT_DOUBLE_EQ(l[0].Avance, 5000 - 2000 - 195);
    EXPECT_EQ(l[1].Beskatning, kSsAIUnot);
    EXPECT_DOUBLE_EQ(Halvdel(0, 0, 1).Gevinst1, 2805);
    EXPECT_DOUBLE_EQ(Halvdel(0, 0, 1).Tab1, 0);
    EXPECT_DOUBLE_EQ(Buffer(2009, 0, kBufAIUnotEfter2005Dansk), 2805);
}

TEST(Nedslag, GevinstFordelesEfterNominel) {
    // Two old holdings with different prices: the reduction is spread by nominal over the
    // lines, and their acquisition sums are restated so that the total stays the same.
    AktieKunde k;
    k.Aktie(kA, /*noteret=*/false)
        .Koeb(0, "01071985", 10, 100, 0, 3, 1)
        .Koeb(0, "01071986", 30, 300, 0, 3, 1)
        .Salg(0, "15062009", 40, 400, 0, 3, 1);
    k.Send();
    _BeregnAktieAvance(1, 0, 0, 0);
    const std::vector<SalgsLinie> l = AktieKunde::Linier(0, kA);
    ASSERT_EQ(l.size(), 3u);
    // Average price 250: gain 6000 in all, 1500 on the first line's 1000 nominal.
    EXPECT_DOUBLE_EQ(l[1].Nedslag, 195.00);  // 13 % of 1500
    EXPECT_DOUBLE_EQ(l[2].Nedslag, 540.00);  // 12 % of 4500
    EXPECT_DOUBLE_EQ(l[1].AnskfSum + l[2].AnskfSum, 10000);
    EXPECT_DOUBLE_EQ(l[0].Nedslag, 735);
    EXPECT_DOUBLE_EQ(Halvdel(0, 0, 1).Gevinst1, 6000 - 735);
}

// ---- Booking by class ----

// Where one line's gain (or loss) of 500 goes: the sum of the result half of the income year
// 2009 and the double of Arbejdsbuffer of the sale's year.
struct BogfoeringTilfaelde {
    const char* Navn;
    const char* Kode;
    bool Noteret;
    std::int16_t Type;
    const char* Koebt;
    const char* Solgt;
    double Salgskurs;  // bought at 100
    int Klasse;
    int Aar;                          // of the sale
    int Felt;                         // the Arbejdsbuffer double that takes the amount, -1 none
    double Gevinst1, Tab1, Gevinst3;  // half 1 (the income year 2009)
};
// Test listings and failures name the case, not its bytes.
void PrintTo(const BogfoeringTilfaelde& t, std::ostream* os) {
    *os << t.Navn;
}

class BogfoeringTest : public ::testing::TestWithParam<BogfoeringTilfaelde> {};

TEST_P(BogfoeringTest, Klasse) {
    const BogfoeringTilfaelde t = GetParam();
    AktieKunde k;
    k.Aktie(t.Kode, t.Noteret)
        .Koeb(0, t.Koebt, 10, 100, 0, t.Type)
        .Salg(0, t.Solgt, 10, t.Salgskurs, 0, t.Type);
    k.Send();
    _BeregnAktieAvance(1, 0, t.Aar, t.Aar);
    const std::vector<SalgsLinie> l = Matchede(AktieKunde::Linier(0, t.Kode));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].Beskatning, t.Klasse);
    const double beloeb = (t.Salgskurs - 100) * 10;
    for (int felt = 0; felt < 22; ++felt) {
        SCOPED_TRACE(felt);
        EXPECT_DOUBLE_EQ(Buffer(t.Aar, 0, felt), felt == t.Felt ? beloeb : 0.0);
    }
    EXPECT_DOUBLE_EQ(Halvdel(0, 0, 1).Gevinst1, t.Gevinst1);
    EXPECT_DOUBLE_EQ(Halvdel(0, 0, 1).Tab1, t.Tab1);
    EXPECT_DOUBLE_EQ(Halvdel(0, 0, 1).Gevinst3, t.Gevinst3);
    EXPECT_DOUBLE_EQ(Halvdel(0, 0, 1).Gevinst2 + Halvdel(0, 0, 1).Tab2 + Halvdel(0, 0, 1).Tab3, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tilfaelde, BogfoeringTest,
    ::testing::Values(BogfoeringTilfaelde{"KapitalDansk", kA, true, 3, "15032004", "15062005", 150,
                                          kSsKINot, 2005, kBufKIDansk, 0, 0, 0},
                      BogfoeringTilfaelde{"KapitalUdl", "SE0000000001", true, 3, "15032004",
                                          "15062005", 150, kSsKINot, 2005, kBufKIUdl, 0, 0, 0},
                      BogfoeringTilfaelde{"UnoteretTil2005", kA, false, 3, "15032001", "15062005",
                                          150, kSsAIUnot, 2005, kBufAIUnotTil2005Dansk, 0, 0, 0},
                      BogfoeringTilfaelde{"UnoteretEfter2005Udl", "SE0000000001", false, 3,
                                          "15032007", "15062009", 150, kSsAIUnot, 2009,
                                          kBufAIUnotEfter2005Udl, 500, 0, 0},
                      BogfoeringTilfaelde{"NoteretTab", kA, true, 3, "15032007", "15062009", 50,
                                          kSsAINot, 2009, kBufAINotDansk, 0, -500, 0},
                      // Trade shares: personal income, in no double of the share engine.
                      BogfoeringTilfaelde{"Naering", kA, true, 4, "15032007", "15062009", 150,
                                          kSsPINaering, 2009, -1, 0, 0, 500}),
    [](const ::testing::TestParamInfo<BogfoeringTilfaelde>& i) {
        return std::string(i.param.Navn);
    });

// The 31 Dec 2005 test of a sale after 2005 reads the limit values of the selling person when
// cohabiting, otherwise those of person 1, and against the married amount for a couple married
// the whole year. Person 2 sells a listed share bought in 2002.
TEST(AktieAvance, Graense2005PersonOgGift) {
    struct Tilfaelde {
        int Civilstand;
        std::int32_t Gift;
        double Person1, Person2;  // value at 31 Dec 2005 (kroner)
        int Klasse;
    };
    for (const Tilfaelde t :
         {Tilfaelde{0, 1, 200000, 0, kSsSkattefri},  // married: 273100
          Tilfaelde{0, 0, 200000, 0, kSsAINot},      // single: 136600
          Tilfaelde{1, 0, 200000, 0, kSsSkattefri},  // person 2's own (none)
          Tilfaelde{2, 0, 200000, 0, kSsSkattefri}, Tilfaelde{2, 0, 0, 200000, kSsAINot}}) {
        SCOPED_TRACE(std::to_string(t.Civilstand) + "/" + std::to_string(t.Gift) + "/" +
                     std::to_string(t.Person2));
        AktieKunde k(/*beskatning=*/1, t.Gift);
        k.Aktie(kA).Koeb(1, "15032002", 10, 100).Salg(1, "15062009", 10, 150);
        k.Graense(0, kA, {GrVaerdi("31122005", t.Person1 / 100, 100)});
        k.Graense(1, kA, {GrVaerdi("31122005", t.Person2 / 100, 100)});
        k.Send();
        _BeregnAktieAvance(t.Civilstand, /*personFlag=*/1, 0, 0);
        const std::vector<SalgsLinie> l = Matchede(AktieKunde::Linier(1, kA));
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0].Beskatning, t.Klasse);
    }
}

// A line without reduction years keeps its own acquisition sum: only the lines with years
// share their gain, so the lines still add up to the sale. Person 1's listed holding of 1985
// (not a main shareholder) sold in 2009 with a 19 May 1993 price of 300, together with a main
// shareholder's holding bought at 100. When that purchase lies before 19 May 1993 the 1985
// holding belongs to its position: both lines get years (13 and 8) and share the gain 2000;
// otherwise the 1985 holding gets the 1993 price and no years, and the later purchase years but
// no reduction (bought after 19 May 1993).
TEST(Nedslag, HovedaktionaerPositionOgLinjerUdenAar) {
    struct Tilfaelde {
        const char* HovedKoebt;
        double Kurs1, Nedslag1, AnskfSum1, Avance1;
        double Kurs2, Nedslag2, AnskfSum2, Avance2;
    };
    for (const Tilfaelde& t : {Tilfaelde{"01011990", 100, 130, 1000, 870, 100, 80, 1000, 920},
                               Tilfaelde{"01061993", 300, 0, 3000, -1000, 100, 0, 1000, 1000}}) {
        SCOPED_TRACE(t.HovedKoebt);
        AktieKunde k;
        k.Aktie(kA);
        k.Sidste().Rec.Kurs19930519 = 300;
        k.Koeb(0, "01011985", 10, 100, 0, 3, /*hoved=*/2)
            .Koeb(0, t.HovedKoebt, 10, 100, 0, 3, /*hoved=*/1)
            .Salg(0, "15062009", 20, 200, 0, 3, /*hoved=*/2);
        k.Send();
        _BeregnAktieAvance(1, 0, 0, 0);
        const std::vector<SalgsLinie> l = AktieKunde::Linier(0, kA);
        ASSERT_EQ(l.size(), 3u);
        EXPECT_DOUBLE_EQ(l[1].Kurs, t.Kurs1);
        EXPECT_DOUBLE_EQ(l[1].Nedslag, t.Nedslag1);
        EXPECT_DOUBLE_EQ(l[1].AnskfSum, t.AnskfSum1);
        EXPECT_DOUBLE_EQ(l[1].Avance, t.Avance1);
        EXPECT_DOUBLE_EQ(l[2].Kurs, t.Kurs2);
        EXPECT_DOUBLE_EQ(l[2].Nedslag, t.Nedslag2);
        EXPECT_DOUBLE_EQ(l[2].AnskfSum, t.AnskfSum2);
        EXPECT_DOUBLE_EQ(l[2].Avance, t.Avance2);
        EXPECT_DOUBLE_EQ(l[1].AnskfSum + l[2].AnskfSum, l[0].AnskfSum);
        EXPECT_DOUBLE_EQ(l[1].Avance + l[2].Avance, l[0].Avance);
    }
}

// One expected sale line: the date, the class and the figures.
struct ForventetLinie {
    const char* Dato;
    std::int32_t Beskatning;
    double NomSalg, Kurs, AnskfSum, Avance;
};

void TjekLinier(const std::vector<SalgsLinie>& l, const std::vector<ForventetLinie>& forventet) {
    ASSERT_EQ(l.size(), forventet.size());
    for (std::size_t i = 0; i < l.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_EQ(DatoTekst(l[i].Dato), forventet[i].Dato);
        EXPECT_EQ(l[i].Beskatning, forventet[i].Beskatning);
        EXPECT_DOUBLE_EQ(l[i].NomSalg, forventet[i].NomSalg);
        EXPECT_DOUBLE_EQ(l[i].Kurs, forventet[i].Kurs);
        EXPECT_DOUBLE_EQ(l[i].AnskfSum, forventet[i].AnskfSum);
        EXPECT_DOUBLE_EQ(l[i].Avance, forventet[i].Avance);
    }
}

// An income year from 1 July 2008: a sale of December 2008 falls in 2009, so a lot bought in
// December 2005 is sold after less than three whole years. Its gain is short-owned (Danish and
// foreign apart); the lot held three years (tax-free) and the lot of 2006 are not.
TEST(AktieAvance, KortEjetGevinstIEtForskudtIndkomstaar) {
    AktieKunde k;
    k.Periode("01072008", "30062009");
    k.Aktie(kA)
        .Koeb(0, "10112005", 10, 100)
        .Koeb(0, "15122005", 10, 100)
        .Koeb(0, "10012006", 10, 100)
        .Salg(0, "01122008", 30, 150);
    k.Aktie("US0000000001").Koeb(0, "15122005", 10, 100).Salg(0, "01122008", 10, 130);
    k.Send();
    _BeregnAktieAvance(1, 0, 0, 0);
    TjekLinier(Matchede(AktieKunde::Linier(0, kA)),
               {{"10112005", kSsSkattefri, 1000, 100, 1000, 500},
                {"15122005", kSsAINot, 1000, 100, 1000, 500},
                {"10012006", kSsAINot, 1000, 100, 1000, 500}});
    EXPECT_DOUBLE_EQ(Buffer(2009, 0, kBufKortEjetDansk), 500);
    EXPECT_DOUBLE_EQ(Buffer(2009, 0, kBufKortEjetUdl), 300);
}

// Lots that come to a run with the three-year mark already set (as a list left by an earlier
// run does): the lot marked 1 takes the average, the lot marked otherwise keeps its own price,
// and both count in the average with their three-year price. The running books and the plain
// walk give the same lines.
TEST(Overgang, TreAarsMaerkeFraEnTidligereKoersel) {
    for (const bool ligefrem : {false, true}) {
        SCOPED_TRACE(ligefrem ? "plain" : "running");
        AktieKunde k;
        k.Aktie(kA)
            .Koeb(0, "10012006", 10, 100)
            .Koeb(0, "10022006", 10, 200)
            .Koeb(0, "10032006", 10, 160)
            .Salg(0, "15062009", 15, 300)
            .Salg(0, "15092009", 15, 250);
        k.Send();
        CycleVector<TBevagelseAktieRec>& bev = AktieBlok().Aktie(0).Bev;
        bev[0].TreAarsFlag = 1;
        bev[0].TreAarsKurs = 120;
        bev[1].TreAarsFlag = 2;
        bev[1].TreAarsKurs = 90;
        LigefremBogfoering() = ligefrem;
        _BeregnAktieAvance(1, 0, 0, 0);
        LigefremBogfoering() = false;
        // (1000 x 120 + 1000 x 90 + 1000 x 160) / 3000 = 123.333 for the lot marked 1.
        TjekLinier(Matchede(AktieKunde::Linier(0, kA)),
                   {{"10012006", kSsAINot, 1000, 123.333, 1233.33, 1766.67},
                    {"10022006", kSsAINot, 500, 200, 1000, 500},
                    {"10022006", kSsAINot, 500, 200, 1000, 250},
                    {"10032006", kSsAINot, 1000, 112.222, 1122.22, 1377.78}});
        EXPECT_DOUBLE_EQ(Halvdel(0, 0, 1).Gevinst1, 3894.45);
    }
}

// An average of lots priced below zero: no average price is given, and the lots keep their own
// price at this sale and the next (a person's floor of 0, a company's price below zero).
TEST(Overgang, GennemsnitUnderNulGiverIngenKurs) {
    struct Tilfaelde {
        std::int32_t Beskatning;
        std::int32_t Klasse;
        double Kurs1, Kurs2;
    };
    for (const Tilfaelde& t :
         {Tilfaelde{1, kSsAINot, 0, 0}, Tilfaelde{2, kSsSkattefri, -50, -30}}) {
        SCOPED_TRACE(t.Beskatning);
        AktieKunde k(t.Beskatning);
        k.Aktie(kA)
            .Koeb(0, "10012006", 10, -50)
            .Koeb(0, "10022006", 10, -30)
            .Salg(0, "15062009", 5, 100)
            .Salg(0, "15092009", 10, 100);
        k.Send();
        _BeregnAktieAvance(1, 0, 0, 0);
        const double a1 = 5 * t.Kurs1, a2 = 5 * t.Kurs2;
        TjekLinier(Matchede(AktieKunde::Linier(0, kA)),
                   {{"10012006", t.Klasse, 500, t.Kurs1, a1, 500 - a1},
                    {"10012006", t.Klasse, 500, t.Kurs1, a1, 500 - a1},
                    {"10022006", t.Klasse, 500, t.Kurs2, a2, 500 - a2}});
    }
}

}  // namespace
}  // namespace lyro::testing
