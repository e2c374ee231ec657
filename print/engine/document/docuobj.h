#pragma once
// The print document: build calls turn settings and text with inline "#" codes into the codes
// of lines; ended lines are placed with printer metrics, pages break when full, the table
// head repeats, the four header and footer definitions are captured at the start through the
// virtual operations, and placeholders are resolved when pages are made and when the
// document is finished. Lengths are centimetres.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "print/engine/canvas.h"
#include "print/engine/document/blocks.h"
#include "print/engine/document/containers.h"
#include "print/engine/document/settings.h"

namespace lyro {

class TTransObj;

// Area of the document being built.
struct DocArea {
    enum : std::uint8_t { None = 0, Body = 1, Header = 2, Footer = 3, Block = 4 };
};

struct TLineMetrics {
    double Ascent = 0, Descent = 0;  // cm
};

// Heights of 12 points in cm: the first line's provisional baseline per unit of line spacing.
inline constexpr double kTwelvePointsCm = 12 * 2.54 / 72;

class TDocuObj : public TObjBase {
  public:
    TDocuObj();
    ~TDocuObj() override;
    const char* ClassName() const override { return "TDocuObj"; }

    // The six events; the defaults do nothing (IsStringANumber: IsNumberString).
    virtual void GetHeader(bool isFormHeader) { (void)isFormHeader; }
    virtual void GetFooter(bool isFormFooter) { (void)isFormFooter; }
    virtual void GetUserCode1(std::uint8_t mode, std::string& codeStr) {
        (void)mode, (void)codeStr;
    }
    virtual void GetUserCode2(std::uint8_t mode, std::uint16_t page, std::uint16_t totPages,
                              std::string& codeStr) {
        (void)mode, (void)page, (void)totPages, (void)codeStr;
    }
    virtual void GetTableCode1(std::uint8_t mode, std::string& codeStr) {
        (void)mode, (void)codeStr;
    }
    virtual void IsStringANumber(const std::string& s, bool& isNumber);

    // Life cycle.
    void Reset(bool full);
    void StartDocument(TTransObj* trans);
    void FinishDocument();
    void DiscardDocument();

    // Setters (codes while building; see the rules of each).
    void SetLineSpace(double x);
    void SetLMargin(double x);
    void SetRMargin(double x);
    void SetTMargin(double x);
    void SetBMargin(double x);
    void SetFontName(const std::string& s);
    void SetFontSize(std::int32_t n);
    void SetBold(bool b);
    void SetItalic(bool b);
    void SetUnderline(bool b);
    void SetStrikeOut(bool b);
    void SetFontColor(std::int32_t c);
    void SetOrientation(std::uint8_t o);
    void SetTableOn(bool b);
    // The setters in record order (orientation only while no print job runs).
    void ApplySettingsRec(const TSettingsRec& rec);

    // Build operations.
    void AddText(const std::string& text);
    void AddTab();
    void AddUserCode(bool isCode1, const std::string& name);
    void AddTableUserCode(bool isCode1, const std::string& name);
    void InsertTabDef(const TCodeTabObj& tabs);
    void InsertTableDef(TTableObj* table);  // the table comes in force; a copy goes in the line
    void BeginCell(std::int32_t index);
    void EndCell();
    void BeginTableHeadDef();
    void EndTableHeadDef();
    void EndLine();
    void EndPage();

    // Width of a text in cm with the font in force (printer metrics while building).
    double TextWidth(const std::string& s);
    // Sum of the heights of a page part's lines, replaying their font codes.
    double MeasurePagePart(const TPageObj& part);
    // The font in force's ascent and descent in cm (printer metrics while building).
    TLineMetrics FontMetrics();
    // Changes the settings and the canvas font as a font code says, making no code.
    void ApplyFontCode(const TCodeBaseObj& code);
    // The settings part of ApplyFontCode: changes the settings as a font code says, leaving
    // the canvas font to UpdateCanvasFont; false (and nothing changed) for any other code.
    // changed (when given) is set when a field took a new value, and left as it is otherwise.
    bool SetFontField(const TCodeBaseObj& code, bool* changed = nullptr);
    // IsObjOfClass for a code whose id was asked already: the drawing asks each code once.
    template <class T>
    static bool IsCode(const TCodeBaseObj& code, std::int16_t id) {
        return id == T::kId && typeid(code) == typeid(T);
    }
    TSettingsRec& SettingsRec() { return Settings; }
    // Sets the target canvas's font from the settings (name, size, style, colour).
    void UpdateCanvasFont();

