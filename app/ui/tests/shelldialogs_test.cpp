// The about box, the two notices, the portal search dialog and the earlier-year dialogs
// offscreen: what they show, what their links and buttons hand to the launcher, the settings,
// the core's search and the customer file, with a scripted open dialog behind "Gennemse...".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/core/testing/recording_services.h"
#include "app/ui/earlieryeardlg.h"
#include "app/ui/notices.h"
#include "app/ui/searchdlg.h"
#include "app/ui/testing/uitest.h"
#include "store/prvd/smallblocks.h"
#include "store/prvd/stamdata.h"
#include "store/prvd/stamdatarec.h"
#include "store/settings/regini.h"
#include "store/settings/sysregi.h"
#include "store/util/worddate.h"
#include "window/testing/tabchain.h"

namespace lyro::app {
namespace {

namespace fs = std::filesystem;
using testing::OnNextModal;

// Base of the dialog tests in this file. Messages go to a scripted service and links to a
// recording launcher, so a test can read what a dialog sent out without a browser or mail program
// starting.
class ShellDialogsTest : public ::testing::Test {
  protected:
    ShellDialogsTest() : root_(dir_.path().toStdString()) {}
    ~ShellDialogsTest() override {
        for (const char* name : {"Mail", "Web", "PortalHost"})
            DeleteRegDBValue(0, RegDBAppKey("Support"), name);
    }
    // The tests call this before they build the dialog or start the search that is to use the
    // value.
    static void SetSupport(const char* name, const std::string& value) {
        WriteStrToRegDB(0, RegDBAppKey("Support"), name, value);
    }
    // Only joins the names and creates nothing, so a test can also use it to name a file that does
    // not exist.
    std::string Path(const std::string& rel) const { return (root_ / rel).string(); }
    // A file with any content (parents made); its path.
    std::string Write(const std::string& rel) const {
        // An ofstream does not create missing folders, so the parents must come first.
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << "x";
        return Path(rel);
    }
    // A customer file whose master data starts its income year on 1 January of incomeYear.
    std::string Customer(const std::string& rel, int incomeYear) const {
        fs::create_directories((root_ / rel).parent_path());
        TPrvdStamdataObj master;
        // For incomeYear 2009 the date text is "01.01.2009". The year is stored in the master data
        // and is independent of the digit in the file's name, so a test can make the two disagree.
        SetRecWord(master.Rec(), stamdata::IndkomstStart,
                   DateStrToWordDate("01.01." + std::to_string(incomeYear)));
        // EXPECT, because ASSERT cannot be used in a function that returns a value. The path is
        // returned even if the write failed.
        EXPECT_TRUE(WriteStamdata(Path(rel), master));
        return Path(rel);
    }

