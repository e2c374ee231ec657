// The call logs of a small run through the wrapper: a share gain run whose limit check runs
// first, an accrued interest (never logged) and the transfer data, with "/xml" and "/txtlog".
// The XML log is compared with a golden file as normalised text, the text log line by line.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "bridge/data2nq.h"
#include "bridge/data2sk.h"
#include "bridge/tests/support/log_support.h"
#include "bridge/xmlcalllog.h"
#include "bridge/xmllog.h"
#include "domain/enums.h"
#include "store/settings/appfolders.h"
#include "store/testing/tempdir.h"
#include "store/util/notifier.h"
#include "support/calldll_fixture.h"

namespace lyro::testing {
namespace {

// Fixture for runs whose calls are logged as XML and as text. SetUp fills a customer and the fake
// library, then attaches the observer, so each test only runs operations and reads the log back.
class CallLogRun : public CallDllTest {
  protected:
    void SetUp() override {
        // The user folder has to point at the temporary directory before anything is logged,
        // because DLLDATALOG.XML and log.txt are read back from there.
        SetUserFolderForTesting(dir.Path());
        kunde->GiftHeleAaret = 0;
        TAktie& a = ShareOf(*kunde, "DK0010274414").Navn("Danske Bank");
        a.AnlagAktivType = atAktie;
        ShareOf(a).Bev(0, Day(2009, 2, 2), 100).Kurs(150.25);
        ShareOf(a).Bev(0, Day(2009, 8, 3), -40).Kurs(180);
        ShareOf(a).AarligUltimo(2008);  // before the share's first year: counted, not sent
        ShareOf(a).AarligUltimo(2009).AarligKurs(175);
        TObligation& o = BondOf(*kunde, "DK0009923138").Navn("Realkredit");
        o.AnlagAktivType = atObligation;
        BondOf(o).Bev(0, Day(2009, 3, 3, 9, 30), 1000).Kurs(101);

        // One limit record with one date, which the fake's limit check gives back. NGrDato and the
        // size of Values must agree. The copied lengths include the closing zero: 12 characters of
        // code make 13, 8 of date make 9.
        FakeGraense g;
        std::memcpy(g.Rec.AktFond, "DK0010274414", 13);
        g.Rec.NGrDato = 1;
        g.Values.resize(1);
        std::memcpy(g.Values[0].GraenseDato.Tekst, "31122008", 9);
        g.Values[0].GraenseKurs = 120;
        fake.Graenser = {{g}};
        // This result shows up in the XML as ResultOverskredet="1" on the limit check's element.
        fake.GranseKontrolResult = 1;
        TDekSalgLinie line{};
        line.Beskatning = 20;
        line.NomSalg = 40;
        std::memcpy(line.Dato.Tekst, "03082009", 9);
        line.Kurs = 180;
        line.Avance = -12.5;
        line.Nedslag = -0.001;
        // Only this key has a sale line, so the gain run logs two counts but a single
        // Modtag_SalgsLinier, after the first of them.
        fake.SalgsLinier[{0, 0, "DK0010274414"}] = {line};
        fake.AktieSkatFelter.Felt502Udskrift = {1234.5, 0};
        TDekAktRec akt{};
        std::memcpy(akt.Tekst, "Danske Bank", 12);
        std::memcpy(akt.FondsKode, "DK0010274414", 13);
        akt.NomVaerdiUltimo = 60;
        // One share record here and nothing in the other transfer lists: the text log then has one
        // Modtag_OverforselAktieRecNQ, and the three remaining counts are followed by no read.
        fake.AktieNQ = {akt};
        fake.GenerelSkat.Felt828 = {-12.5, 7};

        log.ApplySwitch("/xml");
        log.ApplySwitch("/txtlog");
        log.OpenDocument();
        // Attached last, once the switches are set and the document is open, so the first logged
        // call finds a log that is ready.
        dll.SetLog(&observer);
    }
    // The wrapper comes from the base class and outlives this fixture's members, so it must let go
    // of the observer before they are destroyed.
    void TearDown() override {
        dll.SetLog(nullptr);
        SetUserFolderForTesting("");
    }

