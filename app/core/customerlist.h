#pragma once
// The rules of the customer list window without the window: which list file it shows, how it
// loads and rebuilds that list from the customer files on disk, the column layout and the cell
// texts, sorting by a header button and the saved sort, the keyboard jump, the search, the
// marks, the run numbers of a customer, the file name an OK gives, the entry update after a
// save and the lines of the printed list. The Qt window shows what this class says and
// forwards the user's actions to it.
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/customerports.h"
#include "app/core/messages.h"
#include "store/prvd/kundelist.h"
#include "store/util/port.h"
#include "store/util/sysutil.h"

namespace lyro::app {

class FileLocks;
class PreparedCopy;
class TLockHandle;
struct FileCopy;
struct ListCommand;
struct ListCommandRecord;
struct RecordFile;
struct SettledMark;
struct DeleteRequest;
struct ArchiveSurvey;

// The progress dialog a rebuild of the archive list shows while it checks the entries. With
// nothing installed nothing is shown.
class CustomerListProgress {
  public:
    virtual ~CustomerListProgress() = default;
    virtual void Show(const std::string& caption) = 0;
    // Position of total.
    virtual void SetProgress(int position, int total) = 0;
    virtual void Hide() = 0;
};

// The gauge of the progress dialog after SetProgress(value, total): value/total in percent,
// rounded; a result above 100, or a total of 0 or less, leaves the gauge at current.
int ProgressPercent(int value, int total, int current);

// The run-number selection the OK asks for when a customer has several files: the items of
// RunNumberList, the caption, single or multiple choice, the delete rule; the chosen digits,
// or nothing when cancelled. With nothing installed the choice is cancelled.
class RunNumberChooser {
  public:
    virtual ~RunNumberChooser() = default;
    virtual std::optional<std::string> Choose(const std::vector<std::string>& items,
                                              const std::string& caption, bool multiple,
                                              bool deleteRule) = 0;
};

// The choice among a customer's kept copies (keptcopies.h) the menu's "Bevarede kopier..."
// offers: the caption, the text above the list, one item per copy; the index chosen, or nothing
// when cancelled. With nothing installed the choice is cancelled.
class KeptCopyChooser {
  public:
    virtual ~KeptCopyChooser() = default;
    virtual std::optional<int> Choose(const std::string& caption, const std::string& text,
                                      const std::vector<std::string>& items) = 0;
};

// The list modes.
constexpr int kLocalList = 1;
constexpr int kArchiveList = 2;

// The results GetResult gives.
constexpr int kListChosen = 0;
constexpr int kListCancelled = -1;
constexpr int kListGotoLocal = 1;
constexpr int kListGotoArchive = 2;

// The first header button's tag; the buttons are tagged 101 to 108.
constexpr int kFirstHeadTag = 101;
constexpr int kHeadButtonCount = 8;

// The column kinds (0 to 8) and the layouts' masks.
constexpr unsigned kLocalColumnMask = 0x7D;
constexpr unsigned kArchiveColumnMask = 0x185;

// The arrow glyphs of the header buttons.
inline constexpr const char* kGlyphAscending = "PILNED";
inline constexpr const char* kGlyphDescending = "PILOP";
inline constexpr const char* kGlyphNone = "TOMPIL";

// One column of the layout: its kind (-1 for the mark column), width and header text.
struct ListColumn {
    int Kind = -1;
    int Width = 0;
    std::string Header;
    // The header button over the column: its left edge from the grid's left edge and width.
    int ButtonLeft = 0;
    int ButtonWidth = 0;
};

struct ListLayout {
    std::vector<ListColumn> Columns;
    int WindowWidth = 0;
};

// The error codes ShowError shows, of the window and of its customer commands.
constexpr int kErrLocalWrite = 1;
constexpr int kErrReadList = 2;
constexpr int kErrReadArchiveList = 3;
constexpr int kErrNoCustomer = 10;
constexpr int kErrDeleteEntry = 20;
constexpr int kErrDeleteFile = 21;
constexpr int kErrCopy = 40;
constexpr int kErrArchiveWrite = 50;
constexpr int kErrOnlyLocal = 60;
constexpr int kErrOnlyArchive = 61;
constexpr int kErrArchiveMismatch = 70;
constexpr int kErrMakeFolder = 72;
// The text of an error code ("" for a code outside the table).
std::string ListErrorText(int code);

// Why a list file cannot be read, when the system said so (an input-output error, no access):
// "Kundelisten <path> kan ikke læses, fordi ...". Empty for a list another user holds and for a
// damaged one, which have texts of their own.
std::string ListUnreadableText(const std::string& path, const std::exception& e);

// Why a folder cannot be listed (FindFiles), as a sentence: "Mappen <folder> kan ikke læses,
// fordi ...". A folder that cannot be listed is never told as one without files.
std::string FolderUnreadableText(const ListingFailure& failure);

// The key a customer file is listed under: its name without folder, cut before the first ".",
// in upper case ("ab12.9D1" gives "AB12"). The rebuild and the update after a save both key
// their entries so, or one customer would be listed twice.
std::string KundeIdOfFile(const std::string& fileName);

// Whether the archive list in the archive folder holds the customer (false when there is no
// list or it cannot be read).
bool ArchiveListHolds(const std::string& archiveDir, const std::string& kundeId);
// Whether a list command on the customer did not end: its record lies beside the command's
// lock in the archive's year folder, or the archive list shows its mark "@@@"; or a note of a
// claim another user's Nej handed on lies there (its user is told of it). A record or list
// whose status call fails may be there (yes: the settling names why); a list that cannot be read
// tells nothing here (no second wait in an open): the next list command names why.
bool ListCommandUnfinished(const std::string& archiveDir, const std::string& archiveYearDir,
                           const std::string& kundeId);
// Why a customer the local data folder no longer holds cannot be opened: another user has
// moved it to the archive (archived) or deleted it.
std::string CustomerGoneText(const std::string& kundeId, bool archived);

// The header text of a column kind ("Undefined" outside the table).
std::string ColumnHeader(int kind);
// The name of a kind in the column dialog ("" for kinds that never show).
std::string ColumnDialogName(int kind);
// The text of an entry's cell in a column of the kind.
std::string ColumnText(const TPrvdKundeBlockObj& entry, int kind);
// The sort kind of a saved SortKey tag, and the tag written back for a sort kind.
int SortKindOfTag(int tag);
int TagOfSortKind(int kind);
// Text padded with blanks on the right to width; a longer text is kept whole.
std::string PadRight(const std::string& text, int width);

// The run-number selection dialog's rules. An item "digit#comment" as shown in the list.
std::string RunNumberItemText(const std::string& item);
// The digits of the chosen items (indexes into items, in list order).
std::string RunNumberChoice(const std::vector<std::string>& items, std::vector<int> chosen);
// The delete rule: true when the choice must be refused (run number 1 without all others).
bool RunNumberDeleteRefused(const std::string& chosenDigits, int itemCount);
inline constexpr const char* kRunNumberOneDeleteText =
    "L\xC3\xB8"
    "benummer 1 kan kun slettes, hvis ALLE l\xC3\xB8"
    "benumre slettes";

class TKundeValgCore {
  public:
    // Reads the settings, derives the list paths (creating the archive-year folder when the
    // archive folder is missing) and starts with an empty list.
    explicit TKundeValgCore(const CustomerListArgs& args);
    TKundeValgCore(const TKundeValgCore&) = delete;
    TKundeValgCore& operator=(const TKundeValgCore&) = delete;

