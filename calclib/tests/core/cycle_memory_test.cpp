// The memory of the library's lists: blocks handed out at once never overlap and keep what is
// written in them, whatever mix of sizes is requested, given back and requested again; the
// memory kept goes back to the system when asked, the blocks in use staying.
#include "calclib/src/cycle_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "calclib/tests/support/fixture_shares.h"

namespace lyro::testing {
namespace {

using namespace lyro::calc;

struct Held {
    unsigned char* Block = nullptr;
    std::size_t Bytes = 0;
    unsigned char Fill = 0;
};

// Every byte of the block still holds its fill: the first one does, and each byte equals the
// next (one library compare instead of a loop over megabytes, byte by byte, unoptimised).
bool Intact(const Held& h) {
    if (h.Bytes == 0) return true;
    return h.Block[0] == h.Fill && std::memcmp(h.Block, h.Block + 1, h.Bytes - 1) == 0;
}

// Requests and gives back blocks at random, each filled with its own byte: the number of blocks
// found overwritten while in use.
int Churn(std::uint32_t seed, int rounds) {
    std::mt19937 rnd(seed);
    // Sizes on both sides of the class limits and of the largest cut block (64 KB), and
    // blocks larger than a slab.
    const std::vector<std::size_t> sizes = {1,     24,     32,     33,      61,     64,    65,
                                            127,   4096,   4097,   40000,   65535,  65536, 65537,
                                            98304, 131072, 500000, 1048576, 1500000};
    std::vector<Held> held;
    int overwritten = 0;
    unsigned char fill = 1;
    for (int round = 0; round < rounds; ++round) {
        if (!held.empty() && rnd() % 3 == 0) {
            const std::size_t k = rnd() % held.size();
            if (!Intact(held[k])) ++overwritten;
            CycleRelease(held[k].Block, held[k].Bytes);
            held[k] = held.back();
            held.pop_back();
            continue;
        }
        Held h;
        h.Bytes = sizes[rnd() % sizes.size()];
        h.Block = static_cast<unsigned char*>(CycleAllocate(h.Bytes));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(h.Block) % alignof(std::max_align_t), 0u);
        h.Fill = fill++;
        if (fill == 0) fill = 1;
        std::memset(h.Block, h.Fill, h.Bytes);
        held.push_back(h);
    }
    for (const Held& h : held) {
        if (!Intact(h)) ++overwritten;
        CycleRelease(h.Block, h.Bytes);
    }
    return overwritten;
}

TEST(CycleMemory, BlocksInUseNeverOverlapAcrossSizesAndReuse) {
    EXPECT_EQ(Churn(75, 4000), 0);
}

// Lists of several threads at once (the library's lists are not tied to one thread): the free
// lists stay whole and no block is handed to two threads.
TEST(CycleMemory, ThreadsAtOnceNeverShareABlock) {
    std::vector<std::thread> threads;
    std::vector<int> overwritten(4, 0);
    for (std::size_t t = 0; t < overwritten.size(); ++t)
        threads.emplace_back(
            [&, t] { overwritten[t] = Churn(static_cast<std::uint32_t>(100 + t), 3000); });
    for (std::thread& t : threads) t.join();
    for (const int n : overwritten) EXPECT_EQ(n, 0);
}

TEST(CycleMemory, ListsOfTheLibraryKeepTheirContentThroughRegrowth) {
    for (int cycle = 0; cycle < 3; ++cycle) {
        std::vector<CycleVector<std::int64_t>> lists(50);
        for (std::int64_t v = 0; v < 3000; ++v)
            for (std::size_t l = 0; l < lists.size(); ++l)
                if (v % static_cast<std::int64_t>(l + 1) == 0) lists[l].push_back(v * 7 + cycle);
        for (std::size_t l = 0; l < lists.size(); ++l) {
            const auto step = static_cast<std::int64_t>(l + 1);
            ASSERT_EQ(lists[l].size(), static_cast<std::size_t>((2999 / step) + 1));
            for (std::size_t k = 0; k < lists[l].size(); ++k)
                ASSERT_EQ(lists[l][k], static_cast<std::int64_t>(k) * step * 7 + cycle);
        }
    }
}

// A small block (cut from a slab) and a large one (allocated on its own), filled.
struct InUse {
    Held Small{static_cast<unsigned char*>(CycleAllocate(1000)), 1000, 0x5a};
    Held Large{static_cast<unsigned char*>(CycleAllocate(200000)), 200000, 0xa5};
    InUse() {
        std::memset(Small.Block, Small.Fill, Small.Bytes);
        std::memset(Large.Block, Large.Fill, Large.Bytes);
    }
};

TEST(CycleMemory, KeptMemoryGoesBackWhenAskedAndBlocksInUseStay) {
    // Whatever cycle an earlier test left open is freed, and the memory kept for it returned.
    _FreeGlobals(3);
    _FreeGlobals(0);
    ASSERT_EQ(CycleMemoryHeld(), 0u) << "nothing in use holds nothing";
    const InUse inUse;
    // Given back, and so kept: three large blocks (of 1 MB each as allocated), and small ones
    // enough for three slabs.
    std::vector<Held> given;
    for (int k = 0; k < 3; ++k)
        given.push_back({static_cast<unsigned char*>(CycleAllocate(700000)), 700000, 0});
    for (int k = 0; k < 3000; ++k)
        given.push_back({static_cast<unsigned char*>(CycleAllocate(700)), 700, 0});
    for (const Held& h : given) CycleRelease(h.Block, h.Bytes);
    const std::size_t kept = CycleMemoryHeld();
    if (kept == 0) {
        CycleRelease(inUse.Small.Block, inUse.Small.Bytes);
        CycleRelease(inUse.Large.Block, inUse.Large.Bytes);
        GTEST_SKIP() << "every list goes to the global allocator";
    }
    CycleMemoryRelease();
    // The large blocks kept are gone; the slabs stay while one of their blocks is in use.
    EXPECT_EQ(CycleMemoryHeld(), kept - 3 * (std::size_t{1} << 20));
    EXPECT_GE(CycleMemoryHeld(), std::size_t{3} << 20) << "three slabs and the large block";
    EXPECT_TRUE(Intact(inUse.Small));
    EXPECT_TRUE(Intact(inUse.Large));
    // Requests after a release are served as before, without overlap.
    EXPECT_EQ(Churn(7, 300), 0);
    EXPECT_TRUE(Intact(inUse.Small));
    EXPECT_TRUE(Intact(inUse.Large));
    CycleRelease(inUse.Small.Block, inUse.Small.Bytes);
    CycleRelease(inUse.Large.Block, inUse.Large.Bytes);
    CycleMemoryRelease();
    EXPECT_EQ(CycleMemoryHeld(), 0u);
}

// A cycle's lists go back to the library at the block kind's free and stay kept for the next
// cycle; the free of no kind returns them to the system.
TEST(CycleMemory, TheFreeOfNoKindReturnsWhatTheCyclesKept) {
    _FreeGlobals(3);
    _FreeGlobals(0);
    {
        AktieKunde k;
        for (int a = 0; a < 20; ++a) {
            const std::string kode = "DK00000000" + std::to_string(10 + a);
            k.Aktie(kode.c_str());
            for (int b = 0; b < 200; ++b) k.Koeb(0, "01022008", 1 + b, 95);
        }
        k.Send();
        TDekStatusAktieOutput s{};
        _BeregnStatusAktie(0, &s);
    }
    // The fixture freed the share block: its lists are kept.
    if (CycleMemoryHeld() == 0) GTEST_SKIP() << "every list goes to the global allocator";
    _FreeGlobals(0);
    EXPECT_EQ(CycleMemoryHeld(), 0u);
}

TEST(CycleMemory, ARequestBeyondAnySizeClassIsRefused) {
    EXPECT_THROW(CycleAllocate(~std::size_t{0}), std::bad_alloc);
    CycleAllocator<double> a;
    EXPECT_THROW(static_cast<void>(a.allocate(~std::size_t{0} / 4)), std::bad_array_new_length);
}

}  // namespace
}  // namespace lyro::testing
