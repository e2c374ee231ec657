// The run-number dialog's rules over real run-number files: which numbers "Ny" offers and
// preselects, when "Ny" and "Slet" are enabled, editing a comment (seen by the customer list's
// run-number choice), deleting a run number, and a new run number whose copy fails for space;
// a failed comment write, a number taken meanwhile and a delete beside another program's lock
// never lose a run number.
#include "app/core/lbnr.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include "app/core/custfile.h"
#include "app/core/customerlist.h"
#include "app/core/filecopy.h"
#include "app/core/testing/customerlists.h"
#include "app/core/testing/fixture.h"
#include "app/core/testing/otherprogram.h"
#include "bridge/customerfile.h"
#include "bridge/testing/blockbytes.h"
#include "domain/kunde.h"
#include "store/prvd/prvdstream.h"
#include "store/prvd/smallblocks.h"
#include "store/testing/countingops.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"

namespace lyro::app::test {
namespace {

class FullCopyDisk : public CopyDisk {
  public:
    std::int64_t FreeBytes(const std::string&) override { return kCopyMinFreeBytes; }
    bool IsRemote(const std::string&) override { return false; }
};

class RunNumberTest : public CoreTest {
  protected:
    RunNumberTest() {
        CreatePrvdLoadList();
        fs::create_directories(Year());
        dlg.FileName = "12345.9D1";
        dlg.SetFolder(Year().string());
    }
    ~RunNumberTest() override { FreePrvdLoadList(); }

    fs::path Year() const { return Root() / "data" / "2009"; }
    // Run-number files of customer 12345 with "kommentar <n>".
    void Make(std::initializer_list<int> numbers) {
        for (int n : numbers) {
            TPrvdLbnrKommentarObj k;
            k.SetKommentar("kommentar " + std::to_string(n));
            ASSERT_TRUE(WriteLbnrKommentar(dlg.FullName(n), k));
        }
    }
    std::vector<int> Listed(const TLbNrValgCore& core) const {
        std::vector<int> numbers;
        for (const auto& item : core.Items()) numbers.push_back(item.Number);
        return numbers;
    }

    TLbNrDlg dlg;
};

TEST_F(RunNumberTest, NewOffersTheFreeNumbers) {
    struct Row {
        std::initializer_list<int> existing;
        std::vector<int> offered;
        int preselected;
        bool newEnabled;
    };
    const Row rows[] = {
        {{1, 3}, {2, 4, 5, 6, 7, 8, 9}, 4, true},
        {{1, 9}, {2, 3, 4, 5, 6, 7, 8}, 2, true},
        {{1}, {2, 3, 4, 5, 6, 7, 8, 9}, 2, true},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, 0, false},
    };
    for (const Row& r : rows) {
        fs::remove_all(Year());
        fs::create_directories(Year());
        Make(r.existing);
        TLbNrValgCore core(dlg.Operations());
        core.SetFileName("12345.9D1");
        SCOPED_TRACE(r.existing.size());
        EXPECT_EQ(core.FreeNumbers(), r.offered);
        EXPECT_EQ(core.PreselectedNew(), r.preselected);
        EXPECT_EQ(core.NewEnabled(), r.newEnabled);
        EXPECT_EQ(Listed(core), std::vector<int>(r.existing));
    }
}

TEST_F(RunNumberTest, SelectEditDeleteAndCopy) {
    Make({1, 2, 3});
    TLbNrValgCore core(dlg.Operations());
    core.SetFileName("12345.9D1");
    EXPECT_EQ(core.Caption(), "Løbenummer for kundenr. 12345");
    EXPECT_EQ(core.Items()[1].Text, " 2 kommentar 2");
    // "Slet" is off on run number 1 and on after another is selected.
    EXPECT_EQ(core.Selected(), 1);
    EXPECT_FALSE(core.DeleteEnabled());
    core.Select(2);
    EXPECT_TRUE(core.DeleteEnabled());
    EXPECT_EQ(core.GetFileName(), "12345.9D2");

    // Run number 2's new comment is in its file only, and the list window's choice shows it.
    ASSERT_TRUE(core.EditComment("rettet"));
    EXPECT_EQ(ReadLbnrKommentar(dlg.FullName(2))->GetKommentar(), "rettet");
    EXPECT_EQ(ReadLbnrKommentar(dlg.FullName(3))->GetKommentar(), "kommentar 3");
    CustomerListArgs args;
    args.DataDir = (Root() / "data").string();
    args.DataYearDir = Year().string();
    TKundeValgCore list(args);
    list.PrepareList(kLocalList, 2009, "9");
    EXPECT_EQ(list.RunNumberList("12345"),
              (std::vector<std::string>{"1#kommentar 1", "2#rettet", "3#kommentar 3"}));

    // Deleting run number 3 removes its file; the first item is selected, "Slet" off.
    core.Select(3);
    EXPECT_EQ(core.DeleteQuestion(), "Skal løbenummer 3 slettes?");
    ASSERT_TRUE(core.DeleteSelected());
    EXPECT_FALSE(fs::exists(dlg.FullName(3)));
    EXPECT_EQ(Listed(core), (std::vector<int>{1, 2}));
    EXPECT_EQ(core.Selected(), 1);
    EXPECT_FALSE(core.DeleteEnabled());

    // A new run number is a copy of the selected one with its own comment; a number not
    // offered is refused.
    EXPECT_FALSE(core.AddNew(2, "optaget"));
    ASSERT_TRUE(core.AddNew(4, "ny"));
    EXPECT_EQ(core.Selected(), 4);
    EXPECT_EQ(ReadLbnrKommentar(dlg.FullName(4))->GetKommentar(), "ny");
    EXPECT_TRUE(core.DeleteEnabled());

    // A copy that stops for disk space leaves no file and no entry.
    FullCopyDisk disk;
    ScopedPort<CopyDisk> installDisk(&disk);
    EXPECT_FALSE(core.AddNew(5, "fuld"));
    EXPECT_FALSE(fs::exists(dlg.FullName(5)));
    EXPECT_EQ(core.Entry(5).Number, -1);
    EXPECT_EQ(Listed(core), (std::vector<int>{1, 2, 4}));
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text.substr(0, 36), "Disken er fuld - Kopieringen afbrudt");
}

