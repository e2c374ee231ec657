// The customer list's customer commands: archive, fetch, release and delete of whole
// customers, with their table of errors and questions. The archive list's mark OptOpr
// ("@@@" while a command copies, then the operator who fetched) keeps two operators apart;
// the ".LCK" files keep a customer that is open elsewhere from being moved or deleted.
#include "app/core/customerarchive.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "app/core/custfile.h"
#include "app/core/customerlist.h"
#include "app/core/filecopy.h"
#include "store/objstream/fields.h"
#include "store/prvd/kundelist.h"
#include "store/util/clock.h"
#include "store/util/danish.h"
#include "store/util/dateconv.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "store/util/sysutil.h"
#include "store/util/tempfile.h"

namespace lyro::app {

namespace fs = std::filesystem;

namespace {

constexpr int kQOverwriteOwn = 100;
constexpr int kQFetchedByOther = 110;
constexpr int kQNotOverwritable = 111;
constexpr int kQFetchedBySelf = 120;
constexpr int kQInUse = 130;
constexpr int kQOverwriteLocal = 140;
constexpr int kQDeleteAll = 150;
constexpr int kQDeletePermanent = 151;
constexpr int kQDeleteYear = 152;
constexpr int kQDeleteRunNumbers = 153;
constexpr int kQCannotDelete = 160;
constexpr int kQCannotRelease = 170;
constexpr int kQDeleted = 180;
constexpr int kQNoDataFile = 181;
constexpr int kQLocked = 182;
constexpr int kQDeletedYear = 193;
constexpr int kQDeletedRunNumbers = 194;
// Not in the original table: the refusals and the question of the commands' locks and marks.
constexpr int kQUnfinishedOverwrite = 101;
constexpr int kQCommandBusy = 131;
constexpr int kQFetchOpenElsewhere = 141;

constexpr std::size_t kOptOprLength = 10;
inline constexpr const char* kBusyMark = "@@@";

const ArchiveQuestion kQuestions[] = {
    {kQOverwriteOwn,
     "Kunde med ID %s er tidligere hentet i arkivet af dig selv,\rd. %s klokken %s. Ønsker du at "
     "overskrive den eksisterende kunde i arkivet?",
     TMsgDlgType::mtInformation, mbYesNo},
    {kQFetchedByOther,
     "Kunden med ID %s findes i arkivet, men er tidligere hentet af %s og er derfor "
     "optaget.\rKunden blev hentet d. %s  klokken %s .",
     TMsgDlgType::mtInformation, mbOK},
    {kQNotOverwritable,
     "Kunden med ID %s findes i arkivet, men kan ikke overskrives.\rØnskes dette, skal den "
     "først slettes i arkivet.",
     TMsgDlgType::mtInformation, mbOK},
    {kQFetchedBySelf,
     "Kunde ID %s er tidligere hentet af dig selv, og kan derfor ikke hentes fra "
     "arkivet.\rKunden blev hentet %s\rDu skal frigive kunden i arkivet før du kan hente.",
     TMsgDlgType::mtInformation, mbOK},
    {kQInUse,
     "Kunde ID %s benyttes af %s og kan derfor ikke hentes fra arkivet.\rKunden har været "
     "optaget siden %s",
     TMsgDlgType::mtInformation, mbOK},
    {kQUnfinishedOverwrite,
     "Kunde ID %s blev ikke færdig med at blive flyttet mellem arkivet og det lokale "
     "dataområde, og arkivet har en anden udgave af kunden end det lokale dataområde.\rØnsker "
     "du at overskrive kunden i arkivet med den lokale udgave?",
     TMsgDlgType::mtConfirmation, mbYesNo},
    {kQCommandBusy,
     "Kunde ID %s er optaget af %s, som er i gang med at arkivere, hente eller slette kunden."
     "\rPrøv igen om lidt.",
     TMsgDlgType::mtWarning, mbOK},
    {kQFetchOpenElsewhere,
     "Kunde ID %s er åbnet af %s og kan derfor ikke hentes fra arkivet.\rDen lokale kundefil "
     "er ikke ændret.",
     TMsgDlgType::mtWarning, mbOK},
    {kQOverwriteLocal,
     "Kunde ID %s findes i forvejen i den lokale kundeliste - ønskes kunden overskrevet?",
     TMsgDlgType::mtInformation, mbYesNo},
    {kQDeleteAll,
     "Ønsker du at slette kunde \"%s\"?\r(Dette vil slette kundefilen for alle år i LY:Zira og "
     "LY:Duderuvavo)",
     TMsgDlgType::mtInformation, mbYesNo},
    {kQDeletePermanent, "Dette vil slette kunden PERMANENT fra arkivet. Fortsæt?",
     TMsgDlgType::mtInformation, mbYesNo},
    {kQDeleteYear,
     "Ønsker du at slette kunde \"%s\"?\r(Dette vil slette kundefilen i LY:Zira %s og "
     "LY:Duderuvavo %s)",
     TMsgDlgType::mtInformation, mbYesNo},
    {kQDeleteRunNumbers,
     "Ønsker du at slette kunde \"%s\"?\r(Dette vil slette løbenummeret i LY:Zira %s og "
     "LY:Duderuvavo %s)",
     TMsgDlgType::mtInformation, mbYesNo},
    {kQCannotDelete, "Kunden %s er hentet af %s og kan derfor ikke slettes", TMsgDlgType::mtError,
     mbOK},
    {kQCannotRelease, "Kunden %s er hentet af %s og kan derfor ikke frigives", TMsgDlgType::mtError,
     mbOK},
    {kQDeleted, "%s er nu slettet!", TMsgDlgType::mtInformation, mbOK},
    {kQNoDataFile, "Datafil til %s er ikke fundet. Data er derfor ikke slettet!",
     TMsgDlgType::mtInformation, mbOK},
    {kQLocked, "Filen %s er låst af en anden bruger og kan ikke slettes!",
     TMsgDlgType::mtInformation, mbOK},
    {kQDeletedYear, "%s er nu slettet i indeværende år!", TMsgDlgType::mtInformation, mbOK},
    {kQDeletedRunNumbers, "Visse løbenumre for '%s' er nu slettet i indeværende år!",
     TMsgDlgType::mtInformation, mbOK},
};

void ArchiveHourglass(bool on) {
    if (CustomerFileDialogs* d = InstalledPort<CustomerFileDialogs>()) d->SetHourglass(on);
}

// "dd-mm-yyyy" and "hh:nn" of an OLE date-time.
std::string OptDateText(double ole) {
    return FormatOleDate("dd-mm-yyyy", ole);
}
std::string OptTimeText(double ole) {
    return FormatOleDate("hh:nn", ole);
}

std::string MarkOf(const TPrvdKundeBlockObj& e) {
    return e.OptOpr.substr(0, kOptOprLength);
}

bool IsLockFile(const std::string& path) {
    return UpperStr(FileExtPart(path)) == "LCK";
}

// Writes the entry into a list file, a new file when there is none; false with the list's
// ErrorText on failure.
bool WriteEntry(TPrvdKundeListObj& list, const std::string& path, TPrvdKundeBlockObj& entry) {
    try {
        std::error_code ec;
        return list.WriteKunde(path, !fs::exists(path, ec), true, entry);
    } catch (const std::exception& e) {
        list.ErrorText = KundeListWriteFailureText(path, e);
        return false;
    }
}

bool DeleteEntry(TPrvdKundeListObj& list, const std::string& path, const std::string& key) {
    try {
        return list.DeleteKunde(path, key);
    } catch (const std::exception& e) {
        list.ErrorText = KundeListWriteFailureText(path, e);
        return false;
    }
}

void ForgetFile(const std::string& path) {
    if (DeletedFileLinks* links = InstalledPort<DeletedFileLinks>()) {
        links->RemoveFromHistory(FileNamePart(path));
        links->RemoveFromRecentFiles(path);
    }
}

bool MakeFolder(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    return DirExists(folder);
}

// The customer's files of a mask in the direct subfolders of root, full paths, lock files left
// out.
std::vector<std::string> FilesInSubfolders(const std::string& root, const std::string& mask) {
    std::vector<std::string> files;
    FindFiles(root, mask, false, files, true, true);
    files.erase(std::remove_if(files.begin(), files.end(), IsLockFile), files.end());
    return files;
}

// The lock files of a set of customer files, each held by a handle of its own (never the
// program's own customer lock); released when this goes.
class FileLocks {
  public:
    ~FileLocks() { Release(); }
    // False after the lock warning when one of them is held elsewhere; failedFile names it.
    bool Take(const std::string& kundeId, const std::vector<std::string>& files,
              std::string& failedFile) {
        for (const std::string& file : files) {
            const std::string lockName = LockFileNameOf(file);
            if (handles_.count(lockName) != 0 && handles_[lockName].Held()) continue;
            TLockHandle handle;
            if (!LockCustomerFile(kundeId, lockName, true, 2, true, handle)) {
                failedFile = file;
                return false;
            }
            handles_[lockName] = std::move(handle);
        }
        return true;
    }
    // The handle of a lock file this holds or is about to take.
    TLockHandle& Own(const std::string& lockName) { return handles_[lockName]; }
    void Release() {
        for (auto& [name, handle] : handles_) handle.Release();
        handles_.clear();
    }

