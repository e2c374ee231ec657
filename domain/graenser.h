#pragma once
// The share limits of a customer: per person (TAktieGranserPerson 16800 > TAktieGranserAll
// 14600), per share (TGransePrAktieObj 14800) and per limit date (TGranseObj 14700), with the
// person's limit dates (THeaderDatoObj 16100). Plain containers: the limit check of the
// calculation library fills them, the user types the prices.
//
// Per person: the dates ascend, none after 31-12-2005 once loaded, and every share limit holds
// one TGranseObj per date, value i belonging to date i.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "domain/zazbasis.h"

namespace lyro {

// An int32 the layout reserves: written as 0, skipped when read.
struct CReservedInt32 {
    using Value = std::int32_t;
    static constexpr int kSize = 4;
    static void Write(TStrmDskObj& s, const Value&) { s.WriteInt32(0); }
    static void Read(TStrmDskObj& s, Value&) { (void)s.ReadInt32(); }
    static bool Equal(const Value&, const Value&) { return true; }
};

class TGranseObj : public TZazFielded<TGranseObj> {
  public:
    LYRO_BUSINESS_CLASS(TGranseObj, 14700)
    template <class V>
    static void Fields(V& v) {
        v(fields::Double(&TGranseObj::GraenseKurs, "GraenseKurs").Default(0));
        v(fields::Double(&TGranseObj::GraenseNom, "GraenseNom").Default(0));
        v(fields::Double(&TGranseObj::GraenseStkStr, "GraenseStkStr").Default(0).Since(200));
    }
    // Part 0: the fields' defaults; part 1: Name "Kurser pr. grænsedato ".
    void Init(TBusinessObj* owner, TInitParts parts) override;
    void Calculate(TBusinessObj* context, bool deep, std::int32_t suppress, std::int32_t kind,
                   double& value) override;
    void SetKurs(double kurs) { GraenseKurs = kurs; }
    // The share's price (the entry value), the person's holding and the unit size at the date.
    double GraenseKurs = 0, GraenseNom = 0, GraenseStkStr = 0;
};

class THeaderDatoObj : public TZazFielded<THeaderDatoObj> {
  public:
    LYRO_BUSINESS_CLASS(THeaderDatoObj, 16100)
    template <class V>
    static void Fields(V& v) {
        v(fields::OleDate(&THeaderDatoObj::GraenseDato, "GraenseDato"));
    }
    double GraenseDato = 0;
};

class TGransePrAktieObj : public TZazFielded<TGransePrAktieObj> {
  public:
    LYRO_BUSINESS_CLASS(TGransePrAktieObj, 14800)
    template <class V>
    static void Fields(V& v) {
        // Below 200 the share's old number in place of the ISIN; the byte from 660 on.
        v(fields::TaggedLongStr(&TGransePrAktieObj::Isin, "Isin").Default("").Since(200));
        v(OldField<COldIsin>(&TGransePrAktieObj::Isin, "Isin", {{kEarliestVersion, 199}}));
        v(fields::Byte(&TGransePrAktieObj::AvanceIndgangsvrdiFaktisk, "AvanceIndgangsvrdiFaktisk")
              .Default(0)
              .Since(660));
        v(OwnedListField(&TGransePrAktieObj::GranseObj, "GranseObj"));
    }
    void Init(TBusinessObj* owner, TInitParts parts) override;
    bool Validate(TBusinessObj* context, std::uint8_t stage, bool deep, std::int32_t reserved,
                  std::string& message, std::int32_t& errorFieldId) override;
    void Calculate(TBusinessObj* context, bool deep, std::int32_t suppress, std::int32_t kind,
                   double& value) override;

    int GranseObjCount() const { return GranseObj->Count(); }
    // "TGransePrAktieObj.GetGranseObj: Index error: <index>" outside the list.
    TGranseObj* GetGranseObj(int index) const {
        return ListItem<TGranseObj>(GranseObj.get(), index, "TGransePrAktieObj", "GetGranseObj");
    }
    std::unique_ptr<TGranseObj> NewGranseObj() { return Create<TGranseObj>(this); }
    int AddGranseObj(std::unique_ptr<TGranseObj> value) { return GranseObj->Add(std::move(value)); }
    void DeleteGranseObj(const TGranseObj* value) { DeleteListItem(GranseObj.get(), value); }
    // Removes and frees every value.
    void Clear() { (void)GranseObj->Clear(true); }

