/*
 * Declares the C entry points through which the program sends papers, movements, annual statements
 * and limits to the calculation library and gets figures back. Input goes in one record at a time,
 * addressed by index. The compute calls then either fill a caller's record through an out pointer
 * or leave results that the count and read-back calls fetch piece by piece. C linkage rules out
 * overloading, so shares and bonds have separately named functions. The name table at the end
 * repeats the declarations by hand, so a new export needs an entry there and a larger array
 * length.
 */
#pragma once
// The exported interface of the calculation library RO2009 (libRO2009.so).
//
// Every function has C linkage and its name exactly as the program imports it. Records pass
// by pointer and are owned by the caller; plain numbers pass by value. A failure inside the
// library (a bad index, count or record, or a call for a block the cycle did not create)
// throws an exception derived from std::exception, which the caller's guard catches.
//
// One cycle: _CreateGlobals, the prepare call(s), the transfers, compute and read-back calls
// in any order and number, _FreeGlobals. The memory of a cycle's lists is kept for the next
// cycle's; _FreeGlobals with a kind of 0 or less frees no block and gives that memory back to
// the system (the caller closed its customer).
#include <cstdint>

#include "calclib/ro2009_records.h"

#if defined(LYRO_RO2009_BUILD)
// Keeps the functions visible outside the library even when it is compiled with symbols hidden by
// default; a hidden one could not be found by an importing program. LYRO_RO2009_BUILD belongs to
// the library's own build, and callers get the empty macro.
#define RO2009_API __attribute__((visibility("default")))
#else
#define RO2009_API
#endif

