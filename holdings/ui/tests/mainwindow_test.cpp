// The holdings' panels docked in the real main window (offscreen): a customer with one share,
// "Køb og salg" under "Aktie" chosen in the tree shows the share panel with the share's line,
// "Årlige oplysninger" the annual data panel with the share's annual line, and the window's
// person buttons are what the panels read through MainWindowState.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <stdexcept>

#include "app/core/helppages.h"
#include "app/core/resultwindows.h"
#include "app/core/setup.h"
#include "app/core/testing/fixture.h"
#include "app/core/testing/recording_services.h"
#include "app/ui/notices.h"
#include "app/ui/testing/uitest.h"
#include "app/ui/treemain.h"
#include "bridge/calldll.h"
#include "bridge/loaders.h"
#include "bridge/pricedb.h"
#include "bridge/ro2009api.h"
#include "domain/aarligopl.h"
#include "domain/bevagelse.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/recording_calc.h"
#include "domain/undergruppe.h"
#include "holdings/core/ports.h"
#include "holdings/core/tablepositions.h"
#include "holdings/ui/annualpanel.h"
#include "holdings/ui/holdingspanels.h"
#include "holdings/ui/resultdlg.h"
#include "holdings/ui/subgroupdlg.h"
#include "holdings/ui/tableex.h"
#include "holdings/ui/tradepanel.h"
#include "store/prvd/prvdstream.h"
#include "window/testing/modal.h"
#include "window/testing/tabchain.h"
#include "window/testing/windowchecks.h"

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