    // Protected blocks. BeginBlock moves the line in progress into a new block (a child of
    // the open one); EndBlock closes it and, for the outermost block, places the whole tree on
    // the pages and leaves a fresh line in progress below it.
    void BeginBlock(const std::string& name, TBlockType type);
    void EndBlock(TBlockAction action);

    // --- output of a finished document (any number of times) ---
    int PageCount() const { return static_cast<int>(Pages.size()); }
    // The paper's width and height in cm (0 without a mapping).
    double PageWidth() const;
    double PageHeight() const;
    // Draws page index (from 0) on the mapping's target; in two-page preview also index + 1
    // into the right slot. Nothing for an index outside the pages.
    void DrawPage(int index);
    // Prints the pages chosen by PrintRange, FromPage and ToPage (indices from 0), Copies
    // times, collated or not, with a new printer page between every two. ownJob: the document
    // begins and ends the printer job itself and gives the mapping back to the preview;
    // otherwise the caller's job runs. A drawing failure in an own job aborts the job and
    // passes on. Nothing happens without pages.
    void OutputPages(bool ownJob);
    // When set, OutputPages frees each page once it is printed for the last time (a print
    // job nobody previews); such a document can then only be discarded.
    bool ReleaseOutputPages = false;
    // The text dump of the document; a file that cannot be written raises EInOutError.
    void WriteDebugFile(const std::string& fileName);
    void WriteDebugDump(std::ostream& f);

    // The line output, used by DrawPage (open for tests of single lines): a page's header,
    // body and footer; one page part from y0 (cm); one line; the rules and shading of the
    // table row segment starting at code from; the offset (cm from the left margin) at which
    // text run index starts.
    void DrawDocuPage(int index);
    void DrawPagePart(const TPageObj& part, double y0);
    void DrawLine(const TLineObj& line, double y0);
    void TableRowPass(const TLineObj& line, int from, double y0);
    double TextOffset(const TLineObj& line, int index);

    // --- state (read by the layout, the output and tests) ---
    TSettingsRec Settings;
    std::uint16_t PageNo = 0, LineNo = 0, CodeNo = 0;
    std::uint8_t Area = DocArea::None;
    std::uint8_t TableDefState = 0, SavedTableDefState = 0;
    double BodyHeight = 0;
    std::int32_t CurrentCell = -1;
    double ExtraLeading = 0.8;
    std::unique_ptr<THeaderObj> FormHeaderDef, PageHeaderDef;
    std::unique_ptr<TFooterObj> PageFooterDef, FormFooterDef;
    std::vector<std::unique_ptr<TDocuPageObj>> Pages;
    TLineObj* CurrentLine = nullptr;
    TPageObj* CurrentPage = nullptr;
    TDocuPageObj* CurrentDocuPage = nullptr;
    THeaderObj* CurrentHeader = nullptr;
    TFooterObj* CurrentFooter = nullptr;
    TTransObj* Trans = nullptr;
    std::unique_ptr<TCodeTabObj> Tabs;
    TTableObj* Table = nullptr;     // in force (owned by OwnedTable or by a line's code)
    TTableObj* RowTable = nullptr;  // in force when the last line was placed
    std::unique_ptr<TTblHeadObj> TableHead;
    std::unique_ptr<TTblFootObj> TableFoot;
    bool Building = false;
    bool TableOn = false;
    double LastBaseline = 0, LastDescent = 0, CurrentY = 0;
    TLineMetrics LineMetrics;
    std::int32_t OpenHeadDefs = 0;
    std::uint8_t Mode = 0;
    std::uint8_t PrintRange = 0;
    std::int32_t FromPage = 0, ToPage = 0;
    bool Collate = false;
    std::int32_t Copies = 1;
    bool Force = false;
    std::uint8_t LastAction = 0;
    bool NoPageBreak = false;
    bool FirstPage = true;
    bool Fresh = true;
    bool ListsAlive = true;
    TBlockStruct Blocks;
    // Drawing statistics for the dump, 0 at the start of a document: merged rule pairs and
    // drawn rule segments of the table rows.
    int MergedRulePairs = 0, DrawnRuleSegments = 0;