extern "C" {

// ---- Cycle ------------------------------------------------------------------------------
RO2009_API void _CreateGlobals(std::int32_t kind);
// Read-back calls must come before this one, because they need the blocks that the cycle created.
// Records already filled through an out pointer are the caller's and stay as they are.
RO2009_API void _FreeGlobals(std::int32_t kind);
// The start date is the fourth argument here but the third in the bond call below, which has no
// giftHeleAaret.
RO2009_API void _PrepareOverFoersel_TAktier(std::int32_t numberOfAktier, std::int32_t beskatning,
                                            std::int32_t giftHeleAaret,
                                            const lyro::TDato* startDato,
                                            const lyro::TDato* slutDato, std::int32_t antalDec);
RO2009_API void _PrepareOverFoersel_TObligation(std::int32_t numberOfObl, std::int32_t beskatning,
                                                const lyro::TDato* startDato,
                                                const lyro::TDato* slutDato, std::int32_t antalDec);

// ---- Transfer in ------------------------------------------------------------------------
RO2009_API void _OverFoer_TAktieRec(std::int32_t i, const lyro::TDekAktieRec* rec);
// The movement's index j comes before the paper's index i. Both are 32-bit integers, so the
// compiler accepts them swapped: for j = 2 and i = 5 the call is (2, 5, rec).
RO2009_API void _OverFoer_TBevagelseAktRec(std::int32_t j, std::int32_t i,
                                           const lyro::TDekBevagelseAktieRec* rec);
// Takes k before i, whereas _Modtag_TAarligOplAktieRec takes i before k. With k = 3 and i = 7 the
// way in is (3, 7, rec) and the way back is (out, 7, 3).
RO2009_API void _OverFoer_TAarligOplAktRec(std::int32_t k, std::int32_t i,
                                           const lyro::TDekAarligOplAktieRec* rec);
RO2009_API void _OverFoer_TAktieModificeretLagerprincipKurser(std::int32_t k, std::int32_t i,
                                                              const lyro::TDekModificeretKurs* rec);
RO2009_API void _OverFoer_TObligationRec(std::int32_t i, const lyro::TDekObligationRec* rec);
RO2009_API void _OverFoer_TBevagelseObligationRec(std::int32_t j, std::int32_t i,
                                                  const lyro::TDekBevagelseOblRec* rec);
RO2009_API void _OverFoer_TAarligOplObligationRec(std::int32_t k, std::int32_t i,
                                                  const lyro::TDekAarligOplOblRec* rec);
// Shares and bonds use the same price record, so the compiler cannot notice a price sent to the
// wrong list; the choice of function alone decides.
RO2009_API void _OverFoer_TOblModificeretLagerprincipKurser(std::int32_t k, std::int32_t i,
                                                            const lyro::TDekModificeretKurs* rec);
RO2009_API void _OverFoer_TGraensePerson(std::int32_t p, std::int32_t count);
RO2009_API void _OverFoer_TGraenseRec(std::int32_t p, std::int32_t n,
                                      const lyro::TDekGraenseRec* rec);
// Takes v before n, whereas _Modtag_TGranseVardiRec takes n before v. With p = 1, v = 4 and n = 2
// the way in is (1, 4, 2, rec) and the way back is (out, 1, 2, 4).
RO2009_API void _OverFoer_TGranseVardiRec(std::int32_t p, std::int32_t v, std::int32_t n,
                                          const lyro::TDekGranseVardiRec* rec);

// ---- Compute ----------------------------------------------------------------------------
RO2009_API void _BeregnNyeStykvaerdier();
RO2009_API void _BeregnAarlAktie(std::int32_t civilstand);
RO2009_API std::int32_t _BeregnGranseKontrol(std::int32_t civilstand);
RO2009_API std::int32_t _BeregnAktieAvance(std::int32_t civilstand, std::int32_t personValgt,
                                           std::int32_t fraAar, std::int32_t tilAar);
// The out pointer is the second argument here, while the other compute calls that have one take it
// last. It must point to a full record of 20 lines, even if fewer are of interest.
RO2009_API void _BeregnSimAvance(std::int32_t i, lyro::TDekSimAvanceOutput* out,
                                 std::int32_t civilstand, std::int32_t personValgt);
RO2009_API void _BeregnStatusAktie(std::int32_t personValgt, lyro::TDekStatusAktieOutput* out);
RO2009_API void _BeregnOvsOgNoteAktie(std::int32_t personValgt, std::int32_t rgnSkPrincip,
                                      lyro::TDekOvsKursOvsNomNoteOutput* out);
// The three settings are 16-bit while personValgt is 32-bit. A wider value is narrowed silently at
// the call: 70000 would arrive as 70000 - 65536 = 4464.
RO2009_API void _BeregnNoteRegnskabAktie(std::int32_t personValgt, std::int16_t medOpskrivning,
                                         std::int16_t medRegulering, std::int16_t anskPrincip,
                                         lyro::TDekRegnskabNoteROOutput* out);
RO2009_API void _BeregnTotalOvsAktie(std::int32_t personValgt, lyro::TDekTotalOvsOutput* out);
RO2009_API void _BeregnAarlObligation();
RO2009_API void _BeregnAvanceObligation(std::int32_t fraAar, std::int32_t tilAar);
RO2009_API void _BeregnStatusObligation(std::int32_t personValgt, lyro::TDekStatusOblOutput* out);
RO2009_API void _BeregnOvsOgNoteObligation(std::int32_t personValgt, std::int32_t rgnSkPrincip,
                                           lyro::TDekOvsKursOvsNomNoteOutput* out);
RO2009_API void _BeregnNoteRegnskabObligation(std::int32_t personValgt, std::int16_t medOpskrivning,
                                              std::int16_t medRegulering, std::int16_t anskPrincip,
                                              lyro::TDekRegnskabNoteROOutput* out);
RO2009_API void _BeregnTotalOvsObligation(std::int32_t personValgt, lyro::TDekTotalOvsOutput* out);
// There is no person argument because the out record consists of P1/P2 pairs, so one call delivers
// both amounts of each figure.
RO2009_API void _BeregnOverfoerNQSkat(std::int32_t civilstand, std::int32_t indgVrdi,
                                      std::int32_t indeksering, lyro::TDekGenerelSkat* out);
// Accrued interest of one bond trade; the first date is not read. Needs no globals.
RO2009_API double _BeregnObligationBevHandelsrente(const lyro::TDato* ikkeBrugt,
                                                   const lyro::TDato* handelsDato,
                                                   const lyro::TDato* terminDato,
                                                   std::int32_t tilskriv, double nominel,
                                                   double rentesats);

// ---- Read back --------------------------------------------------------------------------
RO2009_API std::int32_t _Count_AarligOplAkt(std::int32_t i);
RO2009_API void _Modtag_TAarligOplAktieRec(lyro::TDekAarligOplAktieRec* out, std::int32_t i,
                                           std::int32_t k);
RO2009_API std::int32_t _Count_AarligOplObligation(std::int32_t i);
RO2009_API void _Modtag_TAarligOplObligationRec(lyro::TDekAarligOplOblRec* out, std::int32_t i,
                                                std::int32_t k);
RO2009_API std::int32_t _Modtag_TGraensePerson(std::int32_t p);
RO2009_API void _Modtag_TGraenseRec(lyro::TDekGraenseRec* out, std::int32_t p, std::int32_t n);
RO2009_API void _Modtag_TGranseVardiRec(lyro::TDekGranseVardiRec* out, std::int32_t p,
                                        std::int32_t n, std::int32_t v);
// Gives the number of lines to fetch with _Modtag_SalgsLinier. Person, SalgType and ISINKode must
// be the same in both requests, or the count belongs to a different set of lines.
RO2009_API std::int32_t _Count_SalgsLinier(const lyro::TDekCountSalgsLinier* rec);
RO2009_API void _Modtag_SalgsLinier(lyro::TDekSalgLinie* out,
                                    const lyro::TDekModtagSalgsLinier* rec);
RO2009_API double _Modtag_NyeStykvaerdier(std::int32_t bev);
RO2009_API void _Modtag_AktieAvanceSkatFelter(lyro::TDekAktieAvanceUdskrift* out);
RO2009_API void _Modtag_ObligationAvanceSkatFelter(lyro::TDekObligationAvanceUdskrift* out);
// Each of these four counts bounds the loop over the receiver of the matching name below. The two
// Inv receivers fill the same record type, so pairing a count with the wrong one still compiles.
RO2009_API std::int32_t _Count_OverforselAktieNQ();
RO2009_API std::int32_t _Count_OverforselAktieInvNQ();
RO2009_API std::int32_t _Count_OverforselOblNQ();
RO2009_API std::int32_t _Count_OverforselOblInvNQ();
RO2009_API void _Modtag_OverforselAktieRecNQ(lyro::TDekAktRec* out, std::int32_t n);
RO2009_API void _Modtag_OverforselAktieInvRecNQ(lyro::TDekInvRec* out, std::int32_t n);
RO2009_API void _Modtag_OverforselOblRecNQ(lyro::TDekOblRec* out, std::int32_t n);
RO2009_API void _Modtag_OverforselOblInvRecNQ(lyro::TDekInvRec* out, std::int32_t n);
// Fills 40 sizes to be held against kRecordSizes slot by slot; slot 31, the share record, should
// read 370. A difference means that the two sides were built with different layouts, and then
// records of that type must not be exchanged.
RO2009_API void _RecordSize(lyro::TDekCheckSizeof* out);
RO2009_API double _Modtag_VersionsNummer();

}  // extern "C"

