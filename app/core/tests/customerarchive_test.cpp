// The customer list's four customer commands against real data and archive folders: a round
// trip of archive, fetch and release between two operators with both list files read back
// after each step, the exact texts of the errors and questions, the delete choices, the locks
// a delete and an archive take, and the checked file copy; every command on the customer of
// its row in every sort order; commands cut off at each step (a fetched and edited customer
// among them) and what the next command, of any user and any data folder, makes of them; lists
// held by another user and writes that fail.
#include "app/core/customerarchive.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "app/core/custfile.h"
#include "app/core/customerlist.h"
#include "app/core/filecopy.h"
#include "app/core/fingerprint.h"
#include "app/core/keptcopies.h"
#include "app/core/testing/customerlists.h"
#include "app/core/testing/fixture.h"
#include "app/core/testing/foldertree.h"
#include "app/core/testing/otherprogram.h"
#include "app/core/testing/recording_services.h"
#include "app/core/tests/commandfaults.h"
#include "app/core/useraction.h"
#include "domain/testing/fake_runcontext.h"
#include "store/prvd/kundelist.h"
#include "store/prvd/prvdstream.h"
#include "store/prvd/smallblocks.h"
#include "store/settings/regini.h"
#include "store/settings/sysregi.h"
#include "store/testing/childprocess.h"
#include "store/testing/countingops.h"
#include "store/testing/locale.h"
#include "store/util/clock.h"
#include "store/util/exception.h"
#include "store/util/fileops.h"
#include "store/util/fileshare.h"
#include "store/util/iocode.h"
#include "store/util/paths.h"
#include "store/util/tempfile.h"

namespace lyro::app::test {
namespace {

// The delete dialog: records what it was opened with and gives the scripted choice.
class ScriptedDeleteDialog : public DeleteChoiceDialog {
  public:
    std::optional<int> ChooseDelete(const std::string& yearText, const std::string& name,
                                    bool runNumbersEnabled, bool currentYearEnabled) override {
        Calls.push_back({yearText, name, runNumbersEnabled, currentYearEnabled});
        return Choice;
    }
    struct Call {
        std::string YearText, Name;
        bool RunNumbers, CurrentYear;
    };
    std::vector<Call> Calls;
    std::optional<int> Choice;
};

class RecordingFileLinks : public DeletedFileLinks {
  public:
    void RemoveFromHistory(const std::string& name) override { History.push_back(name); }
    void RemoveFromRecentFiles(const std::string& path) override { Recent.push_back(path); }
    std::vector<std::string> History, Recent;
};

// A disk whose free space, network flag and writes a test sets.
class ScriptedCopyDisk : public CopyDisk {
  public:
    std::int64_t FreeBytes(const std::string&) override {
        ++SpaceChecks;
        return Free;
    }
    bool IsRemote(const std::string&) override { return Remote; }
    int Write(const std::string& target, int fd, const void* buffer, std::size_t count,
              std::int64_t offset, std::size_t& done) override {
        if (WriteError != 0 && target.find(FailName) != std::string::npos) return WriteError;
        if (ShortWrite) count /= 2;
        return CopyDisk::Write(target, fd, buffer, count, offset, done);
    }
    std::int64_t Free = 1 << 30;
    bool Remote = false;
    int WriteError = 0;
    std::string FailName;  // the write error only for targets whose name holds this
    bool ShortWrite = false;
    int SpaceChecks = 0;
};

// The names in a folder, sorted (temp files and lock files included).
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Sets a file's last change to a local time.
void SetFileTime(const std::string& path, int y, int mo, int d, int h, int mi) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_isdst = -1;
    const timespec when[2] = {{std::mktime(&t), 0}, {std::mktime(&t), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), when, 0), 0) << path;
}

std::string PatternBytes(std::size_t n, int seed) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 31 + seed * 7) & 0xFF);
    return s;
}

class ArchiveTest : public CoreTest {
  public:
    ArchiveTest() : clock_(&clock), dialog_(&dialog), chooser_(&chooser), links_(&links) {
        CreatePrvdLoadList();
        UseBase("case");
    }
    ~ArchiveTest() override { FreePrvdLoadList(); }

    // Data and archive folders under a base of their own (one per table row).
    void UseBase(const std::string& name) {
        base_ = Root() / name;
        fs::create_directories(Data());
        fs::create_directories(Archive());
    }
    fs::path Data() const { return base_ / "data"; }
    fs::path Archive() const { return base_ / "arkiv"; }
    std::string LocalList() const { return (Data() / "KUNDELST.LST").string(); }
    std::string ArchiveList() const { return (Archive() / "ARKIVLST.LST").string(); }

    fs::path Base() const { return base_; }

    // The window's core of an operator; data names the operator's own data folder.
    std::unique_ptr<TKundeValgCore> Core(const std::string& op, int mode,
                                         const fs::path& data = {}) {
        const fs::path dataDir = data.empty() ? Data() : data;
        fs::create_directories(dataDir);
        CustomerListArgs a;
        a.Operator = op;
        a.ProgramTitle = "LY:Duderuvavo 2009";
        a.YearDigit = '9';
        a.YearText = "2009";
        a.DataDir = dataDir.string();
        a.DataYearDir = (dataDir / "2009").string();
        a.ArchiveDir = Archive().string();
        a.ArchiveYearDir = (Archive() / "2009").string();
        auto core = std::make_unique<TKundeValgCore>(a);
        core->PrepareList(mode, 2009, "9");
        return core;
    }

    static std::unique_ptr<TPrvdKundeBlockObj> Entry(const std::string& id, const std::string& navn,
                                                     const std::string& optOpr = "") {
        auto e = std::make_unique<TPrvdKundeBlockObj>();
        e->KundeId = id;
        e->LoebeNr = 1;
        e->Navn = navn;
        e->OprOpr = "OP";
        e->RetOpr = "RR";
        e->OptOpr = optOpr;
        e->OptDato = optOpr.empty() ? 0 : EncodeOleDate(2009, 3, 2, 8, 5);
        e->Year = 2009;
        return e;
    }
    static void WriteList(const std::string& path,
                          std::vector<std::unique_ptr<TPrvdKundeBlockObj>> entries) {
        TPrvdKundeListObj list;
        for (auto& e : entries) list.Add(std::move(e));
        ASSERT_TRUE(list.SaveAllToFile(path, true));
    }
    static std::vector<std::unique_ptr<TPrvdKundeBlockObj>> One(
        std::unique_ptr<TPrvdKundeBlockObj> e) {
        std::vector<std::unique_ptr<TPrvdKundeBlockObj>> v;
        v.push_back(std::move(e));
        return v;
    }
    // The entry of a list file read back; nullptr when the file or the entry is missing.
    static std::unique_ptr<TPrvdKundeBlockObj> ReadBack(const std::string& path,
                                                        const std::string& id) {
        TPrvdKundeListObj list;
        if (!fs::exists(path) || !list.LoadFromFile(path, {})) return nullptr;
        const int i = list.IndexOfKey(id);
        return i < 0 ? nullptr : list.Extract(i);
    }
    // A run-number file with a comment block.
    static std::string RunFile(const fs::path& path, const std::string& comment = "") {
        fs::create_directories(path.parent_path());
        TPrvdLbnrKommentarObj k;
        k.SetKommentar(comment);
        EXPECT_TRUE(WriteLbnrKommentar(path.string(), k));
        return path.string();
    }

    FixedClock clock{EncodeOleDate(2009, 5, 14, 9, 7, 30)};
    ScriptedDeleteDialog dialog;
    lyro::testing::RecordingRunNumberChooser chooser;
    RecordingFileLinks links;

  private:
    fs::path base_;
    ScopedClock clock_;
    ScopedPort<DeleteChoiceDialog> dialog_;
    ScopedPort<RunNumberChooser> chooser_;
    ScopedPort<DeletedFileLinks> links_;
};

// Archive, fetch and release of customer 12345 between operators ABC and XYZ; the sibling
// program's file goes to the archive but is not fetched back.
TEST_F(ArchiveTest, RoundTripBetweenTwoOperators) {
    const std::string b8 = PatternBytes(9000, 1), b9 = PatternBytes(5000, 2),
                      bx = PatternBytes(300, 3);
    Write(Data() / "2008" / "12345.8D1", b8);
    Write(Data() / "2009" / "12345.9D1", b9);
    Write(Data() / "2009" / "12345.9X1", bx);
    WriteList(LocalList(), One(Entry("12345", "Hansen")));

    // Archive by ABC: byte-identical copies, locals gone, the entry moved with no mark.
    Core("ABC", kLocalList)->ArchiveCustomer("12345");
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_EQ(Read(Archive() / "2008" / "12345.8D1"), b8);
    EXPECT_EQ(Read(Archive() / "2009" / "12345.9D1"), b9);
    EXPECT_EQ(Read(Archive() / "2009" / "12345.9X1"), bx);
    for (const char* f : {"2008/12345.8D1", "2009/12345.9D1", "2009/12345.9X1", "2009/12345.LCK"})
        EXPECT_FALSE(fs::exists(Data() / f)) << f;
    EXPECT_FALSE(ReadBack(LocalList(), "12345"));
    auto a = ReadBack(ArchiveList(), "12345");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->OptOpr, "");
    EXPECT_EQ(a->OptDato, 0);
    EXPECT_EQ(a->Navn, "Hansen");
    EXPECT_EQ(links.Recent.size(), 3u);

    // Fetch by ABC: this program's files back, marked by ABC at the clock, a local entry.
    Core("ABC", kArchiveList)->FetchCustomer("12345");
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_EQ(Read(Data() / "2008" / "12345.8D1"), b8);
    EXPECT_EQ(Read(Data() / "2009" / "12345.9D1"), b9);
    EXPECT_FALSE(fs::exists(Data() / "2009" / "12345.9X1"));
    a = ReadBack(ArchiveList(), "12345");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->OptOpr, "ABC");
    EXPECT_NEAR(a->OptDato, clock.Now(), 1e-6);
    auto l = ReadBack(LocalList(), "12345");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->Navn, "Hansen");

    struct Step {
        const char* op;
        int mode;
        int tag;
        int answer;
        const char* text;
        TMsgDlgType type;
    };
    const Step steps[] = {
        {"ABC", kArchiveList, kTagFetch, mrOk,
         "Kunde ID 12345 er tidligere hentet af dig selv, og kan derfor ikke hentes fra "
         "arkivet.\rKunden blev hentet d. 14-05-2009 kl. 09:07\rDu skal frigive kunden i arkivet "
         "før du kan hente.",
         mtInformation},
        {"ABC", kLocalList, kTagArchive, mrNo,
         "Kunde med ID 12345 er tidligere hentet i arkivet af dig selv,\rd. 14-05-2009 klokken "
         "09:07. Ønsker du at overskrive den eksisterende kunde i arkivet?",
         mtInformation},
        {"XYZ", kLocalList, kTagArchive, mrOk,
         "Kunden med ID 12345 findes i arkivet, men er tidligere hentet af ABC og er derfor "
         "optaget.\rKunden blev hentet d. 14-05-2009  klokken 09:07 .",
         mtInformation},
        {"XYZ", kArchiveList, kTagFetch, mrOk,
         "Kunde ID 12345 benyttes af ABC og kan derfor ikke hentes fra arkivet.\rKunden har været "
         "optaget siden d. 14-05-2009 kl. 09:07",
         mtInformation},
        {"XYZ", kArchiveList, kTagRelease, mrOk,
         "Kunden 12345 er hentet af ABC og kan derfor ikke frigives", mtError},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        ui.Messages.clear();
        ui.Script({s.answer});
        auto core = Core(s.op, s.mode);
        core->miHandleKundeClick(s.tag, 0);
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_EQ(ui.Messages[0].Text, s.text);
        EXPECT_EQ(ui.Messages[0].Type, s.type);
        // Nothing changed: the mark, the local entry and the local files.
        a = ReadBack(ArchiveList(), "12345");
        ASSERT_TRUE(a);
        EXPECT_EQ(a->OptOpr, "ABC");
        EXPECT_TRUE(ReadBack(LocalList(), "12345"));
        EXPECT_EQ(Read(Data() / "2009" / "12345.9D1"), b9);
        ui.Answers.clear();
    }

    // Release by ABC: mark and date cleared, local files and entry stay.
    ui.Messages.clear();
    Core("ABC", kArchiveList)->miHandleKundeClick(kTagRelease, 0);
    EXPECT_TRUE(ui.Messages.empty());
    a = ReadBack(ArchiveList(), "12345");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->OptOpr, "");
    EXPECT_EQ(a->OptDato, 0);
    EXPECT_TRUE(ReadBack(LocalList(), "12345"));
    EXPECT_EQ(Read(Data() / "2008" / "12345.8D1"), b8);
}

// Each error and question with its exact text, and what is left after it.
TEST_F(ArchiveTest, ErrorsAndQuestionsAreExact) {
    struct Row {
        const char* name;
        int mode;
        std::function<void(ArchiveTest&)> setUp;
        std::function<void(TKundeValgCore&)> act;
        std::vector<int> answers;
        std::vector<std::string> texts;
        std::function<void(ArchiveTest&)> check;
    };
    const auto local = [](ArchiveTest& t) {
        WriteList(t.LocalList(), One(Entry("12345", "Hansen")));
    };
    const auto archived = [](const std::string& optOpr) {
        return [optOpr](ArchiveTest& t) {
            WriteList(t.ArchiveList(), One(Entry("12345", "Hansen", optOpr)));
            Write(t.Archive() / "2009" / "12345.9D1", "arkiv");
        };
    };
    const std::vector<Row> rows = {
        {"60",
         kArchiveList,
         {},
         [](TKundeValgCore& c) { c.ArchiveCustomer("12345"); },
         {},
         {"Denne funktion kan kun udføres fra lokalområdet\r"},
         {}},
        {"61",
         kLocalList,
         {},
         [](TKundeValgCore& c) { c.ReleaseCustomer("12345"); },
         {},
         {"Denne funktion kan kun udføres fra arkivet\r"},
         {}},
        {"10",
         kLocalList,
         local,
         [](TKundeValgCore& c) { c.ArchiveCustomer("99999"); },
         {},
         {"Kunde findes ikke\r"},
         {}},
        {"70",
         kLocalList,
         [&](ArchiveTest& t) {
             local(t);
             Write(t.Data() / "2009" / "12345.9D1", "lokal");
             Write(t.Archive() / "2009" / "12345.9D1", "arkiv");
         },
         [](TKundeValgCore& c) { c.ArchiveCustomer("12345"); },
         {},
         {"Der er uoverensstemmelse mellem kunderne i arkivet og arkivlisten.\rArkivlisten skal "
          "genopbygges før funktionen kan udføres.\r"},
         {}},
        {"111",
         kLocalList,
         [&](ArchiveTest& t) {
             local(t);
             archived("")(t);
             Write(t.Data() / "2009" / "12345.9D1", "lokal");
         },
         [](TKundeValgCore& c) { c.ArchiveCustomer("12345"); },
         {},
         {"Kunden med ID 12345 findes i arkivet, men kan ikke overskrives.\rØnskes dette, skal "
          "den først slettes i arkivet."},
         [](ArchiveTest& t) { EXPECT_EQ(Read(t.Data() / "2009" / "12345.9D1"), "lokal"); }},
        {"140 No",
         kArchiveList,
         [&](ArchiveTest& t) {
             archived("")(t);
             Write(t.Data() / "2009" / "12345.9D1", "lokal");
         },
         [](TKundeValgCore& c) { c.FetchCustomer("12345"); },
         {mrNo},
         // The local copy the fetch would replace is named where it would be kept.
         {"Kunde ID 12345 findes i forvejen i den lokale kundeliste - ønskes kunden "
          "overskrevet?\rDen lokale udgave gemmes også som "
          "$/data/2009/.12345.9D1.20090514-090730.bevaret."},
         [](ArchiveTest& t) {
             EXPECT_EQ(ReadBack(t.ArchiveList(), "12345")->OptOpr, "");
             EXPECT_EQ(Read(t.Data() / "2009" / "12345.9D1"), "lokal");
             EXPECT_FALSE(fs::exists(t.Data() / "2009" / ".12345.9D1.20090514-090730.bevaret"));
             EXPECT_FALSE(ReadBack(t.LocalList(), "12345"));
         }},
        {"151 No",
         kArchiveList,
         archived(""),
         [](TKundeValgCore& c) {
             bool all = false;
             c.DeleteCustomer("12345", false, all, kDeleteAsk);
         },
         {mrYes, mrNo},
         {"Ønsker du at slette kunde \"Hansen\"?\r(Dette vil slette kundefilen for alle år i "
          "LY:Zira og LY:Duderuvavo)",
          "Dette vil slette kunden PERMANENT fra arkivet. Fortsæt?"},
         [](ArchiveTest& t) { EXPECT_TRUE(fs::exists(t.Archive() / "2009" / "12345.9D1")); }},
        {"160",
         kArchiveList,
         archived("XYZ"),
         [](TKundeValgCore& c) {
             bool all = false;
             c.DeleteCustomer("12345", false, all, kDeleteAsk);
         },
         {},
         {"Kunden 12345 er hentet af XYZ og kan derfor ikke slettes"},
         [](ArchiveTest& t) { EXPECT_TRUE(fs::exists(t.Archive() / "2009" / "12345.9D1")); }},
        {"181",
         kLocalList,
         local,
         [](TKundeValgCore& c) {
             bool all = false;
             c.DeleteCustomer("12345", false, all, kDeleteAsk);
         },
         {},
         {"Datafil til Hansen er ikke fundet. Kunden er derfor fjernet fra kundelisten."},
         // An entry with no file left of it is taken off the list, and the box says so.
         [](ArchiveTest& t) { EXPECT_FALSE(ReadBack(t.LocalList(), "12345")); }},
    };
    dialog.Choice = kDeleteAllYears;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UseBase(std::string("row") + row.name);
        if (row.setUp) row.setUp(*this);
        ui.Messages.clear();
        ui.Answers.assign(row.answers.begin(), row.answers.end());
        auto core = Core("ABC", row.mode);
        row.act(*core);
        // A path in a text is written from the case's base ("$").
        std::vector<std::string> texts = ui.Texts();
        for (std::string& t : texts)
            for (std::size_t at = t.find(Base().string()); at != std::string::npos;
                 at = t.find(Base().string()))
                t.replace(at, Base().string().size(), "$");
        EXPECT_EQ(texts, row.texts);
        if (row.check) row.check(*this);
    }
}

// The delete dialog's choices against run numbers and years.
TEST_F(ArchiveTest, DeleteChoices) {
    const auto y9 = [&](int n) { return Data() / "2009" / ("12345.9D" + std::to_string(n)); };
    // Run numbers 2 and 3 of 1-3: the entry stays.
    for (int n = 1; n <= 3; ++n) RunFile(y9(n));
    WriteList(LocalList(), One(Entry("12345", "Hansen")));
    dialog.Choice = kDeleteRunNumbers;
    chooser.Answer = "23";
    bool all = false;
    Core("ABC", kLocalList)->DeleteCustomer("12345", false, all, kDeleteAsk);
    ASSERT_EQ(dialog.Calls.size(), 1u);
    EXPECT_EQ(dialog.Calls[0].Name, "Hansen");
    EXPECT_EQ(dialog.Calls[0].YearText, "2009");
    EXPECT_TRUE(dialog.Calls[0].RunNumbers);
    EXPECT_EQ(chooser.Caption, "Slet specifikke løbenumre");
    EXPECT_TRUE(chooser.Multiple && chooser.DeleteRule);
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                              "Ønsker du at slette kunde \"Hansen\"?\r(Dette vil slette "
                              "løbenummeret i LY:Zira 2009 og LY:Duderuvavo 2009)",
                              "Visse løbenumre for 'Hansen' er nu slettet i indeværende år!"}));
    EXPECT_TRUE(fs::exists(y9(1)));
    EXPECT_FALSE(fs::exists(y9(2)) || fs::exists(y9(3)));
    EXPECT_TRUE(ReadBack(LocalList(), "12345"));

    // Run number 1 alone of 1-2: refused, nothing deleted.
    RunFile(y9(2));
    ui.Messages.clear();
    chooser.Answer = "1";
    Core("ABC", kLocalList)->DeleteCustomer("12345", false, all, kDeleteAsk);
    EXPECT_EQ(
        ui.Texts(),
        (std::vector<std::string>{"Løbenummer 1 kan kun slettes, hvis ALLE løbenumre slettes"}));
    EXPECT_TRUE(fs::exists(y9(1)) && fs::exists(y9(2)));

    // One run number: no run-number choice. The current year with a file in 2008: the entry
    // with run number 1 stays, 2008's file too.
    fs::remove(y9(2));
    Write(Data() / "2008" / "12345.8D1", "2008");
    dialog.Calls.clear();
    dialog.Choice = kDeleteCurrentYear;
    ui.Messages.clear();
    Core("ABC", kLocalList)->DeleteCustomer("12345", false, all, kDeleteAsk);
    ASSERT_EQ(dialog.Calls.size(), 1u);
    EXPECT_FALSE(dialog.Calls[0].RunNumbers);
    EXPECT_TRUE(dialog.Calls[0].CurrentYear);
    EXPECT_EQ(ui.Texts(),
              (std::vector<std::string>{"Ønsker du at slette kunde \"Hansen\"?\r(Dette vil slette "
                                        "kundefilen i LY:Zira 2009 og LY:Duderuvavo 2009)",
                                        "Hansen er nu slettet i indeværende år!"}));
    EXPECT_FALSE(fs::exists(y9(1)));
    EXPECT_TRUE(fs::exists(Data() / "2008" / "12345.8D1"));
    auto kept = ReadBack(LocalList(), "12345");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->LoebeNr, 1);
    EXPECT_EQ(links.History, (std::vector<std::string>{"12345.9D2", "12345.9D3", "12345.9D1"}));
}

// Several marked customers, "&Alle" at the first question: the rest go without questions or
// notices, for all years.
TEST_F(ArchiveTest, SeveralCustomersWithAll) {
    std::vector<std::unique_ptr<TPrvdKundeBlockObj>> entries;
    for (const char* id : {"111", "222", "333"}) {
        Write(Data() / "2008" / (std::string(id) + ".8D1"));
        RunFile(Data() / "2009" / (std::string(id) + ".9D1"));
        entries.push_back(Entry(id, std::string("Kunde ") + id));
    }
    WriteList(LocalList(), std::move(entries));
    auto core = Core("ABC", kLocalList);
    for (int r = 0; r < 3; ++r) core->ToggleMark(r);
    dialog.Choice = kDeleteAllYears;
    ui.Script({mrAll});
    core->miHandleKundeClick(kTagDelete, 0);
    ASSERT_EQ(dialog.Calls.size(), 1u);
    EXPECT_EQ(dialog.Calls[0].Name, "Valgte kunder");
    EXPECT_FALSE(dialog.Calls[0].RunNumbers);
    EXPECT_TRUE(dialog.Calls[0].CurrentYear);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Buttons, static_cast<TMsgDlgButtons>(mbYes | mbNo | mbAll));
    EXPECT_EQ(core->RowCount(), 0);
    for (const char* id : {"111", "222", "333"}) {
        EXPECT_FALSE(fs::exists(Data() / "2008" / (std::string(id) + ".8D1"))) << id;
        EXPECT_FALSE(ReadBack(LocalList(), id)) << id;
    }
}

// A customer whose lock file another open holds is neither deleted nor archived; the
// program's own customer lock survives a delete of another customer.
TEST_F(ArchiveTest, LocksKeepFilesAndTheOpenCustomer) {
    const std::string file = RunFile(Data() / "2009" / "12345.9D1");
    RunFile(Data() / "2009" / "11111.9D1");
    std::vector<std::unique_ptr<TPrvdKundeBlockObj>> entries;
    entries.push_back(Entry("12345", "Hansen"));
    entries.push_back(Entry("11111", "Jensen"));
    WriteList(LocalList(), std::move(entries));
    WriteList(ArchiveList(), One(Entry("12345", "Hansen", "ABC")));
    Write(Archive() / "2009" / "12345.9D1", "arkiv");
    const std::string lockName = (Data() / "2009" / "12345.LCK").string();
    TLockHandle other;
    ASSERT_TRUE(LockCustomerFile("12345", lockName, false, 2, true, other));

    dialog.Choice = kDeleteCurrentYear;
    bool all = false;
    Core("ABC", kLocalList)->DeleteCustomer("12345", false, all, kDeleteAsk);
    EXPECT_EQ(
        ui.Texts(),
        (std::vector<std::string>{
            "Ønsker du at slette kunde \"Hansen\"?\r(Dette vil slette kundefilen i LY:Zira "
            "2009 og LY:Duderuvavo 2009)",
            "Filen " + file + " er låst af " + LockHolderOf(lockName) + " og kan ikke slettes!"}));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(ReadBack(LocalList(), "12345"));

    // Archiving it stops before anything is asked, copied or marked, in one box that names
    // who has it open.
    ui.Messages.clear();
    Core("ABC", kLocalList)->ArchiveCustomer("12345");
    EXPECT_EQ(ui.Texts(),
              (std::vector<std::string>{"Kunde ID 12345 er åbnet af " + LockHolderOf(lockName) +
                                        " og kan derfor ikke arkiveres.\rKundens "
                                        "filer er ikke ændret."}));
    EXPECT_EQ(Read(Archive() / "2009" / "12345.9D1"), "arkiv");
    EXPECT_EQ(ReadBack(ArchiveList(), "12345")->OptOpr, "ABC");
    EXPECT_TRUE(fs::exists(file));
    other.Release();

    // The open customer 11111 keeps its lock while 12345 is deleted.
    const std::string openLock = (Data() / "2009" / "11111.LCK").string();
    TLockHandle open;
    ASSERT_TRUE(LockCustomerFile("11111", openLock, false, 2, true, open));
    ui.Messages.clear();
    Core("ABC", kLocalList)->DeleteCustomer("12345", false, all, kDeleteAsk);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(lockName));
    EXPECT_TRUE(open.Holds(openLock));
    UnlockCustomerFile(openLock, open);
}

// A list another user holds past the wait stops a command with one box that names the list:
// no "Kunde findes ikke" after it, no program fault, nothing changed. The window shows the
// list as it was read before the other user took it.
TEST_F(ArchiveTest, AListHeldByAnotherUserStopsACommandWithOneBox) {
    const std::string busy = kKundeListInUseText;
    struct Row {
        const char* name;
        bool holdArchive;
        int mode;
        std::function<void(TKundeValgCore&)> act;
        std::string text;  // "" for the local list's busy text
    };
    const auto click = [](int tag) {
        return [tag](TKundeValgCore& c) { c.miHandleKundeClick(tag, 0); };
    };
    const std::vector<Row> rows = {
        {"archive, local list held", false, kLocalList, click(kTagArchive), ""},
        {"delete, local list held", false, kLocalList, click(kTagDelete), ""},
        {"archive, archive list held", true, kLocalList, click(kTagArchive), "archive"},
        {"fetch, archive list held", true, kArchiveList, click(kTagFetch), "archive"},
        {"release, archive list held", true, kArchiveList, click(kTagRelease), "archive"},
        {"delete, archive list held", true, kArchiveList, click(kTagDelete), "archive"},
        {"rebuild, local list held", false, kLocalList, [](TKundeValgCore& c) { c.RebuildList(); },
         ""},
        {"open, local list held", false, kLocalList,
         [](TKundeValgCore& c) { EXPECT_FALSE(c.OkClicked(0)); }, ""},
    };
    dialog.Choice = kDeleteAllYears;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        UseBase(std::string("held ") + r.name);
        lyro::testing::MakeMasterFile(Data() / "2009" / "12345.9D1", "Hansen");
        Write(Archive() / "2009" / "12345.9D1", "arkiv");
        WriteList(LocalList(), One(Entry("12345", "Hansen")));
        WriteList(ArchiveList(), One(Entry("12345", "Hansen", "ABC")));
        const std::string local = Read(Data() / "2009" / "12345.9D1");
        const std::string localBytes = Read(LocalList()), archiveBytes = Read(ArchiveList());
        auto core = Core("ABC", r.mode);
        ui.Messages.clear();
        ui.Script({mrYes, mrYes});
        {
            lyro::testing::ListHeldByAnotherUser other(r.holdArchive ? ArchiveList() : LocalList(),
                                                       60000);
            EXPECT_NO_THROW(r.act(*core));
        }
        EXPECT_EQ(ui.Texts(),
                  (std::vector<std::string>{r.text.empty() ? busy : busy + "\r" + ArchiveList()}));
        EXPECT_EQ(Read(LocalList()), localBytes);
        EXPECT_EQ(Read(ArchiveList()), archiveBytes);
        EXPECT_EQ(Read(Data() / "2009" / "12345.9D1"), local);
        EXPECT_EQ(Read(Archive() / "2009" / "12345.9D1"), "arkiv");
        ui.Answers.clear();
    }
}

