// The modified price table's rules: the sheet built from a paper's modified prices, edits kept
// in the rows until the write-back, and reloading.
#include "holdings/core/modipricesheet.h"

#include <gtest/gtest.h>

#include "domain/testing/customer_builder.h"
#include "domain/testing/paper_checks.h"
#include "domain/undergruppe.h"
#include "holdings/testing/fakegrid.h"

namespace lyro::holdings {
namespace {

using testing::Day;
using testing::FakeGrid;

// Exercises a price table whose lines are bound to the sheet's own rows and not to the share's
// records. Prepare fills the rows from the paper's list and builds the lines on them, an edit
// writes through a cell's pointer into a row, and WriteBack carries the rows to the list. Prepare
// must therefore run before a cell is read or written.
int kPriceForm = 0;

struct ModiPriceSheet : ::testing::Test, testing::FakeGridTable {
    // Must stay declared before share: members are initialised in declaration order, and share
    // refers to an object inside this customer.
    std::unique_ptr<TKunde> customer = testing::CustomerBuilder().Build();
    TAktie& share = testing::ShareOf(*customer, "DK0010274414").Noteret(nsNoteret);
    std::unique_ptr<TModiPriceSheet> sheet;

    void SetUp() override { sheet = std::make_unique<TModiPriceSheet>(m, &kPriceForm); }
    void AddPrice(double date, double price) {
        auto p = share.NewModifKurs();
        p->Dato = date;
        p->Kurs = price;
        share.AddModifKurs(std::move(p));
    }
    double& BoundPrice(int row) const { return *std::get<double*>(m.Line(row).Cells[1]->Data); }
    // Reads the share's own records, past the sheet, to show whether an edit has reached them.
    std::vector<double> Stored() const {
        std::vector<double> out;
        for (int i = 0; i < share.ModifKursCount(); ++i) out.push_back(share.GetModifKurs(i)->Kurs);
        return out;
    }
};

TEST_F(ModiPriceSheet, PaperWithoutPricesShowsHeadAndEmptyLine) {
    sheet->Prepare(*share.ModifKursList);
    ASSERT_EQ(m.LineCount(), 2);
    EXPECT_EQ(Texts(0), (std::vector<std::string>{"Dato", "Kurs"}));
    EXPECT_EQ(m.Line(1).LineDef->Name, "LINE_B");
    EXPECT_EQ(Texts(1), (std::vector<std::string>{"", ""}));
    // The empty line has no price behind it, so writing back must not create a record.
    sheet->WriteBack(*share.ModifKursList);
    EXPECT_EQ(share.ModifKursCount(), 0);
}

TEST_F(ModiPriceSheet, EditsStayInTheRowsUntilWrittenBack) {
    AddPrice(Day(2008, 12, 31), 101.5);
    AddPrice(Day(2009, 12, 31), 0);
    sheet->Prepare(*share.ModifKursList);
    ASSERT_EQ(m.LineCount(), 3);
    EXPECT_EQ(Texts(1), (std::vector<std::string>{"31-12-2008", "101,50"}));
    EXPECT_EQ(Texts(2), (std::vector<std::string>{"31-12-2009", "0,00"}));
    EXPECT_TRUE(m.Line(1).Cells[0]->CellDef->ReadOnly());  // the date cannot be edited
    EXPECT_FALSE(m.Line(1).Cells[1]->CellDef->ReadOnly());

    BoundPrice(2) = 1234.5;
    EXPECT_EQ(Texts(2)[1], "1.234,50");
    EXPECT_EQ(Stored(), (std::vector<double>{101.5, 0}));  // nothing stored before OK
    sheet->WriteBack(*share.ModifKursList);
    EXPECT_EQ(Stored(), (std::vector<double>{101.5, 1234.5}));
    EXPECT_EQ(share.GetModifKurs(1)->Dato, Day(2009, 12, 31));
}

TEST_F(ModiPriceSheet, ReloadingReplacesTheRowsAndRebindsTheLines) {
    AddPrice(Day(2008, 12, 31), 10);
    sheet->Prepare(*share.ModifKursList);
    BoundPrice(1) = 99;  // an edit that is thrown away by reloading
    AddPrice(Day(2009, 12, 31), 20);
    sheet->Prepare(*share.ModifKursList);
    ASSERT_EQ(sheet->Rows().size(), 2u);
    ASSERT_EQ(m.LineCount(), 3);
    // Comparing addresses shows that the lines follow the new rows; equal values alone could hide
    // a pointer to a replaced one.
    EXPECT_EQ(&BoundPrice(1), &sheet->Rows()[0]->Kurs);
    EXPECT_EQ(&BoundPrice(2), &sheet->Rows()[1]->Kurs);
    EXPECT_EQ(BoundPrice(1), 10);
    sheet->WriteBack(*share.ModifKursList);
    EXPECT_EQ(Stored(), (std::vector<double>{10, 20}));
}

}  // namespace
}  // namespace lyro::holdings