namespace lyro {

// The 54 export names, in the order above (for the export check and the call logs).
inline constexpr const char* kRO2009Exports[54] = {
    "_CreateGlobals",
    "_FreeGlobals",
    "_PrepareOverFoersel_TAktier",
    "_PrepareOverFoersel_TObligation",
    "_OverFoer_TAktieRec",
    "_OverFoer_TBevagelseAktRec",
    "_OverFoer_TAarligOplAktRec",
    "_OverFoer_TAktieModificeretLagerprincipKurser",
    "_OverFoer_TObligationRec",
    "_OverFoer_TBevagelseObligationRec",
    "_OverFoer_TAarligOplObligationRec",
    "_OverFoer_TOblModificeretLagerprincipKurser",
    "_OverFoer_TGraensePerson",
    "_OverFoer_TGraenseRec",
    "_OverFoer_TGranseVardiRec",
    "_BeregnNyeStykvaerdier",
    "_BeregnAarlAktie",
    "_BeregnGranseKontrol",
    "_BeregnAktieAvance",
    "_BeregnSimAvance",
    "_BeregnStatusAktie",
    "_BeregnOvsOgNoteAktie",
    "_BeregnNoteRegnskabAktie",
    "_BeregnTotalOvsAktie",
    "_BeregnAarlObligation",
    "_BeregnAvanceObligation",
    "_BeregnStatusObligation",
    "_BeregnOvsOgNoteObligation",
    "_BeregnNoteRegnskabObligation",
    "_BeregnTotalOvsObligation",
    "_BeregnOverfoerNQSkat",
    "_BeregnObligationBevHandelsrente",
    "_Count_AarligOplAkt",
    "_Modtag_TAarligOplAktieRec",
    "_Count_AarligOplObligation",
    "_Modtag_TAarligOplObligationRec",
    "_Modtag_TGraensePerson",
    "_Modtag_TGraenseRec",
    "_Modtag_TGranseVardiRec",
    "_Count_SalgsLinier",
    "_Modtag_SalgsLinier",
    "_Modtag_NyeStykvaerdier",
    "_Modtag_AktieAvanceSkatFelter",
    "_Modtag_ObligationAvanceSkatFelter",
    "_Count_OverforselAktieNQ",
    "_Count_OverforselAktieInvNQ",
    "_Count_OverforselOblNQ",
    "_Count_OverforselOblInvNQ",
    "_Modtag_OverforselAktieRecNQ",
    "_Modtag_OverforselAktieInvRecNQ",
    "_Modtag_OverforselOblRecNQ",
    "_Modtag_OverforselOblInvRecNQ",
    "_RecordSize",
    "_Modtag_VersionsNummer",
};

}  // namespace lyro
