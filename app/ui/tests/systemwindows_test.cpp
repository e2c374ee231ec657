// The system setup, the system information and the registry view offscreen, as the operator
// uses them: clicks, the pop-up menu's key, OK and Fortryd, the pages and their columns, the
// key tree with its values, tips and the splitter's remembered place.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/core/helppages.h"
#include "app/core/regdbinfo.h"
#include "app/core/screen.h"
#include "app/core/startup.h"
#include "app/core/testing/recording_host.h"
#include "app/core/testing/recording_services.h"
#include "app/ui/mainwiring.h"
#include "app/ui/sysinfodlg.h"
#include "app/ui/syssetupdlg.h"
#include "app/ui/testing/uitest.h"
#include "app/ui/versioncheck.h"
#include "store/settings/appfolders.h"
#include "store/settings/regini.h"
#include "store/settings/registry.h"
#include "store/settings/sysini.h"
#include "store/settings/sysregi.h"
#include "store/util/stringwarnings.h"
#include "window/testing/modal.h"
#include "window/testing/recordingprompts.h"
#include "window/testing/tabchain.h"
#include "window/testing/windowchecks.h"

namespace lyro::app {
namespace {

namespace fs = std::filesystem;
using testing::OnNextModal;

// Runs the setup dialog against a temporary program folder and scripted message boxes. The dialog
// writes to the registry and the program's INI file, so the destructor clears what the tests may
// have stored there.
class SystemSetupDialogTest : public ::testing::Test {
  protected:
    SystemSetupDialogTest() { SetProgramFolderForTesting(dir_.path().toStdString() + "/"); }
    ~SystemSetupDialogTest() override {
        SetProgramFolderForTesting("");
        // The DPI factor is shared by the whole process; left at 1.25 it would change the size of
        // windows in later tests.
        DpiFactor() = 1.0;
        DeleteRegDBKey(0, RegDBAppKey("DefaultSetting"));
        DeleteRegDBKey(0, RegDBAppKey("Printvalg"));
        DeleteRegDBValue(0, CommonRegKey("Kundeliste"), "BrugKundeliste");
        EraseIniSection(GetProgramIniName(), "Printvalg");
    }
    void FamilyIni(const std::string& text) {
        // An ofstream creates a file but no folder, so the folder has to come first. The stream is
        // a temporary and closes at the end of its statement, so the text is on disk before a
        // dialog is made.
        fs::create_directories(dir_.path().toStdString() + "/Indstillinger");
        std::ofstream(dir_.path().toStdString() + "/Indstillinger/LY.INI") << text;
    }
    QTemporaryDir dir_;
    // Must stand before scopedUi, which takes its address and is destroyed before it.
    testing::ScriptedMessageService ui;
    ScopedMessageService scopedUi{&ui};
};

TEST_F(SystemSetupDialogTest, NoChoiceDisablesTheRadioButtonsAndHidesTheListBoxes) {
    FamilyIni("[Kundeliste]\nVaelgBrugKundeliste=0\nBrugKundeliste=0\n");
    // Set ahead of the constructor, which is where the dialog gets its scaled size; the size is
    // checked even before show().
    DpiFactor() = 1.25;
    TfSystemSetup dialog(nullptr);
    EXPECT_EQ(dialog.size(), QSize(589, 413));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Systemopsætning"));
    EXPECT_EQ(dialog.rbKundeliste->text(), QStringLiteral("Brug LY:Duderuvavo Kundeliste"));
    // The two INI values have separate effects: VaelgBrugKundeliste=0 locks both radio buttons,
    // while BrugKundeliste=0 decides that rbDialog is the one checked. The customer list's two
    // boxes then have nothing to apply to and are hidden.
    EXPECT_FALSE(dialog.rbKundeliste->isEnabled());
    EXPECT_FALSE(dialog.rbDialog->isEnabled());
    EXPECT_TRUE(dialog.rbDialog->isChecked());
    EXPECT_FALSE(dialog.ChkTastNr->isVisible());
    EXPECT_FALSE(dialog.chkLbNrList->isVisible());
    EXPECT_TRUE(dialog.chkVisPapirantal->isChecked());
    EXPECT_FALSE(dialog.chkHuskUdskrifter->isChecked());
}

TEST_F(SystemSetupDialogTest, RadioButtonsOkAndThePopupItem) {
    TfSystemSetup dialog(nullptr);
    dialog.show();
    // Without a family INI the customer list is the choice, and the steps below start from that.
    ASSERT_TRUE(dialog.rbKundeliste->isChecked());
    EXPECT_TRUE(dialog.ChkTastNr->isVisible());
    testing::SaveShot(&dialog, "fSystemSetup");
    QTest::mouseClick(dialog.chkLbNrList, Qt::LeftButton);  // off
    QTest::mouseClick(dialog.rbDialog, Qt::LeftButton);
    EXPECT_FALSE(dialog.ChkTastNr->isVisible());
    EXPECT_FALSE(dialog.chkLbNrList->isVisible());
    dialog.rbKundeliste->click();
    EXPECT_TRUE(dialog.chkLbNrList->isVisible());
    // The box was hidden and shown again, not reset, so the click that turned it off still counts.
    EXPECT_FALSE(dialog.chkLbNrList->isChecked());  // its state kept

    // Alt+F10: the question; Yes turns the check off at once, Fortryd keeps it so.
    ui.Script({mrYes});
    // The key needs an active window. The Yes was scripted beforehand, as the question is asked
    // and answered while the key is being handled.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_F10, Qt::AltModifier);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, "Skal check af diskplads slås fra, ved kopiering af filer?");
    QTest::mouseClick(dialog.KVCancel1, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), mrCancel);
    // True is the fallback for a missing value, so reading false proves that the Yes was stored,
    // in spite of Fortryd.
    EXPECT_FALSE(ReadBoolFromRegDB(0, RegDBAppKey("DefaultSetting"), "CheckFreeDisk", true));
    // The box was switched off before Fortryd, yet no value exists at all: the ordinary choices
    // are written by OK alone.
    EXPECT_FALSE(RegDBValueExists(0, RegDBAppKey("DefaultSetting"), "LbNrList"));

