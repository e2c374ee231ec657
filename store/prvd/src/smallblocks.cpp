/*
 * Reads and writes two small text blocks, each filed under a fixed name. Setters turn UTF-8 into
 * Windows-1252 and getters turn it back, so the objects hold the bytes in their filed encoding.
 * Both blocks share the two templates and helpers below, which set up a store for a single call.
 */
#include "store/prvd/smallblocks.h"

#include "store/prvd/privdata.h"
#include "store/util/codec.h"
#include "store/util/existence.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

template <class T>
std::unique_ptr<T> ReadPlainBlock(const std::string& fileName, const char* name) {
    TPrivDataObj store;
    return OwnedAs<T>(store.ReadBlock(fileName, name));
}

// mayCreate false: only into the file there is; a missing file raises as the open does.
bool WritePlainBlock(const std::string& fileName, TPrvdDataBlockObj& block, bool mayCreate = true) {
    TPrivDataObj store;
    // The two flags passed on are always opposites. With mayCreate false the look at the file is
    // skipped and they are false and true; otherwise a missing file gives true and false.
    const bool exists = !mayCreate || ExistsForWrite(fileName);
    return store.WriteBlock(fileName, !exists, exists, block);
}

// Texts are kept as their Windows-1252 bytes, cut as a short string cuts them.
std::string ShortBytesOf(const std::string& utf8) {
    // The cut follows the conversion so that it counts one byte per character; cutting the UTF-8
    // could split a two-byte letter such as Å. 255 is the most a length byte can express.
    return Utf8ToCp1252(utf8).substr(0, 255);
}

}  // namespace

TPrvdLbnrKommentarObj::TPrvdLbnrKommentarObj() {
    // Must equal the name ReadLbnrKommentar asks for; PrvdBlockKind maps it to kind 8.
    SetBookMarkStr("LBNRKOMMENTAR");
}

std::string TPrvdLbnrKommentarObj::GetKommentar() const {
    return Cp1252ToUtf8(kommentar_);
}
void TPrvdLbnrKommentarObj::SetKommentar(const std::string& s) {
    kommentar_ = ShortBytesOf(s);
}

TPrvdOverfoerselObj::TPrvdOverfoerselObj() {
    // Must equal the name ReadOverfoersel asks for; PrvdBlockKind maps it to kind 9.
    SetBookMarkStr("OVERFOERSEL");
}

std::string TPrvdOverfoerselObj::Get(Field f) const {
    return Cp1252ToUtf8(fields_[f]);
}
void TPrvdOverfoerselObj::Set(Field f, const std::string& s) {
    fields_[f] = ShortBytesOf(s);
}

std::unique_ptr<TPrvdLbnrKommentarObj> ReadLbnrKommentar(const std::string& fileName) {
    return ReadPlainBlock<TPrvdLbnrKommentarObj>(fileName, "LBNRKOMMENTAR");
}
bool WriteLbnrKommentar(const std::string& fileName, TPrvdLbnrKommentarObj& kommentar) {
    return WritePlainBlock(fileName, kommentar);
}
bool RewriteLbnrKommentar(const std::string& fileName, TPrvdLbnrKommentarObj& kommentar) {
    return WritePlainBlock(fileName, kommentar, false);
}
std::unique_ptr<TPrvdOverfoerselObj> ReadOverfoersel(const std::string& fileName) {
    return ReadPlainBlock<TPrvdOverfoerselObj>(fileName, "OVERFOERSEL");
}
bool WriteOverfoersel(const std::string& fileName, TPrvdOverfoerselObj& overfoersel) {
    return WritePlainBlock(fileName, overfoersel);
}

LYRO_FIELDED_INSTANCE(TPrvdLbnrKommentarObj);
LYRO_FIELDED_INSTANCE(TPrvdOverfoerselObj);

}  // namespace lyro
