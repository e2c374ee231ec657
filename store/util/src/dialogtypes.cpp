// The default answer of a message dialog.
#include "store/util/dialogtypes.h"

#include <utility>

namespace lyro {

// OK wins over Yes, and the table's order settles the rest: No and Cancel together give mrNo.
int DefaultModalResult(TMsgDlgButtons buttons) {
    if (buttons & mbOK) return mrOk;
    if (buttons & mbYes) return mrYes;
    static constexpr std::pair<TMsgDlgBtn, TModalResult> kOrder[] = {
        {mbNo, mrNo},           {mbCancel, mrCancel},    {mbAbort, mrAbort},
        {mbRetry, mrRetry},     {mbIgnore, mrIgnore},    {mbAll, mrAll},
        {mbNoToAll, mrNoToAll}, {mbYesToAll, mrYesToAll}};
    for (const auto& [button, result] : kOrder)
        if (buttons & button) return result;
    return mrNone;
}

int EscapeModalResult(TMsgDlgButtons buttons) {
    if (buttons & mbCancel) return mrCancel;
    // mbSafeYes lets Yes answer Escape ahead of No.
    if ((buttons & mbSafeYes) && (buttons & mbYes)) return mrYes;
    if (buttons & mbNo) return mrNo;
    if (buttons & mbOK) return mrOk;
    // Reached also when no Cancel button is shown, for example with Yes alone.
    return mrCancel;
}

}  // namespace lyro
