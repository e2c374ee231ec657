/*
 * Dumps and draws the elements placed by coordinates on a page: rules, boxes, pictures and angled
 * text. Positions and lengths are kept in the document's units and are turned into device units
 * through TTransObj just before the canvas is called. SettleRule and PlacePicture first write the
 * final position into the element, and drawing then reads it from there. Drawing puts back the
 * canvas state it changes, so that the text around an element is not affected.
 */
#include "print/engine/elements/positioned.h"

#include <cmath>
#include <filesystem>

#include "print/engine/transobj.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

// Indexed by the stored mode, so the order must follow the mode values. The counts 5 and 3 are
// passed by hand in TPicObj::DumpToText and must change with these tables.
const char* const kPosXNames[] = {"ppxmt_Man", "ppxmt_Left", "ppxmt_Center", "ppxmt_Right",
                                  "ppxmt_Auto"};
const char* const kPosYNames[] = {"ppymt_Man", "ppymt_Top", "ppymt_Center", "ppymt_Bottom",
                                  "ppymt_Auto"};
const char* const kSizeNames[] = {"psmt_Man", "psmt_Fit", "psmt_File"};

// A mode outside the table is printed as its number, so a dump of odd data still works: 7 gives
// "7".
std::string ModeName(const char* const* names, int count, std::uint8_t mode) {
    return mode < count ? names[mode] : std::to_string(mode);
}

// A picture that cannot be seen is drawn as a missing one (nothing): only the print lacks it.
bool FileExists(const std::string& name) {
    // With an error code the lookup does not throw for a file system error; it simply gives false.
    std::error_code ec;
    return !name.empty() && std::filesystem::is_regular_file(name, ec);
}

// The style is a stored byte and may lie beyond the known pen styles; such a value is drawn as a
// solid line.
PenStyle ToPenStyle(std::uint8_t style) {
    return style <= static_cast<std::uint8_t>(PenStyle::InsideFrame) ? static_cast<PenStyle>(style)
                                                                     : PenStyle::Solid;
}

// The canvas pen, its position and the brush, restored when the scope ends.
class SavedPen {
  public:
    // Must be created before the first change to pen, brush or position, since it saves what the
    // canvas holds at that moment.
    explicit SavedPen(Canvas& c) : c_(c), pen_(c.Pen()), pos_(c.PenPos()), brush_(c.Brush()) {}
    ~SavedPen() {
        c_.SetPen(pen_);
        c_.SetBrush(brush_);
        try {
            c_.MoveTo(pos_.x, pos_.y);
        } catch (...) {  // a canvas that refuses drawing refused the element already
        }
    }
    // A copy would restore the canvas a second time, possibly over later changes.
    SavedPen(const SavedPen&) = delete;
    SavedPen& operator=(const SavedPen&) = delete;

  private:
    Canvas& c_;
    CanvasPen pen_;
    CanvasPoint pos_;
    CanvasBrush brush_;
};

}  // namespace

// TStregObj

void TStregObj::DumpToText(std::ostream& f, int indent) const {
    f << Spaces(indent) << "<StregObj>\n";
    TPosCodeObj::DumpToText(f, indent + 3);
    const int in = indent + 3;
    DumpValue(f, in, "StregType=",
              StregType == 0   ? "HorzStreg"
              : StregType == 1 ? "VertStreg"
                               : std::to_string(StregType));
    DumpValue(f, in, "Len=", DumpAmount(Len));
    DumpValue(f, in, "PenStyle=", std::to_string(PenStyle));
    DumpValue(f, in, "Color=", std::to_string(Color));
    DumpValue(f, in, "Width=", std::to_string(Width));
    DumpValue(f, in, "StregMode=", std::to_string(StregMode));
}

// Takes the rule's place from the text around it: TextX replaces only the horizontal coordinate,
// LineY only the vertical, Both replaces the two. Any other mode keeps the stored coordinates. It
// has to run before DrawRule, which reads them.
void TStregObj::SettleRule(double textX, double lineY) {
    if (StregMode == StregMode::TextX || StregMode == StregMode::Both) CoorX = textX;
    if (StregMode == StregMode::LineY || StregMode == StregMode::Both) CoorY = lineY;
}

void TStregObj::DrawRule(TTransObj& trans) const {
    Canvas& c = trans.GetCanvas();
    SavedPen saved(c);
    c.SetPen({ToPenStyle(PenStyle), static_cast<uint32_t>(Color), Width});
    const int32_t x = trans.XToDevice(CoorX), y = trans.YToDevice(CoorY);
    // Type 0 runs across and type 1 runs down; any other type draws nothing. The end point is
    // start plus length minus one: from 100 with a device length of 50 the line goes to 149.
    if (StregType == 0) {
        c.MoveTo(x, y);
        c.LineTo(x + trans.WidthToDevice(Len) - 1, y);
    } else if (StregType == 1) {
        c.MoveTo(x, y);
        c.LineTo(x, y + trans.HeightToDevice(Len) - 1);
    }
}

