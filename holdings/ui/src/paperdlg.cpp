// The share and bond master data dialogs' common part: the principle page and its rules, the
// §19 dates and "Kurser", the ISIN check, the common bindings, key filters and the
// price-database calls.
#include "holdings/ui/paperdlg.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "app/core/controltext.h"
#include "app/core/fieldtypes.h"
#include "app/core/screen.h"
#include "app/ui/commonui.h"
#include "domain/errors.h"
#include "domain/kunde.h"
#include "domain/undergruppe.h"
#include "domain/zuvedozoruz.h"
#include "holdings/core/ports.h"
#include "store/util/dateconv.h"
#include "window/build.h"

namespace lyro::holdings {

namespace {

// Ties a TZuvedoZoruz to the controls of two tabs. The constructor makes the controls, BindCommon
// gives each its way to and from the object, and ObjToControls loads the customer's data before
// the base class fills the bound fields. The principle rules work on a plain copy: ReadPage takes
// the state of the controls, ApplyPrincipleRules or ApplySwitchRule changes it, and WritePerson
// puts it back. PrinciplesToControls belongs after the fill, since it derives the switches from
// the years shown. The ISIN fields and the start date have exits of their own, because the first
// can be refused and the second waits for an accepted date.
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

    pbIsinkode = Named(new app::TPBEdit(tsStamdata), "pbIsinkode", 1355);
    pbNavn = Named(new app::TPBEdit(tsStamdata), "pbNavn", 1372);
    cbUndergruppe = Named(new QComboBox(tsStamdata), "cbUndergruppe", 1483);
    pbValuta = Named(new app::TPBEdit(tsStamdata), "pbValuta", 1488);
    // Fields in this list leave through pbIsinkodeExit, which checks for a duplicate, instead of
    // going straight to the base exit.
    isinExits_.push_back(pbIsinkode);
    BuildPrinciplePage();
    pcPages->setCurrentIndex(0);
}

// The switch gets no handler here: c is returned by value, and cbLagerprincipClick needs the
// address of the member P1 or P2. BuildPrinciplePage connects it once those are filled.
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
        // clicked, unlike toggled, is not emitted by setChecked, so WritePerson can set the radios
        // without starting the rules again.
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
    // Four places for digits, none of them required, with a space as the blank character, so the
    // year can also be left empty.
    c.Year->setInputMask(QStringLiteral("0000; "));
    c.Year->setFixedWidth(app::ScaleByDpi(48));
    row->addWidget(c.Year);
    row->addStretch();
    box->addLayout(row);
    return c;
}

// The two fields come in as template arguments, so one body serves both persons and the lambdas
// have no member pointers to capture.
template <std::uint8_t TZuvedoZoruz::*Principle, std::int32_t TZuvedoZoruz::*Year>
void TfPaperDlg::BindPerson(TPersonControls& c) {
    const std::pair<QRadioButton*, int> radios[] = {
        {c.Realisation, kRealisation}, {c.Lager, kMarkToMarket}, {c.Modificeret, kModified}};
    for (const auto& entry : radios) {
        const int principle = entry.second;  // a copy: a lambda may not capture a binding
        BindRule<TZuvedoZoruz>(
            entry.first, [principle](const TZuvedoZoruz& p) { return p.*Principle == principle; },
            [principle](TZuvedoZoruz& p, bool on) {
                // Only the checked radio stores its principle. One that is off writes nothing, and
                // with none checked the object keeps the principle it had.
                if (on) p.*Principle = static_cast<std::uint8_t>(principle);
            });
    }
    // The year shows only beside realisation with the switch made; the switch is shown from it
    // (PrinciplesToControls) and stored through it.
    BindRule<TZuvedoZoruz>(
        c.Year,
        [](const TZuvedoZoruz& p) {
            // Realisation with the year 2010 shows "2010"; another principle, or a year of 0,
            // shows an empty field. Reading leaves the stored year as it is.
            return p.*Principle == kRealisation && p.*Year >= 1 ? std::to_string(p.*Year)
                                                                : std::string();
        },
        [this](TZuvedoZoruz& p, const std::string& typed) {
            // An emptied field stores 0 unless yearEmptyKeeps_ is set, in which case the old year
            // stays. std::stoi throws on text without a number, so the test for empty has to come
            // first.
            const std::string text = TrimmedText(QString::fromStdString(typed));
            if (!text.empty())
                p.*Year = std::stoi(text);
            else if (!yearEmptyKeeps_)
                p.*Year = 0;
        });
}

