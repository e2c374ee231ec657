#pragma once
// A writer of the layouts older customer files hold, built from the layout tables alone (never
// from the production classes): for a class and a file version it emits the tagged object that
// an edition of that version wrote, with fixed sample values. The band tests and the fuzz
// target's seeds are made with it. Header-only and free of GoogleTest, so a seed tool can use it.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "store/testing/bytes.h"

namespace lyro::testing::oldfiles {

using lyro::testing::Bytes;
using lyro::testing::f64;
using lyro::testing::le16;
using lyro::testing::le32;
using lyro::testing::objString;

// A band of file versions, both ends included; kTop stands for "and later" (its last version
// is the current one, 680).
struct Band {
    std::int32_t lo, hi;
};
inline constexpr std::int32_t kTop = 680;
inline bool In(std::int32_t v, std::initializer_list<Band> bands) {
    for (const Band& b : bands)
        if (v >= b.lo && v <= b.hi) return true;
    return false;
}

// ---- Stored pieces ----
// The business-object part: class id, the two mode bytes, Name.
inline Bytes Biz(int id, const Bytes& name) {
    return le16(id) + Bytes(2, '\0') + objString(name);
}
inline Bytes B(int b) {
    return Bytes(1, static_cast<char>(b));
}
inline Bytes S(const Bytes& s) {
    return objString(s);
}
// A business-object list holding the given tagged items (owning, prefixing).
inline Bytes List(const std::vector<Bytes>& items = {}) {
    Bytes b = Biz(9001, "TBusinessObjList") + le16(105) + le16(static_cast<int>(items.size()));
    for (const Bytes& i : items) b += i;
    return b + B(1) + B(1);
}
// What the band tests put after the object: it must be the next object read.
inline Bytes Sentinel() {
    return lyro::testing::objInteger(4711);
}

// ---- Obsolete types: the notation of their tables ----
// b = byte, w = 2 bytes, i = int32, d = double, s = tagged string, l = tagged list; a count in
// front repeats. Each value is distinct (a running counter), so a reader that goes out of step
// meets a wrong id soon after.
inline Bytes Emit(const std::string& layout, const Bytes& listItem = Bytes()) {
    Bytes out;
    int count = 0, serial = 1;
    for (char c : layout) {
        if (c >= '0' && c <= '9') {
            count = count * 10 + (c - '0');
            continue;
        }
        if (c == ' ' || c == ',') continue;
        for (int n = 0; n < (count == 0 ? 1 : count); ++n, ++serial) {
            switch (c) {
                case 'b':
                    out += B(serial);
                    break;
                case 'w':
                    out += le16(serial);
                    break;
                case 'i':
                    out += le32(serial * 1000);
                    break;
                case 'd':
                    out += f64(serial + 0.5);
                    break;
                case 's':
                    out += S("tekst " + std::to_string(serial));
                    break;
                case 'l':
                    out += listItem.empty() ? List() : List({listItem});
                    break;
                default:
                    break;
            }
        }
        count = 0;
    }
    return out;
}

// One row of an obsolete class's table.
struct LayoutRow {
    std::vector<Band> bands;
    std::string layout;
};
inline std::string LayoutAt(const std::vector<LayoutRow>& rows, std::int32_t v) {
    for (const LayoutRow& r : rows)
        for (const Band& b : r.bands)
            if (v >= b.lo && v <= b.hi) return r.layout;
    return std::string();
}

// The tables, as the layout description gives them.
inline const std::string kP = "b d d b b d";
inline const std::string kM = "s s i d b 4i 4d 2i 9d";
inline std::vector<LayoutRow> DriftsAnlagRows() {
    return {{{{0, 199}}, kP},
            {{{200, 299}}, kP + " " + kM + " 2d 2b d"},
            {{{300, 359}, {400, 409}}, kP + " " + kM + " 3d 2b d"},
            {{{360, 399}, {410, 449}, {500, 509}}, kP + " " + kM + " 3d 2b d b"},
            {{{450, 499}, {510, 540}, {600, 610}}, kP + " " + kM + " 3d 2b d b d i 3d 2b 3d"},
            {{{541, 599}, {611, kTop}}, kP + " " + kM + " 4d b d i 3d 2b 3d 2i"}};
}
inline std::vector<LayoutRow> EjendomRows() {
    return {{{{0, 249}}, ""},
            {{{250, 349}}, "8d"},
            {{{350, 459}, {500, 524}}, "10d"},
            {{{460, 499}, {525, 639}}, "10d b 2d 3b"},
            {{{640, kTop}}, "4d b 2d 3b"}};
}
inline std::vector<LayoutRow> BevagelseAnlagRows() {
    return {{{{0, 199}}, "s"},
            {{{200, 249}}, "s i 3d 3i d"},
            {{{250, 349}}, "s i 3d i b i d"},
            {{{350, 459}, {500, 524}}, "s 3d i b i d"},
            {{{460, 499}, {525, kTop}}, "s 3d 2i d"}};
}
inline std::vector<LayoutRow> BevagelseEjendomRows() {
    return {{{{0, 249}}, ""}, {{{250, 639}}, "l 7d 2i b 16d"}, {{{640, kTop}}, "l 7d i b 13d"}};
}
inline std::vector<LayoutRow> AarligOplAnlagRows() {
    return {{{{0, 199}}, "3d"}, {{{200, kTop}}, "d 2b 6d"}};
}
inline std::vector<LayoutRow> AarligOplEjendomRows() {
    return {{{{0, 249}}, ""},
            {{{250, 449}, {500, 509}}, "2d l"},
            {{{450, 499}, {510, 639}}, "3d l"},
            {{{640, kTop}}, "4d l"}};
}
inline std::vector<LayoutRow> AnskafSumUdspecRows() {
    return {{{{0, 249}}, ""}, {{{250, kTop}}, "s 3d"}};
}
inline std::vector<LayoutRow> SpecAarligoplRows() {
    return {{{{0, 250}}, "b 3d"},
            {{{251, 539}, {600, 609}}, "b 4d w d"},
            {{{540, 599}, {610, kTop}}, "b 4d w d w d"}};
}
inline std::vector<LayoutRow> SalgsRecRows() {
    return {{{{0, 679}}, "l"}, {{{680, kTop}}, ""}};
}
inline std::vector<LayoutRow> AllVersions(const std::string& layout) {
    return {{{{0, kTop}}, layout}};
}

// The obsolete classes by class id with their own tables (15400 is the old sale record's
// second id).
inline std::vector<std::pair<int, std::vector<LayoutRow>>> ObsoleteTables() {
    return {{13100, DriftsAnlagRows()},     {16900, EjendomRows()},
            {13500, BevagelseAnlagRows()},  {17000, BevagelseEjendomRows()},
            {14100, AarligOplAnlagRows()},  {17100, AarligOplEjendomRows()},
            {17200, AnskafSumUdspecRows()}, {17300, SpecAarligoplRows()},
            {16600, AllVersions("l")},      {15800, SalgsRecRows()},
            {15400, SalgsRecRows()},        {15500, AllVersions("l")},
            {15600, AllVersions("6d i")},   {17700, AllVersions("i s 3b 2i 2b d b")}};
}
// A small obsolete object that nests in the lists above (an old sale: 6d, i).
inline Bytes SalgsObjOld() {
    return Biz(15600, "TSalgsObjOld") + Emit("6d i");
}

// ---- Share limits ----
// "DK00", the number and the check digit of the system's ISIN rule: counted from the left, each
// letter as two digits (its value 10..35), the digits at odd places (1-based) doubled, as for a
// twelve-character ISIN.
inline Bytes OldIsin(std::int32_t n) {
    const std::string body = "DK00" + std::to_string(n);
    std::string digits;
    for (char c : body)
        digits += (c >= 'A' && c <= 'Z') ? std::to_string(c - 'A' + 10) : std::string(1, c);
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const int d = (digits[i] - '0') * (i % 2 == 0 ? 2 : 1);
        sum += d / 10 + d % 10;
    }
    return body + std::to_string((10 - sum % 10) % 10);
}
inline Bytes GranseObj(std::int32_t v, double kurs, double nom, double stk) {
    Bytes b = Biz(14700, "Kurser pr. gr\xE6nsedato ") + f64(kurs) + f64(nom);
    if (v >= 200) b += f64(stk);
    return b;
}
// A share limit of the share: from 660 ISIN and byte, 200-659 ISIN, below 200 the old number.
inline Bytes GransePrAktie(std::int32_t v, const Bytes& isin, std::int32_t oldNumber,
                           const std::vector<Bytes>& values) {
    Bytes b = Biz(14800, "");
    if (v >= 200)
        b += S(isin);
    else
        b += le32(oldNumber);
    if (v >= 660) b += B(1);
    return b + List(values);
}
inline Bytes HeaderDato(double date) {
    return Biz(16100, "THeaderDatoObj") + f64(date);
}
inline Bytes AktieGranserAll(const std::vector<Bytes>& limits, const std::vector<Bytes>& dates) {
    return Biz(14600, "TAktieGranserAll") + le32(0) + List(limits) + List(dates);
}

