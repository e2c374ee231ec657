// The main window's hooks filled with the windows of the other parts, and the customer page
// registered for the customer node.
#include "app/ui/mainwiring.h"

#include <QTreeWidget>
#include <exception>
#include <fstream>

#include "app/core/customerarchive.h"
#include "app/core/impdef.h"
#include "app/core/transfer.h"
#include "app/ui/devwindows.h"
#include "app/ui/kundeform.h"
#include "app/ui/lbnrdlg.h"
#include "app/ui/startdialog.h"
#include "app/ui/sysinfodlg.h"
#include "app/ui/syssetupdlg.h"
#include "app/ui/treeanc.h"
#include "app/ui/treemain.h"
#include "app/ui/valuationdlg.h"
#include "app/ui/versioncheck.h"
#include "bridge/calldll.h"
#include "bridge/dlltest.h"
#include "domain/kunde.h"
#include "store/settings/appfolders.h"
#include "store/util/exception.h"
#include "store/util/paths.h"

namespace lyro::app {
namespace {

// The library's text log in the current folder, emptied after the developer looked at it.
void EmptyTextCallLog() {
    // Opening with trunc does the emptying; the temporary stream closes the file at once. A
    // missing file is created, and a failed open raises nothing, since streams do not throw by
    // default.
    std::ofstream(kTextCallLogFile, std::ios::trunc);
}

// Runs a developer window; what it throws goes the way of every uncaught failure (fault log,
// then the error box) and the window is not shown.
template <class F>
void Guarded(F&& show) {
    // Only types derived from std::exception are caught here; anything else passes on to the
    // caller.
    try {
        show();
    } catch (const std::exception& e) {
        // The exception ends here, so the caller carries on after Guarded as if the window had
        // been closed.
        HandleUncaught(e);
    }
}

}  // namespace

// The handlers capture nothing: each gets the main window from the host it is called with. That
// window can be null, so a handler that needs it or its customer checks first.
void AddShellCommands(TCommandProvider& commands) {
    using K = CommandKey;
    commands.Add(K::TestAll, [](MainCommandHost& host) {
        TfTreeMain* main = MainWindowOf(host);
        TKunde* kunde = main ? main->Core().Kunde() : nullptr;
        if (!kunde) return;
        TfTest test(kunde, main);
        test.exec();
    });
    commands.Add(K::FileVersions, [](MainCommandHost& host) {
        TfDllMemo memo(MainWindowOf(host));
        memo.ShowText(FileVersionsText());
        memo.setWindowTitle(QStringLiteral("Filversioner"));
        memo.exec();
    });
    commands.Add(K::ValuationPrinciple, [](MainCommandHost& host) {
        TfTreeMain* main = MainWindowOf(host);
        if (TKunde* kunde = main ? main->Core().Kunde() : nullptr)
            ShowValuationDialog(*kunde, main);
    });
    commands.Add(K::TextCallLog, [](MainCommandHost& host) {
        // Capturing host by reference is enough, because Guarded runs the lambda before it
        // returns.
        Guarded([&host] {
            TfDllMemo memo(MainWindowOf(host));
            memo.ShowLogFile();
            memo.exec();
        });
        // Stands outside Guarded, so the log is emptied once the memo has closed and also after a
        // failure that Guarded reported.
        EmptyTextCallLog();
    });
    commands.Add(K::RecordSizes, [](MainCommandHost& host) {
        TCallDll* dll = InstalledPort<TCallDll>();
        // Without an installed TCallDll the command ends here, and the text log keeps its content.
        if (!dll) return;
        Guarded([dll, &host] {
            TfDllMemo memo(MainWindowOf(host));
            memo.RecordSizeTest(dll->Api());
            memo.exec();
        });
        EmptyTextCallLog();
    });
    commands.Add(K::XmlCallLog, [](MainCommandHost& host) {
        ShowXmlFile(JoinPath(UserFolder(), "DLLDATALOG.XML"), MainWindowOf(host));
    });
    commands.Add(K::ZiraNqTest, [](MainCommandHost& host) {
        TfTreeMain* main = MainWindowOf(host);
        if (!main) return;
        main->ShowDeveloperTree([main](QTreeWidget& tree, TKunde& kunde) {
            TransferFieldsHooks steps;
            // A failed save has shown its own message; the view adds none.
            steps.SaveCustomer = [main] { return main->Core().SaveCustomerCommand(false); };
            steps.ShowEmptyPanel = [main] { main->ShowEmptyPanel(); };
            SkatNqTest(&tree, InstalledPort<TCallDll>(), kunde, steps);
        });
    });
    commands.Add(K::ShareLimitTree, [](MainCommandHost& host) {
        TfTreeMain* main = MainWindowOf(host);
        if (!main) return;
        main->ShowDeveloperTree([main](QTreeWidget& tree, TKunde& kunde) {
            ShowAktieGraenserTree(&tree, kunde, [main] { main->ShowEmptyPanel(); });
        });
    });
    commands.Add(K::VersionCheck,
                 [](MainCommandHost& host) { CheckVersionMessage(true, MainWindowOf(host)); });
    commands.Add(K::VersionCheckSettings,
                 [](MainCommandHost& host) { ChooseVersionSchedule(MainWindowOf(host)); });
    commands.Add(K::SystemSetup, [](MainCommandHost& host) {
        TfTreeMain* main = MainWindowOf(host);
        // The dialog opens even without a main window, then with a null setup and no parent.
        TfSystemSetup dialog(main ? &main->Setup() : nullptr, main);
        dialog.KVCancel1->setText(QStringLiteral("&Annuller"));
        dialog.exec();
    });
    commands.Add(K::SystemInformation, [](MainCommandHost& host) {
        TSystemInfo info;
        info.HelpContext = 1047;
        info.Execute(MainWindowOf(host));
    });
}

void ShowXmlFile(const std::string& fileName, QWidget* parent) {
    // Loading and the modal run both stand inside Guarded, so a std::exception from either is
    // reported and the command simply ends. The reference to fileName holds even for a temporary
    // argument, which lives until the whole call has returned.
    Guarded([&fileName, parent] {
        TfXMLMemo memo(parent);
        memo.LoadFromFile(fileName);
        memo.exec();
    });
}

// installed_ and commandsInstalled_ get the addresses of hooks_ and commands_ before the body
// fills them, so what the body adds lands in the objects already handed over. Members are
// initialised in the order the class declares them, not in the order of this list: fileLinks_ has
// to be declared before fileLinksInstalled_, which reads its pointer.
MainWindowWiring::MainWindowWiring()
    : installed_(&hooks_),
      commandsInstalled_(&commands_),
      fileLinks_(MakeMainWindowFileLinks()),
      fileLinksInstalled_(fileLinks_.get()),
      impDef_(std::make_unique<TImpDef>()),
      regDBInfo_(std::make_unique<TRegDBInfo>()) {
    RegisterPanelFactory(PanelKind::Customer,
                         [](QWidget* parent) { return CreateCustomerPanel(parent); });
    AddShellCommands(commands_);
    InstallStartAndOperatorHooks(hooks_, commands_);
    regDBInfo_->RegDBKeys = DefaultRegDBKeys();
    // The help key and the page of the registry view: the system information's page, which
    // tells of both support windows.
    regDBInfo_->HelpContext = 1000;
    // The handler holds a bare pointer while regDBInfo_ keeps the ownership, so this command must
    // not run after the wiring is gone.
    commands_.Add(CommandKey::RegistryView, [info = regDBInfo_.get()](MainCommandHost& host) {
        info->Execute(MainWindowOf(host));
    });
}

// An empty factory erases the entry, so a customer panel looked up from now on is a plain
// TfTreePnl again.
MainWindowWiring::~MainWindowWiring() {
    RegisterPanelFactory(PanelKind::Customer, {});
}

}  // namespace lyro::app
