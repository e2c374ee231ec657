#pragma once
// TZuvedoZoruz (12800): the common part of the customer's papers, TAktie (shares) and
// TObligation (bonds). It holds the paper's name, code, kind, default currency, subgroup,
// principles and income period, and owns three lists: the movements (sorted by date and
// time), the annual records (sorted by year) and the modified year-end prices (sorted by
// date). It offers the list operations the holding tables, the calculation bridge and the
// reports use, the running-holding check of the movement validation and a spreadsheet row.
//
// The base class itself is loadable but never a paper of its own: its movement and annual
// operations that need a concrete class do nothing (or give nullptr), and its abstract ones
// raise EAbstractError.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "domain/aarligopl.h"
#include "domain/asclass.h"
#include "domain/bevagelse.h"
#include "domain/enums.h"
#include "domain/exportrow.h"
#include "domain/groupcheck.h"
#include "domain/undergruppe.h"
#include "domain/valuta.h"
#include "domain/zazbasis.h"

namespace lyro {

class MovementScan;

// Movement, annual-record and modified-price orders: -1, 0 or 1.
int CompareBevagelseDato(const TBusinessObj& a, const TBusinessObj& b);
int CompareAarligOplAar(const TBusinessObj& a, const TBusinessObj& b);
int CompareModifKursDato(const TBusinessObj& a, const TBusinessObj& b);

class TZuvedoZoruz : public TZazFielded<TZuvedoZoruz> {
  public:
    LYRO_BUSINESS_CLASS(TZuvedoZoruz, 12800)
    // Out of line: the members' initialisers make a large constructor, compiled once.
    TZuvedoZoruz();
    // The field ids its Validate reports; a form focuses the control bound to the id.
    struct ErrorField {
        // The code field of the share form, which a missing code reports for every kind.
        static constexpr std::int32_t FondsKode = 12901;
        static constexpr std::int32_t FraDato = kId + 3;
        // The asset-type field of the old asset form.
        static constexpr std::int32_t AnlagAktivType = 13103;
    };

    // The stored form of file version 680, in layout order.
    template <class V>
    static void Fields(V& v) {
        using T = TZuvedoZoruz;
        // Assign copies and SameAs compares the trimmed name by hand.
        v(fields::TaggedLongStr(&T::Navn, "Navn")
              .Default("")
              .Mark(dmark::kNoAssign | dmark::kNoSame));
        v(fields::Byte(&T::AnlagAktivType, "AnlagAktivType").Default(atNoType));
        // Older layouts (oldlayout.h): below 200 an old paper number in place of the code.
        v(fields::TaggedLongStr(&T::FondsKode, "FondsKode").Default("").Since(200));
        v(OldField<COldIsin>(&T::FondsKode, "FondsKode", {{kEarliestVersion, 199}}));
        v(OwnedBusiness<TValuta>(&T::DefaultValuta, "DefaultValuta")
              .In({{450, 499}, {510, kAnyVersion}}));
        v(fields::Byte(&T::Genberegnes, "Genberegnes")
              .Default(1)
              .In({{460, 499}, {525, kAnyVersion}}));
        v(fields::Int32(&T::UndergruppeId, "UndergruppeId")
              .Default(0)
              .In({{360, 399}, {410, kAnyVersion}}));
        v(fields::Byte(&T::BeregningsPrincipP1, "BeregningsPrincipP1").Default(0).Since(680));
        v(fields::Byte(&T::BeregningsPrincipP2, "BeregningsPrincipP2").Default(0).Since(680));
        v(fields::Int32(&T::IndkomstAarP1, "IndkomstAarP1").Default(0).Since(680));
        v(fields::Int32(&T::IndkomstAarP2, "IndkomstAarP2").Default(0).Since(680));
        v(fields::OleDate(&T::FraDato, "FraDato").Default(0).Since(680));
        v(fields::OleDate(&T::TilDato, "TilDato").Default(0).Since(680));
        v(OwnedListField(&T::BevagelseList, "BevagelseList"));
        v(OwnedListField(&T::AarligOplList, "AarligOplList"));
        v(OwnedListField(&T::ModifKursList, "ModifKursList").Since(680));
    }