    // OK writes; report choices not remembered are forgotten in both places.
    WriteIniStr(GetProgramIniName(), "Printvalg", "R1", "1");
    // One report choice in the registry and one in the INI file, so that OK can be seen to clear
    // both. It does so because chkHuskUdskrifter is not ticked.
    WriteBoolToRegDB(0, RegDBAppKey("Printvalg"), "R1", true);
    TfSystemSetup again(nullptr);
    again.show();
    // The cancelled dialog stored nothing for this box, so it starts ticked again and one click
    // turns it off.
    QTest::mouseClick(again.chkLbNrList, Qt::LeftButton);
    QTest::mouseClick(again.KVOk1, Qt::LeftButton);
    EXPECT_EQ(again.result(), mrOk);
    EXPECT_FALSE(ReadBoolFromRegDB(0, RegDBAppKey("DefaultSetting"), "LbNrList", true));
    EXPECT_EQ(ReadIniStr(GetProgramIniName(), "Printvalg", "R1", ""), "");
    EXPECT_FALSE(RegDBKeyExists(0, RegDBAppKey("Printvalg")));
}

// The Alt letters of a window's shown controls (buttons, group boxes, tabs, labels of
// fields), each with the controls that claim it.
std::map<QChar, std::vector<std::string>> AltLetters(QWidget* window) {
    std::map<QChar, std::vector<std::string>> letters;
    const auto claim = [&letters](const QString& text, const QString& by) {
        // Finds an ampersand followed by another character and takes that character as the letter:
        // "&Annuller" gives index 0 and the letter a. Lower case makes "&H" and "&h" the same
        // claim.
        const int amp = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
        if (amp >= 0) letters[text.at(amp + 1).toLower()].push_back(by.toStdString());
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // isVisibleTo() asks whether the control would show if the window did, so controls on a
        // tab page not in front claim no letter, and the window itself need not be up.
        if (!w->isVisibleTo(window)) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) claim(b->text(), b->objectName());
        if (auto* g = qobject_cast<QGroupBox*>(w)) claim(g->title(), g->objectName());
        // A label's letter works by moving the focus to its buddy; without one it claims nothing.
        if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) claim(l->text(), l->objectName());
        if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i) claim(t->tabText(i), t->objectName());
    }
    return letters;
}

