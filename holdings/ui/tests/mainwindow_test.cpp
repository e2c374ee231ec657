// The holdings' panels docked in the real main window (offscreen): a customer with one share,
// "Køb og salg" under "Aktie" chosen in the tree shows the share panel with the share's line,
// "Årlige oplysninger" the annual data panel with the share's annual line, and the window's
// person buttons are what the panels read through MainWindowState.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "app/core/setup.h"
#include "app/core/testing/recording_services.h"
#include "app/core/tests/fixture.h"
#include "app/ui/testing/uitest.h"
#include "app/ui/treemain.h"
#include "bridge/loaders.h"
#include "domain/kunde.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/recording_calc.h"
#include "holdings/core/ports.h"
#include "holdings/ui/annualpanel.h"
#include "holdings/ui/holdingspanels.h"
#include "holdings/ui/tableex.h"
#include "holdings/ui/tradepanel.h"
#include "store/prvd/prvdstream.h"

namespace lyro::holdings {
namespace {

namespace fs = std::filesystem;
using lyro::testing::Day;
using lyro::testing::SaveShot;

const std::string kIsin = "DK0010274414";

class DockedPanels : public app::test::CoreTest {
  protected:
    DockedPanels() : calc_(&calc) {
        Write(ProgramDir() / "Indstillinger" / "ly.ini",
              "[PathSetting]\r\nKVSystem=" + (Root() / "sys").string() +
                  "\r\nDefaultDataSti=" + (Root() / "data").string() +
                  "\r\nDefaultArkivSti=" + (Root() / "arkiv").string() + "\r\n");
        fs::create_directories(Root() / "data" / "2009");
        app::SetupHooks hooks;
        hooks.RegisterLoaders = [] {
            CreatePrvdLoadList();
            RegisterCustomerFileLoaders();
        };
        hooks.FreeLoaders = [] { FreePrvdLoadList(); };
        setup = app::TAnSetupObj::Create({}, hooks);
        main = std::make_unique<app::TfTreeMain>(*setup, app::ReadMainSwitches({}), nullptr);
        main->show();
        QApplication::processEvents();
    }
    ~DockedPanels() override {
        if (main) main->Core().CloseWithoutQuery = true;
        main.reset();
        setup.reset();
    }

    lyro::testing::RecordingCalcService calc;
    HoldingsPanels panels;  // registered before the window makes its panels
    std::unique_ptr<app::TAnSetupObj> setup;
    std::unique_ptr<app::TfTreeMain> main;

  private:
    ScopedPort<CalcService> calc_;
};

TEST_F(DockedPanels, TheSharesTradeNodeShowsTheSharePanel) {
    ASSERT_NE(dynamic_cast<TfTabAkKS*>(main->ShareTradesPanel), nullptr);
    ASSERT_NE(dynamic_cast<TfTabObKS*>(main->BondTradesPanel), nullptr);
    // The window is the panels' MainWindowState while it lives.
    EXPECT_TRUE(Person1Checked());
    EXPECT_FALSE(Person2Checked());

    main->Action("mmiNew")->trigger();
    TKunde& kunde = *main->Core().Kunde();
    lyro::testing::ShareOf(kunde, kIsin)
        .Noteret(nsNoteret)
        .Bev(0, Day(2005, 3, 1), 10)
        .Nominel(10 * 100)
        .Kurs(150);
    main->TreeView->setCurrentItem(main->SharesTradesNode);
    QApplication::processEvents();

    auto& panel = *static_cast<TfTabAkKS*>(main->ShareTradesPanel);
    EXPECT_EQ(main->CurrentPanel, &panel);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.BusinessObj(), kunde.AktieList.get());
    ASSERT_EQ(panel.Manager().LineCount(), 4);  // head, the share, sub-head, its movement
    EXPECT_EQ(panel.Manager().GetCellText(*panel.Manager().Line(1).Cells[0]), kIsin);
    EXPECT_EQ(panel.SelectedPerson, 0);
    // A panel with lines turns the movement menu's "&Rediger" and "&Slet" on.
    EXPECT_TRUE(main->Action("mmiBevRediger")->isEnabled());
    EXPECT_TRUE(main->Action("mmiBevSlet")->isEnabled());
    SaveShot(main.get(), "fTreeMain_shares");
    // The panels' calls reach the window's menu and tree.
    SetMovementEditEnabled(false);
    EXPECT_FALSE(main->Action("mmiBevRediger")->isEnabled());
    EXPECT_FALSE(main->Action("mmiBevSlet")->isEnabled());
    lyro::testing::ShareOf(kunde, "DK0060036994").Bev(0, Day(2006, 1, 2), 5);
    UpdateNodeCounts();
    EXPECT_EQ(main->SharesNode->text(0).toStdString(), "Aktie (2)");

