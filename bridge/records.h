#pragma once
// The builders that fill the library's flat records from the customer's objects before each
// transfer call, and the readers that copy result records back into the objects.
//
// A builder writes every field it lists and leaves any other byte of the caller's buffer as
// it was (TCallDll's buffers start zero-filled). Texts go in as Windows-1252, cut to the
// field's width less one and always ending in a zero byte; readers take a text up to its zero
// or the field's end.
//
// The three readers with k and isLast follow the write-back rule: row k updates the k-th
// existing object in place when there is one, else a new object is made from the row and
// appended; when row k is the last row, the objects after position k are deleted, from the
// last one backwards.
#include <cstdint>
#include <memory>
#include <string>

#include "calclib/ro2009_records.h"

namespace lyro {

class TKunde;
class TAktie;
class TObligation;
class TBevagelseAktie;
class TBevagelseObligation;
class TAarligOplAktie;
class TAarligOplObligation;
class TModificeretLagerprincipKurser;
class TNySalgPerson;
class TSimAvance;

// ---- Builders
void AktieToDekAktieRec(TDekAktieRec& rec, const TAktie& aktie, std::int32_t fraAar,
                        std::int32_t tilAar);
void BevagelseAktieToDekRec(TDekBevagelseAktieRec& rec, const TBevagelseAktie& bev);
void AarligOplAktieToDekRec(TDekAarligOplAktieRec& rec, const TAarligOplAktie& aarl);
void ModificeretKursToDekRec(TDekModificeretKurs& rec, const TModificeretLagerprincipKurser& kurs);
// owner: 0 or 1 counts that person's movements in NBev, 2 all of them.
void ObligationToDekObligationRec(TDekObligationRec& rec, const TObligation& obligation,
                                  std::int32_t fraAar, std::uint8_t owner, std::int32_t tilAar);
void BevagelseOblToDekRec(TDekBevagelseOblRec& rec, const TBevagelseObligation& bev);
void AarligOplOblToDekRec(TDekAarligOplOblRec& rec, const TAarligOplObligation& aarl);
void MakeDekGraenseRec(TDekGraenseRec& rec, const std::string& isin, std::int32_t antalDatoer,
                       std::uint8_t avanceIndgangsvrdiFaktisk);
void MakeDekGranseVardiRec(TDekGranseVardiRec& rec, double dato, double kurs, double nom,
                           double stkStr);
// The same with the date already in the library's form.
void MakeDekGranseVardiRec(TDekGranseVardiRec& rec, const TDato& dato, double kurs, double nom,
                           double stkStr);
void MakeDekCountSalgsLinier(TDekCountSalgsLinier& rec, std::int32_t person, std::int32_t paperKind,
                             const std::string& isin);
void MakeDekModtagSalgsLinier(TDekModtagSalgsLinier& rec, std::int32_t person,
                              std::int32_t paperKind, const std::string& isin, std::int32_t index);

// ---- Readers
// The fields of an annual row into an existing record (the currency object changed in place).
void DekAarligOplAktieFill(TAarligOplAktie& aarl, const TDekAarligOplAktieRec& row);
void DekAarligOplOblFill(TAarligOplObligation& aarl, const TDekAarligOplOblRec& row);
void DekSalgLinieFill(class TAvanceObj& line, const TDekSalgLinie& row);

// Row k of the share's annual records by the write-back rule.
void DekAarligOplAktieToObj(TAktie& aktie, int k, const TDekAarligOplAktieRec& row, bool isLast);
// A new annual record of the share filled from the row and appended.
void DekAarligOplAktieToNyObj(TAktie& aktie, const TDekAarligOplAktieRec& row);
void DekAarligOplOblToObj(TObligation& obligation, int k, const TDekAarligOplOblRec& row,
                          bool isLast);
void DekAarligOplOblToNyObj(TObligation& obligation, const TDekAarligOplOblRec& row);
// Line k of a person's sale list by the write-back rule.
void DekSalgLinieToAvance(TNySalgPerson& salg, int k, const TDekSalgLinie& row, bool isLast);
void DekSalgLinieToNyAvance(TNySalgPerson& salg, const TDekSalgLinie& row);
// A new simulation result owned by the customer with the 20 lines of the output, in order;
// the caller hands it to the customer (TKunde::SetSimAvance).
std::unique_ptr<TSimAvance> DekSimAvanceToSimAvance(TKunde& kunde,
                                                    const TDekSimAvanceOutput& output);

}  // namespace lyro
