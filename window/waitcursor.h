#pragma once
// The hourglass while an object lives: set when it is made and put back when it goes, also when
// a failure passes through.
#include <QApplication>

namespace lyro {

class WaitCursor {
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace lyro
