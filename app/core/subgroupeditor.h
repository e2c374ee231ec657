#pragma once
// The subgroup editor as the main window's "Undergrupper" opens it: bound to the customer's
// subgroup list, the subgroups loaded, shown modally. The holdings' window implements it; the
// program installs it at start-up. With nothing installed the command opens nothing.
#include "store/util/port.h"

namespace lyro {
class TKunde;
}

namespace lyro::app {

class SubgroupEditor {
  public:
    virtual ~SubgroupEditor() = default;
    // Edits the customer's subgroups; OK stores them into the customer, Cancel leaves them.
    // The modal result (1 OK, 2 cancel).
    virtual int EditSubgroups(TKunde& kunde) = 0;
};

// The installed editor (nullptr: none).
inline SubgroupEditor* InstalledSubgroupEditor() {
    return InstalledPort<SubgroupEditor>();
}

}  // namespace lyro::app
