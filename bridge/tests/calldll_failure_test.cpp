// Failing library steps: each raises its own class with its prefix and the system text, the
// library's blocks are still freed, and the library's own text goes to the error log. Also
// the limit check on behalf of any caller and the error report.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "bridge/calcerror.h"
#include "bridge/dllexceptions.h"
#include "bridge/errlogger.h"
#include "domain/grensekontrol.h"
#include "store/util/constants.h"
#include "support/calldll_fixture.h"

namespace lyro::testing {
namespace {

// Sets up one customer and one scripted library, then makes chosen library calls fail and compares
// three traces of the failure: the exception that reaches the caller, the fake's list of calls and
// the lines added to the error log. The log outlives a single run, so a test that reads new lines
// takes TErrLogger::Count() first and uses it as the index of the first new one. The first tests
// call the wrapper directly; later ones go through RunGranseKontrol, which finds the installed
// wrapper and turns a failure into a message and a zero. The last two tests need no customer and
// hand exceptions straight to ReportCalcError.
class Failures : public CallDllTest {
  protected:
    // A library step can fail only if the run gets to it, so the customer holds at least one
    // record of each kind to send and the fake at least one row of each kind to receive. Taking a
    // record away here leaves a row of the case table without its call, and that row then reports
    // "no exception".
    Failures() {
        TAktie& a = ShareOf(*kunde, "DK0010244425").Navn("Aktie");
        ShareOf(a).Bev(0, Day(2009, 3, 1), 100).Kurs(150);
        ShareOf(a).AarligUltimo(2009);
        // Without a ModifKurs entry on the share there is nothing to send through
        // _OverFoer_TAktieModificeretLagerprincipKurser; the bond gets one below for its own step.
        auto kurs = a.NewModifKurs();
        kurs->Dato = Day(2009, 12, 31);
        kurs->Kurs = 219;
        a.AddModifKurs(std::move(kurs));
        // One share code and one date give the limit steps a person, an entry and a value to
        // transfer.
        AddGraenser(*kunde, 1, {"DK0010244425"}, {Day(2005, 12, 31)});
        TObligation& o = BondOf(*kunde, "DK0009918138").Navn("Obligation");
        BondOf(o).Bev(0, Day(2009, 2, 1), 50000).Kurs(97.5);
        BondOf(o).AarligUltimo(2009);
        auto okurs = o.NewModifKurs();
        okurs->Dato = Day(2009, 12, 31);
        o.AddModifKurs(std::move(okurs));
        // The receiving steps run once per row counted, so one empty row each is enough to reach
        // them; its contents are not looked at.
        fake.AarligAktie[0] = {TDekAarligOplAktieRec{}};
        fake.AarligObligation[0] = {TDekAarligOplOblRec{}};
        // The key is the person, then 0 for a share or 1 for a bond, then the code. Both lines
        // belong to person 0, who also has the movements above.
        fake.SalgsLinier[{0, 0, "DK0010244425"}] = {TDekSalgLinie{}};
        fake.SalgsLinier[{0, 1, "DK0009918138"}] = {TDekSalgLinie{}};
        fake.NyeStykvaerdier = {1};
        // One limit with one date and one value, so that the three receiving steps of the limit
        // check are all reached.
        FakeGraense g;
        g.Rec.NGrDato = 1;
        g.Values.resize(1);
        fake.Graenser = {{g}};
    }
    TAktie& Aktie() { return *kunde->GetAktie(0); }
};

TEST_F(Failures, EveryGuardedStepRaisesItsClassAndTheBlocksAreFreed) {
    // The output records stand outside the table because its lambdas capture them by reference and
    // run only in the loop below.
    TDekStatusAktieOutput status{};
    TDekOvsKursOvsNomNoteOutput ovs{};
    TDekRegnskabNoteROOutput note{};
    TDekTotalOvsOutput total{};
    const std::function<void()> gain = [&] { dll.BeregnAvanceAktie(*kunde, true); };
    const std::function<void()> bonds = [&] { dll.BeregnAarlObligation(*kunde, ""); };
    // The first flag asks for the sale lines; with false the run would never call
    // _Count_SalgsLinier, and the last row could not fail.
    const std::function<void()> bondGain = [&] { dll.BeregnAvanceObligation(*kunde, true, false); };
    // Class and prefix are both spelled out, as neither follows from the library's name.
    // _OverFoer_TAktieRec and _OverFoer_TAktieModificeretLagerprincipKurser raise the same class,
    // and only the prefix tells which step failed.
    struct Case {
        const char* fail;
        std::function<void()> run;
        const char* className;
        const char* prefix;
        // The argument expected in the closing _FreeGlobals: 1 for the share and limit operations,
        // 2 for the bond operations. It must be the kind the operation created.
        int kind;
    };
    const std::vector<Case> cases = {
        {"_PrepareOverFoersel_TAktier", gain, "PrepareOverfoersel_TAktierDllException",
         "DllPrepareOverfoersel_TAktier:", 1},
        {"_OverFoer_TAktieRec", gain, "Overfoer_TAktieRecDllException",
         "DllOverfoer_TAktieRec:", 1},
        {"_OverFoer_TBevagelseAktRec", gain, "OverFoer_TBevagelseAktRecDllException",
         "DllOverFoer_TBevagelseAktRec:", 1},
        {"_OverFoer_TAarligOplAktRec", gain, "OverFoer_TAarligOplAktRecDllException",
         "DllOverFoer_TAarligOplAktRec:", 1},
        {"_OverFoer_TAktieModificeretLagerprincipKurser", gain, "Overfoer_TAktieRecDllException",
         "DllOverFoer_TModificeretLagerprincipKurser:", 1},
        {"_OverFoer_TGraensePerson", gain, "Overfoer_TGraensePersonDllException",
         "DllOverfoer_TGraensePerson:", 1},
        {"_OverFoer_TGraenseRec", gain, "OverFoer_TGraenseRecDllException",
         "DllOverFoer_TGraenseRec:", 1},
        {"_OverFoer_TGranseVardiRec", gain, "OverFoer_TGranseVardiRecDllException",
         "DllOverFoer_TGranseVardiRec:", 1},
        {"_BeregnAktieAvance", gain, "BeregnAvanceAktieDllException", "DllBeregnAvanceAktie:", 1},
        {"_Count_SalgsLinier", gain, "Count_SalgsLinierDllException", "DllCount_SalgsLinier:", 1},
        {"_Modtag_SalgsLinier", gain, "Modtag_SalgsLinierDllException",
         "DllModtag_SalgsLinier:", 1},
        {"_Modtag_AktieAvanceSkatFelter", gain, "Modtag_FelterTabSkatAktieDllException",
         "DllModtag_AktieAvanceSkatFelter:", 1},
        {"_BeregnNyeStykvaerdier", [&] { dll.BeregnNyeStykvaerdier(*kunde, "DK0010244425"); },
         "BeregnNyeStykvaerdierDllException", "DllBeregnNyeStykvaerdier:", 1},
        {"_Modtag_NyeStykvaerdier", [&] { dll.BeregnNyeStykvaerdier(*kunde, "DK0010244425"); },
         "Modtag_NyeStykvaerdierDllException", "DllModtag_NyeStykvaerdier:", 1},
        {"_BeregnAarlAktie", [&] { dll.BeregnAarlAktie(*kunde, ""); },
         "BeregnAarlAktieDllException", "DllBeregnAarlAktie:", 1},
        {"_Count_AarligOplAkt", [&] { dll.BeregnAarlAktie(*kunde, ""); },
         "Count_AarligOplAktDllException", "DllCount_AarligOplAkt:", 1},
        {"_Modtag_TAarligOplAktieRec", [&] { dll.BeregnAarlAktie(*kunde, ""); },
         "Modtag_TAarligOplAktieRecDllException", "DllModtag_TAarligOplAktieRec:", 1},
        {"_BeregnGranseKontrol", [&] { dll.BeregnGranseKontrol(*kunde); },
         "BeregnGranseKontrolDllException", "DllBeregnGranseKontrol:", 1},
        {"_Modtag_TGraensePerson", [&] { dll.BeregnGranseKontrol(*kunde); },
         "Modtag_TGraensePersonDllException", "DllModtag_TGraensePerson:", 1},
        {"_Modtag_TGraenseRec", [&] { dll.BeregnGranseKontrol(*kunde); },
         "Modtag_TGraenseRecDllException", "DllModtag_TGraenseRec:", 1},
        {"_Modtag_TGranseVardiRec", [&] { dll.BeregnGranseKontrol(*kunde); },
         "Modtag_TGranseVardiRecDllException", "DllModtag_TGranseVardiRec:", 1},
        {"_BeregnSimAvance", [&] { dll.BeregnSimAvance(*kunde, 0); }, "BeregnSimAvanceDllException",
         "DllBeregnSimAvance:", 1},
        {"_BeregnStatusAktie", [&] { dll.BeregnStatusAktie(*kunde, Aktie(), status); },
         "BeregnStatusAktieDllException", "DllBeregnStatusAktie:", 1},
        {"_BeregnOvsOgNoteAktie", [&] { dll.BeregnOvsOgNoteAktie(*kunde, Aktie(), ovs); },
         "BeregnOvsOgNoteAktieDllException", "DllBeregnOvsOgNoteAktie:", 1},
        {"_BeregnNoteRegnskabAktie", [&] { dll.BeregnNoteRegnskabAktie(*kunde, Aktie(), note); },
         "BeregnNoteRegnskabAktieDllException", "DllBeregnNoteRegnskabAktie:", 1},
        {"_BeregnTotalOvsAktie", [&] { dll.BeregnTotalOvsAktie(*kunde, Aktie(), total); },
         "BeregnTotalOvsAktieDllException", "DllBeregnTotalOvsAktie:", 1},
        {"_PrepareOverFoersel_TObligation", bonds, "PrepareOverfoersel_TObligationDllException",
         "DllPrepareOverfoersel_TObligation:", 2},
        {"_OverFoer_TObligationRec", bonds, "OverFoer_TObligationRecDllException",
         "DllOverFoer_TObligationRec:", 2},
        {"_OverFoer_TBevagelseObligationRec", bonds, "Overfoer_TBevagelseObligationRecDllException",
         "DllOverfoer_TBevagelseObligationRec:", 2},
        {"_OverFoer_TAarligOplObligationRec", bonds, "Overfoer_TAarligOplObligationRecDllException",
         "DllOverfoer_TAarligOplObligationRec:", 2},
        {"_OverFoer_TOblModificeretLagerprincipKurser", bonds, "Overfoer_TAktieRecDllException",
         "DllOverFoer_TModificeretLagerprincipKurser:", 2},
        {"_Count_AarligOplObligation", bonds, "Count_AarligOplObligationDllException",
         "DllCount_AarligOplObligation:", 2},
        {"_Modtag_TAarligOplObligationRec", bonds, "Modtag_TAarligOplObligationRecDllException",
         "DllModtag_TAarligOplObligationRec:", 2},
        {"_Count_SalgsLinier", bondGain, "Count_SalgsLinierDllException",
         "DllCount_SalgsLinier:", 2},
    };
    // The rows share one customer and one fake, so what a run changed before it failed is still
    // there for the next; only the call list starts afresh.
    for (const auto& c : cases) {
        fake.Calls.clear();
        // Arms a single failure. For the row _BeregnAktieAvance the library's text is "library:
        // _BeregnAktieAvance", and the message expected is "DllBeregnAvanceAktie:library:
        // _BeregnAktieAvance".
        fake.FailNext(c.fail, 2, std::string("library: ") + c.fail);
        const std::size_t logged = TErrLogger::Count();
        try {
            c.run();
            // Records the failure without leaving the loop, so the other rows are still tried.
            ADD_FAILURE() << c.fail << ": no exception";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.ClassName(), c.className) << c.fail;
            // The library's own text, never the system's text of the errno it left.
            EXPECT_EQ(e.Message(), std::string(c.prefix) + "library: " + c.fail) << c.fail;
        }
        ASSERT_FALSE(fake.Calls.empty());
        // Being the last call shows two things: the blocks were freed after the failure, and no
        // further step was tried.
        EXPECT_EQ(fake.Calls.back(), "_FreeGlobals(" + std::to_string(c.kind) + ")") << c.fail;
        // Must hold before the next check, which reads the line at index logged.
        ASSERT_GT(TErrLogger::Count(), logged) << c.fail;
        EXPECT_NE(TErrLogger::Lines()[logged].find(std::string("library: ") + c.fail),
                  std::string::npos)
            << c.fail;
    }
}

// The limit check fails, and then the clean-up after it fails too. The caller must get the first
// error, which names the cause; the second is found only in the log, after the first.
TEST_F(Failures, ASecondFailureInFreeIsLoggedAndTheFirstRethrown) {
    fake.FailAt("_BeregnGranseKontrol", 1, 2, "first");
    fake.FailAt("_FreeGlobals", 1, 5, "second");
    const std::size_t logged = TErrLogger::Count();
    EXPECT_THROW(dll.BeregnGranseKontrol(*kunde), BeregnGranseKontrolDllException);
    const auto lines = TErrLogger::Lines();
    ASSERT_EQ(lines.size(), logged + 2);
    EXPECT_EQ(lines[logged], "DllBeregnGranseKontrol:first");
    EXPECT_EQ(lines[logged + 1], "DllFreeGlobals:second");
}

TEST_F(Failures, CreateAndFreeAreNotWrapped) {
    fake.FailAt("_CreateGlobals", 1, 2, "no memory");
    // The inner catch takes a wrapped Exception and records it, after which nothing is left for
    // EXPECT_THROW to see. Only a plain std::runtime_error passes through to it.
    EXPECT_THROW(
        {
            try {
                dll.TestOverfoersel(*kunde);
            } catch (const Exception&) {
                ADD_FAILURE() << "wrapped";
            }
        },
        std::runtime_error);
}

TEST_F(Failures, DomainErrorsPassUnwrapped) {
    // A limit entry whose share limit lacks the value of its second date: the domain's own
    // index error reaches the caller as it is.
    kunde->GetGraenser().Clear();
    // Gives the entry one date and one value, both at index 0.
    AddGraenser(*kunde, 1, {"DK0010244425"}, {Day(2005, 12, 31)});
    // This date gets index 1, but no value is added with it. Reading the value at index 1 is what
    // raises the "Index error: 1" expected below.
    auto dato = kunde->GetGraenser().GetAktieGraenseAll(0)->NewGranseDato();
    kunde->GetGraenser().GetAktieGraenseAll(0)->AddGranseDato(std::move(dato));
    try {
        dll.BeregnGranseKontrol(*kunde);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "TGransePrAktieObj.GetGranseObj: Index error: 1");
    }
    // The blocks are freed also when the error comes from the customer's own data and not from a
    // library call.
    EXPECT_EQ(fake.Calls.back(), "_FreeGlobals(1)");
}

