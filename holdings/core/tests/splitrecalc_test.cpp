// The split recalculation: only split movements call the calculation, which runs for the
// customer passed, and a failing call is reported once.
#include "holdings/core/splitrecalc.h"

#include <gtest/gtest.h>

#include "app/core/testing/recording_services.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/paper_checks.h"
#include "domain/testing/recording_calc.h"
#include "store/util/port.h"

namespace lyro::holdings {
namespace {

using testing::Day;
using testing::ScriptedMessageService;

// The calculation service is not passed to RecalcAfterSplit, so the recorder is put in its port,
// where it notes each call and the customer it ran for. Movement 0 is the purchase and movement 1
// the split.
TEST(SplitRecalc, OnlySplitsCalculateTheCustomerPassedAndAFailureIsReported) {
    ScriptedMessageService messages;
    app::ScopedMessageService scopedMessages{&messages};
    lyro::testing::RecordingCalcService calc;
    ScopedPort<CalcService> scopedCalc{&calc};
    auto customer = testing::CustomerBuilder().Build();
    TAktie& share = testing::ShareOf(*customer, "DK0010274414")
                        .Noteret(nsNoteret)
                        .Bev(0, Day(2005, 1, 1), 10)
                        .Nominel(1000)
                        .Kurs(150)
                        .Bev(0, Day(2006, 1, 1), 40)
                        .Nominel(4000)
                        .Kurs(150)
                        .PostType(ptAktiesplit);

    // The recorder's text for the one expected call, with the share's ISIN in brackets. The same
    // text serves as the expected entry and as the name of the call that must fail.
    const std::string split = "BeregnNyeStykvaerdierAktie(DK0010274414)";
    struct Case {
        const char* what;
        int movement;
        bool fails;
        bool result;
        std::vector<std::string> calls;
        // Customers are compared by address, so a calculation for a copy of the customer would not
        // match.
        std::vector<const TKunde*> calculated;
        std::size_t errors;
    };
    const Case cases[] = {
        {"a purchase", 0, false, true, {}, {}, 0},
        {"a split", 1, false, true, {split}, {customer.get()}, 0},
        {"a failing split", 1, true, false, {split}, {customer.get()}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder and the message service live through all rows. Without clearing, the
        // failing row would also count the successful split before it.
        calc.Calls.clear();
        calc.Kunder.clear();
        calc.FailAt = c.fails ? split : "";
        messages.CalcErrors.clear();
        EXPECT_EQ(RecalcAfterSplit(*customer, share, *share.GetBevagelse(c.movement)), c.result);
        EXPECT_EQ(calc.Calls, c.calls);
        EXPECT_EQ(calc.Kunder, c.calculated);
        EXPECT_EQ(messages.CalcErrors.size(), c.errors);
        // A failure belongs in CalcErrors only; an ordinary message beside it would mean it was
        // told twice.
        EXPECT_TRUE(messages.Messages.empty());
    }
}

}  // namespace
}  // namespace lyro::holdings
