// The steps the customer list's commands share: the list writes, the locks, the record beside
// the command's lock, and the opening and closing of a command around its mark "@@@".
#include "app/core/src/listcommand.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <system_error>

#include "app/core/customerarchive.h"
#include "store/util/clock.h"
#include "store/util/danish.h"
#include "store/util/dateconv.h"
#include "store/util/existence.h"
#include "store/util/filecommit.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "store/util/sysutil.h"
#include "store/util/tempfile.h"

namespace lyro::app {

namespace fs = std::filesystem;

void ArchiveHourglass(bool on) {
    if (CustomerFileDialogs* d = InstalledPort<CustomerFileDialogs>()) d->SetHourglass(on);
}

std::string OptDateText(double ole) {
    return FormatOleDate("dd-mm-yyyy", ole);
}
std::string OptTimeText(double ole) {
    return FormatOleDate("hh:nn", ole);
}

std::string MarkOf(const TPrvdKundeBlockObj& e) {
    return e.OptOpr.substr(0, kOptOprLength);
}

bool WriteEntry(TPrvdKundeListObj& list, const std::string& path, TPrvdKundeBlockObj& entry) {
    try {
        return list.WriteKunde(path, !ExistsOrRaise(path, "Kundelisten"), true, entry);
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
    // A folder that cannot be seen afterwards is told as one that could not be made.
    return DirExists(folder);
}

namespace {
// A lock file, the record a command keeps beside its lock, or the record of a command whose
// claim was handed on: no customer file.
bool IsLockFile(const std::string& path) {
    const std::string ext = UpperStr(FileExtPart(path));
    return ext == "LCK" || ext == "MRK" || ext == "SLT" || ext == "OVD" || ext == "OVU";
}
}  // namespace

ListingFailure FilesInSubfolders(const std::string& root, const std::string& mask,
                                 std::vector<std::string>& files) {
    const ListingFailure failure = FindFiles(root, mask, false, files, true, true);
    files.erase(std::remove_if(files.begin(), files.end(), IsLockFile), files.end());
    return failure;
}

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

std::string PrepareCopies(std::vector<FileCopy>& copies, std::vector<PreparedCopy>& prepared) {
    prepared.clear();
    prepared.resize(copies.size());
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const CopyOutcome out = prepared[i].Prepare(copies[i].Source, copies[i].Target);
        if (!out.Copied) {
            prepared.clear();
            return out.Cause;
        }
        copies[i].Copy = out.Fingerprint;
    }
    return {};
}

std::string CopyAsRecorded(const FileCopy& c) {
    PreparedCopy copy;
    const CopyOutcome ready = copy.Prepare(c.Source, c.Target);
    if (!ready.Copied) return ready.Cause;
    if (ready.Fingerprint != c.Copy)
        return "Filen " + c.Source + " kan ikke kopieres til " + c.Target +
               ", fordi den er ændret, efter at kommandoen begyndte.";
    return copy.Place().Cause;
}

std::string ListOfDataDir(const std::string& dataDir) {
    return AddBackSlash(dataDir) + "KUNDELST.LST";
}

std::string SameFolderKey(const std::string& folder) {
    return ResolvePath(TrimTrailingBackslash(folder));
}

std::string JoinedNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " og " : ", ") + names[i];
    return text;
}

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

