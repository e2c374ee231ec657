// The bond's stored form, life cycle and list operations (its behaviour: obligation_behaviour.cpp).
#include "domain/obligation.h"

#include "domain/asclass.h"
#include "domain/enums.h"

namespace lyro {

TObligation::TObligation() = default;

// parts is a bit set: part 0 resets the results of calculations, part 1 makes the owned objects.
// FixOwners comes last, once the sale list exists and holds its two persons.
void TObligation::Init(TBusinessObj* owner, TInitParts parts) {
    TZuvedoZoruz::Init(owner, parts);
    fields::ResetFields(*this, parts);
    if (parts & kInitPart0) {
        // Not stored: the results of the last calculations.
        Status = {};
        AaretsRente = 0;
        Oversigt = {};
    }
    if (parts & kInitPart1) {
        Name = "Obligation ";
        SalgsRecOld = Create<TSalgsRecOld>(this);
        OSkat = Create<TOSkatObj>(this);
        SalgList = NewOwnedList(this);
        for (int i = 0; i < 2; ++i) SalgList->Add(NewSalgPerson());
        FixOwners();
    }
}

// source must be a TObligation, as the cast is unchecked. A shallow copy leaves SalgList alone,
// and so does a deep one from a source without a list.
void TObligation::Assign(const TBusinessObj& source, bool deep, std::int32_t reserved1,
                         std::int32_t reserved2) {
    TZazFielded::Assign(source, deep, reserved1, reserved2);
    const auto& s = static_cast<const TObligation&>(source);
    Status = s.Status;
    AaretsRente = s.AaretsRente;
    Oversigt = s.Oversigt;
    if (deep && s.SalgList) {
        if (!SalgList) SalgList = NewOwnedList(this);
        SalgList->Assign(*s.SalgList, deep, reserved1, reserved2);
    }
    FixOwners();
}

// The calculated results are not compared here, and the sale lists only when deep is set.
bool TObligation::SameAs(const TBusinessObj& other, bool deep, std::int32_t reserved1,
                         std::int32_t reserved2) const {
    if (!TZazFielded::SameAs(other, deep, reserved1, reserved2)) return false;
    if (!deep) return true;
    const auto& o = static_cast<const TObligation&>(other);
    return SalgList->SameAs(*o.SalgList, deep, reserved1, reserved2);
}

void TObligation::FixOwners() {
    TZazFielded::FixOwners();
    if (SalgsRecOld) SalgsRecOld->SetOwner(this);
    FixListOwners(SalgList.get(), this);
}

// SalgsRecOld and the sale list are made afresh here, replacing what the field load left in them.
// FinishOldLayout must follow the field load: it checks the classes of the loaded movements and
// annual records, and for files below version 200 gives them the paper's single owner.
void TObligation::Load(TStrmDskObj& strm) {
    TZazFielded::Load(strm);
    SalgsRecOld = Create<TSalgsRecOld>(this);
    SalgList = NewOwnedList(this);
    for (int i = 0; i < 2; ++i) SalgList->Add(NewSalgPerson());
    FinishOldLayout(strm);
}

// The nominal amount goes out unrounded, tiny ones included; a movement of another class counts 0.
double TObligation::HoldingOf(const TBevagelse& movement) const {
    const auto* m = detail::AsClass<TBevagelseObligation>(movement);
    return m ? m->GetNominel() : 0;
}

// ---- Sale lists ----

TNySalgPerson* TObligation::GetSalgPerson(int index) const {
    if (!SalgList || index < 0 || index >= SalgList->Count()) return nullptr;
    return dynamic_cast<TNySalgPerson*>(SalgList->GetItem(index));
}

std::unique_ptr<TNySalgPerson> TObligation::NewSalgPerson() {
    return Create<TNySalgPerson>(this);
}

}  // namespace lyro
