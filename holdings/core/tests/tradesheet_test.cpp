// The purchase/sale sheets of shares and bonds: the exact lines for each person, the empty
// sheet, the expand states kept in the papers across rebuilds, and which clicks and keys
// toggle a line.
#include "holdings/core/tradesheet.h"

#include <gtest/gtest.h>

#include "app/core/testing/recording_services.h"
#include "domain/enums.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/paper_checks.h"
#include "holdings/testing/fakegrid.h"
#include "holdings/testing/tradecustomer.h"
#include "store/util/clock.h"

namespace lyro::holdings {
namespace {

using testing::Day;
using testing::FakeGrid;
using testing::kTradeIsinA;
using testing::kTradeIsinB;
using testing::kTradeIsinBond;
using testing::ScriptedMessageService;
using Rows = std::vector<std::vector<std::string>>;

// Only the address matters: the sheets of these tests get it as their form pointer, and no test
// reads the value.
int kTradeForm = 0;

// Googletest makes a new fixture object for each test, so the grid, the table manager m and the
// customer start afresh and no expand state leaks from one test to the next.
struct TradeSheet : ::testing::Test, testing::FakeGridTable {
    std::unique_ptr<TKunde> customer = testing::CustomerBuilder().Build();

    std::vector<int> Shown() const {
        std::vector<int> out;
        for (int r = 0; r < m.LineCount(); ++r)
            if (!m.Line(r).Hidden) out.push_back(r);
        return out;
    }
    // The trade customer (tradecustomer.h) with share A an investment certificate whose
    // second movement of person 1 has the price 1234,56789, the bond's purchase typed as one
    // and its term date 01-10.
    void FillPapers() {
        // This has to come first, since the lookups below are dereferenced without a check and
        // rely on the papers made here.
        testing::FillTradeCustomer(*customer);
        TAktie& a = *customer->FindAktie(kTradeIsinA);
        a.Investeringsbevis = 1;
        // The second argument counts among that person's movements, not the paper's. The price
        // uses all five decimals of the column and needs a thousands separator: 1.234,56789.
        a.GetBevagelseForPerson(0, 1)->Kurs = 1234.56789;
        TObligation& bond = *customer->FindObligation(kTradeIsinBond);
        bond.GetBevagelse(0)->PostType = ptKob;
        // The cell shows day and month alone (01-10), so the year does not reach the sheet.
        bond.Terminsdato = Day(1900, 10, 1);
    }
};

// Compares all lines, hidden ones included: the head, the share, the head of its movements and the
// two movements. The share's count is the sum of person 1's movements, 10 + 2,5 = 12,50.
TEST_F(TradeSheet, SharesOfPersonOneLineByLine) {
    FillPapers();
    TTradeSheet sheet(m, &kTradeForm, TTradeKind::Shares);
    sheet.Build(*customer->AktieList, 0);
    // The enum texts come from the domain's own functions, so new wording there leaves this test
    // valid; headings, dates and numbers are spelled out.
    const std::string listed = NoteringStatToStr(nsNoteret);
    const std::string notMain = AktionarStatToStr(asEjHovedAktionar);
    const std::string type = AktieTypeToStr(aktAktie);
    EXPECT_EQ(
        Lines(),
        (Rows{{"ISIN-kode", "Navn", "Styk, opr.", "Styk, korr.", "Noteret", "Hoved- aktionær",
               "Investerings- bevis", ""},
              {kTradeIsinA, "Aktie " + kTradeIsinA, "12,50", "12,50", listed, notMain, "Ja", ""},
              {"ISIN-kode", "Dato", "Stykstr.", "Styk, opr.", "Styk, korr.", "Kurs", "Omkostninger",
               "Aktietype"},
              {kTradeIsinA, "01-03-2005, kl. 00:00", "100,00", "10,00", "10,00", "150,00000",
               "0,00", type},
              {kTradeIsinA, "02-04-2006, kl. 14:05", "100,00", "2,50", "2,50", "1.234,56789",
               "0,00", type}}));
    EXPECT_EQ(TTradeSheet::PaperOf(m.Line(1)), customer->FindAktie(kTradeIsinA));
    EXPECT_EQ(TTradeSheet::MovementOf(m.Line(4)),
              customer->FindAktie(kTradeIsinA)->GetBevagelseForPerson(0, 1));
    EXPECT_EQ(TTradeSheet::PaperOf(m.Line(0)), nullptr);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1}));  // collapsed

    sheet.Build(*customer->AktieList, 1);  // person 2 sees both shares
    ASSERT_EQ(m.LineCount(), 1 + 3 + 3);
    EXPECT_EQ(Lines()[1][0], kTradeIsinA);
    // Person 2's own count; the 12,50 of person 1 is not mixed in.
    EXPECT_EQ(Lines()[1][2], "7,00");
    EXPECT_EQ(Lines()[4][0], kTradeIsinB);
}

