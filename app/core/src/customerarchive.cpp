// The customer list's customer commands: archive, fetch, release and delete of whole
// customers, with their table of errors and questions. The archive list's mark OptOpr
// ("@@@" while a command copies, then the operator who fetched) keeps two operators apart;
// the ".LCK" files keep a customer that is open elsewhere from being moved or deleted. While
// a mark stands, a record beside the command's lock (".MRK") says what it replaced, so the
// next command can finish or undo a command that is gone.
#include "app/core/customerarchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <ctime>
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
#include "store/util/filecommit.h"
#include "store/util/fileops.h"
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
constexpr int kQArchiveOpenElsewhere = 142;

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
     "dataområde, og arkivet har en anden udgave af kunden end det lokale dataområde.\rDen "
     "lokale udgave er rettet %s, udgaven i arkivet %s.\rØnsker du at beholde begge udgaver? "
     "Vælger du Nej, overskrives udgaven i arkivet med den lokale udgave.",
     TMsgDlgType::mtConfirmation, mbYesNo},
    {kQCommandBusy,
     "Kunde ID %s er optaget af %s, som er i gang med at arkivere, hente eller slette kunden."
     "\rPrøv igen om lidt.",
     TMsgDlgType::mtWarning, mbOK},
    {kQFetchOpenElsewhere,
     "Kunde ID %s er åbnet af %s og kan derfor ikke hentes fra arkivet.\rDen lokale kundefil "
     "er ikke ændret.",
     TMsgDlgType::mtWarning, mbOK},
    {kQArchiveOpenElsewhere,
     "Kunde ID %s er åbnet af %s og kan derfor ikke arkiveres.\rKundens filer er ikke ændret.",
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
    busyShown_ = false;
    for (const std::string& key : keys) {
        // A list another user holds stops the command: it has said so once.
        if (busyShown_ || listBusy_) break;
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
    if (busyShown_ || listBusy_) return;
    LoadList();
    FillGrid();
}

// --- Marks of commands under way ---

namespace {

// What an archive or a fetch replaced with its mark "@@@", written beside the command's lock
// before the mark and removed once the mark is replaced: the settling of a command that is
// gone works from it.
struct ListCommandRecord {
    char Command = 0;  // kRecordArchive or kRecordFetch
    std::string Operator;
    std::string DataDir;
    double Start = 0;  // the mark's OptDato
    bool HadEntry = false;
    std::string OptOprBefore;
    double OptDatoBefore = 0;
};
constexpr char kRecordArchive = 'A';
constexpr char kRecordFetch = 'H';
inline constexpr const char* kRecordHead = "LISTEKOMMANDO 1";

// A number as the record keeps it: exact and the same whatever the user's locale.
std::string RecordNumber(double v) {
    char text[64];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, v);
    return std::string(text, r.ptr);
}

bool ParseRecordNumber(const std::string& text, double& v) {
    const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), v);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

std::string ListCommandRecordText(const ListCommandRecord& r) {
    return std::string(kRecordHead) + "\n" + r.Command + "\n" + r.Operator + "\n" + r.DataDir +
           "\n" + RecordNumber(r.Start) + "\n" + (r.HadEntry ? "1" : "0") + "\n" + r.OptOprBefore +
           "\n" + RecordNumber(r.OptDatoBefore) + "\nSLUT\n";
}

// The record of a file; nothing when there is none or it is not whole.
std::optional<ListCommandRecord> ReadListCommandRecord(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line) && lines.size() < 10;) lines.push_back(line);
    if (lines.size() != 9 || lines[0] != kRecordHead || lines[8] != "SLUT" ||
        lines[1].size() != 1 || (lines[1][0] != kRecordArchive && lines[1][0] != kRecordFetch))
        return std::nullopt;
    ListCommandRecord r;
    r.Command = lines[1][0];
    r.Operator = lines[2];
    r.DataDir = lines[3];
    r.HadEntry = lines[5] == "1";
    r.OptOprBefore = lines[6];
    if (!ParseRecordNumber(lines[4], r.Start) || !ParseRecordNumber(lines[7], r.OptDatoBefore))
        return std::nullopt;
    return r;
}

