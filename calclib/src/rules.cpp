/*
 * Answers yes-or-no questions about papers and holdings and looks up annual rows. The three-year
 * test weighs sale date, acquisition date, listing, type and taxpayer, and leaves its answer in
 * the holding as well as returning it.
 */
#include "calclib/src/rules.h"

#include <algorithm>

namespace lyro::calc {

int ErUdenlandsk(const char* kode) {
    if (kode != nullptr && kode[0] == 'D' && kode[1] == 'K') return 0;
    return 1;
}

int OpfylderTreAarsRegel(TBevagelseAktieRec& h, const TAktieRec& s, const TDato& t, int beskatning,
                         int flag2005) {
    static const TDato k31122005 = Dato("31122005");
    static const TDato k17111993 = Dato("17111993");
    static const TDato k18111990 = Dato("18111990");
    auto efter = [](const TDato& a, const TDato& b) { return SammenlignDato(a, b) == -1; };

    h.TreAarsFlag = 0;
    const TDato& a = h.OrgDato;
    const int aar = HeleAarMellem(a, t);
    const bool tegningsret = h.Type == aktTegningsRet || h.Type == aktTegnTilkb;
    int r = 0;
    // The first matching branch decides, so a sold-out holding gives 0 even when its type is
    // aktNaering.
    if (h.NomRest <= 0) {
        r = 0;
    } else if (h.Person >= 0 && h.Person <= 1 &&
               s.Beregningsprincip.OmfatterDato(h.Person, h.Dato) != 0) {
        r = 0;
    } else if (h.Type == aktNaering) {
        r = 1;
    } else if (beskatning == bPerson && s.BorsNot == 1) {
        if (efter(t, k31122005) && tegningsret) {
            r = 0;
        } else if (aar >= 3) {
            r = (flag2005 != 0 || efter(a, k31122005)) ? 1 : 0;
        } else if (!efter(t, k31122005)) {
            r = 0;
        } else {
            r = (flag2005 != 0 || efter(a, k31122005)) ? 1 : 0;
        }
    } else if (beskatning == bPerson) {
        // A sale after 17 November 1993 counts whatever the years held; one on that day still
        // needs three whole years.
        r = (efter(t, k17111993) || aar >= 3) ? 1 : 0;
    } else {
        if (efter(t, k31122005) && s.BorsNot == 1 && tegningsret) {
            r = 0;
        } else if (s.AktFlag12 == 0) {
            r = 1;
        } else {
            r = efter(a, k18111990) ? 1 : 0;
        }
    }
    h.TreAarsFlag = r;
    return r;
}

int FindAarligOplEjer(const TAktieRec& s, int person) {
    const int n = std::min<int>(s.NAarl, static_cast<int>(s.Aarl.size()));
    // With NAarl 0 this stays -1, so the result must be checked before it is used as an index.
    int fundet = s.NAarl - 1;
    for (int k = 0; k < n; ++k) {
        if (s.Aarl[static_cast<std::size_t>(k)].Ejer == person) fundet = k;
    }
    return fundet;
}

}  // namespace lyro::calc
