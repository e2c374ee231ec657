// The small records of the customer file: tax lines, loss records, subgroups, grid positions
// and modified prices.
#include "domain/grensekontrol.h"
#include "domain/lossrecords.h"
#include "domain/taxlines.h"
#include "domain/undergruppe.h"

namespace lyro {

// ---- Tax lines ----

void TOvfSkatObj::Init(TBusinessObj* owner, TInitParts parts) {
    TZazBasis::Init(owner, parts);
    if (parts & kInitPart1) {
        SkatLinier = NewOwnedList(this);
        for (int i = 0; i < 2; ++i) SkatLinier->Add(Create<TSkatLinieObj>(this));
    }
}

void TOSkatObj::Init(TBusinessObj* owner, TInitParts parts) {
    TZazBasis::Init(owner, parts);
    if (parts & kInitPart1) {
        OvfSkat = NewOwnedList(this);
        // Two entries are made in advance here as well. Once each has run its own part 1 with two
        // lines, the object holds 2 x 2 = 4 tax lines.
        for (int i = 0; i < 2; ++i) OvfSkat->Add(Create<TOvfSkatObj>(this));
    }
}

// ---- Loss records ----

void TSingFremFUndSkudObj::Calculate(TBusinessObj*, bool, std::int32_t, std::int32_t, double&) {
    (void)RunGranseKontrol(GetKunde());
}

void TFremFortUndSkudObj::Init(TBusinessObj* owner, TInitParts parts) {
    TZazBasis::Init(owner, parts);
    // Unlike the tax lists above, this one starts empty.
    if (parts & kInitPart1) FremFUndSkud = NewOwnedList(this);
}

// Part 0 is run after the stream has been read, which empties Tekst1 and Tekst2 and sets
// TransientFlag to 0, so none of them keeps a value from before the load. Init of this class calls
// no ResetFields; adding it there would put the freshly loaded fields at risk.
void TSingUudnytUndSkudObj::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    Init(nullptr, kInitPart0);
}

void TSingUudnytUndSkudObj::Init(TBusinessObj* owner, TInitParts parts) {
    TZazBasis::Init(owner, parts);
    if (parts & kInitPart0) {
        Tekst1.clear();
        Tekst2.clear();
    }
}

// The two texts are copied by hand next to the base's copy. A further text of this kind has to be
// added in Init, here and in SameAs together. The source must be of this class, since the cast is
// unchecked.
void TSingUudnytUndSkudObj::Assign(const TBusinessObj& source, bool deep, std::int32_t reserved1,
                                   std::int32_t reserved2) {
    TZazFielded::Assign(source, deep, reserved1, reserved2);
    const auto& s = static_cast<const TSingUudnytUndSkudObj&>(source);
    Tekst1 = s.Tekst1;
    Tekst2 = s.Tekst2;
}

bool TSingUudnytUndSkudObj::SameAs(const TBusinessObj& other, bool deep, std::int32_t reserved1,
                                   std::int32_t reserved2) const {
    if (!TZazFielded::SameAs(other, deep, reserved1, reserved2)) return false;
    const auto& o = static_cast<const TSingUudnytUndSkudObj&>(other);
    // An exact comparison: a difference in case or in blanks makes the objects differ.
    return Tekst1 == o.Tekst1 && Tekst2 == o.Tekst2;
}

void TSingUudnytUndSkudObj::Calculate(TBusinessObj*, bool, std::int32_t, std::int32_t, double&) {
    (void)RunGranseKontrol(GetKunde());
}

void TUUdnytUndSkudObj::Init(TBusinessObj* owner, TInitParts parts) {
    TZazBasis::Init(owner, parts);
    fields::ResetFields(*this, parts);
    // The list hangs on part 0, unlike the other lists of these records, which hang on part 1. An
    // Init with part 0 alone therefore replaces it with an empty one.
    if (parts & kInitPart0) UudnytUndSkud = NewOwnedList(this);
}

// The same check as for a single record. The call's own arguments are ignored and value is not
// written.
void TUUdnytUndSkudObj::Calculate(TBusinessObj*, bool, std::int32_t, std::int32_t, double&) {
    (void)RunGranseKontrol(GetKunde());
}

// ---- Subgroups, grid positions, modified prices ----

void TUndergruppeObj::Init(TBusinessObj* owner, TInitParts parts) {
    // These last three records have no list of their own, so base and field reset, given the same
    // parts, are the whole Init.
    TZazBasis::Init(owner, parts);
    fields::ResetFields(*this, parts);
}

void THuskTabObj::Init(TBusinessObj* owner, TInitParts parts) {
    TZazBasis::Init(owner, parts);
    fields::ResetFields(*this, parts);
}

void TModificeretLagerprincipKurser::Init(TBusinessObj* owner, TInitParts parts) {
    TZazBasis::Init(owner, parts);
    fields::ResetFields(*this, parts);
}

}  // namespace lyro
