// The holdings' panels docked in the real main window (offscreen): a customer with one share,
// "Køb og salg" under "Aktie" chosen in the tree shows the share panel with the share's line,
// and the window's person buttons are what the panels read through MainWindowState.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "app/core/setup.h"
#include "app/core/tests/fixture.h"
#include "app/ui/testing/uitest.h"
#include "app/ui/treemain.h"
#include "bridge/loaders.h"
#include "domain/kunde.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/recording_calc.h"
#include "holdings/core/ports.h"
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
