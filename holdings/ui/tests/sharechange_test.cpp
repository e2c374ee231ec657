// The share exchange and partial-sale dialogs offscreen, opened through the program's table of
// data dialogs as the share panel opens them and used as a person would: values typed and left
// with Tab, OK and Annuller clicked, the questions answered by a scripted message service.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "app/core/testing/recording_services.h"
#include "app/ui/controls.h"
#include "app/ui/testing/uitest.h"
#include "domain/testing/customer_builder.h"
#include "holdings/core/partialsale.h"
#include "holdings/core/splitrules.h"
#include "holdings/testing/exchangeshare.h"
#include "holdings/testing/portdoubles.h"
#include "holdings/ui/annualpanel.h"
#include "holdings/ui/dialogtable.h"
#include "holdings/ui/exchangedlg.h"
#include "holdings/ui/holdingspanels.h"
#include "holdings/ui/partialsaledlg.h"
#include "holdings/ui/sharechangedlgs.h"
#include "holdings/ui/simafs.h"
#include "window/testing/typing.h"

namespace lyro::holdings {
namespace {

using lyro::testing::Day;
using lyro::testing::OnNextModal;
using lyro::testing::SaveShot;
using lyro::testing::Type;
using testing::ScriptedMessageService;

// The share under test. It is also an ISIN the customer already holds, which the partial sale must
// refuse as the code of the new share.
const std::string kChangeIsin = "DK0010274414";
const std::string kChangeOther = "DK0060036994";

// Types the number and leaves the field by Tab.
void TypeNumber(app::TPBNumEdit* field, const char* text) {
    // The Tab matters as much as the digits: the exchange test reads the recomputed nominal amount
    // and the next field's focus straight after this call.
    Type(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

// The focus checks and key clicks below need an active window. ASSERT_TRUE leaves only this helper
// when it fails, so the calling test still runs on.
void WaitActive(QWidget* w) {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// Member order is part of the setup: messages and window stand before the scoped objects that
// point to them, so they are destroyed after them, and customer stands before newShare, which is
// made from it. Each test sets its modal callback first and then calls dialogs.Run, which returns
// once the dialog has closed.
struct ShareChange : ::testing::Test {
    ScriptedMessageService messages;
    app::ScopedMessageService scopedMessages{&messages};
    testing::RecordingMainWindow window;
    ScopedPort<MainWindowState> scopedWindow{&window};
    DataDialogTable dialogs;
    std::unique_ptr<TKunde> customer = testing::CustomerBuilder().Build();

    ShareChange() { RegisterShareChangeDialogs(dialogs); }

    // The exchange share (exchangeshare.h), named.
    TAktie& Share() {
        // The reference points into customer, so a test that builds a new customer must call this
        // again.
        TAktie& a = testing::ExchangeShare(*customer, kChangeIsin, {kChangeIsin});
        a.Navn = "Danske Bank";
        return a;
    }
    // Walks from customer on each call instead of keeping a pointer, so it also reads the right
    // limit after the customer was replaced or a conversion taken back.
    double& Limit(int person) {
        return customer->GetGraenser()
            .GetAktieGraenseAll(person)
            ->GetAktieGranser(0)
            ->GetGranseObj(0)
            ->GraenseKurs;
    }
    // Answers the exchange dialog: the new holding and unit size typed, each left by Tab, and
    // OK clicked; `then` goes on in the dialog (open still when a check refused).
    static void AnswerExchange(const char* holding, const char* unitSize,
                               std::function<void(TfAktOmb*)> then = {}) {
        // Captures by value because the callback runs later, inside dialogs.Run, when this
        // function has returned. The texts are kept as bare pointers, so pass literals; whatever
        // `then` captures by reference must live until Run returns.
        OnNextModal([=](QWidget* w) {
            auto* dlg = static_cast<TfAktOmb*>(w);
            WaitActive(dlg);
            TypeNumber(dlg->pbNyAktiebeh, holding);
            TypeNumber(dlg->pbNyNuvaerendeStr, unitSize);
            QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
            // Runs after the click on OK has been handled, so it sees the dialog as the checks
            // left it and can click again or cancel.
            if (then) then(dlg);
        });
    }
    // The request the share panel sends.
    static TObjectRequest Exchange(TAktie& share) {
        TObjectRequest r;
        r.Dialog = TDataDialog::ShareExchange;
        r.Obj = &share;
        r.AssignMode = 1;
        r.Caption = "Skattefri aktieombytning";
        return r;
    }
    // Person 1: 11 bought, costs 10; person 2: 8 bought. An annual line of each.
    TAktie& SplitShare() {
        // The count 11 gives fractions at the percentages used here: 5.5 at 50 %, 4.4 at 40 % and
        // 3.3 at 30 %. A rounded count would therefore fail the tests.
        testing::ShareOf(*customer, kChangeIsin)
            .Navn("Danske Bank ")
            .Bev(0, Day(2008, 3, 1), 11)
            .Kurs(150)
            .Bev(1, Day(2008, 4, 1), 8)
            .Kurs(160)
            .AarligUltimo(2008)
            .AarligKurs(170)
            .AarligUltimo(2008, 1)
            .AarligKurs(170);
        TAktie& a = *customer->FindAktie(kChangeIsin);
        // Costs of 10 make the division easy to read: at 40 % the new share takes 4 and 6 stay.
        a.GetBevagelse(0)->Omkostninger = 10;
        return a;
    }
    // The request the share panel sends, with its new share.
    TPartialSaleRequest Split(TAktie& share) {
        // NewShare is a bare pointer; the fixture keeps ownership, so the split can be read from
        // newShare after the dialog is gone. SetupValue is the percentage the dialog starts with,
        // 50.
        TPartialSaleRequest r;
        r.Obj = &share;
        r.AssignMode = 1;
        r.Caption = "Opsplitning af aktie: Opgørelse af den nye dels andel af nuværende værdier";
        r.NewShare = newShare.get();
        r.SetupValue = 50;
        return r;
    }
    // Made from the customer of the fixture. A test that replaces customer makes this share anew
    // as well, before it calls Split.
    std::unique_ptr<TAktie> newShare = customer->NewAktie();
};

void ClickTab(TfDelSalg* dlg, int page) {
    QTabBar* bar = dlg->TabbedNotebook->tabBar();
    // tabRect is in the tab bar's own coordinates, so the click goes to the bar and not to the
    // notebook. The page then changes as it does for a user, with whatever the dialog does on a
    // page change.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
}

// --- the share exchange ---

TEST_F(ShareChange, ExchangeConvertsOnJaAndShowsTheNominalAmounts) {
    TAktie& a = Share();
    messages.Script({mrYes});
    // Set before Run, since Run does not return while the dialog is open. The captures by
    // reference hold because the test function is still waiting in Run when the callback is
    // called.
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
        // 50 shares at the unit size of 100, not yet changed, give 5.000,00.
        EXPECT_EQ(dlg->pbNyNominel->text().toStdString(), "5.000,00");
        TypeNumber(dlg->pbNyNuvaerendeStr, "200");
        // With the unit size at 200 both sides agree: 100 x 100 before and 50 x 200 after are
        // 10.000,00.
        EXPECT_EQ(dlg->pbNuvaerendeNominel->text().toStdString(), "10.000,00");
        EXPECT_EQ(dlg->pbNyNominel->text().toStdString(), "10.000,00");
        EXPECT_TRUE(dlg->IsModified());
        SaveShot(dlg, "fAktOmb");
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    });
    const TDialogOutcome report = dialogs.Run(Exchange(a));
    EXPECT_EQ(report.ModalResult, mrOk);
    // ASSERT rather than EXPECT, because the lines below index the first message.
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Text, kExchangeQuestion);
    EXPECT_EQ(messages.Messages[0].Type, mtConfirmation);
    EXPECT_EQ(messages.Messages[0].Buttons, mbYesNo);
    // The holding goes from 100 to 50, so counts are halved and prices doubled: 150 becomes 300
    // here, the annual price 160 becomes 320 and the limit 155 becomes 310. The unit size is set
    // to the 200 typed.
    EXPECT_EQ(a.GetBevagelse(0)->AntalStyk, 50);
    EXPECT_EQ(a.GetBevagelse(0)->Kurs, 300);
    EXPECT_EQ(a.GetBevagelse(0)->Stykstoerrelse, 200);
    EXPECT_EQ(a.GetBevagelse(1)->AntalStyk, 20);  // the other owner's too
    EXPECT_EQ(a.GetBevagelse(2)->AntalStyk, 5);   // the split keeps its count
    EXPECT_EQ(a.GetBevagelse(2)->Stykstoerrelse, 200);
    EXPECT_EQ(a.GetAarligOpl(0)->Kurs, 320);
    EXPECT_EQ(Limit(0), 310);
}

// Nej declines the conversion but not the dialog, so the modal result alone does not tell a caller
// whether the share was converted.
TEST_F(ShareChange, ExchangeNejConvertsNothingAndStillEndsWithOk) {
    TAktie& a = Share();
    messages.Script({mrNo});
    AnswerExchange("50", "200");
    EXPECT_EQ(dialogs.Run(Exchange(a)).ModalResult, mrOk);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{kExchangeQuestion});
    EXPECT_EQ(a.GetBevagelse(0)->AntalStyk, 100);
    EXPECT_EQ(a.GetBevagelse(0)->Kurs, 150);
    EXPECT_EQ(a.GetAarligOpl(0)->Kurs, 160);
    EXPECT_EQ(Limit(0), 155);
}

TEST_F(ShareChange, ExchangeKeptOpenByTheSharesCheckConvertsOnlyOnce) {
    TAktie& a = Share();
    a.Noteret = nsNoNotering;  // the share's own check fails after the conversion
    // Three answers in the order they are used: Ja to the question, OK to the message of the
    // failed check, and Ja to the question that the second OK asks again.
    messages.Script({mrYes, mrOk, mrYes});
    AnswerExchange("50", "200", [&](TfAktOmb* dlg) {
        EXPECT_TRUE(dlg->isVisible());
        // The first OK has already converted the share, and the current holding now shows 50, the
        // same as the new holding typed. The second OK must therefore change nothing more; halving
        // again would end at 25 shares and a price of 600.
        EXPECT_EQ(dlg->pbNuvaerende->Value(), 50);
        // Mends the cause of the failed check while the dialog is open, so the next OK can close
        // it.
        a.Noteret = nsNoteret;
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(dialogs.Run(Exchange(a)).ModalResult, mrOk);
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{kExchangeQuestion, "Noteringsstatus skal angives.",
                                        kExchangeQuestion}));
    EXPECT_EQ(a.GetBevagelse(0)->Kurs, 300);
    EXPECT_EQ(a.GetBevagelse(0)->AntalStyk, 50);
    EXPECT_EQ(Limit(0), 310);
}

TEST_F(ShareChange, ExchangeAnnullerAfterTheSharesCheckFailedTakesTheConversionBack) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Annuller");
        // Both turns start from the same unconverted figures. The share has to be fetched after
        // this, as the old references die with the old customer.
        customer = testing::CustomerBuilder().Build();
        TAktie& a = Share();
        a.Noteret = nsNoNotering;  // the share's own check fails after the conversion
        messages.Script({mrYes, mrOk});
        AnswerExchange("50", "200", [&](TfAktOmb* dlg) {
            EXPECT_TRUE(dlg->isVisible());
            // Shows that the conversion is in the share before the dialog is cancelled. Without
            // this the checks after Run would also pass if nothing had ever been converted.
            EXPECT_EQ(a.GetBevagelse(0)->Kurs, 300);  // converted
            if (escape)
                QTest::keyClick(dlg, Qt::Key_Escape);
            else
                QTest::mouseClick(dlg->btnCancel, Qt::LeftButton);
        });
        EXPECT_EQ(dialogs.Run(Exchange(a)).ModalResult, mrCancel);
        EXPECT_EQ(messages.Texts(),
                  (std::vector<std::string>{kExchangeQuestion, "Noteringsstatus skal angives."}));
        // The record runs on over the turns of the loop and Texts() is compared as a whole, so it
        // is emptied for the next turn.
        messages.Messages.clear();
        // Looked up again instead of read through `a`, so the test does not depend on whether
        // cancelling restores the same object or puts another in its place.
        TAktie& back = *customer->FindAktie(kChangeIsin);
        EXPECT_EQ(back.GetBevagelse(0)->Kurs, 150);
        EXPECT_EQ(back.GetBevagelse(0)->AntalStyk, 100);
        EXPECT_EQ(back.GetBevagelse(0)->Stykstoerrelse, 100);
        EXPECT_EQ(back.GetAarligOpl(0)->Kurs, 160);
        EXPECT_EQ(Limit(0), 155);
    }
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
    // A single entry proves two things: the zero was refused, and Annuller asked nothing.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{kExchangeNotPositive});
    EXPECT_EQ(messages.Messages[0].Type, mtError);
    EXPECT_EQ(a.GetBevagelse(0)->AntalStyk, 100);

    // Person 2 ticked, a share of person 1 only: nothing to start from, OK refused.
    messages.Messages.clear();
    // The dialog takes its person from the main window's ticks. With person 1 off it works for
    // index 1, the second person, while the movement below belongs to index 0.
    window.person1 = false;
    TAktie& other = testing::ShareOf(*customer, kChangeOther).Bev(0, Day(2009, 1, 5), 10);
    OnNextModal([&](QWidget* w) {
        auto* dlg = static_cast<TfAktOmb*>(w);
        WaitActive(dlg);
        EXPECT_EQ(dlg->Person, 1);
        EXPECT_EQ(dlg->pbNuvaerendeStr->Value(), 0);
        // Both numbers typed are positive, so the refusal can only come from the missing current
        // holding and unit size. It uses the same message as a typed zero.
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

// --- the partial sale ---

TEST_F(ShareChange, PartialSaleProposesAndRefusesTheIsinUntilAnnuller) {
    TAktie& a = SplitShare();
    OnNextModal([&](QWidget* w) {
        auto* dlg = dynamic_cast<TfDelSalg*>(w);
        ASSERT_NE(dlg, nullptr);
        WaitActive(dlg);
        TfSimAfs& panel = *dlg->SimAfs();
        EXPECT_EQ(dlg->HelpContext, 1466);
        EXPECT_FALSE(dlg->bNy->isVisible());
        EXPECT_EQ(panel.pbDelingsPct->Value(), 50);
        // The share's own ISIN is proposed, so OK without an edit is refused; the user has to type
        // another code.
        EXPECT_EQ(panel.pbNyDAnr->text().toStdString(), kChangeIsin);
        // The stored name ends in a blank, which is trimmed before the suffix is added.
        EXPECT_EQ(panel.pbNyDaNavn->text().toStdString(), "Danske Bank, opdelt");
        EXPECT_TRUE(panel.pnDADelsalg->isVisible());
        EXPECT_EQ(dlg->Table()->parentWidget(), dlg->panBev);
        EXPECT_EQ(dlg->Table()->Sheet().Mode, kSplitPosts);
        ASSERT_EQ(dlg->Table()->Sheet().SplitPosts().size(), 1u);  // person 1's purchase
        // Antal[1] is the part that goes to the new share: 11 x 50 % = 5.5. Antal[2] is the part
        // that stays.
        EXPECT_EQ(dlg->Table()->Sheet().SplitPosts()[0]->Antal[1], 5.5);
        SaveShot(dlg, "fDelSalg");
        // The proposed ISIN is the share's own.
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(dlg->RefuseClose);
        EXPECT_EQ(QApplication::focusWidget(), panel.pbNyDAnr);
        // Eleven characters.
        Type(panel.pbNyDAnr, "DK006053491");
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), panel.pbNyDAnr);
        QTest::mouseClick(dlg->btnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(dialogs.Run(Split(a)).ModalResult, mrCancel);
    // One message for each OK, in order: first the ISIN that already exists, then the one of
    // eleven characters. Annuller adds none.
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{kNewIsinExists, kNewIsinInvalid}));
    EXPECT_EQ(messages.Messages[1].Type, mtError);
    // Nothing written.
    EXPECT_EQ(a.GetBevagelse(0)->AntalStyk, 11);
    EXPECT_EQ(newShare->BevagelseCount(2), 0);
    EXPECT_EQ(newShare->FondsKode, "");
}

TEST_F(ShareChange, PartialSaleKeepsItsRowsOverPageSwitchesAndOkWritesTheSplit) {
    TAktie& a = SplitShare();
    OnNextModal([&](QWidget* w) {
        auto* dlg = static_cast<TfDelSalg*>(w);
        WaitActive(dlg);
        TfTabEAO& table = *dlg->Table();
        // "Beregn" builds the rows again with the percentage typed.
        Type(dlg->SimAfs()->pbDelingsPct, "40");
        QTest::mouseClick(dlg->SimAfs()->bBeregn, Qt::LeftButton);
        // 11 x 40 % = 4.4, so the rows follow the typed percentage and no longer the 50 of the
        // request.
        EXPECT_EQ(table.Sheet().SplitPosts()[0]->Antal[1], 4.4);
        EXPECT_EQ(table.Sheet().Mode, kSplitPosts);
        // A new part edited in the split rows (as an edit of the view would leave it).
        TAktieDelSalgPost& post = *table.Sheet().SplitPosts()[0];
        // The two parts must still add up to the 11 bought. The 4 differs from the computed 4.4,
        // so a rebuild of the rows on a page change would show.
        post.Antal[1] = 4;
        post.Antal[2] = 7;
        ClickTab(dlg, 1);
        EXPECT_EQ(dlg->TabbedNotebook->currentIndex(), 1);
        // There is one table for both pages. A page change moves it to the new page's panel and
        // switches its mode, so it has to be visible again after each move.
        EXPECT_EQ(table.parentWidget(), dlg->panAar);
        EXPECT_TRUE(table.isVisible());
        EXPECT_EQ(table.Sheet().Mode, kSplitAnnual);
        EXPECT_EQ(table.Manager().LineCount(), 2);  // head and person 1's 2008
        SaveShot(dlg, "fDelSalg_annual");
        ClickTab(dlg, 0);
        EXPECT_EQ(table.parentWidget(), dlg->panBev);
        EXPECT_TRUE(table.isVisible());
        EXPECT_EQ(table.Sheet().Mode, kSplitPosts);
        EXPECT_EQ(table.Sheet().SplitPosts()[0]->Antal[1], 4);  // kept, not built again
        // Typed in small letters, and the name below with blanks around it: the new share must get
        // the code in capitals and the name trimmed.
        Type(dlg->SimAfs()->pbNyDAnr, "dk0060534915");
        Type(dlg->SimAfs()->pbNyDaNavn, " Danske Bank B ");
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(dialogs.Run(Split(a)).ModalResult, mrOk);
    EXPECT_TRUE(messages.Messages.empty());
    // The edited parts are written, 7 staying and 4 going, not the computed 6.6 and 4.4.
    EXPECT_EQ(a.GetBevagelse(0)->AntalStyk, 7);
    // The costs follow the percentage and not the edited count: 40 % of 10 leaves 6, where 4 of 11
    // shares would have taken about 3.64.
    EXPECT_EQ(a.GetBevagelse(0)->Omkostninger, 6);  // 40 % of the costs went
    EXPECT_EQ(a.GetBevagelse(1)->AntalStyk, 8);     // person 2's stays whole
    EXPECT_EQ(newShare->FondsKode, "DK0060534915");
    EXPECT_EQ(newShare->Navn, "Danske Bank B");
    ASSERT_EQ(newShare->BevagelseCount(2), 1);
    EXPECT_EQ(newShare->GetBevagelse(0)->AntalStyk, 4);
    EXPECT_EQ(newShare->GetBevagelse(0)->Ejer, 0);
}

// The percentage typed and OK pressed without "Beregn": the split is the one shown, 30 %, not
// the 50 % the rows were last computed with. Both ways an operator ends: Tab on to the ISIN and
// Alt+O, and Enter in the percentage field.
TEST_F(ShareChange, PartialSaleOkSplitsByThePercentageShown) {
    for (const bool enterInField : {false, true}) {
        SCOPED_TRACE(enterInField ? "Enter in Delingsprocent" : "Tab, then Alt+O");
        messages.Messages.clear();
        customer = testing::CustomerBuilder().Build();
        // The new share belongs with the customer just built and must be empty again, or the count
        // of one movement below would include the first turn's.
        newShare = customer->NewAktie();
        TAktie& a = SplitShare();
        OnNextModal([&](QWidget* w) {
            auto* dlg = static_cast<TfDelSalg*>(w);
            WaitActive(dlg);
            TfSimAfs& panel = *dlg->SimAfs();
            if (enterInField) {
                // The ISIN comes first here because Enter in the percentage field presses OK at
                // once, with no chance to fill in anything after it.
                Type(panel.pbNyDAnr, "DK0060534915");
                Type(panel.pbDelingsPct, "30");
                QTest::keyClick(panel.pbDelingsPct, Qt::Key_Return);
            } else {
                Type(panel.pbDelingsPct, "30");
                QTest::keyClick(panel.pbDelingsPct, Qt::Key_Tab);
                Type(panel.pbNyDAnr, "DK0060534915");
                // Alt+O reaches OK from the keyboard, with the focus still in the ISIN field.
                QTest::keyClick(panel.pbNyDAnr, Qt::Key_O, Qt::AltModifier);
            }
        });
        EXPECT_EQ(dialogs.Run(Split(a)).ModalResult, mrOk);
        EXPECT_TRUE(messages.Messages.empty());
        // 70 % of 11 stays and 30 % goes, 7.7 and 3.3, compared as doubles because neither is
        // exact in binary. Rows left at 50 % would give 5.5 on both sides and costs of 5 instead
        // of 7 and 3.
        EXPECT_DOUBLE_EQ(a.GetBevagelse(0)->AntalStyk, 7.7);
        EXPECT_EQ(a.GetBevagelse(0)->Omkostninger, 7);
        ASSERT_EQ(newShare->BevagelseCount(2), 1);
        EXPECT_DOUBLE_EQ(newShare->GetBevagelse(0)->AntalStyk, 3.3);
        EXPECT_EQ(newShare->GetBevagelse(0)->Omkostninger, 3);
    }
}

// A percentage above 100 typed and OK pressed: refused as "Beregn" refuses it, with the focus on
// the percentage, and nothing written.
TEST_F(ShareChange, PartialSaleOkRefusesAPercentageAbove100) {
    TAktie& a = SplitShare();
    OnNextModal([&](QWidget* w) {
        auto* dlg = static_cast<TfDelSalg*>(w);
        WaitActive(dlg);
        TfSimAfs& panel = *dlg->SimAfs();
        // A usable ISIN is typed first, so the percentage is the only thing left to refuse.
        Type(panel.pbNyDAnr, "DK0060534915");
        // The comma is the decimal sign, so this is 100.5, just over the limit.
        Type(panel.pbDelingsPct, "100,5");
        QTest::keyClick(panel.pbDelingsPct, Qt::Key_Return);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), panel.pbDelingsPct);
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.Run(Split(a)).ModalResult, mrCancel);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{kDelingsPctTooHigh});
    EXPECT_EQ(a.GetBevagelse(0)->AntalStyk, 11);
    EXPECT_EQ(newShare->BevagelseCount(2), 0);
}

TEST_F(ShareChange, PartialSaleAnnullerAfterTheSharesCheckFailedTakesTheSplitBack) {
    TAktie& a = SplitShare();
    a.Noteret = nsNoNotering;  // the share's own check fails once the split is written
    OnNextModal([&](QWidget* w) {
        auto* dlg = static_cast<TfDelSalg*>(w);
        WaitActive(dlg);
        Type(dlg->SimAfs()->pbNyDAnr, "DK0060534915");
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
        EXPECT_TRUE(dlg->isVisible());
        // The percentage was not touched, so the starting 50 % applies: 5.5 of the 11 have left
        // the share while the dialog is still open.
        EXPECT_EQ(a.GetBevagelse(0)->AntalStyk, 5.5);  // written
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.Run(Split(a)).ModalResult, mrCancel);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Noteringsstatus skal angives."});
    // Read through the customer, as in the exchange test, and the costs as well as the count must
    // be back at their first values.
    EXPECT_EQ(customer->FindAktie(kChangeIsin)->GetBevagelse(0)->AntalStyk, 11);
    EXPECT_EQ(customer->FindAktie(kChangeIsin)->GetBevagelse(0)->Omkostninger, 10);
}

// Runs the request through the program's table: whether it opened a Dialog, which Escape
// closed with Annuller.
template <class Dialog>
bool OpensAndCancels(const TDialogRequest& request) {
    bool opened = false;
    OnNextModal([&](QWidget* w) {
        opened = dynamic_cast<Dialog*>(w) != nullptr;
        // Sent whatever the type of the dialog, so a wrong one closes too and the test fails
        // instead of hanging.
        QTest::keyClick(w, Qt::Key_Escape);
    });
    // The order of the operands matters: `opened` is set while RunDialog runs, so it must be read
    // after it. Placed first, it would still be false.
    return ReportAs<TDialogOutcome>(RunDialog(request)).ModalResult == mrCancel && opened;
}

TEST_F(ShareChange, TheProgramsTableOpensBothDialogs) {
    TAktie& a = Share();
    // Unlike the other tests, which run their requests on the fixture's own table, the two calls
    // below go through RunDialog. The panels are therefore built before them and live until the
    // test ends.
    HoldingsPanels panels;
    EXPECT_TRUE(panels.Dialogs().Has(TDataDialog::ShareExchange));
    EXPECT_TRUE(panels.Dialogs().Has(TDataDialog::PartialSale));
    EXPECT_TRUE(OpensAndCancels<TfAktOmb>(Exchange(a)));
    // The same share serves again, since the exchange before it was cancelled without a
    // conversion.
    EXPECT_TRUE(OpensAndCancels<TfDelSalg>(Split(a)));
}

}  // namespace
}  // namespace lyro::holdings
