// Drawing and measuring on Qt paint devices.
#include "print/qt/qtcanvas.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "print/qt/src/utf8text.h"

namespace lyro {
namespace {

Qt::PenStyle ToQt(PenStyle s) {
    switch (s) {
        case PenStyle::Dash:
            return Qt::DashLine;
        case PenStyle::Dot:
            return Qt::DotLine;
        case PenStyle::DashDot:
            return Qt::DashDotLine;
        case PenStyle::DashDotDot:
            return Qt::DashDotDotLine;
        case PenStyle::Clear:
            return Qt::NoPen;
        default:
            return Qt::SolidLine;
    }
}

int Sign(int v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

}  // namespace

QString SubstituteFontFamily(const std::string& name) {
    const QString n = Q(name).trimmed();
    if (n.compare("Times New Roman", Qt::CaseInsensitive) == 0) return "Liberation Serif";
    if (n.compare("MS Sans Serif", Qt::CaseInsensitive) == 0 ||
        n.compare("Arial", Qt::CaseInsensitive) == 0)
        return "Liberation Sans";
    if (n.compare("Courier New", Qt::CaseInsensitive) == 0 ||
        n.compare("Courier", Qt::CaseInsensitive) == 0)
        return "Liberation Mono";
    return n;
}

QFont MakeQFont(const CanvasFont& font, double emPixels) {
    QFont f(SubstituteFontFamily(font.name));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferOutline);
    // Qt's pixel sizes are whole numbers: the size is rounded (callers scale fractional ones).
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(emPixels))));
    f.setBold(font.style & fsBold);
    f.setItalic(font.style & fsItalic);
    f.setUnderline(font.style & fsUnderline);
    f.setStrikeOut(font.style & fsStrikeOut);
    if (font.pitch == FontPitch::Fixed) f.setFixedPitch(true);
    return f;
}

double EmPixels(const CanvasFont& font, double height) {
    if (height <= 0) return -height;
    // A cell height: the em is the height without the internal leading.
    const QFontMetricsF fm(MakeQFont(font, 1000));
    const double cell = fm.ascent() + fm.descent();
    return cell > 0 ? height * 1000 / cell : height;
}

namespace {
// Canvas fonts giving the same Qt font at one pixel size: colour, orientation and height aside.
bool SameQtFont(const CanvasFont& a, const CanvasFont& b) {
    return a.style == b.style && a.pitch == b.pitch && a.name == b.name;
}
constexpr std::size_t kKeptFonts = 8;
}  // namespace

const QtCanvas::QtFontEntry& QtCanvas::FontEntry(double emPixels) {
    const int pixelSize = std::max(1, static_cast<int>(std::lround(emPixels)));
    const auto matches = [&](const QtFontEntry& e) {
        return e.pixelSize == pixelSize && SameQtFont(e.font, Font());
    };
    // Texts come in runs of one font: the entry used last is tried first.
    if (lastFont_ < fonts_.size() && matches(fonts_[lastFont_])) return fonts_[lastFont_];
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        if (matches(fonts_[i])) {
            lastFont_ = i;
            return fonts_[i];
        }
    }
    QtFontEntry entry;
    entry.font = Font();
    entry.pixelSize = pixelSize;
    entry.qfont = MakeQFont(Font(), pixelSize);
    entry.metrics = QFontMetricsF(entry.qfont);
    entry.ascent = static_cast<int32_t>(std::lround(entry.metrics.ascent()));
    entry.descent = static_cast<int32_t>(std::lround(entry.metrics.descent()));
    entry.widthKey = entry.qfont.key().toStdString();
    entry.widthKey.push_back('\0');
    if (fonts_.size() < kKeptFonts) {
        fonts_.push_back(std::move(entry));
        lastFont_ = fonts_.size() - 1;
        return fonts_.back();
    }
    const std::size_t slot = nextFont_;
    nextFont_ = (nextFont_ + 1) % kKeptFonts;
    fonts_[slot] = std::move(entry);
    lastFont_ = slot;
    return fonts_[slot];
}

