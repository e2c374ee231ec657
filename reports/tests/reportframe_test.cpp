// The common frame of the report programs: report titles, amounts with zero suppression and
// rounded sums, the layout reset, the section templates, the subgroup line, the rows to the
// section layer or a sheet, and the footer.
#include "reports/programs/reportframe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "domain/kunde.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/paper_checks.h"
#include "reports/excel/msexcel.h"
#include "reports/programs/reportkinds.h"

namespace lyro {
namespace {

// Checks the helpers that the report programs share: kind titles, amount texts and sums, column
// templates, rows and the footer. The template tests set the switches of a TReportRun, let the
// Define functions put section definitions on its THiPrintNT layer, and read them back by name
// with FindSectionDef. The row and footer tests look at the sections that end up on the layer. The
// switches have to be set before the templates are defined, as the tests do, because the
// definitions read back reflect font size and graphics. No layer or customer is shared between
// tests.
class ReportFrame : public ::testing::Test {};

// A run for a customer of its own, on a section layer of its own, for the templates.
struct TemplateRun {
    std::unique_ptr<TKunde> kunde = testing::CustomerBuilder().Build();
    THiPrintNT hp;
    // The run refers to the customer and the layer rather than owning them. Members are built in
    // declaration order, so both must stay declared above it; moved up, the run would be bound to
    // members not yet constructed.
    TReportRun run{*kunde, hp, 0, nullptr};
};

TEST_F(ReportFrame, TitlesAndOrientationOfTheKinds) {
    struct Case {
        int kind;
        const char* title;
        bool landscape;
    } cases[] = {
        {2, "Aktier: Statusoversigt", true},
        {13, "Aktier og obligationer: Totaloversigt", true},
        {1, "Aktier: Stamoplysninger", false},
        {12, "Aktier: Noter", false},
        {15, "Aktier og obligationer: Anlægsnote", true},
        {16, "Obligationer: Stamoplysninger", false},
        {17, "Obligationer: Statusoversigt", true},
        {26, "Obligationer: Avanceberegning Detaljeret", true},
        {27, "Obligationer: Noter", false},
        {0, "", false},
        {static_cast<int>(ReportKinds().size()) + 1, "", false},
        {-1, "", false},
    };
    // The last three rows lie just outside the registry: 0, one past its size, and -1. They must
    // give an empty title and portrait, so a caller can ask about a kind without checking its
    // range first.
    for (const Case& c : cases) {
        EXPECT_EQ(GetPrintTitle(c.kind), c.title) << c.kind;
        EXPECT_EQ(ReportLandscape(c.kind), c.landscape) << c.kind;
    }
    int landscape = 0;
    // Counts over the whole registry, not the table above. The table names five landscape kinds
    // (2, 13, 15, 17, 26), so the other seven of the twelve are guarded by this total alone:
    // turning one of them fails here.
    for (const TReportKindInfo& row : ReportKinds()) landscape += ReportLandscape(row.Kind) ? 1 : 0;
    EXPECT_EQ(landscape, 12);
}

// The limit of suppression is 0.001: 0.0009 vanishes and 0.001 is shown, whatever the sign. It
// goes by the value and not by the text, so 0.001 at 0 decimals still prints "0".
TEST_F(ReportFrame, AmountsSuppressedRoundedAndSummed) {
    struct Case {
        bool suppress;
        int decimals;
        bool summed;
        double value;
        const char* text;
        double sumAfter;  // the sum after adding to 10
    } cases[] = {
        {true, 0, true, 0.0004, "", 10},  // suppressed, not summed
        {true, 0, true, -0.0009, "", 10},
        {true, 3, true, 0.001, "0,001", 10.001},  // shown
        {true, 0, false, 0.001, "0", 10},
        {false, 0, true, 0, "0", 10},
        {false, 2, true, 0, "0,00", 10},
        {false, 0, true, 0.0004, "0", 10},
        {true, 0, true, 2.5, "2", 12},  // halves to the even neighbour in a sum
        {true, 0, true, 3.5, "4", 14},
        {true, 0, true, -2.5, "-2", 8},
        {true, 0, false, 2.5, "3", 10},  // away from zero outside a sum
        {true, 1, false, 2.25, "2,3", 10},
        {true, 1, true, 2.25, "2,3", 12.25},  // unrounded into the sum above 0 decimals
        {true, 2, false, 1234567.891, "1.234.567,89", 10},
        {true, 2, true, -1234567.891, "-1.234.567,89", 10 - 1234567.891},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " at " + std::to_string(c.decimals));
        // Starting at 10 rather than 0 shows the difference between an amount that was left out of
        // the sum and a sum that was cleared.
        double sum = 10;
        // Only the summing function gets the sum. In the rows with summed false it therefore stays
        // at 10, and what they test is the text.
        const std::string text = c.summed
                                     ? AddReportAmountNonZero(c.suppress, c.decimals, sum, c.value)
                                     : FormatReportAmountNonZero(c.suppress, c.decimals, c.value);
        EXPECT_EQ(text, c.text);
        // Compared with a tolerance, since sums such as 10 - 1234567.891 have no exact binary
        // value.
        EXPECT_DOUBLE_EQ(sum, c.sumAfter);
    }
    // Summed 2.5 and 3.5 shown as 2 and 4 give 6.
    double sum = 0;
    // The two texts are joined, so "24" is "2" followed by "4". The order in which the two calls
    // run does not matter, as the sum is the same either way.
    EXPECT_EQ(AddReportAmountNonZero(true, 0, sum, 2.5) + AddReportAmountNonZero(true, 0, sum, 3.5),
              "24");
    // The printed column must agree with its total. With the halves rounded away from zero in the
    // text alone, the rows would read 3 and 4 above a total of 6.
    EXPECT_EQ(FormatReportAmountNonZero(true, 0, sum), "6");
    // A run shows and adds its amounts by its own switches.
    TemplateRun t;
    t.run.Switches.Decimals = 2;
    t.run.Switches.SuppressZero = false;
    double runSum = 0;
    // The same 0.0004 is shown as "0,00" while suppression is off and as nothing below, once it is
    // on. The run reads its switches at the call, so they can be changed between amounts.
    EXPECT_EQ(t.run.AddAmount(runSum, 0.0004), "0,00");
    EXPECT_EQ(t.run.Amount(1.5), "1,50");
    t.run.Switches.SuppressZero = true;
    EXPECT_EQ(t.run.Amount(0.0004), "");
    double raw = 1;
    // AddToSum hands back the amount it added, unrounded, so a caller can add and use a value in
    // one expression. Both numbers are exact in binary, which makes the plain comparison valid.
    EXPECT_EQ(AddToSum(raw, 0.25), 0.25);
    EXPECT_EQ(raw, 1.25);
}

TEST_F(ReportFrame, HalfEvenRoundingOfSheetValues) {
    struct Case {
        int decimals;
        double value, rounded;
    } cases[] = {{0, 2.5, 2},    {0, 3.5, 4},           {0, -2.5, -2},
                 {0, 2.4999, 2}, {2, 0.125, 0.12},      {2, 0.375, 0.38},
                 {1, 0.25, 0.2}, {0, 1e15 + 0.5, 1e15}, {3, 1.0005, 1.0}};
    // The halves 0.125 and 0.375 are exact in binary, so they are true ties: 0.125 goes down to
    // 0.12 and 0.375 up to 0.38. The large value checks that a tie is still recognised at 1e15,
    // where a double can just hold the half.
    for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.decimals, c.value), c.rounded) << c.value;
    // Minus zero compares equal to zero, so an equality check could not see it. Only the sign bit
    // shows whether -0.4 came back as a plain 0.
    EXPECT_FALSE(std::signbit(RoundHalfEven(0, -0.4))) << "no negative zero";
}

