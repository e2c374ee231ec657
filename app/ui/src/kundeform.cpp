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
#include "app/core/screen.h"
#include "app/core/textchecks.h"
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
#include "window/build.h"

namespace lyro::app {

namespace {

// The taxation combo lists "Person" and "Selskab" in the order of FillBeskatningList.
int BeskatningIndexOf(const TKunde& k) {
    // The index is the enum value less one, so the list order and the enum values must stay in
    // step: value 1 is shown as index 0, value 2 as index 1. Every other taxation gives -1, which
    // leaves the combo without a choice.
    return k.Beskatning == bPerson || k.Beskatning == bSelskab ? k.Beskatning - 1 : -1;
}
// Goes by the listed text and not by arithmetic on the index. An index outside the list, such as
// the -1 of an empty combo, is turned into an empty text before the lookup, so the vector is never
// read out of range.
void SetBeskatningIndex(TKunde& k, int index) {
    std::vector<std::string> texts;
    FillBeskatningList(texts);
    const bool listed = index >= 0 && index < static_cast<int>(texts.size());
    k.Beskatning = StrToBeskatning(listed ? texts[static_cast<std::size_t>(index)] : "");
}

constexpr int kFieldStartdato = TKunde::ErrorField::StartDato;
constexpr int kFieldSlutdato = TKunde::ErrorField::SlutDato;
// The name fields of the persons, beside the CPR fields the customer's checks report.
constexpr int kFieldPerson1Navn = TPerson::ErrorField::NavnPerson1;
constexpr int kFieldPerson1Cpr = TPerson::ErrorField::CprNrPerson1;
constexpr int kFieldPerson2Navn = TPerson::ErrorField::NavnPerson2;
constexpr int kFieldPerson2Cpr = TPerson::ErrorField::CprNrPerson2;
constexpr std::uint8_t kPeriodChecks = 1;

// The background of an input control (its palette's base, or its window for buttons). A
// disabled control keeps the button face whatever its colour, so it looks disabled.
void PaintInput(QWidget* w, const QColor& colour) {
    // Buttons get both palette roles, other controls only Base. The colour goes to the active and
    // inactive groups, while the disabled group always gets the button face, so a later setEnabled
    // changes the look without another call here.
    QPalette p = w->palette();
    const bool button = qobject_cast<QAbstractButton*>(w) != nullptr;
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window}) {
        if (role == QPalette::Window && !button) continue;
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            p.setColor(group, role, colour);
        p.setColor(QPalette::Disabled, role, ButtonFaceColour());
    }
    // Radio buttons and check boxes do not fill their own background, so the Window colour would
    // not show without this.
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

// Runs one storing step and logs a std::exception instead of passing it on, so the steps after it
// still run. What the step had done before it raised stays done.
template <class F>
void Step(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogSwallowed(e);
    }
}

// Null when no host is installed, so callers test the result; the page then works on its own.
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
    // Comes before the links, the list and the bindings, which all use the controls it makes. The
    // signals are connected in there too, so the first taxation added below already moves the
    // combo from index -1 to 0 with its signal wired; beskatningHandler_ decides whether the
    // handler runs.
    BuildControls();
    cbPNr->SetLink(&PostByKomLink1);
    cbBy->SetLink(&PostByKomLink1);
    std::vector<std::string> texts;
    FillBeskatningList(texts);
    for (const std::string& t : texts) cbBeskatning->addItem(QStr(t));
    // The end date is not typed: deStartdatoExit works it out from the start date. Its panel is
    // therefore disabled here and again in SetEditable.
    panelSlutdato->setEnabled(false);
    PaintInput(deSlutdato, ButtonFaceColour());
    // The fields, bound once. Written by hand (ObjToControls, ControlsToObj): the CVR/CPR
    // switch by taxation, the civil-status radio group with the whole-year box and the postcode
    // combos, whose stored values depend on one another.
    Bind(cbBeskatning, &BeskatningIndexOf, &SetBeskatningIndex);
    // The last argument is the id under which a failed check reports the field; CommitData hands
    // such ids to FocusField to reach the control.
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

