#include "print/engine/elements/codes.h"

#include <algorithm>
#include <array>
#include <ostream>

#include "store/util/amount.h"
#include "store/util/strutil.h"
#include "store/util/utf8.h"

namespace lyro {
namespace {

// Longest text between the brackets of a description.
constexpr std::size_t kValueCut = 32;  // codes with a kind and a value
constexpr std::size_t kTextCut = 64;   // text codes

std::string Cut(std::string_view text, std::size_t chars) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < chars && i < text.size(); ++n) utf8::NextCodePoint(text, i);
    return std::string(text.substr(0, i));
}

std::string Bracketed(std::string_view content, std::size_t cut) {
    return "<" + Cut(content, cut) + ">";
}

// The kind's name from a class's list, or the class's fallback.
template <std::size_t N>
std::string KindName(const std::array<const char*, N>& names, std::uint8_t kind,
                     const char* fallback) {
    return kind < N ? names[kind] : fallback;
}

constexpr std::array<const char*, 13> kSingNames = {
    "SRT", "HRT",   "SPG",     "HPG",    "TAB",        "BLOCK",     "TMP",
    "CR",  "TBLON", "TBLHEAD", "SUMCOL", "HORZCOPYON", "CELLNOWRAP"};
constexpr std::array<const char*, 5> kIntegerLabels = {
    "INTEGER_NONE:", "FONTSIZE:", "BEGINCELL:", "ENDCELL:", "SUMCOLINT:"};
constexpr std::array<const char*, 2> kLongIntLabels = {"LONGINT_NONE:", "FONTCOLOR:"};
constexpr std::array<const char*, 13> kDoubleLabels = {
    "LINESPACE:",  "LMARGIN:",    "RMARGIN:", "TMARGIN:", "BMARGIN:", "HORZPOS:", "VERTPOS:",
    "HORZPOSREL:", "VERTPOSREL:", "EXTLEAD:", "LINDENT:", "RINDENT:", "DOUBLE:"};
constexpr std::array<const char*, 8> kBooleanLabels = {
    "BOOLEAN_NONE:", "BOLD:",     "ITALIC:",  "UNDERLINE:",
    "STRIKEOUT:",    "PORTRAIT:", "TABLEON:", "TBLLINESON:"};
constexpr std::array<const char*, 6> kTxtLabels = {
    "TXT_NONE:", "FONTNAME:", "USERCODE1:", "USERCODE2:", "TBLUSERCODE1:", "TBLUSERCODE2:"};

std::string CellLineRuleName(std::uint8_t rule) {
    switch (rule) {
        case TCellLineObj::None:
            return "None";
        case TCellLineObj::Sing:
            return "Sing";
        case TCellLineObj::Dobb:
            return "Dobb";
        default:
            return std::to_string(rule);
    }
}

}  // namespace

void DumpValue(std::ostream& f, int indent, std::string_view label, std::string_view value) {
    // A label reaching column 20 keeps its last character: the value follows it.
    const int column = std::max(20, static_cast<int>(utf8::Length(label)) + 1);
    f << Spaces(indent) << OverlayStr(label, value, column) << '\n';
}

std::string DumpAmount(double value) {
    return FormatAmount(8, 3, false, value);
}

// TCodeSingObj

std::string TCodeSingObj::GetDescription() const {
    return Bracketed(KindName(kSingNames, Kind, "Unknown"), kValueCut);
}

void TCodeSingObj::AssignTo(TObjBase& dest) const {
    TCodeBaseObj::AssignTo(dest);
    DestAs<TCodeSingObj>(dest).Kind = Kind;
}

bool TCodeSingObj::IsEqual(const TObjBase* other) const {
    if (!TCodeBaseObj::IsEqual(other)) return false;
    const auto& o = static_cast<const TCodeSingObj&>(*other);
    return Same(o.Kind == Kind);
}

// TCodeIntegerObj

std::string TCodeIntegerObj::GetDescription() const {
    return Bracketed(KindName(kIntegerLabels, Kind, "IntegerObj:") + std::to_string(Value),
                     kValueCut);
}

// TCodeLongIntObj

std::string TCodeLongIntObj::GetDescription() const {
    return Bracketed(KindName(kLongIntLabels, Kind, "TCodeLongIntObj:") + std::to_string(Value),
                     kValueCut);
}

// TCodeDoubleObj

std::string TCodeDoubleObj::GetDescription() const {
    return Bracketed(
        KindName(kDoubleLabels, Kind, "DoubleObj:") + FormatAmount(10, 3, false, Value), kValueCut);
}

// TCodeBooleanObj

std::string TCodeBooleanObj::GetDescription() const {
    return Bracketed(KindName(kBooleanLabels, Kind, "BooleanObj:") + (Value ? "true" : "false"),
                     kValueCut);
}

// TCodeStrObj

std::string TCodeStrObj::GetDescription() const {
    return "\"" + Cut(text_, kTextCut) + "\"";
}

void TCodeStrObj::AssignTo(TObjBase& dest) const {
    TCodeBaseObj::AssignTo(dest);
    auto& d = DestAs<TCodeStrObj>(dest);
    d.strKind_ = strKind_;
    d.text_ = text_;
}

bool TCodeStrObj::IsEqual(const TObjBase* other) const {
    if (!TCodeBaseObj::IsEqual(other)) return false;
    const auto& o = static_cast<const TCodeStrObj&>(*other);
    return Same(o.strKind_ == strKind_ && o.text_ == text_);
}

