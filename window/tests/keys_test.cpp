// The keys every window built on the base keeps, pressed as a user does: a grid is one Tab
// stop whose row Tab never moves; a radio group is entered at its checked button; Enter runs
// the default button the dialog named, or nothing, whatever the Tab order; a link is reached by
// Tab and followed by Space or Enter; a dialog opens in its first entry field; F1 in Qt's own
// dialogs and in a message box opens the page of the window that opened them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "window/basedlg.h"
#include "window/build.h"
#include "window/linklabel.h"
#include "window/testing/modal.h"
#include "window/testing/qttestmain.h"
#include "window/testing/recordingprompts.h"
#include "window/testing/tabchain.h"

namespace lyro {
namespace {

using lyro::testing::OnNextModal;
using lyro::testing::ScopedRecordingPrompts;
using lyro::testing::TabChain;

void ShowActive(QWidget& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

QWidget* Focus() {
    return QApplication::focusWidget();
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Focus(), key, modifiers);
    QApplication::processEvents();
}

// A window with a field, a grid of three rows and three columns, and two buttons, each laid out
// in turn.
struct GridWindow {
    GridWindow() {
        auto* layout = new QVBoxLayout(&dlg);
        field = Named(new QLineEdit(&dlg), "field");
        grid = Named(new QTableWidget(3, 3, &dlg), "grid");
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                grid->setItem(r, c, new QTableWidgetItem(QString::number(r * 3 + c)));
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        ok = DialogButton(&dlg, "ok", QStringLiteral("OK"));
        cancel = DialogButton(&dlg, "cancel", QStringLiteral("Annuller"));
        for (QWidget* w : std::initializer_list<QWidget*>{field, grid, ok, cancel})
            layout->addWidget(w);
    }
    TfGABaseDialog dlg;
    QLineEdit* field;
    QTableWidget* grid;
    QPushButton* ok;
    QPushButton* cancel;
};

TEST(GridStopTest, TabLeavesTheGridAndNeverMovesItsRow) {
    GridWindow w;
    ShowActive(w.dlg);
    w.grid->setCurrentCell(1, 0);
    w.grid->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(TabChain(), (std::vector<std::string>{"grid", "ok", "cancel", "field"}));
    EXPECT_EQ(w.grid->currentRow(), 1) << "Tab moved the row";
    EXPECT_EQ(w.grid->currentColumn(), 0);
    // Shift+Tab comes back into the grid on its row; the arrows move inside it.
    w.ok->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Backtab);
    EXPECT_EQ(Focus(), w.grid);
    EXPECT_EQ(w.grid->currentRow(), 1);
    Press(Qt::Key_Down);
    EXPECT_EQ(w.grid->currentRow(), 2);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), w.ok);
    EXPECT_EQ(w.grid->currentRow(), 2);
}

// A field, the group " Civilstand " of three radio buttons and a button after it.
struct RadioWindow {
    RadioWindow() {
        auto* layout = new QVBoxLayout(&dlg);
        field = Named(new QLineEdit(&dlg), "field");
        layout->addWidget(field);
        auto* group = ColumnGroup(&dlg, "group", QStringLiteral(" Civilstand "));
        gift = ColumnRadio(group, "gift", QStringLiteral("Gift"));
        ugift = ColumnRadio(group, "ugift", QStringLiteral("Ugift"));
        samboende = ColumnRadio(group, "samboende", QStringLiteral("Samboende"));
        after = DialogButton(&dlg, "after", QStringLiteral("OK"));
        layout->addWidget(after);
    }
    TfGABaseDialog dlg;
    QLineEdit* field;
    QRadioButton* gift;
    QRadioButton* ugift;
    QRadioButton* samboende;
    QPushButton* after;
};

TEST(RadioGroupStopTest, TabEntersTheGroupAtItsCheckedButtonFromEitherSide) {
    struct Case {
        const char* checked;  // nullptr: none is
        const char* entered;
    } const cases[] = {
        {"gift", "gift"}, {"ugift", "ugift"}, {"samboende", "samboende"}, {nullptr, "gift"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checked ? c.checked : "none");
        RadioWindow w;
        if (c.checked) w.dlg.findChild<QRadioButton*>(c.checked)->setChecked(true);
        ShowActive(w.dlg);
        w.field->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(TabChain(), (std::vector<std::string>{"field", c.entered, "after"}));
        w.after->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Backtab);
        EXPECT_EQ(Focus()->objectName().toStdString(), c.entered);
    }
}

TEST(RadioGroupStopTest, ArrowsChooseAndTheGroupIsEnteredAtTheNewChoice) {
    RadioWindow w;
    w.gift->setChecked(true);
    ShowActive(w.dlg);
    w.field->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab);
    ASSERT_EQ(Focus(), w.gift);
    Press(Qt::Key_Down);
    EXPECT_EQ(Focus(), w.ugift);
    EXPECT_TRUE(w.ugift->isChecked());
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), w.after);
    // Changed by the program meanwhile (a customer loaded): Tab enters at the new choice, also
    // after the focus last stood on another button of the group.
    w.samboende->setChecked(true);
    w.field->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), w.samboende);
    // A checked button that is disabled takes no focus: the group's first usable one does.
    w.samboende->setEnabled(false);
    w.field->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), w.gift);
    EXPECT_TRUE(w.samboende->isChecked()) << "entering the group chose nothing";
}

