// The checked copy of a large customer file (15.5 MB, as the fetch and the archive copy it)
// beside a plain durable copy of the same file (read, write into a temp, sync, rename, sync the
// folder), which is what the check and the free-space look-ups should cost little beyond.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/core/filecopy.h"
#include "app/core/fingerprint.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCustomerBytes = 15500000;

struct CopyFolder {
    CopyFolder() {
        std::string templ = (fs::temp_directory_path() / "lyro_copy_bench_XXXXXX").string();
        dir = ::mkdtemp(templ.data());
        source = (fs::path(dir) / "12345.9D1").string();
        target = (fs::path(dir) / "out" / "12345.9D1").string();
        fs::create_directories(fs::path(dir) / "out");
        std::string bytes(kCustomerBytes, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
        std::ofstream(source, std::ios::binary) << bytes;
    }
    ~CopyFolder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir, source, target;
};

// The reference: the bytes copied in blocks into a temp, synced and renamed, without a check.
// Not inlined, so a profiler can tell its cost apart.
[[gnu::noinline]] bool PlainDurableCopy(const std::string& source, const std::string& target) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    const std::string temp = target + ".tmp";
    const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::vector<char> buffer(256 * 1024);
    bool ok = in >= 0 && out >= 0;
    while (ok) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = ::write(out, buffer.data(), static_cast<std::size_t>(n)) == n;
    }
    ok = ok && ::fsync(out) == 0;
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    const int folder = ::open(fs::path(target).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return ok;
}

void BM_CheckedCopy(benchmark::State& state) {
    CopyFolder f;
    for (auto _ : state) {
        bool full = false;
        if (lyro::app::CopyFileChecked(f.source, f.target, full))
            state.SkipWithError("the copy failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCustomerBytes));
}
BENCHMARK(BM_CheckedCopy)->Unit(benchmark::kMillisecond);

// The fingerprint of the same file (FileFingerprint: one read, hashed with XXH3): what the
// archive and the fetch add for the file a copy replaces.
void BM_FileFingerprint(benchmark::State& state) {
    CopyFolder f;
    for (auto _ : state)
        if (lyro::app::FileFingerprint(f.source).size() < 3) state.SkipWithError("no fingerprint");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCustomerBytes));
}
BENCHMARK(BM_FileFingerprint)->Unit(benchmark::kMillisecond);

void BM_PlainDurableCopy(benchmark::State& state) {
    CopyFolder f;
    for (auto _ : state)
        if (!PlainDurableCopy(f.source, f.target)) state.SkipWithError("the copy failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCustomerBytes));
}
BENCHMARK(BM_PlainDurableCopy)->Unit(benchmark::kMillisecond);

}  // namespace
