// The delete of a customer's files, for all years, the current year or chosen run numbers,
// from the local list or the archive, with the customer's kept copies of the files it deletes;
// the entry goes only with the files it stands for. It is a list command like the others: its
// record is written before the first file goes (in the archive with its mark "@@@"), and a
// delete that fails or is cut off is settled from that record by the one decision
// (SettleDelete).
#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

#include "app/core/custfile.h"
#include "app/core/customerarchive.h"
#include "app/core/keptcopies.h"
#include "app/core/src/listcommand.h"
#include "store/util/clock.h"
#include "store/util/danish.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "store/util/sysutil.h"
#include "store/util/tempfile.h"

namespace lyro::app {

// What one delete works through, from the customer's entry to the files it removes.
struct DeleteRequest {
    bool Archive = false;
    int Choice = kDeleteAsk;
    int Question = kQDeleteAll;
    // The run numbers chosen (digits).
    std::string Digits;
    // The customer's entry as read from the list.
    std::unique_ptr<TPrvdKundeBlockObj> Stored;
    std::string Name;
    // The folder the delete works in and its year folder.
    std::string Root, YearDir;
    // The files the question is about, and whether the customer has files in other years.
    std::vector<std::string> Found;
    bool OtherYears = false;
    // The files to delete; those whose lock was taken; the kept copies that go with them.
    std::vector<std::string> Targets;
    std::vector<std::string> Free;
    std::vector<KeptCopy> Kept;
    bool LockFailed = false;
    bool EntryGoes = false;
};

namespace {

// The folder of a file under root as a delete's record names it ("" for root itself).
std::string FolderUnder(const std::string& root, const std::string& file) {
    const std::string dir = DirPart(file);
    if (SameFolderKey(dir) == SameFolderKey(root)) return {};
    return FileNamePart(TrimTrailingBackslash(dir));
}

// Removes every file of the record that is still there; false at the first that stays.
bool RemoveRecordedFiles(const ListCommandRecord& r, const std::string& root) {
    for (const RecordFile& f : r.Files) {
        const std::string path = ResolvePath(DeletedFilePath(root, f));
        if (Fs().Unlink(path.c_str()) != 0 && errno != ENOENT) return false;
    }
    return true;
}

// A file a delete could not remove, and why (a clause for after "fordi").
struct DeleteStay {
    std::string File, Why;
};

// Removes each file of a delete's record that still holds what it held when the delete began,
// under its customer's lock (taken into locks); a file changed since, unreadable, held by
// another user or that cannot be removed stays, named with why.
std::vector<DeleteStay> RemoveAsRecorded(const ListCommandRecord& r, const std::string& root,
                                         FileLocks& locks) {
    std::vector<DeleteStay> stays;
    for (const RecordFile& f : r.Files) {
        const std::string path = DeletedFilePath(root, f);
        const std::string now = FileFingerprint(ResolvePath(path));
        if (now == kNoFile) continue;
        if (now != f.Before) {
            stays.push_back({path, now == kUnreadableFile
                                       ? "den ikke kan læses"
                                       : "den er ændret, efter at sletningen begyndte"});
            continue;
        }
        // A kept copy is under the lock of the file it was kept for.
        const std::string original =
            IsKeptCopy(path) ? AddBackSlash(DirPart(path)) + KeptOriginalName(FileNamePart(path))
                             : path;
        const std::string lockName = LockFileNameOf(original);
        const LockAttempt attempt = TryLockCustomerFile(lockName, locks.Own(lockName));
        if (!attempt.Taken) {
            stays.push_back({path, attempt.InUse
                                       ? "kunden er åbnet af " + HolderName(LockHolderOf(lockName))
                                       : IoCodeText(attempt.IoCode)});
            continue;
        }
        if (Fs().Unlink(ResolvePath(path).c_str()) != 0 && errno != ENOENT) {
            stays.push_back({path, IoCodeText(IoCodeFromErrno(errno, true))});
            continue;
        }
        ForgetFile(path);
    }
    return stays;
}

std::string StartText(double ole) {
    return "d. " + OptDateText(ole) + " kl. " + OptTimeText(ole);
}

}  // namespace

// --- The command ---

void TKundeValgCore::DeleteCustomer(const std::string& kundeId, bool several, bool& yesToAll,
                                    int choice) {
    ListCommand cmd(kundeId, "slettes");
    DeleteRequest d;
    d.Choice = choice;
    if (!OpenDelete(cmd, d) || !ChooseDelete(d) || !FindDeleteFiles(cmd, d) ||
        !ConfirmDelete(cmd, d, several, yesToAll) || !LockDeleteFiles(cmd, d))
        return;
    const bool done = RunDelete(cmd, d);
    ArchiveHourglass(false);
    if (d.LockFailed || !done) return;
    cmd.Locks.Release();
    if (!yesToAll)
        ShowQuestion(d.Choice == kDeleteAllYears      ? kQDeleted
                     : d.Choice == kDeleteCurrentYear ? kQDeletedYear
                                                      : kQDeletedRunNumbers,
                     {d.Name});
}

bool TKundeValgCore::OpenDelete(ListCommand& cmd, DeleteRequest& d) {
    d.Archive = mode_ == kArchiveList;
    d.Root = d.Archive ? args_.ArchiveDir : args_.DataDir;
    d.YearDir = d.Archive ? args_.ArchiveYearDir : args_.DataYearDir;
    // What a delete of this customer left when it was cut off is settled first.
    bool finished = false;
    if (d.Archive ? !BeginCommand(cmd, 0) : !SettleLocalDelete(cmd, &finished)) return false;
    if (finished || cmd.Settled.FinishedDelete) return false;
    cmd.Local = !d.Archive;
    if (cmd.Local) cmd.RecordName = LocalRecordName(cmd.KundeId);
    if (!LoadList()) return false;
    const std::string& listPath = CurrentListPath();
    if (list_.IndexOfKey(cmd.KundeId) >= 0) {
        try {
            d.Stored = list_.ReadKunde(listPath, cmd.KundeId);
        } catch (const ESDFileInUse&) {
            ShowListBusy();
            return false;
        } catch (const std::exception& e) {
            ShowDamaged(e);
            return false;
        }
    }
    if (!d.Stored) {
        ShowError(kErrNoCustomer, "");
        return false;
    }
    d.Name = d.Stored->Navn;
    if (d.Archive && !d.Stored->OptOpr.empty() && MarkOf(*d.Stored) != OperatorId()) {
        ShowQuestion(kQCannotDelete, {cmd.KundeId, d.Stored->OptOpr});
        return false;
    }
    return true;
}

bool TKundeValgCore::ChooseDelete(DeleteRequest& d) {
    if (d.Choice == kDeleteAsk && d.Archive) {
        d.Choice = kDeleteAllYears;
    } else if (d.Choice == kDeleteAsk) {
        ListingFailure failure;
        const std::vector<std::string> items = RunNumberList(d.Stored->KundeId, &failure);
        if (failure.Failed()) {
            ShowListingFailure("Kunde ID " + d.Stored->KundeId + " kan ikke slettes.", failure);
            return false;
        }
        DeleteChoiceDialog* dialog = InstalledPort<DeleteChoiceDialog>();
        const std::optional<int> chosen =
            dialog ? dialog->ChooseDelete(DeleteYearText(args_.YearText, args_.FourDigitYear),
                                          d.Name, items.size() >= 2, !items.empty())
                   : std::nullopt;
        if (!chosen) return false;
        d.Choice = *chosen;
        if (d.Choice == kDeleteRunNumbers) {
            RunNumberChooser* chooser = InstalledPort<RunNumberChooser>();
            const std::optional<std::string> picked =
                chooser ? chooser->Choose(items, "Slet specifikke løbenumre", true, true)
                        : std::nullopt;
            if (!picked || picked->empty()) return false;
            d.Digits = picked->substr(0, 9);
            // The selection dialog refuses this already; a choice that slips through is not
            // carried out.
            if (RunNumberDeleteRefused(d.Digits, static_cast<int>(items.size()))) {
                ShowMessageDlgCentered(kRunNumberOneDeleteText, TMsgDlgType::mtError, mbOK, owner_,
                                       0);
                return false;
            }
        }
    }
    d.Question = d.Choice == kDeleteCurrentYear  ? kQDeleteYear
                 : d.Choice == kDeleteRunNumbers ? kQDeleteRunNumbers
                                                 : kQDeleteAll;
    return true;
}

bool TKundeValgCore::FindDeleteFiles(ListCommand& cmd, DeleteRequest& d) {
    const std::string& kundeId = cmd.KundeId;
    const std::string mask = kundeId + ".?D?";
    std::vector<std::string> all;
    // A folder that cannot be listed is no folder without files: nothing is asked or deleted.
    ListingFailure failure = FindFiles(d.Root, mask, false, all, false, true);
    if (!failure.Failed()) failure = FindFiles(d.Root, mask, false, all, true, true);
    if (!failure.Failed() && d.Choice != kDeleteAllYears)
        failure = FindFiles(d.YearDir, mask, false, d.Found, false, true);
    std::vector<KeptCopy> kept;
    if (!failure.Failed()) failure = KeptCopiesOf(d.Root, kundeId, kept);
    if (failure.Failed()) {
        ShowListingFailure(cmd.Lead, failure);
        return false;
    }
    if (d.Choice == kDeleteAllYears)
        d.Found = all;
    else
        d.OtherYears = all.size() > d.Found.size();
    if (d.Found.empty()) {
        // An entry whose files are all gone is taken off, and the box says so.
        if (all.empty()) {
            const std::string& listPath = CurrentListPath();
            if (DeleteEntry(list_, listPath, kundeId) || list_.ErrorText.empty()) {
                ShowCommandText("Datafil til " + d.Name +
                                    " er ikke fundet. Kunden er derfor fjernet fra kundelisten.",
                                TMsgDlgType::mtInformation);
            } else {
                ShowQuestion(kQNoDataFile, {d.Name});
                ShowError(kErrDeleteEntry, list_.ErrorText);
            }
            return false;
        }
        ShowQuestion(kQNoDataFile, {d.Name});
        return false;
    }
    if (d.Choice == kDeleteRunNumbers) {
        for (char digit : d.Digits)
            d.Targets.push_back(AddBackSlash(d.YearDir) + kundeId + "." + yearDigit_ + "D" + digit);
    } else {
        d.Targets = d.Found;
    }
    // The kept copies go with the customer: all of them with all its years, else those of the
    // files deleted.
    for (const KeptCopy& k : kept) {
        const std::string key = SameFolderKey(k.Original);
        if (d.Choice == kDeleteAllYears ||
            std::any_of(d.Targets.begin(), d.Targets.end(),
                        [&](const std::string& t) { return SameFolderKey(t) == key; }))
            d.Kept.push_back(k);
    }
    return true;
}

bool TKundeValgCore::ConfirmDelete(ListCommand& cmd, DeleteRequest& d, bool several,
                                   bool& yesToAll) {
    std::vector<std::string> values{d.Name};
    if (d.Question != kQDeleteAll) values.insert(values.end(), {args_.YearText, args_.YearText});
    std::string kept;
    if (!d.Kept.empty()) {
        std::vector<std::string> names;
        for (const KeptCopy& k : d.Kept) names.push_back(k.Path);
        kept = "Kundens bevarede " + std::string(names.size() == 1 ? "kopi" : "kopier") + " " +
               JoinedNames(names) + " slettes også.";
    }
    bool asked = false;
    // A mark the user has just ended by a choice in its box, whose text keeps the archive's
    // copies, is deleted only when asked once more (an earlier "Alle" did not see that box).
    if (!yesToAll || cmd.Settled.ByChoice) {
        asked = true;
        const int answer =
            ShowQuestion(d.Question, values, several ? mbYes | mbNo | mbAll : mbYesNo, kept);
        if (answer == mrAll) yesToAll = true;
        if (answer != mrYes && answer != mrAll) return false;
    }
    return !(d.Archive && asked && ShowQuestion(kQDeletePermanent, {}) != mrYes);
}

bool TKundeValgCore::LockDeleteFiles(ListCommand& cmd, DeleteRequest& d) {
    // A file whose customer another user has open: the box names the file asked for, who has
    // the customer, and which of its files that user has open when it is another (the lock
    // stands for all of them).
    const auto showLockedFile = [&](const std::string& file, const std::string& lockName) {
        const std::string held = LockedFileOf(lockName);
        std::string holder = HolderName(LockHolderOf(lockName));
        if (!held.empty() && UpperStr(held) != UpperStr(FileNamePart(file)))
            holder += ", som har " + held + " åben,";
        ShowQuestion(kQLocked, {file, holder});
    };
    const auto lock = [&](const std::string& file) {
        const std::string lockName = LockFileNameOf(file);
        TLockHandle& handle = cmd.Locks.Own(lockName);
        const LockAttempt attempt = TryLockCustomerFile(lockName, handle);
        // A lock file that could not be opened at the first try (an input-output error that
        // passed) is tried once more by the lock routine, which names the cause when it fails.
        if (attempt.Taken ||
            (!attempt.InUse && LockCustomerFile(cmd.KundeId, lockName, true, 2, true, handle)))
            return true;
        if (attempt.InUse) showLockedFile(file, lockName);
        return false;
    };
    // Every lock before the first file goes; for run numbers a held one is skipped.
    for (const std::string& file : d.Targets) {
        if (lock(file)) {
            d.Free.push_back(file);
            continue;
        }
        d.LockFailed = true;
        if (d.Choice != kDeleteRunNumbers) return false;
    }
    // A kept copy goes under the lock of the file it was kept for.
    for (const KeptCopy& k : d.Kept)
        if (!lock(k.Original)) return false;
    const bool runOneChosen = d.Choice == kDeleteRunNumbers &&
                              std::any_of(d.Free.begin(), d.Free.end(), [](const auto& f) {
                                  return !f.empty() && f.back() == '1';
                              });
    // The entry goes only with the files it stands for.
    d.EntryGoes = !d.LockFailed &&
                  (d.Choice == kDeleteAllYears ||
                   (d.Choice == kDeleteCurrentYear && (!d.OtherYears || d.Stored->LoebeNr != 1)) ||
                   (d.Choice == kDeleteRunNumbers && !d.OtherYears && runOneChosen));
    // Kept copies go only with a file they were kept for.
    d.Kept.erase(std::remove_if(d.Kept.begin(), d.Kept.end(),
                                [&](const KeptCopy& k) {
                                    const std::string key = SameFolderKey(k.Original);
                                    return d.Choice != kDeleteAllYears &&
                                           std::none_of(d.Free.begin(), d.Free.end(),
                                                        [&](const std::string& f) {
                                                            return SameFolderKey(f) == key;
                                                        });
                                }),
                 d.Kept.end());
    return !d.Free.empty();
}

bool TKundeValgCore::PlaceDeleteRecord(ListCommand& cmd, const DeleteRequest& d) {
    ListCommandRecord& r = cmd.Record;
    r = ListCommandRecord{};
    r.Command = d.EntryGoes ? kRecordDelete : kRecordDeleteFiles;
    r.Operator = OperatorId();
    r.DataDir = d.Root;
    r.KundeId = cmd.KundeId;
    if (!d.Archive) {
        // The data folder proved as an archive's or a fetch's record proves it: a copy of the
        // folder carries the record along, and is not where the delete took place.
        r.FolderId = EnsureDataFolderId(args_.DataDir);
        if (!r.FolderId.empty()) {
            r.FolderProof = DataFolderProof(args_.DataDir);
            r.Proof = NewMarkProof();
            if (r.FolderProof.empty() || !WriteMarkProof(args_.DataDir, cmd.KundeId, r.Proof)) {
                r.FolderId.clear();
                r.FolderProof.clear();
                r.Proof.clear();
            }
        }
    }
    r.Start = NowOleDate();
    r.HadEntry = true;
    const TPrvdKundeBlockObj* before = d.Archive ? cmd.ArchiveEntry() : d.Stored.get();
    if (before) {
        r.OptOprBefore = before->OptOpr;
        r.OptDatoBefore = before->OptDato;
    }
    const auto add = [&](const std::string& file) {
        r.Files.push_back({0, FileNamePart(file), FileFingerprint(ResolvePath(file)), kNoFile,
                           FolderUnder(d.Root, file)});
    };
    for (const std::string& file : d.Free) add(file);
    for (const KeptCopy& k : d.Kept) add(k.Path);
    if (!WriteListCommandRecord(cmd.RecordName, ListCommandRecordText(r))) {
        ShowCommandText("Kunde ID " + cmd.KundeId + " kan ikke slettes, fordi filen " +
                            cmd.RecordName + " ikke kan skrives.\rIntet er slettet.",
                        TMsgDlgType::mtError);
        DropMarkProof(args_.DataDir, cmd.KundeId, r.Proof);
        return false;
    }
    if (!d.Archive) return true;
    // In the archive the mark stands for the delete while it runs: the list is written before
    // the first file goes.
    TPrvdKundeBlockObj marked;
    (before ? *before : *d.Stored).AssignTo(marked);
    marked.OptOpr = kBusyMark;
    marked.OptDato = r.Start;
    if (!WriteEntry(cmd.Archive, archiveListPath_, marked)) {
        ShowError(kErrDeleteEntry, cmd.Archive.ErrorText + "\rIngen filer er slettet.");
        DropListCommandRecord(cmd.RecordName);
        return false;
    }
    return true;
}

bool TKundeValgCore::RunDelete(ListCommand& cmd, DeleteRequest& d) {
    if (!PlaceDeleteRecord(cmd, d)) return false;
    ArchiveHourglass(true);
    const std::string root = d.Archive ? args_.ArchiveDir : args_.DataDir;
    bool removed = false;
    if (!d.Archive && d.EntryGoes) {
        // Under the list's lock, once the list without the entry is written and synced, the
        // files go, and only then the list goes in place: a list that cannot be written (a
        // reader that stalls, another user's write, a disk error) keeps every file and the
        // entry.
        bool filesTried = false;
        const std::string& listPath = CurrentListPath();
        try {
            removed = list_.DeleteKunde(listPath, cmd.KundeId, [&] {
                filesTried = true;
                return RemoveRecordedFiles(cmd.Record, root);
            });
        } catch (const std::exception& e) {
            list_.ErrorText = KundeListWriteFailureText(listPath, e);
        }
        if (!removed && !filesTried && !list_.ErrorText.empty()) {
            DropListCommandRecord(cmd.RecordName);
            DropMarkProof(args_.DataDir, cmd.KundeId, cmd.Record.Proof);
            ShowError(kErrDeleteEntry, list_.ErrorText + "\rIngen filer er slettet.");
            return false;
        }
        // Another user has taken the entry off meanwhile: the files go on their own.
        if (!removed && !filesTried) removed = RemoveRecordedFiles(cmd.Record, root);
    } else {
        removed = RemoveRecordedFiles(cmd.Record, root);
    }
    if (!removed) {
        // A file stays, or the list could not take the entry off after the files went: the
        // one decision settles it, as it would had the delete died here.
        SettleFailedCommand(cmd);
        return false;
    }
    for (const RecordFile& f : cmd.Record.Files) ForgetFile(DeletedFilePath(root, f));
    if (d.Archive) {
        TPrvdKundeBlockObj entry;
        d.Stored->AssignTo(entry);
        entry.OptOpr = cmd.Record.OptOprBefore;
        entry.OptDato = cmd.Record.OptDatoBefore;
        return CloseMark(cmd, d.EntryGoes ? nullptr : &entry);
    }
    DropListCommandRecord(cmd.RecordName);
    DropMarkProof(args_.DataDir, cmd.KundeId, cmd.Record.Proof);
    return true;
}

// --- Its settling ---

std::string TKundeValgCore::LocalRecordName(const std::string& kundeId) const {
    return AddBackSlash(args_.DataDir) + kundeId + ".SLT";
}

std::string TKundeValgCore::LocalCommandLockName(const std::string& kundeId) const {
    return AddBackSlash(args_.DataDir) + kundeId + ".LCK";
}

bool TKundeValgCore::SettleLocalDelete(ListCommand& cmd, bool* finished) {
    // The command is the local delete's for the settling: its record and lock in the data
    // folder.
    const bool wasLocal = cmd.Local;
    const std::string wasRecord = cmd.RecordName;
    cmd.Local = true;
    cmd.RecordName = LocalRecordName(cmd.KundeId);
    struct Restore {
        ListCommand& cmd;
        bool local;
        std::string record;
        ~Restore() {
            cmd.Local = local;
            cmd.RecordName = record;
        }
    } restore{cmd, wasLocal, wasRecord};
    if (wasLocal) restore.record = cmd.RecordName;
    const std::string lockName = LocalCommandLockName(cmd.KundeId);
    TLockHandle& handle = cmd.Locks.Own(lockName);
    const LockAttempt attempt = TryLockCustomerFile(lockName, handle);
    if (attempt.InUse) {
        ShowQuestion(kQCommandBusy, {cmd.KundeId, HolderName(LockHolderOf(lockName))});
        return false;
    }
    if (!attempt.Taken && !LockCustomerFile(cmd.KundeId, lockName, true, 2, true, handle))
        return false;
    // A record whose write was cut off leaves its temp: the delete had not begun.
    RemoveStaleTempFiles(ResolvePath(cmd.RecordName), "");
    RemoveStaleTempFiles(ResolvePath(MarkProofFile(args_.DataDir, cmd.KundeId)), "");
    if (FileFingerprint(ResolvePath(cmd.RecordName)) == kNoFile) return true;
    const std::optional<ListCommandRecord> record = ReadListCommandRecord(cmd.RecordName);
    // A record that cannot be read tells nothing a delete left: what it may have left stands
    // in sight, with its entry.
    if (!record || !IsDeleteRecord(*record)) {
        DropListCommandRecord(cmd.RecordName);
        return true;
    }
    TPrvdKundeBlockObj none;
    const SettledMark settled = SettleRecorded(cmd, *record, none);
    if (finished) *finished = settled.FinishedDelete;
    return settled.Ok;
}

bool TKundeValgCore::SettleLocalDeletes() {
    std::vector<std::string> records;
    if (const ListingFailure failure =
            FindFiles(args_.DataDir, "*.SLT", false, records, false, false);
        failure.Failed()) {
        ShowRebuildFailure(failure);
        return false;
    }
    // A record whose write was cut off left only its temp.
    std::vector<std::string> temps;
    FindFiles(args_.DataDir, ".*_SLT~tmp~*", false, temps, false, false);
    FindFiles(args_.DataDir, ".*_MRK~tmp~*", false, temps, false, false);
    for (const std::string& t : temps) {
        const std::string id = t.substr(1, std::min(t.find("_SLT~tmp~"), t.find("_MRK~tmp~")) - 1);
        if (!id.empty() && std::find(records.begin(), records.end(), id + ".SLT") == records.end())
            records.push_back(id + ".SLT");
    }
    for (const std::string& name : records) {
        ListCommand cmd(StripExtension(name), "slettes");
        cmd.Lead = "Kunde ID " + cmd.KundeId + " blev ikke færdig med at blive slettet.";
        SettleLocalDelete(cmd);
    }
    return true;
}

SettledMark TKundeValgCore::SettleDelete(ListCommand& cmd, const ListCommandRecord& r,
                                         TPrvdKundeBlockObj& entry) {
    SettledMark s;
    const bool live = &r == &cmd.Record;
    const bool local = cmd.Local;
    const std::string root = local ? args_.DataDir : args_.ArchiveDir;
    const std::string lead = "Kunde ID " + cmd.KundeId + " blev ikke færdig med at blive slettet" +
                             " af " + r.Operator + " (begyndt " + StartText(r.Start) + ")";
    const auto dropRecord = [&] {
        if (!local) return;
        DropListCommandRecord(cmd.RecordName);
        DropMarkProof(args_.DataDir, cmd.KundeId, r.Proof);
    };
    // A record carried along with a copy of the data folder is not the folder the delete took
    // place in: nothing there is removed on its word.
    if (local && !r.FolderId.empty() && !FolderOfRecord(r, args_.DataDir)) {
        dropRecord();
        ShowCommandText(lead + ", men i et andet dataområde end " + args_.DataDir +
                            " (det kan være kopieret eller genskabt). Intet er slettet her.",
                        TMsgDlgType::mtInformation);
        return s;
    }
    // Whether the customer is still listed: in the archive its mark stands.
    std::optional<bool> listed = true;
    if (local) listed = ListedIn(localListPath_, cmd.KundeId);
    if (local && !listed) {
        // No list file at all: the customer is listed nowhere.
        if (FileFingerprint(ResolvePath(localListPath_)) == kNoFile) listed = false;
    }
    if (!listed) {
        s.Ok = false;
        ShowCommandText(lead + ", og det kan ikke ses af kundelisten " + localListPath_ +
                            ", om kunden er slettet.\rIntet er ændret.",
                        TMsgDlgType::mtError);
        return s;
    }
    const bool anyGone = std::any_of(r.Files.begin(), r.Files.end(), [&](const RecordFile& f) {
        return FileFingerprint(ResolvePath(DeletedFilePath(root, f))) == kNoFile;
    });
    if (!anyGone && *listed) {
        // Nothing of it took place: the customer stands as before.
        if (local) {
            dropRecord();
            return s;
        }
        entry.OptOpr = r.OptOprBefore;
        entry.OptDato = r.OptDatoBefore;
        s.Ok = CloseMark(cmd, &entry);
        return s;
    }
    // Finished: each file the user chose to delete goes, as it was when the delete began.
    const std::vector<DeleteStay> stays = RemoveAsRecorded(r, root, cmd.Locks);
    s.FinishedDelete = !live;
    std::string told;
    for (const DeleteStay& st : stays)
        told += "\r" + st.File + " kan ikke slettes, fordi " + st.Why + ".";
    if (live) {
        if (!told.empty()) ShowError(kErrDeleteFile, told.substr(1));
    } else {
        ShowCommandText(lead + ". Sletningen er nu gjort færdig" +
                            (stays.empty() ? std::string(".")
                                           : ", men disse filer er ikke slettet, og kunden "
                                             "bliver stående i kundelisten:" +
                                                 told),
                        stays.empty() ? TMsgDlgType::mtInformation : TMsgDlgType::mtWarning);
    }
    // The entry goes with the last of its files; a file that stays keeps it.
    const bool entryGoes = r.Command == kRecordDelete && stays.empty();
    if (!local) {
        entry.OptOpr = r.OptOprBefore;
        entry.OptDato = r.OptDatoBefore;
        s.Ok = CloseMark(cmd, entryGoes ? nullptr : &entry);
        return s;
    }
    if (entryGoes && *listed) {
        TPrvdKundeListObj list;
        if (!DeleteEntry(list, localListPath_, cmd.KundeId) && !list.ErrorText.empty()) {
            // The record stays: the next command takes the entry off.
            ShowError(kErrDeleteEntry, list.ErrorText);
            s.Ok = false;
            return s;
        }
    }
    dropRecord();
    s.Ok = stays.empty();
    return s;
}

}  // namespace lyro::app
