/*
 * Holds the common store of small print codes and the copying, comparing, describing and dumping
 * of the code classes. A request for a shared code looks its value up under the store's lock,
 * makes and numbers the code on the first request, and hands out the same object afterwards; once
 * the store is full, new values come back as owned copies. The number given is the code's index in
 * the table that compact line lists read. Descriptions are short bracketed or quoted texts, while
 * dumps write labelled lines.
 */
#include "print/engine/elements/codes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <ostream>
#include <unordered_map>

#include "store/util/amount.h"
#include "store/util/strutil.h"
#include "store/util/utf8.h"

namespace lyro {
namespace {

// Longest text between the brackets of a description.
constexpr std::size_t kValueCut = 32;  // codes with a kind and a value
constexpr std::size_t kTextCut = 64;   // text codes

// Counts code points, not bytes, so a cut never splits a character of several bytes. Shorter text
// comes back whole.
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
    // The kind is the index into the list, so the order of the names below must follow the numbers
    // of the kinds. A kind past the end gets the fallback.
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

// A rule without a name is dumped as its number.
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

// The common store of small codes

namespace sharedcodes {
// Each entry is written once, under the store's lock, before its code is handed out: a holder
// of a shared code reads the entry of its number without the lock.
TCodeBaseObj* Numbered[4096] = {};
}  // namespace sharedcodes
// A line holds a shared code by its number in 15 bits (linecodes.h).
static_assert(std::size(sharedcodes::Numbered) <= 0x8000);

// Keeps one object for each distinct value, found through three maps: values that fit in 32 bits,
// doubles, and font names. The maps, the counter and the number table grow together, one entry for
// each new code. Nothing is ever taken out, so a number stays valid once given.
class TSharedCodes {
  public:
    static TSharedCodes& Get() {
        // The store is never destroyed, so shared codes still held by static objects remain valid
        // while the program shuts down.
        static TSharedCodes* const store = new TSharedCodes;  // lives as long as the program
        return *store;
    }

    // The shared code equal to code (a value code: class, kind and a 32-bit value).
    template <class T>
    TCodePtr Value(const T& code, std::uint32_t value) {
        // The class id takes the top 16 bits, the kind starts at bit 32 and the value fills the
        // low 32. Kind 1 with value 12 has 0x00010000000C below the id, so equal values of
        // different classes or kinds never meet.
        const std::uint64_t key =
            (static_cast<std::uint64_t>(static_cast<std::uint16_t>(T::kId)) << 48) |
            (static_cast<std::uint64_t>(code.Kind) << 32) | value;
        // Held over lookup, creation and numbering: otherwise two threads could both miss and make
        // two codes for one value.
        const std::lock_guard<std::mutex> lock(mutex_);
        auto it = values_.find(key);
        if (it == values_.end()) {
            // Tested only after a miss, so codes already in the store are still shared when it is
            // full. A caller must therefore be ready for either a shared or an owned code.
            if (Full()) return CopyOwned(code);
            it = values_.emplace(key, Share(CloneAs(code))).first;
        }
        return TCodePtr(it->second);
    }

    TCodePtr Double(const TCodeDoubleObj& code) {
        std::uint64_t bits = 0;
        static_assert(sizeof bits == sizeof code.Value);
        // Keying on the bits keeps 0.0 and -0.0 apart and lets a NaN find its entry again; as a
        // double key, a NaN would break the map's ordering.
        std::memcpy(&bits, &code.Value, sizeof bits);  // the exact value, as IsEqual compares
        const std::lock_guard<std::mutex> lock(mutex_);
        auto it = doubles_.find({code.Kind, bits});
        if (it == doubles_.end()) {
            if (Full()) return CopyOwned(code);
            it = doubles_.emplace(std::make_pair(code.Kind, bits), Share(CloneAs(code))).first;
        }
        return TCodePtr(it->second);
    }

    TCodePtr FontName(const TCodeTxtObj& code) {
        const std::lock_guard<std::mutex> lock(mutex_);
        // The text alone is the key, which holds only because SharedCode sends nothing but
        // FONTNAME codes here.
        auto it = fontNames_.find(std::string(code.GetText()));
        if (it == fontNames_.end()) {
            if (Full()) return CopyOwned(code);
            it = fontNames_.emplace(std::string(code.GetText()), Share(CloneAs(code))).first;
        }
        return TCodePtr(it->second);
    }

  private:
    // Past this many codes the store takes no more: a document of many different values
    // gets owned codes instead of an ever growing store.
    static constexpr std::size_t kMaxCodes = std::size(sharedcodes::Numbered);
    // The sum of the map sizes is also the next free number. With 4095 codes held, one more takes
    // number 4095, the last place of the table; after that the store is full. Each lookup must
    // test this before calling Share, which does not check the bound.
    bool Full() const { return values_.size() + doubles_.size() + fontNames_.size() >= kMaxCodes; }
    template <class T>
    static TCodePtr CopyOwned(const T& code) {
        return TCodePtr(CloneAs(code).release());
    }
    template <class T>
    TCodeBaseObj* Share(std::unique_ptr<T> code) {
        // The flag and number are set before the code goes into the table, so a reader that finds
        // it there by number sees a finished code. Must be called with the lock held.
        code->shared_ = true;
        code->sharedNumber_ = static_cast<std::uint16_t>(made_);
        sharedcodes::Numbered[made_++] = code.get();
        return code.release();
    }

