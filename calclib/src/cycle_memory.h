#pragma once
// Memory of the library's lists. A calculation cycle builds its lists from the transfer on and
// frees them all at _FreeGlobals, and the next cycle builds the same lists again. Blocks the
// lists give back are kept by the library, per size class, and handed to the next request of
// that class, so a repeated cycle reuses its memory instead of the system releasing it and
// then handing out (and clearing) fresh pages again. The kept memory is the most one size class
// ever held at once; CycleMemoryRelease gives it back to the system (the caller's customer was
// closed: _FreeGlobals with no block kind).
//
// Under AddressSanitizer every request goes to the global allocator, so the sanitizer still
// sees each block's life.
#include <cstddef>
#include <limits>
#include <new>
#include <vector>

namespace lyro::calc {

// A block of at least `bytes` bytes, aligned for any fundamental type; throws std::bad_alloc.
void* CycleAllocate(std::size_t bytes);
// Gives back a block CycleAllocate returned for the same `bytes`.
void CycleRelease(void* block, std::size_t bytes) noexcept;
// Returns the kept memory to the system: every kept block of its own allocation, and the slabs
// the small blocks are cut from when none of those is in use (else they stay kept). Blocks in
// use stay valid; later requests are served as before.
void CycleMemoryRelease() noexcept;
// The bytes taken from the system and not yet returned: blocks in use and kept.
std::size_t CycleMemoryHeld() noexcept;

template <class T>
struct CycleAllocator {
    using value_type = T;
    static_assert(alignof(T) <= alignof(std::max_align_t), "over-aligned list element");

    CycleAllocator() noexcept = default;
    template <class U>
    CycleAllocator(const CycleAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(CycleAllocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { CycleRelease(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const CycleAllocator<U>&) const noexcept {
        return true;
    }
};

// The list type of the library's records and working data.
template <class T>
using CycleVector = std::vector<T, CycleAllocator<T>>;

}  // namespace lyro::calc
