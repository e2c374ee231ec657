#include "bridge/nqconvert.h"

#include <cstdint>

#include "bridge/data2nq.h"
#include "bridge/data2sk.h"
#include "bridge/recordtext.h"

namespace lyro {
namespace {

// Copies a field of the same name (records are packed: read by value).
#define LYRO_COPY(f) obj.f = rec.f

template <class O, class R>
void CopyHead(O& obj, const R& rec) {
    obj.SetTekst(RecordText(rec.Tekst));
    LYRO_COPY(AndelPerson1);
    obj.SetSeNrRegNr(RecordText(rec.SeNrRegNr));
    obj.SetKontoNrDepotNr(RecordText(rec.KontoNrDepotNr));
    obj.SetFondsKode(RecordText(rec.FondsKode));
}

template <class O, class R>
void CopyValues(O& obj, const R& rec) {
    LYRO_COPY(NomVaerdiPrimo);
    LYRO_COPY(NomVaerdiUltimo);
    LYRO_COPY(KursUltimo);
    LYRO_COPY(KursVaerdiPrimo);
    LYRO_COPY(KursVaerdiUltimo);
    LYRO_COPY(AnskafSumPrimo);
    LYRO_COPY(AnskafSumUltimo);
}

template <class O, class R>
void CopyGains(O& obj, const R& rec) {
    LYRO_COPY(SkatPlKursAvanceAIPrimo);
    LYRO_COPY(SkatPlKursAvanceAIUltimo);
    LYRO_COPY(FradBeretTabAIPrimo);
    LYRO_COPY(FradBeretTabAIUltimo);
    LYRO_COPY(SkatPlKursAvanceKIPrimo);
    LYRO_COPY(SkatPlKursAvanceKIUltimo);
    LYRO_COPY(FradBeretTabKIPrimo);
    LYRO_COPY(FradBeretTabKIUltimo);
}

template <class O, class R>
void CopyMovements(O& obj, const R& rec) {
    LYRO_COPY(RealGevinstTabPrimo);
    LYRO_COPY(RealGevinstTabUltimo);
    LYRO_COPY(TilgangNomVaerdiPrimo);
    LYRO_COPY(TilgangNomVaerdiUltimo);
    LYRO_COPY(TilgangKoebsPrisPrimo);
    LYRO_COPY(TilgangKoebsPrisUltimo);
    LYRO_COPY(AfgangNomVaerdiPrimo);
    LYRO_COPY(AfgangNomVaerdiUltimo);
    LYRO_COPY(AfgangSalgsprisPrimo);
    LYRO_COPY(AfgangSalgsprisUltimo);
    LYRO_COPY(KursReguVedrAfgangPrimo);
    LYRO_COPY(KursReguVedrAfgangUltimo);
    LYRO_COPY(KursReguVedrPrimoBehold);
    LYRO_COPY(KursReguVedrUltimoBehold);
}

std::uint8_t LowByte(std::int16_t value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

}  // namespace

void DekAktRecToAPAktie(TAPAktieObj& obj, const TDekAktRec& rec) {
    CopyHead(obj, rec);
    obj.AktieType = LowByte(rec.AktieType);
    CopyValues(obj, rec);
    LYRO_COPY(UdbytteUIndeholdtSkatPrimo);
    LYRO_COPY(UdbytteUIndeholdtSkatUltimo);
    LYRO_COPY(UdbytteMIndeholdtSkatPrimo);
    LYRO_COPY(UdbytteMIndeholdtSkatUltimo);
    CopyGains(obj, rec);
    CopyMovements(obj, rec);
    LYRO_COPY(UdbytteMIndeholdtSkat25Primo);
    LYRO_COPY(UdbytteMIndeholdtSkat25Ultimo);
    LYRO_COPY(EjerOver5Pct);
}

void DekInvRecToAPInvBevis(TAPInvBevisObj& obj, const TDekInvRec& rec) {
    CopyHead(obj, rec);
    obj.InvType = LowByte(rec.InvType);
    CopyValues(obj, rec);
    LYRO_COPY(UdlodningAIPrimo);
    LYRO_COPY(UdlodningAIUltimo);
    LYRO_COPY(UdlodningAIudenSkatPrimo);
    LYRO_COPY(UdlodningAIudenSkatUltimo);
    LYRO_COPY(UdlodningKIPrimo);
    LYRO_COPY(UdlodningKIUltimo);
    LYRO_COPY(UdlodningMIndeholdtSkatPrimo);
    LYRO_COPY(UdlodningMIndeholdtSkatUltimo);
    LYRO_COPY(UdlodningKIudenSkatPrimo);
    LYRO_COPY(UdlodningKIudenSkatUltimo);
    LYRO_COPY(UdlodningEjBeskatPrimo);
    LYRO_COPY(UdlodningEjBeskatUltimo);
    CopyGains(obj, rec);
    CopyMovements(obj, rec);
    LYRO_COPY(UdlodningAI25Primo);
    LYRO_COPY(UdlodningAI25Ultimo);
    LYRO_COPY(UdlodningKI25Primo);
    LYRO_COPY(UdlodningKI25Ultimo);
    LYRO_COPY(UdlodningMIndeholdtSkat25Primo);
    LYRO_COPY(UdlodningMIndeholdtSkat25Ultimo);
    obj.InvesteringsType = LowByte(rec.InvesteringsType);
    obj.IndberettetTilSKAT = rec.IndberettetTilSKAT == 1 ? 1 : 2;
}

void DekOblRecToAPObligation(TAPObligationObj& obj, const TDekOblRec& rec) {
    CopyHead(obj, rec);
    obj.ObligationType = LowByte(rec.OblType);
    LYRO_COPY(NomVaerdiPrimo);
    LYRO_COPY(NomVaerdiUltimo);
    LYRO_COPY(KursUltimo);
    LYRO_COPY(IndeksFaktorUltimo);
    LYRO_COPY(KursIndeksFaktorUltimo);
    LYRO_COPY(KursVaerdiPrimo);
    LYRO_COPY(KursVaerdiUltimo);
    LYRO_COPY(AnskafSumPrimo);
    LYRO_COPY(AnskafSumUltimo);
    LYRO_COPY(RenteIndtaegtPrimo);
    LYRO_COPY(RenteIndtaegtUltimo);
    LYRO_COPY(HandelsRenterPrimo);
    LYRO_COPY(HandelsRenterUltimo);
    LYRO_COPY(SkatPlKursAvancePrimo);
    LYRO_COPY(SkatPlKursAvanceUltimo);
    CopyMovements(obj, rec);
}

#undef LYRO_COPY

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
