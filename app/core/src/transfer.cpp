// The transfer from an earlier income year: finding the earlier file, loading it for this
// year, installing it in the main window with this year's master data, and the messages of
// every way it can end.
#include "app/core/transfer.h"

#include <exception>
#include <memory>

#include "app/core/customerfileops.h"
#include "app/core/customerports.h"
#include "app/core/installation.h"
#include "app/core/messages.h"
#include "app/core/setup.h"
#include "app/core/support.h"
#include "bridge/stamdataconv.h"
#include "domain/edition.h"
#include "domain/kunde.h"
#include "store/util/existence.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"

namespace lyro::app {
namespace {

// Puts the open customer file's name back when the transfer ends, however it ends.
class KeepCustomerFileName {
  public:
    explicit KeepCustomerFileName(CustomerFileOps& files)
        : files_(files), kept_(files.GetCustomerFileName()) {}
    ~KeepCustomerFileName() { Restore(); }
    void Restore() { files_.SetCustomerFileName(kept_); }
    const std::string& Kept() const { return kept_; }
    KeepCustomerFileName(const KeepCustomerFileName&) = delete;
    KeepCustomerFileName& operator=(const KeepCustomerFileName&) = delete;

  private:
    CustomerFileOps& files_;
    std::string kept_;
};

// The hourglass while the object lives (through the main window's port).
class TransferHourglass {
  public:
    TransferHourglass() : dialogs_(InstalledPort<CustomerFileDialogs>()) {
        if (dialogs_) dialogs_->SetHourglass(true);
    }
    ~TransferHourglass() {
        if (dialogs_) dialogs_->SetHourglass(false);
    }
    TransferHourglass(const TransferHourglass&) = delete;
    TransferHourglass& operator=(const TransferHourglass&) = delete;

  private:
    CustomerFileDialogs* dialogs_;
};

// The file name without folder, cut before its last ".".
std::string TransferCustomerNumber(const std::string& path) {
    const std::string name = FileNamePart(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void ShowTransferError(const std::string& text) {
    ShowMessageDlgCentered(text, mtError, mbOK);
}

std::string TransferHotlineText(const char* text) {
    return text + SupportPhone() + ").";
}

// The earlier file of a customer-list run: the same customer's run-1 file in the nearest year
// folder (the later years first); empty when there is none. year is the file's income year.
std::string TransferFindInYearFolders(TAnSetupObj& setup, CustomerFileOps& files, int& year) {
    int offset = 0;
    if (!files.FindOtherYearFile(offset, "1")) return {};
    year = kIncomeYear + offset;
    const std::string folder = JoinPath(setup.GetDataPath(), std::to_string(year));
    return ResolvePath(
        JoinPath(folder, files.GetCustomerFileName() + "." + std::to_string(year % 10) + "D1"));
}

}  // namespace

std::string TransferYearWarning(int year) {
    return "Den kundefil du har valgt eksisterer ikke i indeværende år.\r\nDer bliver overført "
           "stamdata fra " +
           std::to_string(year) + ".\r\nDu bør kontrollere de overførte stamdata grundigt!";
}

std::string TransferDoneText(const std::string& earlierFile) {
    return "Anlægsdata fra tidligere år er overført (fra kunden: " + FileNamePart(earlierFile) +
           ")";
}

TTransferResult TransferFromEarlierYear(TAnSetupObj& setup, CustomerFileOps& files,
                                        TransferWindow& window, TKunde* shown) {
    if (ShowMessageDlgCentered(kTransferQuestion, mtConfirmation, mbYesNo) != mrYes)
        return TTransferResult::NotWanted;

    KeepCustomerFileName keep(files);
    const std::string thisYearsFile = keep.Kept();
    // The year-folder search goes by the customer number.
    files.SetCustomerFileName(TransferCustomerNumber(thisYearsFile));

    std::string earlierFile;
    if (UseCustomerList()) {
        int year = 0;
        try {
            earlierFile = TransferFindInYearFolders(setup, files, year);
        } catch (const ECannotTell& e) {
            // A year's folder or file that cannot be seen: nothing is taken from another year.
            ShowMessageDlgCentered(e.what(), {e.Path}, mtError, mbOK);
            return TTransferResult::Failed;
        }
        if (earlierFile.empty()) {
            ShowTransferError(kTransferNotFound);
            return TTransferResult::NotFound;
        }
        const int offset = year - kIncomeYear;
        if (offset < -2 || offset > 1) MessageDlg(TransferYearWarning(year), mtWarning, mbOK);
    } else {
        const std::optional<std::string> chosen = window.ChooseEarlierFile(thisYearsFile);
        if (!chosen) return TTransferResult::Cancelled;
        earlierFile = ResolvePath(*chosen);
        const PathPresence there = chosen->empty() ? PathPresence{} : ProbeFile(earlierFile);
        if (there.CannotTell()) {
            ShowMessageDlgCentered(CannotTellText("Kundefilen", earlierFile, there.Errno),
                                   {earlierFile}, mtError, mbOK);
            return TTransferResult::Failed;
        }
        if (!there.Present()) {
            ShowTransferError(kTransferNotFound);
            return TTransferResult::NotFound;
        }
    }

    // The person the window showed before, shown again after the install.
    const std::uint8_t personShown = shown != nullptr ? shown->PersonValgt : 0;
    try {
        std::unique_ptr<TKunde> kunde;
        bool notFound = false;
        {
            TransferHourglass hourglass;
            kunde = files.LoadCustomer(earlierFile, notFound, true, shown);
            keep.Restore();
        }
        if (!kunde) {
            if (notFound) {
                ShowTransferError(TransferHotlineText(kTransferLoadFailed));
                return TTransferResult::LoadFailed;
            }
            // The load has shown why the file could not be read.
            ShowTransferError(TransferHotlineText(kTransferFailed));
            return TTransferResult::Failed;
        }

        // The window takes the customer over; the one shown before is freed.
        shown = window.ShowCustomer(std::move(kunde));
        if (MainWindowCommands* main = InstalledPort<MainWindowCommands>())
            main->SelectPerson(personShown == 1 ? 2 : 1);
        // This year's names, addresses and the other master data stay.
        // A file that cannot be seen is read too: its read names the failure.
        if (shown != nullptr && !thisYearsFile.empty() &&
            !ProbeFile(ResolvePath(thisYearsFile)).Absent())
            ReadStamdataIntoKunde(ResolvePath(thisYearsFile), *shown);
        ShowMessageDlgCentered(TransferDoneText(earlierFile), mtInformation, mbOK);
        return TTransferResult::Transferred;
    } catch (const std::exception&) {
        ShowTransferError(TransferHotlineText(kTransferFailed));
        return TTransferResult::Failed;
    }
}

}  // namespace lyro::app
