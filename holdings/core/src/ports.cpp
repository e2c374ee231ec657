// The holdings' seams with their neutral answers when nothing is installed.
#include "holdings/core/ports.h"

#include <type_traits>

namespace lyro::holdings {

// Reads the shared parts of a dialog request, whichever alternative it holds, and passes requests
// to the installed runner, or answers with a default report.
TDataDialog DialogOf(const TDialogRequest& request) {
    return std::visit([](const auto& r) { return r.Dialog; }, request);
}

const TDialogOn* ShownOn(const TDialogRequest& request) {
    return std::visit(
        [](const auto& r) -> const TDialogOn* {
            // The returned pointer points into the request, so it must not outlive it.
            if constexpr (std::is_base_of_v<TDialogOn, std::decay_t<decltype(r)>>)
                return &r;
            else
                return nullptr;
        },
        request);
}

TDialogReport RunDialog(const TDialogRequest& request) {
    if (DialogRunner* runner = InstalledPort<DialogRunner>()) return runner->Run(request);
    return {};
}

}  // namespace lyro::holdings
