#pragma once
// Base of the print codes that carry their own position (centimetres) instead of flowing
// with the text. A table uses its X as its left offset from the document's left margin.
#include <ostream>

#include "print/engine/elements/codes.h"

namespace lyro {

class TPosCodeObj : public TFielded<TPosCodeObj, TCodeBaseObj> {
  public:
    LYRO_STORED_CLASS(TPosCodeObj, 2120)
    static constexpr unsigned kDumps = fields::kDumpNone;  // its own dump below
    template <class Vis>
    static void Fields(Vis& v) {
        v(fields::Double(&TPosCodeObj::CoorX, "CoorX"));
        v(fields::Double(&TPosCodeObj::CoorY, "CoorY"));
    }

    double GetX() const { return CoorX; }
    void SetX(double x) { CoorX = x; }
    double GetY() const { return CoorY; }
    void SetY(double y) { CoorY = y; }

    // The description line, then "   CoorX=" and "   CoorY=".
    void DumpToText(std::ostream& f, int indent) const override;

    double CoorX = 0;
    double CoorY = 0;
};

LYRO_FIELDED_EXTERN(TPosCodeObj);

}  // namespace lyro
