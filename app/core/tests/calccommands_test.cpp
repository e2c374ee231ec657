// The main window's calculation and output commands without a window: a recording window, a
// scripted calculation and recording result windows around a built customer; the price
// commands against the bridge's test price library.
#include "app/core/calccommands.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "app/core/fieldchecks.h"
#include "app/core/resultwindows.h"
#include "app/core/testing/fixture.h"
#include "bridge/pricedb.h"
#include "domain/aarligopl.h"
#include "domain/results.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/fake_runcontext.h"
#include "store/util/exception.h"

namespace lyro::app::test {
namespace {

using lyro::testing::Day;
using lyro::testing::ShareOf;

// NewCustomer() adds kShare1 first and kShare2 second, so they stand at index 0 and 1 of the share
// list. A recorded "sale 1" therefore means kShare2.
const std::string kShare1 = "DK0010274414";
const std::string kShare2 = "DK0060036994";
const std::string kBond = "DK0009922320";

// The main window as the commands see it: what they asked, in order, and the state they set.
class RecordingCalcHost : public CalcCommandsHost {
  public:
    TKunde* Kunde() const override { return kunde; }
    TreeNodeKind CurrentNodeKind() const override { return node; }
    TreeNodeKind SelectedNodeKind() const override { return selected; }
    PanelKind CurrentPanelKind() const override { return panel; }
    // The flags become part of the logged line ("commit", "commit silent", "commit focus"), so
    // comparing the log also checks how the panel was committed. The answer comes from commits,
    // which a test sets to false to play a panel that refuses.
    bool CommitPanel(bool silent, bool focusOnError) override {
        Log("commit" + std::string(silent ? " silent" : "") + (focusOnError ? " focus" : ""));
        return commits;
    }
    void TreeViewChanging() override { Log("changing"); }
    void RefreshPanel(TreeNodeKind n) override {
        Log("refresh " + std::to_string(static_cast<int>(n)));
    }
    void UpdateNodeCounts() override { Log("counts"); }
    bool Person1Down() const override { return person1Down; }
    // Takes the person as 1 or 2, while the customer's PersonValgt counts from 0. The button state
    // follows the call, as a real pair of buttons would.
    void SelectPerson(int person) override {
        person1Down = person == 1;
        Log("person " + std::to_string(person));
    }
    // Counts rather than stores a flag: every switch on must be matched by a switch off. A test
    // that finds 0 at the end knows the cursor was put back on the path it ran, failures included.
    void SetHourglass(bool on) override { hourglass += on ? 1 : -1; }
    void ShowBusy(const std::string& text) override {
        busy = text;
        Log("busy " + text);
    }
    // Clearing the text matters to the other doubles: ScriptedCalculation adds busy to the calls
    // it records, and RunPrintDialog logs "while busy" when it is not empty.
    void HideBusy() override {
        busy.clear();
        Log("busy hidden");
    }
    void ProcessPendingEvents() override { Log("events"); }
    // Plays a dialog in which the user picks another person: it overwrites the customer's
    // PersonValgt with printChoosesPerson. The print command has to undo that, which the print
    // test checks.
    int RunPrintDialog(TKunde& k, std::uint8_t person) override {
        Log("print " + std::to_string(person) + (busy.empty() ? "" : " while busy"));
        k.SetPersonValgt(printChoosesPerson);
        return 1;
    }
    // The list is recognised by its address, not its contents. Whatever is not the customer's
    // share list is logged as bonds, so kunde must be set before an export.
    void ExportMovements(const TBusinessObjList& papers) override {
        Log(std::string("movements ") + (&papers == kunde->AktieList.get() ? "shares" : "bonds"));
    }
    void ExportAnnualData(const TBusinessObjList& papers) override {
        Log(std::string("annual ") + (&papers == kunde->AktieList.get() ? "shares" : "bonds"));
    }
    std::uintptr_t DialogOwner() const override { return 7; }
    void PriceDbFound(const std::string& path) override { Log("found " + path); }

    void Log(const std::string& line) { log.push_back(line); }
    // Counts whole lines that are equal, so "found " with a path matches that exact path only.
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }

    // Borrowed: the fixture owns the customer and points the host at it.
    TKunde* kunde = nullptr;
    TreeNodeKind node = TreeNodeKind::Customer;
    TreeNodeKind selected = TreeNodeKind::Customer;
    PanelKind panel = PanelKind::Customer;
    bool commits = true;
    bool person1Down = true;
    std::uint8_t printChoosesPerson = 0;
    int hourglass = 0;
    std::string busy;
    std::vector<std::string> log;
};

// The calculation: answers the limit checks from a script (then 0), records every call with
// the window's busy text (and apart the calls made while the share transfers are kept), fails
// where told.
class ScriptedCalculation : public CommandCalculation {
  public:
    explicit ScriptedCalculation(RecordingCalcHost& host) : host_(host) {}
    // The flag is true from the making of the scope until its destruction, also when an exception
    // unwinds it. The scope refers to keeping in this object, so it must not outlive the
    // calculation.
    std::unique_ptr<CalculationScope> KeepShareTransfers() override {
        struct Kept final : CalculationScope {
            explicit Kept(bool& flag) : flag_(flag) { flag_ = true; }
            ~Kept() override { flag_ = false; }
            bool& flag_;
        };
        return std::make_unique<Kept>(keeping);
    }
    // The call is recorded before the script is read, so a failure set for "limit" throws without
    // using up an answer. With {1, 0} the first check reports missing prices and the second
    // reports none; later checks give 0.
    int LimitCheck(TKunde&) override {
        Record("limit");
        if (limits.empty()) return 0;
        const int answer = limits.front();
        limits.pop_front();
        return answer;
    }
    void ShareGains(TKunde&) override { Record("shares"); }
    void BondGains(TKunde&) override { Record("bonds"); }
    void SimulatedSale(TKunde&, int index) override { Record("sale " + std::to_string(index)); }
    void AnnualAll(TKunde&, bool shares) override {
        Record(shares ? "annual shares" : "annual bonds");
    }
    void ReportError(const std::exception& e) override { errors.emplace_back(e.what()); }

