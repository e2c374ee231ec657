// The settling of a mark "@@@" whose command is gone, or whose command failed after its mark
// stood: one decision for both, from the record the command left beside its lock. It decides by
// itself only from proof: in the very data folder the command worked in (its identity, and the
// folder and identity file where they lay), a command whose result is whole is finished, one
// that made nothing the user could have worked on is undone (removing only what it made
// itself), and one whose user has provably worked on after the mark is finished for that user.
// What the record cannot tell apart, a folder it cannot prove, and a mark without a usable
// record are in doubt: the claim stays, and the box offers an explicit way out whose default
// changes nothing and which keeps every version it can see (a copy that must give way is kept
// beside itself, dated).
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/filecopy.h"
#include "app/core/keptcopies.h"
#include "app/core/src/listcommand.h"
#include "store/util/clock.h"
#include "store/util/danish.h"
#include "store/util/existence.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "store/util/sysutil.h"
#include "store/util/tempfile.h"

namespace lyro::app {

namespace {

std::string InYearFolder(const std::string& root, int year, const std::string& name) {
    return ResolvePath(AddBackSlash(AddBackSlash(root) + std::to_string(year)) + name);
}

// A copy cut off leaves its hidden temp file: gone with the command, it is swept away.
void SweepCutOffCopies(const std::vector<std::string>& files,
                       const std::vector<std::string>& roots) {
    for (const std::string& file : files) {
        const int year = YearOfFolder(DirPart(file));
        if (year < 0) continue;
        for (const std::string& root : roots)
            RemoveStaleTempFiles(InYearFolder(root, year, FileNamePart(file)), "");
    }
}

std::string MarkTimeText(double ole) {
    return ole > 0 ? "d. " + OptDateText(ole) + " kl. " + OptTimeText(ole) : "ukendt tidspunkt";
}

// What the archive shows of the customer, for a box: the time is when its files were last
// written there.
std::string ArchiveSeenText(const std::vector<std::string>& files) {
    return files.empty() ? "ingen kundefil af kunden"
                         : "kunden, sidst skrevet dér " + FileTimeText(files);
}

// What a data folder shows of the customer beside the archive's files, for a box: a copy that
// holds the archive's bytes is named as that (its time is when it landed, no edit), anything
// else as another version with the time it was last written.
std::string FolderSeenText(const std::vector<std::string>& files,
                           const std::vector<std::string>& archiveFiles) {
    if (files.empty()) return "ingen kundefil af kunden";
    if (archiveFiles.empty()) return "kunden, sidst gemt dér " + FileTimeText(files);
    bool same = files.size() == archiveFiles.size();
    for (const std::string& file : files) {
        if (!same) break;
        const std::string key =
            FileNamePart(file) + "/" + std::to_string(YearOfFolder(DirPart(file)));
        const auto twin =
            std::find_if(archiveFiles.begin(), archiveFiles.end(), [&](const std::string& a) {
                return FileNamePart(a) + "/" + std::to_string(YearOfFolder(DirPart(a))) == key;
            });
        same = twin != archiveFiles.end() && SameFileBytes(file, *twin);
    }
    return same ? "samme udgave som arkivet, lagt dér " + FileTimeText(files)
                : "en anden udgave end arkivets, sidst gemt dér " + FileTimeText(files);
}

// The copies kept of the customer's files in root and its folders (KeptCopiesOf) whose bytes no
// file of the customer there holds now: a version that only such a copy holds.
std::vector<std::string> OnlyKeptCopies(const std::string& root, const std::string& kundeId,
                                        const std::vector<std::string>& files) {
    std::vector<KeptCopy> copies;
    std::vector<std::string> kept;
    if (KeptCopiesOf(root, kundeId, copies).Failed()) return kept;
    for (const KeptCopy& c : copies)
        if (std::none_of(files.begin(), files.end(),
                         [&](const std::string& f) { return SameFileBytes(f, c.Path); }))
            kept.push_back(c.Path);
    return kept;
}

// "\rDin tidligere udgave findes kun i den gemte kopi ..." of the kept copies ("" for none).
std::string OnlyKeptText(const std::string& whose, const std::vector<std::string>& kept) {
    if (kept.empty()) return {};
    return "\r" + whose +
           (kept.size() == 1 ? " findes kun i den gemte kopi " : " findes kun i de gemte kopier ") +
           JoinedNames(kept) + "; den bliver ikke ændret.";
}

// What tells the record's data folder and this user's apart when both have one path, or why the
// record's folder cannot be proved.
std::string UnprovedFolderText(const ListCommandRecord& r, const std::string& ownDataDir) {
    if (!DirExists(r.DataDir))
        return "kan ikke nås herfra, så det kan ikke bevises at være det samme (det kan ligge på "
               "en anden pc, være flyttet eller slettet)";
    if (SameFolderKey(r.DataDir) != SameFolderKey(ownDataDir))
        return "kan ikke bevises at være det samme (det kan være flyttet, kopieret, genskabt "
               "eller ligge på en anden pc)";
    const std::string id = ReadDataFolderId(ownDataDir);
    if (!r.FolderId.empty() && !id.empty() && id != r.FolderId)
        return "har samme sti som dit dataområde, men kan ikke bevises at være det samme: dit "
               "dataområdes identitet (filen DATAOMR.ID) er " +
               id + ", kommandoens dataområdes var " + r.FolderId +
               ", så det er et andet dataområde under samme sti (på en anden pc, eller genskabt)";
    return "har samme sti som dit dataområde, men kan ikke bevises at være det samme, og intet, "
           "der kan ses herfra, skiller dem ad (det kan være en kopi, et genskabt dataområde eller "
           "en anden pc's dataområde under samme sti)";
}

// What becomes of the command itself after a Nej that gives the customer to its holder
// (nothing when holder is empty: the customer is freed), in the command's words.
std::string AfterNoText(const ListCommand& cmd, const std::string& holder, bool mine) {
    if (cmd.Verb == "hentes")
        return holder.empty() ? " Derefter hentes kunden til dig." : " Hentningen stopper dér.";
    if (cmd.Verb == "arkiveres")
        return mine ? " Derefter spørger arkiveringen, før den overskriver arkivets udgave."
               : holder.empty()
                   ? " Derefter arkiveres kunden."
                   : " Kunden arkiveres ikke, for den står som hentet af " + holder + ".";
    if (cmd.Verb == "slettes")
        return !holder.empty() && !mine
                   ? " Kunden slettes ikke, for den står som hentet af " + holder + "."
                   : " Derefter spørger sletningen, før kunden slettes.";
    if (cmd.Verb == "frigives" && !holder.empty() && !mine)
        return " Kunden frigives ikke, for den står som hentet af " + holder + ".";
    return {};
}

bool Releasing(const ListCommand& cmd) {
    return cmd.Verb == "frigives";
}

// The archive's files that differ from a copy of the same year and name under localRoot:
// each must give way should the customer be archived from there, and nothing proves it
// superseded.
std::vector<std::string> DifferingArchiveFiles(const std::vector<std::string>& archiveFiles,
                                               const std::string& localRoot) {
    std::vector<std::string> differing;
    for (const std::string& file : archiveFiles) {
        const int year = YearOfFolder(DirPart(file));
        const std::string local =
            FileFingerprint(InYearFolder(localRoot, year, FileNamePart(file)));
        if (local != kNoFile && FileFingerprint(file) != local) differing.push_back(file);
    }
    return differing;
}

std::vector<std::string> KeptNames(const std::vector<std::string>& files, double when) {
    std::vector<std::string> names;
    for (const std::string& f : files) names.push_back(KeptName(f, when));
    return names;
}

// ", og gemmes også som ..." of the kept copies a choice makes ("" for none).
std::string AlsoKeptText(const std::vector<std::string>& files, double when) {
    return files.empty() ? std::string()
                         : ", og gemmes også som " + JoinedNames(KeptNames(files, when));
}

// The message's start when a folder the settling looks in cannot be listed.
std::string UnsettledLead(const std::string& kundeId) {
    return "Kunde ID " + kundeId +
           " står som optaget af en arkivering eller hentning, som ikke blev færdig, og den kan "
           "ikke afsluttes nu.";
}

// Whether a file is one of this program's customer files ("12345.9D1"), not the sibling
// program's.
bool IsOwnCustomerFile(const std::string& path) {
    const std::string ext = UpperStr(FileExtPart(path));
    return ext.size() == 3 && ext[1] == 'D';
}

// The note of a Nej to the box of a mark without a record: who answered, from which folder (by
// its identity, so another PC's folder under the same path is not taken for it), the mark's
// moment and what the archive held then.
void WriteUnknownHandedOn(const std::string& note, const std::string& op,
                          const std::string& dataDir, double markTime,
                          const std::vector<std::string>& archiveFiles) {
    ListCommandRecord r;
    r.Command = kRecordHandedOnUnknown;
    r.Operator = op;
    r.DataDir = dataDir;
    r.FolderId = EnsureDataFolderId(dataDir);
    if (!r.FolderId.empty()) {
        r.FolderProof = DataFolderProof(dataDir);
        r.Proof = NewMarkProof();
        if (r.FolderProof.empty()) {
            r.FolderId.clear();
            r.Proof.clear();
        }
    }
    r.Start = markTime;
    r.HadEntry = true;
    for (const std::string& file : archiveFiles) {
        const int year = YearOfFolder(DirPart(file));
        const std::string print = FileFingerprint(file);
        if (year >= 0 && print != kNoFile && print != kUnreadableFile)
            r.Files.push_back({year, FileNamePart(file), print, print});
    }
    WriteListCommandRecord(note, ListCommandRecordText(r));
}

}  // namespace

bool TKundeValgCore::KeepArchiveCopies(const std::vector<std::string>& files, double when,
                                       KeptBy by, const std::vector<std::string>& known) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string bytes = i < known.size() ? known[i] : std::string();
        const std::string kept = by == KeptBy::SecondName ? KeepGivingWay(files[i], when, bytes)
                                                          : KeepBeside(files[i], when);
        if (kept.empty()) {
            ShowError(kErrCopy, KeptName(files[i], when, bytes));
            return false;
        }
    }
    return true;
}

