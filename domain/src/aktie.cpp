// The share's stored form, life cycle and list operations (its behaviour: aktie_behaviour.cpp).
#include "domain/aktie.h"

#include "domain/asclass.h"
#include "domain/enums.h"

namespace lyro {

TAktie::TAktie() = default;

void TAktie::Init(TBusinessObj* owner, TInitParts parts) {
    TZuvedoZoruz::Init(owner, parts);
    fields::ResetFields(*this, parts);
    if (parts & kInitPart0) {
        // Not stored: the results of the last calculations.
        Status = {};
        AaretsUdbytte = 0;
        Oversigt = {};
    }
    if (parts & kInitPart1) {
        Name = "Aktie ";
        SalgsRecOld = Create<TSalgsRecOld>(this);
        OSkat = Create<TOSkatObj>(this);
        SalgList = NewOwnedList(this);
        // Two entries are made at once, so GetSalgPerson answers for index 0 and 1 right after
        // part 1.
        for (int i = 0; i < 2; ++i) SalgList->Add(NewSalgPerson());
        FixOwners();
    }
}

// The source must be a TAktie, since the cast is unchecked. The calculated results are copied here
// by hand, so the copy shows the same figures without a new calculation. The sale list follows
// only in a deep copy; a shallow one leaves the target's own list alone.
void TAktie::Assign(const TBusinessObj& source, bool deep, std::int32_t reserved1,
                    std::int32_t reserved2) {
    TZazFielded::Assign(source, deep, reserved1, reserved2);
    const auto& s = static_cast<const TAktie&>(source);
    Simulation = s.Simulation;
    Status = s.Status;
    AaretsUdbytte = s.AaretsUdbytte;
    Oversigt = s.Oversigt;
    if (deep && s.SalgList) {
        if (!SalgList) SalgList = NewOwnedList(this);
        SalgList->Assign(*s.SalgList, deep, reserved1, reserved2);
    }
    // Comes last, so that the children just copied point to this share as their owner.
    FixOwners();
}

bool TAktie::SameAs(const TBusinessObj& other, bool deep, std::int32_t reserved1,
                    std::int32_t reserved2) const {
    if (!TZazFielded::SameAs(other, deep, reserved1, reserved2)) return false;
    // A shallow comparison leaves the sale list out. A deep one reads both lists, so both shares
    // must hold one, as they do after part 1 of Init or after Load.
    if (!deep) return true;
    const auto& o = static_cast<const TAktie&>(other);
    return SalgList->SameAs(*o.SalgList, deep, reserved1, reserved2);
}

void TAktie::FixOwners() {
    TZazFielded::FixOwners();
    if (SalgsRecOld) SalgsRecOld->SetOwner(this);
    FixListOwners(SalgList.get(), this);
}

void TAktie::Load(TStrmDskObj& strm) {
    TZazFielded::Load(strm);
    // Only the oldest share layouts hold it.
    if (!SalgsRecOld) SalgsRecOld = Create<TSalgsRecOld>(this);
    // Replaces whatever sale list the share had with two new entries, before the old layout is
    // finished.
    SalgList = NewOwnedList(this);
    for (int i = 0; i < 2; ++i) SalgList->Add(NewSalgPerson());
    FinishOldLayout(strm);
}

double TAktie::HoldingOf(const TBevagelse& movement) const {
    // A movement of another class counts as 0 in the holding.
    const auto* m = detail::AsClass<TBevagelseAktie>(movement);
    return m ? m->Antal : 0;
}

// ---- Sale lists ----

TNySalgPerson* TAktie::GetSalgPerson(int index) const {
    // A missing list or an index out of range gives null instead of raising.
    if (!SalgList || index < 0 || index >= SalgList->Count()) return nullptr;
    return dynamic_cast<TNySalgPerson*>(SalgList->GetItem(index));
}

std::unique_ptr<TNySalgPerson> TAktie::NewSalgPerson() {
    return Create<TNySalgPerson>(this);
}

}  // namespace lyro
