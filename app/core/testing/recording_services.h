#pragma once
// Test doubles of the core's seams: a message service that records every dialog (text, type,
// buttons, owner, help context, and whether it was the centred one), every split question and
// calculation error, and answers from a script; and a URL launcher that records the addresses
// it was asked to open.
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/core/messages.h"

namespace lyro::app::testing {

struct ShownMessage {
    std::string Text;
    TMsgDlgType DlgType;
    TMsgDlgButtons Buttons;
    MessageOwner Owner;
    int HelpCtx;
    bool Centred;  // the centred dialog rather than the plain box
};

class RecordingMessageService : public MessageService {
  public:
    using MessageService::ShowMessageDlgCentered;

    // Answers given in order; when the script is used up, the default answer.
    void Script(std::initializer_list<int> answers) { answers_.insert(answers_.end(), answers); }

    int ShowMessageDlgCentered(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                               MessageOwner owner, int helpCtx) override {
        shown.push_back({text, dlgType, buttons, owner, helpCtx, true});
        return Next(buttons);
    }
    int MessageDlg(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                   int helpCtx) override {
        shown.push_back({text, dlgType, buttons, nullptr, helpCtx, false});
        return Next(buttons);
    }
    AktieSplitAnswer ShowAktieSplit(TAktie&, std::uint8_t, int) override {
        ++splitQuestions;
        return {};
    }
    void ReportCalcError(const std::exception& error) override {
        calcErrors.push_back(error.what());
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const ShownMessage& m : shown) out.push_back(m.Text);
        return out;
    }

    std::vector<ShownMessage> shown;
    std::vector<std::string> calcErrors;
    int splitQuestions = 0;

  private:
    int Next(TMsgDlgButtons buttons) {
        if (answers_.empty()) return DefaultModalResult(buttons);
        const int a = answers_.front();
        answers_.pop_front();
        return a;
    }
    std::deque<int> answers_;
};

class RecordingUrlLauncher : public UrlLauncher {
  public:
    bool OpenUrl(const std::string& url) override {
        urls.push_back(url);
        return result;
    }
    std::vector<std::string> urls;
    bool result = true;
};

}  // namespace lyro::app::testing
