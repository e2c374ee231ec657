// The system setup dialog over the preferences of app/core/syssetup.h.
#include "app/ui/syssetupdlg.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/core/messages.h"
#include "app/core/screen.h"
#include "app/core/setup.h"
#include "app/core/syssetup.h"
#include "window/build.h"

namespace lyro::app {
namespace {

// A layout constructed with the box as parent installs itself there, which is why callers can add
// widgets through layout() without keeping a pointer to it.
QGroupBox* SsGroup(QWidget* parent, const char* name, const QString& title) {
    auto* g = Named(new QGroupBox(title, parent), name);
    new QVBoxLayout(g);
    return g;
}

}  // namespace

// The setup object is borrowed and may be null. The dialog builds its controls first, then loads
// the stored values into them, and writes the six values back only in KVOk1Click.
TfSystemSetup::TfSystemSetup(TAnSetupObj* setup, QWidget* parent)
    : TfGABaseDialog(parent, bsDialog), setup_(setup) {
    setObjectName(QStringLiteral("fSystemSetup"));
    setWindowTitle(QStringLiteral("Systemopsætning"));
    HelpContext = 51300;

    gbKundedata = SsGroup(this, "gbKundedata", QStringLiteral(" Kundedata "));
    // The two radio buttons share a parent and are therefore mutually exclusive: a click on one
    // clears the other. This one gets its text further down.
    rbKundeliste = Named(new QRadioButton(gbKundedata), "rbKundeliste");
    rbDialog =
        Named(new QRadioButton(QStringLiteral("Brug alm. Fil åbn/Fil gem dialoger"), gbKundedata),
              "rbDialog");
    ChkTastNr =
        Named(new QCheckBox(QStringLiteral("&Indtast kundenummer ifm. kundevalg"), gbKundedata),
              "ChkTastNr");
    chkLbNrList =
        Named(new QCheckBox(QStringLiteral("Vælg kunde fra &løbenummerliste"), gbKundedata),
              "chkLbNrList");
    for (QWidget* w :
         std::initializer_list<QWidget*>{rbKundeliste, rbDialog, ChkTastNr, chkLbNrList})
        gbKundedata->layout()->addWidget(w);
    gbTabeller = SsGroup(this, "gbTabeller", QStringLiteral(" Indtastningstabeller "));
    // Its Alt letter is R: H is Hjælp's.
    chkHuskTabelopsaetning =
        Named(new QCheckBox(QStringLiteral("Husk senest valgte &række"), gbTabeller),
              "chkHuskTabelopsaetning");
    gbTabeller->layout()->addWidget(chkHuskTabelopsaetning);
    gbUdskrift = SsGroup(this, "gbUdskrift", QStringLiteral(" Udskrift "));
    chkHuskUdskrifter =
        Named(new QCheckBox(QStringLiteral("Husk til/-fravalg af udskrifter i udskriftmenuen"),
                            gbUdskrift),
              "chkHuskUdskrifter");
    gbUdskrift->layout()->addWidget(chkHuskUdskrifter);
    gbAntal = SsGroup(this, "gbAntal", QStringLiteral(" Antals angivelser "));
    chkVisPapirantal = Named(
        new QCheckBox(QStringLiteral("Vis antallet af papirer for hver enkelt modul"), gbAntal),
        "chkVisPapirantal");
    gbAntal->layout()->addWidget(chkVisPapirantal);

    KVOk1 = Named(new QPushButton(QStringLiteral("&OK"), this), "KVOk1");
    KVOk1->setDefault(true);
    KVCancel1 = Named(new QPushButton(QStringLiteral("Fortryd"), this), "KVCancel1");
    KVHelp1 = Named(new QPushButton(QStringLiteral("&Hjælp"), this), "KVHelp1");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {KVOk1, KVCancel1, KVHelp1}) {
        // Sizes are given in unscaled units and converted by ScaleByDpi, as is the size of the
        // dialog itself at the end.
        b->setFixedSize(ScaleByDpi(75), ScaleByDpi(25));
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    for (QGroupBox* g : {gbKundedata, gbTabeller, gbUdskrift, gbAntal}) layout->addWidget(g);
    layout->addStretch(1);
    layout->addLayout(buttons);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    RetDisFreecheck1 = PopupMenu1->addAction(QStringLiteral("Undgå DiskFree check"));
    RetDisFreecheck1->setObjectName(QStringLiteral("RetDisFreecheck1"));
    RetDisFreecheck1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F10));
    RetDisFreecheck1->setShortcutContext(Qt::WindowShortcut);
    // Adding the action to the dialog as well as to the popup menu makes Alt+F10 work while the
    // menu is closed. In the menu alone, the shortcut would have no link to this window.
    addAction(RetDisFreecheck1);
    connect(RetDisFreecheck1, &QAction::triggered, this, [this] { RetDisFreecheck1Click(); });
    connect(KVOk1, &QPushButton::clicked, this, [this] { KVOk1Click(); });
    connect(KVCancel1, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(KVHelp1, &QPushButton::clicked, this, [this] { HelpClick(); });
    // clicked comes from the user's clicks and not from setChecked, so the loading below must call
    // UpdateListBoxes itself.
    connect(rbKundeliste, &QRadioButton::clicked, this, [this] { UpdateListBoxes(); });
    connect(rbDialog, &QRadioButton::clicked, this, [this] { UpdateListBoxes(); });

    // Loading.
    rbKundeliste->setText(QStringLiteral("Brug LY:Duderuvavo Kundeliste"));
    const TSystemSetupValues v = LoadSystemSetup();
    ChkTastNr->setChecked(v.TastNummer);
    chkLbNrList->setChecked(v.LbNrList);
    chkHuskTabelopsaetning->setChecked(v.HuskTabel);
    chkHuskUdskrifter->setChecked(v.HuskValgteUdskrifter);
    chkVisPapirantal->setChecked(v.VisPapirantal);
    // When the choice is not allowed, both buttons are locked but still show the stored setting,
    // and OK stores that same setting again.
    rbKundeliste->setEnabled(v.ChoiceAllowed);
    rbDialog->setEnabled(v.ChoiceAllowed);
    rbKundeliste->setChecked(v.BrugKundeliste);
    // Set as the opposite of the other button, so that one of the two is checked from the start.
    rbDialog->setChecked(!v.BrugKundeliste);
    // Needs the radio buttons in their loaded state, so it comes after them. Called earlier, it
    // would show or hide the customer number boxes by the wrong choice.
    UpdateListBoxes();

    resize(ScaleByDpi(471), ScaleByDpi(330));
}

