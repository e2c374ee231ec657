/*
 * Keeps share limits as a tree: a person object holds entries, an entry holds share limits and a
 * list of dates, and a share limit holds its values. Values and dates are matched by index alone,
 * so whatever removes a date must remove the value at the same place in the share limits.
 * Calculate on the lower levels runs the limit check for the whole customer. The answer of a check
 * comes in through TakeReturned, which overwrites the existing objects when their shape fits
 * exactly and otherwise clears the tree and builds it anew.
 */
#include "domain/graenser.h"

#include <algorithm>
#include <typeinfo>

#include "domain/grensekontrol.h"
#include "domain/isinorder.h"
#include "store/util/clock.h"
#include "store/util/dateconv.h"

namespace lyro {
namespace {

// The Name Init gives a limit value.
constexpr const char* kGranseObjName = "Kurser pr. grænsedato ";

// With Deep, each list validated with the owner as Context; the first failure ends it.
bool ValidateLists(TBusinessObj* owner, std::initializer_list<TBusinessObjList*> lists,
                   std::uint8_t stage, bool deep, std::int32_t reserved, std::string& message,
                   std::int32_t& errorFieldId) {
    if (!deep) return true;
    // The order of the lists decides which message the user sees when several would fail. A list
    // that is nullptr counts as valid.
    for (TBusinessObjList* list : lists)
        if (list != nullptr && !list->Validate(owner, stage, deep, reserved, message, errorFieldId))
            return false;
    return true;
}

// Whether item is an object of exactly class T (no descendant, not nullptr).
template <class T>
bool IsExactlyLimitsClass(const TBusinessObj* item) {
    // The null test has to come first, since typeid on a dereferenced null pointer throws
    // std::bad_typeid.
    return item != nullptr && typeid(*item) == typeid(T);
}

// Whether a limits object kept in place has the owner and the dependants a fresh one has: the
// lists it owns, then further ones.
bool HasLimitsLinks(const TBusinessObj& obj, const TBusinessObj* owner,
                    std::initializer_list<const TBusinessObj*> lists, int further) {
    const TBusinessObjBasicList& d = obj.Dependants();
    // The count must match exactly, so a stray dependant rules out reuse. An entry with 2 shares
    // and 3 dates must have 2 lists + 5 further = 7 dependants. The further ones are only counted
    // here; their order is for the caller to check.
    if (obj.Owner() != owner || d.Count() != static_cast<int>(lists.size()) + further) return false;
    int i = 0;
    for (const TBusinessObj* list : lists)
        if (d.GetItem(i++) != list) return false;
    return true;
}

// Whether an owned list of a limits object holds count owned items of class T, each owned by
// itemOwner without dependants of its own, and is itself as NewOwnedList makes it but for its
// plain fields.
template <class T>
bool IsFreshLimitsList(const TBusinessObjList* list, const TBusinessObj* owner,
                       const TBusinessObj* itemOwner, int count, bool itemsBare) {
    // Exact class, owner and count come first, so the loop below can index up to count without
    // leaving the list.
    if (list == nullptr || typeid(*list) != typeid(TBusinessObjList) || list->Owner() != owner ||
        list->Dependants().Count() != 0 || list->Count() != count)
        return false;
    for (int i = 0; i < count; ++i) {
        // An item the list does not own, or one with another owner, would have a different
        // lifetime from a freshly built one. itemsBare is false for share limits, which have
        // dependants of their own that HasFreshShapeOf checks apart.
        const TBusinessObj* item = list->GetItem(i);
        if (!list->OwnsItem(i) || !IsExactlyLimitsClass<T>(item) || item->Owner() != itemOwner ||
            (itemsBare && item->Dependants().Count() != 0))
            return false;
    }
    return true;
}

// The plain fields of an object kept in place, as Init sets them (the owner and the
// dependants are checked apart).
void ResetLimitsObjFields(TBusinessObj& obj, const char* name) {
    obj.AssignMode = 0;
    obj.CompareMode = 0;
    // The name is compared first so that an unchanged string is not written again.
    if (obj.Name != name) obj.Name = name;
}

void ResetLimitsZazFields(TZazBasis& obj, const char* name) {
    ResetLimitsObjFields(obj, name);
    obj.TransientFlag = 0;
}

// The same for an owned list, with its flags as NewOwnedList leaves them.
void ResetLimitsList(TBusinessObjList& list) {
    // An owned list carries its class name as Name, unlike the limit values and share limits,
    // which get fixed texts.
    ResetLimitsObjFields(list, list.ClassName());
    list.OwnsItems = 1;
    list.KeepItemOwner = 1;
    list.PrefixMessages = 1;
}

}  // namespace

// Uses the same order as TKunde::SortPapirer, so share limits and the papers they belong to sort
// alike.
int CompareAktieGranserIsin(const std::string& a, const std::string& b) {
    return CompareIsin(a, b);
}

// ---- TGranseObj ----

void TGranseObj::Init(TBusinessObj* owner, TInitParts parts) {
    TZazBasis::Init(owner, parts);
    fields::ResetFields(*this, parts);
    // Written after the reset, so that nothing the reset does can replace the name.
    if (parts & kInitPart1) Name = kGranseObjName;
}

// The arguments are ignored and value is left as it was: calculating a single limit value means
// running the check for the whole customer.
void TGranseObj::Calculate(TBusinessObj*, bool, std::int32_t, std::int32_t, double&) {
    (void)RunGranseKontrol(GetKunde());
}

// ---- TGransePrAktieObj ----

void TGransePrAktieObj::Init(TBusinessObj* owner, TInitParts parts) {
    TZazBasis::Init(owner, parts);
    fields::ResetFields(*this, parts);
    if (parts & kInitPart1) {
        Name.clear();
        // The list must be the first dependant of the share limit, ahead of the values:
        // HasFreshShapeOf looks for value v at dependant 1 + v.
        GranseObj = NewOwnedList(this);
    }
}

bool TGransePrAktieObj::Validate(TBusinessObj* context, std::uint8_t stage, bool deep,
                                 std::int32_t reserved, std::string& message,
                                 std::int32_t& errorFieldId) {
    // The list is looked at only when the base class has accepted the object, so a message from
    // the base is not overwritten.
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
        // The order of these two lines matters: HasFreshShapeOf expects the share list as
        // dependant 0 and the date list as dependant 1.
        AktieGranser = NewOwnedList(this);
        GranseDatoer = NewOwnedList(this);
    }
}