    // Guards the counter and the three maps below, and writing to the number table.
    std::mutex mutex_;
    std::size_t made_ = 0;
    std::unordered_map<std::uint64_t, TCodeBaseObj*> values_;
    std::map<std::pair<std::uint8_t, std::uint64_t>, TCodeBaseObj*> doubles_;
    std::unordered_map<std::string, TCodeBaseObj*> fontNames_;
};

TCodePtr SharedCode(const TCodeSingObj& code) {
    // These codes carry no value, so 0 fills that part of the key; the class id keeps them apart
    // from an integer code of value 0.
    return TSharedCodes::Get().Value(code, 0);
}
TCodePtr SharedCode(const TCodeIntegerObj& code) {
    // A negative value wraps to a distinct unsigned one, -1 to 0xFFFFFFFF, so no two values share
    // a key.
    return TSharedCodes::Get().Value(code, static_cast<std::uint32_t>(code.Value));
}
TCodePtr SharedCode(const TCodeLongIntObj& code) {
    return TSharedCodes::Get().Value(code, static_cast<std::uint32_t>(code.Value));
}
TCodePtr SharedCode(const TCodeBooleanObj& code) {
    return TSharedCodes::Get().Value(code, code.Value ? 1u : 0u);
}
TCodePtr SharedCode(const TCodeDoubleObj& code) {
    return TSharedCodes::Get().Double(code);
}
TCodePtr SharedCode(const TCodeTxtObj& code) {
    // Other kinds of text get an owned copy and never use up room in the store.
    if (code.TxtKind != TxtKind::FONTNAME) return TCodePtr(CloneAs(code).release());
    return TSharedCodes::Get().FontName(code);
}

TCodePtr CopyCode(const TCodeBaseObj& code) {
    // A shared code is its own copy: the same object is handed on, and the const_cast only fits
    // the pointer type. It must not be changed through the result, since every holder would see
    // the change and the store would keep it under its old key.
    if (code.IsShared()) return TCodePtr(const_cast<TCodeBaseObj*>(&code));
    return TCodePtr(CloneAs(code).release());
}

// Values start at column 20 under short labels. The 23 characters of "   CellLineArr[Center]="
// move the column to 24, so that value stands further right than its neighbours. Length is counted
// in code points.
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

// A further member of this class has to be added both here and in AssignTo, or copies lose it and
// differing codes compare equal.
bool TCodeSingObj::IsEqual(const TObjBase* other) const {
    if (!TCodeBaseObj::IsEqual(other)) return false;
    const auto& o = static_cast<const TCodeSingObj&>(*other);
    return Same(o.Kind == Kind);
}

// TCodeIntegerObj

std::string TCodeIntegerObj::GetDescription() const {
    // Kind 1 with value 12 reads <FONTSIZE:12>. The cut applies to label and number together,
    // without the brackets.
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
    // The quotes are added after the cut, so the result holds up to 66 characters.
    return "\"" + Cut(text_.View(), kTextCut) + "\"";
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
    return Same(o.strKind_ == strKind_ && o.text_.View() == text_.View());
}

bool TCodeStrObj::ContainsText(const std::string& text, bool matchCase) const {
    // An empty search text matches nothing here, whereas find would report it at position 0.
    if (text.empty() || text_.empty()) return false;
    if (matchCase) return text_.View().find(text) != std::string_view::npos;
    // Both sides are put in upper case for the search, so the stored text itself stays unchanged.
    return UpperStr(text_.View()).find(UpperStr(text)) != std::string::npos;
}

// TCodeTxtObj

std::string TCodeTxtObj::GetDescription() const {
    return Bracketed(KindName(kTxtLabels, TxtKind, "TCodeTxtObj:") + std::string(GetText()),
                     kTextCut);
}

void TCodeTxtObj::AssignTo(TObjBase& dest) const {
    // The string class copies its kind and text; only TxtKind is left to do here.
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
    // One width for each segment, one more than there are separators: two separators give three
    // widths, and an empty text still has one. All are zero until SetSegmentWidth is called.
    widths_.assign(1 + std::count(t.begin(), t.end(), separator_), 0.0f);
}

// Drops one segment and its separator for each step, then returns what stands before the next
// separator, or the whole rest for the last segment. An index out of range gives an empty string,
// just as an empty segment does, so the result cannot tell them apart.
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
    // An index outside the segments reads as width 0; SetSegmentWidth ignores one in the same way.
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
    // The measures are compared exactly, with no tolerance, so the smallest difference in layout
    // makes two codes unequal.
    return Same(o.LineHeight == LineHeight && o.BaseLinePos == BaseLinePos &&
                o.MaxDescent == MaxDescent && o.MaxAscent == MaxAscent);
}

void TCodeWrap0Obj::DumpToText(std::ostream& f, int indent) const {
    // The labels are padded to one length so that the equals signs line up.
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
    // All rules are copied, whatever the column range says.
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
    // The three spaces are part of the label and count towards the value column, unlike an indent
    // passed separately.
    DumpValue(f, indent, "   FirstColl=", std::to_string(FirstColl));
    DumpValue(f, indent, "   NrOfColls=", std::to_string(NrOfColls));
    DumpValue(f, indent, "   CellLineArr[Top]=", CellLineRuleName(CellLineArr[Top]));
    DumpValue(f, indent, "   CellLineArr[Center]=", CellLineRuleName(CellLineArr[Center]));
    DumpValue(f, indent, "   CellLineArr[Bot]=", CellLineRuleName(CellLineArr[Bot]));
}

// The classes listed here have no AssignTo or IsEqual written out above. A class that does write
// them, such as TCellLineObj, needs both extended by hand when it gains a member.
LYRO_FIELDED_INSTANCE(TCodeIntegerObj);
LYRO_FIELDED_INSTANCE(TCodeLongIntObj);
LYRO_FIELDED_INSTANCE(TCodeDoubleObj);
LYRO_FIELDED_INSTANCE(TCodeBooleanObj);
LYRO_FIELDED_INSTANCE(TCodeWrapObj);

}  // namespace lyro
