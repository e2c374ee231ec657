#pragma once
// TfTreeMain, the program's one main window: the menu of the menu table, the tool bar, the
// customer's seven-node tree and the business panels it docks, the caption, the commands and
// the close of the program. The rules and the commands are app/core's (mainmenu.h,
// maincommands.h); this class shows them and runs a row's command through its MainCommandHost.
// What other parts of the program build comes through the command provider
// (app/core/commandprovider.h), each command given the window's command host (MainWindowOf
// gives the window back), and the start hooks of mainhooks.h. fTreeMain() is for the program's
// wiring and start-up alone.
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/calccommands.h"
#include "app/core/caption.h"
#include "app/core/commandhost.h"
#include "app/core/customertree.h"
#include "app/core/maincommands.h"
#include "app/core/mainmenu.h"
#include "app/core/mainstart.h"
#include "app/core/panelports.h"
#include "app/core/transfer.h"
#include "app/ui/dockedpanel.h"
#include "app/ui/kundeform.h"
#include "app/ui/notices.h"
#include "app/ui/treeanc.h"

class QToolButton;
class QTreeWidgetItem;

namespace lyro {
class TXMLLog;
}

namespace lyro::app {

class TAnSetupObj;
class TfMessage;

// How a tree's selection is set (SelectTreeNode): Changing may refuse the new node, Change is
// told of it.
struct TreeChangeHandlers {
    std::function<bool(QTreeWidgetItem*)> Changing;
    std::function<void(QTreeWidgetItem*)> Change;
};
// Mode 0: the selection is set with the tree's own signals; mode 1: the signals are off,
// Changing is asked and, unless it refuses, the selection is set; Change is told afterwards
// (also after a refusal); mode 2: the signals are off and the selection is set.
void SelectTreeNode(QTreeWidgetItem* node, QTreeWidget& tree, int mode,
                    const TreeChangeHandlers& handlers = {});

class TfTreeMain : public TfTreeAnc, protected MainWindowView, public TransferWindow {
    Q_OBJECT
  public:
    // The window over the run's setup object, with the main window's switches and the run's
    // XML call log (nullptr: none). Creation ends with StartUp.
    TfTreeMain(TAnSetupObj& setup, const MainSwitches& switches, TXMLLog* xmlLog,
               QWidget* parent = nullptr);
    ~TfTreeMain() override;

    TMainWindowCore& Core() { return *core_; }
    TAnSetupObj& Setup() { return setup_; }

    // The controls by object name (nullptr when there is none).
    QAction* Action(const std::string& name) const;
    QToolButton* Button(const std::string& name) const;
    QMenu* Menu(const std::string& name) const;
    // The last enabling applied.
    const TCommandStates& States() const { return states_; }

    // The four panels, each made and docked the first time its node is chosen.
    TDockedPanel CustomerPanel{PanelKind::Customer, *this, *pnlMain};
    TDockedPanel AnnualPanel{PanelKind::Annual, *this, *pnlMain};
    TDockedPanel ShareTradesPanel{PanelKind::ShareTrades, *this, *pnlMain};
    TDockedPanel BondTradesPanel{PanelKind::BondTrades, *this, *pnlMain};
    QTreeWidgetItem* CustomerNode = nullptr;
    QTreeWidgetItem* SharesNode = nullptr;
    QTreeWidgetItem* SharesTradesNode = nullptr;
    QTreeWidgetItem* SharesAnnualNode = nullptr;
    QTreeWidgetItem* BondsNode = nullptr;
    QTreeWidgetItem* BondsTradesNode = nullptr;
    QTreeWidgetItem* BondsAnnualNode = nullptr;
    // The developer's second tree on pnlEmpty.
    QTreeWidget* TreeViewDllSkatkald = nullptr;
    QMenu* pmTreeView = nullptr;
    bool StartDialogPending = false;