  private:
    std::map<std::string, TLockHandle> handles_;
};

// Who holds a lock, for a message: as the lock file names the holder, else "en anden bruger".
std::string HolderName(const std::string& holder) {
    return holder.empty() ? "en anden bruger" : holder;
}

bool SameFileBytes(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    std::array<char, 4096> ba{}, bb{};
    while (fa && fb) {
        fa.read(ba.data(), ba.size());
        fb.read(bb.data(), bb.size());
        if (fa.gcount() != fb.gcount() ||
            !std::equal(ba.begin(), ba.begin() + fa.gcount(), bb.begin()))
            return false;
    }
    return fa.eof() && fb.eof();
}

}  // namespace

const ArchiveQuestion* FindArchiveQuestion(int number) {
    for (const ArchiveQuestion& q : kQuestions)
        if (q.Number == number) return &q;
    return nullptr;
}

std::string FillQuestion(const std::string& text, const std::vector<std::string>& values) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
            if (next < values.size()) out += values[next];
            ++next;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string DeleteChoiceText(int choice, const std::string& yearText) {
    std::string text;
    switch (choice) {
        case kDeleteAllYears:
            return "Dette vil slette kundefilen for alle år i LY:Zira og LY:Duderuvavo";
        case kDeleteCurrentYear:
            text = "Dette vil slette kundefilen i LY:Zira xx og LY:Duderuvavo xx";
            break;
        case kDeleteRunNumbers:
            text = "Dette vil slette løbenummeret i LY:Zira xx og LY:Duderuvavo xx";
            break;
        default:
            return "";
    }
    for (std::size_t at = text.find("xx"); at != std::string::npos;
         at = text.find("xx", at + yearText.size()))
        text.replace(at, 2, yearText);
    return text;
}

std::string DeleteYearText(const std::string& yearText, bool fourDigitYear) {
    if (fourDigitYear || yearText.size() < 2) return yearText;
    return yearText.substr(yearText.size() - 2);
}

// --- The window's commands ---

std::string TKundeValgCore::OperatorId() const {
    return DanishUpper(args_.Operator);
}

int TKundeValgCore::ShowQuestion(int number, const std::vector<std::string>& values,
                                 TMsgDlgButtons buttons) {
    ArchiveHourglass(false);
    const ArchiveQuestion* q = FindArchiveQuestion(number);
    if (!q) return mrCancel;
    return ShowMessageDlgCentered(FillQuestion(q->Text, values), q->Type,
                                  buttons != 0 ? buttons : q->Buttons, owner_, 0);
}

void TKundeValgCore::miHandleKundeClick(int tag, int currentRow) {
    std::vector<std::string> keys;
    std::vector<int> rows = MarkedRows();
    if (rows.empty() && currentRow >= 0 && currentRow < RowCount()) rows.push_back(currentRow);
    for (int r : rows) keys.push_back(list_.GetItem(r)->KundeId);
    if (keys.empty()) return;

    const bool several = keys.size() > 1;
    bool yesToAll = false;
    int choice = kDeleteAsk;
    if (tag == kTagDelete && several && mode_ == kLocalList) {
        DeleteChoiceDialog* dialog = InstalledPort<DeleteChoiceDialog>();
        const std::optional<int> chosen =
            dialog ? dialog->ChooseDelete(DeleteYearText(args_.YearText, args_.FourDigitYear),
                                          "Valgte kunder", false, true)
                   : std::nullopt;
        if (!chosen) return;
        choice = *chosen == kDeleteCurrentYear ? kDeleteCurrentYear : kDeleteAllYears;
    }
    ArchiveHourglass(true);
    for (const std::string& key : keys) {
        switch (tag) {
            case kTagArchive:
                ArchiveCustomer(key);
                break;
            case kTagFetch:
                FetchCustomer(key);
                break;
            case kTagRelease:
                ReleaseCustomer(key);
                break;
            case kTagDelete:
                DeleteCustomer(key, several, yesToAll, choice);
                break;
            default:
                break;
        }
    }
    ArchiveHourglass(false);
    LoadList();
    FillGrid();
}

// --- Marks of commands under way ---

std::string TKundeValgCore::CommandLockName(const std::string& kundeId) const {
    return AddBackSlash(args_.ArchiveYearDir) + kundeId + ".LCK";
}

bool TKundeValgCore::TakeCommandLock(const std::string& kundeId, TLockHandle& handle) {
    MakeFolder(args_.ArchiveYearDir);
    const std::string name = CommandLockName(kundeId);
    const LockAttempt attempt = TryLockCustomerFile(name, handle);
    if (attempt.Taken) return true;
    if (!attempt.InUse) {
        // No lock file can be made there: the lock routine says why.
        return LockCustomerFile(kundeId, name, true, 2, true, handle);
    }
    ShowQuestion(kQCommandBusy, {kundeId, HolderName(LockHolderOf(name))});
    return false;
}

TKundeValgCore::MarkRecovery TKundeValgCore::RecoverMark(const std::string& kundeId,
                                                         TPrvdKundeListObj& archive) {
    MarkRecovery r;
    const int index = archive.IndexOfKey(kundeId);
    if (index < 0) return r;
    TPrvdKundeBlockObj entry;
    archive.GetItem(index)->AssignTo(entry);
    const std::vector<std::string> localFiles = CustomerFilesIn(args_.DataDir, kundeId);
    const std::vector<std::string> archiveFiles = CustomerFilesIn(args_.ArchiveDir, kundeId);
    r.LocalFiles = !localFiles.empty();
    r.ArchiveFiles = !archiveFiles.empty();
    // A copy cut off leaves its hidden temp file: gone with the command, it is swept away.
    for (const std::vector<std::string>* files : {&localFiles, &archiveFiles}) {
        for (const std::string& file : *files) {
            const std::string year = FileNamePart(TrimDirName(DirPart(file)));
            for (const std::string* root : {&args_.DataDir, &args_.ArchiveDir})
                RemoveStaleTempFiles(
                    ResolvePath(AddBackSlash(AddBackSlash(*root) + year) + FileNamePart(file)), "");
        }
    }

    // The local list follows the local files: an entry while there are files, none without.
    TPrvdKundeListObj local;
    if (r.LocalFiles) {
        std::unique_ptr<TPrvdKundeBlockObj> listed;
        try {
            if (fs::exists(localListPath_)) listed = local.ReadKunde(localListPath_, kundeId);
        } catch (const std::exception&) {
        }
        if (!listed) {
            TPrvdKundeBlockObj added;
            entry.AssignTo(added);
            added.OptOpr.clear();
            added.OptDato = 0;
            if (!WriteEntry(local, localListPath_, added)) {
                ShowError(kErrLocalWrite, local.ErrorText);
                r.Ok = false;
                return r;
            }
        }
    } else if (!DeleteEntry(local, localListPath_, kundeId) && !local.ErrorText.empty()) {
        ShowError(kErrLocalWrite, local.ErrorText);
        r.Ok = false;
        return r;
    }
    // The archive entry: gone with the archive's files, else free.
    if (!r.ArchiveFiles && r.LocalFiles) {
        if (!DeleteEntry(archive, archiveListPath_, kundeId)) {
            ShowError(kErrArchiveWrite, archive.ErrorText);
            r.Ok = false;
        }
        return r;
    }
    entry.OptOpr.clear();
    entry.OptDato = 0;
    if (!WriteEntry(archive, archiveListPath_, entry)) {
        ShowError(kErrArchiveWrite, archive.ErrorText);
        r.Ok = false;
    }
    return r;
}

std::vector<std::string> TKundeValgCore::CustomerFilesIn(const std::string& root,
                                                         const std::string& kundeId) const {
    std::vector<std::string> files = FilesInSubfolders(root, kundeId + ".*");
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const std::string& f) { return YearOfFolder(DirPart(f)) < 0; }),
                files.end());
    return files;
}

