// Protected blocks in the document: opening and closing a block while the document is built,
// and placing the finished tree on the pages when the outermost block ends.
#include <algorithm>

#include "print/engine/document/divcalc.h"
#include "print/engine/document/docuobj.h"
#include "print/engine/prtglo.h"
#include "print/engine/transobj.h"

namespace lyro {
namespace {

int LineIndex(const TPageObj& page, const TLineObj* line) {
    for (int i = 0; i < page.LineCount(); ++i)
        if (page.Lines()[i].get() == line) return i;
    return -1;
}

bool HoldsHeadMark(const TLineObj& line) {
    for (const auto& c : line.Codes()) {
        if (IsObjOfClass<TTblHeadObj>(c.get())) return true;
        if (IsObjOfClass<TCodeSingObj>(c.get()) &&
            static_cast<const TCodeSingObj*>(c.get())->Kind == SingKind::TBLHEAD)
            return true;
    }
    return false;
}

// Blank when a block's fit is tested: a table-head line, or no plain or wrapped text.
bool BlankForBlocks(const TLineObj& line) {
    if (HoldsHeadMark(line)) return true;
    for (const auto& c : line.Codes())
        if ((IsObjOfClass<TCodeStrObj>(c.get()) || IsObjOfClass<TCodeWrapObj>(c.get())) &&
            !static_cast<const TCodeStrObj*>(c.get())->GetText().empty())
            return false;
    return true;
}

bool OnlyTableDefinitions(const TLineObj& line) {
    if (line.CodeCount() == 0) return false;
    return std::all_of(line.Codes().begin(), line.Codes().end(),
                       [](const auto& c) { return IsObjOfClass<TTableObj>(c.get()); });
}

// Appends a line's codes to another after a CR, so that they start a segment of their own.
void JoinAfterCr(TLineObj& target, const TLineObj& line) {
    target.AddCode(std::make_unique<TCodeSingObj>(SingKind::CR));
    target.AppendLineCodes(line);
    target.HasTableCode = true;
}

}  // namespace

void TDocuObj::BeginBlock(const std::string& name, TBlockType type) {
    if (!Building || !CurrentPage) return;
    // Blocks group body lines; in a header, a footer or a table-head definition there is
    // nothing to keep together on a page.
    if ((Area != DocArea::Body && Area != DocArea::Block) || TableDefState == 1) {
        PrtWarning("BeginBlock: " + name + " outside the body");
        return;
    }
    TBlockObj& block = Blocks.OpenBlock(name, type, ExtraLeading, Settings);
    block.Trans = Trans;
    if (Table) block.TableDef = CloneAs(*Table);
    // The line in progress becomes the block's first line.
    if (!CurrentLine)
        CurrentLine = CurrentPage->GetLine(static_cast<std::uint16_t>(CurrentPage->NewLine()));
    TPageObj* const from = CurrentPage;
    const int index = LineIndex(*from, CurrentLine);
    std::unique_ptr<TLineObj> moved;
    if (index < 0 || from->DeleteLine(static_cast<std::uint16_t>(index), &moved))
        moved = std::make_unique<TLineObj>();
    block.AfterParLinNr = index - 1;
    block.Saved = {PageNo, LineNo, CodeNo, nullptr, from, 0, 0, 0, 0};
    if (index > 0) {
        TLineObj* before = from->GetLine(static_cast<std::uint16_t>(index - 1));
        block.Saved.LineBefore = before;
        block.Saved.Baseline = LastBaseline;
        block.Saved.Ascent = before->LineTop;
        block.Saved.Descent = LastDescent;
        block.Saved.CurrentY = CurrentY;
    }
    PageNo = LineNo = CodeNo = 0;
    CurrentPage = block.BlockPage.get();
    CurrentLine =
        CurrentPage->GetLine(static_cast<std::uint16_t>(CurrentPage->AddLine(std::move(moved))));
    Area = DocArea::Block;
    ClearPlacement();
    LineMetrics = FontMetrics();
}

// The block's last line: an empty one goes; one of table definitions only joins the line
// before it in document order, behind a CR so that it starts a row segment without content.
void TDocuObj::TidyBlockEnd(TBlockObj& block) {
    TPageObj& page = *block.BlockPage;
    if (page.LineCount() == 0) return;
    const auto last = static_cast<std::uint16_t>(page.LineCount() - 1);
    TLineObj& line = *page.GetLine(last);
    if (line.CodeCount() == 0) {
        page.DeleteLine(last);
        return;
    }
    if (!OnlyTableDefinitions(line)) return;
    if (page.LineCount() > 1) {
        JoinAfterCr(*page.GetLine(static_cast<std::uint16_t>(last - 1)), line);
        page.DeleteLine(last);
    } else if (TLineObj* before = block.LineBefore(&line)) {
        // With no line before it at all the line stays, so its table is not lost.
        JoinAfterCr(*before, line);
        page.DeleteLine(last);
    }
}

void TDocuObj::EndBlock(TBlockAction action) {
    if (!Blocks.AnyOpen()) {
        PrtWarning("EndBlock: no open block");
        return;
    }
    TBlockObj& block = Blocks.Current();
    TidyBlockEnd(block);
    const TBlockPosition saved = block.Saved;
    PageNo = saved.PageNo;
    LineNo = saved.LineNo;
    CodeNo = saved.CodeNo;
    CurrentPage = saved.Page;
    LastBaseline = saved.Baseline;
    LastDescent = saved.Descent;
    CurrentY = saved.CurrentY;
    if (Blocks.CloseBlock(action, Settings, ExtraLeading)) {
        // The outermost block has ended: its tree goes onto the pages below the last line.
        Area = DocArea::Body;
        Blocks.Root().ComputeHeights();
        CurrentLine = saved.LineBefore;
        ReplayBlock(Blocks.Root());
        if (Table) {
            auto copy = CloneAs(*Table);
            copy->SetDocument(this);
            copy->SetMapping(Trans);
            ownedTable_ = std::move(copy);
            Table = RowTable = ownedTable_.get();
        }
        Blocks.Clear();
    }
    // A fresh line in progress after the last line of the page part.
    CurrentLine = CurrentPage ? CurrentPage->LastLine() : nullptr;
    StartNewLine(TableOn);
    LastAction = 1;
}

bool TDocuObj::BlockHoldsHeadRow(const TBlockObj& block) const {
    bool anyRow = false;
    const TTableObj* table = block.TableDef ? block.TableDef.get() : Table;
    // Depth first in document order, the table in force carried from line to line as the
    // replay carries it.
    const auto holds = [&](const TBlockObj& b, const auto& self) -> bool {
        if (b.IsDropped()) return false;
        for (const auto& item : b.Order()) {
            if (item.Child) {
                if (self(*item.Child, self)) return true;
                continue;
            }
            for (const auto& c : item.Line->Codes())
                if (IsObjOfClass<TTableObj>(c.get()))
                    table = static_cast<const TTableObj*>(c.get());
            if (!item.Line->IsTableOn || BlankForBlocks(*item.Line)) continue;
            anyRow = true;
            if (HeadBelongsTo(table)) return true;
        }
        return false;
    };
    return holds(block, holds) || !anyRow;
}

bool TDocuObj::PageHoldsPrintedLine() const {
    if (!CurrentPage) return false;
    return std::any_of(CurrentPage->Lines().begin(), CurrentPage->Lines().end(),
                       [](const auto& l) { return !BlankForBlocks(*l); });
}

void TDocuObj::ReplayBlock(TBlockObj& block) {
    TTableObj* const previousTable = Table;
    std::unique_ptr<TTblHeadObj> previousHead;
    if (block.TableDef) Table = block.TableDef.get();
    if (block.TableHeadCopy) {
        previousHead = std::move(TableHead);
        TableHead = CloneAs(*block.TableHeadCopy);
    }
    const bool nested = block.HasProtectedAncestor();
    if (!block.IsDropped()) {
        if (block.BlockType == bt_PageProtect && !nested && !NoPageBreak) {
            const double h = CurrentHeader ? CurrentHeader->Height : 0;
            const double f = CurrentDocuPage ? CurrentDocuPage->FooterHeight : 0;
            if (h + CurrentY + block.HeightPage + block.HeightTree + f > BodyHeight &&
                PageHoldsPrintedLine())
                // The block's own head, or the head in force when the block continues its
                // table; a block of another table starts the page without it.
                ReplayPageBreak(block.TableHeadCopy != nullptr || BlockHoldsHeadRow(block));
        }
        // The order is taken before the lines leave the block's page.
        const auto items = block.Order();
        std::vector<std::unique_ptr<TLineObj>> lines;
        if (block.BlockPage)
            while (block.BlockPage->LineCount() > 0) {
                std::unique_ptr<TLineObj> l;
                block.BlockPage->DeleteLine(0, &l);
                lines.push_back(std::move(l));
            }
        std::size_t nextLine = 0;
        for (const auto& item : items) {
            if (item.Child)
                ReplayBlock(*item.Child);
            else if (nextLine < lines.size())
                ReplayLine(block, std::move(lines[nextLine++]));
        }
    }
    Table = previousTable;
    if (previousHead) TableHead = std::move(previousHead);
}

void TDocuObj::ReplayLine(TBlockObj& block, std::unique_ptr<TLineObj> line) {
    // The line prints in the font it was built with.
    const int lead = FindSettingsLead(*line);
    if (lead >= 0)
        line->InsertCodes(
            ReplayFontCodes(*static_cast<const TSettingsLeadObj*>(line->GetSpecial(lead))), 0,
            true);
    for (const auto& c : line->Codes())
        if (IsObjOfClass<TTableObj>(c.get())) {
            Table = static_cast<TTableObj*>(c.get());
            Table->SetMapping(Trans);
        }
    // Lines nested in a page-protected block never break a page.
    if (!block.HasProtectedAncestor() && !NoPageBreak) {
        const double h = CurrentHeader ? CurrentHeader->Height : 0;
        const double f = CurrentDocuPage ? CurrentDocuPage->FooterHeight : 0;
        const double t = line->IsTableOn && TableFoot ? TableFoot->Height : 0;
        if (h + CurrentY + line->Height_Line + t + f > BodyHeight && PageHoldsPrintedLine()) {
            ReplayPageBreak(!line->IsTableOn || BlankForBlocks(*line) || HeadBelongsTo(Table));
            // Below a repeated head the row carries its table, as a row moved by a break does.
            if (line->IsTableOn && TableOn && Table) {
                line->InsertCode(0, CloneAs(*Table), true);
                line->HasTableCode = true;
            }
        }
    }
    const int metrics = line->FindLineMetrics();
    if (metrics >= 0) {
        line->LineTop = static_cast<const TCodeWrap0Obj*>(line->GetSpecial(metrics))->BaseLinePos;
        line->PosFromTop = CurrentY + line->LineTop;
    } else {
        line->PosFromTop = CurrentY + line->Height_Line - line->MaxDescent;
        line->LineTop = line->PosFromTop - CurrentY;
    }
    CurrentLine =
        CurrentPage->GetLine(static_cast<std::uint16_t>(CurrentPage->AddLine(std::move(line))));
    AdvanceTo(*CurrentLine);
}

CodeList TDocuObj::ReplayFontCodes(const TSettingsLeadObj& lead) {
    if (lead.SharedRec() != replayFontRec_) {
        CodeList codes = lead.AllSettingsCodes(true);
        replayFontRec_.reset();
        // A store that is full makes owned codes: those are made afresh for every line.
        if (!std::all_of(codes.begin(), codes.end(), [](const auto& c) { return c->IsShared(); }))
            return codes;
        replayFontCodes_.clear();
        for (const auto& c : codes) replayFontCodes_.push_back(c.get());
        replayFontRec_ = lead.SharedRec();
        return codes;
    }
    CodeList codes;
    codes.reserve(replayFontCodes_.size());
    // Shared codes: the list holds them without owning them.
    for (TCodeBaseObj* c : replayFontCodes_) codes.emplace_back(c);
    return codes;
}

// A page break during the replay carries no line: the lines are placed by the replay itself.
// The new body's first line, made by the break to take what follows, holds only settings and
// goes, as every replayed line starts with its own font.
void TDocuObj::ReplayPageBreak(bool repeatHead) {
    TLineObj* const lastPlaced = CurrentLine;
    CurrentLine = nullptr;
    const std::size_t pages = Pages.size();
    PageBreak(repeatHead);
    if (Pages.size() == pages) {
        CurrentLine = lastPlaced;
        return;
    }
    if (CurrentLine && CurrentPage->LineCount() == 1 && CurrentPage->GetLine(0) == CurrentLine &&
        !HoldsHeadMark(*CurrentLine) && TDivCalcObj().HasNoText(*CurrentLine))
        CurrentPage->DeleteLine(0);
    CurrentLine = CurrentPage->LastLine();
}

}  // namespace lyro