namespace {

// A row of group boxes on a borderless panel, the stretch after them.
QHBoxLayout* PanelRow(QFrame* panel) {
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    return row;
}

}  // namespace

// The order of the builders is the order on the page and, by Qt's default, the Tab order as well.
// TightenLayouts searches for the layouts and ConnectHandlers uses the controls, so both have to
// follow the builders.
void TfKunde::BuildControls() {
    auto* page = new QVBoxLayout(this);
    page->addWidget(BuildTaxationAndPeriod());
    page->addWidget(BuildCivilStatus());
    page->addWidget(BuildPersons());
    page->addWidget(BuildAddress());
    page->addWidget(BuildValuationPrinciple());
    page->addStretch();
    TightenLayouts(page);
    ConnectHandlers();
}

QWidget* TfKunde::BuildTaxationAndPeriod() {
    panelBeskatningRegn = Named(new QFrame(this), "panelBeskatningRegn");
    gbBeskatning = Named(new QGroupBox(QStringLiteral(" Beskatning "), this), "gbBeskatning");
    cbBeskatning = Named(new QComboBox(gbBeskatning), "cbBeskatning", 1325);
    (new QVBoxLayout(gbBeskatning))->addWidget(cbBeskatning);
    gbRegnskab =
        Named(new QGroupBox(QStringLiteral(" Regnskabs-/indkomstår "), this), "gbRegnskab");
    auto* period = new QGridLayout(gbRegnskab);
    deStartdato = Named(new TDateEd(gbRegnskab), "deStartdato", 1438);
    deStartdato->AllowEmpty = true;
    period->addWidget(new QLabel(QStringLiteral("Startdato"), gbRegnskab), 0, 0);
    period->addWidget(deStartdato, 0, 1);
    // The end date sits in a frame of its own so that it can be disabled apart from the start date
    // beside it in the same group.
    panelSlutdato = Named(new QFrame(gbRegnskab), "panelSlutdato");
    deSlutdato = Named(new TDateEd(panelSlutdato), "deSlutdato", 1438);
    deSlutdato->AllowEmpty = true;
    auto* endBox = new QHBoxLayout(panelSlutdato);
    endBox->setContentsMargins(0, 0, 0, 0);
    endBox->addWidget(deSlutdato);
    period->addWidget(new QLabel(QStringLiteral("Slutdato"), gbRegnskab), 1, 0);
    period->addWidget(panelSlutdato, 1, 1);
    QHBoxLayout* row = PanelRow(panelBeskatningRegn);
    row->addWidget(gbBeskatning);
    row->addWidget(gbRegnskab);
    row->addStretch();
    return panelBeskatningRegn;
}

QWidget* TfKunde::BuildCivilStatus() {
    panelCivilstant = Named(new QFrame(this), "panelCivilstant");
    gbCivilstand = Named(new QGroupBox(QStringLiteral(" Civilstand "), this), "gbCivilstand");
    // The three buttons share gbCivilstand as parent, which is what makes them exclude one
    // another; CheckCivilstand has to work around that to clear them all.
    auto radio = [this](const char* caption, const char* name) {
        return Named(new QRadioButton(QString::fromUtf8(caption), gbCivilstand), name, 1330);
    };
    rbGift = radio("Gift", "rbGift");
    rbUgift = radio("Ugift", "rbUgift");
    rbSamboende = radio("Samboende", "rbSamboende");
    checkboxGift =
        Named(new QCheckBox(QStringLiteral("Personerne er gift i hele indkomståret"), gbCivilstand),
              "checkboxGift", 1330);
    auto* civil = new QGridLayout(gbCivilstand);
    civil->addWidget(rbGift, 0, 0);
    civil->addWidget(rbUgift, 0, 1);
    civil->addWidget(rbSamboende, 0, 2);
    civil->addWidget(checkboxGift, 1, 0, 1, 3);
    QHBoxLayout* row = PanelRow(panelCivilstant);
    row->addWidget(gbCivilstand);
    row->addStretch();
    return panelCivilstant;
}

