/*
 * Creates the object for a stored class id by asking one class family after another; the first
 * that returns an object settles it.
 */
#include "domain/domainclasses.h"

namespace lyro {

std::unique_ptr<TObjStrmBase> CreateDomainObj(std::int16_t id, TStrmDskObj& strm) {
    if (auto obj = TBusinessBaseClasses::Create(id, strm)) return obj;
    if (auto obj = TCustomerClasses::Create(id, strm)) return obj;
    if (auto obj = TBareCustomerClasses::Create(id, strm)) return obj;
    if (id == TSalgsRecOld::kOtherId) return strm.LoadNew<TSalgsRecOld>();
    return TObsoleteCustomerClasses::Create(id, strm);
}

}  // namespace lyro
