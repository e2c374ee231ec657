#pragma once
// TfTabRes: the read-only table of computed gains that the results dialog embeds (it moves
// pTab into its own client area), in the mode the dialog sets before ShowData: the share gains
// of the selected person, the bond gains, or a sale simulation's lines. The sheet is
// holdings/core's TGainTable; Escape closes this form.
#include <memory>

#include "app/ui/busianc.h"
#include "holdings/core/gaintable.h"

class QFrame;

namespace lyro::holdings {

class TOvcTableEx;

class TfTabRes : public app::TfTreePnl {
  public:
    explicit TfTabRes(QWidget* parent = nullptr);
    ~TfTabRes() override;

    TGainTableMode Mode = TGainTableMode::Shares;
    bool FitEnabled = false;

    // The columns and lines of the mode, with the hourglass while it runs.
    void ShowData() override;
    // Ends an edit in the grid and validates the bound object; no recalculation.
    bool CommitData(bool silent, bool focusOnError) override;

    TOvcTableEx* Grid() const { return grid_; }
    TTableManager& Manager() { return manager_; }

    QFrame* pTab;

  private:
    void CloseOnEscape(std::uint16_t key);

    TOvcTableEx* grid_;
    TTableManager manager_;
    std::unique_ptr<TGainTable> table_;
};

}  // namespace lyro::holdings
