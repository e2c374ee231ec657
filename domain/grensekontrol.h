#pragma once
// The share-limit check on behalf of any caller: the calculation bridge installs the function
// that runs it for the bound customer and returns the library's count. With nothing
// installed RunGranseKontrol returns 0 and notes a diagnostic.
#include <functional>

namespace lyro {

using GranseKontrolHook = std::function<int()>;

void InstallGranseKontrol(GranseKontrolHook hook);
int RunGranseKontrol();

// Installs a hook for the lifetime of the object and puts the previous one back.
class ScopedGranseKontrol {
  public:
    explicit ScopedGranseKontrol(GranseKontrolHook hook);
    ~ScopedGranseKontrol();
    ScopedGranseKontrol(const ScopedGranseKontrol&) = delete;
    ScopedGranseKontrol& operator=(const ScopedGranseKontrol&) = delete;

  private:
    GranseKontrolHook previous_;
};

}  // namespace lyro
