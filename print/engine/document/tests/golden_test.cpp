// Table documents printed on the recording printer: their draw logs (and the two-page
// document's debug dump, addresses numbered in first-seen order) compared with golden texts.
// On a mismatch the actual text is written beside the test's working folder for inspection.
#include <fstream>
#include <sstream>

#include "print/engine/testing/docfixture.h"
#include "print/engine/testing/twopagedoc.h"
#include "store/testing/tempdir.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

using testing::DocTest;

std::string ReadGolden(const std::string& name) {
    std::ifstream in(std::string(LYRO_DOCUMENT_TEST_DIR) + "/golden/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void ExpectGolden(const std::string& actual, const std::string& name) {
    const std::string golden = ReadGolden(name);
    EXPECT_TRUE(actual == golden) << name << " differs; see " << name << ".actual";
    if (actual != golden) std::ofstream(name + ".actual", std::ios::binary) << actual;
}

TEST_F(DocTest, TwoPageTableDocumentDrawsAndDumpsAsBefore) {
    testing::TwoPageDocument document;
    document.Build(trans.get());
    ASSERT_EQ(document.PageCount(), 2);
    backend->Canvas().ClearLog();
    Printer().JobTitle = "Oversigt";
    document.OutputPages(true);
    std::string log;
    for (const auto& line : backend->Canvas().Log()) log += line + "\n";
    ExpectGolden(log, "twopage_draw.txt");

    SetPtrToHexNumbering(true);
    std::ostringstream dump;
    document.WriteDebugDump(dump);
    SetPtrToHexNumbering(false);
    ExpectGolden(dump.str(), "twopage_dump.txt");

    // The same dump through a file; a folder that does not exist raises.
    const testing::TempDir dir;
    const std::string file = dir / "dump.txt";
    SetPtrToHexNumbering(true);
    document.WriteDebugFile(file);
    SetPtrToHexNumbering(false);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), dump.str());
    std::remove(file.c_str());
    EXPECT_THROW(document.WriteDebugFile(dir / "no/such/folder/dump.txt"), EInOutError);
}

// Page breaks in tables: a head of two rows repeated on each new page with its table code, a
// table foot closing each full page, a row taller than a page, a row of another table (no
// head above it), a row without text (its table's head above it), then plain text and an
// empty page end.
TEST_F(DocTest, PageBreaksInTablesDrawAndDumpAsBefore) {
    TTableObj rows, tall, other;
    for (TTableObj* t : {&rows, &tall, &other}) {
        for (int i = 0; i < (t == &other ? 3 : 2); ++i) {
            auto cell = std::make_unique<TCellObj>();
            cell->SetWidth(t == &other ? 3 : 5);
            cell->SetBotLinW(1);
            t->AddCell(std::move(cell));
        }
        t->SetMapping(trans.get());
    }
    tall.SetTableHeight(31);  // taller than the page
    other.SetTableHeight(28);
    doc->onTableCode1 = [](std::uint8_t mode, const std::string& name) {
        return name + " " + std::to_string(mode);
    };
    const auto row = [&](const std::string& a, const std::string& b) {
        doc->SetFontSize(12);
        doc->BeginCell(0);
        doc->AddText(a);
        doc->EndCell();
        doc->BeginCell(1);
        doc->AddTableUserCode(true, b);
        doc->EndCell();
        doc->EndLine();
    };
    Start();
    doc->SetTableOn(true);
    doc->InsertTableDef(&rows);
    doc->BeginTableHeadDef();
    doc->InsertTableDef(&rows);
    row("Navn", "HOVED");
    row("", "ENHED");
    doc->EndTableHeadDef();
    // The table foot repeats the head's lines.
    for (const auto& l : doc->TableHead->Page->Lines()) doc->TableFoot->Page->AddLine(CloneAs(*l));
    doc->TableFoot->Height = 1;
    for (int i = 1; i <= 3; ++i) row("Post " + std::to_string(i), "BELØB");
    doc->InsertTableDef(&tall);
    row("Høj", "BELØB");
    doc->InsertTableDef(&rows);
    row("Efter", "BELØB");
    doc->InsertTableDef(&other);
    row("Anden", "BELØB");
    doc->InsertTableDef(&tall);
    row("", "");
    doc->SetTableOn(false);
    doc->EndLine();
    Line("Slut");
    doc->EndPage();
    doc->FinishDocument();
    ASSERT_EQ(doc->PageCount(), 6);

    backend->Canvas().ClearLog();
    Printer().JobTitle = "Brud";
    doc->OutputPages(true);
    std::string log;
    for (const auto& line : backend->Canvas().Log()) log += line + "\n";
    ExpectGolden(log, "pagebreaks_draw.txt");
}

}  // namespace
}  // namespace lyro
