// Share limit control: thresholds, limit values, limit dates and the control export.
#include "calclib/src/share_limits.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <string>
#include <unordered_set>

#include "calclib/ro2009.h"
#include "calclib/src/cycle_memory.h"
#include "calclib/src/dates.h"
#include "calclib/src/errors.h"
#include "calclib/src/limit_pairing.h"
#include "calclib/src/rounding.h"
#include "calclib/src/share_holdings.h"

namespace lyro::calc {

const TDato& D19930519() {
    static const TDato d = Dato("19051993");
    return d;
}

double KronerMod0(double x) {
    return std::trunc(Afrund(x, 2));
}

namespace {

const TDato& D31122005() {
    static const TDato d = Dato("31122005");
    return d;
}
const TDato& D01012006() {
    static const TDato d = Dato("01012006");
    return d;
}

int AntalVaerdier(const TGraenseRec& g) {
    return std::max(0, std::min<int>(g.NGrDato, static_cast<int>(g.Vaerdier.size())));
}

int KodeSammenlign(const char* a, const char* b) {
    return std::strncmp(a, b, sizeof(TIsin));
}

// KodeSammenlign of two codes held in arrays of a code's length: the sign of the first
// difference up to the terminator, read eight characters at a time.
[[gnu::always_inline]] inline int KodeSammenlignIsin(const char (&a)[sizeof(TIsin)],
                                                     const char (&b)[sizeof(TIsin)]) {
    static_assert(sizeof(TIsin) == 13);
    if constexpr (std::endian::native != std::endian::little) {
        return KodeSammenlign(a, b);
    } else {
        constexpr std::uint64_t kEn = 0x0101010101010101u, kHoej = 0x8080808080808080u;
        std::uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        // The first byte that differs or ends a's text.
        std::uint64_t merke = (x ^ y) | ((x - kEn) & ~x & kHoej);
        if (merke == 0) {
            // The last five characters; the bytes past them read as zero, so this stops.
            x = y = 0;
            std::memcpy(&x, a + 8, 5);
            std::memcpy(&y, b + 8, 5);
            merke = (x ^ y) | ((x - kEn) & ~x & kHoej);
        }
        const int bit = std::countr_zero(merke) & ~7;
        const auto ca = static_cast<unsigned char>(x >> bit);
        const auto cb = static_cast<unsigned char>(y >> bit);
        return ca < cb ? -1 : (ca > cb ? 1 : 0);
    }
}

bool ErPladsholderEllerTom(const TGraenseRec& g) {
    return g.AktFond[0] == '\0' || KodeSammenlign(g.AktFond, kGraensePladsholder) == 0;
}

void SorterGraenser(CycleVector<TGraenseRec>& g) {
    const auto foer = [](const TGraenseRec& a, const TGraenseRec& b) {
        return KodeSammenlignIsin(a.AktFond, b.AktFond) < 0;
    };
    // The records come back in code order: only a list out of order is sorted.
    if (!std::is_sorted(g.begin(), g.end(), foer)) std::stable_sort(g.begin(), g.end(), foer);
}

void SorterVaerdier(TGraenseRec& g) {
    const auto n = static_cast<std::size_t>(AntalVaerdier(g));
    g.Vaerdier.resize(n);
    if (n <= 1) return;
    // In date order, equal dates in their order: each date is read once, not per comparison,
    // and values already in order (the usual case) stay as they are, read without a copy.
    std::size_t ordnet = 1;
    for (std::int64_t forrige = n > 0 ? DagNr(g.Vaerdier[0].GraenseDato) : 0; ordnet < n;
         ++ordnet) {
        const std::int64_t d = DagNr(g.Vaerdier[ordnet].GraenseDato);
        if (d < forrige) break;
        forrige = d;
    }
    if (ordnet >= n) return;
    CycleVector<std::int64_t> dag(n);
    for (std::size_t i = 0; i < n; ++i) dag[i] = DagNr(g.Vaerdier[i].GraenseDato);
    CycleVector<std::size_t> orden(n);
    std::iota(orden.begin(), orden.end(), std::size_t{0});
    std::stable_sort(orden.begin(), orden.end(),
                     [&](std::size_t a, std::size_t b) { return dag[a] < dag[b]; });
    CycleVector<TDekGranseVardiRec> sorteret;
    sorteret.reserve(n);
    for (const std::size_t i : orden) sorteret.push_back(g.Vaerdier[i]);
    g.Vaerdier = std::move(sorteret);
}

// A lower bound of the day number of a date of eight digits in the years the day numbers are
// looked up for: the day before its year began (day, month and the leap day only add to it).
// The lowest number for any other text, which no day number is below.
[[gnu::always_inline]] inline std::int64_t DagNrMindstGraense(const TDato& d) {
    std::uint64_t v;
    std::memcpy(&v, d.Tekst, 8);
    const std::uint64_t x = v ^ 0x3030303030303030u;  // digits become 0 .. 9
    if ((((x + 0x7676767676767676u) | x) & 0x8080808080808080u) != 0)
        return std::numeric_limits<std::int64_t>::min();
    const int aar =
        dato_detalje::ToCifre(d.Tekst + 4) * 100 + dato_detalje::ToCifre(d.Tekst + 6) - 1900;
    if (aar < 0 || aar >= dato_detalje::kTabelAar) return std::numeric_limits<std::int64_t>::min();
    return dato_detalje::kAarTabel[static_cast<std::size_t>(aar)].DageFoer;
}

// Movements of a share that the limit control counts: person p only when civilstand is 2.
bool Medtaeller(const TBevagelseAktieRec& b, int person, int civilstand) {
    return civilstand != kSamlevende || b.Person == person;
}

bool NogenHarAfgangEllerPrincip(int person, bool beggePersoner) {
    TAktieAll& a = AktieBlok();
    for (int i = 0; i < a.NumberOfAktier; ++i) {
        const TAktieRec& s = a.Aktie(i);
        if (beggePersoner) {
            if (HarAfgangEllerPrincip(s, 0) || HarAfgangEllerPrincip(s, 1)) return true;
        } else if (HarAfgangEllerPrincip(s, person)) {
            return true;
        }
    }
    return false;
}

bool NogenNoteretHarBevagelse(int person, bool beggePersoner) {
    TAktieAll& a = AktieBlok();
    for (int i = 0; i < a.NumberOfAktier; ++i) {
        const TAktieRec& s = a.Aktie(i);
        if (s.BorsNot != 1) continue;
        if (beggePersoner) {
            if (HarBevagelseAf(s, 0) || HarBevagelseAf(s, 1)) return true;
        } else if (HarBevagelseAf(s, person)) {
            return true;
        }
    }
    return false;
}

// Holdings of one share at a row of dates: acquisitions dated on or before the date and
// disposals dated strictly before it, with the denomination of the last movement counted.
// Filled for one share after another, its lists keep their room from share to share.
class Beholdningsfoelger {
  public:
    // The holdings at days up to `senest`: movements surely dated after it count at no such day
    // and are left out; when `tidligst` (no counted movement is before it) is after it, the
    // movements are not walked at all.
    void Fyld(const TAktieRec& s, int person, int civilstand, std::int64_t senest,
              std::int64_t tidligst) {
        aktie_ = &s;
        const auto n = static_cast<std::size_t>(AntalBev(s));
        if (koebSum_.size() < n + 1) {
            koeb_.resize(n);
            salg_.resize(n);
            koebSum_.resize(n + 1);
            salgSum_.resize(n + 1);
            koebSidst_.resize(n + 1);
            salgSidst_.resize(n + 1);
        }
        nKoeb_ = nSalg_ = 0;
        const std::size_t gennemgaa = tidligst > senest ? 0 : n;
        for (std::size_t j = 0; j < gennemgaa; ++j) {
            const TBevagelseAktieRec& b = s.Bev[j];
            if (!Medtaeller(b, person, civilstand) || DagNrMindstGraense(b.Dato) > senest) continue;
            if (b.AntStyk > 0) {
                koeb_[nKoeb_++] = Post{DagNr(b.Dato), b.AntStyk, static_cast<int>(j)};
            } else if (b.AntStyk < 0) {
                salg_[nSalg_++] = Post{DagNr(b.Dato), b.AntStyk, static_cast<int>(j)};
            }
        }
        Forbered(koeb_.data(), nKoeb_, koebSum_.data(), koebSidst_.data());
        Forbered(salg_.data(), nSalg_, salgSum_.data(), salgSidst_.data());
    }

