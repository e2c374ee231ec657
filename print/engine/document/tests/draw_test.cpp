// The line output on the recording printer (A4 at 600 dpi, 4960 x 7016 pixels for 21 x 29.7
// cm; Times New Roman 12 pt is 100 pixels high and every character 50 pixels wide): text runs
// outside and inside cells, wrapped cell texts with asterisks, leaders, row segments and
// their rules, one-row rule overrides and the switch codes.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>

#include "print/engine/elements/cell.h"
#include "print/engine/elements/positioned.h"
#include "print/engine/recordingcanvas.h"
#include "print/engine/testing/docfixture.h"
#include "print/engine/transobj.h"
#include "store/testing/tempdir.h"

namespace lyro {
namespace {

using testing::DocTest;

template <class T, class... A>
std::unique_ptr<TCodeBaseObj> Code(A&&... args) {
    return std::make_unique<T>(std::forward<A>(args)...);
}

class DrawTest : public DocTest {
  protected:
    void SetUp() override {
        DocTest::SetUp();
        Start();
        doc->FinishDocument();
        Printer().BeginWithoutJob();
        backend->Canvas().ClearLog();
    }
    void TearDown() override {
        if (Printer().IsPrinting()) Printer().EndWithoutJob();
        DocTest::TearDown();
    }
    // A line of codes at 2 cm from the top of the body: height 0.508 cm, baseline 0.4 cm below
    // its top.
    static std::unique_ptr<TLineObj> MakeLine(CodeList codes, bool tableRow) {
        auto line = std::make_unique<TLineObj>();
        line->Height_Line = 0.508;
        line->LineTop = 0.4;
        line->PosFromTop = 2.4;
        line->IsTableOn = tableRow;
        for (auto& c : codes) line->AddCode(std::move(c));
        return line;
    }
    static std::unique_ptr<TTableObj> MakeTable(const std::vector<float>& widths) {
        auto table = std::make_unique<TTableObj>();
        for (float w : widths) {
            auto cell = std::make_unique<TCellObj>();
            cell->SetWidth(w);
            table->AddCell(std::move(cell));
        }
        return table;
    }
    // Pixels of a length in cm, and of a number of characters of 12 pt in cm.
    int Px(double cm) const { return trans->XToDevice(cm); }
    static double Chars(int n) { return n * 50 * 21.0 / 4960; }
    std::vector<CanvasCall> Texts() const {
        std::vector<CanvasCall> out;
        for (const auto& c : backend->Canvas().Calls())
            if (c.op == "TEXTOUT" || c.op == "TEXTRECT") out.push_back(c);
        return out;
    }
    // The x of a drawn text (TEXTRECT: after the rectangle).
    static int TextX(const CanvasCall& c) { return c.op == "TEXTOUT" ? c.args[0] : c.args[4]; }
};

TEST_F(DrawTest, RunsOutsideACellFollowEachOtherInTheirFonts) {
    auto tabs = std::make_unique<TCodeTabObj>();
    tabs->AddStop(TabAlign::Right, 10);
    CodeList codes;
    codes.push_back(Code<TCodeStrObj>(StrKind::TextRun, "ab"));
    codes.push_back(Code<TCodeIntegerObj>(IntegerKind::FONTSIZE, 24));
    codes.push_back(Code<TCodeStrObj>(StrKind::TextRun, "cd"));
    codes.push_back(Code<TCodeBooleanObj>(BooleanKind::BOLD, true));
    codes.push_back(Code<TCodeStrObj>(StrKind::TextRun, "ef"));
    codes.push_back(Code<TCodeSingObj>(SingKind::TAB));  // no tab table yet: no move
    codes.push_back(Code<TCodeStrObj>(StrKind::TextRun, "gh"));
    codes.push_back(Code<TCodeIntegerObj>(IntegerKind::BEGINCELL, 0));  // no ENDCELL: no cell
    codes.push_back(Code<TCodeStrObj>(StrKind::TextRun, "ij"));
    codes.push_back(std::move(tabs));
    codes.push_back(Code<TCodeSingObj>(SingKind::TAB));  // the second TAB: stop 1, none
    codes.push_back(Code<TCodeStrObj>(StrKind::TextRun, "kl"));
    codes.push_back(Code<TCodeSingObj>(SingKind::CR));
    codes.push_back(Code<TCodeStrObj>(StrKind::TextRun, "mn"));
    auto line = MakeLine(std::move(codes), false);
    doc->DrawLine(*line, 0);
    const auto texts = Texts();
    std::vector<std::string> got;
    for (const auto& t : texts) got.push_back(t.text + "@" + std::to_string(TextX(t)) + ":" + t.op);
    // 12 pt "ab" 100 px; 24 pt "cd" 200 px; "ef" bold 24 pt 200 px; and so on.
    EXPECT_EQ(got, (std::vector<std::string>{"ab@0:TEXTOUT", "cd@100:TEXTOUT", "ef@300:TEXTOUT",
                                             "gh@500:TEXTOUT", "ij@700:TEXTOUT", "kl@900:TEXTOUT",
                                             "mn@0:TEXTOUT"}));
    EXPECT_EQ(texts[0].font.height, -100);
    EXPECT_EQ(texts[1].font.height, -200);
    EXPECT_EQ(texts[2].font.style, fsBold);
    EXPECT_EQ(texts[0].args[1], trans->YToDevice(2.4)) << "on the baseline";

    // A right tab stop at 10 cm (the first TAB of this line) ends the text there.
    CodeList tabbed;
    auto stops = std::make_unique<TCodeTabObj>();
    stops->AddStop(TabAlign::Right, 10);
    tabbed.push_back(std::move(stops));
    tabbed.push_back(Code<TCodeStrObj>(StrKind::TextRun, "ab"));
    tabbed.push_back(Code<TCodeSingObj>(SingKind::TAB));
    tabbed.push_back(Code<TCodeStrObj>(StrKind::TextRun, "1234"));
    backend->Canvas().ClearLog();
    doc->Settings.FontSize = 12;
    doc->Settings.Bold = false;
    doc->DrawLine(*MakeLine(std::move(tabbed), false), 0);
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_EQ(TextX(Texts()[1]), Px(10 - Chars(4)));
}

TEST_F(DrawTest, CellTextIsPlacedByTheCellsAlignment) {
    auto table = MakeTable({4, 4, 4, 4, 0.5f});
    TCellObj& left = table->GetCell(0);
    left.SetLMargin(0.1f);
    left.SetClipText(false);
    table->GetCell(1).SetCellTyp(CellTyp::CenterCell);
    table->GetCell(2).SetCellTyp(CellTyp::RightCell);
    table->GetCell(2).SetRMargin(0.1f);
    table->GetCell(3).SetCellTyp(CellTyp::DecimCell);
    table->GetCell(4).SetCellTyp(CellTyp::RightCell);
    const char* texts[] = {"abc", "ab", "abcd", "12,50", "abcdef"};
    CodeList codes;
    codes.push_back(std::move(table));
    for (int i = 0; i < 5; ++i) {
        codes.push_back(Code<TCodeIntegerObj>(IntegerKind::BEGINCELL, i));
        codes.push_back(Code<TCodeStrObj>(StrKind::TextRun, texts[i]));
        codes.push_back(Code<TCodeIntegerObj>(IntegerKind::ENDCELL, i));
    }
    doc->Settings.LMargin = 1;
    auto line = MakeLine(std::move(codes), false);
    doc->DrawLine(*line, 0);
    const auto drawn = Texts();
    ASSERT_EQ(drawn.size(), 5u);
    struct Expect {
        const char* what;
        double x;  // cm from the paper's edge
        const char* op;
    };
    // Left margin 1 + the cell's XPos.
    const Expect expected[] = {
        {"left: after the cell's left margin, unclipped", 1 + 0.1, "TEXTOUT"},
        {"centre", 5 + 2 - Chars(2) / 2, "TEXTRECT"},
        {"right: before the right margin", 9 + 4 - 0.1 - Chars(4), "TEXTRECT"},
        {"decimal: the separator at DecimPos 0 from the right", 13 + 4 - Chars(2), "TEXTRECT"},
        {"too wide for the right cell: from its left edge", 17, "TEXTRECT"},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(drawn[i].text, texts[i]);
        EXPECT_EQ(TextX(drawn[i]), Px(expected[i].x)) << expected[i].what;
        EXPECT_EQ(drawn[i].op, expected[i].op) << expected[i].what;
    }
    // The overflowing text is clipped to its cell's rectangle (its left edge snapped to the
    // previous cell's right edge, a pixel to the left).
    EXPECT_EQ(drawn[4].args[0], Px(17) - 1);
    EXPECT_EQ(drawn[4].args[2], Px(17) + trans->WidthToDevice(0.5) - 1);
    EXPECT_EQ(drawn[4].args[1], trans->YToDevice(2.0));
}

// Font codes inside and around cells: each run is measured and drawn in the font in force where
// it stands, a cell's alignment counts every run in its own font, and the canvas holds the
// line's last font when the line is done, even when no text follows the codes.
TEST_F(DrawTest, EachRunIsMeasuredAndDrawnInTheFontWhereItStands) {
    struct Case {
        const char* what;
        std::uint8_t cellTyp;  // of the one 4 cm cell, when the codes open it
        std::function<CodeList()> codes;
        std::vector<std::pair<std::string, double>> texts;  // text and its x in cm
        std::vector<int> heights;                           // of the texts' fonts
        int endHeight;                                      // the canvas font's after the line
        std::uint8_t endStyle;
    };
    const auto size = [](int points) {
        return Code<TCodeIntegerObj>(IntegerKind::FONTSIZE, points);
    };
    const auto text = [](const char* t) { return Code<TCodeStrObj>(StrKind::TextRun, t); };
    const auto bold = [](bool on) { return Code<TCodeBooleanObj>(BooleanKind::BOLD, on); };
    const auto cell = [](CodeList inside) {
        CodeList codes;
        codes.push_back(Code<TCodeIntegerObj>(IntegerKind::BEGINCELL, 0));
        for (auto& c : inside) codes.push_back(std::move(c));
        codes.push_back(Code<TCodeIntegerObj>(IntegerKind::ENDCELL, 0));
        return codes;
    };
    const auto list = [](auto... codes) {
        CodeList out;
        (out.push_back(std::move(codes)), ...);
        return out;
    };
    const Case cases[] = {
        {"a left cell's second run follows the first, in its own font",
         CellTyp::LeftCell,
         [&] { return cell(list(text("ab"), size(24), text("cd"))); },
         {{"ab", 0}, {"cd", Chars(2)}},
         {-100, -200},
         -200,
         0},
        {"a right cell ends its runs at its edge, each measured in its font",
         CellTyp::RightCell,
         [&] { return cell(list(text("ab"), size(24), text("cd"))); },
         {{"ab", 4 - Chars(6)}, {"cd", 4 - Chars(4)}},
         {-100, -200},
         -200,
         0},
        {"a decimal cell measures up to the separator in the run's font",
         CellTyp::DecimCell,
         [&] { return cell(list(size(24), text("12,5"))); },
         {{"12,5", 4 - Chars(4)}},
         {-200},
         -200,
         0},
        {"codes that restate the font in force leave it",
         CellTyp::LeftCell,
         [&] { return cell(list(size(12), bold(false), text("ab"))); },
         {{"ab", 0}},
         {-100},
         -100,
         0},
        {"a font changed and changed back inside a cell",
         CellTyp::RightCell,
         [&] { return cell(list(size(24), size(12), text("ab"))); },
         {{"ab", 4 - Chars(2)}},
         {-100},
         -100,
         0},
        {"font codes after the last text still reach the canvas",
         CellTyp::LeftCell,
         [&] { return list(text("ab"), size(24), bold(true)); },
         {{"ab", 0}},
         {-100},
         -200,
         fsBold},
        {"a decimal tab puts the separator on the stop, measured in the run's font",
         CellTyp::LeftCell,
         [&] {
             auto stops = std::make_unique<TCodeTabObj>();
             stops->AddStop(TabAlign::Decimal, 10);
             CodeList codes;
             codes.push_back(std::move(stops));
             codes.push_back(size(24));
             codes.push_back(Code<TCodeSingObj>(SingKind::TAB));
             codes.push_back(text("12,5"));
             return codes;
         },
         {{"12,5", 10 - Chars(4)}},
         {-200},
         -200,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto table = MakeTable({4});
        table->GetCell(0).SetCellTyp(c.cellTyp);
        table->GetCell(0).SetClipText(false);
        CodeList codes;
        codes.push_back(std::move(table));
        for (auto& code : c.codes()) codes.push_back(std::move(code));
        doc->Settings.LMargin = 0;
        doc->Settings.FontSize = 12;
        doc->Settings.Bold = false;
        doc->UpdateCanvasFont();
        backend->Canvas().ClearLog();
        doc->DrawLine(*MakeLine(std::move(codes), false), 0);
        const auto drawn = Texts();
        ASSERT_EQ(drawn.size(), c.texts.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].text, c.texts[i].first);
            EXPECT_EQ(TextX(drawn[i]), Px(c.texts[i].second)) << drawn[i].text;
            EXPECT_EQ(drawn[i].font.height, c.heights[i]) << drawn[i].text;
        }
        EXPECT_EQ(trans->GetCanvas().Font().height, c.endHeight);
        EXPECT_EQ(trans->GetCanvas().Font().style, c.endStyle);
    }
}

TEST_F(DrawTest, NumericSegmentsOfAnOverflowingWrappedCellPrintAsAsterisks) {
    const auto drawWrapped = [&](float numberWidth) {
        auto table = MakeTable({2});
        table->GetCell(0).SetCellTyp(CellTyp::RightCell);
        auto wrap = std::make_unique<TCodeWrapObj>("123456789_Konto_987654321");
        wrap->SetSegmentWidth(0, numberWidth);
        wrap->SetSegmentWidth(1, 1.0f);
        wrap->SetSegmentWidth(2, numberWidth);
        wrap->MaxAscent = 0.34f;
        wrap->MaxDescent = 0.08f;
        CodeList codes;
        codes.push_back(std::move(table));
        codes.push_back(Code<TCodeIntegerObj>(IntegerKind::BEGINCELL, 0));
        codes.push_back(std::move(wrap));
        codes.push_back(Code<TCodeIntegerObj>(IntegerKind::ENDCELL, 0));
        backend->Canvas().ClearLog();
        doc->DrawLine(*MakeLine(std::move(codes), true), 0);
        return Texts();
    };
    // 2 cm = 472 pixels; 100 asterisks are 5000 pixels: 9 asterisks across the cell.
    const auto over = drawWrapped(3.0f);
    ASSERT_EQ(over.size(), 3u);
    EXPECT_EQ(over[0].text, "*********");
    EXPECT_EQ(over[1].text, "Konto");
    EXPECT_EQ(over[2].text, "*********");
    EXPECT_EQ(TextX(over[0]), Px(0)) << "from the cell's edge";
    EXPECT_EQ(TextX(over[1]), Px(2 - 1.0)) << "a text segment keeps its place";
    for (const auto& t : over) {
        EXPECT_EQ(t.op, "TEXTRECT");
        EXPECT_EQ(t.args[2] - t.args[0] + 1, 472) << "clipped to the cell";
    }
    // The last segment sits on the line's baseline, each earlier one a line higher.
    EXPECT_EQ(over[2].args[5], trans->YToDevice(2.4));
    EXPECT_EQ(over[0].args[5], trans->YToDevice(2.4 - 2 * (0.34f + 0.08f) * (1 + 0.05f)));
    // Segments that fit are printed as they are.
    const auto fits = drawWrapped(1.5f);
    ASSERT_EQ(fits.size(), 3u);
    EXPECT_EQ(fits[0].text, "123456789");
    EXPECT_EQ(TextX(fits[0]), Px(2 - 1.5));
}

TEST_F(DrawTest, ALeftCellWithFillEndsWithALeader) {
    auto table = MakeTable({5});
    table->GetCell(0).SetFillOn(true);
    CodeList codes;
    codes.push_back(std::move(table));
    codes.push_back(Code<TCodeIntegerObj>(IntegerKind::BEGINCELL, 0));
    codes.push_back(Code<TCodeStrObj>(StrKind::TextRun, "Navn"));
    codes.push_back(Code<TCodeIntegerObj>(IntegerKind::ENDCELL, 0));
    doc->DrawLine(*MakeLine(std::move(codes), false), 0);
    const auto drawn = Texts();
    ASSERT_EQ(drawn.size(), 2u);
    // (5 - 4 characters) / 1 character = 19.6: 19 - 3 = 16 dots, ending at the cell's end.
    EXPECT_EQ(drawn[1].text, std::string(16, '.'));
    EXPECT_EQ(TextX(drawn[1]), Px(5 - Chars(16)));
    EXPECT_EQ(drawn[1].args[5], drawn[0].args[5]) << "on the text's baseline";
}

TEST_F(DrawTest, ARowSegmentWithoutContentDrawsNoRules) {
    struct Case {
        const char* what;
        std::function<CodeList()> second;  // the codes after the CR
        int rows;
    };
    const Case cases[] = {
        {"nothing", [] { return CodeList{}; }, 1},
        {"a table only",
         [] {
             CodeList c;
             c.push_back(MakeTable({3}));
             return c;
         },
         1},
        {"an empty cell",
         [] {
             CodeList c;
             c.push_back(Code<TCodeIntegerObj>(IntegerKind::BEGINCELL, 0));
             c.push_back(Code<TCodeIntegerObj>(IntegerKind::ENDCELL, 0));
             return c;
         },
         1},
        {"text",
         [] {
             CodeList c;
             c.push_back(Code<TCodeStrObj>(StrKind::TextRun, "x"));
             return c;
         },
         2},
        {"wrapped text",
         [] {
             CodeList c;
             c.push_back(Code<TCodeWrapObj>("a_b"));
             return c;
         },
         2},
        {"TBLON",
         [] {
             CodeList c;
             c.push_back(Code<TCodeSingObj>(SingKind::TBLON));
             return c;
         },
         2},
    };
    for (const Case& k : cases) {
        auto table = MakeTable({3});
        table->GetCell(0).SetShadeColor(0xC0C0C0);
        CodeList codes;
        codes.push_back(std::move(table));
        codes.push_back(Code<TCodeIntegerObj>(IntegerKind::BEGINCELL, 0));
        codes.push_back(Code<TCodeStrObj>(StrKind::TextRun, "a"));
        codes.push_back(Code<TCodeIntegerObj>(IntegerKind::ENDCELL, 0));
        codes.push_back(Code<TCodeSingObj>(SingKind::CR));
        for (auto& c : k.second()) codes.push_back(std::move(c));
        backend->Canvas().ClearLog();
        const int segments = doc->DrawnRuleSegments;
        doc->DrawLine(*MakeLine(std::move(codes), true), 0);
        EXPECT_EQ(static_cast<int>(backend->Canvas().CallsOf("FILLRECT").size()), k.rows) << k.what;
        EXPECT_GT(doc->DrawnRuleSegments, segments) << k.what;
    }
    // A plain line (not a table row) draws no rules at all.
    CodeList plain;
    plain.push_back(MakeTable({3}));
    plain.push_back(Code<TCodeStrObj>(StrKind::TextRun, "a"));
    backend->Canvas().ClearLog();
    doc->DrawLine(*MakeLine(std::move(plain), false), 0);
    EXPECT_TRUE(backend->Canvas().CallsOf("LINE").empty());
}

TEST_F(DrawTest, ACellLineGivesOneRowADoubleBottomRule) {
    const auto draw = [&](bool withCellLine) {
        auto table = MakeTable({3, 3});
        table->GetCell(1).SetLeftLinW(2);
        table->GetCell(0).SetRightLinW(1);
        CodeList codes;
        codes.push_back(std::move(table));
        if (withCellLine) {
            auto cl = std::make_unique<TCellLineObj>();
            cl->FirstColl = 2;
            cl->NrOfColls = 5;  // cut at the table's two cells
            cl->CellLineArr[TCellLineObj::Bot] = TCellLineObj::Dobb;
            codes.push_back(std::move(cl));
        }
        codes.push_back(Code<TCodeIntegerObj>(IntegerKind::BEGINCELL, 1));
        codes.push_back(Code<TCodeStrObj>(StrKind::TextRun, "Sum"));
        codes.push_back(Code<TCodeIntegerObj>(IntegerKind::ENDCELL, 1));
        backend->Canvas().ClearLog();
        ResetTableDrawJob();
        doc->DrawLine(*MakeLine(std::move(codes), true), 0);
        return backend->Canvas().CallsOf("LINE");
    };
    const int pairs = doc->MergedRulePairs;
    const auto plain = draw(false);
    EXPECT_EQ(doc->MergedRulePairs, pairs + 1) << "the two rules between the cells became one";
    const auto ruled = draw(true);
    ASSERT_EQ(ruled.size(), plain.size() + 2);
    // The two extra lines: across cell 2, at the row's bottom and 5 pixels above it.
    std::vector<std::string> extra;
    for (const auto& l : ruled)
        if (std::none_of(plain.begin(), plain.end(),
                         [&](const CanvasCall& p) { return p.line == l.line; }))
            extra.push_back(l.line);
    const int top = trans->YToDevice(2.0);
    const int bottom = top + trans->HeightToDevice(0.508) - 1;
    // Cell 2's left edge snaps to cell 1's right edge, a pixel to its left.
    const int x = Px(3) - 1, right = Px(3) + trans->WidthToDevice(3) - 1;
    const auto at = [&](int y) {
        return "LINE " + std::to_string(x) + "," + std::to_string(y) + "-" + std::to_string(right) +
               "," + std::to_string(y) + " pen=0,1,$000000";
    };
    EXPECT_EQ(extra, (std::vector<std::string>{at(bottom), at(bottom - 5)}));
}

TEST_F(DrawTest, SwitchCodesChangeTheRunningState) {
    Printer().EndWithoutJob();
    const TPrinterOrientation orientation = Printer().PaperOrientation();
    Printer().BeginWithoutJob();
    doc->Settings.Orientation = poLandscape;
    CodeList codes;
    codes.push_back(Code<TCodeBooleanObj>(BooleanKind::PORTRAIT, true));
    codes.push_back(Code<TCodeBooleanObj>(BooleanKind::TBLLINESON, false));
    codes.push_back(Code<TCodeDoubleObj>(DoubleKind::LMARGIN, 2.0));
    codes.push_back(Code<TCodeTxtObj>(TxtKind::FONTNAME, "Arial"));
    codes.push_back(Code<TCodeLongIntObj>(LongIntKind::FONTCOLOR, 0x0000FF));
    codes.push_back(Code<TCodeBooleanObj>(9, true));  // an unknown kind: nothing
    codes.push_back(Code<TCodeStrObj>(StrKind::TextRun, "x"));
    doc->DrawLine(*MakeLine(std::move(codes), false), 0);
    EXPECT_EQ(doc->Settings.Orientation, poPortrait);
    Printer().EndWithoutJob();
    EXPECT_EQ(Printer().PaperOrientation(), orientation) << "the printer is left alone";
    Printer().BeginWithoutJob();
    EXPECT_FALSE(TableDrawState().RulesOn);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(TextX(Texts()[0]), Px(2.0));
    EXPECT_EQ(Texts()[0].font.name, "Arial");
    EXPECT_EQ(Texts()[0].font.color, 0x0000FFu);
    // A line without height is not drawn.
    auto flat = MakeLine({}, false);
    flat->AddCode(Code<TCodeStrObj>(StrKind::TextRun, "y"));
    flat->Height_Line = 0;
    backend->Canvas().ClearLog();
    doc->DrawLine(*flat, 0);
    EXPECT_TRUE(backend->Canvas().Log().empty());
}

TEST_F(DrawTest, PositionedElementsAreSettledAndDrawnWhereTheLineStands) {
    // A rule after "ab" takes the text's offset and the line's baseline; a picture in an open
    // cell fills the cell's rectangle; an angled text is written at its own place.
    const testing::TempDir dir;
    const std::string picture = dir / "pic.png";
    std::ofstream(picture) << "x";
    backend->Canvas().AddPicture(picture);
    auto rule = std::make_unique<TStregObj>();
    rule->StregMode = StregMode::Both;
    rule->Len = 2;
    auto table = MakeTable({3, 3});
    auto pic = std::make_unique<TPicObj>(picture);
    auto angled = std::make_unique<TFontExtObj>("Skrå");
    angled->CoorX = 5;
    angled->CoorY = 6;
    CodeList codes;
    codes.push_back(Code<TCodeStrObj>(StrKind::TextRun, "ab"));
    codes.push_back(std::move(rule));
    codes.push_back(std::move(table));
    codes.push_back(Code<TCodeIntegerObj>(IntegerKind::BEGINCELL, 1));
    codes.push_back(std::move(pic));
    codes.push_back(Code<TCodeIntegerObj>(IntegerKind::ENDCELL, 1));
    codes.push_back(std::move(angled));
    doc->DrawLine(*MakeLine(std::move(codes), true), 0);
    const auto lines = backend->Canvas().CallsOf("LINE");
    const int y = trans->YToDevice(2.4);
    const bool ruleDrawn = std::any_of(lines.begin(), lines.end(), [&](const CanvasCall& l) {
        return l.args[0] == Px(Chars(2)) && l.args[1] == y && l.args[3] == y &&
               l.args[2] == Px(Chars(2)) + trans->WidthToDevice(2) - 1;
    });
    EXPECT_TRUE(ruleDrawn) << "the rule from the text's end along the baseline";
    const auto pictures = backend->Canvas().CallsOf("PICTURE");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].args[0], Px(3) - 1) << "the cell's (snapped) left edge";
    EXPECT_EQ(pictures[0].args[1], trans->YToDevice(2.0));
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "Skrå");
    EXPECT_EQ(texts[1].args[0], Px(5));
    std::remove(picture.c_str());
}