// Person 1 holds the CPR field and, for a company, the CVR field in the same place.
QWidget* TfKunde::BuildPersons() {
    panelPersoner = Named(new QFrame(this), "panelPersoner");
    gbPerson1 = Named(new QGroupBox(QStringLiteral(" Person 1 "), this), "gbPerson1");
    labCprPerson1 = Named(new QLabel(QStringLiteral("CPR-nummer"), gbPerson1), "labCprPerson1");
    labSeNummer = Named(new QLabel(QStringLiteral("CVR-nummer"), gbPerson1), "labSeNummer");
    exCPRPerson1 = Named(new TCPREdit(gbPerson1), "exCPRPerson1", 1331);
    exSEnr = Named(new TPBMaskEdit(gbPerson1), "exSEnr", 1431);
    // Digits in pairs; the blanks between them are no part of the number (SeNrText).
    exSEnr->setInputMask(QStringLiteral("00 00 00 00; "));
    labNavn1 = Named(new QLabel(QStringLiteral("Navn"), gbPerson1), "labNavn1");
    pbPerson1Navn = Named(new TPBEdit(gbPerson1), "pbPerson1Navn", 1371);
    labPerson1Alder = Named(new QLabel(gbPerson1), "labPerson1Alder");
    gbPerson2 = Named(new QGroupBox(QStringLiteral(" Person 2 "), this), "gbPerson2");
    labCprPerson2 = Named(new QLabel(QStringLiteral("CPR-nummer"), gbPerson2), "labCprPerson2");
    exCPRPerson2 = Named(new TCPREdit(gbPerson2), "exCPRPerson2", 1331);
    labNavn2 = Named(new QLabel(QStringLiteral("Navn"), gbPerson2), "labNavn2");
    pbPerson2Navn = Named(new TPBEdit(gbPerson2), "pbPerson2Navn", 1371);
    labPerson2Alder = Named(new QLabel(gbPerson2), "labPerson2Alder");
    for (TCPREdit* cpr : {exCPRPerson1, exCPRPerson2}) cpr->AllowEmpty = true;
    for (TPBEdit* name : {pbPerson1Navn, pbPerson2Navn}) name->setMaxLength(35);
    // Hidden until ShowAge has a text for them.
    for (QLabel* age : {labPerson1Alder, labPerson2Alder}) age->hide();

    auto* p1 = new QGridLayout(gbPerson1);
    // The CPR and CVR controls share the cells of row 0. cbBeskatningChange shows one pair and
    // hides the other, and ControlsToObj reads from that which number counts.
    p1->addWidget(labCprPerson1, 0, 0);
    p1->addWidget(labSeNummer, 0, 0);
    p1->addWidget(exCPRPerson1, 0, 1);
    p1->addWidget(exSEnr, 0, 1);
    p1->addWidget(labPerson1Alder, 0, 2);
    p1->addWidget(labNavn1, 1, 0);
    p1->addWidget(pbPerson1Navn, 1, 1, 1, 2);
    auto* p2 = new QGridLayout(gbPerson2);
    p2->addWidget(labCprPerson2, 0, 0);
    p2->addWidget(exCPRPerson2, 0, 1);
    p2->addWidget(labPerson2Alder, 0, 2);
    p2->addWidget(labNavn2, 1, 0);
    p2->addWidget(pbPerson2Navn, 1, 1, 1, 2);
    for (QGridLayout* g : {p1, p2}) g->setColumnStretch(2, 1);
    QHBoxLayout* row = PanelRow(panelPersoner);
    row->addWidget(gbPerson1, 1);
    row->addWidget(gbPerson2, 1);
    return panelPersoner;
}

