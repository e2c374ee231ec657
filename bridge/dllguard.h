#pragma once
// The guard around one library call. Whatever the call throws is caught, the thrown object's
// text is added to the error log, and the step's own exception is raised with its prefix
// immediately followed by the cause in the system's words (CalcFailureText). The caught object
// is discarded.
//
// The library reports a failure only by what it throws, never through the thread's error code:
// errno at that moment is whatever an earlier system call of the program left ("No such file
// or directory" of a file looked for before), so it is not read.
#include <string>
#include <utility>

#include "bridge/errlogger.h"

namespace lyro {

// The text of the exception being handled: what() of a std::exception, else a fixed text.
std::string CurrentExceptionText();
// The cause of the exception being handled as a calculation's message shows it: the library's
// own text (it names what it refused in Danish), the system's own exceptions by their
// message, and a fixed Danish text for an exhausted memory, a fault of the standard library
// (its English text goes to the error log only) and any other thrown object.
std::string CalcFailureText();

// Runs fn inside the guard of the step whose exception class is Exc; prefix defaults to the
// class's own. Returns what fn returns.
template <class Exc, class Fn>
decltype(auto) GuardedStep(const char* prefix, Fn&& fn) {
    try {
        return std::forward<Fn>(fn)();
    } catch (...) {
        TErrLogger::Add(std::string(prefix) + CurrentExceptionText());
        throw Exc(std::string(prefix) + CalcFailureText());
    }
}

template <class Exc, class Fn>
decltype(auto) GuardedStep(Fn&& fn) {
    return GuardedStep<Exc>(Exc::kPrefix, std::forward<Fn>(fn));
}

}  // namespace lyro
