// The path dialogs offscreen, driven as a user would: OK of "Vedligeholdelse af
// stihenvisninger" following what is typed (and where the caret is), its checks and the year
// folders it makes, the setup object's EditPaths storing only in a stand-alone run; "Kontrol
// af stihenvisninger" per action with and without write access, its heights, browsing and OK
// handing the choice back to the start-up comparison; and the folder chooser's create mode.
#include "app/ui/pathdialogs.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <filesystem>

#include "app/core/screen.h"
#include "app/core/setup.h"
#include "app/core/testing/recording_services.h"
#include "app/ui/controls.h"
#include "app/ui/dirdlg.h"
#include "app/ui/testing/uitest.h"
#include "store/settings/regini.h"
#include "store/settings/sysini.h"
#include "store/settings/sysregi.h"
#include "window/testing/tabchain.h"
#include "window/testing/typing.h"

namespace lyro::app {
namespace {

namespace fs = std::filesystem;
using testing::OnNextModal;

class PathDialogsTest : public ::testing::Test {
  protected:
    PathDialogsTest() : root_(dir_.path().toStdString()) {}
    // A folder under the test's root (made), as text.
    std::string Dir(const std::string& rel) const {
        fs::create_directories(root_ / rel);
        return (root_ / rel).string();
    }
    std::string Path(const std::string& rel) const { return (root_ / rel).string(); }
    static std::string RegPath(const char* value) {
        return ReadStrFromRegDB(0, CommonRegKey("DataPlaceringer"), value, "<none>");
    }
    // A click on a radio item's circle (a click beside its text does not count).
    static void ClickItem(QAbstractButton* item) {
        QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2));
    }

    QTemporaryDir dir_;
    fs::path root_;
    testing::ScriptedMessageService ui;
    ScopedMessageService scoped{&ui};
};

// Tab reads each path dialog as it stands on the screen: a path, then its "Gennemse...".
TEST_F(PathDialogsTest, EachPathDialogTabsInReadingOrder) {
    TfDataPlac dlg;
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    dlg.coData->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(lyro::testing::TabChain(),
              (std::vector<std::string>{"coData", "Hent1Btn", "coArkiv", "Hent2Btn", "edSys",
                                        "btnOK", "btnCancel", "btnHelp"}));
    testing::SaveShot(&dlg, QStringLiteral("fDataPlac_keys"));

    TfRetStihenvisninger check;
    check.Init("/old/arkiv", "/cur/arkiv", "/cur/data/", "/old/data", true, true);
    check.show();
    ClickItem(check.rgActionItems->button(static_cast<int>(OldPathsAction::Edit)));
    check.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&check));
    check.cbData2004->setFocus(Qt::TabFocusReason);
    // The action group is one stop, its checked choice (a button without a name of its own).
    EXPECT_EQ(
        lyro::testing::TabChain(),
        (std::vector<std::string>{"cbData2004", "btnData2004", "cbData2005", "btnData2005",
                                  "cbArkiv2004", "btnArkiv2004", "cbArkiv2005", "btnArkiv2005", "",
                                  "cbAskAgain", "KVOk1", "KVHelp1", "KVCancel1"}));
    check.btnArkiv2005->setFocus(Qt::TabFocusReason);
    QTest::keyClick(check.btnArkiv2005, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(),
              check.rgActionItems->button(static_cast<int>(OldPathsAction::Edit)));

    // The folder chooser: its folder list is one stop, then its buttons.
    TDirDlg dirDlg;
    dirDlg.DirStr = Dir("start");
    std::vector<std::string> dirChain;
    OnNextModal([&dirChain](QWidget* w) {
        auto* form = qobject_cast<TDirForm*>(w);
        ASSERT_NE(form, nullptr);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        form->DirectoryListBox1->setFocus(Qt::TabFocusReason);
        dirChain = lyro::testing::TabChain();
        form->reject();
    });
    dirDlg.Execute();
    EXPECT_EQ(dirChain, (std::vector<std::string>{"DirectoryListBox1", "OkBtn", "CancelBtn",
                                                  "DeleteBtn", "CreateBtn"}));
}