// Writes the record's text whole and to the disk through the commit of safe writes, so an
// earlier record is replaced only by a whole one; false when it could not be.
bool WriteListCommandRecord(const std::string& path, const std::string& text) {
    FileCommit commit;
    if (commit.Start(path) != 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = Fs().PWrite(commit.Fd(), text.data() + done, text.size() - done,
                                      static_cast<off_t>(done));
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    if (commit.Sync() != 0 || commit.Place() != 0) return false;
    commit.SyncFolder();
    return true;
}

void DropListCommandRecord(const std::string& path) {
    std::error_code ec;
    if (fs::exists(path, ec)) Fs().Unlink(path.c_str());
}

// Whether the record belongs to the mark standing in the list: it was written for a mark
// started at the same moment. A mark another edition of the program wrote, over a record left
// by an earlier command, is not taken for that command's.
bool RecordOfMark(const ListCommandRecord& r, const TPrvdKundeBlockObj& mark) {
    return std::fabs(r.Start - mark.OptDato) < 1e-7;
}

std::string SameFolderKey(const std::string& folder) {
    return ResolvePath(TrimTrailingBackslash(folder));
}

std::string ListOfDataDir(const std::string& dataDir) {
    return AddBackSlash(dataDir) + "KUNDELST.LST";
}

// "d. dd-mm-yyyy kl. hh:nn" of a file's last change, for a question that names two copies.
std::string FileTimeText(const std::vector<std::string>& files) {
    std::time_t newest = 0;
    for (const std::string& f : files) {
        struct stat st {};
        if (::stat(ResolvePath(f).c_str(), &st) == 0) newest = std::max(newest, st.st_mtime);
    }
    if (newest == 0) return "ukendt tidspunkt";
    std::tm local{};
    ::localtime_r(&newest, &local);
    char text[40];
    std::strftime(text, sizeof text, "d. %d-%m-%Y kl. %H:%M", &local);
    return text;
}

}  // namespace

std::string TKundeValgCore::CommandLockName(const std::string& kundeId) const {
    return AddBackSlash(args_.ArchiveYearDir) + kundeId + ".LCK";
}

std::string TKundeValgCore::MarkRecordName(const std::string& kundeId) const {
    return AddBackSlash(args_.ArchiveYearDir) + kundeId + ".MRK";
}