void TAktieGranserAll::AfterLoad() {
    // Dates after 31 December 2005 are cut off from the end of the list. The loop stops at the
    // first date that is not later, so it relies on ascending dates: with year ends 2004, 2005 and
    // 2006 only the last one goes.
    const double lastDate = EncodeOleDate(2005, 12, 31);
    while (GranseDatoerCount() > 0 &&
           GetGranseDatoer(GranseDatoerCount() - 1)->GraenseDato > lastDate)
        (void)GranseDatoer->Delete(GranseDatoerCount() - 1);
    // Values beyond the remaining dates have no date to belong to. A share with 3 values against 2
    // dates loses its last value; a share with fewer values than dates is left as it is.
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
    // The casts are unchecked, so the list may hold nothing but TGransePrAktieObj.
    AktieGranser->Sort([](const TBusinessObj& a, const TBusinessObj& b) {
        return CompareAktieGranserIsin(static_cast<const TGransePrAktieObj&>(a).Isin,
                                       static_cast<const TGransePrAktieObj&>(b).Isin);
    });
}

// Compares the code exactly, without the padding used for sorting, and removes only the first
// match. An unknown code changes nothing.
void TAktieGranserAll::DeleteAktieGranser(const std::string& isin) {
    for (int i = 0; i < AktieGranserCount(); ++i) {
        if (GetAktieGranser(i)->Isin == isin) {
            (void)AktieGranser->Delete(i);
            return;
        }
    }
}

