#pragma once
// The print codes: the elements a line of a print document is made of. Text runs, switches
// that change the running state of the line output (font, margins, table mode), table-cell
// boundaries, tab marks, the wrapped text of a cell, a line's measured metrics and the
// one-row rule override of a run of cells.
//
// Elements live only in memory while a document is built and output: each has its class id,
// name, copy (AssignTo, Clone), comparison (IsEqual), description and dump, and is never
// stored. The line output picks behaviour by an element's exact class (IsObjOfClass), never
// by the class tree: a TCodeTxtObj or TCodeWrapObj is not a plain text run there.
//
// A code's Kind is a byte; a kind outside its class's list stays in the line, describes
// itself with the class's fallback label and has no effect at output.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "print/engine/elements/codetext.h"
#include "print/engine/elements/fieldcodecs.h"
#include "store/objstream/objbase.h"

namespace lyro {

// The character that separates the lines of a wrapped cell text (an underscore in a cell
// text starts a new line in the printed cell).
inline constexpr char CellLineBreakChar = '_';

// Kinds of TCodeSingObj.
struct SingKind {
    enum : std::uint8_t {
        SRT,
        HRT,
        SPG,
        HPG,
        TAB,
        BLOCK,
        TMP,
        CR,
        TBLON,
        TBLHEAD,
        SUMCOL,
        HORZCOPYON,
        CELLNOWRAP
    };
};
// Kinds of TCodeIntegerObj.
struct IntegerKind {
    enum : std::uint8_t { INTEGER_NONE, FONTSIZE, BEGINCELL, ENDCELL, SUMCOLINT };
};
// Kinds of TCodeLongIntObj.
struct LongIntKind {
    enum : std::uint8_t { LONGINT_NONE, FONTCOLOR };
};
// Kinds of TCodeDoubleObj.
struct DoubleKind {
    enum : std::uint8_t {
        LINESPACE,
        LMARGIN,
        RMARGIN,
        TMARGIN,
        BMARGIN,
        HORZPOS,
        VERTPOS,
        HORZPOSREL,
        VERTPOSREL,
        EXTLEAD,
        LINDENT,
        RINDENT,
        DOUBLE
    };
};
// Kinds of TCodeBooleanObj.
struct BooleanKind {
    enum : std::uint8_t {
        BOOLEAN_NONE,
        BOLD,
        ITALIC,
        UNDERLINE,
        STRIKEOUT,
        PORTRAIT,
        TABLEON,
        TBLLINESON
    };
};
// Kinds of TCodeTxtObj.
struct TxtKind {
    enum : std::uint8_t { TXT_NONE, FONTNAME, USERCODE1, USERCODE2, TBLUSERCODE1, TBLUSERCODE2 };
};
// StrKind of TCodeStrObj.
struct StrKind {
    enum : std::uint8_t { TextRun = 0, NamedText = 1 };
};

// Base of all codes; no fields.
class TCodeBaseObj : public TObjStrmBase {
  public:
    LYRO_STORED_CLASS(TCodeBaseObj, 2000)

    // A code of the common store (see SharedCode): held by any number of lines, owned by
    // none, never changed. A copy of it is an ordinary code.
    bool IsShared() const { return shared_; }
    // A shared code's number in the common store (SharedCodeAt); 0 for any other code.
    std::uint16_t SharedNumber() const { return sharedNumber_; }

  protected:
    // The end of IsEqual: same, or the NotEqual hook is called and the answer is false.
    bool Same(bool same) const { return same || (NotEqual() && false); }

  public:
    // The members outside a field list (objbase.h).
    template <class V>
    static void Unlisted(V& v) {
        v(&TCodeBaseObj::shared_, "shared_");
        v(&TCodeBaseObj::sharedNumber_, "sharedNumber_");
    }

  private:
    friend class TSharedCodes;
    bool shared_ = false;
    std::uint16_t sharedNumber_ = 0;
};

// The exact-class test for a code, by class id first: codes of different ids are of
// different classes, and comparing the ids spares the comparison of type names that most
// calls (a line's codes scanned for one class) would end in.
template <class T>
bool IsObjOfClass(const TCodeBaseObj* obj) {
    if constexpr (std::is_base_of_v<TObjStrmBase, T>) {
        if (obj == nullptr || obj->GetId() != T::kId) return false;
    }
    return obj != nullptr && typeid(*obj) == typeid(T);
}

// How a line lets go of a code: an owned one is freed, a shared one left alone. Any owning
// pointer to a code converts to it.
struct TCodeDelete {
    TCodeDelete() = default;
    template <class U>
    TCodeDelete(const std::default_delete<U>&) noexcept {}  // NOLINT: implicit on purpose
    void operator()(const TCodeBaseObj* code) const noexcept {
        if (code != nullptr && !code->IsShared()) delete code;
    }
};
using TCodePtr = std::unique_ptr<TCodeBaseObj, TCodeDelete>;
using TCodeList = std::vector<TCodePtr>;
// The code itself when shared, else a copy of it.
TCodePtr CopyCode(const TCodeBaseObj& code);

// A switch without value.
class TCodeSingObj : public TCodeBaseObj {
  public:
    LYRO_STORED_CLASS(TCodeSingObj, 2010)
    TCodeSingObj() = default;
    explicit TCodeSingObj(std::uint8_t kind) : Kind(kind) {}
    std::string GetDescription() const override;  // "<TAB>"; another kind "<Unknown>"
    void AssignTo(TObjBase& dest) const override;
    bool IsEqual(const TObjBase* other) const override;

