#pragma once
// Small customers for the bridge's tests: a customer for the income year 2009 and helpers that
// add shares, bonds, movements, annual records and limits to it. Dates are date-time values
// made with Date(year, month, day, hour, minute).
#include <memory>
#include <string>
#include <vector>

#include "domain/aarligopl.h"
#include "domain/aktie.h"
#include "domain/bevagelse.h"
#include "domain/enums.h"
#include "domain/graenser.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "store/util/clock.h"

namespace lyro::testing {

// A field of a packed record by value (gtest's checks take references, which a packed field
// cannot give).
template <class T>
T Val(T value) {
    return value;
}

inline double Date(int y, int m, int d, int hh = 0, int mm = 0) {
    return EncodeOleDate(y, m, d, hh, mm);
}

// A person customer for 2009, civil status as given (1 unmarried unless said).
inline std::unique_ptr<TKunde> NewKunde(std::uint8_t civilstand = 1) {
    auto k = TBusinessObj::Create<TKunde>(nullptr);
    k->Beskatning = 1;
    k->Civilstand = civilstand;
    k->GiftHeleAaret = 0;
    k->StartDato = Date(2009, 1, 1);
    k->SlutDato = Date(2009, 12, 31);
    return k;
}

inline TAktie& AddAktie(TKunde& k, const std::string& isin, const std::string& navn = "Aktie") {
    auto a = k.NewAktie();
    a->FondsKode = isin;
    a->Navn = navn;
    a->AnlagAktivType = atAktie;
    k.AddAktie(std::move(a));
    return *k.FindAktie(isin);
}

inline TObligation& AddObligation(TKunde& k, const std::string& isin,
                                  const std::string& navn = "Obligation") {
    auto o = k.NewObligation();
    o->FondsKode = isin;
    o->Navn = navn;
    o->AnlagAktivType = atObligation;
    k.AddObligation(std::move(o));
    return *k.FindObligation(isin);
}

inline TBevagelseAktie& AddAktieBev(TAktie& a, std::uint8_t ejer, double dato, double antal,
                                    double kurs) {
    auto b = a.NewBevagelseAktie();
    b->Ejer = ejer;
    b->Dato = dato;
    b->AntalStyk = antal;
    b->Antal = antal;
    b->Kurs = kurs;
    return static_cast<TBevagelseAktie&>(*a.AddBevagelse(std::move(b)));
}

inline TBevagelseObligation& AddOblBev(TObligation& o, std::uint8_t ejer, double dato,
                                       double nominel, double kurs) {
    auto b = o.NewBevagelseObligation();
    b->Ejer = ejer;
    b->Dato = dato;
    b->NominelBelob = nominel;
    b->Kurs = kurs;
    return static_cast<TBevagelseObligation&>(*o.AddBevagelse(std::move(b)));
}

inline TAarligOplAktie& AddAktieAarl(TAktie& a, std::int32_t aar, std::uint8_t ejer = 0) {
    auto r = a.NewAarligOplAktie();
    r->Aar = aar;
    r->Ejer = ejer;
    r->Dato = Date(aar, 12, 31);
    return static_cast<TAarligOplAktie&>(*a.AddAarligOpl(std::move(r)));
}

inline TAarligOplObligation& AddOblAarl(TObligation& o, std::int32_t aar, std::uint8_t ejer = 0) {
    auto r = o.NewAarligOplObligation();
    r->Aar = aar;
    r->Ejer = ejer;
    r->Dato = Date(aar, 12, 31);
    return static_cast<TAarligOplObligation&>(*o.AddAarligOpl(std::move(r)));
}

// Limit entries for persons 0 .. persons - 1: one share limit per ISIN with one value per date.
inline void AddGraenser(TKunde& k, int persons, const std::vector<std::string>& isins,
                        const std::vector<double>& datoer) {
    TAktieGranserPerson& g = k.GetGraenser();
    for (int p = 0; p < persons; ++p) {
        auto all = g.NewAktieGraenseAll();
        for (double d : datoer) {
            auto dato = all->NewGranseDato();
            dato->GraenseDato = d;
            all->AddGranseDato(std::move(dato));
        }
        for (const auto& isin : isins) {
            auto limit = all->NewAktieGranser();
            limit->Isin = isin;
            for (std::size_t v = 0; v < datoer.size(); ++v) {
                auto value = limit->NewGranseObj();
                value->GraenseKurs = 100.0 + static_cast<double>(v) + p;
                value->GraenseNom = 10.0 * static_cast<double>(v + 1);
                value->GraenseStkStr = 100.0;
                limit->AddGranseObj(std::move(value));
            }
            all->AddAktieGranser(std::move(limit));
        }
        g.AddAktieGraenseAll(std::move(all));
    }
}

}  // namespace lyro::testing