std::vector<std::string> ClaimedTwice(QWidget* window) {
    // Returns the letters and not just a yes or no, so a failed comparison with the empty list
    // names the ones that clash.
    std::vector<std::string> twice;
    for (const auto& [letter, by] : AltLetters(window))
        if (by.size() > 1) twice.push_back(QString(letter).toStdString());
    return twice;
}

// As the main window opens it (Annuller), each Alt letter is claimed once: Alt+H is the help,
// Alt+R ticks "Husk senest valgte række"; Tab enters the radio group at the checked choice.
TEST_F(SystemSetupDialogTest, EachAltLetterOnceAndTheRadioGroupEnteredAtItsChoice) {
    // Stands in for the help prompts and records the page numbers asked for, so Alt+H can be
    // checked without opening a help window.
    lyro::testing::ScopedRecordingPrompts prompts;
    TfSystemSetup dialog(nullptr);
    // Set before the letters are collected, since the new caption brings its own letter, A, into
    // the count.
    dialog.KVCancel1->setText(QStringLiteral("&Annuller"));
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(ClaimedTwice(&dialog), std::vector<std::string>{});
    // The starting state is noted rather than assumed; Alt+H must leave it alone and Alt+R must
    // turn it over.
    const bool remembered = dialog.chkHuskTabelopsaetning->isChecked();
    // A button's Alt letter presses it as a click does, a moment after the key.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
    lyro::testing::WaitUntil([&prompts] { return !prompts.helped.empty(); }, "the help of Alt+H");
    EXPECT_EQ(prompts.helped, std::vector<int>{51300});
    EXPECT_EQ(dialog.chkHuskTabelopsaetning->isChecked(), remembered);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    lyro::testing::WaitUntil(
        [&] { return dialog.chkHuskTabelopsaetning->isChecked() != remembered; }, "Alt+R's tick");
    EXPECT_EQ(QApplication::focusWidget(), dialog.chkHuskTabelopsaetning);

    // From the check box before Kundedata's radio buttons: Shift+Tab... the chain from the
    // checked choice walks every box and button once.
    ASSERT_TRUE(dialog.rbKundeliste->isChecked());
    dialog.chkVisPapirantal->setFocus(Qt::TabFocusReason);
    // The chain wraps from the last button to the radio group and lists nine stops. rbDialog is
    // missing because an exclusive group is a single Tab stop, entered at its checked button.
    EXPECT_EQ(lyro::testing::TabChain(),
              (std::vector<std::string>{"chkVisPapirantal", "KVOk1", "KVCancel1", "KVHelp1",
                                        "rbKundeliste", "ChkTastNr", "chkLbNrList",
                                        "chkHuskTabelopsaetning", "chkHuskUdskrifter"}));
    // The other choice by arrow: the group is entered there, and the list's boxes are gone.
    dialog.rbKundeliste->setFocus(Qt::TabFocusReason);
    // An arrow key inside the group moves the focus and checks the button it lands on, so no click
    // is needed.
    QTest::keyClick(dialog.rbKundeliste, Qt::Key_Down);
    EXPECT_TRUE(dialog.rbDialog->isChecked());
    dialog.KVHelp1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(
        lyro::testing::TabChain(),
        (std::vector<std::string>{"KVHelp1", "rbDialog", "chkHuskTabelopsaetning",
                                  "chkHuskUdskrifter", "chkVisPapirantal", "KVOk1", "KVCancel1"}));
    testing::SaveShot(&dialog, "fSystemSetup_keys");
}

