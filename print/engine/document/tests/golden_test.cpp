// A two-page table document printed on the recording printer: its draw log and its debug
// dump (addresses numbered in first-seen order) compared with golden texts. On a mismatch the
// actual text is written beside the test's working folder for inspection.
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

}  // namespace
}  // namespace lyro
