#pragma once
// Object types of older customer files that this edition no longer uses: the fixed assets and
// real property of the sibling programs with their movements, annual data and specifications,
// accruals, old sale records and per-person loss records. Each class reads exactly the layout
// of the file version being loaded (the stream's block version) so that the stream stays in
// step, and keeps nothing of it: the customer's readers free the lists these objects hang in, or
// hold them where nothing reads them. None of them is ever written back: Store writes the class id
// alone.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "domain/aarligopl.h"
#include "domain/bevagelse.h"
#include "domain/salgsrecold.h"
#include "domain/zazbasis.h"
#include "domain/zuvedozoruz.h"

namespace lyro {

// The common part of the obsolete classes derived from a class in use: the parent's load for
// the same version, then the class's own layout. Equal to any object; always valid, no
// warnings, no calculation; Store writes the id alone; Assign is the parent's.
template <class Self, class Parent>
class TObsoleteOf : public Parent {
  public:
    void Load(TStrmDskObj& strm) override {
        Parent::Load(strm);
        Self::ReadOwnLayout(strm);
    }
    void Store(TStrmDskObj& strm) override { TObjStrmBase::Store(strm); }
    bool SameAs(const TBusinessObj&, bool, std::int32_t, std::int32_t) const override {
        return true;
    }
    bool Validate(TBusinessObj*, std::uint8_t, bool, std::int32_t, std::string& message,
                  std::int32_t&) override {
        message.clear();
        return true;
    }
    bool CollectWarnings(TBusinessObj*, std::uint8_t, bool, std::int32_t,
                         std::vector<std::string>& warnings) override {
        return warnings.empty();
    }
    void Calculate(TBusinessObj*, bool, std::int32_t, std::int32_t, double&) override {}
};

// A fixed asset of the sibling programs (13100): a paper.
class TDriftsAnlagOld : public TObsoleteOf<TDriftsAnlagOld, TZuvedoZoruz> {
  public:
    LYRO_BUSINESS_CLASS(TDriftsAnlagOld, 13100)
    static void ReadOwnLayout(TStrmDskObj& strm);
};

// Real property (16900): a fixed asset.
class TEjendomOld : public TObsoleteOf<TEjendomOld, TDriftsAnlagOld> {
  public:
    LYRO_BUSINESS_CLASS(TEjendomOld, 16900)
    static void ReadOwnLayout(TStrmDskObj& strm);
};

// A movement of a fixed asset (13500).
class TBevagelseAnlagOld : public TObsoleteOf<TBevagelseAnlagOld, TBevagelse> {
  public:
    LYRO_BUSINESS_CLASS(TBevagelseAnlagOld, 13500)
    static void ReadOwnLayout(TStrmDskObj& strm);
};

// A movement of real property (17000).
class TBevagelseEjendomOld : public TObsoleteOf<TBevagelseEjendomOld, TBevagelseAnlagOld> {
  public:
    LYRO_BUSINESS_CLASS(TBevagelseEjendomOld, 17000)
    static void ReadOwnLayout(TStrmDskObj& strm);
};

// Annual data of a fixed asset (14100).
class TAarligOplAnlagOld : public TObsoleteOf<TAarligOplAnlagOld, TAarligOpl> {
  public:
    LYRO_BUSINESS_CLASS(TAarligOplAnlagOld, 14100)
    static void ReadOwnLayout(TStrmDskObj& strm);
};

// Annual data of real property (17100).
class TAarligOplEjendomOld : public TObsoleteOf<TAarligOplEjendomOld, TAarligOplAnlagOld> {
  public:
    LYRO_BUSINESS_CLASS(TAarligOplEjendomOld, 17100)
    static void ReadOwnLayout(TStrmDskObj& strm);
};

// Breakdown of an acquisition sum (17200). Its Init does nothing at all.
class TAnskafSumUdspecOld : public TObsoleteObj<TAnskafSumUdspecOld> {
  public:
    LYRO_BUSINESS_CLASS(TAnskafSumUdspecOld, 17200)
    static void ReadOwnLayout(TStrmDskObj& strm);
    void Init(TBusinessObj*, TInitParts) override {}
};

// Breakdown of annual data (17300); equal to any object.
class TSpecAarligoplObjOld : public TObsoleteObj<TSpecAarligoplObjOld> {
  public:
    LYRO_BUSINESS_CLASS(TSpecAarligoplObjOld, 17300)
    static void ReadOwnLayout(TStrmDskObj& strm);
    bool SameAs(const TBusinessObj&, bool, std::int32_t, std::int32_t) const override {
        return true;
    }
};

// Loss records per person (16600): one list.
class TFremFortUndSkudPersOld : public TObsoleteObj<TFremFortUndSkudPersOld> {
  public:
    LYRO_BUSINESS_CLASS(TFremFortUndSkudPersOld, 16600)
    static void ReadOwnLayout(TStrmDskObj& strm);
};

// An old sale line (15500): one list.
class TSalgsLinieObjOld : public TObsoleteObj<TSalgsLinieObjOld> {
  public:
    LYRO_BUSINESS_CLASS(TSalgsLinieObjOld, 15500)
    static void ReadOwnLayout(TStrmDskObj& strm);
};

// An old sale (15600).
class TSalgsObjOld : public TObsoleteObj<TSalgsObjOld> {
  public:
    LYRO_BUSINESS_CLASS(TSalgsObjOld, 15600)
    static void ReadOwnLayout(TStrmDskObj& strm);
};

// An accrual (17700); equal to any object.
class TPeriodiseringObjOld : public TObsoleteObj<TPeriodiseringObjOld> {
  public:
    LYRO_BUSINESS_CLASS(TPeriodiseringObjOld, 17700)
    static void ReadOwnLayout(TStrmDskObj& strm);
    bool SameAs(const TBusinessObj&, bool, std::int32_t, std::int32_t) const override {
        return true;
    }
};

}  // namespace lyro
