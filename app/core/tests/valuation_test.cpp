// The valuation dialog's rule, case by case.
#include "app/core/valuation.h"

#include <gtest/gtest.h>

namespace lyro::app {
namespace {

// ValuationEnabled follows the fixed flag alone. AcquisitionEnabled goes off in just one of these
// cases, fixed together with yearEnd; with lowest set, yearEnd makes no difference. Cases list
// three inputs, then two expected results.
TEST(Valuation, FourRuleCases) {
    struct Case {
        bool lowest, fixed, yearEnd, valuation, acquisition;
    };
    const Case cases[] = {
        {true, false, false, false, true},
        {true, false, true, false, true},
        {false, true, false, true, true},
        {false, true, true, true, false},
    };
    for (const Case& c : cases) {
        const TValuationEnabling e = ValuationRule(c.lowest, c.fixed, c.yearEnd);
        EXPECT_EQ(e.ValuationEnabled, c.valuation);
        EXPECT_EQ(e.AcquisitionEnabled, c.acquisition);
    }
}

}  // namespace
}  // namespace lyro::app