    std::deque<int> limits;
    // The bare name of the call that throws, such as "sale 1", without the busy text. Empty
    // matches no call.
    std::string failAt;
    std::vector<std::string> calls;
    std::vector<std::string> errors;
    // Read through a pointer by RecordingWindows as well, which uses it to notice a window shown
    // while the transfers are kept.
    bool keeping = false;
    std::vector<std::string> keptCalls;

  private:
    // The call is stored before the throw, so a failed calculation still appears in calls. calls
    // carries the busy text ("annual shares (Beregner...)"), while keptCalls and the comparison
    // with failAt use the bare name. A failure at "sale 1" carries the text "Dllsale 1".
    void Record(const std::string& call) {
        calls.push_back(host_.busy.empty() ? call : call + " (" + host_.busy + ")");
        if (keeping) keptCalls.push_back(call);
        if (call == failAt) throw std::runtime_error("Dll" + call);
    }
    RecordingCalcHost& host_;
};

// The result windows: every window made, with its binding, kind, caption and showing; the
// modal results and recompute flags come from scripts, as do the simulation dialog's answers.
struct MadeWindow {
    // Kept for comparing addresses with the list or result a window should show; it is not
    // followed here.
    const TBusinessObj* Bound;
    ResultKind Kind;
    std::string Caption;
    bool Shown = false;
};

class RecordingWindows : public ResultWindowFactory {
  public:
    class Window : public ResultWindow {
      public:
        // Holds an index into made instead of a pointer, since making a further window can move
        // the vector's elements. A test may clear made only when no window is alive, as the tests
        // do between commands.
        Window(RecordingWindows& owner, std::size_t index) : owner_(owner), index_(index) {}
        void SetCaption(const std::string& caption) override {
            owner_.made[index_].Caption = caption;
        }
        int ShowModal() override {
            // Each showing takes one answer from both scripts, so the two queues advance together.
            // recalculate_ is set here because the command asks for it after the window has
            // closed. Empty scripts mean OK and no recompute.
            owner_.made[index_].Shown = true;
            if (owner_.keeping && *owner_.keeping) owner_.shownWhileKept = true;
            recalculate_ = Next(owner_.recalculate, false);
            return Next<int>(owner_.results, mrOk);
        }
        bool Recalculate() const override { return recalculate_; }

      private:
        RecordingWindows& owner_;
        std::size_t index_;
        bool recalculate_ = false;
    };
    class Dialog : public SimulationDialog {
      public:
        // An emptied script answers mrCancel, so a loop that asks once too often gets a cancel,
        // and dialogShown reveals the extra showing.
        explicit Dialog(RecordingWindows& owner) : owner_(owner) {}
        int ShowModal() override {
            ++owner_.dialogShown;
            return Next<int>(owner_.dialogAnswers, mrCancel);
        }
        // The title and the ISIN name the same share, kShare2, whatever list the dialog was made
        // for. The simulation tests rely on this when they expect index 1.
        std::string Title() const override { return kShare2 + ": Aktie B"; }
        std::string ChosenIsin() const override { return kShare2; }

      private:
        RecordingWindows& owner_;
    };

    std::unique_ptr<ResultWindow> MakeResult(TBusinessObj& bound, ResultKind kind) override {
        // The entry starts without a caption and unshown; the window fills both in through its
        // index. A window that is made but not shown thus stays visible in made.
        made.push_back({&bound, kind, ""});
        return std::make_unique<Window>(*this, made.size() - 1);
    }
    std::unique_ptr<SimulationDialog> MakeSimulation(TBusinessObjList& shares,
                                                     const std::string& caption) override {
        simulationCaption = caption;
        simulationBound = &shares;
        return std::make_unique<Dialog>(*this);
    }

    // The windows of a kind that were shown.
    std::vector<MadeWindow> Shown(ResultKind kind) const {
        std::vector<MadeWindow> out;
        for (const MadeWindow& w : made)
            if (w.Kind == kind && w.Shown) out.push_back(w);
        return out;
    }

    // The value is copied before the pop, which destroys the element at the front. Callers with an
    // mr constant as fallback write Next<int>, so that the constant is converted to int and the
    // two arguments cannot disagree about T.
    template <class T>
    static T Next(std::deque<T>& script, T fallback) {
        if (script.empty()) return fallback;
        const T value = script.front();
        script.pop_front();
        return value;
    }

    std::vector<MadeWindow> made;
    // The calculation's flag of kept share transfers: no window is shown while they are kept.
    const bool* keeping = nullptr;
    // Stays true once set, so one check at the end covers all windows of a command; the test
    // resets it between cases.
    bool shownWhileKept = false;
    std::deque<int> results;
    std::deque<bool> recalculate;
    std::deque<int> dialogAnswers;
    int dialogShown = 0;
    std::string simulationCaption;
    const TBusinessObjList* simulationBound = nullptr;
};

class CalcCommandsTest : public CoreTest {
  protected:
    // The body runs after all members are made, so host, windows and calc can be tied together
    // here even though kunde is the first of them.
    CalcCommandsTest() : kunde(NewCustomer()) {
        host.kunde = kunde.get();
        windows.keeping = &calc.keeping;
    }
    // Two shares with purchases before 2006, the second one also sold.
    static std::unique_ptr<TKunde> NewCustomer() {
        // The sale of 5 out of 10 in 2009 gives person 1 a share sale within the income year,
        // which the share gain command requires. The first argument of Bev is the person counted
        // from 0, so person 2 owns nothing until a test adds movements.
        auto k =
            lyro::testing::CustomerBuilder().Civilstand(1).Person1("Anna", "0101701234").Build();
        k->SetStartdato(Day(2009, 1, 1));
        k->SetSlutdato(Day(2009, 12, 31));
        ShareOf(*k, kShare1).Navn("Aktie A").Bev(0, Day(2004, 3, 1), 10).Kurs(150);
        ShareOf(*k, kShare2).Navn("Aktie B").Bev(0, Day(2005, 3, 1), 10).Kurs(120);
        ShareOf(*k, kShare2).Bev(0, Day(2009, 6, 1), -5).Nominel(-500).Kurs(140);
        return k;
    }
    // Limits for both persons on both shares, as after a limit check.
    void AddLimits(int persons = 2) {
        // persons is a count, not an index: 1 gives limits to person 1 alone and leaves person 2
        // without, a state that the entry-price test needs.
        lyro::testing::AddGraenser(*kunde, persons, {kShare1, kShare2},
                                   {Day(2005, 12, 31), Day(2001, 1, 1)});
    }
    std::vector<std::string> Texts() const { return ui.Texts(); }

