#pragma once
// The made-up shares and bonds the calculation library's benchmarks send through its exports.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "calclib/ro2009.h"
#include "calclib/testing/fixtures.h"

namespace lyro::bench {

// Two trading patterns: "Lager" keeps a steady stock of about ten lots (every sale sells the
// oldest lot bought; the matching walks a short list of holdings), and "Opsparing" buys two
// lots for every lot sold, so the holding grows with the movements.
enum class Moenster { Lager, Opsparing };

// Day k of the trading calendar from 2 January 2003 (weekends kept; the date text is all
// the library reads).
inline TDato Handelsdag(int dag) {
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

// Share nr with n movements spread over 2003 to mid 2009 (about 2,400 days).
inline Aktie LavAktie(int nr, int n, Moenster m) {
    char kode[16];
    std::snprintf(kode, sizeof kode, "DK%010d", nr);
    Aktie a{testing::AktieRec(kode, n, 0), {}};
    a.Bev.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const int dag = static_cast<int>(static_cast<std::int64_t>(k) * 2400 / n) + nr % 7;
        bool salg;
        if (m == Moenster::Lager) {
            salg = k >= 10 && k % 2 == 1;  // ten lots first, then buy and sell in turn
        } else {
            salg = k % 3 == 2;  // buy, buy, sell
        }
        const double kurs = 100.0 + (k % 50) + nr % 13;
        TDekBevagelseAktieRec b =
            testing::AktieBev(0, "01012003", salg ? -10.0 : 10.0, kurs + (salg ? 5 : 0), 100.0,
                              100.0, salg ? 25.0 : 20.0);
        b.AktDato = Handelsdag(dag);
        a.Bev.push_back(b);
    }
    return a;
}

inline TDato Dato(int dag, int maaned, int aar) {
    TDato d{};
    std::snprintf(d.Tekst, sizeof d.Tekst, "%02d%02d%04d", dag, maaned, aar);
    return d;
}

// Bond i with the code number kodeNr, to be followed by n movements (ObligationBev).
inline TDekObligationRec ObligationRec(int i, int kodeNr, int n) {
    TDekObligationRec o{};
    char kode[13];
    std::snprintf(kode, sizeof kode, "DK%010d", kodeNr);
    testing::Tekst(o.FondsKode, kode);
    testing::Tekst(o.Navn, kode);
    o.RenteSats = 4 + i % 3;
    o.Tilskriv = 1 + i % 3;
    o.Termin = Dato(1 + i % 28, 1 + i % 12, 1990);
    o.NBev = n;
    o.MindstRente = static_cast<std::int16_t>(i % 2);
    o.IndkAar = o.FraAar = o.TilAar = 2009;
    o.FraDato = o.TilDato = Dato(1, 1, 1900);
    return o;
}

// Movement k of bond i, of person 1, from 2000 to 2009: purchases of 1000 and sales of 600 in
// turn, so the holding grows and never goes below 0.
inline TDekBevagelseOblRec ObligationBev(int i, int k) {
    TDekBevagelseOblRec b{};
    testing::Tekst(b.Valuta, "DKK");
    b.ValKurs = 100;
    b.NomBelob = k % 2 == 0 ? 1000 : -600;
    b.Dato = b.ValoerDato = Dato(15, k % 10 + 1, 2000 + k / 10);
    b.Kurs = 95 + (k * 7 + i) % 11;
    b.Indeks = 100;
    b.HandelsRt = k % 2 == 0 ? -12.5 : 8.25;
    return b;
}

}  // namespace lyro::bench