TEST_F(ReportFrame, SmallTextHelpers) {
    EXPECT_EQ(BlankIfZeroText("0"), "");
    // Only the exact text "0" is blanked. A zero formatted with decimals is kept.
    EXPECT_EQ(BlankIfZeroText("0,00"), "0,00");
    EXPECT_EQ(BoldText("I alt", true), "#BI alt#b");
    EXPECT_EQ(BoldText("I alt", false), "I alt");
}

TEST_F(ReportFrame, LayoutResetClearsTheLayerAndSetsRulesAndShades) {
    THiPrintNT hp;
    // A template and rows from an earlier report are put on the layer first, so that the reset has
    // something to remove from the definitions, the body and the footer.
    hp.DefineSection(TSectionLayout("Gammel", 0.6).Cell({}));
    hp.AddSection(SectType::Body, "Gammel", {"x"});
    hp.AddSection(SectType::FormFooter, "Gammel", {"y"});
    ResetReportLayout(hp);
    EXPECT_EQ(hp.FindSectionDef("Gammel"), nullptr);
    EXPECT_TRUE(hp.Body().empty());
    // The footer need not be empty after a reset. What may remain are blanks, which are not
    // TSection objects, so the cast tells them from a leftover row with texts.
    for (const auto& s : hp.FormFooter())
        EXPECT_EQ(dynamic_cast<const TSection*>(s.get()), nullptr) << "only the layout's blanks";
    // The argument is the no-graphics switch, so false means rules and shades. The shades are grey
    // levels: 240 is 0xF0 and 220 is 0xDC, which the template test finds again as the colours
    // 0xF0F0F0 and 0xDCDCDC.
    const TReportLayout graphics = ReportLayoutFor(false);
    EXPECT_EQ(graphics.TopLine, 2);
    EXPECT_EQ(graphics.RightLine, 2);
    EXPECT_EQ(graphics.HeaderShade, 240);
    EXPECT_EQ(graphics.RasterShade, 220);
    EXPECT_EQ(graphics.TitleGap, 0.25);

    const TReportLayout none = ReportLayoutFor(true);
    // Without graphics the rules have no width and the shades become 255, which is white.
    EXPECT_EQ(none.TopLine + none.BottomLine + none.LeftLine + none.RightLine, 0);
    EXPECT_EQ(none.HeaderShade, 255);
    EXPECT_EQ(none.RasterShade, 255);
}

