#pragma once
// Input-output result codes in the system's original numbering, and what they mean to a user.
#include <exception>
#include <string>

namespace lyro {

constexpr int kIoOk = 0;
constexpr int kIoFileNotFound = 2;
constexpr int kIoTooManyOpenFiles = 4;
constexpr int kIoAccessDenied = 5;
constexpr int kIoInvalidHandle = 6;
constexpr int kIoNotEnoughMemory = 8;
// The device could not be read (EIO on a read or an open): errno EIO is 5, the number of the
// access code, so it gets the number of a read fault instead.
constexpr int kIoReadFault = 30;
constexpr int kIoSharingViolation = 32;
constexpr int kIoReadPastEnd = 100;
constexpr int kIoDiskWriteError = 101;

// Maps an errno value to the code; `writing` tells whether the failing call was a write
// (ENOSPC and EIO on a write are 101, EIO otherwise 30). Any other errno is returned as it is.
int IoCodeFromErrno(int err, bool writing = false);

// Why a file could not be read or written, as a Danish subordinate clause for the user, to
// follow "fordi" ("der ikke er adgang til filen eller mappen"): its word order puts "ikke"
// before the verb, so it does not stand as a sentence of its own.
std::string IoCodeText(int code);
// The same for an exception: an input-output error by its code, an error of the object layer
// as a damaged file, any other as an unexpected fault. The exception's own text (often the
// system's internal English) is not part of it.
std::string FileFailureCause(const std::exception& e);

}  // namespace lyro
