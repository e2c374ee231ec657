// The paper dialogs offscreen, as the operator uses them: the share and bond master data
// dialogs (principle page, §19 dates and "Kurser", the ISIN check, the price database through
// its test library, "Noteret", the bond's term date and interest terms), the three historical
// price dialogs and the dialog table's rows that open them.
#include "holdings/ui/masterdlgs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/helppages.h"
#include "app/core/testing/recording_services.h"
#include "app/ui/dateedits.h"
#include "app/ui/messagedlg.h"
#include "app/ui/testing/fillers.h"
#include "app/ui/testing/uitest.h"
#include "bridge/pricedb.h"
#include "domain/edition.h"
#include "domain/enums.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/fake_runcontext.h"
#include "holdings/testing/portdoubles.h"
#include "holdings/ui/dialogtable.h"
#include "holdings/ui/modipricedlg.h"
#include "holdings/ui/priceinfodlgs.h"
#include "print/engine/headfoot/printdlg.h"
#include "print/qt/headfootdlg.h"
#include "store/util/dateconv.h"
#include "window/testing/modal.h"
#include "window/testing/tabchain.h"
#include "window/testing/typing.h"
#include "window/testing/windowchecks.h"

namespace lyro::holdings::masterdlgs_test {
namespace {

using lyro::testing::SaveShot;
using testing::Day;
using testing::Report;

// Build files the first two codes as shares and the third as a bond. A() and Bond() find the
// papers again by these codes, so they serve as lookup keys as well as test data.
const std::string kIsinA = "DK0010274414";
const std::string kIsinB = "DK0060036994";
const std::string kIsinBond = "DK0009923138";

// The port doubles in the base stand in for the message box and the dialog runner: `messages`
// records the texts and gives scripted answers, `runner` records the requests for further dialogs.
// A test can therefore click a button that would open another dialog and read the request
// afterwards.
struct PaperDialogs : ::testing::Test, testing::HoldingsTestPorts {
    lyro::testing::FakeRunContext ctx;
    // Declared after ctx because it holds ctx's address. Members are destroyed in reverse order,
    // so the port is released while the context still exists.
    ScopedPort<RunContext> scopedCtx{&ctx};
    std::unique_ptr<TKunde> customer;

    // The library path and the environment variable belong to the process, not to the fixture, so
    // they are cleared before a test as well as after it. A test thus starts without a price
    // library whatever ran before it.
    void SetUp() override {
        SetPriceDbLibraryPath("");
        ::unsetenv("LYRO_PRICEDB_TEST_FAIL");
        ctx.PriceDbPath = "/data/kurser09.db";
        // The two zeros give the married customer of the principle test's table, for whom person
        // 2's principle can be chosen.
        Build(0, 0);
    }
    void TearDown() override {
        SetPriceDbLibraryPath("");
        ::unsetenv("LYRO_PRICEDB_TEST_FAIL");
    }
    // Replaces the whole customer. References from A() or Bond() and dialogs bound to the old
    // papers are invalid afterwards, so the tests that rebuild in a loop create their dialog after
    // this call and let it go out of scope before the next one.
    void Build(std::uint8_t civilstand, std::uint8_t beskatning) {
        customer = testing::CustomerBuilder().Civilstand(civilstand).Build();
        customer->Beskatning = beskatning;
        testing::ShareOf(*customer, kIsinA).Noteret(nsNoteret).Bev(0, Day(2005, 3, 1), 10);
        testing::ShareOf(*customer, kIsinB).Noteret(nsNoteret).Bev(0, Day(2005, 1, 1), 5);
        // A term date means just a day and a month; the year 1900 is a fixed filler. 1 October
        // 1900 is shown by the bond dialog as "01-10".
        TObligation& bond = testing::BondOf(*customer, kIsinBond).Terminsdato(Day(1900, 10, 1));
        bond.RenteSats = 4.5;
        bond.Navn = "Realkredit";
    }
    // Sets both the library path and the flag in the run context. Setting the path back to ""
    // later leaves the flag true, which is how a test gets a database that is present but has no
    // library to read it with.
    void WithPriceDb() {
        SetPriceDbLibraryPath(LYRO_PRICEDB_TESTLIB);
        ctx.PriceDbPresent = true;
    }
    // Looked up by ISIN at each call, so it follows Build to the new customer. A test that changes
    // the share's FondsKode has to take the reference first, since the old code no longer finds
    // the share.
    TAktie& A() { return *customer->FindAktie(kIsinA); }
    TObligation& Bond() { return *customer->FindObligation(kIsinBond); }
    std::vector<std::string> Texts() const { return messages.Texts(); }

