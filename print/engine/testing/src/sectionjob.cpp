// The one wiring of a section job.
#include "print/engine/testing/sectionjob.h"

namespace lyro::testing {

std::string PageOfTotal(const std::string& name, std::uint16_t page, std::uint16_t total) {
    return name == "SIDE" ? std::to_string(page) + " / " + std::to_string(total) : name;
}

void WireSectionJob(TProgPrint& print, TTablePrint& table, THiPrintNT& hp, CodeAnswer answer,
                    std::vector<std::string>* asked) {
    print.SetTable(&table);
    hp.ProgPrint = &print;
    print.OnCreatePrint = [&hp](TProgPrint&) { hp.PrintBody(); };
    print.OnGetHeader = [&hp](TProgPrint&, bool form) {
        form ? hp.PrintFormHeader() : hp.PrintPageHeader();
    };
    print.OnGetFooter = [&hp](TProgPrint&, bool form) {
        form ? hp.PrintFormFooter() : hp.PrintPageFooter();
    };
    print.OnGetUserCode2 = [answer = std::move(answer), asked](
                               TProgPrint&, std::uint8_t, std::uint16_t page, std::uint16_t total,
                               std::string& s) {
        if (asked) asked->push_back(s);
        s = answer(s, page, total);
    };
}

}  // namespace lyro::testing
