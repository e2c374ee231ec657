// The customer list's questions: which answer each gives to Escape and the box's close (the one
// that changes nothing), and what the questions of an unfinished command say.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/customerarchive.h"
#include "app/core/fingerprint.h"
#include "app/core/src/listcommand.h"
#include "app/core/testing/customerlists.h"
#include "app/core/testing/fixture.h"
#include "app/core/testing/listrecords.h"
#include "app/core/testing/recording_services.h"
#include "store/prvd/kundelist.h"
#include "store/util/clock.h"
#include "store/util/dateconv.h"

namespace lyro::app {
namespace {

// Every question of the table that offers a choice names the answer that changes nothing as the
// one Escape and the close give: Ja in the questions of an unfinished command (Nej ends a claim),
// Nej in the system's own questions (Ja overwrites or deletes). A notice gives OK. A question
// added to the table without a row here fails.
TEST(ListQuestions, EscapeGivesTheAnswerThatChangesNothing) {
    const std::map<int, int> safe = {
        {kQOverwriteOwn, mrNo},     {kQUnknownMark, mrYes},    {kQMarkUnproved, mrYes},
        {kQMarkInDoubt, mrYes},     {kQHandedOn, mrNo},        {kQOverwriteLocal, mrNo},
        {kQDeleteAll, mrNo},        {kQDeletePermanent, mrNo}, {kQDeleteYear, mrNo},
        {kQDeleteRunNumbers, mrNo},
    };
    int questions = 0;
    for (int number = 0; number < 1000; ++number) {
        const ArchiveQuestion* q = FindArchiveQuestion(number);
        if (q == nullptr) continue;
        SCOPED_TRACE(number);
        if (!(q->Buttons & mbYes)) {
            EXPECT_EQ(q->Buttons, mbOK);
            EXPECT_EQ(EscapeModalResult(q->Buttons), mrOk);
            continue;
        }
        ++questions;
        ASSERT_TRUE(safe.count(number)) << "no safe answer named for question " << number;
        EXPECT_EQ(EscapeModalResult(q->Buttons), safe.at(number));
        // Where Nej acts, the default answer (Enter, or no window) changes nothing too.
        if (safe.at(number) == mrYes) {
            EXPECT_EQ(DefaultModalResult(q->Buttons), mrYes);
        }
    }
    EXPECT_EQ(questions, static_cast<int>(safe.size()));
}

namespace fs = std::filesystem;

// Sets a file's last change to a local time of 02-03-2009.
void SetTime(const fs::path& path, int h, int mi) {
    std::tm t{};
    t.tm_year = 2009 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 2;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_isdst = -1;
    const timespec when[2] = {{std::mktime(&t), 0}, {std::mktime(&t), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), when, 0), 0) << path;
}

// Customer 12345 with a mark "@@@" left in the archive list, the archive's file written at 07:35,
// and the questions its settling asks under each command of the user ABC.
class MarkQuestionTest : public test::CoreTest {
  public:
    MarkQuestionTest() : clock_(&clock) {
        CreatePrvdLoadList();
        fs::create_directories(Data() / "2009");
        Write(Archive() / "2009" / "12345.9D1", kArchived);
        SetTime(Archive() / "2009" / "12345.9D1", 7, 35);
        auto e = testing::ListEntry("12345", "Hansen");
        e->OptOpr = kBusyMark;
        e->OptDato = kMarkTime;
        testing::WriteList(ArchiveList(), std::move(e));
    }
    ~MarkQuestionTest() override { FreePrvdLoadList(); }

    fs::path Data() const { return Root() / "data"; }
    fs::path Archive() const { return Root() / "arkiv"; }
    std::string ArchiveList() const { return (Archive() / "ARKIVLST.LST").string(); }
    fs::path Local() const { return Data() / "2009" / "12345.9D1"; }
    // A copy kept beside the local file.
    fs::path KeptLocal() const { return Data() / "2009" / ".12345.9D1.20090302-073000.bevaret"; }

