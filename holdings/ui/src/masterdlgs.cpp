// The share and bond master data dialogs: their own page, binding, storing and checks, and
// the dialog-table rows of the paper dialogs.
#include "holdings/ui/masterdlgs.h"

#include <QFormLayout>
#include <QVBoxLayout>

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
#include "window/taborder.h"

namespace lyro::holdings {

namespace {

constexpr const char* kBadTermDate = "Ugyldig dato i terminsdato.";
constexpr const char* kListingChangeCaption = "Aktier - noteringsskift";

QCheckBox* Box(QWidget* parent, const char* name, const char* caption, int help) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    SetHelpContext(box, help);
    return box;
}

QString ToQ(const std::string& s) {
    return QString::fromStdString(s);
}

// The term date as the edit shows it: "dd-mm", empty when not positive.
QString TermText(double date) {
    if (date <= 0) return {};
    const std::string ddmm = DateToDdmm(date);
    return ToQ(ddmm.substr(0, 2) + "-" + ddmm.substr(2, 2));
}

}  // namespace

// --- TfAktie ---

TfAktie::TfAktie(QWidget* parent) : TfPaperDlg(parent) {
    setObjectName(QStringLiteral("fAktie"));
    HelpContext = 1418;
    cbNoteret = Box(tsStamdata, "cbNoteret", "Noteret", 1376);
    cbHovedaktionaer = Box(tsStamdata, "cbHovedaktionaer", "Hovedaktionær", 1348);
    cbHovedaktionaer->setEnabled(false);
    cbInvBevis = Box(tsStamdata, "cbInvBevis", "Investeringsbevis", 1354);
    cbDanskDepot = Box(tsStamdata, "cbDanskDepot", "Placeret i dansk depot ", 1439);
    auto* form = new QFormLayout(tsStamdata);
    form->addRow(QStringLiteral("ISIN-kode"), pbIsinkode);
    form->addRow(QStringLiteral("Navn"), pbNavn);
    form->addRow(QString(), cbNoteret);
    form->addRow(QString(), cbHovedaktionaer);
    form->addRow(QString(), cbInvBevis);
    form->addRow(QString(), cbDanskDepot);
    form->addRow(QStringLiteral("Undergruppe"), cbUndergruppe);
    form->addRow(QStringLiteral("Valuta"), pbValuta);
    Track(cbNoteret);
    Track(cbHovedaktionaer);
    connect(cbNoteret, &QCheckBox::clicked, this, [this] { cbNoteretClick(); });
    // Tab in reading order, whatever order the controls were made in.
    OrderTabsByLayout(this);
}

void TfAktie::ObjToControls(TBusinessObj& obj) {
    TfPaperDlg::ObjToControls(obj);
    auto& a = static_cast<TAktie&>(obj);
    IsinNameTypes();
    pbIsinkode->setText(ToQ(a.FondsKode));
    const std::string name = a.GetNavn();
    bool lookedUp = false;
    if (name.empty() && PriceDbAvailable()) {
        std::string found;
        if (PriceDbCall([&] { GetAktieNavn(a.FondsKode, found); })) {
            pbNavn->setText(ToQ(found));
            cbNoteret->setChecked(!found.empty());
            Modified = true;
            lookedUp = true;
        }
    }
    if (!lookedUp) {
        pbNavn->setText(ToQ(name));
        cbNoteret->setChecked(a.Noteret != nsEjNoteret);
    }
    bool mainShareholder = false;
    if (const TKunde* k = Customer(); k && a.BevagelseCount(2) > 0) {
        if (const auto* last =
                dynamic_cast<const TBevagelseAktie*>(a.GetSidsteBevagelse(k->PersonValgt)))
            mainShareholder = last->Hovedaktionaer == asHovedAktienar;
    }
    cbHovedaktionaer->setChecked(mainShareholder);
    cbInvBevis->setChecked(a.Investeringsbevis != 0);
    cbDanskDepot->setChecked(a.DanskDepot != 0);
    SubgroupToControls(a);
    pbValuta->setText(ToQ(a.DefaultValuta->ValutaKode));
    PrinciplesToControls(a);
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
    auto& a = static_cast<TAktie&>(obj);
    CheckIsinUnique();
    a.FondsKode = pbIsinkode->text().toStdString();
    a.Navn = pbNavn->text().toStdString();
    if (cbNoteret->isChecked()) {
        a.SetNoteret(nsNoteret);
        a.OvDato = 0;
        a.OvKurs = 0;
    } else {
        a.SetNoteret(nsEjNoteret);
    }
    a.Hovedaktionaer = cbHovedaktionaer->isChecked() ? asHovedAktienar : asEjHovedAktionar;
    a.Investeringsbevis = cbInvBevis->isChecked() ? 1 : 0;
    a.DanskDepot = cbDanskDepot->isChecked() ? 1 : 0;
    a.AnlagAktivType = 1;
    StoreCommon(a, false);
}

