// The copy of master data between the STAMDATA record and the customer: the civil-status
// tables, the texts cut to their fields, dates, operators, and when the master data are
// written at all.
#include "bridge/stamdataconv.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "bridge/testing/blockbytes.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "store/objstream/strmerrors.h"
#include "store/prvd/stamdata.h"
#include "store/testing/countingops.h"
#include "store/util/clock.h"
#include "store/util/cpr.h"
#include "store/util/worddate.h"

namespace lyro {
namespace {

using namespace testing;

std::unique_ptr<TKunde> NewStamdataKunde() {
    return TBusinessObj::Create<TKunde>(nullptr);
}

// A length-prefixed text at an offset of the record, written byte by byte.
void PutText(StamdataRec& r, std::size_t at, const std::string& cp1252) {
    r[at] = static_cast<std::uint8_t>(cp1252.size());
    for (std::size_t i = 0; i < cp1252.size(); ++i)
        r[at + 1 + i] = static_cast<std::uint8_t>(cp1252[i]);
}

class Stamdata : public BlockFileTest {};

TEST_F(Stamdata, CivilStatusAndMarriedTheWholeYearComeFromThreeBytes) {
    struct Case {
        int civil, next, after;
        int civilstand, giftHeleAaret;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 1}, {1, 1, 1, 0, 0}, {1, 0, 0, 0, 0}, {3, 1, 0, 2, 0},
        {2, 1, 0, 1, 0}, {0, 1, 0, 1, 0}, {9, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.civil << "/" << c.next << "/" << c.after);
        TPrvdStamdataObj s;
        s.Rec()[stamdata::CivilKode] = static_cast<std::uint8_t>(c.civil);
        s.Rec()[stamdata::GiftHeleAaret1] = static_cast<std::uint8_t>(c.next);
        s.Rec()[stamdata::GiftHeleAaret0] = static_cast<std::uint8_t>(c.after);
        auto kunde = NewStamdataKunde();
        StamdataToKunde(s, *kunde);
        EXPECT_EQ(kunde->Civilstand, c.civilstand);
        EXPECT_EQ(kunde->GiftHeleAaret, c.giftHeleAaret);
    }
}

TEST_F(Stamdata, CivilStatusIsWrittenBackAndTheBytesAfterItAreLeftAlone) {
    const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {2, 3}, {7, 2}};
    for (auto [civilstand, civil] : cases) {
        TPrvdStamdataObj s;
        s.Rec()[stamdata::GiftHeleAaret1] = 9;
        s.Rec()[stamdata::GiftHeleAaret0] = 8;
        auto kunde = NewStamdataKunde();
        kunde->Civilstand = static_cast<std::uint8_t>(civilstand);
        KundeToStamdata(*kunde, s);
        EXPECT_EQ(s.Rec()[stamdata::CivilKode], civil) << civilstand;
        EXPECT_EQ(s.Rec()[stamdata::GiftHeleAaret1], 9);
        EXPECT_EQ(s.Rec()[stamdata::GiftHeleAaret0], 8);
    }
}

TEST_F(Stamdata, EveryFieldCrossesBothWays) {
    TPrvdStamdataObj s;
    StamdataRec& r = s.Rec();
    PutText(r, stamdata::KundeTekst, "K-123");
    SetRecInt32(r, stamdata::Person1Cpr, static_cast<std::int32_t>(CprStrToLong("0101701234")));
    PutText(r, stamdata::Person1Navn, "S\xF8ren Hansen");
    SetRecInt32(r, stamdata::Person2Cpr, static_cast<std::int32_t>(CprStrToLong("3112695678")));
    PutText(r, stamdata::Person2Navn, "Else Hansen");
    for (int line = 0; line < 4; ++line)
        PutText(
            r,
            stamdata::AdresseLinje + static_cast<std::size_t>(line) * stamdata::AdresseLinjeWidth,
            "Linje " + std::to_string(line + 1));
    SetRecInt32(r, stamdata::PostNr, 8000);
    PutText(r, stamdata::PostBy, "\xC5rhus C");
    PutText(r, stamdata::Telefon, "12345678");
    r[stamdata::CivilKode] = scSamlevende;
    const WordDate start = DMYToWordDate(1, 7, 2009), end = DMYToWordDate(30, 6, 2010);
    SetRecWord(r, stamdata::IndkomstStart, start);
    SetRecWord(r, stamdata::IndkomstSlut, end);
    PutText(r, stamdata::OprOpr, "JKL");
    SetRecWord(r, stamdata::OprDato, 39000);

    auto kunde = NewStamdataKunde();
    StamdataToKunde(s, *kunde);
    EXPECT_EQ(kunde->KundeTekst, "K-123");
    EXPECT_EQ(kunde->GetPerson1().Navn, "Søren Hansen");
    EXPECT_EQ(kunde->GetPerson1().CprNr, "0101701234");
    EXPECT_EQ(kunde->GetPerson2().Navn, "Else Hansen");
    EXPECT_EQ(kunde->GetPerson2().CprNr, "3112695678");
    EXPECT_EQ(kunde->Adresse1, "Linje 1");
    EXPECT_EQ(kunde->Adresse4, "Linje 4");
    EXPECT_EQ(kunde->PostNr, 8000);
    EXPECT_EQ(kunde->PostBy, "Århus C");
    EXPECT_EQ(kunde->Telefon, "12345678");
    EXPECT_EQ(kunde->Civilstand, 2);
    EXPECT_EQ(kunde->StartDato, EncodeOleDate(2009, 7, 1));
    EXPECT_EQ(kunde->SlutDato, EncodeOleDate(2010, 6, 30));
    EXPECT_EQ(ctx.Creator, "JKL");
    EXPECT_EQ(ctx.CreatedOn, 39000);

    // Back into an empty record: the same bytes, with this save's change and taxation.
    kunde->Beskatning = bPerson;
    TPrvdStamdataObj out;
    out.Rec()[stamdata::SelskabFlag] = 1;
    KundeToStamdata(*kunde, out);
    StamdataRec expected = r;
    PutText(expected, stamdata::RetOpr, "ABC");
    SetRecWord(expected, stamdata::RetDato, DMYToWordDate(1, 3, 2026));
    EXPECT_EQ(out.Rec(), expected);

    kunde->Beskatning = bSelskab;
    KundeToStamdata(*kunde, out);
    EXPECT_EQ(out.Rec()[stamdata::SelskabFlag], 1);
}

