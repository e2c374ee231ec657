#include "store/util/notifier.h"

namespace lyro {

Notifier* CurrentNotifier() {
    return InstalledPort<Notifier>();
}
void Notify(NoticeKind kind, const std::string& text) {
    if (Notifier* n = CurrentNotifier()) n->Notify(kind, text);
}

}  // namespace lyro