std::optional<bool> ListedIn(const std::string& listPath, const std::string& kundeId) {
    // A list that cannot be seen tells nothing, as one that cannot be read.
    if (listPath.empty() || !ProbePath(listPath, true).Present()) return std::nullopt;
    TPrvdKundeListObj list;
    try {
        if (!list.LoadFromFile(listPath, {})) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return list.IndexOfKey(kundeId) >= 0;
}

void FileLocks::Release() {
    for (auto& [name, handle] : handles_) handle.Release();
    handles_.clear();
}

// --- Small files read without waiting, the data folder's identity ---

bool ReadSmallFile(const std::string& path, std::size_t maxSize, std::string& text) {
    text.clear();
    // Without O_NONBLOCK a pipe in the file's place would hold the command until a writer came.
    const int fd = Fs().Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
              static_cast<std::size_t>(st.st_size) <= maxSize;
    if (ok) {
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n =
                ::pread(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ok = done == text.size();
    }
    ::close(fd);
    if (!ok) text.clear();
    return ok;
}

namespace {

inline constexpr const char* kFolderIdHead = "DATAOMRAADE ";
constexpr std::size_t kFolderIdBytes = 16;

bool IsFolderId(const std::string& id) {
    return id.size() == 2 * kFolderIdBytes && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Writes text whole into the commit's temp file; false when a write fails.
bool WriteWhole(const FileCommit& commit, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = Fs().PWrite(commit.Fd(), text.data() + done, text.size() - done,
                                      static_cast<off_t>(done));
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A fresh random value of 32 hexadecimal digits.
std::string NewRandomHex() {
    std::random_device random;
    std::string id;
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < kFolderIdBytes; ++i) {
        const unsigned byte = random() & 0xFF;
        id += kHex[byte >> 4];
        id += kHex[byte & 0xF];
    }
    return id;
}

}  // namespace

std::string DataFolderIdFile(const std::string& dataDir) {
    return AddBackSlash(dataDir) + "DATAOMR.ID";
}

std::string ReadDataFolderId(const std::string& dataDir) {
    std::string text;
    if (!ReadSmallFile(ResolvePath(DataFolderIdFile(dataDir)), 256, text)) return {};
    const std::string head = kFolderIdHead;
    if (text.size() < head.size() + 1 || text.compare(0, head.size(), head) != 0 ||
        text.back() != '\n')
        return {};
    const std::string id = text.substr(head.size(), text.size() - head.size() - 1);
    return IsFolderId(id) ? id : std::string();
}

std::string EnsureDataFolderId(const std::string& dataDir) {
    std::string id = ReadDataFolderId(dataDir);
    if (!id.empty()) return id;
    const std::string path = ResolvePath(DataFolderIdFile(dataDir));
    // There but not readable: never replaced. Read once more first: another program may have
    // put its identity in place since the first read.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 || errno != ENOENT) return ReadDataFolderId(dataDir);
    // Made whole and put in place only while the name is free: two programs making it at once
    // end with one identity, the loser's read back.
    const std::string text = kFolderIdHead + NewRandomHex() + "\n";
    FileCommit commit;
    if (commit.Start(path, -1, true) != 0) return {};
    if (!WriteWhole(commit, text)) return {};
    if (commit.Sync() != 0) return {};
    const int placed = commit.Place();
    if (placed != 0 && placed != EEXIST) return {};
    if (placed == 0) commit.SyncFolder();
    return ReadDataFolderId(dataDir);
}

std::string DataFolderProof(const std::string& dataDir) {
    struct stat folder {};
    struct stat id {};
    if (::stat(ResolvePath(TrimTrailingBackslash(dataDir)).c_str(), &folder) != 0 ||
        !S_ISDIR(folder.st_mode) ||
        ::lstat(ResolvePath(DataFolderIdFile(dataDir)).c_str(), &id) != 0 || !S_ISREG(id.st_mode))
        return {};
    return std::to_string(folder.st_dev) + ":" + std::to_string(folder.st_ino) + ":" +
           std::to_string(id.st_dev) + ":" + std::to_string(id.st_ino);
}

namespace {
inline constexpr const char* kMarkProofHead = "LISTEKOMMANDO BEVIS ";
}  // namespace

std::string MarkProofFile(const std::string& dataDir, const std::string& kundeId) {
    return AddBackSlash(dataDir) + kundeId + ".MRK";
}

std::string NewMarkProof() {
    return NewRandomHex();
}

namespace {
// Writes a small file of the commands' own in place, with no temp beside it: one cut short
// holds no whole text, which its reader takes for none (proving nothing).
bool WriteInPlace(const std::string& path, const std::string& text) {
    const int fd =
        Fs().OpenNew(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n =
            Fs().PWrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0 && done == text.size();
}
}  // namespace

bool WriteMarkProof(const std::string& dataDir, const std::string& kundeId,
                    const std::string& value) {
    // Not flushed to the disk: a proof lost with the machine proves nothing, which leaves the
    // claim with its user, and the command spends no wait on it.
    return WriteInPlace(ResolvePath(MarkProofFile(dataDir, kundeId)),
                        kMarkProofHead + value + "\n");
}

bool HoldsMarkProof(const std::string& dataDir, const std::string& kundeId,
                    const std::string& value) {
    std::string text;
    return IsFolderId(value) &&
           ReadSmallFile(ResolvePath(MarkProofFile(dataDir, kundeId)), 256, text) &&
           text == kMarkProofHead + value + "\n";
}

void DropMarkProof(const std::string& dataDir, const std::string& kundeId,
                   const std::string& value) {
    if (HoldsMarkProof(dataDir, kundeId, value))
        Fs().Unlink(ResolvePath(MarkProofFile(dataDir, kundeId)).c_str());
}

// --- The record beside the command's lock ---

namespace {

// The record's kind. An earlier edition's record ("LISTEKOMMANDO 2" and "3", whose fingerprints
// are of another hash or which prove no folder) is no record to this one, nor this one's to it:
// the mark is then settled as one without a record (by the user's choice alone). The previous
// edition's ("LISTEKOMMANDO 4") is read, but it wrote no proof file, so it proves no folder:
// its mark stays with its user until an explicit choice ends it.
inline constexpr const char* kRecordHead = "LISTEKOMMANDO 5";
inline constexpr const char* kRecordHeadWithoutProof = "LISTEKOMMANDO 4";
constexpr std::size_t kRecordMaxSize = 1 << 16;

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

// A year folder's year, 1980 to 2100.
bool ParseRecordYear(const std::string& text, int& year) {
    const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), year);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && year >= 1980 &&
           year <= 2100;
}

std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
}

}  // namespace

// --- What a fetch brought into a data folder ---

namespace {
inline constexpr const char* kFetchedHead = "LISTEKOMMANDO HENTET ";
}  // namespace

std::string FetchedFile(const std::string& dataDir, const std::string& kundeId) {
    return AddBackSlash(dataDir) + kundeId + ".HNT";
}

std::string FetchedKey(int year, const std::string& name) {
    return std::to_string(year) + "\t" + UpperStr(name);
}

void WriteFetched(const std::string& dataDir, const std::string& kundeId, double claim,
                  const std::vector<RecordFile>& files) {
    std::string text = kFetchedHead + RecordNumber(claim) + "\n";
    for (const RecordFile& f : files)
        text += std::to_string(f.Year) + "\t" + f.Name + "\t" + f.Copy + "\n";
    text += "SLUT\n";
    WriteInPlace(ResolvePath(FetchedFile(dataDir, kundeId)), text);
}

std::map<std::string, std::string> ReadFetched(const std::string& dataDir,
                                               const std::string& kundeId, double claim) {
    std::map<std::string, std::string> fetched;
    std::string text;
    const std::string end = "\nSLUT\n";
    if (!ReadSmallFile(ResolvePath(FetchedFile(dataDir, kundeId)), kRecordMaxSize, text) ||
        text.size() < end.size() || text.compare(text.size() - end.size(), end.size(), end) != 0)
        return fetched;
    text.resize(text.size() - end.size());
    const std::vector<std::string> lines = SplitAt(text, '\n');
    const std::string head = kFetchedHead;
    double at = 0;
    if (lines[0].compare(0, head.size(), head) != 0 ||
        !ParseRecordNumber(lines[0].substr(head.size()), at) || std::fabs(at - claim) >= 1e-7)
        return fetched;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> parts = SplitAt(lines[i], '\t');
        int year = 0;
        if (parts.size() != 3 || !ParseRecordYear(parts[0], year) || !IsFingerprintText(parts[2]))
            return {};
        fetched[FetchedKey(year, parts[1])] = parts[2];
    }
    return fetched;
}

