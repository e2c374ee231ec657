// The operator windows driven with keys and clicks: the identification "Opstart" with the
// creation of a new operator and the remembered initials, the create/edit dialog's name
// check, and the operator list's edit and delete.
#include "app/ui/operators.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "app/core/testing/operatorfile.h"
#include "app/core/testing/recording_services.h"
#include "app/ui/controls.h"
#include "app/ui/testing/uitest.h"
#include "store/prvd/oprlist.h"
#include "store/settings/regini.h"
#include "store/settings/sysregi.h"
#include "store/testing/tempdir.h"

namespace lyro::app {
namespace {

using testing::OnNextModal;
using testing::ScriptedMessageService;

// The current operator and the "DefaultSetting" registry key outlive a single test, so the fixture
// clears them both before and after each one. A test that needs a current operator sets it itself.
class OperatorWindowsTest : public ::testing::Test {
  protected:
    OperatorWindowsTest() : scoped_(&ui) {
        DeleteRegDBKey(0, RegDBAppKey("DefaultSetting"));
        CurrentOprId().clear();
        CurrentOprName().clear();
    }
    ~OperatorWindowsTest() override {
        DeleteRegDBKey(0, RegDBAppKey("DefaultSetting"));
        CurrentOprId().clear();
        CurrentOprName().clear();
    }
    // The dialogs get only the folder; the tests seed and read back the operator file through this
    // path, so expectations are checked against what was stored, not just what a window shows.
    std::string OperatorFile() const { return dir / "BRUGERID.DAT"; }
    void WriteOperators(std::initializer_list<std::pair<const char*, const char*>> oprs) {
        ASSERT_TRUE(lyro::testing::WriteOperatorFile(OperatorFile(), oprs));
    }
    // Answers the next TfBruger: checks its caption and initials, types the name, clicks OK.
    void AnswerOperatorDialog(const QString& caption, const QString& initials, const QString& name,
                              QString* shownName = nullptr) {
        // The handler runs later, while the dialog is open, so it captures by copy. Only the
        // pointer shownName is copied, so its QString must still exist then. Call this helper
        // before the click or signal that opens the dialog.
        OnNextModal([=](QWidget* w) {
            auto* dlg = qobject_cast<TfBruger*>(w);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->windowTitle(), caption);
            EXPECT_EQ(dlg->edId->text(), initials);
            EXPECT_FALSE(dlg->edId->isEnabled());
            // Read before the clear below, which wipes the name the dialog was opened with.
            if (shownName) *shownName = dlg->edNavn->text();
            dlg->edNavn->clear();
            QTest::keyClicks(dlg->edNavn, name);
            QTest::mouseClick(dlg->KVOk1, Qt::LeftButton);
        });
    }

    // Must stay declared before scoped_, which is given its address: members are built in this
    // order and destroyed in reverse, so ui outlives scoped_.
    ScriptedMessageService ui;
    ScopedMessageService scoped_;
    lyro::testing::TempDir dir;
};

TEST_F(OperatorWindowsTest, IdentificationCreatesTheOperatorAndRemembersTheInitials) {
    {
        TfStartValg dlg(dir.Path(), nullptr);
        EXPECT_EQ(dlg.windowTitle(), "Opstart");
        EXPECT_EQ(dlg.size(), QSize(258, 170));
        dlg.show();
        QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Bruger-initialer skal udfyldes."});

        // Four lower-case letters leave "ABC": input is upper-cased and stops at three characters.
        QTest::keyClicks(dlg.UserId, "abcd");
        EXPECT_EQ(dlg.UserId->text(), "ABC");
        dlg.UserId->setText("");
        QTest::keyClicks(dlg.UserId, "ab");
        dlg.cbGem->setChecked(true);
        testing::SaveShot(&dlg, "TfStartValg");
        // The question's answer and the dialog's handler must both be in place before the OK
        // click, because that one click runs through the question, the creation dialog and the
        // close.
        ui.Script({mrYes});
        AnswerOperatorDialog("Brugeroprettelse", "AB", "Jens Hansen");
        QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), mrOk);
        EXPECT_EQ(ui.Texts().back(), "Bruger (AB) findes ikke. Ønsker du at oprette bruger?");
    }
    EXPECT_EQ(CurrentOprId(), "AB");
    const auto list = ReadOprList(OperatorFile());
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->GetOpr(0)->GetName(), "Jens Hansen");

    // The next start shows the remembered initials; unticked, they are forgotten.
    TfStartValg next(dir.Path(), nullptr);
    next.show();
    EXPECT_EQ(next.UserId->text(), "AB");
    EXPECT_TRUE(next.cbGem->isChecked());
    // AB is now in the file, so this OK needs neither a scripted answer nor a dialog handler.
    next.cbGem->setChecked(false);
    QTest::mouseClick(next.btnOK, Qt::LeftButton);
    EXPECT_EQ(next.result(), mrOk);
    EXPECT_EQ(Initialer(), "");
}

