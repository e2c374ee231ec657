#pragma once
// The customer file's operations: opening a customer file (made from another income year's
// file when this year has none), loading its customer with the master data, saving the shown
// customer with its master data, transfer blocks and list entry in one rewrite, the customer
// list entry, the customer list loop and its rebuild. They work on the run's paths, run mode,
// open file name and lock, which the setup object keeps (setup.h); the setup object owns the
// one CustomerFileOps of the run (TAnSetupObj::CustomerFiles). An open hands the customer it
// read to its caller in its result: nothing is held here between calls. The windows the
// operations need are the ports of customerports.h.
#include <functional>
#include <memory>
#include <string>

#include "domain/kunde.h"

namespace lyro::app {

class TAnSetupObj;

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

class CustomerFileOps {
  public:
    // The operations on setup's paths and open file; setup outlives them.
    explicit CustomerFileOps(TAnSetupObj& setup) : setup_(setup) {}
    CustomerFileOps(const CustomerFileOps&) = delete;
    CustomerFileOps& operator=(const CustomerFileOps&) = delete;

    // Opens the customer file (named by itself when the customer list is in use, else a path)
    // and hands its customer over in the result; a missing file of run number 1 is made from
    // the customer's file of another income year. A result without a customer says in Then
    // what the main window does next. The calculation's binding is the same afterwards.
    OpenResult OpenCustomerFile(const std::string& fileName, bool interactive);
    // The customer of the file with its master data, owned by the caller; nullptr when the
    // file does not exist (notFound) or its customer block cannot be read (the message has been
    // shown). recalc runs the annual calculations and moves the papers' dates one year on. The
    // loaded customer takes the accounting period of periodOf (nullptr: it keeps its own). The
    // calculation's binding is the same afterwards.
    std::unique_ptr<TKunde> LoadCustomer(const std::string& fileName, bool& notFound, bool recalc,
                                         const TKunde* periodOf);
    // Searches the data path's year folders, the later years first, then the earlier ones, for
    // the customer's file (the setup's CustomerFileName) of run runChar; offset counts from
    // this year.
    bool FindOtherYearFile(int& offset, const std::string& runChar);
    // Saves the customer (the one the main window shows) into fileName: in a stand-alone run with
    // its master data and the list entry. When the calculation library fails computing the
    // transfer blocks, the customer is written all the same with the blocks as far as they were
    // filled, the library's message has been shown, and the result says TransferFailed: the save
    // is no failure.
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

    TAnSetupObj& setup_;
};

}  // namespace lyro::app
