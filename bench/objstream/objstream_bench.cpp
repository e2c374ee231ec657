// Stream file figures: writing and reading 100,000 small objects, a file of 1,000 bookmarked
// blocks, and replacing one block of it in place.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "store/objstream/bookmarks.h"
#include "store/objstream/strmdsk.h"
#include "store/objstream/values.h"

namespace {

using namespace lyro;

// The lambda runs once, on the first call, so the whole process shares one folder. mkdtemp writes
// the name it picks over the X's in t's own buffer, which is why t must be a modifiable string.
std::string Dir() {
    static const std::string dir = [] {
        std::string t = (std::filesystem::temp_directory_path() / "objbench.XXXXXX").string();
        return std::string(::mkdtemp(t.data()));
    }();
    return dir;
}

constexpr int kSmall = 100000;
constexpr int kBlocks = 1000;

void WriteSmall(const std::string& path, int bufferSize) {
    TStrmDskObj s;
    // The registered sizes, 0 and 4096, fit the 16 bits of the cast; a size above 65,535 would
    // wrap to a smaller one.
    s.BufferSize = static_cast<std::uint16_t>(bufferSize);
    s.OpenWriteStrm(path);
    s.WriteHeaderStr("BENCH");
    TObjInteger i;
    TObjShortString t;
    t.SetValue("Aktie");
    // Even n stores the integer and odd n the same short string, so the file holds 50,000 of each
    // in turn. Both objects are reused, which keeps their construction out of the loop.
    for (int n = 0; n < kSmall; ++n) {
        if (n % 2 == 0) {
            i.Value = n;
            i.Store(s);
        } else {
            t.Store(s);
        }
    }
    s.Close();
}

void WriteBlocks(const std::string& path) {
    TStrmDskObj s;
    s.BufferSize = 4096;
    s.OpenWriteStrm(path);
    s.WriteHeaderStr("BENCH");
    TObjString text(std::string(100, 'x'));
    TObjInteger i;
    // Block n is a bookmark, the integer n and the 100-character text: n = 7 gives BLOK7, 7 and
    // the x's. The read and edit benchmarks build the same names, so a change to the naming must
    // be made there too.
    for (int n = 0; n < kBlocks; ++n) {
        s.AddBookMark(0, "BLOK" + std::to_string(n));
        i.Value = n;
        i.Store(s);
        text.Store(s);
    }
    s.Close();
}

void BM_WriteSmallObjects(benchmark::State& state) {
    const std::string path = Dir() + "/small_w.str";
    for (auto _ : state) WriteSmall(path, static_cast<int>(state.range(0)));
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_WriteSmallObjects)->Arg(0)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_ReadSmallObjects(benchmark::State& state) {
    const std::string path = Dir() + "/small_r.str";
    // Written with a 4096 buffer whatever the argument, so the two runs differ in the reading
    // buffer and not in how their file was made.
    WriteSmall(path, 4096);
    for (auto _ : state) {
        TStrmDskObj s;
        s.BufferSize = static_cast<std::uint16_t>(state.range(0));
        s.OpenReadStrm(path);
        s.ReadHeaderStr();
        int n = 0;
        for (; n < kSmall; ++n) benchmark::DoNotOptimize(s.ReadNext());
        s.Close();
        if (n != kSmall) state.SkipWithError("short read");
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ReadSmallObjects)->Arg(0)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_WriteBookmarkedBlocks(benchmark::State& state) {
    const std::string path = Dir() + "/blocks_w.str";
    for (auto _ : state) WriteBlocks(path);
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_WriteBookmarkedBlocks)->Unit(benchmark::kMillisecond);

void BM_ReadBookmarkedBlocks(benchmark::State& state) {
    const std::string path = Dir() + "/blocks_r.str";
    WriteBlocks(path);
    for (auto _ : state) {
        TStrmDskObj s;
        s.BufferSize = 4096;
        s.OpenReadStrm(path);
        s.ReadHeaderStr();
        for (int n = 0; n < kBlocks; ++n) {
            // One ReadNext follows each bookmark, for the integer that opens the block; the text
            // after it is not asked for, while the bytes figure below counts the whole file.
            benchmark::DoNotOptimize(s.ReadBookMark("BLOK" + std::to_string(n)));
            benchmark::DoNotOptimize(s.ReadNext());
        }
        s.Close();
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ReadBookmarkedBlocks)->Unit(benchmark::kMillisecond);

void BM_EditOneBlockInPlace(benchmark::State& state) {
    const std::string path = Dir() + "/blocks_e.str";
    WriteBlocks(path);
    TObjString text(std::string(100, 'y'));
    int n = 0;
    for (auto _ : state) {
        TStrmDskObj s;
        s.BufferSize = 4096;
        // 37 and 1,000 share no factor, so the edits jump about the file and 1,000 of them name
        // each block once: n = 27 gives BLOK999, n = 28 gives 1036 % 1000, BLOK36.
        s.UpdateBookMark(path, "BLOK" + std::to_string((n++ * 37) % kBlocks), text);
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_EditOneBlockInPlace)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // With the error_code overload a folder that can't be removed neither throws nor changes the
    // exit code.
    std::filesystem::remove_all(Dir(), ec);
    return 0;
}
