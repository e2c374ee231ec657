#include "store/util/fileshare.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "store/util/bytelock.h"
#include "store/util/clock.h"
#include "store/util/exception.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"
#include "store/util/paths.h"
#include "store/util/sysutil.h"

namespace lyro {
namespace {

int g_fileResult = kFileOk;
int g_fileResultCode = kIoOk;

constexpr int kLockPollMs = 50;
constexpr int kReadPollMs = 2;

constexpr int kIoFileNotOpen = 103;
constexpr int kIoInvalidArgument = EINVAL;
constexpr int kIoReplaced = -1;  // internal: the name was renamed over while we locked

bool IsSharingCode(int code) {
    return code == kIoAccessDenied || code == kIoSharingViolation || code == 162 || code == 163;
}

// Opens the file (not a folder) with the flags; an input-output code (0 ok).
int OpenFile(const std::string& path, int flags, int& fd) {
    do {
        fd = Fs().Open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    // An open writes nothing: an input-output error of an open for writing is the read fault
    // of the file it meets, never a full disk; ENOSPC (a file that could not be made) is one.
    if (fd < 0) return IoCodeFromErrno(errno, (flags & O_ACCMODE) != O_RDONLY && errno != EIO);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        fd = -1;
        return kIoAccessDenied;
    }
    return kIoOk;
}

// Takes the flock without waiting: 0, or the errno.
int LockNow(int fd, int lockOp) {
    int rc;
    do {
        rc = ::flock(fd, lockOp | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0 && errno == EBADF) {
        // Network file systems emulate flock with record locks, which need write access for
        // an exclusive lock and read access for a shared one: take the other kind instead.
        do {
            rc = ::flock(fd, (lockOp == LOCK_EX ? LOCK_SH : LOCK_EX) | LOCK_NB);
        } while (rc != 0 && errno == EINTR);
    }
    return rc == 0 ? 0 : errno;
}

// Another user's atomic save renames a new file over the name; a lock taken on the file it
// replaced protects nothing. True when the name now names another file than fd.
bool Replaced(int fd, const std::string& path) {
    struct stat st {
    }, byName{};
    return ::fstat(fd, &st) == 0 && ::stat(path.c_str(), &byName) == 0 &&
           (st.st_ino != byName.st_ino || st.st_dev != byName.st_dev);
}

// Opens the file with the flags and takes the lock; an input-output code (0 ok).
int TryOpen(const std::string& path, int flags, int lockOp, bool truncate, int& fdOut) {
    int fd;
    if (const int code = OpenFile(path, flags, fd); code != kIoOk) return code;
    if (const int err = LockNow(fd, lockOp); err != 0) {
        ::close(fd);
        return err == EWOULDBLOCK ? kIoSharingViolation : IoCodeFromErrno(err);
    }
    if (Replaced(fd, path)) {  // the caller opens again
        ::close(fd);
        return kIoReplaced;
    }
    if (truncate && ::ftruncate(fd, 0) != 0) {
        const int err = errno;
        ::close(fd);
        return IoCodeFromErrno(err, true);
    }
    fdOut = fd;
    return kIoOk;
}

// A writer's intent: an open-file-description record lock on one byte far past any content of
// the file (record locks and flock locks do not meet). A writer that waits for its exclusive
// lock holds it; a reader that waits the same way does not take its shared lock while it is
// held, so the readers already in finish and the writer gets its turn.
constexpr off_t kGateByte = static_cast<off_t>(1) << 62;

// 1 the gate was taken, 0 another writer holds it, -1 the file system offers no such lock.
int TakeGate(int fd) {
    struct flock fl = OneByteLock(F_WRLCK, kGateByte);
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return 1;
    return errno == EAGAIN || errno == EACCES ? 0 : -1;
}

void DropGate(int fd) {
    struct flock fl = OneByteLock(F_UNLCK, kGateByte);
    ::fcntl(fd, F_OFD_SETLK, &fl);
}

bool GateHeldByAWriter(int fd) {
    struct flock fl = OneByteLock(F_WRLCK, kGateByte);
    return ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

// Whether the file's lock is held by shared (reading) opens only: a shared lock of fd's own
// would be granted. It is let go at once.
bool OnlyReadersHold(int fd) {
    if (LockNow(fd, LOCK_SH) != 0) return false;
    ::flock(fd, LOCK_UN);
    return true;
}

// What a waiting open has spent of its budget: the time that passed (on the sleeper's steady
// clock), and at least the polls it slept. A reader and a writer alike: a poll that takes longer
// than its sleep (a busy machine wakes a sleeper late, each look at the file takes its time) is
// counted whole, so the wait ends at its deadline and the steps of an action together wait no
// longer than its budget, however long each poll and each open take.
class WaitBudget {
  public:
    explicit WaitBudget(int& waitMs) : waitMs_(waitMs), last_(SteadyMs()) {}
    bool Spent() const { return waitMs_ <= 0; }
    void Poll(int stepMs) {
        const int step = std::min(waitMs_, stepMs);
        SleepMs(step);
        const long long now = SteadyMs();
        const long long passed = now - last_;
        last_ = now;
        waitMs_ -= static_cast<int>(std::clamp<long long>(passed, step, waitMs_));
    }

  private:
    int& waitMs_;
    long long last_;
};

// The polling open of ResetFileWaiting: an input-output code (0 ok) and the descriptor.
// A writer polls every kLockPollMs, and every kReadPollMs once it holds the gate (only readers
// already in keep it waiting then). A reader polls every kReadPollMs, and when the file it
// waits for has been replaced meanwhile (its holder renamed a new file over the name) it opens
// the new one at once instead of waiting for the old one's lock, which tells it nothing: a
// writer that saves nonstop, however long each save holds the file, leaves a reader gaps.
int OpenWaiting(const std::string& path, int flags, int lockOp, int& waitMs, int& fdOut) {
    const bool reader = lockOp == LOCK_SH;
    WaitBudget budget(waitMs);
    // The name renamed over: open it anew, for as long as the budget lasts (a hundred times
    // without one).
    for (int again = 0; again < 100 || (reader && !budget.Spent()); ++again) {
        int fd;
        if (const int code = OpenFile(path, flags, fd); code != kIoOk) return code;
        int gate = 0;
        bool replaced = false;
        for (;;) {
            bool locked = false;
            if (lockOp == LOCK_EX && gate == 0) gate = TakeGate(fd);
            const bool mayTry = lockOp == LOCK_EX ? gate != 0 : !GateHeldByAWriter(fd);
            if (mayTry) locked = LockNow(fd, lockOp) == 0;
            if (locked) break;
            if (reader && Replaced(fd, path)) {
                replaced = true;
                break;
            }
            if (budget.Spent()) {
                ::close(fd);
                return kIoSharingViolation;
            }
            // A writer that holds the gate and waits only for readers (those already in, which
            // finish soon) looks again as often as a reader does, so it takes its turn as soon
            // as they are out; behind another writer it polls at its own pace.
            budget.Poll(reader || (gate == 1 && OnlyReadersHold(fd)) ? kReadPollMs : kLockPollMs);
        }
        if (gate == 1) DropGate(fd);
        if (replaced || Replaced(fd, path)) {
            ::close(fd);
            continue;
        }
        fdOut = fd;
        return kIoOk;
    }
    return kIoSharingViolation;
}

// The open-and-retry loop shared by ResetFile and RewriteFile.
// With waitMs not null, OpenWaiting polls while the file is in use instead of waiting for the
// turns of the second, until *waitMs is spent; *waitMs keeps what is left.
bool OpenShared(UntypedFile& file, std::string& openedPath, int& fdOut, int flags, int lockOp,
                bool truncate, bool notFoundIsResult, int retries, int* waitMs = nullptr) {
    if (retries < 0) retries = 0;  // a negative count would retry without waiting, forever
    int lastSecond = retries > 0 && waitMs == nullptr ? CurSecond() : 0;
    for (;;) {
        int saved = ErrorModeOff();
        const std::string path = ResolvePath(file.Name());
        int fd = -1;
        int code;
        if (waitMs != nullptr) {
            code = OpenWaiting(path, flags, lockOp, *waitMs, fd);
        } else {
            code = TryOpen(path, flags, lockOp, truncate, fd);
            for (int again = 0; code == kIoReplaced && again < 100; ++again)
                code = TryOpen(path, flags, lockOp, truncate, fd);
            if (code == kIoReplaced) code = kIoSharingViolation;
        }
        RestoreErrorMode(saved);
        g_fileResultCode = code;
        if (code == kIoOk) {
            g_fileResult = kFileOk;
            openedPath = path;
            fdOut = fd;
            return true;
        }
        if (code == kIoFileNotFound && notFoundIsResult) {
            g_fileResult = kFileNotFound;
            return false;
        }
        if (!IsSharingCode(code)) RaiseRunError(code);
        g_fileResult = kFileInUse;
        if (waitMs != nullptr) return false;  // OpenWaiting has spent the budget
        if (retries > 0) WaitNextSecond(lastSecond, retries);
        if (retries == 0) return false;
    }
}

}  // namespace

int FileResult() {
    return g_fileResult;
}

int FileResultCode() {
    return g_fileResult == kFileInUse ? g_fileResultCode : kIoOk;
}

std::uint8_t FileModeOf(int modeIndex) {
    const int index = modeIndex & 0x7F;
    if (index > 11) RaiseRunError(201);
    static constexpr std::uint8_t kShare[] = {0x40, 0x30, 0x20, 0x10};
    return static_cast<std::uint8_t>(kShare[index % 4] | (index / 4));
}

UntypedFile::~UntypedFile() {
    Close();
}

UntypedFile::UntypedFile(UntypedFile&& other) noexcept
    : name_(std::move(other.name_)),
      openedPath_(std::move(other.openedPath_)),
      fd_(other.fd_),
      recordSize_(other.recordSize_) {
    other.fd_ = -1;
    other.openedPath_.clear();
}

UntypedFile& UntypedFile::operator=(UntypedFile&& other) noexcept {
    if (this != &other) {
        Close();
        name_ = std::move(other.name_);
        openedPath_ = std::move(other.openedPath_);
        fd_ = other.fd_;
        recordSize_ = other.recordSize_;
        other.fd_ = -1;
        other.openedPath_.clear();
    }
    return *this;
}

void UntypedFile::Assign(std::string name) {
    Close();
    name_ = std::move(name);
}

void UntypedFile::Close() {
    if (fd_ >= 0) {
        ::close(fd_);  // closing the last descriptor releases the lock
        fd_ = -1;
    }
    openedPath_.clear();
}

int UntypedFile::BlockRead(void* buffer, std::size_t count, std::size_t* done) {
    if (done) *done = 0;
    if (fd_ < 0) return kIoFileNotOpen;
    const std::size_t want = count * recordSize_;
    std::size_t got = 0;
    auto* p = static_cast<char*>(buffer);
    while (got < want) {
        const ssize_t n = ::read(fd_, p + got, want - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return IoCodeFromErrno(errno);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // A partial last record is not counted; step back over it so the position stays whole.
    const std::size_t whole = got / recordSize_;
    if (got % recordSize_ != 0) ::lseek(fd_, -static_cast<off_t>(got % recordSize_), SEEK_CUR);
    if (done) {
        *done = whole;
        return kIoOk;
    }
    return whole < count ? kIoReadPastEnd : kIoOk;
}

int UntypedFile::BlockWrite(const void* buffer, std::size_t count, std::size_t* done) {
    if (done) *done = 0;
    if (fd_ < 0) return kIoFileNotOpen;
    const std::size_t want = count * recordSize_;
    std::size_t put = 0;
    const auto* p = static_cast<const char*>(buffer);
    while (put < want) {
        const ssize_t n = ::write(fd_, p + put, want - put);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (done && errno == ENOSPC) break;
            return IoCodeFromErrno(errno, true);
        }
        if (n == 0) break;
        put += static_cast<std::size_t>(n);
    }
    if (done) {
        *done = put / recordSize_;
        return kIoOk;
    }
    return put < want ? kIoDiskWriteError : kIoOk;
}

int UntypedFile::Seek(std::int64_t record) {
    if (fd_ < 0) return kIoFileNotOpen;
    if (record < 0) return kIoInvalidArgument;
    if (::lseek(fd_, static_cast<off_t>(record * static_cast<std::int64_t>(recordSize_)),
                SEEK_SET) < 0)
        return IoCodeFromErrno(errno);
    return kIoOk;
}

int UntypedFile::FilePos(std::int64_t& record) const {
    record = 0;
    if (fd_ < 0) return kIoFileNotOpen;
    const off_t pos = ::lseek(fd_, 0, SEEK_CUR);
    if (pos < 0) return IoCodeFromErrno(errno);
    record = static_cast<std::int64_t>(pos) / static_cast<std::int64_t>(recordSize_);
    return kIoOk;
}

int UntypedFile::FileSize(std::int64_t& records) const {
    records = 0;
    if (fd_ < 0) return kIoFileNotOpen;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return IoCodeFromErrno(errno);
    records = static_cast<std::int64_t>(st.st_size) / static_cast<std::int64_t>(recordSize_);
    return kIoOk;
}

int UntypedFile::Truncate() {
    if (fd_ < 0) return kIoFileNotOpen;
    const off_t pos = ::lseek(fd_, 0, SEEK_CUR);
    if (pos < 0 || ::ftruncate(fd_, pos) != 0) return IoCodeFromErrno(errno, true);
    return kIoOk;
}

int UntypedFile::Flush() {
    if (fd_ < 0) return kIoFileNotOpen;
    if (::fsync(fd_) != 0) return IoCodeFromErrno(errno, true);
    return kIoOk;
}

bool ResetFile(UntypedFile& file, int recordSize, int modeIndex, int retries) {
    return UntypedFile::Reset(file, recordSize, modeIndex, retries, nullptr);
}

namespace {
thread_local ActionLockWait* t_action = nullptr;
}  // namespace

ActionLockWait::ActionLockWait(int budgetMs, Kind kind)
    : leftMs_(std::max(budgetMs, 0)),
      outer_(t_action),
      ownBudget_(outer_ == nullptr || kind == NewUserAction) {
    t_action = this;
}

ActionLockWait::~ActionLockWait() {
    if (t_action == this) t_action = outer_;
}

ActionLockWait& ActionLockWait::Owner() {
    return ownBudget_ ? *this : outer_->Owner();
}

const ActionLockWait& ActionLockWait::Owner() const {
    return ownBudget_ ? *this : outer_->Owner();
}

int ActionLockWait::LeftMs() const {
    return Owner().leftMs_;
}

bool ResetFileWaiting(UntypedFile& file, int recordSize, int modeIndex, int& waitMs) {
    if (t_action == nullptr) return UntypedFile::Reset(file, recordSize, modeIndex, 0, &waitMs);
    ActionLockWait* action = &t_action->Owner();
    // The open waits for what is left of both budgets and spends from both, also when it raises.
    int wait = std::min(waitMs, action->leftMs_);
    const int before = wait;
    bool opened = false;
    try {
        opened = UntypedFile::Reset(file, recordSize, modeIndex, 0, &wait);
    } catch (...) {
        action->leftMs_ -= before - wait;
        waitMs -= before - wait;
        throw;
    }
    action->leftMs_ -= before - wait;
    waitMs -= before - wait;
    return opened;
}

bool UntypedFile::Reset(UntypedFile& file, int recordSize, int modeIndex, int retries,
                        int* waitMs) {
    const std::uint8_t mode = FileModeOf(modeIndex);
    file.Close();
    if (recordSize < 1) RaiseRunError(kIoInvalidArgument);
    file.recordSize_ = static_cast<std::size_t>(recordSize);
    static constexpr int kAccess[] = {O_RDONLY, O_WRONLY, O_RDWR};
    const int flags = kAccess[mode & 0x0F];
    const int lockOp = (mode & 0xF0) == 0x40 ? LOCK_SH : LOCK_EX;
    return OpenShared(file, file.openedPath_, file.fd_, flags, lockOp, false, true, retries,
                      waitMs);
}

bool RewriteFile(UntypedFile& file, int recordSize, int retries) {
    file.Close();
    if (recordSize < 1) RaiseRunError(kIoInvalidArgument);
    file.recordSize_ = static_cast<std::size_t>(recordSize);
    return OpenShared(file, file.openedPath_, file.fd_, O_RDWR | O_CREAT, LOCK_SH, true, false,
                      retries);
}

int CurSecond() {
    int y, mo, d, h, mi, s, ms;
    DecodeOleDate(NowOleDate(), y, mo, d, h, mi, s, ms);
    return s;
}

void WaitNextSecond(int& lastSecond, int& retries) {
    // Sleeps to the next turn of the second and checks the clock again; a clock that does
    // not move (a fixed test clock) ends the wait after two seconds of sleeping.
    int slept = 0;
    int now = CurSecond();
    while (now == lastSecond && slept < 2000) {
        int y, mo, d, h, mi, s, ms;
        DecodeOleDate(NowOleDate(), y, mo, d, h, mi, s, ms);
        const int step = ms < 1000 ? 1000 - ms : 1;
        SleepMs(step);
        slept += step;
        now = CurSecond();
    }
    lastSecond = now;
    --retries;
}

}  // namespace lyro
