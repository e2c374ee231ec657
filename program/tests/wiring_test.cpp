// The main window's commands against the program's real wiring: the shell's wiring with the
// parts the program adds (programparts.h) and the holdings' docked panels. A shown menu row
// whose supplied command nothing supplies, and a key that a main-menu row and a panel's popup
// menu both claim, fail here naming the row (and both claimants of the key).
#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/core/commandprovider.h"
#include "app/core/mainmenu.h"
#include "app/core/testing/fixture.h"
#include "app/ui/mainhooks.h"
#include "app/ui/mainwiring.h"
#include "holdings/ui/holdingspanels.h"
#include "program/programparts.h"

namespace lyro {
namespace {

using app::CommandKey;
using app::KeyClaim;
using app::MenuEntry;

class ProgramWiring : public app::test::CoreTest {
  protected:
    ProgramWiring() {
        AddProgramHooks(wiring.Hooks());
        AddProgramCommands(wiring.Commands());
    }
    bool Supplied(CommandKey key) { return wiring.Commands().Has(key); }
    std::vector<std::string> Unsupplied(const std::vector<MenuEntry>& rows) {
        return app::UnsuppliedRows(rows, [this](CommandKey key) { return Supplied(key); });
    }

    // Before the wiring, as in the program: the panels' factories.
    holdings::HoldingsPanels panels;
    app::MainWindowWiring wiring;
};

// The keys each docked panel claims (its popup menu's items and its short-cuts), each named
// "panel/item"; the panels are made by the factories the window makes them by. Only one
// panel is shown at a time: each panel's keys meet the main menu's, not another panel's.
std::vector<std::vector<KeyClaim>> PanelKeyClaims(QWidget& window) {
    std::vector<std::vector<KeyClaim>> panels;
    using P = app::PanelKind;
    for (const P kind : {P::Customer, P::ShareTrades, P::Annual, P::BondTrades}) {
        const app::PanelFactory make = app::TreePanelFactory(kind);
        if (!make) continue;
        QWidget* panel = make(&window);
        const std::string name = panel->objectName().toStdString() + "/";
        std::vector<KeyClaim>& claims = panels.emplace_back();
        for (const QAction* a : panel->findChildren<QAction*>())
            for (const QKeySequence& key : a->shortcuts())
                claims.push_back({name + a->objectName().toStdString(),
                                  key.toString(QKeySequence::PortableText).toStdString()});
        for (const QShortcut* s : panel->findChildren<QShortcut*>())
            claims.push_back({name + s->objectName().toStdString(),
                              s->key().toString(QKeySequence::PortableText).toStdString()});
    }
    return panels;
}

// Each key claimed twice by the main menu's rows and one panel.
std::vector<std::string> MenuAndPanelClashes(const std::vector<KeyClaim>& menu,
                                             const std::vector<KeyClaim>& panel) {
    std::vector<KeyClaim> claims = menu;
    claims.insert(claims.end(), panel.begin(), panel.end());
    return app::KeyClashes(claims);
}

// The program supplies the command of every shown row that runs a supplied one; a row the
// maintainer adds for a key nothing supplies is named with its key.
TEST_F(ProgramWiring, EveryShownSuppliedRowIsSupplied) {
    const std::vector<MenuEntry> table = app::MainMenuTable();
    EXPECT_EQ(Unsupplied(table), std::vector<std::string>{});
    // The window's own commands that run a supplied one after their questions: the system
    // setup dialog, the XML log window, the list of file versions and the customer page's
    // valuation principle.
    for (const CommandKey key : {CommandKey::SystemSetup, CommandKey::XmlCallLog,
                                 CommandKey::FileVersions, CommandKey::ValuationPrinciple})
        EXPECT_TRUE(Supplied(key)) << app::CommandKeyName(key);

    // The maintainer's mistakes, each a throwaway row fed to the same check with the same
    // wiring: a shown row for a key nothing supplies; hidden, the same row is no fault.
    struct Planted {
        CommandKey key;
        bool hidden;
        std::vector<std::string> faults;
    } planted[] = {
        {CommandKey::CompanyDetails, false, {"mmiPlanted: nothing supplies CompanyDetails"}},
        {CommandKey::EarlierYearFiles, false, {"mmiPlanted: nothing supplies EarlierYearFiles"}},
        {CommandKey::CompanyDetails, true, {}},
        {CommandKey::Operators, false, {}},
    };
    for (const Planted& p : planted) {
        std::vector<MenuEntry> rows = table;
        MenuEntry row;
        row.Name = "mmiPlanted";
        row.Parent = "mmiSystem";
        row.Caption = "&Plantet";
        row.Provided = true;
        row.Supplied = p.key;
        row.Hidden = p.hidden;
        rows.push_back(row);
        EXPECT_EQ(Unsupplied(rows), p.faults) << app::CommandKeyName(p.key);
    }
}

// One key belongs to one command across the main menu and the docked panels' popup menus: the
// panels claim their keys, and none of them is a main-menu row's. A main-menu row given a
// panel's key is named with the panel's item.
TEST_F(ProgramWiring, NoKeyIsClaimedByAMenuRowAndAPanel) {
    QWidget window;
    const std::vector<std::vector<KeyClaim>> panels = PanelKeyClaims(window);
    ASSERT_EQ(panels.size(), 4u);
    std::vector<std::string> claimed;
    for (const auto& panel : panels)
        for (const KeyClaim& c : panel) claimed.push_back(c.Name + " " + c.Key);
    // The expand and collapse items of the three grids' popup menus.
    EXPECT_EQ(claimed, (std::vector<std::string>{
                           "fTabAkKS/miUdfold Ctrl+U", "fTabAkKS/miSammenfold Ctrl+S",
                           "fTabEAO/miUdfold Ctrl+U", "fTabEAO/miSammenfold Ctrl+S",
                           "fTabObKS/miUdfold Ctrl+U", "fTabObKS/miSammenfold Ctrl+S"}));

    const std::vector<KeyClaim> menu = app::MenuKeyClaims(app::MainMenuTable());
    for (const auto& panel : panels)
        EXPECT_EQ(MenuAndPanelClashes(menu, panel), std::vector<std::string>{});

    // The maintainer's mistake, a throwaway row fed to the same check with the real panels:
    // the main menu's own "Udfold alle" row given the panels' key.
    std::vector<KeyClaim> planted = menu;
    planted.push_back({"mmiPlanted", "Ctrl+U"});
    std::vector<std::string> clashes;
    for (const auto& panel : panels)
        for (const std::string& clash : MenuAndPanelClashes(planted, panel))
            clashes.push_back(clash);
    EXPECT_EQ(clashes, (std::vector<std::string>{"Ctrl+U: mmiPlanted and fTabAkKS/miUdfold",
                                                 "Ctrl+U: mmiPlanted and fTabEAO/miUdfold",
                                                 "Ctrl+U: mmiPlanted and fTabObKS/miUdfold"}));
}

}  // namespace
}  // namespace lyro