    // Person 2 chosen on the tool bar reaches the panels; the panel shown again is rebuilt
    // for person 2, who has no movements.
    main->Button("sbPerson2")->setEnabled(true);
    QTest::mouseClick(main->Button("sbPerson2"), Qt::LeftButton);
    EXPECT_FALSE(Person1Checked());
    EXPECT_TRUE(Person2Checked());
    main->TreeView->setCurrentItem(main->CustomerNode);
    main->TreeView->setCurrentItem(main->SharesTradesNode);
    QApplication::processEvents();
    EXPECT_EQ(panel.SelectedPerson, 1);
    EXPECT_EQ(panel.Manager().LineCount(), 2);  // head and the empty line

    // The bonds' node shows the bond panel on the bond list.
    main->TreeView->setCurrentItem(main->BondsTradesNode);
    EXPECT_EQ(main->CurrentPanel, main->BondTradesPanel);
    EXPECT_EQ(main->BondTradesPanel->BusinessObj(), kunde.ObligationList.get());
    EXPECT_TRUE(main->BondTradesPanel->isVisible());
}

// The movement menu's "&Indsæt", "&Rediger" and "&Slet" and a key in the tree reach the panel
// shown: its dialogs through the program's dialog table, its question through the messages.
TEST_F(DockedPanels, MovementCommandsAndTreeKeysReachTheTradePanel) {
    testing::ScriptedMessageService messages;
    app::ScopedMessageService scopedMessages{&messages};
    std::vector<std::string> captions;
    panels.Dialogs().Set(TDataDialog::ShareMovement, [&](const TDialogRequest& r) {
        captions.push_back(r.Caption);
        TDialogReport report;
        report.ModalResult = mrCancel;
        return report;
    });
    main->Action("mmiNew")->trigger();
    TKunde& kunde = *main->Core().Kunde();
    lyro::testing::ShareOf(kunde, kIsin).Bev(0, Day(2005, 3, 1), 10).Kurs(150);
    // On the customer page the movement commands have nothing to act on.
    main->RunCommand("mmiBevInsert");
    EXPECT_TRUE(captions.empty());

    main->TreeView->setCurrentItem(main->SharesTradesNode);
    QApplication::processEvents();
    auto& panel = *static_cast<TfTabAkKS*>(main->ShareTradesPanel);
    ASSERT_EQ(main->CurrentPanel, &panel);
    ASSERT_EQ(panel.Manager().LineCount(), 4);
    const std::string insert = "Aktier - køb og salg m.v. (indsæt bevægelse)";
    const std::string edit = "Aktier - køb og salg m.v. (rediger bevægelse)";
    const std::string question = "Ønsker du at slette den valgte bevægelse?";

    // On the movement line (Indsæt last: the panel is rebuilt after it).
    panel.Grid()->SetActiveCell(3, 1);
    main->Action("mmiBevRediger")->trigger();
    messages.Script({mrNo});
    main->Action("mmiBevSlet")->trigger();
    main->Action("mmiBevInsert")->trigger();
    EXPECT_EQ(captions, (std::vector<std::string>{edit, insert}));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{question});
    EXPECT_EQ(kunde.FindAktie(kIsin)->BevagelseCount(2), 1);  // No keeps it

