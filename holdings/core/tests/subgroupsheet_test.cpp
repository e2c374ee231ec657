// The subgroup editor's rules: the sheet built from the customer's subgroups, insert with the
// lowest free id and the limit of ten, delete with the question and the in-use check, and the
// write-back that replaces the customer's subgroups.
#include "holdings/core/subgroupsheet.h"

#include <gtest/gtest.h>

#include "app/core/testing/recording_services.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/paper_checks.h"
#include "domain/undergruppe.h"
#include "holdings/testing/fakegrid.h"

namespace lyro::holdings {
namespace {

using testing::FakeGrid;
using testing::ScriptedMessageService;

int kSubgroupForm = 0;

// Member order matters: messages comes before scoped, which holds its address, and sheet comes
// last so that it goes first. The manager m sits in a base class and therefore outlives the sheet
// built on it.
struct SubgroupSheet : ::testing::Test, testing::FakeGridTable {
    ScriptedMessageService messages;
    app::ScopedMessageService scoped{&messages};
    std::unique_ptr<TKunde> customer = testing::CustomerBuilder().Build();
    std::unique_ptr<TSubgroupSheet> sheet;

    void SetUp() override { sheet = std::make_unique<TSubgroupSheet>(m, &kSubgroupForm); }
    // Fills the customer, not the sheet, so the tests call it before LoadSubgroups.
    void AddSubgroup(std::int32_t id, const std::string& name, std::uint8_t selected) {
        auto g = customer->NewUndergruppe();
        g->GruppeId = id;
        g->Navn = name;
        g->Valgt = selected;
        customer->AddUndergruppe(std::move(g));
    }
    // Reads the sheet's rows while Stored reads the customer, so the two differ as long as edits
    // are not written back.
    std::vector<std::int32_t> Ids() const {
        std::vector<std::int32_t> out;
        for (const auto& r : sheet->Rows()) out.push_back(r->Id);
        return out;
    }
    // (id, name, selected) of the customer's subgroups in list order.
    std::vector<std::tuple<std::int32_t, std::string, int>> Stored() const {
        std::vector<std::tuple<std::int32_t, std::string, int>> out;
        for (int i = 0; i < customer->UndergruppeCount(); ++i) {
            const TUndergruppeObj* g = customer->GetUndergruppe(i);
            // The tuple takes Valgt as an int, so a failing comparison prints 0 or 1 instead of a
            // control character.
            out.emplace_back(g->GruppeId, g->Navn, g->Valgt);
        }
        return out;
    }
};

TEST_F(SubgroupSheet, EmptyCustomerShowsHeadAndEmptyLineAndNoDelete) {
    sheet->LoadSubgroups(*customer);
    // With no subgroups a blank line follows the head. It has no Data, and that is what makes
    // DeleteLine return false below without asking.
    ASSERT_EQ(m.LineCount(), 2);
    EXPECT_EQ(Texts(0), (std::vector<std::string>{"Antal", "Tekst"}));
    EXPECT_EQ(m.Line(1).LineDef->Name, "LINE_C");
    EXPECT_EQ(m.Line(1).Data, nullptr);
    EXPECT_FALSE(sheet->DeleteEnabled());
    EXPECT_FALSE(sheet->DeleteLine(1, *customer));  // no record: no question
    EXPECT_TRUE(messages.Messages.empty());
}

TEST_F(SubgroupSheet, LoadsInListOrderAndEditsNamesInPlace) {
    AddSubgroup(3, "Udland", 0);
    AddSubgroup(1, "Danske", 1);
    sheet->LoadSubgroups(*customer);
    ASSERT_EQ(m.LineCount(), 3);
    // Danske was added second but stands first, so the lines do not follow the order of adding.
    // The first column is a running number: Udland has id 3 and shows 2.
    EXPECT_EQ(Texts(1), (std::vector<std::string>{"1", "Danske"}));
    EXPECT_EQ(Texts(2), (std::vector<std::string>{"2", "Udland"}));
    EXPECT_EQ(m.Line(2).Data, sheet->Rows()[1].get());
    EXPECT_FALSE(m.Line(1).Cells[1]->CellDef->ReadOnly());
    EXPECT_TRUE(sheet->DeleteEnabled());
    // The grid writes the bound name; the sheet's row is what OK stores.
    *std::get<std::string*>(m.Line(2).Cells[1]->Data) = "  Udenlandske ";
    // Writing back trims the name, "  Udenlandske " to "Udenlandske", and keeps the id 3 and the
    // selection 0 of the row.
    sheet->WriteBack(*customer);
    EXPECT_EQ(Stored(), (std::vector<std::tuple<std::int32_t, std::string, int>>{
                            {1, "Danske", 1}, {3, "Udenlandske", 0}}));
}

TEST_F(SubgroupSheet, InsertTakesLowestFreeIdAndRefusesTheEleventh) {
    sheet->LoadSubgroups(*customer);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(sheet->Insert());
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{1, 2, 3}));
    messages.Script({mrYes});
    EXPECT_TRUE(sheet->DeleteLine(2, *customer));  // the row with id 2
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{1, 3}));
    ASSERT_TRUE(sheet->Insert());
    // The freed id 2 is reused, but the new row goes to the end: it has id 2 and shows the running
    // number 3.
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{1, 3, 2}));
    EXPECT_EQ(Texts(3), (std::vector<std::string>{"3", ""}));
    while (sheet->Rows().size() < 10) ASSERT_TRUE(sheet->Insert());
    // Drops the delete question asked above, so that the texts compared below come from the
    // refused insert alone.
    messages.Messages.clear();
    EXPECT_FALSE(sheet->Insert());
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Der kan maksimalt oprettes 10 undergrupper."});
    EXPECT_EQ(messages.Messages[0].Buttons, mbOKCancel);
    EXPECT_EQ(sheet->Rows().size(), 10u);
    // Ten rows and the head; the blank line of the empty sheet is gone.
    EXPECT_EQ(m.LineCount(), 11);
}

