#pragma once
// The questions and messages the domain puts to the user, answered by the windows. The
// windows implement it and install it at start-up (InstallPort<UserInteraction>). With
// nothing installed, Ui() answers with a stand-in that shows nothing, gives the default
// answer and notes a diagnostic.
#include <cstdint>
#include <exception>
#include <string>

#include "store/util/dialogtypes.h"
#include "store/util/port.h"

namespace lyro {

class TAktie;

// The answer of the share-split dialog: Ok false when the user cancelled; else Choice 0
// create the missing split, 1 ignore this split, 2 ignore every split.
struct AktieSplitAnswer {
    bool Ok = false;
    int Choice = 0;
};

class UserInteraction {
  public:
    virtual ~UserInteraction() = default;
    // Shows the message centred on the main window and returns the modal result.
    virtual int ShowMessageDlgCentered(const std::string& text, TMsgDlgType type,
                                       TMsgDlgButtons buttons, int helpContext) = 0;
    // The share-split dialog for the share, the owner (person byte) and the index of the
    // owner's movement whose unit size differs.
    virtual AktieSplitAnswer ShowAktieSplit(TAktie& aktie, std::uint8_t owner, int index) = 0;
    // Shows a failed calculation with the fixed apology and adds it to the fault log.
    virtual void ReportCalcError(const std::exception& error) = 0;
};

// The installed service, or the neutral stand-in.
UserInteraction& Ui();
}  // namespace lyro