// Address, telephone and e-mail, with the mail button under them.
QWidget* TfKunde::BuildAddress() {
    gbAdresse = Named(new QGroupBox(QStringLiteral(" Adresseoplysninger "), this), "gbAdresse");
    auto* address = new QVBoxLayout(gbAdresse);
    panelAdr = Named(new QFrame(gbAdresse), "panelAdr");
    auto* adr = new QGridLayout(panelAdr);
    adr->setContentsMargins(0, 0, 0, 0);
    adr->addWidget(new QLabel(QStringLiteral("Adresse"), panelAdr), 0, 0, Qt::AlignTop);
    int row = 0;
    // Each pair holds the address of a member pointer, so the loop both creates the edit and
    // stores it in its member. The rows run from 0 to 3 beside the one label.
    for (auto [edit, name] : {std::pair{&pbAdr1, "pbAdr1"}, std::pair{&pbAdr2, "pbAdr2"},
                              std::pair{&pbAdr3, "pbAdr3"}, std::pair{&pbAdr4, "pbAdr4"}}) {
        *edit = Named(new TPBEdit(panelAdr), name, 1301);
        (*edit)->setMaxLength(40);
        adr->addWidget(*edit, row++, 1);
    }
    address->addWidget(panelAdr);

    panelByTlfEmail = Named(new QFrame(gbAdresse), "panelByTlfEmail");
    auto* city = new QGridLayout(panelByTlfEmail);
    city->setContentsMargins(0, 0, 0, 0);
    cbPNr = Named(new TPostNrComboBox(panelByTlfEmail), "cbPNr", 1382);
    cbBy = Named(new TByNavnComboBox(panelByTlfEmail), "cbBy", 1329);
    pbTlf = Named(new TPBEdit(panelByTlfEmail), "pbTlf", 1399);
    pbEmail = Named(new TPBEdit(panelByTlfEmail), "pbEmail", 1404);
    auto label = [this](const char* text) {
        return new QLabel(QString::fromUtf8(text), panelByTlfEmail);
    };
    city->addWidget(label("Postnr."), 0, 0);
    city->addWidget(cbPNr, 0, 1);
    city->addWidget(label("By"), 0, 2);
    city->addWidget(cbBy, 0, 3);
    city->addWidget(label("Telefon"), 1, 0);
    city->addWidget(pbTlf, 1, 1, 1, 3);
    city->addWidget(label("Email"), 2, 0);
    city->addWidget(pbEmail, 2, 1, 1, 3);
    city->setColumnStretch(3, 1);
    address->addWidget(panelByTlfEmail);

    bSendMail = Named(new QPushButton(QStringLiteral("Send &mail"), gbAdresse), "bSendMail");
    // Stays off until the address passes LooksLikeEmail, checked on filling the page and on each
    // edit by the user.
    bSendMail->setEnabled(false);
    address->addLayout(ButtonRow({bSendMail}));
    return gbAdresse;
}

QWidget* TfKunde::BuildValuationPrinciple() {
    gbAndre = Named(new QGroupBox(QStringLiteral(" Andre faste oplysninger "), this), "gbAndre");
    auto* other = new QHBoxLayout(gbAndre);
    labVurderingsprincip =
        Named(new TLinkLabel(QStringLiteral("Vurderingsprincip"), gbAndre), "labVurderingsprincip");
    QPalette link = labVurderingsprincip->palette();
    link.setColor(QPalette::WindowText, Qt::blue);
    labVurderingsprincip->setPalette(link);
    other->addWidget(labVurderingsprincip);
    other->addWidget(new QLabel(
        QStringLiteral("(vedr. regnskabsmæssig værdiansættelse af værdipapirer)"), gbAndre));
    other->addStretch();
    return gbAndre;
}

