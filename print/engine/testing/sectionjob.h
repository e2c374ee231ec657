#pragma once
// The one wiring of a section job for tests and benchmarks: a print component, its table
// component and a section layer, linked, with the print component's four events bound to the
// layer's print operations the way the report selection binds them (the body when a document
// is built, the form or page header and footer, the cells' code placeholders).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "print/engine/components/progprint.h"
#include "print/engine/components/tableprint.h"
#include "print/engine/sections/hiprintnt.h"

namespace lyro::testing {

// The text a code placeholder of a cell is replaced with, by the code's name and the page.
using CodeAnswer =
    std::function<std::string(const std::string& name, std::uint16_t page, std::uint16_t total)>;

// "SIDE" as "page / total"; any other name as it is.
std::string PageOfTotal(const std::string& name, std::uint16_t page, std::uint16_t total);

// Links the print component to the table component and the section layer to the print
// component, and binds the four events. Each code name asked for is appended to asked when it
// is given. The three must outlive the binding.
void WireSectionJob(TProgPrint& print, TTablePrint& table, THiPrintNT& hp,
                    CodeAnswer answer = PageOfTotal, std::vector<std::string>* asked = nullptr);

// A print component, its table component and a section layer, wired.
struct SectionJob {
    explicit SectionJob(CodeAnswer answer = PageOfTotal) {
        WireSectionJob(print, table, hp, std::move(answer));
    }
    SectionJob(const SectionJob&) = delete;
    SectionJob& operator=(const SectionJob&) = delete;

    TTablePrint table;
    TProgPrint print;
    THiPrintNT hp;
};

}  // namespace lyro::testing