void TfAktie::FocusField(int fieldId) {
    TfPaperDlg::FocusField(fieldId);
    if (fieldId == TAktie::ErrorField::FondsKode) pbIsinkode->setFocus();
    if (fieldId == TAktie::kId + 2) cbHovedaktionaer->setFocus();
    if (fieldId == TAktie::ErrorField::Noteret) cbNoteret->setFocus();
}

void TfAktie::cbNoteretClick() {
    if (cbNoteret->isChecked()) return;
    TDialogRequest request;
    request.Dialog = TDataDialog::ListingChange;
    request.Obj = &Paper();
    request.AssignMode = 0;
    request.CompareMode = 0;
    request.Caption = kListingChangeCaption;
    RunDialog(request);
}

void TfAktie::btnOKClick() {
    // The field being left runs its exit first.
    btnOK->setFocus();
    TfPaperDlg::btnOKClick();
}

// --- TfObligat ---

TfObligat::TfObligat(QWidget* parent) : TfPaperDlg(parent) {
    setObjectName(QStringLiteral("fObligat"));
    HelpContext = 1422;
    pbRentesats = new app::TPBNumEdit(tsStamdata);
    pbRentesats->setObjectName(QStringLiteral("pbRentesats"));
    SetHelpContext(pbRentesats, 1387);
    cbTilskrivning = new QComboBox(tsStamdata);
    cbTilskrivning->setObjectName(QStringLiteral("cbTilskrivning"));
    SetHelpContext(cbTilskrivning, 1402);
    pbTerminsdato = new app::TPBMaskEdit(tsStamdata);
    pbTerminsdato->setObjectName(QStringLiteral("pbTerminsdato"));
    pbTerminsdato->setInputMask(QStringLiteral("00-00; "));
    SetHelpContext(pbTerminsdato, 1400);
    cbOpfMinRente =
        Box(tsStamdata, "cbOpfMinRente", "Opfyldte mindsterenten ved fordringens stiftelse", 1434);
    cbErhvFLaan = Box(tsStamdata, "cbErhvFLaan", "Erhvervet for lånte midler", 1434);
    cbErhvVVederl = Box(tsStamdata, "cbErhvVVederl", "Erhvervet ved vederlagsnæring", 1434);
    cbPlaceriDepot = Box(tsStamdata, "cbPlaceriDepot", "Placeret i dansk depot", 1439);
    cbInvBevis = Box(tsStamdata, "cbInvBevis", "Investeringsbevis, ren obligation", 1434);
    cbVPRegistret = Box(tsStamdata, "cbVPRegistret", "Registreret i værdipapircentralen", 1434);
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
    Track(pbRentesats);
    Track(cbTilskrivning);
    isinExits_.push_back(pbRentesats);
    isinExits_.push_back(pbValuta);
    connect(cbInvBevis, &QCheckBox::clicked, this, [this] { cbInvBevisClick(); });
    // Tab in reading order, whatever order the controls were made in.
    OrderTabsByLayout(this);
}

