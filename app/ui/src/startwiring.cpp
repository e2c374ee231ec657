// The main window's start dialog, file history, operator question and operator list, filled
// into its hooks. The start dialog and the file history are children of the main window,
// made when first needed and gone with it.
#include <QPixmap>

#include "app/core/commandprovider.h"
#include "app/core/customerarchive.h"
#include "app/core/installation.h"
#include "app/core/setup.h"
#include "app/ui/historyctl.h"
#include "app/ui/mainhooks.h"
#include "app/ui/operators.h"
#include "app/ui/startdialog.h"
#include "app/ui/treemain.h"

namespace lyro::app {
namespace {

// The income year's data folder when the customer list is used, else none.
std::string HistoryFolder(TfTreeMain& main) {
    // The choice is read afresh on each call, so a filter handed out earlier goes stale when the
    // customer list setting or the year changes, until SetFolderFilter runs again.
    return UseCustomerList() ? main.Setup().GetDataYearPath() : std::string();
}

// Looks among the window's direct children first, so the first call builds the dialog and later
// calls get the same one back. Making it a child of main is what lets the lookup find it and what
// ties its lifetime to the window.
TAppStartDialog* StartDialogOf(TfTreeMain& main) {
    if (auto* d = main.findChild<TAppStartDialog*>(QString(), Qt::FindDirectChildrenOnly)) return d;
    auto* d = new TAppStartDialog(&main);
    d->setObjectName(QStringLiteral("AppStartDialog"));
    d->SetOwnerControl(main.pnlBody);
    d->SetDialogStyle(TAppStartDialog::dsNewStyle);
    d->SetHelpContext(5000);
    d->SetVisibleObjects(VisibleBit(atCreateNew) | VisibleBit(atOpen) | VisibleBit(atLastUsed));
    TCaptionsObj& c = d->CaptionsObj();
    c.Set(TCaptionId::Caption_CreateNew, "Oprettelse af ny kunde");
    c.Set(TCaptionId::Caption_CreateNewAction, "Opret kunde");
    c.Set(TCaptionId::Caption_Open, "Åbn eksisterende kunde");
    c.Set(TCaptionId::Caption_OpenAction, "Åbn kunde");
    c.Set(TCaptionId::Caption_CustomerList, "Åbn kundeliste");
    c.Set(TCaptionId::Caption_CustomerListAction, "Kundeliste");
    c.Set(TCaptionId::Caption_LastUsed, "Senest benyttede kunde(r)");
    d->ApplicationPicture = QPixmap(QStringLiteral(":/startdialog/PROGRAMNAVN"));
    // The lambda keeps the bare dialog pointer and a reference to main. Both hold for as long as
    // the event can fire, since the dialog is a child of main. An action without a file object is
    // passed on with an empty file name.
    d->ActionEvent = [d, &main](TActionLabel*) {
        const TActionObj* action = d->CurrentAction();
        if (!action) return;
        main.StartDialogAction(action->Action, action->FileObj ? action->FileObj->FileName : "");
    };
    // Taken once, at creation. After that the SetHistoryFolder hook has to renew it.
    d->SetFolderFilter(HistoryFolder(main));
    return d;
}

// Same find-or-make pattern as StartDialogOf. The settings below are applied once, on creation.
TFileHistory* FileHistoryOf(TfTreeMain& main) {
    if (auto* h = main.findChild<TFileHistory*>(QString(), Qt::FindDirectChildrenOnly)) return h;
    auto* h = new TFileHistory(&main);
    h->setObjectName(QStringLiteral("FileHistory"));
    h->SetCharCase(history::ccAsIs);
    // The same text as the start dialog's object name, in keeping with this history mirroring that
    // dialog's list. Changing one of them alone risks parting the two lists.
    h->IniSectionName = "AppStartDialog";
    h->Persistens = history::ptRegistry;
    h->SavePath = true;
    h->HistoryCount = 5;
    h->SetFolderFilter(HistoryFolder(main));
    return h;
}

// Holds no window of its own: each call asks fTreeMain() again, so an instance may be made before
// the main window exists or be kept after it has gone. Without a main window both removals do
// nothing.
class MainWindowFileLinks final : public DeletedFileLinks {
  public:
    void RemoveFromHistory(const std::string& fileName) override {
        if (TfTreeMain* main = fTreeMain()) FileHistoryOf(*main)->RemoveFile(fileName);
    }
    // The file menu's history mirrors the start dialog's list (full paths) and would read the
    // removal only after the dialog's next save: it leaves both at once.
    void RemoveFromRecentFiles(const std::string& path) override {
        TfTreeMain* main = fTreeMain();
        if (!main) return;
        StartDialogOf(*main)->RemoveFile(path, "");
        FileHistoryOf(*main)->RemoveFile(path);
    }
};

}  // namespace

// Each call makes a new object, which the caller owns.
std::unique_ptr<DeletedFileLinks> MakeMainWindowFileLinks() {
    return std::make_unique<MainWindowFileLinks>();
}

// The lambdas capture nothing and find the main window when they run, so installing them needs no
// window yet. Neither hooks nor commands is referred to after this function returns.
void InstallStartAndOperatorHooks(MainWindowHooks& hooks, TCommandProvider& commands) {
    hooks.ShowStartDialog = [](QWidget& window) {
        // A window of another type gives null from the cast and is ignored.
        if (auto* main = qobject_cast<TfTreeMain*>(&window)) StartDialogOf(*main)->Execute();
    };
    hooks.HideStartDialog = [] {
        if (TfTreeMain* main = fTreeMain()) StartDialogOf(*main)->HideDialog();
    };
    hooks.AddRecentFile = [](const std::string& file) {
        TfTreeMain* main = fTreeMain();
        if (!main) return;
        // The file goes into both lists, the dialog's and the file menu's, just as
        // RemoveFromRecentFiles takes it out of both.
        StartDialogOf(*main)->AddFile(file, "");
        TFileHistory* history = FileHistoryOf(*main);
        history->AddFile(file);
        history->SetFolderFilter(HistoryFolder(*main));
    };
    hooks.SetHistoryFolder = [] {
        TfTreeMain* main = fTreeMain();
        if (!main) return;
        // Worked out once and given to both, so the two lists filter on the same folder.
        const std::string folder = HistoryFolder(*main);
        StartDialogOf(*main)->SetFolderFilter(folder);
        FileHistoryOf(*main)->SetFolderFilter(folder);
    };
    hooks.RecentFiles = [] {
        std::vector<std::string> files;
        TfTreeMain* main = fTreeMain();
        if (!main) return files;
        const TFileHistory* history = FileHistoryOf(*main);
        // Position counts from 1 while FileName() takes an index from 0: the item at Position 1 is
        // read with FileName(0). The result follows the order of the menu items and is empty when
        // there is no main window.
        for (const history::THistoryMenuItem& item : history->MenuItems())
            files.push_back(history->FileName(item.Position - 1));
        return files;
    };
    hooks.IdentifyOperator = [] {
        TfTreeMain* main = fTreeMain();
        // Works without a main window too: the dialog then gets an empty system path, no setup and
        // no parent. The hook answers true for mrOk alone, so closing the dialog in another way
        // counts as no operator identified.
        TfStartValg dlg(main ? main->Setup().GetSystemPath() : std::string(),
                        main ? &main->Setup() : nullptr, main);
        dlg.HelpContext = 1045;
        dlg.btnOK->setText(QStringLiteral("&OK"));
        dlg.btnCancel->setText(QStringLiteral("&Annuller"));
        dlg.btnHelp->setText(QStringLiteral("&Hjælp"));
        return dlg.exec() == mrOk;
    };
    // The list runs modally and its result is dropped. A host without a main window gives an empty
    // path and no parent.
    commands.Add(CommandKey::Operators, [](MainCommandHost& host) {
        TfTreeMain* main = MainWindowOf(host);
        TfBrugLst dlg(main ? main->Setup().GetSystemPath() : std::string(), main);
        dlg.exec();
    });
}

}  // namespace lyro::app
