// The message box with a remembered answer and the share and bond movement dialogs offscreen,
// used as a person would: keys, Tab and clicks, with a scripted message service, a scripted
// runner for the dialogs they open, a fixed clock and the queued exit handling run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "app/core/helppages.h"
#include "app/core/testing/recording_services.h"
#include "app/ui/controls.h"
#include "app/ui/dateedits.h"
#include "app/ui/testing/fillers.h"
#include "app/ui/testing/uitest.h"
#include "bridge/calldll.h"
#include "bridge/ro2009api.h"
#include "domain/enums.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/recording_calc.h"
#include "holdings/core/movementrules.h"
#include "holdings/testing/portdoubles.h"
#include "holdings/ui/dialogtable.h"
#include "holdings/ui/ksaktie.h"
#include "holdings/ui/ksobl.h"
#include "holdings/ui/msgdlg.h"
#include "holdings/ui/paperdlg.h"
#include "store/testing/numbers.h"
#include "store/util/amount.h"
#include "window/testing/recordingprompts.h"
#include "window/testing/tabchain.h"
#include "window/testing/typing.h"
#include "window/testing/windowchecks.h"

namespace lyro::holdings {
namespace {

using lyro::testing::Day;
using lyro::testing::OnNextModal;
using lyro::testing::SaveShot;
using lyro::testing::Type;
using testing::Report;
using testing::ScriptedMessageService;
using testing::ScriptedRunner;

const std::string kMoveIsinA = "DK0010274414";
const std::string kMoveIsinNew = "DK0060534915";
const std::string kMoveIsinBond = "DK0009923138";

// Watches for modal windows while it lives: each one is counted and handed to Act (which must
// close it); without Act it is closed through its close box.
class ModalWatch {
  public:
    explicit ModalWatch(std::function<void(QWidget*)> act = {}) : act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (w == nullptr || w == last_) return;
            last_ = w;
            ++shown;
            if (act_)
                act_(w);
            else
                w->close();
        });
        timer_.start(0);
    }
    int shown = 0;

  private:
    std::function<void(QWidget*)> act_;
    QTimer timer_;
    QPointer<QWidget> last_;
};

void ClickButton(QWidget* box, const char* name) {
    auto* b = box->findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

void Tick(QWidget* box) {
    auto* c = box->findChild<QCheckBox*>(QStringLiteral("CheckBox"));
    ASSERT_NE(c, nullptr);
    testing::ClickIndicator(c);
}

int ExecuteTest(const std::string& name) {
    return TDontTellMsgDlg::Execute(name, "Test", "Besked", 2,
                                    MsgDlgButton(2) | MsgDlgButton(kMsgDlgHelpButton), 1313, 2,
                                    poScreenCenter);
}

TEST(MsgDlg, LayoutEscapeAndCut) {
    TMsgDlg dlg("Titel", std::string(3000, 'x'), 3, MsgDlgButton(0) | MsgDlgButton(1), 0, 0,
                poScreenCenter);
    EXPECT_EQ(dlg.Label()->text().size(), 2001);
    ASSERT_EQ(dlg.ShownButtons().size(), 2u);
    EXPECT_EQ(dlg.ShownButtons()[0]->text(), QStringLiteral("Ja"));
    EXPECT_EQ(dlg.ShownButtons()[1]->text(), QStringLiteral("Nej"));
    EXPECT_GE(dlg.Layout().ButtonWidth, 50);
    // Centred: as much room left of the first button as right of the last.
    const int left = dlg.ShownButtons()[0]->x();
    const int right = dlg.Form()->width() - dlg.ShownButtons()[1]->geometry().right() - 1;
    EXPECT_LE(std::abs(left - right), 1);
    EXPECT_TRUE(dlg.ShownButtons()[0]->isDefault());
    // Escape presses "Nej", the cancel button: answer 2.
    OnNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(dlg.ShowDialog(), 2);
}

TEST(MsgDlg, RemembersATickedAnswer) {
    testing::ScopedRecordingPrompts prompts;
    TDontTellMsgDlg::ForgetAnswer("Test");
    {
        ModalWatch watch([](QWidget* w) {
            Tick(w);
            ClickButton(w, "Button2");
        });
        EXPECT_EQ(ExecuteTest("Test"), 3);
        EXPECT_EQ(watch.shown, 1);
    }
    EXPECT_EQ(StoredDontTellAnswer("Test"), 3);
    {
        ModalWatch watch;
        EXPECT_EQ(ExecuteTest("Test"), 3);
        EXPECT_EQ(watch.shown, 0);
    }
    TDontTellMsgDlg::ForgetAnswer("Test");
    {
        // Shown again; the close box ticked keeps 0.
        ModalWatch watch([](QWidget* w) {
            Tick(w);
            w->close();
        });
        EXPECT_EQ(ExecuteTest("Test"), 0);
        EXPECT_EQ(watch.shown, 1);
    }
    EXPECT_EQ(StoredDontTellAnswer("Test"), 0);
    TDontTellMsgDlg::ForgetAnswer("Test");
    {
        // "Hjælp" opens the topic and answers 11; unticked nothing is kept.
        ModalWatch watch([](QWidget* w) { ClickButton(w, "Button10"); });
        EXPECT_EQ(ExecuteTest("Test"), 11);
    }
    EXPECT_EQ(prompts.helped, (std::vector<int>{1313}));
    EXPECT_EQ(StoredDontTellAnswer("Test"), -1);
    EXPECT_THROW(ExecuteTest(""), std::invalid_argument);
}

// F1 in the box opens its topic; a box without one opens the page of the window it stands
// over.
TEST(MsgDlg, TheHelpKeyOpensTheBoxsTopicElseTheWindowsPage) {
    TfGABaseDialog over;
    over.HelpContext = 1362;
    over.show();
    over.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&over));
    for (const int topic : {1313, 0}) {
        SCOPED_TRACE(topic);
        TMsgDlg dlg("Titel", "Tekst", 2, MsgDlgButton(2), topic, 2, poOwnerFormCenter);
        std::vector<int> helped;
        OnNextModal([&helped](QWidget* w) {
            helped = lyro::testing::HelpContextsOfHelpKey(w);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        dlg.ShowDialog();
        EXPECT_EQ(helped, std::vector<int>{topic > 0 ? topic : 1362});
        over.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&over));
    }
}

TEST(MsgDlg, TheNoticeAsItLooks) {
    TDontTellMsgDlg::ForgetAnswer(kTegningsretterFondsaktier);
    ModalWatch watch([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Tegningsretter og fondsaktier"));
        EXPECT_NE(w->findChild<QLabel*>(QStringLiteral("Label"))->text().indexOf("hjælpeknappen"),
                  -1);
        SaveShot(w, QStringLiteral("tegningsretter_notice"));
        ClickButton(w, "Button2");
    });
    ShowTegningsretterFondsaktierNotice(true);
    EXPECT_EQ(watch.shown, 1);
}

// The services every movement dialog test has.
struct Movements : ::testing::Test, lyro::testing::HoldingsTestPorts {
    FixedClock clock{Day(2009, 6, 1, 12, 0)};
    ScopedClock scopedClock{&clock};
    std::unique_ptr<TKunde> customer = testing::CustomerBuilder().Build();

    TAktie& ShareA() {
        return testing::ShareOf(*customer, kMoveIsinA)
            .Navn("Danske Bank")
            .Bev(0, Day(2009, 3, 15, 10, 15), 10)
            .Nominel(1000)
            .Kurs(150);
    }

    template <class D>
    void Show(D& dlg, TBusinessObjList& papers, TBusinessObj& movement, bool editMode = false) {
        dlg.Papers = &papers;
        dlg.EditMode = editMode;
        dlg.SetBusinessObj(&movement, 1, 0);
        dlg.show();
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }
    // The focus changes and the exit handling they queued.
    static void Settle(TfMovementDlg& dlg) {
        QCoreApplication::processEvents();
        dlg.RunQueuedExits();
        QCoreApplication::processEvents();
    }
    static void Tab(TfMovementDlg& dlg) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Settle(dlg);
    }
    static void Choose(QComboBox* combo, const QString& text) {
        combo->setFocus(Qt::TabFocusReason);
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }
    static std::string Focused() {
        QWidget* w = QApplication::focusWidget();
        // An editable combo's line edit stands for the combo.
        if (w != nullptr && qobject_cast<QComboBox*>(w->parentWidget()) != nullptr &&
            qobject_cast<QLineEdit*>(w) != nullptr)
            w = w->parentWidget();
        return w == nullptr ? std::string() : w->objectName().toStdString();
    }
};

// The help key in the share and bond movement dialogs opens the page of the field the operator
// is in (the movement's page for the voucher number, the paper's for the ISIN); each dialog fits
// an 800 x 600 screen with its frame; no key belongs to two commands (Ctrl+B and Ctrl+T move
// the focus in the share dialog only).
TEST_F(Movements, HelpKeyScreenAndKeys) {
    ShareA();
    auto share = TBusinessObj::Create<TBevagelseAktie>(nullptr);
    auto bond = TBusinessObj::Create<TBevagelseObligation>(nullptr);
    TfKSAktie shareDlg;
    Show(shareDlg, *customer->AktieList, *share);
    TfKSObl bondDlg;
    Show(bondDlg, *customer->ObligationList, *bond);
    struct Case {
        TfMovementDlg* dlg;
        QWidget* focus;
        const char* page;
    } cases[] = {{&shareDlg, shareDlg.cbIsinkode, "papir.html"},
                 {&shareDlg, shareDlg.pbBilagsnr, "bevaegelse.html"},
                 {&bondDlg, bondDlg.pbBilagsnr, "bevaegelse.html"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus->objectName().toStdString());
        c.dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.dlg));
        c.focus->setFocus(Qt::TabFocusReason);
        Settle(*c.dlg);
        const std::vector<int> asked = lyro::testing::HelpContextsOfHelpKey(c.dlg);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(app::HelpPageOf(asked[0]), c.page) << asked[0];
        EXPECT_EQ(lyro::testing::ScreenFitFault(c.dlg), "");
        EXPECT_TRUE(lyro::testing::KeysClaimedTwice(c.dlg).empty());
    }
    shareDlg.hide();
    bondDlg.hide();
}

