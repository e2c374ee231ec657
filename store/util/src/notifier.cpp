#include "store/util/notifier.h"

namespace lyro {
namespace {
Notifier* g_notifier = nullptr;
}

Notifier* CurrentNotifier() {
    return g_notifier;
}
void InstallNotifier(Notifier* notifier) {
    g_notifier = notifier;
}
void Notify(NoticeKind kind, const std::string& text) {
    if (g_notifier) g_notifier->Notify(kind, text);
}

}  // namespace lyro
