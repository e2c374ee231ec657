// Section definitions and sections.
#include "print/engine/sections/sectiondef.h"

namespace lyro {
namespace {

// Resizes a list to n, new entries taking value.
template <class T, class V>
void Fit(std::vector<T>& list, std::size_t n, const V& value) {
    list.resize(n, static_cast<T>(value));
}

}  // namespace

TSectionDef::TSectionDef(std::string name, int cellCount) : Name(std::move(name)) {
    SetCellCount(cellCount);
    DoubleLineGaps.assign(static_cast<std::size_t>(cellCount_), SectionCellDefaults::DoubleLineGap);
}

void TSectionDef::SetCellCount(std::int32_t n) {
    if (n < 0) n = 0;
    const auto size = static_cast<std::size_t>(n);
    using D = SectionCellDefaults;
    Fit(Widths, size, D::Width);
    Fit(CellJusts, size, D::CellJust);
    Fit(AutoWidth, size, D::AutoWidth);
    Fit(TopLines, size, D::Line);
    Fit(BotLines, size, D::Line);
    Fit(LeftLines, size, D::Line);
    Fit(RightLines, size, D::Line);
    Fit(Wraps, size, D::Wrap);
    Fit(Clips, size, D::Clip);
    Fit(Shades, size, D::Shade);
    Fit(LeftMargins, size, D::Margin);
    Fit(RightMargins, size, D::Margin);
    Fonts.resize(size);
    if (DoubleLineGaps.size() > size) DoubleLineGaps.resize(size);
    cellCount_ = n;
}

void TSectionDef::AssignTo(TObjBase& dest) const {
    auto& d = DestAs<TSectionDef>(dest);
    d.Name = Name;
    d.Height = Height;
    d.Widths = Widths;
    d.CellJusts = CellJusts;
    d.AutoWidth = AutoWidth;
    d.TopLines = TopLines;
    d.BotLines = BotLines;
    d.LeftLines = LeftLines;
    d.RightLines = RightLines;
    d.Wraps = Wraps;
    d.Clips = Clips;
    d.Shades = Shades;
    d.LeftMargins = LeftMargins;
    d.RightMargins = RightMargins;
    d.DoubleLineGaps = DoubleLineGaps;
    d.Fonts = Fonts;
    d.FillSpaces = FillSpaces;
    d.cellCount_ = cellCount_;
}

void TSectionBase::AssignTo(TObjBase& dest) const {
    auto& d = DestAs<TSectionBase>(dest);
    d.PageEnd = PageEnd;
    d.BlockMarks = BlockMarks;
    d.HeadRow = HeadRow;
}

void TSection::AssignTo(TObjBase& dest) const {
    TSectionBase::AssignTo(dest);
    auto& d = DestAs<TSection>(dest);
    d.DefName = DefName;
    d.Texts = Texts;
}

void TBlankSection::AssignTo(TObjBase& dest) const {
    TSectionBase::AssignTo(dest);
    DestAs<TBlankSection>(dest).Height = Height;
}

}  // namespace lyro