// A figure must never be shown cut off: an amount too wide for its right-aligned cell (clip
// on, no wrap: a section's defaults) prints as asterisks across the cell, in the
// preview as on paper; a text keeps its clipping.
TEST_F(DocTest, AmountsTooWideForTheirCellPrintAsAsterisksInPreviewAndPrint) {
    struct Case {
        const char* what;
        const char* text;
        bool fits;
        bool number;
    };
    // A 3 cm cell with a 0.1 cm right margin leaves 685 pixels at 600 dpi: 13 characters of 12
    // pt (50 pixels each) fit, 14 do not. The second cell holds the same text.
    const Case cases[] = {
        {"an amount that fits", "12.345.678,00", true, true},
        {"one character too wide", "123.456.789,00", false, true},
        {"far too wide", "99.999.999.999.999,00", false, true},
        {"a negative that fits", "-2.345.678,00", true, true},
        {"a negative a character too wide", "-12.345.678,00", false, true},
        {"a text too wide", "Aktieavance i alt", false, false},
    };
    TTableObj table;
    for (int n = 0; n < 2; ++n) {
        auto cell = std::make_unique<TCellObj>();
        cell->SetWidth(3);
        cell->SetRMargin(0.1f);
        cell->SetCellTyp(CellTyp::RightCell);
        cell->SetCellWrapOn(false);
        table.AddCell(std::move(cell));
    }
    RecordingCanvas screen;
    TTransObj preview(&screen);
    table.SetMapping(&preview);
    doc->StartDocument(&preview);
    doc->SetTableOn(true);
    doc->InsertTableDef(&table);
    for (const Case& k : cases) {
        doc->SetFontSize(12);
        for (int cell = 0; cell < 2; ++cell) {
            doc->BeginCell(cell);
            doc->AddText(k.text);
            doc->EndCell();
        }
        doc->EndLine();
    }
    doc->FinishDocument();
    ASSERT_EQ(doc->PageCount(), 1);

    const auto check = [&](const RecordingCanvas& canvas, const char* device) {
        const auto texts = canvas.CallsOf("TEXTRECT");
        ASSERT_EQ(texts.size(), 2 * std::size(cases)) << device;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const Case& k = cases[i / 2];
            const CanvasCall& t = texts[i];
            const std::string where =
                std::string(device) + ", cell " + std::to_string(i % 2) + ": " + k.what;
            const int left = t.args[0], right = t.args[2];
            const int advance = RecordingCanvas::Advance(t.font.height);
            if (k.fits || !k.number) {
                EXPECT_EQ(t.text, k.text) << where;
                if (k.fits) {
                    EXPECT_LE(t.args[4] + advance * static_cast<int>(t.text.size()), right + 1)
                        << where << ": inside the cell";
                }
                continue;
            }
            // Asterisks across the cell rectangle from its left edge, as many as it holds.
            EXPECT_EQ(t.text,
                      std::string(static_cast<std::size_t>((right - left + 1) / advance), '*'))
                << where;
            EXPECT_LE(t.args[4] - left, 1) << where << ": from the cell's left edge";
        }
    };
    screen.ClearLog();
    doc->DrawPage(0);
    check(screen, "preview");
    backend->Canvas().ClearLog();
    doc->OutputPages(true);
    check(backend->Canvas(), "print");
}

}  // namespace
}  // namespace lyro
