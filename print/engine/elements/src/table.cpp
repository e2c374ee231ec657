#include "print/engine/elements/table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

#include "print/engine/canvas.h"
#include "print/engine/elements/line.h"
#include "print/engine/transobj.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

// Two pixel values closer than this are taken as one edge.
constexpr int kSnap = 4;
int Snap(int value, int reference) {
    return std::abs(value - reference) <= kSnap ? reference : value;
}

// Below this a second bottom rule is not drawn.
constexpr double kNoSecondBotLine = 0.0001;

// Plain cells of tables cleared all at once, kept for the cells tables append next: a table
// component clears and refills its table for every row. Shared by the tables (each row's
// table copy stays as small as it was), bounded, and used by the print engine's one thread.
constexpr std::size_t kSpareCellsMax = 256;
std::vector<std::unique_ptr<TCellObj>>& SpareCells() {
    static std::vector<std::unique_ptr<TCellObj>> spare;
    return spare;
}

// Drawing one table row: the pen of the row's rules on the canvas, the canvas state it
// restores, and the number of rule segments drawn.
class RowPen {
  public:
    explicit RowPen(Canvas& canvas)
        : canvas_(canvas),
          savedPen_(canvas.Pen()),
          savedPos_(canvas.PenPos()),
          savedBrush_(canvas.Brush()) {}
    void Color(std::int32_t color) {
        CanvasPen pen = canvas_.Pen();
        pen.color = static_cast<std::uint32_t>(color);
        canvas_.SetPen(pen);
    }
    void Width(int width) {
        CanvasPen pen = canvas_.Pen();
        pen.width = width;
        canvas_.SetPen(pen);
    }
    void Line(int x1, int y1, int x2, int y2) {
        canvas_.MoveTo(x1, y1);
        canvas_.LineTo(x2, y2);
        ++segments_;
    }
    void Shade(std::int32_t color, const CanvasRect& rect) {
        canvas_.SetBrush({BrushStyle::Solid, static_cast<std::uint32_t>(color)});
        canvas_.FillRect(rect);
    }
    // The pen, its position and the brush as they were before the row.
    void Restore() {
        canvas_.SetPen(savedPen_);
        canvas_.MoveTo(savedPos_.x, savedPos_.y);
        canvas_.SetBrush(savedBrush_);
    }
    int Segments() const { return segments_; }

  private:
    Canvas& canvas_;
    const CanvasPen savedPen_;
    const CanvasPoint savedPos_;
    const CanvasBrush savedBrush_;
    int segments_ = 0;
};

// A row's top, snapped to the bottom of the row before, and its bottom from the unsnapped top.
struct RowEdges {
    int Top, Bottom;
};
RowEdges RowEdgesOf(const TTransObj& mapping, double height, double top, int lastRowBottom) {
    const int y = mapping.YToDevice(top);
    return {Snap(y, lastRowBottom), y + mapping.HeightToDevice(height) - 1};
}

// A cell's pixels in its row, or the whole row's span.
struct CellEdges {
    int Left, Top, Right, Bottom;
};

// The widths of the top and bottom rules every cell of a row has alike; 0 where they differ.
struct CommonRules {
    int Top, Bot;
};
CommonRules CommonRulesOf(const std::vector<std::unique_ptr<TCellObj>>& cells) {
    CommonRules common{cells.front()->Fields().TopLinW, cells.front()->Fields().BotLinW};
    for (const auto& c : cells) {
        if (c->Fields().TopLinW != common.Top) common.Top = 0;
        if (c->Fields().BotLinW != common.Bot) common.Bot = 0;
    }
    return common;
}

