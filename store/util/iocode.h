#pragma once
// Input-output result codes in the system's original numbering.
namespace lyro {

constexpr int kIoOk = 0;
constexpr int kIoFileNotFound = 2;
constexpr int kIoTooManyOpenFiles = 4;
constexpr int kIoAccessDenied = 5;
constexpr int kIoInvalidHandle = 6;
constexpr int kIoNotEnoughMemory = 8;
constexpr int kIoSharingViolation = 32;
constexpr int kIoReadPastEnd = 100;
constexpr int kIoDiskWriteError = 101;

// Maps an errno value to the code; `writing` tells whether the failing call was a write
// (ENOSPC and EIO on a write are 101). Any other errno is returned as it is.
int IoCodeFromErrno(int err, bool writing = false);

}  // namespace lyro