// Beside another user's reader that stalls on a list, each list command waits once, about 5 s in
// all, then says the list is busy: its steps share one budget, and a wait spends the time that
// passes. Here each poll takes 2 ms more than it sleeps (a busy machine): counting the sleeps
// alone, the writes would wait twice as long. (A rebuild writes its list whole, beside the
// reader, and waits for nobody.)
TEST_F(ArchiveTest, BesideAStalledReaderEveryListCommandWaitsOnce) {
    struct Row {
        const char* name;
        bool holdArchive;
        int mode;
        std::function<void(TKundeValgCore&)> act;
        // The archive entry's mark before the command ("-": no archive entry or files).
        const char* mark;
        bool unchanged;
    };
    const auto click = [](int tag) {
        return [tag](TKundeValgCore& c) { c.miHandleKundeClick(tag, 0); };
    };
    // An archive and a fetch meet the local list after their copies: they leave their mark for
    // the next command to finish; every other command changes nothing.
    const std::vector<Row> rows = {
        {"archive, local list", false, kLocalList, click(kTagArchive), "ABC", false},
        {"archive over the own copy, archive list", true, kLocalList, click(kTagArchive), "ABC",
         true},
        {"archive of a new customer, archive list", true, kLocalList, click(kTagArchive), "-",
         true},
        {"fetch, archive list", true, kArchiveList, click(kTagFetch), "", true},
        {"fetch, local list", false, kArchiveList, click(kTagFetch), "", false},
        {"release, archive list", true, kArchiveList, click(kTagRelease), "ABC", true},
        {"delete, local list", false, kLocalList, click(kTagDelete), "", true},
        {"delete, archive list", true, kArchiveList, click(kTagDelete), "", true},
    };
    dialog.Choice = kDeleteAllYears;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        UseBase(std::string("stalled ") + r.name);
        const bool archived = std::string(r.mark) != "-";
        const bool local = r.mode == kLocalList || r.holdArchive == false;
        if (local) lyro::testing::MakeMasterFile(Data() / "2009" / "12345.9D1", "Hansen");
        WriteList(LocalList(), One(Entry(local ? "12345" : "11111", "Hansen")));
        if (archived) {
            lyro::testing::MakeMasterFile(Archive() / "2009" / "12345.9D1", "Hansen");
            WriteList(ArchiveList(), One(Entry("12345", "Hansen", r.mark)));
        } else {
            WriteList(ArchiveList(), One(Entry("11111", "Jensen")));
        }
        if (r.mode == kArchiveList && !r.holdArchive) fs::remove(Data() / "2009" / "12345.9D1");
        // The lists and the customer files, each by its fingerprint.
        const auto snapshot = [&] {
            std::string all;
            for (const auto& e : fs::recursive_directory_iterator(Base()))
                if (e.is_regular_file() && e.path().filename() != "DATAOMR.ID")
                    all += e.path().string() + " " + FileFingerprint(e.path().string()) + "\n";
            return all;
        };
        auto core = Core("ABC", r.mode);
        const std::string before = snapshot();
        ui.Messages.clear();
        ui.Script({mrYes, mrYes, mrYes});
        long slept = 0;
        long long passed = 0;
        {
            lyro::testing::ListHeldByAnotherUser other(r.holdArchive ? ArchiveList() : LocalList(),
                                                       600000, true);
            other.overrunMs = 2;
            RunUserAction([&] { r.act(*core); });
            slept = other.total;
            passed = other.elapsed;
        }
        ui.Answers.clear();
        EXPECT_LE(passed, kPrvdLockWaitMs + 50);
        EXPECT_GE(passed, kPrvdLockWaitMs - 50);
        EXPECT_LE(slept, kPrvdLockWaitMs / 2 + 50);
        ASSERT_FALSE(ui.Messages.empty()) << passed;
        EXPECT_NE(ui.Messages.back().Text.find(kKundeListInUseText), std::string::npos)
            << ui.Messages.back().Text;
        if (r.unchanged) {
            EXPECT_EQ(snapshot(), before);
        } else {
            auto a = ReadBack(ArchiveList(), "12345");
            ASSERT_TRUE(a);
            EXPECT_EQ(a->OptOpr, "@@@");
        }
    }
}

// A copy that fails half-way (failing archive) puts the archive mark back and leaves the old
// archive copy whole, with no temp file beside it.
TEST_F(ArchiveTest, FailedArchivePutsTheMarkBack) {
    Write(Data() / "2009" / "12345.9D1", PatternBytes(100, 4));
    WriteList(LocalList(), One(Entry("12345", "Hansen")));
    WriteList(ArchiveList(), One(Entry("12345", "Hansen", "ABC")));
    Write(Archive() / "2009" / "12345.9D1", "gammel");
    ScriptedCopyDisk disk;
    disk.WriteError = kIoDiskWriteError;
    ScopedPort<CopyDisk> installDisk(&disk);
    ui.Script({mrYes});
    Core("ABC", kLocalList)->ArchiveCustomer("12345");
    ASSERT_EQ(ui.Messages.size(), 2u);
    EXPECT_EQ(ui.Messages[1].Text.substr(0, 22), "Kopiering mislykkedes\r");
    auto a = ReadBack(ArchiveList(), "12345");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->OptOpr, "ABC");
    EXPECT_NE(a->OptDato, 0);
    EXPECT_EQ(Read(Archive() / "2009" / "12345.9D1"), "gammel");
    EXPECT_EQ(Listing(Archive() / "2009"), (std::vector<std::string>{"12345.9D1"}));
    EXPECT_TRUE(fs::exists(Data() / "2009" / "12345.9D1"));
    EXPECT_TRUE(ReadBack(LocalList(), "12345"));

    // Without an archive entry before, the marked one is taken out again.
    UseBase("fresh");
    Write(Data() / "2009" / "12345.9D1", PatternBytes(100, 4));
    WriteList(LocalList(), One(Entry("12345", "Hansen")));
    Core("ABC", kLocalList)->ArchiveCustomer("12345");
    EXPECT_FALSE(ReadBack(ArchiveList(), "12345"));

    // A fetch of three files of which one fails is a failed fetch: the entry is free again
    // and no local entry is made.
    UseBase("fetch");
    WriteList(ArchiveList(), One(Entry("12345", "Hansen")));
    for (const char* f : {"2008/12345.8D1", "2009/12345.9D1", "2009/12345.9D2"})
        Write(Archive() / f, "arkiv");
    disk.FailName = "12345.8D1";
    ui.Messages.clear();
    Core("ABC", kArchiveList)->FetchCustomer("12345");
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text.substr(0, 22), "Kopiering mislykkedes\r");
    EXPECT_EQ(ReadBack(ArchiveList(), "12345")->OptOpr, "");
    EXPECT_FALSE(ReadBack(LocalList(), "12345"));
    EXPECT_FALSE(fs::exists(Data() / "2008" / "12345.8D1"));
}

// The checked copy: full disk, network disk, the setting, onto itself, write errors.
TEST_F(ArchiveTest, CheckedCopy) {
    const std::string src = Write(Data() / "src.bin", PatternBytes(10000, 5));
    const std::string dst = (Data() / "out" / "dst.bin").string();
    fs::create_directories(Data() / "out");
    ScriptedCopyDisk disk;
    ScopedPort<CopyDisk> installDisk(&disk);
    struct Row {
        const char* name;
        std::int64_t free;
        bool remote, checkSetting;
        int writeError;
        bool shortWrite;
        bool failed, diskFull, raises, copied;
        int spaceChecks;
    };
    const Row rows[] = {
        {"8193 free", 8193, false, true, 0, false, false, false, false, true, 1},
        {"8192 free", 8192, false, true, 0, false, true, true, false, false, 1},
        {"network", 8192, true, true, 0, false, false, false, false, true, 0},
        {"setting off", 8192, false, false, 0, false, false, false, false, true, 0},
        {"short write", 1 << 30, false, true, 0, true, true, false, false, false, 1},
        {"write error", 1 << 30, false, true, kIoDiskWriteError, false, false, false, true, false,
         1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove(dst);
        ui.Messages.clear();
        disk.Free = r.free;
        disk.Remote = r.remote;
        disk.WriteError = r.writeError;
        disk.ShortWrite = r.shortWrite;
        disk.SpaceChecks = 0;
        WriteBoolToRegDB(0, RegDBAppKey("DefaultSetting"), "CheckFreeDisk", r.checkSetting);
        bool full = false;
        bool failed = false;
        if (r.raises)
            EXPECT_THROW(failed = CopyFileChecked(src, dst, full), EInOutError);
        else
            failed = CopyFileChecked(src, dst, full);
        EXPECT_EQ(failed, r.failed);
        EXPECT_EQ(full, r.diskFull);
        EXPECT_EQ(disk.SpaceChecks, r.spaceChecks);
        EXPECT_EQ(fs::exists(dst), r.copied);
        if (r.copied) {
            EXPECT_EQ(Read(dst), Read(src));
        }
        if (r.diskFull)
            EXPECT_EQ(
                ui.Texts(),
                (std::vector<std::string>{"Disken er fuld - Kopieringen afbrudt\r\nKopier fra : " +
                                          src + "\r\nKopier til : " + dst}));
        else
            EXPECT_TRUE(ui.Messages.empty());
    }
    // Onto itself (the same trimmed path): nothing written.
    struct stat before {
    }, after{};
    ::stat(src.c_str(), &before);
    bool full = false;
    EXPECT_FALSE(CopyFileChecked(src, " " + src + " ", full));
    ::stat(src.c_str(), &after);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
    EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
    EXPECT_THROW(CopyNamedFile(Data().string(), (Data() / "out").string(), "missing", "x"),
                 EInOutError);
}

// --- Commands cut off, and customers open in another process ---

// Another program holding a customer's lock file (with its operator's initials) until it goes.
using OtherProgram = lyro::testing::OtherProgramLock;

class CutOffTest : public ArchiveTest {
  public:
    // This program's files and the sibling program's, in two years.
    const std::vector<std::string> Files = {"2008/12345.8D1", "2009/12345.9D1", "2009/12345.9D2"};
    std::map<std::string, std::string> Bytes;

    CutOffTest() {
        int seed = 10;
        for (const std::string& f : Files) {
            Bytes[f] = PatternBytes(4000 + 500 * seed, seed);
            ++seed;
        }
    }
    // Every file of the customer laid under root with its bytes.
    void LayFiles(const fs::path& root) {
        for (const std::string& f : Files) Write(root / f, Bytes[f]);
    }
    // The customer laid in the data folder, listed there (free).
    void LayLocal() {
        LayFiles(Data());
        WriteList(LocalList(), One(Entry("12345", "Hansen")));
    }
    // The customer laid in the archive, listed there (free).
    void LayInArchive() {
        LayFiles(Archive());
        WriteList(ArchiveList(), One(Entry("12345", "Hansen")));
    }
    // Whether every file lies under root with its bytes.
    bool WholeIn(const fs::path& root) const {
        for (const std::string& f : Files)
            if (!fs::exists(root / f) || Read(root / f) != Bytes.at(f)) return false;
        return true;
    }
    // Names of temp files (hidden) under the data and archive folders.
    std::vector<std::string> TempFiles() const {
        std::vector<std::string> found;
        for (const fs::path& root : {Data(), Archive()})
            for (const auto& e : fs::recursive_directory_iterator(root)) {
                // A copy kept beside a file that gave way is no temp file.
                const std::string name = e.path().filename().string();
                if (name.front() == '.' && name.find(".bevaret") == std::string::npos)
                    found.push_back(e.path());
            }
        return found;
    }
    std::string Mark() const {
        auto a = ReadBack(ArchiveList(), "12345");
        return a ? a->OptOpr : "(none)";
    }
    fs::path Record() const { return Archive() / "2009" / "12345.MRK"; }
    // Where a copy that gives way is kept beside itself, by a choice made at the test's clock.
    static std::string Kept(const fs::path& file) {
        return (file.parent_path() / ("." + file.filename().string() + ".20090514-090730.bevaret"))
            .string();
    }
    // Where a data folder and its identity file lie on their disk, as a command's record
    // proves the folder by it.
    static std::string FolderProof(const fs::path& data) {
        struct stat folder {};
        struct stat id {};
        if (::stat(data.c_str(), &folder) != 0 || ::lstat((data / "DATAOMR.ID").c_str(), &id) != 0)
            return "";
        return std::to_string(folder.st_dev) + ":" + std::to_string(folder.st_ino) + ":" +
               std::to_string(id.st_dev) + ":" + std::to_string(id.st_ino);
    }
    // A state put back from a saved copy lies elsewhere on the disk than the folders the
    // commands worked in: the record of a standing mark is made to name where its data folder
    // lies now, so the copy stands for the very folder, as a folder left in place would.
    void ReproveRecord() const { ReproveRecord(Archive() / "2009" / "12345.MRK"); }
    void ReproveRecord(const fs::path& record) const {
        if (!fs::is_regular_file(record)) return;
        std::vector<std::string> lines;
        std::istringstream in(Read(record));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        if (lines.size() < 6 || (lines[0] != "LISTEKOMMANDO 5" && lines[0] != "LISTEKOMMANDO 4") ||
            lines[4].empty() || !fs::exists(lines[3]))
            return;
        lines[5] = FolderProof(lines[3]);
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        Write(record, text);
    }

    // One command of an operator on customer 12345; ownFolder gives the operator a data folder
    // of its own.
    struct Step {
        const char* op;
        int tag;
        bool ownFolder;
    };
    // Commands that follow one another, their questions answered alike by each of answers, and,
    // where such a run asked more than one question, mixed: Nej then Ja, and Ja then Nej, in turn
    // (a way out of whose a mark is, then the next command's own question confirmed).
    struct Chain {
        std::vector<Step> steps;
        std::vector<int> answers;
    };
    void Run(const Step& s) {
        ui.Messages.clear();
        auto core = Core(s.op, s.tag == kTagArchive ? kLocalList : kArchiveList,
                         s.ownFolder ? Base() / "dataBBB" : fs::path());
        core->miHandleKundeClick(s.tag, 0);
    }
    // Each chain, with each of its answers, from the state the folders are in now; safe is
    // checked after every command. The state is moved aside and each run starts from a copy.
    void RunChains(const std::vector<Chain>& chains, const std::function<bool()>& safe) {
        if (chains.empty()) return;
        const fs::path snapshot = Base().string() + ".saved";
        fs::rename(Base(), snapshot);
        UnsyncedFileOps unsynced;
        ScopedFileOps install(unsynced);
        for (const Chain& chain : chains) {
            std::vector<std::vector<int>> patterns;
            for (const int answer : chain.answers) patterns.push_back({answer});
            // (The list grows while it is run through.)
            for (std::size_t i = 0; i < patterns.size(); ++i) {
                const std::vector<int> pattern = patterns[i];
                std::string answering;
                for (const int answer : pattern)
                    answering += (answering.empty() ? "" : " then ") +
                                 std::string(answer == mrYes ? "Yes" : "No");
                SCOPED_TRACE(std::string(chain.steps.front().op) + " first, answering " +
                             answering);
                RemoveTree(Base());
                CopyTree(snapshot, Base());
                ReproveRecord();
                PatternAnswers answers(ui, pattern);
                for (const Step& s : chain.steps) {
                    Run(s);
                    EXPECT_TRUE(safe()) << s.op << " " << s.tag << ": " << Mark();
                }
                // A mix differs from the run of its first answer only from a second question on.
                if (pattern.size() == 1 && answers.Questions() >= 2)
                    patterns.push_back({pattern[0], pattern[0] == mrYes ? mrNo : mrYes});
            }
        }
        ui.Answers.clear();
        RemoveTree(snapshot);
    }
};

// An archive killed before each of its steps (each temp, write, flush and rename of the copies
// and of both list writes, each removal of a local file) leaves the customer whole in one
// place; the next command from the list that still shows it (archive again, or fetch from the
// archive) finishes the move or takes the customer back, with no mark and no temp file left.
TEST_F(CutOffTest, ArchiveKilledAtEachStep) {
    // Nothing here outlives the machine: the commands' flushes need not wait for the disk.
    UnsyncedFileOps unsynced;
    ScopedFileOps install(unsynced);
    int killAt = 1;
    for (;; ++killAt) {
        SCOPED_TRACE("killed before step " + std::to_string(killAt));
        UseBase("archive" + std::to_string(killAt));
        LayLocal();
        const bool killed =
            RunKilledAt(killAt, [&] { Core("ABC", kLocalList)->ArchiveCustomer("12345"); });
        ASSERT_TRUE(WholeIn(Data()) || WholeIn(Archive())) << Mark();
        // No file of the customer is torn: each one there is whole.
        for (const std::string& f : Files) {
            for (const fs::path& root : {Data(), Archive()}) {
                if (fs::exists(root / f)) {
                    EXPECT_EQ(Read(root / f), Bytes[f]) << root / f;
                }
            }
        }

        ui.Messages.clear();
        ui.Script({mrYes});
        if (ReadBack(LocalList(), "12345")) {
            Core("ABC", kLocalList)->ArchiveCustomer("12345");
            EXPECT_TRUE(WholeIn(Archive()));
            for (const std::string& f : Files) EXPECT_FALSE(fs::exists(Data() / f)) << f;
            EXPECT_FALSE(ReadBack(LocalList(), "12345"));
            EXPECT_EQ(Mark(), "");
        } else {
            Core("ABC", kArchiveList)->FetchCustomer("12345");
            EXPECT_TRUE(WholeIn(Archive()));
            EXPECT_EQ(Read(Data() / Files[1]), Bytes[Files[1]]);
            EXPECT_TRUE(ReadBack(LocalList(), "12345"));
            EXPECT_EQ(Mark(), "ABC");
        }
        EXPECT_TRUE(ui.Messages.empty()) << ui.Texts().front();
        EXPECT_TRUE(TempFiles().empty()) << TempFiles().front();
        ui.Answers.clear();
        if (!killed) break;
    }
    RecordProperty("steps", killAt);
    EXPECT_GT(killAt, 20);  // the command was cut off at every step it has
}

// A fetch over an older local copy killed before each step: every local file is its old self
// or the archive's, never torn; the next fetch ends with the archive's copies, the mark of the
// operator and a local entry, no temp file left.
TEST_F(CutOffTest, FetchKilledAtEachStep) {
    // Nothing here outlives the machine: the commands' flushes need not wait for the disk.
    UnsyncedFileOps unsynced;
    ScopedFileOps install(unsynced);
    int killAt = 1;
    for (;; ++killAt) {
        SCOPED_TRACE("killed before step " + std::to_string(killAt));
        UseBase("fetch" + std::to_string(killAt));
        LayFiles(Archive());
        Write(Data() / Files[1], "gammel lokal");
        WriteList(ArchiveList(), One(Entry("12345", "Hansen")));
        ui.Script({mrYes});
        const bool killed =
            RunKilledAt(killAt, [&] { Core("ABC", kArchiveList)->FetchCustomer("12345"); });
        ui.Answers.clear();
        ASSERT_TRUE(WholeIn(Archive()));
        for (const std::string& f : Files) {
            if (fs::exists(Data() / f) && Read(Data() / f) != "gammel lokal") {
                EXPECT_EQ(Read(Data() / f), Bytes[f]) << f;
            }
        }

        ui.Messages.clear();
        ui.Script({mrYes});
        Core("ABC", kArchiveList)->FetchCustomer("12345");
        EXPECT_TRUE(WholeIn(Data()));
        EXPECT_EQ(Mark(), "ABC");
        EXPECT_TRUE(ReadBack(LocalList(), "12345"));
        EXPECT_TRUE(TempFiles().empty()) << TempFiles().front();
        ui.Answers.clear();
        if (!killed) break;
    }
    RecordProperty("steps", killAt);
    EXPECT_GT(killAt, 20);
}

// A mark "@@@" whose command left no record (another edition of the program wrote it) is never
// settled by a rule: the question names the copies seen from here with their times and the
// mark's time, and its default (Ja) keeps the mark and every copy. Only an explicit Nej settles
// it: the customer becomes the asking user's as fetched, with the local files if there are any
// (never freed), as the box says. A command goes on from there only through a question of its
// own: the archive asks to overwrite, the fetch says the customer is fetched, the delete asks
// (also after "Alle"), and the release stops. While its command's lock is held, every command
// refuses and names the holder.
TEST_F(CutOffTest, UnfinishedMarkIsSettledByTheNextCommand) {
    struct Row {
        const char* name;
        bool local, archived, localDiffers;
        int tag, mode;
        // After Nej: the texts after the question, the mark, the local file and entry.
        std::vector<std::string> textsAfterNo;
        std::string markAfterNo;
        bool localAfterNo, localEntryAfterNo;
        bool localEntryBefore = true;
    };
    const std::string ownOverwrite =
        "Kunde med ID 12345 er tidligere hentet i arkivet af dig selv,\rd. 14-05-2009 klokken "
        "09:07. Ønsker du at overskrive den eksisterende kunde i arkivet?";
    // A kept copy's dated end, by a choice at the test's clock; <arkiv> is the archive folder.
    const std::string kept = ".20090514-090730.bevaret";
    const Row rows[] = {
        // Nothing local: Nej under "Frigiv" frees the customer with the archive's version, as
        // the command does and its box says (what the mark's user may hold elsewhere is named).
        {"release by another", false, true, false, kTagRelease, kArchiveList, {}, "", false, true},
        // Nothing local either: Nej makes the customer XYZ's without a copy (never freed: the
        // mark's user may hold an edit elsewhere), and the fetch stops there, as its box says.
        {"fetch", false, true, false, kTagFetch, kArchiveList, {}, "XYZ", false, true},
        // Local files: Nej makes the customer XYZ's as fetched; the archive's own question
        // follows (answered Nej: nothing is overwritten).
        {"archive, same bytes",
         true,
         true,
         false,
         kTagArchive,
         kLocalList,
         {ownOverwrite},
         "XYZ",
         true,
         true},
        // The archive's versions, kept beside them by the way out, are named again: nothing
        // proves them superseded by XYZ's copy.
        {"archive, differing",
         true,
         true,
         true,
         kTagArchive,
         kLocalList,
         {ownOverwrite + "\rArkivets udgave gemmes også som <arkiv>/2008/.12345.8D1" + kept +
          ", <arkiv>/2009/.12345.9D1" + kept + " og <arkiv>/2009/.12345.9D2" + kept + "."},
         "XYZ",
         true,
         true},
        // Local files and nothing archived to free the customer with: Nej makes the customer
        // XYZ's as fetched, and the release stops there.
        {"release, nothing archived",
         true,
         false,
         false,
         kTagRelease,
         kArchiveList,
         {},
         "XYZ",
         true,
         true},
        // Nothing local, the archive's Slet: after Nej the customer is XYZ's, and the delete
        // asks its own questions (answered Nej: nothing deleted).
        {"archive Slet",
         false,
         true,
         false,
         kTagDelete,
         kArchiveList,
         {"Ønsker du at slette kunde \"Hansen\"?\r(Dette vil slette kundefilen for alle år i "
          "LY:Zira og LY:Duderuvavo)"},
         "XYZ",
         false,
         true},
        {"fetch, no local entry",
         true,
         true,
         false,
         kTagFetch,
         kArchiveList,
         {},
         "XYZ",
         true,
         true,
         false},
    };
    for (const Row& r : rows) {
        for (const int answer : {mrYes, mrNo}) {
            SCOPED_TRACE(std::string(r.name) + (answer == mrYes ? ", Ja" : ", Nej"));
            UseBase(std::string("mark ") + r.name + (answer == mrYes ? " ja" : " nej"));
            for (const std::string& f : Files) {
                if (r.archived) SetFileTime(Write(Archive() / f, Bytes[f]), 2009, 3, 2, 8, 5);
                if (r.local)
                    SetFileTime(Write(Data() / f, r.localDiffers ? "lokal" : Bytes[f]), 2009, 5, 14,
                                9, 7);
            }
            WriteList(ArchiveList(), One(Entry("12345", "Hansen", "@@@")));
            if (r.localEntryBefore) WriteList(LocalList(), One(Entry("12345", "Hansen")));
            ui.Messages.clear();
            ui.Answers.assign(4, answer);
            Core("XYZ", r.mode)->miHandleKundeClick(r.tag, 0);
            ui.Answers.clear();
            ASSERT_FALSE(ui.Messages.empty());
            const std::string verb = r.tag == kTagFetch     ? "hentes"
                                     : r.tag == kTagRelease ? "frigives"
                                     : r.tag == kTagArchive ? "arkiveres"
                                                            : "slettes";
            const std::string thenText =
                r.tag == kTagFetch     ? " Hentningen stopper dér."
                : r.tag == kTagArchive ? " Derefter spørger arkiveringen, før den overskriver "
                                         "arkivets udgave."
                : r.tag == kTagDelete  ? " Derefter spørger sletningen, før kunden slettes."
                                       : "";
            const std::string question =
                std::string(
                    "Kunde ID 12345 står som optaget af en arkivering eller hentning, som "
                    "ikke blev færdig (mærket er sat d. 02-03-2009 kl. 08:05), og det kan "
                    "ikke ses, hvem den var for, eller hvor langt den nåede.\rArkivet har ") +
                (r.archived ? "kunden, sidst skrevet dér d. 02-03-2009 kl. 08:05"
                            : "ingen kundefil af kunden") +
                ".\rDit dataområde " + Data().string() + " har " +
                (!r.local      ? "ingen kundefil af kunden"
                 : !r.archived ? "kunden, sidst gemt dér d. 14-05-2009 kl. 09:07"
                 : r.localDiffers
                     ? "en anden udgave end arkivets, sidst gemt dér d. 14-05-2009 kl. 09:07"
                     : "samme udgave som arkivet, lagt dér d. 14-05-2009 kl. 09:07") +
                ".\rSkal kunden blive stående som optaget? Vælger du Ja, bevares alle udgaver, "
                "intet ændres, og kunden " +
                verb + " ikke. Vælger du Nej, " +
                (r.tag == kTagRelease && r.archived
                     ? std::string("frigives kunden i arkivet med arkivets udgave. Den, der satte "
                                   "mærket, kan have en udgave i et andet dataområde; den bliver "
                                   "ikke ændret, men hører ikke længere til kunden.") +
                           (r.local ? " Udgaven i dit dataområde bliver heller ikke ændret." : "")
                 : !r.local ? "står kunden som hentet af dig, uden kundefil i dit dataområde; den "
                              "frigives ikke, for den, der satte mærket, kan have en udgave i et "
                              "andet dataområde, og den bliver ikke ændret. Udgaven i arkivet "
                              "bevares." +
                                  thenText
                 : !r.localDiffers || !r.archived
                     ? "står kunden som hentet af dig med udgaven i dit dataområde. Udgaven i "
                       "arkivet bevares." +
                           thenText
                     : "står kunden som hentet af dig med udgaven i dit dataområde. Udgaven i "
                       "arkivet bevares, og gemmes også som " +
                           Kept(Archive() / Files[0]) + ", " + Kept(Archive() / Files[1]) + " og " +
                           Kept(Archive() / Files[2]) + "." + thenText);
            EXPECT_EQ(ui.Messages[0].Text, question);
            EXPECT_EQ(ui.Messages[0].Type, mtConfirmation);
            // Every copy as it was, whatever the answer.
            if (r.archived) {
                EXPECT_TRUE(WholeIn(Archive()));
            }
            if (r.local) {
                EXPECT_EQ(Read(Data() / Files[1]), r.localDiffers ? "lokal" : Bytes[Files[1]]);
            }
            if (answer == mrYes) {
                EXPECT_EQ(ui.Messages.size(), 1u);
                EXPECT_EQ(Mark(), "@@@");
                EXPECT_EQ(fs::exists(Data() / Files[1]), r.local);
                EXPECT_EQ(ReadBack(LocalList(), "12345") != nullptr, r.localEntryBefore);
                continue;
            }
            std::vector<std::string> after = ui.Texts();
            after.erase(after.begin());
            std::vector<std::string> want = r.textsAfterNo;
            for (std::string& text : want)
                for (std::size_t at = text.find("<arkiv>"); at != std::string::npos;
                     at = text.find("<arkiv>"))
                    text.replace(at, 7, Archive().string());
            EXPECT_EQ(after, want);
            // The archive's versions that the local copy would replace are kept beside them.
            if (r.local && r.localDiffers && r.archived) {
                for (const std::string& f : Files) {
                    EXPECT_EQ(Read(Kept(Archive() / f)), Bytes[f]);
                }
            }
            EXPECT_EQ(Mark(), r.markAfterNo);
            EXPECT_EQ(fs::exists(Data() / Files[1]), r.localAfterNo);
            EXPECT_EQ(ReadBack(LocalList(), "12345") != nullptr, r.localEntryAfterNo);
        }
    }

    // Slet of several customers, "Alle" answered for an earlier one: after Nej to the mark's
    // question (which keeps the archive's copy) the delete asks again before it deletes.
    for (const int second : {mrNo, mrYes}) {
        SCOPED_TRACE(second == mrYes ? "Alle, then Ja" : "Alle, then Nej");
        UseBase(second == mrYes ? "mark all ja" : "mark all nej");
        LayFiles(Archive());
        WriteList(ArchiveList(), One(Entry("12345", "Hansen", "@@@")));
        ui.Messages.clear();
        ui.Answers = {mrNo, second, mrYes};
        bool yesToAll = true;
        Core("XYZ", kArchiveList)->DeleteCustomer("12345", true, yesToAll, kDeleteAllYears);
        ui.Answers.clear();
        ASSERT_GE(ui.Messages.size(), 2u);
        EXPECT_NE(ui.Messages[0].Text.find("det kan ikke ses, hvem den var for"),
                  std::string::npos);
        EXPECT_EQ(ui.Messages[1].Text,
                  "Ønsker du at slette kunde \"Hansen\"?\r(Dette vil slette kundefilen for alle år "
                  "i LY:Zira og LY:Duderuvavo)");
        EXPECT_EQ(ui.Messages[1].Buttons, mbYes | mbNo | mbAll);
        if (second == mrNo) {
            EXPECT_EQ(ui.Messages.size(), 2u);
            EXPECT_TRUE(WholeIn(Archive()));
            EXPECT_EQ(Mark(), "XYZ");
        } else {
            // Ja, and Ja to the permanent delete: asked for, and done.
            EXPECT_EQ(ui.Messages[2].Text,
                      "Dette vil slette kunden PERMANENT fra arkivet. Fortsæt?");
            EXPECT_FALSE(fs::exists(Archive() / Files[1]));
            EXPECT_EQ(Mark(), "(none)");
        }
    }

    // The command still runs elsewhere (its lock is held): each command refuses, naming who.
    UseBase("mark held");
    LayFiles(Archive());
    WriteList(ArchiveList(), One(Entry("12345", "Hansen", "@@@")));
    OtherProgram other((Archive() / "2009" / "12345.LCK").string(), "KLM");
    WriteList(LocalList(), One(Entry("12345", "Hansen")));
    Write(Data() / Files[1], Bytes[Files[1]]);
    for (const int tag : {kTagFetch, kTagRelease, kTagDelete, kTagArchive}) {
        ui.Messages.clear();
        Core("XYZ", tag == kTagArchive ? kLocalList : kArchiveList)->miHandleKundeClick(tag, 0);
        EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                                  "Kunde ID 12345 er optaget af KLM, som er i gang med at "
                                  "arkivere, hente eller slette kunden.\rPrøv igen om lidt."}))
            << tag;
        EXPECT_EQ(Mark(), "@@@");
    }
    EXPECT_TRUE(WholeIn(Archive()));
    EXPECT_EQ(Read(Data() / Files[1]), Bytes[Files[1]]);
    EXPECT_TRUE(ReadBack(LocalList(), "12345"));
    other.Close();
}

