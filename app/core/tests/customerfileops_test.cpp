// The customer file's operations against real files in a temporary data folder:
// a missing file made from another income year, conversion of older files decided on the file
// being opened, a damaged or newer file that changes nothing, the save in one rewrite with its
// list entry, and the customer list loop. The windows are fakes installed on the ports.
#include "app/core/customerfileops.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

#include "app/core/custfile.h"
#include "app/core/customerlist.h"
#include "app/core/customerports.h"
#include "app/core/faultlog.h"
#include "app/core/setup.h"
#include "app/core/testing/customerlists.h"
#include "app/core/tests/customerfiles.h"
#include "bridge/customerfile.h"
#include "bridge/loaders.h"
#include "bridge/testing/blockbytes.h"
#include "bridge/transferslot.h"
#include "domain/edition.h"
#include "domain/kunde.h"
#include "domain/testing/bulk_customer.h"
#include "domain/testing/oldfiles.h"
#include "domain/testing/recording_calc.h"
#include "store/objstream/strmdsk.h"
#include "store/prvd/kundelist.h"
#include "store/prvd/prvdstream.h"
#include "store/prvd/smallblocks.h"
#include "store/prvd/stamdata.h"
#include "store/prvd/stamdatarec.h"
#include "store/settings/readsetting.h"
#include "store/settings/regini.h"
#include "store/settings/registry.h"
#include "store/settings/sysregi.h"
#include "store/testing/countingops.h"
#include "store/testing/listbytes.h"
#include "store/testing/locale.h"
#include "store/util/clock.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"
#include "store/util/paths.h"
#include "store/util/worddate.h"

namespace lyro::app::test {
namespace {

// The fields of a list entry the fake keeps.
struct Entry {
    std::string KundeId;
    int LoebeNr;
    int Year;
    std::string Navn, OprOpr, RetOpr, OptOpr;
    int OprDato, RetDato;
    double OptDato;
};

// What the fake list windows were asked and what they answer.
struct ListScript {
    std::vector<std::string> events;
    std::map<int, bool> entries;       // list kind -> has entries
    std::map<int, bool> afterRebuild;  // list kind -> has entries after a rebuild
    std::deque<std::pair<int, std::string>> results;
    std::vector<Entry> updates;
    bool failUpdate = false;
    // Every new window finds its list empty again (a rebuild that reports entries the list
    // then does not show).
    bool forgetOnPrepare = false;
};

class FakeListWindow : public CustomerListWindow {
  public:
    FakeListWindow(ListScript& s, const CustomerListArgs& args) : s_(s) {
        s_.events.push_back("create " + args.Operator);
    }
    ~FakeListWindow() override { s_.events.push_back("free"); }
    void AttachMainWindow() override {}
    void CentreOnMainForm() override {}
    void PrepareList(int kind, int, const std::string&, const std::string& tax) override {
        kind_ = kind;
        if (s_.forgetOnPrepare) s_.entries[kind] = false;
        s_.events.push_back("prepare " + std::to_string(kind) + " " + tax);
    }
    void RebuildList() override {
        s_.events.push_back("rebuild " + std::to_string(kind_));
        s_.entries[kind_] = s_.afterRebuild[kind_];
    }
    void LoadList() override {}
    bool HasEntries() const override { return s_.entries[kind_]; }
    void ShowModal(const CustomerListButtons& b) override {
        s_.events.push_back("show " + std::to_string(kind_) + " " + b.Ok);
    }
    int GetResult(std::string& fileName) override {
        if (s_.results.empty()) return -1;
        auto [code, file] = s_.results.front();
        s_.results.pop_front();
        fileName = file;
        return code;
    }
    bool UpdateCustomer(TPrvdKundeBlockObj& entry) override {
        if (s_.failUpdate) {
            entry.ErrorText = kKundeListInUseText;
            return false;
        }
        s_.updates.push_back({entry.KundeId, entry.LoebeNr, entry.Year, entry.Navn, entry.OprOpr,
                              entry.RetOpr, entry.OptOpr, entry.OprDato, entry.RetDato,
                              entry.OptDato});
        return true;
    }
    MessageOwner Owner() const override { return this; }

  private:
    ListScript& s_;
    int kind_ = 0;
};

class FakeListWindows : public CustomerListWindows {
  public:
    std::unique_ptr<CustomerListWindow> Create(const CustomerListArgs& args) override {
        return std::make_unique<FakeListWindow>(script, args);
    }
    ListScript script;
};

class FakeMainWindow : public MainWindowCommands {
  public:
    void SelectPerson(int person) override { calls.push_back("person " + std::to_string(person)); }
    std::vector<std::string> calls;
};

// What an open left the main window to do, as the window's calls.
std::vector<std::string> FollowUpCalls(const OpenResult& r) {
    switch (r.Then) {
        case OpenFollowUp::None:
            return {};
        case OpenFollowUp::CloseCustomer:
            return {"close"};
        case OpenFollowUp::NewCustomer:
            return {"new"};
        case OpenFollowUp::NewCustomerSavedAs:
            return {"new", "save"};
    }
    return {};
}

class FakeDialogs : public CustomerFileDialogs {
  public:
    std::optional<std::string> AskSaveFileName(const std::string& filter, const std::string&,
                                               const std::string&) override {
        filters.push_back(filter);
        return saveAnswer;
    }
    void ShowBusyPopup(const std::string& text) override { popups.push_back(text); }
    void HideBusyPopup() override { popups.push_back("hide"); }
    void SetHourglass(bool) override {}
    std::vector<std::string> popups;
    std::vector<std::string> filters;
    std::optional<std::string> saveAnswer;
};

class CustomerOpsTest : public CustomerFilesTest {
  protected:
    CustomerOpsTest()
        : lists_(&lists),
          main_(&mainWindow),
          dialogs_(&dialogs),
          files_(std::make_unique<CustomerFileOps>(*setup)) {
        fs::create_directories(YearDir(2009));
    }
    ~CustomerOpsTest() override {
        files_.reset();
        setup.reset();
    }

    CustomerFileOps& Ops() { return *files_; }

    static bool HasBlock(const std::string& path, const std::string& name) {
        const std::string bytes = Read(path);
        return bytes.find(name) != std::string::npos;
    }
    bool Called(const std::string& call) const {
        return std::find(calc.Calls.begin(), calc.Calls.end(), call) != calc.Calls.end();
    }

    FakeListWindows lists;
    FakeMainWindow mainWindow;
    FakeDialogs dialogs;

