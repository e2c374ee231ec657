// The share gain engine: the driver over shares and persons, the working list of a person's
// movements, the realisation core that turns every disposal into a sale with matched lines,
// the tax class of a line and the booking of gains.
#include "calclib/src/share_gain.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <queue>
#include <tuple>

#include "calclib/ro2009.h"
#include "calclib/src/cycle_memory.h"
#include "calclib/src/dates.h"
#include "calclib/src/errors.h"
#include "calclib/src/market_value.h"
#include "calclib/src/rounding.h"
#include "calclib/src/rules.h"
#include "calclib/src/share_gain_context.h"
#include "calclib/src/share_holdings.h"

namespace lyro::calc {

namespace {

// The working list of one share and person can grow with every bonus issue spread over the
// holdings; beyond this many entries the run is refused instead of exhausting memory.
constexpr std::size_t kMaksArbejdsliste = 2000000;

struct FasteDatoer {
    TDato D19930519 = Dato("19051993");
    TDato D31121998 = Dato("31121998");
    TDato D31122005 = Dato("31122005");
    TDato D01012006 = Dato("01012006");
    std::int64_t N19930519 = DagNr(D19930519);
    std::int64_t N01032000 = DagNr(Dato("01032000"));
    std::int64_t N31122005 = DagNr(D31122005);
    std::int64_t N01012006 = DagNr(D01012006);
};

const FasteDatoer& F() {
    static const FasteDatoer f;
    return f;
}

// ---- Booking windows ----

// Day numbers of the windows of the result halves and of the income years 2002-2009, for one
// period and income year (computed once and reused while they stay the same).
struct Vinduer {
    TDato Start{}, Slut{};
    int IndkAar = -1;
    std::int64_t Halv[2][2] = {{0, 0}, {0, 0}};  // after [h][0], before [h][1]
    std::int64_t Aar[kIndkomstAar - kArbejdsbufferFoersteAar + 1][2] = {};  // 2002 .. 2009
};

const Vinduer& HentVinduer(int indkAar) {
    static Vinduer v;
    const TPeriodeRec& p = PeriodeBlok();
    if (v.IndkAar == indkAar && std::memcmp(v.Start.Tekst, p.StartDato.Tekst, 9) == 0 &&
        std::memcmp(v.Slut.Tekst, p.SlutDato.Tekst, 9) == 0) {
        return v;
    }
    v.Start = p.StartDato;
    v.Slut = p.SlutDato;
    v.IndkAar = indkAar;
    for (int h = 0; h < 2; ++h) {
        v.Halv[h][0] = DagNr(DatoIAar(indkAar - 2 + h, p.SlutDato));
        v.Halv[h][1] = DagNr(DatoIAar(indkAar + h, p.StartDato));
    }
    for (int y = kArbejdsbufferFoersteAar; y <= kIndkomstAar; ++y) {
        v.Aar[y - kArbejdsbufferFoersteAar][0] = DagNr(DatoIAar(y - 1, p.SlutDato));
        v.Aar[y - kArbejdsbufferFoersteAar][1] = DagNr(DatoIAar(y + 1, p.StartDato));
    }
    return v;
}

// The gain and loss sums of a class in a half; nullptr for classes not booked there.
void Summer(PersonResultatHalvdel& h, int klasse, double*& gevinst, double*& tab) {
    switch (klasse) {
        case 0:
        case 1:
        case 8:
            gevinst = &h.Gevinst1;
            tab = &h.Tab1;
            return;
        case 2:
            gevinst = &h.Gevinst2;
            tab = &h.Tab2;
            return;
        case 4:
            gevinst = &h.Gevinst3;
            tab = &h.Tab3;
            return;
        default:
            gevinst = tab = nullptr;
    }
}

// Adds beloeb to the halves whose window holds the date: a positive amount to the gain sum
// and any other to the loss sum (fortegn chooses the sum when an amount is undone).
void BogfoerHalvdele(TAktieRec& papir, int klasse, double beloeb, double fortegn, std::int64_t dag,
                     int person) {
    const Vinduer& v = HentVinduer(papir.IndkAar);
    for (int h = 0; h < 2; ++h) {
        if (!(dag > v.Halv[h][0] && dag < v.Halv[h][1])) continue;
        double* gevinst = nullptr;
        double* tab = nullptr;
        Summer(papir.Resultat[person].Halvdel[h], klasse, gevinst, tab);
        if (gevinst == nullptr) continue;
        *(fortegn > 0 ? gevinst : tab) += beloeb;
    }
}

void BogfoerAar(const TAktieRec& papir, int klasse, double beloeb, std::int64_t dag, int person,
                bool modificeret) {
    TAktieAll& a = AktieBlok();
    const Vinduer& v = HentVinduer(papir.IndkAar);
    const int udl = ErUdenlandsk(papir.Kode);
    for (int y = kArbejdsbufferFoersteAar; y <= kIndkomstAar; ++y) {
        const std::int64_t(&vindue)[2] = v.Aar[y - kArbejdsbufferFoersteAar];
        if (!(dag > vindue[0] && dag < vindue[1])) continue;
        int felt;
        if (modificeret) {
            felt = udl ? kBufLagerModifUdl : kBufLagerModifDansk;
        } else if (klasse == 2) {
            felt = udl ? kBufKIUdl : kBufKIDansk;
        } else if (klasse == 0) {
            felt = udl ? kBufAINotUdl : kBufAINotDansk;
        } else if (klasse == 1) {
            if (dag > F().N31122005) {
                felt = udl ? kBufAIUnotEfter2005Udl : kBufAIUnotEfter2005Dansk;
            } else {
                felt = udl ? kBufAIUnotTil2005Udl : kBufAIUnotTil2005Dansk;
            }
        } else {
            continue;
        }
        ArbejdsbufferFelt(a, y, person, felt) += beloeb;
    }
}

// SalgsKategori on the day numbers of the sale and of the acquisition.
int SalgsKategoriDag(const TAktieRec& aktie, const TBevagelseAktieRec& koeb, int aar,
                     int graenseFlag, std::int64_t salg, std::int64_t org, int civilstand) {
    const int type = koeb.Type;
    const bool noteret = aktie.BorsNot == 1;
    int klasse;
    if ((type >= aktFondsAktie && type <= aktAktie) ||
        (type >= aktFondsTilkb && type <= aktVederlagsNaering)) {
        if (type == aktVederlagsNaering && salg < F().N01012006) {
            klasse = kSsPINaering;
        } else if (aar < 3) {
            klasse = salg > F().N31122005 ? (noteret ? kSsAINot : kSsAIUnot) : kSsKINot;
        } else if (salg > F().N31122005) {
            if (!noteret) {
                klasse = kSsAIUnot;
            } else if (org >= F().N01012006) {
                klasse = kSsAINot;
            } else {
                klasse =
                    GraenseOverskredet2005(koeb.Person, civilstand) == 1 ? kSsAINot : kSsSkattefri;
            }
        } else {
            klasse = !noteret ? kSsAIUnot : (graenseFlag == 1 ? kSsAINot : kSsSkattefri);
        }
    } else {
        klasse = type;
    }
    if (aktie.BorsNot == 0 && aktie.OvKurs > 0) klasse = kSsAIUnotOvg;
    return klasse;
}

void BogfoerAvanceDag(TAktieRec& papir, int klasse, double beloeb, std::int64_t dag, int person) {
    TjekPerson(person, "person");
    BogfoerHalvdele(papir, klasse, beloeb, beloeb > 0 ? 1.0 : -1.0, dag, person);
    BogfoerAar(papir, klasse, beloeb, dag, person, false);
}

// ---- Working list ----

// The pool of a disposal's own type, and the pool an earlier entry's type feeds.
int EgenPulje(int type) {
    if (type == aktFondsAktie || type == aktFondUdn) return 1;
    if (type == aktTegningsRet || type == aktTegnTilkb) return 2;
    return 3;
}
int TidligerePulje(int type) {
    if (type == aktFondsAktie || type == aktFondUdn) return 1;
    if (type == aktTegningsRet || type == aktTegnUdn) return 2;
    return 3;
}

void TjekStoerrelse(std::size_t n) {
    if (n > kMaksArbejdsliste) Fejl("Arbejdslisten af bevaegelser er for stor");
}

// Takes a disposal's nominal from the earlier entries of its pool, in list order.
void FordelAfgang(CycleVector<TBevagelseAktieRec>& w, std::size_t d) {
    TBevagelseAktieRec& afgang = w[d];
    double rest = -afgang.FordeltNom;
    const int pulje = EgenPulje(afgang.Type);
    afgang.FordeltNom = 0;
    for (std::size_t k = 0; k < d && rest > 0; ++k) {
        TBevagelseAktieRec& e = w[k];
        if (TidligerePulje(e.Type) != pulje || !(e.FordeltNom > 0)) continue;
        if (e.FordeltNom < rest) {
            rest -= e.FordeltNom;
            e.FordeltNom = 0;
        } else {
            e.FordeltNom -= rest;
            break;
        }
    }
}

void OpbygArbejdsBevagelser(const TAktieRec& s, int person, CycleVector<TBevagelseAktieRec>& w) {
    TAktieAll& a = AktieBlok();
    const int n = AntalBev(s);
    w.clear();
    // Room for every movement and the spare entry the principle run appends.
    w.reserve(static_cast<std::size_t>(n) + 1);
    if (a.PuljeIalt == a.PuljeAktier) {
        for (int j = 0; j < n; ++j) {
            const TBevagelseAktieRec& m = s.Bev[static_cast<std::size_t>(j)];
            if (m.Person == person && m.Type != aktFondsAktie && m.NomRest != 0) w.push_back(m);
        }
        return;
    }
    for (int j = 0; j < n; ++j) {
        const TBevagelseAktieRec& m = s.Bev[static_cast<std::size_t>(j)];
        if (m.Person != person) continue;
        const bool fordeles = m.NomBev > 0 && m.NomRest > 0 &&
                              (m.Type == aktFondsAktie || m.Type == aktTegningsRet ||
                               m.Type == aktFondUdn || m.Type == aktTegnUdn);
        if (!fordeles) {
            w.push_back(m);
            if (m.NomBev < 0) FordelAfgang(w, w.size() - 1);
            continue;
        }
        // Spread the granted shares over the holdings already in the list.
        double sum = 0.0;
        for (const TBevagelseAktieRec& e : w) sum += e.FordeltNom;
        if (!(sum > 0)) continue;  // nothing to spread over
        const std::size_t foer = w.size();
        const bool efter2005 = DagNr(m.Dato) > F().N31122005;
        const double anskKurs = m.NomRest != 0 ? (m.Kurs * m.NomRest + m.Omk) / m.NomRest : 0.0;
        for (std::size_t k = 0; k < foer; ++k) {
            if (!(w[k].FordeltNom > 0)) continue;
            TjekStoerrelse(w.size() + 1);
            TBevagelseAktieRec e{};
            e.Person = m.Person;
            e.Kl = m.Kl;
            std::memcpy(e.Valuta, m.Valuta, sizeof(e.Valuta));
            e.ValKurs = m.ValKurs;
            e.StkStr = m.StkStr;
            e.Dato = m.Dato;
            e.Kurs = m.Kurs;
            e.KursOverfoert = m.KursOverfoert;
            e.AntStyk = m.AntStyk;
            e.NyStykvaerdi = m.NyStykvaerdi;
            e.Type = m.Type;
            e.Hoved = m.Hoved;
            e.OvergangBrugt = m.OvergangBrugt;
            const double x = m.NomRest * w[k].FordeltNom / sum;
            e.NomBev = e.NomRest = e.FordeltNom = x;
            e.AnskKurs = anskKurs;
            e.Omk = 0;
            if (efter2005) {
                e.OrgDato = e.Dato;
                e.OprAnskDato = w[k].OrgDato;
            } else {
                e.OrgDato = w[k].OrgDato;
            }
            w.push_back(e);
        }
        std::stable_sort(w.begin(), w.end(),
                         [](const TBevagelseAktieRec& x, const TBevagelseAktieRec& y) {
                             return DagNr(x.OrgDato) < DagNr(y.OrgDato);
                         });
    }
    // Disposals of granted shares and rights are set against acquisitions of their type.
    for (std::size_t d = 0; d < w.size(); ++d) {
        const TBevagelseAktieRec& afgang = w[d];
        if (!(afgang.NomBev < 0)) continue;
        const int type = afgang.Type;
        if (type != 1 && type != 2 && type != 7 && type != 8) continue;
        double rest = -afgang.NomBev;
        for (std::size_t k = 0; k < d && rest > 0; ++k) {
            TBevagelseAktieRec& e = w[k];
            if (!(e.NomBev > 0) || e.Type != type || e.Modregnet != 0) continue;
            if (DagNr(e.Dato) > F().N31122005 && !ErTomTekst(e.OprAnskDato) &&
                DagNr(e.OprAnskDato) < F().N01012006) {
                e.Dato = e.OprAnskDato;
                e.OrgDato = e.OprAnskDato;
            }
            if (rest >= e.NomBev) {
                e.Modregnet = 1;
                rest -= e.NomBev;
            } else {
                rest = 0;
            }
        }
    }
}

// Pools of a person's remaining holdings dated on or before a day.
struct Puljer {
    double Fondsaktier = 0, Tegningsretter = 0, Ialt = 0;
    void Tilfoej(const TBevagelseAktieRec& e) {
        Ialt += e.NomRest;
        if (BevagelsesKategori(e.Type, 1)) Fondsaktier += e.NomRest;
        if (BevagelsesKategori(e.Type, 2)) Tegningsretter += e.NomRest;
    }
    void Gem(TAktieAll& a) const {
        a.PuljeFondsaktier = Fondsaktier;
        a.PuljeTegningsretter = Tegningsretter;
        a.PuljeIalt = Ialt;
        a.PuljeAktier = Ialt - Fondsaktier - Tegningsretter;
    }
};

// ---- The realisation core ----

// Sort key of a split date: keys order as (year, month, day) do, so the whole years from a to
// b reach 3 exactly when key(b) >= key(a) + 30000. False for a day or month that is not two
// digits (such a date is simply tested again at every sale).
bool Noegle(const BrudtDato& d, std::int64_t& noegle) {
    if (d.Dag < 0 || d.Dag > 99 || d.Maaned < -1 || d.Maaned > 98) return false;
    noegle = std::int64_t{d.Aar} * 10000 + std::int64_t{d.Maaned} * 100 + d.Dag;
    return true;
}
constexpr std::int64_t kTreAarINoegle = 30000;

// The realisation core (BeregnAvanceAktieKerne) of one share and person on the scratch share.
//
// The books of the live lots (entries before the current one with NomRest > 0) are kept so
// that a sale costs what it matches, not what is held: the lots sold out stay in the list
// until they are half of it; each pool kind has a cursor past the lots it can no longer match;
// the pool totals run along; the transition rules visit the lots acquired before 19 May 1993
// (and lots priced below zero) only; the lots on the three-year average form one pool with
// one price, written into a lot when it is matched or when a rule reads it, and the lots not
// yet on the average are tested again only when a date that can change their answer has
// passed. With LigefremBogfoering every sale walks every live lot instead.
class BeregnAvanceAktieKerne {
  public:
    BeregnAvanceAktieKerne(TAktieAll& a, TAktieRec& s, int aktie, int person, int civilstand,
                           int& taeller, GraenseData& graense)
        : a_(a),
          s_(s),
          w_(s.Bev),
          aktie_(aktie),
          p_(person),
          c_(civilstand),
          taeller_(taeller),
          graense_(graense),
          salg_(a.Salg[person].Papirer[static_cast<std::size_t>(a.AktuelSalgRec[person])]),
          ligefrem_(LigefremBogfoering()) {}

