// The device mapping on the scripted A4 printer (600 dpi) and a recording preview canvas.
#include "print/engine/transobj.h"

#include <gtest/gtest.h>

#include <optional>

#include "print/engine/kvprint.h"
#include "print/engine/prtglo.h"
#include "print/engine/scriptedprinter.h"
#include "store/util/notifier.h"

namespace lyro {
namespace {

// A screen of 96 dpi: 1000 x 800 px, 264 x 211 mm.
TDeviceCaps ScreenCaps() {
    TDeviceCaps c;
    c.HORZRES = 1000;
    c.VERTRES = 800;
    c.HORZSIZE = 264;
    c.VERTSIZE = 211;
    c.LOGPIXELSX = c.LOGPIXELSY = 96;
    return c;
}

// Each test gets its own backend and screen, so no canvas log, mapping or printer state carries
// over from one test to the next through the fixture.
class TransTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The backend has to be installed before a test body builds a TTransObj, because its
        // constructor reads the printer's capabilities.
        backend = std::make_shared<ScriptedPrinterBackend>();
        installedBackend.emplace(backend);
    }
    void TearDown() override {
        // The backend is uninstalled first, then the engine's shared state is reset while the
        // fixture still holds the backend through its own pointer.
        installedBackend.reset();
        ResetPrintEngineForTesting();
    }
    std::shared_ptr<ScriptedPrinterBackend> backend;
    std::optional<ScopedPrinterBackend> installedBackend;
    RecordingCanvas screen{ScreenCaps()};
};

TEST_F(TransTest, FontHeightsFromPoints) {
    TTransObj printer(nullptr);
    TTransObj preview(&screen);
    EXPECT_EQ(printer.PointsToFontHeight(10), -83) << "600 x 10 / 72 = 83.3, truncated";
    EXPECT_EQ(preview.PointsToFontHeight(10), -35) << "10 x 254 / 72 = 35.28, rounded";
    EXPECT_EQ(printer.PointsToFontHeight(12), -100);
    EXPECT_EQ(preview.PointsToFontHeight(9), -32) << "31.75";
}

TEST_F(TransTest, LengthsRoundHalfToEvenOnThePrinterAndTruncateInPreview) {
    TTransObj printer(nullptr);
    TTransObj preview(&screen);
    // 100 px per 100 mm on the printer.
    printer.PageWidthPx = printer.PageHeightPx = 100;
    // This leaves 10 px per cm, so 0.25 cm is exactly 2.5 px and lands on the rounding tie.
    printer.PageWidthCm = printer.PageHeightCm = 10;
    struct Case {
        double cm;
        int32_t printer;
        int32_t preview;
    };
    // On the printer 2.5 goes to 2, 3.5 to 4 and 4.5 to 4. The preview has 100 units per cm, so
    // 0.999 gives 99.9 and is cut to 99. A negative length becomes 0 there, not -25, while the
    // printer keeps its sign.
    for (const Case& k : {Case{0.25, 2, 25}, Case{0.35, 4, 35}, Case{0.45, 4, 45},
                          Case{-0.25, -2, 0}, Case{0.999, 10, 99}}) {
        EXPECT_EQ(printer.WidthToDevice(k.cm), k.printer) << k.cm;
        EXPECT_EQ(printer.HeightToDevice(k.cm), k.printer) << k.cm;
        EXPECT_EQ(preview.WidthToDevice(k.cm), k.preview) << k.cm;
    }
    EXPECT_DOUBLE_EQ(printer.DeviceToWidth(25), 2.5);
    EXPECT_DOUBLE_EQ(preview.DeviceToHeight(25), 0.25);
    // A page without a width has no scale, and the length comes out as 0 instead of a division by
    // zero.
    printer.PageWidthCm = 0;
    EXPECT_EQ(printer.WidthToDevice(5), 0);
}

