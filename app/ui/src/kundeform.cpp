// The customer page: its controls, the filling and storing of the customer, the handlers of
// taxation, civil status, CVR number, ages, e-mail and period start, and the commit.
#include "app/ui/kundeform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/core/constants.h"
#include "app/core/faultlog.h"
#include "app/core/kundepage.h"
#include "app/core/messages.h"
#include "app/ui/commonui.h"
#include "app/ui/controls.h"
#include "app/ui/dateedits.h"
#include "app/ui/postbykomui.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "domain/person.h"
#include "store/util/dateconv.h"
#include "store/util/exception.h"
#include "store/util/strutil.h"

namespace lyro::app {

namespace {

// The taxation combo lists "Person" and "Selskab" in the order of FillBeskatningList.
int BeskatningIndexOf(const TKunde& k) {
    return k.Beskatning == bPerson || k.Beskatning == bSelskab ? k.Beskatning - 1 : -1;
}
void SetBeskatningIndex(TKunde& k, int index) {
    std::vector<std::string> texts;
    FillBeskatningList(texts);
    const bool listed = index >= 0 && index < static_cast<int>(texts.size());
    k.Beskatning = StrToBeskatning(listed ? texts[static_cast<std::size_t>(index)] : "");
}

constexpr int kFieldStartdato = TKunde::ErrorField::StartDato;
constexpr int kFieldSlutdato = TKunde::ErrorField::SlutDato;
// The name fields of the persons, beside the CPR fields the customer's checks report.
constexpr int kFieldPerson1Navn = TPerson::kId + 1;
constexpr int kFieldPerson1Cpr = TPerson::ErrorField::CprNrPerson1;
constexpr int kFieldPerson2Navn = TPerson::kId + 3;
constexpr int kFieldPerson2Cpr = TPerson::ErrorField::CprNrPerson2;
constexpr std::uint8_t kPeriodChecks = 1;

// The background of an input control (its palette's base, or its window for buttons). A
// disabled control keeps the button face whatever its colour, so it looks disabled.
void PaintInput(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    const bool button = qobject_cast<QAbstractButton*>(w) != nullptr;
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window}) {
        if (role == QPalette::Window && !button) continue;
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            p.setColor(group, role, colour);
        p.setColor(QPalette::Disabled, role, ButtonFaceColour());
    }
    if (button) w->setAutoFillBackground(true);
    w->setPalette(p);
}

std::string Str(const QString& s) {
    return s.toStdString();
}

QString QStr(const std::string& s) {
    return QString::fromStdString(s);
}

// Records what a step of storing the page raised; the steps go on.
void LogSwallowed(const std::exception& e) {
    WriteFaultLogEntry(FaultTextOf(e));
}

template <class F>
void Step(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogSwallowed(e);
    }
}

CustomerPageHost* Host() {
    return InstalledPort<CustomerPageHost>();
}

}  // namespace

