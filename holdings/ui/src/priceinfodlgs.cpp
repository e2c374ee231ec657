// The historical price dialogs: the header and bound price edits they share, and each one's
// bindings.
#include "holdings/ui/priceinfodlgs.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "app/core/fieldtypes.h"
#include "app/core/screen.h"
#include "app/ui/commonui.h"
#include "bridge/pricedb.h"
#include "domain/aktie.h"
#include "domain/enums.h"
#include "domain/obligation.h"
#include "holdings/core/masterrules.h"
#include "store/util/dateconv.h"
#include "window/build.h"
#include "window/taborder.h"

namespace lyro::holdings {

namespace {

// Shows a paper's ISIN and name above a few price fields and stores what is typed into them. The
// base class supplies the header, its text and PriceEdit, which binds an edit directly to a price
// member; each derived constructor calls BuildHeader first, so that the header stands on top, and
// then adds its own rows. On opening, ObjToControls fills the bound fields before it writes the
// header, and the dialogs for past dates then enable only the prices that are wanted. Their price
// edits leave the stored value alone while disabled, so what the opener sets before the fill also
// decides what can be stored.
QLabel* BoldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

void EnableIf(QWidget* w, bool on) {
    if (on)
        app::EnableControl(w);
    else
        app::DisableControl(w, false);
}

}  // namespace

// --- TfPriceInfoDlg ---

TfPriceInfoDlg::TfPriceInfoDlg(QWidget* parent) : TfZazDlg(parent) {
    pnNy->hide();
    // Constructing it with pnlClient installs it as that panel's layout, which then owns it. The
    // derived constructors cast pnlClient->layout() back to QVBoxLayout and rely on this.
    new QVBoxLayout(pnlClient);
}

// isinName becomes the ISIN label's object name, which differs between the dialogs. Has to run
// before ShowPaper, which writes into the labels made here.
void TfPriceInfoDlg::BuildHeader(const char* isinName) {
    header_ = new QFrame(pnlClient);
    header_->setObjectName(QStringLiteral("pnlHeader"));
    auto* grid = new QGridLayout(header_);
    grid->addWidget(BoldLabel(QStringLiteral("ISIN-kode:"), header_), 0, 0);
    grid->addWidget(BoldLabel(QStringLiteral("Navn:"), header_), 1, 0);
    labIsin_ = Named(new QLabel(header_), isinName);
    labNavn = Named(new QLabel(header_), "labNavn");
    grid->addWidget(labIsin_, 0, 1);
    grid->addWidget(labNavn, 1, 1);
    grid->setColumnStretch(1, 1);
    pnlClient->layout()->addWidget(header_);
}

// A fitWidth of 0 shows the whole name. A positive one is scaled by the screen's DPI, and a name
// that is too long for it is shortened with an ellipsis; TfAkYdObl passes 120 for this, TfObYdObl
// 150.
void TfPriceInfoDlg::ShowPaper(const TZuvedoZoruz& paper, int fitWidth) {
    labIsin_->setText(QString::fromStdString(paper.FondsKode));
    const QString name = QString::fromStdString(paper.GetNavn());
    labNavn->setText(
        fitWidth > 0 ? app::FitTextEllipsis(name, app::ScaleByDpi(fitWidth), labNavn->fontMetrics())
                     : name);
}

template <class O>
app::TPBNumEdit* TfPriceInfoDlg::PriceEdit(const char* name, double O::*price, std::int32_t fieldId,
                                           bool onlyEnabled) {
    auto* edit = Named(new app::TPBNumEdit(pnlClient), name);
    // The enabled state is read when the value is stored, not when it is bound, so it is the
    // EnableIf calls made during the fill that count. O must be the class of the object the dialog
    // is opened on.
    BindRule<O>(
        edit, [price](const O& o) { return o.*price; },
        [edit, price, onlyEnabled](O& o, double v) {
            // A price the opener does not let the operator type keeps its stored value.
            if (!onlyEnabled || edit->isEnabled()) o.*price = v;
        },
        fieldId, app::kPriceType);
    return edit;
}

bool TfPriceInfoDlg::eventFilter(QObject* watched, QEvent* e) {
    // Another window taking the focus is no leaving of the field: the binding list's exit is
    // skipped.
    if (e->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        // A popup, such as the field's own context menu, takes the focus for a moment only and is
        // treated like another window.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return QDialog::eventFilter(watched, e);
    }
    return TfZazDlg::eventFilter(watched, e);
}

void TfPriceInfoDlg::btnOKClick() {
    // The field typed in last counts as left; a date it refuses keeps the dialog open.
    if (!FinishFieldEdit(false)) return;
    TfZazDlg::btnOKClick();
}

// --- TfAkNoter ---

TfAkNoter::TfAkNoter(QWidget* parent) : TfPriceInfoDlg(parent) {
    setObjectName(QStringLiteral("fAkNoter"));
    resize(app::ScaleByDpi(406), app::ScaleByDpi(184));
    HelpContext = 1061;
    BuildHeader("labNr");
    auto* grid = new QGridLayout;
    deDato = Named(new app::TDateEd(pnlClient), "deDato", 1432);
    deDato->AllowEmpty = true;
    // A date of 0 or less is passed on as 0, which the field can hold because AllowEmpty is set.
    BindRule<TAktie>(
        deDato, [](const TAktie& a) { return a.OvDato > 0 ? a.OvDato : 0.0; },
        [](TAktie& a, double d) { a.OvDato = d; });
    pbKurs = PriceEdit("pbKurs", &TAktie::OvKurs);
    SetHelpContext(pbKurs, 1433);
    grid->addWidget(
        new QLabel(QStringLiteral("Hvilken dato er aktien overgået fra noteret til unoteret?")), 0,
        0);
    grid->addWidget(deDato, 0, 1);
    grid->addWidget(
        new QLabel(QStringLiteral("Hvilken kurs var aktien noteret til på overgangsdagen?")), 1, 0);
    grid->addWidget(pbKurs, 1, 1);
    static_cast<QVBoxLayout*>(pnlClient->layout())->addLayout(grid);
    static_cast<QVBoxLayout*>(pnlClient->layout())->addStretch();
    // Tab in reading order, whatever order the controls were made in.
    OrderTabsByLayout(this);
}

void TfAkNoter::ObjToControls(TBusinessObj& obj) {
    TfPriceInfoDlg::ObjToControls(obj);
    // The header labels have no bindings, so they are written by hand after each fill.
    ShowPaper(static_cast<TAktie&>(obj), 0);
}

void TfAkNoter::ControlsToObj(TBusinessObj& obj) {
    TfPriceInfoDlg::ControlsToObj(obj);
    // Set on every store, whether or not the operator changed anything, and after the bindings
    // have written their values.
    static_cast<TAktie&>(obj).AnlagAktivType = 1;
}

// --- TfAkYdObl ---

TfAkYdObl::TfAkYdObl(QWidget* parent) : TfPriceInfoDlg(parent) {
    setObjectName(QStringLiteral("fAkYdObl"));
    resize(app::ScaleByDpi(520), app::ScaleByDpi(176));
    HelpContext = 1050;
    BuildHeader("labFondskode");
    cbNoteret = Named(new QCheckBox(QStringLiteral("Noteret"), header_), "cbNoteret");
    cbHovedaktionaer =
        Named(new QCheckBox(QStringLiteral("Hovedaktionær"), header_), "cbHovedaktionaer");
    // The two marks are for display: they stay disabled and have no bindings, so nothing is stored
    // from them.
    cbNoteret->setEnabled(false);
    cbHovedaktionaer->setEnabled(false);
    // Relies on BuildHeader having given the header a QGridLayout with its labels in columns 0 and
    // 1; the marks go beside them in column 2.
    auto* headerGrid = static_cast<QGridLayout*>(header_->layout());
    headerGrid->addWidget(cbNoteret, 0, 2);
    headerGrid->addWidget(cbHovedaktionaer, 1, 2);
    auto* grid = new QGridLayout;
    grid->addWidget(BoldLabel(QStringLiteral("Kurs"), pnlClient), 0, 0);
    grid->addWidget(BoldLabel(QStringLiteral("Pr. Dato"), pnlClient), 0, 1);
    // The last argument limits storing to an enabled edit: when Price1993Editable says no, the
    // stored 1993 price survives an OK.
    pbDato190593 = PriceEdit("pbDato190593", &TAktie::Kurs19930519, -1, true);
    grid->addWidget(pbDato190593, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("19.05.1993"), pnlClient), 1, 1);
    // The empty third column takes the spare width, so the price and its date stay together on the
    // left.
    grid->setColumnStretch(2, 1);
    static_cast<QVBoxLayout*>(pnlClient->layout())->addLayout(grid);
    static_cast<QVBoxLayout*>(pnlClient->layout())->addStretch();
    // Tab in reading order, whatever order the controls were made in.
    OrderTabsByLayout(this);
}

