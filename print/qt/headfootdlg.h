#pragma once
// The page header and footer editor: one tab for the first page ("...P1" controls) and one for
// the remaining pages ("...P2"), each with the 3 x 3 cell grid, the line switches and the
// active cell's controls; the frame dialog and the code picker. The editor works directly on
// the component's cells and line flags; TPrintDlg.Execute saves the file on OK.
//
// Every control carries its name as objectName (SgPrtCellsP1, OpfTextP2, BtnCopy...) and its
// help context in the property "helpContext". The copy question goes through the installed
// question handler (the program's message service); help through the installed help opener.
#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "print/engine/headfoot/printdlg.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace lyro {

// Modal results of a question (the message dialog's values).
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// Asks a Yes/No confirmation centred over the window and answers kAnswerYes or kAnswerNo.
// Without one installed, a Qt message box asks.
using THeadFootQuestion = std::function<int(const std::string& text, int helpContext)>;
void SetHeadFootQuestion(THeadFootQuestion question);
// Opens the program's help at a help context (nothing when none is installed).
using THelpOpener = std::function<void(int helpContext)>;
void SetPrintHelpOpener(THelpOpener opener);

// The grey a shade percentage shows: RGB(g, g, g), g = (100 - pct) * 255 div 100.
QColor ShadeGrey(int pct);

// "Definition af ramme": the four sides of a cell's frame.
class TfFrame : public QDialog {
  public:
    explicit TfFrame(QWidget* parent = nullptr);
    void SetFrame(const std::array<TPrtFrame, 4>& frame);
    std::array<TPrtFrame, 4> GetFrame() const;

  private:
    std::array<QCheckBox*, 4> shown_{};
    std::array<QSpinBox*, 4> width_{};
};

// "Udskriftskoder": the code picker. ChosenCode is set when it closes with OK and an item is
// selected (a double-click closes it as OK).
class TfPrintCodes : public QDialog {
  public:
    explicit TfPrintCodes(QWidget* parent = nullptr);
    void SetCodes(const TPrintCodeList& codes);  // the enabled ones, in list order
    std::string ChosenCode;
    bool ClosedByDoubleClick = false;

    void done(int result) override;

  private:
    QListWidget* list_;
};

class TfHeaderFooterDlg : public QDialog {
  public:
    TfHeaderFooterDlg(TPrintDlg& dlg, QWidget* parent = nullptr);

    // The tab's grid and the page index (0 first page, 1 remaining pages).
    QTableWidget* Grid(int page) const { return tabs_[page].grid; }
    int CurrentPage() const;
    // The cells an edit goes to: every selected cell when more than one is selected, else the
    // current one (cell numbers 1 to 9).
    std::vector<int> TargetCells(int page) const;

    // The actions of the buttons and the popup menu (public for the menu and for tests).
    void ChooseFrame();
    void ChooseFont();
    void ChooseCode();
    void CopyFirstPage();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    struct Tab {
        QTableWidget* grid = nullptr;
        std::array<QCheckBox*, 3> lines{};
        QLineEdit* text = nullptr;
        QDoubleSpinBox* width = nullptr;
        QSpinBox* shades = nullptr;
        QFrame* color = nullptr;
        QComboBox* adjustment = nullptr;
        QCheckBox* wrap = nullptr;
        QCheckBox* clip = nullptr;
        QCheckBox* autoWidth = nullptr;
        QLabel* fontName = nullptr;
        QLabel* attr = nullptr;
        QLabel* size = nullptr;
    };

    QWidget* BuildTab(int page);
    TPrtCell& Cell(int page, int cellNo) const;
    int CurrentCellNo(int page) const;
    // Fills the tab's controls from its current cell (not an edit).
    void ShowCell(int page);
    // Applies an edit to the target cells of the tab and redraws them.
    void Apply(int page, const std::function<void(TPrtCell&)>& edit);
    void Redraw(int page);
    void ShowColour(int page, int pct);

    TPrintDlg& dlg_;
    QTabWidget* pages_ = nullptr;
    std::array<Tab, 2> tabs_;
    QCheckBox* headerMargin_ = nullptr;
    QMenu* popup_ = nullptr;
    QAction* menuWrap_ = nullptr;
    QAction* menuClip_ = nullptr;
    QAction* menuAutoWidth_ = nullptr;
    bool showing_ = false;
};

// Makes the editor the one TPrintDlg.Execute opens.
void InstallHeadFootEditor();

}  // namespace lyro
