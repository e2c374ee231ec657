/*
 * Keeps operators whose ids are at most three CP1252 bytes behind a length byte, and exchanges
 * UTF-8 with callers. The whole list is stored in a file as one block, OPERATOERLIST. Reading and
 * writing each use a temporary TPrivDataObj that owns its blocks, so the list is cloned both ways.
 */
#include "store/prvd/oprlist.h"

#include <algorithm>

#include "store/objstream/objlist.h"
#include "store/prvd/privdata.h"
#include "store/util/codec.h"
#include "store/util/strutil.h"

namespace lyro {

std::string TPrvdOprObj::IdText(const std::array<std::uint8_t, 4>& id) {
    // Capped at the three bytes that follow, so a length byte of 200 reads no further.
    const std::size_t len = std::min<std::size_t>(id[0], 3);
    return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(id.data() + 1), len));
}

std::string TPrvdOprObj::GetOprId() const {
    return IdText(id_);
}

void TPrvdOprObj::SetOprId(const std::string& s) {
    std::string bytes = Utf8ToCp1252(s);
    if (bytes.size() > 3) bytes.resize(3);
    id_[0] = static_cast<std::uint8_t>(bytes.size());
    // Only the new bytes are copied: "AB" set over "XYZ" leaves 2, A, B, Z, and the length byte
    // hides the Z.
    std::copy(bytes.begin(), bytes.end(), id_.begin() + 1);
}

TPrvdOprListObj::TPrvdOprListObj() : oprs_(std::make_unique<TObjList>()) {}
TPrvdOprListObj::~TPrvdOprListObj() = default;

int TPrvdOprListObj::Count() const {
    return oprs_->Count();
}

TPrvdOprObj* TPrvdOprListObj::GetOpr(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return oprs_->ItemAs<TPrvdOprObj>(index);
}

void TPrvdOprListObj::Add(std::unique_ptr<TPrvdOprObj> opr) {
    if (opr) oprs_->Add(std::move(opr));
}

std::unique_ptr<TPrvdOprObj> TPrvdOprListObj::Delete(int index, bool freeIt) {
    if (index < 0 || index >= Count()) return nullptr;
    TObjList::Item item = oprs_->Delete(index);
    // The entry has already left the list, so nullptr here also answers a successful delete.
    if (freeIt) return nullptr;
    return OwnedAs<TPrvdOprObj>(std::move(item));
}

int TPrvdOprListObj::IndexOfId(const std::string& initials) const {
    std::string want = Utf8ToCp1252(initials);
    // Cut as SetOprId cuts, so "ABCD" finds the operator stored as "ABC".
    if (want.size() > 3) want.resize(3);
    const std::string wantUtf8 = Cp1252ToUtf8(want);
    for (int i = 0; i < Count(); ++i) {
        const TPrvdOprObj* opr = GetOpr(i);
        if (opr != nullptr && opr->GetOprId() == wantUtf8) return i;
    }
    return -1;
}

std::unique_ptr<TPrvdOprListObj> ReadOprList(const std::string& fileName) {
    TPrivDataObj store;
    if (!store.ReadAllBlocks(fileName)) return nullptr;
    const int i = store.IndexOfBlock("OPERATOERLIST");
    if (i < 0) return nullptr;
    auto* list = dynamic_cast<TPrvdOprListObj*>(store.GetBlock(i));
    if (list == nullptr) return nullptr;
    return CloneAs(*list);
}

bool WriteOprList(const std::string& fileName, TPrvdOprListObj& list, bool createOnly) {
    // Set before cloning, since ReadOprList finds the block by this name.
    list.SetBookMarkStr("OPERATOERLIST");
    TPrivDataObj store;
    store.CreateOnly = createOnly;
    store.AddBlock(CloneAs(list));
    return store.WriteAllBlocks(fileName, true);
}

LYRO_FIELDED_INSTANCE(TPrvdOprObj);
LYRO_FIELDED_INSTANCE(TPrvdOprListObj);

}  // namespace lyro
