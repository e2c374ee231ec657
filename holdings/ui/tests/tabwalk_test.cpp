// The Tab chain of the share-change, price, subgroup, simulation and split dialogs, walked as
// the operator walks it: from the first control, Tab pressed until the focus comes back. Each
// chain follows the dialog's layout in reading order, reaches every enabled control and ends
// with the buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/helppages.h"
#include "app/core/testing/recording_services.h"
#include "app/ui/messagedlg.h"
#include "app/ui/testing/uitest.h"
#include "domain/testing/customer_builder.h"
#include "holdings/testing/exchangeshare.h"
#include "holdings/ui/exchangedlg.h"
#include "holdings/ui/modipricedlg.h"
#include "holdings/ui/partialsaledlg.h"
#include "holdings/ui/priceinfodlgs.h"
#include "holdings/ui/sharesplitdlg.h"
#include "holdings/ui/simuladlg.h"
#include "holdings/ui/subgroupdlg.h"
#include "holdings/ui/tableex.h"
#include "window/testing/modal.h"
#include "window/testing/tabchain.h"
#include "window/testing/windowchecks.h"

namespace lyro::holdings {
namespace {

using lyro::testing::Day;
using lyro::testing::SaveShot;
using testing::ScriptedMessageService;

const std::string kWalkIsin = "DK0010274414";

struct TabWalk : ::testing::Test {
    ScriptedMessageService messages;
    app::ScopedMessageService scopedMessages{&messages};
    std::unique_ptr<TKunde> customer = testing::CustomerBuilder().Build();
    std::unique_ptr<TAktie> newShare = customer->NewAktie();

    // Person 1: two purchases, the unit size changing at the third movement; person 2: one.
    TAktie& SplitShare() {
        testing::ShareOf(*customer, kWalkIsin)
            .Navn("Danske Bank")
            .Bev(0, Day(2009, 3, 1), 10)
            .Kurs(100)
            .Bev(0, Day(2009, 3, 10), 10)
            .Kurs(110)
            .Bev(1, Day(2009, 3, 12), 5)
            .Kurs(120)
            .Bev(0, Day(2009, 3, 20, 10, 30), 40)
            .Kurs(60)
            .Stykstoerrelse(50);
        TAktie& a = *customer->FindAktie(kWalkIsin);
        a.Genberegnes = 0;
        return a;
    }

