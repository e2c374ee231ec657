// The movement dialogs' common base.
#include "holdings/ui/movementdlg.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <algorithm>

#include "app/core/fieldtypes.h"
#include "app/core/messages.h"
#include "app/core/screen.h"
#include "app/ui/commonui.h"
#include "app/ui/controls.h"
#include "app/ui/dateedits.h"
#include "app/ui/messagedlg.h"
#include "domain/bevagelse.h"
#include "domain/businessobjlist.h"
#include "domain/edition.h"
#include "domain/kunde.h"
#include "domain/zuvedozoruz.h"
#include "holdings/core/movementrules.h"
#include "holdings/ui/dialogtable.h"
#include "holdings/ui/ksaktie.h"
#include "holdings/ui/ksobl.h"
#include "holdings/ui/paperdlg.h"
#include "store/util/clock.h"
#include "store/util/dateconv.h"
#include "store/util/strutil.h"
#include "window/build.h"

namespace lyro::holdings {

namespace {

constexpr const char* kInvalidTime = "Klokkeslæt er ugyldigt";

// A currency code: letters in upper case, no digits.
class CurrencyValidator : public QValidator {
  public:
    using QValidator::QValidator;
    // Changes the text in place before testing it, so typing "dkk" shows "DKK", while the 1 of
    // "DK1" makes the input Invalid and the key has no effect. Only digits are refused: an empty
    // field and punctuation pass, so a code that must exist has to be checked elsewhere.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        for (const QChar c : input)
            if (c.isDigit()) return Invalid;
        return Acceptable;
    }
};

}  // namespace