    // The order of these members matters: calc refers to host, the installed port to windows, and
    // commands to host and calc. Members are made from the top and destroyed from the bottom, so
    // each is gone before what it refers to.
    std::unique_ptr<TKunde> kunde;
    RecordingCalcHost host;
    ScriptedCalculation calc{host};
    RecordingWindows windows;
    ScopedPort<ResultWindowFactory> windowsInstalled{&windows};
    TMainCalcCommands commands{host, calc};
};

// The message texts are compared in full, so a changed word or blank in a command's text fails the
// tests.
const char* const kNoShareSales =
    "Der findes ingen aktier med salg for den valgte person. Derfor kan avanceberegningen ikke "
    "udføres.";
const char* const kPricesMissing = "Flere kurser mangler at blive udfyldt.";
const char* const kShareGainsCaption = "Avanceoversigt for aktier i året 2009";

// --- The check of the whole customer ---

// The command's check of the customer reports the first failure of the first failing group
// (0, then 1, then 2), each group checked through the customer, its shares, its bonds and each
// paper's movements in that order. The codes are trimmed by group 1 only, up to the paper that
// fails: share A's code and the bond's carry blanks.
TEST_F(CalcCommandsTest, TheCustomerCheckReportsTheFirstFailureOfTheFirstFailingGroup) {
    using Change = std::function<void(TKunde&, TAktie&, TAktie&, TObligation&)>;
    auto bev = [](TAktie& a, int i) -> TBevagelseAktie& { return *a.GetBevagelse(i); };
    struct Case {
        const char* what;
        Change change;
        const char* message;  // "" when the customer passes
        std::int32_t field;
        bool aTrimmed, bondTrimmed;
    };
    // A paper's failure comes with its class's name in front.
    const char* const kFirstType =
        "Aktie : Første aktiebevægelse må ikke være af aktietyperne: Fondsaktie tildelt, "
        "Tegningsret "
        "tildelt, Fondsaktie tildelt og udnyttet eller Tegningsret tildelt og udnyttet.";
    // Reached by raising the sale to 20 against a purchase of 10, which leaves -10 on the date of
    // the sale, 1 June 2009.
    const char* const kOversold =
        "Aktie : Denne bevægelse er ikke tilladt, idet beholdningen pr. 01-06-2009 (00:00) for "
        "person 1 "
        "på aktie Aktie B bliver negativ. Rediger ejer, dato, bevægelsestype og eller antal stk.";
    // Nearly every case breaks two or more rules at once, and the expected message shows which
    // check came first. A case that broke one rule alone would say nothing about the order.
    const Case cases[] = {
        {"all pass", nullptr, "", -1, true, true},
        {"the customer's group 0 before its papers' and every group 1",
         [&](TKunde& k, TAktie& a, TAktie& b, TObligation&) {
             // The customer's field and the movement's count both belong to group 0, so the
             // customer comes before its papers within the group. The missing listing status
             // belongs to group 1 and is not reached.
             k.Beskatning = 0;
             bev(b, 1).Antal = 0;
             a.Noteret = nsNoNotering;
         },
         "Beskatningstype skal angives.", TKunde::ErrorField::Beskatning, false, false},
        {"a movement's group 0 before an earlier paper's group 1",
         [&](TKunde&, TAktie& a, TAktie& b, TObligation&) {
             // Share B stands after share A, yet its failure is reported: the groups are the outer
             // loop and the papers the inner one. Going through the papers first would report A's
             // listing status.
             bev(b, 1).Antal = 0;
             a.Noteret = nsNoNotering;
         },
         "Aktie : Antal må ikke være 0.", TBevagelseAktie::ErrorField::Antal, false, false},
        {"the first paper's group 0 of two",
         [&](TKunde&, TAktie& a, TAktie& b, TObligation&) {
             // Both failures are in group 0 and both in movements, so only the order of the papers
             // decides: A is at index 0.
             bev(a, 0).Stykstoerrelse = 0;
             bev(b, 1).Antal = 0;
         },
         "Aktie : Stykstørrelsen må ikke være 0", TBevagelseAktie::ErrorField::Stykstoerrelse,
         false, false},
        {"in a movement the unit-size rule replaces the count rule",
         [&](TKunde&, TAktie&, TAktie& b, TObligation&) {
             // Both values are 0 in one movement, and a single message comes out, the one about
             // the unit size.
             bev(b, 0).Antal = 0;
             bev(b, 0).Stykstoerrelse = 0;
         },
         "Aktie : Stykstørrelsen må ikke være 0", TBevagelseAktie::ErrorField::Stykstoerrelse,
         false, false},
        {"a bond's group 0 before a share's group 1",
         [&](TKunde&, TAktie& a, TAktie&, TObligation& o) {
             // Within a group bonds come after shares, so the bond is reported here only because
             // its failure is in group 0 and the share's is in group 1.
             o.Terminsdato = 0;
             a.Noteret = nsNoNotering;
         },
         "Obligation : Terminsdato skal angives på formen dd/mm.",
         TObligation::ErrorField::Terminsdato, false, false},
        {"the customer's group 1 before its papers'",
         [&](TKunde& k, TAktie& a, TAktie&, TObligation&) {
             // Ending on 30 December leaves the period from 1 January a day short of 12 months.
             // Neither paper is trimmed, since the customer's own group 1 check stops the run
             // before the papers.
             k.SlutDato = Day(2009, 12, 30);
             a.Noteret = nsNoNotering;
         },
         "Under regnskabsmæssige oplysninger skal indkomståret være en periode på 12 måneder.",
         TKunde::ErrorField::StartDato, false, false},
        {"the first paper's group 1 of two",
         [&](TKunde&, TAktie& a, TAktie& b, TObligation&) {
             // Share A is the paper that fails and is still trimmed, so its code is trimmed before
             // its listing status is found missing. The bond is not reached and keeps its blank.
             a.Noteret = nsNoNotering;
             bev(b, 1).Antal = -20;
         },
         "Aktie : Noteringsstatus skal angives.", TAktie::ErrorField::Noteret, true, false},
        {"a movement's group 1 before its paper's own",
         [&](TKunde&, TAktie&, TAktie& b, TObligation&) {
             // Both failures belong to share B and to group 1; its movements are checked ahead of
             // its own listing status.
             b.Noteret = nsNoNotering;
             bev(b, 1).Antal = -20;
         },
         kOversold, TBevagelseAktie::ErrorField::PostType, true, false},
        {"the earlier movement's group 1 of two",
         [&](TKunde&, TAktie&, TAktie& b, TObligation&) {
             // The first movement's type is not allowed as an opening movement, and the second has
             // negative costs. The lower index is reported.
             bev(b, 0).Aktietype = aktFondsAktie;
             bev(b, 1).Omkostninger = -1;
         },
         kFirstType, TBevagelseAktie::ErrorField::Aktietype, true, false},
        {"a share's group 1 before a bond's",
         [&](TKunde&, TAktie&, TAktie& b, TObligation& o) {
             b.Noteret = nsNoNotering;
             o.GetBevagelse(0)->Kurs = 0;
         },
         "Aktie : Noteringsstatus skal angives.", TAktie::ErrorField::Noteret, true, false},
        {"the bond's movement in group 1 after the shares passed",
         [&](TKunde&, TAktie&, TAktie&, TObligation& o) { o.GetBevagelse(0)->Kurs = 0; },
         "Obligation : Afregningskurs skal angives.", TBevagelseObligation::ErrorField::Kurs, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a customer of its own, since the change and the trimming of codes both
        // alter it. This k hides nothing: the fixture's kunde is not touched by the loop.
        auto k = NewCustomer();
        // The bond is filled in far enough to pass every group, as the case without a change
        // shows. A missing value here would add a failure to the cases that should fail elsewhere.
        TObligation& bond = lyro::testing::BondOf(*k, kBond).Navn("Obligation");
        bond.Terminsdato = Day(2009, 7, 1);
        lyro::testing::BondOf(bond)
            .Bev(0, Day(2008, 1, 2), 1000)
            .Kurs(100)
            .Valoerdato(Day(2008, 1, 2));
        TAktie& a = *k->GetAktie(0);
        TAktie& b = *k->GetAktie(1);
        // One code gets its blank at the end and the other at the front, so the comparison below
        // covers trimming on both sides.
        a.FondsKode = kShare1 + " ";
        bond.FondsKode = " " + kBond;
        // The passing case has nullptr here, which gives an empty function; calling that would
        // throw std::bad_function_call.
        if (c.change) c.change(*k, a, b, bond);
        ui.Messages.clear();
        // Starts at a value that no case expects to stay, so a check that left it untouched would
        // be noticed: success must write -1.
        int field = 7;
        EXPECT_EQ(ValidateFieldGroups(*k, {0, 1, 2}, 1, 0, false, field), *c.message == '\0');
        // The full list is compared, which also proves that the check stops after one message
        // instead of gathering several.
        EXPECT_EQ(Texts(), *c.message == '\0' ? std::vector<std::string>{}
                                              : std::vector<std::string>{c.message});
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(a.FondsKode, c.aTrimmed ? kShare1 : kShare1 + " ");
        EXPECT_EQ(bond.FondsKode, c.bondTrimmed ? kBond : " " + kBond);
    }
}

// --- Share gains ---

TEST_F(CalcCommandsTest, ShareGainsFollowTheLimitCheckAndTheEntryPriceWindow) {
    struct Case {
        const char* name;
        std::deque<int> limits;       // the limit check's answers
        std::deque<int> entryResult;  // the entry-price window's modal result
        std::string failAt;           // the calculation that throws
        std::vector<std::string> calls;
        // The calls made with the share transfers kept: the limit check and the gains right
        // after it, never across a window.
        std::vector<std::string> kept;
        int entryWindows;  // entry-price windows shown
        bool gainsWindow;  // share gains window shown
        std::vector<std::string> texts;
    };
    const std::vector<std::string> checkAndGains = {"limit", "shares"}, check = {"limit"};
    // In "entry prices given" the first check answers 1, the window closes with OK, the second
    // check answers 0 and the gains follow. Only the first "limit" is in kept, because the keeping
    // ends before the window opens and is not taken up again. Without a window the keeping lasts
    // from the check through the gains.
    const Case cases[] = {
        {"nothing exceeded", {0}, {}, "", {"limit", "shares"}, checkAndGains, 0, true, {}},
        {"any answer but 1 computes", {3}, {}, "", {"limit", "shares"}, checkAndGains, 0, true, {}},
        {"entry prices cancelled", {1}, {mrCancel}, "", {"limit"}, check, 1, false, {}},
        {"entry prices given",
         {1, 0},
         {mrOk},
         "",
         {"limit", "limit", "shares"},
         check,
         1,
         true,
         {}},
        {"still missing",
         {1, 1},
         {mrOk},
         "",
         {"limit", "limit"},
         check,
         1,
         false,
         {kPricesMissing}},
        {"calculation fails", {0}, {}, "shares", {"limit", "shares"}, checkAndGains, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A period left over from some other calculation; finding both dates 0 afterwards proves
        // that the command cleared them, on the cancelled and failed paths too.
        kunde->BeregnFraDato = Day(2008, 1, 1);
        kunde->BeregnTilDato = Day(2008, 12, 31);
        // The limits are built anew so that each case starts from the same set, whatever the
        // previous one left.
        kunde->GetGraenser().Clear();
        AddLimits();
        ui.Messages.clear();
        host.log.clear();
        windows.made.clear();
        calc.calls.clear();
        calc.keptCalls.clear();
        windows.shownWhileKept = false;
        calc.errors.clear();
        calc.limits = c.limits;
        calc.failAt = c.failAt;
        windows.results = c.entryResult;

        commands.ShareGains();

        EXPECT_EQ(kunde->BeregnFraDato, 0);
        EXPECT_EQ(kunde->BeregnTilDato, 0);
        EXPECT_EQ(calc.calls, c.calls);
        EXPECT_EQ(calc.keptCalls, c.kept);
        // Covers the case that throws as well: the scope must be closed when the failure leaves
        // the calculation.
        EXPECT_FALSE(calc.keeping);
        EXPECT_FALSE(windows.shownWhileKept);
        EXPECT_EQ(Texts(), c.texts);
        // A failing calculation is handed to ReportError and does not leave the command. It adds
        // no message of the command's own, so the expected texts of that case are empty.
        EXPECT_EQ(calc.errors.size(), c.failAt.empty() ? 0u : 1u);
        const auto entry = windows.Shown(ResultKind::EntryPrices);
        // An assertion that ends the test, since the entry read next exists only when the count is
        // right.
        ASSERT_EQ(static_cast<int>(entry.size()), c.entryWindows);
        if (!entry.empty()) {
            EXPECT_EQ(entry[0].Caption, "Aktier - indgangsværdier (kurser) (skal udfyldes først!)");
            EXPECT_EQ(entry[0].Bound, kunde->GetGraenser().GetAktieGraenseAll(0));
        }
        const auto gains = windows.Shown(ResultKind::ShareGains);
        ASSERT_EQ(gains.size(), c.gainsWindow ? 1u : 0u);
        if (c.gainsWindow) {
            EXPECT_EQ(gains[0].Caption, kShareGainsCaption);
            EXPECT_EQ(gains[0].Bound, kunde->AktieList.get());
        }
        // The tree refresh comes once whatever the outcome: computed, cancelled, still missing or
        // failed.
        EXPECT_EQ(host.Count("changing"), 1);
        EXPECT_EQ(host.hourglass, 0);
    }
}

TEST_F(CalcCommandsTest, ShareGainsWithoutSalesShowTheTextAndRefreshOnly) {
    kunde->PersonValgt = 1;  // person 2 sold nothing
    commands.ShareGains();
    EXPECT_EQ(Texts(), std::vector<std::string>{kNoShareSales});
    EXPECT_EQ(ui.Messages[0].Type, mtError);
    EXPECT_TRUE(calc.calls.empty());
    EXPECT_TRUE(windows.made.empty());
    // The commit and the customer check pass first; the lack of a sale is found before the limit
    // check, so no calculation runs. The refresh still follows.
    EXPECT_EQ(host.log, (std::vector<std::string>{"commit", "changing"}));
}

TEST_F(CalcCommandsTest, ARefusedCommitOrAFailedCheckStopsTheGainCommands) {
    for (const bool refuse : {true, false}) {
        SCOPED_TRACE(refuse ? "refused commit" : "failed check");
        host.commits = !refuse;
        // The customer is valid in the first round, so the refused commit alone stops the
        // commands. In the second the commit succeeds and the empty number makes the check fail.
        kunde->GetPerson1().CprNr = refuse ? "0101701234" : "";
        host.log.clear();
        ui.Messages.clear();
        commands.ShareGains();
        commands.BondGains();
        EXPECT_TRUE(calc.calls.empty());
        EXPECT_TRUE(windows.made.empty());
        // Unlike the case without sales, these two exits leave before the tree refresh.
        EXPECT_EQ(host.Count("changing"), 0);
        // The failed check shows its message, once per command.
        EXPECT_EQ(ui.Messages.size(), refuse ? 0u : 2u);
    }
}

// --- Bond gains ---

TEST_F(CalcCommandsTest, BondGainsShowTheWindowAlsoAfterAFailure) {
    TObligation& bond = lyro::testing::BondOf(*kunde, kBond).Navn("Obligation");
    bond.Terminsdato = Day(2009, 7, 1);
    lyro::testing::BondOf(bond).Bev(0, Day(2008, 1, 2), 1000).Kurs(100);
    lyro::testing::BondOf(bond).Bev(0, Day(2009, 5, 2), -500).Nominel(-500).Kurs(101);
    // Gives every movement a value date equal to its trade date. The list hands out its items by a
    // base type, and the cast holds because a bond's list contains bond movements.
    for (int i = 0; i < bond.BevagelseList->Count(); ++i) {
        auto* m = static_cast<TBevagelseObligation*>(bond.BevagelseList->GetItem(i));
        m->Valoerdato = m->Dato;
    }
    for (const std::string failAt : {"", "bonds"}) {
        SCOPED_TRACE(failAt);
        windows.made.clear();
        calc.calls.clear();
        calc.errors.clear();
        calc.failAt = failAt;
        commands.BondGains();
        EXPECT_EQ(calc.calls, std::vector<std::string>{"bonds"});  // no limit check
        EXPECT_EQ(calc.errors.size(), failAt.empty() ? 0u : 1u);
        // The window is expected in both rounds, also after the calculation threw. The share gains
        // command differs: there a failure means no gains window.
        const auto shown = windows.Shown(ResultKind::BondGains);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].Caption, "Avanceoversigt for obligationer i året 2009");
        EXPECT_EQ(shown[0].Bound, kunde->ObligationList.get());
    }
    // A person without bond sales: the text, nothing computed.
    calc.calls.clear();
    // Person 2 has no bond movements. failAt is still "bonds" from the last round, but no
    // calculation is reached, so it has no effect.
    kunde->PersonValgt = 1;
    commands.BondGains();
    EXPECT_TRUE(calc.calls.empty());
    EXPECT_EQ(Texts().back(),
              "Der findes ingen obligationer med salg for den valgte person. Derfor kan "
              "avanceberegningen ikke udføres.");
}

// --- The sale simulation ---

TEST_F(CalcCommandsTest, SimulationLoopsOnNyAndOnTheRecomputeButton) {
    // Ny; OK, then the result window's recompute; OK, then the window closes with OK.
    windows.dialogAnswers = {mrNy, mrOk, mrOk};
    windows.recalculate = {true, false};
    commands.Simulation();
    EXPECT_EQ(windows.dialogShown, 3);
    EXPECT_EQ(windows.simulationCaption, "Simulation efter avance");
    EXPECT_EQ(windows.simulationBound, kunde->AktieList.get());
    // Three dialogs give two sales, because Ny only brings the dialog back. The limit check runs
    // once, before the loop, and is not repeated by a recompute.
    EXPECT_EQ(calc.calls, (std::vector<std::string>{"limit", "sale 1", "sale 1"}));
    const auto shown = windows.Shown(ResultKind::Simulation);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].Caption, "Avancesimulation - " + kShare2 + ": Aktie B");
    // Both result windows show the customer's own simulation object, which is filled again for
    // each sale.
    EXPECT_EQ(shown[1].Bound, &kunde->GetSimAvance());
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(host.log, std::vector<std::string>{"changing"});  // no commit, no check
    EXPECT_EQ(host.hourglass, 0);
}

