// Read-back of annual rows and sale lines.
#include "calclib/src/readback.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "calclib/ro2009.h"
#include "calclib/src/errors.h"
#include "calclib/src/globals.h"

using namespace lyro;
using namespace lyro::calc;

namespace {

// Visible annual rows: only the rows the post-processing built (a paper whose last movement
// never arrived has none, so the caller keeps its own records).
int SynligeRaekker(bool efterbehandlet, std::int32_t nAarl, std::size_t plads) {
    if (!efterbehandlet) return 0;
    return static_cast<int>(std::min<std::int64_t>(nAarl, static_cast<std::int64_t>(plads)));
}

template <class Papir>
int SynligeRaekker(const Papir& papir) {
    return SynligeRaekker(papir.Efterbehandlet, papir.NAarl, papir.Aarl.size());
}

// Copies visible annual row k of the paper; the index is checked.
template <class Rec, class Papir>
void ModtagRaekke(Rec& ud, const Papir& papir, std::int32_t k) {
    TjekIndeks(k, SynligeRaekker(papir), "årlig oplysning");
    ud = papir.Aarl[static_cast<std::size_t>(k)];
}

// The sales of a person with the slot of their code index (shares 0 and 1, bonds 2 and 3).
struct PersonSalg {
    TPersonSalg* Salg = nullptr;
    int Plads = 0;
};

PersonSalg Salg(std::int32_t salgType, std::int32_t person) {
    const int p = TjekPerson(person, "salg");
    if (salgType == 0) {
        TAktieAll* a = AktieBlokHvis();
        if (a == nullptr) return {};
        if (a->FraAar == 0) a->FraAar = 1900;
        if (a->TilAar == 0) a->TilAar = kIndkomstAar;
        return {&a->Salg[p], p};
    }
    TObligationAll* o = ObligationsBlokHvis();
    if (o == nullptr) return {};
    if (o->FraAar == 0) o->FraAar = 1900;
    if (o->TilAar == 0) o->TilAar = kIndkomstAar;
    return {&o->Salg[p], 2 + p};
}

// A position among the sale lines of a person: TSalgRec r, sale s, line l.
struct Position {
    std::size_t R = 0, S = 0, L = 0;
};

// The records of a person's sales by paper code, so that reading every paper's lines does not
// compare every record's code for each paper. Rebuilt when the sales change (a new
// SalgsVersion: sizing sales anew, naming a record's paper, releasing the blocks).
struct SalgsKoder {
    std::uint64_t Version = 0;
    const TPersonSalg* Salg = nullptr;
    const TSalgRec* Data = nullptr;
    std::size_t Antal = 0;
    CodeIndex Koder;
};

SalgsKoder (&Pladser())[4] {
    static SalgsKoder pladser[4];
    return pladser;
}

const CodeIndex& KoderAf(const PersonSalg& ps, std::size_t np) {
    SalgsKoder& k = Pladser()[ps.Plads];
    if (k.Version != SalgsVersion() || k.Salg != ps.Salg || k.Data != ps.Salg->Papirer.data() ||
        k.Antal != np) {
        k.Koder.Build(np, [&](std::size_t r) { return ps.Salg->Papirer[r].Isin; });
        k.Version = SalgsVersion();
        k.Salg = ps.Salg;
        k.Data = ps.Salg->Papirer.data();
        k.Antal = np;
    }
    return k.Koder;
}

// The records counted: Antal, at most as many as there are.
std::size_t AntalPapirer(const TPersonSalg& ps) {
    return std::min<std::size_t>(static_cast<std::size_t>(std::max(0, ps.Antal)),
                                 ps.Papirer.size());
}

// The line at p when p lies within the counted records, sales and lines; nullptr otherwise.
const TDekSalgLinie* LinieVed(const TPersonSalg& ps, const Position& p) {
    if (p.R >= AntalPapirer(ps)) return nullptr;
    const TSalgRec& rec = ps.Papirer[p.R];
    if (p.S >= std::min<std::size_t>(static_cast<std::size_t>(std::max(0, rec.AntalSalg)),
                                     rec.Salg.size()))
        return nullptr;
    const TSalgDato& sd = rec.Salg[p.S];
    if (p.L >= std::min<std::size_t>(static_cast<std::size_t>(std::max(0, sd.AntalLinier)),
                                     sd.Linier.size()))
        return nullptr;
    return &sd.Linier[p.L];
}

// Walks the lines of every sale of every TSalgRec of the paper, in order, from `fra` on;
// stops when `besoeg` (line, position) returns true.
template <class F>
void GennemgaaLinier(const PersonSalg& ps, const char (&isin)[13], Position fra, F besoeg) {
    const std::size_t np = AntalPapirer(*ps.Salg);
    const std::span<const std::uint32_t> med = KoderAf(ps, np).Positions(isin);
    for (auto it = std::lower_bound(med.begin(), med.end(), fra.R); it != med.end(); ++it) {
        const std::size_t r = *it;
        const TSalgRec& rec = ps.Salg->Papirer[r];
        const std::size_t ns = std::min<std::size_t>(
            static_cast<std::size_t>(std::max(0, rec.AntalSalg)), rec.Salg.size());
        for (std::size_t s = r == fra.R ? fra.S : 0; s < ns; ++s) {
            const TSalgDato& sd = rec.Salg[s];
            const std::size_t nl = std::min<std::size_t>(
                static_cast<std::size_t>(std::max(0, sd.AntalLinier)), sd.Linier.size());
            for (std::size_t l = (r == fra.R && s == fra.S) ? fra.L : 0; l < nl; ++l) {
                if (besoeg(sd.Linier[l], Position{r, s, l})) return;
            }
        }
    }
}

template <class F>
void GennemgaaLinier(const PersonSalg& ps, const char (&isin)[13], F besoeg) {
    GennemgaaLinier(ps, isin, Position{},
                    [&](const TDekSalgLinie& linie, const Position&) { return besoeg(linie); });
}

// Where the next line of a reading in order lies, so that reading every line of a paper
// does not walk from the first line for each one. Valid while the sales are unchanged.
struct Markoer {
    std::uint64_t Version = 0;
    const TPersonSalg* Salg = nullptr;
    char Isin[13] = {};
    std::int32_t Index = -1;  // the line number the position holds
    Position Pos;
};

Markoer& SidsteLaesning() {
    static Markoer m;
    return m;
}

}  // namespace

