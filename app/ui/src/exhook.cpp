// The fault log's installation on the application's handler of uncaught exceptions.
#include "app/ui/exhook.h"

#include "app/core/faultlog.h"
#include "app/ui/treeanc.h"

namespace lyro::app {

void InstallExHook() {
    TExHook::Install({CurrentAppExceptionHandler, SetAppExceptionHandler,
                      [](const std::exception& e) { ShowAppExceptionBox(e); }});
}

}  // namespace lyro::app