void TKundeValgCore::SettleFailedCommand(ListCommand& cmd) {
    // A local delete has no mark: its record is at hand.
    if (cmd.Local) {
        TPrvdKundeBlockObj none;
        SettleRecorded(cmd, cmd.Record, none);
        return;
    }
    // The list as it is now: the mark this command placed, settled as a dead one would be.
    if (!ReadArchiveList(cmd.Archive)) return;
    const TPrvdKundeBlockObj* mark = cmd.ArchiveEntry();
    if (!mark || MarkOf(*mark) != kBusyMark || !RecordOfMark(cmd.Record, *mark)) return;
    TPrvdKundeBlockObj entry;
    mark->AssignTo(entry);
    SettleRecorded(cmd, cmd.Record, entry);
}

SettledMark TKundeValgCore::SettleMark(ListCommand& cmd) {
    SettledMark s;
    const TPrvdKundeBlockObj* mark = cmd.ArchiveEntry();
    if (!mark) return s;
    TPrvdKundeBlockObj entry;
    mark->AssignTo(entry);
    const std::optional<ListCommandRecord> record = ReadListCommandRecord(cmd.RecordName);
    if (!record || !RecordOfMark(*record, entry)) return SettleUnknownMark(cmd, entry);
    return SettleRecorded(cmd, *record, entry);
}

