// The share limits: thresholds, the limit-date list, the annual pairing and the control.
#include "calclib/src/share_limits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calclib/src/cycle_memory.h"
#include "calclib/tests/support/fixture_shares.h"

namespace lyro::testing {
using namespace lyro::calc;
namespace {

// ---- Thresholds ----

struct TaerskelTilfaelde {
    int Aar;
    double Enlig;
    double Gift;
};
// Test listings and failures name the year and its two amounts, not their bytes.
void PrintTo(const TaerskelTilfaelde& t, std::ostream* os) {
    *os << t.Aar << ": " << t.Enlig << " / " << t.Gift;
}

class TaerskelTest : public ::testing::TestWithParam<TaerskelTilfaelde> {};

// The comparison is strict: the threshold itself is not exceeded, one krone more is. The
// married amount applies only with flag 0 (married), GiftHeleAaret 1 and a sale after
// 1 March 2000.
TEST_P(TaerskelTest, StrengtOverGraensen) {
    const TaerskelTilfaelde t = GetParam();
    {
        Kalenderaar2009 c(1, 0, 0, 1, /*giftHeleAaret=*/1);
        EXPECT_EQ(GraenseOverskredet(t.Aar, t.Enlig, 1, 1), 0);
        EXPECT_EQ(GraenseOverskredet(t.Aar, t.Enlig + 1, 1, 1), 1);
        EXPECT_EQ(GraenseOverskredet(t.Aar, t.Gift, 0, 1), 0);
        EXPECT_EQ(GraenseOverskredet(t.Aar, t.Gift + 1, 0, 1), 1);
        // Before 1 March 2000 (after-2000 flag 0) the single amount applies to a couple.
        EXPECT_EQ(GraenseOverskredet(t.Aar, t.Enlig + 1, 0, 0), 1);
    }
    {
        // Not married the whole year: the single amount.
        Kalenderaar2009 c(1, 0, 0, 1, /*giftHeleAaret=*/0);
        EXPECT_EQ(GraenseOverskredet(t.Aar, t.Enlig + 1, 0, 1), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Aar, TaerskelTest,
    ::testing::Values(
        TaerskelTilfaelde{1993, 100000, 100000}, TaerskelTilfaelde{1994, 103000, 103000},
        TaerskelTilfaelde{1995, 103800, 103800}, TaerskelTilfaelde{1996, 106600, 106600},
        TaerskelTilfaelde{1997, 107300, 214600}, TaerskelTilfaelde{1998, 110200, 220400},
        TaerskelTilfaelde{1999, 113300, 226600}, TaerskelTilfaelde{2000, 117300, 234600},
        TaerskelTilfaelde{2001, 121400, 242800}, TaerskelTilfaelde{2002, 125100, 250100},
        TaerskelTilfaelde{2003, 129500, 258900}, TaerskelTilfaelde{2004, 133700, 267300},
        TaerskelTilfaelde{2005, 136600, 273100}, TaerskelTilfaelde{2006, 139700, 279400}),
    [](const ::testing::TestParamInfo<TaerskelTilfaelde>& i) {
        return "Aar" + std::to_string(i.param.Aar);
    });

TEST(Taerskel, AndreAarHarIngenGraense) {
    Kalenderaar2009 c(1, 0, 0);
    EXPECT_EQ(GraenseTaerskel(1992, false), 0.0);
    EXPECT_EQ(GraenseTaerskel(2007, true), 0.0);
    EXPECT_EQ(GraenseOverskredet(2007, 1, 1, 1), 1);
    EXPECT_EQ(GraenseOverskredet(2007, 0, 1, 1), 0);
}

// ---- The value at a date and the three-year window ----

TEST(GraenseVaerdi, ForsteVaerdiPaaDatoenTaeller) {
    AktieKunde k;
    k.Aktie("DK0000000001").Koeb(0, "01022004", 10, 100);
    k.Aktie("DK0000000002").Koeb(0, "01022004", 10, 100);
    k.Graense(0, "DK0000000001", {GrVaerdi("31122005", 500.0, 100), GrVaerdi("31122005", 1.0, 1)});
    k.Graense(0, "DK0000000002", {GrVaerdi("31122005", 366.0, 100, 50.0)});
    k.Send();
    CycleVector<double> kurser;
    EXPECT_DOUBLE_EQ(GraenseVaerdiMedKurser(D("31122005"), 0, &kurser), 86600.0);
    ASSERT_EQ(kurser.size(), 2u);
    EXPECT_DOUBLE_EQ(kurser[0], 500.0);
    EXPECT_DOUBLE_EQ(kurser[1], 732.0);  // price per share in percent of a denomination of 50
    EXPECT_EQ(GraenseVaerdi(D("31122004"), 0), 0.0);
    // 86600 is below the 2005 amount of 136600.
    EXPECT_EQ(GraenseOverskredet2005(0, 1), 0);
}

TEST(GraenseVaerdi, TreAarsVinduetTesterSalgsaaretOgDeToAarFoer) {
    AktieKunde k;
    k.Aktie("DK0000000001").Koeb(0, "01022000", 10, 100);
    k.Graense(0, "DK0000000001", {GrVaerdi("31122001", 1400.0, 100), GrVaerdi("31122002", 1.0, 1)});
    k.Send();
    GraenseVaerdiTabel tabel;
    tabel.Byg(AktieBlok().Graenser[0]);
    const CycleVector<TDato> datoer = {D("31122001"), D("31122002")};
    // 140000 exceeds the 2001 amount (121400): a sale in 2001, 2002 or 2003 sees it.
    EXPECT_EQ(GraenseOverskredetTreAar(D("15062003"), datoer, tabel, 1, 1), 1);
    EXPECT_EQ(GraenseOverskredetTreAar(D("15062001"), datoer, tabel, 1, 1), 1);
    EXPECT_EQ(GraenseOverskredetTreAar(D("01012004"), datoer, tabel, 1, 1), 0);
    EXPECT_EQ(GraenseOverskredetTreAar(D("31122000"), datoer, tabel, 1, 1), 0);

    // 225 x 575.56 is 129501 kroner, held as 129500.99999999999: rounded to 2 decimals before
    // it is cut to whole kroner, it exceeds the 2003 amount (129500).
    TGraenseRec g;
    g.Vaerdier = {GrVaerdi("31122003", 575.56, 225)};
    g.NGrDato = 1;
    tabel.Byg({g});
    EXPECT_EQ(GraenseOverskredetTreAar(D("15062004"), {D("31122003")}, tabel, 1, 1), 1);
}

// Each record counts the first value of a date and no later one; the records' values add up.
TEST(GraenseVaerdi, TabellenTaellerDenFoersteVaerdiAfEnDatoIHverPost) {
    TGraenseRec a;
    a.Vaerdier = {GrVaerdi("31122001", 10.0, 100), GrVaerdi("31122002", 20.0, 100),
                  GrVaerdi("31122001", 99.0, 100)};
    a.NGrDato = 3;
    TGraenseRec b;
    b.Vaerdier = {GrVaerdi("31122002", 1.0, 100), GrVaerdi("31122001", 2.0, 100),
                  GrVaerdi("31122002", 77.0, 100), GrVaerdi("31122001", 88.0, 100)};
    b.NGrDato = 4;
    TGraenseRec c;  // its values beyond its count are no values
    c.Vaerdier = {GrVaerdi("31122001", 3.0, 100), GrVaerdi("31122003", 55.0, 100)};
    c.NGrDato = 1;
    GraenseVaerdiTabel tabel;
    tabel.Byg({a, b, c});
    EXPECT_DOUBLE_EQ(tabel.Vaerdi(D("31122001")), 1500.0);  // 10 + 2 + 3
    EXPECT_DOUBLE_EQ(tabel.Vaerdi(D("31122002")), 2100.0);  // 20 + 1
    EXPECT_DOUBLE_EQ(tabel.Vaerdi(D("31122003")), 0.0);
    tabel.Byg({b});  // a new table forgets the old one
    EXPECT_DOUBLE_EQ(tabel.Vaerdi(D("31122001")), 200.0);
    EXPECT_DOUBLE_EQ(tabel.Vaerdi(D("31122002")), 100.0);
}

// A share finds the first of the records with its code, codes compared as far as their
// terminator and never beyond a code's length; the same from the first question to the
// hundredth, where the records are looked up instead of walked.
TEST(GraenseIndeks, FinderDenFoersteRecordMedKodenSomGennemgangen) {
    auto rec = [](const std::string& kode) {
        TGraenseRec g{};
        std::memcpy(g.AktFond, kode.data(), std::min(kode.size(), sizeof(TIsin)));
        return g;
    };
    CycleVector<TGraenseRec> graenser;
    for (int i = 0; i < 40; ++i) graenser.push_back(rec("DK" + std::to_string(1000000000 + i)));
    graenser.push_back(rec("DK1000000003"));   // a second record of a code: never found
    graenser.push_back(rec("ABCDEFGHIJKLM"));  // no terminator within the code's length
    graenser.push_back(rec(""));
    graenser.push_back(rec("SE1"));
    const std::vector<std::string> spoergsmaal = {
        "DK1000000003", "DK1000000039", "DK1000000040", "ABCDEFGHIJKLM", "ABCDEFGHIJKL", "",
        "SE1",          "SE",           "DK100000000",  "DK1000000000"};
    auto gennemgang = [&](const char* kode) {
        for (std::size_t r = 0; r < graenser.size(); ++r)
            if (std::strncmp(graenser[r].AktFond, kode, sizeof(TIsin)) == 0)
                return static_cast<int>(r);
        return -1;
    };
    const GraenseIndeks indeks(graenser);
    for (int runde = 0; runde < 10; ++runde) {
        for (const std::string& s : spoergsmaal) {
            TIsin kode{};
            std::memcpy(kode, s.data(), std::min(s.size(), sizeof(TIsin)));
            SCOPED_TRACE("runde " + std::to_string(runde) + ", kode " + s);
            EXPECT_EQ(indeks.Find(kode), gennemgang(kode));
        }
    }
    EXPECT_EQ(indeks.Find("DK1000000003"), 3);
    EXPECT_EQ(indeks.Find("ABCDEFGHIJKLM"), 41);
    EXPECT_EQ(indeks.Find("SE"), -1);
}

// ---- Limit dates ----

TEST(GraenseDatoer, ListenForEnPerson) {
    AktieKunde k;
    k.Aktie("DK0000000001")
        .Koeb(0, "01011990", 10, 100)  // before 19 May 1993: the date 19 May 1993
        .Koeb(0, "15031998", 10, 100)
        .Koeb(0, "15031998", 5, 100)                // a date once only
        .Koeb(0, "20041999", 10, 0, 0, /*type=*/1)  // bonus shares add no date
        .Koeb(1, "10101997", 10, 100)               // person 2
        .Salg(0, "31122005", 5, 100)                // on 31 Dec 2005
        .Koeb(0, "15012007", 10, 100);              // after 2005: never
    k.Aktie("DK0000000002", /*noteret=*/false).Koeb(0, "01011995", 10, 100);
    k.Send();

    auto tekster = [](const CycleVector<TDato>& v) {
        std::vector<std::string> s;
        for (const TDato& d : v) s.push_back(DatoTekst(d));
        return s;
    };
    const std::vector<std::string> forventet1 = {"19051993", "31121993", "31121994", "31121995",
                                                 "31121996", "31121997", "15031998", "31121998",
                                                 "31121999", "31122000", "31122001", "31122002",
                                                 "31122003", "31122004", "31122005"};
    EXPECT_EQ(tekster(OpbygGraenseDatoer(0, 2)), forventet1);
    // Not cohabiting: the movements of both persons.
    std::vector<std::string> forventet2 = forventet1;
    forventet2.insert(forventet2.begin() + 5, "10101997");
    EXPECT_EQ(tekster(OpbygGraenseDatoer(0, 1)), forventet2);
    // Person 2 alone starts in 1997.
    EXPECT_EQ(tekster(OpbygGraenseDatoer(1, 2)).front(), "10101997");
    EXPECT_EQ(tekster(OpbygGraenseDatoer(1, 2)).back(), "31122005");
}

// Under a period from 1 July to 30 June the year-end dates are 30 June, from the income year of
// the first movement on: a movement in the first half of a calendar year falls in that income
// year, one in the second half in the next.
TEST(GraenseDatoer, ForskudtPeriodeTaellerFraFoersteBevaegelsesIndkomstaar) {
    const struct {
        const char* bevaegelse;
        std::vector<std::string> datoer;
    } cases[] = {
        {"15032005", {"15032005", "30062005", "31122005"}},
        {"15082005", {"15082005", "31122005"}},
        {"15082003", {"15082003", "30062004", "30062005", "31122005"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bevaegelse);
        AktieKunde k;
        k.Aktie("DK0000000001").Koeb(0, c.bevaegelse, 10, 100);
        k.Send();
        PeriodeBlok().StartDato = D("01072008");
        PeriodeBlok().SlutDato = D("30062009");
        std::vector<std::string> datoer;
        for (const TDato& d : OpbygGraenseDatoer(0, 1)) datoer.push_back(DatoTekst(d));
        EXPECT_EQ(datoer, c.datoer);
    }
}

// ---- The annual pairing ----

TEST(AarligParring, CivilstandBestemmerPersonerne) {
    for (const int civilstand : {1, 2}) {
        SCOPED_TRACE(civilstand);
        AktieKunde k;
        k.Aktie("DK0000000001").Koeb(0, "01022004", 10, 100).Koeb(1, "01022004", 10, 100);
        k.Aarl(0, 2005, "31122005", 250.0).Aarl(1, 2005, "31122005", 310.0);
        k.Graense(0, "DK0000000001", {GrVaerdi("31122005", 1.0, 10)});
        k.Graense(1, "DK0000000001", {GrVaerdi("31122005", 1.0, 10)});
        k.Send();
        _BeregnAarlAktie(civilstand);
        k.HentGraenser();
        EXPECT_DOUBLE_EQ(Udpak(k.Graenser(0)[0].Vaerdier[0]).GraenseKurs, 250.0);
        // Person 2's values meet person 2's own rows, and only when cohabiting.
        EXPECT_DOUBLE_EQ(Udpak(k.Graenser(1)[0].Vaerdier[0]).GraenseKurs,
                         civilstand == 2 ? 310.0 : 1.0);
    }
}

// ---- The control ----

std::optional<GraenseVaerdiU> Vaerdi(const GraenseData& g, const char* dato) {
    for (const TDekGranseVardiRec& v : g.Vaerdier) {
        if (DatoTekst(v.GraenseDato) == dato) return Udpak(v);
    }
    return std::nullopt;
}

// A listed share of person 1 with a purchase in 2003, a sale on the 2004 year end and a
// purchase on the 2005 year end.
void EnAktie(AktieKunde& k) {
    k.Aktie("DK0000000001")
        .Koeb(0, "10022003", 30, 120)
        .Salg(0, "31122004", 10, 150)
        .Koeb(0, "31122005", 5, 160);
}

TEST(GranseKontrol, ByggerRecordsOgTaellerBeholdningen) {
    AktieKunde k;
    EnAktie(k);
    k.Send();
    EXPECT_EQ(_BeregnGranseKontrol(1), 1);
    k.HentGraenser();
    ASSERT_EQ(k.Graenser(0).size(), 1u);
    EXPECT_TRUE(k.Graenser(1).empty());
    const GraenseData& g = k.Graenser(0)[0];
    EXPECT_EQ(std::string(g.Rec.AktFond), "DK0000000001");
    std::vector<std::string> datoer;
    for (const TDekGranseVardiRec& v : g.Vaerdier) datoer.push_back(DatoTekst(v.GraenseDato));
    EXPECT_EQ(datoer, (std::vector<std::string>{"10022003", "31122003", "31122004", "31122005"}));

    // Nothing held yet on 31 Dec 2002 is not a date; on the purchase date the purchase counts.
    EXPECT_DOUBLE_EQ(Vaerdi(g, "10022003")->GraenseNom, 30);
    // A sale on a limit date still counts in that date's holding, a purchase counts too.
    EXPECT_DOUBLE_EQ(Vaerdi(g, "31122004")->GraenseNom, 30);
    EXPECT_DOUBLE_EQ(Vaerdi(g, "31122005")->GraenseNom, 25);
    EXPECT_DOUBLE_EQ(Vaerdi(g, "31122005")->GraenseStkStr, 100);
}

TEST(GranseKontrol, IngenBeholdningGiverKurs100) {
    AktieKunde k;
    k.Aktie("DK0000000001").Koeb(0, "10022003", 30, 120).Salg(0, "15062003", 30, 150);
    k.Send();
    EXPECT_EQ(_BeregnGranseKontrol(1), 1);
    k.HentGraenser();
    const std::optional<GraenseVaerdiU> v = Vaerdi(k.Graenser(0)[0], "31122004");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->GraenseNom, 0);
    EXPECT_EQ(v->GraenseKurs, 100.0);
    EXPECT_EQ(v->GraenseStkStr, 100.0);
}

// The control reports a change once; sent back unchanged the records give 0, whether the
// caller resends them in a new cycle or calls again in the same one. This holds for every
// civil status: a married or single customer's person 1 stands for both persons.
TEST(GranseKontrol, AndetKaldGiverNul) {
    for (const int civilstand : {0, 1, 2}) {
        SCOPED_TRACE(civilstand);
        AktieKunde k;
        EnAktie(k);
        k.Koeb(1, "05052004", 20, 110).Salg(1, "05052009", 20, 150);
        k.Send();
        EXPECT_EQ(_BeregnGranseKontrol(civilstand), 1);
        EXPECT_EQ(_BeregnGranseKontrol(civilstand), 0);
        k.HentGraenser();
        EXPECT_EQ(k.Graenser(1).empty(), civilstand != 2);
        k.Send();
        EXPECT_EQ(_BeregnGranseKontrol(civilstand), 0);
    }
}

// Limit records that name no listed share are dropped wherever their code sorts: a code no
// share has (before or after the one share's DK0000000001), a short code, the placeholder of a
// gone share. The share's own record stays (with the entry price the user gave), completed to
// EnAktie's four list dates 10.02.2003, 31.12.2003, 31.12.2004 and 31.12.2005, and the control
// then settles. In the first two cases the gone share's record holds 300 shares at 500 on
// 31.12.2003 (a value of 150000, above the 2003 threshold of 129500): read literally, a record
// sorting before DK0000000001 is dropped but one sorting after it is kept with that one old
// value and never completed to the four dates. Soundly both give the same.
TEST(GranseKontrol, RecordsUdenAktieFjernesHvorKodenEndSorterer) {
    struct Record {
        const char* kode;
        TDekGranseVardiRec vaerdi;
    };
    const struct {
        const char* what;
        std::vector<Record> records;
        std::optional<double> indgangsKurs;  // the share's own record's price on 10.02.2003
    } cases[] = {
        {"gone share sorting first", {{"DK0000000000", GrVaerdi("31122003", 500, 300)}}, {}},
        {"gone share sorting last", {{"DK9999999999", GrVaerdi("31122003", 500, 300)}}, {}},
        {"unknown code and a missing date",
         {{"DK0000000000", GrVaerdi("31122005", 100, 1)},
          {"DK0000000001", GrVaerdi("10022003", 150, 30)}},
         150.0},
        {"short code and placeholder",
         {{"ABC", GrVaerdi("31122005", 100, 1)},
          {"DK0000000001", GrVaerdi("10022003", 150, 30)},
          {"ZZ999999999", GrVaerdi("31122005", 100, 1)}},
         150.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AktieKunde k;
        EnAktie(k);
        for (const Record& r : c.records) k.Graense(0, r.kode, {r.vaerdi});
        k.Send();
        EXPECT_EQ(_BeregnGranseKontrol(1), 1);
        k.HentGraenser();
        ASSERT_EQ(k.Graenser(0).size(), 1u);
        const GraenseData& g = k.Graenser(0)[0];
        EXPECT_EQ(std::string(g.Rec.AktFond), "DK0000000001");
        EXPECT_EQ(+g.Rec.NGrDato, 4);
        EXPECT_EQ(g.Vaerdier.size(), 4u);
        if (c.indgangsKurs) {
            EXPECT_EQ(Vaerdi(g, "10022003")->GraenseKurs, *c.indgangsKurs);
        }
        k.Send();
        EXPECT_EQ(_BeregnGranseKontrol(1), 0);
    }
}

// The records and the shares are matched in code order, whatever order they come in: two
// shares and their records sent in reverse code order give the records code order gives, each
// with its own share's holding (30 and 20 held on the first list date).
TEST(GranseKontrol, RaekkefoelgenAfAktierOgRecordsGiverSammeRecords) {
    const auto kontrol = [](bool omvendt) {
        struct Papir {
            const char* kode;
            double antal;
        } papirer[] = {{"DK0000000001", 30}, {"DK0000000002", 20}};
        if (omvendt) std::swap(papirer[0], papirer[1]);
        AktieKunde k;
        for (const Papir& p : papirer) {
            k.Aktie(p.kode).Koeb(0, "10022003", p.antal, 120).Salg(0, "31122004", 10, 150);
            k.Graense(0, p.kode, {GrVaerdi("10022003", 150, p.antal)});
        }
        k.Send();
        EXPECT_EQ(_BeregnGranseKontrol(1), 1);
        k.HentGraenser();
        std::vector<std::string> records;
        for (const GraenseData& g : k.Graenser(0)) {
            std::string linje = g.Rec.AktFond;
            for (const TDekGranseVardiRec& v : g.Vaerdier) {
                const GraenseVaerdiU u = Udpak(v);
                linje += " " + DatoTekst(v.GraenseDato) + ":" + std::to_string(u.GraenseNom) + "@" +
                         std::to_string(u.GraenseKurs);
            }
            records.push_back(linje);
        }
        return records;
    };
    const std::vector<std::string> iOrden = kontrol(false);
    ASSERT_EQ(iOrden.size(), 2u);
    EXPECT_EQ(iOrden[0].rfind("DK0000000001 10022003:30.000000@150", 0), 0u) << iOrden[0];
    EXPECT_EQ(iOrden[1].rfind("DK0000000002 10022003:20.000000@150", 0), 0u) << iOrden[1];
    EXPECT_EQ(kontrol(true), iOrden);
}

TEST(GranseKontrol, SamlevendeMeldTilNaarEnAfDemAendres) {
    AktieKunde k;
    EnAktie(k);
    k.Koeb(1, "05052004", 20, 110).Salg(1, "05052009", 20, 150);
    k.Send();
    EXPECT_EQ(_BeregnGranseKontrol(2), 1);
    k.HentGraenser();
    // Only person 1's holding on one date is changed by hand: the control reports it.
    k.Graenser(0)[0].Vaerdier[0].GraenseNom = 7;
    k.Send();
    EXPECT_EQ(_BeregnGranseKontrol(2), 1);
    k.HentGraenser();
    EXPECT_EQ(Udpak(k.Graenser(0)[0].Vaerdier[0]).GraenseNom, 30);
    ASSERT_EQ(k.Graenser(1).size(), 1u);
    EXPECT_EQ(Vaerdi(k.Graenser(1)[0], "31122005")->GraenseNom, 20);
}

TEST(GranseKontrol, NyVaerdiFoerForsteBevaegelseFaarKurs100) {
    AktieKunde k;
    k.Aktie("DK0000000001").Koeb(0, "10022004", 30, 120).Salg(0, "15062009", 30, 150);
    k.Aktie("DK0000000002").Koeb(0, "10022003", 10, 120);
    k.Send();
    EXPECT_EQ(_BeregnGranseKontrol(1), 1);
    k.HentGraenser();
    ASSERT_EQ(k.Graenser(0).size(), 2u);
    // The first share's record has a value at the other share's date (10 Feb 2003), before
    // its own first movement: price 100 until the holding is counted (0 shares -> 100 too).
    const std::optional<GraenseVaerdiU> v = Vaerdi(k.Graenser(0)[0], "10022003");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->GraenseKurs, 100.0);
    EXPECT_EQ(v->GraenseNom, 0.0);
}

// The 19 May 1993 price of the share is the entry price of the record's first value.
TEST(GranseKontrol, Kurs19930519GaarTilForsteVaerdi) {
    AktieKunde k;
    k.Aktie("DK0000000001").Koeb(0, "01011990", 10, 100).Salg(0, "15062009", 10, 150);
    k.Sidste().Rec.Kurs19930519 = 300;
    k.Send();
    EXPECT_EQ(_BeregnGranseKontrol(1), 1);
    k.HentGraenser();
    k.Send();
    EXPECT_EQ(_BeregnGranseKontrol(1), 0);
    k.HentGraenser();
    EXPECT_EQ(DatoTekst(k.Graenser(0)[0].Vaerdier[0].GraenseDato), "19051993");
    EXPECT_EQ(Udpak(k.Graenser(0)[0].Vaerdier[0]).GraenseKurs, 300.0);
}

TEST(GranseKontrol, SelskabFaarNulOgUroerteRecords) {
    AktieKunde k(/*beskatning=*/2);
    EnAktie(k);
    k.Graense(0, "DK0000000001", {GrVaerdi("31122004", 150, 3)});
    k.Send();
    EXPECT_EQ(_BeregnGranseKontrol(1), 0);
    k.HentGraenser();
    ASSERT_EQ(k.Graenser(0).size(), 1u);
    ASSERT_EQ(k.Graenser(0)[0].Vaerdier.size(), 1u);
    EXPECT_EQ(Udpak(k.Graenser(0)[0].Vaerdier[0]).GraenseNom, 3);
}

TEST(GranseKontrol, UdenAfgangIngenKontrol) {
    AktieKunde k;
    k.Aktie("DK0000000001").Koeb(0, "10022003", 30, 120);
    k.Graense(0, "DK0000000001", {GrVaerdi("31122004", 150, 3)});
    k.Send();
    EXPECT_EQ(_BeregnGranseKontrol(1), 0);
    EXPECT_EQ(_Modtag_TGraensePerson(0), 0);
}

}  // namespace
}  // namespace lyro::testing