    // Part 0: the fields' defaults, the expand state cleared;
    // part 1: a new currency and the three lists.
    void Init(TBusinessObj* owner, TInitParts parts) override;
    // The plain fields (the name trimmed) and the expand state; with Deep the lists and the
    // currency. Then FixOwners and the movements' in-the-paper mark.
    void Assign(const TBusinessObj& source, bool deep, std::int32_t reserved1,
                std::int32_t reserved2) override;
    // The trimmed names and the plain fields; with Deep then the lists and the currency.
    bool SameAs(const TBusinessObj& other, bool deep, std::int32_t reserved1,
                std::int32_t reserved2) const override;
    // Stage 0: the code and the income period; stage 1: the kind. With Deep then the lists
    // (movements, annual records, prices), their items' names in front only under "/test".
    bool Validate(TBusinessObj* context, std::uint8_t stage, bool deep, std::int32_t reserved,
                  std::string& message, std::int32_t& errorFieldId) override;
    // With Deep each list's Calculate into its own result.
    void Calculate(TBusinessObj* context, bool deep, std::int32_t suppress, std::int32_t kind,
                   double& value) override;
    // The customer a Calculate is for: the context's customer (the customer calculates its
    // papers with itself as the context), else the paper's own; nullptr when neither has one.
    TKunde* CalculationKunde(TBusinessObj* context);
    // Sorts the three lists first.
    void Store(TStrmDskObj& strm) override;
    // The layout of the file version being read; a layout without the default currency takes
    // a new one with the code of the first movement (oldlayout_papers.cpp).
    void Load(TStrmDskObj& strm) override;
    // Sorts the movements and the annual records, sets the owners and the in-the-paper marks.
    void AfterLoad() override;

    // ---- Movements (the share and bond classes give their own kinds) ----
    // The movement at the index of the whole list; EFRRException "Index out of bounds. ..."
    // at or past the count.
    virtual TBevagelse* GetBevagelse(int index) const;
    // A new initialised movement owned by the paper, not in the list; nullptr here.
    virtual std::unique_ptr<TBevagelse> NewBevagelse();
    // Appends, re-sorts by date and marks it in the paper; the movement. Here nothing is
    // added (the movement is freed) and the result is nullptr.
    virtual TBevagelse* AddBevagelse(std::unique_ptr<TBevagelse> movement);
    // Removes the movement from the list and frees it; nothing here.
    virtual void DeleteBevagelse(const TBevagelse* movement);
    // Appends references to the movements of the income year, in list order; nothing here.
    // A nullptr list raises EFRRException.
    virtual void CollectAaretsBevagelser(TBusinessObjList* list) const;
    // Would a movement of owner, amount and date make the owner's running holding negative?
    // date and person tell where. The owner before editing is accepted and not used.
    virtual bool CheckNegativBeholdning(std::uint8_t ejerFoerRet, std::uint8_t ejer,
                                        double& reportedDate, std::int32_t& reportedPerson,
                                        double amount, double date, double dateFoerRet) const;
    // The first date at which the owner's running holding turns negative; EAbstractError here.
    virtual bool FindNegativBeholdning(std::uint8_t ejer, double& date) const;
    // 2: all movements; 0 or 1: that person's; another value raises the person error.
    int BevagelseCount(std::uint8_t person) const {
        return person == 2 ? BevagelseList->Count() : BevagelseCountOf(person);
    }
    int BevagelseCountForPerson(std::uint8_t ejer) const;
    int BevagelseCountPaaDato(std::uint8_t ejer, double date) const;
    void SortBevagelser();
    // The index-th movement of the owner; EFRRException "Index out of bounds på bevægelser
    // for <person>. ..." when there is none.
    TBevagelse* GetBevagelseForPerson(std::uint8_t ejer, int index) const;
    // The owner's first movement at exactly that date and time; nullptr when none.
    TBevagelse* FindBevagelse(std::uint8_t ejer, double date) const;
    bool HasSalg(std::uint8_t ejer) const;
    // The owner's earliest movement date; 31-12-2100 when none (and for a paper of no kind).
    double GetFoersteDato(std::uint8_t ejer) const;
    // The owner's earliest movement (the first of equal dates); nullptr when none.
    TBevagelse* GetFoersteBevagelse(std::uint8_t ejer) const;
    // The owner's latest movement (the first of equal dates); nullptr when none or for a
    // paper of no kind.
    TBevagelse* GetSidsteBevagelse(std::uint8_t ejer) const;
    // Its date; 29-12-1899 when none.
    double GetSidsteDato(std::uint8_t ejer) const;
    // The first income year of the paper, from both persons' first movements and the
    // customer's period start.
    int GetFoersteAar() const;
    // Year of the first / last movement in list order; 2009 when none.
    int GetFoersteBevagelsesAar() const;
    int GetSidsteBevagelsesAar() const;
    // Sum of the owner's nominal amounts.
    double GetNominel(std::uint8_t ejer) const;
    // True when some movement has the date 0 or another date before kFirstCalculationDate;
    // ejer then is the first such movement's owner.
    bool HasNulDatoBevagelse(std::uint8_t& ejer) const;
    int GetNul() const { return 0; }

