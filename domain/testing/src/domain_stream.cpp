/*
 * Creates streamed objects by id: TStrmDskObj is asked first, CreateDomainObj when it gives null.
 */
#include "domain/testing/domain_stream.h"

#include "domain/domainclasses.h"

namespace lyro::testing {

std::unique_ptr<TObjStrmBase> DomainTestStream::CreateObj(std::int16_t id) {
    if (auto obj = TStrmDskObj::CreateObj(id)) return obj;
    return CreateDomainObj(id, *this);
}

}  // namespace lyro::testing
