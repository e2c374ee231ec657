// The form ancestors: the close check of the modal editors against a scripted object and a
// scripted message service, the load/save dialogs, the docked panel's checks and the memory of
// a dialog's place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "app/core/constants.h"
#include "app/core/testing/recording_services.h"
#include "app/ui/busianc.h"
#include "app/ui/busy.h"
#include "app/ui/pathdialogs.h"
#include "app/ui/testing/uitest.h"
#include "app/ui/treeanc.h"
#include "app/ui/valuationdlg.h"
#include "app/ui/versioncheck.h"
#include "domain/appcontroller.h"
#include "domain/kunde.h"
#include "domain/testing/customer_builder.h"
#include "store/settings/sysregi.h"

namespace lyro::app {
namespace {

using testing::ScriptedMessageService;
using testing::ScriptedObject;

// An editor with one edit field for the object's value, bound to it.
template <class Base>
class ValueDlg : public Base {
  public:
    static constexpr std::int32_t kValueFieldId = 9991;
    // Base is a template parameter, so its members are found only through this->. The edit is a
    // child of pnlClient, which deletes it. The name edValue matters too: the disarmed test looks
    // the field up by it.
    ValueDlg() {
        this->setObjectName(QStringLiteral("fValueDlg"));
        edit = new QLineEdit(this->pnlClient);
        edit->setObjectName(QStringLiteral("edValue"));
        edit->setGeometry(10, 10, 120, 22);
        this->resize(340, 140);
        this->Bind(edit, &ScriptedObject::ValueText, &ScriptedObject::SetValueText, kValueFieldId);
    }
    // Records the request before passing it on, so a test sees which id was asked for even when no
    // control here is bound to it: the field is bound as 9991, while the failing check asks for
    // 13203.
    void FocusField(int id) override {
        focused.push_back(id);
        Base::FocusField(id);
    }
    // QLineEdit::setText clears the modified flag, so the flag has to be set afterwards. In the
    // other order the field would look untouched, unlike one the operator has typed in.
    void Type(const QString& text) {
        edit->setText(text);
        edit->setModified(true);
    }
    QLineEdit* edit;
    std::vector<int> focused;
};

// The leading :: is needed because plain testing inside lyro::app names the project's own
// namespace, not GoogleTest's.
class CloseCheckTest : public ::testing::Test {
  protected:
    CloseCheckTest() : scoped_(&ui) {
        obj.Value = 5;
        obj.Parts = {1, 2};
    }
    // The dialog bound to the object and shown, then `typed` typed into its field when given.
    template <class Dlg>
    void ShowBound(Dlg& dlg, const QString& typed = {}) {
        // Binding with 1 as the second argument makes the backup hold Parts as well, which the
        // restore after No depends on. Typing comes last so that filling the field from the object
        // cannot overwrite the typed text.
        dlg.SetBusinessObj(&obj, 1, 0);
        dlg.show();
        if (!typed.isEmpty()) dlg.Type(typed);
    }

    // Declared before scoped_, which is given its address: members are built in this order and
    // destroyed in reverse, so the scripted service outlives its registration.
    ScriptedMessageService ui;
    ScopedMessageService scoped_;
    ScriptedObject obj;
};

// The baseline for the tests below: with nothing typed, Escape ends the dialog with result 2, and
// neither a question nor a validation takes place.
TEST_F(CloseCheckTest, UnmodifiedEscapeClosesSilently) {
    ValueDlg<TfModalAnc> dlg;
    ShowBound(dlg);
    EXPECT_EQ(dlg.edit->text(), QStringLiteral("5"));
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 2);
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_EQ(obj.ValidateCalls, 0);
}

// Changes the object behind the dialog's back, Value from 5 to 9 and Parts from {1, 2} to {1, 2,
// 9}, so answering No must bring back both the plain value and the owned list. Undoing only the
// edit's text would not pass.
TEST_F(CloseCheckTest, NoRestoresTheDeepStateAndClosesWithCancel) {
    ValueDlg<TfModalAnc> dlg;
    ShowBound(dlg, QStringLiteral("9"));
    // The descendant stored into the object meanwhile (as panels of a dialog may do).
    obj.Value = 9;
    obj.Parts.push_back(9);
    // The answer has to be queued before close(), because the question is asked and answered
    // inside that call.
    ui.Script({mrNo});
    dlg.close();
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, kSaveQuestion);
    EXPECT_EQ(ui.Messages[0].Type, mtConfirmation);
    EXPECT_EQ(ui.Messages[0].Buttons, 11);
    EXPECT_FALSE(ui.Messages[0].Centred);  // the plain box, on the screen's middle
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 2);
    EXPECT_EQ(obj.Value, 5);
    EXPECT_EQ(obj.Parts, (std::vector<int>{1, 2}));
}

