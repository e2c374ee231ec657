// The main window and the program's start as a user meets them (offscreen): a customer made,
// saved, closed, opened again and the program ended; the commands' enabling; the panel
// dispatcher with test panels; the developer's tree and XML log; the second process raising
// the first; the installation check; the splash window.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>

#include "app/core/customerarchive.h"
#include "app/core/customerports.h"
#include "app/core/setup.h"
#include "app/core/testing/fixture.h"
#include "app/core/testing/operatorfile.h"
#include "app/core/useraction.h"
#include "app/ui/controls.h"
#include "app/ui/custdialogs.h"
#include "app/ui/dateedits.h"
#include "app/ui/devwindows.h"
#include "app/ui/kundeform.h"
#include "app/ui/mainhooks.h"
#include "app/ui/mainwiring.h"
#include "app/ui/messagedlg.h"
#include "app/ui/operators.h"
#include "app/ui/postbykomui.h"
#include "app/ui/programmain.h"
#include "app/ui/splash.h"
#include "app/ui/startdialog.h"
#include "app/ui/testing/uitest.h"
#include "app/ui/treemain.h"
#include "bridge/errlogger.h"
#include "bridge/loaders.h"
#include "bridge/xmllog.h"
#include "domain/edition.h"
#include "domain/kunde.h"
#include "domain/person.h"
#include "domain/testing/recording_calc.h"
#include "store/prvd/kundelist.h"
#include "store/prvd/prvdstream.h"
#include "store/prvd/stamdata.h"
#include "store/settings/regini.h"
#include "store/settings/registry.h"
#include "store/settings/sysregi.h"
#include "store/util/clock.h"
#include "store/util/dateconv.h"
#include "store/util/iocode.h"
#include "window/testing/tabchain.h"

namespace lyro::app::mainwindow_test {
namespace {

namespace fs = std::filesystem;
using lyro::testing::OnNextModal;
using lyro::testing::SaveShot;
using lyro::testing::WaitUntil;

// A customer list window that keeps the entries written into it.
class EntryList final : public CustomerListWindows {
  public:
    class Window final : public CustomerListWindow {
      public:
        explicit Window(std::vector<std::string>& entries) : entries_(entries) {}
        void AttachMainWindow() override {}
        void CentreOnMainForm() override {}
        void PrepareList(int, int, const std::string&, const std::string&) override {}
        void RebuildList() override {}
        void LoadList() override {}
        bool HasEntries() const override { return false; }
        void ShowModal(const CustomerListButtons&) override {}
        int GetResult(std::string&) override { return -1; }
        bool UpdateCustomer(TPrvdKundeBlockObj& entry) override {
            entries_.push_back(entry.KundeId + " " + entry.Navn);
            return true;
        }
        MessageOwner Owner() const override { return nullptr; }

      private:
        std::vector<std::string>& entries_;
    };
    std::unique_ptr<CustomerListWindow> Create(const CustomerListArgs&) override {
        return std::make_unique<Window>(entries);
    }
    std::vector<std::string> entries;
};

// A panel whose commit a test decides.
class TestPanel : public TfTreePnl {
  public:
    using TfTreePnl::TfTreePnl;
    bool CommitData(bool, bool) override { return commits; }
    void ShowData() override { ++shown; }
    bool commits = true;
    int shown = 0;
};

class MainWindowTest : public test::CoreTest {
  protected:
    MainWindowTest() : calc_(&calc), lists_(&lists) {
        Write(ProgramDir() / "Indstillinger" / "ly.ini",
              "[PathSetting]\r\nKVSystem=" + (Root() / "sys").string() +
                  "\r\nDefaultDataSti=" + (Root() / "data").string() +
                  "\r\nDefaultArkivSti=" + (Root() / "arkiv").string() + "\r\n");
        fs::create_directories(Root() / "data" / "2009");
        // No version check at these starts: checked once, no automatic check.
        WriteIntToRegDB(0, RegDBAppKey("VersionKontrol"), "Runtime", 1);
        WriteIntToRegDB(0, RegDBAppKey("VersionKontrol"), "Schedule", 5);
    }
    ~MainWindowTest() override {
        main.reset();
        setup.reset();
    }
    // The setup object with the program's loaders, and the main window over it.
    void Start(const std::vector<std::string>& params, TXMLLog* xmlLog = nullptr) {
        SetupHooks hooks;
        hooks.RegisterLoaders = [] {
            CreatePrvdLoadList();
            RegisterCustomerFileLoaders();
        };
        hooks.FreeLoaders = [] { FreePrvdLoadList(); };
        hooks.EditPaths = [this](TAnSetupObj&) {
            ++pathDialogs;
            return true;
        };
        setup = TAnSetupObj::Create(params, hooks);
        PrepareMainRun(*setup, ReadMainSwitches(params), xmlLog);
        main = std::make_unique<TfTreeMain>(*setup, ReadMainSwitches(params), xmlLog);
        main->show();
        QApplication::processEvents();
    }
    std::string CustomerFile() const { return (Root() / "data" / "2009" / "12345.9D1").string(); }
    std::string LockFile() const { return (Root() / "data" / "2009" / "12345.LCK").string(); }
    std::string Caption() const { return main->windowTitle().toStdString(); }
    // Ny, person 1 "Jens Hansen", Gem with the number 12345 typed into the number dialog.
    void MakeAndSaveCustomer() {
        main->Action("mmiNew")->trigger();
        main->Core().Kunde()->GetPerson1().Navn = "Jens Hansen";
        AnswerNewNumber();
        main->Action("mmiSave")->trigger();
    }
    // The number dialog that the next save opens gets 12345 and OK.
    static void AnswerNewNumber() {
        OnNextModal([](QWidget* w) {
            auto* dlg = qobject_cast<TfNytKundeNr*>(w);
            ASSERT_NE(dlg, nullptr);
            QTest::keyClicks(dlg->NytKundeNr, "12345");
            QTest::mouseClick(dlg->KVOk1, Qt::LeftButton);
        });
    }

    lyro::testing::RecordingCalcService calc;
    EntryList lists;
    int pathDialogs = 0;
    std::unique_ptr<TAnSetupObj> setup;
    std::unique_ptr<TfTreeMain> main;

