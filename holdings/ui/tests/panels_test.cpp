// The holdings' panels and dialogs offscreen, used as a person would: the purchase/sale panels
// with clicks on the glyph, keys, the popup menu and the scripted dialogs behind them; the
// gain table in its three modes and Escape; the modified-price dialog with a price typed and OK
// or Annuller clicked while it is still being edited; the subgroup editor's buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/core/screen.h"
#include "app/core/testing/recording_services.h"
#include "app/ui/testing/uitest.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/recording_calc.h"
#include "domain/undergruppe.h"
#include "holdings/testing/fakegrid.h"
#include "holdings/testing/portdoubles.h"
#include "holdings/testing/tradecustomer.h"
#include "holdings/ui/gainpanel.h"
#include "holdings/ui/modipricedlg.h"
#include "holdings/ui/subgroupdlg.h"
#include "holdings/ui/tableex.h"
#include "holdings/ui/tests/gridtyping.h"
#include "holdings/ui/tradepanel.h"
#include "window/testing/recordingprompts.h"

namespace lyro::holdings {
namespace {

using lyro::testing::SaveShot;
using testing::Day;
using testing::RecordingMainWindow;
using testing::Report;
using testing::ScriptedMessageService;
using testing::ScriptedRunner;

// Each test builds a customer in memory, hands one of its lists to a panel or dialog, loads and
// shows it, and then works it with real clicks and keys. Dialogs and questions opened on the way
// are answered from scripts in the fixture, which must be in place before the key or click that
// needs them. Results are read at three levels: the sheet's lines, the rows the grid shows, and
// the customer's own objects. The recorders keep adding up within a test, so they are cleared
// wherever only the next step counts.
const std::string& kIsinA = testing::kTradeIsinA;
const std::string& kIsinB = testing::kTradeIsinB;
const std::string& kIsinBond = testing::kTradeIsinBond;

// Opens the grid's editor on a cell and types a text without ending the edit.
struct Panels : ::testing::Test, lyro::testing::HoldingsTestPorts {
    // Owns every list the panels work on. They get plain pointers from it, so it has to outlive
    // them; as a fixture member it does, since the panels are locals of the test body.
    std::unique_ptr<TKunde> customer = testing::CustomerBuilder().Build();