void TfAkYdObl::ObjToControls(TBusinessObj& obj) {
    TfPriceInfoDlg::ObjToControls(obj);
    auto& a = static_cast<TAktie&>(obj);
    ShowPaper(a, 120);
    // Shown only: the share's listing and the holding's mark.
    cbNoteret->setChecked(a.Noteret != nsEjNoteret);
    // MainShareholder and FirstDate belong to the dialog, not to the share, so the opener has to
    // set them before the object is filled in.
    cbHovedaktionaer->setChecked(MainShareholder);
    const bool editable = Price1993Editable(FirstDate);
    EnableIf(pbDato190593, editable);
    // A disabled widget cannot take the focus, so it is moved only when the price may be typed.
    if (editable) pbDato190593->setFocus();
}

// --- TfObYdObl ---

TfObYdObl::TfObYdObl(QWidget* parent) : TfPriceInfoDlg(parent) {
    setObjectName(QStringLiteral("fObYdObl"));
    resize(app::ScaleByDpi(366), app::ScaleByDpi(234));
    HelpContext = 1051;
    BuildHeader("labFondskode");
    auto* grid = new QGridLayout;
    grid->addWidget(BoldLabel(QStringLiteral("Kurs"), pnlClient), 0, 0);
    grid->addWidget(BoldLabel(QStringLiteral("Pr. Dato"), pnlClient), 0, 1);
    // Each of the three prices is bound with its own error field, by which a failed check can be
    // traced to its edit.
    pbDato311297 =
        PriceEdit("pbDato311297", &TObligation::K311297, TObligation::ErrorField::K311297, true);
    pbDato160692 =
        PriceEdit("pbDato160692", &TObligation::K160692, TObligation::ErrorField::K160692, true);
    pbDato311290 =
        PriceEdit("pbDato311290", &TObligation::K311290, TObligation::ErrorField::K311290, true);
    grid->addWidget(pbDato311297, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("31.12.1997"), pnlClient), 1, 1);
    grid->addWidget(pbDato160692, 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("16.06.1992"), pnlClient), 2, 1);
    grid->addWidget(pbDato311290, 3, 0);
    grid->addWidget(
        new QLabel(QStringLiteral("31.12.1990 (ved køb 27.12.1990 eller tidligere)"), pnlClient), 3,
        1);
    grid->setColumnStretch(2, 1);
    static_cast<QVBoxLayout*>(pnlClient->layout())->addLayout(grid);
    static_cast<QVBoxLayout*>(pnlClient->layout())->addStretch();
    // Tab in reading order, whatever order the controls were made in.
    OrderTabsByLayout(this);
}