// Tight rows, so the whole page fits a main window of 800 x 600 without scrolling.
void TfKunde::TightenLayouts(QLayout* page) {
    page->setContentsMargins(ScaleByDpi(6), ScaleByDpi(4), ScaleByDpi(6), ScaleByDpi(4));
    // Finds nested layouts too, but only those that exist by now. Margins are given only to
    // layouts on group boxes; those on the borderless frames keep the zero margins their builders
    // set, or the rows would be indented twice.
    for (QLayout* l : findChildren<QLayout*>()) {
        if (auto* grid = qobject_cast<QGridLayout*>(l)) grid->setVerticalSpacing(ScaleByDpi(2));
        if (auto* box = qobject_cast<QBoxLayout*>(l)) box->setSpacing(ScaleByDpi(3));
        if (l != page && l->parentWidget() && qobject_cast<QGroupBox*>(l->parentWidget()))
            l->setContentsMargins(ScaleByDpi(6), ScaleByDpi(4), ScaleByDpi(6), ScaleByDpi(4));
    }
}

void TfKunde::ConnectHandlers() {
    // currentIndexChanged also fires when code moves the index, so the flag keeps the handler
    // quiet while ObjToControls fills the page. In an integrated run it stays off afterwards too.
    connect(cbBeskatning, &QComboBox::currentIndexChanged, this, [this] {
        if (beskatningHandler_) cbBeskatningChange();
    });
    // clicked comes from the user and not from setChecked, so CheckCivilstand can set the buttons
    // without running rbClick.
    for (QRadioButton* rb : {rbGift, rbUgift, rbSamboende})
        connect(rb, &QRadioButton::clicked, this, [this] {
            if (radioHandlers_) rbClick();
        });
    // textEdited does not fire on setText, which is why ObjToControls sets the mail button itself.
    connect(pbEmail, &QLineEdit::textEdited, this, [this] { pbEmailKeyUp(); });
    connect(bSendMail, &QPushButton::clicked, this, [this] { bSendMailClick(); });
    connect(labVurderingsprincip, &TLinkLabel::clicked, this,
            [this] { labVurderingsprincipClick(); });
    deStartdato->AfterEnter = [this](QObject*) { deStartdatoEnter(); };
    for (QWidget* w :
         std::initializer_list<QWidget*>{deStartdato, exSEnr, exCPRPerson1, exCPRPerson2})
        w->installEventFilter(this);
}

// Turns the loss of focus of the four watched fields into FieldLeft. The event is passed on in
// every case, so the edits still do their own work on it.
bool TfKunde::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::FocusOut) return TfTreePnl::eventFilter(watched, e);
    // Another window coming up is no leaving of the field.
    const auto reason = static_cast<QFocusEvent*>(e)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return TfTreePnl::eventFilter(watched, e);
    if (watched == deStartdato)
        // After the date edit's own check, which is queued behind this event.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Two queued hops are needed. This filter runs before the edit handles the event,
                // so the first hop is queued ahead of the edit's check; the hop queued from inside
                // it lands behind. The order is first hop, date check, FieldLeft.
                QMetaObject::invokeMethod(
                    this, [this] { FieldLeft(deStartdato); }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    else if (auto* w = qobject_cast<QWidget*>(watched))
        FieldLeft(w);
    return TfTreePnl::eventFilter(watched, e);
}

void TfKunde::FieldLeft(QWidget* control) {
    if (control == exSEnr) exSEnrExit();
    if (control == exCPRPerson1) ShowAge(exCPRPerson1, labPerson1Alder);
    if (control == exCPRPerson2) ShowAge(exCPRPerson2, labPerson2Alder);
    if (control == deStartdato) deStartdatoExit();
}

// Without a host the run counts as not integrated, so the page can be edited.
bool TfKunde::IntegratedRun() const {
    CustomerPageHost* host = Host();
    return host && host->IntegratedRun();
}

// Goes by the text now in the combo, not by the stored customer, so it is right as soon as the
// user has changed the choice and before anything is stored.
bool TfKunde::IsCompany() const {
    return TrimBoth(Str(cbBeskatning->currentText())) == BeskatningToStr(bSelskab);
}

// The numbers are those of TKunde::Civilstand and of the button array in CheckCivilstand; the
// three must keep the same order. -1 means no button is checked, and ControlsToObj then leaves the
// stored value alone.
int TfKunde::CheckedCivilstand() const {
    if (rbGift->isChecked()) return 0;
    if (rbUgift->isChecked()) return 1;
    if (rbSamboende->isChecked()) return 2;
    return -1;
}

