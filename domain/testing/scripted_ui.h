#pragma once
// The one scripted user-interaction double of the tests: it records every message and question
// it is shown, every split question and calculation error, and answers from a script, in
// order (kEscapeAnswer: as Escape gives); when the script is used up it gives the dialog's
// default answer.
// `ScriptedUserInteraction` stands in for the domain's port; a wider service built on that
// port (the shell's message service) derives its double from `BasicScriptedInteraction` with
// its own interface and records through `Show`, so both keep one record and one script.
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "domain/userinteraction.h"

namespace lyro::testing {

// A scripted answer that presses Escape (or closes the box): the box answers as its buttons
// name for that (EscapeModalResult).
inline constexpr int kEscapeAnswer = -27;

struct ShownMessage {
    std::string Text;
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
    int HelpContext;
    const void* Owner = nullptr;  // the window it was centred over; nullptr: the main window
    bool Centred = true;          // the centred dialog rather than the plain box
};

template <class Interface>
class BasicScriptedInteraction : public Interface {
  public:
    using Interface::ShowMessageDlgCentered;

    int ShowMessageDlgCentered(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                               int helpContext) override {
        return Show({text, type, buttons, helpContext});
    }
    AktieSplitAnswer ShowAktieSplit(TAktie& aktie, std::uint8_t owner, int index) override {
        SplitCalls.push_back({&aktie, owner, index});
        if (SplitAnswers.empty()) return {};
        const AktieSplitAnswer answer = SplitAnswers.front();
        SplitAnswers.pop_front();
        return answer;
    }
    void ReportCalcError(const std::exception& error) override {
        CalcErrors.emplace_back(error.what());
    }

    // Adds answers to the script.
    void Script(std::initializer_list<int> answers) { Answers.insert(Answers.end(), answers); }
    // The texts shown, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const ShownMessage& m : Messages) out.push_back(m.Text);
        return out;
    }

    // Answers to the next questions, in order.
    std::deque<int> Answers;
    std::deque<AktieSplitAnswer> SplitAnswers;

    std::vector<ShownMessage> Messages;
    struct SplitCall {
        TAktie* Aktie;
        std::uint8_t Owner;
        int Index;
    };
    std::vector<SplitCall> SplitCalls;
    std::vector<std::string> CalcErrors;

  protected:
    // Records the message and gives the next answer of the script.
    int Show(ShownMessage message) {
        const TMsgDlgButtons buttons = message.Buttons;
        Messages.push_back(std::move(message));
        if (Answers.empty()) return DefaultModalResult(buttons);
        const int answer = Answers.front();
        Answers.pop_front();
        return answer == kEscapeAnswer ? EscapeModalResult(buttons) : answer;
    }
};

using ScriptedUserInteraction = BasicScriptedInteraction<UserInteraction>;

}  // namespace lyro::testing
