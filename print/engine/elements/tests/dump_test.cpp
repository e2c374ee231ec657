// The debug dump of a page whose line holds one element of each class, compared with a golden
// text; addresses are numbered in first-seen order.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "print/engine/elements/line.h"
#include "print/engine/elements/table.h"
#include "print/engine/elements/tabstops.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

// Binary mode keeps the line ends as stored, so the comparison is byte for byte. A file that
// cannot be opened gives an empty text, which shows up as a mismatch with the golden text.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The golden text follows the order in which the elements are added here. Adding or moving one
// also shifts the numbers given to the addresses after it.
std::unique_ptr<TPageObj> PageWithOneOfEach() {
    auto page = std::make_unique<TPageObj>();
    page->Height_Page = 25.7;
    TLineObj& line = *page->GetLine(0);
    line.PosFromTop = 1.5;
    line.Height_Line = 0.45;
    line.IsTableOn = true;
    line.AddCode(std::make_unique<TCodeSingObj>(SingKind::TBLHEAD));
    line.AddCode(std::make_unique<TCodeIntegerObj>(IntegerKind::BEGINCELL, 0));
    line.AddCode(std::make_unique<TCodeLongIntObj>(LongIntKind::FONTCOLOR, 0x0000FF));
    line.AddCode(std::make_unique<TCodeDoubleObj>(DoubleKind::LMARGIN, 2.5));
    line.AddCode(std::make_unique<TCodeBooleanObj>(BooleanKind::BOLD, true));
    line.AddCode(std::make_unique<TCodeStrObj>(StrKind::TextRun, "Aktier"));
    line.AddCode(std::make_unique<TCodeTxtObj>(TxtKind::FONTNAME, "Arial"));
    line.AddCode(std::make_unique<TCodeWrapObj>("Køb_Salg"));
    line.AddCode(std::make_unique<TCodeWrap0Obj>());
    // Built apart because its field must be set before std::move hands it to the line and leaves
    // this pointer null.
    auto cellLine = std::make_unique<TCellLineObj>();
    cellLine->CellLineArr[TCellLineObj::Center] = TCellLineObj::Sing;
    line.AddCode(std::move(cellLine));
    auto pos = std::make_unique<TPosCodeObj>();
    pos->CoorX = 1;
    line.AddCode(std::move(pos));
    auto table = std::make_unique<TTableObj>();
    table->GetCell(0).SetWidth(3);
    table->GetCell(1).SetCellTyp(CellTyp::DecimCell);
    table->SetTableHeight(0.6);
    line.AddCode(std::move(table));
    auto cell = std::make_unique<TCellObj>();
    cell->SetAutowidth(true);
    line.AddCode(std::move(cell));
    auto tabs = std::make_unique<TCodeTabObj>();
    // The first stop of a new table gets the id 1, and NextId becomes 1 with it.
    tabs->AddStop(TabAlign::Right, 10);
    line.AddCode(std::move(tabs));
    line.AddCode(std::make_unique<TCodeBaseObj>());
    // The line holds objects in two more places besides its codes, SpecObjList and TheObj; both
    // are filled so that the dump covers them.
    auto metrics = std::make_unique<TCodeWrap0Obj>();
    metrics->LineHeight = 0.45f;
    line.SpecObjList().Add(std::move(metrics));
    line.SetTheObj(std::make_unique<TCellLineObj>());
    page->NewLine();
    return page;
}

TEST(PrintDump, PageWithOneElementOfEachClass) {
    auto page = PageWithOneOfEach();
    // Real addresses change from run to run, so they are numbered while dumping. The switch
    // outlives this call and is turned off right after the dump.
    SetPtrToHexNumbering(true);
    std::ostringstream out;
    page->DumpPage(out, 0);
    SetPtrToHexNumbering(false);
    const std::string golden =
        ReadFile(std::string(LYRO_ELEMENTS_TEST_DIR) + "/golden/page_dump.txt");
    EXPECT_EQ(out.str(), golden);
    // EXPECT_EQ lets the test go on, so a mismatch also leaves the whole dump in the working
    // directory, ready to compare with the golden file.
    if (out.str() != golden) std::ofstream("page_dump.actual.txt", std::ios::binary) << out.str();
}

}  // namespace
}  // namespace lyro