const QtCanvas::QtFontEntry::CharGlyph* QtCanvas::TableChar(const QtFontEntry& entry, char32_t c) {
    // Control characters and the soft hyphen are not drawn one glyph each.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD || c > 0xFF) return nullptr;
    if (entry.chars.empty()) entry.chars.resize(256);
    QtFontEntry::CharGlyph& g = entry.chars[c];
    if (g.advance < 0) {
        const QChar ch(static_cast<char16_t>(c));
        // The advance of one character is the font's own, as the shaper reads it: a whole
        // number of 1/64 pixels.
        g.advance =
            static_cast<std::int32_t>(std::lround(entry.metrics.horizontalAdvance(ch) * 64));
        g.ink = entry.metrics.boundingRect(ch);
        if (!entry.raw.isValid()) entry.raw = QRawFont::fromFont(entry.qfont);
        int n = 1;
        if (!entry.raw.isValid() || !entry.raw.glyphIndexesForChars(&ch, 1, &g.glyph, &n) || n != 1)
            g.glyph = 0;
    }
    return g.glyph != 0 ? &g : nullptr;
}

template <class Each>
bool QtCanvas::ForTableChars(const QtFontEntry& entry, const std::string& text, Each each) {
    if (entry.chars.empty()) entry.chars.resize(256);
    const QtFontEntry::CharGlyph* const table = entry.chars.data();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p < end) {
        char32_t c = *p++;
        if (c >= 0x80) {
            // Beyond ASCII only the two-byte forms of U+0080 to U+00FF are taken.
            if ((c != 0xC2 && c != 0xC3) || p == end || (*p & 0xC0) != 0x80) return false;
            c = ((c & 0x1F) << 6) | (*p++ & 0x3F);
        }
        // A character read before is looked up in place; TableChar reads the others.
        const QtFontEntry::CharGlyph* g = &table[c];
        if (g->advance < 0)
            g = TableChar(entry, c);
        else if (g->glyph == 0)
            g = nullptr;
        if (!g) return false;
        each(*g);
    }
    return true;
}

double QtCanvas::Advance(const QtFontEntry& entry, const std::string& text) {
    std::int64_t sum = 0;
    if (ForTableChars(entry, text, [&](const QtFontEntry::CharGlyph& g) { sum += g.advance; }))
        return static_cast<double>(sum) / 64;
    // Per thread, so no lock; bounded (a few megabytes), emptied when full.
    constexpr std::size_t kKeptWidths = 1 << 16;
    thread_local std::unordered_map<std::string, double> widths;
    std::string key = entry.widthKey + text;
    if (const auto it = widths.find(key); it != widths.end()) return it->second;
    if (widths.size() >= kKeptWidths) widths.clear();
    const double width = entry.metrics.horizontalAdvance(Q(text));
    widths.emplace(std::move(key), width);
    return width;
}

