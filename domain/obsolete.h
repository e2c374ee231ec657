#pragma once
// Object types of older customer files that this edition no longer uses: the fixed assets and
// real property of the sibling programs with their movements, annual data and specifications,
// accruals, old sale records and per-person loss records. Each class reads exactly the layout
// of the file version being loaded (FileVersionBeingRead) so that the stream stays in step, and
// keeps nothing of it: the customer's readers free the lists these objects hang in, or hold
// them where nothing reads them. None of them is ever written back: Store writes the class id
// alone.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "domain/salgsrecold.h"
#include "domain/zazbasis.h"

namespace lyro {

// Specification of an acquisition sum (17200). Its Init does nothing at all.
class TAnskafSumUdspecOld : public TObsoleteObj<TAnskafSumUdspecOld> {
public:
    LYRO_BUSINESS_CLASS(TAnskafSumUdspecOld, 17200)
    static void ReadOwnLayout(TStrmDskObj& strm);
    void Init(TBusinessObj*, TInitParts) override {}
};

// Specification of annual data (17300); equal to any object.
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