  private:
    ScopedPort<CalcService> calc_;
    ScopedPort<CustomerListWindows> lists_;
};

TEST_F(MainWindowTest, NewSaveCloseOpenAndEnd) {
    Start({"/O=ABC"});
    EXPECT_EQ(setup->CurrentInitials, "ABC");
    EXPECT_EQ(Caption(), "LY:Duderuvavo 2009");
    EXPECT_FALSE(main->Action("mmiSave")->isEnabled());
    SaveShot(main.get(), "fTreeMain_empty");

    main->Action("mmiNew")->trigger();
    EXPECT_EQ(Caption(), "LY:Duderuvavo 2009 [NY]");
    EXPECT_TRUE(main->Action("mmiSave")->isEnabled());
    EXPECT_EQ(main->TreeView->currentItem(), main->CustomerNode);
    EXPECT_EQ(main->CurrentPanel, main->CustomerPanel);
    main->Core().Kunde()->GetPerson1().Navn = "Jens Hansen";
    AnswerNewNumber();
    QTest::keyClick(main.get(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(fs::exists(CustomerFile()));
    EXPECT_TRUE(fs::exists(LockFile()));
    EXPECT_EQ(Caption(), "LY:Duderuvavo 2009    Fil: 12345.9D1 (Jens Hansen)");
    EXPECT_EQ(lists.entries, (std::vector<std::string>{"12345 Jens Hansen"}));
    SaveShot(main.get(), "fTreeMain_customer");

    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(main.get(), Qt::Key_F4);
    EXPECT_EQ(main->Core().Kunde(), nullptr);
    EXPECT_FALSE(fs::exists(LockFile()));
    EXPECT_EQ(Caption(), "LY:Duderuvavo 2009");

    OnNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TfTastNrNy*>(w);
        ASSERT_NE(dlg, nullptr);
        QTest::keyClicks(dlg->edKundeNr, "12345");
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    });
    // The shortcut reaches the one item of its name (the ancestor's skeleton menu is gone).
    QTest::keyClick(main.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Caption(), "LY:Duderuvavo 2009    Fil: 12345.9D1 (Jens Hansen)");
    EXPECT_TRUE(fs::exists(LockFile()));

    ui.Script({mrYes});
    main->Action("mmiExit")->trigger();
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(ui.Messages.back().Text, "Afslut programmet?");
    EXPECT_FALSE(fs::exists(LockFile()));
}

TEST_F(MainWindowTest, DeveloperMenuOnlyUnderTheExactSwitch) {
    struct Row {
        const char* param;
        bool developer;
        std::string initials;
    };
    const Row rows[] = {
        {"/test", true, ""},
        {"/TEST", false, ""},
        {"/O=ABCD", false, ""},
        {"/O=", false, ""},
    };
    for (const Row& r : rows) {
        Start({r.param});
        EXPECT_EQ(main->Action("mmiDllkald")->isVisible(), r.developer) << r.param;
        EXPECT_EQ(setup->CurrentInitials, r.initials) << r.param;
        main->Core().CloseWithoutQuery = true;
        main.reset();
        setup.reset();
    }
}

TEST_F(MainWindowTest, EnablingFollowsTheCustomer) {
    Start({"/test"});
    for (const char* name :
         {"mmiClose", "mmiSave", "mmiSaveAs", "mmiRetKunde1", "sbSave", "sbSkatNqtest",
          "sbTestalle", "mmiLoebeNr", "sbCloseFil", "sbPrint", "sbPerson1", "sbPerson2", "sbExcel"})
        EXPECT_FALSE(main->Action(name) ? main->Action(name)->isEnabled()
                                        : main->Button(name)->isEnabled())
            << name;
    MakeAndSaveCustomer();
    for (const char* name : {"mmiClose", "mmiSave", "mmiSaveAs", "mmiRetKunde1", "sbSave",
                             "sbSkatNqtest", "sbTestalle", "mmiLoebeNr"})
        EXPECT_TRUE(main->Action(name) ? main->Action(name)->isEnabled()
                                       : main->Button(name)->isEnabled())
            << name;
    EXPECT_TRUE(Caption().ends_with(" .. Filversion: 0 (Aktuel program filversion: 680)"))
        << Caption();
    main->Core().CloseWithoutQuery = true;
}

TEST_F(MainWindowTest, DispatcherWithTestPanels) {
    TestPanel* customerPanel = nullptr;
    RegisterPanelFactory(PanelKind::Customer, [&customerPanel](QWidget* parent) {
        customerPanel = new TestPanel(parent);
        return customerPanel;
    });
    Start({});
    RegisterPanelFactory(PanelKind::Customer, {});
    ASSERT_EQ(main->CustomerPanel, customerPanel);
    main->Action("mmiNew")->trigger();
    EXPECT_GE(customerPanel->shown, 1);
    // The customer's node exports nothing.
    EXPECT_FALSE(main->Button("sbExcel")->isEnabled());
    EXPECT_TRUE(customerPanel->isVisible());

    // "Aktie" for a customer without shares: Indsæt on, Rediger and Slet off.
    main->TreeView->setCurrentItem(main->SharesNode);
    EXPECT_EQ(main->CurrentPanel, main->ShareTradesPanel);
    EXPECT_TRUE(main->Action("mmiBevInsert")->isEnabled());
    EXPECT_FALSE(main->Action("mmiBevRediger")->isEnabled());
    EXPECT_FALSE(main->Action("mmiBevSlet")->isEnabled());
    EXPECT_TRUE(main->ShareTradesPanel->isVisible());
    EXPECT_TRUE(main->Button("sbExcel")->isEnabled());
    EXPECT_FALSE(main->Button("sbBeregn")->isEnabled());
    EXPECT_FALSE(customerPanel->isEnabled());

    // A panel that refuses to let go keeps its node.
    main->Action("mmiRetKunde1")->trigger();
    EXPECT_EQ(main->CurrentPanel, main->CustomerPanel);
    customerPanel->commits = false;
    main->TreeView->setCurrentItem(main->BondsNode);
    EXPECT_EQ(main->TreeView->currentItem(), main->CustomerNode);
    EXPECT_EQ(main->CurrentPanel, main->CustomerPanel);
    customerPanel->commits = true;
    main->Core().CloseWithoutQuery = true;
}

TEST_F(MainWindowTest, IntegratedPathsAskNothing) {
    Start({});
    MakeAndSaveCustomer();
    setup->RunStandAlone = false;
    ui.Messages.clear();
    main->Action("mmiStihenvisninger")->trigger();
    EXPECT_EQ(pathDialogs, 1);
    EXPECT_TRUE(ui.Messages.empty());
    // Stand-alone: the question first; No leaves the dialog closed.
    setup->RunStandAlone = true;
    ui.Script({mrNo});
    main->Action("mmiStihenvisninger")->trigger();
    EXPECT_EQ(pathDialogs, 1);
    EXPECT_EQ(ui.Messages.back().Text,
              "Kunden skal lukkes før du kan ændre stihenvisninger. Luk kunden nu?");
    main->Core().CloseWithoutQuery = true;
}

TEST_F(MainWindowTest, DeveloperTreeAndXmlLog) {
    TCommandProvider commands;
    const TKunde* given = nullptr;  // the customer the view is for
    commands.Add(CommandKey::ZiraNqTest, [&given](MainCommandHost& host) {
        MainWindowOf(host)->ShowDeveloperTree([&given](QTreeWidget& tree, TKunde& kunde) {
            given = &kunde;
            auto* top = new QTreeWidgetItem(&tree, {QStringLiteral("ANLAEG2NQ")});
            new QTreeWidgetItem(top, {QStringLiteral("Felt 1")});
        });
    });
    ScopedPort<MainCommandProvider> installed(&commands);
    TXMLLog xmlLog;
    Start({"/test", "/xml"}, &xmlLog);
    EXPECT_TRUE(xmlLog.IsActive());
    MakeAndSaveCustomer();
    main->Action("sbSkatNqtest")->trigger();
    EXPECT_EQ(given, main->Core().Kunde());
    EXPECT_TRUE(main->TreeViewDllSkatkald->isVisible());
    EXPECT_TRUE(main->pnlEmpty->isVisible());
    EXPECT_TRUE(main->TreeViewDllSkatkald->topLevelItem(0)->isExpanded());
    main->Action("GemXMLfil1")->trigger();
    EXPECT_TRUE(fs::exists(UserDir() / "DLLDATALOG.XML"));
    EXPECT_TRUE(xmlLog.HasDocument());
    main->Core().CloseWithoutQuery = true;
    main.reset();
}

// The main window as the program wires it: the customer page on the customer node and the
// developer's windows behind the hooks. The library's text log is looked up in the current
// folder, which is the test's root here.
class WiredMainWindowTest : public MainWindowTest {
  protected:
    WiredMainWindowTest() {
        Write(Root() / "sys" / "pbk2007.xml",
              R"(<?xml version="1.0" encoding="UTF-8"?>
<PostByKom>
  <Postnummer postnr="5000"><ByNavn>Odense C</ByNavn></Postnummer>
  <Postnummer postnr="8000"><ByNavn>Århus C</ByNavn></Postnummer>
</PostByKom>
)");
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(Root().string()));
    }
    ~WiredMainWindowTest() override {
        if (main) main->Core().CloseWithoutQuery = true;
        main.reset();
        QDir::setCurrent(previousDir_);
    }
    MainWindowWiring wiring;