TEST_F(Stamdata, NoDateStaysNoDate) {
    TPrvdStamdataObj s;
    SetRecWord(s.Rec(), stamdata::IndkomstStart, kNoWordDate);
    SetRecWord(s.Rec(), stamdata::IndkomstSlut, kNoWordDate);
    auto kunde = NewStamdataKunde();
    StamdataToKunde(s, *kunde);
    EXPECT_EQ(kunde->StartDato, 0);
    EXPECT_EQ(kunde->SlutDato, 0);
    TPrvdStamdataObj out;
    KundeToStamdata(*kunde, out);
    EXPECT_EQ(RecWord(out.Rec(), stamdata::IndkomstStart), kNoWordDate);
    EXPECT_EQ(RecWord(out.Rec(), stamdata::IndkomstSlut), kNoWordDate);
}

TEST_F(Stamdata, TextsAreCutToTheirFieldsAndNeverWrittenPastThem) {
    struct Case {
        const char* what;
        std::string TKunde::*text;  // nullptr: person 1's name
        std::size_t at;
        std::size_t width;
    };
    const Case cases[] = {
        {"customer text", &TKunde::KundeTekst, stamdata::KundeTekst, 21},
        {"name", nullptr, stamdata::Person1Navn, 81},
        {"address line", &TKunde::Adresse4,
         stamdata::AdresseLinje + 3 * stamdata::AdresseLinjeWidth, 81},
        {"town", &TKunde::PostBy, stamdata::PostBy, 51},
        {"telephone", &TKunde::Telefon, stamdata::Telefon, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto kunde = NewStamdataKunde();
        const std::string longText = std::string(c.width + 4, 'x').replace(0, 2, "æ1");
        if (c.text != nullptr)
            (*kunde).*c.text = longText;
        else
            kunde->GetPerson1().Navn = longText;
        TPrvdStamdataObj s;
        s.Rec()[c.at + c.width] = 0x42;  // the first byte of the next field
        KundeToStamdata(*kunde, s);
        EXPECT_EQ(s.Rec()[c.at], c.width - 1);
        EXPECT_EQ(RecText(s.Rec(), c.at, c.width),
                  longText.substr(0, c.width));  // "æ" is 2 bytes in UTF-8
        if (c.at + c.width != stamdata::Person1Cpr && c.at + c.width != stamdata::Person2Cpr) {
            EXPECT_EQ(s.Rec()[c.at + c.width], 0x42);
        }
    }
    auto kunde = NewStamdataKunde();
    kunde->KundeTekst = std::string(25, 'K');
    TPrvdStamdataObj s;
    KundeToStamdata(*kunde, s);
    EXPECT_EQ(s.GetKundeTekst(), std::string(20, 'K'));
}

TEST_F(Stamdata, ReadingWithoutMasterDataLeavesTheCustomerAlone) {
    writeFile(Path(), StoreFile({{"OTHER", 0, objString("x")}}));
    auto kunde = NewStamdataKunde();
    kunde->KundeTekst = "Uændret";
    EXPECT_FALSE(ReadStamdataIntoKunde(Path(), *kunde));
    EXPECT_EQ(kunde->KundeTekst, "Uændret");

    TPrvdStamdataObj s;
    s.SetKundeTekst("Fra fil");
    ASSERT_TRUE(WriteStamdata(Path(), s));
    EXPECT_TRUE(ReadStamdataIntoKunde(Path(), *kunde));
    EXPECT_EQ(kunde->KundeTekst, "Fra fil");
}

TEST_F(Stamdata, WrittenOnlyInAStandAloneRunOverStoredOrNewMasterData) {
    auto kunde = NewStamdataKunde();
    kunde->KundeTekst = "Kunde";

    // Started by the tax program: the master data are the tax program's.
    writeFile(Path(), StoreFile({{"OTHER", 0, objString("x")}}));
    TPrvdStamdataObj theirs;
    theirs.SetKundeTekst("Skatteprogrammets");
    ASSERT_TRUE(WriteStamdata(Path(), theirs));
    const Bytes before = readFile(Path());
    ctx.IsStandAlone = false;
    EXPECT_FALSE(WriteStamdataFromKunde(Path(), *kunde));
    EXPECT_EQ(readFile(Path()), before);
    EXPECT_EQ(ctx.InitNewStamdataCalls, 0);

    // Stand-alone, no master data yet: the defaults of a new customer fill the caller's record.
    ctx.IsStandAlone = true;
    ctx.OnInitNewStamdata = [](TPrvdStamdataObj& r) { r.Rec()[1155] = 0x31; };
    const std::string fresh = Path("54321.9D1");
    EXPECT_TRUE(WriteStamdataFromKunde(fresh, *kunde));
    EXPECT_EQ(ctx.InitNewStamdataCalls, 1);
    auto stored = ReadStamdata(fresh);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Rec()[1155], 0x31);
    EXPECT_EQ(stored->GetKundeTekst(), "Kunde");

    // Stored master data are written over, keeping what the customer does not hold.
    EXPECT_TRUE(WriteStamdataFromKunde(fresh, *kunde));
    EXPECT_EQ(ctx.InitNewStamdataCalls, 1);
    EXPECT_EQ(ReadStamdata(fresh)->Rec()[1155], 0x31);
}

