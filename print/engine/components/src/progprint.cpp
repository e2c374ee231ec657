// The print component: properties, build calls and the print and preview jobs.
#include "print/engine/components/progprint.h"

#include "print/engine/components/busycursor.h"
#include "print/engine/components/tableprint.h"
#include "print/engine/kvprint.h"
#include "print/engine/transobj.h"
#include "store/util/utf8.h"

namespace lyro {
namespace {

// Function-local static handed out by reference, so the same call reads and assigns it, and it
// exists on first use whatever the order of static initialisation. StartDocument sets it.
// Finishing or abandoning a build leaves it set; another component's start, the owner's destructor
// or ResetTarget changes it.
TProgPrint*& Target() {
    static TProgPrint* target = nullptr;
    return target;
}

void ResetTarget() {
    Target() = nullptr;
}
// The comma expression runs the registration during static initialisation; the value true only
// gives the constant something to hold.
const bool kResetRegistered = (AddPrintEngineReset(&ResetTarget), true);

// Any value other than poPortrait counts as landscape, so no value is rejected here.
TPrinterOrientation AsPrinterOrientation(std::uint8_t o) {
    return o == poPortrait ? TPrinterOrientation::poPortrait : TPrinterOrientation::poLandscape;
}

}  // namespace

TProgPrint* ShellEventTarget() {
    return Target();
}

// Counts decoded characters, not bytes: 100 two-byte letters (200 bytes) come back as 80 letters
// (160 bytes), and no UTF-8 sequence is cut in half. A text of 80 characters or fewer is returned
// byte for byte, without re-encoding.
std::string CutTo80(const std::string& s) {
    std::u32string chars = utf8::Decode(s);
    if (chars.size() <= 80) return s;
    chars.resize(80);
    return utf8::Encode(chars);
}

TProgPrint::TProgPrint() : document_(std::make_unique<TShellDocuObj>()) {
    (void)kResetRegistered;
}

// Each link is cleared only if it still points here, because another component may have taken it
// over since. The document is reset by hand because members are destroyed in reverse order of
// declaration, which would destroy mapping_ before document_.
TProgPrint::~TProgPrint() {
    if (Target() == this) Target() = nullptr;
    // registration_ is a member, so its address must not stay registered beyond this object.
    if (ActivePrintComponent() == &registration_) RegisterActivePrintComponent(nullptr);
    if (table_ && table_->ProgPrint == this) {
        table_->Bind(nullptr);
        table_->ProgPrint = nullptr;
    }
    if (viewer_ && viewer_->ProgPrint == this) viewer_->ProgPrint = nullptr;
    if (tabulator_ && tabulator_->ProgPrint == this) tabulator_->ProgPrint = nullptr;
    // The document goes before the mapping it refers to.
    document_.reset();
}

// --- properties ----------------------------------------------------------------------------

double TProgPrint::LineSpace() const {
    return document_->Settings.LineSpace;
}
void TProgPrint::SetLineSpace(double x) {
    // An unchanged value returns before the flush, so it leaves a pending table definition
    // pending.
    if (x == document_->Settings.LineSpace) return;
    FlushPendingDefs();
    document_->SetLineSpace(x);
}

// Shared body of the four margin setters: the field pointer picks the value to compare with, the
// setter pointer the document call. Inside a document the stored margin stays untouched. The
// document gets the margin before a pending table definition is flushed, the reverse of the font
// setters, and while outputting nothing is flushed.
void TProgPrint::SetMargin(double& stored, double TSettingsRec::*field,
                           void (TDocuObj::*setter)(double), double x) {
    const double current = InDocument() ? document_->Settings.*field : stored;
    if (x == current) return;
    if (InDocument()) {
        (document_.get()->*setter)(x);
        if (active_) FlushPendingDefs();
    } else {
        stored = x;
    }
}

double TProgPrint::TopMargin() const {
    return InDocument() ? document_->Settings.TMargin : topMargin_;
}
void TProgPrint::SetTopMargin(double x) {
    SetMargin(topMargin_, &TSettingsRec::TMargin, &TDocuObj::SetTMargin, x);
}
double TProgPrint::BotMargin() const {
    return InDocument() ? document_->Settings.BMargin : botMargin_;
}
void TProgPrint::SetBotMargin(double x) {
    SetMargin(botMargin_, &TSettingsRec::BMargin, &TDocuObj::SetBMargin, x);
}
double TProgPrint::LeftMargin() const {
    return InDocument() ? document_->Settings.LMargin : leftMargin_;
}
void TProgPrint::SetLeftMargin(double x) {
    SetMargin(leftMargin_, &TSettingsRec::LMargin, &TDocuObj::SetLMargin, x);
}
double TProgPrint::RightMargin() const {
    return InDocument() ? document_->Settings.RMargin : rightMargin_;
}
void TProgPrint::SetRightMargin(double x) {
    SetMargin(rightMargin_, &TSettingsRec::RMargin, &TDocuObj::SetRMargin, x);
}

// Indents, line spacing and font have no stored copy in the component: idle or active, they live
// in the document's settings.
double TProgPrint::LeftIndent() const {
    return document_->Settings.LIndent;
}
void TProgPrint::SetLeftIndent(double x) {
    FlushPendingDefs();
    document_->Settings.LIndent = x;
}
double TProgPrint::RightIndent() const {
    return document_->Settings.RIndent;
}
void TProgPrint::SetRightIndent(double x) {
    FlushPendingDefs();
    document_->Settings.RIndent = x;
}

std::string TProgPrint::FontName() const {
    return document_->Settings.FontName;
}
void TProgPrint::SetFontName(const std::string& s) {
    // Flushing first puts a pending table definition ahead of the font change. The other font
    // setters keep the same order.
    FlushPendingDefs();
    document_->SetFontName(s);
}
std::int32_t TProgPrint::FontSize() const {
    return document_->Settings.FontSize;
}
void TProgPrint::SetFontSize(std::int32_t n) {
    FlushPendingDefs();
    document_->SetFontSize(n);
}
bool TProgPrint::FontBold() const {
    return document_->Settings.Bold;
}
void TProgPrint::SetFontBold(bool b) {
    FlushPendingDefs();
    document_->SetBold(b);
}
bool TProgPrint::FontItalic() const {
    return document_->Settings.Italic;
}
void TProgPrint::SetFontItalic(bool b) {
    FlushPendingDefs();
    document_->SetItalic(b);
}
bool TProgPrint::FontUnderline() const {
    return document_->Settings.Underline;
}
void TProgPrint::SetFontUnderline(bool b) {
    FlushPendingDefs();
    document_->SetUnderline(b);
}
bool TProgPrint::FontStrikeOut() const {
    return document_->Settings.StrikeOut;
}
void TProgPrint::SetFontStrikeOut(bool b) {
    FlushPendingDefs();
    document_->SetStrikeOut(b);
}
std::int32_t TProgPrint::FontColor() const {
    return document_->Settings.FontColor;
}
void TProgPrint::SetFontColor(std::int32_t c) {
    FlushPendingDefs();
    document_->SetFontColor(c);
}

std::uint8_t TProgPrint::PrintOrient() const {
    return InDocument() ? document_->Settings.Orientation : printOrient_;
}
void TProgPrint::SetPrintOrient(std::uint8_t o) {
    // Compares through the getter, so inside a document the orientation in force there counts, not
    // printOrient_.
    if (o == PrintOrient()) return;
    if (InDocument()) {
        document_->SetOrientation(o);
        if (active_) FlushPendingDefs();
    } else {
        printOrient_ = o;
    }
}

std::uint8_t TProgPrint::PrintRange() const {
    return document_->PrintRange;
}
// The range, collate and copies setters only fill document fields, so they need no flush.
void TProgPrint::SetPrintRange(std::uint8_t r) {
    document_->PrintRange = r;
}
std::int32_t TProgPrint::FromPage() const {
    return document_->FromPage;
}
void TProgPrint::SetFromPage(std::int32_t n) {
    document_->FromPage = n;
}
std::int32_t TProgPrint::ToPage() const {
    return document_->ToPage;
}
void TProgPrint::SetToPage(std::int32_t n) {
    document_->ToPage = n;
}
bool TProgPrint::Collate() const {
    return document_->Collate;
}
void TProgPrint::SetCollate(bool b) {
    document_->Collate = b;
}
std::int32_t TProgPrint::Copies() const {
    return document_->Copies;
}
void TProgPrint::SetCopies(std::int32_t n) {
    document_->Copies = n;
}

void TProgPrint::SetTabulator(TTabPrint0* t) {
    tabulator_ = t;
    if (t) t->ProgPrint = this;
}
// Only links the two components. StartDocument binds the table component to the document's table,
// since that binding lasts for one build.
void TProgPrint::SetTable(TTablePrint* t) {
    table_ = t;
    if (t) t->ProgPrint = this;
}
void TProgPrint::SetViewer(TViewPrint0* v) {
    viewer_ = v;
    if (v) v->ProgPrint = this;
}

void TProgPrint::SetPrtDebugFile(const std::string& name) {
    prtDebugFile_ = CutTo80(name);
}

// --- build calls ---------------------------------------------------------------------------

void TProgPrint::FlushPendingDefs() {
    // However many table changes came before, one definition is inserted: three changes followed
    // by AddText give a single one ahead of the text. The flag is cleared even without a linked
    // table, so an old change is not inserted once a table is linked later.
    if (TableChanged && table_) document_->InsertTableDef(table_->BoundTable());
    TableChanged = false;
}

void TProgPrint::AddText(const std::string& text) {
    FlushPendingDefs();
    document_->AddText(text);
}

void TProgPrint::AddUserCode(bool isCode1, const std::string& name) {
    FlushPendingDefs();
    document_->AddUserCode(isCode1, name);
}

void TProgPrint::EndLine() {
    FlushPendingDefs();
    document_->EndLine();
}

void TProgPrint::EndPage() {
    FlushPendingDefs();
    document_->EndPage();
}

// Does not flush: a definition pending here goes in with the first flushing call inside the block.
void TProgPrint::BeginBlock(const std::string& name, std::uint8_t blockType) {
    document_->BeginBlock(name, static_cast<TBlockType>(blockType));
}

void TProgPrint::EndBlock(std::uint8_t action) {
    document_->EndBlock(static_cast<TBlockAction>(action));
    // Ending the outermost block puts a copy of the table in force: the table component
    // follows it, so it never writes into a table the document let go.
    if (table_ && table_->BoundTable() != document_->Table) table_->Bind(document_->Table);
}

void TProgPrint::SetTableOn(bool on) {
    // Flushes even when the table state stays the same.
    FlushPendingDefs();
    if (on != document_->TableOn) document_->SetTableOn(on);
}

bool TProgPrint::GetNoPageBreak() const {
    return document_->NoPageBreak;
}
void TProgPrint::SetNoPageBreak(bool value) {
    document_->NoPageBreak = value;
}

double TProgPrint::PageWidth() const {
    // After Print the mapping is kept, so this still answers for the last job; it becomes 0 once
    // Preview drops the mapping.
    return mapping_ ? mapping_->PageWidthCm : 0.0;
}

// --- job -----------------------------------------------------------------------------------

void TProgPrint::StartDocument(bool forPreview) {
    // The event target, the registration and active_ are set before the document starts, because
    // from then on it may fire events and read the stored page settings through registration_.
    Target() = this;
    RegisterActivePrintComponent(&registration_);
    active_ = true;
    DropMapping();
    // A preview maps onto the viewer's canvas and bounds. Without a viewer the mapping is the same
    // as for printing.
    if (forPreview && viewer_) {
        mapping_ = std::make_unique<TTransObj>(viewer_->PreviewCanvas());
        int top = 0, left = 0, width = 0, height = 0;
        viewer_->PreviewBounds(top, left, width, height);
        mapping_->SetViewport(top, left, width, height);
        mapping_->Recalculate();
    } else {
        mapping_ = std::make_unique<TTransObj>(nullptr);
    }
    document_->StartDocument(mapping_.get());
    // Bound only after the document has started, so the table component gets the table of this
    // build.
    if (table_) table_->Bind(document_->Table);
}

void TProgPrint::DropMapping() noexcept {
    // The document lets go of the mapping before it goes.
    document_->Trans = nullptr;
    mapping_.reset();
}

// built_ stays true, so the pages can still be drawn or printed. Target() also stays, so events
// fired while pages are output still reach this component.
void TProgPrint::FinishDocument() {
    document_->FinishDocument();
    // The document's table in force is gone with the build.
    if (table_) table_->Bind(nullptr);
    if (ActivePrintComponent() == &registration_) RegisterActivePrintComponent(nullptr);
    active_ = false;
}

// Called from catch blocks, so it must not throw. The exception may have come before the document
// finished its own build, so the document's build state is reset by hand too. The mapping is kept;
// Preview drops it separately.
void TProgPrint::AbandonBuild() noexcept {
    if (table_) table_->Bind(nullptr);
    if (ActivePrintComponent() == &registration_) RegisterActivePrintComponent(nullptr);
    active_ = false;
    outputting_ = false;
    built_ = false;
    TableChanged = false;
    document_->Building = false;
    document_->OpenHeadDefs = 0;
    IsotropicPreview = false;
    document_->DiscardDocument();
}

void TProgPrint::Print() {
    TBusyCursor busy;
    // The paper orientation is set before the job begins. Only the orientation is copied into the
    // document; the margins reach it through registration_.
    Printer().SetPaperOrientation(AsPrinterOrientation(printOrient_));
    ExchangePageSettings(true, true);
    Printer().BeginDocument();
    try {
        // A document already built is printed as it is, without firing OnCreatePrint again. For a
        // new one built_ is set before the handler runs, so PageCount already asks the document
        // inside it.
        if (!built_) {
            StartDocument(false);
            built_ = true;
            if (OnCreatePrint) OnCreatePrint(*this);
        }
        FinishDocument();
        // A document without pages skips the output, but the job that was begun is still ended
        // below.
        if (PageCount() > 0) {
            // active_ is already false here; this flag keeps the margin and orientation properties
            // reading from the document while its pages go out.
            outputting_ = true;
            // Nothing shows this document again: its pages go as they are printed, unless
            // the debug dump below still needs them.
            document_->ReleaseOutputPages = !PrtDebugOn || prtDebugFile_.empty();
            document_->OutputPages(false);
            document_->ReleaseOutputPages = false;
            outputting_ = false;
        }
        built_ = false;
        Printer().EndDoc();
    } catch (...) {
        // The document object is reused for later jobs, so the flag must not stay set after a
        // failure.
        document_->ReleaseOutputPages = false;
        AbandonBuild();
        // Nothing of a failed job is printed or left as a file.
        if (Printer().IsPrinting()) Printer().Abort();
        throw;
    }
    // Takes over the margins the document ended with: if a handler set the top margin to 2.5 and
    // it is still in force, TopMargin() answers 2.5 when idle. The orientation is not taken back.
    // This and the debug dump come before the discard.
    ExchangePageSettings(false, false);
    if (PrtDebugOn && !prtDebugFile_.empty()) WriteDebugFile(prtDebugFile_);
    document_->DiscardDocument();
}

void TProgPrint::BuildForPreview() {
    TBusyCursor busy;
    Printer().SetPaperOrientation(AsPrinterOrientation(printOrient_));
    ExchangePageSettings(true, true);
    Printer().BeginWithoutJob();
    try {
        if (!built_) {
            StartDocument(true);
            built_ = true;
            if (OnCreatePrint) OnCreatePrint(*this);
        }
        FinishDocument();
    } catch (...) {
        AbandonBuild();
        // The exception can arrive in any step of the build, so the printer state is ended only if
        // it is still open.
        if (Printer().IsPrinting()) Printer().EndWithoutJob();
        throw;
    }
    Printer().EndWithoutJob();
    ExchangePageSettings(false, false);
}

std::uint8_t TProgPrint::Preview() {
    // Makes a BuildForPreview call during ShowPreview build anew instead of keeping an earlier
    // document.
    built_ = false;
    if (!viewer_) return PreviewResult::NoViewer;
    std::uint8_t result = PreviewResult::Closed;
    try {
        result = viewer_->ShowPreview();
    } catch (...) {
        AbandonBuild();
        DropMapping();
        throw;
    }
    // Whatever the result, the document is discarded. A caller that gets PreviewResult::Print has
    // to call Print(), which builds it again.
    built_ = false;
    document_->DiscardDocument();
    // The mapping drew on the window's surface, which is gone.
    DropMapping();
    return result;
}

void TProgPrint::DrawPage(int index) {
    // A draw request before a build or after the discard does nothing; the index is passed on
    // unchecked.
    if (built_) document_->DrawPage(index);
}

void TProgPrint::WriteDebugFile(const std::string& fileName) {
    document_->WriteDebugFile(CutTo80(fileName));
}

int TProgPrint::PageCount() const {
    // Answers 0 unless built, even if the document object still holds pages.
    return built_ ? document_->PageCount() : 0;
}

void TProgPrint::ExchangePageSettings(bool intoDocument, bool orientationOnly) {
    TDocuObj& d = *document_;
    if (intoDocument) {
        if (orientationOnly) {
            d.SetOrientation(printOrient_);
            return;
        }
        // Force is raised just for the four margin setters and then put back to its earlier value,
        // so a caller that had it on keeps it on.
        const bool force = d.Force;
        d.Force = true;
        d.SetTMargin(topMargin_);
        d.SetBMargin(botMargin_);
        d.SetLMargin(leftMargin_);
        d.SetRMargin(rightMargin_);
        d.Force = force;
    } else if (orientationOnly) {
        printOrient_ = d.Settings.Orientation;
    } else {
        topMargin_ = d.Settings.TMargin;
        botMargin_ = d.Settings.BMargin;
        leftMargin_ = d.Settings.LMargin;
        rightMargin_ = d.Settings.RMargin;
    }
}

}  // namespace lyro