  private:
    ScopedPort<CustomerListWindows> lists_;
    ScopedPort<MainWindowCommands> main_;
    ScopedPort<CustomerFileDialogs> dialogs_;
    std::unique_ptr<CustomerFileOps> files_;
};

const char* const kOtherYearWarning2005 =
    "Den kundefil du har valgt eksisterer ikke i indeværende år.\r\nDer bliver overført "
    "stamdata fra 2005.\r\nDu bør kontrollere de overførte stamdata grundigt!";

// A missing file of run number 1 is made from the newest later year, else the latest earlier
// year, with that year's master data moved to this year; the transfer block names last year's
// file only; a year more than two back is warned about.
TEST_F(CustomerOpsTest, AMissingFileIsMadeFromAnotherYearsFile) {
    struct Case {
        std::vector<std::pair<int, std::string>> files;  // year, person 1's name
        std::vector<int> emptyYears;
        std::string takenName;
        std::vector<std::string> messages;
        bool sidsteAar;
    };
    const std::vector<Case> cases = {
        {{{2008, "Otte"}}, {}, "Otte", {}, true},
        {{{2005, "Fem"}}, {2006, 2007, 2008}, "Fem", {kOtherYearWarning2005}, false},
        {{{2008, "Otte"}, {2010, "Ti"}}, {}, "Ti", {}, false},
    };
    for (const Case& c : cases) {
        fs::remove_all(Root() / "data");
        fs::create_directories(YearDir(2009));
        for (int y : c.emptyYears) fs::create_directories(YearDir(y));
        std::string other;
        for (const auto& [year, navn] : c.files)
            other = MakeCustomerFile(year, "12345." + std::to_string(year % 10) + "D1", navn);
        ui.Messages.clear();
        calc.Calls.clear();
        dialogs.popups.clear();

        const OpenResult opened = Ops().OpenCustomerFile("12345.9D1", true);
        ASSERT_TRUE(opened) << c.takenName;
        const std::string made = FileOf(2009, "12345.9D1");
        EXPECT_EQ(ui.Texts(), c.messages) << c.takenName;
        EXPECT_EQ(dialogs.popups,
                  (std::vector<std::string>{"Henter stamdata fra andet indkomstår...", "hide"}));
        EXPECT_EQ(setup->GetCustomerFileName(), made);
        auto master = ReadStamdata(made);
        ASSERT_NE(master, nullptr);
        EXPECT_EQ(master->GetPerson1Navn(), c.takenName);
        EXPECT_EQ(RecWord(master->Rec(), stamdata::IndkomstStart), DateStrToWordDate("01.01.2009"));
        auto overfoersel = ReadOverfoersel(made);
        ASSERT_NE(overfoersel, nullptr);
        const std::string last = c.sidsteAar ? FileOf(2008, "12345.8D1") : "";
        EXPECT_EQ(overfoersel->GetSidsteAar(), last) << c.takenName;
        // Locked, recalculated and written again with its transfer blocks.
        EXPECT_TRUE(fs::exists(YearDir(2009) / "12345.LCK"));
        EXPECT_TRUE(Called("BeregnAarlAktie()")) << c.takenName;
        EXPECT_TRUE(HasBlock(made, "ANLAEG2SK"));
        // The opened customer comes with the result, with this year's master data.
        EXPECT_EQ(opened.Kunde->GetPerson1().Navn, c.takenName);
        EXPECT_TRUE(setup->CustomerLoaded);
    }
}

// Nothing to make the file from, and a missing file of another run number.
TEST_F(CustomerOpsTest, AMissingFileWithNothingToMakeItFrom) {
    Ops().SetCustomerFileName("before");
    ui.Script({mrNo});
    OpenResult opened = Ops().OpenCustomerFile("12345.9D1", true);
    EXPECT_FALSE(opened);
    EXPECT_EQ(ui.Texts(),
              (std::vector<std::string>{"Kundenummer findes ikke. Ønsker du at oprette kunden?"}));
    EXPECT_EQ(setup->GetCustomerFileName(), "before");
    EXPECT_FALSE(fs::exists(YearDir(2009) / "12345.9D1"));
    EXPECT_TRUE(FollowUpCalls(opened).empty());
    EXPECT_TRUE(mainWindow.calls.empty());

    // Yes: the main window is to make a new customer and save it under the name.
    ui.Messages.clear();
    ui.Script({mrYes});
    opened = Ops().OpenCustomerFile("12345.9D1", true);
    EXPECT_FALSE(opened);
    EXPECT_EQ(FollowUpCalls(opened), (std::vector<std::string>{"new", "save"}));
    EXPECT_EQ(opened.NewFileName, FileOf(2009, "12345.9D1"));
    EXPECT_EQ(setup->GetCustomerFileName(), FileOf(2009, "12345.9D1"));

    ui.Messages.clear();
    opened = Ops().OpenCustomerFile("12345.9D2", true);
    EXPECT_FALSE(opened);
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                              "Kundenummer findes ikke med dette løbenummer i dette indkomstår "
                              "(2009). Du bør genopbygge kundelisten."}));
    EXPECT_EQ(FollowUpCalls(opened), (std::vector<std::string>{"close"}));
    // The open calls no command of the window itself.
    EXPECT_TRUE(mainWindow.calls.empty());
}

// The rest of the paths of a missing file: another year's file whose master data cannot be
// read asks whether to make the customer anew (Ja: a new customer, Nej: the shown one closes;
// not asked when not interactive), a run number 0 names the missing number, and a made file
// that cannot be written is named with its cause. Without the customer list the open customer's
// file is the one made from, under the name the operator chooses (nothing without one), and the
// transfer block names it by its year, as the question names the year of a file it cannot read.
TEST_F(CustomerOpsTest, AMissingFileMadeFromAnUnreadableFileOrWithoutTheList) {
    const std::string unreadable =
        "Der er fundet en datafil fra 2008, men der opstod en fejl ved "
        "læsning af filen. Ønsker du at oprette kunden igen i 2009?";
    const std::string other = MakeCustomerFile(2008, "12345.8D1", "Otte");
    const std::string otherBytes = Read(other);
    lyro::testing::writeFile(other, std::string("ikke en kundefil"));
    struct Ask {
        bool interactive;
        int answer;
        std::vector<std::string> texts, then;
    };
    for (const Ask& a : {Ask{true, mrYes, {unreadable}, {"new"}},
                         Ask{true, mrNo, {unreadable}, {"close"}}, Ask{false, mrYes, {}, {}}}) {
        Ops().SetCustomerFileName("before");
        ui.Messages.clear();
        dialogs.popups.clear();
        ui.Script({a.answer});
        const OpenResult opened = Ops().OpenCustomerFile("12345.9D1", a.interactive);
        ui.Answers.clear();
        EXPECT_FALSE(opened);
        EXPECT_EQ(ui.Texts(), a.texts);
        EXPECT_EQ(FollowUpCalls(opened), a.then);
        EXPECT_EQ(dialogs.popups,
                  (std::vector<std::string>{"Henter stamdata fra andet indkomstår...", "hide"}));
        EXPECT_EQ(setup->GetCustomerFileName(), a.then.empty() ? "before" : "12345");
        EXPECT_FALSE(fs::exists(YearDir(2009) / "12345.9D1"));
    }
    lyro::testing::writeFile(other, otherBytes);

    ui.Messages.clear();
    OpenResult opened = Ops().OpenCustomerFile("12345.9D0", true);
    EXPECT_FALSE(opened);
    EXPECT_EQ(
        ui.Texts(),
        (std::vector<std::string>{"Kundenummer findes ikke. Du bør genopbygge kundelisten."}));
    EXPECT_EQ(FollowUpCalls(opened), (std::vector<std::string>{"close"}));

    // This year's folder is a file: the made file cannot be written.
    fs::remove_all(YearDir(2009));
    lyro::testing::writeFile(YearDir(2009).string(), std::string("x"));
    Ops().SetCustomerFileName("before");
    ui.Messages.clear();
    opened = Ops().OpenCustomerFile("12345.9D1", true);
    EXPECT_FALSE(opened);
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Kunden kunne ikke gemmes i filen " +
                                                    FileOf(2009, "12345.9D1") +
                                                    ", fordi filen eller mappen ikke findes."}));
    EXPECT_EQ(setup->GetCustomerFileName(), "before");
    fs::remove(YearDir(2009));
    fs::create_directories(YearDir(2009));

    // Without the customer list.
    WriteLyIni("[Kundeliste]\r\nBrugKundeliste=0\r\nVaelgBrugKundeliste=0\r\n");
    const std::string earlier = MakeCustomerFile(2007, "54321.7D1", "Syv");
    const std::string wanted = FileOf(2009, "54321.9D1");
    const std::string chosen = FileOf(2009, "valgt.9D1");
    for (const std::string& from : {earlier, other}) {
        for (const std::optional<std::string>& answer :
             {std::optional<std::string>(), std::optional<std::string>(chosen)}) {
            SCOPED_TRACE(from + (answer ? " chosen" : " not chosen"));
            fs::remove(chosen);
            Ops().SetCustomerFileName(from);
            ui.Messages.clear();
            dialogs.popups.clear();
            dialogs.filters.clear();
            dialogs.saveAnswer = answer;
            opened = Ops().OpenCustomerFile(wanted, true);
            EXPECT_TRUE(ui.Messages.empty()) << ui.Texts().front();
            EXPECT_EQ(dialogs.popups, (std::vector<std::string>{
                                          "Henter stamdata fra andet indkomstår...", "hide"}));
            EXPECT_EQ(dialogs.filters,
                      (std::vector<std::string>{"LY:Duderuvavo kundefil (*.9D1)|*.9D1|"}));
            EXPECT_FALSE(fs::exists(wanted));
            if (!answer) {
                EXPECT_FALSE(opened);
                EXPECT_EQ(FollowUpCalls(opened), std::vector<std::string>{});
                EXPECT_EQ(setup->GetCustomerFileName(), from);
                EXPECT_FALSE(fs::exists(chosen));
                continue;
            }
            ASSERT_TRUE(opened);
            EXPECT_EQ(opened.Kunde->GetPerson1().Navn, from == other ? "Otte" : "Syv");
            EXPECT_EQ(setup->GetCustomerFileName(), chosen);
            EXPECT_EQ(setup->Paths().DataYearPath, YearDir(2009).string());
            auto overfoersel = ReadOverfoersel(chosen);
            ASSERT_NE(overfoersel, nullptr);
            EXPECT_EQ(overfoersel->GetSidsteAar(), from == other ? other : "");
            EXPECT_EQ(overfoersel->GetForrigeAar(), from == earlier ? earlier : "");
        }
    }
    // An open customer's file whose master data cannot be read (other bytes, a read fault) is
    // named by its year.
    for (const bool readFault : {false, true}) {
        SCOPED_TRACE(readFault ? "a read fault" : "other bytes");
        lyro::testing::CountingOps ops;
        if (readFault) {
            ops.failReadOf = other;
            ops.failReadAt = 0;
        } else {
            lyro::testing::writeFile(other, std::string("ikke en kundefil"));
        }
        const ScopedFileOps install(ops);
        Ops().SetCustomerFileName(other);
        ui.Messages.clear();
        ui.Script({mrNo});
        opened = Ops().OpenCustomerFile(wanted, true);
        ui.Answers.clear();
        EXPECT_FALSE(opened);
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{unreadable});
        EXPECT_FALSE(fs::exists(wanted));
        lyro::testing::writeFile(other, otherBytes);
    }
}

