// The delete of a customer's files, for all years, the current year or chosen run numbers,
// from the local list or the archive; the entry goes only with the files it stands for. In the
// archive it is a list command like the others (BeginCommand).
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "app/core/custfile.h"
#include "app/core/customerarchive.h"
#include "app/core/src/listcommand.h"
#include "store/util/clock.h"
#include "store/util/danish.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "store/util/sysutil.h"

namespace lyro::app {

namespace {

inline constexpr const char* kAsideSuffix = ".slettes";

// The name a file of a delete has while it stands aside: hidden, beside the file.
std::string AsideName(const std::string& path) {
    return AddBackSlash(DirPart(path)) + "." + FileNamePart(path) + kAsideSuffix;
}

// The file a name stands aside for ("" when the name is no file a delete moved aside).
std::string OriginalOfAside(const std::string& name) {
    const std::size_t suffix = std::char_traits<char>::length(kAsideSuffix);
    if (name.size() <= 1 + suffix || name.front() != '.' ||
        name.compare(name.size() - suffix, suffix, kAsideSuffix) != 0)
        return {};
    return name.substr(1, name.size() - 1 - suffix);
}

}  // namespace

void TKundeValgCore::DeleteCustomer(const std::string& kundeId, bool several, bool& yesToAll,
                                    int choice) {
    const bool archive = mode_ == kArchiveList;
    ListCommand cmd(kundeId, "slettes");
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
    const std::string& lead = cmd.Lead;
    // What a delete of this customer left aside when it was cut off goes back first: the
    // customer is listed, so that delete never took place.
    const LeftAside aside = SettleLeftAside(
        archive ? args_.ArchiveDir : args_.DataDir, kundeId,
        [](const std::string&) { return std::optional<bool>(true); }, locks);
    if (!ReportLeftAside(lead, aside, "Intet er slettet.")) return;
    if (archive && !stored->OptOpr.empty() && MarkOf(*stored) != OperatorId()) {
        ShowQuestion(kQCannotDelete, {kundeId, stored->OptOpr});
        return;
    }

    int question = kQDeleteAll;
    std::string digits;
    if (choice == kDeleteAsk && archive) {
        choice = kDeleteAllYears;
    } else if (choice == kDeleteAsk) {
        ListingFailure failure;
        const std::vector<std::string> items = RunNumberList(kundeId, &failure);
        if (failure.Failed()) {
            ShowListingFailure(lead, failure);
            return;
        }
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
    // A folder that cannot be listed is no folder without files: nothing is asked or deleted.
    ListingFailure failure = FindFiles(root, mask, false, all, false, true);
    if (!failure.Failed()) failure = FindFiles(root, mask, false, all, true, true);
    if (!failure.Failed() && choice != kDeleteAllYears)
        failure = FindFiles(yearDir, mask, false, found, false, true);
    if (failure.Failed()) {
        ShowListingFailure(lead, failure);
        return;
    }
    bool otherYears = false;
    if (choice == kDeleteAllYears)
        found = all;
    else
        otherYears = all.size() > found.size();
    if (found.empty()) {
        // An entry whose files are all gone (a delete cut off after its files) is taken off, and
        // the box says so.
        if (all.empty()) {
            if (DeleteEntry(list_, listPath, kundeId) || list_.ErrorText.empty()) {
                ShowCommandText("Datafil til " + name +
                                    " er ikke fundet. Kunden er derfor fjernet fra kundelisten.",
                                TMsgDlgType::mtInformation);
            } else {
                ShowQuestion(kQNoDataFile, {name});
                ShowError(kErrDeleteEntry, list_.ErrorText);
            }
            return;
        }
        ShowQuestion(kQNoDataFile, {name});
        return;
    }

    std::vector<std::string> values{name};
    if (question != kQDeleteAll) values.insert(values.end(), {args_.YearText, args_.YearText});
    bool asked = false;
    // A mark the user has just ended by a choice in its box, whose text keeps the archive's
    // copies, is deleted only when asked once more (an earlier "Alle" did not see that box).
    if (!yesToAll || cmd.Settled.ByChoice) {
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
    // Every lock before the first file goes; for run numbers a held one is skipped.
    bool lockFailed = false;
    std::vector<std::string> free;
    for (const std::string& file : targets) {
        const std::string lockName = LockFileNameOf(file);
        TLockHandle& handle = locks.Own(lockName);
        const LockAttempt attempt = TryLockCustomerFile(lockName, handle);
        // A lock file that could not be opened at the first try (an input-output error that
        // passed) is tried once more by the lock routine, which names the cause when it fails.
        if (attempt.Taken ||
            (!attempt.InUse && LockCustomerFile(kundeId, lockName, true, 2, true, handle))) {
            free.push_back(file);
            continue;
        }
        lockFailed = true;
        if (attempt.InUse) showLockedFile(file, lockName);
        if (choice != kDeleteRunNumbers) return;
    }
    const bool runOneChosen =
        choice == kDeleteRunNumbers && std::any_of(free.begin(), free.end(), [](const auto& f) {
            return !f.empty() && f.back() == '1';
        });
    // The entry goes only with the files it stands for.
    const bool entryGoes =
        !lockFailed && (choice == kDeleteAllYears ||
                        (choice == kDeleteCurrentYear && (!otherYears || stored->LoebeNr != 1)) ||
                        (choice == kDeleteRunNumbers && !otherYears && runOneChosen));
    bool eraseFailed = false;
    // Why a file stays, for error 21.
    const auto showStays = [&](const std::string& file, int err) {
        ShowError(kErrDeleteFile, file + " kan ikke slettes, fordi " +
                                      IoCodeText(IoCodeFromErrno(err, true)) + ".");
        eraseFailed = true;
    };
    // The files go one by one, each told when it stays.
    const auto eraseFree = [&] {
        for (const std::string& file : free) {
            if (EraseFile(file))
                ForgetFile(file);
            else
                showStays(file, errno);
        }
    };
    ArchiveHourglass(true);
    if (!entryGoes) {
        eraseFree();
    } else {
        // The list is taken before the first file goes. Under its lock, once the list without
        // the entry is written and synced, the files are moved aside (put back should any of
        // them not move), and the list goes in place; only then are they removed. A list that
        // cannot be written (a reader that stalls, another user's write, a disk error) keeps
        // every file and the entry; a file that cannot be removed comes back with its entry.
        struct Aside {
            std::string File, Aside;
        };
        std::vector<Aside> asides;
        std::string stays;
        int staysErr = 0;
        const auto putBack = [&] {
            for (auto it = asides.rbegin(); it != asides.rend(); ++it)
                Fs().Rename(it->Aside.c_str(), it->File.c_str());
            asides.clear();
        };
        bool filesTried = false;
        const auto moveAside = [&] {
            filesTried = true;
            for (const std::string& file : free) {
                const std::string path = ResolvePath(file);
                const std::string aside = AsideName(path);
                if (Fs().Rename(path.c_str(), aside.c_str()) != 0) {
                    stays = file;
                    staysErr = errno;
                    putBack();
                    return false;
                }
                asides.push_back({path, aside});
            }
            return true;
        };
        bool deleted = false;
        try {
            deleted = list_.DeleteKunde(listPath, kundeId, moveAside);
        } catch (const std::exception& e) {
            list_.ErrorText = KundeListWriteFailureText(listPath, e);
        }
        if (!deleted) putBack();
        if (!deleted && !filesTried && list_.ErrorText.empty()) {
            // Another user has taken the entry off meanwhile: the files go on their own.
            eraseFree();
        } else if (!deleted && !stays.empty()) {
            showStays(stays, staysErr);
        } else if (!deleted) {
            ArchiveHourglass(false);
            ShowError(kErrDeleteEntry, list_.ErrorText + "\rIngen filer er slettet.");
            return;
        } else {
            std::vector<std::pair<std::string, int>> kept;
            for (const Aside& a : asides) {
                if (Fs().Unlink(a.Aside.c_str()) == 0) {
                    ForgetFile(a.File);
                    continue;
                }
                kept.emplace_back(a.File, errno);
                Fs().Rename(a.Aside.c_str(), a.File.c_str());
            }
            // A file that stays keeps its entry: it is written back.
            if (!kept.empty() && !WriteEntry(list_, listPath, *stored))
                ShowError(archive ? kErrArchiveWrite : kErrLocalWrite, list_.ErrorText);
            for (const auto& [file, err] : kept) showStays(file, err);
        }
    }
    ArchiveHourglass(false);
    if (lockFailed) return;
    locks.Release();
    if (eraseFailed) return;
    if (!yesToAll)
        ShowQuestion(choice == kDeleteAllYears      ? kQDeleted
                     : choice == kDeleteCurrentYear ? kQDeletedYear
                                                    : kQDeletedRunNumbers,
                     {name});
}

// --- Files a delete left aside ---

bool TKundeValgCore::LeftAside::Settled(const std::string& kundeId) const {
    return Failure.Code == 0 && std::none_of(Stays.begin(), Stays.end(), [&](const Stay& s) {
               return s.KundeId == DanishUpper(kundeId);
           });
}

TKundeValgCore::LeftAside TKundeValgCore::SettleLeftAside(const std::string& root,
                                                          const std::string& kundeId,
                                                          const ListedFn& listed,
                                                          FileLocks& locks) {
    LeftAside out;
    const std::string mask =
        "." + (kundeId.empty() ? std::string("*") : kundeId) + ".*" + std::string(kAsideSuffix);
    std::vector<std::string> asides;
    out.Failure = FindFiles(root, mask, false, asides, false, true);
    if (!out.Failure.Failed()) out.Failure = FindFiles(root, mask, false, asides, true, true);
    if (out.Failure.Failed()) return out;
    const double now = NowOleDate();
    for (const std::string& aside : asides) {
        const std::string name = OriginalOfAside(FileNamePart(aside));
        if (name.empty()) continue;
        const std::string id = KundeIdOfFile(name);
        const std::string original = AddBackSlash(DirPart(aside)) + name;
        const auto stays = [&](const std::string& why) {
            out.Stays.push_back({id, original, aside, why});
        };
        // Under the customer's lock in that folder: a delete that is still under way holds it.
        const std::string lockName = LockFileNameOf(original);
        const LockAttempt attempt = TryLockCustomerFile(lockName, locks.Own(lockName));
        if (!attempt.Taken) {
            stays(attempt.InUse ? "kunden er i brug af " + HolderName(LockHolderOf(lockName))
                                : IoCodeText(attempt.IoCode));
            continue;
        }
        const std::optional<bool> isListed = listed(id);
        if (!isListed) {
            stays("det ikke kan ses af kundelisten, om kunden er slettet");
            continue;
        }
        const std::string from = ResolvePath(aside);
        if (!*isListed) {
            // The delete took its entry: it took place, and its files go.
            Fs().Unlink(from.c_str());
            continue;
        }
        // Still listed: the delete never took place, and the file goes back under its name.
        if (Fs().RenameNoReplace(from.c_str(), ResolvePath(original).c_str()) == 0) continue;
        int err = errno;
        if (err == EEXIST) {
            // A file of the name came meanwhile: neither is proved the newer, so this one is kept
            // beside it, dated.
            const std::string base = KeptName(original, now);
            for (int n = 1; n < 100 && err == EEXIST; ++n) {
                const std::string kept = n == 1 ? base : base + "." + std::to_string(n);
                if (Fs().RenameNoReplace(from.c_str(), ResolvePath(kept).c_str()) == 0) {
                    out.KeptBeside.push_back({original, kept});
                    err = 0;
                } else {
                    err = errno;
                }
            }
            if (err == 0) continue;
        }
        stays(IoCodeText(IoCodeFromErrno(err, true)));
    }
    return out;
}

bool TKundeValgCore::ReportLeftAside(const std::string& lead, const LeftAside& aside,
                                     const std::string& stayed) {
    if (aside.Failure.Failed()) {
        ShowListingFailure(lead, aside.Failure);
        return false;
    }
    std::string kept;
    for (const auto& [original, name] : aside.KeptBeside)
        kept += (kept.empty() ? "" : "\r") + std::string("Filen ") + original +
                " lå til side efter en sletning, der ikke blev færdig, og er gemt som " + name +
                ", for der findes nu en anden fil med dens navn.";
    if (!kept.empty()) ShowCommandText(kept, TMsgDlgType::mtInformation);
    if (aside.Stays.empty()) return true;
    std::string text = lead;
    for (const LeftAside::Stay& s : aside.Stays)
        text += (text.empty() ? "" : "\r") + std::string("Filen ") + s.Original +
                " ligger til side som " + s.Aside +
                " efter en sletning, der ikke blev færdig, og kan ikke lægges tilbage nu, fordi " +
                s.Why + ".";
    ShowCommandText(text + "\r" + stayed, TMsgDlgType::mtWarning);
    return false;
}

}  // namespace lyro::app