TEST_F(TradeSheet, BondsOfPersonOneLineByLine) {
    FillPapers();
    TObligation& bond = *customer->GetObligation(0);
    bond.GetBevagelseForPerson(0, 0)->Omkostninger = 125.5;
    // The accessor hands out the base movement, so the trade interest is reached through a cast to
    // the bond's movement type.
    static_cast<TBevagelseObligation*>(bond.GetBevagelseForPerson(0, 0))->Handelsrente = 312.75;
    TTradeSheet sheet(m, &kTradeForm, TTradeKind::Bonds);
    sheet.Build(*customer->ObligationList, 0);
    EXPECT_EQ(
        Lines(),
        (Rows{{"ISIN-kode", "Navn", "Nominel sum", "Rentesats", "Tilskrivning", "Terminsdato",
               "Investerings- bevis"},
              {kTradeIsinBond, "Obligation " + kTradeIsinBond, "25.000", "4,500",
               TilskrivTypeToStr(tsAarlig), "01-10", "Nej"},
              {"ISIN-kode", "Dato", "Nominel beløb", "Kurs", "Omkostninger", "Handelsrente", ""},
              {kTradeIsinBond, "01-02-2009, kl. 00:00", "25.000", "99,00000", "125,50", "312,75",
               ""}}));
    sheet.Build(*customer->ObligationList, 1);  // no bond of person 2: the bond-style empty line
    // The head is compared with itself here, so what this checks is that exactly one line follows
    // it, with seven empty cells where the sheet of shares has eight.
    EXPECT_EQ(Lines(), (Rows{Lines()[0], {"", "", "", "", "", "", ""}}));
    EXPECT_EQ(m.Line(1).LineDef->Name, "LINE_B");
    EXPECT_EQ(TTradeSheet::PaperOf(m.Line(1)), nullptr);
}

// A customer without papers still gets a line below the head, so the table is never the head
// alone. Its definition depends on the kind: LINE_I for shares, LINE_B for bonds.
TEST_F(TradeSheet, EmptyCustomerShowsHeadAndEmptyLine) {
    TTradeSheet sheet(m, &kTradeForm, TTradeKind::Shares);
    sheet.Build(*customer->AktieList, 0);
    ASSERT_EQ(m.LineCount(), 2);
    EXPECT_EQ(m.Line(1).LineDef->Name, "LINE_I");
    EXPECT_EQ(Lines()[1], (std::vector<std::string>(8, "")));
}

TEST_F(TradeSheet, ToggleRowClicksAndKeys) {
    FillPapers();
    TTradeSheet sheet(m, &kTradeForm, TTradeKind::Shares);
    TAktie& a = *customer->FindAktie(kTradeIsinA);
    // Both conditions must hold for a toggle: column 0, and a key that is not one of the excluded
    // ones. Key 65 toggles in column 0 but not in column 2.
    const struct {
        int col, key;
        bool toggles;
    } cases[] = {
        {0, 0, true},   {1, 0, false}, {0, 13, false}, {0, 37, false},
        {0, 40, false}, {0, 65, true}, {0, 46, true},  {2, 65, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + "/" + std::to_string(c.key));
        // The share remembers its state and Build reads it, so without this reset a case after a
        // toggling one would start expanded and expect the wrong number of lines.
        a.SetExpanded(0, 0, 0);
        sheet.Build(*customer->AktieList, 0);
        sheet.ToggleRow(1, c.col, c.key, 0);
        // Expanded, the head, the share, the movements' head and two movements are shown;
        // collapsed, the first two.
        EXPECT_EQ(Shown().size(), c.toggles ? 5u : 2u);
        EXPECT_EQ(a.GetExpanded(0, 0), c.toggles ? 1 : 0);
        EXPECT_EQ(a.GetExpanded(1, 0), 0);  // the other person's state is its own
    }
    // The remembered state survives a rebuild; toggling again closes and forgets it.
    sheet.ToggleRow(1, 0, 0, 0);
    // The last case left the share collapsed, so the toggle above opened it. Build must now take
    // the open state from the share.
    sheet.Build(*customer->AktieList, 0);
    EXPECT_EQ(Shown().size(), 5u);
    sheet.ToggleRow(1, 0, 0, 0);
    sheet.Build(*customer->AktieList, 0);
    EXPECT_EQ(Shown().size(), 2u);
    // A movement line carries no state.
    sheet.ToggleRow(3, 0, 0, 0);
    // Still 0 from the closing toggle above: toggling a movement's line must not reach through to
    // its share.
    EXPECT_EQ(a.GetExpanded(0, 0), 0);
}

