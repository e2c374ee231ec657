// The purchase/sale panels' dialog commands with a scripted dialog runner: inserting with "Ny"
// and OK, a failing dialog, editing movements and papers (bonds' accrued interest), split and
// exchange, and the remembered table position.
#include "holdings/core/tradecommands.h"

#include <gtest/gtest.h>

#include "app/core/testing/recording_services.h"
#include "domain/errors.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/recording_calc.h"
#include "domain/undergruppe.h"
#include "holdings/core/ports.h"
#include "holdings/core/tablepositions.h"
#include "holdings/testing/fakegrid.h"
#include "holdings/testing/portdoubles.h"
#include "holdings/testing/tradecustomer.h"

// Own namespace: the sheet tests of the same unity batch use the same ISIN names.
namespace lyro::holdings::tradecommands_test {
namespace {

using testing::Day;
using testing::FakeGrid;
using testing::kTradeIsinA;
using testing::kTradeIsinB;
using testing::kTradeIsinBond;
using testing::RecordingMainWindow;
using testing::Report;
using testing::ScriptedMessageService;
using testing::ScriptedRunner;

// The tests run the panel commands on a sheet built from an in-memory customer, with each dialog
// played by a step in runner.steps. A step receives the request, changes its object as the user
// would and returns a report; the command then updates the customer, or leaves it alone. The
// outcome is read from the customer, the recorded calculations, the window's count and the
// messages, while the returned bool tells the panel whether to rebuild. Sheet() has to come first,
// as it creates the manager whose line numbers the commands take. The variable below lends its
// address as the owner of the editors.
int kForm = 0;

// The grid, the manager and the sheet are declared in the order in which they depend on each
// other, so they are destroyed sheet first and grid last.
struct TradeCommands : ::testing::Test, lyro::testing::HoldingsTestPorts {
    FakeGrid grid;
    std::unique_ptr<TTableManager> m;
    std::unique_ptr<TTradeSheet> sheet;
    std::unique_ptr<TKunde> customer = testing::CustomerBuilder().Build();

