// The customer file's operations: opening a customer file (made from another income year's
// file when this year has none), loading its customer with the master data, saving the current
// customer with its master data, transfer blocks and list entry in one rewrite, and the
// customer list loop. The windows they need are the ports of customerports.h.
#include "app/core/customerfileops.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/constants.h"
#include "app/core/custfile.h"
#include "app/core/customerlist.h"
#include "app/core/customerports.h"
#include "app/core/earlieryear.h"
#include "app/core/faultlog.h"
#include "app/core/installation.h"
#include "app/core/keptcopies.h"
#include "app/core/messages.h"
#include "app/core/setup.h"
#include "bridge/customerfile.h"
#include "bridge/stamdataconv.h"
#include "domain/calcservice.h"
#include "domain/edition.h"
#include "domain/kunde.h"
#include "domain/userinteraction.h"
#include "store/objstream/strmerrors.h"
#include "store/prvd/kundelist.h"
#include "store/prvd/privdata.h"
#include "store/prvd/smallblocks.h"
#include "store/prvd/stamdata.h"
#include "store/prvd/stamdatarec.h"
#include "store/settings/readsetting.h"
#include "store/settings/regini.h"
#include "store/settings/sysregi.h"
#include "store/util/clock.h"
#include "store/util/existence.h"
#include "store/util/faulttext.h"
#include "store/util/iocode.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "store/util/sysutil.h"

namespace lyro::app {
namespace {

// The customer file versions that are recomputed and saved at once after opening.
bool NeedsConversion(std::int32_t version) {
    return version < 460 || (version >= 500 && version <= 524);
}

std::string YearDigitOf(int year) {
    return std::to_string(year % 10);
}

// The year of the income year's decade that a customer file's extension names by its digit
// (the "8" of ".8D1"); the decade's first year for a name too short to have one.
int YearOfFileDigit(const std::string& name) {
    const int decade = kIncomeYear - kIncomeYear % 10;
    return name.size() >= 3 ? decade + (name[name.size() - 3] - '0') : decade;
}

// The file name with its extension (after the last "." of the name) replaced by ext.
std::string WithExtension(const std::string& fileName, const std::string& ext) {
    const std::string name = FileNamePart(fileName);
    const std::size_t dot = name.rfind('.');
    const std::string base = fileName.substr(0, fileName.size() - name.size()) +
                             (dot == std::string::npos ? name : name.substr(0, dot));
    return base + ext;
}

// The run number of a customer file name: its last character as a digit, 9 when none.
int RunNumberOf(const std::string& name) {
    if (name.empty()) return 9;
    const char c = name.back();
    return c >= '0' && c <= '9' ? c - '0' : 9;
}

MainWindowCommands* MainWindow() {
    return InstalledPort<MainWindowCommands>();
}

// An open that made no customer current; the main window does then.
OpenResult NotOpened(OpenFollowUp then = OpenFollowUp::None, std::string newFileName = {}) {
    OpenResult r;
    r.Then = then;
    r.NewFileName = std::move(newFileName);
    return r;
}

// The busy popup for the lifetime of the object.
class BusyPopup {
  public:
    explicit BusyPopup(const std::string& text) : dialogs_(InstalledPort<CustomerFileDialogs>()) {
        if (dialogs_) dialogs_->ShowBusyPopup(text);
    }
    ~BusyPopup() {
        if (dialogs_) dialogs_->HideBusyPopup();
    }
    BusyPopup(const BusyPopup&) = delete;
    BusyPopup& operator=(const BusyPopup&) = delete;

  private:
    CustomerFileDialogs* dialogs_;
};

class Hourglass {
  public:
    Hourglass() : dialogs_(InstalledPort<CustomerFileDialogs>()) {
        if (dialogs_) dialogs_->SetHourglass(true);
    }
    ~Hourglass() { Reset(); }
    void Reset() {
        if (dialogs_ && on_) dialogs_->SetHourglass(false);
        on_ = false;
    }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

