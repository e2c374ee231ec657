#pragma once
// The customer file's operations: opening a customer file (made from another income year's
// file when this year has none), loading its customer with the master data, saving the shown
// customer with its master data, transfer blocks and list entry in one rewrite, the customer
// list entry, the customer list loop and its rebuild. They keep the open customer file's name
// and its lock, the one place of both (at most one lock is held: taking a new one lets the
// previous one go only once the new one is held), and tell the name to the run context
// (setup.h) while they live; they work on the run's paths and run mode, which the setup object
// keeps. The main window's core owns the one CustomerFileOps of the run. An open hands the
// customer it read to its caller in its result. The windows the operations need are the ports
// of customerports.h.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/core/custfile.h"
#include "app/core/setup.h"
#include "domain/kunde.h"

namespace lyro::app {

// What the main window does after an open that made no customer current.
enum class OpenFollowUp {
    None,
    // Luk: the shown customer is closed (a run number that does not exist).
    CloseCustomer,
    // Ny: a new customer instead of one whose earlier file could not be read.
    NewCustomer,
    // Ny, then Gem into NewFileName: the operator asked to create the missing customer.
    NewCustomerSavedAs,
};

// How an open went: the customer it read, or what the main window does instead.
struct OpenResult {
    // The opened customer, owned by the result until the main window takes it over; nullptr
    // when no customer was opened.
    std::unique_ptr<TKunde> Kunde;
    OpenFollowUp Then = OpenFollowUp::None;
    std::string NewFileName;
    explicit operator bool() const { return Kunde != nullptr; }
};

// How a save of the customer file went.
struct SaveResult {
    // The customer was written (its customer block; in a stand-alone run with its master data).
    bool Saved = false;
    // The save failed and its one message, naming the file and the cause, has been shown: the
    // caller adds none of its own.
    bool FailureShown = false;
    // The transfer blocks could not be computed (the library's message has been shown); the
    // customer is written all the same.
    bool TransferFailed = false;
    explicit operator bool() const { return Saved; }
};

class CustomerFileOps final : public CustomerFileKeeper {
  public:
    // The operations on setup's paths; setup outlives them. The run context tells their open
    // file's name from now until they go (then the keeper before them again).
    explicit CustomerFileOps(TAnSetupObj& setup);
    // The held lock goes.
    ~CustomerFileOps() override;
    CustomerFileOps(const CustomerFileOps&) = delete;
    CustomerFileOps& operator=(const CustomerFileOps&) = delete;

    // --- The open customer file ---
    std::string GetCustomerFileName() const override { return customerFileName_; }
    void SetCustomerFileName(const std::string& fileName) { customerFileName_ = fileName; }
    void ClearCustomerFileName() { customerFileName_.clear(); }
    // Locks fileName for the customer, the lock of another file being released once the new
    // one is held; true when the lock FAILED (the message has been shown).
    bool SetLockedFile(const std::string& fileName);
    // The customer file whose lock is held; empty when none.
    const std::string& LockedFile() const { return lockedFile_; }
    // Releases the held lock (the close of a customer, the end of the program).
    void ReleaseLockedFile();