    testing::TempDir dir;
    TXMLLog log;
    // Holds on to the log, so it has to be declared after it: members are built in this order and
    // destroyed in reverse.
    XmlCallLog observer{log};
};

TEST_F(CallLogRun, XmlAndTextLogOfAGainRunAndTheTransferData) {
    dll.BeregnAvanceAktie(*kunde, true);
    dll.BeregnObligationBevHandelsrente(1, 4, Day(2009, 10, 1), Day(2009, 6, 1), 1000);
    TASData2SkObj sk;
    TAPData2NqObj nq;
    dll.BeregnOverfoerNQSkat(*kunde, sk, nq);
    // The XML reaches the disk only through this save, whereas log.txt is read below without one,
    // having grown during the run.
    ASSERT_TRUE(log.SaveToLogFile());
    const std::string saved = testing::ReadFile(dir / "DLLDATALOG.XML");
    EXPECT_EQ(
        testing::Normalised(saved),
        testing::Normalised(testing::ReadFile(testing::GoldenPath("gain_and_transfer_run.xml"))))
        << saved;

    // Four cycles from two logged operations, as each runs a limit check first. The first check
    // sends no limits because the customer has none yet; it reads one back, and the three later
    // cycles send it. Each cycle sends two movements but one annual row, since 2008 is left out.
    const std::vector<std::string> expected = {
        // the limit check the gain run needs, in a cycle of its own
        "CreateGlobals", "PrepareOverfoersel_TAktier", "Overfoer_TAktieRec",
        "OverFoer_TBevagelseAktRec", "OverFoer_TBevagelseAktRec", "OverFoer_TAarligOplAktRec",
        "BeregnGranseKontrol", "Modtag_TGraensePerson", "Modtag_TGraenseRec",
        "Modtag_TGranseVardiRec", "FreeGlobals", "",
        // the gain run
        "CreateGlobals", "PrepareOverfoersel_TAktier", "Overfoer_TAktieRec",
        "OverFoer_TBevagelseAktRec", "OverFoer_TBevagelseAktRec", "OverFoer_TAarligOplAktRec",
        "Overfoer_TGraensePerson", "OverFoer_TGraenseRec", "OverFoer_TGranseVardiRec",
        "BeregnAvanceAktie", "Count_SalgsLinier", "Modtag_SalgsLinier", "Count_SalgsLinier",
        "Modtag_AktieAvanceSkatFelter()", "FreeGlobals", "",
        // (no line for the accrued interest) the transfer data's limit check
        "CreateGlobals", "PrepareOverfoersel_TAktier", "Overfoer_TAktieRec",
        "OverFoer_TBevagelseAktRec", "OverFoer_TBevagelseAktRec", "OverFoer_TAarligOplAktRec",
        "Overfoer_TGraensePerson", "OverFoer_TGraenseRec", "OverFoer_TGranseVardiRec",
        "BeregnGranseKontrol", "Modtag_TGraensePerson", "Modtag_TGraenseRec",
        "Modtag_TGranseVardiRec", "FreeGlobals", "",
        // the transfer data
        "CreateGlobals", "PrepareOverfoersel_TAktier", "Overfoer_TAktieRec",
        "OverFoer_TBevagelseAktRec", "OverFoer_TBevagelseAktRec", "OverFoer_TAarligOplAktRec",
        "Overfoer_TGraensePerson", "OverFoer_TGraenseRec", "OverFoer_TGranseVardiRec",
        "PrepareOverfoersel_TObligation", "OverFoer_TObligationRec",
        "Overfoer_TBevagelseObligationRec", "BeregnOverfoerNQSkat", "Count_OverforselAktieNQ()",
        "Modtag_OverforselAktieRecNQ", "Count_OverforselAktieInvNQ()", "Count_OverforselOblNQ()",
        "Count_OverforselOblInvNQ()", "FreeGlobals", ""};
    std::string lines;
    // Every entry ends in a line break, so the empty string after each FreeGlobals stands for the
    // blank line between cycles.
    for (const std::string& l : expected) lines += l + "\n";
    EXPECT_EQ(testing::ReadFile(dir / "log.txt"), lines);
}

TEST_F(CallLogRun, AResetBetweenOperationsTouchesNoFreedElement) {
    dll.BeregnAvanceAktie(*kunde, false);
    ASSERT_TRUE(log.SaveToLogFile());
    log.OpenDocument();           // the developer menu's save and reset
    dll.TestOverfoersel(*kunde);  // would append to the latest element, which is gone
    EXPECT_EQ(log.DocumentText(), "");
    dll.BeregnGranseKontrol(*kunde);
    log.OpenDocument();  // a reset without a save
    dll.TestOverfoersel(*kunde);
    EXPECT_EQ(log.DocumentText(), "");
    dll.BeregnGranseKontrol(*kunde);
    const std::string text = log.DocumentText();
    // The first and last positions agree only if the root's opening tag is not repeated, so the
    // operation after the reset began a single new document.
    EXPECT_EQ(text.find("<LYZuvedozoruz>"), text.rfind("<LYZuvedozoruz>"));
    EXPECT_NE(text.find("<BeregnGranseKontrol ResultOverskredet=\"1\">"), std::string::npos);
}

TEST_F(CallLogRun, BondOperationsAndTheVersionWriteTheirElements) {
    TObligation& o = *kunde->FindObligation("DK0009923138");
    TDekAarligOplOblRec row{};
    row.Aar = 2009;
    // One row at index 0, which the log must show as a count with Index 0 and Result 1.
    fake.AarligObligation[0] = {row};
    fake.StatusObligation = {1, -12.5, 3};
    dll.BeregnAarlObligation(*kunde, "");
    dll.BeregnAvanceObligation(*kunde, false, true);
    TDekStatusOblOutput status{};
    dll.BeregnStatusObligation(*kunde, o, status);
    // Persons count from 0, and the bond's only movement belongs to person 0. The second status
    // call therefore leaves no trace, and the shape below has just one BeregnStatusObligation.
    kunde->PersonValgt = 1;  // person 2 holds nothing: no element at all
    dll.BeregnStatusObligation(*kunde, o, status);
    EXPECT_EQ(dll.Modtag_VersionsNummer(), 5.7);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(log.DocumentText().c_str()));
    // The shape holds the direct children of the root with their attributes, in document order;
    // nested elements are checked one by one further down.
    std::string shape;
    for (pugi::xml_node call : doc.child("LYZuvedozoruz").children()) {
        shape += call.name();
        for (pugi::xml_attribute a : call.attributes())
            shape += std::string(" ") + a.name() + "=" + a.value();
        shape += "\n";
    }
    EXPECT_EQ(shape,
              "VersionsInformation EXE=LY:Duderuvavo 2009 1.20 build 17 DLL=5,70\n"
              "BeregnAarlObligation Isin=\n"
              "BeregnAvanceObligation PersonValgt=0 FraAar=0 TilAar=0\n"
              "BeregnStatusObligation Isin=DK0009923138 Aar=0\n"
              "DllModtag_VersionsNummer Version=5,70\n");
    pugi::xml_node root = doc.child("LYZuvedozoruz");
    pugi::xml_node count = root.child("BeregnAarlObligation").child("Count_AarligOplObligation");
    EXPECT_STREQ(count.attribute("Index").value(), "0");
    EXPECT_STREQ(count.attribute("Result").value(), "1");
    EXPECT_FALSE(count.child("Modtag_TAarligOplOblRec").child("Rente").empty());
    pugi::xml_node avance = root.child("BeregnAvanceObligation");
    EXPECT_TRUE(avance.child("Count_SalgLinier").empty());  // sale lines not asked for
    EXPECT_FALSE(avance.child("Felt214Udskrift").empty());
    // No sibling follows this field, which pins it as the last thing written in the gains element.
    EXPECT_TRUE(avance.child("Felt239Udskrift").next_sibling().empty());
    // Amounts are written with two decimals and a decimal comma: -12.5 from the fake becomes
    // -12,50.
    EXPECT_STREQ(root.child("BeregnStatusObligation").child_value("KursVaerdi"), "-12,50");
}

TEST_F(CallLogRun, AnnualRowsReadBackNameTheirPaper) {
    // The row is all zeros and carries no name, so "Danske Bank" in the log must come from the
    // customer's share.
    fake.AarligAktie[0] = {TDekAarligOplAktieRec{}};
    dll.BeregnAarlAktie(*kunde, "");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(log.DocumentText().c_str()));
    pugi::xml_node count =
        doc.child("LYZuvedozoruz").child("BeregnAarlAktie").child("Count_AarligOplAkt");
    EXPECT_STREQ(count.attribute("Index").value(), "0");
    EXPECT_STREQ(count.attribute("Aktie").value(), "Danske Bank");
    EXPECT_STREQ(count.attribute("Result").value(), "1");
    EXPECT_STREQ(count.child("Modtag_TAarligOplAktieRec").attribute("Index").value(), "0");
}

