/*
 * Dumps a code that has a position: the base code's part first, then its two coordinates.
 */
#include "print/engine/elements/poscode.h"

namespace lyro {

void TPosCodeObj::DumpToText(std::ostream& f, int indent) const {
    TCodeBaseObj::DumpToText(f, indent);
    DumpValue(f, indent, "   CoorX=", DumpAmount(CoorX));
    DumpValue(f, indent, "   CoorY=", DumpAmount(CoorY));
}

LYRO_FIELDED_INSTANCE(TPosCodeObj);

}  // namespace lyro
