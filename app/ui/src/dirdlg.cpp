// The folder chooser over the core's rules (start folder, create, delete) and the centring of
// the shell's dialogs over the main window.
#include "app/ui/dirdlg.h"

#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "app/core/datapaths.h"
#include "app/core/screen.h"
#include "app/ui/basedlg.h"
#include "app/ui/messagedlg.h"

namespace lyro::app {

// Settles where the dialog will be centred without moving it. The screen is used when there is no
// main window, or when the dialog is itself the main window and cannot be centred over itself.
void CentreOverMainForm(TfGABaseDialog* dlg) {
    QWidget* main = ProgramMainWindow();
    dlg->ScreenCentred = !main || main == dlg;
    // The base places it when shown, with its size then known.
    dlg->SetCentredOver(dlg->ScreenCentred ? nullptr : main);
}

TDirForm::TDirForm(QWidget* parent) : TfGABaseDialog(parent, bsDialog) {
    setObjectName(QStringLiteral("DirForm"));
    setWindowTitle(QStringLiteral("Vælg bibliotek"));
    HelpContext = 91600;
    ScreenCentred = true;

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // Starts the model's loading at the root of the file system. It does not confine the view,
    // which has no root index of its own set here.
    model_->setRootPath(QStringLiteral("/"));
    DirectoryListBox1 = new QTreeView(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setModel(model_);
    DirectoryListBox1->setHeaderHidden(true);
    // Column 0 holds the folder's name; the model's further columns, such as size and date, are
    // hidden.
    for (int column = 1; column < model_->columnCount(); ++column)
        DirectoryListBox1->hideColumn(column);
    DirEdit = new QLineEdit(this);
    DirEdit->setObjectName(QStringLiteral("DirEdit"));
    DirEdit->hide();

    OkBtn = StandardButton(this, "OkBtn", QStringLiteral("OK"));
    OkBtn->setDefault(true);
    CancelBtn = StandardButton(this, "CancelBtn", QStringLiteral("Annuller"));
    DeleteBtn = StandardButton(this, "DeleteBtn", QStringLiteral("&Slet"));
    CreateBtn = StandardButton(this, "CreateBtn", QStringLiteral("&Opret"));

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {OkBtn, CancelBtn, DeleteBtn, CreateBtn}) buttons->addWidget(b);
    buttons->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(DirEdit);
    left->addWidget(DirectoryListBox1, 1);
    auto* row = new QHBoxLayout(this);
    row->addLayout(left, 1);
    row->addLayout(buttons);
    resize(ScaleByDpi(360), ScaleByDpi(300));

    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(CreateBtn, &QPushButton::clicked, this, [this] { CreateBtnClick(); });
}

// Empty when no folder is current, which DeleteBtnClick tests before it does anything.
std::string TDirForm::Directory() const {
    const QModelIndex current = DirectoryListBox1->currentIndex();
    if (!current.isValid()) return {};
    return model_->filePath(current).toStdString();
}

// A path the model does not find gives an invalid index. The list then has no current folder and
// Directory returns an empty text.
void TDirForm::SetDirectory(const std::string& folder) {
    const QModelIndex index = model_->index(QString::fromStdString(folder));
    DirectoryListBox1->setCurrentIndex(index);
    DirectoryListBox1->scrollTo(index);
    DirectoryListBox1->expand(index);
}

// Switches between choosing and creating; the caption names the mode the next click leads to. The
// list is disabled while a name is typed, so the folder passed to DirDlgCreateFolder cannot be
// changed by a click there.
void TDirForm::CreateBtnClick() {
    createMode_ = !createMode_;
    DirEdit->setVisible(createMode_);
    DirectoryListBox1->setEnabled(!createMode_);
    DeleteBtn->setEnabled(!createMode_);
    CreateBtn->setText(createMode_ ? QStringLiteral("&Oversigt") : QStringLiteral("&Opret"));
    if (createMode_) DirEdit->setFocus();
}

// Accepts the current folder, or in create mode makes the typed one first. If that fails the
// dialog stays open with the focus in the name field.
void TDirForm::OkBtnClick() {
    if (!createMode_) {
        done(mrOk);
        return;
    }
    std::string created;
    if (!DirDlgCreateFolder(Directory(), DirEdit->text().toStdString(), created)) {
        DirEdit->setFocus();
        return;
    }
    // Makes the new folder current, since Execute reads its result from Directory after the dialog
    // closes.
    SetDirectory(created);
    done(mrOk);
}

void TDirForm::DeleteBtnClick() {
    // Taken before the selection moves, because Directory follows the list. For "/home/a/b" the
    // list goes to "/home/a" and the deletion still gets "/home/a/b".
    const std::string folder = Directory();
    if (folder.empty()) return;
    const std::string parent = std::filesystem::path(folder).parent_path().string();
    // The list leaves the folder before it goes, and returns when it stays.
    SetDirectory(parent);
    if (!DirDlgDeleteFolder(folder)) SetDirectory(folder);
}

// DirStr carries the folder in and out: it gives the start folder and is overwritten on OK, while
// a cancel leaves it alone.
bool TDirDlg::Execute() {
    std::error_code ec;
    const std::filesystem::path workingFolder = std::filesystem::current_path(ec);
    // Over the path dialog it is opened from.
    TDirForm form(FrontWindow());
    const std::string start = DirDlgStartFolder(DirStr);
    form.SetDirectory(start);
    form.DeleteBtn->setVisible(ShowDeleteBtn);
    form.CreateBtn->setVisible(ShowCreateBtn);
    // A value of 0 keeps the help context that the form's constructor has set.
    if (HelpContext > 0) form.HelpContext = HelpContext;
    const bool ok = form.exec() == mrOk;
    if (ok) DirStr = form.Directory();
    // Puts the process's working folder back to what it was before the dialog. The path is empty
    // if it could not be read, and then nothing is restored; the error code keeps either call from
    // throwing a filesystem error.
    if (!workingFolder.empty()) std::filesystem::current_path(workingFolder, ec);
    return ok;
}

}  // namespace lyro::app
