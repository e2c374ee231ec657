#include "app/core/setup.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/core/cmdline.h"
#include "app/core/custfile.h"
#include "app/core/customerfileops.h"
#include "app/core/mainstart.h"
#include "app/core/testing/fixture.h"
#include "store/prvd/kommune.h"
#include "store/prvd/stamdata.h"
#include "store/prvd/stamdatarec.h"
#include "store/settings/regini.h"
#include "store/settings/registry.h"
#include "store/settings/sysini.h"
#include "store/settings/sysregi.h"
#include "store/testing/countingops.h"
#include "store/util/clock.h"
#include "store/util/cpr.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"

namespace lyro::app::test {
namespace {

class SetupTest : public CoreTest {
  protected:
    SetupTest() {
        Write(ProgramDir() / "Indstillinger" / "ly.ini",
              "[PathSetting]\r\nKVSystem=" + (Root() / "sys").string() +
                  "\r\nDefaultDataSti=" + (Root() / "data").string() + "\r\n");
    }
    static bool IsStandAloneWritten() {
        return ReadBoolFromRegDB(0, RegDBAppKey("Generel"), "IsStandAlone", false);
    }
    std::unique_ptr<TAnSetupObj> Make(const std::vector<std::string>& params) {
        hooks.RequestTermination = [this] { ++terminations; };
        hooks.CreatePopup = [this] { log += "popup;"; };
        hooks.FreePopup = [this] { log += "~popup;"; };
        hooks.RegisterLoaders = [this] { log += "loaders;"; };
        hooks.FreeLoaders = [this] { log += "~loaders;"; };
        return TAnSetupObj::Create(params, hooks);
    }
    // A first start leaves the settings file a later start reads, with one value written early
    // into it: the file's bytes in good.
    void FirstStartWithEarlyValue(const fs::path& hive, std::string& good) {
        {
            std::unique_ptr<TAnSetupObj> setup;
            ASSERT_TRUE(RunStartStep([&] { setup = Make({}); }));
            ASSERT_TRUE(RunStartStep([&] { PrepareMainRun(*setup, {}, nullptr); }, setup.get()));
        }
        WriteStrToRegDB(0, CommonRegKey("Aaa"), "Tidligt", "læst");
        good = Read(hive);
        ASSERT_NE(good.find("Tidligt"), std::string::npos);
    }
    SetupHooks hooks;
    int terminations = 0;
    std::string log;
};

// A settings folder that cannot be made (a file in its place or in the place of a folder above
// it, no access, a full disk) ends the start instead of the program: one error box names the
// folder and the cause as it is, and the setup object, made or not, writes nothing at its end.
TEST_F(SetupTest, ASettingsFolderThatCannotBeMadeEndsTheStartWithABox) {
    const fs::path config = Root() / "config";
    const std::string folder = RegistryFolder();
    auto box = [&](const std::string& cause) {
        return "Programmets indstillinger kan ikke gemmes i mappen " + folder + ", fordi " + cause +
               ". Programmet afbrydes.";
    };
    struct Case {
        const char* what;
        fs::path file;     // a file laid here; empty: none
        int makeDirErrno;  // what making a folder answers; 0: the folders are made
        std::string cause;
    };
    const Case cases[] = {
        {"a file in place of the folders", config, 0,
         config.string() + " er en fil og ikke en mappe"},
        {"a file in place of a folder above it", config / "tavlund", 0,
         (config / "tavlund").string() + " er en fil og ikke en mappe"},
        {"no access", {}, EACCES, IoCodeText(kIoAccessDenied)},
        {"a full disk", {}, ENOSPC, IoCodeText(kIoDiskWriteError)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(config);
        if (!c.file.empty()) Write(c.file, "not a folder");
        ui.Messages.clear();
        log.clear();
        lyro::testing::CountingOps ops;
        ops.makeDirErrno = c.makeDirErrno;
        std::unique_ptr<TAnSetupObj> setup;
        bool started = true;
        {
            ScopedFileOps useOps(ops);
            started = RunStartStep([&] { setup = Make({}); });
        }
        EXPECT_FALSE(started);
        EXPECT_EQ(setup, nullptr);
        ASSERT_EQ(ui.Messages.size(), 1u) << ::testing::PrintToString(ui.Texts());
        EXPECT_EQ(ui.Messages[0].Type, mtError);
        EXPECT_EQ(ui.Messages[0].Text, box(c.cause));
        // What the setup object made is freed.
        EXPECT_EQ(log, "popup;loaders;~loaders;~popup;");
    }

    // The store took the setup's writes and refuses the run's: the box, and no second one when
    // the setup object goes.
    fs::remove_all(config);
    ui.Messages.clear();
    std::unique_ptr<TAnSetupObj> setup;
    ASSERT_TRUE(RunStartStep([&] { setup = Make({}); }));
    ASSERT_NE(setup, nullptr);
    fs::remove_all(config);
    Write(config, "not a folder");
    EXPECT_FALSE(RunStartStep([&] { PrepareMainRun(*setup, {}, nullptr); }, setup.get()));
    setup.reset();
    EXPECT_EQ(ui.Texts(),
              std::vector<std::string>{box(config.string() + " er en fil og ikke en mappe")});
}

// A settings file the program cannot read (cut, other bytes, a folder in its place) is named in
// one box with what is wrong with it, and the start goes on: on what can be read of it and the
// defaults for the rest. The damaged file is kept beside, dated, byte for byte, and the start's
// own writes leave the kept copy alone.
TEST_F(SetupTest, ADamagedSettingsFileIsNamedInOneBoxAndTheStartGoesOn) {
    const fs::path hive = RegistryFolder() + "/HKEY_CURRENT_USER.reg";
    std::string good;
    ASSERT_NO_FATAL_FAILURE(FirstStartWithEarlyValue(hive, good));
    FixedClock clock(EncodeOleDate(2026, 12, 18, 9, 30, 0));
    const ScopedClock clockInstalled(&clock);
    const std::string kept = hive.string() + ".20261218-093000.beskadiget";
    struct Case {
        const char* what;
        std::string bytes;  // empty: a folder in the file's place
        const char* cause;
        bool earlyValueRead;
    };
    const Case cases[] = {
        {"cut in half", good.substr(0, good.size() / 2), "filen slutter midt i linje", true},
        {"other bytes", std::string(good.size(), '\xA7'), "den er ikke en indstillingsfil", false},
        {"a folder", "", "der står en mappe i stedet for filen", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(kept);
        fs::remove_all(hive);
        if (c.bytes.empty())
            fs::create_directories(hive);
        else
            Write(hive, c.bytes);
        ui.Messages.clear();
        std::unique_ptr<TAnSetupObj> setup;
        ASSERT_TRUE(RunStartStep([&] { setup = Make({}); }));
        ASSERT_NE(setup, nullptr);
        EXPECT_TRUE(setup->StartCheck());
        ASSERT_TRUE(RunStartStep([&] { PrepareMainRun(*setup, {}, nullptr); }, setup.get()));
        EXPECT_EQ(setup->GetDataPath(), (Root() / "data").string());
        ASSERT_EQ(ui.Messages.size(), 1u) << ::testing::PrintToString(ui.Texts());
        EXPECT_EQ(ui.Messages[0].Type, mtWarning);
        const std::string& text = ui.Messages[0].Text;
        EXPECT_EQ(
            text.rfind(
                "Programmets indstillingsfil " + hive.string() + " er beskadiget: " + c.cause, 0),
            0u)
            << text;
        EXPECT_NE(text.find(kept), std::string::npos) << text;
        EXPECT_EQ(ReadStrFromRegDB(0, CommonRegKey("Aaa"), "Tidligt", "standard"),
                  c.earlyValueRead ? "læst" : "standard");
        setup.reset();
        if (c.bytes.empty())
            EXPECT_TRUE(fs::is_directory(kept));
        else
            EXPECT_EQ(Read(kept), c.bytes);
        // The next start reads the file the first one left, with no box.
        ui.Messages.clear();
        ASSERT_TRUE(RunStartStep([&] { setup = Make({}); }));
        setup.reset();
        EXPECT_TRUE(ui.Messages.empty()) << ::testing::PrintToString(ui.Texts());
    }
}

// A settings file the program cannot read at all (no access, a read fault of the disk) is named
// in one box with the cause, and the start goes on, on the defaults; the file is left byte for
// byte as it is, through the start's own writes and a later one, and nothing more is told.
TEST_F(SetupTest, ASettingsFileThatCannotBeReadIsNamedInOneBoxAndTheStartGoesOnTheDefaults) {
    const fs::path hive = RegistryFolder() + "/HKEY_CURRENT_USER.reg";
    std::string good;
    ASSERT_NO_FATAL_FAILURE(FirstStartWithEarlyValue(hive, good));
    for (const int code : {kIoAccessDenied, kIoReadFault}) {
        SCOPED_TRACE(code);
        lyro::testing::CountingOps ops;
        if (code == kIoAccessDenied) {
            ops.failOpenOf = hive.string();
            ops.failReadOpen = true;
        } else {
            ops.failReadOf = hive.string();
            ops.failReadAt = 0;
        }
        ui.Messages.clear();
        {
            const ScopedFileOps opsInstalled(ops);
            std::unique_ptr<TAnSetupObj> setup;
            ASSERT_TRUE(RunStartStep([&] { setup = Make({}); }));
            ASSERT_NE(setup, nullptr);
            ASSERT_TRUE(RunStartStep([&] { PrepareMainRun(*setup, {}, nullptr); }, setup.get()));
            EXPECT_EQ(setup->GetDataPath(), (Root() / "data").string());
            EXPECT_EQ(ReadStrFromRegDB(0, CommonRegKey("Aaa"), "Tidligt", "standard"), "standard");
            EXPECT_NO_THROW(WriteStrToRegDB(0, CommonRegKey("Aaa"), "Senere", "skrevet"));
            setup.reset();
        }
        ASSERT_EQ(ui.Messages.size(), 1u) << ::testing::PrintToString(ui.Texts());
        EXPECT_EQ(ui.Messages[0].Type, mtWarning);
        EXPECT_EQ(ui.Messages[0].Text,
                  "Programmets indstillingsfil " + hive.string() + " kan ikke læses, fordi " +
                      IoCodeText(code) +
                      ". Programmet starter med standardindstillingerne. Filen er ikke ændret, og "
                      "indstillinger, der ændres, gemmes ikke, så længe den ikke kan læses.");
        EXPECT_EQ(Read(hive), good);
        // Readable again: the next start reads it, with no box.
        ui.Messages.clear();
        EXPECT_EQ(ReadStrFromRegDB(0, CommonRegKey("Aaa"), "Tidligt", "standard"), "læst");
        EXPECT_TRUE(ui.Messages.empty()) << ::testing::PrintToString(ui.Texts());
    }
}

// /W=4 with /K= naming an existing file: integrated; the income year's data folder is the
// file's folder; the version range of /M= and /X= decides the start check.
TEST_F(SetupTest, IntegratedRunWithAnExistingFile) {
    const std::string file = Write(Root() / "zira" / "2009" / "12345.9D1");
    auto setup = Make({"/W=4", "/K=" + file, "/M=1.00", "/X=1.99"});
    EXPECT_TRUE(setup->StartedWithFile);
    EXPECT_TRUE(setup->IntegratedRun());
    EXPECT_FALSE(setup->StandAlone());
    EXPECT_EQ(setup->GetDataYearPath(), (Root() / "zira" / "2009").string());
    EXPECT_EQ(setup->GetDataPath(), (Root() / "data").string());
    EXPECT_EQ(setup->GetStartFileName(), "12345.9D1");
    EXPECT_TRUE(setup->StartCheck());
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_EQ(&Ctx(), setup.get());
    setup->InitPaths();
    EXPECT_EQ(setup->GetDataYearPath(), (Root() / "zira" / "2009").string());
    setup.reset();
    EXPECT_FALSE(IsStandAloneWritten());
    EXPECT_EQ(log, "popup;loaders;~loaders;~popup;");
    EXPECT_NE(&Ctx(), nullptr);
}

TEST_F(SetupTest, StartCheckOutsideTheCallersRangeFails) {
    const std::string file = Write(Root() / "zira" / "12345.9D1");
    for (const std::vector<std::string>& range :
         {std::vector<std::string>{"/M=1.00", "/X=1.10"}, std::vector<std::string>{}}) {
        ui.Messages.clear();
        std::vector<std::string> params = {"/W=4", "/K=" + file};
        params.insert(params.end(), range.begin(), range.end());
        auto setup = Make(params);
        ASSERT_TRUE(setup->IntegratedRun());
        EXPECT_FALSE(setup->StartCheck());
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_EQ(ui.Messages[0].Type, mtInformation);
    }
    EXPECT_EQ(ui.Messages[0].Text,
              "Anlægskartotekmodulet har forkert versionsnummer: 1.20. Det benyttede skattemodul "
              "accepterer kun et Anlægskartotekmodul med versionsnummer mellem  og . Opdatér "
              "snarest.");
}

// /W=4 with a missing file: the question; No runs stand-alone with the normal paths, Yes
// asks the program to end, and the run mode written is stand-alone.
TEST_F(SetupTest, CallerNamesAMissingFile) {
    const std::string missing = (Root() / "zira" / "404.9D1").string();
    ui.Script({mrNo});
    {
        auto setup = Make({"/W=4", "/K=" + missing});
        EXPECT_FALSE(setup->StopRequested);
        EXPECT_TRUE(setup->RunStandAlone);
        EXPECT_EQ(setup->GetDataYearPath(), (Root() / "data" / "2009").string());
        EXPECT_TRUE(setup->StartCheck());
    }
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text,
              "Kunden 404.9D1 eksisterer ikke i dit datakatalog (" + (Root() / "zira").string() +
                  "/). Vil du vende tilbage til LY:Zira? (Hvis ikke startes LY:Duderuvavo som "
                  "'stand alone' version).");
    EXPECT_EQ(ui.Messages[0].Type, mtConfirmation);
    EXPECT_EQ(terminations, 0);

    ui.Script({mrYes});
    {
        auto setup = Make({"/W=4", "/K=" + missing});
        EXPECT_TRUE(setup->StopRequested);
        EXPECT_TRUE(setup->StandAlone());
    }
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(IsStandAloneWritten());
}

// An existing file without /W=4 is a stand-alone start; a "|" in the name is a blank.
TEST_F(SetupTest, ExistingFileWithoutCallerIsStandAlone) {
    const std::string file = Write(Root() / "zira" / "my customer.9D1");
    auto setup = Make({"/K=" + (Root() / "zira").string() + "/my|customer.9D1"});
    EXPECT_TRUE(setup->RunStandAlone);
    EXPECT_FALSE(setup->StartedWithFile);
    EXPECT_EQ(setup->GetStartFileName(), "my customer.9D1");
    EXPECT_TRUE(ui.Messages.empty());

    auto integrated = Make({"/W=4", "/K=" + (Root() / "zira").string() + "/my|customer.9D1"});
    EXPECT_TRUE(integrated->StartedWithFile);
}

TEST_F(SetupTest, TaxProgramAndPriceDatabaseAreFound) {
    const std::string zira = (Root() / "zira-install").string();
    Write(Root() / "zira-install" / "LYSKAT09.exe");
    WriteStrToRegDB(0, CommonRegKey("ProgramInfo"), "InstalledIn", zira);
    Write(ProgramDir() / "qzwlsde");
    auto setup = Make({});
    EXPECT_EQ(setup->TaxProgramFolder, zira);
    // The run-mode decision has the last word, and the year folder stays the data path's.
    EXPECT_TRUE(setup->RunStandAlone);
    EXPECT_EQ(setup->GetDataYearPath(), (Root() / "data" / "2009").string());
    EXPECT_TRUE(setup->PriceDatabasePresent());
    EXPECT_EQ(setup->PriceDatabasePath(), (ProgramDir() / "qzwlsde").string());
    EXPECT_EQ(setup->ProgramFolder(), ProgramDir().string() + "/");
    EXPECT_EQ(setup->DefaultRate, 24.0);
    EXPECT_EQ(YearIndex(2002), 1);
    EXPECT_EQ(YearIndex(2009), 8);
    EXPECT_EQ(DefaultRateOf(2006), 32.0);
}

TEST_F(SetupTest, CustomerFileAndItsLock) {
    auto setup = Make({});
    EXPECT_EQ(setup->GetCustomerNumber(), "");
    const std::string a = Write(Root() / "data" / "2009" / "11111.9D1");
    const std::string b = Write(Root() / "data" / "2009" / "22222.9D1");
    // The customer-file operations keep the open file's name and lock; the run context tells
    // the name as they keep it.
    {
        CustomerFileOps files(*setup);
        files.SetCustomerFileName(a);
        EXPECT_EQ(setup->CustomerNumber(), "11111");
        EXPECT_EQ(setup->CustomerFileName(), a);
    }
    EXPECT_EQ(setup->CustomerFileName(), "");
    CustomerFileOps files(*setup);

    EXPECT_FALSE(files.SetLockedFile(a));
    EXPECT_TRUE(fs::exists(LockFileNameOf(a)));
    // The file already locked keeps its lock.
    EXPECT_FALSE(files.SetLockedFile(a));
    EXPECT_TRUE(fs::exists(LockFileNameOf(a)));

    // Another holder of b: the lock fails and a stays locked.
    TLockHandle other;
    ASSERT_TRUE(LockCustomerFile("x", LockFileNameOf(b), false, 2, true, other));
    EXPECT_TRUE(files.SetLockedFile(b));
    EXPECT_EQ(
        ui.Texts().at(0),
        "Kunde nr. 22222.9D1 er optaget. Vælg en anden kunde, eller vent til kunden er ledig");
    EXPECT_TRUE(fs::exists(LockFileNameOf(a)));
    EXPECT_EQ(files.LockedFile(), a);

    other.Release();
    EXPECT_FALSE(files.SetLockedFile(b));
    EXPECT_FALSE(fs::exists(LockFileNameOf(a)));
    EXPECT_TRUE(fs::exists(LockFileNameOf(b)));
    files.ReleaseLockedFile();
    EXPECT_FALSE(fs::exists(LockFileNameOf(b)));
    EXPECT_EQ(files.LockedFile(), "");
}

// The master data of a new customer, by the table of defaults.
TEST_F(SetupTest, NewMasterData) {
    FixedClock clock(EncodeOleDate(2009, 6, 15));
    ScopedClock useClock(&clock);
    WriteStrToRegDB(0, RegDBAppKey("DefaultAdresse"), "Kommune", "101");
    WriteIniStr(DefaultIniFile(), "DefaultAdresse", "Postby", "Vejle");
    auto setup = Make({});
    setup->CurrentInitials = "ABC";
    TPrvdStamdataObj master;
    master.Rec().fill(0xEE);
    setup->InitNewStamdata(master);
    using namespace stamdata;
    const StamdataRec& r = master.Rec();
    const WordDate jan1 = DateStrToWordDate("01.01.2009");
    const WordDate dec31 = DateStrToWordDate("31.12.2009");
    EXPECT_EQ(static_cast<std::uint32_t>(RecInt32(r, Person1Cpr)), CprStrToLong("1010700000"));
    EXPECT_EQ(RecInt32(r, Person2Cpr), RecInt32(r, Person1Cpr));
    EXPECT_EQ(master.GetOprOpr(), "ABC");
    EXPECT_EQ(master.GetRetOpr(), "ABC");
    EXPECT_EQ(RecWord(r, OprDato), DateStrToWordDate("15.06.2009"));
    EXPECT_EQ(RecByte(r, CivilKode), 1);
    EXPECT_EQ(RecInt32(r, PostNr), 8000);
    EXPECT_EQ(RecText(r, PostBy, 51), "Vejle");
    double rate = 0;
    std::memcpy(&rate, r.data() + 1219, sizeof rate);
    EXPECT_EQ(rate, 24.0);
    for (std::size_t at : {1157u, 1159u, 1233u, 1235u}) EXPECT_EQ(RecWord(r, at), jan1) << at;
    for (std::size_t at : {1237u, 1239u, 1294u, 1296u, 1298u, 1300u})
        EXPECT_EQ(RecWord(r, at), dec31) << at;
    EXPECT_EQ(RecInt32(r, PeriodeStart), jan1);
    EXPECT_EQ(RecInt32(r, PeriodeSlut), dec31);
    EXPECT_EQ(RecInt16(r, KommuneNr), 101);
    EXPECT_EQ(RecInt16(r, KommuneIndex), KommuneNrToIndex(101));
    EXPECT_EQ(RecInt16(r, KommuneNrAfledt + 2), 999);
    EXPECT_EQ(RecByte(r, 1293), 2);
    EXPECT_EQ(RecByte(r, AutoSelect), 0);
    EXPECT_EQ(RecByte(r, 969), 0);
    EXPECT_EQ(RecByte(r, 1700), 0);

    // 2005 takes the municipality from the index given.
    InitNewStamdata(5, 0, "2005", 32.0, "", master);
    EXPECT_EQ(RecInt16(master.Rec(), KommuneIndex), 5);
    EXPECT_EQ(RecInt16(master.Rec(), KommuneNr), KommuneIndexToNr(5));
    EXPECT_EQ(RecInt16(master.Rec(), KommuneNrAfledt), 0);
}

}  // namespace
}  // namespace lyro::app::test

namespace lyro::app::test {
namespace {

// EditPaths shows the dialog through its hook and tells whether the data folder exists
// afterwards; without a hook it only tells.
TEST_F(SetupTest, EditPathsThroughTheHook) {
    int shown = 0;
    hooks.EditPaths = [&](TAnSetupObj& setup) {
        ++shown;
        setup.Paths().DataPath = (Root() / "chosen").string();
        return true;
    };
    std::unique_ptr<TAnSetupObj> setup = Make({});
    EXPECT_FALSE(setup->EditPaths());
    fs::create_directories(Root() / "chosen");
    EXPECT_TRUE(setup->EditPaths());
    EXPECT_EQ(shown, 2);

    hooks.EditPaths = nullptr;
    setup.reset();
    setup = Make({});
    fs::create_directories(Root() / "data");
    EXPECT_TRUE(setup->EditPaths());
    setup->Paths().DataPath.clear();
    EXPECT_FALSE(setup->EditPaths());
}

}  // namespace
}  // namespace lyro::app::test