    struct Case {
        const char* form;
        // Makes the dialog ready to show.
        std::function<std::unique_ptr<app::TfZazDlg>()> make;
        std::vector<std::string> chain;  // from the first control
        // The page the help key opens from the first control.
        const char* helpPage;
    };
    std::vector<Case> Dialogs() {
        return {
            {"fAktOmb",
             [&]() -> std::unique_ptr<app::TfZazDlg> {
                 auto d = std::make_unique<TfAktOmb>();
                 TAktie& a = testing::ExchangeShare(*customer, kWalkIsin, {kWalkIsin});
                 a.Navn = "Danske Bank";
                 d->SetBusinessObj(&a, 1, 0);
                 return d;
             },
             {"pbNyAktiebeh", "pbNyNuvaerendeStr", "btnOK", "btnCancel", "btnHelp"},
             "aendringer.html"},
            {"fDelSalg",
             [&]() -> std::unique_ptr<app::TfZazDlg> {
                 auto d = std::make_unique<TfDelSalg>();
                 d->SetBusinessObj(&SplitShare(), 1, 0);
                 d->NewShare = newShare.get();
                 d->Setup(50);
                 return d;
             },
             {"pbDelingsPct", "bBeregn", "pbNyDAnr", "pbNyDaNavn", "qt_tabwidget_tabbar", "Grid",
              "btnOK", "btnCancel", "btnHelp"},
             "aendringer.html"},
            {"fDelSalg_aar",
             [&]() -> std::unique_ptr<app::TfZazDlg> {
                 auto d = std::make_unique<TfDelSalg>();
                 d->SetBusinessObj(&SplitShare(), 1, 0);
                 d->NewShare = newShare.get();
                 d->Setup(50);
                 d->TabbedNotebook->setCurrentIndex(1);  // the table moves to the second page
                 return d;
             },
             {"pbDelingsPct", "bBeregn", "pbNyDAnr", "pbNyDaNavn", "qt_tabwidget_tabbar", "Grid",
              "btnOK", "btnCancel", "btnHelp"},
             "aendringer.html"},
            {"fTabModiLager",
             [&]() -> std::unique_ptr<app::TfZazDlg> {
                 auto d = std::make_unique<TfTabModiLager>();
                 TAktie& a = SplitShare();
                 auto p = a.NewModifKurs();
                 p->Dato = Day(2008, 12, 31);
                 p->Kurs = 98;
                 a.AddModifKurs(std::move(p));
                 d->SetBusinessObj(a.ModifKursList.get(), 1, 0);
                 d->Prepare();
                 return d;
             },
             {"OvcTable", "btnOK", "btnCancel", "btnHelp"},
             "modifkurser.html"},
            {"fTabUGrp",
             [&]() -> std::unique_ptr<app::TfZazDlg> {
                 auto d = std::make_unique<TfTabUGrp>();
                 d->SetBusinessObj(customer->UndergruppeList.get(), 0, 0);
                 d->LoadSubgroups();
                 return d;
             },
             {"OvcTable", "bnOpretNy", "btnOK", "btnCancel", "btnHelp"},
             "undergrupper.html"},
            {"fSimula",
             [&]() -> std::unique_ptr<app::TfZazDlg> {
                 auto d = std::make_unique<TfSimula>();
                 SplitShare();
                 d->SetBusinessObj(customer->AktieList.get(), 0, 0);
                 return d;
             },
             {"cbFondskode", "cbNavn", "rbForventetKurs", "pbKursSalg", "deSimDato",
              "rbNominelInterval", "pbNominelInterval", "btnOK", "btnCancel", "btnHelp"},
             // The ISIN field opens the paper page that explains it.
             "papir.html"},
            {"fTabAkSp",
             [&]() -> std::unique_ptr<app::TfZazDlg> {
                 auto d = std::make_unique<TfTabAkSp>();
                 d->SetBusinessObj(&SplitShare(), 1, 0);
                 d->SetupSplit(0, 2);
                 return d;
             },
             {"dePDato", "eTime", "exBilagsnr", "rbOpret", "Grid", "btnOK", "btnCancel", "btnHelp"},
             "aendringer.html"},
        };
    }

