// The developer views as text trees: the transfer fields read back from a saved customer file
// (a person with figures, a company with empty blocks, a failing save) and the share limits.
#include "bridge/transferview.h"

#include <gtest/gtest.h>

#include "bridge/customerfile.h"
#include "bridge/data2nq.h"
#include "bridge/data2sk.h"
#include "bridge/testing/blockbytes.h"
#include "bridge/transferslot.h"
#include "domain/enums.h"
#include "domain/testing/customer_builder.h"

namespace lyro {
namespace {

using namespace testing;

// Takes one level only: the node's own text and its grandchildren are left out, so comparing the
// result pins the order and the number of the direct children.
std::vector<std::string> Texts(const TTextNode& node) {
    std::vector<std::string> texts;
    for (const auto& c : node.Children) texts.push_back(c.Text);
    return texts;
}

// The pointer leads into the node's own Children, so the tree must outlive it. The first of
// several equal texts wins, and nullptr means no child has the text.
const TTextNode* Child(const TTextNode& node, const std::string& text) {
    for (const auto& c : node.Children)
        if (c.Text == text) return &c;
    return nullptr;
}

class TransferView : public BlockFileTest {
  protected:
    // The override replaces the base's SetUp, which therefore has to be called by hand. The view
    // reads the file named in ctx, so ctx must name the file that Saving writes.
    void SetUp() override {
        BlockFileTest::SetUp();
        ctx.FileName = Path();
    }
    // The Save command for the customer: the customer block and both transfer blocks.
    std::function<void()> Saving(TKunde& kunde) {
        // The customer is captured by reference and must live until the view has run the save. The
        // failed flag ends with the call, so only an exception can tell the view that the save
        // went wrong.
        return [this, &kunde] {
            bool failed = false;
            WriteCustomerFile(Path(), kunde, true, failed);
        };
    }
};

TEST_F(TransferView, PersonsFieldsAndRecordsAsSaved) {
    // The slot has to be in place before the view is asked for, because these figures reach the
    // file only through the save that the view runs.
    ScopedTransferComputation slot([](TKunde&, TAPData2NqObj& nq, TASData2SkObj& sk) {
        sk.Beloeb[6] = 1234.5;   // 214, person 1
        // 7.125 is exact in binary and so a true tie: rounding half to even would give -7,12, and
        // the expected -7,13 tells the two rules apart.
        sk.Beloeb[17] = -7.125;  // 214, person 2: rounds away from zero
        sk.Beloeb[9] = 1000000;  // 532: no thousands separator
        sk.Beloeb[23] = 0.005;   // 239, person 2
        TAPAktieObj& a = nq.AddAktie(nullptr);
        a.SetTekst("Novo B");
        a.SetFondsKode("DK0060534915");
        a.AndelPerson1 = 0.5;
        a.AktieType = 2;
        a.NomVaerdiPrimo = 100;
        a.EjerOver5Pct = 1;
        TAPInvBevisObj& inv = nq.AddInvBevis(nullptr);
        inv.SetTekst("Inv");
        inv.InvType = 3;
        inv.IndberettetTilSKAT = 2;
    });
    auto kunde = testing::CustomerBuilder().Civilstand(1).GiftHeleAaret(0).Build();

    TTransferFieldsTree tree = ShowTransferFieldsTree(nullptr, *kunde, Saving(*kunde));

    EXPECT_EQ(tree.Error, "");
    // An ASSERT, since the checks below index roots 0 to 3 and must not run on a shorter list.
    ASSERT_EQ(tree.Roots.size(), 4u);
    const TTextNode& sk = tree.Roots[0];
    EXPECT_EQ(sk.Text, "Felter til LY:Zira (dll: _BeregnOverfoerNQSkat)");
    // A heading and twelve rows: six characters for the number, then two amounts, each padded to
    // 13 characters. Number 239 comes last, after 828, so the rows are not in numerical order.
    EXPECT_EQ(
        Texts(sk),
        (std::vector<std::string>{
            "DLL:  Person1:     Person2:     Beskrivelse:",
            "214:  1234,50      -7,13        KapIndkUdenIndeholdtSkat",
            "233:  0,00         0,00         KapIndkUdbytteObl",
            "247:  0,00         0,00         KapIndkUdlodningMedIndeholdtSkat",
            "310:  0,00         0,00         UdbytteAfDkUNoteredeAktierIDkDepotMedIndeholdtSkat",
            "312:  0,00         0,00         AndenAktieIndkUNoteredeAktierUdenIndeholdtSkat",
            "316:  0,00         0,00         UdbytteAfDkUNoteredeAktierEjIDepotMedIndeholdtSkat",
            "501:  0,00         0,00         UdbytteAfDkNoteredeAktierIDkDepotMedIndeholdtSkat",
            "502:  0,00         0,00         AndenAktieIndkNoteredeAktierUdenIndeholdtSkat",
            "505:  0,00         0,00         UdbytteAfDkNoteredeAktierEjIDepotMedIndeholdtSkat",
            "532:  1000000,00   0,00         ???til skat???",
            "828:  0,00         0,00         ABL45Gevinster",
            "239:  0,00         0,01         KapIndkBlandedeOgOblInvesterende"}));

    EXPECT_EQ(tree.Roots[1].Text, "Aktier");
    ASSERT_EQ(tree.Roots[1].Children.size(), 1u);
    const TTextNode& aktie = tree.Roots[1].Children[0];
    EXPECT_EQ(aktie.Text, "Aktie 1: Novo B");
    std::vector<std::string> lines = Texts(aktie);
    // Guards the begin() + 8 of the next check, which would otherwise run past the end of a
    // shorter list.
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8),
              (std::vector<std::string>{
                  "Tekst: Novo B", "AndelPerson1: 0,50",
                  "SeNrRegNr: ", "KontoNrDepotNr: ", "FondsKode: DK0060534915", "AktieType: 2",
                  "NomVaerdiPrimo: 100,00", "NomVaerdiUltimo: 0,00"}));
    // Set as 1 but shown with two decimals like the amounts, whereas AktieType above is shown as a
    // plain whole number.
    EXPECT_EQ(lines.back(), "EjerOver5Pct: 1,00");

