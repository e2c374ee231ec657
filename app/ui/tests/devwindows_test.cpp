// The developer menu's windows and tree views offscreen, as a developer uses them: the harness
// window against the real calculation library (a repetition text that is no number, runs with
// and without "Overskriv", the module boxes), the text window with the record sizes, the text
// log, Escape and the right button, the XML window with a missing and a present file, and the
// transfer-field and share-limit views in a tree.
#include "app/ui/devwindows.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "app/core/screen.h"
#include "app/core/testing/recording_services.h"
#include "app/ui/earlieryeardlg.h"
#include "app/ui/testing/uitest.h"
#include "bridge/calldll.h"
#include "bridge/customerfile.h"
#include "bridge/data2nq.h"
#include "bridge/data2sk.h"
#include "bridge/loaders.h"
#include "bridge/ro2009api.h"
#include "bridge/transferslot.h"
#include "bridge/transferview.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/fake_runcontext.h"
#include "store/util/exception.h"

namespace lyro::app {
namespace {

namespace fs = std::filesystem;
using testing::OnNextModal;

// Counts the lines of a text that start with prefix.
int DevLinesStartingWith(const QString& text, const QString& prefix) {
    // Adding the bool counts 1 for a matching line and 0 otherwise. The match is case-sensitive
    // and anchored at the line's start, so leading spaces in prefix count too.
    int n = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) n += line.startsWith(prefix);
    return n;
}

// The current folder moved to folder for the object's lifetime.
class DevInFolder {
  public:
    // The initialiser list runs before the body, so previous_ holds the old folder by the time the
    // folder changes. The current folder belongs to the whole process, so it has to be put back or
    // later tests would resolve relative names here.
    explicit DevInFolder(const fs::path& folder) : previous_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~DevInFolder() { fs::current_path(previous_); }

  private:
    fs::path previous_;
};

// Member order matters here. root_ is built from dir_, and each scoped installer stands after the
// object it points to. Destruction runs in reverse, so the message service, the run context and
// the library are uninstalled before they are destroyed.
class DevWindowsTest : public ::testing::Test {
  protected:
    DevWindowsTest() : root_(dir_.path().toStdString()) {
        // Only the name is set; the fixture creates no such file. The folder is temporary, so a
        // test that saves the customer writes there and the file goes away with dir_.
        ctx.FileName = (root_ / "12345.9D1").string();
        ctx.Operator = "ABC";
    }

