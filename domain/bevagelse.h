#pragma once
// The movements of a paper: TBevagelse (13200) holds what every movement has, TBevagelseAktie
// (13300) a share movement, TBevagelseObligation (13400) a bond movement. A movement belongs to
// one person (Ejer 0 person 1, 1 person 2); amounts are signed, disposals negative. Its paper
// (a TZuvedoZoruz) owns it and keeps the movements in date order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "domain/enums.h"
#include "domain/exportrow.h"
#include "domain/groupcheck.h"
#include "domain/valuta.h"
#include "domain/zazbasis.h"

namespace lyro {

class TZuvedoZoruz;

class TBevagelse : public TZazFielded<TBevagelse> {
  public:
    LYRO_BUSINESS_CLASS(TBevagelse, 13200)
    // The field ids its Validate reports; a form focuses the control bound to the id.
    struct ErrorField {
        static constexpr std::int32_t Dato = kId + 1;
        static constexpr std::int32_t Beloeb = kId + 2;
        static constexpr std::int32_t Omkostninger = kId + 3;
        static constexpr std::int32_t PostType = kId + 4;
    };
    template <class V>
    static void Fields(V& v) {
        using T = TBevagelse;
        // Older layouts (oldlayout.h): no voucher below 350, no owner below 200; between 350
        // and 459 and 500-524 the subclass reads or derives the type.
        v(fields::TaggedLongStr(&T::Bilagnr, "Bilagnr").Default("0").Since(350));
        v(fields::Double(&T::NominelBelob, "NominelBelob").Default(0));
        v(fields::OleDate(&T::Dato, "Dato").Default(0));
        v(fields::Double(&T::Omkostninger, "Omkostninger").Default(0));
        v(fields::Double(&T::Kurs, "Kurs").Default(0));
        v(fields::Byte(&T::Ejer, "Ejer").Default(0).Since(200));
        v(fields::Byte(&T::PostType, "PostType").In({{460, 499}, {525, kAnyVersion}}));
    }
    // The layout of the file version being read (oldlayout_papers.cpp).
    void Load(TStrmDskObj& strm) override;
    // Part 0: the fields' defaults, the transient marks cleared.
    void Init(TBusinessObj* owner, TInitParts parts) override;
    // Stage 0: the date; stage 1: its relations to the paper's other movements; then the
    // subclass's rules of the stage. The first failing rule gives the message and the field
    // id; never raises.
    bool Validate(TBusinessObj* context, std::uint8_t stage, bool deep, std::int32_t reserved,
                  std::string& message, std::int32_t& errorFieldId) override;
    // The checks of Validate for several stages in one call: outcomes[i] gets what Validate of
    // stages[i] leaves in the message and the field id. The outcomes come in empty.
    void ValidateStages(const std::uint8_t* stages, int count, TStageOutcome* outcomes) {
        CheckStages(stages, count, GetPapir(), outcomes);
    }
    // As ValidateStages, for a paper that walks its movements: papir is the paper, which
    // stands for GetPapir() where it owns the movement.
    // (Defined in zuvedozoruz.h.)
    void ValidateStagesIn(const TZuvedoZoruz* papir, const std::uint8_t* stages, int count,
                          TStageOutcome* outcomes);

    virtual double GetNominel() const { return NominelBelob; }
    virtual double GetOmkostninger() const { return Omkostninger; }
    // The subclass's own spreadsheet columns; EAbstractError here.
    virtual void ExportOwnFields(bool captions, const TExportProc& proc, void* userData) const;
    // Moves Dato one year on.
    virtual void AddOneYear();

    // True for person 2 (both) or the owner; an owner outside 0 and 1 raises the person
    // conversion error.
    bool IsForPerson(std::uint8_t person) const;
    // The paper's columns, the movement's common columns, then ExportOwnFields.
    void ExportFields(bool captions, const TExportProc& proc, void* userData) const;
    // The paper that owns the movement; nullptr when the owner is none.
    TZuvedoZoruz* GetPapir() const;

    // The members lie in the order that puts what the checks and the transfer to the library
    // read of every movement together, at the end, where a subclass's own follow: a walk over
    // a large customer's movements reads fewer of each one's cache lines.
    // Stored.
    std::string Bilagnr = "0";
    double NominelBelob = 0;
    double Dato = 0;
    double Omkostninger = 0;
    double Kurs = 0;
    // Not stored: the date the editing dialog loaded (0 for a new movement).
    double DatoFoerRet = 0;
    // Stored.
    std::uint8_t Ejer = 0;
    std::uint8_t PostType = 0;
    // Not stored: in its paper's list (set by the paper); the owner the editing dialog loaded.
    std::uint8_t IPapir = 0;
    std::uint8_t EjerFoerRet = 0;
    template <class V>
    static void Unlisted(V& v) {
        TZazBasis::Unlisted(v);
        v(&TBevagelse::DatoFoerRet, "DatoFoerRet");
        v(&TBevagelse::IPapir, "IPapir");
        v(&TBevagelse::EjerFoerRet, "EjerFoerRet");
    }

