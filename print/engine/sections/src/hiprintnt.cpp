// The section layer: definitions, the five lists, protected blocks and printing the lists
// into the document the print component builds.
#include "print/engine/sections/hiprintnt.h"

#include <algorithm>

#include "print/engine/components/progprint.h"
#include "print/engine/components/tableprint.h"

namespace lyro {
namespace {

// Start of the block names; EmitMarks appends the running block counter.
constexpr const char* kBlockName = "HiPrintNTBlock";
// Stands in for each text a caller leaves out in AddSection.
constexpr const char* kFifteenBlanks = "               ";
constexpr std::uint8_t kPageProtectBlock = 1;
constexpr std::uint8_t kEndBlockKeep = 1;

// Changes a to z only and does not depend on the locale, so "Linie" and "LINIE" are the same name
// while names differing in the case of a letter such as æ stay distinct.
char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string AsciiUpperStr(const std::string& s) {
    std::string out = s;
    std::transform(out.begin(), out.end(), out.begin(), AsciiUpper);
    return out;
}

[[noreturn]] void Fail(const std::string& message) {
    throw EHiPrintNT(message);
}

[[noreturn]] void FailUnknownName(const std::string& shownName) {
    Fail("Ugyldigt sektionsdefinitionsnavn: " + shownName);
}

// Checks that a list holds no more entries than the definition has cells.
template <class T>
void CheckDefinitionList(const std::vector<T>& list, int cellCount, const char* listName,
                         const std::string& section) {
    if (static_cast<int>(list.size()) > cellCount)
        Fail(std::string("Der er angivet for mange ") + listName + " i definitionen af sektion \"" +
             section + "\"");
}

// Cell i takes entry i, every further cell the last entry; an empty list changes nothing.
template <class T, class S>
void FillCells(std::vector<T>& cells, const std::vector<S>& values) {
    // Besides leaving the cells as they are, this return protects the index below: size() - 1 of
    // an empty list would wrap round to the largest size_t. With four cells, the values 3 and 5
    // give 3, 5, 5, 5.
    if (values.empty()) return;
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = static_cast<T>(values[std::min(i, values.size() - 1)]);
}

// The list-index error of a per-cell store given more entries than there are cells.
template <class T>
void CheckCellStore(const std::vector<T>& list, int cellCount) {
    // The index in the message is the first one past the cells: a list of five for a definition of
    // three cells reports 3.
    if (static_cast<int>(list.size()) > cellCount)
        throw EListError("List index out of bounds (" + std::to_string(cellCount) + ")");
}

bool IsBody(SectType t) {
    return t == SectType::Body || t == SectType::BodyHeadRow;
}

// Restores the document's no-page-break switch when the last line end of a list is done.
class NoPageBreakScope {
  public:
    // The old setting is read in the initialiser list, before the body turns the switch on. The
    // destructor puts it back even when the line end throws.
    explicit NoPageBreakScope(TProgPrint& p) : p_(p), old_(p.GetNoPageBreak()) {
        p_.SetNoPageBreak(true);
    }
    ~NoPageBreakScope() { p_.SetNoPageBreak(old_); }
    NoPageBreakScope(const NoPageBreakScope&) = delete;
    NoPageBreakScope& operator=(const NoPageBreakScope&) = delete;

