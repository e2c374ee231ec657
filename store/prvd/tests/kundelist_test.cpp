#include "store/prvd/kundelist.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <limits>

#include "store/objstream/strmerrors.h"
#include "store/prvd/tests/fixture.h"
#include "store/prvd/tests/testdir.h"
#include "store/testing/countingops.h"
#include "store/testing/listbytes.h"
#include "store/util/clock.h"

namespace lyro {
namespace {

using namespace fixture;

struct Entry {
    std::string id;
    int loebeNr;
    std::string navn, oprOpr;
    int oprDato;
    std::string retOpr;
    int retDato;
    std::string optOpr;
    double optStored;  // as the file holds it
    int year;
};

Bytes EntryBytes(const Entry& e) {
    Bytes b;
    append(b, testing::listEntry({e.id, e.loebeNr, e.navn, e.oprOpr, e.oprDato, e.retOpr, e.retDato,
                                  e.optOpr, e.optStored, e.year}));
    return b;
}

const Entry kE1{"1234", 1,     "Hans Hansen",      "ABC", 39814, "DEF",
                39900,  "GHI", 40000.5 + 693594.0, 2009};
const Entry kE2{"0042",
                10,
                "\xC5"
                "se \xD8stergaard",
                "XY",
                65535,
                "",
                65535,
                "",
                0.0,
                2009};
const Entry kE3{"0042", 2, "Bo Berg", "", 100, "Z", 200, "", 65535.0 + 693594.0, 2008};

StreamFile ListFile(const std::vector<Entry>& entries) {
    StreamFile f;
    f.userStr = StdHeader();
    for (const Entry& e : entries) f.items.push_back({e.id, EntryBytes(e), 0});
    return f;
}

TEST(KundeList, FixtureReadsAndWritesBackByteExact) {
    TestDir dir;
    const std::string file = dir.File("KUNDELST.LST");
    const Bytes original = ListFile({kE1, kE2}).Build();
    WriteFile(file, original);

    TPrvdKundeListObj list;
    ASSERT_TRUE(list.LoadFromFile(file, [](const TPrvdKundeBlockObj&) { return true; }));
    ASSERT_EQ(list.Count(), 2);
    const TPrvdKundeBlockObj* e = list.GetItem(0);
    EXPECT_EQ(e->KundeId, "1234");
    EXPECT_EQ(e->LoebeNr, 1);
    EXPECT_EQ(e->Navn, "Hans Hansen");
    EXPECT_EQ(e->OprDato, 39814);
    EXPECT_EQ(e->RetOpr, "DEF");
    EXPECT_EQ(e->OptOpr, "GHI");
    EXPECT_EQ(e->OptDato, 40000.5);
    EXPECT_EQ(e->Year, 2009);
    EXPECT_EQ(list.GetItem(1)->Navn,
              "\xC3\x85"
              "se \xC3\x98stergaard");
    EXPECT_EQ(list.GetItem(1)->OptDato, 0.0);
    EXPECT_EQ(list.GetItem(2), nullptr);

    const std::string copy = dir.File("ARKIVLST.LST");
    ASSERT_TRUE(list.SaveAllToFile(copy, true));
    EXPECT_EQ(ReadFile(copy), original);

    // The filter decides which entries are taken.
    ASSERT_TRUE(list.LoadFromFile(
        file, [](const TPrvdKundeBlockObj& x) { return x.Year == 2009 && x.LoebeNr > 5; }));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetItem(0)->LoebeNr, 10);
}

TEST(KundeList, NewEntryStoresItsDefaults) {
    TestDir dir;
    const std::string file = dir.File("KUNDELST.LST");
    TPrvdKundeListObj list;
    auto e = std::make_unique<TPrvdKundeBlockObj>();
    e->KundeId = "NY";
    TPrvdKundeBlockObj* raw = e.get();
    list.Add(std::move(e));
    ASSERT_TRUE(list.SaveAllToFile(file, true));
    EXPECT_EQ(ReadFile(file),
              ListFile({{"NY", 0, "", "", 65535, "", 65535, "", 65535.0 + 693594.0, 0}}).Build());
    auto back = list.ReadKunde(file, "NY");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->OprDato, 65535);
    EXPECT_EQ(back->RetDato, 65535);
    EXPECT_EQ(back->OptDato, 65535.0);
    EXPECT_EQ(list.IndexOf(raw), 0);
    EXPECT_EQ(list.IndexOfKey("ny"), -1);
    EXPECT_EQ(list.IndexOfKey("NY"), 0);
    EXPECT_EQ(list.ReadKunde(file, "ANDEN"), nullptr);
    try {
        list.SaveAllToFile(file, false);
        FAIL();
    } catch (const Exception& x) {
        EXPECT_STREQ(x.what(), "TPrvdKundeListObj.SaveAllToFile (1)");
    }
}