    // The dialog on a paper, shown (not modal) with the share list as its ISIN list.
    template <class Dlg>
    void Open(Dlg& dlg, TZuvedoZoruz& paper, TBusinessObjList* list) {
        // The paper is bound before the ISIN list is handed over, so whatever binding itself does,
        // such as the empty ISIN message or the price database lookup, runs before this list is
        // set.
        dlg.SetBusinessObj(&paper, 1, 0);
        // The three historical price dialogs do not derive from TfPaperDlg. The compile-time test
        // lets one Open serve both kinds, and for the price dialogs the list argument is ignored.
        if constexpr (std::is_base_of_v<TfPaperDlg, Dlg>) dlg.IsinList = list;
        dlg.show();
        // Keyboard focus belongs to the active window. Without this step
        // QApplication::focusWidget() would not report the dialog's controls, and the checks that
        // run on entering and leaving a field would not be triggered.
        QApplication::setActiveWindow(&dlg);
        QApplication::processEvents();
    }
};

// --- Principle page ---

TEST_F(PaperDialogs, PrinciplePageFollowsTheCustomerAndTheClicks) {
    // The two civil and tax values are Build's arguments; p2Open says whether person 2 may choose
    // a principle. Either being unmarried or being a company is enough to close it, so each is
    // tried with the other left at zero.
    struct Case {
        const char* name;
        std::uint8_t civilstand, beskatning;
        bool p2Open;
    };
    for (const Case c : {Case{"unmarried", 1, 0, false}, Case{"company", 0, 2, false},
                         Case{"married", 0, 0, true}}) {
        SCOPED_TRACE(c.name);
        Build(c.civilstand, c.beskatning);
        // The share stores mark-to-market for person 2 in all three rows. Where person 2 is closed
        // the dialog must still show realisation, so that result cannot come from the stored
        // value.
        A().BeregningsPrincipP2 = kMarkToMarket;
        TfAktie dlg;
        Open(dlg, A(), customer->AktieList.get());
        EXPECT_EQ(dlg.P2.Realisation->isEnabled(), c.p2Open);
        EXPECT_EQ(dlg.P2.Lager->isChecked(), c.p2Open);
        EXPECT_EQ(dlg.P2.Realisation->isChecked(), !c.p2Open);
        // No person is on the modified principle yet, so the §19 dates and "Kurser" stay closed
        // even for the married customer.
        EXPECT_FALSE(dlg.deFra->isEnabled());
        EXPECT_FALSE(dlg.bKurser->isEnabled());
        EXPECT_FALSE(dlg.deTil->isEnabled());
    }

    // Person 1 modified: person 2 held at realisation, the §19 dates and "Kurser" open; back
    // to mark-to-market re-opens person 2.
    TfAktie dlg;
    // Runs on the customer that the last row built, the married one. With another row last, person
    // 2 would already be closed and the steps below would prove nothing.
    Open(dlg, A(), customer->AktieList.get());
    dlg.pcPages->setCurrentIndex(1);
    testing::ClickIndicator(dlg.P1.Modificeret);
    EXPECT_FALSE(dlg.P2.Lager->isEnabled());
    EXPECT_TRUE(dlg.P2.Realisation->isChecked());
    // Person 2's realisation is checked here, yet its switch stays closed: while person 1 holds it
    // there, the checked button alone is not enough.
    EXPECT_FALSE(dlg.P2.Switch->isEnabled());
    EXPECT_TRUE(dlg.deFra->isEnabled());
    EXPECT_TRUE(dlg.bKurser->isEnabled());
    // Person 1 is on the modified principle, not realisation, so its own switch is closed too.
    EXPECT_FALSE(dlg.P1.Switch->isEnabled());
    testing::ClickIndicator(dlg.P1.Lager);
    EXPECT_TRUE(dlg.P2.Lager->isEnabled());
    EXPECT_FALSE(dlg.deFra->isEnabled());

    // The switch only beside a checked realisation; ticking fills the year, unticking clears.
    testing::ClickIndicator(dlg.P1.Realisation);
    ASSERT_TRUE(dlg.P1.Switch->isEnabled());
    testing::ClickIndicator(dlg.P1.Switch);
    EXPECT_EQ(dlg.P1.Year->text(), "2009");
    EXPECT_TRUE(dlg.P1.Year->isEnabled());
    // The second click has to undo both effects of the first: the year is emptied and its field
    // closes, so no year is left behind from a switch that was withdrawn.
    testing::ClickIndicator(dlg.P1.Switch);
    EXPECT_EQ(dlg.P1.Year->text(), "");
    EXPECT_FALSE(dlg.P1.Year->isEnabled());
    SaveShot(&dlg, "fAktie_principle");
    dlg.pcPages->setCurrentIndex(0);
    SaveShot(&dlg, "fAktie_stamdata");
}

TEST_F(PaperDialogs, SectionNineteenDatesAndPrices) {
    // Set before the dialog is bound, because the modified principle is what opens "Fra" and
    // "Kurser".
    A().BeregningsPrincipP1 = kModified;
    TfAktie dlg;
    Open(dlg, A(), customer->AktieList.get());
    ASSERT_TRUE(dlg.deFra->isEnabled());

    // "Fra" 01-07-2009 gives "Til" 30-06-2010 and asks nothing.
    dlg.InputFieldEnter(dlg.deFra);
    dlg.deFra->SetDate(Day(2009, 7, 1));
    dlg.deFraExit();
    // "Til" is one year on and one day back from "Fra": 01-07-2009 becomes 01-07-2010 and then
    // 30-06-2010.
    EXPECT_EQ(dlg.deTil->Date(), Day(2010, 6, 30));
    EXPECT_TRUE(Texts().empty());
    EXPECT_TRUE(dlg.Modified);

    // "Kurser" with another day and month: three years of prices and the price table.
    dlg.bKurserClick();
    ASSERT_EQ(runner.shown.size(), 1u);
    EXPECT_EQ(DialogOf(runner.shown[0]), TDataDialog::ModiPrices);
    // The request carries the share's own price list, not a copy, so the price table works
    // directly on the rows that the click has just made.
    EXPECT_EQ(ShownOn(runner.shown[0])->Obj, A().ModifKursList.get());
    EXPECT_EQ(ShownOn(runner.shown[0])->AssignMode, 1);
    ASSERT_EQ(A().ModifKursCount(), 3);
    // The first price lies three years before the "Til" date of 30-06-2010. The rows are on the
    // share as soon as "Kurser" is clicked, before OK.
    EXPECT_EQ(DateToText(A().GetModifKurs(0)->Dato), "30-06-2007");

    // A "Fra" on the period start's day and month asks, sets TilDato; "Kurser" only informs.
    dlg.InputFieldEnter(dlg.deFra);
    dlg.deFra->SetDate(Day(2009, 1, 1));
    dlg.deFraExit();
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], kSameIncomeYear);
    // Read from the share, not from the field: the end date is written at once when "Fra" is left,
    // while "Fra" itself is checked after OK below.
    EXPECT_EQ(A().TilDato, Day(2009, 12, 31));
    dlg.bKurserClick();
    // The count still being one shows that no second price table was requested; the click added a
    // message instead.
    EXPECT_EQ(runner.shown.size(), 1u);
    ASSERT_EQ(messages.Messages.size(), 2u);
    EXPECT_EQ(messages.Messages[1].Type, mtInformation);

    // Stored with OK: both dates.
    dlg.btnOK->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(A().FraDato, Day(2009, 1, 1));
    EXPECT_EQ(A().TilDato, Day(2009, 12, 31));
}

// --- ISIN ---

// "Til" follows the §19 start the operator finished, by keys: "010709" left by Tab is
// completed to 01-07-2009 and gives 30-06-2010; 31-12-1899 is refused where it is typed and
// gives nothing; corrected by typing over it from Home, the date left gives its "Til".
TEST_F(PaperDialogs, TheSectionNineteenEndFollowsTheStartTheOperatorFinished) {
    A().BeregningsPrincipP1 = kModified;
    TfAktie dlg;
    Open(dlg, A(), customer->AktieList.get());
    dlg.pcPages->setCurrentIndex(1);
    ASSERT_TRUE(dlg.deFra->isEnabled());
    // Six digits without separators, as an operator would type them. The two-digit year is
    // expanded when the field is left, which is why the display is read after Tab.
    lyro::testing::Type(dlg.deFra, QStringLiteral("010709"));
    QTest::keyClick(dlg.deFra, Qt::Key_Tab);
    lyro::testing::Settle();
    EXPECT_EQ(dlg.deFra->displayText(), QStringLiteral("01-07-2009"));
    EXPECT_EQ(dlg.deTil->Date(), Day(2010, 6, 30)) << dlg.deTil->displayText().toStdString();

    // Both dates are emptied first. Otherwise the 30-06-2010 from the step above would still stand
    // in "Til", and a refused date giving no end could not be told from an old result.
    dlg.deFra->SetDate(0);
    dlg.deTil->SetDate(0);
    messages.Messages.clear();
    lyro::testing::Type(dlg.deFra, QStringLiteral("31121899"));
    QTest::keyClick(dlg.deFra, Qt::Key_Tab);
    lyro::testing::Settle();
    // The whole list is compared, so a second message for the same refused date would fail as
    // well.
    EXPECT_EQ(Texts(), std::vector<std::string>{kDateBeforeCalculationText});
    EXPECT_TRUE(dlg.deFra->hasFocus());
    EXPECT_EQ(dlg.deTil->Date(), 0) << dlg.deTil->displayText().toStdString();
    // Home puts the cursor before the first digit, so the eight digits replace the refused date
    // from the left without clearing the field.
    QTest::keyClick(dlg.deFra, Qt::Key_Home);
    QTest::keyClicks(dlg.deFra, QStringLiteral("01072009"));
    QTest::keyClick(dlg.deFra, Qt::Key_Tab);
    lyro::testing::Settle();
    EXPECT_EQ(dlg.deTil->Date(), Day(2010, 6, 30)) << dlg.deTil->displayText().toStdString();
    // Still the one message from the refusal: the corrected date is accepted without another.
    EXPECT_EQ(Texts().size(), 1u);

    // Typed, then OK clicked with the mouse: the end follows before the share is stored.
    lyro::testing::Type(dlg.deFra, QStringLiteral("010809"));
    messages.Messages.clear();
    // A real mouse click moves the focus, so the date field is left before OK acts.
    // QAbstractButton::click() leaves the focus where it is and would not test that order.
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    lyro::testing::Settle();
    // The streamed text is evaluated only when the expectation fails, and then the list has an
    // entry, so front() is not called on an empty list.
    EXPECT_TRUE(Texts().empty()) << Texts().front();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(A().FraDato, Day(2009, 8, 1));
    // Follows from the date typed just before the click: 01-08-2009 gives 31-07-2010. The old end,
    // 30-06-2010, would show that the share was stored too early.
    EXPECT_EQ(A().TilDato, Day(2010, 7, 31));
}