    void SetUp() override {
        testing::ShareOf(*customer, kTradeIsinA)
            .Noteret(nsNoteret)
            .Bev(0, Day(2005, 3, 1), 10)
            .Nominel(10 * 100)
            .Kurs(150)
            .Bev(0, Day(2006, 4, 2), 5)
            .Nominel(5 * 100)
            .Kurs(150);
        testing::ShareOf(*customer, kTradeIsinB)
            .Noteret(nsNoteret)
            .Bev(1, Day(2005, 1, 1), 5)
            .Nominel(5 * 100)
            .Kurs(150);
        // Three movements with rising dates, so index 0 is the one from February. Each value date
        // lies two days after its trade date.
        TObligation& bond = testing::BondOf(*customer, kTradeIsinBond)
                                .Terminsdato(Day(1900, 1, 1))
                                .Bev(0, Day(2009, 2, 1), 25000)
                                .Valoerdato(Day(2009, 2, 1) + 2)
                                .Kurs(99)
                                .Bev(0, Day(2009, 3, 1), 5000)
                                .Valoerdato(Day(2009, 3, 1) + 2)
                                .Kurs(99)
                                .Bev(0, Day(2009, 4, 1), 1000)
                                .Valoerdato(Day(2009, 4, 1) + 2)
                                .Kurs(99);
        // The last movement has manually entered interest, so a recalculation of the bond covers
        // two of its three movements.
        bond.GetBevagelse(2)->HandelsrenteManuel = 1;
        // Clears the recalculation marks left from building the customer, so that a 1 found later
        // comes from the command under test.
        for (int i = 0; i < customer->AktieCount(); ++i) customer->GetAktie(i)->Genberegnes = 0;
        bond.Genberegnes = 0;
    }
    TAktie& A() { return *customer->FindAktie(kTradeIsinA); }
    TObligation& Bond() { return *customer->FindObligation(kTradeIsinBond); }
    // A new sheet of the kind for person 1 with the commands on it.
    TTradeCommands Sheet(TTradeKind kind) {
        // The old sheet works on *m, so it must go before the next line replaces the manager. The
        // other order would leave it with a destroyed one.
        sheet.reset();
        m = std::make_unique<TTableManager>();
        m->SetOvcTable(&grid);
        sheet = std::make_unique<TTradeSheet>(*m, &kForm, kind);
        // The list must match the kind: shares for the share sheet, bonds for the bond sheet. The
        // last argument is the person's index, 0 for person 1.
        sheet->Build(kind == TTradeKind::Shares ? *customer->AktieList : *customer->ObligationList,
                     0);
        // These commands belong to the manager just made. Calling Sheet() again destroys that
        // manager, so commands from an earlier call must not be used afterwards.
        return TTradeCommands(*m, kind, *customer);
    }
};

// Lines of the share sheet for person 1: 0 head, 1 share A, 2 sub-head, 3 and 4 movements.
constexpr int kShareLine = 1;
constexpr int kMovementLine = 3;

TEST_F(TradeCommands, InsertNyThenOkAddsTwoSortedPropagatedMovements) {
    TTradeCommands commands = Sheet(TTradeKind::Shares);
    // One step for each dialog shown. mrNy accepts the movement and makes the command open another
    // dialog; mrOk accepts and ends the loop.
    runner.steps = {[&](const TMovementRequest& r) {
                        auto& mv = static_cast<TBevagelseAktie&>(*r.Obj);
                        EXPECT_EQ(mv.Owner(), nullptr);  // the first movement has no owner
                        mv.Dato = Day(2004, 6, 1);
                        mv.Antal = mv.AntalStyk = 4;
                        mv.Stykstoerrelse = 50;
                        // The report names the ISIN the user picked, and through it the command
                        // finds the share that takes the movement.
                        return Report(mrNy, kTradeIsinA);
                    },
                    [&](const TMovementRequest& r) {
                        EXPECT_EQ(r.Obj->Owner(),
                                  &A());  // the next one belongs to the chosen share
                        auto& mv = static_cast<TBevagelseAktie&>(*r.Obj);
                        mv.Dato = Day(2007, 1, 1);
                        mv.Antal = mv.AntalStyk = 1;
                        return Report(mrOk, kTradeIsinA);
                    }};
    EXPECT_TRUE(commands.InsertMovement());
    ASSERT_EQ(runner.shown.size(), 2u);
    for (const TDialogRequest& shown : runner.shown) {
        const auto& r = std::get<TMovementRequest>(shown);
        EXPECT_EQ(r.Dialog, TDataDialog::ShareMovement);
        EXPECT_EQ(r.Caption, "Aktier - køb og salg m.v. (indsæt bevægelse)");
        EXPECT_EQ(r.AssignMode, 1);
        EXPECT_EQ(r.Papers, customer->AktieList.get());
    }
    // Two movements from the fixture and two inserted. The first was entered with a date in 2004
    // and so lands ahead of those from 2005 and 2006.
    ASSERT_EQ(A().BevagelseCount(2), 4);
    EXPECT_EQ(A().GetBevagelse(0)->Dato, Day(2004, 6, 1));  // sorted
    EXPECT_EQ(A().GetBevagelse(3)->Dato, Day(2007, 1, 1));
    // Only the first step set 50. The movement of 2007 and the two older ones receive it from the
    // command.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(A().GetBevagelse(i)->Stykstoerrelse, 50);  // propagated
    EXPECT_EQ(A().Genberegnes, 1);
    // The window is told once for the whole command, not once for each movement.
    EXPECT_EQ(window.counts, 1);
    EXPECT_TRUE(messages.Messages.empty());
    EXPECT_TRUE(calc.Calls.empty());  // no split: no unit-value calculation
}

TEST_F(TradeCommands, AFailingDialogIsShownAndAddsNothing) {
    TTradeCommands commands = Sheet(TTradeKind::Shares);
    // Throws in place of returning a report, so the command has to catch the error and show it
    // itself.
    runner.steps = {[](const TDialogRequest&) -> TDialogReport {
        throw EBusinessObjError("Dialogen kunne ikke åbnes");
    }};
    EXPECT_TRUE(commands.InsertMovement());  // the panel rebuilds in every case
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Text, "Dialogen kunne ikke åbnes");
    EXPECT_EQ(messages.Messages[0].Type, mtError);
    EXPECT_EQ(A().BevagelseCount(2), 2);
    EXPECT_EQ(A().Genberegnes, 0);
    EXPECT_EQ(window.counts, 1);

