#pragma once
// A stand-in for the file-system calls that read a stored file and put a new file in place: it
// counts them (the syncs of files and of folders apart) and fails the one a test names, as a
// full or broken disk, a file its user may not write, or a status call a network share does not
// answer, would.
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
    ssize_t PRead(int fd, void* buf, size_t count, off_t offset) override {
        if (failReadAt >= 0 && failReadAt >= offset &&
            failReadAt < offset + static_cast<off_t>(count) && IsFile(fd, failReadOf))
            return Fail(EIO);
        return FileOps::PRead(fd, buf, count, offset);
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
    // A new file placed only where none is counts as a rename too.
    int RenameNoReplace(const char* from, const char* to) override {
        ++renames;
        if (failRename) return Fail(EACCES);
        return FileOps::RenameNoReplace(from, to);
    }
    // A second name of a file fails with linkErrno when it is set (EPERM: a file system that
    // makes no links, EXDEV: another disk).
    int Link(const char* from, const char* to) override {
        ++links;
        if (linkErrno != 0) return Fail(linkErrno);
        return FileOps::Link(from, to);
    }
    int MakeDir(const char* path, mode_t mode) override {
        if (makeDirErrno != 0) return Fail(makeDirErrno);
        return FileOps::MakeDir(path, mode);
    }
    int Status(const char* path, struct stat* st, bool followLinks) override {
        if (!failStatusOf.empty() && path == failStatusOf) {
            ++statusesOf;
            if (failStatusNth == 0 || statusesOf == failStatusNth) return Fail(statusErrno);
        }
        return FileOps::Status(path, st, followLinks);
    }
    static int Fail(int err) {
        errno = err;
        return -1;
    }
    // Whether fd is open on the file of that name.
    static bool IsFile(int fd, const std::string& path) {
        struct stat held {
        }, named{};
        return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
               held.st_ino == named.st_ino && held.st_dev == named.st_dev;
    }
    int creates = 0, writes = 0, fileSyncs = 0, folderSyncs = 0, renames = 0, links = 0;
    int linkErrno = 0;
    bool failCreate = false, failSync = false, failRename = false;
    int failWrite = 0;
    // An open for writing (with failReadOpen any open) of this existing file fails with
    // openErrno, as for a file that is read-only (EACCES) or immutable (EPERM) to its user.
    std::string failOpenOf;
    bool failReadOpen = false;
    int openErrno = EACCES;
    // A read of this file that takes in the byte at failReadAt fails with an input-output error,
    // as a bad sector of a broken disk would, however often it is read.
    std::string failReadOf;
    off_t failReadAt = -1;
    // What every folder to be made answers (EACCES: a folder its user may not write in); 0:
    // the folders are made.
    int makeDirErrno = 0;
    // What a failing create and a failing write answer.
    int createErrno = ENOSPC, writeErrno = EIO;
    std::function<void()> onFolderSync;
    // The status calls of this path (existence tests, path lookups) fail with statusErrno: every
    // one (failStatusNth 0) or only the n-th (1-based); statusesOf counts them.
    std::string failStatusOf;
    int statusErrno = EIO, failStatusNth = 0, statusesOf = 0;
};

}  // namespace lyro::testing
