#include "domain/appcontroller.h"

#include <algorithm>

namespace lyro {

void TAppController::AddActiveForm(BusinessFormRef form) {
    activeForms_.insert(activeForms_.begin(), form);
    const auto cap = static_cast<std::size_t>(std::max<std::int32_t>(ActiveFormsCapacity, 0));
    if (activeForms_.size() > cap) activeForms_.resize(cap);
}

void TAppController::RemoveActiveForm(BusinessFormRef form) {
    activeForms_.erase(std::remove(activeForms_.begin(), activeForms_.end(), form),
                       activeForms_.end());
}

TAppController& AppController() {
    // Never destroyed: business objects held by other statics may still unregister at exit.
    static TAppController* instance = new TAppController;
    return *instance;
}

}  // namespace lyro
