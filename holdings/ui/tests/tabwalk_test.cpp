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

#include "app/core/testing/recording_services.h"
#include "app/ui/messagedlg.h"
#include "app/ui/testing/uitest.h"
#include "domain/testing/customer_builder.h"
#include "holdings/testing/exchangeshare.h"
#include "holdings/ui/exchangedlg.h"
#include "holdings/ui/modipricedlg.h"
#include "holdings/ui/partialsaledlg.h"
#include "holdings/ui/sharesplitdlg.h"
#include "holdings/ui/simuladlg.h"
#include "holdings/ui/subgroupdlg.h"
#include "window/testing/modal.h"
#include "window/testing/tabchain.h"

namespace lyro::holdings {
namespace {

using lyro::testing::Day;
using lyro::testing::SaveShot;
using testing::ScriptedMessageService;

const std::string kIsin = "DK0010274414";

struct TabWalk : ::testing::Test {
    ScriptedMessageService messages;
    app::ScopedMessageService scopedMessages{&messages};
    std::unique_ptr<TKunde> customer = testing::CustomerBuilder().Build();
    std::unique_ptr<TAktie> newShare = customer->NewAktie();

    // Person 1: two purchases, the unit size changing at the third movement; person 2: one.
    TAktie& SplitShare() {
        testing::ShareOf(*customer, kIsin)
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
        TAktie& a = *customer->FindAktie(kIsin);
        a.Genberegnes = 0;
        return a;
    }
};

TEST_F(TabWalk, EachDialogsChainFollowsItsLayout) {
    struct Case {
        const char* form;
        // Makes the dialog ready to show.
        std::function<std::unique_ptr<app::TfZazDlg>()> make;
        std::vector<std::string> chain;  // from the first control
    };
    const Case cases[] = {
        {"fAktOmb",
         [&]() -> std::unique_ptr<app::TfZazDlg> {
             auto d = std::make_unique<TfAktOmb>();
             TAktie& a = testing::ExchangeShare(*customer, kIsin, {kIsin});
             a.Navn = "Danske Bank";
             d->SetBusinessObj(&a, 1, 0);
             return d;
         },
         {"pbNyAktiebeh", "pbNyNuvaerendeStr", "btnOK", "btnCancel", "btnHelp"}},
        {"fDelSalg",
         [&]() -> std::unique_ptr<app::TfZazDlg> {
             auto d = std::make_unique<TfDelSalg>();
             d->SetBusinessObj(&SplitShare(), 1, 0);
             d->NewShare = newShare.get();
             d->Setup(50);
             return d;
         },
         {"pbDelingsPct", "bBeregn", "pbNyDAnr", "pbNyDaNavn", "qt_tabwidget_tabbar", "Grid",
          "btnOK", "btnCancel", "btnHelp"}},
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
          "btnOK", "btnCancel", "btnHelp"}},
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
         {"OvcTable", "btnOK", "btnCancel", "btnHelp"}},
        {"fTabUGrp",
         [&]() -> std::unique_ptr<app::TfZazDlg> {
             auto d = std::make_unique<TfTabUGrp>();
             d->SetBusinessObj(customer->UndergruppeList.get(), 0, 0);
             d->LoadSubgroups();
             return d;
         },
         {"OvcTable", "bnOpretNy", "btnOK", "btnCancel", "btnHelp"}},
        {"fSimula",
         [&]() -> std::unique_ptr<app::TfZazDlg> {
             auto d = std::make_unique<TfSimula>();
             SplitShare();
             d->SetBusinessObj(customer->AktieList.get(), 0, 0);
             return d;
         },
         {"cbFondskode", "cbNavn", "rbForventetKurs", "pbKursSalg", "deSimDato",
          "rbNominelInterval", "pbNominelInterval", "btnOK", "btnCancel", "btnHelp"}},
        {"fTabAkSp",
         [&]() -> std::unique_ptr<app::TfZazDlg> {
             auto d = std::make_unique<TfTabAkSp>();
             d->SetBusinessObj(&SplitShare(), 1, 0);
             d->SetupSplit(0, 2);
             return d;
         },
         {"dePDato", "eTime", "exBilagsnr", "rbOpret", "Grid", "btnOK", "btnCancel", "btnHelp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        customer = testing::CustomerBuilder().Build();
        newShare = customer->NewAktie();
        std::unique_ptr<app::TfZazDlg> dlg = c.make();
        dlg->show();
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        lyro::testing::Settle();
        // From the first control of the chain, wherever the dialog put the focus.
        if (!c.chain.empty())
            if (auto* first = dlg->findChild<QWidget*>(QString::fromStdString(c.chain[0])))
                first->setFocus(Qt::TabFocusReason);
        lyro::testing::Settle();
        std::vector<std::string> walked = lyro::testing::TabChain();
        std::string joined;
        for (const auto& n : walked) joined += n + " ";
        EXPECT_EQ(walked, c.chain) << joined;
        SaveShot(dlg.get(), QString::fromLatin1(c.form) + QStringLiteral("_tab"));
        dlg->reject();
        lyro::testing::Settle();
    }
}

}  // namespace
}  // namespace lyro::holdings
