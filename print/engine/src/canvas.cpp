// The drawing state kept by every canvas, the mapping arithmetic and the A4 capabilities.
#include "print/engine/canvas.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace lyro {
namespace {

// a x b / c rounded half away from zero; 0 when c is 0 (the platform's MulDiv gives -1).
int64_t MulDivRound(int64_t a, int64_t b, int64_t c) {
    if (c == 0) return 0;
    const int64_t p = a * b;
    const bool negative = (p < 0) != (c < 0);
    // Doubling both sides adds half a divisor before the division cuts off: 7 x 1 / 2 becomes (14
    // + 2) / 4 = 4. The sign is put back afterwards, so -7 gives -4 and not -3.
    const int64_t q = (std::llabs(p) * 2 + std::llabs(c)) / (2 * std::llabs(c));
    return negative ? -q : q;
}

// Puts back the direction of an axis after the extents were compared as absolute values; zero
// counts as positive.
int64_t Sign(int64_t v) {
    return v < 0 ? -1 : 1;
}

}  // namespace

TDeviceCaps A4Caps600(bool landscape) {
    TDeviceCaps c;
    c.TECHNOLOGY = 2;  // raster printer
    c.HORZSIZE = 210;
    c.VERTSIZE = 297;
    c.HORZRES = 4960;
    c.VERTRES = 7016;
    c.LOGPIXELSX = 600;
    c.LOGPIXELSY = 600;
    c.BITSPIXEL = 1;
    c.PLANES = 1;
    c.ASPECTX = c.ASPECTY = 600;
    // The diagonal of 600 by 600 dots, 848.5, rounded up.
    c.ASPECTXY = 849;
    // Paper size and dot counts turn together; the dots per inch are equal both ways and stay.
    if (landscape) {
        std::swap(c.HORZSIZE, c.VERTSIZE);
        std::swap(c.HORZRES, c.VERTRES);
    }
    return c;
}

// A font set by SetSize has a negative height, so the minus brings the points back: -50 at 300
// pixels per inch is 12 points.
int CanvasFont::Size() const {
    return static_cast<int>(-MulDivRound(height, 72, pixelsPerInch));
}

// Uses the font's present pixelsPerInch, so the resolution must be set first: 12 points at 600
// give a height of -100.
void CanvasFont::SetSize(int points) {
    height = static_cast<int32_t>(-MulDivRound(points, pixelsPerInch, 72));
}

// Isotropic mode needs one scale for both axes. With a window of 100 x 100 and a viewport of 200 x
// 300, y has the larger scale and its extent shrinks to 100 x 200 / 100 = 200.
void CanvasMapping::EffectiveViewportExt(int64_t& extX, int64_t& extY) const {
    extX = viewportExtX;
    extY = viewportExtY;
    if (mode != MapMode::Isotropic || windowExtX == 0 || windowExtY == 0) return;
    const int64_t wx = std::llabs(windowExtX), wy = std::llabs(windowExtY);
    const int64_t vx = std::llabs(extX), vy = std::llabs(extY);
    // Compare vx / wx with vy / wy without division; shrink the larger scale.
    if (vx * wy > vy * wx) {
        extX = Sign(extX) * MulDivRound(wx, vy, wy);
    } else if (vx * wy < vy * wx) {
        extY = Sign(extY) * MulDivRound(wy, vx, wx);
    }
}

// Scales first and then moves by the viewport origin: window extent 100, viewport extent 200 and
// origin 10 take 5 to 20. Text mode ignores the origin as well.
CanvasPoint CanvasMapping::ToDevice(CanvasPoint p) const {
    if (mode == MapMode::Text) return p;
    int64_t ex = 0, ey = 0;
    EffectiveViewportExt(ex, ey);
    return {static_cast<int32_t>(MulDivRound(p.x, ex, windowExtX) + viewportOrgX),
            static_cast<int32_t>(MulDivRound(p.y, ey, windowExtY) + viewportOrgY)};
}

// Undoes ToDevice in reverse order, origin first: 20 goes back to 5. The subtraction is made in 64
// bits so that it can't overflow, and rounding may cost a round trip a unit.
CanvasPoint CanvasMapping::ToLogical(CanvasPoint p) const {
    if (mode == MapMode::Text) return p;
    int64_t ex = 0, ey = 0;
    EffectiveViewportExt(ex, ey);
    return {static_cast<int32_t>(MulDivRound(int64_t(p.x) - viewportOrgX, windowExtX, ex)),
            static_cast<int32_t>(MulDivRound(int64_t(p.y) - viewportOrgY, windowExtY, ey))};
}

// One counter serves all canvases, so no two font changes share a serial, even across canvases or
// threads.
uint64_t Canvas::NextFontSerial() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

