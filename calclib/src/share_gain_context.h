#pragma once
// What the share gain engine and its transition rules share while one sale is computed.
#include <cstdint>
#include <vector>

#include "calclib/src/cycle_memory.h"
#include "calclib/src/globals.h"
#include "calclib/src/share_limits.h"

namespace lyro::calc {

// The limit data of one person's pass: the engine's limit-date list with the value at every
// date, and the exceeded dates already found per number of dates searched.
struct GraenseData {
    bool Bygget = false;
    int Person = 0;  // the limit person
    GraenseVaerdiTabel Tabel;
    CycleVector<std::int64_t> DagNr;  // of GraenseDatoer
    CycleVector<double> Vaerdi;       // GraenseVaerdi at each date
    CycleVector<double> Vaerdi2Dec;   // the same rounded to 2 decimals (the exceeded-date search)
    CycleVector<int> Aar;             // IndkomstAar of each date
    CycleVector<int> Fundet[2];       // per after-2000 flag: index of the exceeded date, -1
                                      // none, -2 not computed; per number of dates searched
    int KurserFraIndeks = -1;         // the date KurserVedOverskridelse was taken from
    CycleVector<int> AntalOverskredet[2];  // per after-2000 flag: exceeded dates among the
                                           // first k dates (built on first use)
    // The first record of each code among the records of the person whose entry-value flag a
    // share reads (set by the caller for the run).
    const GraenseIndeks* Indgang = nullptr;
    // The limit dates when the caller collected them already (OpbygGraenseDatoer otherwise).
    const CycleVector<TDato>* Datoer = nullptr;
};

// One sale of the realisation core.
struct SalgsKontekst {
    TAktieAll& Blok;
    TAktieRec& S;                        // the scratch share
    CycleVector<TBevagelseAktieRec>& W;  // its working list
    GraenseData& Graense;
    int Person = 0;
    int Civilstand = 0;
    int Beskatning = 1;
    int Aktie = 0;  // index of the real share
    int J = 0;      // the sale's entry in W
    TDato SalgsDato{};
    std::int64_t SalgsDagNr = 0;
    // Entries before J with NomRest > 0, in list order; the list may also hold entries since
    // sold out (NomRest 0), which every reader skips.
    const CycleVector<int>* Levende = nullptr;
    // When set: every entry acquired before 19 May 1993, in list order (the 1993 rule's
    // sums look at these only). Null: the rule walks the whole list.
    const CycleVector<int>* Foer1993 = nullptr;
    const CycleVector<std::int64_t>* OrgDagNr = nullptr;  // day number of each OrgDato

    // Exceeded limit date of this sale; position of the share among the limit records.
    bool HarOverskridelse = false;
    std::int64_t OverskridelsesDagNr = 0;
    int Position = -1;

    // Main-shareholder position: the latest acquisition before the sale with Hoved 1 dated
    // before 19 May 1993, and whether the position is still positive.
    int HovedIndeks = -1;
    bool HovedPositiv = false;

    // Rules that touch many entries run once per sale.
    bool OverskridelseAnvendt = false;
    bool Kurs1993Anvendt = false;
    bool GnsBeregnet = false;
    double Gns1993 = 0.0;

    SalgsKontekst(TAktieAll& blok, TAktieRec& s, CycleVector<TBevagelseAktieRec>& w, GraenseData& g)
        : Blok(blok), S(s), W(w), Graense(g) {}
};

// Builds the person's limit data at the first sale of a pass.
void ByggGraenseData(TAktieAll& blok, GraenseData& g, int limitPerson, int civilstand);

// Sets OverskridelsesDato, KurserVedOverskridelse and the share's position for the sale.
void FindOverskridelsesDato(SalgsKontekst& k, int efter2000);

// 1 when entry i belongs to the main-shareholder position of the sale.
int HovedaktionaerPosition(const SalgsKontekst& k, int i);

// The limit flag of the sale: 1 when the limit was exceeded at a limit date inside the
// three-year window of the sale date (GraenseOverskredetTreAar over the engine's list).
int GraenseOverskredetTreAar(SalgsKontekst& k, int efter2000);

// True when the exceeded-limit rule may govern holdings of this sale (listed share, an
// exceeded date found, the sale on or after it). FindOverskridelsesDato has run.
bool OverskridelseGaelder(const SalgsKontekst& k);

// The transition price of entry i (price per 100, or 0).
double OvergangsKurs(SalgsKontekst& k, int i);

// The three-year average over the entries before the sale.
void TreAarsGennemsnit(SalgsKontekst& k, int indgangsvaerdiFlag, double salgKurs);

// Limits the loss of a line matched against entry i to the loss at the 19 May 1993 price.
void TabsBegraensning(SalgsKontekst& k, TDekSalgLinie& linie, int i);

// The main-shareholder reduction of a sale's lines 1..n; returns the sale's reduction.
double BeregnNedslag(SalgsKontekst& k, TSalgDato& salg, int n);

}  // namespace lyro::calc
