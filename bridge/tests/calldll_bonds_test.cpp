// The bond operations, the accrued interest, the version and its text, against the fake
// library: the calls each makes, what they change in the customer and what they leave alone.
#include <gtest/gtest.h>

#include <cstring>

#include "bridge/dllexceptions.h"
#include "bridge/versiontext.h"
#include "domain/enums.h"
#include "support/calldll_fixture.h"

namespace lyro::testing {
namespace {

using Calls = std::vector<std::string>;

class Bonds : public CallDllTest {
  protected:
    // Bond A: two movements of person 1 and annual records 2008 (before its first year) and
    // 2009; bond B: no movements, one annual record.
    void TwoBonds() {
        TObligation& a = BondOf(*kunde, "DK0009923138").Navn("A");
        a.AnlagAktivType = lyro::atObligation;
        BondOf(a).Bev(0, Day(2009, 3, 3, 9, 30), 10000).Kurs(101.5);
        BondOf(a).Bev(0, Day(2009, 9, 1), -4000).Kurs(103);
        BondOf(a).AarligUltimo(2008);
        BondOf(a).AarligUltimo(2009);
        TObligation& b = BondOf(*kunde, "DK0009924284").Navn("B");
        b.AnlagAktivType = lyro::atObligation;
        BondOf(b).AarligUltimo(2009).AarligKurs(77);
    }
    TObligation& A() { return *kunde->FindObligation("DK0009923138"); }
    TObligation& B() { return *kunde->FindObligation("DK0009924284"); }
};

TEST_F(Bonds, AnnualRowsGoOnlyIntoTheBondsSent) {
    TwoBonds();
    TDekAarligOplOblRec row{};
    row.Aar = 2009;
    row.Kurs = 99.25;
    fake.AarligObligation[0] = {row};
    dll.BeregnAarlObligation(*kunde, "");
    // Every bond is announced; only those with movements are sent.
    EXPECT_EQ(
        fake.Calls,
        (Calls{"_CreateGlobals(2)", "_PrepareOverFoersel_TObligation(2,1,1012009,31122009,0)",
               "_OverFoer_TObligationRec(0)", "_OverFoer_TBevagelseObligationRec(0,0)",
               "_OverFoer_TBevagelseObligationRec(1,0)", "_OverFoer_TAarligOplObligationRec(0,0)",
               "_BeregnAarlObligation()", "_Count_AarligOplObligation(0)",
               "_Modtag_TAarligOplObligationRec(0,0)", "_FreeGlobals(2)"}));
    ASSERT_EQ(A().AarligOplCount(), 1);
    EXPECT_EQ(static_cast<TAarligOplObligation*>(A().GetAarligOpl(0))->Kurs, 99.25);
    ASSERT_EQ(B().AarligOplCount(), 1);  // not sent, kept
    EXPECT_EQ(static_cast<TAarligOplObligation*>(B().GetAarligOpl(0))->Kurs, 77);

    fake.Calls.clear();
    // By its code a bond is sent without movements.
    dll.BeregnAarlObligation(*kunde, "DK0009924284");
    EXPECT_EQ(fake.Calls[1], "_PrepareOverFoersel_TObligation(1,1,1012009,31122009,0)");
    EXPECT_EQ(fake.CountOf("_OverFoer_TObligationRec"), 1);
    EXPECT_EQ(fake.CountOf("_Count_AarligOplObligation"), 1);
}

TEST_F(Bonds, GainsChangeOnlyWhatIsAskedFor) {
    TwoBonds();
    TDekSalgLinie line{};
    line.Beskatning = 1;
    line.Avance = -12.5;
    fake.SalgsLinier[{0, 1, "DK0009923138"}] = {line};
    fake.ObligationSkatFelter.Felt214Udskrift = {1.5, 2.5};
    kunde->ObligationSkatFelter.Felt239Udskrift = {7, 8};

    dll.BeregnAvanceObligation(*kunde, false, false);
    EXPECT_EQ(fake.CountOf("_BeregnAvanceObligation"), 1);
    EXPECT_EQ(fake.CountOf("_Count_SalgsLinier"), 0);
    EXPECT_EQ(fake.CountOf("_Modtag_ObligationAvanceSkatFelter"), 0);
    EXPECT_EQ(A().GetSalgPerson(0)->AvanceObjCount(), 0);
    EXPECT_EQ(kunde->ObligationSkatFelter.Felt239Udskrift.P1, 7);

    dll.BeregnAvanceObligation(*kunde, true, true);
    // Sale lines are asked for every bond and both persons, sent or not.
    EXPECT_EQ(fake.CountOf("_Count_SalgsLinier"), 4);
    ASSERT_EQ(A().GetSalgPerson(0)->AvanceObjCount(), 1);
    EXPECT_EQ(A().GetSalgPerson(0)->GetAvanceObj(0)->Avance, -12.5);
    EXPECT_EQ(kunde->ObligationSkatFelter.Felt214Udskrift.P2, 2.5);
    EXPECT_EQ(kunde->ObligationSkatFelter.Felt239Udskrift.P1, 0);  // the whole record copied
    EXPECT_EQ(fake.Names().back(), "_FreeGlobals");
}

TEST_F(Bonds, PerBondFiguresSkipABondWithoutMovementsOfTheSelectedPerson) {
    TwoBonds();
    fake.StatusObligation = {1, 2, 3};
    fake.TotalOvs.KursUltimo = 9;
    kunde->PersonValgt = 1;  // bond A is held by person 1 only
    TDekStatusOblOutput status{};
    status.Nominel = -1;
    TDekOvsKursOvsNomNoteOutput ovs{};
    ovs.NotePrimo = -1;
    TDekRegnskabNoteROOutput note{};
    note.AnsPrimo = -1;
    TDekTotalOvsOutput total{};
    total.KursUltimo = -1;
    dll.BeregnStatusObligation(*kunde, A(), status);
    dll.BeregnOvsOgNoteObligation(*kunde, A(), ovs);
    dll.BeregnNoteRegnskabObligation(*kunde, A(), note);
    dll.BeregnTotalOvsObligation(*kunde, A(), total);
    EXPECT_TRUE(fake.Calls.empty());
    EXPECT_EQ(status.Nominel, -1);
    EXPECT_EQ(ovs.NotePrimo, -1);
    EXPECT_EQ(note.AnsPrimo, -1);
    EXPECT_EQ(total.KursUltimo, -1);

    kunde->PersonValgt = 0;
    dll.BeregnStatusObligation(*kunde, A(), status);
    dll.BeregnTotalOvsObligation(*kunde, A(), total);
    EXPECT_EQ(status.KursVaerdi, 2);
    EXPECT_EQ(total.KursUltimo, 9);
    EXPECT_EQ(fake.CountOf("_CreateGlobals"), 2);
    EXPECT_EQ(fake.CountOf("_FreeGlobals"), 2);
    EXPECT_EQ(fake.CountOf("_BeregnStatusObligation"), 1);
    EXPECT_EQ(fake.Calls[0], "_CreateGlobals(2)");
}

TEST_F(Bonds, AccruedInterestPassesItsValuesStraightThrough) {
    // Asked with no operation running for a customer, as the program asks: no period start
    // (the library does not read it), whatever customer is open.
    kunde->StartDato = Day(2009, 2, 1);
    fake.Handelsrente = -123.456;
    const double result =
        dll.BeregnObligationBevHandelsrente(3, 4.25, Day(2009, 10, 1), Day(2009, 6, 15), 25000.5);
    EXPECT_EQ(result, -123.456);
    // period start, value date, term date, Tilskriv, nominal (x100), rate (x100)
    EXPECT_EQ(fake.Calls,
              (Calls{"_BeregnObligationBevHandelsrente(0,15062009,1102009,3,2500050,425)"}));

    fake.Calls.clear();
    dll.BeregnObligationBevHandelsrente(255, 4.25, 0, 0, 1);
    EXPECT_EQ(fake.Calls, (Calls{"_BeregnObligationBevHandelsrente(0,0,0,255,100,425)"}));

    fake.FailNext("_BeregnObligationBevHandelsrente", 2, "division");
    EXPECT_THROW(
        {
            try {
                dll.BeregnObligationBevHandelsrente(1, 1, 0, 0, 1);
            } catch (const Exception&) {
                FAIL() << "the accrued interest has no guard";
            }
        },
        std::runtime_error);
}

TEST_F(Bonds, VersionText) {
    const std::pair<double, const char*> cases[] = {
        {5.7, "1.20 build 17 (dll: 5.70)"}, {12.5, "1.20 build 17 (dll: 12.50)"},
        {0.25, "1.20 build 17 (dll: .25)"}, {0.004, "1.20 build 17 (dll: .00)"},
        {10, "1.20 build 17 (dll: 10.00)"},
    };
    for (const auto& [version, text] : cases) {
        fake.VersionsNummer = version;
        EXPECT_EQ(GetVersionText(&dll), text);
    }
    EXPECT_EQ(fake.CountOf("_Modtag_VersionsNummer"), 5);
    EXPECT_EQ(fake.CountOf("_CreateGlobals"), 0);
    EXPECT_TRUE(ui.Messages.empty());

    fake.FailNext("_Modtag_VersionsNummer", 2);
    EXPECT_EQ(GetVersionText(&dll), "");
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_NE(ui.Messages[0].Text.find(Modtag_VersionsNummerDllException::kPrefix),
              std::string::npos)
        << ui.Messages[0].Text;
    EXPECT_EQ(GetVersionText(nullptr), "");
}

}  // namespace
}  // namespace lyro::testing