  private:
    struct SavedStateRec {
        TSettingsRec Settings;
        std::uint16_t PageNo = 0, LineNo = 0, CodeNo = 0;
        std::uint8_t Area = 0;
        std::int32_t CurrentCell = -1;
        double ExtraLeading = 0.8;
        TLineObj* CurrentLine = nullptr;
        TPageObj* CurrentPage = nullptr;
        double LastBaseline = 0, LastDescent = 0, CurrentY = 0;
    };

    void Append(TCodePtr code);
    void AppendText(const std::string& text);
    void FoldFontMetrics();
    // The canvas font and the line's metrics for a font setting just changed or restated.
    void RefreshFont();
    bool FontSettled() const;
    bool MeasureFont(TLineMetrics& m);
    // MeasureFont without the memo of the last font measured while building.
    bool MeasureFontNow(TLineMetrics& m);
    // SetFontField for a code whose id was asked already.
    bool SetFontFieldOf(const TCodeBaseObj& code, std::int16_t id, bool* changed);
    // The canvas's metrics of its font; while building, each font's are asked once a canvas.
    bool BuildTextMetrics(Canvas& canvas, CanvasTextMetrics& tm);
    void SetArea(std::uint8_t area);
    void ClearPlacement();
    void CopySettingsToModeContainer();
    void EnsureSettingsMarker(TLineObj& line);
    double PlainLineHeight() const;
    // Geometry of a plain line from its metrics; false when its height is near zero.
    bool PlainLineGeometry(TLineObj& line);
    bool TableRowGeometry(TLineObj& line);
    void PlacePlainLine();
    void PlaceTableRow();
    bool PrepareTableRow();
    void AdvanceTo(TLineObj& line);
    void StartNewLine(bool tableRow);
    bool PageFull(double lineHeight);
    // A new page; the table head in force tops it unless repeatHead says no. Without an
    // answer, the row that moves to the new page decides (HeadBelongsTo).
    void PageBreak(std::optional<bool> repeatHead = std::nullopt);
    // The steps of a page break. The line in progress taken off the finished page (nullptr:
    // none); the table foot's lines below its last row while a table is on; the finished
    // page's footer, then a new page with its settings and header and the body in force; the
    // table head in force at the top of the new body; the kept line below, with the table in
    // force in front of its codes (a kept line without codes becomes the page's last line).
    std::unique_ptr<TLineObj> TakeLineInProgress();
    void CloseWithTableFoot();
    void StartNextPage(std::unique_ptr<TCodeTabObj> tabs);
    void RepeatTableHead();
    void PlaceKeptLine(std::unique_ptr<TLineObj> kept, std::unique_ptr<TTableObj> table);
    // Whether the head in force heads a row of that table: a table head belongs to the table
    // it was defined with, the rows with the same columns (count and widths); a head line of
    // another table (a title over the columns) does not stop it. True with no row or no table
    // in the head to judge by.
    bool HeadBelongsTo(const TTableObj* row) const;
    // Whether a block about to be replayed holds a row of the head's table: any table row
    // showing text, in its nested blocks too; true when it shows no table row.
    bool BlockHoldsHeadRow(const TBlockObj& block) const;
    bool PageShowsNothing() const;
    void BuildFooter(TDocuPageObj& page, bool formFooter);
    void BuildHeader(TDocuPageObj& page, bool formHeader);
    void Capture(int which);
    void ResolveUserCode1(TPageObj& part, std::uint8_t mode);
    void ResolveTableCode1(TPageObj& part, std::uint8_t mode);
    void ResolveUserCode2(TPageObj& part, std::uint8_t mode, std::uint16_t page,
                          std::uint16_t total);
    void CollectPlaceholders(std::vector<std::string>& names) const;