// After Cancel the typed 9 stays in the edit only: the object still holds 5, so nothing may be
// stored before the question is answered.
TEST_F(CloseCheckTest, CancelStays) {
    ValueDlg<TfModalAnc> dlg;
    ShowBound(dlg, QStringLiteral("9"));
    ui.Script({mrCancel});
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(obj.Value, 5);
    EXPECT_EQ(obj.ValidateCalls, 0);
}

// Yes stores the 9 first and validates afterwards, so the failure leaves the new value in the
// object. The first Escape gives two messages, the question and the error. The second Escape gives
// a third, which shows that a failed Yes does not count as having saved.
TEST_F(CloseCheckTest, YesThatFailsShowsTheErrorFocusesTheFieldAndAsksAgainOnEscape) {
    ValueDlg<TfModalAnc> dlg;
    ShowBound(dlg, QStringLiteral("9"));
    obj.FailStage = 1;
    obj.FailFieldId = 13203;
    ui.Script({mrYes});
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(ui.Messages.size(), 2u);
    EXPECT_EQ(ui.Messages[1].Text, "Feltet er forkert");
    EXPECT_EQ(ui.Messages[1].Type, mtError);
    EXPECT_EQ(ui.Messages[1].Buttons, mbOK);
    EXPECT_EQ(dlg.focused, (std::vector<int>{13203}));
    EXPECT_EQ(obj.Value, 9);  // what was stored stays stored
    EXPECT_FALSE(dlg.OKPressed);
    ui.Script({mrCancel});
    QTest::keyClick(&dlg, Qt::Key_Escape);
    ASSERT_EQ(ui.Messages.size(), 3u);
    EXPECT_EQ(ui.Messages[2].Text, kSaveQuestion);
    EXPECT_TRUE(dlg.isVisible());
}

// The Cancel button takes the same route as Escape. Only the question needs a scripted answer; the
// two warnings follow it in their order in WarningTexts and do not stop the dialog from closing
// with result 1.
TEST_F(CloseCheckTest, YesThatPassesShowsTheWarningsAndClosesWithOk) {
    ValueDlg<TfModalAnc> dlg;
    ShowBound(dlg, QStringLiteral("9"));
    obj.WarningTexts = {"Kursen mangler", "Datoen er sen"};
    ui.Script({mrYes});
    dlg.btnCancel->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 1);
    EXPECT_EQ(obj.Value, 9);
    EXPECT_EQ(ui.Texts(),
              (std::vector<std::string>{kSaveQuestion, "Kursen mangler", "Datoen er sen"}));
    EXPECT_EQ(ui.Messages[1].Type, mtWarning);
}

// The text "x" fails while being stored, before any validation. That is why the count at the end
// is 2 and not more: both calls come from the second attempt, with "7". A store error also moves
// no focus, unlike a failed validation.
TEST_F(CloseCheckTest, OkStoresValidatesAndAStoreErrorIsShownUpToItsNul) {
    ValueDlg<TfModalAnc> dlg;
    ShowBound(dlg, QStringLiteral("x"));
    dlg.btnOK->click();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, "Ugyldigt tal");
    EXPECT_TRUE(dlg.focused.empty());
    dlg.Type(QStringLiteral("7"));
    dlg.btnOK->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 1);
    EXPECT_EQ(obj.Value, 7);
    EXPECT_EQ(obj.ValidateCalls, 2);  // groups 0 and 1
}