    void Koer();

  private:
    // Pool totals of holdings: nominal and number of lots, all and per granted kind.
    struct PuljeTal {
        double Ialt = 0, Fonds = 0, Tegn = 0;
        int AntalIalt = 0, AntalFonds = 0, AntalTegn = 0;
        void Tilfoej(double nom, int kategori, int antal) {
            Ialt += nom;
            AntalIalt += antal;
            if (kategori == 1) {
                Fonds += nom;
                AntalFonds += antal;
            } else if (kategori == 2) {
                Tegn += nom;
                AntalTegn += antal;
            }
        }
    };
    // The lots on the three-year average that share its price.
    struct TreAarsPulje {
        double Nom = 0;  // their remaining nominal
        double Kurs = 0;
        int Antal = 0;
        std::uint64_t Tid = 0;  // when the price was last set (tid_)
    };
    enum : std::uint8_t { kUdenfor = 0, kIPuljen = 1, kEgenKurs = 2 };

    // The sums of the three-year average: nominal N, A at the entry prices, B at the prices.
    struct TreAarsSummer {
        double N = 0, A = 0, B = 0;
    };

    // A sale, step by step.
    void Salg(int j);
    TSalgDato& BegyndSalg(const TBevagelseAktieRec& e);
    void SaetSalgsKontekst(SalgsKontekst& k, int j);
    int GraenseFlag(SalgsKontekst& k);
    void SumLinieAnskaffelse(SalgsKontekst& k, TSalgDato& sd, int n);
    void TegningsretSalgsKurs(const TBevagelseAktieRec& e, TSalgDato& sd, int n);
    void BogfoerKortEjet(const TSalgDato& sd, int n, const BrudtDato& salgDel);
    void GemSalg(TSalgDato& gemt, TSalgDato& sd, int n, int indkomstAar);
    // The matching of a sale against the lots, line by line.
    void FordelSalgPaaKoeb(SalgsKontekst& k, TSalgDato& sd, int kind, int& n, int graenseFlag);
    std::size_t FoersteLod(int kind);
    TDekSalgLinie LavSalgsLinie(SalgsKontekst& k, int i, double del, double sumKurs,
                                const BrudtDato& salgDel);
    void NoterLinie(int r, int i, double ekstra);
    double PersonLinieGevinst(SalgsKontekst& k, TDekSalgLinie& l, int i, double ekstra,
                              double sumKurs);
    TDekSalgLinie& Linie(TSalgDato& sd, int r) {
        if (sd.Linier.size() <= static_cast<std::size_t>(r)) {
            sd.Linier.resize(static_cast<std::size_t>(r) + 1, NySalgLinie());
            sd.Kapacitet = std::max<std::int32_t>(sd.Kapacitet, r);
        }
        return sd.Linier[static_cast<std::size_t>(r)];
    }

