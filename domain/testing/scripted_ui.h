#pragma once
// A user-interaction service for tests: records every message and question it is shown and
// answers from a script, in order; when the script is used up it gives the dialog's default
// answer.
#include <deque>
#include <string>
#include <vector>

#include "domain/userinteraction.h"

namespace lyro::testing {

struct ShownMessage {
    std::string Text;
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
    int HelpContext;
};

class ScriptedUserInteraction : public UserInteraction {
  public:
    int ShowMessageDlgCentered(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                               int helpContext) override;
    AktieSplitAnswer ShowAktieSplit(TAktie& aktie, std::uint8_t owner, int index) override;
    void ReportCalcError(const std::exception& error) override;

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
};

}  // namespace lyro::testing