// Files of the versions that need it are recomputed and written at once, whatever file was
// read before.
TEST_F(CustomerOpsTest, ConversionIsDecidedOnTheFileBeingOpened) {
    using testing::HeaderBytes;
    const std::vector<std::pair<std::int32_t, bool>> versions = {
        {459, true}, {460, false}, {500, true}, {524, true}, {525, false}, {680, false}};
    int n = 0;
    for (std::int32_t before : {680, 459}) {
        for (const auto& [version, written] : versions) {
            const std::string name = "c" + std::to_string(++n) + ".9D1";
            const std::string path = FileOf(2009, name);
            const lyro::testing::Bytes bytes = testing::StoreFile(
                {{"ANLAEG", 0,
                  HeaderBytes(version, "ANLAEG", "LyRo09", "LY:Duderuvavo 2009", "1.20", 840, 1.0) +
                      testing::BlockHead(12520, "ANLAEG") + testing::oldfiles::Kunde(version)}});
            lyro::testing::writeFile(path, bytes);
            // What the previous open left: the version of the file read last.
            WriteIntToRegDB(0, RegDBAppKey("Generel"), "LastOpendFileVer", before);
            ui.Messages.clear();
            ASSERT_TRUE(Ops().OpenCustomerFile(name, true)) << version << ui.Texts().size();
            EXPECT_EQ(Read(path) != bytes, written) << version << " after " << before;
            EXPECT_EQ(PeekAnlaegVersion(path), written ? 680 : version);
            EXPECT_TRUE(ui.Messages.empty()) << version;
        }
    }
}

// The converting open writes the recomputed customer at once; a new file that does not read
// back as written is refused: the open goes on with the customer read, the box names the file
// and the damage, the old file stays as it was, and no temp file is left.
void CutLastByte(const std::string& path) {
    std::string f = lyro::testing::readFile(path);
    f.pop_back();
    lyro::testing::writeFile(path, f);
}
TEST_F(CustomerOpsTest, AConvertingOpensWriteThatDoesNotReadBackIsRefused) {
    using testing::HeaderBytes;
    const std::string path = FileOf(2009, "c.9D1");
    const lyro::testing::Bytes bytes = testing::StoreFile(
        {{"ANLAEG", 0,
          HeaderBytes(459, "ANLAEG", "LyRo09", "LY:Duderuvavo 2009", "1.20", 840, 1.0) +
              testing::BlockHead(12520, "ANLAEG") + testing::oldfiles::Kunde(459)}});
    lyro::testing::writeFile(path, bytes);
    SetRewriteTamperForTesting(&CutLastByte);
    ui.Messages.clear();
    const OpenResult opened = Ops().OpenCustomerFile("c.9D1", true);
    SetRewriteTamperForTesting(nullptr);
    EXPECT_TRUE(opened);
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Kunden kunne ikke gemmes i filen " + path +
                                                    ", fordi filen er beskadiget."}));
    EXPECT_EQ(Read(path), bytes);
    // Beside it at most the lock of the open customer, no temp file.
    for (const auto& e : fs::directory_iterator(YearDir(2009))) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "c.9D1" || name == "c.LCK") << name;
    }
}

// A failing recalculation is reported and the load goes on.
TEST_F(CustomerOpsTest, AFailedRecalculationIsReported) {
    const std::string path = MakeCustomerFile(2009, "12345.9D1", "Jens");
    calc.FailAt = "BeregnAarlAktie()";
    bool notFound = true;
    auto kunde = Ops().LoadCustomer(path, notFound, true, nullptr);
    ASSERT_NE(kunde, nullptr);
    EXPECT_FALSE(notFound);
    EXPECT_EQ(kunde->GetPerson1().Navn, "Jens");
    ASSERT_EQ(ui.CalcErrors.size(), 1u);
    EXPECT_EQ(ui.CalcErrors[0], "DllBeregnAarlAktie()");

    EXPECT_EQ(Ops().LoadCustomer(FileOf(2009, "none.9D1"), notFound, true, nullptr), nullptr);
    EXPECT_TRUE(notFound);
}

// A file whose customer block cannot be read, or was written by a newer edition, leaves the
// customer open before current and locked, and the file as it was. The box says in Danish which
// file is damaged and where; what the store met goes to the fault log.
TEST_F(CustomerOpsTest, AnUnreadableFileChangesNothing) {
    const std::string good = MakeCustomerFile(2009, "11111.9D1", "Forrige");
    ASSERT_TRUE(Ops().OpenCustomerFile("11111.9D1", true));

    const std::string sound = MakeCustomerFile(2009, "22222.9D1", "Ny");
    const std::string whole = Read(sound);
    std::string tooNew = whole;
    // The customer block's header version 680 becomes 681.
    const std::size_t at = tooNew.find(std::string("\x83\x00\xA8\x02\x00\x00", 6));
    ASSERT_NE(at, std::string::npos);
    tooNew[at + 2] = '\xA9';
    // The first person's class id (12700) becomes that of a string.
    std::string wrongId = whole;
    const std::size_t person = wrongId.find("TPerson", at) - 10;  // id, modes, tagged length
    ASSERT_EQ(wrongId.substr(person, 2), std::string("\x9C\x31", 2));
    wrongId[person] = '\x70';
    wrongId[person + 1] = '\x00';
    // The bookmark "ANLAEG" in the tail renamed "ANLAEX".
    std::string renamed = whole;
    const std::size_t mark = renamed.rfind(
        "\x06"
        "ANLAEG");
    ASSERT_NE(mark, std::string::npos);
    renamed[mark + 6] = 'X';
    auto damaged = [&](const std::string& where) {
        return "Kundefilen " + sound + " er beskadiget og kan ikke åbnes (" + where +
               " kan ikke læses).";
    };
    // The tail naming the customer block twice, both at its place.
    std::int32_t tp = 0;
    std::vector<lyro::testing::Mark> marks;
    for (const auto& [name, pos] : lyro::testing::BookMarks(whole, &tp))
        marks.push_back({name, pos, 0});
    for (const auto& m : std::vector<lyro::testing::Mark>(marks))
        if (m.name == "ANLAEG") marks.push_back(m);
    const std::string twice =
        whole.substr(0, static_cast<std::size_t>(tp)) + lyro::testing::tail(marks, tp);
    // A customer list: one entry, no customer block, no master data.
    const std::string list = lyro::testing::StoreFile(
        {{"22222", 0,
          lyro::testing::le16(8060) + lyro::testing::sstr("22222") + lyro::testing::le16(1) +
              lyro::testing::sstr("Ny") + lyro::testing::sstr("ABC") + lyro::testing::le16(39814) +
              lyro::testing::sstr("ABC") + lyro::testing::le16(39814) + lyro::testing::sstr("") +
              lyro::testing::f64(0) + lyro::testing::le16(2009)}});
    struct Case {
        const char* what;
        std::string bytes;
        std::string shown;
        std::string logged;  // empty: nothing logged
    };
    const Case cases[] = {
        {"the end cut", whole.substr(0, whole.size() - 20), damaged("filens slutning"),
         "The tail cannot be read"},
        {"a bookmark renamed", renamed, damaged("filens slutning"),
         "Bookmark ANLAEX marks the block ANLAEG"},
        {"a class id changed", wrongId, damaged("blokken ANLAEG"), "ID wrong:RegId=12700"},
        {"the customer's bookmark twice", twice, damaged("filens slutning"),
         "Bookmark ANLAEG named twice"},
        {"a customer list", list, damaged("blokken STAMDATA"), "No customer data file"},
        {"a newer edition", tooNew, "", ""},
    };
    fs::create_directories(UserDir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(sound, c.bytes);
        ui.Messages.clear();
        fs::remove(FaultLogPath());
        const OpenResult refused = Ops().OpenCustomerFile("22222.9D1", true);
        EXPECT_FALSE(refused);
        // No customer and nothing for the window to do: it keeps the customer it shows.
        EXPECT_EQ(refused.Then, OpenFollowUp::None);
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_EQ(ui.Messages[0].Type, mtError);
        if (!c.shown.empty())
            EXPECT_EQ(ui.Messages[0].Text, c.shown);
        else
            EXPECT_NE(ui.Messages[0].Text.find("681"), std::string::npos) << ui.Messages[0].Text;
        const std::string log = fs::exists(FaultLogPath()) ? Read(FaultLogPath()) : "";
        if (c.logged.empty())
            EXPECT_EQ(log, "");
        else
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(Read(sound), c.bytes);
        EXPECT_FALSE(fs::exists(YearDir(2009) / "22222.LCK"));
        EXPECT_TRUE(fs::exists(YearDir(2009) / "11111.LCK"));
        EXPECT_EQ(setup->GetCustomerFileName(), good);
        EXPECT_EQ(Ops().LockedFile(), good);
    }
}

