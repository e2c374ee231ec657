// The total overviews, accounting notes and fixed-asset registers on the report customer:
// the section lists against golden texts, which papers each kind takes, the zero test of the
// nominal figures, the cells of a paper's block and of the sums, the accounting note's amounts
// and rules, a failing calculation, and the register's two tables in print and in a sheet.
#include "reports/programs/totaloversigt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "reports/excel/msexcel.h"
#include "reports/programs/regnskabsnote.h"
#include "reports/programs/reportframe.h"
#include "reports/programs/reportkinds.h"
#include "reports/testing/report_fixture.h"
#include "store/util/clock.h"

namespace lyro {
namespace {

// The result records are packed: their amounts are put and read by their bytes.
template <class R>
void Put(R& record, double R::*field, double value) {
    // The bytes are copied because a packed field may sit at an address not aligned for a double,
    // where a plain write through a reference would be undefined.
    std::memcpy(&(record.*field), &value, sizeof value);
}
// Reads into an aligned local, so that the gtest macros, which bind their arguments to references,
// get a normal double instead of a packed field.
template <class R>
double Got(const R& record, double R::*field) {
    double v;
    std::memcpy(&v, &(record.*field), sizeof v);
    return v;
}

using TR = TDekTotalOvsOutput;
// The total-overview record's fields in the order the calculation gives them.
const std::array<double TR::*, 28> kTotalFields = {
    &TR::NominelPrimo,       &TR::NominelTilgang,    &TR::NominelAfgang,
    &TR::NominelUltimo,      &TR::KursPrimo,         &TR::KursTilgang,
    &TR::KursAfgang,         &TR::KursUltimo,        &TR::KursRegPrimo,
    &TR::KursRegTilgang,     &TR::KursRegAfgang,     &TR::KursKursGns,
    &TR::KursRealiseret,     &TR::KursUrealiseret,   &TR::AnskGnsPrimo,
    &TR::AnskGnsTilgang,     &TR::AnskGnsAfgang,     &TR::AnskGnsUltimo,
    &TR::AnskGnsGns,         &TR::AnskGnsRealiseret, &TR::AnskGnsUrealiseret,
    &TR::AnskLifoPrimo,      &TR::AnskLifoTilgang,   &TR::AnskLifoAfgang,
    &TR::AnskLifoUltimo,     &TR::AnskLifoGnsKurs,   &TR::AnskLifoRealiseret,
    &TR::AnskLifoUrealiseret};

// Field n (1 to 28) holds n * scale.
TR Numbered(double scale) {
    TR r{};
    // Each field gets a value of its own, so a figure in the wrong cell shows up. With scale 100
    // the first field, NominelPrimo, holds 100, the fifth, KursPrimo, 500 and the last 2800.
    for (std::size_t i = 0; i < kTotalFields.size(); ++i) Put(r, kTotalFields[i], (i + 1) * scale);
    return r;
}

// The 24 fields outside the nominal four keep their thousands from Numbered(1000), so a zero test
// that looked at them, or a left-out paper that still reached the sums, would be noticed.
TR Nominal(double primo, double tilgang, double afgang, double ultimo) {
    TR r = Numbered(1000);
    r.NominelPrimo = primo;
    r.NominelTilgang = tilgang;
    r.NominelAfgang = afgang;
    r.NominelUltimo = ultimo;
    return r;
}

using NR = TDekRegnskabNoteROOutput;
// The accounting-note record's amounts in the order the calculation gives them.
const std::array<double NR::*, 16> kNoteFields = {
    &NR::AnsPrimo,        &NR::AnsTilgang,     &NR::AnsAfgang,    &NR::AnsUltimo,
    &NR::VaerdiUnder3Aar, &NR::VaerdiOver3Aar, &NR::OpsPrimo,     &NR::OpsTilgang,
    &NR::OpsAfgang,       &NR::OpsUltimo,      &NR::NedsPrimo,    &NR::NedsTilgang,
    &NR::NedsAfgang,      &NR::NedsUltimo,     &NR::VaerdiUltimo, &NR::VaerdiPrimo};

// Amount n (1 to 16) holds n * scale; the date is set too.
NR Note(double scale) {
    NR r{};
    for (std::size_t i = 0; i < kNoteFields.size(); ++i) Put(r, kNoteFields[i], (i + 1) * scale);
    r.AnskDato = {"01012000"};
    return r;
}

// The person's papers, numbered in the order in which the reports must ask for them. In the
// expected texts kShare1 is "Alfa Bank", kShare2 "Beta Invest" and kBond1 "Stat 0 % 2010".
constexpr const char* kShare1 = "DK0010244508";
constexpr const char* kShare2 = "DK0060036564";
constexpr const char* kShare3 = "DK0070000001";
constexpr const char* kBond1 = "DK0009765432";
constexpr const char* kBond2 = "DK0009922320";

// A customer with prepared calculation results for each paper. A test changes f or switches, calls
// Run and reads the sections left in hp. gtest builds a new fixture for each test, so changes do
// not leak between tests, but they do last from one Run to the next inside a test.
class TotalOvs : public ::testing::Test {
  protected:
    void SetUp() override {
        f.Kunde->GetPerson1().Navn = "Jens Hansen";
        // The titles expected below, with "for 2009" and "pr. 31.12.2009", go with this end date.
        f.Kunde->SlutDato = EncodeOleDate(2009, 12, 31);
        f.AddShareOfPerson(0, kShare3, "Gamma Holding", 0);
        auto& t = f.Calc.TotalOvs;
        // The share scales are powers of 100, so a sum tells which papers went into it: for field
        // 1, 101 means the first two shares and 10101 all three.
        t[kShare1] = Numbered(1);
        t[kShare2] = Numbered(100);
        t[kShare3] = Numbered(10000);
        t[kBond1] = Nominal(0.4, 0, -0.5, 0.5);  // left out
        // Kept although small: its nominal fields are 0.25, 0.5, 0.75 and 1, and the last two do
        // not round to zero.
        t[kBond2] = Numbered(0.25);
        t["DK0099999999"] = Numbered(7);  // the other person's share
        auto& n = f.Calc.NoteRegnskab;
        n[kShare1] = Note(1);
        n[kShare2] = Note(100);
        n[kShare3] = Note(10000);
        // Unlike in the total overview, this bond counts in the notes and registers, so its large
        // scale must turn up in their sums.
        n[kBond1] = Note(1000000);
        n[kBond2] = Note(0.5);
    }