bool TKundeValgCore::SameInArchive(const std::vector<std::string>& localFiles) const {
    for (const std::string& file : localFiles) {
        const int year = YearOfFolder(DirPart(file));
        if (year < 0) continue;
        const std::string copy =
            AddBackSlash(AddBackSlash(args_.ArchiveDir) + std::to_string(year)) +
            FileNamePart(file);
        std::error_code ec;
        if (fs::exists(copy, ec) && !SameFileBytes(file, copy)) return false;
    }
    return true;
}

// --- The commands ---

void TKundeValgCore::ArchiveCustomer(const std::string& kundeId) {
    if (mode_ == kArchiveList) {
        ShowError(kErrOnlyLocal, "");
        return;
    }
    if (archiveListPath_.empty()) return;
    // The command's lock first: the archive list is then read as no other command changes it.
    FileLocks locks;
    TLockHandle& commandLock = locks.Own(CommandLockName(kundeId));
    if (!TakeCommandLock(kundeId, commandLock)) return;

    TPrvdKundeListObj archive;
    std::error_code ec;
    if (fs::exists(archiveListPath_, ec)) {
        // A list that cannot be read is damaged, but when its header is refused or another
        // user holds it (error 2).
        bool loaded = false;
        try {
            loaded = archive.LoadFromFile(archiveListPath_, {});
        } catch (const ESDFileInUse&) {
        } catch (const std::exception&) {
            ShowDamaged(EKundeListDamaged(archiveListPath_));
            return;
        }
        if (!loaded) {
            ShowError(kErrReadList, "");
            return;
        }
    }
    LoadList();
    FillGrid();
    int index = list_.IndexOfKey(kundeId);
    if (index < 0) {
        ShowError(kErrNoCustomer, "");
        return;
    }
    TPrvdKundeBlockObj e;
    list_.GetItem(index)->AssignTo(e);

    const std::vector<std::string> localFiles = FilesInSubfolders(args_.DataDir, kundeId + ".*");
    // Every local file is locked before anything changes: a customer open elsewhere stays.
    std::string lockedFile;
    if (!locks.Take(kundeId, localFiles, lockedFile)) {
        ShowQuestion(kQLocked, {lockedFile});
        return;
    }

    // A mark left by an archive or a fetch that is gone (its lock was free) is settled first.
    int archiveIndex = archive.IndexOfKey(kundeId);
    const bool unfinished =
        archiveIndex >= 0 && MarkOf(*archive.GetItem(archiveIndex)) == kBusyMark;
    if (unfinished) {
        const MarkRecovery r = RecoverMark(kundeId, archive);
        if (!r.Ok || !r.LocalFiles) return;  // nothing left here: the archive is complete
        archiveIndex = archive.IndexOfKey(kundeId);
    }

    const std::vector<std::string> archiveFiles =
        FilesInSubfolders(args_.ArchiveDir, kundeId + ".?D" + std::to_string(e.LoebeNr));
    if (!archiveFiles.empty()) {
        if (archiveIndex < 0) {
            ShowError(kErrArchiveMismatch, "");
            return;
        }
        const TPrvdKundeBlockObj& a = *archive.GetItem(archiveIndex);
        const std::string mark = MarkOf(a);
        if (unfinished) {
            // Both places hold the customer: a copy that differs is overwritten only when asked.
            if (!SameInArchive(localFiles) &&
                ShowQuestion(kQUnfinishedOverwrite, {kundeId}) != mrYes)
                return;
        } else if (mark != OperatorId()) {
            if (!TrimBoth(mark).empty())
                ShowQuestion(kQFetchedByOther,
                             {kundeId, mark, OptDateText(a.OptDato), OptTimeText(a.OptDato)});
            else
                ShowQuestion(kQNotOverwritable, {kundeId});
            return;
        } else if (ShowQuestion(kQOverwriteOwn, {kundeId, OptDateText(a.OptDato),
                                                 OptTimeText(a.OptDato)}) != mrYes) {
            return;
        }
    }

    // The archive entry as it was, put back when the archive stops after marking it.
    std::unique_ptr<TPrvdKundeBlockObj> previous;
    if (archiveIndex >= 0) {
        previous = std::make_unique<TPrvdKundeBlockObj>();
        archive.GetItem(archiveIndex)->AssignTo(*previous);
    }
    const auto restore = [&] {
        const bool ok = previous ? WriteEntry(archive, archiveListPath_, *previous)
                                 : DeleteEntry(archive, archiveListPath_, kundeId);
        if (!ok) ShowError(kErrArchiveWrite, archive.ErrorText);
    };

    TPrvdKundeBlockObj marked;
    e.AssignTo(marked);
    marked.OptOpr = kBusyMark;
    marked.OptDato = NowOleDate();
    if (!WriteEntry(archive, archiveListPath_, marked)) {
        ShowError(kErrArchiveWrite, archive.ErrorText);
        return;
    }

    std::vector<std::string> copied;
    bool failed = false;
    std::string failure;
    for (const std::string& file : localFiles) {
        const std::string folder = DirPart(file);
        const int year = YearOfFolder(folder);
        if (year < 0) continue;
        const std::string target = AddBackSlash(args_.ArchiveDir) + std::to_string(year);
        if (!MakeFolder(target)) {
            ShowError(kErrMakeFolder, target);
            failed = true;
            continue;
        }
        try {
            const std::string name = FileNamePart(file);
            if (CopyNamedFile(folder, target, name, name) == 1)
                copied.push_back(file);
            else
                failed = true;
        } catch (const std::exception& ex) {
            failed = true;
            failure = ex.what();
        }
    }
    if (failed) {
        ShowError(kErrCopy, failure);
        restore();
        return;
    }

    for (const std::string& file : copied) {
        if (!EraseFile(file)) {
            ShowError(kErrDeleteFile, file);
            continue;
        }
        ForgetFile(file);
    }
    // The local list follows the files before the mark goes: a command cut off in between
    // leaves the mark, which the next command settles.
    if (!DeleteEntry(list_, localListPath_, kundeId) && !list_.ErrorText.empty())
        ShowError(kErrLocalWrite, list_.ErrorText);
    TPrvdKundeBlockObj moved;
    e.AssignTo(moved);
    moved.OptOpr.clear();
    moved.OptDato = 0;
    if (!WriteEntry(archive, archiveListPath_, moved))
        ShowError(kErrArchiveWrite, archive.ErrorText);
}