  private:
    QString previousDir_;
};

TEST_F(WiredMainWindowTest, TheCustomerNodeShowsTheCustomerPage) {
    int valuations = 0;
    wiring.Commands().Add(CommandKey::ValuationPrinciple,
                          [&valuations](MainCommandHost&) { ++valuations; });
    Start({"/O=ABC"});
    main->Action("mmiNew")->trigger();
    auto* page = qobject_cast<TfKunde*>(main->CustomerPanel);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(main->CurrentPanel, page);
    EXPECT_TRUE(page->isVisible());
    // Stand-alone: editable, the first field focused.
    EXPECT_TRUE(page->pbPerson1Navn->isEnabled());
    EXPECT_TRUE(page->cbBeskatning->hasFocus());

    page->pbPerson1Navn->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(page->pbPerson1Navn, "Jens Hansen");
    page->cbPNr->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(page->cbPNr, "8000");
    // The register came from the system folder of the run.
    EXPECT_EQ(page->cbBy->currentText(), QStringLiteral("Århus C"));
    // Person 2 shown, then unmarried: the page runs the window's Person 1 command and turns
    // its Person 2 command off; married: on again.
    QTest::mouseClick(main->Button("sbPerson2"), Qt::LeftButton);
    ASSERT_TRUE(main->Action("mmiPerson2")->isChecked());
    ASSERT_EQ(main->Core().Kunde()->PersonValgt, 1);
    QTest::mouseClick(page->rbUgift, Qt::LeftButton);
    EXPECT_TRUE(main->Action("mmiPerson1")->isChecked());
    EXPECT_TRUE(main->Button("sbPerson1")->isChecked());
    EXPECT_EQ(main->Core().Kunde()->PersonValgt, 0);
    EXPECT_FALSE(main->Button("sbPerson2")->isEnabled());
    EXPECT_FALSE(main->Action("mmiPerson2")->isEnabled());
    QTest::mouseClick(page->rbGift, Qt::LeftButton);
    EXPECT_TRUE(main->Button("sbPerson2")->isEnabled());
    QTest::mouseClick(page->labVurderingsprincip, Qt::LeftButton);
    EXPECT_EQ(valuations, 1);
    SaveShot(main.get(), "fTreeMain_customerpage");

    // Leaving the node commits the page into the customer.
    main->TreeView->setCurrentItem(main->SharesTradesNode);
    EXPECT_EQ(main->CurrentPanel, main->ShareTradesPanel);
    EXPECT_EQ(main->Core().Kunde()->GetPerson1().Navn, "Jens Hansen");
    EXPECT_EQ(main->Core().Kunde()->PostNr, 8000);
    EXPECT_TRUE(main->Core().IsCustomerModified());
}

// Escape in a field of the customer page leaves the page shown with what was typed in it: the
// page docked in the window is no dialog that Escape closes.
TEST_F(WiredMainWindowTest, EscapeLeavesTheCustomerPageShown) {
    Start({"/O=ABC"});
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    main->Action("mmiNew")->trigger();
    auto* page = qobject_cast<TfKunde*>(main->CustomerPanel);
    ASSERT_NE(page, nullptr);
    page->pbPerson1Navn->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(page->pbPerson1Navn, "Jens Hansen");
    for (QWidget* field :
         std::initializer_list<QWidget*>{page->pbPerson1Navn, page->cbBeskatning, main->TreeView}) {
        SCOPED_TRACE(field->objectName().toStdString());
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(main->CurrentPanel, page);
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(page->pbPerson1Navn->text(), QStringLiteral("Jens Hansen"));
    }
}

// Where the keys go shows in the tree: its current item is drawn in the platform's highlight
// while the tree has the focus, and plainly otherwise (yet still marked) while a page's field has
// it. After a new customer the customer node is current and the page's first field has the
// focus; Shift+Tab takes the keys to the tree, arrows move in it, Tab hands them to the page.
TEST_F(WiredMainWindowTest, TheTreeShowsWhetherTheKeysGoToIt) {
    Start({"/O=ABC"});
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QTreeWidget& tree = *main->TreeView;
    const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    // The current row's colour, at its right end where no text is drawn.
    const auto shade = [&tree] {
        QApplication::processEvents();
        const QRect row = tree.visualItemRect(tree.currentItem());
        return tree.viewport()->grab().toImage().pixelColor(row.right() - 3, row.center().y());
    };
    // The style may shade a selection slightly off the palette's colour.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue()) <
               16;
    };

    main->Action("mmiNew")->trigger();
    auto* page = qobject_cast<TfKunde*>(main->CustomerPanel);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(tree.currentItem(), main->CustomerNode);
    EXPECT_TRUE(page->cbBeskatning->hasFocus());
    const QColor away = shade();
    EXPECT_FALSE(near(away, highlight)) << away.name().toStdString();
    // The node is still marked.
    EXPECT_FALSE(near(away, tree.palette().color(QPalette::Base))) << away.name().toStdString();
    SaveShot(main.get(), "fTreeMain_tree_unfocused");

    QTest::keyClick(page->cbBeskatning, Qt::Key_Backtab);
    ASSERT_TRUE(tree.hasFocus());
    EXPECT_TRUE(near(shade(), highlight)) << shade().name().toStdString();
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_EQ(tree.currentItem(), tree.itemBelow(main->CustomerNode));
    EXPECT_TRUE(near(shade(), highlight)) << shade().name().toStdString();
    SaveShot(main.get(), "fTreeMain_tree_focused");
    QTest::keyClick(&tree, Qt::Key_Up);
    QTest::keyClick(&tree, Qt::Key_Tab);
    EXPECT_FALSE(tree.hasFocus());
    EXPECT_EQ(shade(), away);
}

// Leaving the customer page after its period start moved computes the bonds' interest again
// (the annual bond run after the trade interest); an unchanged period computes nothing.
TEST_F(WiredMainWindowTest, AMovedPeriodStartRecomputesTheBondInterest) {
    Start({"/O=ABC"});
    main->Action("mmiNew")->trigger();
    auto* page = qobject_cast<TfKunde*>(main->CustomerPanel);
    ASSERT_NE(page, nullptr);
    auto bondRuns = [this] {
        return std::count(calc.Calls.begin(), calc.Calls.end(), "BeregnAarlObligation()");
    };
    calc.Calls.clear();
    main->TreeView->setCurrentItem(main->SharesTradesNode);
    EXPECT_EQ(bondRuns(), 0);
    EXPECT_EQ(page->PeriodChanged, 0);

    main->TreeView->setCurrentItem(main->CustomerNode);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    page->deStartdato->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    page->deStartdato->selectAll();
    QTest::keyClicks(page->deStartdato, "01072009");
    page->pbPerson1Navn->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    EXPECT_EQ(page->deSlutdato->displayText(), QStringLiteral("30-06-2010"));
    main->TreeView->setCurrentItem(main->BondsTradesNode);
    EXPECT_EQ(page->PeriodChanged, 1);
    EXPECT_EQ(main->Core().Kunde()->StartDato, EncodeOleDate(2009, 7, 1));
    EXPECT_EQ(bondRuns(), 1);
}