TEST_F(CalcCommandsTest, AFailedSimulationShowsNoFigures) {
    // The figures of an earlier simulation.
    kunde->GetSimAvance().AddSingSimAvance(kunde->GetSimAvance().NewSingSimAvance());
    calc.failAt = "sale 1";
    windows.dialogAnswers = {mrOk};
    commands.Simulation();
    EXPECT_EQ(calc.errors, std::vector<std::string>{"Dllsale 1"});
    const auto shown = windows.Shown(ResultKind::Simulation);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Bound, &kunde->GetSimAvance());
    // The window opens in spite of the failure, so the earlier entry must be gone by then, or it
    // would be read as the result of this sale.
    EXPECT_EQ(kunde->GetSimAvance().SingSimAvanceCount(), 0);
}

TEST_F(CalcCommandsTest, SimulationGoesOnWhenPricesAreStillMissing) {
    AddLimits();
    // The answer to the question makes no difference: the simulation goes on after OK and after
    // Cancel alike.
    for (const int answer : {mrOk, mrCancel}) {
        SCOPED_TRACE(answer);
        ui.Messages.clear();
        windows.made.clear();
        windows.dialogShown = 0;
        calc.calls.clear();
        // The first 1 opens the entry-price window, which closes with OK because windows.results
        // is empty. The second 1 says that prices are still missing and brings the question. In
        // the share gains command the same two answers end the run.
        calc.limits = {1, 1};
        ui.Script({answer});
        windows.dialogAnswers = {mrOk};
        commands.Simulation();
        // The entry-price window without its message, then the question; the dialog follows.
        ASSERT_EQ(windows.Shown(ResultKind::EntryPrices).size(), 1u);
        ASSERT_EQ(Texts(), std::vector<std::string>{kPricesMissing});
        EXPECT_EQ(ui.Messages[0].Buttons, mbOKCancel);
        EXPECT_EQ(windows.dialogShown, 1);
        EXPECT_EQ(calc.calls, (std::vector<std::string>{"limit", "limit", "sale 1"}));
    }
}

