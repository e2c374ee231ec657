// Golden bytes of every record builder. The expected bytes are laid out here from the record
// offsets (ro2009_records.h), field by field, never with the builders themselves.
#include "bridge/records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bridge/dlldate.h"
#include "domain/results.h"
#include "domain/testing/customer_builder.h"
#include "support/packed.h"

namespace lyro::testing {
namespace {

// Expected bytes of a record of n bytes, all zero until a field is put.
class Golden {
  public:
    // All bytes start as zero, so gaps and fields that a test doesn't put are expected to be zero
    // as well.
    explicit Golden(std::size_t n) : b_(n, 0) {}
    // The number is copied in the byte order of the machine, the same way the records hold it in
    // memory. Taking v by value turns a plain literal into the width of the field.
    Golden& I16(std::size_t at, std::int16_t v) { return Put(at, &v, 2); }
    Golden& I32(std::size_t at, std::int32_t v) { return Put(at, &v, 4); }
    Golden& F64(std::size_t at, double v) { return Put(at, &v, 8); }
    // Characters as given (Windows-1252 bytes) and a zero byte.
    Golden& Text(std::size_t at, const std::string& s) {
        // Writes the characters and one zero; the rest of the field keeps its zeros. The field
        // width isn't checked, only the end of the record.
        Put(at, s.data(), s.size());
        b_.at(at + s.size()) = 0;
        return *this;
    }
    Golden& Date(std::size_t at, const char* ddmmyyyy) { return Text(at, ddmmyyyy); }
    const std::vector<std::uint8_t>& Bytes() const { return b_; }

