// The one budget of a user action's waits for other users' locks.
#include "app/core/useraction.h"

#include "store/prvd/prvdstream.h"
#include "store/util/fileshare.h"

namespace lyro::app {

void RunUserAction(const std::function<void()>& action) {
    const ActionLockWait oneWait(kPrvdLockWaitMs, ActionLockWait::NewUserAction);
    action();
}

}  // namespace lyro::app