// An emptied period start is named as missing where it is missing: on leaving the field (which
// keeps the focus and the end date), and alike at Gem and at F4, which write and close nothing
// until a start is typed; with one typed, F4 closes.
TEST_F(WiredMainWindowTest, AnEmptyStartDateIsNamedAsMissing) {
    const std::vector<std::string> missing{
        "Under regnskabsmæssige oplysninger mangler startdatoen."};
    Start({"/O=ABC"});
    main->Action("mmiNew")->trigger();
    auto* page = qobject_cast<TfKunde*>(main->CustomerPanel);
    ASSERT_NE(page, nullptr);
    main->TreeView->setCurrentItem(main->CustomerNode);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    auto settle = [] {
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
    };
    page->deStartdato->setFocus(Qt::TabFocusReason);
    settle();
    page->deStartdato->selectAll();
    QTest::keyClick(page->deStartdato, Qt::Key_Delete);
    ui.Messages.clear();
    QTest::keyClick(page->deStartdato, Qt::Key_Tab);
    settle();
    EXPECT_EQ(ui.Texts(), missing);
    EXPECT_EQ(ui.Messages.empty() ? mtInformation : ui.Messages[0].Type, mtError);
    EXPECT_EQ(QApplication::focusWidget(), page->deStartdato);
    EXPECT_EQ(page->deSlutdato->displayText(), QStringLiteral("31-12-2009"));
    SaveShot(main.get(), "fTreeMain_missing_start");

    for (const Qt::Key key : {Qt::Key_G, Qt::Key_F4}) {
        SCOPED_TRACE(key == Qt::Key_G ? "Gem" : "F4");
        ui.Messages.clear();
        QTest::keyClick(main.get(), key, key == Qt::Key_G ? Qt::ControlModifier : Qt::NoModifier);
        settle();
        EXPECT_EQ(ui.Texts(), missing);
        EXPECT_NE(main->Core().Kunde(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), page->deStartdato);
        EXPECT_FALSE(fs::exists(CustomerFile()));
    }

    ui.Messages.clear();
    QTest::keyClicks(page->deStartdato, "01012009");
    QTest::keyClick(page->deStartdato, Qt::Key_Tab);
    settle();
    EXPECT_TRUE(ui.Texts().empty()) << ui.Texts()[0];
    ui.Script({mrNo});
    QTest::keyClick(main.get(), Qt::Key_F4);
    settle();
    EXPECT_EQ(main->Core().Kunde(), nullptr);
}

// The operator question of a start without initials: the operator creates himself; the start
// dialog stands in the window after a customer was saved and closed and opens it again from
// its recent-file line; "Brugerhåndtering" lists the new operator.
TEST_F(WiredMainWindowTest, OperatorQuestionStartDialogAndOperatorList) {
    // Only the run's first window asks by itself: the question is asked here as it would be.
    Start({"/O=ABC"});
    setup->CurrentInitials.clear();
    main->StartDialogPending = true;
    OnNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TfStartValg*>(w);
        ASSERT_NE(dlg, nullptr);
        QTest::keyClicks(dlg->UserId, "ab");
        OnNextModal([](QWidget* w) {
            auto* user = qobject_cast<TfBruger*>(w);
            ASSERT_NE(user, nullptr);
            QTest::keyClicks(user->edNavn, "Jens Hansen");
            QTest::mouseClick(user->KVOk1, Qt::LeftButton);
        });
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    });
    ui.Script({mrYes});
    main->StartUserMessage();
    EXPECT_EQ(setup->CurrentInitials, "AB");
    EXPECT_TRUE(main->isVisible());

    MakeAndSaveCustomer();
    // The new customer records the operator who signed in through the question.
    const std::unique_ptr<TPrvdStamdataObj> master = ReadStamdata(CustomerFile());
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->GetOprOpr(), "AB");
    main->Action("mmiClose")->trigger();
    auto* start = main->findChild<TAppStartDialog*>();
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->Form()->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* line = start->Form()->findChild<TActionLabel*>(QStringLiteral("alLastUsed"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "12345.9D1");
    SaveShot(main.get(), "fTreeMain_startdialog");
    QTest::mouseClick(line, Qt::LeftButton);
    // (The customer page stored its own empty name over the one the test set.)
    EXPECT_EQ(Caption(), "LY:Duderuvavo 2009    Fil: 12345.9D1");
    EXPECT_NE(main->Core().Kunde(), nullptr);
    EXPECT_FALSE(start->Form()->isVisible());

    std::vector<std::string> listed;
    OnNextModal([&listed](QWidget* w) {
        auto* dlg = qobject_cast<TfBrugLst*>(w);
        ASSERT_NE(dlg, nullptr);
        for (int i = 0; i < dlg->OprList->count(); ++i)
            listed.push_back(dlg->OprList->item(i)->text().toStdString());
        QTest::mouseClick(dlg->KVOk1, Qt::LeftButton);
    });
    main->RunCommand("Brugerhndtering1");
    EXPECT_EQ(listed, std::vector<std::string>{"AB   Jens Hansen"});
}

// A customer file the customer list deletes or archives leaves the file menu's history and the
// start dialog's recent files through the installed links.
TEST_F(WiredMainWindowTest, ADeletedFileLeavesTheRecentFiles) {
    Start({"/O=ABC"});
    MakeAndSaveCustomer();
    main->Action("mmiClose")->trigger();
    ASSERT_EQ(wiring.Hooks().RecentFiles(), std::vector<std::string>{CustomerFile()});
    DeletedFileLinks* links = InstalledPort<DeletedFileLinks>();
    ASSERT_NE(links, nullptr);
    links->RemoveFromHistory("12345.9D1");
    links->RemoveFromRecentFiles(CustomerFile());
    EXPECT_TRUE(wiring.Hooks().RecentFiles().empty());
    auto* start = main->findChild<TAppStartDialog*>();
    ASSERT_NE(start, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(start->Form()->findChild<TActionLabel*>(QStringLiteral("alLastUsed")), nullptr);
}

// The recent lists follow the data folder at once when Stihenvisninger or Systemopsætning
// changed it: a file of the old data folder leaves the file menu and the start dialog, and comes
// back with that folder.
TEST_F(WiredMainWindowTest, RecentFilesFollowTheDataFolderAfterPathChanges) {
    Start({"/O=ABC"});
    MakeAndSaveCustomer();
    main->Action("mmiClose")->trigger();
    ASSERT_EQ(wiring.Hooks().RecentFiles(), std::vector<std::string>{CustomerFile()});
    auto* start = main->findChild<TAppStartDialog*>();
    ASSERT_NE(start, nullptr);
    const auto recentLine = [start] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return start->Form()->findChild<TActionLabel*>(QStringLiteral("alLastUsed"));
    };
    ASSERT_NE(recentLine(), nullptr);
    const std::string dataYear = setup->GetDataYearPath();
    const std::string other = (Root() / "andet" / "2009").string();
    fs::create_directories(other);

    // The path dialog chose another data folder.
    setup->Paths().DataYearPath = other;
    main->RunCommand("mmiStihenvisninger");
    EXPECT_EQ(pathDialogs, 1);
    EXPECT_TRUE(wiring.Hooks().RecentFiles().empty());
    EXPECT_EQ(recentLine(), nullptr);

    // The system setup put the first folder back.
    int setups = 0;
    wiring.Commands().Add(CommandKey::SystemSetup, [&](MainCommandHost&) {
        ++setups;
        setup->Paths().DataYearPath = dataYear;
    });
    main->RunCommand("mmiSystemopstning");
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(wiring.Hooks().RecentFiles(), std::vector<std::string>{CustomerFile()});
    EXPECT_NE(recentLine(), nullptr);
}

