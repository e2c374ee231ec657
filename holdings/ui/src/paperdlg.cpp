// The share and bond master data dialogs' common part: the principle page and its rules, the
// §19 dates and "Kurser", the ISIN check, change tracking, key filters and the price-database
// calls.
#include "holdings/ui/paperdlg.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "app/core/common.h"
#include "app/ui/commonui.h"
#include "domain/errors.h"
#include "domain/kunde.h"
#include "domain/undergruppe.h"
#include "domain/zuvedozoruz.h"
#include "holdings/core/ports.h"
#include "store/util/dateconv.h"

namespace lyro::holdings {

namespace {

std::string TrimmedText(const QString& text) {
    return text.trimmed().toStdString();
}

}  // namespace

TfPaperDlg::TfPaperDlg(QWidget* parent) : TfZazDlg(parent) {
    resize(app::ScaleByDpi(580), app::ScaleByDpi(580));
    pnNy->hide();
    auto* layout = new QVBoxLayout(pnlClient);
    pcPages = new QTabWidget(pnlClient);
    pcPages->setObjectName(QStringLiteral("pcPages"));
    layout->addWidget(pcPages);
    tsStamdata = new QWidget;
    tsStamdata->setObjectName(QStringLiteral("tsStamdata"));
    pcPages->addTab(tsStamdata, QStringLiteral("&Stamoplysninger"));
    tsPrincip = new QWidget;
    tsPrincip->setObjectName(QStringLiteral("tsPrincip"));
    pcPages->addTab(tsPrincip, QStringLiteral("&Beregningsprincip (skattemæssigt) "));

    pbIsinkode = new app::TPBEdit(tsStamdata);
    pbIsinkode->setObjectName(QStringLiteral("pbIsinkode"));
    SetHelpContext(pbIsinkode, 1355);
    pbNavn = new app::TPBEdit(tsStamdata);
    pbNavn->setObjectName(QStringLiteral("pbNavn"));
    SetHelpContext(pbNavn, 1372);
    cbUndergruppe = new QComboBox(tsStamdata);
    cbUndergruppe->setObjectName(QStringLiteral("cbUndergruppe"));
    SetHelpContext(cbUndergruppe, 1483);
    pbValuta = new app::TPBEdit(tsStamdata);
    pbValuta->setObjectName(QStringLiteral("pbValuta"));
    SetHelpContext(pbValuta, 1488);
    for (QWidget* w : {static_cast<QWidget*>(pbIsinkode), static_cast<QWidget*>(pbNavn),
                       static_cast<QWidget*>(cbUndergruppe), static_cast<QWidget*>(pbValuta)})
        Track(w);
    isinExits_.push_back(pbIsinkode);
    BuildPrinciplePage();
    pcPages->setCurrentIndex(0);
}

TPersonControls TfPaperDlg::BuildPerson(QWidget* parent, int person) {
    const QString n = QString::number(person);
    TPersonControls c;
    c.Group = new QGroupBox(
        person == 1 ? QStringLiteral(" Person 1 / Selskab ") : QStringLiteral(" Person 2 "),
        parent);
    c.Group->setObjectName(QStringLiteral("gbP%1").arg(n));
    auto* box = new QVBoxLayout(c.Group);
    box->addWidget(new QLabel(QStringLiteral("Valg af beregningsprincip"), c.Group));
    auto radio = [&](const char* name, const char* caption) {
        auto* r = new QRadioButton(QString::fromUtf8(caption), c.Group);
        r->setObjectName(QStringLiteral("rbP%1%2").arg(n, QString::fromLatin1(name)));
        box->addWidget(r);
        connect(r, &QRadioButton::clicked, this, [this] { rbPrincipClick(); });
        return r;
    };
    c.Realisation = radio("Realisationsprincip", "Realisationsprincip");
    c.Lager = radio("Lagerprincip", "Lagerprincip");
    c.Modificeret =
        radio("ModificeretLagerprincip", "Modificeret lagerprincip ($19-selskab/-forening)");
    auto* row = new QHBoxLayout;
    c.Switch = new QCheckBox(QStringLiteral("Skift til lagerprincip"), c.Group);
    c.Switch->setObjectName(QStringLiteral("cbP%1Lagerprincip").arg(n));
    row->addWidget(c.Switch);
    row->addWidget(
        new QLabel(QStringLiteral("Angiv første indkomstår for anvendelse af lagerprincip")));
    c.Year = new app::TPBMaskEdit(c.Group);
    c.Year->setObjectName(QStringLiteral("pbP%1IndkomstAar").arg(n));
    c.Year->setInputMask(QStringLiteral("0000; "));
    c.Year->setFixedWidth(app::ScaleByDpi(48));
    row->addWidget(c.Year);
    row->addStretch();
    box->addLayout(row);
    Track(c.Switch);
    Track(c.Year);
    return c;
}

void TfPaperDlg::BuildPrinciplePage() {
    auto* page = new QVBoxLayout(tsPrincip);
    P1 = BuildPerson(tsPrincip, 1);
    P2 = BuildPerson(tsPrincip, 2);
    page->addWidget(P1.Group);
    page->addWidget(P2.Group);
    connect(P1.Switch, &QCheckBox::clicked, this, [this] { cbLagerprincipClick(P1); });
    connect(P2.Switch, &QCheckBox::clicked, this, [this] { cbLagerprincipClick(P2); });

    auto* modi = new QGroupBox(QStringLiteral(" Modificeret lagerprincip (gælder begge personer) "),
                               tsPrincip);
    modi->setObjectName(QStringLiteral("gbModificeret"));
    auto* box = new QVBoxLayout(modi);
    box->addWidget(
        new QLabel(QStringLiteral("Angiv §19-selskabets/-foreningens indkomstår"), modi));
    auto* row = new QHBoxLayout;
    deFra = new app::TDateEd(modi);
    deFra->setObjectName(QStringLiteral("deFra"));
    deFra->AllowEmpty = true;
    deTil = new app::TDateEd(modi);
    deTil->setObjectName(QStringLiteral("deTil"));
    deTil->AllowEmpty = true;
    bKurser = new QPushButton(QStringLiteral("Kurser"), modi);
    bKurser->setObjectName(QStringLiteral("bKurser"));
    row->addWidget(new QLabel(QStringLiteral("Fra"), modi));
    row->addWidget(deFra);
    row->addWidget(new QLabel(QStringLiteral("Til"), modi));
    row->addWidget(deTil);
    row->addWidget(bKurser);
    row->addStretch();
    box->addLayout(row);
    auto* note = new QLabel(
        QStringLiteral("Hvis §19-selskabets/-foreningens indkomstår er forskelligt fra "
                       "skatteydernes indkomstår, så angiv §19-selskabets/foreningens ultimo "
                       "kurser"),
        modi);
    note->setWordWrap(true);
    box->addWidget(note);
    page->addWidget(modi);
    page->addStretch();
    connect(bKurser, &QPushButton::clicked, this, [this] { bKurserClick(); });
    Track(deFra);
    Track(deTil);
}

// --- Tracking, key filters and exits ---

void TfPaperDlg::Track(QWidget* control) {
    tracked_.push_back(control);
    control->installEventFilter(this);
}

bool TfPaperDlg::eventFilter(QObject* watched, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(watched);
    const bool tracked = w && std::find(tracked_.begin(), tracked_.end(), w) != tracked_.end();
    if (tracked && e->type() == QEvent::KeyPress && (w == pbNavn || w == pbValuta)) {
        const QString text = static_cast<QKeyEvent*>(e)->text();
        if (!text.isEmpty()) {
            char32_t key = text.at(0).unicode();
            if (w == pbNavn)
                app::RejectAmpersandKey(key);
            else
                app::RejectDigitKey(key);
            if (key == 0) return true;
        }
    }
    if (tracked && e->type() == QEvent::FocusIn) InputFieldEnter(w);
    if (tracked && e->type() == QEvent::FocusOut) {
        // Another window taking the focus is no leaving of the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (std::find(isinExits_.begin(), isinExits_.end(), w) != isinExits_.end()) {
                pbIsinkodeExit(w);
            } else if (w == deFra) {
                deFraExit();
            } else {
                InputFieldExit(w);
            }
        }
    }
    return TfZazDlg::eventFilter(watched, e);
}

