#include "app/core/custfile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

#include "app/core/constants.h"
#include "app/core/messages.h"
#include "domain/runcontext.h"
#include "store/settings/regini.h"
#include "store/settings/sysini.h"
#include "store/util/bytelock.h"
#include "store/util/existence.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"
#include "store/util/paths.h"
#include "store/util/port.h"
#include "store/util/strutil.h"
#include "store/util/sysutil.h"
#include "store/util/utf8.h"

namespace lyro::app {
namespace {

namespace fs = std::filesystem;

// A path on the floppy drives A or B, which are never locked.
bool OnFloppyDrive(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' &&
           (path[0] == 'A' || path[0] == 'a' || path[0] == 'B' || path[0] == 'b');
}

// The lock an open-file description takes: an OFD record lock on the whole file, or flock on
// file systems that refuse OFD locks. False when another open holds it.
bool TryLock(int fd, bool& inUse) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
    if (errno == EAGAIN || errno == EACCES) {
        inUse = true;
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    inUse = errno == EWOULDBLOCK;
    return false;
}

// For calls whose failure changes nothing.
void IgnoreFailure(int) {}

// Where a holder marks that the lock file's text is its own, once it has written it whole: one
// byte far past any text, turned into a shared lock inside the holder's whole-file lock (to
// everybody else the lock stays exclusive). The mark goes with the lock: a program that is gone
// leaves its text without it, and a holder that wrote no text (another program, an earlier
// edition, a write that failed) never sets it.
constexpr off_t kTextWrittenByte = static_cast<off_t>(1) << 40;

void MarkTextWritten(int fd) {
    struct flock fl = OneByteLock(F_RDLCK, kTextWrittenByte);
    IgnoreFailure(::fcntl(fd, F_OFD_SETLK, &fl));
}

// Whether the lock file open in fd is held by a holder that marked its text as written.
bool TextMarkedWritten(int fd) {
    struct flock fl = OneByteLock(F_WRLCK, kTextWrittenByte);
    return ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type == F_RDLCK &&
           fl.l_start == kTextWrittenByte;
}

// The text of a lock file when it is provably its holder's: the lock is held by the one who
// wrote it (marked before and after the read, the text the same on both reads); "" otherwise.
std::string ProvenLockText(const std::string& lockFileName) {
    const int fd = ::open(ResolvePath(lockFileName).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    constexpr std::size_t kMaxText = 4096;
    const auto readText = [fd] {
        std::string text(kMaxText, '\0');
        const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
        text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return text;
    };
    std::string text;
    if (TextMarkedWritten(fd)) {
        text = readText();
        if (!TextMarkedWritten(fd) || readText() != text) text.clear();
    }
    ::close(fd);
    return text;
}

// The line of a text (0 the first), without its line end; "" when it has fewer.
std::string LineOf(const std::string& text, int line) {
    std::size_t from = 0;
    for (int i = 0; i < line; ++i) {
        const std::size_t end = text.find('\n', from);
        if (end == std::string::npos) return {};
        from = end + 1;
    }
    const std::size_t end = text.find('\n', from);
    if (end == std::string::npos) return {};
    return text.substr(from, end - from);
}

bool SameFile(int fd, const std::string& path, unsigned long long& dev, unsigned long long& ino) {
    struct stat byFd {
    }, byName{};
    if (::fstat(fd, &byFd) != 0 || ::stat(path.c_str(), &byName) != 0) return false;
    if (byFd.st_dev != byName.st_dev || byFd.st_ino != byName.st_ino) return false;
    dev = byFd.st_dev;
    ino = byFd.st_ino;
    return true;
}

// Who holds the customer, as its lock file says (not this program's own lock): " af KLM", and
// when the holder has another of the customer's files open than id names, ", som har 2001.9D3
// åben"; empty when the lock file names nobody.
std::string HeldBy(const std::string& id, const std::string& lockName) {
    if (LockHeldByThisProcess(lockName)) return {};
    const std::string holder = LockHolderOf(lockName);
    if (holder.empty()) return {};
    const std::string held = LockedFileOf(lockName);
    if (held.empty() || UpperStr(held) == UpperStr(id)) return " af " + holder;
    return " af " + holder + ", som har " + held + " åben";
}

std::string BusyText(const std::string& id, const std::string& lockName, bool deleting,
                     bool exists) {
    if (deleting)
        return "Kunde nr. " + id + " er optaget" + HeldBy(id, lockName) +
               " - filerne bliver ikke slettet ";
    const std::string busy = "Kunde nr. " + id + " er optaget" + HeldBy(id, lockName) +
                             ". Vælg en anden kunde, eller vent til kunden er ledig";
    if (exists) return busy;
    const std::string base = StripExtension(FileNamePart(lockName));
    if (utf8::Length(base) > 8 && IsRemoteDrive(DirPart(lockName)))
        return "Kunde nr. " + id + " kan ikke låses. \r\n" +
               "Check om netværket kan håndtere filnavne på mere end 8 tegn";
    return busy;
}

// A lock file that could not be made (code: why, an input-output code) is nobody's doing but
// the folder's: the text names the cause and the lock file.
std::string CannotLockText(const std::string& id, const std::string& lockPath, bool deleting,
                           int code) {
    std::string text = "Kunde nr. " + id + " kan ikke låses, fordi " + IoCodeText(code) +
                       ". Låsefilen " + lockPath + " kan ikke oprettes.";
    if (deleting) text += " Filerne bliver ikke slettet.";
    return text;
}

// The login name of the effective user, or "" when it has none. A lookup reads the password
// database through, so a found name is kept for as long as the user id stays the same.
std::string LockHolderLoginName() {
    static std::mutex mutex;
    static bool known = false;
    static uid_t knownUid = 0;
    static std::string knownName;
    const uid_t uid = ::geteuid();
    const std::lock_guard<std::mutex> guard(mutex);
    if (known && knownUid == uid) return knownName;
    const passwd* pw = ::getpwuid(uid);
    if (pw == nullptr || pw->pw_name == nullptr) return std::string();
    known = true;
    knownUid = uid;
    knownName = pw->pw_name;
    return knownName;
}

// What a lock file says of its holder: the run's operator on the first line, the user's login
// name on the second, and once known the name of the customer file the holder has open on the
// third (the lock stands for every run number of the customer in its folder).
std::string HolderText(const std::string& heldFile = {}) {
    const RunContext* run = InstalledPort<RunContext>();
    std::string text =
        (run ? run->CurrentOperator() : std::string()) + "\n" + LockHolderLoginName() + "\n";
    if (!heldFile.empty()) text += heldFile + "\n";
    return text;
}

// Attempts before giving up when the lock file keeps being replaced under us.
constexpr int kLockAttempts = 8;

// The lock files this process holds (device and inode), so that a command can tell the lock of
// the customer open in its own main window from another user's.
std::mutex g_heldLocksMutex;
std::multiset<std::pair<unsigned long long, unsigned long long>> g_heldLocks;

void NoteLockHeld(unsigned long long dev, unsigned long long ino) {
    const std::lock_guard<std::mutex> guard(g_heldLocksMutex);
    g_heldLocks.insert({dev, ino});
}

void NoteLockReleased(unsigned long long dev, unsigned long long ino) {
    const std::lock_guard<std::mutex> guard(g_heldLocksMutex);
    const auto it = g_heldLocks.find({dev, ino});
    if (it != g_heldLocks.end()) g_heldLocks.erase(it);
}

}  // namespace

std::string GetYearDigit() {
    return kIncomeYearDigit;
}

std::string KundenummerOfFileName(const std::string& name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) return name;
    std::string out = name;
    // The point and the three characters after it (characters, not bytes).
    std::size_t end = dot + 1;
    for (int i = 0; i < 3 && end < out.size(); ++i) utf8::NextCodePoint(out, end);
    out.erase(dot, end - dot);
    return out;
}

std::string LoebenummerOfFileName(const std::string& name) {
    const std::u32string chars = utf8::Decode(name);
    if (chars.empty()) return {};
    return utf8::Encode(chars.substr(chars.size() - 1));
}

std::string LoebenummerTekstOfFileName(const std::string&) {
    return {};
}

std::string StripExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    const std::u32string chars = utf8::Decode(name.substr(0, dot));
    return utf8::Encode(std::u32string_view(chars).substr(0, 76));
}

