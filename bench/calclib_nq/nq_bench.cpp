// The NQ transfer cycle through the exports of libRO2009 for the customer of the share
// benchmark (500 listed Danish shares of 200 movements each, the "Lager" and "Opsparing"
// trading patterns) plus 500 bonds of 100 movements each: create, transfer, the NQ transfer
// (share gains, bond annual pass and gains, the four lists and the fourteen fields), read
// every transfer record and the print fields, free.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "calclib/ro2009.h"
#include "calclib/tests/support/fixtures.h"

namespace {

using namespace lyro;
using lyro::calc::test::AktieBev;
using lyro::calc::test::AktieRec;

enum class Moenster { Lager, Opsparing };

// ---- The share customer (as in the share benchmark) ----

TDato Handelsdag(int dag) {
    static const int dage[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int d = 2 + dag, m = 0, y = 2003;
    while (true) {
        const bool skud = y % 4 == 0;
        const int i = dage[m] + (m == 1 && skud ? 1 : 0);
        if (d <= i) break;
        d -= i;
        if (++m == 12) {
            m = 0;
            ++y;
        }
    }
    char t[40];
    std::snprintf(t, sizeof t, "%02d%02d%04d", d, m + 1, y);
    TDato ud{};
    for (int k = 0; k < 8; ++k) ud.Tekst[k] = t[k];
    return ud;
}

struct Aktie {
    TDekAktieRec Rec;
    std::vector<TDekBevagelseAktieRec> Bev;
};

Aktie LavAktie(int nr, int n, Moenster m) {
    char kode[16];
    std::snprintf(kode, sizeof kode, "DK%010d", nr);
    Aktie a{AktieRec(kode, n, 0), {}};
    a.Rec.DanskDepot = 1;
    a.Bev.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const int dag = static_cast<int>(static_cast<std::int64_t>(k) * 2400 / n) + nr % 7;
        const bool salg = m == Moenster::Lager ? (k >= 10 && k % 2 == 1) : (k % 3 == 2);
        const double kurs = 100.0 + (k % 50) + nr % 13;
        TDekBevagelseAktieRec b = AktieBev(0, "01012003", salg ? -10.0 : 10.0,
                                           kurs + (salg ? 5 : 0), 100.0, 100.0,
                                           salg ? 25.0 : 20.0);
        b.AktDato = Handelsdag(dag);
        a.Bev.push_back(b);
    }
    return a;
}

// ---- The bonds (as in the bond benchmark) ----

TDato Dato(int dag, int maaned, int aar) {
    TDato d{};
    std::snprintf(d.Tekst, sizeof d.Tekst, "%02d%02d%04d", dag, maaned, aar);
    return d;
}

struct Obligation {
    TDekObligationRec Rec;
    std::vector<TDekBevagelseOblRec> Bev;
};

Obligation LavObligation(int i, int n) {
    Obligation o{};
    char kode[13];
    std::snprintf(kode, sizeof kode, "DK%010d", 500000 + i);
    calc::test::Tekst(o.Rec.FondsKode, kode);
    calc::test::Tekst(o.Rec.Navn, kode);
    o.Rec.RenteSats = 4 + i % 3;
    o.Rec.Tilskriv = 1 + i % 3;
    o.Rec.Termin = Dato(1 + i % 28, 1 + i % 12, 1990);
    o.Rec.NBev = n;
    o.Rec.MindstRente = static_cast<std::int16_t>(i % 2);
    o.Rec.IndkAar = o.Rec.FraAar = o.Rec.TilAar = 2009;
    o.Rec.FraDato = o.Rec.TilDato = Dato(1, 1, 1900);
    for (int k = 0; k < n; ++k) {
        TDekBevagelseOblRec b{};
        calc::test::Tekst(b.Valuta, "DKK");
        b.ValKurs = 100;
        b.NomBelob = k % 2 == 0 ? 1000 : -600;
        b.Dato = b.ValoerDato = Dato(15, k % 10 + 1, 2000 + k / 10);
        b.Kurs = 95 + (k * 7 + i) % 11;
        b.Indeks = 100;
        b.HandelsRt = k % 2 == 0 ? -12.5 : 8.25;
        o.Bev.push_back(b);
    }
    return o;
}

struct Kunde {
    std::vector<Aktie> Aktier;
    std::vector<Obligation> Obligationer;
    std::int64_t Bevaegelser = 0;
};

Kunde LavKunde(Moenster m) {
    Kunde k;
    for (int i = 0; i < 500; ++i) k.Aktier.push_back(LavAktie(i + 1, 200, m));
    for (int i = 0; i < 500; ++i) k.Obligationer.push_back(LavObligation(i, 100));
    k.Bevaegelser = 500 * 200 + 500 * 100;
    return k;
}

void Send(const Kunde& k) {
    _CreateGlobals(3);
    const TDato start = Dato(1, 1, 2009), slut = Dato(31, 12, 2009);
    _PrepareOverFoersel_TAktier(static_cast<std::int32_t>(k.Aktier.size()), 1, 0, &start, &slut, 2);
    _PrepareOverFoersel_TObligation(static_cast<std::int32_t>(k.Obligationer.size()), 1, &start,
                                    &slut, 2);
    for (std::size_t i = 0; i < k.Aktier.size(); ++i) {
        const Aktie& a = k.Aktier[i];
        const auto ii = static_cast<std::int32_t>(i);
        _OverFoer_TAktieRec(ii, &a.Rec);
        for (std::size_t j = 0; j < a.Bev.size(); ++j)
            _OverFoer_TBevagelseAktRec(static_cast<std::int32_t>(j), ii, &a.Bev[j]);
    }
    for (std::size_t i = 0; i < k.Obligationer.size(); ++i) {
        const Obligation& o = k.Obligationer[i];
        const auto ii = static_cast<std::int32_t>(i);
        _OverFoer_TObligationRec(ii, &o.Rec);
        for (std::size_t j = 0; j < o.Bev.size(); ++j)
            _OverFoer_TBevagelseObligationRec(static_cast<std::int32_t>(j), ii, &o.Bev[j]);
    }
}

// The transfer and the read-back of everything it produced; returns the number of records.
std::int64_t OverfoerOgLaes(double& kontrol) {
    TDekGenerelSkat skat{};
    _BeregnOverfoerNQSkat(1, 0, 0, &skat);
    std::int64_t antal = 0;
    TDekAktRec a{};
    for (std::int32_t n = 0, c = _Count_OverforselAktieNQ(); n < c; ++n, ++antal) {
        _Modtag_OverforselAktieRecNQ(&a, n);
        kontrol += a.KursVaerdiUltimo;
    }
    TDekInvRec inv{};
    for (std::int32_t n = 0, c = _Count_OverforselAktieInvNQ(); n < c; ++n, ++antal)
        _Modtag_OverforselAktieInvRecNQ(&inv, n);
    TDekOblRec o{};
    for (std::int32_t n = 0, c = _Count_OverforselOblNQ(); n < c; ++n, ++antal) {
        _Modtag_OverforselOblRecNQ(&o, n);
        kontrol += o.KursVaerdiUltimo;
    }
    for (std::int32_t n = 0, c = _Count_OverforselOblInvNQ(); n < c; ++n, ++antal)
        _Modtag_OverforselOblInvRecNQ(&inv, n);
    TDekAktieAvanceUdskrift au{};
    _Modtag_AktieAvanceSkatFelter(&au);
    TDekObligationAvanceUdskrift ou{};
    _Modtag_ObligationAvanceSkatFelter(&ou);
    kontrol += skat.Felt502.P1 + skat.Felt214.P1 + au.Felt502Udskrift.P1 + ou.Felt214Udskrift.P1;
    return antal;
}

void Koer(benchmark::State& state, Moenster m) {
    const Kunde k = LavKunde(m);
    std::int64_t records = 0;
    double kontrol = 0;
    for (auto _ : state) {
        Send(k);
        records = OverfoerOgLaes(kontrol);
        _FreeGlobals(3);
    }
    benchmark::DoNotOptimize(kontrol);
    state.counters["bevaegelser"] = static_cast<double>(k.Bevaegelser);
    state.counters["records"] = static_cast<double>(records);
}

// Only the transfer export and the read-back, on a customer transferred once.
void KoerKunOverfoersel(benchmark::State& state, Moenster m) {
    const Kunde k = LavKunde(m);
    Send(k);
    std::int64_t records = 0;
    double kontrol = 0;
    for (auto _ : state) records = OverfoerOgLaes(kontrol);
    _FreeGlobals(3);
    benchmark::DoNotOptimize(kontrol);
    state.counters["records"] = static_cast<double>(records);
}

void BM_NQCyklus_Lager(benchmark::State& s) { Koer(s, Moenster::Lager); }
void BM_NQCyklus_Opsparing(benchmark::State& s) { Koer(s, Moenster::Opsparing); }
void BM_NQOverfoersel_Lager(benchmark::State& s) { KoerKunOverfoersel(s, Moenster::Lager); }
void BM_NQOverfoersel_Opsparing(benchmark::State& s) {
    KoerKunOverfoersel(s, Moenster::Opsparing);
}

BENCHMARK(BM_NQCyklus_Lager)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NQCyklus_Opsparing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NQOverfoersel_Lager)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NQOverfoersel_Opsparing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