bool TKundeValgCore::PlaceMark(const std::string& kundeId, const std::string& verb,
                               const std::string& recordText, double start,
                               const TPrvdKundeBlockObj& entry, TPrvdKundeListObj& archive) {
    const std::string recordName = MarkRecordName(kundeId);
    if (!WriteListCommandRecord(recordName, recordText)) {
        ShowCommandText("Kunde ID " + kundeId + " kan ikke " + verb + ", fordi filen " +
                            recordName + " ikke kan skrives.\rIntet er ændret.",
                        TMsgDlgType::mtError);
        return false;
    }
    TPrvdKundeBlockObj marked;
    entry.AssignTo(marked);
    marked.OptOpr = kBusyMark;
    marked.OptDato = start;
    if (!WriteEntry(archive, archiveListPath_, marked)) {
        ShowError(kErrArchiveWrite, archive.ErrorText);
        DropListCommandRecord(recordName);
        return false;
    }
    return true;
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

void TKundeValgCore::ShowCommandText(const std::string& text, TMsgDlgType type) {
    ArchiveHourglass(false);
    ShowMessageDlgCentered(text, type, mbOK, owner_, 0);
}

bool TKundeValgCore::ReadArchiveList(TPrvdKundeListObj& archive) {
    archive.Clear(true);
    std::error_code ec;
    if (archiveListPath_.empty() || !fs::exists(archiveListPath_, ec)) return true;
    bool loaded = false;
    try {
        loaded = archive.LoadFromFile(archiveListPath_, {});
    } catch (const ESDFileInUse&) {
        archive.Clear(true);
        busyShown_ = true;
        ShowCommandText(std::string(kKundeListInUseText) + "\r" + archiveListPath_,
                        TMsgDlgType::mtError);
        return false;
    } catch (const std::exception&) {
        archive.Clear(true);
        ShowDamaged(EKundeListDamaged(archiveListPath_));
        return false;
    }
    if (!loaded) {
        archive.Clear(true);
        ShowError(kErrReadArchiveList, "");
        return false;
    }
    return true;
}

bool TKundeValgCore::BeginCommand(const std::string& kundeId, TLockHandle& commandLock,
                                  TPrvdKundeListObj& archive, Settled& settled) {
    settled = Settled{};
    if (!TakeCommandLock(kundeId, commandLock)) return false;
    if (!ReadArchiveList(archive)) return false;
    const int index = archive.IndexOfKey(kundeId);
    if (index >= 0 && MarkOf(*archive.GetItem(index)) == kBusyMark) {
        settled = SettleMark(kundeId, archive);
        settled.Any = true;
        if (!settled.Ok) return false;
        if (!ReadArchiveList(archive)) return false;
    } else {
        // A record whose mark was replaced: its command ended after the list was written.
        DropListCommandRecord(MarkRecordName(kundeId));
    }
    return true;
}

bool TKundeValgCore::EnsureLocalEntry(const std::string& dataDir, const TPrvdKundeBlockObj& entry) {
    const std::string path = ListOfDataDir(dataDir);
    TPrvdKundeListObj local;
    std::error_code ec;
    try {
        if (fs::exists(path, ec) && local.ReadKunde(path, entry.KundeId)) return true;
    } catch (const std::exception& e) {
        ShowError(kErrLocalWrite, KundeListWriteFailureText(path, e));
        return false;
    }
    TPrvdKundeBlockObj added;
    entry.AssignTo(added);
    if (!WriteEntry(local, path, added)) {
        ShowError(kErrLocalWrite, local.ErrorText);
        return false;
    }
    return true;
}

bool TKundeValgCore::DropLocalEntry(const std::string& dataDir, const std::string& kundeId) {
    const std::string path = ListOfDataDir(dataDir);
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;
    TPrvdKundeListObj local;
    if (!DeleteEntry(local, path, kundeId) && !local.ErrorText.empty()) {
        ShowError(kErrLocalWrite, local.ErrorText);
        return false;
    }
    return true;
}

TKundeValgCore::Settled TKundeValgCore::SettleMark(const std::string& kundeId,
                                                   TPrvdKundeListObj& archive) {
    Settled s;
    const int index = archive.IndexOfKey(kundeId);
    if (index < 0) return s;
    TPrvdKundeBlockObj entry;
    archive.GetItem(index)->AssignTo(entry);
    const std::string recordName = MarkRecordName(kundeId);
    const std::optional<ListCommandRecord> record = ReadListCommandRecord(recordName);
    if (!record || !RecordOfMark(*record, entry)) return SettleUnknownMark(kundeId, archive);
    const ListCommandRecord& r = *record;
    const bool archiving = r.Command == kRecordArchive;
    if (!DirExists(r.DataDir)) {
        // The command worked in a data folder this user cannot reach: deciding from another
        // folder would lose what it holds.
        ShowCommandText("Kunde ID " + kundeId + " blev ikke færdig med at blive " +
                        (archiving ? "arkiveret" : "hentet") + " af " + r.Operator +
                        ", og dennes dataområde " + r.DataDir +
                        " kan ikke nås herfra.\rKunden er ikke ændret. " + r.Operator +
                        " kan afslutte det ved at prøve igen.");
        s.Ok = false;
        return s;
    }
    const std::vector<std::string> localFiles = CustomerFilesIn(r.DataDir, kundeId);
    const std::vector<std::string> archiveFiles =
        FilesInSubfolders(args_.ArchiveDir, kundeId + ".?D?");
    // A copy cut off leaves its hidden temp file: gone with the command, it is swept away.
    for (const std::vector<std::string>* files : {&localFiles, &archiveFiles}) {
        for (const std::string& file : *files) {
            const std::string year = FileNamePart(TrimDirName(DirPart(file)));
            for (const std::string& root : {r.DataDir, args_.ArchiveDir})
                RemoveStaleTempFiles(
                    ResolvePath(AddBackSlash(AddBackSlash(root) + year) + FileNamePart(file)), "");
        }
    }
    const bool mine = DanishUpper(r.Operator) == OperatorId() &&
                      SameFolderKey(r.DataDir) == SameFolderKey(args_.DataDir);

    TPrvdKundeBlockObj settledEntry;
    entry.AssignTo(settledEntry);
    // The archive list as the settling leaves it (listWrite writes or removes the entry); the
    // record goes once the list holds it.
    const auto settle = [&](auto&& listWrite) {
        if (!listWrite()) {
            ShowError(kErrArchiveWrite, archive.ErrorText);
            s.Ok = false;
            return s;
        }
        DropListCommandRecord(recordName);
        return s;
    };
    if (!archiving) {
        // A fetch is whole when every archive file of this program lies in the data folder.
        bool whole = !archiveFiles.empty();
        for (const std::string& file : archiveFiles) {
            const int year = YearOfFolder(DirPart(file));
            if (year < 0) continue;
            const std::string local =
                AddBackSlash(AddBackSlash(r.DataDir) + std::to_string(year)) + FileNamePart(file);
            if (!SameFileBytes(file, local)) whole = false;
        }
        if (whole) {
            TPrvdKundeBlockObj listed;
            entry.AssignTo(listed);
            listed.OptOpr = r.Operator;
            listed.OptDato = r.Start;
            if (!EnsureLocalEntry(r.DataDir, listed)) {
                s.Ok = false;
                return s;
            }
            settledEntry.OptOpr = r.Operator;
            settledEntry.OptDato = r.Start;
            s.FinishedOwnFetch = mine;
        } else {
            settledEntry.OptOpr = r.OptOprBefore;
            settledEntry.OptDato = r.OptDatoBefore;
        }
        return settle([&] { return WriteEntry(archive, archiveListPath_, settledEntry); });
    }

    // An archive is whole when every local file in a year folder has its copy in the archive;
    // it removes the local files only after that, so none left means whole too.
    bool whole = true;
    for (const std::string& file : localFiles) {
        if (!SameFileBytes(file, ArchiveTwin(file))) whole = false;
    }
    if (whole && localFiles.empty() && archiveFiles.empty()) whole = false;
    if (whole) {
        // Finished: the local files go (each under its lock: one open elsewhere is kept, and so
        // is the local entry), the archive entry is freed.
        FileLocks locks;
        std::string lockedFile;
        bool allGone = true;
        for (const std::string& file : localFiles) {
            TLockHandle& handle = locks.Own(LockFileNameOf(file));
            if (!TryLockCustomerFile(LockFileNameOf(file), handle).Taken || !EraseFile(file)) {
                allGone = false;
                continue;
            }
            ForgetFile(file);
        }
        locks.Release();
        if (allGone && !DropLocalEntry(r.DataDir, kundeId)) {
            s.Ok = false;
            return s;
        }
        settledEntry.OptOpr.clear();
        settledEntry.OptDato = 0;
        // The customer has left this data folder as its archive meant: an archive asked for
        // here is done too.
        s.FinishedOwnArchive = allGone && SameFolderKey(r.DataDir) == SameFolderKey(args_.DataDir);
    } else {
        // Undone: the local files and entry stay as they were; the archive keeps its older
        // copies under the entry as it was, or, where there was no entry, loses the copies this
        // command made.
        if (!localFiles.empty()) {
            TPrvdKundeBlockObj listed;
            entry.AssignTo(listed);
            listed.OptOpr.clear();
            listed.OptDato = 0;
            if (!EnsureLocalEntry(r.DataDir, listed)) {
                s.Ok = false;
                return s;
            }
        }
        if (!r.HadEntry) {
            for (const std::string& file : localFiles) {
                const std::string twin = ArchiveTwin(file);
                if (SameFileBytes(file, twin)) EraseFile(twin);
            }
            return settle([&] { return DeleteEntry(archive, archiveListPath_, kundeId); });
        }
        settledEntry.OptOpr = r.OptOprBefore;
        settledEntry.OptDato = r.OptDatoBefore;
    }
    return settle([&] { return WriteEntry(archive, archiveListPath_, settledEntry); });
}

TKundeValgCore::Settled TKundeValgCore::SettleUnknownMark(const std::string& kundeId,
                                                          TPrvdKundeListObj& archive) {
    Settled s;
    const int index = archive.IndexOfKey(kundeId);
    TPrvdKundeBlockObj entry;
    archive.GetItem(index)->AssignTo(entry);
    const std::vector<std::string> localFiles = CustomerFilesIn(args_.DataDir, kundeId);
    const std::vector<std::string> archiveFiles = CustomerFilesIn(args_.ArchiveDir, kundeId);
    for (const std::vector<std::string>* files : {&localFiles, &archiveFiles}) {
        for (const std::string& file : *files) {
            const std::string year = FileNamePart(TrimDirName(DirPart(file)));
            for (const std::string* root : {&args_.DataDir, &args_.ArchiveDir})
                RemoveStaleTempFiles(
                    ResolvePath(AddBackSlash(AddBackSlash(*root) + year) + FileNamePart(file)), "");
        }
    }
    // The local list follows the local files: an entry while there are files, none without.
    if (!localFiles.empty()) {
        TPrvdKundeBlockObj listed;
        entry.AssignTo(listed);
        listed.OptOpr.clear();
        listed.OptDato = 0;
        if (!EnsureLocalEntry(args_.DataDir, listed)) {
            s.Ok = false;
            return s;
        }
    } else if (!DropLocalEntry(args_.DataDir, kundeId)) {
        s.Ok = false;
        return s;
    }
    // The archive entry: gone without the archive's files, else free.
    if (archiveFiles.empty() && !localFiles.empty()) {
        if (!DeleteEntry(archive, archiveListPath_, kundeId)) {
            ShowError(kErrArchiveWrite, archive.ErrorText);
            s.Ok = false;
            return s;
        }
        DropListCommandRecord(MarkRecordName(kundeId));
        return s;
    }
    entry.OptOpr.clear();
    entry.OptDato = 0;
    if (!WriteEntry(archive, archiveListPath_, entry)) {
        ShowError(kErrArchiveWrite, archive.ErrorText);
        s.Ok = false;
        return s;
    }
    DropListCommandRecord(MarkRecordName(kundeId));
    s.UnknownBoth = !localFiles.empty() && !archiveFiles.empty();
    s.FinishedOwnArchive = localFiles.empty();  // nothing left here: the archive is complete
    return s;
}

std::vector<std::string> TKundeValgCore::CustomerFilesIn(const std::string& root,
                                                         const std::string& kundeId) const {
    std::vector<std::string> files = FilesInSubfolders(root, kundeId + ".*");
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const std::string& f) { return YearOfFolder(DirPart(f)) < 0; }),
                files.end());
    return files;
}

