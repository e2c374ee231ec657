#include "store/settings/src/locked_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "store/util/clock.h"
#include "store/util/dateconv.h"
#include "store/util/exception.h"
#include "store/util/filecommit.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"

namespace lyro::settings_detail {
namespace {

[[noreturn]] void RaiseIo(const std::string& what, const std::string& path, int err, bool writing) {
    throw EInOutError(what + " " + path + ": " + std::strerror(err), IoCodeFromErrno(err, writing));
}

class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    void Release() { fd_ = -1; }
    void Reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

  private:
    int fd_;
};

// Reads the file whole, from its start, in place: one read where the file holds what its size
// said (asked for a byte more, a short read after all of it is the end), more where it grew
// meanwhile or a read stopped short.
std::string ReadAll(int fd, const std::string& path, std::size_t maxBytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) RaiseIo("Cannot read", path, errno, false);
    if (S_ISDIR(st.st_mode)) RaiseIo("Cannot read", path, EISDIR, false);
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes)
        RaiseIo("Cannot read", path, EFBIG, false);
    constexpr std::size_t kGrowth = 65536;
    std::string data(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t have = 0;
    for (;;) {
        if (have == data.size()) data.resize(data.size() + kGrowth);
        const std::size_t want = data.size() - have;
        const ssize_t n = Fs().PRead(fd, data.data() + have, want, static_cast<off_t>(have));
        if (n < 0) {
            if (errno == EINTR) continue;
            RaiseIo("Cannot read", path, errno, false);
        }
        have += static_cast<std::size_t>(n);
        if (have > maxBytes) RaiseIo("Cannot read", path, EFBIG, false);
        if (n == 0) break;
        // A regular file that gave all its size and less than was asked is at its end.
        if (S_ISREG(st.st_mode) && static_cast<std::size_t>(n) < want &&
            have >= static_cast<std::size_t>(st.st_size))
            break;
    }
    data.resize(have);
    return data;
}

void WriteAll(int fd, const std::string& data, const std::string& path) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            RaiseIo("Cannot write", path, errno, true);
        }
        done += static_cast<std::size_t>(n);
    }
}

// Writes data to a temp sibling of path, syncs it and renames it over path (the one commit of
// safe writes, which removes the temp whenever the write stops short).
void ReplaceAtomically(const std::string& path, const std::string& data, mode_t mode) {
    FileCommit commit;
    if (const int err = commit.Start(path, static_cast<int>(mode & 07777)); err != 0)
        RaiseIo("Cannot write", path, err, true);
    WriteAll(commit.Fd(), data, path);
    if (const int err = commit.Sync(); err != 0) RaiseIo("Cannot write", path, err, true);
    if (const int err = commit.Place(); err != 0) RaiseIo("Cannot write", path, err, true);
    commit.SyncFolder();
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    Fd fd(Fs().Open(path.c_str(), O_RDONLY | O_CLOEXEC, 0));
    if (fd.Get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        RaiseIo("Cannot read", path, errno, false);
    }
    return ReadAll(fd.Get(), path, maxBytes);
}

bool UpdateFileLocked(const std::string& givenPath, bool createMissing,
                      const std::function<std::optional<std::string>(const std::string&)>& change) {
    // A link is followed, so the rename replaces the file it points to and not the link.
    std::string path = givenPath;
    std::error_code ec;
    if (std::filesystem::is_symlink(givenPath, ec)) {
        const auto target = std::filesystem::canonical(givenPath, ec);
        if (!ec) path = target.string();
    }
    // Another writer may rename a new file over the one we locked; then we lock again.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        bool created = false;
        Fd fd(Fs().Open(path.c_str(), O_RDWR | O_CLOEXEC, 0));
        if (fd.Get() < 0) {
            if (errno != ENOENT) RaiseIo("Cannot open", path, errno, true);
            if (!createMissing) return false;
            fd.Reset(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (fd.Get() < 0) {
                if (errno == EEXIST) continue;
                RaiseIo("Cannot create", path, errno, true);
            }
            created = true;
        }
        while (::flock(fd.Get(), LOCK_EX) != 0) {
            if (errno != EINTR) RaiseIo("Cannot lock", path, errno, true);
        }
        struct stat held {
        }, named{};
        if (::fstat(fd.Get(), &held) != 0) RaiseIo("Cannot open", path, errno, true);
        if (::stat(path.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
            held.st_dev != named.st_dev)
            continue;  // replaced or removed meanwhile

        try {
            const std::string current = ReadAll(fd.Get(), path, static_cast<std::size_t>(1) << 30);
            std::optional<std::string> next = change(current);
            if (!next) {
                if (created) ::unlink(path.c_str());
                return false;
            }
            ReplaceAtomically(path, *next, held.st_mode);
        } catch (...) {
            if (created) ::unlink(path.c_str());
            throw;
        }
        return true;
    }
    RaiseIo("Cannot lock", path, EAGAIN, true);
}

std::string DamagedName(const std::string& path, double when, int n) {
    std::string name = path + "." + FormatOleDate("yyyymmdd-hhnnss", when) + ".beskadiget";
    if (n > 1) name += "." + std::to_string(n);
    return name;
}

std::string KeepCopyBeside(const std::string& path, const std::string& bytes) {
    const double when = NowOleDate();
    constexpr int kNames = 100;
    for (int n = 1; n <= kNames; ++n) {
        const std::string kept = DamagedName(path, when, n);
        std::optional<std::string> there;
        try {
            there = ReadWholeFile(kept, bytes.size());
        } catch (const EInOutError&) {
            continue;  // a folder, a larger file or one that cannot be read: not these bytes
        }
        if (there) {
            if (*there == bytes) return kept;
            continue;
        }
        FileCommit commit;
        if (const int err = commit.Start(kept, -1, true); err != 0)
            RaiseIo("Cannot keep", path, err, true);
        WriteAll(commit.Fd(), bytes, kept);
        if (const int err = commit.Sync(); err != 0) RaiseIo("Cannot keep", path, err, true);
        const int placed = commit.Place();
        if (placed == EEXIST) {
            --n;  // made meanwhile: looked at again
            continue;
        }
        if (placed != 0) RaiseIo("Cannot keep", path, placed, true);
        commit.SyncFolder();
        return kept;
    }
    RaiseIo("Cannot keep", path, EEXIST, true);
}

std::string MoveAside(const std::string& path) {
    const double when = NowOleDate();
    constexpr int kNames = 100;
    for (int n = 1; n <= kNames; ++n) {
        const std::string kept = DamagedName(path, when, n);
        if (Fs().RenameNoReplace(path.c_str(), kept.c_str()) == 0) {
            SyncFolderOf(path);  // the rename made durable
            return kept;
        }
        if (errno == ENOENT) return std::string();
        if (errno != EEXIST) RaiseIo("Cannot move", path, errno, true);
    }
    RaiseIo("Cannot move", path, EEXIST, true);
}

}  // namespace lyro::settings_detail
