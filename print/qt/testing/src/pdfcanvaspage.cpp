/*
 * Opens a PDF file as a 600 dpi page for a canvas: the painter begins after the resolution is set,
 * and ends only once the canvas has let go of it.
 */
#include "print/qt/testing/pdfcanvaspage.h"

namespace lyro::testing {
namespace {

TDeviceCaps PrinterCaps() {
    TDeviceCaps caps = A4Caps600();
    caps.TECHNOLOGY = kPrinterTechnology;
    return caps;
}

}  // namespace

PdfCanvasPage::PdfCanvasPage(const QString& path) : writer(path), canvas(PrinterCaps()) {
    writer.setResolution(600);
    painter.begin(&writer);
    canvas.SetPainter(&painter);
    canvas.SetTextAlign(TextAlign::Baseline);
    canvas.SetBrush({BrushStyle::Clear, 0});
}

PdfCanvasPage::~PdfCanvasPage() {
    canvas.SetPainter(nullptr);
    painter.end();
}

}  // namespace lyro::testing
