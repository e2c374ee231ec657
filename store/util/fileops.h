#pragma once
// The few file-system calls with which a stored file is read and a new file is put in place
// (opening the file it replaces, reading it, creating its temp sibling, writing, syncing,
// renaming, removing the file a move leaves, and making a folder), the opening of a folder to
// list it, and the status call of an existence test. They go through one replaceable object so
// tests can count them or make one of them fail, as a read-only file, a broken disk, a full disk or
// a folder that cannot be read would even for a test run by root; the default makes the plain
// system calls.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace lyro {

class FileOps {
  public:
    virtual ~FileOps() = default;
    // As open(2), for the shared opens of existing files (fileshare.h) and the lock files
    // beside customer files.
    virtual int Open(const char* path, int flags, mode_t mode);
    // As open(2), for creating a temp sibling.
    virtual int OpenNew(const char* path, int flags, mode_t mode);
    // As pread(2), for the reads of stored files (the stream file's).
    virtual ssize_t PRead(int fd, void* buf, size_t count, off_t offset);
    // As pwrite(2).
    virtual ssize_t PWrite(int fd, const void* buf, size_t count, off_t offset);
    // As fsync(2), for files and folders.
    virtual int Fsync(int fd);
    // As rename(2).
    virtual int Rename(const char* from, const char* to);
    // As rename(2), but only while no file of the name to exists: -1 with EEXIST otherwise,
    // the check and the rename one step (a file system without such a rename gets a hard link
    // and the removal of from instead).
    virtual int RenameNoReplace(const char* from, const char* to);
    // As link(2), for a second name of a file that a command keeps before it replaces the file.
    virtual int Link(const char* from, const char* to);
    // As unlink(2), for removing a file the program replaced or moved (EraseFile).
    virtual int Unlink(const char* path);
    // As mkdir(2), for making the folders of the settings (MakeFolders).
    virtual int MakeDir(const char* path, mode_t mode);
    // Opens a folder to be listed (FindFiles, SubFolders) as OpenFolder does: a descriptor for
    // FolderListing, or -1 with errno.
    virtual int OpenDir(const char* path);
    // As stat(2), or lstat(2) without followLinks: the status call of an existence test
    // (existence.h) and of the path lookups that decide whether a name is there.
    virtual int Status(const char* path, struct stat* st, bool followLinks);
};

// Makes the folder and every missing folder above it through the installed calls: 0, or the
// errno of the level that could not be made (ENOTDIR when a part of the path is a file).
int MakeFolders(const std::string& folder);

// The installed calls (the plain system calls unless a test installed others).
FileOps& Fs();

// Installs ops for its lifetime and puts the previous ones back.
class ScopedFileOps {
  public:
    explicit ScopedFileOps(FileOps& ops);
    ~ScopedFileOps();
    ScopedFileOps(const ScopedFileOps&) = delete;
    ScopedFileOps& operator=(const ScopedFileOps&) = delete;

  private:
    FileOps* previous_;
};

}  // namespace lyro