SettledMark TKundeValgCore::SettleRecorded(ListCommand& cmd, const ListCommandRecord& r,
                                           TPrvdKundeBlockObj& entry) {
    // A delete decides in the folder it deleted in, where its record lies.
    if (IsDeleteRecord(r)) return SettleDelete(cmd, r, entry);
    SettledMark s;
    // Deciding from a folder that is not provably the command's own (missing, unreadable, a
    // copy or restore, another PC's folder under the same path) could lose what the command's
    // own folder holds.
    if (!FolderOfRecord(r, r.DataDir)) return SettleUnproved(cmd, r, entry);
    // Nothing is decided from a folder that cannot be listed.
    std::vector<std::string> seen, archived;
    if (!CustomerFilesIn(r.DataDir, cmd.KundeId, UnsettledLead(cmd.KundeId), seen) ||
        !CustomerFilesIn(args_.ArchiveDir, cmd.KundeId, UnsettledLead(cmd.KundeId), archived)) {
        s.Ok = false;
        return s;
    }
    seen.insert(seen.end(), archived.begin(), archived.end());
    for (const RecordFile& f : r.Files) seen.push_back(InYearFolder(r.DataDir, f.Year, f.Name));
    SweepCutOffCopies(seen, {r.DataDir, args_.ArchiveDir});
    const bool sameFolder = FolderOfRecord(r, args_.DataDir);
    return r.Command == kRecordArchive
               ? SettleArchive(cmd, r, entry, sameFolder)
               : SettleFetch(cmd, r, entry, sameFolder && DanishUpper(r.Operator) == OperatorId());
}

SettledMark TKundeValgCore::SettleUnproved(ListCommand& cmd, const ListCommandRecord& r,
                                           TPrvdKundeBlockObj& entry) {
    SettledMark s;
    s.Ok = false;
    std::vector<std::string> archiveFiles, localFiles;
    if (!CustomerFilesIn(args_.ArchiveDir, cmd.KundeId, UnsettledLead(cmd.KundeId), archiveFiles) ||
        !CustomerFilesIn(args_.DataDir, cmd.KundeId, UnsettledLead(cmd.KundeId), localFiles))
        return s;
    const double now = NowOleDate();
    const std::vector<std::string> keep = localFiles.empty()
                                              ? std::vector<std::string>()
                                              : DifferingArchiveFiles(archiveFiles, args_.DataDir);
    const std::string behind = "Den udgave, " + r.Operator + " måtte have i dataområdet " +
                               r.DataDir +
                               ", bliver ikke ændret, men hører ikke længere til kunden.";
    // Under "Frigiv" the way out frees the customer, as the command does; under the others the
    // asking user's own copy becomes the customer's.
    const bool claim = !localFiles.empty() && !Releasing(cmd);
    std::string choice;
    if (claim) {
        choice =
            "står kunden som hentet af dig med udgaven i dit dataområde, og arkivets udgave "
            "bevares i arkivet" +
            AlsoKeptText(keep, now) + ". " + behind + AfterNoText(cmd, OperatorId(), true);
    } else if (!archiveFiles.empty() || r.HadEntry) {
        choice = "frigives kunden i arkivet med arkivets udgave. " + behind +
                 (localFiles.empty() ? std::string()
                                     : " Udgaven i dit dataområde bliver heller ikke ændret.") +
                 AfterNoText(cmd, "", false);
    } else {
        choice =
            "fjernes kunden fra arkivlisten, for arkivet har ingen kundefil af kunden. " + behind;
    }
    const int answer =
        ShowQuestion(kQMarkUnproved,
                     {cmd.KundeId, r.Command == kRecordArchive ? "arkiveret" : "hentet", r.Operator,
                      MarkTimeText(r.Start), r.DataDir, UnprovedFolderText(r, args_.DataDir),
                      ArchiveSeenText(archiveFiles), args_.DataDir,
                      FolderSeenText(localFiles, archiveFiles), cmd.Verb, r.Operator, choice});
    if (answer != mrNo) return s;
    s.ByChoice = true;
    // The fetcher may hold an edit in its folder that is no longer the customer's: the record
    // is kept, so that the fetcher's next command names it and offers it back.
    if (r.Command == kRecordFetch)
        WriteListCommandRecord(HandedOnName(cmd.KundeId), ListCommandRecordText(r));
    if (claim) {
        if (!KeepArchiveCopies(keep, now) || !ListLocally(args_.DataDir, entry, OperatorId(), now))
            return s;
        entry.OptOpr = OperatorId();
        entry.OptDato = now;
        s.Ok = CloseMark(cmd, &entry);
        return s;
    }
    if (archiveFiles.empty() && !r.HadEntry) {
        s.Ok = CloseMark(cmd, nullptr);
        return s;
    }
    entry.OptOpr.clear();
    entry.OptDato = 0;
    s.Ok = CloseMark(cmd, &entry);
    return s;
}