    // ---- Annual records ----
    // The record at the index, nullptr past the end; nullptr here.
    virtual TAarligOpl* GetAarligOpl(int index) const;
    // A new initialised record owned by the paper, not in the list; nullptr here.
    virtual std::unique_ptr<TAarligOpl> NewAarligOpl();
    // Appends (no re-sort); the record. Nothing here (the record is freed; nullptr).
    virtual TAarligOpl* AddAarligOpl(std::unique_ptr<TAarligOpl> record);
    // Removes the record and frees it; nothing here.
    virtual void DeleteAarligOpl(const TAarligOpl* record);
    // Deletes every record; nothing here.
    virtual void ClearAarligOpl();
    // Index of the first record of that year and owner; -1 when none or the year is 0 or
    // less (always -1 here).
    virtual int IndexOfAarligOpl(std::int32_t aar, std::uint8_t ejer) const;
    // Deletes the records before the paper's first income year.
    virtual void DropGamleAarligOpl();
    int AarligOplCount() const;
    int AarligOplCountForPerson(std::uint8_t ejer) const;

    // ---- Modified year-end prices ----
    int ModifKursCount() const;
    // EFRRException "Index out of bounds. ..." at or past the count.
    TModificeretLagerprincipKurser* GetModifKurs(int index) const;
    // A new price owned by the paper, not in the list.
    std::unique_ptr<TModificeretLagerprincipKurser> NewModifKurs();
    // Appends (no re-sort); the price.
    TModificeretLagerprincipKurser* AddModifKurs(
        std::unique_ptr<TModificeretLagerprincipKurser> price);
    void DeleteModifKurs(const TModificeretLagerprincipKurser* price);
    void ClearModifKurser();
    // Deletes the prices whose day and month (as DateToDdmm) equal ddmm.
    void DeleteModifKurserPaaDdmm(const std::string& ddmm);
    bool HasModifKursPaaDato(double date) const;
    // A price on TilDato's day and month in each of 2007-2009 that lacks one, sorted, and
    // none outside those years.
    void OpretModifKurser();
    // When the customer's period ends on TilDato's day and month: OpretModifKurser, then each
    // price takes the Kurs of the first annual record of its year.
    void OpdaterModifKurser();

    // ---- The rest ----
    // The summary of the movement list while Validate checks the movements (the first
    // movements, counts and holding checks are then read from it); nullptr otherwise.
    const MovementScan* MovementScanInUse() const { return scan_; }
    std::string GetNavn() const;
    bool HasIsin12() const;
    // Expand state of the holding tables: person 0/1, table 0/1.
    std::uint8_t GetExpanded(int person, int table) const;
    void SetExpanded(int person, int table, std::uint8_t value);
    void ClearExpanded();
    // The reports' subgroup filter.
    bool IsUndergruppeValgt();
    // FraDato and TilDato one year on when FraDato is not 0.
    void AdvanceDatoer();
    // The person's principle and income year both 0 (selector 0: person 1, else person 2).
    bool HasTomPrincip(std::uint8_t person) const;
    // The paper's ten common columns (captions or values), then ExportOwnFields.
    void ExportFields(bool captions, const TExportProc& proc, void* userData) const;
    // The subclass's own columns; EAbstractError here.
    virtual void ExportOwnFields(bool captions, const TExportProc& proc, void* userData) const;

    // Stored.
    std::string Navn;
    std::uint8_t AnlagAktivType = 0;
    std::string FondsKode;
    std::unique_ptr<TValuta> DefaultValuta = std::make_unique<TValuta>();
    std::uint8_t Genberegnes = 1;
    std::int32_t UndergruppeId = 0;
    std::uint8_t BeregningsPrincipP1 = 0;
    std::uint8_t BeregningsPrincipP2 = 0;
    std::int32_t IndkomstAarP1 = 0;
    std::int32_t IndkomstAarP2 = 0;
    double FraDato = 0;
    double TilDato = 0;
    std::unique_ptr<TBusinessObjList> BevagelseList = std::make_unique<TBusinessObjList>();
    std::unique_ptr<TBusinessObjList> AarligOplList = std::make_unique<TBusinessObjList>();
    std::unique_ptr<TBusinessObjList> ModifKursList = std::make_unique<TBusinessObjList>();

    // Not stored: the results of Calculate on the three lists.
    double BevagelseResultat = 0, AarligOplResultat = 0, ModifKursResultat = 0;
    template <class V>
    static void Unlisted(V& v) {
        TZazBasis::Unlisted(v);
        v(&TZuvedoZoruz::BevagelseResultat, "BevagelseResultat");
        v(&TZuvedoZoruz::AarligOplResultat, "AarligOplResultat");
        v(&TZuvedoZoruz::ModifKursResultat, "ModifKursResultat");
        v(&TZuvedoZoruz::expanded_, "expanded_");
        v(&TZuvedoZoruz::scan_, "scan_");
    }

