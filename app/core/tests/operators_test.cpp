// The operators: identification with the creation of a new operator, the remembered
// initials, the list lines, editing and deleting through the operator file.
#include "app/core/operators.h"

#include <gtest/gtest.h>

#include "app/core/setup.h"
#include "app/core/testing/fixture.h"
#include "app/core/testing/operatorfile.h"
#include "store/prvd/oprlist.h"
#include "store/testing/countingops.h"
#include "store/testing/locale.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"

namespace lyro::app::test {
namespace {

class OperatorsTest : public CoreTest {
  protected:
    OperatorsTest() {
        fs::create_directories(Root() / "sys");
        CurrentOprId().clear();
        CurrentOprName().clear();
    }
    ~OperatorsTest() override {
        CurrentOprId().clear();
        CurrentOprName().clear();
    }
    std::string FileName() const { return (Root() / "sys" / "BRUGERID.DAT").string(); }
    // An operator file with the given operators.
    void WriteOperators(std::initializer_list<std::pair<const char*, const char*>> oprs) {
        ASSERT_TRUE(lyro::testing::WriteOperatorFile(FileName(), oprs));
    }
    // The create/edit dialog answering with the next name (nullopt: cancelled); records what
    // it was shown.
    OperatorService Service() {
        return OperatorService((Root() / "sys").string(),
                               [this](const std::string& caption, const std::string& id,
                                      const std::string& name, bool centredOnMain) {
                                   shown.push_back(caption + "|" + id + "|" + name + "|" +
                                                   (centredOnMain ? "main" : "screen"));
                                   return nextName;
                               });
    }
    std::optional<std::string> nextName;
    std::vector<std::string> shown;
};

TEST_F(OperatorsTest, IdentificationCreatesANewOperatorAndRemembersTheInitials) {
    OperatorService service = Service();
    using R = OperatorService::IdentifyResult;
    EXPECT_EQ(service.Identify("", false, nullptr), R::EmptyInitials);
    EXPECT_EQ(ui.Texts().back(), "Bruger-initialer skal udfyldes.");
    EXPECT_FALSE(fs::exists(FileName()));

    // Unknown, No: the missing file was written empty at once.
    ui.Script({mrNo});
    EXPECT_EQ(service.Identify("ab", true, nullptr), R::StayOpen);
    EXPECT_EQ(ui.Texts().back(), "Bruger (AB) findes ikke. Ønsker du at oprette bruger?");
    EXPECT_EQ(ui.Messages.back().Buttons, mbYesNo);
    EXPECT_TRUE(ui.Messages.back().Centred);
    ASSERT_TRUE(fs::exists(FileName()));
    EXPECT_EQ(ReadOprList(FileName())->Count(), 0);

    // Yes, then the dialog cancelled: still open.
    ui.Script({mrYes});
    EXPECT_EQ(service.Identify("ab", true, nullptr), R::StayOpen);

    auto setup = TAnSetupObj::Create({});
    ui.Script({mrYes});
    nextName = "  Jens Hansen ";
    EXPECT_EQ(service.Identify("ab", true, setup.get()), R::Identified);
    EXPECT_EQ(shown.back(), "Brugeroprettelse|AB||main");
    const auto list = ReadOprList(FileName());
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->GetOpr(0)->GetOprId(), "AB");
    EXPECT_EQ(list->GetOpr(0)->GetName(), "Jens Hansen");
    EXPECT_EQ(setup->CurrentInitials, "AB");
    EXPECT_EQ(CurrentOprName(), "Jens Hansen");
    EXPECT_TRUE(HuskInitialer());
    EXPECT_EQ(Initialer(), "AB");

