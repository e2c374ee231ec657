#pragma once
// Device mapping: centimetres of the document to printer pixels or to the preview's logical
// unit of 0.1 mm, font points to font heights, text measured with printer metrics (the shadow
// device context), the preview's page slots with zoom and two-page mode, and hit tests.
#include <cstdint>
#include <memory>
#include <string>

#include "print/engine/canvas.h"

namespace lyro {

// Set by the print document while it builds; ApplyMapping then keeps the preview isotropic.
extern bool IsotropicPreview;

// Reads the capabilities of a canvas's device.
void ReadDeviceCaps(const Canvas& canvas, TDeviceCaps& caps);

struct TPageMetrics {
    int32_t PageWidthPx = 0, PageHeightPx = 0;
    double PageWidthCm = 0, PageHeightCm = 0;
};

struct TPageSlot {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

class TTransObj;

// Measures text with the printer's metrics, whatever the target.
class TShadowDC {
  public:
    explicit TShadowDC(TTransObj& trans);
    CanvasFont Font;  // pixels per inch = the printer's

    // Copies name, size (points), style and colour.
    void AssignFont(const CanvasFont& font);
    // Height := -Trunc(LOGPIXELSY x points / 72).
    void SetFontPoints(double points);
    // Width in printer pixels with Font; 0 when empty or when the printer cannot measure.
    int32_t TextWidth(const std::string& s);
    // The width on a given canvas with the font it holds.
    int32_t TextWidthOn(Canvas& dc, const std::string& s);
    // The metrics of the target canvas's font; false when it cannot measure.
    bool GetTextMetrics(CanvasTextMetrics& tm);

  private:
    TTransObj& trans_;
};

class TTransObj {
  public:
    // canvas nullptr: the job prints. The printer's capabilities must be readable: a printer
    // that reports none raises EPrinter "Valgte printer er ugyldig".
    explicit TTransObj(Canvas* canvas);
    ~TTransObj();
    TTransObj(const TTransObj&) = delete;
    TTransObj& operator=(const TTransObj&) = delete;

    void RecreateShadowDC();
    void FreeShadowDC();
    TShadowDC* ShadowDC() { return shadow_.get(); }

    void Recalculate();
    void SetViewport(int32_t top, int32_t left, int32_t width, int32_t height);
    void ApplyMapping();

    int32_t XToDevice(double cm) const;
    int32_t YToDevice(double cm) const;
    int32_t WidthToDevice(double cm) const;
    int32_t HeightToDevice(double cm) const;
    double DeviceToWidth(int32_t px) const;
    double DeviceToHeight(int32_t px) const;
    double PrinterPixelsToWidth(int32_t px) const;
    int32_t PointsToFontHeight(double points) const;

    // The preview canvas (target 0) or the printer's canvas (target 1).
    Canvas& GetCanvas() const;
    Canvas* PreviewCanvas() const { return canvas_; }
    bool IsPrinter() const { return Target == 1; }
    void SetTarget(uint8_t value) { Target = value; }
    uint32_t GetZoom() const { return Zoom; }
    void SetZoom(uint32_t n);
    void SetTwoPages(bool on);
    void SelectPageSlot(int i);
    void ClearPageSlot();
    bool GetZoomedPageSize(int32_t& w, int32_t& h) const;
    void GetPageMetrics(TPageMetrics& m) const;
    bool HitTest(int32_t x, int32_t y, int& slot, int& xPercent, int& yPercent) const;
    bool HitTestArea(int32_t x, int32_t y, int32_t width, int32_t height, int& xPercent,
                     int& yPercent) const;

    TDeviceCaps CanvasCaps;
    TDeviceCaps PrinterCaps;
    uint8_t Target = 1;
    int32_t ClipWidthPx = 0, ClipHeightPx = 0;
    double ClipWidthCm = 0, ClipHeightCm = 0;
    int32_t PageWidthPx = 0, PageHeightPx = 0;
    double PageWidthCm = 0, PageHeightCm = 0;
    double PreviewPointScale = 254.0 / 72.0;
    int32_t WindowExtX = 0, WindowExtY = 0;
    uint32_t Zoom = 1;
    bool TwoPages = false;
    TPageSlot PageSlots[2];
    uint8_t CurrentSlot = 0;
    int32_t ViewportTop = 0, ViewportLeft = 0, ViewportWidth = 0, ViewportHeight = 0;

  private:
    void LayOutPreviewSpace();

    Canvas* canvas_;
    std::unique_ptr<TShadowDC> shadow_;
};

}  // namespace lyro