// A fetch beside a customer open in another program (which holds its lock file) refuses,
// naming who has it open: the local file unchanged and the archive entry free. Once the other
// program has closed it, the fetch goes through.
TEST_F(CutOffTest, FetchRefusesACustomerOpenElsewhere) {
    LayFiles(Archive());
    Write(Data() / Files[1], "åben hos KLM");
    WriteList(ArchiveList(), One(Entry("12345", "Hansen")));
    WriteList(LocalList(), One(Entry("12345", "Hansen")));
    OtherProgram other((Data() / "2009" / "12345.LCK").string(), "KLM");
    Core("ABC", kArchiveList)->miHandleKundeClick(kTagFetch, 0);
    EXPECT_EQ(ui.Texts(),
              (std::vector<std::string>{"Kunde ID 12345 er åbnet af KLM og kan derfor ikke hentes "
                                        "fra arkivet.\rDen lokale kundefil er ikke ændret."}));
    EXPECT_EQ(Read(Data() / Files[1]), "åben hos KLM");
    EXPECT_FALSE(fs::exists(Data() / Files[0]));
    EXPECT_EQ(Mark(), "");
    EXPECT_TRUE(TempFiles().empty());

    other.Close();
    ui.Messages.clear();
    ui.Script({mrYes});
    Core("ABC", kArchiveList)->miHandleKundeClick(kTagFetch, 0);
    EXPECT_EQ(ui.Texts(),
              (std::vector<std::string>{
                  "Kunde ID 12345 findes i forvejen i den lokale kundeliste - ønskes kunden "
                  "overskrevet?\rDen lokale udgave gemmes også som " +
                  Kept(Data() / Files[1]) + "."}));
    EXPECT_TRUE(WholeIn(Data()));
    EXPECT_EQ(Read(Kept(Data() / Files[1])), "åben hos KLM");
    EXPECT_EQ(Mark(), "ABC");
}

// A copy whose write fails, or whose bytes on the disk differ from the source's, leaves the old
// target whole and no temp file.
TEST_F(CutOffTest, FailedCopyLeavesTheOldTargetAndNoTemp) {
    const std::string src = Write(Data() / "a" / "12345.9D1", PatternBytes(10000, 7));
    const std::string dst = Write(Data() / "b" / "12345.9D1", "gammel");
    struct Row {
        const char* name;
        int writeError;
        bool shortWrite, tamper;
    };
    // A disk that writes other bytes than it was given.
    class TamperingDisk : public ScriptedCopyDisk {
      public:
        int Write(const std::string& target, int fd, const void* buffer, std::size_t count,
                  std::int64_t offset, std::size_t& done) override {
            std::string bytes(static_cast<const char*>(buffer), count);
            if (Tamper && offset == 0) bytes[10] ^= 1;
            return ScriptedCopyDisk::Write(target, fd, bytes.data(), count, offset, done);
        }
        bool Tamper = false;
    };
    const Row rows[] = {{"write error", kIoDiskWriteError, false, false},
                        {"short write", 0, true, false},
                        {"bytes differ", 0, false, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TamperingDisk disk;
        disk.WriteError = r.writeError;
        disk.ShortWrite = r.shortWrite;
        disk.Tamper = r.tamper;
        ScopedPort<CopyDisk> installDisk(&disk);
        bool full = false;
        try {
            EXPECT_TRUE(CopyFileChecked(src, dst, full));
        } catch (const EInOutError&) {
            EXPECT_NE(r.writeError, 0);
        }
        EXPECT_EQ(Read(dst), "gammel");
        EXPECT_EQ(Listing(Data() / "b"), (std::vector<std::string>{"12345.9D1"}));
    }
}

// With the customer list on, OK on a customer another user has archived or deleted since the
// list was read names the cause and reads the list again.
TEST_F(CutOffTest, OpeningACustomerGoneElsewhereNamesTheCause) {
    std::vector<std::unique_ptr<TPrvdKundeBlockObj>> entries;
    entries.push_back(Entry("11111", "Jensen"));
    entries.push_back(Entry("12345", "Hansen"));
    WriteList(LocalList(), std::move(entries));
    Write(Data() / "2009" / "11111.9D1", "x");
    Write(Data() / "2009" / "12345.9D1", "x");
    auto core = Core("ABC", kLocalList);  // the list as the window shows it

    // Another user archives 12345 and deletes 11111.
    Core("XYZ", kLocalList)->ArchiveCustomer("12345");
    fs::remove(Data() / "2009" / "11111.9D1");
    ui.Messages.clear();
    EXPECT_FALSE(core->OkClicked(1));
    EXPECT_TRUE(core->TakeListReloaded());
    EXPECT_EQ(core->RowCount(), 1);
    EXPECT_FALSE(core->OkClicked(0));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                              "Kunde 12345 findes ikke længere i det lokale dataområde, fordi "
                              "kunden er lagt i arkivet. Kunden kan hentes fra arkivet.",
                              "Kunde 11111 findes ikke længere i det lokale dataområde, fordi "
                              "kunden er slettet."}));
}

// Each command takes the customer of the row it is given in whatever order the grid shows:
// every sort column of the list, both directions, the customer in the middle of the file.
TEST_F(ArchiveTest, EveryCommandActsOnTheCustomerOfItsRow) {
    struct Customer {
        const char* id;
        const char* navn;
        const char* opr;
        std::uint16_t day;
        const char* fetchedBy;  // in the archive list
        int fetchDay;
    };
    // The target 200 is neither first nor last in the file, and each column orders it apart.
    const auto customers = [](bool releaseCase) {
        const Customer free[] = {{"100", "Cecilie", "BB", 40000, "KLM", 3},
                                 {"200", "Anders", "CC", 39000, "", 0},
                                 {"300", "Bente", "AA", 39500, "BBB", 1}};
        const Customer fetched[] = {{"100", "Cecilie", "BB", 40000, "ABC", 3},
                                    {"200", "Anders", "CC", 39000, "ABC", 1},
                                    {"300", "Bente", "AA", 39500, "ABC", 2}};
        std::vector<Customer> v;
        for (const Customer& c : releaseCase ? fetched : free) v.push_back(c);
        return v;
    };
    const auto entries = [](const std::vector<Customer>& cs, bool archive) {
        std::vector<std::unique_ptr<TPrvdKundeBlockObj>> v;
        for (const Customer& c : cs) {
            auto e = Entry(c.id, c.navn, archive ? c.fetchedBy : "");
            e->OprOpr = c.opr;
            e->RetOpr = c.opr;
            e->OprDato = c.day;
            e->RetDato = static_cast<std::uint16_t>(c.day + 7 * (c.id[0] - '0'));
            if (archive && c.fetchDay > 0) e->OptDato = EncodeOleDate(2009, 4, c.fetchDay, 8, 0);
            v.push_back(std::move(e));
        }
        return v;
    };
    struct Command {
        const char* name;
        int tag, mode, columns;
        bool releaseCase;
        std::vector<int> answers;
    };
    const Command commands[] = {{"archive", kTagArchive, kLocalList, 6, false, {}},
                                {"fetch", kTagFetch, kArchiveList, 4, false, {}},
                                {"release", kTagRelease, kArchiveList, 4, true, {}},
                                {"delete", kTagDelete, kArchiveList, 4, false, {mrYes, mrYes}}};
    int cases = 0;
    for (const Command& c : commands) {
        for (int column = 1; column <= c.columns; ++column) {
            for (const bool descending : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + ", column " + std::to_string(column) +
                             (descending ? " descending" : " ascending"));
                UseBase(std::string("sort ") + c.name + std::to_string(column) +
                        (descending ? "d" : "a"));
                const std::vector<Customer> cs = customers(c.releaseCase);
                const bool local = c.mode == kLocalList;
                WriteList(local ? LocalList() : ArchiveList(), entries(cs, !local));
                for (const Customer& k : cs)
                    Write((local ? Data() : Archive()) / "2009" / (std::string(k.id) + ".9D1"),
                          k.id);
                auto core = Core("ABC", c.mode);
                // The header clicked once, or twice for the other direction.
                core->HeaderClicked(kFirstHeadTag + column);
                if (core->SortDescending() != descending)
                    core->HeaderClicked(kFirstHeadTag + column);
                int row = -1;
                for (int r = 0; r < core->RowCount(); ++r)
                    if (core->CellText(r, 1) == "200") row = r;
                ASSERT_GE(row, 0);
                ui.Messages.clear();
                ui.Answers.assign(c.answers.begin(), c.answers.end());
                core->miHandleKundeClick(c.tag, row);
                ++cases;
                for (const Customer& k : cs) {
                    const bool target = std::string(k.id) == "200";
                    const std::string name = std::string(k.id) + ".9D1";
                    SCOPED_TRACE(k.id);
                    // The entry a list holds of the customer is the customer's own, field by
                    // field (not another row's).
                    const auto ownEntry = [&](const std::string& list, const std::string& mark) {
                        auto e = ReadBack(list, k.id);
                        ASSERT_TRUE(e) << list;
                        EXPECT_EQ(e->Navn, k.navn);
                        EXPECT_EQ(e->OprOpr, k.opr);
                        EXPECT_EQ(e->OprDato, k.day);
                        EXPECT_EQ(e->OptOpr, mark);
                    };
                    if (c.tag == kTagArchive) {
                        EXPECT_EQ(fs::exists(Archive() / "2009" / name), target);
                        EXPECT_EQ(fs::exists(Data() / "2009" / name), !target);
                        EXPECT_EQ(ReadBack(LocalList(), k.id) == nullptr, target);
                        EXPECT_EQ(ReadBack(ArchiveList(), k.id) != nullptr, target);
                        if (target) ownEntry(ArchiveList(), "");
                    } else if (c.tag == kTagFetch) {
                        EXPECT_EQ(fs::exists(Data() / "2009" / name), target);
                        ownEntry(ArchiveList(), target ? "ABC" : k.fetchedBy);
                        EXPECT_EQ(ReadBack(LocalList(), k.id) != nullptr, target);
                        if (target) ownEntry(LocalList(), "ABC");
                    } else if (c.tag == kTagRelease) {
                        ownEntry(ArchiveList(), target ? "" : "ABC");
                    } else {
                        EXPECT_EQ(fs::exists(Archive() / "2009" / name), !target);
                        EXPECT_EQ(ReadBack(ArchiveList(), k.id) == nullptr, target);
                    }
                }
            }
        }
    }
    EXPECT_EQ(cases, 36);
}

// File calls that, at the first removal of a customer file, let another user take a list and
// hold it past every wait; and that can refuse the removal of one file.
class ListTakenAtFirstRemoval : public FileOps {
  public:
    ListTakenAtFirstRemoval(std::string list, std::string refused)
        : list_(std::move(list)), refused_(std::move(refused)) {}
    int Unlink(const char* path) override {
        const std::string p = path;
        if (!refused_.empty() && p.find(refused_) != std::string::npos) {
            errno = EACCES;
            return -1;
        }
        if (!list_.empty() && !held && p.find(".9D") != std::string::npos)
            held = std::make_unique<lyro::testing::ListHeldByAnotherUser>(list_, 600000);
        return FileOps::Unlink(path);
    }
    std::unique_ptr<lyro::testing::ListHeldByAnotherUser> held;

  private:
    std::string list_, refused_;
};

// A list that cannot be written once the files have changed, or a file that cannot be removed:
// the box names the cause, no entry is left without its file (a mark stands until the next
// command finishes it), and no file is left without its entry.
TEST_F(CutOffTest, AFailedWriteKeepsTheEntryAndTheNextCommandSettlesIt) {
    struct Row {
        const char* name;
        int tag, mode;
        bool heldArchiveList;  // else the local list
        const char* refused;   // a file whose removal fails
        std::string textStart;
    };
    const Row rows[] = {
        {"archive, local list taken", kTagArchive, kLocalList, false, "",
         "Kan ikke skrive til lokal kundeliste\r"},
        {"archive, archive list taken", kTagArchive, kLocalList, true, "",
         "Kan ikke skrive til arkiv kundeliste\r"},
        // A delete takes the local list before its first file goes, so no other user can take
        // it in between: SletKeepsEverythingWhenTheListCannotBeWritten.
        {"delete, a file not removed", kTagDelete, kLocalList, false, "12345.9D2",
         "Fejl ved sletning af kundefil\r"},
    };
    dialog.Choice = kDeleteAllYears;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        UseBase(std::string("failed ") + r.name);
        LayLocal();
        WriteList(ArchiveList(), One(Entry("11111", "Andersen")));
        ui.Messages.clear();
        ui.Script({mrYes, mrYes});
        {
            // The command runs in the Danish locale and the next one in another: what the mark
            // leaves behind reads the same in both.
            lyro::testing::ScopedProcessLocale danish;
            ListTakenAtFirstRemoval ops(r.refused[0] != '\0' ? ""
                                        : r.heldArchiveList  ? ArchiveList()
                                                             : LocalList(),
                                        r.refused);
            ScopedFileOps install(ops);
            Core("ABC", r.mode)->miHandleKundeClick(r.tag, 0);
        }
        ui.Answers.clear();
        // The delete's question, then one box.
        ASSERT_EQ(ui.Messages.size(), r.tag == kTagDelete ? 2u : 1u) << ui.Texts().back();
        EXPECT_EQ(ui.Messages.back().Text.substr(0, r.textStart.size()), r.textStart);
        // Every file still here keeps its entry.
        const bool anyLocal = std::any_of(Files.begin(), Files.end(), [&](const std::string& f) {
            return fs::exists(Data() / f);
        });
        if (anyLocal) {
            EXPECT_TRUE(ReadBack(LocalList(), "12345"));
        }
        if (r.tag == kTagArchive) {
            EXPECT_TRUE(WholeIn(Archive()));
            EXPECT_EQ(Mark(), "@@@");
        }

        // The next command, once the list is free again, finishes what was left.
        ui.Messages.clear();
        ui.Script({mrYes, mrYes});
        if (r.tag == kTagArchive) {
            Core("XYZ", kArchiveList)->ReleaseCustomer("12345");
            EXPECT_EQ(Mark(), "");
            EXPECT_TRUE(WholeIn(Archive()));
            EXPECT_FALSE(ReadBack(LocalList(), "12345"));
            EXPECT_TRUE(ui.Messages.empty()) << ui.Texts().front();
        } else if (!anyLocal) {
            Core("ABC", kLocalList)->miHandleKundeClick(kTagDelete, 0);
            EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                                      "Datafil til Hansen er ikke fundet. Kunden er derfor "
                                      "fjernet fra kundelisten."}));
            EXPECT_FALSE(ReadBack(LocalList(), "12345"));
        }
        ui.Answers.clear();
    }
}

// A customer fetched by E2E and edited in E2E's data folder; E2E's archive cut off before each
// of its steps. Whoever comes next (E2E again, XYZ sharing E2E's data folder, BBB with a data
// folder of its own), answering Yes or No to whatever is asked, and the commands after: the
// edited version is never lost, and while the archive does not hold it, E2E's claim stands.
TEST_F(CutOffTest, ArchiveOfAFetchedAndEditedCustomerKilledAtEachStep) {
    std::map<std::string, std::string> edited;
    int seed = 40;
    for (const std::string& f : Files) {
        edited[f] = PatternBytes(4200 + 300 * (seed % 7), seed);
        ++seed;
    }
    const auto editedIn = [&](const fs::path& root) {
        for (const std::string& f : Files)
            if (!fs::exists(root / f) || Read(root / f) != edited.at(f)) return false;
        return true;
    };
    const std::vector<Chain> chains = {
        {{{"E2E", kTagArchive, false}, {"XYZ", kTagFetch, false}, {"E2E", kTagArchive, false}},
         {mrYes, mrNo}},
        {{{"XYZ", kTagRelease, false}, {"XYZ", kTagFetch, false}, {"E2E", kTagArchive, false}},
         {mrYes, mrNo}},
        // BBB's own data folder holds nothing of the customer: BBB is asked nothing.
        {{{"BBB", kTagRelease, true}, {"BBB", kTagFetch, true}, {"E2E", kTagArchive, false}},
         {mrYes}},
    };
    const auto safe = [&] {
        if (editedIn(Archive())) return true;
        return editedIn(Data()) && Mark() == "E2E" && ReadBack(LocalList(), "12345");
    };
    int killAt = 1;
    for (;; ++killAt) {
        SCOPED_TRACE("killed before step " + std::to_string(killAt));
        UseBase("edited" + std::to_string(killAt));
        for (const std::string& f : Files) {
            Write(Archive() / f, Bytes[f]);
            Write(Data() / f, edited[f]);
        }
        WriteList(ArchiveList(), One(Entry("12345", "Hansen", "E2E")));
        WriteList(LocalList(), One(Entry("12345", "Hansen")));
        const bool killed =
            RunKilledAt(killAt, [&] { Core("E2E", kLocalList)->ArchiveCustomer("12345"); });
        ASSERT_TRUE(editedIn(Archive()) || editedIn(Data())) << Mark();
        RunChains(chains, safe);
        if (!killed) break;
    }
    EXPECT_GT(killAt, 20);
}

// E2E's fetch over E2E's own edited local copy (its overwrite answered Yes) cut off before each
// step (the second name its local copies are kept under included), then whoever comes next with
// either answer: neither the archive's version nor a local edit is ever lost, and a mark of E2E
// stands only over a whole local copy that E2E's local list names.
TEST_F(CutOffTest, FetchOverALocalCopyKilledAtEachStep) {
    const std::vector<Chain> chains = {
        {{{"E2E", kTagArchive, false}, {"E2E", kTagArchive, false}}, {mrYes, mrNo}},
        {{{"XYZ", kTagRelease, false}, {"E2E", kTagArchive, false}}, {mrYes, mrNo}},
        {{{"BBB", kTagFetch, true}, {"E2E", kTagArchive, false}}, {mrYes}},
    };
    // Each local edit lies in some file (its own, a kept copy, or the archive's).
    const auto editsKept = [&] {
        for (const std::string& f : Files) {
            const std::string edit = "rettet lokalt " + f;
            bool found = false;
            for (const fs::path& root : {Data(), Archive(), Base() / "dataBBB"}) {
                std::error_code ec;
                for (const auto& e : fs::recursive_directory_iterator(root, ec))
                    found =
                        found || (e.is_regular_file() && !e.is_symlink() &&
                                  fs::file_size(e.path()) == edit.size() && Read(e.path()) == edit);
            }
            if (!found) return false;
        }
        return true;
    };
    const auto safe = [&] {
        if (!WholeIn(Archive()) || !editsKept()) return false;
        return Mark() != "E2E" || (WholeIn(Data()) && ReadBack(LocalList(), "12345"));
    };
    int killAt = 1;
    for (;; ++killAt) {
        SCOPED_TRACE("killed before step " + std::to_string(killAt));
        UseBase("over" + std::to_string(killAt));
        for (const std::string& f : Files) {
            Write(Archive() / f, Bytes[f]);
            Write(Data() / f, "rettet lokalt " + f);
        }
        WriteList(ArchiveList(), One(Entry("12345", "Hansen")));
        WriteList(LocalList(), One(Entry("12345", "Hansen")));
        ui.Script({mrYes});
        const bool killed =
            RunKilledAt(killAt, [&] { Core("E2E", kArchiveList)->FetchCustomer("12345"); });
        ui.Answers.clear();
        ASSERT_TRUE(WholeIn(Archive())) << Mark();
        EXPECT_TRUE(editsKept());
        RunChains(chains, safe);
        if (!killed) break;
    }
    EXPECT_GT(killAt, 20);
}

// A fetch cut off after its copies in the Danish locale is finished by the next command in
// another locale: what its mark left behind reads the same whatever the locale.
TEST_F(CutOffTest, AMarkLeftInOneLocaleIsFinishedInAnother) {
    bool seen = false;
    for (int killAt = 1; killAt < 60 && !seen; ++killAt) {
        SCOPED_TRACE("killed before step " + std::to_string(killAt));
        UseBase("locale" + std::to_string(killAt));
        LayInArchive();
        {
            lyro::testing::ScopedProcessLocale danish;
            if (!danish.Set()) GTEST_SKIP() << "da_DK.UTF-8 is not installed (scripts/setup)";
            RunKilledAt(killAt, [&] { Core("ABC", kArchiveList)->FetchCustomer("12345"); });
        }
        if (Mark() != "@@@" || !WholeIn(Data())) continue;
        seen = true;
        Core("XYZ", kArchiveList)->ReleaseCustomer("12345");
        EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                                  "Kunden 12345 er hentet af ABC og kan derfor ikke frigives"}));
        EXPECT_EQ(Mark(), "ABC");
        EXPECT_TRUE(ReadBack(LocalList(), "12345"));
    }
    EXPECT_TRUE(seen);
}

// What a command left beside its lock belongs to its own mark only: a mark "@@@" that another
// edition of the program wrote (without a start time) over an older command's record is not
// settled by that record: it is a mark without a record.
TEST_F(CutOffTest, AnOlderRecordDoesNotSettleAnotherMark) {
    // ABC's fetch, cut off at the last step before its mark: its record is left whole, no
    // copy made.
    const auto cutOffFetch = [&](int killAt) {
        RemoveTree(Root() / ("older" + std::to_string(killAt)));
        UseBase("older" + std::to_string(killAt));
        LayInArchive();
        RunKilledAt(killAt, [&] { Core("ABC", kArchiveList)->FetchCustomer("12345"); });
    };
    int marked = 1;
    for (; marked < 40; ++marked) {
        cutOffFetch(marked);
        if (Mark() == "@@@") break;
    }
    ASSERT_LT(marked, 40);
    cutOffFetch(marked - 1);
    ASSERT_EQ(Mark(), "");
    ASSERT_TRUE(fs::exists(Archive() / "2009" / "12345.MRK"));
    // The other edition's fetch for ABC, cut off after its copies: every file whole in both
    // places, its mark without a time.
    LayFiles(Data());
    auto peer = Entry("12345", "Hansen", "@@@");
    peer->OptDato = 0;
    WriteList(ArchiveList(), One(std::move(peer)));
    // The mark is not taken for the record's: the question comes, its default keeps it all.
    Core("XYZ", kArchiveList)->miHandleKundeClick(kTagRelease, 0);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_NE(ui.Messages[0].Text.find("(mærket er sat ukendt tidspunkt)"), std::string::npos)
        << ui.Messages[0].Text;
    EXPECT_EQ(Mark(), "@@@");
    EXPECT_TRUE(WholeIn(Data()));
    // Nej under "Frigiv" frees the customer with the archive's version, as the box says; a
    // second release finds nothing to free.
    ui.Messages.clear();
    ui.Script({mrNo});
    Core("XYZ", kArchiveList)->miHandleKundeClick(kTagRelease, 0);
    EXPECT_EQ(ui.Messages.size(), 1u);
    EXPECT_NE(ui.Messages[0].Text.find("Vælger du Nej, frigives kunden i arkivet med arkivets "
                                       "udgave."),
              std::string::npos)
        << ui.Messages[0].Text;
    EXPECT_EQ(Mark(), "");
    ui.Messages.clear();
    Core("XYZ", kArchiveList)->miHandleKundeClick(kTagRelease, 0);
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_EQ(Mark(), "");
    EXPECT_TRUE(WholeIn(Data()));
    EXPECT_TRUE(WholeIn(Archive()));
    EXPECT_FALSE(fs::exists(Archive() / "2009" / "12345.MRK"));
}

