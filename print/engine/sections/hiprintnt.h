#pragma once
// The section layer through which reports are laid out. A report defines named row
// templates (section definitions), then adds sections - rows of a definition with one text
// per cell - and blank sections to five lists (page header, body, page footer, form header,
// form footer), with page ends and protected blocks. Nothing is drawn then: when the linked
// print component builds its document, its events call the print operations, which turn
// every section of a list into one table row through the print component and its table
// component. The lists stay as they are, so they print again for the next document.
//
// Every failure raises EHiPrintNT and leaves the component as it was. Definition names are
// compared without regard to the case of the letters a to z.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "print/engine/prtglo.h"
#include "print/engine/sections/sectiondef.h"

namespace lyro {

class TProgPrint;
class TTablePrint;

LYRO_DECLARE_EXCEPTION(EHiPrintNT, Exception);

// The section types: the list a section goes to.
enum class SectType : std::uint8_t {
    PageHeader = 0,
    Body = 1,
    BodyHeadRow = 2,  // a body row that is also part of the repeated table head
    PageFooter = 3,
    FormHeader = 4,
    FormFooter = 5
};

// The five section lists, in the order the component keeps them.
enum class SectionList : std::uint8_t { PageHeader, Body, PageFooter, FormHeader, FormFooter };
inline constexpr std::size_t kSectionListCount = 5;

using TSectionList = std::vector<std::unique_ptr<TSectionBase>>;

class THiPrintNT : public TComponentBase {
  public:
    THiPrintNT() = default;
    THiPrintNT(const THiPrintNT&) = delete;
    THiPrintNT& operator=(const THiPrintNT&) = delete;

    // Reads "0.91"; assigning has no effect.
    std::string Version() const { return "0.91"; }
    void SetVersion(const std::string&) {}

    bool EnableLines = true;          // false: every rule of every printed row is 0
    bool EnableShades = true;         // false: every printed cell is white
    TProgPrint* ProgPrint = nullptr;  // not owned; its Table must be linked

    // Defines a row template; the fonts are copied. Each list holds at most cellCount
    // entries; cell i takes entry i, later cells the last entry (an empty list leaves the
    // new-cell values).
    TSectionDef& DefineSection(
        const std::string& name, std::uint8_t cellCount, double height,
        const std::vector<double>& widths, const std::vector<std::uint8_t>& cellJusts,
        const std::vector<TFontData>& fonts, const std::vector<bool>& autoWidth,
        const std::vector<std::int32_t>& topLines, const std::vector<std::int32_t>& botLines,
        const std::vector<std::int32_t>& leftLines, const std::vector<std::int32_t>& rightLines);
    // Defines a row template from its cells, every value of every cell as given (the fonts are
    // copied). Fails as the list form does for a name already defined.
    TSectionDef& DefineSection(const TSectionLayout& layout);
    // Sets the further per-cell lists of a definition; every list is checked before any
    // changes (a list longer than the cells raises the list-index error). An empty
    // doubleLineGaps sets every gap to 0.
    void SetSectionCellOptionsFull(const std::string& name, const std::vector<bool>& wraps,
                                   const std::vector<bool>& clips,
                                   const std::vector<std::int32_t>& shades,
                                   const std::vector<double>& leftMargins,
                                   const std::vector<double>& rightMargins,
                                   const std::vector<double>& doubleLineGaps);
    void SetSectionCellOptions(const std::string& name, const std::vector<bool>& wraps,
                               const std::vector<bool>& clips,
                               const std::vector<std::int32_t>& shades,
                               const std::vector<double>& leftMargins,
                               const std::vector<double>& rightMargins);
    // nullptr when there is none.
    TSectionDef* FindSectionDef(const std::string& name) const;

    // Appends a section to the list of its type; a value outside the six types (a byte above 5
    // cast to SectType) adds nothing (nullptr).
    TSection* AddSection(SectType sectType, const std::string& name,
                         const std::vector<std::string>& texts);
    TBlankSection* AddBlankSection(SectType sectType, double height);
    // A page end after the last body section (a 0.1 cm blank one on an empty body).
    TSectionBase* NewPage();
    void StartBlockProtect();
    void StopBlockProtect();  // ignored without an open block

    void ClearSectionDefs();
    void ClearPageHeader();
    void ClearPageFooter();
    void ClearBody();  // also the pending marks and the balance; the block counter stays
    void ClearFormHeader();
    void ClearFormFooter();

    void PrintBody();
    void PrintPageHeader();
    void PrintPageFooter();
    void PrintFormHeader();
    void PrintFormFooter();

    // Read access for callers and tests.
    const std::vector<std::unique_ptr<TSectionDef>>& SectionDefs() const { return defs_; }
    const TSectionList& List(SectionList which) const {
        return lists_[static_cast<std::size_t>(which)];
    }
    const TSectionList& PageHeader() const { return List(SectionList::PageHeader); }
    const TSectionList& Body() const { return List(SectionList::Body); }
    const TSectionList& PageFooter() const { return List(SectionList::PageFooter); }
    const TSectionList& FormHeader() const { return List(SectionList::FormHeader); }
    const TSectionList& FormFooter() const { return List(SectionList::FormFooter); }
    const std::vector<std::uint8_t>& PendingMarks() const { return pendingMarks_; }
    std::int32_t BlockCounter() const { return blockCounter_; }
    std::int32_t BlockStarts() const { return blockStarts_; }
    std::int32_t BlockStops() const { return blockStops_; }

    // Appends a definition made elsewhere (the header and footer layout); no name check.
    void AppendSectionDef(std::unique_ptr<TSectionDef> def) { defs_.push_back(std::move(def)); }

  private:
    TSectionList& List(SectionList which) { return lists_[static_cast<std::size_t>(which)]; }
    // The list of a section type; nullptr for a type above 5.
    TSectionList* ListOf(SectType sectType);
    TTablePrint& CheckedTable() const;
    void PrintSectionList(const TSectionList& list);
    void EmitMarks(const std::vector<std::uint8_t>& marks);
    void PrintRow(const TSection& section);
    void WriteCellText(const std::string& text);
    void PrintHeadFoot(const TSectionList& list);

    std::vector<std::unique_ptr<TSectionDef>> defs_;
    std::array<TSectionList, kSectionListCount> lists_;  // by SectionList
    std::vector<std::uint8_t> pendingMarks_;
    std::int32_t blockCounter_ = 0;
    std::int32_t blockStarts_ = 0;
    std::int32_t blockStops_ = 0;
};

// Names compare equal without regard to the case of a to z.
bool SameSectionName(const std::string& a, const std::string& b);

}  // namespace lyro
