// Registers the purchase/sale panels and the annual data panel with the main window's panel
// factories.
#include "holdings/ui/holdingspanels.h"

#include "app/ui/mainhooks.h"
#include "app/ui/messagedlg.h"
#include "holdings/ui/annualpanel.h"
#include "holdings/ui/dividenddlg.h"
#include "holdings/ui/masterdlgs.h"
#include "holdings/ui/movementdlg.h"
#include "holdings/ui/sharechangedlgs.h"
#include "holdings/ui/sharesplitdlg.h"
#include "holdings/ui/tradepanel.h"

namespace lyro::holdings {

namespace {

template <class Panel>
app::TfTreePnl* MakePanel(QWidget* parent) {
    return new Panel(parent);
}

// The docked panels and the nodes they dock on.
const struct {
    app::PanelKind Kind;
    app::TfTreePnl* (*Make)(QWidget* parent);
} kPanels[] = {{app::PanelKind::ShareTrades, &MakePanel<TfTabAkKS>},
               {app::PanelKind::BondTrades, &MakePanel<TfTabObKS>},
               {app::PanelKind::Annual, &MakePanel<TfTabEAO>}};

}  // namespace

HoldingsPanels::HoldingsPanels() {
    for (const auto& panel : kPanels) app::RegisterPanelFactory(panel.Kind, panel.Make);
    // Each group of data dialogs fills its rows of the table here.
    RegisterMovementDialogs(dialogs_);
    RegisterDividendDialogs(dialogs_);
    RegisterMasterDataDialogs(Dialogs());
    RegisterShareChangeDialogs(Dialogs());
    app::SetAktieSplitDialog(&RunAktieSplitDialog);
}

HoldingsPanels::~HoldingsPanels() {
    for (const auto& panel : kPanels) app::RegisterPanelFactory(panel.Kind, {});
    app::SetAktieSplitDialog(nullptr);
}

}  // namespace lyro::holdings
