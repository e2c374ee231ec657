// The annual data sheet without a window: the exact lines of the share and bond views for each
// person, their write-back after every finished edit, the other person's lines kept in step,
// the interest rescaled with the currency rate, the dividend dialog of 2000 and 2001, the
// expand state, the entry price view's hidden and locked prices, the movement view's marks,
// and the partial sale's split of one person's movements into a new share.
#include "holdings/core/annualsheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/core/testing/recording_services.h"
#include "domain/testing/customer_builder.h"
#include "domain/undergruppe.h"
#include "holdings/testing/fakegrid.h"
#include "holdings/testing/portdoubles.h"
#include "holdings/testing/tradecustomer.h"
#include "store/util/dialogtypes.h"

namespace lyro::holdings {
namespace {

using testing::Day;
using testing::FakeGrid;
using testing::kTradeIsinA;
using testing::kTradeIsinB;
using testing::kTradeIsinBond;
using Rows = std::vector<std::vector<std::string>>;

// Drives TAnnualSheet over a fake grid table and compares its cells with the domain records behind
// them. A test fills the customer through builders, calls Show to choose the mode and build the
// lines, then types through Edit, whose DoneEdit call makes the sheet write the row back to its
// record. Questions and dialogs are answered from scripts, so an answer is queued before the edit
// or action that asks for it. The fixtures for entry prices and for the split build on the same
// base with their own data, and the split changes the shares when RefreshRows is called.
int kAnnualForm = 0;
// Has to sort before kTradeIsinA: the view of person 2 is expected to start with this share
// although it is added last.
const std::string kIsinC = "DK0010244425";
constexpr const char* kShareQuestion =
    "Skal ultimokurser og valuta på aktien også opdateres for den anden person?";

// The sheet is declared after the customer, so it is destroyed first, while the customer's records
// and the table m of the base class still exist. Keep that order when adding members.
struct AnnualSheet : ::testing::Test, testing::HoldingsTestPorts, testing::FakeGridTable {
    std::unique_ptr<TKunde> customer = testing::CustomerBuilder().Build();
    std::unique_ptr<TAnnualSheet> sheet;

    // googletest calls this before each test, so a Mode, SplitPct or RebuildRows set by one test
    // does not reach the next.
    void SetUp() override { sheet = std::make_unique<TAnnualSheet>(m, &kAnnualForm); }

    // Counts collapsed lines too: a hidden line keeps its row number. That is why the tests can
    // name and edit row 3 without expanding the share first.
    std::vector<std::string> LineDefs() const {
        std::vector<std::string> out;
        for (int r = 0; r < m.LineCount(); ++r) out.push_back(m.Line(r).LineDef->Name);
        return out;
    }
    // Mode goes first because ShowData picks the view from it. The bound object has to fit the
    // mode: a share or bond list for the annual views, the limits for the entry prices, a single
    // share for the movement and split views.
    void Show(std::uint8_t mode, TBusinessObj* bound) {
        sheet->Mode = mode;
        sheet->ShowData(bound);
    }
    // Types a text into a cell and ends the edit as the grid does.
    void Edit(int row, int col, const std::string& text) {
        // A failed ASSERT leaves this helper only, not the calling test, so after a refused text
        // DoneEdit is not called and the test runs on with the old record.
        ASSERT_TRUE(m.StoreEditText(row, col, text));
        // This hook starts the write-back and, where the other person's record differs, the
        // question. Storing the text alone changes just the row.
        grid.hooks.DoneEdit(row, col);
    }