void TfPaperDlg::BindCommon(std::int32_t isinFieldId) {
    Bind(pbIsinkode, &TZuvedoZoruz::FondsKode, isinFieldId, app::kIsinType);
    // The name as shown (trimmed); a price-database name replaces an empty one after the fill.
    BindRule<TZuvedoZoruz>(
        pbNavn, [](const TZuvedoZoruz& p) { return p.GetNavn(); },
        [](TZuvedoZoruz& p, const std::string& v) { p.Navn = v; }, -1, app::kNameType);
    // The list position of the subgroup among the customer's (filled by ObjToControls); 0 none.
    BindRule<TZuvedoZoruz>(
        cbUndergruppe,
        [this](const TZuvedoZoruz& p) {
            // Item 0 is taken by "none", so positions are shifted by one: the group with index 2
            // is shown as item 3, and storing item 3 looks up index 2 again. Without a customer
            // the result is -1, Qt's index for no selection.
            const TKunde* k = Customer();
            return k ? k->IndexOfUndergruppe(p.UndergruppeId) + 1 : -1;
        },
        [this](TZuvedoZoruz& p, int index) {
            // Item 0, no selection, a missing customer and a group that is not found all store 0
            // as the id.
            const TKunde* k = Customer();
            const TUndergruppeObj* group = index < 1 || !k ? nullptr : k->GetUndergruppe(index - 1);
            p.UndergruppeId = group ? group->GruppeId : 0;
        });
    // The code is written into the currency object the paper already holds, so DefaultValuta must
    // be set before this binding is used.
    BindRule<TZuvedoZoruz>(
        pbValuta, [](const TZuvedoZoruz& p) { return p.DefaultValuta->ValutaKode; },
        [](TZuvedoZoruz& p, const std::string& v) { p.DefaultValuta->ValutaKode = v; }, -1,
        app::kCurrencyCodeType);
    // P1 and P2 must already hold their widgets, which the constructor sees to through
    // BuildPrinciplePage.
    BindPerson<&TZuvedoZoruz::BeregningsPrincipP1, &TZuvedoZoruz::IndkomstAarP1>(P1);
    BindPerson<&TZuvedoZoruz::BeregningsPrincipP2, &TZuvedoZoruz::IndkomstAarP2>(P2);
    // Shown only while the principles open them (PrinciplesToControls clears them otherwise).
    BindRule<TZuvedoZoruz>(
        deFra, [](const TZuvedoZoruz& p) { return p.FraDato > 0 ? p.FraDato : 0.0; },
        [](TZuvedoZoruz& p, double d) { p.FraDato = d; }, TZuvedoZoruz::ErrorField::FraDato);
    // A date of 0 or less is passed on as 0, the empty date. Unlike the start, the end has no
    // error field given, so FocusField cannot be led to it by one.
    BindRule<TZuvedoZoruz>(
        deTil, [](const TZuvedoZoruz& p) { return p.TilDato > 0 ? p.TilDato : 0.0; },
        [](TZuvedoZoruz& p, double d) { p.TilDato = d; });
}

void TfPaperDlg::BuildPrinciplePage() {
    auto* page = new QVBoxLayout(tsPrincip);
    P1 = BuildPerson(tsPrincip, 1);
    P2 = BuildPerson(tsPrincip, 2);
    page->addWidget(P1.Group);
    page->addWidget(P2.Group);
    // The lambdas pass the members themselves, not copies, because cbLagerprincipClick tells the
    // persons apart by address.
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
    // rbPrincipClick empties both dates with SetDate(0) when the principles close them, so both
    // fields have to accept having no date.
    deFra->AllowEmpty = true;
    deTil = new app::TDateEd(modi);
    deTil->setObjectName(QStringLiteral("deTil"));
    deTil->AllowEmpty = true;
    // "Til" follows the start the operator finished (completed and checked), never a text
    // passed through or refused.
    deFra->AfterAccept = [this](QObject*, bool) { deFraExit(); };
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
}