TEST(KundeList, SortTexts) {
    TPrvdKundeBlockObj e;
    e.KundeId = "1234";
    e.LoebeNr = 1;
    e.Navn = "Navn";
    e.OprOpr = "AB";
    e.OprDato = 39814;
    e.RetOpr = "CD";
    e.RetDato = 7;
    e.OptOpr = "EF";
    e.OptDato = 40000.75;
    e.Year = 2009;
    const char* want[] = {"1234",
                          "01",
                          "Navn",
                          "AB",
                          "000000000039814",
                          "CD",
                          "000000000000007",
                          "EF",
                          "000000000040000",
                          "1234",
                          "2009",
                          "1234012009",
                          "",
                          ""};
    for (int c = 0; c <= 13; ++c) EXPECT_EQ(e.GetSortText(c), want[c]) << c;
    e.LoebeNr = 123;
    EXPECT_EQ(e.GetSortText(1), "123");
}

TEST(KundeList, SortBy) {
    TPrvdKundeListObj list;
    auto add = [&](const char* id, int nr, const char* navn) {
        auto e = std::make_unique<TPrvdKundeBlockObj>();
        e->KundeId = id;
        e->LoebeNr = static_cast<std::uint16_t>(nr);
        e->Navn = navn;
        list.Add(std::move(e));
    };
    add("B", 10,
        "\xC3\x85"
        "ge");  // Åge
    add("A", 2, "zebra");
    add("C", 1,
        "\xC3\x86"
        "rlig");  // Ærlig
    add("D", 3, "Anders");
    auto ids = [&] {
        std::string s;
        for (int i = 0; i < list.Count(); ++i) s += list.GetItem(i)->KundeId;
        return s;
    };
    list.SortBy(1, false);
    EXPECT_EQ(ids(), "CADB");  // 2 before 10
    list.SortBy(1, true);
    EXPECT_EQ(ids(), "BDAC");
    list.SortBy(2, false);
    EXPECT_EQ(ids(), "DACB");  // Danish order, case-insensitive: Anders, zebra, Ærlig, Åge
    list.SortBy(0, true);
    EXPECT_EQ(ids(), "DCBA");
}

// A damaged date field (not a number, infinite, or beyond any date) sorts as 0, never as a
// wrapped or undefined integer.
TEST(KundeList, NonFiniteOptDatoSortsAsZero) {
    TestDir dir;
    const std::string file = dir.File("KUNDELST.LST");
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double stored;
        const char* sortText;
    };
    const Case cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), "000000000000000"},
        {inf, "000000000000000"},
        {-inf, "000000000000000"},
        {1e300, "000000000000000"},
        {-1e300, "000000000000000"},
        {40000.75 + 693594.0, "000000000040000"},
    };
    std::vector<Entry> entries;
    for (const Case& c : cases) {
        Entry e = kE1;
        e.id = std::to_string(entries.size());
        e.optStored = c.stored;
        entries.push_back(e);
    }
    WriteFile(file, ListFile(entries).Build());
    TPrvdKundeListObj list;
    ASSERT_TRUE(list.LoadFromFile(file, nullptr));
    ASSERT_EQ(list.Count(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.GetItem(i)->GetSortText(8), cases[i].sortText) << i;
    list.SortBy(8, true);
    EXPECT_EQ(list.GetItem(0)->KundeId, "5");
}

