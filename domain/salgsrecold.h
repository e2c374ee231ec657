#pragma once
// The base of the obsolete object types of older customer files (obsolete.h), and the old sale
// record a new share or bond holds empty: only the oldest share layouts fill it and nothing
// reads it.
#include <cstdint>

#include "domain/zazbasis.h"

namespace lyro {

// The common part of the obsolete classes derived straight from TZazBasis: the business-object
// part, then the layout the class's table gives for the version; Store writes the id alone.
template <class Self>
class TObsoleteObj : public TZazBasis {
  public:
    void Load(TStrmDskObj& strm) override {
        TZazBasis::Load(strm);
        Self::ReadOwnLayout(strm);
    }
    void Store(TStrmDskObj& strm) override { TObjStrmBase::Store(strm); }
};

// The old sale record of a paper. Files hold it under 15800 and 15400 (the factory makes one
// for both); it reports 15800. Below version 680 it holds a list.
class TSalgsRecOld : public TObsoleteObj<TSalgsRecOld> {
  public:
    LYRO_BUSINESS_CLASS(TSalgsRecOld, 15800)
    static constexpr std::int16_t kOtherId = 15400;
    static void ReadOwnLayout(TStrmDskObj& strm);
    // Always 0: nothing of the record is kept.
    int Count() const { return 0; }
};

}  // namespace lyro
