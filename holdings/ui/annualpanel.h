#pragma once
// TfTabEAO, the annual data panel: the grid of holdings/core's TAnnualSheet on pPanel with its
// popup menu ("&Udfold alle" Ctrl+U, "&Sammenfold alle" Ctrl+S), F1 by view and the remembered
// position. The main window docks it on the shares' and bonds' "Årlige oplysninger" nodes and
// gives the view (0 shares, 1 bonds) in the Qt property "AnnualMode" before it binds the list;
// the results, share-split and partial-sale dialogs set Sheet().Mode (2 to 5) and the members
// of their view themselves before ShowData.
#include <memory>

#include "app/ui/busianc.h"
#include "holdings/core/annualsheet.h"

class QAction;
class QFrame;
class QMenu;

namespace lyro::holdings {

class TOvcTableEx;

class TfTabEAO : public app::TfTreePnl {
  public:
    explicit TfTabEAO(QWidget* parent = nullptr);
    ~TfTabEAO() override;

    // Takes the view from the property "AnnualMode" when the host set one.
    void SetBusinessObj(TBusinessObj* obj, std::uint8_t mode, std::int32_t param) override;
    // Builds the sheet of the view from the bound object.
    void ShowData() override;
    // Ends an edit in the grid (false while its value is refused), then validates the bound
    // object; on failure the grid gets the focus when asked.
    bool CommitData(bool silent, bool focusOnError) override;
    // The view's write-back (the split in the partial-sale views).
    void RefreshRows() override;

    TAnnualSheet& Sheet() { return *sheet_; }
    TOvcTableEx* Grid() const { return grid_; }
    TTableManager& Manager() { return manager_; }

    QFrame* pPanel;
    QMenu* pmOvcTable;
    QAction* miUdfold;
    QAction* miSammenfold;

  private:
    void TableHelpKey(std::uint16_t& key);

    TOvcTableEx* grid_;
    TTableManager manager_;
    std::unique_ptr<TAnnualSheet> sheet_;
};

}  // namespace lyro::holdings