    QTemporaryDir dir_;
    fs::path root_;
    testing::ScriptedMessageService ui;
    ScopedMessageService scopedMessages{&ui};
    lyro::testing::FakeRunContext ctx;
    ScopedPort<RunContext> scopedContext{&ctx};
    std::unique_ptr<TKunde> kunde =
        lyro::testing::CustomerBuilder().Civilstand(1).GiftHeleAaret(0).Build();
    TCallDll dll{LinkedRO2009Api()};
    ScopedCallDll installed{dll};
};

// --- TfTest ---

TEST_F(DevWindowsTest, TestWindowOpensWithItsDefaultsAndTheModuleBoxesTickTheirTests) {
    TfTest w(kunde.get());
    w.show();
    EXPECT_EQ(w.size(), QSize(ScaleByDpi(680), ScaleByDpi(575)));
    EXPECT_EQ(w.pcTest->currentWidget(), w.tsTestudvalg);
    EXPECT_EQ(w.pcTest->tabText(0), QStringLiteral("Testudvalg"));
    EXPECT_EQ(w.pcTest->tabText(1), QStringLiteral("Resultat"));
    EXPECT_EQ(w.eAntal->text(), QStringLiteral("25"));
    // Exactly one box starts ticked, the NQ transfer test; the caption in the failure text names
    // the box that differs.
    for (int k = 0; k < kDllTestCount; ++k)
        EXPECT_EQ(w.cbTests[k]->isChecked(), k == dtOverfoerNQSkat) << kDllTestCaptions[k];
    EXPECT_TRUE(w.cbOverskriv->isChecked());
    EXPECT_FALSE(w.cbFoerstePapir->isChecked());
    EXPECT_TRUE(w.btnTest->isVisible());
    EXPECT_FALSE(w.btnTestAlle->isVisible());
    testing::SaveShot(&w, QStringLiteral("ftest"));

    // One character per box in the order of cbTests, so a single string comparison covers all 16
    // boxes and shows which position went wrong.
    auto ticked = [&] {
        std::string s;
        for (QCheckBox* box : w.cbTests) s += box->isChecked() ? '1' : '0';
        return s;
    };
    // The share module ticks positions 0 to 8 and leaves the others alone: the 1 at position 15 is
    // the NQ test, ticked from the start.
    w.cbAktieModul->click();
    EXPECT_EQ(ticked(), "1111111110000001");
    // The bond module adds positions 9 to 14, which together with the nine share tests and the NQ
    // test gives all 16.
    w.cbObligationModul->click();
    EXPECT_EQ(ticked(), "1111111111111111");
    // A second click on a module box unticks its own nine tests only; the six bond tests and the
    // NQ test keep their ticks.
    w.cbAktieModul->click();
    EXPECT_EQ(ticked(), "0000000001111111");
    // "Test alle" sets both modules and the NQ test.
    w.cbTestAlle->click();
    EXPECT_EQ(ticked(), "1111111111111111");
    w.cbTestAlle->click();
    EXPECT_EQ(ticked(), "0000000000000000");
    // The box means "first paper only", so ticking it turns AllPapers off in the selection handed
    // to a run.
    w.cbFoerstePapir->click();
    EXPECT_FALSE(w.Selection().AllPapers);
}

TEST_F(DevWindowsTest, TestRunsAsOftenAsTheEditSaysAndNotAtAllForNoNumber) {
    TfTest w(kunde.get());
    w.show();
    // A run leaves the window on the result page, so the selection page is brought back before
    // typing. selectAll makes the keys replace the old number instead of being added to it.
    auto typeRepetitions = [&](const char* text) {
        w.pcTest->setCurrentWidget(w.tsTestudvalg);
        w.eAntal->selectAll();
        QTest::keyClicks(w.eAntal, QString::fromLatin1(text));
    };

    typeRepetitions("2x");
    QTest::mouseClick(w.btnTest, Qt::LeftButton);
    // ASSERT rather than EXPECT, since the next check reads Messages[0], which must exist.
    ASSERT_EQ(ui.Texts(), std::vector<std::string>{"'2x' er ikke en gyldig heltalsværdi"});
    EXPECT_EQ(ui.Messages[0].Type, mtError);
    // The page changes to the results even though nothing ran; the empty memo and the empty
    // progress label are what show that no run was made.
    EXPECT_EQ(w.pcTest->currentWidget(), w.tsResultat);
    EXPECT_TRUE(w.memResultat->toPlainText().isEmpty());
    EXPECT_TRUE(w.labProgress->text().isEmpty());

    // "Overskriv" ticked: the memo holds the last run only.
    ui.Messages.clear();
    typeRepetitions("2");
    QTest::mouseClick(w.btnTest, Qt::LeftButton);
    EXPECT_TRUE(ui.Messages.empty());
    // The label counts finished runs against the number asked for, so both runs were made although
    // the memo below shows one.
    EXPECT_EQ(w.labProgress->text(), QStringLiteral("2 af 2"));
    const QString oneRun = w.memResultat->toPlainText();
    EXPECT_EQ(DevLinesStartingWith(oneRun, QStringLiteral("      Testfil: 12345.9D1, d. ")), 1);
    EXPECT_EQ(DevLinesStartingWith(oneRun, QStringLiteral("OK    BeregnOverfoerNQSkat")), 1);
    EXPECT_EQ(DevLinesStartingWith(oneRun, QStringLiteral("---GENERELLE kald")), 1);
    // A customer without papers has no share or bond section.
    EXPECT_EQ(DevLinesStartingWith(oneRun, QStringLiteral("---AKTIE")), 0);
    EXPECT_EQ(DevLinesStartingWith(oneRun, QStringLiteral("ERROR")), 0);

    // Without it the runs add up.
    w.cbOverskriv->click();
    typeRepetitions("3");
    QTest::mouseClick(w.btnTest, Qt::LeftButton);
    EXPECT_EQ(w.labProgress->text(), QStringLiteral("3 af 3"));
    // One "Testfil" line is left from the overwritten runs above and three new runs add one each:
    // 1 + 3 = 4.
    EXPECT_EQ(DevLinesStartingWith(w.memResultat->toPlainText(), QStringLiteral("      Testfil:")),
              4);
    testing::SaveShot(&w, QStringLiteral("ftest_resultat"));
}

// --- TfDllMemo ---

TEST_F(DevWindowsTest, DllMemoShowsRecordSizesTextAndLogAndClosesOnEscapeOrRightButton) {
    TfDllMemo m;
    EXPECT_EQ(m.windowTitle(), QStringLiteral("fDllMemo"));
    m.ShowText("Linje 1\r\nLinje 2");
    EXPECT_EQ(m.Memo->toPlainText(), QStringLiteral("Linje 1\nLinje 2"));

    m.RecordSizeTest(LinkedRO2009Api());
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Test af kommunikation mellem EXE og DLL"));
    // One block per line of the report, so a record added to or taken from the list changes this
    // number.
    EXPECT_EQ(m.Memo->blockCount(), 41);
    // A star at the start of a line marks a record whose size differs between the two sides; the
    // linked library has none.
    EXPECT_EQ(DevLinesStartingWith(m.Memo->toPlainText(), QStringLiteral("* ")), 0);
    m.resize(ScaleByDpi(600), ScaleByDpi(700));
    m.show();
    testing::SaveShot(&m, QStringLiteral("fdllmemo"));

    // A library that lays out TDekSalgLinie differently.
    RO2009Api other = LinkedRO2009Api();
    // The replacement lets the real library fill in every size first and then changes one entry,
    // so exactly one record can differ. Index 35 is the entry reported as TDekSalgLinie, which
    // ties this number to the order of the size table.
    other.RecordSize = [](TDekCheckSizeof* sizes) {
        LinkedRO2009Api().RecordSize(sizes);
        sizes->Size[35] = 62;
    };
    m.RecordSizeTest(other);
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Test af kommunikation mellem EXE og DLL (ERRORS: 1 "
                                              "stk. - markeret med *)"));
    EXPECT_EQ(DevLinesStartingWith(m.Memo->toPlainText(), QStringLiteral("* TDekSalgLinie")), 1);

