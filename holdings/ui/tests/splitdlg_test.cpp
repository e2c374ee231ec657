// The split information panel and the share-split dialog offscreen, used as a person would: the
// missing-split proposal in the docked panel (next minute, midpoint, counted among the owner's
// movements), the ignore choices clearing it and "Opret" bringing it back; the partial-sale
// layout's proposals and "Beregn" with 100 and 100,5 on both host pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include "app/core/testing/recording_services.h"
#include "app/ui/controls.h"
#include "app/ui/dateedits.h"
#include "app/ui/picturefield.h"
#include "app/ui/testing/uitest.h"
#include "domain/testing/customer_builder.h"
#include "holdings/ui/annualpanel.h"
#include "holdings/ui/simafs.h"

namespace lyro::holdings {
namespace {

using lyro::testing::SaveShot;
using testing::Day;
using testing::ScriptedMessageService;

const std::string kSplitIsin = "DK0010274414";

struct SplitFixture : ::testing::Test {
    ScriptedMessageService messages;
    app::ScopedMessageService scopedMessages{&messages};
    std::unique_ptr<TKunde> customer = testing::CustomerBuilder().Build();
    TAktie& share = testing::ShareOf(*customer, kSplitIsin).Navn("Danske Bank  ");

    // Person 1 at 10:00 and 12:00 on 10-03-2009, person 2's 10:15 and 10:16 between them.
    void Interleaved() {
        testing::ShareOf(share).Bev(0, Day(2009, 3, 10, 10, 0), 10);
        testing::ShareOf(share).Bev(1, Day(2009, 3, 10, 10, 15), 10);
        testing::ShareOf(share).Bev(1, Day(2009, 3, 10, 10, 16), 20).Stykstoerrelse(50);
        share.GetBevagelseForPerson(1, 1)->Bilagnr = "P2-16";
        testing::ShareOf(share).Bev(0, Day(2009, 3, 10, 12, 0), 20).Stykstoerrelse(50);
        share.GetBevagelseForPerson(0, 1)->Bilagnr = "P1-12";
    }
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
    Interleaved();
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

        QTest::mouseClick(p.rbIgnorerAlle, Qt::LeftButton);
        s = SplitShownOf(p);
        EXPECT_EQ(s.date, "  -  -    ");
        EXPECT_EQ(s.time, ":");
        EXPECT_EQ(s.voucher, "");
        EXPECT_FALSE(s.enabled || p.eTime->isEnabled() || p.exBilagsnr->isEnabled());
        QTest::mouseClick(p.rbIgnorer, Qt::LeftButton);
        EXPECT_FALSE(p.dePDato->isEnabled());

        QTest::mouseClick(p.rbOpret, Qt::LeftButton);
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

}  // namespace
}  // namespace lyro::holdings