TEST_F(SubgroupSheet, DeleteAsksAndKeepsASubgroupInUse) {
    AddSubgroup(1, "A", 1);
    AddSubgroup(2, "B", 1);
    static_cast<TAktie&>(testing::ShareOf(*customer, "DK0010274414").Noteret(nsNoteret))
        .UndergruppeId = 2;
    sheet->LoadSubgroups(*customer);
    const struct {
        int line;
        int answer;
        bool removed;
        std::vector<std::string> texts;
        std::vector<std::int32_t> ids;
    } cases[] = {
        {2, mrNo, false, {"Ønsker du at slette den valgte specifikationslinie?"}, {1, 2}},
        {2,
         mrYes,
         false,
         {"Ønsker du at slette den valgte specifikationslinie?",
          "Den valgte undergruppe kan ikke slettes, da den bliver benyttet af aktien med "
          "ISIN-koden: DK0010274414."},
         {1, 2}},
        {0, mrYes, false, {}, {1, 2}},  // the head carries no record
        {1, mrYes, true, {"Ønsker du at slette den valgte specifikationslinie?"}, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        messages.Messages.clear();
        // The head case gets a yes as well, so its false result and empty texts come from the
        // missing record and not from the answer.
        messages.Script({c.answer});
        EXPECT_EQ(sheet->DeleteLine(c.line, *customer), c.removed);
        EXPECT_EQ(messages.Texts(), c.texts);
        EXPECT_EQ(Ids(), c.ids);
        EXPECT_EQ(m.LineCount(), 1 + static_cast<int>(c.ids.size()));
    }
    EXPECT_EQ(customer->UndergruppeCount(), 2);  // nothing stored before OK
}

TEST_F(SubgroupSheet, WriteBackReplacesAllSortedByNameKeepingEmptyNames) {
    AddSubgroup(1, "Gammel", 0);
    AddSubgroup(4, "Slettes", 1);
    sheet->LoadSubgroups(*customer);
    messages.Script({mrYes});
    ASSERT_TRUE(sheet->DeleteLine(2, *customer));
    ASSERT_TRUE(sheet->Insert());  // id 2, empty name
    ASSERT_TRUE(sheet->Insert());  // id 3
    *std::get<std::string*>(m.Line(3).Cells[1]->Data) = "Aktier";
    sheet->WriteBack(*customer);
    // The rows stand as 1, 2, 3 in the sheet but are stored by name: "" before "Aktier" before
    // "Gammel". Inserted rows start unselected.
    EXPECT_EQ(Stored(), (std::vector<std::tuple<std::int32_t, std::string, int>>{
                            {2, "", 0}, {3, "Aktier", 0}, {1, "Gammel", 0}}));
    EXPECT_EQ(customer->IndexOfUndergruppe(4), -1);
}

}  // namespace
}  // namespace lyro::holdings
