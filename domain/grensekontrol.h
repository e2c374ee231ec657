#pragma once
// The share-limit check on behalf of any caller: the calculation bridge installs the check
// that runs it for the customer the main window shows and returns the library's count. Neutral
// answer: with nothing installed RunGranseKontrol returns 0 (nothing exceeded) and notes a
// diagnostic.
#include <functional>
#include <utility>

#include "store/util/port.h"

namespace lyro {

// The port: runs the check and returns how many limits were exceeded.
class GranseKontrol {
  public:
    virtual ~GranseKontrol() = default;
    virtual int CheckLimits() = 0;
};

int RunGranseKontrol();

// A check given as a function (tests, small adaptors).
class FunctionGranseKontrol final : public GranseKontrol {
  public:
    explicit FunctionGranseKontrol(std::function<int()> check) : check_(std::move(check)) {}
    int CheckLimits() override { return check_ ? check_() : 0; }

  private:
    std::function<int()> check_;
};

// Installs a check given as a function for the lifetime of the object and puts the previous
// one back.
class ScopedGranseKontrol {
  public:
    explicit ScopedGranseKontrol(std::function<int()> check)
        : check_(std::move(check)), port_(&check_) {}

  private:
    FunctionGranseKontrol check_;
    ScopedPort<GranseKontrol> port_;
};

}  // namespace lyro
