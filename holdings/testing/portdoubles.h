#pragma once
// Test doubles of the holdings' ports: a dialog runner that answers each showing with the
// next scripted step (a step may change the bound object as the dialog would; Annuller once
// the script is used up), a main window that records the tree refreshes and the movement
// menu's state, and the set of ports a holdings fixture installs.
#include <functional>
#include <string>
#include <vector>

#include "app/core/messages.h"
#include "app/core/testing/recording_services.h"
#include "domain/testing/recording_calc.h"
#include "holdings/core/ports.h"

namespace lyro::testing {

struct ScriptedRunner : holdings::DialogRunner {
    using Step = std::function<holdings::TDialogReport(const holdings::TDialogRequest&)>;
    std::vector<Step> steps;
    std::vector<holdings::TDialogRequest> shown;
    holdings::TDialogReport Run(const holdings::TDialogRequest& request) override {
        shown.push_back(request);
        if (shown.size() > steps.size()) return {};
        return steps[shown.size() - 1](request);
    }
};

struct RecordingMainWindow : holdings::MainWindowState {
    bool person1 = true;
    int counts = 0;
    std::vector<bool> editEnabled;
    bool Person1Checked() const override { return person1; }
    bool Person2Checked() const override { return !person1; }
    void UpdateNodeCounts() override { ++counts; }
    void SetMovementEditEnabled(bool on) override { editEnabled.push_back(on); }
};

inline holdings::TDialogReport Report(int result, std::string isin = "", bool modified = true) {
    holdings::TDialogReport r;
    r.ModalResult = result;
    r.ChosenIsin = std::move(isin);
    r.IsModified = modified;
    return r;
}

// The ports a holdings fixture installs, each for the life of the object: a scripted message
// service, a recording calculation, a scripted dialog runner and a recording main window.
// A fixture derives from it (before its own members, so the ports are there first).
struct HoldingsTestPorts {
    ScriptedMessageService messages;
    app::ScopedMessageService scopedMessages{&messages};
    RecordingCalcService calc;
    ScopedPort<CalcService> scopedCalc{&calc};
    ScriptedRunner runner;
    ScopedPort<holdings::DialogRunner> scopedRunner{&runner};
    RecordingMainWindow window;
    ScopedPort<holdings::MainWindowState> scopedWindow{&window};
};

}  // namespace lyro::testing