// Makes the shared fields and binds them, but puts no row into the grid. The rows come from
// AddRow, in the order of its calls, so each dialog can arrange the same fields differently.
TfMovementDlg::TfMovementDlg(QWidget* parent, bool shares)
    : app::TfZazDlg(parent), shares_(shares) {
    resize(app::ScaleByDpi(437), app::ScaleByDpi(454));
    grid_ = new QGridLayout(pnlClient);

    panelIsinkode = BarePanel(pnlClient, "panelIsinkode");
    cbIsinkode = Named(new QComboBox(panelIsinkode), "cbIsinkode", 1355);
    cbIsinkode->setEditable(true);
    // Without NoInsert, Enter on an unknown ISIN would add it to this combo alone. The two combos
    // are kept in step by index, so a line in only one of them would pair codes with wrong names.
    cbIsinkode->setInsertPolicy(QComboBox::NoInsert);
    cbIsinkode->lineEdit()->setMaxLength(12);
    cbIsinkode->setMinimumContentsLength(12);
    cbIsinkode->lineEdit()->setValidator(app::NewUpperCaseValidator(cbIsinkode));
    cbIsinnavn = Named(new QComboBox(panelIsinkode), "cbIsinnavn");
    cbIsinnavn->setMinimumContentsLength(20);
    panelIsinkode->layout()->addWidget(cbIsinkode);
    panelIsinkode->layout()->addWidget(cbIsinnavn);
    // Both combos stay on the same paper.
    connect(cbIsinkode, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { cbIsinnavn->setCurrentIndex(i); });
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so the two
    // handlers do not set each other off. Code that sets one combo must therefore set the other
    // itself, as IsinExit does.
    connect(cbIsinnavn, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { cbIsinkode->setCurrentIndex(i); });

    panelPerson = BarePanel(pnlClient, "panelPerson");
    cbPerson = Named(new QComboBox(panelPerson), "cbPerson", 1338);
    cbPerson->setMinimumContentsLength(24);
    panelPerson->layout()->addWidget(cbPerson);
    pbBilagsnr = Named(new app::TPBEdit(pnlClient), "pbBilagsnr", 1328);
    pbValuta = Named(new app::TPBEdit(pnlClient), "pbValuta", shares ? 1409 : 1488);
    pbValKurs = Named(new app::TPBNumEdit(pnlClient), "pbValKurs", 1409);
    tradeDate_ = new app::TDateEd(pnlClient);
    tradeDate_->AllowEmpty = true;
    tradeDate_->ErrorMessage = "Datoen er ugyldig";
    SetHelpContext(tradeDate_, 1332);
    pbTime = Named(new app::TPBMaskEdit(pnlClient), "pbTime", kTimeHelpContext);
    // In a Qt input mask 0 is an optional digit and 9 a required one, and the character after the
    // semicolon fills empty places. The hour may thus have one digit, but the minutes need both.
    pbTime->setInputMask(QStringLiteral("09:99; "));
    pbTime->setFixedWidth(app::ScaleByDpi(45));
    bNomBelob = Named(new QPushButton(QStringLiteral("..."), pnlClient), "bNomBelob", 1050);
    // Tab passes the button by; only a click gives it the focus.
    bNomBelob->setFocusPolicy(Qt::ClickFocus);
    bNomBelob->setFixedWidth(app::ScaleByDpi(25));
    pbKurs = Named(new app::TPBNumEdit(pnlClient), "pbKurs", 1360);
    pbOmkostninger = Named(new app::TPBNumEdit(pnlClient), "pbOmkostninger", 1379);
    pbSubtotal = Named(new app::TPBNumEdit(pnlClient), "pbSubtotal");

    // The currency's edit type once here: its validator replaces the edit type's.
    app::SetEditType(pbValuta, app::kCurrencyCodeType);
    pbValuta->setValidator(new CurrencyValidator(pbValuta));
    // The owner's combo lists the customer's persons (CommonToControls fills it first); a new
    // movement starts at the person ticked in the main window.
    BindRule<TBevagelse>(
        cbPerson,
        [this](const TBevagelse& m) {
            int person = 1;
            if (EditMode)
                person = m.Ejer == 0 ? 0 : 1;
            else if (Person1Checked())
                person = 0;
            // The cap keeps the index inside the list: with one person, owner 1 becomes index 0.
            // With no persons the result is -1, which leaves the combo without a choice and is
            // written back as owner 0.
            return std::min(person, cbPerson->count() - 1);
        },
        [](TBevagelse& m, int index) { m.Ejer = index <= 0 ? 0 : 1; });
    Bind(pbBilagsnr, &TBevagelse::Bilagnr, -1, app::kVoucherType);
    // The moment is the date and the time of day of two controls.
    BindByHand(tradeDate_, TBevagelse::ErrorField::Dato);
    // These two controls are filled in CommonToControls and read back together in CommonToObj,
    // since neither holds the whole of Dato.
    BindByHand(pbTime);
    Bind(
        pbOmkostninger, +[](const TBevagelse& m) { return m.GetOmkostninger(); },
        +[](TBevagelse& m, double v) { m.Omkostninger = v; }, -1, app::kAmountType);

    // The paper: chosen in either combo, made on the fly when unknown (IsinExit).
    for (QWidget* w : std::initializer_list<QWidget*>{cbIsinkode, cbIsinnavn})
        w->installEventFilter(this);
}

// Each call fills the next grid row: the label in column 0, the fields side by side in column 1
// with any note after them. The stretch at the end keeps the fields to the left instead of
// spreading them.
void TfMovementDlg::AddRow(const QString& label, const std::vector<QWidget*>& fields,
                           const QString& note) {
    auto* l = new QLabel(label, pnlClient);
    grid_->addWidget(l, rows_, 0);
    auto* row = new QHBoxLayout;
    for (QWidget* f : fields) row->addWidget(f);
    if (!note.isEmpty()) row->addWidget(new QLabel(note, pnlClient));
    row->addStretch(1);
    grid_->addLayout(row, rows_, 1);
    // The label's shortcut key leads to the first field. The test is needed because front() on an
    // empty vector is undefined.
    if (!fields.empty()) l->setBuddy(fields.front());
    ++rows_;
}

