#pragma once
// The folder chooser of the path dialogs: TDirDlg starts TDirForm ("Vælg bibliotek") at a
// folder, lets the user pick, create ("&Opret") or delete ("&Slet") a folder in a folder tree,
// and hands the chosen folder back; the working folder is the same afterwards. Also the place
// of the shell's dialogs that are centred on the main window.
#include <QObject>
#include <string>

#include "window/basedlg.h"

class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace lyro::app {

// Has the dialog open centred over the main window when that is shown, else centred on the
// screen (or at the place the window base remembers).
void CentreOverMainForm(TfGABaseDialog* dlg);

class TDirForm : public TfGABaseDialog {
    Q_OBJECT
  public:
    explicit TDirForm(QWidget* parent = nullptr);

    QTreeView* DirectoryListBox1;
    QLineEdit* DirEdit;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
    QPushButton* DeleteBtn;
    QPushButton* CreateBtn;

    // The folder the list shows (its current entry).
    std::string Directory() const;
    void SetDirectory(const std::string& folder);
    bool CreateMode() const { return createMode_; }

  private:
    void CreateBtnClick();
    void OkBtnClick();
    void DeleteBtnClick();

    QFileSystemModel* model_;
    bool createMode_ = false;
};

class TDirDlg : public QObject {
    Q_OBJECT
  public:
    explicit TDirDlg(QObject* owner = nullptr) : QObject(owner) {}

    // The start folder, and the chosen one after OK.
    std::string DirStr;
    bool ShowDeleteBtn = true;
    bool ShowCreateBtn = true;
    // The chooser's help context; 0 keeps the form's own.
    int HelpContext = 0;

    // Shows the chooser modally; true on OK (DirStr then holds the chosen folder).
    bool Execute();
};

}  // namespace lyro::app
