// The run-number dialogs over the core's rules (TLbNrValgCore): the window fills its list and
// enables its buttons as the core says and forwards the choices, new numbers, comments and
// deletions to it.
#include "app/ui/lbnrdlg.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/messages.h"
#include "app/core/screen.h"
#include "app/core/useraction.h"
#include "app/ui/basedlg.h"
#include "app/ui/dirdlg.h"
#include "app/ui/messagedlg.h"

namespace lyro::app {

namespace {

// Shared by the new and the edit dialog through CommentEdit, so both accept comments of the same
// length. Qt counts UTF-16 units here, while Comment() returns UTF-8, where a letter such as ø
// takes two bytes; the returned string can therefore hold more than 255 bytes.
constexpr int kCommentMaxLength = 255;

// The parent owns the returned field. The text is set before the limit, and Qt applies a new limit
// to text already present, so a longer comment is cut to the first 255 units when the dialog
// opens.
QLineEdit* CommentEdit(QWidget* parent, const std::string& text) {
    auto* e = new QLineEdit(QString::fromStdString(text), parent);
    e->setObjectName(QStringLiteral("edKommentar"));
    e->setMaxLength(kCommentMaxLength);
    e->setMinimumWidth(ScaleByDpi(260));
    return e;
}

}  // namespace

// --- Opret løbenummer ---

TfLbNrNew::TfLbNrNew(QWidget* parent, const std::vector<int>& offered, int preselected)
    : TfGABaseDialog(parent, bsDialog), offered_(offered) {
    setObjectName(QStringLiteral("fLbNrNew"));
    setWindowTitle(QStringLiteral("Opret løbenummer"));
    HelpContext = 54400;
    auto* client = new QWidget(this);
    cbxLbNr = new QComboBox(client);
    cbxLbNr->setObjectName(QStringLiteral("cbxLbNr"));
    cbxLbNr->setEditable(true);
    // Enter in an editable combo box would otherwise add the typed text as a new item, and the
    // drop-down would no longer show just the offered numbers.
    cbxLbNr->setInsertPolicy(QComboBox::NoInsert);
    for (int n : offered) cbxLbNr->addItem(QString::number(n));
    // In an editable box this only fills the text field, so the preselected number need not be in
    // the list. The check on OK decides whether it is accepted.
    cbxLbNr->setCurrentText(QString::number(preselected));
    edKommentar = CommentEdit(client, "");
    auto* form = new QFormLayout(client);
    form->addRow(QStringLiteral("Løbe-nr.:"), cbxLbNr);
    form->addRow(QStringLiteral("Kommentar:"), edKommentar);
    const TButtonBar bar =
        LayOutShellDialog(*this, client, {"pnBottom", "OKBtn", "CancelBtn", "HelpBtn"});
    OKBtn = bar.ok;
    bar.help->setText(QStringLiteral("&Hjælp"));
    // Only a free number of those offered can be made.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        // With 3, 4 and 7 offered, " 4 " is read as 4 and accepted, while 5 is refused. "abc" is
        // read as 0, which is not among the three, and is refused by the same test. After the
        // warning the dialog stays open with the text as typed.
        if (std::find(offered_.begin(), offered_.end(), Number()) == offered_.end()) {
            ShowMessageDlgCentered("Vælg et af de ledige løbenumre", TMsgDlgType::mtWarning, mbOK,
                                   static_cast<QWidget*>(this));
            cbxLbNr->setFocus();
            return;
        }
        done(mrOk);
    });
}

// Reads the text field rather than the chosen item, since the number may be typed. Empty text,
// letters and values too large for an int all give 0.
int TfLbNrNew::Number() const {
    bool ok = false;
    const int n = cbxLbNr->currentText().trimmed().toInt(&ok);
    return ok ? n : 0;
}

std::string TfLbNrNew::Comment() const {
    return edKommentar->text().toStdString();
}

// --- Rediger kommentar til løbenummer ---

TfLbNrEdit::TfLbNrEdit(QWidget* parent, int number, const std::string& comment)
    : TfGABaseDialog(parent, bsDialog) {
    setObjectName(QStringLiteral("fLbNrEdit"));
    setWindowTitle(QStringLiteral("Rediger kommentar til løbenummer"));
    HelpContext = 54500;
    auto* client = new QWidget(this);
    edLbNr = new QLineEdit(QString::number(number), client);
    edLbNr->setObjectName(QStringLiteral("edLbNr"));
    // The number is shown for reference only; OK passes on nothing but the comment.
    edLbNr->setEnabled(false);
    edKommentar = CommentEdit(client, comment);
    auto* form = new QFormLayout(client);
    form->addRow(QStringLiteral("Løbe-nr.:"), edLbNr);
    form->addRow(QStringLiteral("Kommentar:"), edKommentar);
    const TButtonBar bar =
        LayOutShellDialog(*this, client, {"pnBottom", "OKBtn", "CancelBtn", "HelpBtn"});
    bar.help->setText(QStringLiteral("&Hjælp"));
    // Commit runs while the dialog is still open, and a false result keeps it open with the text
    // intact. With no Commit set, OK simply closes with mrOk and the caller can read Comment()
    // afterwards.
    connect(bar.ok, &QPushButton::clicked, this, [this] {
        if (Commit && !Commit(Comment())) {
            edKommentar->setFocus();
            return;
        }
        done(mrOk);
    });
}

