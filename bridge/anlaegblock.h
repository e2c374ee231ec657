#pragma once
// The program's own block "ANLAEG" of a customer data file: the whole customer tree behind a
// bookmark header of file version 680. The block, the validator that admits a stored block
// and records its version for the version-dependent readers of the tree, and the factory of
// every class id the tree holds.
#include <cstdint>
#include <memory>
#include <string>

#include "store/prvd/prvdblock.h"
#include "store/prvd/prvdstream.h"

namespace lyro {

class TKunde;

inline constexpr const char* kAnlaegBlockName = "ANLAEG";
inline constexpr const char* kAnlaegVersionStr = "1.20";

// The customer block (12520): the data-block head (DescStr empty, BookMarkStr "ANLAEG",
// Version 0), then the customer as a tagged record (12600).
//
// The block either refers to a customer lent to it (a writer lends its customer for one
// write; the block never frees it) or owns one (what a load or a copy produced; Release hands
// it to the caller).
class TAnlaegDataBlockObj : public TPrvdDataBlockObj {
  public:
    static constexpr std::int16_t kId = 12520;
    const char* ClassName() const override { return "TAnlaegDataBlockObj"; }
    std::int16_t GetId() const override { return kId; }
    std::unique_ptr<TObjBase> Clone() const override;

    // An empty block named "ANLAEG" with no customer.
    TAnlaegDataBlockObj();
    ~TAnlaegDataBlockObj() override;

    // The customer, nullptr when the block has none.
    TKunde* GetKunde() const { return kunde_; }
    // Lends a customer: the block refers to it and never frees it. nullptr clears.
    void LendKunde(TKunde* kunde);
    // Gives the block a customer of its own.
    void SetKunde(std::unique_ptr<TKunde> kunde);
    // The customer the block owns, handed to the caller (nullptr when it owns none).
    std::unique_ptr<TKunde> ReleaseKunde();

    // The data-block part; the target gets a deep copy of the customer, which it owns.
    void AssignTo(TObjBase& dest) const override;
    // The data-block part, then the customers by their own IsEqual.
    bool IsEqual(const TObjBase* other) const override;
    // The data-block head, then the customer; EObjError when the block has none (a block
    // without its customer could not be read back).
    void Store(TStrmDskObj& strm) override;
    // The data-block head, then the customer (class id 12600, else the stream's wrong-id
    // error; a customer that cannot be read raises the stream's load error).
    void Load(TStrmDskObj& strm) override;
    void DumpToText(std::ostream& f, int indent) const override;

  private:
    TKunde* kunde_ = nullptr;
    std::unique_ptr<TKunde> owned_;
};

// Admits customer blocks up to the current file version; a newer block is refused. The block
// read gives the admitted version to the stream, whose loads read its layout.
class TAnlaegValidatorObj : public TPrvdBlockHeaderValidatorObj {
  public:
    const char* ClassName() const override { return "TAnlaegValidatorObj"; }
    bool Validate(const std::string& headerStr, const TStrmBookMarkHeader& bookMarkHeader) override;
};

// The factory of the customer block (12520) and, through the domain's factory, of every
// object of the customer tree.
class TAnlaegObjLoad : public TPrvdObjLoad {
  public:
    const char* ClassName() const override { return "TAnlaegObjLoad"; }
    std::unique_ptr<TObjStrmBase> CreateObj(std::int16_t id, TStrmDskObj& strm) override;
};

}  // namespace lyro
