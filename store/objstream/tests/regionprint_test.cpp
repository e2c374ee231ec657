// A region's print taken from the bytes a buffer moves: the hash of exactly the region's bytes
// however the runs fall (small values, a full buffer, a write larger than the buffer, reads that
// pass over bytes again), and none where the runs cannot give it (a gap, a write over bytes
// already taken, a region not ended).
#include "store/objstream/regionprint.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "store/objstream/dskfile.h"
#include "store/objstream/tests/diskfilefixture.h"
#include "store/testing/bytes.h"

namespace lyro {
namespace {

using namespace lyro::testing;

ByteHash::Digest HashOf(const Bytes& bytes) {
    ByteHash h;
    h.Add(bytes.data(), bytes.size());
    return h.Value();
}

class RegionPrintTest : public DiskFileTest {};

TEST_F(RegionPrintTest, AWrittenRegionIsPrintedFromTheBytesWritten) {
    struct Case {
        const char* what;
        std::vector<int> runs;  // the sizes of the writes, in order
    };
    const std::vector<Case> cases = {
        {"small values", {1, 2, 4, 8, 3, 7}},
        {"past a full buffer", {3000, 3000, 3000}},
        {"larger than the buffer", {10, 9000, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open("");
        bool ok = false;
        TBuffDskObj b(4096, ok);
        ASSERT_TRUE(ok);
        b.SetFile(&file);
        b.SetMode(TBuffDskObj::kWrite);
        int n = 0;
        b.Write("before", 6, n);  // not part of the region
        TRegionPrint print(b.GetPos());
        b.SetTap(&print);
        Bytes region;
        for (const int size : c.runs) {
            Bytes run;
            for (int i = 0; i < size; ++i) run += static_cast<char>((region.size() + i) % 253);
            b.Write(run.data(), size, n);
            region += run;
        }
        print.End(b.GetPos());
        EXPECT_FALSE(print.Value()) << "known before its last bytes went to the file";
        b.Write("after", 5, n);
        b.Flush(false);
        b.SetTap(nullptr);
        ASSERT_EQ(readFile(dir / "f.bin"), "before" + region + "after");
        ASSERT_TRUE(print.Value());
        EXPECT_EQ(*print.Value(), HashOf(region));
    }
}

TEST_F(RegionPrintTest, ReadsPrintTheRegionOnceAndAGapOrAWriteOverItPrintsNothing) {
    Bytes data;
    for (int i = 0; i < 20000; ++i) data += static_cast<char>(i % 251);
    const std::int64_t from = 1000, to = 15000;
    const Bytes region = data.substr(from, to - from);
    struct Case {
        const char* what;
        std::function<void(TBuffDskObj&)> reads;
        bool known;
    };
    char sink[8192];
    int got = 0;
    const std::vector<Case> cases = {
        {"read in order from before the region",
         [&](TBuffDskObj& b) {
             b.Seek(0);
             for (int i = 0; i < 20; ++i) b.Read(sink, 1000, got);
         },
         true},
        {"read again in part",
         [&](TBuffDskObj& b) {
             b.Seek(from);
             b.Read(sink, 5000, got);
             b.Seek(from + 10);
             b.Read(sink, 8000, got);
             b.Read(sink, 8000, got);
         },
         true},
        {"a gap",
         [&](TBuffDskObj& b) {
             b.Seek(from);
             b.Read(sink, 100, got);
             b.Seek(from + 6000);
             b.Read(sink, 8192, got);
             b.Read(sink, 8192, got);
         },
         false},
        {"not read to its end",
         [&](TBuffDskObj& b) {
             b.Seek(from);
             b.Read(sink, 100, got);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(data);
        bool ok = false;
        TBuffDskObj b(4096, ok);
        ASSERT_TRUE(ok);
        b.SetFile(&file);
        b.SetMode(TBuffDskObj::kRead);
        TRegionPrint print(from, to);
        b.SetTap(&print);
        c.reads(b);
        b.SetTap(nullptr);
        EXPECT_EQ(print.Value().has_value(), c.known);
        if (c.known && print.Value()) {
            EXPECT_EQ(*print.Value(), HashOf(region));
        }
    }

    // A write over bytes the print took already: they are no longer what it holds.
    TRegionPrint written(0, 100);
    const Bytes first(100, 'a');
    written.See(0, reinterpret_cast<const unsigned char*>(first.data()), 60, true);
    written.See(50, reinterpret_cast<const unsigned char*>(first.data()), 50, true);
    EXPECT_FALSE(written.Value());
}

}  // namespace
}  // namespace lyro