    std::string Isin;
    // 1: the person's gain on this share uses the actual acquisition values.
    std::uint8_t AvanceIndgangsvrdiFaktisk = 0;
    std::unique_ptr<TBusinessObjList> GranseObj = std::make_unique<TBusinessObjList>();
};

// The limits of one person as the limit check gives them back, in its order: per share its
// ISIN, its mark and its values (one per date of that share, consecutive in Values); Datoer
// are the dates of the first share, which are the person's.
struct ReturnedLimits {
    struct Share {
        std::string Isin;
        std::uint8_t AvanceIndgangsvrdiFaktisk = 0;
        int ValueCount = 0;
    };
    struct Value {
        double GraenseKurs = 0, GraenseNom = 0, GraenseStkStr = 0;
    };
    std::vector<Share> Shares;
    std::vector<Value> Values;
    std::vector<double> Datoer;
};

class TAktieGranserAll : public TZazFielded<TAktieGranserAll> {
  public:
    LYRO_BUSINESS_CLASS(TAktieGranserAll, 14600)
    template <class V>
    static void Fields(V& v) {
        v(fields::Field<CReservedInt32>(&TAktieGranserAll::reserved_, "Reserveret")
              .Mark(fields::kNoCompare | fields::kSetByStore | dmark::kNoAssign | dmark::kNoSame)
              .Vary([](std::int32_t& r) { ++r; }));
        v(OwnedListField(&TAktieGranserAll::AktieGranser, "AktieGranser"));
        v(OwnedListField(&TAktieGranserAll::GranseDatoer, "GranseDatoer"));
    }
    void Init(TBusinessObj* owner, TInitParts parts) override;
    // Drops the dates after 31-12-2005 and the values beyond the dates, then FixOwners.
    void AfterLoad() override;
    bool Validate(TBusinessObj* context, std::uint8_t stage, bool deep, std::int32_t reserved,
                  std::string& message, std::int32_t& errorFieldId) override;
    void Calculate(TBusinessObj* context, bool deep, std::int32_t suppress, std::int32_t kind,
                   double& value) override;

    int AktieGranserCount() const { return AktieGranser->Count(); }
    int GranseDatoerCount() const { return GranseDatoer->Count(); }
    // "TAktieGranser.GetAktieGranser: Index error: <index>" outside the list.
    TGransePrAktieObj* GetAktieGranser(int index) const {
        return ListItem<TGransePrAktieObj>(AktieGranser.get(), index, "TAktieGranser",
                                           "GetAktieGranser");
    }
    // "TAktieGranser.GetGranseDatoer: Index error: <index>" outside the list.
    THeaderDatoObj* GetGranseDatoer(int index) const {
        return ListItem<THeaderDatoObj>(GranseDatoer.get(), index, "TAktieGranser",
                                        "GetGranseDatoer");
    }
    std::unique_ptr<TGransePrAktieObj> NewAktieGranser() { return Create<TGransePrAktieObj>(this); }
    std::unique_ptr<THeaderDatoObj> NewGranseDato() { return Create<THeaderDatoObj>(this); }
    int AddAktieGranser(std::unique_ptr<TGransePrAktieObj> limit) {
        return AktieGranser->Add(std::move(limit));
    }
    int AddGranseDato(std::unique_ptr<THeaderDatoObj> date) {
        return GranseDatoer->Add(std::move(date));
    }
    void ClearAktieGranser() { (void)AktieGranser->Clear(true); }
    void ClearGranseDatoer() { (void)GranseDatoer->Clear(true); }
    void Clear() {
        ClearAktieGranser();
        ClearGranseDatoer();
    }
    // Sorts the share limits by CompareAktieGranserIsin.
    void SortAktieGranser();
    // Removes and frees the first share limit with exactly this ISIN.
    void DeleteAktieGranser(const std::string& isin);
    // The first share limit of the ISIN: each price := (price / newHolding) * oldHolding.
    void OmregnGranseKurser(const std::string& isin, double oldHolding, double newHolding);

