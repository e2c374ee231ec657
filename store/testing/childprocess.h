#pragma once
// A child process for a test that runs one piece of work in a copy of itself and lets it end or
// be killed on purpose (a command cut off at each of its steps).
//
// Under AddressSanitizer, the freed blocks it holds back from reuse are first handed back and
// their memory returned to the system. A child otherwise copies every page of those blocks that
// its own allocations recycle, and the test process faults each one in again afterwards: with a
// child per step of a command, that was most of the sanitizer run's time. Blocks the test frees
// from then on are held back as before, in the test process and in the child alike.
#include <unistd.h>

#include <cstdio>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LYRO_TESTING_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LYRO_TESTING_ASAN 1
#endif
#ifdef LYRO_TESTING_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace lyro::testing {

// fork(), with the output buffers flushed first so that nothing is written twice.
inline pid_t ForkChild() {
    std::fflush(nullptr);
#ifdef LYRO_TESTING_ASAN
    __sanitizer_purge_allocator();
#endif
    return ::fork();
}

}  // namespace lyro::testing
