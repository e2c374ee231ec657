// The bond movement dialog.
#include "holdings/ui/ksobl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QShortcut>
#include <cmath>
#include <exception>

#include "app/core/fieldtypes.h"
#include "app/core/messages.h"
#include "app/core/screen.h"
#include "app/ui/commonui.h"
#include "app/ui/controls.h"
#include "app/ui/dateedits.h"
#include "domain/bevagelse.h"
#include "domain/edition.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "domain/userinteraction.h"
#include "holdings/core/movementrules.h"
#include "store/util/dateconv.h"
#include "store/util/strutil.h"
#include "window/build.h"
#include "window/taborder.h"

namespace lyro::holdings {

namespace {

constexpr const char* kBondCaption = "Obligationer - køb og salg m.v. (indsæt)";
constexpr const char* kBondSaleInfoCaption = "Obligationer - yderligere oplysninger ved salg";
constexpr const char* kNoSaleInfo =
    "Ingen af de eksisterende bevægelser kræver ekstra oplysninger.";
constexpr int kBondFormHelp = 1419;

}  // namespace

TfKSObl::TfKSObl(QWidget* parent) : TfPaperMovementDlg(parent, kBondCaption) {
    setObjectName(QStringLiteral("fKSObl"));
    SetHelpContext(this, kBondFormHelp);
    cancelClearsModified_ = false;
    deHandelsDato = tradeDate_;
    deHandelsDato->setObjectName(QStringLiteral("deHandelsDato"));
    deValoerDato = Named(new app::TDateEd(pnlClient), "deValoerDato", 1410);
    deValoerDato->AllowEmpty = true;
    deValoerDato->MinDateMessage = "Valørdato kan tidligst være 01-01-1900.";
    pbNominel = Named(new app::TPBNumEdit(pnlClient), "pbNominel", 1375);
    pbIndex = Named(new app::TPBNumEdit(pnlClient), "pbIndex", 1351);
    cbHandelsrente =
        Named(new QCheckBox(QStringLiteral("Handelsrente (manuel indtastning)"), pnlClient),
              "cbHandelsrente");
    pbHandelsrente = Named(new app::TPBNumEdit(pnlClient), "pbHandelsrente", 0);
    pbHandelsrente->setMinimumWidth(app::ScaleByDpi(100));
    PanelHandelsrente = PanelAround(pnlClient, "PanelHandelsrente", pbHandelsrente);
    cbBevType = Named(new QComboBox(pnlClient), "cbBevType", 1326);
    std::vector<std::string> list;
    FillObligationPostTypeList(list);
    for (const std::string& t : list) cbBevType->addItem(QString::fromStdString(t));
    panelAfregningsbeloeb = PanelAround(pnlClient, "panelAfregningsbeloeb", pbSubtotal);
    app::DisablePanel(panelAfregningsbeloeb);

    AddLeadingRows();
    AddRow(QStringLiteral("Valørdato"), {deValoerDato});
    AddRow(QStringLiteral("Valutakurs"), {pbValuta, pbValKurs});
    AddRow(QStringLiteral("Bevægelsestype (Ctrl+T)"), {cbBevType});
    AddRow(QStringLiteral("Nominel beløb"), {pbNominel, bNomBelob});
    AddRow(QStringLiteral("Indeks"), {pbIndex});
    AddRow(QStringLiteral("Kurs"), {pbKurs});
    AddRow(QStringLiteral("Omk. i DKK"), {pbOmkostninger});
    AddRow(QStringLiteral("Afregningsbeløb"), {panelAfregningsbeloeb});
    AddRow(QString(), {cbHandelsrente, PanelHandelsrente});
    grid_->setRowStretch(rows_, 1);

    BindCurrency<TBevagelseObligation>();
    Bind(
        deValoerDato,
        +[](const TBevagelseObligation& m) { return m.Valoerdato > 0 ? m.Valoerdato : 0.0; },
        +[](TBevagelseObligation& m, double v) { m.Valoerdato = v; },
        TBevagelseObligation::ErrorField::Valoerdato);
    Bind(pbIndex, &TBevagelseObligation::Indeks, TBevagelseObligation::ErrorField::Indeks);
    Bind(pbKurs, &TBevagelseObligation::Kurs, TBevagelseObligation::ErrorField::Kurs,
         app::kRateType);
    Bind(
        cbHandelsrente, +[](const TBevagelseObligation& m) { return m.HandelsrenteManuel != 0; },
        +[](TBevagelseObligation& m, bool v) {
            m.HandelsrenteManuel = static_cast<std::uint8_t>(v ? 1 : 0);
        });
    Bind(pbHandelsrente, &TBevagelseObligation::Handelsrente);
    // The type gives the nominal amount its sign and the type byte.
    BindByHand(cbBevType, TBevagelse::ErrorField::PostType);
    BindByHand(pbNominel, TBevagelse::ErrorField::Beloeb);

    OnExit(pbNominel, [this](bool changed) {
        Recalc();
        if (changed && bNomBelob->isEnabled()) SaleInfo(false);
    });
    for (QWidget* w : {static_cast<QWidget*>(pbValKurs), static_cast<QWidget*>(pbIndex),
                       static_cast<QWidget*>(pbKurs), static_cast<QWidget*>(pbOmkostninger)})
        OnExit(w, [this](bool) { Recalc(); });
    OnExit(pbTime, [this](bool) { RecalcAccruedInterest(); });
    finishOnModified_ = {deHandelsDato, deValoerDato, pbKurs};

    for (app::TDateEd* date : {deHandelsDato, deValoerDato})
        date->BeforeExit = [this, date](QObject*, bool& doValidate) {
            EmptyBadDateOnCancel(date, doValidate);
        };
    // The trade date finished by the operator, never a text it passes through while typed over
    // (01-04-2899 on the way from 31-12-1899 to 01-04-2009), fills an empty value date. The
    // interest reads the value date: one finished, typed or filled, computes it again, so OK
    // stores what the dialog shows whatever order the fields were typed in. Queued as the exit
    // handling is, so no box opens inside the focus change.
    deHandelsDato->AfterAccept = [this](QObject*, bool typed) {
        if (!typed) return;
        deHandelsDatoChange();
        Queue([this] { RecalcAccruedInterest(); });
    };
    deValoerDato->AfterAccept = [this](QObject*, bool typed) {
        if (typed) Queue([this] { RecalcAccruedInterest(); });
    };
    connect(cbBevType, qOverload<int>(&QComboBox::activated), this, [this] { cbBevTypeChange(); });
    connect(cbHandelsrente, &QCheckBox::clicked, this, [this] { cbHandelsrenteClick(); });
    connect(bNomBelob, &QPushButton::clicked, this, [this] { SaleInfo(true); });
    auto* ctrlT = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this);
    connect(ctrlT, &QShortcut::activated, this,
            [this] { cbBevType->setFocus(Qt::ShortcutFocusReason); });
    // Tab in reading order, whatever order the controls were made in.
    OrderTabsByLayout(this);
}

