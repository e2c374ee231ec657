// The transfer data for the sibling programs, against the fake library: the cycle and its
// limit check, the four lists read into the NQ block in order, the tax figures into the 24
// amounts, a save that stores both blocks, and what a failure leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "bridge/customerfile.h"
#include "bridge/data2nq.h"
#include "bridge/data2sk.h"
#include "bridge/dllexceptions.h"
#include "bridge/loaders.h"
#include "bridge/nqtransfer.h"
#include "bridge/transferslot.h"
#include "domain/enums.h"
#include "store/prvd/prvdstream.h"
#include "store/testing/tempdir.h"
#include "support/calldll_fixture.h"

namespace lyro::testing {
namespace {

using Calls = std::vector<std::string>;

// Fills the fields that the share, certificate and bond records have in common, so one template
// serves the three types. The closing value is the opening one plus 0.5, so a record made with 2
// must come back with 2.5.
template <class R>
R NqRecord(const char* tekst, double first) {
    R rec{};
    // Copies at most one character less than the field holds; the last byte stays zero from the
    // initialisation and ends the text.
    std::strncpy(rec.Tekst, tekst, sizeof rec.Tekst - 1);
    std::memcpy(rec.FondsKode, "DK0010274414", 13);
    rec.AndelPerson1 = 100;
    rec.NomVaerdiPrimo = first;
    rec.NomVaerdiUltimo = first + 0.5;
    return rec;
}

class Nq : public CallDllTest {
  protected:
    // One share and one bond, each with a single movement, and no limits, which is why a limit
    // check runs before the computation. The three settings 1, 3 and 4 come back as the arguments
    // of _BeregnOverfoerNQSkat.
    Nq() {
        kunde->Civilstand = 1;
        kunde->IndgVrdi = 3;
        kunde->Indeksering = 4;
        TAktie& a = ShareOf(*kunde, "DK0010274414").Navn("Aktie");
        a.AnlagAktivType = atAktie;
        ShareOf(a).Bev(0, Day(2009, 2, 2), 10).Kurs(100);
        TObligation& o = BondOf(*kunde, "DK0009923138").Navn("Obligation");
        o.AnlagAktivType = atObligation;
        BondOf(o).Bev(0, Day(2009, 3, 3), 1000).Kurs(101);

        // The records are numbered 1 to 5 across the four lists, so one that lands in the wrong
        // list or place is recognised by its amounts.
        fake.AktieNQ = {NqRecord<TDekAktRec>("Aktie 1", 1), NqRecord<TDekAktRec>("Aktie 2", 2)};
        TDekInvRec aktieInv = NqRecord<TDekInvRec>("Aktiebevis", 3);
        // A 0 here is expected back as 2, while the 1 of the bond certificate below stays 1.
        aktieInv.IndberettetTilSKAT = 0;
        fake.AktieInvNQ = {aktieInv};
        fake.OblNQ = {NqRecord<TDekOblRec>("Obligation", 4)};
        TDekInvRec oblInv = NqRecord<TDekInvRec>("Obligationsbevis", 5);
        oblInv.IndberettetTilSKAT = 1;
        fake.OblInvNQ = {oblInv};
        // Walks the tax fields as an array, which needs FeltA to be the first of 14 adjacent
        // pairs. Pair n gets 100n + 1 for person 1 and 100n + 2 for person 2, so pair 14 holds
        // 1401 and 1402 and each amount tells where it came from.
        TPersonDouble* pairs = &fake.GenerelSkat.FeltA;
        for (int i = 0; i < 14; ++i) pairs[i] = {100.0 * (i + 1) + 1, 100.0 * (i + 1) + 2};
    }
    TASData2SkObj sk;
    TAPData2NqObj nq;
};

TEST_F(Nq, ListsInOrderAndTaxFieldsByTheTable) {
    dll.BeregnOverfoerNQSkat(*kunde, sk, nq);

    ASSERT_EQ(nq.AktieCount(), 2);
    EXPECT_EQ(nq.GetAktieObj(0).GetTekst(), "Aktie 1");
    EXPECT_EQ(nq.GetAktieObj(1).NomVaerdiUltimo, 2.5);
    ASSERT_EQ(nq.InvBevisCount(), 2);  // the share certificates first
    EXPECT_EQ(nq.GetInvBevisObj(0).GetTekst(), "Aktiebevis");
    EXPECT_EQ(nq.GetInvBevisObj(0).IndberettetTilSKAT, 2);
    EXPECT_EQ(nq.GetInvBevisObj(1).GetTekst(), "Obligationsbevis");
    EXPECT_EQ(nq.GetInvBevisObj(1).IndberettetTilSKAT, 1);
    ASSERT_EQ(nq.ObligationCount(), 1);
    EXPECT_EQ(nq.GetObligationObj(0).NomVaerdiPrimo, 4);

    // Slot: pair position (1-based) and person of the tax-form table.
    const int pairOfSlot[11] = {6, 8, 7, 9, 12, 11, 2, 3, 5, 13, 14};
    // Slot 0 takes pair 6, so it must hold 601, and the same slot shifted by kSkPerson2 must hold
    // 602.
    for (int slot = 0; slot < 11; ++slot) {
        EXPECT_EQ(sk.Beloeb[slot], 100.0 * pairOfSlot[slot] + 1) << slot;
        EXPECT_EQ(sk.Beloeb[slot + kSkPerson2], 100.0 * pairOfSlot[slot] + 2) << slot;
    }
    // Pair 4 has its own two amounts beside the 22 of the loop, which makes the 24.
    EXPECT_EQ(sk.Beloeb[skKapIndkBlandedeOgOblInvesterendeP1], 401);
    EXPECT_EQ(sk.Beloeb[skKapIndkBlandedeOgOblInvesterendeP2], 402);

    // The limit check's own cycle first, then one cycle of both kinds.
    const Calls names = fake.Names();
    // Entries 0 to 6 are the limit check's cycle, so the second cycle opens at index 7 and the
    // computation is at index 15, the positions checked below. Each count is followed by one read
    // per record: 2, 1, 1 and 1. The _OverFoer_TGraensePerson of the second cycle sends the limits
    // that the first one read.
    const Calls expected = {"_CreateGlobals",
                            "_PrepareOverFoersel_TAktier",
                            "_OverFoer_TAktieRec",
                            "_OverFoer_TBevagelseAktRec",
                            "_BeregnGranseKontrol",
                            "_Modtag_TGraensePerson",
                            "_FreeGlobals",
                            "_CreateGlobals",
                            "_PrepareOverFoersel_TAktier",
                            "_OverFoer_TAktieRec",
                            "_OverFoer_TBevagelseAktRec",
                            "_OverFoer_TGraensePerson",
                            "_PrepareOverFoersel_TObligation",
                            "_OverFoer_TObligationRec",
                            "_OverFoer_TBevagelseObligationRec",
                            "_BeregnOverfoerNQSkat",
                            "_Count_OverforselAktieNQ",
                            "_Modtag_OverforselAktieRecNQ",
                            "_Modtag_OverforselAktieRecNQ",
                            "_Count_OverforselAktieInvNQ",
                            "_Modtag_OverforselAktieInvRecNQ",
                            "_Count_OverforselOblNQ",
                            "_Modtag_OverforselOblRecNQ",
                            "_Count_OverforselOblInvNQ",
                            "_Modtag_OverforselOblInvRecNQ",
                            "_FreeGlobals"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(fake.Calls[7], "_CreateGlobals(3)");
    EXPECT_EQ(fake.Calls.back(), "_FreeGlobals(3)");
    EXPECT_EQ(fake.Calls[15], "_BeregnOverfoerNQSkat(1,3,4)");
}

TEST_F(Nq, ASaveOfAPersonCustomerStoresBothBlocksWhichReadBackEqual) {
    dll.BeregnOverfoerNQSkat(*kunde, sk, nq);  // what the save computes, for comparison
    testing::TempDir dir;
    const std::string path = dir / "12345678.9D1";
    CreatePrvdLoadList();
    RegisterCustomerFileLoaders();
    NqTransfer transfer(dll);
    // Held in an optional so that the port can be taken out right after the save, before the
    // blocks are read back. Being declared after transfer, it also goes first if the test ends
    // early.
    std::optional<ScopedPort<TransferComputation>> installed(std::in_place, &transfer);
    kunde->Beskatning = bPerson;
    // Starts as true so that the check below proves the save set it to false.
    bool transferFailed = true;
    const TCustomerFileWrittenSet written = WriteCustomerFile(path, *kunde, true, transferFailed);
    installed.reset();
    EXPECT_EQ(written, cfCustomerBlockWritten | cfTransferBlockWritten);
    EXPECT_FALSE(transferFailed);
    TAPData2NqValidatorObj nqValidator;
    TASData2SkValidatorObj skValidator;
    const auto nqBack = ReadData2NqBlock(path, &nqValidator);
    const auto skBack = ReadData2SkBlock(path, &skValidator);
    // Freed before the ASSERT lines, which would otherwise leave the test with the list still in
    // place.
    FreePrvdLoadList();
    ASSERT_NE(nqBack, nullptr);
    ASSERT_NE(skBack, nullptr);
    EXPECT_EQ(nqBack->InvBevisCount(), 2);
    EXPECT_TRUE(nqBack->IsEqual(&nq));
    EXPECT_TRUE(skBack->IsEqual(&sk));
    // Equality alone would also hold if both computations were wrong in the same way; 1401 is the
    // known amount of pair 14 for person 1.
    EXPECT_EQ(skBack->Beloeb[skABL45Gevinster], 1401);
}

TEST_F(Nq, AFailingStepLeavesTheTaxFieldsAndTheListsAsFarAsTheyCame) {
    // A mark that shows whether the tax fields were touched: they are written after the lists, so
    // a failure while reading a list leaves it at -5.
    sk.Beloeb[0] = -5;
    fake.FailAt("_Modtag_OverforselOblRecNQ");
    EXPECT_THROW(dll.BeregnOverfoerNQSkat(*kunde, sk, nq), Modtag_OverforselOblRecNQDllException);
    EXPECT_EQ(sk.Beloeb[0], -5);
    EXPECT_EQ(sk.Beloeb[skABL45Gevinster], 0);
    EXPECT_EQ(nq.AktieCount(), 2);
    // The share certificate was read before the bonds failed and stays; the bond certificate would
    // have come after them.
    EXPECT_EQ(nq.InvBevisCount(), 1);
    EXPECT_EQ(nq.ObligationCount(), 0);
}

TEST_F(Nq, AFailingLimitCheckIsReportedAndTheComputationGoesOn) {
    fake.FailAt("_BeregnGranseKontrol");
    dll.BeregnOverfoerNQSkat(*kunde, sk, nq);
    // Unlike a failure in the computation's own cycle, this one does not reach the caller as an
    // exception; it becomes a single message.
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_NE(ui.Messages[0].Text.find(BeregnGranseKontrolDllException::kPrefix),
              std::string::npos);
    EXPECT_EQ(sk.Beloeb[skABL45Gevinster], 1401);
    EXPECT_EQ(nq.AktieCount(), 2);
}

TEST_F(Nq, ACustomerWithoutSharesStillGetsTheBondListsAndTaxFields) {
    TAktie* aktie = kunde->FindAktie("DK0010274414");
    // Takes away the customer's only share, so there is nothing to check limits for and none to
    // send, while the bond still goes through the computation.
    kunde->DeleteAktie(aktie);
    dll.BeregnOverfoerNQSkat(*kunde, sk, nq);
    EXPECT_EQ(fake.CountOf("_BeregnGranseKontrol"), 0);
    EXPECT_EQ(fake.CountOf("_OverFoer_TGraensePerson"), 0);
    EXPECT_EQ(nq.ObligationCount(), 1);
    // Pair 2 of person 1, hence 201.
    EXPECT_EQ(sk.Beloeb[skKapIndkUdenIndeholdtSkat], 201);
}

}  // namespace
}  // namespace lyro::testing
