#include "domain/domainclasses.h"

namespace lyro {

std::unique_ptr<TObjStrmBase> CreateDomainObj(std::int16_t id, TStrmDskObj& strm) {
    if (auto obj = TBusinessBaseClasses::Create(id, strm)) return obj;
    if (auto obj = TCustomerClasses::Create(id, strm)) return obj;
    return TBareCustomerClasses::Create(id, strm);
}

}  // namespace lyro