TEST_F(PaperDialogs, AnotherSharesIsinIsRefusedANewOneStored) {
    // A separate share with A's data that this test does not add to the customer's list. It stands
    // for a paper being edited, while the list still holds the originals to compare with.
    auto copy = customer->NewAktie();
    copy->Assign(A(), true, 1, 0);
    TfAktie dlg;
    Open(dlg, *copy, customer->AktieList.get());
    // The ISIN must have the focus before its text is replaced, because the duplicate check runs
    // when the field is left.
    dlg.pbIsinkode->setFocus();
    QApplication::processEvents();
    dlg.pbIsinkode->setText(QString::fromStdString(kIsinB));
    dlg.pbNavn->setFocus();  // leaving the ISIN checks it
    QApplication::processEvents();
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], kDuplicateIsin);
    EXPECT_EQ(QApplication::focusWidget(), dlg.pbIsinkode);

    dlg.btnOK->click();  // the exit's message again, then the close check's
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(Texts().back(), kDuplicateIsin);
    EXPECT_EQ(messages.Messages.back().Type, mtError);
    // A refused OK leaves the object alone: the copy still has the ISIN it was given, not the one
    // in the field.
    EXPECT_EQ(copy->FondsKode, kIsinA);

    // A code that neither share in the list uses, so both the check on leaving the field and the
    // one on closing let it through.
    dlg.pbIsinkode->setText(QStringLiteral("DK0000000001"));
    dlg.btnOK->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(copy->FondsKode, "DK0000000001");
}

TEST_F(PaperDialogs, EmptyIsinAtBindingAndFocusByFieldId) {
    // The reference is taken before the ISIN is blanked, since A() could not find the share by its
    // code afterwards.
    TAktie& share = A();
    // Blanks count as an empty ISIN, so the message must come as soon as the dialog is bound, with
    // no key pressed.
    share.FondsKode = "  ";
    // Opens "Fra" so that FocusField can reach it further down; a disabled control does not take
    // the focus.
    share.BeregningsPrincipP1 = kModified;
    TfAktie dlg;
    Open(dlg, share, nullptr);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], kEmptyIsin);
    EXPECT_EQ(dlg.focusWidget(), dlg.pbIsinkode);

    // The error field decides the page as well as the control: "Fra" lies on the principle page,
    // so the page must change before the focus can be set. "Noteret" then has to lead back to the
    // first page.
    dlg.FocusField(TZuvedoZoruz::ErrorField::FraDato);
    EXPECT_EQ(dlg.pcPages->currentIndex(), 1);
    EXPECT_EQ(dlg.focusWidget(), dlg.deFra);
    dlg.FocusField(TAktie::ErrorField::Noteret);
    EXPECT_EQ(dlg.pcPages->currentIndex(), 0);
    EXPECT_EQ(dlg.focusWidget(), dlg.cbNoteret);
}

// Annuller after an edit asks to save; Yes stores, validates and closes as OK. The name
// refuses "&", the currency digits.
TEST_F(PaperDialogs, KeyFiltersAndSavingOnAnnuller) {
    TfAktie dlg;
    Open(dlg, A(), customer->AktieList.get());
    dlg.pbNavn->setFocus();
    dlg.pbNavn->clear();
    // Typed key by key because the filter works on key presses. The "&" is dropped and the letters
    // around it stay, so "A&B" leaves "AB".
    QTest::keyClicks(dlg.pbNavn, "A&B");
    EXPECT_EQ(dlg.pbNavn->text(), "AB");
    dlg.pbValuta->setFocus();
    dlg.pbValuta->clear();
    // The digits are refused and the letters turned into capitals: "e1u2r" becomes "EUR".
    QTest::keyClicks(dlg.pbValuta, "e1u2r");
    EXPECT_EQ(dlg.pbValuta->text(), "EUR");
    EXPECT_TRUE(dlg.Modified);  // leaving the name recorded its change

    // The scripted answer has to be in place before the click, since Annuller asks its question
    // during the call.
    messages.Script({mrYes});
    dlg.btnCancel->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(A().Navn, "AB");
    // The currency is held as an object of its own, so the stored code is read through it.
    EXPECT_EQ(A().DefaultValuta->ValutaKode, "EUR");
}

// --- Price database ---

TEST_F(PaperDialogs, ShareNameFromThePriceDatabase) {
    // The inputs are the ISIN, the stored name and whether the library is there; the rest is what
    // the dialog must show and whether it counts as changed just by being opened.
    struct Case {
        const char* isin;
        const char* navn;
        bool library;
        const char* shown;
        bool noteret, modified;
    };
    // In turn: a code the library knows fills the empty name; an unknown code leaves the name
    // empty and unticks "Noteret"; a stored name is kept; without the library nothing changes. The
    // non-ASCII letter in the first name also shows that the library's text reaches the field with
    // its encoding intact.
    const Case cases[] = {
        {"DK0010274414", "", true, "Aktie \u00c6 DK0010274414", true, true},
        {"UKENDT", "", true, "", false, true},
        {"DK0010274414", "Novo", true, "Novo", true, false},
        {"DK0010274414", "", false, "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.isin) + " " + c.navn);
        // The last row skips this call, but the context's present flag is still true from the rows
        // before. That row therefore tests a missing library, not a missing database.
        if (c.library) WithPriceDb();
        auto share = customer->NewAktie();
        share->FondsKode = c.isin;
        share->Navn = c.navn;
        // Every share starts as listed, so an unticked box in the second row can only come from
        // the failed lookup.
        share->Noteret = nsNoteret;
        TfAktie dlg;
        Open(dlg, *share, nullptr);
        EXPECT_EQ(dlg.pbNavn->text().toStdString(), c.shown);
        EXPECT_EQ(dlg.cbNoteret->isChecked(), c.noteret);
        EXPECT_EQ(dlg.IsModified(), c.modified);
        EXPECT_TRUE(Texts().empty());
        // Takes the library away again; without this the last row would still find it and fill in
        // a name.
        SetPriceDbLibraryPath("");
    }
}

TEST_F(PaperDialogs, BondTermsFromThePriceDatabaseAndAFailingCall) {
    WithPriceDb();
    // An empty name lets the database supply one. Build gives the bond a name, and the share test
    // above shows a stored name being kept.
    Bond().Navn = "";
    {
        TfObligat dlg;
        Open(dlg, Bond(), customer->ObligationList.get());
        EXPECT_EQ(dlg.pbNavn->text().toStdString(), "Obligation " + kIsinBond);
        // The library's terms replace the stored ones in the dialog: the bond holds a rate of 4.5
        // and the term 01-10. The field shows three decimals after a comma.
        EXPECT_EQ(dlg.pbRentesats->text(), "5,500");
        EXPECT_EQ(dlg.cbTilskrivning->currentText(), "Kvartal");
        EXPECT_EQ(dlg.pbTerminsdato->text(), "06-07");  // the library's 40000: 6 July 2009
        EXPECT_TRUE(dlg.IsModified());
    }
    // The library raising: its message, the stored values, the dialog open.
    ::setenv("LYRO_PRICEDB_TEST_FAIL", kIsinBond.c_str(), 1);
    // The dialog above was not closed with OK, so the bond still has its empty name, 4.5 and 1
    // October. The lookup therefore runs again, and this time it fails.
    TfObligat dlg;
    Open(dlg, Bond(), customer->ObligationList.get());
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], "Kursdatabasen kender ikke " + kIsinBond);
    EXPECT_EQ(dlg.pbRentesats->text(), "4,500");
    EXPECT_EQ(dlg.pbTerminsdato->text(), "01-10");
    EXPECT_TRUE(dlg.isVisible());
}

