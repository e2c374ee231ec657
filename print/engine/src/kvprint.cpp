// The printer object: list, selection, settings, handle states and jobs.
#include "print/engine/kvprint.h"

#include <algorithm>
#include <cerrno>

#include "store/util/iocode.h"

namespace lyro {

std::string PrintFileFailedText(const std::string& file, int err) {
    // A failure without an errno is taken as one of the disk.
    const int cause = err == 0 ? EIO : err;
    return "Udskriften kunne ikke gemmes i filen " + file + ", fordi " +
           IoCodeText(IoCodeFromErrno(cause, true)) + ".";
}

namespace {

// The system without printers: what the printer object sees with no backend installed.
class NoPrinters : public PrinterBackend {
  public:
    // Empty answers lead to the ordinary errors: no default name gives kPrnNoDefault, no settings
    // give kPrnNotSupported for the orientation, and no device gives kPrnInvalidPrinter.
    std::vector<std::string> PrinterNames() override { return {}; }
    std::string DefaultPrinterName() override { return {}; }
    std::unique_ptr<TDeviceMode> DocumentProperties(const std::string&) override { return nullptr; }
    std::unique_ptr<PrinterDevice> CreateDevice(const std::string&, const std::string&,
                                                const TDeviceMode*, bool) override {
        return nullptr;
    }
};

// The printer object and the installed backend it was built on (nullptr: none).
struct BuiltPrinter {
    std::unique_ptr<TKVPrinter> printer;
    PrinterBackend* builtOn = nullptr;
};

BuiltPrinter& PrinterSlot() {
    static BuiltPrinter slot;
    return slot;
}

void DropPrinter() {
    // builtOn may keep its old value, since Printer() rebuilds whenever the pointer is empty.
    PrinterSlot().printer.reset();
}

}  // namespace

// The printer built on the former backend is dropped here, and the next Printer() call builds one
// on the new backend. References taken from Printer() before this are dead.
ScopedPrinterBackend::ScopedPrinterBackend(std::shared_ptr<PrinterBackend> backend)
    : backend_(std::move(backend)), port_(backend_.get()) {
    DropPrinter();
}

// The body runs before the members go, so a printer that still has to end a job does so while
// backend_ is alive.
ScopedPrinterBackend::~ScopedPrinterBackend() {
    DropPrinter();
}

TKVPrinter& Printer() {
    BuiltPrinter& slot = PrinterSlot();
    PrinterBackend* installed = InstalledPort<PrinterBackend>();
    if (!slot.printer || slot.builtOn != installed) {
        // The old printer is destroyed before the new one is made, so two never exist at once.
        // Callers should fetch the printer anew and not keep the reference across a change of
        // backend.
        slot.printer.reset();
        slot.printer = std::make_unique<TKVPrinter>(installed);
        slot.builtOn = installed;
    }
    return *slot.printer;
}

void ResetPrinterForTesting() {
    DropPrinter();
}

// --- canvas ---------------------------------------------------------------------------

TDeviceCaps TPrinterCanvas::DeviceCaps() const {
    return printer_.InformationContext().DeviceCanvas().DeviceCaps();
}

// Only the drawing calls of Canvas pass here; text can be measured and state set without a job.
void TPrinterCanvas::Changing() {
    if (!printer_.IsPrinting()) throw EPrinter(kPrnNotPrinting);
}

void TPrinterCanvas::UpdateFont(const TDeviceCaps& caps) {
    if (caps.LOGPIXELSY == 0 || Font().pixelsPerInch == caps.LOGPIXELSY) return;
    CanvasFont f = Font();
    // The points must be read before pixelsPerInch changes, as both conversions use it: -50 at 300
    // is 12 points, which becomes -100 at 600.
    const int size = f.Size();
    f.pixelsPerInch = caps.LOGPIXELSY;
    f.SetSize(size);
    SetFont(f);
}

void TPrinterCanvas::Refresh() {
    // Called for its side effect: the device's canvas takes over the font, pen, mapping and clip
    // kept here.
    Target();
}

// The way to the device for drawing and measuring. The font is fitted to the device's resolution
// first, so that the copied state already has the right height.
Canvas& TPrinterCanvas::Target() {
    Canvas& t = printer_.InformationContext().DeviceCanvas();
    UpdateFont(t.DeviceCaps());
    CopyStateTo(t);
    return t;
}

void TPrinterCanvas::DoLine(CanvasPoint from, CanvasPoint to) {
    Canvas& t = Target();
    t.MoveTo(from.x, from.y);
    t.LineTo(to.x, to.y);
}

void TPrinterCanvas::DoFillRect(const CanvasRect& rect) {
    Target().FillRect(rect);
}
void TPrinterCanvas::DoRectangle(const CanvasRect& rect) {
    Target().Rectangle(rect);
}

void TPrinterCanvas::DoText(int32_t x, int32_t y, const std::string& text, const CanvasRect* clip) {
    Canvas& t = Target();
    if (clip)
        t.TextRect(*clip, x, y, text);
    else
        t.TextOut(x, y, text);
}

CanvasPoint TPrinterCanvas::PenAfterText(int32_t, int32_t, const std::string&) {
    // Reads the device's pen directly, after DoText has moved it. Going through Target() would
    // first copy this canvas's old pen position over it.
    return printer_.InformationContext().DeviceCanvas().PenPos();
}

bool TPrinterCanvas::DoPicture(const CanvasRect& rect, const std::string& fileName) {
    return Target().StretchPicture(rect, fileName);
}

CanvasSize TPrinterCanvas::DoTextExtent(const std::string& text) {
    return Target().TextExtent(text);
}

bool TPrinterCanvas::DoTextMetrics(CanvasTextMetrics& metrics) {
    return Target().GetTextMetrics(metrics);
}

// --- printer object --------------------------------------------------------------------

TKVPrinter::TKVPrinter(PrinterBackend* backend) : backend_(backend) {
    static NoPrinters none;
    if (backend_ == nullptr) backend_ = &none;
}

TKVPrinter::~TKVPrinter() {
    try {
        if (printing_) {
            if (realJob_)
                EndDoc();
            else
                EndWithoutJob();
        }
    } catch (const std::exception&) {
        // Ending is best effort at destruction.
    }
    // Reached also when ending the job threw, so the device is released in any case.
    printing_ = false;
    device_.reset();
}

// Pass true where a job is required and false where none may run. The error names the state found,
// not the one wanted.
void TKVPrinter::CheckPrinting(bool printing) const {
    if (printing_ != printing) throw EPrinter(printing ? kPrnNotPrinting : kPrnPrinting);
}

void TKVPrinter::ClearList() {
    devices_.clear();
    entries_.clear();
    listBuilt_ = false;
}

void TKVPrinter::BuildList() {
    if (listBuilt_) return;
    try {
        for (const std::string& name : backend_->PrinterNames()) {
            devices_.push_back({"", name, ""});
            entries_.push_back(name);
        }
    } catch (...) {
        // A list read halfway is thrown away, so the next call starts afresh and adds no name
        // twice.
        ClearList();
        throw;
    }
    listBuilt_ = true;
}

const std::vector<std::string>& TKVPrinter::PrinterList() {
    BuildList();
    return entries_;
}

const TPrinterDevice& TKVPrinter::Entry(int index) {
    BuildList();
    if (index < 0 || index >= static_cast<int>(devices_.size())) throw EPrinter(kPrnIndexError);
    return devices_[index];
}

// An index of -1 means that nothing is selected yet; the default printer is looked up at first
// need, not at construction.
void TKVPrinter::EnsureSelected() {
    if (index_ == -1) SelectDefault();
}

int TKVPrinter::CurrentIndex() {
    EnsureSelected();
    return index_;
}

void TKVPrinter::SelectIndex(int index) {
    CheckPrinting(false);
    if (index == -1) {
        SelectDefault();
    } else {
        EnsureSelected();
        // The range is checked before index_ and the device are touched, so a refused index leaves
        // the selection standing.
        if (index < 0 || index >= static_cast<int>(PrinterList().size()))
            throw EPrinter(kPrnIndexError);
    }
    index_ = index;
    // The open device belongs to the former printer; the next use makes one for the new index.
    SetState(HandleState::None);
}

void TKVPrinter::SelectDefault() {
    const std::string name = backend_->DefaultPrinterName();
    if (name.empty()) throw EPrinter(kPrnNoDefault);
    BuildList();
    const auto it = std::find_if(devices_.begin(), devices_.end(),
                                 [&](const TPrinterDevice& d) { return d.Device == name; });
    if (it == devices_.end()) throw EPrinter(kPrnNoDefault);
    // Copied because SetPrinter takes its strings by reference while it writes to the entries of
    // this same list.
    const TPrinterDevice d = *it;
    // The null mode makes SetPrinter ask the backend for the printer's settings.
    SetPrinter(d.Device, d.Driver, d.Port, nullptr);
}

// The mode stays owned by the printer object. It is null for a printer without settings and is
// valid only until the next SetPrinter.
void TKVPrinter::GetPrinter(std::string& device, std::string& driver, std::string& port,
                            const TDeviceMode*& mode) {
    EnsureSelected();
    const TPrinterDevice& d = devices_[index_];
    device = d.Device;
    driver = d.Driver;
    port = d.Port;
    mode = mode_.get();
}

void TKVPrinter::ReadCapabilities() {
    // One bit per capability, at the position of its enum value, read from the fields the settings
    // declare. Without settings no bit is set.
    capabilities_ = 0;
    if (!mode_) return;
    if (mode_->fields & dmOrientation)
        capabilities_ |= 1u << int(TPrinterCapability::pcOrientation);
    if (mode_->fields & dmCopies) capabilities_ |= 1u << int(TPrinterCapability::pcCopies);
    if (mode_->fields & dmCollate) capabilities_ |= 1u << int(TPrinterCapability::pcCollation);
}

bool TKVPrinter::HasCapability(TPrinterCapability c) const {
    return (capabilities_ >> int(c)) & 1u;
}

// Selects a printer by device and port and adds it to the list if it is not there. The caller's
// mode is used when given; otherwise the backend is asked, and mode_ may still end up null.
void TKVPrinter::SetPrinter(const std::string& device, const std::string& driver,
                            const std::string& port, std::unique_ptr<TDeviceMode> mode) {
    CheckPrinting(false);
    BuildList();
    mode_ = std::move(mode);
    ReadCapabilities();
    SetState(HandleState::None);
    // Entries from the backend have no port yet, so the first selection matches by name and fixes
    // the port. The same device on a second port then no longer matches and gets an entry of its
    // own.
    const auto it = std::find_if(devices_.begin(), devices_.end(), [&](const TPrinterDevice& d) {
        return d.Device == device && (d.Port.empty() || d.Port == port);
    });
    if (it != devices_.end()) {
        it->Port = port;
        index_ = static_cast<int>(it - devices_.begin());
    } else {
        devices_.push_back({driver, device, port});
        entries_.push_back(device + " på " + port);
        index_ = static_cast<int>(devices_.size()) - 1;
    }
    if (!mode_) {
        mode_ = backend_->DocumentProperties(device);
        ReadCapabilities();
    }
}

TPrinterOrientation TKVPrinter::PaperOrientation() {
    EnsureSelected();
    if (!mode_) throw EPrinter(kPrnNotSupported);
    // A value other than DMORIENT_PORTRAIT reads as landscape.
    return mode_->orientation == DMORIENT_PORTRAIT ? TPrinterOrientation::poPortrait
                                                   : TPrinterOrientation::poLandscape;
}

void TKVPrinter::SetPaperOrientation(TPrinterOrientation orientation) {
    CheckPrinting(false);
    EnsureSelected();
    if (!mode_) throw EPrinter(kPrnNotSupported);
    // A device takes its settings when it is created, so the present one is dropped and the next
    // is made with the new orientation.
    SetState(HandleState::None);
    mode_->orientation =
        orientation == TPrinterOrientation::poPortrait ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
}

// Moves between no device, one for information and one for printing. None is refused during a job,
// and the other two create the device for the selected printer and current settings.
void TKVPrinter::SetState(HandleState state) {
    if (state_ == state) return;
    if (state == HandleState::None) {
        CheckPrinting(false);
        device_.reset();
        state_ = state;
        return;
    }
    // A printing device can answer questions too, so it is kept; replacing it during a job would
    // lose the job.
    if (state == HandleState::Information && state_ == HandleState::Device) return;
    // Must come before the device is made: selecting the default goes through SetPrinter, which
    // itself sets the state to None and may replace mode_.
    EnsureSelected();
    const TPrinterDevice& d = devices_[index_];
    // The new context is made before the old one goes, so a failure leaves all as it was.
    auto created =
        backend_->CreateDevice(d.Device, d.Port, mode_.get(), state == HandleState::Information);
    if (!created) throw EPrinter(kPrnInvalidPrinter);
    device_ = std::move(created);
    state_ = state;
}

// During a job this is the job's own device, so drawing and measuring use the same canvas. The
// reference holds until the state changes.
PrinterDevice& TKVPrinter::InformationContext() {
    SetState(HandleState::Information);
    return *device_;
}

TDeviceCaps TKVPrinter::DeviceCaps() {
    return InformationContext().DeviceCanvas().DeviceCaps();
}
int TKVPrinter::PrintableWidth() {
    return DeviceCaps().HORZRES;
}
int TKVPrinter::PrintableHeight() {
    return DeviceCaps().VERTRES;
}

TPrinterCanvas& TKVPrinter::PrinterCanvas() {
    // Made at first use and kept. It refers to the printer and not to a device, so it survives
    // changes of device.
    if (!canvas_) canvas_ = std::make_unique<TPrinterCanvas>(*this);
    return *canvas_;
}

Canvas& TKVPrinter::GetCanvas() {
    return PrinterCanvas();
}

void TKVPrinter::BeginDocument() {
    CheckPrinting(false);
    SetState(HandleState::Device);
    PrinterCanvas().Refresh();
    // The flags are set only after StartDoc has returned, so a throw there leaves the object
    // outside a job.
    device_->StartDoc(JobTitle);
    printing_ = true;
    realJob_ = true;
    aborted_ = false;
    pageNo_ = 1;
    try {
        device_->StartPage();
    } catch (...) {
        // A job without its first page is given up, and the object can begin another one.
        device_->AbortDoc();
        printing_ = realJob_ = false;
        pageNo_ = 0;
        throw;
    }
}

void TKVPrinter::NextPage() {
    CheckPrinting(true);
    // Without a real job only the page number advances.
    if (realJob_) {
        device_->EndPage();
        device_->StartPage();
    }
    ++pageNo_;
    // Copies the drawing state again after the page change, so the new page goes on with the font
    // and mapping kept here.
    PrinterCanvas().Refresh();
}

void TKVPrinter::EndDoc() {
    CheckPrinting(true);
    // The flags are saved and cleared before the device is called. If EndPage or EndDoc throws,
    // the object is already out of the job and the destructor doesn't end it again.
    const bool real = realJob_;
    const bool aborted = aborted_;
    printing_ = realJob_ = aborted_ = false;
    pageNo_ = 0;
    if (real && !aborted) {
        device_->EndPage();
        device_->EndDoc();
    }
}

void TKVPrinter::Abort() {
    CheckPrinting(true);
    if (realJob_) device_->AbortDoc();
    // Makes EndDoc reset the state without calling EndPage and EndDoc on a job already aborted.
    aborted_ = true;
    EndDoc();
}

// Opens the printing device and lets the canvas draw, but starts no document on it; pages are
// counted from 1 as in a real job.
void TKVPrinter::BeginWithoutJob() {
    CheckPrinting(false);
    SetState(HandleState::Device);
    PrinterCanvas().Refresh();
    printing_ = true;
    realJob_ = false;
    aborted_ = false;
    pageNo_ = 1;
}

// Resets the state only; the device stays open for the next use.
void TKVPrinter::EndWithoutJob() {
    CheckPrinting(true);
    printing_ = realJob_ = aborted_ = false;
    pageNo_ = 0;
}

}  // namespace lyro