void TfPaperDlg::InputFieldEnter(QWidget* control) {
    EnterText = app::GetVisualControlStr(control);
}

void TfPaperDlg::InputFieldExit(QWidget* control) {
    if (app::GetVisualControlStr(control) != EnterText) Modified = true;
}

bool TfPaperDlg::IsModified() {
    return TfZazDlg::IsModified() || Modified;
}

void TfPaperDlg::pbIsinkodeExit(QWidget* sender) {
    if (IsinTaken()) {
        Ask(kDuplicateIsin, mtError, mbOK);
        pbIsinkode->setFocus();
        return;
    }
    InputFieldExit(sender ? sender : pbIsinkode);
}

bool TfPaperDlg::IsinTaken() const {
    const std::string text = pbIsinkode->text().toStdString();
    return BusinessObj() && text != Paper().FondsKode && IsinList &&
           TKunde::IsinInList(*IsinList, text);
}

void TfPaperDlg::CheckIsinUnique() const {
    if (IsinTaken()) throw EBusinessObjError(kDuplicateIsin);
}

void TfPaperDlg::FocusField(int fieldId) {
    pcPages->setCurrentIndex(0);
    if (fieldId == TZuvedoZoruz::ErrorField::FraDato) {
        pcPages->setCurrentIndex(1);
        deFra->setFocus();
    }
}

