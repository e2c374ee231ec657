#pragma once
// The market-value principle: calculators that turn one person's movements of one paper into
// sales (with sale lines) and into postings in the person's result block. Every holding is
// revalued at each year-end price (or at the modified prices the caller transferred), and
// the change in value is taxed as a sale of that year, besides the real disposals.
//
// A calculator is built for one paper and one person, runs Beregn once and is destroyed; it
// owns its three lists.
#include <cstdint>
#include <vector>

#include "calclib/src/cycle_memory.h"
#include "calclib/src/globals.h"

namespace lyro::calc {

// A price movement (KursBevagelse): NomBev 0, a date, Kurs = AnskKurs = the price.
template <class Bevagelse>
bool ErKursBevagelse(const Bevagelse& b) {
    return b.NomBev == 0.0;
}

// ---- Shares ----

class TLagerprincipAktieAbs {
  public:
    // papir: the share whose principle block, annual rows and code are read; its movements
    // are the calculator's input unless SaetBevagelser names another list.
    TLagerprincipAktieAbs(int beskatning, int person, int civilstand, const TDato& slutDato,
                          TAktieRec& papir);
    virtual ~TLagerprincipAktieAbs() = default;
    TLagerprincipAktieAbs(const TLagerprincipAktieAbs&) = delete;
    TLagerprincipAktieAbs& operator=(const TLagerprincipAktieAbs&) = delete;

    // Computes from these movements instead of the paper's own (the gain engine's working
    // list of the person). The list must outlive Beregn.
    void SaetBevagelser(const TBevagelseAktieRec* bev, int antal);
    // Posts the gains into this paper's result block instead of the read paper's (the gain
    // engine's scratch share, whose sums it copies back).
    void SaetBogfoeringsPapir(TAktieRec& papir);

    // Computes the sales of the income years [fraAar, tilAar] and appends them to `salg`;
    // true when at least one disposal or price movement was processed.
    bool Beregn(int fraAar, int tilAar, TSalgRec& salg);

    // Fills Bevagelser from the given movements.
    virtual void IndlaesBevagelser(const TAktieRec& papir, const TBevagelseAktieRec* bev,
                                   int antal);
    // Posts the summary line of a sale (m: the disposal or price movement).
    virtual void PeriodeAvance(TAktieRec& papir, int person, const TDekSalgLinie& sum,
                               const TBevagelseAktieRec& m) = 0;
    // True when the movement's income year lies in [fra, til].
    virtual bool AarIPeriode(const TBevagelseAktieRec& m, int fra, int til) const;

    CycleVector<TDekSalgLinie> SalgsLinier;
    CycleVector<TBevagelseAktieRec> Beholdninger;
    CycleVector<TBevagelseAktieRec> Bevagelser;

    // Never set by the calculator (kept for the sale category and the three-year average).
    std::uint8_t Markedsflag = 0;
    int TreAarsGraenseFlag = 0;

  protected:
    // Base part of IndlaesBevagelser: additions with a remainder and covered disposals of the
    // person, of the ordinary types 0, 3 and 4.
    void IndlaesEgneBevagelser(const TAktieRec& papir, const TBevagelseAktieRec* bev, int antal);
    void TilfoejKursBevagelse(const TDato& dato, double kurs);

    const TAktieRec& papir_;
    TAktieRec* bogfoer_;  // where PeriodeAvance posts; the paper itself unless told otherwise
    const TBevagelseAktieRec* bev_ = nullptr;
    int antalBev_ = 0;
    int beskatning_;
    int person_;
    int civilstand_;
    int flag2005_ = 0;
    TDato slutDato_;