// An object of another class under an entry's bookmark is never taken for an entry: the load
// skips it, ReadKunde gives none.
TEST(KundeList, AnotherClassIsNoEntry) {
    TestDir dir;
    const std::string file = dir.File("KUNDELST.LST");
    StreamFile f = ListFile({kE1, kE2});
    f.items.insert(f.items.begin() + 1, {"9999", KommentarBlock("fremmed"), 0});
    f.items.push_back({"7777", KommentarBlock("fremmed"), 0});
    WriteFile(file, f.Build());

    TPrvdKundeListObj list;
    int filtered = 0;
    ASSERT_TRUE(list.LoadFromFile(file, [&](const TPrvdKundeBlockObj&) { return ++filtered > 0; }));
    EXPECT_EQ(filtered, 2);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(0)->KundeId, "1234");
    EXPECT_EQ(list.GetItem(1)->KundeId, "0042");
    for (const char* key : {"9999", "7777"}) EXPECT_EQ(list.ReadKunde(file, key), nullptr) << key;
    EXPECT_TRUE(list.ReadKunde(file, "0042"));

    // Such a list is no damaged list: entries are written and cut out beside the other blocks,
    // which stay as they were.
    TPrvdKundeBlockObj e;
    e.KundeId = "0042";
    e.Navn = "Ny";
    ASSERT_TRUE(list.WriteKunde(file, false, true, e)) << list.ErrorText;
    e.KundeId = "5555";
    ASSERT_TRUE(list.WriteKunde(file, false, true, e)) << list.ErrorText;
    ASSERT_TRUE(list.DeleteKunde(file, "1234")) << list.ErrorText;
    ASSERT_TRUE(list.LoadFromFile(file, nullptr));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(0)->KundeId, "0042");
    EXPECT_EQ(list.GetItem(0)->Navn, "Ny");
    EXPECT_EQ(list.GetItem(1)->KundeId, "5555");
    const Bytes now = ReadFile(file);
    const Bytes block = KommentarBlock("fremmed");
    int blocks = 0;
    for (auto at = now.begin();
         (at = std::search(at, now.end(), block.begin(), block.end())) != now.end(); ++at)
        ++blocks;
    EXPECT_EQ(blocks, 2);
}

