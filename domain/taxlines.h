#pragma once
// The tax lines of a security: TOSkatObj (16400) holds two groups TOvfSkatObj (16300) of two
// lines TSkatLinieObj (16200) of three amounts. Kept in the customer file and passed on to
// the calculation library unchanged.
#include <memory>

#include "domain/zazbasis.h"

namespace lyro {

class TSkatLinieObj : public TZazFielded<TSkatLinieObj> {
  public:
    LYRO_BUSINESS_CLASS(TSkatLinieObj, 16200)
    template <class V>
    static void Fields(V& v) {
        v(fields::Double(&TSkatLinieObj::AI, "AI"));
        v(fields::Double(&TSkatLinieObj::KI, "KI"));
        v(fields::Double(&TSkatLinieObj::PI, "PI"));
    }
    double AI = 0, KI = 0, PI = 0;
};

class TOvfSkatObj : public TZazFielded<TOvfSkatObj> {
  public:
    LYRO_BUSINESS_CLASS(TOvfSkatObj, 16300)
    template <class V>
    static void Fields(V& v) {
        v(OwnedListField(&TOvfSkatObj::SkatLinier, "SkatLinier"));
    }
    // Part 1: a list of two new lines.
    void Init(TBusinessObj* owner, TInitParts parts) override;
    int SkatLinieCount() const { return SkatLinier->Count(); }
    // "TOvfSkatObj.GetSkatLinieObj: Index error: <index>" outside the list.
    TSkatLinieObj* GetSkatLinieObj(int index) const {
        return ListItem<TSkatLinieObj>(SkatLinier.get(), index, "TOvfSkatObj", "GetSkatLinieObj");
    }

    std::unique_ptr<TBusinessObjList> SkatLinier = std::make_unique<TBusinessObjList>();
};

class TOSkatObj : public TZazFielded<TOSkatObj> {
  public:
    LYRO_BUSINESS_CLASS(TOSkatObj, 16400)
    template <class V>
    static void Fields(V& v) {
        v(OwnedListField(&TOSkatObj::OvfSkat, "OvfSkat"));
    }
    // Part 1: a list of two new groups.
    void Init(TBusinessObj* owner, TInitParts parts) override;
    int OvfSkatCount() const { return OvfSkat->Count(); }
    // "TOSkat.GetOvfSkatObj: Index error: <index>" outside the list.
    TOvfSkatObj* GetOvfSkatObj(int index) const {
        return ListItem<TOvfSkatObj>(OvfSkat.get(), index, "TOSkat", "GetOvfSkatObj");
    }

    std::unique_ptr<TBusinessObjList> OvfSkat = std::make_unique<TBusinessObjList>();
};

LYRO_ZAZ_FIELDED_EXTERN(TOSkatObj);
LYRO_ZAZ_FIELDED_EXTERN(TOvfSkatObj);
LYRO_ZAZ_FIELDED_EXTERN(TSkatLinieObj);

}  // namespace lyro