void TfObligat::ObjToControls(TBusinessObj& obj) {
    TfPaperDlg::ObjToControls(obj);
    auto& b = static_cast<TObligation&>(obj);
    IsinNameTypes();
    app::SetNumEditType(pbRentesats, 25);
    std::vector<std::string> periods;
    FillTilskrivTypeList(periods);
    cbTilskrivning->clear();
    for (const std::string& p : periods) cbTilskrivning->addItem(ToQ(p));
    pbIsinkode->setText(ToQ(b.FondsKode));

    bool lookedUp = false;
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
                ToQ(TilskrivTypeToStr(period == tsMaaned ? tsKvartal
                                                         : static_cast<std::uint8_t>(period))),
                cbTilskrivning);
            pbTerminsdato->setText(TermText(term));
            Modified = true;
            lookedUp = true;
        }
    }
    if (!lookedUp) {
        pbNavn->setText(ToQ(b.GetNavn()));
        pbRentesats->SetValue(b.RenteSats);
        cbTilskrivning->setCurrentIndex(-1);
        app::SelectComboText(ToQ(TilskrivTypeToStr(b.Tilskriv)), cbTilskrivning);
        pbTerminsdato->setText(TermText(b.Terminsdato));
    }
    cbOpfMinRente->setChecked(b.MindstRente != 0);
    cbErhvFLaan->setChecked(b.LaanMidler != 0);
    cbErhvVVederl->setChecked(b.VedlNaering != 0);
    cbPlaceriDepot->setChecked(b.DanskDepot != 0);
    cbInvBevis->setChecked(b.Investeringsbevis != 0);
    cbVPRegistret->setChecked(b.VPRegistreret != 0);
    app::EnableControl(pbTerminsdato);
    if (cbInvBevis->isChecked()) cbInvBevisClick();
    SubgroupToControls(b);
    pbValuta->setText(ToQ(b.DefaultValuta->ValutaKode));
    PrinciplesToControls(b);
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
    std::uint8_t period = 0;
    try {
        period = StrToTilskrivType(cbTilskrivning->currentText().toStdString());
    } catch (const EBusinessObjError&) {
        throw;
    } catch (const Exception& e) {
        // The close check shows it and keeps the dialog open.
        throw EBusinessObjError(e.what());
    }
    const double rate = pbRentesats->Value();
    const double term = ParseTermDate(pbTerminsdato->text().toStdString());
    // Against the bond as bound: an earlier refused attempt has already stored the new terms.
    const auto* bound = dynamic_cast<const TObligation*>(Backup());
    InterestChanged = InterestTermsChanged(bound ? *bound : b, rate, period, term);
    b.FondsKode = pbIsinkode->text().toStdString();
    b.Navn = pbNavn->text().toStdString();
    b.RenteSats = rate;
    b.Tilskriv = period;
    b.Terminsdato = term;
    b.AnlagAktivType = 2;
    b.MindstRente = cbOpfMinRente->isChecked() ? 1 : 0;
    b.LaanMidler = cbErhvFLaan->isChecked() ? 1 : 0;
    b.VedlNaering = cbErhvVVederl->isChecked() ? 1 : 0;
    b.DanskDepot = cbPlaceriDepot->isChecked() ? 1 : 0;
    b.Investeringsbevis = cbInvBevis->isChecked() ? 1 : 0;
    b.VPRegistreret = cbVPRegistret->isChecked() ? 1 : 0;
    StoreCommon(b, true);
}

void TfObligat::FocusField(int fieldId) {
    TfPaperDlg::FocusField(fieldId);
    if (fieldId == TObligation::ErrorField::Terminsdato) pbTerminsdato->setFocus();
    if (fieldId == TObligation::ErrorField::FondsKode) pbIsinkode->setFocus();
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
    btnOK->setFocus();
    if (ParseTermDate(pbTerminsdato->text().toStdString()) == 0) {
        PromptUser(kBadTermDate, mtError, mbOK | mbHelp, this, 14555);
        pbTerminsdato->setFocus();
        return;
    }
    TfPaperDlg::btnOKClick();
}

void TfObligat::reject() {
    btnCancel->setFocus();
    TfPaperDlg::reject();
}

// --- The table's rows ---

namespace {

template <class Dlg>
TDialogReport ShowPaper(const TDialogRequest& r) {
    return ShowDataDialog<Dlg>(
        r,
        [&r](Dlg& dlg) {
            dlg.IsinList = r.Papers;
            dlg.InitialFocus = r.InitialFocus;
        },
        [](Dlg& dlg, TDialogReport& report) {
            if constexpr (std::is_same_v<Dlg, TfObligat>)
                report.InterestChanged = dlg.InterestChanged;
        });
}

}  // namespace

void RegisterMasterDataDialogs(DataDialogTable& table) {
    table.Set(TDataDialog::Share, &ShowPaper<TfAktie>);
    table.Set(TDataDialog::Bond, &ShowPaper<TfObligat>);
    table.Set(TDataDialog::ModiPrices, [](const TDialogRequest& r) {
        // The table reports only how it closed.
        TDialogReport report =
            ShowDataDialog<TfTabModiLager>(r, [](TfTabModiLager& dlg) { dlg.Prepare(); });
        report.IsModified = false;
        return report;
    });
    table.Set(TDataDialog::ListingChange,
              [](const TDialogRequest& r) { return ShowDataDialog<TfAkNoter>(r); });
    table.Set(TDataDialog::ShareSaleInfo, [](const TDialogRequest& r) {
        return ShowDataDialog<TfAkYdObl>(r, [&r](TfAkYdObl& d) {
            d.FirstDate = r.FirstDate;
            d.MainShareholder = r.MainShareholder;
        });
    });
    table.Set(TDataDialog::BondSaleInfo, [](const TDialogRequest& r) {
        return ShowDataDialog<TfObYdObl>(r, [&r](TfObYdObl& d) {
            d.Need311297 = r.Need311297;
            d.Need160692 = r.Need160692;
            d.Need311290 = r.Need311290;
        });
    });
}

}  // namespace lyro::holdings
