// The NQ transfer cycle through the exports of libRO2009 for the customer of the share
// benchmark (500 listed Danish shares of 200 movements each, the "Lager" and "Opsparing"
// trading patterns) plus 500 bonds of 100 movements each: create, transfer, the NQ transfer
// (share gains, bond annual pass and gains, the four lists and the fourteen fields), read
// every transfer record and the print fields, free.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/calclib_support/kunder.h"
#include "calclib/ro2009.h"

namespace {

using namespace lyro;
using namespace lyro::bench;

// A bond with its movements. Rec.NBev is set from the same n that fills Bev in LavObligation, so
// the count announced to the library and the movements sent agree; change one and the other must
// follow.
struct Obligation {
    TDekObligationRec Rec;
    std::vector<TDekBevagelseOblRec> Bev;
};

Obligation LavObligation(int i, int n) {
    // Code numbers start at 500000 because LavAktie builds its codes in the same "DK" plus ten
    // digits form. Shares take DK0000000001 to DK0000000500 and bonds DK0000500000 to
    // DK0000500499, so no code names two papers.
    Obligation o{ObligationRec(i, 500000 + i, n), {}};
    for (int k = 0; k < n; ++k) o.Bev.push_back(ObligationBev(i, k));
    return o;
}

struct Kunde {
    std::vector<Aktie> Aktier;
    std::vector<Obligation> Obligationer;
    std::int64_t Bevaegelser = 0;
};

Kunde LavKunde(Moenster m) {
    Kunde k;
    for (int i = 0; i < 500; ++i) {
        k.Aktier.push_back(LavAktie(i + 1, 200, m));
        k.Aktier.back().Rec.DanskDepot = 1;
    }
    for (int i = 0; i < 500; ++i) k.Obligationer.push_back(LavObligation(i, 100));
    // 100,000 share movements plus 50,000 bond movements, 150,000 in all. The figure is written
    // out by hand and must follow the loops above; it is only reported, not used to size anything.
    k.Bevaegelser = 500 * 200 + 500 * 100;
    return k;
}

// Leaves the library's globals filled for the transfer, so the caller must end with
// _FreeGlobals(3), the same number as given to _CreateGlobals here. The counts are announced
// first, then each paper is sent just before its own movements.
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
        // The movement's index comes first and the paper's second; both count from 0, and the
        // movement index starts again for each paper.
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
    // The count is fetched once, when the loop starts, and antal rises in step with n. It is not
    // reset between the four lists, so it ends as their total.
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
    // kontrol is the caller's and keeps growing from one iteration to the next; it ties the timed
    // reads to a value that is used at the end.
    kontrol += skat.Felt502.P1 + skat.Felt214.P1 + au.Felt502Udskrift.P1 + ou.Felt214Udskrift.P1;
    return antal;
}

// The customer is built once, outside the timing. Each iteration creates and frees its own
// globals, so the time covers sending and releasing too, and records keeps the count of the last
// iteration.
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
    // Each iteration runs the transfer again on the same globals, which is why they are freed only
    // after the loop.
    for (auto _ : state) records = OverfoerOgLaes(kontrol);
    _FreeGlobals(3);
    benchmark::DoNotOptimize(kontrol);
    state.counters["records"] = static_cast<double>(records);
}

// Of a share's 200 movements 95 are sales (k = 11, 13 up to 199), which leaves 10 lots held at the
// end.
void BM_NQCyklus_Lager(benchmark::State& s) {
    Koer(s, Moenster::Lager);
}
// Here 66 of the 200 are sales (k = 2, 5 up to 197), which leaves 68 lots. The bonds are the same
// in both patterns.
void BM_NQCyklus_Opsparing(benchmark::State& s) {
    Koer(s, Moenster::Opsparing);
}
void BM_NQOverfoersel_Lager(benchmark::State& s) {
    KoerKunOverfoersel(s, Moenster::Lager);
}
void BM_NQOverfoersel_Opsparing(benchmark::State& s) {
    KoerKunOverfoersel(s, Moenster::Opsparing);
}

BENCHMARK(BM_NQCyklus_Lager)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NQCyklus_Opsparing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NQOverfoersel_Lager)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NQOverfoersel_Opsparing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