    EXPECT_EQ(tree.Roots[2].Text, "Obligationer");
    // A kind of paper without records keeps its root, so the investment certificates stay at index
    // 3.
    EXPECT_TRUE(tree.Roots[2].Children.empty());

    EXPECT_EQ(tree.Roots[3].Text, "Investeringsbeviser");
    ASSERT_EQ(tree.Roots[3].Children.size(), 1u);
    const TTextNode& inv = tree.Roots[3].Children[0];
    EXPECT_EQ(inv.Text, "Investeringsbevis 1: Inv");
    lines = Texts(inv);
    // 55 lines in all: the kind is at index 5, the 47 doubles take 6 to 52, and the last two kinds
    // are at 53 and 54.
    ASSERT_EQ(lines.size(), 6u + 47u + 2u);  // texts and kind, 47 doubles, two kinds
    EXPECT_EQ(lines[5], "InvType: 3");
    EXPECT_EQ(lines[lines.size() - 2], "InvesteringsType: 0");
    EXPECT_EQ(lines.back(), "Indberettet til SKAT: 2");
}

TEST_F(TransferView, BondRecordShowsItsKindAnd29Figures) {
    ScopedTransferComputation slot([](TKunde&, TAPData2NqObj& nq, TASData2SkObj&) {
        TAPObligationObj& o = nq.AddObligation(nullptr);
        o.SetTekst("Stat 4%");
        o.ObligationType = 1;
    });
    auto kunde = testing::CustomerBuilder().Civilstand(1).GiftHeleAaret(0).Build();
    TTransferFieldsTree tree = ShowTransferFieldsTree(nullptr, *kunde, Saving(*kunde));
    ASSERT_EQ(tree.Roots.size(), 4u);
    ASSERT_EQ(tree.Roots[2].Children.size(), 1u);
    const std::vector<std::string> lines = Texts(tree.Roots[2].Children[0]);
    EXPECT_EQ(tree.Roots[2].Children[0].Text, "Obligation 1: Stat 4%");
    // 35 lines. The bond's kind stands third, at index 2, not sixth as for the other two papers.
    ASSERT_EQ(lines.size(), 6u + 29u);
    EXPECT_EQ(lines[2], "ObligationType: 1");
}

TEST_F(TransferView, CompanysEmptyBlocksShowZerosAndThreeEmptyRoots) {
    // Both the amount and the share are bait: had the computation run for the company, 99,00 would
    // stand in the row for 214 and a record under the shares.
    ScopedTransferComputation slot([](TKunde&, TAPData2NqObj& nq, TASData2SkObj& sk) {
        sk.Beloeb[6] = 99;  // never asked for a company
        nq.AddAktie(nullptr);
    });
    auto kunde = testing::CustomerBuilder().Civilstand(1).GiftHeleAaret(0).Build();
    // This alone makes the customer a company; the builder calls are the same as in the tests of a
    // person.
    kunde->Beskatning = bSelskab;

    TTransferFieldsTree tree = ShowTransferFieldsTree(nullptr, *kunde, Saving(*kunde));

    EXPECT_EQ(tree.Error, "");
    ASSERT_EQ(tree.Roots.size(), 4u);
    ASSERT_EQ(tree.Roots[0].Children.size(), 13u);
    // Starts at 1 to pass over the heading. The substring skips the six characters of the number,
    // such as "214:  ", and takes both 13-character amount columns.
    for (std::size_t i = 1; i < 13; ++i)
        EXPECT_EQ(tree.Roots[0].Children[i].Text.substr(6, 26), "0,00         0,00         ");
    for (std::size_t r = 1; r < 4; ++r) EXPECT_TRUE(tree.Roots[r].Children.empty()) << r;
}

