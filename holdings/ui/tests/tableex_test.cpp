// The grid under the table manager, offscreen, used as a person would: a three-level sheet
// with a wrapped header, the plus glyph, Enter to edit, a refused value, resizing and the
// remembered position.
#include "holdings/ui/tableex.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "app/core/tablepos.h"
#include "app/core/testing/recording_services.h"
#include "app/ui/testing/uitest.h"
#include "domain/undergruppe.h"
#include "holdings/core/stdcells.h"
#include "holdings/core/tablemanager.h"

namespace lyro::holdings {
namespace {

using testing::ScriptedMessageService;

// A row record the sheet binds: a price and a share in percent.
struct Row {
    std::string name;
    int level = 0;
    double price = 0;
    double share = 0;
};

// A form with one grid filling it, built in the calling order every table follows.
struct SheetForm {
    QWidget form;
    TOvcTableEx* grid = new TOvcTableEx(&form);
    TTableManager m;
    std::vector<Row> rows;
    bool filled = false;
    std::vector<int> toggled;

    explicit SheetForm(int lines = 0) {
        auto* layout = new QVBoxLayout(&form);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
        form.resize(520, 260);
        SetTableLook(grid, true);
        grid->OnResize = [this](TOvcTableEx*) {
            if (filled) m.FitColumns();
        };
        grid->Bind(m);
        m.AutoIndentContent = true;
        m.SetColCount(3);
        m.SetColWidths({1, 110, 75});
        m.SetColFixed(1);
        m.SetColFixed(2);
        m.SetColMinWidth(0, 120);
        m.OnClick = [this](TCell&, int row, int col) {
            if (col == 0) {
                toggled.push_back(row);
                m.ToggleSubLines(row);
            }
        };
        RegisterStdCells(m, &form);
        RegisterCellSet(m, &form);
        m.AddLineDef("HEAD", -1, {"STD_CELL_A"});
        m.AddLineDef("TOP", -1, {"STD_CELL_D", "CELL_Q", "CELL_K"});
        m.AddLineDef("SUB", -1, {"STD_CELL_E", "CELL_Q", "CELL_K"});
        m.AddLineDef("DEEP", -1, {"CELL_D", "STD_CELL_F", "STD_CELL_K"});
        if (lines == 0) {
            rows = {{"Danske Aktier A/S", 0, 412.5, 10},
                    {"Køb 2009", 1, 398.25, 5},
                    {"Delsalg marts", 2, 401, 2.5},
                    {"Delsalg maj", 2, 405.75, 2.5},
                    {"Salg 2009", 1, 420, 5},
                    {"Obligationer Nord", 0, 99.8, 50},
                    {"Køb januar", 1, 99.5, 25},
                    {"Renter", 2, 1.25, 0},
                    {"Investeringsbevis Global", 0, 1234.5, 40}};
        } else {
            for (int i = 0; i < lines; ++i)
                rows.push_back({"Papir " + std::to_string(i), 0, 100.0 + i, 1});
        }
        Fill();
        form.show();
        lyro::testing::Settle();
    }

    void Fill() {
        m.SetAllowRedraw(false);
        m.ClearLines();
        m.AddLine("HEAD", {"Værdipapir, køb og salg i indkomståret", "Kurs", "Andel i procent"}, 0,
                  {0});
        const char* defs[] = {"TOP", "SUB", "DEEP"};
        for (Row& r : rows)
            m.AddLine(defs[r.level], {r.name, TCellPtr(&r.price), TCellPtr(&r.share)}, r.level,
                      {100 + r.level});
        m.CollapseAll();
        m.FitColumns();
        m.SetAllowRedraw(true);
        filled = true;
    }

    QPoint CellPoint(int line, int col, int dx, int dy) const {
        const QRect r = grid->visualRect(grid->model()->index(line - 1, col));
        return r.topLeft() + QPoint(dx, dy);
    }
    void Click(int line, int col, int dx = 40, int dy = 5) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellPoint(line, col, dx, dy));
    }
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (int r = 0; r < grid->model()->rowCount(); ++r) shown.push_back(!grid->isRowHidden(r));
        return shown;
    }
};

TEST(SheetGrid, ThreeLevelsWrappedHeaderAndTheGlyphShowsDirectSubLines) {
    SheetForm s;
    EXPECT_EQ(s.grid->model()->rowCount(), 9);
    EXPECT_EQ(s.Shown(),
              (std::vector<bool>{true, false, false, false, false, true, false, false, true}));
    // The header wraps in its column and the header row grows with it.
    const int head = s.m.Line(0).RowHeight;
    EXPECT_GT(head, s.m.DefaultLineHeight());
    EXPECT_EQ(s.grid->horizontalHeader()->height(), head);
    // A click right of the glyph only makes the cell active; one on the glyph expands.
    s.Click(1, 0, 60);
    EXPECT_TRUE(s.toggled.empty());
    s.Click(1, 0, 2 + 5, 2 + 5);
    EXPECT_EQ(s.toggled, std::vector<int>{1});
    EXPECT_EQ(s.Shown(),
              (std::vector<bool>{true, true, false, false, true, true, false, false, true}));
    // The level-1 line with sub-lines shows its plus glyph, the top line its minus.
    EXPECT_EQ(s.m.PlanCellPaint(2, 0, {0, 0, 200, 19})->Glyph, TGlyph::Plus);
    EXPECT_EQ(s.m.PlanCellPaint(1, 0, {0, 0, 200, 19})->Glyph, TGlyph::Minus);
    // The glyph of a level-1 line is indented by 12.
    s.Click(2, 0, 60);
    s.Click(2, 0, 2 + 12 + 5, 2 + 5);
    EXPECT_EQ(s.toggled, (std::vector<int>{1, 2}));
    EXPECT_EQ(s.Shown(),
              (std::vector<bool>{true, true, true, true, true, true, false, false, true}));
    lyro::testing::SaveShot(&s.form, "holdings_sheet");
}