void Canvas::SetFont(const CanvasFont& font) {
    font_ = font;
    fontSerial_ = NextFontSerial();
}
void Canvas::SetFontName(const std::string& name) {
    font_.name = name;
    fontSerial_ = NextFontSerial();
}
void Canvas::SetFontHeight(int32_t height) {
    font_.height = height;
    fontSerial_ = NextFontSerial();
}
// The height follows from the pixelsPerInch the font has now; a later change of resolution must
// set the size again.
void Canvas::SetFontSize(int points) {
    font_.SetSize(points);
    fontSerial_ = NextFontSerial();
}
void Canvas::SetFontStyle(uint8_t style) {
    font_.style = style;
    fontSerial_ = NextFontSerial();
}
void Canvas::SetFontColor(uint32_t color) {
    font_.color = color;
    fontSerial_ = NextFontSerial();
}

void Canvas::SetWindowExt(int32_t x, int32_t y) {
    // The platform refuses a zero extent and keeps the previous one.
    if (x == 0 || y == 0) return;
    mapping_.windowExtX = x;
    mapping_.windowExtY = y;
}

void Canvas::SetViewportOrg(int32_t x, int32_t y) {
    mapping_.viewportOrgX = x;
    mapping_.viewportOrgY = y;
}

void Canvas::SetViewportExt(int32_t x, int32_t y) {
    if (x == 0 || y == 0) return;
    mapping_.viewportExtX = x;
    mapping_.viewportExtY = y;
}

// The clip is kept in device pixels, so a later change of mapping doesn't move it. A negative
// extent swaps the corners, hence min and max.
void Canvas::SetClipRect(const CanvasRect& rect) {
    const CanvasPoint a = mapping_.ToDevice({rect.left, rect.top});
    const CanvasPoint b = mapping_.ToDevice({rect.right, rect.bottom});
    deviceClip_ = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    hasClip_ = true;
}

void Canvas::ResetClip() {
    hasClip_ = false;
    deviceClip_ = {};
}

CanvasRect Canvas::ClipRect() const {
    const TDeviceCaps caps = DeviceCaps();
    CanvasRect d{0, 0, caps.HORZRES, caps.VERTRES};
    if (hasClip_) {
        d.left = std::max(d.left, deviceClip_.left);
        d.top = std::max(d.top, deviceClip_.top);
        d.right = std::min(d.right, deviceClip_.right);
        d.bottom = std::min(d.bottom, deviceClip_.bottom);
        // A clip wholly off the sheet becomes empty, not inverted: left 5000 on a width of 4960
        // gives right 5000.
        if (d.right < d.left) d.right = d.left;
        if (d.bottom < d.top) d.bottom = d.top;
    }
    const CanvasPoint a = mapping_.ToLogical({d.left, d.top});
    const CanvasPoint b = mapping_.ToLogical({d.right, d.bottom});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void Canvas::CopyStateTo(Canvas& target) const {
    target.font_ = font_;
    // The target gets a serial of its own, so its font counts as changed after each copy, even
    // when it is equal.
    target.fontSerial_ = NextFontSerial();
    target.pen_ = pen_;
    target.brush_ = brush_;
    target.penPos_ = penPos_;
    target.textAlign_ = textAlign_;
    target.bkMode_ = bkMode_;
    target.mapping_ = mapping_;
    target.hasClip_ = hasClip_;
    target.deviceClip_ = deviceClip_;
}

void Canvas::MoveTo(int32_t x, int32_t y) {
    penPos_ = {x, y};
}

void Canvas::LineTo(int32_t x, int32_t y) {
    // Changing comes before the drawing and the pen move, so a canvas that throws there leaves
    // both undone.
    Changing();
    DoLine(penPos_, {x, y});
    penPos_ = {x, y};
}

void Canvas::FillRect(const CanvasRect& rect) {
    Changing();
    DoFillRect(rect);
}

void Canvas::Rectangle(const CanvasRect& rect) {
    Changing();
    DoRectangle(rect);
}

void Canvas::TextOut(int32_t x, int32_t y, const std::string& text) {
    Changing();
    DoText(x, y, text, nullptr);
    // The platform's TextOut leaves the pen where the text ends.
    penPos_ = text.empty() ? CanvasPoint{x, y} : PenAfterText(x, y, text);
}

// The default moves the pen by the measured width; a canvas that draws through another one
// overrides this to take over that one's pen.
CanvasPoint Canvas::PenAfterText(int32_t x, int32_t y, const std::string& text) {
    return {x + DoTextExtent(text).cx, y};
}

void Canvas::TextRect(const CanvasRect& clip, int32_t x, int32_t y, const std::string& text) {
    Changing();
    DoText(x, y, text, &clip);
}

bool Canvas::StretchPicture(const CanvasRect& rect, const std::string& fileName) {
    Changing();
    return DoPicture(rect, fileName);
}

CanvasSize Canvas::TextExtent(const std::string& text) {
    // Measuring doesn't call Changing, so it also works where drawing is refused.
    if (text.empty()) return {};
    return DoTextExtent(text);
}

bool Canvas::GetTextMetrics(CanvasTextMetrics& metrics) {
    // Cleared first, so that figures from an earlier call can't outlive a failed one.
    metrics = {};
    return DoTextMetrics(metrics);
}

}  // namespace lyro