TEST_F(RunNumberTest, FileWork) {
    dlg.FileName = "12345.9D2";
    EXPECT_EQ(dlg.NameOfNumber(7), "12345.9D7");
    EXPECT_EQ(dlg.Folder().back(), '/');
    // A file without a comment block has the empty comment; a missing one is -1.
    Write(Year() / "12345.9D1", "");
    fs::remove(Year() / "12345.9D1");
    TLbNrEntry missing{1, "x"};
    dlg.ReadComment(missing);
    EXPECT_EQ(missing.Number, -1);
    Make({2});
    TLbNrEntry written{2, "hej"};
    dlg.WriteComment(written);
    EXPECT_EQ(written.Number, 2);
    TLbNrEntry read{2, ""};
    dlg.ReadComment(read);
    EXPECT_EQ(read.Comment, "hej");
    dlg.DeleteRunNumber(read);
    EXPECT_EQ(read.Number, -1);
    EXPECT_FALSE(fs::exists(dlg.FullName(2)));
    // Without a dialog installed Execute is cancelled and FileName stays.
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dlg.FileName, "12345.9D2");
}

// A comment the disk cannot read (an input-output error where its block lies) is no missing
// comment: the run-number dialog keeps the number and names the file and the read fault in a box,
// and the customer list's run-number choice says it cannot be read instead of "Ingen kommentar".
TEST_F(RunNumberTest, ACommentThatCannotBeReadIsNamedAsSuch) {
    Make({1, 2});
    const std::string path = dlg.FullName(2);
    const std::string bytes = Read(path);
    off_t at = -1;
    for (const auto& m : lyro::testing::BookMarks(bytes))
        if (m.first == "LBNRKOMMENTAR") at = m.second + 1;
    ASSERT_GE(at, 0);
    lyro::testing::CountingOps ops;
    ops.failReadOf = path;
    ops.failReadAt = at;
    ScopedFileOps useOps(ops);
    ui.Messages.clear();
    TLbNrValgCore core(dlg.Operations());
    core.SetFileName("12345.9D1");
    EXPECT_EQ(Listed(core), (std::vector<int>{1, 2}));
    EXPECT_EQ(ui.Texts(),
              std::vector<std::string>{"Kommentaren til løbenummer 2 i filen " + path +
                                       " kan ikke læses, fordi " + IoCodeText(kIoReadFault) + "."});
    CustomerListArgs args;
    args.DataDir = (Root() / "data").string();
    args.DataYearDir = Year().string();
    TKundeValgCore list(args);
    list.PrepareList(kLocalList, 2009, "9");
    EXPECT_EQ(list.RunNumberList("12345"),
              (std::vector<std::string>{"1#kommentar 1", "2#Kommentaren kan ikke læses, fordi " +
                                                             IoCodeText(kIoReadFault)}));
    ops.failReadOf.clear();  // the disk mended: the file is as it was
    EXPECT_EQ(Read(path), bytes);
}