TEST(SheetGrid, EnterEditsReturnStoresARefusedValueKeepsTheEditor) {
    ScriptedMessageService messages;
    app::ScopedMessageService scoped(&messages);
    SheetForm s;
    s.grid->setFocus();
    s.grid->SetActiveCell(1, 1);  // CELL_Q of the first line
    QTest::keyClick(s.grid, Qt::Key_Return);
    ASSERT_TRUE(s.grid->Editing());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "1234,5");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(s.grid->Editing());
    EXPECT_EQ(s.rows[0].price, 1234.5);
    EXPECT_EQ(s.grid->model()->index(0, 1).data().toString(), QStringLiteral("1.234,50"));

    // The share: 150 is refused, the editor stays with the value the user typed.
    s.grid->SetActiveCell(1, 2);
    QTest::keyClick(s.grid, Qt::Key_Return);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "150");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(s.grid->Editing());
    EXPECT_EQ(s.rows[0].share, 10);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Celleværdien er en procentsats og må ikke overstige 100%"});
    lyro::testing::SaveShot(&s.form, "holdings_sheet_refused");
    EXPECT_FALSE(s.grid->StopEditing(true));
    EXPECT_TRUE(s.grid->Editing());
    EXPECT_TRUE(s.grid->StopEditing(false));  // dropped
    lyro::testing::Settle();
    EXPECT_FALSE(s.grid->Editing());
    EXPECT_EQ(s.rows[0].share, 10);
    // A read-only cell does not open on Enter.
    s.grid->SetActiveCell(1, 0);
    QTest::keyClick(s.grid, Qt::Key_Return);
    EXPECT_FALSE(s.grid->Editing());
}

TEST(SheetGrid, AResizeAndAScrollBarRefitTheStretchingColumn) {
    SheetForm s;
    const int client = s.grid->ClientWidth();
    EXPECT_EQ(s.grid->columnWidth(0), std::max(client - 185 - 1, 120));
    s.form.resize(700, 260);
    lyro::testing::Settle();
    EXPECT_EQ(s.grid->columnWidth(0), s.grid->ClientWidth() - 186);
    EXPECT_EQ(s.m.LastFitWidth(), s.grid->ClientWidth());
    // Expanding everything in a low grid brings the vertical scroll bar: the columns refit.
    s.form.resize(700, 120);
    lyro::testing::Settle();
    const int wide = s.m.LastFitWidth();
    for (int line = 1; line < s.m.LineCount(); ++line)
        if (s.m.Line(line).Level() == 0) s.m.ExpandLine(line, true);
    EXPECT_LT(s.m.LastFitWidth(), wide);
    EXPECT_EQ(s.grid->columnWidth(0), s.m.LastFitWidth() - 186);
}

TEST(SheetGrid, TheActiveCellShowsWhetherTheGridHasTheKeys) {
    SheetForm s;
    auto* other = new QLineEdit(&s.form);
    s.form.layout()->addWidget(other);
    s.form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.form));
    s.grid->setCurrentIndex(s.grid->model()->index(0, 1));
    other->setFocus(Qt::TabFocusReason);
    lyro::testing::Settle();
    const QRect cell = s.grid->visualRect(s.grid->currentIndex());
    const auto shown = [&] { return s.grid->viewport()->grab(cell).toImage(); };
    const QImage without = shown();
    // Tab into the grid: the active cell gets a dotted frame.
    s.grid->setFocus(Qt::TabFocusReason);
    lyro::testing::Settle();
    ASSERT_TRUE(s.grid->hasFocus());
    const QImage with = shown();
    EXPECT_NE(with, without);
    lyro::testing::SaveShot(&s.form, "SheetGrid_active_cell_focused");
    // Leaving the grid takes the frame away again.
    other->setFocus(Qt::TabFocusReason);
    lyro::testing::Settle();
    EXPECT_EQ(shown(), without);
}

TEST(SheetGrid, RememberedPositionIsClampedToTheLines) {
    SheetForm s(11);  // the header and 11 lines: 12 lines
    THuskTabObj pos;
    pos.TopRow = 1;
    pos.CurRow = 40;
    pos.CurCol = 1;
    app::RestoreTablePos(s.m, true, pos);
    EXPECT_EQ(pos.CurRow, 11);
    EXPECT_EQ(s.grid->ActiveRow(), 11);
    EXPECT_EQ(s.grid->ActiveCol(), 1);
    EXPECT_TRUE(s.grid->AllowRedraw());
    EXPECT_EQ(s.grid->LeftCol(), 0);
    // Without remembering: the header row, which holds no active cell.
    app::RestoreTablePos(s.m, false, pos);
    EXPECT_EQ(s.grid->ActiveRow(), 0);
    EXPECT_FALSE(s.grid->currentIndex().isValid());
}

}  // namespace
}  // namespace lyro::holdings