    void BuildTree();
    // The panel dispatcher: false when the current panel refused to let go (the node stays).
    bool TreeViewChanging(QTreeWidgetItem* node);
    QTreeWidgetItem* CurrentNode() const;
    QTreeWidgetItem* SelectedPaperNode() const;
    void RefreshPanel(QTreeWidgetItem* node);
    void ShowEmptyPanel();
    void UpdateNodeCounts();
    void UpdateCommands() override;
    void FitCaption();
    // The recent lists follow the data folder of the run's paths again.
    void SetHistoryFolder();
    // Runs the command of a menu item or tool button by its object name (a name outside the
    // table: nothing), through RunUserCommand.
    void RunCommand(const std::string& name);
    // The developer's tree on the empty panel, filled for the open customer (none: nothing).
    void ShowDeveloperTree(const std::function<void(QTreeWidget&, TKunde&)>& fill);
    // The first main window of the run: its start opened the tax program's customer or the start
    // dialog, and the version check follows it.
    bool FirstOfRun() const { return firstOfRun_; }
    // The start dialog's actions: 0 new, 1 open (it asks), 3 a recent file.
    void StartDialogAction(int kind, const std::string& fileName);
    // The queued step after the first showing: the operator question of a stand-alone start.
    void StartUserMessage();

    // TransferWindow: the earlier year's file chosen without the customer list, and the loaded
    // customer taken over as after Åbn.
    std::optional<std::string> ChooseEarlierFile(const std::string& customerFile) override;
    TKunde* ShowCustomer(std::unique_ptr<TKunde> kunde) override;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void reject() override;
    // The tree's keys go to the panel shown first (its key handler).
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // MainWindowView.
    bool HasPanel() const override { return CurrentPanel != nullptr; }
    bool CommitPanel(bool silent, bool focusOnError) override;
    void ShowCustomerTree() override;
    void ShowStartDialog() override;
    void HideStartDialog() override;
    void ExpandTree() override;
    void ShowTitle(const TitleParts& title) override;
    void SelectPerson(int person) override;
    void ShowBusy(const std::string& text) override;
    void HideBusy() override;
    std::string AskNewCustomerNumber() override;
    std::string AskCustomerNumber() override;
    bool ValidateCustomer(TKunde& kunde) override;
    void ShowSkatBem() override;
    void AddRecentFile(const std::string& file) override;
    // The recent-file entries of the Fil menu, made again each time the menu opens.
    void FillRecentFiles();

    // Every command the user gives the window runs here, as one user action (useraction.h).
    void RunUserCommand(const MainCommand& command);
    void BuildMenu();
    void BuildToolBar();
    void BuildTreeView();
    void StartUp();
    void ApplyStates();
    void BringToFront(QWidget* panel);
    // The kind's panel; with make false nullptr while it has not been made.
    TfTreePnl* PanelOf(PanelKind kind, bool make = true) const;
    TreeNodeKind KindOf(const QTreeWidgetItem* node) const;
    void SelectNode(QTreeWidgetItem* node) { SelectTreeNode(node, *TreeView, 1, handlers_); }
    void EditPageTexts(bool header);
    void SystemSetupCommand();
    void PathsCommand();
    void RunNumbersCommand();
    void SearchCommand();
    // Saves the XML call log and, when asked, shows it (the provider's "Visxmlfil1"); a new log
    // document starts.
    void SaveXmlLog(bool show);

    TAnSetupObj& setup_;
    MainSwitches switches_;
    TXMLLog* xmlLog_;
    std::unique_ptr<TMainWindowCore> core_;
    std::map<std::string, QAction*> actions_;
    std::map<std::string, QMenu*> menus_;
    std::map<std::string, QToolButton*> buttons_;
    // The command of every menu item and tool button, by object name.
    std::map<std::string, MainCommand> commands_;
    TCommandStates states_;
    TitleParts title_;
    TreeChangeHandlers handlers_;
    QPointer<TfMessage> busy_;
    bool firstShow_ = true;
    bool firstOfRun_ = false;
    std::vector<QAction*> recentActions_;

    // What the customer page asks of the window, installed while the window lives.
    class PageHost final : public CustomerPageHost {
      public:
        explicit PageHost(TfTreeMain& main) : main_(main) {}
        bool IntegratedRun() const override;
        std::string SystemPath() const override;
        bool TakeNewCustomerMark() override;
        void SelectPerson(std::uint8_t person) override;
        void EnablePerson2(bool enabled) override;
        void ShowValuationPrinciple() override;

      private:
        TfTreeMain& main_;
    };
    PageHost pageHost_{*this};
    ScopedPort<CustomerPageHost> pageHostInstalled_{&pageHost_};

