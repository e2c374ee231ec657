// The line output of a finished print document: a page from its header, body and footer, and
// one line by walking its codes in order: switches change the settings and the canvas font,
// text runs are drawn at their offset or in their table cell, wrapped cell texts line by
// line, and every table row segment with content gets its rules and shading first. A number
// too wide for its right-aligned cell is shown as asterisks, never cut off.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "print/engine/document/docuobj.h"
#include "print/engine/elements/celltext.h"
#include "print/engine/elements/positioned.h"
#include "print/engine/transobj.h"

namespace lyro {
namespace {

bool IsSing(const TCodeBaseObj* c, std::uint8_t kind) {
    return IsObjOfClass<TCodeSingObj>(c) && static_cast<const TCodeSingObj*>(c)->Kind == kind;
}

bool IsInteger(const TCodeBaseObj* c, std::uint8_t kind) {
    return IsObjOfClass<TCodeIntegerObj>(c) && static_cast<const TCodeIntegerObj*>(c)->Kind == kind;
}

// A code (of the id given) that changes the font: a style, the size or the name.
bool IsFontCode(const TCodeBaseObj* c, std::int16_t id) {
    if (TDocuObj::IsCode<TCodeBooleanObj>(*c, id)) {
        const auto k = static_cast<const TCodeBooleanObj*>(c)->Kind;
        return k >= BooleanKind::BOLD && k <= BooleanKind::STRIKEOUT;
    }
    if (TDocuObj::IsCode<TCodeIntegerObj>(*c, id))
        return static_cast<const TCodeIntegerObj*>(c)->Kind == IntegerKind::FONTSIZE;
    if (TDocuObj::IsCode<TCodeTxtObj>(*c, id))
        return static_cast<const TCodeTxtObj*>(c)->TxtKind == TxtKind::FONTNAME;
    return false;
}

bool IsFontCode(const TCodeBaseObj* c) {
    return IsFontCode(c, c->GetId());
}

// The text of a text run (a code of the id given); empty for any other code.
std::string_view RunText(const TCodeBaseObj* c, std::int16_t id) {
    if (!TDocuObj::IsCode<TCodeStrObj>(*c, id)) return {};
    return static_cast<const TCodeStrObj*>(c)->GetText();
}

std::string_view RunText(const TCodeBaseObj* c) {
    return RunText(c, c->GetId());
}

bool IsSing(const TCodeBaseObj* c, std::int16_t id, std::uint8_t kind) {
    return TDocuObj::IsCode<TCodeSingObj>(*c, id) &&
           static_cast<const TCodeSingObj*>(c)->Kind == kind;
}

}  // namespace

// The running state of one line being drawn.
struct TDocuObj::TLineOutput {
    const TLineObj& Line;
    double Y0;         // cm: the top of the page part
    double BaselineY;  // cm: the line's baseline
    Canvas& Target;
    TSettingsRec StartSettings{};
    const TCodeTabObj* StartTabs = nullptr;
    bool InCell = false, CellText = false;
    const TCellObj* Cell = nullptr;
    double CellX = 0;  // cm from the left margin
    bool Clip = true;
    CanvasRect ClipRect{};
    int PrevBottom = 0;
    bool Overflow = false;
    bool AsterisksDrawn = false;  // the open cell's overflowing number is shown
    bool FillPending = false;
    double FillStart = 0, TextEnd = 0;
    int TextY = 0;
    bool LastWasSegment = false;
    // A font code changed the settings since the canvas font was last set: the canvas takes
    // the font in force before the next code that is not a font code, or at the line's end.
    bool FontPending = false;
    // The widths of the open cell's runs by code index, measured when it was placed: a run is
    // drawn in the same font, so its width is not measured again.
    std::vector<std::pair<int, double>> CellRunWidths{};
};

double TDocuObj::PageWidth() const {
    if (!Trans) return 0;
    TPageMetrics m;
    Trans->GetPageMetrics(m);
    return m.PageWidthCm;
}

double TDocuObj::PageHeight() const {
    if (!Trans) return 0;
    TPageMetrics m;
    Trans->GetPageMetrics(m);
    return m.PageHeightCm;
}

void TDocuObj::DrawPage(int index) {
    if (PageCount() == 0 || !Trans) return;
    Trans->ApplyMapping();
    const bool exists = index >= 0 && index < PageCount();
    if (Trans->TwoPages && !Trans->IsPrinter()) {
        if (!exists) return;
        Trans->SelectPageSlot(1);
        Trans->ClearPageSlot();
        Trans->SelectPageSlot(0);
        Trans->ClearPageSlot();
        DrawDocuPage(index);
        if (index + 1 < PageCount()) {
            Trans->SelectPageSlot(1);
            Trans->ClearPageSlot();
            DrawDocuPage(index + 1);
        }
        Trans->SelectPageSlot(0);
        return;
    }
    Trans->SelectPageSlot(0);
    Trans->ClearPageSlot();
    if (exists) DrawDocuPage(index);
}

// The body of a page starts with the table that was in force at the end of the bodies before
// it, so a page drawn on its own (the preview jumps) looks as it does in a printed run.
TTableObj* TDocuObj::TableBeforePage(int index) const {
    for (int p = std::min(index, PageCount()) - 1; p >= 0; --p) {
        if (!Pages[p]) {
            // Released once printed: the table in force at the end of those pages.
            if (releasedTable_) return releasedTable_.get();
            continue;
        }
        const TPageObj& body = *Pages[p]->Body->Page;
        for (int l = body.LineCount() - 1; l >= 0; --l) {
            const auto& codes = body.Lines()[l]->Codes();
            for (auto c = codes.rbegin(); c != codes.rend(); ++c)
                if (IsObjOfClass<TTableObj>(c->get())) return static_cast<TTableObj*>(c->get());
        }
    }
    return nullptr;
}

void TDocuObj::DrawDocuPage(int index) {
    if (index < 0 || index >= PageCount() || !Pages[index]) return;
    TDocuPageObj& page = *Pages[index];
    const TSettingsRec saved = Settings;
    const auto applyRecord = [&](const TSettingsRec& rec) {
        Settings = rec;
        UpdateCanvasFont();
    };
    // Header: its own tab stops and table.
    TTableObj* const previous = TableBeforePage(index);
    drawTabs_ = page.Header->Tabs.get();
    drawTable_ = page.Header->Table.get();
    drawTable_->SetMapping(Trans);
    applyRecord(page.Header->Settings);
    DrawPagePart(*page.Header->Page, Settings.TMargin);
    drawTable_ = previous;
    // Body.
    drawTabs_ = page.Body->Tabs.get();
    applyRecord(page.Body->Settings);
    DrawPagePart(*page.Body->Page, Settings.TMargin + page.Header->Height);
    // Footer.
    TTableObj* const bodyTable = drawTable_;
    drawTabs_ = page.Footer->Tabs.get();
    drawTable_ = page.Footer->Table.get();
    drawTable_->SetMapping(Trans);
    applyRecord(page.Footer->Settings);
    DrawPagePart(*page.Footer->Page, PageHeight() - Settings.BMargin - page.Footer->Height);
    drawTable_ = bodyTable;
    applyRecord(saved);
}

void TDocuObj::DrawPagePart(const TPageObj& part, double y0) {
    for (const auto& line : part.Lines()) DrawLine(*line, y0);
}

void TDocuObj::TableRowPass(const TLineObj& line, int from, double y0) {
    if (!line.IsTableOn || !Trans) return;
    TTableObj* table = drawTable_;
    bool content = false;
    std::vector<const TCellLineObj*> cellLines;
    for (int i = std::max(from, 0); i < line.CodeCount(); ++i) {
        TCodeBaseObj* c = line.Codes()[i].get();
        const std::int16_t id = c->GetId();
        if (IsSing(c, id, SingKind::CR)) break;
        if (IsCode<TTableObj>(*c, id))
            table = static_cast<TTableObj*>(c);
        else if (IsCode<TCellLineObj>(*c, id))
            cellLines.push_back(static_cast<const TCellLineObj*>(c));
        else if (IsCode<TCodeStrObj>(*c, id) || IsCode<TCodeWrapObj>(*c, id) ||
                 IsSing(c, id, SingKind::TBLON))
            content = true;
    }
    if (line.CodeCount() == 0 || !content || !table) return;
    // The one-row rules of the segment's cell lines, counted from cell 1.
    for (const TCellLineObj* cl : cellLines) {
        const int first = std::max(cl->FirstColl, 1);
        const int last = std::min(cl->FirstColl + cl->NrOfColls - 1, table->CellCount());
        for (int n = first; n <= last; ++n)
            table->GetCell(static_cast<std::uint16_t>(n - 1))
                .SetRowRules(cl->CellLineArr[TCellLineObj::Top],
                             cl->CellLineArr[TCellLineObj::Center],
                             cl->CellLineArr[TCellLineObj::Bot]);
    }
    table->SetMapping(Trans);
    MergedRulePairs += table->MergeVerticalRules();
    DrawnRuleSegments +=
        table->DrawRow(line.Height_Line, y0 + line.PosFromTop - line.LineTop, Settings.LMargin);
}

// Font codes change only the settings; the canvas takes the font in force just before a text
// is measured, and the one of the line's start again at the end.
double TDocuObj::TextOffset(const TLineObj& line, int index) {
    const TSettingsRec saved = Settings;
    const TCodeTabObj* tabs = drawTabs_;
    double x = 0;
    int tabCount = 0;
    bool fontPending = false;
    const int end = std::min(index, line.CodeCount());
    for (int i = 0; i < end; ++i) {
        const TCodeBaseObj* c = line.Codes()[i].get();
        if (IsFontCode(c)) {
            SetFontField(*c, &fontPending);
        } else if (const std::string_view t = RunText(c); !t.empty()) {
            if (fontPending) UpdateCanvasFont();
            fontPending = false;
            x += TextWidth(std::string(t));
        } else if (IsSing(c, SingKind::CR)) {
            x = 0;
        } else if (IsObjOfClass<TCodeTabObj>(c)) {
            tabs = static_cast<const TCodeTabObj*>(c);
        } else if (IsSing(c, SingKind::TAB)) {
            ++tabCount;
            double p = 0;
            std::uint8_t align = TabAlign::None;
            if (!tabs || !tabs->GetStop(tabCount - 1, p, align)) continue;
            if (fontPending) UpdateCanvasFont();
            fontPending = false;
            // The runs from the tab up to run index (itself included).
            const TRunWidths r = RunWidths(line, i + 1, std::min(index + 1, line.CodeCount()),
                                           false, align == TabAlign::Decimal);
            const double w = r.Width, v = r.ToDecimal;
            switch (align) {
                case TabAlign::Right:
                    x = p - w;
                    break;
                case TabAlign::Centre:
                    x = p - w / 2;
                    break;
                case TabAlign::Decimal:
                    x = p - v;
                    break;
                default:
                    x = p;
                    break;
            }
        }
    }
    Settings = saved;
    UpdateCanvasFont();
    return x;
}

// Font codes change only the settings; the canvas takes the font in force just before a text
// is measured when a code changed it, and the one at from again at the end when it was changed.
TDocuObj::TRunWidths TDocuObj::RunWidths(const TLineObj& line, int from, int end, bool stopAtTab,
                                         bool toDecimal,
                                         std::vector<std::pair<int, double>>* measured) {
    std::optional<TSettingsRec> here;
    bool fontPending = false, canvasChanged = false;
    double w = 0, v = -1;
    for (int k = from; k < end; ++k) {
        const TCodeBaseObj* d = line.Codes()[k].get();
        const std::int16_t id = d->GetId();
        if (stopAtTab && IsSing(d, id, SingKind::TAB)) break;
        if (IsFontCode(d, id)) {
            if (!here) here = Settings;
            SetFontFieldOf(*d, id, &fontPending);
            continue;
        }
        const std::string_view t = RunText(d, id);
        if (t.empty()) continue;
        if (fontPending) {
            UpdateCanvasFont();
            canvasChanged = true;
            fontPending = false;
        }
        if (toDecimal)
            if (const std::size_t sep = t.rfind(kCellDecimalSeparator); sep != t.npos)
                v = w + TextWidth(std::string(t.substr(0, sep)));
        const double width = TextWidth(std::string(t));
        if (measured) measured->emplace_back(k, width);
        w += width;
    }
    if (here) Settings = std::move(*here);
    if (canvasChanged) UpdateCanvasFont();
    return {w, v < 0 ? w : v};
}

void TDocuObj::DrawLine(const TLineObj& line, double y0) {
    if (!Trans) return;
    Canvas& canvas = Trans->GetCanvas();
    TLineOutput s{line, y0, y0 + line.PosFromTop, canvas};
    s.StartSettings = Settings;
    s.StartTabs = drawTabs_;
    s.ClipRect = canvas.ClipRect();
    s.PrevBottom = TableDrawState().LastRowBottom;
    if (line.Height_Line <= 0) return;
    TableRowPass(line, 0, y0);
    for (int i = 0; i < line.CodeCount(); ++i) DrawLineCode(s, i);
    if (s.FontPending) UpdateCanvasFont();
}

// One code of the line: a switch changes the settings, the font or the table in force; a
// text is drawn; a cell opens or closes; a positioned element is drawn where it stands.
void TDocuObj::DrawLineCode(TLineOutput& s, int i) {
    TCodeBaseObj* c = s.Line.Codes()[i].get();
    const std::int16_t id = c->GetId();
    // A cell states its whole font, mostly the one in force: the canvas is set once for a
    // run of font codes, and only when one of them changed the font.
    if (SetFontFieldOf(*c, id, &s.FontPending)) return;
    if (s.FontPending) {
        UpdateCanvasFont();
        s.FontPending = false;
    }
    if (IsCode<TCodeBooleanObj>(*c, id)) {
        ApplyLineSwitch(static_cast<const TCodeBooleanObj&>(*c));
    } else if (IsCode<TCodeStrObj>(*c, id)) {
        const std::string t(static_cast<const TCodeStrObj*>(c)->GetText());
        if (!t.empty()) DrawRun(s, i, t);
    } else if (IsCode<TCodeWrapObj>(*c, id)) {
        if (s.InCell && s.Cell) DrawWrapped(s, static_cast<const TCodeWrapObj&>(*c));
    } else if (IsCode<TCodeTxtObj>(*c, id)) {
        // Other text codes (placeholders left) draw nothing.
    } else if (IsCode<TCodeIntegerObj>(*c, id)) {
        const auto& n = static_cast<const TCodeIntegerObj&>(*c);
        if (n.Kind == IntegerKind::BEGINCELL) {
            s.FillPending = false;
            if (drawTable_ && n.Value >= 0 && drawTable_->CellCount() > n.Value)
                OpenCell(s, i, n.Value);
        } else if (n.Kind == IntegerKind::ENDCELL) {
            CloseCell(s);
        }
    } else if (IsCode<TCodeLongIntObj>(*c, id)) {
        // Other numbers draw nothing.
    } else if (IsSing(c, id, SingKind::CR)) {
        TableRowPass(s.Line, i + 1, s.Y0);
    } else if (IsCode<TCodeDoubleObj>(*c, id)) {
        ApplyLineMargin(static_cast<const TCodeDoubleObj&>(*c));
    } else if (IsCode<TCodeTabObj>(*c, id)) {
        drawTabs_ = static_cast<const TCodeTabObj*>(c);
    } else if (IsCode<TTableObj>(*c, id)) {
        drawTable_ = static_cast<TTableObj*>(c);
    } else {
        DrawPositioned(s, i, *c);
    }
}

void TDocuObj::ApplyLineSwitch(const TCodeBooleanObj& b) {
    switch (b.Kind) {
        case BooleanKind::BOLD:
        case BooleanKind::ITALIC:
        case BooleanKind::UNDERLINE:
        case BooleanKind::STRIKEOUT:
            ApplyFontCode(b);
            break;
        case BooleanKind::PORTRAIT:
            Settings.Orientation = b.Value ? poPortrait : poLandscape;
            break;
        case BooleanKind::TABLEON:
            TableOn = b.Value;
            break;
        case BooleanKind::TBLLINESON:
            TableDrawState().RulesOn = b.Value;
            break;
        default:
            break;
    }
}

void TDocuObj::ApplyLineMargin(const TCodeDoubleObj& d) {
    switch (d.Kind) {
        case DoubleKind::LMARGIN:
            Settings.LMargin = d.Value;
            break;
        case DoubleKind::RMARGIN:
            Settings.RMargin = d.Value;
            break;
        case DoubleKind::TMARGIN:
            Settings.TMargin = d.Value;
            break;
        case DoubleKind::BMARGIN:
            Settings.BMargin = d.Value;
            break;
        default:
            break;
    }
}

// A rule, a box, a picture or an angled text; any other code has no effect.
void TDocuObj::DrawPositioned(TLineOutput& s, int i, TCodeBaseObj& c) {
    if (IsObjOfClass<TStregObj>(&c)) {
        auto& rule = static_cast<TStregObj&>(c);
        rule.SettleRule(Settings.LMargin + (s.InCell ? s.CellX : LineOffset(s, i)), s.BaselineY);
        rule.DrawRule(*Trans);
    } else if (IsObjOfClass<TBoxObj>(&c)) {
        static_cast<const TBoxObj&>(c).DrawBox(*Trans);
    } else if (IsObjOfClass<TPicObj>(&c)) {
        auto& pic = static_cast<TPicObj&>(c);
        if (s.Line.IsTableOn && s.InCell) {
            pic.DrawPictureInRect(*Trans, s.ClipRect);
        } else {
            TPicArea area{PageWidth(),
                          PageHeight(),
                          Settings.LMargin,
                          Settings.RMargin,
                          Settings.TMargin,
                          Settings.BMargin,
                          Settings.LMargin + LineOffset(s, i),
                          s.BaselineY};
            pic.PlacePicture(*Trans, area);
        }
    } else if (IsObjOfClass<TFontExtObj>(&c)) {
        static_cast<TFontExtObj&>(c).DrawAngledText(*Trans);
    }
}

// Draws a text at device (x, y): in a cell with a clear brush, clipped to the cell when Clip
// is on.
void TDocuObj::DrawLineText(TLineOutput& s, int x, int y, const std::string& text) {
    Canvas& canvas = s.Target;
    if (!s.CellText) {
        canvas.TextOut(x, y, text);
        return;
    }
    const CanvasBrush brush = canvas.Brush();
    canvas.SetBrush({BrushStyle::Clear, brush.color});
    if (s.Clip)
        canvas.TextRect(s.ClipRect, x, y, text);
    else
        canvas.TextOut(x, y, text);
    canvas.SetBrush(brush);
}

// The horizontal offset of the text at index, measured from the line's start (its font and
// tab table).
double TDocuObj::LineOffset(TLineOutput& s, int index) {
    const TSettingsRec current = Settings;
    const TCodeTabObj* const tabs = drawTabs_;
    Settings = s.StartSettings;
    drawTabs_ = s.StartTabs;
    UpdateCanvasFont();
    const double x = TextOffset(s.Line, index);
    Settings = current;
    drawTabs_ = tabs;
    UpdateCanvasFont();
    return x;
}

void TDocuObj::OpenCell(TLineOutput& s, int index, int n) {
    const TLineObj& line = s.Line;
    int end = -1;
    for (int k = index + 1; k < line.CodeCount(); ++k)
        if (IsInteger(line.Codes()[k].get(), IntegerKind::ENDCELL)) {
            end = k;
            break;
        }
    if (end < 0) return;
    const TCellObj& cell = *drawTable_->CellAt(n);
    s.Cell = &cell;
    s.CellRunWidths.clear();
    s.AsterisksDrawn = false;
    drawTable_->SetMapping(Trans);
    s.Clip = cell.GetClipText();
    CanvasRect r;
    if (drawTable_->CellRect(n, s.PrevBottom, line.Height_Line,
                             s.Y0 + line.PosFromTop - line.LineTop, Settings.LMargin, r))
        s.ClipRect = r;
    const double left = drawTable_->CoorX + cell.GetXPos();
    const TCodeWrapObj* wrap = nullptr;
    for (int k = index + 1; k < end && !wrap; ++k)
        if (IsObjOfClass<TCodeWrapObj>(line.Codes()[k].get()))
            wrap = static_cast<const TCodeWrapObj*>(line.Codes()[k].get());
    const std::uint8_t typ = cell.GetCellTyp();
    if (wrap) {
        PlaceWrappedCell(s, cell, left, *wrap);
    } else if (typ == CellTyp::CenterCell || typ == CellTyp::RightCell ||
               typ == CellTyp::DecimCell) {
        PlaceCellText(
            s, cell, left,
            RunWidths(line, index + 1, end, true, typ == CellTyp::DecimCell, &s.CellRunWidths));
    } else {
        // A left-aligned text starts at the cell's margin whatever its width: each run is
        // measured when it is drawn, if what follows needs where it ends.
        PlaceCellText(s, cell, left, {});
    }
    s.InCell = s.CellText = true;
    if (cell.GetCellTyp() == CellTyp::LeftCell && cell.GetFillOn()) {
        s.FillPending = true;
        s.FillStart = Settings.LMargin + s.CellX;
    }
}

// Wrapped lines are aligned one by one; a right-aligned cell overflows when one of them is
// wider than its room.
void TDocuObj::PlaceWrappedCell(TLineOutput& s, const TCellObj& cell, double left,
                                const TCodeWrapObj& wrap) {
    s.CellX = left;
    if (cell.GetCellTyp() == CellTyp::RightCell || cell.GetCellTyp() == CellTyp::DecimCell)
        for (int k = 0; k < wrap.SegmentCount(); ++k)
            if (cell.GetWidth() - cell.GetRMargin() - wrap.SegmentWidth(k) < 0) s.Overflow = true;
}

// The cell's runs (up to its end or a tab) placed by the cell's alignment; a right-aligned
// text that does not fit starts at the cell's left edge and overflows.
void TDocuObj::PlaceCellText(TLineOutput& s, const TCellObj& cell, double left,
                             const TRunWidths& runs) {
    const double width = cell.GetWidth();
    switch (cell.GetCellTyp()) {
        case CellTyp::CenterCell:
            s.CellX = left + (width + cell.GetLMargin() - cell.GetRMargin()) / 2 - runs.Width / 2;
            break;
        case CellTyp::RightCell:
        case CellTyp::DecimCell: {
            const double free = cell.GetCellTyp() == CellTyp::RightCell
                                    ? width - cell.GetRMargin() - runs.Width
                                    : width - cell.GetDecimPos() - runs.ToDecimal;
            s.Overflow = free < 0;
            s.CellX = s.Overflow ? left : left + free;
            break;
        }
        default:
            s.CellX = left + cell.GetLMargin();
            break;
    }
}

void TDocuObj::CloseCell(TLineOutput& s) {
    if (s.CellText) {
        if (s.Cell && s.TextY > 0 && s.TextEnd > 0) {
            const double start = s.FillStart + (s.LastWasSegment ? s.Cell->GetLMargin() : 0);
            const auto measure = [&](std::string_view t) { return TextWidth(std::string(t)); };
            if (const auto leader = CellLeader(*s.Cell, start, s.TextEnd - start, measure))
                DrawLineText(s, Trans->XToDevice(leader->X), s.TextY, leader->Text);
        }
        s.CellText = false;
    }
    s.InCell = false;
    s.Cell = nullptr;
    s.CellRunWidths.clear();
    s.Overflow = false;
    s.AsterisksDrawn = false;
    s.FillPending = false;
    s.TextEnd = 0;
    s.TextY = 0;
}

// The run of asterisks that stands for a number too wide for the open cell: the whole cell
// rectangle, so no figure is ever shown cut off.
std::string TDocuObj::OverflowAsterisks(const TLineOutput& s) {
    const int n = AsteriskCount(s.ClipRect.right - s.ClipRect.left + 1,
                                s.Target.TextWidth(std::string(100, '*')));
    return std::string(static_cast<std::size_t>(std::max(n, 0)), '*');
}

bool TDocuObj::IsLineNumber(const std::string& text) {
    bool number = false;
    if (!text.empty()) IsStringANumber(text, number);
    return number;
}

void TDocuObj::DrawRun(TLineOutput& s, int index, const std::string& text) {
    const double x = s.InCell ? s.CellX : LineOffset(s, index);
    const int X = Trans->XToDevice(Settings.LMargin + x);
    const int Y = Trans->YToDevice(s.BaselineY);
    if (s.InCell && s.Overflow && IsLineNumber(text)) {
        // Once per cell, from the cell's left edge (where an overflowing text starts).
        if (!s.AsterisksDrawn) DrawLineText(s, X, Y, OverflowAsterisks(s));
        s.AsterisksDrawn = true;
    } else {
        DrawLineText(s, X, Y, text);
    }
    // The run's width places what follows it in its cell, or ends the text a leader follows;
    // the last run of a cell without a leader needs none.
    const bool lastInCell = index + 1 < s.Line.CodeCount() &&
                            IsInteger(s.Line.Codes()[index + 1].get(), IntegerKind::ENDCELL);
    if (!s.FillPending && (!s.InCell || lastInCell)) return;
    double width = -1;
    if (s.InCell)
        for (const auto& [k, w] : s.CellRunWidths)
            if (k == index) width = w;
    if (width < 0) width = TextWidth(text);
    if (s.InCell) s.CellX += width;
    if (s.FillPending) {
        s.TextEnd = Settings.LMargin + x + width;
        s.TextY = Y;
        s.LastWasSegment = false;
    }
}

void TDocuObj::DrawWrapped(TLineOutput& s, const TCodeWrapObj& wrap) {
    const TCellObj& cell = *s.Cell;
    const int X = Trans->XToDevice(Settings.LMargin + s.CellX);
    for (int i = 1; i <= wrap.SegmentCount(); ++i) {
        double b = 0;
        if (!drawTable_ || !drawTable_->SegmentBaseline(wrap, i, s.Line.PosFromTop, b)) continue;
        const int Y = Trans->YToDevice(s.Y0 + b);
        const std::string text = wrap.Segment(i - 1);
        const double width = wrap.SegmentWidth(i - 1);
        const double x = WrappedLineX(cell, s.CellX, width);
        if (s.Overflow && IsLineNumber(text))
            DrawLineText(s, X, Y, OverflowAsterisks(s));
        else
            DrawLineText(s, Trans->XToDevice(Settings.LMargin + x), Y, text);
        if (s.FillPending) {
            s.TextEnd = Settings.LMargin + x + width;
            s.TextY = Y;
            s.LastWasSegment = true;
        }
    }
}

}  // namespace lyro
