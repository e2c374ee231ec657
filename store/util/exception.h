#pragma once
// The one exception base of the system and the stand-ins for the run-time library's errors.
// Every exception remembers where it was raised (see faulttext.h) for the fault log.
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "store/util/faulttext.h"

namespace lyro {

// A derived exception's constructor written in a header: always inlined into the raising
// function, at every optimisation level, so that the base's capture starts there.
#define LYRO_EXCEPTION_CONSTRUCTOR [[gnu::always_inline]] inline

// Base of every exception class the system names. The message is UTF-8. Raising one takes
// the return addresses on the stack and the time; the fault text made from them is its own
// member and never part of the message. The first address lies in the raising function: a
// derived class's constructor is either LYRO_EXCEPTION_CONSTRUCTOR or, defined in a source
// file, [[gnu::noinline]] and calls RaisedFrom(__builtin_return_address(0)) in its body.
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

  protected:
    // Records the stack again from raisedAt, the place a derived constructor that is not
    // inlined returns to in the raising function.
    void RaisedFrom(const void* raisedAt) noexcept;

  private:
    std::string message_;
    FaultCapture capture_;
};

// The constructors of a named exception class: those of its base, inlined into the raising
// function (an inherited constructor is a function of its own at -O0).
#define LYRO_EXCEPTION_CONSTRUCTORS(Name, Base)                                                \
    template <class... A>                                                                      \
    requires(std::is_constructible_v<Base, A&&...> &&                                          \
             !(sizeof...(A) == 1 && (std::is_base_of_v<Name, std::remove_cvref_t<A>> && ...))) \
        LYRO_EXCEPTION_CONSTRUCTOR explicit Name(A&&... a)                                     \
        : Base(std::forward<A>(a)...) {}

// Declares a named exception class deriving from a base, keeping its system name.
#define LYRO_DECLARE_EXCEPTION(Name, Base)                                \
    class Name : public Base {                                            \
      public:                                                             \
        LYRO_EXCEPTION_CONSTRUCTORS(Name, Base);                          \
        const char* ClassName() const noexcept override { return #Name; } \
    }

// Input-output error carrying the input-output result code (see iocode.h).
class EInOutError : public Exception {
  public:
    LYRO_EXCEPTION_CONSTRUCTOR EInOutError(std::string message, int code)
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
    LYRO_EXCEPTION_CONSTRUCTOR explicit ERunError(int code)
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
