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

#include "app/core/resultwindows.h"
#include "app/core/setup.h"
#include "app/core/testing/recording_services.h"
#include "app/core/tests/fixture.h"
#include "app/ui/notices.h"
#include "app/ui/testing/uitest.h"
#include "app/ui/treemain.h"
#include "bridge/calldll.h"
#include "bridge/loaders.h"
#include "bridge/pricedb.h"
#include "bridge/ro2009api.h"
#include "domain/kunde.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/recording_calc.h"
#include "holdings/core/ports.h"
#include "holdings/ui/annualpanel.h"
#include "holdings/ui/holdingspanels.h"
#include "holdings/ui/resultdlg.h"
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

// A results window the commands opened: its kind, caption and bound object, and a picture.
struct SeenResult {
    app::ResultKind Kind;
    std::string Caption;
    const TBusinessObj* Bound;
};

// Closes the next results windows with OK, one after the other, noting each.
void CloseResultsWithOk(std::vector<SeenResult>& seen, int count) {
    if (count == 0) return;
    lyro::testing::OnNextModal([&seen, count](QWidget* w) {
        auto* result = dynamic_cast<TfResult*>(w);
        if (!result) {
            ADD_FAILURE() << "not a results window: " << w->metaObject()->className();
            static_cast<QDialog*>(w)->reject();
            return;
        }
        seen.push_back(
            {result->ResultType, result->windowTitle().toStdString(), result->BusinessObj()});
        SaveShot(result, QStringLiteral("fResult_%1").arg(static_cast<int>(result->ResultType)));
        CloseResultsWithOk(seen, count - 1);
        QTest::mouseClick(result->btnOK, Qt::LeftButton);
    });
}

// The calculation commands in the real window with the real calculation library: share gains
// open the results window of type 0, F9 on the annual node computes and shows the annual lines
// again, the entry-values notice's link runs the entry-prices command, and the price commands
// show only with the price library.
TEST_F(DockedPanels, CalculationCommandsRunTheLibraryAndRefreshThePanels) {
    TCallDll dll(LinkedRO2009Api());
    ScopedCallDll dllInstalled(dll);
    testing::ScriptedMessageService messages;
    app::ScopedMessageService scopedMessages{&messages};
    main->Action("mmiNew")->trigger();
    TKunde& kunde = *main->Core().Kunde();
    kunde.Civilstand = 1;
    kunde.GetPerson1().Navn = "Anna Hansen";
    kunde.GetPerson1().CprNr = "0101701234";
    lyro::testing::ShareOf(kunde, kIsin)
        .Navn("Danske Bank")
        .Noteret(nsNoteret)
        .Bev(0, Day(2005, 3, 1), 10)
        .Nominel(10 * 100)
        .Kurs(150)
        .Bev(0, Day(2009, 6, 1), -4)
        .Nominel(-4 * 100)
        .Kurs(180);

    // The library wants the share's price of 31/12 2005 first: the entry-price window (closed
    // with OK), then the gains.
    std::vector<SeenResult> seen;
    CloseResultsWithOk(seen, 2);
    main->Action("mmiAvanceaktier1")->trigger();
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Kind, app::ResultKind::EntryPrices);
    EXPECT_EQ(seen[0].Caption, "Aktier - indgangsværdier (kurser) (skal udfyldes først!)");
    EXPECT_EQ(seen[1].Kind, app::ResultKind::ShareGains);
    EXPECT_EQ(seen[1].Caption, "Avanceoversigt for aktier i året 2009");
    EXPECT_EQ(seen[1].Bound, kunde.AktieList.get());

    // F9 on the annual node: the library's annual lines appear in the panel.
    main->TreeView->setCurrentItem(main->SharesAnnualNode);
    QApplication::processEvents();
    auto& panel = *static_cast<TfTabEAO*>(main->AnnualPanel);
    ASSERT_EQ(main->CurrentPanel, &panel);
    const int before = panel.Manager().LineCount();
    const int records = kunde.GetAktie(0)->AarligOplCount();
    main->activateWindow();
    QApplication::setActiveWindow(main.get());
    QTest::keyClick(main.get(), Qt::Key_F9);
    QApplication::processEvents();
    EXPECT_GT(kunde.GetAktie(0)->AarligOplCount(), records);
    EXPECT_GT(panel.Manager().LineCount(), before);
    EXPECT_FALSE(main->findChild<QWidget*>("fMessage", Qt::FindDirectChildrenOnly) &&
                 main->findChild<QWidget*>("fMessage")->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Udfold alle opens the share's annual lines.
    const auto shownLines = [&panel] {
        int shown = 0;
        for (int i = 0; i < panel.Manager().LineCount(); ++i)
            shown += panel.Manager().Line(i).Hidden ? 0 : 1;
        return shown;
    };
    const int collapsed = shownLines();
    ASSERT_TRUE(main->Button("sbPlus")->isEnabled());
    QTest::mouseClick(main->Button("sbPlus"), Qt::LeftButton);
    EXPECT_EQ(kunde.GetAktie(0)->GetExpanded(0, 1), 1);
    EXPECT_GT(shownLines(), collapsed);
    SaveShot(main.get(), "fTreeMain_genberegn");

    // The notice's link: one share is too few for entry values.
    {
        app::TfIndVrdi notice(main.get());
        notice.show();
        QTest::mouseClick(notice.labPrincip, Qt::LeftButton);
        EXPECT_TRUE(notice.isVisible());
    }
    EXPECT_EQ(messages.Texts().back(),
              "Indgangsværdier er ikke relevante for den valgte person, idet antallet af aktier "
              "(før 31/12 2005) er 0 eller 1 (for lavt).");

    // The price commands: hidden without the library, shown with it.
    EXPECT_FALSE(main->Action("mmiKursAarlig")->isVisible());
    SetPriceDbLibraryPath(LYRO_PRICEDB_TESTLIB);
    main->UpdateCommands();
    EXPECT_TRUE(main->Action("mmiKursAarlig")->isVisible());
    EXPECT_TRUE(main->Action("mmiKursOpdatFraDB")->isVisible());
    SetPriceDbLibraryPath("");
    main->UpdateCommands();
    EXPECT_FALSE(main->Action("mmiKursOpdatFraDB")->isVisible());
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