    void BlevLevende(int i);
    void NomRestAendret(int i, double foer);
    void FjernUdsolgte();
    void Overgangskurser(SalgsKontekst& k);
    bool PuljerVedSalg(const SalgsKontekst& k, int j, int kind);
    // The three-year average on the pool, step by step.
    void TreAarsGennemsnitPulje(SalgsKontekst& k, double salgKurs);
    void FindProever(const SalgsKontekst& k, int flag2005, std::int64_t& noegle, bool& harNoegle);
    TreAarsSummer SummerKendteLodder();
    void ProevLodder(const SalgsKontekst& k, int flag2005, std::int64_t noegle, bool harNoegle,
                     TreAarsSummer& s);
    double GennemsnitsKurs(const TreAarsSummer& s, double salgKurs) const;
    void NyeFlagEgenKurs();
    void GivPuljenKurs(double kurs, double n);
    void SaetIPuljen(int i);
    // Writes into live lot i the prices set for many lots at once since it was last written:
    // the exceeded-limit price and the pool's average price, the later one last.
    void Materialiser(int i) {
        const auto x = static_cast<std::size_t>(i);
        if (skrevet_[x] == tid_) return;
        TBevagelseAktieRec& e = w_[x];
        const bool ov = ovTid_ > skrevet_[x] && levendeFra_[x] < ovTid_ && e.Type != aktNaering &&
                        HeleAarMellem(orgDel_[x], ovDato_) > 2;
        const bool pulje = status_[x] == kIPuljen && pulje_.Tid > skrevet_[x];
        if (ov && !(pulje && pulje_.Tid < ovTid_)) e.AnskKurs = ovKurs_;
        if (pulje) {
            e.AnskKurs = pulje_.Kurs;
            e.TreAarsKurs = pulje_.Kurs;
        }
        if (ov && pulje && pulje_.Tid < ovTid_) e.AnskKurs = ovKurs_;
        skrevet_[x] = tid_;
    }
    void MaterialiserLevende() {
        for (const int i : levende_)
            if (w_[static_cast<std::size_t>(i)].NomRest > 0) Materialiser(i);
    }
    int Kategori(int i) const {
        const int type = w_[static_cast<std::size_t>(i)].Type;
        if (BevagelsesKategori(type, 1)) return 1;
        if (BevagelsesKategori(type, 2)) return 2;
        return 3;
    }

    TAktieAll& a_;
    TAktieRec& s_;
    CycleVector<TBevagelseAktieRec>& w_;
    int aktie_, p_, c_;
    int& taeller_;
    GraenseData& graense_;
    TSalgRec& salg_;
    const bool ligefrem_;
    int k_ = 0;  // sales kept
    int indgangsFlag_ = 0;
    CycleVector<int> levende_;               // entries before the current one with NomRest > 0,
                                             // and those sold out since the list was last cleared
    int udsolgte_ = 0;                       // of them sold out
    std::size_t markoer_[4] = {0, 0, 0, 0};  // per pool kind: no lot of it before this place
    CycleVector<double> sumNom_;             // NomBev summed over entries 0..i
    CycleVector<double> sumAfgang_;          // the disposals' NomBev summed over entries 0..i
    CycleVector<std::int64_t> dagNr_;        // day number of each entry's date
    CycleVector<std::int64_t> orgDagNr_;     // day number of each entry's acquisition date
    CycleVector<BrudtDato> orgDel_;          // each entry's acquisition date, split
    CycleVector<int> foer1993_;              // entries acquired before 19 May 1993
    CycleVector<int> linjeIndeks_;           // the entry each line of the sale was matched against
    int sidsteHoved_ = -1;
    std::int64_t n1998_ = 0;       // the period end of 1998
    std::int64_t senesteDag_ = 0;  // the latest day number among the entries before the current