std::string TfLbNrEdit::Comment() const {
    return edKommentar->text().toStdString();
}

// --- Vælg løbenummer ---

TfLbNrValg::TfLbNrValg(QWidget* owner, TLbNrOperations operations)
    : TfGABaseDialog(owner, bsDialog), core_(std::move(operations)) {
    setObjectName(QStringLiteral("fLbNrValg"));
    setWindowTitle(QStringLiteral("Vælg løbenummer"));
    HelpContext = 54300;
    ScreenCentred = true;
    auto* client = new QWidget(this);
    auto* label = new QLabel(QStringLiteral("Løbe-nr. / Kommentar"), client);
    lbLbNr = new QListWidget(client);
    lbLbNr->setObjectName(QStringLiteral("lbLbNr"));
    // The rows are sorted by their text, so a row's position says nothing about its place in the
    // core's Items(). That is why each row carries its number under Qt::UserRole.
    lbLbNr->setSortingEnabled(true);
    lbLbNr->setMinimumSize(ScaleByDpi(260), ScaleByDpi(150));
    bNy = StandardButton(client, "bNy", QStringLiteral("&Ny"));
    bRediger = StandardButton(client, "bRediger", QStringLiteral("&Rediger"));
    bSlet = StandardButton(client, "bSlet", QStringLiteral("&Slet"));
    auto* grid = new QGridLayout(client);
    grid->addWidget(label, 0, 0);
    grid->addWidget(lbLbNr, 1, 0, 4, 1);
    grid->addWidget(bNy, 1, 1);
    grid->addWidget(bRediger, 2, 1);
    grid->addWidget(bSlet, 3, 1);
    // The list spans rows 1 to 4 and the buttons take 1 to 3. The empty row 4 takes the spare
    // height, which keeps the buttons together at the top.
    grid->setRowStretch(4, 1);
    const TButtonBar bar =
        LayOutShellDialog(*this, client, {"pnBottom", "OKBtn", "CancelBtn", "HelpBtn"});
    OKBtn = bar.ok;
    CancelBtn = bar.cancel;
    HelpBtn = bar.help;
    HelpBtn->setText(QStringLiteral("&Hjælp"));

    // Closing with OK does not require a selected number. QtRunNumberDialogRunner::Run checks that
    // afterwards and treats 0 as no choice.
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(lbLbNr, &QListWidget::itemDoubleClicked, this, [this] { done(mrOk); });
    // Passes the user's move in the list on to the core, which holds the real selection. While
    // Fill rebuilds the rows, filling_ keeps changes of current row from overwriting that
    // selection. A row of -1 means no current row, for which item() would return null.
    connect(lbLbNr, &QListWidget::currentRowChanged, this, [this](int row) {
        if (filling_ || row < 0) return;
        core_.Select(lbLbNr->item(row)->data(Qt::UserRole).toInt());
        SetButtons();
    });
    connect(bNy, &QPushButton::clicked, this, [this] { NewClick(); });
    connect(bRediger, &QPushButton::clicked, this, [this] { EditClick(); });
    connect(bSlet, &QPushButton::clicked, this, [this] { DeleteClick(); });
    SetButtons();
}

// The core must have the file name first, because the caption and the list are then read from it.
void TfLbNrValg::SetFileName(const std::string& name) {
    core_.SetFileName(name);
    setWindowTitle(QString::fromStdString(core_.Caption()));
    Fill();
}

// Rebuilds the rows from the core and makes the core's selected number current again. Call it
// after anything that may change the numbers, comments or selection.
void TfLbNrValg::Fill() {
    filling_ = true;
    lbLbNr->clear();
    for (const TLbNrValgCore::Item& item : core_.Items()) {
        auto* i = new QListWidgetItem(QString::fromStdString(item.Text));
        i->setData(Qt::UserRole, item.Number);
        lbLbNr->addItem(i);
    }
    // Searched by number because sorting has moved the rows. If the selected number is not listed,
    // no row is made current here.
    for (int r = 0; r < lbLbNr->count(); ++r)
        if (lbLbNr->item(r)->data(Qt::UserRole).toInt() == core_.Selected())
            lbLbNr->setCurrentRow(r);
    // Row changes were ignored during the fill, so the buttons have to be brought up to date here.
    filling_ = false;
    SetButtons();
}

