#pragma once
// A test double of the window base's prompts: it records every question and help request and
// answers questions from a script (the dialog's default answer once the script is used up);
// it may be told which help contexts have a page.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "window/basedlg.h"

namespace lyro::testing {

class RecordingPrompts : public WindowPrompts {
  public:
    struct Question {
        std::string text;
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        QWidget* over;
    };
    std::vector<Question> asked;
    std::vector<int> helped;
    // The answers, first to last.
    std::deque<int> answers;

    int Ask(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, QWidget* over,
            int) override {
        asked.push_back({text, type, buttons, over});
        if (answers.empty()) return DefaultModalResult(buttons);
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ShowHelp(int helpContext) override { helped.push_back(helpContext); }
    // Which contexts the help has a page for; unset: every context above 0.
    std::function<bool(int)> hasPage;
    bool HasHelpPage(int helpContext) const override {
        return hasPage ? hasPage(helpContext) : helpContext > 0;
    }
};

// Installs a RecordingPrompts for the lifetime of the object.
class ScopedRecordingPrompts : public RecordingPrompts {
  public:
    ScopedRecordingPrompts() : install_(this) {}

  private:
    ScopedPort<WindowPrompts> install_;
};

}  // namespace lyro::testing