// The two dialog classes are disarmed by different flags, so each is tried. Setting the modified
// flag alone is enough here, since a disarmed dialog must close with result 1 without asking or
// validating whatever state its field is in.
TEST_F(CloseCheckTest, DisarmedClosesWithoutQuestionOrValidation) {
    ValueDlg<TfModalAnc> modal;
    modal.CloseCheckArmed = false;
    ValueDlg<TfZazDlg> zaz;
    zaz.ZazCloseCheckArmed = false;
    // The casts give both elements one pointer type, which a braced list in a range-for needs for
    // its type to be deduced.
    for (TfModalAnc* dlg : {static_cast<TfModalAnc*>(&modal), static_cast<TfModalAnc*>(&zaz)}) {
        dlg->SetBusinessObj(&obj, 1, 0);
        dlg->show();
        dlg->findChild<QLineEdit*>(QStringLiteral("edValue"))->setModified(true);
        dlg->btnOK->click();
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), 1);
    }
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_EQ(obj.ValidateCalls, 0);
}

TEST_F(CloseCheckTest, ZazDialogAsksCentredOverItselfAndNyEndsWithFour) {
    ValueDlg<TfZazDlg> dlg;
    ShowBound(dlg);
    testing::SaveShot(&dlg, QStringLiteral("zazdlg"));
    EXPECT_EQ(dlg.btnOK->text(), QStringLiteral("&OK"));
    EXPECT_EQ(dlg.bNy->text(), QStringLiteral("&Ny"));
    EXPECT_EQ(dlg.bNy->size(), QSize(75, 25));
    EXPECT_EQ(dlg.pnNy->geometry().right(), dlg.pnlBottom->contentsRect().right());
    dlg.Type(QStringLiteral("9"));
    // Stage 0 fails this time, so Yes produces both a question and an error box, and the loop
    // below can check the placing and owner of each kind.
    obj.FailStage = 0;
    ui.Script({mrYes});
    QTest::keyClick(&dlg, Qt::Key_Escape);
    ASSERT_EQ(ui.Messages.size(), 2u);
    for (const auto& m : ui.Messages) {
        EXPECT_TRUE(m.Centred);
        // The comparison is between raw addresses, so the dialog is first converted to QWidget*. A
        // base part of an object may lie at another address than the object itself, and going
        // straight to void* would skip that adjustment.
        EXPECT_EQ(m.Owner, static_cast<const void*>(static_cast<QWidget*>(&dlg)));
    }
    // With -1 no stage fails, so the Ny button can store, validate and close. It asks no question,
    // hence no scripted answer, and ends with 4 to be told apart from OK's 1 and Cancel's 2.
    obj.FailStage = -1;
    dlg.bNy->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 4);
    EXPECT_EQ(obj.Value, 9);
}

TEST_F(CloseCheckTest, BindingCopiesTheObjectAndTellsOnBind) {
    TfNonModalAnc form;
    int binds = 0;
    // Adds 1 only when the callback is handed this very form, so the count of 1 below proves both
    // the number of calls and the argument.
    form.OnBind = [&](TfBusinessAnc* f) { binds += f == &form; };
    form.SetBusinessObj(&obj, 0, 0);
    const auto* backup = dynamic_cast<const ScriptedObject*>(form.Backup());
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(backup->Value, 5);
    EXPECT_TRUE(backup->Parts.empty());  // AssignMode 0: the owned parts are not copied
    EXPECT_EQ(binds, 1);
    obj.WarningTexts = {"Advarsel"};
    // Neither call shows a box: the warnings are reported through the return value alone, as the
    // empty message list confirms.
    EXPECT_TRUE(form.CollectWarnings(obj, {0, 1}, 1, 0, true));
    EXPECT_FALSE(form.CollectWarnings(obj, {0}, 1, 0, false));
    EXPECT_TRUE(ui.Messages.empty());
    // Starts at a value the object does not use, so the 77 found afterwards can only have been
    // written by ValidateFields, which also shows the error text itself.
    int errorId = -1;
    obj.FailStage = 1;
    obj.FailFieldId = 77;
    EXPECT_FALSE(form.ValidateFields(obj, {0, 1}, 1, 0, false, errorId));
    EXPECT_EQ(errorId, 77);
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Feltet er forkert"}));
}

