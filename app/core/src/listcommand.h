#pragma once
// What the customer list's four customer commands share inside the core: the numbers of their
// questions, the list writes that keep a failure's text, the locks of a customer's files, the
// record a command leaves beside its lock while its mark "@@@" stands, and ListCommand, one
// command on one customer from its lock to its end. Only the commands' own sources include it.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/core/custfile.h"
#include "app/core/customerlist.h"
#include "app/core/filecopy.h"
#include "app/core/fingerprint.h"
#include "app/core/keptcopies.h"
#include "store/prvd/kundelist.h"
#include "store/util/sysutil.h"

namespace lyro::app {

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
constexpr int kQUnknownMark = 101;
constexpr int kQCommandBusy = 131;
constexpr int kQFetchOpenElsewhere = 141;
constexpr int kQArchiveOpenElsewhere = 142;
constexpr int kQMarkUnproved = 102;
constexpr int kQMarkInDoubt = 103;
constexpr int kQHandedOn = 104;
constexpr int kQHandedOnHeld = 105;

constexpr std::size_t kOptOprLength = 10;
inline constexpr const char* kBusyMark = "@@@";

// The hourglass of the commands (through the customer-file dialogs' port).
void ArchiveHourglass(bool on);
// "dd-mm-yyyy" and "hh:nn" of an OLE date-time.
std::string OptDateText(double ole);
std::string OptTimeText(double ole);
// An entry's mark as the commands compare it (at most 10 characters).
std::string MarkOf(const TPrvdKundeBlockObj& e);
// Writes the entry into a list file, a new file when there is none; false with the list's
// ErrorText on failure.
bool WriteEntry(TPrvdKundeListObj& list, const std::string& path, TPrvdKundeBlockObj& entry);
// Deletes the entry of the key from a list file; false with the list's ErrorText on failure
// (an empty ErrorText: the entry was not there).
bool DeleteEntry(TPrvdKundeListObj& list, const std::string& path, const std::string& key);
// Takes a deleted or moved customer file off the file history and the recent-file list.
void ForgetFile(const std::string& path);
// Makes a folder with its parents; whether it is there afterwards.
bool MakeFolder(const std::string& folder);
// The customer's files of a mask in the direct subfolders of root, full paths, lock files left
// out, added to files; a folder that cannot be listed is never taken for an empty one (the
// failure names it).
ListingFailure FilesInSubfolders(const std::string& root, const std::string& mask,
                                 std::vector<std::string>& files);
// Who holds a lock, for a message: as the lock file names the holder, else "en anden bruger".
std::string HolderName(const std::string& holder);
// Whether two files hold the same bytes (a missing file is never the same).
bool SameFileBytes(const std::string& a, const std::string& b);
// The local list file of a data folder.
std::string ListOfDataDir(const std::string& dataDir);
// Whether the list file holds the customer; nothing when that cannot be told (no list file, a
// list that cannot be read or whose header is refused).
std::optional<bool> ListedIn(const std::string& listPath, const std::string& kundeId);
// The key two spellings of one folder path share.
std::string SameFolderKey(const std::string& folder);
// "a, b og c" of names for a box.
std::string JoinedNames(const std::vector<std::string>& names);
// "d. dd-mm-yyyy kl. hh:nn" of the newest last change of the files, for a question that names
// two copies ("ukendt tidspunkt" when none can be read).
std::string FileTimeText(const std::vector<std::string>& files);

// The lock files of a set of customer files, each held by a handle of its own (never the
// program's own customer lock); released when this goes.
class FileLocks {
  public:
    FileLocks() = default;
    FileLocks(const FileLocks&) = delete;
    FileLocks& operator=(const FileLocks&) = delete;
    ~FileLocks() { Release(); }
    // The handle of a lock file this holds or is about to take.
    TLockHandle& Own(const std::string& lockName) { return handles_[lockName]; }
    void Release();