TEST(SystemInfoWindow, PagesAndColumns) {
    TfSysInfo window;
    window.FillPages();
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Systeminformation"));
    EXPECT_EQ(window.Notebook->tabText(0), QStringLiteral("&Program/system"));
    EXPECT_EQ(window.Notebook->tabText(1), QStringLiteral("&Disk status"));
    // An assertion and not an expectation, because item() gives null for a row that isn't there
    // and the lines below use its result at once.
    ASSERT_EQ(window.gridSystem->rowCount(), 15);
    EXPECT_EQ(window.gridSystem->item(8, 0)->text(), QStringLiteral("Version/build"));
    EXPECT_EQ(window.gridSystem->item(8, 1)->text(), QStringLiteral("1.20 build 17"));
    EXPECT_EQ(window.gridSystem->item(11, 0)->text(), QStringLiteral("CPU"));
    EXPECT_TRUE(window.gridSystem->item(12, 1)->text().startsWith(QStringLiteral("Total ")));
    EXPECT_GT(window.gridDisk->rowCount(), 0);  // at least the root file system
    EXPECT_EQ(window.gridDisk->horizontalHeaderItem(0)->text(), QStringLiteral("Vol."));
    EXPECT_EQ(window.minimumWidth(), 578);
    EXPECT_EQ(window.height(), 365);
    window.resize(700, 365);
    // Lets the resize reach the grids, which fit their columns to the new width.
    QApplication::processEvents();
    // In whole numbers, 700 / 3 - 13 is 220 and 1400 / 3 - 13 is 453. Together they take 673 of
    // the 700, one third and two thirds less a margin.
    EXPECT_EQ(window.gridSystem->columnWidth(0), 700 / 3 - 13);
    EXPECT_EQ(window.gridSystem->columnWidth(1), 1400 / 3 - 13);
    int others = 0;
    for (int c = 0; c < 4; ++c) others += window.gridDisk->columnWidth(c);
    // The last disk column takes what the first four leave, less 40, so it follows the window's
    // width while this sum stays the same.
    EXPECT_EQ(window.gridDisk->columnWidth(4), 700 - others - 40);
    testing::SaveShot(&window, "fSysInfo");
    window.Notebook->setCurrentIndex(1);
    testing::SaveShot(&window, "fSysInfo_disk");
}

// Enter presses the button that has the focus; from any other control, the default button.
TEST(SystemInfoWindow, EnterPressesTheFocusedButtonElseTheDefault) {
    lyro::testing::ScopedRecordingPrompts prompts;
    {
        TfSysInfo window;
        window.HelpContext = 1234;
        window.show();
        QTest::keyClick(window.btnHjaelp, Qt::Key_Return);
        // The help button had the focus, so Enter asked for help with the window's own HelpContext
        // and left the window open.
        EXPECT_EQ(prompts.helped, std::vector<int>{1234});
        EXPECT_TRUE(window.isVisible());
        // A grid is no button, so Enter falls to the default one, which closes the window with
        // mrOk.
        QTest::keyClick(window.gridSystem, Qt::Key_Return);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), mrOk);
    }
    TfrmUpdateLY dialog;
    dialog.setData(3);
    dialog.show();
    QTest::keyClick(dialog.btnAnnuller, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), mrCancel);
    // The same dialog is shown again after its cancel, to try the two other cases.
    dialog.show();
    QTest::keyClick(dialog.btnHjaelp, Qt::Key_Return);
    // The recorder spans both windows, so 1234 from the first is still at the front of the list.
    EXPECT_EQ(prompts.helped, (std::vector<int>{1234, 11100}));
    EXPECT_TRUE(dialog.isVisible());
    // A radio button does not count as the focused button here: Enter on it goes to the default
    // and ends with mrOk.
    QTest::keyClick(dialog.group->button(1), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), mrOk);
}

