#pragma once
// What the customer-file operations (customerfileops.h) ask of the windows above the core: the
// customer list window (update an entry, show the list and read the choice, rebuild a list),
// the main window (its person buttons), the save dialog of a new
// year's file and the busy popup. The windows install them at start-up; tests install fakes.
// With nothing installed: no list window (no entry is written, no list shown), no main window
// (no person selected), a save dialog that is cancelled and no popup.
#include <memory>
#include <optional>
#include <string>

#include "app/core/messages.h"
#include "store/util/port.h"

namespace lyro {
class TPrvdKundeBlockObj;
}

namespace lyro::app {

// The list window's creation arguments, in the window's order.
struct CustomerListArgs {
    std::string Operator;
    std::string ProgramTitle;
    bool FourDigitYear = true;
    char YearDigit = '9';
    std::string YearText;
    std::string DataDir;
    std::string DataYearDir;
    std::string ArchiveDir;
    std::string ArchiveYearDir;
    // Made to write one entry after a save: a list another user holds past the load's wait is
    // not reported by the load; the update answers with the busy text instead of waiting again.
    bool ForEntryUpdate = false;
};

// The captions and help context the list is shown with.
struct CustomerListButtons {
    std::string Ok;
    std::string Cancel;
    std::string Help;
    std::string Menu;
    int MenuHelpContext = 0;
};

// One customer list window; destroying it detaches and frees it.
class CustomerListWindow {
  public:
    virtual ~CustomerListWindow() = default;
    // Links the main window's file history and start dialog (when the main window exists).
    virtual void AttachMainWindow() = 0;
    // Places the window at the centre of the main form.
    virtual void CentreOnMainForm() = 0;
    // Prepares the window for list kind 1 (local) or 2 (archive) and loads that list.
    virtual void PrepareList(int kind, int year, const std::string& yearDigit,
                             const std::string& taxProgramTitle) = 0;
    // Rebuilds the current list from the customer files and writes the list file.
    virtual void RebuildList() = 0;
    virtual void LoadList() = 0;
    virtual bool HasEntries() const = 0;
    // The list file could not be read when it was loaded, damaged or with its header refused
    // (its message has been shown); it is not written to.
    virtual bool ListDamaged() const { return false; }
    // Shows the window modally.
    virtual void ShowModal(const CustomerListButtons& buttons) = 0;
    // After the window closed: 0 with a file (chosen), 0 without (closed), -1 (cancelled),
    // 1 or 2 (go to that list).
    virtual int GetResult(std::string& fileName) = 0;
    // Writes one entry into the local list; false with entry.ErrorText set on failure.
    virtual bool UpdateCustomer(TPrvdKundeBlockObj& entry) = 0;
    // The owner of the messages shown over the window.
    virtual MessageOwner Owner() const = 0;
};

class CustomerListWindows {
  public:
    virtual ~CustomerListWindows() = default;
    virtual std::unique_ptr<CustomerListWindow> Create(const CustomerListArgs& args) = 0;
};

// The main window as the operations see it: there is one (the list window links to it), and
// the transfer selects the person it showed. What an open leaves the window to do is the open's
// result (OpenResult), not a call.
class MainWindowCommands {
  public:
    virtual ~MainWindowCommands() = default;
    // Checks the menu item and presses the speed button of person 1 or 2.
    virtual void SelectPerson(int person) = 0;
};

// The dialogs and the busy popup of an open.
class CustomerFileDialogs {
  public:
    virtual ~CustomerFileDialogs() = default;
    // The save dialog: the chosen file, or nothing when cancelled. filter in the "text|mask|"
    // form.
    virtual std::optional<std::string> AskSaveFileName(const std::string& filter,
                                                       const std::string& startFolder,
                                                       const std::string& fileName) = 0;
    virtual void ShowBusyPopup(const std::string& text) = 0;
    virtual void HideBusyPopup() = 0;
    // The hourglass cursor on or off.
    virtual void SetHourglass(bool on) = 0;
};

}  // namespace lyro::app