TEST_F(Movements, UnknownIsinMakesAShareThroughTheShareDialog) {
    ShareA();
    auto movement = TBusinessObj::Create<TBevagelseAktie>(nullptr);
    TfKSAktie dlg;
    Show(dlg, *customer->AktieList, *movement);
    EXPECT_EQ(Focused(), "cbIsinkode");

    // Annuller in the share dialog: the movement stays without a share.
    runner.steps.push_back([](const TDialogRequest&) { return Report(mrCancel); });
    Type(dlg.cbIsinkode, QString::fromStdString(kMoveIsinNew).toLower());
    Tab(dlg);
    ASSERT_EQ(runner.shown.size(), 1u);
    const auto& asked = std::get<TPaperRequest>(runner.shown[0]);
    EXPECT_EQ(asked.Dialog, TDataDialog::Share);
    EXPECT_EQ(asked.Caption, "Aktier - køb og salg m.v. (indsæt)");
    EXPECT_EQ(asked.AssignMode, 2);
    EXPECT_EQ(asked.InitialFocus, ifNavn);
    EXPECT_EQ(asked.Papers, customer->AktieList.get());
    EXPECT_EQ(movement->Owner(), nullptr);
    EXPECT_EQ(customer->AktieCount(), 1);
    EXPECT_EQ(Focused(), "cbIsinkode");

    // OK there: the share joins the customer and the movement; the trade date is next.
    runner.steps.push_back([](const TPaperRequest& r) {
        auto* share = static_cast<TAktie*>(r.Obj);
        EXPECT_EQ(share->FondsKode, kMoveIsinNew);  // typed in lower case, kept in upper
        share->Navn = "Novo Nordisk B";
        return Report(mrOk);
    });
    Tab(dlg);
    ASSERT_EQ(runner.shown.size(), 2u);
    ASSERT_EQ(customer->AktieCount(), 2);
    TAktie* made = customer->FindAktie(kMoveIsinNew);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(movement->Owner(), made);
    EXPECT_EQ(dlg.NewIsins, (std::vector<std::string>{kMoveIsinNew}));
    EXPECT_EQ(dlg.cbIsinnavn->currentText(), QStringLiteral("Novo Nordisk B"));
    EXPECT_EQ(Focused(), "dePDato");
    SaveShot(&dlg, QStringLiteral("ksaktie"));

    // Annuller: the share made here has no movement and goes again.
    QTest::mouseClick(dlg.btnCancel, Qt::LeftButton);
    Settle(dlg);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), mrCancel);
    EXPECT_EQ(customer->AktieCount(), 1);
    EXPECT_EQ(movement->Owner(), nullptr);
}

TEST_F(Movements, SameMomentIsRefusedAndNyStoresTheMovement) {
    ShareA();
    auto movement = TBusinessObj::Create<TBevagelseAktie>(nullptr);
    TfKSAktie dlg;
    Show(dlg, *customer->AktieList, *movement);
    Type(dlg.cbIsinkode, QString::fromStdString(kMoveIsinA));
    Tab(dlg);
    EXPECT_EQ(movement->Owner(), customer->FindAktie(kMoveIsinA));
    Type(dlg.dePDato, QStringLiteral("15032009"));
    Type(dlg.pbTime, QStringLiteral("1015"));
    Type(dlg.pbAntal, QStringLiteral("5"));
    Type(dlg.pbKurs, QStringLiteral("200"));
    Type(dlg.pbOmkostninger, QStringLiteral("50"));
    Tab(dlg);
    // 5 x 1 x 200 + 50
    EXPECT_EQ(dlg.pbSubtotal->Value(), 1050);

    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    Settle(dlg);
    ASSERT_FALSE(messages.Messages.empty());
    EXPECT_EQ(messages.Messages.back().Text,
              "Den aktuelle bevægelse har samme dato (15-03-2009) og klokkeslæt (10:15) som en "
              "allerede eksisterende bevægelse, du skal derfor redigere klokkeslæt.");
    EXPECT_EQ(messages.Messages.back().HelpContext, kTimeHelpContext);
    EXPECT_EQ(messages.Messages.back().Buttons, mbOK | mbHelp);
    EXPECT_EQ(Focused(), "pbTime");
    EXPECT_TRUE(dlg.isVisible());

    // Another minute, then "Ny": stored, result 4.
    Type(dlg.pbTime, QStringLiteral("1016"));
    QTest::mouseClick(dlg.bNy, Qt::LeftButton);
    Settle(dlg);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), mrNy);
    EXPECT_EQ(movement->Dato, Day(2009, 3, 15, 10, 16));
    EXPECT_EQ(movement->AntalStyk, 5);
    EXPECT_EQ(movement->Antal, 5);
    EXPECT_EQ(movement->NominelBelob, 500);
    EXPECT_EQ(movement->Omkostninger, 50);
    const TMovementReport report = dlg.Report(dlg.result());
    EXPECT_EQ(report.ChosenIsin, kMoveIsinA);
    EXPECT_TRUE(report.IsModified);
}

TEST_F(Movements, EditingKeepsItsOwnMomentAndFlipsTheCorrectedCount) {
    TAktie& a = ShareA();
    testing::ShareOf(a).Bev(0, Day(2009, 4, 1, 9, 0), -10).Kurs(160);
    auto* sale = static_cast<TBevagelseAktie*>(a.GetBevagelse(1));
    sale->PostType = ptSalg;
    sale->Antal = -12;
    TfKSAktie dlg;
    Show(dlg, *customer->AktieList, *sale, true);
    EXPECT_FALSE(dlg.panelIsinkode->isEnabled());
    EXPECT_FALSE(dlg.bNy->isEnabled());
    EXPECT_EQ(dlg.pbAntal->Value(), 10);
    EXPECT_TRUE(dlg.bNomBelob->isEnabled());
    Choose(dlg.cbBevType, QStringLiteral("Køb"));
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    Settle(dlg);
    EXPECT_EQ(dlg.result(), mrOk) << (messages.Messages.empty() ? "" : messages.Texts().back());
    EXPECT_EQ(sale->AntalStyk, 10);
    EXPECT_EQ(sale->Antal, 12);
    EXPECT_EQ(sale->PostType, ptKob);
}

// The unit size shown is the share's at the trade date the operator finished: "250309" left
// by Tab is completed to 25-03-2009, after the unit size became 50; "100309" to 10-03-2009,
// before it.
TEST_F(Movements, TheUnitSizeFollowsTheTradeDateTheOperatorFinished) {
    TAktie& share = testing::ShareOf(*customer, kMoveIsinA)
                        .Navn("Danske Bank")
                        .Bev(0, Day(2009, 3, 1, 10, 0), 10)
                        .Kurs(100)
                        .Stykstoerrelse(100)
                        .Bev(0, Day(2009, 3, 20, 10, 0), 40)
                        .Kurs(60)
                        .Stykstoerrelse(50);
    auto movement = TBusinessObj::Create<TBevagelseAktie>(&share);
    TfKSAktie dlg;
    Show(dlg, *customer->AktieList, *movement);
    for (const auto& [typed, shown, unit] :
         {std::tuple{"250309", "25-03-2009", 50.0}, std::tuple{"100309", "10-03-2009", 100.0}}) {
        SCOPED_TRACE(typed);
        Type(dlg.dePDato, QString::fromLatin1(typed));
        Tab(dlg);
        EXPECT_EQ(dlg.dePDato->displayText(), QString::fromLatin1(shown));
        EXPECT_EQ(dlg.exStykStr->Value(), unit);
    }
}

TEST_F(Movements, SplitEmptiesTheAmounts) {
    ShareA();
    auto movement = TBusinessObj::Create<TBevagelseAktie>(customer->FindAktie(kMoveIsinA));
    TfKSAktie dlg;
    Show(dlg, *customer->AktieList, *movement);
    EXPECT_EQ(dlg.cbIsinkode->currentText(), QString::fromStdString(kMoveIsinA));
    Choose(dlg.cbBevType, QStringLiteral("Aktiesplit"));
    for (app::TPBNumEdit* e : {dlg.pbAntal, dlg.pbKurs, dlg.pbOmkostninger, dlg.pbSubtotal}) {
        EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    }
    EXPECT_FALSE(dlg.panelAktietype->isEnabled());
    EXPECT_TRUE(dlg.panelStykStr->isEnabled());
    EXPECT_FALSE(dlg.bNomBelob->isEnabled());
    Type(dlg.dePDato, QStringLiteral("01052009"));
    Type(dlg.exStykStr, QStringLiteral("50"));
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    Settle(dlg);
    EXPECT_EQ(dlg.result(), mrOk) << (messages.Messages.empty() ? "" : messages.Texts().back());
    EXPECT_EQ(movement->AntalStyk, 0);
    EXPECT_EQ(movement->PostType, ptAktiesplit);
    EXPECT_EQ(movement->Aktietype, aktFondsAktie);
    EXPECT_EQ(movement->Stykstoerrelse, 50);
    // Back to a purchase: the fields come back and the share type is "Aktie" again.
    TfKSAktie again;
    Show(again, *customer->AktieList, *movement);
    Choose(again.cbBevType, QStringLiteral("Køb"));
    EXPECT_TRUE(again.pbAntal->isEnabled());
    EXPECT_TRUE(again.panelAktietype->isEnabled());
    EXPECT_EQ(again.cbAktietype->currentText(), QStringLiteral("Aktie"));
}