    {
        // The log is looked up by a relative name, so the current folder must be the temporary one
        // while ShowLogFile runs. The block's end restores it.
        DevInFolder here(root_);
        // With no log present the call creates an empty one instead of failing.
        m.ShowLogFile();
        EXPECT_TRUE(m.Memo->toPlainText().isEmpty());
        EXPECT_TRUE(fs::exists(root_ / kTextCallLogFile));
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // it is read. Binary mode keeps the CR LF pairs as written, and the last pair must not
        // show up as an extra empty line.
        std::ofstream(root_ / kTextCallLogFile, std::ios::binary) << "CreateGlobals\r\nFree\r\n";
        m.ShowLogFile();
        EXPECT_EQ(m.Memo->toPlainText(), QStringLiteral("CreateGlobals\nFree"));
    }

    // A left click stays, a right click in the memo closes; so does Escape.
    QTest::mouseClick(m.Memo->viewport(), Qt::LeftButton);
    EXPECT_TRUE(m.isVisible());
    QTest::mouseClick(m.Memo->viewport(), Qt::RightButton);
    EXPECT_FALSE(m.isVisible());
    // exec blocks until the dialog closes, so the key press has to be queued beforehand.
    OnNextModal([&](QWidget*) { QTest::keyClick(m.Memo, Qt::Key_Escape); });
    EXPECT_EQ(m.exec(), QDialog::Rejected);
}

// --- TfXMLMemo ---