void DropFetched(const std::string& dataDir, const std::string& kundeId) {
    DropListCommandRecord(ResolvePath(FetchedFile(dataDir, kundeId)));
}

std::string ListCommandRecordText(const ListCommandRecord& r) {
    std::string text = std::string(kRecordHead) + "\n" + r.Command + "\n" + r.Operator + "\n" +
                       r.DataDir + "\n" + r.FolderId + "\n" + r.FolderProof + "\n" + r.Proof +
                       "\n" + RecordNumber(r.Start) + "\n" + (r.HadEntry ? "1" : "0") + "\n" +
                       r.OptOprBefore + "\n" + RecordNumber(r.OptDatoBefore) + "\n" +
                       std::to_string(r.Files.size()) + "\n";
    for (const RecordFile& f : r.Files)
        text += (IsDeleteRecord(r) ? f.Folder : std::to_string(f.Year)) + "\t" + f.Name + "\t" +
                f.Before + "\t" + f.Copy + "\n";
    return text + "SLUT\n";
}

std::optional<ListCommandRecord> ReadListCommandRecord(const std::string& path) {
    // Each check below is one of its own: none stands in for another.
    std::string text;
    const std::string end = "\nSLUT\n";
    if (!ReadSmallFile(path, kRecordMaxSize, text) || text.size() < end.size() ||
        text.compare(text.size() - end.size(), end.size(), end) != 0)
        return std::nullopt;
    text.resize(text.size() - end.size());
    std::vector<std::string> lines = SplitAt(text, '\n');
    // The previous edition's record has no line for the proof file: read as one whose line is
    // empty.
    const bool withoutProof = !lines.empty() && lines[0] == kRecordHeadWithoutProof;
    if (withoutProof && lines.size() > 6) lines.insert(lines.begin() + 6, std::string());
    constexpr std::size_t kFixed = 12;
    if (lines.size() < kFixed || (lines[0] != kRecordHead && !withoutProof) ||
        lines[1].size() != 1 ||
        (lines[1][0] != kRecordArchive && lines[1][0] != kRecordFetch &&
         lines[1][0] != kRecordDelete && lines[1][0] != kRecordDeleteFiles &&
         lines[1][0] != kRecordHandedOnUnknown) ||
        lines[11] != std::to_string(lines.size() - kFixed))
        return std::nullopt;
    const std::size_t count = lines.size() - kFixed;
    ListCommandRecord r;
    r.Command = lines[1][0];
    r.Operator = lines[2];
    r.DataDir = lines[3];
    r.FolderId = lines[4];
    r.FolderProof = lines[5];
    r.Proof = lines[6];
    r.HadEntry = lines[8] == "1";
    r.OptOprBefore = lines[9];
    // A command without an identity keeps no proof either (it proves nothing then).
    const bool numbers = r.FolderProof.size() >= 7 &&
                         std::count(r.FolderProof.begin(), r.FolderProof.end(), ':') == 3 &&
                         std::all_of(r.FolderProof.begin(), r.FolderProof.end(),
                                     [](char c) { return c == ':' || (c >= '0' && c <= '9'); });
    const bool proofFile = withoutProof ? r.Proof.empty() : IsFolderId(r.Proof);
    const bool identity = r.FolderId.empty() ? r.FolderProof.empty() && r.Proof.empty()
                                             : IsFolderId(r.FolderId) && numbers && proofFile;
    if (!identity || r.Operator.empty() || r.DataDir.empty() ||
        (lines[8] != "1" && lines[8] != "0") || !ParseRecordNumber(lines[7], r.Start) ||
        !ParseRecordNumber(lines[10], r.OptDatoBefore))
        return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
        const std::vector<std::string> parts = SplitAt(lines[kFixed + i], '\t');
        RecordFile f;
        // A delete's folder under its root: one name ("" the root itself), never a way out.
        const bool place = IsDeleteRecord(r)
                               ? parts.size() == 4 && parts[0] != "." && parts[0] != ".." &&
                                     parts[0].find('/') == std::string::npos &&
                                     parts[0].find('\\') == std::string::npos
                               : parts.size() == 4 && ParseRecordYear(parts[0], f.Year);
        if (IsDeleteRecord(r) && place) f.Folder = parts[0];
        if (!place || parts[1].empty() || parts[1].find('/') != std::string::npos ||
            parts[1].find('\\') != std::string::npos || !IsFingerprintText(parts[2]) ||
            !IsFingerprintText(parts[3]))
            return std::nullopt;
        f.Name = parts[1];
        f.Before = parts[2];
        f.Copy = parts[3];
        r.Files.push_back(f);
    }
    if (r.Files.empty() && r.Command != kRecordHandedOnUnknown) return std::nullopt;
    const std::string name = FileNamePart(path);
    r.KundeId = name.substr(0, name.rfind('.'));
    return r;
}

