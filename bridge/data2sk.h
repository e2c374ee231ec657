#pragma once
// The transfer block "ANLAEG2SK" for the sibling tax-return program: 24 amounts, eleven
// tax-form fields for each of the two persons and field 239 for each person. The NQ
// computation fills them for a customer taxed as a person; every save writes the block (all
// zeros for other customers). Read back only by the developer view.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "store/objstream/classlist.h"
#include "store/objstream/fields.h"
#include "store/prvd/prvdblock.h"
#include "store/prvd/prvdstream.h"

namespace lyro {

inline constexpr std::int32_t kSkBlockVersion = 101;
inline constexpr const char* kSkBlockVersionStr = "1.01";
inline constexpr const char* kSkBlockName = "ANLAEG2SK";
// Slots 22 and 23 came with this version; older blocks hold the first 22 only.
inline constexpr std::int32_t kSkVersionFelt239 = 101;

// The amounts of one person: add kSkPerson2 for person 2 (slots 0 to 10 and 11 to 21), and
// field 239 has a slot of its own per person (22 and 23).
enum TASSlot : int {
    skUdbytteAfDkUNoteredeAktierIDkDepotMedIndeholdtSkat = 0,  // field 310
    skUdbytteAfDkUNoteredeAktierEjIDepotMedIndeholdtSkat = 1,  // field 316
    skAndenAktieIndkUNoteredeAktierUdenIndeholdtSkat = 2,      // field 312
    skUdbytteAfDkNoteredeAktierIDkDepotMedIndeholdtSkat = 3,   // field 501
    skUdbytteAfDkNoteredeAktierEjIDepotMedIndeholdtSkat = 4,   // field 505
    skAndenAktieIndkNoteredeAktierUdenIndeholdtSkat = 5,       // field 502
    skKapIndkUdenIndeholdtSkat = 6,                            // field 214
    skKapIndkUdbytteObl = 7,                                   // field 233
    skKapIndkUdlodningMedIndeholdtSkat = 8,                    // field 247
    skFelt532 = 9,                                             // field 532
    skABL45Gevinster = 10,                                     // field 828
    kSkPerson2 = 11,
    skKapIndkBlandedeOgOblInvesterendeP1 = 22,  // field 239, person 1
    skKapIndkBlandedeOgOblInvesterendeP2 = 23,  // field 239, person 2
    kSkSlotCount = 24,
};

// Known to the factory only; no fields of its own (15010).
class TASBasisObj : public TPrvdBaseObj {
  public:
    LYRO_STORED_CLASS(TASBasisObj, 15010)
};

// The block (15020): the 24 amounts in slot order.
class TASData2SkObj : public TFielded<TASData2SkObj, TPrvdDataBlockObj> {
  public:
    LYRO_STORED_CLASS(TASData2SkObj, 15020)
    template <class V>
    static void Fields(V& v) {
        static constexpr const char* kNames[kSkSlotCount] = {
            "Felt310P1", "Felt316P1", "Felt312P1", "Felt501P1", "Felt505P1", "Felt502P1",
            "Felt214P1", "Felt233P1", "Felt247P1", "Felt532P1", "Felt828P1", "Felt310P2",
            "Felt316P2", "Felt312P2", "Felt501P2", "Felt505P2", "Felt502P2", "Felt214P2",
            "Felt233P2", "Felt247P2", "Felt532P2", "Felt828P2", "Felt239P1", "Felt239P2"};
        for (std::size_t i = 0; i < skKapIndkBlandedeOgOblInvesterendeP1; ++i)
            v(fields::Double(fields::At(&TASData2SkObj::Beloeb, i), kNames[i]));
        for (std::size_t i = skKapIndkBlandedeOgOblInvesterendeP1; i < kSkSlotCount; ++i)
            v(fields::Double(fields::At(&TASData2SkObj::Beloeb, i), kNames[i])
                  .Since(kSkVersionFelt239));
    }
    // An empty block named "ANLAEG2SK", every amount 0.
    TASData2SkObj();

    std::array<double, kSkSlotCount> Beloeb{};
};

// Admits versions up to 101; records the version read.
class TASData2SkValidatorObj : public TPrvdBlockHeaderValidatorObj {
  public:
    const char* ClassName() const override { return "TASData2SkValidatorObj"; }
    bool Validate(const std::string& headerStr, const TStrmBookMarkHeader& bookMarkHeader) override;
};

// The classes of the tax-program transfer block, from which its factory is made.
using TASClasses = TClassRange<15010, 15020, TASBasisObj, TASData2SkObj>;

// The factory of the ids 15010 and 15020.
class TASObjLoad : public TPrvdObjLoad {
  public:
    const char* ClassName() const override { return "TASObjLoad"; }
    std::unique_ptr<TObjStrmBase> CreateObj(std::int16_t id, TStrmDskObj& strm) override;
};

// The block "ANLAEG2SK" of a customer file, when the validator admits its header; nullptr
// when the file has no such block or the header is refused. The validator stays the
// caller's. Errors of the store (not found, in use, damage) raise.
std::unique_ptr<TASData2SkObj> ReadData2SkBlock(const std::string& fileName,
                                                TPrvdBlockHeaderValidatorObj* validator);
// Writes the block under a header of version 101, replacing a stored block whatever its
// version, appending one when there is none; a missing file is created. Every other block
// of the file stays as it was.
bool WriteData2SkBlock(const std::string& fileName, const std::string& descStr,
                       const std::string& wrProgId, std::int32_t wrProgVersion,
                       TASData2SkObj& block);

LYRO_FIELDED_EXTERN(TASData2SkObj);

}  // namespace lyro
