// The wrapper's view of the call logs: which switch opens a call element, logs a transfer or a
// read-back, writes a text line; nested operations; and nodes that outlive a reset.
#include "bridge/xmlcalllog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "bridge/tests/support/log_support.h"
#include "store/settings/appfolders.h"
#include "store/testing/tempdir.h"

namespace lyro {
namespace {

// Plays the calculation wrapper's part by calling an XmlCallLog directly, and checks what reaches
// the XML document and log.txt. The fixture points the user folder at a temporary directory and
// fixes the library version, so results are repeatable. An XML test picks its switches before
// OpenDocument, because with none that wants XML no document is made; it then begins an operation,
// sends calls and attributes, and ends it. The observer writes into the log, so results are read
// from the log.
class XmlCallLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetUserFolderForTesting(dir.Path());
        log.SetVersionSource([] { return 5.7; });
    }
    void TearDown() override { SetUserFolderForTesting(""); }
    testing::TempDir dir;
    TXMLLog log;
    // Holds a reference to log, so it must stay declared after it: members are destroyed in
    // reverse order and the observer goes first.
    XmlCallLog observer{log};
};

TEST_F(XmlCallLogTest, OneCategoryWithoutXmlAllLogsReadBackButNoTransfer) {
    log.SetCategory(kLogBeregnGranseKontrol, true);
    log.OpenDocument();
    EXPECT_TRUE(observer.CategoryOn(kLogBeregnGranseKontrol));
    EXPECT_FALSE(observer.CategoryOn(kLogBeregnAarlAktie));
    observer.BeginOperation(kLogBeregnGranseKontrol, "BeregnGranseKontrol");
    observer.Call(kLogTransfer, "_PrepareOverFoersel_TAktier", {1, 1, 0, 2}, {});
    TDekGraenseRec rec{};
    std::memcpy(rec.AktFond, "DK0010274414", 13);
    rec.NGrDato = 2;
    // The arguments become attributes: {0, 1} gives Person 0 and GraenseAntal 1. The next two
    // read-backs nest by kind, the limit under the person and the dated value under the limit's
    // GranseRec.
    observer.Call(3, "_Modtag_TGraensePerson", {0, 1}, {});
    observer.Call(3, "_Modtag_TGraenseRec", {0, 0}, &rec);
    TDekGranseVardiRec vardi{};
    vardi.GraenseKurs = -12.5;
    observer.Call(3, "_Modtag_TGranseVardiRec", {0, 0, 1}, &vardi);
    TDekAarligOplAktieRec row{};
    observer.Call(2, "Modtag_TAarligOplAktieRec", {0, 0}, &row);  // category 2 is off
    // Comes after the read-backs but still lands on the operation's own element, not on the
    // innermost read-back element.
    observer.Attribute("ResultOverskredet", "1");
    observer.EndOperation();
    EXPECT_EQ(testing::Normalised(log.DocumentText()),
              testing::Normalised(R"(<?xml version="1.0" encoding="UTF-8"?>
<LYZuvedozoruz>
  <VersionsInformation EXE="LY:Duderuvavo 2009 1.20 build 17" DLL="5,70" />
  <BeregnGranseKontrol ResultOverskredet="1">
    <Modtag_TGraensePerson Person="0" GraenseAntal="1">
      <Modtag_TGraenseRec Graense="0">
        <GranseRec AktFond="DK0010274414" NGrDato="2" AvanceIndgangsvrdiFaktisk="0">
          <Modtag_TGranseVardiRec GrDato="1">
            <GranseVardiRec>
              <GraenseKurs>-12,50</GraenseKurs>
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
}

// A line sent while the text log is off is dropped, not kept for later, and an empty line still
// writes its line break.
TEST_F(XmlCallLogTest, TextLinesOnlyWithTheTextLog) {
    observer.TextLine("CreateGlobals");
    EXPECT_FALSE(std::filesystem::exists(dir / "log.txt"));
    log.TextLog = true;
    observer.TextLine("FreeGlobals");
    observer.TextLine("");
    EXPECT_EQ(testing::ReadFile(dir / "log.txt"), "FreeGlobals\n\n");
}

TEST_F(XmlCallLogTest, ANestedOperationGivesTheOuterElementBack) {
    log.ApplySwitch("/xml");
    log.OpenDocument();
    observer.BeginOperation(kLogBeregnAarlAktie, "BeregnAarlAktie");
    observer.Attribute("Isin", "");
    try {
        observer.BeginOperation(kLogBeregnGranseKontrol, "BeregnGranseKontrol");
        struct Closer {  // as the wrapper's scoped element does
            XmlCallLog& o;
            ~Closer() { o.EndOperation(); }
        } closer{observer};
        // The leading argument is the share count: 0 here and 2 in the outer call below, which
        // lets the checks tell the two elements apart.
        observer.Call(kLogTransfer, "_PrepareOverFoersel_TAktier", {0, 1, 0, 0}, {});
        // Unwinding destroys closer, which ends the inner operation before the handler runs;
        // otherwise the next transfer would go into the limit check's element.
        throw std::runtime_error("limit check failed");
    } catch (const std::runtime_error&) {
    }
    observer.Call(kLogTransfer, "_PrepareOverFoersel_TAktier", {2, 1, 1, 2}, {});
    observer.EndOperation();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(log.DocumentText().c_str()));
    pugi::xml_node root = doc.child("LYZuvedozoruz");
    EXPECT_STREQ(root.first_child().name(), "VersionsInformation");
    // The inner element stands beside the outer one, as its next sibling, although the operations
    // themselves are nested.
    pugi::xml_node outer = root.first_child().next_sibling();
    EXPECT_STREQ(outer.name(), "BeregnAarlAktie");
    EXPECT_STREQ(outer.next_sibling().name(), "BeregnGranseKontrol");
    EXPECT_STREQ(outer.child("PrepareOverfoersel_TAktier").attribute("NumberOfAktier").value(),
                 "2");
    EXPECT_STREQ(outer.next_sibling()
                     .child("PrepareOverfoersel_TAktier")
                     .attribute("NumberOfAktier")
                     .value(),
                 "0");
}

TEST_F(XmlCallLogTest, TransfersOutsideAnOperationGoToTheLatestUntilAReset) {
    log.ApplySwitch("/xml");
    observer.Call(kLogTransfer, "_PrepareOverFoersel_TAktier", {1, 1, 0, 0}, {});  // no document
    log.OpenDocument();
    observer.Call(kLogTransfer, "_PrepareOverFoersel_TAktier", {1, 1, 0, 0}, {});  // no element yet
    observer.BeginOperation(kLogBeregnAvanceAktie, "BeregnAvanceAktie");
    observer.EndOperation();
    TDekAktieRec aktie{};
    std::memcpy(aktie.AktFond, "DK0010274414", 13);
    // BeregnAvanceAktie has ended, yet it is still the latest operation element and takes both
    // calls.
    observer.Call(kLogTransfer, "_PrepareOverFoersel_TAktier", {1, 1, 0, 0}, {});
    observer.Call(kLogTransfer, "_OverFoer_TAktieRec", {0}, &aktie);
    EXPECT_NE(log.DocumentText().find(
                  "<BeregnAvanceAktie>\n    <PrepareOverfoersel_TAktier NumberOfAktier=\"1\""),
              std::string::npos)
        << log.DocumentText();
    const std::string text = log.DocumentText();
    // First and last match being the same means there is one such element: the two earlier
    // transfers were dropped, not replayed once an element existed.
    EXPECT_EQ(text.find("<PrepareOverfoersel_TAktier "),
              text.rfind("<PrepareOverfoersel_TAktier "));
    EXPECT_NE(text.find("<Overfoer_TAktieRec MasterIdx=\"0\">"), std::string::npos);

    ASSERT_TRUE(log.SaveToLogFile());
    log.OpenDocument();  // the developer menu's save-and-reset
    TDekBevagelseAktieRec bev{};
    // The elements remembered so far belonged to the old document. A share, its movement, a new
    // prepare call and an attribute must each find their target stale.
    observer.Call(kLogTransfer, "_OverFoer_TAktieRec", {0}, &aktie);
    observer.Call(kLogTransfer, "_OverFoer_TBevagelseAktRec", {0, 0}, &bev);
    observer.Call(kLogTransfer, "_PrepareOverFoersel_TAktier", {1, 1, 0, 0}, {});
    observer.Attribute("Isin", "x");
    EXPECT_EQ(log.DocumentText(), "");  // nothing recorded, not even the root
}

}  // namespace
}  // namespace lyro