    // Number of shares held at day number t; stkStr receives the denomination of the last
    // movement counted (in movement order), unchanged when none was counted.
    double Beholdning(std::int64_t t, double& stkStr) const {
        const Post* koeb = koeb_.data();
        const Post* salg = salg_.data();
        const auto nk = static_cast<std::size_t>(
            std::upper_bound(koeb, koeb + nKoeb_, t,
                             [](std::int64_t v, const Post& p) { return v < p.Dag; }) -
            koeb);
        const auto ns = static_cast<std::size_t>(
            std::lower_bound(salg, salg + nSalg_, t,
                             [](const Post& p, std::int64_t v) { return p.Dag < v; }) -
            salg);
        const int sidst = std::max(koebSidst_[nk], salgSidst_[ns]);
        if (sidst >= 0) stkStr = aktie_->Bev[static_cast<std::size_t>(sidst)].StkStr;
        return koebSum_[nk] + salgSum_[ns];
    }

  private:
    struct Post {
        std::int64_t Dag;
        double Antal;
        int Index;
    };

    // Sorts the m posts by day (equal days in their order) and fills the running sums and the
    // last movement index over the first k posts, k = 0 .. m.
    static void Forbered(Post* poster, std::size_t m, double* sum, int* sidst) {
        sum[0] = 0.0;
        sidst[0] = -1;
        if (m == 0) return;
        const auto foer = [](const Post& a, const Post& b) { return a.Dag < b.Dag; };
        // Movements are mostly in date order already.
        if (!std::is_sorted(poster, poster + m, foer)) std::stable_sort(poster, poster + m, foer);
        for (std::size_t k = 0; k < m; ++k) {
            sum[k + 1] = sum[k] + poster[k].Antal;
            sidst[k + 1] = std::max(sidst[k], poster[k].Index);
        }
    }

