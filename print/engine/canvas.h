#pragma once
// The drawing surface of the print engine: device capabilities, font, pen, brush, text
// measuring and output, lines and rectangles, clipping and the window/viewport mapping.
// Coordinates are logical units (device pixels until a mapping is set), int32 throughout.
// The base class keeps the drawing state; a backend (recording, Qt) implements the few
// primitives. Colours are 0x00BBGGRR (red in the low byte); font heights follow the GDI sign
// rule: negative = em height, positive = cell height (ascent + descent).
#include <cstdint>
#include <string>

namespace lyro {

// The device's capabilities in GetDeviceCaps order. Fields a backend does not know are 0.
struct TDeviceCaps {
    int32_t DRIVERVERSION = 0, TECHNOLOGY = 0, HORZSIZE = 0, VERTSIZE = 0, HORZRES = 0, VERTRES = 0,
            LOGPIXELSX = 0, LOGPIXELSY = 0, BITSPIXEL = 0, PLANES = 0, NUMBRUSHES = 0, NUMPENS = 0,
            NUMMARKERS = 0, NUMFONTS = 0, NUMCOLORS = 0, ASPECTX = 0, ASPECTY = 0, ASPECTXY = 0,
            PDEVICESIZE = 0, CLIPCAPS = 0, SIZEPALETTE = 0, NUMRESERVED = 0, COLORRES = 0,
            RASTERCAPS = 0, CURVECAPS = 0, LINECAPS = 0, POLYGONALCAPS = 0, TEXTCAPS = 0;
    bool operator==(const TDeviceCaps&) const = default;
};
static_assert(sizeof(TDeviceCaps) == 28 * 4);

// A4 at 600 dpi: 4960 x 7016 pixels, 210 x 297 mm (swapped in landscape).
TDeviceCaps A4Caps600(bool landscape = false);

// Font style bits.
enum FontStyleBits : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
enum class FontPitch : uint8_t { Default, Variable, Fixed };

struct CanvasFont {
    std::string name = "MS Sans Serif";
    int32_t height = -11;        // logical units; negative = em, positive = cell height
    int32_t pixelsPerInch = 96;  // the device resolution the height was set for
    uint8_t style = 0;           // FontStyleBits
    uint32_t color = 0;
    int32_t orientation = 0;  // tenths of a degree, counter-clockwise
    FontPitch pitch = FontPitch::Default;

    // The size in points, -height x 72 / pixelsPerInch rounded (negative for a cell height).
    int Size() const;
    // height := -(points x pixelsPerInch / 72) rounded.
    void SetSize(int points);
    bool operator==(const CanvasFont&) const = default;
};

// Pen styles in the platform's order; brush styles solid and clear (hatches draw solid).
enum class PenStyle : uint8_t { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };
enum class BrushStyle : uint8_t { Solid, Clear };

struct CanvasPen {
    PenStyle style = PenStyle::Solid;
    uint32_t color = 0;
    int32_t width = 1;  // logical units; 1 or less draws one device pixel wide
    bool operator==(const CanvasPen&) const = default;
};

struct CanvasBrush {
    BrushStyle style = BrushStyle::Solid;
    uint32_t color = 0xFFFFFF;
    bool operator==(const CanvasBrush&) const = default;
};

struct CanvasPoint {
    int32_t x = 0, y = 0;
    bool operator==(const CanvasPoint&) const = default;
};

struct CanvasSize {
    int32_t cx = 0, cy = 0;
    bool operator==(const CanvasSize&) const = default;
};

// A rectangle; the right and bottom edges are excluded (GDI rule).
struct CanvasRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const CanvasRect&) const = default;
};

struct CanvasTextMetrics {
    int32_t height = 0, ascent = 0, descent = 0, internalLeading = 0, externalLeading = 0,
            aveCharWidth = 0, maxCharWidth = 0;
};

// Mapping modes: MM_TEXT (logical = device pixels), isotropic, anisotropic.
enum class MapMode : uint8_t { Text, Isotropic, Anisotropic };
enum class TextAlign : uint8_t { Top, Baseline };  // y of TextOut is the top or the baseline
enum class BkMode : uint8_t { Transparent, Opaque };

struct CanvasMapping {
    MapMode mode = MapMode::Text;
    int32_t windowExtX = 1, windowExtY = 1;
    int32_t viewportOrgX = 0, viewportOrgY = 0;
    int32_t viewportExtX = 1, viewportExtY = 1;

    // The viewport extent in force: in isotropic mode one axis is shrunk so that a logical
    // unit is as long on both axes (the origin stays); the others use the extents as set.
    void EffectiveViewportExt(int64_t& extX, int64_t& extY) const;
    // Logical to device and back, truncating like GDI's integer arithmetic; MM_TEXT is 1:1.
    CanvasPoint ToDevice(CanvasPoint p) const;
    CanvasPoint ToLogical(CanvasPoint p) const;
    bool operator==(const CanvasMapping&) const = default;
};