TEST_F(TransTest, PageSlotsOfThePreviewSpace) {
    TTransObj preview(&screen);
    // The window is the page height plus a tenth, 2970 + 297 = 3267. Half of what is left over is
    // the margin, cut to whole units: (3267 - 2100) / 2 = 583 and 297 / 2 = 148.
    EXPECT_EQ(preview.PageSlots[0].Left, 583);
    EXPECT_EQ(preview.PageSlots[0].Top, 148);
    EXPECT_EQ(preview.WindowExtX, 3267);
    EXPECT_EQ(preview.XToDevice(1.0), 683);
    EXPECT_EQ(preview.YToDevice(0), 148);

    preview.SetTwoPages(true);
    // Two page widths plus a tenth: 4200 + 420 = 4620. The outer margins take 105 each and the gap
    // between the pages 210, so slot 1 starts at 105 + 2100 + 210 = 2415.
    EXPECT_EQ(preview.WindowExtX, 4620);
    EXPECT_EQ(preview.PageSlots[0].Left, 105);
    EXPECT_EQ(preview.PageSlots[0].Top, 825);
    EXPECT_EQ(preview.PageSlots[1].Left, 2415);
    EXPECT_EQ(preview.PageSlots[1].Top, 825);
    preview.SelectPageSlot(1);
    EXPECT_EQ(preview.XToDevice(0), 2415);
    preview.SetZoom(3);
    EXPECT_EQ(preview.Zoom, 1u) << "no zoom in two-page mode";

    // Slot 1 is still selected here; leaving two-page mode must move the selection back to slot 0.
    preview.SetTwoPages(false);
    EXPECT_EQ(preview.CurrentSlot, 0);
    preview.SelectPageSlot(1);
    EXPECT_EQ(preview.CurrentSlot, 0) << "slot 1 needs two pages";
    preview.SetZoom(3);
    // A zoomed page has no margin: the window is exactly the 2100 units of the page width.
    EXPECT_EQ(preview.PageSlots[0].Left, 0);
    EXPECT_EQ(preview.WindowExtX, 2100);
    preview.SetTwoPages(true);
    EXPECT_EQ(preview.Zoom, 1u) << "two pages reset the zoom";

    TTransObj printer(nullptr);
    printer.SetZoom(3);
    EXPECT_EQ(printer.Zoom, 1u) << "no zoom without a canvas";
    EXPECT_EQ(printer.XToDevice(1.0), 236) << "4960 px / 21 cm";
}

TEST_F(TransTest, MappingIsAppliedToThePreviewCanvas) {
    TTransObj preview(&screen);
    // The arguments run top, left, width, height, so the 20 becomes the horizontal origin checked
    // below.
    preview.SetViewport(10, 20, 400, 300);
    preview.ApplyMapping();
    EXPECT_EQ(screen.Mapping().mode, MapMode::Anisotropic);
    IsotropicPreview = true;
    preview.ApplyMapping();
    EXPECT_EQ(screen.Mapping().mode, MapMode::Isotropic);
    EXPECT_EQ(screen.Mapping().viewportOrgX, 20);
    EXPECT_EQ(screen.Mapping().viewportExtY, 300);
    EXPECT_EQ(screen.GetTextAlign(), TextAlign::Baseline);
    EXPECT_EQ(screen.Brush().style, BrushStyle::Clear);
    // There is no ApplyMapping call after this, so the check relies on SetZoom renewing the canvas
    // mapping itself. IsotropicPreview is still true, and the zoom overrides it.
    preview.SetZoom(2);
    EXPECT_EQ(screen.Mapping().mode, MapMode::Anisotropic) << "zoomed previews fill the box";

    preview.SetZoom(1);
    preview.ClearPageSlot();
    // The right and bottom values are one less than slot origin plus size: 583 + 2100 - 1 = 2682
    // and 148 + 2970 - 1 = 3117.
    EXPECT_EQ(screen.Log().back(), "FILLRECT 583,148,2682,3117 brush=0,$FFFFFF");
}

TEST_F(TransTest, HitTests) {
    TTransObj preview(&screen);
    preview.SetViewport(0, 0, 3267, 3267);  // one device pixel per logical unit
    int slot = -1, xp = -1, yp = -1;
    // The percentages are truncated: 1050 of 2100 is 50, and the last row, 2969 of 2970, is 99,
    // not 100.
    EXPECT_TRUE(preview.HitTest(583 + 1050, 148 + 2970 - 1, slot, xp, yp));
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(xp, 50);
    EXPECT_EQ(yp, 99);
    // One unit left of the page misses, and so does the row at top plus height below: the far edge
    // is exclusive.
    EXPECT_FALSE(preview.HitTest(582, 200, slot, xp, yp));
    EXPECT_FALSE(preview.HitTest(600, 148 + 2970, slot, xp, yp));

    EXPECT_TRUE(preview.HitTestArea(0, 49, 200, 50, xp, yp));
    EXPECT_EQ(xp, 0);
    EXPECT_EQ(yp, 98);
    EXPECT_FALSE(preview.HitTestArea(200, 0, 200, 50, xp, yp));
    EXPECT_FALSE(preview.HitTestArea(-1, 0, 200, 50, xp, yp));
}

