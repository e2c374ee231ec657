// The memory of the library's lists: blocks handed out at once never overlap and keep what is
// written in them, whatever mix of sizes is requested, given back and requested again.
#include "calclib/src/cycle_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace lyro::testing {
namespace {

using namespace lyro::calc;

struct Held {
    unsigned char* Block = nullptr;
    std::size_t Bytes = 0;
    unsigned char Fill = 0;
};

bool Intact(const Held& h) {
    for (std::size_t k = 0; k < h.Bytes; ++k)
        if (h.Block[k] != h.Fill) return false;
    return true;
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

TEST(CycleMemory, ARequestBeyondAnySizeClassIsRefused) {
    EXPECT_THROW(CycleAllocate(~std::size_t{0}), std::bad_alloc);
    CycleAllocator<double> a;
    EXPECT_THROW(static_cast<void>(a.allocate(~std::size_t{0} / 4)), std::bad_array_new_length);
}

}  // namespace
}  // namespace lyro::testing
