#pragma once
// Small builders of interface records for the library's tests. Every record starts zeroed;
// the builders fill the fields a test usually needs and leave the rest to the test.
#include <cstdint>
#include <cstring>

#include "calclib/ro2009.h"

namespace lyro::testing {

// A packed record field as a value (the assertions take their arguments by reference).
template <class T>
T W(T v) {
    return v;
}

template <std::size_t N>
void Tekst(char (&felt)[N], const char* s) {
    std::memset(felt, 0, N);
    for (std::size_t k = 0; k + 1 < N && s[k] != '\0'; ++k) felt[k] = s[k];
}

inline TDato D(const char* s) {
    TDato d{};
    Tekst(d.Tekst, s);
    return d;
}

// A share with nbev movements and naarl annual statements to follow.
inline TDekAktieRec AktieRec(const char* kode, std::int32_t nbev, std::int32_t naarl) {
    TDekAktieRec r{};
    Tekst(r.AktFond, kode);
    Tekst(r.Navn, kode);
    r.BorsNot = 1;
    r.OvDato = D("01011900");
    r.NBev = nbev;
    r.NAarl = naarl;
    r.IndkAar = 2009;
    r.FraAar = 2009;
    r.TilAar = 2009;
    r.FraDato = D("01011900");
    r.TilDato = D("01011900");
    return r;
}

// One share movement: antStyk shares (negative: disposal) at price kurs per share.
inline TDekBevagelseAktieRec AktieBev(std::int32_t person, const char* dato, double antStyk,
                                      double kurs, double stkStr = 100.0, double valKurs = 100.0,
                                      double omk = 0.0, std::int16_t type = 3,
                                      std::int16_t hoved = 2) {
    TDekBevagelseAktieRec r{};
    r.AntStyk = antStyk;
    Tekst(r.Valuta, "DKK");
    r.AktValKurs = valKurs;
    r.AktStkStr = stkStr;
    r.AktDato = D(dato);
    r.AktKurs = kurs;
    r.AktOmk = omk;
    r.AktType = type;
    r.AktHoved = hoved;
    r.Person = person;
    return r;
}

inline TDekAarligOplAktieRec AktieAarl(std::int32_t ejer, std::int32_t aar, const char* dato,
                                       double kurs) {
    TDekAarligOplAktieRec r{};
    r.Dato = D(dato);
    r.Kurs = kurs;
    Tekst(r.Valuta, "DKK");
    r.ValKursUdb = 100.0;
    r.Ejer = ejer;
    r.Aar = aar;
    return r;
}

// A bond with nbev movements and naarl annual statements to follow.
inline TDekObligationRec OblRec(const char* kode, std::int32_t nbev, std::int32_t naarl,
                                double renteSats = 4.0, std::int32_t tilskriv = 1,
                                const char* termin = "01012009") {
    TDekObligationRec r{};
    Tekst(r.FondsKode, kode);
    Tekst(r.Navn, kode);
    r.RenteSats = renteSats;
    r.Tilskriv = tilskriv;
    r.Termin = D(termin);
    r.NBev = nbev;
    r.NAarl = naarl;
    r.MindstRente = 1;
    r.IndkAar = 2009;
    r.FraAar = 2009;
    r.TilAar = 2009;
    r.FraDato = D("01011900");
    r.TilDato = D("01011900");
    return r;
}

// One bond movement: nominal nom (negative: disposal) at price kurs per 100.
inline TDekBevagelseOblRec OblBev(std::int32_t person, const char* dato, double nom, double kurs,
                                  double transOmk = 0.0, double indeks = 100.0,
                                  double valKurs = 100.0, const char* valoer = nullptr) {
    TDekBevagelseOblRec r{};
    Tekst(r.Valuta, "DKK");
    r.ValKurs = valKurs;
    r.NomBelob = nom;
    r.Dato = D(dato);
    r.Kurs = kurs;
    r.Indeks = indeks;
    r.TransOmk = transOmk;
    r.ValoerDato = D(valoer != nullptr ? valoer : dato);
    r.Person = person;
    return r;
}

inline TDekAarligOplOblRec OblAarl(std::int32_t person, std::int32_t aar, const char* dato,
                                   double kurs) {
    TDekAarligOplOblRec r{};
    r.Dato = D(dato);
    r.Kurs = kurs;
    r.Person = person;
    Tekst(r.Valuta, "DKK");
    r.ValKursUdb = 100.0;
    r.Indeks = 100.0;
    r.Aar = aar;
    return r;
}

// Creates the globals of a kind and frees them at the end of the scope.
class Cyklus {
  public:
    explicit Cyklus(std::int32_t kind) : kind_(kind) { _CreateGlobals(kind); }
    ~Cyklus() { _FreeGlobals(kind_); }
    Cyklus(const Cyklus&) = delete;
    Cyklus& operator=(const Cyklus&) = delete;

  private:
    std::int32_t kind_;
};

// A calendar-year 2009 cycle prepared for nAktier shares and/or nObl bonds (kind 1, 2 or 3),
// with 2 decimals for overview amounts.
class Kalenderaar2009 : public Cyklus {
  public:
    Kalenderaar2009(std::int32_t kind, std::int32_t nAktier, std::int32_t nObl,
                    std::int32_t beskatning = 1, std::int32_t giftHeleAaret = 0)
        : Cyklus(kind) {
        const TDato start = D("01012009"), slut = D("31122009");
        if (kind == 1 || kind == 3)
            _PrepareOverFoersel_TAktier(nAktier, beskatning, giftHeleAaret, &start, &slut,
                                        /*antalDec=*/2);
        if (kind == 2 || kind == 3)
            _PrepareOverFoersel_TObligation(nObl, beskatning, &start, &slut, /*antalDec=*/2);
    }
};

}  // namespace lyro::testing
