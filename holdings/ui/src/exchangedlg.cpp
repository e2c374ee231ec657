// The share exchange dialog: its layout, the values shown, the change tracking of its two
// fields and OK's check, question and conversion.
#include "holdings/ui/exchangedlg.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/core/fieldtypes.h"
#include "app/core/screen.h"
#include "app/ui/commonui.h"
#include "app/ui/controls.h"
#include "domain/aktie.h"
#include "holdings/core/ports.h"
#include "window/build.h"
#include "window/taborder.h"

namespace lyro::holdings {

namespace {

// Converts one person's holding of a share to a new number and unit size. ObjToControls fills the
// edits from the share, and leaving an edit recomputes the two nominal values. OK checks the
// input, asks, and converts the share itself while the dialog is still open, so it first stores an
// undo that done puts back on Annuller. Person, chosen when the share is shown, decides whose
// holding is read and checked.
constexpr int kExchangeHelp = 1482;

}  // namespace

TfAktOmb::TfAktOmb(QWidget* parent) : TfZazDlg(parent) {
    setObjectName(QStringLiteral("fAktOmb"));
    HelpContext = kExchangeHelp;
    pnNy->hide();
    auto* grid = new QGridLayout(pnlClient);
    const int m = app::ScaleByDpi(8);
    grid->setContentsMargins(m, m, m, m);
    labFondskode = Named(new QLabel(pnlClient), "labFondskode");
    LabelledGridRow(grid, 0, QStringLiteral("ISIN-kode:"), {labFondskode}, 3);
    labNavn = Named(new QLabel(pnlClient), "labNavn");
    LabelledGridRow(grid, 1, QStringLiteral("Navn:"), {labNavn}, 3);
    grid->addWidget(new QLabel(QStringLiteral("Styk"), pnlClient), 2, 1, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("Stykstørrelse"), pnlClient), 2, 2, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("Nominel"), pnlClient), 2, 3, Qt::AlignRight);
    pbNuvaerende = Named(new app::TPBNumEdit, "pbNuvaerende");
    pbNuvaerendeStr = Named(new app::TPBNumEdit, "pbNuvaerendeStr");
    pbNuvaerendeNominel = Named(new app::TPBNumEdit, "pbNuvaerendeNominel");
    pbNyNominel = Named(new app::TPBNumEdit, "pbNyNominel");
    // The fields shown only sit on panels that close them.
    panelNuvaerende = PanelAround(pnlClient, "panelNuvaerende", pbNuvaerende);
    panelNuvaerendeStr = PanelAround(pnlClient, "panelNuvaerendeStr", pbNuvaerendeStr);
    panelNuvaerendeNominel = PanelAround(pnlClient, "panelNuvaerendeNominel", pbNuvaerendeNominel);
    panelNyNominel = PanelAround(pnlClient, "panelNyNominel", pbNyNominel);
    // Qt treats the children of a disabled widget as disabled, so these edits take neither focus
    // nor typing, while code can still set their values.
    for (QFrame* p : {panelNuvaerende, panelNuvaerendeStr, panelNuvaerendeNominel, panelNyNominel})
        p->setEnabled(false);
    LabelledGridRow(grid, 3, QStringLiteral("Nuværende aktiebeholdning i styk"),
                    {panelNuvaerende, panelNuvaerendeStr, panelNuvaerendeNominel});
    pbNyAktiebeh = Named(new app::TPBNumEdit(pnlClient), "pbNyAktiebeh");
    pbNyNuvaerendeStr = Named(new app::TPBNumEdit(pnlClient), "pbNyNuvaerendeStr");
    LabelledGridRow(grid, 4, QStringLiteral("Indtast ny aktiebeholdning i styk"),
                    {pbNyAktiebeh, pbNyNuvaerendeStr, panelNyNominel});
    grid->setRowStretch(5, 1);
    for (app::TPBNumEdit* e : {pbNuvaerende, pbNuvaerendeStr, pbNuvaerendeNominel, pbNyAktiebeh,
                               pbNyNuvaerendeStr, pbNyNominel})
        e->installEventFilter(this);
    resize(app::ScaleByDpi(492), app::ScaleByDpi(204));
    // Tab in reading order, whatever order the controls were made in.
    OrderTabsByLayout(this);
}