// A cell's shading and its own rules: the top and bottom rules only where the row has none in
// common or the cell is shaded (its shading would cover them).
void DrawCellRules(RowPen& pen, const TTransObj& mapping, const TCellFields& f, const CellEdges& e,
                   CommonRules common) {
    const bool shaded = f.ShadeColor != kNoShade;
    if (shaded) pen.Shade(f.ShadeColor, {e.Left, e.Top + 2, e.Right, e.Bottom + 2});
    if ((common.Top == 0 || shaded) && f.TopLinW > 0) {
        pen.Width(f.TopLinW);
        pen.Line(e.Left, e.Top, e.Right, e.Top);
    }
    if ((common.Bot == 0 || shaded) && (f.BotLinW > 0 || f.SecondBotLine > kNoSecondBotLine)) {
        pen.Width(f.BotLinW);
        pen.Line(e.Left, e.Bottom, e.Right, e.Bottom);
        if (f.SecondBotLine > kNoSecondBotLine) {
            const int d = mapping.HeightToDevice(f.SecondBotLine);
            pen.Line(e.Left, e.Bottom - d, e.Right, e.Bottom - d);
        }
    }
    if (f.LeftLinW > 0) {
        pen.Width(f.LeftLinW);
        pen.Line(e.Left, e.Top, e.Left, e.Bottom);
    }
    if (f.RightLinW > 0) {
        pen.Width(f.RightLinW);
        pen.Line(e.Right, e.Top, e.Right, e.Bottom);
    }
}

// A cell's one-row rules, whatever the rule switch; double = two lines 5 pixels apart. True
// when the cell has any.
bool DrawOneRowRules(RowPen& pen, const TCellFields& f, const CellEdges& e) {
    pen.Width(1);
    const int mid = (e.Top + e.Bottom) / 2;
    const auto rowRule = [&](std::uint8_t rule, int at, int second) {
        if (rule == RowRule::None) return;
        pen.Line(e.Left, at, e.Right, at);
        if (rule == RowRule::Double) pen.Line(e.Left, second, e.Right, second);
    };
    rowRule(f.RowRules[TCellLineObj::Top], e.Top, e.Top + 5);
    rowRule(f.RowRules[TCellLineObj::Center], mid - 5 / 2, mid - 5 / 2 + 5);
    rowRule(f.RowRules[TCellLineObj::Bot], e.Bottom, e.Bottom - 5);
    return std::any_of(std::begin(f.RowRules), std::end(f.RowRules),
                       [](std::uint8_t r) { return r != RowRule::None; });
}

// The rules shared by all cells, once across the row. A common top rule is left out under the
// common bottom rule of the row before when that lies at the same place and is at least as
// wide; the common bottom rule is remembered for the row after.
void DrawCommonRules(RowPen& pen, TTableDrawState& state, CommonRules common,
                     const CellEdges& row) {
    if (common.Top > 0) {
        const auto& prev = state.LastCommonBottom;
        const bool covered = prev.Present && std::abs(prev.Row - row.Top) <= kSnap &&
                             std::abs(prev.Left - row.Left) <= kSnap &&
                             std::abs(prev.Left + prev.Length - row.Right) <= kSnap &&
                             prev.Width >= common.Top;
        if (!covered) {
            pen.Width(common.Top);
            pen.Line(row.Left, row.Top, row.Right, row.Top);
        }
    }
    if (common.Bot > 0) {
        pen.Width(common.Bot);
        pen.Line(row.Left, row.Bottom, row.Right, row.Bottom);
        state.LastCommonBottom = {true, row.Left, row.Bottom, row.Right - row.Left, common.Bot};
    } else {
        state.LastCommonBottom = {};
    }
}

}  // namespace

// Engine-wide drawing state

TTableDrawState& TableDrawState() {
    static TTableDrawState state = [] {
        AddPrintEngineReset(&ResetTableDrawStateForTesting);
        return TTableDrawState{};
    }();
    return state;
}

void ResetTableDrawJob() {
    TTableDrawState& s = TableDrawState();
    s.LastRowBottom = 0;
    s.LastCommonBottom = {};
}

void ResetTableDrawStateForTesting() {
    TableDrawState() = TTableDrawState{};
}

// Cells

void TTableObj::SetMapping(const TTransObj* mapping) {
    mapping_ = mapping;
}

const TTableObj::CellVec& TTableObj::Cells() const {
    static const CellVec kNone;
    return cells_ ? *cells_ : kNone;
}