// --- Key filters and exits ---

bool TfPaperDlg::eventFilter(QObject* watched, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && e->type() == QEvent::KeyPress && (w == pbNavn || w == pbValuta)) {
        const QString text = static_cast<QKeyEvent*>(e)->text();
        // Keys that produce no text, such as the arrows, are not filtered.
        if (!text.isEmpty()) {
            char32_t key = text.at(0).unicode();
            if (w == pbNavn)
                app::RejectAmpersandKey(key);
            else
                app::RejectDigitKey(key);
            // The two reject functions signal a refused key by setting it to 0; returning true
            // then swallows the event before the field sees it.
            if (key == 0) return true;
        }
    }
    // Another window taking the focus is no leaving of the field: the binding list's exit
    // is skipped.
    if (e->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return QDialog::eventFilter(watched, e);
    }
    return TfZazDlg::eventFilter(watched, e);
}

void TfPaperDlg::InputFieldEnter(QWidget* control) {
    TfZazDlg::InputFieldEnter(control);
    // Kept for deFraExit, which compares the start date's text with it and puts it back if the
    // question is not answered with OK.
    EnterText = app::GetVisualControlStr(control);
}

void TfPaperDlg::InputFieldExit(QWidget* control) {
    if (std::find(isinExits_.begin(), isinExits_.end(), control) != isinExits_.end())
        pbIsinkodeExit(control);
    else if (control != deFra)  // deFra's exit runs once the field took its date
        TfZazDlg::InputFieldExit(control);
}

// On a duplicate the base exit is left out and the focus goes back to pbIsinkode, whichever ISIN
// field was left. A null sender stands for pbIsinkode.
void TfPaperDlg::pbIsinkodeExit(QWidget* sender) {
    if (IsinTaken()) {
        Ask(kDuplicateIsin, mtError, mbOK);
        pbIsinkode->setFocus();
        return;
    }
    TfZazDlg::InputFieldExit(sender ? sender : pbIsinkode);
}

// A code equal to the paper's stored one is not looked up, so an unchanged paper does not collide
// with its own entry. Without an object or a list nothing counts as taken; BusinessObj() is tested
// first because Paper() requires an object.
bool TfPaperDlg::IsinTaken() const {
    const std::string text = pbIsinkode->text().toStdString();
    return BusinessObj() && text != Paper().FondsKode && IsinList &&
           TKunde::IsinInList(*IsinList, text);
}

// The same test as on leaving the field, but reported by exception, so it is the caller who
// decides what happens next.
void TfPaperDlg::CheckIsinUnique() const {
    if (IsinTaken()) throw EBusinessObjError(kDuplicateIsin);
}

