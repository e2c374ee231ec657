// The wrapper's log decisions: which switch opens a call element, logs transfers, logs a
// read-back or writes a text line.
#include "bridge/calllog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "bridge/tests/support/log_support.h"
#include "store/settings/appfolders.h"
#include "store/testing/tempdir.h"

namespace lyro {
namespace {

// Each test gets its own temp folder as the user folder, so the checks on log.txt start from a
// folder without one. The log member is only constructed here; a test must install it before the
// free logging functions reach it.
class CallLogDecisions : public ::testing::Test {
protected:
    void SetUp() override {
        SetUserFolderForTesting(dir.Path());
        // A fixed version keeps the expected document stable: 5.7 comes out as DLL="5,70".
        log.SetVersionSource([] { return 5.7; });
    }
    void TearDown() override { SetUserFolderForTesting(""); }
    test::TempDir dir;
    TXMLLog log;
};

TEST_F(CallLogDecisions, NothingInstalledLogsNothing) {
    EXPECT_FALSE(OpenCallNode(lcAarlAktie, "BeregnAarlAktie"));
    TextLogLine("CreateGlobals");
    EXPECT_FALSE(std::filesystem::exists(dir / "log.txt"));
}

TEST_F(CallLogDecisions, CategoryTransfersAndTextLineFollowTheSwitches) {
    ScopedCallLog installed(&log);
    log.SetCategory(lcGranseKontrol, true);  // one category, without XmlAll
    log.OpenDocument();
    XmlLogNode call = OpenCallNode(lcGranseKontrol, "BeregnGranseKontrol");
    ASSERT_TRUE(call);
    EXPECT_FALSE(OpenCallNode(lcAarlAktie, "BeregnAarlAktie"));
    // An open call element is not enough for transfers: the category switch alone leaves their
    // parent empty, while a read-back follows its category.
    EXPECT_TRUE(TransferParent(call).empty());
    EXPECT_FALSE(ReadBackParent(call, lcGranseKontrol).empty());
    EXPECT_TRUE(ReadBackParent(call, lcAarlAktie).empty());
    // The parent is empty here, so the whole-document comparison below also proves that this call
    // adds no element.
    LogPrepareAktier(TransferParent(call), 1, 1, 0, 2);  // written nowhere
    TDekGraenseRec rec{};
    // Thirteen bytes are the twelve characters of the code plus the terminating zero.
    std::memcpy(rec.AktFond, "DK0010274414", 13);
    rec.NGrDato = 2;
    // The calls nest from the inside out: person 0 with one limit, then record 0. The node
    // returned is the GranseRec element, under which the next call hangs its value record.
    pugi::xml_node granse =
        LogModtagGraenseRec(LogModtagGraensePerson(ReadBackParent(call, 3), 0, 1), 0, rec);
    LogModtagGranseVardiRec(granse, 1, TDekGranseVardiRec{});
    EXPECT_EQ(test::Normalised(log.DocumentText()),
              test::Normalised(R"(<?xml version="1.0" encoding="UTF-8"?>
<LYZuvedozoruz>
  <VersionsInformation EXE="LY:Duderuvavo 2009 1.20 build 17" DLL="5,70" />
  <BeregnGranseKontrol>
    <Modtag_TGraensePerson Person="0" GraenseAntal="1">
      <Modtag_TGraenseRec Graense="0">
        <GranseRec AktFond="DK0010274414" NGrDato="2" AvanceIndgangsvrdiFaktisk="0">
          <Modtag_TGranseVardiRec GrDato="1">
            <GranseVardiRec>
              <GraenseKurs>0,00</GraenseKurs>
              <GraenseNom>0,00</GraenseNom>
              <GraenseStkStr>0,00</GraenseStkStr>
            </GranseVardiRec>
          </Modtag_TGranseVardiRec>
        </GranseRec>
      </Modtag_TGraenseRec>
    </Modtag_TGraensePerson>
  </BeregnGranseKontrol>
</LYZuvedozoruz>
)"));
    TextLogLine("BeregnGranseKontrol");
    EXPECT_FALSE(std::filesystem::exists(dir / "log.txt"));
    log.TextLog = true;
    TextLogLine("BeregnGranseKontrol");
    // The exact match shows that the first TextLogLine, made before TextLog was set, was dropped
    // and not held back for later.
    EXPECT_EQ(test::ReadFile(dir / "log.txt"), "BeregnGranseKontrol\n");
}

}  // namespace
}  // namespace lyro
