// Table cell wrapping on the recording printer: each character 50 px = 0.21169 cm wide.
#include "print/engine/testing/docfixture.h"

namespace lyro {
namespace {

// Wraps table cells and plain texts against a known character width and checks the lines that come
// out. Widths are given in characters and turned into cm with this constant, 50 x 21 / 4960 =
// 0.21169, so expected breaks can be counted by hand. The fixture builds a table and a row of cell
// codes, passes them to TDivCalcObj and reads the printed lines of a cell back from the result. A
// null result means the row needs no change. The document must be started before anything is
// measured, which the fixture's set-up does.
constexpr double kChar = 50 * 21.0 / 4960;

class WrapTest : public testing::DocTest {
  protected:
    void SetUp() override {
        DocTest::SetUp();
        Start();
    }
    // A table of cells of the given widths in characters and types; a row with the texts.
    std::unique_ptr<TLineObj> Wrap(const std::vector<std::pair<double, std::uint8_t>>& cells,
                                   const std::vector<std::string>& texts, bool& overflow,
                                   bool noWrapFirst = false) {
        // Table and line are members replaced at each call, so a test can go on using the row it
        // just wrapped as input, as the in-place test does.
        table = std::make_unique<TTableObj>();
        for (const auto& [chars, typ] : cells) {
            auto c = std::make_unique<TCellObj>();
            // The extra 0.0001 cm keeps a text that fits exactly from being wrapped through
            // rounding, for example twelve characters in a cell of width 12.
            c->SetWidth(static_cast<float>(chars * kChar + 1e-4));
            c->SetCellTyp(typ);
            table->AddCell(std::move(c));
        }
        table->SetMapping(trans.get());
        line = std::make_unique<TLineObj>();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            line->AddCode(std::make_unique<TCodeIntegerObj>(IntegerKind::BEGINCELL, int(i)));
            // The no-wrap code stands inside cell 0 and before its text, so it is in force when
            // that text is measured.
            if (i == 0 && noWrapFirst)
                line->AddCode(std::make_unique<TCodeSingObj>(SingKind::CELLNOWRAP));
            line->AddCode(std::make_unique<TCodeStrObj>(StrKind::TextRun, texts[i]));
            line->AddCode(std::make_unique<TCodeIntegerObj>(IntegerKind::ENDCELL, int(i)));
        }
        // Returns a wrapped copy, or null when the row can stay as it is. overflow is set on each
        // call, whatever it held before.
        return TDivCalcObj().WrapTableLine(*doc, *line, overflow, table.get());
    }
    // The printed lines of cell i of a wrapped row.
    static std::vector<std::string> CellLines(const TLineObj& row, int cell) {
        // No cell has begun yet, so codes ahead of the first BEGINCELL belong to none. The number
        // changes only at the next BEGINCELL, not at ENDCELL.
        int seen = -1;
        for (const auto& c : row.Codes()) {
            if (IsObjOfClass<TCodeIntegerObj>(c.get()) &&
                static_cast<const TCodeIntegerObj*>(c.get())->Kind == IntegerKind::BEGINCELL)
                seen = static_cast<const TCodeIntegerObj*>(c.get())->Value;
            if (seen != cell) continue;
            // A wrapped cell holds one code with a segment for each printed line; an unwrapped one
            // holds a plain text run, returned below as a single line. The first of either kind
            // decides the result.
            if (IsObjOfClass<TCodeWrapObj>(c.get())) {
                const auto* w = static_cast<const TCodeWrapObj*>(c.get());
                std::vector<std::string> out;
                for (int i = 0; i < w->SegmentCount(); ++i) out.push_back(w->Segment(i));
                return out;
            }
            if (IsObjOfClass<TCodeStrObj>(c.get()))
                return {std::string(static_cast<const TCodeStrObj*>(c.get())->GetText())};
        }
        return {};
    }
    std::unique_ptr<TTableObj> table;
    std::unique_ptr<TLineObj> line;
};

TEST_F(WrapTest, ATooWideNumberBecomesAsterisksInARightCellAndWrapsInALeftCell) {
    bool overflow = false;
    // 6.5 characters wide: trunc(6.5 x 0.2117 / (50 x 0.2117 / 50)) = 6 asterisks.
    auto row = Wrap({{6.5, CellTyp::RightCell}}, {"1.234.567,89"}, overflow);
    ASSERT_TRUE(row);
    EXPECT_TRUE(overflow);
    EXPECT_EQ(CellLines(*row, 0), (std::vector<std::string>{"******"}));
    // In a left cell the same twelve characters are split into two lines of six, and this is not
    // an overflow.
    row = Wrap({{6.5, CellTyp::LeftCell}}, {"1.234.567,89"}, overflow);
    ASSERT_TRUE(row);
    EXPECT_FALSE(overflow);
    EXPECT_EQ(CellLines(*row, 0), (std::vector<std::string>{"1.234.", "567,89"}));
    // Twelve characters fit a cell of width 12 exactly, so the result is null and no asterisks
    // appear.
    EXPECT_FALSE(Wrap({{12, CellTyp::RightCell}}, {"1.234.567,89"}, overflow)) << "it fits";
}

TEST_F(WrapTest, CellTextsWrapByTheirRules) {
    struct Case {
        const char* what;
        double width;
        std::string text;
        std::vector<std::string> lines;
    };
    // Widths are in characters. At 10, "en to tre" takes 9 and the next word would make 14, so the
    // line breaks at the blank. At 8, "Obliga-" takes 7 with the hyphen, which is printed only
    // because the break falls there. A width below one character gives a single empty line.
    const std::vector<Case> cases = {
        {"line break character", 20, "Aktier_Obligationer", {"Aktier", "Obligationer"}},
        {"at blanks", 10, "en to tre fire fem", {"en to tre", "fire fem"}},
        {"leading blanks change nothing", 10, "   en to tre fire fem", {"en to tre", "fire fem"}},
        {"a long word is cut", 4, "Obligationer", {"Obli", "gati", "oner"}},
        {"narrower than a character", 0.5, "abc", {""}},
        {"soft hyphen", 8, "Obliga//tionslån", {"Obliga-", "tionslån"}},
    };
    for (const Case& k : cases) {
        bool check = false;
        std::vector<std::string> lines;
        for (const auto& l :
             TDivCalcObj().WrapText(*doc, k.text, false, k.width * kChar + 1e-4, check))
            lines.push_back(l.Text);
        // The line break character is tested through a whole table row, and the lines of its cell
        // replace what WrapText returned.
        if (std::string(k.what) == "line break character") {
            bool overflow = false;
            auto row = Wrap({{k.width, CellTyp::LeftCell}}, {k.text}, overflow);
            ASSERT_TRUE(row);
            lines = CellLines(*row, 0);
        }
        EXPECT_EQ(lines, k.lines) << k.what;
    }
}

TEST_F(WrapTest, PadCellLinesGivesEveryCellAsManyLines) {
    bool overflow = false;
    // Both cells are wide enough for their texts, so the break character alone makes cell 0 two
    // lines high.
    auto row = Wrap({{20, CellTyp::LeftCell}, {20, CellTyp::LeftCell}}, {"a_b", "c"}, overflow);
    ASSERT_TRUE(row);
    EXPECT_EQ(CellLines(*row, 0), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(CellLines(*row, 1), (std::vector<std::string>{"c"}));
    PadCellLines = true;
    row = Wrap({{20, CellTyp::LeftCell}, {20, CellTyp::LeftCell}}, {"a_b", "c"}, overflow);
    // With padding on, the shorter cell is filled up with a line of one blank to match the two
    // lines of its neighbour.
    EXPECT_EQ(CellLines(*row, 1), (std::vector<std::string>{"c", " "}));
}

TEST_F(WrapTest, NoWrapHoldsUntilTheCellEnds) {
    bool overflow = false;
    auto row = Wrap({{5, CellTyp::LeftCell}, {5, CellTyp::LeftCell}},
                    {"en lang tekst", "en lang tekst"}, overflow, true);
    ASSERT_TRUE(row);
    EXPECT_EQ(CellLines(*row, 0), (std::vector<std::string>{"en lang tekst"}));
    // The width is 5 and "en lang" would take 7, so each of the three words gets a line of its
    // own.
    EXPECT_EQ(CellLines(*row, 1).size(), 3u) << "ENDCELL switched wrapping on again";
}

TEST_F(WrapTest, AFittingRowStaysUnchanged) {
    // Starts as true to show that a fitting row sets it to false and does not merely leave it
    // alone.
    bool overflow = true;
    EXPECT_FALSE(
        Wrap({{10, CellTyp::LeftCell}, {10, CellTyp::RightCell}}, {"kort", "12,50"}, overflow));
    EXPECT_FALSE(overflow);
}

TEST_F(WrapTest, EachCellIsMeasuredInTheFontItsCodesSet) {
    // Two cells nine characters wide of the document's font; cell 0 sets twice the size and
    // bold before its text, cell 1 the size back. Only cell 0's text is too wide.
    const std::int32_t size = doc->Settings.FontSize;
    table = std::make_unique<TTableObj>();
    for (int i = 0; i < 2; ++i) {
        auto c = std::make_unique<TCellObj>();
        c->SetWidth(static_cast<float>(9 * kChar + 1e-4));
        table->AddCell(std::move(c));
    }
    table->SetMapping(trans.get());
    line = std::make_unique<TLineObj>();
    // The font codes stand between BEGINCELL and the text. Cell 1 sets its size and bold
    // explicitly, since the codes of cell 0 would otherwise still apply to it.
    const auto cell = [&](int i, std::int32_t points, bool bold) {
        line->AddCode(std::make_unique<TCodeIntegerObj>(IntegerKind::BEGINCELL, i));
        line->AddCode(std::make_unique<TCodeIntegerObj>(IntegerKind::FONTSIZE, points));
        line->AddCode(std::make_unique<TCodeBooleanObj>(BooleanKind::BOLD, bold));
        line->AddCode(std::make_unique<TCodeStrObj>(StrKind::TextRun, "aaaa bbbb"));
        line->AddCode(std::make_unique<TCodeIntegerObj>(IntegerKind::ENDCELL, i));
    };
    cell(0, 2 * size, true);
    cell(1, size, false);
    // Measuring switches fonts along the way; these two copies are compared afterwards to show
    // that neither the canvas font nor the document's settings keep a trace of it.
    const CanvasFont before = trans->GetCanvas().Font();
    const TSettingsRec settings = doc->Settings;

    bool overflow = false;
    auto row = TDivCalcObj().WrapTableLine(*doc, *line, overflow, table.get());
    ASSERT_TRUE(row);
    // At double size "aaaa" takes 8 of the 9 character widths and the whole text 18, so it breaks
    // at the blank. Cell 1 needs exactly 9 and stays on one line.
    EXPECT_EQ(CellLines(*row, 0), (std::vector<std::string>{"aaaa", "bbbb"}));
    EXPECT_EQ(CellLines(*row, 1), (std::vector<std::string>{"aaaa bbbb"}));
    const TCodeWrapObj* wrapped = nullptr;
    for (const auto& c : row->Codes())
        if (IsObjOfClass<TCodeWrapObj>(c.get()))
            wrapped = static_cast<const TCodeWrapObj*>(c.get());
    ASSERT_NE(wrapped, nullptr);
    // 2 x 4 x 0.21169 is about 1.6935 cm. Bold adds nothing to the width here.
    EXPECT_NEAR(wrapped->SegmentWidth(0), 2 * 4 * kChar, 1e-4) << "four characters, twice as wide";
    EXPECT_TRUE(trans->GetCanvas().Font() == before) << "the font in force comes back";
    EXPECT_TRUE(doc->Settings == settings);
}

TEST_F(WrapTest, WrappingInPlaceGivesTheSameRowAsTheWrappedCopy) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, std::uint8_t>> cells;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {"wrapped cells",
         {{5, CellTyp::LeftCell}, {20, CellTyp::LeftCell}},
         {"en lang tekst", "a_b"}},
        {"overflowing number",
         {{6.5, CellTyp::RightCell}, {10, CellTyp::LeftCell}},
         {"1.234.567,89", "kort"}},
        {"fitting row", {{10, CellTyp::LeftCell}}, {"kort"}},
    };
    for (const auto& c : cases) {
        bool copyOverflow = false;
        auto copy = Wrap(c.cells, c.texts, copyOverflow);
        auto before = CloneAs(*line);
        // Starts as the opposite of the expected value, so a call that never sets it fails the
        // comparison.
        bool overflow = !copyOverflow;
        // The last argument false asks only for the answer: whether the row would change and
        // whether a number overflows. The line itself must stay equal to the clone taken before.
        const bool changes =
            TDivCalcObj().WrapTableLineInPlace(*doc, *line, overflow, table.get(), false);
        EXPECT_EQ(changes, copy != nullptr) << c.what;
        EXPECT_EQ(overflow, copyOverflow) << c.what;
        EXPECT_TRUE(line->IsEqual(before.get())) << c.what << ": only measured";
        overflow = !copyOverflow;
        // Without that argument the same call changes the line, and must report the same as the
        // measuring call did.
        EXPECT_EQ(TDivCalcObj().WrapTableLineInPlace(*doc, *line, overflow, table.get()), changes)
            << c.what;
        EXPECT_EQ(overflow, copyOverflow) << c.what;
        // When there is no copy the row fitted, and the line must still equal its state before the
        // call.
        EXPECT_TRUE(line->IsEqual(copy ? copy.get() : before.get())) << c.what;
    }
}

}  // namespace
}  // namespace lyro