    // dir_ must stay ahead of root_, which is initialised from its path. In the same way the two
    // recorders stand ahead of the scoped objects that point to them and are destroyed after them.
    QTemporaryDir dir_;
    fs::path root_;
    testing::ScriptedMessageService ui;
    testing::RecordingUrlLauncher launcher;
    ScopedMessageService scopedMessages{&ui};
    ScopedUrlLauncher scopedLauncher{&launcher};
};

// --- The about box ---

TEST_F(ShellDialogsTest, AboutBoxShowsVersionsAndOpensItsLinks) {
    SetSupport("Mail", "support@kontor.dk");
    SetSupport("Web", "http://www.kontor.dk");
    SetSupport("Telefon", "12 34 56 78");
    // The first text appears twice: the version label shows it up to the parenthesis, "1.20 build
    // 17", while the tooltip on Image2 has it whole with the dll version.
    TfAboutNy box("1.20 build 17 (dll: 5.70)", "830");
    box.show();
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Om LY:Duderuvavo 2009..."));
    EXPECT_EQ(box.labVersion->text(), QStringLiteral("Version 1.20 build 17"));
    EXPECT_EQ(box.labTelefonnr->text(), QStringLiteral("Tlf.  12 34 56 78"));
    EXPECT_EQ(box.Image2->toolTip(),
              QStringLiteral("Benytter libRO2009.so version 1.20 build 17 (dll: 5.70)"));
    EXPECT_EQ(box.ImageHint->toolTip(),
              QStringLiteral("Den loadede datafil blev loadet fra filversion 830"));
    EXPECT_EQ(box.HelpContext, 1451);
    testing::SaveShot(&box, QStringLiteral("aboutny"));
    QTest::mouseClick(box.labEmail, Qt::LeftButton);
    QTest::mouseClick(box.WWWlINK, Qt::LeftButton);
    // The mail address gets "mailto:" in front and the web address is handed on as it was set.
    EXPECT_EQ(launcher.urls,
              (std::vector<std::string>{"mailto:support@kontor.dk", "http://www.kontor.dk"}));
    // By keys: Tab walks the two links; Enter and Space follow them.
    box.activateWindow();
    // Key focus needs an active window, so the test waits for that before it walks the links.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    box.labEmail->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(lyro::testing::TabChain(), (std::vector<std::string>{"labEmail", "WWWlINK"}));
    QTest::keyClick(box.labEmail, Qt::Key_Return);
    QTest::keyClick(box.WWWlINK, Qt::Key_Space);
    // Two clicks and two key presses make four launches. The last is the web address, so Space
    // followed the link that had the key and not the mail link.
    EXPECT_EQ(launcher.urls.size(), 4u);
    EXPECT_EQ(launcher.urls.back(), "http://www.kontor.dk");
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
}

// A contact detail the office has not set drops its line (no telephone number is made up);
// with none, "Support:" goes too.
TEST_F(ShellDialogsTest, AboutBoxDropsEmptyContactLines) {
    struct Row {
        std::string mail, web, phone;
        bool mailShown, webShown, phoneShown;
    } rows[] = {
        {"a@b.dk", "", "", true, false, false},
        {"", "www.b.dk", "", false, true, false},
        {"", "", "12 34 56 78", false, false, true},
        {"", "", "", false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mail + "|" + row.web + "|" + row.phone);
        SetSupport("Mail", row.mail);
        SetSupport("Web", row.web);
        SetSupport("Telefon", row.phone);
        // A new box for each row, built after the three settings have been written.
        TfAboutNy box("", "");
        box.show();
        // isVisible is true only for a widget whose window is shown too, so the box has to be open
        // before these checks.
        EXPECT_EQ(box.labEmail->isVisible(), row.mailShown);
        EXPECT_EQ(box.Label1->isVisible(), row.mailShown);
        EXPECT_EQ(box.WWWlINK->isVisible(), row.webShown);
        EXPECT_EQ(box.labTelefonnr->isVisible(), row.phoneShown);
        // Label4 goes with any one of the three details: a row with just a web address shows it,
        // and the last row, with none, hides it.
        EXPECT_EQ(box.Label4->isVisible(), row.mailShown || row.webShown || row.phoneShown);
    }
}

// --- The notices ---

TEST_F(ShellDialogsTest, SkatBemShowsItsParagraphsAndRemembersTheCheckBox) {
    // Sets a known starting value, so the box is unticked below whatever an earlier run stored.
    WriteBoolToRegDB(0, RegDBAppKey("DefaultSetting"), "AfslutningsinfoVedOpstartViaSkat", false);
    {
        // The block ends this notice's life before the setting is read and a second notice is
        // built, so the tick found there comes from the stored setting.
        TfSkatBem notice;
        notice.show();
        EXPECT_EQ(notice.windowTitle(),
                  QStringLiteral("Bemærkninger vedr. overførsler til LY:Zira"));
        EXPECT_TRUE(notice.btnCancel->isHidden());
        EXPECT_EQ(notice.lblIntro->text(),
                  QStringLiteral("Følgende forhold bør bemærkes i relation til overførslen af data "
                                 "fra LY:Duderuvavo til LY:Zira og NQ (regnskabsmodulet):"));
        // Paragraphs are parted by a blank line, hence the split at two line breaks. The count is
        // asserted because the checks below index the list.
        const QStringList paragraphs = notice.reNotice->toPlainText().split(QStringLiteral("\n\n"));
        ASSERT_EQ(paragraphs.size(), 3);
        EXPECT_TRUE(paragraphs[0].startsWith(
            QStringLiteral("Udenlandske aktier/aktiebaserede investeringsforeningsbeviser "
                           "overføres ikke.")));
        EXPECT_TRUE(paragraphs[0].endsWith(QStringLiteral(
            "Fordelingen af gevinst/tab mellem dansk og udenlandsk indkomst har dog ingen "
            "betydning for den endelige skatteberegning.")));
        EXPECT_EQ(paragraphs[1], QStringLiteral("Gevinst, tab, genvundne afskrivninger samt "
                                                "kildeartsbegrænsede tab vedrørende ejendomme "
                                                "overføres ikke."));
        EXPECT_EQ(paragraphs[2], QStringLiteral("Kildeartsbegrænsede tab i relation til "
                                                "værdipapirer overføres ikke. Disse "
                                                "håndteres/indtastes i LY:Zira."));
        EXPECT_FALSE(notice.chkVisIkke->isChecked());
        testing::SaveShot(&notice, QStringLiteral("skatbem"));
        notice.chkVisIkke->click();
        // The tick is stored by OK. Further down the box is unticked and left with Escape, and the
        // setting stays true.
        QTest::mouseClick(notice.btnOK, Qt::LeftButton);
        EXPECT_FALSE(notice.isVisible());
    }
    EXPECT_TRUE(SkatBemHidden());
    TfSkatBem again;
    EXPECT_TRUE(again.chkVisIkke->isChecked());
    // Closing another way leaves the setting as it was.
    again.show();
    again.chkVisIkke->click();
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_TRUE(SkatBemHidden());
}

// Counts its runs, so a test can tell a link followed once from one followed twice or not at all.
class RecordingEntryPrices : public EntryPricesCommand {
  public:
    void Run() override { ++runs; }
    int runs = 0;
};

TEST_F(ShellDialogsTest, IndVrdiLinkRunsTheEntryPricesCommandAndStaysOpen) {
    TfIndVrdi notice;
    notice.show();
    EXPECT_EQ(notice.windowTitle(), QStringLiteral("Indgangsværdier"));
    EXPECT_TRUE(notice.btnHelp->isHidden());
    EXPECT_TRUE(notice.reText->toPlainText().endsWith(
        QStringLiteral("(Husk! Der må ikke vælges nyt princip næste indkomstår)")));
    testing::SaveShot(&notice, QStringLiteral("indvrdi"));
    // Nothing installed: nothing runs.
    QTest::mouseClick(notice.labPrincip, Qt::LeftButton);
    // Declared before the scoped port, so the command outlives its installation.
    RecordingEntryPrices command;
    ScopedPort<EntryPricesCommand> installed(&command);
    QTest::mouseClick(notice.labPrincip, Qt::LeftButton);
    // The count is 1 after two clicks because the first came before the command was installed.
    EXPECT_EQ(command.runs, 1);
    EXPECT_TRUE(notice.isVisible());
    // By keys: Tab reaches the link; Space and Enter follow it, and Enter there is not OK.
    notice.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&notice));
    notice.btnOK->setFocus(Qt::TabFocusReason);
    const std::vector<std::string> chain = lyro::testing::TabChain();
    // Only membership in the chain is checked, so the link may stand anywhere in the Tab order.
    EXPECT_NE(std::find(chain.begin(), chain.end(), "labPrincip"), chain.end());
    notice.labPrincip->setFocus(Qt::TabFocusReason);
    testing::SaveShot(&notice, QStringLiteral("indvrdi_link_focused"));
    QTest::keyClick(notice.labPrincip, Qt::Key_Space);
    QTest::keyClick(notice.labPrincip, Qt::Key_Return);
    // One click, one Space and one Enter make three. Had Enter gone to the OK button, the count
    // would be 2 and the notice closed.
    EXPECT_EQ(command.runs, 3);
    EXPECT_TRUE(notice.isVisible());
}

