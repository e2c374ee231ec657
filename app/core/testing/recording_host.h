#pragma once
// A main-window command host that is no window: each call of a command recorded in order; the
// core, the calculation commands, the setup and the transfer window are not there (a command
// reaching for them fails, which the calculation commands report as an uncaught failure). A
// supplied command given it finds no window (app/ui's MainWindowOf gives nullptr).
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/commandhost.h"

namespace lyro::testing {

class RecordingCommandHost : public app::MainCommandHost {
  public:
    app::TMainWindowCore& Core() override { throw std::logic_error("Core"); }
    app::TMainCalcCommands& Calc() override { throw std::logic_error("Calc"); }
    app::TAnSetupObj& Setup() override { throw std::logic_error("Setup"); }
    app::TransferWindow& Transfer() override { throw std::logic_error("Transfer"); }
    bool CommitPanel(bool, bool) override { return Call("CommitPanel"), true; }
    void GoToNode(app::TreeNodeKind node) override {
        Call("GoToNode " + std::to_string(static_cast<int>(node)));
    }
    void InsertMovement() override { Call("InsertMovement"); }
    void EditMovement() override { Call("EditMovement"); }
    void DeleteMovement() override { Call("DeleteMovement"); }
    void CloseWindow() override { Call("CloseWindow"); }
    void EditPageTexts(bool header) override { Call(header ? "Header" : "Footer"); }
    void PrinterSetup() override { Call("PrinterSetup"); }
    void SystemSetup() override { Call("SystemSetup"); }
    void EditPaths() override { Call("EditPaths"); }
    void RunNumbers() override { Call("RunNumbers"); }
    void ErrorReport() override { Call("ErrorReport"); }
    void PortalSearch() override { Call("PortalSearch"); }
    void ShowAbout() override { Call("ShowAbout"); }
    void ShowEntryValuesNotice() override { Call("EntryValuesNotice"); }
    void ShowTransferNotice() override { Call("TransferNotice"); }
    void ShowHelp(int topic) override { Call("Help " + std::to_string(topic)); }
    void SaveXmlLog(bool show) override { Call(show ? "ShowXmlLog" : "SaveXmlLog"); }
    void ReportUncaught(const std::exception& e) override {
        Call(std::string("Uncaught ") + e.what());
    }
    void Call(const std::string& call) { calls.push_back(call); }
    std::vector<std::string> calls;
};

}  // namespace lyro::testing