// A 12-character code is at most 7 em wide (two capitals and ten digits of the sans report
// font); its 2.5 cm column holds 2.3 cm = 65.2 pt inside the margins: 9 points at most. A
// seven-digit negative amount with two decimals ("-1.836.530,00", 6.17 em) in a 2.1 cm column
// (53.9 pt inside): 8 points; without decimals (4.78 em) the report font's 10 points fit.
TEST(ReportFit, CodesAndAmountsGetASizeThatFitsTheirColumn) {
    struct Case {
        const char* what;
        std::int32_t got, expected;
    } cases[] = {
        {"code at 8", ReportCodePoints(8), 8},
        {"code at 9", ReportCodePoints(9), 9},
        {"code at 10", ReportCodePoints(10), 9},
        {"code at 14", ReportCodePoints(14), 9},
        {"amount, 0 decimals", ReportFitPoints(10, 2.1, ReportAmountEms(0)), 10},
        {"amount, 1 decimal", ReportFitPoints(10, 2.1, ReportAmountEms(1)), 9},
        {"amount, 2 decimals", ReportFitPoints(10, 2.1, ReportAmountEms(2)), 8},
        {"amount, 5 decimals", ReportFitPoints(10, 2.1, ReportAmountEms(5)), 6},
    };
    // The size is the width inside the margins divided by the text's ems, rounded down and capped
    // at the wanted size: 65.2 / 7 = 9.3 gives 9 for a code, 53.9 / 6.171 = 8.7 gives 8 for two
    // decimals, and 53.9 / 4.78 = 11.3 is held at 10. Rounding up would let the text run out of
    // its column.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_NEAR(ReportAmountEms(2), 6.171, 1e-9);

    // The code column of the body and raster rows, not of the head.
    TemplateRun t;
    t.run.Switches.Font.SetSize(10);
    ResetReportLayout(t.hp);
    const TReportColumns columns{5, {2.5, 5.0, 2.25}, {false, true, false}, {0, 0, 2}};
    DefineBodyHeader(t.run, columns);
    DefineBody(t.run, columns);
    DefineBodyRaster(t.run, columns);
    for (const char* name : {"Body", "BodyRaster"}) {
        const TSectionDef& def = *t.hp.FindSectionDef(name);
        EXPECT_EQ(def.Fonts[0].Size(), 9) << name;
        EXPECT_EQ(def.Fonts[1].Size(), 10) << name;
    }
    EXPECT_EQ(t.hp.FindSectionDef("BodyHeader")->Fonts[0].Size(), 10);
}