// --- "Noteret" ---

TEST_F(PaperDialogs, UntickingNoteretOpensTheListingChangeTickingClearsIt) {
    // An earlier listing change is stored first, so that the zeros at the end prove it was cleared
    // and not just absent.
    A().OvDato = Day(2008, 5, 1);
    A().OvKurs = 88;
    TfAktie dlg;
    Open(dlg, A(), nullptr);
    testing::ClickIndicator(dlg.cbNoteret);
    ASSERT_EQ(runner.shown.size(), 1u);
    EXPECT_EQ(DialogOf(runner.shown[0]), TDataDialog::ListingChange);
    // The request holds the share itself, so the listing change dialog edits the same object as
    // the dialog that opened it.
    EXPECT_EQ(ShownOn(runner.shown[0])->Obj, &A());
    EXPECT_EQ(ShownOn(runner.shown[0])->Caption, "Aktier - noteringsskift");
    testing::ClickIndicator(dlg.cbNoteret);
    EXPECT_EQ(runner.shown.size(), 1u);  // ticking opens nothing
    // Ticking the box again showed nothing; its effect is read after OK, when the share is listed
    // and both the date and the price of the change are zero.
    dlg.btnOK->click();
    EXPECT_EQ(A().Noteret, nsNoteret);
    EXPECT_EQ(A().OvDato, 0);
    EXPECT_EQ(A().OvKurs, 0);
}

// --- The bond ---