TEST(RadioGroupStopTest, AButtonGroupIsOneGroupAcrossParents) {
    TfGABaseDialog dlg;
    auto* layout = new QVBoxLayout(&dlg);
    auto* first = Named(new QLineEdit(&dlg), "first");
    auto* a = Named(new QRadioButton(QStringLiteral("A"), &dlg), "a");
    auto* b = Named(new QRadioButton(QStringLiteral("B"), &dlg), "b");
    auto* last = Named(new QLineEdit(&dlg), "last");
    for (QWidget* w : std::initializer_list<QWidget*>{first, a, b, last}) layout->addWidget(w);
    QButtonGroup group;
    group.addButton(a);
    group.addButton(b);
    b->setChecked(true);
    ShowActive(dlg);
    first->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(TabChain(), (std::vector<std::string>{"first", "b", "last"}));
}

// Two buttons after a field, the first of them auto-default as a button made straight in a
// dialog is; with `named` the second is made the dialog's default.
struct EnterWindow {
    explicit EnterWindow(bool named) {
        auto* layout = new QVBoxLayout(&dlg);
        field = Named(new QLineEdit(&dlg), "field");
        notice = Named(new QPushButton(QStringLiteral("Indgangsværdier"), &dlg), "notice");
        print = Named(new QPushButton(QStringLiteral("&Udskriv"), &dlg), "print");
        for (QWidget* w : std::initializer_list<QWidget*>{field, notice, print})
            layout->addWidget(w);
        if (named) print->setDefault(true);
        QObject::connect(notice, &QPushButton::clicked, &dlg,
                         [this] { pressed.push_back("notice"); });
        QObject::connect(print, &QPushButton::clicked, &dlg,
                         [this] { pressed.push_back("print"); });
    }
    TfGABaseDialog dlg;
    QLineEdit* field;
    QPushButton* notice;
    QPushButton* print;
    std::vector<std::string> pressed;
};

TEST(DefaultButtonTest, EnterInAFieldRunsTheNamedDefaultOrNothing) {
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "print named the default" : "no default named");
        EnterWindow w(named);
        w.field->setFocus();
        ShowActive(w.dlg);
        ASSERT_EQ(Focus(), w.field);
        EXPECT_FALSE(w.notice->isDefault()) << "the button after the field became the default";
        QTest::keyClicks(w.field, QStringLiteral("2008"));
        Press(Qt::Key_Return);
        EXPECT_EQ(w.pressed,
                  named ? std::vector<std::string>{"print"} : std::vector<std::string>{});
        // Enter on a focused button presses that button, and leaving it gives the default back.
        w.pressed.clear();
        w.notice->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Return);
        EXPECT_EQ(w.pressed, std::vector<std::string>{"notice"});
        w.field->setFocus(Qt::BacktabFocusReason);
        EXPECT_FALSE(w.notice->isDefault()) << "the button passed looks like the default";
        EXPECT_EQ(w.dlg.DefaultButton(), named ? w.print : nullptr);
        w.pressed.clear();
        Press(Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(w.pressed,
                  named ? std::vector<std::string>{"print"} : std::vector<std::string>{});
        EXPECT_TRUE(w.dlg.isVisible());
    }
}

TEST(LinkLabelTest, TabReachesTheLinkAndSpaceOrEnterFollowsIt) {
    TfGABaseDialog dlg;
    auto* layout = new QVBoxLayout(&dlg);
    auto* field = Named(new QLineEdit(&dlg), "field");
    auto* link = Named(new TLinkLabel(QStringLiteral("Vurderingsprincip"), &dlg), "link");
    auto* ok = DialogButton(&dlg, "ok", QStringLiteral("OK"));
    ok->setDefault(true);
    for (QWidget* w : std::initializer_list<QWidget*>{field, link, ok}) layout->addWidget(w);
    int followed = 0;
    int oks = 0;
    QObject::connect(link, &TLinkLabel::clicked, &dlg, [&followed] { ++followed; });
    QObject::connect(ok, &QPushButton::clicked, &dlg, [&oks] { ++oks; });
    ShowActive(dlg);
    field->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(TabChain(), (std::vector<std::string>{"field", "link", "ok"}));
    link->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Space);
    Press(Qt::Key_Return);
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(followed, 3);
    EXPECT_EQ(oks, 0) << "Enter in the link pressed the default button";
    QTest::mouseClick(link, Qt::LeftButton);
    QTest::mouseClick(link, Qt::RightButton);
    EXPECT_EQ(followed, 4);
    lyro::testing::SaveShot(&dlg, "TLinkLabel_focused");
}

// The window that opens Qt's dialogs and boxes, with its page 4711.
struct Opener {
    Opener() {
        dlg.HelpContext = 4711;
        auto* layout = new QVBoxLayout(&dlg);
        layout->addWidget(Named(new QLineEdit(&dlg), "field"));
    }
    TfGABaseDialog dlg;
};