// --- Principles ---

TPrinciplePage TfPaperDlg::ReadPage() const {
    TPrinciplePage page;
    page.Civilstand = civilstand_;
    page.Beskatning = beskatning_;
    auto read = [](const TPersonControls& c, TPersonPrinciple& p) {
        p.Checked = c.Realisation->isChecked()   ? kRealisation
                    : c.Lager->isChecked()       ? kMarkToMarket
                    : c.Modificeret->isChecked() ? kModified
                                                 : kNoPrinciple;
        p.RadiosEnabled = c.Realisation->isEnabled();
        p.SwitchEnabled = c.Switch->isEnabled();
        p.SwitchTicked = c.Switch->isChecked();
        p.YearEnabled = c.Year->isEnabled();
        p.YearText = c.Year->text().toStdString();
    };
    read(P1, page.P1);
    read(P2, page.P2);
    page.FraEnabled = deFra->isEnabled();
    return page;
}

void TfPaperDlg::WritePerson(const TPersonPrinciple& p, TPersonControls& c) {
    QRadioButton* radios[] = {c.Realisation, c.Lager, c.Modificeret};
    for (int i = 0; i < 3; ++i) {
        radios[i]->setAutoExclusive(false);
        radios[i]->setChecked(p.Checked == i);
        radios[i]->setAutoExclusive(true);
        if (p.RadiosEnabled)
            app::EnableControl(radios[i]);
        else
            app::DisableControl(radios[i], false);
    }
    c.Switch->setChecked(p.SwitchTicked);
    if (p.SwitchEnabled)
        app::EnableControl(c.Switch);
    else
        app::DisableControl(c.Switch, false);
    c.Year->setText(QString::fromStdString(p.YearText));
    if (p.YearEnabled)
        app::EnableControl(c.Year);
    else
        app::DisableControl(c.Year, false);
}

void TfPaperDlg::rbPrincipClick() {
    TPrinciplePage page = ReadPage();
    ApplyPrincipleRules(page);
    WritePerson(page.P1, P1);
    WritePerson(page.P2, P2);
    if (page.FraEnabled) {
        app::EnableControl(deFra);
        app::EnableControl(bKurser);
    } else {
        deFra->SetDate(0);
        deTil->SetDate(0);
        app::DisableControl(deFra, true);
        app::DisableControl(bKurser, false);
    }
}

void TfPaperDlg::cbLagerprincipClick(TPersonControls& person) {
    TPrinciplePage page = ReadPage();
    TPersonPrinciple& p = &person == &P1 ? page.P1 : page.P2;
    ApplySwitchRule(p);
    WritePerson(p, person);
}

void TfPaperDlg::PrinciplesToControls(const TZuvedoZoruz& paper) {
    if (const TKunde* k = Customer()) {
        civilstand_ = k->Civilstand;
        beskatning_ = k->Beskatning;
    }
    auto fill = [](TPersonControls& c, std::uint8_t principle, std::int32_t year) {
        QRadioButton* radios[] = {c.Realisation, c.Lager, c.Modificeret};
        for (int i = 0; i < 3; ++i) {
            radios[i]->setAutoExclusive(false);
            radios[i]->setChecked(principle == i);
            radios[i]->setAutoExclusive(true);
        }
        const bool switched = principle == kRealisation && year >= 1;
        c.Switch->setChecked(switched);
        c.Year->setText(switched ? QString::number(year) : QString());
    };
    fill(P1, paper.BeregningsPrincipP1, paper.IndkomstAarP1);
    fill(P2, paper.BeregningsPrincipP2, paper.IndkomstAarP2);
    rbPrincipClick();
    if (deFra->isEnabled()) {
        deFra->SetDate(paper.FraDato > 0 ? paper.FraDato : 0);
        deTil->SetDate(paper.TilDato > 0 ? paper.TilDato : 0);
    }
    app::DisableControl(deTil, false);
}