SettledMark TKundeValgCore::SettleInDoubt(ListCommand& cmd, const ListCommandRecord& r,
                                          TPrvdKundeBlockObj& entry,
                                          const std::vector<std::string>& doubtful) {
    SettledMark s;
    s.Ok = false;
    std::vector<std::string> archiveFiles, localFiles;
    if (!CustomerFilesIn(args_.ArchiveDir, cmd.KundeId, UnsettledLead(cmd.KundeId), archiveFiles) ||
        !CustomerFilesIn(r.DataDir, cmd.KundeId, UnsettledLead(cmd.KundeId), localFiles))
        return s;
    const double now = NowOleDate();
    const std::vector<std::string> keep = DifferingArchiveFiles(archiveFiles, r.DataDir);
    const bool mine = FolderOfRecord(r, args_.DataDir) && DanishUpper(r.Operator) == OperatorId();
    // The fetcher's own "Frigiv" frees the customer once the fetch is finished, as the command
    // does; under the others the claim stays with the fetcher.
    const bool release = mine && Releasing(cmd);
    const int answer = ShowQuestion(
        kQMarkInDoubt,
        {cmd.KundeId, r.Operator, MarkTimeText(r.Start), JoinedNames(doubtful),
         ArchiveSeenText(archiveFiles), r.DataDir, FolderSeenText(localFiles, archiveFiles),
         OnlyKeptText("Den udgave, der lå i dataområdet før hentningen,",
                      OnlyKeptCopies(r.DataDir, cmd.KundeId, localFiles)),
         cmd.Verb,
         release ? "frigives kunden i arkivet, når den er hentet færdig,"
                 : "står kunden som hentet af " + r.Operator,
         AlsoKeptText(keep, now), release ? std::string() : AfterNoText(cmd, r.Operator, mine)});
    if (answer != mrNo) return s;
    s.ByChoice = true;
    // The claim stays with the fetcher, over the folder as it is: nothing is overwritten, and
    // only the copies that have no file in their place are made.
    std::vector<const RecordFile*> absent;
    for (const RecordFile& f : r.Files)
        if (f.Before == kNoFile &&
            FileFingerprint(InYearFolder(r.DataDir, f.Year, f.Name)) == kNoFile)
            absent.push_back(&f);
    if (!KeepArchiveCopies(keep, now) || !MakeFetchCopies(cmd, r, absent) ||
        !ListLocally(r.DataDir, entry, r.Operator, r.Start))
        return s;
    entry.OptOpr = release ? std::string() : r.Operator;
    entry.OptDato = release ? 0 : r.Start;
    s.Ok = CloseMark(cmd, &entry);
    return s;
}

bool TKundeValgCore::MakeFetchCopies(ListCommand& cmd, const ListCommandRecord& r,
                                     const std::vector<const RecordFile*>& files) {
    for (const RecordFile* f : files) {
        const std::string target = InYearFolder(r.DataDir, f->Year, f->Name);
        const std::string lockName = LockFileNameOf(target);
        if (!TryLockCustomerFile(lockName, cmd.Locks.Own(lockName)).Taken) {
            ShowQuestion(kQFetchOpenElsewhere, {cmd.KundeId, HolderName(LockHolderOf(lockName))});
            return false;
        }
        if (!MakeFolder(DirPart(target))) {
            ShowError(kErrMakeFolder, DirPart(target));
            return false;
        }
        const std::string failure =
            CopyAsRecorded({InYearFolder(args_.ArchiveDir, f->Year, f->Name), target, f->Copy, {}});
        if (!failure.empty()) {
            ShowError(kErrCopy, failure);
            return false;
        }
    }
    return true;
}

