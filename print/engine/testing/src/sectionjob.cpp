// The one wiring of a section job.
#include "print/engine/testing/sectionjob.h"

#include "print/engine/sections/sectionprint.h"

namespace lyro::testing {

// Page 2 of 5 gives "2 / 5"; the match is exact, so "side" comes back unchanged.
std::string PageOfTotal(const std::string& name, std::uint16_t page, std::uint16_t total) {
    return name == "SIDE" ? std::to_string(page) + " / " + std::to_string(total) : name;
}

void WireSectionJob(TProgPrint& print, TTablePrint& table, THiPrintNT& hp, CodeAnswer answer,
                    std::vector<std::string>* asked) {
    // The callback owns answer but holds asked as a bare pointer, so the vector must outlive the
    // binding as well. With null, names are answered without being recorded.
    BindSectionPrint(print, table, hp,
                     [answer = std::move(answer), asked](const std::string& name,
                                                         std::uint16_t page, std::uint16_t total) {
                         if (asked) asked->push_back(name);
                         return answer(name, page, total);
                     });
}

}  // namespace lyro::testing
