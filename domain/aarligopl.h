#pragma once
// The annual records of a paper: TAarligOpl (13800) the year and owner, TAarligOplAktie
// (13900) the year-end price and dividends of a share, TAarligOplObligation (14000) the price,
// interest and index of a bond. The paper owns them and keeps them sorted by year.
#include <cstdint>
#include <memory>
#include <string>

#include "domain/exportrow.h"
#include "domain/valuta.h"
#include "domain/zazbasis.h"

namespace lyro {

class TZuvedoZoruz;

// The Reserved value the report selection validates with before printing: only then do the
// annual records check their prices.
inline constexpr std::int32_t kValidateBeforePrint = 9;

class TAarligOpl : public TZazFielded<TAarligOpl> {
  public:
    LYRO_BUSINESS_CLASS(TAarligOpl, 13800)
    // The field ids its Validate reports; a form focuses the control bound to the id.
    struct ErrorField {
        static constexpr std::int32_t Kurs = kId + 2;
        static constexpr std::int32_t Dato = kId + 3;
    };
    template <class V>
    static void Fields(V& v) {
        v(fields::Int32(&TAarligOpl::Aar, "Aar").Default(0));
        v(fields::Byte(&TAarligOpl::Ejer, "Ejer").Default(0).Since(200));
    }
    // Part 0: the fields' defaults; part 1: the name "Årlige oplysninger ".
    void Init(TBusinessObj* owner, TInitParts parts) override;

    // The subclass's own columns; EAbstractError here.
    virtual void ExportOwnFields(bool captions, const TExportProc& proc, void* userData) const;
    // Adds 1 to Aar in the subclasses; EAbstractError here.
    virtual void AddOneYear();
    // The year-end price of the subclasses; 0 here.
    virtual double GetKurs() const { return 0; }

    // The paper's code and name, Aar and the owner, then ExportOwnFields.
    void ExportFields(bool captions, const TExportProc& proc, void* userData) const;
    // The paper that owns the record; nullptr when the owner is none.
    TZuvedoZoruz* GetPapir() const;

    std::int32_t Aar = 0;
    std::uint8_t Ejer = 0;
};

class TAarligOplAktie : public TZazFielded<TAarligOplAktie, TAarligOpl> {
  public:
    LYRO_BUSINESS_CLASS(TAarligOplAktie, 13900)
    template <class V>
    static void Fields(V& v) {
        using T = TAarligOplAktie;
        v(fields::OleDate(&T::Dato, "Dato").Default(0));
        v(fields::Double(&T::Kurs, "Kurs").Default(0));
        v(fields::Double(&T::UdbytteKI, "UdbytteKI").Default(0));
        // Older layouts (oldlayout.h): the 25% parts from 350, the 5% mark from 630.
        v(fields::Double(&T::UdbytteAI, "UdbytteAI").Default(0).Since(200));
        v(fields::Double(&T::UdbytteEjSkat, "UdbytteEjSkat").Default(0).Since(200));
        v(OwnedBusiness<TValuta>(&T::Valuta, "Valuta").Since(200));
        v(fields::Double(&T::UdbytteSkat, "UdbytteSkat").Default(0));
        v(fields::Double(&T::UdbytteKI25, "UdbytteKI25").Default(0).Since(350));
        v(fields::Double(&T::UdbytteAI25, "UdbytteAI25").Default(0).Since(350));
        v(fields::Double(&T::Udbytteskat25, "Udbytteskat25").Default(0).Since(350));
        v(fields::Double(&T::UdbytteEjSkat25, "UdbytteEjSkat25").Default(0).Since(350));
        v(fields::Byte(&T::EjerskabOver5Pct, "EjerskabOver5Pct").Default(0).Since(630));
    }
    // Below 200 a new currency (oldlayout_papers.cpp).
    void Load(TStrmDskObj& strm) override;
    // Part 0: the fields' defaults; part 1: a new currency.
    void Init(TBusinessObj* owner, TInitParts parts) override;
    // Only before printing (Reserved 9), for a record before 2009 of a paper with movements:
    // the price, then the date.
    bool Validate(TBusinessObj* context, std::uint8_t stage, bool deep, std::int32_t reserved,
                  std::string& message, std::int32_t& errorFieldId) override;
    // The 25% parts only for the years 2000 and 2001, else four empty texts.
    void ExportOwnFields(bool captions, const TExportProc& proc, void* userData) const override;
    void AddOneYear() override { ++Aar; }
    double GetKurs() const override { return Kurs; }

    double Dato = 0;
    double Kurs = 0;
    double UdbytteKI = 0;
    double UdbytteAI = 0;
    double UdbytteEjSkat = 0;
    std::unique_ptr<TValuta> Valuta = std::make_unique<TValuta>();
    double UdbytteSkat = 0;
    double UdbytteKI25 = 0;
    double UdbytteAI25 = 0;
    double Udbytteskat25 = 0;
    double UdbytteEjSkat25 = 0;
    std::uint8_t EjerskabOver5Pct = 0;
};

class TAarligOplObligation : public TZazFielded<TAarligOplObligation, TAarligOpl> {
  public:
    LYRO_BUSINESS_CLASS(TAarligOplObligation, 14000)
    template <class V>
    static void Fields(V& v) {
        using T = TAarligOplObligation;
        v(fields::OleDate(&T::Dato, "Dato").Default(0));
        v(fields::Double(&T::Kurs, "Kurs").Default(0));
        v(fields::Double(&T::Rente, "Rente").Default(0));
        // Older layouts (oldlayout.h): below 200 three doubles, the untaxed dividend from
        // 220, the 25% parts and the fifth double from 350.
        v(fields::Double(&T::UdbytteKI, "UdbytteKI").Default(0).Since(200));
        v(fields::Double(&T::Indeks, "Indeks").Default(100).Since(200));
        v(fields::Double(&T::UdbytteEjSk, "UdbytteEjSk").Default(0).Since(220));
        v(fields::Double(&T::UdbytteKI25, "UdbytteKI25").Default(0).Since(350));
        v(fields::Double(&T::UdbytteSkat25, "UdbytteSkat25").Default(0).Since(350));
        v(fields::Double(&T::ReservDbl, "ReservDbl").Default(0).Since(350));
        v(OwnedBusiness<TValuta>(&T::Valuta, "Valuta").Since(200));
    }
    // Below 200 a new currency (oldlayout_papers.cpp).
    void Load(TStrmDskObj& strm) override;
    // Part 0: the fields' defaults; part 1: a new currency.
    void Init(TBusinessObj* owner, TInitParts parts) override;
    // Only before printing (Reserved 9), for a record before 2009: the price.
    bool Validate(TBusinessObj* context, std::uint8_t stage, bool deep, std::int32_t reserved,
                  std::string& message, std::int32_t& errorFieldId) override;
    void ExportOwnFields(bool captions, const TExportProc& proc, void* userData) const override;
    void AddOneYear() override { ++Aar; }
    double GetKurs() const override { return Kurs; }

    double Dato = 0;
    double Kurs = 0;
    double Rente = 0;
    double UdbytteKI = 0;
    double Indeks = 100;
    double UdbytteEjSk = 0;
    double UdbytteKI25 = 0;
    double UdbytteSkat25 = 0;
    // Kept unchanged.
    double ReservDbl = 0;
    std::unique_ptr<TValuta> Valuta = std::make_unique<TValuta>();
};

LYRO_ZAZ_FIELDED_EXTERN(TAarligOpl);
LYRO_ZAZ_FIELDED_EXTERN(TAarligOplAktie);
LYRO_ZAZ_FIELDED_EXTERN(TAarligOplObligation);

}  // namespace lyro