    // The tree's Enter, Delete and Insert go to the panel's key handler; other keys stay the
    // tree's.
    panel.Grid()->SetActiveCell(3, 1);
    main->TreeView->setFocus();
    captions.clear();
    messages.Messages.clear();
    messages.Script({mrNo});
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Delete, Qt::Key_Insert})
        QTest::keyClick(main->TreeView, key);
    EXPECT_EQ(captions, (std::vector<std::string>{edit, insert}));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{question});
    EXPECT_EQ(main->CurrentNode(), main->SharesTradesNode);
    QTest::keyClick(main->TreeView, Qt::Key_Up);
    EXPECT_EQ(main->CurrentNode(), main->SharesNode);
    EXPECT_EQ(captions.size(), 2u);
}

TEST_F(DockedPanels, TheAnnualNodesShowTheAnnualPanelWithTheirLines) {
    auto* panel = dynamic_cast<TfTabEAO*>(main->AnnualPanel);
    ASSERT_NE(panel, nullptr);
    main->Action("mmiNew")->trigger();
    TKunde& kunde = *main->Core().Kunde();
    lyro::testing::ShareOf(kunde, kIsin)
        .Navn("Danske Bank")
        .Bev(0, Day(2005, 3, 1), 10)
        .AarligUltimo(2008)
        .AarligKurs(120);
    lyro::testing::BondOf(kunde, "DK0009923138").Bev(0, Day(2008, 2, 1), 25000).AarligUltimo(2008);
    main->TreeView->setCurrentItem(main->SharesAnnualNode);
    QApplication::processEvents();
    EXPECT_EQ(main->CurrentPanel, panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->Sheet().Mode, kAnnualShares);
    EXPECT_EQ(panel->BusinessObj(), kunde.AktieList.get());
    TTableManager& m = panel->Manager();
    ASSERT_EQ(m.LineCount(), 4);  // head, the share, sub-head, its 2008 line
    EXPECT_EQ(m.GetCellText(*m.Line(1).Cells[0]), kIsin);
    EXPECT_EQ(m.GetCellText(*m.Line(1).Cells[2]), "Danske Bank");
    EXPECT_EQ(m.GetCellText(*m.Line(3).Cells[2]), "120,0000");
    SaveShot(main.get(), "fTreeMain_annual");

    main->TreeView->setCurrentItem(main->BondsAnnualNode);
    QApplication::processEvents();
    EXPECT_EQ(main->CurrentPanel, panel);
    EXPECT_EQ(panel->Sheet().Mode, kAnnualBonds);
    ASSERT_EQ(m.LineCount(), 4);
    EXPECT_EQ(m.GetCellText(*m.Line(1).Cells[0]), "DK0009923138");
}

TEST_F(DockedPanels, WithoutTheWindowNothingAnswersForIt) {
    main.reset();
    EXPECT_TRUE(Person1Checked());
    EXPECT_FALSE(Person2Checked());
}

// The panels' owner answers the data dialogs through its table while it lives: a dialog
// without a row answers Annuller, a filled row is shown, and afterwards nothing answers.
TEST(HoldingsDialogs, TheTableAnswersWhileThePanelsLive) {
    TDialogRequest request;
    request.Dialog = TDataDialog::Share;
    {
        HoldingsPanels panels;
        // The paper dialogs fill their rows; emptied here, they answer Annuller.
        EXPECT_TRUE(panels.Dialogs().Has(TDataDialog::Share));
        EXPECT_TRUE(panels.Dialogs().Has(TDataDialog::Bond));
        panels.Dialogs().Set(TDataDialog::Share, {});
        panels.Dialogs().Set(TDataDialog::Bond, {});
        EXPECT_EQ(RunDialog(request).ModalResult, mrCancel);
        int shown = 0;
        panels.Dialogs().Set(TDataDialog::Share, [&](const TDialogRequest& r) {
            ++shown;
            TDialogReport report;
            report.ModalResult = r.Dialog == TDataDialog::Share ? mrOk : mrCancel;
            return report;
        });
        EXPECT_EQ(RunDialog(request).ModalResult, mrOk);
        request.Dialog = TDataDialog::Bond;
        EXPECT_EQ(RunDialog(request).ModalResult, mrCancel);
        EXPECT_EQ(shown, 1);
        request.Dialog = TDataDialog::Share;
    }
    EXPECT_EQ(RunDialog(request).ModalResult, mrCancel);
}

}  // namespace
}  // namespace lyro::holdings