// With a customer open, each node of the tree shows its panel; the help key pressed in the
// panel opens the panel's page (the customer page's is told in app/ui's tests), the window with its
// frame fits an 800 x 600 screen with every control of the panel (the trade panels' button rows
// too) inside it, and no key belongs to two commands: Ctrl+B opens the page footers and nothing
// else.
TEST_F(DockedPanels, EachPanelsHelpKeyScreenAndKeys) {
    main->Action("mmiNew")->trigger();
    lyro::testing::ShareOf(*main->Core().Kunde(), kIsin).Bev(0, Day(2005, 3, 1), 10).Kurs(150);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    struct Case {
        QTreeWidgetItem* node;
        const char* focus;  // the control the operator is in
        const char* page;
    } cases[] = {
        {main->SharesTradesNode, "OvcTable", "aktier.html"},
        {main->SharesTradesNode, "bnInsert", "aktier.html"},
        {main->SharesAnnualNode, "Grid", "aarlige.html"},
        {main->BondsTradesNode, "OvcTable", "obligationer.html"},
        {main->BondsAnnualNode, "Grid", "aarlige.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.node->text(0).toStdString()) + " " + c.focus);
        main->TreeView->setCurrentItem(c.node);
        lyro::testing::Settle();
        ASSERT_NE(main->CurrentPanel, nullptr);
        auto* focus = main->CurrentPanel->findChild<QWidget*>(QString::fromLatin1(c.focus));
        ASSERT_NE(focus, nullptr);
        focus->setFocus(Qt::TabFocusReason);
        lyro::testing::Settle();
        const std::vector<int> asked = lyro::testing::HelpContextsOfHelpKey(main.get());
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(app::HelpPageOf(asked[0]), c.page) << asked[0];
        EXPECT_EQ(lyro::testing::ScreenFitFault(main.get()), "");
        const auto twice = lyro::testing::KeysClaimedTwice(main.get());
        for (const auto& [key, by] : twice) {
            std::string names;
            for (const std::string& name : by) names += (names.empty() ? "" : " and ") + name;
            ADD_FAILURE() << key << " claimed by " << names;
        }
    }
    main->TreeView->setCurrentItem(main->SharesTradesNode);
    lyro::testing::Settle();
    SaveShot(main.get(), "fTreeMain_800x600");

    QSignalSpy footers(main->Action("Definerprintfod1"), &QAction::triggered);
    QSignalSpy gains(main->Action("mmiAvanceaktier1"), &QAction::triggered);
    // (The footer editor itself belongs to the print windows, which this program leaves out.)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::ControlModifier);
    lyro::testing::Settle();
    EXPECT_EQ(footers.count(), 1);
    EXPECT_EQ(gains.count(), 0);
}

// Each node chosen in the tree sets the commands its choice decides, with the real panels
// docked: the movement commands on a trades panel (Rediger and Slet only where there are
// papers), Genberegn on an annual node, the export and expand buttons off on the customer.
TEST_F(DockedPanels, EachNodeSetsTheCommandsItsChoiceDecides) {
    main->Action("mmiNew")->trigger();
    lyro::testing::ShareOf(*main->Core().Kunde(), kIsin).Bev(0, Day(2005, 3, 1), 10).Kurs(150);
    const char* const names[] = {"mmiBevInsert", "mmiBevRediger", "mmiGenberegn",
                                 "sbBeregn",     "sbExcel",       "sbPlus"};
    struct Case {
        QTreeWidgetItem* node;
        bool on[6];  // in the order of names
    } cases[] = {
        {main->SharesTradesNode, {true, true, false, false, true, true}},
        {main->SharesAnnualNode, {false, false, true, true, true, true}},
        {main->BondsTradesNode, {true, false, false, false, true, true}},
        {main->CustomerNode, {false, false, false, false, false, false}},
        {main->BondsAnnualNode, {false, false, true, true, true, true}},
        {main->SharesNode, {true, true, false, false, true, true}},
    };
    for (const Case& c : cases) {
        main->TreeView->setCurrentItem(c.node);
        QApplication::processEvents();
        for (std::size_t i = 0; i < std::size(names); ++i) {
            const std::string name = names[i];
            const bool on = name.starts_with("sb") ? main->Button(name)->isEnabled()
                                                   : main->Action(name)->isEnabled();
            EXPECT_EQ(on, c.on[i]) << c.node->text(0).toStdString() << ": " << name;
        }
    }
}

// The window starts with none of its four panels made: a start shows no customer. The node
// chosen first makes its panel only, whole (every control, its lines) in a scroll area of its
// own beside the tree, at the place in the table the customer remembers; coming back to the
// node later shows the same panel again.
TEST_F(DockedPanels, EachPanelIsMadeWholeTheFirstTimeItsNodeIsChosen) {
    const auto made = [this](const char* name) {
        return main->findChildren<app::TfTreePnl*>(QString::fromLatin1(name)).size();
    };
    for (const char* name : {"fKunde", "fTabAkKS", "fTabEAO", "fTabObKS"})
        EXPECT_EQ(made(name), 0u) << name;
    EXPECT_EQ(main->pnlMain->findChild<QScrollArea*>(), nullptr);

    main->Action("mmiNew")->trigger();
    EXPECT_EQ(made("fKunde"), 1u);
    for (const char* name : {"fTabAkKS", "fTabEAO", "fTabObKS"}) EXPECT_EQ(made(name), 0u) << name;
    TKunde& kunde = *main->Core().Kunde();
    lyro::testing::ShareOf(kunde, kIsin)
        .Bev(0, Day(2005, 3, 1), 10)
        .Kurs(150)
        .Bev(0, Day(2006, 3, 1), 5)
        .Kurs(160);
    kunde.HuskTabel = 1;
    kunde.HuskTab(kShareTradeTablePos).CurRow = 4;
    kunde.HuskTab(kShareTradeTablePos).CurCol = 2;

    main->TreeView->setCurrentItem(main->SharesTradesNode);
    QApplication::processEvents();
    auto* panel = main->findChild<TfTabAkKS*>(QStringLiteral("fTabAkKS"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(main->CurrentPanel, panel);
    EXPECT_TRUE(panel->isVisible());
    auto* scroll = qobject_cast<QScrollArea*>(panel->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->objectName(), QStringLiteral("fTabAkKSScroll"));
    EXPECT_EQ(scroll->parentWidget(), main->pnlMain);
    for (const char* name :
         {"OvcTable", "bnInsert", "bnDelete", "bnEdit", "bnSplit", "bnAktieombyt"}) {
        auto* control = panel->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(control->isVisible()) << name;
    }
    EXPECT_EQ(panel->Manager().LineCount(), 5);  // head, the share, sub-head, two movements
    EXPECT_EQ(panel->Grid()->ActiveRow(), 4);
    EXPECT_EQ(panel->Grid()->ActiveCol(), 2);
    EXPECT_TRUE(main->Action("mmiBevRediger")->isEnabled());
    for (const char* name : {"fTabEAO", "fTabObKS"}) EXPECT_EQ(made(name), 0u) << name;
    SaveShot(main.get(), "fTreeMain_first_shares");

    main->TreeView->setCurrentItem(main->BondsTradesNode);
    QApplication::processEvents();
    EXPECT_EQ(made("fTabObKS"), 1u);
    EXPECT_FALSE(panel->isVisible());
    main->TreeView->setCurrentItem(main->SharesTradesNode);
    QApplication::processEvents();
    EXPECT_EQ(main->CurrentPanel, panel);
    EXPECT_EQ(made("fTabAkKS"), 1u);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(made("fTabEAO"), 0u);
}

TEST_F(DockedPanels, TheSharesTradeNodeShowsTheSharePanel) {
    ASSERT_NE(dynamic_cast<TfTabAkKS*>(main->ShareTradesPanel.Get()), nullptr);
    ASSERT_NE(dynamic_cast<TfTabObKS*>(main->BondTradesPanel.Get()), nullptr);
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

    auto& panel = *static_cast<TfTabAkKS*>(main->ShareTradesPanel.Get());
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

    // Person 2 chosen on the tool bar while the panel is shown rebuilds it for person 2, who
    // has no movements: no line of person 1 is left for "&Rediger" or "&Slet" to act on.
    main->Button("sbPerson2")->setEnabled(true);
    QTest::mouseClick(main->Button("sbPerson2"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(Person1Checked());
    EXPECT_TRUE(Person2Checked());
    EXPECT_EQ(main->CurrentPanel, &panel);
    EXPECT_EQ(panel.SelectedPerson, 1);
    EXPECT_EQ(panel.Manager().LineCount(), 2);  // head and the empty line
    // And back to person 1: both shares with their movements.
    QTest::mouseClick(main->Button("sbPerson1"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(panel.SelectedPerson, 0);
    EXPECT_EQ(panel.Manager().LineCount(), 7);
    EXPECT_EQ(panel.Manager().GetCellText(*panel.Manager().Line(1).Cells[0]), kIsin);

    // The bonds' node shows the bond panel on the bond list.
    main->TreeView->setCurrentItem(main->BondsTradesNode);
    EXPECT_EQ(main->CurrentPanel, main->BondTradesPanel);
    EXPECT_EQ(main->BondTradesPanel->BusinessObj(), kunde.ObligationList.get());
    EXPECT_TRUE(main->BondTradesPanel->isVisible());
}

// Each panel docked beside the tree takes Tab in reading order: from the tree into the panel's
// table, then its buttons left to right, then back to the tree; Shift+Tab walks the same chain
// backwards.
TEST_F(DockedPanels, TabGoesFromTheTreeThroughEachPanelsTableToItsButtonsAndBack) {
    testing::ScriptedMessageService messages;
    app::ScopedMessageService scopedMessages{&messages};
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    main->Action("mmiNew")->trigger();
    TKunde& kunde = *main->Core().Kunde();
    lyro::testing::ShareOf(kunde, kIsin)
        .Noteret(nsNoteret)
        .Bev(0, Day(2009, 3, 1), 10)
        .Kurs(150)
        .AarligUltimo(2008);
    lyro::testing::BondOf(kunde, "DK0009923138")
        .Terminsdato(Day(1900, 10, 1))
        .Bev(0, Day(2009, 2, 2), 25000)
        .Kurs(99.5);
    struct Case {
        QTreeWidgetItem* node;
        std::vector<std::string> chain;  // from the tree
    };
    const Case cases[] = {
        {main->SharesTradesNode,
         {"TreeView", "OvcTable", "bnInsert", "bnDelete", "bnEdit", "bnSplit", "bnAktieombyt"}},
        {main->BondsTradesNode, {"TreeView", "OvcTable", "bnInsert", "bnDelete", "bnEdit"}},
        {main->SharesAnnualNode, {"TreeView", "Grid"}},
        {main->BondsAnnualNode, {"TreeView", "Grid"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node->text(0).toStdString());
        main->TreeView->setCurrentItem(c.node);
        QApplication::processEvents();
        ASSERT_EQ(main->CurrentNode(), c.node) << ::testing::PrintToString(messages.Texts());
        main->TreeView->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(lyro::testing::TabChain(), c.chain);
        std::vector<std::string> back(c.chain.rbegin(), c.chain.rend() - 1);
        back.insert(back.begin(), "TreeView");
        main->TreeView->setFocus(Qt::BacktabFocusReason);
        EXPECT_EQ(lyro::testing::BacktabChain(), back);
    }
}

// The movement menu's "&Indsæt", "&Rediger" and "&Slet" and a key in the tree reach the panel
// shown: its dialogs through the program's dialog table, its question through the messages.
TEST_F(DockedPanels, MovementCommandsAndTreeKeysReachTheTradePanel) {
    testing::ScriptedMessageService messages;
    app::ScopedMessageService scopedMessages{&messages};
    std::vector<std::string> captions;
    panels.Dialogs().Set<TMovementRequest>(TDataDialog::ShareMovement,
                                           [&](const TMovementRequest& r) {
                                               captions.push_back(r.Caption);
                                               TMovementReport report;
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
    auto& panel = *static_cast<TfTabAkKS*>(main->ShareTradesPanel.Get());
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

// Alt+T ("Sle&t") in either trade panel presses Slet: on a movement line the question comes,
// No keeps the movement and Yes deletes it. No other command of the window may claim the key
// (a hidden menu with the same letter too), or Alt+T only moves the focus to the button.
TEST_F(DockedPanels, AltTDeletesTheMovementAfterItsQuestion) {
    testing::ScriptedMessageService messages;
    app::ScopedMessageService scopedMessages{&messages};
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    main->Action("mmiNew")->trigger();
    TKunde& kunde = *main->Core().Kunde();
    const std::string bond = "DK0009923138";
    lyro::testing::ShareOf(kunde, kIsin).Bev(0, Day(2005, 3, 1), 10).Kurs(150);
    lyro::testing::BondOf(kunde, bond)
        .Terminsdato(Day(1900, 10, 1))
        .Bev(0, Day(2009, 2, 2), 25000)
        .Kurs(99.5);
    struct Case {
        QTreeWidgetItem* node;
        std::function<int()> movements;
    };
    const Case cases[] = {
        {main->SharesTradesNode, [&] { return kunde.FindAktie(kIsin)->BevagelseCount(2); }},
        {main->BondsTradesNode, [&] { return kunde.FindObligation(bond)->BevagelseCount(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node->text(0).toStdString());
        main->TreeView->setCurrentItem(c.node);
        QApplication::processEvents();
        auto* panel = dynamic_cast<TfTabKS*>(main->CurrentPanel);
        ASSERT_NE(panel, nullptr);
        panel->miUdfold->trigger();
        panel->Grid()->SetActiveCell(3, 1);  // the movement line
        panel->Grid()->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(c.movements(), 1);
        for (const int answer : {mrNo, mrYes}) {
            messages.Messages.clear();
            // (After Yes the paper, left without movements, asks whether it goes too: No.)
            messages.Answers.clear();
            messages.Script({answer, mrNo});
            QTest::keyClick(panel->Grid(), Qt::Key_T, Qt::AltModifier);
            // The button shows itself pressed a moment before it acts.
            lyro::testing::WaitUntil([&] { return !messages.Messages.empty(); },
                                     "the question of Slet");
            ASSERT_FALSE(messages.Texts().empty());
            EXPECT_EQ(messages.Texts().front(), "Ønsker du at slette den valgte bevægelse?");
            EXPECT_EQ(c.movements(), answer == mrYes ? 0 : 1);
        }
    }
}

// Escape pressed in the main window, wherever the operator is (the tree, a panel's table or a
// button), leaves the panel shown with its lines: a panel docked in the window is no dialog
// that Escape closes (the customer page's fields: app/ui's tests). One row per node and
// control, each coming from another node.
TEST_F(DockedPanels, EscapeLeavesThePanelShownWithItsLines) {
    testing::ScriptedMessageService messages;
    app::ScopedMessageService scopedMessages{&messages};
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    main->Action("mmiNew")->trigger();
    TKunde& kunde = *main->Core().Kunde();
    lyro::testing::ShareOf(kunde, kIsin)
        .Noteret(nsNoteret)
        .Bev(0, Day(2009, 3, 1), 10)
        .Kurs(150)
        .AarligUltimo(2008);
    lyro::testing::BondOf(kunde, "DK0009923138")
        .Terminsdato(Day(1900, 10, 1))
        .Bev(0, Day(2009, 2, 2), 25000)
        .Kurs(99.5)
        .AarligUltimo(2008);
    const struct Case {
        QTreeWidgetItem* node;
        const char* focus;  // the control the operator is in; "TreeView": the tree
    } cases[] = {
        {main->SharesTradesNode, "TreeView"}, {main->BondsTradesNode, "TreeView"},
        {main->SharesTradesNode, "OvcTable"}, {main->BondsTradesNode, "OvcTable"},
        {main->SharesTradesNode, "bnInsert"}, {main->SharesAnnualNode, "Grid"},
        {main->SharesNode, "TreeView"},       {main->BondsAnnualNode, "TreeView"},
        {main->CustomerNode, "TreeView"},
    };
    // The lines of the panel shown (the customer panel has none: -1).
    const auto lines = [this] {
        if (auto* trades = dynamic_cast<TfTabKS*>(main->CurrentPanel))
            return trades->Manager().LineCount();
        if (auto* annual = dynamic_cast<TfTabEAO*>(main->CurrentPanel))
            return annual->Manager().LineCount();
        return -1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.node->parent() ? c.node->parent()->text(0).toStdString() + " / " : "") +
                     c.node->text(0).toStdString() + ", " + c.focus);
        main->TreeView->setCurrentItem(c.node);
        lyro::testing::Settle();
        ASSERT_EQ(main->CurrentNode(), c.node) << ::testing::PrintToString(messages.Texts());
        app::TfTreePnl* panel = main->CurrentPanel;
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->isVisible());
        const int before = lines();
        const std::string named = c.focus;
        QWidget* focus = named == "TreeView" ? main->TreeView
                         : named == "a field"
                             ? panel->findChild<QLineEdit*>()
                             : panel->findChild<QWidget*>(QString::fromLatin1(c.focus));
        ASSERT_NE(focus, nullptr) << panel->objectName().toStdString();
        focus->setFocus(Qt::TabFocusReason);
        lyro::testing::Settle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        lyro::testing::Settle();
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(main->CurrentNode(), c.node);
        EXPECT_EQ(main->CurrentPanel, panel);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(lines(), before);
        EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
        if (c.node == main->SharesTradesNode && std::string(c.focus) == "OvcTable")
            SaveShot(main.get(), "fTreeMain_after_escape");
    }
}

TEST_F(DockedPanels, TheAnnualNodesShowTheAnnualPanelWithTheirLines) {
    auto* panel = dynamic_cast<TfTabEAO*>(main->AnnualPanel.Get());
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
    auto& panel = *static_cast<TfTabEAO*>(main->AnnualPanel.Get());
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
    // Download data, off at the start without a customer, is on with the customer.
    EXPECT_TRUE(main->Action("mmiKursAarlig")->isEnabled());
    EXPECT_TRUE(main->Button("sbKursAarlig")->isEnabled());
    SetPriceDbLibraryPath("");
    main->UpdateCommands();
    EXPECT_FALSE(main->Action("mmiKursOpdatFraDB")->isVisible());
}

// System | Undergrupper opens the subgroup editor over the window on the open customer's
// subgroups: one made and named there is the customer's after OK. Without a
// customer the item is off.
TEST_F(DockedPanels, UndergrupperOpensTheSubgroupEditor) {
    testing::ScriptedMessageService messages;
    app::ScopedMessageService scopedMessages{&messages};
    EXPECT_FALSE(main->Action("mmiUnderGrp")->isEnabled());
    main->Action("mmiNew")->trigger();
    ASSERT_TRUE(main->Action("mmiUnderGrp")->isEnabled());
    TKunde& kunde = *main->Core().Kunde();
    bool opened = false;
    lyro::testing::OnNextModal([&](QWidget* w) {
        auto* dlg = dynamic_cast<TfTabUGrp*>(w);
        ASSERT_NE(dlg, nullptr);
        opened = true;
        EXPECT_EQ(dlg->parentWidget(), main.get());
        EXPECT_EQ(dlg->BusinessObj(), kunde.UndergruppeList.get());
        QTest::mouseClick(dlg->bnOpretNy, Qt::LeftButton);
        EXPECT_EQ(dlg->Grid()->ActiveRow(), 1);
        EXPECT_EQ(dlg->Grid()->ActiveCol(), 1);
        // Enter on the name cell edits it; the name typed and Enter again.
        QTest::keyClick(dlg->Grid(), Qt::Key_Return);
        auto* editor = dlg->Grid()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, "Danske aktier");
        QTest::keyClick(editor, Qt::Key_Return);
        SaveShot(dlg, "fTabUGrp_from_menu");
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    });
    main->Action("mmiUnderGrp")->trigger();
    EXPECT_TRUE(opened);
    ASSERT_EQ(kunde.UndergruppeCount(), 1);
    EXPECT_EQ(kunde.GetUndergruppe(0)->GruppeId, 1);
    EXPECT_EQ(kunde.GetUndergruppe(0)->Navn, "Danske aktier");
    EXPECT_TRUE(messages.Messages.empty());
}

// Beregning | Avance aktier | Indgangsværdier shows the notice on entry values first; its link
// runs the entry-prices command while the notice stays open.
TEST_F(DockedPanels, IndgangsvaerdierShowsTheNoticeFirst) {
    testing::ScriptedMessageService messages;
    app::ScopedMessageService scopedMessages{&messages};
    main->Action("mmiNew")->trigger();
    std::string seen;
    lyro::testing::OnNextModal([&](QWidget* w) {
        auto* notice = qobject_cast<app::TfIndVrdi*>(w);
        ASSERT_NE(notice, nullptr);
        seen = notice->windowTitle().toStdString();
        SaveShot(notice, "fIndVrdi_from_menu");
        // The link: the entry prices of a customer without shares are not relevant.
        QTest::mouseClick(notice->labPrincip, Qt::LeftButton);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(messages.Messages.size(), 1u);
        notice->btnOK->click();
    });
    main->Action("mmiIndgangsvrdierkurser1")->trigger();
    EXPECT_EQ(seen, "Indgangsværdier");
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Text.rfind("Indgangsværdier er ikke relevante", 0), 0u);
}

TEST_F(DockedPanels, WithoutTheWindowNothingAnswersForIt) {
    main.reset();
    EXPECT_TRUE(Person1Checked());
    EXPECT_FALSE(Person2Checked());
}

// Every data dialog the panels may ask for has its row in the program's table: a kind added to
// TDataDialog without its dialog registered fails here, not in the operator's hands.
TEST(HoldingsDialogs, EveryDialogKindHasItsRow) {
    HoldingsPanels panels;
    for (std::size_t i = 0; i < static_cast<std::size_t>(TDataDialog::Count); ++i)
        EXPECT_TRUE(panels.Dialogs().Has(static_cast<TDataDialog>(i))) << "dialog kind " << i;
    EXPECT_THROW((void)panels.Dialogs().Has(TDataDialog::Count), std::out_of_range);
}

// The panels' owner answers the data dialogs through its table while it lives: a dialog
// without a row answers Annuller, a filled row is shown, and afterwards nothing answers.
TEST(HoldingsDialogs, TheTableAnswersWhileThePanelsLive) {
    TPaperRequest request;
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
        panels.Dialogs().Set<TPaperRequest>(TDataDialog::Share, [&](const TPaperRequest& r) {
            ++shown;
            TPaperReport report;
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

namespace lyro::holdings {
namespace {

std::string FocusedName() {
    QWidget* w = lyro::testing::FocusedControl();
    return w == nullptr ? std::string() : w->objectName().toStdString();
}

// Where a key goes: the control with the focus. When a window closed over another, the one
// below becomes active again first, as the window manager does.
QWidget* KeyTarget() {
    if (QWidget* w = QApplication::focusWidget()) return w;
    QWidget* below = QApplication::activeModalWidget();
    if (below == nullptr) below = QApplication::activeWindow();
    if (below == nullptr) return nullptr;
    below->activateWindow();
    (void)QTest::qWaitForWindowActive(below);
    if (QWidget* w = QApplication::focusWidget()) return w;
    return below->focusWidget() != nullptr ? below->focusWidget() : below;
}

// Types the text key by key, each key into the control that has the focus then (a grid's
// first key opens its editor, which takes the rest).
void TypeHere(const char* text) {
    for (const QChar c : QString::fromUtf8(text)) {
        QWidget* target = KeyTarget();
        if (target == nullptr) {
            ADD_FAILURE() << "no window to type " << text << " into";
            return;
        }
        QTest::keyClicks(target, QString(c));
        QApplication::processEvents();
    }
}

void Press(Qt::Key key) {
    QWidget* target = KeyTarget();
    if (target == nullptr) {
        ADD_FAILURE() << "no window for key " << key;
        return;
    }
    QTest::keyClick(target, key);
    QApplication::processEvents();
}

// Presses Tab until the control named has the focus (at most 40 times).
void TabTo(const char* name) {
    for (int i = 0; i < 40; ++i) {
        QWidget* w = lyro::testing::FocusedControl();
        if (w != nullptr && w->objectName() == QLatin1String(name)) return;
        Press(Qt::Key_Tab);
    }
    ADD_FAILURE() << "Tab never reached " << name << ", stopped at " << FocusedName();
}

// Runs `act` on the next modal window other than `over` (window/testing's answer, with its
// deadline), once it is active and holds the focus. A window `act` leaves open is closed with
// Annuller (and the test fails), so a failing step never hangs the test.
void OnModal(QWidget* over, std::function<void(QWidget*)> act) {
    lyro::testing::OnNextModal(
        [act = std::move(act)](QWidget* w) {
            const std::string name = w->objectName().toStdString();
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << name;
            lyro::testing::WaitUntil(
                [w] {
                    QWidget* f = QApplication::focusWidget();
                    return f != nullptr && w->isAncestorOf(f);
                },
                "the focus in " + name);
            // What the focus's arrival queued (its select-all), as before a person's first key.
            lyro::testing::Settle();
            act(w);
            if (w->isVisible()) {
                ADD_FAILURE() << name << " left open";
                static_cast<QDialog*>(w)->reject();
            }
        },
        "a window over the one open", [over](QWidget* w) { return w != over; });
}

// A new operator's first session by keyboard alone: Insert in the share panel, a new ISIN
// typed, the share's master data in the dialog that opens, then the purchase; the same for a
// bond; then a year-end price typed into the annual table and the dividend parts of a 2001
// line. The stored figures are checked.
TEST_F(DockedPanels, AShareABondAPriceAndADividendByKeyboardAlone) {
    testing::ScriptedMessageService messages;
    app::ScopedMessageService scopedMessages{&messages};
    main->Action("mmiNew")->trigger();
    TKunde& kunde = *main->Core().Kunde();
    const std::string shareIsin = "DK0060534915";
    const std::string bondIsin = "DK0009923138";

    // The share.
    main->TreeView->setCurrentItem(main->SharesTradesNode);
    QApplication::processEvents();
    auto& shares = *static_cast<TfTabAkKS*>(main->ShareTradesPanel.Get());
    ASSERT_EQ(main->CurrentPanel, &shares);
    bool movementSeen = false, masterSeen = false;
    OnModal(nullptr, [&](QWidget* w) {
        movementSeen = true;
        EXPECT_EQ(FocusedName(), "cbIsinkode");
        TypeHere(shareIsin.c_str());
        OnModal(w, [&](QWidget* m) {
            masterSeen = true;
            EXPECT_EQ(m->objectName().toStdString(), "fAktie");
            // Over the movement dialog it came from, whose window takes the keys again after it
            // (over the main window the keys typed next went to the blocked main window).
            EXPECT_EQ(m->parentWidget(), w);
            EXPECT_EQ(FocusedName(), "pbNavn");
            TypeHere("Novo Nordisk B");
            TabTo("cbNoteret");
            Press(Qt::Key_Space);
            TabTo("cbDanskDepot");
            Press(Qt::Key_Space);
            SaveShot(m, "keyboard_fAktie");
            Press(Qt::Key_Return);
        });
        Press(Qt::Key_Tab);
        TabTo("dePDato");
        TypeHere("04052009");
        Press(Qt::Key_Tab);
        TypeHere("1030");
        TabTo("pbAntal");
        TypeHere("10");
        Press(Qt::Key_Tab);
        TypeHere("150");
        Press(Qt::Key_Tab);
        TypeHere("25");
        Press(Qt::Key_Tab);
        SaveShot(w, "keyboard_fKSAktie");
        Press(Qt::Key_Return);
    });
    shares.Grid()->setFocus();
    QTest::keyClick(shares.Grid(), Qt::Key_Insert);
    QApplication::processEvents();
    EXPECT_TRUE(movementSeen);
    EXPECT_TRUE(masterSeen);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    TAktie* share = kunde.FindAktie(shareIsin);
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->Navn, "Novo Nordisk B");
    EXPECT_EQ(share->Noteret, nsNoteret);
    EXPECT_EQ(share->DanskDepot, 0);  // a new share is in a Danish depot; Space took it off
    ASSERT_EQ(share->BevagelseCount(2), 1);
    const auto& bought = *static_cast<const TBevagelseAktie*>(share->GetBevagelse(0));
    EXPECT_EQ(bought.Dato, Day(2009, 5, 4, 10, 30));
    EXPECT_EQ(bought.PostType, ptKob);
    EXPECT_EQ(bought.AntalStyk, 10);
    EXPECT_EQ(bought.Kurs, 150);
    EXPECT_EQ(bought.Omkostninger, 25);
    EXPECT_EQ(shares.Manager().LineCount(), 4);

    // The bond.
    main->TreeView->setCurrentItem(main->BondsTradesNode);
    QApplication::processEvents();
    auto& bonds = *static_cast<TfTabObKS*>(main->BondTradesPanel.Get());
    ASSERT_EQ(main->CurrentPanel, &bonds);
    movementSeen = masterSeen = false;
    OnModal(nullptr, [&](QWidget* w) {
        movementSeen = true;
        TypeHere(bondIsin.c_str());
        OnModal(w, [&](QWidget* m) {
            masterSeen = true;
            EXPECT_EQ(m->objectName().toStdString(), "fObligat");
            TypeHere("Realkredit 4 % 2038");
            Press(Qt::Key_Tab);
            EXPECT_EQ(FocusedName(), "pbRentesats");
            TypeHere("4");
            TabTo("pbTerminsdato");
            TypeHere("0110");
            Press(Qt::Key_Tab);
            SaveShot(m, "keyboard_fObligat");
            Press(Qt::Key_Return);
        });
        Press(Qt::Key_Tab);
        TabTo("deHandelsDato");
        TypeHere("02022009");
        TabTo("pbNominel");
        TypeHere("25000");
        TabTo("pbKurs");
        TypeHere("99,5");
        Press(Qt::Key_Tab);
        SaveShot(w, "keyboard_fKSObl");
        Press(Qt::Key_Return);
    });
    bonds.Grid()->setFocus();
    QTest::keyClick(bonds.Grid(), Qt::Key_Insert);
    QApplication::processEvents();
    EXPECT_TRUE(movementSeen);
    EXPECT_TRUE(masterSeen);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    TObligation* bond = kunde.FindObligation(bondIsin);
    ASSERT_NE(bond, nullptr);
    EXPECT_EQ(bond->Navn, "Realkredit 4 % 2038");
    EXPECT_EQ(bond->RenteSats, 4);
    EXPECT_EQ(bond->Terminsdato, Day(1900, 10, 1));
    ASSERT_EQ(bond->BevagelseCount(2), 1);
    EXPECT_EQ(bond->GetBevagelse(0)->Dato, Day(2009, 2, 2));
    EXPECT_EQ(bond->GetBevagelse(0)->NominelBelob, 25000);
    EXPECT_EQ(bond->GetBevagelse(0)->Kurs, 99.5);

    // A year-end price and the 2001 dividend parts of the share.
    lyro::testing::ShareOf(*share).AarligUltimo(2001).AarligUltimo(2008);
    main->TreeView->setCurrentItem(main->SharesAnnualNode);
    QApplication::processEvents();
    auto* annual = dynamic_cast<TfTabEAO*>(main->AnnualPanel.Get());
    ASSERT_EQ(main->CurrentPanel, annual);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    TOvcTableEx& grid = *annual->Grid();
    grid.setFocus();
    grid.SetActiveCell(1, 0);
    Press(Qt::Key_Plus);  // the share's lines open
    ASSERT_EQ(annual->Manager().LineCount(), 5);
    EXPECT_FALSE(grid.isRowHidden(3));
    grid.SetActiveCell(4, 2);
    TypeHere("512,5");
    Press(Qt::Key_Return);
    bool dividendSeen = false;
    OnModal(nullptr, [&](QWidget* w) {
        dividendSeen = true;
        TypeHere("300");
        Press(Qt::Key_Tab);
        TypeHere("100");
        Press(Qt::Key_Tab);
        SaveShot(w, "keyboard_fUdbytte");
        Press(Qt::Key_Return);
    });
    grid.SetActiveCell(3, 1);
    Press(Qt::Key_Space);
    EXPECT_TRUE(dividendSeen);
    EXPECT_TRUE(annual->CommitData(true, true));
    EXPECT_EQ(share->GetAarligOpl(1)->Kurs, 512.5);
    EXPECT_EQ(share->GetAarligOpl(0)->UdbytteAI, 300);  // KI is closed but for certificates
    EXPECT_EQ(share->GetAarligOpl(0)->UdbytteAI25, 100);
    SaveShot(main.get(), "keyboard_annual");
}

}  // namespace
}  // namespace lyro::holdings
