#pragma once
// The commit of a stream write: the new file is written as a temp sibling of its target (marked
// live, store/util/tempfile.h), synced and renamed over the target, or, for a write that may only
// make a new file, put in place only under a name nobody has taken meanwhile. Until the rename
// the target stays as it was; a write given up removes its temp.
//
//   TSafeReplace commit;  int fd = commit.Start(target, mode, false);  ... write fd ...
//   std::string folder = commit.Place(file);   (release the target's lock)
//   TSafeReplace::SyncFolder(folder);
#include <string>

namespace lyro {

class TDskFile;

class TSafeReplace {
  public:
    // Creates the temp beside target with the permission bits of modeFrom (-1: those of a new
    // file under the umask) and returns its descriptor, which the caller attaches to its file.
    // A folder that refuses the temp raises as OpenWriteStrm does (in use, not found, or the
    // run-time error of the code).
    int Start(const std::string& target, int modeFrom, bool createOnly);
    // The temp being written; empty when none.
    const std::string& TempPath() const { return tempPath_; }
    // Syncs file (the temp) and renames it over the target; returns the target's folder, whose
    // sync makes the rename durable (SyncFolder). Raises ESDWriteError with the input-output code,
    // or ESDFileExists when only a new file may be made and the name was taken.
    std::string Place(TDskFile& file);
    static void SyncFolder(const std::string& folder);
    // Removes the temp, when there is one (its descriptor closed first by the caller).
    void Discard() noexcept;
    // Forgets the write (after Place or Discard).
    void Clear() noexcept;

  private:
    std::string tempPath_;
    std::string targetPath_;
    bool createOnly_ = false;
};

}  // namespace lyro