TTableObj::CellVec& TTableObj::OwnCells() {
    if (!cells_) {
        cells_ = std::make_shared<CellVec>();
    } else if (cells_.use_count() > 1) {
        auto own = std::make_shared<CellVec>();
        own->reserve(cells_->size());
        for (const auto& c : *cells_) own->push_back(CloneAs(*c));
        cells_ = std::move(own);
    }
    return *cells_;
}

bool TTableObj::SameCellsAs(const TTableObj& other) const {
    const CellVec& mine = Cells();
    const CellVec& theirs = other.Cells();
    if (!other.cells_ || mine.size() != theirs.size()) return false;
    for (std::size_t i = 0; i < mine.size(); ++i)
        if (!IsObjOfClass<TCellObj>(mine[i].get()) || !IsObjOfClass<TCellObj>(theirs[i].get()) ||
            !(mine[i]->f_ == theirs[i]->f_))
            return false;
    return true;
}

bool TTableObj::ShareCellsWith(const TTableObj& other) {
    if (SharesCellsWith(other)) return true;
    if (!SameCellsAs(other)) return false;
    cells_ = other.cells_;
    return true;
}

std::unique_ptr<TTableObj> TTableObj::CloneSharingCells(const TTableObj& model) const {
    if (!IsObjOfClass<TTableObj>(this) || !SameCellsAs(model)) return nullptr;
    auto copy = std::make_unique<TTableObj>();
    AssignAllButCells(*copy);
    copy->cells_ = model.cells_;
    return copy;
}

TCellObj& TTableObj::ExtendToCell(std::uint16_t index) {
    CellVec& cells = OwnCells();
    auto& spare = SpareCells();
    const auto newCell = [&](const TCellFields& fields) {
        std::unique_ptr<TCellObj> cell;
        if (spare.empty()) {
            cell = std::make_unique<TCellObj>();
        } else {
            cell = std::move(spare.back());
            spare.pop_back();
        }
        cell->SetFields(fields);
        return cell;
    };
    bool added = false;
    if (cells.empty()) {
        cells.push_back(newCell(TCellFields{}));
        added = true;
    }
    while (index >= cells.size()) {
        cells.push_back(newCell(cells.back()->Fields()));
        added = true;
    }
    if (added) RecalcGeometry();
    return *cells[index];
}

const TCellObj* TTableObj::CellAt(int index) const {
    const CellVec& cells = Cells();
    return index >= 0 && index < CellCount() ? cells[static_cast<std::size_t>(index)].get()
                                             : nullptr;
}

int TTableObj::AddCell(std::unique_ptr<TCellObj> cell) {
    OwnCells().push_back(std::move(cell));
    RecalcGeometry();
    return CellCount() - 1;
}

bool TTableObj::DeleteCell(std::uint16_t index) {
    if (index >= Cells().size()) return false;
    CellVec& cells = OwnCells();
    cells.erase(cells.begin() + index);
    RecalcGeometry();
    return true;
}

void TTableObj::DeleteAllCells() {
    if (Cells().empty()) return;
    // Cells shared with other copies stay theirs.
    if (cells_.use_count() > 1) {
        cells_ = std::make_shared<CellVec>();
        return;
    }
    auto& spare = SpareCells();
    for (auto& c : *cells_)
        if (spare.size() < kSpareCellsMax && IsObjOfClass<TCellObj>(c.get()))
            spare.push_back(std::move(c));
    cells_->clear();
}

double TTableObj::TotalWidth() const {
    double total = 0;
    for (const auto& c : Cells()) total += c->GetWidth();
    return total;
}

// Geometry