TEST_F(OperatorWindowsTest, BlankNameKeepsTheDialogOpen) {
    TfBruger dlg;
    dlg.Setdata("Brugerrettelse");
    EXPECT_EQ(dlg.windowTitle(), "Brugerrettelse");
    dlg.show();
    // Three spaces count as blank, just like an empty field.
    QTest::keyClicks(dlg.edNavn, "   ");
    QTest::mouseClick(dlg.KVOk1, Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    // An assertion that stops the test, since Messages[0] is read next.
    ASSERT_EQ(ui.Texts(), std::vector<std::string>{"Brugers navn skal udfyldes. Prøv igen."});
    EXPECT_FALSE(ui.Messages[0].Centred);
}

TEST_F(OperatorWindowsTest, ListEditsAndDeletesThroughTheFile) {
    // Written out of order on purpose: the list shows AB, CD, EFG. Initials are padded to five
    // columns, so AB gets three spaces and EFG two.
    WriteOperators({{"CD", "Carl Dam"}, {"AB", "Jens Hansen"}, {"EFG", "Eva Falk"}});
    CurrentOprId() = "AB";
    TfBrugLst dlg(dir.Path());
    EXPECT_EQ(dlg.windowTitle(), "Brugerhåndtering");
    dlg.show();
    ASSERT_EQ(dlg.OprList->count(), 3);
    EXPECT_EQ(dlg.OprList->item(0)->text(), "AB   Jens Hansen");
    EXPECT_EQ(dlg.OprList->item(2)->text(), "EFG  Eva Falk");
    EXPECT_EQ(dlg.OprList->currentRow(), 0);
    testing::SaveShot(&dlg, "TfBrugLst");

    // Edit by double click: one's own name changes the current name at once.
    QString shown;
    // The spaces around the typed name are trimmed: " Jens Ny " is listed and kept as "Jens Ny".
    AnswerOperatorDialog("Brugerrettelse", "AB", " Jens Ny ", &shown);
    // The edit dialog opens and closes inside this emit, so shown is already filled on the next
    // line.
    emit dlg.OprList->itemDoubleClicked(dlg.OprList->item(0));
    EXPECT_EQ(shown, "Jens Hansen");
    EXPECT_EQ(dlg.OprList->item(0)->text(), "AB   Jens Ny");
    EXPECT_EQ(CurrentOprName(), "Jens Ny");

    // Row 0 is AB, the current operator, so deletion is refused without a question and no answer
    // is scripted.
    QTest::mouseClick(dlg.DelBtn, Qt::LeftButton);
    EXPECT_EQ(ui.Texts().back(), "Du kan ikke slette dig selv som bruger!");
    // Row 1 is CD, Carl Dam.
    dlg.OprList->setCurrentRow(1);
    ui.Script({mrYes});
    QTest::mouseClick(dlg.DelBtn, Qt::LeftButton);
    EXPECT_EQ(ui.Texts().back(), "Ønsker du at slette Carl Dam som bruger?");
    ASSERT_EQ(dlg.OprList->count(), 2);
    EXPECT_EQ(ReadOprList(OperatorFile())->Count(), 2);
    EXPECT_EQ(dlg.OprList->currentRow(), 0);

    // Removed meanwhile by someone else.
    WriteOperators({{"AB", "Jens Ny"}});
    // The list still shows AB and EFG while the file holds only AB. Editing the stale EFG row
    // looks it up in the file and ends in a message, so no dialog handler is set.
    dlg.OprList->setCurrentRow(1);
    QTest::mouseClick(dlg.RetBtn, Qt::LeftButton);
    EXPECT_EQ(ui.Texts().back(), "Bruger ikke fundet!");
}

}  // namespace
}  // namespace lyro::app
