#pragma once
// The one exception base of the system and the stand-ins for the run-time library's errors.
// Every exception remembers where it was raised (see faulttext.h) for the fault log.
#include <stdexcept>
#include <string>

#include "store/util/faulttext.h"

namespace lyro {

// Base of every exception class the system names. The message is UTF-8. Raising one takes
// the return addresses on the stack and the time; the fault text made from them is its own
// member and never part of the message.
class Exception : public std::exception {
  public:
    explicit Exception(std::string message);
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }
    virtual const char* ClassName() const noexcept { return "Exception"; }

    // The fault text of the fault log; empty when no frame of the program's code was seen.
    std::string FaultText() const;
    const FaultCapture& Capture() const noexcept { return capture_; }
    // The first recorded address (0 when none): where the exception was raised.
    std::uint32_t FirstAddress() const noexcept {
        return capture_.count ? capture_.addresses[0] : 0;
    }

  private:
    std::string message_;
    FaultCapture capture_;
};

// Declares a named exception class deriving from a base, keeping its system name.
#define LYRO_DECLARE_EXCEPTION(Name, Base)                                \
    class Name : public Base {                                            \
      public:                                                             \
        using Base::Base;                                                 \
        const char* ClassName() const noexcept override { return #Name; } \
    }

// Input-output error carrying the input-output result code (see iocode.h).
class EInOutError : public Exception {
  public:
    EInOutError(std::string message, int code) : Exception(std::move(message)), code_(code) {}
    int ErrorCode() const noexcept { return code_; }
    const char* ClassName() const noexcept override { return "EInOutError"; }

  private:
    int code_;
};

LYRO_DECLARE_EXCEPTION(EListError, Exception);
// Base of the exceptions of the object layer (and of the delimited-fields text); never raised
// itself.
LYRO_DECLARE_EXCEPTION(EObjError, Exception);
LYRO_DECLARE_EXCEPTION(EConvertError, Exception);
LYRO_DECLARE_EXCEPTION(EInvalidCast, Exception);
// Raised by an operation a class must override but did not.
LYRO_DECLARE_EXCEPTION(EAbstractError, Exception);

// The run-time error: message "RunError:" followed by the code in decimal.
class ERunError : public Exception {
  public:
    explicit ERunError(int code) : Exception("RunError:" + std::to_string(code)), code_(code) {}
    int Code() const noexcept { return code_; }
    const char* ClassName() const noexcept override { return "Exception"; }

  private:
    int code_;
};

[[noreturn]] inline void RaiseRunError(int code) {
    throw ERunError(code);
}

// The message of a list getter's index check: "<Class>.<Getter>: Index error: <n>".
[[noreturn]] void RaiseIndexError(const char* className, const char* getter, long long index);

}  // namespace lyro