std::string LockFileNameOf(const std::string& customerFile) {
    const std::size_t sep = customerFile.find_last_of("\\/");
    const std::size_t dot = customerFile.rfind('.');
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return customerFile + kLockExtension;
    return customerFile.substr(0, dot) + kLockExtension;
}

void ForceFolder(const std::string& path) {
    const std::string dir = DirPart(NormalizeSeparators(path));
    if (dir.empty()) return;
    std::error_code ec;
    fs::create_directories(ResolvePath(dir), ec);
}

std::string TrimTrailingBackslash(const std::string& path) {
    return TrimDirName(path);
}

bool CheckLockEnabled() {
    return ReadRegIniBool(0, "", 1, "Multiuser", "CheckLock", DefaultIniFile(), "Multiuser",
                          "CheckLock", false, true);
}

TLockHandle::~TLockHandle() {
    Release();
}

TLockHandle::TLockHandle(TLockHandle&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), dev_(other.dev_), ino_(other.ino_) {
    other.fd_ = -1;
    other.path_.clear();
}

TLockHandle& TLockHandle::operator=(TLockHandle&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        dev_ = other.dev_;
        ino_ = other.ino_;
        other.fd_ = -1;
        other.path_.clear();
    }
    return *this;
}

bool TLockHandle::Holds(const std::string& name) const {
    if (!Held()) return false;
    struct stat st {};
    if (::stat(ResolvePath(name).c_str(), &st) != 0) return false;
    return st.st_dev == dev_ && st.st_ino == ino_;
}

