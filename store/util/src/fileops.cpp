// The plain system calls behind FileOps, and the slot that holds the installed ones.
#include "store/util/fileops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "store/util/folderlisting.h"

namespace lyro {
namespace {

FileOps g_plain;
FileOps* g_installed = &g_plain;

}  // namespace

int FileOps::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

int FileOps::OpenNew(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

ssize_t FileOps::PRead(int fd, void* buf, size_t count, off_t offset) {
    return ::pread(fd, buf, count, offset);
}

ssize_t FileOps::PWrite(int fd, const void* buf, size_t count, off_t offset) {
    return ::pwrite(fd, buf, count, offset);
}

int FileOps::Fsync(int fd) {
    return ::fsync(fd);
}

int FileOps::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}

int FileOps::RenameNoReplace(const char* from, const char* to) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return -1;
    // A hard link is made only under a free name, as atomically as the rename.
    if (::link(from, to) != 0) return -1;
    ::unlink(from);
    return 0;
}

int FileOps::Link(const char* from, const char* to) {
    return ::link(from, to);
}

int FileOps::Unlink(const char* path) {
    return ::unlink(path);
}

int FileOps::MakeDir(const char* path, mode_t mode) {
    return ::mkdir(path, mode);
}

int MakeFolders(const std::string& folder) {
    struct stat st {};
    if (Fs().Status(folder.c_str(), &st, true) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    // A folder whose status cannot be read is not taken for a missing one.
    if (errno != ENOENT) return errno;
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
        if (const int err = MakeFolders(path.substr(0, slash)); err != 0) return err;
    if (Fs().MakeDir(path.c_str(), 0777) == 0) return 0;
    const int err = errno;
    // Made meanwhile by another process, or a file of the name.
    if (err == EEXIST) {
        if (Fs().Status(path.c_str(), &st, true) != 0) return errno == ENOENT ? ENOTDIR : errno;
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    }
    return err;
}

int FileOps::Status(const char* path, struct stat* st, bool followLinks) {
    return followLinks ? ::stat(path, st) : ::lstat(path, st);
}

int FileOps::OpenDir(const char* path) {
    return OpenFolder(path);
}

FileOps& Fs() {
    return *g_installed;
}

ScopedFileOps::ScopedFileOps(FileOps& ops) : previous_(g_installed) {
    g_installed = &ops;
}

ScopedFileOps::~ScopedFileOps() {
    g_installed = previous_;
}

}  // namespace lyro