TfKunde::TfKunde(QWidget* parent) : TfTreePnl(parent) {
    setObjectName(QStringLiteral("fKunde"));
    HelpContext = 1011;
    PostByKomLink1.XMLParseType = xmlptPostCity;
    PostByKomLink1.SetKomLinkToPostBy(false);
    PostByKomLink1.SetAppYear(2005);
    BuildControls();
    cbPNr->SetLink(&PostByKomLink1);
    cbBy->SetLink(&PostByKomLink1);
    std::vector<std::string> texts;
    FillBeskatningList(texts);
    for (const std::string& t : texts) cbBeskatning->addItem(QStr(t));
    panelSlutdato->setEnabled(false);
    PaintInput(deSlutdato, ButtonFaceColour());
    // The fields, bound once. Written by hand (ObjToControls, ControlsToObj): the CVR/CPR
    // switch by taxation, the civil-status radio group with the whole-year box and the postcode
    // combos, whose stored values depend on one another.
    Bind(cbBeskatning, &BeskatningIndexOf, &SetBeskatningIndex);
    Bind(deStartdato, &StartDatoOf, &SetStartDato, kFieldStartdato);
    Bind(deSlutdato, &SlutDatoOf, &SetSlutDato, kFieldSlutdato);
    Bind(exCPRPerson1, &Person1CprOf, &SetPerson1Cpr, kFieldPerson1Cpr);
    Bind(pbPerson1Navn, &TKunde::GetPerson1, &TPerson::Navn, kFieldPerson1Navn);
    Bind(exCPRPerson2, &Person2CprOf, &SetPerson2Cpr, kFieldPerson2Cpr);
    Bind(pbPerson2Navn, &TKunde::GetPerson2, &TPerson::Navn, kFieldPerson2Navn);
    Bind(pbAdr1, &TKunde::Adresse1);
    Bind(pbAdr2, &TKunde::Adresse2);
    Bind(pbAdr3, &TKunde::Adresse3);
    Bind(pbAdr4, &TKunde::Adresse4);
    Bind(pbTlf, &TKunde::Telefon);
    Bind(pbEmail, &TKunde::Email);
}

TfKunde::~TfKunde() = default;

