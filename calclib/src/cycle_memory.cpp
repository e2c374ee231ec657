// Size-class free lists over slabs for the library's lists (see cycle_memory.h).
#include "calclib/src/cycle_memory.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <limits>
#include <mutex>
#include <new>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define LYRO_CYCLE_MEMORY_DIRECT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define LYRO_CYCLE_MEMORY_DIRECT 1
#endif
#endif

namespace lyro::calc {

namespace {

constexpr int kClasses = std::numeric_limits<std::size_t>::digits;
// The largest request: the largest size class.
constexpr std::size_t kLargest = std::size_t{1} << (kClasses - 1);

}  // namespace

#if defined(LYRO_CYCLE_MEMORY_DIRECT)

void* CycleAllocate(std::size_t bytes) {
    if (bytes > kLargest) throw std::bad_alloc();
    return ::operator new(bytes);
}

void CycleRelease(void* block, std::size_t /*bytes*/) noexcept {
    ::operator delete(block);
}

void CycleMemoryRelease() noexcept {}

std::size_t CycleMemoryHeld() noexcept {
    return 0;
}

#else

namespace {

// Size classes are powers of two from 32 bytes on. Blocks up to kSlabbedMax are cut from slabs
// of kSlabBytes, one after the other (a cycle's many small lists lie together); larger ones
// are allocated one by one. Either kind, once given back, waits in its class's free list. A
// slab's first bytes link it to the slab before, so the slabs can be returned.
constexpr int kSmallestClass = 5;  // 32 bytes
constexpr std::size_t kSlabbedMax = std::size_t{1} << 16;
constexpr int kLargestSlabbedClass = 16;
constexpr std::size_t kSlabBytes = std::size_t{1} << 20;
constexpr std::size_t kSlabHead = std::size_t{1} << kSmallestClass;

struct FreeBlock {
    FreeBlock* Next;
};

struct SlabHead {
    SlabHead* Before;
};

// The lock of the free lists. A cycle's lists are made and given back by one thread at a time,
// so the lock is all but never contended: it is taken by one atomic exchange, and a thread that
// finds it taken gives way until it is free.
class ListLock {
  public:
    void lock() noexcept {
        while (taken_.exchange(true, std::memory_order_acquire)) {
            while (taken_.load(std::memory_order_relaxed)) std::this_thread::yield();
        }
    }
    void unlock() noexcept { taken_.store(false, std::memory_order_release); }

  private:
    std::atomic<bool> taken_{false};
};

struct Memory {
    ListLock Lock;
    std::array<FreeBlock*, kClasses> Free{};
    char* SlabNext = nullptr;
    std::size_t SlabLeft = 0;
    // The last slab taken, linked to those before it.
    SlabHead* Slabs = nullptr;
    std::size_t SlabCount = 0;
    // Blocks cut from slabs that are in use.
    std::size_t SlabbedInUse = 0;
    // Blocks of their own allocation, in use and kept, and their bytes.
    std::size_t OwnBytes = 0;
};

// Set up before any code runs and never destroyed: lists of static objects may be released
// after every other destructor.
union KeptMemory {
    Memory Kept;
    constexpr KeptMemory() : Kept() {}
    ~KeptMemory() {}
};
constinit KeptMemory gMemory;

Memory& M() {
    return gMemory.Kept;
}

// The class of a request of 1 to 2^63 bytes.
int ClassOf(std::size_t bytes) noexcept {
    if (bytes <= (std::size_t{1} << kSmallestClass)) return kSmallestClass;
    return std::bit_width(bytes - 1);
}

// Files the rest of a slab too small for the request at hand as free blocks of the largest
// classes that fit, so no slab memory is lost.
void KeepRest(Memory& m) {
    while (m.SlabLeft >= (std::size_t{1} << kSmallestClass)) {
        const int c = std::bit_width(m.SlabLeft) - 1;
        auto* b = reinterpret_cast<FreeBlock*>(m.SlabNext);
        b->Next = m.Free[static_cast<std::size_t>(c)];
        m.Free[static_cast<std::size_t>(c)] = b;
        m.SlabNext += std::size_t{1} << c;
        m.SlabLeft -= std::size_t{1} << c;
    }
}

}  // namespace

void* CycleAllocate(std::size_t bytes) {
    if (bytes > kLargest) throw std::bad_alloc();
    const int c = ClassOf(bytes);
    const std::size_t size = std::size_t{1} << c;
    Memory& m = M();
    {
        const std::lock_guard<ListLock> lock(m.Lock);
        if (size <= kSlabbedMax) ++m.SlabbedInUse;
        if (FreeBlock* b = m.Free[static_cast<std::size_t>(c)]) {
            m.Free[static_cast<std::size_t>(c)] = b->Next;
            return b;
        }
        if (size <= kSlabbedMax) {
            if (m.SlabLeft < size) {
                KeepRest(m);
                char* slab;
                try {
                    slab = static_cast<char*>(::operator new(kSlabBytes));
                } catch (...) {
                    --m.SlabbedInUse;
                    throw;
                }
                auto* head = reinterpret_cast<SlabHead*>(slab);
                head->Before = m.Slabs;
                m.Slabs = head;
                ++m.SlabCount;
                m.SlabNext = slab + kSlabHead;
                m.SlabLeft = kSlabBytes - kSlabHead;
            }
            void* b = m.SlabNext;
            m.SlabNext += size;
            m.SlabLeft -= size;
            return b;
        }
    }
    void* b = ::operator new(size);
    const std::lock_guard<ListLock> lock(m.Lock);
    m.OwnBytes += size;
    return b;
}

void CycleRelease(void* block, std::size_t bytes) noexcept {
    if (block == nullptr) return;
    const std::size_t c = static_cast<std::size_t>(ClassOf(bytes));
    Memory& m = M();
    const std::lock_guard<ListLock> lock(m.Lock);
    if (c <= kLargestSlabbedClass) --m.SlabbedInUse;
    auto* b = static_cast<FreeBlock*>(block);
    b->Next = m.Free[c];
    m.Free[c] = b;
}

void CycleMemoryRelease() noexcept {
    Memory& m = M();
    // Taken out under the lock, returned after it.
    FreeBlock* own = nullptr;
    SlabHead* slabs = nullptr;
    {
        const std::lock_guard<ListLock> lock(m.Lock);
        for (std::size_t c = kLargestSlabbedClass + 1; c < m.Free.size(); ++c)
            while (FreeBlock* b = m.Free[c]) {
                m.Free[c] = b->Next;
                m.OwnBytes -= std::size_t{1} << c;
                b->Next = own;
                own = b;
            }
        if (m.SlabbedInUse == 0) {
            for (std::size_t c = 0; c <= kLargestSlabbedClass; ++c) m.Free[c] = nullptr;
            slabs = m.Slabs;
            m.Slabs = nullptr;
            m.SlabCount = 0;
            m.SlabNext = nullptr;
            m.SlabLeft = 0;
        }
    }
    while (own != nullptr) {
        FreeBlock* next = own->Next;
        ::operator delete(own);
        own = next;
    }
    while (slabs != nullptr) {
        SlabHead* before = slabs->Before;
        ::operator delete(slabs);
        slabs = before;
    }
}

std::size_t CycleMemoryHeld() noexcept {
    Memory& m = M();
    const std::lock_guard<ListLock> lock(m.Lock);
    return m.SlabCount * kSlabBytes + m.OwnBytes;
}

#endif

}  // namespace lyro::calc
