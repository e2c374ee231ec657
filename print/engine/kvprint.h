#pragma once
// The one printer object of the process: the printer list, the selected printer with its
// settings, a device context with its canvas, and the state of the print job, including a
// job-less begin/end pair for measuring with printer metrics. AssignPrn (textprinter.h)
// prints plain text through it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "print/engine/canvas.h"
#include "print/engine/printerbackend.h"
#include "store/util/exception.h"

namespace lyro {

LYRO_DECLARE_EXCEPTION(EPrinter, Exception);

// Messages of EPrinter.
inline constexpr const char* kPrnNotPrinting = "Printer udskriver ikke for øjeblikket";
inline constexpr const char* kPrnPrinting = "Udskrivning i gang";
inline constexpr const char* kPrnInvalidPrinter = "Valgte printer er ugyldig";
inline constexpr const char* kPrnNotSupported = "Operation ikke understøttet på valgte printer";
inline constexpr const char* kPrnIndexError = "Printer-indeks overskrider værdimængde";
inline constexpr const char* kPrnNoDefault = "Der er ikke valgt en default printer";

// "Udskriften kunne ikke gemmes i filen <file>, fordi <cause>.", the cause told for the errno
// value err of the failing call (a path part that is no folder as a missing folder).
std::string PrintFileFailedText(const std::string& file, int err);

// A print to a file (PDF-fil) whose file cannot be made, written or put in place: a disk or
// permission failure, told to the user with the file and its cause, never as a program fault.
// The message is PrintFileFailedText.
class EPrintFileFailed : public EPrinter {
  public:
    LYRO_EXCEPTION_CONSTRUCTOR EPrintFileFailed(std::string file, int err)
        : EPrinter(PrintFileFailedText(file, err)), File(std::move(file)), Errno(err) {}
    const char* ClassName() const noexcept override { return "EPrintFileFailed"; }
    // The file the print was to be saved as, and the errno of the failure.
    std::string File;
    int Errno;
};

struct TPrinterDevice {
    std::string Driver, Device, Port;
};

enum class TPrinterOrientation { poPortrait, poLandscape };
enum class TPrinterCapability { pcOrientation, pcCopies, pcCollation };

class TKVPrinter;

// The canvas on the printer's device context. It forwards to the context's canvas, keeps
// its font in points across devices of other resolutions, and refuses to draw outside a job.
class TPrinterCanvas : public Canvas {
  public:
    explicit TPrinterCanvas(TKVPrinter& printer) : printer_(printer) {}
    TDeviceCaps DeviceCaps() const override;
    // Takes the printer's context and rescales the font to its resolution (jobs start so).
    void Refresh();

  protected:
    void Changing() override;
    void DoLine(CanvasPoint from, CanvasPoint to) override;
    void DoFillRect(const CanvasRect& rect) override;
    void DoRectangle(const CanvasRect& rect) override;
    void DoText(int32_t x, int32_t y, const std::string& text, const CanvasRect* clip) override;
    bool DoPicture(const CanvasRect& rect, const std::string& fileName) override;
    CanvasSize DoTextExtent(const std::string& text) override;
    bool DoTextMetrics(CanvasTextMetrics& metrics) override;
    // The pen of the context's canvas, which has just drawn the text in the same state.
    CanvasPoint PenAfterText(int32_t x, int32_t y, const std::string& text) override;

  private:
    // The context's canvas with this canvas's state, the font rescaled first.
    Canvas& Target();
    void UpdateFont(const TDeviceCaps& caps);

    TKVPrinter& printer_;
};

class TKVPrinter {
  public:
    // The backend must outlive the printer object (nullptr: no printers).
    explicit TKVPrinter(PrinterBackend* backend);
    ~TKVPrinter();
    TKVPrinter(const TKVPrinter&) = delete;
    TKVPrinter& operator=(const TKVPrinter&) = delete;

    // The entries' texts (built on first use).
    const std::vector<std::string>& PrinterList();
    const TPrinterDevice& Entry(int index);
    int CurrentIndex();
    void SelectIndex(int index);
    void SelectDefault();
    // The selected entry and its settings (nullptr: none). Selects the default first.
    void GetPrinter(std::string& device, std::string& driver, std::string& port,
                    const TDeviceMode*& mode);
    // Selects a printer (appending an entry when it is not in the list) with the given settings
    // (nullptr: the driver's current ones).
    void SetPrinter(const std::string& device, const std::string& driver, const std::string& port,
                    std::unique_ptr<TDeviceMode> mode);
    TPrinterOrientation PaperOrientation();
    void SetPaperOrientation(TPrinterOrientation orientation);
    bool HasCapability(TPrinterCapability c) const;
    int PrintableWidth();
    int PrintableHeight();
    TDeviceCaps DeviceCaps();
    Canvas& GetCanvas();

    void BeginDocument();
    void NextPage();
    void EndDoc();
    // Aborts the running job (nothing is printed) and ends it.
    void Abort();
    void BeginWithoutJob();
    void EndWithoutJob();

    int PageNo() const { return pageNo_; }
    bool IsPrinting() const { return printing_; }
    bool IsAborted() const { return aborted_; }
    bool InJob() const { return printing_ && realJob_; }
    std::string JobTitle;

    // The context in force, after making sure there is one of at least the kind asked for.
    PrinterDevice& InformationContext();

  private:
    friend class TPrinterCanvas;
    enum class HandleState { None, Information, Device };

    void BuildList();
    void EnsureSelected();
    void SetState(HandleState state);
    void ReadCapabilities();
    void CheckPrinting(bool printing) const;
    void ClearList();

    PrinterBackend* backend_;
    TPrinterCanvas& PrinterCanvas();

    std::unique_ptr<TPrinterCanvas> canvas_;
    int pageNo_ = 0;
    bool listBuilt_ = false;
    std::vector<TPrinterDevice> devices_;
    std::vector<std::string> entries_;
    int index_ = -1;
    bool printing_ = false;
    bool realJob_ = false;
    bool aborted_ = false;
    unsigned capabilities_ = 0;
    HandleState state_ = HandleState::None;
    std::unique_ptr<PrinterDevice> device_;
    std::unique_ptr<TDeviceMode> mode_;
};

// The process-wide printer object, created on first use on the current backend.
TKVPrinter& Printer();
// Drops the printer object (the next use makes a new one). Tests.
void ResetPrinterForTesting();

}  // namespace lyro