// File calls that fail the way a disk or another user would, for the list writes of a
// delete: the new list's flush (its record's is left alone), its rename into
// place, the move or the removal of one customer file.
class FailingListWrite : public FileOps {
  public:
    int Fsync(int fd) override {
        if (failSync && !OfTheDelete(fd)) {
            errno = EIO;
            return -1;
        }
        return FileOps::Fsync(fd);
    }
    // A flush of the delete's record or of the data folder's identity.
    static bool OfTheDelete(int fd) {
        char target[4096] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        if (::readlink(link.c_str(), target, sizeof target - 1) <= 0) return false;
        const std::string name = target;
        return name.find("SLT") != std::string::npos || name.find("MRK") != std::string::npos ||
               name.find("DATAOMR") != std::string::npos;
    }
    int Unlink(const char* path) override {
        if (!failUnlink.empty() && std::string(path).find(failUnlink) != std::string::npos) {
            errno = failErrno;
            return -1;
        }
        return FileOps::Unlink(path);
    }
    std::string failUnlink;
    int Rename(const char* from, const char* to) override {
        const std::string f = from, t = to;
        if ((!failRenameTo.empty() && t == failRenameTo) ||
            (!failRenameFrom.empty() && f.find(failRenameFrom) != std::string::npos)) {
            errno = failErrno;
            return -1;
        }
        return FileOps::Rename(from, to);
    }
    bool failSync = false;
    std::string failRenameTo, failRenameFrom;
    int failErrno = EIO;
};

// "Slet" takes the list before the first file goes: beside a reader that stalls, another user
// writing the list, or a list write that fails on the disk, every file and the entry stay and
// one box names the cause (and that no file is deleted); the action waits once. A file that
// cannot be removed names why, and stays with its entry (the others, asked for, go); a list
// that cannot be put in place after the files went keeps the entry, named, and the delete's
// record, so the next command takes the entry off.
TEST_F(ArchiveTest, SletKeepsEverythingWhenTheListCannotBeWritten) {
    const std::string busy = kKundeListInUseText;
    struct Row {
        const char* name;
        int mode;
        // 'r' a reader that stalls on the list, 'w' another user writing it, 's' the new list's
        // flush fails, 'p' its rename into place fails, 'f' a customer file cannot be removed.
        char fault;
        std::string textStart, textEnd;
        long waited;
        // The boxes: the delete's question (and in the archive the permanent one), then one.
        std::size_t boxes;
    };
    const std::string entryError = "Fejl ved sletning af kunde fra kundeliste\r";
    const Row rows[] = {
        {"local, a stalled reader", kLocalList, 'r', entryError + busy, "\rIngen filer er slettet.",
         5000, 2},
        // The list is read first, and that read says the list is busy: nothing is asked.
        {"local, another user writing", kLocalList, 'w', busy, busy, 5000, 1},
        {"archive, a stalled reader", kArchiveList, 'r', entryError + busy,
         "\rIngen filer er slettet.", 5000, 3},
        {"local, the list's flush fails", kLocalList, 's', entryError, "\rIngen filer er slettet.",
         0, 2},
        {"local, the list's rename fails", kLocalList, 'p', entryError, "", 0, 2},
        {"archive, the list's rename fails", kArchiveList, 'p', entryError,
         "\rIngen filer er slettet.", 0, 3},
        {"local, a file cannot be removed", kLocalList, 'f', "Fejl ved sletning af kundefil\r",
         ".9D2 kan ikke slettes, fordi " + IoCodeText(kIoAccessDenied) + ".", 0, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        UseBase(std::string("slet ") + r.name);
        const bool local = r.mode == kLocalList;
        const fs::path root = local ? Data() : Archive();
        const std::string list = local ? LocalList() : ArchiveList();
        const std::vector<std::string> files = {Write(root / "2008" / "12345.8D1", "otte"),
                                                Write(root / "2009" / "12345.9D1", "en"),
                                                Write(root / "2009" / "12345.9D2", "to")};
        WriteList(list, One(Entry("12345", "Hansen")));
        const std::string listBytes = Read(list);
        auto core = Core("ABC", r.mode);
        dialog.Choice = kDeleteAllYears;
        ui.Messages.clear();
        ui.Script({mrYes, mrYes});
        long waited = 0;
        {
            FailingListWrite ops;
            if (r.fault == 's') ops.failSync = true;
            if (r.fault == 'p') ops.failRenameTo = ResolvePath(list);
            if (r.fault == 'f') {
                ops.failUnlink = "12345.9D2";
                ops.failErrno = EACCES;
            }
            ScopedFileOps install(ops);
            std::unique_ptr<lyro::testing::ListHeldByAnotherUser> other;
            if (r.fault == 'r' || r.fault == 'w')
                other = std::make_unique<lyro::testing::ListHeldByAnotherUser>(list, 600000,
                                                                               r.fault == 'r');
            RunUserAction([&] { core->miHandleKundeClick(kTagDelete, 0); });
            if (other) waited = other->total;
        }
        ui.Answers.clear();
        // One wait of the action's budget (the clock's own milliseconds may take a few of it).
        EXPECT_LE(waited, r.waited);
        EXPECT_GE(waited, r.waited * 9 / 10);
        ASSERT_FALSE(ui.Messages.empty());
        const std::string last = ui.Messages.back().Text;
        EXPECT_EQ(last.substr(0, r.textStart.size()), r.textStart) << last;
        EXPECT_TRUE(last.size() >= r.textEnd.size() &&
                    last.substr(last.size() - r.textEnd.size()) == r.textEnd)
            << last;
        EXPECT_EQ(ui.Messages.size(), r.boxes) << last;
        // Gone after a list that took the entry off and could not be put in place: every file;
        // after one that cannot be removed: the others.
        const bool filesWent = local && (r.fault == 'p' || r.fault == 'f');
        for (const std::string& f : files)
            EXPECT_EQ(fs::exists(f), !filesWent || (r.fault == 'f' && f == files[2])) << f;
        if (!filesWent) {
            EXPECT_EQ(Read(root / "2009" / "12345.9D1"), "en");
        }
        EXPECT_TRUE(ReadBack(list, "12345"));
        EXPECT_EQ(Read(list), listBytes);
        // The record stays only where the entry still has to go.
        EXPECT_EQ(fs::exists(Data() / "12345.SLT"), local && r.fault == 'p');
        EXPECT_FALSE(fs::exists(Archive() / "2009" / "12345.MRK"));
        if (local && r.fault == 'p') {
            // The next command takes the entry off, and the customer is deleted.
            ui.Messages.clear();
            Core("ABC", kLocalList)->RebuildList();
            EXPECT_FALSE(ReadBack(list, "12345"));
            EXPECT_FALSE(fs::exists(Data() / "12345.SLT"));
            ASSERT_FALSE(ui.Messages.empty());
            EXPECT_NE(ui.Messages[0].Text.find("Sletningen er nu gjort færdig."), std::string::npos)
                << ui.Messages[0].Text;
        }
    }
}

// "Slet" cut off before each of its steps, locally and in the archive, of a customer with a kept
// copy beside its files; then each command that meets what it left (Slet, Arkivér, Hent,
// Frigiv, both rebuilds), by the deleting user and by another with a data folder of its own,
// answering every box Ja or every box Nej. The delete is in the one decision: while none of its
// files has gone it never took place, after that it is finished. No file is hidden, no "Kunde
// findes ikke" is said while a file of the customer is in sight, and once settled the customer
// is listed with every file whole, or gone with every file and its kept copy; no mark and no
// record is left. (Before, the delete moved its files aside as ".<fil>.slettes" and had a
// settling of its own: cut off after its list, Slet, Arkivér, Hent and the archive's rebuild
// stopped at "Kunde findes ikke" while the files lay hidden.)
TEST_F(CutOffTest, SletKilledAtEachStepThenEveryCommandByEveryUser) {
    UnsyncedFileOps unsynced;
    ScopedFileOps install(unsynced);
    dialog.Choice = kDeleteAllYears;
    struct Follow {
        const char* name;
        int tag;   // 0: the rebuild of the list of mode
        int mode;  // -1: the list the delete ran from
    };
    const Follow follows[] = {
        {"Slet", kTagDelete, -1},           {"Arkivér", kTagArchive, kLocalList},
        {"Hent", kTagFetch, kArchiveList},  {"Frigiv", kTagRelease, kArchiveList},
        {"Genopbyg lokalt", 0, kLocalList}, {"Genopbyg arkiv", 0, kArchiveList}};
    const std::string keptName = "2009/.12345.9D1.20090101-120000.bevaret";
    const auto anyFileIn = [&](const fs::path& root) {
        return std::any_of(Files.begin(), Files.end(),
                           [&](const std::string& f) { return fs::exists(root / f); });
    };
    const auto rowOf = [](TKundeValgCore& core) {
        for (int r = 0; r < core.RowCount(); ++r)
            if (core.RowEntry(r)->KundeId == "12345") return r;
        return -1;
    };
    int finished = 0, undone = 0, runs = 0;
    for (const int where : {kLocalList, kArchiveList}) {
        const bool local = where == kLocalList;
        int killAt = 1;
        for (;; ++killAt) {
            SCOPED_TRACE(std::string(local ? "local" : "archive") + " delete killed before step " +
                         std::to_string(killAt));
            UseBase(std::string("slet ") + (local ? "lokal " : "arkiv ") + std::to_string(killAt));
            const fs::path root = local ? Data() : Archive();
            // Customer files a rebuild reads, so it lists the customer by them.
            for (const std::string& f : Files) {
                lyro::testing::MakeMasterFile(root / f, "Hansen");
                Bytes[f] = Read(root / f);
            }
            if (local) {
                WriteList(LocalList(), One(Entry("12345", "Hansen")));
                WriteList(ArchiveList(), One(Entry("11111", "Jensen")));
            } else {
                WriteList(ArchiveList(), One(Entry("12345", "Hansen")));
            }
            Write(root / keptName, "bevaret udgave");
            ui.Script({mrYes, mrYes});
            const bool killed = RunKilledAt(killAt, [&] {
                bool all = false;
                Core("ABC", where)->DeleteCustomer("12345", false, all, kDeleteAsk);
            });
            ui.Answers.clear();
            const fs::path saved = Base().string() + ".saved";
            RemoveTree(saved);
            CopyTree(Base(), saved);
            for (const Follow& f : follows) {
                for (const bool other : {false, true}) {
                    for (const int answer : {mrYes, mrNo}) {
                        SCOPED_TRACE(std::string(f.name) + " by " + (other ? "BBB" : "ABC") +
                                     (answer == mrYes ? ", Ja" : ", Nej"));
                        RemoveTree(Base());
                        CopyTree(saved, Base());
                        ReproveRecord();
                        ReproveRecord(Data() / "12345.SLT");
                        ++runs;
                        ui.Messages.clear();
                        ui.Answers.assign(8, answer);
                        {
                            auto core = Core(other ? "BBB" : "ABC", f.mode < 0 ? where : f.mode,
                                             other ? Base() / "dataBBB" : fs::path());
                            if (f.tag == 0) {
                                core->RebuildList();
                            } else if (const int row = rowOf(*core); row >= 0) {
                                core->miHandleKundeClick(f.tag, row);
                            }
                        }
                        ui.Answers.clear();
                        for (const auto& m : ui.Messages) {
                            if (m.Text.find("Kunde findes ikke") != std::string::npos) {
                                EXPECT_FALSE(anyFileIn(Data()) || anyFileIn(Archive())) << m.Text;
                            }
                        }
                        // The deleting user's next look at the list settles what is left.
                        ui.Messages.clear();
                        ui.Answers.assign(8, mrYes);
                        if (local) {
                            Core("ABC", kLocalList)->RebuildList();
                        } else if (ReadBack(ArchiveList(), "12345")) {
                            Core("ABC", kArchiveList)->ReleaseCustomer("12345");
                        }
                        ui.Answers.clear();
                        for (const fs::path& r : {Data(), Archive()}) {
                            for (const auto& e : fs::recursive_directory_iterator(r)) {
                                const std::string name = e.path().filename().string();
                                // Hidden: a kept copy, never a customer file.
                                EXPECT_TRUE(name.front() != '.' ||
                                            name.find("12345") == std::string::npos ||
                                            IsKeptCopy(e.path()))
                                    << e.path();
                            }
                        }
                        EXPECT_FALSE(fs::exists(Data() / "12345.SLT"));
                        // A record beside no entry (cut off after its list) is dropped by the
                        // next command on the number; beside an entry it is settled.
                        if (ReadBack(ArchiveList(), "12345")) {
                            EXPECT_FALSE(fs::exists(Archive() / "2009" / "12345.MRK"));
                        }
                        EXPECT_NE(Mark(), "@@@");
                        // No customer held by two users: only its holder lists it locally.
                        if (!local && Mark() == "ABC") {
                            EXPECT_FALSE(
                                ReadBack((Base() / "dataBBB" / "KUNDELST.LST").string(), "12345"));
                        }
                        if (!local && Mark() == "BBB") {
                            EXPECT_FALSE(ReadBack(LocalList(), "12345"));
                        }
                        const bool listedHere =
                            ReadBack(local ? LocalList() : ArchiveList(), "12345") != nullptr;
                        const bool elsewhere = local && ReadBack(ArchiveList(), "12345") != nullptr;
                        if (listedHere) {
                            EXPECT_TRUE(WholeIn(root));
                            ++undone;
                        } else if (elsewhere) {
                            // Archived: every file went along.
                            EXPECT_TRUE(WholeIn(Archive()));
                            EXPECT_FALSE(anyFileIn(Data()));
                        } else {
                            // Deleted: nothing of it is left in its folder.
                            EXPECT_FALSE(anyFileIn(root));
                            EXPECT_FALSE(fs::exists(root / keptName));
                            ++finished;
                        }
                    }
                }
            }
            RemoveTree(saved);
            if (!killed) break;
        }
        EXPECT_GT(killAt, local ? 10 : 8);
    }
    RecordProperty("runs", runs);
    EXPECT_GT(finished, 0);
    EXPECT_GT(undone, 0);
}

// The refusal of a file whose customer another user has open names the file asked for, who has
// the customer (as the lock file says), and which of its files that user has open when it is
// another: the lock stands for every run number, so 2001.9D3 open keeps 2001.9D1 and 2001.9D2
// from being deleted. (Before, the box named only 2001.9D3, even for a run number's delete of
// 2001.9D2.)
TEST_F(ArchiveTest, SletNamesWhoHoldsWhichFile) {
    const std::string one = Write(Data() / "2009" / "2001.9D1", "en");
    const std::string two = Write(Data() / "2009" / "2001.9D2", "to");
    const std::string three = Write(Data() / "2009" / "2001.9D3", "tre");
    WriteList(LocalList(), One(Entry("2001", "Holm")));
    const std::string lockName = (Data() / "2009" / "2001.LCK").string();
    {
        lyro::testing::FakeRunContext run;
        run.Operator = "KLM";
        ScopedPort<RunContext> installRun(&run);
        TLockHandle held;
        ASSERT_TRUE(TryLockCustomerFile(lockName, held).Taken);
        held.NameHeldFile(three);
        EXPECT_EQ(LockHolderOf(lockName), "KLM");
        EXPECT_EQ(LockedFileOf(lockName), "2001.9D3");
        struct Row {
            const char* name;
            int choice;
            const char* runNumbers;
            std::string text;
        };
        const Row rows[] = {
            {"all years", kDeleteAllYears, "",
             "Filen " + one + " er låst af KLM, som har 2001.9D3 åben, og kan ikke slettes!"},
            {"the year", kDeleteCurrentYear, "",
             "Filen " + one + " er låst af KLM, som har 2001.9D3 åben, og kan ikke slettes!"},
            {"run number 2", kDeleteRunNumbers, "2",
             "Filen " + two + " er låst af KLM, som har 2001.9D3 åben, og kan ikke slettes!"},
            {"run number 3, the one open", kDeleteRunNumbers, "3",
             "Filen " + three + " er låst af KLM og kan ikke slettes!"},
        };
        for (const Row& r : rows) {
            SCOPED_TRACE(r.name);
            ui.Messages.clear();
            ui.Script({mrYes});
            dialog.Choice = r.choice;
            chooser.Answer = r.runNumbers;
            bool all = false;
            Core("ABC", kLocalList)->DeleteCustomer("2001", false, all, kDeleteAsk);
            ui.Answers.clear();
            ASSERT_FALSE(ui.Messages.empty());
            EXPECT_EQ(ui.Messages.back().Text, r.text);
            for (const std::string& f : {one, two, three}) EXPECT_TRUE(fs::exists(f)) << f;
            EXPECT_TRUE(ReadBack(LocalList(), "2001"));
        }
    }
    // A holder that cannot be proved (its lock gone, its text left) is "en anden bruger", and no
    // file held is named: the table's own text.
    Write(lockName, "KLM\nklm\n2001.9D3\n");
    {
        const int fd = ::open(lockName.c_str(), O_RDWR | O_CLOEXEC);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
        ui.Messages.clear();
        ui.Script({mrYes});
        dialog.Choice = kDeleteRunNumbers;
        chooser.Answer = "2";
        bool all = false;
        Core("ABC", kLocalList)->DeleteCustomer("2001", false, all, kDeleteAsk);
        ui.Answers.clear();
        ASSERT_FALSE(ui.Messages.empty());
        EXPECT_EQ(ui.Messages.back().Text,
                  "Filen " + two + " er låst af en anden bruger og kan ikke slettes!");
        ::close(fd);
    }
    // A lock file that names no file, or a file of another customer, names the file asked for.
    Write(lockName, "KLM\nklm\n1999.9D1\n");
    EXPECT_EQ(LockedFileOf(lockName), "");
    Write(lockName, "KLM\nklm\n../2001.9D3\n");
    EXPECT_EQ(LockedFileOf(lockName), "");
}

// The archive and the fetch refuse a customer none of whose files they can find, by name and
// folder, and change nothing: no mark, no entry made, no entry lost.
TEST_F(ArchiveTest, ArchiveAndFetchRefuseACustomerWithoutFiles) {
    // The local entry's files are gone (another user deleted them).
    WriteList(LocalList(), One(Entry("12345", "Hansen")));
    WriteList(ArchiveList(), One(Entry("11111", "Jensen")));
    const std::string archiveBytes = Read(ArchiveList());
    Core("ABC", kLocalList)->ArchiveCustomer("12345");
    EXPECT_EQ(ui.Texts(),
              (std::vector<std::string>{"Kunde ID 12345 kan ikke arkiveres, fordi der ikke findes "
                                        "nogen kundefil i dataområdet " +
                                        Data().string() + ".\rIntet er ændret."}));
    EXPECT_EQ(Read(ArchiveList()), archiveBytes);
    EXPECT_TRUE(ReadBack(LocalList(), "12345"));

    // The archive entry's files are gone: the fetch marks nothing and lists nothing locally.
    ui.Messages.clear();
    fs::remove(LocalList());
    Core("ABC", kArchiveList)->FetchCustomer("11111");
    EXPECT_EQ(ui.Texts(),
              (std::vector<std::string>{"Kunde ID 11111 kan ikke hentes, fordi der ikke findes "
                                        "nogen kundefil i arkivet " +
                                        Archive().string() + ".\rIntet er ændret."}));
    EXPECT_EQ(Read(ArchiveList()), archiveBytes);
    EXPECT_EQ(ReadBack(ArchiveList(), "11111")->OptOpr, "");
    EXPECT_FALSE(fs::exists(LocalList()));
    EXPECT_FALSE(fs::exists(Archive() / "2009" / "11111.MRK"));
}

// File calls whose listing of one folder fails with an input-output error, as a disk or a share
// would (the folder itself opens and its files can be read).
class FolderListingFails : public FileOps {
  public:
    int OpenDir(const char* path) override {
        if (!Folder.empty() && TrimDirName(path) == TrimDirName(Folder)) {
            errno = EIO;
            return -1;
        }
        return FileOps::OpenDir(path);
    }
    std::string Folder;
};

// A folder whose listing fails is never a folder without files: each list command, the rebuild
// and the open name the folder and the cause and change nothing. Before, the archive skipped the
// check of who holds the customer and archived an old local copy over another user's claim, the
// archive's Slet removed the entry ("Datafil ... er ikke fundet"), the archive's rebuild dropped
// a fetch claim, the local rebuild dropped the customer, the fetch said there was no customer
// file, and the open said the customer was deleted.
TEST_F(ArchiveTest, AFolderThatCannotBeListedIsNeverTakenForAnEmptyOne) {
    struct Row {
        const char* name;
        int mode;
        const char* mark;  // the archive entry's mark
        std::function<void(TKundeValgCore&)> act;
        bool archiveYear;  // the folder that fails: the archive's 2009 (else the data folder's)
        bool root;         // the archive folder or the data folder itself instead
        std::string lead;
        std::string end;
    };
    const auto click = [](int tag) {
        return [tag](TKundeValgCore& c) { c.miHandleKundeClick(tag, 0); };
    };
    const auto rebuild = [](TKundeValgCore& c) { c.RebuildList(); };
    const std::string unchanged = "\rIntet er ændret.";
    const std::string listUnchanged = "\rKundelisten er ikke ændret.";
    const std::vector<Row> rows = {
        {"archive beside another user's claim, the archive's year folder", kLocalList, "XYZ",
         click(kTagArchive), true, false, "Kunde ID 12345 kan ikke arkiveres.", unchanged},
        {"archive beside another user's claim, the archive folder", kLocalList, "XYZ",
         click(kTagArchive), true, true, "Kunde ID 12345 kan ikke arkiveres.", unchanged},
        {"archive, the data folder's year folder", kLocalList, "ABC", click(kTagArchive), false,
         false, "Kunde ID 12345 kan ikke arkiveres.", unchanged},
        {"fetch", kArchiveList, "", click(kTagFetch), true, false,
         "Kunde ID 12345 kan ikke hentes.", unchanged},
        {"delete in the archive", kArchiveList, "", click(kTagDelete), true, false,
         "Kunde ID 12345 kan ikke slettes.", unchanged},
        {"delete locally", kLocalList, "ABC", click(kTagDelete), false, false,
         "Kunde ID 12345 kan ikke slettes.", unchanged},
        {"rebuild of the archive list beside a fetch claim", kArchiveList, "XYZ", rebuild, true,
         false, "Kundelisten %s kan ikke genopbygges.", listUnchanged},
        {"rebuild of the local list", kLocalList, "ABC", rebuild, false, false,
         "Kundelisten %s kan ikke genopbygges.", listUnchanged},
        {"open", kLocalList, "ABC", [](TKundeValgCore& c) { EXPECT_FALSE(c.OkClicked(0)); }, false,
         false, "Kunde 12345 kan ikke åbnes.", ""},
        {"a mark without a record settled", kArchiveList, "@@@", click(kTagRelease), true, false,
         "Kunde ID 12345 står som optaget af en arkivering eller hentning, som ikke blev færdig, "
         "og den kan ikke afsluttes nu.",
         unchanged},
    };
    dialog.Choice = kDeleteAllYears;
    const std::string cause = "fordi " + IoCodeText(kIoReadFault) + ".";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        UseBase(std::string("unlisted ") + r.name);
        lyro::testing::MakeMasterFile(Data() / "2009" / "12345.9D1", "Hansen");
        lyro::testing::MakeMasterFile(Archive() / "2009" / "12345.9D1", "Hansen");
        WriteList(LocalList(), One(Entry("12345", "Hansen")));
        WriteList(ArchiveList(), One(Entry("12345", "Hansen", r.mark)));
        const auto snapshot = [&] {
            std::string all;
            for (const auto& e : fs::recursive_directory_iterator(Base()))
                if (e.is_regular_file() && e.path().filename() != "DATAOMR.ID")
                    all += e.path().string() + " " + FileFingerprint(e.path().string()) + "\n";
            return all;
        };
        const std::string before = snapshot();
        auto core = Core("ABC", r.mode);
        FolderListingFails ops;
        const fs::path root = r.archiveYear ? Archive() : Data();
        ops.Folder = (r.root ? root : root / "2009").string();
        ui.Messages.clear();
        ui.Script({mrYes, mrYes, mrYes});
        {
            ScopedFileOps install(ops);
            r.act(*core);
        }
        ui.Answers.clear();
        ASSERT_FALSE(ui.Messages.empty());
        const std::string text = ui.Messages.back().Text;
        // A rebuild names its list.
        const std::string lead =
            FillQuestion(r.lead, {r.mode == kArchiveList ? ArchiveList() : LocalList()});
        EXPECT_EQ(text.rfind(lead, 0), 0u) << text;
        EXPECT_NE(text.find("Mappen " + ops.Folder + " kan ikke læses, " + cause + r.end),
                  std::string::npos)
            << text;
        for (const auto& m : ui.Messages) {
            EXPECT_EQ(m.Text.find("ikke fundet"), std::string::npos) << m.Text;
            EXPECT_EQ(m.Text.find("ikke findes nogen kundefil"), std::string::npos) << m.Text;
            EXPECT_EQ(m.Text.find("slettet"), std::string::npos) << m.Text;
        }
        EXPECT_EQ(snapshot(), before);
    }
}

