// Transfer of the share limits and their read-back.
#include "calclib/ro2009.h"
#include "calclib/src/cycle_memory.h"
#include "calclib/src/dates.h"
#include "calclib/src/errors.h"
#include "calclib/src/globals.h"
#include "calclib/src/transfer.h"

using namespace lyro;
using namespace lyro::calc;

namespace {

// Keeps the share limits of each person as a list of records, each with its own list of dated
// values, and hands them back on request. Transfer goes from the outside in: the count sizes a
// person's list, a limit record sizes its value list, and the values then fill the slots. Each of
// the first two steps empties what lay below it, so repeating one means sending the inner parts
// again. Both directions find a limit through the same person and index checks.
TGraenseRec& Graense(TAktieAll& a, std::int32_t p, std::int32_t n) {
    CycleVector<TGraenseRec>& liste = a.Graenser[TjekPerson(p, "grænse")];
    TjekIndeks(n, static_cast<std::int64_t>(liste.size()), "grænse");
    return liste[static_cast<std::size_t>(n)];
}

// The smaller of the announced count and the stored list length, so an index below it is valid for
// both.
std::int64_t AntalOverfoerteVaerdier(const TGraenseRec& g) {
    return std::min<std::int64_t>(g.NGrDato, static_cast<std::int64_t>(g.Vaerdier.size()));
}

}  // namespace

namespace lyro::calc {

void OverFoer_TGraensePerson(std::int32_t p, std::int32_t count) {
    TAktieAll& a = AktieBlok();
    TjekPerson(p, "grænseperson");
    TjekAntal(count, "grænser");
    a.Graenser[p].assign(static_cast<std::size_t>(count), TGraenseRec{});
}

void OverFoer_TGraenseRec(std::int32_t p, std::int32_t n, const TDekGraenseRec* rec) {
    const TDekGraenseRec& r = TjekPeger(rec, "TDekGraenseRec");
    TGraenseRec& g = Graense(AktieBlok(), p, n);
    // Checked before the stored limit is cleared, so a refused count leaves the old limit as it
    // was.
    TjekAntal(r.NGrDato, "NGrDato");
    g = TGraenseRec{};
    KopierTekst(g.AktFond, r.AktFond);
    g.NGrDato = r.NGrDato;
    g.AvanceIndgangsvrdiFaktisk = r.AvanceIndgangsvrdiFaktisk;
    // A value that is never sent reads back as this record, with the date from TomDato().
    TDekGranseVardiRec tom{};
    tom.GraenseDato = TomDato();
    g.Vaerdier.assign(static_cast<std::size_t>(r.NGrDato), tom);
}

// The value index v comes before the limit index n here, while Modtag_TGranseVardiRec takes n
// before v.
void OverFoer_TGranseVardiRec(std::int32_t p, std::int32_t v, std::int32_t n,
                              const TDekGranseVardiRec* rec) {
    const TDekGranseVardiRec& r = TjekPeger(rec, "TDekGranseVardiRec");
    TGraenseRec& g = Graense(AktieBlok(), p, n);
    TjekIndeks(v, AntalOverfoerteVaerdier(g), "grænseværdi");
    TDekGranseVardiRec& ud = g.Vaerdier[static_cast<std::size_t>(v)];
    ud = r;
    // The record is copied whole, so the last byte of the date is set to zero to end the text
    // inside its field.
    ud.GraenseDato.Tekst[sizeof(TDato) - 1] = '\0';
}

std::int32_t Modtag_TGraensePerson(std::int32_t p) {
    TjekPerson(p, "grænseperson");
    // A missing share block is answered with 0 limits, but the person index is checked either way.
    TAktieAll* a = AktieBlokHvis();
    if (a == nullptr) return 0;
    return static_cast<std::int32_t>(a->Graenser[p].size());
}

void Modtag_TGraenseRec(TDekGraenseRec* out, std::int32_t p, std::int32_t n) {
    TDekGraenseRec& ud = TjekPeger(out, "TDekGraenseRec");
    const TGraenseRec& g = Graense(AktieBlok(), p, n);
    ud = TDekGraenseRec{};
    KopierTekst(ud.AktFond, g.AktFond);
    ud.NGrDato = g.NGrDato;
    ud.AvanceIndgangsvrdiFaktisk = g.AvanceIndgangsvrdiFaktisk;
}

void Modtag_TGranseVardiRec(TDekGranseVardiRec* out, std::int32_t p, std::int32_t n,
                            std::int32_t v) {
    TDekGranseVardiRec& ud = TjekPeger(out, "TDekGranseVardiRec");
    const TGraenseRec& g = Graense(AktieBlok(), p, n);
    TjekIndeks(v, AntalOverfoerteVaerdier(g), "grænseværdi");
    ud = g.Vaerdier[static_cast<std::size_t>(v)];
}

}  // namespace lyro::calc
