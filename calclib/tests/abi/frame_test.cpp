// The library frame through the exported functions: sizes, version, the cycle and the checks
// that keep a bad call from touching memory.
#include <gtest/gtest.h>

#include <cstring>
#include <exception>
#include <string>

#include "calclib/ro2009.h"
#include "calclib/testing/fixtures.h"

namespace lyro::testing {
namespace {

// Checks what the other calls rest on: record sizes and offsets, the version, which blocks a kind
// creates, and that bad indexes, counts, persons and years end in an exception. The library keeps
// its state in globals, so most tests hold a cycle object whose destructor frees them when the
// scope ends, also after a failed assertion. Refusal tests change one thing at a time in records
// that are otherwise accepted, so that the exception can be tied to that value.
TEST(Ramme, RecordSizeGiverDe40Stoerrelser) {
    // In the order of kRecordNames, which supplies the name for a failing entry.
    const std::int32_t forventet[40] = {
        160, 2,  8,   4,  9,  16,  13, 4,   31, 101, 9,  16,  224, 137, 545, 431, 413, 21, 112, 24,
        480, 24, 224, 19, 33, 103, 65, 102, 41, 24,  48, 370, 112, 24,  25,  61,  85,  78, 257, 48};
    TDekCheckSizeof ud;
    // Filled with a pattern first, so a size the call fails to write shows up as a wrong number
    // instead of a chance match.
    std::memset(&ud, 0xAB, sizeof ud);
    _RecordSize(&ud);
    std::int32_t faktisk[40];
    // Reads the record as 40 numbers of 4 bytes, 160 bytes in all.
    std::memcpy(faktisk, &ud, sizeof faktisk);
    for (int k = 0; k < 40; ++k) EXPECT_EQ(faktisk[k], forventet[k]) << kRecordNames[k];
}

TEST(Ramme, VersionsNummer) {
    EXPECT_EQ(_Modtag_VersionsNummer(), 5.7);
}

// A record written byte for byte at the stated offsets reads back field by field.
TEST(Ramme, SalgsLinieLaesesFeltForFelt) {
    unsigned char buf[61] = {};
    // Copied bytewise because offsets such as 21 are not aligned for a double.
    auto le32 = [&](int off, std::int32_t v) { std::memcpy(buf + off, &v, 4); };
    auto f64 = [&](int off, double v) { std::memcpy(buf + off, &v, 8); };
    le32(0, 20);
    f64(4, 1000.0);
    // Nine bytes: eight digits and the closing zero, which puts the next field at 12 + 9 = 21.
    std::memcpy(buf + 12, "15032009", 9);
    f64(21, 98.5);
    f64(29, 985.0);
    f64(37, 950.0);
    f64(45, 1.5);
    f64(53, 33.5);
    TDekSalgLinie l;
    // Works only if the record has no padding: 4 + 8 + 9 + 5 x 8 = 61 bytes, the size of the
    // buffer. With padding, the later fields would read from the wrong places.
    std::memcpy(&l, buf, sizeof l);
    EXPECT_EQ(+l.Beskatning, 20);
    EXPECT_EQ(+l.NomSalg, 1000.0);
    EXPECT_STREQ(l.Dato.Tekst, "15032009");
    EXPECT_EQ(+l.Kurs, 98.5);
    EXPECT_EQ(+l.SalgsSum, 985.0);
    EXPECT_EQ(+l.AnskfSum, 950.0);
    EXPECT_EQ(+l.Nedslag, 1.5);
    EXPECT_EQ(+l.Avance, 33.5);
}

TEST(Ramme, OpretOgFrigivAlleArter) {
    // Kinds 0 and 4 are included, so creating and freeing must also work when neither shares nor
    // bonds are asked for.
    for (int kind : {0, 1, 2, 3, 4}) {
        _CreateGlobals(kind);
        _FreeGlobals(kind);
        // Nothing is left: read-back of either block answers 0.
        EXPECT_EQ(_Modtag_TGraensePerson(0), 0) << kind;
        TDekCountSalgsLinier c{};
        c.SalgType = 1;
        EXPECT_EQ(_Count_SalgsLinier(&c), 0) << kind;
    }
}

TEST(Ramme, FrigivUdenOpretOgDobbeltOpret) {
    _FreeGlobals(3);  // nothing to free
    _CreateGlobals(3);
    Kalenderaar2009 cyklus(3, 2, 2);  // a second create frees the first cycle's blocks
    auto a = AktieRec("DK0010244425", 1, 0);
    _OverFoer_TAktieRec(0, &a);
    // One movement is announced but not sent, so the post-processing that follows the last one has
    // not run and there are no annual rows.
    EXPECT_EQ(_Count_AarligOplAkt(0), 0);
}

// Kind 1 carries shares, kind 2 bonds, and kind 4 neither. Without the block, sending a record or
// fetching a row throws, while asking for the number of rows answers 0.
TEST(Ramme, ArtBestemmerBlokkene) {
    {
        Kalenderaar2009 c(2, 0, 1);
        auto a = AktieRec("DK0010244425", 0, 0);
        EXPECT_THROW(_OverFoer_TAktieRec(0, &a), std::exception);  // no share block
        EXPECT_EQ(_Count_AarligOplAkt(0), 0);
    }
    {
        Kalenderaar2009 c(1, 1, 0);
        auto o = OblRec("DK0009918138", 0, 0);
        EXPECT_THROW(_OverFoer_TObligationRec(0, &o), std::exception);  // no bond block
        EXPECT_EQ(_Count_AarligOplObligation(0), 0);
        TDekAarligOplOblRec ud{};
        EXPECT_THROW(_Modtag_TAarligOplObligationRec(&ud, 0, 0), std::exception);
    }
    {
        // The plain cycle class is used because it does not prepare anything; the two prepare
        // calls below are the ones that must fail.
        Cyklus c(4);  // common block only
        const TDato s = D("01012009"), e = D("31122009");
        EXPECT_THROW(_PrepareOverFoersel_TAktier(1, 1, 0, &s, &e, 2), std::exception);
        EXPECT_THROW(_PrepareOverFoersel_TObligation(1, 1, &s, &e, 2), std::exception);
    }
}

// One share with two movements and one bond with one movement are set up first. No movement is
// accepted in this test, so the announced counts are the limits that the indexes are held against.
TEST(Ramme, UgyldigeIndeksOgAntalKaster) {
    Kalenderaar2009 c(3, 1, 1);
    auto a = AktieRec("DK0010244425", 2, 0);
    _OverFoer_TAktieRec(0, &a);
    auto bev = AktieBev(0, "01022009", 10, 100);
    auto o = OblRec("DK0009918138", 1, 0);
    _OverFoer_TObligationRec(0, &o);
    auto obev = OblBev(0, "01022009", 1000, 100);
    auto aarl = AktieAarl(0, 2009, "31122009", 120);

    EXPECT_THROW(_OverFoer_TAktieRec(1, &a), std::exception);  // index = count
    EXPECT_THROW(_OverFoer_TAktieRec(-1, &a), std::exception);
    EXPECT_THROW(_OverFoer_TAktieRec(0, nullptr), std::exception);
    EXPECT_THROW(_OverFoer_TBevagelseAktRec(2, 0, &bev), std::exception);  // j = NBev
    EXPECT_THROW(_OverFoer_TBevagelseAktRec(0, 1, &bev), std::exception);
    // Persons are numbered 0 and 1, so 2 is the first one refused; both indexes in the next call
    // are valid.
    bev.Person = 2;
    EXPECT_THROW(_OverFoer_TBevagelseAktRec(0, 0, &bev), std::exception);
    aarl.Ejer = -1;
    EXPECT_THROW(_OverFoer_TAarligOplAktRec(0, 0, &aarl), std::exception);
    EXPECT_THROW(_OverFoer_TBevagelseObligationRec(1, 0, &obev), std::exception);
    obev.Person = 7;
    EXPECT_THROW(_OverFoer_TBevagelseObligationRec(0, 0, &obev), std::exception);

    auto negativ = AktieRec("DK0010244425", -1, 0);
    EXPECT_THROW(_OverFoer_TAktieRec(0, &negativ), std::exception);
    // A count of two billion must be refused as a count, not tried as an allocation.
    auto kaempe = AktieRec("DK0010244425", 0, 2000000000);
    EXPECT_THROW(_OverFoer_TAktieRec(0, &kaempe), std::exception);
    // The same share record was accepted above, so only the negative number of modified prices can
    // be the cause.
    a.AntalModifKurser = -5;
    EXPECT_THROW(_OverFoer_TAktieRec(0, &a), std::exception);

    TDekModificeretKurs mk{D("31122009"), 101.0};
    // Neither the share nor the bond announced modified prices, so even index 0 is out of range.
    EXPECT_THROW(_OverFoer_TAktieModificeretLagerprincipKurser(0, 0, &mk), std::exception);
    EXPECT_THROW(_OverFoer_TOblModificeretLagerprincipKurser(0, 0, &mk), std::exception);

    EXPECT_THROW(_Modtag_NyeStykvaerdier(5), std::exception);
    EXPECT_THROW(_Count_AarligOplAkt(3), std::exception);
    TDekAarligOplAktieRec ud{};
    // There is no row 0 to fetch, as the share's last movement never arrived.
    EXPECT_THROW(_Modtag_TAarligOplAktieRec(&ud, 0, 0), std::exception);

    const TDato s = D("01012009");
    EXPECT_THROW(_PrepareOverFoersel_TAktier(-1, 1, 0, &s, &s, 2), std::exception);
    EXPECT_THROW(_PrepareOverFoersel_TAktier(1, 1, 0, nullptr, &s, 2), std::exception);
}

// Years that records and callers give are refused outside 1900-2100 where they enter, so no
// arithmetic on them can overflow (a bond's IndkAar of 2147483647 once overflowed aar + 1);
// 0 means "not given" and the two ends are accepted.
TEST(Ramme, AarUdenFor1900Til2100Afvises) {
    // Holds 0, both ends, a year inside, the neighbours 1899 and 2101, the largest 32-bit number
    // and a negative one.
    for (const std::int32_t aar : {0, 1900, 2009, 2100, 1899, 2101, 2147483647, -1}) {
        // Adds the year to each failure message, since the same lines run for all eight values.
        SCOPED_TRACE(aar);
        const bool gyldig = aar == 0 || (aar >= 1900 && aar <= 2100);
        // A new cycle for each year, so nothing accepted for one year is still stored when the
        // next is tried.
        Kalenderaar2009 c(3, 1, 1);
        auto a = AktieRec("DK0010244425", 0, 0);
        // The year enters by a different door each time: IndkAar on the share, TilAar on the bond,
        // Aar on the statement, and as an argument to the two calculations.
        a.IndkAar = aar;
        auto o = OblRec("DK0000000001", 0, 0, 4.0, 1, "01012009");
        o.TilAar = aar;
        TDekAarligOplAktieRec aarl{};
        aarl.Aar = aar;
        if (gyldig) {
            EXPECT_NO_THROW(_OverFoer_TAktieRec(0, &a));
            EXPECT_NO_THROW(_OverFoer_TObligationRec(0, &o));
            EXPECT_NO_THROW(_OverFoer_TAarligOplAktRec(0, 0, &aarl));
            EXPECT_NO_THROW(_BeregnAktieAvance(1, 0, aar, 0));
            EXPECT_NO_THROW(_BeregnAvanceObligation(0, aar));
        } else {
            EXPECT_THROW(_OverFoer_TAktieRec(0, &a), std::exception);
            EXPECT_THROW(_OverFoer_TObligationRec(0, &o), std::exception);
            EXPECT_THROW(_OverFoer_TAarligOplAktRec(0, 0, &aarl), std::exception);
            EXPECT_THROW(_BeregnAktieAvance(1, 0, aar, 0), std::exception);
            EXPECT_THROW(_BeregnAvanceObligation(0, aar), std::exception);
        }
    }
}

TEST(Ramme, FejlErEnStdException) {
    // Makes sure that no share block exists, so the transfer below has to fail.
    _FreeGlobals(3);
    try {
        auto a = AktieRec("DK0010244425", 0, 0);
        _OverFoer_TAktieRec(0, &a);
        // Reached only if nothing was thrown; it records the failure and returns from the test.
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_FALSE(std::string(e.what()).empty());
    }
}

}  // namespace
}  // namespace lyro::testing