// A list that the system cannot read (an input-output error) is named as such, with its cause:
// not as busy ("opdateres af en anden bruger") nor as read-only; and an input-output error at
// the first open of a customer's lock file that passes does not end a fetch without a word.
TEST_F(ArchiveTest, AnInputOutputErrorIsNamedAsOne) {
    class EioAtOpen : public FileOps {
      public:
        int Open(const char* path, int flags, mode_t mode) override {
            const std::string p = path;
            if ((!failAlways.empty() && p == failAlways) ||
                (!failOnce.empty() && p == failOnce && !failedOnce)) {
                if (p == failOnce) failedOnce = true;
                errno = EIO;
                return -1;
            }
            return FileOps::Open(path, flags, mode);
        }
        std::string failAlways, failOnce;
        bool failedOnce = false;
    };
    Write(Data() / "2009" / "11111.9D1", "lokal");
    Write(Archive() / "2009" / "12345.9D1", "arkiv");
    WriteList(LocalList(), One(Entry("11111", "Jensen")));
    WriteList(ArchiveList(), One(Entry("12345", "Hansen")));
    const std::string cause = "fordi " + IoCodeText(kIoReadFault) + ".";
    struct Row {
        const char* name;
        int mode;
        std::string list;
        std::function<void(TKundeValgCore&)> act;
    };
    const Row rows[] = {
        {"fetch, archive list", kArchiveList, ArchiveList(),
         [](TKundeValgCore& c) { c.FetchCustomer("12345"); }},
        {"archive, local list", kLocalList, LocalList(),
         [](TKundeValgCore& c) { c.ArchiveCustomer("11111"); }},
        {"refresh, local list", kLocalList, LocalList(), [](TKundeValgCore& c) { c.LoadList(); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto core = Core("ABC", r.mode);
        const std::string localBytes = Read(LocalList()), archiveBytes = Read(ArchiveList());
        ui.Messages.clear();
        EioAtOpen ops;
        ops.failAlways = ResolvePath(r.list);
        {
            ScopedFileOps install(ops);
            RunUserAction([&] { r.act(*core); });
        }
        ASSERT_EQ(ui.Messages.size(), 1u);
        const std::string text = ui.Messages[0].Text;
        EXPECT_NE(text.find("Kundelisten " + r.list + " kan ikke læses, " + cause),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find("anden bruger"), std::string::npos) << text;
        EXPECT_EQ(text.find("skrivebeskyttet"), std::string::npos) << text;
        EXPECT_EQ(Read(LocalList()), localBytes);
        EXPECT_EQ(Read(ArchiveList()), archiveBytes);
    }

    // The customer's lock file fails once and then opens: the fetch goes on.
    ui.Messages.clear();
    EioAtOpen ops;
    ops.failOnce = ResolvePath((Data() / "2009" / "12345.LCK").string());
    {
        ScopedFileOps install(ops);
        Core("ABC", kArchiveList)->FetchCustomer("12345");
    }
    EXPECT_TRUE(ops.failedOnce);
    EXPECT_TRUE(ui.Messages.empty()) << ui.Texts().front();
    EXPECT_EQ(Read(Data() / "2009" / "12345.9D1"), "arkiv");
    EXPECT_EQ(ReadBack(ArchiveList(), "12345")->OptOpr, "ABC");
}

// A fetch cut off after its mark, in a data folder of its own that the next user cannot reach
// (unmounted, another PC's disk): that user's command refuses, naming the folder, and leaves
// the mark and everything else for the fetcher, whose next command finishes the fetch.
TEST_F(CutOffTest, ADeadCommandInAFolderThatCannotBeReachedIsLeftToItsUser) {
    UnsyncedFileOps unsynced;
    ScopedFileOps install(unsynced);
    LayInArchive();
    const fs::path abcData = Base() / "dataABC";
    // The first step that leaves the mark standing.
    bool marked = false;
    for (int killAt = 1; killAt < 40 && !marked; ++killAt) {
        UseBase("unreachable" + std::to_string(killAt));
        LayInArchive();
        RunKilledAt(killAt,
                    [&] { Core("ABC", kArchiveList, Base() / "dataABC")->FetchCustomer("12345"); });
        marked = Mark() == "@@@";
    }
    ASSERT_TRUE(marked);
    const fs::path away = Base() / "elsewhere";
    fs::rename(Base() / "dataABC", away);
    const std::string archiveBytes = Read(ArchiveList());
    for (const int tag : {kTagFetch, kTagRelease, kTagDelete}) {
        SCOPED_TRACE(tag);
        ui.Messages.clear();
        ui.Script({mrYes, mrYes, mrYes});
        Core("XYZ", kArchiveList, Base() / "dataXYZ")->miHandleKundeClick(tag, 0);
        ui.Answers.clear();
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_NE(ui.Messages[0].Text.find((Base() / "dataABC").string() + " kan ikke nås herfra"),
                  std::string::npos)
            << ui.Messages[0].Text;
        EXPECT_EQ(Mark(), "@@@");
        EXPECT_EQ(Read(ArchiveList()), archiveBytes);
        EXPECT_TRUE(WholeIn(Archive()));
        EXPECT_FALSE(fs::exists(Base() / "dataXYZ" / "2009" / "12345.9D1"));
    }
    // Back where it was, the fetcher's folder lets the fetch be finished.
    fs::rename(away, Base() / "dataABC");
    ui.Messages.clear();
    ui.Script({mrYes, mrYes});
    Core("ABC", kArchiveList, Base() / "dataABC")->FetchCustomer("12345");
    ui.Answers.clear();
    EXPECT_EQ(Mark(), "ABC");
    EXPECT_TRUE(WholeIn(Base() / "dataABC"));
}

// --- A dead command settled for the user who ran it ---

// File calls whose flushes do not wait for the disk and which fail, with an input-output error,
// the opens of a data folder's identity (a folder that cannot be read), or those of one file (a
// disk that cannot read it, another program holding it).
class FailingFileOps : public UnsyncedFileOps {
  public:
    int Open(const char* path, int flags, mode_t mode) override {
        if ((FailIdentity && std::string(path).find("DATAOMR.ID") != std::string::npos) ||
            (!FailFile.empty() && fs::path(path) == FailFile)) {
            errno = EIO;
            return -1;
        }
        return UnsyncedFileOps::Open(path, flags, mode);
    }
    bool FailIdentity = false;
    fs::path FailFile;
};

class SettleTest : public CutOffTest {
  public:
    // What E2E saves over the customer's 2009 file after the command was cut off.
    // The same length as the archive's copy: only its bytes tell it apart.
    const std::string Edit = PatternBytes(9500, 77);
    // The fetcher's edit and Gem: the 2009 file opened from the data folder and saved anew (a
    // whole file put in place), where there is a copy to open.
    bool EditAndSave(const fs::path& data) {
        if (!fs::exists(data / Files[1])) return false;
        Write(data / "2009" / "gem.tmp", Edit);
        fs::rename(data / "2009" / "gem.tmp", data / Files[1]);
        // The save's entry update lists the customer in the local list.
        auto core = Core("E2E", kLocalList, data);
        EXPECT_TRUE(core->UpdateCustomer(*Entry("12345", "Hansen")));
        return true;
    }
    bool EditIn(const fs::path& root) const {
        return fs::exists(root / Files[1]) && Read(root / Files[1]) == Edit;
    }
    // Each archive file is the archive's version, or the edit that was archived.
    bool ArchiveKept() const {
        for (const std::string& f : Files) {
            if (!fs::exists(Archive() / f)) return false;
            const std::string bytes = Read(Archive() / f);
            if (bytes != Bytes.at(f) && !(f == Files[1] && bytes == Edit)) return false;
        }
        return true;
    }
    // A mark's record made unusable in each way a disk or a hand can leave it.
    static void SpoilRecord(const std::string& kind, const fs::path& record) {
        const std::string text = fs::exists(record) ? Read(record) : "";
        RemoveTree(record);
        if (kind == "removed") return;
        if (kind == "empty") Write(record, "");
        if (kind == "cut") Write(record, text.substr(0, text.size() / 2));
        if (kind == "garbled") {
            std::string g = text;
            for (std::size_t i = 3; i < g.size(); i += 7) g[i] = static_cast<char>(g[i] ^ 0x5A);
            Write(record, g);
        }
        if (kind == "other start") {
            // The same record for a mark started at another moment (its eighth line).
            std::vector<std::string> lines;
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.size() > 7) lines[7] = "40000";
            std::string other;
            for (const std::string& line : lines) other += line + "\n";
            Write(record, other);
        }
        if (kind == "previous edition" || kind == "previous prints") {
            // The record as the previous edition wrote it (its head, fingerprints of its 64-bit
            // FNV-1a hash of each file as it lies now), or this edition's head over such
            // fingerprints: neither can be compared with a fingerprint of this edition.
            std::vector<std::string> lines;
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (kind == "previous edition" && !lines.empty()) lines[0] = "LISTEKOMMANDO 2";
            const fs::path base = record.parent_path().parent_path();
            for (std::string& line : lines) {
                const std::size_t tab = line.find('\t');
                if (tab == std::string::npos) continue;
                const std::string year = line.substr(0, tab);
                const std::string name = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
                const std::string print = FnvPrint(base / year / name);
                line = year + "\t" + name + "\t" + print + "\t" + print;
            }
            std::string old;
            for (const std::string& line : lines) old += line + "\n";
            Write(record, old);
        }
        if (kind == "fifo") {
            ASSERT_EQ(::mkfifo(record.c_str(), 0600), 0);
        }
        if (kind == "folder") fs::create_directories(record / "inde");
        if (kind == "too large") Write(record, text + std::string(1 << 17, 'x'));
    }
    // A file's fingerprint as the previous edition took it: "-", or the size and a 64-bit
    // FNV-1a hash of the bytes.
    static std::string FnvPrint(const fs::path& file) {
        if (!fs::exists(file)) return "-";
        std::uint64_t hash = 1469598103934665603ULL;
        const std::string bytes = Read(file);
        for (const unsigned char c : bytes) {
            hash ^= c;
            hash *= 1099511628211ULL;
        }
        char text[48];
        std::snprintf(text, sizeof text, "%zu:%016llx", bytes.size(),
                      static_cast<unsigned long long>(hash));
        return text;
    }
    // A command on customer 12345 by number (whether or not a list shows it), every question
    // answered alike.
    void Command(const std::string& op, int tag, bool ownFolder, int answer) {
        ui.Messages.clear();
        ui.Answers.assign(6, answer);
        dialog.Choice = kDeleteAllYears;
        auto core = Core(op, tag == kTagArchive ? kLocalList : kArchiveList,
                         ownFolder ? Base() / "dataBBB" : fs::path());
        bool yesToAll = false;
        if (tag == kTagArchive) core->ArchiveCustomer("12345");
        if (tag == kTagFetch) core->FetchCustomer("12345");
        if (tag == kTagRelease) core->ReleaseCustomer("12345");
        if (tag == kTagDelete) core->DeleteCustomer("12345", false, yesToAll, kDeleteAsk);
        ui.Answers.clear();
    }
};

// E2E's fetch cut off before each of its steps (the copies landed and the local list not yet
// written is also what a local-list write that fails leaves), then E2E opens the customer where a
// copy is there and Gems an edit. Whoever comes next (E2E, XYZ in E2E's data folder, BBB in a
// folder of its own), answering every question Ja or Nej, and the commands after: the edit is never
// lost or handed away: it is in the archive, or in E2E's folder under E2E's claim and local entry;
// the archive's version is never lost.
TEST_F(SettleTest, FetchCutOffThenEditedAndSavedStaysTheFetchers) {
    const std::vector<Chain> chains = {
        {{{"E2E", kTagArchive, false}, {"XYZ", kTagFetch, false}, {"E2E", kTagArchive, false}},
         {mrYes, mrNo}},
        {{{"XYZ", kTagRelease, false}, {"XYZ", kTagFetch, false}, {"E2E", kTagArchive, false}},
         {mrYes, mrNo}},
        {{{"BBB", kTagFetch, true}, {"BBB", kTagRelease, true}, {"E2E", kTagArchive, false}},
         {mrYes, mrNo}},
        {{{"XYZ", kTagArchive, false},
          {"E2E", kTagFetch, false},
          {"BBB", kTagFetch, true},
          {"E2E", kTagArchive, false}},
         {mrYes, mrNo}},
    };
    bool edited = false;
    const auto safe = [&] {
        if (!ArchiveKept()) return false;
        const std::string mark = Mark();
        if (mark == "E2E") {
            for (const std::string& f : Files)
                if (!fs::exists(Data() / f)) return false;
        }
        if (!edited || EditIn(Archive())) return true;
        // In doubt the mark stands with its record: the claim is still the fetcher's.
        if (mark == "@@@") return EditIn(Data()) && fs::exists(Record());
        return EditIn(Data()) && mark == "E2E" && ReadBack(LocalList(), "12345") != nullptr;
    };
    int steps = 0, editedStates = 0;
    for (const bool over : {false, true}) {
        for (int killAt = 1;; ++killAt) {
            SCOPED_TRACE(std::string(over ? "over a local copy, " : "") + "killed before step " +
                         std::to_string(killAt));
            UseBase(std::string(over ? "over" : "new") + std::to_string(killAt));
            LayFiles(Archive());
            if (over) Write(Data() / Files[1], "gammel lokal");
            WriteList(ArchiveList(), One(Entry("12345", "Hansen")));
            ui.Script({mrYes});
            bool killed = false;
            if (killAt < 200) {
                killed =
                    RunKilledAt(killAt, [&] { Core("E2E", kArchiveList)->FetchCustomer("12345"); });
            }
            ui.Answers.clear();
            ASSERT_TRUE(WholeIn(Archive()));
            // The fetcher works on the customer once the fetch has marked it.
            edited = (Mark() == "@@@" || Mark() == "E2E") && EditAndSave(Data());
            editedStates += edited;
            RunChains(chains, safe);
            if (!killed) break;
            steps = std::max(steps, killAt);
        }
    }
    RecordProperty("steps", steps);
    RecordProperty("edited", editedStates);
    EXPECT_GT(steps, 20);
    EXPECT_GT(editedStates, 10);
}

// The archive holds XYZ's newer version V2; E2E still has an older copy V1 of the same length.
// E2E's fetch over it (answered Ja) is cut off before each step, then E2E opens the customer
// where a copy is there and Gems an edit (of V1 where V1 is still there). Whoever comes next
// (E2E, XYZ in E2E's folder, BBB in a folder of its own) with every answer, and the commands
// after: V2 and the edit are each kept somewhere (a file, or a dated copy beside one), and an
// edit that only E2E's folder holds stands under the claim of that folder's users.
TEST_F(SettleTest, AFetchOverAStaleCopyKilledAtEachStepThenThatCopyEdited) {
    const std::string v1 = PatternBytes(Bytes[Files[1]].size(), 5);
    const std::vector<Chain> chains = {
        {{{"E2E", kTagFetch, false}, {"E2E", kTagArchive, false}, {"XYZ", kTagFetch, false}},
         {mrYes, mrNo}},
        {{{"E2E", kTagArchive, false}, {"E2E", kTagArchive, false}, {"BBB", kTagFetch, true}},
         {mrYes, mrNo}},
        {{{"XYZ", kTagFetch, false}, {"XYZ", kTagArchive, false}, {"E2E", kTagArchive, false}},
         {mrYes, mrNo}},
        {{{"BBB", kTagFetch, true},
          {"BBB", kTagRelease, true},
          {"E2E", kTagFetch, false},
          {"E2E", kTagArchive, false}},
         {mrYes, mrNo}},
        {{{"XYZ", kTagRelease, false}, {"BBB", kTagFetch, true}, {"E2E", kTagArchive, false}},
         {mrYes, mrNo}},
    };
    // Whether a file under one of the year folders (kept copies included) holds bytes.
    const auto somewhere = [&](const std::string& bytes, const std::vector<fs::path>& roots) {
        for (const fs::path& root : roots) {
            std::error_code ec;
            for (const auto& e : fs::recursive_directory_iterator(root, ec))
                if (e.is_regular_file() && fs::file_size(e.path()) == bytes.size() &&
                    Read(e.path()) == bytes)
                    return true;
        }
        return false;
    };
    bool edited = false, claimed = false, editOfV2 = false;
    int lost = 0, heldByTwo = 0;
    const auto safe = [&] {
        const std::vector<fs::path> all = {Data(), Archive(), Base() / "dataBBB"};
        // V2 gives way only to an edit of itself.
        if ((!editOfV2 && !somewhere(Bytes[Files[1]], all)) || (edited && !somewhere(Edit, all))) {
            ++lost;
            return false;
        }
        // (An edit of a copy the fetch never claimed is no claim of the folder's.)
        const std::string mark = Mark();
        if (claimed && edited && !somewhere(Edit, {Archive(), Base() / "dataBBB"}) &&
            mark != "E2E" && mark != "XYZ" && mark != "@@@") {
            ++heldByTwo;
            return false;
        }
        return true;
    };
    int states = 0, editsOfV1 = 0, doubts = 0;
    for (int killAt = 1;; ++killAt) {
        SCOPED_TRACE("killed before step " + std::to_string(killAt));
        UseBase("stale" + std::to_string(killAt));
        LayFiles(Archive());
        WriteList(ArchiveList(), One(Entry("12345", "Hansen")));
        Write(Data() / Files[1], v1);
        WriteList(LocalList(), One(Entry("12345", "Hansen")));
        ui.Script({mrYes});
        const bool killed =
            RunKilledAt(killAt, [&] { Core("E2E", kArchiveList)->FetchCustomer("12345"); });
        ui.Answers.clear();
        ++states;
        editsOfV1 += fs::exists(Data() / Files[1]) && Read(Data() / Files[1]) == v1;
        claimed = Mark() == "@@@" || Mark() == "E2E";
        editOfV2 = fs::exists(Data() / Files[1]) && Read(Data() / Files[1]) == Bytes[Files[1]];
        edited = EditAndSave(Data());
        // What E2E's next fetch says of it, answered with the default.
        if (Mark() == "@@@") {
            const fs::path keep = Root() / "stale.peek";
            RemoveTree(keep);
            CopyTree(Base(), keep);
            Command("E2E", kTagFetch, false, mrYes);
            doubts += !ui.Messages.empty() &&
                      ui.Messages[0].Text.find("og det kan ikke ses, om") != std::string::npos;
            RemoveTree(Base());
            fs::rename(keep, Base());
        }
        RunChains(chains, safe);
        if (!killed) break;
    }
    RecordProperty("states", states);
    RecordProperty("editsOfV1", editsOfV1);
    RecordProperty("doubts", doubts);
    std::printf(
        "%d cut-off states, %d edits of the old copy, %d in doubt; %d versions lost, %d "
        "held by two\n",
        states, editsOfV1, doubts, lost, heldByTwo);
    EXPECT_GT(states, 20);
    EXPECT_GT(doubts, 3);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(heldByTwo, 0);
}

// E2E's archive of a customer the archive never had, cut off before each step, then E2E's edit
// and Gem where the 2009 file is still there. Whoever comes next with every answer: the edit
// and every file are kept; an archive file is never left without its entry, and the archive
// never offers a copy older than the edit to another user.
TEST_F(SettleTest, ArchiveOfANewCustomerCutOffThenEditedAndSaved) {
    const std::vector<Chain> chains = {
        {{{"E2E", kTagArchive, false}, {"XYZ", kTagFetch, false}, {"E2E", kTagArchive, false}},
         {mrYes, mrNo}},
        {{{"XYZ", kTagRelease, false}, {"XYZ", kTagFetch, false}, {"E2E", kTagArchive, false}},
         {mrYes, mrNo}},
        {{{"BBB", kTagFetch, true}, {"BBB", kTagRelease, true}, {"E2E", kTagArchive, false}},
         {mrYes, mrNo}},
        {{{"XYZ", kTagArchive, false}, {"BBB", kTagFetch, true}, {"E2E", kTagArchive, false}},
         {mrYes, mrNo}},
    };
    bool edited = false;
    const auto safe = [&] {
        for (const std::string& f : Files) {
            const std::string want = edited && f == Files[1] ? Edit : Bytes.at(f);
            const bool here = fs::exists(Data() / f) && Read(Data() / f) == want;
            const bool there = fs::exists(Archive() / f) && Read(Archive() / f) == want;
            if (!here && !there) return false;
        }
        bool anyArchived = false;
        for (const std::string& f : Files) anyArchived = anyArchived || fs::exists(Archive() / f);
        if (anyArchived && !ReadBack(ArchiveList(), "12345")) return false;
        // A copy older than the edit in the archive stands under E2E's claim only.
        if (edited && fs::exists(Archive() / Files[1]) && !EditIn(Archive())) {
            const std::string mark = Mark();
            return mark == "E2E" || mark == "@@@";
        }
        return true;
    };
    int killAt = 1, editedStates = 0;
    for (;; ++killAt) {
        SCOPED_TRACE("killed before step " + std::to_string(killAt));
        UseBase("new" + std::to_string(killAt));
        LayLocal();
        const bool killed =
            RunKilledAt(killAt, [&] { Core("E2E", kLocalList)->ArchiveCustomer("12345"); });
        edited = EditAndSave(Data());
        editedStates += edited;
        RunChains(chains, safe);
        if (!killed) break;
    }
    RecordProperty("edited", editedStates);
    EXPECT_GT(killAt, 20);
    EXPECT_GT(editedStates, 5);
}

// One data folder per PC under one and the same path: a dead fetch or archive of E2E's (the
// customer edited in E2E's folder) is looked at from another PC whose folder under that path is
// its own (with an older copy of the customer), is empty (a share not mounted) or cannot be
// read. Every command there asks, naming E2E's folder as out of reach or unproved: its default
// (Ja) changes nothing; Nej, the way out, ends the claim from here with every version seen kept
// (the archive's versions that the asking folder's copy would replace are kept beside them) and
// E2E's folder untouched. Back on E2E's PC the next command settles it for E2E.
TEST_F(SettleTest, AFolderThatCannotBeProvedLeavesTheClaim) {
    struct Kind {
        const char* name;
        bool fetch;
    };
    const fs::path away = Root() / "pc1";
    const fs::path saved = Root() / "pc2.saved";
    int refusals = 0, wayOuts = 0, states = 0, candidates = 0;
    std::map<std::string, int> viewsTried;
    for (const Kind kind : {Kind{"fetch", true}, Kind{"archive of an edit", false}}) {
        for (int killAt = 1; killAt < 80; ++killAt) {
            SCOPED_TRACE(std::string(kind.name) + " killed before step " + std::to_string(killAt));
            UseBase(std::string(kind.name) + std::to_string(killAt));
            LayFiles(Archive());
            bool killed = false;
            if (kind.fetch) {
                WriteList(ArchiveList(), One(Entry("12345", "Hansen")));
                killed =
                    RunKilledAt(killAt, [&] { Core("E2E", kArchiveList)->FetchCustomer("12345"); });
                EditAndSave(Data());
            } else {
                LayFiles(Data());
                EditAndSave(Data());
                WriteList(ArchiveList(), One(Entry("12345", "Hansen", "E2E")));
                WriteList(LocalList(), One(Entry("12345", "Hansen", "E2E")));
                killed =
                    RunKilledAt(killAt, [&] { Core("E2E", kLocalList)->ArchiveCustomer("12345"); });
            }
            if (!killed) break;
            if (Mark() != "@@@") continue;
            // Every state of each kind, each under one view in turn (every view with each user,
            // command and answer is many commands): every state is tried, and every view on
            // states of each kind.
            const int pick = candidates++;
            ++states;
            const bool editLocal = EditIn(Data());
            // E2E's folder as it is, for the views that change it in place.
            const fs::path e2eSaved = Root() / "e2e.saved";
            RemoveTree(e2eSaved);
            CopyTree(Data(), e2eSaved);
            int viewIndex = 0;
            for (const std::string view :
                 {"own folder", "pc gone", "copied folder", "unreadable", "identity removed",
                  "identity emptied", "identity garbled"}) {
                if (viewIndex++ % 7 != pick % 7) continue;
                ++viewsTried[view];
                SCOPED_TRACE(view);
                const bool unreadable = view == "unreadable";
                const bool moved =
                    view == "own folder" || view == "pc gone" || view == "copied folder";
                const fs::path idFile = Data() / "DATAOMR.ID";
                if (moved) {
                    fs::rename(Data(), away);
                    if (view == "copied folder") {
                        // A copy, restore or image of E2E's folder under the same path: the
                        // identity travels along.
                        CopyTree(away, Data());
                    } else {
                        fs::create_directories(Data());
                    }
                    if (view == "own folder") {
                        Write(idFile, "DATAOMRAADE 0123456789abcdef0123456789abcdef\n");
                        Write(Data() / Files[1], "anden pc");
                        WriteList(LocalList(), One(Entry("12345", "Hansen")));
                    }
                }
                if (view == "identity removed") fs::remove(idFile);
                if (view == "identity emptied") Write(idFile, "");
                if (view == "identity garbled") {
                    std::string id = Read(idFile);
                    id[14] = static_cast<char>(id[14] ^ 0x21);
                    Write(idFile, id);
                }
                const fs::path e2e = moved ? away : Data();
                const std::string e2eBefore = Read(e2e / Files[1]);
                // What this PC sees, put back after each way out.
                RemoveTree(saved);
                fs::create_directories(saved);
                CopyTree(Archive(), saved / "arkiv");
                CopyTree(Data(), saved / "data");
                const std::vector<std::string> before = Listing(Data() / "2009");
                const std::string localBefore =
                    fs::exists(Data() / Files[1]) ? Read(Data() / Files[1]) : "";
                struct User {
                    const char* op;
                    bool ownFolder;
                };
                for (const User user : {User{"E2E", false}, User{"XYZ", false}, User{"BBB", true}})
                    for (const int tag : {kTagArchive, kTagFetch, kTagRelease, kTagDelete}) {
                        for (const int answer : {mrYes, mrNo}) {
                            SCOPED_TRACE(std::to_string(tag) + (answer == mrYes ? " Ja" : " Nej"));
                            SCOPED_TRACE(user.op);
                            {
                                FailingFileOps failing;
                                failing.FailIdentity = unreadable;
                                ScopedFileOps install(failing);
                                ui.Messages.clear();
                                ui.Answers.assign(6, answer);
                                dialog.Choice = kDeleteAllYears;
                                Core(user.op, tag == kTagArchive ? kLocalList : kArchiveList,
                                     user.ownFolder ? Base() / "dataBBB" : fs::path())
                                    ->miHandleKundeClick(tag, 0);
                                ui.Answers.clear();
                            }
                            // The local list may not name the customer (a fetch cut off before
                            // it): the archive then has nothing to act on.
                            if (tag == kTagArchive && ui.Messages.empty()) continue;
                            ASSERT_FALSE(ui.Messages.empty()) << tag;
                            // The box names the command's folder and says it is not proved
                            // (and, under one path, what tells the folders apart).
                            EXPECT_NE(ui.Messages[0].Text.find("og dennes dataområde " +
                                                               Data().string() + " "),
                                      std::string::npos)
                                << ui.Messages[0].Text;
                            EXPECT_NE(
                                ui.Messages[0].Text.find("kan ikke bevises at være det samme"),
                                std::string::npos)
                                << ui.Messages[0].Text;
                            EXPECT_EQ(ui.Messages[0].Type, mtConfirmation);
                            // E2E's folder is never touched from here.
                            if (moved) {
                                EXPECT_EQ(Read(e2e / Files[1]), e2eBefore);
                            }
                            if (answer == mrYes) {
                                ++refusals;
                                EXPECT_EQ(ui.Messages.size(), 1u);
                                EXPECT_EQ(Mark(), "@@@");
                                EXPECT_TRUE(WholeIn(Archive()) || EditIn(Archive()));
                                if (!user.ownFolder) {
                                    EXPECT_EQ(Listing(Data() / "2009"), before);
                                }
                                EXPECT_TRUE((fs::exists(Data() / Files[1]) ? Read(Data() / Files[1])
                                                                           : "") == localBefore);
                                continue;
                            }
                            ++wayOuts;
                            // The claim is ended from here; every version seen is kept.
                            EXPECT_NE(Mark(), "@@@");
                            for (const std::string& f : Files) {
                                const bool archived =
                                    fs::exists(Archive() / f) &&
                                    (Read(Archive() / f) == Bytes[f] ||
                                     (f == Files[1] && Read(Archive() / f) == Edit));
                                const bool kept = fs::exists(Kept(Archive() / f)) &&
                                                  Read(Kept(Archive() / f)) == Bytes[f];
                                EXPECT_TRUE(archived || kept) << f;
                            }
                            if (!localBefore.empty() && !user.ownFolder) {
                                EXPECT_TRUE((fs::exists(Data() / Files[1]) &&
                                             Read(Data() / Files[1]) == localBefore) ||
                                            (fs::exists(Archive() / Files[1]) &&
                                             Read(Archive() / Files[1]) == localBefore))
                                    << "the copy of this PC";
                                // Under "Frigiv" the box said the customer is freed (this PC's
                                // copy stays as it is); under the others it stands as the asking
                                // user's with this PC's copy.
                                if (tag == kTagRelease) {
                                    EXPECT_TRUE(Mark() == "" || Mark() == "(none)") << Mark();
                                }
                            }
                            // Put back what this PC sees for the next command.
                            RemoveTree(Archive());
                            CopyTree(saved / "arkiv", Archive());
                            RemoveTree(Data());
                            CopyTree(saved / "data", Data());
                            RemoveTree(Base() / "dataBBB");
                            // Unreadable, the folder is E2E's own: put back, it stands for itself.
                            if (unreadable) ReproveRecord();
                        }
                    }
                // E2E's folder as it was, standing for itself.
                RemoveTree(Data());
                if (moved) {
                    fs::rename(away, Data());
                } else {
                    CopyTree(e2eSaved, Data());
                    ReproveRecord();
                }
            }
            RemoveTree(e2eSaved);
            // Back on E2E's PC: E2E's next command settles it for E2E (an edit of a copy that
            // landed is in doubt: its box's Nej leaves the claim with E2E).
            ui.Messages.clear();
            ui.Answers.assign(4, mrNo);
            Core("E2E", kArchiveList)->FetchCustomer("12345");
            ui.Answers.clear();
            EXPECT_NE(Mark(), "@@@");
            if (editLocal) {
                EXPECT_TRUE(EditIn(Archive()) || (EditIn(Data()) && Mark() == "E2E")) << Mark();
            }
        }
    }
    RemoveTree(saved);
    RecordProperty("states", states);
    RecordProperty("refusals", refusals);
    RecordProperty("wayOuts", wayOuts);
    std::printf("%d cut-off states of %d, %d boxes kept the claim, %d ways out taken\n", states,
                candidates, refusals, wayOuts);
    EXPECT_GT(states, 5);
    EXPECT_GT(wayOuts, 10);
    EXPECT_EQ(viewsTried.size(), 7u);
    for (const auto& [view, tried] : viewsTried) EXPECT_GE(tried, 2) << view;
}

// A fetch whose copies landed, its mark standing, E2E's edit saved; then the record beside the
// mark's lock removed, emptied, cut, garbled, of another start time, a pipe, a folder, too
// large, or a mark that never had one (another edition's, without a time), or written by the
// previous edition (its fingerprints of another hash, which this one cannot compare, under its
// own head or under this one's). No command blocks
// or frees by itself: every user's command asks, naming the copies it sees, and the default
// keeps the mark and every copy. Nej is the user's explicit choice: the asking user takes the
// customer over as fetched (with the copy of its folder, if any; a release stops there and
// frees nothing); no copy is overwritten or removed by it.
TEST_F(SettleTest, AMarkWithoutAUsableRecordWaitsForAnExplicitChoice) {
    // The cut-off fetch's state: every copy landed, the mark standing.
    int landed = 1;
    for (; landed < 80; ++landed) {
        RemoveTree(Root() / "landed");
        UseBase("landed");
        LayInArchive();
        RunKilledAt(landed, [&] { Core("E2E", kArchiveList)->FetchCustomer("12345"); });
        if (Mark() == "@@@" && WholeIn(Data())) break;
    }
    ASSERT_LT(landed, 80);
    ASSERT_TRUE(EditAndSave(Data()));
    const fs::path state = Root() / "landed.state";
    CopyTree(Base(), state);

    struct User {
        const char* op;
        bool ownFolder;
    };
    int asked = 0;
    for (const char* kind : {"removed", "empty", "cut", "garbled", "other start", "fifo", "folder",
                             "too large", "no time", "previous edition", "previous prints"}) {
        for (const User user : {User{"E2E", false}, User{"XYZ", false}, User{"BBB", true}}) {
            for (const int tag : {kTagArchive, kTagFetch, kTagRelease, kTagDelete}) {
                for (const int answer : {mrYes, mrNo}) {
                    SCOPED_TRACE(std::string(kind) + ", " + user.op + " " + std::to_string(tag) +
                                 (answer == mrYes ? " Ja" : " Nej"));
                    RemoveTree(Base());
                    CopyTree(state, Base());
                    if (std::string(kind) == "no time") {
                        auto peer = Entry("12345", "Hansen", "@@@");
                        peer->OptDato = 0;
                        WriteList(ArchiveList(), One(std::move(peer)));
                    } else {
                        SpoilRecord(kind, Record());
                    }
                    Command(user.op, tag, user.ownFolder, answer);
                    // The first box is the question that names the copies.
                    ASSERT_FALSE(ui.Messages.empty());
                    EXPECT_NE(ui.Messages[0].Text.find("Skal kunden blive stående som optaget?"),
                              std::string::npos)
                        << ui.Messages[0].Text;
                    // Every copy kept: the edit in E2E's folder or the archive, the archive's
                    // version in the archive or the folder.
                    EXPECT_TRUE(EditIn(Data()) || EditIn(Archive()));
                    EXPECT_TRUE(WholeIn(Archive()) || EditIn(Archive()));
                    if (answer == mrYes) {
                        EXPECT_EQ(Mark(), "@@@");
                        EXPECT_TRUE(EditIn(Data()));
                        EXPECT_TRUE(WholeIn(Archive()));
                        EXPECT_FALSE(fs::exists(Base() / "dataBBB" / Files[1]));
                    } else if (!user.ownFolder) {
                        // Taken over by the user whose folder holds the edit, as the box
                        // says; under "Frigiv" freed with the archive's version, as that box
                        // says, the edit staying where it lies.
                        if (tag == kTagRelease && WholeIn(Archive())) {
                            EXPECT_EQ(Mark(), "");
                        } else {
                            EXPECT_TRUE(Mark() == user.op || EditIn(Archive())) << Mark();
                        }
                        EXPECT_TRUE(EditIn(Data()) || EditIn(Archive()));
                    }
                    ++asked;
                }
            }
        }
    }
    RecordProperty("chains", asked);
    RemoveTree(state);
}

// An archive cut off with every copy whole and no local file removed yet, while another program
// has the customer open: the next command cannot remove the open file, so the customer stays
// the archiving user's as fetched (never freed under the open file); once it is closed, ABC's
// archive, answered Ja, moves it.
TEST_F(SettleTest, AnArchiveFinishedBesideAnOpenFileKeepsTheClaim) {
    int killAt = 1;
    for (; killAt < 80; ++killAt) {
        RemoveTree(Root() / "open");
        UseBase("open");
        LayLocal();
        RunKilledAt(killAt, [&] { Core("ABC", kLocalList)->ArchiveCustomer("12345"); });
        if (Mark() == "@@@" && WholeIn(Archive()) && WholeIn(Data())) break;
    }
    ASSERT_LT(killAt, 80);
    OtherProgram other((Data() / "2009" / "12345.LCK").string(), "KLM");
    ui.Messages.clear();
    Core("XYZ", kArchiveList)->ReleaseCustomer("12345");
    EXPECT_EQ(
        ui.Texts(),
        (std::vector<std::string>{"Kunden 12345 er hentet af ABC og kan derfor ikke frigives"}));
    EXPECT_EQ(Mark(), "ABC");
    EXPECT_TRUE(fs::exists(Data() / Files[1]));
    EXPECT_TRUE(ReadBack(LocalList(), "12345"));
    other.Close();
    ui.Messages.clear();
    ui.Script({mrYes});
    Core("ABC", kLocalList)->ArchiveCustomer("12345");
    EXPECT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(Mark(), "");
    EXPECT_TRUE(WholeIn(Archive()));
    EXPECT_FALSE(fs::exists(Data() / Files[1]));
    EXPECT_FALSE(ReadBack(LocalList(), "12345"));
}

// File calls that fail every read of one file (its path ending so) with an input-output error,
// whether or not the file is there.
class UnreadableFile : public UnsyncedFileOps {
  public:
    explicit UnreadableFile(std::string tail) : tail_(std::move(tail)) {}
    int Open(const char* path, int flags, mode_t mode) override {
        const std::string p(path);
        if ((flags & O_ACCMODE) == O_RDONLY && p.size() >= tail_.size() &&
            p.compare(p.size() - tail_.size(), tail_.size(), tail_) == 0) {
            ++Failed;
            errno = EIO;
            return -1;
        }
        return UnsyncedFileOps::Open(path, flags, mode);
    }
    int Failed = 0;

  private:
    std::string tail_;
};

// An archive of a customer the archive did not have, cut off after it removed its first local
// file; the next command cannot read that removed file. Nothing tells whether the archive removed
// it or the user worked on it: the settling stops, naming the file and why, the claim stays, and
// nothing is removed (the archive's copy is the only one of that file). Once the file can be
// read again, the archive is finished.
TEST_F(SettleTest, AFileThatCannotBeReadIsNeitherRemovedNorEdited) {
    const std::vector<std::pair<int, int>> cases = {{kTagArchive, mrYes}, {kTagArchive, mrNo},
                                                    {kTagFetch, mrYes},   {kTagFetch, mrNo},
                                                    {kTagRelease, mrYes}, {kTagRelease, mrNo}};
    for (const auto& [tag, answer] : cases) {
        SCOPED_TRACE("command " + std::to_string(tag) + " answered " + std::to_string(answer));
        int killAt = 1;
        for (; killAt < 80; ++killAt) {
            RemoveTree(Root() / "unread");
            UseBase("unread");
            LayLocal();
            RunKilledAt(killAt, [&] { Core("E2E", kLocalList)->ArchiveCustomer("12345"); });
            if (Mark() == "@@@" && WholeIn(Archive()) && !fs::exists(Data() / Files[0]) &&
                fs::exists(Data() / Files[1]) && fs::exists(Data() / Files[2]))
                break;
        }
        ASSERT_LT(killAt, 80);
        UnreadableFile failing("/2008/12345.8D1");
        {
            ScopedFileOps install(failing);
            Command("E2E", tag, false, answer);
        }
        EXPECT_GT(failing.Failed, 0);
        EXPECT_EQ(Mark(), "@@@");
        EXPECT_TRUE(WholeIn(Archive()));
        EXPECT_TRUE(fs::exists(Data() / Files[1]) && fs::exists(Data() / Files[2]));
        ASSERT_FALSE(ui.Messages.empty());
        EXPECT_NE(ui.Messages[0].Text.find("2008/12345.8D1 kan ikke læses, fordi"),
                  std::string::npos)
            << ui.Messages[0].Text;
        EXPECT_NE(ui.Messages[0].Text.find("Intet er ændret."), std::string::npos);
        // Readable again: the archive is finished, its copies whole.
        Command("E2E", kTagFetch, false, mrNo);
        EXPECT_NE(Mark(), "@@@");
        EXPECT_TRUE(WholeIn(Archive()));
    }
}

// --- What the settling may decide by itself, each rule named ---

// File calls that fail, with the given error, the removal of one file.
class FailingUnlink : public UnsyncedFileOps {
  public:
    explicit FailingUnlink(std::string path) : path_(std::move(path)) {}
    int Unlink(const char* path) override {
        if (std::string(path) == path_) {
            errno = EBUSY;
            return -1;
        }
        return UnsyncedFileOps::Unlink(path);
    }

  private:
    std::string path_;
};

class SettleRuleTest : public SettleTest {
  public:
    // Each step at which the command, killed before it, leaves a state that pred accepts: for
    // each, the folders are as the command left them when each is called.
    int ForEachCutOff(const std::string& name, const std::function<void()>& lay,
                      const std::function<void()>& command, const std::function<bool()>& pred,
                      const std::function<void()>& each) {
        int found = 0;
        for (int killAt = 1; killAt < 120; ++killAt) {
            SCOPED_TRACE(name + " killed before step " + std::to_string(killAt));
            RemoveTree(Root() / name);
            UseBase(name);
            lay();
            const bool killed = RunKilledAt(killAt, command);
            ui.Answers.clear();
            if (!killed) break;
            if (!pred()) continue;
            ++found;
            each();
        }
        return found;
    }
    // The fetch of E2E over what the data folder holds, its overwrite answered Ja.
    void E2EFetch() {
        ui.Script({mrYes});
        Core("E2E", kArchiveList)->FetchCustomer("12345");
    }
    bool NoneLanded() const {
        for (const std::string& f : Files)
            if (fs::exists(Data() / f) && Read(Data() / f) == Bytes.at(f)) return false;
        return true;
    }
};

// A dead fetch that copied nothing (with or without an old local copy in its way) is undone
// by whoever comes next: the entry free, the old copy as it was, no local entry, no question.
TEST_F(SettleRuleTest, ADeadFetchThatCopiedNothingIsUndone) {
    int states = 0;
    for (const bool stale : {false, true}) {
        states += ForEachCutOff(
            stale ? "nothing over" : "nothing",
            [&] {
                LayInArchive();
                if (stale) Write(Data() / Files[1], "gammel lokal");
            },
            [&] { E2EFetch(); }, [&] { return Mark() == "@@@" && NoneLanded(); },
            [&] {
                ui.Messages.clear();
                Command("XYZ", kTagRelease, false, mrYes);
                EXPECT_TRUE(ui.Messages.empty()) << ui.Texts().front();
                EXPECT_EQ(Mark(), "");
                EXPECT_FALSE(ReadBack(LocalList(), "12345"));
                EXPECT_EQ(fs::exists(Data() / Files[1]), stale);
                EXPECT_FALSE(fs::exists(Data() / Files[0]));
                EXPECT_FALSE(fs::exists(Record()));
                EXPECT_TRUE(WholeIn(Archive()));
            });
    }
    RecordProperty("states", states);
    EXPECT_GE(states, 2);
}

// A dead fetch whose copies all landed (over an old local copy or where there was none) is
// finished for its fetcher without a question: E2E's next fetch ends silently with the
// customer E2E's, and another user's release is refused as for any fetched customer.
TEST_F(SettleRuleTest, ALandedFetchIsFinishedWithoutAQuestion) {
    int states = 0;
    for (const bool stale : {false, true}) {
        for (const bool byFetcher : {true, false}) {
            states += ForEachCutOff(
                stale ? "landed over" : "landed",
                [&] {
                    LayInArchive();
                    if (stale) Write(Data() / Files[1], PatternBytes(Bytes[Files[1]].size(), 3));
                },
                [&] { E2EFetch(); }, [&] { return Mark() == "@@@" && WholeIn(Data()); },
                [&] {
                    ui.Messages.clear();
                    if (byFetcher)
                        Command("E2E", kTagFetch, false, mrYes);
                    else
                        Command("XYZ", kTagRelease, false, mrYes);
                    EXPECT_EQ(ui.Texts(),
                              byFetcher ? std::vector<std::string>{}
                                        : std::vector<std::string>{"Kunden 12345 er hentet af E2E "
                                                                   "og kan derfor ikke frigives"});
                    EXPECT_EQ(Mark(), "E2E");
                    EXPECT_TRUE(ReadBack(LocalList(), "12345"));
                    EXPECT_TRUE(WholeIn(Data()));
                });
        }
    }
    RecordProperty("states", states);
    EXPECT_GE(states, 4);
}

// A dead fetch whose local file cannot be read at the settling (an input-output error, another
// program holding it): where the folder had no file before, as over an old copy, that file is in
// doubt and is never taken for the fetcher's work. Every user's next command asks, naming it; Ja
// keeps the mark and its record, Nej keeps the claim with the fetcher over the folder as it is.
// No copy is overwritten or finished on a guess.
TEST_F(SettleRuleTest, ALocalFileThatCannotBeReadIsInDoubt) {
    struct Row {
        const char* name;
        bool stale;  // the folder held an old copy of the same length before the fetch
    };
    struct User {
        const char* op;
        int tag;
        bool ownFolder;
    };
    const Row rows[] = {{"where no file was", false}, {"over an old copy", true}};
    const User users[] = {
        {"E2E", kTagFetch, false}, {"XYZ", kTagRelease, false}, {"BBB", kTagFetch, true}};
    const fs::path saved = Root() / "unreadable.saved";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string old = PatternBytes(Bytes[Files[1]].size(), 4);
        const int states = ForEachCutOff(
            "unreadable",
            [&] {
                LayInArchive();
                if (row.stale) Write(Data() / Files[1], old);
            },
            [&] { E2EFetch(); }, [&] { return Mark() == "@@@" && fs::exists(Data() / Files[1]); },
            [&] {
                const std::string there = Read(Data() / Files[1]);
                RemoveTree(saved);
                CopyTree(Base(), saved);
                for (const User& user : users) {
                    for (const int answer : {mrYes, mrNo}) {
                        SCOPED_TRACE(std::string(user.op) + (answer == mrYes ? " Ja" : " Nej"));
                        RemoveTree(Base());
                        CopyTree(saved, Base());
                        ReproveRecord();
                        {
                            FailingFileOps failing;
                            failing.FailFile = Data() / Files[1];
                            ScopedFileOps install(failing);
                            Command(user.op, user.tag, user.ownFolder, answer);
                        }
                        ASSERT_FALSE(ui.Messages.empty());
                        EXPECT_NE(ui.Messages[0].Text.find("og det kan ikke ses, om " +
                                                           (Data() / Files[1]).string() +
                                                           " er den hentede udgave"),
                                  std::string::npos)
                            << ui.Messages[0].Text;
                        EXPECT_EQ(ui.Messages[0].Type, mtConfirmation);
                        // Nothing overwritten, whatever the answer.
                        EXPECT_EQ(Read(Data() / Files[1]), there);
                        EXPECT_TRUE(WholeIn(Archive()));
                        EXPECT_FALSE(fs::exists(Base() / "dataBBB" / Files[1]));
                        if (answer == mrYes) {
                            EXPECT_EQ(ui.Messages.size(), 1u);
                            EXPECT_EQ(Mark(), "@@@");
                            EXPECT_TRUE(fs::exists(Record()));
                            continue;
                        }
                        EXPECT_EQ(Mark(), "E2E");
                        EXPECT_TRUE(ReadBack(LocalList(), "12345"));
                        EXPECT_FALSE(fs::exists(Record()));
                    }
                }
            });
        EXPECT_GE(states, 1);
    }
    RemoveTree(saved);
}

