// The main window's share-gain command ("Avanceberegning") against the real calculation
// library, beside the bridge's gain run of the same customer: what the command adds is the
// check of the whole customer (every paper and movement), its warnings and the limit check.
// Customers: 500 shares of 20 movements, 50 and 500 shares of 200, and one share of 2,000 and
// of 20,000 movements, every movement in the income year 2009 (from 2 January, one a trading
// day; ten and a hundred a day for the one share), so that the gain run of the year has sales
// to compute.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/core/calccommands.h"
#include "app/core/fieldchecks.h"
#include "app/core/maincommands.h"
#include "bridge/calldll.h"
#include "bridge/ro2009api.h"
#include "domain/kunde.h"
#include "domain/testing/bulk_customer.h"

namespace {

using namespace lyro;
using namespace lyro::app;
using namespace lyro::testing;

// The main window as the command sees it: the customer shown, no panel, no busy window.
class BenchHost final : public CalcCommandsHost {
  public:
    explicit BenchHost(TKunde& kunde) : kunde_(kunde) {}
    TKunde* Kunde() const override { return &kunde_; }
    TreeNodeKind CurrentNodeKind() const override { return TreeNodeKind::Shares; }
    TreeNodeKind SelectedNodeKind() const override { return TreeNodeKind::Shares; }
    PanelKind CurrentPanelKind() const override { return PanelKind::None; }
    bool CommitPanel(bool, bool) override { return true; }
    void TreeViewChanging() override {}
    void RefreshPanel(TreeNodeKind) override {}
    void UpdateNodeCounts() override {}
    bool Person1Down() const override { return true; }
    void SelectPerson(int) override {}
    void SetHourglass(bool) override {}
    void ShowBusy(const std::string&) override {}
    void HideBusy() override {}
    void ProcessPendingEvents() override {}
    int RunPrintDialog(TKunde&, std::uint8_t) override { return 0; }
    void ExportMovements(const TBusinessObjList&) override {}
    void ExportAnnualData(const TBusinessObjList&) override {}
    std::uintptr_t DialogOwner() const override { return 0; }
    void PriceDbFound(const std::string&) override {}

  private:
    TKunde& kunde_;
};

// One command and one bridge run, each a function of its own so that an instruction count can
// be taken of the timed runs alone (valgrind --tool=callgrind --toggle-collect=<name>).
[[gnu::noinline]] void RunCommand(TMainCalcCommands& commands) {
    commands.ShareGains();
}
[[gnu::noinline]] void RunLimitCheckAndGains(TCallDll& dll, TKunde& kunde) {
    (void)dll.BeregnGranseKontrol(kunde);
    dll.BeregnAvanceAktie(kunde, true);
}

// Reads a buffer four times a 32 MB last-level cache (the largest on the hosts measured), so
// that what comes next starts as an operator's command does: the customer's memory pushed out
// by other work (the open, the windows). A repeated command otherwise keeps a small customer
// wholly in the cache and a large one not, and a pair of shapes then compares two different
// memories, not two amounts of work. The buffer is written once, so its pages are real ones.
class CacheEviction {
  public:
    void Run(benchmark::State& state) {
        state.PauseTiming();
        std::uint64_t sum = 0;
        for (std::size_t k = 0; k < buffer_.size(); k += 64) sum += buffer_[k];
        benchmark::DoNotOptimize(sum);
        state.ResumeTiming();
    }

