#pragma once
// The page header and footer editor: one tab for the first page ("...P1" controls) and one for
// the remaining pages ("...P2"), each with the 3 x 3 cell grid, the line switches and the
// active cell's controls; the frame dialog and the code picker. The editor works directly on
// the component's cells and line flags; TPrintDlg.Execute saves the file on OK.
//
// Every control carries its name as objectName (SgPrtCellsP1, OpfTextP2, BtnCopy...) and its
// help context in the property "HelpContext". The windows stand on the window base: the copy
// question and the help go through its prompts, and each window reopens where it was closed.
#include <array>
#include <functional>
#include <string>

#include "print/engine/headfoot/printdlg.h"
#include "window/basedlg.h"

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

// The grey a shade percentage shows: RGB(g, g, g), g = (100 - pct) * 255 div 100.
QColor ShadeGrey(int pct);

// "Definition af ramme": the four sides of a cell's frame.
class TfFrame : public TfGABaseDialog {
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
class TfPrintCodes : public TfGABaseDialog {
  public:
    explicit TfPrintCodes(QWidget* parent = nullptr);
    void SetCodes(const TPrintCodeList& codes);  // the enabled ones, in list order
    std::string ChosenCode;
    bool ClosedByDoubleClick = false;

    void done(int result) override;

  private:
    QListWidget* list_;
};

class TfHeaderFooterDlg : public TfGABaseDialog {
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
    // The parts of a tab: the cell grid with the line switches, the active cell's controls,
    // the font box, and the edits from those controls to the tab's cells.
    QWidget* BuildLinePanel(int page, QWidget* tab);
    void BuildGrid(int page, QWidget* tab);
    QWidget* BuildActiveCell(int page, QWidget* tab);
    QWidget* BuildFontBox(int page, QWidget* tab);
    void ConnectEdits(int page);
    void BuildPopupMenu();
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

// The editor TPrintDlg.Execute opens once installed (ScopedPort<THeadFootEditor>): the window
// above, modal; true when closed with OK.
class QtHeadFootEditor final : public THeadFootEditor {
  public:
    bool Edit(TPrintDlg& dlg) override;
};

}  // namespace lyro