    // The record of a fetch by op into dataDir, as the command writes it beside its lock.
    void RecordFetch(const std::string& op, const fs::path& dataDir, const std::string& id,
                     const std::string& where, const std::string& proof,
                     const std::string& before) {
        testing::WriteFetchRecord(Archive(), op, dataDir, id, where, proof, before, kMarkTime);
    }
    // The command of the menu's tag by ABC, answering each question with answer; the boxes.
    std::vector<std::string> Run(int tag, int answer) {
        CustomerListArgs a = testing::ListArgs(Data(), Archive());
        auto core = std::make_unique<TKundeValgCore>(a);
        core->PrepareList(tag == kTagArchive ? kLocalList : kArchiveList, 2009, "9");
        ui.Messages.clear();
        ui.Answers.assign(4, answer);
        core->miHandleKundeClick(tag, 0);
        ui.Answers.clear();
        return ui.Texts();
    }
    std::string Holder() const {
        TPrvdKundeListObj list;
        if (!list.LoadFromFile(ArchiveList(), {})) return "(ingen liste)";
        const int i = list.IndexOfKey("12345");
        return i < 0 ? "(ingen)" : list.GetItem(i)->OptOpr;
    }
    static bool Has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    static constexpr const char* kArchived = "arkivets udgave";
    static constexpr double kMarkTime = 39874.3159722222;  // 02-03-2009 07:35
    FixedClock clock{EncodeOleDate(2009, 3, 2, 9, 0)};