// At the window's first size, 800 x 600, the start dialog's date and time show whole before a
// customer is opened and after it is closed again, also when the window was made smaller and
// larger while the customer was open; while a customer is open nothing of the start dialog
// stands in the window, neither over the page nor squeezed below it.
TEST_F(WiredMainWindowTest, TheDateAndTimeShowWholeAt800x600AroundAnOpenCustomer) {
    Start({"/O=ABC"});
    main->resize(800, 600);
    // (Only the run's first window shows it at start: a closed customer shows it here.)
    main->Action("mmiNew")->trigger();
    ui.Script({mrNo});  // the new customer is not saved
    main->Action("mmiClose")->trigger();
    auto* start = main->findChild<TAppStartDialog*>();
    ASSERT_NE(start, nullptr);
    TfAppStartDialog* form = start->Form();
    const auto expectWhole = [&](const char* when) {
        SCOPED_TRACE(when);
        QApplication::processEvents();
        ASSERT_TRUE(form->isVisible());
        EXPECT_EQ(form->geometry(), main->pnlBody->contentsRect());
        for (QLabel* label : {form->pnlDate, form->pnlTime}) {
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            EXPECT_GE(label->width(), needed) << label->objectName().toStdString();
            EXPECT_GE(label->height(), label->fontMetrics().height())
                << label->objectName().toStdString();
            // Inside the window, not cut by its edge.
            const QRect inWindow(label->mapTo(main.get(), QPoint(0, 0)), label->size());
            EXPECT_TRUE(main->rect().contains(inWindow)) << label->objectName().toStdString();
        }
        EXPECT_GE(form->pnlTime->x(), form->pnlDate->x() + form->pnlDate->width());
    };
    expectWhole("without a customer");
    SaveShot(main.get(), "fTreeMain_800x600_startdialog");

    main->Action("mmiNew")->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(main->CurrentPanel != nullptr && main->CurrentPanel->isVisible());
    // By keyboard: Tab from the tree reaches the page's fields, with no blind stop between.
    main->TreeView->setFocus(Qt::TabFocusReason);
    const std::vector<std::string> chain = lyro::testing::TabChain();
    ASSERT_GE(chain.size(), 3u);
    EXPECT_EQ(chain[0], "TreeView");
    EXPECT_EQ(chain[1], "cbBeskatning");
    const auto at = [&chain](const char* name) {
        return std::find(chain.begin(), chain.end(), name) - chain.begin();
    };
    EXPECT_LT(at("cbBeskatning"), at("pbPerson1Navn"));
    EXPECT_LT(at("pbPerson1Navn"), static_cast<long>(chain.size()));
    // After the page's last stop, the valuation link, the tree comes again.
    EXPECT_EQ(chain.back(), "labVurderingsprincip");
    // And Shift+Tab from the page's first field goes back to the tree.
    auto* taxation = main->findChild<QWidget*>("cbBeskatning");
    ASSERT_NE(taxation, nullptr);
    taxation->setFocus(Qt::TabFocusReason);
    QTest::keyClick(taxation, Qt::Key_Backtab);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), main->TreeView);
    SaveShot(main.get(), "fTreeMain_800x600_customer");
    main->resize(640, 480);
    QApplication::processEvents();
    main->resize(800, 600);
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());

    ui.Script({mrNo});  // the new customer is not saved
    main->Action("mmiClose")->trigger();
    expectWhole("after the customer was closed");
    SaveShot(main.get(), "fTreeMain_800x600_closed");
}

// Wherever the main window stands (here away from the screen's middle), the dialogs it opens
// stand centred over it, and what they open in turn over them: "Gem kunde" and its refusal of
// an empty number, "Indtast kundenummer..." (Ctrl+O), and an operator's edit opened from the
// operator list.
TEST_F(WiredMainWindowTest, DialogsAndBoxesOpenOverTheWindowTheyAreOpenedFrom) {
    Start({"/O=ABC"});
    main->setGeometry(10, 20, 560, 420);
    QApplication::processEvents();
    struct Seen {
        std::string name;
        QPoint offset{999, 999};
    };
    std::vector<Seen> seen;
    const auto record = [&seen](QWidget* w, const QWidget* over) {
        seen.push_back({w->objectName().toStdString() + " " + w->windowTitle().toStdString(),
                        w->frameGeometry().center() - over->frameGeometry().center()});
    };

    main->Action("mmiNew")->trigger();
    QtMessageService boxes;
    std::optional<ScopedMessageService> realBoxes(&boxes);
    OnNextModal([&](QWidget* w) {
        record(w, main.get());
        auto* dlg = qobject_cast<TfNytKundeNr*>(w);
        ASSERT_NE(dlg, nullptr);
        OnNextModal([&](QWidget* box) {
            record(box, w);
            static_cast<QDialog*>(box)->accept();
        });
        QTest::mouseClick(dlg->KVOk1, Qt::LeftButton);  // no number: "...skal altid udfyldes."
        SaveShot(w, "fNytKundeNr_over_main");
        dlg->reject();
    });
    main->Action("mmiSave")->trigger();
    realBoxes.reset();
    ui.Script({mrNo});
    main->Action("mmiClose")->trigger();

    OnNextModal([&](QWidget* w) {
        record(w, main.get());
        static_cast<QDialog*>(w)->reject();
    });
    main->Action("mmiOpen")->trigger();

    ASSERT_TRUE(lyro::testing::WriteOperatorFile((Root() / "sys" / kOperatorFile).string(),
                                                 {{"AB", "Anne Berg"}}));
    OnNextModal([&](QWidget* w) {
        auto* list = qobject_cast<TfBrugLst*>(w);
        ASSERT_NE(list, nullptr);
        list->OprList->setCurrentRow(0);
        OnNextModal([&](QWidget* edit) {
            record(edit, w);
            static_cast<QDialog*>(edit)->reject();
        });
        QTest::mouseClick(list->RetBtn, Qt::LeftButton);
        list->reject();
    });
    main->RunCommand("Brugerhndtering1");

    const std::vector<std::string> expected{"fNytKundeNr Gem kunde", " Fejl",
                                            "fTastNrNy Indtast kundenummer...",
                                            "fBruger Brugerrettelse"};
    std::vector<std::string> names;
    for (const Seen& s : seen) {
        names.push_back(s.name);
        EXPECT_LE(std::abs(s.offset.x()), 1) << s.name << " " << s.offset.x();
        EXPECT_LE(std::abs(s.offset.y()), 1) << s.name << " " << s.offset.y();
    }
    EXPECT_EQ(names, expected);
}

TEST_F(WiredMainWindowTest, DeveloperCommandsOpenTheirWindows) {
    // The initials given: no operator question.
    Start({"/test", "/O=ABC"});
    MakeAndSaveCustomer();
    // "Se aktiegrænse struktur": the share-limit tree on the empty panel.
    main->Action("sbTestAktieGranserAll")->trigger();
    EXPECT_TRUE(main->pnlEmpty->isVisible());
    EXPECT_FALSE(main->CustomerPanel->isVisible());
    ASSERT_TRUE(main->TreeViewDllSkatkald->isVisible());
    ASSERT_GT(main->TreeViewDllSkatkald->topLevelItemCount(), 0);
    EXPECT_TRUE(main->TreeViewDllSkatkald->topLevelItem(0)->isExpanded());
    EXPECT_GT(main->TreeViewDllSkatkald->topLevelItem(0)->childCount(), 0);

    // "Vis fil": the library's text log in the log window, then the log is emptied.
    Write(Root() / "1DLLLOG.TXT", "OK    BeregnOverfoerNQSkat\r\n");
    std::string shown;
    OnNextModal([&shown](QWidget* w) {
        auto* memo = qobject_cast<TfDllMemo*>(w);
        ASSERT_NE(memo, nullptr);
        shown = memo->Memo->toPlainText().toStdString();
        memo->reject();
    });
    main->RunCommand("Visfil1");
    EXPECT_EQ(shown.rfind("OK    BeregnOverfoerNQSkat", 0), 0u) << shown;
    EXPECT_EQ(fs::file_size(Root() / "1DLLLOG.TXT"), 0u);

    // A missing XML log: the error goes to the error box, the XML window never opens.
    std::string error;
    OnNextModal([&error](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        error = box->text().toStdString();
        box->accept();
    });
    ShowXmlFile((Root() / "ingen.xml").string(), main.get());
    EXPECT_FALSE(error.empty());
}

