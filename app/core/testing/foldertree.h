#pragma once
// A folder tree copied or removed through the system's calls on open folders. The tests that put
// a saved state of the data and archive folders back before each chain of commands do so
// thousands of times; std::filesystem's copy and remove_all allocate for each entry and open each
// folder through opendir(3) with a buffer of 32 KB, which a sanitizer build pays for most of all.
// What they do is what std::filesystem::copy (recursive) and remove_all do with these trees.
#include <dirent.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "store/util/folderlisting.h"

namespace lyro::app::test {

namespace foldertree_detail {

[[noreturn]] inline void Fail(const char* what, const std::filesystem::path& path, int error) {
    throw std::filesystem::filesystem_error(what, path,
                                            std::error_code(error, std::generic_category()));
}

// A descriptor closed at the end of its scope.
class Fd {
  public:
    explicit Fd(int fd) noexcept : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

inline int OpenFolderAt(int dir, const char* name) {
    return ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The file name of fromDir copied to toDir with its bytes and its permissions.
inline void CopyFile(int fromDir, int toDir, const char* name, const struct stat& from,
                     const std::filesystem::path& path) {
    const Fd in(::openat(fromDir, name, O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) Fail("copy", path, errno);
    const Fd out(::openat(toDir, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IWUSR));
    if (out.get() < 0) Fail("copy", path, errno);
    off_t at = 0;
    while (at < from.st_size) {
        const ssize_t n =
            ::sendfile(out.get(), in.get(), &at, static_cast<std::size_t>(from.st_size - at));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("copy", path, errno);
        if (n == 0) break;
    }
    if (::fchmod(out.get(), from.st_mode & 07777) != 0) Fail("copy", path, errno);
}

// Every entry of the open folder from copied into the open folder to, folders with theirs.
inline void CopyEntries(int from, int to, const std::filesystem::path& path) {
    lyro::FolderListing listing(OpenFolderAt(from, "."));
    std::string_view name;
    unsigned char type = 0;
    while (listing.Next(name, type)) {
        if (name == "." || name == "..") continue;
        const std::string entry(name);
        struct stat st {};
        // A link is copied as what it names, as std::filesystem::copy does by default.
        if (::fstatat(from, entry.c_str(), &st, 0) != 0) Fail("copy", path / entry, errno);
        if (S_ISDIR(st.st_mode)) {
            if (::mkdirat(to, entry.c_str(), st.st_mode & 07777) != 0 && errno != EEXIST)
                Fail("copy", path / entry, errno);
            const Fd subFrom(OpenFolderAt(from, entry.c_str()));
            const Fd subTo(OpenFolderAt(to, entry.c_str()));
            if (subFrom.get() < 0 || subTo.get() < 0) Fail("copy", path / entry, errno);
            CopyEntries(subFrom.get(), subTo.get(), path / entry);
        } else if (S_ISREG(st.st_mode)) {
            CopyFile(from, to, entry.c_str(), st, path / entry);
        } else {
            // Neither a file nor a folder: std::filesystem::copy refuses it too.
            Fail("copy", path / entry, ENOTSUP);
        }
    }
    if (listing.Error() != 0) Fail("copy", path, listing.Error());
}

// Every entry of the open folder dir removed, folders with everything in them; links are removed,
// never followed.
inline void RemoveEntries(int dir, const std::filesystem::path& path) {
    lyro::FolderListing listing(OpenFolderAt(dir, "."));
    std::string_view name;
    unsigned char type = 0;
    while (listing.Next(name, type)) {
        if (name == "." || name == "..") continue;
        const std::string entry(name);
        bool folder = type == DT_DIR;
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(dir, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                Fail("remove_all", path / entry, errno);
            folder = S_ISDIR(st.st_mode);
        }
        if (folder) {
            const Fd sub(
                ::openat(dir, entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (sub.get() < 0) Fail("remove_all", path / entry, errno);
            RemoveEntries(sub.get(), path / entry);
        }
        if (::unlinkat(dir, entry.c_str(), folder ? AT_REMOVEDIR : 0) != 0)
            Fail("remove_all", path / entry, errno);
    }
    if (listing.Error() != 0) Fail("remove_all", path, listing.Error());
}

}  // namespace foldertree_detail

// The folder from copied to to, as std::filesystem::copy(from, to, recursive) does: to is made
// with from's permissions where it is missing, each file copied with its bytes and permissions.
inline void CopyTree(const std::filesystem::path& from, const std::filesystem::path& to) {
    using namespace foldertree_detail;
    struct stat st {};
    if (::stat(from.c_str(), &st) != 0) Fail("copy", from, errno);
    if (!S_ISDIR(st.st_mode)) Fail("copy", from, ENOTDIR);
    if (::mkdir(to.c_str(), st.st_mode & 07777) != 0 && errno != EEXIST) Fail("copy", to, errno);
    const Fd in(OpenFolderAt(AT_FDCWD, from.c_str()));
    const Fd out(OpenFolderAt(AT_FDCWD, to.c_str()));
    if (in.get() < 0) Fail("copy", from, errno);
    if (out.get() < 0) Fail("copy", to, errno);
    CopyEntries(in.get(), out.get(), from);
}

// The folder path removed with everything in it, as std::filesystem::remove_all does: nothing
// where it is missing, a file or a link alone where it is one.
inline void RemoveTree(const std::filesystem::path& path) {
    using namespace foldertree_detail;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return;
        Fail("remove_all", path, errno);
    }
    if (S_ISDIR(st.st_mode)) {
        const Fd dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (dir.get() < 0) Fail("remove_all", path, errno);
        RemoveEntries(dir.get(), path);
    }
    if (::remove(path.c_str()) != 0) Fail("remove_all", path, errno);
}

}  // namespace lyro::app::test
