// Creating temp siblings already locked, and sweeping those whose writers are gone.
#include "store/util/tempfile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <string_view>

#include "store/util/bytelock.h"
#include "store/util/fileops.h"
#include "store/util/foldernames.h"

namespace lyro {
namespace {

// No "d": a temp name must not give a customer mask its letter D.
constexpr char kSuffixChars[] = "0123456789abcefghijklmnopqrstuvwxyz";
constexpr unsigned kSuffixCharCount = sizeof kSuffixChars - 1;

std::string RandomSuffix() {
    unsigned char raw[kTempSuffixLength];
    if (::getrandom(raw, sizeof raw, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof raw)) {
        // Without the kernel's randomness: the process, the time and a counter.
        static std::atomic<unsigned long> counter{0};
        unsigned long v = static_cast<unsigned long>(::getpid()) * 2654435761u ^
                          static_cast<unsigned long>(::time(nullptr)) ^ (counter++ << 20);
        for (unsigned char& c : raw) {
            c = static_cast<unsigned char>(v);
            v = v * 6364136223846793005ul + 1442695040888963407ul;
            c ^= static_cast<unsigned char>(v >> 33);
        }
    }
    std::string s;
    for (unsigned char c : raw) s += kSuffixChars[c % kSuffixCharCount];
    return s;
}

// The byte whose lock marks a live temp: a record lock far beyond any end of file, so it
// neither meets the sharing locks (flock) of the file the temp becomes nor the writers' gate
// byte of the shared opens.
constexpr off_t kLiveByte = (static_cast<off_t>(1) << 62) + 16;

// Takes the mark of a live temp (type F_WRLCK, fd open for writing) or the sweep's hold on a
// temp (F_RDLCK); false when another open file holds a conflicting one.
bool LockLiveByte(int fd, short type) {
    struct flock fl = OneByteLock(type, kLiveByte);
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev;
}

// Whether fd is still the file named path.
bool StillNamed(int fd, const std::string& path) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && held.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
           SameFile(held, named);
}

}  // namespace

std::string TempFilePrefix(const std::string& target) {
    const std::size_t slash = target.find_last_of('/');
    const std::string dir =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    for (char& c : base) {
        if (c == '.') c = '_';
        if (c == 'D' || c == 'd') c = '=';
    }
    return dir + "." + base + "~tmp~";
}

int CreateTempSibling(const std::string& target, TempSibling& out) {
    const std::string prefix = TempFilePrefix(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = prefix + RandomSuffix();
        const int fd =
            Fs().OpenNew(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        // A sweep of another writer may have opened the new file before this lock: it then
        // holds the lock (and removes the file), or has removed it already. Either way this
        // name is given up and another one taken.
        if (!LockLiveByte(fd, F_WRLCK) || !StillNamed(fd, path)) {
            ::close(fd);
            continue;
        }
        out.fd = fd;
        out.path = path;
        RemoveStaleTempFiles(target, path);
        return 0;
    }
    return EEXIST;
}

void RemoveStaleTempFiles(const std::string& target, const std::string& own) {
    const std::string prefix = TempFilePrefix(target);
    const std::size_t slash = prefix.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : prefix.substr(0, slash);
    const std::string start = slash == std::string::npos ? prefix : prefix.substr(slash + 1);
    const std::size_t ownSlash = own.find_last_of('/');
    const std::string ownName = ownSlash == std::string::npos ? own : own.substr(ownSlash + 1);
    ForEachFolderName(dir.c_str(), [&](std::string_view name) {
        if (name.size() != start.size() + kTempSuffixLength ||
            name.compare(0, start.size(), start) != 0 || name == ownName)
            return true;
        const std::string path = dir + "/" + std::string(name);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) return true;
        // Unlocked: its writer is gone. Still the file of that name: not a new temp that took
        // the name of one renamed away meanwhile.
        if (LockLiveByte(fd, F_RDLCK) && StillNamed(fd, path)) ::unlink(path.c_str());
        ::close(fd);
        return true;
    });
}

}  // namespace lyro
