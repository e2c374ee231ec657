// Positioned elements on the printer's recording canvas at 10 pixels per centimetre: rules,
// boxes, pictures and angled text, their position modes, copies, comparisons and dumps.
#include "print/engine/elements/positioned.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "print/engine/testing/printerjob.h"
#include "store/testing/tempdir.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

using testing::PrinterJobTest;

// A PNG header of w x h pixels (enough for the size reader; the recording canvas "loads" the
// files it is told to).
std::string PngHeader(uint32_t w, uint32_t h) {
    // The length is given because the literal holds zero bytes, and a string built without it
    // would end at the first one. The signature is 8 bytes, the chunk length 4 and the chunk name
    // 4.
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // PNG numbers are big-endian, so the highest byte goes first: 640 becomes 00 00 02 80.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    // Fills the header chunk up to its stated 13 bytes: 4 for the width, 4 for the height and
    // these 5.
    return s + std::string(5, '\0');
}

// Gives the canvas a known state before each test and lets a test check that drawing left it
// unchanged. Positions in centimetres come out as ten times as many pixels in the expected calls.
class PositionedTest : public PrinterJobTest {
  protected:
    // The printer canvas's state, which the elements must leave as they found it.
    void SetUp() override {
        PrinterJobTest::SetUp();
        Canvas& c = trans->GetCanvas();
        // Pen, brush and font get values the elements in these tests do not draw with, so one left
        // behind by an element shows up as a difference.
        c.SetPen({PenStyle::Dot, 0x123456, 3});
        c.SetBrush({BrushStyle::Solid, 0x00FF00});
        CanvasFont f;
        f.name = "Arial";
        f.height = -40;
        f.color = 0x0000FF;
        c.SetFont(f);
        c.LineTo(7, 9);  // at its first drawing the printer canvas takes the font to its resolution
        // Taken after the LineTo, which both moves the pen to 7,9 and adapts the font. A snapshot
        // taken earlier would differ from the canvas even if an element restored everything.
        before = {c.Pen(), c.Brush(), c.PenPos(), c.Font()};
        // Drops the LineTo above from the log, so that Drawn() holds only what the test itself
        // draws.
        Recorded().ClearLog();
    }
    void ExpectCanvasRestored() {
        Canvas& c = trans->GetCanvas();
        EXPECT_EQ(c.Pen(), before.pen);
        EXPECT_EQ(c.Brush(), before.brush);
        EXPECT_EQ(c.PenPos(), before.pos);
        EXPECT_EQ(c.Font(), before.font);
    }
    // Returns the recorded calls in drawing order. Comparing the whole list therefore also catches
    // an extra call or a changed order.
    std::vector<std::string> Drawn() {
        std::vector<std::string> out;
        for (const CanvasCall& call : Recorded().Calls()) out.push_back(call.line);
        return out;
    }
    // The members are filled by position from the braced list in SetUp, so their order must stay
    // pen, brush, position, font.
    struct {
        CanvasPen pen;
        CanvasBrush brush;
        CanvasPoint pos;
        CanvasFont font;
    } before;
    testing::TempDir dir;
};

TEST_F(PositionedTest, RulesRunFromTheirPositionAndRestoreThePen) {
    struct Case {
        uint8_t type;
        std::vector<std::string> drawn;
    };
    // A rule of 3 cm covers 30 pixels with both ends counted: from 10 it ends at 10 + 30 - 1 = 39,
    // and downwards from 20 at 49. Type 0 runs across, type 1 down, and type 2 draws nothing.
    const Case cases[] = {
        {0, {"LINE 10,20-39,20 pen=1,2,$FF0000"}},
        {1, {"LINE 10,20-10,49 pen=1,2,$FF0000"}},
        {2, {}},
    };
    for (const Case& k : cases) {
        Recorded().ClearLog();
        TStregObj rule;
        rule.StregType = k.type;
        rule.CoorX = 1;
        rule.CoorY = 2;
        rule.Len = 3;
        rule.PenStyle = 1;
        rule.Color = 0xFF0000;  // blue
        rule.Width = 2;
        rule.DrawRule(*trans);
        EXPECT_EQ(Drawn(), k.drawn) << int(k.type);
        // Checked for type 2 as well, where nothing is drawn.
        ExpectCanvasRestored();
    }
}

TEST_F(PositionedTest, RuleModesTakeTheTextOffsetAndTheLinePosition) {
    struct Case {
        uint8_t mode;
        double x, y;
    };
    // The mode works as two bits: 1 takes the x of the text offset, 2 takes the y of the line, 3
    // takes both and 0 keeps the rule's own position.
    for (const Case& k : {Case{0, 1, 2}, Case{1, 4.5, 2}, Case{2, 1, 6.25}, Case{3, 4.5, 6.25}}) {
        TStregObj rule;
        rule.StregMode = k.mode;
        rule.CoorX = 1;
        rule.CoorY = 2;
        // The given values replace the coordinates and are not added to them: x goes from 1 to
        // 4.5, not to 5.5.
        rule.SettleRule(4.5, 6.25);
        EXPECT_EQ(rule.CoorX, k.x) << int(k.mode);
        EXPECT_EQ(rule.CoorY, k.y) << int(k.mode);
    }
}