    // The same for editing a movement: shown, nothing marked.
    messages.Messages.clear();
    // The steps stay as they are, so the edit below meets the same throwing dialog.
    runner.shown.clear();
    // Unlike the insert above, a failed edit returns false: the panel has nothing to rebuild.
    EXPECT_FALSE(commands.EditCurrent(kMovementLine));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Dialogen kunne ikke åbnes"});
    EXPECT_EQ(A().Genberegnes, 0);
}

TEST_F(TradeCommands, InsertedSplitWithFailingCalculationIsReportedOnce) {
    TTradeCommands commands = Sheet(TTradeKind::Shares);
    // FailAt is compared with the recorded text of a call, so it must match the method and its
    // argument exactly: here the calculation of new unit values for share A.
    calc.FailAt = "BeregnNyeStykvaerdierAktie(" + kTradeIsinA + ")";
    runner.steps = {[&](const TMovementRequest& r) {
        auto& mv = static_cast<TBevagelseAktie&>(*r.Obj);
        mv.Dato = Day(2007, 1, 1);
        // The split type is what triggers the calculation. The plain movements in the first insert
        // test cause none.
        mv.PostType = ptAktiesplit;
        mv.Stykstoerrelse = 20;
        return Report(mrOk, kTradeIsinA);
    }};
    EXPECT_TRUE(commands.InsertMovement());
    EXPECT_EQ(calc.Calls, std::vector<std::string>{calc.FailAt});
    EXPECT_EQ(messages.CalcErrors.size(), 1u);
    EXPECT_TRUE(messages.Messages.empty());  // reported once, not a second time as an error box
    // The split stays on the share although its calculation failed: 2 + 1 = 3 movements.
    EXPECT_EQ(A().BevagelseCount(2), 3);
}

TEST_F(TradeCommands, EditingABondMovementRecomputesInterestOnlyWhenAsked) {
    struct Case {
        const char* what;
        int result;
        bool modified, recalcInterest;
        bool rebuilds;
        std::size_t interestCalls;
    };
    // The Annuller row sets both flags to show that the result is judged first: nothing is rebuilt
    // or recalculated. A changed price marks the bond without touching the interest, while a
    // changed nominal also recalculates it for the two movements without manual interest.
    const Case cases[] = {
        {"OK unchanged", mrOk, false, false, false, 0},
        {"Annuller", mrCancel, true, true, false, 0},
        {"price only", mrOk, true, false, true, 0},
        {"nominal", mrOk, true, true, true, 2},  // the manual one keeps its interest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calc.Calls.clear();
        runner.shown.clear();
        // All cases share one customer, so the mark and the counter set by the case before must be
        // cleared.
        Bond().Genberegnes = 0;
        window.counts = 0;
        TTradeCommands commands = Sheet(TTradeKind::Bonds);
        runner.steps = {[&](const TMovementRequest& r) {
            EXPECT_EQ(r.Caption, "Obligationer - køb og salg m.v. (rediger bevægelse)");
            EXPECT_TRUE(r.EditMode);
            EXPECT_EQ(r.AssignMode, 1);
            TMovementReport report = Report(c.result, "", c.modified);
            report.RecalcInterest = c.recalcInterest;
            return report;
        }};
        EXPECT_EQ(commands.EditCurrent(kMovementLine), c.rebuilds);
        ASSERT_EQ(runner.shown.size(), 1u);
        // The dialog gets the stored movement itself, whereas a paper is edited through a copy.
        EXPECT_EQ(ShownOn(runner.shown[0])->Obj, Bond().GetBevagelse(0));
        EXPECT_EQ(calc.Calls.size(), c.interestCalls);
        EXPECT_EQ(Bond().Genberegnes, c.rebuilds ? 1 : 0);
        EXPECT_EQ(window.counts, c.rebuilds ? 1 : 0);
    }
}

TEST_F(TradeCommands, EditingAPaperGoesThroughACopy) {
    // A bond: the copy's new rate goes back on OK and the interest follows it.
    TTradeCommands bonds = Sheet(TTradeKind::Bonds);
    // The value the recording calculator gives as interest; finding it on a movement proves that
    // the result was stored.
    calc.Handelsrente = 42;
    runner.steps = {[&](const TPaperRequest& r) {
                        EXPECT_EQ(r.Dialog, TDataDialog::Bond);
                        EXPECT_EQ(r.Caption, "Obligationer - køb og salg m.v. (rediger)");
                        // The request must carry another object than the stored bond, or Annuller
                        // could not leave the bond untouched.
                        EXPECT_NE(r.Obj, &Bond());
                        static_cast<TObligation*>(r.Obj)->RenteSats = 6;
                        auto report = testing::ReportOf<TPaperReport>(mrOk);
                        // Asks for new interest after OK. The bond has three movements, one of
                        // them manual, which gives the two calls expected below.
                        report.InterestChanged = true;
                        return report;
                    },
                    [&](const TPaperRequest& r) {
                        static_cast<TObligation*>(r.Obj)->RenteSats = 9;
                        return Report(mrCancel);
                    }};
    EXPECT_TRUE(bonds.EditCurrent(kShareLine));
    EXPECT_EQ(Bond().RenteSats, 6);
    EXPECT_EQ(calc.Calls.size(), 2u);
    EXPECT_EQ(Bond().GetBevagelse(0)->Handelsrente, 42);
    EXPECT_EQ(Bond().Genberegnes, 1);
    // The second step writes 9 to its copy and cancels, so the rate stays at the 6 taken over
    // before.
    EXPECT_FALSE(bonds.EditCurrent(kShareLine));  // Annuller: the bond keeps its rate
    EXPECT_EQ(Bond().RenteSats, 6);

    // A share whose ISIN changes in the dialog takes it on OK; unmodified it stays unmarked.
    TTradeCommands shares = Sheet(TTradeKind::Shares);
    runner.shown.clear();
    runner.steps = {[&](const TPaperRequest& r) {
        EXPECT_EQ(r.Caption, "Aktier - køb og salg m.v. (rediger)");
        static_cast<TAktie*>(r.Obj)->FondsKode = "DK0000000001";
        // The last argument says unmodified. The new ISIN is still taken over and the panel
        // rebuilds, but the share is not marked for recalculation.
        return Report(mrOk, "", false);
    }};
    EXPECT_TRUE(shares.EditCurrent(kShareLine));
    // From here on A() must not be used in this test: it dereferences the lookup by the old ISIN,
    // which now gives null.
    EXPECT_EQ(customer->FindAktie(kTradeIsinA), nullptr);
    ASSERT_NE(customer->FindAktie("DK0000000001"), nullptr);
    EXPECT_EQ(customer->FindAktie("DK0000000001")->Genberegnes, 0);
    // The share keeps its two movements under the new ISIN.
    EXPECT_EQ(customer->FindAktie("DK0000000001")->BevagelseCount(2), 2);
}

TEST_F(TradeCommands, SplitAndExchangeOnlyOnAShareLine) {
    TTradeCommands commands = Sheet(TTradeKind::Shares);
    EXPECT_FALSE(commands.SplitShare(kMovementLine));
    EXPECT_FALSE(commands.ExchangeShare(kMovementLine));
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{
                  "Du kan ikke splitte en bevægelse det skal være en aktie.",
                  "Du kan ikke aktieombytte en bevægelse det skal være en aktie."}));
    // The refusal comes before any dialog is opened.
    EXPECT_TRUE(runner.shown.empty());
    EXPECT_FALSE(commands.SplitShare(0));  // the head does nothing

    // Three steps for the three calls that reach a dialog: a cancelled split, an accepted split
    // and an exchange.
    runner.steps = {[&](const TPartialSaleRequest& r) {
                        EXPECT_EQ(r.Dialog, TDataDialog::PartialSale);
                        EXPECT_EQ(r.Obj, &A());
                        EXPECT_EQ(r.Caption,
                                  "Opsplitning af aktie: Opgørelse af den nye dels "
                                  "andel af nuværende værdier");
                        EXPECT_EQ(r.SetupValue, 50.0);
                        // The dialog fills in the new share. After Annuller it is not added, so
                        // the customer still has two shares; after OK there are three.
                        r.NewShare->FondsKode = "DK0000000002";
                        return Report(mrCancel);
                    },
                    [&](const TPartialSaleRequest& r) {
                        r.NewShare->FondsKode = "DK0000000003";
                        return Report(mrOk);
                    },
                    [&](const TObjectRequest& r) {
                        EXPECT_EQ(r.Dialog, TDataDialog::ShareExchange);
                        EXPECT_EQ(r.Caption, "Skattefri aktieombytning");
                        return Report(mrOk);
                    }};
    EXPECT_FALSE(commands.SplitShare(kShareLine));
    EXPECT_EQ(customer->AktieCount(), 2);
    EXPECT_TRUE(commands.SplitShare(kShareLine));
    EXPECT_EQ(customer->AktieCount(), 3);
    EXPECT_NE(customer->FindAktie("DK0000000003"), nullptr);
    // Counts the accepted split alone, as the cancelled one does not notify the window and the
    // exchange has not run yet.
    EXPECT_EQ(window.counts, 1);
    EXPECT_TRUE(commands.ExchangeShare(1));  // share A is still on line 1
}