bool TfKSObl::IsSale() const {
    return TrimBoth(cbBevType->currentText().toStdString()) != kPostKob;
}

double TfKSObl::SignedNominal() const {
    const double nominal = std::fabs(pbNominel->Value());
    return IsSale() ? -nominal : nominal;
}

void TfKSObl::ObjToControls(TBusinessObj& obj) {
    auto& m = static_cast<TBevagelseObligation&>(obj);
    Loaded = false;
    RecalcInterest = false;
    // Digits before any value is shown (the price's and costs' override their edit types).
    app::SetNumEditDigits(pbNominel, 8, 4);
    app::SetNumEditDigits(pbIndex, 3, 3);
    app::SetNumEditDigits(pbHandelsrente, 12, 2);
    CommonToControls(m);
    app::SetNumEditDigits(pbKurs, 8, 4);
    app::SetNumEditDigits(pbOmkostninger, 12, 2);
    app::SetNumEditDigits(pbSubtotal, 12, 2);
    TfMovementDlg::ObjToControls(m);
    // The type follows the amount's sign, whatever the stored type byte says.
    app::SelectComboText(QString::fromUtf8(m.NominelBelob >= 0 ? kPostKob : kPostSalgUdtraekning),
                         cbBevType);
    // The amount shows unsigned; the type gives its sign.
    pbNominel->SetValue(std::fabs(m.NominelBelob));
    // The interest field is open only when it is entered by hand.
    if (m.HandelsrenteManuel != 0) {
        app::EnablePanel(PanelHandelsrente);
        app::SetColor(pbHandelsrente, app::WindowColour());
    } else {
        app::DisablePanel(PanelHandelsrente);
        app::SetColor(pbHandelsrente, app::ButtonFaceColour());
    }
    KeepLoadedMoment(m);
    // Enabling, amount, focus and Modified follow from all the fields filled.
    cbBevTypeChange();
    FocusFirstOpenField();
    Modified = false;
    Loaded = true;
}

