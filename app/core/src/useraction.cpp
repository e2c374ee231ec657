// The one budget of a user action's waits for other users' locks.
#include "app/core/useraction.h"

#include "store/prvd/prvdstream.h"
#include "store/util/fileshare.h"

namespace lyro::app {
namespace {

thread_local int t_openActions = 0;

}  // namespace

void RunUserAction(const std::function<void()>& action) {
    const ActionLockWait oneWait(kPrvdLockWaitMs, ActionLockWait::NewUserAction);
    struct Open {
        Open() { ++t_openActions; }
        ~Open() { --t_openActions; }
    } open;
    action();
}

int OpenUserActions() {
    return t_openActions;
}

}  // namespace lyro::app
