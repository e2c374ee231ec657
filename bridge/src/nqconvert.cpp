#include "bridge/nqconvert.h"

#include <cstdint>

#include "bridge/data2nq.h"
#include "bridge/data2sk.h"
#include "bridge/src/recordcopy.h"

namespace lyro {

// Each record goes into the object field by field by name (src/recordcopy.h): the texts, the
// type bytes (the low byte of the record's integer), the amounts and the flags.

void DekAktRecToAPAktie(TAPAktieObj& obj, const TDekAktRec& rec) {
    recfields::CopyByName<TAPAktieObj>(obj, rec);
}

void DekInvRecToAPInvBevis(TAPInvBevisObj& obj, const TDekInvRec& rec) {
    recfields::CopyByName<TAPInvBevisObj>(obj, rec);
    obj.IndberettetTilSKAT = rec.IndberettetTilSKAT == 1 ? 1 : 2;
}

void DekOblRecToAPObligation(TAPObligationObj& obj, const TDekOblRec& rec) {
    recfields::CopyByName<TAPObligationObj>(obj, rec);
    obj.ObligationType = static_cast<std::uint8_t>(rec.OblType & 0xFF);
}

void DekGenerelSkatToData2Sk(TASData2SkObj& obj, const TDekGenerelSkat& rec) {
    // Each pair goes to the person-1 slot and the person-2 slot of its tax-form field.
    const auto put = [&obj](const TPersonDouble& pair, int p1Slot, int p2Slot) {
        obj.Beloeb[static_cast<std::size_t>(p1Slot)] = pair.P1;
        obj.Beloeb[static_cast<std::size_t>(p2Slot)] = pair.P2;
    };
    const auto field = [&put](const TPersonDouble& pair, int slot) {
        put(pair, slot, slot + kSkPerson2);
    };
    field(rec.Felt214, skKapIndkUdenIndeholdtSkat);
    field(rec.Felt233, skKapIndkUdbytteObl);
    put(rec.Felt239, skKapIndkBlandedeOgOblInvesterendeP1, skKapIndkBlandedeOgOblInvesterendeP2);
    field(rec.Felt247, skKapIndkUdlodningMedIndeholdtSkat);
    field(rec.FeltB, skUdbytteAfDkUNoteredeAktierIDkDepotMedIndeholdtSkat);  // field 310
    field(rec.Felt312, skAndenAktieIndkUNoteredeAktierUdenIndeholdtSkat);
    field(rec.FeltC, skUdbytteAfDkUNoteredeAktierEjIDepotMedIndeholdtSkat);  // field 316
    field(rec.Felt501, skUdbytteAfDkNoteredeAktierIDkDepotMedIndeholdtSkat);
    field(rec.Felt502, skAndenAktieIndkNoteredeAktierUdenIndeholdtSkat);
    field(rec.Felt505, skUdbytteAfDkNoteredeAktierEjIDepotMedIndeholdtSkat);
    field(rec.Felt532, skFelt532);
    field(rec.Felt828, skABL45Gevinster);
}

}  // namespace lyro
