#pragma once
// The one registry of the run's live business objects and of the business forms in the order
// of their last activation. Nothing in the program reads the two lists; they serve
// diagnostics and tests.
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace lyro {

class TBusinessObj;

// A business form, seen from the domain only as an identity (the windows own the forms).
using BusinessFormRef = const void*;

class TAppController {
public:
    TAppController() = default;
    TAppController(const TAppController&) = delete;
    TAppController& operator=(const TAppController&) = delete;

    // Every business object between its Init and its destruction. Not owning.
    const std::unordered_set<const TBusinessObj*>& LiveObjects() const { return liveObjects_; }
    void AddLiveObject(const TBusinessObj* obj) { liveObjects_.insert(obj); }
    void RemoveLiveObject(const TBusinessObj* obj) { liveObjects_.erase(obj); }
    bool IsLive(const TBusinessObj* obj) const { return liveObjects_.count(obj) != 0; }

    // The business forms, newest activation first; a form activated twice is listed twice.
    const std::vector<BusinessFormRef>& ActiveForms() const { return activeForms_; }
    // Puts the form first and keeps at most ActiveFormsCapacity entries.
    void AddActiveForm(BusinessFormRef form);
    // Removes every entry of the form.
    void RemoveActiveForm(BusinessFormRef form);
    std::int32_t ActiveFormsCapacity = 10;

private:
    std::unordered_set<const TBusinessObj*> liveObjects_;
    std::vector<BusinessFormRef> activeForms_;
};

// The run's one instance; it exists before the first business object and outlives the last.
TAppController& AppController();

}  // namespace lyro
