#pragma once
// The windows of other parts of the program that the main window opens, wired for a run: the
// customer page docked on the customer node, the commands the shell provides (the developer's
// windows and trees, the system windows, the version check, the user administration) and the
// start dialog's hooks. The program makes one MainWindowWiring before its main window and
// keeps it for the window's lifetime; its destruction removes all of it again.
#include <memory>
#include <string>

#include "app/core/commandprovider.h"
#include "app/ui/mainhooks.h"
#include "store/util/port.h"

class QWidget;

namespace lyro::app {

class DeletedFileLinks;
class TImpDef;
class TRegDBInfo;

// Adds the shell's commands: "Test alle" (TfTest on the open customer), "Se filversioner" in
// the log window, "Vis fil" and "Recordsize" (the library's text log emptied afterwards), the
// XML log window, the Zira/Nq tree, the share-limit tree, the valuation principle, the version
// check and its settings, the system setup and information. Each reaches the window through
// the command host it is given (MainWindowOf), the library through the installed TCallDll.
void AddShellCommands(TCommandProvider& commands);
// The XML log window over the file, modal, over parent; a file that cannot be read goes to the
// error box.
void ShowXmlFile(const std::string& fileName, QWidget* parent);

class MainWindowWiring {
  public:
    // Registers the customer page for the customer node, fills and installs the hooks and the
    // command provider.
    MainWindowWiring();
    // Removes the page's registration; the previous hooks and provider come back.
    ~MainWindowWiring();
    MainWindowWiring(const MainWindowWiring&) = delete;
    MainWindowWiring& operator=(const MainWindowWiring&) = delete;

    MainWindowHooks& Hooks() { return hooks_; }
    TCommandProvider& Commands() { return commands_; }

  private:
    MainWindowHooks hooks_;
    ScopedPort<MainWindowHooks> installed_;
    TCommandProvider commands_;
    ScopedPort<MainCommandProvider> commandsInstalled_;
    // A deleted or archived customer file leaves the file history and the recent files.
    std::unique_ptr<DeletedFileLinks> fileLinks_;
    ScopedPort<DeletedFileLinks> fileLinksInstalled_;
    // The main window's import definition and registry view (its key list, once expanded,
    // stays expanded for the run).
    std::unique_ptr<TImpDef> impDef_;
    std::unique_ptr<TRegDBInfo> regDBInfo_;
};

}  // namespace lyro::app
