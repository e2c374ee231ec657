#include "store/util/iocode.h"

#include <cerrno>

namespace lyro {

int IoCodeFromErrno(int err, bool writing) {
    switch (err) {
        case 0:
            return kIoOk;
        case ENOENT:
            return kIoFileNotFound;
        case EMFILE:
            return kIoTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
            return kIoAccessDenied;
        case EBADF:
            return kIoInvalidHandle;
        case ENOMEM:
            return kIoNotEnoughMemory;
        case ENOSPC:
        case EIO:
            return writing ? kIoDiskWriteError : err;
        default:
            return err;
    }
}

}  // namespace lyro