// OK follows what is typed into either combo: a data path that can hold the year folder, an
// archive that is empty or can hold it too, and the two different (also in another case).
TEST_F(PathDialogsTest, DataPlacOkFollowsTyping) {
    const std::string data = Dir("data");
    const std::string arkiv = Dir("arkiv");
    struct Row {
        const char* typedInto;
        std::string other;
        std::string typed;
        bool enabled;
    } rows[] = {
        {"coData", arkiv, data, true},
        {"coArkiv", data, arkiv, true},
        {"coArkiv", data, "", true},
        {"coArkiv", data, data, false},
        {"coArkiv", data, Path("DATA"), false},
        {"coData", arkiv, Path("DATA/"), true},
        {"coData", arkiv, arkiv, false},
        {"coData", "", "\\\\srv", false},
        {"coData", "", Path("data/2009/deeper/still"), true},
    };
    for (const Row& row : rows) {
        TfDataPlac dlg;
        dlg.show();
        QComboBox* typedInto = dlg.findChild<QComboBox*>(row.typedInto);
        QComboBox* other = typedInto == dlg.coData ? dlg.coArkiv : dlg.coData;
        other->setEditText(QString::fromStdString(row.other));
        testing::Type(typedInto, QString::fromStdString(row.typed));
        EXPECT_EQ(dlg.btnOK->isEnabled(), row.enabled) << row.typedInto << " '" << row.typed << "'";
    }
}

// While the caret is inside the server name of a UNC path OK stays off, even for a path that
// exists ("//tmp/..." is the same folder as "/tmp/..." here); moving the caret on turns it on.
TEST_F(PathDialogsTest, DataPlacCaretInUncServerName) {
    const std::string data = Dir("data");
    const std::string unc = "/" + data;
    const int serverEnd = static_cast<int>(data.find('/', 1)) + 1;
    TfDataPlac dlg;
    dlg.show();
    QLineEdit* edit = dlg.coData->lineEdit();
    dlg.coData->setEditText(QString::fromStdString(unc));
    ASSERT_TRUE(dlg.btnOK->isEnabled());
    edit->setCursorPosition(serverEnd);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QString::fromStdString(unc.substr(serverEnd - 1, 1)));
    ASSERT_EQ(edit->text().toStdString(), unc);
    EXPECT_FALSE(dlg.btnOK->isEnabled());
    QTest::keyClick(edit, Qt::Key_Right);
    EXPECT_TRUE(dlg.btnOK->isEnabled());
}

TEST_F(PathDialogsTest, DataPlacInitShowsTheRecordAndSelectsTheEqualHistoryEntry) {
    TGlobalRec rec;
    rec.DataPath = Dir("data");
    rec.ArchivePath = Dir("arkiv");
    rec.SystemPath = "/srv/system";
    TfDataPlac dlg;
    dlg.coData->addItems({QStringLiteral("/elsewhere"), QString::fromStdString(rec.DataPath)});
    dlg.Init(rec, "2009", "LY:Duderuvavo");
    EXPECT_EQ(dlg.coData->currentIndex(), 1);
    EXPECT_EQ(dlg.coArkiv->currentText().toStdString(), rec.ArchivePath);
    EXPECT_EQ(dlg.edSys->text(), QStringLiteral("/srv/system"));
    EXPECT_TRUE(dlg.btnOK->isEnabled());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Vedligeholdelse af stihenvisninger"));
    EXPECT_EQ(dlg.HelpContext, 51000);
    dlg.show();
    testing::SaveShot(&dlg, QStringLiteral("datapla"));
}

// A numeric last folder or a year folder holding folders keeps the dialog open with the
// core's message; paths that pass close it with OK and get their year folders.
TEST_F(PathDialogsTest, DataPlacOkChecksThenMakesTheYearFolders) {
    Dir("blocked/2009/sub");
    struct Row {
        std::string data, archive;
        std::string message;  // empty: accepted
    } rows[] = {
        {Dir("kunder/2008"), "", "Datastien må ikke slutte med en mappe med et numerisk navn"},
        {Dir("kunder"), Dir("arkiv/17"),
         "Arkivstien må ikke slutte med en mappe med et numerisk navn"},
        {Path("blocked"), "",
         "LY:Duderuvavo 2009 kundefiler læses i mappen " + Path("blocked") + "/2009."},
        {Path("ny/data"), Path("ny/arkiv"), ""},
    };
    for (const Row& row : rows) {
        ui.Messages.clear();
        TfDataPlac dlg;
        dlg.show();
        dlg.coData->setEditText(QString::fromStdString(row.data));
        dlg.coArkiv->setEditText(QString::fromStdString(row.archive));
        QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
        if (row.message.empty()) {
            EXPECT_FALSE(dlg.isVisible());
            EXPECT_EQ(dlg.result(), mrOk);
            EXPECT_TRUE(ui.Messages.empty());
            EXPECT_TRUE(fs::is_directory(row.data + "/2009"));
            EXPECT_TRUE(fs::is_directory(row.archive + "/2009"));
        } else {
            EXPECT_TRUE(dlg.isVisible()) << row.data;
            ASSERT_EQ(ui.Messages.size(), 1u) << row.data;
            EXPECT_EQ(ui.Messages[0].Text.substr(0, row.message.size()), row.message);
        }
    }
}