  private:
    TProgPrint& p_;
    bool old_;
};

}  // namespace

bool SameSectionName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

// --- definitions -----------------------------------------------------------------------------

TSectionDef* THiPrintNT::FindSectionDef(const std::string& name) const {
    // The first match wins, which matters because AppendSectionDef may add a name that is already
    // there.
    for (const auto& d : defs_)
        if (SameSectionName(d->Name, name)) return d.get();
    return nullptr;
}

// The lists are checked before the definition is made, and it joins defs_ last, so a failure adds
// nothing. The returned reference stays good while further definitions are added, as each one is
// held by its own pointer, but ends with ClearSectionDefs.
TSectionDef& THiPrintNT::DefineSection(
    const std::string& name, std::uint8_t cellCount, double height,
    const std::vector<double>& widths, const std::vector<std::uint8_t>& cellJusts,
    const std::vector<TFontData>& fonts, const std::vector<bool>& autoWidth,
    const std::vector<std::int32_t>& topLines, const std::vector<std::int32_t>& botLines,
    const std::vector<std::int32_t>& leftLines, const std::vector<std::int32_t>& rightLines) {
    if (FindSectionDef(name))
        Fail("Der findes allerede en sektions-definition med navnet \"" + name + "\"");
    const int n = cellCount;
    CheckDefinitionList(widths, n, "Widths", name);
    CheckDefinitionList(cellJusts, n, "CellJusts", name);
    CheckDefinitionList(fonts, n, "Fonts", name);
    CheckDefinitionList(autoWidth, n, "AutoWidth", name);
    CheckDefinitionList(topLines, n, "TopLines", name);
    CheckDefinitionList(botLines, n, "BotLines", name);
    CheckDefinitionList(leftLines, n, "LeftLines", name);
    CheckDefinitionList(rightLines, n, "RightLines", name);

    // The definition starts with the new-cell values in all its cells, so an empty list below
    // means the defaults. Wraps, clips, shades and margins have no list here and keep those values
    // until SetSectionCellOptions or the full form sets them.
    auto def = std::make_unique<TSectionDef>(name, n);
    def->Height = height;
    FillCells(def->Widths, widths);
    FillCells(def->CellJusts, cellJusts);
    if (!fonts.empty())
        for (int i = 0; i < n; ++i)
            def->Fonts[i] = fonts[std::min<std::size_t>(i, fonts.size() - 1)];
    FillCells(def->AutoWidth, autoWidth);
    FillCells(def->TopLines, topLines);
    FillCells(def->BotLines, botLines);
    FillCells(def->LeftLines, leftLines);
    FillCells(def->RightLines, rightLines);
    defs_.push_back(std::move(def));
    return *defs_.back();
}

// Each cell brings all its values, so the rule that the last entry serves the later cells does not
// apply here.
TSectionDef& THiPrintNT::DefineSection(const TSectionLayout& layout) {
    if (FindSectionDef(layout.Name))
        Fail("Der findes allerede en sektions-definition med navnet \"" + layout.Name + "\"");
    const auto n = static_cast<int>(layout.Cells.size());
    auto def = std::make_unique<TSectionDef>(layout.Name, n);
    def->Height = layout.Height;
    for (int i = 0; i < n; ++i) {
        const TSectionCell& c = layout.Cells[static_cast<std::size_t>(i)];
        def->Widths[i] = c.Width;
        def->CellJusts[i] = c.CellJust;
        def->AutoWidth[i] = c.AutoWidth;
        def->Fonts[i] = c.Font;
        def->TopLines[i] = c.TopLine;
        def->BotLines[i] = c.BotLine;
        def->LeftLines[i] = c.LeftLine;
        def->RightLines[i] = c.RightLine;
        def->Wraps[i] = c.Wrap;
        def->Clips[i] = c.Clip;
        def->Shades[i] = c.Shade;
        def->LeftMargins[i] = c.LeftMargin;
        def->RightMargins[i] = c.RightMargin;
        def->DoubleLineGaps[i] = c.DoubleLineGap;
    }
    defs_.push_back(std::move(def));
    return *defs_.back();
}

void THiPrintNT::SetSectionCellOptionsFull(const std::string& name, const std::vector<bool>& wraps,
                                           const std::vector<bool>& clips,
                                           const std::vector<std::int32_t>& shades,
                                           const std::vector<double>& leftMargins,
                                           const std::vector<double>& rightMargins,
                                           const std::vector<double>& doubleLineGaps) {
    TSectionDef* def = FindSectionDef(name);
    // The message shows the name in upper case here, while AddSection shows it as the caller wrote
    // it.
    if (!def) FailUnknownName(AsciiUpperStr(name));
    const int n = def->CellCount();
    // Every list is checked first, so a failure leaves the definition as it was.
    CheckCellStore(wraps, n);
    CheckCellStore(clips, n);
    CheckCellStore(shades, n);
    CheckCellStore(leftMargins, n);
    CheckCellStore(rightMargins, n);
    CheckCellStore(doubleLineGaps, n);
    FillCells(def->Wraps, wraps);
    FillCells(def->Clips, clips);
    FillCells(def->Shades, shades);
    FillCells(def->LeftMargins, leftMargins);
    FillCells(def->RightMargins, rightMargins);
    // Sets one gap of 0 per cell first: the list may have been shorter than the cells, and
    // FillCells neither adds entries nor changes anything for an empty list.
    def->DoubleLineGaps.assign(static_cast<std::size_t>(n), 0.0);
    FillCells(def->DoubleLineGaps, doubleLineGaps);
}

void THiPrintNT::SetSectionCellOptions(const std::string& name, const std::vector<bool>& wraps,
                                       const std::vector<bool>& clips,
                                       const std::vector<std::int32_t>& shades,
                                       const std::vector<double>& leftMargins,
                                       const std::vector<double>& rightMargins) {
    // The single 0 is spread over the cells by FillCells, so gaps set earlier through the full
    // form are lost.
    SetSectionCellOptionsFull(name, wraps, clips, shades, leftMargins, rightMargins, {0.0});
}

// --- sections --------------------------------------------------------------------------------

TSectionList* THiPrintNT::ListOf(SectType sectType) {
    // Both body types share one list; the HeadRow flag of the section tells them apart when it
    // prints.
    switch (sectType) {
        case SectType::PageHeader:
            return &List(SectionList::PageHeader);
        case SectType::Body:
        case SectType::BodyHeadRow:
            return &List(SectionList::Body);
        case SectType::PageFooter:
            return &List(SectionList::PageFooter);
        case SectType::FormHeader:
            return &List(SectionList::FormHeader);
        case SectType::FormFooter:
            return &List(SectionList::FormFooter);
    }
    return nullptr;  // a type above 5
}

TSection* THiPrintNT::AddSection(SectType sectType, const std::string& name,
                                 const std::vector<std::string>& texts) {
    // The name and the number of texts are checked before the list is chosen, so a wrong name
    // raises even for a type that has no list.
    const TSectionDef* def = FindSectionDef(name);
    if (!def) FailUnknownName(name);
    if (static_cast<int>(texts.size()) > def->CellCount()) {
        std::string given;
        for (const auto& t : texts) given += t + " ";
        Fail("Der er angivet for mange celletekster (" + given + ")");
    }
    TSectionList* list = ListOf(sectType);
    if (!list) return nullptr;
    auto section = std::make_unique<TSection>();
    // Only the name is kept, and PrintRow looks the definition up again. Options changed after
    // this call therefore still apply to the row, and clearing the definitions leaves it without
    // cells.
    section->DefName = name;
    section->Texts = texts;
    // Fewer texts than cells are allowed; the rest are filled with blanks, so there is one text
    // per cell. Two texts for a row of four cells leave cells 3 and 4 blank.
    section->Texts.resize(static_cast<std::size_t>(def->CellCount()), kFifteenBlanks);
    if (IsBody(sectType)) {
        // The marks gathered since the last body section go to this one and are emitted before its
        // row. The clear is needed because a moved-from vector has no guaranteed content.
        section->BlockMarks = std::move(pendingMarks_);
        pendingMarks_.clear();
        section->HeadRow = sectType == SectType::BodyHeadRow;
        // The first section of an empty body is preceded by a blank one of 0.01 cm, so Body() then
        // holds two entries. The block marks stay with the section itself. AddBlankSection puts
        // nothing in front.
        if (list->empty()) {
            auto blank = std::make_unique<TBlankSection>();
            blank->Height = 0.01;
            list->push_back(std::move(blank));
        }
    }
    list->push_back(std::move(section));
    return static_cast<TSection*>(list->back().get());
}

TBlankSection* THiPrintNT::AddBlankSection(SectType sectType, double height) {
    TSectionList* list = ListOf(sectType);
    if (!list) return nullptr;
    auto blank = std::make_unique<TBlankSection>();
    blank->Height = height;
    // A blank body section takes the pending marks just as a row does, so a protected block can
    // begin or end at it.
    if (IsBody(sectType)) {
        blank->BlockMarks = std::move(pendingMarks_);
        pendingMarks_.clear();
        blank->HeadRow = sectType == SectType::BodyHeadRow;
    }
    list->push_back(std::move(blank));
    return static_cast<TBlankSection*>(list->back().get());
}

TSectionBase* THiPrintNT::NewPage() {
    TSectionList& body = List(SectionList::Body);
    if (body.empty()) AddBlankSection(SectType::Body, 0.1);
    // The page end is a flag on the last section, not a section of its own, so calling NewPage
    // twice with nothing added between gives one page end.
    body.back()->PageEnd = true;
    return body.back().get();
}

// Nothing is sent to the print component yet: the mark waits for the next body section. For Start,
// A, B, Stop, C, section A carries the start and C the stop; as marks are emitted before the row,
// the block encloses A and B.
void THiPrintNT::StartBlockProtect() {
    pendingMarks_.push_back(BlockMark::Start);
    ++blockStarts_;
}

void THiPrintNT::StopBlockProtect() {
    // Equal counts mean that no block is open. Blocks may be nested, since only the totals are
    // compared.
    if (blockStops_ == blockStarts_) return;
    pendingMarks_.push_back(BlockMark::Stop);
    ++blockStops_;
}

void THiPrintNT::ClearSectionDefs() {
    defs_.clear();
}
void THiPrintNT::ClearPageHeader() {
    List(SectionList::PageHeader).clear();
}
void THiPrintNT::ClearPageFooter() {
    List(SectionList::PageFooter).clear();
}
void THiPrintNT::ClearFormHeader() {
    List(SectionList::FormHeader).clear();
}
void THiPrintNT::ClearFormFooter() {
    List(SectionList::FormFooter).clear();
}
void THiPrintNT::ClearBody() {
    List(SectionList::Body).clear();
    pendingMarks_.clear();
    // The counts must go back to 0 together with the marks: an open start left in them would make
    // PrintBody raise for the next body.
    blockStarts_ = blockStops_ = 0;
}

// --- printing --------------------------------------------------------------------------------

TTablePrint& THiPrintNT::CheckedTable() const {
    if (!ProgPrint) Fail("PropPrint er udefineret");
    // Rows are written through the table component: without one nothing can be printed.
    if (!ProgPrint->Table()) Fail("PropPrint.Table er udefineret");
    return *ProgPrint->Table();
}

void THiPrintNT::EmitMarks(const std::vector<std::uint8_t>& marks) {
    for (std::uint8_t m : marks) {
        if (m == BlockMark::Start) {
            // The counter goes on from one document to the next and is not reset by ClearBody. A
            // body with two blocks uses HiPrintNTBlock0 and HiPrintNTBlock1 the first time and 2
            // and 3 when it prints again.
            ProgPrint->BeginBlock(kBlockName + std::to_string(blockCounter_), kPageProtectBlock);
            ++blockCounter_;
        } else {
            ProgPrint->EndBlock(kEndBlockKeep);
        }
    }
}

// Writes a text into the open cell, handing each "#Cname#c" in it to the table component as a user
// code and the text around it to the print component, in their original order.
void THiPrintNT::WriteCellText(const std::string& text) {
    TProgPrint& p = *ProgPrint;
    TTablePrint& t = *p.Table();
    if (text.find("#C") == std::string::npos || text.find("#c") == std::string::npos) {
        p.AddText(text);
        return;
    }
    std::string rest = text;
    while (rest.find("#C") != std::string::npos && rest.find("#c") != std::string::npos) {
        // Each pass cuts the text after the next "#c", so it gets at least two characters shorter
        // and the loop ends. In "Side #CNR#c af" the end is at 9 and the start at 5: "Side " is
        // added as text, the two characters from 7 on, "NR", become the code, and " af" remains.
        const std::size_t end = rest.find("#c");
        const std::string piece = rest.substr(0, end + 2);
        rest.erase(0, end + 2);
        const std::size_t start = piece.find("#C");
        if (start == std::string::npos) {
            p.AddText(piece);
            t.AddTableUserCode(false, "");
        } else {
            p.AddText(piece.substr(0, start));
            t.AddTableUserCode(false, piece.substr(start + 2, end - start - 2));
        }
    }
    // What follows the last code, or the whole rest once a complete pair of marks can no longer be
    // found.
    p.AddText(rest);
}

// Sets up all the cells of the row from its definition first, then fits the widths and writes the
// texts cell by cell.
void THiPrintNT::PrintRow(const TSection& section) {
    TProgPrint& p = *ProgPrint;
    TTablePrint& t = *p.Table();
    const TSectionDef* def = FindSectionDef(section.DefName);
    // The definition may have been cleared since the section was added. The row then gets no
    // cells, but the caller still ends its line.
    if (!def) return;
    p.SetTableOn(true);
    t.ClearColumns();
    bool anyAutoWidth = false;
    for (int i = 0; i < def->CellCount(); ++i) {
        const std::shared_ptr<TSingCell> c = t.Cell(i);
        if (EnableLines) {
            c->SetTopLinW(def->TopLines[i]);
            c->SetBotLinW(def->BotLines[i]);
            c->SetLeftLinW(def->LeftLines[i]);
            c->SetRightLinW(def->RightLines[i]);
            // The gap list may be shorter than the cells, so the index has to be checked here; the
            // other lists have one entry per cell.
            if (i < static_cast<int>(def->DoubleLineGaps.size()))
                c->SetSecondBotLine(def->DoubleLineGaps[i]);
        } else {
            c->SetTopLinW(0);
            c->SetBotLinW(0);
            c->SetLeftLinW(0);
            c->SetRightLinW(0);
            c->SetSecondBotLine(0);
        }
        c->SetWidth(def->Widths[i]);
        c->SetClipText(def->Clips[i]);
        // A value above 2 is not passed on, and the cell keeps the justification it has.
        if (def->CellJusts[i] <= 2) c->SetCellTyp(def->CellJusts[i]);
        c->SetShadeColor(EnableShades ? def->Shades[i] : kSectionWhite);
        c->SetLMargin(def->LeftMargins[i]);
        c->SetRMargin(def->RightMargins[i]);
        c->SetCellWrapOn(def->Wraps[i]);
        c->SetAutowidth(def->AutoWidth[i]);
        c->SetFillOn(false);
        c->SetFillChar('.');
        c->SetFillSpaces(def->FillSpaces);
        anyAutoWidth = anyAutoWidth || c->GetAutowidth();
    }
    t.SetTableHeight(def->Height);
    // One cell with automatic width is enough to have the row fitted to the page width less both
    // margins: 21 with margins of 2 and 2 leaves 17. When no cell has it, the widths stay as
    // defined.
    if (anyAutoWidth) t.FitToWidth(p.PageWidth() - p.LeftMargin() - p.RightMargin());
    for (std::size_t i = 0; i < section.Texts.size(); ++i) {
        t.BeginCell(static_cast<std::int32_t>(i));
        // The number of texts was fixed when the section was added, and a definition since made
        // anew under the same name may have fewer fonts; such a cell prints in the font already
        // set.
        if (i < def->Fonts.size()) {
            const TFontData& f = def->Fonts[i];
            p.SetFontName(f.Name);
            p.SetFontSize(f.Size());
            // Each style is switched on or off explicitly, so a bold cell does not make the next
            // one bold.
            p.SetFontBold((f.Style & TFontData::fsBold) != 0);
            p.SetFontItalic((f.Style & TFontData::fsItalic) != 0);
            p.SetFontUnderline((f.Style & TFontData::fsUnderline) != 0);
            p.SetFontStrikeOut((f.Style & TFontData::fsStrikeOut) != 0);
        }
        WriteCellText(section.Texts[i]);
        t.EndCell();
    }
}

// Prints each section in a fixed order: its block marks, the row, the line end and last the page
// end. The list is only read, so it can be printed again.
void THiPrintNT::PrintSectionList(const TSectionList& list) {
    TTablePrint& t = CheckedTable();
    TProgPrint& p = *ProgPrint;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const TSectionBase& s = *list[k];
        EmitMarks(s.BlockMarks);
        if (s.HeadRow) t.BeginTableHead();
        // A blank section prints as a row of one cell with the section's height.
        if (const auto* blank = dynamic_cast<const TBlankSection*>(&s)) {
            p.SetTableOn(true);
            t.ClearColumns();
            t.SetTableHeight(blank->Height);
            t.BeginCell(0);
            p.AddText("");
            t.EndCell();
        } else if (const auto* row = dynamic_cast<const TSection*>(&s)) {
            PrintRow(*row);
        }
        if (s.HeadRow) {
            // The line of a head row is ended inside the table head, before the head is closed.
            p.EndLine();
            t.EndTableHead();
        }
        // Counts the sections still to come; it cannot fall below 0 because k is less than the
        // size. In a list of four it runs 3, 2, 1, 0.
        const std::size_t following = list.size() - k - 1;
        if (following == 0) {
            // The scope covers just this line end, so the old setting is back before a page end of
            // the last section is carried out.
            NoPageBreakScope scope(p);
            p.EndLine();
        } else if (following == 1) {
            p.EndLine();
        } else {
            const TSectionBase& next = *list[k + 1];
            // With two or more sections to come, the line end is left out when the next one is a
            // head row without block marks.
            if (!(next.HeadRow && next.BlockMarks.empty())) p.EndLine();
        }
        if (s.PageEnd) p.EndPage();
    }
}