TEST_F(PositionedTest, BoxWithBrushFillsThenOutlines) {
    TBoxObj box;
    box.CoorX = 1;
    box.CoorY = 1;
    box.SetXLen(2);
    box.SetYLen(1.5);
    box.Brush = CanvasBrush{BrushStyle::Solid, 0xC0C0C0};
    box.DrawBox(*trans);
    // The right edge is 10 + 20 - 1 = 29 and the bottom 10 + 15 - 1 = 24. The black pen of width 2
    // comes from a new box, as the test sets no pen fields.
    EXPECT_EQ(Drawn(),
              (std::vector<std::string>{"FILLRECT 10,10,29,24 brush=0,$C0C0C0",
                                        "RECTANGLE 10,10,29,24 pen=0,2,$000000 brush=0,$C0C0C0"}));
    ExpectCanvasRestored();
}

TEST_F(PositionedTest, BoxWithoutBrushIsFilledWithTheCanvasBrush) {
    TBoxObj box;
    box.SetXLen(1);
    box.SetYLen(1);
    box.DrawBox(*trans);
    // There is no separate FILLRECT here. The rectangle is filled with $00FF00, the brush that
    // SetUp put on the canvas.
    EXPECT_EQ(Drawn(),
              (std::vector<std::string>{"RECTANGLE 0,0,9,9 pen=0,2,$000000 brush=0,$00FF00"}));
    ExpectCanvasRestored();
}

TEST_F(PositionedTest, AngledTextUsesItsOwnFontAndLeavesTheCanvasAndElementFont) {
    TFontExtObj text("Kopi");
    text.CoorX = 2;
    text.CoorY = 3;
    text.Angle = 450;
    text.FONT->Font.Name = "Times New Roman";
    text.FONT->Font.SetSize(12);
    text.FONT->Font.Style = TFontData::fsBold | TFontData::fsItalic;
    // A copy from before the drawing, because the canvas needs a height in printer pixels and the
    // element's own must not be overwritten with it.
    const TFontData font = text.FONT->Font;
    text.DrawAngledText(*trans);
    const auto calls = Recorded().CallsOf("TEXTOUT");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<int32_t>{20, 30}));
    EXPECT_EQ(calls[0].text, "Kopi");
    EXPECT_EQ(calls[0].font.name, "Times New Roman");
    // 12 pt at the scripted printer's resolution, through the mapping.
    EXPECT_EQ(calls[0].font.height, trans->PointsToFontHeight(12));
    // The angle reaches the canvas font unchanged.
    EXPECT_EQ(calls[0].font.orientation, 450);
    EXPECT_EQ(calls[0].font.style, fsBold | fsItalic);
    EXPECT_EQ(calls[0].font.color, 0x0000FFu);  // the canvas's text colour stays
    ExpectCanvasRestored();
    EXPECT_EQ(text.FONT->Font.Height, font.Height);
}

TEST_F(PositionedTest, PictureSizeIsReadAtCreation) {
    // In a BMP the width stands at offset 18, after the 2 letters and these 16 bytes, followed by
    // the height.
    std::string bmp = "BM" + std::string(16, '\0');
    // Both numbers are written lowest byte first. A negative height marks a bitmap stored from the
    // top down, so -17 must be read as 17.
    for (int32_t v : {31, -17})
        for (int i = 0; i < 4; ++i)
            bmp += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    // A JPEG with an APP0 segment before its frame header (8 bits, 13 high, 21 wide).
    const std::string jpg("\xFF\xD8\xFF\xE0\0\x04\0\0\xFF\xC0\0\x0B\x08\0\x0D\0\x15\x01\x01\x11\0",
                          21);
    struct Case {
        std::string file;
        int32_t w, h;
    };
    // A file that is missing, is no picture or has a zero side gives -1 for both sizes, even where
    // the other side is valid, as in e.png with its height of 5.
    const Case cases[] = {
        {dir.Write("a.png", PngHeader(640, 480)), 640, 480},
        {dir.Write("b.bmp", bmp), 31, 17},
        {dir.Write("c.jpg", jpg), 21, 13},
        {dir.Write("d.png", "not a picture"), -1, -1},
        {dir.Write("e.png", PngHeader(0, 5)), -1, -1},
        {dir / "missing.png", -1, -1},
    };
    for (const Case& k : cases) {
        // The constructor alone reads the size; no canvas takes part.
        TPicObj pic(k.file);
        EXPECT_EQ(pic.OXFilePix, k.w) << k.file;
        EXPECT_EQ(pic.OYFilePix, k.h) << k.file;
    }
}

