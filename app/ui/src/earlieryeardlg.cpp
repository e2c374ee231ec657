// The dialogs of earlier years' files over the core's rules: the preset from the customer
// file's OVERFOERSEL block, OK enabled only for files that fit, browsing with the installed
// open dialogs, and storing the two locations back into the customer file.
#include "app/ui/earlieryeardlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/screen.h"
#include "app/ui/basedlg.h"
#include "app/ui/dirdlg.h"
#include "app/ui/messagedlg.h"
#include "window/build.h"

namespace lyro::app {
namespace {

// Runs the open dialog for an edit: the year offset and the one offset accepted, the edit's
// text preset; a chosen file replaces the text.
void BrowseInto(TOpenPreviewDialog& dialog, QLineEdit* edit, int yearOffset) {
    dialog.SetPreviewYearOffset(yearOffset);
    dialog.SetPreviewYearSet({yearOffset});
    dialog.FileName = edit->text().toStdString();
    // A cancelled dialog leaves the edit as it was. A changed text fires textChanged, which both
    // dialogs wire to their UpdateOk, so the OK button follows by itself.
    if (dialog.Execute()) edit->setText(QString::fromStdString(dialog.FileName));
}

}  // namespace

// --- TfOverfoerData ---

TfOverfoerData::TfOverfoerData(QWidget* parent) : TfGABaseDialog(parent, bsDialog) {
    setObjectName(QStringLiteral("fOverfoerData"));
    setWindowTitle(QStringLiteral("Valg af fil hvorfra overførsel skal ske"));

    gbPlacering = Named(new QGroupBox(QStringLiteral(" Placering af tidligere årsfil "), this),
                        "gbPlacering");
    eFil = Named(new QLineEdit(gbPlacering), "eFil");
    btnGennemse = BrowseButton(gbPlacering, "btnGennemse");
    auto* row = new QHBoxLayout(gbPlacering);
    row->addWidget(eFil, 1);
    row->addWidget(btnGennemse);

    btnOK = StandardButton(this, "btnOK", QStringLiteral("&OK"));
    btnCancel = StandardButton(this, "btnCancel", QStringLiteral("&Annuller"));
    btnHelp = StandardButton(this, "btnHelp", QStringLiteral("&Hjælp"));
    btnHelp->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbPlacering);
    layout->addStretch(1);
    btnOK->setDefault(true);
    layout->addLayout(ButtonRow({btnOK, btnCancel, btnHelp}));
    resize(ScaleByDpi(460), ScaleByDpi(130));
    CentreOverMainForm(this);