// A read the disk fails (an input-output error, as from a bad sector) says nothing of what the
// file holds: at every point of the open, the file's own open, its trailer and tail, the first
// read of its blocks, a later read deep in a large customer block and the master data, the box
// names the file and the read fault, never damage nor "ikke adgang". Nothing is written, the
// customer open before stays open and locked, and the fault log gets no entry.
TEST_F(CustomerOpsTest, AReadTheDiskFailsIsNamedAsAReadFaultAtEveryPointOfTheOpen) {
    const std::string good = MakeCustomerFile(2009, "11111.9D1", "Forrige");
    ASSERT_TRUE(Ops().OpenCustomerFile("11111.9D1", true));
    const std::string small = MakeCustomerFile(2009, "22222.9D1", "Lille");
    // A customer whose block takes several of the store's reads.
    const std::string large = MakeCustomerFile(2009, "33333.9D1", "Stor", 400);
    // Where a bad sector lies: a byte of the file's bytes.
    using Where = std::function<off_t(const std::string& bytes)>;
    auto region = [](const std::string& bytes, const std::string& name) {
        std::int32_t tp = 0;
        const auto marks = lyro::testing::BookMarks(bytes, &tp);
        std::int32_t from = -1, to = tp;
        for (const auto& m : marks)
            if (m.first == name) from = m.second;
        for (const auto& m : marks)
            if (m.second > from) to = std::min(to, m.second);
        EXPECT_GE(from, 0) << name;
        return std::pair<off_t, off_t>(from, to);
    };
    struct Case {
        const char* what;
        std::string path;
        Where badByte;  // nullptr: the file's open fails
    };
    const Case cases[] = {
        {"the file's open", small, nullptr},
        {"the trailer", small, [](const std::string& b) { return off_t(b.size() - 1); }},
        {"the tail", small,
         [](const std::string& b) {
             std::int32_t tp = 0;
             lyro::testing::BookMarks(b, &tp);
             return off_t(tp + 1);
         }},
        {"the first read of the blocks", small,
         [&](const std::string& b) { return region(b, "ANLAEG").first + 1; }},
        {"a later read of a large customer block", large,
         [&](const std::string& b) {
             const auto [from, to] = region(b, "ANLAEG");
             EXPECT_GT(to - from, 4 * 65536) << "the customer block fits in one read";
             return to - 10;
         }},
        {"the master data", large,
         [&](const std::string& b) { return region(b, "STAMDATA").first + 1; }},
    };
    fs::create_directories(UserDir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = Read(c.path);
        lyro::testing::CountingOps ops;
        if (c.badByte) {
            ops.failReadOf = c.path;
            ops.failReadAt = c.badByte(bytes);
        } else {
            ops.failOpenOf = c.path;
            ops.failReadOpen = true;
            ops.openErrno = EIO;
        }
        ui.Messages.clear();
        fs::remove(FaultLogPath());
        OpenResult refused;
        {
            ScopedFileOps useOps(ops);
            refused = Ops().OpenCustomerFile(FileNamePart(c.path), true);
        }
        EXPECT_FALSE(refused);
        EXPECT_EQ(refused.Then, OpenFollowUp::None);
        ASSERT_EQ(ui.Messages.size(), 1u) << ::testing::PrintToString(ui.Texts());
        EXPECT_EQ(ui.Messages[0].Type, mtError);
        EXPECT_EQ(ui.Messages[0].Text, "Kundefilen " + c.path + " kan ikke læses, fordi " +
                                           IoCodeText(kIoReadFault) + ".");
        EXPECT_FALSE(fs::exists(FaultLogPath())) << Read(FaultLogPath());
        EXPECT_EQ(Read(c.path), bytes);
        EXPECT_EQ(Ops().LockedFile(), good);
        EXPECT_EQ(setup->GetCustomerFileName(), good);
    }
    // The same files open once the disk reads them.
    ui.Messages.clear();
    EXPECT_TRUE(Ops().OpenCustomerFile("33333.9D1", true));
    EXPECT_TRUE(ui.Messages.empty()) << ::testing::PrintToString(ui.Texts());
}

// An open that fails for a cause nobody foresaw (no input-output error, no damage, no other
// user) is a program fault: the box says the file cannot be read and why, never that it is
// damaged; the file stays as it was, the customer open before stays open, and the fault log
// records the fault, so it can be found and mended.
TEST_F(CustomerOpsTest, AnUnexpectedOpenFailureIsWrittenToTheFaultLog) {
    class ThrowingRead : public FileOps {
      public:
        explicit ThrowingRead(std::string path) : path_(std::move(path)) {}
        // The first read of the customer file's blocks fails; every other read goes through.
        ssize_t PRead(int fd, void* buf, size_t count, off_t offset) override {
            if (!thrown_ && offset == 0 && lyro::testing::CountingOps::IsFile(fd, path_)) {
                thrown_ = true;
                throw std::logic_error("an unforeseen fault in the reader");
            }
            return FileOps::PRead(fd, buf, count, offset);
        }
        bool thrown_ = false;

      private:
        std::string path_;
    };
    const std::string good = MakeCustomerFile(2009, "11111.9D1", "Forrige");
    ASSERT_TRUE(Ops().OpenCustomerFile("11111.9D1", true));
    const std::string path = MakeCustomerFile(2009, "12345.9D1", "Jens");
    const std::string before = Read(path);
    fs::create_directories(UserDir());
    fs::remove(FaultLogPath());
    ui.Messages.clear();
    ThrowingRead ops(path);
    OpenResult opened;
    {
        ScopedFileOps useOps(ops);
        opened = Ops().OpenCustomerFile("12345.9D1", true);
    }
    ASSERT_TRUE(ops.thrown_);
    EXPECT_FALSE(opened);
    ASSERT_EQ(ui.Texts().size(), 1u);
    EXPECT_EQ(ui.Texts()[0],
              "Kundefilen " + path + " kan ikke læses, fordi der opstod en uventet fejl.");
    EXPECT_EQ(Read(path), before);
    EXPECT_EQ(Ops().LockedFile(), good);
    ASSERT_TRUE(fs::exists(FaultLogPath())) << ui.Texts()[0];
    EXPECT_NE(Read(FaultLogPath()).find("an unforeseen fault in the reader"), std::string::npos)
        << Read(FaultLogPath());
}

