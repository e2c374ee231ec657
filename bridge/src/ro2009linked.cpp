// The table of the linked calculation library: every entry is the library's own export.
#include "bridge/ro2009api.h"
#include "calclib/ro2009.h"

namespace lyro {

// The table is built once, on the first call, and each caller gets a reference to that same
// constant object, which lasts until the program ends. Callers can keep the reference and need not
// copy the table.
const RO2009Api& LinkedRO2009Api() {
    // The entries are matched by position and carry no names, so their order has to follow the
    // declaration of RO2009Api. Two exports with the same signature that trade places would still
    // compile, and a call through the table would then reach the wrong one. A new export therefore
    // goes in at the same place here and in the declaration.
    static const RO2009Api api{
        _CreateGlobals,
        _FreeGlobals,
        _PrepareOverFoersel_TAktier,
        _PrepareOverFoersel_TObligation,
        _OverFoer_TAktieRec,
        _OverFoer_TBevagelseAktRec,
        _OverFoer_TAarligOplAktRec,
        _OverFoer_TAktieModificeretLagerprincipKurser,
        _OverFoer_TObligationRec,
        _OverFoer_TBevagelseObligationRec,
        _OverFoer_TAarligOplObligationRec,
        _OverFoer_TOblModificeretLagerprincipKurser,
        _OverFoer_TGraensePerson,
        _OverFoer_TGraenseRec,
        _OverFoer_TGranseVardiRec,
        _BeregnNyeStykvaerdier,
        _BeregnAarlAktie,
        _BeregnGranseKontrol,
        _BeregnAktieAvance,
        _BeregnSimAvance,
        _BeregnStatusAktie,
        _BeregnOvsOgNoteAktie,
        _BeregnNoteRegnskabAktie,
        _BeregnTotalOvsAktie,
        _BeregnAarlObligation,
        _BeregnAvanceObligation,
        _BeregnStatusObligation,
        _BeregnOvsOgNoteObligation,
        _BeregnNoteRegnskabObligation,
        _BeregnTotalOvsObligation,
        _BeregnOverfoerNQSkat,
        _BeregnObligationBevHandelsrente,
        _Count_AarligOplAkt,
        _Modtag_TAarligOplAktieRec,
        _Count_AarligOplObligation,
        _Modtag_TAarligOplObligationRec,
        _Modtag_TGraensePerson,
        _Modtag_TGraenseRec,
        _Modtag_TGranseVardiRec,
        _Count_SalgsLinier,
        _Modtag_SalgsLinier,
        _Modtag_NyeStykvaerdier,
        _Modtag_AktieAvanceSkatFelter,
        _Modtag_ObligationAvanceSkatFelter,
        _Count_OverforselAktieNQ,
        _Count_OverforselAktieInvNQ,
        _Count_OverforselOblNQ,
        _Count_OverforselOblInvNQ,
        _Modtag_OverforselAktieRecNQ,
        _Modtag_OverforselAktieInvRecNQ,
        _Modtag_OverforselOblRecNQ,
        _Modtag_OverforselOblInvRecNQ,
        _RecordSize,
        _Modtag_VersionsNummer,
    };
    return api;
}

}  // namespace lyro
