#include "store/prvd/smallblocks.h"

#include "store/objstream/strmdsk.h"
#include "store/objstream/values.h"
#include "store/prvd/privdata.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

std::unique_ptr<TObjShortString> LoadShortString(TStrmDskObj& strm) {
    return strm.ReadNextAs<TObjShortString>();
}

template <class T>
std::unique_ptr<T> ReadPlainBlock(const std::string& fileName, const char* name) {
    TPrivDataObj store;
    std::unique_ptr<TObjStrmBase> obj = store.ReadBlock(fileName, name);
    auto* block = dynamic_cast<T*>(obj.get());
    if (block == nullptr) return nullptr;
    obj.release();
    return std::unique_ptr<T>(block);
}

bool WritePlainBlock(const std::string& fileName, TPrvdDataBlockObj& block) {
    TPrivDataObj store;
    const bool exists = ExistFile(fileName);
    return store.WriteBlock(fileName, !exists, exists, block);
}

const char* const kOverfoerselLabels[] = {
    "SidsteAar       =", "ForrigeAar      =", "SidsteSkat      =",
    "SidsteVirk      =", "SidsteNQ        =", "SidsteRO        =",
};

}  // namespace

TPrvdLbnrKommentarObj::TPrvdLbnrKommentarObj() : kommentar_(std::make_unique<TObjShortString>()) {
    SetBookMarkStr("LBNRKOMMENTAR");
}
TPrvdLbnrKommentarObj::~TPrvdLbnrKommentarObj() = default;

void TPrvdLbnrKommentarObj::Store(TStrmDskObj& strm) {
    TPrvdDataBlockObj::Store(strm);
    kommentar_->Store(strm);
}

void TPrvdLbnrKommentarObj::Load(TStrmDskObj& strm) {
    TPrvdDataBlockObj::Load(strm);
    kommentar_ = LoadShortString(strm);
}

void TPrvdLbnrKommentarObj::AssignTo(TObjBase& dest) const {
    TPrvdDataBlockObj::AssignTo(dest);
    DestAs<TPrvdLbnrKommentarObj>(dest).kommentar_->SetBytes(kommentar_->GetBytes());
}

void TPrvdLbnrKommentarObj::DumpToText(std::ostream& f, int indent) const {
    TPrvdDataBlockObj::DumpToText(f, indent);
    f << Spaces(indent + 3) << "Kommentar       =" << kommentar_->GetValue() << '\n';
}

std::string TPrvdLbnrKommentarObj::GetKommentar() const { return kommentar_->GetValue(); }
void TPrvdLbnrKommentarObj::SetKommentar(const std::string& s) { kommentar_->SetValue(s); }

TPrvdOverfoerselObj::TPrvdOverfoerselObj() {
    SetBookMarkStr("OVERFOERSEL");
    for (auto& f : fields_) f = std::make_unique<TObjShortString>();
}
TPrvdOverfoerselObj::~TPrvdOverfoerselObj() = default;

void TPrvdOverfoerselObj::Store(TStrmDskObj& strm) {
    TPrvdDataBlockObj::Store(strm);
    for (auto& f : fields_) f->Store(strm);
}

void TPrvdOverfoerselObj::Load(TStrmDskObj& strm) {
    TPrvdDataBlockObj::Load(strm);
    for (auto& f : fields_) f = LoadShortString(strm);
}

void TPrvdOverfoerselObj::AssignTo(TObjBase& dest) const {
    TPrvdDataBlockObj::AssignTo(dest);
    auto& d = DestAs<TPrvdOverfoerselObj>(dest);
    for (int i = 0; i < kFieldCount; ++i) d.fields_[i]->SetBytes(fields_[i]->GetBytes());
}

void TPrvdOverfoerselObj::DumpToText(std::ostream& f, int indent) const {
    TPrvdDataBlockObj::DumpToText(f, indent);
    for (int i = 0; i < kFieldCount; ++i)
        f << Spaces(indent + 3) << kOverfoerselLabels[i] << fields_[i]->GetValue() << '\n';
}

std::string TPrvdOverfoerselObj::Get(Field f) const { return fields_[f]->GetValue(); }
void TPrvdOverfoerselObj::Set(Field f, const std::string& s) { fields_[f]->SetValue(s); }

std::unique_ptr<TPrvdLbnrKommentarObj> ReadLbnrKommentar(const std::string& fileName) {
    return ReadPlainBlock<TPrvdLbnrKommentarObj>(fileName, "LBNRKOMMENTAR");
}
bool WriteLbnrKommentar(const std::string& fileName, TPrvdLbnrKommentarObj& kommentar) {
    return WritePlainBlock(fileName, kommentar);
}
std::unique_ptr<TPrvdOverfoerselObj> ReadOverfoersel(const std::string& fileName) {
    return ReadPlainBlock<TPrvdOverfoerselObj>(fileName, "OVERFOERSEL");
}
bool WriteOverfoersel(const std::string& fileName, TPrvdOverfoerselObj& overfoersel) {
    return WritePlainBlock(fileName, overfoersel);
}

}  // namespace lyro