  private:
    std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(std::size_t{128} << 20, 1);
};

// range(0) shares of range(1) movements each, within 200 days of 2009.
std::unique_ptr<TKunde> Customer(const benchmark::State& state) {
    CustomerShape shape = SharesShape(static_cast<int>(state.range(1)));
    shape.Aktier = static_cast<int>(state.range(0));
    shape.BevagelserPrDag = static_cast<int>((state.range(1) + 199) / 200);
    shape.FoersteDag = EncodeOleDate(2009, 1, 2);
    auto kunde = BuildCustomer(shape);
    kunde->StartDato = EncodeOleDate(2009, 1, 1);
    kunde->SlutDato = EncodeOleDate(2009, 12, 31);
    kunde->Beskatning = 1;
    return kunde;
}

void Report(benchmark::State& state, const TKunde& kunde) {
    int lines = 0;
    for (int i = 0; i < kunde.AktieCount(); ++i)
        for (int p = 0; p < 2; ++p) lines += kunde.GetAktie(i)->GetSalgPerson(p)->AvanceObjCount();
    const double movements = static_cast<double>(state.range(0) * state.range(1));
    state.counters["movements"] = movements;
    state.counters["sale_lines"] = lines;
    state.counters["ns_per_mov"] = benchmark::Counter(
        movements, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Beregning > Avance aktier > Avanceberegning: the check, the warnings, the limit check and the
// gains with the tax-form fields (no result window is installed). With an eviction, each
// command starts with the caches holding other work.
void CalculateCommand(benchmark::State& state, CacheEviction* eviction) {
    auto kunde = Customer(state);
    TCallDll dll(LinkedRO2009Api());
    ScopedCallDll installed(dll);
    BenchHost host(*kunde);
    TCallDllCalculation calc;
    TMainCalcCommands commands(host, calc);
    // The first command finds the limits' entry prices missing and stops after the limit check
    // (no entry-price window is installed); from the second on the gains are computed. The
    // second, untimed, makes the customer's sale lines: each timed command replaces them, as a
    // repeated command does, and their one-off making is not spread over however many
    // iterations the run happens to time.
    commands.ShareGains();
    commands.ShareGains();
    for (auto _ : state) {
        if (eviction) eviction->Run(state);
        RunCommand(commands);
    }
    Report(state, *kunde);
}

void BM_CalculateCommand(benchmark::State& state) {
    CalculateCommand(state, nullptr);
}

void BM_CalculateCommandCold(benchmark::State& state) {
    CacheEviction eviction;
    CalculateCommand(state, &eviction);
}

// The bridge's gain run of the same customer as the command leaves it (no period: the income
// year), with the limits present; with an eviction, as CalculateCommand.
void BridgeGainRun(benchmark::State& state, CacheEviction* eviction) {
    auto kunde = Customer(state);
    TCallDll dll(LinkedRO2009Api());
    ScopedCallDll installed(dll);
    (void)dll.BeregnGranseKontrol(*kunde);
    // The sale lines made once, untimed, as in the command's benchmark.
    dll.BeregnAvanceAktie(*kunde, true);
    for (auto _ : state) {
        if (eviction) eviction->Run(state);
        dll.BeregnAvanceAktie(*kunde, true);
    }
    Report(state, *kunde);
}

void BM_BridgeGainRun(benchmark::State& state) {
    BridgeGainRun(state, nullptr);
}

void BM_BridgeGainRunCold(benchmark::State& state) {
    CacheEviction eviction;
    BridgeGainRun(state, &eviction);
}

// What the command asks of the bridge: the limit check, then the gain run.
void BM_BridgeLimitCheckAndGainRun(benchmark::State& state) {
    auto kunde = Customer(state);
    TCallDll dll(LinkedRO2009Api());
    ScopedCallDll installed(dll);
    RunLimitCheckAndGains(dll, *kunde);
    for (auto _ : state) RunLimitCheckAndGains(dll, *kunde);
    Report(state, *kunde);
}

// The command's check of the whole customer alone (three field groups, deep).
void BM_ValidateCustomer(benchmark::State& state) {
    auto kunde = Customer(state);
    for (auto _ : state) {
        int errorField = -1;
        if (!ValidateFieldGroups(*kunde, {0, 1, 2}, 1, 0, true, errorField))
            state.SkipWithError("the bench customer does not pass the check");
    }
    Report(state, *kunde);
}

// The bridge's limit check alone, the limits completed by a first one: what the command asks
// of the library before the gain run.
void BM_BridgeLimitCheck(benchmark::State& state) {
    auto kunde = Customer(state);
    TCallDll dll(LinkedRO2009Api());
    ScopedCallDll installed(dll);
    (void)dll.BeregnGranseKontrol(*kunde);
    for (auto _ : state) (void)dll.BeregnGranseKontrol(*kunde);
    Report(state, *kunde);
}

// The command's check of one field group alone (range(2): 0, 1 or 2), where the time of the
// whole check goes.
void BM_ValidateFieldGroup(benchmark::State& state) {
    auto kunde = Customer(state);
    const auto group = static_cast<std::uint8_t>(state.range(2));
    for (auto _ : state) {
        int errorField = -1;
        if (!ValidateFieldGroups(*kunde, {group}, 1, 0, true, errorField))
            state.SkipWithError("the bench customer does not pass the check");
    }
    Report(state, *kunde);
}

// The process's resident memory now and at its peak (since the last ResetPeak), and the heap
// in use, in MB.
double StatusMb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024;
    return 0;
}
double HeapInUseMb() {
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The memory around the gain command for a customer of range(0) shares of range(1) movements:
// resident and heap with the customer loaded, the peak during the commands (the first stops
// after the limit check, the second computes the gains), what the process holds after them,
// and after the customer is closed as the main window closes it (the customer freed, then the
// calculation library's kept memory given back). Run alone, in a process of its own
// (--benchmark_filter=BM_GainCommandMemory/500/200): the figures are the process's.
void BM_GainCommandMemory(benchmark::State& state) {
    for (auto _ : state) {
        auto kunde = Customer(state);
        TCallDll dll(LinkedRO2009Api());
        ScopedCallDll installed(dll);
        BenchHost host(*kunde);
        TCallDllCalculation calc;
        TMainCalcCommands commands(host, calc);
        state.counters["loaded_rss_mb"] = StatusMb("VmRSS");
        state.counters["loaded_heap_mb"] = HeapInUseMb();
        ResetPeak();
        commands.ShareGains();
        commands.ShareGains();
        state.counters["command_peak_mb"] = StatusMb("VmHWM");
        state.counters["command_rss_mb"] = StatusMb("VmRSS");
        state.counters["command_heap_mb"] = HeapInUseMb();
        kunde.reset();
        GiveBackCustomerMemory();
        state.counters["closed_rss_mb"] = StatusMb("VmRSS");
        state.counters["closed_heap_mb"] = HeapInUseMb();
    }
}

void Shapes(benchmark::internal::Benchmark* b) {
    b->Args({500, 20})->Args({50, 200})->Args({500, 200})->Args({1, 2000})->Args({1, 20000});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_CalculateCommand)->Apply(Shapes);
BENCHMARK(BM_BridgeGainRun)->Apply(Shapes);
// Twenty runs each: the eviction between them, untimed, takes longer than a small run.
BENCHMARK(BM_CalculateCommandCold)->Apply(Shapes)->Iterations(20);
BENCHMARK(BM_BridgeGainRunCold)->Apply(Shapes)->Iterations(20);
BENCHMARK(BM_BridgeLimitCheckAndGainRun)->Apply(Shapes);
BENCHMARK(BM_ValidateCustomer)->Apply(Shapes);
BENCHMARK(BM_BridgeLimitCheck)->Apply(Shapes);
BENCHMARK(BM_GainCommandMemory)->Args({500, 200})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValidateFieldGroup)
    ->ArgsProduct({{50, 500}, {200}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