// The list file held exclusively by another process until the test lets go.
class OtherProcessLock {
  public:
    explicit OtherProcessLock(const std::string& file) {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(release[1]);
            const int fd = open(file.c_str(), O_RDWR);
            const char ok = (fd >= 0 && flock(fd, LOCK_EX) == 0) ? 1 : 0;
            if (write(ready[1], &ok, 1) != 1) _exit(2);
            char c;
            while (read(release[0], &c, 1) > 0) {
            }
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        char ok = 0;
        locked_ = read(ready[0], &ok, 1) == 1 && ok == 1;
        close(ready[0]);
    }
    ~OtherProcessLock() {
        if (release_ >= 0) close(release_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    bool Locked() const { return locked_; }

  private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool locked_ = false;
};

// Sleeps by moving a fixed clock on, so the retries take no real time.
class ClockSleeper : public Sleeper {
  public:
    explicit ClockSleeper(FixedClock& c) : clock_(c) {}
    void SleepMs(int ms) override {
        total += ms;
        clock_.AdvanceSeconds(ms / 1000.0);
    }
    long long SteadyMs() const override { return total; }
    long total = 0;

  private:
    FixedClock& clock_;
};

TEST(KundeList, WriteKundeWhileAnotherProcessHoldsTheFile) {
    TestDir dir;
    const std::string file = dir.File("KUNDELST.LST");
    const Bytes original = ListFile({kE1}).Build();
    WriteFile(file, original);

    FixedClock clock(40000.0);
    ClockSleeper sleeper(clock);
    ScopedClock sc(&clock);
    ScopedSleeper ss(&sleeper);

    TPrvdKundeListObj list;
    TPrvdKundeBlockObj e;
    e.KundeId = "1234";
    {
        OtherProcessLock other(file);
        ASSERT_TRUE(other.Locked());
        EXPECT_FALSE(list.WriteKunde(file, false, true, e));
        EXPECT_EQ(list.ErrorText, "Kundelisten opdateres i \xC3\xB8jeblikket af en anden bruger.");
    }
    EXPECT_GE(sleeper.total, 3000);  // it waited, a second at a time, before giving up
    EXPECT_LE(sleeper.total, 6000);
    EXPECT_EQ(ReadFile(file), original);

    // Once the other user has let go the write goes through.
    list.ErrorText.clear();
    EXPECT_TRUE(list.WriteKunde(file, false, true, e));
    EXPECT_EQ(list.ErrorText, "");
}

// A list its user may not write (read-only, immutable) is no other user's doing: the update
// and the delete give the read/write text with the file and the cause, the list unchanged.
TEST(KundeList, AListItsUserMayNotWriteNamesTheCause) {
    TestDir dir;
    const std::string file = dir.File("KUNDELST.LST");
    const Bytes original = ListFile({kE1}).Build();
    WriteFile(file, original);
    const std::string expected =
        "Der er opstået en læse/skrive fejl. Kundelisten " + file +
        " kan ikke skrives, fordi der ikke er adgang til filen eller mappen (skrivebeskyttet "
        "eller uden rettigheder).";
    for (const int err : {EACCES, EPERM}) {
        SCOPED_TRACE(err);
        testing::CountingOps ops;
        ops.failOpenOf = file;
        ops.openErrno = err;
        ScopedFileOps refusing(ops);
        TPrvdKundeListObj list;
        TPrvdKundeBlockObj e;
        e.KundeId = "1234";
        EXPECT_FALSE(list.WriteKunde(file, false, true, e));
        EXPECT_EQ(list.ErrorText, expected);
        list.ErrorText.clear();
        EXPECT_FALSE(list.DeleteKunde(file, kE1.id));
        EXPECT_EQ(list.ErrorText, expected);
        EXPECT_EQ(ReadFile(file), original);
    }
    // A new list in a folder that refuses it: the write raises, and its text names the cause.
    const std::string fresh = dir.File("ARKIVLST.LST");
    testing::CountingOps ops;
    ops.failCreate = true;
    ops.createErrno = EACCES;
    ScopedFileOps refusing(ops);
    TPrvdKundeListObj list;
    TPrvdKundeBlockObj e;
    e.KundeId = "1234";
    try {
        list.WriteKunde(fresh, true, false, e);
        ADD_FAILURE() << "written";
    } catch (const std::exception& x) {
        EXPECT_EQ(KundeListWriteFailureText(fresh, x),
                  "Der er opstået en læse/skrive fejl. Kundelisten " + fresh +
                      " kan ikke skrives, fordi der ikke er adgang til filen eller mappen "
                      "(skrivebeskyttet eller uden rettigheder).");
    }
}

TEST(KundeList, WriteKundeInPlace) {
    TestDir dir;
    const std::string file = dir.File("KUNDELST.LST");
    StreamFile f = ListFile({kE1, kE2});
    f.items[0].tag = 4;
    WriteFile(file, f.Build());

    TPrvdKundeListObj list;
    ASSERT_TRUE(list.LoadFromFile(file, [](const TPrvdKundeBlockObj&) { return true; }));
    auto changed = list.Extract(0);
    ASSERT_TRUE(changed);
    EXPECT_EQ(list.Count(), 1);
    changed->RetOpr = "NEW";
    ASSERT_TRUE(list.WriteKunde(file, false, true, *changed));
    Entry e1 = kE1;
    e1.retOpr = "NEW";
    StreamFile want = ListFile({kE2, e1});
    want.items[1].tag = 4;  // the replaced entry keeps its tag and moves to the end
    EXPECT_EQ(ReadFile(file), want.Build());

    // A new key is appended.
    TPrvdKundeBlockObj third;
    third.KundeId = "0042";
    third.LoebeNr = 2;
    third.Navn = "Bo Berg";
    third.OprDato = 100;
    third.RetOpr = "Z";
    third.RetDato = 200;
    third.Year = 2008;
    // Same key as kE2: replaces it.
    ASSERT_TRUE(list.WriteKunde(file, false, true, third));
    want = ListFile({e1, kE3});
    want.items[0].tag = 4;
    EXPECT_EQ(ReadFile(file), want.Build());

    // Deleting: an absent key leaves the file as it was.
    const Bytes before = ReadFile(file);
    EXPECT_FALSE(list.DeleteKunde(file, "9999"));
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_TRUE(list.DeleteKunde(file, "1234"));
    EXPECT_EQ(ReadFile(file), ListFile({kE3}).Build());
    EXPECT_FALSE(list.DeleteKunde(dir.File("findes-ikke"), "1234"));

    // New file branch.
    const std::string nf = dir.File("NY.LST");
    ASSERT_TRUE(list.WriteKunde(nf, true, false, third));
    EXPECT_EQ(ReadFile(nf), ListFile({kE3}).Build());
}

// Another user makes the list between this user's look for it and the new file's placing:
// the new file is not put over it; the entry goes into that list in place, beside the other
// user's entry. A list found made by then is met at the open, one made later at the placing.
// Another edition's list made meanwhile is left as it is.
TEST(KundeList, ANewListMadeMeanwhileByAnotherUserGetsTheEntryInPlace) {
    // Writes the other user's list just before the placing.
    struct MadeBeforePlacing : FileOps {
        std::string other;
        Bytes bytes;
        int RenameNoReplace(const char* from, const char* to) override {
            if (to == other) WriteFile(other, bytes);
            return FileOps::RenameNoReplace(from, to);
        }
    };
    const Bytes othersList = ListFile({kE1}).Build();
    StreamFile otherEdition = ListFile({kE1});
    otherEdition.userStr = testing::prvdHeaderText("200", "200");
    struct Case {
        const char* what;
        Bytes before;
        bool atPlacing;
        std::vector<Entry> after;  // empty: the list as it was
    };
    const Case cases[] = {
        {"made before the open", othersList, false, {kE1, kE3}},
        {"made before the placing", othersList, true, {kE1, kE3}},
        {"another edition's, before the placing", otherEdition.Build(), true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDir dir;
        const std::string file = dir.File("KUNDELST.LST");
        MadeBeforePlacing ops;
        ops.bytes = c.before;
        if (c.atPlacing)
            ops.other = file;
        else
            WriteFile(file, c.before);
        TPrvdKundeListObj list;
        TPrvdKundeBlockObj e;
        e.KundeId = kE3.id;
        e.LoebeNr = static_cast<std::uint16_t>(kE3.loebeNr);
        e.Navn = kE3.navn;
        e.OprOpr = kE3.oprOpr;
        e.OprDato = static_cast<std::uint16_t>(kE3.oprDato);
        e.RetOpr = kE3.retOpr;
        e.RetDato = static_cast<std::uint16_t>(kE3.retDato);
        e.OptDato = 65535.0;
        e.Year = static_cast<std::uint16_t>(kE3.year);
        {
            ScopedFileOps seam(ops);
            EXPECT_TRUE(list.WriteKunde(file, true, true, e));
        }
        EXPECT_EQ(list.ErrorText, "");
        EXPECT_EQ(ReadFile(file), c.after.empty() ? c.before : ListFile(c.after).Build());
        EXPECT_EQ(dir.entries(), 1u);  // no temp file left beside it
    }
}

TEST(KundeList, DamagedAndRefusedFiles) {
    TestDir dir;
    const std::string file = dir.File("KUNDELST.LST");
    TPrvdKundeListObj list;
    TPrvdKundeBlockObj e;
    e.KundeId = "1";
    list.Add(CloneAs(e));

    EXPECT_THROW(list.LoadFromFile(dir.File("mangler.lst"), nullptr), ESDFileNotFound);

    // A refused header version: false and the entries kept; WriteKunde writes nothing.
    StreamFile f = ListFile({kE1});
    f.userStr = fixture::Header({"PRVD STREAM", "100", "NORM", "100", "101", "102", "100", "100",
                                 "210", "102", "100", "100", ""});
    const Bytes refused = f.Build();
    WriteFile(file, refused);
    EXPECT_TRUE(list.LoadFromFile(file, nullptr));     // the format version (kind 0) is fine
    EXPECT_EQ(list.ReadKunde(file, "1234"), nullptr);  // kind 2 is refused
    EXPECT_TRUE(list.WriteKunde(file, false, true, e));
    EXPECT_EQ(ReadFile(file), refused);

    // A file that is no list file has no tail: the write fails with the damaged list's text.
    Bytes junk(100, 0x55);
    WriteFile(file, junk);
    EXPECT_FALSE(list.WriteKunde(file, false, true, e));
    EXPECT_EQ(list.ErrorText, KundeListDamagedText(file));
    EXPECT_EQ(ReadFile(file), junk);
    // A stream header that is no header, with a sound tail: the read/write text.
    Bytes badHead = ListFile({kE1}).Build();
    badHead[1] = 'X';
    WriteFile(file, badHead);
    EXPECT_FALSE(list.WriteKunde(file, false, true, e));
    EXPECT_EQ(list.ErrorText,
              "Der er opst\xC3\xA5"
              "et en l\xC3\xA6se/skrive fejl.");
    EXPECT_EQ(ReadFile(file), badHead);

    // An entry whose text length runs past the end of the file is a load error, never a crash.
    StreamFile g;
    g.userStr = StdHeader();
    Bytes part;
    le16(part, 8060);
    part.push_back(200);
    part.push_back('A');
    g.items.push_back({"1234", part, 0});
    WriteFile(file, g.Build());
    EXPECT_THROW(list.LoadFromFile(file, nullptr), ESDLoadError);
}

// A list whose end was lost (cut anywhere after its header) is damaged: reading it raises an
// error that names the file, never an empty list; writing and deleting entries leave it byte
// for byte as it was and say why.
TEST(KundeList, AListWhoseEndWasLostIsDamagedAndNeverWritten) {
    TestDir dir;
    const std::string file = dir.File("KUNDELST.LST");
    const Bytes whole = ListFile({kE1, kE3}).Build();
    TPrvdKundeBlockObj e;
    e.KundeId = "77";
    for (const std::size_t size : {std::size_t{300}, whole.size() / 2, whole.size() - 40,
                                   whole.size() - 20, whole.size() - 8, whole.size() - 1}) {
        SCOPED_TRACE(size);
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        WriteFile(file, cut);
        TPrvdKundeListObj list;
        try {
            list.LoadFromFile(file, nullptr);
            ADD_FAILURE() << "read as a list";
        } catch (const EKundeListDamaged& d) {
            EXPECT_EQ(d.Message(), KundeListDamagedText(file));
            EXPECT_NE(d.Message().find(file), std::string::npos);
        }
        EXPECT_THROW(list.ReadKunde(file, "1234"), EKundeListDamaged);
        EXPECT_FALSE(list.WriteKunde(file, false, true, e));
        EXPECT_EQ(list.ErrorText, KundeListDamagedText(file));
        EXPECT_FALSE(list.DeleteKunde(file, "1234"));
        EXPECT_EQ(list.ErrorText, KundeListDamagedText(file));
        EXPECT_EQ(ReadFile(file), cut);
    }
    // Whole again, it reads and takes the entry.
    WriteFile(file, whole);
    TPrvdKundeListObj list;
    ASSERT_TRUE(list.LoadFromFile(file, nullptr));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_TRUE(list.WriteKunde(file, false, true, e));
}

// A list damaged inside an entry (a class id, a length or the key's text changed) is damaged
// as a list whose end was lost is: reading it raises the error that names the file, reading
// the entry too, and writing or deleting any entry leaves it byte for byte as it was and says
// why. Each entry must be an entry, bear its bookmark's name and end where the next one begins.
TEST(KundeList, AListDamagedInsideAnEntryIsDamagedAndNeverWritten) {
    TestDir dir;
    const std::string file = dir.File("KUNDELST.LST");
    const Bytes whole = ListFile({kE1, kE2}).Build();
    const std::size_t first = 268;  // "1234", then "0042"
    const std::size_t second = first + EntryBytes(kE1).size();
    const std::size_t navn = 2 + 1 + 4 + 2;  // class id, key, LoebeNr: Navn's length byte
    struct Case {
        const char* what;
        std::size_t at;
        int mask;  // xor
        const char* key;
    };
    const Case cases[] = {
        {"the first class id's low byte", first, 0x01, "1234"},
        {"the first class id's high byte", first + 1, 0x80, "1234"},
        {"the second class id", second, 0x10, "0042"},
        {"the key's length", first + 2, 0x01, "1234"},
        {"the name's length, longer", first + navn, 0x01, "1234"},
        {"the name's length, shorter", first + navn, 0x0E, "1234"},  // 11 becomes 5
        {"the last name's length", second + navn, 0x20, "0042"},
        {"the last entry's last text's length", second + EntryBytes(kE2).size() - 2 - 8 - 1, 0x02,
         "0042"},
        {"the key's text", first + 3, 0x02, "1234"},
        {"the last key's text", second + 6, 0x01, "0042"},
    };
    TPrvdKundeBlockObj e;
    e.KundeId = "77";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes damaged = whole;
        damaged[c.at] = static_cast<std::uint8_t>(damaged[c.at] ^ c.mask);
        WriteFile(file, damaged);
        TPrvdKundeListObj list;
        try {
            list.LoadFromFile(file, nullptr);
            ADD_FAILURE() << "read as a list of " << list.Count();
        } catch (const EKundeListDamaged& d) {
            EXPECT_EQ(d.Message(), KundeListDamagedText(file));
        }
        EXPECT_THROW(list.ReadKunde(file, c.key), EKundeListDamaged);
        EXPECT_FALSE(list.WriteKunde(file, false, true, e));
        EXPECT_EQ(list.ErrorText, KundeListDamagedText(file));
        e.KundeId = c.key;  // the damaged entry itself is not replaced either
        EXPECT_FALSE(list.WriteKunde(file, false, true, e));
        EXPECT_EQ(list.ErrorText, KundeListDamagedText(file));
        e.KundeId = "77";
        EXPECT_FALSE(list.DeleteKunde(file, c.key));
        EXPECT_EQ(list.ErrorText, KundeListDamagedText(file));
        EXPECT_EQ(ReadFile(file), damaged);
    }
}

// The shapes of a list file as one table. A key under two bookmarks is damage (the rebuild and
// the entry update list every customer once; the lookups would take the first, an edit replace
// one and keep the other): the list is named as damaged, not read, and no entry is written or
// cut out, the doubled key's or another's. A header this program does not accept (a list of
// another edition sharing the folder) is refused, never called damaged: not read as a list,
// nothing written or cut out. Every shape but the sound one is byte for byte as it was after.
TEST(KundeList, ListShapesDamagedRefusedOrSound) {
    namespace t = lyro::testing;
    const t::ListEntryFields stale{.id = "1234", .navn = "Gammelt Navn", .retDato = 39814};
    const t::ListEntryFields fresh{.id = "1234", .navn = "Nyt Navn", .retDato = 39900};
    const t::ListEntryFields other{.id = "0042", .navn = "Bo Berg", .retDato = 39000};
    // Two bookmarks of one key marking one entry, then another key's entry.
    t::Bytes onePlace = t::header(t::prvdHeaderText()) + t::listEntry(stale);
    const std::int64_t otherAt = std::ssize(onePlace);
    onePlace += t::listEntry(other);
    onePlace +=
        t::tail({{"1234", 268, 0}, {"1234", 268, 0}, {"0042", otherAt, 0}}, std::ssize(onePlace));
    t::Bytes damagedInside = t::listFile({stale, other});
    damagedInside[268] ^= 0x01;  // the first entry's class id

    enum class Shape { Sound, Damaged, Refused };
    struct Case {
        const char* what;
        t::Bytes bytes;
        Shape shape;
        bool loads;       // LoadFromFile reads it (a refused list whose format version is fine)
        bool readsEntry;  // ReadKunde gives its entry (a refused list whose entries' version is)
    };
    const Case cases[] = {
        {"sound", t::listFile({stale, other}), Shape::Sound, true, true},
        {"a key twice, side by side", t::listFile({stale, fresh, other}), Shape::Damaged, false,
         false},
        {"a key twice, another key between", t::listFile({stale, other, fresh}), Shape::Damaged,
         false, false},
        {"a key twice, both marking one entry", onePlace, Shape::Damaged, false, false},
        {"damaged inside an entry", damagedInside, Shape::Damaged, false, false},
        {"the format version refused", t::listFile({stale, other}, t::prvdHeaderText("101")),
         Shape::Refused, false, true},
        {"the entries' version refused",
         t::listFile({stale, other}, t::prvdHeaderText("100", "101")), Shape::Refused, true, false},
        {"another edition's header", t::listFile({stale, other}, t::prvdHeaderText("200", "200")),
         Shape::Refused, false, false},
    };
    TestDir dir;
    const std::string file = dir.File("KUNDELST.LST");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t::writeFile(file, c.bytes);
        TPrvdKundeListObj list;
        list.Add(std::make_unique<TPrvdKundeBlockObj>());  // kept when the load is refused
        TPrvdKundeBlockObj written;
        written.KundeId = "1234";
        written.Navn = "Skrevet";
        TPrvdKundeBlockObj added;
        added.KundeId = "77";
        switch (c.shape) {
            case Shape::Sound:
                ASSERT_TRUE(list.LoadFromFile(file, nullptr));
                EXPECT_EQ(list.Count(), 2);
                ASSERT_TRUE(list.ReadKunde(file, "1234"));
                EXPECT_TRUE(list.WriteKunde(file, false, true, written));
                EXPECT_EQ(list.ReadKunde(file, "1234")->Navn, "Skrevet");
                ASSERT_TRUE(list.LoadFromFile(file, nullptr));
                EXPECT_EQ(list.Count(), 2);  // replaced, not added
                break;
            case Shape::Damaged:
                try {
                    list.LoadFromFile(file, nullptr);
                    ADD_FAILURE() << "read as a list of " << list.Count();
                } catch (const EKundeListDamaged& d) {
                    EXPECT_EQ(d.Message(), KundeListDamagedText(file));
                }
                EXPECT_THROW(list.ReadKunde(file, "1234"), EKundeListDamaged);
                for (TPrvdKundeBlockObj* e : {&written, &added}) {
                    list.ErrorText.clear();
                    EXPECT_FALSE(list.WriteKunde(file, false, true, *e)) << e->KundeId;
                    EXPECT_EQ(list.ErrorText, KundeListDamagedText(file));
                }
                for (const char* key : {"1234", "0042"}) {
                    list.ErrorText.clear();
                    EXPECT_FALSE(list.DeleteKunde(file, key)) << key;
                    EXPECT_EQ(list.ErrorText, KundeListDamagedText(file));
                }
                break;
            case Shape::Refused:
                EXPECT_EQ(list.LoadFromFile(file, nullptr), c.loads);
                EXPECT_EQ(list.Count(), c.loads ? 2 : 1);
                EXPECT_EQ(list.ReadKunde(file, "1234") != nullptr, c.readsEntry);
                for (TPrvdKundeBlockObj* e : {&written, &added}) {
                    list.ErrorText.clear();
                    EXPECT_TRUE(list.WriteKunde(file, false, true, *e)) << e->KundeId;
                    EXPECT_EQ(list.ErrorText, "");
                }
                list.ErrorText.clear();
                EXPECT_FALSE(list.DeleteKunde(file, "1234"));
                EXPECT_EQ(list.ErrorText, "Kan ikke l\xC3\xA6se fra lokal kundeliste");
                break;
        }
        if (c.shape != Shape::Sound) {
            EXPECT_EQ(t::readFile(file), c.bytes);
        }
    }
}

}  // namespace
}  // namespace lyro