  private:
    Golden& Put(std::size_t at, const void* p, std::size_t n) {
        // A wrong offset in a test throws here, before the copy could write outside the vector.
        if (at + n > b_.size()) throw std::out_of_range("golden field beyond the record");
        std::memcpy(b_.data() + at, p, n);
        return *this;
    }
    std::vector<std::uint8_t> b_;
};

template <class Rec>
std::vector<std::uint8_t> BytesOf(const Rec& r) {
    // Takes the object as raw memory over its full sizeof, so padding between fields would show up
    // as a wrong size or a shifted offset.
    const auto* p = reinterpret_cast<const std::uint8_t*>(&r);
    return std::vector<std::uint8_t>(p, p + sizeof r);
}

// The first differing offset, for a readable failure.
template <class Rec>
void ExpectBytes(const Rec& built, const Golden& golden) {
    const auto got = BytesOf(built);
    // ASSERT leaves the function, so a wrong size never reaches the loop and only the first
    // differing byte is reported. The int casts make it print as a number, not as a character.
    ASSERT_EQ(got.size(), golden.Bytes().size());
    for (std::size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(int(got[i]), int(golden.Bytes()[i])) << "first difference at offset " << i;
}

TEST(RecordBuilders, ShareRecord) {
    auto k = CustomerBuilder().Civilstand(1).GiftHeleAaret(0).Build();
    k->Regnskabsprincip = 2;
    // The blanks at both ends must be gone in the record, and the Danish letters become single
    // Windows-1252 bytes.
    TAktie& a = ShareOf(*k, "DK0010244425").Navn("  A.P. Møller-Mærsk B  ");
    a.Noteret = 1;
    a.Hovedaktionaer = 1;  // not sent: the movements carry it
    a.OvDato = Day(1999, 7, 1);
    a.OvKurs = 101.5;
    a.OvGraense = 77;
    // From here the numbers rise by one from field to field, so that two swapped neighbours give
    // different bytes.
    a.Kurs19930519 = 1;
    a.AktDbl1 = 2;
    a.AktDbl2 = 3;
    a.AktDbl3 = 4;
    a.AktDbl4 = 5;
    a.AktDbl5 = 6;
    a.AktDbl6 = 7;
    a.AktFlag1 = 11;
    a.AktFlag2 = 12;
    a.AktFlag3 = 13;
    a.AktFlag4 = 14;
    a.AktFlag5 = 15;
    a.AktFlag6 = 16;
    a.AktFlag7 = 17;
    a.AktFlag8 = 18;
    a.AktFlag9 = 19;
    a.AktDbl7 = 8;
    a.Kurs1993Fravalgt = 1;
    a.AltKursValgt = 1;
    a.AktFlag10 = 20;
    a.AktFlag11 = 21;
    a.AktFlag12 = 22;
    a.AktFlag13 = 23;
    a.Simulation.KursSalg = 210;
    a.Simulation.OnsketAvance = 5000;
    // Nine bytes: eight digits and the closing zero.
    std::memcpy(a.Simulation.SimDato.Tekst, "01072009", 9);
    a.Simulation.KursInterval = 2.5;
    a.Simulation.NominelInterval = 10;
    for (int p = 0; p < 2; ++p)
        for (int l = 0; l < 2; ++l) {
            TSkatLinieObj& s = *a.OSkat->GetOvfSkatObj(p)->GetSkatLinieObj(l);
            s.AI = 100 * p + 10 * l + 1;
            s.KI = 100 * p + 10 * l + 2;
            s.PI = 100 * p + 10 * l + 3;
        }
    a.DanskDepot = 1;
    a.Investeringsbevis = 1;
    a.BeregningsPrincipP1 = 2;
    a.BeregningsPrincipP2 = 3;
    a.IndkomstAarP1 = 2007;
    a.IndkomstAarP2 = 2008;
    a.FraDato = Day(2009, 1, 1);
    a.TilDato = 0;
    // One movement for each person; the record counts both, whoever owns them.
    ShareOf(a).Bev(0, Day(2008, 3, 1), 10).Kurs(100);
    ShareOf(a).Bev(1, Day(2009, 3, 1), 10).Kurs(100);
    ShareOf(a).AarligUltimo(2006);  // before the first year: counted all the same
    ShareOf(a).AarligUltimo(2009);
    // The new price record is handed over by move, so the local variable must not be used
    // afterwards.
    auto kurs = a.NewModifKurs();
    a.AddModifKurs(std::move(kurs));

    TDekAktieRec rec{};
    AktieToDekAktieRec(rec, a, 2008, 2009);
    Golden g(370);
    // The ISIN takes 13 bytes with its zero, so the name starts at 13. In the name, the letters
    // after each hex escape are no hex digits; otherwise they would become part of the escape.
    g.Text(0, "DK0010244425").Text(13, "A.P. M\xF8ller-M\xE6rsk B").I16(44, 1).I16(46, 0);
    g.Date(48, "01071999").F64(57, 101.5).I32(65, 77).I32(69, 2).I32(73, 2);
    // Seven doubles, eight bytes apart: offsets 77 to 125 with the values 1 to 7.
    for (int i = 0; i < 7; ++i) g.F64(77 + 8 * i, 1 + i);
    // Nine 16-bit flags, two bytes apart: offsets 133 to 149 with the values 11 to 19.
    for (int i = 0; i < 9; ++i) g.I16(133 + 2 * i, static_cast<std::int16_t>(11 + i));
    g.F64(151, 8).I16(159, 1).I16(161, 1).F64(163, 0);
    for (int i = 0; i < 4; ++i) g.I16(171 + 2 * i, static_cast<std::int16_t>(20 + i));
    g.I32(179, 2).I32(183, 2009).I32(187, 2008).I32(191, 2009);
    g.F64(195, 210).F64(203, 5000).Date(211, "01072009").F64(220, 2.5).F64(228, 10);
    // 48 bytes for each person, 24 for each line and 8 for each amount. The last one lies at 236 +
    // 48 + 24 + 16 = 324 and ends where the next field starts, at 332.
    for (int p = 0; p < 2; ++p)
        for (int l = 0; l < 2; ++l)
            for (int f = 0; f < 3; ++f)
                g.F64(236 + 48 * p + 24 * l + 8 * f, 100 * p + 10 * l + f + 1);
    g.I16(332, 1).I16(334, 1).I16(336, 2).I16(338, 3).I32(340, 2007).I32(344, 2008);
    g.Date(348, "01012009");  // TilDato 0: nine zero bytes at 357
    g.I32(366, 1);
    ExpectBytes(rec, g);

    // A share whose listing status has the ordinal 2 is sent as not listed.
    a.Noteret = 2;
    AktieToDekAktieRec(rec, a, 2008, 2009);
    EXPECT_EQ(Val(rec.BorsNot), 0);
}

TEST(RecordBuilders, ShareMovementAndAnnualRecord) {
    auto k = CustomerBuilder().Civilstand(1).GiftHeleAaret(0).Build();
    TAktie& a = ShareOf(*k, "DK0010244425").Navn("Aktie");
    // The time of day is not sent for a share movement: the record has the date text and a 0 at
    // offset 37, whereas the bond movement below sends its time.
    TBevagelseAktie& b = ShareOf(a).Bev(1, Day(2009, 3, 3, 9, 30), 150).Kurs(210.5).LastBev();
    b.Antal = 75;  // after a split: not what is sent
    b.Valuta->ValutaKode = "SEK";
    b.Valuta->ValutaKurs = 75.25;
    b.Stykstoerrelse = 50;
    b.Omkostninger = 29;
    b.Aktietype = 4;
    b.Hovedaktionaer = 1;
    TDekBevagelseAktieRec bev;
    // Filled with a value that isn't zero, so a byte the builder forgets stays EE. With a cleared
    // record, a forgotten zero field would pass unnoticed.
    std::memset(&bev, 0xEE, sizeof bev);
    BevagelseAktieToDekRec(bev, b);
    Golden gb(65);
    gb.F64(0, 150).Text(8, "SEK").F64(12, 75.25).F64(20, 50).Date(28, "03032009").I32(37, 0);
    // The costs are expected as the getter returns them, not as the 29 set above.
    gb.F64(41, 210.5).F64(49, b.GetOmkostninger()).I16(57, 4).I16(59, 1).I32(61, 1);
    ExpectBytes(bev, gb);

    TAarligOplAktie& r = ShareOf(a).AarligUltimo(2009, 1).LastAarlig();
    r.Kurs = 220;
    r.Valuta->ValutaKode = "NOK";
    r.Valuta->ValutaKurs = 90;
    // The eight amounts are numbered 1 to 8. In the record they aren't in one run: the owner
    // stands at 61, between the fourth and the fifth.
    r.UdbytteKI = 1;
    r.UdbytteAI = 2;
    r.UdbytteEjSkat = 3;
    r.UdbytteSkat = 4;
    r.UdbytteKI25 = 5;
    r.UdbytteAI25 = 6;
    r.Udbytteskat25 = 7;
    r.UdbytteEjSkat25 = 8;
    r.EjerskabOver5Pct = 1;
    TDekAarligOplAktieRec aarl{};
    AarligOplAktieToDekRec(aarl, r);
    Golden ga(103);
    ga.Date(0, "31122009").F64(9, 220).Text(17, "NOK").F64(21, 90);
    ga.F64(29, 1).F64(37, 2).F64(45, 3).F64(53, 4).I32(61, 1);
    ga.F64(65, 5).F64(73, 6).F64(81, 7).F64(89, 8).I32(97, 2009).I16(101, 1);
    ExpectBytes(aarl, ga);

    TModificeretLagerprincipKurser& m = *a.AddModifKurs(a.NewModifKurs());
    m.Dato = Day(2008, 12, 31);
    m.Kurs = 219.75;
    TDekModificeretKurs mk{};
    ModificeretKursToDekRec(mk, m);
    // Nine bytes of date text and an eight-byte price make the 17.
    ExpectBytes(mk, Golden(17).Date(0, "31122008").F64(9, 219.75));
}

TEST(RecordBuilders, BondRecordMovementAndAnnualRecord) {
    auto k = CustomerBuilder().Civilstand(2).GiftHeleAaret(0).Build();
    k->Regnskabsprincip = 1;
    // Longer than the name field, which takes 30 characters and a zero: the record must end in
    // "mege".
    TObligation& o = BondOf(*k, "DK0009918138").Navn("5% Realkredit 2041 med et meget langt navn");
    o.RenteSats = 5;
    o.Tilskriv = 2;
    o.Terminsdato = Day(2009, 10, 1);
    o.MindstRente = 1;
    o.LaanMidler = 0;
    o.VedlNaering = 1;
    o.DanskDepot = 1;
    o.Investeringsbevis = 0;
    o.K311297 = 97.5;
    o.BenytKurs = 2;
    o.K160692 = 95.25;
    o.K311290 = 90.125;
    o.VPRegistreret = 1;
    // Only the last of the twelve carried amounts is set, so a mistake in the step between
    // persons, lines or kinds moves the 42 away from offset 213.
    o.OSkat->GetOvfSkatObj(1)->GetSkatLinieObj(1)->PI = 42;
    o.BeregningsPrincipP1 = 1;
    o.IndkomstAarP2 = 2009;
    o.TilDato = Day(2009, 12, 31);
    TBevagelseObligation& b = BondOf(o).Bev(0, Day(2009, 3, 3, 9, 30), 50000).Kurs(97.5).LastBev();
    b.Valuta->ValutaKode = "EUR";
    b.Valuta->ValutaKurs = 744.5;
    b.Indeks = 1.5;
    b.Omkostninger = 100;
    b.Handelsrente = -123.45;
    b.Valoerdato = Day(2009, 3, 6);
    // A second movement, owned by person 2, so that the count depends on the owner argument of the
    // builder.
    BondOf(o).Bev(1, Day(2009, 4, 1), 10000).Kurs(98);
    BondOf(o).AarligUltimo(2009);

    TDekObligationRec rec{};
    // With 0 as the owner argument, the record counts one of the two movements.
    ObligationToDekObligationRec(rec, o, 2009, 0, 2010);
    Golden g(257);
    g.Text(0, "DK0009918138")
        .Text(13, std::string("5% Realkredit 2041 med et meget langt navn").substr(0, 30))
        .F64(44, 5)
        .I32(52, 2);
    g.Date(56, "01102009").I32(65, 1).I32(69, 1);
    g.I16(73, 1).I16(75, 0).I16(77, 1).I16(79, 1).I16(81, 0).F64(83, 97.5).I16(91, 2);
    g.F64(93, 95.25).F64(101, 90.125).I32(109, 2009).I32(113, 2010).I32(117, 2009).I32(121, 1);
    // The offset is written out as start, person, line and kind: 125 + 48 + 24 + 16.
    g.F64(125 + 48 + 24 + 16, 42).I16(221, 1).I16(223, 1).I16(225, 0).I32(227, 0).I32(231, 2009);
    g.Date(244, "31122009").I32(253, 0);
    ExpectBytes(rec, g);
    ObligationToDekObligationRec(rec, o, 2009, 2, 2010);
    // With 2 as the owner argument, both movements are counted.
    EXPECT_EQ(Val(rec.NBev), 2);

    TDekBevagelseOblRec bev{};
    BevagelseOblToDekRec(bev, b);
    Golden gb(78);
    // The time 9:30 is sent as the number 930, hours times 100 plus minutes, apart from the date
    // text.
    gb.Text(0, "EUR").F64(4, 744.5).F64(12, b.GetNominel()).Date(20, "03032009").I32(29, 930);
    // The accrued interest keeps its minus sign.
    gb.F64(33, 97.5).F64(41, 1.5).F64(49, b.GetOmkostninger()).F64(57, -123.45);
    gb.Date(65, "06032009").I32(74, 0);
    ExpectBytes(bev, gb);

    TAarligOplObligation& r = *o.GetAarligOpl(0);
    r.Ejer = 1;
    r.Kurs = 99;
    r.Rente = 2500;
    r.Valuta->ValutaKode = "DKK";
    r.Valuta->ValutaKurs = 100;
    r.UdbytteKI = 1;
    r.UdbytteEjSk = 2;
    r.Indeks = 3;
    r.UdbytteKI25 = 4;
    r.UdbytteSkat25 = 5;
    TDekAarligOplOblRec aarl{};
    AarligOplOblToDekRec(aarl, r);
    Golden ga(85);
    // The owner stands between the interest and the currency here, unlike in the share's annual
    // record.
    ga.Date(0, "31122009").F64(9, 99).F64(17, 2500).I32(25, 1).Text(29, "DKK").F64(33, 100);
    ga.F64(41, 1).F64(49, 2).F64(57, 3).F64(65, 4).F64(73, 5).I32(81, 2009);
    ExpectBytes(aarl, ga);
}

TEST(RecordBuilders, LimitAndSaleQueryRecords) {
    TDekGraenseRec gr{};
    MakeDekGraenseRec(gr, "DK0010244425", 3, 1);
    ExpectBytes(gr, Golden(19).Text(0, "DK0010244425").I32(13, 3).I16(17, 1));
    TDekGranseVardiRec gv{};
    MakeDekGranseVardiRec(gv, Day(2005, 12, 31), 150.5, 20, 100);
    ExpectBytes(gv, Golden(33).Date(0, "31122005").F64(9, 150.5).F64(17, 20).F64(25, 100));
    // No date: nine zero bytes.
    MakeDekGranseVardiRec(gv, 0, 1, 2, 3);
    // The same record held a date a moment ago, so the builder must clear the old text and not
    // merely skip the field.
    ExpectBytes(gv, Golden(33).F64(9, 1).F64(17, 2).F64(25, 3));
    TDekCountSalgsLinier c{};
    MakeDekCountSalgsLinier(c, 1, 1, "DK0009918138");
    ExpectBytes(c, Golden(21).I32(0, 1).I32(4, 1).Text(8, "DK0009918138"));
    TDekModtagSalgsLinier m{};
    MakeDekModtagSalgsLinier(m, 0, 0, "DK0010244425", 6);
    // The last argument, 6, lands at offset 4, between the two other numbers; the ISIN therefore
    // starts at 12 and not at 8 as in the count record.
    ExpectBytes(m, Golden(25).I32(0, 0).I32(4, 6).I32(8, 0).Text(12, "DK0010244425"));
    // A code longer than its field is cut to 12 characters and the zero.
    MakeDekModtagSalgsLinier(m, 0, 0, "DK00102444259999", 6);
    // Building the string reads up to the first zero, so the check also proves that the cut text
    // is closed.
    EXPECT_EQ(std::string(m.ISINKode), "DK0010244425");
}

// The readers of the result rows: every field of a row reaches the object, each with its own
// value, the owner and the ownership flag in their own forms.
TEST(RecordReaders, AnnualRowsAndSaleLineFillEveryField) {
    auto k = CustomerBuilder().Civilstand(2).GiftHeleAaret(0).Build();
    TAktie& a = ShareOf(*k, "DK0010244425").Navn("Aktie");
    // Created for 2008, while the row says 2009: the date and the year must be replaced, not kept.
    TAarligOplAktie& ra = ShareOf(a).AarligUltimo(2008).LastAarlig();
    TDekAarligOplAktieRec rowA{};
    DateToDllDate(rowA.Dato, Day(2009, 12, 31));
    SetDllText(rowA.Valuta, "SEK");
    rowA.Kurs = 1;
    // The exchange rate goes to the currency object and not to an amount, which is why 2 is
    // missing from the expected list further down.
    rowA.ValKursUdb = 2;
    rowA.UdbytteKI = 3;
    rowA.UdbytteAI = 4;
    rowA.UdbytteEjSkat = 5;
    rowA.UdbytteSkat = 6;
    rowA.Ejer = 0x101;
    rowA.UdbytteKI25 = 7;
    rowA.UdbytteAI25 = 8;
    rowA.Udbytteskat25 = 9;
    rowA.UdbytteEjSkat25 = 10;
    rowA.Aar = 2009;
    rowA.EjerskabOver5Pct = 2;
    DekAarligOplAktieFill(ra, rowA);
    EXPECT_EQ(ra.Dato, Day(2009, 12, 31));
    EXPECT_EQ(ra.Valuta->ValutaKode, "SEK");
    EXPECT_EQ(ra.Valuta->ValutaKurs, 2);
    const double gotA[] = {ra.Kurs,          ra.UdbytteKI,     ra.UdbytteAI,
                           ra.UdbytteEjSkat, ra.UdbytteSkat,   ra.UdbytteKI25,
                           ra.UdbytteAI25,   ra.Udbytteskat25, ra.UdbytteEjSkat25};
    const double wantA[] = {1, 3, 4, 5, 6, 7, 8, 9, 10};
    for (std::size_t i = 0; i < std::size(wantA); ++i) EXPECT_EQ(gotA[i], wantA[i]) << i;
    // 0x101 is 257; keeping the low byte leaves 1.
    EXPECT_EQ(ra.Ejer, 1);  // the low byte
    EXPECT_EQ(ra.Aar, 2009);
    EXPECT_EQ(ra.EjerskabOver5Pct, 0);  // only 1 means owner of more than 5 per cent

    TObligation& o = BondOf(*k, "DK0009923138").Navn("Obligation");
    TAarligOplObligation& ro = BondOf(o).AarligUltimo(2008).LastAarlig();
    TDekAarligOplOblRec rowO{};
    DateToDllDate(rowO.Dato, Day(2009, 12, 31));
    SetDllText(rowO.Valuta, "NOK");
    rowO.Kurs = 1;
    rowO.Rente = 2;
    rowO.Person = 1;
    // As for the share, this 3 is the exchange rate and is checked on the currency object, so the
    // expected list goes from 2 to 4.
    rowO.ValKursUdb = 3;
    rowO.UdbytteKI = 4;
    rowO.UdbytteEjSk = 5;
    rowO.Indeks = 6;
    rowO.UdbytteKI25 = 7;
    rowO.UdbytteSkat25 = 8;
    rowO.Aar = 2009;
    DekAarligOplOblFill(ro, rowO);
    EXPECT_EQ(ro.Dato, Day(2009, 12, 31));
    EXPECT_EQ(ro.Valuta->ValutaKode, "NOK");
    EXPECT_EQ(ro.Valuta->ValutaKurs, 3);
    const double gotO[] = {ro.Kurs,   ro.Rente,       ro.UdbytteKI,    ro.UdbytteEjSk,
                           ro.Indeks, ro.UdbytteKI25, ro.UdbytteSkat25};
    const double wantO[] = {1, 2, 4, 5, 6, 7, 8};
    // The index is printed with a failure, as the arrays themselves carry no field names.
    for (std::size_t i = 0; i < std::size(wantO); ++i) EXPECT_EQ(gotO[i], wantO[i]) << i;
    EXPECT_EQ(ro.Ejer, 1);
    EXPECT_EQ(ro.Aar, 2009);

    auto line = TBusinessObj::Create<TAvanceObj>(nullptr);
    TDekSalgLinie rowS{};
    rowS.Beskatning = 20;
    rowS.NomSalg = 1;
    DateToDllDate(rowS.Dato, Day(2009, 6, 1));
    rowS.Kurs = 2;
    rowS.SalgsSum = 3;
    rowS.AnskfSum = 4;
    rowS.Nedslag = 5;
    rowS.Avance = 6;
    DekSalgLinieFill(*line, rowS);
    EXPECT_EQ(line->Beskatning, 20);
    EXPECT_EQ(line->Dato, Day(2009, 6, 1));
    const double gotS[] = {line->NomSalg,  line->Kurs,    line->SalgsSum,
                           line->AnskfSum, line->Nedslag, line->Avance};
    // The amounts were numbered 1 to 6 in this same order, so position i must hold i + 1.
    for (std::size_t i = 0; i < std::size(gotS); ++i) EXPECT_EQ(gotS[i], double(i + 1)) << i;
}

}  // namespace
}  // namespace lyro::testing