// Uses person 2, who has movements in both shares, so that more than one paper has to change. The
// rebuilds show that the state is stored in the papers and not just in the lines.
TEST_F(TradeSheet, ExpandAllAndCollapseAllSurviveARebuild) {
    FillPapers();
    TTradeSheet sheet(m, &kTradeForm, TTradeKind::Shares);
    sheet.Build(*customer->AktieList, 1);
    sheet.ExpandAll(*customer->AktieList, 1);
    EXPECT_EQ(Shown().size(), 7u);
    sheet.Build(*customer->AktieList, 1);
    EXPECT_EQ(Shown().size(), 7u);
    EXPECT_EQ(customer->FindAktie(kTradeIsinA)->GetExpanded(0, 0), 0);  // person 1 untouched
    sheet.CollapseAll(*customer->AktieList, 1);
    // The head and the two share lines; each share's movement head and movement are hidden again.
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 4}));
    sheet.Build(*customer->AktieList, 1);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 4}));
}

// The order of the members matters: messages is declared before scoped, which holds a pointer to
// it, and so outlives it. The sheet is destroyed before the base's m that it was built on.
struct TradeDelete : TradeSheet {
    ScriptedMessageService messages;
    app::ScopedMessageService scoped{&messages};
    std::unique_ptr<TTradeSheet> sheet;
    void SetUp() override {
        TradeSheet::SetUp();
        sheet = std::make_unique<TTradeSheet>(m, &kTradeForm, TTradeKind::Shares);
    }
    // DeleteLine gets no person, so the sheet is built for the one chosen in the customer. Call
    // this after changing papers or person, or RowOf searches old lines.
    void Rebuild() { sheet->Build(*customer->AktieList, customer->PersonValgt); }
    // The row of a share's movement (index among the person's movements).
    int RowOf(const TBevagelse* movement) const {
        for (int r = 0; r < m.LineCount(); ++r)
            if (TTradeSheet::MovementOf(m.Line(r)) == movement) return r;
        // The movement has no line in the sheet as last built, for instance because it belongs to
        // the other person.
        return -1;
    }
};

// Deleting the purchase of 10 would leave only the sale, a holding of -10. The user is asked
// first, and the refusal comes after the yes.
TEST_F(TradeDelete, MovementThatWouldLeaveANegativeHoldingIsRefused) {
    TAktie& a = testing::ShareOf(*customer, kTradeIsinA)
                    .Noteret(nsNoteret)
                    .Bev(0, Day(2005, 1, 1), 10)
                    .Nominel(1000)
                    .Kurs(150)
                    .Bev(0, Day(2006, 1, 1), -10)
                    .Nominel(-1000)
                    .Kurs(150)
                    .PostType(ptSalg);
    // Cleared so that the check at the end can tell that a refused deletion does not mark the
    // share for recalculation.
    a.Genberegnes = 0;
    Rebuild();
    // One answer for two messages: the question takes it, and the error that follows is only
    // shown.
    messages.Script({mrYes});
    EXPECT_FALSE(sheet->DeleteLine(RowOf(a.GetBevagelse(0)), *customer));
    ASSERT_EQ(messages.Messages.size(), 2u);
    EXPECT_EQ(messages.Messages[0].Text, "Ønsker du at slette den valgte bevægelse?");
    const std::string prefix =
        "Den ønskede sletning er ikke mulig idet nedenstående fejl så vil opstå.\n\n";
    EXPECT_EQ(messages.Messages[1].Text.substr(0, prefix.size()), prefix);
    // Owner 0 is called Person 1 in the texts.
    EXPECT_EQ(messages.Messages[1].Text,
              prefix + "Bevægelserne for aktier " + kTradeIsinA +
                  "  (Person 1) giver tilsammen et negativt antal og skal derfor rettes.");
    EXPECT_EQ(messages.Messages[1].Type, mtError);
    EXPECT_EQ(a.BevagelseList->Count(), 2);
    EXPECT_EQ(a.Genberegnes, 0);
}

