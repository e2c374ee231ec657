#pragma once
// Opening files that several users share: an explicit sharing mode and, while another user
// holds the file, a retry once a second for a given number of seconds.
//
// Sharing modes become flock locks held while the file is open: deny-none opens take a shared
// lock, every other mode an exclusive one; a lock held by another open file (another process
// or another handle) is the sharing violation.
#include <cstddef>
#include <cstdint>
#include <string>

namespace lyro {

// Outcome of the last shared open (process-wide).
constexpr int kFileOk = 0;
constexpr int kFileInUse = 1;  // a sharing or access error
constexpr int kFileNotFound = 2;
int FileResult();
// Why the last shared open answered "in use", as an input-output code: 5 when the system
// refused the access itself (no permission, a read-only or immutable file), 32 when another
// open held the file; 0 after any other outcome. The user is told which (IoCodeText).
int FileResultCode();

// Sharing-mode index 0..11 -> open-mode byte: read $40 $30 $20 $10 (deny none, deny read,
// deny write, exclusive), write $41 $31 $21 $11, read-write $42 $32 $22 $12. The high bit
// of the index is ignored (128..139 act as 0..11); other indexes raise RunError:201.
std::uint8_t FileModeOf(int modeIndex);

// An untyped file: a name, a record size and, while open, a descriptor with its lock.
// Closing (or destroying) the object releases the lock.
class UntypedFile {
  public:
    UntypedFile() = default;
    explicit UntypedFile(std::string name) : name_(std::move(name)) {}
    ~UntypedFile();
    UntypedFile(UntypedFile&& other) noexcept;
    UntypedFile& operator=(UntypedFile&& other) noexcept;
    UntypedFile(const UntypedFile&) = delete;
    UntypedFile& operator=(const UntypedFile&) = delete;

    // Names the file (closing it first when open).
    void Assign(std::string name);
    const std::string& Name() const { return name_; }
    // The path actually opened (separators normalised, case resolved); empty when closed.
    const std::string& OpenedPath() const { return openedPath_; }
    bool IsOpen() const { return fd_ >= 0; }
    int Handle() const { return fd_; }
    std::size_t RecordSize() const { return recordSize_; }

    // The following return an input-output code (0 ok, see iocode.h). Counts and positions
    // are in records. Without `done` a short read gives 100 and a short write 101.
    int BlockRead(void* buffer, std::size_t count, std::size_t* done = nullptr);
    int BlockWrite(const void* buffer, std::size_t count, std::size_t* done = nullptr);
    int Seek(std::int64_t record);
    int FilePos(std::int64_t& record) const;
    int FileSize(std::int64_t& records) const;  // whole records
    int Truncate();                             // at the current position
    int Flush();                                // to the disk (fsync)
    void Close();

  private:
    friend bool ResetFile(UntypedFile&, int, int, int);
    friend bool ResetFileWaiting(UntypedFile&, int, int, int&);
    friend bool RewriteFile(UntypedFile&, int, int);
    static bool Reset(UntypedFile& file, int recordSize, int modeIndex, int retries, int* waitMs);

    std::string name_;
    std::string openedPath_;
    int fd_ = -1;
    std::size_t recordSize_ = 128;
};

// Opens an existing file with the sharing mode of the index (reading, writing or both as the
// mode says). retries 0 makes one attempt; above 0, while the file is in use, waits for the
// next second and tries again, that many times. True when opened. FileResult: 0, 1 (in use),
// 2 (not found, no wait). Other input-output errors raise RunError with the code.
bool ResetFile(UntypedFile& file, int recordSize, int modeIndex, int retries);
// ResetFile that, while the file is in use, tries again at short intervals (through the
// installed sleeper) instead of at the turns of the second, until waitMs is spent; waitMs keeps
// what is left, so several opens of one operation share one budget. Every open spends the time
// that passes (the installed sleeper's steady time), at least what it slept, so its wait ends
// by its deadline however late a busy machine wakes it. A reader (deny none) polls every few
// milliseconds, opening the file anew as soon as a writer has renamed a new one over the name; a
// writer polls every 50 ms, and every few milliseconds once its intent is marked. An
// exclusive opener waiting this way marks its intent on the file, and shared openers waiting this
// way hold back while it is marked: readers that come and go cannot shut a writer out. Within a
// user action (ActionLockWait) the wait also ends when the action's budget is spent.
bool ResetFileWaiting(UntypedFile& file, int recordSize, int modeIndex, int& waitMs);
// One user action's wait for other users' locks (a Gem, an open): while an object lives, every
// waiting open of the thread (ResetFileWaiting) draws on its budget as well as on its own, so the
// steps of the action together wait no longer than the budget, and once it is spent each tries
// once and answers "in use". An action inside another draws on the outer one's budget, unless it
// is a new user action (a command the user gives while the outer one waits in a modal window):
// that one has a budget of its own, and the outer one's is as it left it afterwards.
class ActionLockWait {
  public:
    enum Kind { Step, NewUserAction };
    explicit ActionLockWait(int budgetMs, Kind kind = Step);
    ~ActionLockWait();
    ActionLockWait(const ActionLockWait&) = delete;
    ActionLockWait& operator=(const ActionLockWait&) = delete;
    // What is left of the budget the action draws on.
    int LeftMs() const;

  private:
    friend bool ResetFileWaiting(UntypedFile&, int, int, int&);
    // The action whose budget this one draws on (itself unless it is a step of an outer one).
    ActionLockWait& Owner();
    const ActionLockWait& Owner() const;
    int leftMs_;
    ActionLockWait* outer_;
    bool ownBudget_;
};

// Creates or truncates the file for reading and writing, letting others read and write it
// too (deny none: a shared lock); the same retries. A file that another open holds with a
// denying mode is in use and is left untouched (it is truncated only once the lock is ours).
// A missing directory is no "not found" case here: it raises RunError:2.
bool RewriteFile(UntypedFile& file, int recordSize, int retries);

// The seconds field of the current time of day (installed clock).
int CurSecond();
// Waits until the seconds field differs from lastSecond (through the installed sleeper),
// stores the new one and takes one from retries.
void WaitNextSecond(int& lastSecond, int& retries);

}  // namespace lyro
