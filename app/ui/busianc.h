#pragma once
// The forms that edit one business object. TfBusinessAnc binds the object and keeps a backup
// copy, fills, stores, tracks and focuses its controls from its binding list, validates by
// field group and shows warnings; TfModalAnc is the modal editor with OK,
// Annuller and Hjælp whose close check stores, validates, focuses the failing field and asks
// whether to save unsaved changes (No puts the backup back); TfZazDlg adds "Ny" (result mrNy)
// and asks centred over itself; TfTreePnl is the panel docked in the main window (the window
// forwards its movement commands and its tree's keys to the panel shown).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/basedlg.h"
#include "app/ui/binding.h"
#include "domain/businessobj.h"
#include "store/util/exception.h"

class QFrame;
class QKeyEvent;
class QPushButton;

namespace lyro::app {

// An operation needs a bound object and none is bound.
LYRO_DECLARE_EXCEPTION(EfBusinessAnc, Exception);

// How a form is added:
//
//   class TfValuta : public TfModalAnc {
//     public:
//       TfValuta() {
//           setObjectName("fValuta");
//           auto* form = new QFormLayout(pnlClient);           // controls in layouts
//           pbKode = Named(new TPBEdit(pnlClient), "pbKode");   // window/build.h
//           pbKurs = Named(new TPBNumEdit(pnlClient), "pbKurs");
//           form->addRow("Valutakode", pbKode);
//           form->addRow("Valutakurs", pbKurs);
//           Bind(pbKode, &TValuta::ValutaKode, TValuta::ErrorField::ValutaKode, kCurrencyCodeType);
//           Bind(pbKurs, &TValuta::ValutaKurs, TValuta::ErrorField::ValutaKurs, kExchangeRateType);
//       }
//       TPBEdit* pbKode;
//       TPBNumEdit* pbKurs;
//   };
//
// One Bind per bound control: the control, the field (a member, a getter and a setter, a member
// of a part such as a person, or a form's own show/store rule as two free functions), the
// id the object's Validate reports for the field (the domain class names them beside its field
// list), and the edit's field type (a TFieldType of app/core/fieldtypes.h) when it has one. Filling
// (ObjToControls), storing (ControlsToObj), change tracking (IsModified,
// InputFieldEnter/InputFieldExit) and focusing the failing field (FocusField) follow from the list.
// Write by hand only what a list cannot say, overriding and calling the base: combos filled from
// the papers, enabling rules, fields that depend on each other; such a control still goes on the
// list with BindByHand.
//
// Where the dialog lives: in the folder of the part whose objects it edits (the shell's in
// app/ui, the papers' and movements' in holdings/ui, the reports' in reports/ui), its header at
// the top of the folder named for what it edits, the source in src/ under the same name and one
// line in the folder's CMakeLists.txt. Its rules (enabling, checks, texts) go in the part's
// Qt-free core (app/core/valuation.h beside TfVrdiAns), which the dialog only calls.
//
// How its window opens it: beside the class, one function that makes the dialog over its parent,
// binds the object (SetBusinessObj(&obj, 1, 0): mode 1 backs it up with the objects it owns,
// for the close check's No), sets the caption and returns exec()'s result (valuationdlg.h's
// ShowValuationDialog). The window calls it with the object it shows and itself as the parent:
// a menu command from the handler the part gives the main window's command provider, a panel
// from its own button or key. The dialog never finds its window or object by itself.
//
// Its row in the bound-field table: every bound control takes one row in the table test of the
// forms of its folder (FillEachBoundControl in app/ui/testing/fillers.h: what an operator
// leaves in the control and the field that must then hold it), and every control an operator
// types into or toggles that the list does not bind (a search box, a choice that only steers
// the form, a control filled by code) is named in that test's unbound list with its reason. A
// control that is neither, or a binding without its row, fails the test.

inline constexpr const char* kNotAssigned = "BusinessObj er ikke assigned";
inline constexpr const char* kSaveQuestion = "Billedets data er ændrede. Skal ændringerne gemmes?";

class TfBusinessAnc : public TfGABaseDialog {
    Q_OBJECT
  public:
    explicit TfBusinessAnc(QWidget* parent = nullptr, TFormBorderStyle border = bsSizeable);
    ~TfBusinessAnc() override;

    TBusinessObj* BusinessObj() const { return businessObj_; }
    std::uint8_t AssignMode = 1;
    std::int32_t AssignParam = 0;
    const TBusinessObj* Backup() const { return backup_.get(); }
    // Size limits; 0 means none. Applied when the form is shown.
    std::int32_t MinHeight = 0, MaxHeight = 0, MinWidth = 0, MaxWidth = 0;
    void ApplySizeLimits();
    // Called with the form when an object is bound.
    std::function<void(TfBusinessAnc*)> OnBind;

