#pragma once
// The table component: edits the print document's current table definition column by column.
// Each column is a TSingCell; writing through one changes the bound table's cell and marks the
// table changed, so the print component inserts the changed definition with its next build
// call. The component is re-bound to the document's table at every job start and around a
// table-head definition; column objects taken before a re-bind are detached: they read 0 or
// false and write nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "print/engine/prtglo.h"

namespace lyro {

class TTableObj;
class TCellObj;
class TTablePrint;
class TProgPrint;

class TSingCell {
  public:
    explicit TSingCell(TTablePrint* owner, int index = -1) : owner_(owner), index_(index) {}

    // Justification: 0 LeftCell, 1 CenterCell, 2 RightCell, 3 DecimCell; any other value 0.
    void SetCellTyp(std::uint8_t typ);
    double GetWidth() const;
    void SetWidth(double width);  // negative stored as 0
    void SetLMargin(double m);
    void SetRMargin(double m);
    void SetTopLinW(std::int32_t w);
    void SetBotLinW(std::int32_t w);
    void SetLeftLinW(std::int32_t w);
    void SetRightLinW(std::int32_t w);
    void SetShadeColor(std::int32_t c);
    bool GetAutowidth() const;
    void SetAutowidth(bool on);
    void SetClipText(bool on);
    void SetCellWrapOn(bool on);
    void SetSecondBotLine(double gap);
    // The leader fill; these three do not mark the table changed.
    void SetFillChar(char c);
    void SetFillSpaces(std::uint8_t n);
    void SetFillOn(bool on);

    // Still in its component's column list.
    bool Attached() const { return owner_ != nullptr; }

  private:
    friend class TTablePrint;
    // The bound table's cell at this column (appending cells up to it); nullptr when detached
    // or no table is bound.
    TCellObj* Target() const;
    const TCellObj* Peek() const;
    void Changed() const;
    template <class F>
    void Write(F f, bool mark = true);

    TTablePrint* owner_;
    int index_;  // the column in the owner's list; the owner keeps it up to date
};

using TTableCode1Event =
    std::function<void(TTablePrint& sender, std::uint8_t mode, std::string& codeStr)>;

class TTablePrint : public TTablePrint0 {
  public:
    TTablePrint() = default;
    ~TTablePrint() override;
    TTablePrint(const TTablePrint&) = delete;
    TTablePrint& operator=(const TTablePrint&) = delete;

    // Frees the column objects, makes one per cell of table and binds it (nullptr: unbound).
    void Bind(TTableObj* table);
    TTableObj* BoundTable() const { return table_; }
    // The column object at index, creating the missing ones up to it (at least the first);
    // marks the table changed when it created any. A negative index gives a detached object.
    std::shared_ptr<TSingCell> Cell(int index);
    int ColumnObjects() const { return static_cast<int>(cells_.size()); }

    void SetTableHeight(double height);  // 0: height from the contents; marks changed
    void FitToWidth(double available);   // no mark
    int ColumnCount() const;             // cells of the bound table (0 unbound)

    // These need the print component; without one they do nothing (false).
    void BeginTableHead();
    void EndTableHead();
    void BeginCell(std::int32_t index);
    void EndCell();
    void AddTableUserCode(bool isCode1, const std::string& name);
    bool DeleteColumn(int index);
    void ClearColumns();

    TTableCode1Event OnGetTableCode1;

    // The print component (back link), or nullptr.
    TProgPrint* Print() const;
    void MarkChanged();

  private:
    friend class TSingCell;
    void DetachAll();
    // A new column object for the next place in the column list.
    void AppendColumnObject();

    TTableObj* table_ = nullptr;
    std::vector<std::shared_ptr<TSingCell>> cells_;
    // Column objects nobody else held when they left the list, for the next ones to make.
    std::vector<std::shared_ptr<TSingCell>> spareColumns_;
};

}  // namespace lyro
