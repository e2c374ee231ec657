#pragma once
// Run numbers: one customer may keep up to nine files of one year, 12345.9D1 to 12345.9D9,
// each with a comment block of its own. TLbNrDlg does the file work for the run-number
// dialog (read, write, copy and delete by number) and runs it; TLbNrValgCore holds the
// dialog's rules (the list, which buttons are enabled, the numbers "Ny" offers) so the Qt
// form only shows them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/util/port.h"

namespace lyro::app {

constexpr int kFirstRunNumber = 1;
constexpr int kLastRunNumber = 9;

// Where the dialog opens: centred on the screen or on the main window.
constexpr int kPositionScreenCenter = 4;
constexpr int kPositionMainFormCenter = 6;

// One run number passed between the dialog and its owner; Number -1: no such file. Failed: an
// operation could not change the file, which is as it was (its box has been shown).
struct TLbNrEntry {
    int Number = -1;
    std::string Comment;
    bool Failed = false;
    bool Copied = false;  // CopyRunNumber made the file (its comment may still have failed)
};

// The four operations the owner hands to the dialog; an empty one is skipped.
struct TLbNrOperations {
    std::function<void(TLbNrEntry&)> ReadComment;
    std::function<void(TLbNrEntry&)> WriteComment;
    std::function<void(int fromNumber, TLbNrEntry&)> CopyRunNumber;
    std::function<void(TLbNrEntry&)> DeleteRunNumber;
};

// Shows the dialog "Vælg løbenummer" for a file name with the operations at a position: the
// chosen file name, or nothing when cancelled. With nothing installed it is cancelled.
class RunNumberDialogRunner {
  public:
    virtual ~RunNumberDialogRunner() = default;
    virtual std::optional<std::string> Run(const std::string& fileName,
                                           const TLbNrOperations& operations, int position) = 0;
};

class TLbNrDlg {
  public:
    TLbNrDlg() = default;
    virtual ~TLbNrDlg() = default;
    TLbNrDlg(const TLbNrDlg&) = delete;
    TLbNrDlg& operator=(const TLbNrDlg&) = delete;

    // The current file's name without folder; after an OK the chosen run number's file.
    std::string FileName;
    int Position = kPositionScreenCenter;

    // The data-year folder; stored with a separator at the end.
    void SetFolder(const std::string& dir);
    const std::string& Folder() const { return folder_; }

    // Shows the dialog; true after OK, with FileName the chosen file's name.
    bool Execute();

    // FileName without its last character + n; Folder + that.
    std::string NameOfNumber(int n) const;
    std::string FullName(int n) const;

    // The comment of the entry's file (the default comment without a block); Number -1 when
    // the file does not exist.
    void ReadComment(TLbNrEntry& entry);
    // Writes the entry's comment into its file, which must be there. A file that is gone
    // (another user deleted the run number) is not made again: one box says so, and Number
    // becomes -1 with the comment empty. A write that fails otherwise shows one box naming the
    // file, the cause and, for a busy file, its holder; the entry stays, Failed set.
    void WriteComment(TLbNrEntry& entry);
    // Copies fromNumber's file to the entry's number, never over an existing file: a number
    // taken meanwhile is told and stays as it is (Failed, its own comment). A failed copy
    // names its cause in one box (a full disk as "Disken er fuld - Kopieringen afbrudt ...")
    // and the entry's Number becomes -1, no comment written; otherwise WriteComment follows.
    void CopyRunNumber(int fromNumber, TLbNrEntry& entry);
    // Deletes the entry's file: Number -1 and the comment empty (also when it is gone
    // already). A file whose customer lock another user holds is refused ("Filen ... er låst
    // af en anden bruger og kan ikke slettes!"), as is one the system will not delete (the
    // cause named): Failed, the entry as it was.
    void DeleteRunNumber(TLbNrEntry& entry);

    // The four operations bound to this object.
    TLbNrOperations Operations();

  protected:
    // The comment of a file without a comment block: empty.
    virtual std::string DefaultComment(const std::string& fullName) const;
    // Called after a comment was written: nothing.
    virtual void CommentWritten(const TLbNrEntry& entry);

  private:
    std::string folder_;
};

// The rules of the dialog "Vælg løbenummer".
class TLbNrValgCore {
  public:
    explicit TLbNrValgCore(TLbNrOperations operations = {});

    // The given file's name: every run number read, the list filled, its run number selected.
    void SetFileName(const std::string& name);
    // The given name without its last character + the selected number.
    std::string GetFileName() const;
    // "Løbenummer for kundenr. " + the customer number.
    std::string Caption() const;

    // The list items (" " + number + " " + comment) of the existing run numbers, in order.
    struct Item {
        int Number = 0;
        std::string Text;
    };
    std::vector<Item> Items() const;
    const TLbNrEntry& Entry(int number) const;
    // The selected number (0: none); selecting sets the delete button by the rule.
    int Selected() const { return selected_; }
    void Select(int number);

    bool NewEnabled() const;
    bool DeleteEnabled() const { return deleteEnabled_; }

    // The numbers "Ny" offers (2..9 not existing, ascending) and the one it preselects (the
    // one after the highest existing of 2..9; the lowest free one when 9 exists).
    std::vector<int> FreeNumbers() const;
    int PreselectedNew() const;
    // "Ny" with OK: a copy of the selected run number as number with the comment. False
    // (nothing done) for a number not offered; true when the new run number was made with its
    // comment (then selected). A number whose file appeared meanwhile is listed as it is. A copy
    // made whose comment could not be written is listed as its file says and selected, the
    // comment kept for another try (EditToRetry).
    bool AddNew(int number, const std::string& comment);
    // "Rediger" with OK: the selected run number's comment written; false when it failed (the
    // entry keeps its comment). A run number whose file is gone leaves the list (nothing
    // selected).
    bool EditComment(const std::string& comment);
    // The last EditComment or AddNew could not write its comment and its run number stays: the
    // edit dialog stays, or opens, with the text typed (RetryComment), for another try.
    bool EditToRetry() const { return editToRetry_; }
    const std::string& RetryComment() const { return retryComment_; }
    // "Skal løbenummer " + selected + " slettes?"
    std::string DeleteQuestion() const;
    // "Slet" answered Yes; true when the file is gone (the first item is then selected and
    // "Slet" disabled).
    bool DeleteSelected();

  private:
    void ReadEntry(int number);

    TLbNrOperations ops_;
    std::string fileName_;
    TLbNrEntry entries_[kLastRunNumber];
    int selected_ = 0;
    bool deleteEnabled_ = false;
    bool editToRetry_ = false;
    std::string retryComment_;
};

}  // namespace lyro::app