TEST_F(Failures, TheLimitCheckRunsForTheCustomerItIsGivenAndNoneWithoutOne) {
    // Without a customer the answer is 0 before the library is called, and nothing is shown to the
    // user.
    EXPECT_EQ(RunGranseKontrol(nullptr), 0);
    EXPECT_TRUE(fake.Calls.empty());
    EXPECT_TRUE(ui.Messages.empty());

    // The check runs for the customer given, asked directly or by the customer itself.
    fake.GranseKontrolResult = 3;
    EXPECT_EQ(RunGranseKontrol(kunde.get()), 3);
    EXPECT_EQ(fake.CountOf("_BeregnGranseKontrol"), 1);
    // The customer's own request runs the check again, although one has just finished: the count
    // goes from 1 to 2.
    EXPECT_EQ(kunde->EnsureGranseKontrol(), 3);
    EXPECT_EQ(fake.CountOf("_BeregnGranseKontrol"), 2);
}

TEST_F(Failures, AnInnerWrapperGivesWayToTheOuterOneWhenItsScopeEnds) {
    fake.GranseKontrolResult = 3;
    // Declared outside the inner scope, so it outlives the installation that refers to it. Both
    // wrappers call the same fake, so the pointer comparisons are what tell them apart.
    TCallDll inner(FakeRO2009::Api());
    {
        ScopedCallDll installed(inner);
        EXPECT_EQ(InstalledPort<TCallDll>(), &inner);
        EXPECT_EQ(&Calc(), &inner);
        fake.GranseKontrolResult = 4;
        EXPECT_EQ(RunGranseKontrol(kunde.get()), 4) << "the inner wrapper runs the check";
    }
    EXPECT_EQ(InstalledPort<TCallDll>(), &dll);
    EXPECT_EQ(&Calc(), &dll);
    fake.GranseKontrolResult = 3;
    EXPECT_EQ(RunGranseKontrol(kunde.get()), 3);
}

