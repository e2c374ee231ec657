// The customer list's commands against one fault at a time, each fault tried at every point it
// can strike: the nth folder listing of a command failing (for every n the command reaches), a
// copy failing after earlier copies landed, a command killed where some of its copies landed,
// and the answers of the commands that follow mixed. Each test names the mistake it catches.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/customerarchive.h"
#include "app/core/customerlist.h"
#include "app/core/fingerprint.h"
#include "app/core/testing/customerlists.h"
#include "app/core/testing/fixture.h"
#include "app/core/testing/foldertree.h"
#include "app/core/testing/recording_services.h"
#include "app/core/tests/commandfaults.h"
#include "store/prvd/kundelist.h"
#include "store/prvd/prvdstream.h"
#include "store/util/clock.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"

namespace lyro::app::test {
namespace {

class DeleteAll : public DeleteChoiceDialog {
  public:
    std::optional<int> ChooseDelete(const std::string&, const std::string&, bool, bool) override {
        return kDeleteAllYears;
    }
};

class NoFileLinks : public DeletedFileLinks {
  public:
    void RemoveFromHistory(const std::string&) override {}
    void RemoveFromRecentFiles(const std::string&) override {}
};

std::string Pattern(std::size_t n, int seed) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 31 + seed * 7) & 0xFF);
    return s;
}

// Customer 12345 of two years between a data folder and an archive, and the commands of the
// customer list's core on it.
class FaultTest : public CoreTest {
  public:
    const std::vector<std::string> Files = {"2008/12345.8D1", "2009/12345.9D1"};

    FaultTest() : clock_(&clock), dialog_(&dialog), links_(&links) {
        CreatePrvdLoadList();
        UseBase("case");
    }
    ~FaultTest() override { FreePrvdLoadList(); }

    void UseBase(const std::string& name) {
        base_ = Root() / name;
        fs::create_directories(Data());
        fs::create_directories(Archive());
    }
    fs::path Base() const { return base_; }
    fs::path Data() const { return base_ / "data"; }
    fs::path Archive() const { return base_ / "arkiv"; }
    std::string LocalList() const { return (Data() / "KUNDELST.LST").string(); }
    std::string ArchiveList() const { return (Archive() / "ARKIVLST.LST").string(); }

    std::unique_ptr<TKundeValgCore> Core(const std::string& op, int mode,
                                         const fs::path& data = {}) {
        const fs::path dataDir = data.empty() ? Data() : data;
        fs::create_directories(dataDir);
        CustomerListArgs a = testing::ListArgs(dataDir, Archive());
        a.Operator = op;
        auto core = std::make_unique<TKundeValgCore>(a);
        core->PrepareList(mode, 2009, "9");
        return core;
    }
    // The customer's one entry in a list, held by mark ("" free).
    static void WriteEntry(const std::string& list, const std::string& mark = "") {
        auto e = std::make_unique<TPrvdKundeBlockObj>();
        e->KundeId = "12345";
        e->LoebeNr = 1;
        e->Navn = "Hansen";
        e->OprOpr = "OP";
        e->RetOpr = "RR";
        e->OptOpr = mark;
        e->OptDato = mark.empty() ? 0 : EncodeOleDate(2009, 3, 2, 8, 5);
        e->Year = 2009;
        TPrvdKundeListObj l;
        l.Add(std::move(e));
        ASSERT_TRUE(l.SaveAllToFile(list, true));
    }
    // The customer's entry of a list file; nullptr when the file or the entry is missing.
    static std::unique_ptr<TPrvdKundeBlockObj> Entry(const std::string& list) {
        TPrvdKundeListObj l;
        if (!fs::exists(list) || !l.LoadFromFile(list, {})) return nullptr;
        const int i = l.IndexOfKey("12345");
        return i < 0 ? nullptr : l.Extract(i);
    }
    std::string Mark() const {
        const auto e = Entry(ArchiveList());
        return e ? e->OptOpr : "(none)";
    }
    // Every customer file laid under root, its bytes told apart by seed.
    void Lay(const fs::path& root, int seed) {
        for (std::size_t i = 0; i < Files.size(); ++i)
            Write(root / Files[i], Pattern(3000 + 400 * i, seed + static_cast<int>(i)));
    }
    bool Holds(const fs::path& root, int seed) const {
        for (std::size_t i = 0; i < Files.size(); ++i)
            if (Read(root / Files[i]) != Pattern(3000 + 400 * i, seed + static_cast<int>(i)))
                return false;
        return true;
    }
    // Every file under the base, named from the base, with its fingerprint (the data folder's
    // identity aside).
    std::string Snapshot() const {
        std::string all;
        for (const auto& e : fs::recursive_directory_iterator(Base()))
            if (e.is_regular_file() && e.path().filename() != "DATAOMR.ID")
                all += e.path().lexically_relative(Base()).string() + " " +
                       FileFingerprint(e.path().string()) + "\n";
        return all;
    }
    // Every text the boxes showed, one a line.
    std::string Shown() const {
        std::string all;
        for (const auto& m : ui.Messages) all += m.Text + "\n";
        return all;
    }

