#pragma once
// The commit of a safe write: the new file is written into a temp sibling of the file it
// replaces (marked live, tempfile.h), synced, renamed over it and its folder synced. Until the
// rename the old file stays as it was; a commit dropped before its rename removes its temp.
// A name that is a symbolic link keeps being one: the file it leads to is replaced, beside
// which the temp is made.
//
//   FileCommit commit;
//   if (int err = commit.Start(target); err != 0) ...   write commit.Fd() ...
//   commit.Sync(); commit.Place();   (release the target's lock)   commit.SyncFolder();
#include <string>

struct stat;

namespace lyro {

// The file a name leads to: a symbolic link followed to the end of its chain (a link whose
// target does not exist gives that target); any other name as it is.
std::string FollowLinks(const std::string& path);

class FileCommit {
  public:
    FileCommit() = default;
    ~FileCommit() { Discard(); }
    FileCommit(const FileCommit&) = delete;
    FileCommit& operator=(const FileCommit&) = delete;

    // Creates the temp beside the file target leads to, with the permission bits of modeFrom
    // (-1: those of the existing file, else a new file's under the umask). createOnly: Place
    // puts the file in place only while nothing has the name (a link counts: it is not
    // followed). 0 or the errno of the failed creation; a commit under way is dropped first.
    int Start(const std::string& target, int modeFrom = -1, bool createOnly = false);
    bool Active() const { return fd_ >= 0; }
    // The temp's descriptor, owned by the commit (borrow it, never close it); -1 when none.
    int Fd() const { return fd_; }
    const std::string& TempPath() const { return tempPath_; }
    // The file that is replaced (target with its links followed).
    const std::string& Target() const { return target_; }
    bool CreateOnly() const { return createOnly_; }
    // Flushes the temp to the disk: 0 or the errno.
    int Sync();
    // Renames the temp over the target and closes it: 0, or the errno with the temp still
    // there (EEXIST: create-only and the name was taken). The folder is not yet synced.
    // With after, the file now in place is described there as it is right after the rename (its
    // st_ino 0 when that cannot be known).
    int Place(struct ::stat* after = nullptr);
    // Makes the rename durable: syncs the target's folder (after the lock is given back, so
    // nobody waits for it).
    void SyncFolder() const;
    // Removes the temp, when there is one, and forgets the write.
    void Discard() noexcept;

  private:
    int fd_ = -1;
    std::string tempPath_;
    std::string target_;
    bool createOnly_ = false;
};

// Makes a rename, link or removal in the folder of path durable: syncs that folder (nothing
// when it cannot be opened).
void SyncFolderOf(const std::string& path);

}  // namespace lyro