// --- §19 dates and prices ---

void TfPaperDlg::deFraExit() {
    deTil->SetDate(SectionNineteenTil(deFra->Date()));
    const TKunde* k = Customer();
    if (!k || !AsksSameIncomeYear(app::GetVisualControlStr(deFra), EnterText, deFra->Date(),
                                  Paper().FraDato, k->StartDato)) {
        InputFieldExit(deFra);
        return;
    }
    if (Ask(kSameIncomeYear, mtConfirmation, mbOK) == mrOk) {
        Paper().TilDato = deTil->Date();
        InputFieldExit(deFra);
    } else {
        deFra->setText(QString::fromStdString(EnterText));
    }
}

void TfPaperDlg::bKurserClick() {
    const TKunde* k = Customer();
    const double til = deTil->Date();
    if (KurserStep(til, k ? k->SlutDato : 0) == TKurserStep::InformOnly) {
        Ask(kSameIncomeYear, mtInformation, mbOK);
        return;
    }
    PrepareModifiedPrices(Paper(), til);
    TDialogRequest request;
    request.Dialog = TDataDialog::ModiPrices;
    request.Obj = Paper().ModifKursList.get();
    request.AssignMode = 1;
    request.CompareMode = 0;
    RunDialog(request);
}

// --- Binding and storing ---

TZuvedoZoruz& TfPaperDlg::Paper() const {
    RequireObject();
    return *static_cast<TZuvedoZoruz*>(BusinessObj());
}

TKunde* TfPaperDlg::Customer() const {
    return BusinessObj() ? Paper().GetKunde() : nullptr;
}

void TfPaperDlg::IsinNameTypes() {
    app::SetEditType(pbIsinkode, 1);
    app::SetEditType(pbNavn, 3);
    app::SetEditType(pbValuta, 0);
}

void TfPaperDlg::SubgroupToControls(const TZuvedoZoruz& paper) {
    cbUndergruppe->clear();
    const TKunde* k = Customer();
    if (!k) return;
    std::vector<std::string> list;
    k->FillUndergrupper(list);
    for (const std::string& s : list) cbUndergruppe->addItem(QString::fromStdString(s));
    cbUndergruppe->setCurrentIndex(k->IndexOfUndergruppe(paper.UndergruppeId) + 1);
}

void TfPaperDlg::FocusInitial() {
    if (InitialFocus == ifNavn) pbNavn->setFocus();
    if (InitialFocus == ifIsin) pbIsinkode->setFocus();
}

void TfPaperDlg::StoreCommon(TZuvedoZoruz& paper, bool yearEmptyKeeps) const {
    const int index = cbUndergruppe->currentIndex();
    const TKunde* k = Customer();
    const TUndergruppeObj* group = index < 1 || !k ? nullptr : k->GetUndergruppe(index - 1);
    paper.UndergruppeId = group ? group->GruppeId : 0;
    paper.DefaultValuta->ValutaKode = pbValuta->text().toStdString();
    auto store = [yearEmptyKeeps](const TPersonControls& c, std::uint8_t& principle,
                                  std::int32_t& year) {
        if (c.Realisation->isChecked()) principle = kRealisation;
        if (c.Lager->isChecked()) principle = kMarkToMarket;
        if (c.Modificeret->isChecked()) principle = kModified;
        const std::string text = TrimmedText(c.Year->text());
        if (!text.empty())
            year = std::stoi(text);
        else if (!yearEmptyKeeps)
            year = 0;
    };
    store(P1, paper.BeregningsPrincipP1, paper.IndkomstAarP1);
    store(P2, paper.BeregningsPrincipP2, paper.IndkomstAarP2);
    paper.FraDato = ParseDateText(deFra->text().toStdString(), 0);
    paper.TilDato = ParseDateText(deTil->text().toStdString(), 0);
}

bool TfPaperDlg::PriceDbCall(const std::function<void()>& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        Ask(e.what(), mtError, mbOK);
        return false;
    }
}

}  // namespace lyro::holdings
