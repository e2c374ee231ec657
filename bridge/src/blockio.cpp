/*
 * Puts one block with its bookmark header into a file and fetches it back, each call through a
 * TPrivDataObj of its own, so nothing is carried from one call to the next.
 */
#include "bridge/src/blockio.h"

#include "store/prvd/privdata.h"
#include "store/prvd/prvdstream.h"
#include "store/util/existence.h"
#include "store/util/strutil.h"

namespace lyro::blockio {

std::unique_ptr<TStrmBookMarkHeader> MakeHeader(std::int32_t version, const std::string& versionStr,
                                                const std::string& descStr,
                                                const std::string& wrProgId,
                                                std::int32_t wrProgVersion) {
    auto header = std::make_unique<TStrmBookMarkHeader>();
    header->Version = version;
    header->SetVersionStr(versionStr);
    header->SetDescStr(descStr);
    header->SetWrProgId(wrProgId);
    header->WrProgVersion = wrProgVersion;
    return header;
}

std::unique_ptr<TObjStrmBase> ReadBlock(const std::string& fileName, const std::string& blockName,
                                        TPrvdBlockHeaderValidatorObj* validator,
                                        std::unique_ptr<TStrmBookMarkHeader>* headerOut,
                                        bool* headerUnreadable) {
    TPrivDataObj prvd;
    std::unique_ptr<TStrmBookMarkHeader> header;
    std::unique_ptr<TObjStrmBase> obj = prvd.ReadBlockExt(fileName, blockName, validator, header);
    // Handed over whether or not an object came back, so a caller that got nullptr can still see
    // which header was read.
    if (headerOut != nullptr) *headerOut = std::move(header);
    if (headerUnreadable != nullptr) *headerUnreadable = prvd.BookMarkHeaderUnreadable;
    return obj;
}

bool WriteBlock(const std::string& fileName, TPrvdDataBlockObj& block, TStrmBookMarkHeader& header,
                TPrvdBlockHeaderValidatorObj* validator, bool checkExisting) {
    // Asked before anything is written, since the answer goes in twice: for a missing file the
    // call asks for a new one and drops checkExisting, there being no stored header to admit.
    const bool exists = ExistsForWrite(fileName);
    // Overwrites the bookmark text of the caller's own header.
    header.SetBookMarkStr(block.GetBookMarkStr());
    TPrivDataObj prvd;
    return prvd.WriteBlockExt(fileName, !exists, checkExisting && exists, block, &header,
                              validator);
}

}  // namespace lyro::blockio