// A settings store that refuses the load's settings (its disk full, a file where its folder
// should be) leaves the customer file sound: the customer opens, an old file is converted as
// usual, and one warning names the settings not written and why, never the file as damaged.
TEST_F(CustomerOpsTest, AnOpenWhoseSettingsCannotBeWrittenOpensTheCustomer) {
    using testing::HeaderBytes;
    const fs::path registry = Root() / "config" / "tavlund" / "registry";
    const std::string prefix =
        "Indstillingerne IgnoreAktieSplit og LastOpendFileVer kunne ikke "
        "gemmes i " +
        RegistryFolder() + ", fordi ";
    const std::string suffix = ". Det vedrører ikke kundefilen.";
    struct Case {
        const char* what;
        bool fileInPlaceOfFolder;  // else the disk is full
        std::int32_t version;      // 459 is converted at the open
        std::string cause;
    };
    const Case cases[] = {
        {"a full disk", false, 680, "disken er fuld eller ikke kan skrives"},
        {"a file in place of the folder", true, 680,
         registry.string() + " er en fil og ikke en mappe"},
        {"a file in place of the folder, an old file", true, 459,
         registry.string() + " er en fil og ikke en mappe"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "4000" + std::to_string(++n) + ".9D1";
        const std::string path = FileOf(2009, name);
        if (c.version == 680) {
            MakeCustomerFile(2009, name, "Jens");
        } else {
            lyro::testing::writeFile(
                path, testing::StoreFile({{"ANLAEG", 0,
                                           HeaderBytes(c.version, "ANLAEG", "LyRo09",
                                                       "LY:Duderuvavo 2009", "1.20", 840, 1.0) +
                                               testing::BlockHead(12520, "ANLAEG") +
                                               testing::oldfiles::Kunde(c.version)}}));
        }
        const std::string before = Read(path);
        // Fresh settings: nothing noted yet, so the load must write both.
        fs::remove_all(registry);
        if (c.fileInPlaceOfFolder) Write(registry, "not a folder");
        ui.Messages.clear();
        lyro::testing::CountingOps ops;
        ops.failCreate = !c.fileInPlaceOfFolder;
        OpenResult opened;
        {
            ScopedFileOps useOps(ops);
            opened = Ops().OpenCustomerFile(name, true);
        }
        ASSERT_TRUE(opened);
        ASSERT_NE(opened.Kunde, nullptr);
        if (c.version == 680) {
            EXPECT_EQ(opened.Kunde->GetPerson1().Navn, "Jens");
            EXPECT_EQ(Read(path), before);
        } else {
            EXPECT_EQ(PeekAnlaegVersion(path), 680);  // converted as any open converts it
        }
        ASSERT_EQ(ui.Messages.size(), 1u) << ::testing::PrintToString(ui.Texts());
        const std::string& text = ui.Messages[0].Text;
        EXPECT_EQ(ui.Messages[0].Type, mtWarning);
        EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
        EXPECT_TRUE(text.ends_with(suffix)) << text;
        EXPECT_EQ(text, prefix + c.cause + suffix);
        EXPECT_EQ(text.find("beskadiget"), std::string::npos) << text;
        fs::remove_all(registry);
    }
    // Once the store takes them again, an open says nothing.
    ui.Messages.clear();
    ASSERT_TRUE(Ops().OpenCustomerFile("40001.9D1", true));
    EXPECT_TRUE(ui.Messages.empty()) << ::testing::PrintToString(ui.Texts());
    EXPECT_EQ(ReadSettingInt(0, "Generel", "LastOpendFileVer", 0), 680);
}

// The stand-alone save writes the master data, the customer and its transfer blocks in one
// rewrite and then the list entry; the integrated one the customer and transfer blocks only.
TEST_F(CustomerOpsTest, SaveWritesMasterDataCustomerAndEntry) {
    auto kunde = TBusinessObj::Create<TKunde>(nullptr);
    kunde->GetPerson1().Navn = "Jens Hansen";
    setup->SetCreator("ABC", DateStrToWordDate("15.06.2009"));
    const std::string path = FileOf(2009, "12345.9D1");
    lyro::testing::CountingOps ops;
    SaveResult saved;
    {
        ScopedFileOps useOps(ops);
        saved = Ops().SaveCustomerFile(path, *kunde);
    }
    EXPECT_TRUE(saved.Saved);
    EXPECT_FALSE(saved.FailureShown);
    EXPECT_EQ(ops.renames, 1);
    auto master = ReadStamdata(path);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->GetPerson1Navn(), "Jens Hansen");
    EXPECT_TRUE(HasBlock(path, "ANLAEG2NQ"));
    EXPECT_EQ(setup->GetCustomerFileName(), path);
    ASSERT_EQ(lists.script.updates.size(), 1u);
    const Entry& e = lists.script.updates[0];
    EXPECT_EQ(e.KundeId, "12345");
    EXPECT_EQ(e.LoebeNr, 1);
    EXPECT_EQ(e.Year, 2009);
    EXPECT_EQ(e.Navn, "Jens Hansen");
    EXPECT_EQ(e.OprOpr, "ABC");
    EXPECT_EQ(e.RetOpr, "ABC");
    EXPECT_EQ(e.OprDato, DateStrToWordDate("15.06.2009"));
    EXPECT_EQ(e.OptOpr, "");
    EXPECT_EQ(e.OptDato, 0);

    // Saving again into the existing file: one rewrite, one rename.
    lists.script.updates.clear();
    {
        ScopedFileOps useOps(ops);
        ops.renames = 0;
        EXPECT_TRUE(Ops().SaveCustomerFile(path, *kunde).Saved);
        EXPECT_EQ(ops.renames, 1);
    }
    EXPECT_EQ(lists.script.updates.size(), 1u);

    // A write made to fail: the file as it was, no entry, Failed.
    const std::string before = Read(path);
    lists.script.updates.clear();
    ui.Messages.clear();
    kunde->GetPerson1().Navn = "Anden";
    {
        ScopedFileOps useOps(ops);
        ops.failRename = true;
        saved = Ops().SaveCustomerFile(path, *kunde);
    }
    EXPECT_FALSE(saved.Saved);
    EXPECT_TRUE(saved.FailureShown);
    EXPECT_EQ(Read(path), before);
    EXPECT_TRUE(lists.script.updates.empty());
    // The message names the file and the cause in Danish, no routine of the program.
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text.rfind("Kunden kunne ikke gemmes i filen " + path + ", fordi ", 0),
              0u)
        << ui.Messages[0].Text;
    EXPECT_EQ(ui.Messages[0].Text.find("WriteAnlaegData"), std::string::npos);

    // Integrated: no master data and no entry.
    const std::string other = FileOf(2009, "777.9D1");
    setup->RunStandAlone = false;
    EXPECT_TRUE(Ops().SaveCustomerFile(other, *kunde).Saved);
    EXPECT_EQ(ReadStamdata(other), nullptr);
    EXPECT_TRUE(HasBlock(other, "ANLAEG2SK"));
    EXPECT_TRUE(lists.script.updates.empty());
    setup->RunStandAlone = true;

    // A data folder that cannot be made: the message, nothing written.
    Write(Root() / "blocked", "x");
    ui.Messages.clear();
    const std::string impossible = (Root() / "blocked" / "2009" / "12345.9D1").string();
    saved = Ops().SaveCustomerFile(impossible, *kunde);
    EXPECT_FALSE(saved.Saved);
    EXPECT_TRUE(saved.FailureShown);
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                              "Filen kan ikke gemmes idet datastien ikke eksisterer, denne skal "
                              "rettes under 'System' menuen og derefter 'Stihenvisninger...'."}));

    // A list that cannot be written: the warning with the list's text; the file is saved.
    ui.Messages.clear();
    lists.script.failUpdate = true;
    saved = Ops().SaveCustomerFile(path, *kunde);
    EXPECT_TRUE(saved.Saved);
    EXPECT_FALSE(saved.FailureShown);
    EXPECT_EQ(ui.Texts(),
              (std::vector<std::string>{
                  std::string("Der opstod problemer med opdatering af kundelisten.\r\r") +
                  kKundeListInUseText}));
}

// A calculation library that fails computing the transfer blocks does not make a written
// customer unsaved: the file, its master data and the list entry are written, the library's
// message is reported once, and the save says so without calling itself failed.
// A copy kept beside a customer file (hidden, dated) is no customer: typed as the file to open
// it is refused, and a Gem never writes into it; the box names the customer's file and where
// the copy is brought back. (Before, it opened as a customer whose Gem wrote into the copy.)
TEST_F(CustomerOpsTest, AKeptCopyIsNeitherOpenedNorSavedInto) {
    auto kunde = TBusinessObj::Create<TKunde>(nullptr);
    kunde->GetPerson1().Navn = "Jens Hansen";
    const std::string path = FileOf(2009, "12345.9D1");
    ASSERT_TRUE(Ops().SaveCustomerFile(path, *kunde).Saved);
    const std::string kept = FileOf(2009, ".12345.9D1.20090514-090730.bevaret");
    fs::copy_file(path, kept);
    const std::string keptBytes = Read(kept);
    ui.Messages.clear();
    EXPECT_FALSE(Ops().OpenCustomerFile(kept, true));
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_NE(ui.Messages[0].Text.find("er en bevaret kopi af kundefilen 12345.9D1 og kan ikke "
                                       "åbnes som kunde."),
              std::string::npos)
        << ui.Messages[0].Text;
    ui.Messages.clear();
    kunde->GetPerson1().Navn = "Anden Hansen";
    const SaveResult saved = Ops().SaveCustomerFile(kept, *kunde);
    EXPECT_FALSE(saved.Saved);
    EXPECT_TRUE(saved.FailureShown);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_NE(ui.Messages[0].Text.find("og kan ikke gemmes ovenpå"), std::string::npos)
        << ui.Messages[0].Text;
    EXPECT_EQ(Read(kept), keptBytes);
}