TEST_F(DevWindowsTest, XmlMemoLoadsTheLogOrRaisesForAMissingFile) {
    TfXMLMemo x;
    EXPECT_EQ(x.windowTitle(), QStringLiteral("fXMLMemo"));
    const fs::path file = root_ / "DLLDATALOG.XML";
    // ADD_FAILURE catches the case where no exception comes at all, which the catch block alone
    // would let pass.
    try {
        x.LoadFromFile(file.string());
        ADD_FAILURE() << "a missing file loaded";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), 2);
    }

    std::ofstream(file, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DLLDATALOG>\r\n  <Kald Navn=\"Grænse\"/>"
           "\r\n</DLLDATALOG>\r\n";
    x.LoadFromFile(file.string());
    // Four lines were written; the line break after the last one adds no fifth block.
    EXPECT_EQ(x.Memo->blockCount(), 4);
    // Blocks count from 0, so 2 is the third line. Its "æ" comes back intact only if the file is
    // read as UTF-8.
    EXPECT_EQ(x.Memo->document()->findBlockByNumber(2).text(),
              QStringLiteral("  <Kald Navn=\"Grænse\"/>"));
    OnNextModal([&](QWidget* w) {
        testing::SaveShot(w, QStringLiteral("fxmlmemo"));
        QTest::keyClick(x.Memo, Qt::Key_Escape);
    });
    EXPECT_EQ(x.exec(), QDialog::Rejected);
}

// --- The tree views ---

class DevTreeTest : public DevWindowsTest {
  protected:
    // The load list is created before the loaders are registered and freed in the destructor, so
    // each test starts with its own list.
    DevTreeTest() {
        CreatePrvdLoadList();
        RegisterCustomerFileLoaders();
        // Returns true on success, the opposite sense of the failed flag that WriteCustomerFile
        // sets. The entries in calls let a test check the order in which a view uses its hooks.
        hooks.SaveCustomer = [this] {
            calls.push_back("save");
            bool failed = false;
            WriteCustomerFile(ctx.FileName, *kunde, true, failed);
            return !failed;
        };
        hooks.ShowEmptyPanel = [this] { calls.push_back("pnlEmpty"); };
        // An item built with the tree as parent adds itself and is owned by the tree. This old
        // node shows whether a view clears the tree before filling it.
        new QTreeWidgetItem(&tree, QStringList(QStringLiteral("gammel")));
    }
    ~DevTreeTest() override { FreePrvdLoadList(); }

    QTreeWidget tree;
    TransferFieldsHooks hooks;
    std::vector<std::string> calls;
};

TEST_F(DevTreeTest, ZiraNqTestFillsTheTreeFromTheSavedFileAndExpandsTheFirstNode) {
    // Replaces the computation while the object lives, so the tree shows known amounts instead of
    // the library's results.
    ScopedTransferComputation computation([](TKunde&, TAPData2NqObj& nq, TASData2SkObj& sk) {
        sk.Beloeb[6] = 1234.5;
        sk.Beloeb[17] = -7.125;
        nq.AddAktie(nullptr).SetTekst("Novo B");
    });
    SkatNqTest(&tree, &dll, *kunde, hooks);
    // The save must come before the panel is emptied, since a save that fails has to leave the
    // panel alone.
    EXPECT_EQ(calls, (std::vector<std::string>{"save", "pnlEmpty"}));
    EXPECT_TRUE(ui.Messages.empty());
    // Four nodes and not five: the old "gammel" node is gone.
    ASSERT_EQ(tree.topLevelItemCount(), 4);
    QTreeWidgetItem* first = tree.topLevelItem(0);
    EXPECT_EQ(first->text(0), QStringLiteral("Felter til LY:Zira (dll: _BeregnOverfoerNQSkat)"));
    EXPECT_TRUE(first->isExpanded());
    ASSERT_EQ(first->childCount(), 13);
    // Beloeb[6] and Beloeb[17] land side by side in this row, with a decimal comma and two
    // decimals. -7.125 becomes -7,13, so a half is rounded away from zero.
    EXPECT_EQ(first->child(1)->text(0),
              QStringLiteral("214:  1234,50      -7,13        KapIndkUdenIndeholdtSkat"));
    QTreeWidgetItem* aktier = tree.topLevelItem(1);
    EXPECT_EQ(aktier->text(0), QStringLiteral("Aktier"));
    EXPECT_FALSE(aktier->isExpanded());
    ASSERT_EQ(aktier->childCount(), 1);
    EXPECT_EQ(aktier->child(0)->text(0), QStringLiteral("Aktie 1: Novo B"));
    EXPECT_EQ(tree.topLevelItem(2)->text(0), QStringLiteral("Obligationer"));
    EXPECT_EQ(tree.topLevelItem(3)->text(0), QStringLiteral("Investeringsbeviser"));

    // A failing save: the message over the main window, the tree as it was.
    hooks.SaveCustomer = []() -> bool { throw Exception("Disken er fuld"); };
    // Unlike a false return, an exception from the save is caught here and shown as the view's own
    // error text.
    ShowTransferFieldsTree(&tree, &dll, *kunde, hooks);
    ASSERT_EQ(ui.Texts(), std::vector<std::string>{kTransferFieldsError});
    EXPECT_EQ(ui.Messages[0].Type, mtError);
    EXPECT_EQ(ui.Messages[0].Owner, nullptr);
    EXPECT_EQ(tree.topLevelItemCount(), 4);

    // A save that fails and tells so itself (the Save command's one box): the view shows no
    // second message, leaves the panel and the tree as they were.
    ui.Messages.clear();
    calls.clear();
    hooks.SaveCustomer = [this] {
        calls.push_back("save");
        ShowMessageDlgCentered("Kunden kunde ikke gemmes i \"kunde.ro9\": disken er fuld.", mtError,
                               mbOK);
        return false;
    };
    ShowTransferFieldsTree(&tree, &dll, *kunde, hooks);
    // Without a "pnlEmpty" entry the view stopped straight after the save returned false.
    EXPECT_EQ(calls, std::vector<std::string>{"save"});
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{
                              "Kunden kunde ikke gemmes i \"kunde.ro9\": disken er fuld."});
    EXPECT_EQ(tree.topLevelItemCount(), 4);
}