void THiPrintNT::PrintBody() {
    CheckedTable();
    // An open block is refused before anything is printed. A stop given after the last section
    // passes, since its mark is still pending and is emitted below.
    if (blockStarts_ != blockStops_)
        Fail("Der er registreret et ulige antal kald til Start- og StopBlockProtect");
    PrintSectionList(List(SectionList::Body));
    // The marks no section took are emitted after the list. They stay pending, so the next
    // document built from the same lists (the print after a preview) closes its blocks too.
    EmitMarks(pendingMarks_);
}

void THiPrintNT::PrintHeadFoot(const TSectionList& list) {
    TTablePrint& t = CheckedTable();
    // The table component is bound to the current document's table before any row is written;
    // PrintBody does not bind and uses the table already set.
    t.Bind(ProgPrint->Document().Table);
    // AddSection and AddBlankSection give block marks to body sections only, so header and footer
    // lists need neither the balance check nor the closing marks of PrintBody.
    PrintSectionList(list);
}

void THiPrintNT::PrintPageHeader() {
    PrintHeadFoot(List(SectionList::PageHeader));
}
void THiPrintNT::PrintPageFooter() {
    PrintHeadFoot(List(SectionList::PageFooter));
}
void THiPrintNT::PrintFormHeader() {
    PrintHeadFoot(List(SectionList::FormHeader));
}
void THiPrintNT::PrintFormFooter() {
    PrintHeadFoot(List(SectionList::FormFooter));
}

}  // namespace lyro