// A stored movement shows its own fields, also where its post type fills or empties them from
// the paper (a split empties price and costs and sets the share type), and stores them back
// unchanged.
TEST_F(Movements, AStoredMovementShowsAndKeepsItsOwnFields) {
    ShareA();
    auto movement = TBusinessObj::Create<TBevagelseAktie>(customer->FindAktie(kMoveIsinA));
    TBevagelseAktie& m = *movement;
    m.Dato = Day(2009, 5, 4, 9, 30);
    m.Bilagnr = "B7";
    m.Valuta->ValutaKode = "USD";
    m.Valuta->ValutaKurs = 612.5;
    m.Hovedaktionaer = asHovedAktienar;
    m.PostType = ptAktiesplit;
    m.Aktietype = aktAktie;
    m.Stykstoerrelse = 50;
    m.Kurs = 123;
    m.Omkostninger = 7;
    TfKSAktie dlg;
    Show(dlg, *customer->AktieList, m);
    EXPECT_EQ(dlg.pbBilagsnr->text(), QStringLiteral("B7"));
    EXPECT_EQ(dlg.pbValuta->text(), QStringLiteral("USD"));
    EXPECT_EQ(dlg.pbValKurs->Value(), 612.5);
    EXPECT_TRUE(dlg.cbHovedaktionaer->isChecked());
    EXPECT_EQ(dlg.cbAktietype->currentText(), QString::fromStdString(AktieTypeToStr(aktAktie)));
    EXPECT_FALSE(dlg.panelAktietype->isEnabled());
    EXPECT_EQ(dlg.exStykStr->Value(), 50);
    EXPECT_EQ(dlg.pbKurs->Value(), 123);
    EXPECT_EQ(dlg.pbOmkostninger->Value(), 7);
    EXPECT_FALSE(dlg.IsModified());
    dlg.ControlsToObj(m);
    EXPECT_EQ(m.Bilagnr, "B7");
    EXPECT_EQ(m.Valuta->ValutaKode, "USD");
    EXPECT_EQ(m.Valuta->ValutaKurs, 612.5);
    EXPECT_EQ(m.Hovedaktionaer, asHovedAktienar);
    EXPECT_EQ(m.PostType, ptAktiesplit);
    EXPECT_EQ(m.Aktietype, aktAktie);
    EXPECT_EQ(m.Stykstoerrelse, 50);
    EXPECT_EQ(m.Kurs, 123);
    EXPECT_EQ(m.KursKopi, 123);
    EXPECT_EQ(m.Omkostninger, 7);
    EXPECT_EQ(m.Dato, Day(2009, 5, 4, 9, 30));
}

// Values the dialog fills in itself are no change: leaving the time unchanged shows the share's
// unit size at that moment, and the dialog still closes on Annuller without asking.
TEST_F(Movements, AUnitSizeFilledInByTheDialogIsNoChange) {
    ShareA();
    auto movement = TBusinessObj::Create<TBevagelseAktie>(customer->FindAktie(kMoveIsinA));
    movement->Dato = Day(2009, 5, 4, 9, 30);
    movement->Stykstoerrelse = 50;
    TfKSAktie dlg;
    Show(dlg, *customer->AktieList, *movement, true);
    EXPECT_EQ(dlg.exStykStr->Value(), 50);
    dlg.pbTime->setFocus(Qt::TabFocusReason);
    Settle(dlg);
    Tab(dlg);
    EXPECT_NE(dlg.exStykStr->Value(), 50);
    EXPECT_FALSE(dlg.IsModified());
}

// A number left shows in its field's format, while the entry stays as typed: entering and
// leaving a field is no change, typing a price is one, and what is stored is what was typed.
TEST_F(Movements, ANumberLeftShowsInItsFormatAndLeavingIsNoChange) {
    ShareA();
    TAktie& a = *customer->FindAktie(kMoveIsinA);
    TfKSAktie dlg;
    Show(dlg, *customer->AktieList, *a.GetBevagelse(0), true);
    const QString stored = dlg.pbKurs->text();
    EXPECT_EQ(dlg.pbKurs->PaintedText(), stored);
    for (app::TPBNumEdit* field : {dlg.pbKurs, dlg.pbOmkostninger, dlg.pbAntal}) {
        lyro::testing::Enter(field);
        EXPECT_EQ(Focused(), field->objectName().toStdString());
        Tab(dlg);
    }
    EXPECT_EQ(dlg.pbKurs->text(), stored);
    EXPECT_FALSE(dlg.IsModified()) << "entering and leaving is no change";

    Type(dlg.pbKurs, QStringLiteral("175"));
    EXPECT_EQ(dlg.pbKurs->PaintedText(), "175") << "while typed in, the entry";
    Tab(dlg);
    EXPECT_EQ(Focused(), "pbOmkostninger");
    EXPECT_EQ(dlg.pbKurs->text(), "175");
    EXPECT_EQ(dlg.pbKurs->PaintedText(),
              QString::fromStdString(FormatAmount(0, dlg.pbKurs->Decimals, true, 175)));
    EXPECT_GT(dlg.pbKurs->Decimals, 0);
    Type(dlg.pbOmkostninger, QStringLiteral("1234,5"));
    Tab(dlg);
    EXPECT_EQ(dlg.pbOmkostninger->PaintedText(), "1.234,50");
    EXPECT_TRUE(dlg.IsModified());
    SaveShot(&dlg, QStringLiteral("fKSAktie_numbers"));
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    EXPECT_EQ(a.GetBevagelse(0)->Kurs, 175);
    EXPECT_EQ(a.GetBevagelse(0)->Omkostninger, 1234.5);
}

TEST_F(Movements, ShareTypesNeedingTheNoticeShowItUntilTickedAway) {
    ShareA();
    auto movement = TBusinessObj::Create<TBevagelseAktie>(customer->FindAktie(kMoveIsinA));
    TfKSAktie dlg;
    Show(dlg, *customer->AktieList, *movement);
    TDontTellMsgDlg::ForgetAnswer(kTegningsretterFondsaktier);
    // The four of the six that the list offers (the "udnyttet" ones are not chosen here).
    const std::vector<std::uint8_t> notice = {aktFondsAktie, aktTegningsRet, aktFondsTilkb,
                                              aktTegnTilkb};
    const std::vector<std::uint8_t> plain = {aktAktie, aktNaering, aktVederlagsNaering};
    {
        ModalWatch watch([](QWidget* w) { ClickButton(w, "Button2"); });
        for (std::uint8_t t : notice)
            Choose(dlg.cbAktietype, QString::fromStdString(AktieTypeToStr(t)));
        EXPECT_EQ(watch.shown, 4);
        for (std::uint8_t t : plain)
            Choose(dlg.cbAktietype, QString::fromStdString(AktieTypeToStr(t)));
        EXPECT_EQ(watch.shown, 4);
    }
    {
        ModalWatch watch([](QWidget* w) {
            Tick(w);
            ClickButton(w, "Button2");
        });
        Choose(dlg.cbAktietype, QString::fromStdString(AktieTypeToStr(aktFondsAktie)));
        for (std::uint8_t t : notice)
            Choose(dlg.cbAktietype, QString::fromStdString(AktieTypeToStr(t)));
        EXPECT_EQ(watch.shown, 1);
    }
    TDontTellMsgDlg::ForgetAnswer(kTegningsretterFondsaktier);
}

TEST_F(Movements, ValidationFocusesTheFieldOfItsId) {
    ShareA();
    struct Case {
        const char* message;
        const char* field;
        std::function<void(TfKSAktie&)> set;
    } cases[] = {
        {"Dato skal angives.", "dePDato", [](TfKSAktie&) {}},
        {"Antal må ikke være 0.", "pbAntal",
         [](TfKSAktie& d) {
             Type(d.dePDato, QStringLiteral("01052009"));
             Type(d.pbAntal, QStringLiteral("0"));
         }},
        {"Stykstørrelsen må ikke være 0", "exStykStr",
         [](TfKSAktie& d) {
             Type(d.dePDato, QStringLiteral("01052009"));
             Type(d.exStykStr, QStringLiteral("0"));
         }},
        {"Salgsdato er ældre end første bevægelse.", "dePDato",
         [](TfKSAktie& d) {
             Type(d.dePDato, QStringLiteral("01012009"));
             Choose(d.cbBevType, QStringLiteral("Salg"));
         }},
    };
    for (const Case& c : cases) {
        auto movement = TBusinessObj::Create<TBevagelseAktie>(customer->FindAktie(kMoveIsinA));
        movement->AntalStyk = movement->Antal = 1;
        TfKSAktie dlg;
        Show(dlg, *customer->AktieList, *movement);
        c.set(dlg);
        Settle(dlg);
        messages.Messages.clear();
        QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
        Settle(dlg);
        EXPECT_TRUE(dlg.isVisible()) << c.message;
        ASSERT_FALSE(messages.Messages.empty()) << c.message;
        EXPECT_EQ(messages.Messages.back().Text, c.message);
        EXPECT_EQ(Focused(), c.field) << c.message;
        dlg.hide();
    }
    // The ids no check of this dialog reaches today.
    TfKSAktie dlg;
    auto movement = TBusinessObj::Create<TBevagelseAktie>(customer->FindAktie(kMoveIsinA));
    Show(dlg, *customer->AktieList, *movement);
    const std::pair<int, const char*> ids[] = {{13204, "cbBevType"}, {13301, "cbAktietype"},
                                               {13302, "pbKurs"},    {13303, "pbAntal"},
                                               {13304, "exStykStr"}, {13201, "dePDato"}};
    for (const auto& [id, field] : ids) {
        dlg.pbBilagsnr->setFocus();
        dlg.FocusField(id);
        EXPECT_EQ(Focused(), field) << id;
    }
    dlg.pbBilagsnr->setFocus();
    dlg.FocusField(13202);
    EXPECT_EQ(Focused(), "pbBilagsnr");
}