// ---- Papers, movements and annual records ----
inline Bytes Valuta(const Bytes& code, double rate) {
    return Biz(16700, "TValuta") + S(code) + f64(rate);
}
inline Bytes OSkat() {
    const Bytes line = Biz(16200, "TSkatLinieObj") + f64(0) + f64(0) + f64(0);
    const Bytes group = Biz(16300, "TOvfSkatObj") + List({line, line});
    return Biz(16400, "TOSkatObj") + List({group, group});
}

// The sample every paper writes.
struct PaperSample {
    Bytes Navn = "Papir", FondsKode = "DK0010274414";
    std::int32_t OldNumber = 123456;
    Bytes ValutaKode = "USD";
    double ValutaKurs = 650;
    std::int32_t UndergruppeId = 7;
};
// The paper part of version v: what the security base stores after the business part.
inline Bytes PaperBase(std::int32_t v, int kind, const std::vector<Bytes>& movements,
                       const std::vector<Bytes>& records, const PaperSample& p = PaperSample()) {
    Bytes b = S(p.Navn) + B(kind);
    b += v >= 200 ? S(p.FondsKode) : le32(p.OldNumber);
    if (In(v, {{450, 499}, {510, kTop}})) b += Valuta(p.ValutaKode, p.ValutaKurs);
    if (In(v, {{460, 499}, {525, kTop}})) b += B(0);  // Genberegnes
    if (In(v, {{360, 399}, {410, kTop}})) b += le32(p.UndergruppeId);
    if (v >= 680) b += B(1) + B(2) + le32(2005) + le32(2006) + f64(39000) + f64(39364);
    b += List(movements) + List(records);
    if (v >= 680) b += List({Biz(18000, "TModificeretLagerprincipKurser") + f64(39813) + f64(101)});
    return b;
}
// The movement part every movement stores first (the sample: voucher "B7", the nominal, date,
// costs and owner as given, price 120, type as given).
inline Bytes MovementBase(std::int32_t v, double nominel, int postType, double dato = 38000,
                          int ejer = 1, double omkostninger = 5) {
    Bytes b;
    if (v >= 350) b += S("B7");
    b += f64(nominel) + f64(dato) + f64(omkostninger) + f64(120);
    if (v >= 200) b += B(ejer);
    if (In(v, {{460, 499}, {525, kTop}})) b += B(postType);
    return b;
}
// A share movement: type 4 (an old code 9 where the old codes were stored), the copies, main
// shareholder 1, count 12.125 (an int32 7 where counts were integers), Antal 3.375, type byte
// 6 where the share part held it, currency SEK 80, unit size 50.
struct ShareMovementSample {
    double Nominel = 2000;
    int PostType = 1;
    std::int32_t Count = 7;
    double Dato = 38000;
    int Ejer = 1;
    double Omkostninger = 5;
    int Aktietype = 4;
    double Stykstoerrelse = 50;
};
inline Bytes BevagelseAktie(std::int32_t v, const ShareMovementSample& m = ShareMovementSample()) {
    Bytes b = Biz(13300, "TBevagelseAktie") +
              MovementBase(v, m.Nominel, m.PostType, m.Dato, m.Ejer, m.Omkostninger);
    b += B(In(v, {{460, 499}, {525, 659}}) ? 9 : m.Aktietype);
    b += f64(38000) + f64(m.Nominel) + f64(120) + B(1);
    if (In(v, {{360, 399}, {410, kTop}}))
        b += f64(12.125);
    else if (In(v, {{200, 359}, {400, 409}}))
        b += le32(m.Count);
    if (v >= 350) b += f64(3.375);
    if (In(v, {{350, 459}, {500, 524}})) b += B(6);
    if (v >= 200) b += Valuta("SEK", 80) + f64(m.Stykstoerrelse);
    return b;
}
// A bond movement: accrued interest 3.5, manual 1 (from 680), value date 38002, the three
// further doubles 1, 2 and the given third (from 200), currency EUR 745, index 104.
inline Bytes BevagelseObligation(std::int32_t v, double third = -2, int postType = 1) {
    Bytes b = Biz(13400, "TBevagelseObligation") + MovementBase(v, 10000, postType) + f64(3.5);
    if (v >= 680) b += B(1);
    b += f64(38002) + f64(1) + f64(2);
    if (v >= 200) b += f64(third) + Valuta("EUR", 745) + f64(104);
    return b;
}
// Annual records of 2005, owner 1; every value its own number.
inline Bytes AarligOplBase(std::int32_t v) {
    return le32(2005) + (v >= 200 ? B(1) : Bytes());
}
inline Bytes AarligOplAktie(std::int32_t v) {
    Bytes b = Biz(13900, "TAarligOplAktie") + AarligOplBase(v) + f64(38717) + f64(150) + f64(11);
    if (v >= 200) b += f64(12) + f64(13) + Valuta("NOK", 90);
    b += f64(14);
    if (v >= 350) b += f64(15) + f64(16) + f64(17) + f64(18);
    if (v >= 630) b += B(1);
    return b;
}
inline Bytes AarligOplObligation(std::int32_t v) {
    Bytes b =
        Biz(14000, "TAarligOplObligation") + AarligOplBase(v) + f64(38717) + f64(99) + f64(21);
    if (v >= 200) b += f64(22) + f64(104);
    if (v >= 220) b += f64(23);
    if (v >= 350) b += f64(24) + f64(25) + f64(26);
    if (v >= 200) b += Valuta("NOK", 90);
    return b;
}
// A share with one movement and one annual record, owner byte 1 below 200, AktFlag9 9 (an
// old code 350-659), DanskDepot 0 from 350.
inline Bytes Aktie(std::int32_t v, const std::vector<Bytes>& movements,
                   const std::vector<Bytes>& records, const PaperSample& p = PaperSample()) {
    Bytes b = Biz(12900, "Aktie ") + PaperBase(v, 1, movements, records, p);
    if (v < 200) b += B(1);
    b += B(1) + B(2) + f64(36000) + f64(101) + f64(102);
    for (int i = 1; i <= 6; ++i) b += f64(i);
    for (int i = 1; i <= 8; ++i) b += B(i);
    b += B(9) + f64(7) + B(1) + B(1) + B(10) + B(11) + B(12) + B(13) + le32(500) + f64(8) + f64(9);
    if (v < 200) b += Biz(15800, "TSalgsRecOld") + List({SalgsObjOld()});
    b += B(1);
    if (v >= 350) b += B(0);
    return b + OSkat();
}
inline Bytes Aktie(std::int32_t v) {
    return Aktie(v, {BevagelseAktie(v)}, {AarligOplAktie(v)});
}
// A bond with one movement and one annual record, owner byte 1 below 200, VPRegistreret 0
// where stored.
inline Bytes Obligation(std::int32_t v, const std::vector<Bytes>& movements,
                        const std::vector<Bytes>& records, const PaperSample& p = PaperSample()) {
    Bytes b = Biz(13000, "Obligation ") + PaperBase(v, 2, movements, records, p);
    if (v < 200) b += B(1);
    b += f64(4) + B(2) + B(0) + B(1) + B(1) + B(0) + B(1) + f64(97) + B(1);
    if (In(v, {{450, 499}, {510, kTop}})) b += B(0);
    return b + f64(92) + f64(90) + f64(171) + OSkat();
}
inline Bytes Obligation(std::int32_t v) {
    return Obligation(v, {BevagelseObligation(v)}, {AarligOplObligation(v)});
}

