#pragma once
// A table of the print engine: one row template, an ordered list of cells. A document keeps
// a current table and puts it in a line as a code; the table lines that follow put their text
// into its cells. The table measures its cells through the job's unit mapping, computes the
// metrics of a row, fits itself to the page width and draws one row's rules and shading.
//
// Lengths are centimetres (Singles in the cells), positions on the canvas device pixels.
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "print/engine/elements/cell.h"
#include "print/engine/elements/poscode.h"
#include "print/engine/prtglo.h"  // EPrtTableWidth

namespace lyro {

class TTransObj;
class TDocuObj;
class TLineObj;
struct CanvasRect;

// One region: a fixed height and the two margin settings, each a (set, value) pair. Region 0
// is the body ("Reg_Body"); only its TableHeight is used. The values come first and the marks
// after them, so that the record packs into 20 bytes (every row of a report holds a table).
struct TTableRegion {
    float TableHeight = 0;
    float TableLMargin = 0;
    float TableRMargin = 0;
    float Spare = 0;
    bool TableHeightCalled = false;
    bool TableLMarginCalled = false;
    bool TableRMarginCalled = false;
    bool SpareCalled = false;
    bool operator==(const TTableRegion&) const = default;
};

// Row height and baseline (from the row top), cm.
struct TRowMetrics {
    double Height = 0;
    double Baseline = 0;
};

class TCodeWrapObj;

class TTableObj : public TPosCodeObj {
  public:
    LYRO_STORED_CLASS(TTableObj, 2240)

    float CellLineFact = 0.05f;  // between wrapped lines of a cell, fraction of the line height
    float CellUpFact = 0.1f;     // above the text of a row
    float CellDownFact = 0.1f;   // below the text of a row

    // The unit mapping (not owned); the document sets it before the first cell is measured.
    // Without one the pixel fields stay 0 and a row draws nothing.
    void SetMapping(const TTransObj* mapping);
    const TTransObj* Mapping() const { return mapping_; }
    void SetDocument(TDocuObj* document) { document_ = document; }  // back reference, not owned
    TDocuObj* Document() const { return document_; }

    const TTableRegion& Region(int index) const { return regions_[index & 1]; }
    TTableRegion& Region(int index) { return regions_[index & 1]; }
    std::uint8_t RegionIndex() const { return regionIndex_; }

    int CellCount() const { return static_cast<int>(Cells().size()); }
    // The cell at index; an empty table first gets a default cell, an index beyond the last
    // cell appends copies of the last cell's fields until it exists.
    TCellObj& GetCell(std::uint16_t index) {
        // Every setter of a column comes here: an existing cell of this table's own list
        // is answered at once.
        if (cells_ && index < cells_->size() && cells_.use_count() == 1) return *(*cells_)[index];
        return ExtendToCell(index);
    }
    const TCellObj* CellAt(int index) const;      // nullptr out of range
    int AddCell(std::unique_ptr<TCellObj> cell);  // its index
    bool DeleteCell(std::uint16_t index);         // false beyond the last cell
    void DeleteAllCells();                        // as DeleteCell(0) until none is left
    double TotalWidth() const;
    // Tables with the same cells may hold them once: this table takes other's cells when
    // they are the same (every field, all plain cells) and answers whether both now hold the
    // same cells. They share them until either changes a cell; what each shows is unchanged.
    // A copy (AssignTo) has cells of its own.
    bool ShareCellsWith(const TTableObj& other);
    bool SharesCellsWith(const TTableObj& other) const { return cells_ && cells_ == other.cells_; }
    // The copy Clone makes, holding model's cells when they are the same as this table's (as
    // ShareCellsWith tells), so that none is copied; nullptr when they are not.
    std::unique_ptr<TTableObj> CloneSharingCells(const TTableObj& model) const;

    // Cells' pixel sizes and left edges; run after every change of the cells, a width or the
    // table height.
    void RecalcGeometry();
    // |height| below 0.001 clears the selected region's fixed height and nothing else;
    // otherwise sets it and, for region 0, every cell's Height.
    void SetTableHeight(double height);
    double GetTableHeight() const;
    // Scales the autowidth cells so that the total becomes available (see the source).
    void FitToWidth(double available);
    // Neighbours both ruled between them keep one rule, the wider, in the left cell; returns
    // the number of merged pairs.
    int MergeVerticalRules();

    TRowMetrics RowMetrics(double ascent, double descent, bool useFixedHeight) const;
    TRowMetrics RowMetricsWrapped(bool useFixedHeight, const TLineObj& line, double ascent,
                                  double descent) const;
    // Baseline of wrapped line i (1..SegmentCount) when the last one sits on lastBaseline;
    // false for i outside the segments.
    bool SegmentBaseline(const TCodeWrapObj& wrap, int i, double lastBaseline,
                         double& baseline) const;

    // The pixel rectangle of cell index in a row at (top, left) cm, snapped to prevBottom and
    // to the previous cell's right edge; false without cells or for an index outside them.
    bool CellRect(int index, int prevBottom, double rowHeight, double top, double left,
                  CanvasRect& rect) const;
    // Draws one row's shading, rules and one-row rules on the mapping's canvas; returns the
    // number of rule segments drawn (0 without cells).
    int DrawRow(double rowHeight, double top, double left);

    std::string GetDescription() const override { return "<Table Object>"; }
    // Raises EPrtTableWidth "CellError: i=" + index for a list entry that is not exactly a cell.
    void AssignTo(TObjBase& dest) const override;
    bool IsEqual(const TObjBase* other) const override;
    void DumpToText(std::ostream& f, int indent) const override;

  protected:
    using CellVec = std::vector<std::unique_ptr<TCellObj>>;
    // For tests of the copy's check: the raw cell list (this table's own).
    CellVec& CellList() { return OwnCells(); }

  private:
    // The cells to read, and the cells to change: a list shared with other copies is first
    // copied for this table alone.
    const CellVec& Cells() const;
    CellVec& OwnCells();
    TCellObj& ExtendToCell(std::uint16_t index);  // GetCell beyond its quick answer
    // Every cell plain and equal to other's, other holding a cell list.
    bool SameCellsAs(const TTableObj& other) const;
    // What AssignTo copies besides the cells.
    void AssignAllButCells(TTableObj& d) const;

    TTableRegion regions_[2];
    std::uint8_t regionIndex_ = 0;
    std::shared_ptr<CellVec> cells_;  // nullptr: no cells
    const TTransObj* mapping_ = nullptr;
    TDocuObj* document_ = nullptr;
};

// The engine-wide state of table drawing, shared by every table and document of the process.
struct TTableDrawState {
    bool RulesOn = true;    // rules and shading are drawn only while on (TBLLINESON codes)
    int LastRowBottom = 0;  // bottom pixel of the last drawn row
    struct CommonBottom {
        bool Present = false;
        int Left = 0, Row = 0, Length = 0, Width = 0;
    } LastCommonBottom;  // the last common bottom rule drawn
};
TTableDrawState& TableDrawState();
// A new document job: forgets the last row and the last common bottom rule.
void ResetTableDrawJob();
// Back to the state at program start; registered with ResetPrintEngineForTesting.
void ResetTableDrawStateForTesting();

}  // namespace lyro
