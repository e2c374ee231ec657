// The start-up comparison's dialog "Kontrol af stihenvisninger": the old and current paths,
// what each action puts in the combos, editing only for "Ret stihenvisninger" (the old paths
// only with write access to KVDATA.INI), and the form's height by the panels it shows.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/core/screen.h"
#include "app/ui/basedlg.h"
#include "app/ui/controls.h"
#include "app/ui/dirdlg.h"
#include "app/ui/historyctl.h"
#include "app/ui/messagedlg.h"
#include "app/ui/pathdialogs.h"
#include "window/build.h"

namespace lyro::app {
namespace {

// Lets the user settle a difference between two sets of folder paths and hands the outcome back as
// an OldPathsChoice. ShowOldPathsDialog sets the check box, calls Init and runs the dialog; Init
// keeps the starting values in initial_, and rgActionClick derives the combo texts from them
// whenever an action is clicked. A browse button fills one combo and then lets CheckOk decide
// whether OK can be pressed. The flags archivesDiffer_ and writeAccess_, set by Init, govern which
// panels are visible, which fields can be edited and how tall the form is, so Init has to run
// before the dialog is shown.
constexpr int kRetStierHeight = 470;
constexpr int kWarningHeight = 44;
constexpr int kArchivePanelHeight = 84;
// The test subfolder of the comparison's path checks.
constexpr const char* kRetStierTestFolder = "$2$0$0$5$";

// The position in this array becomes the radio button's id, which rgActionClick casts straight to
// OldPathsAction, so the order must match the values of that enum.
const char* const kActionTexts[] = {"Foretag intet", "Brug de gamle stihenvisninger",
                                    "Brug de aktuelle stihenvisninger", "Ret stihenvisninger"};

// A group of the two path rows "Til og med 2004:" and "Fra og med 2005:".
QGroupBox* PathGroup(QWidget* parent, const char* name, const QString& title, THistoryCombo*& old,
                     QPushButton*& oldBtn, THistoryCombo*& current, QPushButton*& currentBtn,
                     const char* const names[4]) {
    auto* g = Named(new QGroupBox(title, parent), name);
    // The names come in pairs, combo then button, first for the upper row and then for the lower;
    // the widgets go back to the caller through the reference parameters.
    old = Named(new THistoryCombo(g), names[0]);
    oldBtn = BrowseButton(g, names[1], 23);
    current = Named(new THistoryCombo(g), names[2]);
    currentBtn = BrowseButton(g, names[3], 23);
    auto* grid = new QGridLayout(g);
    grid->setContentsMargins(ScaleByDpi(8), ScaleByDpi(4), ScaleByDpi(8), ScaleByDpi(4));
    grid->setVerticalSpacing(ScaleByDpi(2));
    LabelledGridRow(grid, 0, QStringLiteral("Til og med 2004:"), {old, oldBtn});
    LabelledGridRow(grid, 1, QStringLiteral("Fra og med 2005:"), {current, currentBtn});
    grid->setColumnStretch(1, 1);
    return g;
}

}  // namespace

TfRetStihenvisninger::TfRetStihenvisninger(QWidget* parent) : TfGABaseDialog(parent, bsDialog) {
    setObjectName(QStringLiteral("fRetStihenvisninger"));
    setWindowTitle(QStringLiteral("Kontrol af stihenvisninger"));
    HelpContext = 53730;
    ScreenCentred = true;

    lblHeading = new QLabel(
        QStringLiteral("Der er fundet en uoverensstemmelse mellem de aktuelle stihenvisninger og "
                       "de stihenvisninger, der blev brugt i ældre årgange af programmet. Ønsker "
                       "du at tilpasse stihenvisningerne?"),
        this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setWordWrap(true);

    pnlWarning = new QFrame(this);
    pnlWarning->setObjectName(QStringLiteral("pnlWarning"));
    // The fixed height also sets maximumHeight, which ShownHeight subtracts when this panel is
    // hidden.
    pnlWarning->setFixedHeight(ScaleByDpi(kWarningHeight));
    auto* warning = new QLabel(
        QStringLiteral("Du har ikke rettigheder til at rette i den fil, hvor stihenvisningerne til "
                       "de gamle udgaver af programmet blev gemt. Kontakt din systemadministrator "
                       "for hjælp."),
        pnlWarning);
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: #a00000;"));
    (new QVBoxLayout(pnlWarning))->addWidget(warning);
    pnlWarning->layout()->setContentsMargins(0, 0, 0, 0);

    static const char* const dataNames[4] = {"cbData2004", "btnData2004", "cbData2005",
                                             "btnData2005"};
    gbDatasti = PathGroup(this, "gbDatasti", QStringLiteral(" Datasti "), cbData2004, btnData2004,
                          cbData2005, btnData2005, dataNames);
    pnlArkivsti = new QFrame(this);
    pnlArkivsti->setObjectName(QStringLiteral("pnlArkivsti"));
    // Fixed for the same reason as pnlWarning: ShownHeight takes this height off when the archive
    // paths agree.
    pnlArkivsti->setFixedHeight(ScaleByDpi(kArchivePanelHeight));
    static const char* const archiveNames[4] = {"cbArkiv2004", "btnArkiv2004", "cbArkiv2005",
                                                "btnArkiv2005"};
    auto* archiveGroup =
        PathGroup(pnlArkivsti, "gbArkivsti", QStringLiteral(" Arkivsti "), cbArkiv2004,
                  btnArkiv2004, cbArkiv2005, btnArkiv2005, archiveNames);
    (new QVBoxLayout(pnlArkivsti))->addWidget(archiveGroup);
    pnlArkivsti->layout()->setContentsMargins(0, 0, 0, 0);

    rgAction = new QGroupBox(QStringLiteral(" Handling "), this);
    rgAction->setObjectName(QStringLiteral("rgAction"));
    rgActionItems = new QButtonGroup(rgAction);
    auto* items = new QVBoxLayout(rgAction);
    items->setSpacing(0);
    items->setContentsMargins(ScaleByDpi(8), ScaleByDpi(2), ScaleByDpi(8), ScaleByDpi(2));
    // The loop index serves as button id, so ids run from 0 to 3 in the order of kActionTexts.
    for (int i = 0; i < 4; ++i) {
        auto* item = new QRadioButton(QString::fromUtf8(kActionTexts[i]), rgAction);
        rgActionItems->addButton(item, i);
        items->addWidget(item);
    }
    // One button has to be checked from the start, since checkedId() gives -1 for a group without
    // a checked button and that is no OldPathsAction.
    rgActionItems->button(0)->setChecked(true);

    cbAskAgain = new QCheckBox(QStringLiteral("Kontroller igen ved næste programstart"), this);
    cbAskAgain->setObjectName(QStringLiteral("cbAskAgain"));
    cbAskAgain->setToolTip(QStringLiteral(
        "Denne dialog vises kun, hvis der er konstateret en forskel i stihenvisningerne."));
    cbAskAgain->setChecked(true);

    KVOk1 = DialogButton<TKVBmpBtn>(this, "KVOk1", QStringLiteral("OK"));
    KVOk1->setDefault(true);
    KVHelp1 = DialogButton<TKVBmpBtn>(this, "KVHelp1", QStringLiteral("&Hjælp"));
    KVCancel1 = DialogButton<TKVBmpBtn>(this, "KVCancel1", QStringLiteral("Annuller"));
    for (TKVBmpBtn* b : {KVOk1, KVHelp1, KVCancel1}) b->SetBounds(0, 0, 75, 25);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(ScaleByDpi(4));
    layout->addWidget(lblHeading);
    layout->addWidget(pnlWarning);
    layout->addWidget(gbDatasti);
    layout->addWidget(pnlArkivsti);
    layout->addWidget(rgAction);
    layout->addWidget(cbAskAgain);
    // The stretch takes up spare height, so the panels stay together at the top and the buttons at
    // the foot.
    layout->addStretch(1);
    layout->addLayout(ButtonRow({KVOk1, KVHelp1, KVCancel1}));
    // This is the height with both optional panels in view; showEvent replaces it with the one for
    // the panels actually shown.
    resize(ScaleByDpi(520), ScaleByDpi(kRetStierHeight));

    // idClicked comes from user clicks and not from setChecked, which is why Init calls
    // rgActionClick itself.
    connect(rgActionItems, &QButtonGroup::idClicked, this, [this] { rgActionClick(); });
    // The flag tells BrowseFolder to convert the chosen folder with ConvertToOld; it is true for
    // the two 2004 combos and false for the 2005 ones.
    connect(btnData2004, &QPushButton::clicked, this, [this] { BrowseFolder(cbData2004, true); });
    connect(btnData2005, &QPushButton::clicked, this, [this] { BrowseFolder(cbData2005, false); });
    connect(btnArkiv2004, &QPushButton::clicked, this, [this] { BrowseFolder(cbArkiv2004, true); });
    connect(btnArkiv2005, &QPushButton::clicked, this,
            [this] { BrowseFolder(cbArkiv2005, false); });
    connect(KVOk1, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(KVCancel1, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(KVHelp1, &QPushButton::clicked, this, [this] { HelpClick(); });
}

// Takes the current data path before the old one, while the archive paths come old first; a caller
// that swaps two of these strings gets no help from the compiler.
void TfRetStihenvisninger::Init(const std::string& oldArchive, const std::string& currentArchive,
                                const std::string& currentData, const std::string& oldData,
                                bool archivesDiffer, bool writeAccess) {
    // The values follow the member order of OldPathsChoice, so the data paths change places here.
    // The check box is read at this moment and must have its state before Init is called.
    initial_ = {oldArchive, currentArchive, oldData, currentData, cbAskAgain->isChecked()};
    archivesDiffer_ = archivesDiffer;
    writeAccess_ = writeAccess;
    if (archivesDiffer) {
        cbArkiv2004->setEditText(QString::fromStdString(oldArchive));
        cbArkiv2005->setEditText(QString::fromStdString(currentArchive));
    }
    cbData2004->setEditText(QString::fromStdString(oldData));
    cbData2005->setEditText(QString::fromStdString(currentData));
    rgActionItems->button(static_cast<int>(OldPathsAction::Nothing))->setChecked(true);
    // Brings the texts and the enabled states in line with the action just checked.
    rgActionClick();
}

// Reads the combos as they stand, typed text included, in the order old archive, current archive,
// old data, current data.
OldPathsChoice TfRetStihenvisninger::Choice() const {
    return {cbArkiv2004->currentText().toStdString(), cbArkiv2005->currentText().toStdString(),
            cbData2004->currentText().toStdString(), cbData2005->currentText().toStdString(),
            cbAskAgain->isChecked()};
}

// Recomputes the texts from initial_ and not from the combos, so what was typed under one action
// is dropped at the next click, even a second click on the same action.
void TfRetStihenvisninger::rgActionClick() {
    const auto action = static_cast<OldPathsAction>(rgActionItems->checkedId());
    // The archive combos stay as Init left them while the archives are the same.
    const OldPathsChoice c = OldPathsForAction(action, initial_, writeAccess_);
    cbData2004->setEditText(QString::fromStdString(c.OldData));
    cbData2005->setEditText(QString::fromStdString(c.CurData));
    if (archivesDiffer_) {
        cbArkiv2004->setEditText(QString::fromStdString(c.OldArchive));
        cbArkiv2005->setEditText(QString::fromStdString(c.CurArchive));
    }
    const bool editing = action == OldPathsAction::Edit;
    for (QWidget* w : {static_cast<QWidget*>(cbData2005), static_cast<QWidget*>(btnData2005),
                       static_cast<QWidget*>(cbArkiv2005), static_cast<QWidget*>(btnArkiv2005)})
        w->setEnabled(editing);
    // The old side needs both the edit action and write access; the current side above needs the
    // action alone.
    for (QWidget* w : {static_cast<QWidget*>(cbData2004), static_cast<QWidget*>(btnData2004),
                       static_cast<QWidget*>(cbArkiv2004), static_cast<QWidget*>(btnArkiv2004)})
        w->setEnabled(editing && writeAccess_);
}

// Starts from the full height and takes off each hidden panel. In unscaled units, with write
// access and equal archives, that is 470 - 44 - 84 = 342; without write access and with differing
// archives it stays 470.
int TfRetStihenvisninger::ShownHeight() const {
    int height = ScaleByDpi(kRetStierHeight);
    if (writeAccess_) height -= pnlWarning->maximumHeight();
    if (!archivesDiffer_) height -= pnlArkivsti->maximumHeight();
    return height;
}

void TfRetStihenvisninger::showEvent(QShowEvent* e) {
    // Visibility and height are settled before the base class handles the event, so it works with
    // the final size.
    pnlWarning->setVisible(!writeAccess_);
    pnlArkivsti->setVisible(archivesDiffer_);
    setFixedHeight(ShownHeight());
    TfGABaseDialog::showEvent(e);
}

// Starts browsing from the combo's present text and writes back a folder if the user accepts one.
// A cancelled browse leaves the text alone, but CheckOk runs either way.
void TfRetStihenvisninger::BrowseFolder(QComboBox* combo, bool oldForm) {
    TDirDlg dirDlg;
    dirDlg.DirStr = BrowseStartFolder(combo->currentText().toStdString());
    if (dirDlg.Execute())
        combo->setEditText(
            QString::fromStdString(oldForm ? ConvertToOld(dirDlg.DirStr) : dirDlg.DirStr));
    CheckOk();
}

// Both pairs, old data with old archive and current data with current archive, must pass. The
// second pair is not tested once the first has failed, as && stops there.
void TfRetStihenvisninger::CheckOk() {
    const auto text = [](const QComboBox* c) { return c->currentText().toStdString(); };
    KVOk1->setEnabled(
        PathsAcceptable(text(cbData2004), text(cbArkiv2004), true, kRetStierTestFolder) &&
        PathsAcceptable(text(cbData2005), text(cbArkiv2005), true, kRetStierTestFolder));
}

// Returns true after OK, with choice replaced by the dialog's values. On any other result choice
// is left untouched, so the caller can go on using it.
bool ShowOldPathsDialog(OldPathsChoice& choice, bool archivesDiffer, bool writeAccess) {
    TfRetStihenvisninger dlg(ProgramMainWindow());
    // Must come before Init, which copies the check box's state into initial_.
    dlg.cbAskAgain->setChecked(choice.AskAgain);
    dlg.Init(choice.OldArchive, choice.CurArchive, choice.CurData, choice.OldData, archivesDiffer,
             writeAccess);
    if (dlg.exec() != mrOk) return false;
    choice = dlg.Choice();
    return true;
}

}  // namespace lyro::app