    FixedClock clock{EncodeOleDate(2009, 5, 14, 9, 7, 30)};
    DeleteAll dialog;
    NoFileLinks links;

  private:
    fs::path base_;
    ScopedClock clock_;
    ScopedPort<DeleteChoiceDialog> dialog_;
    ScopedPort<DeletedFileLinks> links_;
};

// Each command fails at its first folder listing, then at its second, and so on until it
// reaches no more: a listing that fails is named ("Mappen ... kan ikke læses") and changes
// nothing, or the command ends as it does when every listing works; none is taken for a folder
// without files. A test whose folder fails every listing
// stops at the command's first listing and never reaches the later ones: a later listing
// taken for "none" (the archive's check of whose the archive's copy is, Slet's look for the
// customer's files) passed it.
TEST_F(FaultTest, EachListingThatFailsIsNamedAndNeverTakenForNone) {
    struct Row {
        const char* name;
        int mode;
        int tag;
        std::function<void()> lay;
    };
    const std::vector<Row> rows = {
        {"archive beside another user's claim", kLocalList, kTagArchive,
         [&] {
             Lay(Data(), 1);
             Lay(Archive(), 20);
             WriteEntry(LocalList());
             WriteEntry(ArchiveList(), "XYZ");
         }},
        {"archive of the user's own fetch", kLocalList, kTagArchive,
         [&] {
             Lay(Data(), 1);
             Lay(Archive(), 20);
             WriteEntry(LocalList());
             WriteEntry(ArchiveList(), "ABC");
         }},
        {"archive of a new customer", kLocalList, kTagArchive,
         [&] {
             Lay(Data(), 1);
             WriteEntry(LocalList());
         }},
        {"fetch", kArchiveList, kTagFetch,
         [&] {
             Lay(Archive(), 20);
             WriteEntry(ArchiveList());
         }},
        {"fetch over a local copy", kArchiveList, kTagFetch,
         [&] {
             Lay(Data(), 1);
             Lay(Archive(), 20);
             WriteEntry(LocalList());
             WriteEntry(ArchiveList());
         }},
        {"Slet in the archive", kArchiveList, kTagDelete,
         [&] {
             Lay(Archive(), 20);
             WriteEntry(ArchiveList());
         }},
        {"Slet locally", kLocalList, kTagDelete,
         [&] {
             Lay(Data(), 1);
             WriteEntry(LocalList());
         }},
    };
    const std::string cause = "fordi " + IoCodeText(kIoReadFault) + ".";
    for (const Row& r : rows) {
        // What the command leaves when every listing works; the fault of a listing whose
        // outcome the command does not depend on (a look for copies kept already) leaves the
        // same.
        std::string done;
        int nth = 0;
        for (;; ++nth) {
            SCOPED_TRACE(std::string(r.name) + ", listing " + std::to_string(nth) + " fails");
            UseBase(std::string(r.name) + std::to_string(nth));
            {
                UnsyncedFileOps unsynced;
                ScopedFileOps install(unsynced);
                r.lay();
            }
            const std::string before = Snapshot();
            auto core = Core("ABC", r.mode);
            ui.Messages.clear();
            ui.Script({mrYes, mrYes, mrYes});
            ReadFaults failing(ReadFaults::Of::Listing, nth, false);
            {
                ScopedFileOps install(failing);
                core->miHandleKundeClick(r.tag, 0);
            }
            ui.Answers.clear();
            if (nth == 0) {
                done = Snapshot();
                continue;
            }
            if (!failing.Failed()) break;
            const std::string shown = Shown();
            EXPECT_EQ(shown.find("ikke fundet"), std::string::npos) << shown;
            EXPECT_EQ(shown.find("ikke findes nogen kundefil"), std::string::npos) << shown;
            if (Snapshot() == done) continue;
            EXPECT_NE(shown.find("Mappen " + failing.FailedPath() + " kan ikke læses, " + cause),
                      std::string::npos)
                << shown;
            EXPECT_EQ(Snapshot(), before) << shown;
        }
        // Each command lists more than one folder: the later listings were reached too.
        EXPECT_GT(nth, 2) << r.name;
    }
}

