/*
 * Checks the seams through which domain code reaches calculation, user dialogs, run context and
 * limit checks. Calls go through accessors such as Calc(), Ui() and Ctx(); with nothing installed
 * they give neutral results and leave a diagnostic. A scoped object puts a double behind an
 * accessor and brings back the previous one when it ends. The diagnostic count is shared and keeps
 * growing, so tests compare it with a baseline taken just before the calls.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "domain/aktie.h"
#include "domain/calcservice.h"
#include "domain/diagnostics.h"
#include "domain/grensekontrol.h"
#include "domain/runcontext.h"
#include "domain/testing/fake_runcontext.h"
#include "domain/testing/recording_calc.h"
#include "domain/testing/scripted_ui.h"
#include "domain/userinteraction.h"

namespace lyro {
namespace {

using testing::FakeRunContext;
using testing::RecordingCalcService;
using testing::ScriptedUserInteraction;

// A paper the ports only pass on by reference; never dereferenced.
TAktie& SomeAktie() {
    // The alignment value serves as a non-null, suitably aligned address, so a reference can be
    // passed around without building a paper.
    return *reinterpret_cast<TAktie*>(alignof(std::max_align_t));
}
TObligation& SomeObligation() {
    return *reinterpret_cast<TObligation*>(alignof(std::max_align_t));
}
// Each call yields the same address, which lets a test compare recorded customer pointers with
// &SomeKunde().
TKunde& SomeKunde() {
    return *reinterpret_cast<TKunde*>(alignof(std::max_align_t));
}

TEST(Ports, UninstalledAnswerNeutrallyAndNoteIt) {
    int notes = DiagnosticCount();
    Calc().BeregnAarlAktie(SomeKunde(), "");
    Calc().BeregnAvanceObligation(SomeKunde(), true, true);
    EXPECT_EQ(Calc().BeregnObligationBevHandelsrente(1, 5, 40000, 40100, 1000), 0);
    // Non-zero starting values make an untouched result distinguishable from one that was cleared.
    TDekStatusAktieOutput status{1, 2, 3};
    Calc().BeregnStatusAktie(SomeKunde(), SomeAktie(), status);
    EXPECT_EQ(status.Nominel, 1);  // unchanged
    EXPECT_EQ(status.AnskSum, 3);
    TDekOvsKursOvsNomNoteOutput note{};
    note.NoteUltimo = 9;
    Calc().BeregnOvsOgNoteObligation(SomeKunde(), SomeObligation(), note);
    EXPECT_EQ(note.NoteUltimo, 9);
    // One note for each of the five Calc() calls above, including those with no result to hand
    // back.
    EXPECT_EQ(DiagnosticCount(), notes + 5);
    EXPECT_NE(LastDiagnostic().find("BeregnOvsOgNoteObligation"), std::string::npos);

    // A fresh baseline, so the ten calls below are counted apart from the five calculations.
    notes = DiagnosticCount();
    EXPECT_EQ(Ui().ShowMessageDlgCentered("Spørgsmål?", mtConfirmation, mbYes | mbNo, 0), mrYes);
    EXPECT_EQ(Ui().ShowMessageDlgCentered("Besked", mtWarning, mbOK, 0), mrOk);
    const AktieSplitAnswer split = Ui().ShowAktieSplit(SomeAktie(), 0, 3);
    EXPECT_FALSE(split.Ok);
    Ui().ReportCalcError(std::runtime_error("DllBeregnAktieAvance: fejl"));
    // Must follow the report directly: the next noted call replaces the last diagnostic.
    EXPECT_NE(LastDiagnostic().find("DllBeregnAktieAvance: fejl"), std::string::npos);
    EXPECT_EQ(RunGranseKontrol(&SomeKunde()), 0);
    EXPECT_EQ(Ctx().ProgramFolder(), "");
    EXPECT_EQ(Ctx().CustomerFileName(), "");
    EXPECT_FALSE(Ctx().StandAlone());
    EXPECT_FALSE(Ctx().PriceDatabasePresent());
    EXPECT_EQ(Ctx().CreatorDate(), 0);
    EXPECT_EQ(DiagnosticCount(), notes + 10);
}

// The per-paper overviews and notes: with nothing installed each result stays as it was and
// the call is noted; the recording double answers by the paper's code and fails where told.
TEST(Ports, PerPaperOverviewsAndNotes) {
    const int notes = DiagnosticCount();
    TDekTotalOvsOutput total{};
    total.KursUltimo = 7;
    TDekRegnskabNoteROOutput note{};
    note.AnsUltimo = 8;
    Calc().BeregnTotalOvsAktie(SomeKunde(), SomeAktie(), total);
    Calc().BeregnTotalOvsObligation(SomeKunde(), SomeObligation(), total);
    Calc().BeregnNoteRegnskabAktie(SomeKunde(), SomeAktie(), note);
    Calc().BeregnNoteRegnskabObligation(SomeKunde(), SomeObligation(), note);
    EXPECT_EQ(total.KursUltimo, 7);
    EXPECT_EQ(note.AnsUltimo, 8);
    EXPECT_EQ(DiagnosticCount(), notes + 4);
    EXPECT_NE(LastDiagnostic().find("BeregnNoteRegnskabObligation"), std::string::npos);

    RecordingCalcService calc;
    // Declared after calc, so it is destroyed first and the port never points at a dead double.
    ScopedPort<CalcService> installed(&calc);
    // Real papers are needed here because the double looks up its answers by FondsKode;
    // SomeAktie() has no object to read.
    std::unique_ptr<TAktie> alfaObj = TBusinessObj::Create<TAktie>(nullptr);
    std::unique_ptr<TAktie> betaObj = TBusinessObj::Create<TAktie>(nullptr);
    TAktie& alfa = *alfaObj;
    TAktie& beta = *betaObj;
    alfa.FondsKode = "DK0000000001";
    beta.FondsKode = "DK0000000002";
    // Only alfa gets an entry, so beta exercises the path without a scripted answer.
    calc.TotalOvs[alfa.FondsKode].KursUltimo = 100;
    calc.NoteRegnskab[alfa.FondsKode].AnsUltimo = 200;
    Calc().BeregnTotalOvsAktie(SomeKunde(), alfa, total);
    Calc().BeregnNoteRegnskabAktie(SomeKunde(), alfa, note);
    EXPECT_EQ(total.KursUltimo, 100);
    EXPECT_EQ(note.AnsUltimo, 200);
    Calc().BeregnTotalOvsAktie(SomeKunde(), beta, total);  // no answer for beta: left as it was
    // The 100 is still alfa's answer from the earlier call.
    EXPECT_EQ(total.KursUltimo, 100);
    // The failure is selected by the full recorded text, code included, so the same method still
    // works for other papers.
    calc.FailAt = "BeregnTotalOvsAktie(DK0000000002)";
    EXPECT_THROW(Calc().BeregnTotalOvsAktie(SomeKunde(), beta, total), std::runtime_error);
    // The call is recorded before the throw, so a failing call also shows up in Calls.
    EXPECT_EQ(calc.Calls.back(), "BeregnTotalOvsAktie(DK0000000002)");
}

// The result goes from 1 to 2 inside the block and back to 1 after it, so ending the inner scope
// must reinstate the outer check, not clear it.
TEST(Ports, NestedLimitChecksGiveWayToTheOuterOne) {
    ScopedGranseKontrol outer([](TKunde&) { return 1; });
    {
        ScopedGranseKontrol inner([](TKunde&) { return 2; });
        EXPECT_EQ(RunGranseKontrol(&SomeKunde()), 2);
    }
    EXPECT_EQ(RunGranseKontrol(&SomeKunde()), 1);
    EXPECT_EQ(RunGranseKontrol(nullptr), 0) << "no customer, no check";
}

// Each entry point runs its own form of the installed check; with none installed both answer
// 0 and are noted.
TEST(Ports, EachLimitCheckEntryRunsItsOwnForm) {
    const int notes = DiagnosticCount();
    EXPECT_EQ(RunGranseKontrolUnreported(&SomeKunde()), 0);
    EXPECT_EQ(DiagnosticCount(), notes + 1);
    // Different return values reveal which of the two virtual methods an entry point reached.
    struct TwoForms : GranseKontrol {
        int CheckLimits(TKunde&) override { return 1; }
        int CheckLimitsUnreported(TKunde&) override { return 2; }
    } check;
    ScopedPort<GranseKontrol> installed(&check);
    EXPECT_EQ(RunGranseKontrol(&SomeKunde()), 1);
    EXPECT_EQ(RunGranseKontrolUnreported(&SomeKunde()), 2);
    EXPECT_EQ(RunGranseKontrolUnreported(nullptr), 0) << "no customer, no check";
}

// Yes wins over No and Cancel, OK over Cancel, and No over Cancel; an empty button set gives
// mrNone. Yes and OK together are not covered.
TEST(Ports, DefaultAnswerIsTheDefaultButton) {
    EXPECT_EQ(DefaultModalResult(mbYes | mbNo | mbCancel), mrYes);
    EXPECT_EQ(DefaultModalResult(mbOK | mbCancel), mrOk);
    EXPECT_EQ(DefaultModalResult(mbNo | mbCancel), mrNo);
    EXPECT_EQ(DefaultModalResult(mbCancel), mrCancel);
    EXPECT_EQ(DefaultModalResult(0), mrNone);
}

TEST(Ports, InstalledFakesAreUsedAndScopesRestore) {
    RecordingCalcService calc;
    calc.Handelsrente = 12.5;
    calc.StatusAktie = {10, 20, 30};
    ScriptedUserInteraction ui;
    // One answer for two questions: the first takes mrNo, and the second, with the list used up,
    // falls back to the default button, mrYes.
    ui.Answers = {mrNo};
    ui.SplitAnswers = {{true, 2}};
    FakeRunContext run;
    run.Folder = "/opt/lyro";
    {
        // The doubles live outside this block, so their records can still be read once the ports
        // are restored.
        ScopedPort<CalcService> c(&calc);
        ScopedPort<UserInteraction> u(&ui);
        ScopedPort<RunContext> r(&run);
        ScopedGranseKontrol g([](TKunde&) { return 4; });
        Calc().BeregnAarlAktie(SomeKunde(), "DK0010274414");
        EXPECT_EQ(Calc().BeregnObligationBevHandelsrente(2, 4.5, 1, 2, 100), 12.5);
        TDekStatusAktieOutput status{};
        Calc().BeregnStatusAktie(SomeKunde(), SomeAktie(), status);
        // KursVaerdi is the second field of the scripted {10, 20, 30}.
        EXPECT_EQ(status.KursVaerdi, 20);
        EXPECT_EQ(Ui().ShowMessageDlgCentered("Gem?", mtConfirmation, mbYes | mbNo, 7), mrNo);
        EXPECT_EQ(Ui().ShowMessageDlgCentered("Igen?", mtConfirmation, mbYes | mbNo, 0), mrYes);
        const AktieSplitAnswer a = Ui().ShowAktieSplit(SomeAktie(), 1, 4);
        EXPECT_TRUE(a.Ok);
        EXPECT_EQ(a.Choice, 2);
        EXPECT_EQ(RunGranseKontrol(&SomeKunde()), 4);
        EXPECT_EQ(Ctx().ProgramFolder(), "/opt/lyro");
        Ctx().SetCreator("ABC", 40000);
        EXPECT_EQ(run.Creator, "ABC");
    }
    // Floating-point arguments are recorded with six decimals, so 4.5 becomes 4.500000.
    // BeregnStatusAktie is recorded without a paper code; reading one would dereference
    // SomeAktie().
    EXPECT_EQ(calc.Calls, (std::vector<std::string>{"BeregnAarlAktie(DK0010274414)",
                                                    "BeregnObligationBevHandelsrente(2,4.500000,"
                                                    "1.000000,2.000000,100.000000)",
                                                    "BeregnStatusAktie"}));
    // Each call with the customer it was for; the accrued interest has none.
    EXPECT_EQ(calc.Kunder, (std::vector<const TKunde*>{&SomeKunde(), nullptr, &SomeKunde()}));
    // Stops the test on a wrong count, before the indexing below. Both questions count, including
    // the one answered by default.
    ASSERT_EQ(ui.Messages.size(), 2u);
    EXPECT_EQ(ui.Messages[0].Text, "Gem?");
    EXPECT_EQ(ui.Messages[0].HelpContext, 7);
    ASSERT_EQ(ui.SplitCalls.size(), 1u);
    EXPECT_EQ(ui.SplitCalls[0].Owner, 1);
    EXPECT_EQ(ui.SplitCalls[0].Index, 4);
    // Back to the stand-ins.
    EXPECT_EQ(&Calc() == &calc, false);
    // The scoped check would have answered 4.
    EXPECT_EQ(RunGranseKontrol(&SomeKunde()), 0);
    EXPECT_EQ(Ctx().ProgramFolder(), "");
}

}  // namespace
}  // namespace lyro
