// The split recalculation: only split movements call the calculation, and a failing call is
// reported once with the share put back as it was.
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

// Writes new unit values into the share's movements before the recorded call (which fails
// when told to), as a real calculation that breaks off half-way would leave them.
struct HalfWayCalc : lyro::testing::RecordingCalcService {
    TAktie* Share = nullptr;
    void BeregnNyeStykvaerdier(const std::string& isin) override {
        for (int i = 0; i < Share->BevagelseCount(2); ++i)
            Share->GetBevagelse(i)->Stykstoerrelse = 25;
        RecordingCalcService::BeregnNyeStykvaerdier(isin);
    }
};

TEST(SplitRecalc, OnlySplitsCallAndAFailureRestoresTheShare) {
    ScriptedMessageService messages;
    app::ScopedMessageService scopedMessages{&messages};
    HalfWayCalc calc;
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
    calc.Share = &share;
    std::unique_ptr<TAktie> before = customer->NewAktie();
    before->Assign(share, true, 1, 0);

    EXPECT_TRUE(RecalcAfterSplit(*customer, share, *share.GetBevagelse(0)));  // a purchase
    EXPECT_TRUE(calc.Calls.empty());

    EXPECT_TRUE(RecalcAfterSplit(*customer, share, *share.GetBevagelse(1)));
    EXPECT_EQ(calc.Calls, std::vector<std::string>{"BeregnNyeStykvaerdier(DK0010274414)"});
    EXPECT_EQ(share.GetBevagelse(0)->Stykstoerrelse, 25);  // the share keeps the new values
    EXPECT_TRUE(messages.CalcErrors.empty());

    share.Assign(*before, true, 1, 0);
    calc.FailAt = "BeregnNyeStykvaerdier(DK0010274414)";
    EXPECT_FALSE(RecalcAfterSplit(*customer, share, *share.GetBevagelse(1)));
    EXPECT_EQ(messages.CalcErrors.size(), 1u);
    EXPECT_TRUE(share.IsEqual(before.get()));
    EXPECT_EQ(share.GetBevagelse(0)->Stykstoerrelse, 100);
}

}  // namespace
}  // namespace lyro::holdings