    // The window over which messages are shown.
    void SetOwner(MessageOwner owner) { owner_ = owner; }

    const std::string& LocalListPath() const { return localListPath_; }
    // Empty when there is no archive.
    const std::string& ArchiveListPath() const { return archiveListPath_; }
    bool HasArchive() const { return !archiveListPath_.empty(); }
    bool LbNrList() const { return lbNrList_; }

    // Mode 1 (local) or 2 (archive): the columns, the result reset, then the list loaded,
    // laid out and sorted.
    void PrepareList(int mode, int year, const std::string& yearDigit);
    int Mode() const { return mode_; }
    const std::string& CurrentListPath() const;
    std::string Caption() const;
    int HelpContext() const;

    // Reads the current list file (a missing file gives an empty list); false after error 2
    // (the list's header is refused), after the busy text (another user holds the list past the
    // wait; not shown by a window made for an entry update, whose update answers with it), or
    // after the message that the file is damaged (any other failure to read it). The grid's rows
    // then show the list in the current order, unmarked (as after FillGrid).
    bool LoadList();
    bool HasEntries() const { return hasEntries_; }
    // The last load met a list file it cannot read, damaged or with its header refused (its
    // message has been shown); nothing is written to it then but a rebuild the user asks for.
    bool ListDamaged() const { return listDamaged_; }
    // The last load found the list held by another user past the wait.
    bool ListBusy() const { return listBusy_; }
    // The last command or rebuild met a list another user holds and said so.
    bool BusyShown() const { return busyShown_; }
    int RowCount() const { return static_cast<int>(view_.size()); }
    const TPrvdKundeListObj& List() const { return list_; }
    // The entry a grid row shows (nullptr outside the grid). The grid shows a sorted view of
    // the list; the list itself keeps the order it was read in, and the commands find their
    // customer in it by number.
    const TPrvdKundeBlockObj* RowEntry(int row) const;