TEST_F(PositionedTest, PictureIsStretchedOnlyWhenBothLengthsAreSet) {
    const std::string file = dir.Write("logo.png", PngHeader(12, 8));
    // Without this the canvas would refuse to load the file and drawing would raise.
    Recorded().AddPicture(file);
    struct Case {
        double xlen, ylen;
        std::vector<int32_t> rect;
    };
    // A stretched picture ends on its last pixel, 10 + 20 - 1 = 29, while one in its own size ends
    // at start plus size, 10 + 12 = 22 and 20 + 8 = 28. One length of 0 or less is enough to keep
    // the own size.
    const Case cases[] = {
        {2, 1, {10, 20, 29, 29}},
        {0, 1, {10, 20, 22, 28}},  // own pixel size although OYLen is set
        {-1, -1, {10, 20, 22, 28}},
        {2, 0, {10, 20, 22, 28}},
    };
    for (const Case& k : cases) {
        Recorded().ClearLog();
        TPicObj pic(file);
        pic.CoorX = 1;
        pic.CoorY = 2;
        pic.OXLen = k.xlen;
        pic.OYLen = k.ylen;
        pic.DrawPicture(*trans);
        const auto calls = Recorded().CallsOf("PICTURE");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args, k.rect) << k.xlen << " x " << k.ylen;
    }
    // The picture of the last case would otherwise still be in the list compared below.
    Recorded().ClearLog();
    // The rectangle is used exactly as given, without the conversion from centimetres.
    TPicObj(file).DrawPictureInRect(*trans, {5, 6, 70, 80});
    EXPECT_EQ(Drawn(), std::vector<std::string>{"PICTURE 5,6,70,80 \"" + file + "\""});
}

// Separates two failures: a file that does not exist is passed over silently, while one the canvas
// cannot load raises EInvalidGraphic from both drawing methods.
TEST_F(PositionedTest, MissingPictureDrawsNothingAndABadOneRaises) {
    TPicObj missing(dir / "none.png");
    missing.DrawPicture(*trans);
    missing.DrawPictureInRect(*trans, {0, 0, 5, 5});
    EXPECT_TRUE(Drawn().empty());
    // Exists, has a size, but the canvas cannot load it.
    TPicObj bad(dir.Write("bad.png", PngHeader(4, 4)));
    EXPECT_THROW(bad.DrawPicture(*trans), EInvalidGraphic);
    EXPECT_THROW(bad.DrawPictureInRect(*trans, {0, 0, 5, 5}), EInvalidGraphic);
}

TEST_F(PositionedTest, PicturePlacementModes) {
    const std::string file = dir.Write("p.png", PngHeader(30, 20));
    Recorded().AddPicture(file);
    // Page 21 x 29.7 cm, margins 2 / 1 / 3 / 1.5: W = 18, H = 25.2.
    TPicArea area{21, 29.7, 2, 1, 3, 1.5, 4.25, 7.5};
    struct Case {
        uint8_t px, py, sx, sy;
        double xlen, ylen;
        double x, y, oxlen, oylen;
    };
    // Centred, x is 2 + (18 - 4) / 2 = 9 and y is 3 + (25.2 - 2) / 2 = 14.6. At the right and
    // bottom they are 21 - 1 - 4 = 16 and 29.7 - 1.5 - 2 = 26.2. Auto takes the last two values of
    // the area, and Fit widens the picture from 4 to the full 18.
    const Case cases[] = {
        {PicPosXMode::ppxmt_Auto, PicPosYMode::ppymt_Auto, 0, 0, 4, 2, 4.25, 7.5, 4, 2},
        {PicPosXMode::ppxmt_Left, PicPosYMode::ppymt_Top, 0, 0, 4, 2, 2, 3, 4, 2},
        {PicPosXMode::ppxmt_Center, PicPosYMode::ppymt_Center, 0, 0, 4, 2, 9, 14.6, 4, 2},
        // Wider and taller than the space between the margins: at the margins.
        {PicPosXMode::ppxmt_Center, PicPosYMode::ppymt_Center, 0, 0, 19, 30, 2, 3, 19, 30},
        {PicPosXMode::ppxmt_Right, PicPosYMode::ppymt_Bottom, 0, 0, 4, 2, 16, 26.2, 4, 2},
        {PicPosXMode::ppxmt_Man, PicPosYMode::ppymt_Man, PicSizeMode::psmt_Fit,
         PicSizeMode::psmt_File, 4, 2, 0.5, 0.25, 18, 2},
    };
    for (const Case& k : cases) {
        TPicObj pic(file);
        // Only the manual modes keep this position; the others overwrite it.
        pic.CoorX = 0.5;
        pic.CoorY = 0.25;
        pic.PosXMode = k.px;
        pic.PosYMode = k.py;
        pic.SizeXMode = k.sx;
        pic.SizeYMode = k.sy;
        pic.OXLen = k.xlen;
        pic.OYLen = k.ylen;
        pic.PlacePicture(*trans, area);
        EXPECT_DOUBLE_EQ(pic.CoorX, k.x) << int(k.px);
        EXPECT_DOUBLE_EQ(pic.CoorY, k.y) << int(k.py);
        EXPECT_DOUBLE_EQ(pic.OXLen, k.oxlen);
        EXPECT_DOUBLE_EQ(pic.OYLen, k.oylen);  // psmt_File: 20 pixels = 2 cm
    }
    // PlacePicture also draws. The log is not cleared between the cases, so it must hold one
    // picture for each.
    EXPECT_EQ(Recorded().CallsOf("PICTURE").size(), std::size(cases));
}

