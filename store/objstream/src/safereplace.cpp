/*
 * Replaces a file by writing a temporary sibling and renaming it onto the target, so that a reader
 * finds the old content or the new, not a half-written mix. Start makes the temp and hands its
 * descriptor to the caller, Place syncs and renames it, and Discard unlinks a temp that was not
 * placed. The temp path links them: a successful Start sets it and a successful rename empties it,
 * after which Discard has nothing to unlink.
 */
#include "store/objstream/safereplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "store/objstream/dskfile.h"
#include "store/objstream/strmerrors.h"
#include "store/util/exception.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"
#include "store/util/tempfile.h"

namespace lyro {

int TSafeReplace::Start(const std::string& target, int modeFrom, bool createOnly) {
    // Created marked live: no sweep of another writer can take it for a stale one.
    TempSibling temp;
    if (const int err = CreateTempSibling(target, temp); err != 0) {
        int code = IoCodeFromErrno(err, true);
        if (code == kIoAccessDenied) throw ESDFileInUse("OpenWriteStrm: File in use", code);
        // The folder is missing: the same answer as a file that cannot be found.
        if (code == kIoFileNotFound) throw ESDFileNotFound("OpenWriteStrm: File not found", code);
        RaiseRunError(code);
    }
    if (modeFrom >= 0) {
        ::fchmod(temp.fd, static_cast<mode_t>(modeFrom & 07777));
    } else {
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
        // the new file 0666 & ~022 = 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(temp.fd, static_cast<mode_t>(0666 & ~mask));
    }
    tempPath_ = temp.path;
    targetPath_ = target;
    createOnly_ = createOnly;
    return temp.fd;
}

std::string TSafeReplace::Place(TDskFile& file) {
    try {
        file.Sync();
    } catch (const EInOutError& e) {
        RaiseIOError<ESDWriteError>("TStrmDskObj.Write: ", e.ErrorCode());
    }
    const int renamed = createOnly_ ? Fs().RenameNoReplace(tempPath_.c_str(), targetPath_.c_str())
                                    : Fs().Rename(tempPath_.c_str(), targetPath_.c_str());
    if (renamed != 0) {
        if (createOnly_ && errno == EEXIST) throw ESDFileExists("TStrmDskObj.Write: File exists");
        int code = IoCodeFromErrno(errno, true);
        RaiseIOError<ESDWriteError>("TStrmDskObj.Write: ", code);
    }
    tempPath_.clear();
    std::string dir = targetPath_;
    std::size_t slash = dir.find_last_of('/');
    // "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".".
    dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : dir.substr(0, slash));
    return dir;
}

void TSafeReplace::SyncFolder(const std::string& folder) {
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        Fs().Fsync(dfd);
        ::close(dfd);
    }
}

void TSafeReplace::Discard() noexcept {
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    Clear();
}

void TSafeReplace::Clear() noexcept {
    tempPath_.clear();
    targetPath_.clear();
    createOnly_ = false;
}

}  // namespace lyro