std::string DeletedFilePath(const std::string& root, const RecordFile& f) {
    return AddBackSlash(f.Folder.empty() ? root : AddBackSlash(root) + f.Folder) + f.Name;
}

bool WriteListCommandRecord(const std::string& path, const std::string& text) {
    FileCommit commit;
    if (commit.Start(path) != 0) return false;
    if (!WriteWhole(commit, text)) return false;
    if (commit.Sync() != 0 || commit.Place() != 0) return false;
    commit.SyncFolder();
    return true;
}

void DropListCommandRecord(const std::string& path) {
    // One that cannot be seen is removed too, if it is there.
    if (!ProbePath(path, false).Absent()) Fs().Unlink(path.c_str());
}

// A mark another edition of the program wrote, over a record left by an earlier command, is
// not taken for that command's.
bool RecordOfMark(const ListCommandRecord& r, const TPrvdKundeBlockObj& mark) {
    return std::fabs(r.Start - mark.OptDato) < 1e-7;
}

bool FolderOfRecord(const ListCommandRecord& r, const std::string& dataDir) {
    // The proof file decides: the identity and where the folder lies are carried along by an
    // image of the disk, and only rule out a copy made file by file.
    return !r.FolderId.empty() && !r.Proof.empty() && !r.KundeId.empty() && DirExists(dataDir) &&
           HoldsMarkProof(dataDir, r.KundeId, r.Proof) && ReadDataFolderId(dataDir) == r.FolderId &&
           DataFolderProof(dataDir) == r.FolderProof;
}