TEST_F(CustomerOpsTest, ATransferComputationThatFailsLeavesTheCustomerSaved) {
    auto kunde = TBusinessObj::Create<TKunde>(nullptr);
    kunde->Beskatning = bPerson;
    kunde->GetPerson1().Navn = "Jens Hansen";
    ScopedTransferComputation failing{[](TKunde&, TAPData2NqObj&, TASData2SkObj&) {
        throw std::runtime_error("DllBeregnOverfoerNQSkat: Ugyldig periode");
    }};
    const std::string path = FileOf(2009, "12345.9D1");
    for (const bool standAlone : {true, false}) {
        SCOPED_TRACE(standAlone ? "stand-alone" : "integrated");
        setup->RunStandAlone = standAlone;
        ui.CalcErrors.clear();
        lists.script.updates.clear();
        fs::remove(path);
        const SaveResult saved = Ops().SaveCustomerFile(path, *kunde);
        EXPECT_TRUE(saved.Saved);
        EXPECT_FALSE(saved.FailureShown);
        EXPECT_TRUE(saved.TransferFailed);
        EXPECT_EQ(ui.CalcErrors,
                  std::vector<std::string>{"DllBeregnOverfoerNQSkat: Ugyldig periode"});
        ASSERT_NE(ReadCustomerFile(path), nullptr);
        EXPECT_EQ(ReadCustomerFile(path)->GetPerson1().Navn, "Jens Hansen");
        EXPECT_EQ(ReadStamdata(path) != nullptr, standAlone);
        EXPECT_EQ(lists.script.updates.size(), standAlone ? 1u : 0u);
    }
    setup->RunStandAlone = true;
}

// A customer number with lower-case letters ("ab12.9D1") is listed under one key, "AB12",
// whether the list was rebuilt from the files or written by a Gem: a Gem after a rebuild
// replaces the rebuilt entry and adds no second row.
TEST_F(CustomerOpsTest, ALowerCaseNumberIsListedOnceByGemAndRebuild) {
    lyro::testing::CoreListWindows coreLists;
    ScopedPort<CustomerListWindows> useLists(&coreLists);
    const std::string listPath = (Root() / "data" / "KUNDELST.LST").string();
    const auto rows = [&] {
        TPrvdKundeListObj list;
        EXPECT_TRUE(list.LoadFromFile(listPath, {}));
        std::vector<std::string> r;
        for (int i = 0; i < list.Count(); ++i)
            r.push_back(list.GetItem(i)->KundeId + " " + list.GetItem(i)->Navn);
        return r;
    };
    auto kunde = TBusinessObj::Create<TKunde>(nullptr);
    kunde->GetPerson1().Navn = "Jens Hansen";
    const std::string path = FileOf(2009, "ab12.9D1");
    ASSERT_TRUE(Ops().SaveCustomerFile(path, *kunde).Saved);
    EXPECT_EQ(rows(), std::vector<std::string>{"AB12 Jens Hansen"});
    ASSERT_TRUE(Ops().OpenCustomerList(1));  // the rebuild
    EXPECT_EQ(rows(), std::vector<std::string>{"AB12 Jens Hansen"});
    kunde->GetPerson1().Navn = "Jens Hansen Nielsen";
    ASSERT_TRUE(Ops().SaveCustomerFile(path, *kunde).Saved);
    EXPECT_EQ(rows(), std::vector<std::string>{"AB12 Jens Hansen Nielsen"});
    EXPECT_TRUE(ui.Messages.empty()) << ui.Messages[0].Text;
    // One rule for both: the name before the first point, upper case by the Danish rules.
    EXPECT_EQ(KundeIdOfFile("/data/2009/\xC3\xA6"
                            "b12.x.9D1"),
              "\xC3\x86"
              "B12");
}

// A Gem beside a list the list window cannot read saves the customer, tells the list's state
// once as the list is read (a key twice: damaged, by name; another edition's header: error 2)
// and leaves the list byte for byte as it was.
TEST_F(CustomerOpsTest, AGemBesideAListItCannotReadLeavesTheListAlone) {
    namespace t = lyro::testing;
    lyro::testing::CoreListWindows coreLists;
    ScopedPort<CustomerListWindows> useLists(&coreLists);
    const std::string listPath = (Root() / "data" / "KUNDELST.LST").string();
    const t::ListEntryFields stale{.id = "12345", .navn = "Gammelt", .retDato = 39000};
    const t::ListEntryFields fresh{.id = "12345", .navn = "Nyere", .retDato = 39900};
    const struct {
        const char* what;
        t::Bytes bytes;
        std::string told;
    } cases[] = {
        {"a key twice", t::listFile({stale, fresh}), KundeListDamagedText(listPath)},
        {"another edition's header", t::listFile({stale}, t::prvdHeaderText("200", "200")),
         "Kan ikke l\xC3\xA6se fra lokal kundeliste\r"},
    };
    auto kunde = TBusinessObj::Create<TKunde>(nullptr);
    kunde->GetPerson1().Navn = "Jens Hansen";
    const std::string path = FileOf(2009, "12345.9D1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(listPath, c.bytes);
        ui.Messages.clear();
        const SaveResult saved = Ops().SaveCustomerFile(path, *kunde);
        EXPECT_TRUE(saved.Saved);
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{c.told});
        EXPECT_EQ(ReadStamdata(path)->GetPerson1Navn(), "Jens Hansen");
        EXPECT_EQ(Read(listPath), c.bytes);
    }
}

// A Gem while another user holds the customer list: the update waits once for the list, as
// its load does. Held past that wait, the Gem says the list is busy (its one message: neither
// the text of another edition's list nor a second wait); held a shorter while, the entry is
// written with nothing said. The customer file is saved either way.
TEST_F(CustomerOpsTest, AGemBesideABusyListWaitsOnceAndSaysOnlyThatItIsBusy) {
    namespace t = lyro::testing;
    lyro::testing::ScopedProcessLocale danish;
    if (!danish.Set()) GTEST_SKIP() << "da_DK.UTF-8 is not installed (scripts/setup makes it)";
    lyro::testing::CoreListWindows coreLists;
    ScopedPort<CustomerListWindows> useLists(&coreLists);
    const std::string listPath = (Root() / "data" / "KUNDELST.LST").string();
    const t::Bytes others = t::listFile({{.id = "777", .navn = "Anden bruger"}});

    const struct {
        const char* what;
        long holdMs;
        std::vector<std::string> told;
        bool listed;
    } cases[] = {
        {"held past the wait",
         60000,
         {std::string("Der opstod problemer med opdatering af kundelisten.\r\r") +
          "Kundelisten opdateres i \xC3\xB8jeblikket af en anden bruger."},
         false},
        {"held a shorter while", 2000, {}, true},
    };
    auto kunde = TBusinessObj::Create<TKunde>(nullptr);
    kunde->GetPerson1().Navn = "Jens Hansen";
    const std::string path = FileOf(2009, "12345.9D1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(listPath, others);
        fs::remove(path);
        ui.Messages.clear();
        long waited = 0;
        SaveResult saved;
        {
            lyro::testing::ListHeldByAnotherUser other(listPath, c.holdMs);
            saved = Ops().SaveCustomerFile(path, *kunde);
            waited = other.total;
        }
        EXPECT_TRUE(saved.Saved);
        EXPECT_EQ(ui.Texts(), c.told);
        EXPECT_EQ(ReadStamdata(path)->GetPerson1Navn(), "Jens Hansen");
        // One wait for the Gem: the list's budget once, not once for the load and again for
        // the update.
        EXPECT_LE(waited, kPrvdLockWaitMs + 1000);
        EXPECT_GE(waited, std::min<long>(c.holdMs, kPrvdLockWaitMs - 1000));
        TPrvdKundeListObj list;
        ASSERT_TRUE(list.LoadFromFile(listPath, {}));
        EXPECT_GE(list.IndexOfKey("777"), 0);
        EXPECT_EQ(list.IndexOfKey("12345") >= 0, c.listed);
    }
}

