/*
 * Checks how command-line parameters end up in an RTParamRec and a CommandLineGlobals, and how a
 * version is held against a low and a high bound. The parsing tests hand ParseCommandLine a
 * parameter list and the two records, then compare the fields it left there. Most start from fresh
 * records, but the start-file test passes the same pair through several calls, so it also checks
 * what a later call clears.
 */
#include "app/core/cmdline.h"

#include <gtest/gtest.h>

#include "app/core/testing/fixture.h"
#include "store/util/exception.h"

namespace lyro::app::test {
namespace {

// Rows fill this by position, so the field order is part of the table: swapping two neighbouring
// strings or bools still compiles and checks the wrong field.
struct ParamCase {
    std::vector<std::string> params;
    std::string caller, fileName, fileFolder, firmName, initials;
    int zNumber;
    bool import, zeroFlag, valueSwitch;
};

// Each row: what a command line gives. The prefix is compared upper-cased, the value keeps
// its case; /W= keeps one character; /Z= keeps its number in one byte.
TEST(ParseCommandLine, SwitchesByTable) {
    // 300 comes back as 44 because 300 - 256 = 44, and a value without a number gives 0 but still
    // sets ValueSwitch. /K= is split at its last separator, slash or backslash, into folder and
    // file name.
    const std::vector<ParamCase> cases = {
        {{}, "", "", "", "", "", 0, false, true, false},
        {{"/W=45"}, "4", "", "", "", "", 0, false, true, true},
        {{"/Z=300"}, "", "", "", "", "", 44, false, true, true},
        {{"/Z=12"}, "", "", "", "", "", 12, false, true, true},
        {{"/Z=abc"}, "", "", "", "", "", 0, false, true, true},
        {{"/z=importerstamdata"}, "", "", "", "", "", 0, true, true, true},
        {{"/t=Revision_og_Skat"}, "", "", "", "Revision og Skat", "", 0, false, true, false},
        {{"/K=/data/2009/12345.9D1", "/w=4"},
         "4",
         "12345.9D1",
         "/data/2009",
         "",
         "",
         0,
         false,
         true,
         true},
        {{"/K=C:\\Data\\2009\\12345.9D1"},
         "",
         "12345.9D1",
         "C:\\Data\\2009",
         "",
         "",
         0,
         false,
         true,
         true},
        {{"/o=abcd", "/0"}, "", "", "", "", "abc", 0, false, false, true},
    };
    for (const ParamCase& c : cases) {
        // Fresh records for each row keep a flag set by one case from leaking into the next.
        RTParamRec rec;
        CommandLineGlobals globals;
        ParseCommandLine(c.params, rec, globals);
        const std::string row = c.params.empty() ? "(none)" : c.params.front();
        EXPECT_EQ(rec.CallerCode, c.caller) << row;
        EXPECT_EQ(rec.FileName, c.fileName) << row;
        EXPECT_EQ(rec.FileFolder, c.fileFolder) << row;
        EXPECT_EQ(globals.FirmName, c.firmName) << row;
        EXPECT_EQ(rec.OprInitials, c.initials) << row;
        EXPECT_EQ(rec.ZNumber, c.zNumber) << row;
        EXPECT_EQ(rec.ImportFlag, c.import) << row;
        EXPECT_EQ(rec.ZeroFlag, c.zeroFlag) << row;
        EXPECT_EQ(rec.ValueSwitch, c.valueSwitch) << row;
        // Holds for the whole table because no row passes /R, which turns RFlag off.
        EXPECT_TRUE(rec.RFlag && rec.FixedFlag) << row;
    }
}

TEST(ParseCommandLine, VersionRangeSwitchesAndOtherFlags) {
    RTParamRec rec;
    CommandLineGlobals globals;
    // The /V= value has eleven characters and the expected text ten, so the last one is cut; /N=
    // keeps one.
    ParseCommandLine({"/M=1.00", "/X=1.99", "/R", "/I", "/S", "/V=12345678901", "/N=xy"}, rec,
                     globals);
    EXPECT_EQ(globals.MinModuleVersion, "1.00");
    EXPECT_EQ(globals.MaxModuleVersion, "1.99");
    EXPECT_FALSE(rec.RFlag);
    EXPECT_TRUE(rec.IFlag);
    EXPECT_TRUE(rec.SFlag);
    EXPECT_EQ(rec.VText, "1234567890");
    EXPECT_EQ(rec.NValue, "x");
}

// Every parameter is looked at, not only the first 255 (a count kept in one byte would
// drop the caller code at the end of this line).
TEST(ParseCommandLine, ParsesEveryParameter) {
    // With 301 parameters a one-byte count would wrap to 45 and stop among the /S entries.
    std::vector<std::string> params(300, "/S");
    params.push_back("/W=4");
    RTParamRec rec;
    CommandLineGlobals globals;
    ParseCommandLine(params, rec, globals);
    EXPECT_EQ(rec.CallerCode, "4");
}

class StartFileTest : public CoreTest {};

// A lone parameter naming an existing file is the start file; beside another parameter it is
// ignored.
TEST_F(StartFileTest, LoneExistingFileIsTheStartFile) {
    const std::string file = Write(Root() / "data" / "12345.9D1");
    RTParamRec rec;
    CommandLineGlobals globals;
    ParseCommandLine({file}, rec, globals);
    EXPECT_EQ(rec.FileName, "12345.9D1");
    EXPECT_EQ(rec.FileFolder, (Root() / "data").string());

    // rec still holds the name from the first call, so an empty FileName shows that parsing resets
    // it.
    ParseCommandLine({file, "/0"}, rec, globals);
    EXPECT_EQ(rec.FileName, "");
    ParseCommandLine({(Root() / "missing.9D1").string()}, rec, globals);
    EXPECT_EQ(rec.FileName, "");
}

TEST(VersionInRange, Table) {
    struct Row {
        const char *version, *low, *high;
        bool in;
    };
    // Both bounds are inclusive. Empty bounds do not mean unlimited: 1.00 passes, while 0.89 and
    // 1.20 fail.
    const Row rows[] = {
        {"1.20", "1.00", "1.99", true},
        {"1.20", "1.00", "1.10", false},
        {"1.20", "1.00", "1.19", false},
        {"1.20", "1.20", "1.20", true},
        {"1.20", "", "", false},
        {"1.20", "abc", "def", false},
        {"", "", "", true},
        {"1.00", "", "", true},
        {"0.89", "", "", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(VersionInRange(r.version, r.low, r.high), r.in)
            << r.version << " " << r.low << " " << r.high;
    EXPECT_EQ(DigitsOnly("v1.2-0x"), "120");
}

}  // namespace
}  // namespace lyro::app::test