SettledMark TKundeValgCore::SettleFetch(ListCommand& cmd, const ListCommandRecord& r,
                                        TPrvdKundeBlockObj& entry, bool mine) {
    SettledMark s;
    // Each file: landed (the archive's copy), not landed (what the folder held before), or in
    // doubt: anything else the record cannot tie to the command (an edit of a copy that landed,
    // of the old copy, or a file that came from elsewhere: another user's new customer of the
    // number, a copy put back by hand; nothing tells them apart), or not readable.
    bool overwrote = false;
    std::vector<const RecordFile*> missing;
    std::vector<std::string> landedNew;
    std::vector<std::string> doubtful;
    for (const RecordFile& f : r.Files) {
        const std::string target = InYearFolder(r.DataDir, f.Year, f.Name);
        const std::string now = FileFingerprint(target);
        if (now == f.Copy) {
            if (f.Before == kNoFile)
                landedNew.push_back(target);
            else
                overwrote = true;
        } else if (now != "?" && now == f.Before) {
            missing.push_back(&f);
        } else {
            doubtful.push_back(target);
        }
    }
    if (!doubtful.empty()) return SettleInDoubt(cmd, r, entry, doubtful);
    if (!missing.empty() && !overwrote) {
        // Nothing the fetcher could have worked on, and nothing of the folder replaced: the
        // fetch is undone, its copies removed (each holds the archive's bytes), the entry as
        // before.
        bool undone = true;
        for (const std::string& target : landedNew) {
            const std::string lockName = LockFileNameOf(target);
            if (!TryLockCustomerFile(lockName, cmd.Locks.Own(lockName)).Taken ||
                !EraseFile(target)) {
                undone = false;
                break;
            }
            ForgetFile(target);
        }
        if (undone) {
            entry.OptOpr = r.OptOprBefore;
            entry.OptDato = r.OptDatoBefore;
            s.Ok = CloseMark(cmd, &entry);
            return s;
        }
    }
    // Finished for the fetcher: the copies that had not landed are made, the fetcher's entry
    // and claim written.
    if (!MakeFetchCopies(cmd, r, missing)) {
        s.Ok = false;
        return s;
    }
    if (!ListLocally(r.DataDir, entry, r.Operator, r.Start)) {
        s.Ok = false;
        return s;
    }
    entry.OptOpr = r.Operator;
    entry.OptDato = r.Start;
    s.FinishedOwnFetch = mine;
    s.Ok = CloseMark(cmd, &entry);
    // Every file now holds what the fetch copied.
    if (s.Ok) WriteFetched(r.DataDir, cmd.KundeId, r.Start, r.Files);
    return s;
}

// What an archive's record finds of its local files: each removed by the command (its copy was
// whole), unchanged, or changed after the mark (the user's work). A customer file the command
// did not copy is work after it too.
struct ArchiveSurvey {
    // A file the command copied is gone from the data folder.
    bool Removed = false;
    // A local file changed after the mark, or one the command did not copy is there.
    bool Edited = false;
    // Every copy in the archive holds what the command copied.
    bool AllCopied = true;
    // The customer's files in the data folder.
    std::vector<std::string> Present;
};

namespace {

// Undoes an archive's copies: those it made where the archive had none go. True when the
// archive holds again what it held before the command.
bool UndoArchiveCopies(const ListCommandRecord& r, const std::string& archiveDir) {
    bool restored = true;
    for (const RecordFile& f : r.Files) {
        const std::string twin = InYearFolder(archiveDir, f.Year, f.Name);
        if (f.Before == kNoFile && FileFingerprint(twin) == f.Copy) EraseFile(twin);
        if (FileFingerprint(twin) != f.Before) restored = false;
    }
    return restored;
}

}  // namespace

bool TKundeValgCore::SurveyArchive(ListCommand& cmd, const ListCommandRecord& r,
                                   ArchiveSurvey& seen) {
    for (const RecordFile& f : r.Files) {
        const std::string local = InYearFolder(r.DataDir, f.Year, f.Name);
        const std::string now = FileFingerprint(local);
        if (now == kUnreadableFile) {
            // Neither present nor removed: nothing tells whether the command removed it or the
            // user worked on it, so nothing is decided and the claim stays.
            const int err = errno;
            ShowCommandText(UnsettledLead(cmd.KundeId) + " Filen " + local +
                                " kan ikke læses, fordi " + IoCodeText(IoCodeFromErrno(err)) +
                                ".\rIntet er ændret.",
                            TMsgDlgType::mtError);
            return false;
        }
        if (now == kNoFile) {
            seen.Removed = true;
        } else {
            seen.Present.push_back(local);
            if (now != f.Copy) seen.Edited = true;
        }
        if (FileFingerprint(InYearFolder(args_.ArchiveDir, f.Year, f.Name)) != f.Copy)
            seen.AllCopied = false;
    }
    std::vector<std::string> listed;
    if (!CustomerFilesIn(r.DataDir, cmd.KundeId, UnsettledLead(cmd.KundeId), listed)) return false;
    for (const std::string& file : listed) {
        const std::string key = SameFolderKey(file);
        if (std::none_of(seen.Present.begin(), seen.Present.end(),
                         [&](const std::string& p) { return SameFolderKey(p) == key; })) {
            seen.Present.push_back(file);
            seen.Edited = true;
        }
    }
    return true;
}

