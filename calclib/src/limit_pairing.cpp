// Pairing of the 31 December limit values with the shares' annual rows.
#include "calclib/src/limit_pairing.h"

#include <algorithm>

#include "calclib/src/dates.h"
#include "calclib/src/errors.h"
#include "calclib/src/globals.h"
#include "calclib/src/share_limits.h"

namespace lyro::calc {

namespace {

bool Er31December(const TDato& d) {
    return !ErTomTekst(d) && DagAf(d) == 31 && MaanedAf(d) == 11;
}

// The first of the share's annual rows with that date and owner; nullptr when none.
TDekAarligOplAktieRec* FindRaekke(TAktieRec& aktie, const TDato& dato, int person) {
    const std::size_t n =
        std::min(aktie.Aarl.size(), static_cast<std::size_t>(std::max(aktie.NAarl, 0)));
    for (std::size_t r = 0; r < n; ++r) {
        TDekAarligOplAktieRec& raekke = aktie.Aarl[r];
        if (raekke.Ejer == person && SammenlignDato(raekke.Dato, dato) == 0) return &raekke;
    }
    return nullptr;
}

}  // namespace

void ParGraenseOgAarligOpl(int flag, int person) {
    TjekPerson(person, "grænseparring");
    TAktieAll& a = AktieBlok();
    CycleVector<TGraenseRec>& graenser = a.Graenser[person];
    // The pairing changes values and prices only, never a limit's code.
    CodeIndex koder;
    koder.Build(graenser.size(), [&](std::size_t g) { return graenser[g].AktFond; });
    for (std::int32_t i = 0; i < a.NumberOfAktier; ++i) {
        TAktieRec& aktie = a.Aktie(i);
        for (const std::uint32_t g : koder.Positions(aktie.Kode)) {
            TGraenseRec& graense = graenser[g];
            const std::size_t nv = std::min(graense.Vaerdier.size(),
                                            static_cast<std::size_t>(std::max(graense.NGrDato, 0)));
            for (std::size_t v = 0; v < nv; ++v) {
                TDekGranseVardiRec& vaerdi = graense.Vaerdier[v];
                if (!Er31December(vaerdi.GraenseDato)) continue;
                TDekAarligOplAktieRec* raekke = FindRaekke(aktie, vaerdi.GraenseDato, person);
                // Without a row there is no year-end price (a price of 0): as with a row
                // whose price is 0, the value keeps the price it has.
                if (raekke == nullptr) continue;
                if (raekke->Kurs == 0) {
                    raekke->Kurs = vaerdi.GraenseKurs;
                } else {
                    vaerdi.GraenseKurs = 0.01 * raekke->ValKursUdb * raekke->Kurs;
                }
            }
            if (flag == 0) SaetKurs19930519(aktie, graense);
        }
    }
}

}  // namespace lyro::calc
