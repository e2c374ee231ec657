// Print codes: replacement rules, code tables, and the expansion of header and footer cells
// read from their definition file.
#include "print/engine/headfoot/kode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "layout.h"
#include "print/engine/headfoot/printdlg.h"
#include "store/objstream/strmdsk.h"
#include "store/testing/tempdir.h"

namespace lyro {
namespace {

TEST(PrintKode, ApplyReplacesUpToTheLastExactOccurrence) {
    const struct {
        const char* text;
        const char* code;
        const char* replacement;
        const char* result;
        int count;
    } cases[] = {
        {"Dato: %Dato%", "%Dato%", "12-12-2026", "Dato: 12-12-2026", 1},
        {"%DATO%", "%Dato%", "x", "%DATO%", 0},                   // only another case: kept
        {"%DATO% %Dato%", "%Dato%", "x", "x x", 2},               // before an exact one: replaced
        {"%Dato% %DATO%", "%Dato%", "x", "x %DATO%", 1},          // after the last exact one: kept
        {"%Dato%%Dato%", "%Dato%", "%Dato%", "%Dato%%Dato%", 2},  // a value holding its code ends
        {"%LØBENUMMER% %Løbenummer%", "%Løbenummer%", "7", "7 7", 2},  // Danish letters fold
        {"uden koder", "%Dato%", "x", "uden koder", 0},
        {"%Dato%", "", "x", "%Dato%", 0},  // an empty code replaces nothing
        {"", "%Dato%", "x", "", 0},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        TKode kode("Dato", c.code, c.replacement);
        EXPECT_EQ(kode.Apply(text), c.count) << c.text;
        EXPECT_EQ(text, c.result) << c.text;
    }
}

TEST(PrintKode, ParserAppliesEveryEntryInOrder) {
    TKodeParser parser;
    parser.Add(std::make_unique<TKode>("Kundenavn 1", "%Kundenavn 1%", "%Kundenummer%"));
    parser.Add(std::make_unique<TKode>("Kundenummer", "%Kundenummer%", "4711"));
    std::string text = "%Kundenavn 1% / %Kundenummer%";
    EXPECT_EQ(parser.Parse(text), 3);  // the second entry also sees what the first put in
    EXPECT_EQ(text, "4711 / 4711");

    auto copy = CloneAs(parser);
    ASSERT_EQ(copy->Codes().Count(), 2);
    EXPECT_NE(copy->Codes().GetItem(0), parser.Codes().GetItem(0));
    EXPECT_STREQ(copy->Codes().GetItem(0)->ClassName(), "TKode");
    EXPECT_TRUE(copy->Codes().GetItem(1)->IsEqual(parser.Codes().GetItem(1)));
    EXPECT_FALSE(copy->Codes().GetItem(0)->IsEqual(parser.Codes().GetItem(1)));
    EXPECT_STREQ(copy->Codes().ClassName(), "TKodeList");
}

// The first bytes an object stores in a stream file (after the 268-byte header).
std::string StoredBytes(const testing::TempDir& dir, TObjStrmBase& obj, std::size_t n) {
    TStrmDskObj s;
    s.OpenWriteStrm(dir / "store.str");
    s.WriteHeaderStr("U");
    obj.Store(s);
    s.Close();
    std::ifstream in(dir / "store.str", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.substr(268, n);
}

std::string le16(int v) {
    return headfoot_test::le32(v).substr(0, 2);
}
// A tagged TObjString: its id and a 32-bit length.
std::string objString(const std::string& s) {
    return le16(112) + headfoot_test::le32(static_cast<std::int32_t>(s.size())) + s;
}

TEST(PrintKode, EntriesAndTablesStoreTheirStrings) {
    testing::TempDir dir;
    TKode kode("Dato", "%Dato%", "12-12-2026");
    const std::string entry =
        le16(11900) + objString("Dato") + objString("%Dato%") + objString("12-12-2026");
    EXPECT_EQ(StoredBytes(dir, kode, entry.size()), entry);
    TKodeParser parser;
    parser.Add(std::make_unique<TKode>("Dato", "%Dato%", "12-12-2026"));
    const std::string table = le16(11950) + le16(105) + le16(1) + entry;
    EXPECT_EQ(StoredBytes(dir, parser, table.size()), table);
}

// The parser of a test: a date and a customer name.
class TTestParser : public TPrtTextParser {
  public:
    void FillCodes() override {
        ++fills;
        Parser().Add(std::make_unique<TKode>("Dato", "%Dato%", "12-12-2026"));
        Parser().Add(std::make_unique<TKode>("Kundenavn 1", "%Kundenavn 1%", "Hansen"));
    }
    int fills = 0;

  private:
    friend class TPrtTextParser;
    using TPrtTextParser::TPrtTextParser;
};

class ExpandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dlg.FileName = dir / "PrnFood.dat";
        dlg.PrtCellsRemainPages.Items(4).Text = "Side %Side% af %Sider ialt% - %Dato%";
        dlg.PrtCellsPageOne.Items(0).Text = "%Kundenavn 1%";
        dlg.SaveToFile();
    }
    testing::TempDir dir;
    TPrintFooterDlg dlg;
};

TEST_F(ExpandTest, CellsWithTheirCodesAndPageNumbers) {
    auto parser = TPrtTextParser::Create<TTestParser>(dlg);
    EXPECT_EQ(parser->fills, 1);
    EXPECT_EQ(ExpandHeaderFooterText(dlg, 1, 5, 2, 5, *parser), "Side 2 af 5 - 12-12-2026");
    EXPECT_EQ(ExpandHeaderFooterText(dlg, 0, 1, 1, 5, *parser), "Hansen");
    EXPECT_EQ(ExpandHeaderFooterText(dlg, 0, 2, 1, 5, *parser), "");
    // Another definition component naming the same file expands the same.
    TPrintFooterDlg fresh;
    fresh.FileName = dlg.FileName;
    EXPECT_EQ(ExpandHeaderFooterText(fresh, 1, 5, 3, 4, *parser), "Side 3 af 4 - 12-12-2026");
}

TEST_F(ExpandTest, EachExpansionReadsTheFileAgain) {
    auto parser = TPrtTextParser::Create<TTestParser>(dlg);
    EXPECT_EQ(parser->ExpandCell(0, 1), "Hansen");
    TPrintFooterDlg writer;
    writer.FileName = dlg.FileName;
    writer.LoadFromFile();
    writer.PrtCellsPageOne.Items(0).Text = "Kunde %KUNDENAVN 1%";
    writer.SaveToFile();
    EXPECT_EQ(parser->ExpandCell(0, 1), "Kunde %KUNDENAVN 1%");  // another case only: kept
}

TEST_F(ExpandTest, CellNumbersOutsideOneToNineAndMissingFiles) {
    auto parser = TPrtTextParser::Create<TTestParser>(dlg);
    EXPECT_THROW(ExpandHeaderFooterText(dlg, 0, 10, 1, 1, *parser), EListError);
    EXPECT_THROW(parser->ExpandCell(1, 0), EListError);
    dlg.FileName = dir / "none.dat";
    EXPECT_EQ(ExpandHeaderFooterText(dlg, 1, 5, 1, 1, *parser), "");
}

}  // namespace
}  // namespace lyro
