// The customer list's command for kept copies: the customer's copies in the list's folder shown,
// and the one chosen brought back over the customer's file, which is kept first.
#include <optional>
#include <string>
#include <vector>

#include "app/core/customerlist.h"
#include "app/core/keptcopies.h"
#include "app/core/src/listcommand.h"
#include "store/util/clock.h"
#include "store/util/dateconv.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "store/util/sysutil.h"

namespace lyro::app {

namespace {

// A moment of 0 comes from a kept copy whose name has no stamp or one that is no date.
std::string KeptMomentText(double when) {
    return when > 0 ? "d. " + FormatOleDate("dd-mm-yyyy", when) + " kl. " +
                          FormatOleDate("hh:nn:ss", when)
                    : "på et ukendt tidspunkt";
}

}  // namespace

// Lists the kept copies of the row's customer, lets the user choose one and hands its path to
// RestoreKept, which does all locking and asking. Nothing has been changed when this method
// returns early.
void TKundeValgCore::ShowKeptCopies(int currentRow) {
    const TPrvdKundeBlockObj* e = RowEntry(currentRow);
    if (!e) return;
    // A copy of the ID, so the dialogs below do not lean on the row's entry.
    const std::string kundeId = e->KundeId;
    const std::string& root = mode_ == kArchiveList ? args_.ArchiveDir : args_.DataDir;
    std::vector<KeptCopy> copies;
    // A failed listing stops the command even if some copies were found, so that a partial list is
    // not taken for the whole.
    if (const ListingFailure failure = KeptCopiesOf(root, kundeId, copies); failure.Failed()) {
        ShowListingFailure("De bevarede kopier af kunde ID " + kundeId + " kan ikke vises.",
                           failure);
        return;
    }
    if (copies.empty()) {
        ShowCommandText("Kunde ID " + kundeId + " har ingen bevarede kopier i " + root + ".",
                        TMsgDlgType::mtInformation);
        return;
    }
    std::vector<std::string> items;
    // The items follow the order of copies, because the chooser's answer is used as an index into
    // copies.
    for (const KeptCopy& c : copies)
        items.push_back(FileNamePart(c.Original) + ", bevaret " + KeptMomentText(c.When));
    KeptCopyChooser* chooser = InstalledPort<KeptCopyChooser>();
    const std::optional<int> chosen =
        chooser ? chooser->Choose("Bevarede kopier af kunde " + kundeId,
                                  "Vælg den udgave, der skal lægges tilbage. Kundens nuværende "
                                  "fil bevares først, så ingen udgave går tabt.",
                                  items)
                : std::nullopt;
    // No installed chooser counts as no choice, and an index outside the list is dropped before it
    // is used.
    if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(copies.size())) return;
    RestoreKept(kundeId, copies[static_cast<std::size_t>(*chosen)].Path);
}

// Brings one kept copy back under its original name in the folder where it lies. The order
// matters: archive check, customer lock, question, then the copying. The result is true only when
// RestoreKeptCopy reports success; a refusal, a taken lock or a "no" gives false.
bool TKundeValgCore::RestoreKept(const std::string& kundeId, const std::string& keptPath) {
    const std::string original = KeptOriginalName(FileNamePart(keptPath));
    if (original.empty()) return false;
    const std::string target = AddBackSlash(DirPart(keptPath)) + original;
    ListCommand cmd(kundeId);
    cmd.Lead = "Den bevarede kopi " + keptPath + " kan ikke lægges tilbage.";
    // Only the archive list goes through BeginCommand, and it must do so before cmd.ArchiveEntry
    // is consulted.
    if (mode_ == kArchiveList) {
        if (!BeginCommand(cmd, kArchiveList)) return false;
        // A customer another user has fetched is that user's to archive again.
        if (const TPrvdKundeBlockObj* entry = cmd.ArchiveEntry();
            entry && !entry->OptOpr.empty() && MarkOf(*entry) != OperatorId()) {
            ShowCommandText(cmd.Lead + "\rKunden er hentet af " + entry->OptOpr +
                                ", og arkivets udgave kan derfor ikke ændres nu.\rIntet er ændret.",
                            TMsgDlgType::mtError);
            return false;
        }
    }
    const std::string lockName = LockFileNameOf(target);
    // The lock is taken before the fingerprints are read and is held while the question waits, so
    // the file described to the user is the one replaced, as far as other users respect the lock.
    // cmd.Locks owns it, so the early returns need no release of their own.
    const LockAttempt attempt = TryLockCustomerFile(lockName, cmd.Locks.Own(lockName));
    if (!attempt.Taken) {
        if (attempt.InUse) {
            ShowCommandText(cmd.Lead + "\rKunden er åbnet af " +
                            HolderName(LockHolderOf(lockName)) + ".\rIntet er ændret.");
            return false;
        }
        // Reached when the lock was not taken though nobody is reported as holding it;
        // LockCustomerFile then makes its own attempt, and its refusal ends the command.
        if (!LockCustomerFile(kundeId, lockName, false, 2, true, cmd.Locks.Own(lockName)))
            return false;
    }
    // One moment serves both the question and RestoreKeptCopy. The name of the copy to be kept is
    // built from it, so a second reading of the clock could promise one name and create another.
    const double now = NowOleDate();
    const std::string current = FileFingerprint(ResolvePath(target));
    const std::string bringing = FileFingerprint(ResolvePath(keptPath));
    std::string question =
        "Skal den bevarede kopi " + keptPath + " lægges tilbage som " + target + "?";
    // With no current file, or one with the same bytes, nothing has to give way and the question
    // mentions no extra copy.
    if (current != kNoFile && current != bringing)
        question += "\rKundens nuværende fil bevares først som " + KeptName(target, now) + ".";
    ArchiveHourglass(false);
    if (ShowMessageDlgCentered(question, TMsgDlgType::mtConfirmation, mbYesNo, owner_, 0) != mrYes)
        return false;
    const RestoredCopy restored = RestoreKeptCopy(keptPath, now);
    if (!restored.Restored) {
        ShowCommandText(cmd.Lead + "\r" + restored.Cause, TMsgDlgType::mtError);
        return false;
    }
    // The customer is free again before the box waits for its OK.
    cmd.Locks.Release();
    std::string told =
        "Filen " + target + " er lagt tilbage fra den bevarede kopi " + keptPath + ".";
    // KeptCurrent is empty when no file had to be kept. The name told here is the one really used,
    // which may be an older copy with the same bytes.
    if (!restored.KeptCurrent.empty())
        told += "\rDen hidtidige udgave er bevaret som " + restored.KeptCurrent + ".";
    ShowCommandText(told, TMsgDlgType::mtInformation);
    return true;
}

}  // namespace lyro::app