// --- Entry prices ---

TEST_F(CalcCommandsTest, EntryPricesShowTheLimitsOfThePersonTheCivilStatusGives) {
    AddLimits();
    struct Case {
        std::uint8_t civilstand;
        std::uint8_t person;
        int limitsOf;
    };
    // Married: person 1's; cohabiting: the selected person's.
    const Case cases[] = {{0, 0, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.civilstand) << "/" << int(c.person));
        kunde->Civilstand = c.civilstand;
        kunde->PersonValgt = c.person;
        // Person 2 needs holdings in two shares from before 2006, or the command would stop with
        // its text about too few shares in the rounds that select that person.
        ShareOf(*kunde, kShare1).Bev(1, Day(2004, 3, 1), 10).Kurs(150);
        ShareOf(*kunde, kShare2).Bev(1, Day(2004, 3, 1), 10).Kurs(150);
        windows.made.clear();
        calc.calls.clear();
        commands.EntryPricesCommand();
        EXPECT_EQ(calc.calls, std::vector<std::string>{"limit"});
        const auto shown = windows.Shown(ResultKind::EntryPrices);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].Caption, "Aktier - indgangsværdier (kurser)");
        EXPECT_EQ(shown[0].Bound, kunde->GetGraenser().GetAktieGraenseAll(c.limitsOf));
    }
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(host.Count("changing"), 4);
}