// A run number whose comment block follows the customer block, its bookmark moved 35 bytes back
// into the customer block's end (the open refuses the file): editing its comment would cut those
// bytes off the customer. Nothing is written; the entry stays, marked failed, and the cause is
// named.
TEST_F(RunNumberTest, EditingACommentOfAFileTheOpenRefusesWritesNothing) {
    const std::string path = dlg.FullName(3);
    auto kunde = TBusinessObj::Create<TKunde>(nullptr);
    bool failed = false;
    ASSERT_NE(WriteCustomerFile(path, *kunde, false, failed), 0);
    Make({3});
    const std::string sound = Read(path);
    std::vector<std::string> order;
    std::vector<lyro::testing::TailMark> marks;
    for (const char* name : {"ANLAEG", "LBNRKOMMENTAR", "ANLAEG2NQ", "ANLAEG2SK"}) {
        marks.push_back({name, order.size(), std::string(name) == "LBNRKOMMENTAR" ? -35 : 0});
        order.push_back(lyro::testing::BlockRegion(sound, name));
    }
    // A byte 33 bytes before the customer block's end that reads as the length of a description
    // makes the head at the moved place read as the block's own head.
    std::string& anlaeg = order[0];
    anlaeg[anlaeg.size() - 33] = 35;
    const std::string damaged = lyro::testing::WithTail(order, marks);
    Write(path, damaged);
    TLbNrEntry edited{3, "rettet"};
    ui.Messages.clear();
    dlg.WriteComment(edited);
    EXPECT_EQ(edited.Number, 3);
    EXPECT_TRUE(edited.Failed);
    EXPECT_EQ(ui.Texts().size(), 1u);
    EXPECT_EQ(Read(path), damaged);
}

// "Rediger" whose write fails names the file and the cause in one box and keeps the run number
// with its comment: the file as it was, and "Ny" does not offer that number.
TEST_F(RunNumberTest, AFailedCommentWriteNamesItsCauseAndKeepsTheEntry) {
    struct Row {
        const char* name;
        std::string cause;
    };
    const Row rows[] = {
        {"held by another user beyond the wait", "filen er i brug af KLM"},
        {"damaged", "filen er beskadiget"},
        {"full disk", "disken er fuld eller ikke kan skrives"},
        {"read-only folder", IoCodeText(kIoAccessDenied)},
        {"a comment block of another version",
         "filen har blokken LBNRKOMMENTAR i version 101, som dette program ikke kan skrive"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove_all(Year());
        fs::create_directories(Year());
        Make({1, 2});
        const std::string path = dlg.FullName(2);
        if (std::string(r.name) == "damaged") {
            std::string bytes = Read(path);
            bytes.back() ^= 0x20;  // the tail's last byte
            Write(path, bytes);
        }
        if (std::string(r.name) == "a comment block of another version") {
            // The header's version of the comment block's kind (field 10 of the text at 13),
            // "100", made "101": the file of a newer edition.
            std::string bytes = Read(path);
            std::size_t at = 13;
            for (int field = 0; field < 10; ++field) at = bytes.find('\x02', at) + 1;
            ASSERT_EQ(bytes.substr(at, 4), "100\x02");
            bytes[at + 2] = '1';
            Write(path, bytes);
        }
        const std::string before = Read(path);
        TLbNrValgCore core(dlg.Operations());
        core.SetFileName("12345.9D1");
        core.Select(2);
        const std::string shown = core.Entry(2).Comment;  // a damaged file's reads as empty
        ui.Messages.clear();
        lyro::testing::CountingOps ops;
        ops.failWrite = std::string(r.name) == "full disk" ? 1 : 0;
        ops.writeErrno = ENOSPC;
        ops.failRename = std::string(r.name) == "read-only folder";
        {
            std::optional<lyro::testing::OtherProgramLock> klm;
            std::optional<lyro::testing::ListHeldByAnotherUser> held;
            if (r.cause == "filen er i brug af KLM") {
                klm.emplace(LockFileNameOf(path), "KLM");
                held.emplace(path, 60000);
            }
            ScopedFileOps installOps(ops);
            EXPECT_FALSE(core.EditComment("ny kommentar"));
        }
        EXPECT_TRUE(core.EditToRetry());
        EXPECT_EQ(core.RetryComment(), "ny kommentar");
        EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Kommentaren til løbenummer 2 kunne ikke "
                                                        "gemmes i filen " +
                                                        path + ", fordi " + r.cause + "."}));
        EXPECT_EQ(Read(path), before);
        EXPECT_EQ(Listed(core), (std::vector<int>{1, 2}));
        EXPECT_EQ(core.Entry(2).Comment, shown);
        EXPECT_EQ(core.Selected(), 2);
        EXPECT_EQ(core.FreeNumbers(), (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
        EXPECT_FALSE(core.AddNew(2, "over"));
        EXPECT_EQ(Read(path), before);
        // Another try once the cause is gone writes the text; a damaged file or a block of
        // another version stays so.
        ui.Messages.clear();
        if (std::string(r.name) == "damaged" ||
            std::string(r.name) == "a comment block of another version")
            continue;
        EXPECT_TRUE(core.EditComment("ny kommentar"));
        EXPECT_FALSE(core.EditToRetry());
        EXPECT_EQ(ReadLbnrKommentar(path)->GetKommentar(), "ny kommentar");
        EXPECT_TRUE(ui.Messages.empty());
    }
}

