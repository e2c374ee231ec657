// The annual data panel and the dividend dialog offscreen, used as a person would: a price typed
// into the share view reaches the annual record, the glyph and keys open a share, F1 by view,
// the 2001 line's button opens the real dividend dialog through the table of data dialogs, and
// the entry price and split views shown; the dividend dialog's closed fields, the 25 % fields
// opened and closed by their amounts, Annuller, and its Tab order both ways.
#include "holdings/ui/annualpanel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/core/screen.h"
#include "app/core/testing/recording_services.h"
#include "app/ui/controls.h"
#include "app/ui/testing/uitest.h"
#include "domain/aarligopl.h"
#include "domain/obligation.h"
#include "domain/testing/customer_builder.h"
#include "holdings/ui/dialogtable.h"
#include "holdings/ui/dividenddlg.h"
#include "holdings/ui/tableex.h"
#include "holdings/ui/tests/gridtyping.h"
#include "window/testing/recordingprompts.h"
#include "window/testing/typing.h"

namespace lyro::holdings {
namespace {

using lyro::testing::OnNextModal;
using lyro::testing::SaveShot;
using lyro::testing::Type;
using testing::Day;
using testing::ScriptedMessageService;

// The builder creates each share under its ISIN and A() finds share A again by the same constant,
// so the two must differ and be used in both places.
const std::string kAnnualIsinA = "DK0010274414";
const std::string kAnnualIsinB = "DK0060036994";

// Member order matters here. Each scoped guard is given the address of the member declared just
// before it, and C++ destroys members in reverse order, so both guards let go before the message
// service and the dialog table they point to disappear.
struct AnnualPanel : ::testing::Test {
    ScriptedMessageService messages;
    app::ScopedMessageService scopedMessages{&messages};
    DataDialogTable dialogs;
    ScopedPort<DialogRunner> scopedDialogs{&dialogs};
    std::unique_ptr<TKunde> customer = testing::CustomerBuilder().Build();

    // Registering after scopedDialogs was built works because the guard was given the table's
    // address: rows added later are found when a button in the grid asks for its dialog.
    AnnualPanel() { RegisterDividendDialogs(dialogs); }