// --- The portal search ---

class SearchDialogTest : public ShellDialogsTest {
  protected:
    // The base fixture is built first, so its services are in place here. The values set on the
    // search come back in the URL, except HelpContext, which the dialog has to take over.
    SearchDialogTest() {
        SetSupport("PortalHost", "portal.example");
        search.ProgramId = 4;
        search.Aargang = 2009;
        search.Version = "1.20";
        search.HelpContext = 60000;
    }
    TSearchTavlund search;
};

// The placeholder goes on a click and comes back when the edit is left empty; OK hands the
// term, the area and the exclusion to the search.
TEST_F(SearchDialogTest, PlaceholderAndOk) {
    OnNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TfSearchTavlund*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->HelpContext, 60000);
        EXPECT_EQ(dlg->cbPerspective->count(), 5);
        EXPECT_EQ(dlg->cbPerspective->currentIndex(), 0);
        EXPECT_EQ(dlg->eSoegeord->text(), QStringLiteral("Indtast søgeord"));
        // The edit has the focus while the placeholder still stands, so getting the focus does not
        // clear the text; the click below does.
        EXPECT_EQ(dlg->focusWidget(), dlg->eSoegeord);
        testing::SaveShot(dlg, QStringLiteral("searchtavlund"));
        QTest::mouseClick(dlg->eSoegeord, Qt::LeftButton);
        EXPECT_EQ(dlg->eSoegeord->text(), QString());
        // The event is sent straight to the edit, so leaving it does not depend on real focus
        // changes between offscreen windows. The same event serves again for the real term.
        QFocusEvent leave(QEvent::FocusOut);
        QApplication::sendEvent(dlg->eSoegeord, &leave);
        EXPECT_EQ(dlg->eSoegeord->text(), QStringLiteral("Indtast søgeord"));
        // A real term is neither cleared by a click nor replaced on leaving.
        dlg->eSoegeord->setText(QStringLiteral(" aktie & skat "));
        QTest::mouseClick(dlg->eSoegeord, Qt::LeftButton);
        QApplication::sendEvent(dlg->eSoegeord, &leave);
        EXPECT_EQ(dlg->eSoegeord->text(), QStringLiteral(" aktie & skat "));
        // Index 1 of the five areas becomes "perspective01" in the URL.
        dlg->cbPerspective->setCurrentIndex(1);
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(search.Execute(SearchTavlundDialog()));
    EXPECT_EQ(launcher.urls,
              std::vector<std::string>{
                  "http://portal.example/contentredirect.aspx?action=search"
                  "&searchvalue=aktie%20%26%20skat&searchfilter=perspective01&extSource=True"
                  "&programId=4&aargang=2009&ver=1.20&mami=0.0"});
}

