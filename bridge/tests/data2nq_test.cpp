// The NQ transfer block: the stored form of the block and of each record (golden bytes from
// the layout tables), the versions it reads, the year table, and the index checks.
#include "bridge/data2nq.h"

#include <gtest/gtest.h>

#include "bridge/testing/blockbytes.h"
#include "store/objstream/strmerrors.h"
#include "store/testing/storedcheck.h"

namespace lyro {
namespace {

using namespace testing;

// The doubles of each record in the order of its layout table (AndelPerson1 apart).
constexpr double TAPAktieObj::*kAktieDoubles[] = {
    &TAPAktieObj::NomVaerdiPrimo,
    &TAPAktieObj::NomVaerdiUltimo,
    &TAPAktieObj::KursUltimo,
    &TAPAktieObj::KursVaerdiPrimo,
    &TAPAktieObj::KursVaerdiUltimo,
    &TAPAktieObj::AnskafSumPrimo,
    &TAPAktieObj::AnskafSumUltimo,
    &TAPAktieObj::UdbytteUIndeholdtSkatPrimo,
    &TAPAktieObj::UdbytteUIndeholdtSkatUltimo,
    &TAPAktieObj::UdbytteMIndeholdtSkatPrimo,
    &TAPAktieObj::UdbytteMIndeholdtSkatUltimo,
    &TAPAktieObj::SkatPlKursAvanceAIPrimo,
    &TAPAktieObj::SkatPlKursAvanceAIUltimo,
    &TAPAktieObj::FradBeretTabAIPrimo,
    &TAPAktieObj::FradBeretTabAIUltimo,
    &TAPAktieObj::SkatPlKursAvanceKIPrimo,
    &TAPAktieObj::SkatPlKursAvanceKIUltimo,
    &TAPAktieObj::FradBeretTabKIPrimo,
    &TAPAktieObj::FradBeretTabKIUltimo,
    &TAPAktieObj::RealGevinstTabPrimo,
    &TAPAktieObj::RealGevinstTabUltimo,
    &TAPAktieObj::TilgangNomVaerdiPrimo,
    &TAPAktieObj::TilgangNomVaerdiUltimo,
    &TAPAktieObj::TilgangKoebsPrisPrimo,
    &TAPAktieObj::TilgangKoebsPrisUltimo,
    &TAPAktieObj::AfgangNomVaerdiPrimo,
    &TAPAktieObj::AfgangNomVaerdiUltimo,
    &TAPAktieObj::AfgangSalgsprisPrimo,
    &TAPAktieObj::AfgangSalgsprisUltimo,
    &TAPAktieObj::KursReguVedrAfgangPrimo,
    &TAPAktieObj::KursReguVedrAfgangUltimo,
    &TAPAktieObj::KursReguVedrPrimoBehold,
    &TAPAktieObj::KursReguVedrUltimoBehold,
    &TAPAktieObj::UdbytteMIndeholdtSkat25Primo,
    &TAPAktieObj::UdbytteMIndeholdtSkat25Ultimo,
};
// The place of a member in this table fixes both its test value and its place in the expected
// bytes: FillDoubles gives entry i the value 200 + i, and ObligationBytes expects 200 to 228 in
// that order. A new double needs its entry here at its stored position, and the count 29 there
// raised with it.
constexpr double TAPObligationObj::*kObligationDoubles[] = {
    &TAPObligationObj::NomVaerdiPrimo,
    &TAPObligationObj::NomVaerdiUltimo,
    &TAPObligationObj::KursUltimo,
    &TAPObligationObj::IndeksFaktorUltimo,
    &TAPObligationObj::KursIndeksFaktorUltimo,
    &TAPObligationObj::KursVaerdiPrimo,
    &TAPObligationObj::KursVaerdiUltimo,
    &TAPObligationObj::AnskafSumPrimo,
    &TAPObligationObj::AnskafSumUltimo,
    &TAPObligationObj::RenteIndtaegtPrimo,
    &TAPObligationObj::RenteIndtaegtUltimo,
    &TAPObligationObj::HandelsRenterPrimo,
    &TAPObligationObj::HandelsRenterUltimo,
    &TAPObligationObj::SkatPlKursAvancePrimo,
    &TAPObligationObj::SkatPlKursAvanceUltimo,
    &TAPObligationObj::RealGevinstTabPrimo,
    &TAPObligationObj::RealGevinstTabUltimo,
    &TAPObligationObj::TilgangNomVaerdiPrimo,
    &TAPObligationObj::TilgangNomVaerdiUltimo,
    &TAPObligationObj::TilgangKoebsPrisPrimo,
    &TAPObligationObj::TilgangKoebsPrisUltimo,
    &TAPObligationObj::AfgangNomVaerdiPrimo,
    &TAPObligationObj::AfgangNomVaerdiUltimo,
    &TAPObligationObj::AfgangSalgsprisPrimo,
    &TAPObligationObj::AfgangSalgsprisUltimo,
    &TAPObligationObj::KursReguVedrAfgangPrimo,
    &TAPObligationObj::KursReguVedrAfgangUltimo,
    &TAPObligationObj::KursReguVedrPrimoBehold,
    &TAPObligationObj::KursReguVedrUltimoBehold,
};
// 47 entries, filled with 300 to 346. InvBevisBytes repeats that count, and the two index
// constants below point into this table, so an entry put in before them moves both.
constexpr double TAPInvBevisObj::*kInvBevisDoubles[] = {
    &TAPInvBevisObj::NomVaerdiPrimo,
    &TAPInvBevisObj::NomVaerdiUltimo,
    &TAPInvBevisObj::KursUltimo,
    &TAPInvBevisObj::KursVaerdiPrimo,
    &TAPInvBevisObj::KursVaerdiUltimo,
    &TAPInvBevisObj::AnskafSumPrimo,
    &TAPInvBevisObj::AnskafSumUltimo,
    &TAPInvBevisObj::UdlodningAIPrimo,
    &TAPInvBevisObj::UdlodningAIUltimo,
    &TAPInvBevisObj::UdlodningAIudenSkatPrimo,
    &TAPInvBevisObj::UdlodningAIudenSkatUltimo,
    &TAPInvBevisObj::UdlodningKIPrimo,
    &TAPInvBevisObj::UdlodningKIUltimo,
    &TAPInvBevisObj::UdlodningMIndeholdtSkatPrimo,
    &TAPInvBevisObj::UdlodningMIndeholdtSkatUltimo,
    &TAPInvBevisObj::UdlodningKIudenSkatPrimo,
    &TAPInvBevisObj::UdlodningKIudenSkatUltimo,
    &TAPInvBevisObj::UdlodningEjBeskatPrimo,
    &TAPInvBevisObj::UdlodningEjBeskatUltimo,
    &TAPInvBevisObj::SkatPlKursAvanceAIPrimo,
    &TAPInvBevisObj::SkatPlKursAvanceAIUltimo,
    &TAPInvBevisObj::FradBeretTabAIPrimo,
    &TAPInvBevisObj::FradBeretTabAIUltimo,
    &TAPInvBevisObj::SkatPlKursAvanceKIPrimo,
    &TAPInvBevisObj::SkatPlKursAvanceKIUltimo,
    &TAPInvBevisObj::FradBeretTabKIPrimo,
    &TAPInvBevisObj::FradBeretTabKIUltimo,
    &TAPInvBevisObj::RealGevinstTabPrimo,
    &TAPInvBevisObj::RealGevinstTabUltimo,
    &TAPInvBevisObj::TilgangNomVaerdiPrimo,
    &TAPInvBevisObj::TilgangNomVaerdiUltimo,
    &TAPInvBevisObj::TilgangKoebsPrisPrimo,
    &TAPInvBevisObj::TilgangKoebsPrisUltimo,
    &TAPInvBevisObj::AfgangNomVaerdiPrimo,
    &TAPInvBevisObj::AfgangNomVaerdiUltimo,
    &TAPInvBevisObj::AfgangSalgsprisPrimo,
    &TAPInvBevisObj::AfgangSalgsprisUltimo,
    &TAPInvBevisObj::KursReguVedrAfgangPrimo,
    &TAPInvBevisObj::KursReguVedrAfgangUltimo,
    &TAPInvBevisObj::KursReguVedrPrimoBehold,
    &TAPInvBevisObj::KursReguVedrUltimoBehold,
    &TAPInvBevisObj::UdlodningAI25Primo,
    &TAPInvBevisObj::UdlodningAI25Ultimo,
    &TAPInvBevisObj::UdlodningKI25Primo,
    &TAPInvBevisObj::UdlodningKI25Ultimo,
    &TAPInvBevisObj::UdlodningMIndeholdtSkat25Primo,
    &TAPInvBevisObj::UdlodningMIndeholdtSkat25Ultimo,
};

// Both are zero-based positions in kInvBevisDoubles, and the range they mark includes both ends.
// InvBevisBytes leaves these two out of the 400 layout.
constexpr std::size_t kInvAIudenSkatPrimo = 9;  // the two doubles that came with version 410
constexpr std::size_t kInvAIudenSkatUltimo = 10;

Bytes OneByte(int b) {
    return Bytes(1, static_cast<char>(b));
}

// Distinct values: double i of a record holds base + i.
template <class T, std::size_t N>
void FillDoubles(T& rec, double T::*const (&members)[N], double base) {
    // Small whole numbers are exact in a double, so stored bytes and values read back can be
    // compared for equality. The bases 100, 200 and 300 keep the ranges of the three record types
    // apart.
    for (std::size_t i = 0; i < N; ++i) rec.*members[i] = base + static_cast<double>(i);
}
// The expected bytes for a record filled by FillDoubles. The indexes from skipFrom to skipTo, both
// included, are left out, and the others keep the value of their own index: Doubles(47, 300, 9,
// 10) goes from 308 straight to 311. The defaults 99 and 0 form an empty range, since every index
// is either below 99 or above 0, so nothing is skipped.
Bytes Doubles(std::size_t n, double base, std::size_t skipFrom = 99, std::size_t skipTo = 0) {
    Bytes b;
    for (std::size_t i = 0; i < n; ++i)
        if (i < skipFrom || i > skipTo) b += f64(base + static_cast<double>(i));
    return b;
}
template <class T>
void SetTexts(T& rec, const std::string& tag) {
    // The two Danish letters make the text more than plain ASCII: TextBytes expects each of them
    // in the file as a single byte, E6 and F8.
    rec.SetTekst("Tekst " + tag + " æø");
    rec.SetSeNrRegNr("1234" + tag);
    rec.SetKontoNrDepotNr("98765" + tag);
    rec.SetFondsKode("DK000" + tag);
}
// The stored order differs from the order of the setters: AndelPerson1 follows the first text and
// comes before the other three. What a record type stores between the two goes in through
// "between", which only the bond uses. The default 0.25 must match the AndelPerson1 that the
// record makers set.
Bytes TextBytes(const Bytes& tag, const Bytes& between = "", double andel = 0.25) {
    return objString("Tekst " + tag + " \xE6\xF8") + f64(andel) + between +
           objString("1234" + tag) + objString("98765" + tag) + objString("DK000" + tag);
}

// AktieBytes gives the stored form of exactly this record, so a value changed here must change
// there too. EjerOver5Pct is negative so that the sign of the 16-bit field is tested as well.
std::unique_ptr<TAPAktieObj> Aktie() {
    auto a = std::make_unique<TAPAktieObj>();
    SetTexts(*a, "A");
    a->AndelPerson1 = 0.25;
    a->AktieType = 3;
    FillDoubles(*a, kAktieDoubles, 100);
    a->EjerOver5Pct = -2;
    return a;
}
// Here the type byte follows all four texts, unlike the bond's. Without withEjer the record ends
// after its doubles, which is the layout of version 400.
Bytes AktieBytes(bool withEjer = true) {
    return le16(15120) + TextBytes("A") + OneByte(3) + Doubles(35, 100) +
           (withEjer ? le16(-2) : Bytes());
}
std::unique_ptr<TAPObligationObj> Obligation() {
    auto o = std::make_unique<TAPObligationObj>();
    SetTexts(*o, "O");
    o->AndelPerson1 = 0.25;
    o->ObligationType = 5;
    FillDoubles(*o, kObligationDoubles, 200);
    return o;
}
// Takes no version, because the bond's bytes are the same in the 400, 410 and 420 fixtures.
Bytes ObligationBytes() {
    // The bond's type byte stands between AndelPerson1 and the other texts.
    return le16(15130) + TextBytes("O", OneByte(5)) + Doubles(29, 200);
}
// The three one-byte fields get different values (4, 6 and 2), so two of them swapped in the
// stored form would show up in the comparison.
std::unique_ptr<TAPInvBevisObj> InvBevis() {
    auto i = std::make_unique<TAPInvBevisObj>();
    SetTexts(*i, "I");
    i->AndelPerson1 = 0.25;
    i->InvType = 4;
    FillDoubles(*i, kInvBevisDoubles, 300);
    i->InvesteringsType = 6;
    i->IndberettetTilSKAT = 2;
    return i;
}
// The layout of a version: 400 lacks InvType, the two AI-without-tax doubles and the report
// flag; 410 lacks the report flag.
Bytes InvBevisBytes(std::int32_t version = 420) {
    const bool v410 = version >= 410;
    // InvType stands before the doubles, the other two single bytes after them. Version 400
    // therefore differs in three separate places, and a reader that misses one of them gets every
    // later field wrong.
    return le16(15140) + TextBytes("I") + (v410 ? OneByte(4) : Bytes()) +
           (v410 ? Doubles(47, 300) : Doubles(47, 300, kInvAIudenSkatPrimo, kInvAIudenSkatUltimo)) +
           OneByte(6) + (version >= 420 ? OneByte(2) : Bytes());
}

// The lists are stored as shares, certificates, bonds, whatever order the records were added in.
// For 400 both the share and the certificate are shorter, for 410 only the certificate is.
Bytes FilledBlockBytes(std::int32_t version = 420) {
    return BlockHead(15150, "ANLAEG2NQ") + ListBytes(AktieBytes(version >= 410), 1) +
           ListBytes(InvBevisBytes(version), 1) + ListBytes(ObligationBytes(), 1);
}

class NqStream : public TStrmDskObj {
  public:
    // The base class is asked first, and only an id for which it returns null goes on to the
    // transfer block's own classes.
    std::unique_ptr<TObjStrmBase> CreateObj(std::int16_t id) override {
        if (auto obj = TStrmDskObj::CreateObj(id)) return obj;
        return TAPClasses::Create(id, *this);
    }
};

TEST(Data2NqClasses, EveryClassStoresItsLayout) {
    testing::LayoutCases c;
    // The base record has no fields of its own in the file: its whole stored form is the two bytes
    // of its class id.
    c[TAPBasisObj::kId] = {[] { return std::make_unique<TAPBasisObj>(); }, le16(15110)};
    c[TAPAktieObj::kId] = {[] { return Aktie(); }, AktieBytes()};
    c[TAPObligationObj::kId] = {[] { return Obligation(); }, ObligationBytes()};
    c[TAPInvBevisObj::kId] = {[] { return InvBevis(); }, InvBevisBytes()};
    c[TAPData2NqObj::kId] = {[] {
                                 auto nq = std::make_unique<TAPData2NqObj>();
                                 // Bonds are added before certificates here, while the expected
                                 // bytes have the certificates first, so this case also shows that
                                 // the stored order does not follow the order of the calls.
                                 nq->AddAktie(Aktie());
                                 nq->AddObligation(Obligation());
                                 nq->AddInvBevis(InvBevis());
                                 return nq;
                             },
                             FilledBlockBytes()};
    testing::CheckClassList<TAPClasses, NqStream>(c);
}

TEST(Data2NqClasses, EmptyBlockAndNewRecordsHaveTheirSizes) {
    struct Case {
        const char* what;
        std::unique_ptr<TObjStrmBase> obj;
        std::size_t size;
    };
    // The sizes follow from the layouts. A bond has 2 bytes of id, 8 for AndelPerson1, 1 for its
    // type and 29 * 8 = 232 for the doubles; the 24 left of 267 are its four empty texts. A share
    // has 35 doubles and a 2-byte field at the end: 2 + 24 + 8 + 1 + 280 + 2 = 317. A certificate
    // has 47 doubles and two more single bytes: 2 + 24 + 8 + 1 + 376 + 2 = 413.
    Case cases[] = {{"block", std::make_unique<TAPData2NqObj>(), 29},
                    {"share", std::make_unique<TAPAktieObj>(), 317},
                    {"certificate", std::make_unique<TAPInvBevisObj>(), 413},
                    {"bond", std::make_unique<TAPObligationObj>(), 267}};
    for (auto& c : cases)
        EXPECT_EQ(testing::StoredBytes<NqStream>(*c.obj).size(), c.size) << c.what;
    // A new record's share of person 1 is -1 until the computation sets it.
    EXPECT_EQ(TAPAktieObj().AndelPerson1, -1);
    EXPECT_EQ(TAPInvBevisObj().AndelPerson1, -1);
    EXPECT_EQ(TAPObligationObj().AndelPerson1, -1);
}

TEST(Data2NqBlock, GettersCheckTheIndex) {
    TAPData2NqObj nq;
    nq.AddAktie(Aktie());
    // Passing null adds a new record with its default values, which is why the share at index 1
    // has -1 where the first one has 0.25.
    nq.AddAktie(nullptr);
    EXPECT_EQ(nq.GetAktieObj(1).AndelPerson1, -1);
    // Runs one getter and returns the text of its EListError. A getter that accepts the index
    // gives "no exception", which fails the comparison; an exception of another type is not caught
    // here and fails the test.
    auto message = [&](auto get) {
        try {
            get();
        } catch (const EListError& e) {
            return e.Message();
        }
        return std::string("no exception");
    };
    EXPECT_EQ(message([&] { nq.GetAktieObj(-1); }),
              "TAPData2NqObj.GetAktieObj: Index out of bounds: -1");
    // The count is 2, so this is the first index past the end. The two lists below are empty, so
    // there even 0 is refused.
    EXPECT_EQ(message([&] { nq.GetAktieObj(nq.AktieCount()); }),
              "TAPData2NqObj.GetAktieObj: Index out of bounds: 2");
    EXPECT_EQ(message([&] { nq.GetInvBevisObj(0); }),
              "TAPData2NqObj.GetInvBevisObj: Index out of bounds: 0");
    EXPECT_EQ(message([&] { nq.GetObligationObj(0); }),
              "TAPData2NqObj.GetObligationObj: Index out of bounds: 0");
}

TEST(Data2NqBlock, VersionsGroupIntoYears) {
    // Each hundred is one year, counted from 100 for 1999: 420 has 4 hundreds, so 1998 + 4 = 2002.
    // Both edges of the range are covered, since 99 and 1000 give -1 while 100 and 999 still have
    // a year.
    const std::pair<std::int32_t, int> cases[] = {{99, -1},    {100, 1999}, {199, 1999},
                                                  {200, 2000}, {420, 2002}, {499, 2002},
                                                  {999, 2007}, {1000, -1},  {-5, -1}};
    for (auto [version, year] : cases) EXPECT_EQ(BlockVersionToYear(version), year) << version;
}

class Data2NqFile : public BlockFileTest {
  protected:
    // The version goes into the header only. The caller must pass a block in the layout of that
    // version, unless the mismatch is what the test is about.
    void WriteFixture(std::int32_t version, const Bytes& block) {
        writeFile(
            Path(),
            StoreFile({{"ANLAEG2NQ", 0,
                        HeaderBytes(version, "ANLAEG2NQ", "x", "y", "4.00", 840, 0) + block}}));
    }
};

TEST_F(Data2NqFile, WritesHeaderAndBlockAndReadsThemBack) {
    TAPData2NqObj nq;
    nq.AddAktie(Aktie());
    nq.AddInvBevis(InvBevis());
    nq.AddObligation(Obligation());
    ASSERT_TRUE(WriteData2NqBlock(Path(), "LyRo09", "LY:Duderuvavo 2009", 840, nq));
    // The program name and the title change places: the call takes "LyRo09" first, while the
    // header has the title before it. The version 420 and the text "4.20" come from the writer,
    // not from the caller.
    EXPECT_EQ(
        BlockRegion(readFile(Path()), "ANLAEG2NQ"),
        HeaderBytes(420, "ANLAEG2NQ", "LY:Duderuvavo 2009", "LyRo09", "4.20", 840, FixedNow()) +
            FilledBlockBytes());
    TAPData2NqValidatorObj validator;
    auto back = ReadData2NqBlock(Path(), &validator);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqual(&nq));
}

TEST_F(Data2NqFile, OlderVersionsReadTheLaterFieldsAsZero) {
    for (std::int32_t version : {400, 410}) {
        SCOPED_TRACE(version);
        WriteFixture(version, FilledBlockBytes(version));
        TAPData2NqValidatorObj validator;
        auto nq = ReadData2NqBlock(Path(), &validator);
        ASSERT_NE(nq, nullptr);
        // What the older layout lacks is 0; every field after it still has its own value.
        auto aktie = Aktie();
        auto inv = InvBevis();
        // The report flag came with 420, so it is missing from both versions in this loop; the
        // fields reset below are missing from 400 only.
        inv->IndberettetTilSKAT = 0;
        if (version < 410) {
            aktie->EjerOver5Pct = 0;
            inv->InvType = 0;
            inv->UdlodningAIudenSkatPrimo = 0;
            inv->UdlodningAIudenSkatUltimo = 0;
        }
        EXPECT_TRUE(nq->GetAktieObj(0).IsEqual(aktie.get()));
        EXPECT_TRUE(nq->GetInvBevisObj(0).IsEqual(inv.get()));
        EXPECT_TRUE(nq->GetObligationObj(0).IsEqual(Obligation().get()));
        // Index 11 is the first double after the two that 400 lacks. In the bytes of 400 it is the
        // tenth double, so a reader that took the doubles straight through would put 311 in
        // UdlodningAIudenSkatPrimo instead.
        EXPECT_EQ(nq->GetInvBevisObj(0).UdlodningKIPrimo, 300 + 11);
    }
}

TEST_F(Data2NqFile, RefusesVersionsOutsideItsYearAndNewerThanItself) {
    // 399 belongs to the hundred before, 500 to the one after, and 421 is in the right hundred but
    // one above the 420 this program writes. The block itself is a complete 420 layout, so only
    // the version in the header can cause the refusal, which is a null result and not an
    // exception.
    for (std::int32_t version : {399, 421, 500}) {
        WriteFixture(version, FilledBlockBytes());
        TAPData2NqValidatorObj validator;
        EXPECT_EQ(ReadData2NqBlock(Path(), &validator), nullptr) << version;
    }
}

// The header carries the accepted version 420, so the read gets past the version check and reaches
// the lists. The bond is a class the block does store, and its bytes are complete; it is refused
// because of the list it stands in.
TEST_F(Data2NqFile, ARecordOfAnotherClassInAListIsTheWrongIdError) {
    // A bond where the share list belongs.
    WriteFixture(420, BlockHead(15150, "ANLAEG2NQ") + ListBytes(ObligationBytes(), 1) +
                          ListBytes() + ListBytes());
    TAPData2NqValidatorObj validator;
    EXPECT_THROW(ReadData2NqBlock(Path(), &validator), ESDIdWrong);
    // Something else where a list belongs.
    WriteFixture(420, BlockHead(15150, "ANLAEG2NQ") + objString("x") + ListBytes() + ListBytes());
    // A stored text takes the place of the first list, so the wrong class is met at the list
    // itself and not at a record inside it. The error is the same.
    EXPECT_THROW(ReadData2NqBlock(Path(), &validator), ESDIdWrong);
}

}  // namespace
}  // namespace lyro
