#pragma once
// The process's locale as the program has it: the Qt application sets the user's locale for
// the whole process (setlocale(LC_ALL, "")), so a writer is tested once under a Danish locale,
// whose decimal separator is ",". ScopedProcessLocale restores the previous locale.
#include <clocale>
#include <string>

namespace lyro::testing {

inline constexpr const char* kDanishLocale = "da_DK.UTF-8";

class ScopedProcessLocale {
  public:
    explicit ScopedProcessLocale(const char* name = kDanishLocale)
        : previous_(std::setlocale(LC_ALL, nullptr)) {
        set_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedProcessLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    ScopedProcessLocale(const ScopedProcessLocale&) = delete;
    ScopedProcessLocale& operator=(const ScopedProcessLocale&) = delete;
    // False when the locale is not installed (scripts/setup generates da_DK.UTF-8).
    bool Set() const { return set_; }

  private:
    std::string previous_;
    bool set_ = false;
};

}  // namespace lyro::testing
