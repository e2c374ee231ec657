// The holdings' seams with their neutral answers when nothing is installed.
#include "holdings/core/ports.h"

namespace lyro::holdings {

TDialogReport RunDialog(const TDialogRequest& request) {
    if (DialogRunner* runner = InstalledPort<DialogRunner>()) return runner->Run(request);
    return {};
}

}  // namespace lyro::holdings
