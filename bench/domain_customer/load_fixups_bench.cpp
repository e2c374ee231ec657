// The customer's load with its fix-ups: a customer of 500 shares (20 or 200 movements each) and
// 50 bonds of 20 movements, read through the domain's factory. The load also writes its two
// settings, recomputes every bond movement's accrued interest (a calculation service that
// answers at once stands in for the library) and runs the annual bond calculation per bond, so
// the figure shows what the fix-ups add to the plain read (BM_LoadCustomer of customer_bench).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "domain/calcservice.h"
#include "domain/testing/bulk_customer.h"
#include "store/util/port.h"

namespace {

using namespace lyro;
using namespace lyro::testing;

// Answers every calculation at once; counts the accrued-interest calls.
class InstantCalc : public CalcService {
  public:
    void BeregnAarlAktie(TKunde&, const std::string&) override {}
    void BeregnAarlObligation(TKunde&, const std::string&) override { ++Annual; }
    void BeregnNyeStykvaerdier(TKunde&, const std::string&) override {}
    void BeregnNyeStykvaerdierAktie(TKunde&, TAktie&) override {}
    void BeregnStatusAktie(TKunde&, TAktie&, TDekStatusAktieOutput&) override {}
    void BeregnStatusObligation(TKunde&, TObligation&, TDekStatusOblOutput&) override {}
    void BeregnOvsOgNoteAktie(TKunde&, TAktie&, TDekOvsKursOvsNomNoteOutput&) override {}
    void BeregnOvsOgNoteObligation(TKunde&, TObligation&, TDekOvsKursOvsNomNoteOutput&) override {}
    void BeregnTotalOvsAktie(TKunde&, TAktie&, TDekTotalOvsOutput&) override {}
    void BeregnTotalOvsObligation(TKunde&, TObligation&, TDekTotalOvsOutput&) override {}
    void BeregnNoteRegnskabAktie(TKunde&, TAktie&, TDekRegnskabNoteROOutput&) override {}
    void BeregnNoteRegnskabObligation(TKunde&, TObligation&, TDekRegnskabNoteROOutput&) override {}
    void BeregnAvanceAktie(TKunde&, bool) override {}
    void BeregnAvanceObligation(TKunde&, bool, bool) override {}
    double BeregnObligationBevHandelsrente(std::uint8_t, double, double, double, double) override {
        ++Interest;
        return 1.25;
    }
    long Interest = 0, Annual = 0;
};

std::string Dir() {
    return BenchFolder("kundeload");
}

void BM_LoadCustomerWithFixUps(benchmark::State& state) {
    const std::string path = Dir() + "/load_" + std::to_string(state.range(0)) + ".str";
    CustomerShape shape = SharesShape(static_cast<int>(state.range(0)));
    shape.Obligationer = 50;
    shape.BevagelserPrObligation = 20;
    StoreCustomer(*BuildCustomer(shape), path);
    InstantCalc calc;
    ScopedPort<CalcService> port(&calc);
    for (auto _ : state) {
        auto kunde = LoadCustomer(path);
        if (!kunde || kunde->AktieCount() != 500 || kunde->ObligationCount(2) != 50)
            state.SkipWithError("customer not read back");
        state.PauseTiming();
        kunde.reset();
        state.ResumeTiming();
    }
    const auto movements = 500 * state.range(0) + 50 * 20;
    state.counters["movements"] = static_cast<double>(movements);
    state.counters["interest_calls"] =
        benchmark::Counter(static_cast<double>(calc.Interest), benchmark::Counter::kAvgIterations);
    state.counters["annual_runs"] =
        benchmark::Counter(static_cast<double>(calc.Annual), benchmark::Counter::kAvgIterations);
    state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024;
    state.SetItemsProcessed(state.iterations() * movements);
}

BENCHMARK(BM_LoadCustomerWithFixUps)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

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