// The two boxes apply to the customer list alone and disappear when file dialogs are chosen. Their
// check marks are left as they are, so switching back brings the same choices up again, and
// KVOk1Click stores them even while hidden.
void TfSystemSetup::UpdateListBoxes() {
    const bool list = rbKundeliste->isChecked();
    for (QCheckBox* c : {ChkTastNr, chkLbNrList}) {
        c->setVisible(list);
        c->setEnabled(list);
    }
}

// Collects the state of the controls and stores it before closing. Fortryd goes straight to
// done(mrCancel), so changes made in the controls are then dropped.
void TfSystemSetup::KVOk1Click() {
    TSystemSetupValues v;
    v.BrugKundeliste = rbKundeliste->isChecked();
    v.TastNummer = ChkTastNr->isChecked();
    v.LbNrList = chkLbNrList->isChecked();
    v.HuskTabel = chkHuskTabelopsaetning->isChecked();
    v.HuskValgteUdskrifter = chkHuskUdskrifter->isChecked();
    v.VisPapirantal = chkVisPapirantal->isChecked();
    // A local copy of the pointer lets the callback capture just that and not the dialog. With no
    // setup object the data path is empty and the callback does nothing.
    TAnSetupObj* setup = setup_;
    StoreSystemSetup(v, setup ? setup->GetDataPath() : std::string(), [setup] {
        if (setup) setup->EditPaths();
    });
    done(mrOk);
}

// Takes effect as soon as the user answers yes. It is not among the values gathered by KVOk1Click,
// so leaving the dialog with Fortryd does not undo it. Any other answer changes nothing.
void TfSystemSetup::RetDisFreecheck1Click() {
    if (ShowMessageDlgCentered("Skal check af diskplads slås fra, ved kopiering af filer?",
                               mtConfirmation, mbYesNo, this) == mrYes)
        DisableFreeDiskCheck();
}

void TfSystemSetup::contextMenuEvent(QContextMenuEvent* e) {
    // popup() returns at once and the choice arrives through the action's triggered signal. It
    // expects screen coordinates, hence globalPos().
    PopupMenu1->popup(e->globalPos());
}

}  // namespace lyro::app
