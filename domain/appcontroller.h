#pragma once
// The one registry of the run's live business objects and of the business forms in the order
// of their last activation. Nothing in the program reads the two lists; they serve
// diagnostics and tests.
#include <cstddef>
#include <cstdint>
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

    // Every business object between its Init and its destruction, newest first. Not owning.
    // The objects are chained through themselves, so joining and leaving cost no allocation
    // and no search: a large customer makes and frees hundreds of thousands of them.
    std::vector<const TBusinessObj*> LiveObjects() const;
    std::size_t LiveObjectCount() const { return liveCount_; }
    // Joining twice is joining once; leaving when not live does nothing.
    void AddLiveObject(TBusinessObj* obj);
    void RemoveLiveObject(TBusinessObj* obj);
    // Compares addresses only: obj may already be freed.
    bool IsLive(const TBusinessObj* obj) const;

    // The business forms, newest activation first; a form activated twice is listed twice.
    const std::vector<BusinessFormRef>& ActiveForms() const { return activeForms_; }
    // Puts the form first and keeps at most ActiveFormsCapacity entries.
    void AddActiveForm(BusinessFormRef form);
    // Removes every entry of the form.
    void RemoveActiveForm(BusinessFormRef form);
    std::int32_t ActiveFormsCapacity = 10;

  private:
    TBusinessObj* liveFirst_ = nullptr;
    std::size_t liveCount_ = 0;
    std::vector<BusinessFormRef> activeForms_;
};

// The run's one instance; it exists before the first business object and outlives the last.
TAppController& AppController();

}  // namespace lyro