// --- A command's opening and closing ---

bool ListCommandUnfinished(const std::string& archiveDir, const std::string& archiveYearDir,
                           const std::string& kundeId) {
    if (archiveDir.empty() || kundeId.empty()) return false;
    // A record or a list that cannot be seen may be there: the settling names why.
    const PathPresence record =
        ProbePath(ResolvePath(AddBackSlash(archiveYearDir) + kundeId + ".MRK"));
    if (!record.Absent()) return true;
    // A claim another user's Nej handed on: its user learns of it before the open.
    for (const char* note : {".OVD", ".OVU"})
        if (!ProbePath(ResolvePath(AddBackSlash(archiveYearDir) + kundeId + note)).Absent())
            return true;
    const std::string list = ResolvePath(AddBackSlash(archiveDir) + "ARKIVLST.LST");
    const PathPresence there = ProbePath(list);
    if (there.CannotTell()) return true;
    if (!there.Present()) return false;
    try {
        TPrvdKundeListObj archive;
        const std::unique_ptr<TPrvdKundeBlockObj> entry = archive.ReadKunde(list, kundeId);
        return entry && MarkOf(*entry) == kBusyMark;
    } catch (const std::exception&) {
        return false;
    }
}

bool TKundeValgCore::SettleBeforeOpen(const std::string& kundeId) {
    ListCommand cmd(kundeId);
    return BeginCommand(cmd, 0);
}

std::string TKundeValgCore::CommandLockName(const std::string& kundeId) const {
    return AddBackSlash(args_.ArchiveYearDir) + kundeId + ".LCK";
}

