#pragma once
// Test doubles of the holdings' ports: a dialog runner that answers each showing with the
// next scripted step (a step takes the request of its dialog's kind, or any request, and may
// change the bound object as the dialog would; Annuller once the script is used up), a main window
// that records the tree refreshes and the movement menu's state, and the set of ports a holdings
// fixture installs.
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "app/core/messages.h"
#include "app/core/testing/recording_services.h"
#include "domain/testing/recording_calc.h"
#include "holdings/core/ports.h"

namespace lyro::testing {

// One scripted answer: a callable of any request, or of one kind of request (a TMovementRequest,
// the TDialogOn of every dialog on an object...); given a request it cannot take, it raises.
class ScriptedStep {
  public:
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, ScriptedStep>) ScriptedStep(F f)
        : run_(Typed(std::move(f))) {}
    holdings::TDialogReport operator()(const holdings::TDialogRequest& request) const {
        return run_(request);
    }

  private:
    using Run = std::function<holdings::TDialogReport(const holdings::TDialogRequest&)>;
    template <class F>
    static Run Typed(F f) {
        if constexpr (std::is_invocable_v<F&, const holdings::TDialogRequest&>)
            return f;
        else
            return [f](const holdings::TDialogRequest& request) mutable {
                return std::visit(
                    [&f](const auto& r) -> holdings::TDialogReport {
                        if constexpr (std::is_invocable_v<F&, decltype(r)>)
                            return f(r);
                        else
                            throw std::logic_error("a scripted step for another dialog's request");
                    },
                    request);
            };
    }
    Run run_;
};

struct ScriptedRunner : holdings::DialogRunner {
    using Step = ScriptedStep;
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

// A report of kind R closed with `result`, changed or not.
template <class R>
R ReportOf(int result, bool modified = true) {
    R r;
    r.ModalResult = result;
    r.IsModified = modified;
    return r;
}
// A movement dialog's report, with the paper chosen.
inline holdings::TMovementReport Report(int result, std::string isin = "", bool modified = true) {
    auto r = ReportOf<holdings::TMovementReport>(result, modified);
    r.ChosenIsin = std::move(isin);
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