TEST_F(CallLogRun, NewUnitValuesAreLoggedPerMovementRounded) {
    // One value for each of the share's two movements. They round to the nearest hundredth on both
    // sides of zero: 7.126 gives 7,13 and -7.126 gives -7,13, where cutting off would give 7,12.
    fake.NyeStykvaerdier = {7.126, -7.126};
    dll.BeregnNyeStykvaerdier(*kunde, "DK0010274414");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(log.DocumentText().c_str()));
    pugi::xml_node call = doc.child("LYZuvedozoruz").child("BeregnNyeStykvaerdier");
    EXPECT_STREQ(call.attribute("Isin").value(), "DK0010274414");
    std::string values;
    for (pugi::xml_node v : call.children("Modtag_NyeStykvaerdier"))
        values +=
            std::string(v.attribute("Bev").value()) + ":" + v.attribute("Result").value() + " ";
    EXPECT_EQ(values, "0:7,13 1:-7,13 ");
}

TEST_F(CallLogRun, AFailingNestedLimitCheckGivesTheOuterElementBack) {
    // Only the limit check nested in the gain run fails. Its element is already open by then, so
    // the log has to return to the gain run's element for the calls that follow.
    fake.FailAt("_BeregnGranseKontrol");
    // The limit check fails, is reported, and the run goes on.
    dll.BeregnAvanceAktie(*kunde, false);
    ASSERT_EQ(ui.Messages.size(), 1u);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(log.DocumentText().c_str()));
    pugi::xml_node outer = doc.child("LYZuvedozoruz").child("BeregnAvanceAktie");
    ASSERT_FALSE(outer.empty());
    // The check's element stands beside the gain run's, not inside it, and comes second because
    // the outer one was opened first.
    EXPECT_STREQ(outer.next_sibling().name(), "BeregnGranseKontrol");
    EXPECT_FALSE(outer.child("PrepareOverfoersel_TAktier").empty());
    EXPECT_FALSE(outer.child("Count_SalgLinier").empty());
    EXPECT_STREQ(outer.attribute("PersonValgt").value(), "0");
    // The sale line counts came after the failure; finding them here would mean the log had stayed
    // on the failed check's element.
    EXPECT_TRUE(outer.next_sibling().child("Count_SalgLinier").empty());
}

TEST_F(CallLogRun, ATextLogThatCannotBeWrittenNeverFailsTheCalculation) {
    testing::LoggedNotices notes;
    // Declared after the notices it points to, so it is removed before they go.
    ScopedNotifier scoped(&notes);
    std::filesystem::create_directory(dir / "log.txt");  // cannot be opened for appending
    EXPECT_NO_THROW(dll.BeregnGranseKontrol(*kunde));
    // The cycle still ran to its end and released the library's memory once, despite the failed
    // writes.
    EXPECT_EQ(fake.CountOf("_FreeGlobals"), 1);
    ASSERT_EQ(notes.Texts.size(), 1u);  // reported once, not once per line
    // The notice goes to the notifier alone; the user sees no message.
    EXPECT_TRUE(ui.Messages.empty());
}

}  // namespace
}  // namespace lyro::testing
