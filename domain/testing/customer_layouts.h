/*
 * Pairs a freshly made sample object with the exact bytes it must store, keyed by class id. The
 * helpers compose those bytes from the bottom up: numbers, strings and lists go into small objects
 * such as persons and currencies, and these into papers and the customer. CustomerLayouts then
 * fills the table, setting values on a sample and writing the same values by hand in stored order.
 * The expected bytes are not taken from the classes under test, so a changed field order, width or
 * default in a class shows up as a difference.
 */
#pragma once
// The stored forms of the customer-file classes, built from the layout tables with the byte
// builders: a sample made through each class's interface and the bytes it must store.
#include "domain/domainclasses.h"
#include "domain/enums.h"
#include "domain/testing/oldfiles.h"
#include "store/testing/bytes.h"
#include "store/testing/storedcheck.h"
#include "store/util/clock.h"

namespace lyro::testing {

using namespace lyro::testing;

// The TBusinessObj part: class id, the two mode bytes, Name as a tagged TObjString.
using oldfiles::Biz;
// A tagged TBusinessObjList as the customer's classes store theirs: owning, prefixing.
inline Bytes List(const Bytes& items = "", int count = 0) {
    // The count is not derived from the items: the caller must pass the number of objects it has
    // concatenated, or count and content disagree. The two closing flag bytes follow even when the
    // list is empty.
    return Biz(9001, "TBusinessObjList") + le16(105) + le16(count) + items + Bytes{'\1', '\1'};
}
// Keeps the low eight bits only, so a value must lie in 0 to 255 to be stored as given.
inline Bytes Byte(int b) {
    return Bytes(1, static_cast<char>(b));
}
inline Bytes Str(const Bytes& s) {
    return objString(s);
}

inline Bytes PersonBytes(const Bytes& navn = "", const Bytes& cpr = "") {
    return Biz(12700, "TPerson") + Str(navn) + Str(cpr);
}
inline Bytes GranseObjBytes(double kurs, double nom, double stk) {
    // The hex escape ends at the n, which is no hex digit, so the letter is the single byte E6.
    // The trailing space is part of the stored name.
    return Biz(14700, "Kurser pr. gr\xE6nsedato ") + f64(kurs) + f64(nom) + f64(stk);
}
inline Bytes HeaderDatoBytes(double date) {
    return Biz(16100, "THeaderDatoObj") + f64(date);
}
inline Bytes SkatLinieBytes(double ai = 0, double ki = 0, double pi = 0) {
    return Biz(16200, "TSkatLinieObj") + f64(ai) + f64(ki) + f64(pi);
}
inline Bytes OvfSkatBytes() {
    // A new object already holds two lines of zeros, so the count is 2 and not 0.
    return Biz(16300, "TOvfSkatObj") + List(SkatLinieBytes() + SkatLinieBytes(), 2);
}

inline Bytes ValutaBytes(const Bytes& kode = "DKK", double kurs = 100) {
    return Biz(16700, "TValuta") + Str(kode) + f64(kurs);
}
inline Bytes OSkatBytes() {
    // Two groups of two lines each: four TSkatLinieObj are stored even when nothing was entered.
    return Biz(16400, "TOSkatObj") + List(OvfSkatBytes() + OvfSkatBytes(), 2);
}
// The paper part of a new paper of that class and name (190 bytes for "Aktie ").
inline Bytes NewPaperBytes(int id, const Bytes& name, int kind = 0) {
    // After the class part come name, kind, FondsKode, currency, Genberegnes (1 by default),
    // UndergruppeId, the two principles, the two income years, the two dates and three empty
    // lists; the TZuvedoZoruz sample fills the same places with distinct values. New shares and
    // bonds both keep kind 0, as neither caller passes one.
    return Biz(id, name) + Str("") + Byte(kind) + Str("") + ValutaBytes() + Byte(1) + le32(0) +
           Byte(0) + Byte(0) + le32(0) + le32(0) + f64(0) + f64(0) + List() + List() + List();
}
// A new share: the paper part, 119 bytes of its own, OSkat.
inline Bytes NewAktieBytes() {
    // Runs of zero bytes stand for fields that are all zero: 9 * 8 = 72 bytes are nine doubles,
    // since 0.0 has no bit set. The sum is 2 + 72 + 9 + 8 + 6 + 4 + 16 + 2 = 119.
    return NewPaperBytes(12900, "Aktie ") + Byte(2) + Byte(2) + Bytes(9 * 8, '\0') +
           Bytes(9, '\0') + f64(0) + Bytes(6, '\0') + le32(0) + f64(0) + f64(0) + Byte(0) +
           Byte(1) + OSkatBytes();
}
// A new bond: the paper part, 48 bytes of its own, OSkat.
inline Bytes NewObligationBytes() {
    // The bond's own part adds up as 8 + 6 + 8 + 2 + 24 = 48. The bytes with value 1 are defaults
    // that a new bond must start with.
    return NewPaperBytes(13000, "Obligation ") + f64(0) + Byte(1) + Byte(1) + Byte(0) + Byte(0) +
           Byte(1) + Byte(0) + f64(0) + Byte(0) + Byte(1) + f64(0) + f64(0) + f64(0) + OSkatBytes();
}
// The movement part: Bilagnr, amount, date, costs, price, owner, type.
inline Bytes BevagelseBytes(int id, const Bytes& name, const Bytes& bilag, double nominel,
                            double dato, double omk, double kurs, int ejer, int postType) {
    // Derived movements store their own fields directly behind this part, so their cases append to
    // this result and pass their own id and name.
    return Biz(id, name) + Str(bilag) + f64(nominel) + f64(dato) + f64(omk) + f64(kurs) +
           Byte(ejer) + Byte(postType);
}

// A new customer: 372 bytes.
inline Bytes NewKundeBytes() {
    const Bytes empty = Str("");
    // The defaults that are not zero or empty matter here: eight zeros as text, the bytes of 1,
    // three doubles of 30 and the calendar year 2009 (39814 to 40178 as OLE dates). The period is
    // fixed, so the expected bytes do not depend on the day the test runs.
    return Biz(12600, "TKunde") + empty + empty + empty + empty + empty + le32(0) + empty + empty +
           Str("00000000") + Byte(0) + Byte(1) + Byte(1) + Byte(1) + le32(0) + f64(30) + f64(30) +
           f64(30) + le32(0) + le32(0) + le32(0) + le32(0) + Bytes(16, '\0') + le32(0) +
           f64(EncodeOleDate(2009, 1, 1)) + f64(EncodeOleDate(2009, 12, 31)) + Byte(0) + empty +
           Byte(1) + Byte(1) + Byte(0) + empty + PersonBytes() + PersonBytes() + List() + List() +
           List() + Biz(16800, "") + List();
}

inline LayoutCases CustomerLayouts() {
    LayoutCases c;
    // The fill lambdas return pointers to different classes; the wrapper converts each to the
    // common base pointer so that all fit one table type. The object is made when the maker is
    // called, so each call gives a new one.
    auto make = [](auto fill) {
        return [fill]() -> std::unique_ptr<TObjStrmBase> { return fill(); };
    };
    c[TKunde::kId] = {make([] { return TBusinessObj::Create<TKunde>(nullptr); }), NewKundeBytes()};
    c[TPerson::kId] = {make([] {
                           auto p = TBusinessObj::Create<TPerson>(nullptr);
                           // The stored name must hold ø as the single byte F8, five bytes in all.
                           // A UTF-8 form, with two bytes for that letter, would fail here.
                           p->Navn = "Søren";
                           p->CprNr = "0101701234";
                           return p;
                       }),
                       PersonBytes("S\xF8ren", "0101701234")};
    // Written out without ValutaBytes, so changing that helper's default arguments does not move
    // this expectation.
    c[TValuta::kId] = {make([] { return TBusinessObj::Create<TValuta>(nullptr); }),
                       Biz(16700, "TValuta") + Str("DKK") + f64(100)};
    c[TSkatLinieObj::kId] = {make([] {
                                 auto l = TBusinessObj::Create<TSkatLinieObj>(nullptr);
                                 // Three different values, one of them negative, so that two
                                 // swapped fields cannot go unnoticed.
                                 l->AI = 1.5;
                                 l->KI = 2;
                                 l->PI = -3;
                                 return l;
                             }),
                             SkatLinieBytes(1.5, 2, -3)};
    // Nothing is added to the sample: the two lines must come from creating the object.
    c[TOvfSkatObj::kId] = {make([] { return TBusinessObj::Create<TOvfSkatObj>(nullptr); }),
                           OvfSkatBytes()};
    c[TOSkatObj::kId] = {make([] { return TBusinessObj::Create<TOSkatObj>(nullptr); }),
                         Biz(16400, "TOSkatObj") + List(OvfSkatBytes() + OvfSkatBytes(), 2)};
    c[TSingFremFUndSkudObj::kId] = {
        make([] {
            auto l = TBusinessObj::Create<TSingFremFUndSkudObj>(nullptr);
            // The two integers surround the double in the stored form; -1 is stored as four FF
            // bytes.
            l->Vaerdi1 = 7;
            l->Beloeb = 1000.25;
            l->Vaerdi2 = -1;
            return l;
        }),
        Biz(15000, "TSingFremFUndSkudObj") + le32(7) + f64(1000.25) + le32(-1)};
    c[TFremFortUndSkudObj::kId] = {
        make([] { return TBusinessObj::Create<TFremFortUndSkudObj>(nullptr); }),
        Biz(14900, "TFremFortUndSkudObj") + List()};
    c[TUUdnytUndSkudObj::kId] = {make([] {
                                     auto u = TBusinessObj::Create<TUUdnytUndSkudObj>(nullptr);
                                     u->Beloeb = 12;
                                     return u;
                                 }),
                                 Biz(15200, "TUUdnytUndSkudObj") + f64(12) + List()};
    // The last byte, 1, is not set by the sample, so it checks a default of the class.
    c[TUndergruppeObj::kId] = {make([] {
                                   auto u = TBusinessObj::Create<TUndergruppeObj>(nullptr);
                                   u->GruppeId = 3;
                                   u->Navn = "Bank";
                                   return u;
                               }),
                               Biz(17500, "TUndergruppeObj") + le32(3) + Str("Bank") + Byte(1)};
    // Checks defaults alone: a new object stores three ones and then a zero.
    c[THuskTabObj::kId] = {make([] { return TBusinessObj::Create<THuskTabObj>(nullptr); }),
                           Biz(17900, "THuskTabObj") + le32(1) + le32(1) + le32(1) + le32(0)};
    c[TModificeretLagerprincipKurser::kId] = {
        make([] {
            auto m = TBusinessObj::Create<TModificeretLagerprincipKurser>(nullptr);
            m->Dato = EncodeOleDate(2009, 12, 31);
            m->SetKurs(101.5);
            return m;
        }),
        Biz(18000, "TModificeretLagerprincipKurser") + f64(EncodeOleDate(2009, 12, 31)) +
            f64(101.5)};
    c[TGranseObj::kId] = {make([] {
                              auto g = TBusinessObj::Create<TGranseObj>(nullptr);
                              g->SetKurs(250);
                              g->GraenseNom = 100;
                              g->GraenseStkStr = 1;
                              return g;
                          }),
                          GranseObjBytes(250, 100, 1)};
    c[THeaderDatoObj::kId] = {make([] {
                                  auto h = TBusinessObj::Create<THeaderDatoObj>(nullptr);
                                  h->GraenseDato = EncodeOleDate(2005, 12, 31);
                                  return h;
                              }),
                              HeaderDatoBytes(EncodeOleDate(2005, 12, 31))};
    c[TGransePrAktieObj::kId] = {
        make([] {
            auto g = TBusinessObj::Create<TGransePrAktieObj>(nullptr);
            g->Isin = "DK0010274414";
            // The flag is set to 1 here and left at 0 in the TAktieGranserAll case, so both values
            // of that byte are covered.
            g->AvanceIndgangsvrdiFaktisk = 1;
            g->AddGranseObj(g->NewGranseObj());
            return g;
        }),
        Biz(14800, "") + Str("DK0010274414") + Byte(1) + List(GranseObjBytes(0, 0, 0), 1)};
    c[TAktieGranserAll::kId] = {
        make([] {
            auto a = TBusinessObj::Create<TAktieGranserAll>(nullptr);
            // The limit is filled before it is moved into the parent, because the local pointer
            // must not be used afterwards. The date below follows the same order. Limits are
            // stored in the first list and dates in the second.
            auto limit = a->NewAktieGranser();
            limit->Isin = "DK0010274414";
            limit->AddGranseObj(limit->NewGranseObj());
            a->AddAktieGranser(std::move(limit));
            auto date = a->NewGranseDato();
            date->GraenseDato = EncodeOleDate(2004, 12, 31);
            a->AddGranseDato(std::move(date));
            return a;
        }),
        Biz(14600, "TAktieGranserAll") + le32(0) +
            List(Biz(14800, "") + Str("DK0010274414") + Byte(0) + List(GranseObjBytes(0, 0, 0), 1),
                 1) +
            List(HeaderDatoBytes(EncodeOleDate(2004, 12, 31)), 1)};
    c[TZuvedoZoruz::kId] = {make([] {
                                auto p = TBusinessObj::Create<TZuvedoZoruz>(nullptr);
                                p->Navn = "Papir";
                                // Stored as the byte 2, between the name and FondsKode, although
                                // the sample sets it before both the code and the currency.
                                p->AnlagAktivType = atObligation;
                                p->FondsKode = "DK0009922320";
                                p->DefaultValuta->ValutaKode = "EUR";
                                p->DefaultValuta->ValutaKurs = 744.5;
                                // Set to 0 because a new paper stores 1; leaving it out would not
                                // show whether the field is stored.
                                p->Genberegnes = 0;
                                p->UndergruppeId = 7;
                                p->BeregningsPrincipP1 = 1;
                                p->BeregningsPrincipP2 = 2;
                                p->IndkomstAarP1 = 2008;
                                p->IndkomstAarP2 = 2009;
                                p->FraDato = EncodeOleDate(2009, 7, 1);
                                p->TilDato = EncodeOleDate(2010, 6, 30);
                                // The price must land in the third list; the two lists before it
                                // stay empty.
                                auto price = p->NewModifKurs();
                                price->Dato = EncodeOleDate(2009, 6, 30);
                                price->SetKurs(12.5);
                                p->AddModifKurs(std::move(price));
                                return p;
                            }),
                            Biz(12800, "TZuvedoZoruz") + Str("Papir") + Byte(2) +
                                Str("DK0009922320") + ValutaBytes("EUR", 744.5) + Byte(0) +
                                le32(7) + Byte(1) + Byte(2) + le32(2008) + le32(2009) +
                                f64(EncodeOleDate(2009, 7, 1)) + f64(EncodeOleDate(2010, 6, 30)) +
                                List() + List() +
                                List(Biz(18000, "TModificeretLagerprincipKurser") +
                                         f64(EncodeOleDate(2009, 6, 30)) + f64(12.5),
                                     1)};
    c[TAktie::kId] = {make([] { return TBusinessObj::Create<TAktie>(nullptr); }), NewAktieBytes()};
    c[TObligation::kId] = {make([] { return TBusinessObj::Create<TObligation>(nullptr); }),
                           NewObligationBytes()};
    c[TBevagelse::kId] = {make([] {
                              auto m = TBusinessObj::Create<TBevagelse>(nullptr);
                              m->Bilagnr = "B7";
                              m->NominelBelob = -500;
                              // The time of day is kept as a fraction: 10:30 is 10.5 / 24 =
                              // 0.4375, giving 39874.4375.
                              m->Dato = EncodeOleDate(2009, 3, 2, 10, 30);
                              m->Omkostninger = 25;
                              m->Kurs = 101.25;
                              m->Ejer = 1;
                              // Stored as 0, while a new share movement below stores type 1, so
                              // the two cases tell the values apart.
                              m->PostType = ptSalg;
                              return m;
                          }),
                          BevagelseBytes(13200, "TBevagelse", "B7", -500,
                                         EncodeOleDate(2009, 3, 2, 10, 30), 25, 101.25, 1, 0)};
    c[TBevagelseAktie::kId] = {make([] {
                                   auto m = TBusinessObj::Create<TBevagelseAktie>(nullptr);
                                   m->AntalStyk = 12;
                                   // Setting this must leave the other count at 12 and the nominal
                                   // at 0; both counts are stored as doubles, 12 before 24.
                                   m->SetAntal(24);
                                   // Only the code changes, so the rate stays at its default of
                                   // 100.
                                   m->Valuta->ValutaKode = "SEK";
                                   return m;
                               }),
                               BevagelseBytes(13300, "TBevagelseAktie", "0", 0, 0, 0, 0, 0, 1) +
                                   Byte(3) + f64(0) + f64(0) + f64(0) + Byte(2) + f64(12) +
                                   f64(24) + ValutaBytes("SEK") + f64(100)};
    c[TBevagelseObligation::kId] = {
        make([] {
            auto m = TBusinessObj::Create<TBevagelseObligation>(nullptr);
            m->Handelsrente = 3.5;
            m->HandelsrenteManuel = 1;
            m->Valoerdato = EncodeOleDate(2009, 3, 5);
            // The two zeros before it in the expected bytes are the fields that were left alone,
            // which pins this one to the third place.
            m->ReservDbl3 = -1;
            return m;
        }),
        BevagelseBytes(13400, "TBevagelseObligation", "0", 0, 0, 0, 0, 0, 0) + f64(3.5) + Byte(1) +
            f64(EncodeOleDate(2009, 3, 5)) + f64(0) + f64(0) + f64(-1) + ValutaBytes() + f64(100)};
    // This class and the two annual records below store the same name, so only the class id in
    // front tells them apart.
    c[TAarligOpl::kId] = {make([] {
                              auto r = TBusinessObj::Create<TAarligOpl>(nullptr);
                              r->Aar = 2008;
                              r->Ejer = 1;
                              return r;
                          }),
                          Biz(13800, "\xC5rlige oplysninger ") + le32(2008) + Byte(1)};
    c[TAarligOplAktie::kId] = {make([] {
                                   auto r = TBusinessObj::Create<TAarligOplAktie>(nullptr);
                                   r->Aar = 2000;
                                   // Distinct values among zeros pin each field to its place; the
                                   // currency sits between the fifth and sixth double.
                                   r->Kurs = 250;
                                   r->UdbytteSkat = 7;
                                   r->UdbytteEjSkat25 = 3;
                                   r->EjerskabOver5Pct = 1;
                                   return r;
                               }),
                               Biz(13900, "\xC5rlige oplysninger ") + le32(2000) + Byte(0) +
                                   f64(0) + f64(250) + f64(0) + f64(0) + f64(0) + ValutaBytes() +
                                   f64(7) + f64(0) + f64(0) + f64(0) + f64(3) + Byte(1)};
    c[TAarligOplObligation::kId] = {
        make([] {
            auto r = TBusinessObj::Create<TAarligOplObligation>(nullptr);
            r->Aar = 2009;
            r->Rente = 4;
            // This is the last double, directly before the currency, which closes the record here.
            // The 100 in the middle is a default that the sample does not set.
            r->ReservDbl = 9;
            return r;
        }),
        Biz(14000, "\xC5rlige oplysninger ") + le32(2009) + Byte(0) + f64(0) + f64(0) + f64(4) +
            f64(0) + f64(100) + f64(0) + f64(0) + f64(0) + f64(9) + ValutaBytes()};
    // The same bytes, an empty name and an empty list, end a new customer.
    c[TAktieGranserPerson::kId] = {
        make([] { return TBusinessObj::Create<TAktieGranserPerson>(nullptr); }),
        Biz(16800, "") + List()};
    return c;
}

}  // namespace lyro::testing
