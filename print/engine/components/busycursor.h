#pragma once
// The hourglass shown while a print job builds or writes: the window layer installs the port
// BusyCursor that switches the busy cursor on and off; with none installed nothing is shown.
// TBusyCursor shows it for its lifetime, so it is restored also when an exception passes.
#include "store/util/port.h"

namespace lyro {

class BusyCursor {
  public:
    virtual ~BusyCursor() = default;
    // true shows the busy cursor, false restores the previous one.
    virtual void Show(bool busy) = 0;
};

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