// A control has at most one exit handler: a second call for the same control replaces the first.
// InputFieldExit passes the handler true when the field's text differs from what it held on entry.
void TfMovementDlg::OnExit(QWidget* control, std::function<void(bool)> onExit) {
    for (auto& entry : onExit_)
        if (entry.first == control) {
            entry.second = std::move(onExit);
            return;
        }
    onExit_.emplace_back(control, std::move(onExit));
}

// One remembered text is enough, as only one field has the focus at a time. InputFieldExit and
// IsModified compare against it.
void TfMovementDlg::InputFieldEnter(QWidget* control) {
    entered_ = app::GetVisualControlStr(control);
}

// Modified is only ever raised here, so a later exit without a change does not take back an
// earlier one. The field's handler runs whether or not the text changed, but through the queue,
// after the current event is done with.
void TfMovementDlg::InputFieldExit(QWidget* control) {
    if (otherWindow_) return;
    const bool changed = app::GetVisualControlStr(control) != entered_;
    if (changed) Modified = true;
    for (const auto& entry : onExit_)
        if (entry.first == control) {
            // The queued call owns a copy of the handler, so it still works if OnExit replaces the
            // entry or the vector grows before it runs.
            std::function<void(bool)> run = entry.second;
            Queue([run, changed] { run(changed); });
        }
}

TKunde* TfMovementDlg::Customer() const {
    return Papers != nullptr ? GetOwnerKunde(Papers) : nullptr;
}

// Returns null for an empty or unknown ISIN and when no paper list is set, so callers need only
// one test.
TZuvedoZoruz* TfMovementDlg::PaperOf(const std::string& isin) const {
    if (Papers == nullptr || isin.empty()) return nullptr;
    const int index = TKunde::IndexOfIsin(*Papers, isin);
    return index < 0 ? nullptr : Papers->ItemAs<TZuvedoZoruz>(index);
}

std::string TfMovementDlg::IsinText() const {
    return TrimBoth(cbIsinkode->currentText().toStdString());
}

TZuvedoZoruz* TfMovementDlg::CurrentPaper() const {
    return PaperOf(IsinText());
}

// Uses the same mapping as the write-back of cbPerson: index 0 or no choice is owner 0, anything
// else owner 1. Keep the two alike, or CheckTime would look at another owner than the one stored.
std::uint8_t TfMovementDlg::SelectedOwner() const {
    return cbPerson->currentIndex() <= 0 ? 0 : 1;
}

// Whole days plus the time as a fraction of a day: day 45000 at 06:00 gives 45000.25. The result 0
// means there is no usable moment. Midnight still counts as a time, because the test is whether
// the optional holds a value, not whether that value is zero.
double TfMovementDlg::Moment() const {
    const double date = ParseDateText(tradeDate_->displayText().toStdString(), 0);
    const std::optional<double> time = ParseTimeOfDay(pbTime->displayText().toStdString());
    if (date == 0 || !time) return 0;
    return date + *time;
}

void TfMovementDlg::FillPaperCombos(const std::string& isin) {
    if (Papers == nullptr) return;
    app::FillPaperCombos(cbIsinkode, cbIsinnavn, *Papers, QString::fromStdString(isin));
}

