// The customer tree's nodes and its panel dispatcher.
#include "app/core/customertree.h"

namespace lyro::app {

const std::vector<TreeNodeDef>& CustomerTreeNodes() {
    // The last value of an entry is its parent's position in this list, with -1 for the root:
    // BondsAnnual has 4, and entry 4, counted from 0, is Bonds. Inserting or moving an entry
    // shifts these positions, so the parent numbers of the entries after it must follow.
    static const std::vector<TreeNodeDef> nodes = {
        {TreeNodeKind::Customer, "Kunde", -1},
        {TreeNodeKind::Shares, "Aktie", 0},
        {TreeNodeKind::SharesTrades, "Køb og salg", 1},
        {TreeNodeKind::SharesAnnual, "Årlige oplysninger", 1},
        {TreeNodeKind::Bonds, "Obligation", 0},
        {TreeNodeKind::BondsTrades, "Køb og salg", 4},
        {TreeNodeKind::BondsAnnual, "Årlige oplysninger", 4},
    };
    return nodes;
}

bool IsAnnualNode(TreeNodeKind node) {
    return node == TreeNodeKind::SharesAnnual || node == TreeNodeKind::BondsAnnual;
}

// Each case overrides just the fields it needs, and the others keep PanelChoice's defaults, as
// AssignMode does for bonds. A trades node shares its parent's case, so SharesTrades refreshes
// Shares, while an annual node refreshes itself.
PanelChoice ChoosePanel(TreeNodeKind node, bool hasShares, bool hasBonds, bool priceDbFound) {
    PanelChoice c;
    using B = PanelChoice::Bound;
    switch (node) {
        case TreeNodeKind::Customer:
            c.Panel = PanelKind::Customer;
            c.Object = B::Customer;
            c.ExportAllowed = false;
            break;
        case TreeNodeKind::Shares:
        case TreeNodeKind::SharesTrades:
            c.Panel = PanelKind::ShareTrades;
            c.Object = B::Shares;
            c.AssignMode = 1;
            c.PanelTakesKeys = true;
            c.RefreshNode = TreeNodeKind::Shares;
            break;
        case TreeNodeKind::Bonds:
        case TreeNodeKind::BondsTrades:
            c.Panel = PanelKind::BondTrades;
            c.Object = B::Bonds;
            c.PanelTakesKeys = true;
            c.RefreshNode = TreeNodeKind::Bonds;
            break;
        case TreeNodeKind::SharesAnnual:
        case TreeNodeKind::BondsAnnual:
            c.Panel = PanelKind::Annual;
            c.Object = node == TreeNodeKind::SharesAnnual ? B::Shares : B::Bonds;
            c.AnnualMode = node == TreeNodeKind::SharesAnnual ? 0 : 1;
            c.RecalcAllowed = true;
            c.PriceFetchEnabled = priceDbFound;
            c.RefreshNode = node;
            break;
        // Leaves before the shared flags below. Falling through to them would set ShowData, since
        // None is not an annual node.
        case TreeNodeKind::None:
            return c;
    }
    // Inserting needs a trades panel alone, so the first entry can be made. Editing and deleting
    // also need holdings of the panel's own kind: bonds do not enable them on the share panel.
    c.InsertEnabled = c.Panel == PanelKind::ShareTrades || c.Panel == PanelKind::BondTrades;
    c.EditDeleteEnabled = (c.Panel == PanelKind::ShareTrades && hasShares) ||
                          (c.Panel == PanelKind::BondTrades && hasBonds);
    c.ShowData = !IsAnnualNode(node);
    return c;
}

// An empty result means there is no state to give, which differs from false, a switch that is off.
// Insert and EditDelete are empty while no panel is chosen; the last three switches answer with a
// plain true or false even then.
std::optional<bool> SwitchState(const PanelChoice& choice, PanelSwitch s, bool excelInstalled) {
    switch (s) {
        case PanelSwitch::None:
            return std::nullopt;
        case PanelSwitch::Insert:
            if (choice.Panel == PanelKind::None) return std::nullopt;
            return choice.InsertEnabled;
        case PanelSwitch::EditDelete:
            if (choice.Panel == PanelKind::None) return std::nullopt;
            return choice.EditDeleteEnabled;
        case PanelSwitch::Recalculate:
            return choice.RecalcAllowed;
        case PanelSwitch::Export:
            return choice.ExportAllowed && excelInstalled;
        case PanelSwitch::PriceFetch:
            return choice.PriceFetchEnabled;
    }
    return std::nullopt;
}

std::string SharesNodeText(bool showCounts, int count) {
    return showCounts ? "Aktie (" + std::to_string(count) + ")" : "Aktie";
}

std::string BondsNodeText(bool showCounts, int count) {
    return showCounts ? "Obligation (" + std::to_string(count) + ")" : "Obligation";
}

}  // namespace lyro::app