// The bands to walk: every range of the paper base, the share's or bond's own part, their
// movements and annual records.
inline std::vector<Band> PaperBaseBands() {
    return {{680, kTop}, {460, 499}, {525, 679}, {450, 459}, {510, 524}, {360, 399},
            {410, 449},  {500, 509}, {200, 359}, {400, 409}, {0, 199}};
}
inline std::vector<Band> ShareBands() {
    std::vector<Band> b = PaperBaseBands();
    // The share's part; its movements (base and share part); its annual records.
    for (Band x : std::vector<Band>{{660, kTop},
                                    {350, 659},
                                    {200, 349},
                                    {460, 499},
                                    {525, kTop},
                                    {350, 459},
                                    {500, 524},
                                    {525, 659},
                                    {360, 399},
                                    {410, 459},
                                    {350, 359},
                                    {400, 409},
                                    {630, kTop},
                                    {350, 629},
                                    {0, 199}})
        b.push_back(x);
    return b;
}
inline std::vector<Band> BondBands() {
    std::vector<Band> b = PaperBaseBands();
    for (Band x : std::vector<Band>{{450, 499},
                                    {510, kTop},
                                    {200, 449},
                                    {500, 509},
                                    {680, kTop},
                                    {200, 679},
                                    {350, 459},
                                    {500, 524},
                                    {200, 349},
                                    {350, kTop},
                                    {220, 349},
                                    {200, 219}})
        b.push_back(x);
    return b;
}

