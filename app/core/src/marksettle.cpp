// The settling of a mark "@@@" whose command is gone: from the record the command left beside
// its lock, a command whose result is whole is finished and any other undone; a mark that says
// nothing of its command is settled from the folders.
#include <string>
#include <vector>

#include "app/core/src/listcommand.h"
#include "store/util/danish.h"
#include "store/util/fileops.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "store/util/sysutil.h"
#include "store/util/tempfile.h"

namespace lyro::app {

namespace {

// A copy cut off leaves its hidden temp file: gone with the command, it is swept away from
// both roots, for every file of the customer either holds.
void SweepCutOffCopies(const std::vector<const std::vector<std::string>*>& fileSets,
                       const std::vector<std::string>& roots) {
    for (const std::vector<std::string>* files : fileSets) {
        for (const std::string& file : *files) {
            const std::string year = FileNamePart(TrimDirName(DirPart(file)));
            for (const std::string& root : roots)
                RemoveStaleTempFiles(
                    ResolvePath(AddBackSlash(AddBackSlash(root) + year) + FileNamePart(file)), "");
        }
    }
}

}  // namespace

SettledMark TKundeValgCore::SettleMark(ListCommand& cmd) {
    SettledMark s;
    const std::string& kundeId = cmd.KundeId;
    const TPrvdKundeBlockObj* mark = cmd.ArchiveEntry();
    if (!mark) return s;
    TPrvdKundeBlockObj entry;
    mark->AssignTo(entry);
    const std::optional<ListCommandRecord> record = ReadListCommandRecord(cmd.RecordName);
    if (!record || !RecordOfMark(*record, entry)) return SettleUnknownMark(cmd);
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
    SweepCutOffCopies({&localFiles, &archiveFiles}, {r.DataDir, args_.ArchiveDir});
    const bool mine = DanishUpper(r.Operator) == OperatorId() &&
                      SameFolderKey(r.DataDir) == SameFolderKey(args_.DataDir);

    TPrvdKundeBlockObj settled;
    entry.AssignTo(settled);
    const auto closed = [&](TPrvdKundeBlockObj* final) {
        s.Ok = CloseMark(cmd, final);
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
            if (!ListLocally(r.DataDir, entry, r.Operator, r.Start)) {
                s.Ok = false;
                return s;
            }
            settled.OptOpr = r.Operator;
            settled.OptDato = r.Start;
            s.FinishedOwnFetch = mine;
        } else {
            settled.OptOpr = r.OptOprBefore;
            settled.OptDato = r.OptDatoBefore;
        }
        return closed(&settled);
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
        settled.OptOpr.clear();
        settled.OptDato = 0;
        // The customer has left this data folder as its archive meant: an archive asked for
        // here is done too.
        s.FinishedOwnArchive = allGone && SameFolderKey(r.DataDir) == SameFolderKey(args_.DataDir);
        return closed(&settled);
    }
    // Undone: the local files and entry stay as they were; the archive keeps its older copies
    // under the entry as it was, or, where there was no entry, loses the copies this command
    // made.
    if (!localFiles.empty() && !ListLocally(r.DataDir, entry, "", 0)) {
        s.Ok = false;
        return s;
    }
    if (!r.HadEntry) {
        for (const std::string& file : localFiles) {
            const std::string twin = ArchiveTwin(file);
            if (SameFileBytes(file, twin)) EraseFile(twin);
        }
        return closed(nullptr);
    }
    settled.OptOpr = r.OptOprBefore;
    settled.OptDato = r.OptDatoBefore;
    return closed(&settled);
}

SettledMark TKundeValgCore::SettleUnknownMark(ListCommand& cmd) {
    SettledMark s;
    const std::string& kundeId = cmd.KundeId;
    TPrvdKundeBlockObj entry;
    cmd.ArchiveEntry()->AssignTo(entry);
    const std::vector<std::string> localFiles = CustomerFilesIn(args_.DataDir, kundeId);
    const std::vector<std::string> archiveFiles = CustomerFilesIn(args_.ArchiveDir, kundeId);
    SweepCutOffCopies({&localFiles, &archiveFiles}, {args_.DataDir, args_.ArchiveDir});
    // The local list follows the local files: an entry while there are files, none without.
    if (!localFiles.empty() ? !ListLocally(args_.DataDir, entry, "", 0)
                            : !DropLocalEntry(args_.DataDir, kundeId)) {
        s.Ok = false;
        return s;
    }
    // The archive entry: gone without the archive's files, else free.
    if (archiveFiles.empty() && !localFiles.empty()) {
        s.Ok = CloseMark(cmd, nullptr);
        return s;
    }
    entry.OptOpr.clear();
    entry.OptDato = 0;
    if (!CloseMark(cmd, &entry)) {
        s.Ok = false;
        return s;
    }
    s.UnknownBoth = !localFiles.empty() && !archiveFiles.empty();
    s.FinishedOwnArchive = localFiles.empty();  // nothing left here: the archive is complete
    return s;
}

}  // namespace lyro::app
