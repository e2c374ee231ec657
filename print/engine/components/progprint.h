#pragma once
// The print component: holds the page settings, owns one print document, fires the events
// through which the program fills the document, and runs a print job or a preview.
//
// Idle, the margins and the orientation read and write the stored fields. Active (between
// StartDocument and FinishDocument) every property writes into the document, so a property
// set inside OnCreatePrint becomes a code at the current place. Built (after a build, until
// Print or Preview ends) the pages exist and can be drawn. Outputting (while pages go to the
// printer) the margins and orientation read from the document.
//
// StartDocument registers the component process-wide as the target of every shell
// document's events and as the active builder; only one component builds at a time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "print/engine/components/shelldocuobj.h"
#include "print/engine/document/component.h"
#include "print/engine/prtglo.h"

namespace lyro {

class TTransObj;
class TTablePrint;

class TProgPrint;
using TNotifyEvent = std::function<void(TProgPrint& sender)>;
using THeaderEvent = std::function<void(TProgPrint& sender, bool isFormHeader)>;
using TFooterEvent = std::function<void(TProgPrint& sender, bool isFormFooter)>;
using TUserCode1Event =
    std::function<void(TProgPrint& sender, std::uint8_t mode, std::string& codeStr)>;
using TUserCode2Event =
    std::function<void(TProgPrint& sender, std::uint8_t mode, std::uint16_t page,
                       std::uint16_t totPages, std::string& codeStr)>;
using TIsStringANumberEvent =
    std::function<void(TProgPrint& sender, const std::string& s, bool& isNumber)>;

// Output selection of a print.
struct PrintRangeKind {
    enum : std::uint8_t { prAllPages = 0, prSelection = 1, prPageNums = 2 };
};

// Results of Preview.
struct PreviewResult {
    enum : std::uint8_t { Closed = 1, Print = 2, NoViewer = 3 };
};

class TProgPrint : public TProgPrint0 {
  public:
    TProgPrint();
    ~TProgPrint() override;
    TProgPrint(const TProgPrint&) = delete;
    TProgPrint& operator=(const TProgPrint&) = delete;

    // --- properties ---
    double LineSpace() const;
    void SetLineSpace(double x);
    double TopMargin() const;
    void SetTopMargin(double x);
    double BotMargin() const;
    void SetBotMargin(double x);
    double LeftMargin() const;
    void SetLeftMargin(double x);
    double RightMargin() const;
    void SetRightMargin(double x);
    double LeftIndent() const;
    void SetLeftIndent(double x);
    double RightIndent() const;
    void SetRightIndent(double x);
    std::string FontName() const;
    void SetFontName(const std::string& s);
    std::int32_t FontSize() const;
    void SetFontSize(std::int32_t n);
    bool FontBold() const;
    void SetFontBold(bool b);
    bool FontItalic() const;
    void SetFontItalic(bool b);
    bool FontUnderline() const;
    void SetFontUnderline(bool b);
    bool FontStrikeOut() const;
    void SetFontStrikeOut(bool b);
    std::int32_t FontColor() const;
    void SetFontColor(std::int32_t c);
    std::uint8_t PrintOrient() const;  // 0 portrait, 1 landscape
    void SetPrintOrient(std::uint8_t o);
    std::uint8_t PrintRange() const;
    void SetPrintRange(std::uint8_t r);
    std::int32_t FromPage() const;
    void SetFromPage(std::int32_t n);
    std::int32_t ToPage() const;
    void SetToPage(std::int32_t n);
    bool Collate() const;
    void SetCollate(bool b);
    std::int32_t Copies() const;
    void SetCopies(std::int32_t n);

    // Links (not owned); assigning one sets the linked component's back link.
    TTabPrint0* Tabulator() const { return tabulator_; }
    void SetTabulator(TTabPrint0* t);
    TTablePrint* Table() const { return table_; }
    void SetTable(TTablePrint* t);
    TViewPrint0* Viewer() const { return viewer_; }
    void SetViewer(TViewPrint0* v);

    bool PrtDebugOn = false;
    const std::string& PrtDebugFile() const { return prtDebugFile_; }
    void SetPrtDebugFile(const std::string& name);  // cut to 80 characters

