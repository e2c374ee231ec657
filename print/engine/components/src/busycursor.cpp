// The busy cursor hook.
#include "print/engine/components/busycursor.h"

#include <utility>

namespace lyro {
namespace {
std::function<void(bool)>& Hook() {
    static std::function<void(bool)> hook;
    return hook;
}
}  // namespace

void SetBusyCursorHook(std::function<void(bool busy)> hook) {
    Hook() = std::move(hook);
}

TBusyCursor::TBusyCursor() {
    if (Hook()) {
        Hook()(true);
        shown_ = true;
    }
}

TBusyCursor::~TBusyCursor() {
    if (shown_ && Hook()) Hook()(false);
}

}  // namespace lyro
