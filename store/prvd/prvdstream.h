#pragma once
// The stream class of a customer data store and its object factory: the object store's own
// ids first, then the store's ids 8010 to 8100, then the loaders other subsystems register at
// start-up, asked in registration order.
#include <cstdint>
#include <memory>
#include <vector>

#include "store/objstream/objbase.h"
#include "store/objstream/strmdsk.h"

namespace lyro {

// Buffer size every store operation sets before it opens or creates its file: a customer file
// of many megabytes is read and written in 60 KB pieces, not in thousands of small ones. A
// reader waiting for a writer polls at short intervals (ResetFileWaiting), so a writer's
// longer saves do not keep it out.
constexpr std::uint16_t kPrvdBufferSize = 61440;
// Attempts, one second apart, while another user holds a file that is edited in place.
constexpr int kPrvdRetries = 5;
// What one in-place operation on a store file waits, in all, for other users' locks
// (polling, see ResetFileWaiting).
constexpr int kPrvdLockWaitMs = kPrvdRetries * 1000;

class TPrvdStrmObj : public TStrmDskObj {
  public:
    std::unique_ptr<TObjStrmBase> CreateObj(std::int16_t id) override;
};

// Loads one object of the ids 8010 to 8100; nullptr for other ids.
std::unique_ptr<TObjStrmBase> CreatePrvdObj(std::int16_t id, TStrmDskObj& strm);

// A factory of further class ids, registered with PrvdLoadList.
class TPrvdObjLoad : public TObjBase {
  public:
    const char* ClassName() const override { return "TPrvdObjLoad"; }
    // A newly loaded object of an id the loader knows, nullptr for any other id. A subclass
    // asks the inherited operation first and then its own id table.
    virtual std::unique_ptr<TObjStrmBase> CreateObj(std::int16_t id, TStrmDskObj& strm);
    // Appends the loader to PrvdLoadList, which owns it from then on (EObjError when the list
    // has not been created).
    static void Register(std::unique_ptr<TPrvdObjLoad> loader);
};

class TPrvdLoadListObj : public TObjBase {
  public:
    const char* ClassName() const override { return "TPrvdLoadListObj"; }
    void Add(std::unique_ptr<TPrvdObjLoad> loader);
    int Count() const { return static_cast<int>(loaders_.size()); }
    TPrvdObjLoad* GetLoader(int index) const;  // nullptr outside the list

  private:
    std::vector<std::unique_ptr<TPrvdObjLoad>> loaders_;
};

// The one list of registered loaders; nullptr until CreatePrvdLoadList.
TPrvdLoadListObj* PrvdLoadList();
void CreatePrvdLoadList();
// Frees the list with every registered loader.
void FreePrvdLoadList();

}  // namespace lyro