    // What the purchase/sale panels ask of the window: the ticked person (the person buttons),
    // the tree's counts and the movement menu's "&Rediger" and "&Slet"; installed while the
    // window lives.
    class PanelHost final : public MainWindowState {
      public:
        explicit PanelHost(TfTreeMain& main) : main_(main) {}
        bool Person1Checked() const override;
        bool Person2Checked() const override;
        void UpdateNodeCounts() override;
        void SetMovementEditEnabled(bool enabled) override;

      private:
        TfTreeMain& main_;
    };
    PanelHost panelHost_{*this};
    ScopedPort<MainWindowState> panelHostInstalled_{&panelHost_};

    // What the calculation and output commands ask of the window.
    class CommandHost final : public CalcCommandsHost {
      public:
        explicit CommandHost(TfTreeMain& main) : main_(main) {}
        TKunde* Kunde() const override;
        TreeNodeKind CurrentNodeKind() const override;
        TreeNodeKind SelectedNodeKind() const override;
        PanelKind CurrentPanelKind() const override;
        bool CommitPanel(bool silent, bool focusOnError) override;
        void TreeViewChanging() override;
        void RefreshPanel(TreeNodeKind node) override;
        void UpdateNodeCounts() override;
        bool Person1Down() const override;
        void SelectPerson(int person) override;
        void SetHourglass(bool on) override;
        void ShowBusy(const std::string& text) override;
        void HideBusy() override;
        void ProcessPendingEvents() override;
        int RunPrintDialog(TKunde& kunde, std::uint8_t person) override;
        void ExportMovements(const TBusinessObjList& papers) override;
        void ExportAnnualData(const TBusinessObjList& papers) override;
        std::uintptr_t DialogOwner() const override;
        void PriceDbFound(const std::string& path) override;

      private:
        TfTreeMain& main_;
    };
    // The link of the notice on entry values runs the entry-prices command, by its key.
    class EntryPricesLink final : public EntryPricesCommand {
      public:
        explicit EntryPricesLink(TfTreeMain& main) : main_(main) {}
        void Run() override;

      private:
        TfTreeMain& main_;
    };
    // What the table's and the supplied commands act on.
    class CommandTarget final : public MainCommandHost {
      public:
        explicit CommandTarget(TfTreeMain& main) : main_(main) {}
        TfTreeMain& Window() const { return main_; }
        TMainWindowCore& Core() override { return *main_.core_; }
        TMainCalcCommands& Calc() override { return main_.calcCommands_; }
        TAnSetupObj& Setup() override { return main_.setup_; }
        TransferWindow& Transfer() override { return main_; }
        bool CommitPanel(bool silent, bool focusOnError) override;
        void GoToNode(TreeNodeKind node) override;
        void InsertMovement() override;
        void EditMovement() override;
        void DeleteMovement() override;
        void CloseWindow() override { main_.close(); }
        void EditPageTexts(bool header) override { main_.EditPageTexts(header); }
        void PrinterSetup() override;
        void SystemSetup() override { main_.SystemSetupCommand(); }
        void EditPaths() override { main_.PathsCommand(); }
        void RunNumbers() override { main_.RunNumbersCommand(); }
        void ErrorReport() override;
        void PortalSearch() override { main_.SearchCommand(); }
        void ShowAbout() override;
        void ShowEntryValuesNotice() override;
        void ShowTransferNotice() override { main_.ShowSkatBem(); }
        void ShowHelp(int topic) override;
        void SaveXmlLog(bool show) override { main_.SaveXmlLog(show); }
        void ReportUncaught(const std::exception& e) override;

      private:
        TfTreeMain& main_;
    };
    QTreeWidgetItem* NodeOf(TreeNodeKind kind) const;
    CommandHost commandHost_{*this};
    TCallDllCalculation calculation_;
    TMainCalcCommands calcCommands_{commandHost_, calculation_};
    EntryPricesLink entryPricesLink_{*this};
    ScopedPort<EntryPricesCommand> entryPricesInstalled_{&entryPricesLink_};
    CommandTarget commandTarget_{*this};
    friend TfTreeMain* MainWindowOf(MainCommandHost& host);
};

// The main window a command acts on: the window whose command host it was given; nullptr for
// another host (a test's recording one).
TfTreeMain* MainWindowOf(MainCommandHost& host);

// The main window while it exists; for the program's wiring and start-up only (a command gets
// its window through its host).
TfTreeMain* fTreeMain();

}  // namespace lyro::app