std::string TKundeValgCore::ArchiveTwin(const std::string& localFile) const {
    const int year = YearOfFolder(DirPart(localFile));
    if (year < 0) return {};
    return AddBackSlash(AddBackSlash(args_.ArchiveDir) + std::to_string(year)) +
           FileNamePart(localFile);
}

bool TKundeValgCore::SameInArchive(const std::vector<std::string>& localFiles) const {
    for (const std::string& file : localFiles) {
        const std::string copy = ArchiveTwin(file);
        if (copy.empty()) continue;
        std::error_code ec;
        if (fs::exists(copy, ec) && !SameFileBytes(file, copy)) return false;
    }
    return true;
}

// --- The commands ---
//
// Each command has one shape: the command's lock, the lists read, the customer found by its
// number (never by a row: the grid may be sorted anew meanwhile), a stale mark settled, then
// every check and lock the command needs before its first change.

void TKundeValgCore::ArchiveCustomer(const std::string& kundeId) {
    if (mode_ == kArchiveList) {
        ShowError(kErrOnlyLocal, "");
        return;
    }
    if (archiveListPath_.empty()) return;
    FileLocks locks;
    TPrvdKundeListObj archive;
    Settled settled;
    if (!BeginCommand(kundeId, locks.Own(CommandLockName(kundeId)), archive, settled)) return;
    if (settled.FinishedOwnArchive) return;  // the archive that was cut off is now done
    if (!LoadList()) return;
    const int index = list_.IndexOfKey(kundeId);
    if (index < 0) {
        ShowError(kErrNoCustomer, "");
        return;
    }
    TPrvdKundeBlockObj e;
    list_.GetItem(index)->AssignTo(e);

    // The year folders must be readable: a file that cannot be seen would be left behind.
    std::error_code ec;
    for (const fs::directory_entry& d : fs::directory_iterator(args_.DataDir, ec)) {
        std::error_code typeEc;
        if (!d.is_directory(typeEc) || YearOfFolder(d.path().string()) < 0) continue;
        std::error_code readEc;
        fs::directory_iterator probe(d.path(), readEc);
        if (readEc) {
            ShowCommandText("Kunde ID " + kundeId + " kan ikke arkiveres, fordi mappen " +
                                d.path().string() + " ikke kan læses.\rIntet er ændret.",
                            TMsgDlgType::mtError);
            return;
        }
    }
    const std::vector<std::string> allLocal = FilesInSubfolders(args_.DataDir, kundeId + ".*");
    std::vector<std::string> localFiles;
    for (const std::string& f : allLocal)
        if (YearOfFolder(DirPart(f)) >= 0) localFiles.push_back(f);
    if (localFiles.empty()) {
        ShowCommandText("Kunde ID " + kundeId +
                            " kan ikke arkiveres, fordi der ikke findes nogen kundefil i "
                            "dataområdet " +
                            args_.DataDir + ".\rIntet er ændret.",
                        TMsgDlgType::mtError);
        return;
    }
    // Every local file is locked before anything changes: a customer open elsewhere stays.
    for (const std::string& file : localFiles) {
        const std::string lockName = LockFileNameOf(file);
        TLockHandle& handle = locks.Own(lockName);
        const LockAttempt attempt = TryLockCustomerFile(lockName, handle);
        if (attempt.Taken) continue;
        if (attempt.InUse)
            ShowQuestion(kQArchiveOpenElsewhere, {kundeId, HolderName(LockHolderOf(lockName))});
        else
            LockCustomerFile(kundeId, lockName, false, 2, true, handle);
        return;
    }

    int archiveIndex = archive.IndexOfKey(kundeId);
    const std::vector<std::string> archiveFiles =
        FilesInSubfolders(args_.ArchiveDir, kundeId + ".?D" + std::to_string(e.LoebeNr));
    if (settled.UnknownBoth && !SameInArchive(localFiles)) {
        // An unfinished move that left no word of itself: both copies are named, and the
        // archive's is replaced only when asked.
        if (ShowQuestion(kQUnfinishedOverwrite,
                         {kundeId, FileTimeText(localFiles), FileTimeText(archiveFiles)}) != mrNo)
            return;
    } else if (!archiveFiles.empty() && !settled.UnknownBoth) {
        if (archiveIndex < 0) {
            ShowError(kErrArchiveMismatch, "");
            return;
        }
        const TPrvdKundeBlockObj& a = *archive.GetItem(archiveIndex);
        const std::string mark = MarkOf(a);
        if (mark != OperatorId()) {
            if (!TrimBoth(mark).empty())
                ShowQuestion(kQFetchedByOther,
                             {kundeId, mark, OptDateText(a.OptDato), OptTimeText(a.OptDato)});
            else
                ShowQuestion(kQNotOverwritable, {kundeId});
            return;
        }
        if (ShowQuestion(kQOverwriteOwn,
                         {kundeId, OptDateText(a.OptDato), OptTimeText(a.OptDato)}) != mrYes)
            return;
    }
    // Every target folder before the first change.
    for (const std::string& file : localFiles) {
        const std::string target = DirPart(ArchiveTwin(file));
        if (!MakeFolder(target)) {
            ShowError(kErrMakeFolder, target);
            return;
        }
    }

    // What the mark replaces, written before it.
    ListCommandRecord record;
    record.Command = kRecordArchive;
    record.Operator = OperatorId();
    record.DataDir = args_.DataDir;
    record.Start = NowOleDate();
    std::unique_ptr<TPrvdKundeBlockObj> previous;
    if (archiveIndex >= 0) {
        previous = std::make_unique<TPrvdKundeBlockObj>();
        archive.GetItem(archiveIndex)->AssignTo(*previous);
        record.HadEntry = true;
        record.OptOprBefore = previous->OptOpr;
        record.OptDatoBefore = previous->OptDato;
    }
    const std::string recordName = MarkRecordName(kundeId);
    if (!PlaceMark(kundeId, "arkiveres", ListCommandRecordText(record), record.Start, e, archive))
        return;
    // Stopped after the mark: the entry as it was, and the copies made where the archive had
    // none of the customer.
    std::vector<std::string> copied;
    const auto undo = [&] {
        if (!previous) {
            for (const std::string& file : copied) EraseFile(ArchiveTwin(file));
        }
        const bool ok = previous ? WriteEntry(archive, archiveListPath_, *previous)
                                 : DeleteEntry(archive, archiveListPath_, kundeId);
        if (!ok)
            ShowError(kErrArchiveWrite, archive.ErrorText);
        else
            DropListCommandRecord(recordName);
    };

    std::string failure;
    bool failed = false;
    for (const std::string& file : localFiles) {
        try {
            const std::string name = FileNamePart(file);
            if (CopyNamedFile(DirPart(file), DirPart(ArchiveTwin(file)), name, name) != 1) {
                failed = true;
                break;
            }
            copied.push_back(file);
        } catch (const std::exception& ex) {
            failed = true;
            failure = ex.what();
            break;
        }
    }
    if (failed) {
        ShowError(kErrCopy, failure);
        undo();
        return;
    }

    // Every copy is whole: the local files go (each under the lock taken above).
    bool allGone = true;
    for (const std::string& file : localFiles) {
        if (!EraseFile(file)) {
            ShowError(kErrDeleteFile, file);
            allGone = false;
            continue;
        }
        ForgetFile(file);
    }
    // The local entry goes only with its files. A list that cannot be written keeps the mark and
    // its record: the next command finishes the move.
    if (allGone && !DeleteEntry(list_, localListPath_, kundeId) && !list_.ErrorText.empty()) {
        ShowError(kErrLocalWrite, list_.ErrorText);
        return;
    }
    TPrvdKundeBlockObj moved;
    e.AssignTo(moved);
    moved.OptOpr.clear();
    moved.OptDato = 0;
    if (!WriteEntry(archive, archiveListPath_, moved)) {
        ShowError(kErrArchiveWrite, archive.ErrorText);
        return;
    }
    DropListCommandRecord(recordName);
}