    // A known operator: the file is left byte-identical; not remembered empties Initialer.
    const std::string before = Read(FileName());
    CurrentOprId().clear();
    const std::size_t asked = ui.Messages.size();
    EXPECT_EQ(service.Identify("AB", false, nullptr), R::Identified);
    EXPECT_EQ(ui.Messages.size(), asked);
    EXPECT_EQ(CurrentOprId(), "AB");
    EXPECT_EQ(Read(FileName()), before);
    EXPECT_FALSE(HuskInitialer());
    EXPECT_EQ(Initialer(), "");
}

TEST(OperatorLines, InitialsPaddedThenTwoBlanks) {
    const struct {
        const char* id;
        const char* name;
        const char* line;
    } cases[] = {
        {"AB", "Jens Hansen", "AB   Jens Hansen"},
        {"ABC", "Ole", "ABC  Ole"},
        {"Ø", "Søren", "Ø   Søren"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OperatorLine(c.id, c.name), c.line);
        EXPECT_EQ(LineInitials(c.line), c.id);
        EXPECT_EQ(LineName(c.line), c.name);
    }
}

TEST_F(OperatorsTest, BlankNamesAreRefused) {
    for (const char* name : {"", "   "}) EXPECT_FALSE(OperatorNameAccepted(name)) << name;
    EXPECT_TRUE(OperatorNameAccepted(" Jens "));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>(2, "Brugers navn skal udfyldes. Prøv igen."));
    EXPECT_FALSE(ui.Messages[0].Centred);
}

TEST_F(OperatorsTest, EditAndDeleteWorkOnTheFileAsItIsNow) {
    WriteOperators({{"AB", "Jens Hansen"}, {"CD", "Carl Dam"}, {"EF", "Eva Falk"}});
    CurrentOprId() = "AB";
    CurrentOprName() = "Jens Hansen";
    OperatorService service = Service();
    const std::vector<std::string> lines = service.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "AB   Jens Hansen");

    EXPECT_FALSE(service.EditOperator(nullptr));
    EXPECT_FALSE(service.DeleteOperator(nullptr));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>(2, "Der er ingen bruger markeret i listen."));

    // One's own new name: the current name follows at once.
    nextName = " Jens Ny ";
    EXPECT_EQ(service.EditOperator(&lines[0]), "AB   Jens Ny");
    EXPECT_EQ(shown.back(), "Brugerrettelse|AB|Jens Hansen|screen");
    EXPECT_EQ(CurrentOprName(), "Jens Ny");
    EXPECT_EQ(ReadOprList(FileName())->GetOpr(0)->GetName(), "Jens Ny");

    ui.Messages.clear();
    EXPECT_FALSE(service.DeleteOperator(&lines[0]));
    EXPECT_EQ(ui.Texts().back(), "Du kan ikke slette dig selv som bruger!");
    ui.Script({mrNo, mrYes});
    EXPECT_FALSE(service.DeleteOperator(&lines[1]));
    EXPECT_EQ(ui.Texts().back(), "Ønsker du at slette Carl Dam som bruger?");
    EXPECT_TRUE(service.DeleteOperator(&lines[1]));
    EXPECT_EQ(service.Lines(), (std::vector<std::string>{"AB   Jens Ny", "EF   Eva Falk"}));

    // Removed by another user meanwhile.
    WriteOperators({{"AB", "Jens Ny"}});
    nextName = "X";
    EXPECT_FALSE(service.EditOperator(&lines[2]));
    EXPECT_EQ(ui.Texts().back(), "Bruger ikke fundet!");
    EXPECT_FALSE(service.DeleteOperator(&lines[2]));
    EXPECT_EQ(ui.Texts().back(), "Bruger ikke fundet!");
    EXPECT_EQ(ui.Messages.back().Type, mtError);
}