// Converts the limit prices of one share when the holding changes in number, so that price times
// holding stays the same. newHolding is the divisor and has to be nonzero.
void TAktieGranserAll::OmregnGranseKurser(const std::string& isin, double oldHolding,
                                          double newHolding) {
    for (int i = 0; i < AktieGranserCount(); ++i) {
        TGransePrAktieObj* limit = GetAktieGranser(i);
        if (limit->Isin != isin) continue;
        for (int j = 0; j < limit->GranseObjCount(); ++j) {
            TGranseObj* g = limit->GetGranseObj(j);
            // A limit of 50 with a holding that goes from 100 to 200 becomes 50 / 200 * 100 = 25,
            // and both 50 * 100 and 25 * 200 give 5000. Only the price is changed; GraenseNom
            // keeps its value.
            g->GraenseKurs = (g->GraenseKurs / newHolding) * oldHolding;
        }
        return;
    }
}

// Tells whether this entry looks just as NewReturnedLimitsEntry would build it from limits, so
// that WriteInPlace can fill it without creating or deleting objects. Owners, ownership, counts,
// classes, ISIN codes and the order of the dependants are compared; prices and dates are not,
// since they get overwritten.
bool TAktieGranserAll::HasFreshShapeOf(const TBusinessObj* owner,
                                       const ReturnedLimits& limits) const {
    const int shares = static_cast<int>(limits.Shares.size());
    const int dates = static_cast<int>(limits.Datoer.size());
    // A fresh build makes at most one date per value of the first share, so the numbers must
    // agree; without shares there must be no dates.
    if (dates != (shares > 0 ? limits.Shares[0].ValueCount : 0) ||
        !HasLimitsLinks(*this, owner, {AktieGranser.get(), GranseDatoer.get()}, shares + dates) ||
        !IsFreshLimitsList<TGransePrAktieObj>(AktieGranser.get(), this, this, shares, false) ||
        !IsFreshLimitsList<THeaderDatoObj>(GranseDatoer.get(), this, this, dates, true))
        return false;
    // A fresh entry's dependants after its lists: the first share, the dates (made with the
    // first share's values), the other shares.
    const TBusinessObjBasicList& mine = Dependants();
    // Skips the two lists. With 2 shares and 3 dates the first share is dependant 2, the dates are
    // 3 to 5 and the second share is 6.
    int next = 2;
    for (int q = 0; q < shares; ++q) {
        const auto* limit = static_cast<const TGransePrAktieObj*>(AktieGranser->GetItem(q));
        const ReturnedLimits::Share& share = limits.Shares[static_cast<std::size_t>(q)];
        if (mine.GetItem(next++) != limit) return false;
        if (q == 0)
            for (int v = 0; v < dates; ++v)
                if (mine.GetItem(next++) != GranseDatoer->GetItem(v)) return false;
        const TBusinessObjList* values = limit->GranseObj.get();
        // The code has to match already because WriteInPlace does not write Isin. The same shares
        // in another order therefore lead to a rebuild.
        if (limit->Isin != share.Isin ||
            !HasLimitsLinks(*limit, this, {values}, share.ValueCount) ||
            !IsFreshLimitsList<TGranseObj>(values, limit, limit, share.ValueCount, true))
            return false;
        for (int v = 0; v < share.ValueCount; ++v)
            if (limit->Dependants().GetItem(1 + v) != values->GetItem(v)) return false;
    }
    return true;
}

