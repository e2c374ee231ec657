// Positioned elements printed to PDF-fil: a PNG picture in its own size and stretched, and a
// text at 45 degrees, read back with poppler's tools.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <optional>

#include "print/engine/elements/positioned.h"
#include "print/engine/kvprint.h"
#include "print/engine/prtglo.h"
#include "print/engine/transobj.h"
#include "print/qt/qtcanvas.h"
#include "print/qt/qtprinter.h"
#include "print/qt/testing/pdfprinter.h"
#include "print/qt/testing/pdftext.h"
#include "print/qt/testing/qtapp.h"

namespace lyro {
namespace {

using testing::RunTool;

// One document takes both pictures and the text, and meets a picture that refuses to draw. The
// counts and boxes are then read from the single PDF it makes.
TEST(PositionedPdf, PictureAndAngledTextReachThePdf) {
    testing::OutputFolder folder;
    ASSERT_TRUE(folder.isValid());
    testing::PdfFilPrinter printer(folder.path());
    QtPictureSizeReader reader;
    // Installed before the first TPicObj is built, as the sizes are checked straight after
    // construction. The optional lets the test remove it ahead of the end of scope.
    std::optional<ScopedPort<PictureSizeReader>> installedReader(std::in_place, &reader);

    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    const QString png = QDir(folder.path()).filePath("logo.png");
    ASSERT_TRUE(image.save(png));
    // Not a picture for the toolkit, although the engine's header reader would accept it.
    const QString fake = QDir(folder.path()).filePath("fake.png");
    {
        // The inner scope closes the file, so its bytes are written out before the picture object
        // looks at it.
        QFile f(fake);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The explicit length is needed: the data holds zero bytes, and the constructor without a
        // length would stop at the first of them.
        f.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10", 24));
    }
    TPicObj bad(fake.toStdString());
    // Building the object does not throw for an unreadable picture. The size of -1 marks it, and
    // the exception comes at DrawPicture.
    EXPECT_EQ(bad.OXFilePix, -1);

    Printer().BeginDocument();
    {
        TTransObj trans(nullptr);
        TPicObj own(png.toStdString());
        EXPECT_EQ(own.OXFilePix, 40);
        EXPECT_EQ(own.OYFilePix, 30);
        own.CoorX = 2;
        own.CoorY = 2;
        own.DrawPicture(trans);
        TPicObj stretched(png.toStdString());
        stretched.CoorX = 2;
        stretched.CoorY = 5;
        // The stretch changes the size on the page, not the stored pixels, so pdfimages must still
        // report 40 by 30 for both pictures.
        stretched.OXLen = 8;
        stretched.OYLen = 6;
        stretched.DrawPicture(trans);
        TFontExtObj text("Skråtekst");
        text.FONT->Font.Name = "Arial";
        text.FONT->Font.SetSize(20);
        // The angle counts tenths of a degree: 450 is 45 degrees.
        text.Angle = 450;
        text.CoorX = 5;
        text.CoorY = 20;
        text.DrawAngledText(trans);
        // Thrown while the document is open. It must still end as one file, with just the two good
        // pictures in it.
        EXPECT_THROW(bad.DrawPicture(trans), EInvalidGraphic);
    }
    Printer().EndDoc();
    const QStringList files = printer.Files();
    ASSERT_EQ(files.size(), 1);
    const QString pdf = printer.FilePath(files[0]);

    // The first two lines of the listing are the column headings and a rule, so the pictures start
    // at the third.
    const QStringList images =
        RunTool("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(images.size(), 2) << RunTool("pdfimages", {"-list", pdf}).toStdString();
    for (const QString& line : images) {
        const QStringList cols = line.simplified().split(' ');
        // Columns count from 0: page, num, type, width, height.
        EXPECT_EQ(cols[3], "40");
        EXPECT_EQ(cols[4], "30");
    }
    // The rotated word comes out in pieces rising to the right: together they span a box
    // about as tall as it is wide, and the leftmost piece lies lowest.
    const QString bbox = RunTool("pdftotext", {"-bbox", pdf, "-"});
    auto it = QRegularExpression(
                  R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<)re")
                  .globalMatch(bbox);
    double x0 = 1e9, y0 = 1e9, x1 = 0, y1 = 0, lowestX = 0;
    QString letters;
    while (it.hasNext()) {
        const auto m = it.next();
        x0 = std::min(x0, m.captured(1).toDouble());
        y0 = std::min(y0, m.captured(2).toDouble());
        x1 = std::max(x1, m.captured(3).toDouble());
        // In this output y grows downwards, so the piece with the largest yMax lies lowest on the
        // page.
        if (m.captured(4).toDouble() > y1) {
            y1 = m.captured(4).toDouble();
            lowestX = m.captured(1).toDouble();
        }
        letters += m.captured(5);
    }
    // Compares the number of letters, not their order, since the pieces of a rotated word need not
    // come out in reading order.
    ASSERT_EQ(letters.size(), QString("Skråtekst").size()) << bbox.toStdString();
    EXPECT_GT(x1 - x0, 40);
    // Accepts a height from 0.65 to 1.35 times the width. Level text would be far wider than tall.
    EXPECT_NEAR((y1 - y0) / (x1 - x0), 1.0, 0.35);
    // Exact equality holds because both values come from the same xMin. Text falling to the right
    // would have its lowest piece elsewhere.
    EXPECT_EQ(lowestX, x0);

    installedReader.reset();
    printer.Finish();
}

}  // namespace
}  // namespace lyro