// Only a file without a readable block gets a new customer's defaults. A read that fails (the
// file held by another user for longer than the wait, no access, a damaged block) raises, and
// the stored master data, most of whose bytes are the sibling programs', stay as they were.
TEST_F(Stamdata, AReadThatFailsIsNeverTakenForNoMasterData) {
    auto kunde = NewStamdataKunde();
    kunde->KundeTekst = "Kunde";
    writeFile(Path(), StoreFile({{"OTHER", 0, objString("x")}}));
    TPrvdStamdataObj theirs;
    theirs.SetKundeTekst("Søskende");
    theirs.Rec()[1500] = 0x5A;  // a byte only the sibling programs know
    ASSERT_TRUE(WriteStamdata(Path(), theirs));
    const Bytes sound = readFile(Path());
    // The master-data block's class id (8030) made one no loader knows.
    Bytes damaged = sound;
    const std::size_t at = damaged.find(le16(8030) + Bytes(1, '\0') + sstr("STAMDATA"));
    ASSERT_NE(at, Bytes::npos);
    damaged[at] = '\x01';

    struct NoSleep : Sleeper {
        void SleepMs(int ms) override { sleptMs += ms; }
        long sleptMs = 0;
    } noSleep;
    const ScopedSleeper sleeper(&noSleep);
    struct Case {
        const char* what;
        std::function<void()> start;  // makes the read fail
        std::function<void()> end;
    };
    int held = -1;
    lyro::testing::CountingOps noAccess;
    noAccess.failOpenOf = Path();
    noAccess.failReadOpen = true;
    std::optional<ScopedFileOps> refusing;
    const Case cases[] = {
        {"held by another user",
         [&] {
             held = ::open(Path().c_str(), O_RDWR);
             ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
         },
         [&] { ::close(held); }},
        {"no access", [&] { refusing.emplace(noAccess); }, [&] { refusing.reset(); }},
        {"a damaged block", [&] { writeFile(Path(), damaged); }, [&] { writeFile(Path(), sound); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes before = readFile(Path());
        c.start();
        EXPECT_ANY_THROW(StamdataForSave(Path(), *kunde));
        EXPECT_ANY_THROW(WriteStamdataFromKunde(Path(), *kunde));
        c.end();
        EXPECT_EQ(ctx.InitNewStamdataCalls, 0);
        EXPECT_EQ(readFile(Path()), before);
    }
    // Held: the read waited, and raised that the file is in use.
    EXPECT_GT(noSleep.sleptMs, 0);
    held = ::open(Path().c_str(), O_RDWR);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_THROW(StamdataForSave(Path(), *kunde), ESDFileInUse);
    ::close(held);

    // Readable again: the stored record is carried over with the customer copied in.
    std::unique_ptr<TPrvdStamdataObj> carried = StamdataForSave(Path(), *kunde);
    EXPECT_EQ(carried->Rec()[1500], 0x5A);
    EXPECT_EQ(carried->GetKundeTekst(), "Kunde");
    EXPECT_EQ(ctx.InitNewStamdataCalls, 0);
}

}  // namespace
}  // namespace lyro