void TfObYdObl::ObjToControls(TBusinessObj& obj) {
    TfPriceInfoDlg::ObjToControls(obj);
    auto& b = static_cast<TObligation&>(obj);
    ShowPaper(b, 150);
    // A missing 1997 price is fetched from the price database.
    if (b.K311297 == 0 && PriceDbAvailable()) {
        try {
            // The fetched price goes into the edit only. The bond gets it when the dialog stores,
            // and then only if Need311297 has left the edit enabled.
            pbDato311297->SetValue(Get3112Kurs(b.FondsKode, 1997));
        } catch (const std::exception& e) {
            // The stored price stays; the dialog opens.
            Ask(e.what(), mtError, mbOK);
        }
    }
    // The opener states through the Need flags which prices the holding calls for; the rest are
    // shown but locked, and keep their stored values.
    EnableIf(pbDato311297, Need311297);
    EnableIf(pbDato160692, Need160692);
    EnableIf(pbDato311290, Need311290);
    // Comes after the database call, so a fetched price is already in its edit at this point.
    TakeFilledValues();
    // FirstNeededPrice answers with an index into this array, so its order must match the order of
    // the arguments below: a result of 1 puts the focus on pbDato160692. A negative result means
    // that no field is given the focus.
    app::TPBNumEdit* order[] = {pbDato311297, pbDato160692, pbDato311290};
    const int first = FirstNeededPrice(Need311297, Need160692, Need311290);
    if (first >= 0) order[first]->setFocus();
}

}  // namespace lyro::holdings
