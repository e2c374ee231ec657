// The valuation dialog's rule.
#include "app/core/valuation.h"

namespace lyro::app {

// fixedPrinciple and yearEndPrice must both hold to disable acquisition; lowestValue affects
// valuation alone.
TValuationEnabling ValuationRule(bool lowestValue, bool fixedPrinciple, bool yearEndPrice) {
    TValuationEnabling e;
    e.ValuationEnabled = !lowestValue;
    e.AcquisitionEnabled = !(fixedPrinciple && yearEndPrice);
    return e;
}

}  // namespace lyro::app