// Tab leaves the grid: it walks the tabs, the grid (one stop, left where it was), Luk and Hjælp;
// the arrows on the tabs show "Disk status", whose grid is then the stop.
TEST(SystemInfoWindow, TabWalksTheTabsTheGridLukAndHjaelp) {
    TfSysInfo window;
    window.FillPages();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.gridSystem->setFocus(Qt::TabFocusReason);
    // The current cell is fixed at the first one so that a Tab that moved inside the grid would
    // show.
    window.gridSystem->setCurrentCell(0, 0);
    const std::vector<std::string> chain = lyro::testing::TabChain(70);
    // The last name is the one Qt itself gives the tab bar inside a QTabWidget. The grid is listed
    // once, so Tab leaves it without stepping through its cells.
    EXPECT_EQ(chain, (std::vector<std::string>{"gridSystem", "btnLuk", "btnHjaelp",
                                               "qt_tabwidget_tabbar"}));
    EXPECT_EQ(window.gridSystem->currentRow(), 0);
    EXPECT_EQ(window.gridSystem->currentColumn(), 0);
    EXPECT_EQ(window.gridSystem->horizontalScrollBar()->value(), 0) << "the first column is cut";
    // On the tabs: Right shows the disk page; Tab goes into its grid.
    window.btnHjaelp->setFocus(Qt::TabFocusReason);
    // Hjælp is the last stop, so Tab from here wraps round to the tabs.
    QTest::keyClick(window.btnHjaelp, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), window.Notebook->tabBar());
    QTest::keyClick(window.Notebook->tabBar(), Qt::Key_Right);
    EXPECT_EQ(window.Notebook->currentIndex(), 1);
    QTest::keyClick(window.Notebook->tabBar(), Qt::Key_Tab);
    // The grid of the hidden page is no longer a stop; the disk page's has taken its place in the
    // chain.
    EXPECT_EQ(QApplication::focusWidget(), window.gridDisk);
    QTest::keyClick(window.gridDisk, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window.btnLuk);
    testing::SaveShot(&window, "fSysInfo_keys");
    // Alt+P goes back to the first page.
    QTest::keyClick(window.btnLuk, Qt::Key_P, Qt::AltModifier);
    // The letter comes from the caption "&Program/system" and works from a button outside the
    // pages.
    EXPECT_EQ(window.Notebook->currentIndex(), 0);
}

// Works on the real registry below kMakerKey. Seed makes the test keys, Keys asks for them by
// pattern, and the destructor removes them together with the window's stored splitter place, so a
// test starts without either.
class RegistryWindowTest : public ::testing::Test {
  protected:
    // g++ 12 at -O2 falsely reports copies out of bounds inside std::string's operator+ here.
    LYRO_STRING_FALSE_WARNINGS_OFF
    ~RegistryWindowTest() override {
        for (const char* k : {"Zeta1", "zeta2", "Zeta3"})
            DeleteRegDBKey(0, std::string(kMakerKey) + "\\" + k);
        DeleteRegDBKey(0, RegDBAppKey("RegDBInfo"));
    }
    LYRO_STRING_FALSE_WARNINGS_ON
    static void Seed() {
        // Static and void: the ASSERT macros return from the function they stand in and need it to
        // return nothing. A failure ends Seed, not the test that called it.
        TRegistry reg(RegHive::CurrentUser);
        ASSERT_TRUE(reg.OpenKey(std::string(kMakerKey) + "\\Zeta1\\Under", true));
        // Written as b, a, raw, out of order on purpose for the check that the window sorts by
        // name. The markup in b serves the check of its tip.
        reg.WriteString("b", "<b>to</b>");
        reg.WriteString("a", "en");
        // The length is passed because the data holds zero bytes; without it the string would end
        // at the first of them.
        reg.WriteBinaryData("raw", std::string("\x41\x00\x42\x00", 4));
        reg.CloseKey();
        ASSERT_TRUE(reg.OpenKey(std::string(kMakerKey) + "\\zeta2", true));
    }
    static TRegDBKeyList Keys() {
        TRegDBKeyList keys;
        // One entry with a wildcard. It is not resolved here but when the window is run, which
        // replaces it with the keys found.
        AddRegDBKey(keys, HKEY_CURRENT_USER, std::string(kMakerKey) + "\\Zeta*", false);
        return keys;
    }
};

TEST_F(RegistryWindowTest, NothingFoundShowsTheEmptyText) {
    TRegDBInfo info;
    info.RegDBKeys = Keys();
    // Starts false and is set inside the callback, so the check after Execute also fails if the
    // window never came up.
    bool hidden = false;
    // Registered before Execute, which does not return while the window is open; the callback is
    // the only chance to look at it and to close it.
    OnNextModal([&](QWidget* w) {
        auto* window = qobject_cast<TfRegDBInfo*>(w);
        ASSERT_NE(window, nullptr);
        hidden =
            window->pnlLeft->currentWidget() == window->lblIngen && !window->tvKeys->isVisible();
        EXPECT_EQ(window->lblIngen->text(), QStringLiteral("Ingen tilgængelige informationer"));
        testing::SaveShot(window, "fRegDBInfo_empty");
        // Closes the window and thereby lets Execute return.
        QTest::mouseClick(window->btnLuk, Qt::LeftButton);
    });
    EXPECT_TRUE(info.Execute(nullptr));
    EXPECT_TRUE(hidden);
}

