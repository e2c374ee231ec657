#pragma once
// The holdings' panels docked in the main window: the share purchase/sale panel on the
// shares' "Køb og salg" node, the bond purchase/sale panel on the bonds', and the annual data
// panel on both "Årlige oplysninger" nodes. The program makes one HoldingsPanels before its
// main window and keeps it while the window lives; its destruction removes the registrations
// again (the nodes then dock empty panels). It also installs the program's DialogRunner, the
// table of data dialogs, the share-split dialog (app::SetAktieSplitDialog), the factory of
// the results windows and the subgroup editor, for its life.
#include "holdings/ui/dialogtable.h"
#include "holdings/ui/resultwindows.h"
#include "holdings/ui/subgroupdlg.h"
#include "store/util/port.h"

namespace lyro::holdings {

class HoldingsPanels {
  public:
    // Registers TfTabAkKS for PanelKind::ShareTrades, TfTabObKS for PanelKind::BondTrades and
    // TfTabEAO for PanelKind::Annual.
    HoldingsPanels();
    ~HoldingsPanels();
    HoldingsPanels(const HoldingsPanels&) = delete;
    HoldingsPanels& operator=(const HoldingsPanels&) = delete;

    DataDialogTable& Dialogs() { return dialogs_; }

  private:
    DataDialogTable dialogs_;
    ScopedPort<DialogRunner> runner_{&dialogs_};
    ResultWindows resultWindows_;
    ScopedPort<app::ResultWindowFactory> resultPort_{&resultWindows_};
    SubgroupEditorWindow subgroupEditor_;
    ScopedPort<app::SubgroupEditor> subgroupPort_{&subgroupEditor_};
};

}  // namespace lyro::holdings
