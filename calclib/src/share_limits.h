#pragma once
// Share limits: the yearly thresholds, the value of a person's listed shares at a limit date,
// the list of limit dates, the pairing of limit values with annual statements and the limit
// control that reshapes a person's limit records to the current holdings.
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "calclib/src/cycle_memory.h"
#include "calclib/src/dates.h"
#include "calclib/src/globals.h"

namespace lyro::calc {

// The placeholder code of a limit record whose share is gone; sorts after every real code.
inline constexpr const char* kGraensePladsholder = "ZZ999999999";

// 19 May 1993, from which a limit exceeded counts.
const TDato& D19930519();
// Whole kroner toward zero, after rounding to 2 decimals.
double KronerMod0(double x);

// A date text as a key: the characters up to the terminator (at most 8).
std::uint64_t DatoNoegle(const TDato& d);

// The threshold of an income year in whole kroner; the married amount when `gift`.
double GraenseTaerskel(int aar, bool gift);

// 1 when beloeb exceeds the threshold of the year (strictly). The married amount applies when
// flag is 0, GiftHeleAaret of the share block is 1 and efter2000 is 1.
int GraenseOverskredet(int aar, double beloeb, int flag, int efter2000);

// Sum over the person's limit records of GraenseNom x GraenseKurs of the first value dated
// exactly `dato` (same text).
double GraenseVaerdi(const TDato& dato, int person);
// The same sum; when kurser is given, element r receives the entry price in percent of the
// denomination of record r's value at that date (0 when it has none or no denomination).
double GraenseVaerdiMedKurser(const TDato& dato, int person, CycleVector<double>* kurser);

// GraenseVaerdi for every date at once: built from a person's records, valid until the
// records change.
class GraenseVaerdiTabel {
  public:
    void Byg(const CycleVector<TGraenseRec>& graenser);
    double Vaerdi(const TDato& dato) const;

  private:
    std::unordered_map<std::uint64_t, std::size_t> indeks_;  // date key -> place in sum_
    CycleVector<double> sum_;
};

// 1 when the person's limit values exceeded the threshold at a limit date of `datoer` inside
// the three-year window of the sale date. `tabel` holds the person's values.
int GraenseOverskredetTreAar(const TDato& salgsDato, const CycleVector<TDato>& datoer,
                             const GraenseVaerdiTabel& tabel, int flag, int efter2000);
// The same over the gain engine's list of the share block.
int GraenseOverskredetTreAar(const TDato& salgsDato, int person, int flag, int efter2000);

// 1 when the limit values at 31 December 2005 (of `person` when flag is not 0, else of
// person 1) exceed the 2005 threshold.
int GraenseOverskredet2005(int person, int flag);

// While an object of this class lives, GraenseOverskredet2005 reads the values at 31 December
// 2005 once per person (the limit records must not change meanwhile).
class Graense2005Kache {
  public:
    Graense2005Kache();
    ~Graense2005Kache();
    Graense2005Kache(const Graense2005Kache&) = delete;
    Graense2005Kache& operator=(const Graense2005Kache&) = delete;
};

// The first of a person's limit records with each code, codes compared as KodeSammenlign does
// (up to the terminator, at most a code's length). The first few questions walk the records;
// from then on the codes are looked up, so that a run over many shares costs no walk over
// every record per share. Valid while the records do not change.
class GraenseIndeks {
  public:
    explicit GraenseIndeks(const CycleVector<TGraenseRec>& graenser) : graenser_(graenser) {}
    // The index of the first record with the code; -1 when none has it.
    int Find(const char* kode) const;

  private:
    const CycleVector<TGraenseRec>& graenser_;
    mutable int spurgt_ = 0;
    mutable std::unordered_map<std::string, int> foerste_;
};

// What the walk that lists the limit dates saw of a listed share's movements counted for the
// person: a day number that none of them is before (the highest number when there are none,
// the lowest, which says nothing, when a date is not eight digits), and whether one of them is
// a disposal.
struct BevOverblik {
    std::int64_t Tidligst = std::numeric_limits<std::int64_t>::min();
    bool HarAfgang = false;
    bool Udfyldt = false;  // false for a share that is not listed: nothing was seen
};

// The person's limit dates, ascending and without duplicates. When overblik is given, element i
// receives what was seen of share i.
CycleVector<TDato> OpbygGraenseDatoer(int person, int civilstand,
                                      CycleVector<BevOverblik>* overblik = nullptr);

// OpbygGraenseDatoer one share at a time: a walk that reads every share's movements anyway
// collects the dates on its way. Tag takes the shares in order, from share 0; Liste ends the
// collection. Reads the period when made (an error without one).
class GraenseDatoSamler {
  public:
    GraenseDatoSamler(int person, int civilstand, CycleVector<BevOverblik>* overblik = nullptr);
    void Tag(int i, const TAktieRec& s);
    CycleVector<TDato> Liste();

  private:
    void Tilfoej(const TDato& d);

    const TPeriodeRec& periode_;
    int person_;
    int civilstand_;
    CycleVector<BevOverblik>* overblik_;
    std::int64_t n19930519_;
    std::int64_t n31122005_;
    IndkomstAarI indkomstAar_;
    int foersteAar_;
    CycleVector<TDato> liste_;
    std::unordered_set<std::uint64_t> findes_;
};

// The first value of the record takes the share's 19 May 1993 price when that is positive and
// the value is dated 19 May 1993. (The pairing of limit values with the annual rows,
// ParGraenseOgAarligOpl, is declared in limit_pairing.h.)
void SaetKurs19930519(const TAktieRec& aktie, TGraenseRec& graense);

// True when the share has a movement of the person.
bool HarBevagelseAf(const TAktieRec& aktie, int person);
// True when the share has a disposal of the person or the market-value principle applies
// to the person up to the share block's TilAar.
bool HarAfgangEllerPrincip(const TAktieRec& aktie, int person);

// The annual pairing for person 1, and for person 2 when civilstand is 2.
void BeregnAarlAktie(int civilstand);
// The limit control: 1 when a handled person's limit records changed.
int BeregnGranseKontrol(int civilstand);

// Steps of the limit control (exposed for the tests).
void OmbygGraenser(int person, int civilstand, const CycleVector<TDato>& datoer);
// overblik, when given, is OpbygGraenseDatoer's of the same person and shares: a share none of
// whose counted movements can be on or before a record's last date is not walked, and a share's
// disposals are not looked for again.
int OpdaterGraenseVaerdier(int civilstand, int person, const CycleVector<TDato>& datoer,
                           const CycleVector<BevOverblik>* overblik = nullptr);

}  // namespace lyro::calc
