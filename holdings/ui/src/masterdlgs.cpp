// The share and bond master data dialogs: their own page, binding, storing and checks, and
// the dialog-table rows of the paper dialogs.
#include "holdings/ui/masterdlgs.h"

#include <QFormLayout>
#include <QVBoxLayout>

#include "app/core/controltext.h"
#include "app/core/fieldtypes.h"
#include "app/ui/commonui.h"
#include "bridge/pricedb.h"
#include "domain/aktie.h"
#include "domain/enums.h"
#include "domain/errors.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "holdings/ui/dialogtable.h"
#include "holdings/ui/modipricedlg.h"
#include "holdings/ui/priceinfodlgs.h"
#include "store/util/dateconv.h"
#include "window/build.h"
#include "window/taborder.h"

namespace lyro::holdings {

namespace {

constexpr const char* kBadTermDate = "Ugyldig dato i terminsdato.";
constexpr const char* kListingChangeCaption = "Aktier - noteringsskift";

QString ToQ(const std::string& s) {
    return QString::fromStdString(s);
}

// The term date as the edit shows it: "dd-mm", empty when not positive.
std::string TermText(double date) {
    if (date <= 0) return {};
    const std::string ddmm = DateToDdmm(date);
    return ddmm.substr(0, 2) + "-" + ddmm.substr(2, 2);
}

// The crediting periods the bond's list offers.
std::vector<std::string> CreditingPeriods() {
    std::vector<std::string> periods;
    FillTilskrivTypeList(periods);
    return periods;
}

// A one-byte mark shown in a check box.
template <class O>
void BindMark(app::TfBusinessAnc& form, QCheckBox* box, std::uint8_t O::*mark,
              std::int32_t fieldId = -1) {
    form.BindRule<O>(
        box, [mark](const O& o) { return o.*mark != 0; },
        [mark](O& o, bool on) { o.*mark = on ? 1 : 0; }, fieldId);
}

}  // namespace

// --- TfAktie ---

TfAktie::TfAktie(QWidget* parent) : TfPaperDlg(parent) {
    setObjectName(QStringLiteral("fAktie"));
    HelpContext = 1418;
    cbNoteret = Named(new QCheckBox(QStringLiteral("Noteret"), tsStamdata), "cbNoteret", 1376);
    cbHovedaktionaer =
        Named(new QCheckBox(QStringLiteral("Hovedaktionær"), tsStamdata), "cbHovedaktionaer", 1348);
    cbHovedaktionaer->setEnabled(false);
    cbInvBevis =
        Named(new QCheckBox(QStringLiteral("Investeringsbevis"), tsStamdata), "cbInvBevis", 1354);
    cbDanskDepot = Named(new QCheckBox(QStringLiteral("Placeret i dansk depot "), tsStamdata),
                         "cbDanskDepot", 1439);
    auto* form = new QFormLayout(tsStamdata);
    form->addRow(QStringLiteral("ISIN-kode"), pbIsinkode);
    form->addRow(QStringLiteral("Navn"), pbNavn);
    form->addRow(QString(), cbNoteret);
    form->addRow(QString(), cbHovedaktionaer);
    form->addRow(QString(), cbInvBevis);
    form->addRow(QString(), cbDanskDepot);
    form->addRow(QStringLiteral("Undergruppe"), cbUndergruppe);
    form->addRow(QStringLiteral("Valuta"), pbValuta);
    BindCommon(TAktie::ErrorField::FondsKode);
    // Listed clears the listing-change day and price.
    BindRule<TAktie>(
        cbNoteret, [](const TAktie& a) { return a.Noteret != nsEjNoteret; },
        [](TAktie& a, bool on) {
            a.SetNoteret(on ? nsNoteret : nsEjNoteret);
            if (on) a.OvDato = a.OvKurs = 0;
        },
        TAktie::ErrorField::Noteret);
    // Shown from the selected person's last movement, stored as the share's mark.
    BindRule<TAktie>(
        cbHovedaktionaer,
        [this](const TAktie& a) {
            const TKunde* k = Customer();
            if (!k || a.BevagelseCount(2) == 0) return false;
            const auto* last =
                dynamic_cast<const TBevagelseAktie*>(a.GetSidsteBevagelse(k->PersonValgt));
            return last && last->Hovedaktionaer == asHovedAktienar;
        },
        [](TAktie& a, bool on) { a.Hovedaktionaer = on ? asHovedAktienar : asEjHovedAktionar; },
        TAktie::ErrorField::Hovedaktionaer);
    BindMark(*this, cbInvBevis, &TAktie::Investeringsbevis);
    BindMark(*this, cbDanskDepot, &TAktie::DanskDepot);
    connect(cbNoteret, &QCheckBox::clicked, this, [this] { cbNoteretClick(); });
    // Tab in reading order, whatever order the controls were made in.
    OrderTabsByLayout(this);
}

void TfAktie::ObjToControls(TBusinessObj& obj) {
    TfPaperDlg::ObjToControls(obj);
    auto& a = static_cast<TAktie&>(obj);
    // An unnamed share takes its name and listing from the price database.
    if (a.GetNavn().empty() && PriceDbAvailable()) {
        std::string found;
        if (PriceDbCall([&] { GetAktieNavn(a.FondsKode, found); })) {
            pbNavn->setText(ToQ(found));
            cbNoteret->setChecked(!found.empty());
            Modified = true;
        }
    }
    PrinciplesToControls();
    TakeFilledValues();
    pcPages->setCurrentIndex(0);
    FocusInitial();
    if (InitialFocus == ifNoteret) cbNoteret->setFocus();
    if (InitialFocus == ifHovedaktionaer) cbHovedaktionaer->setFocus();
    if (pbIsinkode->text().trimmed().isEmpty()) {
        Ask(kEmptyIsin, mtError, mbOKCancel);
        pbIsinkode->setFocus();
    }
}

void TfAktie::ControlsToObj(TBusinessObj& obj) {
    CheckIsinUnique();
    TfPaperDlg::ControlsToObj(obj);
    // Not a field the dialog shows: a share's asset kind is always 1.
    static_cast<TAktie&>(obj).AnlagAktivType = 1;
}

void TfAktie::cbNoteretClick() {
    if (cbNoteret->isChecked()) return;
    TObjectRequest request;
    request.Dialog = TDataDialog::ListingChange;
    request.Obj = &Paper();
    request.AssignMode = 0;
    request.CompareMode = 0;
    request.Caption = kListingChangeCaption;
    RunDialog(request);
}

void TfAktie::btnOKClick() {
    // The field being left runs its exit first.
    if (!FinishFieldEdit(false)) return;
    TfPaperDlg::btnOKClick();
}

// --- TfObligat ---

TfObligat::TfObligat(QWidget* parent) : TfPaperDlg(parent) {
    setObjectName(QStringLiteral("fObligat"));
    HelpContext = 1422;
    yearEmptyKeeps_ = true;
    pbRentesats = Named(new app::TPBNumEdit(tsStamdata), "pbRentesats", 1387);
    cbTilskrivning = Named(new QComboBox(tsStamdata), "cbTilskrivning", 1402);
    pbTerminsdato = Named(new app::TPBMaskEdit(tsStamdata), "pbTerminsdato", 1400);
    pbTerminsdato->setInputMask(QStringLiteral("00-00; "));
    cbOpfMinRente =
        Named(new QCheckBox(QStringLiteral("Opfyldte mindsterenten ved fordringens stiftelse"),
                            tsStamdata),
              "cbOpfMinRente", 1434);
    cbErhvFLaan = Named(new QCheckBox(QStringLiteral("Erhvervet for lånte midler"), tsStamdata),
                        "cbErhvFLaan", 1434);
    cbErhvVVederl =
        Named(new QCheckBox(QStringLiteral("Erhvervet ved vederlagsnæring"), tsStamdata),
              "cbErhvVVederl", 1434);
    cbPlaceriDepot = Named(new QCheckBox(QStringLiteral("Placeret i dansk depot"), tsStamdata),
                           "cbPlaceriDepot", 1439);
    cbInvBevis =
        Named(new QCheckBox(QStringLiteral("Investeringsbevis, ren obligation"), tsStamdata),
              "cbInvBevis", 1434);
    cbVPRegistret =
        Named(new QCheckBox(QStringLiteral("Registreret i værdipapircentralen"), tsStamdata),
              "cbVPRegistret", 1434);
    auto* form = new QFormLayout(tsStamdata);
    form->addRow(QStringLiteral("ISIN-kode"), pbIsinkode);
    form->addRow(QStringLiteral("Navn"), pbNavn);
    form->addRow(QStringLiteral("Rentesats"), pbRentesats);
    form->addRow(QStringLiteral("Tilskrivning"), cbTilskrivning);
    form->addRow(QStringLiteral("Terminsdato"), pbTerminsdato);
    form->addRow(QStringLiteral("Undergruppe"), cbUndergruppe);
    form->addRow(QStringLiteral("Valuta"), pbValuta);
    for (QCheckBox* box :
         {cbOpfMinRente, cbErhvFLaan, cbErhvVVederl, cbPlaceriDepot, cbInvBevis, cbVPRegistret})
        form->addRow(QString(), box);
    BindCommon(TObligation::ErrorField::FondsKode);
    Bind(pbRentesats, &TObligation::RenteSats, -1, app::kInterestRateType);
    // The crediting period's place in the list ObjToControls fills; ControlsToObj has refused a
    // text the list does not hold before this stores.
    BindRule<TObligation>(
        cbTilskrivning,
        [](const TObligation& b) {
            return app::SelectComboIndex(CreditingPeriods(), TilskrivTypeToStr(b.Tilskriv));
        },
        [](TObligation& b, int index) {
            const std::vector<std::string> periods = CreditingPeriods();
            b.Tilskriv = StrToTilskrivType(
                index >= 0 && index < static_cast<int>(periods.size()) ? periods[index] : "");
        });
    BindRule<TObligation>(
        pbTerminsdato, [](const TObligation& b) { return TermText(b.Terminsdato); },
        [](TObligation& b, const std::string& text) { b.Terminsdato = ParseTermDate(text); },
        TObligation::ErrorField::Terminsdato);
    BindMark(*this, cbOpfMinRente, &TObligation::MindstRente);
    BindMark(*this, cbErhvFLaan, &TObligation::LaanMidler);
    BindMark(*this, cbErhvVVederl, &TObligation::VedlNaering);
    BindMark(*this, cbPlaceriDepot, &TObligation::DanskDepot);
    BindMark(*this, cbInvBevis, &TObligation::Investeringsbevis);
    BindMark(*this, cbVPRegistret, &TObligation::VPRegistreret);
    isinExits_.push_back(pbRentesats);
    isinExits_.push_back(pbValuta);
    connect(cbInvBevis, &QCheckBox::clicked, this, [this] { cbInvBevisClick(); });
    // Tab in reading order, whatever order the controls were made in.
    OrderTabsByLayout(this);
}

void TfObligat::ObjToControls(TBusinessObj& obj) {
    cbTilskrivning->clear();
    for (const std::string& p : CreditingPeriods()) cbTilskrivning->addItem(ToQ(p));
    TfPaperDlg::ObjToControls(obj);
    auto& b = static_cast<TObligation&>(obj);
    // An unnamed bond takes its name and terms from the price database.
    if (b.GetNavn().empty() && PriceDbAvailable()) {
        std::string name;
        double term = 0, rate = 0;
        std::int32_t period = 0;
        bool found = false;
        if (PriceDbCall(
                [&] { found = GetObligationNavn(b.FondsKode, name, term, period, rate); }) &&
            found) {
            pbNavn->setText(ToQ(name));
            pbRentesats->SetValue(rate);
            // The list has no monthly crediting: a month is shown as a quarter.
            app::SelectComboText(
                ToQ(TilskrivTypeToStr(period == tsMaaned ? static_cast<std::uint8_t>(tsKvartal)
                                                         : static_cast<std::uint8_t>(period))),
                cbTilskrivning);
            pbTerminsdato->setText(ToQ(TermText(term)));
            Modified = true;
        }
    }
    app::EnableControl(pbTerminsdato);
    if (cbInvBevis->isChecked()) cbInvBevisClick();
    PrinciplesToControls();
    TakeFilledValues();
    pcPages->setCurrentIndex(0);
    FocusInitial();
    if (pbIsinkode->text().trimmed().isEmpty()) {
        Ask(kEmptyIsin, mtError, mbOKCancel);
        pbIsinkode->setFocus();
    }
}

void TfObligat::ControlsToObj(TBusinessObj& obj) {
    auto& b = static_cast<TObligation&>(obj);
    CheckIsinUnique();
    // The interest terms come from three controls and are compared before any is stored.
    std::uint8_t period = 0;
    try {
        period = StrToTilskrivType(cbTilskrivning->currentText().toStdString());
    } catch (const EBusinessObjError&) {
        throw;
    } catch (const Exception& e) {
        // The close check shows it and keeps the dialog open.
        throw EBusinessObjError(e.what());
    }
    // Against the bond as bound: an earlier refused attempt has already stored the new terms.
    const auto* bound = dynamic_cast<const TObligation*>(Backup());
    InterestChanged = InterestTermsChanged(bound ? *bound : b, pbRentesats->Value(), period,
                                           ParseTermDate(pbTerminsdato->text().toStdString()));
    TfPaperDlg::ControlsToObj(b);
    b.AnlagAktivType = 2;  // not a field the dialog shows: a bond's asset kind is always 2
}

void TfObligat::cbInvBevisClick() {
    if (cbInvBevis->isChecked()) {
        pbTerminsdato->setText(QStringLiteral("01-01"));
        app::DisableControl(pbTerminsdato, false);
    } else {
        app::EnableControl(pbTerminsdato);
    }
}

void TfObligat::btnOKClick() {
    // The field being left runs its exit first.
    if (!FinishFieldEdit(false)) return;
    if (ParseTermDate(pbTerminsdato->text().toStdString()) == 0) {
        PromptUser(kBadTermDate, mtError, mbOK | mbHelp, this, 14555);
        pbTerminsdato->setFocus();
        return;
    }
    TfPaperDlg::btnOKClick();
}

void TfObligat::reject() {
    // A change typed in the field being left counts for the question whether to save.
    (void)FinishFieldEdit(true);
    TfPaperDlg::reject();
}

// --- The table's rows ---

namespace {

template <class Dlg>
TPaperReport ShowPaper(const TPaperRequest& r) {
    return ShowDataDialog<Dlg>(
        r,
        [&r](Dlg& dlg) {
            dlg.IsinList = r.Papers;
            dlg.InitialFocus = r.InitialFocus;
        },
        [](Dlg& dlg, TPaperReport& report) {
            if constexpr (std::is_same_v<Dlg, TfObligat>)
                report.InterestChanged = dlg.InterestChanged;
        });
}

}  // namespace

void RegisterMasterDataDialogs(DataDialogTable& table) {
    table.Set<TPaperRequest>(TDataDialog::Share, &ShowPaper<TfAktie>);
    table.Set<TPaperRequest>(TDataDialog::Bond, &ShowPaper<TfObligat>);
    table.Set<TObjectRequest>(TDataDialog::ModiPrices, [](const TObjectRequest& r) {
        // The table reports only how it closed.
        TDialogOutcome report =
            ShowDataDialog<TfTabModiLager>(r, [](TfTabModiLager& dlg) { dlg.Prepare(); });
        report.IsModified = false;
        return report;
    });
    table.Set<TObjectRequest>(TDataDialog::ListingChange,
                              [](const TObjectRequest& r) { return ShowDataDialog<TfAkNoter>(r); });
    table.Set<TShareSaleInfoRequest>(TDataDialog::ShareSaleInfo,
                                     [](const TShareSaleInfoRequest& r) {
                                         return ShowDataDialog<TfAkYdObl>(r, [&r](TfAkYdObl& d) {
                                             d.FirstDate = r.FirstDate;
                                             d.MainShareholder = r.MainShareholder;
                                         });
                                     });
    table.Set<TBondSaleInfoRequest>(TDataDialog::BondSaleInfo, [](const TBondSaleInfoRequest& r) {
        return ShowDataDialog<TfObYdObl>(r, [&r](TfObYdObl& d) {
            d.Need311297 = r.Need311297;
            d.Need160692 = r.Need160692;
            d.Need311290 = r.Need311290;
        });
    });
}

}  // namespace lyro::holdings
