// The main window's port for the holdings' panels, with its neutral answers.
#include "app/core/panelports.h"

namespace lyro::app {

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

}  // namespace lyro::app
