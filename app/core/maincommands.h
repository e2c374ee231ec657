#pragma once
// The main window's customer-file commands and its closing, without a window: new, open (by
// number, from the customer list, a named file or the open dialog), save and save as, the save
// question, installing and closing a customer, the caption, the questions of the commands that
// need the customer closed or saved, and the close of the program. The window implements
// MainWindowView; the core holds the shown customer and the copy it is compared with, and is
// the MainWindowCommands port of the customer-file operations (customerfileops.h) while it
// lives. An open hands the customer it read, or what it leaves the window to do, in its result
// (OpenResult), which the core acts on.
#include <memory>
#include <string>

#include "app/core/caption.h"
#include "app/core/customerfileops.h"
#include "app/core/customerports.h"
#include "app/core/setup.h"
#include "store/util/port.h"

namespace lyro {
class TKunde;
}

namespace lyro::app {

class TAnSetupObj;

// What the commands ask of the main window. Every call has a neutral default, so a test
// overrides only what it looks at.
class MainWindowView {
  public:
    virtual ~MainWindowView() = default;
    // The current business panel, and its commit of the edits (false: refused, the command
    // stops).
    virtual bool HasPanel() const { return false; }
    virtual bool CommitPanel(bool silent, bool focusOnError) {
        (void)silent;
        (void)focusOnError;
        return true;
    }
    // After a customer was installed: the tree, the first panel, the person, the title.
    virtual void ShowCustomerTree() {}
    // After a customer was closed: no panel, the start dialog in the window.
    virtual void ShowStartDialog() {}
    virtual void HideStartDialog() {}
    virtual void ExpandTree() {}
    virtual void UpdateCommands() {}
    virtual void ShowTitle(const TitleParts& title) { (void)title; }
    // The person buttons and menu items (1 or 2).
    virtual void SelectPerson(int person) { (void)person; }
    // The busy label window ("Gemmer...").
    virtual void ShowBusy(const std::string& text) { (void)text; }
    virtual void HideBusy() {}
    // The number of a new customer file: its file name, "" when cancelled.
    virtual std::string AskNewCustomerNumber() { return {}; }
    // The number to open: its file name, "" for a blank number, "cancel" or "nil".
    virtual std::string AskCustomerNumber() { return "cancel"; }
    // The customer's fields 0, 1 and 2 checked with the failure's message shown.
    virtual bool ValidateCustomer(TKunde& kunde) {
        (void)kunde;
        return true;
    }
    // The notice about transfers to the tax program (at the close of an integrated run).
    virtual void ShowSkatBem() {}
    // The file goes to the top of the recent lists.
    virtual void AddRecentFile(const std::string& file) { (void)file; }
    // Whether the start's operator dialog has been made.
    virtual bool OperatorDialogMade() const { return false; }
};

// After the shown customer is freed: what the calculation library kept for the customer's next
// calculations, and the heap's free memory, go back to the system.
void GiveBackCustomerMemory();

class TMainWindowCore final : public MainWindowCommands {
  public:
    TMainWindowCore(TAnSetupObj& setup, MainWindowView& view);
    ~TMainWindowCore() override;
    TMainWindowCore(const TMainWindowCore&) = delete;
    TMainWindowCore& operator=(const TMainWindowCore&) = delete;

    // The run's customer-file operations, with the open file's name and lock.
    CustomerFileOps& CustomerFiles() { return files_; }
    // The shown customer (nullptr: none) and the copy taken when it was installed or saved.
    TKunde* Kunde() const { return kunde_.get(); }
    TKunde* SavedKunde() const { return savedKunde_.get(); }
    bool NewCustomerMark = false;
    bool CloseWithoutQuery = false;
    // "/test": the developer's file version in the caption.
    bool TestMode = false;
    std::string TitlePrefix, TitleFile;
    int LoadedFileVersion = 0;
    const TitleParts& Title() const { return title_; }

    bool IsCustomerModified() const;
    // The save question (Mode is the silent flag of the second commit); answer 0 (not asked),
    // 2 (cancel or refused), 6 (yes), 7 (no). True when the customer may be left as it is.
    bool AskToSave(int mode, int& answer);
    // Takes over kunde (nullptr: an empty new customer) as the shown customer: an opened one
    // comes from its open's result, so the window's customer is the only one held.
    void ShowCustomer(std::unique_ptr<TKunde> kunde);
    // NewCustomer, the Ny command.
    void NewCustomer();
    // Åbn (empty name: it asks) and the recent files.
    void OpenCommand(const std::string& fileName);
    void OpenByNumber();
    void OpenFromCustomerList();
    // Gem and Gem som; false when nothing was saved. A failed save shows "Kunden blev ikke
    // gemt." and keeps the copy, the file name and the lock as they were.
    bool SaveCustomerCommand(bool saveAs);
    // Frees the customer, its lock and the file name; the start dialog.
    void CloseCustomer();
    // What an open that made no customer current left the window to do (Luk, Ny, Ny and Gem).
    void FollowUp(const OpenResult& opened);
    // Opens the file and shows its customer, or does what the open left to the window.
    void OpenAndShow(const std::string& fileName);
    // Luk: the save question, then the close unless cancelled.
    void CloseCommand();
    void SelectPerson(int person) override { view_.SelectPerson(person); }
    // UpdateTitle / UpdateTitleBar.
    void UpdateTitle();
    // True without a customer; else the question, Yes closes (Luk) and is true when no
    // customer is shown afterwards.
    bool ConfirmCloseCustomer(const std::string& text);
    // Løbenummer's check: the panel commits; a missing or changed customer gets "Kunden skal
    // gemmes, før du kan oprette nye løbenumre." and false.
    bool RunNumbersAllowed();
    // FormCloseQuery: true when the program may end. The lock file goes only then.
    bool CloseQuery();

  private:
    void FreeCustomer();

    TAnSetupObj& setup_;
    MainWindowView& view_;
    CustomerFileOps files_;
    std::unique_ptr<TKunde> kunde_;
    std::unique_ptr<TKunde> savedKunde_;
    TitleParts title_;
    ScopedPort<MainWindowCommands> installed_;
};

}  // namespace lyro::app
