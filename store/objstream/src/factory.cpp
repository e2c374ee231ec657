// The object factory of the stream: the ids 100 to 131 of the object store.
#include "store/objstream/objclasses.h"
#include "store/objstream/strmdsk.h"

namespace lyro {

std::unique_ptr<TObjStrmBase> TStrmDskObj::CreateObj(std::int16_t id) {
    return TObjStreamClasses::Create(id, *this);
}

}  // namespace lyro