    // The connection below is not made yet, so the button's first state has to be set by hand.
    UpdateOk();
    connect(eFil, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    connect(btnGennemse, &QPushButton::clicked, this, [this] { Browse(); });
    // The file is taken from the edit only here, so what was typed before a cancel never reaches
    // chosenFile_.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        chosenFile_ = eFil->text().toStdString();
        done(mrOk);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TfOverfoerData::~TfOverfoerData() = default;

// Presets the file LastYearFileOf finds, on the first show only: a later show of the same dialog
// keeps what the user typed. The customer file must therefore be set before the dialog is shown.
// An empty answer leaves the edit alone; a found file runs UpdateOk through textChanged.
void TfOverfoerData::showEvent(QShowEvent* e) {
    if (!activated_) {
        activated_ = true;
        const std::string last = LastYearFileOf(customerFile_);
        if (!last.empty()) eFil->setText(QString::fromStdString(last));
    }
    TfGABaseDialog::showEvent(e);
}

void TfOverfoerData::UpdateOk() {
    btnOK->setEnabled(NamesExistingFile(eFil->text().toStdString()));
}

void TfOverfoerData::Browse() {
    // The open dialog is made on the first browse and kept for the next ones. Creation can yield
    // null, and browsing then does nothing.
    if (!openDialog_) openDialog_ = CreateOpenPreviewDialog(TOpenDialogKind::Plain);
    if (!openDialog_) return;
    BrowseInto(*openDialog_, eFil, 1);
    UpdateOk();
}

std::optional<std::string> ChooseEarlierYearFile(const std::string& customerFile, QWidget* parent) {
    TfOverfoerData dlg(parent);
    // Set before exec, because showEvent reads it for the preset. Every answer but OK gives
    // nullopt.
    dlg.SetCustomerFile(customerFile);
    if (dlg.exec() != mrOk) return std::nullopt;
    return dlg.ChosenFile();
}

// --- TfTidligereFiler ---

TfTidligereFiler::TfTidligereFiler(int year, EarlierYearValidator validator,
                                   TOpenPreviewDialog* openDialog, QWidget* parent)
    : TfGABaseDialog(parent, bsDialog),
      year_(year),
      validator_(std::move(validator)),
      openDialog_(openDialog) {
    setObjectName(QStringLiteral("fTidligereFiler"));
    setWindowTitle(QStringLiteral("Tidligere års kundefiler"));
    HelpContext = 650;

    gbPlacering = Named(new QGroupBox(QStringLiteral(" Placering "), this), "gbPlacering");
    // The labels count back from the year passed in: for 2005 they read 2004 and 2003.
    labSidste = Named(new QLabel(QString::number(year - 1), gbPlacering), "labSidste");
    edSidste = Named(new QLineEdit(gbPlacering), "edSidste");
    btnSidste = BrowseButton(gbPlacering, "btnSidste");
    labForrige = Named(new QLabel(QString::number(year - 2), gbPlacering), "labForrige");
    edForrige = Named(new QLineEdit(gbPlacering), "edForrige");
    btnForrige = BrowseButton(gbPlacering, "btnForrige");
    auto* grid = new QGridLayout(gbPlacering);
    grid->addWidget(labSidste, 0, 0);
    grid->addWidget(edSidste, 0, 1);
    grid->addWidget(btnSidste, 0, 2);
    grid->addWidget(labForrige, 1, 0);
    grid->addWidget(edForrige, 1, 1);
    grid->addWidget(btnForrige, 1, 2);
    grid->setColumnStretch(1, 1);

    btnOK = StandardButton(this, "btnOK", QStringLiteral("OK"));
    btnCancel = StandardButton(this, "btnCancel", QStringLiteral("Annuller"));
    btnHelp = StandardButton(this, "btnHelp", QStringLiteral("Hjælp"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbPlacering);
    layout->addStretch(1);
    btnOK->setDefault(true);
    layout->addLayout(ButtonRow({btnOK, btnCancel, btnHelp}));
    resize(ScaleByDpi(480), ScaleByDpi(160));
    CentreOverMainForm(this);

    // The two files are judged together, so a change in either edit rechecks both.
    connect(edSidste, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    connect(edForrige, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    connect(btnSidste, &QPushButton::clicked, this, [this] { Browse(edSidste, 1); });
    connect(btnForrige, &QPushButton::clicked, this, [this] { Browse(edForrige, 0); });
    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { HelpClick(); });
}

TfTidligereFiler::~TfTidligereFiler() = default;

// Each setText that changes its edit runs UpdateOk, so the first one is judged beside the old
// second text; the second call, or showEvent, settles the button.
void TfTidligereFiler::SetFiles(const EarlierYearFiles& files) {
    edSidste->setText(QString::fromStdString(files.Sidste));
    edForrige->setText(QString::fromStdString(files.Forrige));
}

EarlierYearFiles TfTidligereFiler::Files() const {
    return {edSidste->text().toStdString(), edForrige->text().toStdString()};
}

// Setting an empty text in an empty edit fires no textChanged, and the constructor does not set
// the button either. Without the check here, a dialog with no presets would show OK in its default
// state.
void TfTidligereFiler::showEvent(QShowEvent* e) {
    UpdateOk();
    TfGABaseDialog::showEvent(e);
}

void TfTidligereFiler::UpdateOk() {
    btnOK->setEnabled(EarlierYearFilesAcceptable(Files(), year_, validator_));
}

// A dialog lent by the caller goes first and is not owned. Without one, a plain dialog is made on
// first use, owned by ownDialog_ and shared by both browse buttons. If there is none at all, the
// edit keeps its text.
void TfTidligereFiler::Browse(QLineEdit* edit, int yearOffset) {
    TOpenPreviewDialog* dialog = openDialog_;
    if (!dialog) {
        if (!ownDialog_) ownDialog_ = CreateOpenPreviewDialog(TOpenDialogKind::Plain);
        dialog = ownDialog_.get();
    }
    if (dialog) BrowseInto(*dialog, edit, yearOffset);
    UpdateOk();
}

// --- TTidligereFiler ---

std::unique_ptr<TOpenPreviewDialog> TTidligereFiler::CreateOpenDialog() {
    std::unique_ptr<TOpenPreviewDialog> dialog =
        CreateOpenPreviewDialog(TOpenDialogKind::CustomerPreview);
    // Null is a valid result: Execute passes it on, and TfTidligereFiler::Browse then tries a
    // plain dialog of its own.
    if (dialog) dialog->InitialDir = DataYearPath;
    return dialog;
}

// Returns false when the customer file does not exist or the dialog ends without OK, and otherwise
// the answer of StoreFiles, so false alone does not tell which of these happened.
bool TTidligereFiler::Execute(const std::string& fileName, int year) {
    if (!NamesExistingFile(fileName)) return false;
    const EarlierYearFiles files = InitialFiles(fileName, year);
    // Declared before the dialog, which keeps only the raw pointer: locals are destroyed in
    // reverse order, so the pointer holds for as long as dlg lives.
    const std::unique_ptr<TOpenPreviewDialog> openDialog = CreateOpenDialog();
    TfTidligereFiler dlg(year, ValidateEarlierYearFile, openDialog.get(), ProgramMainWindow());
    dlg.SetFiles(files);
    if (dlg.exec() != mrOk) return false;
    return StoreFiles(fileName, dlg.Files());
}

}  // namespace lyro::app
