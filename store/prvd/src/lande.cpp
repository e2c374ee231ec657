#include "store/prvd/lande.h"

#include "store/objstream/strmdsk.h"
#include "store/objstream/objlist.h"
#include "store/objstream/values.h"
#include "store/util/strutil.h"

namespace lyro {

TPrvdLandeObj::TPrvdLandeObj()
    : id_(std::make_unique<TObjString>()), name_(std::make_unique<TObjString>()) {}
TPrvdLandeObj::~TPrvdLandeObj() = default;

void TPrvdLandeObj::Store(TStrmDskObj& strm) {
    TPrvdBaseObj::Store(strm);
    id_->Store(strm);
    name_->Store(strm);
}

void TPrvdLandeObj::Load(TStrmDskObj& strm) {
    TPrvdBaseObj::Load(strm);
    id_ = strm.ReadNextAs<TObjString>();
    name_ = strm.ReadNextAs<TObjString>();
}

void TPrvdLandeObj::AssignTo(TObjBase& dest) const {
    TPrvdBaseObj::AssignTo(dest);
    auto& d = DestAs<TPrvdLandeObj>(dest);
    d.id_->SetBytes(id_->GetBytes());
    d.name_->SetBytes(name_->GetBytes());
}

void TPrvdLandeObj::DumpToText(std::ostream& f, int indent) const {
    TPrvdBaseObj::DumpToText(f, indent);
    f << Spaces(indent + 3) << "Id          =" << id_->GetValue() << '\n';
    f << Spaces(indent + 3) << "Name        =" << name_->GetValue() << '\n';
}

std::string TPrvdLandeObj::GetLandId() const { return id_->GetValue(); }
void TPrvdLandeObj::SetLandId(const std::string& s) { id_->SetValue(s); }
std::string TPrvdLandeObj::GetName() const { return name_->GetValue(); }
void TPrvdLandeObj::SetName(const std::string& s) { name_->SetValue(s); }

TPrvdLandeListObj::TPrvdLandeListObj() : lande_(std::make_unique<TObjList>()) {}
TPrvdLandeListObj::~TPrvdLandeListObj() = default;

void TPrvdLandeListObj::Store(TStrmDskObj& strm) {
    TPrvdDataBlockObj::Store(strm);
    lande_->Store(strm);
}

void TPrvdLandeListObj::Load(TStrmDskObj& strm) {
    TPrvdDataBlockObj::Load(strm);
    lande_ = strm.ReadNextAs<TObjList>();
}

void TPrvdLandeListObj::AssignTo(TObjBase& dest) const {
    TPrvdDataBlockObj::AssignTo(dest);
    lande_->AssignTo(*DestAs<TPrvdLandeListObj>(dest).lande_);
}

void TPrvdLandeListObj::DumpToText(std::ostream& f, int indent) const {
    TPrvdDataBlockObj::DumpToText(f, indent);
    lande_->DumpToText(f, indent + 3);
}

}  // namespace lyro
