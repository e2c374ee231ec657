// The recording canvas: fixed metrics and a call log.
#include "print/engine/recordingcanvas.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace lyro {
namespace {

// A canvas that draws nothing and keeps a record of the drawing instead. The Do methods pack their
// coordinates and text into a call and hand it to Add, which stamps it with the current pen, brush
// and font, builds a readable line and appends it to calls_. Log and CallsOf read that list back
// in drawing order. Text measures are computed from the font height alone, so layouts built on
// this canvas do not depend on installed fonts.
std::string Hex(uint32_t color) {
    char buf[16];
    // The mask keeps the low 24 bits, so the text has exactly six hex digits: 0x010000FF becomes
    // $0000FF.
    std::snprintf(buf, sizeof buf, "$%06X", static_cast<unsigned>(color & 0xFFFFFFu));
    return buf;
}

std::string PenText(const CanvasPen& p) {
    return "pen=" + std::to_string(static_cast<int>(p.style)) + "," + std::to_string(p.width) +
           "," + Hex(p.color);
}

std::string BrushText(const CanvasBrush& b) {
    return "brush=" + std::to_string(static_cast<int>(b.style)) + "," + Hex(b.color);
}

std::string FontText(const CanvasFont& f) {
    return "font=" + f.name + "," + std::to_string(f.height) + "," +
           std::to_string(static_cast<int>(f.style)) + "," + Hex(f.color);
}

std::string Coords(const std::vector<int32_t>& v, std::size_t from, std::size_t n) {
    std::string s;
    for (std::size_t i = from; i < from + n; ++i) {
        if (i > from) s += ",";
        s += std::to_string(v[i]);
    }
    return s;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts
// once.
int32_t CodePoints(const std::string& text) {
    int32_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

RecordingCanvas::RecordingCanvas(const TDeviceCaps& caps) : caps_(caps) {}

// Every character is half the font height wide, rounded down; the sign of the height is dropped,
// so -25 and 25 both give 12.
int32_t RecordingCanvas::Advance(int32_t height) {
    return std::abs(height) / 2;
}
int32_t RecordingCanvas::Ascent(int32_t height) {
    return std::abs(height) * 4 / 5;
}

void RecordingCanvas::Add(CanvasCall call) {
    // The drawing state is taken here, at the moment of the call, so callers leave these fields
    // empty and later changes of pen or font do not alter earlier entries.
    call.pen = Pen();
    call.brush = Brush();
    call.font = Font();
    const auto& a = call.args;
    std::string& l = call.line;
    l = call.op;
    if (call.op == "LINE") {
        l += " " + Coords(a, 0, 2) + "-" + Coords(a, 2, 2) + " " + PenText(call.pen);
    } else if (call.op == "FILLRECT") {
        l += " " + Coords(a, 0, 4) + " " + BrushText(call.brush);
    } else if (call.op == "RECTANGLE") {
        l += " " + Coords(a, 0, 4) + " " + PenText(call.pen) + " " + BrushText(call.brush);
    } else if (call.op == "TEXTOUT") {
        l += " " + Coords(a, 0, 2) + " \"" + call.text + "\" " + FontText(call.font);
    } else if (call.op == "TEXTRECT") {
        // The first four arguments are the clip rectangle, the last two the text position, as
        // DoText packs them.
        l += " " + Coords(a, 0, 4) + " " + Coords(a, 4, 2) + " \"" + call.text + "\" " +
             FontText(call.font);
    } else if (call.op == "PICTURE") {
        l += " " + Coords(a, 0, 4) + " \"" + call.text + "\"";
    } else if (!call.text.empty()) {
        l += " \"" + call.text + "\"";
    }
    // The call is moved away here, so the line, which is written through a reference into it, has
    // to be finished before.
    calls_.push_back(std::move(call));
}

void RecordingCanvas::Record(const std::string& op, const std::string& text) {
    Add({op, {}, text, {}, {}, {}, {}});
}

std::vector<std::string> RecordingCanvas::Log() const {
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const auto& c : calls_) out.push_back(c.line);
    return out;
}

std::vector<CanvasCall> RecordingCanvas::CallsOf(const std::string& op) const {
    std::vector<CanvasCall> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
                 [&](const CanvasCall& c) { return c.op == op; });
    return out;
}

void RecordingCanvas::DoLine(CanvasPoint from, CanvasPoint to) {
    Add({"LINE", {from.x, from.y, to.x, to.y}, {}, {}, {}, {}, {}});
}

void RecordingCanvas::DoFillRect(const CanvasRect& r) {
    Add({"FILLRECT", {r.left, r.top, r.right, r.bottom}, {}, {}, {}, {}, {}});
}

void RecordingCanvas::DoRectangle(const CanvasRect& r) {
    Add({"RECTANGLE", {r.left, r.top, r.right, r.bottom}, {}, {}, {}, {}, {}});
}

void RecordingCanvas::DoText(int32_t x, int32_t y, const std::string& text,
                             const CanvasRect* clip) {
    if (clip)
        Add({"TEXTRECT",
             {clip->left, clip->top, clip->right, clip->bottom, x, y},
             text,
             {},
             {},
             {},
             {}});
    else
        Add({"TEXTOUT", {x, y}, text, {}, {}, {}, {}});
}

bool RecordingCanvas::DoPicture(const CanvasRect& r, const std::string& fileName) {
    // Only file names listed in pictures_ can be drawn; for others the result is false and nothing
    // is logged.
    if (std::find(pictures_.begin(), pictures_.end(), fileName) == pictures_.end()) return false;
    Add({"PICTURE", {r.left, r.top, r.right, r.bottom}, fileName, {}, {}, {}, {}});
    return true;
}

CanvasSize RecordingCanvas::DoTextExtent(const std::string& text) {
    const int32_t h = std::abs(Font().height);
    // "abc" in a font of height -20 measures 3 * 10 = 30 wide and 20 high.
    return {CodePoints(text) * Advance(h), h};
}

bool RecordingCanvas::DoTextMetrics(CanvasTextMetrics& m) {
    const int32_t h = std::abs(Font().height);
    m.height = h;
    m.ascent = Ascent(h);
    // The descent is the remainder, so both parts add up to the height despite rounding: 25 splits
    // into 20 and 5.
    m.descent = h - m.ascent;
    m.aveCharWidth = Advance(h);
    m.maxCharWidth = Advance(h);
    return true;
}

}  // namespace lyro
