#pragma once
// A store through the given pointer in a tiny function compiled as the program is: optimised, so
// the faulting instruction lies near the function's start, where the fault log test looks for it.

namespace lyro::app::test {

void Dereference(volatile int* p);

}  // namespace lyro::app::test
