#pragma once
// The one exception base of the system and the stand-ins for the run-time library's errors.
// Every exception remembers where it was raised (see faulttext.h) for the fault log.
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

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

// The constructors of the exception classes are inlined even in unoptimised code, so the
// function that raises is the first frame of the capture (Exception's constructor starts it
// at the place it returns to).
#define LYRO_EXCEPTION_CTOR [[gnu::always_inline]]

// Declares a named exception class deriving from a base, keeping its system name. It takes
// the base's constructors.
#define LYRO_DECLARE_EXCEPTION(Name, Base)                                                         \
    class Name : public Base {                                                                     \
      public:                                                                                      \
        template <typename... A>                                                                   \
        LYRO_EXCEPTION_CTOR explicit Name(A&&... a) requires std::is_constructible_v<Base, A&&...> \
            : Base(std::forward<A>(a)...) {}                                                       \
        const char* ClassName() const noexcept override { return #Name; }                          \
    }

// Input-output error carrying the input-output result code (see iocode.h).
class EInOutError : public Exception {
  public:
    LYRO_EXCEPTION_CTOR EInOutError(std::string message, int code)
        : Exception(std::move(message)), code_(code) {}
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
    LYRO_EXCEPTION_CTOR explicit ERunError(int code)
        : Exception("RunError:" + std::to_string(code)), code_(code) {}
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