TEST_F(MainWindowTest, RecentFilesOpenTheirCustomer) {
    MainWindowHooks hooks;
    std::vector<std::string> history;
    hooks.AddRecentFile = [&history](const std::string& file) {
        std::erase(history, file);
        history.insert(history.begin(), file);
    };
    hooks.RecentFiles = [&history] { return history; };
    ScopedPort<MainWindowHooks> installed(&hooks);
    Start({});
    MakeAndSaveCustomer();
    main->Action("mmiClose")->trigger();
    EXPECT_EQ(history, (std::vector<std::string>{CustomerFile()}));
    emit main->Menu("mmiFile")->aboutToShow();
    auto* entry = main->findChild<QAction*>(QStringLiteral("mmiRecentFile1"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("&1 kundenr. 12345.9D1"));
    entry->trigger();
    EXPECT_EQ(Caption(), "LY:Duderuvavo 2009    Fil: 12345.9D1 (Jens Hansen)");
    main->Core().CloseWithoutQuery = true;
    main.reset();
}

// Every way the user gives the main window a command runs it as one user action, and only
// one: the command finds exactly one action open around it (so its steps share one wait for
// other users' locks). Each way runs a command that, over a changed customer, first asks
// whether to save (answered Cancel, so nothing changes), or a provider's command.
TEST_F(MainWindowTest, EveryWayOfGivingACommandIsOneUserAction) {
    class DepthAtEachMessage final : public lyro::testing::ScriptedMessageService {
      public:
        int ShowMessageDlgCentered(const std::string& text, TMsgDlgType, TMsgDlgButtons,
                                   MessageOwner, int) override {
            seen.push_back({text, OpenUserActions()});
            return mrCancel;
        }
        int MessageDlg(const std::string& text, TMsgDlgType, TMsgDlgButtons, int) override {
            seen.push_back({text, OpenUserActions()});
            return mrCancel;
        }
        std::vector<std::pair<std::string, int>> seen;
    };
    TCommandProvider commands;
    MenuEntry item;
    item.Name = "mmiEkstra";
    item.Parent = "mmiHelp";
    item.Caption = "&Ekstra";
    item.Shortcut = "Ctrl+E";
    std::vector<int> provided;
    const auto record = [&provided](MainCommandHost&) { provided.push_back(OpenUserActions()); };
    commands.AddItem(item, record);
    commands.Add(CommandKey::ValuationPrinciple, record);
    ScopedPort<MainCommandProvider> providerInstalled(&commands);
    MainWindowHooks hooks;
    hooks.RecentFiles = [this] { return std::vector<std::string>{CustomerFile()}; };
    ScopedPort<MainWindowHooks> hooksInstalled(&hooks);
    Start({"/O=ABC"});
    main->Action("mmiNew")->trigger();
    main->Core().Kunde()->GetPerson1().Navn = "Jens Hansen";
    DepthAtEachMessage boxes;
    ScopedMessageService boxesInstalled(&boxes);
    const auto key = [this](Qt::Key k, Qt::KeyboardModifiers m) {
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        QTest::keyClick(main.get(), k, m);
    };
    struct Way {
        const char* what;
        std::function<void()> give;
        bool asks;  // the customer's save question; else the provider's command
    };
    const Way ways[] = {
        {"the menu", [&] { main->Action("mmiClose")->trigger(); }, true},
        {"a key", [&] { key(Qt::Key_F4, Qt::NoModifier); }, true},
        {"a tool button", [&] { main->Button("sbCloseFil")->click(); }, true},
        {"a recent file",
         [&] {
             emit main->Menu("mmiFile")->aboutToShow();
             main->findChild<QAction*>(QStringLiteral("mmiRecentFile1"))->trigger();
         },
         true},
        {"the start dialog", [&] { main->StartDialogAction(3, CustomerFile()); }, true},
        {"the close of the window", [&] { main->close(); }, true},
        {"the notice's link to the entry prices",
         [&] { InstalledPort<EntryPricesCommand>()->Run(); }, true},
        {"a provider's menu item", [&] { main->Action("mmiEkstra")->trigger(); }, false},
        {"a provider's key", [&] { key(Qt::Key_E, Qt::ControlModifier); }, false},
        {"the customer page's link",
         [&] { InstalledPort<CustomerPageHost>()->ShowValuationPrinciple(); }, false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        boxes.seen.clear();
        provided.clear();
        way.give();
        if (way.asks) {
            ASSERT_FALSE(boxes.seen.empty()) << "no command ran";
            EXPECT_EQ(boxes.seen.front().second, 1) << boxes.seen.front().first;
            EXPECT_TRUE(provided.empty());
        } else {
            EXPECT_EQ(provided, std::vector<int>{1});
        }
        // Nothing changed: the customer is still open, and no action is left open.
        EXPECT_NE(main->Core().Kunde(), nullptr);
        EXPECT_EQ(OpenUserActions(), 0);
    }
    main->Core().CloseWithoutQuery = true;
}

// A command another part adds through the command provider: its item stands in its menu with
// its key and runs the provider's command from the menu and by its key; a provided row of the
// table (the notice on share kinds) runs the provider's command too.
TEST_F(MainWindowTest, AProvidersCommandAppearsInTheMenuAndRuns) {
    TCommandProvider commands;
    int extra = 0;
    int kinds = 0;
    MenuEntry item;
    item.Name = "mmiEkstra";
    item.Parent = "mmiHelp";
    item.Caption = "&Ekstra";
    item.Shortcut = "Ctrl+E";
    TfTreeMain* window = nullptr;
    commands.AddItem(item, [&extra, &window](MainCommandHost& host) {
        ++extra;
        window = MainWindowOf(host);
    });
    commands.Add(CommandKey::ShareTypesHelp, [&kinds](MainCommandHost&) { ++kinds; });
    ScopedPort<MainCommandProvider> installed(&commands);
    Start({});
    QAction* action = main->Action("mmiEkstra");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("&Ekstra"));
    EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    EXPECT_TRUE(main->Menu("mmiHelp")->actions().contains(action));
    action->trigger();
    EXPECT_EQ(extra, 1);
    EXPECT_EQ(window, main.get()) << "the command is given the window it runs in";
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(main.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(extra, 2);
    main->Action("Hjlptilaktietyper1")->trigger();
    EXPECT_EQ(kinds, 1);
    main->Core().CloseWithoutQuery = true;
}

// The three ways of selecting a tree node: with the tree's signals, asking Changing (which may
// refuse; Change is told in any case), and silently.
TEST(SelectTreeNode, Modes) {
    QTreeWidget tree;
    auto* a = new QTreeWidgetItem(&tree, {QStringLiteral("a")});
    auto* b = new QTreeWidgetItem(&tree, {QStringLiteral("b")});
    int emitted = 0;
    QObject::connect(&tree, &QTreeWidget::currentItemChanged, [&emitted] { ++emitted; });
    std::vector<std::string> calls;
    bool allow = true;
    TreeChangeHandlers handlers;
    handlers.Changing = [&](QTreeWidgetItem* n) {
        calls.push_back("changing " + n->text(0).toStdString());
        return allow;
    };
    handlers.Change = [&](QTreeWidgetItem* n) {
        calls.push_back("change " + n->text(0).toStdString());
    };
    struct Row {
        QTreeWidgetItem* node;
        int mode;
        bool allow;
        QTreeWidgetItem* current;
        int emitted;
        std::vector<std::string> calls;
    };
    const Row rows[] = {
        {a, 0, true, a, 1, {}},
        {b, 1, false, a, 0, {"changing b", "change b"}},
        {b, 1, true, b, 0, {"changing b", "change b"}},
        {a, 2, true, a, 0, {}},
    };
    for (const Row& r : rows) {
        emitted = 0;
        calls.clear();
        allow = r.allow;
        SelectTreeNode(r.node, tree, r.mode, handlers);
        EXPECT_EQ(tree.currentItem(), r.current) << r.mode;
        EXPECT_EQ(emitted, r.emitted) << r.mode;
        EXPECT_EQ(calls, r.calls) << r.mode;
    }
}

// --- The program's start ---

class ProgramStartTest : public MainWindowTest {
  protected:
    ProgramStartTest() {
        Write(ProgramDir() / kCalcLibraryFile);
        Write(ProgramDir() / "help" / "index.html", "<html></html>");
        Write(Root() / "sys" / "pbk2007.xml", "<postnumre/>");
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(Root().string()));
    }
    ~ProgramStartTest() override { QDir::setCurrent(previousDir_); }
    int Run(std::vector<std::string> params, const ProgramOptions& options) {
        std::vector<char*> argv;
        std::string program = "LyRo09";
        argv.push_back(program.data());
        for (std::string& p : params) argv.push_back(p.data());
        return ProgramMain(static_cast<int>(argv.size()), argv.data(), options);
    }
    // Answers the next message boxes in turn with these buttons, keeping their texts.
    void AnswerBoxes(std::vector<QMessageBox::StandardButton> answers) {
        if (answers.empty()) return;
        OnNextModal([this, answers](QWidget* w) mutable {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            boxes.push_back(box->text().toStdString());
            const QMessageBox::StandardButton answer = answers.front();
            answers.erase(answers.begin());
            AnswerBoxes(answers);
            // The Danish buttons are the box's own; found by their role.
            const QMessageBox::ButtonRole role =
                answer == QMessageBox::Yes ? QMessageBox::YesRole : QMessageBox::AcceptRole;
            for (QAbstractButton* b : box->buttons())
                if (box->buttonRole(b) == role) return b->click();
            FAIL() << "no button for the answer";
        });
    }
    // Starts the program as ABC, answering one box with OK, and closes its main window as soon
    // as it is up: whether it came up. The boxes' texts are kept on one line each.
    bool StartAndCloseAnsweringOk() {
        boxes.clear();
        bool mainWindow = false;
        ProgramOptions options;
        options.SplashMs = 0;
        options.OnMainWindow = [&](TfTreeMain& window) {
            mainWindow = true;
            window.Core().CloseWithoutQuery = true;
            window.close();
        };
        AnswerBoxes({QMessageBox::Ok});
        EXPECT_EQ(Run({"/O=ABC"}, options), 0);
        for (std::string& b : boxes) std::replace(b.begin(), b.end(), '\n', ' ');
        return mainWindow;
    }
    std::vector<std::string> boxes;

  private:
    QString previousDir_;
};

TEST_F(ProgramStartTest, ASecondProcessRaisesTheFirstAndWritesNothing) {
    Write(Root() / "1DLLLOG.TXT");
    int raised = -1;
    int secondExit = -1;
    bool settingsChanged = true;
    ProgramOptions options;
    options.SplashMs = 0;
    options.OnMainWindow = [&](TfTreeMain& window) {
        const auto stamp = [&] {
            std::string all;
            for (const auto& e : fs::recursive_directory_iterator(Root() / "config"))
                all += e.path().string() + std::to_string(e.is_regular_file() ? e.file_size() : 0);
            return all;
        };
        const std::string before = stamp();
        QProcess second;
        second.start(QStringLiteral(LYRO_PROGRAM_FILE), {});
        WaitUntil([&] { return second.state() == QProcess::NotRunning; },
                  "the second process to end");
        secondExit = second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -2;
        WaitUntil([&] { return window.property("RaisedBySecondInstance").toInt() > 0; },
                  "the second process's message to raise the window");
        raised = window.property("RaisedBySecondInstance").toInt();
        settingsChanged = stamp() != before;
        window.Core().CloseWithoutQuery = true;
        window.close();
    };
    // The initials given: no operator question.
    EXPECT_EQ(Run({"/O=ABC"}, options), 0);
    EXPECT_EQ(secondExit, 0);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(settingsChanged);
    // A stand-alone start removed the call log of the current folder.
    EXPECT_FALSE(fs::exists(Root() / "1DLLLOG.TXT"));
}

// The splash window of a stand-alone start stands its whole time, and the main window is made
// behind it meanwhile. A window the start opens while the splash stands (here a question from
// a hook) comes up only after the splash's time, with the splash gone, as after a plain wait;
// the rest of the start then follows it.
TEST_F(ProgramStartTest, TheSplashStandsItsTimeWhileTheStartGoesOn) {
    using Clock = std::chrono::steady_clock;
    constexpr int kSplashMs = 300;
    // Every window shown, with the milliseconds since the splash showed; the splash's end.
    class WindowLog : public QObject {
      public:
        std::vector<std::string> shown;
        std::vector<long> msAfterSplash;
        std::optional<long> splashGoneMs;
        bool mainMadeWhileSplash = false;

      protected:
        bool eventFilter(QObject* o, QEvent* e) override {
            auto* w = qobject_cast<QWidget*>(o);
            if (e->type() != QEvent::Show || !w || !w->isWindow()) return false;
            if (w->objectName() == QStringLiteral("fSplash")) {
                splashShown_ = Clock::now();
                connect(w, &QObject::destroyed, this, [this] {
                    splashGoneMs = Since();
                    mainMadeWhileSplash = fTreeMain() != nullptr;
                });
            }
            shown.push_back(w->objectName().toStdString());
            msAfterSplash.push_back(Since());
            return false;
        }

      private:
        long Since() const {
            return static_cast<long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - splashShown_)
                    .count());
        }
        Clock::time_point splashShown_ = Clock::now();
    };
    struct Row {
        const char* what;
        bool askWhileSplash;
        std::vector<std::string> shown;
        // Made behind the splash; a question cuts the splash's time short of that.
        bool mainMadeWhileSplash;
    };
    const Row rows[] = {
        {"plain start", false, {"fSplash", "fTreeMain"}, true},
        {"a question during the splash", true, {"fSplash", "fStartQuestion", "fTreeMain"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WindowLog log;
        qApp->installEventFilter(&log);
        ProgramOptions options;
        options.SplashMs = kSplashMs;
        if (row.askWhileSplash)
            options.AddHooks = [](MainWindowHooks&) {
                QMessageBox box(QMessageBox::Question, QStringLiteral("LyRo09"),
                                QStringLiteral("Fortsæt?"), QMessageBox::Ok);
                box.setObjectName(QStringLiteral("fStartQuestion"));
                OnNextModal([](QWidget* w) { static_cast<QMessageBox*>(w)->accept(); });
                box.exec();
            };
        options.OnMainWindow = [](TfTreeMain& window) {
            window.Core().CloseWithoutQuery = true;
            window.close();
        };
        EXPECT_EQ(Run({"/O=ABC"}, options), 0);
        qApp->removeEventFilter(&log);
        EXPECT_EQ(log.shown, row.shown);
        ASSERT_TRUE(log.splashGoneMs.has_value());
        EXPECT_GE(*log.splashGoneMs, kSplashMs);
        EXPECT_EQ(log.mainMadeWhileSplash, row.mainMadeWhileSplash);
        // Nothing else came up before the splash's end.
        for (std::size_t i = 1; i < log.shown.size(); ++i)
            EXPECT_GE(log.msAfterSplash[i], *log.splashGoneMs) << log.shown[i];
    }
}

TEST_F(ProgramStartTest, AnIncompleteInstallationEndsWithOne) {
    fs::remove(Root() / "sys" / "pbk2007.xml");
    bool mainWindow = false;
    ProgramOptions options;
    options.SplashMs = 0;
    options.OnMainWindow = [&](TfTreeMain&) { mainWindow = true; };
    AnswerBoxes({QMessageBox::Ok, QMessageBox::Ok});
    EXPECT_EQ(Run({}, options), 1);
    EXPECT_FALSE(mainWindow);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("pbk2007.xml"), std::string::npos) << boxes[0];
    EXPECT_EQ(boxes[1], "Programinstallationen er ikke komplet. Programmet afbrydes.");
}

