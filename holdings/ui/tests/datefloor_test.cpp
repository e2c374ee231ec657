// The first day the calculation handles, 01-01-1900, in every date field of the holdings
// windows whose date it reads: 31-12-1899 typed and the field left by the key an operator uses
// there is refused where it was typed, once, with the focus kept in the field; 01-01-1900
// passes the floor. One row per window and field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/dateedits.h"
#include "app/ui/testing/uitest.h"
#include "domain/edition.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/fake_runcontext.h"
#include "holdings/testing/portdoubles.h"
#include "holdings/ui/masterdlgs.h"
#include "holdings/ui/priceinfodlgs.h"
#include "holdings/ui/sharesplitdlg.h"
#include "holdings/ui/simafs.h"
#include "holdings/ui/simuladlg.h"
#include "window/testing/modal.h"
#include "window/testing/tabchain.h"
#include "window/testing/typing.h"

namespace lyro::holdings::datefloor_test {
namespace {

using testing::Day;

const std::string kFloorIsin = "DK0010274414";

// The base classes are built before the members, so the ports are in place before the customer is
// made. The run context is declared ahead of its guard and therefore outlives it.
struct DateFloor : ::testing::Test, testing::HoldingsTestPorts {
    lyro::testing::FakeRunContext ctx;
    ScopedPort<RunContext> scopedCtx{&ctx};
    std::unique_ptr<TKunde> customer = testing::CustomerBuilder().Build();

    DateFloor() {
        // Person 1's unit size changes between the second and third movement: the share-split
        // dialog's case.
        testing::ShareOf(*customer, kFloorIsin)
            .Navn("Danske Bank")
            .Noteret(nsNoteret)
            .Bev(0, Day(2009, 3, 1), 10)
            .Kurs(100)
            .Bev(0, Day(2009, 3, 10), 10)
            .Kurs(110)
            .Bev(0, Day(2009, 3, 20), 40)
            .Kurs(60)
            .Stykstoerrelse(50);
    }
    // The customer keeps ownership of the share, so windows bound to it must be gone before the
    // fixture is.
    TAktie& Share() { return *customer->FindAktie(kFloorIsin); }
};

// The windows are shown with show() and not run as modal dialogs, so control returns to the test.
// The window is made active explicitly, and settling lets queued focus work finish before the
// first key.
template <class Dlg>
void ShowActive(Dlg& dlg) {
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    lyro::testing::Settle();
}

TEST_F(DateFloor, The31stOfDecember1899IsRefusedWhereItIsTyped) {
    struct Row {
        // The lambdas capture nothing. They get the fixture as an argument and put the new window
        // into the caller's pointer, which owns it, while the date field returned still belongs to
        // that window.
        const char* window;
        // Makes and shows the window; the date field.
        std::function<app::TDateEd*(DateFloor&, std::unique_ptr<QWidget>&)> open;
        // The key that leaves the field in the refused case. Enter has a row of its own because it
        // could also set off a dialog's default button.
        Qt::Key leave;
    };
    const Row rows[] = {
        {"Aktier - noteringsskift: the listing change",
         [](DateFloor& f, std::unique_ptr<QWidget>& w) {
             auto* dlg = new TfAkNoter;
             w.reset(dlg);
             dlg->SetBusinessObj(&f.Share(), 1, 0);
             ShowActive(*dlg);
             return dlg->deDato;
         },
         Qt::Key_Tab},
        {"Aktier - noteringsskift: Enter in the date",
         [](DateFloor& f, std::unique_ptr<QWidget>& w) {
             auto* dlg = new TfAkNoter;
             w.reset(dlg);
             dlg->SetBusinessObj(&f.Share(), 1, 0);
             ShowActive(*dlg);
             return dlg->deDato;
         },
         Qt::Key_Return},
        {"the share's §19 start",
         [](DateFloor& f, std::unique_ptr<QWidget>& w) {
             auto* dlg = new TfAktie;
             w.reset(dlg);
             dlg->SetBusinessObj(&f.Share(), 1, 0);
             dlg->IsinList = f.customer->AktieList.get();
             ShowActive(*dlg);
             // The start date is on the second page, and the box ticked next has to be on before
             // the field accepts a date.
             dlg->pcPages->setCurrentIndex(1);
             lyro::testing::ClickIndicator(dlg->P1.Modificeret);
             return dlg->deFra;
         },
         Qt::Key_Tab},
        {"Simulation efter avance: the sale date",
         [](DateFloor& f, std::unique_ptr<QWidget>& w) {
             auto* dlg = new TfSimula;
             w.reset(dlg);
             dlg->SetBusinessObj(f.customer->AktieList.get(), 0, 0);
             ShowActive(*dlg);
             return dlg->deSimDato;
         },
         Qt::Key_Tab},
        {"the missing share split: its moment",
         [](DateFloor& f, std::unique_ptr<QWidget>& w) {
             auto* dlg = new TfTabAkSp;
             w.reset(dlg);
             dlg->SetBusinessObj(&f.Share(), 1, 0);
             // The split is set up before the window is shown and before its inner form is asked
             // for the date field.
             dlg->SetupSplit(0, 2);
             ShowActive(*dlg);
             return dlg->SimAfs()->dePDato;
         },
         Qt::Key_Tab},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.window);
        // Declared inside the loop, so each window is destroyed before the next row opens its own.
        std::unique_ptr<QWidget> window;
        app::TDateEd* date = row.open(*this, window);
        ASSERT_NE(date, nullptr);
        // A disabled field would take no keys, and the missing message would then look like a
        // missing floor.
        ASSERT_TRUE(date->isEnabled());
        // Drops whatever opening the window may have reported, so the comparison below sees this
        // date's messages alone.
        messages.Messages.clear();
        lyro::testing::Type(date, QStringLiteral("31121899"));
        QTest::keyClick(date, row.leave);
        lyro::testing::Settle();
        // Equality with a one-element list also catches a second message, for instance one raised
        // again when the focus is put back.
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{kDateBeforeCalculationText});
        EXPECT_EQ(lyro::testing::FocusedControl(), date);
        // In the Enter row this shows that the refused date also kept the window from closing.
        EXPECT_TRUE(window->isVisible());

        messages.Messages.clear();
        lyro::testing::Type(date, QStringLiteral("01011900"));
        // Tab in each row, also where Enter was used above, so this half tests leaving the field
        // and not accepting the window.
        QTest::keyClick(date, Qt::Key_Tab);
        lyro::testing::Settle();
        // Leaving the §19 start may ask its own question; the floor says nothing.
        for (const std::string& text : messages.Texts())
            EXPECT_NE(text, kDateBeforeCalculationText);
        // The floor itself is allowed: 31-12-1899 is refused and the day after it stays in the
        // field as typed.
        EXPECT_EQ(date->Date(), Day(1900, 1, 1));
    }
}

}  // namespace
}  // namespace lyro::holdings::datefloor_test
