// The NQ and tax-program transfer records read into the blocks' objects: every amount by name
// (the certificate record keeps two of its groups in another order than the object), the
// texts up to their zero byte, the low bytes of the kinds, and the 24 amounts of the tax block.
#include "bridge/nqconvert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "bridge/data2nq.h"
#include "bridge/data2sk.h"

namespace lyro {
namespace {

// The field lists are laid out by hand: the formatter does not settle on one layout for them.
// clang-format off
#define LYRO_COMMON_AMOUNTS(X)                                                                     \
    X(NomVaerdiPrimo)                                                                              \
    X(NomVaerdiUltimo) X(KursUltimo) X(KursVaerdiPrimo) X(KursVaerdiUltimo) X(AnskafSumPrimo)      \
        X(AnskafSumUltimo) X(RealGevinstTabPrimo) X(RealGevinstTabUltimo) X(TilgangNomVaerdiPrimo) \
            X(TilgangNomVaerdiUltimo) X(TilgangKoebsPrisPrimo) X(TilgangKoebsPrisUltimo)           \
                X(AfgangNomVaerdiPrimo) X(AfgangNomVaerdiUltimo) X(AfgangSalgsprisPrimo)           \
                    X(AfgangSalgsprisUltimo) X(KursReguVedrAfgangPrimo)                            \
                        X(KursReguVedrAfgangUltimo) X(KursReguVedrPrimoBehold)                     \
                            X(KursReguVedrUltimoBehold)

// Eight gain and loss amounts shared by the share and certificate lists; the bond list names its
// own instead. A name added or dropped here shifts both expected counts, 35 and 47.
#define LYRO_GAIN_AMOUNTS(X)                                                          \
    X(SkatPlKursAvanceAIPrimo)                                                        \
    X(SkatPlKursAvanceAIUltimo) X(FradBeretTabAIPrimo) X(FradBeretTabAIUltimo)        \
        X(SkatPlKursAvanceKIPrimo) X(SkatPlKursAvanceKIUltimo) X(FradBeretTabKIPrimo) \
            X(FradBeretTabKIUltimo)

// 21 common, 8 gain and 6 dividend amounts make the 35 that the share test expects.
#define LYRO_AKT_AMOUNTS(X)                                                           \
    LYRO_COMMON_AMOUNTS(X)                                                            \
    LYRO_GAIN_AMOUNTS(X) X(UdbytteUIndeholdtSkatPrimo) X(UdbytteUIndeholdtSkatUltimo) \
        X(UdbytteMIndeholdtSkatPrimo) X(UdbytteMIndeholdtSkatUltimo)                  \
            X(UdbytteMIndeholdtSkat25Primo) X(UdbytteMIndeholdtSkat25Ultimo)

#define LYRO_INV_AMOUNTS(X)                                                                       \
    LYRO_COMMON_AMOUNTS(X)                                                                        \
    LYRO_GAIN_AMOUNTS(X) X(UdlodningAIPrimo) X(UdlodningAIUltimo) X(UdlodningAIudenSkatPrimo)     \
        X(UdlodningAIudenSkatUltimo) X(UdlodningKIPrimo) X(UdlodningKIUltimo)                     \
            X(UdlodningKIudenSkatPrimo) X(UdlodningKIudenSkatUltimo) X(UdlodningEjBeskatPrimo)    \
                X(UdlodningEjBeskatUltimo) X(UdlodningMIndeholdtSkatPrimo)                        \
                    X(UdlodningMIndeholdtSkatUltimo) X(UdlodningAI25Primo) X(UdlodningAI25Ultimo) \
                        X(UdlodningKI25Primo) X(UdlodningKI25Ultimo)                              \
                            X(UdlodningMIndeholdtSkat25Primo) X(UdlodningMIndeholdtSkat25Ultimo)

#define LYRO_OBL_AMOUNTS(X)                                                                      \
    LYRO_COMMON_AMOUNTS(X)                                                                       \
    X(IndeksFaktorUltimo) X(KursIndeksFaktorUltimo) X(RenteIndtaegtPrimo) X(RenteIndtaegtUltimo) \
        X(HandelsRenterPrimo) X(HandelsRenterUltimo) X(SkatPlKursAvancePrimo)                    \
            X(SkatPlKursAvanceUltimo)
// clang-format on

#define LYRO_FILL(f) rec.f = next++;
// Works only where the locals obj, rec and checked exist. The double(...) makes a temporary,
// because EXPECT_EQ takes its arguments by reference and would otherwise bind to the field inside
// the record. The counter lets each test notice a list that has lost a name.
#define LYRO_CHECK(f)                      \
    EXPECT_EQ(obj.f, double(rec.f)) << #f; \
    ++checked;

template <class R>
void FillHead(R& rec) {
    // Clears the whole record first, so that fields a test doesn't set are zero and not stack
    // leftovers.
    std::memset(&rec, 0, sizeof rec);
    // The 21 bytes are 16 characters, a zero byte and "rest": the field deliberately holds more
    // text after its end, as a reused buffer would.
    std::memcpy(rec.Tekst, "Novo Nordisk B \xE6\0rest", 21);
    rec.AndelPerson1 = 62.5;
    std::memcpy(rec.SeNrRegNr, "12345678", 9);
    // The length counts the closing zero: 15 digits and the zero make 16.
    std::memcpy(rec.KontoNrDepotNr, "000123456789012", 16);
    std::memcpy(rec.FondsKode, "DK0060534915", 13);
}

// The expected values repeat the literals of FillHead, so the two must be changed together.
template <class O>
void CheckHead(const O& obj) {
    // Reading must stop at the zero byte, dropping "rest", and the single byte E6 must come out as
    // the UTF-8 letter.
    EXPECT_EQ(obj.GetTekst(), "Novo Nordisk B æ");
    EXPECT_EQ(obj.AndelPerson1, 62.5);
    EXPECT_EQ(obj.GetSeNrRegNr(), "12345678");
    EXPECT_EQ(obj.GetKontoNrDepotNr(), "000123456789012");
    EXPECT_EQ(obj.GetFondsKode(), "DK0060534915");
}

TEST(NqConvert, ShareRecordEveryAmountByName) {
    TDekAktRec rec;
    FillHead(rec);
    // Each field gets the next number, 1.25, 2.25 and so on up to 35.25. No two are equal and none
    // is zero, so a swapped or forgotten field shows. Quarters are exact in binary, which allows
    // comparing with EXPECT_EQ.
    double next = 1.25;
    LYRO_AKT_AMOUNTS(LYRO_FILL)
    rec.AktieType = 0x0103;  // only the low byte is kept
    rec.EjerOver5Pct = -1;
    TAPAktieObj obj;
    DekAktRecToAPAktie(obj, rec);
    CheckHead(obj);
    int checked = 0;
    LYRO_AKT_AMOUNTS(LYRO_CHECK)
    EXPECT_EQ(checked, 35);
    EXPECT_EQ(obj.AktieType, 3);
    // Unlike the kind, this value keeps its sign: -1 arrives as -1, not as 255.
    EXPECT_EQ(obj.EjerOver5Pct, -1);
}

TEST(NqConvert, CertificateRecordByNameAndReportedFlag) {
    // Only a stored 1 stays 1; the other values tried give 2. The 257 is 0x0101, whose low byte is
    // 1, so it shows that the whole 16-bit value is compared.
    for (const auto& [stored, expected] :
         {std::pair<int, int>{1, 1}, {0, 2}, {2, 2}, {-1, 2}, {257, 2}}) {
        TDekInvRec rec;
        FillHead(rec);
        double next = 100.5;
        LYRO_INV_AMOUNTS(LYRO_FILL)
        rec.InvType = 0x0207;
        rec.InvesteringsType = 4;
        rec.IndberettetTilSKAT = static_cast<std::int16_t>(stored);
        // Far outside the series 100.5 to 146.5, so it would stand out if it landed in one of the
        // checked amounts.
        rec.AvancePIPrimo = 9e9;  // not read
        TAPInvBevisObj obj;
        DekInvRecToAPInvBevis(obj, rec);
        CheckHead(obj);
        int checked = 0;
        LYRO_INV_AMOUNTS(LYRO_CHECK)
        EXPECT_EQ(checked, 47);
        // 0x0207 is 519; its low byte is 7.
        EXPECT_EQ(obj.InvType, 7);
        EXPECT_EQ(obj.InvesteringsType, 4);
        EXPECT_EQ(obj.IndberettetTilSKAT, expected) << stored;
    }
}

TEST(NqConvert, BondRecordTypeFromTheLowByte) {
    TDekOblRec rec;
    FillHead(rec);
    // Starts below zero, so the 29 amounts run from -50.75 to -22.75 and the sign is tested too.
    double next = -50.75;
    LYRO_OBL_AMOUNTS(LYRO_FILL)
    rec.OblType = 0x0102;
    rec.AvanceKIPrimo = 9e9;  // not read
    TAPObligationObj obj;
    DekOblRecToAPObligation(obj, rec);
    CheckHead(obj);
    int checked = 0;
    LYRO_OBL_AMOUNTS(LYRO_CHECK)
    EXPECT_EQ(checked, 29);
    EXPECT_EQ(obj.ObligationType, 2);
}

TEST(NqConvert, GeneralTaxPairsToTheTwentyFourSlots) {
    TDekGenerelSkat rec;
    // Treats the fourteen pairs from FeltA on as one array, which holds only while they lie next
    // to each other in the record.
    TPersonDouble* pairs = &rec.FeltA;
    // The value tells its origin: hundreds for the pair, units for the person. Pair 6 holds 601
    // and 602.
    for (int i = 0; i < 14; ++i) pairs[i] = {100.0 * (i + 1) + 1, 100.0 * (i + 1) + 2};
    TASData2SkObj obj;
    DekGenerelSkatToData2Sk(obj, rec);
    // Pair position (1-based) of each slot, person 1 then person 2, from the tax-form table.
    const struct {
        int slot, pair, person;
    } expected[] = {
        {0, 6, 1},  {1, 8, 1},  {2, 7, 1},   {3, 9, 1},   {4, 12, 1},  {5, 11, 1},
        {6, 2, 1},  {7, 3, 1},  {8, 5, 1},   {9, 13, 1},  {10, 14, 1}, {11, 6, 2},
        {12, 8, 2}, {13, 7, 2}, {14, 9, 2},  {15, 12, 2}, {16, 11, 2}, {17, 2, 2},
        {18, 3, 2}, {19, 5, 2}, {20, 13, 2}, {21, 14, 2}, {22, 4, 1},  {23, 4, 2},
    };
    std::set<double> seen;
    for (const auto& e : expected) {
        // Slot 0 must hold 601 and slot 23 must hold 402. Slots 11 to 21 repeat the pair order of
        // slots 0 to 10 for person 2; pair 4 comes last for both persons.
        EXPECT_EQ(obj.Beloeb[e.slot], 100.0 * e.pair + e.person) << "slot " << e.slot;
        seen.insert(obj.Beloeb[e.slot]);
    }
    // Twelve of the fourteen pairs are used, for two persons each; pairs 1 and 10 reach no slot.
    // Fewer than 24 different values would mean that two slots share a source.
    EXPECT_EQ(seen.size(), 24u);
}

}  // namespace
}  // namespace lyro
