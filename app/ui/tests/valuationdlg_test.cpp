// The valuation dialog offscreen: binding from the customer's three flags, the greying rule
// as the operator clicks, storing what is shown (greyed choices too), and the menu command that
// opens it.
#include "app/ui/valuationdlg.h"

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>

#include "app/core/testing/recording_host.h"
#include "app/core/testing/recording_services.h"
#include "app/ui/mainhooks.h"
#include "app/ui/mainwiring.h"
#include "app/ui/testing/uitest.h"
#include "domain/kunde.h"
#include "domain/testing/customer_builder.h"
#include "window/testing/tabchain.h"

namespace lyro::app {
namespace {

// A click on the radio button's indicator.
void ClickRadio(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
}

struct Valuation : ::testing::Test {
    testing::ScriptedMessageService messages;
    ScopedMessageService scoped{&messages};
    std::unique_ptr<TKunde> kunde = testing::CustomerBuilder().Build();
};

TEST_F(Valuation, BindingGreysByTheRuleAndStoresWhatIsShown) {
    struct Case {
        std::uint8_t fast, slutkurs, gns;
        bool valuationOn, acquisitionOn;
    };
    const Case cases[] = {
        {0, 1, 1, false, true},  // lowest value: the valuation greyed, its choice kept
        {1, 0, 0, true, true},
        {1, 1, 0, true, false},  // fixed at the year-end price: FIFO/GNS greyed
    };
    for (const Case& c : cases) {
        kunde->VurderingFast = c.fast;
        kunde->VrdiansSlutkurs = c.slutkurs;
        kunde->PrincipGns = c.gns;
        TfVrdiAns dlg;
        dlg.SetBusinessObj(kunde.get(), 1, 0);
        dlg.show();
        EXPECT_EQ(dlg.rbVurderingFast->isChecked(), c.fast != 0);
        EXPECT_EQ(dlg.rbVrdiansSlutkurs->isChecked(), c.slutkurs != 0);
        EXPECT_EQ(dlg.rbPrincipGns->isChecked(), c.gns != 0);
        EXPECT_EQ(dlg.rbVrdiansAnskaf->isEnabled(), c.valuationOn);
        EXPECT_EQ(dlg.rbPrincipFifo->isEnabled(), c.acquisitionOn);
        kunde->VurderingFast = kunde->VrdiansSlutkurs = kunde->PrincipGns = 9;
        dlg.btnOK->click();
        EXPECT_EQ(kunde->VurderingFast, c.fast);
        EXPECT_EQ(kunde->VrdiansSlutkurs, c.slutkurs);
        EXPECT_EQ(kunde->PrincipGns, c.gns);
    }
}

TEST_F(Valuation, ClicksFollowTheRule) {
    kunde->VurderingFast = kunde->VrdiansSlutkurs = kunde->PrincipGns = 0;
    TfVrdiAns dlg;
    dlg.SetBusinessObj(kunde.get(), 1, 0);
    dlg.show();
    EXPECT_FALSE(dlg.rbVrdiansSlutkurs->isEnabled());
    ClickRadio(dlg.rbVurderingFast);
    EXPECT_TRUE(dlg.rbVrdiansSlutkurs->isEnabled());
    ClickRadio(dlg.rbVrdiansSlutkurs);
    EXPECT_FALSE(dlg.rbPrincipGns->isEnabled());
    ClickRadio(dlg.rbVrdiansAnskaf);
    EXPECT_TRUE(dlg.rbPrincipGns->isEnabled());
    ClickRadio(dlg.rbPrincipGns);
    lyro::testing::SaveShot(&dlg, "fVrdiAns");
    dlg.btnOK->click();
    EXPECT_EQ(kunde->VurderingFast, 1);
    EXPECT_EQ(kunde->VrdiansSlutkurs, 0);
    EXPECT_EQ(kunde->PrincipGns, 1);
}

// Tab enters each radio group that can be used at its checked choice, so a Space where Tab
// lands changes nothing; the arrows choose within a group.
TEST_F(Valuation, TabEntersEachGroupAtItsChoice) {
    kunde->VurderingFast = 1;
    kunde->VrdiansSlutkurs = 0;
    kunde->PrincipGns = 1;
    TfVrdiAns dlg;
    dlg.SetBusinessObj(kunde.get(), 1, 0);
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    dlg.rbVurderingFast->setFocus(Qt::TabFocusReason);
    std::vector<std::string> radios;
    for (const std::string& name : lyro::testing::TabChain()) {
        auto* r = dlg.findChild<QRadioButton*>(QString::fromStdString(name));
        if (r == nullptr) continue;
        radios.push_back(name);
        EXPECT_TRUE(r->isChecked()) << name;
        QTest::keyClick(r, Qt::Key_Space);
    }
    EXPECT_EQ(radios,
              (std::vector<std::string>{"rbVurderingFast", "rbVrdiansAnskaf", "rbPrincipGns"}));
    EXPECT_TRUE(dlg.rbPrincipGns->isChecked());
    dlg.rbPrincipGns->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dlg.rbPrincipGns, Qt::Key_Up);
    EXPECT_TRUE(dlg.rbPrincipFifo->isChecked());
    lyro::testing::SaveShot(&dlg, "fVrdiAns_keys");
    dlg.btnOK->click();
    EXPECT_EQ(kunde->VurderingFast, 1);
    EXPECT_EQ(kunde->VrdiansSlutkurs, 0);
    EXPECT_EQ(kunde->PrincipGns, 0);
}

TEST_F(Valuation, TheMenuCommandHasItsWindowAndTheDialogItsCaption) {
    TCommandProvider commands;
    AddShellCommands(commands);
    EXPECT_TRUE(commands.Has(CommandKey::ValuationPrinciple));
    testing::RecordingCommandHost host;
    commands.RunCommand(CommandKey::ValuationPrinciple, host);  // no main window: nothing opens

    std::string title;
    lyro::testing::OnNextModal([&](QWidget* w) {
        title = w->windowTitle().toStdString();
        static_cast<QDialog*>(w)->reject();
    });
    EXPECT_EQ(ShowValuationDialog(*kunde, nullptr), mrCancel);
    EXPECT_EQ(title, kValuationCaption);
}

}  // namespace
}  // namespace lyro::app