// 1 checks rbUgift, for example, while 3 or more clears all three buttons.
void TfKunde::CheckCivilstand(std::uint8_t civilstand) {
    QRadioButton* const buttons[] = {rbGift, rbUgift, rbSamboende};
    if (civilstand < 3) {
        buttons[civilstand]->setChecked(true);
        return;
    }
    // Qt does not let the checked button of an exclusive group be unchecked, so each is taken out
    // of the group for the moment it is cleared.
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
    // Button face in both modes, since the end date is never typed.
    PaintInput(deSlutdato, ButtonFaceColour());
}

// Fills the page in a fixed order: handlers off, the bound fields, the fields that depend on one
// another, then cbBeskatningChange by hand to fit the page to the taxation. Any object but a
// TKunde raises EInvalidCast before the page is touched.
void TfKunde::ObjToControls(TBusinessObj& obj) {
    auto* kunde = dynamic_cast<TKunde*>(&obj);
    if (!kunde) throw EInvalidCast(std::string("Invalid class typecast: ") + obj.ClassName());
    BoundKunde = kunde;
    // Zero while the page is being filled; rbClick asks about the data of person 2 only when it is
    // set again.
    ControlsReady = 0;
    CustomerPageHost* host = Host();
    PostByKomLink1.SetXMLFile(AddBackSlash(host ? host->SystemPath() : std::string()) +
                              kPostcodeFile);
    // The register has to be active before the postcode is looked up in it further down.
    PostByKomLink1.ActivateLink();
    radioHandlers_ = false;
    // The bound taxation field moves the combo; with the handler on, cbBeskatningChange would run
    // in the middle of the filling, before the other fields are in place.
    beskatningHandler_ = false;
    TfTreePnl::ObjToControls(obj);  // the bound fields

    CheckCivilstand(kunde->Civilstand);
    checkboxGift->setEnabled(kunde->Civilstand == 0);
    // Ticked only for a married customer with the flag stored. With Civilstand 1 and GiftHeleAaret
    // 1 the box is off and disabled, and the stored flag stays 1.
    checkboxGift->setChecked(kunde->Civilstand == 0 && kunde->GiftHeleAaret != 0);
    // The form that is shown is also written back, so the edit and the customer hold the same
    // number; ControlsToObj refills the edit from it for a person.
    kunde->SeNr = StoredSeNrShown(kunde->SeNr);
    exSEnr->setText(QStr(kunde->SeNr));
    // A postcode the register lacks is shown as stored, as is the town: showing changes nothing.
    const int postIndex = kunde->PostNr != 0 ? cbPNr->IndexOfText(PostNrText(kunde->PostNr)) : -1;
    // An index of -1 clears the choice first, so the text set on the next line does not stand
    // beside an old selection.
    cbPNr->SelectIndex(postIndex);
    if (postIndex < 0 && kunde->PostNr != 0) cbPNr->SetText(PostNrText(kunde->PostNr));
    cbBy->SetText(kunde->PostBy);
    bSendMail->setEnabled(LooksLikeEmail(Str(pbEmail->text())));
    // Called directly because the handler is off. For a person it also switches the radio handlers
    // on.
    cbBeskatningChange();
    if (!IntegratedRun()) {
        beskatningHandler_ = true;
    } else {
        for (QFrame* p :
             {panelBeskatningRegn, panelCivilstant, panelPersoner, panelAdr, panelByTlfEmail})
            DisablePanel(p);
        // Last, because UpdatePerson2, run through cbBeskatningChange, may have given the CPR
        // field of person 2 the colour of an open field.
        PaintControls(false);
    }
    ControlsReady = 1;
}

