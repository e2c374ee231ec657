#pragma once
// A stream for the tests of domain objects whose factory asks the domain's class lists after
// the stream's own ids; a test adds its own classes by deriving from it. Use it with the
// generic helpers of store/testing/storedcheck.h (StoredBytes<Strm>, LoadedFrom<Strm>).
#include <cstdint>
#include <memory>

#include "store/objstream/objbase.h"
#include "store/objstream/strmdsk.h"

namespace lyro::testing {

class DomainTestStream : public TStrmDskObj {
  public:
    std::unique_ptr<TObjStrmBase> CreateObj(std::int16_t id) override;
};

}  // namespace lyro::testing
