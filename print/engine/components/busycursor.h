#pragma once
// The hourglass shown while a print job builds or writes: the window layer installs a hook
// that switches the busy cursor on and off; without one nothing is shown. TBusyCursor shows
// it for its lifetime, so it is restored also when an exception passes.
#include <functional>

namespace lyro {

// hook(true) shows the busy cursor, hook(false) restores the previous one; nullptr: none.
void SetBusyCursorHook(std::function<void(bool busy)> hook);

class TBusyCursor {
  public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

  private:
    bool shown_ = false;
};

}  // namespace lyro
