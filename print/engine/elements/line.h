#pragma once
// A line of a print document (its metrics and its codes, in output order) and a page (its
// height and its lines). Lines and pages own what they hold; clones are deep copies, except
// that a shared code (codes.h) is held again rather than copied.
//
// Indices count from 0 and are 16-bit unsigned, as the document builder passes them: an index
// outside the list never raises; getters give nullptr, setters are ignored and deletions
// answer true. An element taken out of a line or page comes back as a std::unique_ptr.
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "print/engine/elements/codes.h"
#include "print/engine/elements/linecodes.h"
#include "store/objstream/objlist.h"

namespace lyro {

// The field block of a line: copied and compared as a whole.
struct TLineFields {
    std::uint16_t System = 0;  // dumped; nothing sets it
    double PosFromTop = 0;     // baseline from the top of the page body, cm
    double Height_Line = 0;    // cm; a line of height 0 is not drawn
    double MaxDescent = 0;
    double LineSpace = 0;  // the line spacing in force when the line was built
    bool HasLineSpaceCode = false;
    bool HasTabCode = false;
    bool HasTableCode = false;
    bool IsTableOn = false;  // a table row
    double LineTop = 0;      // from the line's top to its baseline, cm
    bool operator==(const TLineFields&) const = default;
};

class TLineObj : public TCodeBaseObj, public TLineFields {
  public:
    LYRO_STORED_CLASS(TLineObj, 2090)
    // A line owns its codes, except the shared ones of the common store (codes.h).
    using CodePtr = TCodePtr;
    using CodeList = TCodeList;

    // CODELIST: the codes in output order (held compactly: see linecodes.h).
    int CodeCount() const { return static_cast<int>(codes_.size()); }
    const TLineCodes& Codes() const { return codes_; }
    TCodeBaseObj* GetCode(std::uint16_t index) const;
    // Replaces the code at index and hands the old one back; out of range the line is
    // unchanged and the given code comes back.
    CodePtr PutCode(std::uint16_t index, CodePtr code);
    int AddCode(CodePtr code) {  // the new code's index
        codes_.push_back(std::move(code));
        return CodeCount() - 1;
    }
    // Room only: for count codes, own of them the line's own codes (not shared).
    void ReserveCodes(int count, int own = 0) {
        codes_.reserve(static_cast<std::size_t>(count), static_cast<std::size_t>(own));
    }
    int OwnCodeCount() const { return static_cast<int>(codes_.own_count()); }
    // Inserts at index (before) or index + 1 (not before) when index is below the count, else
    // appends. Always false.
    bool InsertCode(std::uint16_t index, CodePtr code, bool before);
    // True (line unchanged) when index is beyond the last code; else removes the code, frees it
    // or, when removed is given, hands it over, and answers false.
    bool DeleteCode(std::uint16_t index, CodePtr* removed = nullptr);
    // Clones of the codes of a list or of another line (this one too), inserted in their
    // order at index (before) or index + 1, or appended when index is not below the count.
    bool InsertCodes(const CodeList& codes, std::uint16_t index, bool before);
    bool InsertCodes(const TLineCodes& codes, std::uint16_t index, bool before);
    // The same with a list the line may take over: its codes move in, uncloned.
    bool InsertCodes(CodeList&& codes, std::uint16_t index, bool before);
    bool InsertLineCodes(const TLineObj& line, std::uint16_t index, bool before);
    void AppendLineCodes(const TLineObj& line);
    // Empties CODELIST; the codes come back (dropping the result frees them).
    CodeList ClearCodes();

    // THEOBJ: one further owned object of the line.
    TObjBase* TheObj() const { return theObj_.get(); }
    void SetTheObj(std::unique_ptr<TObjBase> obj) { theObj_ = std::move(obj); }

    // SPECOBJLIST: the measured metrics (TCodeWrap0Obj) and the settings markers.
    TObjList& SpecObjList() { return specObjs_; }
    const TObjList& SpecObjList() const { return specObjs_; }
    TObjBase* GetSpecial(int index) const;  // nullptr out of range
    // Index in SPECOBJLIST of the first element exactly of class TCodeWrap0Obj, -1 when none.
    int FindLineMetrics() const;

    std::string GetDescription() const override;  // "<LINE:" + the codes' descriptions + ">"
    void AssignTo(TObjBase& dest) const override;
    bool IsEqual(const TObjBase* other) const override;
    bool ContainsText(const std::string& text, bool matchCase) const override;
    void DumpToText(std::ostream& f, int indent) const override;

  private:
    std::size_t InsertAt(std::uint16_t index, bool before) const;

    TLineCodes codes_;
    std::unique_ptr<TObjBase> theObj_;
    TObjList specObjs_;
};

class TPageObj : public TCodeBaseObj {
  public:
    LYRO_STORED_CLASS(TPageObj, 2100)
    using LinePtr = std::unique_ptr<TLineObj>;

    TPageObj();  // holds one new empty line

    double Height_Page = 0;

    // A new page with the same height and a clone of every line, in order.
    std::unique_ptr<TPageObj> CopyPage() const;

    int LineCount() const { return static_cast<int>(lines_.size()); }
    const std::vector<LinePtr>& Lines() const { return lines_; }
    TLineObj* GetLine(std::uint16_t index) const;  // nullptr out of range
    // Replaces the line at index and hands the old one back; out of range the page is
    // unchanged and the given line comes back.
    LinePtr PutLine(std::uint16_t index, LinePtr line);
    TLineObj* LastLine() const;  // nullptr for an empty page
    int NewLine();               // appends a new empty line; its index
    int AddLine(LinePtr line);   // its index
    // True (page unchanged) when index is beyond the last line; else removes the line, frees
    // it or, when removed is given, hands it over, and answers false.
    bool DeleteLine(std::uint16_t index, LinePtr* removed = nullptr);

    void AssignTo(TObjBase& dest) const override;  // the height and clones of the lines
    bool IsEqual(const TObjBase* other) const override;
    void DumpToText(std::ostream& f, int indent) const override { DumpPage(f, indent); }
    void DumpPage(std::ostream& f, int indent) const;

  private:
    std::vector<LinePtr> lines_;
};

}  // namespace lyro