    // Builds the report in hp and returns the text that the golden files are compared with. With
    // excel null the report goes to print, otherwise into that workbook; the current switches
    // apply either way.
    std::string Run(int kind, TMSExcel* excel = nullptr) {
        return f.Run(hp, {.Kind = kind, .Excel = excel, .Switches = switches});
    }

    // The first texts of the body sections of that definition, in order.
    std::vector<std::string> Names(const std::string& def) const {
        std::vector<std::string> names;
        for (const auto& row : Rows(def)) names.push_back(row[0]);
        return names;
    }

    // The texts of the body sections of that definition, in order.
    std::vector<std::vector<std::string>> Rows(const std::string& def) const {
        std::vector<std::vector<std::string>> rows;
        // The cast passes over body elements that are no TSection, and the HeadRow test passes
        // over head rows, so the tests count data and sum rows alone.
        for (const auto& s : hp.Body())
            if (const auto* row = dynamic_cast<const TSection*>(s.get()); row && !row->HeadRow)
                if (row->DefName == def) rows.push_back(row->Texts);
        return rows;
    }

    test::ReportCustomer f;
    TReportSwitches switches;  // what the runs are given
    // Reused by each Run of a test. Expectations after a second run, such as five block starts in
    // both passes, hold only if a run begins with an empty body.
    THiPrintNT hp;
};

TEST_F(TotalOvs, SectionListsOfTheThreePrograms) {
    // These three kinds take shares and bonds together, so each golden text covers one program
    // with all of the person's papers.
    for (const auto& [kind, golden] :
         {std::pair{13, "kind13.txt"}, std::pair{14, "kind14.txt"}, std::pair{15, "kind15.txt"}}) {
        SCOPED_TRACE(golden);
        const std::string dump = Run(kind);
        EXPECT_EQ(dump, test::Golden(golden, dump));
    }
}

TEST_F(TotalOvs, EachKindTakesItsPapersSharesFirstUnderItsTitle) {
    struct Case {
        int kind;
        const char* title;
        const char* firstCall;
        const char* lastCall;
    } cases[] = {
        {6, "Totaloversigt for aktier for 2009 for Jens Hansen",
         "BeregnTotalOvsAktie(DK0010244508)", "BeregnTotalOvsAktie(DK0070000001)"},
        {13, "Totaloversigt for aktier og obligationer for 2009 for Jens Hansen",
         "BeregnTotalOvsAktie(DK0010244508)", "BeregnTotalOvsObligation(DK0009922320)"},
        {22, "Totaloversigt for obligationer for 2009 for Jens Hansen",
         "BeregnTotalOvsObligation(DK0009765432)", "BeregnTotalOvsObligation(DK0009922320)"},
        {8, "Regnskabsnote for finansielle anlægsaktiver (aktier) for Jens Hansen pr. 31.12.2009",
         "BeregnNoteRegnskabAktie(DK0010244508)", "BeregnNoteRegnskabAktie(DK0070000001)"},
        {14,
         "Regnskabsnote for finansielle anlægsaktiver (aktier og obligationer) for Jens Hansen "
         "pr. 31.12.2009",
         "BeregnNoteRegnskabAktie(DK0010244508)", "BeregnNoteRegnskabObligation(DK0009922320)"},
        {23,
         "Regnskabsnote for finansielle anlægsaktiver (obligationer) for Jens Hansen pr. "
         "31.12.2009",
         "BeregnNoteRegnskabObligation(DK0009765432)",
         "BeregnNoteRegnskabObligation(DK0009922320)"},
        {9, "Rudizevorarori for finansielle anlægsaktiver (aktier) for Jens Hansen pr. 31.12.2009",
         "BeregnNoteRegnskabAktie(DK0010244508)", "BeregnNoteRegnskabAktie(DK0070000001)"},
        {15,
         "Rudizevorarori for finansielle anlægsaktiver (aktier og obligationer) for Jens Hansen "
         "pr. 31.12.2009",
         "BeregnNoteRegnskabAktie(DK0010244508)", "BeregnNoteRegnskabObligation(DK0009922320)"},
        {24,
         "Rudizevorarori for finansielle anlægsaktiver (obligationer) for Jens Hansen pr. "
         "31.12.2009",
         "BeregnNoteRegnskabObligation(DK0009765432)",
         "BeregnNoteRegnskabObligation(DK0009922320)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The calls pile up in the shared fixture. Without this, front() would still name the
        // first call of the first case and the size would count earlier runs too.
        f.Calc.Calls.clear();
        // A new workbook for each case makes sure that cell {1, 1} holds the title of this run and
        // not a leftover.
        TMSExcel excel;
        excel.Connect();
        Run(c.kind, &excel);
        EXPECT_EQ(std::get<std::string>(excel.ActiveSheet()->at({1, 1}).Value), c.title);
        // An ASSERT, because front() and back() of an empty vector are undefined.
        ASSERT_FALSE(f.Calc.Calls.empty());
        EXPECT_EQ(f.Calc.Calls.front(), c.firstCall);
        EXPECT_EQ(f.Calc.Calls.back(), c.lastCall);
        const bool both = c.kind == 13 || c.kind == 14 || c.kind == 15;
        // Three shares and two bonds make five; kinds 6, 8 and 9 take the shares, 22, 23 and 24
        // the bonds. The bond that the total overview leaves out is counted as well, since its
        // figures must be calculated before they can be tested for zero.
        EXPECT_EQ(f.Calc.Calls.size(), both          ? 5u
                                       : c.kind < 13 ? 3u
                                                     : 2u)
            << "one call per paper of the person, none for the other person's";
    }
}

// The limit of 0.5 itself still counts as zero, on both sides: 0.5 and -0.5 leave the paper out,
// 0.51 and -0.51 keep it. Each of the four figures is put over the limit alone, so dropping one of
// them from IsTotalOvsNul fails a case.
TEST_F(TotalOvs, NominalFiguresThatRoundToZeroLeaveThePaperOut) {
    struct Case {
        std::array<double, 4> nominal;
        bool zero;
    } cases[] = {
        {{0.5, -0.5, 0, 0.5}, true}, {{0, 0, 0, 0}, true},
        {{0.51, 0, 0, 0}, false},    {{0, -0.51, 0, 0}, false},
        {{0, 0, 0.51, 0}, false},    {{0, 0, 0, 0.51}, false},
        {{1.5, 0, 0, 0}, false},     {{-0.4999, 0.4999, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.nominal));
        const TR r = Nominal(c.nominal[0], c.nominal[1], c.nominal[2], c.nominal[3]);
        // The rule is tested directly and then through the report of kind 22.
        EXPECT_EQ(IsTotalOvsNul(r), c.zero);
        f.Calc.TotalOvs[kBond1] = r;
        Run(22);
        const auto names = Names("BodyRaster");
        // Counted by name, not by the number of blocks, because kBond2 has a block of its own in
        // each pass.
        EXPECT_EQ(std::count(names.begin(), names.end(), "Stat 0 % 2010"), c.zero ? 0 : 1);
    }
    // A calculation that leaves the record as it was: the nominal figures were cleared before
    // it, so the paper is left out rather than shown with the figures of the paper before.
    f.Calc.TotalOvs[kBond1] = Numbered(1);
    // kBond1 is calculated first, with nominal figures 1 to 4. If those stayed in the record,
    // kBond2 would pass the zero test and appear as a second block.
    f.Calc.TotalOvs.erase(kBond2);
    Run(22);
    EXPECT_EQ(Names("BodyRaster"), std::vector<std::string>{"Stat 0 % 2010"});
}

TEST_F(TotalOvs, APapersBlockAndTheSumsFollowTheCellMap) {
    // Kind 6 takes the three shares, and this leaves two of them. The other fields of kShare3
    // still hold 5000 to 28000, which would stand out in the sums below.
    f.Calc.TotalOvs[kShare3] = Nominal(0, 0, 0, 0);
    Run(6);
    EXPECT_EQ(Names("BodyRaster"), (std::vector<std::string>{"Alfa Bank", "Beta Invest"}));
    using V = std::vector<std::string>;
    const std::vector<V> body = Rows("Body");
    // Two papers of four rows each.
    ASSERT_EQ(body.size(), 8u);
    // Field n of the first paper holds n; the twelfth (KursKursGns) is nowhere.
    EXPECT_EQ(body[0], (V{"Nominel", "1", "2", "3", "", "", "", "4", "", "", "", ""}));
    // The cells do not follow the record's order: the three KursReg figures, 9 to 11, stand before
    // KursUltimo, 8. KursUrealiseret, 14, has the eleventh cell, while the unrealised figures of
    // the two cost rows, 21 and 28, have the twelfth.
    EXPECT_EQ(body[1], (V{"Kursværdi", "5", "6", "7", "9", "10", "11", "8", "", "13", "14", ""}));
    EXPECT_EQ(body[2], (V{"Anskaffelsessum, Gns.", "15", "16", "17", "", "", "", "18", "19", "20",
                          "", "21"}));
    EXPECT_EQ(body[3], (V{"Anskaffelsessum, Fifo", "22", "23", "24", "", "", "", "25", "26", "27",
                          "", "28"}));
    // The sums of n and 100 n; the average price stays empty in the sum rows.
    const std::vector<V> sums = Rows("BodySum");
    ASSERT_EQ(sums.size(), 4u);
    // Wraps a text in the codes that the printed sum cells carry; empty cells go without them.
    auto b = [](const char* t) { return std::string("#B") + t + "#b"; };
    EXPECT_EQ(sums[0], (V{b("I alt nominel"), b("101"), b("202"), b("303"), "", "", "", b("404"),
                          "", "", "", ""}));
    // Each sum is 101 times the field's number, with a dot between the thousands: field 10 gives
    // 10 + 1000 = 1010, shown as "1.010".
    EXPECT_EQ(sums[1], (V{b("I alt kursværdi"), b("505"), b("606"), b("707"), b("909"), b("1.010"),
                          b("1.111"), b("808"), "", b("1.313"), b("1.414"), ""}));
    EXPECT_EQ(sums[2], (V{b("I alt ansk.sum, Gns."), b("1.515"), b("1.616"), b("1.717"), "", "", "",
                          b("1.818"), "", b("2.020"), "", b("2.121")}));
    EXPECT_EQ(sums[3], (V{b("I alt ansk.sum, Fifo"), b("2.222"), b("2.323"), b("2.424"), "", "", "",
                          b("2.525"), "", b("2.727"), "", b("2.828")}));

    // In a sheet the same rows as texts, without bold codes: title, head, then the first block.
    TMSExcel excel;
    excel.Connect();
    Run(6, &excel);
    const TSheetCells& cells = *excel.ActiveSheet();
    // Keys are row and column, both from 1. Title and head take rows 1 and 2, the two blocks rows
    // 3 to 7 and 8 to 12, the sums rows 13 to 16. So {5, 5} is the fifth cell of the first paper's
    // Kursværdi row, field 9, and {16, 12} the last cell of the last sum row, 28 * 101 = 2828.
    EXPECT_EQ(cells.at({3, 1}).Value, TExportValue(std::string("Alfa Bank")));
    EXPECT_EQ(cells.at({5, 5}).Value, TExportValue(std::string("9")));
    EXPECT_EQ(cells.at({13, 1}).Value, TExportValue(std::string("I alt nominel")));
    EXPECT_EQ(cells.at({16, 12}).Value, TExportValue(std::string("2.828")));
    EXPECT_EQ(cells.count({17, 1}), 0u);
}

TEST_F(TotalOvs, EveryBlockAndTheSumsAreProtectedAndTheSumFrameFollowsGraphics) {
    for (bool noGraphics : {false, true}) {
        SCOPED_TRACE(noGraphics);
        switches.NoGraphics = noGraphics;
        Run(13);
        // Four paper blocks (the left-out bond has none) and the sum block.
        EXPECT_EQ(hp.BlockStarts(), 5);
        EXPECT_EQ(hp.BlockStops(), 5);
        EXPECT_EQ(Rows("BodyRaster").size(), 4u);
        // Looked up after the run in each pass, as the lines depend on the switch that the run was
        // given.
        const TSectionDef& sum = *hp.FindSectionDef("BodySum");
        using L = std::vector<std::int32_t>;
        if (noGraphics) {
            EXPECT_EQ(sum.TopLines, (L{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
            // L(12, 0) in round brackets is twelve zeros; in braces it would be a list of the two
            // numbers 12 and 0.
            EXPECT_EQ(sum.RightLines, L(12, 0));
        } else {
            EXPECT_EQ(sum.TopLines, L(12, 2));
            EXPECT_EQ(sum.LeftLines, L(12, 2));
            // The label cell alone has no line on its right.
            EXPECT_EQ(sum.RightLines, (L{0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
        }
        const TSectionDef& body = *hp.FindSectionDef("Body");
        // One width for each of the twelve cells of a row, the same with and without graphics; the
        // ninth, for the average price, is narrower.
        EXPECT_EQ(body.Widths, (std::vector<double>{5.0, 2.1, 2.1, 2.1, 2.1, 2.1, 2.1, 2.1, 1.5,
                                                    2.1, 2.1, 2.1}));
        EXPECT_EQ(body.AutoWidth, (std::vector<bool>{true, false, false, false, false, false, false,
                                                     false, false, false, false, false}));
    }
}

TEST_F(TotalOvs, TheAccountingNoteShowsEveryAmountAndKeepsItsWideRule) {
    using V = std::vector<std::string>;
    struct Case {
        int kind;
        std::uint8_t decimals;
        bool empty;         // no papers of the kind's lists
        const char* first;  // "Anskaffelsessum primo"
        const char* over3;  // "Værdi over 3 år"
    } cases[] = {
        {14, 0, false, "1.010.102", "6.060.609"},  // 1 + 100 + 10000 + 1000000 + 0.5, rounded
        {8, 0, false, "10.101", "60.606"},
        {23, 2, false, "1.000.000,50", "6.000.003,00"},
        {23, 2, true, "0,00", "0,00"},
        {8, 0, true, "0", "0"},
    };
    // The notes have no zero test, so kBond1 is in the figures. "Værdi over 3 år" is the sixth
    // amount and so six times the unrounded first: 6 * 1010101.5 = 6060609.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.empty ? " empty" : ""));
        switches.Decimals = c.decimals;
        // Switched on to show that the note prints its amounts in spite of it: the empty cases
        // expect "0" and "0,00", not blanks.
        switches.SuppressZero = true;
        // The deletion lasts for the rest of the test, so the empty cases stand last in the table.
        // The runs of kind 14 further down check lines and fonts, which need no papers.
        if (c.empty) f.Kunde->DeletePersonData(0);
        Run(c.kind);
        const std::vector<V> body = Rows("Body");
        // Eleven rows here and three in BodySum, with the BodySum1 and BodySum2 lines, make
        // sixteen, the number of amounts in the record.
        ASSERT_EQ(body.size(), 11u);
        EXPECT_EQ(body[0], (V{"Anskaffelsessum primo", c.first}));
        // The tenth row shows the sixth amount of the record, so the rows do not follow the
        // record's order.
        EXPECT_EQ(body[9][0], "Værdi over 3 år");
        EXPECT_EQ(body[9][1], c.over3);
        EXPECT_EQ(Rows("BodySum").size(), 3u);
        EXPECT_EQ(Rows("BodySum1")[0][0], "Regnskabsmæssig værdi ultimo");
        EXPECT_EQ(Rows("BodySum2")[0][0], "Regnskabsmæssig værdi primo");
    }
    for (bool noGraphics : {false, true}) {
        SCOPED_TRACE(noGraphics);
        switches.NoGraphics = noGraphics;
        Run(14);
        // The other lines change between 2 and 0 with the switch, while the 4 above the amount in
        // BodySum must stay in both modes.
        const std::int32_t rule = noGraphics ? 0 : 2;
        using L = std::vector<std::int32_t>;
        EXPECT_EQ(hp.FindSectionDef("BodySum")->TopLines, (L{rule, 4}));
        EXPECT_EQ(hp.FindSectionDef("BodySum1")->TopLines, (L{rule, rule}));
        EXPECT_EQ(hp.FindSectionDef("BodyHeader")->RightLines, (L{0, rule}));
        for (const char* name : {"BodySum", "BodySum1", "BodySum2", "BodyHeader"})
            EXPECT_EQ(hp.FindSectionDef(name)->Fonts[0].Style, TFontData::fsBold) << name;
        EXPECT_EQ(hp.FindSectionDef("Body")->Fonts[0].Style, 0);
    }
}

TEST_F(TotalOvs, AddNoteRegnskabSumsAddsTheSixteenAmountsUnrounded) {
    // Quarters and halves are exact in binary, so the sums can be compared without a tolerance.
    // Amount 1 must give 0.75, which rounding would turn into a whole number.
    NR sums = Note(0.25);
    AddNoteRegnskabSums(sums, Note(0.5));
    for (std::size_t i = 0; i < kNoteFields.size(); ++i)
        EXPECT_EQ(Got(sums, kNoteFields[i]), (i + 1) * 0.75) << i;
    EXPECT_EQ(std::string(sums.AnskDato.Tekst), "01012000") << "the date is no amount";
}

// The second of the person's three shares fails: the report ends there with the one Danish
// message naming it; the third share and the bonds are never asked, nothing is shown besides.
TEST_F(TotalOvs, AFailingCalculationEndsTheReport) {
    struct Case {
        int kind;
        const char* failAt;
    } cases[] = {
        {13, "BeregnTotalOvsAktie(DK0060036564)"},
        {14, "BeregnNoteRegnskabAktie(DK0060036564)"},
        {15, "BeregnNoteRegnskabAktie(DK0060036564)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        f.Calc.Calls.clear();
        f.Ui.CalcErrors.clear();
        // Written in the form in which Calls records a call, so the same text serves for the
        // comparison with back().
        f.Calc.FailAt = c.failAt;
        // Records are kept in the papers, so the shares are blanked to stop one from an earlier
        // case standing in for a calculation.
        for (int i = 0; i < f.Kunde->AktieCount(); ++i) f.Kunde->GetAktie(i)->RegnskabNote = {};
        // Caught by hand because the message is compared too. ADD_FAILURE records the failure
        // without throwing, and an exception of another type passes the handler and fails the
        // test.
        try {
            Run(c.kind);
            ADD_FAILURE() << "the report went on without its figures";
        } catch (const EReportCalcFailed& e) {
            EXPECT_EQ(e.Message(), ReportCalcFailedText(GetPrintTitle(c.kind)));
        }
        // With both lists empty, the text in the exception is the one notice of the failure.
        EXPECT_TRUE(f.Ui.CalcErrors.empty());
        EXPECT_TRUE(f.Ui.Messages.empty());
        ASSERT_FALSE(f.Calc.Calls.empty());
        EXPECT_EQ(f.Calc.Calls.back(), c.failAt) << "nothing asked after the failure";
    }
    f.Calc.FailAt.clear();
}

TEST_F(TotalOvs, TheRegisterKeepsEachRecordAndStartsItsSecondTableOnANewPage) {
    Run(15);
    EXPECT_EQ(f.Calc.Calls.size(), 5u) << "one calculation per paper, for both tables";
    // Copied to a local first, because EXPECT_EQ would bind a reference to the packed field.
    // OpsPrimo is amount 7 and kShare2 has scale 100, hence 700.
    const double kept = f.Kunde->FindAktie(kShare2)->RegnskabNote.OpsPrimo;
    EXPECT_EQ(kept, 700) << "kept in the paper";
    using V = std::vector<std::string>;
    const std::vector<V> t1 = Rows("Body1");
    ASSERT_EQ(t1.size(), 5u);
    // The two tables share out the record: amounts 1 to 6 stand in Body1 and 7 to 15 in Body2,
    // while the sixteenth, VaerdiPrimo, is in neither.
    EXPECT_EQ(t1[0], (V{kShare1, "Alfa Bank", "1", "2", "3", "4", "5", "6"}));
    const std::vector<V> t2 = Rows("Body2");
    ASSERT_EQ(t2.size(), 5u);
    EXPECT_EQ(t2[0], (V{kShare1, "Alfa Bank", "7", "8", "9", "10", "11", "12", "13", "14", "15"}));
    // The sums start again: 15 * (1 + 100 + 10000 + 1000000), and the bond's 7.5 rounded to 8.
    EXPECT_EQ(Rows("BodySum2")[0].back(), "#B15.151.523#b");
    // The first table ends with amount 6: 6 * 1010101 for the first four papers and 3 for the last
    // bond.
    EXPECT_EQ(Rows("BodySum1")[0].back(), "#B6.060.609#b");

    // In print: the second head row only repeats, and the page ends after it.
    const TSectionList& body = hp.Body();
    std::size_t head2 = 0;
    // Finds the index of the BodyHeader2 section. 0 stands for none found and each further one
    // adds 1000, so the two asserts tell none, one and several apart as long as the body has fewer
    // than 1000 sections.
    for (std::size_t i = 0; i < body.size(); ++i)
        if (const auto* s = dynamic_cast<const TSection*>(body[i].get());
            s && s->DefName == "BodyHeader2")
            head2 = head2 == 0 ? i : head2 + 1000;
    ASSERT_GT(head2, 0u);
    ASSERT_LT(head2, 1000u) << "one BodyHeader2 section";
    const auto& h2 = static_cast<const TSection&>(*body[head2]);
    EXPECT_TRUE(h2.HeadRow);
    EXPECT_TRUE(h2.PageEnd);
    // The ASSERT_GT above makes head2 - 1 a valid index.
    EXPECT_EQ(static_cast<const TSection&>(*body[head2 - 1]).DefName, "BodySum1");
    for (std::size_t i = 0; i < body.size(); ++i) EXPECT_EQ(body[i]->PageEnd, i == head2) << i;

    // In a sheet the second head follows the first sum row directly.
    TMSExcel excel;
    excel.Connect();
    Run(15, &excel);
    const TSheetCells& cells = *excel.ActiveSheet();
    // Title, head, five rows, sum, head, five rows, sum.
    EXPECT_EQ(std::get<std::string>(cells.at({8, 1}).Value), "I alt");
    // Title, head, five papers and sum fill rows 1 to 8, so the second head is row 9, its papers
    // rows 10 to 14 and its sum row 15. Its eleventh column is the last: number, name and nine
    // amounts.
    EXPECT_EQ(std::get<std::string>(cells.at({9, 1}).Value), "Anlægs-_nummer");
    EXPECT_EQ(std::get<std::string>(cells.at({9, 11}).Value), "Regnskabs_værdi");
    EXPECT_EQ(std::get<std::string>(cells.at({15, 1}).Value), "I alt");
    EXPECT_EQ(cells.count({16, 1}), 0u);
}

}  // namespace
}  // namespace lyro
