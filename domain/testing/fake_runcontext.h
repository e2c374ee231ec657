/*
 * The getters return the fields as they stand, so a test can change an answer between two calls.
 * SetCreator writes the fields that the creator getters read, and InitNewStamdata hands its record
 * to an optional hook.
 */
#pragma once
// A run context for tests: every answer is a public field the test sets.
#include <functional>
#include <string>

#include "domain/runcontext.h"

namespace lyro::testing {

class FakeRunContext : public RunContext {
  public:
    std::string ProgramFolder() const override { return Folder; }
    std::string CustomerFileName() const override { return FileName; }
    std::string CustomerNumber() const override { return Number; }
    bool StandAlone() const override { return IsStandAlone; }
    std::string CreatorInitials() const override { return Creator; }
    WordDate CreatorDate() const override { return CreatedOn; }
    void SetCreator(const std::string& initials, WordDate date) override {
        Creator = initials;
        CreatedOn = date;
    }
    std::string CurrentOperator() const override { return Operator; }
    bool PriceDatabasePresent() const override { return PriceDbPresent; }
    std::string PriceDatabasePath() const override { return PriceDbPath; }
    void InitNewStamdata(TPrvdStamdataObj& record) override {
        // Counted before the hook runs, so calls without a hook count too.
        ++InitNewStamdataCalls;
        // Calling an empty std::function throws, hence the test; without a hook the record stays
        // untouched.
        if (OnInitNewStamdata) OnInitNewStamdata(record);
    }

    std::string Folder, FileName, Number, Creator, Operator, PriceDbPath;
    bool IsStandAlone = true;
    bool PriceDbPresent = false;
    WordDate CreatedOn = 0;
    int InitNewStamdataCalls = 0;
    std::function<void(TPrvdStamdataObj&)> OnInitNewStamdata;
};

}  // namespace lyro::testing
