// The checked file copy: the source read block by block through the shared-file opens, the
// free space of the target's disk looked at before each block, the blocks written into a temp
// sibling of the target, flushed, read back and compared, and only then renamed over the
// target. The old target stays whole until the rename and no partial file is left behind.
#include "app/core/filecopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <string>

#include "app/core/customerports.h"
#include "app/core/messages.h"
#include "store/settings/readsetting.h"
#include "store/util/exception.h"
#include "store/util/fileops.h"
#include "store/util/fileshare.h"
#include "store/util/iocode.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "store/util/sysutil.h"
#include "store/util/tempfile.h"

namespace lyro::app {

namespace {

constexpr int kCopyOpenRetries = 10;
constexpr int kReadDenyNone = 0;
constexpr int kFirstYearFolder = 1980;
constexpr int kLastYearFolder = 2100;

std::string IoText(const std::string& what, const std::string& path, int code) {
    return "I/O-fejl " + std::to_string(code) + " ved " + what + " af " + path;
}

// A running check of the bytes copied (64-bit FNV-1a): the temp read back must give the same.
class ByteCheck {
  public:
    void Add(const char* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            hash_ ^= static_cast<unsigned char>(p[i]);
            hash_ *= 1099511628211ull;
        }
        size_ += n;
    }
    bool operator==(const ByteCheck&) const = default;

  private:
    unsigned long long hash_ = 14695981039346656037ull;
    std::uint64_t size_ = 0;
};

// The temp sibling a copy writes: removed unless it was renamed into place.
class CopyTemp {
  public:
    CopyTemp() = default;
    ~CopyTemp() { Drop(); }
    CopyTemp(const CopyTemp&) = delete;
    CopyTemp& operator=(const CopyTemp&) = delete;

