#pragma once
// The share-limit check on behalf of any caller: the calculation bridge installs the check
// that runs it for the customer it is given and returns the library's count. Neutral answer:
// with nothing installed RunGranseKontrol returns 0 (nothing exceeded) and notes a diagnostic.
#include <functional>
#include <utility>

#include "store/util/port.h"

namespace lyro {

class TKunde;

// The port: runs the check for the customer and returns how many limits were exceeded.
class GranseKontrol {
  public:
    virtual ~GranseKontrol() = default;
    virtual int CheckLimits(TKunde& kunde) = 0;
    // The same check for a caller that must not go on after a failure: the failure passes on
    // to it, not reported. A check that reports nothing itself needs no other form.
    virtual int CheckLimitsUnreported(TKunde& kunde) { return CheckLimits(kunde); }
};

// The installed check for the customer; 0 without a customer (nullptr), with no call.
int RunGranseKontrol(TKunde* kunde);
// The same through CheckLimitsUnreported: a failure of the check passes on to the caller.
int RunGranseKontrolUnreported(TKunde* kunde);

// A check given as a function (tests, small adaptors).
class FunctionGranseKontrol final : public GranseKontrol {
  public:
    explicit FunctionGranseKontrol(std::function<int(TKunde&)> check) : check_(std::move(check)) {}
    int CheckLimits(TKunde& kunde) override { return check_ ? check_(kunde) : 0; }

  private:
    std::function<int(TKunde&)> check_;
};

// Installs a check given as a function for the lifetime of the object and puts the previous
// one back.
class ScopedGranseKontrol {
  public:
    explicit ScopedGranseKontrol(std::function<int(TKunde&)> check)
        : check_(std::move(check)), port_(&check_) {}

  private:
    FunctionGranseKontrol check_;
    ScopedPort<GranseKontrol> port_;
};

}  // namespace lyro
