#pragma once
// TObligation (13000): a bond of the customer (or an investment certificate holding only
// bonds). The paper part, the bond's terms and marks, three transition prices, the tax lines
// (OSkat), and what is not stored: the two persons' sale lists, the empty old sale record and
// the results of the last calculations.
//
// Behaviour: obligation.cpp holds the stored form, Init, Assign, SameAs, FixOwners and the
// list operations; obligation_behaviour.cpp the validation, calculation, holding sums and
// accrued interest.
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

class TObligation
    : public TZazFielded<TObligation, TPaperOf<TBevagelseObligation, TAarligOplObligation>> {
  public:
    LYRO_BUSINESS_CLASS(TObligation, 13000)
    // Out of line: the members' initialisers make a large constructor, compiled once.
    TObligation();
    // The field ids its Validate reports; a form focuses the control bound to the id.
    struct ErrorField : TZuvedoZoruz::ErrorField {
        static constexpr std::int32_t Terminsdato = kId + 1;
        static constexpr std::int32_t FondsKode = kId + 5;
        // The forms' ids of the historical prices, which no check reports.
        static constexpr std::int32_t K311290 = kId + 2;
        static constexpr std::int32_t K160692 = kId + 3;
        static constexpr std::int32_t K311297 = kId + 4;
    };

    // The bond's own stored fields after the paper part, in layout order.
    template <class V>
    static void Fields(V& v) {
        using T = TObligation;
        // Older layouts (oldlayout.h): below 200 the owner byte of every movement and record
        // first; VPRegistreret 450-499 and from 510.
        v(OldField<fields::CByte>(&T::oldEjer_, "Ejer", {{kEarliestVersion, 199}}));
        v(fields::Double(&T::RenteSats, "RenteSats").Default(0));
        v(fields::Byte(&T::Tilskriv, "Tilskriv").Default(tsAarlig));
        v(fields::Byte(&T::MindstRente, "MindstRente").Default(1));
        v(fields::Byte(&T::LaanMidler, "LaanMidler").Default(0));
        v(fields::Byte(&T::VedlNaering, "VedlNaering").Default(0));
        v(fields::Byte(&T::DanskDepot, "DanskDepot").Default(1));
        v(fields::Byte(&T::Investeringsbevis, "Investeringsbevis").Default(0));
        v(fields::Double(&T::K311297, "K311297").Default(0));
        v(fields::Byte(&T::BenytKurs, "BenytKurs").Default(0));
        v(fields::Byte(&T::VPRegistreret, "VPRegistreret")
              .Default(1)
              .In({{450, 499}, {510, kAnyVersion}}));
        v(fields::Double(&T::K160692, "K160692").Default(0));
        v(fields::Double(&T::K311290, "K311290").Default(0));
        v(fields::OleDate(&T::Terminsdato, "Terminsdato").Default(0));
        // Copied by a deep Assign (stored data), never compared by SameAs.
        v(OwnedBusiness<TOSkatObj>(&T::OSkat, "OSkat").Mark(dmark::kNoSame));
    }

    // Part 0: the fields' defaults, the results cleared; part 1: the name "Obligation ", the old
    // sale record, OSkat and the two sale lists.
    void Init(TBusinessObj* owner, TInitParts parts) override;
    // The paper part and the stored fields; the results; with Deep also OSkat and the sale
    // lists. Then FixOwners.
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
    std::unique_ptr<TBevagelseObligation> NewBevagelseObligation() { return NewBevagelseOf(); }
    std::unique_ptr<TAarligOplObligation> NewAarligOplObligation() { return NewAarligOplOf(); }

    // ---- Behaviour (obligation_behaviour.cpp) ----
    bool Validate(TBusinessObj* context, std::uint8_t stage, bool deep, std::int32_t reserved,
                  std::string& message, std::int32_t& errorFieldId) override;
    bool CollectWarnings(TBusinessObj* context, std::uint8_t stage, bool deep,
                         std::int32_t reserved, std::vector<std::string>& warnings) override;
    void Calculate(TBusinessObj* context, bool deep, std::int32_t suppress, std::int32_t kind,
                   double& value) override;
    void ExportOwnFields(bool captions, const TExportProc& proc, void* userData) const override;
    bool FindNegativBeholdning(std::uint8_t ejer, double& date) const override;
    double GetNominelPersonValgt();
    double GetUdbytteKI(std::int32_t aar) const;
    double GetUdbytteEjSkat(std::int32_t aar) const;
    double BeregnHandelsrente(double nominel, double valoerdato) const;
    // The dates the accrued interest reads are there: the value date (from the first day the
    // calculation handles) and the bond's term date. Without them no interest is computed.
    bool HasInterestDates(double valoerdato) const;
    // Every movement not entered by hand gets its accrued interest; without the dates it reads
    // (HasInterestDates) a movement keeps the interest it has.
    void OpdaterHandelsrenter();

    // ---- Sale lists (one TNySalgPerson per person) ----
    int SalgPersonCount() const { return SalgList ? SalgList->Count() : 0; }
    // nullptr past the end.
    TNySalgPerson* GetSalgPerson(int index) const;
    std::unique_ptr<TNySalgPerson> NewSalgPerson();

    // Stored.
    double RenteSats = 0;
    std::uint8_t Tilskriv = tsAarlig;
    std::uint8_t MindstRente = 1;
    std::uint8_t LaanMidler = 0;
    std::uint8_t VedlNaering = 0;
    std::uint8_t DanskDepot = 1;
    std::uint8_t Investeringsbevis = 0;
    double K311297 = 0;
    std::uint8_t BenytKurs = 0;
    std::uint8_t VPRegistreret = 1;
    double K160692 = 0;
    double K311290 = 0;
    double Terminsdato = 0;
    std::unique_ptr<TOSkatObj> OSkat = std::make_unique<TOSkatObj>();

    // Not stored.
    std::unique_ptr<TBusinessObjList> SalgList = std::make_unique<TBusinessObjList>();
    std::unique_ptr<TSalgsRecOld> SalgsRecOld;
    TDekStatusOblOutput Status{};
    double AaretsRente = 0;
    TDekOvsKursOvsNomNoteOutput Oversigt{};
    TDekRegnskabNoteROOutput RegnskabNote{};
    template <class V>
    static void Unlisted(V& v) {
        TZuvedoZoruz::Unlisted(v);
        v(&TObligation::SalgList, "SalgList");
        v(&TObligation::SalgsRecOld, "SalgsRecOld");
        v(&TObligation::Status, "Status");
        v(&TObligation::AaretsRente, "AaretsRente");
        v(&TObligation::Oversigt, "Oversigt");
        v(&TObligation::RegnskabNote, "RegnskabNote");
    }

  protected:
    // A bond movement's nominal amount.
    double HoldingOf(const TBevagelse& movement) const override;

  private:
    // What older layouts leave to do once the bond is read (oldlayout_papers.cpp).
    void FinishOldLayout(const TStrmDskObj& strm);
    // Files below 200: the owner of every movement and annual record.
    std::uint8_t oldEjer_ = 0;
};

LYRO_ZAZ_FIELDED_EXTERN(TObligation);

}  // namespace lyro
