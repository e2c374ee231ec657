// The customer block and the save of a customer file: golden bytes of a new customer's file,
// the version handling of the validator, the typed errors of a newer or damaged block, the
// transfer blocks written with every save, and the blocks a save must leave as they were.
#include "bridge/customerfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "bridge/data2nq.h"
#include "bridge/data2sk.h"
#include "bridge/testing/blockbytes.h"
#include "bridge/transferslot.h"
#include "domain/aktie.h"
#include "domain/edition.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "domain/testing/customer_layouts.h"
#include "domain/testing/oldfiles.h"
#include "domain/testing/recording_calc.h"
#include "store/objstream/bookmarks.h"
#include "store/objstream/strmdsk.h"
#include "store/prvd/smallblocks.h"
#include "store/prvd/stamdata.h"
#include "store/settings/readsetting.h"
#include "store/settings/regini.h"
#include "store/settings/sysregi.h"

namespace lyro {
namespace {

using namespace testing;
using testing::NewKundeBytes;

const Bytes kAnlaegHead = Bytes(
    "\xE8\x30\x00\x06"
    "ANLAEG"
    "\x00\x00\x00\x00",
    14);

Bytes AnlaegHeader(std::int32_t version, double written = FixedNow()) {
    return HeaderBytes(version, "ANLAEG", "LyRo09", "LY:Duderuvavo 2009", "1.20", 840, written);
}
Bytes NqHeader() {
    return HeaderBytes(420, "ANLAEG2NQ", "LY:Duderuvavo 2009", "LyRo09", "4.20", 840, FixedNow());
}
Bytes SkHeader() {
    return HeaderBytes(101, "ANLAEG2SK", "LY:Duderuvavo 2009", "LyRo09", "1.01", 840, FixedNow());
}
const Bytes kEmptyNq = BlockHead(15150, "ANLAEG2NQ") + ListBytes() + ListBytes() + ListBytes();
const Bytes kEmptySk = BlockHead(15020, "ANLAEG2SK") + Bytes(24 * 8, '\0');

std::unique_ptr<TKunde> NewKunde() {
    return TBusinessObj::Create<TKunde>(nullptr);
}

// The file version the last customer load noted; the load notes it only when this reads 0.
std::int32_t LastOpenedFileVersion() {
    return ReadSettingInt(0, "Generel", "LastOpendFileVer", -1);
}
void ForgetLastOpenedFileVersion() {
    WriteIntToRegDB(0, RegDBAppKey("Generel"), "LastOpendFileVer", 0);
}

class CustomerFile : public BlockFileTest {
  protected:
    TCustomerFileWrittenSet Save(TKunde& kunde, bool compute = true) {
        return WriteCustomerFile(Path(), kunde, compute, transferFailed);
    }
    bool transferFailed = true;
};

TEST_F(CustomerFile, NewCustomersFileHoldsTheLayoutAndReadsBackEqual) {
    auto kunde = NewKunde();
    ASSERT_EQ(NewKundeBytes().size(), 372u);
    EXPECT_EQ(Save(*kunde, false), cfCustomerBlockWritten | cfTransferBlockWritten);
    EXPECT_FALSE(transferFailed);

    const Bytes f = readFile(Path());
    EXPECT_EQ(BlockRegion(f, "ANLAEG"), AnlaegHeader(680) + kAnlaegHead + NewKundeBytes());
    EXPECT_EQ(BlockRegion(f, "ANLAEG2NQ"), NqHeader() + kEmptyNq);
    EXPECT_EQ(BlockRegion(f, "ANLAEG2SK"), SkHeader() + kEmptySk);
    EXPECT_EQ(kEmptyNq.size(), 29u);

    ForgetLastOpenedFileVersion();
    std::unique_ptr<TKunde> back = ReadCustomerFile(Path());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqual(kunde.get()));
    EXPECT_EQ(LastOpenedFileVersion(), 680);
    EXPECT_EQ(PeekAnlaegVersion(Path()), 680);
}

TEST_F(CustomerFile, AnOlderBlockIsLoadedInTheLayoutOfItsVersion) {
    oldfiles::KundeSample sample;
    sample.KundeTekst = "Gammel kunde";
    writeFile(Path(),
              StoreFile({{"ANLAEG", 0,
                          AnlaegHeader(300, 1.0) + kAnlaegHead + oldfiles::Kunde(300, sample)}}));
    ForgetLastOpenedFileVersion();
    std::unique_ptr<TKunde> back = ReadCustomerFile(Path());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->KundeTekst, "Gammel kunde");
    EXPECT_EQ(LastOpenedFileVersion(), 300);
}

TEST_F(CustomerFile, ValidatorAdmitsVersionsUpToTheCurrentOne) {
    struct Case {
        std::int32_t version;
        bool accepted;
    };
    for (const Case c : {Case{500, true}, Case{680, true}, Case{681, false}, Case{2000, false}}) {
        TStrmBookMarkHeader header;
        header.Version = c.version;
        TAnlaegValidatorObj validator;
        EXPECT_EQ(validator.Validate("", header), c.accepted) << c.version;
    }
}