// A Gem while another user holds the customer file past the wait is refused with its cause,
// the file byte for byte as it was. A refusal that names its cause is no program fault: the
// fault log gets no entry (System > Fejlrapport has nothing to show).
TEST_F(CustomerOpsTest, ABusyGemIsRefusedWithItsCauseAndNoFaultLogEntry) {
    const std::string path = MakeCustomerFile(2009, "12345.9D1", "Jens");
    const std::string before = Read(path);
    auto kunde = ReadCustomerFile(path);
    ASSERT_NE(kunde, nullptr);
    kunde->GetPerson1().Navn = "Jens Hansen";
    fs::remove(FaultLogPath());
    ui.Messages.clear();
    SaveResult saved;
    {
        lyro::testing::ListHeldByAnotherUser other(path, 60000);
        saved = Ops().SaveCustomerFile(path, *kunde);
    }
    EXPECT_FALSE(saved.Saved);
    EXPECT_TRUE(saved.FailureShown);
    ASSERT_EQ(ui.Texts().size(), 1u);
    EXPECT_EQ(ui.Texts()[0].rfind("Kunden kunne ikke gemmes i filen " + path + ", fordi ", 0), 0u)
        << ui.Texts()[0];
    EXPECT_EQ(Read(path), before);
    EXPECT_FALSE(fs::exists(FaultLogPath())) << Read(FaultLogPath());
}

// The open's lock file says which of the customer's files is open, so another user's box can
// name it (a delete of 2001.9D1 while 2001.9D3 is open names 2001.9D3); opening another run
// number of the same customer, under the same lock, says that one.
TEST_F(CustomerOpsTest, TheOpenCustomersLockFileNamesTheFileOpen) {
    MakeCustomerFile(2009, "2001.9D1", "Holm");
    MakeCustomerFile(2009, "2001.9D3", "Holm");
    const std::string lockName = (YearDir(2009) / "2001.LCK").string();
    ASSERT_TRUE(Ops().OpenCustomerFile("2001.9D3", true));
    EXPECT_EQ(LockedFileOf(lockName), "2001.9D3");
    ASSERT_TRUE(Ops().OpenCustomerFile("2001.9D1", true));
    EXPECT_EQ(LockedFileOf(lockName), "2001.9D1");
}

// A Gem that fails for a cause nobody foresaw (no input-output error, no damage, no other
// user) is a program fault: the box says the customer was not saved, the file stays as it was,
// and the fault log records it, so it can be found and mended.
TEST_F(CustomerOpsTest, AnUnexpectedGemFailureIsWrittenToTheFaultLog) {
    class ThrowingWrite : public FileOps {
      public:
        // The first write of the Gem fails; the fault log's own write goes through.
        ssize_t PWrite(int fd, const void* buf, size_t count, off_t offset) override {
            if (!thrown_) {
                thrown_ = true;
                throw std::logic_error("an unforeseen fault in the writer");
            }
            return FileOps::PWrite(fd, buf, count, offset);
        }

      private:
        bool thrown_ = false;
    };
    const std::string path = MakeCustomerFile(2009, "12345.9D1", "Jens");
    const std::string before = Read(path);
    auto kunde = ReadCustomerFile(path);
    ASSERT_NE(kunde, nullptr);
    kunde->GetPerson1().Navn = "Jens Hansen";
    fs::create_directories(UserDir());
    fs::remove(FaultLogPath());
    ui.Messages.clear();
    SaveResult saved;
    {
        ThrowingWrite ops;
        ScopedFileOps useOps(ops);
        saved = Ops().SaveCustomerFile(path, *kunde);
    }
    EXPECT_FALSE(saved.Saved);
    ASSERT_EQ(ui.Texts().size(), 1u);
    EXPECT_EQ(ui.Texts()[0].rfind("Kunden kunne ikke gemmes i filen " + path + ", fordi ", 0), 0u)
        << ui.Texts()[0];
    EXPECT_EQ(Read(path), before);
    ASSERT_TRUE(fs::exists(FaultLogPath())) << ui.Texts()[0];
    EXPECT_NE(Read(FaultLogPath()).find("an unforeseen fault in the writer"), std::string::npos)
        << Read(FaultLogPath());
}

// A Gem of a customer whose file is a symbolic link (to a file in another folder) keeps the
// link and replaces the file it leads to; no temp is left in either folder.
TEST_F(CustomerOpsTest, AGemOverACustomerFileThatIsASymbolicLinkKeepsTheLink) {
    const std::string made = MakeCustomerFile(2009, "12345.9D1", "Jens");
    const fs::path real = Root() / "andet" / "12345.9D1";
    fs::create_directories(real.parent_path());
    fs::rename(made, real);
    fs::create_symlink(real, made);
    auto kunde = ReadCustomerFile(made);
    ASSERT_NE(kunde, nullptr);
    kunde->GetPerson1().Navn = "Jens Hansen";
    EXPECT_TRUE(Ops().SaveCustomerFile(made, *kunde).Saved);
    EXPECT_TRUE(fs::is_symlink(made));
    EXPECT_EQ(fs::read_symlink(made), real);
    auto master = ReadStamdata(real.string());
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->GetPerson1Navn(), "Jens Hansen");
    for (const fs::path& folder : {real.parent_path(), fs::path(made).parent_path()})
        for (const auto& e : fs::directory_iterator(folder))
            EXPECT_EQ(e.path().filename().string().find("~tmp~"), std::string::npos) << e.path();
}

// A Gem refused for a cause its message names (no access, a full disk, a file that cannot be
// written, a damaged file, master data that cannot be read) is no program fault: the message says
// why, the file is as it was, and the fault log gets no entry.
TEST_F(CustomerOpsTest, AGemRefusedForANamedCauseWritesNoFaultLogEntry) {
    const std::string path = MakeCustomerFile(2009, "12345.9D1", "Jens");
    const std::string sound = Read(path);
    auto kunde = ReadCustomerFile(path);
    ASSERT_NE(kunde, nullptr);
    kunde->GetPerson1().Navn = "Jens Hansen";
    struct Case {
        const char* what;
        std::string bytes;
        std::function<void(lyro::testing::CountingOps&)> fail;
        std::string cause = {};  // the cause the box names, where the case fixes it
    };
    // The tax-program block of a newer layout than this program reads, with the head of another
    // block in its region (a block whose tail entry was lost): where it ends cannot be known from
    // what the Gem reads, so it is not cut.
    std::string newerSk = sound;
    std::int32_t tailPos = 0;
    const auto marks = lyro::testing::BookMarks(sound, &tailPos);
    for (const auto& [name, at] : marks)
        if (name == "ANLAEG2SK") {
            newerSk.replace(static_cast<std::size_t>(at) + 2, 4, lyro::testing::le32(102));
            // The last amounts of its region become a lost block's head.
            std::int32_t end = tailPos;
            for (const auto& m : marks)
                if (m.second > at) end = std::min(end, m.second);
            const std::string lost = lyro::testing::BlockHead(30999, "ANDETPROGRAM");
            newerSk.replace(static_cast<std::size_t>(end) - lost.size(), lost.size(), lost);
        }
    const Case cases[] = {
        {"no access", sound, [](lyro::testing::CountingOps& o) { o.failRename = true; }},
        {"a full disk", sound,
         [](lyro::testing::CountingOps& o) {
             o.failCreate = true;
             o.createErrno = ENOSPC;
         }},
        {"an input-output error", sound, [](lyro::testing::CountingOps& o) { o.failSync = true; }},
        {"a damaged file", sound.substr(0, sound.size() - 20), nullptr},
        {"a tax-program block of a newer version", newerSk, nullptr,
         "filen har blokken ANLAEG2SK i version 102, som dette program ikke kan skrive"},
        // The master data the Gem carries over cannot be read: the store's own error, which
        // reaches the message unwrapped.
        {"no access to read the file", sound,
         [&path](lyro::testing::CountingOps& o) {
             o.failOpenOf = path;
             o.failReadOpen = true;
             o.openErrno = EACCES;
         }},
    };
    fs::create_directories(UserDir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(path, c.bytes);
        fs::remove(FaultLogPath());
        ui.Messages.clear();
        lyro::testing::CountingOps ops;
        if (c.fail) c.fail(ops);
        SaveResult saved;
        {
            ScopedFileOps useOps(ops);
            saved = Ops().SaveCustomerFile(path, *kunde);
        }
        EXPECT_FALSE(saved.Saved);
        ASSERT_EQ(ui.Texts().size(), 1u);
        EXPECT_EQ(ui.Texts()[0].rfind("Kunden kunne ikke gemmes i filen " + path + ", fordi ", 0),
                  0u)
            << ui.Texts()[0];
        if (!c.cause.empty()) {
            EXPECT_EQ(ui.Texts()[0],
                      "Kunden kunne ikke gemmes i filen " + path + ", fordi " + c.cause + ".");
        }
        EXPECT_EQ(Read(path), c.bytes);
        EXPECT_FALSE(fs::exists(FaultLogPath())) << Read(FaultLogPath());
    }
}

