#pragma once
// The paper kinds of the paired share and bond report programs: the domain's (domain/paperkind.h),
// with the kind's mark under the name the programs read. The programs' traits types derive
// from them.
#include "domain/paperkind.h"

namespace lyro {

struct TAktiePapers : TShareKind {
    static constexpr bool Aktie = kShares;
};

struct TObligationPapers : TBondKind {
    static constexpr bool Aktie = kShares;
};

}  // namespace lyro
