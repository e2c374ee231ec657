// Read-back of annual rows and sale lines.
#include "calclib/src/readback.h"

#include <cstring>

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

TPersonSalg* Salg(std::int32_t salgType, std::int32_t person) {
    const int p = TjekPerson(person, "salg");
    if (salgType == 0) {
        TAktieAll* a = AktieBlokHvis();
        if (a == nullptr) return nullptr;
        if (a->FraAar == 0) a->FraAar = 1900;
        if (a->TilAar == 0) a->TilAar = kIndkomstAar;
        return &a->Salg[p];
    }
    TObligationAll* o = ObligationsBlokHvis();
    if (o == nullptr) return nullptr;
    if (o->FraAar == 0) o->FraAar = 1900;
    if (o->TilAar == 0) o->TilAar = kIndkomstAar;
    return &o->Salg[p];
}

// A position among the sale lines of a person: TSalgRec r, sale s, line l.
struct Position {
    std::size_t R = 0, S = 0, L = 0;
};

// Walks the lines of every sale of every TSalgRec of the paper, in order, from `fra` on;
// stops when `besoeg` (line, position) returns true.
template <class F>
void GennemgaaLinier(const TPersonSalg& ps, const char (&isin)[13], Position fra, F besoeg) {
    const std::size_t np =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(0, ps.Antal)), ps.Papirer.size());
    for (std::size_t r = fra.R; r < np; ++r) {
        const TSalgRec& rec = ps.Papirer[r];
        if (!SammeTekst(rec.Isin, isin, sizeof(rec.Isin))) continue;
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
void GennemgaaLinier(const TPersonSalg& ps, const char (&isin)[13], F besoeg) {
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
    const TPersonSalg* ps = Salg(r.SalgType, r.Person);
    if (ps == nullptr) return 0;
    std::int32_t antal = 0;
    GennemgaaLinier(*ps, isin, [&antal](const TDekSalgLinie&) {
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
    const TPersonSalg* ps = Salg(r.SalgType, r.Person);
    if (ps == nullptr) Fejl("Ingen salgslinier: blokken er ikke oprettet");
    Markoer& m = SidsteLaesning();
    const bool fortsaet = m.Version == SalgsVersion() && m.Salg == ps && index == m.Index &&
                          SammeTekst(m.Isin, isin, sizeof(isin));
    std::int32_t nr = fortsaet ? index : 0;
    bool fundet = false;
    Position pos;
    GennemgaaLinier(*ps, isin, fortsaet ? m.Pos : Position{},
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
        m.Salg = ps;
        KopierTekst(m.Isin, isin);
        m.Index = index + 1;
        m.Pos = Position{pos.R, pos.S, pos.L + 1};
    }
    if (!fundet) Fejl("Salgslinie findes ikke: " + std::to_string(index));
}

}  // namespace lyro::calc
