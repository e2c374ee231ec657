// Registers the purchase/sale panels with the main window's panel factories.
#include "holdings/ui/holdingspanels.h"

#include "app/ui/mainhooks.h"
#include "holdings/ui/masterdlgs.h"
#include "holdings/ui/tradepanel.h"

namespace lyro::holdings {

HoldingsPanels::HoldingsPanels() {
    app::RegisterPanelFactory(app::PanelKind::ShareTrades,
                              [](QWidget* parent) { return new TfTabAkKS(parent); });
    app::RegisterPanelFactory(app::PanelKind::BondTrades,
                              [](QWidget* parent) { return new TfTabObKS(parent); });
    // Each group of data dialogs fills its rows of the table here.
    RegisterMasterDataDialogs(Dialogs());
}

HoldingsPanels::~HoldingsPanels() {
    app::RegisterPanelFactory(app::PanelKind::ShareTrades, {});
    app::RegisterPanelFactory(app::PanelKind::BondTrades, {});
}

}  // namespace lyro::holdings