TEST_F(Failures, RunGranseKontrolReportsAFailureOnceAndGivesZero) {
    ctx.FileName = "/data/2009/12345678.9D1";
    fake.GranseKontrolResult = 3;
    EXPECT_EQ(RunGranseKontrol(kunde.get()), 3);
    // Calls are counted from the start of the test: the run above was the first, so the next one
    // fails.
    fake.FailAt("_BeregnGranseKontrol", 2, 2, "boom");
    const std::size_t logged = TErrLogger::Count();
    // The failure does not reach the caller as an exception; it becomes 0, the same answer as for
    // no customer.
    EXPECT_EQ(RunGranseKontrol(kunde.get()), 0);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text,
              std::string("Der er opstået en utilsigtet fejl ved følgende beregningsrutine:\r\n"
                          "DllBeregnGranseKontrol:boom"));
    EXPECT_EQ(ui.Messages[0].Type, mtError);
    EXPECT_EQ(ui.Messages[0].Buttons, mbOK);
    EXPECT_EQ(ui.Messages[0].HelpContext, 0);
    const auto lines = TErrLogger::Lines();
    ASSERT_EQ(lines.size(), logged + 2);  // the guard's line, then the report's
    const std::string& line = lines.back();
    // The report's line is the file name, ": ", the message, a zero character and the fault text.
    // This compares the part before the zero.
    EXPECT_EQ(line.substr(0, line.find('\0')),
              "/data/2009/12345678.9D1: DllBeregnGranseKontrol:boom");
    // The exception's fault text follows a zero character.
    ASSERT_NE(line.find('\0'), std::string::npos);
    // rfind from position 0 can match only at the very start, so a result of 0 means the fault
    // text begins this way. What follows "Date/time:" changes from run to run and is not compared.
    EXPECT_EQ(line.substr(line.find('\0') + 1)
                  .rfind("Fault : DllBeregnGranseKontrol:boom.\r\n"
                         "Date/time:",
                         0),
              0u);
    EXPECT_NE(line.find("Stack dump\r\n----------\r\n"), std::string::npos);
}