class Canvas {
  public:
    Canvas() = default;
    virtual ~Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    virtual TDeviceCaps DeviceCaps() const = 0;

    // Drawing state. Setting it draws nothing.
    const CanvasFont& Font() const { return font_; }
    // A number no other font setting of any canvas has: while it stays, so does the font.
    uint64_t FontSerial() const { return fontSerial_; }
    void SetFont(const CanvasFont& font);
    void SetFontName(const std::string& name);
    void SetFontHeight(int32_t height);
    void SetFontSize(int points);  // through the font's pixelsPerInch
    void SetFontStyle(uint8_t style);
    void SetFontColor(uint32_t color);
    const CanvasPen& Pen() const { return pen_; }
    void SetPen(const CanvasPen& pen) { pen_ = pen; }
    const CanvasBrush& Brush() const { return brush_; }
    void SetBrush(const CanvasBrush& brush) { brush_ = brush; }
    CanvasPoint PenPos() const { return penPos_; }
    TextAlign GetTextAlign() const { return textAlign_; }
    void SetTextAlign(TextAlign align) { textAlign_ = align; }
    BkMode GetBkMode() const { return bkMode_; }
    void SetBkMode(BkMode mode) { bkMode_ = mode; }

    // Mapping (GDI SetMapMode, SetWindowExtEx, SetViewportOrgEx, SetViewportExtEx).
    const CanvasMapping& Mapping() const { return mapping_; }
    void SetMapping(const CanvasMapping& mapping) { mapping_ = mapping; }
    void SetMapMode(MapMode mode) { mapping_.mode = mode; }
    void SetWindowExt(int32_t x, int32_t y);
    void SetViewportOrg(int32_t x, int32_t y);
    void SetViewportExt(int32_t x, int32_t y);

    // Clipping, in logical units at the time of the call. ClipRect is the clip box: the
    // device area (or the clip set) in logical units.
    void SetClipRect(const CanvasRect& rect);
    void ResetClip();
    bool HasClip() const { return hasClip_; }
    CanvasRect ClipRect() const;

    // Drawing. Each first calls Changing() (a printer canvas refuses outside a job).
    void MoveTo(int32_t x, int32_t y);       // moves the pen, draws nothing
    void LineTo(int32_t x, int32_t y);       // from the pen position; the end pixel is left out
    void FillRect(const CanvasRect& rect);   // with the brush, no outline
    void Rectangle(const CanvasRect& rect);  // outline with the pen, inside with the brush
    void TextOut(int32_t x, int32_t y, const std::string& text);
    void TextRect(const CanvasRect& clip, int32_t x, int32_t y, const std::string& text);
    // Draws a picture file stretched into the rectangle; false when it does not load.
    bool StretchPicture(const CanvasRect& rect, const std::string& fileName);

    // Measuring, in logical units with the current font. Empty text gives 0 x 0.
    CanvasSize TextExtent(const std::string& text);
    int32_t TextWidth(const std::string& text) { return TextExtent(text).cx; }
    int32_t TextHeight(const std::string& text) { return TextExtent(text).cy; }
    // False when the backend cannot measure.
    bool GetTextMetrics(CanvasTextMetrics& metrics);

  protected:
    // Hook before every drawing operation (not before state changes).
    virtual void Changing() {}
    virtual void DoLine(CanvasPoint from, CanvasPoint to) = 0;
    virtual void DoFillRect(const CanvasRect& rect) = 0;
    virtual void DoRectangle(const CanvasRect& rect) = 0;
    // clip: nullptr = only the canvas clip.
    virtual void DoText(int32_t x, int32_t y, const std::string& text, const CanvasRect* clip) = 0;
    virtual bool DoPicture(const CanvasRect& rect, const std::string& fileName) = 0;
    virtual CanvasSize DoTextExtent(const std::string& text) = 0;
    virtual bool DoTextMetrics(CanvasTextMetrics& metrics) = 0;
    // Where the pen stands once TextOut has drawn a text (not empty) at (x, y): where the text
    // ends. A canvas that forwards its drawing may answer with the pen it forwarded to.
    virtual CanvasPoint PenAfterText(int32_t x, int32_t y, const std::string& text);

    // The clip set, in device pixels (valid when HasClip()).
    const CanvasRect& DeviceClip() const { return deviceClip_; }
    // Copies the whole drawing state (font, pen, brush, pen position, alignment, background
    // mode, mapping, clip) to another canvas, for a canvas that forwards to another.
    void CopyStateTo(Canvas& target) const;

  private:
    static uint64_t NextFontSerial();

    CanvasFont font_;
    uint64_t fontSerial_ = NextFontSerial();
    CanvasPen pen_;
    CanvasBrush brush_;
    CanvasPoint penPos_;
    TextAlign textAlign_ = TextAlign::Top;
    BkMode bkMode_ = BkMode::Opaque;
    CanvasMapping mapping_;
    bool hasClip_ = false;
    CanvasRect deviceClip_;
};

}  // namespace lyro
