/*
 * Describes the calculation library as plain C-style calls grouped by stage: set up with a kind,
 * row counts and dates, hand in papers and their rows one record at a time, compute, then fetch
 * results. Rows travel singly and are addressed by numbers, so a caller loops over its objects
 * going in and over a count coming out. Input records and dates are passed as const pointers, and
 * larger results are written to a buffer the caller supplies. Share and bond calls run in parallel
 * but their signatures differ in places, so one side cannot simply be copied to the other.
 */
#pragma once
// The calculation library's 54 functions as a table of function pointers, in the order of
// kRO2009Exports. TCallDll reaches the library only through such a table: the program and the
// integration tests use the table of the linked library (LinkedRO2009Api, target
// lyro_bridge_ro2009, which links libRO2009.so); the unit tests install a fake table. The
// bridge library itself therefore needs no link to the library.
#include <cstdint>

#include "calclib/ro2009_records.h"

namespace lyro {

// A plain aggregate without default values: a table created with {} holds null for each function
// not set, and calling one of those is undefined behaviour. An initialiser list without member
// names fills the pointers by position, so moving a member shifts what it assigns.
struct RO2009Api {
    // ---- Cycle
    void (*CreateGlobals)(std::int32_t kind);
    void (*FreeGlobals)(std::int32_t kind);
    void (*PrepareOverFoersel_TAktier)(std::int32_t numberOfAktier, std::int32_t beskatning,
                                       std::int32_t giftHeleAaret, const TDato* startDato,
                                       const TDato* slutDato, std::int32_t antalDec);
    // Takes one argument fewer than the share call: there is no giftHeleAaret between beskatning
    // and the dates.
    void (*PrepareOverFoersel_TObligation)(std::int32_t numberOfObl, std::int32_t beskatning,
                                           const TDato* startDato, const TDato* slutDato,
                                           std::int32_t antalDec);
    // ---- Transfer in
    void (*OverFoer_TAktieRec)(std::int32_t i, const TDekAktieRec* rec);
    // The row's own number j comes before the paper's number i. Both are 32-bit integers, so the
    // compiler accepts them swapped.
    void (*OverFoer_TBevagelseAktRec)(std::int32_t j, std::int32_t i,
                                      const TDekBevagelseAktieRec* rec);
    void (*OverFoer_TAarligOplAktRec)(std::int32_t k, std::int32_t i,
                                      const TDekAarligOplAktieRec* rec);
    void (*OverFoer_TAktieModificeretLagerprincipKurser)(std::int32_t k, std::int32_t i,
                                                         const TDekModificeretKurs* rec);
    void (*OverFoer_TObligationRec)(std::int32_t i, const TDekObligationRec* rec);
    void (*OverFoer_TBevagelseObligationRec)(std::int32_t j, std::int32_t i,
                                             const TDekBevagelseOblRec* rec);
    void (*OverFoer_TAarligOplObligationRec)(std::int32_t k, std::int32_t i,
                                             const TDekAarligOplOblRec* rec);
    void (*OverFoer_TOblModificeretLagerprincipKurser)(std::int32_t k, std::int32_t i,
                                                       const TDekModificeretKurs* rec);
    void (*OverFoer_TGraensePerson)(std::int32_t p, std::int32_t count);
    void (*OverFoer_TGraenseRec)(std::int32_t p, std::int32_t n, const TDekGraenseRec* rec);
    // Here v comes before n, while Modtag_TGranseVardiRec takes n before v; copying the argument
    // list from one call to the other compiles but addresses another row.
    void (*OverFoer_TGranseVardiRec)(std::int32_t p, std::int32_t v, std::int32_t n,
                                     const TDekGranseVardiRec* rec);
    // ---- Compute
    void (*BeregnNyeStykvaerdier)();
    void (*BeregnAarlAktie)(std::int32_t civilstand);
    std::int32_t (*BeregnGranseKontrol)(std::int32_t civilstand);
    // Returns a number and takes civilstand and personValgt, whereas BeregnAvanceObligation takes
    // just the two years and returns nothing.
    std::int32_t (*BeregnAktieAvance)(std::int32_t civilstand, std::int32_t personValgt,
                                      std::int32_t fraAar, std::int32_t tilAar);
    // The output pointer is the second argument here, not the last as in the status, note and
    // total calls.
    void (*BeregnSimAvance)(std::int32_t i, TDekSimAvanceOutput* out, std::int32_t civilstand,
                            std::int32_t personValgt);
    void (*BeregnStatusAktie)(std::int32_t personValgt, TDekStatusAktieOutput* out);
    void (*BeregnOvsOgNoteAktie)(std::int32_t personValgt, std::int32_t rgnSkPrincip,
                                 TDekOvsKursOvsNomNoteOutput* out);
    // The last three selectors are 16-bit while personValgt is 32-bit; the widths are part of the
    // call's type and must match the library's function.
    void (*BeregnNoteRegnskabAktie)(std::int32_t personValgt, std::int16_t medOpskrivning,
                                    std::int16_t medRegulering, std::int16_t anskPrincip,
                                    TDekRegnskabNoteROOutput* out);
    void (*BeregnTotalOvsAktie)(std::int32_t personValgt, TDekTotalOvsOutput* out);
    void (*BeregnAarlObligation)();
    void (*BeregnAvanceObligation)(std::int32_t fraAar, std::int32_t tilAar);
    void (*BeregnStatusObligation)(std::int32_t personValgt, TDekStatusOblOutput* out);
    void (*BeregnOvsOgNoteObligation)(std::int32_t personValgt, std::int32_t rgnSkPrincip,
                                      TDekOvsKursOvsNomNoteOutput* out);
    void (*BeregnNoteRegnskabObligation)(std::int32_t personValgt, std::int16_t medOpskrivning,
                                         std::int16_t medRegulering, std::int16_t anskPrincip,
                                         TDekRegnskabNoteROOutput* out);
    void (*BeregnTotalOvsObligation)(std::int32_t personValgt, TDekTotalOvsOutput* out);
    void (*BeregnOverfoerNQSkat)(std::int32_t civilstand, std::int32_t indgVrdi,
                                 std::int32_t indeksering, TDekGenerelSkat* out);
    // Needs no row number or record: dates and amounts come in as arguments and the interest is
    // the return value.
    double (*BeregnObligationBevHandelsrente)(const TDato* ikkeBrugt, const TDato* handelsDato,
                                              const TDato* terminDato, std::int32_t tilskriv,
                                              double nominel, double rentesats);
    // ---- Read back
    std::int32_t (*Count_AarligOplAkt)(std::int32_t i);
    // Argument order is reversed from the transfer in: paper i first, then row k. The count tells
    // the caller which row is last, which DekAarligOplAktieToObj needs to drop surplus objects:
    // with 3 rows and 5 existing objects, the third row removes 2. A count of zero gives no last
    // row, so no reader call does any deleting.
    void (*Modtag_TAarligOplAktieRec)(TDekAarligOplAktieRec* out, std::int32_t i, std::int32_t k);
    std::int32_t (*Count_AarligOplObligation)(std::int32_t i);
    void (*Modtag_TAarligOplObligationRec)(TDekAarligOplOblRec* out, std::int32_t i,
                                           std::int32_t k);
    std::int32_t (*Modtag_TGraensePerson)(std::int32_t p);
    void (*Modtag_TGraenseRec)(TDekGraenseRec* out, std::int32_t p, std::int32_t n);
    void (*Modtag_TGranseVardiRec)(TDekGranseVardiRec* out, std::int32_t p, std::int32_t n,
                                   std::int32_t v);
    // Sale lines are looked up by person, paper kind and ISIN held in a record, not by paper
    // number; the fetching record adds the index of the line.
    std::int32_t (*Count_SalgsLinier)(const TDekCountSalgsLinier* rec);
    void (*Modtag_SalgsLinier)(TDekSalgLinie* out, const TDekModtagSalgsLinier* rec);
    double (*Modtag_NyeStykvaerdier)(std::int32_t bev);
    void (*Modtag_AktieAvanceSkatFelter)(TDekAktieAvanceUdskrift* out);
    void (*Modtag_ObligationAvanceSkatFelter)(TDekObligationAvanceUdskrift* out);
    std::int32_t (*Count_OverforselAktieNQ)();
    std::int32_t (*Count_OverforselAktieInvNQ)();
    std::int32_t (*Count_OverforselOblNQ)();
    std::int32_t (*Count_OverforselOblInvNQ)();
    void (*Modtag_OverforselAktieRecNQ)(TDekAktRec* out, std::int32_t n);
    // Shares and bonds use the same TDekInvRec here, so the type does not show which list a record
    // came from.
    void (*Modtag_OverforselAktieInvRecNQ)(TDekInvRec* out, std::int32_t n);
    void (*Modtag_OverforselOblRecNQ)(TDekOblRec* out, std::int32_t n);
    void (*Modtag_OverforselOblInvRecNQ)(TDekInvRec* out, std::int32_t n);
    void (*RecordSize)(TDekCheckSizeof* out);
    double (*Modtag_VersionsNummer)();
};

// The struct holds nothing but pointers, so its size gives their number: 54 * 8 = 432 bytes with
// 64-bit pointers. A member added or dropped stops the build; two swapped members do not.
static_assert(sizeof(RO2009Api) == 54 * sizeof(void (*)()), "one pointer per export");

// The table of the linked libRO2009.so (defined in target lyro_bridge_ro2009).
const RO2009Api& LinkedRO2009Api();

}  // namespace lyro