// An unbound form must raise instead of working on a null object. The same CommitData call
// succeeds once the object is bound, so the binding is what makes the difference.
TEST_F(CloseCheckTest, WithoutAnObjectTheProtocolRaises) {
    TfTreePnl panel;
    EXPECT_THROW(panel.ShowData(), EfBusinessAnc);
    EXPECT_THROW(panel.CommitData(true, false), EfBusinessAnc);
    EXPECT_THROW(panel.RefreshRows(), EfBusinessAnc);
    panel.SetBusinessObj(&obj, 1, 0);
    EXPECT_TRUE(panel.CommitData(true, false));
    ValueDlg<TfModalAnc> dlg;
    bool canClose = true;
    int result = 2;
    // Written out instead of EXPECT_THROW because the message text is checked too. ADD_FAILURE is
    // reached only if CloseCheck returns without raising.
    try {
        dlg.CloseCheck({0, 1}, {0, 1}, 1, 0, canClose, result);
        ADD_FAILURE();
    } catch (const EfBusinessAnc& e) {
        EXPECT_STREQ(e.what(), "BusinessObj er ikke assigned");
    }
}

TEST_F(CloseCheckTest, ActivationIsRecordedAndForgottenWhenTheFormGoes) {
    auto form = std::make_unique<TfNonModalAnc>();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // A reference to the controller's own list, not a copy, so the count after the form is
    // destroyed sees the list as it is then.
    const auto& forms = AppController().ActiveForms();
    ASSERT_FALSE(forms.empty());
    EXPECT_EQ(forms.front(), static_cast<BusinessFormRef>(form.get()));
    // Kept as a bare address for comparing. It is never dereferenced, since the form it pointed to
    // is gone by the time it is used.
    const void* gone = form.get();
    form.reset();
    EXPECT_EQ(std::count(forms.begin(), forms.end(), gone), 0);
}

// Asks for 300 by 300 and expects 400 by 150: MinWidth raises the width and MaxHeight cuts the
// height, and the centring uses the resulting size.
TEST(ModalForm, ShownInTheScreensMiddleWithinItsSizeLimits) {
    ValueDlg<TfModalAnc> dlg;
    dlg.setObjectName(QStringLiteral("fCentredOnce"));
    dlg.MinWidth = 400;
    dlg.MaxHeight = 150;
    dlg.resize(300, 300);
    dlg.show();
    EXPECT_EQ(dlg.width(), 400);
    EXPECT_EQ(dlg.height(), 150);
    // The window with its frame stands in the middle (the place is the frame's).
    const QRect s = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize whole = dlg.size() + FrameOf(dlg);
    // The halves are rounded separately. With an area starting at 0 and 1000 wide and a window of
    // 401, this gives 500 - 200 = 300, while halving the difference of 599 would give 299, one
    // pixel off.
    EXPECT_EQ(dlg.x(), s.left() + s.width() / 2 - whole.width() / 2);
    EXPECT_EQ(dlg.y(), s.top() + s.height() / 2 - whole.height() / 2);
}

TEST(FormList, OwningListFreesItsForms) {
    // QPointer turns null when its object is destroyed, so the deletion can be checked without
    // touching freed memory.
    QPointer<TfBusinessAnc> a = new TfNonModalAnc;
    {
        TfBusinessAncList list(true);
        list.Add(a);
        EXPECT_EQ(list.Items(0), a.data());
        EXPECT_THROW(list.Items(1), EListError);
    }
    EXPECT_TRUE(a.isNull());
    // Lives on the stack, so a non-owning list must leave it alone; deleting it would destroy it
    // twice.
    TfNonModalAnc kept;
    {
        TfBusinessAncList list(false);
        list.Add(&kept);
    }
}

// A load/save dialog whose data is one flag.
class KVDlg : public TfKVDlg {
  public:
    bool modified = false, canSave = true;
    int loads = 0, saves = 0;
    QString popupWhileSaving;
    void LoadData() override { ++loads; }
    // Looks for the popup from inside the save, because that is the only time it is expected to be
    // up. Its label is copied for the test to read once the dialog has closed.
    void SaveData() override {
        ++saves;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TfPopup*>(w); p && p->isVisible())
                popupWhileSaving = p->Label1->text();
    }
    bool IsModified() override { return modified; }
    bool CanSave() override { return canSave; }
};