// A settings folder that cannot be made ends the start with its one box and the code 1, never
// with an abort.
TEST_F(ProgramStartTest, ASettingsFolderThatCannotBeMadeEndsWithOne) {
    const fs::path config = Root() / "config";
    const std::string folder = RegistryFolder();
    fs::remove_all(config);
    Write(config, "not a folder");
    bool mainWindow = false;
    ProgramOptions options;
    options.SplashMs = 0;
    options.OnMainWindow = [&](TfTreeMain&) { mainWindow = true; };
    AnswerBoxes({QMessageBox::Ok});
    EXPECT_EQ(Run({}, options), 1);
    EXPECT_FALSE(mainWindow);
    // The box lays its text out in lines, each path whole on one.
    for (std::string& b : boxes) std::replace(b.begin(), b.end(), '\n', ' ');
    EXPECT_EQ(boxes,
              std::vector<std::string>{"Programmets indstillinger kan ikke gemmes i mappen " +
                                       folder + ", fordi " + config.string() +
                                       " er en fil og ikke en mappe. Programmet afbrydes."});
    fs::remove(config);
}

// A settings file the program cannot read (cut, other bytes, a folder in its place) is named in
// one box and the program starts after it, its main window up; the damaged file is kept beside.
TEST_F(ProgramStartTest, ADamagedSettingsFileIsNamedInOneBoxAndTheProgramStarts) {
    const fs::path registry = RegistryFolder();
    const fs::path hive = registry / "HKEY_CURRENT_USER.reg";
    const std::string good = "LYRO-REGISTRY 1\nK\tSoftware\nK\tSoftware\\Tavlund Informatik\n";
    struct Case {
        const char* what;
        std::string bytes;  // empty: a folder in the file's place
        const char* cause;
    };
    const Case cases[] = {
        {"cut", good.substr(0, good.size() - 8), "filen slutter midt i linje 3"},
        {"other bytes", std::string(200, '\xA7'), "den er ikke en indstillingsfil"},
        {"a folder", "", "der står en mappe i stedet for filen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(registry);
        fs::create_directories(registry);
        if (c.bytes.empty())
            fs::create_directories(hive);
        else
            Write(hive, c.bytes);
        EXPECT_TRUE(StartAndCloseAnsweringOk());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind("Programmets indstillingsfil " + hive.string() +
                                     " er beskadiget: " + c.cause + ".",
                                 0),
                  0u)
            << boxes[0];
        std::vector<fs::path> kept;
        for (const auto& e : fs::directory_iterator(registry))
            if (e.path().extension() == ".beskadiget") kept.push_back(e.path());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_NE(boxes[0].find(kept[0].string()), std::string::npos) << boxes[0];
        if (c.bytes.empty())
            EXPECT_TRUE(fs::is_directory(kept[0]));
        else
            EXPECT_EQ(Read(kept[0]), c.bytes);
        EXPECT_TRUE(fs::is_regular_file(hive));
    }
}

