// Customer file figures: a customer of 500 shares with 20 or 200 movements each, stored as
// the bookmarked object of a stream file and read back through the domain's factory, and
// the two together (what opening and saving a customer costs the domain); closing a customer
// of one share as its movements grow.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "domain/testing/bulk_customer.h"

namespace {

using namespace lyro;
using namespace lyro::testing;

std::string Dir() {
    return BenchFolder("kundebench");
}

CustomerShape Shape(const benchmark::State& state) {
    return SharesShape(static_cast<int>(state.range(0)));
}

void Report(benchmark::State& state, const std::string& path) {
    const auto movements = 500 * state.range(0);
    state.counters["movements"] = static_cast<double>(movements);
    state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024;
    state.SetItemsProcessed(state.iterations() * movements);
}

void BM_StoreCustomer(benchmark::State& state) {
    const std::string path = Dir() + "/store_" + std::to_string(state.range(0)) + ".str";
    auto kunde = BuildCustomer(Shape(state));
    for (auto _ : state) StoreCustomer(*kunde, path);
    Report(state, path);
}

// Reading alone; freeing the customer read is left out of the time.
void BM_LoadCustomer(benchmark::State& state) {
    const std::string path = Dir() + "/load_" + std::to_string(state.range(0)) + ".str";
    StoreCustomer(*BuildCustomer(Shape(state)), path);
    for (auto _ : state) {
        auto kunde = LoadCustomer(path);
        if (!kunde || kunde->AktieCount() != 500) state.SkipWithError("customer not read back");
        state.PauseTiming();
        kunde.reset();
        state.ResumeTiming();
    }
    Report(state, path);
}

// Freeing a customer (closing it).
void BM_FreeCustomer(benchmark::State& state) {
    auto shape = Shape(state);
    for (auto _ : state) {
        state.PauseTiming();
        auto kunde = BuildCustomer(shape);
        state.ResumeTiming();
        kunde.reset();
    }
    state.SetItemsProcessed(state.iterations() * 500 * state.range(0));
}

// Closing a customer of one share with many movements (a long savings plan): what freeing
// costs as one paper's list grows.
void BM_FreeOneShareCustomer(benchmark::State& state) {
    CustomerShape shape;
    shape.Aktier = 1;
    shape.BevagelserPrAktie = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto kunde = BuildCustomer(shape);
        state.ResumeTiming();
        kunde.reset();
    }
    state.counters["movements"] = static_cast<double>(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Open and save: read the customer, then write it back. Freeing it (closing) is measured
// on its own above.
void BM_OpenAndSaveCustomer(benchmark::State& state) {
    const std::string path = Dir() + "/open_" + std::to_string(state.range(0)) + ".str";
    StoreCustomer(*BuildCustomer(Shape(state)), path);
    for (auto _ : state) {
        auto kunde = LoadCustomer(path);
        if (!kunde) state.SkipWithError("customer not read back");
        StoreCustomer(*kunde, path);
        state.PauseTiming();
        kunde.reset();
        state.ResumeTiming();
    }
    Report(state, path);
}

BENCHMARK(BM_StoreCustomer)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCustomer)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeCustomer)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeOneShareCustomer)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndSaveCustomer)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(Dir(), ec);
    return 0;
}