// A list that cannot be written (the system folder read-only, the disk full) is told in Danish
// with the file and the cause, never as a program fault; the change is not made and the file
// stays as it was.
TEST_F(OperatorsTest, AListThatCannotBeWrittenIsToldWithItsCause) {
    lyro::testing::ScopedProcessLocale danish;
    if (!danish.Set()) GTEST_SKIP() << "da_DK.UTF-8 is not installed (scripts/setup makes it)";
    const struct {
        int err;
        const char* cause;
    } cases[] = {
        {EACCES,
         "der ikke er adgang til filen eller mappen (skrivebeskyttet eller uden rettigheder)"},
        {ENOSPC, "disken er fuld eller ikke kan skrives"},
    };
    using R = OperatorService::IdentifyResult;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        fs::remove(FileName());
        const std::string expected =
            "Brugerlisten " + FileName() + " kunne ikke gemmes, fordi " + c.cause + ".";
        lyro::testing::CountingOps ops;
        ops.failCreate = true;
        ops.createErrno = c.err;
        OperatorService service = Service();
        ui.Messages.clear();
        {
            // No file yet: it cannot be made.
            ScopedFileOps failing(ops);
            EXPECT_EQ(service.Identify("ab", false, nullptr), R::StayOpen);
        }
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{expected});
        EXPECT_FALSE(fs::exists(FileName()));

        WriteOperators({{"AB", "Jens Hansen"}, {"CD", "Carl Dam"}});
        const std::string before = Read(FileName());
        CurrentOprId() = "AB";
        const std::vector<std::string> lines = service.Lines();
        ui.Messages.clear();
        {
            ScopedFileOps failing(ops);
            // A new operator is not signed in.
            ui.Script({mrYes});
            nextName = "Eva Falk";
            EXPECT_EQ(service.Identify("ef", false, nullptr), R::StayOpen);
            nextName = "Carl Ny";
            EXPECT_FALSE(service.EditOperator(&lines[1]));
            ui.Script({mrYes});
            EXPECT_FALSE(service.DeleteOperator(&lines[1]));
        }
        EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                                  "Bruger (EF) findes ikke. Ønsker du at oprette bruger?", expected,
                                  expected, "Ønsker du at slette Carl Dam som bruger?", expected}));
        EXPECT_EQ(CurrentOprId(), "AB");
        EXPECT_EQ(Read(FileName()), before);
    }
}

// Another user makes the operator file, with an operator in it, between this user's look for
// the file and the placing of the empty one this user makes: the other user's file stays, and
// this user is identified from it.
TEST_F(OperatorsTest, AnOperatorFileMadeMeanwhileByAnotherUserIsKept) {
    struct MadeBeforePlacing : FileOps {
        std::string file;
        int RenameNoReplace(const char* from, const char* to) override {
            if (to == file) {
                EXPECT_TRUE(lyro::testing::WriteOperatorFile(file, {{"CD", "Carl Dam"}}));
            }
            return FileOps::RenameNoReplace(from, to);
        }
    } ops;
    ops.file = FileName();
    OperatorService service = Service();
    using R = OperatorService::IdentifyResult;
    {
        ScopedFileOps seam(ops);
        EXPECT_EQ(service.Identify("cd", false, nullptr), R::Identified);
    }
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_EQ(CurrentOprName(), "Carl Dam");
    const auto list = ReadOprList(FileName());
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->GetOpr(0)->GetOprId(), "CD");
}

TEST_F(OperatorsTest, NoFileOrNoBlockGivesAnEmptyList) {
    EXPECT_TRUE(Service().Lines().empty());
    Write(FileName(), "");
    EXPECT_TRUE(Service().Lines().empty());
}

// An operator file whose status call fails is neither made anew nor read as empty: the box names
// the file and the cause, and the dialog stays open.
TEST_F(OperatorsTest, AnOperatorFileThatCannotBeSeenIsNamedAndNotMade) {
    OperatorService service = Service();
    using R = OperatorService::IdentifyResult;
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present);
        if (present) WriteOperators({{"AB", "Anne Berg"}});
        const std::string bytes = present ? Read(FileName()) : std::string();
        lyro::testing::CountingOps ops;
        ops.failStatusOf = FileName();
        ops.statusErrno = ESTALE;
        ui.Messages.clear();
        {
            ScopedFileOps seam(ops);
            EXPECT_EQ(service.Identify("cd", false, nullptr), R::StayOpen);
        }
        EXPECT_EQ(ui.Texts(),
                  std::vector<std::string>{"Filen " + FileName() + " kan ikke læses, fordi " +
                                           IoCodeText(ESTALE) + "."});
        EXPECT_EQ(fs::exists(FileName()), present);
        if (present) {
            EXPECT_EQ(Read(FileName()), bytes);
        }
        EXPECT_TRUE(CurrentOprId().empty());
    }
}

}  // namespace
}  // namespace lyro::app::test