TEST(PositionedElements, ClonesAreEqualAndEveryFieldCounts) {
    TBoxObj box;
    box.Brush = CanvasBrush{BrushStyle::Clear, 0x112233};
    auto boxCopy = CloneAs(box);
    EXPECT_TRUE(box.IsEqual(boxCopy.get()));
    boxCopy->Brush.reset();
    EXPECT_FALSE(box.IsEqual(boxCopy.get()));
    EXPECT_FALSE(boxCopy->IsEqual(&box));
    // A fresh clone, so that the colour is the only difference in the next comparison.
    boxCopy = CloneAs(box);
    boxCopy->Brush->color = 0x112234;
    EXPECT_FALSE(box.IsEqual(boxCopy.get()));

    TStregObj rule;
    rule.StregMode = 3;
    auto ruleCopy = CloneAs(rule);
    EXPECT_TRUE(rule.IsEqual(ruleCopy.get()));
    ruleCopy->Width = 4;
    EXPECT_FALSE(rule.IsEqual(ruleCopy.get()));
    // An object of another class is unequal, not an error.
    EXPECT_FALSE(rule.IsEqual(&box));

    TPicObj pic("x.png");
    pic.SizeYMode = 2;
    auto picCopy = CloneAs(pic);
    EXPECT_TRUE(pic.IsEqual(picCopy.get()));
    EXPECT_EQ(picCopy->FileName, "x.png");
    picCopy->PosXMode = 0;
    EXPECT_FALSE(pic.IsEqual(picCopy.get()));

    TFontExtObj text("Æble");
    text.Angle = 900;
    auto textCopy = CloneAs(text);
    EXPECT_TRUE(text.IsEqual(textCopy.get()));
    // Text and font are objects behind pointers. If a clone shared them, the changes below would
    // reach both elements and the comparisons would wrongly find them equal.
    EXPECT_NE(textCopy->STR.get(), text.STR.get());
    EXPECT_NE(textCopy->FONT.get(), text.FONT.get());
    textCopy->FONT->Font.Style = TFontData::fsBold;
    EXPECT_FALSE(text.IsEqual(textCopy.get()));
    textCopy = CloneAs(text);
    textCopy->STR->SetValue("Æbler");
    EXPECT_FALSE(text.IsEqual(textCopy.get()));
}

TEST(PositionedElements, Dumps) {
    // This setting is not part of any one object and would carry over into later tests, so it is
    // switched off again right after the dumps, before the first check.
    SetPtrToHexNumbering(true);
    TStregObj rule;
    rule.StregType = 1;
    rule.Len = 2.5;
    TPicObj pic("a.png");
    pic.SizeXMode = PicSizeMode::psmt_Fit;
    std::ostringstream f;
    rule.DumpToText(f, 0);
    // The indent of 2 moves the picture's fields from three leading spaces to five.
    pic.DumpToText(f, 2);
    SetPtrToHexNumbering(false);
    const std::string s = f.str();
    EXPECT_NE(s.find("<StregObj>\n"), std::string::npos) << s;
    EXPECT_NE(s.find("   StregType=         VertStreg\n"), std::string::npos) << s;
    // Numbers are dumped with a decimal comma and three decimals, so 2.5 reads 2,500.
    EXPECT_NE(s.find("   Len=                  2,500\n"), std::string::npos) << s;
    // CoorX belongs to the base class and is indented three spaces deeper than the rule's own
    // fields.
    EXPECT_NE(s.find("      CoorX=             0,000\n"), std::string::npos) << s;
    EXPECT_NE(s.find("     FileName  =        a.png\n"), std::string::npos) << s;
    EXPECT_NE(s.find("     PosXMode  =        ppxmt_Auto\n"), std::string::npos) << s;
    EXPECT_NE(s.find("     SizeXMode =        psmt_Fit\n"), std::string::npos) << s;
}

}  // namespace
}  // namespace lyro
