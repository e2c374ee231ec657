#pragma once
// A section layer linked to the print component of the component fixture, with the print
// component's events bound to the print operations the way the report selection binds them.
#include "print/engine/components/tests/compfixture.h"
#include "print/engine/sections/hiprintnt.h"

namespace lyro::test {

class SectionTest : public ComponentTest {
  protected:
    void SetUp() override {
        ComponentTest::SetUp();
        hp.ProgPrint = &print;
        print.OnCreatePrint = [this](TProgPrint&) { hp.PrintBody(); };
        print.OnGetHeader = [this](TProgPrint&, bool form) {
            form ? hp.PrintFormHeader() : hp.PrintPageHeader();
        };
        print.OnGetFooter = [this](TProgPrint&, bool form) {
            form ? hp.PrintFormFooter() : hp.PrintPageFooter();
        };
        print.OnGetUserCode2 = [this](TProgPrint&, std::uint8_t, std::uint16_t page,
                                      std::uint16_t total, std::string& s) {
            codes.push_back(s);
            s = s == "SIDE" ? std::to_string(page) + " / " + std::to_string(total) : "[" + s + "]";
        };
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

}  // namespace lyro::test
