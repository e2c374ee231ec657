#pragma once
// The windows of other parts of the program that the main window opens, wired for a run: the
// customer page docked on the customer node, the developer's windows and trees, and the
// transfer from an earlier year's file. The program makes one MainWindowWiring before its main
// window and keeps it for the window's lifetime; its destruction removes all of it again.
#include <memory>

#include "app/ui/mainhooks.h"
#include "store/util/port.h"

namespace lyro::app {

class DeletedFileLinks;
class TImpDef;
class TRegDBInfo;

// Fills the hooks: "Test alle" (TfTest on the open customer), the log window's texts, "Vis fil"
// and "Recordsize" (the library's text log emptied afterwards), the XML log window, the
// Zira/Nq tree, the share-limit tree and the transfer from an earlier year. The windows are
// reached through fTreeMain(), the library through the installed TCallDll.
void InstallMainWindowHooks(MainWindowHooks& hooks);

class MainWindowWiring {
  public:
    // Registers the customer page for the customer node, fills and installs the hooks.
    MainWindowWiring();
    // Removes the page's registration; the previous hooks come back.
    ~MainWindowWiring();
    MainWindowWiring(const MainWindowWiring&) = delete;
    MainWindowWiring& operator=(const MainWindowWiring&) = delete;

    MainWindowHooks& Hooks() { return hooks_; }

  private:
    MainWindowHooks hooks_;
    ScopedPort<MainWindowHooks> installed_;
    // A deleted or archived customer file leaves the file history and the recent files.
    std::unique_ptr<DeletedFileLinks> fileLinks_;
    ScopedPort<DeletedFileLinks> fileLinksInstalled_;
    // The main window's import definition and registry view (its key list, once expanded,
    // stays expanded for the run).
    std::unique_ptr<TImpDef> impDef_;
    std::unique_ptr<TRegDBInfo> regDBInfo_;
};

}  // namespace lyro::app
