// The tax-program transfer block, its validator, loader, reader and writer.
#include "bridge/data2sk.h"

#include "bridge/src/blockio.h"
#include "store/objstream/bookmarks.h"

namespace lyro {

// Reads, checks and writes the tax-program transfer block through the shared block routines. The
// constructor sets the bookmark name under which ReadData2SkBlock later looks the block up, so
// both must use kSkBlockName. The loader tries the base classes before TASClasses, which decides
// who gets an id known to both.
TASData2SkObj::TASData2SkObj() {
    SetBookMarkStr(kSkBlockName);
}

bool TASData2SkValidatorObj::Validate(const std::string& headerStr,
                                      const TStrmBookMarkHeader& bookMarkHeader) {
    if (!TPrvdBlockHeaderValidatorObj::Validate(headerStr, bookMarkHeader)) return false;
    // This is an upper limit alone: the current version and older ones pass, and a newer one is
    // refused after the base check has accepted the header.
    return bookMarkHeader.Version <= kSkBlockVersion;
}

std::unique_ptr<TObjStrmBase> TASObjLoad::CreateObj(std::int16_t id, TStrmDskObj& strm) {
    if (auto obj = TPrvdObjLoad::CreateObj(id, strm)) return obj;
    return TASClasses::Create(id, strm);
}

std::unique_ptr<TASData2SkObj> ReadData2SkBlock(const std::string& fileName,
                                                TPrvdBlockHeaderValidatorObj* validator) {
    return blockio::As<TASData2SkObj>(blockio::ReadBlock(fileName, kSkBlockName, validator),
                                      "ReadData2SkBlock");
}

bool WriteData2SkBlock(const std::string& fileName, const std::string& descStr,
                       const std::string& wrProgId, std::int32_t wrProgVersion,
                       TASData2SkObj& block) {
    auto header =
        blockio::MakeHeader(kSkBlockVersion, kSkBlockVersionStr, descStr, wrProgId, wrProgVersion);
    return blockio::WriteBlock(fileName, block, *header, nullptr, false);
}

LYRO_FIELDED_INSTANCE(TASData2SkObj);

}  // namespace lyro