void TfKSObl::ControlsToObj(TBusinessObj& obj) {
    auto& m = static_cast<TBevagelseObligation&>(obj);
    // Compared with the values stored before any field is stored.
    const double nominal = SignedNominal();
    const double moment = Moment();
    if (nominal != m.NominelBelob || moment != m.Dato) RecalcInterest = true;
    CommonToObj(m);
    TfMovementDlg::ControlsToObj(m);
    // The signed amount and the type byte come from the type combo.
    m.NominelBelob = nominal;
    m.PostType = PostTypeToInt(TrimBoth(cbBevType->currentText().toStdString()));
}

TMovementReport TfKSObl::Report(int modalResult) {
    TMovementReport report = TfMovementDlg::Report(modalResult);
    report.RecalcInterest = RecalcInterest;
    return report;
}

void TfKSObl::cbBevTypeChange() {
    bNomBelob->setEnabled(IsSale());
    Recalc();
}

void TfKSObl::Recalc() {
    const std::optional<double> amount =
        BondSettlement(IsSale(), std::fabs(pbNominel->Value()), pbValKurs->Value(), pbKurs->Value(),
                       pbIndex->Value(), pbOmkostninger->Value());
    if (amount) pbSubtotal->SetValue(*amount);
    RecalcAccruedInterest();
}

void TfKSObl::RecalcAccruedInterest() {
    if (cbHandelsrente->isChecked() || !Loaded || pbNominel->Value() <= 0) return;
    const TObligation* bond = CurrentKindPaper();
    if (bond == nullptr) return;
    const double valoer = ParseDateText(deValoerDato->displayText().toStdString(), 0);
    // Amounts typed before the dates: nothing to compute yet, the field keeps what it shows.
    if (!bond->HasInterestDates(valoer)) return;
    const std::optional<double> time = ParseTimeOfDay(pbTime->displayText().toStdString());
    double value = 0;
    try {
        value = bond->BeregnHandelsrente(SignedNominal(), valoer + time.value_or(0));
    } catch (const std::exception& e) {
        Ui().ReportCalcError(e);
        return;
    }
    if (value != pbHandelsrente->Value()) Modified = true;
    pbHandelsrente->SetValue(value);
}

void TfKSObl::cbHandelsrenteClick() {
    if (cbHandelsrente->isChecked()) {
        app::EnablePanel(PanelHandelsrente);
        app::SetColor(pbHandelsrente, app::WindowColour());
        pbHandelsrente->setFocus(Qt::OtherFocusReason);
    } else {
        app::SetColor(pbHandelsrente, app::ButtonFaceColour());
        app::DisablePanel(PanelHandelsrente);
        RecalcAccruedInterest();
    }
}

void TfKSObl::deHandelsDatoChange() {
    if (deValoerDato->Date() == 0 && deHandelsDato->TakesText())
        deValoerDato->setText(deHandelsDato->displayText());
}

void TfKSObl::SaleInfo(bool pressed) {
    auto* bond = dynamic_cast<TObligation*>(CurrentPaper());
    const TKunde* customer = Customer();
    if (bond == nullptr || customer == nullptr) return;
    const TBondSaleNeeds needs = BondSaleNeeds(bond->GetFoersteDato(SelectedOwner()), Moment(),
                                               customer->Beskatning, bond->LaanMidler != 0);
    if (needs.Any()) {
        TBondSaleInfoRequest request;
        request.Obj = bond;
        request.AssignMode = 1;
        request.Caption = kBondSaleInfoCaption;
        request.Need311297 = needs.Need311297;
        request.Need160692 = needs.Need160692;
        request.Need311290 = needs.Need311290;
        RunDialog(request);
    } else if (pressed) {
        app::ShowMessageDlgCentered(kNoSaleInfo, mtInformation, mbOK, this);
    }
}

bool TfKSObl::DatesValid() {
    return deHandelsDato->ValidateDate() && deValoerDato->ValidateDate();
}

void TfKSObl::AfterIsinExit(bool) {
    if (TZuvedoZoruz* paper = CurrentPaper())
        pbValuta->setText(QString::fromStdString(paper->DefaultValuta->ValutaKode));
    // The bond's terms, as leaving an amount computes it.
    RecalcAccruedInterest();
}

void TfKSObl::CancelCleanUp() {
    // The field typed in last is left for Annuller: a change counts for the question whether
    // to save, and a date that is no date is emptied.
    (void)FinishTypedField(true, btnCancel);
    TfMovementDlg::CancelCleanUp();
}

}  // namespace lyro::holdings
