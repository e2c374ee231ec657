#pragma once
// A printing system for tests: printers by name, a default, printers whose settings cannot
// be read or whose context cannot be made, and device contexts that draw on one shared
// recording canvas (A4 at 600 dpi, swapped in landscape). Job calls add "STARTDOC "title"",
// "STARTPAGE", "ENDPAGE", "ENDDOC", "ABORTDOC" to the canvas log; drawing is recorded also
// outside pages.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "print/engine/printerbackend.h"
#include "print/engine/recordingcanvas.h"

namespace lyro {

class ScriptedPrinterBackend : public PrinterBackend {
  public:
    ScriptedPrinterBackend(std::vector<std::string> names = {"Laser"},
                           std::string defaultName = "Laser");

    std::vector<std::string> PrinterNames() override;
    std::string DefaultPrinterName() override { return defaultName; }
    std::unique_ptr<TDeviceMode> DocumentProperties(const std::string& device) override;
    std::unique_ptr<PrinterDevice> CreateDevice(const std::string& device, const std::string& port,
                                                const TDeviceMode* mode,
                                                bool informationOnly) override;

    std::vector<std::string> names;
    std::string defaultName;
    std::set<std::string> withoutSettings;  // DocumentProperties gives nullptr
    std::set<std::string> failing;          // CreateDevice gives nullptr
    bool listFails = false;                 // PrinterNames raises EPrinter "list"

    // The shared canvas of every context.
    RecordingCanvas& Canvas() { return *canvas_; }
    // Contexts made so far: "I:<device>" for information, "D:<device>" for device contexts.
    std::vector<std::string> created;

  private:
    std::shared_ptr<RecordingCanvas> canvas_;
};

}  // namespace lyro