// Without the sale 10 remain, which is allowed; without the purchase it would be -3. Owner and
// date are the same for both, so they cannot tell which movement was meant.
TEST_F(TradeDelete, TheChosenOfTwoMovementsOfOneOwnerAndDateGoes) {
    // A sale on the purchase's date: checking the deletion of the sale on a copy that lost the
    // purchase instead would see a negative holding and refuse.
    TAktie& a = testing::ShareOf(*customer, kTradeIsinA)
                    .Noteret(nsNoteret)
                    .Bev(0, Day(2005, 1, 1), 10)
                    .Nominel(1000)
                    .Kurs(150)
                    .Bev(0, Day(2005, 1, 1), -3)
                    .Nominel(-300)
                    .Kurs(150)
                    .PostType(ptSalg);
    a.Genberegnes = 0;
    Rebuild();
    // The order of two movements of the same date is not taken for granted, so the sale is found
    // by its type.
    const TBevagelse* sale =
        a.GetBevagelse(0)->PostType == ptSalg ? a.GetBevagelse(0) : a.GetBevagelse(1);
    messages.Script({mrYes});
    EXPECT_TRUE(sheet->DeleteLine(RowOf(sale), *customer));
    ASSERT_EQ(a.BevagelseList->Count(), 1);
    EXPECT_EQ(a.GetBevagelse(0)->PostType, ptKob);
    EXPECT_EQ(a.Genberegnes, 1);
    // Just the first question: a movement is left, so nothing is asked about the share itself.
    EXPECT_EQ(messages.Texts().size(), 1u);
}

TEST_F(TradeDelete, LastMovementAnsweredNoKeepsTheShareOutOfTheTable) {
    TAktie& a = testing::ShareOf(*customer, kTradeIsinA)
                    .Noteret(nsNoteret)
                    .Bev(0, Day(2005, 1, 1), 10)
                    .Nominel(1000)
                    .Kurs(150);
    Rebuild();
    // The yes deletes the movement, the no keeps the share's master data. DeleteLine still returns
    // true, since the movement is gone.
    messages.Script({mrYes, mrNo});
    EXPECT_TRUE(sheet->DeleteLine(RowOf(a.GetBevagelse(0)), *customer));
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"Ønsker du at slette den valgte bevægelse?",
                                        "Aktien med ISIN-koden " + kTradeIsinA +
                                            " har nu ingen bevægelser. Ønskes aktiens "
                                            "stamoplysninger også slettet?"}));
    EXPECT_EQ(messages.Messages[1].Type, mtWarning);
    EXPECT_EQ(customer->FindAktie(kTradeIsinA), &a);
    Rebuild();
    // The share still exists but has no movement of this person, so it gets no line and the sheet
    // counts as empty.
    EXPECT_EQ(m.Line(1).LineDef->Name, "LINE_I");
    // Yes deletes the share.
    testing::ShareOf(*customer, kTradeIsinB)
        .Noteret(nsNoteret)
        .Bev(0, Day(2005, 1, 1), 4)
        .Nominel(400)
        .Kurs(150);
    // The new share has no line until the sheet is built again, and RowOf would return -1.
    Rebuild();
    messages.Script({mrYes, mrYes});
    EXPECT_TRUE(
        sheet->DeleteLine(RowOf(customer->FindAktie(kTradeIsinB)->GetBevagelse(0)), *customer));
    EXPECT_EQ(customer->FindAktie(kTradeIsinB), nullptr);
}

TEST_F(TradeDelete, ShareQuestionNamesTheOtherPersonsMovements) {
    FillPapers();
    const std::string question =
        "Ønsker du at slette den valgte aktie og alle dens evt. bevægelser for alle personer?";
    // The person is counted from 0 but named from 1, so the first case, with person 0 chosen,
    // warns about Person 2. The last share has movements of person 2 alone and gets the plain
    // question.
    const struct {
        std::uint8_t person;
        const char* isin;
        std::string text;
    } cases[] = {
        {0, "DK0010274414",
         question + " (Person 2 har også bevægelser hertil, de vil også blive slettet!)."},
        {1, "DK0010274414",
         question + " (Person 1 har også bevægelser hertil, de vil også blive slettet!)."},
        {1, "DK0060036994", question},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        customer->SetPersonValgt(c.person);
        Rebuild();
        // Starts below the head and has no upper bound: each case must name a share that has a
        // line for its person.
        int row = 1;
        while (TTradeSheet::PaperOf(m.Line(row)) != customer->FindAktie(c.isin)) ++row;
        // The service collects messages across the cases, and the comparison below expects this
        // case's question alone.
        messages.Messages.clear();
        messages.Script({mrNo});
        EXPECT_FALSE(sheet->DeleteLine(row, *customer));
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.text});
        EXPECT_NE(customer->FindAktie(c.isin), nullptr);
    }
    messages.Script({mrYes});
    EXPECT_TRUE(sheet->DeleteLine(1, *customer));
    EXPECT_EQ(customer->FindAktie(kTradeIsinA), nullptr);
    EXPECT_FALSE(sheet->DeleteLine(0, *customer));  // the head: nothing asked
}

}  // namespace
}  // namespace lyro::holdings