TEST_F(PaperDialogs, BondTermDateCertificateAndInterestTerms) {
    {
        TfObligat dlg;
        Open(dlg, Bond(), customer->ObligationList.get());
        // Ticking the certificate box sets the term to 1 January and locks the field, in place of
        // the stored 01-10. Unticking it below opens the field again.
        testing::ClickIndicator(dlg.cbInvBevis);
        EXPECT_EQ(dlg.pbTerminsdato->text(), "01-01");
        EXPECT_FALSE(dlg.pbTerminsdato->isEnabled());
        testing::ClickIndicator(dlg.cbInvBevis);
        EXPECT_TRUE(dlg.pbTerminsdato->isEnabled());
        // Day and month are each in range, but no year has a 31 February. OK must refuse it, keep
        // the dialog open and put the focus on the field.
        dlg.pbTerminsdato->setText(QStringLiteral("31-02"));
        dlg.btnOK->click();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(Texts().back(), "Ugyldig dato i terminsdato.");
        EXPECT_EQ(dlg.focusWidget(), dlg.pbTerminsdato);
        // The count is kept because the steps before have already left messages. The check after
        // "Ny" is that exactly one more is added.
        const std::size_t shown = Texts().size();
        dlg.bNy->click();  // "Ny" skips the check: the bond's own validation speaks
        ASSERT_EQ(Texts().size(), shown + 1);
        EXPECT_EQ(Texts().back(), "Terminsdato skal angives på formen dd/mm.");
        EXPECT_EQ(dlg.focusWidget(), dlg.pbTerminsdato);
    }
    // Says which edits count as a change of interest terms: the rate, the period and the term date
    // do, the name does not. Each row makes a single edit, so the flag can be traced to it.
    struct Case {
        const char* name;
        std::function<void(TfObligat&)> edit;
        bool changed;
    };
    const Case cases[] = {
        {"name", [](TfObligat& d) { d.pbNavn->setText(QStringLiteral("Ny navn")); }, false},
        {"rate", [](TfObligat& d) { d.pbRentesats->SetValue(5); }, true},
        {"period", [](TfObligat& d) { d.cbTilskrivning->setCurrentIndex(2); }, true},
        {"term", [](TfObligat& d) { d.pbTerminsdato->setText(QStringLiteral("01-04")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before stored its edit with OK. A fresh bond keeps that edit from becoming the
        // next row's starting value.
        Build(0, 0);
        TfObligat dlg;
        Open(dlg, Bond(), customer->ObligationList.get());
        c.edit(dlg);
        dlg.btnOK->click();
        ASSERT_FALSE(dlg.isVisible());
        // The dialog is closed but still exists, so its flag can be read here, as a caller would
        // read it after the dialog returns.
        EXPECT_EQ(dlg.InterestChanged, c.changed);
    }
}

// The bond's rate left shows in the field's three decimals, the entry as typed: entering and
// leaving is no change (Annuller closes without the question), typing a rate is one.
TEST_F(PaperDialogs, TheRateLeftShowsInItsFormatAndLeavingIsNoChange) {
    {
        TfObligat dlg;
        Open(dlg, Bond(), customer->ObligationList.get());
        lyro::testing::Enter(dlg.pbNavn);
        // The key goes to whichever control has the focus, the name, and moves on to the rate. The
        // assertion below makes sure the rate was entered the natural way before it is left.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        lyro::testing::Settle();
        ASSERT_EQ(QApplication::focusWidget(), dlg.pbRentesats);
        QTest::keyClick(dlg.pbRentesats, Qt::Key_Tab);
        lyro::testing::Settle();
        EXPECT_EQ(dlg.pbRentesats->text(), "4,500");
        // Compares unchanged only because leaving did not rewrite the stored rate; the Annuller
        // click below confirms it by closing without a question.
        EXPECT_FALSE(dlg.IsModified());
        dlg.btnCancel->click();
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_TRUE(Texts().empty()) << "no save question";
    }
    TfObligat dlg;
    Open(dlg, Bond(), customer->ObligationList.get());
    lyro::testing::Type(dlg.pbRentesats, QStringLiteral("5"));
    // While the field has the focus the painted text is the raw entry; the decimals must not
    // appear under the operator's cursor.
    EXPECT_EQ(dlg.pbRentesats->PaintedText(), "5");
    QTest::keyClick(dlg.pbRentesats, Qt::Key_Tab);
    lyro::testing::Settle();
    EXPECT_EQ(dlg.pbRentesats->text(), "5");
    // After leaving, text() is still "5" and only the painted form has decimals. Keeping the two
    // apart is what lets a field be entered and left without counting as changed.
    EXPECT_EQ(dlg.pbRentesats->PaintedText(), "5,000");
    EXPECT_TRUE(dlg.IsModified());
    SaveShot(&dlg, "fObligat_rate");
    dlg.btnOK->click();
    ASSERT_FALSE(dlg.isVisible());
    EXPECT_EQ(Bond().RenteSats, 5);
}

TEST_F(PaperDialogs, BondSwitchYearAndAStoredMonthlyPeriod) {
    // A switch year stored in advance, to see what becomes of it when the principle changes and
    // the year field empties.
    Bond().IndkomstAarP1 = 2007;
    // A monthly period can be stored on a bond but is not in the dialog's list, so the box opens
    // with nothing selected, index -1.
    Bond().Tilskriv = tsMaaned;
    TfObligat dlg;
    Open(dlg, Bond(), customer->ObligationList.get());
    EXPECT_EQ(dlg.cbTilskrivning->currentIndex(), -1);
    EXPECT_EQ(dlg.P1.Year->text(), "2007");
    testing::ClickIndicator(dlg.P1.Lager);  // the year edit empties
    dlg.btnOK->click();
    EXPECT_TRUE(dlg.isVisible());  // a period the list lacks: the conversion's error
    // The quotes in the message are empty because an unselected box has an empty text, and that is
    // what gets converted. The dialog stays open instead of storing a wrong period.
    EXPECT_EQ(Texts().back(), "StrToTilskrivType fejl: '' er ikke en lovlig TTilskrivType.");
    // The list's first entry is the yearly period, as the stored tsAarlig below shows.
    dlg.cbTilskrivning->setCurrentIndex(0);
    dlg.btnOK->click();
    ASSERT_FALSE(dlg.isVisible());
    EXPECT_EQ(Bond().BeregningsPrincipP1, kMarkToMarket);
    EXPECT_EQ(Bond().IndkomstAarP1, 2007);  // the bond keeps its year
    EXPECT_EQ(Bond().Tilskriv, tsAarlig);
    EXPECT_EQ(Bond().AnlagAktivType, 2);
    // Shown again after the checks just for the two screenshots; nothing is tested from here on.
    dlg.show();
    dlg.pcPages->setCurrentIndex(0);
    SaveShot(&dlg, "fObligat_stamdata");
    dlg.pcPages->setCurrentIndex(1);
    SaveShot(&dlg, "fObligat_principle");
}

// --- Every bound field ---

// Every plain field of the paper dialogs, one row a bound control: what the operator leaves in
// it and the field that must then hold it. Each dialog is shown on a paper whose fields differ
// from the rows' values; each row fills its control, the dialog stores and shows the paper again:
// a binding dropped or bound to another field fails its row, and a binding with no row fails the
// dialog's count.
TEST_F(PaperDialogs, EveryBoundControlOfTheDialogsReachesItsField) {
    using Row = lyro::testing::BoundRow<TBusinessObj>;
    // Each filler returns the action that leaves one value in a control. The short names keep the
    // tables below readable as control, value and stored result.
    const auto text = lyro::testing::FillText;
    const auto number = lyro::testing::FillNumber;
    const auto date = lyro::testing::FillDate;
    const auto tick = lyro::testing::FillTick;
    const auto index = lyro::testing::FillIndex;
    using Z = TZuvedoZoruz;
    // The rows are written for TBusinessObj, while the tests need the fields of a paper. The
    // wrapper casts down by reference, so a row run on the wrong kind of object throws instead of
    // reading foreign memory.
    const auto paper = [](std::function<bool(const Z&)> test) {
        return [test](const TBusinessObj& o) { return test(dynamic_cast<const Z&>(o)); };
    };
    const auto ofShare = [](std::function<bool(const TAktie&)> test) {
        return [test](const TBusinessObj& o) { return test(dynamic_cast<const TAktie&>(o)); };
    };
    const auto ofBond = [](std::function<bool(const TObligation&)> test) {
        return [test](const TBusinessObj& o) { return test(dynamic_cast<const TObligation&>(o)); };
    };

    // The customer needs a subgroup before a dialog opens, or the row that picks entry 1 of the
    // subgroup box would have nothing to pick.
    auto group = customer->NewUndergruppe();
    group->Navn = "Udland";
    // Read before the group is moved into the customer, because the local pointer is empty
    // afterwards.
    const std::int32_t groupId = group->GruppeId;
    customer->AddUndergruppe(std::move(group));
    // Both papers: ISIN, name, subgroup, currency, both persons' principles and years, the §19
    // dates; stored: realisation, no years, no dates, no subgroup.
    const std::vector<Row> common = {
        {"pbIsinkode", text("DK0000000017"),
         paper([](const Z& p) { return p.FondsKode == "DK0000000017"; })},
        {"pbNavn", text("Nyt navn"), paper([](const Z& p) { return p.Navn == "Nyt navn"; })},
        {"cbUndergruppe", index(1),
         paper([groupId](const Z& p) { return p.UndergruppeId == groupId; })},
        {"pbValuta", text("SEK"),
         paper([](const Z& p) { return p.DefaultValuta->ValutaKode == "SEK"; })},
        {"rbP1Lagerprincip", tick(true),
         paper([](const Z& p) { return p.BeregningsPrincipP1 == kMarkToMarket; })},
        {"rbP1ModificeretLagerprincip", tick(true),
         paper([](const Z& p) { return p.BeregningsPrincipP1 == kModified; })},
        {"rbP1Realisationsprincip", tick(true),
         paper([](const Z& p) { return p.BeregningsPrincipP1 == kRealisation; })},
        {"pbP1IndkomstAar", text("2007"),
         paper([](const Z& p) { return p.IndkomstAarP1 == 2007; })},
        {"rbP2Lagerprincip", tick(true),
         paper([](const Z& p) { return p.BeregningsPrincipP2 == kMarkToMarket; })},
        {"rbP2ModificeretLagerprincip", tick(true),
         paper([](const Z& p) { return p.BeregningsPrincipP2 == kModified; })},
        {"rbP2Realisationsprincip", tick(true),
         paper([](const Z& p) { return p.BeregningsPrincipP2 == kRealisation; })},
        {"pbP2IndkomstAar", text("2008"),
         paper([](const Z& p) { return p.IndkomstAarP2 == 2008; })},
        // The dates are shown only while the principles open them, and the rows before leave
        // both persons on realisation.
        {"deFra", date(Day(2009, 7, 1)),
         paper([](const Z& p) { return p.FraDato == Day(2009, 7, 1); }), false},
        {"deTil", date(Day(2010, 6, 30)),
         paper([](const Z& p) { return p.TilDato == Day(2010, 6, 30); }), false},
    };
    std::vector<Row> shareRows = common;
    // "Noteret" and the Danish depot are filled with false, the other two with true, so each of
    // the four must change a starting value. The share is prepared for this further down.
    shareRows.insert(
        shareRows.end(),
        {
            {"cbNoteret", tick(false),
             ofShare([](const TAktie& a) { return a.Noteret == nsEjNoteret; })},
            // Shown from the selected person's last movement, stored as the share's mark.
            {"cbHovedaktionaer", tick(true),
             ofShare([](const TAktie& a) { return a.Hovedaktionaer == asHovedAktienar; }), false},
            {"cbInvBevis", tick(true),
             ofShare([](const TAktie& a) { return a.Investeringsbevis == 1; })},
            {"cbDanskDepot", tick(false),
             ofShare([](const TAktie& a) { return a.DanskDepot == 0; })},
        });
    std::vector<Row> bondRows = common;
    bondRows.insert(bondRows.end(),
                    {
                        {"pbRentesats", number(5.25),
                         ofBond([](const TObligation& b) { return b.RenteSats == 5.25; })},
                        {"cbTilskrivning", index(0), ofBond([](const TObligation& b) {
                             // The expected period is taken from the same list that names the
                             // choices, so the row follows the list if its order changes.
                             std::vector<std::string> periods;
                             FillTilskrivTypeList(periods);
                             return b.Tilskriv == StrToTilskrivType(periods.at(0));
                         })},
                        {"pbTerminsdato", text("01-04"), ofBond([](const TObligation& b) {
                             // The day and month typed are stored in the filler year: "01-04"
                             // becomes 1 April 1900.
                             return b.Terminsdato == Day(1900, 4, 1);
                         })},
                        {"cbOpfMinRente", tick(true),
                         ofBond([](const TObligation& b) { return b.MindstRente == 1; })},
                        {"cbErhvFLaan", tick(true),
                         ofBond([](const TObligation& b) { return b.LaanMidler == 1; })},
                        {"cbErhvVVederl", tick(true),
                         ofBond([](const TObligation& b) { return b.VedlNaering == 1; })},
                        {"cbPlaceriDepot", tick(true),
                         ofBond([](const TObligation& b) { return b.DanskDepot == 1; })},
                        {"cbInvBevis", tick(true),
                         ofBond([](const TObligation& b) { return b.Investeringsbevis == 1; })},
                        {"cbVPRegistret", tick(true),
                         ofBond([](const TObligation& b) { return b.VPRegistreret == 1; })},
                    });
    // Date and price of the listing change, whose dialog stores them on the share itself.
    const std::vector<Row> listingRows = {
        {"deDato", date(Day(2008, 5, 1)),
         ofShare([](const TAktie& a) { return a.OvDato == Day(2008, 5, 1); })},
        {"pbKurs", number(88.5), ofShare([](const TAktie& a) { return a.OvKurs == 88.5; })},
    };
    const std::vector<Row> share1993Rows = {
        {"pbDato190593", number(77.25),
         ofShare([](const TAktie& a) { return a.Kurs19930519 == 77.25; })},
    };
    // Three prices a point apart, so a field bound to its neighbour gives a wrong number and not
    // an accidental match.
    const std::vector<Row> bondPriceRows = {
        {"pbDato311297", number(101.5),
         ofBond([](const TObligation& b) { return b.K311297 == 101.5; })},
        {"pbDato160692", number(102.5),
         ofBond([](const TObligation& b) { return b.K160692 == 102.5; })},
        {"pbDato311290", number(103.5),
         ofBond([](const TObligation& b) { return b.K311290 == 103.5; })},
    };

    // The controls an operator uses that no binding stores, with their reasons.
    const std::vector<lyro::testing::UnboundControl> paperUnbound = {
        {"cbP1Lagerprincip",
         "switches person 1's principle buttons to mark-to-market by the "
         "principle rule; the buttons store the principle"},
        {"cbP2Lagerprincip",
         "switches person 2's principle buttons to mark-to-market by the "
         "principle rule; the buttons store the principle"},
    };
    const std::vector<lyro::testing::UnboundControl> share1993Unbound = {
        {"cbNoteret", "disabled: shows whether the share is listed, stored by the share dialog"},
        {"cbHovedaktionaer", "disabled: shows the main-shareholder mark the caller gives"},
    };
    // Shows the dialog on the paper, then fills each row's control and stores.
    const auto run = [&](auto& dlg, TZuvedoZoruz& obj, const std::vector<Row>& rows,
                         const std::vector<lyro::testing::UnboundControl>& unbound,
                         const char* name) {
        SCOPED_TRACE(name);
        // The paper's own kind selects the list: a share gets the shares, anything else the bonds.
        Open(dlg, obj,
             dynamic_cast<TAktie*>(&obj) ? customer->AktieList.get()
                                         : customer->ObligationList.get());
        lyro::testing::FillEachBoundControl(dlg, obj, rows, unbound);
    };
    // The ISIN rows rename the papers.
    TAktie& share = A();
    TObligation& bond = Bond();
    // Starting values opposite to the share rows' false. With the same value on both sides a
    // dropped binding would go unnoticed.
    share.Noteret = nsNoteret;
    share.DanskDepot = 1;
    {
        TfAktie dlg;
        run(dlg, share, shareRows, paperUnbound, "TfAktie");
    }
    bond.Tilskriv = tsKvartal;
    // Guards the line above: if the list ever began with the quarterly period, the row for the
    // first entry would pass without storing anything.
    ASSERT_NE(StrToTilskrivType([] {
                  std::vector<std::string> periods;
                  FillTilskrivTypeList(periods);
                  return periods.at(0);
              }()),
              tsKvartal);
    {
        TfObligat dlg;
        run(dlg, bond, bondRows, paperUnbound, "TfObligat");
    }
    {
        TfAkNoter dlg;
        run(dlg, share, listingRows, {}, "TfAkNoter");
    }
    {
        TfAkYdObl dlg;
        // A holding from before 19 May 1993 opens the price field; with a later first date the row
        // could not be stored.
        dlg.FirstDate = Day(1990, 1, 1);
        run(dlg, share, share1993Rows, share1993Unbound, "TfAkYdObl");
    }
    {
        TfObYdObl dlg;
        // A price field is open only when its flag asks for it, so all three are set to let each
        // row be filled.
        dlg.Need311297 = dlg.Need160692 = dlg.Need311290 = true;
        run(dlg, bond, bondPriceRows, {}, "TfObYdObl");
    }
}

// --- Historical prices ---

TEST_F(PaperDialogs, ShareSalePriceOf1993OnlyForAnOldHolding) {
    A().Kurs19930519 = 55;
    {
        TfAkYdObl dlg;
        // First bought in 1995, after the date of the price, so the field is closed although a
        // value is stored.
        dlg.FirstDate = Day(1995, 1, 1);
        dlg.MainShareholder = true;
        // Longer than the label has room for, so the name must be shown shortened and end in three
        // dots.
        A().Navn = "Et meget langt aktienavn der ikke kan stå på pladsen";
        Open(dlg, A(), nullptr);
        EXPECT_FALSE(dlg.pbDato190593->isEnabled());
        EXPECT_TRUE(dlg.cbHovedaktionaer->isChecked());
        EXPECT_TRUE(dlg.labNavn->text().endsWith("..."));
        // Set by code, since the closed field takes no typing. OK must skip a closed field, so the
        // share keeps 55 and not 99.
        dlg.pbDato190593->SetValue(99);
        dlg.btnOK->click();
        EXPECT_EQ(A().Kurs19930519, 55);
        SaveShot(&dlg, "fAkYdObl");
    }
    TfAkYdObl dlg;
    // The same share with a first date before May 1993: now the field is open, has the focus from
    // the start and is stored.
    dlg.FirstDate = Day(1990, 1, 1);
    Open(dlg, A(), nullptr);
    EXPECT_EQ(dlg.focusWidget(), dlg.pbDato190593);
    dlg.pbDato190593->SetValue(99);
    dlg.btnOK->click();
    EXPECT_EQ(A().Kurs19930519, 99);
}

TEST_F(PaperDialogs, BondSalePricesOnlyTheNeededOnes) {
    // Three different values, so that a price kept in the wrong field shows.
    Bond().K311297 = 101;
    Bond().K160692 = 102;
    Bond().K311290 = 103;
    {
        TfObYdObl dlg;
        dlg.Need160692 = true;
        Open(dlg, Bond(), nullptr);
        EXPECT_EQ(dlg.focusWidget(), dlg.pbDato160692);
        EXPECT_FALSE(dlg.pbDato311297->isEnabled());
        EXPECT_FALSE(dlg.pbDato311290->isEnabled());
        // The same 7 goes into all three fields, the closed ones too. After OK the needed price
        // alone is 7; the others keep 101 and 103.
        for (auto* e : {dlg.pbDato311297, dlg.pbDato160692, dlg.pbDato311290}) e->SetValue(7);
        dlg.btnOK->click();
        EXPECT_EQ(Bond().K311297, 101);
        EXPECT_EQ(Bond().K160692, 7);
        EXPECT_EQ(Bond().K311290, 103);
        SaveShot(&dlg, "fObYdObl");
    }
    // A missing 1997 price comes from the price database.
    WithPriceDb();
    // Zero means that no price is stored, and that is what sends the dialog to the database.
    Bond().K311297 = 0;
    TfObYdObl dlg;
    dlg.Need311297 = true;
    Open(dlg, Bond(), nullptr);
    // Danish number format, a point for thousands and a comma for decimals: 1997.25 is shown as
    // "1.997,25".
    EXPECT_EQ(dlg.pbDato311297->text(), "1.997,25");
    // Opened by hand because this dialog asks for the 1997 price alone, and a disabled field
    // cannot take the focus. It is closed again before OK so that storing sees the dialog as it
    // was opened.
    dlg.pbDato160692->setEnabled(true);
    dlg.FocusField(TObligation::ErrorField::K160692);
    EXPECT_EQ(dlg.focusWidget(), dlg.pbDato160692);
    dlg.pbDato160692->setEnabled(false);
    dlg.btnOK->click();
    EXPECT_EQ(Bond().K311297, 1997.25);
}

TEST_F(PaperDialogs, ListingChangeClearedDateStoresZero) {
    A().OvDato = Day(2008, 5, 1);
    A().OvKurs = 88;
    // Set to zero first, so the 1 read after OK must have been written by the dialog.
    A().AnlagAktivType = 0;
    TfAkNoter dlg;
    Open(dlg, A(), nullptr);
    EXPECT_EQ(dlg.deDato->Date(), Day(2008, 5, 1));
    EXPECT_EQ(dlg.labNr()->text().toStdString(), kIsinA);
    dlg.deDato->SetDate(0);
    dlg.btnOK->click();
    EXPECT_EQ(A().OvDato, 0);
    // Clearing the date does not take the price with it: each field is stored by itself. Ticking
    // "Noteret" in the share dialog is what clears both.
    EXPECT_EQ(A().OvKurs, 88);
    EXPECT_EQ(A().AnlagAktivType, 1);
    dlg.show();
    SaveShot(&dlg, "fAkNoter");
}

// --- The table's rows ---

TEST_F(PaperDialogs, TheTableRowsOpenTheirDialogs) {
    DataDialogTable table;
    // Fills the table through the same registration whose rows are under test, so a dialog left
    // out of it fails here.
    RegisterMasterDataDialogs(table);
    // Each dialog's request on its object, captioned "Titel".
    const auto on = [](auto request, TBusinessObj* obj) {
        request.Obj = obj;
        request.Caption = "Titel";
        return TDialogRequest(request);
    };
    // The share request keeps its default dialog, and the first row expects that to be the share
    // dialog; the bond has to name its own.
    TPaperRequest share, bond;
    share.Papers = bond.Papers = customer->AktieList.get();
    bond.Dialog = TDataDialog::Bond;
    TObjectRequest listing, prices;
    listing.Dialog = TDataDialog::ListingChange;
    prices.Dialog = TDataDialog::ModiPrices;
    TBondSaleInfoRequest bondSale;
    // Asks for the 1992 price alone. The hook below uses it to see that the flag reached the
    // dialog: the focus must be on that field.
    bondSale.Need160692 = true;
    struct Row {
        TDialogRequest request;
        const char* form;
    };
    const Row rows[] = {
        {on(share, &A()), "fAktie"},
        {on(bond, &Bond()), "fObligat"},
        {on(listing, &A()), "fAkNoter"},
        {on(TShareSaleInfoRequest{}, &A()), "fAkYdObl"},
        {on(bondSale, &Bond()), "fObYdObl"},
        {on(prices, A().ModifKursList.get()), "fTabModiLager"},  // keeps its own caption
    };
    // Each opens centred over the main window, which stands away from the screen's origin.
    QWidget mainForm;
    mainForm.setGeometry(120, 150, 640, 600);
    mainForm.show();
    SetProgramMainWindow(&mainForm);
    // Puts the global main window back even when an assertion leaves the test early. Declared
    // after mainForm, it is destroyed first, so the global pointer does not outlive the window.
    struct Restore {
        ~Restore() { SetProgramMainWindow(nullptr); }
    } restore;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.form);
        std::string seen, title;
        bool focusOk = true;
        QWidget* parent = nullptr;
        // Starts far outside the allowed distance, so a dialog that did not come up fails the
        // centring check instead of passing with zeros.
        QPoint offCentre(99, 99);
        // Has to be set before Run, which does not return until the modal dialog closes. The hook
        // notes what it needs while the dialog exists and then rejects it; that is where the
        // mrCancel below comes from.
        lyro::testing::OnNextModal([&](QWidget* w) {
            offCentre = w->frameGeometry().center() - mainForm.frameGeometry().center();
            seen = w->objectName().toStdString();
            title = w->windowTitle().toStdString();
            parent = w->parentWidget();
            if (auto* s = dynamic_cast<TfObYdObl*>(w))
                focusOk = s->focusWidget() == s->pbDato160692;
            static_cast<QDialog*>(w)->reject();
        });
        const TDialogOutcome report = ReportAs<TDialogOutcome>(table.Run(r.request));
        EXPECT_EQ(seen, r.form);
        EXPECT_EQ(parent, &mainForm);
        // One pixel of tolerance, since the centre of a rectangle is a whole number and odd and
        // even sizes round differently.
        EXPECT_LE(std::abs(offCentre.x()), 1) << offCentre.x();
        EXPECT_LE(std::abs(offCentre.y()), 1) << offCentre.y();
        // The price table keeps its own caption, so for that row the title is compared with
        // itself; the other rows must show the caption from the request.
        EXPECT_EQ(title, DialogOf(r.request) == TDataDialog::ModiPrices ? title : "Titel");
        EXPECT_EQ(report.ModalResult, mrCancel);
        EXPECT_TRUE(focusOk);
    }
}

// Tab from the ISIN walks every enabled control of the page in reading order, then the
// buttons; on the principle page the tab bar, the person groups and the §19 group in turn.
TEST_F(PaperDialogs, TabWalksEachPageInReadingOrder) {
    struct Case {
        bool bond;
        int page;
        // Object names in the order Tab reaches them. Closed controls are absent: on the share's
        // principle page both persons are on realisation, so the §19 dates are not in the chain,
        // and each group of radio buttons is entered once, at its checked button.
        std::vector<std::string> chain;
    };
    const Case cases[] = {
        {false,
         0,
         {"pbIsinkode", "pbNavn", "cbNoteret", "cbInvBevis", "cbDanskDepot", "cbUndergruppe",
          "pbValuta", "btnOK", "btnCancel", "btnHelp", "qt_tabwidget_tabbar"}},
        {false,
         1,
         {"qt_tabwidget_tabbar", "rbP1Realisationsprincip", "cbP1Lagerprincip",
          "rbP2Realisationsprincip", "cbP2Lagerprincip", "btnOK", "btnCancel", "btnHelp"}},
        {true,
         0,
         {"pbIsinkode", "pbNavn", "pbRentesats", "cbTilskrivning", "pbTerminsdato", "cbUndergruppe",
          "pbValuta", "cbOpfMinRente", "cbErhvFLaan", "cbErhvVVederl", "cbPlaceriDepot",
          "cbInvBevis", "cbVPRegistret", "btnOK", "btnCancel", "btnHelp", "qt_tabwidget_tabbar"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.bond ? "bond" : "share") << " page " << c.page);
        // Held as the common base, so the rest of the loop is the same for both kinds. Moving the
        // pointer does not move the dialog itself, so what Open bound and showed stays valid.
        std::unique_ptr<TfPaperDlg> dlg;
        if (c.bond) {
            auto d = std::make_unique<TfObligat>();
            Open(*d, Bond(), customer->ObligationList.get());
            dlg = std::move(d);
        } else {
            auto d = std::make_unique<TfAktie>();
            Open(*d, A(), customer->AktieList.get());
            dlg = std::move(d);
        }
        dlg->pcPages->setCurrentIndex(c.page);
        QApplication::processEvents();
        // The start must be the first name in the row's chain: the ISIN on the master data page,
        // the tab bar on the principle page, which has no ISIN field.
        if (c.page == 0)
            dlg->pbIsinkode->setFocus(Qt::TabFocusReason);
        else
            dlg->pcPages->tabBar()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(lyro::testing::TabChain(), c.chain);
        SaveShot(dlg.get(), QString::fromStdString(std::string(c.bond ? "fObligat" : "fAktie") +
                                                   "_tab" + std::to_string(c.page)));
        // Disarmed so that reject() closes at once, without a check or a question that would add
        // messages during the loop.
        dlg->ZazCloseCheckArmed = false;
        dlg->reject();
    }
}

// The help key in the share and bond dialogs and the price dialog opens their pages; each fits
// an 800 x 600 screen with its frame; no key belongs to two commands.
TEST_F(PaperDialogs, HelpKeyScreenAndKeys) {
    // Expects exactly one help request from the key, then compares its page. The assertion returns
    // from the lambda alone, so the remaining dialogs are still checked after a failure.
    auto check = [](QWidget& dlg, QWidget* focus, const char* page) {
        SCOPED_TRACE(dlg.objectName().toStdString());
        focus->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const std::vector<int> asked = lyro::testing::HelpContextsOfHelpKey(&dlg);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(app::HelpPageOf(asked[0]), page) << asked[0];
        // The fault comes back as a text, so an empty one means that the dialog fits, and a
        // failure prints what is wrong.
        EXPECT_EQ(lyro::testing::ScreenFitFault(&dlg), "");
        EXPECT_TRUE(lyro::testing::KeysClaimedTwice(&dlg).empty());
    };
    {
        TfAktie dlg;
        Open(dlg, A(), customer->AktieList.get());
        check(dlg, dlg.pbNavn, "papir.html");
        dlg.ZazCloseCheckArmed = false;
    }
    {
        TfObligat dlg;
        Open(dlg, Bond(), customer->ObligationList.get());
        check(dlg, dlg.pbNavn, "papir.html");
        dlg.ZazCloseCheckArmed = false;
    }
    {
        TfAkNoter dlg;
        Open(dlg, A(), nullptr);
        check(dlg, dlg.deDato, "kurser.html");
    }
}

// F1 on a control whose help context has no page of its own opens its window's page, never
// the contents: the share and bond check boxes, and the header and footer definitions after
// one Tab from where they open (a field of a cell there has a context of its own without a
// page). A control with a page of its own keeps it.
TEST_F(PaperDialogs, TheHelpKeyOnAControlWithoutAPageOpensItsWindowsPage) {
    // With a control given, the focus is put there; with nullptr, one Tab is sent from where the
    // window opened. Help requests are counted with the page test as a filter, so the key can go
    // on from a context without a page to the window's own.
    auto pageOfHelpKey = [](QWidget& window, QWidget* focus) {
        // Waits until the window is really active, because both the focus widget and the key
        // depend on it.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        if (focus) {
            focus->setFocus(Qt::TabFocusReason);
        } else {
            // As the operator meets the window: one Tab from where the focus lies when it opens.
            QWidget* first = QApplication::focusWidget();
            QTest::keyClick(first ? first : &window, Qt::Key_Tab);
        }
        QApplication::processEvents();
        const std::vector<int> asked =
            lyro::testing::HelpContextsOfHelpKey(&window, app::HasHelpPage);
        // If there is not exactly one request the count is returned as text, so a failure shows
        // for example "0" in place of a page name.
        return asked.size() == 1 ? app::HelpPageOf(asked[0]) : std::to_string(asked.size());
    };
    struct Case {
        const char* what;
        // A function and not a finished result: each row builds its window when it is called and
        // destroys it before the next, so one window's focus does not disturb another.
        std::function<std::string()> pageOf;
        const char* page;
    };
    const Case cases[] = {
        {"Noteret",
         [&] {
             TfAktie dlg;
             Open(dlg, A(), customer->AktieList.get());
             // Set before the key is sent, so the dialog can go out of scope at the end of the row
             // without its close check.
             dlg.ZazCloseCheckArmed = false;
             return pageOfHelpKey(dlg, dlg.cbNoteret);
         },
         "papir.html"},
        {"Investeringsbevis",
         [&] {
             TfAktie dlg;
             Open(dlg, A(), customer->AktieList.get());
             dlg.ZazCloseCheckArmed = false;
             return pageOfHelpKey(dlg, dlg.cbInvBevis);
         },
         "papir.html"},
        {"the bond's VP-registered box",
         [&] {
             TfObligat dlg;
             Open(dlg, Bond(), customer->ObligationList.get());
             dlg.ZazCloseCheckArmed = false;
             return pageOfHelpKey(dlg, dlg.cbVPRegistret);
         },
         "papir.html"},
        {"the share's name, a page of its own",
         [&] {
             TfAktie dlg;
             Open(dlg, A(), customer->AktieList.get());
             dlg.ZazCloseCheckArmed = false;
             return pageOfHelpKey(dlg, dlg.pbNavn);
         },
         "papir.html"},
        {"Definition af bundtekster, one Tab",
         [&] {
             // Declared before the dialog, which is built on a reference to it, and therefore
             // destroyed after it.
             auto footer = CreateFormPrintFooterDlg();
             TfHeaderFooterDlg dlg(*footer);
             dlg.show();
             EXPECT_EQ(dlg.windowTitle(), "Definition af bundtekster");
             return pageOfHelpKey(dlg, nullptr);
         },
         "sidehoved.html"},
        {"Definition af bundtekster, a cell's text",
         [&] {
             auto footer = CreateFormPrintFooterDlg();
             TfHeaderFooterDlg dlg(*footer);
             dlg.show();
             return pageOfHelpKey(dlg, dlg.findChild<QWidget*>("OpfTextP1"));
         },
         "sidehoved.html"},
        {"Definition af toptekster, one Tab",
         [&] {
             auto header = CreateFormPrintHeaderDlg();
             TfHeaderFooterDlg dlg(*header);
             dlg.show();
             return pageOfHelpKey(dlg, nullptr);
         },
         "sidehoved.html"},
    };
    // The description is printed on failure, since several rows expect the same page and the page
    // name alone would not tell them apart.
    for (const Case& c : cases) EXPECT_EQ(c.pageOf(), c.page) << c.what;
}

