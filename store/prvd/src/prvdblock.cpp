/*
 * A bookmark header validator that accepts whatever name and header it is passed.
 */
#include "store/prvd/prvdblock.h"

namespace lyro {

bool TPrvdBlockHeaderValidatorObj::Validate(const std::string&, const TStrmBookMarkHeader&) {
    return true;
}

LYRO_FIELDED_INSTANCE(TPrvdDataBlockObj);

}  // namespace lyro