    // The block replay: one block of the tree, one of its lines, a page break that carries no
    // line, and whether a line is blank when a block's fit is tested.
    void ReplayBlock(TBlockObj& block);
    void ReplayLine(TBlockObj& block, std::unique_ptr<TLineObj> line);
    // The font codes of a line's settings marker, as AllSettingsCodes(true) gives them.
    CodeList ReplayFontCodes(const TSettingsLeadObj& lead);
    void ReplayPageBreak(bool repeatHead);
    bool PageHoldsPrintedLine() const;
    void TidyBlockEnd(TBlockObj& block);
    // The drawing of one line (DrawLine): its running state, and the steps on it.
    struct TLineOutput;
    struct TRunWidths {
        double Width = 0;      // cm
        double ToDecimal = 0;  // cm up to the last decimal separator (the width without one)
    };
    // The width of the text runs from code from up to end (or the first tab), each in its
    // font; ToDecimal is measured only when toDecimal asks for it (else it is the width); with
    // measured, each run's width by its code index too.
    TRunWidths RunWidths(const TLineObj& line, int from, int end, bool stopAtTab, bool toDecimal,
                         std::vector<std::pair<int, double>>* measured = nullptr);
    void DrawLineCode(TLineOutput& s, int index);
    void ApplyLineSwitch(const TCodeBooleanObj& code);
    void ApplyLineMargin(const TCodeDoubleObj& code);
    void DrawPositioned(TLineOutput& s, int index, TCodeBaseObj& code);
    void DrawLineText(TLineOutput& s, int x, int y, const std::string& text);
    double LineOffset(TLineOutput& s, int index);
    void OpenCell(TLineOutput& s, int index, int cell);
    void PlaceWrappedCell(TLineOutput& s, const TCellObj& cell, double left,
                          const TCodeWrapObj& wrap);
    void PlaceCellText(TLineOutput& s, const TCellObj& cell, double left, const TRunWidths& runs);
    void CloseCell(TLineOutput& s);
    std::string OverflowAsterisks(const TLineOutput& s);
    bool IsLineNumber(const std::string& text);
    void DrawRun(TLineOutput& s, int index, const std::string& text);
    void DrawWrapped(TLineOutput& s, const TCodeWrapObj& wrap);
    // Output helpers: the table in force where a page's body begins; one page as a sheet.
    TTableObj* TableBeforePage(int index) const;
    void DrawSheet(int index);
    void ReleasePage(int index);

    // Drawing state: the tab table and table in force while lines are drawn.
    const TCodeTabObj* drawTabs_ = nullptr;
    TTableObj* drawTable_ = nullptr;

    std::unique_ptr<TTableObj> releasedTable_;  // the last table of the pages released
    std::unique_ptr<TTableObj> ownedTable_;     // the document's own table in force
    std::unique_ptr<TTableObj> savedOwnedTable_;
    struct TKnownMetrics {
        const Canvas* On = nullptr;
        CanvasFont Font;
        CanvasTextMetrics Metrics;
    };
    std::vector<TKnownMetrics> buildMetrics_;  // of the document being built
    // The last font measured while building and what its metrics depend on.
    struct TMeasuredFont {
        const TTransObj* Trans = nullptr;
        const Canvas* On = nullptr;
        CanvasFont Font;
        std::int32_t FontSize = 0;
        std::uint8_t Target = 0;
        std::int32_t PageHeightPx = 0;
        double PageHeightCm = 0;
        TLineMetrics Metrics;
    };
    std::optional<TMeasuredFont> lastMeasured_;
    // What the last font setter left: the settings' font, the canvas and its font, the line's
    // metrics. While all of it holds, setting the font again changes neither the canvas nor
    // the line's metrics, so a row restating its cells' fonts measures nothing.
    struct TSettledFont {
        const TTransObj* Trans = nullptr;
        const Canvas* On = nullptr;
        std::uint64_t FontSerial = 0;
        std::string FontName;
        std::int32_t FontSize = 0, FontColor = 0;
        bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
        bool Building = false;
        std::uint8_t Target = 0, LastAction = 0;
        std::int32_t PageHeightPx = 0, LogPixelsY = 0;
        double PageHeightCm = 0, PreviewPointScale = 0;
        TLineMetrics Line;
    };
    std::optional<TSettledFont> settledFont_;
    // A copy of the table last put in a line: the next table with the same cells shares them.
    std::unique_ptr<TTableObj> lastTableDef_;
    TTableObj* savedTable_ = nullptr;
    std::unique_ptr<TTblHeadObj> savedTableHead_;
    SavedStateRec saved_;
    std::shared_ptr<const TSettingsRec> leadRec_;  // of the last settings marker made
    // The font codes of the settings record the last replayed line began with, all of them
    // codes of the common store: the lines of a block mostly begin under the same record.
    std::shared_ptr<const TSettingsRec> replayFontRec_;
    std::vector<TCodeBaseObj*> replayFontCodes_;
};

}  // namespace lyro
