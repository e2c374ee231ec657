// The one commit of every safe write: temp sibling, sync, rename, folder sync.
#include "store/util/filecommit.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "store/util/fileops.h"
#include "store/util/tempfile.h"

namespace lyro {

namespace {

// Links of a chain longer than this are left as they are (the kernel's own limit).
constexpr int kMaxLinkHops = 40;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string FollowLinks(const std::string& path) {
    std::string at = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(at.c_str(), buffer, sizeof buffer);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return at;
        const std::string link(buffer, static_cast<std::size_t>(n));
        at = link.front() == '/' || at.find('/') == std::string::npos
                 ? link
                 : at.substr(0, at.find_last_of('/') + 1) + link;
    }
    return at;
}

int FileCommit::Start(const std::string& target, int modeFrom, bool createOnly) {
    Discard();
    // Only a new file may be made: the name itself is what must be free, a link included.
    const std::string file = createOnly ? target : FollowLinks(target);
    TempSibling temp;
    if (const int err = CreateTempSibling(file, temp); err != 0) return err;
    mode_t mode = 0;
    struct stat st {};
    if (modeFrom >= 0) {
        mode = static_cast<mode_t>(modeFrom) & 07777;
    } else if (!createOnly && ::stat(file.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(temp.fd, mode);
    fd_ = temp.fd;
    tempPath_ = temp.path;
    target_ = file;
    createOnly_ = createOnly;
    return 0;
}

int FileCommit::Sync() {
    if (fd_ < 0) return EBADF;
    return Fs().Fsync(fd_) == 0 ? 0 : errno;
}

int FileCommit::Place(struct ::stat* after) {
    if (fd_ < 0) return EBADF;
    const int renamed = createOnly_ ? Fs().RenameNoReplace(tempPath_.c_str(), target_.c_str())
                                    : Fs().Rename(tempPath_.c_str(), target_.c_str());
    if (renamed != 0) return errno != 0 ? errno : EIO;
    if (after != nullptr && ::fstat(fd_, after) != 0) after->st_ino = 0;
    tempPath_.clear();
    ::close(fd_);
    fd_ = -1;
    return 0;
}

void FileCommit::SyncFolder() const {
    if (!target_.empty()) SyncFolderOf(target_);
}

void SyncFolderOf(const std::string& path) {
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        Fs().Fsync(dir);
        ::close(dir);
    }
}

void FileCommit::Discard() noexcept {
    // Removed before its descriptor closes: while the temp is there it is marked live, so no
    // sweep of another writer takes it meanwhile.
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    tempPath_.clear();
    createOnly_ = false;
}

}  // namespace lyro