// The fetch that is finished for its own user is the user's fetch in the very folder it worked
// in: E2E's fetch cut off in the shared folder is finished for E2E, but E2E's next fetch from a
// folder of its own is not taken for it: E2E is told the customer is fetched already.
TEST_F(SettleRuleTest, AFetchOfTheSameUserInAnotherFolderIsNotTakenForItsOwn) {
    const int states = ForEachCutOff(
        "own", [&] { LayInArchive(); }, [&] { E2EFetch(); },
        [&] { return Mark() == "@@@" && WholeIn(Data()); },
        [&] {
            Command("E2E", kTagFetch, true, mrYes);
            ASSERT_EQ(ui.Messages.size(), 1u);
            EXPECT_EQ(ui.Messages[0].Text.substr(0, 49),
                      "Kunde ID 12345 er tidligere hentet af dig selv, o");
            EXPECT_EQ(Mark(), "E2E");
            EXPECT_FALSE(fs::exists(Base() / "dataBBB" / Files[1]));
        });
    EXPECT_GE(states, 1);
}

// E2E's archive of E2E's same-length edits back over the archive's older copies, cut off at
// each step. The undo removes only copies the command made where the archive had no file: an
// archive file it replaced stays (the replaced version was E2E's own fetched copy), so every
// file of the customer is in the archive, and each edit is in the archive or E2E's folder.
TEST_F(SettleRuleTest, AnUndoRemovesOnlyTheCopiesMadeWhereNoFileWas) {
    std::map<std::string, std::string> edited;
    int seed = 60;
    for (const std::string& f : Files) edited[f] = PatternBytes(Bytes[f].size(), seed++);
    const int states = ForEachCutOff(
        "undo",
        [&] {
            for (const std::string& f : Files) {
                Write(Archive() / f, Bytes[f]);
                Write(Data() / f, edited[f]);
            }
            WriteList(ArchiveList(), One(Entry("12345", "Hansen", "E2E")));
            WriteList(LocalList(), One(Entry("12345", "Hansen", "E2E")));
            ui.Script({mrYes});
        },
        [&] { Core("E2E", kLocalList)->ArchiveCustomer("12345"); }, [&] { return Mark() == "@@@"; },
        [&] {
            Command("XYZ", kTagRelease, false, mrYes);
            for (const std::string& f : Files) {
                ASSERT_TRUE(fs::exists(Archive() / f)) << f;
                const std::string a = Read(Archive() / f);
                EXPECT_TRUE(a == Bytes[f] || a == edited[f]) << f;
                EXPECT_TRUE(a == edited[f] ||
                            (fs::exists(Data() / f) && Read(Data() / f) == edited[f]))
                    << f;
            }
        });
    EXPECT_GE(states, 5);
}