TEST_F(PaperDialogs, TabWalksThePriceDialogsInReadingOrder) {
    {
        TfAkNoter dlg;
        // TabChain starts from the current focus, which Open leaves where the dialog itself put
        // it. The first name in each chain therefore also checks the opening focus.
        Open(dlg, A(), nullptr);
        // From the date, where the dialog opens.
        EXPECT_EQ(lyro::testing::TabChain(),
                  (std::vector<std::string>{"deDato", "pbKurs", "btnOK", "btnCancel", "btnHelp"}));
    }
    {
        TfAkYdObl dlg;
        // An early first date opens the price field. With it closed the chain would begin at the
        // buttons.
        dlg.FirstDate = Day(1990, 1, 1);
        Open(dlg, A(), nullptr);
        EXPECT_EQ(lyro::testing::TabChain(),
                  (std::vector<std::string>{"pbDato190593", "btnOK", "btnCancel", "btnHelp"}));
    }
    {
        TfObYdObl dlg;
        // All three prices are requested, so the chain shows their full order, newest date first.
        dlg.Need311297 = dlg.Need160692 = dlg.Need311290 = true;
        Open(dlg, Bond(), nullptr);
        EXPECT_EQ(lyro::testing::TabChain(),
                  (std::vector<std::string>{"pbDato311297", "pbDato160692", "pbDato311290", "btnOK",
                                            "btnCancel", "btnHelp"}));
    }
}

}  // namespace
}  // namespace lyro::holdings::masterdlgs_test
