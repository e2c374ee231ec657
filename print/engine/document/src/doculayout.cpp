// The print document's page layout: placing ended lines and table rows, the page-full test,
// page breaks, the header and footer definitions and the table-head definition.
#include <algorithm>
#include <cmath>

#include "print/engine/document/component.h"
#include "print/engine/document/divcalc.h"
#include "print/engine/document/docuobj.h"
#include "print/engine/prtglo.h"
#include "print/engine/transobj.h"

namespace lyro {
namespace {

// Matches by address, not by content, and gives -1 for a null line or one that is not on this
// page. Callers test or clamp the result before they use it as an index.
int IndexOfLine(const TPageObj& page, const TLineObj* line) {
    for (int i = 0; i < page.LineCount(); ++i)
        if (page.Lines()[i].get() == line) return i;
    return -1;
}

// EndTableHeadDef puts this marker at the front of the head's lines. PlaceKeptLine looks for it to
// tell a page that holds nothing but head lines.
bool HasTblHeadCode(const TLineObj& line) {
    for (const auto& c : line.Codes())
        if (IsObjOfClass<TCodeSingObj>(c.get()) &&
            static_cast<const TCodeSingObj*>(c.get())->Kind == SingKind::TBLHEAD)
            return true;
    return false;
}

// Visible text: a plain or wrapped text whose trimmed text is not empty, in a line that is
// neither the table-head marker's nor a repeated head line.
bool ShowsText(const TLineObj& line) {
    if (HasTblHeadCode(line)) return false;
    for (const auto& c : line.Codes())
        if (IsObjOfClass<TTblHeadObj>(c.get())) return false;
    for (const auto& c : line.Codes()) {
        if (IsObjOfClass<TCodeStrObj>(c.get()) || IsObjOfClass<TCodeWrapObj>(c.get())) {
            const std::string_view t = static_cast<const TCodeStrObj*>(c.get())->GetText();
            if (t.find_first_not_of(' ') != std::string_view::npos) return true;
        }
    }
    return false;
}

// Tables of the same columns: as many cells, each as wide.
bool SameColumns(const TTableObj& a, const TTableObj& b) {
    // Tables that share their cells need no comparison of widths.
    if (a.SharesCellsWith(b)) return true;
    if (a.CellCount() != b.CellCount()) return false;
    // Widths are floats, so a difference up to 0.0001 counts as equal: 5.00005 matches 5, while
    // 5.001 does not.
    for (int i = 0; i < a.CellCount(); ++i)
        if (std::abs(a.CellAt(i)->GetWidth() - b.CellAt(i)->GetWidth()) > 1e-4f) return false;
    return true;
}

}  // namespace

// CurrentY is where the next line's top goes, so zero makes the next line start at the top of its
// area.
void TDocuObj::ClearPlacement() {
    LastBaseline = LastDescent = CurrentY = 0;
}

// Entering the area already in force keeps the placement. Code that needs a fresh start within the
// same area must call ClearPlacement itself, as Capture does.
void TDocuObj::SetArea(std::uint8_t area) {
    if (area == Area) return;
    Area = area;
    ClearPlacement();
}

// Capture sets Mode to 1 to 4 for the definition it fills, and the first EndLine after that stores
// the settings there. A Mode without a container leaves everything unchanged.
void TDocuObj::CopySettingsToModeContainer() {
    TSingDocuObj* target = nullptr;
    switch (Mode) {
        case 1:
            target = FormHeaderDef.get();
            break;
        case 2:
            target = PageHeaderDef.get();
            break;
        case 3:
            target = FormFooterDef.get();
            break;
        case 4:
            target = PageFooterDef.get();
            break;
        case 5:
            target = CurrentDocuPage ? CurrentDocuPage->Body.get() : nullptr;
            break;
        default:
            break;
    }
    if (target) target->Settings = Settings;
}

// Gives a line the settings it began with, unless it already carries a marker. The record is
// shared and const, so when Settings change a new record is made and earlier lines keep theirs.
// EndTableHeadDef reads this marker back to write a head line's settings out as codes.
void TDocuObj::EnsureSettingsMarker(TLineObj& line) {
    if (FindSettingsLead(line) >= 0) return;
    // Lines begun under the same settings hold one record.
    if (!leadRec_ || !(*leadRec_ == Settings))
        leadRec_ = std::make_shared<const TSettingsRec>(Settings);
    line.SpecObjList().Add(std::make_unique<TSettingsLeadObj>(leadRec_));
}

double TDocuObj::PlainLineHeight() const {
    return (LineMetrics.Ascent + LineMetrics.Descent) * (1 + ExtraLeading);
}

// Sets the baseline, height and descent of a plain line from CurrentY but does not move CurrentY;
// AdvanceTo does that. With CurrentY 10, ascent 0.4, descent 0.1 and leading 0.2, the baseline is
// 10 + 0.1 + 0.4 = 10.5, LineTop is 0.5 and the height 0.6. On false the line is untouched.
bool TDocuObj::PlainLineGeometry(TLineObj& line) {
    double a = LineMetrics.Ascent, d = LineMetrics.Descent, h = PlainLineHeight();
    const int mi = line.FindLineMetrics();
    // Metrics recorded in the line take precedence over LineMetrics.
    if (mi >= 0) {
        const auto* w = static_cast<const TCodeWrap0Obj*>(line.GetSpecial(mi));
        h = w->LineHeight;
        a = w->MaxAscent;
        d = w->MaxDescent;
    }
    // Without usable measures the font in force supplies them, and LineMetrics keeps them for
    // later steps.
    if (IsNearZero(h) || IsNearZero(a + d)) {
        LineMetrics = FontMetrics();
        a = LineMetrics.Ascent;
        d = LineMetrics.Descent;
        h = PlainLineHeight();
    }
    if (IsNearZero(h)) return false;
    line.PosFromTop = CurrentY + (a + d) * ExtraLeading + a;
    line.Height_Line = h;
    line.MaxDescent = d;
    line.LineTop = line.PosFromTop - CurrentY;
    return true;
}

// The counterpart of PlainLineGeometry for rows: height and baseline come from the line's recorded
// metrics or else from the table. Besides the line it may change LineMetrics and raise CurrentY,
// and it needs a CurrentPage.
bool TDocuObj::TableRowGeometry(TLineObj& line) {
    if (!Table) return false;
    double a = LineMetrics.Ascent, d = LineMetrics.Descent;
    TRowMetrics rm;
    const int mi = line.FindLineMetrics();
    if (mi >= 0) {
        const auto* w = static_cast<const TCodeWrap0Obj*>(line.GetSpecial(mi));
        rm = {w->LineHeight, w->BaseLinePos};
        a = w->MaxAscent;
        d = w->MaxDescent;
    } else {
        rm = Table->RowMetrics(a, d, true);
    }
    if (IsNearZero(rm.Height) || IsNearZero(a + d)) {
        LineMetrics = FontMetrics();
        a = LineMetrics.Ascent;
        d = LineMetrics.Descent;
        rm = Table->RowMetrics(a, d, true);
    }
    if (IsNearZero(rm.Height)) return false;
    // A row never starts above the bottom of the line placed before it.
    const int index = IndexOfLine(*CurrentPage, &line);
    // The index test leaves out the page's first line and a line that is not on the page (-1),
    // since neither has a predecessor.
    if (CurrentPage->LineCount() > 1 && index > 0) {
        const TLineObj& prev = *CurrentPage->GetLine(static_cast<std::uint16_t>(index - 1));
        // PosFromTop is the baseline and LineTop its distance from the line's top. A previous line
        // with baseline 5.4, LineTop 0.4 and height 0.6 ends at 5.6, so a CurrentY of 5.5 is
        // raised to 5.6.
        const double bottom = prev.PosFromTop - prev.LineTop + prev.Height_Line;
        // The small margin keeps rounding differences from shifting the row.
        if (bottom > CurrentY + 0.000001) CurrentY = bottom;
    }
    line.PosFromTop = CurrentY + rm.Baseline;
    line.Height_Line = rm.Height;
    line.MaxDescent = d;
    line.LineTop = rm.Baseline;
    return true;
}

// Moves the placement to just below the line. The line's geometry must be set first, because its
// top is worked out as baseline minus LineTop.
void TDocuObj::AdvanceTo(TLineObj& line) {
    LastBaseline = line.PosFromTop;
    LastDescent = line.MaxDescent;
    CurrentY = line.PosFromTop - line.LineTop + line.Height_Line;
}

// Opens the line that takes the next codes and gives it a provisional geometry from the font in
// force; the final one is computed when the line is placed.
void TDocuObj::StartNewLine(bool tableRow) {
    if (!CurrentPage) return;
    int index;
    // A new row is mostly like the last: room for as many codes, and as many own codes (its
    // texts), saves regrowing its list.
    const int hint = CurrentLine ? CurrentLine->CodeCount() : 0;
    const int ownHint = CurrentLine ? CurrentLine->OwnCodeCount() : 0;
    // Without a current line the page's last line is taken over, so the line a page begins with is
    // used rather than left blank above a new one.
    if (!CurrentLine) {
        index =
            CurrentPage->LineCount() > 0 ? CurrentPage->LineCount() - 1 : CurrentPage->NewLine();
    } else {
        index = CurrentPage->NewLine();
    }
    CurrentLine = CurrentPage->GetLine(static_cast<std::uint16_t>(index));
    if (hint > CurrentLine->CodeCount() || ownHint > CurrentLine->OwnCodeCount())
        CurrentLine->ReserveCodes(hint, ownHint);
    LineNo = static_cast<std::uint16_t>(index);
    TLineObj& l = *CurrentLine;
    LineMetrics = FontMetrics();
    const double a = LineMetrics.Ascent, d = LineMetrics.Descent;
    if (tableRow && Table) {
        const TRowMetrics rm = Table->RowMetrics(a, d, true);
        l.IsTableOn = true;
        l.PosFromTop = CurrentY + rm.Baseline;
        l.LineTop = rm.Baseline;
        l.Height_Line = rm.Height;
    } else {
        l.PosFromTop = CurrentY + (a + d) * ExtraLeading + a;
        l.LineTop = l.PosFromTop - CurrentY;
        l.Height_Line = (a + d) * (1 + ExtraLeading);
    }
    // Cleared once the provisional geometry is set. Zero metrics tell EndLine that no font was set
    // since, and it then falls back to the font in force.
    LineMetrics = {};
    l.LineSpace = Settings.LineSpace;
    CodeNo = 0;
    EnsureSettingsMarker(l);
}

// The next line is opened even when this one has no height; CurrentY then stays where it was.
void TDocuObj::PlacePlainLine() {
    if (CurrentLine && PlainLineGeometry(*CurrentLine)) AdvanceTo(*CurrentLine);
    StartNewLine(false);
}

// Wraps the row's cells and gives it its final geometry; false when it has no height.
bool TDocuObj::PrepareTableRow() {
    TLineObj* line = CurrentLine;
    // A line placed as a row is drawn as one (its rules and cells), also when it began
    // before table mode was switched on again.
    line->IsTableOn = true;
    // A line that already has metrics was wrapped before and must not be wrapped again.
    if (line->FindLineMetrics() < 0 && Table) {
        bool overflow = false;
        // Only the page's last line takes the wrapped cells; it is changed where it stands
        // rather than replaced by a wrapped copy.
        TDivCalcObj().WrapTableLineInPlace(*this, *line, overflow, Table,
                                           CurrentPage->LastLine() == line);
        // After an overflow no metrics are recorded here, and TableRowGeometry falls back to the
        // table's own row metrics.
        if (!overflow) {
            const TRowMetrics rm =
                Table->RowMetricsWrapped(true, *line, LineMetrics.Ascent, LineMetrics.Descent);
            // Wrapping may already have left a metrics record, which is then filled in rather than
            // doubled.
            int mi = line->FindLineMetrics();
            if (mi < 0) mi = line->SpecObjList().Add(std::make_unique<TCodeWrap0Obj>());
            auto* w = static_cast<TCodeWrap0Obj*>(line->GetSpecial(mi));
            w->LineHeight = static_cast<float>(rm.Height);
            w->BaseLinePos = static_cast<float>(rm.Baseline);
            w->MaxAscent = static_cast<float>(LineMetrics.Ascent);
            w->MaxDescent = static_cast<float>(LineMetrics.Descent);
        }
    }
    return TableRowGeometry(*line);
}

void TDocuObj::PlaceTableRow() {
    if (CurrentLine && PrepareTableRow()) AdvanceTo(*CurrentLine);
    RowTable = Table;
    StartNewLine(true);
}

bool TDocuObj::PageFull(double lineHeight) {
    const double h = CurrentHeader ? CurrentHeader->Height : 0;
    const double f = CurrentDocuPage ? CurrentDocuPage->FooterHeight : 0;
    const double t = TableOn && TableFoot ? TableFoot->Height : 0;
    return h + CurrentY + lineHeight + t + f > BodyHeight;
}

// Places the line in progress and opens the next. In the body a line that no longer fits is
// measured first and then carried over by PageBreak; in headers, footers and blocks lines are
// placed without a page test.
void TDocuObj::EndLine() {
    if (Mode != 0) {
        CopySettingsToModeContainer();
        Mode = 0;
    }
    // A page's first line can come straight from the page, not through StartNewLine, and then has
    // no settings marker yet.
    if (CurrentPage && CurrentPage->LineCount() == 1)
        EnsureSettingsMarker(*CurrentPage->GetLine(0));
    if (CurrentLine && Building) {
        switch (Area) {
            case DocArea::Body:
                // State 1 means a table head is being defined. Its rows go to the head's own page,
                // so the page-full test does not apply.
                if (TableDefState == 1) {
                    PlaceTableRow();
                } else if (TableOn) {
                    // A row ended without a font setting since the last line takes the font
                    // in force, so the test sees the row's real height.
                    if (IsNearZero(LineMetrics.Ascent + LineMetrics.Descent))
                        LineMetrics = FontMetrics();
                    const double l =
                        Table ? Table->RowMetrics(LineMetrics.Ascent, LineMetrics.Descent, true)
                                    .Height
                              : 0;
                    if (NoPageBreak || !PageFull(l)) {
                        PlaceTableRow();
                    } else {
                        // Wrapping and measuring come before the break, because PlaceKeptLine
                        // takes over the row's height, baseline distance and metrics and only
                        // works out its position anew.
                        PrepareTableRow();
                        PageBreak();
                    }
                } else {
                    if (IsNearZero(LineMetrics.Ascent + LineMetrics.Descent))
                        LineMetrics = FontMetrics();
                    if (NoPageBreak || !PageFull(PlainLineHeight())) {
                        PlacePlainLine();
                    } else {
                        PlainLineGeometry(*CurrentLine);
                        PageBreak();
                    }
                }
                break;
            case DocArea::Header:
            case DocArea::Footer:
            case DocArea::Block:
                if (TableOn)
                    PlaceTableRow();
                else
                    PlacePlainLine();
                break;
            default:
                break;
        }
    }
    LastAction = 1;
}

// Ending a page has an effect only in the body; within a header, footer or block it is ignored.
void TDocuObj::EndPage() {
    if (Building && Area == DocArea::Body) PageBreak();
}

// Uses ShowsText, so a page with only repeated head lines and blanks counts as showing nothing.
bool TDocuObj::PageShowsNothing() const {
    if (!CurrentPage) return true;
    for (const auto& l : CurrentPage->Lines())
        if (l->CodeCount() > 0 && ShowsText(*l)) return false;
    return true;
}

// Fills a copy, so the codes are resolved for this page and the definition stays unresolved for
// the next one. Without a definition the page keeps the footer it has.
void TDocuObj::BuildFooter(TDocuPageObj& page, bool formFooter) {
    const TFooterObj* def = formFooter ? FormFooterDef.get() : PageFooterDef.get();
    if (!def) return;
    auto copy = CloneAs(*def);
    copy->Table->SetMapping(Trans);
    ResolveUserCode1(*copy->Page, formFooter ? 3 : 2);
    page.Footer = std::move(copy);
    // CurrentFooter points into the page, and the assignment above destroyed the footer it pointed
    // to.
    if (&page == CurrentDocuPage) CurrentFooter = page.Footer.get();
}

// Works like BuildFooter, but also makes the new header current, whose height PageFull then
// counts.
void TDocuObj::BuildHeader(TDocuPageObj& page, bool formHeader) {
    const THeaderObj* def = formHeader ? FormHeaderDef.get() : PageHeaderDef.get();
    if (!def) return;
    auto copy = CloneAs(*def);
    copy->Table->SetMapping(Trans);
    ResolveUserCode1(*copy->Page, formHeader ? 0 : 1);
    page.Header = std::move(copy);
    CurrentHeader = page.Header.get();
}

// One table of the same columns anywhere in the head is enough. With no row, no head, or a head
// without tables there is nothing to contradict, so the answer is yes.
bool TDocuObj::HeadBelongsTo(const TTableObj* row) const {
    if (!row || !TableHead) return true;
    bool anyTable = false;
    for (const auto& l : TableHead->Page->Lines())
        for (const auto& c : l->Codes())
            if (IsObjOfClass<TTableObj>(c.get())) {
                anyTable = true;
                if (SameColumns(*static_cast<const TTableObj*>(c.get()), *row)) return true;
            }
    return !anyTable;
}

// Carries the line in progress over to a new page. The line is taken off first so that the table
// foot and footer close the old page without it; then come the new page, the repeated head and the
// kept line below it. An explicit repeatHead overrides the choice made here.
void TDocuObj::PageBreak(std::optional<bool> repeatHead) {
    // Leaves before anything is changed, so the line in progress stays on the present page.
    if (SuppressEmptyPages && PageShowsNothing()) return;
    std::unique_ptr<TLineObj> kept = TakeLineInProgress();
    // A row that moves to the new page gets the head only when it is a row of the head's
    // table; a row without text (a gap) keeps the head of the table it stands in.
    if (!repeatHead)
        repeatHead = !(kept && kept->IsTableOn && ShowsText(*kept)) || HeadBelongsTo(Table);
    // Tabs and table are copied as they stand at the break, before the next page's settings are
    // applied.
    std::unique_ptr<TCodeTabObj> keptTabs = Tabs ? CloneAs(*Tabs) : nullptr;
    std::unique_ptr<TTableObj> keptTable = TableOn && Table ? CloneAs(*Table) : nullptr;
    CloseWithTableFoot();
    StartNextPage(std::move(keptTabs));
    if (*repeatHead) RepeatTableHead();
    PlaceKeptLine(std::move(kept), std::move(keptTable));
    // Without a current line the search gives -1, which is clamped to 0 before the unsigned cast.
    LineNo = static_cast<std::uint16_t>(std::max(0, IndexOfLine(*CurrentPage, CurrentLine)));
    // Cleared only now, since StartNextPage needs it to choose the finished page's footer.
    FirstPage = false;
}

// Hands the current line over to the caller, or null if there is none on the page. CurrentLine is
// cleared because the page no longer holds that line.
std::unique_ptr<TLineObj> TDocuObj::TakeLineInProgress() {
    std::unique_ptr<TLineObj> kept;
    if (CurrentLine && CurrentPage) {
        const int index = IndexOfLine(*CurrentPage, CurrentLine);
        if (index >= 0) CurrentPage->DeleteLine(static_cast<std::uint16_t>(index), &kept);
    }
    CurrentLine = nullptr;
    return kept;
}

void TDocuObj::CloseWithTableFoot() {
    if (!(TableOn && TableFoot && CurrentPage)) return;
    for (const auto& fl : TableFoot->Page->Lines()) {
        if (fl->CodeCount() == 0) continue;
        auto copy = CloneAs(*fl);
        TPageObj single;
        single.DeleteLine(0);
        single.AddLine(std::move(copy));
        // Codes are resolved in the copy alone, so the foot definition can be used again on later
        // pages.
        ResolveTableCode1(single, 2);
        std::unique_ptr<TLineObj> resolved;
        single.DeleteLine(0, &resolved);
        resolved->IsTableOn = true;
        // LineTop does not depend on the page, so the foot line can be set at any CurrentY, and
        // the next one follows below it.
        resolved->PosFromTop = CurrentY + resolved->LineTop;
        CurrentY += resolved->Height_Line;
        CurrentPage->AddLine(std::move(resolved));
    }
}

void TDocuObj::StartNextPage(std::unique_ptr<TCodeTabObj> tabs) {
    // The finished page's footer.
    const TActivePrintComponent* c = ActivePrintComponent();
    TDocuPageObj& finished = *CurrentDocuPage;
    SetArea(DocArea::Footer);
    // The form footer is used only when the active component asks for it and this is the first
    // page; otherwise the page footer is.
    BuildFooter(finished, c && c->FormFooterOnFirstPage() && FirstPage);
    // A new page with the finished page's settings.
    auto page = std::make_unique<TDocuPageObj>();
    page->Header->Settings = finished.Header->Settings;
    page->Body->Settings = finished.Body->Settings;
    page->Footer->Settings = finished.Footer->Settings;
    if (tabs) page->Body->Tabs = std::move(tabs);
    page->FooterHeight = PageFooterDef ? PageFooterDef->Height : 0;
    // The body gets what header and footer leave: 25 - 2 - 1.5 = 21.5.
    page->Body->Page->Height_Page = BodyHeight - (PageHeaderDef ? PageHeaderDef->Height : 0) -
                                    (PageFooterDef ? PageFooterDef->Height : 0);
    page->Header->Table->SetMapping(Trans);
    page->Footer->Table->SetMapping(Trans);
    Pages.push_back(std::move(page));
    CurrentDocuPage = Pages.back().get();
    CurrentFooter = CurrentDocuPage->Footer.get();
    // Raised between the two steps, so the footer is built under the finished page's number and
    // the header under the new one's.
    ++PageNo;
    LineNo = CodeNo = 0;
    // The change to Header and then to Body clears the placement each time; going from Body to
    // Body directly would keep the old CurrentY.
    SetArea(DocArea::Header);
    BuildHeader(*CurrentDocuPage, false);
    // The body, with the settings again.
    SetArea(DocArea::Body);
    CurrentPage = CurrentDocuPage->Body->Page.get();
    CurrentLine = CurrentPage->GetLine(0);
    ApplySettingsRec(Settings);
}

void TDocuObj::RepeatTableHead() {
    if (!TableOn || !TableHead || TableHead->Page->LineCount() == 0) return;
    while (CurrentPage->LineCount() > 0) CurrentPage->DeleteLine(0);
    const TPageObj& head = *TableHead->Page;
    for (int i = 0; i < head.LineCount(); ++i) {
        const TLineObj& hl = *head.Lines()[i];
        // A last line without codes is only the one left open after the head's final row, and
        // would add blank height.
        if (i == head.LineCount() - 1 && hl.CodeCount() == 0) continue;
        CurrentPage->AddLine(CloneAs(hl));
    }
    ResolveTableCode1(*CurrentPage, 1);
    // Stacks the head lines from the body's top: two lines of 0.5 leave CurrentY at 1.0 for the
    // row that follows.
    for (const auto& l : CurrentPage->Lines()) {
        l->IsTableOn = true;
        l->PosFromTop = CurrentY + l->LineTop;
        CurrentY += l->Height_Line;
    }
    // The line it pointed to was deleted above; PlaceKeptLine adds a new one below the head.
    CurrentLine = nullptr;
}

// Merges the line taken from the old page into the new one. Position is computed afresh from
// CurrentY, while height, baseline distance and row state are carried over.
void TDocuObj::PlaceKeptLine(std::unique_ptr<TLineObj> kept, std::unique_ptr<TTableObj> table) {
    if (!kept) return;
    if (kept->CodeCount() == 0 && CurrentPage->LineCount() > 0) {
        const bool allHead = std::all_of(CurrentPage->Lines().begin(), CurrentPage->Lines().end(),
                                         [](const auto& l) { return HasTblHeadCode(*l); });
        CurrentLine = CurrentPage->LastLine();
        // Below repeated head lines a fresh line takes what follows.
        if (allHead) StartNewLine(TableOn);
        return;
    }
    if (!CurrentLine)
        CurrentLine = CurrentPage->GetLine(static_cast<std::uint16_t>(CurrentPage->NewLine()));
    TLineObj& l = *CurrentLine;
    l.AppendLineCodes(*kept);
    l.LineTop = kept->LineTop;
    l.Height_Line = kept->Height_Line;
    l.MaxDescent = kept->MaxDescent;
    l.IsTableOn = kept->IsTableOn;
    l.LineSpace = kept->LineSpace;
    const int mi = kept->FindLineMetrics();
    // The metrics record is copied as well, so that the row is not wrapped a second time when it
    // is ended.
    if (mi >= 0 && l.FindLineMetrics() < 0) l.SpecObjList().Add(kept->GetSpecial(mi)->Clone());
    l.PosFromTop = CurrentY + l.LineTop;
    AdvanceTo(l);
    if (table) {
        // The table goes in front of the row's codes, so the new page holds the definition before
        // the cells that use it.
        l.InsertCode(0, std::move(table), true);
        l.HasTableCode = true;
    }
    EnsureSettingsMarker(l);
    // A line with text counts as finished and the next is opened; one without text remains the
    // current line.
    if (!TDivCalcObj().HasNoText(l)) StartNewLine(TableOn);
}

// Replaces one of the four definitions and redirects the current page, line and table into it
// while GetHeader or GetFooter fills it, then measures its height. Of the redirected state only
// Table is put back at the end.
void TDocuObj::Capture(int which) {
    const bool header = which == 1 || which == 2;
    std::unique_ptr<TSingDocuObj>* slot = nullptr;
    TSingDocuObj* container = nullptr;
    switch (which) {
        case 1:
            FormHeaderDef = std::make_unique<THeaderObj>();
            container = FormHeaderDef.get();
            break;
        case 2:
            PageHeaderDef = std::make_unique<THeaderObj>();
            container = PageHeaderDef.get();
            break;
        case 3:
            FormFooterDef = std::make_unique<TFooterObj>();
            container = FormFooterDef.get();
            break;
        default:
            PageFooterDef = std::make_unique<TFooterObj>();
            container = PageFooterDef.get();
            break;
    }
    (void)slot;
    container->Table->SetMapping(Trans);
    SetArea(header ? DocArea::Header : DocArea::Footer);
    PageNo = LineNo = CodeNo = 0;
    // SetArea does nothing when the area is already in force, as when two headers are captured in
    // a row.
    ClearPlacement();
    CurrentPage = container->Page.get();
    CurrentLine = CurrentPage->GetLine(0);
    TTableObj* const previous = Table;
    auto copy = CloneAs(*container->Table);
    copy->SetMapping(Trans);
    Table = copy.get();
    if (CurrentLine) {
        CurrentLine->PosFromTop = Settings.LineSpace * kTwelvePointsCm;
        CurrentLine->LineSpace = Settings.LineSpace;
    }
    Mode = static_cast<std::uint8_t>(which == 1 ? 1 : which == 2 ? 2 : which == 3 ? 3 : 4);
    if (header)
        GetHeader(which == 1);
    else
        GetFooter(which == 3);
    if (header) {
        double height = 0;
        TDivCalcObj dc;
        const TPageObj& p = *container->Page;
        for (int i = 0; i < p.LineCount(); ++i) {
            const TLineObj& l = *p.Lines()[i];
            // A last line without text adds no height: three lines of 0.5 with an empty last one
            // give 1.0.
            if (i == p.LineCount() - 1 && dc.HasNoText(l)) continue;
            height += l.Height_Line;
        }
        container->Height = height;
    } else {
        container->Height = MeasurePagePart(*container->Page);
    }
    // Must happen before returning, because Table points to the local copy, which is destroyed
    // here.
    Table = previous;
}

// Redirects building into a new head until EndTableHeadDef. Definitions do not nest: an open one
// brings a warning and the count is set to 1 again.
void TDocuObj::BeginTableHeadDef() {
    if (OpenHeadDefs != 0)
        PrtWarning("BeginTableHeadDef: OTblHeadCount=" + std::to_string(OpenHeadDefs));
    OpenHeadDefs = 1;
    if (TableDefState != 0 && TableDefState != 3) return;
    // Table may point into ownedTable_. Moving the owner leaves the object where it is, so the
    // saved pointer stays valid.
    savedTable_ = Table;
    savedOwnedTable_ = std::move(ownedTable_);
    ownedTable_ = std::make_unique<TTableObj>();
    ownedTable_->SetDocument(this);
    ownedTable_->SetMapping(Trans);
    Table = ownedTable_.get();
    SavedTableDefState = TableDefState;
    // Makes EndLine place the following lines as head rows.
    TableDefState = 1;
    savedTableHead_ = std::move(TableHead);
    TableHead = std::make_unique<TTblHeadObj>();
    saved_ = {Settings,     PageNo,      LineNo,      CodeNo,       Area,        CurrentCell,
              ExtraLeading, CurrentLine, CurrentPage, LastBaseline, LastDescent, CurrentY};
    PageNo = LineNo = CodeNo = 0;
    CurrentPage = TableHead->Page.get();
    CurrentLine = CurrentPage->GetLine(0);
    ClearPlacement();
}

void TDocuObj::EndTableHeadDef() {
    if (OpenHeadDefs != 1)
        PrtWarning("EndTableHeadDef: OTblHeadCount=" + std::to_string(OpenHeadDefs));
    OpenHeadDefs = 0;
    if (TableDefState != 1) return;
    TPageObj& head = *TableHead->Page;
    if (head.LineCount() > 0) {
        TLineObj* last = head.LastLine();
        // A last line with codes was never ended and gets its geometry here; an empty one is
        // dropped, so it neither counts in the height nor gets a marker.
        if (last->CodeCount() > 0) {
            CurrentLine = last;
            TableRowGeometry(*last);
        } else {
            head.DeleteLine(static_cast<std::uint16_t>(head.LineCount() - 1));
        }
    }
    TableHead->Height = MeasurePagePart(head);
    for (const auto& l : head.Lines()) {
        // The head prints in the font each of its lines was built with, wherever it is repeated.
        const int lead = FindSettingsLead(*l);
        if (lead >= 0) {
            const auto* marker = static_cast<const TSettingsLeadObj*>(l->GetSpecial(lead));
            l->InsertCodes(marker->AllSettingsCodes(true), 0, true);
        }
        // Inserted at 0 after the settings codes, so the marker comes first, then the settings,
        // then the line's own codes.
        l->InsertCode(0, std::make_unique<TCodeSingObj>(SingKind::TBLHEAD), true);
    }
    // A head defined inside a protected block is the block's head while it is placed; the
    // block keeps the finished head (marked and measured), as it is repeated on a new page.
    if (Blocks.AnyOpen()) Blocks.Current().TableHeadCopy = CloneAs(*TableHead);
    Settings = saved_.Settings;
    PageNo = saved_.PageNo;
    LineNo = saved_.LineNo;
    CodeNo = saved_.CodeNo;
    Area = saved_.Area;
    CurrentCell = saved_.CurrentCell;
    ExtraLeading = saved_.ExtraLeading;
    CurrentLine = saved_.CurrentLine;
    CurrentPage = saved_.CurrentPage;
    LastBaseline = saved_.LastBaseline;
    LastDescent = saved_.LastDescent;
    CurrentY = saved_.CurrentY;
    ApplySettingsRec(Settings);
    // Appended only after page and line are restored, so the head lands where the definition
    // began. TableHead itself remains for RepeatTableHead.
    Append(CloneAs(*TableHead));
    savedTableHead_.reset();
    TableDefState = SavedTableDefState;
    // This destroys the head's own table, to which Table still points, so Table must be reset
    // right after.
    ownedTable_ = std::move(savedOwnedTable_);
    Table = savedTable_;
    RowTable = Table;
}

}  // namespace lyro