    // Shows the case's dialog with the focus on the first control of its chain.
    std::unique_ptr<app::TfZazDlg> Open(const Case& c) {
        customer = testing::CustomerBuilder().Build();
        newShare = customer->NewAktie();
        std::unique_ptr<app::TfZazDlg> dlg = c.make();
        dlg->show();
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        lyro::testing::Settle();
        // From the first control of the chain, wherever the dialog put the focus.
        if (!c.chain.empty())
            if (auto* first = dlg->findChild<QWidget*>(QString::fromStdString(c.chain[0])))
                first->setFocus(Qt::TabFocusReason);
        lyro::testing::Settle();
        return dlg;
    }
};

TEST_F(TabWalk, EachDialogsChainFollowsItsLayout) {
    for (const Case& c : Dialogs()) {
        SCOPED_TRACE(c.form);
        std::unique_ptr<app::TfZazDlg> dlg = Open(c);
        std::vector<std::string> walked = lyro::testing::TabChain();
        std::string joined;
        for (const auto& n : walked) joined += n + " ";
        EXPECT_EQ(walked, c.chain) << joined;
        SaveShot(dlg.get(), QString::fromLatin1(c.form) + QStringLiteral("_tab"));
        dlg->reject();
        lyro::testing::Settle();
    }
}

// The help key on the first control opens the dialog's page (the control's own where it has
// one), and on no control of the chain the contents (a control whose context has no page of
// its own takes its dialog's); each dialog with its frame fits an 800 x 600 screen; no key
// belongs to two commands.
TEST_F(TabWalk, EachDialogsHelpKeyScreenAndKeys) {
    for (const Case& c : Dialogs()) {
        SCOPED_TRACE(c.form);
        std::unique_ptr<app::TfZazDlg> dlg = Open(c);
        for (const std::string& name : c.chain) {
            auto* control = dlg->findChild<QWidget*>(QString::fromStdString(name));
            ASSERT_NE(control, nullptr) << name;
            control->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            const std::vector<int> asked =
                lyro::testing::HelpContextsOfHelpKey(dlg.get(), app::HasHelpPage);
            ASSERT_EQ(asked.size(), 1u) << name;
            if (name == c.chain.front()) {
                EXPECT_EQ(app::HelpPageOf(asked[0]), c.helpPage) << name << " " << asked[0];
            }
            EXPECT_NE(app::HelpPageOf(asked[0]), "index.html") << name << " " << asked[0];
        }
        EXPECT_EQ(lyro::testing::ScreenFitFault(dlg.get()), "");
        EXPECT_TRUE(lyro::testing::KeysClaimedTwice(dlg.get()).empty());
        dlg->reject();
        lyro::testing::Settle();
    }
}

// Each data dialog opens with the focus in its first entry field, and what the operator types
// lands there: the listing change's date, the first modified price (the grid), the
// simulation's ISIN.
TEST_F(TabWalk, EachDataDialogOpensInItsFirstFieldAndTakesWhatIsTyped) {
    const auto open = [](QWidget& dlg) {
        dlg.show();
        dlg.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
        lyro::testing::Settle();
        return QApplication::focusWidget();
    };
    // Key by key to whatever has the focus (a grid's first key opens its cell's editor).
    const auto type = [](const char* text) {
        for (const char* c = text; *c != 0; ++c) {
            QTest::keyClicks(QApplication::focusWidget(), QString(QLatin1Char(*c)));
            lyro::testing::Settle();
        }
    };
    {
        customer = testing::CustomerBuilder().Build();
        TAktie& a = SplitShare();
        TfAkNoter dlg;
        dlg.SetBusinessObj(&a, 0, 0);
        QWidget* focus = open(dlg);
        EXPECT_TRUE(focus == dlg.deDato || dlg.deDato->isAncestorOf(focus));
        type("31122008");
        EXPECT_EQ(dlg.deDato->text(), QStringLiteral("31-12-2008"));
    }
    {
        customer = testing::CustomerBuilder().Build();
        TAktie& a = SplitShare();
        for (const int year : {2007, 2008}) {
            auto p = a.NewModifKurs();
            p->Dato = Day(year, 12, 31);
            p->Kurs = 98;
            a.AddModifKurs(std::move(p));
        }
        TfTabModiLager dlg;
        dlg.SetBusinessObj(a.ModifKursList.get(), 1, 0);
        dlg.Prepare();
        EXPECT_EQ(open(dlg), dlg.Grid());
        type("123,45");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        lyro::testing::Settle();
        QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
        EXPECT_EQ(a.GetModifKurs(0)->Kurs, 123.45);
    }
    {
        customer = testing::CustomerBuilder().Build();
        SplitShare();
        testing::ShareOf(*customer, "US0378331005")
            .Navn("Apple")
            .Bev(0, Day(2009, 3, 1), 10)
            .Kurs(100);
        TfSimula dlg;
        dlg.SetBusinessObj(customer->AktieList.get(), 0, 0);
        EXPECT_EQ(open(dlg), dlg.cbFondskode);
        type("US");
        EXPECT_EQ(dlg.cbFondskode->currentText(), QStringLiteral("US0378331005"));
    }
}

}  // namespace
}  // namespace lyro::holdings
