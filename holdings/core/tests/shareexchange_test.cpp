// The share exchange without its window: the start values of the selected owner, the refusal
// of what the conversion would divide by, and one share converted from 100 shares of unit size
// 100 into 50 of unit size 200 with its movements of both owners, a split, an annual price and
// both persons' limit prices.
#include "holdings/core/shareexchange.h"

#include <gtest/gtest.h>

#include "holdings/testing/exchangeshare.h"

namespace lyro::holdings {
namespace {

using testing::Day;

const std::string kExchangeIsin = "DK0010274414";
const std::string kExchangeOther = "DK0060036994";

struct ShareExchange : ::testing::Test {
    std::unique_ptr<TKunde> customer = testing::CustomerBuilder().Build();

    // The exchange share (exchangeshare.h), person 2's purchase with a corrected count of 30,
    // and another share with limits of its own.
    TAktie& Share() {
        TAktie& a =
            testing::ExchangeShare(*customer, kExchangeIsin, {kExchangeIsin, kExchangeOther});
        a.GetBevagelse(1)->SetAntal(30);
        testing::ShareOf(*customer, kExchangeOther).Bev(0, Day(2009, 1, 5), 10);
        return a;
    }
    double& Limit(int person, int share) {
        return customer->GetGraenser()
            .GetAktieGraenseAll(person)
            ->GetAktieGranser(share)
            ->GetGranseObj(0)
            ->GraenseKurs;
    }
};

TEST_F(ShareExchange, StartsFromTheOwnersHoldingAndLastUnitSize) {
    TAktie& a = Share();
    a.GetBevagelse(2)->Stykstoerrelse = 50;
    struct Case {
        std::uint8_t owner;
        double holding, unitSize;
    };
    for (const Case c : {Case{0, 100, 100}, Case{1, 35, 50}}) {
        SCOPED_TRACE(int(c.owner));
        const TShareExchange x = ExchangeStart(a, c.owner);
        EXPECT_EQ(x.Old, c.holding);
        EXPECT_EQ(x.New, c.holding);
        EXPECT_EQ(x.OldStr, c.unitSize);
        EXPECT_EQ(x.NewStr, c.unitSize);
    }
    // The other share has no movement of person 2: nothing to start from.
    const TShareExchange none = ExchangeStart(*customer->FindAktie(kExchangeOther), 1);
    EXPECT_EQ(none.Old, 0);
    EXPECT_EQ(none.OldStr, 0);
    EXPECT_EQ(ExchangeNominel(100, 100), 10000);
    EXPECT_EQ(ExchangeNominel(50, 200), 10000);
}

TEST_F(ShareExchange, RefusesWhatTheConversionWouldDivideBy) {
    TAktie& a = Share();
    struct Case {
        TShareExchange x;
        std::uint8_t owner;
        bool refused;
    };
    const Case cases[] = {
        {{100, 50, 100, 200}, 0, false}, {{0, 50, 100, 200}, 0, true},
        {{100, 0, 100, 200}, 0, true},   {{100, 50, 0, 200}, 0, true},
        {{100, 50, 100, 0}, 0, true},    {{100, 50, 100, -1}, 0, true},
        {{35, 70, 100, 50}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.x.Old << " " << c.x.New << " " << c.x.OldStr << " " << c.x.NewStr);
        EXPECT_EQ(ExchangeRefusal(c.x, a, c.owner),
                  c.refused ? kExchangeNotPositive : std::string());
    }
    // A share without a movement of the owner, whatever was typed.
    EXPECT_EQ(ExchangeRefusal({10, 10, 100, 100}, *customer->FindAktie(kExchangeOther), 1),
              kExchangeNotPositive);
}

TEST_F(ShareExchange, ConvertsMovementsAnnualPricesAndLimitsOfBothOwners) {
    TAktie& a = Share();
    ConvertShareExchange(a, {100, 50, 100, 200});
    const TBevagelseAktie& bought = *a.GetBevagelse(0);
    EXPECT_EQ(bought.Kurs, 300);
    EXPECT_EQ(bought.AntalStyk, 50);
    EXPECT_EQ(bought.Antal, 50);
    EXPECT_EQ(bought.Stykstoerrelse, 200);
    EXPECT_EQ(bought.NominelBelob, 10000);  // the stored nominal amount stays
    // Person 2's purchase by the same ratio, its corrected count on its own.
    const TBevagelseAktie& other = *a.GetBevagelse(1);
    EXPECT_EQ(other.Kurs, 240);
    EXPECT_EQ(other.AntalStyk, 20);
    EXPECT_EQ(other.Antal, 15);
    EXPECT_EQ(other.Stykstoerrelse, 200);
    // The split keeps count and price and takes the unit size ratio.
    const TBevagelseAktie& split = *a.GetBevagelse(2);
    EXPECT_EQ(split.Kurs, 11);
    EXPECT_EQ(split.AntalStyk, 5);
    EXPECT_EQ(split.Antal, 5);
    EXPECT_EQ(split.Stykstoerrelse, 200);
    EXPECT_EQ(a.GetAarligOpl(0)->Kurs, 320);
    EXPECT_EQ(Limit(0, 0), 310);
    EXPECT_EQ(Limit(1, 0), 202);
    // The other share's limits stay.
    EXPECT_EQ(Limit(0, 1), 100);
    EXPECT_EQ(Limit(1, 1), 101);
}

TEST_F(ShareExchange, TheUndoPutsShareAndLimitsBackExactly) {
    TAktie& a = Share();
    auto before = a.NewInstance(nullptr);
    before->Assign(a, true, 0, 0);
    const double limits[] = {Limit(0, 0), Limit(1, 0), Limit(0, 1), Limit(1, 1)};
    TExchangeUndo undo(a);
    // A ratio that no float turns back exactly: the copy, not the inverse ratio, restores.
    ConvertShareExchange(a, {100, 3, 100, 7});
    ASSERT_NE(a.GetBevagelse(0)->Kurs, 150);
    undo.Restore();
    EXPECT_TRUE(a.SameAs(*before, true, 0, 0));
    EXPECT_EQ(a.GetBevagelse(0)->Kurs, 150);
    EXPECT_EQ(a.GetAarligOpl(0)->Kurs, 160);
    EXPECT_EQ(Limit(0, 0), limits[0]);
    EXPECT_EQ(Limit(1, 0), limits[1]);
    EXPECT_EQ(Limit(0, 1), limits[2]);
    EXPECT_EQ(Limit(1, 1), limits[3]);
    EXPECT_EQ(customer->FindAktie(kExchangeIsin), &a);
}

TEST_F(ShareExchange, AShareOutsideACustomerConvertsWithoutLimits) {
    auto lone = testing::NewShare(kExchangeIsin);
    testing::ShareOf(*lone).Bev(0, Day(2009, 1, 5), 10).Kurs(80);
    ConvertShareExchange(*lone, {10, 40, 100, 25});
    EXPECT_EQ(lone->GetBevagelse(0)->Kurs, 20);
    EXPECT_EQ(lone->GetBevagelse(0)->Antal, 40);
    EXPECT_EQ(lone->GetBevagelse(0)->Stykstoerrelse, 25);
}

}  // namespace
}  // namespace lyro::holdings
