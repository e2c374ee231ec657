/*
 * Keeps the run's register of living business objects and its list of active forms. The objects
 * are chained through link fields of their own, so adding and removing one takes the same time
 * however many there are. The live_ flag, the links and liveCount_ must change together, which is
 * why both methods start by testing the flag.
 */
#include "domain/appcontroller.h"

#include <algorithm>

#include "domain/businessobj.h"

namespace lyro {

// Returns a snapshot, newest object first; it does not follow later changes, so its pointers are
// good only while the objects live.
std::vector<const TBusinessObj*> TAppController::LiveObjects() const {
    std::vector<const TBusinessObj*> live;
    live.reserve(liveCount_);
    for (const TBusinessObj* o = liveFirst_; o != nullptr; o = o->liveNext_) live.push_back(o);
    return live;
}

void TAppController::AddLiveObject(TBusinessObj* obj) {
    // A second call for the same object does nothing; linking it twice would tie the chain into a
    // loop.
    if (obj->live_) return;
    obj->live_ = true;
    obj->livePrev_ = nullptr;
    obj->liveNext_ = liveFirst_;
    if (liveFirst_ != nullptr) liveFirst_->livePrev_ = obj;
    liveFirst_ = obj;
    ++liveCount_;
}

void TAppController::RemoveLiveObject(TBusinessObj* obj) {
    if (!obj->live_) return;
    // No predecessor means the object is the head, so the head itself moves on.
    if (obj->livePrev_ != nullptr)
        obj->livePrev_->liveNext_ = obj->liveNext_;
    else
        liveFirst_ = obj->liveNext_;
    if (obj->liveNext_ != nullptr) obj->liveNext_->livePrev_ = obj->livePrev_;
    // Cleared links let the object be added again later.
    obj->livePrev_ = obj->liveNext_ = nullptr;
    obj->live_ = false;
    --liveCount_;
}

// Compares addresses and never reads through obj, so it can be asked about a pointer whose object
// is gone.
bool TAppController::IsLive(const TBusinessObj* obj) const {
    for (const TBusinessObj* o = liveFirst_; o != nullptr; o = o->liveNext_)
        if (o == obj) return true;
    return false;
}

void TAppController::AddActiveForm(BusinessFormRef form) {
    // Newest form first. With room for 3, a fourth form pushes out the oldest; a negative capacity
    // counts as 0.
    activeForms_.insert(activeForms_.begin(), form);
    const auto cap = static_cast<std::size_t>(std::max<std::int32_t>(ActiveFormsCapacity, 0));
    if (activeForms_.size() > cap) activeForms_.resize(cap);
}

void TAppController::RemoveActiveForm(BusinessFormRef form) {
    // Removes every entry of the form, since adding does not look for one already there.
    activeForms_.erase(std::remove(activeForms_.begin(), activeForms_.end(), form),
                       activeForms_.end());
}

TAppController& AppController() {
    // Never destroyed: business objects held by other statics may still unregister at exit.
    static TAppController* instance = new TAppController;
    return *instance;
}

}  // namespace lyro
