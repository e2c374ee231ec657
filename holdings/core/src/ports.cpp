// The holdings' seams with their neutral answers when nothing is installed.
#include "holdings/core/ports.h"

namespace lyro::holdings {

TDialogReport RunDialog(const TDialogRequest& request) {
    if (DialogRunner* runner = InstalledPort<DialogRunner>()) return runner->Run(request);
    return {};
}

bool Person1Checked() {
    const MainWindowState* state = InstalledPort<MainWindowState>();
    return state == nullptr || state->Person1Checked();
}

bool Person2Checked() {
    const MainWindowState* state = InstalledPort<MainWindowState>();
    return state != nullptr && state->Person2Checked();
}

void UpdateNodeCounts() {
    if (MainWindowState* state = InstalledPort<MainWindowState>()) state->UpdateNodeCounts();
}

void SetMovementEditEnabled(bool enabled) {
    if (MainWindowState* state = InstalledPort<MainWindowState>())
        state->SetMovementEditEnabled(enabled);
}

}  // namespace lyro::holdings