    // Share A of person 1 with annual records 2001 and 2008; share B of person 1 without.
    void FillShares() {
        // The chain is read in order: each AarligUltimo starts a new annual record and the
        // AarligKurs after it prices that record. So 2001 with 180 becomes record 0 and 2008 with
        // 120.25 becomes record 1, the indexes the tests use.
        auto a = testing::ShareOf(*customer, kAnnualIsinA)
                     .Navn("Danske Bank")
                     .Noteret(nsNoteret)
                     .Bev(0, Day(2000, 3, 1), 10)
                     .Nominel(1000)
                     .AarligUltimo(2001)
                     .AarligKurs(180)
                     .AarligUltimo(2008)
                     .AarligKurs(120.25);
        // LastAarlig is the record added last, 2008. The 2001 record keeps no dividend amounts, so
        // what the first test later finds there came from the dialog.
        a.LastAarlig().UdbytteAI = 2500;
        a.LastAarlig().UdbytteSkat = 700;
        testing::ShareOf(*customer, kAnnualIsinB).Navn("Novo").Bev(0, Day(2004, 1, 1), 3);
    }
    // FillShares must have run first, since the share looked up is dereferenced straight away.
    TAktie& A() { return *customer->FindAktie(kAnnualIsinA); }
};

TEST_F(AnnualPanel, ShareViewAsAUserWorksIt) {
    FillShares();
    customer->HuskTabel = 1;
    TfTabEAO panel;
    panel.resize(900, 260);
    // The mode is given before the list is bound: 0 goes with the share list, 1 with the bond
    // list, as the next test shows.
    panel.setProperty("AnnualMode", 0);
    panel.SetBusinessObj(customer->AktieList.get(), 0, 0);
    panel.show();
    panel.ShowData();
    panel.activateWindow();
    // Focus and key strokes go to the active window, so the test stops here if the panel does not
    // become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    TOvcTableEx& grid = *panel.Grid();
    TTableManager& m = panel.Manager();
    ASSERT_EQ(m.LineCount(), 6);  // head; A, sub-head, 2001, 2008; B
    // Grid rows leave out the head, so line n is row n - 1 and six lines give five flags. Share A
    // and share B show, while A's sub-head and its two annual lines stay folded.
    EXPECT_EQ(testing::GridShownRows(grid), (std::vector<bool>{true, false, false, false, true}));
    EXPECT_EQ(grid.columnWidth(0), app::ScaleByDpi(100));
    EXPECT_EQ(grid.columnWidth(1), 20);

    // The glyph opens share A and remembers it for the annual table.
    testing::ClickGridCell(grid, 1, 0, 7, 7);
    EXPECT_EQ(testing::GridShownRows(grid), (std::vector<bool>{true, true, true, true, true}));
    EXPECT_EQ(A().GetExpanded(0, 1), 1);
    SaveShot(&panel, "fTabEAO_mode0");

    // A price typed into the 2008 line reaches the record at once.
    lyro::testing::TypeIntoGridCell(grid, 4, 2, "125,5", true);
    EXPECT_EQ(A().GetAarligOpl(1)->Kurs, 125.5);
    EXPECT_EQ(m.GetCellText(m.GetCell(4, 2)), "125,5000");
    EXPECT_TRUE(panel.CommitData(true, true));

    // F1 opens the view's help.
    lyro::testing::ScopedRecordingPrompts prompts;
    QTest::keyClick(&grid, Qt::Key_F1);
    // Comparing the whole vector also proves that one key press asked for help once.
    EXPECT_EQ(prompts.helped, std::vector<int>{1413});

    // The button of the 2001 line opens the dividend dialog; its amounts come back.
    bool seen = false;
    // The handler has to be in place before the click below: the modal dialog runs its own event
    // loop inside that click, which returns once the dialog is closed.
    OnNextModal([&](QWidget* w) {
        auto* dlg = dynamic_cast<TfUdbytte*>(w);
        // An ASSERT in a lambda leaves just the lambda. The flag set after it stays false in that
        // case, so the check of `seen` outside fails as well.
        ASSERT_NE(dlg, nullptr);
        seen = true;
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
        EXPECT_EQ(dlg->windowTitle().toStdString(), "Andel vedrørende 25% udbytteskat");
        Type(dlg->pbUdbytteAI, "300");
        // Leaving the field with 300 in it opens the matching 25 % field before the focus moves
        // on. Without that, Tab would pass over the closed field and the next check would fail.
        QTest::keyClick(dlg->pbUdbytteAI, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), dlg->pbUdbytteAI25);
        Type(dlg->pbUdbytteAI25, "100");
        // click() does not move the focus, so the 100 is still being edited when OK takes the
        // amounts.
        dlg->bnxOK->click();
    });
    grid.setFocus();
    grid.SetActiveCell(3, 1);
    // The offset of 8 pixels each way lands inside column 1, which is 20 pixels wide.
    testing::ClickGridCell(grid, 3, 1, 8, 8);
    EXPECT_TRUE(seen);
    EXPECT_EQ(A().GetAarligOpl(0)->UdbytteAI, 300);
    EXPECT_EQ(A().GetAarligOpl(0)->UdbytteAI25, 100);
    // Share A is no investment certificate in this test, so its KI amount stays zero.
    EXPECT_EQ(A().GetAarligOpl(0)->UdbytteKI, 0);
    EXPECT_EQ(m.GetCellText(m.GetCell(3, 7)), "300,00");
    // The sheet shown again puts the cell back where the user was.
    EXPECT_EQ(customer->HuskTab(kAnnualShareTablePos).CurRow, 3);
    // Cell (3, 1) was active when the dialog opened, and the update after it must not send the
    // user back to the top of the table.
    EXPECT_EQ(grid.ActiveRow(), 3);
    EXPECT_EQ(grid.ActiveCol(), 1);
}

// Every editable cell of an annual line typed straight into, as the operator types: the first
// key opens the editor and stays in the figure; Space ticks the check box.
TEST_F(AnnualPanel, EveryEditableColumnTakesWhatIsTypedStraightIn) {
    FillShares();
    A().Investeringsbevis = 1;  // every dividend column open
    testing::BondOf(*customer, "DK0009923138")
        .Terminsdato(Day(1900, 1, 1))
        .Bev(0, Day(2005, 1, 1), 1000)
        .PostType(ptKob)
        .Valoerdato(Day(2005, 1, 3))
        .Kurs(99)
        .AarligUltimo(2008)
        .AarligKurs(98);
    // Like share A above, the bond is marked before a panel is bound to it, so that its dividend
    // columns are open when the lines are built.
    customer->FindObligation("DK0009923138")->Investeringsbevis = 1;
    struct Cell {
        int col;
        const char* typed;  // nullptr: a check box ticked with Space
    };
    struct View {
        int mode;
        int line;  // the 2008 line once the paper is opened
        std::vector<Cell> cells;
    };
    // Within a view the typed figures all differ, so a value stored in the wrong field shows up in
    // the checks below.
    const View views[] = {
        {0,
         4,
         {{2, "300"},
          {3, "USD"},
          {4, "5,5"},
          {5, "10"},
          {6, nullptr},
          {7, "20"},
          {8, "30"},
          {9, "40"}}},
        {1, 3, {{2, "97,25"}, {3, "1,5"}, {4, "EUR"}, {5, "7,45"}, {6, "11"}, {7, "12"}}},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.mode);
        // Each view gets a new panel, but both work on the same customer.
        TfTabEAO panel;
        panel.resize(1000, 260);
        panel.setProperty("AnnualMode", v.mode);
        // The two lists are of different classes, and the conditional operator needs one common
        // type. Casting the first to the base class lets the second convert by itself.
        panel.SetBusinessObj(v.mode == 0 ? static_cast<TBusinessObj*>(customer->AktieList.get())
                                         : customer->ObligationList.get(),
                             0, 0);
        panel.show();
        panel.ShowData();
        panel.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
        TOvcTableEx& grid = *panel.Grid();
        TTableManager& m = panel.Manager();
        testing::ClickGridCell(grid, 1, 0, 7, 7);  // the paper opened
        for (const Cell& c : v.cells) {
            SCOPED_TRACE(c.col);
            // Checked first, so that a locked column is reported as such and not as an editor that
            // failed to open.
            ASSERT_TRUE(m.CellEditable(v.line, c.col));
            // A check box has no text editor, so this branch skips the typing and the editor
            // check. One Space takes EjerskabOver5Pct from 0 to 1.
            if (c.typed == nullptr) {
                grid.setFocus();
                grid.SetActiveCell(v.line, c.col);
                QTest::keyClick(&grid, Qt::Key_Space);
                continue;
            }
            lyro::testing::TypeIntoGridCell(grid, v.line, c.col, c.typed, true);
            // Return must have closed the editor, or the first key for the next cell would end up
            // in this one.
            EXPECT_FALSE(grid.Editing());
        }
        EXPECT_TRUE(panel.CommitData(true, true));
        if (v.mode == 0) {
            // Record 1 is the 2008 record, the line typed into. The bond's single record below is
            // index 0.
            const TAarligOplAktie& r = *A().GetAarligOpl(1);
            EXPECT_EQ(r.Kurs, 300);
            EXPECT_EQ(r.Valuta->ValutaKode, "USD");
            EXPECT_EQ(r.Valuta->ValutaKurs, 5.5);
            EXPECT_EQ(r.UdbytteKI, 10);
            EXPECT_EQ(r.EjerskabOver5Pct, 1);
            EXPECT_EQ(r.UdbytteAI, 20);
            EXPECT_EQ(r.UdbytteEjSkat, 30);
            EXPECT_EQ(r.UdbytteSkat, 40);
        } else {
            const TAarligOplObligation& r =
                *customer->FindObligation("DK0009923138")->GetAarligOpl(0);
            EXPECT_EQ(r.Kurs, 97.25);
            EXPECT_EQ(r.Indeks, 1.5);
            EXPECT_EQ(r.Valuta->ValutaKode, "EUR");
            EXPECT_EQ(r.Valuta->ValutaKurs, 7.45);
            EXPECT_EQ(r.UdbytteKI, 11);
            EXPECT_EQ(r.UdbytteEjSk, 12);
        }
        SaveShot(&panel, v.mode == 0 ? "fTabEAO_typed_shares" : "fTabEAO_typed_bonds");
    }
}

