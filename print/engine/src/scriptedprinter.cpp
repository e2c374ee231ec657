// The scripted printing system.
#include "print/engine/scriptedprinter.h"

#include "print/engine/kvprint.h"

namespace lyro {
namespace {

// A printing system whose answers are set by plain data: which printers exist, which have no
// settings and which cannot be opened. Devices draw on the one recording canvas of their backend,
// and document and page events go into the same log as the drawing, so their order can be checked.
// The canvas is shared and stays readable after a device is gone.
class RecordingPrinterDevice : public PrinterDevice {
  public:
    RecordingPrinterDevice(std::shared_ptr<RecordingCanvas> canvas, bool landscape)
        : canvas_(std::move(canvas)) {
        // This changes the shared canvas, so the device created last decides the capabilities that
        // all of them report.
        canvas_->SetDeviceCaps(A4Caps600(landscape));
    }
    lyro::Canvas& DeviceCanvas() override { return *canvas_; }
    void StartDoc(const std::string& title) override { canvas_->Record("STARTDOC", title); }
    void StartPage() override { canvas_->Record("STARTPAGE"); }
    void EndPage() override { canvas_->Record("ENDPAGE"); }
    void EndDoc() override { canvas_->Record("ENDDOC"); }
    void AbortDoc() override { canvas_->Record("ABORTDOC"); }

  private:
    std::shared_ptr<RecordingCanvas> canvas_;
};

}  // namespace

ScriptedPrinterBackend::ScriptedPrinterBackend(std::vector<std::string> n, std::string d)
    : names(std::move(n)),
      defaultName(std::move(d)),
      canvas_(std::make_shared<RecordingCanvas>()) {}

std::vector<std::string> ScriptedPrinterBackend::PrinterNames() {
    // Set listFails to make the listing throw as a failing system would.
    if (listFails) throw EPrinter("list");
    return names;
}

std::unique_ptr<TDeviceMode> ScriptedPrinterBackend::DocumentProperties(const std::string& device) {
    if (withoutSettings.count(device)) return nullptr;
    return std::make_unique<TDeviceMode>();
}

std::unique_ptr<PrinterDevice> ScriptedPrinterBackend::CreateDevice(const std::string& device,
                                                                    const std::string&,
                                                                    const TDeviceMode* mode,
                                                                    bool informationOnly) {
    if (failing.count(device)) return nullptr;
    // Noted only for devices that open; "I:" marks an information-only device, "D:" one for
    // printing.
    created.push_back((informationOnly ? "I:" : "D:") + device);
    // Without a mode the page is portrait.
    const bool landscape = mode && mode->orientation == DMORIENT_LANDSCAPE;
    return std::make_unique<RecordingPrinterDevice>(canvas_, landscape);
}

}  // namespace lyro
