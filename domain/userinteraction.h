#pragma once
// The questions and messages the domain puts to the user, answered by the windows. The
// windows implement it and install it at start-up (InstallPort<UserInteraction>). With
// nothing installed, Ui() answers with a stand-in that shows nothing, gives the default
// answer and notes a diagnostic.
#include <cstdint>
#include <exception>
#include <string>

#include "domain/port.h"

namespace lyro {

class TAktie;

// The dialog types of the centred message dialog.
enum TMsgDlgType : std::uint8_t {
    mtWarning = 0,
    mtError = 1,
    mtInformation = 2,
    mtConfirmation = 3
};

// The buttons of the centred message dialog, as a set of bits.
enum TMsgDlgBtn : std::uint16_t {
    mbYes = 1 << 0,
    mbNo = 1 << 1,
    mbOK = 1 << 2,
    mbCancel = 1 << 3,
    mbAbort = 1 << 4,
    mbRetry = 1 << 5,
    mbIgnore = 1 << 6,
    mbAll = 1 << 7,
    mbNoToAll = 1 << 8,
    mbYesToAll = 1 << 9,
    mbHelp = 1 << 10
};
using TMsgDlgButtons = std::uint16_t;

// Modal results.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10
};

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
// The result of the dialog's default button, the answer the stand-in gives: OK when the
// set has it, else Yes, else the first button of the set; mrNone for an empty set.
int DefaultModalResult(TMsgDlgButtons buttons);

}  // namespace lyro