    // The columns; gridLineWidth is added to each width for the window width. With measure
    // (a text's width in the grid's font) a date column is widened to show its widest date
    // whole ("00-00-0000", the fetch date with its time "00-00-0000 00:00") and a cell margin.
    ListLayout LayoutColumns(int gridLineWidth = 1,
                             const std::function<int(const std::string&)>& measure = {}) const;
    int ColumnCount() const { return columnCount_; }
    int ColumnKind(int column) const;
    // The column dialog's names of the current layout's columns.
    std::vector<std::string> ColumnDialogNames() const;

    // Sorts the grid's view of the entries and clears the marks.
    void FillGrid();
    // The text of a cell (column 0 is the mark).
    std::string CellText(int row, int column) const;

    // A click on the header button with the tag (102 to 108).
    void HeaderClicked(int tag);
    int SortKind() const { return sortKind_; }
    bool SortDescending() const { return sortDesc_; }
    int SortButtonTag() const { return sortTag_; }
    // The glyph the button with the tag shows.
    std::string ButtonGlyph(int tag) const;
    // Writes SortKey and SortDesc to the registry (the window's closing).
    void SaveSortSettings() const;

    // The keyboard jump: the row to make current, or -1 when nothing matches.
    int JumpToInitial(const std::string& typed, int currentRow);
    // The first row from fromRow whose text of the kind (0 or 2) holds text, or -1.
    int FindText(const std::string& text, int kind, int fromRow) const;
    // A new search dialog: its first "Find next" starts from the top.
    void StartSearchDialog() { searched_ = false; }
    // The search dialog's two buttons: the row found, or -1 after the message.
    int Search(const std::string& text, int kind, bool next, int currentRow);

    void ToggleMark(int row);
    void ClearMarks();
    bool IsMarked(int row) const;
    std::vector<int> MarkedRows() const;

    // "digit#comment" items of the customer's files of the year, sorted. With failure, a year
    // folder that cannot be listed is named there (the list is then empty).
    std::vector<std::string> RunNumberList(const std::string& kundeId,
                                           ListingFailure* failure = nullptr) const;

    // OK on the row: true when the window closes (its result is then set). A customer that
    // has left the local list or whose files are gone (another user archived or deleted it) is
    // named with the cause, and the list is read again (TakeListReloaded).
    bool OkClicked(int row);
    // Whether the list was read again since the last call, so the grid is filled anew.
    bool TakeListReloaded();
    // A double-click on a row (OK in the local list only).
    bool DoubleClicked(int row);
    void CancelClicked() { result_ = kListCancelled; }
    void GotoClicked(int mode) {
        result_ = mode == kArchiveList ? kListGotoArchive : kListGotoLocal;
    }
    int GetResult(std::string& fileName) const;

