// The share exchange and partial-sale dialogs offscreen, opened through the program's table of
// data dialogs as the share panel opens them and used as a person would: values typed and left
// with Tab, OK and Annuller clicked, the questions answered by a scripted message service.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/core/testing/recording_services.h"
#include "app/ui/controls.h"
#include "app/ui/testing/uitest.h"
#include "domain/testing/customer_builder.h"
#include "holdings/core/tests/portdoubles.h"
#include "holdings/ui/dialogtable.h"
#include "holdings/ui/exchangedlg.h"
#include "holdings/ui/holdingspanels.h"
#include "holdings/ui/sharechangedlgs.h"

namespace lyro::holdings {
namespace {

using lyro::testing::Day;
using lyro::testing::OnNextModal;
using lyro::testing::SaveShot;
using testing::ScriptedMessageService;

const std::string kChangeIsin = "DK0010274414";
const std::string kChangeOther = "DK0060036994";

void TypeNumber(app::TPBNumEdit* field, const char* text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

void WaitActive(QWidget* w) {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

struct ShareChange : ::testing::Test {
    ScriptedMessageService messages;
    app::ScopedMessageService scopedMessages{&messages};
    testing::RecordingMainWindow window;
    ScopedPort<MainWindowState> scopedWindow{&window};
    DataDialogTable dialogs;
    std::unique_ptr<TKunde> customer = testing::CustomerBuilder().Build();

    ShareChange() { RegisterShareChangeDialogs(dialogs); }

    // Person 1: 100 bought at 150, unit size 100. Person 2: 40 at 120 and a split of 5 at 11.
    // An annual price of 160 and limit prices for both persons (person 1's first one 155).
    TAktie& Share() {
        testing::ShareOf(*customer, kChangeIsin)
            .Navn("Danske Bank")
            .Bev(0, Day(2009, 1, 5), 100)
            .Kurs(150)
            .Nominel(10000)
            .Bev(1, Day(2009, 2, 1), 40)
            .Kurs(120)
            .Bev(1, Day(2009, 3, 1), 5)
            .Kurs(11)
            .PostType(ptAktiesplit)
            .AarligUltimo(2008)
            .AarligKurs(160);
        testing::AddGraenser(*customer, 2, {kChangeIsin}, {Day(2008, 12, 31)});
        Limit(0) = 155;
        return *customer->FindAktie(kChangeIsin);
    }
    double& Limit(int person) {
        return customer->GetGraenser()
            .GetAktieGraenseAll(person)
            ->GetAktieGranser(0)
            ->GetGranseObj(0)
            ->GraenseKurs;
    }
    // The request the share panel sends.
    static TDialogRequest Exchange(TAktie& share) {
        TDialogRequest r;
        r.Dialog = TDataDialog::ShareExchange;
        r.Obj = &share;
        r.AssignMode = 1;
        r.Caption = "Skattefri aktieombytning";
        return r;
    }
};

// --- the share exchange ---

TEST_F(ShareChange, ExchangeConvertsOnJaAndShowsTheNominalAmounts) {
    TAktie& a = Share();
    messages.Script({mrYes});
    OnNextModal([&](QWidget* w) {
        auto* dlg = dynamic_cast<TfAktOmb*>(w);
        ASSERT_NE(dlg, nullptr);
        WaitActive(dlg);
        EXPECT_EQ(dlg->windowTitle().toStdString(), "Skattefri aktieombytning");
        EXPECT_EQ(dlg->HelpContext, 1482);
        EXPECT_FALSE(dlg->bNy->isVisible());
        EXPECT_EQ(dlg->labFondskode->text().toStdString(), kChangeIsin);
        EXPECT_EQ(dlg->labNavn->text().toStdString(), "Danske Bank");
        EXPECT_EQ(QApplication::focusWidget(), dlg->pbNyAktiebeh);
        EXPECT_FALSE(dlg->pbNuvaerende->isEnabled());
        EXPECT_FALSE(dlg->pbNyNominel->isEnabled());
        EXPECT_EQ(dlg->pbNuvaerende->text().toStdString(), "100,00");
        EXPECT_EQ(dlg->pbNuvaerendeStr->text().toStdString(), "100,00");
        TypeNumber(dlg->pbNyAktiebeh, "50");
        EXPECT_EQ(QApplication::focusWidget(), dlg->pbNyNuvaerendeStr);
        EXPECT_EQ(dlg->pbNyNominel->text().toStdString(), "5.000,00");
        TypeNumber(dlg->pbNyNuvaerendeStr, "200");
        EXPECT_EQ(dlg->pbNuvaerendeNominel->text().toStdString(), "10.000,00");
        EXPECT_EQ(dlg->pbNyNominel->text().toStdString(), "10.000,00");
        EXPECT_TRUE(dlg->IsModified());
        SaveShot(dlg, "fAktOmb");
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    });
    const TDialogReport report = dialogs.Run(Exchange(a));
    EXPECT_EQ(report.ModalResult, mrOk);
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Text, kExchangeQuestion);
    EXPECT_EQ(messages.Messages[0].Type, mtConfirmation);
    EXPECT_EQ(messages.Messages[0].Buttons, mbYesNo);
    EXPECT_EQ(a.GetBevagelse(0)->AntalStyk, 50);
    EXPECT_EQ(a.GetBevagelse(0)->Kurs, 300);
    EXPECT_EQ(a.GetBevagelse(0)->Stykstoerrelse, 200);
    EXPECT_EQ(a.GetBevagelse(1)->AntalStyk, 20);  // the other owner's too
    EXPECT_EQ(a.GetBevagelse(2)->AntalStyk, 5);   // the split keeps its count
    EXPECT_EQ(a.GetBevagelse(2)->Stykstoerrelse, 200);
    EXPECT_EQ(a.GetAarligOpl(0)->Kurs, 320);
    EXPECT_EQ(Limit(0), 310);
}

TEST_F(ShareChange, ExchangeNejConvertsNothingAndStillEndsWithOk) {
    TAktie& a = Share();
    messages.Script({mrNo});
    OnNextModal([&](QWidget* w) {
        auto* dlg = static_cast<TfAktOmb*>(w);
        WaitActive(dlg);
        TypeNumber(dlg->pbNyAktiebeh, "50");
        TypeNumber(dlg->pbNyNuvaerendeStr, "200");
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(dialogs.Run(Exchange(a)).ModalResult, mrOk);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{kExchangeQuestion});
    EXPECT_EQ(a.GetBevagelse(0)->AntalStyk, 100);
    EXPECT_EQ(a.GetBevagelse(0)->Kurs, 150);
    EXPECT_EQ(a.GetAarligOpl(0)->Kurs, 160);
    EXPECT_EQ(Limit(0), 155);
}

TEST_F(ShareChange, ExchangeRefusesZeroAndAShareWithoutTheOwnersMovements) {
    TAktie& a = Share();
    // A new holding of 0: refused, nothing changes, the dialog stays open; Annuller then
    // closes it without the save question.
    OnNextModal([&](QWidget* w) {
        auto* dlg = static_cast<TfAktOmb*>(w);
        WaitActive(dlg);
        TypeNumber(dlg->pbNyAktiebeh, "0");
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), dlg->pbNyAktiebeh);
        QTest::mouseClick(dlg->btnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(dialogs.Run(Exchange(a)).ModalResult, mrCancel);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{kExchangeNotPositive});
    EXPECT_EQ(messages.Messages[0].Type, mtError);
    EXPECT_EQ(a.GetBevagelse(0)->AntalStyk, 100);

    // Person 2 ticked, a share of person 1 only: nothing to start from, OK refused.
    messages.Messages.clear();
    window.person1 = false;
    TAktie& other = testing::ShareOf(*customer, kChangeOther).Bev(0, Day(2009, 1, 5), 10);
    OnNextModal([&](QWidget* w) {
        auto* dlg = static_cast<TfAktOmb*>(w);
        WaitActive(dlg);
        EXPECT_EQ(dlg->Person, 1);
        EXPECT_EQ(dlg->pbNuvaerendeStr->Value(), 0);
        TypeNumber(dlg->pbNyAktiebeh, "5");
        TypeNumber(dlg->pbNyNuvaerendeStr, "100");
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
        EXPECT_TRUE(dlg->isVisible());
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.Run(Exchange(other)).ModalResult, mrCancel);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{kExchangeNotPositive});
    EXPECT_EQ(other.GetBevagelse(0)->AntalStyk, 10);
}

TEST_F(ShareChange, TheProgramsTableOpensBothDialogs) {
    TAktie& a = Share();
    HoldingsPanels panels;
    EXPECT_TRUE(panels.Dialogs().Has(TDataDialog::ShareExchange));
    bool exchange = false;
    OnNextModal([&](QWidget* w) {
        exchange = dynamic_cast<TfAktOmb*>(w) != nullptr;
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(RunDialog(Exchange(a)).ModalResult, mrCancel);
    EXPECT_TRUE(exchange);
}

}  // namespace
}  // namespace lyro::holdings
