#include "store/prvd/oprlist.h"

#include <algorithm>

#include "store/objstream/objlist.h"
#include "store/objstream/strmdsk.h"
#include "store/prvd/privdata.h"
#include "store/util/codec.h"
#include "store/util/strutil.h"

namespace lyro {

void TPrvdOprObj::Store(TStrmDskObj& strm) {
    TPrvdBaseObj::Store(strm);
    strm.WriteShortStr(name_);
    strm.Write(id_.data(), static_cast<int>(id_.size()));
}

void TPrvdOprObj::Load(TStrmDskObj& strm) {
    TPrvdBaseObj::Load(strm);
    name_ = strm.ReadShortStr();
    strm.ReadExact(id_.data(), static_cast<int>(id_.size()));
}

void TPrvdOprObj::AssignTo(TObjBase& dest) const {
    TPrvdBaseObj::AssignTo(dest);
    auto& d = DestAs<TPrvdOprObj>(dest);
    d.name_ = name_;
    d.id_ = id_;
}

void TPrvdOprObj::DumpToText(std::ostream& f, int indent) const {
    TPrvdBaseObj::DumpToText(f, indent);
    f << Spaces(indent + 3) << "Name        =" << name_ << '\n';
    f << Spaces(indent + 3) << "Id          =" << GetOprId() << '\n';
}

std::string TPrvdOprObj::GetOprId() const {
    const std::size_t len = std::min<std::size_t>(id_[0], 3);
    return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(id_.data() + 1), len));
}

void TPrvdOprObj::SetOprId(const std::string& s) {
    std::string bytes = Utf8ToCp1252(s);
    if (bytes.size() > 3) bytes.resize(3);
    id_[0] = static_cast<std::uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), id_.begin() + 1);
}

TPrvdOprListObj::TPrvdOprListObj() : oprs_(std::make_unique<TObjList>()) {}
TPrvdOprListObj::~TPrvdOprListObj() = default;

void TPrvdOprListObj::Store(TStrmDskObj& strm) {
    TPrvdDataBlockObj::Store(strm);
    oprs_->Store(strm);
}

void TPrvdOprListObj::Load(TStrmDskObj& strm) {
    TPrvdDataBlockObj::Load(strm);
    oprs_ = strm.ReadNextAs<TObjList>();
}

void TPrvdOprListObj::AssignTo(TObjBase& dest) const {
    TPrvdDataBlockObj::AssignTo(dest);
    oprs_->AssignTo(*DestAs<TPrvdOprListObj>(dest).oprs_);
}

void TPrvdOprListObj::DumpToText(std::ostream& f, int indent) const {
    TPrvdDataBlockObj::DumpToText(f, indent);
    oprs_->DumpToText(f, indent + 3);
}

int TPrvdOprListObj::Count() const { return oprs_->Count(); }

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
    if (freeIt) return nullptr;
    auto* opr = dynamic_cast<TPrvdOprObj*>(item.get());
    if (opr == nullptr) return nullptr;
    item.release();
    return std::unique_ptr<TPrvdOprObj>(opr);
}

int TPrvdOprListObj::IndexOfId(const std::string& initials) const {
    std::string want = Utf8ToCp1252(initials);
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

bool WriteOprList(const std::string& fileName, TPrvdOprListObj& list) {
    list.SetBookMarkStr("OPERATOERLIST");
    TPrivDataObj store;
    store.AddBlock(CloneAs(list));
    return store.WriteAllBlocks(fileName, true);
}

}  // namespace lyro
