// The checked file copy: the source read block by block through the shared-file opens, the
// free space of the target's disk looked at before each block, the blocks fingerprinted as they
// are read and written into the temp of a commit (store/util/filecommit.h), flushed, read back
// and compared by fingerprint with the bytes read (the source is read once), and only then
// renamed over the target. The old target stays whole until the rename and no partial file is
// left behind. A failure is told in one Danish sentence.
#include "app/core/filecopy.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/core/custfile.h"
#include "app/core/customerports.h"
#include "app/core/fingerprint.h"
#include "app/core/messages.h"
#include "store/settings/readsetting.h"
#include "store/util/exception.h"
#include "store/util/existence.h"
#include "store/util/filecommit.h"
#include "store/util/fileops.h"
#include "store/util/fileshare.h"
#include "store/util/iocode.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "store/util/sysutil.h"

namespace lyro::app {

namespace {

constexpr int kCopyOpenRetries = 10;
// What the opens of one copy wait, together, for other users' holds (within a user action no
// more than what is left of its budget).
constexpr int kCopyWaitMs = kCopyOpenRetries * 1000;
constexpr int kReadDenyNone = 0;
constexpr int kFirstYearFolder = 1980;
constexpr int kLastYearFolder = 2100;

// Whether anything has the name, a symbolic link included (followed or not), or cannot tell.
PathPresence LinkOrFile(const std::string& path) {
    return ProbePath(path, false);
}

// Why a file is busy: it is in use by whoever its customer's lock file names (unless that is
// this program's own lock).
std::string BusyCause(const std::string& file) {
    const std::string lockName = LockFileNameOf(file);
    const std::string holder =
        LockHeldByThisProcess(lockName) ? std::string() : LockHolderOf(lockName);
    return file + " er i brug af " + (holder.empty() ? "en anden bruger" : holder);
}

// A failed copy with its sentence.
CopyOutcome Failed(const std::string& source, const std::string& target, const std::string& cause,
                   int code, bool ioError) {
    CopyOutcome out;
    out.Cause = "Filen " + source + " kan ikke kopieres til " + target + ", fordi " + cause + ".";
    out.IoCode = code;
    out.IoError = ioError;
    return out;
}

// A copy failed on reading its source.
CopyOutcome ReadFailed(const std::string& source, const std::string& target, int code) {
    CopyOutcome out;
    out.Cause = "Filen " + source + " kan ikke læses, fordi " + IoCodeText(code) +
                ". Den er ikke kopieret til " + target + ".";
    out.IoCode = code;
    out.IoError = true;
    return out;
}

// The open of source or target failed: busy (and by whom), refused or missing.
CopyOutcome OpenFailed(const std::string& source, const std::string& target,
                       const std::string& file) {
    if (FileResult() == kFileNotFound)
        return Failed(source, target, file + " ikke findes", kIoFileNotFound, false);
    const int code = FileResultCode();
    if (code == kIoAccessDenied) {
        CopyOutcome out = file == source ? ReadFailed(source, target, code)
                                         : Failed(source, target, IoCodeText(code), code, false);
        out.IoError = false;
        return out;
    }
    return Failed(source, target, BusyCause(file), kIoSharingViolation, false);
}

// Opens file deny-none on the copy's wait budget; an error other than "in use" or "not found"
// (ResetFile raises it) gives its code in ioCode.
bool OpenShared(UntypedFile& file, int& waitMs, int& ioCode) {
    ioCode = 0;
    try {
        return ResetFileWaiting(file, 1, kReadDenyNone, waitMs);
    } catch (const ERunError& e) {
        ioCode = e.Code();
    } catch (const EInOutError& e) {
        ioCode = e.ErrorCode();
    }
    return false;
}

// A copy's failure, or none: the copy goes on.
using CopyStop = std::optional<CopyOutcome>;

// Opens the source deny-none on the copy's wait budget: busy, refused or missing is a failure.
CopyStop OpenSource(UntypedFile& in, const std::string& source, const std::string& target,
                    int& waitMs) {
    int openCode = 0;
    if (OpenShared(in, waitMs, openCode)) return std::nullopt;
    if (openCode != 0) return ReadFailed(source, target, openCode);
    return OpenFailed(source, target, source);
}

// Looks at the name the copy is written to: one that cannot be seen is neither written over nor
// taken for a free name, and a copy for a new file stops at a name that is taken. present: a
// file (or link) has the name.
CopyStop LookAtTarget(const std::string& path, const std::string& source, const std::string& target,
                      bool newOnly, bool& present) {
    const PathPresence there = LinkOrFile(path);
    if (there.CannotTell()) {
        const int code = IoCodeFromErrno(there.Errno);
        return Failed(source, target, CannotTellText("Filen", path, there.Errno), code, true);
    }
    present = there.Present();
    if (!newOnly || !present) return std::nullopt;
    CopyOutcome exists = Failed(source, target, target + " findes i forvejen", 0, false);
    exists.TargetExists = true;
    return exists;
}

// Holds an existing target the way a save holds the file it replaces: others may go on reading
// it, but one that another user holds exclusively is not replaced (a target gone meanwhile is
// nothing to hold).
CopyStop HoldExistingTarget(UntypedFile& held, const std::string& source, const std::string& target,
                            int& waitMs) {
    int openCode = 0;
    if (OpenShared(held, waitMs, openCode)) return std::nullopt;
    if (openCode != 0) return Failed(source, target, IoCodeText(openCode), openCode, true);
    if (FileResult() == kFileNotFound) return std::nullopt;
    return OpenFailed(source, target, target);
}

// Starts the temp beside the target that the copy is written into.
CopyStop StartTemp(FileCommit& temp, const std::string& path, bool newOnly,
                   const std::string& source, const std::string& target) {
    const int err = temp.Start(path, -1, newOnly);
    if (err == 0) return std::nullopt;
    const int code = IoCodeFromErrno(err, true);
    return Failed(source, target, IoCodeText(code), code, true);
}

// The size of the blocks a copy reads and checks in. A small file is read whole into blocks of
// its size and one byte more (the end is then told by the next read), but no smaller than 16 KB:
// one that grows meanwhile is still read to its end in blocks of some size.
std::size_t CopyBlockOf(UntypedFile& in) {
    std::int64_t size = 0;
    if (in.FileSize(size) != 0 || size < 0 || static_cast<std::uint64_t>(size) >= kCopyBlockSize)
        return kCopyBlockSize;
    return std::max<std::size_t>(static_cast<std::size_t>(size) + 1, 16 * 1024);
}

// The free space of the target's disk, looked at before each block (not on a network disk, nor
// with the setting DefaultSetting\CheckFreeDisk off).
class FreeSpace {
  public:
    explicit FreeSpace(std::string folder)
        : disk_(CurrentCopyDisk()),
          folder_(std::move(folder)),
          looked_(!disk_.IsRemote(folder_) &&
                  ReadSettingBool(0, "DefaultSetting", "CheckFreeDisk", true)) {}
    // Whether the disk holds too little for another block.
    bool Short() const {
        if (!looked_) return false;
        const std::int64_t free = disk_.FreeBytes(folder_);
        return free >= 0 && free <= kCopyMinFreeBytes;
    }