    // Share A: person 1 and 2, annual records 2008 of both (same date) and 2001 of person 1;
    // share B: person 1, no annual records; share C: person 2 only.
    TAktie& FillShares() {
        // The order of the calls fixes the indexes the tests use: GetAarligOpl(0) is 2008 of
        // person 1, GetAarligOpl(1) is 2008 of person 2 and GetAarligOpl(2) is 2001 of person 1.
        // Persons are counted from 0 here.
        auto a = testing::ShareOf(*customer, kTradeIsinA)
                     .Navn("Aktie A")
                     .Noteret(nsNoteret)
                     .Bev(0, Day(2005, 3, 1), 10)
                     .Bev(1, Day(2006, 3, 1), 4)
                     .AarligUltimo(2008, 0)
                     .AarligKurs(123.5);
        // Taken before the next AarligUltimo call, while person 1's 2008 record is still the last
        // one added.
        TAarligOplAktie& p1 = a.LastAarlig();
        p1.Valuta->ValutaKode = "USD";
        p1.Valuta->ValutaKurs = 550.5;
        p1.UdbytteKI = 1000;
        p1.UdbytteAI = 2000;
        p1.UdbytteEjSkat = 3000;
        p1.UdbytteSkat = 400.25;
        a.AarligUltimo(2008, 1).AarligKurs(99);
        a.AarligUltimo(2001, 0).AarligKurs(50);
        testing::ShareOf(*customer, kTradeIsinB).Navn("Aktie B").Bev(0, Day(2007, 1, 1), 5);
        testing::ShareOf(*customer, kIsinC)
            .Navn("Aktie C")
            .Bev(1, Day(2007, 1, 1), 5)
            .AarligUltimo(2008, 1);
        // The builder converts to the share it fills. The share lives in the customer, so the
        // reference stays good after the local builder is gone.
        return a;
    }
    // Needs a share with this ISIN in the customer, because the result of the search is
    // dereferenced without a check.
    TAktie& A() { return *customer->FindAktie(kTradeIsinA); }
};

// The position in this list is the column number the tests type into: 2 is the price, 3 the
// currency, 4 its rate, 5 and 7 the dividends, 8 the untaxed dividend and 9 the dividend tax.
const std::vector<std::string> kSubHead = {"Årstal",
                                           "",
                                           "Kurs",
                                           "Valuta",
                                           "Valuta kurs",
                                           "Årets udbytte, KI",
                                           "Indberettet til SKAT",
                                           "Årets udbytte, AI",
                                           "Udbytte, ej skat",
                                           "Udbytte- skat"};

TEST_F(AnnualSheet, SharesOfEachPersonLineByLine) {
    FillShares();
    Show(kAnnualShares, customer->AktieList.get());
    const std::vector<std::string> blank7(7, "");
    Rows expected = {
        {"ISIN-kode", "", "Navn", "", "", "", "", "", "", ""},
        {kTradeIsinA, "", "Aktie A", "", "", "", "", "", "", ""},
        kSubHead,
        {"2008", "", "123,5000", "USD", "550,50000", "1.000,00", "", "2.000,00", "3.000,00",
         "400,25"},
        {"2001", "", "50,0000", "DKK", "100,00000", "0,00", "", "0,00", "0,00", "0,00"},
        // Share B has no annual records: no sub-head.
        {kTradeIsinB, "", "Aktie B", "", "", "", "", "", "", ""}};
    // Share C belongs to person 2 and is absent.
    EXPECT_EQ(Lines(), expected);
    // The two years use different line kinds: 2008 is a LINE_E, 2001 a LINE_F. LineAction opens
    // the dividend dialog on the second kind and does nothing on the first.
    EXPECT_EQ(LineDefs(), (std::vector<std::string>{"LINE_A", "LINE_D", "LINE_B", "LINE_E",
                                                    "LINE_F", "LINE_D"}));

    // PersonValgt counts from 0, so 1 selects person 2. The seven lines are the head plus three
    // each for shares C and A: the share, its sub-head and one 2008 record. Share B has no
    // movement of person 2 and drops out.
    customer->PersonValgt = 1;
    Show(kAnnualShares, customer->AktieList.get());
    ASSERT_EQ(m.LineCount(), 7);
    EXPECT_EQ(Texts(1)[0], kIsinC);  // sorted by ISIN
    EXPECT_EQ(Texts(4)[0], kTradeIsinA);
    EXPECT_EQ(Texts(6)[2], "99,0000");  // person 2's record of share A

    // A customer without shares still gets the head, followed by one LINE_C in place of share
    // lines.
    auto empty = testing::CustomerBuilder().Build();
    Show(kAnnualShares, empty->AktieList.get());
    EXPECT_EQ(LineDefs(), (std::vector<std::string>{"LINE_A", "LINE_C"}));
}

TEST_F(AnnualSheet, DisabledColumnsFollowCertificateAndListing) {
    FillShares();
    struct Case {
        std::uint8_t certificate, listing;
        std::vector<int> disabled;
    };
    // Without an investment certificate columns 5 and 8 are locked, and a listed share also locks
    // column 6. With a certificate the listing no longer matters and no column is locked.
    const Case cases[] = {{0, nsNoteret, {5, 6, 8}},
                          {0, nsEjNoteret, {5, 8}},
                          {1, nsNoteret, {}},
                          {1, nsEjNoteret, {}}};
    for (const Case& c : cases) {
        A().Investeringsbevis = c.certificate;
        A().Noteret = c.listing;
        Show(kAnnualShares, customer->AktieList.get());
        std::vector<int> disabled;
        for (int col = 0; col < 10; ++col)
            if (!m.GetCell(3, col).Enabled) {
                disabled.push_back(col);
                // A locked cell here keeps a readable text colour. The entry price view instead
                // hides a price by giving the text the colour of the cell.
                EXPECT_EQ(m.GetCell(3, col).DisabledTextColor, clBtnText);
            }
        EXPECT_EQ(disabled, c.disabled) << int(c.certificate) << "/" << int(c.listing);
    }
}

TEST_F(AnnualSheet, AnEditReachesTheRecordAtOnceButNeverYearOwnerOrDate) {
    FillShares();
    A().Investeringsbevis = 1;
    Show(kAnnualShares, customer->AktieList.get());
    TAarligOplAktie& rec = *A().GetAarligOpl(0);
    messages.Script({mrNo, mrNo});  // person 2's line of the date differs: asked each time
    // Only a dividend is typed, yet the question comes, because person 2's record of the same date
    // has price 99 in DKK against 123.5 in USD. The answer No does not hold back the edit of the
    // own record.
    Edit(3, 5, "77,5");
    EXPECT_EQ(rec.UdbytteKI, 77.5);
    EXPECT_EQ(messages.Messages.size(), 1u);
    // The row records' year and date changed behind the sheet stay out of the record.
    auto& row = *sheet->AktieRows()[0]->Rows[0];
    // The row is a copy, so these values can drift from the record. The price 130 typed below
    // still arrives in the right record, which shows that the write-back does not look it up by
    // the row's year, date or person.
    row.Aar = 1999;
    row.Dato = 1;
    row.Person1 = false;
    row.Person2 = true;
    Edit(3, 2, "130");
    EXPECT_EQ(rec.Kurs, 130);
    EXPECT_EQ(rec.Aar, 2008);
    EXPECT_EQ(rec.Ejer, 0);
    EXPECT_EQ(rec.Dato, Day(2008, 12, 31));
}

TEST_F(AnnualSheet, ARefusedEntryIsShownAndChangesNothing) {
    FillShares();
    Show(kAnnualShares, customer->AktieList.get());
    // Calls StoreEditText directly since Edit would assert that the text is accepted. The refusal
    // and its error message come from this call, before any DoneEdit, so the record keeps 123.5.
    EXPECT_FALSE(m.StoreEditText(3, 2, "12a"));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Ugyldigt tal."});
    EXPECT_EQ(messages.Messages[0].Type, mtError);
    EXPECT_EQ(A().GetAarligOpl(0)->Kurs, 123.5);
}

TEST_F(AnnualSheet, TheOtherPersonsLineOfTheDateFollowsOnlyAfterJa) {
    FillShares();
    Show(kAnnualShares, customer->AktieList.get());
    TAarligOplAktie& other = *A().GetAarligOpl(1);
    // After No the own record has EUR and the other keeps DKK and 99. The two stay different, so
    // the next edit asks again.
    messages.Script({mrNo});
    Edit(3, 3, "EUR");
    ASSERT_EQ(messages.Texts(), std::vector<std::string>{kShareQuestion});
    EXPECT_EQ(messages.Messages[0].Type, mtConfirmation);
    EXPECT_EQ(A().GetAarligOpl(0)->Valuta->ValutaKode, "EUR");
    EXPECT_EQ(other.Valuta->ValutaKode, "DKK");
    EXPECT_EQ(other.Kurs, 99);

    // Ja carries over price, currency and rate together, not just the cell typed. Only the rate is
    // edited here, but person 2 also receives the EUR refused before and the price 123.5.
    messages.Script({mrYes});
    Edit(3, 4, "745");
    EXPECT_EQ(messages.Messages.size(), 2u);  // one question per edit
    EXPECT_EQ(other.Valuta->ValutaKode, "EUR");
    EXPECT_EQ(other.Valuta->ValutaKurs, 745);
    EXPECT_EQ(other.Kurs, 123.5);
    // Nothing differs any more: no question.
    Edit(3, 8, "5");
    // The untaxed dividend typed here now differs between the two persons, but dividends are not
    // part of the comparison, so no question is raised.
    EXPECT_EQ(messages.Messages.size(), 2u);
}

struct BondCase {
    double storedRate;
    double typedRate;
    double renteAfter;
};

TEST_F(AnnualSheet, TheInterestFollowsTheCurrencyRateAndNeverDividesByZero) {
    TObligation& bond = testing::BondOf(*customer, kTradeIsinBond)
                            .Navn("Obligation X")
                            .Bev(0, Day(2008, 2, 1), 25000)
                            .Bev(1, Day(2008, 2, 1), 1000)
                            .AarligUltimo(2008, 0)
                            .AarligUltimo(2008, 1);
    TAarligOplObligation& mine = *bond.GetAarligOpl(0);
    TAarligOplObligation& theirs = *bond.GetAarligOpl(1);
    // Both records start at a rate of 100 with different interest, so the results below show whose
    // interest was rescaled: 50 belongs to person 1 and 30 to person 2.
    mine.Rente = 50;
    theirs.Rente = 30;
    Show(kAnnualBonds, customer->ObligationList.get());
    ASSERT_EQ(LineDefs(), (std::vector<std::string>{"LINE_A", "LINE_J", "LINE_B", "LINE_K"}));
    EXPECT_EQ(Texts(3), (std::vector<std::string>{"2008", "Obligation X", "0,0000", "100,000",
                                                  "DKK", "100,00000", "0,00", "0,00", "50,00"}));
    // Column 8, the interest, is locked along with column 7. In this view it changes through the
    // rate in column 5.
    EXPECT_FALSE(m.GetCell(3, 7).Enabled);
    EXPECT_FALSE(m.GetCell(3, 8).Enabled);

    messages.Script({mrNo});
    // The interest is multiplied by new rate over old rate: 50 x 200 / 100 = 100. Going back to
    // 100 gives 100 x 100 / 200 = 50 again.
    Edit(3, 5, "200");
    EXPECT_EQ(mine.Rente, 100);
    EXPECT_EQ(mine.Valuta->ValutaKurs, 200);
    EXPECT_EQ(theirs.Rente, 30);
    Edit(3, 5, "100");  // the lines agree again: no question
    EXPECT_EQ(mine.Rente, 50);
    EXPECT_EQ(messages.Messages.size(), 1u);

    // Ja: the other person's interest is rescaled with its own rate.
    messages.Script({mrYes});
    // Both records go from 100 to 300, so 50 becomes 150 and 30 becomes 90. Person 1's interest is
    // not copied to person 2; each amount is scaled by itself.
    Edit(3, 5, "300");
    EXPECT_EQ(messages.Texts().back(),
              "Skal ultimokurser, indeks og valuta på obligationen også opdateres for den anden "
              "person?");
    EXPECT_EQ(mine.Rente, 150);
    EXPECT_EQ(theirs.Rente, 90);
    EXPECT_EQ(theirs.Valuta->ValutaKurs, 300);

    // From a rate of 0 the interest stays as it is.
    mine.Valuta->ValutaKurs = 0;
    // Both rates are set to 0 so that the two records agree before the edit. The sheet must be
    // shown again afterwards, as its rows still hold the 300 typed earlier.
    theirs.Valuta->ValutaKurs = 0;
    Show(kAnnualBonds, customer->ObligationList.get());
    messages.Script({mrYes});
    Edit(3, 5, "100");
    // With an old rate of 0 there is no factor to scale by, so 150 and 90 stay while the rate
    // becomes 100. The next edit has a usable old rate again: 150 x 200 / 100 = 300.
    EXPECT_EQ(mine.Rente, 150);
    EXPECT_EQ(theirs.Rente, 90);
    EXPECT_EQ(mine.Valuta->ValutaKurs, 100);
    // ... and rescales from the new rate on.
    messages.Script({mrNo});
    Edit(3, 5, "200");
    EXPECT_EQ(mine.Rente, 300);
}

TEST_F(AnnualSheet, TheDividendPartsOf2001GoThroughTheDialog) {
    FillShares();
    A().Investeringsbevis = 1;
    TAarligOplAktie& rec2001 = *A().GetAarligOpl(2);
    rec2001.UdbytteKI = 10;
    rec2001.UdbytteKI25 = 4;
    Show(kAnnualShares, customer->AktieList.get());
    ASSERT_EQ(m.Line(4).LineDef->Name, "LINE_F");
    // Queues the answer for one dialog. The second LineAction below finds no step left and so gets
    // a result without a change.
    runner.steps.push_back([](const TDividendRequest& r) {
        auto report = testing::ReportOf<TDividendReport>(mrOk);
        // Starts from the amounts of the request, so that just the two positions set below differ
        // from what the dialog was given.
        report.Amounts = r.Amounts;
        report.Amounts[0] = 12;
        report.Amounts[4] = 6;
        return report;
    });
    sheet->LineAction(4, 1, 0);
    ASSERT_EQ(runner.shown.size(), 1u);
    const auto& shown = std::get<TDividendRequest>(runner.shown[0]);
    EXPECT_EQ(shown.Dialog, TDataDialog::Dividend);
    EXPECT_EQ(shown.Caption, "Andel vedrørende 25% udbytteskat");
    EXPECT_TRUE(shown.InvestmentCertificate);
    // Position 0 is UdbytteKI and position 4 its 25% part, UdbytteKI25. The report uses the same
    // positions, so a change of order has to be made on both sides.
    EXPECT_EQ(shown.Amounts, (std::array<double, 8>{10, 0, 0, 0, 4, 0, 0, 0}));
    EXPECT_EQ(rec2001.UdbytteKI, 12);
    EXPECT_EQ(rec2001.UdbytteKI25, 6);
    EXPECT_EQ(Texts(4)[5], "12,00");  // shown again

    // Annuller (no change reported) leaves the record; a 2008 line opens nothing.
    sheet->LineAction(4, 1, 0);
    EXPECT_EQ(rec2001.UdbytteKI, 12);
    sheet->LineAction(3, 1, 0);
    // Three actions have run but two dialogs were opened: both on the 2001 line in row 4 and none
    // on the 2008 line in row 3.
    EXPECT_EQ(runner.shown.size(), 2u);
}

TEST_F(AnnualSheet, KeysInColumnZeroToggleAndTheStateSurvivesShowData) {
    FillShares();
    Show(kAnnualShares, customer->AktieList.get());
    // Annual lines start collapsed. They exist in the table and are merely hidden, so toggling
    // changes a flag and leaves the row numbers alone.
    EXPECT_TRUE(m.Line(2).Hidden);
    grid.SetActiveCell(1, 0);
    std::uint16_t down = 40;
    grid.hooks.KeyDown(down, 0);
    EXPECT_TRUE(m.Line(2).Hidden);  // arrows move, they do not toggle
    std::uint16_t key = 'A';
    grid.hooks.KeyDown(key, 0);
    EXPECT_FALSE(m.Line(2).Hidden);
    // The state is kept in the share itself under two indexes, and the key changes just the entry
    // (0, 1). Because the share holds it, the next ShowData can build the lines open again.
    EXPECT_EQ(A().GetExpanded(0, 1), 1);
    EXPECT_EQ(A().GetExpanded(0, 0), 0);
    Show(kAnnualShares, customer->AktieList.get());
    EXPECT_FALSE(m.Line(2).Hidden);
    EXPECT_FALSE(m.Line(3).Hidden);

    sheet->CollapseAll();
    EXPECT_TRUE(m.Line(2).Hidden);
    EXPECT_EQ(A().GetExpanded(0, 1), 0);
    sheet->ExpandAll();
    EXPECT_EQ(A().GetExpanded(0, 1), 1);
    // Share B has no annual lines to unfold, but ExpandAll still marks it as expanded.
    EXPECT_EQ(customer->FindAktie(kTradeIsinB)->GetExpanded(0, 1), 1);
}

TEST_F(AnnualSheet, PositionsAreRememberedPerTableOnlyWhenAllowed) {
    FillShares();
    customer->HuskTabel = 1;
    Show(kAnnualShares, customer->AktieList.get());
    sheet->RememberTablePos(4, 2);
    EXPECT_EQ(customer->HuskTab(kAnnualShareTablePos).CurRow, 4);
    // PanelSkift blocks the remembering even with HuskTabel set: row 5 is dropped and row 4 stays.
    // It is cleared again before the next showing, which then restores row 4.
    customer->PanelSkift = 1;
    sheet->RememberTablePos(5, 2);
    EXPECT_EQ(customer->HuskTab(kAnnualShareTablePos).CurRow, 4);
    customer->PanelSkift = 0;
    Show(kAnnualShares, customer->AktieList.get());
    EXPECT_EQ(grid.activeRow, 4);  // put back on the next showing
    // Showing the bonds switches the slot the sheet writes to, so row 1 goes to the bond table and
    // the share table keeps its 4.
    Show(kAnnualBonds, customer->ObligationList.get());
    sheet->RememberTablePos(1, 1);
    EXPECT_EQ(customer->HuskTab(kAnnualBondTablePos).CurRow, 1);
    EXPECT_EQ(customer->HuskTab(kAnnualShareTablePos).CurRow, 4);
}

// --- every field between an annual line and its record ---

template <class T>
void SetSeed(T& value, int seed) {
    // Numbers are cast to the field's type, so a seed must fit the narrowest field. The seeds used
    // are 11 to 24 and 51 to 64, which a one-byte integer can hold.
    if constexpr (std::is_same_v<T, std::string>)
        value = "V" + std::to_string(seed);
    else
        value = static_cast<T>(seed);
}
template <class T>
std::string SeedText(const T& value) {
    // The unary plus promotes one-byte fields to int, so they are compared as numbers. Text as the
    // common form lets strings, integers and doubles share the same comparison.
    if constexpr (std::is_same_v<T, std::string>)
        return value;
    else
        return std::to_string(+value);
}

// A field a line shows from its annual record, read and set on either side; edited: an edit of
// the line is written back.
template <class Line, class Record>
struct FieldLink {
    // Used in the failure message, since the loops over the links would otherwise not tell which
    // field broke.
    const char* name;
    std::function<std::string(const Line&)> line;
    std::function<void(Line&, int)> setLine;
    std::function<std::string(Record&)> record;
    std::function<void(Record&, int)> setRecord;
    bool edited;
};
// T is deduced from the line member and from the accessor, so a pair of fields with different
// types does not compile. The result no longer carries T, which allows links of different field
// types in one array.
template <class Line, class Record, class T>
FieldLink<Line, Record> Link(const char* name, T Line::*member, T& (*stored)(Record&),
                             bool edited) {
    return {name,
            [member](const Line& l) { return SeedText(l.*member); },
            [member](Line& l, int seed) { SetSeed(l.*member, seed); },
            [stored](Record& r) { return SeedText(stored(r)); },
            [stored](Record& r, int seed) { SetSeed(stored(r), seed); },
            edited};
}

constexpr bool kEdited = true, kShownOnly = false;
using ShareLink = FieldLink<TAktieListOpl, TAarligOplAktie>;
using BondLink = FieldLink<TOblListOpl, TAarligOplObligation>;

// The plus before each lambda turns it into a plain function pointer, which Link needs to deduce
// its types. The return type auto& matters as well: a copy would leave the record untouched when a
// seed is set. The names need not match on both sides, as the last entry pairs Indberettet with
// EjerskabOver5Pct.
const ShareLink kShareLinks[] = {
    Link(
        "Aar", &TAktieListOpl::Aar, +[](TAarligOplAktie& r) -> auto& { return r.Aar; }, kShownOnly),
    Link(
        "Dato", &TAktieListOpl::Dato, +[](TAarligOplAktie& r) -> auto& { return r.Dato; },
        kShownOnly),
    Link(
        "Kurs", &TAktieListOpl::Kurs, +[](TAarligOplAktie& r) -> auto& { return r.Kurs; }, kEdited),
    Link(
        "UdbytteKI", &TAktieListOpl::UdbytteKI,
        +[](TAarligOplAktie& r) -> auto& { return r.UdbytteKI; }, kEdited),
    Link(
        "UdbytteAI", &TAktieListOpl::UdbytteAI,
        +[](TAarligOplAktie& r) -> auto& { return r.UdbytteAI; }, kEdited),
    Link(
        "UdbytteEjSkat", &TAktieListOpl::UdbytteEjSkat,
        +[](TAarligOplAktie& r) -> auto& { return r.UdbytteEjSkat; }, kEdited),
    Link(
        "UdbytteSkat", &TAktieListOpl::UdbytteSkat,
        +[](TAarligOplAktie& r) -> auto& { return r.UdbytteSkat; }, kEdited),
    Link(
        "ValutaKode", &TAktieListOpl::ValutaKode,
        +[](TAarligOplAktie& r) -> auto& { return r.Valuta->ValutaKode; }, kEdited),
    Link(
        "ValutaKurs", &TAktieListOpl::ValutaKurs,
        +[](TAarligOplAktie& r) -> auto& { return r.Valuta->ValutaKurs; }, kEdited),
    Link(
        "UdbytteKI25", &TAktieListOpl::UdbytteKI25,
        +[](TAarligOplAktie& r) -> auto& { return r.UdbytteKI25; }, kEdited),
    Link(
        "UdbytteAI25", &TAktieListOpl::UdbytteAI25,
        +[](TAarligOplAktie& r) -> auto& { return r.UdbytteAI25; }, kEdited),
    Link(
        "Udbytteskat25", &TAktieListOpl::Udbytteskat25,
        +[](TAarligOplAktie& r) -> auto& { return r.Udbytteskat25; }, kEdited),
    Link(
        "UdbytteEjSkat25", &TAktieListOpl::UdbytteEjSkat25,
        +[](TAarligOplAktie& r) -> auto& { return r.UdbytteEjSkat25; }, kEdited),
    Link(
        "Indberettet", &TAktieListOpl::Indberettet,
        +[](TAarligOplAktie& r) -> auto& { return r.EjerskabOver5Pct; }, kEdited),
};

// A bond line has its own, shorter set of fields. A field added to the line and its record is not
// checked until it gets an entry here.
const BondLink kBondLinks[] = {
    Link(
        "Aar", &TOblListOpl::Aar, +[](TAarligOplObligation& r) -> auto& { return r.Aar; },
        kShownOnly),
    Link(
        "Kurs", &TOblListOpl::Kurs, +[](TAarligOplObligation& r) -> auto& { return r.Kurs; },
        kEdited),
    Link(
        "ValutaKode", &TOblListOpl::ValutaKode,
        +[](TAarligOplObligation& r) -> auto& { return r.Valuta->ValutaKode; }, kEdited),
    Link(
        "ValutaKurs", &TOblListOpl::ValutaKurs,
        +[](TAarligOplObligation& r) -> auto& { return r.Valuta->ValutaKurs; }, kEdited),
    Link(
        "Indeks", &TOblListOpl::Indeks, +[](TAarligOplObligation& r) -> auto& { return r.Indeks; },
        kEdited),
    Link(
        "UdbytteKI", &TOblListOpl::UdbytteKI,
        +[](TAarligOplObligation& r) -> auto& { return r.UdbytteKI; }, kEdited),
    Link(
        "Rente", &TOblListOpl::Rente, +[](TAarligOplObligation& r) -> auto& { return r.Rente; },
        kEdited),
    Link(
        "UdbytteEjSk", &TOblListOpl::UdbytteEjSk,
        +[](TAarligOplObligation& r) -> auto& { return r.UdbytteEjSk; }, kEdited),
    Link(
        "UdbytteKI25", &TOblListOpl::UdbytteKI25,
        +[](TAarligOplObligation& r) -> auto& { return r.UdbytteKI25; }, kEdited),
};

// Gives every linked field of rec its own value, shows the sheet and compares the line with the
// record; then gives every field of the line another value, writes back and expects the edited
// fields in the record and the others as they were.
template <class Line, class Record, std::size_t N>
void ExpectEveryFieldLinked(const FieldLink<Line, Record> (&links)[N], Record& rec,
                            const std::function<Line&()>& show, TAnnualSheet& sheet) {
    std::vector<std::string> before;
    for (std::size_t i = 0; i < N; ++i) {
        links[i].setRecord(rec, static_cast<int>(11 + i));
        // Read back from the record rather than taken from the seed, so it has the form the field
        // really stores. For shown-only fields this is the value expected after the write-back.
        before.push_back(links[i].record(rec));
    }
    // Must come after the record is seeded, because the line receives its values when the sheet is
    // shown. The reference points into the sheet's rows, so the sheet must not be shown again
    // before the last use.
    Line& line = show();
    for (const auto& link : links)
        EXPECT_EQ(link.line(line), link.record(rec)) << link.name << " is not shown";
    // The second seeds start 40 higher and do not overlap the first ones, so a field that was not
    // written back, or was taken from another field, gives a different text.
    for (std::size_t i = 0; i < N; ++i) links[i].setLine(line, static_cast<int>(51 + i));
    sheet.RefreshRows();
    for (std::size_t i = 0; i < N; ++i) {
        // For an edited field the line is read after RefreshRows, so line and record are compared
        // as they stand then, not against the seed.
        const std::string expected = links[i].edited ? links[i].line(line) : before[i];
        EXPECT_EQ(links[i].record(rec), expected)
            << links[i].name << (links[i].edited ? " is not stored" : " is stored");
    }
}

TEST_F(AnnualSheet, EveryFieldOfAnAnnualLineComesFromItsRecordAndTheEditedOnesGoBack) {
    auto share = testing::ShareOf(*customer, kTradeIsinA)
                     .Navn("Aktie A")
                     .Bev(0, Day(2005, 3, 1), 10)
                     .AarligUltimo(2008, 0);
    // The line type is given explicitly so that the lambda can convert to std::function; the
    // record type and the number of links are deduced. The share has a single annual record, so
    // Rows[0] is the one seeded.
    ExpectEveryFieldLinked<TAktieListOpl>(
        kShareLinks, share.LastAarlig(),
        [&]() -> TAktieListOpl& {
            Show(kAnnualShares, customer->AktieList.get());
            return *sheet->AktieRows()[0]->Rows[0];
        },
        *sheet);

    TObligation& bond = testing::BondOf(*customer, kTradeIsinBond)
                            .Navn("Obligation X")
                            .Bev(0, Day(2008, 2, 1), 25000)
                            .AarligUltimo(2008, 0);
    ExpectEveryFieldLinked<TOblListOpl>(
        kBondLinks, *bond.GetAarligOpl(0),
        [&]() -> TOblListOpl& {
            Show(kAnnualBonds, customer->ObligationList.get());
            return *sheet->OblRows()[0]->Rows[0];
        },
        *sheet);
}

// --- mode 2 ---

struct EntryPrices : AnnualSheet {
    // Limit dates 31-12-2001 .. 31-12-2004 for person 1 and share A with movements 1-3-2002
    // (buy 10) and 1-6-2003 (sell 10); period end 31-12.
    TAktieGranserAll& Fill(std::vector<std::string> isins, std::vector<double> dates) {
        testing::AddGraenser(*customer, 1, isins, dates);
        // The limits belong to the customer. Writing through this reference changes what the next
        // Show reads.
        return *customer->GetGraenser().GetAktieGraenseAll(0);
    }
};

TEST_F(EntryPrices, HiddenAndLockedPricesAroundTheHolding) {
    testing::ShareOf(*customer, kTradeIsinA)
        .Navn("Aktie A")
        .Bev(0, Day(2002, 3, 1, 10, 30), 10)
        .Nominel(1000)
        .Bev(0, Day(2003, 6, 1), -10)
        .Nominel(-1000);
    // Only day and month of the period end matter for the limit dates: with 31-12-2009 here,
    // 31-12-2003 and 31-12-2004 both count as period ends.
    customer->SlutDato = Day(2009, 12, 31);
    TAktieGranserAll& limits =
        Fill({kTradeIsinA, kTradeIsinB}, {Day(2001, 12, 31), Day(2002, 6, 30), Day(2003, 12, 31),
                                          Day(2004, 12, 31), Day(2005, 6, 30)});
    // A limit's column is its index plus 3, so this is column 5. The price 0 is what keeps that
    // cell open after the sale of the whole holding.
    limits.GetAktieGranser(0)->GetGranseObj(2)->GraenseKurs = 0;  // no price yet at 31-12-2003
    limits.GetAktieGranser(0)->AvanceIndgangsvrdiFaktisk = 1;
    Show(kEntryPrices, &limits);
    EXPECT_EQ(m.ColCount(), 8);
    // Five dates give 3 + 5 = 8 columns, yet this returns 4, one less than the number of dates. Do
    // not take it for the number of price columns.
    EXPECT_EQ(sheet->KursDateCount(), 4);
    EXPECT_EQ(Texts(0), (std::vector<std::string>{
                            "ISIN-kode", "Navn", "Anvend faktisk anskaffelseskurs", "31-12-2001",
                            "30-06-2002", "31-12-2003", "31-12-2004", "30-06-2005"}));
    ASSERT_EQ(m.LineCount(), 3);
    EXPECT_EQ(Texts(1)[0], kTradeIsinA);
    EXPECT_EQ(Texts(1)[1], "Aktie A");
    EXPECT_EQ(Texts(1)[4], "101,00");
    struct Cell {
        int col;
        bool enabled, hidden;
    };
    // Before the first movement hidden; inside the holding open; the period end of the last
    // movement's year without a price open, a later period end hidden, another date hidden.
    const Cell cells[] = {
        {3, false, true}, {4, true, false}, {5, true, false}, {6, false, true}, {7, false, true}};
    // Against a purchase on 1-3-2002 and a sale on 1-6-2003: 31-12-2001 is too early, 30-06-2002
    // lies within the holding, 31-12-2003 closes the year of the sale, 31-12-2004 is a year too
    // late and 30-06-2005 is not a period end.
    for (const Cell& c : cells) {
        const TCell& cell = m.GetCell(1, c.col);
        EXPECT_EQ(cell.Enabled, c.enabled) << c.col;
        EXPECT_EQ(!cell.Enabled && cell.DisabledTextColor == cell.DisabledColor, c.hidden) << c.col;
    }
    // The period end in the holding with a price: locked but shown.
    limits.GetAktieGranser(0)->GetGranseObj(2)->GraenseKurs = 120;
    // This movement moves the end of the holding past 31-12-2003, so that date now lies inside it.
    // Together with the price 120 set above, the cell becomes locked but stays readable.
    testing::ShareOf(A()).Bev(0, Day(2004, 1, 5), 1).Nominel(100);
    Show(kEntryPrices, &limits);
    EXPECT_FALSE(m.GetCell(1, 5).Enabled);
    EXPECT_NE(m.GetCell(1, 5).DisabledTextColor, m.GetCell(1, 5).DisabledColor);
    // A share the customer no longer holds: no name, every price open.
    EXPECT_EQ(Texts(2)[1], "");
    for (int col = 3; col < 8; ++col) EXPECT_TRUE(m.GetCell(2, col).Enabled);
    // The grid edits the values in place; the host reads them.
    ASSERT_TRUE(m.StoreEditText(2, 4, "88,5"));
    // Row 2 and column 4 are the second share and the second date, index 1 in both. The typed 88.5
    // is held by the sheet, while the limit object keeps its 101 even after RefreshRows, so the
    // host has to fetch the values itself.
    EXPECT_EQ(sheet->KursValue(1, 1), 88.5);
    EXPECT_EQ(limits.GetAktieGranser(1)->GetGranseObj(1)->GraenseKurs, 101);
    sheet->RefreshRows();  // nothing in this view
    EXPECT_EQ(limits.GetAktieGranser(1)->GetGranseObj(1)->GraenseKurs, 101);
}

TEST_F(EntryPrices, OneDateShowsTheHeadAloneAndNoShareAnEmptyLine) {
    // With a single date no share line is built even though a share is given; the column for the
    // date is still there, 3 + 1 = 4.
    TAktieGranserAll& one = Fill({kTradeIsinA}, {Day(2001, 12, 31)});
    Show(kEntryPrices, &one);
    EXPECT_EQ(LineDefs(), std::vector<std::string>{"LINE_A"});
    EXPECT_EQ(m.ColCount(), 4);
    auto none = testing::CustomerBuilder().Build();
    // Two dates are needed to see the empty line, because one date would show the head alone in
    // any case.
    testing::AddGraenser(*none, 1, {}, {Day(2001, 12, 31), Day(2002, 12, 31)});
    Show(kEntryPrices, none->GetGraenser().GetAktieGraenseAll(0));
    EXPECT_EQ(LineDefs(), (std::vector<std::string>{"LINE_A", "LINE_C"}));
}

// --- modes 3 to 5 ---

struct SplitViews : AnnualSheet {
    // Person 1: purchases of 11 (costs 20) and 10 (corrected 12.5); person 2: one of 7.
    TAktie& Share() {
        // The blanks around the name are deliberate input: the split builds the new share's name
        // from the trimmed text.
        auto a = testing::ShareOf(*customer, kTradeIsinA)
                     .Navn(" Aktie A ")
                     .Bev(0, Day(2005, 3, 1, 9, 5), 11)
                     .Stykstoerrelse(100)
                     .Bev(1, Day(2005, 4, 1), 7)
                     .Bev(0, Day(2006, 3, 1), 10)
                     .Stykstoerrelse(50)
                     .AarligUltimo(2008, 0)
                     .AarligKurs(120)
                     .AarligUltimo(2008, 1)
                     .AarligKurs(121);
        TAktie& share = a;
        share.GetBevagelseForPerson(0, 0)->Omkostninger = 20;
        // Only the corrected number is changed; the original AntalStyk stays 10. The two are split
        // separately, which the expected values further down rely on.
        static_cast<TBevagelseAktie*>(share.GetBevagelseForPerson(0, 1))->Antal = 12.5;
        for (int k = 0; k < 2; ++k) {
            TAarligOplAktie& r = *share.GetAarligOpl(k);
            // Both persons get the same amounts, so the split has to tell the records apart by
            // owner.
            r.UdbytteKI = 10, r.UdbytteAI = 20, r.UdbytteEjSkat = 30, r.UdbytteSkat = 40;
            r.UdbytteKI25 = 5;
            r.Valuta->ValutaKode = "SEK";
            r.Valuta->ValutaKurs = 70;
        }
        return share;
    }
};

TEST_F(SplitViews, MovementsOfOneOwnerWithTheMarks) {
    TAktie& share = Share();
    sheet->MovementPerson = 0;
    struct Case {
        int marked;
        std::vector<bool> marks;  // per movement line
    };
    // The mark runs from the first movement up to and including the given index: 0 marks one row
    // and 1 marks both. Index 5 lies beyond the two rows and marks none.
    const Case cases[] = {{0, {true, false}}, {1, {true, true}}, {5, {false, false}}};
    for (const Case& c : cases) {
        sheet->MarkedMovement = c.marked;
        Show(kShareMovements, &share);
        ASSERT_EQ(m.LineCount(), 3);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(m.GetCell(1 + i, 3).Color == clInfoBk, c.marks[i]) << c.marked << "/" << i;
    }
    EXPECT_EQ(Texts(0), (std::vector<std::string>{"Dato", "Stykstr.", "Styk, opr.", "Kurs",
                                                  "Omkostninger", "Aktietype"}));
    EXPECT_EQ(Texts(1), (std::vector<std::string>{"01-03-2005, kl. 09:05", "100,00", "11,00",
                                                  "0,00", "20,00", "Aktie"}));
    // The movement view has no write-back, and asking for one is an error rather than a silent
    // no-op as in the entry price view.
    EXPECT_THROW(sheet->RefreshRows(), Exception);
    auto other = testing::NewShare(kTradeIsinB, customer.get());
    Show(kShareMovements, other.get());
    EXPECT_EQ(LineDefs(), (std::vector<std::string>{"LINE_A", "LINE_H"}));
    // A mode without a view must fail with this exact text, so the exception is caught by hand to
    // compare its message.
    sheet->Mode = 6;
    try {
        sheet->ShowData(&share);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Der opstod en ukendt fejl");
    }
}

TEST_F(SplitViews, SplitPostsRoundTheNewPart) {
    TAktie& share = Share();
    // Must be set before Show, or the posts are not calculated anew from the share and SplitPct.
    sheet->RebuildRows = true;
    sheet->SplitPct = 50;
    Show(kSplitPosts, &share);
    ASSERT_EQ(sheet->SplitPosts().size(), 2u);  // person 1's movements only
    const TAktieDelSalgPost& first = *sheet->SplitPosts()[0];
    // Index 1 is the part given by SplitPct and index 2 the rest: 50 % of 11 is 5.5 each. The
    // costs of 20 are divided the same way into 10 and 10.
    EXPECT_EQ(first.Antal[1], 5.5);
    EXPECT_EQ(first.Antal[2], 5.5);
    EXPECT_EQ(first.Omkost[1], 10);
    EXPECT_EQ(Texts(1), (std::vector<std::string>{"Køb", "01-03-2005", "", ""}));
    EXPECT_EQ(Texts(2), (std::vector<std::string>{"Styk", "11,00", "5,50", "5,50"}));
    EXPECT_EQ(Texts(4)[0], "Handelsomkostninger");
    EXPECT_FALSE(m.GetCell(2, 1).Enabled);
    EXPECT_EQ(m.GetCell(2, 1).DisabledTextColor, clBtnText);

    sheet->SplitPct = 33.333;
    Show(kSplitPosts, &share);
    const TAktieDelSalgPost& second = *sheet->SplitPosts()[1];
    // 33.333 % of 10 is 3.3333, rounded to two decimals. The parts 3,33 and 6,67 still add up to
    // the original 10,00.
    EXPECT_EQ(second.Antal[1], 3.33);
    // Each post takes four lines after the head, so the second one starts in row 5 and its number
    // of shares stands in row 6.
    EXPECT_EQ(Texts(6), (std::vector<std::string>{"Styk", "10,00", "3,33", "6,67"}));
    EXPECT_EQ(second.AntalKorr[1], 4.17);  // 12.5 x 33.333 % = 4.166...
    // Without RebuildRows the rows stay as they are.
    sheet->RebuildRows = false;
    sheet->SplitPct = 50;
    Show(kSplitPosts, &share);
    // The new percentage has no effect without a rebuild: the post still holds 3.33 and not the 5
    // that 50 % would give.
    EXPECT_EQ(sheet->SplitPosts()[1]->Antal[1], 3.33);
}

TEST_F(SplitViews, TheSplitMovesOnlyTheSelectedPersonsPart) {
    TAktie& share = Share();
    // The new share is held by the test and the sheet gets a bare pointer, so it must stay alive
    // until RefreshRows has filled it.
    auto fresh = customer->NewAktie();
    sheet->NewShare = fresh.get();
    sheet->RebuildRows = true;
    sheet->SplitPct = 50;
    Show(kSplitAnnual, &share);
    EXPECT_EQ(Texts(0), (std::vector<std::string>{"Årstal", "Kurs", "Valuta", "Valuta kurs",
                                                  "Årets udbytte, KI", "Årets udbytte, AI",
                                                  "Udbytte, ej skat", "Udbytte- skat"}));
    EXPECT_EQ(Texts(1), (std::vector<std::string>{"2008", "120,00", "SEK", "70,0000", "10,00",
                                                  "20,00", "30,00", "40,00"}));
    // The head and person 1's record of 2008. Person 2's record of the same date is left out.
    ASSERT_EQ(m.LineCount(), 2);
    Show(kSplitPosts, &share);
    // Nothing changes before RefreshRows.
    EXPECT_EQ(share.GetBevagelseForPerson(0, 0)->Omkostninger, 20);
    // Writes both sides at once: it cuts the old share down to the rest and fills the new one with
    // movements and the annual record.
    sheet->RefreshRows();

    // The old share: person 1's movements keep the rest, person 2's stays whole.
    auto* kept0 = static_cast<TBevagelseAktie*>(share.GetBevagelseForPerson(0, 0));
    auto* kept1 = static_cast<TBevagelseAktie*>(share.GetBevagelseForPerson(0, 1));
    EXPECT_EQ(kept0->AntalStyk, 5.5);
    EXPECT_EQ(kept0->Antal, 5.5);
    EXPECT_EQ(kept0->Omkostninger, 10);
    // Half of the corrected 12.5, not of the original 10. The new share gets the other 6.25, so
    // nothing is lost in the division.
    EXPECT_EQ(kept1->Antal, 6.25);
    EXPECT_EQ(static_cast<TBevagelseAktie*>(share.GetBevagelseForPerson(1, 0))->AntalStyk, 7);
    // The dividends stay whole with the old share, which is why the new one must start without
    // them; otherwise they would count twice.
    EXPECT_EQ(share.GetAarligOpl(0)->UdbytteKI, 10);

    // The new share: person 1's part alone, without dividends.
    TAktie& part = *fresh;
    EXPECT_EQ(part.Navn, "Aktie A, opdelt");
    EXPECT_EQ(part.BevagelseCountForPerson(1), 0);
    ASSERT_EQ(part.BevagelseCountForPerson(0), 2);
    EXPECT_EQ(static_cast<TBevagelseAktie*>(part.GetBevagelseForPerson(0, 0))->AntalStyk, 5.5);
    EXPECT_EQ(static_cast<TBevagelseAktie*>(part.GetBevagelseForPerson(0, 1))->Antal, 6.25);
    ASSERT_EQ(part.AarligOplCount(), 1);
    const TAarligOplAktie& rec = *part.GetAarligOpl(0);
    EXPECT_EQ(rec.Ejer, 0);
    EXPECT_EQ(rec.Kurs, 120);
    EXPECT_EQ(rec.Valuta->ValutaKode, "SEK");
    EXPECT_EQ(rec.Valuta->ValutaKurs, 70);
    EXPECT_EQ(rec.UdbytteKI25, 5);
    // The source amounts 10, 20, 30 and 40 are all positive, so one copied by mistake would show
    // in the sum. UdbytteKI25 is the exception and is carried over, as checked above.
    EXPECT_EQ(rec.UdbytteKI + rec.UdbytteAI + rec.UdbytteEjSkat + rec.UdbytteSkat, 0);
}

}  // namespace
}  // namespace lyro::holdings
