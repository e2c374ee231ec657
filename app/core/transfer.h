#pragma once
// The transfer of a customer's securities, movements and annual data from the customer's file
// of an earlier income year into the open customer (Datahåndtering > "Overfør data fra
// tidligere år"). With the customer list in use the data folder's year folders are searched
// for the customer's first file; otherwise the user names the file. The earlier file is loaded
// for this income year and installed in the main window, keeping this year's master data. The
// questions and messages go through the message service; the person command and the hourglass
// through the main window's ports (customerports.h); the file chooser and the installing of the
// customer through the TransferWindow the caller gives.
#include <memory>
#include <optional>
#include <string>

namespace lyro {
class TKunde;
}

namespace lyro::app {

class CustomerFileOps;
class TAnSetupObj;

inline constexpr const char* kTransferQuestion =
    "Ønsker du at overføre data fra tidligere år? Dette vil slette eventuelt nyoprettede og "
    "redigerede data.";
inline constexpr const char* kTransferNotFound =
    "Kundefilen eksisterer ikke i et tidligere år med anlægsdata og kan derfor ikke overføres.";
// Followed by the support telephone number and ").".
inline constexpr const char* kTransferLoadFailed =
    "Der er sket en fejl under indlæsning af gammel kundefil. (Hvis denne besked opstår, er der "
    "sket en utilsigtet fejl, du bedes ringe til hotline på tlf. ";
inline constexpr const char* kTransferFailed =
    "De eksisterende anlægsdata kunne ikke overføres. (Hvis denne besked opstår, er der sket en "
    "utilsigtet fejl, du bedes ringe til hotline på tlf. ";

// The warning when the earlier file found lies more than two years back or more than one year
// ahead.
std::string TransferYearWarning(int year);
// The information after a transfer, naming the earlier file without its folder.
std::string TransferDoneText(const std::string& earlierFile);

// What the transfer asks of the main window.
class TransferWindow {
  public:
    virtual ~TransferWindow() = default;
    // Without the customer list: the file chooser ("Valg af fil hvorfra overførsel skal ske")
    // preset from the open customer file; the chosen file, or nothing when cancelled.
    virtual std::optional<std::string> ChooseEarlierFile(const std::string& customerFile) = 0;
    // Takes over the customer as the window's customer with its saved copy and binds the
    // calculation wrapper to it; returns the window's customer (nullptr: none).
    virtual TKunde* ShowCustomer(std::unique_ptr<TKunde> kunde) = 0;
};

// How a transfer ended.
enum class TTransferResult {
    NotWanted,   // the question was not answered Yes
    Cancelled,   // the file chooser was cancelled
    NotFound,    // no earlier file: error shown
    LoadFailed,  // the earlier file could not be loaded: error shown
    Failed,      // the transfer failed on the way: error shown
    Transferred  // the earlier data are the window's customer now (not saved)
};

// The transfer command for the open customer (the open file of files); shown is the customer
// the window shows (nullptr: none), whose period the transferred customer keeps. The open
// file's name is the same afterwards on every path.
TTransferResult TransferFromEarlierYear(TAnSetupObj& setup, CustomerFileOps& files,
                                        TransferWindow& window, TKunde* shown);

}  // namespace lyro::app
