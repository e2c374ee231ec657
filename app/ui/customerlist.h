#pragma once
// The customer list window TfKundeValg ("Kundeliste", "A R K I V Kundeliste"): the grid of a
// list file's customers under eight header buttons that sort it, the OK, Annuller, Hjælp and
// Menu buttons and the pop-up menu. Every rule is the core's (TKundeValgCore); the window
// shows what the core says and forwards the user's keys and clicks. QtCustomerListWindows
// makes these windows for the customer-file operations and installs, for its lifetime, the
// list window, progress and run-number ports.
#include <QToolButton>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/core/customerlist.h"
#include "app/core/customerports.h"
#include "app/ui/archivedlgs.h"
#include "app/ui/listdialogs.h"
#include "store/util/port.h"
#include "window/basedlg.h"

class QAction;
class QMenu;
class QTableWidget;

namespace lyro::app {

class TfKundeValg : public TfGABaseDialog {
    Q_OBJECT
  public:
    // Reads the settings, derives the list paths, hides the archive items without an archive.
    TfKundeValg(QWidget* owner, const CustomerListArgs& args);

    // Mode 1 (local) or 2 (archive): caption, help, buttons and items, then the list loaded,
    // laid out and shown. The tax program's title is not used.
    void PrepareList(int mode, int year, const std::string& yearDigit,
                     const std::string& taxProgramTitle = {});
    // Reads the current list file and shows it.
    void LoadList();
    // Rebuilds the current list file from the customer files (the grid is not refilled).
    void RebuildList();
    // Sorts and shows the entries; the marks are cleared.
    void FillGrid();
    bool HasEntries() const { return core_.HasEntries(); }
    bool ListDamaged() const { return core_.ListDamaged(); }
    int GetResult(std::string& fileName) const { return core_.GetResult(fileName); }
    bool UpdateCustomer(TPrvdKundeBlockObj& entry) { return core_.UpdateCustomer(entry); }
    std::vector<std::string> RunNumberList(const std::string& kundeId) const {
        return core_.RunNumberList(kundeId);
    }
    TKundeValgCore& Core() { return core_; }
    // The grid's current row (-1: none) and making a row current.
    int CurrentRow() const;
    void SetCurrentRow(int row);

    // The pop-up menu at a point of the window.
    void ShowPopupMenu(const QPoint& windowPos);
    // The printed list on the default printer.
    void mPrintListClick();
    // The customer command of the tag (1000-1003) for the marked rows or the current row,
    // then the grid refilled.
    void miHandleKundeClick(int tag);

    QTableWidget* sgKundeListe;
    std::array<QToolButton*, kHeadButtonCount> bnHead{};
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;
    QPushButton* MenuBtn;
    QMenu* PopupMenu;
    QAction* miSearch;
    QAction* miSetup;
    QAction* miDelete;
    QAction* miBevarede;
    QAction* miAfmarker;
    QAction* miGotoArkiv;
    QAction* miArkiver;
    QAction* miGotoLokal;
    QAction* miHentTilLokal;
    QAction* miFrigiv;
    QAction* miOpdater;
    QAction* miGenopbyg;
    QAction* mPrintList;

  signals:
    // Delete (1003), archive (1000), fetch (1001) or release (1002) chosen in the menu; the
    // window runs it through miHandleKundeClick.
    void ArchiveCommand(int tag);

  public slots:
    void done(int r) override;
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void BuildMenu();
    void LayoutColumns();
    void SetButtons();
    void RefreshMarks();
    void OkBtnClick();
    void HeadClick(int tag);
    void Goto(int mode);
    void Refresh();
    void Rebuild();
    void PlaceBottomButtons();
    // Every command of the window that reads or writes the lists or a customer's files runs
    // here, as one user action (app/core/useraction.h).
    void RunListCommand(const std::function<void()>& command);

    TKundeValgCore core_;
    QWidget* pnHead;
    QWidget* pnBottom;
    QAction* archiveSeparator_ = nullptr;
};

// One customer list window as the customer-file operations use it.
class QtCustomerListWindow : public CustomerListWindow {
  public:
    explicit QtCustomerListWindow(const CustomerListArgs& args);
    void AttachMainWindow() override;
    void CentreOnMainForm() override;
    void PrepareList(int kind, int year, const std::string& yearDigit,
                     const std::string& taxProgramTitle) override;
    void RebuildList() override { window_->RebuildList(); }
    void LoadList() override { window_->LoadList(); }
    bool HasEntries() const override { return window_->HasEntries(); }
    bool ListDamaged() const override { return window_->ListDamaged(); }
    void ShowModal(const CustomerListButtons& buttons) override;
    int GetResult(std::string& fileName) override { return window_->GetResult(fileName); }
    bool UpdateCustomer(TPrvdKundeBlockObj& entry) override {
        return window_->UpdateCustomer(entry);
    }
    MessageOwner Owner() const override { return static_cast<QWidget*>(window_.get()); }
    TfKundeValg* Window() const { return window_.get(); }

  private:
    std::unique_ptr<TfKundeValg> window_;
};

// Makes the list windows and, while it lives, is the installed list window, progress,
// run-number and delete-dialog service. The main window keeps one.
class QtCustomerListWindows : public CustomerListWindows {
  public:
    QtCustomerListWindows();
    std::unique_ptr<CustomerListWindow> Create(const CustomerListArgs& args) override;

  private:
    QtCustomerListProgress progress_;
    QtRunNumberChooser chooser_;
    QtKeptCopyChooser keptChooser_;
    QtDeleteChoiceDialog deleteDialog_;
    ScopedPort<CustomerListProgress> installProgress_;
    ScopedPort<RunNumberChooser> installChooser_;
    ScopedPort<KeptCopyChooser> installKeptChooser_;
    ScopedPort<DeleteChoiceDialog> installDeleteDialog_;
    ScopedPort<CustomerListWindows> installWindows_;
};

}  // namespace lyro::app
