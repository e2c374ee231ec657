// The settling of a mark "@@@" whose command is gone, for the user who ran it: from the record
// the command left beside its lock, in the data folder it worked in (known by its identity,
// not by its path alone), a command whose result is whole is finished, one whose user may have
// worked on after the mark is finished for that user or keeps the claim with that user, and any
// other is undone, removing only what the command itself made. A mark without a usable record
// is settled by the user's explicit choice alone.
#include <ctime>
#include <string>
#include <vector>

#include "app/core/filecopy.h"
#include "app/core/src/listcommand.h"
#include "store/util/clock.h"
#include "store/util/danish.h"
#include "store/util/fileops.h"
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

// The message's start when a folder the settling looks in cannot be listed.
std::string UnsettledLead(const std::string& kundeId) {
    return "Kunde ID " + kundeId +
           " står som optaget af en arkivering eller hentning, som ikke blev færdig, og den kan "
           "ikke afsluttes nu.";
}

}  // namespace

SettledMark TKundeValgCore::SettleMark(ListCommand& cmd) {
    SettledMark s;
    const TPrvdKundeBlockObj* mark = cmd.ArchiveEntry();
    if (!mark) return s;
    TPrvdKundeBlockObj entry;
    mark->AssignTo(entry);
    const std::optional<ListCommandRecord> record = ReadListCommandRecord(cmd.RecordName);
    if (!record || !RecordOfMark(*record, entry)) return SettleUnknownMark(cmd, entry);
    const ListCommandRecord& r = *record;
    const bool archiving = r.Command == kRecordArchive;
    if (!DirExists(r.DataDir) || ReadDataFolderId(r.DataDir) != r.FolderId) {
        // The command worked in a data folder this user cannot see: missing, unreadable, or
        // another folder under the same path (another PC's disk, a share not mounted). Deciding
        // from it would lose what the command's own folder holds.
        ShowCommandText("Kunde ID " + cmd.KundeId + " blev ikke færdig med at blive " +
                        (archiving ? "arkiveret" : "hentet") + " af " + r.Operator +
                        ", og dennes dataområde " + r.DataDir +
                        " kan ikke nås herfra.\rKunden er ikke ændret. " + r.Operator +
                        " kan afslutte det ved at prøve igen.");
        s.Ok = false;
        return s;
    }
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
    const bool sameFolder = ReadDataFolderId(args_.DataDir) == r.FolderId;
    return archiving
               ? SettleArchive(cmd, r, entry, sameFolder)
               : SettleFetch(cmd, r, entry, sameFolder && DanishUpper(r.Operator) == OperatorId());
}

SettledMark TKundeValgCore::SettleFetch(ListCommand& cmd, const ListCommandRecord& r,
                                        TPrvdKundeBlockObj& entry, bool mine) {
    SettledMark s;
    // Each file: landed (the archive's copy), not landed (what the folder held before), or
    // changed after the mark (neither: the fetcher's work on a copy that landed).
    bool allLanded = true;
    bool changed = false;
    std::vector<const RecordFile*> missing;
    for (const RecordFile& f : r.Files) {
        const std::string now = FileFingerprint(InYearFolder(r.DataDir, f.Year, f.Name));
        if (now == f.Copy) continue;
        allLanded = false;
        if (now != "?" && now == f.Before)
            missing.push_back(&f);
        else
            changed = true;
    }
    if (!allLanded && !changed) {
        // No copy the fetcher could have worked on: the fetch is undone, the entry as before.
        entry.OptOpr = r.OptOprBefore;
        entry.OptDato = r.OptDatoBefore;
        s.Ok = CloseMark(cmd, &entry);
        return s;
    }
    // Finished for the fetcher: the copies that had not landed are made (under their locks),
    // the fetcher's entry and claim written.
    for (const RecordFile* f : missing) {
        const std::string target = InYearFolder(r.DataDir, f->Year, f->Name);
        const std::string lockName = LockFileNameOf(target);
        if (!TryLockCustomerFile(lockName, cmd.Locks.Own(lockName)).Taken) {
            ShowQuestion(kQFetchOpenElsewhere, {cmd.KundeId, HolderName(LockHolderOf(lockName))});
            s.Ok = false;
            return s;
        }
        if (!MakeFolder(DirPart(target))) {
            ShowError(kErrMakeFolder, DirPart(target));
            s.Ok = false;
            return s;
        }
        const std::string failure =
            CopyAsRecorded({InYearFolder(args_.ArchiveDir, f->Year, f->Name), target, f->Copy});
        if (!failure.empty()) {
            ShowError(kErrCopy, failure);
            s.Ok = false;
            return s;
        }
    }
    if (!ListLocally(r.DataDir, entry, r.Operator, r.Start)) {
        s.Ok = false;
        return s;
    }
    entry.OptOpr = r.Operator;
    entry.OptDato = r.Start;
    s.FinishedOwnFetch = mine;
    s.Ok = CloseMark(cmd, &entry);
    return s;
}

