#pragma once
// The customer tree of the main window without a window: its nodes with their texts and
// counts, and what choosing a node does (which panel shows, bound to what, and which commands
// it enables). The Qt window builds its tree from CustomerTreeNodes and runs ChoosePanel when
// a node is chosen.
#include <optional>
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

// The commands the panel's choice switches on and off when a node is chosen. A menu row or a
// tool button the choice decides carries its switch (mainmenu.h), and the window sets every
// row and button of a switch from the choice: no list of names of its own.
enum class PanelSwitch {
    None,
    Insert,       // "Indsæt": a trades panel
    EditDelete,   // "Rediger" and "Slet": a trades panel whose papers exist
    Recalculate,  // "Genberegn": an annual panel
    Export,       // Excel and the expand and collapse buttons: export allowed, Excel installed
    PriceFetch,   // "Hent kurser fra database": an annual panel, the price database found
};
// What the choice makes of the commands of a switch: on or off; nullopt where it leaves them
// as they are (the movement commands when no panel results). excelInstalled: the spreadsheet
// program is installed.
std::optional<bool> SwitchState(const PanelChoice& choice, PanelSwitch s, bool excelInstalled);
bool IsAnnualNode(TreeNodeKind node);
// The node texts with counts (UpdateNodeCounts): "Aktie (n)" / "Obligation (n)", or the plain
// texts when the counts are switched off.
std::string SharesNodeText(bool showCounts, int count);
std::string BondsNodeText(bool showCounts, int count);

}  // namespace lyro::app
