#pragma once
// Test doubles of the core's seams: the message service as the one scripted double of the
// domain's user interaction (domain/testing/scripted_ui.h), which also records the owner and
// whether it was the centred dialog; a URL launcher that records the addresses it was asked to
// open; and a run-number chooser that records what it was shown and gives a set answer.
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "app/core/customerlist.h"
#include "app/core/messages.h"
#include "domain/testing/scripted_ui.h"

namespace lyro::testing {

// The shell's message service over the one scripted double: the domain's calls and the
// shell's own (centred over an owner, or the plain box) land in the same record and script.
class ScriptedMessageService : public BasicScriptedInteraction<app::MessageService> {
  public:
    using BasicScriptedInteraction::ShowMessageDlgCentered;

    int ShowMessageDlgCentered(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                               app::MessageOwner owner, int helpCtx) override {
        return Show({text, dlgType, buttons, helpCtx, owner, true});
    }
    int MessageDlg(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                   int helpCtx) override {
        return Show({text, dlgType, buttons, helpCtx, nullptr, false});
    }
};

class RecordingUrlLauncher : public app::UrlLauncher {
  public:
    bool OpenUrl(const std::string& url) override {
        urls.push_back(url);
        return result;
    }
    std::vector<std::string> urls;
    bool result = true;
};

class RecordingRunNumberChooser : public app::RunNumberChooser {
  public:
    std::optional<std::string> Choose(const std::vector<std::string>& items,
                                      const std::string& caption, bool multiple,
                                      bool deleteRule) override {
        Items = items;
        Caption = caption;
        Multiple = multiple;
        DeleteRule = deleteRule;
        ++Calls;
        return Answer;
    }
    // What the next choices give (nullopt: the dialog is cancelled).
    std::optional<std::string> Answer;
    // What the last choice was shown, and how many were made.
    std::vector<std::string> Items;
    std::string Caption;
    bool Multiple = false, DeleteRule = false;
    int Calls = 0;
};

}  // namespace lyro::testing