TEST_F(CalcCommandsTest, EntryPricesNeedTwoSharesAndComputedLimits) {
    // One share of the person: the text, no limit check, no window.
    kunde->PersonValgt = 1;
    // Gives person 2 exactly one share, the highest number for which the command says entry prices
    // are not relevant.
    ShareOf(*kunde, kShare1).Bev(1, Day(2004, 3, 1), 10).Kurs(150);
    commands.EntryPricesCommand();
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "Indgangsværdier er ikke relevante for den valgte person, idet "
                           "antallet af aktier (før 31/12 2005) er 0 eller 1 (for lavt)."});
    EXPECT_TRUE(calc.calls.empty());

    // Two shares but no limits: the warning, exact.
    kunde->PersonValgt = 0;
    ui.Messages.clear();
    // Person 1 holds both shares, so the count is accepted, but the scripted limit check adds no
    // limits to the customer. The command has to notice the empty result itself, as the answer 0
    // does not tell it.
    commands.EntryPricesCommand();
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "Der er ikke beregnet ekstra kurser for den valgte person. Dette kan "
                           "skyldes, at personen ikke har nogle noterede aktier eller at disse "
                           "mangler bevægelser for køb og evt. salg."});
    EXPECT_EQ(ui.Messages[0].Type, mtWarning);
    EXPECT_TRUE(windows.made.empty());

    // A cohabiting person 2 without limits of its own: the reason, never an index error.
    AddLimits(1);
    // With this status the selected person's limits are used, and person 2 has none, while person
    // 1's exist. A test of whether there are limits at all would not be enough here.
    kunde->Civilstand = 2;
    kunde->PersonValgt = 1;
    int result = -1;
    EXPECT_FALSE(commands.ShowEntryPrices("t", 0, true, result));
    EXPECT_TRUE(windows.made.empty());
}

// --- Genberegn, rows, persons, print, Excel ---

