// The device mapping and the shadow device context.
#include "print/engine/transobj.h"

#include <algorithm>
#include <cmath>

#include "print/engine/kvprint.h"

namespace lyro {

// Maps centimetres and points to device units for two targets: the printer (Target 1), in printer
// pixels, and a preview canvas (Target 0), in logical units of a tenth of a millimetre.
// Recalculate derives the page sizes from the capabilities, lays out the page slots and then
// applies the mapping to the canvas; changes of zoom or page count run it again. The shadow
// context holds a font at printer resolution, so that text can be measured as the printer will set
// it even while previewing.
bool IsotropicPreview = false;

void ReadDeviceCaps(const Canvas& canvas, TDeviceCaps& caps) {
    caps = canvas.DeviceCaps();
}

namespace {

// Nearest integer, an exact half to the even neighbour.
int32_t RoundEven(double x) {
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int32_t>(std::nearbyint(x));
}
int32_t Trunc(double x) {
    return static_cast<int32_t>(std::trunc(x));
}

}  // namespace

// --- shadow device context -------------------------------------------------------------

TShadowDC::TShadowDC(TTransObj& trans) : trans_(trans) {}

void TShadowDC::AssignFont(const CanvasFont& font) {
    Font.name = font.name;
    // The size is carried over in points, not as a pixel height, because the two fonts may have
    // different resolutions.
    Font.SetSize(font.Size());
    Font.style = font.style;
    Font.color = font.color;
}

void TShadowDC::SetFontPoints(double points) {
    // 10 points at 600 dpi are 83.33 pixels, stored as -83; a negative height means character
    // height without internal leading.
    Font.height = -Trunc(trans_.PrinterCaps.LOGPIXELSY * (points / 72.0));
}

int32_t TShadowDC::TextWidth(const std::string& s) {
    if (s.empty()) return 0;
    try {
        Canvas& dc = Printer().GetCanvas();
        const CanvasFont previous = dc.Font();
        dc.SetFont(Font);
        const int32_t w = dc.TextWidth(s);
        dc.SetFont(previous);
        return w;
    } catch (const Exception&) {
        return 0;
    }
}

// Measures with the font already selected on dc, whereas TextWidth selects the shadow font on the
// printer canvas.
int32_t TShadowDC::TextWidthOn(Canvas& dc, const std::string& s) {
    if (s.empty()) return 0;
    try {
        return dc.TextWidth(s);
    } catch (const Exception&) {
        return 0;
    }
}

bool TShadowDC::GetTextMetrics(CanvasTextMetrics& tm) {
    try {
        return trans_.GetCanvas().GetTextMetrics(tm);
    } catch (const Exception&) {
        tm = {};
        return false;
    }
}

// --- mapping -----------------------------------------------------------------------------

TTransObj::TTransObj(Canvas* canvas) : canvas_(canvas) {
    // A printer without capabilities would map every length to 0 and break a page after every
    // line; it is refused instead.
    try {
        PrinterCaps = Printer().DeviceCaps();
    } catch (const Exception&) {
        // Zeroed capabilities make the check below fail, so an unreachable printer ends in the
        // same exception as one that reports nothing.
        PrinterCaps = {};
    }
    if (PrinterCaps.HORZSIZE <= 0 || PrinterCaps.VERTSIZE <= 0 || PrinterCaps.HORZRES <= 0 ||
        PrinterCaps.VERTRES <= 0 || PrinterCaps.LOGPIXELSY <= 0)
        throw EPrinter(kPrnInvalidPrinter);
    if (canvas_) {
        ReadDeviceCaps(*canvas_, CanvasCaps);
        Target = 0;
    } else {
        Target = 1;
    }
    // Needs PrinterCaps, which gives the shadow font its resolution.
    RecreateShadowDC();
    Recalculate();
}

TTransObj::~TTransObj() = default;

void TTransObj::RecreateShadowDC() {
    shadow_ = std::make_unique<TShadowDC>(*this);
    shadow_->Font.pixelsPerInch = PrinterCaps.LOGPIXELSX;
    shadow_->Font.SetSize(8);
}

void TTransObj::FreeShadowDC() {
    shadow_.reset();
}

void TTransObj::Recalculate() {
    if (Target == 0 && canvas_) {
        const CanvasRect r = canvas_->ClipRect();
        ClipWidthPx = r.right - r.left + 1;
        ClipHeightPx = r.bottom - r.top;
        ClipWidthCm = CanvasCaps.HORZRES == 0
                          ? 0
                          : double(ClipWidthPx) / CanvasCaps.HORZRES * CanvasCaps.HORZSIZE / 10;
        ClipHeightCm = CanvasCaps.VERTRES == 0
                           ? 0
                           : double(ClipHeightPx) / CanvasCaps.VERTRES * CanvasCaps.VERTSIZE / 10;
    }
    PageWidthPx = PrinterCaps.HORZRES;
    PageHeightPx = PrinterCaps.VERTRES;
    PageWidthCm = PrinterCaps.HORZSIZE / 10.0;
    PageHeightCm = PrinterCaps.VERTSIZE / 10.0;
    // The layout sets the window extents that ApplyMapping passes to the canvas, so it has to come
    // first.
    LayOutPreviewSpace();
    ApplyMapping();
}

// For a 210 x 297 mm page w is 2100 and h is 2970. A single page is centred in a square of side
// 3267, at left 583 and top 148. Two pages get a square of side 4620 with g = 105, which puts them
// at left 105 and 2415: a margin of 105 outside and twice that between them. When zoomed, the page
// fills the window without a margin.
void TTransObj::LayOutPreviewSpace() {
    const int32_t w = PrinterCaps.HORZSIZE * 10;
    const int32_t h = PrinterCaps.VERTSIZE * 10;
    WindowExtX = w;
    WindowExtY = h;
    PageSlots[1] = {};
    if (Target == 1) {
        PageSlots[0] = {0, 0, w, h};
    } else if (TwoPages) {
        const int32_t s = std::max(Trunc(2.0 * w * 1.1), Trunc(h * 1.1));
        const int32_t g = (s - 2 * w) / 4;
        PageSlots[0] = {g, (s - h) / 2, w, h};
        PageSlots[1] = {3 * g + w, (s - h) / 2, w, h};
        WindowExtX = WindowExtY = s;
    } else if (Zoom > 1) {
        PageSlots[0] = {0, 0, w, h};
    } else {
        const int32_t s = std::max(Trunc(w * 1.1), Trunc(h * 1.1));
        PageSlots[0] = {(s - w) / 2, (s - h) / 2, w, h};
        WindowExtX = WindowExtY = s;
    }
    // An inch has 254 preview units and 72 points, so 12 points become 42.33 units.
    PreviewPointScale = 254.0 / 72.0;
}

// Only stores the rectangle; the canvas gets it with the next ApplyMapping.
void TTransObj::SetViewport(int32_t top, int32_t left, int32_t width, int32_t height) {
    ViewportTop = top;
    ViewportLeft = left;
    ViewportWidth = width;
    ViewportHeight = height;
}

void TTransObj::ApplyMapping() {
    Canvas& c = GetCanvas();
    // The printer is addressed in its own pixels, so only the preview gets a mapping.
    if (Target == 0) {
        c.SetMapMode(Zoom <= 1 && IsotropicPreview ? MapMode::Isotropic : MapMode::Anisotropic);
        c.SetWindowExt(WindowExtX, WindowExtY);
        c.SetViewportOrg(ViewportLeft, ViewportTop);
        c.SetViewportExt(ViewportWidth, ViewportHeight);
    }
    c.SetTextAlign(TextAlign::Baseline);
    CanvasBrush b = c.Brush();
    b.style = BrushStyle::Clear;
    c.SetBrush(b);
    c.SetBkMode(BkMode::Transparent);
}

int32_t TTransObj::WidthToDevice(double cm) const {
    // With 4960 pixels over 21 cm, 10.5 cm gives 2480. The preview cuts off fractions and turns
    // negative lengths into 0, while the printer branch keeps their sign.
    if (Target == 1) return PageWidthCm == 0 ? 0 : RoundEven(cm * PageWidthPx / PageWidthCm);
    return cm >= 0 ? Trunc(cm * 100) : 0;
}

int32_t TTransObj::HeightToDevice(double cm) const {
    if (Target == 1) return PageHeightCm == 0 ? 0 : RoundEven(cm * PageHeightPx / PageHeightCm);
    return cm >= 0 ? Trunc(cm * 100) : 0;
}

int32_t TTransObj::XToDevice(double cm) const {
    // Positions in the preview are shifted to the selected page slot; lengths are not, so use
    // WidthToDevice for those.
    return WidthToDevice(cm) + (Target == 1 ? 0 : PageSlots[CurrentSlot].Left);
}

int32_t TTransObj::YToDevice(double cm) const {
    return HeightToDevice(cm) + (Target == 1 ? 0 : PageSlots[CurrentSlot].Top);
}

double TTransObj::DeviceToWidth(int32_t px) const {
    if (Target == 1) return PageWidthPx == 0 ? 0 : px * PageWidthCm / PageWidthPx;
    return px / 100.0;
}

double TTransObj::DeviceToHeight(int32_t px) const {
    if (Target == 1) return PageHeightPx == 0 ? 0 : px * PageHeightCm / PageHeightPx;
    return px / 100.0;
}

// Takes printer pixels whatever the target, for widths measured through the shadow context.
double TTransObj::PrinterPixelsToWidth(int32_t px) const {
    return PageWidthPx == 0 ? 0 : px * PageWidthCm / PageWidthPx;
}

int32_t TTransObj::PointsToFontHeight(double points) const {
    if (Target == 0) return -RoundEven(points * PreviewPointScale);
    return -Trunc(PrinterCaps.LOGPIXELSY * (points / 72.0));
}

Canvas& TTransObj::GetCanvas() const {
    if (Target == 0 && canvas_) return *canvas_;
    return Printer().GetCanvas();
}

void TTransObj::SetZoom(uint32_t n) {
    if (!canvas_ || TwoPages || n == Zoom) return;
    Zoom = n;
    Recalculate();
}

void TTransObj::SetTwoPages(bool on) {
    if (!canvas_ || on == TwoPages) return;
    TwoPages = on;
    // Two pages are shown unzoomed, and HitTest searches the page slots only at zoom 1.
    Zoom = 1;
    CurrentSlot = 0;
    Recalculate();
}

void TTransObj::SelectPageSlot(int i) {
    // An index that does not fit the current mode selects the first slot.
    CurrentSlot = (TwoPages && (i == 0 || i == 1)) ? static_cast<uint8_t>(i) : 0;
}

void TTransObj::ClearPageSlot() {
    if (Target != 0 || !canvas_) return;
    const TPageSlot& s = PageSlots[CurrentSlot];
    canvas_->SetBrush({BrushStyle::Solid, 0xFFFFFF});
    canvas_->FillRect({s.Left, s.Top, s.Left + s.Width - 1, s.Top + s.Height - 1});
}

// Scales the page by its share of the clip area: a 21 cm page in a clip area of 42 cm and 1000
// pixels is 500 pixels wide. Zoom 2 keeps that size, zoom 3 doubles it.
bool TTransObj::GetZoomedPageSize(int32_t& w, int32_t& h) const {
    if (Target != 0 || !canvas_ || ClipWidthCm == 0 || ClipHeightCm == 0) return false;
    w = Trunc(PageWidthCm / ClipWidthCm * ClipWidthPx);
    h = Trunc(PageHeightCm / ClipHeightCm * ClipHeightPx);
    if (Zoom > 1) {
        w *= static_cast<int32_t>(Zoom - 1);
        h *= static_cast<int32_t>(Zoom - 1);
    }
    return true;
}

void TTransObj::GetPageMetrics(TPageMetrics& m) const {
    m = {PageWidthPx, PageHeightPx, PageWidthCm, PageHeightCm};
}

bool TTransObj::HitTest(int32_t x, int32_t y, int& slot, int& xPercent, int& yPercent) const {
    if (Zoom == 1) {
        if (ViewportWidth == 0 || ViewportHeight == 0) return false;
        // Undoes the viewport mapping, in 64 bits so that the product cannot overflow. With a
        // viewport 500 wide at left 0 and a window of 3267, x = 250 gives 1633; in a slot at 583
        // with width 2100 that is 50 percent.
        const int64_t xl = (int64_t(x) - ViewportLeft) * WindowExtX / ViewportWidth;
        const int64_t yl = (int64_t(y) - ViewportTop) * WindowExtY / ViewportHeight;
        for (int i = 0; i < (TwoPages ? 2 : 1); ++i) {
            const TPageSlot& s = PageSlots[i];
            // An unused slot has no size and would otherwise divide by zero below.
            if (s.Width <= 0 || s.Height <= 0) continue;
            if (xl >= s.Left && xl <= s.Left + s.Width - 1 && yl >= s.Top &&
                yl <= s.Top + s.Height - 1) {
                xPercent = static_cast<int>((xl - s.Left) * 100 / s.Width);
                yPercent = static_cast<int>((yl - s.Top) * 100 / s.Height);
                slot = i;
                return true;
            }
        }
        // The point lies in the margin or between the pages.
        return false;
    }
    if (!canvas_) return false;
    const CanvasRect r = canvas_->ClipRect();
    if (x < r.left || x > r.right || y < r.top || y > r.bottom) return false;
    xPercent = static_cast<int>(int64_t(x) * 100 / (r.right - r.left + 1));
    yPercent = static_cast<int>(int64_t(y) * 100 / (r.bottom - r.top + 1));
    slot = 0;
    return true;
}

bool TTransObj::HitTestArea(int32_t x, int32_t y, int32_t width, int32_t height, int& xPercent,
                            int& yPercent) const {
    // A width or height of 0 fails here for every point, so the divisions below have a positive
    // divisor and the results stay within 0 to 99.
    if (x < 0 || y < 0 || x > width - 1 || y > height - 1) return false;
    xPercent = static_cast<int>(int64_t(x) * 100 / width);
    yPercent = static_cast<int>(int64_t(y) * 100 / height);
    return true;
}

}  // namespace lyro