SettledMark TKundeValgCore::FinishArchive(ListCommand& cmd, const ListCommandRecord& r,
                                          TPrvdKundeBlockObj& entry,
                                          const std::vector<std::string>& present,
                                          bool sameFolder) {
    SettledMark s;
    // The local files go (each under its lock: one open elsewhere is kept, and so is the local
    // entry), the archive entry is freed when none is left.
    bool allGone = true;
    for (const std::string& file : present) {
        TLockHandle& handle = cmd.Locks.Own(LockFileNameOf(file));
        if (!TryLockCustomerFile(LockFileNameOf(file), handle).Taken || !EraseFile(file)) {
            allGone = false;
            continue;
        }
        ForgetFile(file);
    }
    if (allGone && !DropLocalEntry(r.DataDir, cmd.KundeId)) {
        s.Ok = false;
        return s;
    }
    // A file open elsewhere stays, and may be worked on: the customer then stays the
    // archiving user's, as fetched.
    entry.OptOpr = allGone ? std::string() : r.Operator;
    entry.OptDato = allGone ? 0 : r.Start;
    // The customer has left this data folder as its archive meant: an archive asked for
    // here is done too.
    s.FinishedOwnArchive = allGone && sameFolder;
    s.Ok = CloseMark(cmd, &entry);
    if (s.Ok && allGone) DropFetched(r.DataDir, cmd.KundeId);
    return s;
}

SettledMark TKundeValgCore::RestoreBeforeArchive(ListCommand& cmd, const ListCommandRecord& r,
                                                 TPrvdKundeBlockObj& entry,
                                                 const std::vector<std::string>& present) {
    SettledMark s;
    if (!present.empty() && !ListLocally(r.DataDir, entry, "", 0)) {
        s.Ok = false;
        return s;
    }
    if (!r.HadEntry) {
        s.Ok = CloseMark(cmd, nullptr);
        return s;
    }
    entry.OptOpr = r.OptOprBefore;
    entry.OptDato = r.OptDatoBefore;
    s.Ok = CloseMark(cmd, &entry);
    return s;
}

SettledMark TKundeValgCore::KeepArchivedAsFetched(ListCommand& cmd, const ListCommandRecord& r,
                                                  TPrvdKundeBlockObj& entry,
                                                  const std::vector<std::string>& present) {
    SettledMark s;
    if (!present.empty() && !ListLocally(r.DataDir, entry, r.Operator, r.Start)) {
        s.Ok = false;
        return s;
    }
    entry.OptOpr = r.Operator;
    entry.OptDato = r.Start;
    s.Ok = CloseMark(cmd, &entry);
    return s;
}

SettledMark TKundeValgCore::SettleArchive(ListCommand& cmd, const ListCommandRecord& r,
                                          TPrvdKundeBlockObj& entry, bool sameFolder) {
    ArchiveSurvey seen;
    if (!SurveyArchive(cmd, r, seen)) {
        SettledMark s;
        s.Ok = false;
        return s;
    }
    // Finished: every copy whole and nothing changed after the mark.
    if (!seen.Edited && seen.AllCopied)
        return FinishArchive(cmd, r, entry, seen.Present, sameFolder);
    // Undone when nothing was removed and the archive holds again what it held: the local
    // files stay as they are.
    if (!seen.Removed && UndoArchiveCopies(r, args_.ArchiveDir))
        return RestoreBeforeArchive(cmd, r, entry, seen.Present);
    // The archive holds what the command copied (or the only copy of what it removed), and the
    // data folder the user's work: the customer stays the archiving user's, as fetched.
    return KeepArchivedAsFetched(cmd, r, entry, seen.Present);
}

SettledMark TKundeValgCore::SettleUnknownMark(ListCommand& cmd, TPrvdKundeBlockObj& entry) {
    SettledMark s;
    std::vector<std::string> localFiles, archiveFiles;
    if (!CustomerFilesIn(args_.DataDir, cmd.KundeId, UnsettledLead(cmd.KundeId), localFiles) ||
        !CustomerFilesIn(args_.ArchiveDir, cmd.KundeId, UnsettledLead(cmd.KundeId), archiveFiles)) {
        s.Ok = false;
        return s;
    }
    std::vector<std::string> seen = localFiles;
    seen.insert(seen.end(), archiveFiles.begin(), archiveFiles.end());
    SweepCutOffCopies(seen, {args_.DataDir, args_.ArchiveDir});
    // Nothing says whose the mark was or how far its command came: the user is shown what is
    // seen from here, and only an explicit choice changes anything. The choice never frees the
    // customer: whoever set the mark may hold an edit in a folder not seen from here, so the
    // claim goes to the asking user, with the copy of the asking user's folder, if any.
    const double now = NowOleDate();
    const std::vector<std::string> keep = localFiles.empty()
                                              ? std::vector<std::string>()
                                              : DifferingArchiveFiles(archiveFiles, args_.DataDir);
    // Under "Frigiv" the way out frees the customer with the archive's version, as the command
    // does (what the mark's user may hold elsewhere is not changed, and is named).
    // With nothing in the archive there is nothing to free it with: the way out stays as under
    // the other commands.
    const bool release = Releasing(cmd) && !archiveFiles.empty();
    const std::string choice =
        release ? "frigives kunden i arkivet med arkivets udgave. Den, der satte mærket, kan have "
                  "en udgave i et andet dataområde; den bliver ikke ændret, men hører ikke længere "
                  "til kunden." +
                      std::string(localFiles.empty()
                                      ? ""
                                      : " Udgaven i dit dataområde bliver heller ikke ændret.")
        : localFiles.empty()
            ? "står kunden som hentet af dig, uden kundefil i dit dataområde; den frigives ikke, "
              "for den, der satte mærket, kan have en udgave i et andet dataområde, og den bliver "
              "ikke ændret. Udgaven i arkivet bevares." +
                  AfterNoText(cmd, OperatorId(), true)
            : "står kunden som hentet af dig med udgaven i dit dataområde. Udgaven i arkivet "
              "bevares" +
                  AlsoKeptText(keep, now) + "." + AfterNoText(cmd, OperatorId(), true);
    if (ShowQuestion(kQUnknownMark,
                     {cmd.KundeId, MarkTimeText(entry.OptDato), ArchiveSeenText(archiveFiles),
                      args_.DataDir, FolderSeenText(localFiles, archiveFiles),
                      OnlyKeptText("En tidligere udgave fra dit dataområde",
                                   OnlyKeptCopies(args_.DataDir, cmd.KundeId, localFiles)),
                      cmd.Verb, choice}) != mrNo) {
        s.Ok = false;
        return s;
    }
    s.ByChoice = true;
    // Whoever set the mark may hold an edit in a folder not seen from here, no longer the
    // customer's: the note lets that user's next command name it and offer it back.
    WriteUnknownHandedOn(HandedOnUnknownName(cmd.KundeId), OperatorId(), args_.DataDir,
                         entry.OptDato, archiveFiles);
    if (release) {
        entry.OptOpr.clear();
        entry.OptDato = 0;
        s.Ok = CloseMark(cmd, &entry);
        return s;
    }
    if (!KeepArchiveCopies(keep, now) ||
        (!localFiles.empty() && !ListLocally(args_.DataDir, entry, OperatorId(), now))) {
        s.Ok = false;
        return s;
    }
    entry.OptOpr = OperatorId();
    entry.OptDato = now;
    s.Ok = CloseMark(cmd, &entry);
    return s;
}