// Each check of the record reader: a record that breaks one of them is no record, so the mark
// is one without a usable record (the question that names what is seen), never settled from
// what the record says.
TEST_F(SettleRuleTest, EachCheckOfTheRecordReaderRefusesABrokenRecord) {
    int landed = 0;
    ForEachCutOff(
        "reader", [&] { LayInArchive(); }, [&] { E2EFetch(); },
        [&] { return landed == 0 && Mark() == "@@@" && WholeIn(Data()); },
        [&] {
            landed = 1;
            CopyTree(Base(), Root() / "reader.state");
        });
    ASSERT_EQ(landed, 1);
    std::vector<std::string> lines;
    {
        std::istringstream in(Read(Root() / "reader.state" / "arkiv" / "2009" / "12345.MRK"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 16u);  // 12 fixed lines, 3 files, the end
    struct Row {
        const char* name;
        std::function<void(std::vector<std::string>&)> spoil;
        bool noFinalNewline = false;
        // The list's mark without a time, as the record's start would be read were its number
        // not checked.
        bool markWithoutTime = false;
    };
    const auto line = [](std::size_t i, std::string v) {
        return [i, v](std::vector<std::string>& l) { l[i] = v; };
    };
    const auto field = [](std::size_t i, std::size_t part, std::string v) {
        return [i, part, v](std::vector<std::string>& l) {
            std::vector<std::string> parts;
            std::istringstream in(l[i]);
            for (std::string p; std::getline(in, p, '\t');) parts.push_back(p);
            parts[part] = v;
            std::string joined;
            for (std::size_t k = 0; k < parts.size(); ++k) joined += (k ? "\t" : "") + parts[k];
            l[i] = joined;
        };
    };
    const Row rows[] = {
        {"no final line feed", [](std::vector<std::string>&) {}, true},
        {"cut short", [](std::vector<std::string>& l) { l.resize(5); }},
        {"another head", line(0, "LISTEKOMMANDO 2")},
        {"no end", line(15, "SLUT?")},
        {"command of two letters", line(1, "HH")},
        {"unknown command", line(1, "X")},
        {"no operator", line(2, "")},
        {"no data folder", line(3, "")},
        {"identity of capital hex",
         [](std::vector<std::string>& l) {
             for (char& c : l[4])
                 c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
         }},
        {"identity too short", [](std::vector<std::string>& l) { l[4].pop_back(); }},
        {"proof without identity", line(4, "")},
        {"identity without proof", line(5, "")},
        {"proof of letters", line(5, "1:2:3:x")},
        {"proof of two parts", line(5, "1234567:89")},
        {"proof without numbers", line(5, ":::")},
        {"identity without proof file", line(6, "")},
        {"proof file too short", [](std::vector<std::string>& l) { l[6].pop_back(); }},
        {"proof file of capital hex",
         [](std::vector<std::string>& l) {
             for (char& c : l[6])
                 c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
         }},
        {"proof file without identity",
         [](std::vector<std::string>& l) {
             l[4].clear();
             l[5].clear();
         }},
        {"start not a number", line(7, "nu"), false, true},
        {"had entry neither 0 nor 1", line(8, "2")},
        {"time before not a number", line(10, "1,5")},
        {"count not a number", line(11, "tre")},
        {"count too large", line(11, "4")},
        {"count too small", line(11, "2")},
        {"no file",
         [](std::vector<std::string>& l) {
             l.erase(l.begin() + 12, l.begin() + 15);
             l[11] = "0";
         }},
        {"file of five parts", field(12, 3, "x\ty")},
        {"year not a number", field(12, 0, "år")},
        {"year before 1980", field(12, 0, "1979")},
        {"year after 2100", field(12, 0, "2101")},
        {"no name", field(12, 1, "")},
        {"name with a slash", field(12, 1, "../12345.9D1")},
        {"name with a backslash", field(12, 1, "..\\12345.9D1")},
        {"no before", field(12, 2, "")},
        {"no copy", field(12, 3, "")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RemoveTree(Base());
        CopyTree(Root() / "reader.state", Base());
        std::vector<std::string> spoiled = lines;
        row.spoil(spoiled);
        std::string text;
        for (const std::string& l : spoiled) text += l + "\n";
        if (row.noFinalNewline) text.pop_back();
        Write(Record(), text);
        if (row.markWithoutTime) {
            auto mark = Entry("12345", "Hansen", "@@@");
            mark->OptDato = 0;
            WriteList(ArchiveList(), One(std::move(mark)));
        }
        Command("XYZ", kTagRelease, false, mrYes);
        ASSERT_FALSE(ui.Messages.empty());
        EXPECT_NE(ui.Messages[0].Text.find("det kan ikke ses, hvem den var for"), std::string::npos)
            << ui.Messages[0].Text;
        EXPECT_EQ(Mark(), "@@@");
    }
    // The record as it was settles by itself.
    RemoveTree(Base());
    CopyTree(Root() / "reader.state", Base());
    ReproveRecord();
    Command("XYZ", kTagRelease, false, mrYes);
    EXPECT_EQ(
        ui.Texts(),
        (std::vector<std::string>{"Kunden 12345 er hentet af E2E og kan derfor ikke frigives"}));
    RemoveTree(Root() / "reader.state");
}

// The previous edition's record (its head, no line for a proof file) is read, but it proves no
// folder, not even the very folder of its command: its fetcher's next command asks, and Ja keeps
// the mark, the record and every copy; Nej, the way out, leaves the customer to the fetcher with
// the folder's copies.
TEST_F(SettleRuleTest, ARecordOfThePreviousEditionProvesNoFolder) {
    int landed = 0;
    ForEachCutOff(
        "previous", [&] { LayInArchive(); }, [&] { E2EFetch(); },
        [&] { return landed == 0 && Mark() == "@@@" && WholeIn(Data()); },
        [&] {
            landed = 1;
            std::vector<std::string> lines;
            std::istringstream in(Read(Record()));
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            ASSERT_GT(lines.size(), 7u);
            lines[0] = "LISTEKOMMANDO 4";
            lines.erase(lines.begin() + 6);
            std::string text;
            for (const std::string& line : lines) text += line + "\n";
            Write(Record(), text);
            Command("E2E", kTagFetch, false, mrYes);
            ASSERT_FALSE(ui.Messages.empty());
            EXPECT_NE(ui.Messages[0].Text.find("kan ikke bevises at være det samme"),
                      std::string::npos)
                << ui.Messages[0].Text;
            EXPECT_EQ(Mark(), "@@@");
            EXPECT_TRUE(fs::exists(Record()));
            EXPECT_TRUE(WholeIn(Data()));
            Command("E2E", kTagFetch, false, mrNo);
            EXPECT_EQ(Mark(), "E2E");
            EXPECT_TRUE(WholeIn(Data()));
            EXPECT_TRUE(WholeIn(Archive()));
            EXPECT_FALSE(fs::exists(Record()));
        });
    EXPECT_EQ(landed, 1);
}

// A live archive whose local file cannot be removed (held open elsewhere) ends as the settling
// of the same state does: the customer stays the archiving user's as fetched, with the file
// and its local entry, the archive whole, no mark and no record left.
TEST_F(SettleRuleTest, ALiveArchiveThatCannotRemoveAFileEndsAsTheSettlingWould) {
    LayLocal();
    FailingUnlink failing((Data() / Files[1]).string());
    {
        ScopedFileOps install(failing);
        Command("ABC", kTagArchive, false, mrYes);
    }
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text.substr(0, 29), "Fejl ved sletning af kundefil");
    EXPECT_EQ(Mark(), "ABC");
    EXPECT_TRUE(WholeIn(Archive()));
    EXPECT_TRUE(fs::exists(Data() / Files[1]));
    EXPECT_TRUE(ReadBack(LocalList(), "12345"));
    EXPECT_FALSE(fs::exists(Record()));
    // Nobody else can take it meanwhile.
    Command("XYZ", kTagFetch, true, mrYes);
    EXPECT_EQ(Mark(), "ABC");
}

// A data folder's identity that cannot be used (a line end of two characters, no final line
// feed, capital hex digits, empty, garbage, a folder, a pipe, a link to nothing, unreadable)
// stops no command: archive and fetch go through with nothing pending, the identity is left as
// it is; a command cut off there leaves a record that proves no folder, settled by choice.
TEST_F(SettleRuleTest, AnUnusableIdentityStopsNoCommand) {
    const std::string id = "DATAOMRAADE 0123456789abcdef0123456789abcdef";
    const char* kinds[] = {"crlf",   "no newline", "capital hex",   "empty",     "garbage",
                           "folder", "fifo",       "dangling link", "unreadable"};
    int commands = 0;
    for (const std::string kind : kinds) {
        SCOPED_TRACE(kind);
        UseBase("identity " + kind);
        const fs::path idFile = Data() / "DATAOMR.ID";
        if (kind == "crlf") Write(idFile, id + "\r\n");
        if (kind == "no newline") Write(idFile, id);
        if (kind == "capital hex") Write(idFile, "DATAOMRAADE 0123456789ABCDEF0123456789ABCDEF\n");
        if (kind == "empty") Write(idFile, "");
        if (kind == "garbage") Write(idFile, PatternBytes(45, 9));
        if (kind == "folder") fs::create_directories(idFile);
        if (kind == "fifo") {
            ASSERT_EQ(::mkfifo(idFile.c_str(), 0600), 0);
        }
        if (kind == "dangling link") fs::create_symlink(Data() / "ingen", idFile);
        if (kind == "unreadable") Write(idFile, id + "\n");
        const auto status = fs::symlink_status(idFile).type();
        LayLocal();
        FailingFileOps failing;
        failing.FailIdentity = kind == "unreadable";
        ScopedFileOps install(failing);
        Command("ABC", kTagArchive, false, mrYes);
        EXPECT_TRUE(ui.Messages.empty()) << ui.Texts().front();
        EXPECT_EQ(Mark(), "");
        EXPECT_TRUE(WholeIn(Archive()));
        Command("ABC", kTagFetch, false, mrYes);
        EXPECT_TRUE(ui.Messages.empty()) << ui.Texts().front();
        EXPECT_EQ(Mark(), "ABC");
        EXPECT_TRUE(WholeIn(Data()));
        EXPECT_EQ(fs::symlink_status(idFile).type(), status);
        commands += 2;
    }
    RecordProperty("commands", commands);

    // A command cut off beside an unusable identity: its settling is left to a choice, whose
    // default keeps the mark and whose Nej keeps the claim with the user of the folder's copy.
    int states = 0;
    for (int killAt = 1; killAt < 80 && states == 0; ++killAt) {
        UseBase("identity cut" + std::to_string(killAt));
        Write(Data() / "DATAOMR.ID", "");
        LayLocal();
        RunKilledAt(killAt, [&] { Core("ABC", kLocalList)->ArchiveCustomer("12345"); });
        if (Mark() != "@@@" || !WholeIn(Data())) continue;
        ++states;
        Command("ABC", kTagArchive, false, mrYes);
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_NE(ui.Messages[0].Text.find("kan ikke bevises at være det samme"),
                  std::string::npos);
        EXPECT_EQ(Mark(), "@@@");
        // Nej: the customer is ABC's as fetched with the folder's copy, and ABC's archive goes
        // on from there.
        Command("ABC", kTagArchive, false, mrNo);
        EXPECT_NE(Mark(), "@@@");
        EXPECT_TRUE(WholeIn(Data()) || WholeIn(Archive()));
    }
    EXPECT_EQ(states, 1);
}

// File calls on a data disk too full to make the folder's identity (the list, rewritten
// smaller as the customer leaves, still fits).
class FullDataDisk : public UnsyncedFileOps {
  public:
    explicit FullDataDisk(const std::string& data) : temp_(TempFilePrefix(data + "/DATAOMR.ID")) {}
    int OpenNew(const char* path, int flags, mode_t mode) override {
        if (std::string(path).rfind(temp_, 0) == 0) {
            errno = ENOSPC;
            return -1;
        }
        return UnsyncedFileOps::OpenNew(path, flags, mode);
    }

  private:
    std::string temp_;
};

// The first archive on a full data disk (where the identity cannot be made) goes through:
// archiving is how its user frees room.
TEST_F(SettleRuleTest, AFullDataDiskDoesNotStopTheFirstArchive) {
    LayLocal();
    FullDataDisk full(Data().string());
    {
        ScopedFileOps install(full);
        Command("ABC", kTagArchive, false, mrYes);
    }
    EXPECT_TRUE(ui.Messages.empty()) << ui.Texts().front();
    EXPECT_EQ(Mark(), "");
    EXPECT_TRUE(WholeIn(Archive()));
    EXPECT_FALSE(fs::exists(Data() / Files[1]));
    EXPECT_FALSE(fs::exists(Data() / "DATAOMR.ID"));
}

// Another program's identity lands between this command's first look and its making of one:
// the command takes that one, so a cut-off command of it is still proved (settled by itself).
class IdentityLandsMeanwhile : public StepFileOps {
  public:
    IdentityLandsMeanwhile(int step, std::string idFile)
        : StepFileOps(step, At::Kill), idFile_(std::move(idFile)) {}
    int Open(const char* path, int flags, mode_t mode) override {
        if (!landed_ && std::string(path) == idFile_) {
            landed_ = true;
            const int fd = ::open(idFile_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            const std::string text = "DATAOMRAADE 00112233445566778899aabbccddeeff\n";
            EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
            ::close(fd);
            errno = ENOENT;
            return -1;
        }
        return StepFileOps::Open(path, flags, mode);
    }

  private:
    std::string idFile_;
    bool landed_ = false;
};

TEST_F(SettleRuleTest, TwoFirstCommandsAtOnceShareTheOneIdentity) {
    int states = 0;
    for (int killAt = 1; killAt < 80; ++killAt) {
        SCOPED_TRACE("killed before step " + std::to_string(killAt));
        UseBase("race" + std::to_string(killAt));
        LayLocal();
        const pid_t pid = lyro::testing::ForkChild();
        if (pid == 0) {
            IdentityLandsMeanwhile ops(killAt, (Data() / "DATAOMR.ID").string());
            ScopedFileOps install(ops);
            Core("ABC", kLocalList)->ArchiveCustomer("12345");
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFSIGNALED(status)) break;
        if (Mark() != "@@@") continue;
        ++states;
        EXPECT_EQ(Read(Data() / "DATAOMR.ID"), "DATAOMRAADE 00112233445566778899aabbccddeeff\n");
        // Proved: the next archive settles without a question.
        Command("ABC", kTagArchive, false, mrYes);
        for (const std::string& t : ui.Texts())
            EXPECT_EQ(t.find("kan ikke bevises"), std::string::npos) << t;
        EXPECT_NE(Mark(), "@@@");
    }
    EXPECT_GT(states, 5);
}

// A way out chosen in a command that is then killed stands as its box said. E2E has fetched the
// customer and saved an edit; E2E's archive of it is cut off before its copy lands, and E2E's
// folder is then put back from a copy (so nothing proves it E2E's own). BBB's fetch, killed
// before each of its steps, asks whose the mark is and is answered Nej: the box (reported by the
// killed command before its answer took effect) frees the customer with the archive's version
// and names E2E's copy as left behind. Whatever step the kill came at, E2E's edit is in E2E's
// folder as it was and the archive's version is whole; where the customer left E2E's claim, that
// box was answered Nej first. (A round of the random rounds was once counted as handed away
// because a test that saw only its own process's boxes missed this choice.)
TEST_F(SettleTest, AWayOutChosenInACommandThatIsThenKilledStandsAsItsBoxSaid) {
    int archiveKill = 1;
    for (; archiveKill < 80; ++archiveKill) {
        RemoveTree(Root() / "archived");
        UseBase("archived");
        LayFiles(Archive());
        LayFiles(Data());
        WriteList(ArchiveList(), One(Entry("12345", "Hansen", "E2E")));
        WriteList(LocalList(), One(Entry("12345", "Hansen", "E2E")));
        ASSERT_TRUE(EditAndSave(Data()));
        ui.Script({mrYes});
        RunKilledAt(archiveKill, [&] { Core("E2E", kLocalList)->ArchiveCustomer("12345"); });
        ui.Answers.clear();
        if (Mark() == "@@@" && WholeIn(Archive())) break;
    }
    ASSERT_LT(archiveKill, 80);
    // E2E's folder put back from a copy under its path.
    CopyTree(Data(), Base() / "data.copy");
    RemoveTree(Data());
    fs::rename(Base() / "data.copy", Data());
    const fs::path state = Root() / "archived.state";
    CopyTree(Base(), state);

    int states = 0, handedOn = 0;
    for (int killAt = 1; killAt < 120; ++killAt) {
        SCOPED_TRACE("BBB's fetch killed before step " + std::to_string(killAt));
        RemoveTree(Base());
        CopyTree(state, Base());
        std::vector<GivenAnswer> given;
        ui.Answers.assign(6, mrNo);
        const bool killed = RunKilledAt(
            killAt, [&] { Core("BBB", kArchiveList, Base() / "dataBBB")->FetchCustomer("12345"); },
            &given);
        ui.Answers.clear();
        ++states;
        ASSERT_FALSE(given.empty());
        EXPECT_NE(given[0].Text.find("kan ikke bevises at være det samme"), std::string::npos)
            << given[0].Text;
        EXPECT_NE(given[0].Text.find("Vælger du Nej, frigives kunden i arkivet med arkivets "
                                     "udgave. Den udgave, E2E måtte have i dataområdet " +
                                     Data().string() +
                                     ", bliver ikke ændret, men hører ikke længere til kunden."),
                  std::string::npos)
            << given[0].Text;
        EXPECT_EQ(given[0].Answer, mrNo);
        EXPECT_TRUE(EditIn(Data()));
        EXPECT_TRUE(WholeIn(Archive()));
        if (fs::exists(Base() / "dataBBB" / Files[1])) {
            EXPECT_EQ(Read(Base() / "dataBBB" / Files[1]), Bytes[Files[1]]);
        }
        const std::string mark = Mark();
        if (mark != "@@@" && mark != "E2E") ++handedOn;
        if (!killed) {
            // Run to its end: BBB holds the archive's version.
            EXPECT_EQ(mark, "BBB");
            break;
        }
    }
    RemoveTree(state);
    RecordProperty("states", states);
    RecordProperty("handedOn", handedOn);
    EXPECT_GT(states, 5);
    // Killed after the way out took effect, before the fetch's own mark: the customer free.
    EXPECT_GT(handedOn, 2);
}

// Swaps what the data folder holds, all but its identity file, with what other holds: the
// folder and its identity file keep their device and inode numbers, as the data folder of
// another PC set up from the same disk image shows them.
void SwapDataFolder(const fs::path& data, const fs::path& other) {
    const fs::path between = other.string() + ".between";
    fs::create_directories(between);
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().filename() != "DATAOMR.ID")
            fs::rename(e.path(), between / e.path().filename());
    for (const auto& e : fs::directory_iterator(other))
        if (e.path().filename() != "DATAOMR.ID") fs::rename(e.path(), data / e.path().filename());
    for (const auto& e : fs::directory_iterator(between))
        fs::rename(e.path(), other / e.path().filename());
    fs::remove(between);
}

// PCs set up from one disk image: E2E's fetch (into a folder without the customer) or archive
// (of a customer only E2E's folder has) cut off before each step, then E2E's edit and Gem where
// E2E's folder has the customer. BBB's PC, set up from the image of E2E's folder as it was
// before the command (the folder and its identity file under the same path with the same
// device and inode numbers), runs each command with each answer: while the mark stands every
// command asks, naming E2E's folder as one it cannot prove, and Ja changes nothing (the clone's
// own copy stays); no answer loses a version. Back on E2E's PC, E2E's folder is proved: E2E's
// archive settles the mark by itself (or asks in doubt where E2E edited a fetched copy), and the
// edit ends in the archive or under E2E's claim, unless BBB took the customer over by the way
// out.
TEST_F(SettleTest, APCSetUpFromTheSameDiskImageIsNotTheCommandsFolder) {
    struct Kind {
        const char* name;
        bool fetch;
    };
    const auto somewhere = [&](const std::string& bytes) {
        for (const auto& e : fs::recursive_directory_iterator(Base()))
            if (e.is_regular_file() && fs::file_size(e.path()) == bytes.size() &&
                Read(e.path()) == bytes)
                return true;
        return false;
    };
    int states = 0, marked = 0, asked = 0, runs = 0, lost = 0, heldByTwo = 0, wayOuts = 0;
    for (const Kind kind : {Kind{"fetch", true}, Kind{"archive", false}}) {
        for (int killAt = 1; killAt < 120; ++killAt) {
            SCOPED_TRACE(std::string(kind.name) + " killed before step " + std::to_string(killAt));
            const std::string name = std::string("image ") + kind.name + std::to_string(killAt);
            RemoveTree(Root() / name);
            UseBase(name);
            if (kind.fetch) {
                LayInArchive();
            } else {
                LayLocal();
            }
            Write(Data() / "DATAOMR.ID", "DATAOMRAADE 00112233445566778899aabbccddeeff\n");
            // The image BBB's PC was set up from: E2E's folder before the command.
            const fs::path image = Base() / "image";
            CopyTree(Data(), image);
            fs::remove(image / "DATAOMR.ID");
            ui.Script({mrYes});
            const bool killed = RunKilledAt(killAt, [&] {
                if (kind.fetch) Core("E2E", kArchiveList)->FetchCustomer("12345");
                if (!kind.fetch) Core("E2E", kLocalList)->ArchiveCustomer("12345");
            });
            ui.Answers.clear();
            ++states;
            const bool stands = Mark() == "@@@";
            marked += stands;
            const std::string mark = Mark();
            const bool edited =
                (mark == "@@@" || mark == "E2E" || mark == "(none)") && EditAndSave(Data());
            // BBB's PC: the image under the same folder; E2E's folder aside in image.
            SwapDataFolder(Data(), image);
            std::map<std::string, std::string> clone;
            for (const std::string& f : Files)
                if (fs::exists(Data() / f)) clone[f] = Read(Data() / f);
            const fs::path saved = Root() / "image.saved";
            RemoveTree(saved);
            CopyTree(Base(), saved);
            for (const int tag : {kTagArchive, kTagFetch, kTagRelease, kTagDelete}) {
                for (const int answer : {mrYes, mrNo}) {
                    SCOPED_TRACE(std::to_string(tag) + (answer == mrYes ? " Ja" : " Nej"));
                    RemoveTree(Base());
                    CopyTree(saved, Base());
                    // The image stands under E2E's folder's numbers.
                    ReproveRecord();
                    ++runs;
                    Command("BBB", tag, false, answer);
                    if (stands) {
                        const bool unproved =
                            !ui.Messages.empty() &&
                            ui.Messages[0].Text.find("kan ikke bevises at være det samme") !=
                                std::string::npos;
                        EXPECT_TRUE(unproved)
                            << (ui.Messages.empty() ? "no box" : ui.Messages[0].Text);
                        asked += unproved;
                        if (answer == mrYes) {
                            EXPECT_EQ(Mark(), "@@@");
                            for (const std::string& f : Files) {
                                EXPECT_EQ(fs::exists(Data() / f), clone.count(f) == 1) << f;
                                if (clone.count(f) == 1 && fs::exists(Data() / f)) {
                                    EXPECT_EQ(Read(Data() / f), clone[f]) << f;
                                }
                            }
                        } else {
                            ++wayOuts;
                        }
                    }
                    // Back on E2E's PC: E2E's archive, every question answered Ja.
                    SwapDataFolder(Data(), image);
                    ReproveRecord();
                    Command("E2E", kTagArchive, false, mrYes);
                    if (stands && answer == mrYes) {
                        // E2E's folder is proved: settled by itself, or, where E2E edited a
                        // copy (which the record cannot tie to the fetch), asked in doubt.
                        if (!ui.Messages.empty()) {
                            EXPECT_EQ(ui.Messages[0].Text.find("kan ikke bevises"),
                                      std::string::npos);
                        }
                        if (!edited) {
                            EXPECT_NE(Mark(), "@@@");
                        }
                    }
                    // (BBB's Slet of a customer nobody holds deletes it, as asked.)
                    const bool deleted = tag == kTagDelete && answer == mrYes && !stands;
                    // (The edit is of the archive's 2009 version: it supersedes it.)
                    for (const std::string& f : Files) {
                        if (!deleted && !(edited && f == Files[1]) && !somewhere(Bytes[f])) {
                            ++lost;
                            ADD_FAILURE() << f << " lost";
                        }
                    }
                    if (edited && !somewhere(Edit)) {
                        ++lost;
                        ADD_FAILURE() << "the edit lost";
                    }
                    // The edit only in E2E's folder while the claim is another's (without a
                    // mark the image's copy is BBB's own to archive).
                    const std::string now = Mark();
                    if (stands && answer == mrYes && edited && !EditIn(Archive()) && now != "E2E" &&
                        now != "@@@") {
                        ++heldByTwo;
                        ADD_FAILURE() << "held by two: " << now;
                    }
                }
            }
            RemoveTree(saved);
            RemoveTree(Base());
            if (!killed) break;
        }
    }
    std::printf(
        "%d cut-off states, %d with the mark standing, %d commands of BBB: %d asked, %d ways "
        "out; %d versions lost, %d held by two\n",
        states, marked, runs, asked, wayOuts, lost, heldByTwo);
    EXPECT_GT(marked, 10);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(heldByTwo, 0);
}

// A file from elsewhere where a cut-off command left none: (a) E2E's fetch cut off before its
// 2009 copy landed, then that file appears in E2E's folder (XYZ saves a new customer of the
// number there, or an older copy is put back by hand); (b) E2E's archive cut off after its 2009
// copy landed and the local file was removed, then an older copy put back. The record cannot tie
// the file to the command: no settling takes it for the fetcher's work without a box, and no
// answer puts it over a version nothing proves superseded (that version is kept beside, named
// in the box). Each user's first command with each answer, then E2E's archive with the same
// answer: every version is kept (the archive's, the newest archived, and the file itself).
TEST_F(SettleTest, AFileFromElsewhereIsNeverTakenForTheCommandsWork) {
    struct Kind {
        const char* name;
        bool fetch;
        bool saved;  // saved with the local list's entry, as a Gem of a new customer does
    };
    const std::string foreign = PatternBytes(Bytes[Files[1]].size(), 91);
    const auto somewhere = [&](const std::string& bytes) {
        for (const auto& e : fs::recursive_directory_iterator(Base()))
            if (e.is_regular_file() && fs::file_size(e.path()) == bytes.size() &&
                Read(e.path()) == bytes)
                return true;
        return false;
    };
    struct First {
        const char* op;
        int tag;
        bool ownFolder;
    };
    const First firsts[] = {{"E2E", kTagFetch, false},
                            {"E2E", kTagArchive, false},
                            {"XYZ", kTagFetch, false},
                            {"BBB", kTagFetch, true},
                            {"E2E", kTagRelease, false}};
    int states = 0, runs = 0, silent = 0, lost = 0, keptInBox = 0;
    for (const Kind kind : {Kind{"fetch, a new customer saved", true, true},
                            Kind{"fetch, a copy put back", true, false},
                            Kind{"archive, a copy put back", false, false}}) {
        for (int killAt = 1; killAt < 120; ++killAt) {
            SCOPED_TRACE(std::string(kind.name) + ", killed before step " + std::to_string(killAt));
            RemoveTree(Root() / "elsewhere");
            UseBase("elsewhere");
            if (kind.fetch) {
                LayInArchive();
            } else {
                LayLocal();
            }
            ui.Script({mrYes});
            const bool killed = RunKilledAt(killAt, [&] {
                if (kind.fetch) Core("E2E", kArchiveList)->FetchCustomer("12345");
                if (!kind.fetch) Core("E2E", kLocalList)->ArchiveCustomer("12345");
            });
            ui.Answers.clear();
            if (!killed) break;
            const bool archiveLanded =
                fs::exists(Archive() / Files[1]) && Read(Archive() / Files[1]) == Bytes[Files[1]];
            if (Mark() != "@@@" || fs::exists(Data() / Files[1]) || (!kind.fetch && !archiveLanded))
                continue;
            ++states;
            Write(Data() / Files[1], foreign);
            if (kind.saved) {
                EXPECT_TRUE(Core("XYZ", kLocalList)->UpdateCustomer(*Entry("12345", "Hansen")));
            }
            const fs::path saved = Root() / "elsewhere.saved";
            RemoveTree(saved);
            CopyTree(Base(), saved);
            for (const First& first : firsts) {
                for (const int answer : {mrYes, mrNo}) {
                    SCOPED_TRACE(std::string(first.op) + " " + std::to_string(first.tag) +
                                 (answer == mrYes ? " Ja" : " Nej"));
                    RemoveTree(Base());
                    CopyTree(saved, Base());
                    ReproveRecord();
                    ++runs;
                    Command(first.op, first.tag, first.ownFolder, answer);
                    // (a): a fetch is finished for the fetcher only through its box.
                    if (kind.fetch && ui.Messages.empty() && Mark() != "@@@") {
                        ++silent;
                        ADD_FAILURE() << "settled without a box: " << Mark();
                    }
                    Command("E2E", kTagArchive, false, answer);
                    for (const ShownMessage& m : ui.Messages)
                        keptInBox +=
                            m.Text.find("Arkivets udgave gemmes også som") != std::string::npos;
                    // The archive's version gives way only to a version of its own.
                    for (const std::string& f : Files) {
                        if (!somewhere(Bytes[f])) {
                            ++lost;
                            ADD_FAILURE() << f << " lost";
                        }
                    }
                    if (!somewhere(foreign)) {
                        ++lost;
                        ADD_FAILURE() << "the file from elsewhere lost";
                    }
                }
            }
            RemoveTree(saved);
        }
    }
    std::printf(
        "%d cut-off states with a file from elsewhere, %d runs: %d settled without a box, %d "
        "archive versions kept and named; %d versions lost\n",
        states, runs, silent, keptInBox, lost);
    EXPECT_GT(states, 5);
    EXPECT_EQ(silent, 0);
    EXPECT_EQ(lost, 0);
}

// Opening a customer whose fetch was cut off after its copies landed settles it first, with no
// box: the fetch is finished for its fetcher, so an edit after the open is no doubt. Only a
// customer whose mark stands or whose record lies beside the command's lock is looked at.
TEST_F(SettleRuleTest, OpeningACustomerSettlesItsUnfinishedCommandFirst) {
    int landed = 0;
    ForEachCutOff(
        "open", [&] { LayInArchive(); }, [&] { E2EFetch(); },
        [&] { return Mark() == "@@@" && WholeIn(Data()); },
        [&] {
            ++landed;
            EXPECT_TRUE(
                ListCommandUnfinished(Archive().string(), (Archive() / "2009").string(), "12345"));
            ui.Messages.clear();
            EXPECT_TRUE(Core("E2E", kLocalList)->SettleBeforeOpen("12345"));
            EXPECT_TRUE(ui.Messages.empty()) << ui.Texts().front();
            EXPECT_EQ(Mark(), "E2E");
            EXPECT_FALSE(fs::exists(Record()));
            EXPECT_FALSE(
                ListCommandUnfinished(Archive().string(), (Archive() / "2009").string(), "12345"));
            // The edit, then E2E's archive: no box but the question of its own, no copy kept.
            EditAndSave(Data());
            Command("E2E", kTagArchive, false, mrYes);
            EXPECT_EQ(ui.Texts().size(), 1u);
            EXPECT_EQ(ui.Texts()[0].find("Arkivets udgave gemmes også som"), std::string::npos);
            EXPECT_TRUE(EditIn(Archive()));
            EXPECT_EQ(Mark(), "");
        });
    EXPECT_GT(landed, 0);
}

// Random rounds: from a random start (the customer free in the archive; fetched by E2E and
// edited; new and only in E2E's data folder), commands by E2E, XYZ (in E2E's folder) and BBB (a
// folder of its own) with random answers, each at random cut off at a step, given an
// input-output error at a write step, at a read of a customer file or record, or at a folder's
// listing, and E2E's edits (half of them of the same length) saved where E2E's folder has the
// customer; now and then E2E's folder is put back from a copy or BBB's PC is gone. After every
// command: no file torn, E2E's newest edit in E2E's folder or the archive, and while the archive
// has an older copy the claim of the folder's users (E2E, XYZ) stands unless a box's way out was
// chosen (a killed command's boxes count: each is reported before its answer takes effect); the
// archive's versions never lost; no archive file without its entry. At the end of a round E2E's
// next command leaves no mark "@@@". The counts are reported. LYRO_SETTLE_ROUNDS asks for more
// rounds.
TEST_F(SettleTest, RandomRoundsWithKillsAndErrors) {
    std::mt19937 random(20091231);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::vector<std::string> users = {"E2E", "XYZ", "BBB"};
    const std::vector<int> tags = {kTagArchive, kTagFetch, kTagRelease};
    int rounds = 0, commands = 0, kills = 0, errors = 0, readErrors = 0, listingErrors = 0,
        edits = 0, sameLength = 0, copied = 0, gone = 0, waysOut = 0, lost = 0, handedAway = 0,
        leftByChoice = 0, torn = 0, stray = 0, marksLeft = 0, clones = 0, elsewhere = 0,
        putBack = 0;
    // LYRO_SETTLE_ROUNDS asks for more rounds than the 240 of a test run.
    int wanted = 240;
    if (const char* more = std::getenv("LYRO_SETTLE_ROUNDS"); more && std::atoi(more) > 0)
        wanted = std::atoi(more);
    while (rounds < wanted) {
        ++rounds;
        SCOPED_TRACE("round " + std::to_string(rounds));
        RemoveTree(Root() / "random");
        UseBase("random");
        std::vector<std::string> versions;  // every version of the 2009 file E2E saved
        bool choseWayOut = false;           // a way out that leaves a copy behind was taken
        const int start = pick(3);
        std::string story = "start " + std::to_string(start);
        if (start < 2) {
            LayFiles(Archive());
        }
        if (start == 0) WriteList(ArchiveList(), One(Entry("12345", "Hansen")));
        if (start == 1) WriteList(ArchiveList(), One(Entry("12345", "Hansen", "E2E")));
        if (start >= 1) {
            LayFiles(Data());
            WriteList(LocalList(), One(Entry("12345", "Hansen", start == 1 ? "E2E" : "")));
        }
        if (start == 1) {
            versions.push_back(PatternBytes(6000, 200));
            Write(Data() / Files[1], versions.back());
            ++edits;
        }
        // The image another PC was set up from: E2E's folder before it had customers, with its
        // identity (the folder and its identity file keep their numbers on the clone:
        // SwapDataFolder). (A clone that has the customer too may act on that copy as its own.)
        Write(Data() / "DATAOMR.ID", "DATAOMRAADE 00112233445566778899aabbccddeeff\n");
        const fs::path image = Base() / "image";
        fs::create_directories(image);
        // The files from elsewhere (new customers of the number saved in E2E's folder) that no
        // edit of E2E's has superseded, and every one ever made.
        std::vector<std::string> foreign, everForeign;
        const auto anywhere = [&](const std::string& bytes) {
            for (const fs::path& root : {Data(), Archive(), Base() / "dataBBB"}) {
                std::error_code ec;
                for (const auto& e : fs::recursive_directory_iterator(root, ec))
                    if (e.is_regular_file() && fs::file_size(e.path()) == bytes.size() &&
                        Read(e.path()) == bytes)
                        return true;
            }
            return false;
        };
        const auto check = [&] {
            // Every customer file anywhere is one whole version.
            for (const fs::path& root : {Data(), Archive(), Base() / "dataBBB"}) {
                for (const std::string& f : Files) {
                    if (!fs::exists(root / f)) continue;
                    const std::string bytes = Read(root / f);
                    if (bytes != Bytes[f] &&
                        std::find(versions.begin(), versions.end(), bytes) == versions.end() &&
                        std::find(everForeign.begin(), everForeign.end(), bytes) ==
                            everForeign.end())
                        ++torn;
                }
            }
            const auto in = [&](const fs::path& root, const std::string& f,
                                const std::string& bytes) {
                if (fs::exists(root / f) && Read(root / f) == bytes) return true;
                // Or kept beside it, dated, when it had to give way.
                std::error_code ec;
                const std::string kept = "." + fs::path(f).filename().string() + ".";
                for (const auto& e : fs::directory_iterator((root / f).parent_path(), ec))
                    if (e.path().filename().string().rfind(kept, 0) == 0 && Read(e.path()) == bytes)
                        return true;
                return false;
            };
            if (!versions.empty()) {
                const std::string& newest = versions.back();
                if (!in(Data(), Files[1], newest) && !in(Archive(), Files[1], newest)) {
                    ++lost;
                    ADD_FAILURE() << "the newest version lost: " << story;
                }
                // An older copy in the archive stands under the claim of the folder's users.
                const std::string mark = Mark();
                if (fs::exists(Archive() / Files[1]) && !in(Archive(), Files[1], newest) &&
                    mark != "E2E" && mark != "XYZ" && mark != "@@@") {
                    // Only a way out the user chose, which names the copy it leaves behind,
                    // may do that.
                    if (choseWayOut) {
                        ++leftByChoice;
                    } else {
                        ++handedAway;
                        ADD_FAILURE() << "handed away: " << story;
                    }
                }
            }
            for (const std::string& f : Files) {
                if (f == Files[1] && !versions.empty()) continue;
                if (!in(Data(), f, Bytes[f]) && !in(Archive(), f, Bytes[f])) {
                    ++lost;
                    ADD_FAILURE() << f << " lost: " << story;
                }
            }
            for (const std::string& bytes : foreign) {
                if (!anywhere(bytes)) {
                    ++lost;
                    ADD_FAILURE() << "a file from elsewhere lost: " << story;
                }
            }
            bool anyArchived = false;
            for (const std::string& f : Files)
                anyArchived = anyArchived || fs::exists(Archive() / f);
            if (anyArchived && !ReadBack(ArchiveList(), "12345")) ++stray;
        };
        const int steps = 3 + pick(3);
        for (int step = 0; step < steps; ++step) {
            std::string op = users[static_cast<std::size_t>(pick(3))];
            const int tag = tags[static_cast<std::size_t>(pick(3))];
            // E2E's own release gives the claim away on purpose: E2E archives instead.
            const bool release = op == "E2E" && tag == kTagRelease;
            const int answer = pick(2) == 0 ? mrYes : mrNo;
            const int fault = pick(10);
            // Now and then BBB works on a PC set up from the image of E2E's folder: its data
            // folder under the same path, with the same numbers.
            const bool onClone = op == "BBB" && pick(4) == 0;
            const auto command = [&] {
                Command(op, release ? kTagArchive : tag, op == "BBB" && !onClone, answer);
            };
            ++commands;
            const std::string markBefore = Mark();
            // Now and then E2E's folder is put back from a copy (a restore, an image) under
            // its path, or BBB's PC is gone for good.
            if (pick(12) == 0) {
                story += "; E2E's folder copied";
                ++copied;
                CopyTree(Data(), Base() / "data.copy");
                RemoveTree(Data());
                fs::rename(Base() / "data.copy", Data());
            }
            if (pick(12) == 0 && fs::exists(Base() / "dataBBB")) {
                story += "; BBB's PC gone";
                ++gone;
                RemoveTree(Base() / "dataBBB");
            }
            // Now and then a file from elsewhere lands where E2E's folder has none: XYZ saves a
            // new customer of the number there, or an older copy is put back by hand.
            if (pick(8) == 0 && !fs::exists(Data() / Files[1])) {
                if (pick(2) == 0) {
                    story += "; XYZ saves a new customer";
                    ++elsewhere;
                    foreign.push_back(PatternBytes(5000 + everForeign.size(),
                                                   400 + static_cast<int>(everForeign.size())));
                    everForeign.push_back(foreign.back());
                    Write(Data() / Files[1], foreign.back());
                    EXPECT_TRUE(Core("XYZ", kLocalList)->UpdateCustomer(*Entry("12345", "Hansen")));
                } else {
                    story += "; an older copy put back";
                    ++putBack;
                    Write(Data() / Files[1],
                          versions.size() < 2 ? Bytes[Files[1]]
                                              : versions[static_cast<std::size_t>(
                                                    pick(static_cast<int>(versions.size()) - 1))]);
                }
            }
            if (onClone) {
                story += "; on the image's PC";
                ++clones;
                SwapDataFolder(Data(), image);
            }
            // Every box the command showed and its answer, a killed command's included: a way
            // out chosen before the kill stands.
            std::vector<GivenAnswer> given;
            if (fault < 4) {
                kills += RunKilledAt(1 + pick(30), command, &given);
            } else {
                AnswerReport report(ui, [&](const GivenAnswer& a) { given.push_back(a); });
                if (fault < 6) {
                    StepFileOps failing(1 + pick(24), StepFileOps::At::Fail);
                    {
                        ScopedFileOps install(failing);
                        command();
                    }
                    errors += failing.Failed();
                } else if (fault < 8) {
                    const ReadFaults::Of of =
                        fault == 6 ? ReadFaults::Of::Read : ReadFaults::Of::Listing;
                    ReadFaults failing(of, 1 + pick(of == ReadFaults::Of::Read ? 4 : 6),
                                       pick(2) == 0);
                    {
                        ScopedFileOps install(failing);
                        command();
                    }
                    (of == ReadFaults::Of::Read ? readErrors : listingErrors) += failing.Failed();
                } else {
                    UnsyncedFileOps unsynced;
                    ScopedFileOps install(unsynced);
                    command();
                }
            }
            if (onClone) SwapDataFolder(Data(), image);
            story += "; " + op + " " + std::to_string(tag) + (answer == mrYes ? " Ja" : " Nej") +
                     " fault " + std::to_string(fault) + " -> " + Mark();
            // A way out that hands the customer on beside a copy it names.
            for (const GivenAnswer& a : given) {
                if (a.Answer == mrNo &&
                    (a.Text.find("kan ikke bevises at være det samme") != std::string::npos ||
                     a.Text.find("det kan ikke ses, hvem den var for") != std::string::npos)) {
                    story += " (way out)";
                    choseWayOut = true;
                    ++waysOut;
                }
            }
            // The fetcher's own release, asked whether a file it cannot tie to its cut-off
            // fetch is an edit, frees the customer on Nej, as the box says, and leaves that file
            // in its data folder, untouched.
            for (const GivenAnswer& a : given) {
                if (tag == kTagRelease && !release && a.Answer == mrNo &&
                    a.Text.find("frigives kunden i arkivet, når den er hentet færdig") !=
                        std::string::npos) {
                    story += " (way out)";
                    choseWayOut = true;
                    ++waysOut;
                }
            }
            // A release by its holder leaves the local copy behind on purpose.
            if (tag == kTagRelease && !release && markBefore == op && Mark().empty())
                choseWayOut = true;
            check();
            // E2E works on the customer while E2E's folder has it (marked, unless the mark's
            // record names another folder, or fetched by one of the folder's users).
            const std::string mark = Mark();
            bool othersMark = false;
            if (mark == "@@@" && fs::is_regular_file(Record())) {
                std::istringstream in(Read(Record()));
                std::string line;
                for (int i = 0; i < 4 && std::getline(in, line); ++i) {
                }
                othersMark = !line.empty() && fs::path(line) != Data();
            }
            if ((mark == "E2E" || mark == "XYZ" || (mark == "@@@" && !othersMark)) &&
                fs::exists(Data() / Files[1]) && pick(3) == 0) {
                story += "; edit";
                // Every other edit keeps the file's length: only its bytes tell it apart.
                const bool same = pick(2) == 0;
                sameLength += same;
                // The edit supersedes the file it was made of.
                const std::string was = Read(Data() / Files[1]);
                foreign.erase(std::remove(foreign.begin(), foreign.end(), was), foreign.end());
                versions.push_back(
                    PatternBytes(same ? Bytes[Files[1]].size()
                                      : 6000 + static_cast<std::size_t>(versions.size()),
                                 201 + static_cast<int>(versions.size())));
                Write(Data() / Files[1], versions.back());
                EXPECT_TRUE(Core("E2E", kLocalList)->UpdateCustomer(*Entry("12345", "Hansen")));
                ++edits;
                check();
            }
        }
        // E2E's next command settles whatever mark is left.
        {
            UnsyncedFileOps unsynced;
            ScopedFileOps install(unsynced);
            Command("E2E", kTagFetch, false, mrNo);
        }
        check();
        marksLeft += Mark() == "@@@";
    }
    std::printf(
        "%d rounds, %d commands, %d killed, %d write errors, %d read errors, %d listing errors, "
        "%d edits saved (%d of the same length), %d data folders copied, %d PCs gone, %d ways "
        "out taken, %d commands on a PC set up from the image, %d new customers saved and %d older "
        "copies put back where a command left none: %d versions lost, %d handed away, %d left "
        "behind by an explicit choice, %d torn files, %d archive files without entry, %d marks "
        "left\n",
        rounds, commands, kills, errors, readErrors, listingErrors, edits, sameLength, copied, gone,
        waysOut, clones, elsewhere, putBack, lost, handedAway, leftByChoice, torn, stray,
        marksLeft);
    RecordProperty("rounds", rounds);
    RecordProperty("kills", kills);
    RecordProperty("errors", errors);
    RecordProperty("readErrors", readErrors);
    RecordProperty("listingErrors", listingErrors);
    RecordProperty("copied", copied);
    RecordProperty("gone", gone);
    RecordProperty("clones", clones);
    RecordProperty("elsewhere", elsewhere);
    RecordProperty("putBack", putBack);
    EXPECT_GT(clones, 5);
    EXPECT_GT(elsewhere + putBack, 5);
    EXPECT_GT(sameLength, 10);
    EXPECT_GT(copied, 10);
    EXPECT_GT(gone, 5);
    EXPECT_GT(kills, 20);
    EXPECT_GT(errors, 10);
    EXPECT_GT(readErrors, 10);
    EXPECT_GT(listingErrors, 10);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(handedAway, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(stray, 0);
    EXPECT_EQ(marksLeft, 0);
}

// The kept-copy chooser of the customer list: records what it offered and gives the scripted
// choice.
class ScriptedKeptChooser : public KeptCopyChooser {
  public:
    std::optional<int> Choose(const std::string& caption, const std::string&,
                              const std::vector<std::string>& items) override {
        Caption = caption;
        Items = items;
        return Choice;
    }
    std::string Caption;
    std::vector<std::string> Items;
    std::optional<int> Choice;
};

// A file a command's rename replaces next is kept under a second name of its bytes, not copied:
// the rename leaves the kept name the only one of the old bytes. Where the file system makes no
// link (refused, another disk) the kept copy is a checked copy, and the file a symbolic link
// leads to is copied, never the link. Either way the same bytes are kept once, and every
// version stays.
TEST_F(ArchiveTest, AFileGivingWayIsKeptUnderASecondNameOrACopy) {
    struct Row {
        const char* name;
        int linkErrno;
        bool symlink;
        bool linked;
    };
    const Row rows[] = {{"links made", 0, false, true},
                        {"links refused", EPERM, false, false},
                        {"another disk", EXDEV, false, false},
                        {"a symbolic link", 0, true, false}};
    const double t1 = EncodeOleDate(2009, 5, 14, 9, 7, 30);
    const double t2 = EncodeOleDate(2009, 5, 15, 10, 0, 0);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        RemoveTree(Data());
        const fs::path file = Data() / "2009" / "12345.9D1";
        const fs::path real = r.symlink ? Data() / "andet" / "12345.9D1" : file;
        Write(real, "udgave A");
        fs::create_directories(file.parent_path());
        if (r.symlink) fs::create_symlink("../andet/12345.9D1", file);
        lyro::testing::CountingOps ops;
        ops.linkErrno = r.linkErrno;
        ScopedFileOps install(ops);
        const std::string k1 = KeepGivingWay(file.string(), t1, "");
        ASSERT_EQ(k1, (Data() / "2009" / ".12345.9D1.20090514-090730.bevaret").string());
        EXPECT_FALSE(fs::is_symlink(k1));
        EXPECT_EQ(Read(k1), "udgave A");
        EXPECT_EQ(fs::equivalent(k1, real), r.linked);
        EXPECT_EQ(ops.links, r.symlink ? 0 : 1);
        // The same bytes, their fingerprint known: kept already.
        EXPECT_EQ(KeepGivingWay(file.string(), t2, FileFingerprint(file.string())), k1);
        // The command's copy renamed over the file (over the file a link leads to).
        Write(real.string() + ".ny", "udgave B");
        fs::rename(real.string() + ".ny", real);
        EXPECT_EQ(Read(k1), "udgave A");
        EXPECT_EQ(fs::hard_link_count(k1), 1u);
        const std::string k2 = KeepGivingWay(file.string(), t2, "");
        EXPECT_EQ(k2, (Data() / "2009" / ".12345.9D1.20090515-100000.bevaret").string());
        EXPECT_EQ(Read(k2), "udgave B");
        Write(real.string() + ".ny", "udgave C");
        fs::rename(real.string() + ".ny", real);
        EXPECT_EQ(Read(k1), "udgave A");
        EXPECT_EQ(Read(k2), "udgave B");
        EXPECT_EQ(Read(file), "udgave C");
    }
}

// A copy that must give way is kept once per content: the same bytes at a later moment are
// not kept again, other bytes get a copy of their own. The customer's copies are found (and a
// customer file, or another customer's copy, is none), and the menu's "Bevarede kopier..."
// brings the chosen one back through the checked copy, the file in its place kept first unless
// it is kept already. (Before, every moment kept a copy of its own, and nothing in the program
// showed or brought one back.)
TEST_F(ArchiveTest, KeptCopiesAreKeptOncePerContentFoundAndBroughtBack) {
    const fs::path file = Data() / "2009" / "12345.9D1";
    Write(file, "udgave A");
    Write(Data() / "2009" / "12345.9D2", "andet løbenummer");
    Write(Data() / "2009" / ".11111.9D1.20090101-120000.bevaret", "en anden kunde");
    WriteList(LocalList(), One(Entry("12345", "Hansen")));
    const double t1 = EncodeOleDate(2009, 5, 14, 9, 7, 30);
    const double t2 = EncodeOleDate(2009, 5, 15, 10, 0, 0);
    const std::string k1 = KeepBeside(file.string(), t1);
    EXPECT_EQ(k1, (Data() / "2009" / ".12345.9D1.20090514-090730.bevaret").string());
    EXPECT_EQ(KeepBeside(file.string(), t2), k1);  // the same bytes, kept already
    Write(file, "udgave B");
    const std::string k2 = KeepBeside(file.string(), t2);
    EXPECT_EQ(k2, (Data() / "2009" / ".12345.9D1.20090515-100000.bevaret").string());
    EXPECT_EQ(KeepBeside(file.string(), t2), k2);
    Write(file, "udgave C");
    // Other bytes of the same moment get a numbered name.
    const std::string k3 = KeepBeside(file.string(), t2);
    EXPECT_EQ(k3, k2 + ".2");
    EXPECT_EQ(Read(k1), "udgave A");
    EXPECT_EQ(Read(k2), "udgave B");
    EXPECT_EQ(KeptOriginalName(FileNamePart(k3)), "12345.9D1");
    EXPECT_TRUE(IsKeptCopy(k3));
    EXPECT_FALSE(IsKeptCopy(file.string()));
    EXPECT_FALSE(IsKeptCopy((Data() / "2009" / ".12345.9D1.2009-bevaret").string()));
    std::vector<KeptCopy> copies;
    ASSERT_FALSE(KeptCopiesOf(Data().string(), "12345", copies).Failed());
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0].Path, k1);
    EXPECT_EQ(copies[0].Original, file.string());
    EXPECT_EQ(copies[0].When, t1);

    // Brought back from the list's menu: the current file (C) is kept first.
    ScriptedKeptChooser chooser;
    ScopedPort<KeptCopyChooser> installChooser(&chooser);
    chooser.Choice = 0;
    auto core = Core("ABC", kLocalList);
    ui.Messages.clear();
    ui.Script({mrYes});
    core->ShowKeptCopies(0);
    ui.Answers.clear();
    EXPECT_EQ(chooser.Caption, "Bevarede kopier af kunde 12345");
    EXPECT_EQ(chooser.Items,
              (std::vector<std::string>{"12345.9D1, bevaret d. 14-05-2009 kl. 09:07:30",
                                        "12345.9D1, bevaret d. 15-05-2009 kl. 10:00:00",
                                        "12345.9D1, bevaret d. 15-05-2009 kl. 10:00:00"}));
    EXPECT_EQ(Read(file), "udgave A");
    EXPECT_EQ(Read(k3), "udgave C");
    ASSERT_EQ(ui.Messages.size(), 2u);
    EXPECT_EQ(ui.Messages[0].Text, "Skal den bevarede kopi " + k1 + " lægges tilbage som " +
                                       file.string() +
                                       "?\rKundens nuværende fil bevares først som " + k3 + ".");
    EXPECT_EQ(ui.Messages[1].Text, "Filen " + file.string() +
                                       " er lagt tilbage fra den bevarede kopi " + k1 +
                                       ".\rDen hidtidige udgave er bevaret som " + k3 + ".");
    // Nej changes nothing; a customer open elsewhere is not changed under its user.
    ui.Messages.clear();
    ui.Script({mrNo});
    EXPECT_FALSE(core->RestoreKept("12345", k2));
    EXPECT_EQ(Read(file), "udgave A");
    {
        lyro::testing::OtherProgramLock other((Data() / "2009" / "12345.LCK").string(), "KLM");
        ui.Messages.clear();
        EXPECT_FALSE(core->RestoreKept("12345", k2));
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_EQ(ui.Messages[0].Text, "Den bevarede kopi " + k2 +
                                           " kan ikke lægges tilbage.\rKunden er åbnet af KLM."
                                           "\rIntet er ændret.");
    }
    EXPECT_EQ(Read(file), "udgave A");
    // No copy of A is made again: it is kept as k1.
    copies.clear();
    ASSERT_FALSE(KeptCopiesOf(Data().string(), "12345", copies).Failed());
    EXPECT_EQ(copies.size(), 3u);
    // A customer with none is told so.
    WriteList(LocalList(), One(Entry("22222", "Jensen")));
    core = Core("ABC", kLocalList);
    ui.Messages.clear();
    core->ShowKeptCopies(0);
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Kunde ID 22222 har ingen bevarede kopier i " +
                                                    Data().string() + "."}));
}

