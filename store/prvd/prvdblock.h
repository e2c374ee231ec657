#pragma once
// The base of every object of a customer data store, the named and versioned data block, and
// the validator that decides from a stored bookmark header whether a block may be read or
// overwritten.
#include <cstdint>
#include <string>

#include "store/objstream/fields.h"
#include "store/objstream/objbase.h"

namespace lyro {

class TStrmBookMarkHeader;

// Base of every PRVD object; stores nothing beyond its class id.
class TPrvdBaseObj : public TObjStrmBase {
  public:
    LYRO_STORED_CLASS(TPrvdBaseObj, 8010)
    // The customer store's classes dump their fields as text lines only.
    static constexpr unsigned kDumps = fields::kDumpText;
};

// A named, versioned block: DescStr and BookMarkStr as short strings, Version as int32.
class TPrvdDataBlockObj : public TFielded<TPrvdDataBlockObj, TPrvdBaseObj> {
  public:
    LYRO_STORED_CLASS(TPrvdDataBlockObj, 8020)
    template <class V>
    static void Fields(V& v) {
        using T = TPrvdDataBlockObj;
        v(fields::ShortStr(&T::descStr_, "DescStr").Label("DescStr     ="));
        v(fields::ShortStr(&T::bookMarkStr_, "BookMarkStr").Label("BookMarkStr ="));
        v(fields::Int32(&T::Version, "Version").Label("Version     ="));
    }

    const std::string& GetDescStr() const { return descStr_; }
    void SetDescStr(const std::string& s) { descStr_ = s; }
    const std::string& GetBookMarkStr() const { return bookMarkStr_; }
    void SetBookMarkStr(const std::string& s) { bookMarkStr_ = s; }
    std::int32_t Version = 0;

  private:
    std::string descStr_;
    std::string bookMarkStr_;
};

// Decides whether a stored block may be read or overwritten; the base accepts every block.
class TPrvdBlockHeaderValidatorObj : public TObjBase {
  public:
    const char* ClassName() const override { return "TPrvdBlockHeaderValidatorObj"; }
    // headerStr: the file's PRVD header text; bookMarkHeader: the header in front of the block.
    virtual bool Validate(const std::string& headerStr, const TStrmBookMarkHeader& bookMarkHeader);
};

LYRO_FIELDED_EXTERN(TPrvdDataBlockObj);

}  // namespace lyro
