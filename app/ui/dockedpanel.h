#pragma once
// A business panel of the main window, made the first time the window shows it or asks for
// it: a start without a customer makes none of the four. The panel comes from the factory
// registered for its kind when the window was made; once made it sits in a scroll area of its
// own in the window's panel area, hidden until the window brings it to the front, and lives as
// long as the window.
#include "app/core/customertree.h"
#include "app/ui/mainhooks.h"

class QWidget;

namespace lyro::app {

class TfTreePnl;

class TDockedPanel {
  public:
    // The panel of `kind`, owned by `window` and docked in `area` (its layout) once made.
    TDockedPanel(PanelKind kind, QWidget& window, QWidget& area);
    TDockedPanel(const TDockedPanel&) = delete;
    TDockedPanel& operator=(const TDockedPanel&) = delete;

    // The panel, made and docked at the first call.
    TfTreePnl* Get() const;
    // The panel when it has been made, else nullptr; never makes it.
    TfTreePnl* Made() const { return panel_; }
    // The panel as Get gives it.
    operator TfTreePnl*() const { return Get(); }
    TfTreePnl* operator->() const { return Get(); }

  private:
    QWidget& window_;
    QWidget& area_;
    PanelFactory make_;
    mutable TfTreePnl* panel_ = nullptr;
};

}  // namespace lyro::app
