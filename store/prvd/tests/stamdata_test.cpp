/*
 * Checks the customer master data record from raw bytes in a file to the object in memory and
 * back. PatternRecord makes a stored record of 1715 bytes, Repaired and Exchanged work out by hand
 * what a load does to it, and StamdataBlock wraps it so that whole files can be compared byte for
 * byte. A load first repairs the record and then exchanges a few fields between two places; a
 * write puts them back, so the file keeps the stored form while the accessors see the exchanged
 * one. Failed, refused and damaged cases must leave both file and record alone.
 */
#include "store/prvd/stamdata.h"

#include <gtest/gtest.h>

#include "store/objstream/dskfile.h"
#include "store/objstream/strmerrors.h"
#include "store/prvd/privdata.h"
#include "store/prvd/prvdheader.h"
#include "store/prvd/tests/fixture.h"
#include "store/prvd/tests/testdir.h"
#include "store/util/worddate.h"

namespace lyro {
namespace {

using namespace fixture;

// A deterministic byte pattern with the fields under test set, in the stored form.
Bytes PatternRecord() {
    Bytes r(1715);
    // 31 is odd, so the pattern repeats only after 256 bytes: a byte that is moved or overwritten
    // by mistake nearly always shows in the comparison.
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<std::uint8_t>((i * 31 + 7) & 0xFF);
    r[0] = 5;
    std::memcpy(&r[1], "Kunde", 5);
    r[25] = 5;
    std::memcpy(&r[26], "S\xF8ren", 5);           // Søren in Windows-1252
    r[1633] = 0;                                  // KommuneNrSat: the conversion has not run
    put16(r, 207, 8);                             // KommuneIndex person 1
    put16(r, 209, 301);                           // KommuneIndex person 2
    put16(r, 1233, DMYToWordDate(1, 1, 2008));    // IndkomstStart person 1
    put32(r, 1241, 0xFFFF);                       // PeriodeStart: no date
    put16(r, 1237, DMYToWordDate(31, 12, 2008));  // IndkomstSlut person 1
    put32(r, 1245, (5LL << 16) | DMYToWordDate(30, 6, 2009));  // valid, high bits kept
    return r;
}

// The record as a load repairs it (stored form).
Bytes Repaired(Bytes r) {
    // The conversion turns the indexes set in PatternRecord into numbers, 8 into 151 and 301 into
    // 400, then sets byte 1633 so that a later load does not run it again.
    put16(r, 1629, 151);
    put16(r, 1631, 400);
    r[1633] = 1;
    for (std::size_t i = 1688; i < 1715; ++i) r[i] = 0;
    // PeriodeStart held no date, so it is filled from IndkomstStart at 1233. The period end at
    // 1245 is valid and stays.
    put32(r, 1241, DMYToWordDate(1, 1, 2008));
    return r;
}

// The difference between the stored form and the form in memory. Each step is a plain swap, so
// applying it twice gives the first form back.
Bytes Exchanged(Bytes r) {
    std::swap_ranges(r.begin() + 1629, r.begin() + 1633, r.begin() + 1636);
    std::swap(r[1272], r[1640]);
    std::swap(r[1273], r[1641]);
    return r;
}

Bytes StamdataBlock(const Bytes& rec, const std::string& desc = "Stamdata",
                    std::int32_t version = 3) {
    Bytes b = BlockFields(8030, desc, "STAMDATA", version);
    append(b, rec);
    return b;
}

std::string OldHeader() {
    return Header({"PRVD STREAM", "100", "NORM", "100", "100", "101", "100", "100", "200", "102",
                   "100", "100", "Gammel"});
}

// Returns a copy, so a snapshot taken before a write does not follow later changes to the object.
Bytes Rec(const TPrvdStamdataObj& s) {
    return Bytes(s.Rec().begin(), s.Rec().end());
}

TEST(Stamdata, RecordRepairsOnLoad) {
    struct Case {
        std::uint32_t periode;
        std::uint16_t other;
        const char* def;
        std::uint32_t want;
    };
    const std::uint16_t w2008 = DMYToWordDate(1, 1, 2008);
    // The low 16 bits of periode are the date. Without a valid one, the result takes day and month
    // from def and the year from other: 15 July 2007 with "31.12.2009" gives 31 December 2007. If
    // other is no date either, def is used whole. A valid date keeps its high bits; a replaced one
    // loses them.
    const Case cases[] = {
        {0xFFFF, w2008, "01.01.2009", w2008},
        {0xFFFF, 65535, "01.01.2009", DMYToWordDate(1, 1, 2009)},
        {0xFFFF, DMYToWordDate(15, 7, 2007), "31.12.2009", DMYToWordDate(31, 12, 2007)},
        {(7u << 16) | 40000u, w2008, "01.01.2009", (7u << 16) | 40000u},
        {(7u << 16) | 65535u, w2008, "01.01.2009", w2008},
        {65534, 65535, "31.12.2009", DMYToWordDate(31, 12, 2009)},  // 5 June 2079 is no date
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckPeriodeDato(c.periode, c.other, c.def), c.want) << c.periode;

    const Bytes in = PatternRecord();
    StamdataRec r;
    std::copy(in.begin(), in.end(), r.begin());
    RepairStamdataOnLoad(r);
    EXPECT_EQ(Bytes(r.begin(), r.end()), Repaired(in));

    // Once converted, the municipality bytes are left alone.
    Bytes done = in;
    done[1633] = 1;
    std::copy(done.begin(), done.end(), r.begin());
    RepairStamdataOnLoad(r);
    Bytes want = done;
    // With the flag set only the period start changes; even the tail from 1688, cleared along with
    // the conversion, keeps its pattern.
    put32(want, 1241, w2008);
    EXPECT_EQ(Bytes(r.begin(), r.end()), want);
}

TEST(Stamdata, ReadRepairsExchangesAndWritesBackByteExact) {
    TestDir dir;
    const std::string file = dir.File("1234.9D1");
    const Bytes rec = PatternRecord();
    StreamFile f;
    f.userStr = OldHeader();
    f.items.push_back({"STAMDATA", StamdataBlock(rec), 0});
    f.items.push_back({"LBNRKOMMENTAR", KommentarBlock("Kommentar"), 3});
    WriteFile(file, f.Build());

    std::unique_ptr<TPrvdStamdataObj> sd = ReadStamdata(file);
    ASSERT_TRUE(sd);
    EXPECT_EQ(Rec(*sd), Exchanged(Repaired(rec)));
    // The repair put 151 at 1629 and the exchange moved it to 1636, where this field is read in
    // memory.
    EXPECT_EQ(RecInt16(sd->Rec(), stamdata::KommuneNrAfledt), 151);
    EXPECT_EQ(sd->GetKundeTekst(), "Kunde");
    EXPECT_EQ(sd->GetPerson1Navn(), "S\xC3\xB8ren");
    EXPECT_EQ(sd->GetDescStr(), "Stamdata");
    EXPECT_EQ(sd->Version, 3);

    const Bytes before = Rec(*sd);
    ASSERT_TRUE(WriteStamdata(file, *sd));
    EXPECT_EQ(Rec(*sd), before);  // the caller's record is as it was

    // Documented changes only: the repaired record, the block moved to the end of the file,
    // and the header's version for the master data.
    StreamFile want;
    want.userStr = Header({"PRVD STREAM", "100", "NORM", "100", "100", "102", "100", "100", "200",
                           "102", "100", "100", "Gammel"});
    want.items.push_back({"LBNRKOMMENTAR", KommentarBlock("Kommentar"), 3});
    want.items.push_back({"STAMDATA", StamdataBlock(Repaired(rec)), 0});
    EXPECT_EQ(ReadFile(file), want.Build());

    // Read again and write again: nothing more changes.
    sd = ReadStamdata(file);
    // The stored record is now repaired and its block already last, so a second round must give an
    // identical file.
    ASSERT_TRUE(sd);
    ASSERT_TRUE(WriteStamdata(file, *sd));
    EXPECT_EQ(ReadFile(file), want.Build());
}

TEST(Stamdata, CallerRecordUnchangedWhenTheWriteThrows) {
    TestDir dir;
    const std::string file = dir.File("1234.9D1");
    StreamFile f;
    f.userStr = StdHeader();
    f.items.push_back({"STAMDATA", StamdataBlock(PatternRecord()), 0});
    const Bytes original = f.Build();
    WriteFile(file, original);

    std::unique_ptr<TPrvdStamdataObj> sd = ReadStamdata(file);
    ASSERT_TRUE(sd);
    // Makes the record differ from the file, so that a write that got through in part would show.
    sd->SetKundeTekst("Ny tekst");
    const Bytes before = Rec(*sd);

    TDskFile::FailWritesAfter(100);  // the disk fills up during the write
    // An EXPECT, not an ASSERT: the test must go on to the line that switches the failure off
    // again.
    EXPECT_ANY_THROW(WriteStamdata(file, *sd));
    TDskFile::FailWritesAfter(-1);
    EXPECT_EQ(Rec(*sd), before);
    EXPECT_EQ(ReadFile(file), original);

    Bytes bad = original;
    bad[1] = 'X';  // not a stream header
    WriteFile(file, bad);
    EXPECT_THROW(WriteStamdata(file, *sd), ESDInvalidHeader);
    EXPECT_EQ(Rec(*sd), before);
    EXPECT_EQ(ReadFile(file), bad);
}

TEST(Stamdata, NewFileHoldsTheStoredForm) {
    TestDir dir;
    const std::string file = dir.File("NY.9D1");
    TPrvdStamdataObj sd;
    SetRecInt16(sd.Rec(), stamdata::KommuneNr, 101);        // in memory at 1629
    SetRecInt16(sd.Rec(), stamdata::KommuneNrAfledt, 999);  // in memory at 1636
    SetRecByte(sd.Rec(), stamdata::AutoSelect, 1);
    sd.SetKundeTekst(std::string(25, 'K'));
    EXPECT_EQ(sd.GetKundeTekst(), std::string(20, 'K'));
    ASSERT_TRUE(WriteStamdata(file, sd));

    // The two numbers trade places on the way to disk, and AutoSelect lands at 1640. Byte 1633
    // stays 0: writing does not run the load's repairs.
    Bytes rec(1715, 0);
    rec[0] = 20;
    std::fill(rec.begin() + 1, rec.begin() + 21, 'K');
    put16(rec, 1629, 999);
    put16(rec, 1636, 101);
    rec[1640] = 1;
    StreamFile want;
    want.userStr = StdHeader();
    want.items.push_back({"STAMDATA", StamdataBlock(rec, "", 0), 0});
    EXPECT_EQ(ReadFile(file), want.Build());
}

TEST(Stamdata, TextAccessorsConvertAndCut) {
    TPrvdStamdataObj sd;
    // The literal is split because the b after \x86 would otherwise be read as another hex digit.
    sd.SetPerson2Navn(
        "\xC3\x86"
        "bleg\xC3\xA5rd");  // Æblegård
    // The length byte counts stored characters: 8 in Windows-1252, though the UTF-8 text has 10
    // bytes.
    EXPECT_EQ(sd.Rec()[110], 8);
    EXPECT_EQ(sd.Rec()[111], 0xC6);
    EXPECT_EQ(sd.GetPerson2Navn(),
              "\xC3\x86"
              "bleg\xC3\xA5rd");
    sd.SetAdresseLinje(2, 4, std::string(90, 'a'));
    EXPECT_EQ(sd.Rec()[211 + 324 + 3 * 81], 80);
    EXPECT_EQ(sd.GetAdresseLinje(2, 4), std::string(80, 'a'));
    EXPECT_EQ(sd.GetAdresseLinje(1, 1), "");
    sd.Rec()[191] = 9;  // a damaged length byte reads no further than the field
    EXPECT_EQ(sd.GetOprOpr().size(), 3u);
}

TEST(Stamdata, RefusedVersionAndDamagedFile) {
    TestDir dir;
    const std::string file = dir.File("1234.9D1");
    StreamFile f;
    f.userStr = Header({"PRVD STREAM", "100", "NORM", "100", "100", "121", "100", "100", "210",
                        "102", "100", "100", ""});
    f.items.push_back({"STAMDATA", StamdataBlock(PatternRecord()), 0});
    const Bytes newer = f.Build();
    WriteFile(file, newer);
    // A version too new to read gives a null result, not an exception, unlike the damaged and
    // absent files below.
    EXPECT_EQ(ReadStamdata(file), nullptr);
    TPrvdStamdataObj sd;
    // Refused, naming the block and the version its kind has in the file: nothing written.
    try {
        WriteStamdata(file, sd);
        ADD_FAILURE() << "a block of version 121 was taken as written";
    } catch (const EPrvdVersionRefused& e) {
        EXPECT_EQ(e.Block, "STAMDATA");
        EXPECT_EQ(e.Version, 121);
        EXPECT_EQ(StoreFailureCause(e),
                  "filen har blokken STAMDATA i version 121, som dette program ikke kan skrive");
    }
    EXPECT_EQ(ReadFile(file), newer);

    // A record cut off by the end of the file.
    StreamFile cut;
    cut.userStr = StdHeader();
    Bytes block = StamdataBlock(PatternRecord());
    // Leaves 1015 of the record's 1715 bytes.
    block.erase(block.end() - 700, block.end());
    cut.items.push_back({"STAMDATA", block, 0});
    WriteFile(file, cut.Build());
    EXPECT_THROW(ReadStamdata(file), ESDLoadError);

    EXPECT_THROW(ReadStamdata(dir.File("findes-ikke")), ESDFileNotFound);
}

}  // namespace
}  // namespace lyro
