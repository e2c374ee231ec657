#include "print/engine/elements/poscode.h"

namespace lyro {

void TPosCodeObj::AssignTo(TObjBase& dest) const {
    TCodeBaseObj::AssignTo(dest);
    auto& d = DestAs<TPosCodeObj>(dest);
    d.CoorX = CoorX;
    d.CoorY = CoorY;
}

bool TPosCodeObj::IsEqual(const TObjBase* other) const {
    if (!TCodeBaseObj::IsEqual(other)) return false;
    const auto& o = static_cast<const TPosCodeObj&>(*other);
    return Same(o.CoorX == CoorX && o.CoorY == CoorY);
}

void TPosCodeObj::DumpToText(std::ostream& f, int indent) const {
    TCodeBaseObj::DumpToText(f, indent);
    DumpValue(f, indent, "   CoorX=", DumpAmount(CoorX));
    DumpValue(f, indent, "   CoorY=", DumpAmount(CoorY));
}

}  // namespace lyro