void TLockHandle::NameHeldFile(const std::string& customerFile) {
    if (!Held()) return;
    // Only told to others: a failing write leaves the lock as it is.
    // Written over the old text and then cut to its length, so a reader never finds it empty.
    const std::string holder = HolderText(FileNamePart(customerFile));
    IgnoreFailure(static_cast<int>(::pwrite(fd_, holder.data(), holder.size(), 0)));
    IgnoreFailure(::ftruncate(fd_, static_cast<off_t>(holder.size())));
}

void TLockHandle::Release() {
    if (!Held()) return;
    // Deleted before closing, so nobody can take the name between the two; and only while
    // the name still is the file we locked.
    unsigned long long dev = 0, ino = 0;
    if (SameFile(fd_, path_, dev, ino)) ::unlink(path_.c_str());
    NoteLockReleased(dev_, ino_);
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

LockAttempt TryLockCustomerFile(const std::string& lockFileName, TLockHandle& handle) {
    LockAttempt result;
    if (OnFloppyDrive(lockFileName) || !CheckLockEnabled()) {
        result.Taken = true;
        return result;
    }
    const std::string path = ResolvePath(lockFileName);
    if (handle.Holds(path)) {
        result.Taken = true;
        return result;
    }
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        const int fd = Fs().Open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            result.IoCode = IoCodeFromErrno(errno);
            break;
        }
        result.InUse = false;
        if (!TryLock(fd, result.InUse)) {
            ::close(fd);
            break;
        }
        // The name may have been deleted (or replaced) by its holder between our open and our
        // lock: then the lock is on a file nobody else will look at, so try again.
        unsigned long long dev = 0, ino = 0;
        if (!SameFile(fd, path, dev, ino)) {
            ::close(fd);
            continue;
        }
        // The file is made writable for every user of the shared folder, so that whoever finds
        // it left over can take it over. What it says is only told to others: a failing write
        // still leaves a held lock.
        IgnoreFailure(::ftruncate(fd, 0));
        IgnoreFailure(::fchmod(fd, 0666));
        const std::string holder = HolderText();
        if (::pwrite(fd, holder.data(), holder.size(), 0) == static_cast<ssize_t>(holder.size()))
            MarkTextWritten(fd);
        TLockHandle fresh;
        fresh.fd_ = fd;
        fresh.path_ = path;
        fresh.dev_ = dev;
        fresh.ino_ = ino;
        NoteLockHeld(dev, ino);
        handle = std::move(fresh);
        result.Taken = true;
        return result;
    }
    if (!result.InUse && result.IoCode == 0) {
        // A lock file that cannot be seen is named with its cause, never taken for none.
        const PathPresence there = ProbePath(path, true);
        result.InUse = there.Present();
        if (there.CannotTell()) result.IoCode = IoCodeFromErrno(there.Errno);
    }
    return result;
}