void TfLbNrValg::SetButtons() {
    bNy->setEnabled(core_.NewEnabled());
    bRediger->setEnabled(core_.Selected() > 0);
    bSlet->setEnabled(core_.Selected() > 0 && core_.DeleteEnabled());
}

// Used for the window itself as well as for its child dialogs, so Position must be set before the
// first call.
void TfLbNrValg::PlaceAtPosition(TfGABaseDialog& dlg) const {
    if (Position == kPositionMainFormCenter)
        CentreOverMainForm(&dlg);
    else
        dlg.ScreenCentred = true;
}

// Cancelling changes nothing. After OK the list is refilled from the core, whatever AddNew
// achieved.
void TfLbNrValg::NewClick() {
    TfLbNrNew dlg(this, core_.FreeNumbers(), core_.PreselectedNew());
    PlaceAtPosition(dlg);
    if (dlg.exec() != mrOk) return;
    // A number made by someone else meanwhile is listed too, so the list is filled anyway.
    RunDialogCommand([&] { core_.AddNew(dlg.Number(), dlg.Comment()); });
    Fill();
    // A copy made whose comment could not be written: the comment typed for another try.
    if (core_.EditToRetry()) EditComment(core_.Selected(), core_.RetryComment());
}

void TfLbNrValg::EditClick() {
    const int number = core_.Selected();
    if (number == 0) return;
    EditComment(number, core_.Entry(number).Comment);
}

// The number given is only displayed. The core's EditComment receives just the text, so the number
// must be the core's current selection, as it is in both calls here.
void TfLbNrValg::EditComment(int number, const std::string& text) {
    TfLbNrEdit dlg(this, number, text);
    PlaceAtPosition(dlg);
    // A write that fails after its box keeps the dialog open with the text typed.
    dlg.Commit = [this](const std::string& comment) {
        RunDialogCommand([&] { core_.EditComment(comment); });
        // A pending retry makes Commit return false, which keeps the edit dialog open.
        return !core_.EditToRetry();
    };
    dlg.exec();
    // Refilled after Cancel too, as attempts to write may have been made before the user gave up.
    Fill();
}

void TfLbNrValg::DeleteClick() {
    if (core_.Selected() == 0) return;
    if (ShowMessageDlgCentered(core_.DeleteQuestion(), TMsgDlgType::mtConfirmation, mbYesNo,
                               static_cast<QWidget*>(this)) != mrYes)
        return;
    // Stays false unless DeleteSelected reports success, so the list is rebuilt only after a real
    // deletion.
    bool deleted = false;
    RunDialogCommand([&] { deleted = core_.DeleteSelected(); });
    if (deleted) Fill();
}

// Adding, editing and deleting all reach the core through here, so each runs as a user action
// under RunUserAction.
void TfLbNrValg::RunDialogCommand(const std::function<void()>& command) {
    RunUserAction(command);
}

std::optional<std::string> QtRunNumberDialogRunner::Run(const std::string& fileName,
                                                        const TLbNrOperations& operations,
                                                        int position) {
    // An open modal dialog is preferred as owner, so that this window lies above it; otherwise the
    // main window is used.
    QWidget* over = QApplication::activeModalWidget();
    if (!over) over = ProgramMainWindow();
    TfLbNrValg dlg(over, operations);
    // Position must be set before the placement below. The list is filled and the size adjusted
    // first as well, so that centring works with the final size.
    dlg.Position = position;
    dlg.SetFileName(fileName);
    dlg.adjustSize();
    dlg.PlaceAtPosition(dlg);
    // Both a cancelled dialog and an OK with nothing selected give nullopt, so a returned name
    // belongs to a selected number.
    if (dlg.exec() != mrOk || dlg.Core().Selected() == 0) return std::nullopt;
    return dlg.GetFileName();
}

std::string RunNumberCommand(const std::string& fileName, const std::string& dataYearPath) {
    TLbNrDlg runNumbers;
    runNumbers.FileName = fileName;
    runNumbers.SetFolder(dataYearPath);
    runNumbers.Position = kPositionMainFormCenter;
    // The runner is declared before the port that points to it, so it is destroyed after the port.
    // Both live through Execute. An empty string is returned when Execute reports no choice.
    QtRunNumberDialogRunner runner;
    ScopedPort<RunNumberDialogRunner> install(&runner);
    return runNumbers.Execute() ? runNumbers.FileName : std::string();
}

}  // namespace lyro::app
