// The bond annual pass and gain run over 500 bonds of 100 movements each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "calclib/ro2009.h"

namespace {

constexpr int kObligationer = 500;
constexpr int kBevagelser = 100;

lyro::TDato Dato(int dag, int maaned, int aar) {
    lyro::TDato d{};
    std::snprintf(d.Tekst, sizeof d.Tekst, "%02d%02d%04d", dag, maaned, aar);
    return d;
}

template <std::size_t N>
void Tekst(char (&felt)[N], const std::string& s) {
    std::memset(felt, 0, N);
    std::memcpy(felt, s.data(), std::min(s.size(), N - 1));
}

// One calendar-2009 bond cycle: every bond has 100 movements of person 1 from 2000 to 2009,
// purchases of 1000 and sales of 600 in turn, so the holding grows and never goes below 0.
void SendObligationer() {
    _CreateGlobals(2);
    const lyro::TDato start = Dato(1, 1, 2009), slut = Dato(31, 12, 2009);
    _PrepareOverFoersel_TObligation(kObligationer, 1, &start, &slut, 2);
    for (int i = 0; i < kObligationer; ++i) {
        lyro::TDekObligationRec o{};
        char kode[13];
        std::snprintf(kode, sizeof kode, "DK%010d", i);
        Tekst(o.FondsKode, kode);
        Tekst(o.Navn, kode);
        o.RenteSats = 4 + i % 3;
        o.Tilskriv = 1 + i % 3;
        o.Termin = Dato(1 + i % 28, 1 + i % 12, 1990);
        o.NBev = kBevagelser;
        o.MindstRente = static_cast<std::int16_t>(i % 2);
        o.IndkAar = o.FraAar = o.TilAar = 2009;
        o.FraDato = o.TilDato = Dato(1, 1, 1900);
        _OverFoer_TObligationRec(i, &o);
        for (int k = 0; k < kBevagelser; ++k) {
            lyro::TDekBevagelseOblRec b{};
            Tekst(b.Valuta, "DKK");
            b.ValKurs = 100;
            b.NomBelob = k % 2 == 0 ? 1000 : -600;
            b.Dato = b.ValoerDato = Dato(15, k % 10 + 1, 2000 + k / 10);
            b.Kurs = 95 + (k * 7 + i) % 11;
            b.Indeks = 100;
            b.HandelsRt = k % 2 == 0 ? -12.5 : 8.25;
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
