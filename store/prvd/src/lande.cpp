/*
 * Converts the id and name between the UTF-8 that callers use and the CP1252 bytes held in the
 * fields; a new list starts with an empty TObjList that it owns.
 */
#include "store/prvd/lande.h"

#include "store/util/codec.h"

namespace lyro {

std::string TPrvdLandeObj::GetLandId() const {
    return Cp1252ToUtf8(id_);
}
void TPrvdLandeObj::SetLandId(const std::string& s) {
    id_ = Utf8ToCp1252(s);
}
std::string TPrvdLandeObj::GetName() const {
    return Cp1252ToUtf8(name_);
}
void TPrvdLandeObj::SetName(const std::string& s) {
    name_ = Utf8ToCp1252(s);
}

TPrvdLandeListObj::TPrvdLandeListObj() : lande_(std::make_unique<TObjList>()) {}
TPrvdLandeListObj::~TPrvdLandeListObj() = default;

LYRO_FIELDED_INSTANCE(TPrvdLandeObj);
LYRO_FIELDED_INSTANCE(TPrvdLandeListObj);

}  // namespace lyro
