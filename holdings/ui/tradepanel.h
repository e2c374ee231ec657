#pragma once
// The purchase/sale panels the main window docks under "Køb og salg": TfTabAkKS for the
// shares (with split and exchange) and TfTabObKS for the bonds, both on one base that shows
// the sheet of holdings/core's TTradeSheet on the grid and forwards buttons, the popup menu,
// keys and clicks to the sheet and to TTradeCommands. The bound object is the customer's share
// or bond list; every change goes through a dialog (DialogRunner), after which the sheet is
// rebuilt and the remembered position put back.
#include <memory>

#include "app/ui/busianc.h"
#include "holdings/core/tradecommands.h"
#include "holdings/core/tradesheet.h"

class QAction;
class QFrame;
class QMenu;
class QPushButton;

namespace lyro {
class TKunde;
}

namespace lyro::holdings {

class TOvcTableEx;

class TfTabKS : public app::TfTreePnl {
  public:
    TfTabKS(TTradeKind kind, int helpTopic, QWidget* parent);
    ~TfTabKS() override;

    bool FitEnabled = false;
    bool NeedsRebuild = true;
    std::uint8_t SelectedPerson = 0;

    // The main window binds the list each time it shows the panel: the sheet is then rebuilt.
    void SetBusinessObj(TBusinessObj* obj, std::uint8_t mode, std::int32_t param) override;
    // Rebuilds the sheet when NeedsRebuild (the person from the main window's items), then
    // the buttons and the remembered position.
    void ShowData() override;
    void MarkForRebuild() override { NeedsRebuild = true; }
    // Ends an edit in the grid, validates the list, then recalculates the marked papers.
    bool CommitData(bool silent, bool focusOnError) override;
    // With an empty list the buttons that need a line and the main window's movement
    // "&Rediger" and "&Slet" are off.
    virtual void UpdateButtons();

    // Also the main window's movement commands.
    void InsertMovement() override;
    void EditCurrent() override;
    void DeleteCurrent() override;
    void ExpandAll();
    void CollapseAll();
    // The grid's key handler after the manager's: Insert, Enter, Delete, F1.
    void GridKeyDown(std::uint16_t& key, TShiftState shift);
    // A key in the main window's tree goes to GridKeyDown.
    bool TreeKeyDown(QKeyEvent& e) override;
    void ToggleRow(int row, int col, int key);
    void RememberPosition(int row, int col);

    TOvcTableEx* Grid() const { return grid_; }
    TTableManager& Manager() { return manager_; }

    QFrame* pnBottom;
    QPushButton* bnInsert;
    QPushButton* bnDelete;
    QPushButton* bnEdit;
    QMenu* pmOvcTable;
    QAction *miIndsaet, *miRediger, *miSlet, *miUdfold, *miSammenfold;

  protected:
    TKunde* Customer() const;
    TBusinessObjList* List() const;
    // The commands on the current customer; the row is the active line.
    TTradeCommands Commands();
    int ActiveLine() const;
    // After a command that changed data.
    void Rebuild();
    void AttachRememberPosition(bool on);

    TTradeKind kind_;
    int helpTopic_;
    TOvcTableEx* grid_;
    TTableManager manager_;
    std::unique_ptr<TTradeSheet> sheet_;
};

class TfTabAkKS : public TfTabKS {
  public:
    explicit TfTabAkKS(QWidget* parent = nullptr);

    void SplitShare();
    void ExchangeShare();
    void UpdateButtons() override;

    QFrame* Panel1;
    QPushButton* bnSplit;
    QPushButton* bnAktieombyt;
    QAction *Sp1, *Aktieombytning1;
};

class TfTabObKS : public TfTabKS {
  public:
    explicit TfTabObKS(QWidget* parent = nullptr);
};

}  // namespace lyro::holdings
