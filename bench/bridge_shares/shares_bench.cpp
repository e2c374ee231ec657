// Share gains through the bridge against the real calculation library, for the bench
// customer of 500 shares with 20 or 200 movements each (both persons, cohabiting): the records
// built and sent, the gains computed, the sale lines and tax fields read back into the
// customer (the gains of the years 2000 to 2009, when the bench customer trades). Once with the
// limits present, once as the first run that starts with the limit check.
#include <benchmark/benchmark.h>

#include "bridge/calldll.h"
#include "bridge/ro2009api.h"
#include "domain/testing/bulk_customer.h"

namespace {

using namespace lyro;
using namespace lyro::testing;

std::unique_ptr<TKunde> Customer(const benchmark::State& state) {
    auto kunde = BuildCustomer(SharesShape(static_cast<int>(state.range(0))));
    kunde->StartDato = EncodeOleDate(2009, 1, 1);
    kunde->SlutDato = EncodeOleDate(2009, 12, 31);
    kunde->Beskatning = 1;
    // The bench customer trades from 2000 on: the gains of every year from then to 2009, so
    // that every sale gives sale lines to read back.
    kunde->BeregnFraDato = EncodeOleDate(2000, 1, 1);
    kunde->BeregnTilDato = EncodeOleDate(2009, 12, 31);
    return kunde;
}

void Report(benchmark::State& state, const TKunde& kunde) {
    int lines = 0;
    for (int i = 0; i < kunde.AktieCount(); ++i)
        for (int p = 0; p < 2; ++p) lines += kunde.GetAktie(i)->GetSalgPerson(p)->AvanceObjCount();
    state.counters["movements"] = static_cast<double>(500 * state.range(0));
    state.counters["sale_lines"] = lines;
}

void BM_GainRunWithLimits(benchmark::State& state) {
    auto kunde = Customer(state);
    TCallDll dll(LinkedRO2009Api());
    ScopedCallDll installed(dll);
    (void)dll.BeregnGranseKontrol(*kunde);  // the limits are present before the timed runs
    for (auto _ : state) dll.BeregnAvanceAktie(*kunde, true);
    Report(state, *kunde);
}

void BM_FirstGainRunWithLimitCheck(benchmark::State& state) {
    auto kunde = Customer(state);
    TCallDll dll(LinkedRO2009Api());
    ScopedCallDll installed(dll);
    for (auto _ : state) {
        state.PauseTiming();
        kunde->GetGraenser().Clear();
        state.ResumeTiming();
        dll.BeregnAvanceAktie(*kunde, true);
    }
    Report(state, *kunde);
}

BENCHMARK(BM_GainRunWithLimits)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstGainRunWithLimitCheck)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
