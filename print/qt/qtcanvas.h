#pragma once
// The canvas on Qt paint devices: a printer, a PDF writer or an image. Everything is drawn in
// device pixels: logical coordinates go through the canvas mapping first, so the GDI rules
// hold exactly (the end pixel of a line left out, the right and bottom edges of a rectangle
// excluded, one-pixel pens whatever the mapping). Fonts: pixel size = em height, no hinting,
// no kerning; the common Windows names map to the Liberation fonts.
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "print/engine/canvas.h"
#include "print/engine/elements/positioned.h"

namespace lyro {

// "Times New Roman" -> Liberation Serif; "MS Sans Serif", "Arial" -> Liberation Sans;
// "Courier New", "Courier" -> Liberation Mono; other names stay (case-insensitive).
QString SubstituteFontFamily(const std::string& name);
// The Qt font of a canvas font at an em height in pixels (fractional for drawing).
QFont MakeQFont(const CanvasFont& font, double emPixels);
// The em height of a font height in pixels (negative = em, positive = cell height).
double EmPixels(const CanvasFont& font, double height);
// 0x00BBGGRR to a Qt colour.
QColor ToQColor(uint32_t color);

// The device technology of a printer or PDF file in the device capabilities.
inline constexpr int32_t kPrinterTechnology = 2;

class QtCanvas : public Canvas {
  public:
    explicit QtCanvas(const TDeviceCaps& caps) : caps_(caps) {}
    TDeviceCaps DeviceCaps() const override { return caps_; }
    void SetDeviceCaps(const TDeviceCaps& caps) { caps_ = caps; }
    // The painter drawing goes to; nullptr discards drawing (measuring still works). While set,
    // the canvas alone draws on it: the painter's state is saved here and restored when the
    // painter is replaced or removed, and in between a drawing call sets only the painter
    // state that differs from what the last call left (each change of transform, clip or pen
    // is written into a PDF page anew). Texts still held back for a PDF page (see
    // FlushTexts) are drawn first.
    void SetPainter(QPainter* painter);
    QPainter* Painter() const { return painter_; }
    // The ink of a text in the current font, pixels from its origin on the baseline, as the
    // shaper's tight bounding box gives it, read from the font's character table: false for a
    // text the table does not take (only the shaper knows its ink).
    bool TextInk(const std::string& text, QRectF& ink);

  protected:
    void DoLine(CanvasPoint from, CanvasPoint to) override;
    void DoFillRect(const CanvasRect& rect) override;
    void DoRectangle(const CanvasRect& rect) override;
    void DoText(int32_t x, int32_t y, const std::string& text, const CanvasRect* clip) override;
    bool DoPicture(const CanvasRect& rect, const std::string& fileName) override;
    CanvasSize DoTextExtent(const std::string& text) override;
    bool DoTextMetrics(CanvasTextMetrics& metrics) override;

  private:
    QRect DeviceRect(const CanvasRect& rect) const;
    // The painter's transform: the one it had when set (for rules, fills and clips), or a
    // text's, built from it.
    void UseBaseTransform();
    void UseTransform(const QTransform& transform);
    // The Antialiasing hint: the painter's own for text, fills and pictures.
    void UseAntialiasing(bool on);
    // Rules and outlines are aliased. The hint is set before each, whatever it was: the PDF
    // writer takes the width of its strokes from its pen again at each change of hints, and
    // rules are drawn as they always were only with it taken.
    void AliasedForRule();
    // Device pixels per logical unit on each axis.
    double ScaleX() const;
    double ScaleY() const;
    void ApplyClip(const QRect* extra);
    // The pen width of a one-pixel rule: cosmetic (0) on the screen, one device pixel on a
    // printer or PDF file.
    double HairlineWidth() const;

