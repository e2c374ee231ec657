#pragma once
// A print component with its table component on the scripted A4 printer (600 dpi), and
// helpers that read what a build left in the document.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "print/engine/components/progprint.h"
#include "print/engine/components/tableprint.h"
#include "print/engine/document/containers.h"
#include "print/engine/elements/table.h"
#include "print/engine/kvprint.h"
#include "print/engine/prtglo.h"
#include "print/engine/scriptedprinter.h"

namespace lyro::testing {

class ComponentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        installedBackend.emplace(backend);
        print.SetTable(&table);
    }
    void TearDown() override {
        installedBackend.reset();
        ResetPrintEngineForTesting();
    }

    // The tables a line carries as codes.
    static std::vector<const TTableObj*> TablesOf(const TLineObj& line) {
        std::vector<const TTableObj*> out;
        for (const auto& c : line.Codes())
            if (const auto* t = dynamic_cast<const TTableObj*>(c.get())) out.push_back(t);
        return out;
    }
    // The text of every line of a page part that holds text, one string a line (the table-head
    // marker a line may carry is not printed and not read).
    static std::vector<std::string> Texts(const TPageObj& part) {
        std::vector<std::string> out;
        for (const auto& l : part.Lines()) {
            std::string t;
            bool any = false;
            for (const auto& c : l->Codes()) {
                if (IsObjOfClass<TCodeStrObj>(c.get()) || IsObjOfClass<TCodeWrapObj>(c.get())) {
                    t += static_cast<const TCodeStrObj*>(c.get())->GetText();
                    any = true;
                }
            }
            if (any) out.push_back(t);
        }
        return out;
    }
    // Every body text of the built document, page by page.
    std::vector<std::vector<std::string>> BodyTexts() {
        std::vector<std::vector<std::string>> out;
        for (const auto& p : print.Document().Pages) out.push_back(Texts(*p->Body->Page));
        return out;
    }

    std::shared_ptr<ScriptedPrinterBackend> backend = std::make_shared<ScriptedPrinterBackend>();
    std::optional<ScopedPrinterBackend> installedBackend;
    TTablePrint table;
    TProgPrint print;
};

}  // namespace lyro::testing
