#pragma once
// The results of the gain calculations, held while the program runs and never stored: the
// gain lines of one security and person (TNySalgPerson of TAvanceObj) and the lines of the
// last sale simulation (TSimAvance of TSingSimAvance). The class ids 15400 and 15600 are those
// the customer block's loader uses for obsolete classes, so these objects never go into a
// stream and are in no class list.
#include <cstdint>
#include <memory>

#include "domain/zazbasis.h"

namespace lyro {

class TAvanceObj : public TZazFielded<TAvanceObj> {
  public:
    LYRO_BUSINESS_CLASS(TAvanceObj, 15600)
    // The summary line of one sale carries this in Beskatning.
    static constexpr std::int32_t kSummaryLine = 20;
    template <class V>
    static void Fields(V& v) {
        using T = TAvanceObj;
        v(fields::Int32(&T::Beskatning, "Beskatning"));
        v(fields::Double(&T::NomSalg, "NomSalg"));
        v(fields::OleDate(&T::Dato, "Dato"));
        v(fields::Double(&T::Kurs, "Kurs"));
        v(fields::Double(&T::SalgsSum, "SalgsSum"));
        v(fields::Double(&T::AnskfSum, "AnskfSum"));
        v(fields::Double(&T::Nedslag, "Nedslag"));
        v(fields::Double(&T::Avance, "Avance"));
    }
    void SetKurs(double kurs) { Kurs = kurs; }
    std::int32_t Beskatning = 0;
    double NomSalg = 0, Dato = 0, Kurs = 0, SalgsSum = 0, AnskfSum = 0, Nedslag = 0, Avance = 0;
};

class TNySalgPerson : public TZazFielded<TNySalgPerson> {
  public:
    LYRO_BUSINESS_CLASS(TNySalgPerson, 15400)
    template <class V>
    static void Fields(V& v) {
        v(OwnedListField(&TNySalgPerson::AvanceList, "AvanceList"));
    }
    void Init(TBusinessObj* owner, TInitParts parts) override;

    int AvanceObjCount() const { return AvanceList ? AvanceList->Count() : 0; }
    // "TNySalgPerson.GetAvanceObj: Index error: <index>" outside the list.
    TAvanceObj* GetAvanceObj(int index) const {
        return ListItem<TAvanceObj>(AvanceList.get(), index, "TNySalgPerson", "GetAvanceObj");
    }
    std::unique_ptr<TAvanceObj> NewAvanceObj() { return Create<TAvanceObj>(this); }
    int AddAvanceObj(std::unique_ptr<TAvanceObj> line) { return AvanceList->Add(std::move(line)); }
    void DeleteAvanceObj(const TAvanceObj* line) { DeleteListItem(AvanceList.get(), line); }
    void Clear() { (void)AvanceList->Clear(true); }

    std::unique_ptr<TBusinessObjList> AvanceList = std::make_unique<TBusinessObjList>();
};

class TSingSimAvance : public TZazFielded<TSingSimAvance> {
  public:
    LYRO_BUSINESS_CLASS(TSingSimAvance, 15900)
    template <class V>
    static void Fields(V& v) {
        v(fields::Double(&TSingSimAvance::Interval, "Interval"));
        v(fields::Double(&TSingSimAvance::Kurs, "Kurs"));
        v(fields::Double(&TSingSimAvance::Avance, "Avance"));
    }
    // Runs the limit check; its result is ignored.
    void Calculate(TBusinessObj* context, bool deep, std::int32_t suppress, std::int32_t kind,
                   double& value) override;
    double Interval = 0, Kurs = 0, Avance = 0;
};

class TSimAvance : public TZazFielded<TSimAvance> {
  public:
    LYRO_BUSINESS_CLASS(TSimAvance, 16000)
    template <class V>
    static void Fields(V& v) {
        v(OwnedListField(&TSimAvance::SingSimAvancer, "SingSimAvancer"));
    }
    void Init(TBusinessObj* owner, TInitParts parts) override;

    int SingSimAvanceCount() const { return SingSimAvancer->Count(); }
    // "TSimAvance.GetSingSimAvance: Index error: <index>" outside the list.
    TSingSimAvance* GetSingSimAvance(int index) const {
        return ListItem<TSingSimAvance>(SingSimAvancer.get(), index, "TSimAvance",
                                        "GetSingSimAvance");
    }
    std::unique_ptr<TSingSimAvance> NewSingSimAvance() { return Create<TSingSimAvance>(this); }
    int AddSingSimAvance(std::unique_ptr<TSingSimAvance> line) {
        return SingSimAvancer->Add(std::move(line));
    }
    void DeleteSingSimAvance(const TSingSimAvance* line) {
        DeleteListItem(SingSimAvancer.get(), line);
    }
    void Clear() { (void)SingSimAvancer->Clear(true); }

    std::unique_ptr<TBusinessObjList> SingSimAvancer = std::make_unique<TBusinessObjList>();
};

LYRO_ZAZ_FIELDED_EXTERN(TAvanceObj);
LYRO_ZAZ_FIELDED_EXTERN(TNySalgPerson);
LYRO_ZAZ_FIELDED_EXTERN(TSimAvance);
LYRO_ZAZ_FIELDED_EXTERN(TSingSimAvance);

}  // namespace lyro