    // 0 or the errno of the failed creation.
    int Create(const std::string& target) {
        const int err = CreateTempSibling(target, temp_);
        if (err != 0) return err;
        struct stat st {};
        mode_t mode = 0;
        if (::stat(target.c_str(), &st) == 0) {
            mode = st.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        ::fchmod(temp_.fd, mode);
        return 0;
    }
    int Fd() const { return temp_.fd; }
    const std::string& Path() const { return temp_.path; }
    // Whether the temp holds exactly the bytes the check saw (read back from the disk).
    bool Holds(const ByteCheck& expected) const {
        ByteCheck found;
        std::array<char, kCopyBlockSize> buffer{};
        off_t at = 0;
        for (;;) {
            const ssize_t n = ::pread(temp_.fd, buffer.data(), buffer.size(), at);
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (n == 0) break;
            found.Add(buffer.data(), static_cast<std::size_t>(n));
            at += n;
        }
        return found == expected;
    }
    // Renames the temp over target; the errno on failure (the temp is then removed).
    int Commit(const std::string& target) {
        if (Fs().Rename(temp_.path.c_str(), target.c_str()) != 0) return errno;
        temp_.path.clear();
        ::close(temp_.fd);
        temp_.fd = -1;
        const int dir = ::open(DirPart(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            Fs().Fsync(dir);
            ::close(dir);
        }
        return 0;
    }
    void Drop() {
        if (!temp_.path.empty()) ::unlink(temp_.path.c_str());
        if (temp_.fd >= 0) ::close(temp_.fd);
        temp_ = {};
    }

  private:
    TempSibling temp_;
};

}  // namespace

std::int64_t CopyDisk::FreeBytes(const std::string& folder) {
    struct statvfs st {};
    if (::statvfs(folder.c_str(), &st) != 0) return -1;
    return static_cast<std::int64_t>(st.f_bavail) * static_cast<std::int64_t>(st.f_frsize);
}

bool CopyDisk::IsRemote(const std::string& folder) {
    return IsRemoteDrive(folder);
}

int CopyDisk::Write(const std::string&, int fd, const void* buffer, std::size_t count,
                    std::int64_t offset, std::size_t& done) {
    done = 0;
    const char* p = static_cast<const char*>(buffer);
    while (done < count) {
        const ssize_t n = Fs().PWrite(fd, p + done, count - done, offset + done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return IoCodeFromErrno(errno, true);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

CopyDisk& CurrentCopyDisk() {
    static CopyDisk plain;
    CopyDisk* installed = InstalledPort<CopyDisk>();
    return installed ? *installed : plain;
}

bool CopyFileChecked(const std::string& source, const std::string& target, bool& diskFull) {
    if (TrimBoth(source) == TrimBoth(target)) return false;
    UntypedFile in(source);
    if (!ResetFile(in, 1, kReadDenyNone, kCopyOpenRetries)) return true;
    const std::string path = ResolvePath(target);
    // An existing target is held the way a save holds the file it replaces: others may go on
    // reading it, but one that another user holds exclusively is not replaced.
    UntypedFile held(path);
    if (ExistFile(path) && !ResetFile(held, 1, kReadDenyNone, kCopyOpenRetries)) return true;
    CopyTemp temp;
    if (const int err = temp.Create(path); err != 0) {
        const int code = IoCodeFromErrno(err, true);
        throw EInOutError(IoText("skrivning", target, code), code);
    }

    CopyDisk& disk = CurrentCopyDisk();
    const std::string folder = DirPart(path);
    const bool checkSpace =
        !disk.IsRemote(folder) && ReadSettingBool(0, "DefaultSetting", "CheckFreeDisk", true);
    std::array<char, kCopyBlockSize> buffer{};
    ByteCheck copied;
    std::int64_t offset = 0;
    for (;;) {
        std::size_t got = 0;
        const int readCode = in.BlockRead(buffer.data(), buffer.size(), &got);
        if (readCode != 0) {
            temp.Drop();
            throw EInOutError(IoText("læsning", source, readCode), readCode);
        }
        if (got == 0) break;
        if (checkSpace) {
            const std::int64_t free = disk.FreeBytes(folder);
            if (free >= 0 && free <= kCopyMinFreeBytes) {
                diskFull = true;
                temp.Drop();
                in.Close();
                if (CustomerFileDialogs* d = InstalledPort<CustomerFileDialogs>())
                    d->SetHourglass(false);
                ShowMessageDlgCentered("Disken er fuld - Kopieringen afbrudt\r\nKopier fra : " +
                                           source + "\r\n" + "Kopier til : " + target,
                                       TMsgDlgType::mtError, mbOK);
                return true;
            }
        }
        std::size_t put = 0;
        const int writeCode = disk.Write(target, temp.Fd(), buffer.data(), got, offset, put);
        if (writeCode != 0) {
            temp.Drop();
            throw EInOutError(IoText("skrivning", target, writeCode), writeCode);
        }
        if (put < got) return true;
        copied.Add(buffer.data(), got);
        offset += static_cast<std::int64_t>(got);
    }
    in.Close();
    if (Fs().Fsync(temp.Fd()) != 0) {
        const int code = IoCodeFromErrno(errno, true);
        temp.Drop();
        throw EInOutError(IoText("skrivning", target, code), code);
    }
    // What reached the disk must be what was read: a copy that differs is no copy.
    if (!temp.Holds(copied)) return true;
    if (const int err = temp.Commit(path); err != 0) {
        const int code = IoCodeFromErrno(err, true);
        temp.Drop();
        throw EInOutError(IoText("skrivning", target, code), code);
    }
    return false;
}

int CopyNamedFile(const std::string& sourceDir, const std::string& targetDir,
                  const std::string& sourceName, const std::string& targetName) {
    bool diskFull = false;
    const bool failed = CopyFileChecked(AddBackSlash(sourceDir) + sourceName,
                                        AddBackSlash(targetDir) + targetName, diskFull);
    return failed || diskFull ? -1 : 1;
}

int YearOfFolder(const std::string& folder) {
    const std::string trimmed = TrimDirName(folder);
    const std::string last = FileNamePart(trimmed);
    if (!IsDigits(last) || last.size() > 4) return -1;
    const int year = std::stoi(last);
    return year >= kFirstYearFolder && year <= kLastYearFolder ? year : -1;
}

}  // namespace lyro::app