    // Rebuilds the current list from the customer files and writes the whole file; a list
    // another user holds past the wait, or a write that fails, is named in a message and the
    // file left as it was. However it ends, the grid's rows show the list as it then is.
    void RebuildList();
    // Writes one entry into the local list; false with entry.ErrorText on failure. After a load
    // that found the list busy, false with the busy text at once.
    bool UpdateCustomer(TPrvdKundeBlockObj& entry);

    // The lines of the printed list: the heading, the column heads, the rules and the
    // entries, in the current order. now is an OLE date.
    std::vector<std::string> PrintLines(double now) const;

    // Shows the error of the code with Extra (normal cursor, busy message hidden).
    void ShowError(int code, const std::string& extra);
    // Shows that a list file is damaged (the exception's message names it).
    void ShowDamaged(const std::exception& e);
    // Shows that another user holds the list file (normal cursor, busy message hidden).
    void ShowListBusy();

    // --- The customer commands (customerarchive.cpp, customerarchive.h) ---
    // The menu items tagged 1000 (archive), 1001 (fetch), 1002 (release) and 1003 (delete):
    // the command for every marked row in grid order, or for the customer of currentRow when
    // none is marked; the list is reloaded and the grid refilled afterwards.
    void miHandleKundeClick(int tag, int currentRow);
    // Moves the customer's files and entry from the data folder to the archive.
    void ArchiveCustomer(const std::string& kundeId);
    // Copies the customer's files from the archive and marks it taken out by the operator.
    void FetchCustomer(const std::string& kundeId);
    // Clears the operator's mark in the archive list; the local files stay.
    void ReleaseCustomer(const std::string& kundeId);
    // Deletes files of the customer: several when more than one row is marked, yesToAll shared
    // by one command's customers, choice -1 (ask) or the choice made once for several.
    void DeleteCustomer(const std::string& kundeId, bool several, bool& yesToAll, int choice);
    // The menu's "Bevarede kopier...": the kept copies of the customer of currentRow in the
    // current list's folder (the data folder or the archive), one chosen and brought back
    // (RestoreKept); none, or a folder that cannot be listed, is said in a box.
    void ShowKeptCopies(int currentRow);
    // Brings the kept copy back over the customer's file (the file in its place kept first
    // unless it holds the same bytes), under the customer's lock and, in the archive, the
    // command's; asked first. Whether it was brought back (false after the box that says why).
    bool RestoreKept(const std::string& kundeId, const std::string& keptPath);
    // Shows the question of the number with its values (buttons 0: the table's buttons); the
    // modal result.
    // after: a paragraph of the program's own after the table's text ("" none).
    int ShowQuestion(int number, const std::vector<std::string>& values, TMsgDlgButtons buttons = 0,
                     const std::string& after = {});
    // The upper-case operator the commands compare the archive marks with.
    std::string OperatorId() const;
    // Settles the customer's list command that did not end (ListCommandUnfinished) as the next
    // command would, before the customer is opened; false when it stays unsettled (its box or
    // message has said why).
    bool SettleBeforeOpen(const std::string& kundeId);