void TKundeValgCore::FetchCustomer(const std::string& kundeId) {
    if (mode_ != kArchiveList) {
        ShowError(kErrOnlyArchive, "");
        return;
    }
    LoadList();
    FillGrid();
    if (list_.IndexOfKey(kundeId) < 0) {
        ShowError(kErrNoCustomer, "");
        return;
    }
    // The command's lock, then the list read again as no other command changes it.
    FileLocks locks;
    if (!TakeCommandLock(kundeId, locks.Own(CommandLockName(kundeId)))) return;
    LoadList();
    int index = list_.IndexOfKey(kundeId);
    if (index >= 0 && MarkOf(*list_.GetItem(index)) == kBusyMark) {
        if (!RecoverMark(kundeId, list_).Ok) return;
        LoadList();
        index = list_.IndexOfKey(kundeId);
    }
    FillGrid();
    if (index < 0) {
        ShowError(kErrNoCustomer, "");
        return;
    }
    TPrvdKundeBlockObj& entry = *list_.GetItem(index);
    const std::string since =
        "d. " + OptDateText(entry.OptDato) + " kl. " + OptTimeText(entry.OptDato);
    if (!entry.OptOpr.empty()) {
        if (MarkOf(entry) != OperatorId())
            ShowQuestion(kQInUse, {kundeId, entry.OptOpr, since});
        else
            ShowQuestion(kQFetchedBySelf, {kundeId, since});
        return;
    }

    struct Copy {
        std::string Folder, TargetFolder, Name;
        bool FolderMade = true;
    };
    std::vector<Copy> copies;
    for (const std::string& file : FilesInSubfolders(args_.ArchiveDir, kundeId + ".?D?")) {
        const std::string folder = DirPart(file);
        const int year = YearOfFolder(folder);
        if (year < 0) continue;
        Copy c{folder, AddBackSlash(args_.DataDir) + std::to_string(year), FileNamePart(file)};
        if (!MakeFolder(c.TargetFolder)) {
            ShowError(kErrMakeFolder, c.TargetFolder);
            c.FolderMade = false;
        }
        copies.push_back(c);
    }
    // A local customer open elsewhere is not replaced under its user: its lock comes first.
    for (const Copy& c : copies) {
        if (!c.FolderMade) continue;
        const std::string lockName = LockFileNameOf(AddBackSlash(c.TargetFolder) + c.Name);
        TLockHandle& handle = locks.Own(lockName);
        const LockAttempt attempt = TryLockCustomerFile(lockName, handle);
        if (attempt.Taken) continue;
        if (attempt.InUse)
            ShowQuestion(kQFetchOpenElsewhere, {kundeId, HolderName(LockHolderOf(lockName))});
        else
            LockCustomerFile(kundeId, lockName, false, 2, true, handle);
        return;
    }
    const bool exists = std::any_of(copies.begin(), copies.end(), [](const Copy& c) {
        std::error_code ec;
        return fs::exists(fs::path(AddBackSlash(c.TargetFolder) + c.Name), ec);
    });
    if (exists && ShowQuestion(kQOverwriteLocal, {kundeId}) != mrYes) return;

    entry.OptOpr = kBusyMark;
    entry.OptDato = NowOleDate();
    if (!WriteEntry(list_, archiveListPath_, entry)) {
        ShowError(kErrArchiveWrite, list_.ErrorText);
        entry.OptOpr.clear();
        entry.OptDato = 0;
        return;
    }
    // Every file must arrive: a fetch with a file missing is no fetch, and frees the entry.
    bool failed = copies.empty();
    std::string failure;
    for (const Copy& c : copies) {
        if (!c.FolderMade) {
            failed = true;
            continue;
        }
        try {
            if (CopyNamedFile(c.Folder, c.TargetFolder, c.Name, c.Name) != 1) failed = true;
        } catch (const std::exception& ex) {
            failed = true;
            failure = ex.what();
        }
    }
    if (failed) {
        ShowError(kErrCopy, failure);
        entry.OptOpr.clear();
        entry.OptDato = 0;
        if (!WriteEntry(list_, archiveListPath_, entry))
            ShowError(kErrArchiveWrite, list_.ErrorText);
        return;
    }
    // The local list follows the files before the mark is replaced: a command cut off in
    // between leaves the mark, which the next command settles.
    TPrvdKundeListObj local;
    TPrvdKundeBlockObj copy;
    entry.AssignTo(copy);
    copy.OptOpr = OperatorId();
    copy.OptDato = NowOleDate();
    if (!WriteEntry(local, localListPath_, copy)) ShowError(kErrLocalWrite, local.ErrorText);
    entry.OptOpr = copy.OptOpr;
    entry.OptDato = copy.OptDato;
    if (!WriteEntry(list_, archiveListPath_, entry)) ShowError(kErrArchiveWrite, list_.ErrorText);
}

