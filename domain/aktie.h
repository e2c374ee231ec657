#pragma once
// TAktie (12900): a share or investment certificate of the customer. The paper part, the
// share's own marks, a block of older values carried unchanged to the calculation library,
// the tax lines (OSkat), and what is not stored: the two persons' sale lists, the empty old
// sale record, the simulation input and the results of the last calculations.
//
// Behaviour: aktie.cpp holds the stored form, Init, Assign, SameAs, FixOwners and the list
// operations; aktie_behaviour.cpp the validation, calculation, holding sums and unit sizes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "calclib/ro2009_records.h"
#include "domain/aarligopl.h"
#include "domain/bevagelse.h"
#include "domain/enums.h"
#include "domain/results.h"
#include "domain/salgsrecold.h"
#include "domain/taxlines.h"
#include "domain/zuvedozoruz.h"

namespace lyro {

class TAktie : public TZazFielded<TAktie, TPaperOf<TBevagelseAktie, TAarligOplAktie>> {
  public:
    LYRO_BUSINESS_CLASS(TAktie, 12900)
    // Out of line: the members' initialisers make a large constructor, compiled once.
    TAktie();
    // The field ids its Validate reports; a form focuses the control bound to the id.
    struct ErrorField : TZuvedoZoruz::ErrorField {
        static constexpr std::int32_t FondsKode = kId + 1;
        static constexpr std::int32_t Noteret = kId + 3;
        // The forms' id of the main-shareholder mark, which no check reports.
        static constexpr std::int32_t Hovedaktionaer = kId + 2;
    };

    // The share's own stored fields after the paper part, in layout order.
    template <class V>
    static void Fields(V& v) {
        using T = TAktie;
        // Older layouts (oldlayout.h): below 200 the owner byte of every movement and record
        // first and the old sale record after AktDbl9; 350-659 an old share-type code in
        // AktFlag9; DanskDepot from 350.
        v(OldField<fields::CByte>(&T::oldEjer_, "Ejer", {{kEarliestVersion, 199}}));
        v(fields::Byte(&T::Noteret, "Noteret").Default(nsEjNoteret));
        v(fields::Byte(&T::Hovedaktionaer, "Hovedaktionaer").Default(asEjHovedAktionar));
        v(fields::OleDate(&T::OvDato, "OvDato").Default(0));
        v(fields::Double(&T::OvKurs, "OvKurs").Default(0));
        v(fields::Double(&T::Kurs19930519, "Kurs19930519").Default(0));
        v(fields::Double(&T::AktDbl1, "AktDbl1").Default(0));
        v(fields::Double(&T::AktDbl2, "AktDbl2").Default(0));
        v(fields::Double(&T::AktDbl3, "AktDbl3").Default(0));
        v(fields::Double(&T::AktDbl4, "AktDbl4").Default(0));
        v(fields::Double(&T::AktDbl5, "AktDbl5").Default(0));
        v(fields::Double(&T::AktDbl6, "AktDbl6").Default(0));
        v(fields::Byte(&T::AktFlag1, "AktFlag1").Default(0));
        v(fields::Byte(&T::AktFlag2, "AktFlag2").Default(0));
        v(fields::Byte(&T::AktFlag3, "AktFlag3").Default(0));
        v(fields::Byte(&T::AktFlag4, "AktFlag4").Default(0));
        v(fields::Byte(&T::AktFlag5, "AktFlag5").Default(0));
        v(fields::Byte(&T::AktFlag6, "AktFlag6").Default(0));
        v(fields::Byte(&T::AktFlag7, "AktFlag7").Default(0));
        v(fields::Byte(&T::AktFlag8, "AktFlag8").Default(0));
        v(fields::Byte(&T::AktFlag9, "AktFlag9")
              .Default(0)
              .In({{kEarliestVersion, 349}, {660, kAnyVersion}}));
        v(OldField<COldAktieType>(&T::AktFlag9, "AktFlag9", {{350, 659}}));
        v(fields::Double(&T::AktDbl7, "AktDbl7").Default(0));
        v(fields::Byte(&T::Kurs1993Fravalgt, "Kurs1993Fravalgt").Default(0));
        v(fields::Byte(&T::AltKursValgt, "AltKursValgt").Default(0));
        v(fields::Byte(&T::AktFlag10, "AktFlag10").Default(0));
        v(fields::Byte(&T::AktFlag11, "AktFlag11").Default(0));
        v(fields::Byte(&T::AktFlag12, "AktFlag12").Default(0));
        v(fields::Byte(&T::AktFlag13, "AktFlag13").Default(0));
        v(fields::Int32(&T::OvGraense, "OvGraense").Default(0));
        v(fields::Double(&T::AktDbl8, "AktDbl8").Default(0));
        v(fields::Double(&T::AktDbl9, "AktDbl9").Default(0));
        v(OldField<CTaggedAs<TSalgsRecOld>>(&T::SalgsRecOld, "SalgsRecOld",
                                            {{kEarliestVersion, 199}}));
        v(fields::Byte(&T::Investeringsbevis, "Investeringsbevis").Default(0));
        v(fields::Byte(&T::DanskDepot, "DanskDepot").Default(1).Since(350));
        // Copied by a deep Assign (stored data), never compared by SameAs.
        v(OwnedBusiness<TOSkatObj>(&T::OSkat, "OSkat").Mark(dmark::kNoSame));
    }