    std::uint8_t Kind = 0;
};

// The value codes: a kind and one value. Copy and comparison (exact, also for Doubles) come
// from the one field list of all four; each class describes its own kinds.
template <class Self, class V, class Codec>
class TCodeValueObj : public TFielded<Self, TCodeBaseObj> {
  public:
    static constexpr unsigned kDumps = fields::kDumpNone;  // the stream base's line only
    TCodeValueObj() = default;
    TCodeValueObj(std::uint8_t kind, V value) : Kind(kind), Value(value) {}
    template <class Vis>
    static void Fields(Vis& v) {
        v(fields::Byte(&TCodeValueObj::Kind, "Kind"));
        v(fields::Field<Codec>(&TCodeValueObj::Value, "Value"));
    }

    std::uint8_t Kind = 0;
    V Value{};
};

// A size in points or a cell index.
class TCodeIntegerObj : public TCodeValueObj<TCodeIntegerObj, std::int32_t, fields::CInt32> {
  public:
    LYRO_STORED_CLASS(TCodeIntegerObj, 2020)
    using TCodeValueObj::TCodeValueObj;
    std::string GetDescription() const override;  // "<FONTSIZE:12>"
};

// A colour (red in the low byte, then green, then blue).
class TCodeLongIntObj : public TCodeValueObj<TCodeLongIntObj, std::int32_t, fields::CInt32> {
  public:
    LYRO_STORED_CLASS(TCodeLongIntObj, 2030)
    using TCodeValueObj::TCodeValueObj;
    std::string GetDescription() const override;  // "<FONTCOLOR:255>"
};

// Centimetres or a factor.
class TCodeDoubleObj : public TCodeValueObj<TCodeDoubleObj, double, fields::CDouble> {
  public:
    LYRO_STORED_CLASS(TCodeDoubleObj, 2040)
    using TCodeValueObj::TCodeValueObj;
    std::string GetDescription() const override;  // "<LMARGIN:     1,500>"
};

// On or off.
class TCodeBooleanObj : public TCodeValueObj<TCodeBooleanObj, bool, printfields::CBool> {
  public:
    LYRO_STORED_CLASS(TCodeBooleanObj, 2050)
    using TCodeValueObj::TCodeValueObj;
    std::string GetDescription() const override;  // "<BOLD:true>"
};

// A text run.
class TCodeStrObj : public TCodeBaseObj {
  public:
    LYRO_STORED_CLASS(TCodeStrObj, 2060)
    TCodeStrObj() = default;
    TCodeStrObj(std::uint8_t strKind, std::string_view text) : strKind_(strKind), text_(text) {}

    // The text, valid until the next SetText.
    std::string_view GetText() const { return text_.View(); }
    void SetText(std::string_view text) { text_.Assign(text); }
    std::uint8_t GetStrKind() const { return strKind_; }
    void SetStrKind(std::uint8_t strKind) { strKind_ = strKind; }

    std::string GetDescription() const override;  // the text between double quotes
    void AssignTo(TObjBase& dest) const override;
    bool IsEqual(const TObjBase* other) const override;
    // False for an empty text on either side; else whether text occurs in the run, compared
    // as stored or, without matchCase, after UpperStr of both.
    bool ContainsText(const std::string& text, bool matchCase) const override;
    // The run's kind and text, outside the field list: the class's own AssignTo and IsEqual
    // copy and compare them.
    template <class V>
    static void Unlisted(V& v) {
        TCodeBaseObj::Unlisted(v);
        v(&TCodeStrObj::strKind_, "strKind_");
        v(&TCodeStrObj::text_, "text_");
    }

  private:
    std::uint8_t strKind_ = StrKind::TextRun;
    TCodeText text_;
};

// A named text: a font name or a placeholder of the document. StrKind is 1.
class TCodeTxtObj : public TCodeStrObj {
  public:
    LYRO_STORED_CLASS(TCodeTxtObj, 2070)
    TCodeTxtObj() : TCodeStrObj(StrKind::NamedText, "") {}
    TCodeTxtObj(std::uint8_t txtKind, std::string text)
        : TCodeStrObj(StrKind::NamedText, std::move(text)), TxtKind(txtKind) {}
    std::string GetDescription() const override;  // "<FONTNAME:Arial>"
    void AssignTo(TObjBase& dest) const override;
    bool IsEqual(const TObjBase* other) const override;

