// The call log object: switches, the document's life, saving, the text log and the value
// formats.
#include "bridge/xmllog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "bridge/calllog.h"
#include "bridge/tests/support/log_support.h"
#include "store/settings/appfolders.h"
#include "store/testing/locale.h"
#include "store/testing/tempdir.h"
#include "store/util/notifier.h"

namespace lyro {
namespace {

using testing::LoggedNotices;
using testing::ReadFile;

class XmlLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetUserFolderForTesting(dir.MkDir("user"));
        log.SetVersionSource([] { return 5.7; });
    }
    void TearDown() override { SetUserFolderForTesting(""); }

    testing::TempDir dir;
    LoggedNotices notes;
    ScopedNotifier scoped{&notes};
    TXMLLog log;
};

TEST_F(XmlLogTest, SwitchesDecideWhetherTheLogKeepsADocument) {
    struct Case {
        std::vector<std::string> params;
        bool active, xmlAll, textLog, cat1, cat29;
    };
    const Case cases[] = {
        {{}, false, false, false, false, false},
        {{"/xml"}, true, true, false, true, true},
        {{"/txtlog"}, false, false, true, false, false},
        {{"/XML", "/TxtLog", "xml"}, false, false, false, false, false},
        {{"/xml", "/txtlog"}, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        TXMLLog l;
        for (const std::string& p : c.params) l.ApplySwitch(p);
        EXPECT_EQ(l.IsActive(), c.active) << ::testing::PrintToString(c.params);
        EXPECT_EQ(l.XmlAll, c.xmlAll);
        EXPECT_EQ(l.TextLog, c.textLog);
        EXPECT_EQ(l.Category(kLogBeregnNyeStykvaerdier), c.cat1);
        EXPECT_EQ(l.Category(kLogVersionsNummer), c.cat29);
    }
    TXMLLog one;
    one.SetCategory(kLogBeregnOverfoerNQSkat, true);
    EXPECT_TRUE(one.IsActive());
    one.SetCategory(30, true);  // no such category
    EXPECT_FALSE(one.Category(30));
}

TEST_F(XmlLogTest, WithoutXmlThereIsNoDocumentAndNothingIsSaved) {
    log.ApplySwitch("/txtlog");
    log.OpenDocument();
    EXPECT_FALSE(log.HasDocument());
    EXPECT_FALSE(log.AddCallNode("BeregnAarlAktie"));
    EXPECT_FALSE(log.SaveToLogFile());
    EXPECT_FALSE(std::filesystem::exists(dir / "user/DLLDATALOG.XML"));
    EXPECT_TRUE(notes.Texts.empty());
}

// Two calls with every kind of value the log writes: an integer, an amount, a text with a
// Danish letter, markup and bytes past its end, a person pair and an empty text.
void LogTwoCalls(TXMLLog& log) {
    log.ApplySwitch("/xml");
    log.OpenDocument();
    XmlLogNode first = log.AddCallNode("BeregnGranseKontrol");
    XMLAddAttr(first.Get(), "ResultOverskredet", LogInt(-3));
    XmlLogNode second = log.AddCallNode("DllModtag_VersionsNummer");
    XMLAddAttr(second.Get(), "Version", LogAmount(-12.5));
    XMLAddTextChild(second.Get(), "Navn", RecordText("\xD8rsted A/S & <co>\0garbage", 25));
    XMLAddPersonDouble(second.Get(), "Felt501", TPersonDouble{-0.001, 1234.5});
    XMLAddTextChild(second.Get(), "Tom", "");
}

TEST_F(XmlLogTest, RootAndVersionComeOnceBeforeTheFirstCallElement) {
    LogTwoCalls(log);
    ASSERT_TRUE(log.SaveToLogFile());
    EXPECT_FALSE(log.HasDocument());
    EXPECT_EQ(testing::Normalised(ReadFile(dir / "user/DLLDATALOG.XML")),
              testing::Normalised(ReadFile(testing::GoldenPath("two_calls.xml"))));
}

// The program runs under the user's locale; the call log it writes is the same file under a
// Danish locale (decimal comma) as under "C".
TEST_F(XmlLogTest, TheSavedLogIsTheSameUnderADanishLocale) {
    testing::ScopedProcessLocale danish;
    if (!danish.Set()) GTEST_SKIP() << "da_DK.UTF-8 is not installed (scripts/setup makes it)";
    LogTwoCalls(log);
    ASSERT_TRUE(log.SaveToLogFile());
    EXPECT_EQ(testing::Normalised(ReadFile(dir / "user/DLLDATALOG.XML")),
              testing::Normalised(ReadFile(testing::GoldenPath("two_calls.xml"))));
}

TEST_F(XmlLogTest, AResetMakesHeldNodesStale) {
    log.ApplySwitch("/xml");
    log.OpenDocument();
    XmlLogNode held = log.AddCallNode("BeregnAvanceAktie");
    ASSERT_TRUE(held);
    log.OpenDocument();  // a reset: the old document is freed
    EXPECT_FALSE(held);
    XMLAddTextChild(held.Get(), "Efter", "nulstilling");  // must touch nothing
    XmlLogNode fresh = log.AddCallNode("BeregnAarlAktie");
    ASSERT_TRUE(log.SaveToLogFile());
    EXPECT_FALSE(fresh);
    XMLAddAttr(fresh.Get(), "Isin", "DK0010274414");
    const std::string saved = ReadFile(dir / "user/DLLDATALOG.XML");
    EXPECT_EQ(saved.find("Efter"), std::string::npos);
    EXPECT_EQ(saved.find("BeregnAvanceAktie"), std::string::npos);
    EXPECT_NE(saved.find("<BeregnAarlAktie />"), std::string::npos);
    // After the save there is no document until the next reset.
    EXPECT_FALSE(log.AddCallNode("BeregnAarlAktie"));
    {
        TXMLLog gone;
        gone.SetVersionSource([] { return 5.7; });
        gone.ApplySwitch("/xml");
        gone.OpenDocument();
        held = gone.AddCallNode("X");
    }
    EXPECT_FALSE(held);  // the log object itself is gone
}

TEST_F(XmlLogTest, AFailedSaveIsReportedAndKeepsTheDocument) {
    log.ApplySwitch("/xml");
    log.OpenDocument();
    XmlLogNode node = log.AddCallNode("BeregnAarlObligation");
    const std::string before = log.DocumentText();
    EXPECT_FALSE(log.SaveToFile(dir / "mangler/12345678.xml"));
    // The file and the cause in Danish, not the store's English.
    EXPECT_EQ(notes.Texts, std::vector<std::string>{"Kaldeloggen kunne ikke gemmes i filen " +
                                                    dir / "mangler/12345678.xml" +
                                                    ", fordi filen eller mappen ikke findes."});
    EXPECT_TRUE(log.HasDocument());
    EXPECT_TRUE(node);
    EXPECT_EQ(log.DocumentText(), before);
    EXPECT_TRUE(log.SaveToFile(dir / "12345678.xml"));
    EXPECT_EQ(ReadFile(dir / "12345678.xml"), before);
}

TEST_F(XmlLogTest, TextLogAppendsLinesAndReportsAFailureOnce) {
    ASSERT_TRUE(log.AppendTextLog("CreateGlobals"));
    ASSERT_TRUE(log.AppendTextLog("FreeGlobals"));
    ASSERT_TRUE(log.AppendTextLog(""));
    TXMLLog later;  // lines accumulate across log objects (and runs)
    ASSERT_TRUE(later.AppendTextLog("CreateGlobals"));
    EXPECT_EQ(ReadFile(dir / "user/log.txt"), "CreateGlobals\nFreeGlobals\n\nCreateGlobals\n");

    std::filesystem::remove(dir / "user/log.txt");
    std::filesystem::create_directory(dir / "user/log.txt");  // cannot be opened for writing
    EXPECT_FALSE(log.AppendTextLog("BeregnAarlAktie"));
    EXPECT_FALSE(log.AppendTextLog("FreeGlobals"));
    EXPECT_EQ(notes.Texts,
              std::vector<std::string>{
                  "Tekstloggen " + dir / "user/log.txt" +
                  " kunne ikke skrives, fordi der ikke er adgang til filen eller mappen "
                  "(skrivebeskyttet eller uden rettigheder). Beregningen fortsætter."});
}

TEST(LogValues, AmountsIntegersTextsAndDates) {
    const std::pair<double, const char*> amounts[] = {
        {1234.5, "1234,50"}, {-12.5, "-12,50"},   {-0.001, "0,00"}, {0.005, "0,01"},
        {-0.005, "-0,01"},   {1e6, "1000000,00"}, {2.675, "2,67"},
    };
    for (const auto& [v, text] : amounts) EXPECT_EQ(LogAmount(v), text) << v;
    EXPECT_EQ(LogInt(-7), "-7");
    const char full[4] = {'D', 'K', 'K', 'X'};  // no terminator: the whole field
    EXPECT_EQ(RecordText(full), "DKKX");
    EXPECT_EQ(RecordText("\xE6\xF8\xE5", 4), "æøå");
}

}  // namespace
}  // namespace lyro