  private:
    int SalgsKategori(const TBevagelseAktieRec& h, const TBevagelseAktieRec& m) const;
    void GnsKursTreAar(const TBevagelseAktieRec& m);
    void AfhaendSalg(TBevagelseAktieRec& m);
    void LavSalgsLinier(TBevagelseAktieRec& m);
};

// Year-end prices of the annual statements.
class TLagerprincipAktie : public TLagerprincipAktieAbs {
  public:
    using TLagerprincipAktieAbs::TLagerprincipAktieAbs;
    void IndlaesBevagelser(const TAktieRec& papir, const TBevagelseAktieRec* bev,
                           int antal) override;
    void PeriodeAvance(TAktieRec& papir, int person, const TDekSalgLinie& sum,
                       const TBevagelseAktieRec& m) override;
};

// Modified year-end prices transferred by the caller.
class TLagerprincipAktieModificeret : public TLagerprincipAktieAbs {
  public:
    using TLagerprincipAktieAbs::TLagerprincipAktieAbs;
    void IndlaesBevagelser(const TAktieRec& papir, const TBevagelseAktieRec* bev,
                           int antal) override;
    void PeriodeAvance(TAktieRec& papir, int person, const TDekSalgLinie& sum,
                       const TBevagelseAktieRec& m) override;
    bool AarIPeriode(const TBevagelseAktieRec& m, int fra, int til) const override;
};

// Runs the share's calculator for one person inside the gain engine: the movements are the
// gain engine's working list (scratch.Bev[0 .. antalArbejdsBev)); annual rows and principle
// are read from `aktie`; gains are posted into the scratch share, whose sums the engine
// copies back; the sales are appended to `salg`. The share's own movements are left as they
// are, so the other person and later calls of the cycle still see them. Returns the number
// of sales `salg` holds afterwards (those the engine kept before included).
int BeregnLagerprincipAktie(TAktieRec& scratch, TAktieRec& aktie, int person, int civilstand,
                            int antalArbejdsBev, TSalgRec& salg);

// ---- Bonds ----

class TLagerprincipOblAbs {
  public:
    TLagerprincipOblAbs(int beskatning, int person, int ikkeBrugt, const TDato& slutDato,
                        TObligationRec& papir);
    virtual ~TLagerprincipOblAbs() = default;
    TLagerprincipOblAbs(const TLagerprincipOblAbs&) = delete;
    TLagerprincipOblAbs& operator=(const TLagerprincipOblAbs&) = delete;

    bool Beregn(int fraAar, int tilAar, TSalgRec& salg);

    // Tax category of a sale with gain g.
    virtual int SalgsKategori(const TObligationRec& papir, double g, int beskatning) const;
    virtual void IndlaesBevagelser(const TObligationRec& papir);
    virtual bool AarIPeriode(const TBevagelseOblRec& m, int fra, int til) const;
    virtual void PeriodeAvance(TObligationRec& papir, int person, const TDekSalgLinie& sum,
                               const TBevagelseOblRec& m) = 0;

    CycleVector<TDekSalgLinie> SalgsLinier;
    CycleVector<TBevagelseOblRec> Beholdninger;
    CycleVector<TBevagelseOblRec> Bevagelser;

  protected:
    void IndlaesEgneBevagelser(const TObligationRec& papir);
    void TilfoejKursBevagelse(const TDato& dato, double kurs);

    TObligationRec& papir_;
    int beskatning_;
    int person_;
    int ikkeBrugt_;
    TDato slutDato_;

  private:
    void AfhaendSalg(TBevagelseOblRec& m);
    void LavSalgsLinier(TBevagelseOblRec& m);
};

class TLagerprincipObligation : public TLagerprincipOblAbs {
  public:
    using TLagerprincipOblAbs::TLagerprincipOblAbs;
    void IndlaesBevagelser(const TObligationRec& papir) override;
    void PeriodeAvance(TObligationRec& papir, int person, const TDekSalgLinie& sum,
                       const TBevagelseOblRec& m) override;
};

class TLagerprincipObligationModificeret : public TLagerprincipOblAbs {
  public:
    using TLagerprincipOblAbs::TLagerprincipOblAbs;
    int SalgsKategori(const TObligationRec& papir, double g, int beskatning) const override;
    void IndlaesBevagelser(const TObligationRec& papir) override;
    bool AarIPeriode(const TBevagelseOblRec& m, int fra, int til) const override;
    void PeriodeAvance(TObligationRec& papir, int person, const TDekSalgLinie& sum,
                       const TBevagelseOblRec& m) override;
};

// Posting of a modified-principle bond gain: category 0 adds the gain, whatever its sign, to
// Gevinst2 (Danish bond) or Gevinst3 (foreign bond) of each year half whose income year holds
// the date; other categories post nothing.
void BogfoerAvanceObligationModificeret(TObligationRec& papir, int kategori, double gevinst,
                                        const TDato& dato, int person);

// Runs bond `obligation`'s calculator for one person into the person's TSalgRec number
// `index` (grown when needed); a true result advances the index; the person's count of
// TSalgRec becomes the index.
void BeregnLagerprincipObligation(int obligation, int person, int& index);

// Appends a sale (lines, the summary first) as the next TSalgDato of `salg`, growing the
// arrays when the sizing did not leave room.
void TilfoejSalg(TSalgRec& salg, const CycleVector<TDekSalgLinie>& linier);

}  // namespace lyro::calc
