#pragma once
// TSalgsRecOld (15800, also read as 15400): the sale record of the oldest customer files. A new
// share or bond holds an empty one; only the oldest share layouts fill it and nothing reads it.
#include <cstdint>

#include "domain/zazbasis.h"

namespace lyro {

class TSalgsRecOld : public TZazFielded<TSalgsRecOld> {
public:
    LYRO_BUSINESS_CLASS(TSalgsRecOld, 15800)
    template <class V>
    static void Fields(V&) {}
    // Its owners never walk its entries.
    int Count() const { return 0; }
};

}  // namespace lyro