void TfAktOmb::ObjToControls(TBusinessObj& obj) {
    TfZazDlg::ObjToControls(obj);
    const auto& share = static_cast<const TAktie&>(obj);
    for (app::TPBNumEdit* e : {pbNuvaerende, pbNuvaerendeStr, pbNyAktiebeh, pbNyNuvaerendeStr})
        app::SetNumEditType(e, app::kCountType);
    app::SetNumEditType(pbNuvaerendeNominel, app::kAmountType);
    app::SetNumEditType(pbNyNominel, app::kAmountType);
    // Has to be known before ExchangeStart, and OK's check uses it again.
    Person = Person1Checked() ? 0 : 1;
    labFondskode->setText(QString::fromStdString(share.FondsKode));
    labNavn->setText(QString::fromStdString(share.GetNavn()));
    const TShareExchange start = ExchangeStart(share, Person);
    pbNuvaerende->SetValue(start.Old);
    pbNyAktiebeh->SetValue(start.New);
    pbNuvaerendeStr->SetValue(start.OldStr);
    pbNyNuvaerendeStr->SetValue(start.NewStr);
    pbNyAktiebeh->setFocus();
    // Setting a value is not leaving a field, so the nominal values are computed here explicitly.
    ComputeNominel();
}

void TfAktOmb::ComputeNominel() {
    pbNuvaerendeNominel->SetValue(ExchangeNominel(pbNuvaerende->Value(), pbNuvaerendeStr->Value()));
    pbNyNominel->SetValue(ExchangeNominel(pbNyAktiebeh->Value(), pbNyNuvaerendeStr->Value()));
}

// The values go in by position: old count, new count, old unit size, new unit size. Two swapped
// ones would still compile.
TShareExchange TfAktOmb::Exchange() const {
    return {pbNuvaerende->Value(), pbNyAktiebeh->Value(), pbNuvaerendeStr->Value(),
            pbNyNuvaerendeStr->Value()};
}

void TfAktOmb::InputFieldExit(QWidget* control) {
    TfZazDlg::InputFieldExit(control);
    ComputeNominel();
}

bool TfAktOmb::eventFilter(QObject* watched, QEvent* e) {
    // The number edits are not bound, so the base does not track them.
    if (auto* edit = qobject_cast<app::TPBNumEdit*>(watched)) {
        if (e->type() == QEvent::FocusIn) InputFieldEnter(edit);
        if (e->type() == QEvent::FocusOut) InputFieldExit(edit);
    }
    return TfZazDlg::eventFilter(watched, e);
}

// Another way into the same exit; qobject_cast gives null for other kinds of control, which are
// passed over.
void TfAktOmb::FieldLeft(QWidget* control) {
    if (qobject_cast<app::TPBNumEdit*>(control) != nullptr) InputFieldExit(control);
}

void TfAktOmb::btnOKClick() {
    // The field being left runs its exit first.
    (void)FinishFieldEdit(false);
    ComputeNominel();
    // Taken once, before the edits are changed below, so that the check and the conversion work on
    // the same numbers.
    const TShareExchange x = Exchange();
    auto& share = static_cast<TAktie&>(*BusinessObj());
    // An empty text means accepted. A refusal leaves the share unconverted and returns before the
    // base's OK runs.
    if (const std::string refusal = ExchangeRefusal(x, share, Person); !refusal.empty()) {
        Ask(refusal, mtError, mbOK);
        pbNyAktiebeh->setFocus();
        return;
    }
    OKPressed = true;
    if (Ask(kExchangeQuestion, mtConfirmation, mbYesNo) == mrYes) {
        // Made once, before the first conversion: if a later OK converts again, Annuller must
        // still go back to the share as it was before any of them.
        if (!undo_) undo_ = std::make_unique<TExchangeUndo>(share);
        ConvertShareExchange(share, x);
        // The share now has the new holding: should its own checks keep the dialog open, a
        // second OK must not convert it again.
        pbNuvaerende->SetValue(x.New);
        // For example, 100 of size 10 exchanged for 50 of size 20 leaves 50 and 20 as the current
        // holding, so the next Exchange() has equal old and new values.
        pbNuvaerendeStr->SetValue(x.NewStr);
        ComputeNominel();
    }
    // Runs after No as well; the base's OK then goes on with the share not converted by this
    // press.
    TfZazDlg::btnOKClick();
}

void TfAktOmb::done(int r) {
    if (r == mrCancel) {
        Modified = false;
        // Set only once a conversion was confirmed. The share is restored before the base's done
        // runs, and the reset keeps a second call from restoring again.
        if (undo_) {
            undo_->Restore();
            undo_.reset();
        }
    }
    TfZazDlg::done(r);
}

}  // namespace lyro::holdings
