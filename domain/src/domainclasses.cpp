#include "domain/domainclasses.h"

namespace lyro {

std::unique_ptr<TObjStrmBase> CreateDomainObj(std::int16_t id, TStrmDskObj& strm) {
    return TBusinessBaseClasses::Create(id, strm);
}

}  // namespace lyro
