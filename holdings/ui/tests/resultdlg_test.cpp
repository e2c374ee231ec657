// The results window and the sale-simulation dialog offscreen, as the operator uses them: the
// buttons of each kind, "&Genberegn", the entry prices' OK and Escape, "&Hent kurser" through
// the bridge's test price library; the simulation dialog's lists, radio rules, OK's checks
// with the result 4 and storing; and the factory HoldingsPanels installs.
#include "holdings/ui/resultdlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "app/core/helppages.h"
#include "app/core/testing/recording_services.h"
#include "app/ui/testing/fillers.h"
#include "app/ui/testing/uitest.h"
#include "bridge/pricedb.h"
#include "domain/edition.h"
#include "domain/graenser.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/fake_runcontext.h"
#include "holdings/core/resultrules.h"
#include "holdings/ui/annualpanel.h"
#include "holdings/ui/gainpanel.h"
#include "holdings/ui/holdingspanels.h"
#include "holdings/ui/simuladlg.h"
#include "holdings/ui/tableex.h"
#include "holdings/ui/tests/gridtyping.h"
#include "store/util/clock.h"
#include "window/testing/recordingprompts.h"
#include "window/testing/typing.h"
#include "window/testing/windowchecks.h"

namespace lyro::holdings::resultdlg_test {
namespace {

using app::ResultKind;
using lyro::testing::OnNextModal;
using lyro::testing::SaveShot;
using lyro::testing::Type;
using testing::Day;
using testing::ScriptedMessageService;

// The three shares play fixed roles below. In the results tests A and B carry limit prices; in the
// simulation dialog A is the share person 1 can sell, B is sold out and C belongs to person 2.
// kIsinB is also written out as a literal in the price-library cases, so the two must change
// together.
const std::string kIsinA = "DK0010274414";
const std::string kIsinB = "DK0060036994";
const std::string kIsinC = "DK0015250344";

// Pairs each button's x position within the dialog with its caption and sorts the pairs, so the
// result reads left to right whatever order the buttons were created in. isVisibleTo leaves out
// buttons hidden within the dialog and does not depend on the dialog itself being on screen.
std::vector<std::string> VisibleButtons(const TfResult& dlg) {
    std::vector<std::pair<int, std::string>> shown;
    for (const QPushButton* b : dlg.findChildren<QPushButton*>())
        if (b->isVisibleTo(&dlg))
            shown.push_back({b->mapTo(&dlg, QPoint()).x(), b->text().toStdString()});
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> out;
    for (const auto& [x, text] : shown) out.push_back(text);
    return out;
}

// Each scoped object is declared after the service or context it installs, so it is destroyed
// first and the installed pointer does not outlive its target. The customer owns the limits;
// `limits` is a borrowed pointer into it, filled by SetUp.
struct ResultWindow : ::testing::Test {
    ScriptedMessageService messages;
    app::ScopedMessageService scopedMessages{&messages};
    lyro::testing::FakeRunContext ctx;
    ScopedPort<RunContext> scopedCtx{&ctx};
    std::unique_ptr<TKunde> customer = testing::CustomerBuilder().Build();
    TAktieGranserAll* limits = nullptr;
    // Limit dates: before share A's first movement, then two after it.
    const std::vector<double> dates = {Day(1999, 6, 30), Day(2001, 6, 30), Day(2002, 6, 30)};