// The paper combos and the persons are filled here from Papers, so Papers and EditMode must be set
// before this runs. When editing, the paper cannot be changed and "Ny" is off.
void TfMovementDlg::CommonToControls(TBevagelse& m) {
    app::SetNumEditType(pbSubtotal, app::kAmountType);
    if (EditMode) {
        app::DisablePanel(panelIsinkode);
        bNy->setEnabled(false);
    } else {
        app::EnablePanel(panelIsinkode);
        bNy->setEnabled(true);
        NyPressed = false;
    }
    const auto* paper = dynamic_cast<const TZuvedoZoruz*>(m.Owner());
    FillPaperCombos(paper != nullptr ? paper->FondsKode : std::string());
    // Filling a combo can leave its first line selected. Clearing it afterwards makes IsinText
    // empty, so a new movement does not silently start on the first paper.
    if (paper == nullptr) {
        cbIsinkode->setCurrentIndex(-1);
        cbIsinkode->setEditText(QString());
        cbIsinnavn->setCurrentIndex(-1);
    }

    // The dialog can be filled more than once; without the clear the persons would be listed
    // twice.
    cbPerson->clear();
    std::vector<std::string> persons;
    TKunde* customer = Customer();
    if (customer != nullptr) customer->FillPersoner(persons);
    for (const std::string& p : persons) cbPerson->addItem(QString::fromStdString(p));
    if (customer != nullptr && customer->Civilstand == 1)
        app::DisablePanel(panelPerson);
    else
        app::EnablePanel(panelPerson);

    // The moment shows as a date and a time of day in two fields.
    if (m.Dato > 0) {
        // The hour and minute are padded to two digits to fit the mask, so five past nine shows as
        // 09:05. A Dato of 0 or less counts as not set and gives an empty date with 00:00.
        tradeDate_->SetDate(m.Dato);
        int y, mo, d, h, mi, s, ms;
        DecodeOleDate(m.Dato, y, mo, d, h, mi, s, ms);
        pbTime->setText(QStringLiteral("%1:%2")
                            .arg(h, 2, 10, QLatin1Char('0'))
                            .arg(mi, 2, 10, QLatin1Char('0')));
    } else {
        tradeDate_->SetDate(0);
        pbTime->setText(QStringLiteral("00:00"));
    }
}

// ChosenIsin is kept for Report. Dato becomes 0 when either the date or the time cannot be read.
void TfMovementDlg::CommonToObj(TBevagelse& m) {
    ChosenIsin = IsinText();
    // Date and time typed give the moment.
    m.Dato = Moment();
}

