// The sale-simulation dialog: its controls and binding, the two lists, the radio rules, OK's
// checks with KeepOpen and the result 4, storing into the chosen share, Cancel.
#include "holdings/ui/simuladlg.h"

#include <QButtonGroup>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <utility>

#include "app/core/fieldtypes.h"
#include "app/core/messages.h"
#include "app/core/screen.h"
#include "domain/aktie.h"
#include "domain/edition.h"
#include "domain/kunde.h"
#include "holdings/core/ports.h"
#include "holdings/core/resultrules.h"
#include "store/util/clock.h"
#include "window/build.h"
#include "window/taborder.h"

namespace lyro::holdings {

namespace {

// Lets the user pick a share and enter a price or a wanted gain, a date and an interval for a
// simulated sale. ObjToControls fills two parallel lists, and equal positions in them mean the
// same share. Each radio click takes a snapshot of the controls with Form, lets a rule change it
// and writes it back with ShowForm. OK checks the same kind of snapshot, then closes through the
// base dialog, where ControlsToObj stores the inputs in the share found by its ISIN code. KeepOpen
// carries the verdict from btnOKClick to done, which turns the result into kSimulationAgain.
QLabel* Heading(QWidget* parent, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// Writes the value only when it changed, so that an edit keeps the text as typed.
void SetIfChanged(app::TPBNumEdit* edit, double value) {
    if (edit->Value() != value) edit->SetValue(value);
}

}  // namespace

TfSimula::TfSimula(QWidget* parent) : TfZazDlg(parent) {
    setObjectName(QStringLiteral("fSimula"));
    setWindowTitle(QStringLiteral("Simulation efter avance"));
    resize(app::ScaleByDpi(340), app::ScaleByDpi(365));
    HelpContext = 1022;
    pnNy->hide();

    cbFondskode = Named(new QComboBox(pnlClient), "cbFondskode", 1355);
    cbNavn = Named(new QComboBox(pnlClient), "cbNavn", 1378);
    rbForventetKurs = Named(new QRadioButton(QStringLiteral("Forventet kurs ved salg"), pnlClient),
                            "rbForventetKurs", 1385);
    pbKursSalg = Named(new app::TPBNumEdit(pnlClient), "pbKursSalg", 1385);
    rbOnsketAvan =
        Named(new QRadioButton(QStringLiteral("Ønsket avance"), pnlClient), "rbOnsketAvan", 1390);
    pbAvance = Named(new app::TPBNumEdit(pnlClient), "pbAvance", 1390);
    // A wanted gain may be negative, that is, a loss.
    pbAvance->AllowSign = true;
    deSimDato = Named(new app::TDateEd(pnlClient), "deSimDato", 1601);
    deSimDato->ErrorMessage = "Datoen er ygyldig";
    rbKursInterval =
        Named(new QRadioButton(QStringLiteral("Kurs interval"), pnlClient), "rbKursInterval", 1602);
    pbKursInterval = Named(new app::TPBNumEdit(pnlClient), "pbKursInterval", 1602);
    rbNominelInterval = Named(new QRadioButton(QStringLiteral("Nominel interval"), pnlClient),
                              "rbNominelInterval", 1603);
    pbNominelInterval = Named(new app::TPBNumEdit(pnlClient), "pbNominelInterval", 1603);

    // Two independent radio pairs.
    auto* choice = new QButtonGroup(this);
    // All four radio buttons have the same parent, so without groups Qt would let only one of them
    // be checked, and choosing an interval would clear the choice between price and gain.
    choice->addButton(rbForventetKurs);
    choice->addButton(rbOnsketAvan);
    auto* interval = new QButtonGroup(this);
    interval->addButton(rbKursInterval);
    interval->addButton(rbNominelInterval);

    auto* grid = new QGridLayout(pnlClient);
    grid->setContentsMargins(app::ScaleByDpi(12), app::ScaleByDpi(10), app::ScaleByDpi(12),
                             app::ScaleByDpi(10));
    grid->setVerticalSpacing(app::ScaleByDpi(6));
    // A caption uses the row as it stands and the control beside it moves the counter on, so both
    // land on one line. After the last pair the counter is 9, the first free row, which then takes
    // the spare height.
    int row = 0;
    grid->addWidget(Heading(pnlClient, "Vælg aktie til simulation:"), row++, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("ISIN-kode"), pnlClient), row, 0);
    grid->addWidget(cbFondskode, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Navn"), pnlClient), row, 0);
    grid->addWidget(cbNavn, row++, 1);
    grid->addWidget(Heading(pnlClient, "Angiv data til simulation:"), row++, 0, 1, 2);
    grid->addWidget(rbForventetKurs, row, 0);
    grid->addWidget(pbKursSalg, row++, 1);
    grid->addWidget(rbOnsketAvan, row, 0);
    grid->addWidget(pbAvance, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Forventet salgsdato"), pnlClient), row, 0);
    grid->addWidget(deSimDato, row++, 1);
    grid->addWidget(rbKursInterval, row, 0);
    grid->addWidget(pbKursInterval, row++, 1);
    grid->addWidget(rbNominelInterval, row, 0);
    grid->addWidget(pbNominelInterval, row++, 1);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    // The inputs are stored in the chosen share's simulation block.
    Bind(
        pbKursSalg, +[](const TAktie& a) { return a.Simulation.KursSalg; },
        +[](TAktie& a, double v) { a.Simulation.KursSalg = v; }, -1, app::kPriceType);
    // The plus sign turns each lambda into a plain function pointer, one to read the value from a
    // share and one to write it.
    Bind(
        pbAvance, +[](const TAktie& a) { return a.Simulation.OnsketAvance; },
        +[](TAktie& a, double v) { a.Simulation.OnsketAvance = v; });
    Bind(deSimDato, &SimDatoOf, &SetSimDato);
    Bind(
        pbKursInterval, +[](const TAktie& a) { return a.Simulation.KursInterval; },
        +[](TAktie& a, double v) { a.Simulation.KursInterval = v; }, -1, app::kIntervalType);
    Bind(
        pbNominelInterval, +[](const TAktie& a) { return a.Simulation.NominelInterval; },
        +[](TAktie& a, double v) { a.Simulation.NominelInterval = v; }, -1, app::kIntervalType);

    // The activated signal comes from a choice by the user, not from setCurrentIndex, so code that
    // moves the list calls the handler itself, as ObjToControls does.
    connect(cbFondskode, &QComboBox::activated, this, [this] { cbFondskodeChange(); });
    connect(cbNavn, &QComboBox::activated, this, [this] { cbNavnChange(); });
    connect(rbForventetKurs, &QRadioButton::clicked, this, [this] { rbForventetKursClick(); });
    connect(rbOnsketAvan, &QRadioButton::clicked, this, [this] { rbOnsketAvanClick(); });
    connect(rbKursInterval, &QRadioButton::clicked, this, [this] { rbKursIntervalClick(); });
    connect(rbNominelInterval, &QRadioButton::clicked, this, [this] { rbNominelIntervalClick(); });
    // Removes the connections made earlier from this button to the dialog, so that a click runs
    // btnCancelClick alone and not a second closing as well.
    disconnect(btnCancel, &QPushButton::clicked, this, nullptr);
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    // Tab in reading order, whatever order the controls were made in.
    OrderTabsByLayout(this);
}

// ChosenShare is set when the inputs are stored and reset when the dialog is filled, so the answer
// is empty in between, even though a share is selected in the list.
std::string TfSimula::ChosenIsin() const {
    return ChosenShare != nullptr ? ChosenShare->FondsKode : std::string();
}

// Prepares the dialog for a new showing: fills the lists with the shares of the checked persons,
// forgets the last choice and goes back to the expected price and the nominal interval. An object
// that is not a list leaves both lists empty.
void TfSimula::ObjToControls(TBusinessObj& obj) {
    // The edits are not filled from a share: they keep what was typed last time.
    cbFondskode->clear();
    cbNavn->clear();
    if (auto* list = dynamic_cast<TBusinessObjList*>(&obj)) {
        for (const TSimShare& s : SimulationShares(*list, Person1Checked(), Person2Checked())) {
            cbFondskode->addItem(QString::fromStdString(s.Isin));
            cbNavn->addItem(QString::fromStdString(s.Navn));
        }
    }
    ChosenShare = nullptr;
    KeepOpen = false;
    // The first share is chosen, or none (-1) when the list is empty. The call after it brings the
    // name list and the title into line.
    cbFondskode->setCurrentIndex(cbFondskode->count() > 0 ? 0 : -1);
    cbFondskodeChange();
    rbForventetKurs->setChecked(true);
    // Checking the button in code does not emit clicked, so the rule is run by hand to set which
    // fields are enabled.
    rbForventetKursClick();
    rbNominelInterval->setChecked(true);
    rbNominelIntervalClick();
    // Cleared last, so that filling the controls above does not count as a change by the user.
    Modified = false;
}

// Searches by ISIN code and not by list position, because the lists show the shares picked by
// SimulationShares and their positions need not match the business list. Gives null without a
// list, without a selection or when the code is not found.
TAktie* TfSimula::FindChosen() const {
    auto* list = dynamic_cast<TBusinessObjList*>(BusinessObj());
    if (list == nullptr || cbFondskode->currentIndex() < 0) return nullptr;
    const int index = TKunde::IndexOfIsin(*list, cbFondskode->currentText().toStdString());
    return index >= 0 ? list->ItemAs<TAktie>(index) : nullptr;
}

// The object passed in is ignored: the dialog is bound to the whole list, while the inputs belong
// to one share. That share is found here and handed to the base class, which runs the bindings on
// it. Without a share nothing is stored.
void TfSimula::ControlsToObj(TBusinessObj&) {
    TAktie* share = FindChosen();
    if (share == nullptr) return;
    ChosenShare = share;
    TfZazDlg::ControlsToObj(*share);
}

// Finishes a date still being typed, so that the code after it reads the entered value. The
// outcome is deliberately dropped; OK checks the date again through CheckSimulation.
void TfSimula::LeaveDateEdit() {
    if (deSimDato->hasFocus()) (void)FinishFieldEdit(true);
}

// More than a query: it may finish the date edit first, so that a date just typed is part of the
// answer.
bool TfSimula::IsModified() {
    LeaveDateEdit();
    return Modified;
}

// Makes the name list follow the ISIN list and forms the title from both texts. The name must be
// moved first, or the title would pair the new code with the old name. With no selection the title
// is empty.
void TfSimula::cbFondskodeChange() {
    const QSignalBlocker block(cbNavn);
    cbNavn->setCurrentIndex(cbFondskode->currentIndex());
    Title = cbFondskode->currentIndex() < 0
                ? std::string()
                : SimulationTitle(cbFondskode->currentText().toStdString(),
                                  cbNavn->currentText().toStdString());
}

void TfSimula::cbNavnChange() {
    {
        const QSignalBlocker block(cbFondskode);
        // Moves by position and not by text, so two shares with the same name stay distinct. The
        // title is then made in cbFondskodeChange, after the ISIN list has moved.
        cbFondskode->setCurrentIndex(cbNavn->currentIndex());
    }
    cbFondskodeChange();
}

// Copies values, choices and enabled states into a plain record, so that the rules and checks need
// no widgets.
TSimulationForm TfSimula::Form() const {
    TSimulationForm f;
    f.ForventetKurs = rbForventetKurs->isChecked();
    f.KursInterval = rbKursInterval->isChecked();
    f.KursSalg = pbKursSalg->Value();
    f.Avance = pbAvance->Value();
    f.SimDato = deSimDato->Date();
    f.KursIntervalValue = pbKursInterval->Value();
    f.NominelInterval = pbNominelInterval->Value();
    f.KursSalgEnabled = pbKursSalg->isEnabled();
    f.AvanceEnabled = pbAvance->isEnabled();
    f.KursIntervalRadioEnabled = rbKursInterval->isEnabled();
    f.KursIntervalEnabled = pbKursInterval->isEnabled();
    f.NominelEnabled = pbNominelInterval->isEnabled();
    f.DateEnabled = deSimDato->isEnabled();
    return f;
}

// Writes a record back to the controls. The date and its enabled state are read by Form but not
// written here, so a rule's change to them would not show. Setting the radio buttons does not emit
// clicked, so no rule is started again.
void TfSimula::ShowForm(const TSimulationForm& f) {
    rbForventetKurs->setChecked(f.ForventetKurs);
    rbOnsketAvan->setChecked(!f.ForventetKurs);
    rbKursInterval->setChecked(f.KursInterval);
    rbNominelInterval->setChecked(!f.KursInterval);
    SetIfChanged(pbKursSalg, f.KursSalg);
    SetIfChanged(pbAvance, f.Avance);
    SetIfChanged(pbKursInterval, f.KursIntervalValue);
    SetIfChanged(pbNominelInterval, f.NominelInterval);
    pbKursSalg->setEnabled(f.KursSalgEnabled);
    pbAvance->setEnabled(f.AvanceEnabled);
    rbKursInterval->setEnabled(f.KursIntervalRadioEnabled);
    pbKursInterval->setEnabled(f.KursIntervalEnabled);
    pbNominelInterval->setEnabled(f.NominelEnabled);
}

// The rule works on a copy, and the controls change only after it has finished.
void TfSimula::RunRule(void (*rule)(TSimulationForm&)) {
    TSimulationForm f = Form();
    rule(f);
    ShowForm(f);
}

void TfSimula::rbForventetKursClick() {
    RunRule(&ChooseForventetKurs);
}
void TfSimula::rbOnsketAvanClick() {
    RunRule(&ChooseOnsketAvance);
}
void TfSimula::rbKursIntervalClick() {
    RunRule(&ChooseKursInterval);
}
void TfSimula::rbNominelIntervalClick() {
    RunRule(&ChooseNominelInterval);
}

void TfSimula::btnOKClick() {
    LeaveDateEdit();
    KeepOpen = true;
    // The share is looked up afresh, since ChosenShare still holds the one stored last, or null.
    // FindChosen may pass null when nothing is selected.
    const TSimVerdict verdict =
        CheckSimulation(Form(), FindChosen(), NowOleDate(), TestSwitch != 0);
    KeepOpen = verdict.KeepOpen;
    if (!verdict.Message.empty()) {
        app::ShowMessageDlgCentered(verdict.Message, mtError, mbOK, this, 0);
        // Pairs the field named by the verdict with its control. A field that is not in the table
        // leaves the focus where it is.
        const std::pair<TSimField, QWidget*> controls[] = {
            {TSimField::Isin, cbFondskode},
            {TSimField::KursSalg, pbKursSalg},
            {TSimField::Avance, pbAvance},
            {TSimField::SimDato, deSimDato},
            {TSimField::KursInterval, pbKursInterval},
            {TSimField::NominelInterval, pbNominelInterval},
        };
        QWidget* focus = nullptr;
        for (const auto& [field, control] : controls)
            if (field == verdict.Focus) focus = control;
        if (focus != nullptr) focus->setFocus(Qt::OtherFocusReason);
    }
    // Whatever the checks found, OK closes through the close check (storing); the result
    // becomes 4 while the dialog is to come back.
    TfZazDlg::btnOKClick();
}

// Both flags are cleared before closing: Modified so that the inputs do not count as unsaved
// changes, and KeepOpen so that done leaves mrCancel as the result.
void TfSimula::btnCancelClick() {
    Modified = false;
    KeepOpen = false;
    done(mrCancel);
}

// Qt calls reject for the Escape key, which thus takes the same path as the Cancel button.
void TfSimula::reject() {
    btnCancelClick();
}

void TfSimula::done(int r) {
    TfZazDlg::done(r);
    // Must follow the base call, which sets the result itself. A dialog that is still visible was
    // not closed, so its result is left alone.
    if (KeepOpen && !isVisible()) setResult(kSimulationAgain);
}

}  // namespace lyro::holdings
