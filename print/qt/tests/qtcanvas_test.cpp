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
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "print/qt/testing/pdfcanvaspage.h"
#include "print/qt/testing/pdftext.h"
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

// A font of the glyph-table tests: the canvas font's name, style and height.
struct FontCase {
    const char* name;
    std::uint8_t style;
    std::int32_t height;

    CanvasFont Font() const {
        CanvasFont font;
        font.name = name;
        font.style = style;
        font.height = height;
        return font;
    }
};

// Sets each font on an image canvas and hands the canvas and Qt's own metrics of the font to
// check.
template <class Check>
void ForEachFont(const std::vector<FontCase>& fonts, Check check) {
    QImage image(10, 10, QImage::Format_RGB32);
    QtImageCanvas canvas(image);
    for (const FontCase& f : fonts) {
        const CanvasFont font = f.Font();
        canvas.SetFont(font);
        check(f, canvas, QFontMetricsF(MakeQFont(font, -f.height)));
    }
}

// Texts of Latin-1 characters are drawn on a printer or PDF file from the font's table of
// glyphs and advances, not shaped. What the shaper would make of them is the reference: the
// same texts drawn one by one with QPainter::drawText, in the same painter state, put the same
// glyphs in the same fonts and colours at the same places on the page (to the last digit a
// reader adds up), and read as the same text; the widths measured are the shaped widths. Pairs
// the shaper could join or kern ("fi", "ffl", "AV", "Te"), every Latin-1 character, and texts
// the table does not take (a euro sign, a soft hyphen), which are shaped as before. The texts
// stand left, in the middle and right on the page: beyond 999 pixels the writer cuts the last
// digits of a place.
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
    const std::vector<FontCase> fonts = {{"Arial", 0, -100},
                                         {"Arial", fsBold, -83},
                                         {"Arial", fsItalic, -117},
                                         {"Times New Roman", 0, -100},
                                         {"Times New Roman", fsBold | fsItalic, -75},
                                         {"Courier New", 0, -100},
                                         {"MS Sans Serif", 0, -2000}};
    // Where each text starts: x varies, y steps down.
    const auto place = [](int i) {
        return QPoint(std::array{100, 1237, 2999}[i % 3], 350 + 150 * i);
    };
    QTemporaryDir folder;
    const auto pdf = [&](const QString& name, const std::function<void(QPainter&)>& draw) {
        const QString path = folder.filePath(name);
        QPdfWriter writer(path);
        writer.setResolution(600);
        writer.setCreator("test");
        QPainter painter(&writer);
        draw(painter);
        return path;
    };
    const QString table = pdf("table.pdf", [&](QPainter& painter) {
        QtCanvas canvas(A4Caps600());
        canvas.SetDeviceCaps([] {
            TDeviceCaps c = A4Caps600();
            c.TECHNOLOGY = kPrinterTechnology;
            return c;
        }());
        canvas.SetPainter(&painter);
        canvas.SetTextAlign(TextAlign::Baseline);
        canvas.SetBrush({BrushStyle::Clear, 0});
        int i = 0;
        for (const FontCase& f : fonts) {
            canvas.SetFont(f.Font());
            for (const std::string& t : texts) {
                const QPoint at = place(i++);
                canvas.TextOut(at.x(), at.y(), t);
            }
        }
        canvas.SetPainter(nullptr);
    });
    const QString shaped = pdf("shaped.pdf", [&](QPainter& painter) {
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
        int i = 0;
        for (const FontCase& f : fonts) {
            const QFont qfont = MakeQFont(f.Font(), -f.height);
            for (const std::string& t : texts) {
                QPointF at = place(i++);
                if (!tableTakes(t)) {
                    QTransform transform;
                    transform.translate(at.x(), at.y());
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
    const auto marks = [](const QString& file) {
        std::vector<std::string> all;
        for (const std::string& stream : testing::PdfStreams(file))
            for (std::string& m : testing::PdfMarks(stream)) all.push_back(std::move(m));
        return all;
    };
    const std::vector<std::string> tableMarks = marks(table), shapedMarks = marks(shaped);
    EXPECT_GT(tableMarks.size(), 1000u);
    EXPECT_TRUE(tableMarks == shapedMarks) << "the glyphs differ";
    for (std::size_t k = 0; k < std::min(tableMarks.size(), shapedMarks.size()); ++k) {
        if (tableMarks[k] == shapedMarks[k]) continue;
        ADD_FAILURE() << "first difference: " << tableMarks[k] << " | " << shapedMarks[k];
        break;
    }
    EXPECT_FALSE(testing::PdfText(table).empty());
    EXPECT_EQ(testing::PdfText(table), testing::PdfText(shaped));

    ForEachFont(fonts, [&](const FontCase& f, QtImageCanvas& canvas, const QFontMetricsF& fm) {
        for (const std::string& t : texts)
            EXPECT_EQ(canvas.TextWidth(t),
                      std::lround(fm.horizontalAdvance(QString::fromStdString(t))))
                << f.name << " " << t;
    });
}

// Whether a cell's text needs a clip is settled from the ink the shaper's tight bounding box
// gives; the canvas reads it from the font's character table instead of shaping the text once
// more. The two agree to the last bit for every text the table takes, in upright, italic and
// bold faces, small and large (the preview draws at 100 times the size): blanks leading and
// trailing, characters inked only above the baseline or only below it, negative side
// bearings, long runs where fractions of advances add up.
TEST(QtCanvasGlyphTable, InkIsTheShapersTightBox) {
    testing::EnsureQtApp();
    const std::vector<std::string> texts = {"Papir 1",
                                            "Papir 12345",
                                            "Anskaffelsessum, Fifo",
                                            "1.234.567,89",
                                            "-0,00",
                                            "-",
                                            "_",
                                            "__ _",
                                            "   ",
                                            " a ",
                                            "jjj",
                                            "fffff",
                                            "..........",
                                            "WWWWWWWWWWWWWWWWWWWW",
                                            "iiiiiiiiiiiiiiiiiiiiiiii",
                                            "Æblegrød på Øen  ",
                                            "×÷§©°±µ¶·¸¹º»¼½¾¿",
                                            "'\"`^~"};
    const std::vector<FontCase> fonts = {{"Arial", 0, -33},
                                         {"Arial", 0, -75},
                                         {"Arial", fsBold, -83},
                                         {"Arial", fsItalic, -117},
                                         {"Times New Roman", 0, -100},
                                         {"Times New Roman", fsBold | fsItalic, -75},
                                         {"Courier New", 0, -50},
                                         {"Arial", 0, -4167},
                                         {"MS Sans Serif", fsItalic, -2000}};
    ForEachFont(fonts, [&](const FontCase& f, QtImageCanvas& canvas, const QFontMetricsF& fm) {
        for (const std::string& t : texts) {
            QRectF ink;
            ASSERT_TRUE(canvas.TextInk(t, ink)) << t;
            EXPECT_EQ(ink, fm.tightBoundingRect(QString::fromStdString(t)))
                << f.name << " " << int(f.style) << " " << f.height << " \"" << t << "\"";
        }
        QRectF ink;
        EXPECT_FALSE(canvas.TextInk("Pris € 100", ink)) << "beyond Latin-1: the shaper's";
    });
}

// Consecutive texts in one font and colour go to the PDF writer as one text object (each
// object costs the writer a graphics state of its own); anything else drawn or changed in
// between starts a new one, and the page is drawn in the order the canvas was given: a rule or
// a fill between two texts lies between them in the page's content, a new page takes what
// was drawn before it along. A text the writer could place only to five decimals from the
// text before it (a step back of more than 999 pixels to a place of an odd 1/64) starts a
// new object too, so that it lands exactly where it would alone.
TEST(QtCanvasPdfTexts, ConsecutiveTextsGoTogetherAndKeepTheirOrder) {
    testing::EnsureQtApp();
    using Between = std::function<void(QtCanvas&, QPainter&, QPdfWriter&)>;
    struct Case {
        const char* name;
        Between between;  // done after the first two texts
        QPoint last;      // where the last text starts
        int textObjects;
        // What the file draws, in order: "text" for consecutive glyphs.
        std::vector<std::string> drawn;
        std::string glyphs;  // the characters drawn
    };
    const auto font = [](std::uint8_t style, std::uint32_t color) {
        CanvasFont f;
        f.name = "Arial";
        f.height = -100;
        f.style = style;
        f.color = color;
        return f;
    };
    const Between nothing = [](QtCanvas&, QPainter&, QPdfWriter&) {};
    const std::string all = "AktierObligationerI alt";
    const std::vector<Case> cases = {
        {"nothing", nothing, {1800, 300}, 1, {"text"}, all},
        {"a line further down", nothing, {1800, 450}, 1, {"text"}, all},
        {"a step back the writer would cut", nothing, {100, 600}, 2, {"text"}, all},
        {"another colour",
         [&](QtCanvas& c, QPainter&, QPdfWriter&) { c.SetFont(font(0, 0x0000FF)); },
         {1800, 300},
         2,
         {"text"},
         all},
        {"another font",
         [&](QtCanvas& c, QPainter&, QPdfWriter&) { c.SetFont(font(fsBold, 0)); },
         {1800, 300},
         2,
         {"text"},
         all},
        {"a fill",
         [](QtCanvas& c, QPainter&, QPdfWriter&) {
             c.SetBrush({BrushStyle::Solid, 0xFFFFFF});
             c.FillRect({100, 100, 2000, 400});
             c.SetBrush({BrushStyle::Clear, 0});
         },
         {1800, 300},
         2,
         {"text", "fill", "text"},
         all},
        {"a rule",
         [](QtCanvas& c, QPainter&, QPdfWriter&) {
             c.MoveTo(100, 320);
             c.LineTo(2000, 320);
         },
         {1800, 300},
         2,
         {"text", "fill", "text"},
         all},
        {"a clipped text",
         [](QtCanvas& c, QPainter&, QPdfWriter&) {
             c.TextRect({100, 400, 300, 500}, 100, 450, "Obligationer");
         },
         {1800, 300},
         3,
         {"text", "clip", "text"},
         "AktierObligationerObligationerI alt"},
        {"a new page",
         [](QtCanvas& c, QPainter& painter, QPdfWriter& writer) {
             c.SetPainter(nullptr);
             writer.newPage();
             c.SetPainter(&painter);
         },
         {1800, 300},
         2,
         {"text", "text"},
         all},
    };
    QTemporaryDir folder;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QString path = folder.filePath("texts.pdf");
        {
            testing::PdfCanvasPage page(path);
            QtCanvas& canvas = page.canvas;
            canvas.SetFont(font(0, 0));
            canvas.TextOut(100, 300, "Aktier");
            canvas.TextOut(800, 300, "Obligationer");
            k.between(canvas, page.painter, page.writer);
            canvas.TextOut(k.last.x(), k.last.y(), "I alt");
        }
        int textObjects = 0;
        std::vector<std::string> drawn;
        std::size_t glyphs = 0;
        for (const std::string& stream : testing::PdfStreams(path)) {
            const std::vector<std::string> marks = testing::PdfMarks(stream);
            if (marks.empty()) continue;
            for (std::size_t at = stream.find("BT\n"); at != std::string::npos;
                 at = stream.find("BT\n", at + 1))
                ++textObjects;
            bool inText = false;
            for (const std::string& m : marks) {
                const bool glyph = m.rfind("glyph ", 0) == 0;
                glyphs += glyph;
                if (!glyph || !inText) drawn.push_back(glyph ? "text" : m);
                inText = glyph;
            }
        }
        EXPECT_EQ(textObjects, k.textObjects);
        EXPECT_EQ(drawn, k.drawn);
        EXPECT_EQ(glyphs, k.glyphs.size()) << "every character one glyph, the space too";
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
