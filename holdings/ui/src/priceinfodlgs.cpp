// The historical price dialogs: the header and tracking they share, and each one's binding
// and storing.
#include "holdings/ui/priceinfodlgs.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "app/core/common.h"
#include "app/ui/commonui.h"
#include "bridge/pricedb.h"
#include "domain/aktie.h"
#include "domain/enums.h"
#include "domain/obligation.h"
#include "holdings/core/masterrules.h"
#include "store/util/dateconv.h"
#include "window/taborder.h"

namespace lyro::holdings {

namespace {

constexpr int kPriceEditType = 4;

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
    new QVBoxLayout(pnlClient);
}

void TfPriceInfoDlg::BuildHeader(const char* isinName) {
    header_ = new QFrame(pnlClient);
    header_->setObjectName(QStringLiteral("pnlHeader"));
    auto* grid = new QGridLayout(header_);
    grid->addWidget(BoldLabel(QStringLiteral("ISIN-kode:"), header_), 0, 0);
    grid->addWidget(BoldLabel(QStringLiteral("Navn:"), header_), 1, 0);
    labIsin_ = new QLabel(header_);
    labIsin_->setObjectName(QString::fromLatin1(isinName));
    labNavn = new QLabel(header_);
    labNavn->setObjectName(QStringLiteral("labNavn"));
    grid->addWidget(labIsin_, 0, 1);
    grid->addWidget(labNavn, 1, 1);
    grid->setColumnStretch(1, 1);
    pnlClient->layout()->addWidget(header_);
}

void TfPriceInfoDlg::ShowPaper(const TZuvedoZoruz& paper, int fitWidth) {
    labIsin_->setText(QString::fromStdString(paper.FondsKode));
    const QString name = QString::fromStdString(paper.GetNavn());
    labNavn->setText(
        fitWidth > 0 ? app::FitTextEllipsis(name, app::ScaleByDpi(fitWidth), labNavn->fontMetrics())
                     : name);
}

app::TPBNumEdit* TfPriceInfoDlg::PriceEdit(const char* name) {
    auto* edit = new app::TPBNumEdit(pnlClient);
    edit->setObjectName(QString::fromLatin1(name));
    app::SetNumEditType(edit, kPriceEditType);
    Track(edit);
    return edit;
}

void TfPriceInfoDlg::Track(QWidget* control) {
    control->installEventFilter(this);
    control->setProperty("lyroTracked", true);
}

bool TfPriceInfoDlg::eventFilter(QObject* watched, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && w->property("lyroTracked").toBool()) {
        if (e->type() == QEvent::FocusIn) InputFieldEnter(w);
        if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                InputFieldExit(w);
        }
    }
    return TfZazDlg::eventFilter(watched, e);
}

void TfPriceInfoDlg::InputFieldEnter(QWidget* control) {
    EnterText = app::GetVisualControlStr(control);
}

void TfPriceInfoDlg::InputFieldExit(QWidget* control) {
    if (app::GetVisualControlStr(control) != EnterText) Modified = true;
}

bool TfPriceInfoDlg::IsModified() {
    return TfZazDlg::IsModified() || Modified;
}

void TfPriceInfoDlg::btnOKClick() {
    btnOK->setFocus();
    TfZazDlg::btnOKClick();
}

// --- TfAkNoter ---

TfAkNoter::TfAkNoter(QWidget* parent) : TfPriceInfoDlg(parent) {
    setObjectName(QStringLiteral("fAkNoter"));
    resize(app::ScaleByDpi(406), app::ScaleByDpi(184));
    HelpContext = 1061;
    BuildHeader("labNr");
    auto* grid = new QGridLayout;
    deDato = new app::TDateEd(pnlClient);
    deDato->setObjectName(QStringLiteral("deDato"));
    deDato->AllowEmpty = true;
    SetHelpContext(deDato, 1432);
    Track(deDato);
    pbKurs = PriceEdit("pbKurs");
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
    auto& a = static_cast<TAktie&>(obj);
    app::SetNumEditType(pbKurs, kPriceEditType);
    ShowPaper(a, 0);
    deDato->SetDate(a.OvDato > 0 ? a.OvDato : 0);
    pbKurs->SetValue(a.OvKurs);
}

void TfAkNoter::ControlsToObj(TBusinessObj& obj) {
    auto& a = static_cast<TAktie&>(obj);
    a.OvDato = ParseDateText(deDato->text().toStdString(), 0);
    a.OvKurs = pbKurs->Value();
    a.AnlagAktivType = 1;
}

// --- TfAkYdObl ---

