// The print elements that state their fields once: every field is copied by a clone, seen by
// IsEqual and written by Store (the generic stored-class test), and each sample writes the
// bytes of its field list (the class id, the base class's fields, then its own).
#include <gtest/gtest.h>

#include <cstring>

#include "print/engine/elements/codes.h"
#include "print/engine/elements/positioned.h"
#include "store/objstream/classlist.h"
#include "store/testing/storedcheck.h"

namespace lyro {
namespace {

using namespace lyro::testing;

using TPrintFieldClasses =
    TClassRange<2000, 2299, TCodeIntegerObj, TCodeLongIntObj, TCodeDoubleObj, TCodeBooleanObj,
                TCodeWrapObj, TPosCodeObj, TStregObj, TBoxObj, TPicObj, TFontExtObj>;

// Turns a stored class id back into an object, so that what a test object wrote can be read again
// with its own class.
class TPrintFieldStrm : public TStrmDskObj {
  public:
    // The base stream is asked first and keeps the ids it knows. Only when it returns null is the
    // id looked up in TPrintFieldClasses, which gets this stream to create the object from.
    std::unique_ptr<TObjStrmBase> CreateObj(std::int16_t id) override {
        if (auto obj = TStrmDskObj::CreateObj(id)) return obj;
        return TPrintFieldClasses::Create(id, *this);
    }
};

// Gives exactly one byte, the low eight bits of v, for fields stored narrower than an int.
Bytes byte(int v) {
    return Bytes(1, static_cast<char>(v));
}
// Copies the bit pattern, since a cast to int would convert the value instead: 1.5f has to become
// 0x3FC00000, not 1.
Bytes single(float f) {
    std::int32_t bits;
    std::memcpy(&bits, &f, 4);
    return le32(bits);
}

// Pairs, under each class id, a factory for a sample with the bytes that sample must store. A
// field added to a class, or moved within its list, needs the same change in the bytes here.
TEST(PrintFieldLists, EveryFieldIsCopiedComparedAndStored) {
    LayoutCases layouts;
    // The kind takes one byte after the two of the class id, whatever the width of the value that
    // follows: four bytes here, eight for the double, one for the boolean.
    layouts[2020] = {[] { return std::make_unique<TCodeIntegerObj>(IntegerKind::FONTSIZE, 12); },
                     le16(2020) + byte(1) + le32(12)};
    layouts[2030] = {[] { return std::make_unique<TCodeLongIntObj>(LongIntKind::FONTCOLOR, 255); },
                     le16(2030) + byte(1) + le32(255)};
    layouts[2040] = {[] { return std::make_unique<TCodeDoubleObj>(DoubleKind::LMARGIN, 2.5); },
                     le16(2040) + byte(1) + f64(2.5)};
    // The first byte(1) is the kind, the second the value true.
    layouts[2050] = {[] { return std::make_unique<TCodeBooleanObj>(BooleanKind::BOLD, true); },
                     le16(2050) + byte(1) + byte(1)};
    // The text splits at the '_' into two segments, hence the count of 2 and the two widths at the
    // end. The descent is stored before the ascent, and the two differ so that a swap would show.
    layouts[2080] = {[] {
                         auto w = std::make_unique<TCodeWrapObj>("Køb_Salg");
                         w->MaxDescent = 0.1f;
                         w->MaxAscent = 0.3f;
                         w->SetSegmentWidth(0, 1.5f);
                         w->SetSegmentWidth(1, 2.25f);
                         return w;
                     },
                     le16(2080) + byte('_') + single(0.1f) + single(0.3f) + le32(2) + single(1.5f) +
                         single(2.25f)};
    // The fields of TPosCodeObj, X before Y. They follow the class id directly in each positioned
    // class below.
    const Bytes position = f64(1.5) + f64(2);
    // Must set the same values as the bytes in position, or every positioned layout fails at once.
    const auto placed = [](TPosCodeObj& p) {
        p.CoorX = 1.5;
        p.CoorY = 2;
    };
    // The factories from here on capture locals by reference. That holds because they are used by
    // CheckClassList at the end of this test, while placed and font still exist.
    layouts[2120] = {[&] {
                         auto p = std::make_unique<TPosCodeObj>();
                         placed(*p);
                         return p;
                     },
                     le16(2120) + position};
    // The type, pen style and mode take one byte each, colour and width four, and the length is a
    // double. Type 1 and mode 2 differ, so exchanging the first and last byte would be noticed.
    layouts[2130] = {
        [&] {
            auto r = std::make_unique<TStregObj>();
            placed(*r);
            r->StregType = 1;
            r->Len = 4;
            r->PenStyle = 2;
            r->Color = 0xFF;
            r->Width = 3;
            r->StregMode = 2;
            return r;
        },
        le16(2130) + position + byte(1) + f64(4) + byte(2) + le32(0xFF) + le32(3) + byte(2)};
    layouts[2140] = {[&] {
                         auto b = std::make_unique<TBoxObj>();
                         placed(*b);
                         b->XLen = 3;
                         b->YLen = 1;
                         b->PenStyle = 0;
                         b->Color = 7;
                         b->Width = 2;
                         // The brush is optional, so its bytes begin with a 1 for being there,
                         // then 0 for Solid and the colour. The byte(0) before the colour 7 is the
                         // pen style.
                         b->Brush = CanvasBrush{BrushStyle::Solid, 0xC0C0C0};
                         return b;
                     },
                     le16(2140) + position + f64(3) + f64(1) + byte(0) + le32(7) + le32(2) +
                         byte(1) + byte(0) + le32(0xC0C0C0)};
    // The four modes end the layout as one byte each: 2 for Center, 1 for Top, 2 for File and 1
    // for Fit. The length of -1 shows that a negative value is stored as it is.
    layouts[2150] = {[&] {
                         auto p = std::make_unique<TPicObj>();
                         placed(*p);
                         p->FileName = "logo.png";
                         p->OXLen = 2;
                         p->OYLen = -1;
                         p->OXFilePix = 40;
                         p->OYFilePix = 30;
                         p->PosXMode = PicPosXMode::ppxmt_Center;
                         p->PosYMode = PicPosYMode::ppymt_Top;
                         p->SizeXMode = PicSizeMode::psmt_File;
                         p->SizeYMode = PicSizeMode::psmt_Fit;
                         return p;
                     },
                     le16(2150) + position + lstr("logo.png") + f64(2) + f64(-1) + le32(40) +
                         le32(30) + byte(2) + byte(1) + byte(2) + byte(1)};
    // The size is stored beside the height although it follows from the font, so the expected
    // bytes take it from font.Size() rather than repeat a number.
    TFontData font;
    font.Name = "Arial";
    font.Height = -16;
    font.Style = TFontData::fsBold;
    font.Color = 0;
    layouts[2151] = {[&] {
                         auto t = std::make_unique<TFontExtObj>("Tekst");
                         placed(*t);
                         t->Angle = 450;
                         // Fills the font object the element already holds. That object is stored
                         // nested, with a class id of its own, 114, after the angle.
                         t->FONT->Font = font;
                         return t;
                     },
                     le16(2151) + position + objString("Tekst") + le32(450) + le16(114) +
                         objString("Arial") + le32(-16) + le32(font.Size()) + byte(0) +
                         byte(TFontData::fsBold) + le32(0)};
    // The layouts hold one entry for each of the ten classes in TPrintFieldClasses.
    CheckClassList<TPrintFieldClasses, TPrintFieldStrm>(layouts);
}

// Compares in both directions, since a comparison that looked only at its own brush could miss one
// that just the other box has.
TEST(PrintFieldLists, ABoxWithoutABrushDiffersFromOneWithIt) {
    TBoxObj with, without;
    with.Brush = CanvasBrush{BrushStyle::Solid, 0xFFFFFF};
    EXPECT_FALSE(with.IsEqual(&without));
    EXPECT_FALSE(without.IsEqual(&with));
    auto copy = CloneAs(with);
    EXPECT_TRUE(copy->IsEqual(&with));
    // The temporary clone lives until the end of the full expression, so the raw pointer stays
    // valid during the comparison.
    EXPECT_TRUE(without.IsEqual(CloneAs(without).get()));
}

}  // namespace
}  // namespace lyro