// A Gem that cannot read the old file it carries over (an input-output error at its open, its
// tail, the master data or deep in a large customer block) names the read fault, never damage:
// the file stays as it was and the fault log gets no entry.
TEST_F(CustomerOpsTest, AGemThatCannotReadTheOldFileNamesTheReadFault) {
    const std::string path = MakeCustomerFile(2009, "12345.9D1", "Jens", 400);
    const std::string bytes = Read(path);
    auto kunde = ReadCustomerFile(path);
    ASSERT_NE(kunde, nullptr);
    kunde->GetPerson1().Navn = "Jens Hansen";
    std::int32_t tp = 0;
    const auto marks = lyro::testing::BookMarks(bytes, &tp);
    auto at = [&](const std::string& name) {
        for (const auto& m : marks)
            if (m.first == name) return off_t(m.second);
        ADD_FAILURE() << name;
        return off_t(0);
    };
    auto end = [&](const std::string& name) {
        std::int32_t to = tp;
        for (const auto& m : marks)
            if (m.second > at(name)) to = std::min(to, m.second);
        return off_t(to);
    };
    struct Case {
        const char* what;
        off_t badByte;  // -1: the file's open fails
    };
    const Case cases[] = {
        {"the file's open", -1},
        {"the tail", off_t(tp) + 1},
        {"the master data", at("STAMDATA") + 1},
        {"deep in the customer block", end("ANLAEG") - 10},
    };
    fs::create_directories(UserDir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(FaultLogPath());
        ui.Messages.clear();
        lyro::testing::CountingOps ops;
        if (c.badByte < 0) {
            ops.failOpenOf = path;
            ops.failReadOpen = true;
            ops.openErrno = EIO;
        } else {
            ops.failReadOf = path;
            ops.failReadAt = c.badByte;
        }
        SaveResult saved;
        {
            ScopedFileOps useOps(ops);
            saved = Ops().SaveCustomerFile(path, *kunde);
        }
        EXPECT_FALSE(saved.Saved);
        EXPECT_EQ(ui.Texts(),
                  std::vector<std::string>{"Kunden kunne ikke gemmes i filen " + path + ", fordi " +
                                           IoCodeText(kIoReadFault) + "."});
        EXPECT_EQ(Read(path), bytes);
        EXPECT_FALSE(fs::exists(FaultLogPath())) << Read(FaultLogPath());
    }
}

// A Gem that cannot see the old file (its status call fails) or cannot open it for the rewrite
// (an input-output error of the open) names the read fault with the file: never "uventet fejl",
// never "disken er fuld", no fault-log entry, the file byte for byte. A status call that only a
// lookup of the name made lets the save go on.
TEST_F(CustomerOpsTest, AGemThatCannotSeeOrOpenTheOldFileNamesTheCause) {
    const std::string path = MakeCustomerFile(2009, "12345.9D1", "Jens", 4);
    auto kunde = ReadCustomerFile(path);
    ASSERT_NE(kunde, nullptr);
    fs::create_directories(UserDir());
    struct Case {
        int statusErrno;  // 0: the open for writing fails with EIO
        int code;
    };
    const Case cases[] = {
        {0, kIoReadFault}, {EIO, kIoReadFault}, {ESTALE, ESTALE}, {EACCES, kIoAccessDenied}};
    int refused = 0;
    for (const Case& c : cases) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(::testing::Message() << "errno " << c.statusErrno << ", call " << n);
            kunde->GetPerson1().Navn =
                "Navn " + std::to_string(c.statusErrno) + "/" + std::to_string(n);
            const std::string bytes = Read(path);
            fs::remove(FaultLogPath());
            ui.Messages.clear();
            lyro::testing::CountingOps ops;
            if (c.statusErrno == 0) {
                ops.failOpenOf = path;
                ops.openErrno = EIO;
            } else {
                ops.failStatusOf = path;
                ops.failStatusNth = n;
                ops.statusErrno = c.statusErrno;
            }
            SaveResult saved;
            {
                ScopedFileOps useOps(ops);
                saved = Ops().SaveCustomerFile(path, *kunde);
            }
            EXPECT_FALSE(fs::exists(FaultLogPath())) << Read(FaultLogPath());
            if (saved.Saved) {
                EXPECT_TRUE(ui.Messages.empty()) << ::testing::PrintToString(ui.Texts());
                EXPECT_EQ(ReadCustomerFile(path)->GetPerson1().Navn, kunde->GetPerson1().Navn);
            } else {
                ++refused;
                EXPECT_EQ(ui.Texts(),
                          std::vector<std::string>{"Kunden kunne ikke gemmes i filen " + path +
                                                   ", fordi " + IoCodeText(c.code) + "."});
                EXPECT_EQ(Read(path), bytes);
            }
            if (c.statusErrno == 0 || ops.statusesOf < n) break;
        }
    }
    EXPECT_GE(refused, 4);
}

// The customer list loop, scripted.
TEST_F(CustomerOpsTest, TheCustomerListLoop) {
    const std::string file = MakeCustomerFile(2009, "12345.9D1", "Jens");
    struct Case {
        const char* name;
        std::map<int, bool> entries, afterRebuild;
        std::deque<std::pair<int, std::string>> results;
        std::vector<int> answers;
        bool emptyYearPath;
        bool result;
        std::vector<std::string> events;
        std::vector<std::string> messages;
    };
    const std::string list = "create ABC";
    const std::vector<Case> cases = {
        {"a file",
         {{1, true}},
         {},
         {{0, "12345.9D1"}},
         {},
         false,
         true,
         {list, "prepare 1 LY:Zira 2009", "show 1 OK", "free"},
         {}},
        {"the archive, then cancel",
         {{1, true}, {2, true}},
         {},
         {{2, ""}, {-1, ""}},
         {},
         false,
         false,
         {list, "prepare 1 LY:Zira 2009", "show 1 OK", "free", list, "prepare 2 LY:Zira 2009",
          "show 2 &Luk", "free"},
         {}},
        {"empty, to the archive",
         {},
         {},
         {},
         {mrOk, mrYes},
         false,
         false,
         {list, "prepare 1 LY:Zira 2009", "free", "create ", "prepare 1 LY:Zira 2009", "rebuild 1",
          "free", list, "prepare 2 LY:Zira 2009", "free", "create ", "prepare 2 LY:Zira 2009",
          "rebuild 2", "free"},
         {"Kundelisten indeholder ingen kunder.", "Vil du gå til arkiv-kundelisten nu?",
          "Arkivkundelisten indeholder ingen kunder."}},
        {"empty, rebuilt",
         {},
         {{1, true}},
         {{-1, ""}},
         {},
         true,
         false,
         {list, "prepare 1 LY:Zira 2009", "free", "create ", "prepare 1 LY:Zira 2009", "rebuild 1",
          "free", list, "prepare 1 LY:Zira 2009", "show 1 OK", "free"},
         {}},
        {"a rebuild that reports entries the list then does not show",
         {},
         {{1, true}},
         {},
         {},
         false,
         false,
         {list, "prepare 1 LY:Zira 2009", "free", "create ", "prepare 1 LY:Zira 2009", "rebuild 1",
          "free", list, "prepare 1 LY:Zira 2009", "free"},
         {}},
    };
    int editPaths = 0;
    for (const Case& c : cases) {
        lists.script = {};
        lists.script.entries = c.entries;
        lists.script.afterRebuild = c.afterRebuild;
        lists.script.results = c.results;
        ui.Messages.clear();
        for (int a : c.answers) ui.Script({a});
        editPaths = 0;
        auto s = TAnSetupObj::Create({}, {.EditPaths = [&](TAnSetupObj&) {
                                         ++editPaths;
                                         return true;
                                     }});
        s->CurrentInitials = "ABC";
        if (c.emptyYearPath) s->Paths().DataYearPath.clear();
        lists.script.forgetOnPrepare = std::string(c.name).find("reports") != std::string::npos;
        auto files = std::make_unique<CustomerFileOps>(*s);
        const OpenResult opened = files->ShowCustomerList();
        EXPECT_EQ(static_cast<bool>(opened), c.result) << c.name;
        EXPECT_EQ(lists.script.events, c.events) << c.name;
        EXPECT_EQ(ui.Texts(), c.messages) << c.name;
        EXPECT_EQ(editPaths, c.emptyYearPath ? 1 : 0) << c.name;
        if (c.result) {
            EXPECT_EQ(s->GetCustomerFileName(), file);
            EXPECT_EQ(opened.Kunde->GetPerson1().Navn, "Jens") << c.name;
        }
        files.reset();
        s.reset();
    }
}

}  // namespace
}  // namespace lyro::app::test