SettledMark TKundeValgCore::SettleArchive(ListCommand& cmd, const ListCommandRecord& r,
                                          TPrvdKundeBlockObj& entry, bool sameFolder) {
    SettledMark s;
    // Each local file: removed by the command (its copy was whole), unchanged, or changed after
    // the mark (the user's work). A customer file the command did not copy is work after it too.
    bool removed = false;
    bool edited = false;
    bool allCopied = true;
    std::vector<std::string> present;
    for (const RecordFile& f : r.Files) {
        const std::string local = InYearFolder(r.DataDir, f.Year, f.Name);
        const std::string now = FileFingerprint(local);
        if (now == kNoFile) {
            removed = true;
        } else {
            present.push_back(local);
            if (now != f.Copy) edited = true;
        }
        if (FileFingerprint(InYearFolder(args_.ArchiveDir, f.Year, f.Name)) != f.Copy)
            allCopied = false;
    }
    std::vector<std::string> listed;
    if (!CustomerFilesIn(r.DataDir, cmd.KundeId, UnsettledLead(cmd.KundeId), listed)) {
        s.Ok = false;
        return s;
    }
    for (const std::string& file : listed) {
        const std::string key = SameFolderKey(file);
        if (std::none_of(present.begin(), present.end(),
                         [&](const std::string& p) { return SameFolderKey(p) == key; })) {
            present.push_back(file);
            edited = true;
        }
    }

    if (!edited && allCopied) {
        // Finished: the local files go (each under its lock: one open elsewhere is kept, and so
        // is the local entry), the archive entry is freed when none is left.
        FileLocks locks;
        bool allGone = true;
        for (const std::string& file : present) {
            TLockHandle& handle = locks.Own(LockFileNameOf(file));
            if (!TryLockCustomerFile(LockFileNameOf(file), handle).Taken || !EraseFile(file)) {
                allGone = false;
                continue;
            }
            ForgetFile(file);
        }
        locks.Release();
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
        return s;
    }
    bool restored = false;
    if (!removed) {
        // Undone: the copies this command made where the archive had none go; the local files
        // stay as they are.
        restored = true;
        for (const RecordFile& f : r.Files) {
            const std::string twin = InYearFolder(args_.ArchiveDir, f.Year, f.Name);
            if (f.Before == kNoFile && FileFingerprint(twin) == f.Copy) EraseFile(twin);
            if (FileFingerprint(twin) != f.Before) restored = false;
        }
    }
    if (restored) {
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
    // The archive holds what the command copied (or the only copy of what it removed), and the
    // data folder the user's work: the customer stays the archiving user's, as fetched.
    if (!present.empty() && !ListLocally(r.DataDir, entry, r.Operator, r.Start)) {
        s.Ok = false;
        return s;
    }
    entry.OptOpr = r.Operator;
    entry.OptDato = r.Start;
    s.Ok = CloseMark(cmd, &entry);
    return s;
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
    // seen from here, and only an explicit choice changes anything.
    const std::string markTime = entry.OptDato > 0 ? "d. " + OptDateText(entry.OptDato) + " kl. " +
                                                         OptTimeText(entry.OptDato)
                                                   : "ukendt tidspunkt";
    const std::string archived = archiveFiles.empty()
                                     ? "ingen kundefil af kunden"
                                     : "kunden rettet " + FileTimeText(archiveFiles);
    const std::string local = localFiles.empty() ? "ingen kundefil af kunden"
                                                 : "kunden rettet " + FileTimeText(localFiles);
    const std::string choice =
        localFiles.empty()
            ? "frigives kunden i arkivet. Udgaven i arkivet bevares."
            : "står kunden som hentet af dig med udgaven i dit dataområde. Udgaven i arkivet "
              "bevares.";
    if (ShowQuestion(kQUnknownMark,
                     {cmd.KundeId, markTime, archived, args_.DataDir, local, choice}) != mrNo) {
        s.Ok = false;
        return s;
    }
    if (localFiles.empty()) {
        entry.OptOpr.clear();
        entry.OptDato = 0;
    } else {
        const double now = NowOleDate();
        if (!ListLocally(args_.DataDir, entry, OperatorId(), now)) {
            s.Ok = false;
            return s;
        }
        entry.OptOpr = OperatorId();
        entry.OptDato = now;
    }
    s.Ok = CloseMark(cmd, &entry);
    return s;
}

}  // namespace lyro::app