TEST_F(CalcCommandsTest, RecalculateRunsUnderTheBusyWindowAndPutsItBackAfterAFailure) {
    host.node = TreeNodeKind::SharesAnnual;
    host.panel = PanelKind::Annual;
    commands.Recalculate();
    EXPECT_EQ(calc.calls, std::vector<std::string>{"annual shares (Beregner...)"});
    // The calculation runs between "busy" and "refresh", as its recorded busy text shows. The 4 is
    // the number of the SharesAnnual node. The busy window is hidden before the tree refresh.
    EXPECT_EQ(host.log, (std::vector<std::string>{"commit focus", "busy Beregner...", "refresh 4",
                                                  "busy hidden", "changing"}));
    host.node = TreeNodeKind::BondsAnnual;
    calc.failAt = "annual bonds";
    host.log.clear();
    // This command lets the failure through to its caller, where the gain commands pass it to
    // ReportError. The busy window and the hourglass must therefore be undone while the exception
    // passes.
    EXPECT_THROW(commands.Recalculate(), std::runtime_error);
    EXPECT_EQ(host.log.back(), "busy hidden");
    EXPECT_EQ(host.hourglass, 0);
    // A refused commit of the annual panel: nothing.
    host.commits = false;
    calc.calls.clear();
    commands.Recalculate();
    EXPECT_TRUE(calc.calls.empty());
}

TEST_F(CalcCommandsTest, ExpandAllRowsSetsThePapersOfTheNodesKind) {
    // The fixture's customer has shares only, and the loop reads a bond through GetObligation(0).
    lyro::testing::BondOf(*kunde, kBond).Bev(0, Day(2008, 1, 2), 1000);
    struct Case {
        TreeNodeKind node;
        int kind;  // 1 shares, 2 bonds
        int table;
    };
    const Case cases[] = {{TreeNodeKind::Shares, 1, 0},       {TreeNodeKind::SharesTrades, 1, 0},
                          {TreeNodeKind::Bonds, 2, 0},        {TreeNodeKind::BondsTrades, 2, 0},
                          {TreeNodeKind::SharesAnnual, 1, 1}, {TreeNodeKind::BondsAnnual, 2, 1}};
    const TZuvedoZoruz* share = kunde->GetAktie(0);
    const TZuvedoZoruz* bond = kunde->GetObligation(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.node));
        for (const bool expanded : {true, false}) {
            for (int table : {0, 1}) {
                // All four combinations of kind and table start at the opposite of what the
                // command sets, so each cell shows whether it was touched.
                kunde->SetExpandedAlle(1, table, expanded ? 0 : 1);
                kunde->SetExpandedAlle(2, table, expanded ? 0 : 1);
            }
            host.node = c.node;
            host.log.clear();
            commands.ExpandAllRows(expanded);
            const std::uint8_t set = expanded ? 1 : 0, other = expanded ? 0 : 1;
            for (int table : {0, 1}) {
                // For SharesAnnual with expanded true all cells start at 0, and only the share's
                // table 1 may become 1. The share's table 0 and both of the bond's tables must
                // still be 0.
                EXPECT_EQ(share->GetExpanded(0, table),
                          c.kind == 1 && c.table == table ? set : other);
                EXPECT_EQ(bond->GetExpanded(0, table),
                          c.kind == 2 && c.table == table ? set : other);
            }
            EXPECT_EQ(host.log,
                      (std::vector<std::string>{
                          "busy Beregner...", "refresh " + std::to_string(static_cast<int>(c.node)),
                          "busy hidden", "changing"}));
        }
    }
}

TEST_F(CalcCommandsTest, PersonTwoIsSelectedShownAndCounted) {
    host.panel = PanelKind::ShareTrades;
    // host.node stays at Customer, so the "refresh 3" below comes from the selected node and not
    // from the current one.
    host.selected = TreeNodeKind::SharesTrades;
    commands.ShowPerson(2);
    // The command takes the person as 2 and stores 1, as the customer counts persons from 0.
    EXPECT_EQ(kunde->PersonValgt, 1);
    EXPECT_FALSE(host.person1Down);
    EXPECT_EQ(host.log,
              (std::vector<std::string>{"commit focus", "person 2", "refresh 3", "counts"}));
    // The customer panel is not committed.
    host.panel = PanelKind::Customer;
    host.log.clear();
    commands.ShowPerson(1);
    EXPECT_EQ(kunde->PersonValgt, 0);
    // Being first in the log, this line shows that no commit came before it.
    EXPECT_EQ(host.log.front(), "person 1");
}

TEST_F(CalcCommandsTest, PrintGivesThePersonOfTheButtonAndResetsItAfterwards) {
    host.person1Down = false;
    kunde->PersonValgt = 1;
    host.printChoosesPerson = 0;  // the dialog changed the customer's person
    commands.Print();
    // The busy window is hidden before the dialog opens; otherwise the line would read "print 1
    // while busy". The 1 is person 2 counted from 0, taken from the button that is down.
    EXPECT_EQ(host.log, (std::vector<std::string>{"commit focus", "busy Beregner...", "events",
                                                  "busy hidden", "print 1", "changing"}));
    // The dialog double set the person to 0, so the 1 found here was put back by the command.
    EXPECT_EQ(kunde->PersonValgt, 1);
    EXPECT_EQ(host.hourglass, 0);
    // A failed check of the customer: no dialog, the person still reset.
    kunde->SetStartdato(Day(2007, 1, 1));
    host.log.clear();
    commands.Print();
    EXPECT_EQ(host.log, (std::vector<std::string>{"commit focus", "changing"}));
    EXPECT_EQ(ui.Messages.size(), 1u);
}

TEST_F(CalcCommandsTest, ExcelExportsMovementsOrAnnualDataByNode) {
    const std::pair<TreeNodeKind, const char*> cases[] = {
        {TreeNodeKind::Shares, "movements shares"},
        {TreeNodeKind::SharesTrades, "movements shares"},
        {TreeNodeKind::Bonds, "movements bonds"},
        {TreeNodeKind::BondsTrades, "movements bonds"},
        {TreeNodeKind::SharesAnnual, "annual shares"},
        {TreeNodeKind::BondsAnnual, "annual bonds"}};
    for (const auto& [node, export_] : cases) {
        host.node = node;
        host.log.clear();
        commands.ExportToExcel();
        EXPECT_EQ(host.log, std::vector<std::string>{export_});
    }
    // A node without papers exports nothing and leaves no trace in the log, not even a commit.
    host.node = TreeNodeKind::Customer;
    host.log.clear();
    commands.ExportToExcel();
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(host.hourglass, 0);
}

