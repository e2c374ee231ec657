// The report selection without its window: the order of the selection, the checks before a
// run, the dispatcher's table, the remembered settings, the boxes' enabling rules, and the
// report codes of the page headers and footers.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "domain/aktie.h"
#include "domain/kunde.h"
#include "domain/person.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/fake_runcontext.h"
#include "print/engine/headfoot/printdlg.h"
#include "print/engine/sections/hiprintnt.h"
#include "reports/programs/reportframe.h"
#include "reports/programs/reportkinds.h"
#include "reports/selection/dispatch.h"
#include "reports/selection/printkoder.h"
#include "reports/selection/printsettings.h"
#include "reports/selection/prvalg.h"
#include "reports/selection/selectionboxes.h"
#include "store/settings/appfolders.h"
#include "store/settings/readsetting.h"
#include "store/testing/settings_fixture.h"
#include "store/util/clock.h"
#include "store/util/dateconv.h"

namespace lyro {
namespace {

using testing::CustomerBuilder;
using testing::Day;

// Checks how the choices on the share and bond tabs become report runs. Ticks and edit texts in a
// TPrintValgState go through BuildSelection into a list of kinds with dates, PrintValider refuses
// what cannot be run, and RunReport looks up a kind's entry and starts its program. The registry
// of kinds and the table of boxes describe the same reports from two sides, so several tests
// compare them with each other. The rest covers the settings that remember the choices and the
// codes in page headers and footers, which need test folders, a run context and a clock installed
// first.
std::vector<int> Kinds(const TPrValgListObj& list) {
    std::vector<int> kinds;
    for (int i = 0; i < list.Count(); ++i) kinds.push_back(list.GetItem(i)->Kind);
    return kinds;
}

// Gives only the kinds of a selection, in order. The accounting period is fixed at the calendar
// year 2009, so it suits tests that look at order and membership; those about dates call
// BuildSelection with a period of their own.
std::vector<int> Selected(const TPrintValgState& s) {
    TPrValgListObj list;
    BuildSelection(s, Day(2009, 1, 1), Day(2009, 12, 31), list);
    return Kinds(list);
}

TEST(PrValgList, FindsAndBoundsItsEntries) {
    TPrValgListObj list;
    // An index outside the list gives null rather than failing, also on an empty list. Below, with
    // two entries, -1 and 2 are the nearest indexes outside.
    EXPECT_EQ(list.GetItem(0), nullptr);
    TPrValgObj& a = list.Add();
    EXPECT_EQ(a.Kind, 0);
    EXPECT_EQ(a.FraDato, Day(1900, 1, 1));
    a.Kind = 4;
    // A second entry of the same kind: FindKind must return the first one. Comparing with the
    // address of a also requires that an entry stays where it is when the list grows.
    list.Add().Kind = 4;
    EXPECT_EQ(list.FindKind(4), &a);
    EXPECT_EQ(list.FindKind(5), nullptr);
    EXPECT_EQ(list.GetItem(-1), nullptr);
    EXPECT_EQ(list.GetItem(2), nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(BuildSelection, TheOrderIsTheDialogsNotTheTicks) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*tick)(TPrintValgState&);
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {"Noter then Stamoplysninger",
         [](TPrintValgState& s) { s.A.Noter = s.A.StamOpl = true; },
         {1, 12}},
        {"both Totaloversigt with Alle: one 13",
         [](TPrintValgState& s) {
             // Either tab can ask for the report on both papers. Asked for from both, it must
             // still come once, and it takes the place of the separate kinds 6 and 22.
             s.A.BevaegTotal = s.A.BevaegTotalAlle = s.O.BevaegTotal = s.O.BevaegTotalAlle = true;
         },
         {13}},
        {"bond Regnskabsnote with Alle: 14 among the share kinds",
         [](TPrintValgState& s) {
             // Kind 14 covers both papers and is printed at its place within the share reports,
             // ahead of the share notes 12, although it was ticked on the bond tab. The bond kind
             // 16 follows after the share kinds.
             s.O.Regnskabsnote = s.O.RegnskabsnoteAlle = s.A.Noter = s.O.StamOpl = true;
         },
         {14, 12, 16}},
        {"Alle alone gives nothing",
         [](TPrintValgState& s) {
             // "Alle" only widens a report box that is ticked itself. A remembered tick on its own
             // must not start a report.
             s.A.BevaegTotalAlle = s.A.RegnskabsnoteAlle = s.O.AnlaegsnoteAlle = true;
         },
         {}},
        {"gain detail",
         [](TPrintValgState& s) { s.A.Avance = s.A.AvanceDetail = s.O.Avance = true; },
         {11, 25}},
        {"every box without Alle",
         [](TPrintValgState& s) {
             // Both tabs get the same ten ticks, giving ten share kinds and then ten bond kinds.
             // The detail tick is left out, so the gains come as 10 and 25 and not as 11 and 26.
             for (TPrintTabState* t : {&s.A, &s.O}) {
                 t->StamOpl = t->Status = t->Detail = t->Regnskabsnote = t->Anlaegsnote = true;
                 t->BevaegNom = t->BevaegKurs = t->BevaegTotal = t->Avance = t->Noter = true;
             }
         },
         {1, 2, 7, 8, 9, 3, 4, 6, 10, 12, 16, 17, 18, 19, 20, 22, 23, 24, 25, 27}},
    };
    for (const Case& c : cases) {
        // A fresh state for each case, so no tick carries over to the next.
        TPrintValgState s;
        c.tick(s);
        EXPECT_EQ(Selected(s), c.kinds) << c.what;
    }
}

TEST(BuildSelection, EntriesCarryTheirDates) {
    TPrintValgState s;
    s.A.Status = true;
    s.A.StatusPr = "2008";
    s.O.Detail = true;
    s.O.DetailFra = "01-03-2009";
    s.O.DetailTil = "30-06-2009";
    s.A.BevaegNom = true;
    s.A.BevaegFra = "2007";
    s.A.BevaegTil = "2009";
    s.A.Avance = true;
    s.A.AvanceFra = "2008";
    s.A.AvanceTil = "";  // "31-12" alone is no date
    TPrValgListObj list;
    // A period from July to June separates the three date rules: a status year takes the period's
    // end, movement years its start and end, and gain years the calendar year. With a period of
    // January to December they would give the same days and a mix-up would not show.
    BuildSelection(s, Day(2009, 7, 1), Day(2010, 6, 30), list);
    // The status year 2008 means the period's end that falls in 2008, although the period passed
    // in ends in 2010: only its day and month are used.
    EXPECT_EQ(list.FindKind(2)->FraDato, Day(2008, 6, 30));
    EXPECT_EQ(list.FindKind(18)->FraDato, Day(2009, 3, 1));
    EXPECT_EQ(list.FindKind(18)->TilDato, Day(2009, 6, 30));
    // From 2007 to 2009 gives 1 July 2007 to 30 June 2009: the period's start in the first year
    // and its end in the second.
    EXPECT_EQ(list.FindKind(3)->FraDato, Day(2007, 7, 1));
    EXPECT_EQ(list.FindKind(3)->TilDato, Day(2009, 6, 30));
    EXPECT_EQ(list.FindKind(10)->FraDato, Day(2008, 1, 1));
    // A text that is no date becomes 0, which differs from the 1 January 1900 of an entry without
    // dates. That difference lets the check refuse a missing date while accepting reports that
    // need none.
    EXPECT_EQ(list.FindKind(10)->TilDato, 0);
    EXPECT_FALSE(DatesValid(s)) << "an emptied gain year is refused";
    s.A.AvanceTil = "2009";
    EXPECT_TRUE(DatesValid(s));
}

// The list and the message are filled by PrintValider and reused from call to call within a test.
// The customer is built anew for each test.
class PrintValiderTest : public ::testing::Test {
  protected:
    std::unique_ptr<TKunde> kunde = CustomerBuilder().Build();
    TPrValgListObj list;
    TValiderMessage msg;
};

TEST_F(PrintValiderTest, NothingTickedIsAnInformation) {
    EXPECT_FALSE(PrintValider({}, *kunde, list, msg));
    EXPECT_EQ(msg.Text, "Ingen udskrifter valgt.");
    // An empty selection is reported as information, while the refusals of dates and prices below
    // are errors.
    EXPECT_EQ(msg.Type, mtInformation);
}

TEST_F(PrintValiderTest, AMissingYearOrDateFails) {
    struct Case {
        const char* what;
        void (*tick)(TPrintValgState&);
    };
    const Case cases[] = {
        {"bond detail without to date",
         [](TPrintValgState& s) {
             s.O.Detail = true;
             s.O.DetailFra = "01-01-2009";
             // This is what an emptied date edit holds: the separators of its mask with blanks
             // around them. It has to count as missing, just like an empty text.
             s.O.DetailTil = "  -  -    ";
         }},
        {"share detail without from date",
         [](TPrintValgState& s) {
             // Only the to date is given. The from edit is left as a new state has it.
             s.A.Detail = true;
             s.A.DetailTil = "01-01-2009";
         }},
        {"status without year", [](TPrintValgState& s) { s.O.Status = true; }},
        {"movement Kurs with a bad to year",
         [](TPrintValgState& s) {
             s.A.BevaegKurs = true;
             s.A.BevaegKursFra = "2009";
             // Four characters but not a number. The check must look at the content and not only
             // at the length.
             s.A.BevaegKursTil = "20x9";
         }},
        {"share gains with the from year emptied",
         [](TPrintValgState& s) {
             s.A.Avance = true;
             // Four blanks are what an emptied year edit holds, so they count as missing too.
             s.A.AvanceFra = "    ";
             s.A.AvanceTil = "2009";
         }},
        {"detailed bond gains with the to year emptied",
         [](TPrintValgState& s) {
             s.O.Avance = true;
             // The detailed gains read the same two year edits as the plain ones, so an empty to
             // year must stop them as well.
             s.O.AvanceDetail = true;
             s.O.AvanceFra = "2009";
             s.O.AvanceTil = "";
         }},
    };
    for (const Case& c : cases) {
        TPrintValgState s;
        c.tick(s);
        // The list and message still hold what the previous case left. The text and type are
        // therefore checked after every call, along with the refusal itself.
        EXPECT_FALSE(PrintValider(s, *kunde, list, msg)) << c.what;
        EXPECT_EQ(msg.Text, "Årstal mangler drdeh.") << c.what;
        EXPECT_EQ(msg.Type, mtError);
    }
    // The counterpart of the cases with an emptied gain year: with both years given the same box
    // passes, so the refusals above come from the missing year and not from the box.
    TPrintValgState gains;
    gains.A.Avance = true;
    gains.A.AvanceFra = "2008";
    gains.A.AvanceTil = "2009";
    EXPECT_TRUE(DatesValid(gains)) << "both gain years given";
}

// A date before the calculation's first day never reaches it: whether typed as a year or
// restored into a date edit from the settings, it is refused with the date's own text, naming
// the field, which the dialog then focuses.
TEST_F(PrintValiderTest, ADateBefore1900IsRefusedBeforeAnyCalculation) {
    struct Case {
        const char* what;
        // The year is a parameter so that the same ticks can be run twice: with 1899, which must
        // be refused, and with 1900, which must be accepted.
        void (*tick)(TPrintValgState&, const char* year);
        const char* field;
        const char* control;
    };
    const Case cases[] = {
        {"share detail to date",
         [](TPrintValgState& s, const char* year) {
             // Only one of the two dates is too early: the from date lies exactly on the first
             // allowed day, so the message has to point to the to field.
             s.A.Detail = true;
             s.A.DetailFra = "01-01-1900";
             s.A.DetailTil = std::string("31-12-") + year;
         },
         "feltet \"Til\" ved Detailoversigt på fanen Aktier", "A_DetailTilEd"},
        {"bond detail from date",
         [](TPrintValgState& s, const char* year) {
             s.O.Detail = true;
             s.O.DetailFra = std::string("31-12-") + year;
             s.O.DetailTil = "31-12-2009";
         },
         "feltet \"Fra\" ved Detailoversigt på fanen Obligationer", "O_DetailFraEd"},
        {"status year",
         [](TPrintValgState& s, const char* year) {
             s.O.Status = true;
             s.O.StatusPr = year;
         },
         "feltet \"Pr.\" ved Statusoversigt på fanen Obligationer", "pbO_StatusPrEd"},
        {"movement to year",
         [](TPrintValgState& s, const char* year) {
             s.A.BevaegNom = true;
             s.A.BevaegFra = year;
             // Both years are too early here. The expected message names the from field, so the
             // first bad edit is the one reported.
             s.A.BevaegTil = year;
         },
         "feltet \"Fra år\" ved Bevægelsesoversigt, Nominel på fanen Aktier", "pbA_BevaegFraEd"},
        {"bond gain years",
         [](TPrintValgState& s, const char* year) {
             s.O.Avance = true;
             s.O.AvanceFra = year;
             s.O.AvanceTil = "2009";
         },
         "feltet \"Fra år\" ved Avanceberegning på fanen Obligationer", "pbO_AvanceFraEd"},
    };
    for (const Case& c : cases) {
        TPrintValgState before;
        c.tick(before, "1899");
        EXPECT_FALSE(PrintValider(before, *kunde, list, msg)) << c.what;
        // The message names field and tab in words for the user, while the control name is what
        // lets the dialog find the edit. Both have to point to the same field.
        EXPECT_EQ(msg.Text, std::string("Dato kan tidligst være 01-01-1900. Ret ") + c.field + ".")
            << c.what;
        EXPECT_EQ(msg.Control, c.control) << c.what;
        EXPECT_EQ(msg.Type, mtError);
        TPrintValgState first;
        c.tick(first, "1900");
        // The list is built directly here, with the customer's own period, because DatesCalculable
        // looks at finished entries and not at the edit texts.
        BuildSelection(first, kunde->StartDato, kunde->SlutDato, list);
        EXPECT_TRUE(DatesCalculable(list)) << c.what;
    }
}

TEST_F(PrintValiderTest, YearPricesAreCheckedOnlyForTheKindsThatNeedThem) {
    // A share with a purchase in 2008 and a year-end record without a price: enough to fail the
    // price check, provided a ticked report asks for it.
    testing::ShareOf(*kunde, "DK0010244425")
        .Navn("Aktie")
        .Bev(0, Day(2008, 3, 1), 10)
        .Kurs(100)
        .AarligUltimo(2008, 0);  // no price
    TPrintValgState s;
    s.A.StamOpl = true;
    // The master data report needs no year-end prices, so the missing price must not block it.
    EXPECT_TRUE(PrintValider(s, *kunde, list, msg));
    s.A.Status = true;
    // The year is filled in so that the refusal below comes from the price and not from a missing
    // date.
    s.A.StatusPr = "2009";
    EXPECT_FALSE(PrintValider(s, *kunde, list, msg));
    // The paper's list names the paper before the record's own message.
    EXPECT_EQ(msg.Text, "Aktie : Kurs på årlige oplysninger for aktier for person 1 skal angives.");
    EXPECT_EQ(msg.Type, mtError);
    // The list went from one kind to these two, not to 1, 1, 2, so each call replaces the earlier
    // selection.
    EXPECT_EQ(Kinds(list), (std::vector<int>{1, 2}));  // the selection stays built
    s.A.Status = false;
    // The status tick was taken off first. The customer has no bonds, so the bond notes pass
    // although the share still lacks its price.
    s.O.Noter = true;  // kind 27 checks the bonds only
    EXPECT_TRUE(PrintValider(s, *kunde, list, msg));
}

// ---- The dispatcher ----

// What a program was given.
struct Call {
    // The kind is taken from the run's registry row, so it also shows which program would have
    // been started.
    int kind;
    // The values are held as doubles in one vector, whatever their own types, so a whole call can
    // be compared at once.
    std::vector<double> args;  // person, from, to, principle
    // Lets the tests compare vectors of calls, so that a program run twice or not at all fails
    // just as a wrong argument does.
    bool operator==(const Call&) const = default;
};

TEST(RunReport, EveryKindRunsItsRowWithItsEntrysDatesAfterTheReset) {
    auto kunde = CustomerBuilder().Build();
    THiPrintNT hp;
    TPrValgListObj valg;
    for (const TReportKindInfo& row : ReportKinds()) {  // each kind's entry dated by its kind
        TPrValgObj& e = valg.Add();
        e.Kind = static_cast<std::uint8_t>(row.Kind);
        // The dates are made unique to the kind: kind 7 gets 1007 and 2007. An entry picked for
        // the wrong kind then shows at once in the recorded call.
        e.FraDato = 1000 + row.Kind;
        e.TilDato = 2000 + row.Kind;
    }
    std::vector<Call> calls;
    bool resetFirst = true;
    // Stands in for the report programs: the dispatcher calls it with the row and the finished
    // run. It holds references to the local variables, so it may only be used within this test.
    const TReportRunner recording = [&](const TReportKindInfo& row, TReportRun& run) {
        // Gathers the result over every run, so one bad run keeps it false to the end. Besides the
        // cleared body, it requires the caller's own layer and customer, not copies, and a row
        // counter starting at 1.
        resetFirst = resetFirst && run.HiPrint.Body().empty() && &run.HiPrint == &hp &&
                     &run.Kunde == kunde.get() && run.Row == 1;
        // Compares addresses: the run must point to the registry's own row.
        EXPECT_EQ(run.Info, &row) << "the run carries its row";
        calls.push_back(
            {run.Info->Kind, {double(run.Person), run.From, run.To, double(run.Principle)}});
        hp.AddBlankSection(SectType::Body, 1);  // the next run must find it cleared
    };
    // Share principle item 2, bond principle item 1: the notes get 3 and 2.
    const TReportDispatch d{*kunde, hp, 1, valg, 2, 1, &recording};
    for (const TReportKindInfo& row : ReportKinds()) {
        const int kind = row.Kind;
        calls.clear();
        RunReport(d, ReportKindInfo(kind), nullptr);
        // The dispatcher turns a list index into a principle by adding 1: share index 2 gives 3
        // and bond index 1 gives 2. Reports on both papers follow the share tab and get 3.
        const double principle = row.Papers == TReportPapers::Obligationer ? 2 : 3;
        EXPECT_EQ(calls, (std::vector<Call>{{kind, {1, 1000.0 + kind, 2000.0 + kind, principle}}}))
            << "kind " << kind;
    }
    // Kinds outside the registry run nothing.
    for (int kind : {-1, 0, static_cast<int>(ReportKinds().size()) + 1}) {
        calls.clear();
        // The lookup of an unknown kind must give something the dispatcher accepts, and the
        // recorder must then not be called.
        RunReport(d, ReportKindInfo(kind), nullptr);
        EXPECT_TRUE(calls.empty()) << "kind " << kind;
    }
    EXPECT_TRUE(resetFirst);
    // A kind without an entry runs with the empty dates.
    TPrValgListObj none;
    calls.clear();
    RunReport(TReportDispatch{*kunde, hp, 0, none, -1, -1, &recording}, ReportKindInfo(7), nullptr);
    // Person 0, then both dates as 2, which is 1 January 1900. The index -1, where no principle is
    // chosen, becomes 0 by the same addition of 1.
    EXPECT_EQ(calls, (std::vector<Call>{{7, {0, 2, 2, 0}}}));
}

TEST(ReportRegistry, EachBoxOfEachTabSelectsItsKind) {
    using B = TReportBox;
    using P = TReportPapers;
    struct Case {
        B box;
        // A 0 means that the box has no report for those papers. Only three boxes have one for
        // both papers: 8 and 23 become 14, 9 and 24 become 15, and 6 and 22 become 13.
        int aktier, begge, obligationer;
    } cases[] = {
        {B::StamOpl, 1, 0, 16},        {B::Status, 2, 0, 17},       {B::Detail, 7, 0, 18},
        {B::Regnskabsnote, 8, 14, 23}, {B::Anlaegsnote, 9, 15, 24}, {B::BevaegNom, 3, 0, 19},
        {B::BevaegKurs, 4, 0, 20},     {B::BevaegTotal, 6, 13, 22}, {B::Avance, 10, 0, 25},
        {B::AvanceDetail, 11, 0, 26},  {B::Noter, 12, 0, 27},       {B::None, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReportKindOf(P::Aktier, c.box), c.aktier);
        EXPECT_EQ(ReportKindOf(P::Begge, c.box), c.begge);
        EXPECT_EQ(ReportKindOf(P::Obligationer, c.box), c.obligationer);
    }
    // Every row has a program, and the kinds no box selects are the two "Ansk. sum" overviews.
    std::vector<int> unselected;
    for (const TReportKindInfo& row : ReportKinds()) {
        // The dispatcher starts programs through this pointer, so a registry row added without one
        // must fail here.
        EXPECT_NE(row.Program, nullptr) << row.Kind;
        if (row.Box == B::None) unselected.push_back(row.Kind);
    }
    EXPECT_EQ(unselected, (std::vector<int>{5, 21}));
}

// ---- The box table ----

// Each tab's boxes select exactly the registry's kinds of its papers and of both papers: a box
// its tab's kind, "Detaljeret" the detailed kind, "Alle værdipapirer" the kind of both papers.
TEST(SelectionBoxes, TheKindsOfEachTabAreTheRegistrys) {
    for (const TReportPapers papers : {TReportPapers::Aktier, TReportPapers::Obligationer}) {
        std::set<int> fromBoxes, fromRegistry;
        for (const TSelectionBox& row : SelectionBoxes()) {
            // Two values for two situations: -1 is a row that selects no report, such as an edit,
            // and is skipped. A 0 from the registry is a box whose report does not exist, and is a
            // failure.
            int kind = -1;
            if (row.Role == TBoxRole::Box) kind = ReportKindOf(papers, row.Box);
            if (row.Role == TBoxRole::Detaljeret) kind = ReportKindOf(papers, row.Selects);
            if (row.Role == TBoxRole::Alle) kind = ReportKindOf(TReportPapers::Begge, row.Box);
            if (kind == -1) continue;
            EXPECT_NE(kind, 0) << row.Control;
            // The insertion fails when the kind is already there, which catches two boxes of one
            // tab selecting the same report.
            EXPECT_TRUE(fromBoxes.insert(kind).second) << row.Control << " selects " << kind;
        }
        for (const TReportKindInfo& row : ReportKinds())
            if ((row.Papers == papers || row.Papers == TReportPapers::Begge) &&
                row.Box != TReportBox::None)
                fromRegistry.insert(row.Kind);
        // Compared both ways: a registry kind without a box fails as well as a box without a kind.
        // The three reports on both papers are expected on each tab.
        EXPECT_EQ(fromBoxes, fromRegistry) << static_cast<int>(papers);
    }
}

// Each check box of each tab, ticked with its report box and its edits filled, puts its kind
// into the selection; each tab's print order and the order of both papers' reports name every
// report box (or every box with "Alle værdipapirer") once.
TEST(SelectionBoxes, EachCheckBoxSelectsItsKindAndEveryBoxHasItsPlace) {
    for (const TReportPapers papers : {TReportPapers::Aktier, TReportPapers::Obligationer}) {
        for (const TSelectionBox& row : SelectionBoxes()) {
            if (!IsCheckBox(row)) continue;
            TPrintValgState s;
            TPrintTabState& t = papers == TReportPapers::Aktier ? s.A : s.O;
            // The table holds pointers to members of the tab's state, so one row serves both tabs:
            // t decides whether the tick lands on the shares or the bonds.
            t.*row.Tick = true;
            // "Alle" and the detail box select nothing alone, so the report box they belong to is
            // ticked with them. For a report box itself this repeats the line above.
            t.*SelectionRow(row.Box, TBoxRole::Box)->Tick = true;
            for (const TBoxRole edit : {TBoxRole::From, TBoxRole::To})
                if (const TSelectionBox* e = SelectionRow(row.Box, edit))
                    t.*e->Text = IsDateEdit(*e) ? "01-01-2009" : "2009";
            const int kind =
                row.Role == TBoxRole::Alle
                    ? ReportKindOf(TReportPapers::Begge, row.Box)
                    : ReportKindOf(papers,
                                   row.Role == TBoxRole::Detaljeret ? row.Selects : row.Box);
            // Exactly one kind is expected: with "Alle" or the detail box ticked, the wider or
            // detailed report replaces the plain one and does not come in addition.
            EXPECT_EQ(Selected(s), std::vector<int>{kind}) << row.Control;
            EXPECT_TRUE(DatesValid(s)) << row.Control;
        }
    }
    // Multisets keep repeats, so a box named twice in a print order makes the comparison fail. A
    // set would hide it.
    std::multiset<TReportBox> boxes, alle;
    for (const TSelectionBox& row : SelectionBoxes()) {
        if (row.Role == TBoxRole::Box) boxes.insert(row.Box);
        if (row.Role == TBoxRole::Alle) alle.insert(row.Box);
    }
    // The beginning and the end come from two separate calls, which is only valid because both
    // refer to the same lasting container. PrintOrder must not start returning a new one by value.
    std::multiset<TReportBox> share(PrintOrder(TReportPapers::Aktier).begin(),
                                    PrintOrder(TReportPapers::Aktier).end());
    EXPECT_EQ(share.count(TReportBox::None), 1u) << "the place of both papers' reports";
    // Removes the placeholder so that the rest can be compared with the report boxes. Erasing by
    // value takes out every match, which is why the count of one is checked first.
    share.erase(TReportBox::None);
    EXPECT_EQ(share, boxes);
    EXPECT_EQ(std::multiset<TReportBox>(PrintOrder(TReportPapers::Obligationer).begin(),
                                        PrintOrder(TReportPapers::Obligationer).end()),
              boxes);
    EXPECT_EQ(std::multiset<TReportBox>(PrintOrder(TReportPapers::Begge).begin(),
                                        PrintOrder(TReportPapers::Begge).end()),
              alle);
}

// The date rule of each report box, for an accounting period from 1 July to 30 June: what its
// edits' texts give its entry, and that emptying any of its edits fails the check.
TEST(SelectionBoxes, EachBoxsDateRule) {
    struct Case {
        TReportBox box;
        const char *from, *to;
        double fra, til;  // 2 is 01-01-1900, the date of an entry without dates
    };
    const Case cases[] = {
        {TReportBox::StamOpl, "", "", 2, 2},
        {TReportBox::Status, "2008", "", Day(2008, 6, 30), 2},  // the period's end in the year
        {TReportBox::Detail, "01-03-2009", "30-06-2009", Day(2009, 3, 1), Day(2009, 6, 30)},
        {TReportBox::Regnskabsnote, "", "", 2, 2},
        {TReportBox::Anlaegsnote, "", "", 2, 2},
        // the period's start in the first year, its end in the second
        {TReportBox::BevaegNom, "2007", "2009", Day(2007, 7, 1), Day(2009, 6, 30)},
        {TReportBox::BevaegKurs, "2006", "2008", Day(2006, 7, 1), Day(2008, 6, 30)},
        {TReportBox::BevaegTotal, "", "", 2, 2},
        {TReportBox::Avance, "2008", "2009", Day(2008, 1, 1), Day(2009, 12, 31)},  // whole years
        {TReportBox::Noter, "", "", 2, 2},
    };
    std::set<TReportBox> covered;
    for (const Case& c : cases) {
        const TSelectionBox* box = SelectionRow(c.box, TBoxRole::Box);
        // Stops the test before the row is used through the pointer below.
        ASSERT_NE(box, nullptr);
        covered.insert(c.box);
        for (const TReportPapers papers : {TReportPapers::Aktier, TReportPapers::Obligationer}) {
            SCOPED_TRACE(std::string(box->Control) +
                         (papers == TReportPapers::Aktier ? " A" : " O"));
            TPrintValgState s;
            TPrintTabState& t = papers == TReportPapers::Aktier ? s.A : s.O;
            t.*box->Tick = true;
            // The entries are null for a box without that edit. Status has a from edit only,
            // holding its single year.
            const TSelectionBox* edits[] = {SelectionRow(c.box, TBoxRole::From),
                                            SelectionRow(c.box, TBoxRole::To)};
            if (edits[0]) t.*edits[0]->Text = c.from;
            if (edits[1]) t.*edits[1]->Text = c.to;
            TPrValgListObj list;
            BuildSelection(s, Day(2009, 7, 1), Day(2010, 6, 30), list);
            // Stops here unless the one ticked box gave exactly one entry, since the lines below
            // read that entry.
            ASSERT_EQ(list.Count(), 1);
            EXPECT_EQ(list.GetItem(0)->FraDato, c.fra);
            EXPECT_EQ(list.GetItem(0)->TilDato, c.til);
            // Shows that the filled edits pass before they are emptied. Without it, a check that
            // refused everything would satisfy the loop below.
            EXPECT_TRUE(DatesValid(s));
            for (const TSelectionBox* edit : edits) {
                if (!edit) continue;
                const std::string text = t.*edit->Text;
                // Date edits and year edits look different when empty, so each is given the blank
                // text of its own type.
                t.*edit->Text = IsDateEdit(*edit) ? "  -  -    " : "    ";
                EXPECT_FALSE(DatesValid(s)) << edit->Control << " emptied";
                // Puts the text back, so that when the second edit is emptied the first is valid
                // again and the refusal comes from one edit alone.
                t.*edit->Text = text;
            }
        }
    }
    // Closes the gap the other way round: a report box added to the table without a date rule in
    // the cases above fails here.
    for (const TSelectionBox& row : SelectionBoxes()) {
        if (row.Role == TBoxRole::Box) {
            EXPECT_EQ(covered.count(row.Box), 1u) << row.Control;
        }
    }
}

// Every control of both tabs is remembered under a name of its own (two rows sharing a name or
// a control would restore one value into two controls), the names the settings already hold.
TEST(SelectionBoxes, EveryControlIsRememberedUnderItsOwnName) {
    const auto& items = PrintvalgItems();
    // Each row of the box table is one control on each of the two tabs.
    ASSERT_EQ(items.size(), 2 * SelectionBoxes().size());
    std::set<std::string> names, controls;
    for (const TPrintvalgItem& item : items) {
        EXPECT_TRUE(names.insert(item.Name).second) << item.Name;
        EXPECT_TRUE(controls.insert(item.Control).second) << item.Control;
    }
    // The names are stored: the share tab's, in restore order, then the bond tab's alike.
    const std::vector<std::string> shareNames = {"A_StamOplChk",
                                                 "A_StatusChk",
                                                 "A_StatusPr",
                                                 "A_DetailChk",
                                                 "A_DetailFraEd",
                                                 "A_DetailTilEd",
                                                 "A_RegnskabsnoteChk",
                                                 "A_RegnskabsnoteAlleChk",
                                                 "A_AnlaegsnoteChk",
                                                 "A_AnlaegsnoteAlleChk",
                                                 "A_BevaegNomChk",
                                                 "pbA_BevaegFraEd",
                                                 "pbA_BevaegTilEd",
                                                 "A_BevaegKursChk",
                                                 "pbA_BevaegKursFraEd",
                                                 "pbA_BevaegKursTilEd",
                                                 "A_BevaegTotalChk",
                                                 "A_BevaegTotalAlleChk",
                                                 "A_AvanceChk",
                                                 "A_AvanceDetailChk",
                                                 "pbA_AvanceFraEd",
                                                 "pbA_AvanceTilEd",
                                                 "A_Noter",
                                                 "A_cbPrincip"};
    // Must stop the test when the count is wrong, because the loop reads up to index 47, the
    // second half at i + 24.
    ASSERT_EQ(items.size(), 2 * shareNames.size());
    for (std::size_t i = 0; i < shareNames.size(); ++i) {
        std::string bond = shareNames[i];
        // Replaces the first "A_" wherever it stands, since some names have a prefix:
        // "pbA_BevaegFraEd" becomes "pbO_BevaegFraEd".
        bond.replace(bond.find("A_"), 2, "O_");
        EXPECT_EQ(items[i].Name, shareNames[i]);
        EXPECT_EQ(items[i + shareNames.size()].Name, bond);
    }
}

// ---- Enabling rules ----

TEST(EnablingRules, RememberingKeepsWhatWasTyped) {
    // on, remember, text -> text
    EXPECT_EQ(EnableYearEditText(true, false, "2005"), "2009");
    EXPECT_EQ(EnableYearEditText(true, true, "2005"), "2005");
    // Remembering only protects something that was typed. Blanks count as nothing, so the edit
    // gets its default year as if remembering were off.
    EXPECT_EQ(EnableYearEditText(true, true, "  "), "2009");
    EXPECT_EQ(EnableYearEditText(false, false, "2005"), "");
    // An edit that is switched off keeps its text when remembering is on, so the year is still
    // there when the box is ticked again. Without remembering it is emptied, as the line above
    // shows.
    EXPECT_EQ(EnableYearEditText(false, true, "2005"), "2005");
    const double d = Day(2009, 1, 1);
    EXPECT_EQ(EnableDateEditText(true, false, "05-05-2005", d), "01-01-2009");
    EXPECT_EQ(EnableDateEditText(true, true, "05-05-2005", d), "05-05-2005");
    // An emptied date mask counts as nothing typed and gives way to the default date.
    EXPECT_EQ(EnableDateEditText(true, true, "  -  -    ", d), "01-01-2009");
    EXPECT_EQ(EnableDateEditText(false, false, "05-05-2005", d), "");
    EXPECT_EQ(EnableDateEditText(false, true, "05-05-2005", d), "05-05-2005");
    // The arguments are on, remember and the present tick. The tick is lost only when the box is
    // switched off without remembering.
    EXPECT_FALSE(EnableSubCheckBoxTick(false, false, true));
    EXPECT_TRUE(EnableSubCheckBoxTick(false, true, true));
    EXPECT_TRUE(EnableSubCheckBoxTick(true, false, true));
    EXPECT_EQ(EnablePrincipIndex(true, false, 2), 0);
    EXPECT_EQ(EnablePrincipIndex(false, false, 2), -1);
    // With remembering on, a missing choice becomes the first principle even while the list is
    // switched off. An actual choice such as 2 is left alone below.
    EXPECT_EQ(EnablePrincipIndex(false, true, -1), 0);
    EXPECT_EQ(EnablePrincipIndex(true, true, 2), 2);
}

// ---- Settings ----

class PrintSettingsTest : public testing::SettingsTest {};

TEST_F(PrintSettingsTest, PrintvalgValuesRoundTrip) {
    WritePrintvalgYear("A_StatusPr", "2007");
    // A year before 1900 is not restored and reads back as an empty text, as do a year with a
    // blank inside it and an empty one.
    WritePrintvalgYear("pbA_BevaegFraEd", "1899");
    WritePrintvalgYear("pbA_BevaegTilEd", "20 9");
    WritePrintvalgYear("pbO_AvanceFraEd", "");
    WritePrintvalgDate("A_DetailFraEd", "15-03-2009");
    // The blank date mask reads back as an empty text, without its separators.
    WritePrintvalgDate("A_DetailTilEd", "  -  -    ");
    WritePrintvalgBool("O_Noter", true);
    WritePrintvalgIndex("A_cbPrincip", 2);
    EXPECT_EQ(ReadPrintvalgYearText("A_StatusPr"), "2007");
    EXPECT_EQ(ReadPrintvalgYearText("pbA_BevaegFraEd"), "");
    EXPECT_EQ(ReadPrintvalgYearText("pbA_BevaegTilEd"), "");
    EXPECT_EQ(ReadPrintvalgYearText("pbO_AvanceFraEd"), "");
    EXPECT_EQ(ReadPrintvalgDateText("A_DetailFraEd"), "15-03-2009");
    EXPECT_EQ(ReadPrintvalgDateText("A_DetailTilEd"), "");
    EXPECT_TRUE(ReadPrintvalgBool("O_Noter"));
    // Nothing was stored under this name, so the value is false. An index that was not stored
    // gives -1, meaning no choice.
    EXPECT_FALSE(ReadPrintvalgBool("A_Noter"));
    EXPECT_EQ(ReadPrintvalgIndex("A_cbPrincip"), 2);
    EXPECT_EQ(ReadPrintvalgIndex("O_cbPrincip"), -1);
    EXPECT_EQ(PrintvalgItems().size(), 48u);
    // The stored name and the control name are separate: this same item is stored as "A_StatusPr".
    // Renaming a control must leave the stored name alone, or the user's earlier choice is no
    // longer found.
    EXPECT_EQ(PrintvalgItems()[2].Control, "pbA_StatusPrEd");
    // The share tab fills items 0 to 23, so 24 is the first item of the bond tab.
    EXPECT_EQ(PrintvalgItems()[24].Name, "O_StamOplChk");
}

TEST_F(PrintSettingsTest, ObsoleteValuesAreDeletedOthersStay) {
    // Two obsolete names and one current name are stored with the same value, so what is left
    // afterwards depends on the names alone.
    WritePrintvalgBool("EJ_AvanceChk", true);
    WritePrintvalgBool("AN_StamOplChk", true);
    WritePrintvalgBool("A_StamOplChk", true);
    DeleteObsoletePrintvalg();
    EXPECT_EQ(ObsoletePrintvalgNames().size(), 40u);
    EXPECT_FALSE(ReadPrintvalgBool("EJ_AvanceChk"));
    EXPECT_FALSE(ReadPrintvalgBool("AN_StamOplChk"));
    // The current name differs from the obsolete "AN_StamOplChk" by one letter, so the deletion
    // has to go by whole names.
    EXPECT_TRUE(ReadPrintvalgBool("A_StamOplChk"));
}

TEST_F(PrintSettingsTest, FontStylesStayCrossedAndReadBack) {
    TFontData f;
    f.Name = "Arial";
    f.SetSize(12);
    f.Color = 255;
    // The stored names of underline and strikeout are crossed: an underlined font is stored as
    // StyleStrikeout. Reading crosses them again, so the user gets the same font back. Changing
    // only one side would turn underline into strikeout and misread settings already stored.
    f.Style = TFontData::fsUnderline;
    WritePrintFont(f);
    // The default passed in is the opposite of the value expected, here and in the three lines
    // below, so a value that was not stored at all cannot pass.
    EXPECT_TRUE(ReadSettingBool(0, "PrintFont", "StyleStrikeout", false));
    EXPECT_FALSE(ReadSettingBool(0, "PrintFont", "StyleUnderline", true));
    EXPECT_FALSE(ReadSettingBool(0, "PrintFont", "StyleBold", true));
    EXPECT_FALSE(ReadSettingBool(0, "PrintFont", "StyleItalic", true));
    const TFontData back = ReadPrintFont();
    EXPECT_EQ(back.Name, "Arial");
    EXPECT_EQ(back.Size(), 12);
    EXPECT_EQ(back.Color, 255);
    EXPECT_EQ(back.Style, TFontData::fsUnderline);
}

TEST_F(PrintSettingsTest, FontAndSwitchDefaults) {
    // Nothing is written before this, so the values read are the defaults: a regular font of 10
    // points, graphics and zero suppression on, no decimals and no remembering.
    const TFontData f = ReadPrintFont();
    EXPECT_EQ(f.Name, "MS Sans Serif");
    EXPECT_EQ(f.Size(), 10);
    EXPECT_EQ(f.Color, 0);
    EXPECT_EQ(f.Style, 0);
    const TPrintSwitches s = ReadPrintSwitches();
    EXPECT_TRUE(s.Grafik);
    EXPECT_TRUE(s.UndertrykZero);
    EXPECT_EQ(s.AntalDecimaler, 0);
    EXPECT_FALSE(ReadRememberSelections());
}

// ---- Report codes ----

TEST(PrintKoder, CprAndFileNameParts) {
    // The hyphen goes after the sixth digit. An empty number stays empty and does not become a
    // lone hyphen.
    EXPECT_EQ(FormatCprNummer("1503091234"), "150309-1234");
    EXPECT_EQ(FormatCprNummer(""), "");
    EXPECT_EQ(KundenummerOf("/data/kunder/12345678.9D1"), "12345678");
    // The customer number is the file name before the dot, and the serial number comes from the
    // extension: "9D1" gives "1".
    EXPECT_EQ(LoebenummerOf("/data/kunder/12345678.9D1"), "1");
    EXPECT_EQ(LoebenummerOf(""), "");
}

class HeaderFooterCodesTest : public testing::SettingsTest {
  protected:
    HeaderFooterCodesTest() {
        // The folders must be in place before a test writes a definition, since UserFileForWrite
        // then gives a path under the test's own root.
        SetUserFolderForTesting((Root() / "user").string());
        SetProgramFolderForTesting((Root() / "program").string() + "/");
        ctx.FileName = "/data/kunder/12345678.9D1";
    }
    ~HeaderFooterCodesTest() override {
        // The folder overrides outlive the fixture object, so they are replaced here. Otherwise
        // later tests would go on using this test's folders.
        SetUserFolderForTesting("");
        SetProgramFolderForTesting("");
    }
    // Writes the definition: cell n of the first page "F<n> ...", of the later pages "R<n> ...".
    static void WriteDefinition(const char* file, const std::string& text) {
        TPrintDlg dlg;
        dlg.FileName = UserFileForWrite(file);
        // Loads first and then replaces only the texts, so whatever else the definition holds is
        // saved as it was loaded.
        dlg.LoadFromFile();
        // Cells are numbered from 1 in the codes but from 0 in the dialog, hence n - 1. Each text
        // begins with its own page letter and number, so a result shows which cell it came from.
        for (int n = 1; n <= 9; ++n) {
            dlg.Cells(0).Items(n - 1).Text = "F" + std::to_string(n) + " " + text;
            dlg.Cells(1).Items(n - 1).Text = "R" + std::to_string(n) + " " + text;
        }
        dlg.SaveToFile();
    }
    testing::FakeRunContext ctx;
    // Declared after the context it points to, so it is destroyed first and no removed context
    // stays installed. The clock and its installer below follow the same order.
    ScopedPort<RunContext> installed{&ctx};
    FixedClock clock{EncodeOleDate(2009, 3, 15, 13, 5, 9)};
    ScopedClock clockInstalled{&clock};
};

TEST_F(HeaderFooterCodesTest, PlaceholdersBecomeTheUsersCells) {
    WriteDefinition("PrnHead.dat", "%Side%/%Sider ialt% %Kundenavn 1% %Cpr-numre%");
    WriteDefinition("PrnFood.dat", "%Kundenummer%.%Løbenummer% %Dato% %Klokken% %Programnavn%");
    auto kunde = CustomerBuilder().Person1("Anders And", "1503091234").Build();
    // The second person gets no number, so the text of the numbers ends in the separator with
    // nothing after it, as the expected strings show.
    kunde->Person2->CprNr = "";
    // Page 2 of 5 uses the cells of the later pages and the 3 picks the cell, hence "R3". The page
    // number and page count fill "2/5".
    EXPECT_EQ(ResolveReportUserCode("HEADER3", 2, 5, kunde.get()),
              "R3 2/5 Anders And 150309-1234 - ");
    // Page 1 takes its text from the first page's cells, so the letter changes to F.
    EXPECT_EQ(ResolveReportUserCode("HEADER1", 1, 5, kunde.get()),
              "F1 1/5 Anders And 150309-1234 - ");
    // The customer and serial numbers come from the file name in the run context, and date and
    // time from the fixed clock, which makes the whole line predictable.
    EXPECT_EQ(ResolveReportUserCode("FOOTER9", 1, 1, kunde.get()),
              "F9 12345678.1 15-03-2009 13:05:09 LY:Duderuvavo 2009");
    // Only HEADER or FOOTER in capitals with one digit from 1 to 9 is a cell. Anything else comes
    // back unchanged: lower case, a second digit, 0, no digit, or another word.
    for (const char* code : {"header3", "HEADER12", "HEADER0", "FOOTER", "Side"})
        EXPECT_EQ(ResolveReportUserCode(code, 2, 5, kunde.get()), code);
}

}  // namespace
}  // namespace lyro