TEST_F(AnnualPanel, EntryPriceAndSplitViewsAsTheirHostsShowThem) {
    FillShares();
    customer->SlutDato = Day(2009, 12, 31);
    // The first period end, 31-12-1999, lies before share A's first movement of 01-03-2000 and the
    // other two lie after it, which gives both kinds of locked cell checked below.
    testing::AddGraenser(*customer, 1, {kAnnualIsinA, kAnnualIsinB},
                         {Day(1999, 12, 31), Day(2001, 12, 31), Day(2002, 12, 31)});
    TfTabEAO panel;
    panel.resize(760, 200);
    panel.Sheet().Mode = kEntryPrices;
    panel.SetBusinessObj(customer->GetGraenser().GetAktieGraenseAll(0), 0, 0);
    panel.show();
    panel.ShowData();
    lyro::testing::Settle();
    EXPECT_EQ(panel.Manager().LineCount(), 3);
    EXPECT_FALSE(panel.Manager().GetCell(1, 3).Enabled);  // before share A's first movement
    // A period end in the holding with a price: locked, shown.
    const TCell& locked = panel.Manager().GetCell(1, 5);
    EXPECT_FALSE(locked.Enabled);
    // Text drawn in the background's own colour could not be read, so these two colours must
    // differ for a locked price to be visible.
    EXPECT_NE(locked.DisabledTextColor, locked.DisabledColor);
    EXPECT_EQ(panel.Manager().GetCellText(locked), "102,00");
    lyro::testing::ScopedRecordingPrompts prompts;
    QTest::keyClick(panel.Grid(), Qt::Key_F1);
    EXPECT_EQ(prompts.helped, std::vector<int>{1459});
    SaveShot(&panel, "fTabEAO_mode2");

    // ShareOf on the existing share adds to it. Person index 0 now has movements in 2000 and 2006,
    // and person index 1 has one in 2002.
    testing::ShareOf(A()).Bev(1, Day(2002, 1, 1), 8).Bev(0, Day(2006, 5, 1), 11);
    // The test owns the new share and hands the sheet a plain pointer. Declared before the panel,
    // it is destroyed after it.
    auto fresh = customer->NewAktie();
    TfTabEAO split;
    split.resize(560, 320);
    split.Sheet().NewShare = fresh.get();
    split.Sheet().SplitPct = 50;
    split.Sheet().RebuildRows = true;
    split.SetBusinessObj(&A(), 0, 0);
    split.Sheet().Mode = kSplitAnnual;
    split.show();
    split.ShowData();
    // The same panel goes from the annual view to the movements view, and ShowData is called again
    // to show the new mode.
    split.Sheet().Mode = kSplitPosts;
    split.ShowData();
    lyro::testing::Settle();
    EXPECT_EQ(split.Manager().LineCount(), 9);  // head and person 1's two movements
    SaveShot(&split, "fTabEAO_mode4");
    EXPECT_TRUE(split.CommitData(true, false));
    split.RefreshRows();
    EXPECT_EQ(fresh->BevagelseCountForPerson(0), 2);
    // Index 1 is the second person. The 2002 movement is that person's and must not reach the new
    // share.
    EXPECT_EQ(fresh->BevagelseCountForPerson(1), 0);
}

