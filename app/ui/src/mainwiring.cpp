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
#include "store/util/exception.h"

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

void InstallMainWindowHooks(MainWindowHooks& hooks) {
    hooks.ShowTestDialog = [](TKunde& kunde) {
        TfTest test(&kunde, fTreeMain());
        test.exec();
    };
    hooks.ShowText = [](const std::string& caption, const std::string& text) {
        TfDllMemo memo(fTreeMain());
        memo.ShowText(text);
        memo.setWindowTitle(QString::fromStdString(caption));
        memo.exec();
    };
    hooks.Commands["mmiVurderingsprincip"] = [] {
        TfTreeMain* main = fTreeMain();
        if (TKunde* kunde = main ? main->Core().Kunde() : nullptr)
            ShowValuationDialog(*kunde, main);
    };
    hooks.Commands["Visfil1"] = [] {
        Guarded([] {
            TfDllMemo memo(fTreeMain());
            memo.ShowLogFile();
            memo.exec();
        });
        EmptyTextCallLog();
    };
    hooks.Commands["Recordsize1"] = [] {
        TCallDll* dll = InstalledPort<TCallDll>();
        if (!dll) return;
        Guarded([dll] {
            TfDllMemo memo(fTreeMain());
            memo.RecordSizeTest(dll->Api());
            memo.exec();
        });
        EmptyTextCallLog();
    };
    hooks.ShowXmlFile = [](const std::string& fileName) {
        Guarded([&fileName] {
            TfXMLMemo memo(fTreeMain());
            memo.LoadFromFile(fileName);
            memo.exec();
        });
    };
    hooks.ShowTransferFieldsTree = [](QTreeWidget& tree, TKunde& kunde) {
        TfTreeMain* main = fTreeMain();
        if (!main) return;
        TransferFieldsHooks steps;
        // A failed save has shown its own message; the view adds none.
        steps.SaveCustomer = [main] { return main->Core().SaveCustomerCommand(false); };
        steps.ShowEmptyPanel = [main] { main->ShowEmptyPanel(); };
        SkatNqTest(&tree, InstalledPort<TCallDll>(), kunde, steps);
    };
    hooks.ShowAktieGraenserTree = [](QTreeWidget& tree, TKunde& kunde) {
        ShowAktieGraenserTree(&tree, kunde, [] {
            if (TfTreeMain* main = fTreeMain()) main->ShowEmptyPanel();
        });
    };
    hooks.CheckVersion = [](bool manual) { CheckVersionMessage(manual, fTreeMain()); };
    hooks.Commands["Versionstjekopstning1"] = [] { ChooseVersionSchedule(fTreeMain()); };
    hooks.SystemSetup = [] {
        TfTreeMain* main = fTreeMain();
        TfSystemSetup dialog(main ? &main->Setup() : nullptr, main);
        dialog.KVCancel1->setText(QStringLiteral("&Annuller"));
        dialog.exec();
    };
    hooks.Commands["mmiSysteminformation"] = [] {
        TSystemInfo info;
        info.HelpContext = 1047;
        info.Execute(fTreeMain());
    };
    hooks.RunNumbers = RunNumberCommand;
    hooks.TransferFromEarlierYear = [] {
        if (TfTreeMain* main = fTreeMain())
            TransferFromEarlierYear(main->Setup(), *main, main->Core().Kunde());
    };
    InstallStartAndOperatorHooks(hooks);
}

MainWindowWiring::MainWindowWiring()
    : installed_(&hooks_),
      fileLinks_(MakeMainWindowFileLinks()),
      fileLinksInstalled_(fileLinks_.get()),
      impDef_(std::make_unique<TImpDef>()),
      regDBInfo_(std::make_unique<TRegDBInfo>()) {
    RegisterPanelFactory(PanelKind::Customer,
                         [](QWidget* parent) { return CreateCustomerPanel(parent); });
    InstallMainWindowHooks(hooks_);
    regDBInfo_->RegDBKeys = DefaultRegDBKeys();
    hooks_.Commands["Visregistreringsdatabase1"] = [info = regDBInfo_.get()] {
        info->Execute(fTreeMain());
    };
}

MainWindowWiring::~MainWindowWiring() {
    RegisterPanelFactory(PanelKind::Customer, {});
}

}  // namespace lyro::app
