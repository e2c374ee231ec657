// The standard cell sets: what they register and the date and percentage checks.
#include "holdings/core/stdcells.h"

#include <gtest/gtest.h>

#include "app/core/testing/recording_services.h"
#include "holdings/testing/fakegrid.h"

namespace lyro::holdings {
namespace {

using testing::FakeGrid;
using testing::ScriptedMessageService;

// Only the address is handed to the registrations; the tests never read the number.
int kSetForm = 0;

// Both cell sets are registered in the one manager m, and the line definitions mix cells of both.
// The message service is declared before its scope object, so it outlives it when the fixture is
// destroyed.
struct CellSet : ::testing::Test, testing::FakeGridTable {
    ScriptedMessageService messages;
    app::ScopedMessageService scoped{&messages};
    void SetUp() override {
        m.SetColCount(2);
        RegisterStdCells(m, &kSetForm);
        RegisterCellSet(m, &kSetForm);
        // Line definitions refer to cells by name, which is why they follow both registrations.
        m.AddLineDef("HEAD", -1, {"STD_CELL_A"});
        m.AddLineDef("PCT", -1, {"STD_CELL_D", "CELL_K"});
        m.AddLineDef("DATE", -1, {"STD_CELL_D", "CELL_L"});
        m.AddLineDef("NONNEG", -1, {"STD_CELL_D", "STD_CELL_C"});
        m.SetAllowRedraw(true);
        // The heading takes row 0, so the line a test adds is row 1, and its value is in column 1.
        // That is the cell meant by the (1, 1) in the tests below.
        m.AddLine("HEAD", {"Overskrift"}, 0, {0});
    }
};

TEST_F(CellSet, RegistersEveryDefinitionInOrderWithItsSettings) {
    // Both registrations add to the same manager, so their counts add up to 38. A cell added to
    // either set changes this sum.
    EXPECT_EQ(m.CellDefCount(), 14 + 24);
    const struct {
        const char* name;
        TCellStyle type;
        bool readOnly;
        int align;
        TCellDataType data;
        int decimals;
        const char* mask;
        TColor color, font;
        bool thousands;
    } rows[] = {
        {"STD_CELL_A", csStatic, true, taLeft, dtInteger, 2, "", clActiveCaption, clCaptionText,
         true},
        {"STD_CELL_C", csPicture, false, taRight, dtDouble, 0, "iiiiiiiii", clWindow, clWindowText,
         true},
        {"STD_CELL_H", csSubSpec, true, taRight, dtDouble, 0, "", clBtnFace, clBtnText, true},
        {"STD_CELL_N", csPicture, true, taRight, dtDouble, 0, "", clBtnShadow, clCaptionText, true},
        {"CELL_C", csCheckBox, true, taCenter, dtInteger, 2, "", clBtnFace, clBtnText, true},
        {"CELL_T", csSubSpec, true, taRight, dtText, 2, "", clBtnFace, clBtnText, false},
        {"CELL_E", csPicture, true, taRight, dtInteger, 2, "", clBtnFace, clBtnText, false},
        {"CELL_L", csPicture, false, taLeft, dtDate, 2, "dd/mm/yyyy", clWindow, clWindowText, true},
        {"CELL_M", csPicture, false, taRight, dtDouble, 0, "iii,iii,iii,iii", clWindow,
         clWindowText, true},
        {"CELL_O", csPicture, false, taRight, dtDouble, 3, "999.999", clWindow, clWindowText, true},
        {"CELL_U", csPicture, false, taRight, dtDouble, 5, "99,999,999.99999", clWindow,
         clWindowText, true},
        {"CELL_K2", csPicture, false, taRight, dtDouble, 2, "999.99", clWindow, clWindowText, true},
        {"CELL_X", csStatic, true, taLeft, dtInteger, 2, "", RGB(170, 170, 170), clBtnText, true},
    };
    for (const auto& r : rows) {
        const TCellDef& d = m.FindCellDef(r.name);
        EXPECT_EQ(d.CellType(), r.type) << r.name;
        EXPECT_EQ(d.ReadOnly(), r.readOnly) << r.name;
        EXPECT_EQ(d.Alignment(), r.align) << r.name;
        EXPECT_EQ(d.DataType(), r.data) << r.name;
        EXPECT_EQ(d.Decimals(), r.decimals) << r.name;
        EXPECT_EQ(d.GetPictureMask(), r.mask) << r.name;
        // The input length follows the mask, separators included: "dd/mm/yyyy" allows 10
        // characters and "999.99" allows 6. A cell without a mask has 0.
        EXPECT_EQ(d.GridCell().MaxLength, static_cast<int>(std::string(r.mask).size())) << r.name;
        EXPECT_EQ(d.Color, r.color) << r.name;
        EXPECT_EQ(d.Font.Color, r.font) << r.name;
        EXPECT_EQ(d.ThousandSeparator, r.thousands) << r.name;
    }
    EXPECT_EQ(m.FindCellDef("STD_CELL_G").ButtonPosition, 1);
    EXPECT_EQ(m.FindCellDef("CELL_T").ButtonPosition, 0);
    // CELL_K2 has an exit handler and CELL_K has none. The percentage test below uses CELL_K, so
    // its refusals do not depend on OnExit.
    EXPECT_TRUE(m.FindCellDef("CELL_K2").OnExit);
    EXPECT_FALSE(m.FindCellDef("CELL_K").OnExit);
    // Twice for one manager: the duplicate name.
    EXPECT_THROW(RegisterStdCells(m, &kSetForm), ETableManager);
    // The second set fails at CELL_A, the first name already taken. The exception is caught by
    // hand because its text is checked too; FAIL ends the test if nothing is thrown.
    try {
        RegisterCellSet(m, &kSetForm);
        FAIL();
    } catch (const ETableManager& e) {
        EXPECT_EQ(e.Message(), "Der eksisterer allerede en celledefinition med navnet \"CELL_A\"");
    }
}

// The rows build on each other. The line holds a pointer to pct, so an accepted text writes
// straight into it, and 12,5 is the last one accepted. Each refused row must therefore still find
// 12.5, and a reordering changes the expected values.
TEST_F(CellSet, PercentagesAbove100BelowZeroOrNoNumberAreRefused) {
    const std::string message = "Celleværdien er en procentsats og må ikke overstige 100%";
    double pct = 50;
    m.AddLine("PCT", {"Andel", TCellPtr(&pct)}, 0, {0});
    const struct {
        const char* text;
        bool stored;
        double value;
    } cases[] = {{"100", true, 100},      {"0", true, 0},      {"12,5", true, 12.5},
                 {"100,01", false, 12.5}, {"-1", false, 12.5}, {"", false, 12.5},
                 {"abc", false, 12.5}};
    for (const auto& c : cases) {
        messages.Messages.clear();
        EXPECT_EQ(m.StoreEditText(1, 1, c.text), c.stored) << c.text;
        EXPECT_EQ(pct, c.value) << c.text;
        if (c.stored) {
            EXPECT_TRUE(messages.Messages.empty()) << c.text;
        } else {
            // An assertion that stops the test, since the lines below index the first message.
            ASSERT_EQ(messages.Messages.size(), 1u) << c.text;
            EXPECT_EQ(messages.Messages[0].Text, message);
            EXPECT_EQ(messages.Messages[0].Type, mtError);
            EXPECT_EQ(messages.Messages[0].Buttons, mbOK);
            EXPECT_EQ(messages.Messages[0].Owner, nullptr);  // the main window
        }
    }
}

// A text that is no date is refused with one message, and the cell keeps showing the old date. A
// valid one is stored silently.
TEST_F(CellSet, AnInvalidDateIsReportedAndTheValueKept) {
    TGridDate date{GridDateFromDmy(1, 2, 2009)};
    m.AddLine("DATE", {"Dato", TCellPtr(&date)}, 0, {0});
    EXPECT_EQ(m.GetCellText(m.GetCell(1, 1)), "01-02-2009");
    EXPECT_FALSE(m.StoreEditText(1, 1, "32-13-2009"));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Den angivne dato er ugyldig."});
    EXPECT_EQ(m.GetCellText(m.GetCell(1, 1)), "01-02-2009");
    // Emptied here so that the next check sees only what the valid date causes. The last
    // expectation relies on this too: its single message must come from 30-12-1899 alone.
    messages.Messages.clear();
    EXPECT_TRUE(m.StoreEditText(1, 1, "15-03-2009"));
    EXPECT_TRUE(messages.Messages.empty());
    EXPECT_EQ(m.GetCellText(m.GetCell(1, 1)), "15-03-2009");
    // Not after 30-12-1899: told, but the check does not refuse it.
    EXPECT_TRUE(m.StoreEditText(1, 1, "30-12-1899"));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Den angivne dato er ugyldig."});
}

// Zero is the lowest value accepted. After the refused -3 the variable still holds 5, so the check
// comes before the write.
TEST_F(CellSet, TheLowestValueOfANonNegativeCell) {
    double v = 5;
    m.AddLine("NONNEG", {"Antal", TCellPtr(&v)}, 0, {0});
    EXPECT_FALSE(m.StoreEditText(1, 1, "-3"));
    EXPECT_EQ(v, 5);
    EXPECT_TRUE(m.StoreEditText(1, 1, "0"));
    EXPECT_EQ(v, 0);
}

// The same form address is passed for both managers and must not make them share an event object.
// Each returned object points back to the manager it was registered for. The set also registers
// here without the standard cells.
TEST(CellSets, EachManagerOwnsItsOwnEventObject) {
    FakeGrid g1, g2;
    // Declared after the grids, so the managers are destroyed first, while the grids they point to
    // still exist.
    TTableManager m1, m2;
    m1.SetOvcTable(&g1);
    m2.SetOvcTable(&g2);
    TTabManEventsPctval& e1 = RegisterCellSet(m1, &kSetForm);
    TTabManEventsPctval& e2 = RegisterCellSet(m2, &kSetForm);
    EXPECT_NE(&e1, &e2);
    EXPECT_EQ(e1.Manager, &m1);
    EXPECT_EQ(e2.Manager, &m2);
}

}  // namespace
}  // namespace lyro::holdings