// Returns true when nothing stands in the way of closing. It first demands a readable time, then
// checks that the chosen owner has no other movement in this paper at the same moment. Each
// refusal shows a message and puts the focus on the time.
bool TfMovementDlg::CheckTime() {
    if (!ParseTimeOfDay(pbTime->displayText().toStdString())) {
        app::ShowMessageDlgCentered(kInvalidTime, mtError, mbOK | mbHelp, this, kTimeHelpContext);
        pbTime->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const double moment = Moment();
    TZuvedoZoruz* paper = CurrentPaper();
    auto* m = dynamic_cast<TBevagelse*>(BusinessObj());
    // Without a date, a paper or a movement there is nothing to compare, so this check lets it
    // pass and leaves an empty ISIN or a bad date to CheckAndClose.
    if (moment <= 0 || paper == nullptr || m == nullptr) return true;
    const std::uint8_t owner = SelectedOwner();
    // A movement not yet in the paper's list, or moved to another moment or owner, meets no
    // other; one that keeps both meets itself.
    const bool moved = NyPressed || m->IPapir == 0 || moment != m->DatoFoerRet ||
                       owner != m->EjerFoerRet || m->Owner() != paper;
    if (!MomentTaken(paper->BevagelseCountPaaDato(owner, moment), moved)) return true;
    app::ShowMessageDlgCentered(MomentTakenMessage(moment), mtError, mbOK | mbHelp, this,
                                kTimeHelpContext);
    pbTime->setFocus(Qt::OtherFocusReason);
    return false;
}

// Settles the paper once an ISIN field has been left: a known ISIN becomes the movement's owner,
// an unknown one opens the paper dialog. It runs from the queue, because opening a dialog inside a
// focus event would disturb the focus change under way.
void TfMovementDlg::IsinExit(QWidget* left, QWidget* target) {
    isinExitPending_ = false;
    if (target == btnCancel || target == btnHelp) {
        IsinExitSkipped = true;
        return;
    }
    // The focus moves made here are no leaving of the ISIN fields.
    exiting_ = true;
    // The destructor lowers the flag on every way out, also when RunDialog throws. A flag left
    // standing would make eventFilter and FieldLeft ignore all later exits.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{exiting_};
    auto* m = dynamic_cast<TBevagelse*>(BusinessObj());
    // The field just left decides: a chosen name sets the code, otherwise the typed code is looked
    // up and the name follows it.
    if (left == cbIsinnavn && cbIsinnavn->currentIndex() >= 0) {
        cbIsinkode->setCurrentIndex(cbIsinnavn->currentIndex());
    } else {
        app::SelectComboText(cbIsinkode->currentText(), cbIsinkode);
        cbIsinnavn->setCurrentIndex(cbIsinkode->currentIndex());
    }
    bool created = false;
    const std::string isin = IsinText();
    TKunde* customer = Customer();
    if (TZuvedoZoruz* paper = PaperOf(isin)) {
        if (m != nullptr) m->SetOwner(paper);
    } else if (isin.empty()) {
        // No paper can be made for an empty ISIN; OK tells so.
        IsinExitSkipped = true;
    } else if (customer != nullptr) {
        std::unique_ptr<TZuvedoZoruz> fresh = NewPaper(*customer);
        fresh->FondsKode = isin;
        // The movement points at a paper that only this function owns so far. Every way out that
        // does not hand the paper to the customer must first set the owner to null, or the
        // movement would keep a pointer to a deleted paper.
        if (m != nullptr) m->SetOwner(fresh.get());
        TPaperRequest request;
        request.Dialog = PaperDialog();
        request.Obj = fresh.get();
        request.AssignMode = 2;
        request.InitialFocus = ifNavn;  // the ISIN is typed already: the name is next
        request.Caption = PaperCaption();
        request.Papers = Papers;
        TPaperReport report;
        try {
            report = RunDialog(request);
        } catch (...) {
            if (m != nullptr) m->SetOwner(nullptr);
            throw;
        }
        if (report.ModalResult == mrOk) {
            // Read after the dialog, which worked on this same object, and before the move, after
            // which fresh is empty.
            const std::string kept = fresh->FondsKode;
            AddPaper(*customer, std::move(fresh));
            // CancelCleanUp goes through this list to remove papers made here that got no
            // movement.
            NewIsins.push_back(kept);
            FillPaperCombos(kept);
            created = true;
        } else if (m != nullptr) {
            m->SetOwner(nullptr);
        }
        // On from the paper made (a share: its trade date), else back to the ISIN.
        if (created && shares_)
            tradeDate_->setFocus(Qt::OtherFocusReason);
        else if (CurrentPaper() == nullptr)
            cbIsinkode->setFocus(Qt::OtherFocusReason);
        else if (panelPerson->isEnabled())
            cbPerson->setFocus(Qt::OtherFocusReason);
        else
            pbBilagsnr->setFocus(Qt::OtherFocusReason);
    }
    AfterIsinExit(created);
}

bool TfMovementDlg::DatesValid() {
    return tradeDate_->ValidateDate();
}

// Every call posts a run, but the first run empties the whole queue and later ones find nothing to
// do. With the dialog as the context object, Qt drops posted runs if the dialog is destroyed.
void TfMovementDlg::Queue(std::function<void()> exit) {
    queued_.push_back(std::move(exit));
    QMetaObject::invokeMethod(
        this, [this] { RunQueuedExits(); }, Qt::QueuedConnection);
}

void TfMovementDlg::RunQueuedExits() {
    while (!queued_.empty()) {
        std::function<void()> next = std::move(queued_.front());
        // The entry is taken out before it is called. An exit may open a dialog with its own event
        // loop, where another posted run can start; an entry still in the queue would then run
        // twice.
        queued_.erase(queued_.begin());
        next();
    }
}

bool TfMovementDlg::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut)
        return app::TfZazDlg::eventFilter(watched, e);
    auto* w = qobject_cast<QWidget*>(watched);
    const bool isin = w == cbIsinkode || w == cbIsinnavn;
    if (e->type() == QEvent::FocusIn) {
        if (isin) isinEntered_ = IsinText();
        return app::TfZazDlg::eventFilter(watched, e);
    }
    // Another window coming up (a message box, a popup) is no leaving of the field.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        // The flag stands only while the base class handles this event, so that an InputFieldExit
        // called from there returns at once and no exit handler is queued.
        otherWindow_ = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{otherWindow_};
        return app::TfZazDlg::eventFilter(watched, e);
    }
    if (isin && !exiting_) {
        isinExitPending_ = true;
        // The exit runs later, so the field is held by a QPointer, which turns null if the widget
        // is gone by then.
        QPointer<QWidget> left = w;
        Queue([this, left] {
            if (left) IsinExit(left, QApplication::focusWidget());
        });
    }
    return app::TfZazDlg::eventFilter(watched, e);
}