    // The library path and the environment variable belong to the process, not to the fixture.
    // They are cleared here and again in TearDown, which also runs after a failed ASSERT, so a
    // test with the price library leaves nothing behind for the next one.
    void SetUp() override {
        SetPriceDbLibraryPath("");
        ::unsetenv("LYRO_PRICEDB_TEST_FAIL");
        ctx.PriceDbPath = "/data/kurser09.db";
        testing::ShareOf(*customer, kIsinA)
            .Navn("Danske Bank")
            .Bev(0, Day(2000, 3, 1), 10)
            .Nominel(1000);
        testing::ShareOf(*customer, kIsinB).Navn("Novo").Bev(0, Day(1999, 1, 4), 5).Nominel(500);
        // Gives both shares one limit record per date. The tests count on the starting prices 100,
        // 101 and 102 in date order.
        testing::AddGraenser(*customer, 1, {kIsinA, kIsinB}, dates);
        limits = customer->GetGraenser().GetAktieGraenseAll(0);
    }
    void TearDown() override {
        SetPriceDbLibraryPath("");
        ::unsetenv("LYRO_PRICEDB_TEST_FAIL");
    }
    // Sets both the library path and the context's flag. Clearing the path later does not reset
    // the flag, which stays true for the rest of the test.
    void WithPriceDb() {
        SetPriceDbLibraryPath(LYRO_PRICEDB_TESTLIB);
        ctx.PriceDbPresent = true;
    }
    // Share B has lost its last limit record.
    void ShortenB() {
        // Index 2 is the last of the three records SetUp made, so this works once per test.
        // Afterwards share B has two records against share A's three.
        TGransePrAktieObj& b = *limits->GetAktieGranser(1);
        b.DeleteGranseObj(b.GetGranseObj(2));
    }
    // Reads the stored limit records rather than the window's table, so a test can tell what was
    // really written from what is merely shown. The length follows the share's own record count.
    std::vector<double> Prices(int share) const {
        std::vector<double> out;
        const TGransePrAktieObj& l = *limits->GetAktieGranser(share);
        for (int d = 0; d < l.GranseObjCount(); ++d) out.push_back(l.GetGranseObj(d)->GraenseKurs);
        return out;
    }
    // The object and the kind are set before the window is shown. The window is then made active
    // and events are settled, because the tests send keys and look at the focus, which needs an
    // active window. The caller owns the dialog, and `bound` must outlive it.
    std::unique_ptr<TfResult> Open(TBusinessObj& bound, ResultKind kind) {
        auto dlg = std::make_unique<TfResult>();
        dlg->SetBusinessObj(&bound, 0, 0);
        dlg->SetResultType(kind);
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        lyro::testing::Settle();
        return dlg;
    }
};

TEST_F(ResultWindow, ButtonsAndHelpByKind) {
    struct Case {
        ResultKind kind;
        bool priceDb;
        std::vector<std::string> buttons;
        int help;
    };
    // The order matters for the fourth case: by then PriceDbPresent is already true from the
    // earlier ones, so it is the library path cleared at the end of each round that keeps "&Hent
    // kurser" away. The fifth case sets the path again and gets the button.
    const Case cases[] = {
        {ResultKind::ShareGains, true, {"&Luk", "&Hjælp"}, 1018},
        {ResultKind::BondGains, true, {"&Luk", "&Hjælp"}, 1019},
        {ResultKind::Simulation, true, {"&Luk", "&Hjælp", "&Genberegn"}, 1022},
        {ResultKind::EntryPrices, false, {"&Ok", "&Annuller", "&Hjælp"}, 1459},
        {ResultKind::EntryPrices, true, {"&Ok", "&Annuller", "&Hjælp", "&Hent kurser"}, 1459},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        if (c.priceDb) WithPriceDb();
        // The cast gives the innermost choice a common pointer type; the other branches then
        // convert to TBusinessObj* as well.
        TBusinessObj* bound = c.kind == ResultKind::ShareGains  ? customer->AktieList.get()
                              : c.kind == ResultKind::BondGains ? customer->ObligationList.get()
                              : c.kind == ResultKind::Simulation
                                  ? static_cast<TBusinessObj*>(&customer->GetSimAvance())
                                  : limits;
        auto dlg = Open(*bound, c.kind);
        EXPECT_EQ(VisibleButtons(*dlg), c.buttons);
        // A window holds one of the two tables: the gains table for the share, bond and simulation
        // kinds, the entry-price table for the fourth kind. The accessor of the other one gives
        // null.
        EXPECT_EQ(dlg->TabRes() != nullptr, c.kind != ResultKind::EntryPrices);
        EXPECT_EQ(dlg->TabEAO() != nullptr, c.kind == ResultKind::EntryPrices);
        {
            // New prompts for each click, so the list must hold exactly this one help number.
            lyro::testing::ScopedRecordingPrompts prompts;
            QTest::mouseClick(dlg->btnHelp, Qt::LeftButton);
            EXPECT_EQ(prompts.helped, std::vector<int>{c.help});
        }
        // The help key where the focus is opens the same page; the window fits an 800 x 600
        // screen with its frame; no key belongs to two commands.
        dlg->activateWindow();
        lyro::testing::Settle();
        // Compared by page and not by number, since the context found from the focused control may
        // differ from the one the help button uses and still open the same page.
        const std::vector<int> asked = lyro::testing::HelpContextsOfHelpKey(dlg.get());
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(app::HelpPageOf(asked[0]), app::HelpPageOf(c.help)) << asked[0];
        EXPECT_EQ(lyro::testing::ScreenFitFault(dlg.get()), "");
        EXPECT_TRUE(lyro::testing::KeysClaimedTwice(dlg.get()).empty());
        if (c.kind == ResultKind::Simulation) SaveShot(dlg.get(), "fResult_kind2");
        if (c.kind == ResultKind::EntryPrices && c.priceDb) SaveShot(dlg.get(), "fResult_kind3");
        // Takes the library away before the next case, which may expect a window without it.
        SetPriceDbLibraryPath("");
    }
}

TEST_F(ResultWindow, LukClosesAndGenberegnAsksForTheSimulationAgain) {
    auto shares = Open(*customer->AktieList, ResultKind::ShareGains);
    EXPECT_EQ(shares->TabRes()->Mode, TGainTableMode::Shares);
    QTest::mouseClick(shares->btnOK, Qt::LeftButton);
    EXPECT_FALSE(shares->isVisible());
    EXPECT_EQ(shares->result(), mrOk);
    EXPECT_FALSE(shares->Recalculate);
    EXPECT_EQ(shares->TabRes(), nullptr);  // freed with the closing

    // In the simulation kind btnCancel is the "&Genberegn" button. Its click ends with mrCancel,
    // so the result alone does not ask for a new simulation; a caller has to read Recalculate.
    auto sim = Open(customer->GetSimAvance(), ResultKind::Simulation);
    EXPECT_EQ(sim->TabRes()->Mode, TGainTableMode::Simulation);
    QTest::mouseClick(sim->btnCancel, Qt::LeftButton);
    EXPECT_FALSE(sim->isVisible());
    EXPECT_EQ(sim->result(), mrCancel);
    EXPECT_TRUE(sim->Recalculate);

    // Escape closes any kind without "&Genberegn".
    auto again = Open(customer->GetSimAvance(), ResultKind::Simulation);
    // The key is sent to the grid, where the operator's focus normally is, so the test also shows
    // that the table lets Escape through to the window.
    again->TabRes()->Grid()->setFocus();
    QTest::keyClick(again->TabRes()->Grid(), Qt::Key_Escape);
    EXPECT_FALSE(again->isVisible());
    EXPECT_FALSE(again->Recalculate);
}

TEST_F(ResultWindow, EntryPricesOkWritesFlagsAndPricesEscapeKeepsThem) {
    // With two records for share B and three for share A, storing has to follow each share's own
    // record count instead of one width for the whole table.
    ShortenB();
    {
        auto dlg = Open(*limits, ResultKind::EntryPrices);
        TOvcTableEx& grid = *dlg->TabEAO()->Grid();
        EXPECT_EQ(dlg->TabEAO()->Sheet().Mode, kEntryPrices);
        // Grid rows count from 1 below the header, and column 4 is the second limit date. So 150
        // is meant for Prices(0)[1] and 77 for Prices(1)[1]; Escape must leave both at 101.
        lyro::testing::TypeIntoGridCell(grid, 1, 4, "150", true);
        lyro::testing::TypeIntoGridCell(grid, 2, 4, "77", true);
        QTest::keyClick(&grid, Qt::Key_Escape);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(Prices(0), (std::vector<double>{100, 101, 102}));
        EXPECT_EQ(Prices(1), (std::vector<double>{100, 101}));
    }
    {
        // A value the table refuses keeps the window open and stores nothing.
        auto dlg = Open(*limits, ResultKind::EntryPrices);
        TOvcTableEx& grid = *dlg->TabEAO()->Grid();
        // A valid 77 for share B is entered before the bad value for share A. It must not be
        // stored either: OK writes everything or nothing.
        lyro::testing::TypeIntoGridCell(grid, 2, 4, "77", true);
        grid.SetActiveCell(1, 4);
        // Return opens the cell's editor, which then has the focus. setText puts the text in
        // without key events, so no check on single keystrokes can stop "1,2,3" before OK sees it.
        QTest::keyClick(&grid, Qt::Key_Return);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("1,2,3"));
        // "&Ok" by its mnemonic: the editor keeps the focus.
        dlg->btnOK->click();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(Prices(1), (std::vector<double>{100, 101}));
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Ugyldigt tal."});
        // Emptied so that the check at the end of the test speaks for the successful OK alone.
        messages.Messages.clear();
    }
    auto dlg = Open(*limits, ResultKind::EntryPrices);
    TOvcTableEx& grid = *dlg->TabEAO()->Grid();
    lyro::testing::TypeIntoGridCell(grid, 1, 4, "150", true);
    lyro::testing::TypeIntoGridCell(grid, 2, 4, "77", true);
    // "Anvend faktisk anskaffelseskurs" of share B, ticked with a click.
    const QRect flag = grid.visualRect(grid.model()->index(1, 2));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, flag.center());
    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), mrOk);
    // Only the edited records change: 101 becomes 150 for share A and 77 for share B, while the
    // neighbours keep 100 and 102. The flag is likewise set for share B alone.
    EXPECT_EQ(Prices(0), (std::vector<double>{100, 150, 102}));
    EXPECT_EQ(Prices(1), (std::vector<double>{100, 77}));
    EXPECT_EQ(limits->GetAktieGranser(0)->AvanceIndgangsvrdiFaktisk, 0);
    EXPECT_EQ(limits->GetAktieGranser(1)->AvanceIndgangsvrdiFaktisk, 1);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(ResultWindow, HentKurserFetchesFromThePriceLibrary) {
    WithPriceDb();
    struct Case {
        const char* name;
        int answer;
        const char* failOn;  // the ISIN the library fails on
        std::vector<double> a, b;
        std::size_t messages;
    };
    // The test library's price is the date's day number divided by 100, so every date has its own
    // price and a value put in the wrong column would show.
    const double fetchedA1 = dates[1] / 100, fetchedA2 = dates[2] / 100;
    const std::vector<double> fetchedB = {dates[0] / 100, dates[1] / 100, dates[2] / 100};
    // Share A was bought on 1 March 2000, so its limit of 30 June 1999 keeps 100 even after "Ja".
    // Share B was bought in January 1999 and gets all three. When the library fails on B, A's
    // prices are still fetched, B keeps its old ones, and a second message follows the question.
    const Case cases[] = {
        {"Nej", mrNo, "", {100, 101, 102}, {100, 101, 102}, 1},
        // Share A's first date lies before its first movement.
        {"Ja", mrYes, "", {100, fetchedA1, fetchedA2}, fetchedB, 1},
        {"Ja, B fails", mrYes, "DK0060036994", {100, fetchedA1, fetchedA2}, {100, 101, 102}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fetching writes straight into the limit records without waiting for OK, so each case has
        // to put 100, 101 and 102 back first.
        for (int s = 0; s < 2; ++s)
            for (int d = 0; d < 3; ++d)
                limits->GetAktieGranser(s)->GetGranseObj(d)->SetKurs(100 + d);
        ::setenv("LYRO_PRICEDB_TEST_FAIL", c.failOn, 1);
        messages.Messages.clear();
        // The answer is queued before the click, because the question is asked and answered while
        // the click is being handled.
        messages.Script({c.answer});
        auto dlg = Open(*limits, ResultKind::EntryPrices);
        TfTabEAO* before = dlg->TabEAO();
        QTest::mouseClick(dlg->bNy, Qt::LeftButton);
        // An ASSERT, since the lines below index into the messages.
        ASSERT_EQ(messages.Texts().size(), c.messages);
        EXPECT_EQ(messages.Texts()[0], kFetchPricesQuestion);
        if (c.messages > 1) {
            EXPECT_EQ(messages.Texts()[1], "Kursdatabasen kender ikke " + kIsinB);
        }
        EXPECT_EQ(Prices(0), c.a);
        // Share A's third price as the table holds it: 102 after "Nej", the fetched one after
        // "Ja". This catches a table left showing old values while the records have moved on.
        EXPECT_EQ(Prices(1), c.b);
        // The table shows the fetched prices.
        EXPECT_EQ(dlg->TabEAO()->Sheet().KursValue(0, 2), c.a[2]);
        // "Nej" must leave the very same table object in place. After "Ja" the test does not say
        // whether the table is kept or replaced.
        if (c.answer == mrNo) {
            EXPECT_EQ(dlg->TabEAO(), before);
        }
        EXPECT_TRUE(dlg->isVisible());
        // No override cursor may be left behind, including after the library failed on a share.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// --- the sale-simulation dialog ---

struct SimulationDialog : ::testing::Test {
    ScriptedMessageService messages;
    app::ScopedMessageService scopedMessages{&messages};
    // Stands at noon on 1 June 2009. A sale date of 1 July therefore lies ahead, and 1 June counts
    // as today even though the clock has a time of day.
    FixedClock clock{Day(2009, 6, 1) + 0.5};
    ScopedClock scopedClock{&clock};
    // Member initializers run before the constructor's body, so this saves the global switch
    // before it is set to 0. The destructor puts it back even when a test has changed it or
    // failed.
    std::uint8_t savedSwitch = TestSwitch;
    std::unique_ptr<TKunde> customer = testing::CustomerBuilder().Build();
    TfSimula dlg;

    SimulationDialog() {
        TestSwitch = 0;
        testing::ShareOf(*customer, kIsinA)
            .Navn("Danske Bank")
            .Bev(0, Day(2000, 3, 1), 10)
            .Nominel(1000);
        // Sold out for person 1.
        testing::ShareOf(*customer, kIsinB).Navn("Novo").Bev(0, Day(2001, 1, 1), 0);
        // Person 2's only.
        testing::ShareOf(*customer, kIsinC).Navn("Carlsberg").Bev(1, Day(2002, 1, 1), 4);
    }
    ~SimulationDialog() override { TestSwitch = savedSwitch; }

    // Binds the share list again at each showing, then activates the window so that clicks and
    // keys find their focus.
    void Show() {
        dlg.SetBusinessObj(customer->AktieList.get(), 0, 0);
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        lyro::testing::Settle();
    }
    // Empties the date first so no old digits remain, then clicks just inside the right edge and
    // types eight digits as day, month and year: "01072009" becomes 1 July 2009.
    void TypeDate(const char* text) {
        dlg.deSimDato->SetDate(0);
        QTest::mouseClick(dlg.deSimDato, Qt::LeftButton, {},
                          QPoint(dlg.deSimDato->width() - 5, dlg.deSimDato->height() / 2));
        QTest::keyClicks(dlg.deSimDato, text);
    }
    // Valid inputs for share A.
    void FillValid() {
        Type(dlg.pbKursSalg, "150");
        TypeDate("01072009");
        Type(dlg.pbNominelInterval, "1000");
    }
    // OK closes the dialog even when it refuses the input; the result tells the outcomes apart.
    // The messages are cleared first, so those found afterwards belong to this click.
    int ClickOk() {
        messages.Messages.clear();
        QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
        return dlg.result();
    }
    struct Stored {
        double KursSalg, OnsketAvance;
        std::string SimDato;
        double KursInterval, NominelInterval;
    };
    void ExpectStored(const std::string& isin, const Stored& want) const {
        // The block is packed: its doubles are read by value.
        const TDekSimulation& s = customer->FindAktie(isin)->Simulation;
        EXPECT_EQ(double{s.KursSalg}, want.KursSalg);
        EXPECT_EQ(double{s.OnsketAvance}, want.OnsketAvance);
        EXPECT_EQ(std::string(s.SimDato.Tekst), want.SimDato);
        EXPECT_EQ(double{s.KursInterval}, want.KursInterval);
        EXPECT_EQ(double{s.NominelInterval}, want.NominelInterval);
    }
    std::vector<std::string> Items(const QComboBox* box) const {
        std::vector<std::string> out;
        for (int i = 0; i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
        return out;
    }
};

TEST_F(SimulationDialog, ListsOfferTheSelectedPersonsSharesAndGoTogether) {
    Show();
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Simulation efter avance");
    // Share C is missing because it has movements for person 2 only. Share B is offered although
    // it is sold out: having movements is enough for the list, and the missing holding is refused
    // at OK.
    EXPECT_EQ(Items(dlg.cbFondskode), (std::vector<std::string>{kIsinA, kIsinB}));
    EXPECT_EQ(Items(dlg.cbNavn), (std::vector<std::string>{"Danske Bank", "Novo"}));
    EXPECT_EQ(dlg.Title, kIsinA + ": Danske Bank");
    EXPECT_TRUE(dlg.rbForventetKurs->isChecked());
    EXPECT_TRUE(dlg.rbNominelInterval->isChecked());
    // An expected price is a single price, so the price interval can't be chosen until the wanted
    // gain is.
    EXPECT_FALSE(dlg.rbKursInterval->isEnabled());
    EXPECT_FALSE(dlg.pbAvance->isEnabled());
    SaveShot(&dlg, "fSimula");

    dlg.cbNavn->setFocus();
    QTest::keyClick(dlg.cbNavn, Qt::Key_Down);
    EXPECT_EQ(dlg.cbFondskode->currentIndex(), 1);
    EXPECT_EQ(dlg.Title, kIsinB + ": Novo");
    // From index 1 the first Up reaches the top entry. The second must stay there, and the name
    // list must follow to index 0.
    QTest::keyClick(dlg.cbFondskode, Qt::Key_Up);
    dlg.cbFondskode->setFocus();
    QTest::keyClick(dlg.cbFondskode, Qt::Key_Up);
    EXPECT_EQ(dlg.cbNavn->currentIndex(), 0);
    EXPECT_EQ(dlg.Title, kIsinA + ": Danske Bank");
}

TEST_F(SimulationDialog, WantedGainWithPriceIntervalIsStoredInTheChosenShare) {
    Show();
    // Typed only to be dropped: choosing the wanted gain closes this edit and sets it to 0, so a
    // stale 150 can't reach the share together with the gain.
    Type(dlg.pbKursSalg, "150");
    QTest::mouseClick(dlg.rbOnsketAvan, Qt::LeftButton);
    EXPECT_FALSE(dlg.pbKursSalg->isEnabled());
    EXPECT_EQ(dlg.pbKursSalg->Value(), 0);
    EXPECT_TRUE(dlg.rbKursInterval->isEnabled());
    QTest::mouseClick(dlg.rbKursInterval, Qt::LeftButton);
    EXPECT_FALSE(dlg.pbNominelInterval->isEnabled());
    Type(dlg.pbAvance, "5000");
    Type(dlg.pbKursInterval, "2");
    TypeDate("01072009");
    EXPECT_EQ(dlg.deSimDato->Date(), Day(2009, 7, 1));
    EXPECT_EQ(ClickOk(), mrOk);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(dlg.ChosenIsin(), kIsinA);
    // The edits closed by the radio buttons are stored as 0: the price because a gain was wanted,
    // the nominal interval because the price interval was chosen.
    ExpectStored(kIsinA, {0, 5000, "01072009", 2, 0});

    // Shown again: the choices reset, the edits keep their values.
    Show();
    EXPECT_TRUE(dlg.rbForventetKurs->isChecked());
    // Going back to the starting choices closes these two edits, which sets 5000 and 2 to 0. The
    // date depends on no choice and so keeps its value.
    EXPECT_EQ(dlg.pbAvance->Value(), 0);
    EXPECT_EQ(dlg.pbKursInterval->Value(), 0);
    EXPECT_EQ(dlg.deSimDato->Date(), Day(2009, 7, 1));
}

// The dialog's bound edits, one row each in the table of bound fields (fillers.h): what the
// operator leaves in the edit and the field of the chosen share's simulation block that must
// then hold it. The dialog fills its edits from no share (they keep what was typed), so the
// show direction is checked by the binding list refilling each control from the chosen share.
TEST_F(SimulationDialog, EveryBoundControlReachesItsField) {
    using Row = lyro::testing::BoundRow<TBusinessObj>;
    const auto number = lyro::testing::FillNumber;
    // Turns a test of a simulation block into the check a row needs. The object passed in is
    // ignored: the dialog is bound to the share list, while the values land in share A's own
    // block.
    const auto chosen = [this](std::function<bool(const TDekSimulation&)> test) {
        return [this, test](const TBusinessObj&) {
            return test(customer->FindAktie(kIsinA)->Simulation);
        };
    };
    // The block is packed: its doubles are read by value.
    const std::vector<Row> rows = {
        {"pbKursSalg", number(150),
         chosen([](const TDekSimulation& s) { return double{s.KursSalg} == 150; })},
        {"pbAvance", number(5000),
         chosen([](const TDekSimulation& s) { return double{s.OnsketAvance} == 5000; })},
        {"deSimDato", lyro::testing::FillDate(Day(2009, 7, 1)), chosen([](const TDekSimulation& s) {
             return std::string(s.SimDato.Tekst) == "01072009";
         })},
        {"pbKursInterval", number(2),
         chosen([](const TDekSimulation& s) { return double{s.KursInterval} == 2; })},
        {"pbNominelInterval", number(1000),
         chosen([](const TDekSimulation& s) { return double{s.NominelInterval} == 1000; })},
    };
    // The choices steer the dialog: which share the edits store into, and which edits are open
    // and kept at OK (the simulation rule reads them; each show resets them).
    const std::vector<lyro::testing::UnboundControl> unbound = {
        {"cbFondskode", "chooses the share whose simulation block the edits store into"},
        {"cbNavn", "chooses the share by its name, as cbFondskode does"},
        {"rbForventetKurs", "chooses the expected price: opens its edit by the simulation rule"},
        {"rbOnsketAvan", "chooses the wanted gain: opens its edits by the simulation rule"},
        {"rbKursInterval", "chooses the price interval by the simulation rule"},
        {"rbNominelInterval", "chooses the nominal interval by the simulation rule"},
    };
    Show();
    // The last argument does the show direction: it refills each bound control from share A, since
    // a normal showing would not load the stored values.
    lyro::testing::FillEachBoundControl(dlg, *customer->AktieList, rows, unbound, {},
                                        [this](TBusinessObj&) {
                                            const TAktie& chosen = *customer->FindAktie(kIsinA);
                                            for (const auto& bound : dlg.Bindings())
                                                dlg.RefillControl(bound.Control, chosen);
                                        });
    EXPECT_EQ(dlg.ChosenIsin(), kIsinA);
}

TEST_F(SimulationDialog, OkRefusalsComeBackWithResultFourAndTheirFocus) {
    struct Case {
        const char* name;
        std::function<void(SimulationDialog&)> input;
        std::string message;
        // A plain function pointer, so the lambdas below capture nothing and state QWidget* as
        // return type; returning the edit's own type would not convert.
        QWidget* (*focus)(TfSimula&);
    };
    // Each case starts from valid input and spoils one thing, so one message is expected. The
    // price-interval case first enters a gain of 10, as the empty gain would otherwise be refused
    // before the interval. Index 1 in the last case is the sold-out share B.
    const Case cases[] = {
        {"no price", [](SimulationDialog& t) { Type(t.dlg.pbKursSalg, "0"); },
         "Forventet kurs ved salg skal udfyldes.",
         [](TfSimula& d) -> QWidget* { return d.pbKursSalg; }},
        {"no gain",
         [](SimulationDialog& t) { QTest::mouseClick(t.dlg.rbOnsketAvan, Qt::LeftButton); },
         "Ønsket avance skal udfyldes med en værdi > 0.",
         [](TfSimula& d) -> QWidget* { return d.pbAvance; }},
        {"no date", [](SimulationDialog& t) { t.dlg.deSimDato->SetDate(0); },
         "Forventet salgsdato skal udfyldes.", [](TfSimula& d) -> QWidget* { return d.deSimDato; }},
        {"today", [](SimulationDialog& t) { t.dlg.deSimDato->SetDate(Day(2009, 6, 1)); },
         "Forventet salgsdato skal ligge efter dags dato.",
         [](TfSimula& d) -> QWidget* { return d.deSimDato; }},
        {"no price interval",
         [](SimulationDialog& t) {
             QTest::mouseClick(t.dlg.rbOnsketAvan, Qt::LeftButton);
             Type(t.dlg.pbAvance, "10");
             QTest::mouseClick(t.dlg.rbKursInterval, Qt::LeftButton);
         },
         "Kursinterval skal udfyldes med en værdi > 0.",
         [](TfSimula& d) -> QWidget* { return d.pbKursInterval; }},
        {"no nominal interval", [](SimulationDialog& t) { Type(t.dlg.pbNominelInterval, "0"); },
         "Nominelt interval skal udfyldes med en værdi > 0.",
         [](TfSimula& d) -> QWidget* { return d.pbNominelInterval; }},
        {"no holding", [](SimulationDialog& t) { t.dlg.cbFondskode->setCurrentIndex(1); },
         kNoSimulationHolding, [](TfSimula& d) -> QWidget* { return d.pbNominelInterval; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show();
        FillValid();
        c.input(*this);
        EXPECT_EQ(ClickOk(), kSimulationAgain);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message});
        // The dialog is already closed here, so the application's focus is elsewhere. The window's
        // own focusWidget remembers which edit gets the focus when it is shown again.
        EXPECT_EQ(dlg.focusWidget(), c.focus(dlg));
        // Annuller on the dialog shown again ends the flow.
        Show();
        QTest::mouseClick(dlg.btnCancel, Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), mrCancel);
    }
}

TEST_F(SimulationDialog, TodayPassesWithTheTestSwitchAndNoShareComesBack) {
    Show();
    FillValid();
    dlg.deSimDato->SetDate(Day(2009, 6, 1));
    // Set after the showing, so the switch is read at OK. The same date is refused in the "today"
    // case, where it is 0.
    TestSwitch = 1;
    EXPECT_EQ(ClickOk(), mrOk);
    EXPECT_TRUE(messages.Texts().empty());
    ExpectStored(kIsinA, {150, 0, "01062009", 0, 1000});

    // No share with movements of the selected person: nothing to simulate.
    auto none = testing::CustomerBuilder().Build();
    // Index 1 is person 2, while the dialog is shown for person 1, so both lists stay empty.
    testing::ShareOf(*none, kIsinC).Bev(1, Day(2002, 1, 1), 4);
    dlg.SetBusinessObj(none->AktieList.get(), 0, 0);
    dlg.show();
    lyro::testing::Settle();
    EXPECT_EQ(dlg.cbFondskode->count(), 0);
    EXPECT_EQ(dlg.Title, "");
    // All edits are valid, which leaves the missing share as the only ground for refusal.
    FillValid();
    EXPECT_EQ(ClickOk(), kSimulationAgain);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{kNoSimulationShare});
    EXPECT_EQ(dlg.ChosenIsin(), "");
    // Escape ends the flow like Annuller.
    dlg.show();
    lyro::testing::Settle();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), mrCancel);
}

