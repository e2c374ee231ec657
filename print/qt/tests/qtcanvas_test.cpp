// Drawing on an image follows the GDI rules; text is measured from the Liberation fonts.
#include "print/qt/qtcanvas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "print/qt/testing/qtapp.h"

namespace lyro {
namespace {

class QtCanvasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::EnsureQtApp();
        image = QImage(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    bool Black(int x, int y) const { return image.pixel(x, y) == qRgb(0, 0, 0); }
    // The black pixels of one row between x0 and x1 (inclusive), as a string of '#' and '.'.
    std::string Row(int y, int x0, int x1) const {
        std::string s;
        for (int x = x0; x <= x1; ++x) s += Black(x, y) ? '#' : '.';
        return s;
    }
    QImage image;
};

TEST_F(QtCanvasTest, LinesLeaveOutTheirEndPixelAndRectanglesTheirRightAndBottomEdge) {
    {
        QtImageCanvas c(image);
        c.SetPen({PenStyle::Solid, 0, 1});
        c.MoveTo(2, 5);
        c.LineTo(6, 5);  // pixels 2..5
        c.MoveTo(10, 2);
        c.LineTo(10, 4);  // rows 2..3
        c.SetBrush({BrushStyle::Solid, 0});
        c.FillRect({20, 10, 23, 12});  // columns 20..22, rows 10..11
        c.SetBrush({BrushStyle::Clear, 0});
        c.Rectangle({30, 10, 35, 14});  // outline 30..34 x 10..13
    }
    EXPECT_EQ(Row(5, 0, 8), "..####...");
    EXPECT_TRUE(Black(10, 2) && Black(10, 3));
    EXPECT_FALSE(Black(10, 4));
    EXPECT_EQ(Row(10, 19, 24), ".###..");
    EXPECT_EQ(Row(11, 19, 24), ".###..");
    EXPECT_FALSE(Black(20, 12));
    EXPECT_EQ(Row(10, 29, 36), ".#####..");
    EXPECT_EQ(Row(12, 29, 36), ".#...#..");
    EXPECT_EQ(Row(13, 29, 36), ".#####..");
    EXPECT_FALSE(Black(30, 14));
}

TEST_F(QtCanvasTest, IsotropicMappingShrinksOneAxisAndPaintsOnlyInsideIt) {
    {
        QtImageCanvas c(image);
        c.SetMapMode(MapMode::Isotropic);
        c.SetWindowExt(4620, 4620);
        c.SetViewportExt(400, 300);
        c.SetBrush({BrushStyle::Solid, 0});
        c.FillRect({0, 0, 4620, 4620});
        // A one-pixel pen stays one device pixel wide however small the logical unit.
        c.SetPen({PenStyle::Solid, 0xFFFFFF, 1});
        c.MoveTo(0, 2310);
        c.LineTo(4620, 2310);
    }
    int maxBlackX = -1;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (Black(x, y) && x > maxBlackX) maxBlackX = x;
    EXPECT_EQ(maxBlackX, 299);
    EXPECT_TRUE(Black(0, 0) && Black(299, 299) && Black(150, 149) && Black(150, 151));
    EXPECT_FALSE(Black(150, 150)) << "the white line is one pixel high";
    EXPECT_FALSE(Black(300, 10));
}

TEST_F(QtCanvasTest, TextWidthsComeFromTheLiberationAdvanceTables) {
    QtImageCanvas c(image);
    struct Case {
        const char* font;
        int32_t height;
        int32_t width;
    };
    // Liberation Sans "Udskrift": 6941 units of 2048 x 83 px = 281.3, x 166 px = 562.6;
    // Liberation Serif: 6826 x 100 / 2048 = 333.3. Widths once measured are kept: each font
    // and size keeps its own.
    for (const Case& k :
         {Case{"Arial", -83, 281}, Case{"Times New Roman", -100, 333},
          Case{"MS Sans Serif", -83, 281}, Case{"Arial", -166, 563}, Case{"Arial", -83, 281}}) {
        CanvasFont f;
        f.name = k.font;
        f.height = k.height;
        c.SetFont(f);
        EXPECT_EQ(c.TextWidth("Udskrift"), k.width) << k.font;
    }
    CanvasFont courier;
    courier.name = "Courier New";
    courier.height = -100;
    c.SetFont(courier);
    EXPECT_EQ(c.TextWidth("abcdefghij"), 600) << "1229/2048 x 100 = 60.01 a character";
    CanvasTextMetrics tm;
    ASSERT_TRUE(c.GetTextMetrics(tm));
    EXPECT_EQ(tm.aveCharWidth, 60);
    EXPECT_EQ(tm.height, tm.ascent + tm.descent);
    // A positive height is the cell: the em is smaller by the internal leading.
    courier.height = tm.height;
    c.SetFont(courier);
    EXPECT_EQ(c.TextWidth("abcdefghij"), 600);
}

TEST_F(QtCanvasTest, TextIsDrawnAtItsBaseline) {
    {
        QtImageCanvas c(image);
        CanvasFont f;
        f.name = "Arial";
        f.height = -40;
        c.SetFont(f);
        c.SetTextAlign(TextAlign::Baseline);
        c.SetBrush({BrushStyle::Clear, 0});
        c.TextOut(10, 100, "H");
        c.TextRect({200, 0, 210, 300}, 200, 100, "HHHH");
    }
    int top = 300, bottom = -1;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 60; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_EQ(bottom, 99) << "the H stands on the baseline";
    EXPECT_NEAR(top, 100 - 29, 1) << "cap height of Liberation Sans 0.729 em";
    for (int y = 0; y < 300; ++y)
        for (int x = 210; x < 400; ++x) ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x;
}

// Texts of Latin-1 characters are drawn on a printer or PDF file from the font's table of
// glyphs and advances, not shaped. What the shaper would make of them is the reference: the
// same texts drawn with QPainter::drawText, in the same painter state, give a PDF file of the
// same bytes, and the widths measured are the shaped widths. Pairs the shaper could join or
// kern ("fi", "ffl", "AV", "Te"), every Latin-1 character, and texts the table does not take
// (a euro sign, a soft hyphen), which are shaped as before.
TEST(QtCanvasGlyphTable, TextsDrawAndMeasureAsTheShaperMakesThem) {
    testing::EnsureQtApp();
    std::string latin1;
    for (char32_t c = 0x20; c <= 0xFF; ++c) {
        if (c >= 0x7F && c < 0xA0) continue;
        if (c < 0x80) {
            latin1 += static_cast<char>(c);
        } else {
            latin1 += static_cast<char>(0xC0 | (c >> 6));
            latin1 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    const std::vector<std::string> texts = {"Udskrift",
                                            "Anskaffelsessum, Fifo",
                                            "fi fl ffi ffl office",
                                            "AV Te To Wa yo",
                                            "1.234.567,89",
                                            "-0,00",
                                            "Æblegrød på Øen",
                                            "  to blanke  ",
                                            "Pris € 100",
                                            "Opdel\u00ADing",
                                            latin1};
    struct FontCase {
        const char* name;
        std::uint8_t style;
        std::int32_t height;
    };
    const std::vector<FontCase> fonts = {{"Arial", 0, -100},
                                         {"Arial", fsBold, -83},
                                         {"Arial", fsItalic, -117},
                                         {"Times New Roman", 0, -100},
                                         {"Times New Roman", fsBold | fsItalic, -75},
                                         {"Courier New", 0, -100},
                                         {"MS Sans Serif", 0, -2000}};
    QTemporaryDir folder;
    const auto pdf = [&](const QString& name, const std::function<void(QPainter&)>& draw) {
        const QString path = folder.filePath(name);
        {
            QPdfWriter writer(path);
            writer.setResolution(600);
            writer.setCreator("test");
            QPainter painter(&writer);
            draw(painter);
        }
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // The creation time is the only part that may differ.
        QByteArray bytes = f.readAll();
        const qsizetype from = bytes.indexOf("/CreationDate (");
        if (from >= 0) bytes.remove(from, bytes.indexOf(')', from) + 1 - from);
        return bytes;
    };
    const QByteArray table = pdf("table.pdf", [&](QPainter& painter) {
        QtCanvas canvas(A4Caps600());
        canvas.SetDeviceCaps([] {
            TDeviceCaps c = A4Caps600();
            c.TECHNOLOGY = kPrinterTechnology;
            return c;
        }());
        canvas.SetPainter(&painter);
        canvas.SetTextAlign(TextAlign::Baseline);
        canvas.SetBrush({BrushStyle::Clear, 0});
        int y = 200;
        for (const FontCase& f : fonts) {
            CanvasFont font;
            font.name = f.name;
            font.style = f.style;
            font.height = f.height;
            canvas.SetFont(font);
            for (const std::string& t : texts) canvas.TextOut(100, y += 150, t);
        }
        canvas.SetPainter(nullptr);
    });
    const QByteArray shaped = pdf("shaped.pdf", [&](QPainter& painter) {
        // The painter state the canvas sets: saved while it holds the painter, no clip; a
        // text the table takes drawn at its place on the page, any other under a transform to
        // its origin.
        const auto tableTakes = [](const std::string& t) {
            const QString q = QString::fromStdString(t);
            return std::all_of(q.begin(), q.end(), [](QChar c) {
                return (c.unicode() >= 0x20 && c.unicode() < 0x7F) ||
                       (c.unicode() >= 0xA0 && c.unicode() <= 0xFF && c.unicode() != 0xAD);
            });
        };
        painter.save();
        painter.setClipping(false);
        bool transformed = false;
        int y = 200;
        for (const FontCase& f : fonts) {
            CanvasFont font;
            font.name = f.name;
            font.style = f.style;
            const QFont qfont = MakeQFont(font, -f.height);
            for (const std::string& t : texts) {
                y += 150;
                QPointF at(100, y);
                if (!tableTakes(t)) {
                    QTransform transform;
                    transform.translate(100, y);
                    transform.scale(1, 1);
                    painter.setTransform(transform);
                    transformed = true;
                    at = QPointF(0, 0);
                } else if (transformed) {
                    painter.setTransform(QTransform());
                    transformed = false;
                }
                painter.setFont(qfont);
                painter.setPen(QColor(0, 0, 0));
                painter.drawText(at, QString::fromStdString(t));
            }
        }
        painter.restore();
    });
    EXPECT_GT(table.size(), 1000);
    EXPECT_TRUE(table == shaped) << "the PDF files differ";

    QImage image(10, 10, QImage::Format_RGB32);
    QtImageCanvas canvas(image);
    for (const FontCase& f : fonts) {
        CanvasFont font;
        font.name = f.name;
        font.style = f.style;
        font.height = f.height;
        canvas.SetFont(font);
        const QFontMetricsF fm(MakeQFont(font, -f.height));
        for (const std::string& t : texts)
            EXPECT_EQ(canvas.TextWidth(t),
                      std::lround(fm.horizontalAdvance(QString::fromStdString(t))))
                << f.name << " " << t;
    }
}

TEST(FontSubstitution, WindowsNamesMapToLiberation) {
    EXPECT_EQ(SubstituteFontFamily("Times New Roman"), "Liberation Serif");
    EXPECT_EQ(SubstituteFontFamily("arial"), "Liberation Sans");
    EXPECT_EQ(SubstituteFontFamily("MS Sans Serif"), "Liberation Sans");
    EXPECT_EQ(SubstituteFontFamily("Courier"), "Liberation Mono");
    EXPECT_EQ(SubstituteFontFamily("Courier New"), "Liberation Mono");
    EXPECT_EQ(SubstituteFontFamily("DejaVu Sans"), "DejaVu Sans");
}

}  // namespace
}  // namespace lyro