    // The reports' handler sets it: the form footer closes the first page instead of the last.
    bool FormFooterOnFirstPage = false;

    // --- events ---
    THeaderEvent OnGetHeader;
    TFooterEvent OnGetFooter;
    TNotifyEvent OnCreatePrint;
    TUserCode1Event OnGetUserCode1;
    TUserCode2Event OnGetUserCode2;
    TIsStringANumberEvent OnIsStringANumber;

    // --- build calls (all but the block pair flush pending definitions first) ---
    void AddText(const std::string& text);
    void AddUserCode(bool isCode1, const std::string& name);
    void EndLine();
    void EndPage();
    void BeginBlock(const std::string& name, std::uint8_t blockType);
    void EndBlock(std::uint8_t action);
    void SetTableOn(bool on);  // only when it changes
    bool GetNoPageBreak() const;
    void SetNoPageBreak(bool value);
    double PageWidth() const;  // cm, of the job's mapping (0 without one)
    TShellDocuObj& Document() { return *document_; }
    const TShellDocuObj& Document() const { return *document_; }
    // When the table changed and a table component is linked: its definition comes in force
    // and a copy goes into the current line.
    void FlushPendingDefs();

    // --- job ---
    void StartDocument(bool forPreview);
    void FinishDocument();
    // Builds the document, prints it and discards it. An exception from a handler ends the
    // job (no output), discards the document and passes on.
    void Print();
    // Builds the document for the preview window (printer metrics, no job); it stays built.
    void BuildForPreview();
    // 1 closed, 2 the window's print button, 3 no viewer linked.
    std::uint8_t Preview();
    void DrawPage(int index);
    void WriteDebugFile(const std::string& fileName);  // the name cut to 80 characters
    int PageCount() const;
    void ExchangePageSettings(bool intoDocument, bool orientationOnly);

    bool Active() const { return active_; }
    bool Outputting() const { return outputting_; }
    bool Built() const { return built_; }
    TTransObj* Mapping() const { return mapping_.get(); }
    // The placeholders left in the last finished document.
    const std::vector<std::string>& UserCodes() const { return userCodes_; }

    bool TableChanged = false;

  private:
    // What the document reads of the building component: the stored page settings.
    class Registration : public TActivePrintComponent {
      public:
        explicit Registration(TProgPrint& p) : p_(p) {}
        double LeftMargin() const override { return p_.leftMargin_; }
        double RightMargin() const override { return p_.rightMargin_; }
        double TopMargin() const override { return p_.topMargin_; }
        double BotMargin() const override { return p_.botMargin_; }
        std::uint8_t PrintOrient() const override { return p_.printOrient_; }
        bool FormFooterOnFirstPage() const override { return p_.FormFooterOnFirstPage; }
        void SetUserCodes(const std::vector<std::string>& names) override { p_.userCodes_ = names; }

      private:
        TProgPrint& p_;
    };

    bool InDocument() const { return active_ || outputting_; }
    void SetMargin(double& stored, double TSettingsRec::*field, void (TDocuObj::*setter)(double),
                   double x);
    // Ends a build that an exception interrupted: nothing stays registered or built.
    void AbandonBuild() noexcept;
    void DropMapping() noexcept;

    std::unique_ptr<TShellDocuObj> document_;
    std::unique_ptr<TTransObj> mapping_;
    TTabPrint0* tabulator_ = nullptr;
    TTablePrint* table_ = nullptr;
    TViewPrint0* viewer_ = nullptr;
    bool built_ = false;
    bool active_ = false;
    bool outputting_ = false;
    std::string prtDebugFile_;
    std::uint8_t printOrient_ = 0;
    double leftMargin_ = 0, rightMargin_ = 0, topMargin_ = 0, botMargin_ = 0;
    std::vector<std::string> userCodes_;
    Registration registration_{*this};
};

// The component whose events the shell documents fire (the last one that started a
// document; nullptr when none or it was destroyed).
TProgPrint* ShellEventTarget();

// The first 80 characters of a text.
std::string CutTo80(const std::string& s);

}  // namespace lyro
