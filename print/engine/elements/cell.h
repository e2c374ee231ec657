#pragma once
// A cell of a table: width, alignment, margins, rules, shading and text options. Lengths are
// centimetres, rule widths device pixels, colours 0x00BBGGRR.
#include <cstdint>
#include <ostream>

#include "print/engine/elements/codes.h"

namespace lyro {

// Alignment of a cell's text (CellTyp).
struct CellTyp {
    enum : std::uint8_t { LeftCell, CenterCell, RightCell, DecimCell };
};
// One-row extra rules of a cell (RowRules), each 0 none, 1 single, 2 double.
struct RowRule {
    enum : std::uint8_t { None, Single, Double };
};

inline constexpr std::int32_t kNoShade = 0x00FFFFFF;  // white: no shading

// The field block of a cell: copied and compared as a whole.
struct TCellFields {
    std::uint8_t CellTyp = CellTyp::LeftCell;
    float Height = 0;  // set for all cells by the table height
    float Width = 0;   // never negative
    std::uint16_t HeightPix = 0;
    std::uint16_t WidthPix = 0;
    float LMargin = 0;
    float RMargin = 0;
    float DecimPos = 0;         // decimal separator from the right edge in a DecimCell
    float XPos = 0;             // from the table's left edge
    std::uint16_t XPosPix = 0;  // 0 for the first cell, else the pixel width of its own Width
    std::int32_t TopLinW = 1;
    std::int32_t BotLinW = 0;
    std::int32_t LeftLinW = 1;
    std::int32_t RightLinW = 0;
    double SecondBotLine = 0;  // above 0.0001: a second bottom rule this far above
    std::int32_t FrameColor = 0;
    std::int32_t ShadeColor = kNoShade;
    bool Autowidth = false;  // takes part in fitting the table to the page width
    std::uint8_t RowRules[3] = {RowRule::None, RowRule::None, RowRule::None};  // Top, Center, Bot
    bool ClipText = true;
    bool CellWrapOn = true;
    std::uint8_t FixFlags = 0;  // bit 0 LeftFixOn, bit 1 RightFixOn, bit 2 RightFixLastOn
    char FillChar = '.';
    std::uint8_t FillSpaces = 0;
    bool FillOn = false;  // leader after the text of a LeftCell
    bool operator==(const TCellFields&) const = default;
};

class TCellObj : public TCodeBaseObj {
  public:
    LYRO_STORED_CLASS(TCellObj, 2250)

    const TCellFields& Fields() const { return f_; }
    // The whole block, as the table's copies of its last cell take it.
    void SetFields(const TCellFields& fields);

    std::uint8_t GetCellTyp() const { return f_.CellTyp; }
    void SetCellTyp(std::uint8_t typ);  // outside 0..3 becomes LeftCell
    float GetHeight() const { return f_.Height; }
    void SetHeight(float h) { f_.Height = h; }
    float GetWidth() const { return f_.Width; }
    void SetWidth(float w) { f_.Width = w < 0 ? 0 : w; }
    float GetLMargin() const { return f_.LMargin; }
    void SetLMargin(float m) { f_.LMargin = m; }
    float GetRMargin() const { return f_.RMargin; }
    void SetRMargin(float m) { f_.RMargin = m; }
    float GetDecimPos() const { return f_.DecimPos; }
    float GetXPos() const { return f_.XPos; }
    std::uint16_t GetHeightPix() const { return f_.HeightPix; }
    std::uint16_t GetWidthPix() const { return f_.WidthPix; }
    std::uint16_t GetXPosPix() const { return f_.XPosPix; }
    std::int32_t GetTopLinW() const { return f_.TopLinW; }
    void SetTopLinW(std::int32_t w) { f_.TopLinW = w; }
    std::int32_t GetBotLinW() const { return f_.BotLinW; }
    void SetBotLinW(std::int32_t w) { f_.BotLinW = w; }
    std::int32_t GetLeftLinW() const { return f_.LeftLinW; }
    void SetLeftLinW(std::int32_t w) { f_.LeftLinW = w; }
    std::int32_t GetRightLinW() const { return f_.RightLinW; }
    void SetRightLinW(std::int32_t w) { f_.RightLinW = w; }
    double GetSecondBotLine() const { return f_.SecondBotLine; }
    void SetSecondBotLine(double d) { f_.SecondBotLine = d; }
    std::int32_t GetFrameColor() const { return f_.FrameColor; }
    void SetFrameColor(std::int32_t c) { f_.FrameColor = c; }
    std::int32_t GetShadeColor() const { return f_.ShadeColor; }
    void SetShadeColor(std::int32_t c) { f_.ShadeColor = c; }
    bool GetAutowidth() const { return f_.Autowidth; }
    void SetAutowidth(bool on) { f_.Autowidth = on; }
    bool GetClipText() const { return f_.ClipText; }
    void SetClipText(bool on) { f_.ClipText = on; }
    bool GetCellWrapOn() const { return f_.CellWrapOn; }
    void SetCellWrapOn(bool on) { f_.CellWrapOn = on; }
    char GetFillChar() const { return f_.FillChar; }
    void SetFillChar(char c) { f_.FillChar = c; }
    std::uint8_t GetFillSpaces() const { return f_.FillSpaces; }
    void SetFillSpaces(std::uint8_t n) { f_.FillSpaces = n; }
    bool GetFillOn() const { return f_.FillOn; }
    void SetFillOn(bool on) { f_.FillOn = on; }

    // The one-row rules (RowRule values), index TCellLineObj::Top, Center or Bot.
    std::uint8_t GetRowRule(int pos) const { return f_.RowRules[pos]; }
    // Each position that is not None replaces the stored one.
    void SetRowRules(std::uint8_t top, std::uint8_t center, std::uint8_t bot);
    void ClearRowRules();

    bool LeftFixOn() const { return (f_.FixFlags & 1) != 0; }
    bool RightFixOn() const { return (f_.FixFlags & 2) != 0; }
    bool RightFixLastOn() const { return (f_.FixFlags & 4) != 0; }

    void AssignTo(TObjBase& dest) const override;
    bool IsEqual(const TObjBase* other) const override;
    void DumpToText(std::ostream& f, int indent) const override;

  private:
    friend class TTableObj;  // keeps the pixel fields and positions (geometry)
    TCellFields f_;
};

}  // namespace lyro
