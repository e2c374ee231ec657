#pragma once
// A stand-in for the file-system calls that put a new file in place: it counts them (the
// syncs of files and of folders apart) and fails the one a test names, as a full or broken
// disk, or a file its user may not write, would.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <string>

#include "store/util/fileops.h"

namespace lyro::testing {

// Counts the calls and fails the one it is told to, as the disk would.
class CountingOps : public FileOps {
  public:
    int Open(const char* path, int flags, mode_t mode) override {
        if (!failOpenOf.empty() && path == failOpenOf &&
            (failReadOpen || (flags & O_ACCMODE) != O_RDONLY))
            return Fail(openErrno);
        return FileOps::Open(path, flags, mode);
    }
    int OpenNew(const char* path, int flags, mode_t mode) override {
        ++creates;
        if (failCreate) return Fail(createErrno);
        return FileOps::OpenNew(path, flags, mode);
    }
    ssize_t PWrite(int fd, const void* buf, size_t count, off_t offset) override {
        if (++writes == failWrite) return Fail(writeErrno);
        return FileOps::PWrite(fd, buf, count, offset);
    }
    int Fsync(int fd) override {
        struct stat st {};
        ::fstat(fd, &st);
        if (S_ISDIR(st.st_mode)) {
            ++folderSyncs;
            if (onFolderSync) onFolderSync();
        } else {
            ++fileSyncs;
            if (failSync) return Fail(EIO);
        }
        return FileOps::Fsync(fd);
    }
    int Rename(const char* from, const char* to) override {
        ++renames;
        if (failRename) return Fail(EACCES);
        return FileOps::Rename(from, to);
    }
    static int Fail(int err) {
        errno = err;
        return -1;
    }
    int creates = 0, writes = 0, fileSyncs = 0, folderSyncs = 0, renames = 0;
    bool failCreate = false, failSync = false, failRename = false;
    int failWrite = 0;
    // An open for writing (with failReadOpen any open) of this existing file fails with
    // openErrno, as for a file that is read-only (EACCES) or immutable (EPERM) to its user.
    std::string failOpenOf;
    bool failReadOpen = false;
    int openErrno = EACCES;
    // What a failing create and a failing write answer.
    int createErrno = ENOSPC, writeErrno = EIO;
    std::function<void()> onFolderSync;
};

}  // namespace lyro::testing