void TTableObj::RecalcGeometry() {
    // Each direction remembers its last conversion: the cells of a row mostly share their
    // height, and a cell appended to the table has the width of the one before it.
    struct Conversion {
        std::int32_t (TTransObj::*toDevice)(double) const;
        bool known = false;
        double cm = 0;
        std::uint16_t px = 0;
    };
    Conversion width{&TTransObj::WidthToDevice}, height{&TTransObj::HeightToDevice};
    const auto convert = [&](Conversion& c, double cm) {
        if (!c.known || cm != c.cm) {
            c.px = static_cast<std::uint16_t>(mapping_ ? (mapping_->*c.toDevice)(cm) : 0);
            c.cm = cm;
            c.known = true;
        }
        return c.px;
    };
    // Cell i's geometry from its own size and the geometry of the cell before it.
    struct Geometry {
        std::uint16_t HeightPix, WidthPix, XPosPix;
        float XPos;
        bool operator==(const Geometry&) const = default;
    };
    const auto of = [](const TCellFields& f) {
        return Geometry{f.HeightPix, f.WidthPix, f.XPosPix, f.XPos};
    };
    const auto place = [&](const CellVec& cells, std::size_t i) {
        const TCellFields& f = cells[i]->f_;
        Geometry g{convert(height, f.Height), convert(width, f.Width), 0, 0};
        if (i > 0) {
            const TCellFields& prev = cells[i - 1]->f_;
            g.XPos = prev.XPos + prev.Width;
            g.XPosPix = g.WidthPix;
        }
        return g;
    };
    const auto put = [&](TCellFields& f, const Geometry& g) {
        f.HeightPix = g.HeightPix;
        f.WidthPix = g.WidthPix;
        f.XPosPix = g.XPosPix;
        f.XPos = g.XPos;
    };
    // Cells shared with other copies are copied only when their geometry changes.
    const CellVec& now = Cells();
    std::size_t i = 0;
    Geometry g{};
    while (i < now.size() && (g = place(now, i)) == of(now[i]->f_)) ++i;
    if (i == now.size()) return;
    CellVec& cells = OwnCells();
    put(cells[i]->f_, g);
    for (++i; i < cells.size(); ++i) put(cells[i]->f_, place(cells, i));
}

void TTableObj::SetTableHeight(double height) {
    TTableRegion& r = regions_[regionIndex_ & 1];
    if (std::fabs(height) < 0.001) {
        r.TableHeightCalled = false;
        r.TableHeight = 0;
        return;
    }
    r.TableHeightCalled = true;
    r.TableHeight = static_cast<float>(height);
    if (regionIndex_ == 0) {
        const auto h = static_cast<float>(height);
        const CellVec& now = Cells();
        if (std::any_of(now.begin(), now.end(), [&](const auto& c) { return c->f_.Height != h; }))
            for (auto& c : OwnCells()) c->f_.Height = h;
        RecalcGeometry();
    }
}

double TTableObj::GetTableHeight() const {
    return regions_[regionIndex_ & 1].TableHeight;
}

// D = total - available is spread over the autowidth cells in proportion to their widths
// (shrinking a too-wide table, widening a narrow one). A table without autowidth cells makes
// its last cell one. Nothing changes when the autowidth cells are not wider than D.
void TTableObj::FitToWidth(double available) {
    if (Cells().empty()) return;
    CellVec& cells = OwnCells();
    const double d = TotalWidth() - available;
    double a = 0;
    for (const auto& c : cells)
        if (c->GetAutowidth()) a += c->GetWidth();
    if (a == 0) {
        cells.back()->SetAutowidth(true);
        a = cells.back()->GetWidth();
    }
    if (!(a > 0) || d >= a) return;
    for (auto& c : cells)
        if (c->GetAutowidth()) c->SetWidth(static_cast<float>(c->GetWidth() * (1 - d / a)));
    RecalcGeometry();
}

int TTableObj::MergeVerticalRules() {
    const auto mergeable = [](const TCellFields& left, const TCellFields& right) {
        return left.RightLinW > 0 && right.LeftLinW > 0;
    };
    const CellVec& now = Cells();
    bool any = false;
    for (std::size_t k = 1; k < now.size() && !any; ++k)
        any = mergeable(now[k - 1]->f_, now[k]->f_);
    if (!any) return 0;
    CellVec& cells = OwnCells();
    int merged = 0;
    for (std::size_t k = 1; k < cells.size(); ++k) {
        TCellFields& left = cells[k - 1]->f_;
        TCellFields& right = cells[k]->f_;
        if (mergeable(left, right)) {
            left.RightLinW = std::max(left.RightLinW, right.LeftLinW);
            right.LeftLinW = 0;
            ++merged;
        }
    }
    return merged;
}

// Row metrics