// Fits the page to the chosen taxation. A company shows the CVR pair and loses civil status and
// person 2; a person gets these back from the bound customer. The stored customer is not changed
// here, so switching to company and back brings person 2 back, as long as ControlsToObj has not
// stored the emptied edits in between.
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
            // Taken from the customer, so a civil status clicked but not yet stored gives way to
            // the stored one.
            CheckCivilstand(BoundKunde->Civilstand);
            checkboxGift->setEnabled(rbGift->isChecked());
            // Person 2 as stored, after a company emptied the edits.
            for (QWidget* w : std::initializer_list<QWidget*>{exCPRPerson2, pbPerson2Navn})
                RefillControl(w, *BoundKunde);
        }
        ShowAge(exCPRPerson2, labPerson2Alder);
        radioHandlers_ = true;
    }
    // After both branches, since it reads the taxation and the radio buttons they have just set.
    UpdatePerson2();
}

// Person 2 is open for a person who is married, cohabiting or without a civil status, and locked
// for a company or an unmarried person. The host is told the same answer. Before a customer is
// bound nothing is done.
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

// Whether checkboxGift is enabled tells what the status was before the click: enabled means it was
// married. Leaving that status parks the tick in GiftHeleAaret, and coming back reads it again, so
// a tick survives going from Gift to Samboende and back to Gift.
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
    // Asked only while person 2 is still open, so a second click on the same button does not ask
    // again, and only when there is a CPR number or a name to lose.
    if (exCPRPerson2->isEnabled() && ControlsReady && person2Data) {
        const int answer = ShowMessageDlgCentered(
            "Du har valgt ugift og person 2 vil derfor blive låst. Ønsker du at nulstille "
            "personens data?",
            mtWarning, mbYesNoCancel, this);
        if (answer == mrCancel) {
            rbGift->setChecked(true);
            // setChecked fires no clicked signal, so the handler is called by hand. The nested
            // call cannot ask again: rbUgift is no longer checked, and it leaves by the early
            // return above.
            rbClick();
            return;
        }
        // Yes empties the edits and the stored person alike. No keeps the data, and UpdatePerson2
        // below only locks it.
        if (answer == mrYes) {
            exCPRPerson2->clear();
            labPerson2Alder->clear();
            pbPerson2Navn->clear();
            if (BoundKunde) BoundKunde->DeletePersonData(pPerson2);
        }
    }
    UpdatePerson2();
}

// An empty age text hides the label, so nothing is shown for a number that gives no age.
void TfKunde::ShowAge(const TCPREdit* edit, QLabel* label) {
    const std::string text = AgeText(edit->CprText());
    label->setText(QStr(text));
    label->setVisible(!text.empty());
}

// The mask's separators are part of the edit's text: "12 34 56 78" gives "12345678", and an empty
// field gives an empty string.
std::string TfKunde::SeNrText() const {
    std::string text = Str(exSEnr->text());
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// Puts the text from SeNrOnExit back in the edit, so what is stored later is what the user sees
// after leaving the field.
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
    // Stores the page before the host is asked, without messages but with the focus moved to a
    // field in error.
    CommitData(true, true);
    if (CustomerPageHost* host = Host()) host->ShowValuationPrinciple();
}

// Kept as shown text: deStartdatoExit compares with it to see a change and puts it back when the
// user declines.
void TfKunde::deStartdatoEnter() {
    OldStartText = Str(deStartdato->displayText());
}

// Handles a changed start date. Empty or refused dates end early and leave OldStartText alone, so
// the next exit still compares with the last accepted start. An accepted date moves the end date
// along, after a question when modified prices of papers are in conflict with the new period end.
void TfKunde::deStartdatoExit() {
    const std::string text = Str(deStartdato->displayText());
    if (text == OldStartText) return;
    // A period needs its start: left empty, the field says so and keeps the focus; the end date
    // stays as it was.
    if (deStartdato->IsEmptyText()) {
        ShowMessageDlgCentered(TKunde::kStartdatoMangler, mtError, mbOK, this);
        deStartdato->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A date the edit refuses is no new start; the edit has taken the focus back.
    if (!deStartdato->CheckDate(true)) return;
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
        // A conflict without a single paper to list raises no question.
        ask = !papers.Empty();
    }
    // The box opens only when ask is set; otherwise the new start is accepted at once. Any answer
    // but Yes restores the old start and leaves the end date untouched.
    if (!ask || ShowMessageDlgCentered(PeriodChangeQuestion(oldStart, newStart, papers), mtWarning,
                                       mbYesNo, this) == mrYes)
        deSlutdato->SetDate(PeriodEndOf(newStart));
    else
        deStartdato->setText(QStr(OldStartText));
    // Runs after the answer, so a declined change that puts the stored start date back deletes
    // nothing.
    if (BoundKunde && deStartdato->Date() != BoundKunde->StartDato)
        BoundKunde->DeleteModificeretKurser(deSlutdato->Date());
    // Handled: a field finished in place and left later is no second change.
    OldStartText = Str(deStartdato->displayText());
}

