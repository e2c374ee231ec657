#pragma once
// A PDF file at 600 dpi with a printer's canvas drawing on its first page, texts placed by
// their baseline and drawn without a background: what the tests that read back the PDF the
// canvas wrote draw on. The file is complete when the object is gone:
//
//     {
//         testing::PdfCanvasPage page(path);
//         page.canvas.TextOut(100, 300, "Aktier");
//     }
//     for (const std::string& stream : testing::PdfStreams(path)) ...
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include "print/qt/qtcanvas.h"

namespace lyro::testing {

struct PdfCanvasPage {
    explicit PdfCanvasPage(const QString& path);
    // Releases the canvas (what it still holds is drawn), then ends the file.
    ~PdfCanvasPage();
    PdfCanvasPage(const PdfCanvasPage&) = delete;
    PdfCanvasPage& operator=(const PdfCanvasPage&) = delete;

    QPdfWriter writer;
    QPainter painter;
    QtCanvas canvas;
};

}  // namespace lyro::testing
