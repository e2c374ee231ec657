#pragma once
// Counts the heap a benchmark program holds through operator new, so a benchmark can report
// the most it holds at once and how far the heap grows: linking lyro_bench_heapcount replaces
// the program's operator new and delete with counting ones.
#include <atomic>
#include <cstdint>

namespace lyro::bench {

// The bytes held now (the allocator's usable sizes) and the most held since it was last set.
extern std::atomic<long long> heapNow;
extern std::atomic<long long> heapPeak;
// The highest program break seen at an allocation: how far the heap grew (the C library
// trims the break again when memory is freed, so a load takes those pages anew each time).
extern std::atomic<std::uintptr_t> breakPeak;

}  // namespace lyro::bench