bool QtCanvas::TableGlyphRun(const QtFontEntry& entry, const std::string& text, QGlyphRun& run) {
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(static_cast<qsizetype>(text.size()));
    positions.reserve(static_cast<qsizetype>(text.size()));
    std::int64_t x = 0;
    const bool taken = ForTableChars(entry, text, [&](const QtFontEntry::CharGlyph& g) {
        glyphs.push_back(g.glyph);
        positions.push_back(QPointF(static_cast<double>(x) / 64, 0));
        x += g.advance;
    });
    if (!taken || glyphs.isEmpty()) return false;
    run.setRawFont(entry.raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return true;
}

namespace {
// The smallest box holding every box added to it.
struct Extent {
    bool any = false;
    double l = 0, t = 0, r = 0, b = 0;
    void Add(double left, double top, double right, double bottom) {
        l = any ? std::min(l, left) : left;
        t = any ? std::min(t, top) : top;
        r = any ? std::max(r, right) : right;
        b = any ? std::max(b, bottom) : bottom;
        any = true;
    }
};
}  // namespace

bool QtCanvas::InkBounds(const QtFontEntry& entry, const std::string& text, double margin,
                         QRectF& bound, QRectF& tight) {
    double x = 0;
    // The inked characters' boxes; every character's box (a blank one a point).
    Extent inked, all;
    const bool taken = ForTableChars(entry, text, [&](const QtFontEntry::CharGlyph& g) {
        const double gl = x + g.ink.left(), gr = gl + g.ink.width();
        const double gt = g.ink.top(), gb = gt + g.ink.height();
        if (!g.ink.isEmpty()) inked.Add(gl, gt, gr, gb);
        all.Add(gl, gt, gr, gb);
        x += static_cast<double>(g.advance) / 64;
    });
    if (!taken || !all.any) return false;
    bound = QRectF(QPointF(inked.l, inked.t), QPointF(inked.r, inked.b))
                .adjusted(-margin, -margin, margin, margin);
    // The shaper's tight box: out to whole pixels left and right, down to the baseline at
    // least.
    const double l = std::floor(all.l), r = std::ceil(all.r), b = std::max(all.b, 0.0);
    tight = QRectF(l, all.t, r - l, b - all.t);
    return true;
}

bool QtCanvas::TextInk(const std::string& text, QRectF& ink) {
    const double em = EmOfCurrentFont(Font().height);
    QRectF bound;
    return em > 0 && InkBounds(FontEntry(em), text, 0, bound, ink);
}

namespace {
// Whether the PDF writer writes a coordinate of a glyph (a whole number of 1/64 pixels)
// without loss: it writes at most nine significant digits, cutting off the rest, so beyond
// 999 pixels the last bits of a fraction may be lost. The writer places each glyph of a run
// by its step from the one before; where every step and every text's origin is written
// whole, the glyphs land on the page exactly where texts drawn one by one put them.
bool WrittenWhole(double v) {
    const double units = v * 64;
    if (units != std::floor(units) || std::fabs(v) >= 1e8) return false;
    const auto u = static_cast<std::int64_t>(std::fabs(units));
    int decimals = 9;
    for (std::int64_t whole = u / 64; whole > 0; whole /= 10) --decimals;
    // A fraction of k/64 needs six decimals; k/32 five, and so on.
    return decimals >= 6 || (u % 64) % (std::int64_t{1} << (6 - decimals)) == 0;
}

// A run's glyphs are placed by the writer as they are given only where it does not slant
// them itself: an italic font that has no italic face is slanted glyph by glyph.
bool SlantedByWriter(const QFont& font, const QRawFont& raw) {
    if (!font.italic()) return false;
    const QString style = raw.styleName();
    return !style.contains("Italic", Qt::CaseInsensitive) &&
           !style.contains("Oblique", Qt::CaseInsensitive);
}
}  // namespace

bool QtCanvas::HoldText(const QtFontEntry& entry, const std::string& text, QPointF origin) {
    bool join = !run_.glyphs.empty() && run_.whole && run_.color == Font().color &&
                run_.font == entry.raw && WrittenWhole(origin.x()) && WrittenWhole(origin.y());
    if (join) {
        const QPointF last = run_.positions.back();
        join = WrittenWhole(origin.x() - last.x()) && WrittenWhole(origin.y() - last.y());
    }
    if (!join) FlushTexts();
    const std::size_t held = run_.glyphs.size();
    std::int64_t x = 0;
    bool whole = true;
    const bool taken = ForTableChars(entry, text, [&](const QtFontEntry::CharGlyph& g) {
        run_.glyphs.push_back(g.glyph);
        // As the painter places a run's glyphs: the run's origin plus each glyph's offset.
        run_.positions.push_back(QPointF(static_cast<double>(x) / 64, 0) + origin);
        x += g.advance;
        whole = whole && g.advance < 64 * 1000;
    });
    if (!taken) {
        run_.glyphs.resize(held);
        run_.positions.resize(held);
        return false;
    }
    if (held == 0) {
        // The painter state a held run is drawn in: set now, kept until it is drawn.
        UseBaseTransform();
        UseAntialiasing(held_.baseAntialiasing);
        run_.font = entry.raw;
        run_.color = Font().color;
        if (!entry.slantKnown) {
            entry.slanted = SlantedByWriter(entry.qfont, entry.raw);
            entry.slantKnown = true;
        }
        // A text that is not placed whole is drawn alone, as it always was.
        whole = whole && !entry.slanted && WrittenWhole(origin.x()) && WrittenWhole(origin.y());
        run_.whole = whole;
    } else {
        run_.whole = run_.whole && whole;
    }
    return true;
}

void QtCanvas::FlushTexts() {
    if (run_.glyphs.empty()) return;
    QGlyphRun run;
    run.setRawFont(run_.font);
    run.setGlyphIndexes(QList<quint32>(run_.glyphs.begin(), run_.glyphs.end()));
    run.setPositions(QList<QPointF>(run_.positions.begin(), run_.positions.end()));
    painter_->setPen(ToQColor(run_.color));
    painter_->drawGlyphRun(QPointF(0, 0), run);
    run_.glyphs.clear();
    run_.positions.clear();
}

double QtCanvas::EmOfCurrentFont(double height) {
    if (height <= 0) return -height;
    double cell = -1;
    for (const auto& [font, c] : cellRatios_)
        if (SameQtFont(font, Font())) cell = c;
    if (cell < 0) {
        const QFontMetricsF fm(MakeQFont(Font(), 1000));
        cell = fm.ascent() + fm.descent();
        if (cellRatios_.size() >= kKeptFonts) cellRatios_.erase(cellRatios_.begin());
        cellRatios_.emplace_back(Font(), cell);
    }
    return cell > 0 ? height * 1000 / cell : height;
}

QColor ToQColor(uint32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

double QtCanvas::ScaleX() const {
    const CanvasMapping& m = Mapping();
    if (m.mode == MapMode::Text) return 1;
    int64_t ex = 0, ey = 0;
    m.EffectiveViewportExt(ex, ey);
    return std::fabs(double(ex) / m.windowExtX);
}

double QtCanvas::ScaleY() const {
    const CanvasMapping& m = Mapping();
    if (m.mode == MapMode::Text) return 1;
    int64_t ex = 0, ey = 0;
    m.EffectiveViewportExt(ex, ey);
    return std::fabs(double(ey) / m.windowExtY);
}

double QtCanvas::HairlineWidth() const {
    // A zero-width pen is as thin as the device can draw: on a 2400 dpi printer a rule all
    // but vanishes. On paper the thinnest rule is one pixel of the printer's resolution.
    return caps_.TECHNOLOGY == kPrinterTechnology ? 1.0 : 0.0;
}

QRect QtCanvas::DeviceRect(const CanvasRect& r) const {
    const CanvasPoint a = Mapping().ToDevice({r.left, r.top});
    const CanvasPoint b = Mapping().ToDevice({r.right, r.bottom});
    const int l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    const int rr = std::max(a.x, b.x), bb = std::max(a.y, b.y);
    return QRect(l, t, rr - l, bb - t);  // right and bottom excluded
}

void QtCanvas::SetPainter(QPainter* painter) {
    if (painter == painter_) return;
    FlushTexts();
    if (painter_ && painter_->isActive()) painter_->restore();
    painter_ = painter;
    held_ = {};
    if (painter_ && painter_->isActive()) {
        painter_->save();
        held_.base = painter_->transform();
        held_.baseAntialiasing = painter_->testRenderHint(QPainter::Antialiasing);
        held_.antialiasing = held_.baseAntialiasing;
    }
}

void QtCanvas::UseBaseTransform() {
    if (!held_.transformed) return;
    painter_->setTransform(held_.base);
    held_.transformed = false;
}

void QtCanvas::UseTransform(const QTransform& transform) {
    painter_->setTransform(transform);
    held_.transformed = true;
}

void QtCanvas::UseAntialiasing(bool on) {
    if (held_.antialiasing == on) return;
    painter_->setRenderHint(QPainter::Antialiasing, on);
    held_.antialiasing = on;
}

void QtCanvas::AliasedForRule() {
    painter_->setRenderHint(QPainter::Antialiasing, false);
    held_.antialiasing = false;
}

void QtCanvas::ApplyClip(const QRect* extra) {
    bool clipped = true;
    QRect clip;
    if (HasClip()) {
        const CanvasRect& d = DeviceClip();
        clip = QRect(d.left, d.top, d.right - d.left, d.bottom - d.top);
        if (extra) clip = clip.intersected(*extra);
    } else if (extra) {
        clip = *extra;
    } else {
        clipped = false;
    }
    if (held_.clipKnown && held_.clipped == clipped && (!clipped || held_.clip == clip)) return;
    FlushTexts();
    // A clip rectangle is in the coordinates of the transform in force.
    UseBaseTransform();
    if (clipped)
        painter_->setClipRect(clip);
    else
        painter_->setClipping(false);
    held_.clipKnown = true;
    held_.clipped = clipped;
    held_.clip = clip;
}

void QtCanvas::DoLine(CanvasPoint from, CanvasPoint to) {
    if (!painter_ || Pen().style == PenStyle::Clear) return;
    FlushTexts();
    const CanvasPoint a = Mapping().ToDevice(from);
    const CanvasPoint b = Mapping().ToDevice(to);
    if (a == b) return;
    ApplyClip(nullptr);
    UseBaseTransform();
    AliasedForRule();
    const double width = Pen().width <= 1 ? 0 : Pen().width * ScaleX();
    if (width < 1.5) {
        // One device pixel; the end pixel is left out.
        painter_->setPen(QPen(ToQColor(Pen().color), HairlineWidth(), ToQt(Pen().style)));
        const int dx = b.x - a.x, dy = b.y - a.y;
        const int steps = std::max(std::abs(dx), std::abs(dy));
        QPoint end;
        if (std::abs(dx) >= std::abs(dy))
            end = QPoint(b.x - Sign(dx),
                         a.y + static_cast<int>(std::lround(double(dy) * (steps - 1) / steps)));
        else
            end = QPoint(a.x + static_cast<int>(std::lround(double(dx) * (steps - 1) / steps)),
                         b.y - Sign(dy));
        if (end == QPoint(a.x, a.y))
            painter_->drawPoint(end);
        else
            painter_->drawLine(QPoint(a.x, a.y), end);
    } else {
        QPen pen(ToQColor(Pen().color), width, ToQt(Pen().style), Qt::RoundCap, Qt::RoundJoin);
        painter_->setPen(pen);
        painter_->drawLine(QPointF(a.x + 0.5, a.y + 0.5), QPointF(b.x + 0.5, b.y + 0.5));
    }
}

void QtCanvas::DoFillRect(const CanvasRect& rect) {
    if (!painter_ || Brush().style == BrushStyle::Clear) return;
    FlushTexts();
    ApplyClip(nullptr);
    UseBaseTransform();
    UseAntialiasing(held_.baseAntialiasing);
    painter_->fillRect(DeviceRect(rect), ToQColor(Brush().color));
}

void QtCanvas::DoRectangle(const CanvasRect& rect) {
    if (!painter_) return;
    const QRect r = DeviceRect(rect);
    if (r.width() <= 0 || r.height() <= 0) return;
    FlushTexts();
    ApplyClip(nullptr);
    UseBaseTransform();
    AliasedForRule();
    if (Brush().style == BrushStyle::Solid) painter_->fillRect(r, ToQColor(Brush().color));
    if (Pen().style != PenStyle::Clear) {
        const double width = Pen().width <= 1 ? 0 : Pen().width * ScaleX();
        painter_->setPen(QPen(ToQColor(Pen().color), width < 1.5 ? HairlineWidth() : width,
                              ToQt(Pen().style), Qt::SquareCap, Qt::MiterJoin));
        painter_->setBrush(Qt::NoBrush);
        // An aliased one-pixel outline of QRect(l, t, w - 1, h - 1) covers l .. r - 1.
        painter_->drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void QtCanvas::DoText(int32_t x, int32_t y, const std::string& text, const CanvasRect* clip) {
    if (!painter_ || text.empty()) return;
    const double em = EmOfCurrentFont(Font().height) * ScaleY();
    if (em <= 0) return;
    // Qt takes whole pixel sizes: a fractional size (the preview) is drawn 100 times larger
    // on a painter scaled down, so small fonts keep their proportions.
    const double factor = std::fabs(em - std::round(em)) < 1e-9 ? 1 : 100;
    const QtFontEntry& entry = FontEntry(em * factor);
    const QFont& font = entry.qfont;
    const QFontMetricsF& fm = entry.metrics;
    const CanvasPoint p = Mapping().ToDevice({x, y});
    const double baseline = GetTextAlign() == TextAlign::Baseline ? 0 : fm.ascent() / factor;
    QRect extra;
    if (clip) extra = DeviceRect(*clip);
    // A text whose ink lies wholly inside its rectangle needs no clip: most cells' texts fit,
    // and a clip path for each would double the size of a printed file.
    if (clip && Font().orientation == 0) {
        const double y = p.y + baseline;
        auto inside = [&](const QRectF& ink) {
            return p.x + ink.left() / factor >= extra.left() &&
                   p.x + ink.right() / factor <= extra.left() + extra.width() &&
                   y + ink.top() / factor >= extra.top() &&
                   y + ink.bottom() / factor <= extra.top() + extra.height();
        };
        // The characters' ink, with a device pixel to spare, settles most texts; the text's
        // exact ink the rest (from the table where it takes the text, else from the shaper).
        QRectF bound, tight;
        const bool table = InkBounds(entry, text, factor, bound, tight);
        if ((table && inside(bound)) || inside(table ? tight : fm.tightBoundingRect(Q(text))))
            clip = nullptr;
    }
    ApplyClip(clip ? &extra : nullptr);
    // On a printer or PDF file, upright, without underline or strike-out, the glyph run from
    // the font's table gives the glyphs and positions the shaper would, unshaped. Without a
    // background to fill it is placed on the page itself: the glyphs land where a transform
    // to the text's origin would put them, and the painter's transform stays as it is.
    const bool plain = factor == 1 && Font().orientation == 0 &&
                       !(Font().style & (fsUnderline | fsStrikeOut)) &&
                       painter_->paintEngine()->type() == QPaintEngine::Pdf;
    const bool opaque = Brush().style == BrushStyle::Solid && GetBkMode() == BkMode::Opaque;
    if (plain && !opaque && HoldText(entry, text, QPointF(p.x, p.y + baseline))) return;
    FlushTexts();
    QGlyphRun run;
    // Built as the painter's translate, rotate and scale would build it on the base.
    QTransform transform = held_.base;
    transform.translate(p.x, p.y + baseline);
    if (Font().orientation != 0) transform.rotate(-Font().orientation / 10.0);
    transform.scale(1 / factor, 1 / factor);
    UseTransform(transform);
    UseAntialiasing(held_.baseAntialiasing);
    if (opaque)
        painter_->fillRect(
            QRectF(0, -fm.ascent(), Advance(entry, text), fm.ascent() + fm.descent()),
            ToQColor(Brush().color));
    painter_->setPen(ToQColor(Font().color));
    if (plain && TableGlyphRun(entry, text, run)) {
        painter_->drawGlyphRun(QPointF(0, 0), run);
    } else {
        if (!held_.fontKnown || held_.font != font) {
            painter_->setFont(font);
            held_.font = font;
            held_.fontKnown = true;
        }
        painter_->drawText(QPointF(0, 0), Q(text));
    }
}

bool QtCanvas::DoPicture(const CanvasRect& rect, const std::string& fileName) {
    QImage image;
    if (!image.load(Q(fileName))) return false;
    if (!painter_) return true;
    FlushTexts();
    ApplyClip(nullptr);
    UseBaseTransform();
    UseAntialiasing(held_.baseAntialiasing);
    painter_->drawImage(DeviceRect(rect), image);
    return true;
}

CanvasSize QtCanvas::DoTextExtent(const std::string& text) {
    const double em = EmOfCurrentFont(Font().height);
    if (em <= 0) return {};
    const QtFontEntry& entry = FontEntry(em);
    return {static_cast<int32_t>(std::lround(Advance(entry, text))), entry.ascent + entry.descent};
}

bool QtCanvas::DoTextMetrics(CanvasTextMetrics& m) {
    const double em = EmOfCurrentFont(Font().height);
    if (em <= 0) return false;
    const QFontMetricsF& fm = FontEntry(em).metrics;
    m.ascent = static_cast<int32_t>(std::lround(fm.ascent()));
    m.descent = static_cast<int32_t>(std::lround(fm.descent()));
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - static_cast<int32_t>(std::lround(em)));
    m.externalLeading = static_cast<int32_t>(std::lround(std::max(0.0, fm.leading())));
    m.aveCharWidth = static_cast<int32_t>(std::lround(fm.averageCharWidth()));
    m.maxCharWidth = static_cast<int32_t>(std::lround(fm.maxWidth()));
    return true;
}

TDeviceCaps QtImageCanvas::CapsOf(const QImage& image) {
    TDeviceCaps c;
    c.TECHNOLOGY = 1;  // raster display
    c.HORZRES = image.width();
    c.VERTRES = image.height();
    const double dpiX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : 96;
    const double dpiY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() * 0.0254 : 96;
    c.LOGPIXELSX = static_cast<int32_t>(std::lround(dpiX));
    c.LOGPIXELSY = static_cast<int32_t>(std::lround(dpiY));
    c.HORZSIZE = static_cast<int32_t>(std::lround(image.width() * 25.4 / dpiX));
    c.VERTSIZE = static_cast<int32_t>(std::lround(image.height() * 25.4 / dpiY));
    c.BITSPIXEL = image.depth();
    c.PLANES = 1;
    return c;
}

QtImageCanvas::QtImageCanvas(QImage& image) : QtCanvas(CapsOf(image)), painter_(&image) {
    SetPainter(&painter_);
}

QtImageCanvas::~QtImageCanvas() {
    SetPainter(nullptr);
    painter_.end();
}

}  // namespace lyro

#include <QImageReader>

#include "print/engine/elements/positioned.h"

namespace lyro {

bool QtPictureSizeReader::ReadSize(const std::string& fileName, int32_t& w, int32_t& h) {
    QImage image;
    if (!image.load(QString::fromStdString(fileName)) || image.isNull()) return false;
    w = image.width();
    h = image.height();
    return true;
}

}  // namespace lyro
