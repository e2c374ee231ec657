#pragma once
// What a domain object stores, and the object stored bytes load as, through the domain test
// stream (its factory knows the domain's classes).
#include <memory>

#include "domain/testing/domain_stream.h"
#include "store/testing/storedcheck.h"

namespace lyro::testing {

inline Bytes Stored(TObjStrmBase& obj) {
    return StoredBytes<DomainTestStream>(obj);
}

template <class T>
std::unique_ptr<T> Loaded(const Bytes& bytes) {
    return OwnedAs<T>(LoadedFrom<DomainTestStream>(bytes));
}

}  // namespace lyro::testing