// Showing the dialog again must not load a second time. Yes with CanSave false leaves it open
// without a further message, Escape with Cancel leaves it open too, and OK then saves without
// asking, so the message total stays at 2.
TEST(KVDialog, AsksToSaveRefusesWhenItCannotSaveAndShowsThePopupWhileSaving) {
    ScriptedMessageService ui;
    ScopedMessageService scoped(&ui);
    KVDlg dlg;
    dlg.show();
    dlg.hide();
    dlg.show();
    EXPECT_EQ(dlg.loads, 1);
    dlg.modified = true;
    dlg.canSave = false;
    ui.Script({mrYes});
    dlg.bnxCancel->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Gem ændringer?"}));
    EXPECT_FALSE(dlg.OKPressed);
    ui.Script({mrCancel});
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    dlg.canSave = true;
    dlg.bnxOK->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 1);
    EXPECT_EQ(dlg.saves, 1);
    EXPECT_EQ(dlg.popupWhileSaving, QStringLiteral("Gemmer ændringer..."));
    // A null override cursor means that any busy cursor set during the save has been taken off
    // again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ui.Messages.size(), 2u);
}

// --- Dialog position ---

std::string PosKey(const char* form) {
    // The key ends in the dialog's object name, so each test uses a name of its own and sets it
    // before show(), when the stored place is read.
    return std::string("Software\\Tavlund Informatik\\") + kApplicationTitle + "\\DialogPos\\" +
           form;
}

TEST(DialogPos, PositionAndSizeComeBack) {
    // Clears what an earlier run may have left, so the values read below come from this dialog.
    DeleteRegDBKey(0, PosKey("fPosSizeable"));
    {
        TfGABaseDialog dlg(nullptr, bsSizeable);
        dlg.setObjectName(QStringLiteral("fPosSizeable"));
        dlg.show();
        dlg.move(40, 50);
        dlg.resize(333, 222);
    }
    EXPECT_EQ(ReadIntFromRegDB(0, PosKey("fPosSizeable"), "FormWidth", 0), 333);
    TfGABaseDialog again(nullptr, bsSizeable);
    again.setObjectName(QStringLiteral("fPosSizeable"));
    // A size other than the stored one, so 333 by 222 can only have come from the store.
    again.resize(100, 100);
    again.show();
    EXPECT_EQ(again.pos(), QPoint(40, 50));
    EXPECT_EQ(again.size(), QSize(333, 222));
}

// The stored 900 by 700 must be ignored for a form that cannot be resized: it keeps its 200 by 150
// and takes only the position.
TEST(DialogPos, AFixedFormGetsOnlyItsPosition) {
    const std::string key = PosKey("fPosFixed");
    WriteIntToRegDB(0, key, "FormState", 0);
    WriteIntToRegDB(0, key, "FormXPos", 70);
    WriteIntToRegDB(0, key, "FormYPos", 80);
    WriteIntToRegDB(0, key, "FormWidth", 900);
    WriteIntToRegDB(0, key, "FormHeight", 700);
    TfGABaseDialog dlg(nullptr, bsDialog);
    dlg.setObjectName(QStringLiteral("fPosFixed"));
    dlg.resize(200, 150);
    dlg.show();
    // The stored place is that of the window's own area, its frame left out.
    EXPECT_EQ(dlg.geometry().topLeft(), QPoint(70, 80));
    EXPECT_EQ(dlg.size(), QSize(200, 150));
}

// The 11 and 444 written beforehand stand for an earlier normal place. Closing maximised must
// leave them untouched and write only the state, 2. The default of -1 when reading tells a missing
// value from a stored one.
TEST(DialogPos, AMaximisedFormSavesOnlyItsState) {
    const std::string key = PosKey("fPosMax");
    DeleteRegDBKey(0, key);
    WriteIntToRegDB(0, key, "FormXPos", 11);
    WriteIntToRegDB(0, key, "FormWidth", 444);
    {
        TfGABaseDialog dlg(nullptr, bsSizeable);
        dlg.setObjectName(QStringLiteral("fPosMax"));
        dlg.show();
        dlg.setWindowState(Qt::WindowMaximized);
    }
    EXPECT_EQ(ReadIntFromRegDB(0, key, "FormState", -1), 2);
    EXPECT_EQ(ReadIntFromRegDB(0, key, "FormXPos", -1), 11);
    EXPECT_EQ(ReadIntFromRegDB(0, key, "FormWidth", -1), 444);
    TfGABaseDialog again(nullptr, bsSizeable);
    again.setObjectName(QStringLiteral("fPosMax"));
    again.show();
    // Tested with & because windowState is a set of flags, and others, such as the active flag,
    // may be set along with it.
    EXPECT_TRUE(again.windowState() & Qt::WindowMaximized);
}