// ---- The obsolete types derived from classes in use ----
inline Bytes BevagelseAnlagOld(std::int32_t v) {
    return Biz(13500, "TBevagelseAnlagOld") + MovementBase(v, 1000, 1) +
           Emit(LayoutAt(BevagelseAnlagRows(), v));
}
inline Bytes AarligOplAnlagOld(std::int32_t v) {
    return Biz(14100, "TAarligOplAnlagOld") + AarligOplBase(v) +
           Emit(LayoutAt(AarligOplAnlagRows(), v));
}
// What an obsolete class's parent stores before the class's own fields at version v.
inline Bytes ObsoletePrefix(int id, std::int32_t v) {
    const Bytes asset = PaperBase(v, 0, {BevagelseAnlagOld(v)}, {AarligOplAnlagOld(v)}) +
                        Emit(LayoutAt(DriftsAnlagRows(), v));
    switch (id) {
        case 13100:
            return PaperBase(v, 0, {BevagelseAnlagOld(v)}, {AarligOplAnlagOld(v)});
        case 16900:
            return asset;
        case 13500:
            return MovementBase(v, 1000, 1);
        case 17000:
            return MovementBase(v, 1000, 1) + Emit(LayoutAt(BevagelseAnlagRows(), v));
        case 14100:
            return AarligOplBase(v);
        case 17100:
            return AarligOplBase(v) + Emit(LayoutAt(AarligOplAnlagRows(), v));
        default:
            return Bytes();
    }
}
// A fixed asset as version v stores it (the lists a customer of older versions drops).
inline Bytes DriftsAnlagOld(std::int32_t v) {
    return Biz(13100, "TDriftsAnlagOld") + ObsoletePrefix(13100, v) +
           Emit(LayoutAt(DriftsAnlagRows(), v));
}

