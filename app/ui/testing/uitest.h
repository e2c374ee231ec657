#pragma once
// Test support of the windows: answering the next modal window (window/testing), saving a grab of
// a widget for a person to look at, and a business object whose state, checks and warnings a
// test sets.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "domain/businessobj.h"
#include "domain/errors.h"
#include "window/testing/modal.h"
#include "window/testing/qttestmain.h"

namespace lyro::testing {

using lyro::testing::SaveShot;

// A business object with a value and owned parts (the deep state), whose checks and warnings
// a test sets.
class ScriptedObject : public TBusinessObj {
  public:
    LYRO_BUSINESS_CLASS(ScriptedObject, 9990)
    int Value = 0;
    std::vector<int> Parts;
    // The failing group, its message and field id; -1: every group passes.
    int FailStage = -1;
    std::string FailMessage = "Feltet er forkert";
    int FailFieldId = -1;
    std::vector<std::string> WarningTexts;
    int ValidateCalls = 0;

    // The value as the form's edit shows it. Setting a text that is no whole number raises
    // EBusinessObjError "Ugyldigt tal" (a fault text after the NUL); a number also goes to the
    // owned parts, as a form that stores into the deep state does.
    std::string ValueText() const { return std::to_string(Value); }
    void SetValueText(const std::string& text) {
        bool ok = false;
        const int v = QString::fromStdString(text).toInt(&ok);
        if (!ok) throw EBusinessObjError(std::string("Ugyldigt tal\0fejltekst", 22));
        Value = v;
        Parts.push_back(v);
    }

    void Assign(const TBusinessObj& Source, bool Deep, std::int32_t R1, std::int32_t R2) override {
        TBusinessObj::Assign(Source, Deep, R1, R2);
        const auto& s = static_cast<const ScriptedObject&>(Source);
        Value = s.Value;
        if (Deep) Parts = s.Parts;
    }
    bool Validate(TBusinessObj*, std::uint8_t Stage, bool, std::int32_t, std::string& Message,
                  std::int32_t& ErrorFieldId) override {
        ++ValidateCalls;
        if (Stage != FailStage) return true;
        Message = FailMessage;
        ErrorFieldId = FailFieldId;
        return false;
    }
    bool CollectWarnings(TBusinessObj*, std::uint8_t Stage, bool, std::int32_t,
                         std::vector<std::string>& Warnings) override {
        if (Stage == 1) Warnings.insert(Warnings.end(), WarningTexts.begin(), WarningTexts.end());
        return Warnings.empty();
    }
};

}  // namespace lyro::testing
