#pragma once
// What the main window docks and asks of the windows that other parts of the program build:
// the business panels it docks per tree node, the start dialog and the recent files, the
// operator identification of the start, and the print dialog and the Excel export behind the
// calculation commands. The program fills them at start-up; a hook left empty does nothing,
// and a node without a registered panel docks an empty TfTreePnl. The commands of the menu
// that other parts provide come through the command provider (app/core/commandprovider.h).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/core/customertree.h"
#include "store/util/port.h"

class QWidget;

namespace lyro {
class TBusinessObjList;
class TKunde;
}  // namespace lyro

namespace lyro::app {

class TfTreePnl;

// --- Business panels ---

// Makes the panel of a node kind, owned by parent (the main window).
using PanelFactory = std::function<TfTreePnl*(QWidget* parent)>;
// Registers the factory of a kind (an empty one removes it).
void RegisterPanelFactory(PanelKind kind, PanelFactory factory);
// The registered panel, or an empty TfTreePnl named after the kind ("fKunde", "fTabAkKS",
// "fTabEAO", "fTabObKS").
TfTreePnl* CreateTreePanel(PanelKind kind, QWidget* parent);
// What CreateTreePanel makes for the kind, with the factory registered now (a window that makes
// its panels later makes them as registered when it was made).
PanelFactory TreePanelFactory(PanelKind kind);

// --- The start dialog, the recent files and the output windows ---

struct MainWindowHooks {
    // The start dialog inside the window (shown / hidden); its actions call the window's
    // StartDialogAction.
    std::function<void(QWidget& window)> ShowStartDialog;
    std::function<void()> HideStartDialog;
    // The recent files (the file history): a file put at the top, and the entries (at most
    // five, newest first) the Fil menu lists above "Afslut".
    std::function<void(const std::string& file)> AddRecentFile;
    std::function<std::vector<std::string>()> RecentFiles;
    // The start dialog's and the file history's folder filter set again from the run's paths
    // (the income year's data folder in customer-list mode, else none).
    std::function<void()> SetHistoryFolder;
    // The operator identification of the start: false when cancelled (the program ends).
    std::function<bool()> IdentifyOperator;
    // "Udskriv": the report selection for the customer with person 0 or 1, modal; its result.
    std::function<int(TKunde& kunde, std::uint8_t person)> RunPrintDialog;
    // The Excel button: the movements, or the annual records, of every paper of a list.
    std::function<void(const TBusinessObjList& papers)> ExportMovements;
    std::function<void(const TBusinessObjList& papers)> ExportAnnualData;
};

// The hooks of the run (nullptr: none, every hook empty).
inline MainWindowHooks* InstalledMainWindowHooks() {
    return InstalledPort<MainWindowHooks>();
}

}  // namespace lyro::app
