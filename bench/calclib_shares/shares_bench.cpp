// A full share-gain cycle through the exports of libRO2009: create, transfer, limit control,
// gain run over every year, read every sale line, free.
//
// Customers: 500 listed shares of 200 movements each (100,000 movements), and one share with
// 2,000 to 100,000 movements (how the cost grows with one paper's list). Two trading patterns:
// "Lager" keeps a steady stock of about ten lots (every sale sells the oldest lot bought; the
// matching walks a short list of holdings), and "Opsparing" buys two lots for every lot sold, so
// the holding grows with the movements.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/calclib_support/kunder.h"
#include "calclib/ro2009.h"
#include "calclib/testing/fixtures.h"

namespace {

using namespace lyro;
using namespace lyro::bench;

struct Kunde {
    std::vector<Aktie> Aktier;
    std::int64_t Bevaegelser = 0;
};

Kunde LavKunde(int antalAktier, int bevPrAktie, Moenster m) {
    Kunde k;
    for (int i = 0; i < antalAktier; ++i) k.Aktier.push_back(LavAktie(i + 1, bevPrAktie, m));
    k.Bevaegelser = static_cast<std::int64_t>(antalAktier) * bevPrAktie;
    return k;
}

// One cycle; returns the number of sale lines read.
std::int64_t Cyklus(const Kunde& k) {
    _CreateGlobals(1);
    const TDato start = testing::D("01012009"), slut = testing::D("31122009");
    _PrepareOverFoersel_TAktier(static_cast<std::int32_t>(k.Aktier.size()), 1, 0, &start, &slut, 2);
    for (std::size_t i = 0; i < k.Aktier.size(); ++i) {
        const Aktie& a = k.Aktier[i];
        const auto ii = static_cast<std::int32_t>(i);
        _OverFoer_TAktieRec(ii, &a.Rec);
        for (std::size_t j = 0; j < a.Bev.size(); ++j) {
            _OverFoer_TBevagelseAktRec(static_cast<std::int32_t>(j), ii, &a.Bev[j]);
        }
    }
    _BeregnGranseKontrol(1);
    _BeregnAktieAvance(1, 0, 2003, 2009);
    std::int64_t linier = 0;
    double sum = 0.0;
    for (const Aktie& a : k.Aktier) {
        TDekCountSalgsLinier c{};
        c.Person = 0;
        std::memcpy(c.ISINKode, a.Rec.AktFond, sizeof c.ISINKode);
        const std::int32_t n = _Count_SalgsLinier(&c);
        TDekModtagSalgsLinier m{};
        m.Person = 0;
        std::memcpy(m.ISINKode, a.Rec.AktFond, sizeof m.ISINKode);
        TDekSalgLinie l{};
        for (std::int32_t x = 0; x < n; ++x) {
            m.Index = x;
            _Modtag_SalgsLinier(&l, &m);
            sum += l.Avance;
        }
        linier += n;
    }
    benchmark::DoNotOptimize(sum);
    _FreeGlobals(1);
    return linier;
}

void Koer(benchmark::State& state, int antalAktier, int bevPrAktie, Moenster m) {
    const Kunde k = LavKunde(antalAktier, bevPrAktie, m);
    std::int64_t linier = 0;
    for (auto _ : state) linier = Cyklus(k);
    state.counters["bevaegelser"] = static_cast<double>(k.Bevaegelser);
    state.counters["salgslinier"] = static_cast<double>(linier);
    state.counters["ns_pr_bev"] = benchmark::Counter(
        static_cast<double>(k.Bevaegelser),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Kunde500x200_Lager(benchmark::State& s) {
    Koer(s, 500, 200, Moenster::Lager);
}
void BM_Kunde500x200_Opsparing(benchmark::State& s) {
    Koer(s, 500, 200, Moenster::Opsparing);
}
void BM_EnAktie_Lager(benchmark::State& s) {
    Koer(s, 1, static_cast<int>(s.range(0)), Moenster::Lager);
}
void BM_EnAktie_Opsparing(benchmark::State& s) {
    Koer(s, 1, static_cast<int>(s.range(0)), Moenster::Opsparing);
}

BENCHMARK(BM_Kunde500x200_Lager)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kunde500x200_Opsparing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnAktie_Lager)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnAktie_Opsparing)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
