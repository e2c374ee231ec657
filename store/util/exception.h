#pragma once
// The one exception base of the system and the stand-ins for the run-time library's errors.
#include <stdexcept>
#include <string>

namespace lyro {

// Base of every exception class the system names. The message is UTF-8.
class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }
    virtual const char* ClassName() const noexcept { return "Exception"; }

  private:
    std::string message_;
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
