/*
 * Runs a document against the scripted backend and reads the result back as plain strings. SetUp
 * installs the backend, then makes the unit mapping and registers the component. A test hooks its
 * event functions onto the document, calls Start to hand it the mapping, adds content and compares
 * the page parts through the reading helpers. TearDown releases the document first, since it was
 * started with a bare pointer to the mapping.
 */
#pragma once
// A print document on the scripted A4 printer (600 dpi, no margins): Times New Roman 12 pt is
// 100 px high (ascent 80, descent 20), so a plain line is (100 px = 0.4233 cm) x 1.8 = 0.762 cm
// and every character 50 px = 0.2117 cm wide. Events are scripted per test.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "print/engine/document/component.h"
#include "print/engine/document/divcalc.h"
#include "print/engine/document/docuobj.h"
#include "print/engine/kvprint.h"
#include "print/engine/prtglo.h"
#include "print/engine/scriptedprinter.h"
#include "print/engine/transobj.h"

namespace lyro::testing {

// An event function left empty changes nothing: no header or footer content is added, and a code
// text stays as it was passed in. A function that is set replaces the whole code text with what it
// returns.
class ScriptedDocument : public TDocuObj {
  public:
    std::function<void(TDocuObj&, bool)> onHeader, onFooter;
    std::function<std::string(std::uint8_t, const std::string&)> onUserCode1;
    std::function<std::string(std::uint8_t, std::uint16_t, std::uint16_t, const std::string&)>
        onUserCode2;
    std::function<std::string(std::uint8_t, const std::string&)> onTableCode1;

    void GetHeader(bool form) override {
        if (onHeader) onHeader(*this, form);
    }
    void GetFooter(bool form) override {
        if (onFooter) onFooter(*this, form);
    }
    void GetUserCode1(std::uint8_t mode, std::string& s) override {
        if (onUserCode1) s = onUserCode1(mode, s);
    }
    void GetUserCode2(std::uint8_t mode, std::uint16_t page, std::uint16_t total,
                      std::string& s) override {
        if (onUserCode2) s = onUserCode2(mode, page, total, s);
    }
    void GetTableCode1(std::uint8_t mode, std::string& s) override {
        if (onTableCode1) s = onTableCode1(mode, s);
    }
};

class FakeComponent : public TActivePrintComponent {
  public:
    double LeftMargin() const override { return 0; }
    double RightMargin() const override { return 0; }
    std::uint8_t PrintOrient() const override { return 0; }
    bool FormFooterOnFirstPage() const override { return formFooterOnFirstPage; }
    void SetUserCodes(const std::vector<std::string>& names) override { userCodes = names; }
    bool formFooterOnFirstPage = false;
    std::vector<std::string> userCodes;
};

class DocTest : public ::testing::Test {
  protected:
    void SetUp() override {
        installedBackend.emplace(backend);
        trans = std::make_unique<TTransObj>(nullptr);
        RegisterActivePrintComponent(&component);
    }
    void TearDown() override {
        doc.reset();
        trans.reset();
        installedBackend.reset();
        ResetPrintEngineForTesting();
    }
    // Not part of SetUp, so events needed from the start on can be set on doc before this call.
    void Start() { doc->StartDocument(trans.get()); }
    // The codes of a line as descriptions.
    static std::vector<std::string> Codes(const TLineObj& line) {
        std::vector<std::string> out;
        for (const auto& c : line.Codes()) out.push_back(c->GetDescription());
        return out;
    }
    // The texts of the lines of a page part that hold text, one string a line.
    static std::vector<std::string> Texts(const TPageObj& part) {
        std::vector<std::string> out;
        for (const auto& l : part.Lines()) {
            std::string t;
            // Tells a line whose text codes are all empty, which gives "", from a line without
            // text codes, which is left out.
            bool any = false;
            for (const auto& c : l->Codes())
                if (IsObjOfClass<TCodeStrObj>(c.get()) || IsObjOfClass<TCodeWrapObj>(c.get())) {
                    // Wrap codes go through the same cast, so it holds only as long as
                    // TCodeWrapObj derives from TCodeStrObj.
                    t += static_cast<const TCodeStrObj*>(c.get())->GetText();
                    any = true;
                }
            if (any) out.push_back(t);
        }
        return out;
    }
    std::vector<std::string> BodyTexts(int page) const {
        // page counts from 0 and must be below the number of pages built.
        return Texts(*doc->Pages[page]->Body->Page);
    }
    void Line(const std::string& text) {
        doc->SetFontSize(12);
        doc->AddText(text);
        doc->EndLine();
    }

    std::shared_ptr<ScriptedPrinterBackend> backend = std::make_shared<ScriptedPrinterBackend>();
    std::optional<ScopedPrinterBackend> installedBackend;
    std::unique_ptr<TTransObj> trans;
    FakeComponent component;
    // Declared last, so destruction in reverse order also drops the document ahead of the mapping
    // and the component.
    std::unique_ptr<ScriptedDocument> doc = std::make_unique<ScriptedDocument>();
};

}  // namespace lyro::testing