bool LockHeldByThisProcess(const std::string& lockFileName) {
    struct stat st {};
    if (::stat(ResolvePath(lockFileName).c_str(), &st) != 0) return false;
    const std::lock_guard<std::mutex> guard(g_heldLocksMutex);
    return g_heldLocks.count({static_cast<unsigned long long>(st.st_dev),
                              static_cast<unsigned long long>(st.st_ino)}) != 0;
}

std::string LockHolderOf(const std::string& lockFileName) {
    const std::string text = ProvenLockText(lockFileName);
    const std::string initials = TrimBoth(LineOf(text, 0));
    return initials.empty() ? TrimBoth(LineOf(text, 1)) : initials;
}

std::string LockedFileOf(const std::string& lockFileName) {
    const std::string name = TrimBoth(LineOf(ProvenLockText(lockFileName), 2));
    // A name without a folder, of this lock's customer: anything else is not taken from it.
    if (name.empty() || name.find_first_of("\\/") != std::string::npos ||
        LockFileNameOf(name) != FileNamePart(lockFileName))
        return {};
    return name;
}

bool LockCustomerFile(const std::string& customerId, const std::string& lockFileName, bool deleting,
                      int mode, bool create, TLockHandle& handle) {
    if (OnFloppyDrive(lockFileName)) return true;
    if (mode != 2) return false;
    if (!CheckLockEnabled() || !create) return true;

    const LockAttempt attempt = TryLockCustomerFile(lockFileName, handle);
    if (attempt.Taken) return true;
    const std::string path = ResolvePath(lockFileName);
    // A lock file that cannot be seen counts as there: its attempt names the cause.
    const bool exists = attempt.InUse || !ProbePath(path, true).Absent();
    // A folder its user may not write (read-only, no rights) makes no lock file: that is said,
    // not that another user has the customer. The long name on a network keeps its own text.
    const std::string base = StripExtension(FileNamePart(lockFileName));
    const bool longNameOnNetwork =
        !exists && utf8::Length(base) > 8 && IsRemoteDrive(DirPart(lockFileName));
    if (attempt.IoCode != 0 && !longNameOnNetwork) {
        MessageDlg(CannotLockText(customerId, path, deleting, attempt.IoCode),
                   TMsgDlgType::mtWarning, mbOK);
        return false;
    }
    MessageDlg(BusyText(customerId, lockFileName, deleting, exists), TMsgDlgType::mtWarning, mbOK);
    return false;
}

void UnlockCustomerFile(const std::string& lockFileName, TLockHandle& handle) {
    if (!handle.Held()) return;
    if (handle.Holds(lockFileName) || ResolvePath(lockFileName) == handle.Path()) handle.Release();
}

}  // namespace lyro::app