// TBoxObj

void TBoxObj::DumpToText(std::ostream& f, int indent) const {
    f << Spaces(indent) << "<BoxObj>\n";
    TPosCodeObj::DumpToText(f, indent + 3);
    const int in = indent + 3;
    DumpValue(f, in, "XLen=", DumpAmount(XLen));
    DumpValue(f, in, "YLen=", DumpAmount(YLen));
    DumpValue(f, in, "PenStyle=", std::to_string(PenStyle));
    DumpValue(f, in, "Color=", std::to_string(Color));
    DumpValue(f, in, "Width=", std::to_string(Width));
}

void TBoxObj::DrawBox(TTransObj& trans) const {
    Canvas& c = trans.GetCanvas();
    SavedPen saved(c);
    const int32_t x = trans.XToDevice(CoorX), y = trans.YToDevice(CoorY);
    const CanvasRect r{x, y, x + trans.WidthToDevice(XLen) - 1, y + trans.HeightToDevice(YLen) - 1};
    // The fill is optional and comes before the outline, so that it does not cover the frame.
    if (Brush) {
        c.SetBrush(*Brush);
        c.FillRect(r);
    }
    c.SetPen({ToPenStyle(PenStyle), static_cast<uint32_t>(Color), Width});
    c.Rectangle(r);
}

// TPicObj

TPicObj::TPicObj(std::string fileName) : FileName(std::move(fileName)) {
    // The pixel size is stored only when the file exists and its header can be read; otherwise
    // both fields keep their initial values and the object is still created.
    int32_t w = -1, h = -1;
    if (FileExists(FileName) && ReadPictureSize(FileName, w, h)) {
        OXFilePix = w;
        OYFilePix = h;
    }
}

void TPicObj::DumpToText(std::ostream& f, int indent) const {
    TPosCodeObj::DumpToText(f, indent);
    const int in = indent + 3;
    DumpValue(f, in, "FileName  =", FileName);
    DumpValue(f, in, "OXLen     =", DumpAmount(OXLen));
    DumpValue(f, in, "OYLen     =", DumpAmount(OYLen));
    DumpValue(f, in, "OXFilePix =", std::to_string(OXFilePix));
    DumpValue(f, in, "OYFilePix =", std::to_string(OYFilePix));
    DumpValue(f, in, "PosXMode  =", ModeName(kPosXNames, 5, PosXMode));
    DumpValue(f, in, "PosYMode  =", ModeName(kPosYNames, 5, PosYMode));
    DumpValue(f, in, "SizeXMode =", ModeName(kSizeNames, 3, SizeXMode));
    DumpValue(f, in, "SizeYMode =", ModeName(kSizeNames, 3, SizeYMode));
}

// Settles size and position for the given page area, stores them in the object and draws. The
// sizes must come first, because centre, right and bottom placement are worked out from them.
// Manual modes fall through and keep the stored values.
void TPicObj::PlacePicture(TTransObj& trans, const TPicArea& a) {
    // The room between the margins: a page 210 wide with margins of 20 on both sides leaves 170.
    const double w = a.PageWidth - a.LeftMargin - a.RightMargin;
    const double h = a.PageHeight - a.TopMargin - a.BottomMargin;
    if (SizeXMode == PicSizeMode::psmt_Fit)
        OXLen = w;
    else if (SizeXMode == PicSizeMode::psmt_File)
        OXLen = trans.DeviceToWidth(OXFilePix);
    if (SizeYMode == PicSizeMode::psmt_Fit)
        OYLen = h;
    else if (SizeYMode == PicSizeMode::psmt_File)
        OYLen = trans.DeviceToHeight(OYFilePix);
    switch (PosXMode) {
        case PicPosXMode::ppxmt_Left:
            CoorX = a.LeftMargin;
            break;
        case PicPosXMode::ppxmt_Center:
            // With 170 of room from a margin of 20, a picture 70 wide starts at 20 + 50 = 70. One
            // as wide as the room or wider starts at the margin instead of moving out to the left
            // of it.
            CoorX = OXLen >= w ? a.LeftMargin : a.LeftMargin + (w - OXLen) / 2;
            break;
        case PicPosXMode::ppxmt_Right:
            // Measured back from the right margin: 210 - 20 - 70 = 120 for the same picture.
            CoorX = a.PageWidth - a.RightMargin - OXLen;
            break;
        case PicPosXMode::ppxmt_Auto:
            CoorX = a.TextX;
            break;
        default:
            break;
    }
    switch (PosYMode) {
        case PicPosYMode::ppymt_Top:
            CoorY = a.TopMargin;
            break;
        case PicPosYMode::ppymt_Center:
            CoorY = OYLen >= h ? a.TopMargin : a.TopMargin + (h - OYLen) / 2;
            break;
        case PicPosYMode::ppymt_Bottom:
            CoorY = a.PageHeight - a.BottomMargin - OYLen;
            break;
        // Follows the text: the top of the picture is set to the line position the caller passed
        // in.
        case PicPosYMode::ppymt_Auto:
            CoorY = a.LineY;
            break;
        default:
            break;
    }
    DrawPicture(trans);
}

