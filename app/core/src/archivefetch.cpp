// The archive, fetch and release of a whole customer. Each has the one shape of a list
// command (BeginCommand): the command's lock, the archive list read, the customer found by its
// number (never by a row: the grid may be sorted anew meanwhile), a stale mark settled, then
// every check and lock the command needs before its first change; a command that changes files
// stands its mark first (PlaceMark) and replaces it last (CloseMark).
#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "app/core/filecopy.h"
#include "app/core/keptcopies.h"
#include "app/core/src/listcommand.h"
#include "store/util/clock.h"
#include "store/util/existence.h"
#include "store/util/fileops.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "store/util/sysutil.h"

namespace lyro::app {

namespace fs = std::filesystem;

namespace {

// What each of files held when its copy noted it (the Before of the copy whose target it is).
std::vector<std::string> BeforeOf(const std::vector<FileCopy>& copies,
                                  const std::vector<std::string>& files) {
    std::vector<std::string> before;
    for (const std::string& file : files) {
        const auto it = std::find_if(copies.begin(), copies.end(),
                                     [&](const FileCopy& c) { return c.Target == file; });
        before.push_back(it != copies.end() ? it->Before : std::string());
    }
    return before;
}

}  // namespace

bool TKundeValgCore::LockCustomerFiles(ListCommand& cmd, const std::vector<std::string>& files,
                                       int question) {
    for (const std::string& file : files) {
        const std::string lockName = LockFileNameOf(file);
        TLockHandle& handle = cmd.Locks.Own(lockName);
        const LockAttempt attempt = TryLockCustomerFile(lockName, handle);
        if (attempt.Taken) continue;
        if (attempt.InUse) {
            ShowQuestion(question, {cmd.KundeId, HolderName(LockHolderOf(lockName))});
            return false;
        }
        // A lock file that could not be opened at the first try (an input-output error that
        // passed) is tried once more by the lock routine, which names the cause when it fails.
        if (!LockCustomerFile(cmd.KundeId, lockName, false, 2, true, handle)) return false;
    }
    return true;
}

void TKundeValgCore::ArchiveCustomer(const std::string& kundeId) {
    ListCommand cmd(kundeId, "arkiveres");
    if (!BeginCommand(cmd, kLocalList)) return;
    if (cmd.Settled.FinishedOwnArchive) return;  // the archive that was cut off is now done
    // A choice in the settling's box that left the customer with another user stands as the box
    // said: the archive stops there.
    if (const TPrvdKundeBlockObj* held = cmd.ArchiveEntry();
        cmd.Settled.ByChoice && held && !held->OptOpr.empty() && MarkOf(*held) != OperatorId())
        return;
    if (!LoadList()) return;
    const int index = list_.IndexOfKey(kundeId);
    if (index < 0) {
        ShowError(kErrNoCustomer, "");
        return;
    }
    TPrvdKundeBlockObj e;
    list_.GetItem(index)->AssignTo(e);

    // Every folder the command looks in must be read whole: a file that cannot be seen would be
    // left behind, and an archive copy that cannot be seen would be overwritten unasked.
    const std::string& lead = cmd.Lead;
    // A local delete of the customer that was cut off is settled first: once finished, the
    // customer is gone from here.
    bool deleted = false;
    if (!SettleLocalDelete(cmd, &deleted) || deleted) return;
    std::vector<std::string> localFiles;
    if (!CustomerFilesIn(args_.DataDir, kundeId, lead, localFiles)) return;
    if (localFiles.empty()) {
        ShowCommandText("Kunde ID " + kundeId +
                            " kan ikke arkiveres, fordi der ikke findes nogen kundefil i "
                            "dataområdet " +
                            args_.DataDir + ".\rIntet er ændret.",
                        TMsgDlgType::mtError);
        return;
    }
    // Every local file is locked before anything changes: a customer open elsewhere stays.
    if (!LockCustomerFiles(cmd, localFiles, kQArchiveOpenElsewhere)) return;

    std::vector<FileCopy> copies;
    for (const std::string& file : localFiles) copies.push_back({file, ArchiveTwin(file), {}, {}});
    const double now = NowOleDate();
    std::vector<std::string> keep;
    if (!AskOverArchiveCopies(cmd, e, copies, now, keep)) return;
    // Every target folder before the first change.
    for (const std::string& file : localFiles) {
        const std::string target = DirPart(ArchiveTwin(file));
        if (!MakeFolder(target)) {
            ShowError(kErrMakeFolder, target);
            return;
        }
    }

    // The copies are made and checked beside their targets before the mark, which notes what
    // each brings; a copy that fails there changes nothing.
    std::vector<PreparedCopy> prepared;
    if (const std::string failure = PrepareCopies(copies, prepared); !failure.empty()) {
        ShowError(kErrCopy, failure);
        return;
    }
    // The archive's own files are kept with their fingerprints taken again here.
    if (!KeepArchiveCopies(keep, now, KeptBy::SecondName)) return;
    if (!PlaceMark(cmd, kRecordArchive, "arkiveres", e, copies)) return;
    std::string failure;
    for (std::size_t i = 0; i < prepared.size() && failure.empty(); ++i)
        failure = prepared[i].Place().Cause;
    if (!failure.empty()) {
        // Stopped after the mark: settled from its record as a dead archive would be (the
        // copies it made where the archive had none go, the entry as it was).
        ShowError(kErrCopy, failure);
        SettleFailedCommand(cmd);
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
    if (!allGone) {
        // A file that stays may be worked on: the settling keeps the claim with this user.
        SettleFailedCommand(cmd);
        return;
    }
    // The local entry goes only with its files. A list that cannot be written keeps the mark and
    // its record: the next command finishes the move.
    if (!DeleteEntry(list_, localListPath_, kundeId) && !list_.ErrorText.empty()) {
        ShowError(kErrLocalWrite, list_.ErrorText);
        return;
    }
    e.OptOpr.clear();
    e.OptDato = 0;
    if (CloseMark(cmd, &e)) DropFetched(args_.DataDir, kundeId);
}

bool TKundeValgCore::AskOverArchiveCopies(ListCommand& cmd, const TPrvdKundeBlockObj& e,
                                          std::vector<FileCopy>& copies, double now,
                                          std::vector<std::string>& keep) {
    keep.clear();
    std::vector<std::string> archiveFiles;
    if (const ListingFailure failure = FilesInSubfolders(
            args_.ArchiveDir, cmd.KundeId + ".?D" + std::to_string(e.LoebeNr), archiveFiles);
        failure.Failed()) {
        ShowListingFailure(cmd.Lead, failure);
        return false;
    }
    if (archiveFiles.empty()) return true;
    const TPrvdKundeBlockObj* archived = cmd.ArchiveEntry();
    if (!archived) {
        ShowError(kErrArchiveMismatch, "");
        return false;
    }
    const std::string mark = MarkOf(*archived);
    if (mark != OperatorId()) {
        if (!TrimBoth(mark).empty())
            ShowQuestion(kQFetchedByOther, {cmd.KundeId, mark, OptDateText(archived->OptDato),
                                            OptTimeText(archived->OptDato)});
        else
            ShowQuestion(kQNotOverwritable, {cmd.KundeId});
        return false;
    }
    // The archive's versions that must give way and that nothing proves superseded are kept
    // beside them; the question names where.
    keep = UnprovedArchiveVersions(cmd.KundeId, copies, archived->OptDato);
    std::vector<std::string> kept;
    for (const std::string& file : keep) kept.push_back(KeptName(file, now));
    const std::string also = kept.empty()
                                 ? std::string()
                                 : "\rArkivets udgave gemmes også som " + JoinedNames(kept) + ".";
    return ShowQuestion(kQOverwriteOwn, {cmd.KundeId, OptDateText(archived->OptDato),
                                         OptTimeText(archived->OptDato), also}) == mrYes;
}

std::vector<std::string> TKundeValgCore::UnprovedArchiveVersions(const std::string& kundeId,
                                                                 std::vector<FileCopy>& copies,
                                                                 double claim) {
    const std::map<std::string, std::string> fetched = ReadFetched(args_.DataDir, kundeId, claim);
    std::vector<std::string> unproved;
    for (FileCopy& c : copies) {
        c.Before = FileFingerprint(c.Target);
        if (c.Before == kNoFile) continue;
        // What this folder fetched under the claim that stands: the local file is its work.
        const auto it =
            fetched.find(FetchedKey(YearOfFolder(DirPart(c.Target)), FileNamePart(c.Target)));
        if (c.Before != "?" && it != fetched.end() && it->second == c.Before) continue;
        // The same bytes give way to nothing.
        if (c.Before != "?" && c.Before == FileFingerprint(c.Source)) continue;
        unproved.push_back(c.Target);
    }
    return unproved;
}

void TKundeValgCore::FetchCustomer(const std::string& kundeId) {
    ListCommand cmd(kundeId, "hentes");
    if (!BeginCommand(cmd, kArchiveList)) return;
    if (cmd.Settled.FinishedOwnFetch) return;  // the fetch that was cut off is now done
    if (cmd.Settled.FinishedDelete) return;    // the customer's delete, now done
    TPrvdKundeBlockObj entry;
    if (!FetchableEntry(cmd, entry)) return;
    std::vector<FileCopy> fetched;
    if (!ArchiveCopiesToFetch(cmd, fetched)) return;
    std::vector<std::string> targets;
    for (const FileCopy& f : fetched) targets.push_back(f.Target);
    // A local customer open elsewhere is not replaced under its user: its lock comes first.
    if (!LockCustomerFiles(cmd, targets, kQFetchOpenElsewhere)) return;
    // The local list must take the entry afterwards: it is read before the first change.
    TPrvdKundeListObj local;
    {
        try {
            if (ExistsOrRaise(localListPath_, "Kundelisten"))
                local.ReadKunde(localListPath_, kundeId);
        } catch (const std::exception& ex) {
            ShowError(kErrLocalWrite, KundeListWriteFailureText(localListPath_, ex));
            return;
        }
    }
    // A local delete of the customer that was cut off is settled before the local files are
    // looked at.
    if (!SettleLocalDelete(cmd)) return;
    bool exists = false;
    if (!SeeLocalCopies(fetched, exists)) return;
    // Every copy made and checked beside its target before the question and the mark: what it
    // read tells whether a local copy differs (the archive's file is read once), and one that
    // fails changes nothing.
    std::vector<PreparedCopy> prepared;
    if (const std::string failure = PrepareCopies(fetched, prepared); !failure.empty()) {
        ShowError(kErrCopy, failure);
        return;
    }
    const double now = NowOleDate();
    std::vector<std::string> keep;
    if (!AskOverLocalCopies(cmd, fetched, exists, now, keep)) return;
    // The local files are held under their locks since their fingerprints were taken.
    if (!KeepArchiveCopies(keep, now, KeptBy::SecondName, BeforeOf(fetched, keep))) return;
    if (!PlaceMark(cmd, kRecordFetch, "hentes", entry, fetched)) return;
    PlaceFetchedCopies(cmd, prepared, local, entry);
}

bool TKundeValgCore::FetchableEntry(ListCommand& cmd, TPrvdKundeBlockObj& entry) {
    const TPrvdKundeBlockObj* found = cmd.ArchiveEntry();
    if (!found) {
        ShowError(kErrNoCustomer, "");
        return false;
    }
    found->AssignTo(entry);
    if (entry.OptOpr.empty()) return true;
    // A claim the user has just given by a choice in the settling's box stands as the box said
    // ("Hentningen stopper dér"): no refusal follows it.
    if (cmd.Settled.ByChoice) return false;
    const std::string since =
        "d. " + OptDateText(entry.OptDato) + " kl. " + OptTimeText(entry.OptDato);
    if (MarkOf(entry) != OperatorId())
        ShowQuestion(kQInUse, {cmd.KundeId, entry.OptOpr, since});
    else
        ShowQuestion(kQFetchedBySelf, {cmd.KundeId, since});
    return false;
}

bool TKundeValgCore::ArchiveCopiesToFetch(ListCommand& cmd, std::vector<FileCopy>& fetched) {
    fetched.clear();
    std::vector<std::string> archiveFiles;
    if (const ListingFailure failure =
            FilesInSubfolders(args_.ArchiveDir, cmd.KundeId + ".?D?", archiveFiles);
        failure.Failed()) {
        ShowListingFailure(cmd.Lead, failure);
        return false;
    }
    for (const std::string& file : archiveFiles) {
        const int year = YearOfFolder(DirPart(file));
        if (year < 0) continue;
        const std::string folder = AddBackSlash(args_.DataDir) + std::to_string(year);
        if (!MakeFolder(folder)) {
            ShowError(kErrMakeFolder, folder);
            return false;
        }
        fetched.push_back({file, AddBackSlash(folder) + FileNamePart(file), {}, {}});
    }
    if (fetched.empty()) {
        ShowCommandText("Kunde ID " + cmd.KundeId +
                            " kan ikke hentes, fordi der ikke findes nogen kundefil i arkivet " +
                            args_.ArchiveDir + ".\rIntet er ændret.",
                        TMsgDlgType::mtError);
        return false;
    }
    return true;
}

bool TKundeValgCore::SeeLocalCopies(const std::vector<FileCopy>& fetched, bool& exists) {
    // A local file that cannot be seen is neither there nor missing: nothing is fetched.
    exists = false;
    for (const FileCopy& f : fetched) {
        const PathPresence there = ProbePath(f.Target, true);
        if (there.CannotTell()) {
            ShowError(kErrCopy, CannotTellText("Filen", f.Target, there.Errno));
            return false;
        }
        exists = exists || there.Present();
    }
    return true;
}

bool TKundeValgCore::AskOverLocalCopies(ListCommand& cmd, std::vector<FileCopy>& fetched,
                                        bool exists, double now, std::vector<std::string>& keep) {
    // A local copy the fetch replaces is kept beside itself unless it is the archive's own
    // bytes (as its prepared copy read them): nothing proves it superseded. The question names
    // where.
    keep.clear();
    std::vector<std::string> kept;
    for (FileCopy& f : fetched) {
        f.Before = FileFingerprint(f.Target);
        if (f.Before != kNoFile && f.Before != f.Copy) {
            keep.push_back(f.Target);
            kept.push_back(KeptName(f.Target, now, f.Before));
        }
    }
    if (!exists) return true;
    const std::string also = kept.empty()
                                 ? std::string()
                                 : "\rDen lokale udgave gemmes også som " + JoinedNames(kept) + ".";
    return ShowQuestion(kQOverwriteLocal, {cmd.KundeId, also}) == mrYes;
}

void TKundeValgCore::PlaceFetchedCopies(ListCommand& cmd, std::vector<PreparedCopy>& prepared,
                                        TPrvdKundeListObj& local, TPrvdKundeBlockObj& entry) {
    // Every file must arrive: a fetch with a file missing is no fetch, and frees the entry.
    std::string failure;
    for (std::size_t i = 0; i < prepared.size() && failure.empty(); ++i)
        failure = prepared[i].Place().Cause;
    if (!failure.empty()) {
        // Settled from its record as a dead fetch would be: undone where nothing of the folder
        // was replaced, else finished.
        ShowError(kErrCopy, failure);
        SettleFailedCommand(cmd);
        return;
    }
    // The local list follows the files before the mark is replaced: a command cut off in
    // between leaves the mark and its record, and the next command finishes the fetch.
    entry.OptOpr = OperatorId();
    entry.OptDato = cmd.Record.Start;
    if (!WriteEntry(local, localListPath_, entry)) {
        ShowError(kErrLocalWrite, local.ErrorText);
        return;
    }
    if (CloseMark(cmd, &entry))
        WriteFetched(args_.DataDir, cmd.KundeId, entry.OptDato, cmd.Record.Files);
}

void TKundeValgCore::ReleaseCustomer(const std::string& kundeId) {
    ListCommand cmd(kundeId, "frigives");
    if (!BeginCommand(cmd, kArchiveList)) return;
    if (cmd.Settled.FinishedDelete) return;  // the customer's delete, now done
    if (!cmd.ArchiveEntry()) {
        // A settled mark whose command had put nothing in the archive leaves nothing to free.
        if (!cmd.Settled.Any) ShowError(kErrNoCustomer, "");
        return;
    }
    // A mark the user has just ended by a choice in its box stands as that box said: the
    // release frees nothing more (a way out that kept the claim with someone never frees it).
    if (cmd.Settled.ByChoice) return;
    TPrvdKundeBlockObj entry;
    cmd.ArchiveEntry()->AssignTo(entry);
    if (entry.OptOpr.empty()) return;
    if (MarkOf(entry) != OperatorId()) {
        ShowQuestion(kQCannotRelease, {kundeId, entry.OptOpr});
        return;
    }
    entry.OptOpr.clear();
    entry.OptDato = 0;
    CloseMark(cmd, &entry);
}

}  // namespace lyro::app
