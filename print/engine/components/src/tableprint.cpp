// The table component and its column objects.
#include "print/engine/components/tableprint.h"

#include <algorithm>

#include "print/engine/components/progprint.h"
#include "print/engine/elements/table.h"

namespace lyro {

// --- TSingCell ---------------------------------------------------------------------------

TCellObj* TSingCell::Target() const {
    // The index is tested before the cast: -1 as a 16-bit unsigned value is 65535, and GetCell
    // appends cells up to the index it is given.
    if (!owner_ || !owner_->table_ || index_ < 0) return nullptr;
    return &owner_->table_->GetCell(static_cast<std::uint16_t>(index_));
}

// Getters take this path instead of Target(), whose GetCell appends missing cells. On nullptr they
// answer 0 or false.
const TCellObj* TSingCell::Peek() const {
    if (!owner_ || !owner_->table_ || index_ < 0) return nullptr;
    return owner_->table_->CellAt(index_);
}

void TSingCell::Changed() const {
    if (owner_) owner_->MarkChanged();
}

template <class F>
void TSingCell::Write(F f, bool mark) {
    // A detached or unbound column returns before the mark, so a write that changed no cell does
    // not cause the table to be inserted.
    TCellObj* c = Target();
    if (!c) return;
    f(*c);
    if (mark) Changed();
}

void TSingCell::SetCellTyp(std::uint8_t typ) {
    Write([&](TCellObj& c) { c.SetCellTyp(typ); });
}
double TSingCell::GetWidth() const {
    const TCellObj* c = Peek();
    return c ? c->GetWidth() : 0.0;
}
void TSingCell::SetWidth(double width) {
    Write([&](TCellObj& c) { c.SetWidth(static_cast<float>(width)); });
}
void TSingCell::SetLMargin(double m) {
    Write([&](TCellObj& c) { c.SetLMargin(static_cast<float>(m)); });
}
void TSingCell::SetRMargin(double m) {
    Write([&](TCellObj& c) { c.SetRMargin(static_cast<float>(m)); });
}
void TSingCell::SetTopLinW(std::int32_t w) {
    Write([&](TCellObj& c) { c.SetTopLinW(w); });
}
void TSingCell::SetBotLinW(std::int32_t w) {
    Write([&](TCellObj& c) { c.SetBotLinW(w); });
}
void TSingCell::SetLeftLinW(std::int32_t w) {
    Write([&](TCellObj& c) { c.SetLeftLinW(w); });
}
void TSingCell::SetRightLinW(std::int32_t w) {
    Write([&](TCellObj& c) { c.SetRightLinW(w); });
}
void TSingCell::SetShadeColor(std::int32_t color) {
    Write([&](TCellObj& c) { c.SetShadeColor(color); });
}
bool TSingCell::GetAutowidth() const {
    const TCellObj* c = Peek();
    return c ? c->GetAutowidth() : false;
}
void TSingCell::SetAutowidth(bool on) {
    Write([&](TCellObj& c) { c.SetAutowidth(on); });
}
void TSingCell::SetClipText(bool on) {
    Write([&](TCellObj& c) { c.SetClipText(on); });
}
void TSingCell::SetCellWrapOn(bool on) {
    Write([&](TCellObj& c) { c.SetCellWrapOn(on); });
}
void TSingCell::SetSecondBotLine(double gap) {
    Write([&](TCellObj& c) { c.SetSecondBotLine(gap); });
}
// The fill setters pass false for mark: their values sit in the bound table and reach the document
// together with the next change that does mark it.
void TSingCell::SetFillChar(char ch) {
    Write([&](TCellObj& c) { c.SetFillChar(ch); }, false);
}
void TSingCell::SetFillSpaces(std::uint8_t n) {
    Write([&](TCellObj& c) { c.SetFillSpaces(n); }, false);
}
void TSingCell::SetFillOn(bool on) {
    Write([&](TCellObj& c) { c.SetFillOn(on); }, false);
}

// --- TTablePrint -------------------------------------------------------------------------

TTablePrint::~TTablePrint() {
    DetachAll();
    // The print component may have been given another table meanwhile, so its link is cleared only
    // when it still points here.
    if (TProgPrint* p = Print(); p && p->Table() == this) p->SetTable(nullptr);
}

// The cast is unchecked: ProgPrint must be null or point to a TProgPrint.
TProgPrint* TTablePrint::Print() const {
    return static_cast<TProgPrint*>(ProgPrint);
}

void TTablePrint::MarkChanged() {
    if (TProgPrint* p = Print()) p->TableChanged = true;
}

void TTablePrint::DetachAll() {
    for (auto& c : cells_) {
        // Each object loses its index, but a spare keeps owner_, as only this component will use
        // it again. An object held elsewhere loses its owner too, so its holder can no longer
        // reach the table.
        c->index_ = -1;
        // An object only this list holds can serve again: nobody can tell it from a new one.
        if (c.use_count() == 1)
            spareColumns_.push_back(std::move(c));
        else
            c->owner_ = nullptr;
    }
    // Entries moved to the spares are null pointers by now, so the list is emptied before anything
    // can read it.
    cells_.clear();
}

void TTablePrint::AppendColumnObject() {
    // The size before the append is the new column's place: with two columns in the list the new
    // one gets index 2. A spare still has its owner_, so only the index has to be set.
    const int index = static_cast<int>(cells_.size());
    if (spareColumns_.empty()) {
        cells_.push_back(std::make_shared<TSingCell>(this, index));
        return;
    }
    cells_.push_back(std::move(spareColumns_.back()));
    spareColumns_.pop_back();
    cells_.back()->index_ = index;
}

void TTablePrint::Bind(TTableObj* table) {
    // A column object kept by a caller stays detached even when the same table is bound again. The
    // table is not owned here and has to outlive the binding.
    DetachAll();
    table_ = table;
    if (!table_) return;
    for (int i = 0; i < table_->CellCount(); ++i) AppendColumnObject();
}

// Only column objects are made here; the table's cells appear when something is written through
// them. On an empty list Cell(3) makes objects 0 to 3 and marks once. A negative index on an empty
// list still creates the first object and marks the table.
std::shared_ptr<TSingCell> TTablePrint::Cell(int index) {
    bool created = false;
    if (cells_.empty()) {
        AppendColumnObject();
        created = true;
    }
    while (index >= static_cast<int>(cells_.size())) {
        AppendColumnObject();
        created = true;
    }
    if (created) MarkChanged();
    if (index < 0) return std::make_shared<TSingCell>(nullptr);
    return cells_[index];
}

void TTablePrint::SetTableHeight(double height) {
    if (!table_) return;
    table_->SetTableHeight(height);
    MarkChanged();
}

void TTablePrint::FitToWidth(double available) {
    if (table_) table_->FitToWidth(available);
}

int TTablePrint::ColumnCount() const {
    return table_ ? table_->CellCount() : 0;
}

void TTablePrint::BeginTableHead() {
    TProgPrint* p = Print();
    if (!p) return;
    // A change to the old table goes out before the head starts, because the re-bind below
    // replaces the table it was made in. Table is read only after the document has begun the head,
    // so the columns bind to the definition now in force.
    p->FlushPendingDefs();
    p->Document().BeginTableHeadDef();
    Bind(p->Document().Table);
}

void TTablePrint::EndTableHead() {
    TProgPrint* p = Print();
    if (!p) return;
    p->FlushPendingDefs();
    p->Document().EndTableHeadDef();
    Bind(p->Document().Table);
}

void TTablePrint::BeginCell(std::int32_t index) {
    TProgPrint* p = Print();
    if (!p) return;
    // The changed definition has to precede the cell code in the line, since the cell is laid out
    // by it.
    p->FlushPendingDefs();
    p->Document().BeginCell(index);
}

void TTablePrint::EndCell() {
    TProgPrint* p = Print();
    if (!p) return;
    p->FlushPendingDefs();
    p->Document().EndCell();
}

void TTablePrint::AddTableUserCode(bool isCode1, const std::string& name) {
    TProgPrint* p = Print();
    if (!p) return;
    p->FlushPendingDefs();
    p->Document().AddTableUserCode(isCode1, name);
}

bool TTablePrint::DeleteColumn(int index) {
    // The limit is the number of cells, not of column objects: a column that was created but never
    // written to may have no cell yet, and then the result is false.
    if (!Print() || !table_ || index < 0 || index >= table_->CellCount()) return false;
    // The cell goes first; if the table refuses, the column list is left as it was.
    if (!table_->DeleteCell(static_cast<std::uint16_t>(index))) return false;
    if (index < static_cast<int>(cells_.size())) {
        cells_[index]->owner_ = nullptr;
        cells_[index]->index_ = -1;
        cells_.erase(cells_.begin() + index);
        // Later columns move down with their cells: after deleting 0 of three, the objects at 1
        // and 2 get 0 and 1 and go on naming the same cells.
        for (std::size_t i = static_cast<std::size_t>(index); i < cells_.size(); ++i)
            cells_[i]->index_ = static_cast<int>(i);
    }
    MarkChanged();
    return true;
}

void TTablePrint::ClearColumns() {
    // Without a print component even the bound table keeps its cells. With one, the column objects
    // are dropped and the mark is set even when no table is bound.
    if (!Print()) return;
    if (table_) table_->DeleteAllCells();
    // The column objects name no cell any more.
    DetachAll();
    MarkChanged();
}

}  // namespace lyro