    std::uint8_t TxtKind = 0;
};

// A cell text wrapped into several lines (segments) joined by Separator, with the width of
// every line and the largest ascent and descent of them (centimetres). The segment count and
// the widths are fixed when the object is made from its text.
class TCodeWrapObj : public TFielded<TCodeWrapObj, TCodeStrObj> {
  public:
    LYRO_STORED_CLASS(TCodeWrapObj, 2080)
    static constexpr unsigned kDumps = fields::kDumpNone;
    TCodeWrapObj() : TCodeWrapObj("") {}
    explicit TCodeWrapObj(std::string text);
    template <class Vis>
    static void Fields(Vis& v) {
        using T = TCodeWrapObj;
        v(fields::Field<printfields::CChar>(&T::separator_, "Separator"));
        v(fields::Field<printfields::CSingle>(&T::MaxDescent, "MaxDescent"));
        v(fields::Field<printfields::CSingle>(&T::MaxAscent, "MaxAscent"));
        v(fields::Field<fields::CValueList<fields::CInt32, printfields::CSingle>>(&T::widths_,
                                                                                  "Widths"));
    }

    char Separator() const { return separator_; }
    // 1 + the number of separators in the text (any number: a wide count, never cut to a byte).
    int SegmentCount() const { return static_cast<int>(widths_.size()); }
    // Line index (from 0) of the text; empty below 0 or beyond the last one.
    std::string Segment(int index) const;
    // Stored width of line index; 0 when index is outside the count.
    float SegmentWidth(int index) const;
    // Ignored when index is outside the count.
    void SetSegmentWidth(int index, float width);

    std::string GetDescription() const override;  // "<WRAP:" + the text run's description + ">"

    float MaxDescent = 0;
    float MaxAscent = 0;

  private:
    char separator_ = CellLineBreakChar;
    std::vector<float> widths_;
};

// The measured metrics of a line (centimetres), kept in the line's special objects.
class TCodeWrap0Obj : public TCodeBaseObj {
  public:
    LYRO_STORED_CLASS(TCodeWrap0Obj, 2081)
    std::string GetDescription() const override;  // "<WRAP0:<TCodeWrap0Obj:2081>:   0,000,...>"
    void AssignTo(TObjBase& dest) const override;
    bool IsEqual(const TObjBase* other) const override;
    void DumpToText(std::ostream& f, int indent) const override;

    float LineHeight = 0;
    float BaseLinePos = 0;  // from the line top to the baseline
    float MaxDescent = 0;
    float MaxAscent = 0;
};

// One-row rule override for a run of cells of a table line: positions Top, Center and Bot,
// each None (no change), Sing (single rule) or Dobb (double rule).
class TCellLineObj : public TCodeBaseObj {
  public:
    LYRO_STORED_CLASS(TCellLineObj, 2110)
    enum Pos { Top, Center, Bot };
    enum Rule : std::uint8_t { None, Sing, Dobb };

    std::string GetDescription() const override { return "<CellLine>"; }
    void AssignTo(TObjBase& dest) const override;
    bool IsEqual(const TObjBase* other) const override;
    void DumpToText(std::ostream& f, int indent) const override;

    std::int32_t FirstColl = 1;  // first cell, counted from 1
    std::int32_t NrOfColls = 1;
    std::uint8_t CellLineArr[3] = {None, None, None};
};

// The common store of the small codes that rows repeat by the thousand: the switch and value
// codes (font size, style, colour, cell boundaries, table mode, tab, spacing and margins) and
// the font names. A
// document's lines hold these as shared codes instead of one object each; the store keeps one
// object per class, kind and value for the life of the program (at most a few thousand; past
// that an owned code is made).
TCodePtr SharedCode(const TCodeSingObj& code);
TCodePtr SharedCode(const TCodeIntegerObj& code);
TCodePtr SharedCode(const TCodeLongIntObj& code);
TCodePtr SharedCode(const TCodeBooleanObj& code);
TCodePtr SharedCode(const TCodeDoubleObj& code);
TCodePtr SharedCode(const TCodeTxtObj& code);  // shared for FONTNAME only
// The shared code of the given number (TCodeBaseObj::SharedNumber), made earlier by SharedCode.
namespace sharedcodes {
extern TCodeBaseObj* Numbered[];  // filled by the store, never moved
}
inline TCodeBaseObj* SharedCodeAt(std::uint16_t number) {
    return sharedcodes::Numbered[number];
}

// Dump helpers shared by the elements: indent blanks, then the value written into the label
// from column 20 (OverlayStr), or right after a label that reaches column 20; amounts with width 8
// and 3 decimals.
void DumpValue(std::ostream& f, int indent, std::string_view label, std::string_view value);
std::string DumpAmount(double value);

LYRO_FIELDED_EXTERN(TCodeIntegerObj);
LYRO_FIELDED_EXTERN(TCodeLongIntObj);
LYRO_FIELDED_EXTERN(TCodeDoubleObj);
LYRO_FIELDED_EXTERN(TCodeBooleanObj);
LYRO_FIELDED_EXTERN(TCodeWrapObj);

}  // namespace lyro
