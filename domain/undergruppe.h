/*
 * Declares three small customer-file classes, each described by a static Fields list that
 * TZazFielded walks to default, copy, compare and stream the members. A new member therefore has
 * to be entered in Fields as well, or those operations pass it by. The lists also decide which
 * Init part sets a default and which fields SameAs skips.
 */
#pragma once
// TUndergruppeObj (17500): a securities subgroup the user assigns papers to for printing;
// THuskTabObj (17900): a remembered grid position; TModificeretLagerprincipKurser (18000): a
// modified year-end price of the market-value principle.
#include <cstdint>
#include <string>

#include "domain/zazbasis.h"

namespace lyro {

class TUndergruppeObj : public TZazFielded<TUndergruppeObj> {
  public:
    LYRO_BUSINESS_CLASS(TUndergruppeObj, 17500)
    template <class V>
    static void Fields(V& v) {
        v(fields::Int32(&TUndergruppeObj::GruppeId, "GruppeId").Default(-1));
        v(fields::TaggedLongStr(&TUndergruppeObj::Navn, "Navn").Default(""));
        v(fields::Byte(&TUndergruppeObj::Valgt, "Valgt").Default(1));
    }
    // Part 0: the fields' defaults.
    void Init(TBusinessObj* owner, TInitParts parts) override;
    std::int32_t GruppeId = -1;
    std::string Navn;
    std::uint8_t Valgt = 1;
};

// SameAs compares the class only.
class THuskTabObj : public TZazFielded<THuskTabObj> {
  public:
    LYRO_BUSINESS_CLASS(THuskTabObj, 17900)
    template <class V>
    static void Fields(V& v) {
        // With this mark on all four fields, two positions with different rows still count as the
        // same; Assign copies them all the same, since kNoAssign is not set.
        constexpr unsigned kClassOnly = dmark::kNoSame;
        v(fields::Int32(&THuskTabObj::TopRow, "TopRow").Default(1, kInitPart1).Mark(kClassOnly));
        v(fields::Int32(&THuskTabObj::LeftCol, "LeftCol").Default(1, kInitPart1).Mark(kClassOnly));
        v(fields::Int32(&THuskTabObj::CurRow, "CurRow").Default(1, kInitPart1).Mark(kClassOnly));
        v(fields::Int32(&THuskTabObj::CurCol, "CurCol").Default(0, kInitPart1).Mark(kClassOnly));
    }
    // Part 1: the fields' defaults.
    void Init(TBusinessObj* owner, TInitParts parts) override;
    // These zeros hold only until Init runs part 1, which makes the position 1, 1, 1, 0 in the
    // order declared here.
    std::int32_t TopRow = 0, LeftCol = 0, CurRow = 0, CurCol = 0;
};

// SameAs compares the class only.
class TModificeretLagerprincipKurser : public TZazFielded<TModificeretLagerprincipKurser> {
  public:
    LYRO_BUSINESS_CLASS(TModificeretLagerprincipKurser, 18000)
    template <class V>
    static void Fields(V& v) {
        v(fields::OleDate(&TModificeretLagerprincipKurser::Dato, "Dato")
              .Default(0, kInitPart1)
              .Mark(dmark::kNoSame));
        v(fields::Double(&TModificeretLagerprincipKurser::Kurs, "Kurs")
              .Default(0, kInitPart1)
              .Mark(dmark::kNoSame));
    }
    // Both defaults belong to part 1, so an Init without that part leaves Dato and Kurs as they
    // were.
    void Init(TBusinessObj* owner, TInitParts parts) override;
    void SetKurs(double kurs) { Kurs = kurs; }
    double Dato = 0;
    double Kurs = 0;
};

// Must come after the complete class, because the macro names its FieldBase; each class listed
// also needs one LYRO_ZAZ_FIELDED_INSTANCE in a source file, or linking can fail.
LYRO_ZAZ_FIELDED_EXTERN(THuskTabObj);
LYRO_ZAZ_FIELDED_EXTERN(TModificeretLagerprincipKurser);
LYRO_ZAZ_FIELDED_EXTERN(TUndergruppeObj);

}  // namespace lyro