// Five fetches answered Ja over the same local copy, each after a release, keep that copy once.
// (Before, each kept a copy of its own.)
TEST_F(CutOffTest, RepeatedFetchesOverTheSameContentKeepOneCopy) {
    LayInArchive();
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        Write(Data() / Files[1], "gammel lokal");
        ui.Script({mrYes});
        Core("ABC", kArchiveList)->FetchCustomer("12345");
        ui.Answers.clear();
        EXPECT_TRUE(WholeIn(Data()));
        Core("ABC", kArchiveList)->ReleaseCustomer("12345");
        EXPECT_EQ(Mark(), "");
        clock.AdvanceSeconds(90);
    }
    std::vector<KeptCopy> copies;
    ASSERT_FALSE(KeptCopiesOf(Data().string(), "12345", copies).Failed());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Read(copies[0].Path), "gammel lokal");
}

// "Slet" names the customer's kept copies in its question and removes them with the customer,
// in its own folder only: a local delete those of the data folder, one in the archive the
// archive's; a delete of the current year those of the files it deletes. (Before, they stayed,
// hidden whole customer files nothing showed or removed.)
TEST_F(ArchiveTest, SletNamesAndRemovesTheCustomersKeptCopies) {
    for (const fs::path& root : {Data(), Archive()}) {
        Write(root / "2008" / "12345.8D1", "otte");
        Write(root / "2009" / "12345.9D1", "ni");
    }
    const std::string local08 = Write(Data() / "2008" / ".12345.8D1.20090101-120000.bevaret", "a");
    const std::string local09 = Write(Data() / "2009" / ".12345.9D1.20090102-120000.bevaret", "b");
    const std::string archive09 =
        Write(Archive() / "2009" / ".12345.9D1.20090103-120000.bevaret", "c");
    const std::string other = Write(Data() / "2009" / ".11111.9D1.20090103-120000.bevaret", "d");
    WriteList(LocalList(), One(Entry("12345", "Hansen")));
    WriteList(ArchiveList(), One(Entry("12345", "Hansen")));

    // The current year, locally: the 2009 copy goes with 12345.9D1, the 2008 one stays.
    dialog.Choice = kDeleteCurrentYear;
    ui.Messages.clear();
    ui.Script({mrYes});
    bool all = false;
    Core("ABC", kLocalList)->DeleteCustomer("12345", false, all, kDeleteAsk);
    ui.Answers.clear();
    ASSERT_FALSE(ui.Messages.empty());
    EXPECT_EQ(ui.Messages[0].Text,
              "Ønsker du at slette kunde \"Hansen\"?\r(Dette vil slette kundefilen i LY:Zira "
              "2009 og LY:Duderuvavo 2009)\rKundens bevarede kopi " +
                  local09 + " slettes også.");
    EXPECT_FALSE(fs::exists(local09));
    EXPECT_TRUE(fs::exists(local08));

    // All years, locally: the rest of the data folder's copies go; the archive's stay.
    dialog.Choice = kDeleteAllYears;
    ui.Messages.clear();
    ui.Script({mrYes});
    Core("ABC", kLocalList)->DeleteCustomer("12345", false, all, kDeleteAsk);
    ui.Answers.clear();
    ASSERT_FALSE(ui.Messages.empty());
    EXPECT_NE(ui.Messages[0].Text.find("\rKundens bevarede kopi " + local08 + " slettes også."),
              std::string::npos)
        << ui.Messages[0].Text;
    EXPECT_FALSE(fs::exists(local08));
    EXPECT_FALSE(ReadBack(LocalList(), "12345"));
    EXPECT_TRUE(fs::exists(archive09));
    EXPECT_TRUE(fs::exists(other));

    // In the archive: named, and gone with the customer.
    ui.Messages.clear();
    ui.Script({mrYes, mrYes});
    Core("ABC", kArchiveList)->DeleteCustomer("12345", false, all, kDeleteAsk);
    ui.Answers.clear();
    ASSERT_GE(ui.Messages.size(), 3u);
    EXPECT_NE(ui.Messages[0].Text.find("Kundens bevarede kopi " + archive09 + " slettes også."),
              std::string::npos)
        << ui.Messages[0].Text;
    EXPECT_EQ(ui.Messages[1].Text, "Dette vil slette kunden PERMANENT fra arkivet. Fortsæt?");
    EXPECT_EQ(ui.Messages.back().Text, "Hansen er nu slettet!");
    EXPECT_FALSE(fs::exists(archive09));
    EXPECT_FALSE(fs::exists(Archive() / "2009" / "12345.9D1"));
    EXPECT_FALSE(ReadBack(ArchiveList(), "12345"));
    EXPECT_FALSE(fs::exists(Archive() / "2009" / "12345.MRK"));
    EXPECT_TRUE(fs::exists(other));
}

// A file an earlier edition's Slet set aside and never settled (".12345.9D1.slettes") holds a
// customer's version: it is a kept copy like the others, refused at the open, listed to be
// brought back, and removed with its customer, never a customer of its own.
TEST_F(ArchiveTest, AFileSetAsideByAnEarlierEditionIsAKeptCopy) {
    Write(Data() / "2009" / "12345.9D1", "ni");
    const std::string aside = Write(Data() / "2009" / ".12345.9D1.slettes", "sat til side");
    Write(Data() / "2009" / ".11111.9D1.slettes", "en anden kunde");
    WriteList(LocalList(), One(Entry("12345", "Hansen")));
    EXPECT_TRUE(IsKeptCopy(aside));
    EXPECT_EQ(KeptOriginalName(".12345.9D1.slettes"), "12345.9D1");
    EXPECT_EQ(KeptOriginalName(".slettes"), "");
    std::vector<KeptCopy> copies;
    ASSERT_FALSE(KeptCopiesOf(Data().string(), "12345", copies).Failed());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].Path, aside);
    EXPECT_EQ(copies[0].Original, (Data() / "2009" / "12345.9D1").string());
    EXPECT_EQ(copies[0].When, 0);

    dialog.Choice = kDeleteAllYears;
    ui.Script({mrYes});
    bool all = false;
    Core("ABC", kLocalList)->DeleteCustomer("12345", false, all, kDeleteAsk);
    ASSERT_FALSE(ui.Messages.empty());
    EXPECT_NE(ui.Messages[0].Text.find("\rKundens bevarede kopi " + aside + " slettes også."),
              std::string::npos)
        << ui.Messages[0].Text;
    EXPECT_FALSE(fs::exists(aside));
    EXPECT_TRUE(fs::exists(Data() / "2009" / ".11111.9D1.slettes"));
}

TEST(ArchiveRules, YearFoldersAndTexts) {
    const std::pair<const char*, int> folders[] = {
        {"/data/2009", 2009},     {"/data/2009/", 2009},
        {" /data/1980 ", 1980},   {"/data/2100", 2100},
        {"/data/1979", -1},       {"/data/2101", -1},
        {"/data/20x9", -1},       {"/data", -1},
        {"C:\\LY\\2008\\", 2008}, {"", -1},
    };
    for (const auto& [folder, year] : folders) EXPECT_EQ(YearOfFolder(folder), year) << folder;
    EXPECT_EQ(DeleteChoiceText(kDeleteCurrentYear, DeleteYearText("2009", false)),
              "Dette vil slette kundefilen i LY:Zira 09 og LY:Duderuvavo 09");
    EXPECT_EQ(DeleteChoiceText(kDeleteRunNumbers, DeleteYearText("2009", true)),
              "Dette vil slette løbenummeret i LY:Zira 2009 og LY:Duderuvavo 2009");
    EXPECT_EQ(FillQuestion("%s og %s", {"a"}), "a og ");
}

// A list or a local customer file whose status call fails (a broken disk, a share that lost it)
// is neither an empty list nor a missing file: each list command that meets it stops naming the
// file and the cause, and every list and customer file stays byte for byte.
TEST_F(ArchiveTest, AListOrFileThatCannotBeSeenStopsTheCommandNamed) {
    struct Row {
        const char* name;
        bool archiveList;  // the archive list's status fails, else the local list's
        bool localFile;    // the local customer file's status fails instead
        int mode;
        int tag;
        const char* optOpr;  // the archive entry's mark
    };
    const Row rows[] = {
        {"fetch, local list", false, false, kArchiveList, kTagFetch, ""},
        {"fetch, local file", false, true, kArchiveList, kTagFetch, ""},
        {"archive, archive list", true, false, kLocalList, kTagArchive, "ABC"},
        {"fetch, archive list", true, false, kArchiveList, kTagFetch, ""},
        {"delete in the archive, archive list", true, false, kArchiveList, kTagDelete, ""},
    };
    dialog.Choice = kDeleteAllYears;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        UseBase(std::string("unseen ") + r.name);
        const fs::path file = Data() / "2009" / "12345.9D1";
        lyro::testing::MakeMasterFile(file, "Hansen");
        Write(Archive() / "2009" / "12345.9D1", "arkiv");
        WriteList(LocalList(), One(Entry("12345", "Hansen")));
        WriteList(ArchiveList(), One(Entry("12345", "Hansen", r.optOpr)));
        const std::string local = Read(file);
        const std::string localBytes = Read(LocalList()), archiveBytes = Read(ArchiveList());
        auto core = Core("ABC", r.mode);
        const std::string unseen =
            r.localFile ? file.string() : (r.archiveList ? ArchiveList() : LocalList());
        lyro::testing::CountingOps ops;
        ops.failStatusOf = unseen;
        ui.Messages.clear();
        ui.Script({mrYes, mrYes, mrYes});
        {
            ScopedFileOps install(ops);
            EXPECT_NO_THROW(core->miHandleKundeClick(r.tag, 0));
        }
        EXPECT_GT(ops.statusesOf, 0);
        bool named = false;
        // Read for a write ("kan ikke skrives") or for itself ("kan ikke læses"), by its cause.
        for (const std::string& t : ui.Texts())
            named = named || (t.find(unseen + " kan ikke ") != std::string::npos &&
                              t.find(", fordi " + IoCodeText(kIoReadFault)) != std::string::npos);
        EXPECT_TRUE(named) << ::testing::PrintToString(ui.Texts());
        EXPECT_EQ(Read(LocalList()), localBytes);
        EXPECT_EQ(Read(ArchiveList()), archiveBytes);
        EXPECT_EQ(Read(file), local);
        EXPECT_EQ(Read(Archive() / "2009" / "12345.9D1"), "arkiv");
        ui.Answers.clear();
    }
}

}  // namespace
}  // namespace lyro::app::test