TEST_F(Movements, EmptyIsinIsRefusedOnOk) {
    ShareA();
    auto movement = TBusinessObj::Create<TBevagelseAktie>(nullptr);
    TfKSAktie dlg;
    Show(dlg, *customer->AktieList, *movement);
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    Settle(dlg);
    EXPECT_TRUE(runner.shown.empty());
    ASSERT_FALSE(messages.Messages.empty());
    EXPECT_EQ(messages.Messages.back().Text,
              "Der er indtastet en tom ISIN-kode. Denne skal angives for at komme videre.");
    EXPECT_EQ(Focused(), "cbIsinkode");
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(Movements, KeysAndTheSaleInformationOfAnOldHolding) {
    TAktie& a = testing::ShareOf(*customer, kMoveIsinA)
                    .Navn("Danske Bank")
                    .Bev(0, Day(1990, 5, 2, 9, 30), 10)
                    .Kurs(150);
    static_cast<TBevagelseAktie*>(a.GetBevagelse(0))->Hovedaktionaer = asHovedAktienar;
    auto movement = TBusinessObj::Create<TBevagelseAktie>(&a);
    TfKSAktie dlg;
    Show(dlg, *customer->AktieList, *movement);
    QTest::keyClick(&dlg, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(Focused(), "cbBevType");
    QTest::keyClick(&dlg, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(Focused(), "cbAktietype");

    // A sale's count changed: the holding began before 19-05-1993, so the sale information
    // opens on the share with its first date and the main-shareholder mark of its latest
    // movement.
    Choose(dlg.cbBevType, QStringLiteral("Salg"));
    Type(dlg.dePDato, QStringLiteral("01052009"));
    Type(dlg.pbAntal, QStringLiteral("4"));
    Tab(dlg);
    ASSERT_EQ(runner.shown.size(), 1u);
    const auto& r = std::get<TShareSaleInfoRequest>(runner.shown[0]);
    EXPECT_EQ(r.Obj, &a);
    EXPECT_EQ(r.Caption, "Værdipapirer - yderligere oplysninger ved salg");
    EXPECT_EQ(r.FirstDate, Day(1990, 5, 2, 9, 30));
    EXPECT_TRUE(r.MainShareholder);
    // Unchanged, it stays shut; "..." opens it whenever.
    Type(dlg.pbAntal, QStringLiteral("4"));
    Tab(dlg);
    EXPECT_EQ(runner.shown.size(), 1u);
    QTest::mouseClick(dlg.bNomBelob, Qt::LeftButton);
    EXPECT_EQ(runner.shown.size(), 2u);

    // A split locks the share type: Ctrl+T then leaves the focus where it is.
    Choose(dlg.cbBevType, QStringLiteral("Aktiesplit"));
    QTest::keyClick(&dlg, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(Focused(), "cbBevType");
}

TEST_F(Movements, AnImpossibleDateIsRefusedOnce) {
    // Left with Tab, or with OK clicked while the date field has the focus: one message, and
    // the focus back on the date.
    for (const bool byOk : {false, true}) {
        SCOPED_TRACE(byOk ? "OK" : "Tab");
        messages.Messages.clear();
        ShareA();
        auto movement = TBusinessObj::Create<TBevagelseAktie>(customer->FindAktie(kMoveIsinA));
        TfKSAktie dlg;
        Show(dlg, *customer->AktieList, *movement);
        Type(dlg.dePDato, QStringLiteral("31022009"));
        if (byOk)
            QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
        else
            QTest::keyClick(dlg.dePDato, Qt::Key_Tab);
        Settle(dlg);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Datoen er ugyldig"});
        EXPECT_EQ(Focused(), "dePDato");
        EXPECT_TRUE(dlg.isVisible());
        dlg.dePDato->SetDate(0);
        QTest::keyClick(&dlg, Qt::Key_Escape);
    }
}

// Enter in the field typed in last finishes that field where it stands, as leaving it would
// (a date with a two-digit year completed, the count's exit opening the sale information with the
// focus still in the count), then OK's checks store and close; an unknown ISIN opens the share's
// dialog and the movement dialog stays open in the ISIN field.
TEST_F(Movements, EnterFinishesTheFieldTypedInWhereItStands) {
    TAktie& a = testing::ShareOf(*customer, kMoveIsinA)
                    .Navn("Danske Bank")
                    .Bev(0, Day(1990, 5, 2, 9, 30), 10)
                    .Kurs(150);
    std::string focusedThen;
    struct Case {
        const char* what;
        TAktie* paper;
        // Typed last: the field that then has the focus and gets the Enter.
        std::function<void(TfKSAktie&)> type;
        std::function<void(TfKSAktie&, const TBevagelseAktie&)> check;
    } cases[] = {
        {"a purchase, the date typed last", &a,
         [](TfKSAktie& d) {
             Type(d.pbAntal, QStringLiteral("3"));
             Type(d.pbKurs, QStringLiteral("160"));
             Type(d.dePDato, QStringLiteral("040509"));
         },
         [](TfKSAktie& d, const TBevagelseAktie& m) {
             EXPECT_EQ(d.result(), mrOk);
             EXPECT_EQ(m.Dato, Day(2009, 5, 4));
             EXPECT_EQ(m.AntalStyk, 3);
             EXPECT_EQ(m.Kurs, 160);
         }},
        {"a sale, the count typed last", &a,
         [this, &focusedThen](TfKSAktie& d) {
             Choose(d.cbBevType, QStringLiteral("Salg"));
             Type(d.dePDato, QStringLiteral("01052009"));
             Type(d.pbKurs, QStringLiteral("170"));
             Type(d.pbAntal, QStringLiteral("4"));
             runner.steps.push_back([&focusedThen](const TShareSaleInfoRequest&) {
                 focusedThen = Focused();
                 return Report(mrOk);
             });
         },
         [this, &focusedThen](TfKSAktie& d, const TBevagelseAktie& m) {
             EXPECT_EQ(runner.shown.size(), 1u);
             EXPECT_EQ(focusedThen, "pbAntal");
             EXPECT_EQ(d.result(), mrOk);
             EXPECT_EQ(m.AntalStyk, -4);
             EXPECT_EQ(m.PostType, ptSalg);
         }},
        {"an unknown ISIN typed last", nullptr,
         [this](TfKSAktie& d) {
             runner.steps.push_back([](const TPaperRequest&) { return Report(mrCancel); });
             Type(d.cbIsinkode, QString::fromStdString(kMoveIsinNew));
         },
         [this](TfKSAktie& d, const TBevagelseAktie& m) {
             ASSERT_EQ(runner.shown.size(), 1u);
             EXPECT_EQ(std::get<TPaperRequest>(runner.shown[0]).Dialog, TDataDialog::Share);
             EXPECT_TRUE(d.isVisible());
             EXPECT_EQ(Focused(), "cbIsinkode");
             EXPECT_EQ(m.Owner(), nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runner.shown.clear();
        runner.steps.clear();
        messages.Messages.clear();
        auto movement = TBusinessObj::Create<TBevagelseAktie>(c.paper);
        TfKSAktie dlg;
        Show(dlg, *customer->AktieList, *movement);
        c.type(dlg);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Settle(dlg);
        c.check(dlg, *movement);
        EXPECT_TRUE(messages.Messages.empty()) << messages.Texts().front();
        dlg.hide();
    }
}

TEST_F(Movements, TheTableRowsOpenTheDialogs) {
    ShareA();
    DataDialogTable table;
    RegisterMovementDialogs(table);
    auto movement = TBusinessObj::Create<TBevagelseAktie>(nullptr);
    TMovementRequest request;
    request.Obj = movement.get();
    request.AssignMode = 1;
    request.Caption = "Aktier - køb og salg m.v. (indsæt bevægelse)";
    request.Papers = customer->AktieList.get();
    QString seen;
    OnNextModal([&seen](QWidget* w) {
        seen = w->objectName() + "|" + w->windowTitle();
        static_cast<QDialog*>(w)->reject();
    });
    EXPECT_EQ(table.Run(request).ModalResult, mrCancel);
    EXPECT_EQ(seen, QStringLiteral("fKSAktie|Aktier - køb og salg m.v. (indsæt bevægelse)"));

    auto bondMovement = TBusinessObj::Create<TBevagelseObligation>(nullptr);
    request.Dialog = TDataDialog::BondMovement;
    request.Obj = bondMovement.get();
    request.Caption = "Obligationer - køb og salg m.v. (indsæt bevægelse)";
    request.Papers = customer->ObligationList.get();
    OnNextModal([&seen](QWidget* w) {
        seen = w->objectName();
        static_cast<QDialog*>(w)->reject();
    });
    EXPECT_EQ(table.Run(request).ModalResult, mrCancel);
    EXPECT_EQ(seen, QStringLiteral("fKSObl"));
}

// ---- The bond movement dialog ----

struct BondMovements : Movements {
    // No message and no failed calculation was shown.
    void ExpectNoBox() const {
        EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
        EXPECT_TRUE(messages.CalcErrors.empty()) << messages.CalcErrors.front();
    }
    TObligation& Bond(double first) {
        TObligation& b = testing::BondOf(*customer, kMoveIsinBond)
                             .Navn("Realkredit 4 %")
                             .Terminsdato(Day(1900, 1, 1))
                             .Bev(0, first, 25000)
                             .Valoerdato(first + 2)
                             .Kurs(99);
        b.RenteSats = 4;
        return b;
    }
};

TEST_F(BondMovements, AccruedInterestManualOrComputed) {
    TObligation& bond = Bond(Day(2009, 2, 1));
    calc.Handelsrente = 321.5;
    auto manual = TBusinessObj::Create<TBevagelseObligation>(&bond);
    manual->HandelsrenteManuel = 1;
    manual->Handelsrente = 123;
    {
        TfKSObl dlg;
        Show(dlg, *customer->ObligationList, *manual);
        EXPECT_TRUE(dlg.cbHandelsrente->isChecked());
        EXPECT_TRUE(dlg.PanelHandelsrente->isEnabled());
        Type(dlg.pbNominel, QStringLiteral("1000"));
        Tab(dlg);
        EXPECT_EQ(dlg.pbHandelsrente->Value(), 123);
        EXPECT_TRUE(calc.Calls.empty());
        SaveShot(&dlg, QStringLiteral("ksobl"));
        dlg.hide();
    }
    auto computed = TBusinessObj::Create<TBevagelseObligation>(&bond);
    TfKSObl dlg;
    Show(dlg, *customer->ObligationList, *computed);
    EXPECT_FALSE(dlg.PanelHandelsrente->isEnabled());
    Type(dlg.deHandelsDato, QStringLiteral("10032009"));
    Type(dlg.pbTime, QStringLiteral("1030"));
    Type(dlg.deValoerDato, QStringLiteral("12032009"));
    Type(dlg.pbNominel, QStringLiteral("1000"));
    Tab(dlg);
    ASSERT_FALSE(calc.Calls.empty());
    const double valoer = Day(2009, 3, 12) + (10 * 60 + 30) / 1440.0;
    EXPECT_NE(calc.Calls.back().find("," + lyro::testing::FixedPointText(valoer) + ",1000.000000)"),
              std::string::npos)
        << calc.Calls.back();
    EXPECT_EQ(dlg.pbHandelsrente->Value(), 321.5);
    // Ticking keeps the value for typing; clearing computes again.
    testing::ClickIndicator(dlg.cbHandelsrente);
    EXPECT_TRUE(dlg.PanelHandelsrente->isEnabled());
    EXPECT_EQ(Focused(), "pbHandelsrente");
    const std::size_t calls = calc.Calls.size();
    testing::ClickIndicator(dlg.cbHandelsrente);
    EXPECT_FALSE(dlg.PanelHandelsrente->isEnabled());
    EXPECT_EQ(calc.Calls.size(), calls + 1);
}

// A trade or value date the calculation cannot handle (before 01-01-1900; 31-12-1899 parses as
// a date) is refused where it is typed: leaving the field by Tab says so once and keeps the
// focus there; OK with the date left in it stores nothing. 01-01-1900 passes the field.
TEST_F(BondMovements, ADateBeforeTheCalculationsFirstDayIsRefusedWhereItIsTyped) {
    TObligation& bond = Bond(Day(2009, 2, 1));
    const struct {
        const char* field;
        const char* shown;
    } fields[] = {{"deHandelsDato", "Dato kan tidligst være 01-01-1900."},
                  {"deValoerDato", "Valørdato kan tidligst være 01-01-1900."}};
    for (const auto& f : fields) {
        for (const bool byOk : {false, true}) {
            SCOPED_TRACE(std::string(f.field) + (byOk ? ", OK" : ", Tab"));
            auto movement = TBusinessObj::Create<TBevagelseObligation>(&bond);
            const int count = bond.BevagelseCount(2);
            TfKSObl dlg;
            Show(dlg, *customer->ObligationList, *movement);
            auto* date = dlg.findChild<app::TDateEd*>(QString::fromLatin1(f.field));
            ASSERT_NE(date, nullptr);
            messages.Messages.clear();
            Type(date, QStringLiteral("31121899"));
            if (byOk)
                QTest::keyClick(&dlg, Qt::Key_Return);
            else
                QTest::keyClick(date, Qt::Key_Tab);
            Settle(dlg);
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{f.shown});
            EXPECT_EQ(Focused(), f.field);
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_EQ(bond.BevagelseCount(2), count);

            messages.Messages.clear();
            Type(date, QStringLiteral("01011900"));
            QTest::keyClick(date, Qt::Key_Tab);
            Settle(dlg);
            EXPECT_TRUE(messages.Texts().empty());
            EXPECT_NE(Focused(), f.field);
            QTest::keyClick(&dlg, Qt::Key_Escape);
            Settle(dlg);
        }
    }
}

// A trade date the field refuses (before 01-01-1900) is not copied into the empty value date:
// corrected, the trade date is copied and stored as the value date.
TEST_F(BondMovements, ARefusedTradeDateIsNotCopiedIntoTheValueDate) {
    TObligation& bond = Bond(Day(2009, 2, 1));
    auto movement = TBusinessObj::Create<TBevagelseObligation>(&bond);
    TfKSObl dlg;
    Show(dlg, *customer->ObligationList, *movement);
    messages.Messages.clear();
    Type(dlg.deHandelsDato, QStringLiteral("31121899"));
    EXPECT_EQ(dlg.deValoerDato->Date(), 0) << dlg.deValoerDato->displayText().toStdString();
    QTest::keyClick(dlg.deHandelsDato, Qt::Key_Tab);
    Settle(dlg);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Dato kan tidligst være 01-01-1900."});
    EXPECT_EQ(Focused(), "deHandelsDato");
    EXPECT_EQ(dlg.deValoerDato->Date(), 0);
    Type(dlg.deHandelsDato, QStringLiteral("10032009"));
    Tab(dlg);
    EXPECT_EQ(dlg.deValoerDato->displayText(), QStringLiteral("10-03-2009"));
    Type(dlg.pbNominel, QStringLiteral("5000"));
    Type(dlg.pbKurs, QStringLiteral("99"));
    Tab(dlg);
    QTest::keyClick(&dlg, Qt::Key_Return);
    Settle(dlg);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(movement->Valoerdato, Day(2009, 3, 10));
}

// The operator's keys: 31121899 typed into the trade date and Tab, refused; Home and 01042009
// typed over it. On the way the field holds 01-04-2899, a valid date, which is no date the
// operator typed: the value date gets the trade date only when the field is left with it
// finished, 01-04-2009, and so does the stored movement, without the warning of a value date
// far after the trade date.
TEST_F(BondMovements, ATradeDateTypedOverByKeysGivesTheValueDateOnlyWhenFinished) {
    TObligation& bond = Bond(Day(2009, 2, 1));
    const int count = bond.BevagelseCount(2);
    auto movement = TBusinessObj::Create<TBevagelseObligation>(&bond);
    TfKSObl dlg;
    Show(dlg, *customer->ObligationList, *movement);
    messages.Messages.clear();
    dlg.pbBilagsnr->setFocus(Qt::TabFocusReason);
    Tab(dlg);
    ASSERT_EQ(Focused(), "deHandelsDato");
    QTest::keyClicks(dlg.deHandelsDato, QStringLiteral("31121899"));
    Tab(dlg);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Dato kan tidligst være 01-01-1900."});
    ASSERT_EQ(Focused(), "deHandelsDato");
    EXPECT_TRUE(dlg.deValoerDato->IsEmptyText()) << dlg.deValoerDato->displayText().toStdString();

    // Typed over from the start; each text the field passes through leaves the value date empty.
    QTest::keyClick(dlg.deHandelsDato, Qt::Key_Home);
    std::vector<QString> passed;
    for (const QChar digit : QStringLiteral("01042009")) {
        QTest::keyClicks(dlg.deHandelsDato, QString(digit));
        passed.push_back(dlg.deHandelsDato->displayText());
        EXPECT_EQ(dlg.deValoerDato->Date(), 0)
            << dlg.deHandelsDato->displayText().toStdString() << " gave "
            << dlg.deValoerDato->displayText().toStdString();
    }
    // The date passed through on the way.
    EXPECT_NE(std::find(passed.begin(), passed.end(), QStringLiteral("01-04-2899")), passed.end());
    EXPECT_EQ(dlg.deHandelsDato->displayText(), QStringLiteral("01-04-2009"));
    Tab(dlg);
    EXPECT_EQ(Focused(), "pbTime");
    EXPECT_EQ(dlg.deValoerDato->displayText(), QStringLiteral("01-04-2009"));
    Type(dlg.pbNominel, QStringLiteral("5000"));
    Type(dlg.pbKurs, QStringLiteral("99"));
    Tab(dlg);
    SaveShot(&dlg, QStringLiteral("fKSObl_dates_typed_over"));
    messages.Messages.clear();
    QTest::keyClick(&dlg, Qt::Key_Return);
    Settle(dlg);
    EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(std::floor(movement->Dato), Day(2009, 4, 1));
    EXPECT_EQ(movement->Valoerdato, Day(2009, 4, 1));
    EXPECT_EQ(bond.BevagelseCount(2), count);  // the host adds it
}

// Enter in the trade date finishes it as leaving does: the value date gets the date typed,
// completed ("010409" is 01-04-2009).
TEST_F(BondMovements, EnterInTheTradeDateGivesTheValueDate) {
    TObligation& bond = Bond(Day(2009, 2, 1));
    auto movement = TBusinessObj::Create<TBevagelseObligation>(&bond);
    TfKSObl dlg;
    Show(dlg, *customer->ObligationList, *movement);
    Type(dlg.pbNominel, QStringLiteral("5000"));
    Type(dlg.pbKurs, QStringLiteral("99"));
    Type(dlg.deHandelsDato, QStringLiteral("010409"));
    EXPECT_EQ(dlg.deValoerDato->Date(), 0);
    messages.Messages.clear();
    QTest::keyClick(dlg.deHandelsDato, Qt::Key_Return);
    Settle(dlg);
    EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(std::floor(movement->Dato), Day(2009, 4, 1));
    EXPECT_EQ(movement->Valoerdato, Day(2009, 4, 1));
}

// OK clicked with the mouse right after the trade date was typed: the click leaves the field,
// and the value date gets the date before anything is stored.
TEST_F(BondMovements, OkClickedAfterTheTradeDateGivesTheValueDate) {
    TObligation& bond = Bond(Day(2009, 2, 1));
    auto movement = TBusinessObj::Create<TBevagelseObligation>(&bond);
    TfKSObl dlg;
    Show(dlg, *customer->ObligationList, *movement);
    Type(dlg.pbNominel, QStringLiteral("5000"));
    Type(dlg.pbKurs, QStringLiteral("99"));
    Type(dlg.deHandelsDato, QStringLiteral("010409"));
    messages.Messages.clear();
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    Settle(dlg);
    EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(std::floor(movement->Dato), Day(2009, 4, 1));
    EXPECT_EQ(movement->Valoerdato, Day(2009, 4, 1));
}

TEST_F(BondMovements, SignValueDateAndSettlement) {
    TObligation& bond = Bond(Day(2009, 2, 1));
    auto sale = TBusinessObj::Create<TBevagelseObligation>(&bond);
    sale->NominelBelob = -5000;
    sale->PostType = ptKob;  // the sign counts, not the stored byte
    TfKSObl dlg;
    Show(dlg, *customer->ObligationList, *sale);
    EXPECT_EQ(dlg.cbBevType->currentText(), QStringLiteral("Salg/udtrækning"));
    EXPECT_EQ(dlg.pbNominel->Value(), 5000);
    EXPECT_TRUE(dlg.bNomBelob->isEnabled());

    // The value date gets the trade date typed while it is empty, once the trade date is left,
    // not once it is set.
    Type(dlg.deHandelsDato, QStringLiteral("10032009"));
    EXPECT_EQ(dlg.deValoerDato->Date(), 0);
    Tab(dlg);
    EXPECT_EQ(dlg.deValoerDato->displayText(), QStringLiteral("10-03-2009"));
    Type(dlg.deValoerDato, QStringLiteral("13032009"));
    Type(dlg.deHandelsDato, QStringLiteral("11032009"));
    Tab(dlg);
    EXPECT_EQ(dlg.deValoerDato->displayText(), QStringLiteral("13-03-2009"));

    // 100.000 at 101,5, index 100, rate 100, costs 25.
    Choose(dlg.cbBevType, QStringLiteral("Køb"));
    Type(dlg.pbNominel, QStringLiteral("100000"));
    Type(dlg.pbKurs, QStringLiteral("101,5"));
    Type(dlg.pbOmkostninger, QStringLiteral("25"));
    Tab(dlg);
    EXPECT_EQ(dlg.pbSubtotal->Value(), 101525);
    Choose(dlg.cbBevType, QStringLiteral("Salg/udtrækning"));
    EXPECT_EQ(dlg.pbSubtotal->Value(), 101475);
    Type(dlg.pbIndex, QStringLiteral("0"));
    Type(dlg.pbKurs, QStringLiteral("50"));
    Tab(dlg);
    EXPECT_EQ(dlg.pbSubtotal->Value(), 101475);  // index 0 leaves the field
}

// The accrued interest as an operator types a new purchase, with the calculation library
// itself: the amounts first and the dates after them, Tab between the fields and OK at the end,
// shows no box (leaving an amount while the value date is empty computes nothing) and stores the
// interest of the dates, the very figure the dialog gives with the dates typed first. The value
// date is typed, or taken from the trade date.
TEST_F(BondMovements, TheAccruedInterestFollowsTheDatesWhateverIsTypedFirst) {
    TCallDll dll(LinkedRO2009Api());
    ScopedCallDll dllInstalled(dll);
    TObligation& bond = Bond(Day(2009, 2, 1));
    // 5.000 at 4 % a year from the term 1 January: 68 days to 10 March, 70 to 12 March.
    const struct {
        const char* valueDate;
        double interest;
    } cases[] = {{"", -37.26}, {"12032009", -38.36}};
    for (const auto& c : cases) {
        double shown[2] = {};
        for (const bool amountsFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.valueDate) + (amountsFirst ? ", amounts first" : ""));
            auto movement = TBusinessObj::Create<TBevagelseObligation>(&bond);
            TfKSObl dlg;
            Show(dlg, *customer->ObligationList, *movement);
            messages.Messages.clear();
            messages.CalcErrors.clear();
            const auto amounts = [&] {
                Type(dlg.pbNominel, QStringLiteral("5000"));
                Tab(dlg);
                Type(dlg.pbKurs, QStringLiteral("99"));
                Tab(dlg);
            };
            if (amountsFirst) amounts();
            Type(dlg.deHandelsDato, QStringLiteral("10032009"));
            Tab(dlg);
            if (*c.valueDate != 0) {
                Type(dlg.deValoerDato, QString::fromLatin1(c.valueDate));
                Tab(dlg);
            }
            if (!amountsFirst) amounts();
            ExpectNoBox();
            shown[amountsFirst] = dlg.pbHandelsrente->Value();
            EXPECT_EQ(shown[amountsFirst], c.interest);
            QTest::keyClick(&dlg, Qt::Key_Return);
            Settle(dlg);
            ExpectNoBox();
            ASSERT_EQ(dlg.result(), mrOk);
            EXPECT_EQ(movement->Handelsrente, shown[amountsFirst]);
            EXPECT_EQ(movement->HandelsrenteManuel, 0);
        }
        EXPECT_EQ(shown[true], shown[false]);
    }
}

// The value date typed over last and left by the click on OK: the interest stored is that of
// the value date typed, which the dialog shows.
TEST_F(BondMovements, AValueDateLeftByOkGivesTheStoredInterest) {
    TCallDll dll(LinkedRO2009Api());
    ScopedCallDll dllInstalled(dll);
    TObligation& bond = Bond(Day(2009, 2, 1));
    auto movement = TBusinessObj::Create<TBevagelseObligation>(&bond);
    TfKSObl dlg;
    Show(dlg, *customer->ObligationList, *movement);
    messages.Messages.clear();
    messages.CalcErrors.clear();
    Type(dlg.deHandelsDato, QStringLiteral("10032009"));
    Tab(dlg);
    Type(dlg.pbNominel, QStringLiteral("5000"));
    Tab(dlg);
    Type(dlg.pbKurs, QStringLiteral("99"));
    Tab(dlg);
    EXPECT_EQ(dlg.pbHandelsrente->Value(), -37.26);
    Type(dlg.deValoerDato, QStringLiteral("12032009"));
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    Settle(dlg);
    ExpectNoBox();
    ASSERT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(movement->Valoerdato, Day(2009, 3, 12));
    EXPECT_EQ(movement->Handelsrente, -38.36);
    EXPECT_EQ(dlg.pbHandelsrente->Value(), -38.36);
}

// Another bond chosen after the amounts and dates: the interest shown and stored is that of
// the bond chosen, at its rate.
TEST_F(BondMovements, AnotherBondChosenGivesItsInterest) {
    TCallDll dll(LinkedRO2009Api());
    ScopedCallDll dllInstalled(dll);
    TObligation& bond = Bond(Day(2009, 2, 1));
    const std::string otherIsin = "DK0009922320";
    TObligation& other =
        testing::BondOf(*customer, otherIsin).Navn("Stat 8 %").Terminsdato(Day(1900, 1, 1));
    other.RenteSats = 8;
    auto movement = TBusinessObj::Create<TBevagelseObligation>(&bond);
    TfKSObl dlg;
    Show(dlg, *customer->ObligationList, *movement);
    messages.Messages.clear();
    messages.CalcErrors.clear();
    Type(dlg.deHandelsDato, QStringLiteral("10032009"));
    Tab(dlg);
    Type(dlg.pbNominel, QStringLiteral("5000"));
    Tab(dlg);
    Type(dlg.pbKurs, QStringLiteral("99"));
    Tab(dlg);
    EXPECT_EQ(dlg.pbHandelsrente->Value(), -37.26);
    Type(dlg.cbIsinkode, QString::fromStdString(otherIsin));
    Tab(dlg);
    EXPECT_EQ(dlg.pbHandelsrente->Value(), -74.52);
    QTest::keyClick(&dlg, Qt::Key_Return);
    Settle(dlg);
    ExpectNoBox();
    ASSERT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(dlg.Report(mrOk).ChosenIsin, otherIsin);
    EXPECT_EQ(movement->Handelsrente, -74.52);
}

TEST_F(BondMovements, SaleInformationByTaxationAndFirstDate) {
    struct Case {
        std::uint8_t taxation;
        double first;
        bool borrowed;
        bool n97, n92, n90;
    } cases[] = {
        {bPerson, Day(1997, 3, 15), false, true, false, false},
        {bPerson, Day(1992, 1, 10), true, true, true, false},
        {bSelskab, Day(1990, 12, 27), false, false, false, true},
    };
    for (const Case& c : cases) {
        customer = testing::CustomerBuilder().Build();
        customer->Beskatning = c.taxation;
        TObligation& bond = Bond(c.first);
        bond.LaanMidler = c.borrowed ? 1 : 0;
        runner.shown.clear();
        auto sale = TBusinessObj::Create<TBevagelseObligation>(&bond);
        sale->NominelBelob = -1000;
        TfKSObl dlg;
        Show(dlg, *customer->ObligationList, *sale);
        Type(dlg.pbNominel, QStringLiteral("2000"));
        Tab(dlg);
        ASSERT_EQ(runner.shown.size(), 1u);
        const auto& r = std::get<TBondSaleInfoRequest>(runner.shown[0]);
        EXPECT_EQ(r.Obj, &bond);
        EXPECT_EQ(r.Caption, "Obligationer - yderligere oplysninger ved salg");
        EXPECT_EQ(r.Need311297, c.n97);
        EXPECT_EQ(r.Need160692, c.n92);
        EXPECT_EQ(r.Need311290, c.n90);
        dlg.hide();
    }
    // A company that bought in 1997 needs nothing; "..." says so.
    customer = testing::CustomerBuilder().Build();
    customer->Beskatning = bSelskab;
    TObligation& bond = Bond(Day(1997, 3, 15));
    runner.shown.clear();
    auto sale = TBusinessObj::Create<TBevagelseObligation>(&bond);
    sale->NominelBelob = -1000;
    TfKSObl dlg;
    Show(dlg, *customer->ObligationList, *sale);
    QTest::mouseClick(dlg.bNomBelob, Qt::LeftButton);
    Settle(dlg);
    EXPECT_TRUE(runner.shown.empty());
    ASSERT_FALSE(messages.Messages.empty());
    EXPECT_EQ(messages.Messages.back().Text,
              "Ingen af de eksisterende bevægelser kræver ekstra oplysninger.");
}

TEST_F(BondMovements, NyGoesThroughTheCloseQuestion) {
    TObligation& bond = Bond(Day(2009, 2, 1));
    auto movement = TBusinessObj::Create<TBevagelseObligation>(&bond);
    TfKSObl dlg;
    Show(dlg, *customer->ObligationList, *movement);
    Type(dlg.deHandelsDato, QStringLiteral("01032009"));
    Type(dlg.pbNominel, QStringLiteral("5000"));
    Type(dlg.pbKurs, QStringLiteral("99"));
    Tab(dlg);
    EXPECT_EQ(dlg.deValoerDato->displayText(), QStringLiteral("01-03-2009"));
    // The save question is answered Ja: stored, validated, closed with "Ny".
    messages.Script({mrYes});
    QTest::mouseClick(dlg.bNy, Qt::LeftButton);
    Settle(dlg);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), mrNy);
    ASSERT_FALSE(messages.Messages.empty());
    EXPECT_EQ(messages.Messages.back().Text, app::kSaveQuestion);
    EXPECT_EQ(movement->NominelBelob, 5000);
    EXPECT_EQ(movement->Valoerdato, Day(2009, 3, 1));
    const TMovementReport report = dlg.Report(dlg.result());
    EXPECT_EQ(report.ChosenIsin, kMoveIsinBond);
    EXPECT_TRUE(report.RecalcInterest);
}

TEST_F(BondMovements, RecalcInterestOnlyForNominalOrMoment) {
    TObligation& bond = Bond(Day(2009, 2, 1));
    TBevagelseObligation& m = *bond.GetBevagelse(0);
    struct Case {
        const char* field;
        const char* text;
        bool recalc;
    } cases[] = {{"pbKurs", "98", false},
                 {"pbNominel", "30000", true},
                 {"pbTime", "1100", true},
                 {"pbOmkostninger", "10", false}};
    for (const Case& c : cases) {
        TfKSObl dlg;
        Show(dlg, *customer->ObligationList, m, true);
        Type(dlg.findChild<QWidget*>(QString::fromLatin1(c.field)), QString::fromLatin1(c.text));
        QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
        Settle(dlg);
        ASSERT_EQ(dlg.result(), mrOk)
            << c.field << (messages.Messages.empty() ? "" : messages.Texts().back());
        EXPECT_EQ(dlg.Report(dlg.result()).RecalcInterest, c.recalc) << c.field;
    }
}

// Enter and Escape finish the field typed in last where it stands. Enter stores it. Escape asks
// whether to save the change typed: Annuller keeps the dialog open with the focus still in the
// field, Nej closes without storing. A value date that is no date is emptied on the way to
// Annuller without an error.
TEST_F(BondMovements, EnterAndEscapeFinishTheFieldTypedInWhereItStands) {
    TObligation& bond = Bond(Day(2009, 2, 1));
    TBevagelseObligation& m = *bond.GetBevagelse(0);
    const double valoer = m.Valoerdato;
    // The key pressed in the field typed in last (a save question answered `answers`); what
    // was shown then.
    auto press = [this](TfKSObl& dlg, QWidget* field, Qt::Key key,
                        std::initializer_list<int> answers) {
        messages.Messages.clear();
        messages.Script(answers);
        QTest::keyClick(field, key);
        Settle(dlg);
        return messages.Texts();
    };
    const std::vector<std::string> asked{app::kSaveQuestion};
    {
        SCOPED_TRACE("Enter");
        TfKSObl dlg;
        Show(dlg, *customer->ObligationList, m, true);
        Type(dlg.pbNominel, QStringLiteral("30000"));
        EXPECT_TRUE(press(dlg, dlg.pbNominel, Qt::Key_Return, {}).empty());
        EXPECT_EQ(dlg.result(), mrOk);
        EXPECT_EQ(m.NominelBelob, 30000);
        EXPECT_TRUE(dlg.Report(dlg.result()).RecalcInterest);
    }
    {
        SCOPED_TRACE("Escape");
        TfKSObl dlg;
        Show(dlg, *customer->ObligationList, m, true);
        Type(dlg.pbNominel, QStringLiteral("40000"));
        EXPECT_EQ(press(dlg, dlg.pbNominel, Qt::Key_Escape, {mrCancel}), asked);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(Focused(), "pbNominel");
        EXPECT_EQ(dlg.pbNominel->Value(), 40000);
        EXPECT_EQ(press(dlg, dlg.pbNominel, Qt::Key_Escape, {mrNo}), asked);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), mrCancel);
        EXPECT_EQ(m.NominelBelob, 30000);
    }
    {
        SCOPED_TRACE("Escape from a value date that is no date");
        TfKSObl dlg;
        Show(dlg, *customer->ObligationList, m, true);
        Type(dlg.deValoerDato, QStringLiteral("31022009"));
        EXPECT_EQ(press(dlg, dlg.deValoerDato, Qt::Key_Escape, {mrNo}), asked);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(m.Valoerdato, valoer);
    }
}