// "Rediger" on a run number another user deleted after the list was read: no file is made
// for the comment (it would open as an empty customer); one box names the cause, and the run
// number leaves the list. The same for a new run number whose copy another user deleted
// before its comment was written.
TEST_F(RunNumberTest, ACommentOfARunNumberDeletedMeanwhileMakesNoFile) {
    Make({1, 2, 3});
    TLbNrValgCore core(dlg.Operations());
    core.SetFileName("12345.9D1");
    core.Select(2);
    fs::remove(dlg.FullName(2));
    ui.Messages.clear();
    EXPECT_FALSE(core.EditComment("ny kommentar"));
    EXPECT_EQ(ui.Texts(),
              (std::vector<std::string>{"Kommentaren til løbenummer 2 kunne ikke gemmes i filen " +
                                        dlg.FullName(2) +
                                        ", fordi filen ikke findes længere. En anden bruger kan "
                                        "have slettet løbenummeret."}));
    EXPECT_FALSE(fs::exists(dlg.FullName(2)));
    EXPECT_FALSE(fs::exists(LockFileNameOf(dlg.FullName(2))));
    EXPECT_EQ(Listed(core), (std::vector<int>{1, 3}));
    EXPECT_EQ(core.Selected(), 0);
    EXPECT_FALSE(core.EditToRetry());
    EXPECT_EQ(ReadLbnrKommentar(dlg.FullName(3))->GetKommentar(), "kommentar 3");

    // The operation itself, as "Ny" calls it after its copy.
    TLbNrEntry gone{4, "ny"};
    ui.Messages.clear();
    dlg.WriteComment(gone);
    EXPECT_EQ(gone.Number, -1);
    EXPECT_FALSE(gone.Failed);
    EXPECT_FALSE(fs::exists(dlg.FullName(4)));
    EXPECT_EQ(ui.Texts().size(), 1u);
}

// "Ny" for a number whose file another user made after the list was read leaves that file
// as it is, says so, and lists it with its own comment.
TEST_F(RunNumberTest, NewNeverReplacesAFileThatAppearedMeanwhile) {
    Make({1});
    TLbNrValgCore core(dlg.Operations());
    core.SetFileName("12345.9D1");
    TPrvdLbnrKommentarObj theirs;
    theirs.SetKommentar("fra anden bruger");
    ASSERT_TRUE(WriteLbnrKommentar(dlg.FullName(2), theirs));
    const std::string before = Read(dlg.FullName(2));
    ui.Messages.clear();
    EXPECT_FALSE(core.AddNew(2, "min"));
    EXPECT_EQ(ui.Texts(),
              (std::vector<std::string>{"Løbenummer 2 findes allerede i filen " + dlg.FullName(2) +
                                        " og bliver ikke overskrevet."}));
    EXPECT_EQ(Read(dlg.FullName(2)), before);
    EXPECT_EQ(Listed(core), (std::vector<int>{1, 2}));
    EXPECT_EQ(core.Entry(2).Comment, "fra anden bruger");
    EXPECT_EQ(core.Selected(), 1);
    EXPECT_FALSE(core.EditToRetry());
}

