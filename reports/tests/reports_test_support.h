#pragma once
// Test doubles of the reports' tests: a save question answered from a script, and small
// customers with shares and bonds.
#include <optional>
#include <string>
#include <vector>

#include "reports/excel/excelrows.h"

namespace lyro::testing {

// Answers the save question with Answer (nullopt: cancel) and counts the questions.
class ScriptedSaveChooser : public SaveFileChooser {
  public:
    std::optional<std::string> ChooseSaveFile(const std::string& filter,
                                              const std::string& suffix) override {
        Questions.push_back(filter + "|" + suffix);
        return Answer;
    }
    std::optional<std::string> Answer;
    std::vector<std::string> Questions;
};

}  // namespace lyro::testing