std::string TKundeValgCore::HandedOnName(const std::string& kundeId) const {
    return AddBackSlash(args_.ArchiveYearDir) + kundeId + ".OVD";
}

std::string TKundeValgCore::HandedOnUnknownName(const std::string& kundeId) const {
    return AddBackSlash(args_.ArchiveYearDir) + kundeId + ".OVU";
}

bool TKundeValgCore::SettleHandedOn(ListCommand& cmd) {
    // One box at most: the record's note names the folder it proves first.
    bool named = false;
    if (!SettleHandedOnFetch(cmd, named)) return false;
    return named || SettleHandedOnUnknown(cmd);
}

bool TKundeValgCore::SettleHandedOnFetch(ListCommand& cmd, bool& named) {
    const std::string note = HandedOnName(cmd.KundeId);
    const std::optional<ListCommandRecord> r = ReadListCommandRecord(note);
    // Another user's, or a folder that cannot be proved to be the command's own: left for the
    // command's user.
    if (!r || r->Command != kRecordFetch || DanishUpper(r->Operator) != OperatorId() ||
        !FolderOfRecord(*r, args_.DataDir))
        return true;
    // The command's files that the user changed after they landed and that the archive does
    // not hold: the user's edit.
    std::vector<std::string> edited;
    for (const RecordFile& f : r->Files) {
        const std::string local = InYearFolder(args_.DataDir, f.Year, f.Name);
        const std::string now = FileFingerprint(local);
        if (now == kNoFile || now == f.Copy) continue;
        if (now == FileFingerprint(InYearFolder(args_.ArchiveDir, f.Year, f.Name))) continue;
        edited.push_back(local);
    }
    const TPrvdKundeBlockObj* held = cmd.ArchiveEntry();
    // Nothing of the user's is stranded (or the customer left the archive, or is the user's
    // again): the note has done its work.
    if (edited.empty() || !held || MarkOf(*held) == OperatorId()) {
        DropListCommandRecord(note);
        return true;
    }
    named = true;
    return OfferHandedOn(cmd, note,
                         "din hentning (mærket sat " + MarkTimeText(r->Start) +
                             ") blev ikke færdig, og da dit dataområde ikke kunne nås fra en "
                             "anden brugers dataområde, overtog den bruger kunden ved at svare Nej",
                         edited, r->Files);
}