  protected:
    // What the stage-1 rules read of the owner's first movement in the paper: the movement
    // (nullptr when none) and its date (GetFoersteDato).
    struct FirstOfOwner {
        const TBevagelse* Movement = nullptr;
        double Dato = 0;
    };
    // The rules of each stage (ValidateStages) with the movement's paper (nullptr when none):
    // the common rules here, a subclass's own after them where they passed.
    virtual void CheckStages(const std::uint8_t* stages, int count, const TZuvedoZoruz* papir,
                             TStageOutcome* outcomes);
    // For each stage the common rules, then own(stage, first, message, errorFieldId) where they
    // passed; first is read once, for stage 1 with a paper.
    template <class Own>
    void CheckEachStage(const std::uint8_t* stages, int count, const TZuvedoZoruz* papir,
                        TStageOutcome* outcomes, Own&& own) {
        FirstOfOwner first;
        bool firstRead = false;
        for (int i = 0; i < count; ++i) {
            std::string& message = outcomes[i].Message;
            std::int32_t& errorFieldId = outcomes[i].ErrorFieldId;
            if (stages[i] == 0) {
                CheckDato(papir, message, errorFieldId);
            } else if (stages[i] == 1) {
                if (papir != nullptr && !firstRead) {
                    first = ReadFirstOfOwner(*papir);
                    firstRead = true;
                }
                CheckAgainstPapir(papir, first, message, errorFieldId);
            }
            if (message.empty()) own(stages[i], first, message, errorFieldId);
        }
    }

  private:
    FirstOfOwner ReadFirstOfOwner(const TZuvedoZoruz& papir) const;
    // Stage 0: the date; stage 1: the movement against the paper's other movements.
    void CheckDato(const TZuvedoZoruz* papir, std::string& message, std::int32_t& errorFieldId);
    void CheckAgainstPapir(const TZuvedoZoruz* papir, const FirstOfOwner& first,
                           std::string& message, std::int32_t& errorFieldId);
};

class TBevagelseAktie : public TZazFielded<TBevagelseAktie, TBevagelse> {
  public:
    LYRO_BUSINESS_CLASS(TBevagelseAktie, 13300)
    // The field ids its Validate reports; a form focuses the control bound to the id.
    struct ErrorField : TBevagelse::ErrorField {
        static constexpr std::int32_t Aktietype = kId + 1;
        // The forms' id of the price, which no check reports.
        static constexpr std::int32_t Kurs = kId + 2;
        static constexpr std::int32_t Antal = kId + 3;
        static constexpr std::int32_t Stykstoerrelse = kId + 4;
    };
    template <class V>
    static void Fields(V& v) {
        using T = TBevagelseAktie;
        // Older layouts (oldlayout.h): an old share-type code 460-499 and 525-659; a count
        // as int32 from 200 to 359 and 400-409; the type byte here 350-459 and 500-524.
        v(fields::Byte(&T::Aktietype, "Aktietype")
              .Default(aktAktie)
              .In({{kEarliestVersion, 459}, {500, 524}, {660, kAnyVersion}}));
        v(OldField<COldAktieType>(&T::Aktietype, "Aktietype", {{460, 499}, {525, 659}}));
        v(fields::OleDate(&T::DatoKopi, "DatoKopi").Default(0));
        v(fields::Double(&T::NominelKopi, "NominelKopi").Default(0));
        v(fields::Double(&T::KursKopi, "KursKopi").Default(0));
        v(fields::Byte(&T::Hovedaktionaer, "Hovedaktionaer").Default(asEjHovedAktionar));
        v(fields::Double(&T::AntalStyk, "AntalStyk")
              .Default(0)
              .In({{360, 399}, {410, kAnyVersion}}));
        v(OldField<CInt32Double>(&T::AntalStyk, "AntalStyk", {{200, 359}, {400, 409}}));
        v(fields::Double(&T::Antal, "Antal").Default(0).Mark(dmark::SameRounded(2)).Since(350));
        v(OldField<fields::CByte>(&T::PostType, "PostType", {{350, 459}, {500, 524}}));
        v(OwnedBusiness<TValuta>(&T::Valuta, "Valuta").Since(200));
        v(fields::Double(&T::Stykstoerrelse, "Stykstoerrelse").Default(100).Since(200));
    }
    // The layout of the file version being read and what older layouts leave to derive; the
    // counts rounded to 2 decimals (oldlayout_papers.cpp).
    void Load(TStrmDskObj& strm) override;
    // Part 0: the fields' defaults and PostType a purchase; part 1: a new currency.
    void Init(TBusinessObj* owner, TInitParts parts) override;
    // Stage 1: "Kurs er ikke indtastet." for a price of 0 but on bonus shares and rights.
    bool CollectWarnings(TBusinessObj* context, std::uint8_t stage, bool deep,
                         std::int32_t reserved, std::vector<std::string>& warnings) override;
    void ExportOwnFields(bool captions, const TExportProc& proc, void* userData) const override;
    // A purchase stays where it is when the owner's latest movement of the paper is marked
    // as a main shareholder's.
    void AddOneYear() override;

