// The 54 exported functions of the library, in the order of ro2009.h. Each is a thin call
// into the internal code; the work and the checks of what the caller passes live there.
#include "calclib/ro2009.h"
#include "calclib/src/accrued_interest.h"
#include "calclib/src/bond_annual.h"
#include "calclib/src/bond_gain.h"
#include "calclib/src/bond_overviews.h"
#include "calclib/src/cycle.h"
#include "calclib/src/errors.h"
#include "calclib/src/globals.h"
#include "calclib/src/nq_transfer.h"
#include "calclib/src/readback.h"
#include "calclib/src/share_gain.h"
#include "calclib/src/share_holdings.h"
#include "calclib/src/share_limits.h"
#include "calclib/src/share_overviews.h"
#include "calclib/src/simulation.h"
#include "calclib/src/tax_fields.h"
#include "calclib/src/transfer.h"

using namespace lyro;
using namespace lyro::calc;

extern "C" {

// ---- Cycle ------------------------------------------------------------------------------
void _CreateGlobals(std::int32_t kind) {
    // Kinds 1 and 3 give the share block, kinds 2 and 3 the bond block; after kind 1, a bond call
    // that goes through ObligationsBlok() throws. Errors pass through these wrappers uncaught, so
    // marking one noexcept would turn an EBeregningsFejl into std::terminate.
    CreateGlobals(kind);
}

void _FreeGlobals(std::int32_t kind) {
    // The name without the underscore finds the internal function through the using directive;
    // with it, the export would call itself without end. Results still held in the blocks must be
    // read back before this call.
    FreeGlobals(kind);
}

void _PrepareOverFoersel_TAktier(std::int32_t numberOfAktier, std::int32_t beskatning,
                                 std::int32_t giftHeleAaret, const TDato* startDato,
                                 const TDato* slutDato, std::int32_t antalDec) {
    // Share numbers run from 0 to the count less 1. With 3 shares, TAktieAll::Aktie() accepts 0, 1
    // and 2 and throws on 3, although the vector has a fourth entry, the scratch share.
    PrepareOverFoersel_TAktier(numberOfAktier, beskatning, giftHeleAaret, startDato, slutDato,
                               antalDec);
}

void _PrepareOverFoersel_TObligation(std::int32_t numberOfObl, std::int32_t beskatning,
                                     const TDato* startDato, const TDato* slutDato,
                                     std::int32_t antalDec) {
    // The bond vector has no scratch entry, and the bond block has no GiftHeleAaret field, so that
    // argument is absent here.
    PrepareOverFoersel_TObligation(numberOfObl, beskatning, startDato, slutDato, antalDec);
}

// ---- Transfer in ------------------------------------------------------------------------
void _OverFoer_TAktieRec(std::int32_t i, const TDekAktieRec* rec) {
    OverFoer_TAktieRec(i, rec);
}

void _OverFoer_TBevagelseAktRec(std::int32_t j, std::int32_t i, const TDekBevagelseAktieRec* rec) {
    // The nested index comes first: j is the movement, i the share. Both are std::int32_t, so the
    // compiler accepts a swapped pair.
    OverFoer_TBevagelseAktRec(j, i, rec);
}

void _OverFoer_TAarligOplAktRec(std::int32_t k, std::int32_t i, const TDekAarligOplAktieRec* rec) {
    // The order is k, i here but i, k in _Modtag_TAarligOplAktieRec: row 2 of share 5 is sent as
    // (2, 5) and read back as (5, 2).
    OverFoer_TAarligOplAktRec(k, i, rec);
}

void _OverFoer_TAktieModificeretLagerprincipKurser(std::int32_t k, std::int32_t i,
                                                   const TDekModificeretKurs* rec) {
    // Bonds use the same TDekModificeretKurs record type, so the compiler does not notice a share
    // price sent to the bond function.
    OverFoer_TAktieModificeretLagerprincipKurser(k, i, rec);
}

void _OverFoer_TObligationRec(std::int32_t i, const TDekObligationRec* rec) {
    OverFoer_TObligationRec(i, rec);
}

void _OverFoer_TBevagelseObligationRec(std::int32_t j, std::int32_t i,
                                       const TDekBevagelseOblRec* rec) {
    OverFoer_TBevagelseObligationRec(j, i, rec);
}

void _OverFoer_TAarligOplObligationRec(std::int32_t k, std::int32_t i,
                                       const TDekAarligOplOblRec* rec) {
    OverFoer_TAarligOplObligationRec(k, i, rec);
}

void _OverFoer_TOblModificeretLagerprincipKurser(std::int32_t k, std::int32_t i,
                                                 const TDekModificeretKurs* rec) {
    OverFoer_TOblModificeretLagerprincipKurser(k, i, rec);
}

void _OverFoer_TGraensePerson(std::int32_t p, std::int32_t count) {
    // Limits are kept in one list per person, so a count given for p = 0 says nothing about p = 1.
    OverFoer_TGraensePerson(p, count);
}

void _OverFoer_TGraenseRec(std::int32_t p, std::int32_t n, const TDekGraenseRec* rec) {
    OverFoer_TGraenseRec(p, n, rec);
}

void _OverFoer_TGranseVardiRec(std::int32_t p, std::int32_t v, std::int32_t n,
                               const TDekGranseVardiRec* rec) {
    // The value number v stands before the limit number n, while _Modtag_TGranseVardiRec takes n
    // before v: value 3 of limit 1 for person 0 is sent as (0, 3, 1) and read back as (0, 1, 3).
    OverFoer_TGranseVardiRec(p, v, n, rec);
}

// ---- Compute ----------------------------------------------------------------------------
void _BeregnNyeStykvaerdier() {
    // AktieBlok() is evaluated before the engine is entered, so without a share block this throws
    // with nothing computed.
    NyeStykvaerdier(AktieBlok());
}

void _BeregnAarlAktie(std::int32_t civilstand) {
    BeregnAarlAktie(civilstand);
}

std::int32_t _BeregnGranseKontrol(std::int32_t civilstand) {
    return BeregnGranseKontrol(civilstand);
}

std::int32_t _BeregnAktieAvance(std::int32_t civilstand, std::int32_t personValgt,
                                std::int32_t fraAar, std::int32_t tilAar) {
    return BeregnAktieAvance(civilstand, personValgt, fraAar, tilAar);
}

void _BeregnSimAvance(std::int32_t i, TDekSimAvanceOutput* out, std::int32_t civilstand,
                      std::int32_t personValgt) {
    // BeregnSimulering gets the record itself and not a pointer, so null is tested here: a null
    // out throws "Manglende record: TDekSimAvanceOutput" before the simulation starts.
    BeregnSimulering(i, TjekPeger(out, "TDekSimAvanceOutput"), civilstand, personValgt);
}

void _BeregnStatusAktie(std::int32_t personValgt, TDekStatusAktieOutput* out) {
    BeregnStatusAktie(personValgt, out);
}

void _BeregnOvsOgNoteAktie(std::int32_t personValgt, std::int32_t rgnSkPrincip,
                           TDekOvsKursOvsNomNoteOutput* out) {
    BeregnOvsOgNoteAktie(personValgt, rgnSkPrincip, out);
}

void _BeregnNoteRegnskabAktie(std::int32_t personValgt, std::int16_t medOpskrivning,
                              std::int16_t medRegulering, std::int16_t anskPrincip,
                              TDekRegnskabNoteROOutput* out) {
    // The three switches are 16 bits wide while personValgt has 32. The widths are part of the
    // exported signature, so changing one breaks callers already built against it.
    BeregnNoteRegnskabAktie(personValgt, medOpskrivning, medRegulering, anskPrincip, out);
}

void _BeregnTotalOvsAktie(std::int32_t personValgt, TDekTotalOvsOutput* out) {
    BeregnTotalOvsAktie(personValgt, out);
}

void _BeregnAarlObligation() {
    BeregnAarlObligation();
}

void _BeregnAvanceObligation(std::int32_t fraAar, std::int32_t tilAar) {
    // Bonds take only the two years: no civilstand, no personValgt and no return value, unlike
    // _BeregnAktieAvance.
    BeregnAvanceObligation(fraAar, tilAar);
}

void _BeregnStatusObligation(std::int32_t personValgt, TDekStatusOblOutput* out) {
    BeregnStatusObligation(personValgt, out);
}

void _BeregnOvsOgNoteObligation(std::int32_t personValgt, std::int32_t rgnSkPrincip,
                                TDekOvsKursOvsNomNoteOutput* out) {
    BeregnOvsOgNoteObligation(personValgt, rgnSkPrincip, out);
}

void _BeregnNoteRegnskabObligation(std::int32_t personValgt, std::int16_t medOpskrivning,
                                   std::int16_t medRegulering, std::int16_t anskPrincip,
                                   TDekRegnskabNoteROOutput* out) {
    BeregnNoteRegnskabObligation(personValgt, medOpskrivning, medRegulering, anskPrincip, out);
}

void _BeregnTotalOvsObligation(std::int32_t personValgt, TDekTotalOvsOutput* out) {
    BeregnTotalOvsObligation(personValgt, out);
}

void _BeregnOverfoerNQSkat(std::int32_t civilstand, std::int32_t indgVrdi, std::int32_t indeksering,
                           TDekGenerelSkat* out) {
    // The NQ records themselves stay in AktRecNQ and InvRecNQ of the share and bond blocks, to be
    // fetched one by one with the Count and Modtag functions for NQ below.
    BeregnOverfoerNQSkat(civilstand, indgVrdi, indeksering, out);
}

double _BeregnObligationBevHandelsrente(const TDato* ikkeBrugt, const TDato* handelsDato,
                                        const TDato* terminDato, std::int32_t tilskriv,
                                        double nominel, double rentesats) {
    // Three TDato pointers stand in a row, and a swap of handelsDato and terminDato would compile.
    // The result is the return value, so no read-back call follows.
    return BeregnObligationBevHandelsrente(ikkeBrugt, handelsDato, terminDato, tilskriv, nominel,
                                           rentesats);
}

// ---- Read back --------------------------------------------------------------------------
std::int32_t _Count_AarligOplAkt(std::int32_t i) {
    // Gives the caller the number of rows to loop over with k in _Modtag_TAarligOplAktieRec.
    return Count_AarligOplAkt(i);
}

void _Modtag_TAarligOplAktieRec(TDekAarligOplAktieRec* out, std::int32_t i, std::int32_t k) {
    Modtag_TAarligOplAktieRec(out, i, k);
}

std::int32_t _Count_AarligOplObligation(std::int32_t i) {
    return Count_AarligOplObligation(i);
}

void _Modtag_TAarligOplObligationRec(TDekAarligOplOblRec* out, std::int32_t i, std::int32_t k) {
    Modtag_TAarligOplObligationRec(out, i, k);
}

std::int32_t _Modtag_TGraensePerson(std::int32_t p) {
    // The count that _OverFoer_TGraensePerson takes as an argument comes back here as the return
    // value.
    return Modtag_TGraensePerson(p);
}

void _Modtag_TGraenseRec(TDekGraenseRec* out, std::int32_t p, std::int32_t n) {
    Modtag_TGraenseRec(out, p, n);
}

void _Modtag_TGranseVardiRec(TDekGranseVardiRec* out, std::int32_t p, std::int32_t n,
                             std::int32_t v) {
    Modtag_TGranseVardiRec(out, p, n, v);
}

std::int32_t _Count_SalgsLinier(const TDekCountSalgsLinier* rec) {
    // The selection comes in a record, and _Modtag_SalgsLinier takes a different record type for
    // its own, so a caller fills in both.
    return Count_SalgsLinier(rec);
}

void _Modtag_SalgsLinier(TDekSalgLinie* out, const TDekModtagSalgsLinier* rec) {
    Modtag_SalgsLinier(out, rec);
}

double _Modtag_NyeStykvaerdier(std::int32_t bev) {
    return Modtag_NyeStykvaerdier(bev);
}

void _Modtag_AktieAvanceSkatFelter(TDekAktieAvanceUdskrift* out) {
    // Only the output record is passed, so what is written depends on the state that earlier calls
    // left in the library.
    Modtag_AktieAvanceSkatFelter(out);
}

void _Modtag_ObligationAvanceSkatFelter(TDekObligationAvanceUdskrift* out) {
    Modtag_ObligationAvanceSkatFelter(out);
}

std::int32_t _Count_OverforselAktieNQ() {
    // Shares and bonds each have two NQ lists with a count of their own; a count is valid as a
    // bound for n in its own list only.
    return Count_OverforselAktieNQ();
}

std::int32_t _Count_OverforselAktieInvNQ() {
    return Count_OverforselAktieInvNQ();
}

std::int32_t _Count_OverforselOblNQ() {
    return Count_OverforselOblNQ();
}

std::int32_t _Count_OverforselOblInvNQ() {
    return Count_OverforselOblInvNQ();
}

void _Modtag_OverforselAktieRecNQ(TDekAktRec* out, std::int32_t n) {
    Modtag_OverforselAktieRecNQ(out, n);
}

void _Modtag_OverforselAktieInvRecNQ(TDekInvRec* out, std::int32_t n) {
    // The bond function below fills the same TDekInvRec type, so the compiler does not catch a
    // mix-up of the two.
    Modtag_OverforselAktieInvRecNQ(out, n);
}

void _Modtag_OverforselOblRecNQ(TDekOblRec* out, std::int32_t n) {
    Modtag_OverforselOblRecNQ(out, n);
}

void _Modtag_OverforselOblInvRecNQ(TDekInvRec* out, std::int32_t n) {
    Modtag_OverforselOblInvRecNQ(out, n);
}

void _RecordSize(TDekCheckSizeof* out) {
    // Records cross this interface as bare pointers with no size beside them, so both sides must
    // agree on the layout. Comparing sizes reveals a different packing, but equal sizes do not
    // prove the same field order.
    RecordSize(out);
}

double _Modtag_VersionsNummer() {
    return Modtag_VersionsNummer();
}

}  // extern "C"
