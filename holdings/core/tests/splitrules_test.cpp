// The split rules: the proposed moment (next minute or midpoint), the proposal counted among
// the owner's own movements with both persons' movements interleaved, the date and time texts
// read back, the moment window with both ends, the split movement's fields, and the partial
// sale's percentage and name.
#include "holdings/core/splitrules.h"

#include <gtest/gtest.h>

#include "domain/testing/customer_builder.h"
#include "holdings/testing/splitshares.h"
#include "store/util/dateconv.h"

namespace lyro::holdings {
namespace {

using testing::Day;

// Within one hour, moments a minute apart propose the later argument: 10:15 and 10:16 give 10:16,
// not the midpoint 10:15:30. The second row has the arguments in falling order and still returns
// the second one. Otherwise the result is the mean of both moments, so 10:00 and 12:00 give 11:00.
TEST(SplitRules, ProposedMomentIsTheNextMinuteOrTheMidpoint) {
    struct Case {
        double before, after, proposed;
    };
    const Case cases[] = {
        {Day(2009, 3, 10, 10, 15), Day(2009, 3, 10, 10, 16), Day(2009, 3, 10, 10, 16)},
        {Day(2009, 3, 10, 10, 16), Day(2009, 3, 10, 10, 15), Day(2009, 3, 10, 10, 15)},
        {Day(2009, 3, 10, 10, 0), Day(2009, 3, 10, 12, 0), Day(2009, 3, 10, 11, 0)},
        // A minute apart across the hour is no next minute.
        {Day(2009, 3, 10, 10, 59), Day(2009, 3, 10, 11, 0),
         (Day(2009, 3, 10, 10, 59) + Day(2009, 3, 10, 11, 0)) / 2},
        {Day(2009, 3, 10), Day(2009, 3, 20), Day(2009, 3, 15)},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ProposedSplitMoment(c.before, c.after), c.proposed) << c.before;
}

// The share is a reference into the customer, so customer must stay declared before it: members
// are initialised in declaration order.
struct SplitShare : ::testing::Test {
    std::unique_ptr<TKunde> customer = testing::CustomerBuilder().Build();
    TAktie& share = testing::ShareOf(*customer, "DK0010274414").Navn("  Danske Bank ");
};

// The index counts the owner's own movements and names the later one of the pair. Index 0 is
// refused because nothing precedes it.
TEST_F(SplitShare, ProposalCountsAmongTheOwnersMovements) {
    testing::AddInterleavedMovements(share);
    struct Case {
        std::uint8_t owner;
        int index;
        bool valid;
        const char *date, *time, *voucher;
    };
    const Case cases[] = {
        {0, 1, true, "10-03-2009", "11:00", "P1-12"},
        {1, 1, true, "10-03-2009", "10:16", "P2-16"},
        {0, 0, false, "", "", ""},
        {0, 2, false, "", "", ""},
        {2, 1, false, "", "", ""},
    };
    for (const Case& c : cases) {
        // Each row starts with a fresh proposal, so the refused rows also show that no text is
        // left behind when ProposeMissingSplit returns false.
        TSplitProposal p;
        EXPECT_EQ(ProposeMissingSplit(share, c.owner, c.index, p), c.valid) << +c.owner << c.index;
        EXPECT_EQ(p.DateText, c.date);
        EXPECT_EQ(p.TimeText, c.time);
        EXPECT_EQ(p.Bilagsnr, c.voucher);
    }
}

// The midpoint of 10 and 20 March is exactly midnight on 15 March. The time text is then empty
// rather than 00:00, and SplitMomentOf must read that pair back as the same moment.
TEST_F(SplitShare, MidnightProposalLeavesTheTimeEmpty) {
    testing::ShareOf(share).Bev(0, Day(2009, 3, 10), 10);
    testing::ShareOf(share).Bev(0, Day(2009, 3, 20), 20).Stykstoerrelse(50);
    TSplitProposal p;
    ASSERT_TRUE(ProposeMissingSplit(share, 0, 1, p));
    EXPECT_EQ(p.DateText, "15-03-2009");
    EXPECT_EQ(p.TimeText, "");
    EXPECT_DOUBLE_EQ(SplitMomentOf(p.DateText, p.TimeText), Day(2009, 3, 15));
}

// A time that is empty or holds only the mask's colon means midnight. A time that is filled in but
// malformed, such as 25:00 or 10:1, makes the whole result 0, as does a blank or impossible date.
TEST(SplitRules, MomentOfTheDateAndTimeFields) {
    struct Case {
        const char *date, *time;
        double moment;
    };
    const Case cases[] = {
        {"10-03-2009", "10:16", Day(2009, 3, 10, 10, 16)},
        {"10-03-2009", " : ", Day(2009, 3, 10)},
        {"10-03-2009", "", Day(2009, 3, 10)},
        {"10-03-2009", "25:00", 0},
        {"10-03-2009", "10:1", 0},
        {"  -  -    ", "10:00", 0},
        {"31-02-2009", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SplitMomentOf(c.date, c.time), c.moment) << c.date << " " << c.time;
}

// Both ends belong to the window, and one minute outside is refused: 09:29 on 10 March fails
// although the message names only the dates. The row with 0 covers what SplitMomentOf returns for
// unreadable fields, which gets the same refusal.
TEST_F(SplitShare, MomentWindowTakesBothEndsToTheMinute) {
    testing::ShareOf(share).Bev(0, Day(2009, 3, 10, 9, 30), 10);
    testing::ShareOf(share).Bev(0, Day(2009, 3, 20, 14, 45), 20).Stykstoerrelse(50);
    const TSplitWindow window = SplitWindowOf(share, 0, 1);
    ASSERT_TRUE(window.Valid());
    const std::string refused =
        "Den angivede dato er ugyldig, den skal være imellem 10-03-2009 og 20-03-2009.";
    struct Case {
        double moment;
        bool accepted;
    };
    const Case cases[] = {
        {Day(2009, 3, 10, 9, 30), true},   {Day(2009, 3, 20, 14, 45), true},
        {Day(2009, 3, 15), true},          {Day(2009, 3, 10, 9, 29), false},
        {Day(2009, 3, 20, 14, 46), false}, {0, false},
    };
    // An empty text means accepted; otherwise the text is the message itself.
    for (const Case& c : cases)
        EXPECT_EQ(CheckSplitMoment(window, c.moment), c.accepted ? "" : refused) << c.moment;
}

TEST_F(SplitShare, SplitMovementTakesTheLaterMovementsOwnerUnitAndCurrency) {
    testing::AddInterleavedMovements(share);
    // Both arguments are 1 but differ in meaning: the person, then the index among that person's
    // movements. The reference is read again after the insertion, so adding a movement must leave
    // the existing objects in place.
    auto& later = static_cast<TBevagelseAktie&>(*share.GetBevagelseForPerson(1, 1));
    later.Hovedaktionaer = asHovedAktienar;
    later.Valuta->ValutaKode = "USD";
    later.Valuta->ValutaKurs = 612.5;
    // Cleared first, so that the 1 checked below can only come from AddMissingSplit.
    share.Genberegnes = 0;
    const TSplitWindow window = SplitWindowOf(share, 1, 1);
    // The same moment that ProposeMissingSplit gives for this owner in the table above.
    const double moment = Day(2009, 3, 10, 10, 16);

    TBevagelseAktie& split = AddMissingSplit(share, window, moment, "V-9");

    EXPECT_EQ(share.BevagelseCountForPerson(1), 3);
    EXPECT_EQ(split.Ejer, 1);
    EXPECT_EQ(split.Hovedaktionaer, asHovedAktienar);
    EXPECT_DOUBLE_EQ(split.Stykstoerrelse, 50);
    EXPECT_EQ(split.Valuta->ValutaKode, "USD");
    EXPECT_DOUBLE_EQ(split.Valuta->ValutaKurs, 612.5);
    // The currency is copied by value into an object of the split's own, so a later change to one
    // movement's rate does not reach the other.
    EXPECT_NE(split.Valuta.get(), later.Valuta.get());
    EXPECT_EQ(split.Bilagnr, "V-9");
    EXPECT_DOUBLE_EQ(split.Dato, moment);
    EXPECT_EQ(split.PostType, ptAktiesplit);
    EXPECT_EQ(split.Aktietype, aktFondsAktie);
    // The new split carries the unit size but neither count nor price.
    EXPECT_DOUBLE_EQ(split.AntalStyk, 0);
    EXPECT_DOUBLE_EQ(split.Kurs, 0);
    EXPECT_EQ(share.Genberegnes, 1);
    // Sorted in by date: on equal moments it follows the movement already there.
    EXPECT_EQ(share.GetBevagelseForPerson(1, 0)->Dato, Day(2009, 3, 10, 10, 15));
}

// The limit of 100 is itself allowed, and fractions are compared without rounding: 100.01 is
// refused. The name loses its outer spaces before the suffix is added.
TEST(SplitRules, PercentageAndNewName) {
    EXPECT_TRUE(DelingsPctAllowed(100));
    EXPECT_TRUE(DelingsPctAllowed(0.5));
    EXPECT_FALSE(DelingsPctAllowed(100.5));
    EXPECT_FALSE(DelingsPctAllowed(100.01));
    EXPECT_EQ(ProposedSplitName("  Danske Bank "), "Danske Bank, opdelt");
}

}  // namespace
}  // namespace lyro::holdings