  private:
    std::map<std::string, TLockHandle> handles_;
};

// Reads a small regular file whole into text without waiting on it: false when it is missing,
// is no regular file (a pipe, a folder), is larger than maxSize or cannot be read.
bool ReadSmallFile(const std::string& path, std::size_t maxSize, std::string& text);

// The identity of a data folder: a random name the program keeps in a small file of the folder
// (made once, atomically), so a folder is known by what it holds and not by its path alone
// (two PCs may each have a data folder of their own under one path).
std::string DataFolderIdFile(const std::string& dataDir);
// The folder's identity; "" when it has none or it cannot be read.
std::string ReadDataFolderId(const std::string& dataDir);
// The folder's identity, made when it has none; "" when it can neither be read nor made.
std::string EnsureDataFolderId(const std::string& dataDir);
// Where the folder and its identity file lie on their disk (device and inode of each): a copy
// of the folder, a restore, or another PC's folder under the same path carries the identity
// along but lies elsewhere. "" when either cannot be looked at. A disk image keeps them all: a
// PC set up from the same image shows the same numbers, so they never prove a folder alone.
std::string DataFolderProof(const std::string& dataDir);

// The small file a list command writes into its data folder when it places its mark, holding a
// fresh random value its record names (one per customer: a later command's replaces it). Only
// the folder the command worked in holds that value: a PC set up from a disk image made before
// the mark, or a folder put back from a copy made before it, does not.
std::string MarkProofFile(const std::string& dataDir, const std::string& kundeId);
// A fresh random value for a proof file.
std::string NewMarkProof();
// Writes the proof file whole; false when it could not be.
bool WriteMarkProof(const std::string& dataDir, const std::string& kundeId,
                    const std::string& value);
// Whether the folder's proof file holds the value (a missing, unreadable or other file: no).
bool HoldsMarkProof(const std::string& dataDir, const std::string& kundeId,
                    const std::string& value);
// Removes the proof file while it holds the value (a later command's proof is left alone).
void DropMarkProof(const std::string& dataDir, const std::string& kundeId,
                   const std::string& value);

// One file an archive or a fetch copies: its year folder and name (the same on both sides),
// what its target held before the command (FileFingerprint) and what the command copies there.
// A delete's file: its folder under the delete's root in place of the year ("" the root
// itself), what it held when the delete began, and kNoFile (the delete leaves none).
struct RecordFile {
    int Year = 0;
    std::string Name;
    std::string Before;
    std::string Copy;
    std::string Folder = {};
};

// What a fetch brought into a data folder, left there once the fetch is whole: the moment of
// the fetcher's claim (the archive entry's OptDato) and each file's fingerprint as fetched. An
// archive back under the same claim proves the archive's version superseded where the archive
// still holds what the folder fetched: the local file is then the folder's work on it. Not
// flushed to the disk: one lost proves nothing, and the archive's version is then kept.
std::string FetchedFile(const std::string& dataDir, const std::string& kundeId);
// The key of a file in ReadFetched's answer.
std::string FetchedKey(int year, const std::string& name);
void WriteFetched(const std::string& dataDir, const std::string& kundeId, double claim,
                  const std::vector<RecordFile>& files);
// The fingerprints the folder fetched under the claim, by FetchedKey; empty when the folder
// holds none for that claim or they cannot be read.
std::map<std::string, std::string> ReadFetched(const std::string& dataDir,
                                               const std::string& kundeId, double claim);
void DropFetched(const std::string& dataDir, const std::string& kundeId);

// What an archive or a fetch replaced with its mark "@@@", written beside the command's lock
// before the mark and removed once the mark is replaced: the settling of a command that is
// gone works from it. A delete ("Slet") leaves one too, before its first file goes: in the
// archive beside the command's lock with its mark, locally beside the data folder's lock of the
// customer (LocalRecordName), where the local list has no mark; DataDir is then the folder it
// deletes in.
struct ListCommandRecord {
    // kRecordArchive, kRecordFetch, kRecordDelete, kRecordDeleteFiles or
    // kRecordHandedOnUnknown
    char Command = 0;
    std::string Operator;
    std::string DataDir;
    // The data folder's identity (DataFolderIdFile) when the command began ("" when it had
    // none it could read or make), and where the folder and that file lay (DataFolderProof).
    // A settler proves the folder only by all of them.
    std::string FolderId;
    std::string FolderProof;
    // The value of the proof file (MarkProofFile) the command wrote into its data folder before
    // the record; "" in the record of an earlier edition, which then proves no folder.
    std::string Proof;
    // The customer, from the record's file name (not written into the record).
    std::string KundeId;
    double Start = 0;  // the mark's OptDato
    bool HadEntry = false;
    std::string OptOprBefore;
    double OptDatoBefore = 0;
    // The files the command copies (an archive: data folder to archive; a fetch: back).
    std::vector<RecordFile> Files;
};
constexpr char kRecordArchive = 'A';
constexpr char kRecordFetch = 'H';
// A delete whose entry goes with its files (all of them), and one of some files only (a year,
// run numbers), whose entry stays.
constexpr char kRecordDelete = 'S';
constexpr char kRecordDeleteFiles = 'L';
// The note of a Nej to the box of a mark without a record (HandedOnUnknownName): Operator,
// DataDir and the folder's identity are of the user who answered, Start is the mark's OptDato,
// and each file is the archive's as it was then (Before and Copy alike); it may have none.
constexpr char kRecordHandedOnUnknown = 'U';
inline bool IsDeleteRecord(const ListCommandRecord& r) {
    return r.Command == kRecordDelete || r.Command == kRecordDeleteFiles;
}
// Where a delete's file lies: its folder under root.
std::string DeletedFilePath(const std::string& root, const RecordFile& f);

std::string ListCommandRecordText(const ListCommandRecord& r);
// The record of a file; nothing when there is none or it is not whole, not a regular file or
// too large (read without waiting).
std::optional<ListCommandRecord> ReadListCommandRecord(const std::string& path);
// Writes the record's text whole and to the disk, so an earlier record is replaced only by a
// whole one; false when it could not be.
bool WriteListCommandRecord(const std::string& path, const std::string& text);
void DropListCommandRecord(const std::string& path);
// Whether the record belongs to the mark standing in the list: it was written for a mark
// started at the same moment.
bool RecordOfMark(const ListCommandRecord& r, const TPrvdKundeBlockObj& mark);
// Whether dataDir is provably the very folder the record's command worked in: the proof file
// the command wrote there with its value, the identity the command read there, and the folder
// and the identity file where they lay.
bool FolderOfRecord(const ListCommandRecord& r, const std::string& dataDir);

// What settling a mark "@@@" whose command is gone did.
struct SettledMark {
    // The lists are as the settling left them; false after its message, or when the user chose
    // to keep a mark without a record (the command then stops).
    bool Ok = true;
    // A mark was settled.
    bool Any = false;
    // The command was this operator's own command of the same kind from this data folder,
    // and it is now finished: nothing is left to do.
    bool FinishedOwnArchive = false;
    bool FinishedOwnFetch = false;
    // The user ended the mark by an explicit choice in its box (a way out), and the box said
    // what becomes of the customer: a command goes on from there only through a question of
    // its own.
    bool ByChoice = false;
    // A delete that was cut off after its first file went is now finished (its box said so):
    // a command on the customer it deleted has nothing left to act on.
    bool FinishedDelete = false;
};

// A file a command copies and where to, with what the copy brings (its fingerprint, once the
// copy is prepared) and, once a command looked, what the target held before (FileFingerprint;
// empty: not looked at yet).
struct FileCopy {
    std::string Source;
    std::string Target;
    std::string Copy;
    std::string Before;
};

// The copies of a command, each prepared (PreparedCopy) before the command's mark: copies[i]'s
// Copy becomes its fingerprint. Empty, or the first failure's sentence (no file is changed).
std::string PrepareCopies(std::vector<FileCopy>& copies, std::vector<PreparedCopy>& prepared);

// The checked copy of a file whose command's record says what the copy brings (c.Copy): empty
// when the target holds it, else why not in one Danish sentence: the copy's failure, or a source
// that changed after the record was written (the target is then left as it was).
std::string CopyAsRecorded(const FileCopy& c);

// One list command on one customer, from its lock to its end: the locks it holds (the
// command's own and every customer file's), the archive list as it read it, what the settling
// of a stale mark did, and the record of its own mark once it stands.
struct ListCommand {
    // verb: what the command does to the customer ("arkiveres"), for its refusals.
    explicit ListCommand(std::string kundeId, const std::string& verb = {})
        : KundeId(std::move(kundeId)),
          Verb(verb),
          Lead(verb.empty() ? std::string() : "Kunde ID " + KundeId + " kan ikke " + verb + ".") {}
    std::string KundeId;
    // What the command does to the customer ("arkiveres", "hentes", "frigives", "slettes"): its
    // questions say what each answer does in the command's words.
    std::string Verb;
    // The first sentence of a refusal that is not in the table ("Kunde ID 12345 kan ikke
    // hentes.").
    std::string Lead;
    FileLocks Locks;
    // A delete in the local list: its record lies in the data folder (LocalRecordName), and
    // the local list has no mark.
    bool Local = false;
    TPrvdKundeListObj Archive;
    SettledMark Settled;
    // The record of its own mark (PlaceMark).
    ListCommandRecord Record;
    std::string RecordName;
    // The customer's archive entry as read (nullptr: none).
    const TPrvdKundeBlockObj* ArchiveEntry() const {
        const int i = Archive.IndexOfKey(KundeId);
        return i < 0 ? nullptr : Archive.GetItem(i);
    }
};

}  // namespace lyro::app
