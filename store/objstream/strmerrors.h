#pragma once
// Exceptions of the stream file.
#include <string>

#include "store/util/exception.h"

namespace lyro {

LYRO_DECLARE_EXCEPTION(EStrmDskError, Exception);

// Open and mode errors. A file that could not be made for writing carries the input-output
// code of why (IOCode; 0 when no system call said).
class ESDAccessError : public EStrmDskError {
  public:
    LYRO_EXCEPTION_CONSTRUCTORS(ESDAccessError, EStrmDskError);
    LYRO_EXCEPTION_CONSTRUCTOR ESDAccessError(std::string message, int ioCode)
        : EStrmDskError(std::move(message)), IOCode(ioCode) {}
    const char* ClassName() const noexcept override { return "ESDAccessError"; }
    int IOCode = 0;
};
LYRO_DECLARE_EXCEPTION(ESDNotWriteMode, ESDAccessError);
LYRO_DECLARE_EXCEPTION(ESDNotReadMode, ESDAccessError);
LYRO_DECLARE_EXCEPTION(ESDIsOpen, ESDAccessError);
LYRO_DECLARE_EXCEPTION(ESDNotOpen, ESDAccessError);
LYRO_DECLARE_EXCEPTION(ESDFileNotFound, ESDAccessError);
LYRO_DECLARE_EXCEPTION(ESDFileInUse, ESDAccessError);
LYRO_DECLARE_EXCEPTION(ESDOtherError, ESDAccessError);
LYRO_DECLARE_EXCEPTION(ESDInvalidHeader, ESDAccessError);
// A write that was only to make a new file found the file made by somebody else.
LYRO_DECLARE_EXCEPTION(ESDFileExists, ESDAccessError);

// Input-output errors, carrying the input-output result code.
class ESDIOError : public EStrmDskError {
  public:
    LYRO_EXCEPTION_CONSTRUCTOR ESDIOError(std::string message, int ioCode)
        : EStrmDskError(std::move(message)), IOCode(ioCode) {}
    const char* ClassName() const noexcept override { return "ESDIOError"; }
    int IOCode;
};
LYRO_DECLARE_EXCEPTION(ESDWriteError, ESDIOError);
LYRO_DECLARE_EXCEPTION(ESDReadError, ESDIOError);
LYRO_DECLARE_EXCEPTION(ESDPosError, ESDIOError);

// Raises E (an ESDIOError) with the text where + "IO-error:" + the code, and the code.
template <class E>
[[noreturn]] void RaiseIOError(const std::string& where, int code) {
    throw E(where + "IO-error:" + std::to_string(code), code);
}

// Load errors, carrying a class id. A damaged file (a length, count or position that does not
// fit in the file) raises ESDLoadError itself with the id of the object being read.
class ESDLoadError : public EStrmDskError {
  public:
    LYRO_EXCEPTION_CONSTRUCTOR ESDLoadError(std::string message, int id)
        : EStrmDskError(std::move(message)), Id(id) {}
    const char* ClassName() const noexcept override { return "ESDLoadError"; }
    int Id;
};
// A file whose bookmarks cannot be trusted, raised with TStrmTail's id like every damaged tail:
// Block names the block whose bookmark or region is wrong.
class ESDBlockDamaged : public ESDLoadError {
  public:
    LYRO_EXCEPTION_CONSTRUCTOR ESDBlockDamaged(std::string message, int tailId, std::string block)
        : ESDLoadError(std::move(message), tailId), Block(std::move(block)) {}
    const char* ClassName() const noexcept override { return "ESDBlockDamaged"; }
    std::string Block;
};
LYRO_DECLARE_EXCEPTION(ESDIdNotFound, ESDLoadError);
LYRO_DECLARE_EXCEPTION(ESDIdWrong, ESDLoadError);

// Moving data inside a file.
LYRO_DECLARE_EXCEPTION(ECopyFile, Exception);
LYRO_DECLARE_EXCEPTION(ECFOnWrite, ECopyFile);

// Why a write of a stream file failed, in Danish for the user, to follow "fordi" ("disken er
// fuld eller ikke kan skrives"): the input-output code the stream's errors carry, else
// FileFailureCause.
std::string StreamWriteFailureCause(const std::exception& e);
// The input-output code a stream error, a run-time error or an input-output error carries; 0
// for any other error (or none said).
int StreamIoCode(const std::exception& e);

}  // namespace lyro
