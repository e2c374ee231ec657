/*
 * Ties form controls to the fields of a business object and decides on closing whether the edits
 * are stored, discarded or corrected first. SetBusinessObj takes the object and a backup copy,
 * ObjToControls fills the controls, and ControlsToObj writes them back. Changes are found by
 * comparing each control's text with the text it was filled with, plus a Modified flag set when a
 * field is left changed. TfModalAnc runs the closing checks from done(), and TfZazDlg adds a
 * second storing button with its own result code. TfTreePnl uses the same base as an embedded
 * panel instead of a dialog.
 */
#include "app/ui/busianc.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/fieldchecks.h"
#include "app/core/messages.h"
#include "app/core/screen.h"
#include "app/ui/commonui.h"
#include "app/ui/dateedits.h"
#include "app/ui/leavework.h"
#include "app/ui/messagedlg.h"
#include "domain/appcontroller.h"
#include "domain/errors.h"
#include "window/waitcursor.h"

namespace lyro::app {

TfBusinessAnc::TfBusinessAnc(QWidget* parent, TFormBorderStyle border)
    : TfGABaseDialog(parent, border) {}

// The form registers itself on activation, so it must be taken off the controller's list before it
// is gone.
TfBusinessAnc::~TfBusinessAnc() {
    AppController().RemoveActiveForm(this);
}

// A limit of zero or less means none is set and leaves the widget's own limit in force.
void TfBusinessAnc::ApplySizeLimits() {
    if (MinWidth > 0) setMinimumWidth(MinWidth);
    if (MaxWidth > 0) setMaximumWidth(MaxWidth);
    if (MinHeight > 0) setMinimumHeight(MinHeight);
    if (MaxHeight > 0) setMaximumHeight(MaxHeight);
}

void TfBusinessAnc::showEvent(QShowEvent* e) {
    ApplySizeLimits();
    TfGABaseDialog::showEvent(e);
}

void TfBusinessAnc::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        AppController().AddActiveForm(this);
    TfGABaseDialog::changeEvent(e);
}

// The edit type goes on first, since it may change what the control shows, and the text is read
// afterwards as the unmodified state. bindings_ and filled_ must grow together, because the same
// index is used for both.
void TfBusinessAnc::AddBinding(TFieldBinding binding, std::optional<TFieldType> editType) {
    binding::ApplyEditType(binding.Control, editType);
    binding.Control->installEventFilter(this);
    bindings_.push_back(std::move(binding));
    // Reads through bindings_.back() because the parameter has just been moved from.
    filled_.push_back(GetVisualControlStr(bindings_.back().Control));
}

// Such a binding has no transfer functions: the control counts for change detection and
// FocusField, but the form must move its value to and from the object itself.
void TfBusinessAnc::BindByHand(QWidget* control, std::int32_t fieldId) {
    TFieldBinding b;
    b.Control = control;
    b.FieldId = fieldId;
    AddBinding(std::move(b), std::nullopt);
}

// The pointer goes into the bindings_ vector, so a later AddBinding can invalidate it; use it at
// once and do not store it.
const TFieldBinding* TfBusinessAnc::BindingOf(const QWidget* control) const {
    for (const TFieldBinding& b : bindings_)
        if (b.Control == control) return &b;
    return nullptr;
}

// The comparison text is retaken for controls without ToControl too, so whatever they hold now
// counts as unmodified. Fill hand-bound controls before this call, or call TakeFilledValues
// afterwards.
void TfBusinessAnc::ObjToControls(TBusinessObj& obj) {
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        if (bindings_[i].ToControl) bindings_[i].ToControl(obj);
        filled_[i] = GetVisualControlStr(bindings_[i].Control);
    }
    Modified = false;
}

// Makes the present contents the new base for comparison but leaves Modified alone, so a form
// already flagged stays modified.
void TfBusinessAnc::TakeFilledValues() {
    for (std::size_t i = 0; i < bindings_.size(); ++i)
        filled_[i] = GetVisualControlStr(bindings_[i].Control);
}

void TfBusinessAnc::ControlsToObj(TBusinessObj& obj) {
    for (const TFieldBinding& b : bindings_)
        if (b.ToObject) b.ToObject(obj);
}

// The comparison text is not retaken here, so a refilled value that differs from the one first
// filled in counts as a change.
void TfBusinessAnc::RefillControl(const QWidget* control, const TBusinessObj& obj) {
    if (const TFieldBinding* b = BindingOf(control); b && b->ToControl) b->ToControl(obj);
}

bool TfBusinessAnc::FieldModified(const QWidget* control) const {
    for (std::size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].Control == control)
            return GetVisualControlStr(bindings_[i].Control) != filled_[i];
    return false;
}

// Modified outlasts the text comparison. If a field goes from A to B, is left, and is later set
// back to A, the texts match again but the form still counts as modified. The comparison is needed
// for the field still in focus, which has not been left yet.
bool TfBusinessAnc::IsModified() {
    if (Modified) return true;
    for (const TFieldBinding& b : bindings_)
        if (FieldModified(b.Control)) return true;
    return false;
}

