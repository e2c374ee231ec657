/*
 * Turns errno values into the input-output codes of the file routines, and those codes into Danish
 * clauses that fit after "fordi", hence without capital or full stop. An errno with no case passes
 * through unchanged, so IoCodeText handles both kinds of number. FileFailureCause starts from an
 * exception and uses that table only for EInOutError.
 */
#include "store/util/iocode.h"

#include <cerrno>

#include "store/util/exception.h"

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
            // Only a write reports a full disk as a write error. Otherwise ENOSPC keeps its number
            // and gets the default text, "kode 28" on Linux.
            return writing ? kIoDiskWriteError : err;
        case EIO:
            // The same errno takes its meaning from the direction: a failed read must not be told
            // to the user as a full disk.
            return writing ? kIoDiskWriteError : kIoReadFault;
        default:
            return err;
    }
}

std::string IoCodeText(int code) {
    switch (code) {
        case kIoFileNotFound:
        case ENOTDIR:  // a part of the folder's path is a file: kept as its errno, not found
            return "filen eller mappen ikke findes";
        case kIoTooManyOpenFiles:
            return "der er for mange åbne filer";
        case kIoAccessDenied:
            return "der ikke er adgang til filen eller mappen (skrivebeskyttet eller uden "
                   "rettigheder)";
        case kIoReadFault:
            return "der opstod en ind-/uddatafejl (I/O-fejl) ved læsning af disken";
        case kIoSharingViolation:
            return "filen er i brug af en anden";
        case kIoNotEnoughMemory:
            return "der ikke er hukommelse nok";
        case kIoReadPastEnd:
            return "filen er afkortet eller beskadiget";
        case kIoDiskWriteError:
            return "disken er fuld eller ikke kan skrives";
        case ESTALE:  // kept as its errno: a file or folder on a network drive
            return "filen eller mappen på netværksdrevet ikke længere kan nås";
        default:
            return "der opstod en fejl ved læsning eller skrivning (kode " + std::to_string(code) +
                   ")";
    }
}

std::string FileFailureCause(const std::exception& e) {
    if (const auto* io = dynamic_cast<const EInOutError*>(&e)) return IoCodeText(io->ErrorCode());
    if (dynamic_cast<const EObjError*>(&e) != nullptr) return "filen er beskadiget";
    return "der opstod en uventet fejl";
}

}  // namespace lyro
