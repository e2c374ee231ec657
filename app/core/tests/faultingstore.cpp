#include "app/core/tests/faultingstore.h"

namespace lyro::app::test {

// A real access violation: the undefined-behaviour checker would stop the process at the store
// before the fault, so it is told to leave this function alone.
[[gnu::noinline]] __attribute__((no_sanitize("undefined"))) void Dereference(volatile int* p) {
    *p = 1;
}

}  // namespace lyro::app::test
