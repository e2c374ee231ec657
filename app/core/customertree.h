#pragma once
// The customer tree of the main window without a window: its nodes with their texts and
// counts, and what choosing a node does (which panel shows, bound to what, and which commands
// it enables). The Qt window builds its tree from CustomerTreeNodes and runs ChoosePanel when
// a node is chosen.
#include <string>
#include <vector>

namespace lyro::app {

enum class TreeNodeKind {
    None,
    Customer,
    Shares,
    SharesTrades,
    SharesAnnual,
    Bonds,
    BondsTrades,
    BondsAnnual
};
enum class PanelKind { None, Customer, ShareTrades, Annual, BondTrades };

// The node texts of BuildTree, root first, and the parent of each (-1 for the root).
struct TreeNodeDef {
    TreeNodeKind Kind;
    const char* Text;
    int Parent;
};
const std::vector<TreeNodeDef>& CustomerTreeNodes();

// What selecting a node does (TreeViewChanging once the current panel let go).
struct PanelChoice {
    PanelKind Panel = PanelKind::None;
    // Bound object: the customer, its shares or its bonds; the AssignMode of the binding.
    enum class Bound { None, Customer, Shares, Bonds } Object = Bound::None;
    int AssignMode = 0;
    // The annual panel's mode: 0 shares, 1 bonds.
    int AnnualMode = 0;
    bool RecalcAllowed = false;
    bool ExportAllowed = true;
    bool InsertEnabled = false;
    bool EditDeleteEnabled = false;
    bool PriceFetchEnabled = false;
    // The tree's keys go to the panel.
    bool PanelTakesKeys = false;
    // The panel is brought to the front and shows its data (the annual panel refreshes
    // itself through RefreshPanel).
    bool ShowData = false;
    // The node RefreshPanel runs with; None for none.
    TreeNodeKind RefreshNode = TreeNodeKind::None;
};
PanelChoice ChoosePanel(TreeNodeKind node, bool hasShares, bool hasBonds, bool priceDbFound);
bool IsAnnualNode(TreeNodeKind node);
// The node texts with counts (UpdateNodeCounts): "Aktie (n)" / "Obligation (n)", or the plain
// texts when the counts are switched off.
std::string SharesNodeText(bool showCounts, int count);
std::string BondsNodeText(bool showCounts, int count);

}  // namespace lyro::app