TEST(ReportCalcError, CutsTheShownMessageAtItsFirstZeroAndLogsItWhole) {
    ScriptedUserInteraction ui;
    // Declared after ui and so destroyed before it: the port never refers to a dead object.
    ScopedPort<UserInteraction> port(&ui);
    // Joined from pieces because a literal with a zero inside would be cut there when made into a
    // string. The result has 31 characters, of which the first 20 are to be shown.
    const std::string whole = std::string("DllBeregnAarlAktie:x") + '\0' + "fault text";
    const Exception e(whole);
    ReportCalcError(e);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_TRUE(ui.Messages[0].Text.ends_with("beregningsrutine:\r\nDllBeregnAarlAktie:x"))
        << ui.Messages[0].Text;
    EXPECT_EQ(ui.Messages[0].Text.find("fault text"), std::string::npos);
    EXPECT_EQ(ui.Messages[0].Text.find("Fault :"), std::string::npos);
    // With no file name set, the line starts at the ": " separator.
    EXPECT_EQ(TErrLogger::Lines().back(), ": " + whole + '\0' + e.FaultText());
}

TEST(ReportCalcError, AnotherStandardExceptionIsLoggedAsItsText) {
    ScriptedUserInteraction ui;
    ScopedPort<UserInteraction> port(&ui);
    ReportCalcError(std::runtime_error("DllBeregnAarlAktie:y"));
    // An exception that is not an Exception has no fault text, so the line ends with its message
    // and has no zero character.
    EXPECT_EQ(TErrLogger::Lines().back(), ": DllBeregnAarlAktie:y");
}

}  // namespace
}  // namespace lyro::testing
