// The bond annual pass and gain run over 500 bonds of 100 movements each.
#include <benchmark/benchmark.h>

#include "bench/calclib_support/kunder.h"
#include "calclib/ro2009.h"

namespace {

using namespace lyro::bench;

constexpr int kObligationer = 500;
constexpr int kBevagelser = 100;

// One calendar-2009 bond cycle: every bond has 100 movements of person 1 from 2000 to 2009,
// purchases of 1000 and sales of 600 in turn, so the holding grows and never goes below 0.
void SendObligationer() {
    _CreateGlobals(2);
    const lyro::TDato start = Dato(1, 1, 2009), slut = Dato(31, 12, 2009);
    _PrepareOverFoersel_TObligation(kObligationer, 1, &start, &slut, 2);
    for (int i = 0; i < kObligationer; ++i) {
        const lyro::TDekObligationRec o = ObligationRec(i, i, kBevagelser);
        _OverFoer_TObligationRec(i, &o);
        for (int k = 0; k < kBevagelser; ++k) {
            const lyro::TDekBevagelseOblRec b = ObligationBev(i, k);
            _OverFoer_TBevagelseObligationRec(k, i, &b);
        }
    }
}

void BM_AarligOplysning(benchmark::State& state) {
    SendObligationer();
    for (auto _ : state) _BeregnAarlObligation();
    _FreeGlobals(2);
    state.counters["obligationer"] = kObligationer;
    state.counters["bevaegelser"] = kObligationer * kBevagelser;
}

void BM_Avance(benchmark::State& state) {
    SendObligationer();
    _BeregnAarlObligation();
    for (auto _ : state) _BeregnAvanceObligation(2000, 2009);
    _FreeGlobals(2);
    state.counters["obligationer"] = kObligationer;
    state.counters["bevaegelser"] = kObligationer * kBevagelser;
}

// A whole cycle: transfer, annual pass, gain run and release.
void BM_HelCyklus(benchmark::State& state) {
    for (auto _ : state) {
        SendObligationer();
        _BeregnAarlObligation();
        _BeregnAvanceObligation(2000, 2009);
        _FreeGlobals(2);
    }
}

BENCHMARK(BM_AarligOplysning)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Avance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HelCyklus)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
