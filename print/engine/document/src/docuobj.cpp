// The print document: build calls, line placement and the placeholders.
#include "print/engine/document/docuobj.h"

#include <algorithm>

#include "print/engine/document/component.h"
#include "print/engine/document/divcalc.h"
#include "print/engine/kvprint.h"
#include "print/engine/prtglo.h"
#include "print/engine/transobj.h"

namespace lyro {
namespace {

// Builds a print document as pages of lines, where each line is a list of codes for text, font
// changes, tabs, cells and placeholders. StartDocument resets the state, measures the page and
// sets up the first one; the setters and Add calls then change Settings and append codes to
// CurrentLine; FinishDocument trims empty pages and turns the remaining placeholders into text.
// Codes are stored only while Building is true and CurrentLine is set, so build calls belong
// between those two. Settings, LineMetrics and the canvas font are shared by building and
// measuring, so code that borrows them has to put them back.
template <class T, class... A>
std::unique_ptr<TCodeBaseObj> Make(A&&... args) {
    return std::make_unique<T>(std::forward<A>(args)...);
}

// The shared code of the common store for a small code (codes.h).
template <class T, class... A>
TCodePtr Shared(A&&... args) {
    return SharedCode(T(std::forward<A>(args)...));
}

bool IsTxtOfKind(const TCodeBaseObj* c, std::uint8_t kind) {
    return IsObjOfClass<TCodeTxtObj>(c) && static_cast<const TCodeTxtObj*>(c)->TxtKind == kind;
}

// A named text code's kind, or TXT_NONE for any other code: one class test a code when a
// whole document is searched for its user codes.
std::uint8_t TxtKindOf(const TCodeBaseObj* c) {
    return IsObjOfClass<TCodeTxtObj>(c) ? static_cast<const TCodeTxtObj*>(c)->TxtKind
                                        : std::uint8_t{TxtKind::TXT_NONE};
}

}  // namespace

TDocuObj::TDocuObj() {
    Reset(true);
}

TDocuObj::~TDocuObj() {
    // DiscardDocument clears ListsAlive, so a document already discarded is not taken down a
    // second time here.
    if (ListsAlive) DiscardDocument();
}

void TDocuObj::IsStringANumber(const std::string& s, bool& isNumber) {
    IsNumberString(s, isNumber);
}

// --- life cycle ------------------------------------------------------------------------

void TDocuObj::Reset(bool full) {
    Settings = InitSettingsRec();
    Pages.clear();
    releasedTable_.reset();
    Pages.push_back(std::make_unique<TDocuPageObj>());
    PageNo = LineNo = CodeNo = 0;
    // The Current pointers are plain pointers into the page just created and own nothing. Whoever
    // clears or shortens Pages has to set them again, as is done here.
    CurrentDocuPage = Pages.back().get();
    CurrentPage = CurrentDocuPage->Body->Page.get();
    CurrentLine = CurrentPage->GetLine(0);
    CurrentHeader = CurrentDocuPage->Header.get();
    CurrentFooter = CurrentDocuPage->Footer.get();
    Area = DocArea::None;
    TableDefState = SavedTableDefState = 0;
    Trans = nullptr;
    Tabs.reset();
    ownedTable_ = std::make_unique<TTableObj>();
    ownedTable_->SetDocument(this);
    Table = RowTable = ownedTable_.get();
    savedOwnedTable_.reset();
    savedTable_ = nullptr;
    lastTableDef_.reset();
    TableHead = std::make_unique<TTblHeadObj>();
    TableFoot = std::make_unique<TTblFootObj>();
    savedTableHead_.reset();
    CurrentCell = -1;
    ExtraLeading = 0.8;
    Building = false;
    ClearPlacement();
    LineMetrics = {};
    TableOn = false;
    Mode = 0;
    // StartDocument passes false when it reuses the object, so the page range, the collate flag
    // and the number of copies chosen for the job survive a rebuild. The constructor passes true
    // and gives them their defaults.
    if (full) {
        PrintRange = 0;
        FromPage = ToPage = 0;
        Collate = false;
        Copies = 1;
    }
    FormHeaderDef.reset();
    PageHeaderDef.reset();
    PageFooterDef.reset();
    FormFooterDef.reset();
    Blocks.Clear();
    drawTabs_ = nullptr;
    drawTable_ = nullptr;
    OpenHeadDefs = 0;
    Force = false;
    LastAction = 0;
    NoPageBreak = false;
    FirstPage = true;
    Fresh = true;
    ListsAlive = true;
}

void TDocuObj::StartDocument(TTransObj* trans) {
    // Fresh holds only directly after Reset. A second build on the same object, or one after
    // DiscardDocument, therefore resets first and gets new pages, table and pointers.
    if (!Fresh) Reset(false);
    Fresh = false;
    if (const TActivePrintComponent* c = ActivePrintComponent()) {
        const bool force = Force;
        // Force makes the margin setters run even for a value equal to the current one. Building
        // is still false at this point, so Append drops their codes and the margins reach Settings
        // alone.
        Force = true;
        SetLMargin(c->LeftMargin());
        SetRMargin(c->RightMargin());
        SetTMargin(c->TopMargin());
        SetBMargin(c->BotMargin());
        Force = force;
    }
    ResetTableDrawJob();
    MergedRulePairs = DrawnRuleSegments = 0;
    // These caches are keyed by the addresses of the canvas and the TTransObj. A new job could get
    // an object at an old address, so results of an earlier build must not survive into this one.
    buildMetrics_.clear();
    lastMeasured_.reset();
    settledFont_.reset();
    Building = true;
    IsotropicPreview = true;
    Trans = trans;
    if (Trans && !Trans->IsPrinter()) Trans->ApplyMapping();
    Blocks.SetTransform(Trans);
    Table->SetMapping(Trans);
    CurrentHeader->Table->SetMapping(Trans);
    CurrentFooter->Table->SetMapping(Trans);
    TPageMetrics m;
    if (Trans) Trans->GetPageMetrics(m);
    // BodyHeight holds the full page height while the four captures run; the margins come off
    // afterwards.
    BodyHeight = m.PageHeightCm;
    UpdateCanvasFont();
    LineMetrics = {};
    FirstPage = true;
    Capture(1);
    Capture(2);
    // Both footers start from the same state, as a fresh line: a page footer and a form
    // footer of the same rows then get the same geometry and stand at the same place.
    const TSettingsRec footerSettings = Settings;
    const bool footerTableOn = TableOn;
    const std::uint8_t footerTableDefState = TableDefState;
    const auto startFooter = [&] {
        Settings = footerSettings;
        UpdateCanvasFont();
        TableOn = footerTableOn;
        TableDefState = footerTableDefState;
        LineMetrics = {};
        // With LastAction at 1 the next FoldFontMetrics replaces LineMetrics instead of taking the
        // maximum, so heights from the part built before do not leak into this footer.
        LastAction = 1;
    };
    startFooter();
    Capture(3);
    startFooter();
    Capture(4);
    Mode = 5;
    // Settings has to hold the page margins here. A page of 29.7 cm with margins of 2 cm at top
    // and bottom leaves 25.7 cm for header, body and footer together.
    BodyHeight = BodyHeight - Settings.TMargin - Settings.BMargin;

    TDocuPageObj& first = *Pages.front();
    SetArea(DocArea::Header);
    BuildHeader(first, true);
    SetArea(DocArea::Body);
    CurrentDocuPage = &first;
    CurrentPage = first.Body->Page.get();
    CurrentLine = CurrentPage->GetLine(0);
    // Reset leaves the header and footer definitions null, so the steps above must have set them
    // by now. With a BodyHeight of 25.7, a form header of 3 and a page footer of 1, the first body
    // gets 21.7 cm.
    CurrentPage->Height_Page = BodyHeight - FormHeaderDef->Height - PageFooterDef->Height;
    first.FooterHeight = FormFooterDef->Height;
    if (CurrentLine) {
        // PosFromTop is the baseline measured from the top of the page part, as DrawLine uses it.
        // A LineSpace of 1.5 puts the first baseline one and a half times kTwelvePointsCm down.
        CurrentLine->PosFromTop = Settings.LineSpace * kTwelvePointsCm;
        CurrentLine->LineSpace = Settings.LineSpace;
    }
}

void TDocuObj::FinishDocument() {
    // A second call finds Building false and skips the whole completion, so placeholders and pages
    // are not processed twice; the table release and the mapping below simply run again.
    if (Building) {
        // A block still open would keep its lines off the pages: it is ended first.
        while (Blocks.AnyOpen()) {
            PrtWarning("FinishDocument: open block " + Blocks.Current().Path());
            // The loop ends only because EndBlock closes the current block, so EndBlock must keep
            // doing that for bac_None as well.
            EndBlock(bac_None);
        }
        SetArea(DocArea::Footer);
        const TActivePrintComponent* c = ActivePrintComponent();
        // Without an active component this is false, and BuildFooter gets true. It gets false only
        // when the component wants the form footer on the first page and FirstPage no longer
        // holds.
        const bool formFooterFirst = c && c->FormFooterOnFirstPage();
        BuildFooter(*Pages.back(), !formFooterFirst || FirstPage);
        TDivCalcObj dc;
        // A finished document keeps at least one page.
        const int remove = std::min(dc.TrailingEmptyPages(*this), PageCount() - 1);
        // Five pages with two empty ones at the end become three; a single empty page gives min(1,
        // 0) and stays. Dropped pages are destroyed here, so the Current pointers may dangle and
        // must not be followed until they are set again below.
        Pages.resize(Pages.size() - remove);
        if (TActivePrintComponent* active = ActivePrintComponent()) {
            std::vector<std::string> names;
            // The names have to be collected before the loop below, because resolving replaces the
            // placeholder codes with text.
            CollectPlaceholders(names);
            active->SetUserCodes(names);
        }
        // Counted after the empty pages are gone, so a placeholder that prints the total shows the
        // number of pages really kept.
        const auto total = static_cast<std::uint16_t>(PageCount());
        for (int i = 0; i < PageCount(); ++i) {
            TDocuPageObj& p = *Pages[i];
            const auto page = static_cast<std::uint16_t>(i + 1);
            // The mode tells GetUserCode2 where the placeholder stands: 0 for the first header, 1
            // for later ones, 4 for a body, 2 for a footer and 3 for the last one. Three pages
            // give footers 2, 2, 3; a single page gets header 0 and footer 3.
            ResolveUserCode2(*p.Header->Page, i == 0 ? 0 : 1, page, total);
            ResolveUserCode2(*p.Body->Page, 4, page, total);
            ResolveUserCode2(*p.Footer->Page, i == PageCount() - 1 ? 3 : 2, page, total);
        }
        // Runs after the placeholders are resolved, so the texts put in their place take part too.
        dc.MergeAdjacentTexts(*this);
        // Building has to stay true up to here: ResolveUserCode2 parses its texts through Append,
        // which drops codes once it is false.
        Building = false;
        buildMetrics_.clear();
        lastMeasured_.reset();
        IsotropicPreview = false;
        Area = DocArea::None;
        CurrentLine = nullptr;
        CurrentPage = nullptr;
        CurrentDocuPage = Pages.back().get();
        CurrentHeader = CurrentDocuPage->Header.get();
        CurrentFooter = CurrentDocuPage->Footer.get();
    }
    // The document's own table serves only the build; drawing uses the table codes in the lines
    // and the tables of the headers and footers. Both plain pointers are cleared with it so that
    // they do not dangle.
    ownedTable_.reset();
    Table = RowTable = nullptr;
    if (Trans && !Trans->IsPrinter()) Trans->ApplyMapping();
}

void TDocuObj::DiscardDocument() {
    if (OpenHeadDefs != 0) PrtWarning("DestroyProc: OTblHeadCount=" + std::to_string(OpenHeadDefs));
    Pages.clear();
    releasedTable_.reset();
    lastTableDef_.reset();
    FormHeaderDef.reset();
    PageHeaderDef.reset();
    PageFooterDef.reset();
    FormFooterDef.reset();
    TableHead.reset();
    TableFoot.reset();
    savedTableHead_.reset();
    Blocks.Clear();
    // The drawing pointers refer to tab and table objects held by the pages, so they must go when
    // the pages do.
    drawTabs_ = nullptr;
    drawTable_ = nullptr;
    CurrentLine = nullptr;
    CurrentPage = nullptr;
    CurrentDocuPage = nullptr;
    CurrentHeader = nullptr;
    CurrentFooter = nullptr;
    ListsAlive = false;
    // Forces the next StartDocument through Reset, which creates again what was released here.
    Fresh = false;
}

// --- codes and setters -----------------------------------------------------------------

void TDocuObj::Append(TCodePtr code) {
    // Outside a build the code is destroyed unused and CodeNo keeps its old value. Setters rely on
    // this: they can be called at any time and then change just Settings. The result of AddCode
    // goes to CodeNo, which SetLineSpace reads.
    if (!Building || !CurrentLine) return;
    CodeNo = static_cast<std::uint16_t>(CurrentLine->AddCode(std::move(code)));
}

void TDocuObj::AppendText(const std::string& text) {
    Append(Make<TCodeStrObj>(StrKind::TextRun, text));
}

// Brings the canvas font in line with Settings and leaves the canvas alone when size, style,
// color, name and resolution already match. Call it after Settings is changed or restored, since
// TextWidth and the font metrics measure with the canvas font.
void TDocuObj::UpdateCanvasFont() {
    if (!Trans) return;
    try {
        Canvas& c = Trans->GetCanvas();
        const CanvasFont& now = c.Font();
        // A printer font uses the resolution from the printer's capabilities; a preview keeps the
        // one its canvas already has.
        const int32_t ppi = Trans->IsPrinter() ? Trans->PrinterCaps.LOGPIXELSY : now.pixelsPerInch;
        const int32_t height = Trans->PointsToFontHeight(Settings.FontSize);
        const uint8_t style = (Settings.Bold ? fsBold : 0) | (Settings.Italic ? fsItalic : 0) |
                              (Settings.Underline ? fsUnderline : 0) |
                              (Settings.StrikeOut ? fsStrikeOut : 0);
        const auto color = static_cast<uint32_t>(Settings.FontColor);
        // Every code of a line's settings asks again; most find the font as it is.
        if (now.pixelsPerInch == ppi && now.height == height && now.style == style &&
            now.color == color && now.name == Settings.FontName)
            return;
        // Starts from a copy of the current font, so properties that Settings does not know stay
        // as they are.
        CanvasFont f = now;
        f.pixelsPerInch = ppi;
        f.name = Settings.FontName;
        f.height = height;
        f.style = style;
        f.color = color;
        c.SetFont(f);
    } catch (const Exception&) {
        // A printer that cannot be reached keeps no font; measuring then gives 0.
    }
}

// Gives ascent and descent of the font in force and returns false when they cannot be had. During
// a build the last result is reused if the font, canvas and size match, and also the page height
// in pixels and cm, because the conversion to cm depends on them.
bool TDocuObj::MeasureFont(TLineMetrics& m) {
    if (!Trans) return false;
    try {
        if (Building) {
            // A build asks after every font code, mostly for the font it asked for last.
            const Canvas& on = Trans->GetCanvas();
            if (lastMeasured_ && lastMeasured_->Trans == Trans && lastMeasured_->On == &on &&
                lastMeasured_->FontSize == Settings.FontSize &&
                lastMeasured_->Target == Trans->Target &&
                lastMeasured_->PageHeightPx == Trans->PageHeightPx &&
                lastMeasured_->PageHeightCm == Trans->PageHeightCm &&
                lastMeasured_->Font == on.Font()) {
                m = lastMeasured_->Metrics;
                return true;
            }
            // A failed measurement is not remembered, so the next call tries again.
            if (!MeasureFontNow(m)) return false;
            lastMeasured_ = TMeasuredFont{Trans,
                                          &on,
                                          on.Font(),
                                          Settings.FontSize,
                                          Trans->Target,
                                          Trans->PageHeightPx,
                                          Trans->PageHeightCm,
                                          m};
            return true;
        }
        return MeasureFontNow(m);
    } catch (const Exception&) {
        return false;
    }
}

bool TDocuObj::MeasureFontNow(TLineMetrics& m) {
    try {
        CanvasTextMetrics tm;
        if (Building && !Trans->IsPrinter()) {
            // While building, a preview measures like the print: the printer's metrics for the
            // font in force, so both break lines and pages alike.
            TShadowDC* dc = Trans->ShadowDC();
            if (!dc) return false;
            dc->AssignFont(Trans->GetCanvas().Font());
            dc->SetFontPoints(Settings.FontSize);
            Canvas& printer = Printer().GetCanvas();
            // The printer's canvas is only borrowed. Its font is put back before the result is
            // checked, so a measurement that returns false restores it as well.
            const CanvasFont previous = printer.Font();
            printer.SetFont(dc->Font);
            const bool ok = BuildTextMetrics(printer, tm);
            printer.SetFont(previous);
            if (!ok || Trans->PageHeightPx == 0) return false;
            // Converts printer pixels to cm by the page's own ratio: 100 pixels on a page of 29.7
            // cm and 7016 pixels give about 0.42 cm. The test above keeps a page height of 0
            // pixels out of the division.
            m.Ascent = tm.ascent * Trans->PageHeightCm / Trans->PageHeightPx;
            m.Descent = tm.descent * Trans->PageHeightCm / Trans->PageHeightPx;
            return true;
        }
        if (!BuildTextMetrics(Trans->GetCanvas(), tm)) return false;
        m.Ascent = Trans->DeviceToHeight(tm.ascent);
        m.Descent = Trans->DeviceToHeight(tm.descent);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// Remembers metrics per canvas and font for the length of one build; StartDocument and
// FinishDocument empty the list. It is searched from the front, which suits the few fonts a
// document uses.
bool TDocuObj::BuildTextMetrics(Canvas& canvas, CanvasTextMetrics& tm) {
    if (!Building) return canvas.GetTextMetrics(tm);
    // A build asks after every font code, mostly for the same few fonts on the same canvas.
    for (const auto& known : buildMetrics_)
        if (known.On == &canvas && known.Font == canvas.Font()) {
            tm = known.Metrics;
            return true;
        }
    if (!canvas.GetTextMetrics(tm)) return false;
    buildMetrics_.push_back({&canvas, canvas.Font(), tm});
    return true;
}

TLineMetrics TDocuObj::FontMetrics() {
    TLineMetrics m;
    if (!MeasureFont(m)) m = {};
    return m;
}

// Works the font in force into the line's height. At LastAction 1 the font replaces the old
// values; otherwise the larger one wins, so going from an ascent of 0.40 to a font with 0.30 keeps
// 0.40. A failed measurement leaves LineMetrics alone.
void TDocuObj::FoldFontMetrics() {
    TLineMetrics m;
    if (!MeasureFont(m)) return;
    if (LastAction == 1) {
        LineMetrics = m;
    } else {
        LineMetrics.Ascent = std::max(LineMetrics.Ascent, m.Ascent);
        LineMetrics.Descent = std::max(LineMetrics.Descent, m.Descent);
    }
}

// Tells whether RefreshFont would change nothing. It compares what UpdateCanvasFont and
// FoldFontMetrics read, and the LineMetrics they left behind. Anything new that those two come to
// depend on must be added to TSettledFont and compared here, or a stale font or line height is
// kept.
bool TDocuObj::FontSettled() const {
    if (!settledFont_ || !Trans) return false;
    const TSettledFont& was = *settledFont_;
    if (was.Trans != Trans || was.Building != Building || was.LastAction != LastAction ||
        was.Line.Ascent != LineMetrics.Ascent || was.Line.Descent != LineMetrics.Descent ||
        was.Target != Trans->Target || was.PageHeightPx != Trans->PageHeightPx ||
        was.PageHeightCm != Trans->PageHeightCm ||
        was.PreviewPointScale != Trans->PreviewPointScale ||
        was.LogPixelsY != Trans->PrinterCaps.LOGPIXELSY)
        return false;
    if (was.FontSize != Settings.FontSize || was.FontColor != Settings.FontColor ||
        was.Bold != Settings.Bold || was.Italic != Settings.Italic ||
        was.Underline != Settings.Underline || was.StrikeOut != Settings.StrikeOut ||
        was.FontName != Settings.FontName)
        return false;
    try {
        const Canvas& on = Trans->GetCanvas();
        // The serial catches a font set on the canvas by other code while Settings stayed the
        // same.
        return was.On == &on && was.FontSerial == on.FontSerial();
    } catch (const Exception&) {
        return false;
    }
}

void TDocuObj::RefreshFont() {
    if (FontSettled()) return;
    settledFont_.reset();
    UpdateCanvasFont();
    FoldFontMetrics();
    if (!Trans) return;
    try {
        const Canvas& on = Trans->GetCanvas();
        // Taken after folding, so it holds the resulting LineMetrics. Folding the same font again,
        // by replacing or by maximum, would give the same values, which is why a match may skip
        // the work.
        settledFont_ = TSettledFont{Trans,
                                    &on,
                                    on.FontSerial(),
                                    Settings.FontName,
                                    Settings.FontSize,
                                    Settings.FontColor,
                                    Settings.Bold,
                                    Settings.Italic,
                                    Settings.Underline,
                                    Settings.StrikeOut,
                                    Building,
                                    Trans->Target,
                                    LastAction,
                                    Trans->PageHeightPx,
                                    Trans->PrinterCaps.LOGPIXELSY,
                                    Trans->PageHeightCm,
                                    Trans->PreviewPointScale,
                                    LineMetrics};
    } catch (const Exception&) {
        // No canvas to hold the font: the next setter measures again.
    }
}

void TDocuObj::ApplyFontCode(const TCodeBaseObj& code) {
    if (SetFontField(code)) UpdateCanvasFont();
}

bool TDocuObj::SetFontField(const TCodeBaseObj& code, bool* changed) {
    return SetFontFieldOf(code, code.GetId(), changed);
}

// Copies a font code's value into Settings without touching the canvas, and returns whether it was
// a font code at all; other codes return false and change nothing. The caller passes the id, so
// testing several classes needs no repeated GetId.
bool TDocuObj::SetFontFieldOf(const TCodeBaseObj& code, std::int16_t id, bool* changed) {
    bool differs = false;
    const auto set = [&differs](auto& field, const auto& value) {
        if (field == value) return;
        field = value;
        differs = true;
    };
    if (IsCode<TCodeBooleanObj>(code, id)) {
        const auto& b = static_cast<const TCodeBooleanObj&>(code);
        switch (b.Kind) {
            case BooleanKind::BOLD:
                set(Settings.Bold, b.Value);
                break;
            case BooleanKind::ITALIC:
                set(Settings.Italic, b.Value);
                break;
            case BooleanKind::UNDERLINE:
                set(Settings.Underline, b.Value);
                break;
            case BooleanKind::STRIKEOUT:
                set(Settings.StrikeOut, b.Value);
                break;
            default:
                return false;
        }
    } else if (IsCode<TCodeIntegerObj>(code, id)) {
        const auto& i = static_cast<const TCodeIntegerObj&>(code);
        if (i.Kind != IntegerKind::FONTSIZE) return false;
        set(Settings.FontSize, i.Value);
    } else if (IsCode<TCodeTxtObj>(code, id) &&
               static_cast<const TCodeTxtObj&>(code).TxtKind == TxtKind::FONTNAME) {
        set(Settings.FontName, static_cast<const TCodeTxtObj&>(code).GetText());
    } else if (IsCode<TCodeLongIntObj>(code, id)) {
        const auto& l = static_cast<const TCodeLongIntObj&>(code);
        if (l.Kind != LongIntKind::FONTCOLOR) return false;
        set(Settings.FontColor, l.Value);
    } else {
        return false;
    }
    // The flag is only ever raised here; the caller clears it after updating the canvas. Bold on
    // and off again leaves it raised, which costs one UpdateCanvasFont that finds nothing to
    // change.
    if (changed) *changed = *changed || differs;
    return true;
}

void TDocuObj::SetLineSpace(double x) {
    if (x == Settings.LineSpace && !Force) return;
    if (Building && CurrentLine) {
        Append(Make<TCodeDoubleObj>(DoubleKind::LINESPACE, x));
        TLineObj& l = *CurrentLine;
        // Append has just set CodeNo, so 0 means the spacing code opens the line. Then the line
        // itself moves: a PosFromTop of 0.42 at spacing 1 becomes 0.63 at 1.5. Further along the
        // line the position stays, and the new value is only kept in Settings. A spacing of 0
        // cannot be scaled, so the position is left as it is.
        if (CodeNo == 0 && x != l.LineSpace) {
            if (l.LineSpace != 0) l.PosFromTop = l.PosFromTop * (x / l.LineSpace);
            l.LineSpace = x;
            l.HasLineSpaceCode = true;
        }
    }
    Settings.LineSpace = x;
}

// An unchanged margin adds no code unless Force is set. Outside a build Append drops the code, but
// Settings still takes the value.
#define LYRO_MARGIN_SETTER(Name, Field, Kind)              \
    void TDocuObj::Name(double x) {                        \
        if (x == Settings.Field && !Force) return;         \
        Append(Make<TCodeDoubleObj>(DoubleKind::Kind, x)); \
        Settings.Field = x;                                \
    }
LYRO_MARGIN_SETTER(SetLMargin, LMargin, LMARGIN)
LYRO_MARGIN_SETTER(SetRMargin, RMargin, RMARGIN)
LYRO_MARGIN_SETTER(SetTMargin, TMargin, TMARGIN)
LYRO_MARGIN_SETTER(SetBMargin, BMargin, BMARGIN)
#undef LYRO_MARGIN_SETTER

void TDocuObj::SetFontName(const std::string& s) {
    // Unlike the margins, the font setters append a code even when the value is unchanged;
    // RefreshFont then skips the measuring if nothing differs.
    Append(Shared<TCodeTxtObj>(TxtKind::FONTNAME, s));
    Settings.FontName = s;
    RefreshFont();
}

void TDocuObj::SetFontSize(std::int32_t n) {
    Append(Shared<TCodeIntegerObj>(IntegerKind::FONTSIZE, n));
    Settings.FontSize = n;
    RefreshFont();
}

#define LYRO_STYLE_SETTER(Name, Field, Kind)                   \
    void TDocuObj::Name(bool b) {                              \
        Append(Shared<TCodeBooleanObj>(BooleanKind::Kind, b)); \
        Settings.Field = b;                                    \
        RefreshFont();                                         \
    }
LYRO_STYLE_SETTER(SetBold, Bold, BOLD)
LYRO_STYLE_SETTER(SetItalic, Italic, ITALIC)
LYRO_STYLE_SETTER(SetUnderline, Underline, UNDERLINE)
LYRO_STYLE_SETTER(SetStrikeOut, StrikeOut, STRIKEOUT)
#undef LYRO_STYLE_SETTER

void TDocuObj::SetFontColor(std::int32_t c) {
    Append(Shared<TCodeLongIntObj>(LongIntKind::FONTCOLOR, c));
    Settings.FontColor = c;
    // Color does not affect the height of a line, so the canvas is updated without folding
    // metrics.
    UpdateCanvasFont();
}

void TDocuObj::SetOrientation(std::uint8_t o) {
    if (o == Settings.Orientation && !Force) return;
    try {
        Printer().SetPaperOrientation(o == poPortrait ? TPrinterOrientation::poPortrait
                                                      : TPrinterOrientation::poLandscape);
    } catch (const EPrinter&) {
        // No printer settings to change (or a job running): the document keeps its own.
    }
    // The code and the setting follow even when the printer refused the change, so the document
    // keeps the orientation asked for.
    Append(Shared<TCodeBooleanObj>(BooleanKind::PORTRAIT, o == poPortrait));
    Settings.Orientation = o;
}

void TDocuObj::SetTableOn(bool b) {
    if (b == TableOn && !Force) return;
    if (!Building) {
        TableDefState = b ? 3 : 0;
        return;
    }
    Append(Shared<TCodeBooleanObj>(BooleanKind::TABLEON, b));
    // TableRowPass draws rules and shading only for a line with this flag, so setting TableOn
    // alone would not be enough.
    if (CurrentLine) CurrentLine->IsTableOn = b;
    TableDefState = b ? 3 : 0;
    TableOn = b;
}

void TDocuObj::ApplySettingsRec(const TSettingsRec& r) {
    SetLineSpace(r.LineSpace);
    SetLMargin(r.LMargin);
    SetRMargin(r.RMargin);
    SetTMargin(r.TMargin);
    SetBMargin(r.BMargin);
    // The indents are assigned directly and leave no code in the line, unlike the values set
    // through setters around them.
    Settings.LIndent = r.LIndent;
    Settings.RIndent = r.RIndent;
    SetFontName(r.FontName);
    SetFontSize(r.FontSize);
    SetBold(r.Bold);
    SetItalic(r.Italic);
    SetUnderline(r.Underline);
    SetStrikeOut(r.StrikeOut);
    SetFontColor(r.FontColor);
    // The orientation is left out while the printer is printing.
    if (!Printer().IsPrinting()) SetOrientation(r.Orientation);
}

void TDocuObj::AddText(const std::string& text) {
    // Splits the text at '#' codes: "a#Bb##c" gives the run "a", bold on, then the runs "b", "#"
    // and "c". A '#' at the very end is printed as it is, an unknown code such as "#x" stays
    // visible, and "#(" and "#[" vanish. Empty runs may be appended; drawing skips them.
    std::string rest = text;
    for (;;) {
        const std::size_t p = rest.find('#');
        if (p == std::string::npos || p + 1 == rest.size()) {
            AppendText(rest);
            break;
        }
        AppendText(rest.substr(0, p));
        // The code is one character (all of a UTF-8 sequence).
        std::size_t end = p + 2;
        while (end < rest.size() && (static_cast<unsigned char>(rest[end]) & 0xC0) == 0x80) ++end;
        const std::string c = rest.substr(p + 1, end - p - 1);
        rest = rest.substr(end);
        if (c == "#")
            AppendText("#");
        else if (c == "B")
            SetBold(true);
        else if (c == "b")
            SetBold(false);
        else if (c == "I")
            SetItalic(true);
        else if (c == "i")
            SetItalic(false);
        else if (c == "U")
            SetUnderline(true);
        else if (c == "u")
            SetUnderline(false);
        else if (c == "O")
            SetStrikeOut(true);
        else if (c == "o")
            SetStrikeOut(false);
        else if (c == "T")
            AddTab();
        else if (c == "(" || c == "[") {
        } else
            AppendText("#" + c);
    }
    // Marks that the line now has text, so a later font change can raise the line's height but no
    // longer replace it.
    LastAction = 2;
}

void TDocuObj::AddTab() {
    Append(Shared<TCodeSingObj>(SingKind::TAB));
}

void TDocuObj::AddUserCode(bool isCode1, const std::string& name) {
    // The first kind is replaced by ResolveUserCode1; the second waits for FinishDocument, when
    // page number and page total are known.
    Append(Make<TCodeTxtObj>(isCode1 ? TxtKind::USERCODE1 : TxtKind::USERCODE2, name));
}

void TDocuObj::AddTableUserCode(bool isCode1, const std::string& name) {
    Append(Make<TCodeTxtObj>(isCode1 ? TxtKind::TBLUSERCODE1 : TxtKind::TBLUSERCODE2, name));
}

void TDocuObj::InsertTabDef(const TCodeTabObj& tabs) {
    // Two separate copies: one stays with the document, the other belongs to the line, and the
    // caller keeps its own object.
    Tabs = CloneAs(tabs);
    Append(CloneAs(tabs));
    if (Building && CurrentLine) CurrentLine->HasTabCode = true;
}

void TDocuObj::InsertTableDef(TTableObj* table) {
    if (!table) return;
    // Table now points to the caller's object without owning it, so that object has to outlive its
    // use here, for example by BeginCell. The line receives a copy.
    Table = table;
    Table->SetMapping(Trans);
    // Rows of one section put the same cells again and again: their copies hold them once.
    std::unique_ptr<TTableObj> copy =
        lastTableDef_ ? table->CloneSharingCells(*lastTableDef_) : nullptr;
    // No copy means there is no earlier definition or its cells could not be shared. This table
    // then becomes the new model for later rows, and sharing is tried once more against it.
    if (!copy) {
        lastTableDef_ = CloneAs(*table);
        copy = table->CloneSharingCells(*lastTableDef_);
        if (!copy) copy = CloneAs(*table);  // cells that are not all plain are never shared
    }
    Append(std::move(copy));
    if (Building && CurrentLine) CurrentLine->HasTableCode = true;
}

void TDocuObj::BeginCell(std::int32_t index) {
    // Kept so that EndCell can write the same index. An index outside the table still gets its
    // code, but drawing opens no cell for it.
    CurrentCell = index;
    Append(Shared<TCodeIntegerObj>(IntegerKind::BEGINCELL, index));
    if (Table && index >= 0 && Table->CellCount() > index &&
        !Table->CellAt(index)->Fields().CellWrapOn)
        Append(Shared<TCodeSingObj>(SingKind::CELLNOWRAP));
}

void TDocuObj::EndCell() {
    Append(Shared<TCodeIntegerObj>(IntegerKind::ENDCELL, CurrentCell));
    CurrentCell = -1;
}

// --- measuring -------------------------------------------------------------------------

double TDocuObj::TextWidth(const std::string& s) {
    if (!Trans || s.empty()) return 0;
    try {
        // During a build a preview measures through the shadow device with printer units, so lines
        // break where the print breaks them. Outside a build the canvas itself is asked. Empty
        // text, no Trans or a failed measurement gives 0.
        if (Building) {
            if (Trans->IsPrinter())
                return Trans->PrinterPixelsToWidth(Trans->GetCanvas().TextWidth(s));
            TShadowDC* dc = Trans->ShadowDC();
            if (!dc) return 0;
            dc->AssignFont(Trans->GetCanvas().Font());
            dc->SetFontPoints(Settings.FontSize);
            return Trans->PrinterPixelsToWidth(dc->TextWidth(s));
        }
        const int32_t px = Trans->GetCanvas().TextWidth(s);
        return Trans->IsPrinter() ? Trans->PrinterPixelsToWidth(px) : Trans->DeviceToWidth(px);
    } catch (const Exception&) {
        return 0;
    }
}

double TDocuObj::MeasurePagePart(const TPageObj& part) {
    const TLineMetrics savedMetrics = LineMetrics;
    double sum = 0;
    for (const auto& line : part.Lines()) {
        const TSettingsRec before = Settings;
        // Starting from the font in force gives a line without font codes its height too.
        LineMetrics = FontMetrics();
        for (const auto& c : line->Codes()) {
            const bool font = IsObjOfClass<TCodeBooleanObj>(c.get()) ||
                              IsObjOfClass<TCodeIntegerObj>(c.get()) ||
                              IsTxtOfKind(c.get(), TxtKind::FONTNAME);
            if (!font) continue;
            ApplyFontCode(*c);
            const TLineMetrics m = FontMetrics();
            LineMetrics.Ascent = std::max(LineMetrics.Ascent, m.Ascent);
            LineMetrics.Descent = std::max(LineMetrics.Descent, m.Descent);
        }
        sum += (LineMetrics.Ascent + LineMetrics.Descent) * (1 + ExtraLeading);
        // Restored after each line, so a font change counts for its own line and is not carried to
        // the next one.
        Settings = before;
        UpdateCanvasFont();
    }
    LineMetrics = savedMetrics;
    return sum;
}

// --- placeholders ----------------------------------------------------------------------

void TDocuObj::ResolveUserCode1(TPageObj& part, std::uint8_t mode) {
    for (const auto& line : part.Lines())
        for (int i = 0; i < line->CodeCount(); ++i) {
            const TCodeBaseObj* c = line->Codes()[i].get();
            if (!IsTxtOfKind(c, TxtKind::USERCODE1)) continue;
            // The name is copied because GetUserCode1 writes its answer into the string and
            // PutCode then replaces the code it came from. The answer becomes one plain run: a '#'
            // in it is printed, not parsed.
            std::string s(static_cast<const TCodeTxtObj*>(c)->GetText());
            GetUserCode1(mode, s);
            line->PutCode(static_cast<std::uint16_t>(i), Make<TCodeStrObj>(StrKind::TextRun, s));
        }
}

void TDocuObj::ResolveTableCode1(TPageObj& part, std::uint8_t mode) {
    for (const auto& line : part.Lines())
        for (int i = 0; i < line->CodeCount(); ++i) {
            const TCodeBaseObj* c = line->Codes()[i].get();
            if (!IsTxtOfKind(c, TxtKind::TBLUSERCODE1)) continue;
            std::string s(static_cast<const TCodeTxtObj*>(c)->GetText());
            GetTableCode1(mode, s);
            line->PutCode(static_cast<std::uint16_t>(i), Make<TCodeStrObj>(StrKind::TextRun, s));
        }
}

void TDocuObj::ResolveUserCode2(TPageObj& part, std::uint8_t mode, std::uint16_t page,
                                std::uint16_t total) {
    for (const auto& line : part.Lines()) {
        for (int i = 0; i < line->CodeCount();) {
            const TCodeBaseObj* c = line->Codes()[i].get();
            const std::uint8_t kind = TxtKindOf(c);
            if (kind != TxtKind::USERCODE2 && kind != TxtKind::TBLUSERCODE2) {
                ++i;
                continue;
            }
            std::string s(static_cast<const TCodeTxtObj*>(c)->GetText());
            GetUserCode2(mode, page, total, s);
            // Text without '#' needs no parsing and replaces the placeholder one for one, so the
            // index just moves on.
            if (s.find('#') == std::string::npos) {
                line->PutCode(static_cast<std::uint16_t>(i),
                              Make<TCodeStrObj>(StrKind::TextRun, s));
                ++i;
                continue;
            }
            // Parsed like AddText into a scratch line, every style code kept.
            TLineObj scratch;
            scratch.ClearCodes();
            // AddText writes to CurrentLine and changes Settings, LineMetrics, CodeNo and
            // LastAction. These are saved here and put back afterwards, so the parse leaves the
            // build state untouched; a new side effect of AddText would have to be added.
            TLineObj* const line0 = CurrentLine;
            const std::uint16_t codeNo = CodeNo;
            const bool force = Force;
            const std::uint8_t lastAction = LastAction;
            const TSettingsRec settings = Settings;
            const TLineMetrics metrics = LineMetrics;
            CurrentLine = &scratch;
            Force = true;
            AddText(s);
            CurrentLine = line0;
            CodeNo = codeNo;
            Force = force;
            LastAction = lastAction;
            Settings = settings;
            LineMetrics = metrics;
            UpdateCanvasFont();
            line->DeleteCode(static_cast<std::uint16_t>(i));
            const int n = scratch.CodeCount();
            line->InsertCodes(scratch.Codes(), static_cast<std::uint16_t>(i), true);
            // Steps over the inserted codes, so they are not searched again. "Page #B3#b" becomes
            // five codes: "Page ", bold on, "3", bold off and an empty run; a placeholder at index
            // 2 continues at 7.
            i += n;
        }
    }
}

void TDocuObj::CollectPlaceholders(std::vector<std::string>& names) const {
    auto scan = [&](const TPageObj* part) {
        if (!part) return;
        for (const auto& line : part->Lines())
            for (const auto& c : line->Codes()) {
                const std::uint8_t kind = TxtKindOf(c.get());
                // Relies on the four placeholder kinds having adjacent numbers, from USERCODE1 to
                // TBLUSERCODE2. A name used twice is listed twice.
                if (kind >= TxtKind::USERCODE1 && kind <= TxtKind::TBLUSERCODE2)
                    names.emplace_back(static_cast<const TCodeTxtObj*>(c.get())->GetText());
            }
    };
    for (const auto& p : Pages) {
        scan(p->Header->Page.get());
        scan(p->Body->Page.get());
        scan(p->Footer->Page.get());
    }
}

}  // namespace lyro