TEST_F(ReportFrame, TemplatesTakeTheLayoutAndTheSumRowItsOwnRules) {
    // Five columns but only three entries in each list: the last entry repeats for the columns
    // left over, so the widths become 2.5, 5, 2.25, 2.25, 2.25. The body checks below read exactly
    // that.
    const TReportColumns columns{5, {2.5, 5.0, 2.25}, {false, true, false}, {0, 0, 2}};
    for (bool noGraphics : {false, true}) {
        SCOPED_TRACE(noGraphics ? "no graphics" : "graphics");
        TemplateRun t;
        t.run.Switches.NoGraphics = noGraphics;
        t.run.Switches.Font.SetSize(9);
        THiPrintNT& hp = t.hp;
        ResetReportLayout(hp);
        DefineBodyHeader(t.run, columns);
        DefineBody(t.run, columns);
        DefineBodyRaster(t.run, columns);
        DefineBodySum(t.run, columns);
        DefineEnkeltLinie(t.run);
        const std::int32_t r = noGraphics ? 0 : 2;
        const TSectionDef& head = *hp.FindSectionDef("BodyHeader");
        EXPECT_EQ(head.CellJusts, (std::vector<std::uint8_t>(5, 1)));
        EXPECT_EQ(head.Fonts[0].Style, TFontData::fsBold);
        EXPECT_EQ(head.Fonts[0].Size(), 9);
        EXPECT_EQ(head.Shades, (std::vector<std::int32_t>(5, noGraphics ? 0xFFFFFF : 0xF0F0F0)));
        EXPECT_EQ(head.TopLines, (std::vector<std::int32_t>(5, r)));
        EXPECT_EQ(head.Height, 0.6);
        const TSectionDef& body = *hp.FindSectionDef("Body");
        EXPECT_EQ(body.Widths, (std::vector<double>{2.5, 5.0, 2.25, 2.25, 2.25}));
        EXPECT_EQ(body.AutoWidth, (std::vector<bool>{false, true, false, false, false}));
        EXPECT_EQ(body.CellJusts, (std::vector<std::uint8_t>{0, 0, 2, 2, 2}));
        EXPECT_EQ(body.Fonts[4].Style, 0);
        EXPECT_EQ(body.LeftLines, (std::vector<std::int32_t>(5, r)));
        EXPECT_EQ(hp.FindSectionDef("BodyRaster")->Shades,
                  (std::vector<std::int32_t>(5, noGraphics ? 0xFFFFFF : 0xDCDCDC)));
        const TSectionDef& sum = *hp.FindSectionDef("BodySum");
        // Without graphics the sum row still needs to stand out, so it gets thin rules above and
        // below, but only from the third column on, where the amounts are.
        if (noGraphics) {
            EXPECT_EQ(sum.TopLines, (std::vector<std::int32_t>{0, 0, 1, 1, 1}));
            EXPECT_EQ(sum.BotLines, (std::vector<std::int32_t>{0, 0, 1, 1, 1}));
            EXPECT_EQ(sum.LeftLines, (std::vector<std::int32_t>(5, 0)));
            EXPECT_EQ(sum.RightLines, (std::vector<std::int32_t>(5, 0)));
        } else {
            // With graphics the rule between the first two cells is dropped from both sides, the
            // right of the first and the left of the second, so they read as one field. Leaving
            // either in place would still draw the line.
            EXPECT_EQ(sum.TopLines, (std::vector<std::int32_t>(5, 2)));
            EXPECT_EQ(sum.LeftLines, (std::vector<std::int32_t>{2, 0, 2, 2, 2}));
            EXPECT_EQ(sum.RightLines, (std::vector<std::int32_t>{0, 2, 2, 2, 2}));
        }
        const TSectionDef& line = *hp.FindSectionDef("EnkeltLinie");
        EXPECT_EQ(line.CellCount(), 1);
        EXPECT_EQ(line.Widths[0], 10.0);
        EXPECT_TRUE(line.AutoWidth[0]);
        EXPECT_EQ(line.TopLines[0] + line.BotLines[0] + line.LeftLines[0] + line.RightLines[0], 0);
        EXPECT_EQ(line.Fonts[0].Style, 0) << "regular after the bold head";
    }
}

TEST_F(ReportFrame, SubgroupLineNamesTheSelectedSubgroupsInListOrder) {
    struct Case {
        std::vector<std::string> selected;
        const char* line;
    } cases[] = {
        {{}, ""},
        {{"Alfa"}, "(For undergruppe: Alfa)"},
        {{"Alfa", "Beta"}, "(For følgende undergrupper: Alfa, Beta)"},
        {{"Gamma", "Alfa", "Beta"}, "(For følgende undergrupper: Alfa, Beta, Gamma)"},
    };
    for (const Case& c : cases) {
        auto kunde = testing::CustomerBuilder().Build();
        // The groups are added unsorted, while the caption is expected by name: Alfa, Beta, Gamma.
        // Delta is not selected in any case and must not turn up.
        for (const char* name : {"Gamma", "Beta", "Alfa", "Delta"}) {
            auto u = kunde->NewUndergruppe();
            u->Navn = name;
            u->Valgt = 0;
            // Sets the mark to 1 as soon as one selected name matches, so the order in which a
            // case lists its names has no influence.
            for (const std::string& s : c.selected) u->Valgt |= s == name ? 1 : 0;
            // The customer takes over the group here, so its name and mark have to be filled in
            // before this line.
            kunde->AddUndergruppe(std::move(u));
        }
        EXPECT_EQ(UndergruppeCaption(*kunde), c.line);
    }
}