TEST_F(TransferView, FailingSaveOrMissingBlocks) {
    auto kunde = testing::CustomerBuilder().Civilstand(1).GiftHeleAaret(0).Build();
    // The save fails: the message for the window, nothing added.
    TTransferFieldsTree failed =
        ShowTransferFieldsTree(nullptr, *kunde, [] { throw Exception("disk"); });
    // The view catches the exception itself and gives its fixed message; an exception that escaped
    // would end the test here.
    EXPECT_EQ(failed.Error, kTransferFieldsError);
    EXPECT_TRUE(failed.Roots.empty());

    // A file with only the tax-program block shows that block alone.
    TASData2SkObj sk;
    ASSERT_TRUE(WriteData2SkBlock(Path(), "", "LyRo09", 840, sk));
    // An empty function means there is nothing to save: the view goes straight to reading the file
    // as it stands.
    TTransferFieldsTree onlySk = ShowTransferFieldsTree(nullptr, *kunde, {});
    EXPECT_EQ(onlySk.Error, "");
    // A block that is absent gives no root at all, unlike the company's empty blocks, which still
    // give theirs.
    ASSERT_EQ(onlySk.Roots.size(), 1u);

    // No file at all: the read fails and the view reports it.
    ctx.FileName = Path("findes-ikke.9D1");
    // Only the name in ctx has changed, which shows that the view takes its file from there.
    EXPECT_EQ(ShowTransferFieldsTree(nullptr, *kunde, {}).Error, kTransferFieldsError);
}

class LimitsTree : public ::testing::Test {
  protected:
    // gtest builds a new fixture for each test, so limits added to the customer in one test are
    // not seen in the next.
    std::unique_ptr<TKunde> kunde =
        testing::CustomerBuilder().Civilstand(2).GiftHeleAaret(0).Build();
    const std::vector<double> dates{testing::Day(2003, 1, 1), testing::Day(2004, 1, 1)};
};

TEST_F(LimitsTree, OnePersonCountsAndPrices) {
    testing::AddGraenser(*kunde, 1, {"DK0010274414", "DK0060534915"}, dates);
    // The indexes count from 0: first person, second share, second date. In the tree this is
    // "Aktie 2" but "Kurs index 1", as shares are numbered from 1 and prices from 0, and 1234.567
    // is rounded to 1234,57.
    kunde->GetGraenser().GetAktieGraenseAll(0)->GetAktieGranser(1)->GetGranseObj(1)->GraenseKurs =
        1234.567;
    const TTextNode root = ShowAktieGraenserTree(*kunde);
    EXPECT_EQ(root.Text, "Indholdet af Kunde.AktieGranserPerson");
    EXPECT_EQ(Texts(root), (std::vector<std::string>{
                               "Antal personer: 1", "Antal datoer p1: 2", "Antal aktier p1: 2",
                               "Antal grænser på 1. aktie: 2", "Aktie 1: ", "Aktie 2: "}));
    EXPECT_EQ(Texts(*Child(root, "Aktie 2: ")),
              (std::vector<std::string>{"Kurs index 0: 100,00", "Kurs index 1: 1234,57"}));
}

TEST_F(LimitsTree, TwoPersonsListOnlyPersonOnesShares) {
    // Both persons start with one share and two dates. Person 2 then gets one more of each, so the
    // counts 2/3 and 1/2 would expose a mix-up of the two.
    testing::AddGraenser(*kunde, 2, {"DK0010274414"}, dates);
    TAktieGranserAll& p2 = *kunde->GetGraenser().GetAktieGraenseAll(1);
    auto extra = p2.NewAktieGranser();
    extra->Isin = "DK0060534915";
    // The list takes over the new share; extra is empty after the move and must be filled in
    // before it.
    p2.AddAktieGranser(std::move(extra));
    auto date = p2.NewGranseDato();
    p2.AddGranseDato(std::move(date));

    const TTextNode root = ShowAktieGraenserTree(*kunde);
    // With two persons each count line holds both figures, the line with the limits of the first
    // share is gone, and person 2's two shares add no nodes.
    EXPECT_EQ(Texts(root),
              (std::vector<std::string>{"Antal personer: 2", "Antal datoer (p1/p2): 2/3",
                                        "Antal aktier(p1/p2): 1/2", "Aktie 1: "}));
    // Index 3 is the first share, right after the three count lines.
    EXPECT_EQ(Texts(root.Children[3]),
              (std::vector<std::string>{"Kurs index 0: 100,00", "Kurs index 1: 101,00"}));
}

TEST_F(LimitsTree, NoPersonOrNoShareShowsTheCountsItHas) {
    EXPECT_EQ(Texts(ShowAktieGraenserTree(*kunde)),
              (std::vector<std::string>{"Antal personer: 0"}));
    // The dates are still counted without a share, but the line about the first share's limits
    // drops out, as there is no first share to ask.
    testing::AddGraenser(*kunde, 1, {}, dates);
    EXPECT_EQ(Texts(ShowAktieGraenserTree(*kunde)),
              (std::vector<std::string>{"Antal personer: 1", "Antal datoer p1: 2",
                                        "Antal aktier p1: 0"}));
}

}  // namespace
}  // namespace lyro