// ---- The customer ----
// The customer's layout letter by file version.
inline char KundeLayout(std::int32_t v) {
    if (v >= 670) return 'A';
    if (In(v, {{650, 669}})) return 'B';
    if (In(v, {{380, 399}, {461, 499}, {541, 599}, {611, 649}})) return 'C';
    if (In(v, {{360, 379}, {410, 460}, {500, 540}, {600, 610}})) return 'D';
    if (In(v, {{350, 359}, {400, 409}})) return 'E';
    if (In(v, {{250, 349}})) return 'F';
    if (In(v, {{220, 249}})) return 'G';
    if (In(v, {{200, 219}})) return 'H';
    return 'I';
}
// Whether the layout of version v holds the item; marks as in the table ("ABCDEF").
inline bool KundeHas(const char* layouts, std::int32_t v) {
    for (const char* p = layouts; *p; ++p)
        if (*p == KundeLayout(v)) return true;
    return false;
}

// The sample customer every band writes.
struct KundeSample {
    Bytes KundeTekst = "Kunde A/S", Adresse1 = "Vej 1", Adresse2 = "Sal 2", Adresse3 = "Lejl 3",
          Adresse4 = "Danmark";
    std::int32_t PostNr = 8000;
    Bytes PostBy = "Aarhus C", Telefon = "86 12 34 56", SeNr = "87654321";
    std::int32_t SeNrOld = 12345678;
    std::uint8_t Civilstand = 2, GiftHeleAaret = 1, Beskatning = 1, Regnskabsprincip = 3;
    std::int32_t ReservInt2 = 11;
    double P1 = 25, P2First = 20, P2 = 15;
    std::int32_t ReservInt3First = 21, ReservInt4First = 22, ReservInt3 = 31, ReservInt4 = 32;
    std::int32_t ReservInt1 = 41;
    double StartDato = 40000, SlutDato = 40364;  // 06-07-2009 .. 05-07-2010
    std::int32_t ReservTekstOld = 777;
    std::uint8_t PersonValgt = 1;
    Bytes ReservTekst = "Reserve", Email = "kunde@eksempel.dk";
    std::uint8_t VurderingFast = 0, VrdiansSlutkurs = 0, PrincipGns = 1;
    Bytes Navn1 = "S\xF8ren", Cpr1 = "0101701234", Navn2 = "Mette", Cpr2 = "0202721234";
    // What the list after the bonds holds (fixed assets and the like); an old sale by default.
    std::vector<Bytes> Anlaeg;
};
inline Bytes ReservBlok() {
    Bytes b;
    for (int i = 1; i <= 16; ++i) b += B(i);
    return b;
}
inline Bytes Person(const Bytes& navn, const Bytes& cpr) {
    return Biz(12700, "TPerson") + S(navn) + S(cpr);
}