TfAkYdObl::TfAkYdObl(QWidget* parent) : TfPriceInfoDlg(parent) {
    setObjectName(QStringLiteral("fAkYdObl"));
    resize(app::ScaleByDpi(520), app::ScaleByDpi(176));
    HelpContext = 1050;
    BuildHeader("labFondskode");
    cbNoteret = new QCheckBox(QStringLiteral("Noteret"), header_);
    cbNoteret->setObjectName(QStringLiteral("cbNoteret"));
    cbHovedaktionaer = new QCheckBox(QStringLiteral("Hovedaktionær"), header_);
    cbHovedaktionaer->setObjectName(QStringLiteral("cbHovedaktionaer"));
    cbNoteret->setEnabled(false);
    cbHovedaktionaer->setEnabled(false);
    auto* headerGrid = static_cast<QGridLayout*>(header_->layout());
    headerGrid->addWidget(cbNoteret, 0, 2);
    headerGrid->addWidget(cbHovedaktionaer, 1, 2);
    auto* grid = new QGridLayout;
    grid->addWidget(BoldLabel(QStringLiteral("Kurs"), pnlClient), 0, 0);
    grid->addWidget(BoldLabel(QStringLiteral("Pr. Dato"), pnlClient), 0, 1);
    pbDato190593 = PriceEdit("pbDato190593");
    grid->addWidget(pbDato190593, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("19.05.1993"), pnlClient), 1, 1);
    grid->setColumnStretch(2, 1);
    static_cast<QVBoxLayout*>(pnlClient->layout())->addLayout(grid);
    static_cast<QVBoxLayout*>(pnlClient->layout())->addStretch();
    // Tab in reading order, whatever order the controls were made in.
    OrderTabsByLayout(this);
}

void TfAkYdObl::ObjToControls(TBusinessObj& obj) {
    TfPriceInfoDlg::ObjToControls(obj);
    auto& a = static_cast<TAktie&>(obj);
    app::SetNumEditType(pbDato190593, kPriceEditType);
    ShowPaper(a, 120);
    cbNoteret->setChecked(a.Noteret != nsEjNoteret);
    cbHovedaktionaer->setChecked(MainShareholder);
    pbDato190593->SetValue(a.Kurs19930519);
    const bool editable = Price1993Editable(FirstDate);
    EnableIf(pbDato190593, editable);
    if (editable) pbDato190593->setFocus();
}

void TfAkYdObl::ControlsToObj(TBusinessObj& obj) {
    auto& a = static_cast<TAktie&>(obj);
    if (pbDato190593->isEnabled()) a.Kurs19930519 = pbDato190593->Value();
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
    pbDato311297 = PriceEdit("pbDato311297");
    pbDato160692 = PriceEdit("pbDato160692");
    pbDato311290 = PriceEdit("pbDato311290");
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
    setTabOrder(pbDato311297, pbDato160692);
    setTabOrder(pbDato160692, pbDato311290);
    // Tab in reading order, whatever order the controls were made in.
    OrderTabsByLayout(this);
}

void TfObYdObl::ObjToControls(TBusinessObj& obj) {
    TfPriceInfoDlg::ObjToControls(obj);
    auto& b = static_cast<TObligation&>(obj);
    for (app::TPBNumEdit* e : {pbDato311297, pbDato160692, pbDato311290})
        app::SetNumEditType(e, kPriceEditType);
    ShowPaper(b, 150);
    double price1997 = b.K311297;
    if (price1997 == 0 && PriceDbAvailable()) {
        try {
            price1997 = Get3112Kurs(b.FondsKode, 1997);
        } catch (const std::exception& e) {
            // The stored price stays; the dialog opens.
            Ask(e.what(), mtError, mbOK);
        }
    }
    pbDato311297->SetValue(price1997);
    pbDato160692->SetValue(b.K160692);
    pbDato311290->SetValue(b.K311290);
    EnableIf(pbDato311297, Need311297);
    EnableIf(pbDato160692, Need160692);
    EnableIf(pbDato311290, Need311290);
    app::TPBNumEdit* order[] = {pbDato311297, pbDato160692, pbDato311290};
    const int first = FirstNeededPrice(Need311297, Need160692, Need311290);
    if (first >= 0) order[first]->setFocus();
}

void TfObYdObl::ControlsToObj(TBusinessObj& obj) {
    auto& b = static_cast<TObligation&>(obj);
    if (pbDato311297->isEnabled()) b.K311297 = pbDato311297->Value();
    if (pbDato160692->isEnabled()) b.K160692 = pbDato160692->Value();
    if (pbDato311290->isEnabled()) b.K311290 = pbDato311290->Value();
}

void TfObYdObl::FocusField(int fieldId) {
    if (fieldId == TObligation::kId + 2) pbDato311290->setFocus();
    if (fieldId == TObligation::kId + 3) pbDato160692->setFocus();
    if (fieldId == TObligation::kId + 4) pbDato311297->setFocus();
}

}  // namespace lyro::holdings