    void SetAntal(double value) { Antal = value; }

    // What the checks and the transfer read first, beside the movement's own (see TBevagelse).
    std::uint8_t Aktietype = aktAktie;
    std::uint8_t Hovedaktionaer = asEjHovedAktionar;
    double Antal = 0;
    double AntalStyk = 0;
    double Stykstoerrelse = 100;
    std::unique_ptr<TValuta> Valuta = std::make_unique<TValuta>();
    double DatoKopi = 0;
    double NominelKopi = 0;
    double KursKopi = 0;

  protected:
    // Stage 0: the count, the unit size and the type; stage 1: the running holding and the
    // types a holding may begin with.
    void CheckStages(const std::uint8_t* stages, int count, const TZuvedoZoruz* papir,
                     TStageOutcome* outcomes) override;

  private:
    void CheckAktieFields(std::string& message, std::int32_t& errorFieldId) const;
    void CheckAktieHolding(const TZuvedoZoruz& papir, const FirstOfOwner& first,
                           std::string& message, std::int32_t& errorFieldId) const;
};

class TBevagelseObligation : public TZazFielded<TBevagelseObligation, TBevagelse> {
  public:
    LYRO_BUSINESS_CLASS(TBevagelseObligation, 13400)
    // The field ids its Validate reports; a form focuses the control bound to the id.
    struct ErrorField : TBevagelse::ErrorField {
        static constexpr std::int32_t Kurs = kId + 2;
        static constexpr std::int32_t Valoerdato = kId + 3;
        static constexpr std::int32_t Indeks = kId + 4;
    };
    template <class V>
    static void Fields(V& v) {
        using T = TBevagelseObligation;
        // Older layouts (oldlayout.h): the manual mark from 680, below 200 two doubles only.
        v(fields::Double(&T::Handelsrente, "Handelsrente").Default(0));
        v(fields::Byte(&T::HandelsrenteManuel, "HandelsrenteManuel").Default(0).Since(680));
        v(fields::OleDate(&T::Valoerdato, "Valoerdato").Default(0));
        v(fields::Double(&T::ReservDbl1, "ReservDbl1").Default(0));
        v(fields::Double(&T::ReservDbl2, "ReservDbl2").Default(0));
        v(fields::Double(&T::ReservDbl3, "ReservDbl3").Default(0).Since(200));
        v(OwnedBusiness<TValuta>(&T::Valuta, "Valuta").Since(200));
        v(fields::Double(&T::Indeks, "Indeks").Default(100).Mark(dmark::kNoSame).Since(200));
    }
    // The layout of the file version being read and the type older layouts derive from the
    // third double (oldlayout_papers.cpp).
    void Load(TStrmDskObj& strm) override;
    // Part 0: the fields' defaults; part 1: a new currency.
    void Init(TBusinessObj* owner, TInitParts parts) override;
    // Stage 1: a value date more than 10 days after the trade date.
    bool CollectWarnings(TBusinessObj* context, std::uint8_t stage, bool deep,
                         std::int32_t reserved, std::vector<std::string>& warnings) override;
    void ExportOwnFields(bool captions, const TExportProc& proc, void* userData) const override;
    // Also moves Valoerdato.
    void AddOneYear() override;

    // What the checks and the transfer read first, beside the movement's own (see TBevagelse).
    std::uint8_t HandelsrenteManuel = 0;
    double Handelsrente = 0;
    double Valoerdato = 0;
    double Indeks = 100;
    std::unique_ptr<TValuta> Valuta = std::make_unique<TValuta>();
    // Older amounts, kept unchanged; the third gives the movement type of older files.
    double ReservDbl1 = 0, ReservDbl2 = 0, ReservDbl3 = 0;

  protected:
    // Stage 0: the amount, the value date and the index; stage 1: the running holding and the
    // price.
    void CheckStages(const std::uint8_t* stages, int count, const TZuvedoZoruz* papir,
                     TStageOutcome* outcomes) override;

  private:
    void CheckObligation(std::uint8_t stage, const TZuvedoZoruz* papir, std::string& message,
                         std::int32_t& errorFieldId) const;
};

LYRO_ZAZ_FIELDED_EXTERN(TBevagelse);
LYRO_ZAZ_FIELDED_EXTERN(TBevagelseAktie);
LYRO_ZAZ_FIELDED_EXTERN(TBevagelseObligation);

}  // namespace lyro
