#pragma once
// A canvas with fixed metrics that records every drawing call, for tests. With h = |font
// height|: each character (UTF-8 code point) advances h div 2, the ascent is h x 4 div 5, the
// descent h - ascent, the average and widest character h div 2, the text height h, leading 0.
// Measuring ignores the mapping (the height is taken in logical units as set).
// Every drawing call (and every job call a recording printer device adds) is one log line:
//   LINE x1,y1-x2,y2 pen=<style>,<width>,$BBGGRR
//   FILLRECT l,t,r,b brush=<style>,$BBGGRR
//   RECTANGLE l,t,r,b pen=<style>,<width>,$BBGGRR brush=<style>,$BBGGRR
//   TEXTOUT x,y "text" font=<name>,<height>,<style bits>,$BBGGRR
//   TEXTRECT l,t,r,b x,y "text" font=<name>,<height>,<style bits>,$BBGGRR
//   PICTURE l,t,r,b "file"
// Styles are the enum values as numbers (pen 0 solid ... 5 clear; brush 0 solid, 1 clear).
#include <string>
#include <vector>

#include "print/engine/canvas.h"

namespace lyro {

// One recorded call. args: LINE x1 y1 x2 y2; FILLRECT, RECTANGLE, PICTURE l t r b;
// TEXTOUT x y; TEXTRECT l t r b x y; job calls none.
struct CanvasCall {
    std::string op;
    std::vector<int32_t> args;
    std::string text;  // text, file name or job title
    CanvasPen pen;
    CanvasBrush brush;
    CanvasFont font;
    std::string line;  // the log line
};

class RecordingCanvas : public Canvas {
  public:
    explicit RecordingCanvas(const TDeviceCaps& caps = A4Caps600());

    TDeviceCaps DeviceCaps() const override { return caps_; }
    void SetDeviceCaps(const TDeviceCaps& caps) { caps_ = caps; }

    // The calls so far, in order.
    const std::vector<CanvasCall>& Calls() const { return calls_; }
    std::vector<std::string> Log() const;
    // The calls of one operation ("LINE", "TEXTOUT", ...).
    std::vector<CanvasCall> CallsOf(const std::string& op) const;
    void ClearLog() { calls_.clear(); }
    // Adds a line for a call made outside the canvas (job calls: "STARTDOC", "ENDDOC"...).
    void Record(const std::string& op, const std::string& text = {});
    // Pictures that "load": a file name for which StretchPicture succeeds.
    void AddPicture(const std::string& fileName) { pictures_.push_back(fileName); }

    // Fixed metrics of a font height.
    static int32_t Advance(int32_t height);
    static int32_t Ascent(int32_t height);

  protected:
    void DoLine(CanvasPoint from, CanvasPoint to) override;
    void DoFillRect(const CanvasRect& rect) override;
    void DoRectangle(const CanvasRect& rect) override;
    void DoText(int32_t x, int32_t y, const std::string& text, const CanvasRect* clip) override;
    bool DoPicture(const CanvasRect& rect, const std::string& fileName) override;
    CanvasSize DoTextExtent(const std::string& text) override;
    bool DoTextMetrics(CanvasTextMetrics& metrics) override;

  private:
    void Add(CanvasCall call);

    TDeviceCaps caps_;
    std::vector<CanvasCall> calls_;
    std::vector<std::string> pictures_;
};

}  // namespace lyro