void TKundeValgCore::ReleaseCustomer(const std::string& kundeId) {
    if (mode_ != kArchiveList) {
        ShowError(kErrOnlyArchive, "");
        return;
    }
    LoadList();
    FillGrid();
    int index = list_.IndexOfKey(kundeId);
    if (index < 0) {
        ShowError(kErrNoCustomer, "");
        return;
    }
    if (MarkOf(*list_.GetItem(index)) == kBusyMark) {
        // An unfinished archive or fetch: settling it frees the entry, which is the release.
        FileLocks locks;
        if (!TakeCommandLock(kundeId, locks.Own(CommandLockName(kundeId)))) return;
        LoadList();
        if (list_.IndexOfKey(kundeId) >= 0 &&
            MarkOf(*list_.GetItem(list_.IndexOfKey(kundeId))) == kBusyMark)
            RecoverMark(kundeId, list_);
        LoadList();
        FillGrid();
        return;
    }
    TPrvdKundeBlockObj& entry = *list_.GetItem(index);
    if (entry.OptOpr.empty()) return;
    if (MarkOf(entry) != OperatorId()) {
        ShowQuestion(kQCannotRelease, {kundeId, entry.OptOpr});
        return;
    }
    entry.OptOpr.clear();
    entry.OptDato = 0;
    if (!WriteEntry(list_, archiveListPath_, entry)) ShowError(kErrArchiveWrite, list_.ErrorText);
}

