// Registration of the customer file's block loaders.
#include "bridge/loaders.h"

#include <memory>

#include "bridge/anlaegblock.h"
#include "bridge/data2nq.h"
#include "bridge/data2sk.h"

namespace lyro {

void RegisterCustomerFileLoaders() {
    TPrvdObjLoad::Register(std::make_unique<TASObjLoad>());
    TPrvdObjLoad::Register(std::make_unique<TAPObjLoad>());
    TPrvdObjLoad::Register(std::make_unique<TAnlaegObjLoad>());
}

}  // namespace lyro
