#pragma once
// What a main-window command acts on, and the typed keys of the commands that other parts of
// the program supply. Every command of the menu table and every supplied command gets the
// command host it runs in: the main window implements MainCommandHost (TfTreeMain), a test
// passes a recording one. A command reaches the window only through its host.
#include <exception>
#include <functional>

namespace lyro::app {

class TAnSetupObj;
class TMainCalcCommands;
class TMainWindowCore;
class TransferWindow;
enum class TreeNodeKind;

// The main window as the commands see it.
class MainCommandHost {
  public:
    virtual ~MainCommandHost() = default;
    virtual TMainWindowCore& Core() = 0;
    virtual TMainCalcCommands& Calc() = 0;
    virtual TAnSetupObj& Setup() = 0;
    virtual TransferWindow& Transfer() = 0;
    // The current panel's commit of its edits; false when it refused.
    virtual bool CommitPanel(bool silent, bool focusOnError) = 0;
    // The node chosen as by a click in the tree.
    virtual void GoToNode(TreeNodeKind node) = 0;
    // The movement commands on the panel shown (none shown: nothing).
    virtual void InsertMovement() = 0;
    virtual void EditMovement() = 0;
    virtual void DeleteMovement() = 0;
    // Afslut: the window closes (its close question first).
    virtual void CloseWindow() = 0;
    // The page header (true) or footer text editor.
    virtual void EditPageTexts(bool header) = 0;
    virtual void PrinterSetup() = 0;
    // "Systemopsætning...", "Stihenvisninger..." and "Løbenummer" with their questions.
    virtual void SystemSetup() = 0;
    virtual void EditPaths() = 0;
    virtual void RunNumbers() = 0;
    virtual void ErrorReport() = 0;
    virtual void PortalSearch() = 0;
    virtual void ShowAbout() = 0;
    // The notice on entry values (its link runs the entry-prices command).
    virtual void ShowEntryValuesNotice() = 0;
    // The notice about transfers to the tax program.
    virtual void ShowTransferNotice() = 0;
    virtual void ShowHelp(int topic) = 0;
    // Saves the XML call log and, when asked, shows it; a new log document starts.
    virtual void SaveXmlLog(bool show) = 0;
    // A failure of a calculation or output command: the application's handler.
    virtual void ReportUncaught(const std::exception& e) = 0;
};

// A command of the window, run on the host it acts on.
using MainCommand = std::function<void(MainCommandHost&)>;

// The commands another part of the program supplies through the command provider
// (commandprovider.h), each named once here; the menu table and the window run them by key.
enum class CommandKey {
    PrintPreview,          // "Vis udskrift..." (hidden)
    PrinterSetup,          // "Printervalg..."; the window's own without one
    ValuationPrinciple,    // "Vurderingsprincip"
    ProgramLocation,       // "Programplacering" (hidden)
    CompanyDetails,        // "Firmaoplysninger" (hidden)
    SystemSetup,           // the system setup dialog, after the window's close question
    Operators,             // "Brugerhåndtering..."
    RegistryView,          // "Vis registreringsdatabase"
    FaultReport,           // "Fejlrapport..."; the window's own without one
    EarlierYearFiles,      // "Placering af tidligere års filer..." (hidden)
    ShareTypesHelp,        // "Hjælp til aktietyper"
    SystemInformation,     // "Systeminformation"
    VersionCheck,          // "Opdateringskontrol"
    VersionCheckSettings,  // "Indstillinger for opdateringskontrol"
    TextCallLog,           // the developer's "Vis fil"
    XmlCallLog,            // the XML call log window, after the window saved the log
    ZiraNqTest,            // "Zira/Nq test"
    TestAll,               // "Test alle"
    ShareLimitTree,        // "Se aktiegrænse struktur"
    RecordSizes,           // "Recordsize"
    FileVersions,          // the list of file versions in the log window, before its message
    FreeLibraryGlobals,    // "DllFreeGlobals"; the window's own without one
    TestTransfer,          // "Test"; the window's own without one
};

}  // namespace lyro::app
