#pragma once
// A section job for tests and benchmarks: a print component, its table component and a
// section layer, bound as the reports bind them (print/engine/sections/sectionprint.h), with
// the code placeholders answered by the test.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "print/engine/components/progprint.h"
#include "print/engine/components/tableprint.h"
#include "print/engine/sections/hiprintnt.h"
#include "print/engine/sections/sectionprint.h"

namespace lyro::testing {

using CodeAnswer = TSectionCodeAnswer;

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