// A stored bond movement shows and stores its own fields; an empty value date stays empty
// although filling the trade date copies it into an empty value date.
TEST_F(BondMovements, AStoredMovementShowsAndKeepsItsOwnFields) {
    TObligation& bond = Bond(Day(2009, 2, 1));
    auto movement = TBusinessObj::Create<TBevagelseObligation>(&bond);
    TBevagelseObligation& m = *movement;
    m.Dato = Day(2009, 5, 4, 9, 30);
    m.Valoerdato = 0;
    m.Bilagnr = "B9";
    m.Valuta->ValutaKode = "EUR";
    m.Valuta->ValutaKurs = 744.5;
    m.NominelBelob = -2000;
    m.Indeks = 101.5;
    m.Kurs = 98.25;
    m.Omkostninger = 12;
    m.HandelsrenteManuel = 1;
    m.Handelsrente = 45.5;
    TfKSObl dlg;
    Show(dlg, *customer->ObligationList, m);
    EXPECT_EQ(dlg.deValoerDato->Date(), 0) << dlg.deValoerDato->text().toStdString();
    EXPECT_EQ(dlg.pbBilagsnr->text(), QStringLiteral("B9"));
    EXPECT_EQ(dlg.pbValuta->text(), QStringLiteral("EUR"));
    EXPECT_EQ(dlg.pbValKurs->Value(), 744.5);
    EXPECT_EQ(dlg.pbNominel->Value(), 2000);
    EXPECT_EQ(dlg.pbIndex->Value(), 101.5);
    EXPECT_EQ(dlg.pbKurs->Value(), 98.25);
    EXPECT_EQ(dlg.pbOmkostninger->Value(), 12);
    EXPECT_TRUE(dlg.cbHandelsrente->isChecked());
    EXPECT_EQ(dlg.pbHandelsrente->Value(), 45.5);
    EXPECT_FALSE(dlg.IsModified());
    dlg.ControlsToObj(m);
    EXPECT_EQ(m.Valoerdato, 0);
    EXPECT_EQ(m.Bilagnr, "B9");
    EXPECT_EQ(m.Valuta->ValutaKode, "EUR");
    EXPECT_EQ(m.Valuta->ValutaKurs, 744.5);
    EXPECT_EQ(m.NominelBelob, -2000);
    EXPECT_EQ(m.Indeks, 101.5);
    EXPECT_EQ(m.Kurs, 98.25);
    EXPECT_EQ(m.Omkostninger, 12);
    EXPECT_EQ(m.HandelsrenteManuel, 1);
    EXPECT_EQ(m.Handelsrente, 45.5);
}

}  // namespace
}  // namespace lyro::holdings

