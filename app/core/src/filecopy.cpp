// The checked file copy: the source read block by block through the shared-file opens, the
// free space of the target's disk looked at before each block, the blocks written into the
// temp of a commit (store/util/filecommit.h), flushed, read back and compared with the source
// read again, and only then renamed over the target. The old target stays whole until the
// rename and no partial file is left behind. A failure is told in one Danish sentence.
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

// Whether the temp holds exactly the source's bytes: both read from the start in blocks.
bool SameAsSource(UntypedFile& in, int tempFd, char* a, char* b, std::size_t block, int& readCode) {
    readCode = in.Seek(0);
    if (readCode != 0) return false;
    off_t at = 0;
    for (;;) {
        std::size_t got = 0;
        readCode = in.BlockRead(a, block, &got);
        if (readCode != 0) return false;
        std::size_t have = 0;
        while (have < block) {
            const ssize_t n = ::pread(tempFd, b + have, block - have, at + have);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) break;
            have += static_cast<std::size_t>(n);
        }
        if (have != got || std::memcmp(a, b, got) != 0) return false;
        if (got == 0) return true;
        at += static_cast<off_t>(got);
    }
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
    return Prepare(source, target, mode, true);
}

CopyOutcome PreparedCopy::Prepare(const std::string& source, const std::string& target,
                                  CopyTarget mode, bool takePrint) {
    held_.reset();
    source_ = source;
    target_ = target;
    newOnly_ = mode == CopyTarget::NewOnly;
    CopyOutcome out;
    if (TrimBoth(source) == TrimBoth(target)) {
        out.Copied = true;
        return out;
    }
    const auto ioFailed = [&](const std::string& cause, int code) {
        return Failed(source, target, cause, code, true);
    };
    // One wait for the copy's opens together: a busy source and a busy target don't add up.
    int waitMs = kCopyWaitMs;
    int openCode = 0;
    UntypedFile in(source);
    if (!OpenShared(in, waitMs, openCode)) {
        if (openCode != 0) return ReadFailed(source, target, openCode);
        return OpenFailed(source, target, source);
    }
    const std::string path = ResolvePath(target);
    const PathPresence there = LinkOrFile(path);
    // A target that cannot be seen is neither written over nor taken for a free name.
    if (there.CannotTell()) {
        const int code = IoCodeFromErrno(there.Errno);
        return Failed(source, target, CannotTellText("Filen", path, there.Errno), code, true);
    }
    if (newOnly_ && there.Present()) {
        CopyOutcome exists = Failed(source, target, target + " findes i forvejen", 0, false);
        exists.TargetExists = true;
        return exists;
    }
    auto held = std::make_unique<Held>();
    // An existing target is held the way a save holds the file it replaces: others may go on
    // reading it, but one that another user holds exclusively is not replaced.
    held->target.Assign(path);
    if (!newOnly_ && there.Present() && !OpenShared(held->target, waitMs, openCode)) {
        if (openCode != 0) return ioFailed(IoCodeText(openCode), openCode);
        if (FileResult() != kFileNotFound) return OpenFailed(source, target, target);
    }
    FileCommit& temp = held->temp;
    if (const int err = temp.Start(path, -1, newOnly_); err != 0) {
        const int code = IoCodeFromErrno(err, true);
        return ioFailed(IoCodeText(code), code);
    }

    CopyDisk& disk = CurrentCopyDisk();
    const std::string folder = DirPart(temp.Target());
    const bool checkSpace =
        !disk.IsRemote(folder) && ReadSettingBool(0, "DefaultSetting", "CheckFreeDisk", true);
    // Two blocks, not cleared first: each is filled by a read before it is looked at. A small
    // file is read whole into blocks of its size and one byte more (the end is then told by the
    // next read), but no smaller than 16 KB: one that grows meanwhile is still read to its end
    // in blocks of some size.
    std::int64_t sourceSize = 0;
    const std::size_t block =
        in.FileSize(sourceSize) == 0 && sourceSize >= 0 &&
                static_cast<std::uint64_t>(sourceSize) < kCopyBlockSize
            ? std::max<std::size_t>(static_cast<std::size_t>(sourceSize) + 1, 16 * 1024)
            : kCopyBlockSize;
    const std::unique_ptr<char[]> buffer(new char[block]);
    const std::unique_ptr<char[]> again(new char[block]);
    // The bytes are fingerprinted as they are read: the check below proves the temp holds them.
    std::optional<Fingerprint> print;
    if (takePrint) print.emplace();
    std::int64_t offset = 0;
    for (;;) {
        std::size_t got = 0;
        const int readCode = in.BlockRead(buffer.get(), block, &got);
        if (readCode != 0) return ReadFailed(source, target, readCode);
        if (got == 0) break;
        if (print) print->Add(buffer.get(), got);
        if (checkSpace) {
            const std::int64_t free = disk.FreeBytes(folder);
            if (free >= 0 && free <= kCopyMinFreeBytes) {
                CopyOutcome full;
                full.DiskFull = true;
                full.Cause = "Disken er fuld - Kopieringen afbrudt\r\nKopier fra : " + source +
                             "\r\n" + "Kopier til : " + target;
                full.IoCode = kIoDiskWriteError;
                return full;
            }
        }
        std::size_t put = 0;
        const int writeCode = disk.Write(target, temp.Fd(), buffer.get(), got, offset, put);
        if (writeCode != 0) return ioFailed(IoCodeText(writeCode), writeCode);
        if (put < got) return Failed(source, target, IoCodeText(kIoDiskWriteError), 0, false);
        offset += static_cast<std::int64_t>(got);
    }
    if (const int err = temp.Sync(); err != 0) {
        const int code = IoCodeFromErrno(err, true);
        return ioFailed(IoCodeText(code), code);
    }
    // What reached the disk must be the source: a copy that differs is no copy.
    int readCode = 0;
    if (!SameAsSource(in, temp.Fd(), buffer.get(), again.get(), block, readCode)) {
        if (readCode != 0) return ReadFailed(source, target, readCode);
        return Failed(source, target, "kopien ikke kunne læses tilbage som skrevet", 0, false);
    }
    held_ = std::move(held);
    out.Copied = true;
    if (print) out.Fingerprint = print->Text();
    fingerprint_ = out.Fingerprint;
    return out;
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
    // No fingerprint: nobody asks for one here.
    PreparedCopy copy;
    const CopyOutcome prepared = copy.Prepare(source, target, mode, false);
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
