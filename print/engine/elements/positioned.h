#pragma once
// The positioned elements a client can append to a line: a horizontal or vertical rule, a
// rectangle, a picture read from a file and a text written at an angle. Each draws itself on
// the mapping's canvas; the line output first settles the position modes (SettleRule,
// PlacePicture) from where the line's text stands and where the line lies on the page.
// Drawing a rule, box or angled text leaves the canvas pen, pen position, brush and font as
// they were.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "print/engine/canvas.h"
#include "print/engine/elements/poscode.h"
#include "print/engine/prtglo.h"
#include "store/objstream/values.h"

namespace lyro {

class TTransObj;

// A picture file exists but does not load when it is drawn.
LYRO_DECLARE_EXCEPTION(EInvalidGraphic, Exception);

// Reads the pixel size of a picture file; false when it is missing or does not load. The
// window layer may install the toolkit's loader as the port Port<PictureSizeReader>. Neutral
// answer: with none installed the engine's own reader, which knows PNG, BMP and JPEG headers.
class PictureSizeReader {
  public:
    virtual ~PictureSizeReader() = default;
    virtual bool ReadSize(const std::string& fileName, int32_t& w, int32_t& h) = 0;
};
bool ReadPictureSize(const std::string& fileName, int32_t& w, int32_t& h);
bool EngineReadPictureSize(const std::string& fileName, int32_t& w, int32_t& h);

// Position modes of a rule.
struct StregMode {
    enum : std::uint8_t { Own = 0, TextX = 1, LineY = 2, Both = 3 };
};

// A horizontal (StregType 0) or vertical (1) rule of Len cm; pen width in device pixels.
class TStregObj : public TFielded<TStregObj, TPosCodeObj> {
  public:
    LYRO_STORED_CLASS(TStregObj, 2130)
    static constexpr unsigned kDumps = fields::kDumpNone;
    template <class Vis>
    static void Fields(Vis& v) {
        using T = TStregObj;
        v(fields::Byte(&T::StregType, "StregType"));
        v(fields::Double(&T::Len, "Len"));
        v(fields::Byte(&T::PenStyle, "PenStyle"));
        v(fields::Int32(&T::Color, "Color"));
        v(fields::Int32(&T::Width, "Width"));
        v(fields::Byte(&T::StregMode, "StregMode"));
    }

    void DumpToText(std::ostream& f, int indent) const override;

    // Settles StregMode: textX is the line's current horizontal text offset, lineY the line's
    // vertical position (page-body top + its distance from the top), both cm.
    void SettleRule(double textX, double lineY);
    // From (CoorX, CoorY) along Len; another type draws nothing.
    void DrawRule(TTransObj& trans) const;

    std::uint8_t StregType = 0;
    double Len = 0;
    std::uint8_t PenStyle = 0;
    std::int32_t Color = 0;
    std::int32_t Width = 1;
    std::uint8_t StregMode = 0;
};

// A rectangle of XLen x YLen cm, outlined with its pen and filled with its brush if it has one.
class TBoxObj : public TFielded<TBoxObj, TPosCodeObj> {
  public:
    LYRO_STORED_CLASS(TBoxObj, 2140)
    static constexpr unsigned kDumps = fields::kDumpNone;
    template <class Vis>
    static void Fields(Vis& v) {
        using T = TBoxObj;
        v(fields::Double(&T::XLen, "XLen"));
        v(fields::Double(&T::YLen, "YLen"));
        v(fields::Byte(&T::PenStyle, "PenStyle"));
        v(fields::Int32(&T::Color, "Color"));
        v(fields::Int32(&T::Width, "Width"));
        v(fields::Field<printfields::CBrush>(&T::Brush, "Brush"));
    }

    double GetXLen() const { return XLen; }
    void SetXLen(double v) { XLen = v; }
    double GetYLen() const { return YLen; }
    void SetYLen(double v) { YLen = v; }

    void DumpToText(std::ostream& f, int indent) const override;

    void DrawBox(TTransObj& trans) const;