bool TCodeStrObj::ContainsText(const std::string& text, bool matchCase) const {
    if (text.empty() || text_.empty()) return false;
    if (matchCase) return text_.find(text) != std::string::npos;
    return UpperStr(text_).find(UpperStr(text)) != std::string::npos;
}

// TCodeTxtObj

std::string TCodeTxtObj::GetDescription() const {
    return Bracketed(KindName(kTxtLabels, TxtKind, "TCodeTxtObj:") + GetText(), kTextCut);
}

void TCodeTxtObj::AssignTo(TObjBase& dest) const {
    TCodeStrObj::AssignTo(dest);
    DestAs<TCodeTxtObj>(dest).TxtKind = TxtKind;
}

bool TCodeTxtObj::IsEqual(const TObjBase* other) const {
    if (!TCodeStrObj::IsEqual(other)) return false;
    return Same(static_cast<const TCodeTxtObj&>(*other).TxtKind == TxtKind);
}

// TCodeWrapObj

TCodeWrapObj::TCodeWrapObj(std::string text) : TFielded(StrKind::TextRun, std::move(text)) {
    const auto& t = GetText();
    widths_.assign(1 + std::count(t.begin(), t.end(), separator_), 0.0f);
}

std::string TCodeWrapObj::Segment(int index) const {
    if (index < 0) return {};
    std::string_view rest = GetText();
    for (int i = 0; i < index; ++i) {
        const std::size_t at = rest.find(separator_);
        if (at == std::string_view::npos) return {};
        rest.remove_prefix(at + 1);
    }
    return std::string(rest.substr(0, rest.find(separator_)));
}

float TCodeWrapObj::SegmentWidth(int index) const {
    return index >= 0 && index < SegmentCount() ? widths_[static_cast<std::size_t>(index)] : 0.0f;
}

void TCodeWrapObj::SetSegmentWidth(int index, float width) {
    if (index >= 0 && index < SegmentCount()) widths_[static_cast<std::size_t>(index)] = width;
}

std::string TCodeWrapObj::GetDescription() const {
    return "<WRAP:" + TCodeStrObj::GetDescription() + ">";
}

// TCodeWrap0Obj

std::string TCodeWrap0Obj::GetDescription() const {
    return "<WRAP0:" + TCodeBaseObj::GetDescription() + ": " + DumpAmount(LineHeight) + "," +
           DumpAmount(BaseLinePos) + "," + DumpAmount(MaxDescent) + "," + DumpAmount(MaxAscent) +
           ">";
}

void TCodeWrap0Obj::AssignTo(TObjBase& dest) const {
    TCodeBaseObj::AssignTo(dest);
    auto& d = DestAs<TCodeWrap0Obj>(dest);
    d.LineHeight = LineHeight;
    d.BaseLinePos = BaseLinePos;
    d.MaxDescent = MaxDescent;
    d.MaxAscent = MaxAscent;
}

bool TCodeWrap0Obj::IsEqual(const TObjBase* other) const {
    if (!TCodeBaseObj::IsEqual(other)) return false;
    const auto& o = static_cast<const TCodeWrap0Obj&>(*other);
    return Same(o.LineHeight == LineHeight && o.BaseLinePos == BaseLinePos &&
                o.MaxDescent == MaxDescent && o.MaxAscent == MaxAscent);
}

void TCodeWrap0Obj::DumpToText(std::ostream& f, int indent) const {
    DumpValue(f, indent, "LineHeihgt =", DumpAmount(LineHeight));
    DumpValue(f, indent, "BaseLinePos=", DumpAmount(BaseLinePos));
    DumpValue(f, indent, "MaxDescent =", DumpAmount(MaxDescent));
    DumpValue(f, indent, "MaxAscent  =", DumpAmount(MaxAscent));
}

// TCellLineObj

void TCellLineObj::AssignTo(TObjBase& dest) const {
    TCodeBaseObj::AssignTo(dest);
    auto& d = DestAs<TCellLineObj>(dest);
    d.FirstColl = FirstColl;
    d.NrOfColls = NrOfColls;
    std::copy(std::begin(CellLineArr), std::end(CellLineArr), std::begin(d.CellLineArr));
}

bool TCellLineObj::IsEqual(const TObjBase* other) const {
    if (!TCodeBaseObj::IsEqual(other)) return false;
    const auto& o = static_cast<const TCellLineObj&>(*other);
    return Same(
        o.FirstColl == FirstColl && o.NrOfColls == NrOfColls &&
        std::equal(std::begin(CellLineArr), std::end(CellLineArr), std::begin(o.CellLineArr)));
}

void TCellLineObj::DumpToText(std::ostream& f, int indent) const {
    f << Spaces(indent) << "<TCellLineObj>\n";
    DumpValue(f, indent, "   FirstColl=", std::to_string(FirstColl));
    DumpValue(f, indent, "   NrOfColls=", std::to_string(NrOfColls));
    DumpValue(f, indent, "   CellLineArr[Top]=", CellLineRuleName(CellLineArr[Top]));
    DumpValue(f, indent, "   CellLineArr[Center]=", CellLineRuleName(CellLineArr[Center]));
    DumpValue(f, indent, "   CellLineArr[Bot]=", CellLineRuleName(CellLineArr[Bot]));
}

}  // namespace lyro