    // The trade customer (tradecustomer.h), its shares not to be recomputed.
    void FillPapers() {
        testing::FillTradeCustomer(*customer);
        // Starting from 0 means that a mark found later was set by the panel's own action. Only
        // shares are cleared here, not bonds.
        for (int i = 0; i < customer->AktieCount(); ++i) customer->GetAktie(i)->Genberegnes = 0;
    }
    // Looks the share up anew on each call and dereferences it unchecked, so FillPapers must have
    // run first.
    TAktie& A() { return *customer->FindAktie(kIsinA); }
};

TEST_F(Panels, SharePanelAsAUserWorksIt) {
    FillPapers();
    customer->HuskTabel = 1;
    TfTabAkKS panel;
    panel.resize(760, 260);
    // The panel needs its list before ShowData can build the sheet from it.
    panel.SetBusinessObj(customer->AktieList.get(), 0, 0);
    panel.show();
    panel.ShowData();
    lyro::testing::Settle();
    TOvcTableEx& grid = *panel.Grid();
    TTableManager& m = panel.Manager();
    // An ASSERT, because the checks below index lines up to 4. The count includes lines that are
    // folded away.
    ASSERT_EQ(m.LineCount(), 5);  // head, share A, sub-head, two movements; B is person 2's
    EXPECT_EQ(testing::LineTexts(m, 1)[0], kIsinA);
    EXPECT_EQ(testing::LineTexts(m, 4)[1], "02-04-2006, kl. 14:05");
    EXPECT_EQ(testing::GridShownRows(grid), (std::vector<bool>{true, false, false, false}));
    // The fixed ISIN column has its width, not the one the grid had before the sheet.
    EXPECT_EQ(grid.columnWidth(0), app::ScaleByDpi(100));
    EXPECT_EQ(grid.columnWidth(2), app::ScaleByDpi(75));
    for (QPushButton* b :
         {panel.bnInsert, panel.bnDelete, panel.bnEdit, panel.bnSplit, panel.bnAktieombyt})
        EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(window.editEnabled.back(), true);

    // The glyph opens the share and remembers it; "A" in column 0 closes it again.
    testing::ClickGridCell(grid, 1, 0, 7, 7);
    EXPECT_EQ(testing::GridShownRows(grid), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(A().GetExpanded(0, 0), 1);
    QTest::keyClick(&grid, Qt::Key_A);
    EXPECT_EQ(testing::GridShownRows(grid), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(A().GetExpanded(0, 0), 0);

    // "&Udfold alle" survives a rebuild.
    panel.miUdfold->trigger();
    // Set by hand, since nothing in the data has changed that would call for a new sheet.
    panel.NeedsRebuild = true;
    panel.ShowData();
    EXPECT_EQ(testing::GridShownRows(grid), (std::vector<bool>{true, true, true, true}));
    SaveShot(&panel, "fTabAkKS");

    // Enter on a movement edits it in the movement dialog; the clicked cell is remembered and
    // comes back after the rebuild that follows a change.
    testing::ClickGridCell(grid, 4, 2, 20, 5);
    EXPECT_EQ(customer->HuskTab(0).CurRow, 4);
    // The step stands in for the dialog and must be there before Enter, which opens it at once.
    // Report without a third argument counts as a change, so the share is marked for
    // recalculation.
    runner.steps = {[](const TDialogRequest&) { return Report(mrOk); }};
    QTest::keyClick(&grid, Qt::Key_Return);
    // Guards the indexing of shown[0] below.
    ASSERT_EQ(runner.shown.size(), 1u);
    EXPECT_EQ(DialogOf(runner.shown[0]), TDataDialog::ShareMovement);
    EXPECT_EQ(ShownOn(runner.shown[0])->Caption, "Aktier - køb og salg m.v. (rediger bevægelse)");
    // FillPapers had set this to 0, so the mark comes from the edit just reported.
    EXPECT_EQ(A().Genberegnes, 1);
    EXPECT_EQ(grid.ActiveRow(), 4);
    EXPECT_EQ(grid.ActiveCol(), 2);

    // Delete asks; No keeps the movement.
    messages.Script({mrNo});
    QTest::keyClick(&grid, Qt::Key_Delete);
    // Compares all messages since the start of the test, so it also shows that none of the earlier
    // steps asked anything.
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Ønsker du at slette den valgte bevægelse?"});
    EXPECT_EQ(A().BevagelseCount(2), 3);

    // Insert adds through the dialog: the new movement shows after the rebuild.
    runner.steps.push_back([](const TMovementRequest& r) {
        auto& mv = static_cast<TBevagelseAktie&>(*r.Obj);
        mv.Dato = Day(2008, 5, 5);
        mv.Antal = mv.AntalStyk = 3;
        return Report(mrOk, kIsinA);
    });
    QTest::keyClick(&grid, Qt::Key_Insert);
    EXPECT_EQ(ShownOn(runner.shown.back())->Caption,
              "Aktier - køb og salg m.v. (indsæt bevægelse)");
    EXPECT_EQ(m.LineCount(), 6);
    EXPECT_EQ(testing::LineTexts(m, 5)[1], "05-05-2008, kl. 00:00");
    // The grid shows the sheet that gained a line: the share stays open, every row shown.
    lyro::testing::Settle();
    // Six lines less the head give five rows.
    EXPECT_EQ(testing::GridShownRows(grid), std::vector<bool>(5, true));
    SaveShot(&panel, "fTabAkKS_after_insert");
    // "&Sammenfold alle" and "&Udfold alle" on the rebuilt sheet.
    panel.miSammenfold->trigger();
    EXPECT_EQ(testing::GridShownRows(grid), (std::vector<bool>{true, false, false, false, false}));
    SaveShot(&panel, "fTabAkKS_after_insert_collapsed");
    panel.miUdfold->trigger();
    EXPECT_EQ(testing::GridShownRows(grid), std::vector<bool>(5, true));

    // Split on a movement line is refused; F1 opens the panel's help.
    messages.Messages.clear();
    panel.bnSplit->click();
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Du kan ikke splitte en bevægelse det skal være en aktie."});
    EXPECT_EQ(messages.Messages[0].Owner, static_cast<const void*>(&panel));
    // Catches the help request, so that the test can compare the number the panel asked for.
    lyro::testing::ScopedRecordingPrompts prompts;
    QTest::keyClick(&grid, Qt::Key_F1);
    EXPECT_EQ(prompts.helped, std::vector<int>{1014});

    // Committing recalculates the marked shares.
    calc.Calls.clear();
    EXPECT_TRUE(panel.CommitData(true, true));
    // Share A was marked by the edit and the insert. The other shares still have the 0 from
    // FillPapers, so a single call is expected.
    EXPECT_EQ(calc.Calls, std::vector<std::string>{"BeregnAarlAktie(" + kIsinA + ")"});
}

TEST_F(Panels, EmptyListsShowTheHeadAndOneEmptyLineWithTheButtonsOff) {
    // FillPapers is not called in this test, so both lists are empty.
    TfTabAkKS shares;
    shares.SetBusinessObj(customer->AktieList.get(), 0, 0);
    shares.show();
    shares.ShowData();
    ASSERT_EQ(shares.Manager().LineCount(), 2);
    EXPECT_EQ(shares.Manager().Line(1).LineDef->Name, "LINE_I");
    // Inserting is the one action that makes sense without a line; the other buttons need
    // something to work on.
    EXPECT_TRUE(shares.bnInsert->isEnabled());
    for (QPushButton* b : {shares.bnDelete, shares.bnEdit, shares.bnSplit, shares.bnAktieombyt})
        EXPECT_FALSE(b->isEnabled());
    // Comparing the whole record shows that the panel reported its state to the main window
    // exactly once.
    EXPECT_EQ(window.editEnabled, std::vector<bool>{false});

    TfTabObKS bonds;
    bonds.resize(700, 160);
    bonds.SetBusinessObj(customer->ObligationList.get(), 0, 0);
    bonds.show();
    bonds.ShowData();
    lyro::testing::Settle();
    ASSERT_EQ(bonds.Manager().LineCount(), 2);
    EXPECT_EQ(bonds.Manager().Line(1).LineDef->Name, "LINE_B");
    EXPECT_FALSE(bonds.bnDelete->isEnabled());
    EXPECT_FALSE(bonds.bnEdit->isEnabled());
    // The second entry comes from the bond panel; both panels report to the same recorded window.
    EXPECT_EQ(window.editEnabled, (std::vector<bool>{false, false}));
    SaveShot(&bonds, "fTabObKS_empty");
}

TEST_F(Panels, BondPanelEditsThroughTheDialogAndShowsHelp1015) {
    FillPapers();
    TfTabObKS panel;
    panel.resize(700, 200);
    panel.SetBusinessObj(customer->ObligationList.get(), 0, 0);
    panel.show();
    panel.ShowData();
    lyro::testing::Settle();
    TOvcTableEx& grid = *panel.Grid();
    testing::ClickGridCell(grid, 1, 0, 7, 7);
    SaveShot(&panel, "fTabObKS");
    ASSERT_EQ(panel.Manager().LineCount(), 4);
    EXPECT_EQ(testing::LineTexts(panel.Manager(), 3)[2], "25.000");
    // OK without a change rebuilds nothing and marks nothing.
    customer->FindObligation(kIsinBond)->Genberegnes = 0;
    // The false says that nothing was changed. In the share panel's test the same mrOk without it
    // leads to a mark.
    runner.steps = {[](const TDialogRequest&) { return Report(mrOk, "", false); }};
    testing::ClickGridCell(grid, 3, 1, 20, 5);
    QTest::keyClick(&grid, Qt::Key_Return);
    ASSERT_EQ(runner.shown.size(), 1u);
    EXPECT_EQ(DialogOf(runner.shown[0]), TDataDialog::BondMovement);
    EXPECT_EQ(customer->FindObligation(kIsinBond)->Genberegnes, 0);
    lyro::testing::ScopedRecordingPrompts prompts;
    QTest::keyClick(&grid, Qt::Key_F1);
    EXPECT_EQ(prompts.helped, std::vector<int>{1015});
}

// Fills a new gain object and then gives it away to the entry; g must not be used after the move.
void AddGain(TNySalgPerson& entry, std::int32_t taxation, double sale, double cost, double gain) {
    auto g = entry.NewAvanceObj();
    g->Beskatning = taxation;
    g->SalgsSum = sale;
    g->AnskfSum = cost;
    g->Avance = gain;
    entry.AddAvanceObj(std::move(g));
}

TEST_F(Panels, GainTableInItsThreeModesAndEscapeClosesIt) {
    FillPapers();
    // Two gains with different taxation codes on the same person. The sheet must show the first
    // alone: 1.234.567 is its sale, whereas adding the second would give 1.234.568.
    AddGain(*A().GetSalgPerson(0), 20, 1234567.4, 1000, 1233567.4);
    AddGain(*A().GetSalgPerson(0), 10, 1, 2, 3);
    TfTabRes res;
    res.resize(640, 160);
    res.SetBusinessObj(customer->AktieList.get(), 0, 0);
    res.show();
    res.ShowData();
    lyro::testing::Settle();
    TTableManager& m = res.Manager();
    ASSERT_EQ(m.LineCount(), 2);  // the summary line only
    EXPECT_EQ(testing::LineTexts(m, 0)[2], "Salgs-/ ultimosum");
    // Amounts are shown in whole kroner with a point between thousands, so 1234567.4 becomes
    // 1.234.567.
    EXPECT_EQ(testing::LineTexts(m, 1),
              (std::vector<std::string>{kIsinA, "Aktie " + kIsinA, "1.234.567", "1.000", "0",
                                        "1.233.567"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the hourglass is gone
    SaveShot(&res, "fTabRes");

    res.Mode = TGainTableMode::Bonds;
    res.ShowData();
    // This head differs from the one for shares by a single blank after the slash, which shows
    // that the mode took effect.
    EXPECT_EQ(testing::LineTexts(m, 0)[2], "Salgs-/ultimosum");
    res.Mode = TGainTableMode::Simulation;
    // The simulation works on another object than the lists, so both the mode and the object are
    // changed before ShowData. The reference m stays in use across the change.
    res.SetBusinessObj(&customer->GetSimAvance(), 0, 0);
    res.ShowData();
    ASSERT_EQ(m.LineCount(), 2);
    EXPECT_EQ(testing::LineTexts(m, 0),
              (std::vector<std::string>{"Nominel beløb", "Kurs", "Avance"}));
    // With no simulation entered the cells are empty rather than zero.
    EXPECT_EQ(testing::LineTexts(m, 1), (std::vector<std::string>{"", "", ""}));

    res.Grid()->setFocus();
    // The key goes to the grid, which has the focus, yet it is the whole panel that must close.
    QTest::keyClick(res.Grid(), Qt::Key_Escape);
    EXPECT_FALSE(res.isVisible());
}

TEST_F(Panels, ModifiedPricesTypedThenOkOrAnnullerWhileStillEditing) {
    TAktie& share = testing::ShareOf(*customer, kIsinA).Noteret(nsNoteret);
    for (auto [date, price] : {std::pair{Day(2007, 12, 31), 101.5}, {Day(2008, 12, 31), 98.0}}) {
        auto p = share.NewModifKurs();
        p->Dato = date;
        p->Kurs = price;
        share.AddModifKurs(std::move(p));
    }
    // Reads the share's stored prices anew on each call, so the checks see what the dialog has
    // written back and not what it displays.
    auto prices = [&] {
        return std::vector<double>{share.GetModifKurs(0)->Kurs, share.GetModifKurs(1)->Kurs};
    };
    {
        TfTabModiLager dlg;
        dlg.SetBusinessObj(share.ModifKursList.get(), 1, 0);
        // Comes after the list is handed over and before the dialog is shown.
        dlg.Prepare();
        dlg.show();
        lyro::testing::Settle();
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Kurser til modificeret lagerprincip"));
        // The price 101.5 is shown with a decimal comma and two decimals.
        EXPECT_EQ(testing::LineTexts(dlg.Manager(), 1),
                  (std::vector<std::string>{"31-12-2007", "101,50"}));
        // The final false leaves the editor open, so the new price exists only as typed text when
        // OK is clicked.
        lyro::testing::TypeIntoGridCell(*dlg.Grid(), 2, 1, "123,45", false);
        SaveShot(&dlg, "fTabModiLager");
        QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
        EXPECT_EQ(dlg.result(), mrOk);
        EXPECT_EQ(prices(), (std::vector<double>{101.5, 123.45}));
    }
    {
        TfTabModiLager dlg;
        dlg.SetBusinessObj(share.ModifKursList.get(), 1, 0);
        dlg.Prepare();
        dlg.show();
        lyro::testing::Settle();
        lyro::testing::TypeIntoGridCell(*dlg.Grid(), 1, 1, "999", false);
        QTest::mouseClick(dlg.btnCancel, Qt::LeftButton);
        EXPECT_EQ(dlg.result(), mrCancel);
        EXPECT_EQ(prices(), (std::vector<double>{101.5, 123.45}));
    }
    // The date cannot be edited.
    TfTabModiLager dlg;
    dlg.SetBusinessObj(share.ModifKursList.get(), 1, 0);
    dlg.Prepare();
    dlg.show();
    dlg.Grid()->setFocus();
    // Row 1, column 0 is the date. Enter there must open no editor, unlike in the price column,
    // where the texts above were typed.
    dlg.Grid()->SetActiveCell(1, 0);
    QTest::keyClick(dlg.Grid(), Qt::Key_Return);
    EXPECT_FALSE(dlg.Grid()->Editing());
}

TEST_F(Panels, SubgroupEditorButtonsLimitInUseAndCancel) {
    for (auto [id, name] : {std::pair{1, "Aktier DK"}, {2, "Obligationer"}, {3, "Udland"}}) {
        auto g = customer->NewUndergruppe();
        g->GruppeId = id;
        g->Navn = name;
        customer->AddUndergruppe(std::move(g));
    }
    // Puts group 3 in use by a share, while groups 1 and 2 stay free to be deleted.
    static_cast<TAktie&>(testing::ShareOf(*customer, kIsinA).Noteret(nsNoteret)).UndergruppeId = 3;
    // Copies ids and names out by value, so the result kept in before is a snapshot that later
    // edits cannot alter.
    auto stored = [&] {
        std::vector<std::pair<int, std::string>> out;
        for (int i = 0; i < customer->UndergruppeCount(); ++i)
            out.emplace_back(customer->GetUndergruppe(i)->GruppeId,
                             customer->GetUndergruppe(i)->Navn);
        return out;
    };
    const auto before = stored();
    // Reads the dialog's own rows, which may differ from the customer's groups until OK is
    // clicked.
    auto ids = [](const TfTabUGrp& dlg) {
        std::vector<int> out;
        for (const auto& r : dlg.Sheet().Rows()) out.push_back(r->Id);
        return out;
    };
    {
        TfTabUGrp dlg;
        dlg.SetBusinessObj(customer->UndergruppeList.get(), 0, 0);
        dlg.LoadSubgroups();
        dlg.show();
        lyro::testing::Settle();
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Redigering af undergrupper"));
        EXPECT_TRUE(dlg.bnDelete->isEnabled());
        // Deleting id 2 (line 2) and inserting again gives id 2 back, on the name cell.
        testing::ClickGridCell(*dlg.Grid(), 2, 1, 20, 5);
        messages.Script({mrYes});
        dlg.bnDelete->click();
        EXPECT_EQ(ids(dlg), (std::vector<int>{1, 3}));
        dlg.bnOpretNy->click();
        EXPECT_EQ(ids(dlg), (std::vector<int>{1, 3, 2}));
        EXPECT_EQ(dlg.Grid()->ActiveRow(), 3);
        EXPECT_EQ(dlg.Grid()->ActiveCol(), 1);
        // Line 2 is now id 3, which a share uses.
        testing::ClickGridCell(*dlg.Grid(), 2, 1, 20, 5);
        // The question from the first deletion would otherwise still be in the record.
        messages.Messages.clear();
        messages.Script({mrYes});
        dlg.bnDelete->click();
        // The question comes first, and the refusal only after the answer Yes. It names the share
        // that uses the group.
        EXPECT_EQ(messages.Texts(),
                  (std::vector<std::string>{"Ønsker du at slette den valgte specifikationslinie?",
                                            "Den valgte undergruppe kan ikke slettes, da den "
                                            "bliver benyttet af aktien med ISIN-koden: "
                                            "DK0010274414."}));
        // Up to ten, then refused.
        for (int i = 0; i < 7; ++i) dlg.miIndsaet->trigger();
        EXPECT_EQ(ids(dlg).size(), 10u);
        messages.Messages.clear();
        dlg.miIndsaet->trigger();
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string>{"Der kan maksimalt oprettes 10 undergrupper."});
        SaveShot(&dlg, "fTabUGrp");
        lyro::testing::TypeIntoGridCell(*dlg.Grid(), 1, 1, "Ændret", false);
        QTest::mouseClick(dlg.btnCancel, Qt::LeftButton);
        // Cancel drops everything at once: the deletion, the eight inserted rows and the name
        // still being typed.
        EXPECT_EQ(stored(), before);
    }
    // A fresh dialog loads the three untouched groups again, so the OK below is tested without
    // traces of the cancelled one.
    TfTabUGrp dlg;
    dlg.SetBusinessObj(customer->UndergruppeList.get(), 0, 0);
    dlg.LoadSubgroups();
    dlg.show();
    lyro::testing::Settle();
    lyro::testing::TypeIntoGridCell(*dlg.Grid(), 1, 1, "Danske aktier", false);
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    // The name still in the open editor is stored with OK, and the other two groups keep their
    // ids, names and order.
    EXPECT_EQ(stored(), (std::vector<std::pair<int, std::string>>{
                            {1, "Danske aktier"}, {2, "Obligationer"}, {3, "Udland"}}));
}

}  // namespace
}  // namespace lyro::holdings