// EditPaths through the installed dialog: a stand-alone OK registers the paths, an integrated
// run keeps them unsaved, and the result says whether the data folder exists.
TEST_F(PathDialogsTest, EditPathsStoresOnlyStandAlone) {
    SetupHooks hooks;
    hooks.EditPaths = ShowPathDialog;
    std::unique_ptr<TAnSetupObj> setup = TAnSetupObj::Create({}, hooks);
    ASSERT_TRUE(setup->RunStandAlone);
    const auto answer = [](const std::string& data, const std::string& archive, bool ok) {
        OnNextModal([=](QWidget* w) {
            auto* dlg = qobject_cast<TfDataPlac*>(w);
            ASSERT_NE(dlg, nullptr);
            dlg->coData->setEditText(QString::fromStdString(data));
            dlg->coArkiv->setEditText(QString::fromStdString(archive));
            QTest::mouseClick(ok ? dlg->btnOK : dlg->btnCancel, Qt::LeftButton);
        });
    };

    answer(Path("a/data/"), Path("a/arkiv"), true);
    EXPECT_TRUE(setup->EditPaths());
    EXPECT_EQ(RegPath("DataSti"), Path("a/data"));
    EXPECT_EQ(RegPath("ArkivSti"), Path("a/arkiv"));
    EXPECT_EQ(setup->GetDataYearPath(), Path("a/data/2009"));

    setup->RunStandAlone = false;
    answer(Path("b/data"), Path("b/arkiv"), true);
    EXPECT_TRUE(setup->EditPaths());
    EXPECT_EQ(RegPath("DataSti"), Path("a/data"));
    EXPECT_EQ(setup->GetDataPath(), Path("a/data"));

    setup->RunStandAlone = true;
    setup->Paths().DataPath = Path("missing");
    answer(Path("c/data"), "", false);
    EXPECT_FALSE(setup->EditPaths());
    EXPECT_EQ(RegPath("DataSti"), Path("a/data"));
}

struct ActionRow {
    OldPathsAction action;
    bool writeAccess;
    const char *data2004, *data2005, *arkiv2004, *arkiv2005;
    bool edit2004, edit2005;
};

// Each action puts its values in the four combos; only "Ret stihenvisninger" lets the user
// edit, the old paths only with write access.
TEST_F(PathDialogsTest, RetStihenvisningerCombosByAction) {
    using A = OldPathsAction;
    const ActionRow rows[] = {
        {A::Nothing, true, "/old/data", "/cur/data/", "/old/arkiv", "/cur/arkiv", false, false},
        {A::UseOld, true, "/old/data", "/old/data", "/old/arkiv", "/old/arkiv", false, false},
        {A::UseCurrent, true, "/cur/data", "/cur/data/", "/cur/arkiv", "/cur/arkiv", false, false},
        {A::Edit, true, "/old/data", "/cur/data/", "/old/arkiv", "/cur/arkiv", true, true},
        {A::UseOld, false, "/old/data", "/old/data", "/old/arkiv", "/old/arkiv", false, false},
        {A::UseCurrent, false, "/old/data", "/cur/data/", "/old/arkiv", "/cur/arkiv", false, false},
        {A::Edit, false, "/old/data", "/cur/data/", "/old/arkiv", "/cur/arkiv", false, true},
        {A::Nothing, false, "/old/data", "/cur/data/", "/old/arkiv", "/cur/arkiv", false, false},
    };
    for (bool access : {true, false}) {
        TfRetStihenvisninger dlg;
        dlg.Init("/old/arkiv", "/cur/arkiv", "/cur/data/", "/old/data", true, access);
        dlg.show();
        for (const ActionRow& row : rows) {
            if (row.writeAccess != access) continue;
            ClickItem(dlg.rgActionItems->button(static_cast<int>(row.action)));
            const auto text = [](QComboBox* c) { return c->currentText().toStdString(); };
            const std::string where = "action " + std::to_string(static_cast<int>(row.action)) +
                                      (access ? " with access" : " without access");
            EXPECT_EQ(text(dlg.cbData2004), row.data2004) << where;
            EXPECT_EQ(text(dlg.cbData2005), row.data2005) << where;
            EXPECT_EQ(text(dlg.cbArkiv2004), row.arkiv2004) << where;
            EXPECT_EQ(text(dlg.cbArkiv2005), row.arkiv2005) << where;
            for (QWidget* w : std::initializer_list<QWidget*>{dlg.cbData2004, dlg.cbArkiv2004,
                                                              dlg.btnData2004, dlg.btnArkiv2004})
                EXPECT_EQ(w->isEnabled(), row.edit2004)
                    << where << " " << w->objectName().toStdString();
            for (QWidget* w : std::initializer_list<QWidget*>{dlg.cbData2005, dlg.cbArkiv2005,
                                                              dlg.btnData2005, dlg.btnArkiv2005})
                EXPECT_EQ(w->isEnabled(), row.edit2005)
                    << where << " " << w->objectName().toStdString();
        }
    }
}