TEST_F(CustomerFile, ANewerBlockIsReportedAndTheSaveLeavesTheFileAsItWas) {
    const Bytes stored = StoreFile(
        {{"ANLAEG", 0, AnlaegHeader(681, 1.0) + kAnlaegHead + NewKundeBytes()},
         {"ANLAEG2NQ", 0, HeaderBytes(420, "ANLAEG2NQ", "a", "b", "4.20", 900, 1.0) + kEmptyNq}});
    writeFile(Path(), stored);
    ForgetLastOpenedFileVersion();

    try {
        ReadCustomerFile(Path());
        ADD_FAILURE() << "no exception";
    } catch (const ECustomerBlockTooNew& e) {
        EXPECT_EQ(e.Version, 681);
        EXPECT_NE(e.Message().find("681"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(LastOpenedFileVersion(), 0);  // nothing of the block was loaded
    EXPECT_EQ(ReadAnlaegData(Path()), nullptr);
    EXPECT_EQ(PeekAnlaegVersion(Path()), 681);

    auto kunde = NewKunde();
    EXPECT_EQ(Save(*kunde), 0u);
    EXPECT_FALSE(transferFailed);
    EXPECT_EQ(readFile(Path()), stored);
    EXPECT_EQ(LastOpenedFileVersion(), 0);
}

TEST_F(CustomerFile, ADamagedBlockIsATypedErrorAndOnlyAMissingOneMeansNoCustomer) {
    const Bytes head = AnlaegHeader(680, 1.0) + kAnlaegHead;
    const Bytes kunde = NewKundeBytes();
    struct Case {
        const char* what;
        Bytes anlaeg;
    };
    const Case cases[] = {
        {"customer cut short", head + kunde.substr(0, 100)},
        {"another object in place of the customer", head + objString("x")},
        {"bookmark without a header", objString("x")},
        {"header cut short", head.substr(0, 20)},
        {"another block class", AnlaegHeader(680, 1.0) + kEmptySk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The damaged block is the last one, so a read runs into the tail.
        writeFile(Path(),
                  StoreFile({{"STAMDATA", 0, StamdataBlockBytes()}, {"ANLAEG", 0, c.anlaeg}}));
        EXPECT_THROW(ReadCustomerFile(Path()), ECustomerBlockDamaged);
    }

    writeFile(Path(), StoreFile({{"STAMDATA", 0, StamdataBlockBytes()}}));
    EXPECT_EQ(ReadCustomerFile(Path()), nullptr);
    EXPECT_EQ(PeekAnlaegVersion(Path()), std::nullopt);
    // A file that is not there is the store's error, not a missing customer.
    EXPECT_THROW(ReadCustomerFile(dir / "absent.9D1"), ESDFileNotFound);
}

// However a file lost bytes at its end, gained or lost them before its tail, or had its
// trailer overwritten, it reads as damaged, never as a file without customer, and a save
// leaves it byte for byte as it was: a block appended after its bytes would hide the customer.
// Only a sound tail without the customer's bookmark means no customer, and then a save adds it.
TEST_F(CustomerFile, ADamagedFileIsNeverNoCustomerAndASaveLeavesItAsItWas) {
    // The customer first: bytes gained or lost in the block after it leave its bytes intact.
    const Bytes anlaeg = AnlaegHeader(680, 1.0) + kAnlaegHead + NewKundeBytes();
    const Bytes stamdata = StamdataBlockBytes();
    const Bytes intact = StoreFile({{"ANLAEG", 0, anlaeg}, {"STAMDATA", 0, stamdata}});
    std::int32_t tp = 0;
    BookMarks(intact, &tp);
    const std::size_t size = intact.size();
    const std::size_t tail = static_cast<std::size_t>(tp);
    const std::size_t inCustomer = 268 + anlaeg.size() / 2;
    const std::size_t inStamdata = 268 + anlaeg.size() + 3;
    auto added = [&](std::size_t at) { return intact.substr(0, at) + "U" + intact.substr(at); };
    auto lost = [&](std::size_t at) { return intact.substr(0, at) + intact.substr(at + 1); };
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty", Bytes()},
        {"cut inside the header", intact.substr(0, 100)},
        {"cut inside the customer", intact.substr(0, inCustomer)},
        {"cut after the customer", intact.substr(0, inStamdata)},
        {"cut inside the tail", intact.substr(0, tail + 5)},
        {"cut inside the trailer", intact.substr(0, size - 7)},
        {"last byte cut", intact.substr(0, size - 1)},
        {"a byte added after the customer", added(inStamdata)},
        {"a byte lost after the customer", lost(inStamdata)},
        {"a byte added inside the customer", added(inCustomer)},
        {"a byte lost inside the customer", lost(inCustomer)},
        {"the trailer overwritten", intact.substr(0, size - 15) + Bytes(15, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(Path(), c.bytes);
        EXPECT_THROW(ReadCustomerFile(Path()), ECustomerBlockDamaged);
        EXPECT_THROW(ReadAnlaegData(Path()), ECustomerBlockDamaged);
        EXPECT_THROW(PeekAnlaegVersion(Path()), ECustomerBlockDamaged);
        auto kunde = NewKunde();
        EXPECT_THROW(Save(*kunde), ECustomerFileError);
        EXPECT_EQ(readFile(Path()), c.bytes);
        EXPECT_EQ(dir.entries(), 1u);
    }

    writeFile(Path(), intact);
    ASSERT_NE(ReadCustomerFile(Path()), nullptr);
    const Bytes noCustomer = StoreFile({{"STAMDATA", 0, stamdata}});
    writeFile(Path(), noCustomer);
    EXPECT_EQ(ReadCustomerFile(Path()), nullptr);
    EXPECT_EQ(ReadAnlaegData(Path()), nullptr);
    EXPECT_EQ(PeekAnlaegVersion(Path()), std::nullopt);
    auto kunde = NewKunde();
    EXPECT_EQ(Save(*kunde), cfCustomerBlockWritten | cfTransferBlockWritten);
    const Bytes saved = readFile(Path());
    EXPECT_EQ(BlockRegion(saved, "STAMDATA"), stamdata);
    EXPECT_EQ(BlockRegion(saved, "ANLAEG"), AnlaegHeader(680) + kAnlaegHead + NewKundeBytes());
}

// A save into a folder that is not there: the store's typed not-found error, and the save's
// own error around it.
TEST_F(CustomerFile, ASaveIntoAMissingFolderIsNotFound) {
    auto kunde = NewKunde();
    TAnlaegDataBlockObj block;
    block.LendKunde(kunde.get());
    EXPECT_THROW(WriteAnlaegData(dir / "absent/12345.9D1", block), ESDFileNotFound);
    EXPECT_THROW(WriteCustomerFile(dir / "absent/12345.9D1", *kunde, false, transferFailed),
                 ECustomerFileError);
    EXPECT_EQ(dir.entries(), 0u);
}

TEST_F(CustomerFile, ASaveKeepsEveryBlockItDoesNotWriteByteForByte) {
    // A sibling program's extended block, a block of a class nobody here knows, and a customer
    // block between them.
    const Bytes zira = HeaderBytes(300, "ZIRA", "LY:Zira 2009", "LYSKAT09", "3.00", 700, 2.0) +
                       le16(31000) + Bytes("\x01\x02\x03\xFF", 4);
    const Bytes unknown = BlockHead(30999, "UKENDT") + Bytes(40, '\x5A');
    writeFile(Path(),
              StoreFile({{"ZIRA", 3, zira},
                         {"ANLAEG", 0, AnlaegHeader(680, 1.0) + kAnlaegHead + NewKundeBytes()},
                         {"UKENDT", 0, unknown}}));
    auto kunde = NewKunde();
    kunde->KundeTekst = "Ny tekst";
    EXPECT_EQ(Save(*kunde), cfCustomerBlockWritten | cfTransferBlockWritten);

    const Bytes f = readFile(Path());
    EXPECT_EQ(BlockRegion(f, "ZIRA"), zira);
    EXPECT_EQ(BlockRegion(f, "UKENDT"), unknown);
    EXPECT_EQ(BookMarks(f).size(), 5u);
    auto back = ReadCustomerFile(Path());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->KundeTekst, "Ny tekst");
}

TEST_F(CustomerFile, ACustomerWithPapersReadsBackEqual) {
    auto kunde = NewKunde();
    kunde->KundeTekst = "Med papirer";
    auto aktie = TBusinessObj::Create<TAktie>(kunde.get());
    aktie->Navn = "Aktie A/S";
    aktie->FondsKode = "DK0010274414";
    for (int i = 0; i < 3; ++i) {
        auto bev = aktie->NewBevagelseAktie();
        bev->Dato = EncodeOleDate(2009, 2 + i, 1);
        bev->Antal = 10 + i;
        bev->Kurs = 101.5;
        aktie->AddBevagelse(std::move(bev));
    }
    auto aarl = aktie->NewAarligOplAktie();
    aarl->Aar = 2009;
    aarl->Kurs = 120.25;
    aktie->AddAarligOpl(std::move(aarl));
    kunde->AktieList->Add(std::move(aktie));
    auto obl = TBusinessObj::Create<TObligation>(kunde.get());
    obl->Navn = "Obligation 4%";
    obl->FondsKode = "DK0009922320";
    auto bev = obl->NewBevagelseObligation();
    bev->Dato = EncodeOleDate(2009, 5, 1);
    bev->Kurs = 99;
    obl->AddBevagelse(std::move(bev));
    kunde->ObligationList->Add(std::move(obl));
    kunde->FixOwners();

    EXPECT_EQ(Save(*kunde, false), cfCustomerBlockWritten | cfTransferBlockWritten);
    auto back = ReadCustomerFile(Path());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqual(kunde.get()));
    ASSERT_EQ(back->AktieList->Count(), 1);
    // Saved again, the customer block stores the same bytes.
    const Bytes first = BlockRegion(readFile(Path()), "ANLAEG");
    Save(*back, false);
    EXPECT_EQ(BlockRegion(readFile(Path()), "ANLAEG"), first);
}

// The annual bond run that a load makes failing on a customer the store reads whole: no damage.
// The customer is given, the failure is named once (after the file is closed), and the file is
// left as it was.
TEST_F(CustomerFile, ACalculationFailingOnSoundDataIsNamedAndTheCustomerRead) {
    auto kunde = NewKunde();
    auto obl = TBusinessObj::Create<TObligation>(kunde.get());
    obl->FondsKode = "DK0009922320";
    auto bev = obl->NewBevagelseObligation();
    bev->Dato = EncodeOleDate(2009, 5, 1);
    bev->Valoerdato = bev->Dato + 2;
    bev->NominelBelob = 1000;
    bev->Kurs = 99;
    bev->HandelsrenteManuel = 1;
    obl->AddBevagelse(std::move(bev));
    kunde->ObligationList->Add(std::move(obl));
    kunde->FixOwners();
    Save(*kunde, false);
    const Bytes before = readFile(Path());

    testing::RecordingCalcService calc;
    calc.FailAt = "BeregnAarlObligation()";
    ScopedPort<CalcService> port(&calc);
    std::unique_ptr<TKunde> back;
    ASSERT_NO_THROW(back = ReadCustomerFile(Path()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ObligationCount(2), 1);
    EXPECT_FALSE(back->LoadCalcFailure);  // reported, not kept
    EXPECT_EQ(ui.CalcErrors, std::vector<std::string>{"DllBeregnAarlObligation()"});
    EXPECT_EQ(readFile(Path()), before);
}

class TransferCustomerFile : public CustomerFile {
  protected:
    // A computation that fills both blocks with one share and one amount.
    TransferFunction Filling(bool fail = false) {
        return [this, fail](TKunde&, TAPData2NqObj& nq, TASData2SkObj& sk) {
            ++calls;
            nq.AddAktie(nullptr).SetTekst("Aktie");
            sk.Beloeb[skKapIndkUdenIndeholdtSkat] = 1234.5;
            if (fail) throw Exception("Dll_BeregnOverfoerNQSkat: fejl");
        };
    }
    std::unique_ptr<TAPData2NqObj> Nq() {
        TAPData2NqValidatorObj v;
        return ReadData2NqBlock(Path(), &v);
    }
    std::unique_ptr<TASData2SkObj> Sk() {
        TASData2SkValidatorObj v;
        return ReadData2SkBlock(Path(), &v);
    }
    int calls = 0;
};

TEST_F(TransferCustomerFile, APersonsSaveWritesTheComputedBlocks) {
    ScopedTransferComputation slot(Filling());
    auto kunde = NewKunde();
    kunde->Beskatning = bPerson;
    EXPECT_EQ(Save(*kunde), cfCustomerBlockWritten | cfTransferBlockWritten);
    EXPECT_FALSE(transferFailed);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Nq()->GetAktieObj(0).GetTekst(), "Aktie");
    EXPECT_EQ(Sk()->Beloeb[skKapIndkUdenIndeholdtSkat], 1234.5);

    // Without the computation (a new year's file made from last year's customer) the blocks
    // are written empty.
    EXPECT_EQ(Save(*kunde, false), cfCustomerBlockWritten | cfTransferBlockWritten);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Nq()->AktieCount(), 0);
}

TEST_F(TransferCustomerFile, ACompanysSaveReplacesEarlierTransferDataByEmptyBlocks) {
    ScopedTransferComputation slot(Filling());
    auto kunde = NewKunde();
    kunde->Beskatning = bPerson;
    Save(*kunde);
    kunde->Beskatning = bSelskab;
    EXPECT_EQ(Save(*kunde), cfCustomerBlockWritten | cfTransferBlockWritten);
    EXPECT_EQ(calls, 1);
    const Bytes f = readFile(Path());
    EXPECT_EQ(BlockRegion(f, "ANLAEG2NQ"), NqHeader() + kEmptyNq);
    EXPECT_EQ(BlockRegion(f, "ANLAEG2SK"), SkHeader() + kEmptySk);
}

TEST_F(TransferCustomerFile, AFailingComputationIsReportedAndWhatItFilledIsWritten) {
    ScopedTransferComputation slot(Filling(true));
    auto kunde = NewKunde();
    kunde->Beskatning = bPerson;
    EXPECT_EQ(Save(*kunde), cfCustomerBlockWritten | cfTransferBlockWritten);
    EXPECT_TRUE(transferFailed);
    ASSERT_EQ(ui.CalcErrors.size(), 1u);
    EXPECT_NE(ui.CalcErrors[0].find("Dll_BeregnOverfoerNQSkat"), std::string::npos);
    EXPECT_EQ(Nq()->AktieCount(), 1);
    EXPECT_EQ(Sk()->Beloeb[skKapIndkUdenIndeholdtSkat], 1234.5);
}

TEST_F(TransferCustomerFile, AFailingTransferWriteEndsTheTransferWritesUnreported) {
    // More share records than a stored list can count: the NQ write fails.
    ScopedTransferComputation slot([](TKunde&, TAPData2NqObj& nq, TASData2SkObj&) {
        for (int i = 0; i < 32768; ++i) nq.AddAktie(nullptr);
    });
    auto kunde = NewKunde();
    kunde->Beskatning = bPerson;
    EXPECT_EQ(Save(*kunde), cfCustomerBlockWritten);
    EXPECT_TRUE(transferFailed);
    EXPECT_TRUE(ui.CalcErrors.empty());
    const Bytes f = readFile(Path());
    EXPECT_EQ(BlockRegion(f, "ANLAEG2NQ"), "<no bookmark ANLAEG2NQ>");
    EXPECT_EQ(BlockRegion(f, "ANLAEG2SK"), "<no bookmark ANLAEG2SK>");
    EXPECT_NE(ReadCustomerFile(Path()), nullptr);
}

// Every tail shape: one that names a block twice, one beside which a second customer block lies
// unmarked, one whose bookmark lies inside another block or at the tail, one whose block runs
// past its region into the next block or the tail, reads as damaged with the file's name (and,
// where one block is to blame, that block's), and neither the open nor a save nor a write of the
// transfer-year or run-number comment block changes a byte; every sound shape opens, takes an
// edit, saves and reopens with the edit, and the blocks the save does not replace keep their
// bytes. Among the fixtures the layout of every customer carried over from last year
// (OVERFOERSEL, STAMDATA, ANLAEG, ANLAEG2NQ, ANLAEG2SK), also with run-number comments.
TEST_F(CustomerFile, EveryTailShapeIsRefusedAsDamageOrSavesTheEdit) {
    const Bytes stamdata = StamdataBlockBytes();
    const Bytes customer = AnlaegHeader(680, 1.0) + kAnlaegHead + NewKundeBytes();
    const Bytes nq = NqHeader() + kEmptyNq;
    const Bytes sk = SkHeader() + kEmptySk;
    const Bytes sibling = BlockHead(30999, "SKATKUNDE") + Bytes(12, '\x5A');
    const Bytes overfoersel = OverfoerselBytes("/data/2008/12345.8D1");
    const Bytes kommentar = LbnrKommentarBytes("Foerste koersel");
    // Where the six texts of the transfer-year block and the comment's text begin.
    const std::int64_t ovfTexts[] = {19, 19 + 23, 19 + 26, 19 + 29, 19 + 32, 19 + 35};
    const std::int64_t lbnrText = 21;
    // Blocks 0 to 3 in the order the program writes them, then further blocks per case.
    const std::vector<Bytes> four = {stamdata, customer, nq, sk};
    auto plus = [&](const Bytes& more) {
        auto b = four;
        b.push_back(more);
        return b;
    };
    const std::vector<TailMark> sound = {
        {"STAMDATA", 0}, {"ANLAEG", 1}, {"ANLAEG2NQ", 2}, {"ANLAEG2SK", 3}};
    auto with = [&](std::vector<TailMark> more) {
        auto m = sound;
        m.insert(m.end(), more.begin(), more.end());
        return m;
    };
    auto moved = [&](const Bytes& name, std::size_t block, std::int64_t offset) {
        auto m = sound;
        for (TailMark& t : m)
            if (t.name == name) t = {name, block, offset};
        return m;
    };
    auto without = [&](const Bytes& name) {
        std::vector<TailMark> m;
        for (const TailMark& t : sound)
            if (t.name != name) m.push_back(t);
        return m;
    };
    // A customer carried over from last year: the transfer-year block first.
    const std::vector<Bytes> carried = {overfoersel, stamdata, customer, nq, sk};
    const std::vector<TailMark> carriedMarks = {
        {"OVERFOERSEL", 0}, {"STAMDATA", 1}, {"ANLAEG", 2}, {"ANLAEG2NQ", 3}, {"ANLAEG2SK", 4}};
    auto carriedMoved = [&](const Bytes& name, std::size_t block, std::int64_t offset) {
        auto m = carriedMarks;
        for (TailMark& t : m)
            if (t.name == name) t = {name, block, offset};
        return m;
    };
    // With run-number comments before the transfer-year block.
    const std::vector<Bytes> commented = {kommentar, overfoersel, stamdata, customer, nq, sk};
    const std::vector<TailMark> commentedMarks = {{"LBNRKOMMENTAR", 0}, {"OVERFOERSEL", 1},
                                                  {"STAMDATA", 2},      {"ANLAEG", 3},
                                                  {"ANLAEG2NQ", 4},     {"ANLAEG2SK", 5}};
    auto commentedMoved = [&](const Bytes& name, std::size_t block, std::int64_t offset) {
        auto m = commentedMarks;
        for (TailMark& t : m)
            if (t.name == name) t = {name, block, offset};
        return m;
    };
    auto cut = [](const Bytes& b, std::size_t n) { return b.substr(0, b.size() - n); };

    struct Case {
        std::string what;
        Bytes bytes;
        bool damaged;
        // The block the message names, where one is to blame.
        const char* where = nullptr;
        // Whether the writes of the small blocks refuse the file too: they look only for the
        // blocks they write, not for a customer block that the tail lost, nor into the customer
        // block, which they keep byte for byte.
        bool smallWritesRefused = true;
        // Whether a save refuses the file. A save replaces the customer block whole, the old
        // one read whole to prove where it ends: one that runs into the next block or the tail
        // (cut short) is refused too, for what its region holds besides it is not known.
        bool gemRefused = true;
    };
    std::vector<Case> cases = {
        // A name twice in the tail: which entry is the block cannot be known.
        {"ANLAEG twice at one place", WithTail(four, with({{"ANLAEG", 1}})), true},
        {"ANLAEG twice, the second at an empty customer",
         WithTail(plus(AnlaegHeader(680, 2.0) + kAnlaegHead + NewKundeBytes()),
                  with({{"ANLAEG", 4}})),
         true},
        {"ANLAEG twice, the second at STAMDATA", WithTail(four, with({{"ANLAEG", 0}})), true},
        {"ANLAEG2NQ twice, the second at STAMDATA", WithTail(four, with({{"ANLAEG2NQ", 0}})), true},
        {"ANLAEG2SK twice, the second at STAMDATA", WithTail(four, with({{"ANLAEG2SK", 0}})), true},
        {"STAMDATA twice", WithTail(plus(StamdataBlockBytes()), with({{"STAMDATA", 4}})), true},
        // Two customer blocks, the tail marking one of them.
        {"an unmarked customer block after the marked one",
         WithTail(plus(AnlaegHeader(680, 2.0) + kAnlaegHead + NewKundeBytes()), sound), true,
         "blokken ANLAEG", false},
        {"the real customer unmarked, an appended one marked",
         WithTail(plus(AnlaegHeader(680, 2.0) + kAnlaegHead + NewKundeBytes()),
                  moved("ANLAEG", 4, 0)),
         true, "blokken ANLAEG", false},
        // A transfer block's bookmark inside another block.
        {"ANLAEG2NQ inside the customer block", WithTail(four, moved("ANLAEG2NQ", 1, 150)), true,
         "blokken ANLAEG2NQ", false},
        {"ANLAEG2SK inside the customer block", WithTail(four, moved("ANLAEG2SK", 1, 9)), true,
         "blokken ANLAEG2SK"},
        {"ANLAEG2SK inside STAMDATA", WithTail(four, moved("ANLAEG2SK", 0, 3)), true,
         "blokken ANLAEG2SK"},
        {"ANLAEG2NQ at ANLAEG2SK's header", WithTail(four, moved("ANLAEG2NQ", 3, 0)), true,
         "filens slutning"},
        // A bookmark at the tail's own position marks no block: an edit would put a new block
        // there under its name.
        {"a bookmark of a block the file lacks at the tail", WithTail(four, with({{"UKENDT", 4}})),
         true, "filens slutning"},
        {"LBNRKOMMENTAR at the tail",
         WithTail(carried,
                  [&] {
                      auto m = carriedMarks;
                      m.push_back({"LBNRKOMMENTAR", 5});
                      return m;
                  }()),
         true, "filens slutning"},
        {"OVERFOERSEL at the tail", WithTail(carried, carriedMoved("OVERFOERSEL", 5, 0)), true,
         "filens slutning"},
        // The customer block's last bytes cut away, a consistent tail behind it.
        {"the customer block's last byte cut",
         WithTail({stamdata, cut(customer, 1)}, {{"STAMDATA", 0}, {"ANLAEG", 1}}), true,
         "blokken ANLAEG", false},
        {"the customer block's last 26 bytes cut",
         WithTail({stamdata, cut(customer, 26)}, {{"STAMDATA", 0}, {"ANLAEG", 1}}), true,
         "blokken ANLAEG", false},
        {"the customer block's last 13 bytes cut, the transfer blocks after it",
         WithTail({stamdata, cut(customer, 13), nq, sk}, sound), true, "blokken ANLAEG", false},
        {"the transfer-year block cut short before the master data",
         WithTail({cut(overfoersel, 3), stamdata, customer, nq, sk}, carriedMarks), true,
         "blokken OVERFOERSEL"},
        // Sound shapes.
        {"the four blocks", WithTail(four, sound), false},
        {"the tail in another order than the blocks",
         WithTail(four, {{"ANLAEG2SK", 3}, {"ANLAEG", 1}, {"STAMDATA", 0}, {"ANLAEG2NQ", 2}}),
         false},
        {"a sibling's block between the customer and the transfer blocks",
         WithTail({stamdata, customer, sibling, nq, sk}, {{"STAMDATA", 0},
                                                          {"ANLAEG", 1},
                                                          {"SKATKUNDE", 2},
                                                          {"ANLAEG2NQ", 3},
                                                          {"ANLAEG2SK", 4}}),
         false},
        {"no transfer blocks", WithTail({stamdata, customer}, {{"STAMDATA", 0}, {"ANLAEG", 1}}),
         false},
        // A transfer block left without its bookmark beside the customer.
        {"an unmarked transfer block", WithTail(four, without("ANLAEG2NQ")), true,
         "blokken ANLAEG2NQ", false},
        {"master data alone", WithTail({stamdata}, {{"STAMDATA", 0}}), false},
        {"carried over from last year", WithTail(carried, carriedMarks), false},
        {"carried over, with run-number comments", WithTail(commented, commentedMarks), false},
    };
    // STAMDATA's bookmark on each object nested in the transfer-year block (one changed byte of
    // its position), OVERFOERSEL's on the object nested in the comment block.
    for (const std::int64_t at : ovfTexts)
        cases.push_back({"STAMDATA inside OVERFOERSEL at " + std::to_string(at),
                         WithTail(carried, carriedMoved("STAMDATA", 0, at)), true,
                         "blokken STAMDATA"});
    cases.push_back({"OVERFOERSEL inside LBNRKOMMENTAR",
                     WithTail(commented, commentedMoved("OVERFOERSEL", 0, lbnrText)), true,
                     "blokken OVERFOERSEL"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(Path(), c.bytes);
        if (c.damaged) {
            try {
                ReadCustomerFile(Path());
                ADD_FAILURE() << "opened";
            } catch (const ECustomerBlockDamaged& e) {
                EXPECT_EQ(e.Message().rfind("Kundefilen " + Path() +
                                                " er beskadiget og kan ikke "
                                                "åbnes (",
                                            0),
                          0u)
                    << e.Message();
                if (c.where != nullptr) {
                    EXPECT_EQ(e.Where, c.where) << e.Detail;
                }
            }
            auto kunde = NewKunde();
            if (!c.gemRefused) {
                kunde->GetPerson1().Navn = "Gemt over";
                Save(*kunde);
                EXPECT_EQ(ReadCustomerFile(Path())->GetPerson1().Navn, "Gemt over");
                EXPECT_EQ(BlockRegion(readFile(Path()), "STAMDATA"), stamdata);
                continue;
            }
            EXPECT_THROW(Save(*kunde), ECustomerFileError);
            EXPECT_EQ(readFile(Path()), c.bytes);
            EXPECT_EQ(dir.entries(), 1u);
            if (!c.smallWritesRefused) continue;
            TPrvdOverfoerselObj ovf;
            ovf.SetSidsteAar("/data/2008/12345.8D1");
            EXPECT_THROW(WriteOverfoersel(Path(), ovf), ESDLoadError);
            TPrvdLbnrKommentarObj lbnr;
            lbnr.SetKommentar("Anden kørsel");
            EXPECT_THROW(WriteLbnrKommentar(Path(), lbnr), ESDLoadError);
            EXPECT_EQ(readFile(Path()), c.bytes);
            EXPECT_EQ(dir.entries(), 1u);
            continue;
        }
        std::unique_ptr<TKunde> kunde = ReadCustomerFile(Path());
        if (!kunde) kunde = NewKunde();  // the master data alone: a new customer
        kunde->GetPerson1().Navn = "Rettet Navn";
        EXPECT_EQ(Save(*kunde) & cfCustomerBlockWritten, cfCustomerBlockWritten);
        const Bytes saved = readFile(Path());
        EXPECT_EQ(BlockRegion(saved, "STAMDATA"), stamdata);
        for (const char* name : {"SKATKUNDE", "OVERFOERSEL", "LBNRKOMMENTAR"})
            if (BlockRegion(c.bytes, name).rfind("<no bookmark", 0) != 0) {
                EXPECT_EQ(BlockRegion(saved, name), BlockRegion(c.bytes, name)) << name;
            }
        std::unique_ptr<TKunde> again = ReadCustomerFile(Path());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetPerson1().Navn, "Rettet Navn");
        // The next save replaces what the first wrote, and only that; the transfer-year and the
        // comment block are written in their turn, and the customer still opens.
        again->GetPerson1().Navn = "Rettet igen";
        Save(*again);
        TPrvdOverfoerselObj ovf;
        ovf.SetSidsteAar("/data/2008/12345.8D2");
        EXPECT_TRUE(WriteOverfoersel(Path(), ovf));
        TPrvdLbnrKommentarObj lbnr;
        lbnr.SetKommentar("Anden kørsel");
        EXPECT_TRUE(WriteLbnrKommentar(Path(), lbnr));
        EXPECT_EQ(ReadCustomerFile(Path())->GetPerson1().Navn, "Rettet igen");
        EXPECT_EQ(ReadOverfoersel(Path())->GetSidsteAar(), "/data/2008/12345.8D2");
        EXPECT_EQ(ReadLbnrKommentar(Path())->GetKommentar(), "Anden kørsel");
        EXPECT_EQ(BlockRegion(readFile(Path()), "STAMDATA"), stamdata);
    }
}

// How the tests spoil a new file before it is read back, as a faulty write would.
enum class Spoil { LastByteCut, FirstBlockByteChanged, BookmarkMovedInTail };
Spoil spoil = Spoil::LastByteCut;
void SpoilNewFile(const std::string& path) {
    Bytes f = readFile(path);
    switch (spoil) {
        case Spoil::LastByteCut:
            f.pop_back();
            break;
        case Spoil::FirstBlockByteChanged:
            f[268 + 10] = static_cast<char>(f[268 + 10] ^ 0x20);
            break;
        case Spoil::BookmarkMovedInTail: {
            std::int32_t tp = 0;
            std::vector<Mark> marks;
            for (const auto& [name, pos] : BookMarks(f, &tp)) marks.push_back({name, pos, 0});
            marks.front().pos += 2;
            f = f.substr(0, static_cast<std::size_t>(tp)) + tail(marks, tp);
            break;
        }
    }
    writeFile(path, f);
}
class ScopedSpoil {
  public:
    explicit ScopedSpoil(Spoil how) {
        spoil = how;
        SetRewriteTamperForTesting(&SpoilNewFile);
    }
    ~ScopedSpoil() { SetRewriteTamperForTesting(nullptr); }
    ScopedSpoil(const ScopedSpoil&) = delete;
    ScopedSpoil& operator=(const ScopedSpoil&) = delete;
};

// Every writer of the customer file reads the file it wrote back before it takes the old one's
// place: a new file whose tail does not read as written, whose block kept from the old file
// lost its bytes or its name, or whose bookmark moved, is refused with the damaged-file cause;
// the old file stays byte for byte, and no temp file is left.
TEST_F(CustomerFile, ARewriteThatDoesNotReadBackIsRefusedAndTheOldFileStays) {
    const Bytes start =
        WithTail({LbnrKommentarBytes("Kommentar"), OverfoerselBytes("/data/2008/12345.8D1"),
                  StamdataBlockBytes(), AnlaegHeader(680, 1.0) + kAnlaegHead + NewKundeBytes(),
                  NqHeader() + kEmptyNq, SkHeader() + kEmptySk},
                 {{"LBNRKOMMENTAR", 0},
                  {"OVERFOERSEL", 1},
                  {"STAMDATA", 2},
                  {"ANLAEG", 3},
                  {"ANLAEG2NQ", 4},
                  {"ANLAEG2SK", 5}});
    auto kunde = NewKunde();
    bool failed = false;
    struct Writer {
        const char* what;
        std::function<void(const std::string&)> write;
        bool customerError;  // raises ECustomerFileError, else the store's own error
    };
    const Writer writers[] = {
        {"the save with master data",
         [&](const std::string& f) {
             TPrvdStamdataObj stamdata;
             bool stamdataWritten = false;
             WriteCustomerFileWithStamdata(f, *kunde, stamdata, false, failed, stamdataWritten);
         },
         true},
        {"the save of customer and transfer blocks (the converting open's)",
         [&](const std::string& f) { WriteCustomerFile(f, *kunde, true, failed); }, true},
        {"the NQ transfer block",
         [&](const std::string& f) {
             TAPData2NqObj nq;
             WriteData2NqBlock(f, "LyRo09", "LY:Duderuvavo 2009", 840, nq);
         },
         false},
        {"the tax-program transfer block",
         [&](const std::string& f) {
             TASData2SkObj sk;
             WriteData2SkBlock(f, "LyRo09", "LY:Duderuvavo 2009", 840, sk);
         },
         false},
        {"the transfer-year block",
         [&](const std::string& f) {
             TPrvdOverfoerselObj ovf;
             ovf.SetSidsteAar("/data/2008/12345.8D2");
             WriteOverfoersel(f, ovf);
         },
         false},
        {"the run-number comment",
         [&](const std::string& f) {
             TPrvdLbnrKommentarObj lbnr;
             lbnr.SetKommentar("Ny kommentar");
             WriteLbnrKommentar(f, lbnr);
         },
         false},
    };
    for (const Writer& w : writers) {
        for (const Spoil how :
             {Spoil::LastByteCut, Spoil::FirstBlockByteChanged, Spoil::BookmarkMovedInTail}) {
            SCOPED_TRACE(std::string(w.what) + ", spoiled " +
                         std::to_string(static_cast<int>(how)));
            writeFile(Path(), start);
            {
                ScopedSpoil spoiled(how);
                if (w.customerError) {
                    try {
                        w.write(Path());
                        ADD_FAILURE() << "written";
                    } catch (const ECustomerFileError& e) {
                        EXPECT_EQ(e.Message(), "Kunden kunne ikke gemmes i filen " + Path() +
                                                   ", fordi filen er beskadiget.");
                    }
                } else {
                    EXPECT_THROW(w.write(Path()), ESDLoadError);
                }
            }
            EXPECT_EQ(readFile(Path()), start);
            EXPECT_EQ(dir.entries(), 1u);
            // Unspoiled, the same write goes through and the customer opens.
            w.write(Path());
            EXPECT_NE(ReadCustomerFile(Path()), nullptr);
        }
    }
    // A new file too: the transfer-year block that makes this year's file from last year's.
    std::filesystem::remove(Path());
    {
        ScopedSpoil spoiled(Spoil::FirstBlockByteChanged);
        TPrvdOverfoerselObj ovf;
        EXPECT_THROW(WriteOverfoersel(Path(), ovf), ESDLoadError);
    }
    EXPECT_EQ(dir.entries(), 0u);
}

// A customer list, the operator list and a stream file of another kind are no customer files:
// the open names the file as damaged instead of showing an empty customer, and a save writes no
// customer into them.
TEST_F(CustomerFile, AFileOfAnotherKindIsNoCustomerFile) {
    const Bytes entry = le16(8060) + sstr("12345") + le16(1) + sstr("Hans Hansen") + sstr("ABC") +
                        le16(39814) + sstr("DEF") + le16(39900) + sstr("") + f64(0) + le16(2009);
    const Bytes oprList = BlockHead(8050, "OPERATOERLIST") +
                          ListBytes(le16(8040) + sstr("ABC") + Bytes("\x01\x02\x03\x04", 4), 1);
    struct Case {
        const char* what;
        Bytes bytes;
        const char* where;
    };
    const Case cases[] = {
        {"a customer list", StoreFile({{"12345", 0, entry}}), "blokken STAMDATA"},
        {"an empty customer list", StoreFile({}), "blokken STAMDATA"},
        {"the operator list", StoreFile({{"OPERATOERLIST", 0, oprList}}), "blokken STAMDATA"},
        {"another stream file", file("U", {{"X", 0, objString("x")}}), "filens hoved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(Path(), c.bytes);
        try {
            ReadCustomerFile(Path());
            ADD_FAILURE() << "opened";
        } catch (const ECustomerBlockDamaged& e) {
            EXPECT_EQ(e.Message(), "Kundefilen " + Path() + " er beskadiget og kan ikke åbnes (" +
                                       c.where + " kan ikke læses).");
        }
        auto kunde = NewKunde();
        EXPECT_THROW(Save(*kunde), ECustomerBlockDamaged);
        TPrvdStamdataObj stamdata;
        bool stamdataWritten = true;
        EXPECT_THROW(WriteCustomerFileWithStamdata(Path(), *kunde, stamdata, false, transferFailed,
                                                   stamdataWritten),
                     ECustomerBlockDamaged);
        EXPECT_FALSE(stamdataWritten);
        EXPECT_EQ(readFile(Path()), c.bytes);
        EXPECT_EQ(dir.entries(), 1u);
    }
}

TEST_F(CustomerFile, LoadersAreRegisteredInOrderAndReadOneFileWithAllBlocks) {
    ASSERT_EQ(PrvdLoadList()->Count(), 3);
    EXPECT_STREQ(PrvdLoadList()->GetLoader(0)->ClassName(), "TASObjLoad");
    EXPECT_STREQ(PrvdLoadList()->GetLoader(1)->ClassName(), "TAPObjLoad");
    EXPECT_STREQ(PrvdLoadList()->GetLoader(2)->ClassName(), "TAnlaegObjLoad");

    writeFile(Path(), StoreFile({{"ANLAEG", 0, AnlaegHeader(680) + kAnlaegHead + NewKundeBytes()},
                                 {"ANLAEG2NQ", 0, NqHeader() + kEmptyNq},
                                 {"ANLAEG2SK", 0, SkHeader() + kEmptySk}}));
    auto block = ReadAnlaegData(Path());
    ASSERT_NE(block, nullptr);
    ASSERT_NE(block->GetKunde(), nullptr);
    EXPECT_TRUE(block->GetKunde()->IsEqual(NewKunde().get()));
    TAPData2NqValidatorObj nqValidator;
    EXPECT_TRUE(
        ReadData2NqBlock(Path(), &nqValidator)->IsEqual(std::make_unique<TAPData2NqObj>().get()));
    TASData2SkValidatorObj skValidator;
    EXPECT_TRUE(
        ReadData2SkBlock(Path(), &skValidator)->IsEqual(std::make_unique<TASData2SkObj>().get()));
}

TEST(AnlaegDataBlock, ALentCustomerStaysTheCallersAndACopyOwnsItsOwn) {
    auto kunde = NewKunde();
    kunde->KundeTekst = "Lånt";
    auto copy = std::unique_ptr<TObjBase>();
    {
        TAnlaegDataBlockObj block;
        block.LendKunde(kunde.get());
        copy = block.Clone();
        EXPECT_TRUE(copy->IsEqual(&block));
    }
    auto& c = static_cast<TAnlaegDataBlockObj&>(*copy);
    ASSERT_NE(c.GetKunde(), nullptr);
    EXPECT_NE(c.GetKunde(), kunde.get());
    EXPECT_EQ(kunde->KundeTekst, "Lånt");  // still alive after the block
    c.GetKunde()->KundeTekst = "Kopi";
    TAnlaegDataBlockObj lent;
    lent.LendKunde(kunde.get());
    EXPECT_FALSE(c.IsEqual(&lent));
    // Assigning over a block with a lent customer leaves that customer alone.
    c.AssignTo(lent);
    EXPECT_EQ(kunde->KundeTekst, "Lånt");
    EXPECT_EQ(lent.GetKunde()->KundeTekst, "Kopi");
}

}  // namespace
}  // namespace lyro