// The tab has to be in front before the base class sets the focus, as a control on a hidden page
// cannot take it. The first page is assumed, and a binding with this id on tsPrincip switches to
// the second: the id of FraDato, for example, leads to deFra there.
void TfPaperDlg::FocusField(int fieldId) {
    pcPages->setCurrentIndex(0);
    for (const app::TFieldBinding& b : Bindings())
        if (b.FieldId == fieldId && tsPrincip->isAncestorOf(b.Control)) pcPages->setCurrentIndex(1);
    TfZazDlg::FocusField(fieldId);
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
        // Realisation stands for all three radios, which WritePerson enables and disables
        // together. isEnabled() is also false while a parent widget is disabled.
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
        // An exclusive radio button that is checked cannot be unchecked by itself, so kNoPrinciple
        // could not be shown without lifting the exclusivity for the moment.
        radios[i]->setAutoExclusive(false);
        // The index doubles as the principle's number, so the array must keep the order in which
        // kRealisation, kMarkToMarket and kModified are numbered.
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

// Both persons are read, judged and written back together, because the rules work on the whole
// page and the §19 dates are common to the two.
void TfPaperDlg::rbPrincipClick() {
    TPrinciplePage page = ReadPage();
    ApplyPrincipleRules(page);
    WritePerson(page.P1, P1);
    WritePerson(page.P2, P2);
    // deTil is not enabled along with deFra, since deFraExit computes it from the start date. When
    // the dates close, both are emptied, so no period is left behind from a principle no longer
    // chosen.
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
    // Anything other than P1 itself is taken for person 2, so callers must pass one of the two
    // members. Just this person is written back, as ApplySwitchRule sees no more than p.
    TPersonPrinciple& p = &person == &P1 ? page.P1 : page.P2;
    ApplySwitchRule(p);
    WritePerson(p, person);
}

void TfPaperDlg::ObjToControls(TBusinessObj& obj) {
    // The list is filled before the base class fills the controls, because the subgroup is
    // selected by position and an empty list has none to select. civilstand_ and beskatning_ are
    // kept for ReadPage; without a customer they hold their earlier values.
    cbUndergruppe->clear();
    if (const TKunde* k = Customer()) {
        civilstand_ = k->Civilstand;
        beskatning_ = k->Beskatning;
        std::vector<std::string> list;
        k->FillUndergrupper(list);
        for (const std::string& s : list) cbUndergruppe->addItem(QString::fromStdString(s));
    }
    TfZazDlg::ObjToControls(obj);
}

void TfPaperDlg::PrinciplesToControls() {
    // A switch is made where a year is shown (the year's binding shows it only then).
    for (TPersonControls* c : {&P1, &P2})
        c->Switch->setChecked(!TrimmedText(c->Year->text()).empty());
    // Runs the rules as if a radio had been clicked, which brings the enabled states into line
    // with the values just loaded. Setting the switches above emits no clicked signal, so their
    // own handler stays out of it.
    rbPrincipClick();
    app::DisableControl(deTil, false);
}

// --- §19 dates and prices ---

void TfPaperDlg::deFraExit() {
    // The end is computed before the question, so that an OK can store it. Only deFra's exit is
    // run here, which is why TilDato is written to the paper directly.
    deTil->SetDate(SectionNineteenTil(deFra->Date()));
    const TKunde* k = Customer();
    if (!k || !AsksSameIncomeYear(app::GetVisualControlStr(deFra), EnterText, deFra->Date(),
                                  Paper().FraDato, k->StartDato)) {
        TfZazDlg::InputFieldExit(deFra);
        return;
    }
    if (Ask(kSameIncomeYear, mtConfirmation, mbOK) == mrOk) {
        Paper().TilDato = deTil->Date();
        TfZazDlg::InputFieldExit(deFra);
    } else {
        deFra->setText(QString::fromStdString(EnterText));
    }
}

void TfPaperDlg::bKurserClick() {
    const TKunde* k = Customer();
    // Without a customer, KurserStep gets 0 as the customer's end date.
    const double til = deTil->Date();
    if (KurserStep(til, k ? k->SlutDato : 0) == TKurserStep::InformOnly) {
        Ask(kSameIncomeYear, mtInformation, mbOK);
        return;
    }
    // Comes before the request, which takes the price list out of the paper as a bare pointer; the
    // paper goes on owning it while the dialog runs.
    PrepareModifiedPrices(Paper(), til);
    TObjectRequest request;
    request.Dialog = TDataDialog::ModiPrices;
    request.Obj = Paper().ModifKursList.get();
    request.AssignMode = 1;
    request.CompareMode = 0;
    RunDialog(request);
}

// --- Binding and storing ---

TZuvedoZoruz& TfPaperDlg::Paper() const {
    // The cast below is unchecked, so this dialog may be opened only on a TZuvedoZoruz or a class
    // derived from it.
    RequireObject();
    return *static_cast<TZuvedoZoruz*>(BusinessObj());
}

TKunde* TfPaperDlg::Customer() const {
    // Tests for the object itself and so answers null where Paper() would insist on one; callers
    // have to expect that.
    return BusinessObj() ? Paper().GetKunde() : nullptr;
}

void TfPaperDlg::FocusInitial() {
    if (InitialFocus == ifNavn) pbNavn->setFocus();
    if (InitialFocus == ifIsin) pbIsinkode->setFocus();
}

// Returns false when the call threw, after showing the error's text. Whatever the call had changed
// by then is not undone here.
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
