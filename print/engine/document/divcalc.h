#pragma once
// The finishing passes of a print document (empty pages, merged texts) and the wrapping of
// table cell texts into lines that fit their cells.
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
    // The lines of one text for a width in cm, measured with the document's font in force.
    std::vector<TWrappedLine> WrapText(TDocuObj& document, const std::string& text, bool noWrap,
                                       double width, bool& numberCheck) const;
};

}  // namespace lyro