// The form is 470 high with the warning of a read-only old paths file; each hidden panel
// takes its height off.
TEST_F(PathDialogsTest, RetStihenvisningerHeights) {
    struct Row {
        bool access, archivesDiffer;
        bool warningShown;
        int height;
    } rows[] = {
        {false, true, true, 470},
        {true, true, false, 470 - 44},
        {true, false, false, 470 - 44 - 84},
        {false, false, true, 470 - 84},
    };
    for (const Row& row : rows) {
        TfRetStihenvisninger dlg;
        dlg.Init("/old/arkiv", row.archivesDiffer ? "/cur/arkiv" : "/old/arkiv", "/cur/data",
                 "/old/data", row.archivesDiffer, row.access);
        dlg.show();
        EXPECT_EQ(dlg.pnlWarning->isVisible(), row.warningShown);
        EXPECT_EQ(dlg.pnlArkivsti->isVisible(), row.archivesDiffer);
        EXPECT_EQ(dlg.height(), ScaleByDpi(row.height));
        if (!row.access && row.archivesDiffer) {
            ClickItem(dlg.rgActionItems->button(3));
            testing::SaveShot(&dlg, QStringLiteral("retstihenvisninger"));
        }
    }
}

// A folder browsed for an old combo is put there in the old form; OK is enabled again only
// while the old data and archive paths differ.
TEST_F(PathDialogsTest, RetStihenvisningerBrowseChecksThePairs) {
    const std::string chosen = Dir("valgt");
    TfRetStihenvisninger dlg;
    dlg.Init(Dir("old/arkiv"), Dir("cur/arkiv"), Dir("cur/data"), Dir("old/data"), true, true);
    dlg.show();
    ClickItem(dlg.rgActionItems->button(3));
    const auto browseTo = [&](QPushButton* button) {
        OnNextModal([&](QWidget* w) {
            auto* form = qobject_cast<TDirForm*>(w);
            ASSERT_NE(form, nullptr);
            form->SetDirectory(chosen);
            QTest::mouseClick(form->OkBtn, Qt::LeftButton);
        });
        QTest::mouseClick(button, Qt::LeftButton);
    };
    browseTo(dlg.btnData2004);
    EXPECT_EQ(dlg.cbData2004->currentText().toStdString(), ConvertToOld(chosen));
    EXPECT_TRUE(dlg.KVOk1->isEnabled());
    browseTo(dlg.btnArkiv2004);
    EXPECT_FALSE(dlg.KVOk1->isEnabled());
}