TRowMetrics TTableObj::RowMetrics(double ascent, double descent, bool useFixedHeight) const {
    const double e = ascent + descent;
    const TTableRegion& r = Region(regionIndex_);
    if (useFixedHeight && r.TableHeightCalled)
        return {r.TableHeight, ascent + (r.TableHeight - e) / 2};
    return {e * (1 + CellUpFact + CellDownFact), e * CellUpFact + ascent};
}

// A row with wrapped cells is as high as its tallest wrapped cell and puts the last lines of
// all cells on one baseline; it is never lower than a plain row, and keeps a plain row's room
// below the baseline.
TRowMetrics TTableObj::RowMetricsWrapped(bool useFixedHeight, const TLineObj& line, double ascent,
                                         double descent) const {
    bool any = false;
    double t = 0, b = 0;
    for (const auto& code : line.Codes()) {
        if (!IsObjOfClass<TCodeWrapObj>(code.get())) continue;
        const auto& wrap = static_cast<const TCodeWrapObj&>(*code);
        const int n = wrap.SegmentCount();
        if (n <= 1) continue;
        const double w = static_cast<double>(wrap.MaxAscent) + wrap.MaxDescent;
        const double ti =
            w * n * (1 + CellLineFact) + w * (CellUpFact + CellDownFact - CellLineFact);
        const double bi = ti - w * CellDownFact - wrap.MaxDescent;
        t = any ? std::max(t, ti) : ti;
        b = any ? std::max(b, bi) : bi;
        any = true;
    }
    if (!any) return RowMetrics(ascent, descent, useFixedHeight);
    const TRowMetrics plain = RowMetrics(ascent, descent, false);
    const double h = plain.Height, bl = plain.Baseline;
    if (b < bl) {
        t = bl + t - b;
        b = bl;
    }
    if (t < h) {
        b = b + h - t;
        t = h;
    }
    if (t - b < h - bl) t = b + h - bl;
    return {t, b};
}

bool TTableObj::SegmentBaseline(const TCodeWrapObj& wrap, int i, double lastBaseline,
                                double& baseline) const {
    const int n = wrap.SegmentCount();
    if (i < 1 || i > n) return false;
    baseline = lastBaseline - (n - i) * (static_cast<double>(wrap.MaxAscent) + wrap.MaxDescent) *
                                  (1 + CellLineFact);
    return true;
}

// Cell rectangle and row drawing

bool TTableObj::CellRect(int index, int prevBottom, double rowHeight, double top, double left,
                         CanvasRect& rect) const {
    const CellVec& cells = Cells();
    if (cells.empty() || index < 0 || index >= CellCount() || mapping_ == nullptr) return false;
    int prevRight = 0;
    for (int i = 0; i <= index; ++i) {
        const TCellFields& f = cells[static_cast<std::size_t>(i)]->f_;
        const int x = mapping_->XToDevice(left + f.XPos);
        const int y = mapping_->YToDevice(top);
        const int h = mapping_->HeightToDevice(std::max<double>(rowHeight, f.Height));
        if (i == 0) rect.bottom = y + h - 1;
        rect.top = Snap(y, prevBottom);
        rect.left = Snap(x, prevRight);
        rect.right = x + mapping_->WidthToDevice(f.Width) - 1;
        prevRight = rect.right;
    }
    return true;
}