    // The Qt font of the current canvas font at a pixel size, and its metrics. Building them is
    // most of the cost of measuring a short text, and a page asks for few fonts: the last ones
    // used are kept.
    struct QtFontEntry {
        CanvasFont font;
        int pixelSize = 0;
        QFont qfont;
        QFontMetricsF metrics{QFont()};
        std::int32_t ascent = 0, descent = 0;  // the metrics' ascent and descent, rounded
        std::string widthKey;  // the Qt font's key, which the widths measured are kept under
        // The glyph, advance and ink of each character of the Latin-1 range, read from the
        // font when first asked for (a negative advance: not yet). A text of such characters
        // is shaped one glyph a character, at the sum of the advances before it (no kerning,
        // no ligatures): its width and its glyph run come from this table, not from the
        // shaper.
        struct CharGlyph {
            std::int32_t advance = -1;  // 1/64 pixel, as the shaper counts
            quint32 glyph = 0;          // 0: the font has none (another font would draw it)
            QRectF ink;
        };
        mutable std::vector<CharGlyph> chars;
        mutable QRawFont raw;  // the font's first engine, read when a glyph is first needed
        // Whether the PDF writer slants the glyphs itself (no italic face), once known.
        mutable bool slantKnown = false;
        mutable bool slanted = false;
    };
    const QtFontEntry& FontEntry(double emPixels);
    // The width of a text in an entry's font, device pixels: the sum of the table's advances,
    // which is what the shaper gives. A text the table does not take is shaped; a report
    // measures each text more than once, on more than one canvas (while the document is
    // built, then while it is drawn), so those widths are kept by font and text.
    static double Advance(const QtFontEntry& entry, const std::string& text);
    // The entry of a character of a text in a table font (see CharGlyph); nullptr for a
    // character the table does not take: beyond Latin-1, a control character, the soft
    // hyphen, or one the font has no glyph for.
    static const QtFontEntry::CharGlyph* TableChar(const QtFontEntry& entry, char32_t c);
    // Calls each(CharGlyph) for the characters of a UTF-8 text in order; false (stopping)
    // at the first character TableChar does not take.
    template <class Each>
    static bool ForTableChars(const QtFontEntry& entry, const std::string& text, Each each);
    // The glyph run of a text drawn at (0, 0), built from the table: false when a
    // character is not in it (the text is then shaped).
    static bool TableGlyphRun(const QtFontEntry& entry, const std::string& text, QGlyphRun& run);
    // A rectangle that surely holds the ink of a text (the ink of each character at its
    // advance, widened by margin), and the text's exact ink as the shaper's tight bounding box
    // gives it: the box of every character at its advance (a blank one a point), out to whole
    // pixels left and right and down to the baseline at least. Shaping a cell's text once more
    // to measure its ink would cost more than drawing it. False for a text the table does not
    // take.
    static bool InkBounds(const QtFontEntry& entry, const std::string& text, double margin,
                          QRectF& bound, QRectF& tight);
    // EmPixels for the current font, its cell-height ratio kept per font.
    double EmOfCurrentFont(double height);
    // Plain texts on a PDF page are held back and drawn together: the writer puts a text
    // object with its own graphics state around each glyph run it is given, so the glyphs of
    // consecutive texts in one font and colour, under one clip, go to it as one run. Each
    // glyph keeps its place on the page, so the page looks and reads the same; a held run
    // is drawn before anything else is drawn or the painter's state changes.
    bool HoldText(const QtFontEntry& entry, const std::string& text, QPointF origin);
    void FlushTexts();

    TDeviceCaps caps_;
    QPainter* painter_ = nullptr;
    // What the painter holds of the canvas's doing (see SetPainter).
    struct Held {
        QTransform base;  // the painter's transform when set
        bool baseAntialiasing = false;
        bool transformed = false;  // a text's transform is set, not the base
        bool antialiasing = false;
        bool clipKnown = false;  // false: clip and clipping as the painter had them
        bool clipped = false;
        QRect clip;  // device pixels, set under the base transform
        bool fontKnown = false;
        QFont font;  // the font last set for a shaped text
    };
    Held held_;
    // The glyphs held back (see HoldText), at their places on the page.
    struct HeldRun {
        QRawFont font;
        std::uint32_t color = 0;
        std::vector<quint32> glyphs;
        std::vector<QPointF> positions;
        bool whole = true;  // every glyph's place is written without loss (see HoldText)
    };
    HeldRun run_;
    std::vector<QtFontEntry> fonts_;
    std::size_t nextFont_ = 0;
    std::size_t lastFont_ = 0;  // the entry FontEntry gave last
    std::vector<std::pair<CanvasFont, double>> cellRatios_;
};

// A canvas on an image (the preview), painting for its whole life.
class QtImageCanvas : public QtCanvas {
  public:
    explicit QtImageCanvas(QImage& image);
    ~QtImageCanvas() override;

  private:
    static TDeviceCaps CapsOf(const QImage& image);
    QPainter painter_;
};

}  // namespace lyro

namespace lyro {
// The toolkit's picture loader as the reader of picture sizes (every format Qt reads), once
// installed with ScopedPort<PictureSizeReader>.
class QtPictureSizeReader final : public PictureSizeReader {
  public:
    bool ReadSize(const std::string& fileName, int32_t& w, int32_t& h) override;
};
}  // namespace lyro