void TfKunde::BuildControls() {
    auto* page = new QVBoxLayout(this);
    auto group = [this](QGroupBox*& box, const char* name, const char* caption) {
        box = new QGroupBox(QString::fromUtf8(caption), this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    auto panel = [](QFrame*& f, const char* name, QWidget* parent) {
        f = new QFrame(parent);
        f->setObjectName(QString::fromLatin1(name));
        return f;
    };
    auto named = [](auto* w, const char* name, int help = 0) {
        w->setObjectName(QString::fromLatin1(name));
        if (help) SetHelpContext(w, help);
        return w;
    };

    // Taxation and period.
    panel(panelBeskatningRegn, "panelBeskatningRegn", this);
    auto* taxRow = new QHBoxLayout(panelBeskatningRegn);
    taxRow->setContentsMargins(0, 0, 0, 0);
    group(gbBeskatning, "gbBeskatning", " Beskatning ");
    gbBeskatning->setFocusPolicy(Qt::StrongFocus);
    cbBeskatning = named(new QComboBox(gbBeskatning), "cbBeskatning", 1325);
    (new QVBoxLayout(gbBeskatning))->addWidget(cbBeskatning);
    group(gbRegnskab, "gbRegnskab", " Regnskabs-/indkomstår ");
    auto* period = new QGridLayout(gbRegnskab);
    deStartdato = named(new TDateEd(gbRegnskab), "deStartdato", 1438);
    deStartdato->AllowEmpty = true;
    period->addWidget(new QLabel(QStringLiteral("Startdato"), gbRegnskab), 0, 0);
    period->addWidget(deStartdato, 0, 1);
    panel(panelSlutdato, "panelSlutdato", gbRegnskab);
    deSlutdato = named(new TDateEd(panelSlutdato), "deSlutdato", 1438);
    deSlutdato->AllowEmpty = true;
    auto* endBox = new QHBoxLayout(panelSlutdato);
    endBox->setContentsMargins(0, 0, 0, 0);
    endBox->addWidget(deSlutdato);
    period->addWidget(new QLabel(QStringLiteral("Slutdato"), gbRegnskab), 1, 0);
    period->addWidget(panelSlutdato, 1, 1);
    taxRow->addWidget(gbBeskatning);
    taxRow->addWidget(gbRegnskab);
    taxRow->addStretch();
    page->addWidget(panelBeskatningRegn);

    // Civil status.
    panel(panelCivilstant, "panelCivilstant", this);
    auto* civilRow = new QHBoxLayout(panelCivilstant);
    civilRow->setContentsMargins(0, 0, 0, 0);
    group(gbCivilstand, "gbCivilstand", " Civilstand ");
    rbGift = named(new QRadioButton(QStringLiteral("Gift"), gbCivilstand), "rbGift", 1330);
    rbUgift = named(new QRadioButton(QStringLiteral("Ugift"), gbCivilstand), "rbUgift", 1330);
    rbSamboende =
        named(new QRadioButton(QStringLiteral("Samboende"), gbCivilstand), "rbSamboende", 1330);
    checkboxGift =
        named(new QCheckBox(QStringLiteral("Personerne er gift i hele indkomståret"), gbCivilstand),
              "checkboxGift", 1330);
    auto* civil = new QGridLayout(gbCivilstand);
    civil->addWidget(rbGift, 0, 0);
    civil->addWidget(rbUgift, 0, 1);
    civil->addWidget(rbSamboende, 0, 2);
    civil->addWidget(checkboxGift, 1, 0, 1, 3);
    civilRow->addWidget(gbCivilstand);
    civilRow->addStretch();
    page->addWidget(panelCivilstant);

    // The persons (or the company).
    panel(panelPersoner, "panelPersoner", this);
    auto* persons = new QHBoxLayout(panelPersoner);
    persons->setContentsMargins(0, 0, 0, 0);
    group(gbPerson1, "gbPerson1", " Person 1 ");
    auto* p1 = new QGridLayout(gbPerson1);
    labCprPerson1 = named(new QLabel(QStringLiteral("CPR-nummer"), gbPerson1), "labCprPerson1");
    labSeNummer = named(new QLabel(QStringLiteral("CVR-nummer"), gbPerson1), "labSeNummer");
    exCPRPerson1 = named(new TCPREdit(gbPerson1), "exCPRPerson1", 1331);
    exCPRPerson1->AllowEmpty = true;
    exSEnr = named(new TPBMaskEdit(gbPerson1), "exSEnr", 1431);
    // Digits in pairs; the blanks between them are no part of the number (SeNrText).
    exSEnr->setInputMask(QStringLiteral("00 00 00 00; "));
    labNavn1 = named(new QLabel(QStringLiteral("Navn"), gbPerson1), "labNavn1");
    pbPerson1Navn = named(new TPBEdit(gbPerson1), "pbPerson1Navn", 1371);
    pbPerson1Navn->setMaxLength(35);
    labPerson1Alder = named(new QLabel(gbPerson1), "labPerson1Alder");
    labPerson1Alder->hide();
    p1->addWidget(labCprPerson1, 0, 0);
    p1->addWidget(labSeNummer, 0, 0);
    p1->addWidget(exCPRPerson1, 0, 1);
    p1->addWidget(exSEnr, 0, 1);
    p1->addWidget(labPerson1Alder, 0, 2);
    p1->addWidget(labNavn1, 1, 0);
    p1->addWidget(pbPerson1Navn, 1, 1, 1, 2);
    group(gbPerson2, "gbPerson2", " Person 2 ");
    auto* p2 = new QGridLayout(gbPerson2);
    labCprPerson2 = named(new QLabel(QStringLiteral("CPR-nummer"), gbPerson2), "labCprPerson2");
    exCPRPerson2 = named(new TCPREdit(gbPerson2), "exCPRPerson2", 1331);
    exCPRPerson2->AllowEmpty = true;
    labNavn2 = named(new QLabel(QStringLiteral("Navn"), gbPerson2), "labNavn2");
    pbPerson2Navn = named(new TPBEdit(gbPerson2), "pbPerson2Navn", 1371);
    pbPerson2Navn->setMaxLength(35);
    labPerson2Alder = named(new QLabel(gbPerson2), "labPerson2Alder");
    labPerson2Alder->hide();
    p2->addWidget(labCprPerson2, 0, 0);
    p2->addWidget(exCPRPerson2, 0, 1);
    p2->addWidget(labPerson2Alder, 0, 2);
    p2->addWidget(labNavn2, 1, 0);
    p2->addWidget(pbPerson2Navn, 1, 1, 1, 2);
    for (QGridLayout* g : {p1, p2}) g->setColumnStretch(2, 1);
    persons->addWidget(gbPerson1, 1);
    persons->addWidget(gbPerson2, 1);
    page->addWidget(panelPersoner);

    // Address, telephone and e-mail.
    group(gbAdresse, "gbAdresse", " Adresseoplysninger ");
    auto* address = new QVBoxLayout(gbAdresse);
    panel(panelAdr, "panelAdr", gbAdresse);
    auto* adr = new QGridLayout(panelAdr);
    adr->setContentsMargins(0, 0, 0, 0);
    adr->addWidget(new QLabel(QStringLiteral("Adresse"), panelAdr), 0, 0, Qt::AlignTop);
    int row = 0;
    for (auto [edit, name] : {std::pair{&pbAdr1, "pbAdr1"}, std::pair{&pbAdr2, "pbAdr2"},
                              std::pair{&pbAdr3, "pbAdr3"}, std::pair{&pbAdr4, "pbAdr4"}}) {
        *edit = named(new TPBEdit(panelAdr), name, 1301);
        (*edit)->setMaxLength(40);
        adr->addWidget(*edit, row++, 1);
    }
    address->addWidget(panelAdr);
    panel(panelByTlfEmail, "panelByTlfEmail", gbAdresse);
    auto* city = new QGridLayout(panelByTlfEmail);
    city->setContentsMargins(0, 0, 0, 0);
    cbPNr = named(new TPostNrComboBox(panelByTlfEmail), "cbPNr", 1382);
    cbBy = named(new TByNavnComboBox(panelByTlfEmail), "cbBy", 1329);
    pbTlf = named(new TPBEdit(panelByTlfEmail), "pbTlf", 1399);
    pbEmail = named(new TPBEdit(panelByTlfEmail), "pbEmail", 1404);
    city->addWidget(new QLabel(QStringLiteral("Postnr."), panelByTlfEmail), 0, 0);
    city->addWidget(cbPNr, 0, 1);
    city->addWidget(new QLabel(QStringLiteral("By"), panelByTlfEmail), 0, 2);
    city->addWidget(cbBy, 0, 3);
    city->addWidget(new QLabel(QStringLiteral("Telefon"), panelByTlfEmail), 1, 0);
    city->addWidget(pbTlf, 1, 1, 1, 3);
    city->addWidget(new QLabel(QStringLiteral("Email"), panelByTlfEmail), 2, 0);
    city->addWidget(pbEmail, 2, 1, 1, 3);
    city->setColumnStretch(3, 1);
    address->addWidget(panelByTlfEmail);
    bSendMail = named(new QPushButton(QStringLiteral("Send &mail"), gbAdresse), "bSendMail");
    bSendMail->setEnabled(false);
    auto* mailRow = new QHBoxLayout;
    mailRow->addStretch();
    mailRow->addWidget(bSendMail);
    address->addLayout(mailRow);
    page->addWidget(gbAdresse);

    // The valuation principle.
    group(gbAndre, "gbAndre", " Andre faste oplysninger ");
    auto* other = new QHBoxLayout(gbAndre);
    labVurderingsprincip = named(
        new QLabel(QStringLiteral("<a href=\"#\" style=\"color: blue\">Vurderingsprincip</a>"),
                   gbAndre),
        "labVurderingsprincip");
    labVurderingsprincip->setCursor(Qt::PointingHandCursor);
    other->addWidget(labVurderingsprincip);
    other->addWidget(new QLabel(
        QStringLiteral("(vedr. regnskabsmæssig værdiansættelse af værdipapirer)"), gbAndre));
    other->addStretch();
    page->addWidget(gbAndre);
    page->addStretch();
    // Tight rows, so the whole page fits a main window of 800 x 600 without scrolling.
    page->setContentsMargins(ScaleByDpi(6), ScaleByDpi(4), ScaleByDpi(6), ScaleByDpi(4));
    for (QLayout* l : findChildren<QLayout*>()) {
        if (auto* grid = qobject_cast<QGridLayout*>(l)) grid->setVerticalSpacing(ScaleByDpi(2));
        if (auto* box = qobject_cast<QBoxLayout*>(l)) box->setSpacing(ScaleByDpi(3));
        if (l != page && l->parentWidget() && qobject_cast<QGroupBox*>(l->parentWidget()))
            l->setContentsMargins(ScaleByDpi(6), ScaleByDpi(4), ScaleByDpi(6), ScaleByDpi(4));
    }

    connect(cbBeskatning, &QComboBox::currentIndexChanged, this, [this] {
        if (beskatningHandler_) cbBeskatningChange();
    });
    for (QRadioButton* rb : {rbGift, rbUgift, rbSamboende})
        connect(rb, &QRadioButton::clicked, this, [this] {
            if (radioHandlers_) rbClick();
        });
    connect(pbEmail, &QLineEdit::textEdited, this, [this] { pbEmailKeyUp(); });
    connect(bSendMail, &QPushButton::clicked, this, [this] { bSendMailClick(); });
    connect(labVurderingsprincip, &QLabel::linkActivated, this,
            [this] { labVurderingsprincipClick(); });
    deStartdato->AfterEnter = [this](QObject*) { deStartdatoEnter(); };
    for (QWidget* w :
         std::initializer_list<QWidget*>{deStartdato, exSEnr, exCPRPerson1, exCPRPerson2})
        w->installEventFilter(this);
}

bool TfKunde::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::FocusOut) return TfTreePnl::eventFilter(watched, e);
    // Another window coming up is no leaving of the field.
    const auto reason = static_cast<QFocusEvent*>(e)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return TfTreePnl::eventFilter(watched, e);
    if (watched == exSEnr) exSEnrExit();
    if (watched == exCPRPerson1) ShowAge(exCPRPerson1, labPerson1Alder);
    if (watched == exCPRPerson2) ShowAge(exCPRPerson2, labPerson2Alder);
    if (watched == deStartdato)
        // After the date edit's own check, which is queued behind this event.
        QMetaObject::invokeMethod(
            this,
            [this] {
                QMetaObject::invokeMethod(
                    this, [this] { deStartdatoExit(); }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    return TfTreePnl::eventFilter(watched, e);
}

bool TfKunde::IntegratedRun() const {
    CustomerPageHost* host = Host();
    return host && host->IntegratedRun();
}

bool TfKunde::IsCompany() const {
    return TrimBoth(Str(cbBeskatning->currentText())) == BeskatningToStr(bSelskab);
}

int TfKunde::CheckedCivilstand() const {
    if (rbGift->isChecked()) return 0;
    if (rbUgift->isChecked()) return 1;
    if (rbSamboende->isChecked()) return 2;
    return -1;
}

void TfKunde::CheckCivilstand(std::uint8_t civilstand) {
    QRadioButton* const buttons[] = {rbGift, rbUgift, rbSamboende};
    if (civilstand < 3) {
        buttons[civilstand]->setChecked(true);
        return;
    }
    for (QRadioButton* rb : buttons) {
        rb->setAutoExclusive(false);
        rb->setChecked(false);
        rb->setAutoExclusive(true);
    }
}

void TfKunde::PaintControls(bool editable) {
    const QColor colour = editable ? WindowColour() : ButtonFaceColour();
    for (QWidget* w : std::initializer_list<QWidget*>{
             cbBeskatning, deStartdato, rbGift, rbUgift, rbSamboende, checkboxGift, exCPRPerson1,
             pbPerson1Navn, exCPRPerson2, pbPerson2Navn, pbAdr1, pbAdr2, pbAdr3, pbAdr4, cbPNr,
             cbBy, pbTlf, pbEmail})
        PaintInput(w, colour);
    PaintInput(deSlutdato, ButtonFaceColour());
}

void TfKunde::ObjToControls(TBusinessObj& obj) {
    auto* kunde = dynamic_cast<TKunde*>(&obj);
    if (!kunde) throw EInvalidCast(std::string("Invalid class typecast: ") + obj.ClassName());
    BoundKunde = kunde;
    ControlsReady = 0;
    CustomerPageHost* host = Host();
    PostByKomLink1.SetXMLFile(AddBackSlash(host ? host->SystemPath() : std::string()) +
                              kPostcodeFile);
    PostByKomLink1.ActivateLink();
    radioHandlers_ = false;
    beskatningHandler_ = false;
    TfTreePnl::ObjToControls(obj);  // the bound fields

    CheckCivilstand(kunde->Civilstand);
    checkboxGift->setEnabled(kunde->Civilstand == 0);
    checkboxGift->setChecked(kunde->Civilstand == 0 && kunde->GiftHeleAaret != 0);
    kunde->SeNr = StoredSeNrShown(kunde->SeNr);
    exSEnr->setText(QStr(kunde->SeNr));
    // A postcode the register lacks is shown as stored, as is the town: showing changes nothing.
    const int postIndex = kunde->PostNr != 0 ? cbPNr->IndexOfText(PostNrText(kunde->PostNr)) : -1;
    cbPNr->SelectIndex(postIndex);
    if (postIndex < 0 && kunde->PostNr != 0) cbPNr->SetText(PostNrText(kunde->PostNr));
    cbBy->SetText(kunde->PostBy);
    bSendMail->setEnabled(LooksLikeEmail(Str(pbEmail->text())));
    cbBeskatningChange();
    if (!IntegratedRun()) {
        beskatningHandler_ = true;
    } else {
        for (QFrame* p :
             {panelBeskatningRegn, panelCivilstant, panelPersoner, panelAdr, panelByTlfEmail})
            DisablePanel(p);
        PaintControls(false);
    }
    ControlsReady = 1;
}

void TfKunde::cbBeskatningChange() {
    if (IsCompany()) {
        gbPerson1->setTitle(QStringLiteral(" Selskab "));
        exSEnr->show();
        labSeNummer->show();
        exCPRPerson1->hide();
        labCprPerson1->hide();
        labPerson1Alder->hide();
        pbPerson2Navn->clear();
        exCPRPerson2->clear();
        for (QWidget* w :
             std::initializer_list<QWidget*>{rbGift, rbUgift, rbSamboende, checkboxGift})
            w->setEnabled(false);
        if (CustomerPageHost* host = Host()) host->SelectPerson(pPerson1);
    } else {
        gbPerson1->setTitle(QStringLiteral(" Person 1 "));
        exSEnr->hide();
        labSeNummer->hide();
        exCPRPerson1->show();
        labCprPerson1->show();
        ShowAge(exCPRPerson1, labPerson1Alder);
        for (QWidget* w : std::initializer_list<QWidget*>{rbGift, rbUgift, rbSamboende})
            w->setEnabled(true);
        if (BoundKunde) {
            CheckCivilstand(BoundKunde->Civilstand);
            checkboxGift->setEnabled(rbGift->isChecked());
            // Person 2 as stored, after a company emptied the edits.
            for (QWidget* w : std::initializer_list<QWidget*>{exCPRPerson2, pbPerson2Navn})
                RefillControl(w, *BoundKunde);
        }
        ShowAge(exCPRPerson2, labPerson2Alder);
        radioHandlers_ = true;
    }
    UpdatePerson2();
}

void TfKunde::UpdatePerson2() {
    if (!BoundKunde) return;
    const bool usable = !IsCompany() && !rbUgift->isChecked();
    PaintInput(exCPRPerson2, usable ? WindowColour() : ButtonFaceColour());
    for (QWidget* w : std::initializer_list<QWidget*>{labCprPerson2, labNavn2, labPerson2Alder,
                                                      exCPRPerson2, pbPerson2Navn})
        w->setEnabled(usable);
    if (CustomerPageHost* host = Host()) host->EnablePerson2(usable);
    ShowAge(exCPRPerson2, labPerson2Alder);
}

void TfKunde::rbClick() {
    const bool gift = rbGift->isChecked();
    if (gift && !checkboxGift->isEnabled()) {
        checkboxGift->setEnabled(true);
        checkboxGift->setChecked(BoundKunde && BoundKunde->GiftHeleAaret != 0);
    } else if (!gift && checkboxGift->isEnabled()) {
        if (BoundKunde) BoundKunde->GiftHeleAaret = checkboxGift->isChecked() ? 1 : 0;
        checkboxGift->setChecked(false);
        checkboxGift->setEnabled(false);
    }
    CustomerPageHost* host = Host();
    if (!rbUgift->isChecked()) {
        if (host && BoundKunde) host->SelectPerson(BoundKunde->PersonValgt != 0 ? 1 : 0);
        UpdatePerson2();
        return;
    }
    if (host) host->SelectPerson(pPerson1);
    const bool person2Data =
        !exCPRPerson2->IsEmptyText() || !TrimBoth(Str(pbPerson2Navn->text())).empty();
    if (exCPRPerson2->isEnabled() && ControlsReady && person2Data) {
        const int answer = ShowMessageDlgCentered(
            "Du har valgt ugift og person 2 vil derfor blive låst. Ønsker du at nulstille "
            "personens data?",
            mtWarning, mbYesNoCancel, this);
        if (answer == mrCancel) {
            rbGift->setChecked(true);
            rbClick();
            return;
        }
        if (answer == mrYes) {
            exCPRPerson2->clear();
            labPerson2Alder->clear();
            pbPerson2Navn->clear();
            if (BoundKunde) BoundKunde->DeletePersonData(pPerson2);
        }
    }
    UpdatePerson2();
}

void TfKunde::ShowAge(const TCPREdit* edit, QLabel* label) {
    const std::string text = AgeText(edit->CprText());
    label->setText(QStr(text));
    label->setVisible(!text.empty());
}

std::string TfKunde::SeNrText() const {
    std::string text = Str(exSEnr->text());
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

void TfKunde::exSEnrExit() {
    exSEnr->setText(QStr(SeNrOnExit(SeNrText())));
}

void TfKunde::pbEmailKeyUp() {
    bSendMail->setEnabled(LooksLikeEmail(Str(pbEmail->text())));
}

void TfKunde::bSendMailClick() {
    if (!BoundKunde) return;
    OpenUrl("mailto:" + TrimBoth(Str(pbEmail->text())));
}

void TfKunde::labVurderingsprincipClick() {
    CommitData(true, true);
    if (CustomerPageHost* host = Host()) host->ShowValuationPrinciple();
}

void TfKunde::deStartdatoEnter() {
    OldStartText = Str(deStartdato->displayText());
}

void TfKunde::deStartdatoExit() {
    const std::string text = Str(deStartdato->displayText());
    if (text == OldStartText) return;
    // A date the edit refuses is no new start; the edit has taken the focus back.
    if (!deStartdato->IsEmptyText() && deStartdato->Date() == 0) return;
    const double oldStart = ParseDateText(OldStartText, 0);
    const double newStart = deStartdato->Date();
    const std::string oldDdmm = PeriodEndDdmm(oldStart);
    const std::string newDdmm = PeriodEndDdmm(newStart);
    bool ask = false;
    TModifiedPricePapers papers;
    if (BoundKunde && BoundKunde->HasModificeretKursConflict(oldDdmm, newDdmm)) {
        BoundKunde->ListModificeretKursPapirer(oldDdmm, newDdmm, papers.AktierNy,
                                               papers.ObligationerNy, papers.AktierGammel,
                                               papers.ObligationerGammel);
        ask = !papers.Empty();
    }
    if (!ask || ShowMessageDlgCentered(PeriodChangeQuestion(oldStart, newStart, papers), mtWarning,
                                       mbYesNo, this) == mrYes)
        deSlutdato->SetDate(PeriodEndOf(newStart));
    else
        deStartdato->setText(QStr(OldStartText));
    if (BoundKunde && deStartdato->Date() != BoundKunde->StartDato)
        BoundKunde->DeleteModificeretKurser(deSlutdato->Date());
}

void TfKunde::ControlsToObj(TBusinessObj& obj) {
    auto* kunde = dynamic_cast<TKunde*>(&obj);
    if (!kunde) return;
    if (deStartdato->Date() != kunde->StartDato) PeriodChanged = 1;
    // Each bound field on its own: a field that raises leaves the others stored.
    for (const TFieldBinding& b : Bindings()) Step([&] { b.ToObject(obj); });
    Step([&] {
        // A company has a CVR number and no person-1 CPR number; a person keeps the stored CVR.
        if (!exCPRPerson1->isHidden()) {
            exSEnr->setText(QStr(kunde->SeNr));
        } else {
            kunde->SeNr = SeNrText();
            kunde->GetPerson1().CprNr.clear();
            exCPRPerson1->clear();
        }
    });
    Step([&] {
        const std::string postNr = TrimBoth(cbPNr->Text());
        kunde->PostNr = postNr.empty() ? 0 : std::stoi(postNr);
    });
    Step([&] { kunde->PostBy = cbBy->Text(); });
    Step([&] {
        const int civilstand = CheckedCivilstand();
        if (civilstand >= 0) kunde->Civilstand = static_cast<std::uint8_t>(civilstand);
        if (checkboxGift->isEnabled()) kunde->GiftHeleAaret = checkboxGift->isChecked() ? 1 : 0;
    });
}

void TfKunde::ShowData() {
    TfTreePnl::ShowData();
    CustomerPageHost* host = Host();
    if (host && host->TakeNewCustomerMark()) ObjToControls(*BusinessObj());
}

bool TfKunde::CommitData(bool silent, bool focusOnError) {
    bool ok = TfTreePnl::CommitData(silent, focusOnError);
    if (IntegratedRun() || !ok) return ok;
    // A CPR number typed here is stored only when it is valid: the same check as on leaving the
    // field, shown (unless silent) with the focus on the field.
    if (BoundKunde) {
        const struct {
            TCPREdit* edit;
            std::string stored;
            int field;
        } cprs[] = {{exCPRPerson1, Person1CprOf(*BoundKunde), kFieldPerson1Cpr},
                    {exCPRPerson2, Person2CprOf(*BoundKunde), kFieldPerson2Cpr}};
        for (const auto& c : cprs) {
            if (c.edit->isHidden() || !c.edit->isEnabled() || c.edit->IsEmptyText() ||
                c.edit->CprText() == c.stored)
                continue;
            if (!c.edit->Validate(silent)) {
                if (silent && focusOnError) FocusField(c.field);
                return false;
            }
        }
    }
    gbBeskatning->setFocus();
    TBusinessObj& obj = BoundKunde ? *BoundKunde : *BusinessObj();
    ControlsToObj(obj);
    int errorFieldId = 0;
    ok = ValidateFields(obj, {kPeriodChecks}, 0, 0, silent, errorFieldId);
    if (!ok && focusOnError) FocusField(errorFieldId);
    return ok;
}

void TfKunde::SetEditable() {
    for (QFrame* p :
         {panelBeskatningRegn, panelCivilstant, panelPersoner, panelAdr, panelByTlfEmail})
        EnablePanel(p);
    panelSlutdato->setEnabled(false);
    PaintControls(true);
    UpdatePerson2();
}

void TfKunde::FocusFirstField() {
    for (QWidget* w : std::initializer_list<QWidget*>{cbBeskatning, exCPRPerson1, exSEnr})
        if (w->isVisibleTo(this)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
}

TfTreePnl* CreateCustomerPanel(QWidget* parent) {
    return new TfKunde(parent);
}

}  // namespace lyro::app
