/*
 * Keeps a table cell's settings in one field record and copies, compares and dumps them. Setting
 * the record as a whole passes the width and cell type through their own setters, so rules kept
 * there hold on both paths. Row rules are added piece by piece and removed only all at once.
 * Copying and comparing handle the base part first, then the whole record.
 */
#include "print/engine/elements/cell.h"

#include "store/util/strutil.h"

namespace lyro {

// TCellObj

void TCellObj::SetFields(const TCellFields& fields) {
    // The plain copy comes first: the two setters then go over the width and type, and a later
    // copy would bring an out-of-range type back.
    f_ = fields;
    SetWidth(fields.Width);
    SetCellTyp(fields.CellTyp);
}

void TCellObj::SetCellTyp(std::uint8_t typ) {
    // A type above DecimCell becomes LeftCell, so an unknown number acts as a left-aligned cell.
    f_.CellTyp = typ <= CellTyp::DecimCell ? typ : std::uint8_t{CellTyp::LeftCell};
}

void TCellObj::SetRowRules(std::uint8_t top, std::uint8_t center, std::uint8_t bot) {
    const std::uint8_t rules[3] = {top, center, bot};
    // None means "leave as it is", not "remove": with a top rule set, a call with None, None and
    // Sing adds the bottom rule and keeps the top one. Taking a rule away needs ClearRowRules
    // first.
    for (int i = 0; i < 3; ++i)
        if (rules[i] != RowRule::None) f_.RowRules[i] = rules[i];
}

void TCellObj::ClearRowRules() {
    for (auto& r : f_.RowRules) r = RowRule::None;
}

void TCellObj::AssignTo(TObjBase& dest) const {
    TCodeBaseObj::AssignTo(dest);
    DestAs<TCellObj>(dest).f_ = f_;
}

bool TCellObj::IsEqual(const TObjBase* other) const {
    if (!TCodeBaseObj::IsEqual(other)) return false;
    // The base comparison has to pass first, since the static_cast tests nothing itself.
    return Same(static_cast<const TCellObj&>(*other).f_ == f_);
}

namespace {
std::string CellTypText(std::uint8_t typ) {
    switch (typ) {
        case CellTyp::LeftCell:
            return "CellTyp=LeftCell";
        case CellTyp::CenterCell:
            return "CellTyp=CenterCell";
        case CellTyp::RightCell:
            return "CellTyp=RightCell";
        case CellTyp::DecimCell:
            return "CellTyp=DecimCell";
        default:
            return "Ukendt CellTyp=" + std::to_string(typ);
    }
}
}  // namespace

void TCellObj::DumpToText(std::ostream& f, int indent) const {
    const int in = indent + 3;
    f << Spaces(indent) << "<TCellObj>\n";
    f << Spaces(in) << CellTypText(f_.CellTyp) << '\n';
    DumpValue(f, in, "Height=", DumpAmount(f_.Height));
    DumpValue(f, in, "HeightPix=", std::to_string(f_.HeightPix));
    DumpValue(f, in, "Width=", DumpAmount(f_.Width));
    DumpValue(f, in, "WidthPix=", std::to_string(f_.WidthPix));
    DumpValue(f, in, "LMargin=", DumpAmount(f_.LMargin));
    DumpValue(f, in, "RMargin=", DumpAmount(f_.RMargin));
    DumpValue(f, in, "XPos=", DumpAmount(f_.XPos));
    DumpValue(f, in, "XPosPix=", std::to_string(f_.XPosPix));
    DumpValue(f, in, "FrameColor=", std::to_string(f_.FrameColor));
    DumpValue(f, in, "ShadeColor=", std::to_string(f_.ShadeColor));
    DumpValue(f, in, "TopLinW=", std::to_string(f_.TopLinW));
    DumpValue(f, in, "BotLinW=", std::to_string(f_.BotLinW));
    DumpValue(f, in, "LeftLinW=", std::to_string(f_.LeftLinW));
    DumpValue(f, in, "RightLinW=", std::to_string(f_.RightLinW));
    DumpValue(f, in, "Autowidth=", BoolToTrueFalse(f_.Autowidth));
    DumpValue(f, in, "LeftFixOn=", BoolToTrueFalse(LeftFixOn()));
    DumpValue(f, in, "RightFixOn=", BoolToTrueFalse(RightFixOn()));
    DumpValue(f, in, "RightFixLastOn=", BoolToTrueFalse(RightFixLastOn()));
    DumpValue(f, in, "CellWrapOn    =", BoolToTrueFalse(f_.CellWrapOn));
}

}  // namespace lyro