    // Every bound control from its field; the controls then count as unchanged.
    virtual void ObjToControls(TBusinessObj& obj);
    // Every bound field from its control.
    virtual void ControlsToObj(TBusinessObj& obj);
    // Binds Obj (not owned) and makes the backup: a new instance with no owner, assigned from
    // Obj (Mode 1: with the objects it owns).
    virtual void SetBusinessObj(TBusinessObj* obj, std::uint8_t mode, std::int32_t param);
    // Modified, or a bound control whose value differs from the one it was filled with.
    virtual bool IsModified();
    // Focuses the control bound to the field id; nothing for an id no control has.
    virtual void FocusField(int fieldId);
    // Entering a bound control records its value; leaving it sets Modified when the value
    // changed.
    virtual void InputFieldEnter(QWidget* control);
    virtual void InputFieldExit(QWidget* control);
    bool Modified = false;
    // Finishes the field of this form that has the focus as leaving it would, the focus
    // staying where it is: the control's own work on leaving (TLeaveWork: a check, a
    // completion, a lookup), the change tracking and the form's FieldLeft. False when the field
    // refused what it holds (the error shown unless silent); true when no field of the form has
    // the focus. A date or CPR field just left by a click whose check is still queued is
    // finished before. A form's check or OK runs it first, so what was typed last counts.
    bool FinishFieldEdit(bool silent);

    // Adds a bound control (see "How a form is added" above).
    template <class C, class O, class F>
    requires(!std::is_function_v<F>) void Bind(C* control, F O::*field, std::int32_t fieldId = -1,
                                               std::optional<TFieldType> editType = std::nullopt) {
        AddBinding(
            binding::Make<O>(
                control, [field](const O& o) -> const F& { return o.*field; },
                [field](O& o, const auto& v) { o.*field = binding::Convert<F>(v); }, fieldId),
            editType);
    }
    template <class C, class O, class G, class S>
    void Bind(C* control, G (O::*getter)() const, void (O::*setter)(S), std::int32_t fieldId = -1,
              std::optional<TFieldType> editType = std::nullopt) {
        AddBinding(binding::Make<O>(
                       control, [getter](const O& o) { return (o.*getter)(); },
                       [setter](O& o, const auto& v) {
                           (o.*setter)(binding::Convert<std::decay_t<S>>(v));
                       },
                       fieldId),
                   editType);
    }
    // A member of a part the object reaches through a getter (a customer's person):
    //   Bind(pbPerson1Navn, &TKunde::GetPerson1, &TPerson::Navn, kFieldPerson1Navn);
    template <class C, class O, class P, class F>
    requires(!std::is_function_v<F>) void Bind(C* control, P& (O::*part)() const, F P::*field,
                                               std::int32_t fieldId = -1,
                                               std::optional<TFieldType> editType = std::nullopt) {
        AddBinding(
            binding::Make<O>(
                control, [part, field](const O& o) -> const F& { return (o.*part)().*field; },
                [part, field](O& o, const auto& v) { (o.*part)().*field = binding::Convert<F>(v); },
                fieldId),
            editType);
    }
    // A field the form shows and stores by a rule of its own (free functions of the object).
    template <class C, class O, class G, class S>
    void Bind(C* control, G (*getter)(const O&), void (*setter)(O&, S), std::int32_t fieldId = -1,
              std::optional<TFieldType> editType = std::nullopt) {
        AddBinding(
            binding::Make<O>(
                control, [getter](const O& o) { return getter(o); },
                [setter](O& o, const auto& v) { setter(o, binding::Convert<std::decay_t<S>>(v)); },
                fieldId),
            editType);
    }
    // A field the form shows and stores by a rule that needs the form itself (callables of the
    // object of class O; the store rule takes the control's value):
    //   BindRule<TObligation>(pbKurs, [](const TObligation& b) { return b.K160692; },
    //       [this](TObligation& b, double v) { if (pbKurs->isEnabled()) b.K160692 = v; });
    template <class O, class C, class Show, class Store>
    void BindRule(C* control, Show show, Store store, std::int32_t fieldId = -1,
                  std::optional<TFieldType> editType = std::nullopt) {
        AddBinding(binding::Make<O>(control, std::move(show), std::move(store), fieldId), editType);
    }
    // A control whose field the form fills and stores by hand because it comes from several
    // controls (a moment from a date and a time, a signed count from a type and a number): it
    // is in the list for change tracking and focusing the failing field; the form says why.
    void BindByHand(QWidget* control, std::int32_t fieldId = -1);
    const std::vector<TFieldBinding>& Bindings() const { return bindings_; }
    // The bound controls' values as they are now count as the values filled (unchanged): for a
    // form whose own filling adjusts bound controls after the list has filled them.
    void TakeFilledValues();
    // Fills one bound control from its field again (its value as filled stays).
    void RefillControl(const QWidget* control, const TBusinessObj& obj);
    // Whether the bound control's value differs from the one it was filled with.
    bool FieldModified(const QWidget* control) const;

    // Validates Obj for each field group in order; the first failure stops, its message shown
    // as an error unless Silent, ErrorFieldId as the object set it.
    bool ValidateFields(TBusinessObj& obj, const std::vector<std::uint8_t>& fieldIds,
                        std::uint8_t mode, std::int32_t param, bool silent, int& errorFieldId);
    // Collects the warnings of the field groups and shows each unless Silent; true when there
    // were warnings.
    bool CollectWarnings(TBusinessObj& obj, const std::vector<std::uint8_t>& fieldIds,
                         std::uint8_t mode, std::int32_t param, bool silent);

  protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void RequireObject() const;
    // The form's own work on leaving the control (its exit handlers), run by FinishFieldEdit
    // for the field finished in place; a form with such handlers runs it from its focus-out
    // handling too. The base does nothing.
    virtual void FieldLeft(QWidget* control) { (void)control; }

  private:
    void AddBinding(TFieldBinding binding, std::optional<TFieldType> editType);
    const TFieldBinding* BindingOf(const QWidget* control) const;

    TBusinessObj* businessObj_ = nullptr;
    std::unique_ptr<TBusinessObj> backup_;
    std::vector<TFieldBinding> bindings_;
    // Each bound control's value as filled, in list order; the value on entering a control.
    std::vector<std::string> filled_;
    std::string entered_;
};

class TfNonModalAnc : public TfBusinessAnc {
    Q_OBJECT
  public:
    using TfBusinessAnc::TfBusinessAnc;
};

class TfModalAnc : public TfBusinessAnc {
    Q_OBJECT
  public:
    explicit TfModalAnc(QWidget* parent = nullptr, TFormBorderStyle border = bsDialog);

    bool OKPressed = false;
    bool LoadOnShow = true;
    std::string SaveQuestion = kSaveQuestion;
    bool CloseCheckArmed = true;

    QFrame* pnlBottom;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;
    QFrame* pnlClient;

    // Results end here (OK mrOk, Annuller, Escape and the title bar mrCancel); the close check
    // runs first and may keep the form open.
    void done(int r) override;
    void reject() override { done(mrCancel); }

    // The close check: CanClose false keeps the form open. ResultCode is the result the form
    // closes with (the answer Yes turns it into mrOk).
    void CloseCheck(const std::vector<std::uint8_t>& validateIds,
                    const std::vector<std::uint8_t>& warningIds, std::uint8_t mode,
                    std::int32_t param, bool& canClose, int& resultCode);

    // Help at the form's own help context (the contents for 0).
    void HelpClick() override;

  protected:
    void showEvent(QShowEvent* e) override;
    virtual void btnOKClick();
    virtual bool CloseCheckEnabled() const { return CloseCheckArmed; }
};

class TfZazDlg : public TfModalAnc {
    Q_OBJECT
  public:
    explicit TfZazDlg(QWidget* parent = nullptr);

    bool ZazCloseCheckArmed = true;
    QFrame* pnNy;
    QPushButton* bNy;

    // With the wait cursor while the help opens.
    void HelpClick() override;
    // Centred over the dialog itself.
    int Ask(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) override;

  protected:
    bool CloseCheckEnabled() const override { return ZazCloseCheckArmed; }
    virtual void bNyClick();
};

class TfTreePnl : public TfBusinessAnc {
    Q_OBJECT
  public:
    explicit TfTreePnl(QWidget* parent = nullptr);
    // The base raises EfBusinessAnc without a bound object and otherwise does nothing.
    virtual void ShowData();
    // The base raises EfBusinessAnc without a bound object and otherwise returns true.
    virtual bool CommitData(bool silent, bool focusOnError);
    virtual void RefreshRows();
    // The next ShowData builds the panel anew (the main window asks before it shows the panel
    // again, e.g. for the other person); the base builds every time and does nothing here.
    virtual void MarkForRebuild() {}
    // The main window's movement commands (Redigér's "&Indsæt", "&Rediger" and "&Slet") for
    // the panel shown; the base has no movements and does nothing.
    virtual void InsertMovement() {}
    virtual void EditCurrent() {}
    virtual void DeleteCurrent() {}
    // A key pressed in the main window's tree while the panel is shown, for the panel's own key
    // handler; true when the panel took it (the tree then ignores it). The base takes none.
    virtual bool TreeKeyDown(QKeyEvent& e);
    // Docked in a window, a panel is no dialog that Escape closes: Escape that no control of
    // the panel took (a grid passes it on) leaves the panel shown with what it holds, as the
    // main window itself does. A panel shown as a window of its own closes as a dialog does.
    void reject() override {
        if (isWindow()) TfBusinessAnc::reject();
    }
};

// An ordered list of business forms; with OwnsItems it frees them when it goes.
class TfBusinessAncList {
  public:
    explicit TfBusinessAncList(bool ownsItems) : owns_(ownsItems) {}
    TfBusinessAncList(const TfBusinessAncList&) = delete;
    TfBusinessAncList& operator=(const TfBusinessAncList&) = delete;
    void Add(TfBusinessAnc* form) {
        items_.push_back(form);
        if (owns_) owned_.emplace_back(form);
    }
    int Count() const { return static_cast<int>(items_.size()); }
    // Raises EListError outside 0 .. Count - 1.
    TfBusinessAnc* Items(int index) const;

  private:
    bool owns_;
    std::vector<TfBusinessAnc*> items_;
    std::vector<std::unique_ptr<TfBusinessAnc>> owned_;
};

}  // namespace lyro::app