TEST(DialogPos, IniFilePersistence) {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/lyro_dlgpos_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string ini = std::string(dir) + "/pos.ini";
    {
        TfGABaseDialog dlg(nullptr, bsSizeable);
        dlg.setObjectName(QStringLiteral("fIniPos"));
        // The storage kind and file name are set before show() on both dialogs, since the place is
        // looked up when the dialog is shown.
        dlg.DialogPos()->Persistens = ptIniFile;
        dlg.DialogPos()->SetIniFileName(ini);
        dlg.show();
        dlg.move(15, 25);
        dlg.resize(250, 180);
    }
    TfGABaseDialog again(nullptr, bsSizeable);
    again.setObjectName(QStringLiteral("fIniPos"));
    again.DialogPos()->Persistens = ptIniFile;
    again.DialogPos()->SetIniFileName(ini);
    again.show();
    EXPECT_EQ(again.pos(), QPoint(15, 25));
    EXPECT_EQ(again.size(), QSize(250, 180));
    std::system((std::string("rm -rf ") + dir).c_str());
}

TEST(TreeWindow, DocksAPanelAndNamesItsMenus) {
    TfTreeAnc tree;
    EXPECT_EQ(tree.mmiHelpContents->text(), QStringLiteral("&Hjælp til LY:Duderuvavo 2009"));
    EXPECT_EQ(tree.mmiOpen->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    auto* panel = new TfTreePnl;
    tree.resize(800, 500);
    tree.show();
    // The window is already visible here. Qt hides a widget when its parent changes, so docking
    // has to show the panel again, and the checks below cover that as well as its having become a
    // child.
    tree.DockPanel(panel);
    EXPECT_EQ(panel->parentWidget(), tree.pnlMain);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->isWindow());
    testing::SaveShot(&tree, QStringLiteral("treeanc"));
}

TEST(BaseComponent, InformationValues) {
    TGABaseComponent c;
    EXPECT_EQ(c.Author, QStringLiteral("No details"));
    EXPECT_EQ(c.Description, QStringList{QStringLiteral("No description")});
    // Writing the property has no effect on what is read: it gives the fixed dashes whatever was
    // set.
    c.setProperty("About", QStringLiteral("x"));
    EXPECT_EQ(c.property("About").toString(), QStringLiteral("-----"));
}

// The shell's data dialogs open in their first entry field, so what the operator types goes
// there: the valuation's first choice (its checked button), the path dialog's data path (what
// is typed replaces the path shown), the update schedule's choice (an arrow moves it).
TEST(FirstFieldTest, TheShellsDataDialogsOpenInTheirFirstField) {
    ScriptedMessageService messages;
    ScopedMessageService scoped{&messages};
    // Shows and activates the dialog and lets pending events run before reading the focus, since
    // focus is settled only once the window is active.
    const auto open = [](QWidget& dlg) {
        dlg.show();
        dlg.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
        lyro::testing::Settle();
        return QApplication::focusWidget();
    };
    {
        std::unique_ptr<TKunde> kunde = lyro::testing::CustomerBuilder().Build();
        kunde->VurderingFast = 1;
        TfVrdiAns dlg;
        dlg.SetBusinessObj(kunde.get(), 1, 0);
        EXPECT_EQ(open(dlg), dlg.rbVurderingFast);
    }
    {
        TGlobalRec rec;
        rec.DataPath = "/srv/data";
        rec.ArchivePath = "/srv/arkiv";
        TfDataPlac dlg;
        dlg.Init(rec, "2009", "LY:Duderuvavo");
        QWidget* focus = open(dlg);
        // The combo is editable, so either it or its inner line edit may hold the focus; the keys
        // below therefore go to whichever widget has it.
        EXPECT_TRUE(focus == dlg.coData || focus == dlg.coData->lineEdit());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("/srv/nyt"));
        EXPECT_EQ(dlg.coData->currentText(), QStringLiteral("/srv/nyt"));
    }
    {
        TfrmUpdateLY dlg;
        // The number serves as the button's id in the group, so 3 checks and focuses button 3, and
        // one Down moves the choice to 4.
        dlg.setData(3);
        EXPECT_EQ(open(dlg), dlg.group->button(3));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(dlg.Selected(), 4);
    }
}

}  // namespace
}  // namespace lyro::app
