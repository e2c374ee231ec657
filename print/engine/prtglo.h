#pragma once
// Shared pieces of the print engine: the component bases through which the print components
// refer to one another, the engine's exception classes, the warning box and two small tests
// on numbers, and the reset of the engine's process-wide values for tests.
#include <cstdint>
#include <string>

#include "store/util/exception.h"

namespace lyro {

// Bases of the print component, the tabulator, the table component and the viewer; they add
// nothing and exist so the components can hold references to one another.
class TComponentBase {
  public:
    virtual ~TComponentBase() = default;
};
class TProgPrint0 : public TComponentBase {};
// The linked components keep a back link to their print component (set when the print
// component's link is assigned; not owned).
class TTabPrint0 : public TComponentBase {
  public:
    TProgPrint0* ProgPrint = nullptr;
};
class TTablePrint0 : public TComponentBase {
  public:
    TProgPrint0* ProgPrint = nullptr;
};
class Canvas;
// The viewer shows the preview window modally and answers its result (1 closed, 2 print).
// While the window is shown, PreviewCanvas is the page surface's canvas and PreviewBounds its
// top, left, width and height in pixels.
class TViewPrint0 : public TComponentBase {
  public:
    TProgPrint0* ProgPrint = nullptr;
    virtual std::uint8_t ShowPreview() = 0;
    virtual Canvas* PreviewCanvas() = 0;
    virtual void PreviewBounds(int& top, int& left, int& width, int& height) = 0;
};

LYRO_DECLARE_EXCEPTION(EPrtError, Exception);
LYRO_DECLARE_EXCEPTION(EPrtTableError, EPrtError);
LYRO_DECLARE_EXCEPTION(EPrtTableWidth, EPrtTableError);

// Shows a warning with the single button OK (through the installed notifier).
void PrtWarning(const std::string& msg);
// True when |x| < 0.001.
bool IsNearZero(double x);
// IsNumber := every character is one of "%+,-." or a digit; the empty text counts as a number.
void IsNumberString(const std::string& s, bool& isNumber);

// Puts every process-wide value of the print engine back to its start value: the printer
// object is dropped (and its backend kept), IsotropicPreview is false, and every reset
// registered with AddPrintEngineReset runs. Tests only.
void ResetPrintEngineForTesting();
// Registers a reset of a module's own process-wide values (each function once).
void AddPrintEngineReset(void (*reset)());

}  // namespace lyro