  private:
    // The lock an archive or a fetch holds while its mark "@@@" stands in the archive list (a
    // release and a delete in the archive take it too): the customer's lock file in the
    // archive's year folder. A mark whose lock is free belongs to a command that is gone.
    std::string CommandLockName(const std::string& kundeId) const;
    // Where a command keeps what its mark replaced while the mark stands: beside its lock.
    std::string MarkRecordName(const std::string& kundeId) const;
    // Takes it into handle; false after the message naming who holds it.
    bool TakeCommandLock(const std::string& kundeId, TLockHandle& handle);
    // Reads the archive list into archive (no file: empty); false after the message that names
    // the list and why it cannot be read.
    bool ReadArchiveList(TPrvdKundeListObj& archive);
    // The opening every list command shares, by customer number: the list it must run from
    // checked (mode kLocalList or kArchiveList, 0 for either), the command's lock taken, the
    // archive list read into cmd and a mark "@@@" whose command is gone settled; false after
    // the message.
    bool BeginCommand(ListCommand& cmd, int mode);
    // Takes the lock of each customer file before the command's first change; false after the
    // question naming who has one open, or the lock routine's own message.
    bool LockCustomerFiles(ListCommand& cmd, const std::vector<std::string>& files, int question);
    // The fetch's steps. The customer's archive entry, when it is free to fetch (entry takes
    // it); false after the message or the question that says who holds it.
    bool FetchableEntry(ListCommand& cmd, TPrvdKundeBlockObj& entry);
    // The customer's files in the archive's year folders, each with its target in the data
    // folder (whose year folders are made); false after the message (none is a refusal too).
    bool ArchiveCopiesToFetch(ListCommand& cmd, std::vector<FileCopy>& fetched);
    // Whether the data folder holds any of the fetch's targets (exists); false after the
    // message when one of them cannot be seen.
    bool SeeLocalCopies(const std::vector<FileCopy>& fetched, bool& exists);
    // Notes what each target holds (Before) and, when the data folder holds any of them
    // (exists), asks to overwrite, naming where the local copies that differ from their prepared
    // copy (Copy) are kept (keep: those); false when the answer is not Ja.
    bool AskOverLocalCopies(ListCommand& cmd, std::vector<FileCopy>& fetched, bool exists,
                            double now, std::vector<std::string>& keep);
    // Puts the prepared copies in place (a failure is settled from the record), writes the
    // local entry, replaces the mark and leaves what the fetch brought (WriteFetched).
    void PlaceFetchedCopies(ListCommand& cmd, std::vector<PreparedCopy>& prepared,
                            TPrvdKundeListObj& local, TPrvdKundeBlockObj& entry);
    // The archive's files a local archive replaces (its listing failure, a mismatch with the
    // list and another's claim refused by their messages) and, when it has any, the question
    // whether to overwrite them, naming where the versions nothing proves superseded are kept
    // (keep: those); false unless the archive goes on.
    bool AskOverArchiveCopies(ListCommand& cmd, const TPrvdKundeBlockObj& e,
                              std::vector<FileCopy>& copies, double now,
                              std::vector<std::string>& keep);
    // The archive's files an archive's copies replace that nothing proves superseded: present,
    // of other bytes than the local file, and not what this data folder fetched under the claim
    // of the moment claim (ReadFetched). Each copy's Before takes its target's fingerprint.
    std::vector<std::string> UnprovedArchiveVersions(const std::string& kundeId,
                                                     std::vector<FileCopy>& copies, double claim);
    // Leaves the record of the command (what the mark replaces, the data folder's identity and
    // what each copy's target holds before it and will hold after it, the copies prepared
    // already) beside the command's lock,
    // then marks entry "@@@" in the archive list; false after the message ("Kunde ID ... kan ikke
    // <verb>, ..."), with no record left where the mark could not be written.
    bool PlaceMark(ListCommand& cmd, char command, const std::string& verb,
                   const TPrvdKundeBlockObj& entry, const std::vector<FileCopy>& copies);
    // The closing of a mark: the archive list takes entry (nullptr: the entry goes) and the
    // record goes; false after error 50, with mark and record left for the next command.
    bool CloseMark(ListCommand& cmd, TPrvdKundeBlockObj* entry);
    // Settles the customer's mark "@@@" (held under the command's lock) for the user whose
    // command it was, from the record it left beside its lock, in the data folder it worked in
    // (refused, the claim left, when that folder cannot be proved from here). A mark without a
    // usable record is shown to the user (SettleUnknownMark).
    SettledMark SettleMark(ListCommand& cmd);
    // The settling of a mark whose record is at hand (read back, or the live command's own
    // when it fails after its mark stood): one decision for a command that died and one that
    // failed.
    SettledMark SettleRecorded(ListCommand& cmd, const ListCommandRecord& r,
                               TPrvdKundeBlockObj& entry);
    // A command that fails after its mark stood leaves its outcome to the settling of its own
    // record, as the next command would settle it had it died there.
    void SettleFailedCommand(ListCommand& cmd);
    // A record whose data folder cannot be proved from here: the box names what is seen and
    // what the command's folder may hold; its default keeps the mark. Nej: the customer is the
    // asking user's as fetched when that user's folder holds a copy (the archive's differing
    // copies kept beside them), else freed in the archive, the command's folder's copy left
    // out of it (named).
    SettledMark SettleUnproved(ListCommand& cmd, const ListCommandRecord& r,
                               TPrvdKundeBlockObj& entry);
    // A fetch whose local files the record cannot tell apart (changed where a file was before,
    // or unreadable): the box names them; its default keeps the mark. Nej: the claim stays with
    // the fetcher over the folder as it is, nothing overwritten, the archive's differing copies
    // kept beside them.
    SettledMark SettleInDoubt(ListCommand& cmd, const ListCommandRecord& r,
                              TPrvdKundeBlockObj& entry, const std::vector<std::string>& doubtful);
    // Makes a fetch's copies of the files (each under its lock, checked against the record);
    // false after the message.
    bool MakeFetchCopies(ListCommand& cmd, const ListCommandRecord& r,
                         const std::vector<const RecordFile*>& files);
    // How a command keeps a file beside itself: by a checked copy (KeepBeside), or, for a file
    // its renames replace next, by a second name of its bytes where the file system makes one
    // (KeepGivingWay).
    enum class KeptBy { Copy, SecondName };
    // Keeps each file beside itself under its dated name (KeptName) for the moment when; false
    // after error 40 naming the copy that could not be made. known[i], when there is one, is
    // files[i]'s fingerprint taken under the file's lock.
    bool KeepArchiveCopies(const std::vector<std::string>& files, double when,
                           KeptBy by = KeptBy::Copy, const std::vector<std::string>& known = {});
    // A fetch is finished for the fetcher when a copy landed over a file the folder held or
    // every copy landed (the copies that did not land are made); undone when nothing of the
    // folder was replaced and some copy is missing; in doubt when a file cannot be told apart.
    SettledMark SettleFetch(ListCommand& cmd, const ListCommandRecord& r, TPrvdKundeBlockObj& entry,
                            bool mine);
    // An archive is finished when every copy is whole and no local file changed after the
    // mark; else undone, removing only the copies it made, or, where the archive cannot be
    // put back or holds the only copy of a removed file, kept as fetched by the archiving user.
    SettledMark SettleArchive(ListCommand& cmd, const ListCommandRecord& r,
                              TPrvdKundeBlockObj& entry, bool sameFolder);
    // The steps of SettleArchive: what became of the record's local files and their copies
    // (false after the message of a file that cannot be read or a folder that cannot be listed);
    // the finish (the local files go, each under its lock); the undo's end (the entry as before
    // the mark); and the customer kept as fetched by the archiving user.
    bool SurveyArchive(ListCommand& cmd, const ListCommandRecord& r, ArchiveSurvey& seen);
    SettledMark FinishArchive(ListCommand& cmd, const ListCommandRecord& r,
                              TPrvdKundeBlockObj& entry, const std::vector<std::string>& present,
                              bool sameFolder);
    SettledMark RestoreBeforeArchive(ListCommand& cmd, const ListCommandRecord& r,
                                     TPrvdKundeBlockObj& entry,
                                     const std::vector<std::string>& present);
    SettledMark KeepArchivedAsFetched(ListCommand& cmd, const ListCommandRecord& r,
                                      TPrvdKundeBlockObj& entry,
                                      const std::vector<std::string>& present);
    // The question naming the copies seen from here, their times and the mark's; its default
    // keeps the mark. No: the customer becomes the user's as fetched, with the user's local
    // copy when there is one (the archive's differing copies kept beside them); under "Frigiv"
    // freed with the archive's version.
    SettledMark SettleUnknownMark(ListCommand& cmd, TPrvdKundeBlockObj& entry);
    // --- The delete (customerdelete.cpp) ---
    // Where a delete in the local list keeps its record while it runs, and the lock it holds
    // meanwhile: beside each other in the data folder.
    std::string LocalRecordName(const std::string& kundeId) const;
    std::string LocalCommandLockName(const std::string& kundeId) const;
    // Takes the local delete's lock of the customer into cmd and settles the record a local
    // delete of the customer left when it was cut off (SettleRecorded); false after the message
    // (the lock held elsewhere, a record that cannot be settled now).
    // finished: the settling finished a delete of the customer (its box said so).
    bool SettleLocalDelete(ListCommand& cmd, bool* finished = nullptr);
    // Settles every record a local delete left in the data folder (the rebuild's first step);
    // false after the message of a folder that cannot be listed.
    bool SettleLocalDeletes();
    // The one decision of a delete from its record, for one that died and one that failed: in
    // the folder it deleted in, while the customer is listed and no file of it has gone yet it
    // never took place (its record goes, an archive mark gets back what it replaced); else it
    // is finished: each file still holding what it held when the delete began goes, a file
    // changed since, unreadable or held by another user stays, named, and the entry goes only
    // with its last file. A local record of a folder that cannot be proved the same changes
    // nothing there; a list that cannot tell whether the customer is listed leaves the record.
    SettledMark SettleDelete(ListCommand& cmd, const ListCommandRecord& r,
                             TPrvdKundeBlockObj& entry);
    // The steps of one delete, each false after its message (or a choice to stop): the list
    // read and the customer found, the choice of what to delete, the files (and the customer's
    // kept copies) found, the user's confirmation, every lock taken, and the delete itself.
    bool OpenDelete(ListCommand& cmd, DeleteRequest& d);
    bool ChooseDelete(DeleteRequest& d);
    bool FindDeleteFiles(ListCommand& cmd, DeleteRequest& d);
    bool ConfirmDelete(ListCommand& cmd, DeleteRequest& d, bool several, bool& yesToAll);
    bool LockDeleteFiles(ListCommand& cmd, DeleteRequest& d);
    bool RunDelete(ListCommand& cmd, DeleteRequest& d);
    // Leaves the delete's record (and in the archive its mark) before the first file goes.
    bool PlaceDeleteRecord(ListCommand& cmd, const DeleteRequest& d);
    // Where the record of a command whose claim another user's Nej handed on is kept (beside
    // the command's lock), so that the command's own user learns of it.
    std::string HandedOnName(const std::string& kundeId) const;
    // Where the note of a Nej to a mark without a record is kept (beside the command's lock):
    // who answered it, from which folder, and what the archive held then.
    std::string HandedOnUnknownName(const std::string& kundeId) const;
    // For the user whose command's claim was handed on by another user's Nej: from the very
    // folder the command worked in (a record's), or, for a mark without a record, from a folder
    // other than the one that answered Nej that lists the customer (as no other user's) and
    // holds a version of it the archive neither holds nor held then: an edit there that the
    // archive does not hold is named, and where the customer is free the box offers to make it
    // the customer's again (the user's claim, the archive's differing copies kept). False when
    // the command stops there.
    bool SettleHandedOn(ListCommand& cmd);
    bool SettleHandedOnFetch(ListCommand& cmd, bool& named);
    bool SettleHandedOnUnknown(ListCommand& cmd);
    // The box of an edit handed on: how says how it was handed on; descended names the archive
    // files the edit came from and the bytes it came from (no copy of those is kept). Ja takes
    // the claim, the archive's other differing copies kept beside them, and drops the note.
    // False when the command stops there.
    bool OfferHandedOn(ListCommand& cmd, const std::string& note, const std::string& how,
                       const std::vector<std::string>& edited,
                       const std::vector<RecordFile>& descended);
    // Lists the entry in the local list of a data folder with the mark optOpr at optDato,
    // unless it is listed there; false after the message.
    bool ListLocally(const std::string& dataDir, const TPrvdKundeBlockObj& entry,
                     const std::string& optOpr, double optDato);
    // Takes the entry out of the local list of a data folder; false after the message.
    bool DropLocalEntry(const std::string& dataDir, const std::string& kundeId);
    // The customer's files in the year folders under root (lock files left out): true, or false
    // after the message that begins with lead ("Kunde ID 12345 kan ikke arkiveres.") and names
    // the folder that cannot be listed and why (ShowListingFailure); files is then empty.
    bool CustomerFilesIn(const std::string& root, const std::string& kundeId,
                         const std::string& lead, std::vector<std::string>& files);
    // A folder that cannot be listed: lead, "Mappen ... kan ikke læses, fordi ...", and that
    // nothing is changed.
    void ShowListingFailure(const std::string& lead, const ListingFailure& failure);
    // The archive's copy of a local file in a year folder ("" outside a year folder).
    std::string ArchiveTwin(const std::string& localFile) const;
    // Shows a list command's message that is not in the table (normal cursor).
    void ShowCommandText(const std::string& text, TMsgDlgType type = TMsgDlgType::mtWarning);
    // Whether the customer has a file of this program in the data folder or its subfolders
    // (has), or the folder that could not be listed.
    ListingFailure LocalFilesOf(const std::string& kundeId, bool& has) const;
    // Names why a listed customer cannot be opened any more, and reads the list again.
    void ShowCustomerGone(const std::string& kundeId);
    // Merges the customer files of folder and its digit-named sub-folders; the folder that could
    // not be listed stops it.
    ListingFailure Scan(const std::string& folder, int year);
    void Merge(const std::string& file, int year);
    // A customer file another program holds past the wait: named busy with its holder, and the
    // customer keeps the entry it had (or one under its number).
    void KeepBusyEntry(const std::string& file, int year);
    // Drops the archive entries none of whose run-number-1 files is found, or, when a folder
    // cannot be listed, none (the failure).
    ListingFailure PurgeArchive();
    // Keeps the customer in the list being rebuilt: as it was listed before, else under its
    // number with the year.
    void KeepListed(const std::string& key, int year);
    // The rebuild stopped by a folder that cannot be listed: said, the list file left as it was.
    void ShowRebuildFailure(const ListingFailure& failure);
    // The steps of RebuildList, each false after its message when the rebuild stops there. The
    // local list as listed before (rebuildPrevious_), its cut-off deletes settled first.
    bool ReadLocalListBeforeRebuild(const std::string& path, bool& listKnown);
    // The archive list read whole into list_ (listKnown), or left alone when it cannot be.
    bool ReadArchiveListBeforeRebuild(const std::string& path, bool& listKnown);
    // The archive's stale marks settled (the list read again after) and its entries without
    // files dropped.
    bool SettleArchiveBeforeRebuild(const std::string& path);
    // The folder scanned into list_ and the list file written.
    void WriteRebuiltList(const std::string& folder, const std::string& path);
    // Settles every mark "@@@" of list_ whose command is gone, each as a command would before it
    // acts (BeginCommand); whether there was any.
    bool SettleListedMarks();

    CustomerListArgs args_;
    MessageOwner owner_ = nullptr;
    std::string localListPath_;
    std::string archiveListPath_;
    bool lbNrList_ = true;
    int mode_ = kLocalList;
    int year_ = 0;
    std::string yearDigit_;
    int columnCount_ = 7;
    unsigned columnMask_ = kLocalColumnMask;
    std::array<int, 9> columnKinds_{};
    int sortKind_ = 0;
    bool sortDesc_ = false;
    int sortTag_ = 102;
    std::string lastTyped_ = "@";
    bool searched_ = false;
    bool hasEntries_ = false;
    bool listDamaged_ = false;
    bool listBusy_ = false;
    bool listReloaded_ = false;
    // A command met a list another user holds, and said so.
    bool busyShown_ = false;
    int result_ = kListChosen;
    std::string fileName_;
    // Sorts the grid's view of the list in the current order.
    void SortView();

    TPrvdKundeListObj list_;
    // The local list as it was before the rebuild under way.
    TPrvdKundeListObj rebuildPrevious_;
    // The grid's rows: indexes into list_ in the current sort order.
    std::vector<int> view_;
    std::vector<bool> marks_;
};

}  // namespace lyro::app