namespace lyro::calc {

void GlemSalgsKoder() {
    for (SalgsKoder& k : Pladser()) k = SalgsKoder{};
}

std::int32_t Count_AarligOplAkt(std::int32_t i) {
    TAktieAll* a = AktieBlokHvis();
    if (a == nullptr) return 0;
    return SynligeRaekker(a->Aktie(i));
}

void Modtag_TAarligOplAktieRec(TDekAarligOplAktieRec* out, std::int32_t i, std::int32_t k) {
    TDekAarligOplAktieRec& ud = TjekPeger(out, "TDekAarligOplAktieRec");
    ModtagRaekke(ud, AktieBlok().Aktie(i), k);
}

std::int32_t Count_AarligOplObligation(std::int32_t i) {
    TObligationAll* o = ObligationsBlokHvis();
    if (o == nullptr) return 0;
    return SynligeRaekker(o->Obligation(i));
}

void Modtag_TAarligOplObligationRec(TDekAarligOplOblRec* out, std::int32_t i, std::int32_t k) {
    TDekAarligOplOblRec& ud = TjekPeger(out, "TDekAarligOplOblRec");
    ModtagRaekke(ud, ObligationsBlok().Obligation(i), k);
}

std::int32_t Count_SalgsLinier(const TDekCountSalgsLinier* rec) {
    const TDekCountSalgsLinier& r = TjekPeger(rec, "TDekCountSalgsLinier");
    char isin[13];
    KopierTekst(isin, r.ISINKode);
    const PersonSalg ps = Salg(r.SalgType, r.Person);
    if (ps.Salg == nullptr) return 0;
    std::int32_t antal = 0;
    // The caller reads the lines it counted next, one by one. On a large customer the lines of
    // a paper left the cache while later papers were computed: each one is asked for now, so
    // that it is at hand when it is read.
    GennemgaaLinier(ps, isin, [&antal](const TDekSalgLinie& linie) {
        __builtin_prefetch(&linie);
        ++antal;
        return false;
    });
    return antal;
}

void Modtag_SalgsLinier(TDekSalgLinie* out, const TDekModtagSalgsLinier* rec) {
    TDekSalgLinie& ud = TjekPeger(out, "TDekSalgLinie");
    const TDekModtagSalgsLinier& r = TjekPeger(rec, "TDekModtagSalgsLinier");
    char isin[13];
    KopierTekst(isin, r.ISINKode);
    const std::int32_t index = r.Index;
    const PersonSalg ps = Salg(r.SalgType, r.Person);
    if (ps.Salg == nullptr) Fejl("Ingen salgslinier: blokken er ikke oprettet");
    Markoer& m = SidsteLaesning();
    // Both codes are copied with KopierTekst, which clears the bytes after the text: equal bytes
    // are equal codes.
    const bool fortsaet = m.Version == SalgsVersion() && m.Salg == ps.Salg && index == m.Index &&
                          std::memcmp(m.Isin, isin, sizeof(isin)) == 0;
    // Reading on in the same sale: the line is the one after the last.
    if (fortsaet) {
        if (const TDekSalgLinie* linie = LinieVed(*ps.Salg, m.Pos)) {
            ud = *linie;
            m.Index = index + 1;
            ++m.Pos.L;
            return;
        }
    }
    std::int32_t nr = fortsaet ? index : 0;
    bool fundet = false;
    Position pos;
    GennemgaaLinier(ps, isin, fortsaet ? m.Pos : Position{},
                    [&](const TDekSalgLinie& linie, const Position& p) {
                        if (nr++ == index) {
                            ud = linie;
                            fundet = true;
                            pos = p;
                        }
                        return fundet;
                    });
    if (fundet) {
        m.Version = SalgsVersion();
        m.Salg = ps.Salg;
        KopierTekst(m.Isin, isin);
        m.Index = index + 1;
        m.Pos = Position{pos.R, pos.S, pos.L + 1};
    }
    if (!fundet) Fejl("Salgslinie findes ikke: " + std::to_string(index));
}

}  // namespace lyro::calc