TEST_F(SearchDialogTest, ExclusionCancelAndNoHost) {
    OnNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TfSearchTavlund*>(w);
        ASSERT_NE(dlg, nullptr);
        // The search text is left alone, so OK is pressed with the placeholder still in the edit.
        dlg->cbEkskluderEksterne->setChecked(true);
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(search.Execute(SearchTavlundDialog()));
    ASSERT_EQ(launcher.urls.size(), 1u);
    // The placeholder does not count as a term: the parameter is left out altogether and not sent
    // empty.
    EXPECT_EQ(launcher.urls[0].find("&searchvalue="), std::string::npos);
    // The parameter is the reverse of the check box: ticked gives False here, while the unticked
    // box in the test above gave True.
    EXPECT_NE(launcher.urls[0].find("&extSource=False"), std::string::npos);

    OnNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TfSearchTavlund*>(w);
        ASSERT_NE(dlg, nullptr);
        QTest::mouseClick(dlg->btnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(search.Execute(SearchTavlundDialog()));
    // The launcher keeps its list through the test, so a count still at 1 shows that cancelling
    // opened nothing.
    EXPECT_EQ(launcher.urls.size(), 1u);

    SetSupport("PortalHost", "");
    // No callback is armed for a window here, so with no host the search must give up before it
    // shows its dialog.
    EXPECT_FALSE(search.Execute(SearchTavlundDialog()));
    EXPECT_EQ(launcher.urls.size(), 1u);
}

// --- The earlier-year dialogs ---

// An open dialog that records how it was set up and chooses a scripted file.
struct ScriptedOpenDialog : TOpenPreviewDialog {
    // A copy of the settings at the moment Execute was called, so later changes to the dialog do
    // not alter what a test reads.
    struct Seen {
        TOpenDialogKind Kind;
        int YearOffset;
        std::set<int> YearSet;
        std::string FileName;
        std::string InitialDir;
    };
    // seen and answer are references into the factory. The factory must therefore outlive the
    // dialog, and a new answer also reaches a dialog made earlier.
    ScriptedOpenDialog(TOpenDialogKind kind, std::vector<Seen>& seen, std::string& answer)
        : kind_(kind), seen_(seen), answer_(answer) {}
    bool Execute() override {
        // Recorded before FileName is overwritten, so the entry holds the name the caller put in
        // and not the chosen one.
        seen_.push_back({kind_, YearOffset, YearSet, FileName, InitialDir});
        // Cancelling returns false and leaves FileName as the caller set it, but the call has
        // already been recorded.
        if (answer_.empty()) return false;
        FileName = answer_;
        return true;
    }

  private:
    TOpenDialogKind kind_;
    std::vector<Seen>& seen_;
    std::string& answer_;
};

// Hands out scripted dialogs that share one record and one answer. The created count tells a
// dialog that is kept from one made anew for each click.
struct ScriptedOpenDialogs : OpenDialogFactory {
    std::unique_ptr<TOpenPreviewDialog> CreateOpenDialog(TOpenDialogKind kind) override {
        ++created;
        return std::make_unique<ScriptedOpenDialog>(kind, seen, answer);
    }
    std::vector<ScriptedOpenDialog::Seen> seen;
    std::string answer;  // empty: the user cancels
    int created = 0;
};

class EarlierYearDialogsTest : public ShellDialogsTest {
  protected:
    // Declared before its scoped installation, so the factory is removed from use before it is
    // destroyed.
    ScriptedOpenDialogs dialogs;
    ScopedOpenDialogFactory installed{&dialogs};
};

// The customer file's block presets last year's file; OK is enabled exactly while the edit
// names an existing file; "Gennemse..." sets up the open dialog for last year's files.
TEST_F(EarlierYearDialogsTest, OverfoerDataPresetOkAndBrowse) {
    // The file holds just "x". That is enough here, because this dialog asks whether the file
    // exists and not what is in it.
    const std::string last = Write("2008/12345.8D1");
    const std::string customer = Path("2009/12345.9D1");
    // Only the folder is made. The customer file itself comes into being when WriteOverfoersel
    // stores the block.
    fs::create_directories(Path("2009"));
    TPrvdOverfoerselObj block;
    block.SetSidsteAar(last);
    ASSERT_TRUE(WriteOverfoersel(customer, block));

    TfOverfoerData dlg;
    // Checked before a customer file is given: the edit is still empty, so OK has nothing to
    // accept.
    EXPECT_FALSE(dlg.btnOK->isEnabled());
    EXPECT_TRUE(dlg.btnHelp->isHidden());
    dlg.SetCustomerFile(customer);
    dlg.show();
    EXPECT_EQ(dlg.eFil->text().toStdString(), last);
    EXPECT_TRUE(dlg.btnOK->isEnabled());
    testing::SaveShot(&dlg, QStringLiteral("overfoerdata"));
    // This file is never written, so OK goes off again although the name differs from the valid
    // one only in its last digit.
    dlg.eFil->setText(QString::fromStdString(Path("2008/12345.8D2")));
    EXPECT_FALSE(dlg.btnOK->isEnabled());

    const std::string other = Write("elsewhere/12345.8D3");
    dialogs.answer = other;
    QTest::mouseClick(dlg.btnGennemse, Qt::LeftButton);
    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_EQ(dialogs.seen[0].Kind, TOpenDialogKind::Plain);
    // Offset 1 and the set {1} ask for files one year back. The dialog for both earlier years,
    // tested further down, passes 0 and {0} instead.
    EXPECT_EQ(dialogs.seen[0].YearOffset, 1);
    EXPECT_EQ(dialogs.seen[0].YearSet, std::set<int>{1});
    // The edit's text is handed on as the starting name even though no such file exists.
    EXPECT_EQ(dialogs.seen[0].FileName, Path("2008/12345.8D2"));
    EXPECT_EQ(dlg.eFil->text().toStdString(), other);
    EXPECT_TRUE(dlg.btnOK->isEnabled());
    // The dialog is made once and kept.
    QTest::mouseClick(dlg.btnGennemse, Qt::LeftButton);
    // Two clicks on the button, but one dialog created.
    EXPECT_EQ(dialogs.created, 1);
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(dlg.ChosenFile(), other);
}

TEST_F(EarlierYearDialogsTest, OverfoerDataWithoutBlockOrFile) {
    // A customer file without the block, and none at all: the edit stays empty.
    for (const std::string& customer : {Customer("2009/1.9D1", 2009), Path("2009/2.9D1")}) {
        TfOverfoerData dlg;
        dlg.SetCustomerFile(customer);
        dlg.show();
        EXPECT_EQ(dlg.eFil->text(), QString());
        EXPECT_FALSE(dlg.btnOK->isEnabled());
        QTest::mouseClick(dlg.btnCancel, Qt::LeftButton);
        // After Cancel there is no chosen file to pass on.
        EXPECT_EQ(dlg.ChosenFile(), "");
    }
}

// The edits start with the guesses beside the customer file, OK follows the validator for
// each year, and OK writes the two texts into the customer file's block.
TEST_F(EarlierYearDialogsTest, TidligereFilerGuessesValidatesAndStores) {
    // The first character of the extension is the year's last digit: 9D1 for 2009, 8D1 for 2008
    // and 7D1 for 2007. That lets the dialog guess the two earlier files from the customer file's
    // name.
    const std::string customer = Customer("data/2009/12345.9D1", 2009);
    const std::string last = Customer("data/2009/12345.8D1", 2008);
    const std::string before = Customer("data/2009/12345.7D1", 2007);
    // Its master data say 2008, which would suit last year, but its name carries a 7 where an 8 is
    // due.
    const std::string wrongDigit = Customer("data/2009/54321.7D1", 2008);
    TTidligereFiler filer;
    filer.DataYearPath = Path("data/2009");
    dialogs.answer = before;
    OnNextModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TfTidligereFiler*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->labSidste->text(), QStringLiteral("2008"));
        EXPECT_EQ(dlg->labForrige->text(), QStringLiteral("2007"));
        EXPECT_EQ(dlg->edSidste->text().toStdString(), last);
        EXPECT_EQ(dlg->edForrige->text().toStdString(), before);
        EXPECT_TRUE(dlg->btnOK->isEnabled());
        testing::SaveShot(dlg, QStringLiteral("tidligerefiler"));
        // A file whose year digit is not last year's is refused; so is a missing one.
        dlg->edSidste->setText(QString::fromStdString(wrongDigit));
        EXPECT_FALSE(dlg->btnOK->isEnabled());
        dlg->edSidste->setText(QString::fromStdString(Path("data/2009/12345.8D9")));
        EXPECT_FALSE(dlg->btnOK->isEnabled());
        // An empty edit is accepted, so a customer may lack an earlier file. It stays empty until
        // OK, which is why the stored text is checked for "" below.
        dlg->edSidste->clear();
        EXPECT_TRUE(dlg->btnOK->isEnabled());
        // The 2008 file is right for last year but is refused here, where a 2007 file is wanted.
        dlg->edForrige->setText(QString::fromStdString(last));
        EXPECT_FALSE(dlg->btnOK->isEnabled());
        // The scripted dialog answers with the 2007 file, which replaces the refused name and
        // turns OK on again.
        QTest::mouseClick(dlg->btnForrige, Qt::LeftButton);
        EXPECT_EQ(dlg->edForrige->text().toStdString(), before);
        EXPECT_TRUE(dlg->btnOK->isEnabled());
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(filer.Execute(customer, 2009));
    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_EQ(dialogs.seen[0].Kind, TOpenDialogKind::CustomerPreview);
    EXPECT_EQ(dialogs.seen[0].InitialDir, Path("data/2009"));
    EXPECT_EQ(dialogs.seen[0].YearOffset, 0);
    EXPECT_EQ(dialogs.seen[0].YearSet, std::set<int>{0});
    // The name on record is the refused 2008 file, since that was in the edit when the button was
    // clicked.
    EXPECT_EQ(dialogs.seen[0].FileName, last);
    const std::unique_ptr<TPrvdOverfoerselObj> block = ReadOverfoersel(customer);
    // Asserted before the block is used, since a missing block would be a null pointer.
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetSidsteAar(), "");
    EXPECT_EQ(block->GetForrigeAar(), before);
    // The master data are still there beside the block.
    EXPECT_NE(ReadStamdata(customer), nullptr);

    // The stored text comes back next time; the empty one is guessed again.
    OnNextModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TfTidligereFiler*>(w);
        ASSERT_NE(dlg, nullptr);
        // The stored text for last year is empty, so this name can only come from the guess.
        EXPECT_EQ(dlg->edSidste->text().toStdString(), last);
        EXPECT_EQ(dlg->edForrige->text().toStdString(), before);
        // Typed and then cancelled: the block read afterwards must still hold the 2007 file.
        dlg->edForrige->setText(QStringLiteral("ændret"));
        QTest::mouseClick(dlg->btnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(filer.Execute(customer, 2009));
    EXPECT_EQ(ReadOverfoersel(customer)->GetForrigeAar(), before);
}

TEST_F(EarlierYearDialogsTest, TidligereFilerWithoutCustomerFile) {
    TTidligereFiler filer;
    bool shown = false;
    // No window is expected, so a guard stands in for the usual callback. Should a modal window
    // open, its event loop runs the timer, which notes the window and closes it, and the test
    // fails instead of hanging.
    QTimer guard;
    guard.setInterval(0);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            shown = true;
            w->close();
        }
    });
    guard.start();
    // Neither this file nor its folder has been created, so Execute must return false before it
    // shows a window or makes an open dialog.
    EXPECT_FALSE(filer.Execute(Path("data/2009/99999.9D1"), 2009));
    EXPECT_FALSE(shown);
    EXPECT_EQ(dialogs.created, 0);
}

}  // namespace
}  // namespace lyro::app
