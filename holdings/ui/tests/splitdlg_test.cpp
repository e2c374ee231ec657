// The split information panel and the share-split dialog offscreen, used as a person would: the
// missing-split proposal in the docked panel (next minute, midpoint, counted among the owner's
// movements), the ignore choices clearing it and "Opret" bringing it back; the partial-sale
// layout's proposals and "Beregn" with 100 and 100,5 on both host pages; the share-split
// dialog's marked lines, its window check (the later movement's moment accepted, a minute later
// refused, Annuller after a refusal), the new movement, the ignore choices, and the dialog
// reached through the installed hook from the share's split check.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/testing/recording_services.h"
#include "app/ui/controls.h"
#include "app/ui/dateedits.h"
#include "app/ui/messagedlg.h"
#include "app/ui/picturefield.h"
#include "app/ui/testing/uitest.h"
#include "domain/testing/customer_builder.h"
#include "holdings/core/tabcolors.h"
#include "holdings/testing/splitshares.h"
#include "holdings/ui/annualpanel.h"
#include "holdings/ui/holdingspanels.h"
#include "holdings/ui/sharesplitdlg.h"
#include "holdings/ui/simafs.h"
#include "window/testing/typing.h"

namespace lyro::holdings {
namespace {

using lyro::testing::OnNextModal;
using lyro::testing::SaveShot;
using testing::Day;
using testing::ScriptedMessageService;

const std::string kSplitIsin = "DK0010274414";

struct SplitFixture : ::testing::Test {
    ScriptedMessageService messages;
    app::ScopedMessageService scopedMessages{&messages};
    std::unique_ptr<TKunde> customer = testing::CustomerBuilder().Build();
    TAktie& share = testing::ShareOf(*customer, kSplitIsin).Navn("Danske Bank  ");
};

// A host that docks one group panel of the split panel, as the dialogs do.
struct SplitPanelHost {
    QWidget window;
    TfSimAfs simAfs{&window};
    explicit SplitPanelHost(QFrame* TfSimAfs::*panel) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(simAfs.*panel);
    }
};

struct SplitShown {
    std::string date, time, voucher;
    bool enabled;
};
SplitShown SplitShownOf(const TfSimAfs& p) {
    return {p.dePDato->MaskedText(), p.eTime->text().toStdString(),
            p.exBilagsnr->text().toStdString(), p.dePDato->isEnabled()};
}

TEST_F(SplitFixture, MissingSplitPanelProposesAndTheIgnoreChoicesClear) {
    testing::AddInterleavedMovements(share);
    struct Case {
        std::uint8_t person;
        const char *time, *voucher;
    };
    // Person 1's own neighbours are 10:00 and 12:00 (midpoint), person 2's a minute apart.
    for (const Case& c : {Case{0, "11:00", "P1-12"}, Case{1, "10:16", "P2-16"}}) {
        SplitPanelHost host(&TfSimAfs::pnlAktiesplit);
        TfSimAfs& p = host.simAfs;
        p.SetBusinessObj(&share, 0, 0);
        p.SplitPerson = c.person;
        p.SplitIndex = 1;
        p.SetMode(0);
        host.window.show();
        ASSERT_TRUE(p.rbOpret->isChecked());
        SplitShown s = SplitShownOf(p);
        EXPECT_EQ(s.date, "10-03-2009");
        EXPECT_EQ(s.time, c.time);
        EXPECT_EQ(s.voucher, c.voucher);
        EXPECT_TRUE(s.enabled && p.eTime->isEnabled() && p.exBilagsnr->isEnabled());
        EXPECT_EQ(p.exBilagsnr->maxLength(), 9);
        if (c.person == 0) SaveShot(&host.window, "fSimAfs_mode0");

        testing::ClickIndicator(p.rbIgnorerAlle);
        s = SplitShownOf(p);
        EXPECT_EQ(s.date, "  -  -    ");
        EXPECT_EQ(s.time, ":");
        EXPECT_EQ(s.voucher, "");
        EXPECT_FALSE(s.enabled || p.eTime->isEnabled() || p.exBilagsnr->isEnabled());
        testing::ClickIndicator(p.rbIgnorer);
        EXPECT_FALSE(p.dePDato->isEnabled());

        testing::ClickIndicator(p.rbOpret);
        s = SplitShownOf(p);
        EXPECT_EQ(s.date, "10-03-2009");
        EXPECT_EQ(s.time, c.time);
        EXPECT_EQ(s.voucher, c.voucher);
        EXPECT_TRUE(s.enabled);
    }
}

TEST_F(SplitFixture, PartialSaleLayoutProposesAndBeregnChecksThePercentage) {
    testing::ShareOf(share).Bev(0, Day(2006, 5, 1), 10).Bev(0, Day(2007, 5, 1), 4);
    auto fresh = customer->NewAktie();
    QWidget dialog;
    TfTabEAO table;
    table.resize(560, 240);
    table.Sheet().NewShare = fresh.get();
    table.Sheet().SplitPct = 50;
    table.Sheet().RebuildRows = true;
    table.SetBusinessObj(&share, 0, 0);
    table.Sheet().Mode = kSplitPosts;
    table.ShowData();

    SplitPanelHost host(&TfSimAfs::pnDADelsalg);
    TfSimAfs& p = host.simAfs;
    int page = 0;
    p.Table = &table;
    p.Host = &dialog;
    p.HostPage = [&page] { return page; };
    p.SetBusinessObj(&share, 0, 0);
    p.SetMode(1);
    host.window.resize(600, 120);
    host.window.show();
    host.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
    EXPECT_EQ(p.pbDelingsPct->Value(), 50);
    EXPECT_EQ(p.labDAISIN->text().toStdString(), kSplitIsin);
    EXPECT_EQ(p.labDANAVN->text().toStdString(), "Danske Bank");
    EXPECT_EQ(p.pbNyDAnr->text().toStdString(), kSplitIsin);
    EXPECT_EQ(p.pbNyDaNavn->text().toStdString(), "Danske Bank, opdelt");
    EXPECT_EQ(p.gbAnlOpl->title().toStdString(), " Aktieoplysninger ");
    EXPECT_EQ(p.pbNyDAnr->maxLength(), 12);
    EXPECT_EQ(p.pbNyDaNavn->maxLength(), 30);
    EXPECT_EQ(p.pbNyDAnr->property("HelpContext").toInt(), 1474);
    SaveShot(&host.window, "fSimAfs_mode1");

    struct Case {
        const char* typed;
        int page;
        bool refused;
        double pct;
        std::uint8_t modeAfter;
    };
    const Case cases[] = {
        {"100,5", 0, true, 50, kSplitPosts},
        {"100", 0, false, 100, kSplitPosts},
        {"25", 1, false, 25, kSplitAnnual},
    };
    for (const Case& c : cases) {
        messages.Messages.clear();
        page = c.page;
        p.pbDelingsPct->setFocus();
        p.pbDelingsPct->selectAll();
        QTest::keyClicks(p.pbDelingsPct, c.typed);
        QTest::mouseClick(p.bBeregn, Qt::LeftButton);
        if (c.refused) {
            ASSERT_EQ(messages.Texts(),
                      std::vector<std::string>{"Delingsprocenten må ikke overstige 100"});
            EXPECT_EQ(messages.Messages[0].Owner, static_cast<const void*>(&dialog));
            EXPECT_EQ(QApplication::focusWidget(), p.pbDelingsPct);
            EXPECT_TRUE(table.Sheet().RebuildRows);
        } else {
            EXPECT_TRUE(messages.Messages.empty()) << c.typed;
            EXPECT_FALSE(table.Sheet().RebuildRows);
        }
        EXPECT_EQ(table.Sheet().SplitPct, c.pct) << c.typed;
        EXPECT_EQ(table.Sheet().Mode, c.modeAfter) << c.typed;
    }
    // The last Beregn built both views at 25 %: the split commits a quarter to the new share.
    table.Sheet().Mode = kSplitPosts;
    table.RefreshRows();
    ASSERT_EQ(fresh->BevagelseCountForPerson(0), 2);
    EXPECT_DOUBLE_EQ(static_cast<TBevagelseAktie*>(fresh->GetBevagelseForPerson(0, 0))->AntalStyk,
                     2.5);
}

// --- the share-split dialog ---

// Person 1's unit sizes 100, 100, 50 (the change at index 2, between 10-03-2009 and
// 20-03-2009 10:30), and a movement of person 2.
struct ShareSplitDialog : SplitFixture {
    ShareSplitDialog() {
        testing::ShareOf(share).Bev(0, Day(2009, 3, 1), 10).Kurs(100);
        testing::ShareOf(share).Bev(0, Day(2009, 3, 10), 10).Kurs(110);
        testing::ShareOf(share).Bev(1, Day(2009, 3, 12), 5).Kurs(120);
        testing::ShareOf(share).Bev(0, Day(2009, 3, 20, 10, 30), 40).Kurs(60).Stykstoerrelse(50);
        auto& later = static_cast<TBevagelseAktie&>(*share.GetBevagelseForPerson(0, 2));
        later.Bilagnr = "17";
        later.Hovedaktionaer = asHovedAktienar;
        later.Valuta->ValutaKode = "SEK";
        later.Valuta->ValutaKurs = 78.5;
        share.Genberegnes = 0;
    }