// A settings file the program cannot read at all (here a link that leads to itself) is named in
// one box with the cause, the program starts on the defaults, its main window up, and the file
// is left as it is.
TEST_F(ProgramStartTest, ASettingsFileThatCannotBeReadIsNamedInOneBoxAndTheProgramStarts) {
    const fs::path registry = RegistryFolder();
    const fs::path hive = registry / "HKEY_CURRENT_USER.reg";
    fs::remove_all(registry);
    fs::create_directories(registry);
    fs::create_symlink(hive.filename(), hive);
    EXPECT_TRUE(StartAndCloseAnsweringOk());
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_EQ(boxes[0].rfind("Programmets indstillingsfil " + hive.string() +
                                 " kan ikke læses, fordi " + IoCodeText(ELOOP) + ".",
                             0),
              0u)
        << boxes[0];
    EXPECT_TRUE(fs::is_symlink(hive));
    EXPECT_EQ(fs::read_symlink(hive), hive.filename());
    EXPECT_EQ(std::distance(fs::directory_iterator(registry), fs::directory_iterator()), 1);
    fs::remove_all(registry);
}

TEST_F(ProgramStartTest, ReturningToTheTaxProgramEndsWithZero) {
    bool mainWindow = false;
    ProgramOptions options;
    options.SplashMs = 0;
    options.OnMainWindow = [&](TfTreeMain&) { mainWindow = true; };
    AnswerBoxes({QMessageBox::Yes});
    EXPECT_EQ(Run({"/W=4", "/K=" + (Root() / "data" / "2009" / "99.9D1").string()}, options), 0);
    EXPECT_FALSE(mainWindow);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Vil du vende tilbage til LY:Zira?"), std::string::npos);
}

// The window's message service reports a failed calculation as the bridge does: the apology
// with the failure over the main window, and a line in the error log.
TEST(MainWindowServices, AFailingCalculationIsReportedByTheBridge) {
    QtMessageService service;
    ScopedMessageService installed(&service);
    const std::size_t lines = TErrLogger::Count();
    std::string shown;
    OnNextModal([&shown](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        shown = box->text().toStdString();
        box->buttons().front()->click();
    });
    Ui().ReportCalcError(std::runtime_error("DllBeregnAvanceAktie: udenfor"));
    EXPECT_TRUE(
        shown.starts_with("Der er opstået en utilsigtet fejl ved følgende "
                          "beregningsrutine:"))
        << shown;
    EXPECT_NE(shown.find("DllBeregnAvanceAktie: udenfor"), std::string::npos);
    EXPECT_EQ(TErrLogger::Count(), lines + 1);
}

TEST(Splash, ShowsVersionAndRights) {
    TfSplash splash;
    splash.ShowVersion("1.20 build 17 and more");
    splash.show();
    EXPECT_EQ(splash.labVersion->text(), QStringLiteral("Version 1.20 build 1"));
    EXPECT_NE(splash.labCopy->text().indexOf(QStringLiteral("2008..2009")), -1);
    SaveShot(&splash, "fSplash");
}

}  // namespace
}  // namespace lyro::app::mainwindow_test