namespace lyro::holdings {
namespace {

// --- Every bound field ---

// The movement's own currency (each kind holds one).
TValuta& CurrencyOf(const TBevagelse& m) {
    if (const auto* share = dynamic_cast<const TBevagelseAktie*>(&m)) return *share->Valuta;
    return *dynamic_cast<const TBevagelseObligation&>(m).Valuta;
}

// Every field control of the movement dialogs, one row a control on the binding list: what the
// operator leaves in it and the field that must then hold it (for the controls filled by hand,
// the fields they give together with the rows before). Each dialog is shown on a stored
// movement whose fields differ from the rows' values; each row fills its control and the
// dialog stores: a binding dropped or bound to another field fails its row, and a binding with
// no row fails the dialog's count.
TEST_F(Movements, EveryBoundControlOfTheDialogsReachesItsField) {
    using Row = lyro::testing::BoundRow<TBevagelse>;
    const auto text = lyro::testing::FillText;
    const auto number = lyro::testing::FillNumber;
    const auto date = lyro::testing::FillDate;
    const auto tick = lyro::testing::FillTick;
    const auto item = [](std::string t) {
        return [t](QWidget* w) {
            auto* combo = dynamic_cast<QComboBox*>(w);
            const int i = combo->findText(QString::fromStdString(t));
            ASSERT_GE(i, 0) << t;
            combo->setCurrentIndex(i);
        };
    };
    const auto ofShare = [](std::function<bool(const TBevagelseAktie&)> test) {
        return
            [test](const TBevagelse& m) { return test(dynamic_cast<const TBevagelseAktie&>(m)); };
    };
    const auto ofBond = [](std::function<bool(const TBevagelseObligation&)> test) {
        return [test](const TBevagelse& m) {
            return test(dynamic_cast<const TBevagelseObligation&>(m));
        };
    };

    // Both kinds: owner, voucher, moment, costs, currency. Stored: person 1, "B7", 4 May 09:30,
    // costs 7, USD at 612,5.
    const std::vector<Row> common = {
        {"cbPerson", lyro::testing::FillIndex(1), [](const TBevagelse& m) { return m.Ejer == 1; }},
        {"pbBilagsnr", text("C9"), [](const TBevagelse& m) { return m.Bilagnr == "C9"; }},
        {nullptr, date(Day(2009, 6, 2)),
         [](const TBevagelse& m) { return m.Dato == Day(2009, 6, 2, 9, 30); }},
        {"pbTime", text("14:45"),
         [](const TBevagelse& m) { return m.Dato == Day(2009, 6, 2, 14, 45); }},
        {"pbOmkostninger", number(25), [](const TBevagelse& m) { return m.Omkostninger == 25; }},
        {"pbValuta", text("SEK"),
         [](const TBevagelse& m) { return CurrencyOf(m).ValutaKode == "SEK"; }},
        {"pbValKurs", number(80.5),
         [](const TBevagelse& m) { return CurrencyOf(m).ValutaKurs == 80.5; }},
    };
    std::vector<Row> shareRows = common;
    shareRows[2].control = "dePDato";
    shareRows[2].holds = ofShare([](const TBevagelseAktie& m) {
        return m.Dato == Day(2009, 6, 2, 9, 30) && m.DatoKopi == Day(2009, 6, 2);
    });
    shareRows.insert(
        shareRows.end(),
        {
            {"cbHovedaktionaer", tick(true),
             ofShare([](const TBevagelseAktie& m) { return m.Hovedaktionaer == asHovedAktienar; })},
            {"exStykStr", number(20),
             ofShare([](const TBevagelseAktie& m) { return m.Stykstoerrelse == 20; })},
            {"pbKurs", number(140),
             ofShare([](const TBevagelseAktie& m) { return m.Kurs == 140 && m.KursKopi == 140; })},
            {"cbAktietype", item(AktieTypeToStr(aktFondsAktie)),
             ofShare([](const TBevagelseAktie& m) { return m.Aktietype == aktFondsAktie; })},
            {"cbBevType", item(kPostSalg), ofShare([](const TBevagelseAktie& m) {
                 return m.PostType == ptSalg && m.AntalStyk == -10;
             })},
            // 30 sold of unit size 20 at the rate 80,5.
            {"pbAntal", number(30), ofShare([](const TBevagelseAktie& m) {
                 return m.AntalStyk == -30 && m.NominelBelob == ShareNominal(-30, 20, 80.5) &&
                        m.NominelKopi == m.NominelBelob;
             })},
        });
    std::vector<Row> bondRows = common;
    bondRows[2].control = "deHandelsDato";
    bondRows.insert(
        bondRows.end(),
        {
            {"deValoerDato", date(Day(2009, 6, 4)),
             ofBond([](const TBevagelseObligation& m) { return m.Valoerdato == Day(2009, 6, 4); })},
            {"pbIndex", number(105.5),
             ofBond([](const TBevagelseObligation& m) { return m.Indeks == 105.5; })},
            {"pbKurs", number(98.25),
             ofBond([](const TBevagelseObligation& m) { return m.Kurs == 98.25; })},
            {"cbHandelsrente", tick(true),
             ofBond([](const TBevagelseObligation& m) { return m.HandelsrenteManuel == 1; })},
            {"pbHandelsrente", number(321.5),
             ofBond([](const TBevagelseObligation& m) { return m.Handelsrente == 321.5; })},
            {"cbBevType", item(kPostSalgUdtraekning), ofBond([](const TBevagelseObligation& m) {
                 return m.NominelBelob == -2000 &&
                        m.PostType == PostTypeToInt(kPostSalgUdtraekning);
             })},
            {"pbNominel", number(5000),
             ofBond([](const TBevagelseObligation& m) { return m.NominelBelob == -5000; })},
        });

    // The controls an operator uses that no binding stores, with their reasons.
    const std::vector<lyro::testing::UnboundControl> unbound = {
        {"cbIsinkode",
         "chooses the paper the movement belongs to (made when unknown), not a "
         "field of the movement"},
        {"cbIsinnavn", "chooses the paper by its name, as cbIsinkode does"},
        {"pbSubtotal", "shows the settlement the form computes from the other fields; not stored"},
    };
    // Shows the dialog on the movement, then fills each row's control and stores.
    const auto run = [&](TfMovementDlg& dlg, TBusinessObjList& papers, TBevagelse& m,
                         const std::vector<Row>& rows,
                         const std::vector<lyro::testing::UnboundControl>& unbound,
                         const char* name) {
        SCOPED_TRACE(name);
        Show(dlg, papers, m, true);
        lyro::testing::FillEachBoundControl(dlg, m, rows, unbound);
    };
    const auto stored = [](TBevagelse& m) {
        m.Ejer = 0;
        m.Dato = Day(2009, 5, 4, 9, 30);
        m.Bilagnr = "B7";
        m.Omkostninger = 7;
        CurrencyOf(m).ValutaKode = "USD";
        CurrencyOf(m).ValutaKurs = 612.5;
    };
    ShareA();
    {
        auto movement = TBusinessObj::Create<TBevagelseAktie>(customer->FindAktie(kMoveIsinA));
        TBevagelseAktie& m = *movement;
        stored(m);
        m.Hovedaktionaer = asEjHovedAktionar;
        m.PostType = ptKob;
        m.AntalStyk = 10;
        m.Aktietype = aktAktie;
        m.Stykstoerrelse = 50;
        m.Kurs = 123;
        TfKSAktie dlg;
        run(dlg, *customer->AktieList, m, shareRows, unbound, "TfKSAktie");
    }
    {
        TObligation& bond = testing::BondOf(*customer, kMoveIsinBond).Navn("Realkredit 4 %");
        auto movement = TBusinessObj::Create<TBevagelseObligation>(&bond);
        TBevagelseObligation& m = *movement;
        stored(m);
        m.NominelBelob = 2000;
        m.Valoerdato = Day(2009, 5, 6);
        m.Indeks = 100;
        m.Kurs = 99;
        m.Handelsrente = 12;
        TfKSObl dlg;
        run(dlg, *customer->ObligationList, m, bondRows, unbound, "TfKSObl");
    }
}

// Tab from the first field walks every enabled control in reading order, the buttons last; a
// movement of each kind is then typed in by keys alone.
TEST_F(Movements, TabWalksTheShareDialogInReadingOrder) {
    ShareA();
    auto movement = TBusinessObj::Create<TBevagelseAktie>(customer->FindAktie(kMoveIsinA));
    TfKSAktie dlg;
    Show(dlg, *customer->AktieList, *movement, true);
    dlg.pbBilagsnr->setFocus(Qt::TabFocusReason);
    Settle(dlg);
    EXPECT_EQ(lyro::testing::TabChain(),
              (std::vector<std::string>{"pbBilagsnr", "dePDato", "pbTime", "pbValuta", "pbValKurs",
                                        "cbHovedaktionaer", "cbAktietype", "exStykStr", "cbBevType",
                                        "pbAntal", "pbKurs", "pbOmkostninger", "btnOK", "btnCancel",
                                        "btnHelp", "cbPerson"}));
    SaveShot(&dlg, QStringLiteral("fKSAktie_tab"));
}

TEST_F(BondMovements, TabWalksTheBondDialogInReadingOrder) {
    TObligation& bond = Bond(Day(2009, 2, 1));
    auto movement = TBusinessObj::Create<TBevagelseObligation>(&bond);
    TfKSObl dlg;
    Show(dlg, *customer->ObligationList, *movement, true);
    dlg.pbBilagsnr->setFocus(Qt::TabFocusReason);
    Settle(dlg);
    EXPECT_EQ(lyro::testing::TabChain(),
              (std::vector<std::string>{"pbBilagsnr", "deHandelsDato", "pbTime", "deValoerDato",
                                        "pbValuta", "pbValKurs", "cbBevType", "pbNominel",
                                        "pbIndex", "pbKurs", "pbOmkostninger", "cbHandelsrente",
                                        "btnOK", "btnCancel", "btnHelp", "cbPerson"}));
    SaveShot(&dlg, QStringLiteral("fKSObl_tab"));
}

}  // namespace
}  // namespace lyro::holdings
