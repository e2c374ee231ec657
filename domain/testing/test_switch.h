#pragma once
// The "/test" switch of a test run, set for the lifetime of an object.
#include <cstdint>

#include "domain/edition.h"

namespace lyro::testing {

class ScopedTestSwitch {
  public:
    explicit ScopedTestSwitch(std::uint8_t on) : saved_(TestSwitch) { TestSwitch = on; }
    ~ScopedTestSwitch() { TestSwitch = saved_; }
    ScopedTestSwitch(const ScopedTestSwitch&) = delete;
    ScopedTestSwitch& operator=(const ScopedTestSwitch&) = delete;

  private:
    std::uint8_t saved_;
};

}  // namespace lyro::testing