  private:
    ScopedClock clock_;
};

struct Verb {
    int tag;
    const char* verb;
};
const Verb kVerbs[] = {{kTagFetch, "hentes"},
                       {kTagRelease, "frigives"},
                       {kTagArchive, "arkiveres"},
                       {kTagDelete, "slettes"}};

// One data folder per PC under one path: the other user's fetch landed its copy in a folder of
// the same path on another PC, and this PC's folder holds a copy of the archive's bytes that
// landed at 07:55. The box tells the folders apart by their identities, names the copy as the
// archive's version (no edit), says Ja in the command's words, and leaves the end to the other
// user only where that folder still is; under "Frigiv" Nej frees the customer.
TEST_F(MarkQuestionTest, AFetchOnAnotherPcUnderTheSamePathIsToldApartByTheFolderIdentity) {
    for (const Verb& v : kVerbs) {
        SCOPED_TRACE(v.verb);
        Write(Local(), kArchived);
        SetTime(Local(), 7, 55);
        auto e = testing::ListEntry("12345", "Hansen");
        testing::WriteList((Data() / "KUNDELST.LST").string(), std::move(e));
        const std::string mine = EnsureDataFolderId(Data().string());
        const std::string theirs = "0123456789abcdef0123456789abcdef";
        ASSERT_NE(mine, theirs);
        RecordFetch("AAA", Data(), theirs, "1:2:3:4", NewMarkProof(), kNoFile);
        const std::vector<std::string> shown = Run(v.tag, mrYes);
        ASSERT_EQ(shown.size(), 1u);
        const std::string& text = shown[0];
        EXPECT_TRUE(Has(text, "og dennes dataområde " + Data().string() +
                                  " har samme sti som dit dataområde, men kan ikke bevises at "
                                  "være det samme: dit dataområdes identitet (filen DATAOMR.ID) "
                                  "er " +
                                  mine + ", kommandoens dataområdes var " + theirs))
            << text;
        EXPECT_TRUE(Has(text, "Arkivet har kunden, sidst skrevet dér d. 02-03-2009 kl. 07:35."))
            << text;
        EXPECT_TRUE(Has(text, "Dit dataområde " + Data().string() +
                                  " har samme udgave som arkivet, lagt dér d. 02-03-2009 kl. "
                                  "07:55."))
            << text;
        EXPECT_FALSE(Has(text, "rettet")) << text;
        EXPECT_TRUE(Has(text, std::string("Vælger du Ja, bevares alle udgaver, intet ændres, og "
                                          "kunden ") +
                                  v.verb +
                                  " ikke; findes det dataområde, kommandoen arbejdede i, endnu, "
                                  "kan AAA afslutte den derfra."))
            << text;
        EXPECT_EQ(Holder(), kBusyMark);
        if (v.tag != kTagRelease) continue;
        EXPECT_TRUE(Has(text, "Vælger du Nej, frigives kunden i arkivet med arkivets udgave."))
            << text;
        Run(v.tag, mrNo);
        EXPECT_EQ(Holder(), "");
        EXPECT_EQ(Read(Local()), kArchived);
        EXPECT_EQ(Read(Archive() / "2009" / "12345.9D1"), kArchived);
        auto again = testing::ListEntry("12345", "Hansen");
        again->OptOpr = kBusyMark;
        again->OptDato = kMarkTime;
        testing::WriteList(ArchiveList(), std::move(again));
    }
}

// A mark without a record, where the user's earlier edit lies only in a copy kept beside the
// local file (a fetch over it was cut off): the box names that copy. Under "Frigiv" Nej frees
// the customer; under "Hent" Nej gives it to the user and the fetch stops there, with no
// refusal after it.
TEST_F(MarkQuestionTest, AMarkWithoutARecordNamesTheEarlierCopyThatOnlyAKeptCopyHolds) {
    for (const Verb& v : kVerbs) {
        for (const int answer : {mrYes, mrNo}) {
            SCOPED_TRACE(std::string(v.verb) + (answer == mrYes ? " Ja" : " Nej"));
            Write(Local(), kArchived);
            Write(KeptLocal(), "min rettede udgave");
            testing::WriteList((Data() / "KUNDELST.LST").string(),
                               testing::ListEntry("12345", "Hansen"));
            auto e = testing::ListEntry("12345", "Hansen");
            e->OptOpr = kBusyMark;
            e->OptDato = kMarkTime;
            testing::WriteList(ArchiveList(), std::move(e));
            const std::vector<std::string> shown = Run(v.tag, answer);
            ASSERT_FALSE(shown.empty());
            EXPECT_TRUE(Has(shown[0],
                            "En tidligere udgave fra dit dataområde findes kun i den "
                            "gemte kopi " +
                                KeptLocal().string() + "; den bliver ikke ændret."))
                << shown[0];
            EXPECT_TRUE(Has(shown[0], std::string("og kunden ") + v.verb + " ikke. Vælger du Nej"))
                << shown[0];
            EXPECT_EQ(Read(KeptLocal()), "min rettede udgave");
            if (answer == mrYes) {
                EXPECT_EQ(shown.size(), 1u);
                EXPECT_EQ(Holder(), kBusyMark);
                continue;
            }
            if (v.tag == kTagRelease) {
                EXPECT_TRUE(Has(shown[0], "Vælger du Nej, frigives kunden i arkivet")) << shown[0];
                EXPECT_EQ(Holder(), "");
            } else if (v.tag == kTagFetch) {
                EXPECT_TRUE(Has(shown[0], "Hentningen stopper dér.")) << shown[0];
                EXPECT_EQ(shown.size(), 1u) << shown.back();
                EXPECT_EQ(Holder(), "ABC");
            }
        }
    }
}

// The user's own fetch over an edited copy, cut off and in doubt: the box names the kept copy
// that holds the copy the fetch replaced; Nej under "Hent" ends with the customer the user's
// and no box telling the user to release it; under "Frigiv" Nej frees it.
TEST_F(MarkQuestionTest, AFetchInDoubtNamesTheReplacedCopyAndEndsInTheCommandsWords) {
    for (const Verb& v : {kVerbs[0], kVerbs[1]}) {
        SCOPED_TRACE(v.verb);
        Write(Local(), "rettet efter hentningen");
        Write(KeptLocal(), "min udgave før hentningen");
        const std::string id = EnsureDataFolderId(Data().string());
        const std::string proof = NewMarkProof();
        ASSERT_TRUE(WriteMarkProof(Data().string(), "12345", proof));
        RecordFetch("ABC", Data(), id, DataFolderProof(Data().string()), proof,
                    FileFingerprint(KeptLocal().string()));
        auto e = testing::ListEntry("12345", "Hansen");
        e->OptOpr = kBusyMark;
        e->OptDato = kMarkTime;
        testing::WriteList(ArchiveList(), std::move(e));
        const std::vector<std::string> shown = Run(v.tag, mrNo);
        ASSERT_EQ(shown.size(), 1u) << shown.back();
        EXPECT_TRUE(Has(shown[0],
                        "Den udgave, der lå i dataområdet før hentningen, findes kun i "
                        "den gemte kopi " +
                            KeptLocal().string()))
            << shown[0];
        EXPECT_TRUE(Has(shown[0], "har en anden udgave end arkivets, sidst gemt dér")) << shown[0];
        EXPECT_EQ(Holder(), v.tag == kTagFetch ? "ABC" : "");
        EXPECT_EQ(Read(Local()), "rettet efter hentningen");
        EXPECT_EQ(Read(KeptLocal()), "min udgave før hentningen");
        EXPECT_EQ(Read(Archive() / "2009" / "12345.9D1"), kArchived);
    }
}

// AAA's fetch landed its copy and AAA edited it; the fetch was cut off before its mark was
// replaced. BBB, in a folder of its own, could not reach AAA's folder and answered Nej (under
// "Hent", which then fetched the customer to BBB; or under "Frigiv", which freed it).
class HandedOnTest : public MarkQuestionTest {
  public:
    fs::path Bbb() const { return Root() / "dataBBB"; }
    void Lay() {
        fs::remove_all(Data());
        fs::remove_all(Bbb());
        fs::remove(Archive() / "2009" / "12345.OVD");
        Write(Archive() / "2009" / "12345.9D1", kArchived);
        Write(Local(), kEdit);
        testing::WriteList((Data() / "KUNDELST.LST").string(),
                           testing::ListEntry("12345", "Hansen"));
        const std::string id = EnsureDataFolderId(Data().string());
        const std::string proof = NewMarkProof();
        ASSERT_TRUE(WriteMarkProof(Data().string(), "12345", proof));
        RecordFetch("AAA", Data(), id, DataFolderProof(Data().string()), proof, kNoFile);
        auto e = testing::ListEntry("12345", "Hansen");
        e->OptOpr = kBusyMark;
        e->OptDato = kMarkTime;
        testing::WriteList(ArchiveList(), std::move(e));
    }
    // A command of op in its folder, each question answered with answer.
    std::vector<std::string> As(const std::string& op, const fs::path& data, int tag, int answer) {
        CustomerListArgs a = testing::ListArgs(data, Archive());
        a.Operator = op;
        auto core = std::make_unique<TKundeValgCore>(a);
        core->PrepareList(tag == kTagArchive ? kLocalList : kArchiveList, 2009, "9");
        ui.Messages.clear();
        ui.Answers.assign(6, answer);
        core->miHandleKundeClick(tag, 0);
        ui.Answers.clear();
        return ui.Texts();
    }
    // BBB's command while AAA's folder cannot be reached from BBB's PC, answered Nej.
    void BbbTakesOver(int tag) {
        fs::rename(Data(), Root() / "away");
        As("BBB", Bbb(), tag, mrNo);
        fs::rename(Root() / "away", Data());
    }
    // AAA's edit in AAA's folder, listed there; the archive's version with a mark "@@@" and
    // no record of its command. byFetch: listed for AAA at the mark's moment, as a fetch lists
    // it before it replaces its mark (else plainly, as the previous edition or a save lists it).
    void LayWithoutRecord(bool byFetch = false) {
        fs::remove_all(Data());
        fs::remove_all(Bbb());
        fs::remove_all(Archive() / "2009");
        Write(Archive() / "2009" / "12345.9D1", kArchived);
        Write(Local(), kEdit);
        auto listed = testing::ListEntry("12345", "Hansen");
        if (byFetch) {
            listed->OptOpr = "AAA";
            listed->OptDato = kMarkTime;
        }
        testing::WriteList((Data() / "KUNDELST.LST").string(), std::move(listed));
        ASSERT_FALSE(EnsureDataFolderId(Data().string()).empty());
        auto e = testing::ListEntry("12345", "Hansen");
        e->OptOpr = kBusyMark;
        e->OptDato = kMarkTime;
        testing::WriteList(ArchiveList(), std::move(e));
    }
    // The note a Nej to the box of a mark without a record leaves.
    fs::path HandedOnNote() const { return Archive() / "2009" / "12345.OVU"; }
    // op opening the customer in its folder: a list command on it that did not end, or an edit
    // handed on, is settled first, each question answered with answer.
    std::vector<std::string> OpenAs(const std::string& op, const fs::path& data, int answer) {
        CustomerListArgs a = testing::ListArgs(data, Archive());
        a.Operator = op;
        ui.Messages.clear();
        ui.Answers.assign(6, answer);
        if (ListCommandUnfinished(a.ArchiveDir, a.ArchiveYearDir, "12345")) {
            TKundeValgCore core(a);
            core.SettleBeforeOpen("12345");
        }
        ui.Answers.clear();
        return ui.Texts();
    }
    // Whether each of the versions lies whole in a file somewhere.
    bool Kept(const std::vector<std::string>& versions) const {
        for (const std::string& v : versions) {
            bool found = false;
            for (const auto& e : fs::recursive_directory_iterator(Root()))
                found = found || (e.is_regular_file() && Read(e.path()) == v);
            if (!found) return false;
        }
        return true;
    }
    static constexpr const char* kEdit = "AAA's rettelse";
    static constexpr const char* kBbbEdit = "BBB's rettelse";
};

// Nej by BBB, then BBB's "Frigiv" (or BBB's fetch, an edit of BBB's and BBB's "Arkivér"):
// AAA's next command, each with each answer (Escape too), names the edit the archive does not
// hold and offers it back; Ja makes the customer AAA's again with the edit, the archive's
// version that is not the one AAA's edit came from kept beside it; Nej and Escape change
// nothing and the command goes on with its own questions. No version is lost (but what a Slet
// answered Ja deletes from the archive), and the customer is never held by two.
TEST_F(HandedOnTest, AnEditHandedOnByAnotherUsersNejIsNamedAndBroughtBack) {
    enum Chain { Released, FetchedThenReleased, EditedAndArchived };
    for (const Chain chain : {Released, FetchedThenReleased, EditedAndArchived})
        for (const Verb& v : kVerbs)
            for (const int answer : {int{mrYes}, int{mrNo}, testing::kEscapeAnswer}) {
                SCOPED_TRACE(std::to_string(chain) + ", AAA " + v.verb +
                             (answer == mrYes  ? " Ja"
                              : answer == mrNo ? " Nej"
                                               : " Escape"));
                Lay();
                BbbTakesOver(chain == Released ? kTagRelease : kTagFetch);
                if (chain != Released) {
                    ASSERT_EQ(Holder(), "BBB");
                    if (chain == EditedAndArchived) {
                        Write(Bbb() / "2009" / "12345.9D1", kBbbEdit);
                        As("BBB", Bbb(), kTagArchive, mrYes);
                        ASSERT_EQ(Read(Archive() / "2009" / "12345.9D1"), kBbbEdit);
                    } else {
                        As("BBB", Bbb(), kTagRelease, mrYes);
                    }
                }
                ASSERT_EQ(Holder(), "");
                ASSERT_TRUE(fs::exists(Archive() / "2009" / "12345.OVD"));
                const std::string archived = Read(Archive() / "2009" / "12345.9D1");
                const std::vector<std::string> shown = As("AAA", Data(), v.tag, answer);
                ASSERT_FALSE(shown.empty());
                EXPECT_TRUE(Has(shown[0], "Dit dataområde " + Data().string() +
                                              " har din udgave (sidst gemt dér "))
                    << shown[0];
                EXPECT_TRUE(Has(shown[0], "Skal din udgave være kundens igen?")) << shown[0];
                const bool deleted = v.tag == kTagDelete && answer == mrYes;
                // AAA's edit always; BBB's always, but where a Slet deleted it; the version AAA
                // fetched, which AAA's edit came from, while nothing replaced it.
                EXPECT_TRUE(Kept({kEdit}));
                if (chain == EditedAndArchived && !deleted) {
                    EXPECT_TRUE(Kept({kBbbEdit}));
                }
                if (answer == mrYes) {
                    // AAA's again, with the edit in AAA's folder or, after "Arkivér" answered
                    // Ja, in the archive (and freed); a Slet answered Ja deleted it.
                    EXPECT_EQ(Holder(), v.tag == kTagArchive ? "" : deleted ? "(ingen)" : "AAA");
                    EXPECT_EQ(Read(Local()), v.tag == kTagArchive ? "" : kEdit);
                    if (v.tag == kTagArchive) {
                        EXPECT_EQ(Read(Archive() / "2009" / "12345.9D1"), kEdit);
                    }
                    EXPECT_FALSE(fs::exists(Archive() / "2009" / "12345.OVD"));
                } else {
                    EXPECT_EQ(Read(Archive() / "2009" / "12345.9D1"), archived);
                    EXPECT_EQ(Read(Local()), kEdit);
                    // (BBB's archive replaced the version BBB's edit came from.)
                    EXPECT_TRUE(Kept({chain == EditedAndArchived ? kBbbEdit : kArchived}));
                    EXPECT_TRUE(fs::exists(Archive() / "2009" / "12345.OVD"));
                }
                // Held by one user at most: the archive's mark is the only claim.
                EXPECT_NE(Holder(), kBusyMark);
            }
}

// While BBB holds the customer, AAA's next command names the edit and where it stays, and
// stops (an open names it and opens the edit): no customer held by two users.
TEST_F(HandedOnTest, WhileAnotherUserHoldsItTheEditIsNamedAndLeft) {
    for (const Verb& v : kVerbs) {
        SCOPED_TRACE(v.verb);
        Lay();
        BbbTakesOver(kTagFetch);
        ASSERT_EQ(Holder(), "BBB");
        const std::vector<std::string> shown = As("AAA", Data(), v.tag, mrYes);
        ASSERT_EQ(shown.size(), 1u) << shown.back();
        EXPECT_TRUE(Has(shown[0], "nu står den som hentet af BBB")) << shown[0];
        EXPECT_TRUE(Has(shown[0], std::string("Kunden ") + v.verb + " ikke.")) << shown[0];
        EXPECT_EQ(Holder(), "BBB");
        EXPECT_EQ(Read(Local()), kEdit);
        EXPECT_TRUE(Kept({kEdit, kArchived}));
    }
    // The open of the customer names it too, and opens AAA's edit.
    const std::vector<std::string> shown = OpenAs("AAA", Data(), mrYes);
    ASSERT_EQ(shown.size(), 1u) << shown.back();
    EXPECT_TRUE(Has(shown[0], "nu står den som hentet af BBB")) << shown[0];
    EXPECT_TRUE(Has(shown[0], "Kunden åbnes med din udgave, men den står ikke som din i arkivet."))
        << shown[0];
    EXPECT_EQ(Holder(), "BBB");
}

// A mark "@@@" with no record of its command (left by the previous edition, or its record
// gone): nothing says whose it was. AAA's folder holds an edit of the customer the archive does
// not hold, listed locally. BBB, in a folder of its own, answers Nej to the mark's box under
// its command (and goes on: "Frigiv", or a fetch, an edit and "Arkivér"; or holds the customer
// still). AAA's next command (and AAA's open of the customer), each with each answer, names
// the edit; while BBB holds the customer it changes nothing; once the customer is free, Ja makes
// it AAA's again with the edit, every other version kept, and Nej and Escape change nothing.
TEST_F(HandedOnTest, AnEditHandedOnByANejToAMarkWithoutARecordIsNamedAndBroughtBack) {
    enum Chain {
        ReleaseNej,
        FetchNejThenRelease,
        DeleteNejThenRelease,
        ArchiveNejThenArchived,
        FetchNejThenFetchedEditedArchived,
        FetchNejStillHeld,
    };
    const char* const names[] = {"Frigiv Nej",
                                 "Hent Nej, Frigiv",
                                 "Slet Nej, Frigiv",
                                 "Arkivér Nej med egen udgave, Arkivér",
                                 "Hent Nej, Frigiv, Hent, rettelse, Arkivér",
                                 "Hent Nej (BBB har kunden)"};
    constexpr int kOpen = -1;
    const Verb commands[] = {kVerbs[0], kVerbs[1], kVerbs[2], kVerbs[3], {kOpen, "åbnes"}};
    int cases = 0;
    for (const bool byFetch : {false, true})
        for (const Chain chain :
             {ReleaseNej, FetchNejThenRelease, DeleteNejThenRelease, ArchiveNejThenArchived,
              FetchNejThenFetchedEditedArchived, FetchNejStillHeld})
            for (const Verb& v : commands)
                for (const int answer : {int{mrYes}, int{mrNo}, testing::kEscapeAnswer}) {
                    SCOPED_TRACE(
                        std::string(byFetch ? "listed by AAA's fetch; " : "listed plainly; ") +
                        names[chain] + "; AAA: " + v.verb +
                        (answer == mrYes  ? " Ja"
                         : answer == mrNo ? " Nej"
                                          : " Escape"));
                    ++cases;
                    LayWithoutRecord(byFetch);
                    switch (chain) {
                        case ReleaseNej:
                            As("BBB", Bbb(), kTagRelease, mrNo);
                            break;
                        case FetchNejThenRelease:
                        case FetchNejStillHeld:
                            As("BBB", Bbb(), kTagFetch, mrNo);
                            ASSERT_EQ(Holder(), "BBB");
                            if (chain == FetchNejThenRelease) As("BBB", Bbb(), kTagRelease, mrYes);
                            break;
                        case DeleteNejThenRelease:
                            As("BBB", Bbb(), kTagDelete, mrNo);
                            ASSERT_EQ(Holder(), "BBB");
                            As("BBB", Bbb(), kTagRelease, mrYes);
                            break;
                        case ArchiveNejThenArchived:
                            Write(Bbb() / "2009" / "12345.9D1", kBbbEdit);
                            testing::WriteList((Bbb() / "KUNDELST.LST").string(),
                                               testing::ListEntry("12345", "Hansen"));
                            As("BBB", Bbb(), kTagArchive, mrNo);
                            ASSERT_EQ(Holder(), "BBB");
                            As("BBB", Bbb(), kTagArchive, mrYes);
                            ASSERT_EQ(Read(Archive() / "2009" / "12345.9D1"), kBbbEdit);
                            break;
                        case FetchNejThenFetchedEditedArchived:
                            As("BBB", Bbb(), kTagFetch, mrNo);
                            As("BBB", Bbb(), kTagRelease, mrYes);
                            As("BBB", Bbb(), kTagFetch, mrYes);
                            ASSERT_EQ(Holder(), "BBB");
                            Write(Bbb() / "2009" / "12345.9D1", kBbbEdit);
                            As("BBB", Bbb(), kTagArchive, mrYes);
                            ASSERT_EQ(Read(Archive() / "2009" / "12345.9D1"), kBbbEdit);
                            break;
                    }
                    const std::string before = Holder();
                    ASSERT_EQ(before, chain == FetchNejStillHeld ? "BBB" : "");
                    ASSERT_EQ(Read(Local()), kEdit);
                    const std::string archived = Read(Archive() / "2009" / "12345.9D1");
                    const std::vector<std::string> shown = v.tag == kOpen
                                                               ? OpenAs("AAA", Data(), answer)
                                                               : As("AAA", Data(), v.tag, answer);
                    if (shown.empty()) {
                        ADD_FAILURE() << "no box";
                        continue;
                    }
                    EXPECT_TRUE(Has(shown[0], "Dit dataområde " + Data().string() +
                                                  " har din udgave (sidst gemt dér "))
                        << shown[0];
                    EXPECT_TRUE(Has(shown[0],
                                    "og da det ikke kunne ses, hvem den var for, svarede "
                                    "BBB Nej"))
                        << shown[0];
                    // Listed for AAA at the mark's moment, the mark was AAA's fetch's.
                    EXPECT_TRUE(Has(shown[0], byFetch
                                                  ? "Kunde ID 12345: din hentning (mærket sat d. "
                                                    "02-03-2009 kl. 07:35) blev ikke færdig"
                                                  : "en arkivering eller hentning, som kan have "
                                                    "været din"))
                        << shown[0];
                    const bool bbbEdit = chain == ArchiveNejThenArchived ||
                                         chain == FetchNejThenFetchedEditedArchived;
                    const bool deleted = v.tag == kTagDelete && answer == mrYes && before.empty();
                    // AAA's edit always; BBB's, but where a Slet deleted it; the archive's version
                    // AAA's edit came from, but where BBB's fetch and archive superseded it or a
                    // Slet deleted it.
                    EXPECT_TRUE(Kept({kEdit}));
                    if (bbbEdit && !deleted) {
                        EXPECT_TRUE(Kept({kBbbEdit}));
                    }
                    if (chain != FetchNejThenFetchedEditedArchived && !deleted) {
                        EXPECT_TRUE(Kept({kArchived}));
                    }
                    // One claim at most, and no mark left standing.
                    EXPECT_NE(Holder(), kBusyMark);
                    if (!before.empty()) {
                        // BBB's: named, left, and the command stops.
                        EXPECT_TRUE(Has(shown[0], "nu står den som hentet af BBB")) << shown[0];
                        EXPECT_EQ(shown.size(), 1u) << shown.back();
                        EXPECT_EQ(Holder(), "BBB");
                        EXPECT_EQ(Read(Local()), kEdit);
                        EXPECT_EQ(Read(Archive() / "2009" / "12345.9D1"), archived);
                        continue;
                    }
                    EXPECT_TRUE(Has(shown[0], "Skal din udgave være kundens igen?")) << shown[0];
                    if (answer == mrYes) {
                        EXPECT_EQ(Holder(), v.tag == kTagArchive ? ""
                                            : deleted            ? "(ingen)"
                                                                 : "AAA");
                        EXPECT_EQ(Read(Local()), v.tag == kTagArchive ? "" : kEdit);
                        if (v.tag == kTagArchive) {
                            EXPECT_EQ(Read(Archive() / "2009" / "12345.9D1"), kEdit);
                        }
                        EXPECT_FALSE(fs::exists(HandedOnNote()));
                    } else {
                        EXPECT_EQ(Read(Archive() / "2009" / "12345.9D1"), archived);
                        EXPECT_EQ(Read(Local()), kEdit);
                        EXPECT_TRUE(fs::exists(HandedOnNote()));
                    }
                }
    EXPECT_EQ(cases, 2 * 6 * 5 * 3);
}

// Nothing recorded says whose the mark was: only a folder that shows the edit is offered it.
// After BBB's Nej under "Frigiv", no box is shown to BBB's own folder (with an edit of BBB's), to
// a folder holding the archive's version as it was at the Nej, to one whose edit is not listed
// there, nor to one whose list names another user; the note stays for AAA, whose folder shows
// its edit, listed.
TEST_F(HandedOnTest, OnlyAFolderThatShowsAnEditIsOfferedItAfterANejToAMarkWithoutARecord) {
    LayWithoutRecord();
    As("BBB", Bbb(), kTagRelease, mrNo);
    ASSERT_EQ(Holder(), "");
    ASSERT_TRUE(fs::exists(HandedOnNote()));
    const fs::path ccc = Root() / "dataCCC";
    const auto listed = [&](const fs::path& data, const std::string& by) {
        auto e = testing::ListEntry("12345", "Hansen");
        e->OptOpr = by;
        testing::WriteList((data / "KUNDELST.LST").string(), std::move(e));
    };
    struct Folder {
        const char* what;
        std::string op;
        fs::path data;
        std::function<void()> lay;
    };
    const Folder others[] = {
        {"BBB's own, with an edit of BBB's", "BBB", Bbb(),
         [&] {
             Write(Bbb() / "2009" / "12345.9D1", kBbbEdit);
             listed(Bbb(), "");
         }},
        {"the archive's version", "CCC", ccc,
         [&] {
             Write(ccc / "2009" / "12345.9D1", kArchived);
             listed(ccc, "");
         }},
        {"an edit not listed", "CCC", ccc,
         [&] {
             fs::remove(ccc / "KUNDELST.LST");
             Write(ccc / "2009" / "12345.9D1", "CCC's rettelse");
         }},
        {"an edit listed as another user's", "CCC", ccc,
         [&] {
             Write(ccc / "2009" / "12345.9D1", "CCC's rettelse");
             listed(ccc, "DDD");
         }},
    };
    for (const Folder& f : others) {
        SCOPED_TRACE(f.what);
        f.lay();
        for (const Verb& v : {kVerbs[0], kVerbs[1]}) {
            SCOPED_TRACE(v.verb);
            const std::vector<std::string> shown = As(f.op, f.data, v.tag, mrNo);
            for (const std::string& text : shown)
                EXPECT_FALSE(Has(text, "Skal din udgave være kundens igen?")) << text;
        }
        EXPECT_TRUE(OpenAs(f.op, f.data, mrNo).empty());
        EXPECT_TRUE(fs::exists(HandedOnNote()));
    }
    const std::vector<std::string> shown = As("AAA", Data(), kTagRelease, mrNo);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(Has(shown[0], "svarede BBB Nej")) << shown[0];
    EXPECT_TRUE(Has(shown[0], "Skal din udgave være kundens igen?")) << shown[0];
}

}  // namespace
}  // namespace lyro::app