// "Ny" whose copy is made but whose comment cannot be written (the copied file is damaged):
// the box names the cause, the new run number is listed as its file says and selected, and
// the comment typed waits for another try.
TEST_F(RunNumberTest, ANewRunNumberWhoseCommentFailsKeepsTheCommentForAnotherTry) {
    Make({1});
    std::string bytes = Read(dlg.FullName(1));
    bytes.back() ^= 0x20;  // the tail's last byte
    Write(dlg.FullName(1), bytes);
    TLbNrValgCore core(dlg.Operations());
    core.SetFileName("12345.9D1");
    ui.Messages.clear();
    EXPECT_FALSE(core.AddNew(2, "ny kopi"));
    EXPECT_EQ(ui.Texts(),
              (std::vector<std::string>{"Kommentaren til løbenummer 2 kunne ikke gemmes i filen " +
                                        dlg.FullName(2) + ", fordi filen er beskadiget."}));
    EXPECT_EQ(Read(dlg.FullName(2)), bytes);
    EXPECT_EQ(Listed(core), (std::vector<int>{1, 2}));
    EXPECT_EQ(core.Selected(), 2);
    EXPECT_TRUE(core.EditToRetry());
    EXPECT_EQ(core.RetryComment(), "ny kopi");
}

// "Slet" of a run number whose customer another program has open (its lock file held) is
// refused as the customer list's delete refuses it; the customer open in this program itself
// is its own user's and is deleted.
TEST_F(RunNumberTest, DeleteBesideAHolder) {
    Make({1, 2, 3});
    TLbNrValgCore core(dlg.Operations());
    core.SetFileName("12345.9D1");
    core.Select(3);
    const std::string lockName = LockFileNameOf(dlg.FullName(3));
    {
        lyro::testing::OtherProgramLock klm(lockName, "KLM");
        ui.Messages.clear();
        EXPECT_FALSE(core.DeleteSelected());
        EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Filen " + dlg.FullName(3) +
                                                        " er låst af en anden bruger og kan "
                                                        "ikke slettes!"}));
        EXPECT_TRUE(fs::exists(dlg.FullName(3)));
        EXPECT_EQ(Listed(core), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(core.Selected(), 3);
    }
    ui.Messages.clear();
    EXPECT_TRUE(core.DeleteSelected());
    EXPECT_FALSE(fs::exists(dlg.FullName(3)));
    EXPECT_FALSE(fs::exists(lockName));

    // This program holds the customer's lock (its main window has run number 1 open).
    TLockHandle own;
    ASSERT_TRUE(TryLockCustomerFile(lockName, own).Taken);
    core.Select(2);
    EXPECT_TRUE(core.DeleteSelected());
    EXPECT_FALSE(fs::exists(dlg.FullName(2)));
    EXPECT_TRUE(own.Holds(lockName));
    EXPECT_TRUE(ui.Messages.empty());
}

// A run number's file whose status call fails (a broken disk, a share that lost it) is no free
// number: the list keeps the number and names the file and the cause, and Slet leaves the file
// and names the same.
TEST_F(RunNumberTest, ARunNumberWhoseFileCannotBeSeenIsKeptAndNamed) {
    Make({1, 2});
    const std::string path = dlg.FullName(2);
    const std::string bytes = Read(path);
    for (const auto& [err, code] : {std::pair{EIO, kIoReadFault}, std::pair{ESTALE, ESTALE},
                                    std::pair{EACCES, kIoAccessDenied}}) {
        SCOPED_TRACE(err);
        const std::string told =
            "Filen " + path + " kan ikke læses, fordi " + IoCodeText(code) + ".";
        lyro::testing::CountingOps ops;
        ops.failStatusOf = path;
        ops.statusErrno = err;
        ScopedFileOps useOps(ops);
        ui.Messages.clear();
        TLbNrValgCore core(dlg.Operations());
        core.SetFileName("12345.9D1");
        EXPECT_EQ(Listed(core), (std::vector<int>{1, 2}));
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{told});
        ui.Messages.clear();
        core.Select(2);
        EXPECT_FALSE(core.DeleteSelected());
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{told});
        EXPECT_EQ(Read(path), bytes);
    }
}

}  // namespace
}  // namespace lyro::app::test