TEST_F(DevTreeTest, ShareLimitViewShowsTheStructureUnderAnExpandedRoot) {
    // One person with two shares and two dates, which gives the counts 1, 2, 2 and 2 in the lines
    // below.
    lyro::testing::AddGraenser(*kunde, 1, {"DK0010274414", "DK0060534915"},
                               {lyro::testing::Day(2009, 1, 1), lyro::testing::Day(2009, 6, 1)});
    ShowAktieGraenserTree(&tree, *kunde, hooks.ShowEmptyPanel);
    EXPECT_EQ(calls, std::vector<std::string>{"pnlEmpty"});
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree.topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("Indholdet af Kunde.AktieGranserPerson"));
    EXPECT_TRUE(root->isExpanded());
    QStringList lines;
    for (int i = 0; i < root->childCount(); ++i) lines << root->child(i)->text(0);
    EXPECT_EQ(lines, (QStringList{"Antal personer: 1", "Antal datoer p1: 2", "Antal aktier p1: 2",
                                  "Antal grænser på 1. aktie: 2", "Aktie 1: ", "Aktie 2: "}));
    // The four count lines take children 0 to 3, so child 4 is the first share; it has one child
    // per date.
    ASSERT_EQ(root->child(4)->childCount(), 2);
    EXPECT_EQ(root->child(4)->child(1)->text(0), QStringLiteral("Kurs index 1: 101,00"));
}

// --- The transfer's file chooser ---

TEST_F(DevWindowsTest, TransferChooserGivesTheFileOnOkAndNothingOnCancel) {
    // Same name as the current file but with the extension 8D1 instead of 9D1. The file is really
    // created, so the chosen path exists when OK is pressed.
    const std::string earlier = (root_ / "12345.8D1").string();
    std::ofstream(earlier) << "x";
    struct Case {
        const char* button;
        std::optional<std::string> chosen;
    };
    // Both cases type the same path, so the Cancel case shows that text already typed is dropped.
    for (const Case& c : {Case{"btnOK", earlier}, Case{"btnCancel", std::nullopt}}) {
        // Queued anew in each round, before the chooser opens its modal dialog. The static_cast
        // relies on that dialog being the next modal window, and the button is found by its object
        // name.
        OnNextModal([&](QWidget* w) {
            auto* dlg = static_cast<TfOverfoerData*>(w);
            dlg->eFil->selectAll();
            QTest::keyClicks(dlg->eFil, QString::fromStdString(earlier));
            QTest::mouseClick(w->findChild<QPushButton*>(QLatin1String(c.button)), Qt::LeftButton);
        });
        EXPECT_EQ(ChooseEarlierYearFile(ctx.FileName), c.chosen) << c.button;
    }
}

}  // namespace
}  // namespace lyro::app
