#pragma once
// What the domain reads of the running program: its folder, the open customer file, the run
// mode, the operators and the price database. The setup object implements it and installs it
// at start-up (InstallPort<RunContext>). With nothing installed, Ctx() answers with a
// stand-in that gives empty texts, 0 and false, changes nothing and notes a diagnostic.
#include <string>

#include "store/util/port.h"
#include "store/util/worddate.h"

namespace lyro {

class TPrvdStamdataObj;

class RunContext {
  public:
    virtual ~RunContext() = default;
    virtual std::string ProgramFolder() const = 0;
    // The full name of the open customer file; empty when none is open.
    virtual std::string CustomerFileName() const = 0;
    // The customer number: the file's name cut before its first ".".
    virtual std::string CustomerNumber() const = 0;
    // True in a stand-alone run, false when the tax program started the program.
    virtual bool StandAlone() const = 0;
    // The creating operator's initials and date of the open customer file.
    virtual std::string CreatorInitials() const = 0;
    virtual WordDate CreatorDate() const = 0;
    virtual void SetCreator(const std::string& initials, WordDate date) = 0;
    // The initials of the run's current operator.
    virtual std::string CurrentOperator() const = 0;
    // Whether the price-database library is present, and its path.
    virtual bool PriceDatabasePresent() const = 0;
    virtual std::string PriceDatabasePath() const = 0;
    // Fills the record with the master data of a new customer for the income year.
    virtual void InitNewStamdata(TPrvdStamdataObj& record) = 0;
};

// The installed context, or the neutral stand-in.
RunContext& Ctx();

}  // namespace lyro