void TfBusinessAnc::FocusField(int fieldId) {
    for (const TFieldBinding& b : bindings_)
        if (b.FieldId == fieldId) {
            b.Control->setFocus(Qt::OtherFocusReason);
            return;
        }
}

// One entered_ serves all fields, because only one has the focus at a time; each entry overwrites
// the text of the one before.
void TfBusinessAnc::InputFieldEnter(QWidget* control) {
    entered_ = GetVisualControlStr(control);
}

void TfBusinessAnc::InputFieldExit(QWidget* control) {
    if (GetVisualControlStr(control) != entered_) Modified = true;
}

// Does the work of leaving the current field without moving the focus, for code that is about to
// use the values. False means a check refused the contents and the caller should stop. With the
// focus outside this form there is nothing more to finish and the result is true.
bool TfBusinessAnc::FinishFieldEdit(bool silent) {
    // A date or CPR field left by the click on the button that runs this, whose check is still
    // queued: finished first, as leaving it does, so what is stored is what it takes.
    for (TCustomDateCprEdit* left : findChildren<TCustomDateCprEdit*>())
        if (left->ExitPending() && !left->FinishEdit(silent)) return false;
    QWidget* control = QApplication::focusWidget();
    if (control == nullptr || !isAncestorOf(control)) return true;
    // An editable combo's line edit stands for its combo.
    if (auto* combo = qobject_cast<QComboBox*>(control->parentWidget());
        combo != nullptr && combo->lineEdit() == control)
        control = combo;
    // The field's own check runs before the change test, since it may still alter the text.
    if (auto* work = dynamic_cast<TLeaveWork*>(control); work && !work->FinishEdit(silent))
        return false;
    if (BindingOf(control)) {
        InputFieldExit(control);
        // Still in the field: what it holds now is what the next leaving compares with.
        InputFieldEnter(control);
    }
    // Runs for unbound controls as well, and only after the field's check has succeeded.
    FieldLeft(control);
    return true;
}

// Only watches: the event is passed on to the base class, so the controls still get their focus
// handling.
bool TfBusinessAnc::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && BindingOf(w)) {
            if (e->type() == QEvent::FocusIn)
                InputFieldEnter(w);
            else
                InputFieldExit(w);
        }
    }
    return TfGABaseDialog::eventFilter(watched, e);
}

void TfBusinessAnc::RequireObject() const {
    if (!businessObj_) throw EfBusinessAnc(kNotAssigned);
}

// OnBind runs once the object and mode are set but before the backup is made, so anything it
// changes in the object is part of the backup. A null object leaves the form with no backup
// either.
void TfBusinessAnc::SetBusinessObj(TBusinessObj* obj, std::uint8_t mode, std::int32_t param) {
    businessObj_ = obj;
    AssignMode = mode;
    AssignParam = param;
    if (OnBind) OnBind(this);
    backup_.reset();
    if (obj) {
        backup_ = obj->NewInstance(nullptr);
        backup_->Assign(*obj, mode != 0, param, 0);
    }
}

bool TfBusinessAnc::ValidateFields(TBusinessObj& obj, const std::vector<std::uint8_t>& fieldIds,
                                   std::uint8_t mode, std::int32_t param, bool silent,
                                   int& errorFieldId) {
    return ValidateFieldGroups(obj, fieldIds, mode, param, silent, errorFieldId);
}

bool TfBusinessAnc::CollectWarnings(TBusinessObj& obj, const std::vector<std::uint8_t>& fieldIds,
                                    std::uint8_t mode, std::int32_t param, bool silent) {
    return CollectFieldWarnings(obj, fieldIds, mode, param, silent);
}

// --- TfModalAnc ---