void TKundeValgCore::DeleteCustomer(const std::string& kundeId, bool several, bool& yesToAll,
                                    int choice) {
    LoadList();
    FillGrid();
    const bool archive = mode_ == kArchiveList;
    const std::string& listPath = CurrentListPath();
    std::unique_ptr<TPrvdKundeBlockObj> stored;
    if (list_.IndexOfKey(kundeId) >= 0) {
        try {
            stored = list_.ReadKunde(listPath, kundeId);
        } catch (const std::exception&) {
        }
    }
    if (!stored) {
        ShowError(kErrNoCustomer, "");
        return;
    }
    if (archive && MarkOf(*stored) == kBusyMark) {
        // An unfinished archive or fetch is settled before the delete looks at the entry.
        FileLocks locks;
        if (!TakeCommandLock(kundeId, locks.Own(CommandLockName(kundeId)))) return;
        LoadList();
        if (list_.IndexOfKey(kundeId) >= 0 &&
            MarkOf(*list_.GetItem(list_.IndexOfKey(kundeId))) == kBusyMark &&
            !RecoverMark(kundeId, list_).Ok)
            return;
        locks.Release();
        LoadList();
        FillGrid();
        stored.reset();
        try {
            if (list_.IndexOfKey(kundeId) >= 0) stored = list_.ReadKunde(listPath, kundeId);
        } catch (const std::exception&) {
        }
        if (!stored) {
            ShowError(kErrNoCustomer, "");
            return;
        }
    }
    const std::string name = stored->Navn;
    if (archive && !stored->OptOpr.empty() && MarkOf(*stored) != OperatorId()) {
        ShowQuestion(kQCannotDelete, {kundeId, stored->OptOpr});
        return;
    }

    int question = kQDeleteAll;
    std::string digits;
    if (choice == kDeleteAsk && archive) {
        choice = kDeleteAllYears;
    } else if (choice == kDeleteAsk) {
        const std::vector<std::string> items = RunNumberList(kundeId);
        DeleteChoiceDialog* dialog = InstalledPort<DeleteChoiceDialog>();
        const std::optional<int> chosen =
            dialog ? dialog->ChooseDelete(DeleteYearText(args_.YearText, args_.FourDigitYear), name,
                                          items.size() >= 2, !items.empty())
                   : std::nullopt;
        if (!chosen) return;
        choice = *chosen;
        if (choice == kDeleteRunNumbers) {
            RunNumberChooser* chooser = InstalledPort<RunNumberChooser>();
            const std::optional<std::string> picked =
                chooser ? chooser->Choose(items, "Slet specifikke løbenumre", true, true)
                        : std::nullopt;
            if (!picked || picked->empty()) return;
            digits = picked->substr(0, 9);
            // The selection dialog refuses this already; a choice that slips through is not
            // carried out.
            if (RunNumberDeleteRefused(digits, static_cast<int>(items.size()))) {
                ShowMessageDlgCentered(kRunNumberOneDeleteText, TMsgDlgType::mtError, mbOK, owner_,
                                       0);
                return;
            }
        }
    }
    if (choice == kDeleteCurrentYear) question = kQDeleteYear;
    if (choice == kDeleteRunNumbers) question = kQDeleteRunNumbers;

    const std::string& root = archive ? args_.ArchiveDir : args_.DataDir;
    const std::string& yearDir = archive ? args_.ArchiveYearDir : args_.DataYearDir;
    const std::string mask = kundeId + ".?D?";
    std::vector<std::string> found;
    bool otherYears = false;
    if (choice == kDeleteAllYears) {
        FindFiles(root, mask, false, found, false, true);
        FindFiles(root, mask, false, found, true, true);
    } else {
        FindFiles(yearDir, mask, false, found, false, true);
        std::vector<std::string> all;
        FindFiles(root, mask, false, all, true, true);
        otherYears = all.size() > found.size();
    }
    if (found.empty()) {
        ShowQuestion(kQNoDataFile, {name});
        return;
    }

    std::vector<std::string> values{name};
    if (question != kQDeleteAll) values.insert(values.end(), {args_.YearText, args_.YearText});
    bool asked = false;
    if (!yesToAll) {
        asked = true;
        const int answer = ShowQuestion(question, values, several ? mbYes | mbNo | mbAll : mbYesNo);
        if (answer == mrAll) yesToAll = true;
        if (answer != mrYes && answer != mrAll) return;
    }
    if (archive && asked && ShowQuestion(kQDeletePermanent, {}) != mrYes) return;

    std::vector<std::string> targets;
    if (choice == kDeleteRunNumbers) {
        for (char d : digits)
            targets.push_back(AddBackSlash(yearDir) + kundeId + "." + yearDigit_ + "D" + d);
    } else {
        targets = found;
    }
    bool lockFailed = false;
    bool runOneDeleted = false;
    for (const std::string& file : targets) {
        TLockHandle handle;
        if (!LockCustomerFile(kundeId, LockFileNameOf(file), true, 2, true, handle)) {
            lockFailed = true;
            ShowQuestion(kQLocked, {file});
            if (choice == kDeleteRunNumbers) continue;
            break;
        }
        ArchiveHourglass(true);
        if (EraseFile(file)) {
            ForgetFile(file);
            if (choice == kDeleteRunNumbers && !file.empty() && file.back() == '1')
                runOneDeleted = true;
        } else {
            ShowError(kErrDeleteFile, file);
        }
        ArchiveHourglass(false);
        handle.Release();
    }
    if (lockFailed) return;

    const bool removeEntry =
        choice == kDeleteAllYears ||
        (choice == kDeleteCurrentYear && (!otherYears || stored->LoebeNr != 1)) ||
        (choice == kDeleteRunNumbers && !otherYears && runOneDeleted);
    if (removeEntry && !DeleteEntry(list_, listPath, kundeId))
        ShowError(kErrDeleteEntry, list_.ErrorText);
    LoadList();
    FillGrid();
    if (!yesToAll)
        ShowQuestion(choice == kDeleteAllYears      ? kQDeleted
                     : choice == kDeleteCurrentYear ? kQDeletedYear
                                                    : kQDeletedRunNumbers,
                     {name});
}

}  // namespace lyro::app