    // Running totals of the live lots.
    PuljeTal levendeTal_;
    // The transition rules' lots: live lots acquired before 19 May 1993, or priced below zero
    // without a used transition price, in list order.
    CycleVector<int> kandidater_;
    // The three-year average.
    TreAarsPulje pulje_;
    CycleVector<std::uint8_t> status_;  // per entry: kUdenfor, kIPuljen, kEgenKurs
    // Prices set for many lots at once are written into a lot when it is read: tid_ counts
    // such settings; per entry the setting its prices are up to and when it became live.
    std::uint64_t tid_ = 1;
    CycleVector<std::uint64_t> skrevet_, levendeFra_;
    // The last exceeded-limit price given to every live lot acquired more than two whole
    // years before the exceeded date (ovTid_ 0: none yet).
    std::uint64_t ovTid_ = 0;
    BrudtDato ovDato_{};
    double ovKurs_ = 0;
    CycleVector<int> egenKurs_;                   // flagged lots counting with a price of their own
    CycleVector<int> nyeLevende_;                 // lots live since the last sale, not yet tested
    using Venter = std::pair<std::int64_t, int>;  // key of the third year, entry
    std::priority_queue<Venter, CycleVector<Venter>, std::greater<>> unge_;  // tested false
                                                                             // before year 3
    CycleVector<int> gamle_;  // tested false in their third year or later
    CycleVector<int> altid_;  // with a date that has no key: tested at every sale
    int flag2005_ = -1;
    int epoke_ = -1;  // the dates passed (17 Nov 1993, 2005) and the 2005 limit flag
    std::int64_t sidsteNoegle_ = 0;
    bool harNoegle_ = false;
    CycleVector<int> proev_, nyeFlag_;  // scratch of one sale
    // The sale being matched: its lines grow here, in room kept from sale to sale, and the
    // sale kept in the list receives exactly its own lines in one allocation.
    TSalgDato arbejde_;
};

void BeregnAvanceAktieKerne::Koer() {
    n1998_ = DagNr(DatoIAar(1998, PeriodeBlok().SlutDato));
    const int lp = c_ == kSamlevende ? p_ : 0;
    const CycleVector<TGraenseRec>& graenser = a_.Graenser[lp];
    const int r =
        graense_.Indgang ? graense_.Indgang->Find(s_.Kode) : GraenseIndeks(graenser).Find(s_.Kode);
    if (r >= 0) indgangsFlag_ = graenser[static_cast<std::size_t>(r)].AvanceIndgangsvrdiFaktisk;
    const int n = static_cast<int>(w_.size());
    const auto un = static_cast<std::size_t>(n);
    levende_.reserve(un);
    dagNr_.resize(un);
    orgDagNr_.resize(un);
    orgDel_.resize(un);
    for (std::size_t j = 0; j < un; ++j) {
        dagNr_[j] = DagNr(w_[j].Dato);
        orgDel_[j] = SplitDato(w_[j].OrgDato);
        orgDagNr_[j] = DagNrFaktisk(orgDel_[j]);
        if (orgDagNr_[j] < F().N19930519) foer1993_.push_back(static_cast<int>(j));
    }
    // Room for every disposal's sale at once: the list is not regrown sale by sale.
    std::size_t afgange = 0;
    for (const TBevagelseAktieRec& e : w_)
        if (e.NomBev < 0) ++afgange;
    salg_.Salg.reserve(salg_.Salg.size() + afgange);
    status_.assign(un, kUdenfor);
    skrevet_.assign(un, 0);
    levendeFra_.assign(un, 0);
    sumNom_.assign(un, 0.0);
    sumAfgang_.assign(un, 0.0);
    double nom = 0.0, afgang = 0.0;
    for (int j = 0; j < n; ++j) {
        const TBevagelseAktieRec& e = w_[static_cast<std::size_t>(j)];
        if (s_.Beregningsprincip.OmfatterDato(p_, e.Dato) == 0 && e.NomBev < 0) Salg(j);
        const TBevagelseAktieRec& efter = w_[static_cast<std::size_t>(j)];
        nom += efter.NomBev;
        if (efter.NomBev < 0) afgang += efter.NomBev;
        sumNom_[static_cast<std::size_t>(j)] = nom;
        sumAfgang_[static_cast<std::size_t>(j)] = afgang;
        if (efter.Hoved == asHovedAktienar && efter.NomBev > 0 &&
            dagNr_[static_cast<std::size_t>(j)] < F().N19930519) {
            sidsteHoved_ = j;
        }
        if (efter.NomRest > 0) BlevLevende(j);
        senesteDag_ = std::max(senesteDag_, dagNr_[static_cast<std::size_t>(j)]);
    }
    // Every lot still held gets the prices it would have been given.
    MaterialiserLevende();
    salg_.AntalSalg = k_;
}

void BeregnAvanceAktieKerne::BlevLevende(int i) {
    levende_.push_back(i);
    if (ligefrem_) return;
    skrevet_[static_cast<std::size_t>(i)] = levendeFra_[static_cast<std::size_t>(i)] = tid_;
    const TBevagelseAktieRec& x = w_[static_cast<std::size_t>(i)];
    levendeTal_.Tilfoej(x.NomRest, Kategori(i), 1);
    if (orgDagNr_[static_cast<std::size_t>(i)] < F().N19930519 ||
        (x.AnskKurs < 0 && x.OvergangBrugt == 0)) {
        kandidater_.push_back(i);
    }
    nyeLevende_.push_back(i);
}

// Bookkeeping after live lot i's NomRest went from foer to what it is now.
void BeregnAvanceAktieKerne::NomRestAendret(int i, double foer) {
    if (ligefrem_) return;
    const auto x = static_cast<std::size_t>(i);
    const double nu = w_[x].NomRest;
    const bool udsolgt = !(nu > 0);
    levendeTal_.Tilfoej(nu - foer, Kategori(i), udsolgt ? -1 : 0);
    // A total whose last lot went is exactly 0 again.
    if (levendeTal_.AntalIalt == 0) levendeTal_.Ialt = 0;
    if (levendeTal_.AntalFonds == 0) levendeTal_.Fonds = 0;
    if (levendeTal_.AntalTegn == 0) levendeTal_.Tegn = 0;
    if (status_[x] == kIPuljen) {
        pulje_.Nom += nu - foer;
        if (udsolgt && --pulje_.Antal == 0) pulje_.Nom = 0;
    }
    if (udsolgt) {
        status_[x] = kUdenfor;
        ++udsolgte_;
    }
}

// Drops the sold-out lots from the list of live lots (every sale when walking them all,
// else once they are half of it).
void BeregnAvanceAktieKerne::FjernUdsolgte() {
    if (!ligefrem_ && static_cast<std::size_t>(udsolgte_) * 2 < levende_.size()) return;
    levende_.erase(
        std::remove_if(levende_.begin(), levende_.end(),
                       [&](int i) { return !(w_[static_cast<std::size_t>(i)].NomRest > 0); }),
        levende_.end());
    udsolgte_ = 0;
    for (std::size_t& m : markoer_) m = 0;
}

// The transition prices of the sale's holdings (persons only).
void BeregnAvanceAktieKerne::Overgangskurser(SalgsKontekst& k) {
    auto saet = [&](int i) {
        const double t = OvergangsKurs(k, i);
        TBevagelseAktieRec& x = w_[static_cast<std::size_t>(i)];
        if (x.AnskKurs < t && x.OvergangBrugt == 0) {
            x.AnskKurs = t;
            x.OvergangBrugt = 1;
        }
    };
    auto alle = [&] {
        MaterialiserLevende();
        for (const int i : levende_) {
            if (w_[static_cast<std::size_t>(i)].NomRest > 0) saet(i);
        }
    };
    if (ligefrem_) {
        alle();
        return;
    }
    if (OverskridelseGaelder(k)) {
        // Every live lot acquired more than two whole years before the exceeded date gets the
        // price at that date: set for all of them at once and written into each when read.
        const CycleVector<double>& kurser = a_.KurserVedOverskridelse;
        if (k.Position >= 0 && static_cast<std::size_t>(k.Position) < kurser.size()) {
            const double kurs = kurser[static_cast<std::size_t>(k.Position)];
            const BrudtDato od = SplitDato(a_.OverskridelsesDato);
            if (kurs < 0) {
                // Priced below zero: the floor of 0 follows at once, lot by lot.
                alle();
                return;
            }
            // A lot the last setting reached is reached by this one too, unless the exceeded
            // date went back: then the lots take what was set before.
            const bool tilbage = std::tie(od.Aar, od.Maaned, od.Dag) <
                                 std::tie(ovDato_.Aar, ovDato_.Maaned, ovDato_.Dag);
            if (ovTid_ != 0 && tilbage) MaterialiserLevende();
            ovTid_ = ++tid_;
            ovDato_ = od;
            ovKurs_ = kurs;
        }
        k.OverskridelseAnvendt = true;
    }
    // Left are the 1993 rule and the floor of 0 for a price below zero: a later lot with a
    // price of at least 0 gets 0 and keeps it. A lot of before 1993 stays on the list after
    // its price is used: reaching it still decides the 1993 price for the later ones.
    std::size_t behold = 0;
    for (const int i : kandidater_) {
        TBevagelseAktieRec& x = w_[static_cast<std::size_t>(i)];
        if (!(x.NomRest > 0)) continue;
        Materialiser(i);
        if (orgDagNr_[static_cast<std::size_t>(i)] >= F().N19930519 &&
            !(x.AnskKurs < 0 && x.OvergangBrugt == 0)) {
            continue;
        }
        kandidater_[behold++] = i;
    }
    kandidater_.resize(behold);
    for (const int i : kandidater_) saet(i);
}

// Pool totals at the sale date, into the common block: the holdings before the sale and those
// after it in the list that are dated no later (the list is in date order). True when the
// pool of the disposal's kind holds anything to match.
bool BeregnAvanceAktieKerne::PuljerVedSalg(const SalgsKontekst& k, int j, int kind) {
    if (ligefrem_) {
        Puljer puljer;
        for (const int i : levende_) {
            const TBevagelseAktieRec& x = w_[static_cast<std::size_t>(i)];
            if (dagNr_[static_cast<std::size_t>(i)] <= k.SalgsDagNr) puljer.Tilfoej(x);
        }
        for (std::size_t i = static_cast<std::size_t>(j) + 1; i < w_.size(); ++i) {
            const TBevagelseAktieRec& x = w_[i];
            if (dagNr_[i] > k.SalgsDagNr) break;
            if (x.NomRest > 0) puljer.Tilfoej(x);
        }
        puljer.Gem(a_);
        return kind == 3 ? a_.PuljeAktier > 0 : a_.PuljeIalt > 0;
    }
    PuljeTal t;
    if (senesteDag_ <= k.SalgsDagNr) {
        t = levendeTal_;
    } else {
        for (const int i : levende_) {
            const TBevagelseAktieRec& x = w_[static_cast<std::size_t>(i)];
            if (x.NomRest > 0 && dagNr_[static_cast<std::size_t>(i)] <= k.SalgsDagNr)
                t.Tilfoej(x.NomRest, Kategori(i), 1);
        }
    }
    for (std::size_t i = static_cast<std::size_t>(j) + 1; i < w_.size(); ++i) {
        const TBevagelseAktieRec& x = w_[i];
        if (dagNr_[i] > k.SalgsDagNr) break;
        if (x.NomRest > 0) t.Tilfoej(x.NomRest, Kategori(static_cast<int>(i)), 1);
    }
    a_.PuljeFondsaktier = t.Fonds;
    a_.PuljeTegningsretter = t.Tegn;
    a_.PuljeIalt = t.Ialt;
    a_.PuljeAktier = t.Ialt - t.Fonds - t.Tegn;
    // Decided on the lots, never on what binary noise leaves of the differences.
    if (kind == 3) return t.AntalIalt - t.AntalFonds - t.AntalTegn > 0;
    return t.AntalIalt > 0;
}

// Lot i joins the pool sharing the average price (it gets the price when it is read).
void BeregnAvanceAktieKerne::SaetIPuljen(int i) {
    const auto x = static_cast<std::size_t>(i);
    Materialiser(i);  // what was set before it joins
    status_[x] = kIPuljen;
    skrevet_[x] = pulje_.Tid - 1;  // and the pool's price from now on
    ++pulje_.Antal;
}

// The lots whose three-year answer is tested at this sale, into proev_ in list order: the lots
// live since the last sale, those with a date that has no key, and those whose third year has
// begun; all of them again when a date that decides many answers has passed (or the dates went
// back). A new lot that comes already marked counts with its own three-year price from now on.
// noegle and harNoegle receive the sale date's key.
void BeregnAvanceAktieKerne::FindProever(const SalgsKontekst& k, int flag2005, std::int64_t& noegle,
                                         bool& harNoegle) {
    static const std::int64_t n17111993 = DagNr(Dato("17111993"));
    const int epoke = (k.SalgsDagNr > n17111993 ? 1 : 0) | (k.SalgsDagNr > F().N31122005 ? 2 : 0) |
                      (flag2005 != 0 ? 4 : 0);
    noegle = 0;
    harNoegle = Noegle(SplitDato(k.SalgsDato), noegle);

    proev_.clear();
    for (const int i : nyeLevende_) {
        if (w_[static_cast<std::size_t>(i)].TreAarsFlag == 0) {
            proev_.push_back(i);
        } else {
            status_[static_cast<std::size_t>(i)] = kEgenKurs;
            egenKurs_.push_back(i);
        }
    }
    nyeLevende_.clear();
    proev_.insert(proev_.end(), altid_.begin(), altid_.end());
    altid_.clear();
    if (epoke != epoke_ || !harNoegle || !harNoegle_ || noegle < sidsteNoegle_) {
        // A date that decides many answers has passed (or the dates went back): all again.
        proev_.insert(proev_.end(), gamle_.begin(), gamle_.end());
        gamle_.clear();
        while (!unge_.empty()) {
            proev_.push_back(unge_.top().second);
            unge_.pop();
        }
    } else {
        while (!unge_.empty() && unge_.top().first <= noegle) {
            proev_.push_back(unge_.top().second);
            unge_.pop();
        }
    }
    epoke_ = epoke;
    sidsteNoegle_ = noegle;
    harNoegle_ = harNoegle;
    std::sort(proev_.begin(), proev_.end());
}

// The sums of the lots already on the average: the pool with its nominal and price, then the
// lots with a price of their own one by one (those sold out or back in the pool leave that
// list).
BeregnAvanceAktieKerne::TreAarsSummer BeregnAvanceAktieKerne::SummerKendteLodder() {
    TreAarsSummer s;
    s.N = pulje_.Antal > 0 ? pulje_.Nom : 0.0;
    s.A = s.N * pulje_.Kurs * 0.01;
    s.B = s.A;
    std::size_t behold = 0;
    for (const int i : egenKurs_) {
        const TBevagelseAktieRec& x = w_[static_cast<std::size_t>(i)];
        if (!(x.NomRest > 0) || status_[static_cast<std::size_t>(i)] != kEgenKurs) continue;
        egenKurs_[behold++] = i;
        s.N += x.NomRest;
        s.A += x.NomRest * x.TreAarsKurs * 0.01;
        s.B += x.NomRest * x.TreAarsKurs * 0.01;
    }
    egenKurs_.resize(behold);
    return s;
}

// Tests the lots of proev_ with the three-year rule: a lot that meets it adds to the sums and
// goes to nyeFlag_; any other waits for the date that can change its answer.
void BeregnAvanceAktieKerne::ProevLodder(const SalgsKontekst& k, int flag2005, std::int64_t noegle,
                                         bool harNoegle, TreAarsSummer& s) {
    nyeFlag_.clear();
    for (const int i : proev_) {
        TBevagelseAktieRec& x = w_[static_cast<std::size_t>(i)];
        if (!(x.NomRest > 0)) continue;  // sold out meanwhile
        Materialiser(i);
        if (OpfylderTreAarsRegel(x, k.S, k.SalgsDato, k.Beskatning, flag2005) == 1) {
            s.N += x.NomRest;
            s.A += x.NomRest * x.AnskKurs * 0.01;
            s.B += x.NomRest * x.Kurs * 0.01;
            nyeFlag_.push_back(i);
            continue;
        }
        std::int64_t lot = 0;
        if (!harNoegle || !Noegle(orgDel_[static_cast<std::size_t>(i)], lot)) {
            altid_.push_back(i);
        } else if (noegle < lot + kTreAarINoegle) {
            unge_.emplace(lot + kTreAarINoegle, i);
        } else {
            gamle_.push_back(i);
        }
    }
}

// The average price of the sums (s.N > 0): GA, or GB when the entry value is the actual one
// and neither the sale price nor GA is below GB.
double BeregnAvanceAktieKerne::GennemsnitsKurs(const TreAarsSummer& s, double salgKurs) const {
    const double ga = s.A / s.N * 100.0, gb = s.B / s.N * 100.0;
    if (indgangsFlag_ == 0) return ga;
    if (salgKurs < gb && ga < gb) return ga;
    return gb;
}

// The lots that met the rule at this sale count with a price of their own.
void BeregnAvanceAktieKerne::NyeFlagEgenKurs() {
    for (const int i : nyeFlag_) {
        status_[static_cast<std::size_t>(i)] = kEgenKurs;
        egenKurs_.push_back(i);
    }
}

// Every flagged lot held gets the price; a lot flagged otherwise than 1 keeps its own. n is
// the nominal of the sums.
void BeregnAvanceAktieKerne::GivPuljenKurs(double kurs, double n) {
    pulje_.Tid = ++tid_;
    pulje_.Kurs = kurs;
    double puljeNom = n;
    std::size_t behold = 0;
    for (const int i : egenKurs_) {
        const TBevagelseAktieRec& x = w_[static_cast<std::size_t>(i)];
        if (x.TreAarsFlag == 1) {
            SaetIPuljen(i);
        } else {
            puljeNom -= x.NomRest;
            egenKurs_[behold++] = i;
        }
    }
    egenKurs_.resize(behold);
    for (const int i : nyeFlag_) SaetIPuljen(i);
    pulje_.Nom = behold == 0 ? n : puljeNom;
}

// The three-year average of TreAarsGennemsnit, on the pool: the lots already on the average
// count with the pool's nominal and price, the lots with a price of their own one by one, and
// only the lots whose answer may have changed are tested.
void BeregnAvanceAktieKerne::TreAarsGennemsnitPulje(SalgsKontekst& k, double salgKurs) {
    // The limit values do not change while the share is computed: the 2005 test once.
    if (flag2005_ < 0) flag2005_ = GraenseOverskredet2005(k.Person, k.Civilstand);
    const int flag2005 = flag2005_;
    std::int64_t noegle = 0;
    bool harNoegle = false;
    FindProever(k, flag2005, noegle, harNoegle);
    // The same sums as TreAarsGennemsnit.
    TreAarsSummer s = SummerKendteLodder();
    ProevLodder(k, flag2005, noegle, harNoegle, s);
    if (s.N <= 0) {
        NyeFlagEgenKurs();
        return;
    }
    const double kurs = GennemsnitsKurs(s, salgKurs);
    if (kurs <= 0) {
        NyeFlagEgenKurs();
        return;
    }
    GivPuljenKurs(kurs, s.N);
}

// The sale's slot in the current TSalgRec (room kept from sale to sale) and its summary line
// in the working sale: the code, the date and the nominal sold. Returns the slot.
TSalgDato& BeregnAvanceAktieKerne::BegyndSalg(const TBevagelseAktieRec& e) {
    if (salg_.Salg.size() <= static_cast<std::size_t>(k_))
        salg_.Salg.resize(static_cast<std::size_t>(k_) + 1);
    TSalgDato& gemt = salg_.Salg[static_cast<std::size_t>(k_)];
    TSalgDato& sd = arbejde_;
    sd.AntalLinier = gemt.AntalLinier;
    sd.Kapacitet = gemt.Kapacitet;
    sd.Linier.assign(gemt.Linier.begin(), gemt.Linier.end());
    SaetSalgsIsin(salg_, s_.Kode);
    TDekSalgLinie& sum = Linie(sd, 0);
    sum = NySalgLinie();
    sum.Dato = e.Dato;
    sum.NomSalg = -e.NomRest;
    return gemt;
}

// What the rules of the sale of entry j read: the person, the date, the live lots and the
// main-shareholder position that existed on 19 May 1993.
void BeregnAvanceAktieKerne::SaetSalgsKontekst(SalgsKontekst& k, int j) {
    const TBevagelseAktieRec& e = w_[static_cast<std::size_t>(j)];
    k.Person = p_;
    k.Civilstand = c_;
    k.Beskatning = a_.Beskatning;
    k.Aktie = aktie_;
    k.J = j;
    k.SalgsDato = e.Dato;
    k.SalgsDagNr = dagNr_[static_cast<std::size_t>(j)];
    k.Levende = &levende_;
    k.OrgDagNr = &orgDagNr_;
    if (!ligefrem_) k.Foer1993 = &foer1993_;
    k.HovedIndeks = sidsteHoved_;
    if (sidsteHoved_ >= 0) {
        const auto h = static_cast<std::size_t>(sidsteHoved_);
        const double nominel =
            sumNom_[h] + (sumAfgang_[static_cast<std::size_t>(j - 1)] - sumAfgang_[h]);
        k.HovedPositiv = nominel > 0;
    }
}

// The limit flag of a person's sale: the exceeded date found and the sale counted.
int BeregnAvanceAktieKerne::GraenseFlag(SalgsKontekst& k) {
    const int efter2000 = k.SalgsDagNr >= F().N01032000 ? 1 : 0;
    if (taeller_ == 0 || !graense_.Bygget) ByggGraenseData(a_, graense_, c_ == 2 ? p_ : 0, c_);
    FindOverskridelsesDato(k, efter2000);
    const int graenseFlag = GraenseOverskredetTreAar(k, efter2000);
    ++taeller_;
    return graenseFlag;
}

// The summary line's acquisition sum (the lines' sums, rounded) and, for a person, the
// reduction of the sale.
void BeregnAvanceAktieKerne::SumLinieAnskaffelse(SalgsKontekst& k, TSalgDato& sd, int n) {
    double anskf = 0.0;
    for (int r = 1; r <= n; ++r) anskf += sd.Linier[static_cast<std::size_t>(r)].AnskfSum;
    Linie(sd, 0).AnskfSum = Afrund(anskf, 2);
    if (k.Beskatning == bPerson) {
        const double nedslag = BeregnNedslag(k, sd, n);
        Linie(sd, 0).Nedslag = nedslag;
    }
}

// A sale of subscription rights is priced with the lines' extra amounts, and every line sold
// at that price.
void BeregnAvanceAktieKerne::TegningsretSalgsKurs(const TBevagelseAktieRec& e, TSalgDato& sd,
                                                  int n) {
    TDekSalgLinie& sum = Linie(sd, 0);
    const double q = -e.NomRest;
    sum.Kurs = (q * 0.01 * e.AnskKurs + a_.EkstraSum) / q * 100.0;
    const double sumKurs = sum.Kurs;
    for (int r = 1; r <= n; ++r) {
        TDekSalgLinie& l = sd.Linier[static_cast<std::size_t>(r)];
        l.SalgsSum = 0.01 * l.NomSalg * sumKurs;
        l.Avance = l.SalgsSum - l.AnskfSum - l.Nedslag;
    }
}

// The gains of a person's 2009 sale (after 2005) on lots acquired before 2006 and held less
// than three whole years, into the year's short-owned field.
void BeregnAvanceAktieKerne::BogfoerKortEjet(const TSalgDato& sd, int n, const BrudtDato& salgDel) {
    const int felt = ErUdenlandsk(s_.Kode) ? kBufKortEjetUdl : kBufKortEjetDansk;
    for (int r = 1; r <= n; ++r) {
        const TDekSalgLinie& l = sd.Linier[static_cast<std::size_t>(r)];
        // The line's acquisition date (LinieAnskDato) is the matched entry's.
        const auto x = static_cast<std::size_t>(linjeIndeks_[static_cast<std::size_t>(r)]);
        if (l.Avance > 0 && orgDagNr_[x] < F().N01012006 &&
            HeleAarMellem(orgDel_[x], salgDel) < 3 && l.Beskatning != kSsPINaering) {
            ArbejdsbufferFelt(a_, kIndkomstAar, p_, felt) += l.Avance;
        }
    }
}

// The working sale of n matched lines into its slot; a sale of a kept income year keeps it,
// any other is overwritten by the next.
void BeregnAvanceAktieKerne::GemSalg(TSalgDato& gemt, TSalgDato& sd, int n, int indkomstAar) {
    Linie(sd, 0).Beskatning = kSumRaekke;
    sd.AntalLinier = n + 1;
    gemt.AntalLinier = sd.AntalLinier;
    gemt.Kapacitet = sd.Kapacitet;
    gemt.Linier.assign(sd.Linier.begin(), sd.Linier.end());
    if (indkomstAar >= a_.FraAar && indkomstAar <= a_.TilAar) ++k_;
}

void BeregnAvanceAktieKerne::Salg(int j) {
    const TBevagelseAktieRec& e = w_[static_cast<std::size_t>(j)];
    const int beskatning = a_.Beskatning;
    TSalgDato& gemt = BegyndSalg(e);
    TSalgDato& sd = arbejde_;
    SalgsKontekst k(a_, s_, w_, graense_);
    SaetSalgsKontekst(k, j);
    const BrudtDato salgDel = SplitDato(k.SalgsDato);

    int graenseFlag = 0;
    if (beskatning == bPerson) {
        graenseFlag = GraenseFlag(k);
        Overgangskurser(k);
    }
    if (ligefrem_) {
        TreAarsGennemsnit(k, indgangsFlag_, e.Kurs);
    } else {
        TreAarsGennemsnitPulje(k, e.Kurs);
    }
    Linie(sd, 0).Kurs = e.AnskKurs;

    const int kind = e.Type == aktFondsAktie                                ? 1
                     : (e.Type == aktTegningsRet || e.Type == aktTegnTilkb) ? 2
                                                                            : 3;
    const bool matches = PuljerVedSalg(k, j, kind);

    int n = 0;
    a_.EkstraSum = 0;
    if (matches) FordelSalgPaaKoeb(k, sd, kind, n, graenseFlag);
    a_.LinieAntal = n;

    SumLinieAnskaffelse(k, sd, n);
    if (e.Type == aktTegningsRet) TegningsretSalgsKurs(e, sd, n);
    TDekSalgLinie& sum = Linie(sd, 0);
    sum.SalgsSum = 0.01 * sum.NomSalg * sum.Kurs;
    sum.Avance = sum.SalgsSum - sum.AnskfSum - sum.Nedslag;

    const int indkomstAar = IndkomstAar(k.SalgsDato);
    if (beskatning == bPerson && k.SalgsDagNr > F().N31122005 && indkomstAar == kIndkomstAar)
        BogfoerKortEjet(sd, n, salgDel);
    GemSalg(gemt, sd, n, indkomstAar);
    a_.EkstraSum = 0;

    FjernUdsolgte();
}

// The first place in the list of live lots that a lot of the kind can hold: lots before the
// kind's cursor are sold out or of another kind (every place when walking them all).
std::size_t BeregnAvanceAktieKerne::FoersteLod(int kind) {
    if (ligefrem_) return 0;
    std::size_t& m = markoer_[kind];
    while (m < levende_.size()) {
        const TBevagelseAktieRec& x = w_[static_cast<std::size_t>(levende_[m])];
        if (x.NomRest > 0 && BevagelsesKategori(x.Type, kind)) break;
        ++m;
    }
    return m;
}

// The line of `del` of lot i sold at sumKurs (LavSalgsLinie). For a person's main-shareholder
// lot, Nedslag holds the whole years held up to the end of 1998 until the reduction.
TDekSalgLinie BeregnAvanceAktieKerne::LavSalgsLinie(SalgsKontekst& k, int i, double del,
                                                    double sumKurs, const BrudtDato& salgDel) {
    static const BrudtDato d1998 = SplitDato(F().D31121998);
    const TBevagelseAktieRec& x = w_[static_cast<std::size_t>(i)];
    TDekSalgLinie l = NySalgLinie();
    l.NomSalg = del;
    l.Dato = x.Dato;
    l.AnskfSum = Afrund(x.AnskKurs * 0.01 * del, 2);
    l.Kurs = l.AnskfSum / del * 100.0;
    l.Nedslag = 0;
    l.SalgsSum = del * sumKurs * 0.01;
    l.Avance = l.SalgsSum - l.AnskfSum - l.Nedslag;
    if (k.Beskatning == bPerson &&
        (x.Hoved == asHovedAktienar || HovedaktionaerPosition(k, i) == 1)) {
        const BrudtDato& org = orgDel_[static_cast<std::size_t>(i)];
        int aar = 0;
        if (k.SalgsDagNr < n1998_) {
            aar = HeleAarMellem(org, salgDel);
        } else if (orgDagNr_[static_cast<std::size_t>(i)] < n1998_) {
            aar = HeleAarMellem(org, d1998);
        }
        l.Nedslag = std::min(aar, 25);
    }
    return l;
}

// Notes line r's lot i, its acquisition date and its extra amount.
void BeregnAvanceAktieKerne::NoterLinie(int r, int i, double ekstra) {
    const auto x = static_cast<std::size_t>(r);
    if (a_.LinieAnskDato.size() <= x) a_.LinieAnskDato.resize(x + 1, TomDato());
    if (a_.LinieEkstra.size() <= x) a_.LinieEkstra.resize(x + 1, 0.0);
    if (linjeIndeks_.size() <= x) linjeIndeks_.resize(x + 1, 0);
    a_.LinieAnskDato[x] = w_[static_cast<std::size_t>(i)].OrgDato;
    a_.LinieEkstra[x] = ekstra;
    linjeIndeks_[x] = i;
}

// A person's gain of line l of lot i, the loss limit applied to a loss: the cap turns a loss
// at most into neither gain nor loss.
double BeregnAvanceAktieKerne::PersonLinieGevinst(SalgsKontekst& k, TDekSalgLinie& l, int i,
                                                  double ekstra, double sumKurs) {
    double v = ekstra + 0.01 * (sumKurs - l.Kurs) * l.NomSalg;
    if (v < 0) {
        TabsBegraensning(k, l, i);
        v = ekstra + 0.01 * (sumKurs - l.Kurs) * l.NomSalg;
        if (v > 0) {
            l.Kurs = sumKurs;
            l.AnskfSum = Afrund(0.01 * l.Kurs * l.NomSalg, 2);
            l.Avance = 0;
            v = 0;
        }
    }
    return v;
}

void BeregnAvanceAktieKerne::FordelSalgPaaKoeb(SalgsKontekst& k, TSalgDato& sd, int kind, int& n,
                                               int graenseFlag) {
    const TBevagelseAktieRec& afgang = w_[static_cast<std::size_t>(k.J)];
    const bool tegningsret = afgang.Type == aktTegningsRet;
    const double sumKurs = sd.Linier[0].Kurs;
    const BrudtDato salgDel = SplitDato(k.SalgsDato);
    double q = -afgang.NomBev;
    for (std::size_t p = FoersteLod(kind); p < levende_.size(); ++p) {
        if (!(q > 0)) break;
        const int i = levende_[p];
        TBevagelseAktieRec& x = w_[static_cast<std::size_t>(i)];
        if (!BevagelsesKategori(x.Type, kind) || !(x.NomRest > 0)) continue;
        Materialiser(i);
        const double foer = x.NomRest;
        // Quantities are compared at the precision of share counts: a rest below half a
        // hundredth of a share is binary noise, never a line of its own.
        const double stoej = kHalvHundrededelStk * std::fabs(x.StkStr);
        if (x.NomRest < stoej) {
            x.NomRest = 0;
            NomRestAendret(i, foer);
            continue;
        }
        if (q < stoej) break;
        ++n;
        const double del = std::min(q, x.NomRest);
        const double ekstra = tegningsret ? 0.01 * x.Kurs * del + x.Omk : 0.0;
        a_.EkstraSum += ekstra;
        TDekSalgLinie l = LavSalgsLinie(k, i, del, sumKurs, salgDel);
        NoterLinie(n, i, ekstra);

        x.NomRest -= del;
        q -= del;
        // A rest of the acquisition below the noise is used up; a rest of the sale below it
        // ends the walk.
        if (x.NomRest < stoej) x.NomRest = 0;
        if (q < stoej) q = 0;
        NomRestAendret(i, foer);

        const int aarHoldt = HeleAarMellem(orgDel_[static_cast<std::size_t>(i)], salgDel);
        double v = 0.0;
        int klasse;
        if (k.Beskatning == bPerson) {
            v = PersonLinieGevinst(k, l, i, ekstra, sumKurs);
            klasse = SalgsKategoriDag(s_, x, aarHoldt, graenseFlag, k.SalgsDagNr,
                                      orgDagNr_[static_cast<std::size_t>(i)], c_);
        } else {
            klasse = aarHoldt < 3 ? kSsSelskab : kSsSkattefri;
        }
        l.Beskatning = klasse;
        Linie(sd, n) = l;
        BogfoerAvanceDag(s_, klasse, v, k.SalgsDagNr, p_);
    }
}

// ---- Per share and person ----

void KopierPapirFelter(TAktieRec& til, const TAktieRec& fra, int person) {
    KopierTekst(til.Kode, fra.Kode);
    KopierTekst(til.Navn, fra.Navn);
    til.BorsNot = fra.BorsNot;
    til.Princip = fra.Princip;
    til.IndkAar = fra.IndkAar;
    til.FraAar = fra.FraAar;
    til.TilAar = fra.TilAar;
    til.InvBevis = fra.InvBevis;
    til.HovedAkt = fra.HovedAkt;
    til.OvDato = fra.OvDato;
    til.OvKurs = fra.OvKurs;
    til.OvGraense = fra.OvGraense;
    til.K190593 = fra.K190593;
    til.AktDbl = fra.AktDbl;
    til.AktFlag = fra.AktFlag;
    til.AktDbl7 = fra.AktDbl7;
    til.Flag190593 = fra.Flag190593;
    til.AltKursFlag = fra.AltKursFlag;
    til.AltKurs = fra.AltKurs;
    til.AktFlag10 = fra.AktFlag10;
    til.AktFlag11 = fra.AktFlag11;
    til.AktFlag12 = fra.AktFlag12;
    til.AktFlag13 = fra.AktFlag13;
    til.K190593Pct = fra.K190593Pct;
    til.AltKursPct = fra.AltKursPct;
    til.Simulation = fra.Simulation;
    til.DanskDepot = fra.DanskDepot;
    til.Beregningsprincip = fra.Beregningsprincip;
    til.Resultat[person] = fra.Resultat[person];
}

void BeregnAvanceEnkeltAktie(int i, int person, int civilstand, int& taeller,
                             GraenseData& graense) {
    TAktieAll& a = AktieBlok();
    TAktieRec& s = a.Aktie(i);
    TAktieRec& scratch = a.Scratch();

    // Pools of the person's holdings at the period end.
    const std::int64_t slut = DagNr(PeriodeBlok().SlutDato);
    Puljer puljer;
    const int n = AntalBev(s);
    for (int j = 0; j < n; ++j) {
        const TBevagelseAktieRec& m = s.Bev[static_cast<std::size_t>(j)];
        if (m.Person == person && m.NomRest > 0 && DagNr(m.Dato) <= slut) puljer.Tilfoej(m);
    }
    puljer.Gem(a);

    OpbygArbejdsBevagelser(s, person, scratch.Bev);
    scratch.NBev = static_cast<std::int32_t>(scratch.Bev.size());
    KopierPapirFelter(scratch, s, person);

    auto& papirer = a.Salg[person].Papirer;
    const auto index = static_cast<std::size_t>(a.AktuelSalgRec[person]);
    if (papirer.size() <= index) {
        papirer.resize(index + 1);
        SaetAntalSalg(papirer[index], 0, 0);
    }

    if (s.Beregningsprincip.PrincipPerson[person] == 0) {
        BeregnAvanceAktieKerne(a, scratch, i, person, civilstand, taeller, graense).Koer();
    }
    if (s.Beregningsprincip.ErLagerprincip(person, a.TilAar)) {
        const int antal = scratch.NBev;
        scratch.Bev.emplace_back();  // the spare entry after the list
        TSalgRec& salg = papirer[index];
        salg.AntalSalg = BeregnLagerprincipAktie(scratch, s, person, civilstand, antal, salg);
        scratch.Bev.resize(static_cast<std::size_t>(antal));
    }
    s.Resultat[person] = scratch.Resultat[person];
    if (papirer[index].AntalSalg > 0) ++a.AktuelSalgRec[person];
    a.Kurs1993Valgt = 0;
}

// The running number of shares of the person never goes below zero. The count is rounded to
// 2 decimals after each movement, as the bond holdings are: fractional counts (0.3 bought,
// 0.1 and 0.2 sold) leave binary noise below zero that must not cost a fully sold share its
// gains.
bool BeholdningAldrigNegativ(const TAktieRec& s, int person) {
    const int n = AntalBev(s);
    double sum = 0.0;
    for (int j = 0; j < n; ++j) {
        const TBevagelseAktieRec& m = s.Bev[static_cast<std::size_t>(j)];
        if (j + 8 < n) HentFrem(&m + 8);
        if (m.Person != person) continue;
        sum = Afrund(sum + m.NyStykvaerdi, 2);
        if (sum < 0) return false;
    }
    return true;
}

}  // namespace

// ---- Public operations ----

bool& LigefremBogfoering() {
    static bool ligefrem = false;
    return ligefrem;
}

int SalgsKategori(const TAktieRec& aktie, const TBevagelseAktieRec& koeb, int aar, int graenseFlag,
                  const TDato& salgsDato, int civilstand) {
    return SalgsKategoriDag(aktie, koeb, aar, graenseFlag, DagNr(salgsDato), DagNr(koeb.OrgDato),
                            civilstand);
}

void BogfoerAvance(TAktieRec& papir, int klasse, double beloeb, const TDato& salgsDato,
                   int person) {
    TjekPerson(person, "person");
    BogfoerAvanceDag(papir, klasse, beloeb, DagNr(salgsDato), person);
}

void TilbagefoerAvance(TAktieRec& papir, int klasse, double beloeb, const TDato& salgsDato,
                       int person) {
    TjekPerson(person, "person");
    const std::int64_t dag = DagNr(salgsDato);
    // The amount leaves the sum BogfoerAvance put it in: a gain its gain sum, a loss its
    // loss sum.
    BogfoerHalvdele(papir, klasse, -beloeb, beloeb > 0 ? 1.0 : -1.0, dag, person);
    BogfoerAar(papir, klasse, -beloeb, dag, person, false);
}

void BogfoerAvanceModificeret(TAktieRec& papir, int klasse, double beloeb, const TDato& salgsDato,
                              int person) {
    TjekPerson(person, "person");
    const std::int64_t dag = DagNr(salgsDato);
    BogfoerHalvdele(papir, klasse, beloeb, beloeb > 0 ? 1.0 : -1.0, dag, person);
    BogfoerAar(papir, klasse, beloeb, dag, person, true);
}

namespace {

// A fund certificate that disposed of shares after 2005 is taxed as listed.
void BorsNoteretVedAfgangEfter2005(TAktieRec& s) {
    if (s.BorsNot != 0 || s.InvBevis != 1) return;
    const int n = AntalBev(s);
    for (int j = 0; j < n; ++j) {
        const TBevagelseAktieRec& m = s.Bev[static_cast<std::size_t>(j)];
        if (m.NomBev < 0 && DagNr(m.Dato) > F().N31122005) {
            s.BorsNot = 1;
            return;
        }
    }
}

// The limit dates of each limit person, collected in the walk over the shares when the run
// covers every share. Should the collection fail, the run builds them where it first needs
// them, as it would otherwise, and fails there if it must.
class GraenseDatoIndsamling {
  public:
    GraenseDatoIndsamling(bool alle, int personer, int civilstand)
        : samlet_(alle), personer_(personer) {
        Trin([&](int p) { samlere_[p].emplace(p, civilstand); });
    }
    void Tag(int i, const TAktieRec& s) {
        Trin([&](int p) { samlere_[p]->Tag(i, s); });
    }
    // After the walk: the lists of the limit persons.
    void Afslut() {
        Trin([&](int p) { datoer_[p] = samlere_[p]->Liste(); });
    }
    // Limit person p's dates; nullptr when the collection did not run or failed.
    const CycleVector<TDato>* Datoer(int p) const { return samlet_ ? &datoer_[p] : nullptr; }

