#pragma once
// What the holdings' panels need of the main window, as a port the main window installs while
// it lives: which persons' items are ticked, the tree's counts, and the movement menu's
// "&Rediger" and "&Slet". It lives here, below both, so the shell implements it without
// including the holdings. With nothing installed Person 1 is ticked and the rest does nothing.
#include "store/util/port.h"

namespace lyro::app {

class MainWindowState {
  public:
    virtual ~MainWindowState() = default;
    virtual bool Person1Checked() const = 0;
    virtual bool Person2Checked() const = 0;
    // Refreshes the counts shown in the tree's nodes.
    virtual void UpdateNodeCounts() = 0;
    // Enables or disables the movement menu's "&Rediger" and "&Slet".
    virtual void SetMovementEditEnabled(bool enabled) = 0;
};

// Through the installed main window; Person 1 ticked, Person 2 not, nothing else done when
// none is installed.
bool Person1Checked();
bool Person2Checked();
void UpdateNodeCounts();
void SetMovementEditEnabled(bool enabled);

}  // namespace lyro::app
