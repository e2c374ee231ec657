// The delete of a customer's files, for all years, the current year or chosen run numbers,
// from the local list or the archive; the entry goes only with the files it stands for. In the
// archive it is a list command like the others (BeginCommand).
#include <memory>
#include <optional>

#include "app/core/customerarchive.h"
#include "app/core/src/listcommand.h"
#include "store/util/fileops.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "store/util/sysutil.h"

namespace lyro::app {

void TKundeValgCore::DeleteCustomer(const std::string& kundeId, bool several, bool& yesToAll,
                                    int choice) {
    const bool archive = mode_ == kArchiveList;
    ListCommand cmd(kundeId);
    FileLocks& locks = cmd.Locks;
    if (archive && !BeginCommand(cmd, 0)) return;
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
