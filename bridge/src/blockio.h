#pragma once
// What the readers and writers of the blocks behind a bookmark header share: building the
// header this program writes, reading one block as its class, writing one block in place.
#include <cstdint>
#include <memory>
#include <string>

#include "store/objstream/bookmarks.h"
#include "store/prvd/prvdblock.h"

namespace lyro::blockio {

// A header of the version and version text, with the writer's texts and version.
std::unique_ptr<TStrmBookMarkHeader> MakeHeader(std::int32_t version, const std::string& versionStr,
                                                const std::string& descStr,
                                                const std::string& wrProgId,
                                                std::int32_t wrProgVersion);

// The object stored under blockName behind its header when the validator admits the header;
// nullptr when there is no such block or it is refused. headerOut receives the header read;
// headerUnreadable whether the file has the bookmark but its header could not be read. Store
// errors raise.
std::unique_ptr<TObjStrmBase> ReadBlock(const std::string& fileName, const std::string& blockName,
                                        TPrvdBlockHeaderValidatorObj* validator,
                                        std::unique_ptr<TStrmBookMarkHeader>* headerOut = nullptr,
                                        bool* headerUnreadable = nullptr);

// The block as T; EInvalidCast when the file holds another class under its name.
template <class T>
std::unique_ptr<T> As(std::unique_ptr<TObjStrmBase> obj, const char* reader) {
    if (!obj) return nullptr;
    std::unique_ptr<T> t = OwnedAs<T>(std::move(obj));
    if (!t) throw EInvalidCast(std::string(reader) + ": Invalid class typecast");
    return t;
}

// Writes header and block under the block's name: a new file when the file does not exist,
// else in place. With checkExisting a stored header must be admitted by the validator.
bool WriteBlock(const std::string& fileName, TPrvdDataBlockObj& block, TStrmBookMarkHeader& header,
                TPrvdBlockHeaderValidatorObj* validator, bool checkExisting);

}  // namespace lyro::blockio