    // Part 0: the fields' defaults, the results cleared; part 1: the name "Aktie ", the old sale
    // record, OSkat and the two sale lists.
    void Init(TBusinessObj* owner, TInitParts parts) override;
    // The paper part and the stored fields; the simulation input and results; with Deep also
    // OSkat and the sale lists. Then FixOwners.
    void Assign(const TBusinessObj& source, bool deep, std::int32_t reserved1,
                std::int32_t reserved2) override;
    // The paper part and the stored fields but OSkat; with Deep the sale lists too.
    bool SameAs(const TBusinessObj& other, bool deep, std::int32_t reserved1,
                std::int32_t reserved2) const override;
    // The sub-objects of the field list, then the old sale record and the sale lists.
    void FixOwners() override;
    // The stored form, then the sale lists and the old sale record (never stored) made anew.
    void Load(TStrmDskObj& strm) override;

    // ---- Typed shortcuts of NewBevagelse and NewAarligOpl (the list operations: TPaperOf) ----
    std::unique_ptr<TBevagelseAktie> NewBevagelseAktie() { return NewBevagelseOf(); }
    std::unique_ptr<TAarligOplAktie> NewAarligOplAktie() { return NewAarligOplOf(); }

    // ---- Behaviour (aktie_behaviour.cpp) ----
    bool Validate(TBusinessObj* context, std::uint8_t stage, bool deep, std::int32_t reserved,
                  std::string& message, std::int32_t& errorFieldId) override;
    bool CollectWarnings(TBusinessObj* context, std::uint8_t stage, bool deep,
                         std::int32_t reserved, std::vector<std::string>& warnings) override;
    void Calculate(TBusinessObj* context, bool deep, std::int32_t suppress, std::int32_t kind,
                   double& value) override;
    void ExportOwnFields(bool captions, const TExportProc& proc, void* userData) const override;
    void DropGamleAarligOpl() override;
    bool FindNegativBeholdning(std::uint8_t ejer, double& date) const override;
    void SetNoteret(std::uint8_t value) { Noteret = value; }
    double SumAntalStyk(std::uint8_t ejer) const;
    double SumAntal(std::uint8_t ejer) const;
    double GetNominelPersonValgt();
    double GetStykStr(std::uint8_t ejer, double defaultValue, double date) const;
    bool IsStykStrLocked(std::uint8_t postType, double date) const;
    void PropagateStykStr();
    double GetUdbytteKI(std::int32_t aar, std::uint8_t ejer) const;
    double GetUdbytteAI(std::int32_t aar, std::uint8_t ejer) const;
    double GetUdbytteEjSkat(std::int32_t aar, std::uint8_t ejer) const;
    double GetUdbytteskat(std::int32_t aar, std::uint8_t ejer) const;
    // Files of versions 200-299: asks about every change of unit size that no split movement
    // explains, per owner (oldlayout_papers.cpp).
    void CheckAktieSplit();

    // ---- Sale lists (one TNySalgPerson per person) ----
    int SalgPersonCount() const { return SalgList ? SalgList->Count() : 0; }
    // nullptr past the end.
    TNySalgPerson* GetSalgPerson(int index) const;
    std::unique_ptr<TNySalgPerson> NewSalgPerson();

    // Stored.
    std::uint8_t Noteret = nsEjNoteret;
    std::uint8_t Hovedaktionaer = asEjHovedAktionar;
    double OvDato = 0;
    double OvKurs = 0;
    double Kurs19930519 = 0;
    double AktDbl1 = 0, AktDbl2 = 0, AktDbl3 = 0, AktDbl4 = 0, AktDbl5 = 0, AktDbl6 = 0;
    std::uint8_t AktFlag1 = 0, AktFlag2 = 0, AktFlag3 = 0, AktFlag4 = 0, AktFlag5 = 0, AktFlag6 = 0,
                 AktFlag7 = 0, AktFlag8 = 0;
    // A share-type code (TAktieType values).
    std::uint8_t AktFlag9 = 0;
    double AktDbl7 = 0;
    std::uint8_t Kurs1993Fravalgt = 0;
    std::uint8_t AltKursValgt = 0;
    std::uint8_t AktFlag10 = 0, AktFlag11 = 0, AktFlag12 = 0, AktFlag13 = 0;
    std::int32_t OvGraense = 0;
    double AktDbl8 = 0, AktDbl9 = 0;
    std::uint8_t Investeringsbevis = 0;
    std::uint8_t DanskDepot = 1;
    std::unique_ptr<TOSkatObj> OSkat = std::make_unique<TOSkatObj>();

    // Not stored.
    std::unique_ptr<TBusinessObjList> SalgList = std::make_unique<TBusinessObjList>();
    std::unique_ptr<TSalgsRecOld> SalgsRecOld;
    TDekSimulation Simulation{};
    TDekStatusAktieOutput Status{};
    double AaretsUdbytte = 0;
    TDekOvsKursOvsNomNoteOutput Oversigt{};
    TDekRegnskabNoteROOutput RegnskabNote{};
    template <class V>
    static void Unlisted(V& v) {
        TZuvedoZoruz::Unlisted(v);
        v(&TAktie::SalgList, "SalgList");
        v(&TAktie::Simulation, "Simulation");
        v(&TAktie::Status, "Status");
        v(&TAktie::AaretsUdbytte, "AaretsUdbytte");
        v(&TAktie::Oversigt, "Oversigt");
        v(&TAktie::RegnskabNote, "RegnskabNote");
    }

  protected:
    // A share movement's Antal.
    double HoldingOf(const TBevagelse& movement) const override;
    bool NegativSearchIsRunningHolding() const override { return true; }

  private:
    // What older layouts leave to do once the share is read (oldlayout_papers.cpp).
    void FinishOldLayout(const TStrmDskObj& strm);
    // Files below 200: the owner of every movement and annual record.
    std::uint8_t oldEjer_ = 0;
};

LYRO_ZAZ_FIELDED_EXTERN(TAktie);

}  // namespace lyro
