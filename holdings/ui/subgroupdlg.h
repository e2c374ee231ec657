#pragma once
// TfTabUGrp, "Redigering af undergrupper": the dialog in which the operator keeps the
// customer's subgroups (at most ten), opened from the main window's menu on the customer's
// subgroup list. The sheet (holdings/core's TSubgroupSheet) edits copies of the subgroups;
// OK replaces the customer's subgroups by them, Cancel leaves them as they were. The family's
// close check is off: the dialog stores the list itself.
#include <memory>

#include "app/core/subgroupeditor.h"
#include "app/ui/busianc.h"
#include "holdings/core/subgroupsheet.h"

class QAction;
class QMenu;
class QPushButton;

namespace lyro::holdings {

class TOvcTableEx;

class TfTabUGrp : public app::TfZazDlg {
  public:
    explicit TfTabUGrp(QWidget* parent = nullptr);
    ~TfTabUGrp() override;

    // After binding: the subgroups into rows, then the sheet.
    void LoadSubgroups();
    void reject() override;

    void bnOpretNyClick();
    void bnDeleteClick();
    void miIndsaetClick();
    void miSletClick();

    TOvcTableEx* Grid() const { return grid_; }
    TTableManager& Manager() { return manager_; }
    const TSubgroupSheet& Sheet() const { return *sheet_; }

    QPushButton* bnOpretNy;
    QPushButton* bnDelete;
    QMenu* pmOvcTable;
    QAction *miIndsaet, *miSlet;

  protected:
    void btnOKClick() override;

  private:
    TKunde* Customer() const;
    void UpdateDelete();

    TOvcTableEx* grid_;
    TTableManager manager_;
    std::unique_ptr<TSubgroupSheet> sheet_;
};

// The main window's "Undergrupper": TfTabUGrp over the main window, bound to the customer's
// subgroup list (modes 0, 0), loaded and shown modally. HoldingsPanels installs one.
class SubgroupEditorWindow final : public app::SubgroupEditor {
  public:
    int EditSubgroups(TKunde& kunde) override;
};

}  // namespace lyro::holdings