  private:
    // One step of the collection for each limit person; a failure ends the collection.
    template <class Fn>
    void Trin(const Fn& trin) {
        if (!samlet_) return;
        try {
            for (int p = 0; p < personer_; ++p) trin(p);
        } catch (...) {
            samlet_ = false;
        }
    }

    std::optional<GraenseDatoSamler> samlere_[2];
    CycleVector<TDato> datoer_[2];
    bool samlet_;
    int personer_;
};

// The 19 May 1993 price of a share may come from the person's limit record.
void HentKurs19930519(TAktieAll& a, TAktieRec& s, const GraenseIndeks (&indeks)[2],
                      int limitPersoner) {
    for (int p = 0; p < limitPersoner; ++p) {
        const int r = indeks[p].Find(s.Kode);
        if (r < 0) continue;
        const TGraenseRec& g = a.Graenser[p][static_cast<std::size_t>(r)];
        if (g.NGrDato > 0 && !g.Vaerdier.empty() &&
            DagNr(g.Vaerdier[0].GraenseDato) == F().N19930519 && g.Vaerdier[0].GraenseKurs > 0) {
            s.K190593 = g.Vaerdier[0].GraenseKurs;
        }
    }
}

// What a share's movements say before the persons' runs.
struct AktieOverblik {
    bool Person2 = false;          // a movement of person 2
    bool Med[2] = {false, false};  // a paper with sales of the person: under the principle or
                                   // with a disposal whose income year is kept
};

// Reads the share's movements once: K190593Pct from the denomination held on 19 May 1993, and
// the overview.
AktieOverblik LaesBevaegelser(const TAktieAll& a, TAktieRec& s, int personFlag) {
    AktieOverblik o;
    o.Med[0] = s.Beregningsprincip.ErLagerprincip(0, a.TilAar);
    o.Med[1] = s.Beregningsprincip.ErLagerprincip(1, a.TilAar);
    const int n = AntalBev(s);
    double stkStr = 100.0;
    for (int j = 0; j < n; ++j) {
        const TBevagelseAktieRec& m = s.Bev[static_cast<std::size_t>(j)];
        if (DagNr(m.Dato) <= F().N19930519) stkStr = m.StkStr;
        if (m.Person == 1) o.Person2 = true;
        const bool tael = m.Person == 0 || (m.Person == 1 && personFlag != 0);
        if (tael && !o.Med[m.Person] && m.NomBev < 0) {
            const int aar = IndkomstAar(m.Dato);
            o.Med[m.Person] = aar >= a.FraAar && aar <= a.TilAar;
        }
    }
    if (n > 0) {
        if (stkStr == 0) stkStr = 100.0;
        s.K190593Pct = s.K190593 / stkStr * 100.0;
    }
    return o;
}

// Clears the share block's work fields before a person's run.
void NulstilArbejdsfelter(TAktieAll& a, int p) {
    a.AktuelSalgRec[p] = 0;
    a.Kurs1993Valgt = 0;
    a.OverskridelsesDato = F().D19930519;
    a.KurserVedOverskridelse.clear();
    a.GraenseDatoer.clear();
    a.LinieAntal = 0;
    a.EkstraSum = 0;
}

// The run of person p over shares [foerste, slut): the work fields cleared, room for the sales
// of antalPapirer papers, and every share with a movement of p, a disposal or the principle,
// and a holding that never goes below zero computed.
void KoerPerson(TAktieAll& a, int p, int foerste, int slut, int civilstand,
                const GraenseIndeks (&indeks)[2], const GraenseDatoIndsamling& samling,
                int antalPapirer) {
    NulstilArbejdsfelter(a, p);
    GraenseData graense;
    const int limitPerson = civilstand == kSamlevende ? p : 0;
    graense.Indgang = &indeks[limitPerson];
    if (const CycleVector<TDato>* datoer = samling.Datoer(limitPerson)) graense.Datoer = datoer;

    TPersonSalg& ps = a.Salg[p];
    ps.Antal = 0;
    ps.Papirer.clear();
    ps.Papirer.resize(static_cast<std::size_t>(antalPapirer) + 1);
    for (TSalgRec& r : ps.Papirer) SaetAntalSalg(r, 0, 0);

    int taeller = 0;
    for (int i = foerste; i < slut; ++i) {
        TAktieRec& s = a.Aktie(i);
        s.Resultat[p].Nulstil();
        if (HarBevagelser(s, p) && HarAfgangEllerPrincip(s, p) && BeholdningAldrigNegativ(s, p)) {
            BeregnAvanceEnkeltAktie(i, p, civilstand, taeller, graense);
        }
    }
    ps.Antal = antalPapirer;
}

// The gains of shares [foerste, slut). Everything a share needs before the persons' runs is
// done in one walk over the shares, each share's movements read while they are at hand: a large
// customer's movements do not fit in the cache, and each walk over all of them waits for memory.
// With stykvaerdier the walk first derives the movements' unit values and the fund rule.
int KoerAvanceAktier(int foerste, int slut, int civilstand, int personFlag, bool stykvaerdier) {
    TAktieAll& a = AktieBlok();
    if (foerste < 0 || slut > a.NumberOfAktier || foerste > slut)
        Fejl("Ugyldigt interval af aktier");
    const Graense2005Kache kache;
    NulstilArbejdsbuffer(a);

    // Each person's limit records by code; the run reads but never changes them. Person 2's
    // are read only in a couple.
    const GraenseIndeks indeks[2] = {GraenseIndeks(a.Graenser[0]), GraenseIndeks(a.Graenser[1])};
    const int limitPersoner = civilstand == kSamlevende ? 2 : 1;

    TAktieRec& scratch = a.Scratch();
    scratch.Bev.clear();
    scratch.NBev = 0;

    GraenseDatoIndsamling samling(
        foerste == 0 && slut == a.NumberOfAktier && PeriodeBlokHvis() != nullptr, limitPersoner,
        civilstand);
    bool person2 = false;
    int antalPapirer[2] = {0, 0};  // the papers with sales of each person
    for (int i = foerste; i < slut; ++i) {
        TAktieRec& s = a.Aktie(i);
        if (stykvaerdier) {
            NyeStykvaerdierAktie(s);
            BorsNoteretVedAfgangEfter2005(s);
        }
        HentKurs19930519(a, s, indeks, limitPersoner);
        const AktieOverblik o = LaesBevaegelser(a, s, personFlag);
        if (o.Person2) person2 = true;
        for (int p = 0; p <= 1; ++p) {
            if (o.Med[p]) ++antalPapirer[p];
        }
        samling.Tag(i, s);
    }
    samling.Afslut();

    for (int p = 0; p <= 1; ++p) {
        if (p == 1 && (personFlag == 0 || !person2)) break;
        KoerPerson(a, p, foerste, slut, civilstand, indeks, samling, antalPapirer[p]);
    }
    return 1;
}

}  // namespace

int BeregnAvanceAktier(int foerste, int slut, int civilstand, int personFlag) {
    return KoerAvanceAktier(foerste, slut, civilstand, personFlag, false);
}

int BeregnAktieAvance(int civilstand, int personFlag, int fraAar, int tilAar) {
    TAktieAll& a = AktieBlok();
    TjekRecordAar(fraAar, "fra år");
    TjekRecordAar(tilAar, "til år");
    a.FraAar = fraAar == 0 ? kIndkomstAar : fraAar;
    a.TilAar = tilAar == 0 ? kIndkomstAar : tilAar;
    return KoerAvanceAktier(0, a.NumberOfAktier, civilstand, personFlag, true);
}

}  // namespace lyro::calc
