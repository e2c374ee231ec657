// The manager's model: its errors, definitions, lines, sub-lines, fitting and cell texts.
#include "holdings/core/tablemanager.h"

#include <gtest/gtest.h>

#include <functional>

#include "holdings/testing/fakegrid.h"

namespace lyro::holdings {
namespace {

using testing::FakeGrid;
using testing::FixedMeasurer;

int kModelForm = 0;  // stands in for the window that owns the editors
const TFieldOwner form = &kModelForm;

std::unique_ptr<TCellDef> ModelDef(const std::string& name, TCellStyle type = csPicture,
                                   TCellDataType data = dtInteger) {
    auto d = std::make_unique<TCellDef>(name, form);
    d->SetCellType(type);
    if (type != csStatic && type != csSubSpec) d->SetDataType(data);
    return d;
}

// A bound manager of three columns with a static, an integer and a double definition and the
// line definitions HEAD (all static) and DATA (static, integer, double).
struct Sheet : testing::FakeGridTable {
    Sheet() {
        m.SetColCount(3);
        m.AddCellDef(ModelDef("TXT", csStatic));
        m.AddCellDef(ModelDef("INT", csPicture, dtInteger));
        m.AddCellDef(ModelDef("DBL", csPicture, dtDouble));
        m.AddLineDef("HEAD", -1, {"TXT"});
        m.AddLineDef("DATA", -1, {"TXT", "INT", "DBL"});
        m.SetAllowRedraw(true);
    }
    TLine& Text(const std::string& t, int level = 0) { return m.AddLine("HEAD", {t}, level, {0}); }
};

std::string RaisedBy(const std::function<void()>& f) {
    try {
        f();
    } catch (const ETableManager& e) {
        return e.Message();
    }
    return "(nothing raised)";
}

TEST(TableManager, EveryErrorByItsTriggerLeavesTheManagerAsItWas) {
    Sheet s;
    s.Text("head");
    std::int32_t i = 0;
    TTableManager unbound;
    const struct {
        const char* what;
        std::function<void()> act;
        const char* message;
    } cases[] = {
        {"no owner", [] { TCellDef d("X", nullptr); }, "OvcFieldOwner skal være assigned"},
        {"static made editable", [&] { s.m.FindCellDef("TXT").SetReadOnly(false); },
         "Celler af typen csSubSpec eller csStatic kan kun være read-only"},
        {"sub-spec made editable",
         [&] {
             auto d = ModelDef("SUB", csSubSpec);
             d->SetReadOnly(false);
         },
         "Celler af typen csSubSpec eller csStatic kan kun være read-only"},
        {"level without manager", [] { TLine(nullptr, nullptr).SetLevel(1); },
         "Der er ikke tilknyttet et Manager"},
        {"line definition without manager", [] { TLine(nullptr, nullptr).SetLineDef("DATA"); },
         "Der er ikke tilknyttet et Manager"},
        {"redraw without grid", [&] { unbound.SetAllowRedraw(true); },
         "OvcTable er ikke defineret"},
        {"same name, other case", [&] { s.m.AddCellDef(ModelDef("txt")); },
         "Der eksisterer allerede en celledefinition med navnet \"txt\""},
        {"unknown cell definition",
         [&] {
             s.m.AddLineDef("X", -1, {"TXT", "NONE"});
         },
         "Der findes ikke en TCellDef med navn \"NONE\""},
        {"unknown line definition", [&] { s.m.AddLine("NONE", {}, 0, {0}); },
         "Der findes ikke en TLineDef med navn \"NONE\""},
        {"cell beyond the lines", [&] { s.m.GetCell(1, 0); },
         "Ugyldige koordinater i kald til GetCell(). Række 1, Kolonne 0"},
        {"column beyond the cells", [&] { s.m.GetCell(0, 3); },
         "Ugyldige koordinater i kald til GetCell(). Række 0, Kolonne 3"},
        {"too many widths",
         [&] {
             s.m.SetColWidths({1, 2, 3, 4});
         },
         "Der er angivet for mange cellevidder i kald til \"SetColWidths\""},
        {"pointer for a static cell", [&] { s.m.AddLine("DATA", {TCellPtr(&i)}, 0, {0}); },
         "De angivne data i kolonne 0 er invalide for celletypen"},
        {"text for an integer cell",
         [&] {
             s.m.AddLine("DATA", {"a", "b"}, 0, {0});
         },
         "De angivne data i kolonne 1 er invalide for celletypen"},
        {"pointer of the wrong kind",
         [&] {
             s.m.AddLine("DATA", {"a", TCellPtr(&i), TCellPtr(&i)}, 0, {0});
         },
         "De angivne data i kolonne 2 er invalide for celletypen"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RaisedBy(c.act), c.message) << c.what;
        EXPECT_EQ(s.m.LineCount(), 1) << c.what;
        EXPECT_EQ(s.m.CellDefCount(), 3) << c.what;
        EXPECT_TRUE(s.m.FindCellDef("TXT").ReadOnly()) << c.what;
        EXPECT_EQ(s.m.ColProperty(0).Width, 50) << c.what;
    }
}

TEST(TableManager, NamesAreUniqueWithoutCaseButFoundExactly) {
    Sheet s;
    s.m.AddCellDef(ModelDef("CELL_A"));
    EXPECT_EQ(RaisedBy([&] { s.m.AddCellDef(ModelDef("cell_a")); }),
              "Der eksisterer allerede en celledefinition med navnet \"cell_a\"");
    EXPECT_EQ(RaisedBy([&] { s.m.FindCellDef("cell_a"); }),
              "Der findes ikke en TCellDef med navn \"cell_a\"");
    EXPECT_EQ(s.m.FindCellDef("CELL_A").Name(), "CELL_A");
    EXPECT_EQ(ModelDef("  SPACED ")->Name(), "SPACED");
}

TEST(TableManager, LineDefinitionsRepeatTheLastCellAndIgnoreExtraNames) {
    testing::FakeGridTable table;
    TTableManager& m = table.m;
    m.SetColCount(6);
    m.AddCellDef(ModelDef("A", csStatic));
    m.AddCellDef(ModelDef("B", csStatic));
    const TLineDef& one = m.AddLineDef("ONE", -1, {"A"});
    const TLineDef& many = m.AddLineDef("MANY", 30, {"A", "B", "A", "B", "A", "B", "A", "B"});
    ASSERT_EQ(one.CellDefs.size(), 6u);
    for (TCellDef* d : one.CellDefs) EXPECT_EQ(d->Name(), "A");
    EXPECT_EQ(many.CellDefs.size(), 6u);
    EXPECT_EQ(one.Height, 19);  // -1: the default line height
    EXPECT_EQ(many.Height, 30);
    // Two line definitions of one name: the first is found.
    m.AddLineDef("ONE", 40, {"B"});
    EXPECT_EQ(&m.FindLineDef("ONE"), &one);
    // A new column count drops lines and line definitions, keeps the cell definitions.
    m.AddLine("ONE", {"x"}, 0, {0});
    m.SetColCount(2);
    EXPECT_EQ(m.LineCount(), 0);
    EXPECT_THROW(m.FindLineDef("ONE"), ETableManager);
    EXPECT_EQ(m.CellDefCount(), 2);
}

TEST(TableManager, LinesTakeTheirValuesTagsAndParents) {
    Sheet s;
    std::int32_t n = 1234567;
    double d = 0.125;
    s.Text("head");
    TLine& a = s.m.AddLine("DATA", {std::int64_t{0}, TCellPtr(&n), TCellPtr(&d)}, 0, {7, 8});
    TLine& b = s.m.AddLine("DATA", {"kun tekst"}, 1, {5});
    std::string pointed = "fra peger";
    TLine& c = s.m.AddLine("DATA", TPointerList({TCellPtr(&pointed)}), 2, {});
    EXPECT_EQ(s.m.GetCellText(*a.Cells[0]), "0");  // the integer 0 as text
    EXPECT_EQ(s.m.GetCellText(*a.Cells[1]), "1.234.567");
    EXPECT_EQ(s.m.GetCellText(*a.Cells[2]), "0,13");
    EXPECT_EQ(a.Cells[0]->Tag, 7);
    EXPECT_EQ(a.Cells[2]->Tag, 8);                // the last tag for the rest
    EXPECT_EQ(s.m.GetCellText(*b.Cells[1]), "");  // no value given: empty
    EXPECT_EQ(b.Cells[2]->Tag, 5);
    EXPECT_EQ(s.m.GetCellText(*c.Cells[0]), "fra peger");
    EXPECT_EQ(b.Parent, &a);
    EXPECT_EQ(c.Parent, &b);
    EXPECT_EQ(a.Parent, nullptr);
    pointed = "changed";
    EXPECT_EQ(s.m.GetCellText(*c.Cells[0]), "fra peger");  // copied into the line
    // Static texts are copied and cut at 255 characters.
    TLine& longText = s.m.AddLine("HEAD", {std::string(300, 'x')}, 0, {0});
    EXPECT_EQ(s.m.GetCellText(*longText.Cells[0]).size(), 255u);
}

TEST(TableManager, ALineTakesANewDefinition) {
    Sheet s;
    std::int32_t n = 7;
    TLine& line = s.m.AddLine("DATA", {"a", TCellPtr(&n)}, 0, {0});
    line.Cells[1]->Color = RGB(9, 9, 9);
    auto& shaded = s.m.AddCellDef(ModelDef("SHADED", csPicture, dtInteger));
    shaded.Color = clBtnShadow;
    shaded.SetReadOnly(true);
    s.m.AddLineDef("OTHER", -1, {"TXT", "SHADED"});
    line.SetLineDef("OTHER");
    EXPECT_EQ(line.LineDef, &s.m.FindLineDef("OTHER"));
    EXPECT_EQ(line.Cells[1]->CellDef, &shaded);
    EXPECT_EQ(line.Cells[1]->Color, clBtnShadow);
    EXPECT_TRUE(line.Cells[1]->ReadOnly);
    EXPECT_EQ(s.m.GetCellText(*line.Cells[1]), "7");  // the value stays bound
    EXPECT_THROW(line.SetLineDef("NONE"), ETableManager);
    EXPECT_EQ(line.LineDef, &s.m.FindLineDef("OTHER"));
}

TEST(TableManager, CellsByPositionAndRedrawSwitch) {
    testing::FakeGridTable table;
    TTableManager& m = table.m;
    m.SetAllowRedraw(true);
    EXPECT_THROW(m.GetCell(0, 0), ETableManager);  // empty sheet
    EXPECT_EQ(m.TryGetCell(0, 0), nullptr);
    m.AddCellDef(ModelDef("T", csStatic));
    m.AddLineDef("L", -1, {"T"});
    m.AddLine("L", {"a"}, 0, {0});
    m.AddLine("L", {"b"}, 0, {0});
    EXPECT_EQ(m.TryGetCell(2, 0), nullptr);  // the line count
    EXPECT_THROW(m.GetCell(2, 0), ETableManager);
    TCell* cell = m.TryGetCell(1, 2);
    ASSERT_NE(cell, nullptr);
    int r, c;
    m.FindCell(cell, r, c);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(c, 2);
    m.FindCell(nullptr, r, c);
    EXPECT_EQ(r, -1);
    // Repainting cells keeps the grid's redrawing as it was.
    m.InvalidateCells({cell, m.TryGetCell(0, 0)});
    EXPECT_EQ(table.grid.invalidated, (std::vector<std::pair<int, int>>{{1, 2}, {0, 0}}));
    EXPECT_TRUE(table.grid.redraw);
    m.SetAllowRedraw(false);
    EXPECT_EQ(m.TryGetCell(1, 0), nullptr);  // nothing while the redraw switch is off
    EXPECT_FALSE(table.grid.redraw);
    EXPECT_NO_THROW(m.GetCell(1, 0));
}

// A three-level sheet: 0 top, 1 a (level 1) with 2 a1, 3 a2 (level 2), 4 b (level 1) with
// 5 b1 (level 2), 6 second top, 7 c (level 1).
struct Levels : Sheet {
    Levels() {
        Text("head");
        const int levels[] = {0, 1, 2, 2, 1, 2, 0, 1};
        for (int l : levels) Text("line", l);
        // Row numbers above count the header as row 0, so shift by one.
    }
    std::vector<bool> Hidden() const {
        std::vector<bool> h;
        for (int r = 1; r < m.LineCount(); ++r) h.push_back(m.Line(r).Hidden);
        return h;
    }
    TGlyph Glyph(int row) const { return m.PlanCellPaint(row, 0, {0, 0, 100, 19})->Glyph; }
};

TEST(TableManager, CollapsingHidesAllDeeperLinesExpandingShowsDirectOnes) {
    Levels s;
    s.m.CollapseAll();
    EXPECT_EQ(s.Hidden(), (std::vector<bool>{false, true, true, true, true, true, false, true}));
    EXPECT_EQ(s.Glyph(1), TGlyph::Plus);
    s.m.ToggleSubLines(1);  // expand: the level-1 lines only
    EXPECT_EQ(s.Hidden(), (std::vector<bool>{false, false, true, true, false, true, false, true}));
    EXPECT_EQ(s.Glyph(1), TGlyph::Minus);
    EXPECT_EQ(s.Glyph(2), TGlyph::Plus);  // the level-1 lines with sub-lines show plus
    EXPECT_EQ(s.Glyph(5), TGlyph::Plus);
    s.m.ExpandLine(2, false);
    EXPECT_EQ(s.Glyph(2), TGlyph::Minus);
    s.m.ToggleSubLines(1);  // collapse: every deeper line
    EXPECT_EQ(s.Hidden(), (std::vector<bool>{false, true, true, true, true, true, false, true}));
    s.m.ExpandLine(1, true);  // all levels
    EXPECT_EQ(s.Hidden(),
              (std::vector<bool>{false, false, false, false, false, false, false, true}));
    s.m.GetCell(2, 0).Enabled = false;
    EXPECT_EQ(s.Glyph(2), TGlyph::DisabledMinus);
    s.m.ToggleSubLines(8);  // the last line: nothing
    EXPECT_TRUE(s.m.Line(8).Hidden);
    // The height the grid must show follows every change.
    long long shown = 0;
    for (int r = 1; r < s.m.LineCount(); ++r)
        if (!s.m.Line(r).Hidden) shown += s.m.Line(r).RowHeight;
    EXPECT_EQ(s.m.ShownRowsHeight(), shown);
    EXPECT_EQ(shown, 7 * 19);
    // The grid's redrawing is on again after each of them.
    EXPECT_TRUE(s.grid.redraw);
}

TEST(TableManager, FittingSharesTheClientWidthAndRespectsMinimumWidths) {
    Sheet s;
    s.m.SetColWidths({100, 75, 1});
    s.m.SetColFixed(0);
    s.m.SetColFixed(1);
    s.grid.clientWidth = 500;
    s.m.FitColumns();
    EXPECT_EQ(s.m.ColProperty(0).GridWidth, 100);
    EXPECT_EQ(s.m.ColProperty(1).GridWidth, 75);
    EXPECT_EQ(s.m.ColProperty(2).GridWidth, 500 - 176);
    EXPECT_EQ(s.m.LastFitWidth(), 500);
    s.m.SetColMinWidth(2, 400);
    s.m.FitColumns();
    EXPECT_EQ(s.m.ColProperty(2).GridWidth, 400);
    // Weights share the width; a hidden column stays out of it.
    Sheet t;
    t.grid.clientWidth = 500;
    t.m.SetColWidths({7, 1, 3});
    t.m.SetColHidden(0, true);
    EXPECT_FALSE(t.grid.redraw);  // until the next SetAllowRedraw (true)
    t.m.SetAllowRedraw(true);
    t.m.FitColumns();
    EXPECT_EQ(t.m.ColProperty(0).GridWidth, 7);
    EXPECT_EQ(t.m.ColProperty(1).GridWidth, (500 - 1) * 1 / 4);
    EXPECT_EQ(t.m.ColProperty(2).GridWidth, (500 - 1) * 3 / 4);
    // Column numbers outside the sheet are ignored.
    s.m.SetColFixed(9);
    s.m.SetColMinWidth(-1, 5);
}

TEST(TableManager, WrappedTextsGrowTheirRowsByFivePixels) {
    Sheet s;
    s.m.SetColWidths({100});
    s.m.SetColFixed(0);
    s.m.SetColFixed(1);
    s.m.SetColFixed(2);
    // 100 - 2 - 2 - 1 = 95 pixels: 15 characters a line.
    s.Text("kort");
    s.Text("en overskrift der er for lang til kolonnen");  // 43 characters: 3 lines
    s.m.FitColumns();
    EXPECT_EQ(s.m.Line(0).RowHeight, 19);  // one line + 5 is below the line height
    EXPECT_EQ(s.m.Line(1).RowHeight, 3 * FixedMeasurer::kLineHeight + 5);
    // A line with sub-lines reserves the glyph in its first column: level 0 x 12 + 12.
    s.Text("under", 1);
    s.m.FitColumns();
    EXPECT_EQ(s.m.Line(1).RowHeight, 4 * FixedMeasurer::kLineHeight + 5);
    // Without WordWrap the line definition's height.
    s.m.FindCellDef("TXT").WordWrap = false;
    s.m.FitColumns();
    EXPECT_EQ(s.m.Line(1).RowHeight, 19);
}

// Lines taken and added back: texts, data and parents as before, their own state fresh, the
// height of a static line kept while the widths and its level hold, a line showing a variable
// measured again, a line of another manager refused.
TEST(TableManager, TakenLinesComeBackWithTheirTextsAndKeptHeights) {
    Sheet s;
    s.m.SetColWidths({100});
    for (int c = 0; c < 3; ++c) s.m.SetColFixed(c);
    s.Text("head");
    TLine& wrapped = s.Text("en overskrift der er for lang til kolonnen");  // 3 lines
    int value = 5;
    s.m.AddLine("DATA", {std::string("tal"), TCellPtr(&value)}, 1, {0});
    s.m.FitColumns();
    wrapped.Data = &value;
    s.m.CollapseAll();
    ASSERT_TRUE(s.m.Line(2).Hidden);

    std::vector<std::unique_ptr<TLine>> taken = s.m.TakeLines();
    EXPECT_EQ(s.m.LineCount(), 0);
    ASSERT_EQ(taken.size(), 3u);
    for (auto& line : taken) {
        const int level = line->Level();
        s.m.AddTakenLine(std::move(line), level);
    }
    ASSERT_EQ(s.m.LineCount(), 3);
    EXPECT_EQ(&s.m.Line(1), &wrapped);
    EXPECT_EQ(s.m.GetCellText(*wrapped.Cells[0]), "en overskrift der er for lang til kolonnen");
    EXPECT_EQ(wrapped.Data, &value);
    EXPECT_FALSE(s.m.Line(2).Hidden);  // shown again, as a new line is
    EXPECT_EQ(s.m.Line(2).Parent, &wrapped);

    // The kept height is not measured again (a changed measure shows it) unless the widths
    // change; the line that shows a variable is.
    s.grid.measurer.lineHeight = 20;
    s.m.FitColumns();
    EXPECT_EQ(wrapped.RowHeight, 4 * FixedMeasurer::kLineHeight + 5);
    EXPECT_EQ(s.m.Line(2).RowHeight, 20 + 5);
    s.m.SetColWidths({101});
    s.m.FitColumns();
    EXPECT_EQ(wrapped.RowHeight, 4 * 20 + 5);

    // A line of another manager, or one whose definition is gone, is refused.
    Sheet other;
    other.Text("fremmed");
    std::vector<std::unique_ptr<TLine>> foreign = other.m.TakeLines();
    EXPECT_EQ(RaisedBy([&] { s.m.AddTakenLine(std::move(foreign[0]), 0); }),
              "Linjen tilhører ikke denne manager");
}

TEST(TableManager, ToggleRefitsOnlyWhenTheClientWidthChanged) {
    Levels s;
    s.m.CollapseAll();
    s.m.FitColumns();
    const int stretched = s.m.ColProperty(0).GridWidth;
    // Showing the lines brings the vertical scroll bar: the client width shrinks.
    s.grid.clientWidth = 383;
    s.m.ToggleSubLines(1);
    EXPECT_EQ(s.m.LastFitWidth(), 383);
    EXPECT_LT(s.m.ColProperty(0).GridWidth, stretched);
    const int pushes = s.grid.layoutPushes;
    s.m.ToggleSubLines(1);
    s.m.ToggleSubLines(1);
    EXPECT_EQ(s.m.LastFitWidth(), 383);
    // Two toggles, each one layout push (no refit).
    EXPECT_EQ(s.grid.layoutPushes, pushes + 2);
}

TEST(TableManager, CellTextsByDataType) {
    Sheet s;
    s.Text("head");
    std::int32_t i = -1234;
    double d = 0;
    std::uint8_t b = 1;
    TGridDate date{GridDateFromDmy(15, 3, 2009)}, none{0};
    TGridTime time{3600 * 9 + 60 * 5 + 7};
    std::string text = "fri tekst";
    auto cell = [&](TCellDataType type, int decimals, bool thousands, const std::string& mask,
                    TCellPtr p) {
        static int n = 0;
        auto def = ModelDef("C" + std::to_string(++n), csPicture, type);
        def->SetDecimals(decimals);
        def->ThousandSeparator = thousands;
        def->SetPictureMask(mask);
        TCell c;
        c.CellDef = def.get();
        c.Data = p;
        return s.m.GetCellText(c);
    };
    const struct {
        double value;
        int decimals;
        bool thousands;
        const char* text;
    } numbers[] = {
        {1234567.5, 2, true, "1.234.567,50"},
        {0.125, 2, true, "0,13"},
        {2.5, 0, true, "3"},
        {123456789012345.67, 2, true, "123.456.789.012.346,00"},
        {1234.5, 2, false, "1234,50"},
    };
    for (const auto& n : numbers) {
        d = n.value;
        EXPECT_EQ(cell(dtDouble, n.decimals, n.thousands, "", &d), n.text) << n.value;
    }
    EXPECT_EQ(cell(dtInteger, 2, true, "", &i), "-1.234");
    EXPECT_EQ(cell(dtInteger, 2, false, "", &i), "-1234");
    EXPECT_EQ(cell(dtBoolean, 0, true, "", &b), "True");
    EXPECT_EQ(cell(dtDate, 0, true, "dd/mm/yyyy", &date), "15-03-2009");
    EXPECT_EQ(cell(dtDate, 0, true, "dd/mm/yyyy", &none), "  -  -");
    EXPECT_EQ(cell(dtTime, 0, true, "hh:mm:ss", &time), "09:05:07");
    EXPECT_EQ(cell(dtText, 0, true, "", &text), "fri tekst");
}

TEST(TableManager, GridDatesCountDaysFrom1600) {
    EXPECT_EQ(GridDateFromDmy(1, 1, 1600), 0);
    EXPECT_EQ(GridDateFromDmy(2, 1, 1600), 1);
    for (const auto& [d, m, y] :
         {std::tuple{29, 2, 2000}, {31, 12, 1899}, {15, 3, 2009}, {1, 3, 1700}}) {
        int dd, mm, yy;
        ASSERT_TRUE(GridDateToDmy(GridDateFromDmy(d, m, y), dd, mm, yy));
        EXPECT_EQ(std::tie(dd, mm, yy), std::tie(d, m, y));
    }
    std::int32_t days = -1;
    const struct {
        const char* text;
        bool ok;
    } entries[] = {{"15-03-2009", true}, {"15/3/2009", true},   {"15032009", true},
                   {"  -  -    ", true}, {"32-13-2009", false}, {"29-02-2009", false},
                   {"15-03", false},     {"1x-03-2009", false}};
    for (const auto& e : entries) EXPECT_EQ(ParseGridDateText(e.text, days), e.ok) << e.text;
}

}  // namespace
}  // namespace lyro::holdings
