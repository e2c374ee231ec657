// The counting operator new and delete of heapcount.h.
#include "bench/heapcount/heapcount.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace lyro::bench {

// Constant initialisation makes the counters ready before any static constructor can call operator
// new.
std::atomic<long long> heapNow{0};
std::atomic<long long> heapPeak{0};
std::atomic<std::uintptr_t> breakPeak{0};

namespace {

void* CountedAlloc(std::size_t size) {
    // malloc(0) may return null, which the next line would take for lack of memory.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    // Adds the usable size, which can exceed the size asked for; CountedFree subtracts the same
    // measure, so the two balance.
    const long long now = heapNow += static_cast<long long>(malloc_usable_size(p));
    long long peak = heapPeak.load();
    // A failed exchange reloads peak, so the loop ends once this thread's figure is stored or
    // another thread has stored one at least as high.
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
    // sbrk(0) answers from the C library's own record: no system call.
    const auto brk = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::uintptr_t top = breakPeak.load();
    while (brk > top && !breakPeak.compare_exchange_weak(top, brk)) {
    }
    return p;
}

void CountedFree(void* p) noexcept {
    if (!p) return;
    // The size must be read before free, while the block is still valid.
    heapNow -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

}  // namespace
}  // namespace lyro::bench

void* operator new(std::size_t size) {
    return lyro::bench::CountedAlloc(size);
}
void* operator new[](std::size_t size) {
    return lyro::bench::CountedAlloc(size);
}
void operator delete(void* p) noexcept {
    lyro::bench::CountedFree(p);
}
void operator delete[](void* p) noexcept {
    lyro::bench::CountedFree(p);
}
// The size passed in is ignored, since the count goes by usable sizes.
void operator delete(void* p, std::size_t) noexcept {
    lyro::bench::CountedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    lyro::bench::CountedFree(p);
}