// --- the dividend dialog ---

struct DividendDialog : ::testing::Test {
    // Amounts and the certificate flag are set before Setup, and the fields are checked as they
    // stand after it. The first four values are KI, AI, tax and untaxed, and the last four are
    // their 25 % parts.
    std::unique_ptr<TfUdbytte> Open(bool certificate, std::array<double, 8> values) {
        auto dlg = std::make_unique<TfUdbytte>();
        dlg->SetValues(values);
        dlg->Investeringsbevis = certificate;
        dlg->Setup(1);
        dlg->show();
        dlg->activateWindow();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this helper
        // returns the dialog.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg;
    }
};

TEST_F(DividendDialog, WithoutCertificateKIAndUntaxedAreClosedAndHandedBackAsZero) {
    auto dlg = Open(false, {10, 20, 5, 7, 1, 2, 3, 4});
    EXPECT_EQ(dlg->size(), QSize(app::ScaleByDpi(437), app::ScaleByDpi(218)));
    EXPECT_EQ(dlg->HelpContext, 1440);
    EXPECT_EQ(dlg->bnxCancel->text().toStdString(), "&Annuller");
    for (app::TPBNumEdit* f :
         {dlg->pbUdbytteKI, dlg->pbEjUdbytteskat, dlg->pbUdbytteKI25, dlg->pbEjUdbytteskat25}) {
        EXPECT_FALSE(f->isEnabled()) << f->objectName().toStdString();
    }
    EXPECT_EQ(dlg->pbUdbytteKI->Value(), 0);
    // Its main amount is 20, so the AI part is open, while the KI part above stays closed whatever
    // its amount.
    EXPECT_TRUE(dlg->pbUdbytteAI25->isEnabled());
    // The first focus goes past the closed KI field to the first one that takes input.
    EXPECT_EQ(QApplication::focusWidget(), dlg->pbUdbytteAI);
    SaveShot(dlg.get(), "fUdbytte");
    dlg->bnxOK->click();
    EXPECT_EQ(dlg->result(), mrOk);
    // The 10 for KI and the 7 for untaxed come back as 0. Their 25 % parts, 1 and 4, are handed
    // back unchanged although their fields are closed.
    EXPECT_EQ(dlg->Values(), (std::array<double, 8>{0, 20, 5, 0, 1, 2, 3, 4}));
}