// A missing file is skipped silently, but a file that exists and cannot be read or drawn throws
// EInvalidGraphic.
void TPicObj::DrawPicture(TTransObj& trans) const {
    if (!FileExists(FileName)) return;
    const int32_t x = trans.XToDevice(CoorX), y = trans.YToDevice(CoorY);
    CanvasRect r;
    // Both lengths must be positive to be used. If either is not, the picture's own pixel size is
    // read from the file and taken as device units.
    if (OXLen > 0 && OYLen > 0) {
        r = {x, y, x + trans.WidthToDevice(OXLen) - 1, y + trans.HeightToDevice(OYLen) - 1};
    } else {
        int32_t w = 0, h = 0;
        if (!ReadPictureSize(FileName, w, h))
            throw EInvalidGraphic("Billedet kan ikke indlæses: " + FileName);
        r = {x, y, x + w, y + h};
    }
    if (!trans.GetCanvas().StretchPicture(r, FileName))
        throw EInvalidGraphic("Billedet kan ikke indlæses: " + FileName);
}

// Uses the caller's device rectangle as it is; the stored position, lengths and modes play no
// part. Missing and unreadable files are treated as in DrawPicture.
void TPicObj::DrawPictureInRect(TTransObj& trans, const CanvasRect& rect) const {
    if (!FileExists(FileName)) return;
    if (!trans.GetCanvas().StretchPicture(rect, FileName))
        throw EInvalidGraphic("Billedet kan ikke indlæses: " + FileName);
}

// TFontExtObj

TFontExtObj::TFontExtObj(const std::string& text)
    : STR(std::make_unique<TObjString>(text)), FONT(std::make_unique<TObjFont>()) {}

// STR and FONT are dereferenced without a test here and in DrawAngledText, so both must be set;
// the constructor that takes a text creates them.
void TFontExtObj::DumpToText(std::ostream& f, int indent) const {
    TPosCodeObj::DumpToText(f, indent);
    const int in = indent + 3;
    f << Spaces(in) << "STR:\n";
    STR->DumpToText(f, in);
    DumpValue(f, in, "Angle     =", std::to_string(Angle));
    f << Spaces(in) << "FONT:\n";
    FONT->DumpToText(f, in);
}

// Not const, because the object's own font height is changed while drawing. The font is put back
// both after success and when the canvas throws, so a second drawing starts from the same size.
void TFontExtObj::DrawAngledText(TTransObj& trans) {
    Canvas& c = trans.GetCanvas();
    const TFontData spare = FONT->Font;
    const CanvasPoint pos = c.PenPos();
    const CanvasFont before = c.Font();

    // The sign of the size is dropped before the conversion, so 12 and -12 give the same height.
    const int32_t height = trans.PointsToFontHeight(std::abs(FONT->Font.Size()));
    FONT->Font.Height = height;
    // Starts from the canvas font so that the properties not set below keep their current values.
    CanvasFont font = before;
    font.name = FONT->Font.Name;
    font.height = height;
    // The height is in the device's units: tell a printer canvas not to rescale it.
    if (const int32_t ppi = c.DeviceCaps().LOGPIXELSY; ppi > 0) font.pixelsPerInch = ppi;
    // Only the low four bits of the style are passed on to the canvas.
    font.style = FONT->Font.Style & 0x0F;
    font.orientation = Angle;
    font.pitch = FONT->Font.Pitch == TFontData::fpVariable ? FontPitch::Variable
                 : FONT->Font.Pitch == TFontData::fpFixed  ? FontPitch::Fixed
                                                           : FontPitch::Default;
    c.SetFont(font);
    try {
        c.TextOut(trans.XToDevice(CoorX), trans.YToDevice(CoorY), STR->GetValue());
    } catch (...) {
        // Both fonts are restored before the exception goes on, so the caller does not continue
        // with the angled one.
        c.SetFont(before);
        FONT->Font = spare;
        throw;
    }
    // Text that follows continues from the old pen position, wherever the angled text was drawn.
    c.MoveTo(pos.x, pos.y);
    c.SetFont(before);
    FONT->Font = spare;
}

LYRO_FIELDED_INSTANCE(TStregObj);
LYRO_FIELDED_INSTANCE(TBoxObj);
LYRO_FIELDED_INSTANCE(TPicObj);
LYRO_FIELDED_INSTANCE(TFontExtObj);

}  // namespace lyro