std::string TKundeValgCore::MarkRecordName(const std::string& kundeId) const {
    return AddBackSlash(args_.ArchiveYearDir) + kundeId + ".MRK";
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

bool TKundeValgCore::ReadArchiveList(TPrvdKundeListObj& archive) {
    archive.Clear(true);
    if (archiveListPath_.empty()) return true;
    bool loaded = false;
    try {
        // A list that cannot be seen is unreadable, never an empty one.
        if (!ExistsOrRaise(archiveListPath_, "Kundelisten")) return true;
        loaded = archive.LoadFromFile(archiveListPath_, {});
    } catch (const ESDFileInUse& e) {
        archive.Clear(true);
        if (e.IOCode == kIoAccessDenied) {
            // The system refuses the list to its user: nobody else's doing.
            ShowCommandText(ListUnreadableText(archiveListPath_, e), TMsgDlgType::mtError);
            return false;
        }
        busyShown_ = true;
        ShowCommandText(std::string(kKundeListInUseText) + "\r" + archiveListPath_,
                        TMsgDlgType::mtError);
        return false;
    } catch (const std::exception& e) {
        archive.Clear(true);
        // An input-output error is named as one, with its cause; anything else is damage.
        if (const std::string text = ListUnreadableText(archiveListPath_, e); !text.empty())
            ShowCommandText(text, TMsgDlgType::mtError);
        else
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

bool TKundeValgCore::BeginCommand(ListCommand& cmd, int mode) {
    if (mode == kLocalList && mode_ == kArchiveList) {
        ShowError(kErrOnlyLocal, "");
        return false;
    }
    if (mode == kArchiveList && mode_ != kArchiveList) {
        ShowError(kErrOnlyArchive, "");
        return false;
    }
    if (archiveListPath_.empty()) return false;
    cmd.Settled = SettledMark{};
    cmd.RecordName = MarkRecordName(cmd.KundeId);
    if (!TakeCommandLock(cmd.KundeId, cmd.Locks.Own(CommandLockName(cmd.KundeId)))) return false;
    // A record whose write was cut off leaves its temp: its command had not begun.
    RemoveStaleTempFiles(ResolvePath(cmd.RecordName), "");
    if (!ReadArchiveList(cmd.Archive)) return false;
    const TPrvdKundeBlockObj* entry = cmd.ArchiveEntry();
    if (entry && MarkOf(*entry) == kBusyMark) {
        cmd.Settled = SettleMark(cmd);
        cmd.Settled.Any = true;
        if (!cmd.Settled.Ok) return false;
        if (!ReadArchiveList(cmd.Archive)) return false;
    } else {
        // A record whose mark was replaced: its command ended after the list was written.
        DropListCommandRecord(cmd.RecordName);
    }
    return SettleHandedOn(cmd);
}

bool TKundeValgCore::SettleListedMarks() {
    std::vector<std::string> marked;
    for (int i = 0; i < list_.Count(); ++i)
        if (MarkOf(*list_.GetItem(i)) == kBusyMark) marked.push_back(list_.GetItem(i)->KundeId);
    for (const std::string& id : marked) {
        ListCommand cmd(id);
        BeginCommand(cmd, 0);
    }
    return !marked.empty();
}

bool TKundeValgCore::PlaceMark(ListCommand& cmd, char command, const std::string& verb,
                               const TPrvdKundeBlockObj& entry,
                               const std::vector<FileCopy>& copies) {
    ListCommandRecord& record = cmd.Record;
    record = ListCommandRecord{};
    record.Command = command;
    record.Operator = OperatorId();
    record.DataDir = args_.DataDir;
    // A folder whose identity cannot be read or made (a full disk, a file of another kind in
    // its place) does not stop the command: its record then proves no folder, and should the
    // command not end, its settling is left to an explicit choice.
    record.KundeId = cmd.KundeId;
    record.FolderId = EnsureDataFolderId(args_.DataDir);
    if (!record.FolderId.empty()) {
        record.FolderProof = DataFolderProof(args_.DataDir);
        record.Proof = NewMarkProof();
        if (record.FolderProof.empty() ||
            !WriteMarkProof(args_.DataDir, cmd.KundeId, record.Proof)) {
            record.FolderId.clear();
            record.FolderProof.clear();
            record.Proof.clear();
        }
    }
    record.Start = NowOleDate();
    for (const FileCopy& c : copies) {
        record.Files.push_back({YearOfFolder(DirPart(c.Target)),
                                FileNamePart(c.Target),
                                c.Before.empty() ? FileFingerprint(c.Target) : c.Before,
                                c.Copy,
                                {}});
    }
    if (const TPrvdKundeBlockObj* before = cmd.ArchiveEntry()) {
        record.HadEntry = true;
        record.OptOprBefore = before->OptOpr;
        record.OptDatoBefore = before->OptDato;
    }
    if (!WriteListCommandRecord(cmd.RecordName, ListCommandRecordText(record))) {
        ShowCommandText("Kunde ID " + cmd.KundeId + " kan ikke " + verb + ", fordi filen " +
                            cmd.RecordName + " ikke kan skrives.\rIntet er ændret.",
                        TMsgDlgType::mtError);
        DropMarkProof(args_.DataDir, cmd.KundeId, record.Proof);
        return false;
    }
    TPrvdKundeBlockObj marked;
    entry.AssignTo(marked);
    marked.OptOpr = kBusyMark;
    marked.OptDato = record.Start;
    if (!WriteEntry(cmd.Archive, archiveListPath_, marked)) {
        ShowError(kErrArchiveWrite, cmd.Archive.ErrorText);
        DropListCommandRecord(cmd.RecordName);
        DropMarkProof(args_.DataDir, cmd.KundeId, record.Proof);
        return false;
    }
    return true;
}

bool TKundeValgCore::CloseMark(ListCommand& cmd, TPrvdKundeBlockObj* entry) {
    const bool written = entry ? WriteEntry(cmd.Archive, archiveListPath_, *entry)
                               : DeleteEntry(cmd.Archive, archiveListPath_, cmd.KundeId);
    if (!written) {
        ShowError(kErrArchiveWrite, cmd.Archive.ErrorText);
        return false;
    }
    // The proof file of the mark's command goes with its record (a folder that is not the
    // command's holds no file with its value).
    const std::optional<ListCommandRecord> closed = ReadListCommandRecord(cmd.RecordName);
    DropListCommandRecord(cmd.RecordName);
    if (closed) DropMarkProof(closed->DataDir, closed->KundeId, closed->Proof);
    return true;
}

bool TKundeValgCore::ListLocally(const std::string& dataDir, const TPrvdKundeBlockObj& entry,
                                 const std::string& optOpr, double optDato) {
    const std::string path = ListOfDataDir(dataDir);
    TPrvdKundeListObj local;
    try {
        if (ExistsOrRaise(path, "Kundelisten") && local.ReadKunde(path, entry.KundeId)) return true;
    } catch (const std::exception& e) {
        ShowError(kErrLocalWrite, KundeListWriteFailureText(path, e));
        return false;
    }
    TPrvdKundeBlockObj added;
    entry.AssignTo(added);
    added.OptOpr = optOpr;
    added.OptDato = optDato;
    if (!WriteEntry(local, path, added)) {
        ShowError(kErrLocalWrite, local.ErrorText);
        return false;
    }
    return true;
}

bool TKundeValgCore::DropLocalEntry(const std::string& dataDir, const std::string& kundeId) {
    const std::string path = ListOfDataDir(dataDir);
    try {
        if (!ExistsOrRaise(path, "Kundelisten")) return true;
    } catch (const std::exception& e) {
        ShowError(kErrLocalWrite, KundeListWriteFailureText(path, e));
        return false;
    }
    TPrvdKundeListObj local;
    if (!DeleteEntry(local, path, kundeId) && !local.ErrorText.empty()) {
        ShowError(kErrLocalWrite, local.ErrorText);
        return false;
    }
    return true;
}

bool TKundeValgCore::CustomerFilesIn(const std::string& root, const std::string& kundeId,
                                     const std::string& lead, std::vector<std::string>& files) {
    files.clear();
    // The year folders alone: what lies in any other folder is never moved, so a folder there
    // that cannot be read stops nothing.
    std::vector<std::string> folders;
    ListingFailure failure = SubFolders(root, folders);
    for (const std::string& folder : folders) {
        if (failure.Failed()) break;
        const std::string path = AddBackSlash(root) + folder;
        if (YearOfFolder(path) >= 0)
            failure = FindFiles(path, kundeId + ".*", false, files, false, true);
    }
    if (failure.Failed()) {
        files.clear();
        ShowListingFailure(lead, failure);
        return false;
    }
    files.erase(std::remove_if(files.begin(), files.end(), IsLockFile), files.end());
    return true;
}

void TKundeValgCore::ShowListingFailure(const std::string& lead, const ListingFailure& failure) {
    ShowCommandText(
        (lead.empty() ? lead : lead + " ") + FolderUnreadableText(failure) + "\rIntet er ændret.",
        TMsgDlgType::mtError);
}

std::string TKundeValgCore::ArchiveTwin(const std::string& localFile) const {
    const int year = YearOfFolder(DirPart(localFile));
    if (year < 0) return {};
    return AddBackSlash(AddBackSlash(args_.ArchiveDir) + std::to_string(year)) +
           FileNamePart(localFile);
}

void TKundeValgCore::ShowCommandText(const std::string& text, TMsgDlgType type) {
    ArchiveHourglass(false);
    ShowMessageDlgCentered(text, type, mbOK, owner_, 0);
}

}  // namespace lyro::app
