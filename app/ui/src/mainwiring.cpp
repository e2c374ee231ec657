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
    std::ofstream(kTextCallLogFile, std::ios::trunc);
}

// Runs a developer window; what it throws goes the way of every uncaught failure (fault log,
// then the error box) and the window is not shown.
template <class F>
void Guarded(F&& show) {
    try {
        show();
    } catch (const std::exception& e) {
        HandleUncaught(e);
    }
}

}  // namespace

void AddShellCommands(TCommandProvider& commands) {
    commands.Add("sbTestalle", [] {
        TfTreeMain* main = fTreeMain();
        TKunde* kunde = main ? main->Core().Kunde() : nullptr;
        if (!kunde) return;
        TfTest test(kunde, main);
        test.exec();
    });
    commands.Add("Sefilversioner1", [] {
        TfDllMemo memo(fTreeMain());
        memo.ShowText(FileVersionsText());
        memo.setWindowTitle(QStringLiteral("Filversioner"));
        memo.exec();
    });
    commands.Add("mmiVurderingsprincip", [] {
        TfTreeMain* main = fTreeMain();
        if (TKunde* kunde = main ? main->Core().Kunde() : nullptr)
            ShowValuationDialog(*kunde, main);
    });
    commands.Add("Visfil1", [] {
        Guarded([] {
            TfDllMemo memo(fTreeMain());
            memo.ShowLogFile();
            memo.exec();
        });
        EmptyTextCallLog();
    });
    commands.Add("Recordsize1", [] {
        TCallDll* dll = InstalledPort<TCallDll>();
        if (!dll) return;
        Guarded([dll] {
            TfDllMemo memo(fTreeMain());
            memo.RecordSizeTest(dll->Api());
            memo.exec();
        });
        EmptyTextCallLog();
    });
    commands.Add("Visxmlfil1", [] { ShowXmlFile(JoinPath(UserFolder(), "DLLDATALOG.XML")); });
    commands.Add("sbSkatNqtest", [] {
        TfTreeMain* main = fTreeMain();
        if (!main) return;
        main->ShowDeveloperTree([main](QTreeWidget& tree, TKunde& kunde) {
            TransferFieldsHooks steps;
            // A failed save has shown its own message; the view adds none.
            steps.SaveCustomer = [main] { return main->Core().SaveCustomerCommand(false); };
            steps.ShowEmptyPanel = [main] { main->ShowEmptyPanel(); };
            SkatNqTest(&tree, InstalledPort<TCallDll>(), kunde, steps);
        });
    });
    commands.Add("sbTestAktieGranserAll", [] {
        TfTreeMain* main = fTreeMain();
        if (!main) return;
        main->ShowDeveloperTree([main](QTreeWidget& tree, TKunde& kunde) {
            ShowAktieGraenserTree(&tree, kunde, [main] { main->ShowEmptyPanel(); });
        });
    });
    commands.Add("Tjekversion1", [] { CheckVersionMessage(true, fTreeMain()); });
    commands.Add("Versionstjekopstning1", [] { ChooseVersionSchedule(fTreeMain()); });
    commands.Add("mmiSystemopstning", [] {
        TfTreeMain* main = fTreeMain();
        TfSystemSetup dialog(main ? &main->Setup() : nullptr, main);
        dialog.KVCancel1->setText(QStringLiteral("&Annuller"));
        dialog.exec();
    });
    commands.Add("mmiSysteminformation", [] {
        TSystemInfo info;
        info.HelpContext = 1047;
        info.Execute(fTreeMain());
    });
}

void ShowXmlFile(const std::string& fileName) {
    Guarded([&fileName] {
        TfXMLMemo memo(fTreeMain());
        memo.LoadFromFile(fileName);
        memo.exec();
    });
}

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
    commands_.Add("Visregistreringsdatabase1",
                  [info = regDBInfo_.get()] { info->Execute(fTreeMain()); });
}

MainWindowWiring::~MainWindowWiring() {
    RegisterPanelFactory(PanelKind::Customer, {});
}

}  // namespace lyro::app
