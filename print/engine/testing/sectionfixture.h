#pragma once
// A section layer wired to the print component of the component fixture (sectionjob.h), and
// helpers that read the rows a build left in the document.
#include "print/engine/sections/hiprintnt.h"
#include "print/engine/testing/compfixture.h"
#include "print/engine/testing/sectionjob.h"

namespace lyro::testing {

class SectionTest : public ComponentTest {
  protected:
    void SetUp() override {
        ComponentTest::SetUp();
        // Names other than "SIDE" come out in brackets, so a test sees where each code went.
        WireSectionJob(
            print, table, hp,
            [](const std::string& name, std::uint16_t page, std::uint16_t total) {
                return name == "SIDE" ? PageOfTotal(name, page, total) : "[" + name + "]";
            },
            &codes);
    }
    // A definition of n cells, every list one value.
    TSectionDef& Define(const std::string& name, int n, std::vector<double> widths = {3.0},
                        std::vector<bool> autoWidth = {false}) {
        return hp.DefineSection(name, static_cast<std::uint8_t>(n), 0, widths, {0}, {TFontData{}},
                                autoWidth, {1}, {1}, {1}, {1});
    }
    // The last table code of the body lines holding text.
    const TTableObj* LastRowTable() {
        const TTableObj* last = nullptr;
        for (const auto& p : print.Document().Pages)
            for (const auto& l : p->Body->Page->Lines())
                for (const TTableObj* t : TablesOf(*l)) last = t;
        return last;
    }
    // Every body text of the built document in one list.
    std::vector<std::string> AllBodyTexts() {
        std::vector<std::string> out;
        for (const auto& page : BodyTexts())
            for (const auto& t : page)
                if (!t.empty()) out.push_back(t);
        return out;
    }

    THiPrintNT hp;
    std::vector<std::string> codes;
};

}  // namespace lyro::testing