    std::unique_ptr<TBusinessObjList> AktieGranser = std::make_unique<TBusinessObjList>();
    std::unique_ptr<TBusinessObjList> GranseDatoer = std::make_unique<TBusinessObjList>();

  private:
    friend class TAktieGranserPerson;  // writes returned limits in place (TakeReturned)
    // Whether the entry, owned by owner, holds exactly the objects and links a fresh build of
    // limits would give it, all of them owned and of their own class.
    bool HasFreshShapeOf(const TBusinessObj* owner, const ReturnedLimits& limits) const;
    // Writes limits into an entry of that shape, with every plain field as Init sets it.
    void WriteInPlace(const ReturnedLimits& limits);

    std::int32_t reserved_ = 0;
};

class TAktieGranserPerson : public TZazFielded<TAktieGranserPerson> {
  public:
    LYRO_BUSINESS_CLASS(TAktieGranserPerson, 16800)
    template <class V>
    static void Fields(V& v) {
        v(OwnedListField(&TAktieGranserPerson::AktieGraenseAll, "AktieGraenseAll"));
    }
    void Init(TBusinessObj* owner, TInitParts parts) override;
    bool Validate(TBusinessObj* context, std::uint8_t stage, bool deep, std::int32_t reserved,
                  std::string& message, std::int32_t& errorFieldId) override;
    // Calculate of each person entry.
    void Calculate(TBusinessObj* context, bool deep, std::int32_t suppress, std::int32_t kind,
                   double& value) override;

    int AktieGraenseAllCount() const { return AktieGraenseAll ? AktieGraenseAll->Count() : 0; }
    // "TAktieGranserPerson.GetAktieGraenseAll: Index error: <index>" outside the list.
    TAktieGranserAll* GetAktieGraenseAll(int index) const {
        return ListItem<TAktieGranserAll>(AktieGraenseAll.get(), index, "TAktieGranserPerson",
                                          "GetAktieGraenseAll");
    }
    std::unique_ptr<TAktieGranserAll> NewAktieGraenseAll() {
        return Create<TAktieGranserAll>(this);
    }
    int AddAktieGraenseAll(std::unique_ptr<TAktieGranserAll> all) {
        return AktieGraenseAll->Add(std::move(all));
    }
    // Empties, removes and frees every entry, from the last.
    void Clear();
    // Raises what Clear raises for an entry of another class (only a damaged file holds one),
    // having done what Clear does before it; else does nothing.
    void CheckEntries();
    // Leaves the entries as Clear followed by one new entry per element of persons
    // (NewAktieGraenseAll, then per share NewAktieGranser with its values and, for the first share,
    // the dates) would: when the entries already have that shape and fresh state, the values are
    // written into them and no object is freed or made.
    void TakeReturned(const std::vector<ReturnedLimits>& persons);
    void DeleteAktieGranser(const std::string& isin);
    void SortAktieGranser();
    void OmregnGranseKurser(const std::string& isin, double oldHolding, double newHolding);
    // Per entry: drops the limit dates of years before `year` and as many values from the
    // front of every share limit (never more than it holds). A year of 2100 or later (no
    // share has a movement) drops nothing.
    void DeleteGamleGranseDatoer(int year);
    void RenameIsin(const std::string& oldIsin, const std::string& newIsin);
    // Whether the share limits of entry p hold different numbers of values.
    bool GranseAntalUens(int personIndex) const;

    std::unique_ptr<TBusinessObjList> AktieGraenseAll = std::make_unique<TBusinessObjList>();
};

// ISINs left-padded with "0" to 12 characters, compared as unsigned bytes: -1, 0 or 1.
int CompareAktieGranserIsin(const std::string& a, const std::string& b);

LYRO_ZAZ_FIELDED_EXTERN(TAktieGranserAll);
LYRO_ZAZ_FIELDED_EXTERN(TAktieGranserPerson);
LYRO_ZAZ_FIELDED_EXTERN(TGranseObj);
LYRO_ZAZ_FIELDED_EXTERN(TGransePrAktieObj);
LYRO_ZAZ_FIELDED_EXTERN(THeaderDatoObj);

}  // namespace lyro