TEST_F(TradeCommands, PositionsAreRememberedOnlyWithRememberingOnAndNoPanelSwitch) {
    // The returned commands are not needed. The call is there to create the manager that is passed
    // on below.
    Sheet(TTradeKind::Shares);
    struct Case {
        std::uint8_t huskTabel, panelSkift;
        bool saved;
    };
    // Saving needs HuskTabel set and PanelSkift clear: the first case moves the row from 1 to 4,
    // the other two leave it at 1.
    for (const Case c : {Case{1, 0, true}, Case{0, 0, false}, Case{1, 1, false}}) {
        SCOPED_TRACE(::testing::Message() << int(c.huskTabel) << int(c.panelSkift));
        customer->HuskTabel = c.huskTabel;
        customer->PanelSkift = c.panelSkift;
        // Set again for each case, otherwise the 4 saved by the first one would still be there in
        // the next.
        customer->HuskTab(kShareTradeTablePos).CurRow = 1;
        RememberTradePosition(*customer, TTradeKind::Shares, *m, 4, 2);
        EXPECT_EQ(customer->HuskTab(kShareTradeTablePos).CurRow, c.saved ? 4 : 1);
        EXPECT_EQ(customer->HuskTab(kBondTradeTablePos).CurRow, 1);  // the bond table's stays
    }
    customer->HuskTabel = 1;
    customer->PanelSkift = 0;
    // The manager still holds the share sheet, so it is the kind passed in that selects the bond
    // table's slot. The last two arguments are row and column.
    RememberTradePosition(*customer, TTradeKind::Bonds, *m, 3, 1);
    EXPECT_EQ(customer->HuskTab(kBondTradeTablePos).CurRow, 3);
    EXPECT_EQ(customer->HuskTab(kBondTradeTablePos).CurCol, 1);
}

