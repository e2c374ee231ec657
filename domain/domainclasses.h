#pragma once
// The domain's stored classes: one list per id range, from which the domain's factory is made
// and over which the generic stored-class test runs. A new class joins its range's list here.
#include <cstdint>
#include <memory>

#include "domain/businessobj.h"
#include "domain/businessobjlist.h"
#include "store/objstream/classlist.h"

namespace lyro {

// The business-object base. TBusinessObj (9000) itself is never read from a customer file.
using TBusinessBaseClasses = TClassRange<9001, 9001, TBusinessObjList>;

// A new object of the id, loaded from strm; nullptr when the id is not the domain's. Asked by
// the customer block's loader and by every stream that reads domain objects.
std::unique_ptr<TObjStrmBase> CreateDomainObj(std::int16_t id, TStrmDskObj& strm);

}  // namespace lyro
