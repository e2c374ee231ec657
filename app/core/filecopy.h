#pragma once
// Copying customer files between the data and archive folders and between run numbers: the
// copy is written to a temp sibling of the target (the one commit of every safe write,
// store/util/filecommit.h), checked against the bytes read from the source (their size and
// hash: fingerprint.h) and only then renamed
// over the target, so a copy that fails or is cut off leaves the old target whole and no
// partial file under a customer file's name; a target that is a symbolic link stays one, the
// file it leads to replaced. The free space of the target's disk is looked at before each
// block, and a file copied onto itself is left alone. Also the year of a year folder.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "store/util/port.h"

namespace lyro {
class FileCommit;
class UntypedFile;
}  // namespace lyro

namespace lyro::app {

// The disk under a copy. With nothing installed: statvfs of the folder, IsRemoteDrive and
// the installed file calls' writes (fileops.h).
class CopyDisk {
  public:
    virtual ~CopyDisk() = default;
    // Free bytes of the file system holding folder; -1 when it cannot be told.
    virtual std::int64_t FreeBytes(const std::string& folder);
    // Whether the folder lies on a network disk, whose free space is not looked at.
    virtual bool IsRemote(const std::string& folder);
    // Writes count bytes at offset into fd, the temp file of the copy to target; the
    // input-output code (0 ok) and in done the bytes written.
    virtual int Write(const std::string& target, int fd, const void* buffer, std::size_t count,
                      std::int64_t offset, std::size_t& done);
};

// The installed disk, or the plain one.
CopyDisk& CurrentCopyDisk();

// A copy stops when the target's disk holds this many bytes or fewer.
inline constexpr std::int64_t kCopyMinFreeBytes = 8192;
// The size of one copied block (and of one block of the check that reads the copy back).
inline constexpr std::size_t kCopyBlockSize = 256 * 1024;

// Whether a copy may replace a file that has the target's name.
enum class CopyTarget { Replace, NewOnly };

// What a checked copy gave.
struct CopyOutcome {
    // The target holds the source's bytes (or source and target are one name).
    bool Copied = false;
    // Stopped for disk space (Cause is then the "Disken er fuld - Kopieringen afbrudt" text).
    bool DiskFull = false;
    // Only a new file was asked for and the target's name is taken: nothing was written.
    bool TargetExists = false;
    // Any failure: one Danish text naming the files, the cause in words and, where another
    // user holds a file, who ("Filen A kan ikke kopieres til B, fordi ...").
    std::string Cause;
    // The input-output code of the failure (0: none, as for a copy read back unlike the
    // source); IoError: it came from a read, write, sync or rename, not from a busy file, a
    // missing source or a check.
    int IoCode = 0;
    bool IoError = false;
    // Copied by a PreparedCopy: what the target holds, as FileFingerprint (fingerprint.h) tells
    // it, taken from the bytes the copy read and checked (no read of its own); empty when source
    // and target are one name.
    std::string Fingerprint;
};

// The copy of CopyFileChecked, raising nothing and showing nothing (the caller shows Cause in
// its one box): the opens of source and target wait once, on one budget (and within a user
// action on its budget, useraction.h), then name the holder. NewOnly: a target that exists,
// or appears before the rename, is never replaced. The copy's fingerprint comes with it.
CopyOutcome CheckedCopy(const std::string& source, const std::string& target,
                        CopyTarget mode = CopyTarget::Replace);

// The checked copy in two steps, for a command that notes what a copy brings before it changes
// any file: Prepare makes the copy up to its rename (written into the temp beside the target,
// synced and checked, its fingerprint known; the target as it was, held against another user's
// exclusive open), Place renames it over the target. A copy dropped before Place takes its temp
// with it.
class PreparedCopy {
  public:
    PreparedCopy();
    ~PreparedCopy();
    PreparedCopy(PreparedCopy&&) noexcept;
    PreparedCopy& operator=(PreparedCopy&&) noexcept;
    // As CheckedCopy up to the rename: Copied when the copy lies ready, with its Fingerprint.
    CopyOutcome Prepare(const std::string& source, const std::string& target,
                        CopyTarget mode = CopyTarget::Replace);
    // Puts the prepared copy in place: Copied (with the Fingerprint) or why not.
    CopyOutcome Place();

  private:
    struct Held;
    // Holds an existing target and starts the temp beside it; the failure, if any.
    std::optional<CopyOutcome> HoldTarget(Held& held, int& waitMs) const;
    // Copies the source's bytes into the temp, flushed and checked against the fingerprint
    // (print) of the bytes read; the failure, if any.
    std::optional<CopyOutcome> CopyInto(UntypedFile& in, FileCommit& temp,
                                        std::string& print) const;
    std::unique_ptr<Held> held_;
    std::string source_, target_, fingerprint_;
    bool newOnly_ = false;
};

// Copies source to target; true when it failed. Equal trimmed paths copy nothing (false). A
// source that cannot be opened fails, and so does a target that another user holds
// exclusively. The copy goes to a temp sibling of the target; before each block the target's
// disk must hold more than kCopyMinFreeBytes, unless it is a network disk or the setting
// DefaultSetting\CheckFreeDisk is off; a full disk sets diskFull, shows the "Disken er fuld"
// message and fails. A short write fails; so does a temp whose size or bytes, read back after
// the flush to disk, differ from the bytes read from the source (by their fingerprint: the
// source is read once). Only a checked copy is renamed over
// the target. Whenever the copy stops early the temp is removed and the target is as it was;
// an input-output error is raised after that (EInOutError with its code, its message the
// Danish sentence of CopyOutcome::Cause).
bool CopyFileChecked(const std::string& source, const std::string& target, bool& diskFull);

// Copies sourceDir + sourceName to targetDir + targetName (folders ending in a separator or
// not): 1 when copied. A failure, a full disk included, raises EInOutError whose message is
// CopyOutcome::Cause, and nothing is shown, so the caller tells it in its one box.
int CopyNamedFile(const std::string& sourceDir, const std::string& targetDir,
                  const std::string& sourceName, const std::string& targetName);

// The year a folder stands for: its last path component, blanks trimmed and one trailing
// separator dropped, as a whole number from 1980 to 2100; -1 otherwise.
int YearOfFolder(const std::string& folder);

}  // namespace lyro::app