    // Opens the customer file (named by itself when the customer list is in use, else a path)
    // and hands its customer over in the result; a missing file of run number 1 is made from
    // the customer's file of another income year. A result without a customer says in Then
    // what the main window does next. The calculation's binding is the same afterwards.
    OpenResult OpenCustomerFile(const std::string& fileName, bool interactive);
    // Says why a customer file that the recent-file list names is not there: another user has
    // moved the customer to the archive (when the archive list holds it) or deleted it; a data
    // folder that is missing itself is named instead ("Kundefil ikke fundet: ").
    void ShowFileGone(const std::string& fileName);
    // The customer of the file with its master data, owned by the caller; nullptr when the
    // file does not exist (notFound) or its customer block cannot be read (the message has been
    // shown). recalc runs the annual calculations and moves the papers' dates one year on. The
    // loaded customer takes the accounting period of periodOf (nullptr: it keeps its own). The
    // calculation's binding is the same afterwards. A file that cannot be seen or read is named
    // in a box and gives nullptr with notFound false.
    std::unique_ptr<TKunde> LoadCustomer(const std::string& fileName, bool& notFound, bool recalc,
                                         const TKunde* periodOf);
    // Searches the data path's year folders, the later years first, then the earlier ones, for
    // the customer's file (the open file's name, GetCustomerFileName) of run runChar; offset
    // counts from this year. A year's folder or file that cannot be seen raises ECannotTell
    // (existence.h): it is no year without the customer.
    bool FindOtherYearFile(int& offset, const std::string& runChar);
    // Before a Gem into fileName: in a stand-alone run a file other than the open one is locked
    // before anything is written into it, and a customer number asked for now (askedNumber,
    // empty when none was asked) must still be free under that lock, so two users saving new
    // customers under one number at once never write into the same file. The new lock replaces
    // the held one when the save succeeds. False when refused: the message has been shown.
    bool PrepareSave(const std::string& fileName, const std::string& askedNumber);
    // Saves the customer (the one the main window shows) into fileName: in a stand-alone run with
    // its master data and the list entry. When the calculation library fails computing the
    // transfer blocks, the customer is written all the same with the blocks as far as they were
    // filled, the library's message has been shown, and the result says TransferFailed: the save
    // is no failure. Saved, fileName is the open file and, in a stand-alone run, its lock is held
    // (PrepareSave's, else taken now); not saved, the open file and its lock are as they were.
    SaveResult SaveCustomerFile(const std::string& fileName, TKunde& kunde);
    // Writes the customer list entry of the file; false when nothing was written.
    bool UpdateCustomerList(const std::string& fileName);
    // The customer list until a customer is opened (the result holds it) or the user gives up
    // (an empty result). An open from the list that asks the main window to act
    // (OpenResult::Then) is handed to followUp at once, before the list shows again.
    OpenResult ShowCustomerList(const std::function<void(const OpenResult&)>& followUp = {});
    // Rebuilds the list of kind 1 (local) or 2 (archive); false when it has no entries.
    bool OpenCustomerList(int kind);

  private:
    // Created: newFile made; otherwise nothing was made and the result is the open's (Then
    // says what the main window does instead).
    struct OtherYearResult {
        bool Created = false;
        OpenResult Open{};
    };
    OtherYearResult CreateFromOtherYear(const std::string& fileName, bool interactive,
                                        std::string& newFile);
    // The steps of CreateFromOtherYear. The customer's file of another income year and its
    // master data (Master nullptr when they cannot be read), newFile the file to make: with the
    // customer list the newest year's file of the number, else the open file. Raises ECannotTell
    // when whether the customer is there cannot be told.
    struct OtherYearFile;
    void FindOtherYearMaster(const std::string& fileName, bool listInUse, OtherYearFile& other,
                             std::string& newFile);
    // No file of another year: a customer in the archive is named, else an interactive open may
    // have the customer made under its number (NewCustomerSavedAs).
    OtherYearResult OfferNewCustomer(const std::string& fileName, bool interactive);
    // The steps of OpenCustomerFile. A missing file: the result of an open that makes none
    // (Then None: the open gives up), or nullopt when it was made from another income year's
    // file (path then names it).
    std::optional<OpenResult> OpenMissingFile(const std::string& fileName, bool interactive,
                                              std::string& path);
    // The customer of the file being opened into kunde (nullptr: the file went meanwhile),
    // recomputed when convert is set or the file's version asks for it (convert then set); false
    // when it cannot be read (the message has been shown).
    bool ReadOpenedCustomer(const std::string& path, bool& convert, std::unique_ptr<TKunde>& kunde);
    // With the customer list in use: when the archive list holds the customer of fileName (moved
    // there by another user), says so and gives true.
    bool ShowIfArchived(const std::string& fileName);
    SaveResult WriteCustomer(const std::string& fileName, TKunde& kunde);
    // The lock of file into fresh, unless it is the one held; false when refused (the message
    // has been shown).
    bool LockFresh(const std::string& file, TLockHandle& fresh);
    // fresh, when taken, becomes the held lock of file; a held lock of another file goes.
    void KeepLock(const std::string& file, TLockHandle& fresh);

    TAnSetupObj& setup_;
    const CustomerFileKeeper* previousKeeper_;
    std::string customerFileName_;
    std::string lockedFile_;
    TLockHandle lock_;
    // The lock PrepareSave took for the save to come.
    TLockHandle saveLock_;
    // A new customer's file that the next save makes only where no file is (the customer
    // made when its number was not found); empty when none.
    std::string newFileOnly_;
};

}  // namespace lyro::app