    // Shows the dialog for person 1's change and runs act in it; the modal result.
    int Run(const std::function<void(TfTabAkSp&)>& act) {
        TfTabAkSp dialog;
        dialog.SetBusinessObj(&share, 1, 0);
        dialog.SetupSplit(0, 2);
        OnNextModal([&](QWidget*) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            act(dialog);
            // A dialog the test expected to close fails here instead of waiting.
            if (dialog.isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                dialog.reject();
            }
        });
        return dialog.exec();
    }
    static void Moment(TfTabAkSp& d, const char* date, const char* time) {
        d.SimAfs()->dePDato->setText(QString::fromLatin1(date));
        d.SimAfs()->eTime->setText(QString::fromLatin1(time));
    }
    const TBevagelseAktie& Movement(int i) const {
        return static_cast<const TBevagelseAktie&>(*share.GetBevagelseForPerson(0, i));
    }
};

TEST_F(ShareSplitDialog, MarksTheChangeAndChecksTheMomentAgainstItsWindow) {
    const std::string refused =
        "Den angivede dato er ugyldig, den skal være imellem 10-03-2009 og 20-03-2009.";
    const int result = Run([&](TfTabAkSp& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Importering af aktiedata fra LY:DEZIZ 2000");
        EXPECT_FALSE(d.bNy->isVisible());
        EXPECT_EQ(d.SimAfs()->labAptiesplit->text().toStdString(),
                  "Ved aktie DK0010274414 er der fundet behov for et aktiesplit, da "
                  "stykstørrelsen har ændret sig.");
        // Head and person 1's three movements; the second and third stand out.
        const TTableManager& m = d.Table()->Manager();
        ASSERT_EQ(m.LineCount(), 4);
        std::vector<bool> marked;
        for (int line = 1; line < 4; ++line) marked.push_back(m.GetCell(line, 0).Color == clInfoBk);
        EXPECT_EQ(marked, (std::vector<bool>{false, true, true}));
        // The proposal: the midpoint, the later movement's voucher.
        EXPECT_EQ(d.SimAfs()->dePDato->MaskedText(), "15-03-2009");
        EXPECT_EQ(d.SimAfs()->eTime->text().toStdString(), "05:15");
        EXPECT_EQ(d.SimAfs()->exBilagsnr->text().toStdString(), "17");
        SaveShot(&d, "fTabAkSp");

        Moment(d, "20-03-2009", "10:31");
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{refused});
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(share.BevagelseCountForPerson(0), 3);

        Moment(d, "20-03-2009", "10:30");
        d.SimAfs()->exBilagsnr->setText(QStringLiteral("A-5"));
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(result, mrOk);
    ASSERT_EQ(share.BevagelseCountForPerson(0), 4);
    EXPECT_EQ(share.BevagelseCountForPerson(1), 1);
    // Sorted in after the later movement of the same moment.
    const TBevagelseAktie& split = Movement(3);
    EXPECT_EQ(split.PostType, ptAktiesplit);
    EXPECT_EQ(split.Aktietype, aktFondsAktie);
    EXPECT_DOUBLE_EQ(split.Dato, Day(2009, 3, 20, 10, 30));
    EXPECT_EQ(split.Bilagnr, "A-5");
    EXPECT_EQ(split.Ejer, 0);
    EXPECT_EQ(split.Hovedaktionaer, asHovedAktienar);
    EXPECT_DOUBLE_EQ(split.Stykstoerrelse, 50);
    EXPECT_EQ(split.Valuta->ValutaKode, "SEK");
    EXPECT_DOUBLE_EQ(split.Valuta->ValutaKurs, 78.5);
    EXPECT_DOUBLE_EQ(split.AntalStyk, 0);
    EXPECT_EQ(share.Genberegnes, 1);
}

TEST_F(ShareSplitDialog, IgnoreChoicesAndAnnullerAddNothing) {
    struct Case {
        const char* name;
        QRadioButton* TfSimAfs::*radio;
        bool refuseFirst;
        int result, choice;
    };
    const Case cases[] = {
        {"ignore this one", &TfSimAfs::rbIgnorer, false, mrOk, 1},
        {"ignore all", &TfSimAfs::rbIgnorerAlle, false, mrOk, 2},
        {"cancel after a refusal", nullptr, true, mrCancel, 0},
    };
    for (const Case& c : cases) {
        int choice = -1;
        const int result = Run([&](TfTabAkSp& d) {
            if (c.refuseFirst) {
                Moment(d, "09-03-2009", "");
                QTest::mouseClick(d.btnOK, Qt::LeftButton);
                EXPECT_TRUE(d.isVisible()) << c.name;
                QTest::mouseClick(d.btnCancel, Qt::LeftButton);
            } else {
                testing::ClickIndicator(d.SimAfs()->*c.radio);
                EXPECT_TRUE((d.SimAfs()->*c.radio)->isChecked()) << c.name;
                EXPECT_FALSE(d.SimAfs()->dePDato->isEnabled()) << c.name;
                QTest::mouseClick(d.btnOK, Qt::LeftButton);
            }
            choice = d.Choice;
        });
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(choice, c.choice) << c.name;
        EXPECT_EQ(share.BevagelseCountForPerson(0), 3) << c.name;
        EXPECT_EQ(share.Genberegnes, 0) << c.name;
    }
}

// The program's message service, with the test's record for every other message.
struct HookedMessages : ScriptedMessageService {
    AktieSplitAnswer ShowAktieSplit(TAktie& aktie, std::uint8_t owner, int index) override {
        return app::QtMessageService().ShowAktieSplit(aktie, owner, index);
    }
};

TEST_F(ShareSplitDialog, TheSharesSplitCheckOpensItThroughTheInstalledHook) {
    HookedMessages hooked;
    app::ScopedMessageService scoped{&hooked};
    {
        HoldingsPanels panels;
        // Answers every split dialog that opens with OK, so a second question fails the count
        // rather than waiting.
        std::vector<int> indexes;
        QTimer answer;
        answer.setInterval(0);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* d = dynamic_cast<TfTabAkSp*>(QApplication::activeModalWidget());
            if (d == nullptr || !d->isVisible()) return;
            indexes.push_back(d->SimAfs()->SplitIndex);
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            if (d->isVisible()) d->reject();  // OK refused: the count shows it
        });
        answer.start();
        share.CheckAktieSplit();
        answer.stop();
        EXPECT_EQ(indexes, std::vector<int>{2});
        ASSERT_EQ(share.BevagelseCountForPerson(0), 4);
        EXPECT_EQ(Movement(2).PostType, ptAktiesplit);
        EXPECT_DOUBLE_EQ(Movement(2).Dato, Day(2009, 3, 15, 5, 15));
    }
    // Without the panels the question is answered as cancelled.
    EXPECT_FALSE(app::QtMessageService().ShowAktieSplit(share, 0, 2).Ok);
}

}  // namespace
}  // namespace lyro::holdings