void TKundeValgCore::FetchCustomer(const std::string& kundeId) {
    if (mode_ != kArchiveList) {
        ShowError(kErrOnlyArchive, "");
        return;
    }
    FileLocks locks;
    TPrvdKundeListObj archive;
    Settled settled;
    if (!BeginCommand(kundeId, locks.Own(CommandLockName(kundeId)), archive, settled)) return;
    if (settled.FinishedOwnFetch) return;  // the fetch that was cut off is now done
    const int index = archive.IndexOfKey(kundeId);
    if (index < 0) {
        ShowError(kErrNoCustomer, "");
        return;
    }
    TPrvdKundeBlockObj entry;
    archive.GetItem(index)->AssignTo(entry);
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
    };
    std::vector<Copy> copies;
    for (const std::string& file : FilesInSubfolders(args_.ArchiveDir, kundeId + ".?D?")) {
        const std::string folder = DirPart(file);
        const int year = YearOfFolder(folder);
        if (year < 0) continue;
        Copy c{folder, AddBackSlash(args_.DataDir) + std::to_string(year), FileNamePart(file)};
        if (!MakeFolder(c.TargetFolder)) {
            ShowError(kErrMakeFolder, c.TargetFolder);
            return;
        }
        copies.push_back(c);
    }
    if (copies.empty()) {
        ShowCommandText("Kunde ID " + kundeId +
                            " kan ikke hentes, fordi der ikke findes nogen kundefil i arkivet " +
                            args_.ArchiveDir + ".\rIntet er ændret.",
                        TMsgDlgType::mtError);
        return;
    }
    // A local customer open elsewhere is not replaced under its user: its lock comes first.
    for (const Copy& c : copies) {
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
    // The local list must take the entry afterwards: it is read before the first change.
    TPrvdKundeListObj local;
    {
        std::error_code ec;
        try {
            if (fs::exists(localListPath_, ec)) local.ReadKunde(localListPath_, kundeId);
        } catch (const std::exception& ex) {
            ShowError(kErrLocalWrite, KundeListWriteFailureText(localListPath_, ex));
            return;
        }
    }
    const bool exists = std::any_of(copies.begin(), copies.end(), [](const Copy& c) {
        std::error_code ec;
        return fs::exists(fs::path(AddBackSlash(c.TargetFolder) + c.Name), ec);
    });
    if (exists && ShowQuestion(kQOverwriteLocal, {kundeId}) != mrYes) return;

    ListCommandRecord record;
    record.Command = kRecordFetch;
    record.Operator = OperatorId();
    record.DataDir = args_.DataDir;
    record.Start = NowOleDate();
    record.HadEntry = true;
    record.OptOprBefore = entry.OptOpr;
    record.OptDatoBefore = entry.OptDato;
    const std::string recordName = MarkRecordName(kundeId);
    if (!PlaceMark(kundeId, "hentes", ListCommandRecordText(record), record.Start, entry, archive))
        return;
    // Every file must arrive: a fetch with a file missing is no fetch, and frees the entry.
    bool failed = false;
    std::string failure;
    for (const Copy& c : copies) {
        try {
            if (CopyNamedFile(c.Folder, c.TargetFolder, c.Name, c.Name) != 1) failed = true;
        } catch (const std::exception& ex) {
            failed = true;
            failure = ex.what();
        }
        if (failed) break;
    }
    if (failed) {
        ShowError(kErrCopy, failure);
        if (!WriteEntry(archive, archiveListPath_, entry))
            ShowError(kErrArchiveWrite, archive.ErrorText);
        else
            DropListCommandRecord(recordName);
        return;
    }
    // The local list follows the files before the mark is replaced: a command cut off in
    // between leaves the mark and its record, and the next command finishes the fetch.
    TPrvdKundeBlockObj fetched;
    entry.AssignTo(fetched);
    fetched.OptOpr = OperatorId();
    fetched.OptDato = record.Start;
    if (!WriteEntry(local, localListPath_, fetched)) {
        ShowError(kErrLocalWrite, local.ErrorText);
        return;
    }
    if (!WriteEntry(archive, archiveListPath_, fetched)) {
        ShowError(kErrArchiveWrite, archive.ErrorText);
        return;
    }
    DropListCommandRecord(recordName);
}