// F1 pressed on the control with the focus in the next modal window; the help it asked for.
std::vector<int> HelpKeyInNextModal(const std::function<void()>& open) {
    ScopedRecordingPrompts prompts;
    OnNextModal([](QWidget* w) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == w ? focus : w, Qt::Key_F1);
        QApplication::processEvents();
        EXPECT_TRUE(w->isVisible()) << "F1 closed the window";
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    });
    open();
    return prompts.helped;
}

// A dialog opens in its first entry field in reading order, though its buttons were made first
// (Qt would give the focus to the default button), and again each time it is shown; a field
// the form focused itself keeps the focus. A dialog of buttons only opens on its default.
TEST(FirstFocusTest, ADialogOpensInItsFirstEntryField) {
    TfGABaseDialog dlg;
    auto* ok = Named(new QPushButton(QStringLiteral("OK"), &dlg), "ok");
    ok->setDefault(true);
    auto* cancel = Named(new QPushButton(QStringLiteral("Annuller"), &dlg), "cancel");
    auto* shown = Named(new QLineEdit(&dlg), "shown");
    shown->setReadOnly(true);
    auto* name = Named(new QLineEdit(&dlg), "name");
    auto* note = Named(new QLineEdit(&dlg), "note");
    auto* layout = new QVBoxLayout(&dlg);
    for (QWidget* w : std::initializer_list<QWidget*>{shown, name, note, ok, cancel})
        layout->addWidget(w);
    ShowActive(dlg);
    EXPECT_EQ(Focus(), name);
    name->setText(QStringLiteral("Jensen"));  // typing replaces what the field shows
    dlg.hide();
    ok->setFocus();
    ShowActive(dlg);
    QTest::keyClicks(Focus(), QStringLiteral("Hansen"));
    EXPECT_EQ(name->text(), QStringLiteral("Hansen"));
    ok->setFocus();
    dlg.hide();
    ShowActive(dlg);
    EXPECT_EQ(dlg.focusWidget(), name);
    dlg.hide();
    note->setFocus();
    ShowActive(dlg);
    EXPECT_EQ(dlg.focusWidget(), note);

    TfGABaseDialog notice;
    auto* row = new QVBoxLayout(&notice);
    auto* luk = Named(new QPushButton(QStringLiteral("Luk"), &notice), "luk");
    luk->setDefault(true);
    row->addWidget(Named(new QPushButton(QStringLiteral("Hjælp"), &notice), "hjaelp"));
    row->addWidget(luk);
    ShowActive(notice);
    EXPECT_EQ(notice.focusWidget(), luk);
}

TEST(ForeignWindowHelpKeyTest, F1InQtsDialogsOpensThePageOfTheWindowThatOpenedThem) {
    Opener opener;
    ShowActive(opener.dlg);
    EXPECT_EQ(HelpKeyInNextModal([&] {
                  QFileDialog save(&opener.dlg, QStringLiteral("Gem som"));
                  save.setOption(QFileDialog::DontUseNativeDialog);
                  save.exec();
              }),
              std::vector<int>{4711});
    EXPECT_EQ(HelpKeyInNextModal([&] {
                  QFontDialog font(&opener.dlg);
                  font.setOption(QFontDialog::DontUseNativeDialog);
                  font.exec();
              }),
              std::vector<int>{4711});
    // A box with a page of its own opens that one.
    EXPECT_EQ(HelpKeyInNextModal([&] {
                  QMessageBox box(QMessageBox::Information, QStringLiteral("Information"),
                                  QStringLiteral("Tekst"), QMessageBox::Ok, &opener.dlg);
                  box.exec();
              }),
              std::vector<int>{4711});
    EXPECT_EQ(HelpKeyInNextModal([&] {
                  QMessageBox box(QMessageBox::Information, QStringLiteral("Information"),
                                  QStringLiteral("Tekst"), QMessageBox::Ok, &opener.dlg);
                  SetHelpContext(&box, 1459);
                  box.exec();
              }),
              std::vector<int>{1459});
    // A box over a window with no page of its own opens the page of that window's control
    // with the focus, as F1 there would.
    opener.dlg.HelpContext = 0;
    auto* field = opener.dlg.findChild<QLineEdit*>(QStringLiteral("field"));
    SetHelpContext(field, 1014);
    field->setFocus();
    EXPECT_EQ(HelpKeyInNextModal([&] {
                  QMessageBox box(QMessageBox::Information, QStringLiteral("Information"),
                                  QStringLiteral("Tekst"), QMessageBox::Ok, &opener.dlg);
                  box.exec();
              }),
              std::vector<int>{1014});
    SetHelpContext(field, 0);
    // Without any context nothing opens, and the key does no harm.
    EXPECT_EQ(HelpKeyInNextModal([&] {
                  QMessageBox box(QMessageBox::Information, QStringLiteral("Information"),
                                  QStringLiteral("Tekst"), QMessageBox::Ok, &opener.dlg);
                  box.exec();
              }),
              std::vector<int>{});
}

}  // namespace
}  // namespace lyro