  protected:
    // What a movement adds to its owner's running holding: 0 here; the share's count or the
    // bond's nominal amount in the subclasses.
    virtual double HoldingOf(const TBevagelse& movement) const;
    // Whether FindNegativBeholdning finds the first movement after which the owner's running
    // holding, HoldingOf added in list order, rounds to two decimals below 0: the summary of
    // the movement list then answers it. False here.
    virtual bool NegativSearchIsRunningHolding() const { return false; }
    // Sets the in-the-paper mark of every movement.
    void MarkBevagelser();
    // The share and bond list operations on their own classes.
    TBevagelse* AppendBevagelse(std::unique_ptr<TBevagelse> movement);
    void RemoveBevagelse(const TBevagelse* movement);
    void AppendAaretsBevagelser(TBusinessObjList* list) const;
    TAarligOpl* AppendAarligOpl(std::unique_ptr<TAarligOpl> record);
    TAarligOpl* RecordAt(int index) const;
    int FindAarligOpl(std::int32_t aar, std::uint8_t ejer) const;
    void RemoveAarligOpl(const TAarligOpl* record);
    void RemoveAllAarligOpl();

  private:
    friend class MovementScan;
    int BevagelseCountOf(std::uint8_t person) const;
    // The walks of CheckNegativBeholdning and GetFoersteBevagelse where the summary does not
    // answer.
    bool WalkNegativBeholdning(std::uint8_t ejer, double& reportedDate,
                               std::int32_t& reportedPerson, double amount, double date,
                               double dateFoerRet) const;
    TBevagelse* SearchFoersteBevagelse(std::uint8_t ejer) const;
    // The movement list's Validate of the stage. While a group check runs, the later groups'
    // checks of the movements are made in the same walk and kept for them, and a group found
    // by an earlier walk is answered from it.
    bool ValidateBevagelser(std::uint8_t stage, bool deep, std::int32_t reserved,
                            std::string& message, std::int32_t& errorFieldId);
    // The movement list's Validate of each stage in one walk over the list: the outcome of
    // each stage of found (each stage once).
    void CheckBevagelser(TGroupCheck::Outcomes& found, bool deep, std::int32_t reserved);
    // [person][table]
    std::array<std::array<std::uint8_t, 2>, 2> expanded_{};
    // See MovementScanInUse.
    const MovementScan* scan_ = nullptr;
};

inline void TBevagelse::ValidateStagesIn(const TZuvedoZoruz* papir, const std::uint8_t* stages,
                                         int count, TStageOutcome* outcomes) {
    CheckStages(stages, count, Owner() == papir ? papir : GetPapir(), outcomes);
}

// A paper whose movements are all of class M and whose annual records all of class R: the
// paper's list operations with those classes. The share and the bond derive from it.
template <class M, class R>
class TPaperOf : public TZuvedoZoruz {
  public:
    M* GetBevagelse(int index) const override {
        TBevagelse* m = TZuvedoZoruz::GetBevagelse(index);
        return m ? const_cast<M*>(detail::AsClass<M>(*m)) : nullptr;
    }
    std::unique_ptr<TBevagelse> NewBevagelse() override { return NewBevagelseOf(); }
    TBevagelse* AddBevagelse(std::unique_ptr<TBevagelse> movement) override {
        return AppendBevagelse(std::move(movement));
    }
    void DeleteBevagelse(const TBevagelse* movement) override { RemoveBevagelse(movement); }
    void CollectAaretsBevagelser(TBusinessObjList* list) const override {
        AppendAaretsBevagelser(list);
    }
    R* GetAarligOpl(int index) const override {
        TAarligOpl* r = RecordAt(index);
        return r ? const_cast<R*>(detail::AsClass<R>(*r)) : nullptr;
    }
    std::unique_ptr<TAarligOpl> NewAarligOpl() override { return NewAarligOplOf(); }
    TAarligOpl* AddAarligOpl(std::unique_ptr<TAarligOpl> record) override {
        return AppendAarligOpl(std::move(record));
    }
    void DeleteAarligOpl(const TAarligOpl* record) override { RemoveAarligOpl(record); }
    void ClearAarligOpl() override { RemoveAllAarligOpl(); }
    int IndexOfAarligOpl(std::int32_t aar, std::uint8_t ejer) const override {
        return FindAarligOpl(aar, ejer);
    }

  protected:
    // A new initialised movement / record of the paper's class, owned by the paper.
    std::unique_ptr<M> NewBevagelseOf() { return Create<M>(this); }
    std::unique_ptr<R> NewAarligOplOf() { return Create<R>(this); }
};

LYRO_ZAZ_FIELDED_EXTERN(TZuvedoZoruz);

}  // namespace lyro
