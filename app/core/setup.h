#pragma once
// The one setup object of a run: it parses the command line, finds the paths, decides whether
// the program runs stand-alone or was started by the tax program with a customer file (the
// integrated run), checks the caller's version range, and holds the creating operator and the
// current operator. It is the domain's run context; the open customer file's name, which the
// context tells, is kept with its lock by the customer-file operations (customerfileops.h),
// which tell it here while they live. The busy popup and the customer-file loaders belong to
// the windows and the bridge: they are hooks here.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/core/datapaths.h"
#include "domain/runcontext.h"
#include "store/objstream/objbase.h"
#include "store/util/edition.h"
#include "store/util/worddate.h"

namespace lyro {
class TPrvdStamdataObj;
}  // namespace lyro

namespace lyro::app {

class TAnSetupObj;

// Where the run context reads the open customer file's name: the customer-file operations,
// which keep it with its lock.
class CustomerFileKeeper {
  public:
    virtual ~CustomerFileKeeper() = default;
    // The full name of the open customer file; empty when none is open.
    virtual std::string GetCustomerFileName() const = 0;
};

// The firm's details the print codes read; nothing in this program fills them.
struct FirmDetailsRec {
    std::string Adresse1;  // 40 characters
    std::string Adresse2;  // 40
    std::string Telefon;   // 8
    std::string Fax;       // 8
    std::string Email;     // 40
};

// What the setup object asks of the layers above the core.
class TAnSetupObj;

struct SetupHooks {
    // Creates and frees the shared busy popup.
    std::function<void()> CreatePopup{};
    std::function<void()> FreePopup{};
    // Creates the customer store's loader list with the three loaders of the customer
    // block and the transfer blocks, and frees it.
    std::function<void()> RegisterLoaders{};
    std::function<void()> FreeLoaders{};
    // Asks the application to end (the user chose to return to the tax program).
    std::function<void()> RequestTermination{};
    // Shows the path dialog over the setup's paths; on OK in a stand-alone run the edited
    // paths are stored (an integrated run keeps path changes unsaved). True on OK.
    std::function<bool(TAnSetupObj&)> EditPaths{};
};

// The per-person percentage of new master data by income-year index.
double DefaultRateOf(int year);
// The low byte of the year minus 209, at most 9 (2002 gives 1, 2009 gives 8).
int YearIndex(int year);

// Fills rec with the master data of a new customer for the income year YearText (the record
// is zeroed first). municipalityIndex counts for 2005 only; flag is kept for the callers.
void InitNewStamdata(int municipalityIndex, std::uint8_t flag, const std::string& yearText,
                     double rate, const std::string& operatorInitials, TPrvdStamdataObj& rec);

class TAnSetupObj : public TObjBase, public RunContext {
  public:
    // Creates the setup object for the parameters (without the program name) and installs it
    // as the domain's run context until it is destroyed.
    static std::unique_ptr<TAnSetupObj> Create(const std::vector<std::string>& params,
                                               SetupHooks hooks = {});
    // Writes the run mode (IsStandAlone, section Generel) and frees what it created; a
    // failing write is reported as an error notice. A start that ended before the run mode was
    // decided (Create did not finish), or because the settings cannot be written
    // (SettingsRefused), writes none.
    ~TAnSetupObj() override;
    TAnSetupObj(const TAnSetupObj&) = delete;
    TAnSetupObj& operator=(const TAnSetupObj&) = delete;

    const char* ClassName() const override { return "TAnSetupObj"; }

    // --- Run mode ---
    bool RunStandAlone = true;
    bool StartedWithFile = false;
    bool StopRequested = false;
    // The start ended because the settings store refuses its writes (RunStartStep).
    bool SettingsRefused = false;
    bool IntegratedRun() const { return !RunStandAlone; }
    // True in a stand-alone run; in an integrated run, whether this module's version lies in
    // the caller's range (else the version message and false).
    bool StartCheck();

    // --- Paths ---
    const TGlobalRec& Paths() const { return paths_; }
    TGlobalRec& Paths() { return paths_; }
    std::string GetDataPath() const { return paths_.DataPath; }
    std::string GetArchivePath() const { return paths_.ArchivePath; }
    std::string GetDataYearPath() const { return paths_.DataYearPath; }
    std::string GetArchiveYearPath() const { return paths_.ArchiveYearPath; }
    std::string GetSystemPath() const { return paths_.SystemPath; }
    // The start file's name from the command line, without folder.
    std::string GetStartFileName() const;
    // Fills the paths from the settings (again after a settings change).
    void InitPaths();
    // The path dialog (through the hook; nothing without one); true when the data path is an
    // existing folder afterwards.
    bool EditPaths();
    // The current directory at creation, with a trailing separator.
    const std::string& StartDirectory() const { return startDirectory_; }

    // --- The open customer file ---
    // The open customer file's name as its keeper tells it; empty when none is open or nothing
    // keeps one.
    std::string GetCustomerFileName() const {
        return openFile_ != nullptr ? openFile_->GetCustomerFileName() : std::string();
    }
    // The file's name without folder, cut before its first "."; empty when none is open.
    std::string GetCustomerNumber() const;
    bool CustomerLoaded = false;
    // Tells the open customer file's name from keeper (nullptr: none) from now on; the
    // previous keeper.
    const CustomerFileKeeper* AttachOpenFile(const CustomerFileKeeper* keeper) {
        return std::exchange(openFile_, keeper);
    }
    const CustomerFileKeeper* OpenFileKeeper() const { return openFile_; }

    // --- Years, operators, price database, rate ---
    std::string YearText = kIncomeYearText;
    std::string Year2Text = kIncomeYearShort;
    std::string YearDigit = kIncomeYearDigit;
    std::string TaxProgramFolder;
    bool PriceDbPresent = false;
    std::string PriceDbFileName;
    double DefaultRate = 0;
    std::string CurrentInitials;
    std::string CreatorInitialsField;
    WordDate CreatorDateField = 0;
    bool IsXPOrLaterFlag = true;
    FirmDetailsRec FirmDetails;
    // The master-data object of new customers.
    TPrvdStamdataObj& Stamdata() { return *stamdata_; }

    // The steps of creation, public for the tests.
    void FindTaxProgram();
    bool DecideRunMode();
    void SetDefaultRate() { DefaultRate = DefaultRateOf(kIncomeYear); }

    // --- RunContext ---
    std::string ProgramFolder() const override;
    std::string CustomerFileName() const override { return GetCustomerFileName(); }
    std::string CustomerNumber() const override { return GetCustomerNumber(); }
    bool StandAlone() const override { return RunStandAlone; }
    std::string CreatorInitials() const override { return CreatorInitialsField; }
    WordDate CreatorDate() const override { return CreatorDateField; }
    void SetCreator(const std::string& initials, WordDate date) override;
    std::string CurrentOperator() const override { return CurrentInitials; }
    bool PriceDatabasePresent() const override { return PriceDbPresent; }
    std::string PriceDatabasePath() const override { return PriceDbFileName; }
    void InitNewStamdata(TPrvdStamdataObj& record) override;

  private:
    explicit TAnSetupObj(SetupHooks hooks);

    SetupHooks hooks_;
    TGlobalRec paths_;
    const CustomerFileKeeper* openFile_ = nullptr;
    std::string startDirectory_;
    std::unique_ptr<TPrvdStamdataObj> stamdata_;
    RunContext* previousContext_ = nullptr;
    bool created_ = false;  // Create finished: the run mode is decided
};

}  // namespace lyro::app