// OK hands the edited paths and the check box to the start-up comparison, which writes them.
TEST_F(PathDialogsTest, RetStihenvisningerOkHandsTheChoiceBack) {
    WriteIniStr("KVDATA.INI", "KVPath", "KVSti", "/old/data");
    WriteIniStr("KVDATA.INI", "KVPath", "KVArkivSti", "/old/arkiv");
    WriteBoolToRegDB(0, CommonRegKey("DataPlaceringer"), "CheckStier", true);
    TGlobalRec rec;
    rec.DataPath = Dir("cur/data");
    rec.ArchivePath = "/old/arkiv";

    OnNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TfRetStihenvisninger*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_FALSE(dlg->pnlArkivsti->isVisible());
        QTest::mouseClick(dlg->KVCancel1, Qt::LeftButton);
    });
    CheckOldPaths(rec, ShowOldPathsDialog);
    EXPECT_EQ(ReadIniStr("KVDATA.INI", "KVPath", "KVSti", ""), "/old/data");

    OnNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TfRetStihenvisninger*>(w);
        ASSERT_NE(dlg, nullptr);
        ClickItem(dlg->rgActionItems->button(2));
        dlg->cbAskAgain->setChecked(false);
        QTest::mouseClick(dlg->KVOk1, Qt::LeftButton);
    });
    CheckOldPaths(rec, ShowOldPathsDialog);
    EXPECT_EQ(ReadIniStr("KVDATA.INI", "KVPath", "KVSti", ""), ConvertToOld(Path("cur/data")));
    EXPECT_EQ(ReadIniStr("KVDATA.INI", "KVPath", "KVArkivSti", ""), "/old/arkiv");
    EXPECT_EQ(rec.DataPath, Path("cur/data"));
    EXPECT_EQ(RegPath("DataSti"), Path("cur/data"));
    EXPECT_FALSE(ReadBoolFromRegDB(0, CommonRegKey("DataPlaceringer"), "CheckStier", true));
}

// The create mode swaps the captions and locks the list and "&Slet"; OK there makes the typed
// folders (all levels) and chooses them; the working folder is the same afterwards.
TEST_F(PathDialogsTest, DirFormCreateMode) {
    const std::string start = Dir("start");
    const fs::path working = fs::current_path();
    TDirDlg dirDlg;
    dirDlg.DirStr = start;
    OnNextModal([](QWidget* w) {
        auto* form = qobject_cast<TDirForm*>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Vælg bibliotek"));
        EXPECT_TRUE(form->DirEdit->isHidden());
        QTest::mouseClick(form->CreateBtn, Qt::LeftButton);
        EXPECT_EQ(form->CreateBtn->text(), QStringLiteral("&Oversigt"));
        EXPECT_TRUE(form->DirEdit->isVisible());
        EXPECT_FALSE(form->DirectoryListBox1->isEnabled());
        EXPECT_FALSE(form->DeleteBtn->isEnabled());
        QTest::mouseClick(form->CreateBtn, Qt::LeftButton);
        EXPECT_EQ(form->CreateBtn->text(), QStringLiteral("&Opret"));
        EXPECT_TRUE(form->DirectoryListBox1->isEnabled());
        EXPECT_TRUE(form->DeleteBtn->isEnabled());
        QTest::mouseClick(form->CreateBtn, Qt::LeftButton);
        QTest::keyClicks(form->DirEdit, QStringLiteral("a/b"));
        testing::SaveShot(form, QStringLiteral("dirform"));
        QTest::mouseClick(form->OkBtn, Qt::LeftButton);
    });
    EXPECT_TRUE(dirDlg.Execute());
    EXPECT_EQ(dirDlg.DirStr, start + "/a/b");
    EXPECT_TRUE(fs::is_directory(start + "/a/b"));
    EXPECT_EQ(fs::current_path(), working);
}

// "&Slet" asks first; an empty folder goes and the list moves to its parent, a folder that
// cannot be removed stays chosen with the core's warning.
TEST_F(PathDialogsTest, DirFormDelete) {
    const std::string parent = Dir("p");
    const std::string empty = Dir("p/tom");
    const std::string full = Dir("p/fuld/indhold");
    TDirForm form;
    form.show();
    struct Row {
        std::string folder;
        int answer;
        bool gone;
        std::string listAfter;
        std::size_t messages;
    } rows[] = {
        {empty, mrCancel, false, empty, 1},
        {empty, mrOk, true, parent, 1},
        {Path("p/fuld"), mrOk, false, Path("p/fuld"), 2},
    };
    for (const Row& row : rows) {
        ui.Messages.clear();
        ui.Script({row.answer});
        form.SetDirectory(row.folder);
        QTest::mouseClick(form.DeleteBtn, Qt::LeftButton);
        EXPECT_EQ(!fs::exists(row.folder), row.gone) << row.folder;
        EXPECT_EQ(form.Directory(), row.listAfter) << row.folder;
        ASSERT_EQ(ui.Messages.size(), row.messages) << row.folder;
        EXPECT_EQ(ui.Messages[0].Text, "Slet bibliotek:\n\r\n\r" + row.folder);
    }
    EXPECT_TRUE(fs::is_directory(full));
}

}  // namespace
}  // namespace lyro::app
