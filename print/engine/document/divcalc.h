#pragma once
// The finishing passes of a print document (empty pages, merged texts) and the wrapping of
// table cell texts into lines that fit their cells.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "print/engine/elements/line.h"
#include "print/engine/elements/table.h"

namespace lyro {

class TDocuObj;

// Process-wide switches: no page break on a page that shows nothing; every cell of a wrapped
// row gets as many lines as the tallest (blank ones). Both false at start.
extern bool SuppressEmptyPages;
extern bool PadCellLines;
// An invisible hyphenation point inside a cell text; a line broken there ends with "-".
inline constexpr const char* SoftHyphenMarker = "//";

// One wrapped line and its width in cm.
struct TWrappedLine {
    std::string Text;
    float Width = 0;
};

// The wrap record of one cell of a line being wrapped.
struct TWrapRecObj {
    int Cell = -1;
    int CodeIndex = -1;
    std::vector<TWrappedLine> Lines;
    double Ascent = 0, Descent = 0;
    bool NumberOverflow = false;
};

class TDivCalcObj {
  public:
    // Merges every run of neighbouring plain texts of every part of every page.
    void MergeAdjacentTexts(TDocuObj& document) const;
    // Pages at the end whose body is empty, up to the first that is not; 0 below two pages.
    int TrailingEmptyPages(const TDocuObj& document) const;
    bool IsPageEmpty(const TPageObj& page) const;
    // No plain or wrapped text or picture before the line's first table-head marker or TBLHEAD
    // code.
    bool IsLineEmpty(const TLineObj& line) const;
    // No plain or named text code.
    bool HasNoText(const TLineObj& line) const;

    // A replacement for a table row whose cells need wrapping (or whose numbers overflow);
    // nullptr when nothing changes.
    std::unique_ptr<TLineObj> WrapTableLine(TDocuObj& document, const TLineObj& line,
                                            bool& numberOverflow, TTableObj* table) const;
    // The same wrapping done on the row itself, only the wrapped cell codes being replaced:
    // true when the row needs it. With apply false the row is only measured (numberOverflow
    // is still set) and stays as it is.
    bool WrapTableLineInPlace(TDocuObj& document, TLineObj& line, bool& numberOverflow,
                              TTableObj* table, bool apply = true) const;
    // The lines of one text for a width in cm, measured with the document's font in force.
    std::vector<TWrappedLine> WrapText(TDocuObj& document, const std::string& text, bool noWrap,
                                       double width, bool& numberCheck) const;

  private:
    // What wrapping a row needs: each cell's lines, the table in force at the row's end, the
    // most lines of a cell and whether a number overflows its cell.
    struct TWrapPlan {
        std::vector<TWrapRecObj> Records;
        TTableObj* InForce = nullptr;
        std::size_t MaxLines = 0;
        bool NumberOverflow = false;
        bool Changes() const { return MaxLines > 1 || NumberOverflow; }
    };
    TWrapPlan PlanTableLine(TDocuObj& document, const TLineObj& line, TTableObj* table) const;
    // Puts the wrapped cell codes of a plan into target (the row or a copy of it).
    void ApplyPlan(TDocuObj& document, TWrapPlan& plan, TLineObj& target) const;
};

}  // namespace lyro