// --- the installed factory ---

TEST(ResultWindowsFactory, HoldingsPanelsInstallsTheResultWindowsAndTheSimulationDialog) {
    ScriptedMessageService messages;
    app::ScopedMessageService scopedMessages{&messages};
    auto customer = testing::CustomerBuilder().Build();
    testing::ShareOf(*customer, kIsinA)
        .Navn("Danske Bank")
        .Bev(0, Day(2000, 3, 1), 10)
        .Nominel(1000);
    testing::AddGraenser(*customer, 1, {kIsinA}, {Day(2001, 6, 30)});
    // The factory exists only while a HoldingsPanels does: none before the block, one inside it,
    // none after it. The factory pointer must not be used beyond the block.
    EXPECT_EQ(app::InstalledResultWindows(), nullptr);
    {
        HoldingsPanels panels;
        app::ResultWindowFactory* factory = app::InstalledResultWindows();
        ASSERT_NE(factory, nullptr);
        struct Case {
            ResultKind kind;
            TBusinessObj* bound;
        };
        const Case cases[] = {
            {ResultKind::ShareGains, customer->AktieList.get()},
            {ResultKind::BondGains, customer->ObligationList.get()},
            {ResultKind::Simulation, &customer->GetSimAvance()},
            {ResultKind::EntryPrices, customer->GetGraenser().GetAktieGraenseAll(0)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.kind));
            auto window = factory->MakeResult(*c.bound, c.kind);
            window->SetCaption("Resultat");
            bool seen = false;
            // Set up before ShowModal, which does not return until the dialog is closed; the
            // handler runs meanwhile and closes it with OK. The captured locals are still alive
            // then.
            OnNextModal([&](QWidget* w) {
                auto* dlg = dynamic_cast<TfResult*>(w);
                ASSERT_NE(dlg, nullptr);
                seen = true;
                EXPECT_EQ(dlg->ResultType, c.kind);
                EXPECT_EQ(dlg->BusinessObj(), c.bound);
                EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Resultat"));
                dlg->btnOK->click();
            });
            EXPECT_EQ(window->ShowModal(), mrOk);
            // Without this, a handler that was not called or got another type of window would
            // leave its checks unrun unnoticed.
            EXPECT_TRUE(seen);
            EXPECT_FALSE(window->Recalculate());
        }
        auto sim = factory->MakeSimulation(*customer->AktieList, "Simulation efter avance");
        bool seen = false;
        OnNextModal([&](QWidget* w) {
            auto* dlg = dynamic_cast<TfSimula*>(w);
            ASSERT_NE(dlg, nullptr);
            seen = true;
            EXPECT_EQ(dlg->cbFondskode->count(), 1);
            dlg->btnCancel->click();
        });
        EXPECT_EQ(sim->ShowModal(), mrCancel);
        EXPECT_TRUE(seen);
        // The title can still be read after closing, but a cancelled dialog reports no chosen
        // share, although share A was selected in its list.
        EXPECT_EQ(sim->Title(), kIsinA + ": Danske Bank");
        EXPECT_EQ(sim->ChosenIsin(), "");
    }
    EXPECT_EQ(app::InstalledResultWindows(), nullptr);
}

}  // namespace
}  // namespace lyro::holdings::resultdlg_test
