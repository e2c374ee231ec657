#pragma once
// The guard around one library call. Whatever the call throws is caught; the error code of
// the calling thread (errno) is read first, the thrown object's text is added to the error
// log, and the step's own exception is raised with its prefix immediately followed by the
// system's text for that code. The caught object is discarded.
#include <cerrno>
#include <string>
#include <utility>

#include "bridge/errlogger.h"

namespace lyro {

// The system's message for an error code ("No such file or directory" for 2).
std::string SystemErrorText(int code);
// The text of the exception being handled: what() of a std::exception, else a fixed text.
std::string CurrentExceptionText();

// Runs fn inside the guard of the step whose exception class is Exc; prefix defaults to the
// class's own. Returns what fn returns.
template <class Exc, class Fn>
decltype(auto) GuardedStep(const char* prefix, Fn&& fn) {
    try {
        return std::forward<Fn>(fn)();
    } catch (...) {
        const int code = errno;
        TErrLogger::Add(std::string(prefix) + CurrentExceptionText());
        throw Exc(std::string(prefix) + SystemErrorText(code));
    }
}

template <class Exc, class Fn>
decltype(auto) GuardedStep(Fn&& fn) {
    return GuardedStep<Exc>(Exc::kPrefix, std::forward<Fn>(fn));
}

}  // namespace lyro
