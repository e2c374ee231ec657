// The paper dialogs' rules: the principle table over the customer kinds and choices, the
// switch year, the §19 income year, "Kurser", term dates and interest terms, the historical
// prices a sale asks for, and the valuation choices.
#include "holdings/core/masterrules.h"

#include <gtest/gtest.h>

#include "domain/testing/customer_builder.h"
#include "store/util/dateconv.h"

namespace lyro::holdings {
namespace {

using testing::Day;

// Runs the dialogs' rules as plain functions on plain data, without opening a window. The
// principle tests fill a page or one person, apply the rule in place and read the same object
// back, so a second call starts from what the first one left. The date tests work on doubles in
// which 0 means no date. Tests that need a share or a bond take it from a built customer, which
// must outlive the reference.
struct PrincipleCase {
    const char* name;
    std::uint8_t civilstand, beskatning;
    int p1, p2;  // checked before the rules
    // After: checked, radios enabled, switch enabled, for each person; the §19 dates open.
    int p1After, p2After;
    bool p1Radios, p2Radios, p1Switch, p2Switch, dates;
};

TEST(PrincipleRules, TableOfCustomersAndChoices) {
    const PrincipleCase cases[] = {
        {"unmarried", 1, 0, kMarkToMarket, kMarkToMarket, kMarkToMarket, kRealisation, true, false,
         false, false, false},
        {"company", 0, 2, kRealisation, kModified, kRealisation, kRealisation, true, false, true,
         false, false},
        {"person 1 modified", 0, 0, kModified, kMarkToMarket, kModified, kRealisation, true, false,
         false, false, true},
        {"person 2 modified", 0, 0, kMarkToMarket, kModified, kRealisation, kModified, false, true,
         false, false, true},
        {"none", 0, 0, kNoPrinciple, kNoPrinciple, kNoPrinciple, kNoPrinciple, true, true, false,
         false, false},
        {"both realisation", 0, 0, kRealisation, kRealisation, kRealisation, kRealisation, true,
         true, true, true, false},
    };
    for (const PrincipleCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPrinciplePage page;
        page.Civilstand = c.civilstand;
        page.Beskatning = c.beskatning;
        page.P1.Checked = c.p1;
        page.P2.Checked = c.p2;
        // Both switches start ticked with a year so that the rules have something to take away. In
        // the company row person 2 arrives with kModified and leaves with a locked kRealisation,
        // so that person must lose both tick and year, while person 1 keeps them.
        page.P1.SwitchTicked = page.P2.SwitchTicked = true;
        page.P1.YearText = page.P2.YearText = "2008";
        ApplyPrincipleRules(page);
        EXPECT_EQ(page.P1.Checked, c.p1After);
        EXPECT_EQ(page.P2.Checked, c.p2After);
        EXPECT_EQ(page.P1.RadiosEnabled, c.p1Radios);
        EXPECT_EQ(page.P2.RadiosEnabled, c.p2Radios);
        EXPECT_EQ(page.P1.SwitchEnabled, c.p1Switch);
        EXPECT_EQ(page.P2.SwitchEnabled, c.p2Switch);
        EXPECT_EQ(page.FraEnabled, c.dates);
        // The two flags are opposites in each row: when the dates are closed, the page is also
        // told to clear them.
        EXPECT_EQ(page.ClearDates, !c.dates);
        // A switch stays ticked (with its year) only beside an enabled, checked realisation.
        for (const TPersonPrinciple* p : {&page.P1, &page.P2}) {
            EXPECT_EQ(p->SwitchTicked, p->SwitchEnabled);
            EXPECT_EQ(p->YearEnabled, p->SwitchEnabled);
            // An enabled switch keeps "2008", because a year already filled in is not replaced by
            // the default one.
            EXPECT_EQ(p->YearText, p->SwitchEnabled ? "2008" : "");
        }
    }
}

TEST(PrincipleRules, SwitchingPersonOneBackOpensPersonTwoAgain) {
    TPrinciplePage page;
    page.P1.Checked = kModified;
    page.P2.Checked = kMarkToMarket;
    ApplyPrincipleRules(page);
    EXPECT_FALSE(page.P2.RadiosEnabled);
    // Only person 1 is changed here. Person 2 still holds the kRealisation forced by the first
    // call, and the rules do not bring back the earlier kMarkToMarket. With the radios open again,
    // that realisation also enables the switch.
    page.P1.Checked = kMarkToMarket;
    ApplyPrincipleRules(page);
    EXPECT_TRUE(page.P2.RadiosEnabled);
    EXPECT_EQ(page.P2.Checked, kRealisation);  // held there while forced
    EXPECT_TRUE(page.P2.SwitchEnabled);
    EXPECT_FALSE(page.FraEnabled);
}

TEST(PrincipleRules, TickingFillsTheIncomeYearUntickingClearsIt) {
    TPersonPrinciple p;
    p.Checked = kRealisation;
    p.SwitchTicked = true;
    // The default year goes in only when the switch is ticked and no year is there yet, so the
    // second call below leaves 2007 alone.
    ApplySwitchRule(p);
    EXPECT_TRUE(p.YearEnabled);
    EXPECT_EQ(p.YearText, "2009");
    p.YearText = "2007";
    ApplySwitchRule(p);
    EXPECT_EQ(p.YearText, "2007");  // a typed year stays
    p.SwitchTicked = false;
    ApplySwitchRule(p);
    EXPECT_FALSE(p.YearEnabled);
    EXPECT_EQ(p.YearText, "");
}

TEST(SectionNineteen, TilIsOneYearOnLessADay) {
    // One year on from 1 July 2009 is 1 July 2010, and one day less gives 30 June 2010.
    EXPECT_EQ(DateToText(SectionNineteenTil(Day(2009, 7, 1))), "30-06-2010");
    EXPECT_EQ(DateToText(SectionNineteenTil(Day(2008, 3, 1))), "28-02-2009");
    // A missing date stays missing; it is not moved a year on.
    EXPECT_EQ(SectionNineteenTil(0), 0);
}

TEST(SectionNineteen, OnlyAChangedFromDateOnThePeriodStartAsks) {
    const double start = Day(2009, 1, 1);
    // The question needs all of this at once: two differing texts, a 0 as the fourth argument, and
    // a date equal to the period start. Each call below breaks one of these conditions.
    EXPECT_TRUE(AsksSameIncomeYear("01-01-2009", "01-07-2009", Day(2009, 1, 1), 0, start));
    EXPECT_FALSE(AsksSameIncomeYear("01-01-2009", "01-01-2009", Day(2009, 1, 1), 0, start));
    EXPECT_FALSE(
        AsksSameIncomeYear("01-01-2009", "", Day(2009, 1, 1), Day(2008, 1, 1), start));  // stored
    EXPECT_FALSE(AsksSameIncomeYear("01-07-2009", "", Day(2009, 7, 1), 0, start));
}

TEST(SectionNineteen, KurserInformsOnThePeriodEndElseMakesThreeYearsOfPrices) {
    EXPECT_EQ(KurserStep(Day(2009, 12, 31), Day(2009, 12, 31)), TKurserStep::InformOnly);
    EXPECT_EQ(KurserStep(Day(2010, 6, 30), Day(2009, 12, 31)), TKurserStep::EditPrices);

    auto customer = testing::CustomerBuilder().Build();
    TAktie& share = testing::ShareOf(*customer, "DK0010274414");
    // Both old prices lie on 31 March, which does not match the 30 June asked for below, so
    // neither may survive.
    for (double d : {Day(2008, 3, 31), Day(2009, 3, 31)}) {
        auto p = share.NewModifKurs();
        p->Dato = d;
        p->Kurs = 12;
        share.AddModifKurs(std::move(p));
    }
    PrepareModifiedPrices(share, Day(2010, 6, 30));  // another day and month: cleared first
    ASSERT_EQ(share.ModifKursCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // The new records are the three years before the end date, oldest first: 2007, 2008 and
        // 2009 for an end in 2010. The end date itself gets no record.
        EXPECT_EQ(DateToText(share.GetModifKurs(i)->Dato), "30-06-" + std::to_string(2007 + i));
        EXPECT_EQ(share.GetModifKurs(i)->Kurs, 0);
    }
    EXPECT_EQ(share.TilDato, Day(2010, 6, 30));
    share.GetModifKurs(2)->Kurs = 77;
    // The year is not compared: 30 June 2009 matches the records' day and month, so the 77 typed
    // into the last one remains.
    PrepareModifiedPrices(share, Day(2009, 6, 30));  // same day and month: kept
    EXPECT_EQ(share.GetModifKurs(2)->Kurs, 77);
}

TEST(BondTerms, TermDateIsARealDayAndMonthAndInterestTermsCompare) {
    // A term has a day and a month but no year, so 1900 is filled in. Two parsed terms can
    // therefore be compared directly as dates.
    EXPECT_EQ(DateToText(ParseTermDate("05-07")), "05-07-1900");
    EXPECT_EQ(DateToText(ParseTermDate("01-01")), "01-01-1900");
    // An impossible day gives 0 and does not roll over into March.
    EXPECT_EQ(ParseTermDate("31-02"), 0);
    EXPECT_EQ(ParseTermDate("-"), 0);

    auto customer = testing::CustomerBuilder().Build();
    TObligation& bond = testing::BondOf(*customer, "DK0009923138");
    bond.RenteSats = 4.5;
    bond.Tilskriv = tsAarlig;
    bond.Terminsdato = ParseTermDate("01-10");
    EXPECT_FALSE(InterestTermsChanged(bond, 4.5, tsAarlig, ParseTermDate("01-10")));
    // From here on, each call changes just one of rate, interest type and term date, and one
    // difference is enough.
    EXPECT_TRUE(InterestTermsChanged(bond, 5, tsAarlig, ParseTermDate("01-10")));
    EXPECT_TRUE(InterestTermsChanged(bond, 4.5, tsKvartal, ParseTermDate("01-10")));
    EXPECT_TRUE(InterestTermsChanged(bond, 4.5, tsAarlig, ParseTermDate("01-04")));
}

TEST(HistoricalPrices, WhichPricesTheSaleDialogsOpen) {
    EXPECT_TRUE(Price1993Editable(Day(1990, 1, 1)));
    // 19 May 1993 is the last day that still opens the price; the day after closes it.
    EXPECT_TRUE(Price1993Editable(Day(1993, 5, 19)));
    EXPECT_FALSE(Price1993Editable(Day(1993, 5, 20)));
    // The answer is the position of the first true flag, counted from 0, or -1 when none is set.
    EXPECT_EQ(FirstNeededPrice(true, true, true), 0);
    EXPECT_EQ(FirstNeededPrice(false, true, true), 1);
    EXPECT_EQ(FirstNeededPrice(false, false, true), 2);
    EXPECT_EQ(FirstNeededPrice(false, false, false), -1);
}

}  // namespace
}  // namespace lyro::holdings
