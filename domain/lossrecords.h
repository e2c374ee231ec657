#pragma once
// Loss records of older files: carried-forward losses (TFremFortUndSkudObj 14900 with
// TSingFremFUndSkudObj 15000) and unutilised losses (TUUdnytUndSkudObj 15200 with
// TSingUudnytUndSkudObj 15300). Nothing creates them; they load so that such files read.
#include <cstdint>
#include <memory>
#include <string>

#include "domain/zazbasis.h"

namespace lyro {

class TSingFremFUndSkudObj : public TZazFielded<TSingFremFUndSkudObj> {
  public:
    LYRO_BUSINESS_CLASS(TSingFremFUndSkudObj, 15000)
    template <class V>
    static void Fields(V& v) {
        v(fields::Int32(&TSingFremFUndSkudObj::Vaerdi1, "Vaerdi1"));
        v(fields::Double(&TSingFremFUndSkudObj::Beloeb, "Beloeb"));
        v(fields::Int32(&TSingFremFUndSkudObj::Vaerdi2, "Vaerdi2"));
    }
    // Runs the limit check; its result is ignored.
    void Calculate(TBusinessObj* context, bool deep, std::int32_t suppress, std::int32_t kind,
                   double& value) override;
    std::int32_t Vaerdi1 = 0;
    double Beloeb = 0;
    std::int32_t Vaerdi2 = 0;
};

class TFremFortUndSkudObj : public TZazFielded<TFremFortUndSkudObj> {
  public:
    LYRO_BUSINESS_CLASS(TFremFortUndSkudObj, 14900)
    template <class V>
    static void Fields(V& v) {
        v(OwnedListField(&TFremFortUndSkudObj::FremFUndSkud, "FremFUndSkud"));
    }
    void Init(TBusinessObj* owner, TInitParts parts) override;
    int Count() const { return FremFUndSkud->Count(); }

    std::unique_ptr<TBusinessObjList> FremFUndSkud = std::make_unique<TBusinessObjList>();
};

// Stored as its class id alone: neither the business-object part nor the texts.
class TSingUudnytUndSkudObj : public TZazFielded<TSingUudnytUndSkudObj> {
  public:
    LYRO_BUSINESS_CLASS(TSingUudnytUndSkudObj, 15300)
    template <class V>
    static void Fields(V& v) {
        // Not stored: listed for Assign and SameAs only.
        (void)v;
    }
    void Store(TStrmDskObj& strm) override { TObjStrmBase::Store(strm); }
    void Load(TStrmDskObj& strm) override;
    void Init(TBusinessObj* owner, TInitParts parts) override;
    void Assign(const TBusinessObj& source, bool deep, std::int32_t reserved1,
                std::int32_t reserved2) override;
    bool SameAs(const TBusinessObj& other, bool deep, std::int32_t reserved1,
                std::int32_t reserved2) const override;
    void Calculate(TBusinessObj* context, bool deep, std::int32_t suppress, std::int32_t kind,
                   double& value) override;
    std::string Tekst1, Tekst2;
};

class TUUdnytUndSkudObj : public TZazFielded<TUUdnytUndSkudObj> {
  public:
    LYRO_BUSINESS_CLASS(TUUdnytUndSkudObj, 15200)
    template <class V>
    static void Fields(V& v) {
        v(fields::Double(&TUUdnytUndSkudObj::Beloeb, "Beloeb").Default(0));
        v(OwnedListField(&TUUdnytUndSkudObj::UudnytUndSkud, "UudnytUndSkud"));
    }
    // Part 0: the fields' defaults and an empty list.
    void Init(TBusinessObj* owner, TInitParts parts) override;
    void Calculate(TBusinessObj* context, bool deep, std::int32_t suppress, std::int32_t kind,
                   double& value) override;
    int Count() const { return UudnytUndSkud->Count(); }

    double Beloeb = 0;
    std::unique_ptr<TBusinessObjList> UudnytUndSkud = std::make_unique<TBusinessObjList>();
};

LYRO_ZAZ_FIELDED_EXTERN(TFremFortUndSkudObj);
LYRO_ZAZ_FIELDED_EXTERN(TSingFremFUndSkudObj);
LYRO_ZAZ_FIELDED_EXTERN(TSingUudnytUndSkudObj);
LYRO_ZAZ_FIELDED_EXTERN(TUUdnytUndSkudObj);

}  // namespace lyro