// Every customer file of the data folder with its fingerprint.
std::string LocalFiles(const fs::path& data) {
    std::string all;
    for (const char* year : {"2008", "2009"}) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(data / year, ec))
            if (e.path().filename().string().rfind("12345.", 0) == 0 &&
                e.path().extension() != ".LCK")
                all +=
                    e.path().filename().string() + " " + FileFingerprint(e.path().string()) + "\n";
    }
    return all;
}

// A fetch that fails at a step ends as the same fetch killed before that step ends once the
// next command has settled it: one decision for both. Fetched into an empty data folder and
// over a local copy of other bytes (its overwrite answered Ja), failed and killed at each step
// in turn. A fetch whose later copy failed after an earlier one had replaced a local file, and
// whose failure was decided by code of its own (undone, the entry freed) instead of by the
// settling (finished: the local files replaced, kept beside, are the fetcher's), passed every
// test; so did a settling whose undo of a dead fetch left the copies that had landed: an undo
// leaves the data folder's customer files as they were before the fetch.
TEST_F(FaultTest, AFetchThatFailsAtEachStepEndsAsItsDeathIsSettled) {
    struct Row {
        const char* name;
        bool overLocal;
    };
    // No command here waits for the disk.
    UnsyncedFileOps unsynced;
    ScopedFileOps install(unsynced);
    for (const Row r : {Row{"into an empty folder", false}, Row{"over a local copy", true}}) {
        const auto lay = [&] {
            Lay(Archive(), 20);
            WriteEntry(ArchiveList());
            if (r.overLocal) {
                Lay(Data(), 1);
                WriteEntry(LocalList());
            }
        };
        // The state after the follow-up: both lists' entries and every file but temp files.
        const auto outcome = [&] {
            std::string all = "mark " + Mark() + "\n";
            const auto local = Entry(LocalList());
            all += "local " + (local ? local->OptOpr + "." : std::string("(none)")) + "\n";
            for (const auto& e : fs::recursive_directory_iterator(Base()))
                if (e.is_regular_file() && e.path().filename() != "DATAOMR.ID" &&
                    e.path().extension() != ".LCK" &&
                    e.path().filename().string().find("~tmp~") == std::string::npos &&
                    e.path().filename().string().find("12345.MRK") == std::string::npos &&
                    e.path().filename() != "12345.HNT")
                    all += e.path().lexically_relative(Base()).string() + " " +
                           FileFingerprint(e.path().string()) + "\n";
            return all;
        };
        // The fetch when nothing fails: a failure it gets past ends the same.
        UseBase(std::string(r.name) + " whole");
        lay();
        ui.Script({mrYes});
        Core("ABC", kArchiveList)->FetchCustomer("12345");
        Core("XYZ", kArchiveList)->ReleaseCustomer("12345");
        ui.Answers.clear();
        const std::string whole = outcome();
        int step = 1;
        int undone = 0, finished = 0;
        for (;; ++step) {
            SCOPED_TRACE(std::string(r.name) + ", step " + std::to_string(step));
            // Failed at the step, then another user's Frigiv.
            UseBase(std::string(r.name) + " fails " + std::to_string(step));
            lay();
            const std::string before = LocalFiles(Data());
            StepFileOps failing(step, StepFileOps::At::Fail);
            {
                auto core = Core("ABC", kArchiveList);
                ui.Script({mrYes});
                ScopedFileOps install(failing);
                core->FetchCustomer("12345");
            }
            ui.Answers.clear();
            if (!failing.Failed()) break;
            Core("XYZ", kArchiveList)->ReleaseCustomer("12345");
            const std::string failed = outcome();
            if (failed == whole) continue;
            if (Mark() == "") {
                ++undone;
                EXPECT_EQ(LocalFiles(Data()), before) << failed;
            } else {
                ++finished;
            }

            // Killed before the step, then another user's Frigiv settles what it left.
            UseBase(std::string(r.name) + " killed " + std::to_string(step));
            lay();
            ui.Script({mrYes});
            EXPECT_TRUE(
                RunKilledAt(step, [&] { Core("ABC", kArchiveList)->FetchCustomer("12345"); }));
            ui.Answers.clear();
            Core("XYZ", kArchiveList)->ReleaseCustomer("12345");
            EXPECT_EQ(outcome(), failed) << Shown();
        }
        EXPECT_GT(step, 10) << r.name;
        // Both ends were reached over a local copy: a fetch undone and one finished (one that
        // replaced nothing is always undone).
        EXPECT_GT(undone, 0) << r.name;
        EXPECT_EQ(finished > 0, r.overLocal) << r.name;
    }
}

}  // namespace
}  // namespace lyro::app::test
