#pragma once
// The program's DialogRunner: a table from each data dialog to the function that shows it.
// Each group of dialogs fills its own rows (RegisterMovementDialogs and the like, called by
// HoldingsPanels); a dialog without a row answers Annuller, as the seam does with nothing
// installed.
#include <array>
#include <cstddef>
#include <functional>

#include "holdings/core/ports.h"

namespace lyro::holdings {

using DataDialogFn = std::function<TDialogReport(const TDialogRequest&)>;

class DataDialogTable : public DialogRunner {
  public:
    // Sets (or with an empty function clears) the row of one dialog.
    void Set(TDataDialog dialog, DataDialogFn show);
    bool Has(TDataDialog dialog) const;
    TDialogReport Run(const TDialogRequest& request) override;

  private:
    static constexpr std::size_t kDialogs = static_cast<std::size_t>(TDataDialog::BondSaleInfo) + 1;
    std::array<DataDialogFn, kDialogs> rows_{};
};

}  // namespace lyro::holdings
