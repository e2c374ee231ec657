#pragma once
// The one binding of a section layer to a print component, as the reports print: the print
// component is linked to its table component and the section layer to the print component,
// and the print component's events call the layer's print operations - the body when a
// document is built (the form footer closing the first page), the form or page header and
// footer, and the cells' code placeholders through an answer the caller gives.
//
// The report-selection dialog, the tests and the benchmarks print through it.
#include <cstdint>
#include <functional>
#include <string>

namespace lyro {

class TProgPrint;
class TTablePrint;
class THiPrintNT;

// The text a code placeholder of a cell is replaced with, by the code's name and the page.
using TSectionCodeAnswer =
    std::function<std::string(const std::string& name, std::uint16_t page, std::uint16_t total)>;

// Links and binds the three; without an answer the placeholders print as they are. The three
// must outlive the binding.
void BindSectionPrint(TProgPrint& print, TTablePrint& table, THiPrintNT& hp,
                      TSectionCodeAnswer answer = {});

}  // namespace lyro
