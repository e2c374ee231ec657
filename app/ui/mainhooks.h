#pragma once
// What the main window opens that other parts of the program build: the business panels it
// docks per tree node, and the windows and commands of its menu that live elsewhere (the
// developer's windows, the transfer from last year, the start dialog, the operators, the
// version check, the system setup, the calculation and output commands). The program fills
// them at start-up; a hook left empty does nothing, and a node without a registered panel
// docks an empty TfTreePnl.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/core/mainmenu.h"
#include "store/util/port.h"

class QTreeWidget;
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

// --- Windows and commands of the menu ---

struct MainWindowHooks {
    // Commands by the object name of their menu item (or tool button), run when it is chosen:
    // among them "mmiPrint", "mmiGenberegn", "mmiAvanceaktier1", "mmiAvanceObl",
    // "mmiAvanceSimulering", "sbExcel", "mmiKursAarlig", "mmiKursOpdatFraDB",
    // "mmiAktieEkstrakurser", "mmiVurderingsprincip", "Brugerhndtering1",
    // "Visregistreringsdatabase1", "mmiSysteminformation", "Versionstjekopstning1",
    // "Hjlptilaktietyper1", "mmiTidligere", "Recordsize1", "Visfil1", "DllFreeGlobals1", "est1".
    std::map<std::string, std::function<void()>> Commands;
    // The person shown (1 or 2), after the buttons and items were set.
    std::function<void(int person)> ShowPerson;
    // "Overfør data fra tidligere år" on the open customer.
    std::function<void()> TransferFromEarlierYear;
    // "Test alle": the test dialog TfTest on the open customer, modal.
    std::function<void(TKunde& kunde)> ShowTestDialog;
    // A text in the log window with its caption ("Filversioner" ...), modal.
    std::function<void(const std::string& caption, const std::string& text)> ShowText;
    // "Vis (reset) XML fil": the XML log window over the file, modal.
    std::function<void(const std::string& fileName)> ShowXmlFile;
    // "Zira/Nq test" and "Se aktiegrænse struktur": the customer's transfer fields or share
    // limit structure into the tree on the empty panel.
    std::function<void(QTreeWidget& tree, TKunde& kunde)> ShowTransferFieldsTree;
    std::function<void(QTreeWidget& tree, TKunde& kunde)> ShowAktieGraenserTree;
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
    // The version check, manual or at start.
    std::function<void(bool manual)> CheckVersion;
    // "Systemopsætning...": the system setup dialog.
    std::function<void()> SystemSetup;
    // "Løbenummer": the run-number dialog for the open file; the file it returns (without
    // folder) or "" for none.
    std::function<std::string(const std::string& fileName, const std::string& dataYearPath)>
        RunNumbers;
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
