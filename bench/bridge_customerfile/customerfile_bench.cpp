// Customer data file figures: a customer of 500 shares with 2 to 2000 movements each, saved
// with WriteCustomerFile (customer block and the two transfer blocks, no transfer
// computation) and opened with ReadCustomerFile, and the two together (what opening and
// saving a customer file costs).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bridge/customerfile.h"
#include "bridge/data2nq.h"
#include "bridge/data2sk.h"
#include "bridge/loaders.h"
#include "bridge/programinfo.h"
#include "domain/testing/bulk_customer.h"
#include "store/prvd/prvdstream.h"

namespace {

using namespace lyro;
using namespace lyro::testing;

std::string Dir() {
    return BenchFolder("kundefilbench");
}

CustomerShape Shape(const benchmark::State& state) {
    return SharesShape(static_cast<int>(state.range(0)));
}

void Save(benchmark::State& state, TKunde& kunde, const std::string& path) {
    bool failed = false;
    if (WriteCustomerFile(path, kunde, false, failed) !=
            (cfCustomerBlockWritten | cfTransferBlockWritten) ||
        failed)
        state.SkipWithError("customer file not written");
}

// The process's resident memory in MB.
double StatusMb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024;
    return 0;
}

void Report(benchmark::State& state, const std::string& path) {
    const auto movements = 500 * state.range(0);
    state.counters["movements"] = static_cast<double>(movements);
    state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024;
    state.SetItemsProcessed(state.iterations() * movements);
}

// Saves into an existing file, as every save but the first does.
void BM_SaveCustomerFile(benchmark::State& state) {
    const std::string path = Dir() + "/save_" + std::to_string(state.range(0)) + ".9D1";
    auto kunde = BuildCustomer(Shape(state));
    Save(state, *kunde, path);
    for (auto _ : state) Save(state, *kunde, path);
    Report(state, path);
}

// The customer block alone: what the save costs beyond it is the two transfer blocks.
void BM_WriteAnlaegData(benchmark::State& state) {
    const std::string path = Dir() + "/block_" + std::to_string(state.range(0)) + ".9D1";
    auto kunde = BuildCustomer(Shape(state));
    Save(state, *kunde, path);
    TAnlaegDataBlockObj block;
    block.LendKunde(kunde.get());
    for (auto _ : state)
        if (!WriteAnlaegData(path, block)) state.SkipWithError("customer block not written");
    Report(state, path);
}

void BM_OpenCustomerFile(benchmark::State& state) {
    const std::string path = Dir() + "/open_" + std::to_string(state.range(0)) + ".9D1";
    Save(state, *BuildCustomer(Shape(state)), path);
    for (auto _ : state) {
        auto kunde = ReadCustomerFile(path);
        if (!kunde || kunde->AktieCount() != 500) state.SkipWithError("customer not read back");
        benchmark::DoNotOptimize(kunde);
    }
    Report(state, path);
}

void BM_OpenAndSaveCustomerFile(benchmark::State& state) {
    const std::string path = Dir() + "/both_" + std::to_string(state.range(0)) + ".9D1";
    Save(state, *BuildCustomer(Shape(state)), path);
    for (auto _ : state) {
        auto kunde = ReadCustomerFile(path);
        if (!kunde) {
            state.SkipWithError("customer not read back");
            break;
        }
        Save(state, *kunde, path);
    }
    Report(state, path);
}

// The same open and save with the save made of the three one-block writes one after the other
// (customer block, NQ block, tax-program block), each a rewrite of its own: how saves were
// written before they became one rewrite.
void BM_OpenAndSaveBlockByBlock(benchmark::State& state) {
    const std::string path = Dir() + "/blocks_" + std::to_string(state.range(0)) + ".9D1";
    Save(state, *BuildCustomer(Shape(state)), path);
    for (auto _ : state) {
        auto kunde = ReadCustomerFile(path);
        if (!kunde) {
            state.SkipWithError("customer not read back");
            break;
        }
        TAnlaegDataBlockObj block;
        block.LendKunde(kunde.get());
        TAPData2NqObj nq;
        TASData2SkObj sk;
        if (!WriteAnlaegData(path, block) ||
            !WriteData2NqBlock(path, ProgramBaseName(), kApplicationTitle, kWrProgVersion, nq) ||
            !WriteData2SkBlock(path, ProgramBaseName(), kApplicationTitle, kWrProgVersion, sk))
            state.SkipWithError("customer file not written");
    }
    Report(state, path);
}

// The process's resident memory while a customer of 500 shares of range(0) movements is open
// (opened with ReadCustomerFile after the heap the file was made with is given back): what the
// open keeps beside the customer. Run alone, in a process of its own
// (--benchmark_filter=BM_OpenCustomerFileMemory/200): the figure is the process's.
void BM_OpenCustomerFileMemory(benchmark::State& state) {
    const std::string path = Dir() + "/memory_" + std::to_string(state.range(0)) + ".9D1";
    Save(state, *BuildCustomer(Shape(state)), path);
    for (auto _ : state) {
        ::malloc_trim(0);
        state.counters["before_rss_mb"] = StatusMb("VmRSS");
        auto kunde = ReadCustomerFile(path);
        if (!kunde) state.SkipWithError("customer not read back");
        state.counters["open_rss_mb"] = StatusMb("VmRSS");
        benchmark::DoNotOptimize(kunde);
    }
    Report(state, path);
}

// 1,000 to 1,000,000 movements in steps of ten: open and save grow with the file alone.
BENCHMARK(BM_SaveCustomerFile)->Arg(2)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteAnlaegData)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCustomerFile)->Arg(2)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCustomerFileMemory)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndSaveCustomerFile)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndSaveBlockByBlock)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CreatePrvdLoadList();
    RegisterCustomerFileLoaders();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FreePrvdLoadList();
    std::error_code ec;
    std::filesystem::remove_all(Dir(), ec);
    return 0;
}