void TfKunde::ControlsToObj(TBusinessObj& obj) {
    auto* kunde = dynamic_cast<TKunde*>(&obj);
    if (!kunde) return;
    // Compared before the bindings below store the new start date; after them the two would be
    // equal and the change would go unseen.
    if (deStartdato->Date() != kunde->StartDato) PeriodChanged = 1;
    // Each bound field on its own: a field that raises leaves the others stored.
    for (const TFieldBinding& b : Bindings()) Step([&] { b.ToObject(obj); });
    // Has to follow the bindings: they store the CPR edit of person 1, which is cleared again here
    // for a company.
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
        // An empty postcode is stored as 0. Text without leading digits makes stoi raise; Step
        // logs that, and the stored postcode stays.
        kunde->PostNr = postNr.empty() ? 0 : std::stoi(postNr);
    });
    Step([&] { kunde->PostBy = cbBy->Text(); });
    Step([&] {
        const int civilstand = CheckedCivilstand();
        if (civilstand >= 0) kunde->Civilstand = static_cast<std::uint8_t>(civilstand);
        // A disabled box is unticked only for show, so the stored flag is left as it is.
        if (checkboxGift->isEnabled()) kunde->GiftHeleAaret = checkboxGift->isChecked() ? 1 : 0;
    });
}

void TfKunde::ShowData() {
    TfTreePnl::ShowData();
    CustomerPageHost* host = Host();
    // The page is filled again when the host has a new customer marked, from the panel's current
    // business object.
    if (host && host->TakeNewCustomerMark()) ObjToControls(*BusinessObj());
}

// Runs in steps that each can stop the commit: the base commit, the CPR numbers typed here, the
// field still being edited, then the storing and the period checks. An integrated run ends after
// the base commit. When the period checks fail, the values are already in the customer.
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
            // Hidden, locked, empty and unchanged fields are passed over, so a stored number that
            // would fail the check does not block a commit when nobody has touched it.
            if (c.edit->isHidden() || !c.edit->isEnabled() || c.edit->IsEmptyText() ||
                c.edit->CprText() == c.stored)
                continue;
            if (!c.edit->Validate(silent)) {
                // Only for the silent case; otherwise Validate has set the focus itself.
                if (silent && focusOnError) FocusField(c.field);
                return false;
            }
        }
    }
    // The field being typed in counts as left, the focus staying in it.
    if (!FinishFieldEdit(silent)) return false;
    TBusinessObj& obj = BoundKunde ? *BoundKunde : *BusinessObj();
    ControlsToObj(obj);
    int errorFieldId = 0;
    ok = ValidateFields(obj, {kPeriodChecks}, 0, 0, silent, errorFieldId);
    if (!ok && focusOnError) FocusField(errorFieldId);
    return ok;
}

// The order matters. The period panel encloses the end date, so the end date is locked again after
// the panels are opened, and UpdatePerson2 comes last because PaintControls gives person 2 the
// colour of an open field whatever the civil status.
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

// The parent owns the panel and deletes it; with a null parent that falls to the caller.
TfTreePnl* CreateCustomerPanel(QWidget* parent) {
    return new TfKunde(parent);
}

}  // namespace lyro::app
