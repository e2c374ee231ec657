// The run-number dialog's file work and rules: comments read and written through the comment
// block of each run number's file, new run numbers made as copies, the list and its buttons.
#include "app/core/lbnr.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "app/core/custfile.h"
#include "app/core/filecopy.h"
#include "app/core/messages.h"
#include "store/objstream/strmerrors.h"
#include "store/prvd/privdata.h"
#include "store/prvd/smallblocks.h"
#include "store/util/existence.h"
#include "store/util/iocode.h"
#include "store/util/strutil.h"

namespace lyro::app {

namespace fs = std::filesystem;

namespace {

// A file of a run number: there, not there, or cannot tell (PathPresence).
PathPresence RunNumberFile(const std::string& path) {
    PathPresence there = ProbePath(path, true);
    if (there.Present() && there.Folder) there.State = Presence::Absent;
    return there;
}

std::string WithoutLastChar(const std::string& s) {
    return s.empty() ? s : s.substr(0, s.size() - 1);
}

// The one box of a run number's file that could not be changed.
void ShowFileFailure(const std::string& text, const std::string& path) {
    ShowMessageDlgCentered(text, {path}, TMsgDlgType::mtError, mbOK);
}

// Why a comment could not be read or written: the store's cause, and for a file another program
// holds, who has the customer open when its lock file says so (not when it is this program's own).
std::string CommentFailureCause(const std::string& path, const std::exception& e) {
    if (StreamIoCode(e) == kIoSharingViolation) {
        const std::string lockName = LockFileNameOf(path);
        const std::string holder =
            LockHeldByThisProcess(lockName) ? std::string() : LockHolderOf(lockName);
        if (!holder.empty()) return "filen er i brug af " + holder;
    }
    return StoreFailureCause(e);
}

}  // namespace

// --- TLbNrDlg ---

void TLbNrDlg::SetFolder(const std::string& dir) {
    folder_ = AddBackSlash(dir);
}

bool TLbNrDlg::Execute() {
    RunNumberDialogRunner* runner = InstalledPort<RunNumberDialogRunner>();
    if (!runner) return false;
    const std::optional<std::string> chosen = runner->Run(FileName, Operations(), Position);
    if (!chosen) return false;
    FileName = *chosen;
    return true;
}

std::string TLbNrDlg::NameOfNumber(int n) const {
    return WithoutLastChar(FileName) + std::to_string(n);
}

std::string TLbNrDlg::FullName(int n) const {
    return folder_ + NameOfNumber(n);
}

void TLbNrDlg::ReadComment(TLbNrEntry& entry) {
    const std::string path = FullName(entry.Number);
    const PathPresence there = RunNumberFile(path);
    if (there.CannotTell()) {
        // A file that cannot be seen is no number that is free: the number stays, and the
        // user is told.
        ShowFileFailure(CannotTellText("Filen", path, there.Errno), path);
        entry.Comment.clear();
        return;
    }
    if (!there.Present()) {
        entry.Number = -1;
        return;
    }
    std::unique_ptr<TPrvdLbnrKommentarObj> block;
    try {
        block = ReadLbnrKommentar(path);
    } catch (const std::exception& e) {
        // A comment that cannot be read (a read fault, damage) is no comment the file lacks: the
        // number stays, and the user is told, so the empty text shown is not taken for it.
        ShowFileFailure("Kommentaren til løbenummer " + std::to_string(entry.Number) + " i filen " +
                            path + " kan ikke læses, fordi " + CommentFailureCause(path, e) + ".",
                        path);
        entry.Comment.clear();
        return;
    }
    entry.Comment = block ? block->GetKommentar() : DefaultComment(path);
}

void TLbNrDlg::WriteComment(TLbNrEntry& entry) {
    entry.Failed = false;
    const std::string path = FullName(entry.Number);
    TPrvdLbnrKommentarObj block;
    block.SetKommentar(entry.Comment);
    std::string cause = "filen er beskadiget";
    try {
        // Only into the run number's file there is: a file another user deleted meanwhile is
        // not made again as a file holding nothing but the comment.
        if (RewriteLbnrKommentar(path, block)) {
            CommentWritten(entry);
            return;
        }
    } catch (const ESDFileNotFound&) {
        ShowFileFailure("Kommentaren til løbenummer " + std::to_string(entry.Number) +
                            " kunne ikke gemmes i filen " + path +
                            ", fordi filen ikke findes længere. En anden bruger kan have slettet "
                            "løbenummeret.",
                        path);
        entry.Number = -1;
        entry.Comment.clear();
        return;
    } catch (const std::exception& e) {
        cause = CommentFailureCause(path, e);
    }
    ShowFileFailure("Kommentaren til løbenummer " + std::to_string(entry.Number) +
                        " kunne ikke gemmes i filen " + path + ", fordi " + cause + ".",
                    path);
    entry.Failed = true;
}

void TLbNrDlg::CopyRunNumber(int fromNumber, TLbNrEntry& entry) {
    entry.Failed = false;
    const std::string target = FullName(entry.Number);
    const CopyOutcome copy = CheckedCopy(FullName(fromNumber), target, CopyTarget::NewOnly);
    if (copy.TargetExists) {
        // Made by someone else since the list was read: that file is left as it is.
        ShowFileFailure("Løbenummer " + std::to_string(entry.Number) + " findes allerede i filen " +
                            target + " og bliver ikke overskrevet.",
                        target);
        entry.Failed = true;
        return;
    }
    if (!copy.Copied) {
        ShowFileFailure(copy.Cause, target);
        entry.Number = -1;
        return;
    }
    entry.Copied = true;
    WriteComment(entry);
}

void TLbNrDlg::DeleteRunNumber(TLbNrEntry& entry) {
    entry.Failed = false;
    const std::string path = FullName(entry.Number);
    const PathPresence there = RunNumberFile(path);
    if (there.CannotTell()) {
        ShowFileFailure(CannotTellText("Filen", path, there.Errno), path);
        entry.Failed = true;
        return;
    }
    if (there.Present()) {
        // A customer another user has open is not deleted under its user; the customer open in
        // this program is its own user's.
        const std::string lockName = LockFileNameOf(path);
        TLockHandle lock;
        if (!LockHeldByThisProcess(lockName)) {
            const LockAttempt attempt = TryLockCustomerFile(lockName, lock);
            if (!attempt.Taken) {
                ShowFileFailure(attempt.InUse ? "Filen " + path +
                                                    " er låst af en anden bruger og kan ikke "
                                                    "slettes!"
                                              : "Filen " + path + " kan ikke slettes, fordi " +
                                                    IoCodeText(attempt.IoCode) + ".",
                                path);
                entry.Failed = true;
                return;
            }
        }
        if (!EraseFile(path)) {
            const int code = IoCodeFromErrno(errno);
            ShowFileFailure("Filen " + path + " kan ikke slettes, fordi " + IoCodeText(code) + ".",
                            path);
            entry.Failed = true;
            return;
        }
    }
    entry.Number = -1;
    entry.Comment.clear();
}

TLbNrOperations TLbNrDlg::Operations() {
    TLbNrOperations ops;
    ops.ReadComment = [this](TLbNrEntry& e) { ReadComment(e); };
    ops.WriteComment = [this](TLbNrEntry& e) { WriteComment(e); };
    ops.CopyRunNumber = [this](int from, TLbNrEntry& e) { CopyRunNumber(from, e); };
    ops.DeleteRunNumber = [this](TLbNrEntry& e) { DeleteRunNumber(e); };
    return ops;
}

std::string TLbNrDlg::DefaultComment(const std::string&) const {
    return {};
}

void TLbNrDlg::CommentWritten(const TLbNrEntry&) {}

// --- TLbNrValgCore ---

TLbNrValgCore::TLbNrValgCore(TLbNrOperations operations) : ops_(std::move(operations)) {}

void TLbNrValgCore::ReadEntry(int number) {
    TLbNrEntry& e = entries_[number - 1];
    e = TLbNrEntry{number, {}};
    if (ops_.ReadComment) ops_.ReadComment(e);
}

void TLbNrValgCore::SetFileName(const std::string& name) {
    fileName_ = name;
    for (int n = kFirstRunNumber; n <= kLastRunNumber; ++n) ReadEntry(n);
    const char last = name.empty() ? '0' : name.back();
    Select(last >= '1' && last <= '9' ? last - '0' : 0);
}

std::string TLbNrValgCore::GetFileName() const {
    return WithoutLastChar(fileName_) + (selected_ > 0 ? std::to_string(selected_) : "");
}

std::string TLbNrValgCore::Caption() const {
    return "Løbenummer for kundenr. " + KundenummerOfFileName(fileName_);
}

std::vector<TLbNrValgCore::Item> TLbNrValgCore::Items() const {
    std::vector<Item> items;
    for (const TLbNrEntry& e : entries_)
        if (e.Number != -1)
            items.push_back({e.Number, " " + std::to_string(e.Number) + " " + e.Comment});
    // The list box sorts by text; a blank and one digit first keeps run-number order.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.Text < b.Text; });
    return items;
}

const TLbNrEntry& TLbNrValgCore::Entry(int number) const {
    static const TLbNrEntry none;
    return number >= kFirstRunNumber && number <= kLastRunNumber ? entries_[number - 1] : none;
}

void TLbNrValgCore::Select(int number) {
    selected_ = Entry(number).Number == -1 ? 0 : number;
    deleteEnabled_ = selected_ != 1;
}

bool TLbNrValgCore::NewEnabled() const {
    return Items().size() < static_cast<std::size_t>(kLastRunNumber);
}

std::vector<int> TLbNrValgCore::FreeNumbers() const {
    std::vector<int> free;
    for (int n = 2; n <= kLastRunNumber; ++n)
        if (Entry(n).Number == -1) free.push_back(n);
    return free;
}

int TLbNrValgCore::PreselectedNew() const {
    const std::vector<int> free = FreeNumbers();
    if (free.empty()) return 0;
    if (Entry(kLastRunNumber).Number != -1) return free.front();
    int highest = 1;
    for (int n = 2; n <= kLastRunNumber; ++n)
        if (Entry(n).Number != -1) highest = n;
    return highest + 1;
}

bool TLbNrValgCore::AddNew(int number, const std::string& comment) {
    editToRetry_ = false;
    const std::vector<int> free = FreeNumbers();
    if (std::find(free.begin(), free.end(), number) == free.end()) return false;
    TLbNrEntry& e = entries_[number - 1];
    e = TLbNrEntry{number, comment};
    if (ops_.CopyRunNumber) ops_.CopyRunNumber(selected_, e);
    if (e.Number == -1) return false;
    if (e.Failed) {
        // The number's file is there, but not with this comment: listed as the file says. A
        // copy this command made keeps the comment for another try.
        const bool copied = e.Copied;
        ReadEntry(number);
        if (copied && Entry(number).Number != -1) {
            Select(number);
            editToRetry_ = true;
            retryComment_ = comment;
        }
        return false;
    }
    Select(number);
    return true;
}

bool TLbNrValgCore::EditComment(const std::string& comment) {
    editToRetry_ = false;
    if (selected_ == 0) return false;
    TLbNrEntry& e = entries_[selected_ - 1];
    const std::string before = e.Comment;
    e.Comment = comment;
    if (ops_.WriteComment) ops_.WriteComment(e);
    if (e.Number == -1) {
        selected_ = 0;
        deleteEnabled_ = false;
        return false;
    }
    if (e.Failed) {
        e.Failed = false;
        e.Comment = before;  // the file keeps it
        editToRetry_ = true;
        retryComment_ = comment;
        return false;
    }
    Select(e.Number);
    return true;
}

std::string TLbNrValgCore::DeleteQuestion() const {
    return "Skal løbenummer " + std::to_string(selected_) + " slettes?";
}

bool TLbNrValgCore::DeleteSelected() {
    if (selected_ == 0) return false;
    TLbNrEntry& e = entries_[selected_ - 1];
    if (ops_.DeleteRunNumber) ops_.DeleteRunNumber(e);
    if (e.Number != -1) {
        e.Failed = false;
        return false;
    }
    const std::vector<Item> items = Items();
    selected_ = items.empty() ? 0 : items.front().Number;
    deleteEnabled_ = false;
    return true;
}

}  // namespace lyro::app
