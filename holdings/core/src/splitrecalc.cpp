// The split recalculation of one share of the customer.
#include "holdings/core/splitrecalc.h"

#include <exception>

#include "domain/aktie.h"
#include "domain/bevagelse.h"
#include "domain/calcservice.h"
#include "domain/enums.h"
#include "domain/userinteraction.h"

namespace lyro::holdings {

bool RecalcAfterSplit(TKunde& customer, TAktie& share, const TBevagelse& movement) {
    if (movement.PostType != ptAktiesplit) return true;
    try {
        // The calculation puts the share back as it was when it fails.
        Calc().BeregnNyeStykvaerdierAktie(customer, share);
    } catch (const std::exception& e) {
        Ui().ReportCalcError(e);
        return false;
    }
    return true;
}

}  // namespace lyro::holdings
