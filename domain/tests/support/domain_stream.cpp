/*
 * Creates a streamed object from its class id, trying the base stream before the domain's own
 * classes.
 */
#include "domain/tests/support/domain_stream.h"

#include "domain/domainclasses.h"

namespace lyro::testing_support {

std::unique_ptr<TObjStrmBase> DomainTestStream::CreateObj(std::int16_t id) {
    if (auto obj = TStrmDskObj::CreateObj(id)) return obj;
    return CreateDomainObj(id, *this);
}

}  // namespace lyro::testing_support