TEST_F(RegistryWindowTest, TreeValuesTipsAndSplitter) {
    Seed();
    // Must be stored before the window opens, which is when the place is read; splitterAtOpen then
    // has to be 220.
    WriteIntToRegDB(0, RegDBAppKey("RegDBInfo"), "SplitterPosition", 220);
    TRegDBInfo info;
    info.RegDBKeys = Keys();
    // Filled inside the callback and compared after Execute, as plain copies that don't depend on
    // the window still existing.
    QStringList tops, names;
    QString tip, rawText;
    int itemHeight = 0;
    int splitterAtOpen = 0;
    OnNextModal([&](QWidget* w) {
        auto* window = qobject_cast<TfRegDBInfo*>(w);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Informationer fra registreringsdatabase"));
        splitterAtOpen = window->OvcSplitter1->sizes().front();
        QTreeWidget* tree = window->tvKeys;
        ASSERT_TRUE(tree->isVisible());
        for (int i = 0; i < tree->topLevelItemCount(); ++i) tops << tree->topLevelItem(i)->text(0);
        EXPECT_EQ(window->lvValues->rowCount(), 0);  // a top node has no values
        QTreeWidgetItem* zeta1 = tree->topLevelItem(0)->child(0);
        ASSERT_NE(zeta1, nullptr);
        EXPECT_EQ(zeta1->text(0), QStringLiteral("Zeta1"));
        QTreeWidgetItem* under = zeta1->child(0);
        ASSERT_NE(under, nullptr);
        itemHeight = under->sizeHint(0).height();
        // Selecting the node is what fills the value list; until then it showed the top node, with
        // no rows.
        tree->setCurrentItem(under);
        for (int r = 0; r < window->lvValues->rowCount(); ++r)
            names << window->lvValues->item(r, 0)->text();
        // The rows are sorted, so a is row 0, b row 1 and raw row 2; column 1 holds the value.
        tip = window->lvValues->item(1, 1)->toolTip();
        rawText = window->lvValues->item(2, 1)->text();
        testing::SaveShot(window, "fRegDBInfo");
        const QList<int> sizes = window->OvcSplitter1->sizes();
        // The second size is the rest of the total. QSplitter spreads any difference between the
        // given sizes and its real width over the parts, so a sum that didn't match would not give
        // exactly 150.
        window->OvcSplitter1->setSizes({150, sizes[0] + sizes[1] - 150});
        QTest::mouseClick(window->btnLuk, Qt::LeftButton);
    });
    EXPECT_TRUE(info.Execute(nullptr));
    EXPECT_EQ(splitterAtOpen, 220);
    EXPECT_EQ(tops, QStringList{QStringLiteral("Tavlund Informatik (HKEY_CURRENT_USER)")});
    EXPECT_EQ(names, (QStringList{"a", "b", "raw"}));  // sorted by name
    // The tip holds the name and the value on separate lines, with the value's angle brackets just
    // as they were stored.
    EXPECT_EQ(tip, QStringLiteral("Navn  : b\r\nVærdi : <b>to</b>"));
    // The four stored bytes appear as two letters, with the zero bytes left out.
    EXPECT_EQ(rawText, QStringLiteral("AB"));
    EXPECT_EQ(itemHeight, 14);
    // The place the test dragged to was saved on closing, over the 220 from the start.
    EXPECT_EQ(ReadIntFromRegDB(0, RegDBAppKey("RegDBInfo"), "SplitterPosition", 0), 150);
    // The expanded list stays the component's: "Zeta1" (the pattern is matched
    // case-sensitively, so "zeta2" is not in it).
    ASSERT_EQ(info.RegDBKeys.size(), 1u);
    EXPECT_EQ(info.RegDBKeys.begin()->second->Key, std::string(kMakerKey) + "\\Zeta1");
}