// Call only after HasFreshShapeOf has returned true for the same limits: the casts and the indexes
// into limits are not checked again here.
void TAktieGranserAll::WriteInPlace(const ReturnedLimits& limits) {
    ResetLimitsZazFields(*this, ClassName());
    reserved_ = 0;
    ResetLimitsList(*AktieGranser);
    ResetLimitsList(*GranseDatoer);
    // The values of all shares lie one after another in a single array, so this pointer runs on
    // across the shares. If the first share has 3 values, the second one starts at element 3.
    const ReturnedLimits::Value* value = limits.Values.data();
    for (int q = 0; q < AktieGranserCount(); ++q) {
        auto* limit = static_cast<TGransePrAktieObj*>(AktieGranser->GetItem(q));
        const ReturnedLimits::Share& share = limits.Shares[static_cast<std::size_t>(q)];
        // The empty name matches what Init of the share limit leaves.
        ResetLimitsZazFields(*limit, "");
        limit->AvanceIndgangsvrdiFaktisk = share.AvanceIndgangsvrdiFaktisk;
        ResetLimitsList(*limit->GranseObj);
        for (int v = 0; v < share.ValueCount; ++v, ++value) {
            auto* g = static_cast<TGranseObj*>(limit->GranseObj->GetItem(v));
            ResetLimitsZazFields(*g, kGranseObjName);
            g->SetKurs(value->GraenseKurs);
            g->GraenseNom = value->GraenseNom;
            g->GraenseStkStr = value->GraenseStkStr;
        }
    }
    // The dates are written by index; their number was compared with that of the first share's
    // values beforehand.
    for (int v = 0; v < GranseDatoerCount(); ++v) {
        auto* date = static_cast<THeaderDatoObj*>(GranseDatoer->GetItem(v));
        ResetLimitsZazFields(*date, date->ClassName());
        date->GraenseDato = limits.Datoer[static_cast<std::size_t>(v)];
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

// Hands itself on as context to the entries in turn, and each of them runs the check for the
// customer. Without entries no check is run from here.
void TAktieGranserPerson::Calculate(TBusinessObj*, bool deep, std::int32_t suppress,
                                    std::int32_t kind, double& value) {
    for (int i = 0; i < AktieGraenseAllCount(); ++i)
        GetAktieGraenseAll(i)->Calculate(this, deep, suppress, kind, value);
}

void TAktieGranserPerson::Clear() {
    // Goes from the last entry to the first so that a deletion does not shift the entries still to
    // come.
    for (int i = AktieGraenseAllCount() - 1; i >= 0; --i) {
        GetAktieGraenseAll(i)->Clear();
        (void)AktieGraenseAll->Delete(i);
    }
}

// Looks for an entry that is nullptr or not a TAktieGranserAll. It searches from the end, as Clear
// does, so the valid entries behind the bad one are removed before Clear reaches it. A list
// without such an entry is left untouched.
void TAktieGranserPerson::CheckEntries() {
    for (int i = AktieGraenseAllCount() - 1; i >= 0; --i) {
        const TBusinessObj* item = AktieGraenseAll->GetItem(i);
        if (item == nullptr || detail::AsClass<TAktieGranserAll>(*item) == nullptr) {
            Clear();  // raises at that entry
            return;
        }
    }
}

namespace {

// A new entry of limits as the limit check's answer is read: per share its values, and with
// the first share's values the dates.
std::unique_ptr<TAktieGranserAll> NewReturnedLimitsEntry(TAktieGranserPerson& owner,
                                                         const ReturnedLimits& limits) {
    // The order in which objects are made here is the order HasFreshShapeOf checks for. Changing
    // one without the other makes TakeReturned rebuild every time, or accept a tree that differs
    // from a fresh one.
    auto all = owner.NewAktieGraenseAll();
    const ReturnedLimits::Value* value = limits.Values.data();
    for (std::size_t q = 0; q < limits.Shares.size(); ++q) {
        const ReturnedLimits::Share& share = limits.Shares[q];
        auto limit = all->NewAktieGranser();
        limit->Isin = share.Isin;
        limit->AvanceIndgangsvrdiFaktisk = share.AvanceIndgangsvrdiFaktisk;
        for (int v = 0; v < share.ValueCount; ++v, ++value) {
            auto g = limit->NewGranseObj();
            g->SetKurs(value->GraenseKurs);
            g->GraenseNom = value->GraenseNom;
            g->GraenseStkStr = value->GraenseStkStr;
            // The dates are common to the shares of an entry, so they are made only once, along
            // with the first share. The second test keeps the index inside Datoer when there are
            // fewer dates than values.
            if (q == 0 && v < static_cast<int>(limits.Datoer.size())) {
                auto date = all->NewGranseDato();
                date->GraenseDato = limits.Datoer[static_cast<std::size_t>(v)];
                all->AddGranseDato(std::move(date));
            }
            limit->AddGranseObj(std::move(g));
        }
        all->AddAktieGranser(std::move(limit));
    }
    return all;
}

}  // namespace

// Replaces the entries with those of persons, matched by position. Objects that can be kept stay
// at their addresses; after a rebuild, pointers to the old entries are no longer valid.
void TAktieGranserPerson::TakeReturned(const std::vector<ReturnedLimits>& persons) {
    const int count = static_cast<int>(persons.size());
    // In place only when every entry is as a fresh build leaves it, and the entries are the
    // last of this object's dependants, where new ones would go.
    bool inPlace = AktieGraenseAll != nullptr && AktieGraenseAllCount() == count &&
                   Dependants().Count() >= count;
    // With 1 list and 2 entries there are 3 dependants, and the entries must be numbers 1 and 2,
    // so the first link is 1.
    const int firstEntryLink = inPlace ? Dependants().Count() - count : 0;
    // Nothing is written until all the entries have passed; one mismatch ends the loop and sends
    // the whole object to the rebuild.
    for (int p = 0; inPlace && p < count; ++p) {
        const TBusinessObj* item = AktieGraenseAll->GetItem(p);
        inPlace = AktieGraenseAll->OwnsItem(p) && IsExactlyLimitsClass<TAktieGranserAll>(item) &&
                  Dependants().GetItem(firstEntryLink + p) == item &&
                  static_cast<const TAktieGranserAll*>(item)->HasFreshShapeOf(
                      this, persons[static_cast<std::size_t>(p)]);
    }
    // An entry that also stood among the earlier dependants would differ from a fresh build, where
    // it is registered once.
    for (int i = 0; inPlace && i < firstEntryLink; ++i)
        inPlace = AktieGraenseAll->IndexOf(Dependants().GetItem(i)) < 0;
    if (!inPlace) {
        Clear();
        for (const ReturnedLimits& limits : persons)
            AddAktieGraenseAll(NewReturnedLimitsEntry(*this, limits));
        return;
    }
    // The casts hold because the loop above checked the exact class of every entry.
    for (int p = 0; p < count; ++p)
        static_cast<TAktieGranserAll*>(AktieGraenseAll->GetItem(p))
            ->WriteInPlace(persons[static_cast<std::size_t>(p)]);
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

// Removes the dates before the given year, and the values that go with them, from the front of the
// lists.
void TAktieGranserPerson::DeleteGamleGranseDatoer(int year) {
    // The year of a customer whose shares have no movement at all: nothing is old.
    if (year >= 2100) return;
    for (int p = 0; p < AktieGraenseAllCount(); ++p) {
        TAktieGranserAll* all = GetAktieGraenseAll(p);
        int count = 0;
        // Stops at the first date that is not old, so ascending dates are required. With year 2004
        // and dates in 2002, 2003 and 2005, two dates go and count becomes 2.
        while (all->GranseDatoerCount() > 0 &&
               YearOfDate(all->GetGranseDatoer(0)->GraenseDato) < year) {
            (void)all->GranseDatoer->Delete(0);
            ++count;
        }
        // The same number of values is taken from the front of each share limit, which keeps value
        // k with date k.
        for (int q = 0; q < all->AktieGranserCount(); ++q) {
            TGransePrAktieObj* limit = all->GetAktieGranser(q);
            // A share limit with fewer values than dates loses what it has.
            const int n = std::min(count, limit->GranseObjCount());
            for (int k = 0; k < n; ++k) (void)limit->GranseObj->Delete(0);
        }
    }
}

// Renames every share limit with the old code but does not sort. Where the ISIN order matters,
// SortAktieGranser has to follow.
void TAktieGranserPerson::RenameIsin(const std::string& oldIsin, const std::string& newIsin) {
    for (int p = 0; p < AktieGraenseAllCount(); ++p) {
        TAktieGranserAll* all = GetAktieGraenseAll(p);
        for (int q = 0; q < all->AktieGranserCount(); ++q)
            if (all->GetAktieGranser(q)->Isin == oldIsin) all->GetAktieGranser(q)->Isin = newIsin;
    }
}

// Tells whether the shares of one person have different numbers of limit values. The first share
// is the measure, not the date list: 3, 3 and 2 values give true. An index out of range or an
// entry without shares gives false.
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