bool TKundeValgCore::SettleHandedOnUnknown(ListCommand& cmd) {
    const std::string note = HandedOnUnknownName(cmd.KundeId);
    const std::optional<ListCommandRecord> r = ReadListCommandRecord(note);
    if (!r || r->Command != kRecordHandedOnUnknown) return true;
    const TPrvdKundeBlockObj* held = cmd.ArchiveEntry();
    // The customer has left the archive: nothing is left to hand back.
    if (!held) {
        DropListCommandRecord(note);
        return true;
    }
    // The folder that answered Nej took over what it held; a customer that is the user's
    // (again), or under a command's mark, is not offered.
    if (r->FolderId.empty() ? SameFolderKey(r->DataDir) == SameFolderKey(args_.DataDir) &&
                                  DanishUpper(r->Operator) == OperatorId()
                            : ReadDataFolderId(args_.DataDir) == r->FolderId)
        return true;
    if (MarkOf(*held) == OperatorId() || MarkOf(*held) == kBusyMark) return true;
    // Nothing recorded says whose the mark was: what ties the note to this folder is what the
    // folder shows, the customer listed as no other user's, and a version of it that the
    // archive neither holds nor held when the Nej was answered. Anything less is left alone.
    std::unique_ptr<TPrvdKundeBlockObj> listed;
    try {
        const std::string path = ListOfDataDir(args_.DataDir);
        TPrvdKundeListObj local;
        if (ExistsOrRaise(path, "Kundelisten")) listed = local.ReadKunde(path, cmd.KundeId);
    } catch (const std::exception&) {
        return true;
    }
    if (!listed || (!MarkOf(*listed).empty() && DanishUpper(MarkOf(*listed)) != OperatorId()))
        return true;
    std::vector<std::string> files;
    if (!CustomerFilesIn(args_.DataDir, cmd.KundeId,
                         "Kunde ID " + cmd.KundeId +
                             ": det kan ikke ses, om dit dataområde har en udgave af kunden, som "
                             "arkivet ikke har.",
                         files))
        return false;
    std::vector<std::string> edited;
    for (const std::string& file : files) {
        if (!IsOwnCustomerFile(file)) continue;
        const std::string now = FileFingerprint(file);
        if (now == kNoFile || now == kUnreadableFile) continue;
        if (now == FileFingerprint(ArchiveTwin(file))) continue;
        if (std::any_of(r->Files.begin(), r->Files.end(),
                        [&](const RecordFile& f) { return f.Copy == now; }))
            continue;
        edited.push_back(file);
    }
    if (edited.empty()) return true;
    // A fetch lists the customer for its user at its mark's moment before it replaces the mark:
    // an entry of this user at that moment says whose the mark was.
    const bool fetchOfMine =
        !MarkOf(*listed).empty() && r->Start > 0 && std::fabs(listed->OptDato - r->Start) < 1e-7;
    return OfferHandedOn(
        cmd, note,
        (fetchOfMine ? "din hentning (mærket sat " + MarkTimeText(r->Start) + ")"
                     : "en arkivering eller hentning, som kan have været din (mærket sat " +
                           MarkTimeText(r->Start) + "),") +
            " blev ikke færdig, og da det ikke kunne ses, hvem den var for, svarede " +
            r->Operator + " Nej og overtog eller frigav kunden",
        edited, {});
}

bool TKundeValgCore::OfferHandedOn(ListCommand& cmd, const std::string& note,
                                   const std::string& how, const std::vector<std::string>& edited,
                                   const std::vector<RecordFile>& descended) {
    const TPrvdKundeBlockObj* held = cmd.ArchiveEntry();
    std::vector<std::string> archiveFiles;
    if (!held ||
        !CustomerFilesIn(args_.ArchiveDir, cmd.KundeId, UnsettledLead(cmd.KundeId), archiveFiles))
        return false;
    // An open goes on whatever is answered: the box says so in its words.
    const bool open = cmd.Verb.empty();
    const std::string editText = "sidst gemt dér " + FileTimeText(edited);
    if (!held->OptOpr.empty()) {
        ShowQuestion(kQHandedOnHeld,
                     {cmd.KundeId, how, held->OptOpr, args_.DataDir, editText, held->OptOpr,
                      open ? "Kunden åbnes med din udgave, men den står ikke som din i arkivet."
                           : "Kunden " + cmd.Verb + " ikke."});
        return false;
    }
    // The archive's copies that the user's version would replace and that it does not descend
    // from (another user's version, or any, where nothing says what it came from) are kept
    // beside them.
    const double now = NowOleDate();
    std::vector<std::string> keep;
    for (const std::string& file : DifferingArchiveFiles(archiveFiles, args_.DataDir)) {
        const auto from =
            std::find_if(descended.begin(), descended.end(), [&](const RecordFile& f) {
                return SameFolderKey(InYearFolder(args_.ArchiveDir, f.Year, f.Name)) ==
                       SameFolderKey(file);
            });
        if (from == descended.end() || FileFingerprint(file) != from->Copy) keep.push_back(file);
    }
    const int answer = ShowQuestion(
        kQHandedOn,
        {cmd.KundeId, how, args_.DataDir, editText, ArchiveSeenText(archiveFiles),
         AlsoKeptText(keep, now), open ? std::string() : AfterNoText(cmd, OperatorId(), true),
         open ? "kunden åbnes" : "kommandoen fortsætter med sine egne spørgsmål"});
    if (answer != mrYes) return true;
    TPrvdKundeBlockObj entry;
    held->AssignTo(entry);
    if (!KeepArchiveCopies(keep, now) || !ListLocally(args_.DataDir, entry, OperatorId(), now))
        return false;
    entry.OptOpr = OperatorId();
    entry.OptDato = now;
    if (!WriteEntry(cmd.Archive, archiveListPath_, entry)) {
        ShowError(kErrArchiveWrite, cmd.Archive.ErrorText);
        return false;
    }
    DropListCommandRecord(note);
    // The box said what becomes of the customer: the command goes on only through a question
    // of its own.
    cmd.Settled.ByChoice = true;
    return ReadArchiveList(cmd.Archive);
}

}  // namespace lyro::app