// Does at once what leaving the field would do: completes the edit and runs the waiting exits
// without going back to the event loop. The buttons need this, since the checks that follow must
// see the final values. The exits run even when the field refuses its value; the result only tells
// whether it was accepted.
bool TfMovementDlg::FinishTypedField(bool silent, QWidget* towards) {
    finishing_ = true;
    towards_ = towards;
    struct Done {
        TfMovementDlg& dlg;
        ~Done() {
            dlg.finishing_ = false;
            dlg.towards_ = nullptr;
        }
    } done{*this};
    const bool accepted = FinishFieldEdit(silent);
    RunQueuedExits();
    return accepted;
}

// While FinishTypedField is at work the focus has not moved, so the target it was given is used
// instead of the widget with the focus.
QWidget* TfMovementDlg::LeavingFor() const {
    return finishing_ ? towards_ : QApplication::focusWidget();
}

// Queues the same IsinExit as a real loss of focus does in eventFilter, but with the target given
// to FinishTypedField. A null target is neither Cancel nor Help, so the exit is carried out in
// full.
void TfMovementDlg::FieldLeft(QWidget* control) {
    if ((control != cbIsinkode && control != cbIsinnavn) || exiting_) return;
    isinExitPending_ = true;
    QPointer<QWidget> left = control;
    QPointer<QWidget> towards = towards_;
    Queue([this, left, towards] {
        if (left) IsinExit(left, towards);
    });
}

void TfMovementDlg::btnOKClick() {
    // The ISIN field being left (the focus there, or its exit still queued).
    QWidget* focused = QApplication::focusWidget();
    const bool fromIsin =
        focused == cbIsinkode || focused == cbIsinkode->lineEdit() || isinExitPending_;
    // Both this and fromIsin must be read before FinishTypedField, which may run IsinExit, clear
    // the pending mark and add the paper. If an unknown ISIN is typed and OK pressed, the paper is
    // made and the dialog stays; at the next OK the paper is known and the checks go on.
    const bool known = CurrentPaper() != nullptr;
    if (!FinishTypedField(false, nullptr)) return;
    // An unknown ISIN was handled now; the dialog stays open to go on from there.
    if (fromIsin && !known && !IsinText().empty()) return;
    CheckAndClose();
}

void TfMovementDlg::CheckAndClose() {
    if (IsinText().empty()) {
        app::ShowMessageDlgCentered(kEmptyIsin, mtError, mbOKCancel, this);
        cbIsinkode->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!DatesValid()) return;
    // bNyClick has already called CheckTime before it set NyPressed, so "Ny" is not checked a
    // second time.
    if (!NyPressed && !CheckTime()) return;
    app::TfZazDlg::btnOKClick();
}

void TfMovementDlg::bNyClick() {
    if (!FinishTypedField(false, nullptr)) return;
    if (!CheckTime()) return;
    if (TBusinessObj* obj = BusinessObj()) ControlsToObj(*obj);
    // Set only after CheckTime, which reads NyPressed as a sign that the movement is not yet in
    // the list and would judge the moment by the other rule.
    NyPressed = true;
    if (NyThroughOk()) {
        CheckAndClose();
    } else {
        done(mrNy);
    }
}