TEST_F(DividendDialog, AnAmountOpensAndClosesItsPartOnLeaving) {
    auto dlg = Open(true, {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(QApplication::focusWidget(), dlg->pbUdbytteKI);
    EXPECT_FALSE(dlg->pbUdbytteAI25->isEnabled());
    Type(dlg->pbUdbytteAI, "1000");
    dlg->pbUdbytteskat->setFocus();  // left by the mouse
    EXPECT_TRUE(dlg->pbUdbytteAI25->isEnabled());
    EXPECT_TRUE(dlg->Modified);
    Type(dlg->pbUdbytteAI25, "250");
    Type(dlg->pbUdbytteAI, "0");
    // The amount is now 0, so leaving closes the 25 % field, and it must close before Tab picks
    // its target: the focus goes to the tax field instead.
    QTest::keyClick(dlg->pbUdbytteAI, Qt::Key_Tab);
    EXPECT_FALSE(dlg->pbUdbytteAI25->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), dlg->pbUdbytteskat);
    EXPECT_EQ(dlg->pbUdbytteAI25->Value(), 250);  // kept
    // Leaving towards Annuller decides nothing.
    Type(dlg->pbUdbytteskat, "9");
    dlg->bnxCancel->setFocus();
    // Leaving with 9 for another field would open this part, as 1000 did for AI above.
    EXPECT_FALSE(dlg->pbUdbytteskat25->isEnabled());
}

TEST_F(DividendDialog, AnnullerHandsBackTheGivenAmounts) {
    DataDialogTable table;
    RegisterDividendDialogs(table);
    TDividendRequest request;
    request.Caption = "Andel vedrørende 25% udbytteskat";
    request.Amounts = {1, 2, 3, 4, 0.5, 1, 1.5, 2};
    request.InvestmentCertificate = true;
    OnNextModal([](QWidget* w) {
        auto* dlg = static_cast<TfUdbytte*>(w);
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
        Type(dlg->pbUdbytteKI, "99");
        // Tab leaves the field, so the 99 counts as a change before Annuller is clicked.
        QTest::keyClick(dlg->pbUdbytteKI, Qt::Key_Tab);
        dlg->bnxCancel->click();
    });
    const TDividendReport report = table.Run(request);
    EXPECT_EQ(report.ModalResult, mrCancel);
    // The change is reported even after Annuller, so a caller has to look at ModalResult as well.
    // The amounts returned are the ones given, without the 99.
    EXPECT_TRUE(report.IsModified);
    EXPECT_EQ(report.Amounts, request.Amounts);
}

TEST_F(DividendDialog, OkWhileTypingCountsTheChange) {
    auto dlg = Open(true, {1, 1, 1, 1, 0, 0, 0, 0});
    Type(dlg->pbUdbytteskat, "42");
    dlg->bnxOK->click();  // as the default button would, without leaving the field
    EXPECT_TRUE(dlg->IsChanged());
    EXPECT_EQ(dlg->Udbytteskat, 42);
}

TEST_F(DividendDialog, TabSkipsClosedFieldsBothWays) {
    struct Case {
        bool certificate;
        std::array<double, 8> values;
        std::vector<const char*> forward;  // from the first focus to OK
    };
    // First case: each main amount is 1, so all eight fields take part. Second: just AI has an
    // amount, so one 25 % field is open. Third: without the certificate KI and untaxed stay closed
    // despite their 3, and AI of 0 keeps its part closed.
    const Case cases[] = {
        {true,
         {1, 1, 1, 1, 0, 0, 0, 0},
         {"pbUdbytteKI", "pbUdbytteKI25", "pbUdbytteAI", "pbUdbytteAI25", "pbUdbytteskat",
          "pbUdbytteskat25", "pbEjUdbytteskat", "pbEjUdbytteskat25", "bnxOK"}},
        {true,
         {0, 5, 0, 0, 0, 0, 0, 0},
         {"pbUdbytteKI", "pbUdbytteAI", "pbUdbytteAI25", "pbUdbytteskat", "pbEjUdbytteskat",
          "bnxOK"}},
        {false,
         {3, 0, 2, 3, 0, 0, 0, 0},
         {"pbUdbytteAI", "pbUdbytteskat", "pbUdbytteskat25", "bnxOK"}},
    };
    for (const Case& c : cases) {
        auto dlg = Open(c.certificate, c.values);
        std::vector<std::string> forward, backward;
        for (std::size_t i = 0; i < c.forward.size(); ++i) {
            forward.push_back(QApplication::focusWidget()->objectName().toStdString());
            // One Tab fewer than there are names, so the focus rests on OK when the way back
            // begins.
            if (i + 1 < c.forward.size()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        for (std::size_t i = 0; i < c.forward.size(); ++i) {
            // Names are put in front as the focus moves backwards, so the list ends up in forward
            // order and can be compared directly. The last Backtab goes one step beyond the first
            // open field.
            backward.insert(backward.begin(),
                            QApplication::focusWidget()->objectName().toStdString());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        }
        // Building strings from the range compares the texts and not the addresses of the
        // literals.
        EXPECT_EQ(forward, std::vector<std::string>(c.forward.begin(), c.forward.end()));
        EXPECT_EQ(backward, forward);
        // Before the first open field lies Hjælp.
        EXPECT_EQ(QApplication::focusWidget(), dlg->bnxHelp);
    }
}

}  // namespace
}  // namespace lyro::holdings