// The program's provided commands open these windows: the menu items of System and Hjælp, the
// system setup (its Cancel button captioned "&Annuller") and the version check; given a host
// that is no window, they open over none.
TEST(MainWindowHooksTest, MenuItemsOpenTheirWindows) {
    MainWindowWiring wiring;
    TCommandProvider& commands = wiring.Commands();
    testing::RecordingCommandHost host;
    // Turns a command key into a callable for opens(). The key is captured by value because it is
    // a parameter and gone when the callable runs; commands and host are locals of the test and
    // outlive it.
    const auto command = [&commands, &host](CommandKey key) -> std::function<void()> {
        return [&commands, &host, key] {
            EXPECT_TRUE(commands.RunCommand(key, host)) << static_cast<int>(key);
        };
    };
    // Each window opens, and F1 in it opens a page of the program's help.
    const auto opens = [](const std::function<void()>& run, const char* className, int helpPage) {
        std::string opened;
        std::vector<int> helped;
        // The callback refers to locals of this lambda, which is sound because run() returns only
        // after the window has closed.
        OnNextModal([&opened, &helped](QWidget* w) {
            opened = w->metaObject()->className();
            // Adds the Cancel caption for the setup dialog alone, giving "lyro::app::TfSystemSetup
            // &Annuller", so the caller can check both the class and the caption the command gave
            // the button.
            if (auto* setup = qobject_cast<TfSystemSetup*>(w))
                opened += " " + setup->KVCancel1->text().toStdString();
            helped = lyro::testing::HelpContextsOfHelpKey(
                w, [](int context) { return HasHelpPage(context); });
            // Ends the modal window; without it run() would not come back.
            static_cast<QDialog*>(w)->reject();
        });
        run();
        // Cuts off the caption after the space. For the other windows there is no space, find()
        // gives npos and substr() keeps the whole name.
        EXPECT_EQ(opened.substr(0, opened.find(' ')), std::string(className));
        EXPECT_EQ(helped, std::vector<int>{helpPage}) << className;
        EXPECT_TRUE(HasHelpPage(helpPage)) << className;
        return opened;
    };
    ASSERT_TRUE(commands.Has(CommandKey::SystemInformation));
    opens(command(CommandKey::SystemInformation), "lyro::app::TfSysInfo", 1047);
    opens(command(CommandKey::RegistryView), "lyro::app::TfRegDBInfo", 1000);
    opens(command(CommandKey::VersionCheckSettings), "lyro::app::TfrmUpdateLY", 11100);
    ASSERT_TRUE(commands.Has(CommandKey::SystemSetup));
    EXPECT_EQ(opens(command(CommandKey::SystemSetup), "lyro::app::TfSystemSetup", 51300),
              "lyro::app::TfSystemSetup &Annuller");
    // Removes what the opened windows may have stored, and gives the version check below a fresh
    // start.
    DeleteRegDBKey(0, RegDBAppKey("VersionKontrol"));
    DeleteRegDBKey(0, RegDBAppKey("RegDBInfo"));

    // The check from the menu, against a port nobody listens on: the information text.
    QTcpServer closed;
    // Port 0 lets the system choose a free one, so the test depends on no fixed number.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    // The port is read while the server still listens, since serverPort() gives 0 once it is
    // closed. After the close, a connection to it is refused at once.
    WriteStrToRegDB(0, RegDBAppKey("Support"), "VersionHost",
                    "127.0.0.1:" + std::to_string(closed.serverPort()));
    closed.close();
    QtVersionFetcher fetcher(5000);
    // Makes fetcher the one the command uses for as long as this object lives; it is declared
    // after fetcher and so lets go of it first.
    ScopedPort<VersionDocumentFetcher> installed(&fetcher);
    testing::ScriptedMessageService ui;
    ScopedMessageService scopedUi(&ui);
    ASSERT_TRUE(commands.Has(CommandKey::VersionCheck));
    commands.RunCommand(CommandKey::VersionCheck, host);
    // The failed fetch ends in this one message and nothing else.
    EXPECT_EQ(ui.Texts(),
              std::vector<std::string>{"Det var ikke muligt at udføre en opdateringskontrol"});
    // Deletes the single value and not the whole Support key, which may hold other settings.
    DeleteRegDBValue(0, RegDBAppKey("Support"), "VersionHost");
    DeleteRegDBKey(0, RegDBAppKey("VersionKontrol"));
}

}  // namespace
}  // namespace lyro::app