int TTableObj::DrawRow(double rowHeight, double top, double left) {
    const CellVec& cells = Cells();
    if (cells.empty() || mapping_ == nullptr) return 0;
    TTableDrawState& state = TableDrawState();
    // 1. The canvas state to restore, the row's top and bottom and the rules shared by every
    // cell.
    RowPen pen(mapping_->GetCanvas());
    const RowEdges row =
        RowEdgesOf(*mapping_, std::max(GetTableHeight(), rowHeight), top, state.LastRowBottom);
    const CommonRules common = CommonRulesOf(cells);
    int firstLeft = 0, prevRight = 0;
    bool anyRowRule = false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const TCellFields& f = cells[i]->f_;
        pen.Color(f.FrameColor);
        // 2. The cell's edges: the right edge from the unsnapped left one.
        const int x = mapping_->XToDevice(left + f.XPos);
        const CellEdges cell{Snap(x, prevRight), row.Top, x + mapping_->WidthToDevice(f.Width) - 1,
                             row.Bottom};
        if (i == 0) firstLeft = cell.Left;
        prevRight = cell.Right;
        // 3. Shading and the cell's own rules, then its one-row rules.
        if (state.RulesOn) DrawCellRules(pen, *mapping_, f, cell, common);
        anyRowRule = DrawOneRowRules(pen, f, cell) || anyRowRule;
    }
    // The one-row rules hold for this row only.
    if (anyRowRule)
        for (auto& c : OwnCells()) c->ClearRowRules();
    // 4. The rules shared by all cells, once across the row.
    if (state.RulesOn)
        DrawCommonRules(pen, state, common, {firstLeft, row.Top, prevRight, row.Bottom});
    state.LastRowBottom = row.Bottom;
    pen.Restore();
    return pen.Segments();
}

// Copies, comparison, dump

void TTableObj::AssignTo(TObjBase& dest) const {
    const CellVec& cells = Cells();
    auto copies = std::make_shared<CellVec>();
    copies->reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (!IsObjOfClass<TCellObj>(cells[i].get()))
            throw EPrtTableWidth("CellError: i=" + std::to_string(i));
        copies->push_back(CloneAs(*cells[i]));
    }
    AssignAllButCells(DestAs<TTableObj>(dest));
    DestAs<TTableObj>(dest).cells_ = std::move(copies);
}

void TTableObj::AssignAllButCells(TTableObj& d) const {
    TPosCodeObj::AssignTo(d);
    d.CellLineFact = CellLineFact;
    d.CellUpFact = CellUpFact;
    d.CellDownFact = CellDownFact;
    d.regions_[0] = regions_[0];
    d.regions_[1] = regions_[1];
    d.regionIndex_ = regionIndex_;
    d.mapping_ = mapping_;
    d.document_ = document_;
}

bool TTableObj::IsEqual(const TObjBase* other) const {
    if (!TPosCodeObj::IsEqual(other)) return false;
    const auto& o = static_cast<const TTableObj&>(*other);
    if (!(o.CellLineFact == CellLineFact && o.CellUpFact == CellUpFact &&
          o.CellDownFact == CellDownFact && o.regions_[0] == regions_[0] &&
          o.regions_[1] == regions_[1] && o.regionIndex_ == regionIndex_ &&
          o.Cells().size() == Cells().size()))
        return Same(false);
    for (std::size_t i = 0; i < Cells().size(); ++i)
        if (!Cells()[i]->IsEqual(o.Cells()[i].get())) return false;
    return true;
}

void TTableObj::DumpToText(std::ostream& f, int indent) const {
    const TTableRegion& r = regions_[0];
    f << Spaces(indent) << "****TTableObj****" << PtrToHex(this) << '\n';
    const int in5 = indent + 5, in8 = indent + 8;
    DumpValue(f, in5, "CellUpFact   =", DumpAmount(CellUpFact));
    DumpValue(f, in5, "CellDownFact =", DumpAmount(CellDownFact));
    DumpValue(f, in5, "CellCount    =", std::to_string(CellCount()));
    f << Spaces(in5) << "**Reg_Body**\n";
    DumpValue(f, in8, "TableHeightCalled =", BoolToTrueFalse(r.TableHeightCalled));
    DumpValue(f, in8, "TableHeight       =", DumpAmount(r.TableHeight));
    DumpValue(f, in8, "TableLMarginCalled =", BoolToTrueFalse(r.TableLMarginCalled));
    DumpValue(f, in8, "TableLMargin       =", DumpAmount(r.TableLMargin));
    DumpValue(f, in8, "TableRMarginCalled =", BoolToTrueFalse(r.TableRMarginCalled));
    DumpValue(f, in8, "TableRMargin       =", DumpAmount(r.TableRMargin));
    f << Spaces(in5) << "*Table-Body*\n";
    for (const auto& c : Cells()) c->DumpToText(f, in8);
}

}  // namespace lyro