// The customer as layout `KundeLayout(v)` holds it: papers and subgroups as given (already in
// the form of version v), the limits one person entry with one date; dropped lists hold old
// objects.
inline Bytes Kunde(std::int32_t v, const KundeSample& k = KundeSample(),
                   const std::vector<Bytes>& aktier = {},
                   const std::vector<Bytes>& obligationer = {},
                   const Bytes& graenserAll = AktieGranserAll({}, {HeaderDato(38717)})) {
    Bytes b = Biz(12600, "TKunde");
    // 1
    b += S(k.KundeTekst) + S(k.Adresse1) + S(k.Adresse2) + S(k.Adresse3) + S(k.Adresse4) +
         le32(k.PostNr) + S(k.PostBy) + S(k.Telefon);
    if (KundeHas("ABCDEF", v)) b += S(k.SeNr);     // 2
    if (KundeHas("GHI", v)) b += le32(k.SeNrOld);  // 2a
    if (KundeHas("ABCDEFGH", v))                   // 3
        b += B(k.Civilstand) + B(k.GiftHeleAaret) + B(k.Beskatning) + B(k.Regnskabsprincip);
    if (KundeHas("I", v)) b += B(k.Civilstand) + B(k.Beskatning) + B(k.Regnskabsprincip);  // 3a
    if (KundeHas("I", v)) b += f64(1.5) + f64(2.5) + f64(3.5) + B(7) + B(8) + B(9);        // 3b
    b += le32(k.ReservInt2) + f64(k.P1) + f64(k.P2First) + f64(k.P2) + le32(k.ReservInt3First) +
         le32(k.ReservInt4First);                                             // 4
    if (KundeHas("ABCDEF", v)) b += le32(k.ReservInt3) + le32(k.ReservInt4);  // 5
    if (KundeHas("G", v)) b += le32(k.ReservInt3);                            // 5a
    if (KundeHas("H", v)) b += B(5) + B(6);                                   // 5b
    b += ReservBlok() + le32(k.ReservInt1);                                   // 6
    if (KundeHas("ABCDE", v)) b += f64(k.StartDato) + f64(k.SlutDato);        // 7
    if (KundeHas("I", v)) b += le32(99) + le32(k.ReservTekstOld);             // 7a
    if (KundeHas("ABCDEFGH", v)) b += B(k.PersonValgt) + S(k.ReservTekst);    // 8
    if (KundeHas("ABCD", v)) b += B(k.VurderingFast) + B(k.VrdiansSlutkurs) + B(k.PrincipGns);  // 9
    if (KundeHas("AB", v)) b += S(k.Email);                  // 10
    b += Person(k.Navn1, k.Cpr1) + Person(k.Navn2, k.Cpr2);  // 11
    if (KundeHas("I", v)) b += List({SalgsObjOld()});        // 11a
    b += List(aktier) + List(obligationer);                  // 12
    const std::vector<Bytes> anlaeg =
        k.Anlaeg.empty() ? std::vector<Bytes>{SalgsObjOld()} : k.Anlaeg;
    if (KundeHas("BCDEF", v)) b += List(anlaeg) + List();  // 13
    if (KundeHas("GHI", v)) b += List(anlaeg);             // 13a
    if (KundeHas("ABCD", v))                               // 14
        b += List({Biz(17500, "TUndergruppeObj") + le32(1) + S("Bank") + B(1)});
    if (KundeHas("ABCDEFGH", v)) b += Biz(16800, "") + List({graenserAll});  // 15
    if (KundeHas("I", v)) b += graenserAll;                                  // 15a
    if (KundeHas("CDEFGHI", v))                                              // 16
        b += Biz(16600, "TFremFortUndSkudPersOld") +
             List({Biz(14900, "TFremFortUndSkudObj") +
                   List({Biz(15000, "TSingFremFUndSkudObj") + le32(1) + f64(2) + le32(3)})});
    if (KundeHas("BC", v)) b += List({SalgsObjOld()});  // 17
    return b;
}

// The version bands of the customer's layouts (A to I), each range on its own.
inline std::vector<Band> KundeBands() {
    return {{670, kTop}, {650, 669}, {380, 399}, {461, 499}, {541, 599}, {611, 649},
            {360, 379},  {410, 460}, {500, 540}, {600, 610}, {350, 359}, {400, 409},
            {250, 349},  {220, 249}, {200, 219}, {0, 199}};
}

}  // namespace lyro::testing::oldfiles
