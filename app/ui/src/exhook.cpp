// The fault log's installation on the application's handler of uncaught exceptions.
#include "app/ui/exhook.h"

#include "app/core/faultlog.h"
#include "app/ui/treeanc.h"
#include "store/util/port.h"

namespace lyro::app {
namespace {

// The fault log's handler as the application's port holds it: the chained handler the fault
// log composes, kept in a port implementation that lives for the whole run.
class ChainedHandler : public AppExceptionHandler {
  public:
    void HandleUncaught(const std::exception& e) override {
        if (handler) handler(e);
    }
    ExceptionHandlerFn handler;
};

ChainedHandler& Hook() {
    static ChainedHandler hook;
    return hook;
}

// The handler installed now, as a function (empty when none).
ExceptionHandlerFn CurrentHandler() {
    AppExceptionHandler* installed = InstalledPort<AppExceptionHandler>();
    if (!installed) return {};
    if (installed == &Hook()) return Hook().handler;
    return [installed](const std::exception& e) { installed->HandleUncaught(e); };
}

}  // namespace

void InstallExHook() {
    TExHook::Install({CurrentHandler,
                      [](ExceptionHandlerFn handler) {
                          Hook().handler = std::move(handler);
                          InstallPort<AppExceptionHandler>(&Hook());
                      },
                      [](const std::exception& e) { ShowAppExceptionBox(e); }});
}

}  // namespace lyro::app
