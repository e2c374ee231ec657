// The split recalculation with its copy to fall back on.
#include "holdings/core/splitrecalc.h"

#include <exception>

#include "domain/aktie.h"
#include "domain/bevagelse.h"
#include "domain/calcservice.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "domain/userinteraction.h"

namespace lyro::holdings {

bool RecalcAfterSplit(TKunde& customer, TAktie& share, const TBevagelse& movement) {
    if (movement.PostType != ptAktiesplit) return true;
    std::unique_ptr<TAktie> before = customer.NewAktie();
    before->Assign(share, true, 1, 0);
    try {
        Calc().BeregnNyeStykvaerdier(share.FondsKode);
    } catch (const std::exception& e) {
        Ui().ReportCalcError(e);
        share.Assign(*before, true, 1, 0);
        return false;
    }
    return true;
}

}  // namespace lyro::holdings