TEST_F(TradeCommands, EveryHoldingTableKeepsAPositionOfItsOwn) {
    // The two trade tables and the two annual tables each have a slot no other table uses.
    const int slots[] = {kShareTradeTablePos, kAnnualShareTablePos, kBondTradeTablePos,
                         kAnnualBondTablePos};
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) EXPECT_NE(slots[a], slots[b]);
    Sheet(TTradeKind::Shares);
    customer->HuskTabel = 1;
    customer->PanelSkift = 0;
    // Gives all four slots the same row, so that a write to a wrong slot shows up as something
    // other than 1.
    for (int slot : slots) customer->HuskTab(slot).CurRow = 1;
    RememberTradePosition(*customer, TTradeKind::Bonds, *m, 3, 1);
    EXPECT_EQ(customer->HuskTab(kBondTradeTablePos).CurRow, 3);
    for (int slot : {kShareTradeTablePos, kAnnualShareTablePos, kAnnualBondTablePos})
        EXPECT_EQ(customer->HuskTab(slot).CurRow, 1) << slot;
}

}  // namespace
}  // namespace lyro::holdings::tradecommands_test

namespace lyro::holdings::tradecommands_test {
namespace {

// The share limits follow a changed ISIN only once the edited copy is taken over.
TEST_F(TradeCommands, LimitsAreRenamedOnlyAfterACommittedOk) {
    // The limits are nested: the person's limits hold groups, and a group holds the single limits
    // with their ISIN. The limit is moved into its group before the group is moved into the
    // person's limits, because the local pointers are empty after the move.
    TAktieGranserPerson& limits = customer->GetGraenser();
    auto all = limits.NewAktieGraenseAll();
    auto limit = all->NewAktieGranser();
    limit->Isin = kTradeIsinA;
    all->AddAktieGranser(std::move(limit));
    limits.AddAktieGraenseAll(std::move(all));
    // Looks the limit up anew on each call, so it shows the ISIN as it is after the latest
    // command.
    auto limitIsin = [&] { return limits.GetAktieGraenseAll(0)->GetAktieGranser(0)->Isin; };

    TTradeCommands shares = Sheet(TTradeKind::Shares);
    // The step runs after this helper has returned, so it captures the ISIN pointer and the result
    // by value.
    auto renameTo = [](const char* isin, int result) {
        return [isin, result](const TPaperRequest& r) {
            static_cast<TAktie*>(r.Obj)->FondsKode = isin;
            return Report(result);
        };
    };
    runner.steps = {renameTo("DK0000000001", mrCancel), renameTo("DK0000000002", mrOk)};
    EXPECT_FALSE(shares.EditCurrent(kShareLine));
    // The cancelled dialog had already written DK0000000001 to its copy. Renaming the limit at
    // that point would leave it without a matching share.
    EXPECT_EQ(limitIsin(), kTradeIsinA);
    EXPECT_TRUE(shares.EditCurrent(kShareLine));
    EXPECT_EQ(limitIsin(), "DK0000000002");
}

}  // namespace
}  // namespace lyro::holdings::tradecommands_test
