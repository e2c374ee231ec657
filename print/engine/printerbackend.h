#pragma once
// What the printer object needs of a printing system: the installed printers, the default
// one, each printer's settings (device mode) and device contexts that measure, draw and run
// jobs. The Qt backend lives in print/qt; tests use the scripted backend (scriptedprinter.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "print/engine/canvas.h"
#include "store/util/port.h"

namespace lyro {

// A printer's settings. fields tells which of them the driver supports.
enum DeviceModeFields : uint32_t { dmOrientation = 1, dmCopies = 0x100, dmCollate = 0x8000 };
constexpr int16_t DMORIENT_PORTRAIT = 1;
constexpr int16_t DMORIENT_LANDSCAPE = 2;

struct TDeviceMode {
    uint32_t fields = dmOrientation | dmCopies | dmCollate;
    int16_t orientation = DMORIENT_PORTRAIT;
    int16_t copies = 1;
    bool collate = false;
    bool operator==(const TDeviceMode&) const = default;
};

// One device context: an information context measures only; a device context also runs jobs.
// Job calls raise EPrinter when the system refuses them.
class PrinterDevice {
  public:
    virtual ~PrinterDevice() = default;
    // The drawing surface, valid while the device lives. Drawing outside a page is discarded.
    virtual Canvas& DeviceCanvas() = 0;
    virtual void StartDoc(const std::string& title) = 0;
    virtual void StartPage() = 0;
    virtual void EndPage() = 0;
    virtual void EndDoc() = 0;
    virtual void AbortDoc() = 0;
};

class PrinterBackend {
  public:
    virtual ~PrinterBackend() = default;
    // The installed printers' names, in the system's order.
    virtual std::vector<std::string> PrinterNames() = 0;
    // The default printer's name; empty when the system has none.
    virtual std::string DefaultPrinterName() = 0;
    // The driver's current settings of a printer; nullptr when they cannot be read.
    virtual std::unique_ptr<TDeviceMode> DocumentProperties(const std::string& device) = 0;
    // A context for a printer with the given settings (nullptr: the driver's); nullptr when
    // it cannot be created.
    virtual std::unique_ptr<PrinterDevice> CreateDevice(const std::string& device,
                                                        const std::string& port,
                                                        const TDeviceMode* mode,
                                                        bool informationOnly) = 0;
};

// The backend the printer object uses is the port Port<PrinterBackend>. Neutral answer: with
// none installed the system has no printers. The printer object is built on the backend
// installed when it is first used, and anew when another one is installed.

// Installs a backend for the lifetime of the object, keeping it alive, and puts the previous
// one back. Installing and putting back both drop the printer object (ending a running job
// while the backend still lives); the next use builds it on the backend then installed.
class ScopedPrinterBackend {
  public:
    explicit ScopedPrinterBackend(std::shared_ptr<PrinterBackend> backend);
    ~ScopedPrinterBackend();
    ScopedPrinterBackend(const ScopedPrinterBackend&) = delete;
    ScopedPrinterBackend& operator=(const ScopedPrinterBackend&) = delete;

  private:
    std::shared_ptr<PrinterBackend> backend_;
    ScopedPort<PrinterBackend> port_;
};

}  // namespace lyro