void TKundeValgCore::ReleaseCustomer(const std::string& kundeId) {
    if (mode_ != kArchiveList) {
        ShowError(kErrOnlyArchive, "");
        return;
    }
    FileLocks locks;
    TPrvdKundeListObj archive;
    Settled settled;
    if (!BeginCommand(kundeId, locks.Own(CommandLockName(kundeId)), archive, settled)) return;
    const int index = archive.IndexOfKey(kundeId);
    if (index < 0) {
        // A settled mark whose command had put nothing in the archive leaves nothing to free.
        if (!settled.Any) ShowError(kErrNoCustomer, "");
        return;
    }
    TPrvdKundeBlockObj entry;
    archive.GetItem(index)->AssignTo(entry);
    if (entry.OptOpr.empty()) return;
    if (MarkOf(entry) != OperatorId()) {
        ShowQuestion(kQCannotRelease, {kundeId, entry.OptOpr});
        return;
    }
    entry.OptOpr.clear();
    entry.OptDato = 0;
    if (!WriteEntry(archive, archiveListPath_, entry))
        ShowError(kErrArchiveWrite, archive.ErrorText);
}

void TKundeValgCore::DeleteCustomer(const std::string& kundeId, bool several, bool& yesToAll,
                                    int choice) {
    const bool archive = mode_ == kArchiveList;
    FileLocks locks;
    if (archive) {
        TPrvdKundeListObj archived;
        Settled settled;
        if (!BeginCommand(kundeId, locks.Own(CommandLockName(kundeId)), archived, settled)) return;
    }
    if (!LoadList()) return;
    const std::string& listPath = CurrentListPath();
    std::unique_ptr<TPrvdKundeBlockObj> stored;
    if (list_.IndexOfKey(kundeId) >= 0) {
        try {
            stored = list_.ReadKunde(listPath, kundeId);
        } catch (const ESDFileInUse&) {
            ShowListBusy();
            return;
        } catch (const std::exception& e) {
            ShowDamaged(e);
            return;
        }
    }
    if (!stored) {
        ShowError(kErrNoCustomer, "");
        return;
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
    std::vector<std::string> all;
    FindFiles(root, mask, false, all, false, true);
    FindFiles(root, mask, false, all, true, true);
    bool otherYears = false;
    if (choice == kDeleteAllYears) {
        found = all;
    } else {
        FindFiles(yearDir, mask, false, found, false, true);
        otherYears = all.size() > found.size();
    }
    if (found.empty()) {
        ShowQuestion(kQNoDataFile, {name});
        // An entry whose files are all gone (a delete cut off after its files) is taken off.
        if (all.empty() && !DeleteEntry(list_, listPath, kundeId) && !list_.ErrorText.empty())
            ShowError(kErrDeleteEntry, list_.ErrorText);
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
    // Every lock before the first file goes; for run numbers a held one is skipped.
    bool lockFailed = false;
    std::vector<std::string> free;
    for (const std::string& file : targets) {
        const std::string lockName = LockFileNameOf(file);
        TLockHandle& handle = locks.Own(lockName);
        const LockAttempt attempt = TryLockCustomerFile(lockName, handle);
        if (attempt.Taken) {
            free.push_back(file);
            continue;
        }
        lockFailed = true;
        if (attempt.InUse)
            ShowQuestion(kQLocked, {file});
        else
            LockCustomerFile(kundeId, lockName, true, 2, true, handle);
        if (choice != kDeleteRunNumbers) return;
    }
    bool eraseFailed = false;
    bool runOneDeleted = false;
    ArchiveHourglass(true);
    for (const std::string& file : free) {
        if (EraseFile(file)) {
            ForgetFile(file);
            if (choice == kDeleteRunNumbers && !file.empty() && file.back() == '1')
                runOneDeleted = true;
        } else {
            ShowError(kErrDeleteFile, file);
            eraseFailed = true;
        }
    }
    ArchiveHourglass(false);
    if (lockFailed) return;

    // The entry goes only with the files it stands for.
    const bool removeEntry =
        !eraseFailed && (choice == kDeleteAllYears ||
                         (choice == kDeleteCurrentYear && (!otherYears || stored->LoebeNr != 1)) ||
                         (choice == kDeleteRunNumbers && !otherYears && runOneDeleted));
    if (removeEntry && !DeleteEntry(list_, listPath, kundeId)) {
        ShowError(kErrDeleteEntry, list_.ErrorText);
        return;
    }
    locks.Release();
    if (eraseFailed) return;
    if (!yesToAll)
        ShowQuestion(choice == kDeleteAllYears      ? kQDeleted
                     : choice == kDeleteCurrentYear ? kQDeletedYear
                                                    : kQDeletedRunNumbers,
                     {name});
}

}  // namespace lyro::app
