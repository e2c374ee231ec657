// The movement dialogs' rules and the message box's arithmetic and stored answers: tables of
// amounts worked by hand, the corrected count, the duplicate-moment check, the sale-information
// conditions, the box's layout and the answers kept in the registry stand-in.
#include "holdings/core/movementrules.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "domain/enums.h"
#include "domain/testing/customer_builder.h"
#include "holdings/core/msgdlgrules.h"
#include "store/testing/settings_fixture.h"
#include "store/util/clock.h"

namespace lyro::holdings {
namespace {

using testing::Day;

TEST(MovementRules, ShareAmounts) {
    // 10 shares of 100 at currency rate 745: 10 x 100 x 7,45 = 7.450 nominal.
    EXPECT_DOUBLE_EQ(ShareNominal(10, 100, 745), 7450);
    // 10 x 7,45 x 200 = 14.900, with 50 costs added for a purchase and taken for a sale.
    struct Case {
        std::uint8_t type;
        double expected;
    } cases[] = {{ptKob, 14950}, {ptSalg, 14850}, {ptAktiesplit, 0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ShareSettlement(c.type, 10, 745, 200, 50), c.expected) << int(c.type);
    EXPECT_EQ(SignedShareCount(ptKob, 10), 10);
    EXPECT_EQ(SignedShareCount(ptSalg, 10), -10);
    EXPECT_EQ(SignedShareCount(ptAktiesplit, 10), 0);
}

TEST(MovementRules, BondAmounts) {
    // 100.000 x 1 x 1,015 x 1 = 101.500, plus or less 25.
    EXPECT_DOUBLE_EQ(*BondSettlement(false, 100000, 100, 101.5, 100, 25), 101525);
    EXPECT_DOUBLE_EQ(*BondSettlement(true, 100000, 100, 101.5, 100, 25), 101475);
    // The index scales the amount; 0 (or less) leaves the field as it was.
    EXPECT_DOUBLE_EQ(*BondSettlement(false, 1000, 100, 100, 150, 0), 1500);
    EXPECT_FALSE(BondSettlement(false, 100000, 100, 101.5, 0, 25).has_value());
    EXPECT_FALSE(BondSettlement(false, 100000, 100, 101.5, -1, 25).has_value());
}

TEST(MovementRules, CorrectedCount) {
    struct Case {
        double newCount, corrected;
        bool equal;
        double expected;
    } cases[] = {
        {15, 10, true, 15},     // equal when shown: it follows the count
        {-4, 10, true, -4},     //
        {10, -12, false, 12},   // a sale of -10 (corrected -12) edited to a purchase of 10
        {-10, 12, false, -12},  // and back
        {8, 12, false, 12},     // same sign: kept
        {0, 12, false, 12},     // a split changes no sign
    };
    for (const Case& c : cases)
        EXPECT_EQ(CorrectedCount(c.newCount, c.corrected, c.equal), c.expected)
            << c.newCount << " " << c.corrected;
}

TEST(MovementRules, TimeAndMoment) {
    EXPECT_DOUBLE_EQ(*ParseTimeOfDay("10:15"), (10 * 60 + 15) / 1440.0);
    EXPECT_DOUBLE_EQ(*ParseTimeOfDay(" 9:05"), (9 * 60 + 5) / 1440.0);
    for (const char* bad : {"", "  :  ", "24:00", "10:60", "1015", "10:5", "ab:cd", "100:00"})
        EXPECT_FALSE(ParseTimeOfDay(bad).has_value()) << bad;
    // A new or moved movement meets no other; an unchanged one meets itself only.
    EXPECT_FALSE(MomentTaken(0, true));
    EXPECT_TRUE(MomentTaken(1, true));
    EXPECT_FALSE(MomentTaken(1, false));
    EXPECT_TRUE(MomentTaken(2, false));
    EXPECT_EQ(MomentTakenMessage(Day(2009, 3, 15, 10, 15)),
              "Den aktuelle bevægelse har samme dato (15-03-2009) og klokkeslæt (10:15) som en "
              "allerede eksisterende bevægelse, du skal derfor redigere klokkeslæt.");
}

TEST(MovementRules, TypeStatesAndNotice) {
    EXPECT_TRUE(ShareTypeState(ptSalg).SaleInfo);
    EXPECT_FALSE(ShareTypeState(ptKob).SaleInfo);
    EXPECT_TRUE(ShareTypeState(ptAktiesplit).Split);
    EXPECT_FALSE(ShareTypeState(ptAktiesplit).SaleInfo);
    for (std::uint8_t t :
         {aktFondsAktie, aktTegningsRet, aktFondsTilkb, aktTegnTilkb, aktFondUdn, aktTegnUdn})
        EXPECT_TRUE(NeedsShareTypeNotice(t)) << int(t);
    for (std::uint8_t t : {aktAktie, aktNaering, aktVederlagsNaering, aktNoType})
        EXPECT_FALSE(NeedsShareTypeNotice(t)) << int(t);
    EXPECT_TRUE(ShareSaleInfoOnCountExit(Day(1993, 5, 18)));
    EXPECT_FALSE(ShareSaleInfoOnCountExit(Day(1993, 5, 19)));
}

TEST(MovementRules, BondSaleNeeds) {
    struct Case {
        double first, trade;
        std::uint8_t taxation;
        bool borrowed;
        bool n97, n92, n90;
    } cases[] = {
        {Day(1997, 3, 15), 0, bPerson, false, true, false, false},
        {Day(1992, 1, 10), 0, bPerson, true, true, true, false},
        {Day(1992, 1, 10), 0, bPerson, false, true, false, false},
        {Day(1998, 1, 1), 0, bPerson, true, false, false, false},
        // A company: only a holding from before 28-12-1990.
        {Day(1997, 3, 15), 0, bSelskab, true, false, false, false},
        {Day(1990, 12, 27), 0, bSelskab, false, false, false, true},
        // An earlier trade moment than the first movement counts.
        {Day(2005, 1, 1), Day(1997, 1, 2, 10, 0), bPerson, false, true, false, false},
        {Day(1997, 1, 1), Day(2005, 1, 2), bPerson, false, true, false, false},
    };
    for (const Case& c : cases) {
        const TBondSaleNeeds n = BondSaleNeeds(c.first, c.trade, c.taxation, c.borrowed);
        EXPECT_EQ(n.Need311297, c.n97);
        EXPECT_EQ(n.Need160692, c.n92);
        EXPECT_EQ(n.Need311290, c.n90);
        EXPECT_EQ(n.Any(), c.n97 || c.n92 || c.n90);
    }
}

TEST(MsgDlgRules, AnswersAndText) {
    EXPECT_EQ(MsgDlgAnswer(2), 0);  // the close box
    EXPECT_EQ(MsgDlgAnswer(kMsgDlgResultBase + 2), 3);
    EXPECT_EQ(MsgDlgAnswer(kMsgDlgResultBase + kMsgDlgHelpButton), 11);
    EXPECT_EQ(MsgDlgAnswer(5), 5);
    EXPECT_TRUE(kMsgDlgButtons[1].Cancel);
    EXPECT_FALSE(kMsgDlgButtons[0].Cancel);
    EXPECT_STREQ(kMsgDlgButtons[kMsgDlgHelpButton].Caption, "Hjælp");
    // Characters, not bytes: an "æ" is one.
    EXPECT_EQ(CutMsgDlgText(std::string(3000, 'x')).size(), 2001u);
    std::string danish;
    for (int i = 0; i < 1500; ++i) danish += "æø";
    EXPECT_EQ(CutMsgDlgText(danish).size(), 2001u * 2);
    EXPECT_EQ(CutMsgDlgText("kort"), "kort");
}

TEST(MsgDlgRules, Layout) {
    TMsgDlgMetrics m;
    m.ShownButtons = 2;
    m.WidestCaption = 20;
    m.IconWidth = m.IconHeight = 32;
    m.TextHeight = [](int width) { return width > 250 ? 13 : 26; };
    TMsgDlgLayout l = LayOutMsgDlg(m);
    EXPECT_EQ(l.ButtonWidth, 50);  // 20 + 18 is less than 50
    EXPECT_EQ(l.Width, 320);
    EXPECT_EQ(l.LabelLeft, 52);
    EXPECT_EQ(l.LabelWidth, 320 - 32 - 30);
    EXPECT_EQ(l.LabelHeight, 32);  // the icon is taller than one line
    EXPECT_EQ(l.Height, 32 + 55);
    EXPECT_EQ(l.ButtonTop, 87 - 35);
    // (320 - 2 x 8 - 100 + 8) / 2 = 106, then 8 apart.
    EXPECT_EQ(l.ButtonLefts, (std::vector<int>{106, 164}));

    // Eleven buttons with a wide caption widen the form: (11 + 1) x 88 + 110 + 20.
    m.ShownButtons = 11;
    m.WidestCaption = 70;
    m.TextHeight = [](int) { return 60; };
    m.CheckBoxHeight = 17;
    l = LayOutMsgDlg(m);
    EXPECT_EQ(l.ButtonWidth, 88);
    EXPECT_EQ(l.Width, 12 * 88 + 110 + 20);
    EXPECT_EQ(l.LabelHeight, 60);
    // The check box where the buttons were, the form 27 higher for them.
    EXPECT_EQ(l.Height, 60 + 55 + 27);
    EXPECT_EQ(l.CheckBoxTop, 60 + 55 - 35);
    EXPECT_EQ(l.ButtonTop, l.Height - 35);
    EXPECT_EQ(l.ButtonLefts.front(), (l.Width - 11 * 8 - 11 * 88 + 8) / 2);
}

class DontTellStore : public testing::SettingsTest {};

TEST_F(DontTellStore, RemembersTickedAnswersUntilForgotten) {
    int shown = 0;
    auto tickOk = [&](bool& dontTell) {
        ++shown;
        dontTell = true;
        return 3;
    };
    EXPECT_EQ(ExecuteDontTell("Navn", tickOk), 3);
    EXPECT_EQ(StoredDontTellAnswer("Navn"), 3);
    EXPECT_EQ(ExecuteDontTell("Navn", tickOk), 3);
    EXPECT_EQ(shown, 1);  // the second call showed nothing
    ForgetDontTellAnswer("Navn");
    EXPECT_EQ(StoredDontTellAnswer("Navn"), -1);
    EXPECT_EQ(ExecuteDontTell("Navn", tickOk), 3);
    EXPECT_EQ(shown, 2);
    ForgetDontTellAnswer("Ukendt");  // nothing stored: nothing happens

    // Unticked nothing is kept; a stored -1 counts as none; a ticked close box keeps 0.
    EXPECT_EQ(ExecuteDontTell("Andet", [](bool&) { return 11; }), 11);
    EXPECT_EQ(StoredDontTellAnswer("Andet"), -1);
    StoreDontTellAnswer("Andet", -1);
    EXPECT_EQ(ExecuteDontTell("Andet",
                              [](bool& d) {
                                  d = true;
                                  return 0;
                              }),
              0);
    EXPECT_EQ(ExecuteDontTell("Andet", [](bool&) { return 7; }), 0);
}

TEST_F(DontTellStore, EmptyNameIsRefusedBeforeAnythingIsShown) {
    bool shown = false;
    EXPECT_THROW(ExecuteDontTell("",
                                 [&](bool&) {
                                     shown = true;
                                     return 1;
                                 }),
                 std::invalid_argument);
    EXPECT_FALSE(shown);
}

}  // namespace
}  // namespace lyro::holdings