TEST_F(TransTest, ZoomedPageSizeIsThePaperInScreenPixels) {
    TTransObj preview(&screen);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(preview.GetZoomedPageSize(w, h));
    // Clip 1001 x 800 px = 26.4264 x 21.1 cm: 21 cm is 795 px, 29.7 cm 1126 px.
    EXPECT_EQ(w, 795);
    EXPECT_EQ(h, 1126);
    preview.SetZoom(3);
    ASSERT_TRUE(preview.GetZoomedPageSize(w, h));
    // Zoom is a step, not a factor: step 3 doubles the size.
    EXPECT_EQ(w, 2 * 795);
    TTransObj printer(nullptr);
    EXPECT_FALSE(printer.GetZoomedPageSize(w, h));
}

TEST_F(TransTest, TextIsMeasuredWithPrinterMetricsEvenInPreview) {
    TTransObj preview(&screen);
    TShadowDC* dc = preview.ShadowDC();
    ASSERT_NE(dc, nullptr);
    dc->SetFontPoints(12);
    EXPECT_EQ(dc->Font.height, -100);
    EXPECT_EQ(dc->TextWidth("abcd"), 200);
    EXPECT_EQ(dc->TextWidth(""), 0);
    CanvasFont screenFont;
    screenFont.SetSize(10);  // 96 dpi
    dc->AssignFont(screenFont);
    // Only the points can give this height: 600 x 10 / 72 = 83.3. Copying the screen font's pixel
    // height would leave the text far too small for printer metrics.
    EXPECT_EQ(dc->Font.height, -83) << "the size in points carries over";
    EXPECT_DOUBLE_EQ(preview.PrinterPixelsToWidth(4960), 21.0);
}

TEST_F(TransTest, APrinterWithoutCapabilitiesIsRefusedNotMappedToZero) {
    // The failure must be set up before the constructor runs, since that is where the refusal is
    // raised.
    backend->failing.insert("Laser");
    try {
        TTransObj t(nullptr);
        FAIL() << "mapped on zero capabilities";
    } catch (const EPrinter& e) {
        EXPECT_EQ(e.Message(), "Valgte printer er ugyldig");
    }
}

TEST(PrtGlo, NumberTextsAndNearZero) {
    struct Case {
        const char* text;
        bool number;
    };
    for (const Case& k :
         {Case{"12.345,67", true}, Case{"-5%", true}, Case{"+3", true}, Case{"", true},
          Case{"1 2", false}, Case{"12a", false}, Case{"e5", false}}) {
        // Starting from the opposite answer makes the check fail if IsNumberString leaves its
        // result untouched.
        bool is = !k.number;
        IsNumberString(k.text, is);
        EXPECT_EQ(is, k.number) << k.text;
    }
    struct Notices : Notifier {
        void Notify(NoticeKind kind, const std::string& text) override {
            seen.push_back((kind == NoticeKind::Warning ? "W:" : "?:") + text);
        }
        std::vector<std::string> seen;
    } notices;
    {
        // The inner block ends the installation, so the second warning finds no receiver and must
        // not appear in the list.
        ScopedNotifier scoped(&notices);
        PrtWarning("Tabelhoved mangler");
    }
    PrtWarning("ingen modtager");  // nothing installed: goes nowhere, no crash
    EXPECT_EQ(notices.seen, (std::vector<std::string>{"W:Tabelhoved mangler"}));
    EXPECT_TRUE(IsNearZero(0.000999));
    EXPECT_TRUE(IsNearZero(-0.000999));
    // The limit itself is excluded, and the sign does not matter.
    EXPECT_FALSE(IsNearZero(0.001));
}

}  // namespace
}  // namespace lyro
