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

HoldingsPanels::HoldingsPanels() {
    app::RegisterPanelFactory(app::PanelKind::ShareTrades,
                              [](QWidget* parent) { return new TfTabAkKS(parent); });
    app::RegisterPanelFactory(app::PanelKind::BondTrades,
                              [](QWidget* parent) { return new TfTabObKS(parent); });
    app::RegisterPanelFactory(app::PanelKind::Annual,
                              [](QWidget* parent) { return new TfTabEAO(parent); });
    // Each group of data dialogs fills its rows of the table here.
    RegisterMovementDialogs(dialogs_);
    RegisterDividendDialogs(dialogs_);
    RegisterMasterDataDialogs(Dialogs());
    RegisterShareChangeDialogs(Dialogs());
    app::SetAktieSplitDialog(&RunAktieSplitDialog);
}

HoldingsPanels::~HoldingsPanels() {
    app::RegisterPanelFactory(app::PanelKind::ShareTrades, {});
    app::RegisterPanelFactory(app::PanelKind::BondTrades, {});
    app::RegisterPanelFactory(app::PanelKind::Annual, {});
    app::SetAktieSplitDialog(nullptr);
}

}  // namespace lyro::holdings
