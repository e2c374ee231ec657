/*
 * Plays the user in tests: messages, split questions and calculation errors are recorded as they
 * come, and answers are taken from the front of two separate queues. An empty queue is no error: a
 * message then gets its buttons' default result, a split question a default-constructed answer.
 */
#include "domain/testing/scripted_ui.h"

namespace lyro::testing {

int ScriptedUserInteraction::ShowMessageDlgCentered(const std::string& text, TMsgDlgType type,
                                                    TMsgDlgButtons buttons, int helpContext) {
    Messages.push_back({text, type, buttons, helpContext});
    if (Answers.empty()) return DefaultModalResult(buttons);
    const int answer = Answers.front();
    Answers.pop_front();
    return answer;
}

AktieSplitAnswer ScriptedUserInteraction::ShowAktieSplit(TAktie& aktie, std::uint8_t owner,
                                                         int index) {
    SplitCalls.push_back({&aktie, owner, index});
    if (SplitAnswers.empty()) return {};
    const AktieSplitAnswer answer = SplitAnswers.front();
    SplitAnswers.pop_front();
    return answer;
}

void ScriptedUserInteraction::ReportCalcError(const std::exception& error) {
    CalcErrors.emplace_back(error.what());
}

}  // namespace lyro::testing
