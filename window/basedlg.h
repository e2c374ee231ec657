#pragma once
// The window base below the shell's dialogs and the print windows. TfGABaseDialog holds the
// dialog-position component (registry) and the help context, restores its place when first
// shown and saves it when it goes. Around it: the help context any widget may carry (the
// property "HelpContext") and its nearest-context lookup, the standard button bar (OK,
// Annuller, Hjælp), the question whether to save changes, and the two hooks every window asks
// through, installed by the program as the port WindowPrompts: the question (the program's
// message dialog) and the help opener.
//
// Controls sit in Qt layouts inside the window's client panel. The sizes a form is given
// (times the screen factor where the shell scales them) are its initial sizes; the layouts
// take over from there.
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <string>

#include "store/util/dialogtypes.h"
#include "store/util/port.h"
#include "window/basecomp.h"

class QFrame;
class QHBoxLayout;
class QKeyEvent;

namespace lyro {

// The questions and the help of the windows. Neutral answer (nothing installed): nothing is
// shown, a question gets the dialog's default answer (DefaultModalResult) and help opens
// nothing.
class WindowPrompts {
  public:
    virtual ~WindowPrompts() = default;
    // The message dialog centred over Over, or the plain box on the screen's middle when Over
    // is nullptr; the modal result.
    virtual int Ask(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                    QWidget* over, int helpContext) = 0;
    // Opens the program's help at a help context (its contents for 0).
    virtual void ShowHelp(int helpContext) = 0;
    // Whether the help has a page made for a context (a field's context may have none: the
    // field then takes its window's page). By default every context above 0 has.
    virtual bool HasHelpPage(int helpContext) const { return helpContext > 0; }
};

// Through the installed prompts, or the neutral answer.
int PromptUser(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
               QWidget* over = nullptr, int helpContext = 0);
void OpenHelp(int helpContext);

// The property that carries a widget's help context.
inline constexpr const char* kHelpContextProperty = "HelpContext";
void SetHelpContext(QWidget* w, int context);
// The help context of the first widget from W up through its parents that has one above 0;
// 0 when none has.
int NearestHelpContext(const QWidget* w);
// Through the installed prompts; with none installed every context above 0 has a page.
bool HelpHasPage(int helpContext);
// The help context the help key or the Hjælp button opens for W: the first context from W up
// through its parents that the help has a page for, so a control without a page of its own
// opens its panel's or window's; failing that the nearest context above 0 (whose page is the
// contents); 0 when none has one.
int HelpContextOf(const QWidget* w);
// The help key: F1 without a modifier.
bool IsHelpKey(const QKeyEvent& e);
// A window not built on this base (Qt's file, font and message dialogs the program opens)
// takes the help key too: F1 there opens the page of the help context of the control with the
// focus (HelpContextOf: its own, its window's, else the window's that opened it). Every
// program with a QApplication gets this from its start; menus and other popups are left out.

// The smallest screen every window and dialog fits, with its frame, and what a window
// manager's frame (title bar and borders) may take of it; LargestClientSize is what is left
// for the window itself.
inline constexpr QSize kSmallestScreen{800, 600};
inline constexpr QSize kFrameAllowance{8, 32};
constexpr QSize LargestClientSize() {
    return kSmallestScreen - kFrameAllowance;
}
// The frame the window manager gives W: its own once it has one, else kFrameAllowance.
QSize FrameOf(const QWidget& w);
// Makes the window W no larger than its screen's free area with its frame (never below its
// minimum size) and moves it so that its frame lies on that screen.
void KeepOnScreen(QWidget& w);

// The object names of a button bar's panel and buttons; no help name: no Hjælp button.
struct TButtonBarNames {
    const char* panel;
    const char* ok;
    const char* cancel;
    const char* help;
};

// The standard button bar: OK (the default button), Annuller and Hjælp in a row on a panel.
struct TButtonBar {
    QFrame* panel = nullptr;
    QHBoxLayout* row = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* help = nullptr;
};

// What the user chose when asked whether to save unsaved changes.
enum class TSaveChoice {
    Stay,    // Annuller: the window stays open
    Save,    // Ja: store and close as OK does
    Discard  // Nej: close without the changes
};

class TfGABaseDialog : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int HelpContext MEMBER HelpContext)
  public:
    explicit TfGABaseDialog(QWidget* parent = nullptr, TFormBorderStyle border = bsSizeable);
    ~TfGABaseDialog() override;

    TDialogPos* DialogPos() const { return dialogPos_; }
    // Where the window opens when first shown: centred over the window it opens over (see
    // SetCentredOver) when that one is shown, its remembered size kept; otherwise at its
    // remembered place, or, with ScreenCentred and no place remembered, in the middle of the
    // screen.
    bool ScreenCentred = false;
    // The window this one opens centred over; by default (nullptr) its parent's window. Once
    // shown, the window moves over W at once.
    void SetCentredOver(QWidget* w);
    // The window this one opens over: the one set, else the parent's window; nullptr when
    // that is missing or not shown.
    QWidget* CentredOver() const;
    TFormBorderStyle BorderStyle() const { return border_; }
    int HelpContext = 0;

    // The window's question hook: by default the plain box on the screen's middle.
    virtual int Ask(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);
    // The Hjælp button: the help at the window's help context (HelpContextOf); nothing without
    // one.
    virtual void HelpClick();
    // The help key (F1) that no control took: the help at the help context (HelpContextOf) of
    // the control with the focus (the window's own when the focus is elsewhere), so a panel
    // docked in a window opens its own page and a control without a page its window's; nothing
    // without one.
    virtual void HelpKey();
    // Asks Question with Ja, Nej and Annuller through Ask.
    TSaveChoice AskSaveChanges(const std::string& question);

    // Makes the button bar on a panel of this window (the caller places the panel): Annuller
    // closes with mrCancel, Hjælp calls HelpClick; the caller connects OK. ButtonSize is each
    // button's fixed size, the row then starting at the panel's left; with an empty size the
    // style sizes the buttons and the row keeps to the right.
    TButtonBar MakeButtonBar(const TButtonBarNames& names, QSize buttonSize = {});

    // The default button the window named itself: the button made default when it was first
    // shown, nullptr for none. Enter that reaches the window (a field's, not a button's that
    // presses itself) presses this one or nothing. Qt alone would make an auto-default button
    // the default for good once the window opens with the focus before it or Tab passes it, so
    // that a new Tab order could make Enter run another button.
    QPushButton* DefaultButton() const { return defaultButton_; }
    // Each time the window is shown, a focus that would stand on a button (or nowhere) goes
    // to its first entry field (FirstEntryField), so what the operator types lands in the
    // dialog's first field and Enter there presses the default; a field the form focused
    // itself keeps the focus. A window without entry fields keeps the focus Qt gives it.
    void setVisible(bool visible) override;

  protected:
    // False for a window that places its first focus itself (the main window).
    bool OpensInFirstEntryField = true;
    // Grids and lists are one Tab stop and radio groups are entered at their checked button
    // (MakeViewsOneTabStop, MakeRadioGroupsOneTabStop), for the controls as they are when the
    // window or panel is shown and, for radio groups, at each Tab.
    void showEvent(QShowEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void CentreOver(const QWidget& over);

    TFormBorderStyle border_;
    TDialogPos* dialogPos_;
    QPointer<QWidget> centredOver_;
    QPointer<QPushButton> defaultButton_;
    QPointer<QPushButton> takenDefault_;
    QMetaObject::Connection focusWatch_;
    bool restored_ = false;
    bool defaultNamed_ = false;
};

}  // namespace lyro
