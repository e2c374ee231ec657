#include "domain/graenser.h"

#include <algorithm>

#include "domain/grensekontrol.h"
#include "domain/isinorder.h"
#include "store/util/clock.h"
#include "store/util/dateconv.h"

namespace lyro {
namespace {

// With Deep, each list validated with the owner as Context; the first failure ends it.
bool ValidateLists(TBusinessObj* owner, std::initializer_list<TBusinessObjList*> lists,
                   std::uint8_t stage, bool deep, std::int32_t reserved, std::string& message,
                   std::int32_t& errorFieldId) {
    if (!deep) return true;
    for (TBusinessObjList* list : lists)
        if (list != nullptr && !list->Validate(owner, stage, deep, reserved, message, errorFieldId))
            return false;
    return true;
}

}  // namespace

int CompareAktieGranserIsin(const std::string& a, const std::string& b) {
    return CompareIsin(a, b);
}

// ---- TGranseObj ----

void TGranseObj::Init(TBusinessObj* owner, TInitParts parts) {
    TZazBasis::Init(owner, parts);
    if (parts & kInitPart0) GraenseKurs = GraenseNom = GraenseStkStr = 0;
    if (parts & kInitPart1) Name = "Kurser pr. grænsedato ";
}

void TGranseObj::Calculate(TBusinessObj*, bool, std::int32_t, std::int32_t, double&) {
    (void)RunGranseKontrol(GetKunde());
}

// ---- TGransePrAktieObj ----

void TGransePrAktieObj::Init(TBusinessObj* owner, TInitParts parts) {
    TZazBasis::Init(owner, parts);
    if (parts & kInitPart0) {
        Isin.clear();
        AvanceIndgangsvrdiFaktisk = 0;
    }
    if (parts & kInitPart1) {
        Name.clear();
        GranseObj = NewOwnedList(this);
    }
}

bool TGransePrAktieObj::Validate(TBusinessObj* context, std::uint8_t stage, bool deep,
                                 std::int32_t reserved, std::string& message,
                                 std::int32_t& errorFieldId) {
    return TZazBasis::Validate(context, stage, deep, reserved, message, errorFieldId) &&
           ValidateLists(this, {GranseObj.get()}, stage, deep, reserved, message, errorFieldId);
}

void TGransePrAktieObj::Calculate(TBusinessObj*, bool, std::int32_t, std::int32_t, double&) {
    (void)RunGranseKontrol(GetKunde());
}

// ---- TAktieGranserAll ----

void TAktieGranserAll::Init(TBusinessObj* owner, TInitParts parts) {
    TZazBasis::Init(owner, parts);
    if (parts & kInitPart1) {
        AktieGranser = NewOwnedList(this);
        GranseDatoer = NewOwnedList(this);
    }
}

void TAktieGranserAll::AfterLoad() {
    const double lastDate = EncodeOleDate(2005, 12, 31);
    while (GranseDatoerCount() > 0 &&
           GetGranseDatoer(GranseDatoerCount() - 1)->GraenseDato > lastDate)
        (void)GranseDatoer->Delete(GranseDatoerCount() - 1);
    for (int i = 0; i < AktieGranserCount(); ++i) {
        TGransePrAktieObj* limit = GetAktieGranser(i);
        while (limit->GranseObjCount() > GranseDatoerCount())
            (void)limit->GranseObj->Delete(limit->GranseObjCount() - 1);
    }
    FixOwners();
}

bool TAktieGranserAll::Validate(TBusinessObj* context, std::uint8_t stage, bool deep,
                                std::int32_t reserved, std::string& message,
                                std::int32_t& errorFieldId) {
    return TZazBasis::Validate(context, stage, deep, reserved, message, errorFieldId) &&
           ValidateLists(this, {AktieGranser.get(), GranseDatoer.get()}, stage, deep, reserved,
                         message, errorFieldId);
}

void TAktieGranserAll::Calculate(TBusinessObj*, bool, std::int32_t, std::int32_t, double&) {
    (void)RunGranseKontrol(GetKunde());
}

void TAktieGranserAll::SortAktieGranser() {
    AktieGranser->Sort([](const TBusinessObj& a, const TBusinessObj& b) {
        return CompareAktieGranserIsin(static_cast<const TGransePrAktieObj&>(a).Isin,
                                       static_cast<const TGransePrAktieObj&>(b).Isin);
    });
}

void TAktieGranserAll::DeleteAktieGranser(const std::string& isin) {
    for (int i = 0; i < AktieGranserCount(); ++i) {
        if (GetAktieGranser(i)->Isin == isin) {
            (void)AktieGranser->Delete(i);
            return;
        }
    }
}

void TAktieGranserAll::OmregnGranseKurser(const std::string& isin, double oldHolding,
                                          double newHolding) {
    for (int i = 0; i < AktieGranserCount(); ++i) {
        TGransePrAktieObj* limit = GetAktieGranser(i);
        if (limit->Isin != isin) continue;
        for (int j = 0; j < limit->GranseObjCount(); ++j) {
            TGranseObj* g = limit->GetGranseObj(j);
            g->GraenseKurs = (g->GraenseKurs / newHolding) * oldHolding;
        }
        return;
    }
}

// ---- TAktieGranserPerson ----

void TAktieGranserPerson::Init(TBusinessObj* owner, TInitParts parts) {
    TZazBasis::Init(owner, parts);
    if (parts & kInitPart1) {
        Name.clear();
        AktieGraenseAll = NewOwnedList(this);
    }
}

bool TAktieGranserPerson::Validate(TBusinessObj* context, std::uint8_t stage, bool deep,
                                   std::int32_t reserved, std::string& message,
                                   std::int32_t& errorFieldId) {
    return TZazBasis::Validate(context, stage, deep, reserved, message, errorFieldId) &&
           ValidateLists(this, {AktieGraenseAll.get()}, stage, deep, reserved, message,
                         errorFieldId);
}

void TAktieGranserPerson::Calculate(TBusinessObj*, bool deep, std::int32_t suppress,
                                    std::int32_t kind, double& value) {
    for (int i = 0; i < AktieGraenseAllCount(); ++i)
        GetAktieGraenseAll(i)->Calculate(this, deep, suppress, kind, value);
}

void TAktieGranserPerson::Clear() {
    for (int i = AktieGraenseAllCount() - 1; i >= 0; --i) {
        GetAktieGraenseAll(i)->Clear();
        (void)AktieGraenseAll->Delete(i);
    }
}

void TAktieGranserPerson::DeleteAktieGranser(const std::string& isin) {
    for (int i = 0; i < AktieGraenseAllCount(); ++i)
        GetAktieGraenseAll(i)->DeleteAktieGranser(isin);
}

void TAktieGranserPerson::SortAktieGranser() {
    for (int i = 0; i < AktieGraenseAllCount(); ++i) GetAktieGraenseAll(i)->SortAktieGranser();
}

void TAktieGranserPerson::OmregnGranseKurser(const std::string& isin, double oldHolding,
                                             double newHolding) {
    for (int i = 0; i < AktieGraenseAllCount(); ++i)
        GetAktieGraenseAll(i)->OmregnGranseKurser(isin, oldHolding, newHolding);
}

void TAktieGranserPerson::DeleteGamleGranseDatoer(int year) {
    // The year of a customer whose shares have no movement at all: nothing is old.
    if (year >= 2100) return;
    for (int p = 0; p < AktieGraenseAllCount(); ++p) {
        TAktieGranserAll* all = GetAktieGraenseAll(p);
        int count = 0;
        while (all->GranseDatoerCount() > 0 &&
               YearOfDate(all->GetGranseDatoer(0)->GraenseDato) < year) {
            (void)all->GranseDatoer->Delete(0);
            ++count;
        }
        for (int q = 0; q < all->AktieGranserCount(); ++q) {
            TGransePrAktieObj* limit = all->GetAktieGranser(q);
            // A share limit with fewer values than dates loses what it has.
            const int n = std::min(count, limit->GranseObjCount());
            for (int k = 0; k < n; ++k) (void)limit->GranseObj->Delete(0);
        }
    }
}

void TAktieGranserPerson::RenameIsin(const std::string& oldIsin, const std::string& newIsin) {
    for (int p = 0; p < AktieGraenseAllCount(); ++p) {
        TAktieGranserAll* all = GetAktieGraenseAll(p);
        for (int q = 0; q < all->AktieGranserCount(); ++q)
            if (all->GetAktieGranser(q)->Isin == oldIsin) all->GetAktieGranser(q)->Isin = newIsin;
    }
}

bool TAktieGranserPerson::GranseAntalUens(int personIndex) const {
    if (personIndex < 0 || personIndex >= AktieGraenseAllCount()) return false;
    const TAktieGranserAll* all = GetAktieGraenseAll(personIndex);
    if (all->AktieGranserCount() == 0) return false;
    const int first = all->GetAktieGranser(0)->GranseObjCount();
    for (int q = 0; q < all->AktieGranserCount(); ++q)
        if (all->GetAktieGranser(q)->GranseObjCount() != first) return true;
    return false;
}

}  // namespace lyro