// All ways of closing meet here. The closing_ flag keeps the clean-up from running again if the
// base class calls done once more while closing, and is lowered at the end so that the dialog can
// be used again.
void TfMovementDlg::done(int r) {
    // Annuller, Escape and the close box.
    if (r == mrCancel && !closing_) CancelCleanUp();
    closing_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{closing_};
    // CancelCleanUp has lowered NyPressed by now, so a cancel keeps its own result and is not
    // turned into mrNy.
    app::TfZazDlg::done(NyPressed ? mrNy : r);
    // The close check may have turned the result into OK; "Ny" stays "Ny".
    if (NyPressed && !isVisible()) setResult(mrNy);
}

void TfMovementDlg::CancelCleanUp() {
    // Papers made here that got no movement go again; the movement does not keep one.
    TKunde* customer = Customer();
    const std::string shown = IsinText();
    if (cancelClearsModified_ &&
        std::find(NewIsins.begin(), NewIsins.end(), shown) != NewIsins.end())
        Modified = false;
    auto* m = dynamic_cast<TBevagelse*>(BusinessObj());
    for (const std::string& isin : NewIsins) {
        TZuvedoZoruz* paper = PaperOf(isin);
        // An ISIN already removed gives no paper and is passed over, so the list can be gone
        // through again. A paper that has movements stays.
        if (paper == nullptr || customer == nullptr || paper->BevagelseCount(2) > 0) continue;
        // The owner is cleared before the paper is deleted, so the movement is not left pointing
        // at it.
        if (m != nullptr && m->Owner() == paper) m->SetOwner(nullptr);
        DeletePaper(*customer, paper);
    }
    NyPressed = false;
}

// More than a query: if the focus is in one of the listed fields, its edit is completed first,
// silently, so that a value still being typed counts. Waiting exits run as well.
bool TfMovementDlg::IsModified() {
    QWidget* focused = QApplication::focusWidget();
    if (std::find(finishOnModified_.begin(), finishOnModified_.end(), focused) !=
        finishOnModified_.end()) {
        // A field that refuses what it holds has still been changed.
        if (!FinishTypedField(true, nullptr) && app::GetVisualControlStr(focused) != entered_)
            Modified = true;
    }
    return Modified;
}

// Going to Help makes IsinExit stop early, with the ISIN unsettled. Putting the focus back there
// means the exit comes again when the user moves on.
void TfMovementDlg::HelpClick() {
    app::TfZazDlg::HelpClick();
    if (IsinExitSkipped && cbIsinkode->isEnabled() && panelIsinkode->isEnabled())
        cbIsinkode->setFocus(Qt::OtherFocusReason);
}

// The movement is compared with its backup only when IsModified says no, and only if both exist.
TMovementReport TfMovementDlg::Report(int modalResult) {
    TMovementReport report;
    report.ModalResult = modalResult;
    report.ChosenIsin = ChosenIsin;
    // Also a change no field's exit noticed (a type chosen with the mouse, a paper made).
    const TBusinessObj* obj = BusinessObj();
    report.IsModified = IsModified() || (obj != nullptr && Backup() != nullptr &&
                                         !obj->SameAs(*Backup(), true, 0, 0));
    return report;
}

}  // namespace lyro::holdings

namespace lyro::holdings {

namespace {

// The first function hands the request's papers and mode to the dialog, the second builds the
// report, keeping the modal result it already holds. Any dialog class with Papers, EditMode and
// Report fits.
template <class Dialog>
TMovementReport ShowMovementDialog(const TMovementRequest& request) {
    return ShowDataDialog<Dialog>(
        request,
        [&request](Dialog& dlg) {
            dlg.Papers = request.Papers;
            dlg.EditMode = request.EditMode;
        },
        [](Dialog& dlg, TMovementReport& report) { report = dlg.Report(report.ModalResult); });
}

}  // namespace

// Both dialogs take the same request type, so the TDataDialog key alone decides which class is
// shown.
void RegisterMovementDialogs(DataDialogTable& table) {
    table.Set<TMovementRequest>(TDataDialog::ShareMovement, &ShowMovementDialog<TfKSAktie>);
    table.Set<TMovementRequest>(TDataDialog::BondMovement, &ShowMovementDialog<TfKSObl>);
}

}  // namespace lyro::holdings