    // The lists keep their room from share to share; the first nKoeb_ and nSalg_ posts count.
    CycleVector<Post> koeb_, salg_;
    CycleVector<double> koebSum_, salgSum_;
    CycleVector<int> koebSidst_, salgSidst_;
    std::size_t nKoeb_ = 0, nSalg_ = 0;
    const TAktieRec* aktie_ = nullptr;
};

}  // namespace

std::uint64_t DatoNoegle(const TDato& d) {
    if constexpr (std::endian::native == std::endian::little) {
        // The eight characters in one read, cut at the first zero byte.
        std::uint64_t v;
        std::memcpy(&v, d.Tekst, 8);
        const std::uint64_t nul = (v - 0x0101010101010101u) & ~v & 0x8080808080808080u;
        if (nul == 0) return v;
        const int foerste = std::countr_zero(nul) / 8;
        return foerste == 0 ? 0 : v & (~std::uint64_t{0} >> (64 - 8 * foerste));
    }
    std::uint64_t k = 0;
    for (int i = 0; i < 8 && d.Tekst[i] != '\0'; ++i) {
        k |= static_cast<std::uint64_t>(static_cast<unsigned char>(d.Tekst[i])) << (8 * i);
    }
    return k;
}

double GraenseTaerskel(int aar, bool gift) {
    struct Linie {
        int Aar;
        double Enlig;
        double Gift;
    };
    static const Linie tabel[] = {
        {1993, 100000, 100000}, {1994, 103000, 103000}, {1995, 103800, 103800},
        {1996, 106600, 106600}, {1997, 107300, 214600}, {1998, 110200, 220400},
        {1999, 113300, 226600}, {2000, 117300, 234600}, {2001, 121400, 242800},
        {2002, 125100, 250100}, {2003, 129500, 258900}, {2004, 133700, 267300},
        {2005, 136600, 273100}, {2006, 139700, 279400},
    };
    for (const Linie& l : tabel) {
        if (l.Aar == aar) return gift ? l.Gift : l.Enlig;
    }
    return 0.0;
}

int GraenseOverskredet(int aar, double beloeb, int flag, int efter2000) {
    const bool gift = flag == 0 && AktieBlok().GiftHeleAaret == 1 && efter2000 == 1;
    return beloeb > GraenseTaerskel(aar, gift) ? 1 : 0;
}

double GraenseVaerdiMedKurser(const TDato& dato, int person, CycleVector<double>* kurser) {
    TjekPerson(person, "graenseperson");
    const CycleVector<TGraenseRec>& g = AktieBlok().Graenser[person];
    const std::uint64_t noegle = DatoNoegle(dato);
    if (kurser != nullptr) kurser->assign(g.size(), 0.0);
    double sum = 0.0;
    for (std::size_t r = 0; r < g.size(); ++r) {
        const int n = AntalVaerdier(g[r]);
        for (int v = 0; v < n; ++v) {
            const TDekGranseVardiRec& vr = g[r].Vaerdier[static_cast<std::size_t>(v)];
            if (DatoNoegle(vr.GraenseDato) != noegle) continue;
            const double nom = vr.GraenseNom, kurs = vr.GraenseKurs, stkStr = vr.GraenseStkStr;
            sum += nom * kurs;
            if (kurser != nullptr && stkStr != 0.0) (*kurser)[r] = kurs / stkStr * 100.0;
            break;
        }
    }
    return sum;
}

double GraenseVaerdi(const TDato& dato, int person) {
    return GraenseVaerdiMedKurser(dato, person, nullptr);
}

namespace {

std::string KodeNoegle(const char* kode) {
    return std::string(kode, strnlen(kode, sizeof(TIsin)));
}

}  // namespace

int GraenseIndeks::Find(const char* kode) const {
    constexpr int kVandringer = 8;
    if (spurgt_ < kVandringer) {
        if (++spurgt_ == kVandringer) {
            foerste_.reserve(graenser_.size());
            for (std::size_t r = 0; r < graenser_.size(); ++r)
                foerste_.try_emplace(KodeNoegle(graenser_[r].AktFond), static_cast<int>(r));
        } else {
            for (std::size_t r = 0; r < graenser_.size(); ++r)
                if (KodeSammenlign(graenser_[r].AktFond, kode) == 0) return static_cast<int>(r);
            return -1;
        }
    }
    const auto it = foerste_.find(KodeNoegle(kode));
    return it == foerste_.end() ? -1 : it->second;
}

void GraenseVaerdiTabel::Byg(const CycleVector<TGraenseRec>& graenser) {
    indeks_.clear();
    sum_.clear();
    // Per date, the last record that counted a value of it: only the first value of a date in
    // a record counts.
    CycleVector<std::size_t> talt;
    for (std::size_t r = 0; r < graenser.size(); ++r) {
        const TGraenseRec& g = graenser[r];
        const int n = AntalVaerdier(g);
        for (int v = 0; v < n; ++v) {
            const TDekGranseVardiRec& vr = g.Vaerdier[static_cast<std::size_t>(v)];
            const auto [it, ny] = indeks_.try_emplace(DatoNoegle(vr.GraenseDato), sum_.size());
            if (ny) {
                sum_.push_back(0.0);
                talt.push_back(r);
            } else if (talt[it->second] == r) {
                continue;
            } else {
                talt[it->second] = r;
            }
            const double nom = vr.GraenseNom, kurs = vr.GraenseKurs;
            sum_[it->second] += nom * kurs;
        }
    }
}

double GraenseVaerdiTabel::Vaerdi(const TDato& dato) const {
    const auto it = indeks_.find(DatoNoegle(dato));
    return it == indeks_.end() ? 0.0 : sum_[it->second];
}

int GraenseOverskredetTreAar(const TDato& salgsDato, const CycleVector<TDato>& datoer,
                             const GraenseVaerdiTabel& tabel, int flag, int efter2000) {
    const TPeriodeRec& periode = PeriodeBlok();
    TDato fra, til;
    if (DagAf(periode.SlutDato) == 31 && MaanedAf(periode.SlutDato) == 11) {
        const int aar = AarAf(salgsDato);
        fra = LavDato(31, 12, aar - 3);
        til = LavDato(1, 1, aar + 1);
    } else {
        const int ia = IndkomstAar(salgsDato);
        fra = DatoIAar(ia - 3, periode.SlutDato);
        til = DatoIAar(ia + 1, periode.StartDato);
    }
    const std::int64_t nFra = DagNr(fra), nTil = DagNr(til);
    // The list is ascending: start at the first date after the window's start.
    auto it = std::upper_bound(datoer.begin(), datoer.end(), nFra,
                               [](std::int64_t v, const TDato& d) { return v < DagNr(d); });
    for (; it != datoer.end(); ++it) {
        const std::int64_t n = DagNr(*it);
        if (n >= nTil) break;
        const double beloeb = KronerMod0(tabel.Vaerdi(*it));
        if (GraenseOverskredet(IndkomstAar(*it), beloeb, flag, efter2000) == 1) return 1;
    }
    return 0;
}

int GraenseOverskredetTreAar(const TDato& salgsDato, int person, int flag, int efter2000) {
    TjekPerson(person, "graenseperson");
    GraenseVaerdiTabel tabel;
    tabel.Byg(AktieBlok().Graenser[person]);
    return GraenseOverskredetTreAar(salgsDato, AktieBlok().GraenseDatoer, tabel, flag, efter2000);
}

namespace {
struct Kache2005 {
    int Aktiv = 0;
    bool Sat[2] = {false, false};
    double Vaerdi[2] = {0.0, 0.0};
};
Kache2005& K2005() {
    static Kache2005 k;
    return k;
}
}  // namespace

Graense2005Kache::Graense2005Kache() {
    Kache2005& k = K2005();
    if (k.Aktiv++ == 0) k.Sat[0] = k.Sat[1] = false;
}

Graense2005Kache::~Graense2005Kache() {
    --K2005().Aktiv;
}

int GraenseOverskredet2005(int person, int flag) {
    const int hvem = TjekPerson(flag != 0 ? person : 0, "graenseperson");
    Kache2005& k = K2005();
    double vaerdi;
    if (k.Aktiv > 0 && k.Sat[hvem]) {
        vaerdi = k.Vaerdi[hvem];
    } else {
        vaerdi = GraenseVaerdi(D31122005(), hvem);
        if (k.Aktiv > 0) {
            k.Sat[hvem] = true;
            k.Vaerdi[hvem] = vaerdi;
        }
    }
    // Rounded to 2 decimals (not cut to kroner), so binary noise never decides the threshold.
    return GraenseOverskredet(2005, Afrund(vaerdi, 2), flag, 1);
}

GraenseDatoSamler::GraenseDatoSamler(int person, int civilstand, CycleVector<BevOverblik>* overblik)
    : periode_(PeriodeBlok()),
      person_(person),
      civilstand_(civilstand),
      overblik_(overblik),
      n19930519_(DagNr(D19930519())),
      n31122005_(DagNr(D31122005())),
      indkomstAar_(periode_.StartDato, periode_.SlutDato),
      foersteAar_(kIndkomstAar) {
    TAktieAll& a = AktieBlok();
    if (a.NumberOfAktier > 0) foersteAar_ = a.Aktie(0).IndkAar;
    if (overblik_ != nullptr)
        overblik_->assign(static_cast<std::size_t>(std::max(a.NumberOfAktier, 0)), BevOverblik{});
}

void GraenseDatoSamler::Tilfoej(const TDato& d) {
    if (findes_.insert(DatoNoegle(d)).second) liste_.push_back(d);
}

namespace {

// How many movement records ahead the walk over all shares asks for memory (HentFrem).
constexpr int kFrem = 16;

}  // namespace

void GraenseDatoSamler::Tag(int i, const TAktieRec& s) {
    if (s.BorsNot != 1) return;
    const int n = AntalBev(s);
    std::int64_t tidligst = std::numeric_limits<std::int64_t>::max();
    bool harAfgang = false;
    for (int j = 0; j < n; ++j) {
        const TBevagelseAktieRec& b = s.Bev[static_cast<std::size_t>(j)];
        if (j + kFrem < n) HentFrem(&b + kFrem);
        if (civilstand_ == kSamlevende && b.Person != person_) continue;
        harAfgang = harAfgang || b.AntStyk < 0;
        // Only a first year before 2006 adds dates: a movement whose calendar year puts it
        // in no earlier income year than that is not asked for its own.
        if (indkomstAar_.Tidligst(AarAf(b.Dato)) < std::min(foersteAar_, 2006))
            foersteAar_ = std::min(foersteAar_, indkomstAar_(b.Dato));
        // A date surely on or after 31 December 2005 needs no day number.
        const std::int64_t mindst = DagNrMindstGraense(b.Dato);
        tidligst = std::min(tidligst, mindst);
        if (mindst >= n31122005_) continue;
        const std::int64_t dag = DagNr(b.Dato);
        if (dag >= n31122005_ || b.Type == aktFondsAktie || b.Type == aktTegningsRet) continue;
        Tilfoej(dag <= n19930519_ ? D19930519() : b.Dato);
    }
    if (overblik_ != nullptr)
        (*overblik_)[static_cast<std::size_t>(i)] = {tidligst, harAfgang, true};
}

CycleVector<TDato> GraenseDatoSamler::Liste() {
    int foersteAar = foersteAar_;
    if (foersteAar <= 1993) {
        foersteAar = DagNr(DatoIAar(1993, periode_.SlutDato)) > n19930519_ ? 1993 : 1994;
    }
    for (int y = foersteAar; y <= 2005; ++y) {
        const TDato d = DatoIAar(y, periode_.SlutDato);
        if (AarAf(d) <= 2005) Tilfoej(d);
    }
    Tilfoej(D31122005());
    std::stable_sort(liste_.begin(), liste_.end(),
                     [](const TDato& x, const TDato& y) { return DagNr(x) < DagNr(y); });
    return std::move(liste_);
}

CycleVector<TDato> OpbygGraenseDatoer(int person, int civilstand,
                                      CycleVector<BevOverblik>* overblik) {
    GraenseDatoSamler samler(person, civilstand, overblik);
    TAktieAll& a = AktieBlok();
    for (int i = 0; i < a.NumberOfAktier; ++i) {
        // The first records of the next share are asked for while this one is walked.
        if (i + 1 < a.NumberOfAktier) {
            const TAktieRec& naeste = a.Aktie(i + 1);
            const int m = std::min(AntalBev(naeste), kFrem);
            for (int j = 0; j < m; ++j) HentFrem(&naeste.Bev[static_cast<std::size_t>(j)]);
        }
        samler.Tag(i, a.Aktie(i));
    }
    return samler.Liste();
}

void SaetKurs19930519(const TAktieRec& aktie, TGraenseRec& graense) {
    if (aktie.K190593 > 0 && AntalVaerdier(graense) > 0 &&
        DatoNoegle(graense.Vaerdier[0].GraenseDato) == DatoNoegle(D19930519())) {
        graense.Vaerdier[0].GraenseKurs = aktie.K190593;
    }
}

bool HarBevagelseAf(const TAktieRec& aktie, int person) {
    const int n = AntalBev(aktie);
    for (int j = 0; j < n; ++j) {
        if (aktie.Bev[static_cast<std::size_t>(j)].Person == person) return true;
    }
    return false;
}

bool HarAfgangEllerPrincip(const TAktieRec& aktie, int person) {
    if (aktie.Beregningsprincip.ErLagerprincip(person, AktieBlok().TilAar)) return true;
    const int n = AntalBev(aktie);
    for (int j = 0; j < n; ++j) {
        const TBevagelseAktieRec& b = aktie.Bev[static_cast<std::size_t>(j)];
        if (b.Person == person && b.AntStyk < 0) return true;
    }
    return false;
}

void BeregnAarlAktie(int civilstand) {
    ParGraenseOgAarligOpl(1, 0);
    if (civilstand == kSamlevende) ParGraenseOgAarligOpl(1, 1);
}

void OmbygGraenser(int person, int civilstand, const CycleVector<TDato>& datoer) {
    TjekPerson(person, "graenseperson");
    CycleVector<TGraenseRec>& graenser = AktieBlok().Graenser[person];
    const bool behold =
        !graenser.empty() &&
        ((person == 0 && civilstand != kSamlevende && NogenHarAfgangEllerPrincip(person, true)) ||
         (civilstand == kSamlevende && NogenHarAfgangEllerPrincip(person, false)));
    if (!behold) {
        graenser.clear();
        return;
    }
    std::unordered_set<std::uint64_t> liste;
    for (const TDato& d : datoer) liste.insert(DatoNoegle(d));
    for (TGraenseRec& g : graenser) {
        // The values dated on the list move up in their order; the rest are cut off.
        const auto n = static_cast<std::size_t>(AntalVaerdier(g));
        std::size_t beholdt = 0;
        for (std::size_t v = 0; v < n; ++v) {
            if (liste.count(DatoNoegle(g.Vaerdier[v].GraenseDato)) == 0) continue;
            if (beholdt != v) g.Vaerdier[beholdt] = g.Vaerdier[v];
            ++beholdt;
        }
        g.Vaerdier.resize(beholdt);
        g.NGrDato = static_cast<std::int32_t>(beholdt);
    }
}

namespace {

// The limit records and the shares in code order, by key: codes are compared by their keys,
// which order as KodeSammenlign does.
struct CodeOrder {
    CycleVector<int> Shares;          // the share indexes in code order
    CycleVector<CodeKey> ShareKeys;   // by share index
    CycleVector<CodeKey> RecordKeys;  // by record, the records sorted
};

// First phase: the records put in code order, without placeholders and empty codes (records of
// gone shares), and the shares in code order (the caller sends them so; sorting keeps the
// result the same when it does not).
CodeOrder SortByCode(TAktieAll& a, CycleVector<TGraenseRec>& graenser) {
    SorterGraenser(graenser);
    graenser.erase(std::remove_if(graenser.begin(), graenser.end(), ErPladsholderEllerTom),
                   graenser.end());

    CodeOrder order;
    CycleVector<int>& orden = order.Shares;
    orden.resize(static_cast<std::size_t>(a.NumberOfAktier));
    std::iota(orden.begin(), orden.end(), 0);
    order.ShareKeys.resize(orden.size());
    for (std::size_t i = 0; i < orden.size(); ++i)
        order.ShareKeys[i] = MakeCodeKey(a.Aktie(static_cast<std::int64_t>(i)).Kode);
    order.RecordKeys.resize(graenser.size());
    for (std::size_t r = 0; r < graenser.size(); ++r)
        order.RecordKeys[r] = MakeCodeKey(graenser[r].AktFond);
    const auto kodeFoer = [&](int x, int y) {
        return order.ShareKeys[static_cast<std::size_t>(x)] <
               order.ShareKeys[static_cast<std::size_t>(y)];
    };
    if (!std::is_sorted(orden.begin(), orden.end(), kodeFoer))
        std::stable_sort(orden.begin(), orden.end(), kodeFoer);
    return order;
}

// Second phase: the records and the shares walked side by side, both in code order, into a new
// list: a record whose code no walked share with movements has is left behind; a walked share
// with movements keeps its first record, completed with the list dates before 2006 it lacks,
// or gets a new one. With each record goes, in aktieAf, the share whose movements it counts:
// the first share of its code in share order. Returns the values and records added.
int MatchRecordsToShares(TAktieAll& a, int civilstand, int person, const CycleVector<TDato>& datoer,
                         const CycleVector<BevOverblik>* overblik, const CodeOrder& order,
                         CycleVector<TGraenseRec>& graenser, CycleVector<int>& aktieAf) {
    const CycleVector<int>& orden = order.Shares;
    const CycleVector<CodeKey>& graenseNoegle = order.RecordKeys;
    const auto noegle = [&](int i) -> const CodeKey& {
        return order.ShareKeys[static_cast<std::size_t>(i)];
    };
    int tilfoejet = 0;

    // The list dates before 2006 that a record must hold; the place of each date's key, so
    // that a record's dates are marked in one pass over its values.
    const std::int64_t n01012006 = DagNr(D01012006());
    std::unordered_map<std::uint64_t, std::size_t> pladsAf;
    pladsAf.reserve(datoer.size());
    CycleVector<std::size_t> plads(datoer.size());
    CycleVector<std::int64_t> dag(datoer.size());
    for (std::size_t k = 0; k < datoer.size(); ++k) {
        plads[k] = pladsAf.try_emplace(DatoNoegle(datoer[k]), k).first->second;
        dag[k] = DagNr(datoer[k]);
    }
    CycleVector<std::size_t> harRunde(datoer.size(), 0);  // the record round that holds the key
    std::size_t runde = 0;

    CycleVector<TGraenseRec> nye;
    nye.reserve(graenser.size());
    aktieAf.clear();
    aktieAf.reserve(graenser.size());
    const std::size_t antal = graenser.size();
    std::size_t r = 0;
    int foersteAfKoden = 0;
    for (std::size_t q = 0; q < orden.size(); ++q) {
        const int i = orden[q];
        const TAktieRec& s = a.Aktie(i);
        if (q == 0 || !(noegle(orden[q - 1]) == noegle(i))) foersteAfKoden = i;
        if (s.BorsNot != 1) continue;
        if (civilstand == kSamlevende) {
            // The walk that listed the dates saw exactly the person's movements of a listed share.
            const BevOverblik* set =
                overblik != nullptr && static_cast<std::size_t>(i) < overblik->size()
                    ? &(*overblik)[static_cast<std::size_t>(i)]
                    : nullptr;
            const bool afgangEllerPrincip =
                set != nullptr && set->Udfyldt
                    ? set->HarAfgang || s.Beregningsprincip.ErLagerprincip(person, a.TilAar)
                    : HarAfgangEllerPrincip(s, person);
            if (!afgangEllerPrincip) continue;
        }
        const bool harBev = s.NBev > 0;
        while (r < antal && graenseNoegle[r] < noegle(i)) ++r;
        if (r < antal && graenseNoegle[r] == noegle(i)) {
            if (!harBev) {
                while (r < antal && graenseNoegle[r] == noegle(i)) ++r;
                continue;
            }
            // Complete the record with the list dates before 2006 that it lacks.
            TGraenseRec& g = graenser[r++];
            g.Vaerdier.resize(static_cast<std::size_t>(AntalVaerdier(g)));
            ++runde;
            for (const TDekGranseVardiRec& vr : g.Vaerdier) {
                const auto it = pladsAf.find(DatoNoegle(vr.GraenseDato));
                if (it != pladsAf.end()) harRunde[it->second] = runde;
            }
            bool nyVaerdi = false;
            for (std::size_t k = 0; k < datoer.size(); ++k) {
                if (dag[k] >= n01012006 || harRunde[plads[k]] == runde) continue;
                TDekGranseVardiRec vr{};
                vr.GraenseDato = datoer[k];
                g.Vaerdier.push_back(vr);
                ++tilfoejet;
                nyVaerdi = true;
            }
            g.NGrDato = static_cast<std::int32_t>(g.Vaerdier.size());
            if (nyVaerdi) SorterVaerdier(g);
            nye.push_back(std::move(g));
            aktieAf.push_back(foersteAfKoden);
        } else if (harBev) {
            TGraenseRec g;
            KopierTekst(g.AktFond, s.Kode);
            const std::int64_t foersteBev = s.Bev.empty() ? 0 : DagNr(s.Bev[0].Dato);
            g.Vaerdier.reserve(datoer.size());
            for (std::size_t k = 0; k < datoer.size(); ++k) {
                TDekGranseVardiRec vr{};
                vr.GraenseDato = datoer[k];
                vr.GraenseKurs = foersteBev > dag[k] ? 100.0 : 0.0;
                g.Vaerdier.push_back(vr);
            }
            g.NGrDato = static_cast<std::int32_t>(g.Vaerdier.size());
            nye.push_back(std::move(g));
            aktieAf.push_back(foersteAfKoden);
            ++tilfoejet;
        }
    }
    graenser = std::move(nye);
    return tilfoejet;
}

// Third phase: the holding of each record's share (aktieAf) counted at every limit date of the
// record; a date with nothing held gets price and unit size 100. True when the holdings
// counted sum to another total than the records held before.
bool CountHoldings(TAktieAll& a, int civilstand, int person,
                   const CycleVector<BevOverblik>* overblik, const CycleVector<int>& aktieAf,
                   CycleVector<TGraenseRec>& graenser) {
    double sumFoer = 0.0, sumEfter = 0.0;
    Beholdningsfoelger beholdning;
    CycleVector<std::int64_t> vaerdiDag;
    for (std::size_t k = 0; k < graenser.size(); ++k) {
        TGraenseRec& g = graenser[k];
        g.Vaerdier.resize(static_cast<std::size_t>(AntalVaerdier(g)));
        g.NGrDato = static_cast<std::int32_t>(g.Vaerdier.size());
        vaerdiDag.resize(g.Vaerdier.size());
        std::int64_t senest = std::numeric_limits<std::int64_t>::min();
        for (std::size_t v = 0; v < g.Vaerdier.size(); ++v) {
            vaerdiDag[v] = DagNr(g.Vaerdier[v].GraenseDato);
            senest = std::max(senest, vaerdiDag[v]);
        }
        const auto i = static_cast<std::size_t>(aktieAf[k]);
        const std::int64_t tidligst = overblik != nullptr && i < overblik->size()
                                          ? (*overblik)[i].Tidligst
                                          : std::numeric_limits<std::int64_t>::min();
        beholdning.Fyld(a.Aktie(aktieAf[k]), person, civilstand, senest, tidligst);
        for (std::size_t v = 0; v < g.Vaerdier.size(); ++v) {
            TDekGranseVardiRec& vr = g.Vaerdier[v];
            double stkStr = vr.GraenseStkStr;
            const double holdt = beholdning.Beholdning(vaerdiDag[v], stkStr);
            sumFoer += vr.GraenseNom;
            vr.GraenseNom = holdt;
            sumEfter += holdt;
            if (holdt == 0) {
                vr.GraenseKurs = 100.0;
                vr.GraenseStkStr = 100.0;
            } else {
                vr.GraenseStkStr = stkStr;
            }
        }
        SorterVaerdier(g);
    }
    return sumFoer != sumEfter;
}

}  // namespace

int OpdaterGraenseVaerdier(int civilstand, int person, const CycleVector<TDato>& datoer,
                           const CycleVector<BevOverblik>* overblik) {
    TjekPerson(person, "graenseperson");
    TAktieAll& a = AktieBlok();
    CycleVector<TGraenseRec>& graenser = a.Graenser[person];

    std::int64_t foer = 0;
    for (const TGraenseRec& g : graenser) foer += AntalVaerdier(g);

    const CodeOrder order = SortByCode(a, graenser);
    CycleVector<int> aktieAf;
    const int tilfoejet =
        MatchRecordsToShares(a, civilstand, person, datoer, overblik, order, graenser, aktieAf);
    const bool sumAendret = CountHoldings(a, civilstand, person, overblik, aktieAf, graenser);

    std::int64_t efter = 0;
    for (const TGraenseRec& g : graenser) efter += AntalVaerdier(g);
    return (efter != foer || tilfoejet > 0 || sumAendret) ? 1 : 0;
}

int BeregnGranseKontrol(int civilstand) {
    TAktieAll& a = AktieBlok();
    for (int i = 0; i < a.NumberOfAktier; ++i) {
        const TAktieRec& s = a.Aktie(i);
        if (s.NBev > 0 && s.NAarl == 0) {
            BeregnAarlAktie(civilstand);
            break;
        }
    }
    if (a.Beskatning == bSelskab) return 0;

    // Person 1 stands for the household unless the two are cohabiting; then each person is
    // controlled on its own and a change of either is reported.
    int resultat = 0;
    const int sidstePerson = civilstand == kSamlevende ? 1 : 0;
    for (int p = 0; p <= sidstePerson; ++p) {
        const bool begge = civilstand != kSamlevende;
        const bool koeres =
            NogenNoteretHarBevagelse(p, begge) && NogenHarAfgangEllerPrincip(p, begge);
        if (!koeres) {
            a.Graenser[p].clear();
            continue;
        }
        ParGraenseOgAarligOpl(0, p);
        CycleVector<BevOverblik> overblik;
        const CycleVector<TDato> datoer = OpbygGraenseDatoer(p, civilstand, &overblik);
        OmbygGraenser(p, civilstand, datoer);
        if (OpdaterGraenseVaerdier(civilstand, p, datoer, &overblik) != 0) resultat = 1;
        ParGraenseOgAarligOpl(1, p);
    }
    if (civilstand != kSamlevende) a.Graenser[1].clear();
    return resultat;
}

}  // namespace lyro::calc