TfModalAnc::TfModalAnc(QWidget* parent, TFormBorderStyle border) : TfBusinessAnc(parent, border) {
    ScreenCentred = true;
    pnlClient = new QFrame(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    pnlClient->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    const TButtonBar bar =
        LayOutShellDialog(*this, pnlClient, {"pnlBottom", "btnOK", "btnCancel", "btnHelp"});
    pnlBottom = bar.panel;
    btnOK = bar.ok;
    btnCancel = bar.cancel;
    btnHelp = bar.help;
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

void TfModalAnc::showEvent(QShowEvent* e) {
    if (LoadOnShow && BusinessObj()) ObjToControls(*BusinessObj());
    TfBusinessAnc::showEvent(e);
}

void TfModalAnc::btnOKClick() {
    OKPressed = true;
    done(mrOk);
}

void TfModalAnc::HelpClick() {
    OpenHelp(HelpContext);
}

// CloseCheck works on a copy of the result code and may replace it, as when Cancel is answered
// with Save. A refused close returns without calling the base, so the dialog stays open.
void TfModalAnc::done(int r) {
    if (CloseCheckEnabled()) {
        bool canClose = true;
        int result = r;
        CloseCheck({0, 1}, {0, 1}, AssignMode, AssignParam, canClose, result);
        if (!canClose) return;
        r = result;
    }
    TfBusinessAnc::done(r);
}

// Settles unsaved changes first, then stores and validates if OKPressed is set, by a button or by
// the Save answer. An unmodified form that is cancelled skips both steps. SetBusinessObj must have
// been given an object, or RequireObject throws.
void TfModalAnc::CloseCheck(const std::vector<std::uint8_t>& validateIds,
                            const std::vector<std::uint8_t>& warningIds, std::uint8_t mode,
                            std::int32_t param, bool& canClose, int& resultCode) {
    RequireObject();
    TBusinessObj& obj = *BusinessObj();
    if (IsModified() && !OKPressed) {
        switch (AskSaveChanges(SaveQuestion)) {
            case TSaveChoice::Stay:
                canClose = false;
                break;
            case TSaveChoice::Save:
                // Stored and valid data close as OK does, so the caller takes them.
                OKPressed = true;
                resultCode = mrOk;
                break;
            case TSaveChoice::Discard:
                // Puts the object back to the state copied by SetBusinessObj, undoing changes
                // already written to it, for example by an earlier attempt that failed validation.
                obj.Assign(*Backup(), mode != 0, param, 0);
                break;
        }
    }
    if (canClose && OKPressed) {
        bool valid = false;
        std::int32_t errorFieldId = -1;
        std::string message;
        try {
            // Validation works on the object, so the controls are written to it first. A value
            // that cannot be transferred throws, and its message is then shown like a failed
            // check.
            ControlsToObj(obj);
            valid = true;
        } catch (const EBusinessObjError& e) {
            // what() ends at the NUL before the fault text.
            message = e.what();
        }
        // The form is no business object: the checks run without a context.
        for (std::size_t i = 0; valid && i < validateIds.size(); ++i)
            valid = obj.Validate(nullptr, validateIds[i], mode != 0, param, message, errorFieldId);
        if (!valid) {
            Ask(message, mtError, mbOK);
            // The start value -1 means that no field was named; the focus then stays where it is.
            if (errorFieldId > -1) FocusField(errorFieldId);
            canClose = false;
        } else {
            // Warnings are collected only for valid data, and the return value is not used, so
            // they do not hold the dialog open.
            CollectWarnings(obj, warningIds, mode, param, false);
        }
    }
    // Without this reset, a later Cancel would be taken for OK and would store without asking.
    if (!canClose) OKPressed = false;
}

// --- TfZazDlg ---

TfZazDlg::TfZazDlg(QWidget* parent) : TfModalAnc(parent) {
    btnOK->setText(QStringLiteral("&OK"));
    btnCancel->setText(QStringLiteral("&Annuller"));
    btnHelp->setText(QStringLiteral("&Hjælp"));
    pnNy = new QFrame(pnlBottom);
    pnNy->setObjectName(QStringLiteral("pnNy"));
    // The button is 75 wide and starts at 0, so a width of 83 leaves 8 free at the bar's right
    // edge.
    pnNy->setFixedWidth(ScaleByDpi(83));
    // At the bar's right end, after the row's stretch.
    auto* row = static_cast<QHBoxLayout*>(pnlBottom->layout());
    row->addWidget(pnNy);
    bNy = MakeStandardButton(pnNy, "bNy", QStringLiteral("&Ny"), 0, ScaleByDpi(3));
    connect(bNy, &QPushButton::clicked, this, [this] { bNyClick(); });
}

void TfZazDlg::bNyClick() {
    // "Ny" stores like OK and tells the caller to open the dialog again for the next entry.
    OKPressed = true;
    // With OKPressed set, CloseCheck skips the question and leaves mrNy unchanged; a Save answer
    // there would have turned it into mrOk.
    done(mrNy);
}

void TfZazDlg::HelpClick() {
    const WaitCursor wait;
    TfModalAnc::HelpClick();
}

int TfZazDlg::Ask(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    return PromptUser(text, type, buttons, this, 0);
}

// --- TfTreePnl ---

TfTreePnl::TfTreePnl(QWidget* parent) : TfBusinessAnc(parent, bsNone) {
    // Turns the dialog into a plain child widget that sits inside its parent instead of opening as
    // a window.
    setWindowFlags(Qt::Widget);
}

void TfTreePnl::ShowData() {
    RequireObject();
}

// The base version has nothing to store: it only insists on an object and reports success, and
// derived panels do the real work.
bool TfTreePnl::CommitData(bool, bool) {
    RequireObject();
    return true;
}

void TfTreePnl::RefreshRows() {
    RequireObject();
}

bool TfTreePnl::TreeKeyDown(QKeyEvent&) {
    return false;
}

// --- TfBusinessAncList ---

TfBusinessAnc* TfBusinessAncList::Items(int index) const {
    // Valid indexes run from 0 to Count() - 1, so an empty list throws for every index.
    if (index < 0 || index >= Count())
        throw EListError("Listeindeks uden for grænserne (" + std::to_string(index) + ")");
    return items_[index];
}

}  // namespace lyro::app