// --- The price database (the bridge's test library) ---

class PriceCommandsTest : public CalcCommandsTest {
  protected:
    // The test library writes its calls to the file named by the environment variable, so the
    // variable is set before any command can load it. The annual entries for 2009 give the price
    // commands one share and one bond to look up.
    PriceCommandsTest() {
        log_ = (Root() / "pricedb.log").string();
        ::setenv("LYRO_PRICEDB_TEST_LOG", log_.c_str(), 1);
        SetPriceDbLibraryPath(LYRO_PRICEDB_TESTLIB);
        ctx.Folder = (Root() / "program").string() + "/";
        ShareOf(*kunde, kShare1).AarligUltimo(2009);
        lyro::testing::BondOf(*kunde, kBond).Bev(0, Day(2008, 1, 2), 1000).AarligUltimo(2009);
    }
    // Both settings reach beyond this object, so they are undone for the tests that run later in
    // the same process.
    ~PriceCommandsTest() override {
        ::unsetenv("LYRO_PRICEDB_TEST_LOG");
        SetPriceDbLibraryPath("");
    }
    // The load and unload lines are dropped, leaving the real requests. A log that does not exist
    // cannot be opened and gives an empty list, which is what a test expects when the library was
    // not called.
    std::vector<std::string> Calls() const {
        std::vector<std::string> lines;
        std::ifstream in(log_);
        for (std::string line; std::getline(in, line);)
            if (line != "load" && line != "unload") lines.push_back(line);
        return lines;
    }

    // Declared before the port that points at it, so it outlives the installation.
    lyro::testing::FakeRunContext ctx;
    ScopedPort<RunContext> ctxInstalled{&ctx};
    std::string log_;
};

TEST_F(PriceCommandsTest, PricesFromTheDatabaseAskFirst) {
    struct Case {
        TreeNodeKind node;
        int answer;
        const char* question;
        const char* call;  // the lookup of a yes, "" for none
    };
    const Case cases[] = {
        {TreeNodeKind::SharesAnnual, mrYes,
         "Skal kurserne på aktiernes årlige oplysninger opdateres ud fra databasen?",
         "Get3112Kurs  DK0010274414 2009"},
        {TreeNodeKind::BondsAnnual, mrYes,
         "Skal kurserne på obligationernes årlige oplysninger opdateres ud fra databasen?",
         "Get3112Kurs  DK0009922320 2009"},
        {TreeNodeKind::SharesAnnual, mrNo, "", ""},
        {TreeNodeKind::BondsAnnual, mrCancel, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.node));
        // The library's log would otherwise carry the lookups of one round into the next.
        std::filesystem::remove(log_);
        ui.Messages.clear();
        host.log.clear();
        host.node = c.node;
        ui.Script({c.answer});
        commands.PricesFromDatabase();
        ASSERT_EQ(ui.Messages.size(), 1u);
        // An empty question means that the text is left unchecked; the rounds with a yes have
        // already covered it.
        if (*c.question) {
            EXPECT_EQ(ui.Messages[0].Text, c.question);
        }
        EXPECT_EQ(ui.Messages[0].Buttons, mbYesNoCancel);
        EXPECT_EQ(Calls(), *c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
        // The commit comes before the question and the refresh after it, also when the answer is
        // no or cancel.
        EXPECT_EQ(host.log, (std::vector<std::string>{"commit silent", "changing"}));
    }
    // Read after all rounds: the yes for shares stored the price, and the later no and cancel did
    // not disturb it.
    EXPECT_EQ(kunde->GetAktie(0)->GetAarligOpl(0)->Kurs, 2009.25);
}

TEST_F(PriceCommandsTest, DownloadWritesTheDatabaseOfTheProgramFolder) {
    // No database exists at this path yet, and the first download must still pass it on as the
    // place to write to.
    const std::string target = (Root() / "program" / "qzwlsde").string();
    commands.DownloadData();
    EXPECT_EQ(Calls(),
              std::vector<std::string>{"ShowDownload " + target + " " + HelpFile() + " 1058"});
    EXPECT_EQ(host.Count("found " + target), 0);  // the library wrote nothing
    // A database that exists is found; an existing full path is used as it is.
    std::ofstream(target) << "db";
    commands.DownloadData();
    // The log is not cleared between the two downloads, so a count of 1 means that only the second
    // one reported the file.
    EXPECT_EQ(host.Count("found " + target), 1);
    const std::string elsewhere = (Root() / "kurser09.db").string();
    std::ofstream(elsewhere) << "db";
    ctx.PriceDbPath = elsewhere;
    EXPECT_EQ(TMainCalcCommands::PriceDbTarget(), elsewhere);
    // A bare file name does not replace the target, although a file of that name exists in the
    // test's root folder; the path in the program folder is used.
    ctx.PriceDbPath = "kurser09.db";
    EXPECT_EQ(TMainCalcCommands::PriceDbTarget(), target);
}

TEST_F(PriceCommandsTest, TheCommandsAreShownOnlyWithAnExistingLibrary) {
    EXPECT_TRUE(TMainCalcCommands::PriceCommandsShown());
    SetPriceDbLibraryPath("");
    EXPECT_FALSE(TMainCalcCommands::PriceCommandsShown());
    // A path that is set but leads to no file hides the commands just as an empty one does.
    SetPriceDbLibraryPath((Root() / "findes-ikke.so").string());
    EXPECT_FALSE(TMainCalcCommands::PriceCommandsShown());
}

TEST_F(PriceCommandsTest, ALibraryWithoutTheDownloadRaisesItsText) {
    // This library loads but lacks the ShowDownload function, so the failure arises at the lookup
    // of the function and not at the loading.
    SetPriceDbLibraryPath(LYRO_PRICEDB_TESTLIB_NO_DOWNLOAD);
    try {
        commands.DownloadData();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        const std::string text = e.what();
        const std::string prefix = "[GetProcAddress Fail (ShowDownload)] GetLastError reports: ";
        ASSERT_EQ(text.substr(0, prefix.size()), prefix);
        // What follows the prefix is the system's own error text, which varies, so the test asks
        // only that there is some.
        EXPECT_GT(text.size(), prefix.size());
    }
}

}  // namespace
}  // namespace lyro::app::test