TEST_F(ReportFrame, RowsGoToTheLayerOrToTheSheetAndTheCounterFollows) {
    TemplateRun t;
    THiPrintNT& hp = t.hp;
    const TReportColumns columns{2, {2.5, 5.0}, {false, true}, {0}};
    DefineBodyHeader(t.run, columns);
    DefineBody(t.run, columns);
    DefineBody(t.run, columns, "BodyHeader2");
    TReportRun& run = t.run;
    ReportAddHeaderRow(run, {"ISIN-kode", "Navn"});
    ReportAddRow(run, SectType::Body, "Body", {"DK1", "En"});
    ReportAddHeader2Row(run, {"A"});
    // The layer starts a body with a thin blank of its own.
    ASSERT_EQ(hp.Body().size(), 5u);
    EXPECT_TRUE(hp.Body()[1]->HeadRow) << "the head row repeated on every page";
    EXPECT_FALSE(hp.Body()[2]->HeadRow) << "and the same row in the body";
    EXPECT_EQ(static_cast<const TSection&>(*hp.Body()[2]).DefName, "BodyHeader");
    EXPECT_TRUE(hp.Body()[4]->HeadRow);
    EXPECT_EQ(static_cast<const TSection&>(*hp.Body()[4]).DefName, "BodyHeader2");
    // The counter is the next row of the sheet, starting at 1.
    EXPECT_EQ(run.Row, 1) << "print rows do not count";

    TMSExcel excel;
    excel.Connect();
    // Setting the workbook is all that redirects the same run: the same calls now write to the
    // sheet.
    run.Excel = &excel;
    ReportAddHeaderRow(run, {"ISIN-kode", "Navn_x"});
    ReportAddRow(run, SectType::Body, "Body", {"0012", "En"});
    ReportAddHeader2Row(run, {"A"});
    // Three rows were written, the second head row among them, so the counter goes from 1 to 4.
    EXPECT_EQ(run.Row, 4) << "rows written plus 1";
    EXPECT_EQ(hp.Body().size(), 5u) << "nothing more on the layer";
    const TSheetCells& cells = *excel.ActiveSheet();
    EXPECT_EQ(std::get<std::string>(cells.at({1, 2}).Value), "Navn_x") << "underscores stay";
    // Cells are keyed by row and column from 1, so this is the code "0012". Stored as a number it
    // would lose its leading zeros.
    EXPECT_EQ(cells.at({2, 1}).Format, TCellFormat::Text);
    EXPECT_EQ(std::get<std::string>(cells.at({3, 1}).Value), "A");
}

TEST_F(ReportFrame, TheFooterNamesTheProgramsVersionInSmallType) {
    TemplateRun t;
    THiPrintNT& hp = t.hp;
    // A large bold report font is chosen on purpose: the footer must come out at 6 points and
    // regular all the same.
    t.run.Switches.Font.SetSize(11);
    t.run.Switches.Font.Style = TFontData::fsBold;
    ReportFinish(t.run);
    ASSERT_FALSE(hp.FormFooter().empty());
    const auto& last = static_cast<const TSection&>(*hp.FormFooter().back());
    EXPECT_EQ(last.DefName, "Fod");
    EXPECT_EQ(last.Texts,
              std::vector<std::string>{"LY:Duderuvavo 2009 - version: 1.20 (build: 17)"});
    const TSectionDef& fod = *hp.FindSectionDef("Fod");
    EXPECT_EQ(fod.Fonts[0].Size(), 6);
    EXPECT_EQ(fod.Fonts[0].Style, 0);
    EXPECT_EQ(fod.Widths[0], 80.0);
    EXPECT_FALSE(fod.AutoWidth[0]);
    // Finishing the report also leaves one very thin blank in the body, which holds nothing else
    // here since no rows were added.
    ASSERT_EQ(hp.Body().size(), 1u);
    EXPECT_EQ(static_cast<const TBlankSection&>(*hp.Body()[0]).Height, 0.01);
    EXPECT_TRUE(hp.PageFooter().empty()) << "the first page only";
}

}  // namespace
}  // namespace lyro