  private:
    CustomerFileDialogs* dialogs_;
    bool on_ = true;
};

// A customer file that could not be read (writing false) or written. The customer file's own
// errors say in Danish what is wrong; any other names the file and the cause, and the text of
// an unforeseen one (the store's internal English) goes to the fault log rather than into the
// box.
void LogRefusal(const std::exception& e, const std::string& text);

void ShowError(const std::exception& e, const std::string& fileName, bool writing) {
    if (dynamic_cast<const ECustomerFileError*>(&e) != nullptr) {
        // A save that failed for a cause nobody foresaw is a program fault as well.
        if (const auto* fault = dynamic_cast<const ECustomerFileSaveFault*>(&e))
            LogRefusal(e, fault->Fault);
        ShowMessageDlgCentered(CutAtNul(e.what()), mtError, mbOK);
        return;
    }
    if (!IsNamedStoreFailure(e)) WriteFaultLogEntry(FaultTextOf(e));
    const std::string text =
        writing ? "Kunden kunne ikke gemmes i filen " + fileName + ", fordi " +
                      StoreFailureCause(e) + "."
                : "Kundefilen " + fileName + " kan ikke læses, fordi " + StoreFailureCause(e) + ".";
    ShowMessageDlgCentered(text, {fileName}, mtError, mbOK);
}

// An existence test that could not tell whether a customer file or its folder is there: never
// "missing", but a read fault named with its file and cause.
void ShowCannotTell(const char* what, const std::string& path, int err) {
    ShowMessageDlgCentered(CannotTellText(what, path, err), {path}, mtError, mbOK);
}

// An existence test's answer, raising ECannotTell when it cannot tell.
bool CustomerFileThere(const std::string& path) {
    const PathPresence there = ProbeFile(path);
    if (there.CannotTell()) RaiseCannotTell("Kundefilen", path, there.Errno);
    return there.Present();
}
bool CustomerFolderThere(const std::string& path) {
    const PathPresence there = ProbeFolder(path);
    if (there.CannotTell()) RaiseCannotTell("Mappen", path, there.Errno);
    return there.Present();
}

// A new customer's number whose file is there already.
void ShowNumberTaken(const std::string& fileName) {
    ShowMessageDlgCentered("Kunde med kundenummer '" + KundeIdOfFile(fileName) +
                               "' er allerede oprettet. Indtast et andet kundenummer for at gemme.",
                           mtError, mbOK);
}

// The store's own text of why a file was refused goes to the fault log, with where it was
// raised.
void LogRefusal(const std::exception& e, const std::string& text) {
    const auto* own = dynamic_cast<const Exception*>(&e);
    if (own != nullptr && own->Capture().seen)
        WriteFaultLogEntry(ComposeFaultText(text, own->Capture().when, own->Capture().addresses,
                                            own->Capture().count));
    else
        WriteFaultLogEntry(ComposeFaultText(text, NowOleDate(), nullptr, 0));
}

// An open that cannot read the customer file: the box says in Danish which file and why. A
// damaged one says where (block is the block being read, "blokken STAMDATA"), and what the store
// met goes to the fault log; a file the disk or the system would not read (an input-output
// error, no access) says so with its cause, as a file in use or missing does, with no fault-log
// entry; a cause nobody foresaw is a program fault, told as such and logged.
void ShowRefusedOpen(const std::string& path, const std::string& block, const std::exception& e) {
    if (const auto* damaged = dynamic_cast<const ECustomerBlockDamaged*>(&e)) {
        LogRefusal(e, damaged->Detail);
        ShowMessageDlgCentered(damaged->Message(), {damaged->File}, mtError, mbOK);
    } else if (dynamic_cast<const ECustomerBlockTooNew*>(&e) != nullptr) {
        // Nothing is wrong with the file, and the text names no file.
        ShowMessageDlgCentered(CutAtNul(e.what()), mtError, mbOK);
    } else if (const auto* inUse = dynamic_cast<const ESDFileInUse*>(&e);
               inUse != nullptr && inUse->IOCode != kIoAccessDenied) {
        ShowMessageDlgCentered(
            "Kundefilen " + path + " er optaget af en anden bruger og kan ikke åbnes nu.", {path},
            mtError, mbOK);
    } else if (dynamic_cast<const ESDFileNotFound*>(&e) != nullptr) {
        ShowMessageDlgCentered("Kundefilen " + path + " findes ikke.", {path}, mtError, mbOK);
    } else if (IsStoreDamage(e)) {
        std::string internal = CutAtNul(e.what());
        if (const auto* own = dynamic_cast<const Exception*>(&e))
            internal = std::string(own->ClassName()) + ": " + internal;
        LogRefusal(e, internal);
        ShowMessageDlgCentered("Kundefilen " + path + " er beskadiget og kan ikke åbnes (" + block +
                                   " kan ikke læses).",
                               {path}, mtError, mbOK);
    } else {
        // A file the system refuses to its user (no access) is no other user's, and a read the
        // disk failed is no damage: "kan ikke læses, fordi" and the cause.
        ShowError(e, path, false);
    }
}

}  // namespace

// --- The open file and its lock ---

CustomerFileOps::CustomerFileOps(TAnSetupObj& setup)
    : setup_(setup), previousKeeper_(setup.AttachOpenFile(this)) {}

CustomerFileOps::~CustomerFileOps() {
    if (setup_.OpenFileKeeper() == this) setup_.AttachOpenFile(previousKeeper_);
}

bool CustomerFileOps::LockFresh(const std::string& file, TLockHandle& fresh) {
    const std::string lockName = LockFileNameOf(file);
    if (lock_.Holds(lockName)) return true;
    return LockCustomerFile(FileNamePart(file), lockName, false, 2, true, fresh);
}

void CustomerFileOps::KeepLock(const std::string& file, TLockHandle& fresh) {
    if (fresh.Held())
        lock_ = std::move(fresh);
    else if (!lock_.Holds(LockFileNameOf(file)))
        lock_.Release();
    lock_.NameHeldFile(file);
    lockedFile_ = file;
}

bool CustomerFileOps::SetLockedFile(const std::string& fileName) {
    TLockHandle fresh;
    if (!LockFresh(fileName, fresh)) return true;
    KeepLock(fileName, fresh);
    return false;
}

void CustomerFileOps::ReleaseLockedFile() {
    if (!lockedFile_.empty()) UnlockCustomerFile(LockFileNameOf(lockedFile_), lock_);
    lockedFile_.clear();
}

// --- Loading ---

std::unique_ptr<TKunde> CustomerFileOps::LoadCustomer(const std::string& fileName, bool& notFound,
                                                      bool recalc, const TKunde* periodOf) {
    notFound = false;
    const std::string path = ResolvePath(fileName);
    const PathPresence there = ProbeFile(path);
    if (there.CannotTell()) {
        ShowCannotTell("Kundefilen", path, there.Errno);
        return nullptr;
    }
    if (!there.Present()) {
        notFound = true;
        return nullptr;
    }
    std::unique_ptr<TKunde> kunde;
    const char* block = "blokken ANLAEG";
    try {
        kunde = ReadCustomerFile(path);
        if (!kunde) {
            // No customer block: a new customer with the file's master data.
            kunde = TBusinessObj::Create<TKunde>(nullptr);
        }
        block = "blokken STAMDATA";
        ReadStamdataIntoKunde(path, *kunde);
    } catch (const std::exception& e) {
        // A customer block that cannot be read is never an empty customer.
        kunde.reset();
        ShowRefusedOpen(path, block, e);
        return nullptr;
    }
    if (periodOf != nullptr) {
        kunde->SetStartdato(periodOf->StartDato);
        kunde->SetSlutdato(periodOf->SlutDato);
    }
    if (customerFileName_.empty()) customerFileName_ = fileName;
    if (recalc) {
        try {
            if (kunde->AktieCount() > 0) Calc().BeregnAarlAktie(*kunde, "");
            if (kunde->ObligationCount(2) > 0) Calc().BeregnAarlObligation(*kunde, "");
            kunde->AdvancePapirDatoer();
        } catch (const std::exception& e) {
            Ui().ReportCalcError(e);
        }
    }
    return kunde;
}

// --- Other income years ---

bool CustomerFileOps::FindOtherYearFile(int& offset, const std::string& runChar) {
    const std::string dataPath = setup_.Paths().DataPath;
    auto yearFolder = [&](int year) { return JoinPath(dataPath, std::to_string(year)); };
    offset = 1;
    // A folder or file that cannot be seen raises: it is no year without the customer.
    while (CustomerFolderThere(yearFolder(kIncomeYear + offset))) ++offset;
    for (;;) {
        --offset;
        if (offset == 0) offset = -1;
        const int year = kIncomeYear + offset;
        const std::string candidate =
            JoinPath(yearFolder(year),
                     WithExtension(customerFileName_, "." + YearDigitOf(year) + "D" + runChar));
        if (CustomerFileThere(ResolvePath(candidate))) return true;
        if (!CustomerFolderThere(yearFolder(year))) return false;
    }
}

// The customer's file of another income year that a missing file is made from.
struct CustomerFileOps::OtherYearFile {
    bool Found = false;
    int Year = 0;
    std::string Path;
    // Its master data; nullptr when they could not be read.
    std::unique_ptr<TPrvdStamdataObj> Master;
};

namespace {

// Another income year's file whose master data cannot be read: an interactive open asks whether
// to make the customer anew in this year (Ja: a new customer; Nej: the shown one closes).
OpenResult AskToMakeAnew(int otherYear, const std::string& yearText, bool interactive) {
    if (!interactive) return NotOpened();
    const int answer = ShowMessageDlgCentered(
        "Der er fundet en datafil fra " + std::to_string(otherYear) +
            ", men der opstod en fejl ved læsning af filen. Ønsker du at oprette kunden "
            "igen i " +
            yearText + "?",
        mtConfirmation, mbYesNo);
    return NotOpened(answer == mrYes ? OpenFollowUp::NewCustomer : OpenFollowUp::CloseCustomer);
}

// Without the customer list the operator names the file to make, newFile offered; nullopt when
// none is chosen.
std::optional<std::string> AskMadeFileName(const TAnSetupObj& setup, const std::string& newFile) {
    CustomerFileDialogs* dialogs = InstalledPort<CustomerFileDialogs>();
    const std::string filter = std::string(kProductName) + " kundefil (*." + setup.YearDigit +
                               "D1)|*." + setup.YearDigit + "D1|";
    return dialogs ? dialogs->AskSaveFileName(filter, setup.Paths().DataYearPath, newFile)
                   : std::nullopt;
}

// Writes the file made from another income year: its transfer block, then the customer with the
// master data moved to this year. False after the box naming the file and the cause.
bool WriteMadeFile(const std::string& newFile, std::unique_ptr<TKunde> kunde,
                   TPrvdStamdataObj& master, TPrvdOverfoerselObj& overfoersel) {
    try {
        ForceFolder(newFile);
        WriteOverfoersel(newFile, overfoersel);
        bool transferFailed = false;
        bool stamdataWritten = false;
        WriteCustomerFileWithStamdata(newFile, *kunde, master, false, transferFailed,
                                      stamdataWritten);
    } catch (const std::exception& e) {
        kunde.reset();
        ShowError(e, newFile, true);
        return false;
    }
    kunde.reset();
    return true;
}

}  // namespace

void CustomerFileOps::FindOtherYearMaster(const std::string& fileName, bool listInUse,
                                          OtherYearFile& other, std::string& newFile) {
    const std::string base = StripExtension(FileNamePart(fileName));
    try {
        if (listInUse) {
            customerFileName_ = base;
            int offset = 0;
            other.Found = FindOtherYearFile(offset, "1");
            if (other.Found) {
                other.Year = kIncomeYear + offset;
                if (offset < -2 || offset > 1)
                    ShowMessageDlgCentered(
                        "Den kundefil du har valgt eksisterer ikke i indeværende år.\r\nDer bliver "
                        "overført stamdata fra " +
                            std::to_string(other.Year) +
                            ".\r\nDu bør kontrollere de overførte "
                            "stamdata grundigt!",
                        mtWarning, mbOK);
                other.Path = JoinPath(JoinPath(setup_.Paths().DataPath, std::to_string(other.Year)),
                                      base + "." + YearDigitOf(other.Year) + "D1");
                other.Path = ResolvePath(other.Path);
                newFile = JoinPath(JoinPath(setup_.Paths().DataPath, kIncomeYearText),
                                   base + "." + setup_.YearDigit + "D1");
                other.Master = ReadStamdata(other.Path);
            }
        } else {
            other.Path = ResolvePath(customerFileName_);
            other.Found = CustomerFileThere(other.Path);
            if (other.Found) {
                const std::string name = FileNamePart(other.Path);
                newFile = WithExtension(name, "." + setup_.YearDigit + "D1");
                // The year first: a box about master data that cannot be read names it.
                other.Year = YearOfFileDigit(name);
                other.Master = ReadStamdata(other.Path);
            }
        }
    } catch (const ECannotTell&) {
        throw;
    } catch (const std::exception&) {
        other.Master.reset();
    }
}

CustomerFileOps::OtherYearResult CustomerFileOps::OfferNewCustomer(const std::string& fileName,
                                                                   bool interactive) {
    // A customer in the archive is fetched from there, not made anew under its number.
    if (interactive && ShowIfArchived(fileName)) return {};
    if (interactive &&
        ShowMessageDlgCentered("Kundenummer findes ikke. Ønsker du at oprette kunden?",
                               mtConfirmation, mbYesNo) == mrYes) {
        customerFileName_ = JoinPath(setup_.Paths().DataYearPath, fileName);
        // Its save makes the file only where none is.
        newFileOnly_ = customerFileName_;
        return {false, NotOpened(OpenFollowUp::NewCustomerSavedAs, customerFileName_)};
    }
    return {};
}

CustomerFileOps::OtherYearResult CustomerFileOps::CreateFromOtherYear(const std::string& fileName,
                                                                      bool interactive,
                                                                      std::string& newFile) {
    std::optional<BusyPopup> popup(std::in_place, "Henter stamdata fra andet indkomstår...");
    OtherYearFile other;
    const bool listInUse = UseCustomerList();
    try {
        FindOtherYearMaster(fileName, listInUse, other, newFile);
    } catch (const ECannotTell& e) {
        // Whether the customer is there cannot be told: nothing is made.
        popup.reset();
        ShowMessageDlgCentered(e.what(), {e.Path}, mtError, mbOK);
        return {};
    }
    if (!other.Found) {
        popup.reset();
        return OfferNewCustomer(fileName, interactive);
    }
    if (!other.Master) {
        popup.reset();
        return {false, AskToMakeAnew(other.Year, setup_.YearText, interactive)};
    }

    MoveStamdataToYear(false, kIncomeYearText, *other.Master);
    bool notFound = false;
    std::unique_ptr<TKunde> kunde = LoadCustomer(other.Path, notFound, false, nullptr);
    if (!kunde) return {};  // its message has been shown

    TPrvdOverfoerselObj overfoersel;
    if (listInUse) {
        const int offset = other.Year - kIncomeYear;
        if (offset == -1) overfoersel.SetSidsteAar(other.Path);
        if (offset == -2) overfoersel.SetForrigeAar(other.Path);
    } else {
        popup.reset();
        const std::optional<std::string> chosen = AskMadeFileName(setup_, newFile);
        if (!chosen) return {};
        // A file of the year before last is the transfer's earlier year, last year's its last.
        if (other.Year == kIncomeYear - 2) overfoersel.SetForrigeAar(customerFileName_);
        if (other.Year == kIncomeYear - 1) overfoersel.SetSidsteAar(customerFileName_);
        newFile = *chosen;
        setup_.Paths().DataYearPath = DirPart(newFile);
    }
    if (!WriteMadeFile(newFile, std::move(kunde), *other.Master, overfoersel)) return {};
    return {true, {}};
}

// --- Opening ---

bool CustomerFileOps::ShowIfArchived(const std::string& fileName) {
    if (!UseCustomerList()) return false;
    const std::string id = KundeIdOfFile(fileName);
    if (!ArchiveListHolds(setup_.GetArchivePath(), id)) return false;
    ShowMessageDlgCentered(CustomerGoneText(id, true), mtInformation, mbOK);
    return true;
}

void CustomerFileOps::ShowFileGone(const std::string& fileName) {
    const std::string folder = ResolvePath(DirPart(NormalizeSeparators(fileName)));
    const PathPresence there = ProbeFolder(folder);
    if (there.CannotTell()) {
        ShowCannotTell("Mappen", folder, there.Errno);
        return;
    }
    if (!there.Present()) {
        ShowMessageDlgCentered("Kundefil ikke fundet: " + fileName, mtWarning, mbOK);
        return;
    }
    const std::string id = KundeIdOfFile(fileName);
    ShowMessageDlgCentered(CustomerGoneText(id, ArchiveListHolds(setup_.GetArchivePath(), id)),
                           mtInformation, mbOK);
}

namespace {

CustomerListArgs ListArgs(const TAnSetupObj& setup, const std::string& operatorInitials);

// A list command on the customer that did not end is settled, or its box says why not, before
// the customer is opened: an edit of what the command left is what would make it doubtful.
void SettleUnfinishedCommand(const TAnSetupObj& setup, const std::string& fileName) {
    const CustomerListArgs args = ListArgs(setup, setup.CurrentInitials);
    const std::string id = KundeIdOfFile(fileName);
    if (!ListCommandUnfinished(args.ArchiveDir, args.ArchiveYearDir, id)) return;
    TKundeValgCore core(args);
    core.SettleBeforeOpen(id);
}

}  // namespace

namespace {

// The first customer load of an open notes the version of the file it reads in the setting
// LastOpendFileVer (the title bar shows it); an open that loads none leaves 0 there as this note
// goes. Only a value that changes is written.
class FileVersionNote {
  public:
    FileVersionNote() { FileVersionNotePending = true; }
    ~FileVersionNote() {
        if (!FileVersionNotePending) return;
        FileVersionNotePending = false;
        try {
            WriteIntToRegDB(0, RegDBAppKey("Generel"), "LastOpendFileVer", 0);
        } catch (const std::exception&) {
            // Only the title bar's version text depends on it.
        }
    }
    FileVersionNote(const FileVersionNote&) = delete;
    FileVersionNote& operator=(const FileVersionNote&) = delete;
};

// A converting open writes the recomputed customer at once; a write that fails is named, and
// the open goes on with the customer read.
void WriteConverted(const std::string& path, TKunde& kunde) {
    try {
        bool transferFailed = false;
        WriteCustomerFile(path, kunde, true, transferFailed);
    } catch (const std::exception& e) {
        ShowError(e, path, true);
    }
}

}  // namespace

std::optional<OpenResult> CustomerFileOps::OpenMissingFile(const std::string& fileName,
                                                           bool interactive, std::string& path) {
    const int run = RunNumberOf(FileNamePart(fileName));
    if (run >= 2) {
        if (interactive && ShowIfArchived(fileName)) return NotOpened(OpenFollowUp::CloseCustomer);
        if (interactive)
            ShowMessageDlgCentered(
                "Kundenummer findes ikke med dette løbenummer i dette indkomstår (" +
                    std::string(kIncomeYearText) + "). Du bør genopbygge kundelisten.",
                mtInformation, mbOK);
        return NotOpened(OpenFollowUp::CloseCustomer);
    }
    if (run <= 0) {
        ShowMessageDlgCentered("Kundenummer findes ikke. Du bør genopbygge kundelisten.",
                               mtInformation, mbOK);
        return NotOpened(OpenFollowUp::CloseCustomer);
    }
    std::string newFile;
    OtherYearResult made = CreateFromOtherYear(fileName, interactive, newFile);
    // The main window makes or closes the customer instead, or nothing happens.
    if (!made.Created) return std::move(made.Open);
    path = ResolvePath(newFile);
    return std::nullopt;
}

bool CustomerFileOps::ReadOpenedCustomer(const std::string& path, bool& convert,
                                         std::unique_ptr<TKunde>& kunde) {
    try {
        const std::optional<std::int32_t> version = PeekAnlaegVersion(path);
        convert = convert || (version && NeedsConversion(*version));
    } catch (const std::exception& e) {
        ShowRefusedOpen(path, "blokken ANLAEG", e);
        return false;
    }
    bool notFound = false;
    kunde = LoadCustomer(path, notFound, convert, nullptr);
    return kunde || notFound;  // else the message has been shown
}

OpenResult CustomerFileOps::OpenCustomerFile(const std::string& fileName, bool interactive) {
    const FileVersionNote noteVersion;
    // What an open that makes no customer current leaves as it was.
    const std::string previousFileName = customerFileName_;
    auto giveUp = [&] {
        customerFileName_ = previousFileName;
        return NotOpened();
    };

    std::string path = UseCustomerList()
                           ? AddBackSlash(setup_.Paths().DataYearPath) + FileNamePart(fileName)
                           : fileName;
    path = ResolvePath(path);
    bool convert = false;
    newFileOnly_.clear();
    // A copy kept beside a customer file is no customer: a Gem would write into the copy.
    if (IsKeptCopy(path)) {
        ShowMessageDlgCentered(KeptCopyRefusedText(path, false), mtWarning, mbOK);
        return giveUp();
    }
    if (UseCustomerList()) SettleUnfinishedCommand(setup_, fileName);

    const PathPresence there = ProbeFile(path);
    if (there.CannotTell()) {
        // The file may be there: it is neither missing nor made anew.
        ShowCannotTell("Kundefilen", path, there.Errno);
        return giveUp();
    }
    if (!there.Present()) {
        std::optional<OpenResult> instead = OpenMissingFile(fileName, interactive, path);
        if (instead) return instead->Then != OpenFollowUp::None ? std::move(*instead) : giveUp();
        convert = true;
    }

    if (const PathPresence made = ProbeFile(path); !made.Present()) {
        if (made.CannotTell())
            ShowCannotTell("Kundefilen", path, made.Errno);
        else if (interactive)
            ShowMessageDlgCentered("Kundefil ikke fundet: " + path, mtWarning, mbOK);
        return giveUp();
    }

    // The lock is taken into a handle of its own and replaces the one held only when the
    // customer has been read: a file that cannot be read leaves the previous customer locked.
    TLockHandle fresh;
    if (setup_.RunStandAlone && !LockFresh(path, fresh)) return giveUp();
    std::unique_ptr<TKunde> kunde;
    if (!ReadOpenedCustomer(path, convert, kunde)) return giveUp();
    customerFileName_ = path;
    if (kunde && convert) WriteConverted(path, *kunde);
    if (!kunde) kunde = TBusinessObj::Create<TKunde>(nullptr);

    if (setup_.RunStandAlone) KeepLock(path, fresh);
    kunde->HuskTabel = ReadSettingBool(0, "DefaultSetting", "HuskTabel", true) ? 1 : 0;
    // The main window selects the customer's person as it takes the customer.
    setup_.CustomerLoaded = true;
    OpenResult opened;
    opened.Kunde = std::move(kunde);
    return opened;
}

// --- Saving ---

bool CustomerFileOps::PrepareSave(const std::string& fileName, const std::string& askedNumber) {
    saveLock_.Release();
    if (!setup_.RunStandAlone || fileName == customerFileName_) return true;
    // The folder is made first, as the save would make it; one that cannot be made is left to
    // the save's own message.
    ForceFolder(fileName);
    const std::string folder = ResolvePath(DirPart(NormalizeSeparators(fileName)));
    const PathPresence folderThere = ProbeFolder(folder);
    if (folderThere.CannotTell()) {
        ShowCannotTell("Mappen", folder, folderThere.Errno);
        return false;
    }
    if (!folderThere.Present()) return true;
    if (!LockFresh(fileName, saveLock_)) return false;
    const PathPresence there =
        askedNumber.empty() ? PathPresence{} : ProbeFile(ResolvePath(fileName));
    if (there.CannotTell()) {
        saveLock_.Release();
        ShowCannotTell("Kundefilen", ResolvePath(fileName), there.Errno);
        return false;
    }
    if (there.Present()) {
        saveLock_.Release();
        ShowMessageDlgCentered("Kunde med kundenummer '" + askedNumber +
                                   "' er allerede oprettet. Indtast et andet kundenummer for at "
                                   "gemme.",
                               mtError, mbOK);
        return false;
    }
    return true;
}

SaveResult CustomerFileOps::SaveCustomerFile(const std::string& fileName, TKunde& kunde) {
    // While the save runs the file saved into is the open one (the run context names it).
    const std::string previous = std::exchange(customerFileName_, fileName);
    SaveResult r;
    try {
        r = WriteCustomer(fileName, kunde);
    } catch (...) {
        customerFileName_ = previous;
        saveLock_.Release();
        throw;
    }
    if (!r) {
        customerFileName_ = previous;
        saveLock_.Release();
        return r;
    }
    if (setup_.RunStandAlone) {
        if (saveLock_.Held())
            KeepLock(fileName, saveLock_);
        else
            SetLockedFile(fileName);
    }
    return r;
}

SaveResult CustomerFileOps::WriteCustomer(const std::string& fileName, TKunde& kunde) {
    SaveResult r;
    if (IsKeptCopy(fileName)) {
        r.FailureShown = true;
        ShowMessageDlgCentered(KeptCopyRefusedText(fileName, true), mtError, mbOK);
        return r;
    }
    TCustomerFileWrittenSet written = 0;
    try {
        // A new customer's file is made only where no file is.
        if (fileName == newFileOnly_ && CustomerFileThere(ResolvePath(fileName))) {
            r.FailureShown = true;
            ShowNumberTaken(fileName);
            return r;
        }
        if (setup_.RunStandAlone) {
            ForceFolder(fileName);
            if (!CustomerFolderThere(DirPart(fileName))) {
                r.FailureShown = true;
                ShowMessageDlgCentered(
                    "Filen kan ikke gemmes idet datastien ikke eksisterer, denne skal rettes under "
                    "'System' menuen og derefter 'Stihenvisninger...'.",
                    mtError, mbOK);
                return r;
            }
            // Master data, customer block and transfer blocks in one rewrite of the file.
            std::unique_ptr<TPrvdStamdataObj> stamdata = StamdataForSave(fileName, kunde);
            bool stamdataWritten = false;
            written = WriteCustomerFileWithStamdata(fileName, kunde, *stamdata, true,
                                                    r.TransferFailed, stamdataWritten);
            // Without its master data the file is no saved customer.
            if (!stamdataWritten) return r;
            UpdateCustomerList(fileName);
        } else {
            written = WriteCustomerFile(fileName, kunde, true, r.TransferFailed);
        }
    } catch (const ESDFileExists&) {
        // A new file met one made meanwhile by another user, and left it as it was.
        r.TransferFailed = false;
        r.FailureShown = true;
        ShowNumberTaken(fileName);
        return r;
    } catch (const std::exception& e) {
        r.TransferFailed = false;
        r.FailureShown = true;
        ShowError(e, fileName, true);
        return r;
    }
    // A failed transfer computation has been reported; the customer is written.
    r.Saved = (written & cfCustomerBlockWritten) != 0;
    if (r.Saved && fileName == newFileOnly_) newFileOnly_.clear();
    return r;
}

// --- The customer list ---

namespace {

CustomerListArgs ListArgs(const TAnSetupObj& setup, const std::string& operatorInitials) {
    CustomerListArgs args;
    args.Operator = operatorInitials;
    args.ProgramTitle = kApplicationTitle;
    args.FourDigitYear = true;
    args.YearDigit = setup.YearDigit.empty() ? '9' : setup.YearDigit[0];
    args.YearText = setup.YearText;
    args.DataDir = setup.GetDataPath();
    args.DataYearDir = setup.GetDataYearPath();
    args.ArchiveDir = setup.GetArchivePath();
    args.ArchiveYearDir = setup.GetArchiveYearPath();
    return args;
}

std::unique_ptr<CustomerListWindow> CreateListWindow(const CustomerListArgs& args) {
    CustomerListWindows* windows = InstalledPort<CustomerListWindows>();
    return windows ? windows->Create(args) : nullptr;
}

}  // namespace

bool CustomerFileOps::UpdateCustomerList(const std::string& fileName) {
    std::unique_ptr<TPrvdStamdataObj> master;
    try {
        master = ReadStamdata(fileName);
    } catch (const std::exception&) {
        return false;
    }
    if (!master) return false;
    CustomerListArgs args = ListArgs(setup_, "abc");
    args.ForEntryUpdate = true;
    std::unique_ptr<CustomerListWindow> window = CreateListWindow(args);
    if (!window) return false;
    if (MainWindow()) window->AttachMainWindow();
    window->PrepareList(1, kIncomeYear, setup_.YearDigit, kTaxProgramTitle);
    // A damaged list has said so by name as it was read, and is left unwritten: no second box.
    if (window->ListDamaged()) return false;

    Hourglass hourglass;
    TPrvdKundeBlockObj entry;
    entry.KundeId = KundeIdOfFile(fileName);
    entry.LoebeNr = 1;
    entry.Navn = master->GetPerson1Navn();
    entry.OprOpr = master->GetOprOpr();
    entry.OprDato = RecWord(master->Rec(), stamdata::OprDato);
    entry.RetOpr = master->GetRetOpr();
    entry.RetDato = RecWord(master->Rec(), stamdata::RetDato);
    entry.OptOpr.clear();
    entry.OptDato = 0;
    entry.Year = static_cast<std::uint16_t>(kIncomeYear);
    bool written = false;
    if (UseCustomerList()) {
        written = window->UpdateCustomer(entry);
        if (!written) {
            hourglass.Reset();
            ShowMessageDlgCentered(
                "Der opstod problemer med opdatering af kundelisten.\r\r" + entry.ErrorText,
                mtWarning, mbOK);
        }
    }
    return written;
}

OpenResult CustomerFileOps::ShowCustomerList(
    const std::function<void(const OpenResult&)>& followUp) {
    int kind = 1;
    // A rebuild that reported entries while the list then shows none ends the loop.
    int rebuiltKind = 0;
    for (;;) {
        std::unique_ptr<CustomerListWindow> window =
            CreateListWindow(ListArgs(setup_, setup_.CurrentInitials));
        if (!window) return {};
        window->CentreOnMainForm();
        window->PrepareList(kind, kIncomeYear, setup_.YearDigit, kTaxProgramTitle);
        if (MainWindow()) window->AttachMainWindow();
        if (window->HasEntries()) {
            rebuiltKind = 0;
            window->ShowModal({kind == 2 ? "&Luk" : "OK", "Annuller", "&Hjælp", "&Menu", 52600});
            std::string file;
            const int code = window->GetResult(file);
            window.reset();
            if (code == 0 && file.empty()) break;
            if (code == 0) {
                OpenResult opened = OpenCustomerFile(file, true);
                if (opened) return opened;
                if (opened.Then != OpenFollowUp::None && followUp) followUp(opened);
                kind = 1;
                continue;
            }
            if (code == -1) break;
            kind = code;
            continue;
        }
        const bool damaged = window->ListDamaged();
        window.reset();
        if (kind == 0) kind = 1;
        if (rebuiltKind == kind) break;
        // A damaged list is not replaced by a rebuilt one unasked: the customer files stay
        // open to Fil | Åbn meanwhile.
        if (damaged && (kind != 1 || ShowMessageDlgCentered(
                                         "Skal kundelisten genopbygges ud fra kundefilerne nu?",
                                         mtConfirmation, mbYesNo) != mrYes))
            break;
        if (TrimBoth(setup_.Paths().DataYearPath).empty()) setup_.EditPaths();
        if (OpenCustomerList(kind)) {
            rebuiltKind = kind;
            continue;
        }
        if (kind == 1 && !TrimBoth(setup_.Paths().ArchivePath).empty() &&
            ShowMessageDlgCentered("Vil du gå til arkiv-kundelisten nu?", mtConfirmation,
                                   mbYesNo) == mrYes) {
            kind = 2;
            continue;
        }
        break;
    }
    return {};
}

bool CustomerFileOps::OpenCustomerList(int kind) {
    std::unique_ptr<CustomerListWindow> window = CreateListWindow(ListArgs(setup_, ""));
    if (!window) return false;
    window->PrepareList(kind, kIncomeYear, setup_.YearDigit, kTaxProgramTitle);
    window->RebuildList();
    window->LoadList();
    if (window->HasEntries()) return true;
    const char* text = kind == 1   ? "Kundelisten indeholder ingen kunder."
                       : kind == 2 ? "Arkivkundelisten indeholder ingen kunder."
                                   : "Der er opstået en fejl ifm. rebuild af kundelisten.";
    ShowMessageDlgCentered(text, mtInformation, mbOK, window->Owner());
    return false;
}

}  // namespace lyro::app