  private:
    CopyDisk& disk_;
    std::string folder_;
    bool looked_;
};

// The copy stopped for disk space.
CopyOutcome DiskFull(const std::string& source, const std::string& target) {
    CopyOutcome full;
    full.DiskFull = true;
    full.Cause = "Disken er fuld - Kopieringen afbrudt\r\nKopier fra : " + source + "\r\n" +
                 "Kopier til : " + target;
    full.IoCode = kIoDiskWriteError;
    return full;
}

// Writes the source's bytes, read block by block through buffer from where it stands to its
// end, into the temp; print takes in every byte read.
CopyStop WriteCopy(UntypedFile& in, FileCommit& temp, char* buffer, std::size_t block,
                   Fingerprint& print, const std::string& source, const std::string& target) {
    const FreeSpace space(DirPart(temp.Target()));
    CopyDisk& disk = CurrentCopyDisk();
    std::int64_t offset = 0;
    for (;;) {
        std::size_t got = 0;
        const int readCode = in.BlockRead(buffer, block, &got);
        if (readCode != 0) return ReadFailed(source, target, readCode);
        if (got == 0) return std::nullopt;
        print.Add(buffer, got);
        if (space.Short()) return DiskFull(source, target);
        std::size_t put = 0;
        const int writeCode = disk.Write(target, temp.Fd(), buffer, got, offset, put);
        if (writeCode != 0) return Failed(source, target, IoCodeText(writeCode), writeCode, true);
        if (put < got) return Failed(source, target, IoCodeText(kIoDiskWriteError), 0, false);
        offset += static_cast<std::int64_t>(got);
    }
}

// Flushes the temp to the disk and reads it back: what reached the disk must be the bytes the
// copy read (their fingerprint, size and hash), or it is no copy. The source is not read again.
CopyStop SyncAndCheck(FileCommit& temp, const std::string& print, char* buffer, std::size_t block,
                      const std::string& source, const std::string& target) {
    if (const int err = temp.Sync(); err != 0) {
        const int code = IoCodeFromErrno(err, true);
        return Failed(source, target, IoCodeText(code), code, true);
    }
    if (FingerprintOfOpen(temp.Fd(), buffer, block) == print) return std::nullopt;
    return Failed(source, target, "kopien ikke kunne læses tilbage som skrevet", 0, false);
}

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

// What a prepared copy holds until it is placed: the existing target, held the way a save holds
// the file it replaces, and the commit whose temp holds the checked copy.
struct PreparedCopy::Held {
    UntypedFile target;
    FileCommit temp;
};

PreparedCopy::PreparedCopy() = default;
PreparedCopy::~PreparedCopy() = default;
PreparedCopy::PreparedCopy(PreparedCopy&&) noexcept = default;
PreparedCopy& PreparedCopy::operator=(PreparedCopy&&) noexcept = default;

CopyOutcome PreparedCopy::Prepare(const std::string& source, const std::string& target,
                                  CopyTarget mode) {
    held_.reset();
    source_ = source;
    target_ = target;
    fingerprint_.clear();
    newOnly_ = mode == CopyTarget::NewOnly;
    CopyOutcome out;
    if (TrimBoth(source) == TrimBoth(target)) {
        out.Copied = true;
        return out;
    }
    // One wait for the copy's opens together: a busy source and a busy target don't add up.
    int waitMs = kCopyWaitMs;
    UntypedFile in(source);
    if (CopyStop stop = OpenSource(in, source, target, waitMs)) return *stop;
    auto held = std::make_unique<Held>();
    if (CopyStop stop = HoldTarget(*held, waitMs)) return *stop;
    std::string print;
    if (CopyStop stop = CopyInto(in, held->temp, print)) return *stop;
    held_ = std::move(held);
    fingerprint_ = print;
    out.Copied = true;
    out.Fingerprint = print;
    return out;
}

std::optional<CopyOutcome> PreparedCopy::HoldTarget(Held& held, int& waitMs) const {
    const std::string path = ResolvePath(target_);
    bool present = false;
    if (CopyStop stop = LookAtTarget(path, source_, target_, newOnly_, present)) return stop;
    held.target.Assign(path);
    if (present && !newOnly_) {
        if (CopyStop stop = HoldExistingTarget(held.target, source_, target_, waitMs)) return stop;
    }
    return StartTemp(held.temp, path, newOnly_, source_, target_);
}

std::optional<CopyOutcome> PreparedCopy::CopyInto(UntypedFile& in, FileCommit& temp,
                                                  std::string& print) const {
    // One block, not cleared first: each fill is a read's before it is looked at.
    const std::size_t block = CopyBlockOf(in);
    const std::unique_ptr<char[]> buffer(new char[block]);
    // The bytes are fingerprinted as they are read: the check proves the temp holds them.
    Fingerprint read;
    if (CopyStop stop = WriteCopy(in, temp, buffer.get(), block, read, source_, target_))
        return stop;
    print = read.Text();
    return SyncAndCheck(temp, print, buffer.get(), block, source_, target_);
}

CopyOutcome PreparedCopy::Place() {
    CopyOutcome out;
    if (!held_) {
        // Source and target are one name: nothing to place.
        out.Copied = TrimBoth(source_) == TrimBoth(target_) && !source_.empty();
        return out;
    }
    if (const int err = held_->temp.Place(); err != 0) {
        held_.reset();
        if (newOnly_ && err == EEXIST) {
            CopyOutcome exists = Failed(source_, target_, target_ + " findes i forvejen", 0, false);
            exists.TargetExists = true;
            return exists;
        }
        const int code = IoCodeFromErrno(err, true);
        return Failed(source_, target_, IoCodeText(code), code, true);
    }
    held_->target.Close();
    held_->temp.SyncFolder();
    held_.reset();
    out.Copied = true;
    out.Fingerprint = fingerprint_;
    return out;
}

CopyOutcome CheckedCopy(const std::string& source, const std::string& target, CopyTarget mode) {
    PreparedCopy copy;
    const CopyOutcome prepared = copy.Prepare(source, target, mode);
    if (!prepared.Copied) return prepared;
    return copy.Place();
}

bool CopyFileChecked(const std::string& source, const std::string& target, bool& diskFull) {
    const CopyOutcome out = CheckedCopy(source, target);
    if (out.DiskFull) {
        diskFull = true;
        if (CustomerFileDialogs* d = InstalledPort<CustomerFileDialogs>()) d->SetHourglass(false);
        ShowMessageDlgCentered(out.Cause, TMsgDlgType::mtError, mbOK);
    }
    if (out.IoError) throw EInOutError(out.Cause, out.IoCode);
    return !out.Copied;
}

int CopyNamedFile(const std::string& sourceDir, const std::string& targetDir,
                  const std::string& sourceName, const std::string& targetName) {
    const CopyOutcome out =
        CheckedCopy(AddBackSlash(sourceDir) + sourceName, AddBackSlash(targetDir) + targetName);
    if (out.Copied) return 1;
    // The caller's one box tells it, a full disk included.
    throw EInOutError(out.Cause, out.IoCode);
}

int YearOfFolder(const std::string& folder) {
    const std::string trimmed = TrimDirName(folder);
    const std::string last = FileNamePart(trimmed);
    if (!IsDigits(last) || last.size() > 4) return -1;
    const int year = std::stoi(last);
    return year >= kFirstYearFolder && year <= kLastYearFolder ? year : -1;
}

}  // namespace lyro::app
