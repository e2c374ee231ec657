// The canvas state, its mapping arithmetic and the recording canvas's metrics and log.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "print/engine/recordingcanvas.h"

namespace lyro {
namespace {

// The advance is half the height and the ascent four fifths of it, both rounded down, and the
// descent takes what is left. Height 1 shows the extreme: advance 0, ascent 0, descent 1. The sign
// of the height makes no difference to the metrics.
TEST(RecordingCanvas, FixedMetricsFollowTheFontHeight) {
    RecordingCanvas c;
    struct Case {
        int32_t height;
        int32_t width3;
        int32_t ascent;
        int32_t descent;
    };
    // h = 100: advance 50, ascent 80; h = 83: advance 41, ascent 66 (332 div 5), descent 17.
    for (const Case& k : {Case{-100, 150, 80, 20}, Case{100, 150, 80, 20}, Case{-83, 123, 66, 17},
                          Case{-1, 0, 0, 1}}) {
        c.SetFontHeight(k.height);
        EXPECT_EQ(c.TextWidth("abc"), k.width3) << k.height;
        EXPECT_EQ(c.TextHeight("abc"), std::abs(k.height));
        CanvasTextMetrics tm;
        ASSERT_TRUE(c.GetTextMetrics(tm));
        EXPECT_EQ(tm.ascent, k.ascent) << k.height;
        EXPECT_EQ(tm.descent, k.descent) << k.height;
        EXPECT_EQ(tm.height, tm.ascent + tm.descent);
    }
    c.SetFontHeight(-100);
    // The three letters take six bytes in UTF-8, so counting bytes would give 300.
    EXPECT_EQ(c.TextWidth("æøå"), 150) << "characters, not bytes";
    EXPECT_EQ(c.TextExtent(""), (CanvasSize{0, 0}));
}

TEST(RecordingCanvas, LogsEachDrawingCallWithItsState) {
    RecordingCanvas c;
    c.SetPen({PenStyle::Solid, 0x0000FF, 3});
    c.MoveTo(10, 20);
    c.LineTo(30, 20);
    // Starts where the line before ended, at 30,20, without a MoveTo.
    c.LineTo(30, 40);
    c.SetBrush({BrushStyle::Solid, 0xC0C0C0});
    c.FillRect({1, 2, 3, 4});
    c.SetBrush({BrushStyle::Clear, 0});
    // An outline and an inside are both involved, so the entry carries pen and brush; the pen is
    // still the one set at the top.
    c.Rectangle({5, 6, 7, 8});
    CanvasFont f;
    f.name = "Arial";
    f.height = -83;
    f.style = fsBold;
    c.SetFont(f);
    c.TextOut(100, 200, "Udskrift");
    c.TextRect({0, 0, 50, 60}, 7, 9, "x");
    c.Record("ENDPAGE");
    // MoveTo and the setters leave no entry of their own; they show in the coordinates and the
    // state printed with the drawing calls.
    EXPECT_EQ(c.Log(), (std::vector<std::string>{
                           "LINE 10,20-30,20 pen=0,3,$0000FF",
                           "LINE 30,20-30,40 pen=0,3,$0000FF",
                           "FILLRECT 1,2,3,4 brush=0,$C0C0C0",
                           "RECTANGLE 5,6,7,8 pen=0,3,$0000FF brush=1,$000000",
                           "TEXTOUT 100,200 \"Udskrift\" font=Arial,-83,1,$000000",
                           "TEXTRECT 0,0,50,60 7,9 \"x\" font=Arial,-83,1,$000000",
                           "ENDPAGE",
                       }));
    EXPECT_EQ(c.CallsOf("LINE").size(), 2u);
    // Height 83 advances 41 px a character, so the text ends at 100 + 328 = 428. The TextRect
    // after it has not moved the pen.
    EXPECT_EQ(c.PenPos(), (CanvasPoint{100 + 8 * 41, 200}))
        << "TextOut leaves the pen after the text";
}

// The window is square, so the smaller viewport side sets the scale for both axes: 400 x 300 and
// 300 x 400 both shrink to 300 x 300. The spare room is not used for centring, so logical 0,0
// stays at the viewport origin.
TEST(CanvasMapping, IsotropicShrinksOneViewportAxisAndKeepsTheOrigin) {
    struct Case {
        int32_t vx, vy;
        int64_t ex, ey;
    };
    for (const Case& k :
         {Case{400, 300, 300, 300}, Case{300, 400, 300, 300}, Case{462, 462, 462, 462}}) {
        CanvasMapping m;
        m.mode = MapMode::Isotropic;
        m.windowExtX = m.windowExtY = 4620;
        m.viewportExtX = k.vx;
        m.viewportExtY = k.vy;
        m.viewportOrgX = 10;
        m.viewportOrgY = 20;
        int64_t ex = 0, ey = 0;
        m.EffectiveViewportExt(ex, ey);
        EXPECT_EQ(ex, k.ex);
        EXPECT_EQ(ey, k.ey);
        EXPECT_EQ(m.ToDevice({4620, 4620}), (CanvasPoint{10 + int32_t(k.ex), 20 + int32_t(k.ey)}));
        EXPECT_EQ(m.ToDevice({0, 0}), (CanvasPoint{10, 20}));
        // Without the equal scale each axis keeps its own extent: in the first case 4620,4620
        // lands at 410,320 instead of 310,320.
        m.mode = MapMode::Anisotropic;
        EXPECT_EQ(m.ToDevice({4620, 4620}), (CanvasPoint{10 + k.vx, 20 + k.vy}));
    }
}

TEST(Canvas, ClipRectIsTheDeviceAreaOrTheClipInLogicalUnits) {
    RecordingCanvas c(A4Caps600(true));
    EXPECT_EQ(c.ClipRect(), (CanvasRect{0, 0, 7016, 4960}));
    c.SetMapMode(MapMode::Anisotropic);
    c.SetWindowExt(2100, 2970);
    // Half the landscape device area each way, 3508 x 2480, carries the whole window of 2100 x
    // 2970 units.
    c.SetViewportExt(7016 / 2, 4960 / 2);
    c.SetClipRect({0, 0, 1050, 1485});
    EXPECT_EQ(c.ClipRect(), (CanvasRect{0, 0, 1050, 1485}));
    c.ResetClip();
    // The device is twice the viewport each way, so in logical units it measures twice the window:
    // 4200 x 5940.
    EXPECT_EQ(c.ClipRect(), (CanvasRect{0, 0, 4200, 5940}));
    c.SetWindowExt(0, 5);  // refused like the platform does
    EXPECT_EQ(c.Mapping().windowExtX, 2100);
}

// The height is minus size x pixels per inch / 72, rounded to the nearest pixel: 12 x 600 / 72 =
// 100. Going back, 83 px give 9.96 points, which must round to 10 again.
TEST(CanvasFont, SizeAndHeightConvertThroughThePixelsPerInch) {
    CanvasFont f;
    f.pixelsPerInch = 600;
    f.SetSize(12);
    EXPECT_EQ(f.height, -100);
    f.SetSize(10);
    EXPECT_EQ(f.height, -83);  // 83.33
    EXPECT_EQ(f.Size(), 10);
    f.pixelsPerInch = 96;
    f.SetSize(8);
    EXPECT_EQ(f.height, -11);  // 10.67 rounded
}

// A font serial stands for the font a canvas holds: every setting gives a new one, even of the
// same value, and no two canvases share one.
TEST(CanvasFont, EverySettingGivesANewSerial) {
    RecordingCanvas a, b;
    EXPECT_NE(a.FontSerial(), b.FontSerial());
    const std::vector<std::pair<const char*, std::function<void(Canvas&)>>> settings = {
        {"font", [](Canvas& c) { c.SetFont(c.Font()); }},
        {"name", [](Canvas& c) { c.SetFontName("Arial"); }},
        {"height", [](Canvas& c) { c.SetFontHeight(-90); }},
        {"size", [](Canvas& c) { c.SetFontSize(10); }},
        {"style", [](Canvas& c) { c.SetFontStyle(fsBold); }},
        {"color", [](Canvas& c) { c.SetFontColor(0xFF); }},
    };
    // The settings run one after the other on a, while b keeps the serial it was made with. The
    // first one sets the very font a already holds and must still change the serial.
    for (const auto& [what, set] : settings) {
        SCOPED_TRACE(what);
        const uint64_t before = a.FontSerial();
        set(a);
        EXPECT_NE(a.FontSerial(), before);
        EXPECT_NE(a.FontSerial(), b.FontSerial());
    }
}

}  // namespace
}  // namespace lyro
