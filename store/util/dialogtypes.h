#pragma once
// The message dialog's types, buttons and the modal results every window closes with, by name.
// Free of any window toolkit, so the domain's questions and the windows speak the same values.
#include <cstdint>

namespace lyro {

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
    mbHelp = 1 << 10,
    // No button: the question's Yes is the answer that changes nothing and its No the answer
    // that acts, so Escape and closing the box give Yes (EscapeModalResult). For the program's
    // own questions; the questions of the system's tables keep what their boxes give.
    mbSafeYes = 1 << 15
};
using TMsgDlgButtons = std::uint16_t;

inline constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
inline constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
inline constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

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

// "Ny": the entry is stored as with OK and the caller opens the dialog again for the next one.
inline constexpr int mrNy = 4;

// The result of the dialog's default button: OK when the set has it, else Yes, else the
// first button of the set; mrNone for an empty set.
int DefaultModalResult(TMsgDlgButtons buttons);
// The result Escape and closing the box give: Cancel when the set has it, else Yes for a set
// marked mbSafeYes, else No, else OK; mrCancel for a set with none of them.
int EscapeModalResult(TMsgDlgButtons buttons);

}  // namespace lyro