    double XLen = 0;
    double YLen = 0;
    std::uint8_t PenStyle = 0;
    std::int32_t Color = 0;
    std::int32_t Width = 2;
    std::optional<CanvasBrush> Brush;  // none: the canvas's brush fills
};

// Placement and size modes of a picture.
struct PicPosXMode {
    enum : std::uint8_t { ppxmt_Man, ppxmt_Left, ppxmt_Center, ppxmt_Right, ppxmt_Auto };
};
struct PicPosYMode {
    enum : std::uint8_t { ppymt_Man, ppymt_Top, ppymt_Center, ppymt_Bottom, ppymt_Auto };
};
struct PicSizeMode {
    enum : std::uint8_t { psmt_Man, psmt_Fit, psmt_File };
};

// Where a picture outside a table cell is placed: the document's page and margins (cm) and
// the line's text offset and vertical position.
struct TPicArea {
    double PageWidth = 0, PageHeight = 0;
    double LeftMargin = 0, RightMargin = 0, TopMargin = 0, BottomMargin = 0;
    double TextX = 0, LineY = 0;
};

// A picture file, drawn in its own pixel size or stretched to OXLen x OYLen cm. The file is
// loaded anew at every drawing.
class TPicObj : public TFielded<TPicObj, TPosCodeObj> {
  public:
    LYRO_STORED_CLASS(TPicObj, 2150)
    static constexpr unsigned kDumps = fields::kDumpNone;
    template <class Vis>
    static void Fields(Vis& v) {
        using T = TPicObj;
        v(fields::LongStr(&T::FileName, "FileName"));
        v(fields::Double(&T::OXLen, "OXLen"));
        v(fields::Double(&T::OYLen, "OYLen"));
        v(fields::Int32(&T::OXFilePix, "OXFilePix"));
        v(fields::Int32(&T::OYFilePix, "OYFilePix"));
        v(fields::Byte(&T::PosXMode, "PosXMode"));
        v(fields::Byte(&T::PosYMode, "PosYMode"));
        v(fields::Byte(&T::SizeXMode, "SizeXMode"));
        v(fields::Byte(&T::SizeYMode, "SizeYMode"));
    }
    TPicObj() = default;
    // Reads the picture's pixel size (-1 x -1 when missing or not a picture).
    explicit TPicObj(std::string fileName);

    void DumpToText(std::ostream& f, int indent) const override;

    // Settles the size and position modes (outside a table cell), then draws.
    void PlacePicture(TTransObj& trans, const TPicArea& area);
    // Nothing when the file does not exist; a file that does not load raises EInvalidGraphic.
    void DrawPicture(TTransObj& trans) const;
    // Stretched into rect (device pixels), as in an open table cell.
    void DrawPictureInRect(TTransObj& trans, const CanvasRect& rect) const;

    std::string FileName;
    double OXLen = -1.0;
    double OYLen = -1.0;
    std::int32_t OXFilePix = -1;
    std::int32_t OYFilePix = -1;
    std::uint8_t PosXMode = PicPosXMode::ppxmt_Auto;
    std::uint8_t PosYMode = PicPosYMode::ppymt_Auto;
    std::uint8_t SizeXMode = PicSizeMode::psmt_Man;
    std::uint8_t SizeYMode = PicSizeMode::psmt_Man;
};

// A text written at an angle (tenths of a degree, counter-clockwise) in its own font.
class TFontExtObj : public TFielded<TFontExtObj, TPosCodeObj> {
  public:
    LYRO_STORED_CLASS(TFontExtObj, 2151)
    static constexpr unsigned kDumps = fields::kDumpNone;
    template <class Vis>
    static void Fields(Vis& v) {
        using T = TFontExtObj;
        v(fields::Owned<TObjString>(&T::STR, "STR"));
        v(fields::Int32(&T::Angle, "Angle"));
        v(fields::Field<printfields::COwnedFont>(&T::FONT, "FONT"));
    }
    explicit TFontExtObj(const std::string& text = {});

    void DumpToText(std::ostream& f, int indent) const override;

    void DrawAngledText(TTransObj& trans);

    std::unique_ptr<TObjString> STR;
    std::int32_t Angle = 0;
    std::unique_ptr<TObjFont> FONT;
};

LYRO_FIELDED_EXTERN(TStregObj);
LYRO_FIELDED_EXTERN(TBoxObj);
LYRO_FIELDED_EXTERN(TPicObj);
LYRO_FIELDED_EXTERN(TFontExtObj);

}  // namespace lyro
