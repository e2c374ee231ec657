// The copy of master data between the STAMDATA block and the customer.
#include "bridge/stamdataconv.h"

#include <memory>

#include "domain/enums.h"
#include "domain/kunde.h"
#include "domain/runcontext.h"
#include "store/prvd/stamdata.h"
#include "store/util/cpr.h"
#include "store/util/dateconv.h"
#include "store/util/strutil.h"
#include "store/util/worddate.h"

namespace lyro {
namespace {

// Widths of the text fields (a length byte and the characters).
constexpr std::size_t kPostByWidth = 51;
constexpr std::size_t kTelefonWidth = 41;
constexpr std::size_t kInitialsWidth = 4;

// The customer's Civilstand: 0 married, 1 unmarried, 2 cohabiting.
constexpr std::uint8_t kKundeGift = 0, kKundeUgift = 1, kKundeSamlevende = 2;

std::uint8_t CivilstandOf(std::uint8_t civilByte) {
    switch (civilByte) {
        case scGift:
            return kKundeGift;
        case scSamlevende:
            return kKundeSamlevende;
        default:
            return kKundeUgift;
    }
}

std::uint8_t CivilByteOf(std::uint8_t civilstand) {
    switch (civilstand) {
        case kKundeGift:
            return scGift;
        case kKundeSamlevende:
            return scSamlevende;
        default:
            return scUgift;  // unmarried, and any value out of range
    }
}

std::string CprText(const StamdataRec& r, std::size_t at) {
    return CprLongToStr(static_cast<PackedCpr>(RecInt32(r, at)));
}

}  // namespace

void StamdataToKunde(const TPrvdStamdataObj& stamdata, TKunde& kunde) {
    const StamdataRec& r = stamdata.Rec();
    kunde.KundeTekst = stamdata.GetKundeTekst();
    kunde.GetPerson1().Navn = stamdata.GetPerson1Navn();
    kunde.GetPerson1().CprNr = CprText(r, stamdata::Person1Cpr);
    kunde.GetPerson2().Navn = stamdata.GetPerson2Navn();
    kunde.GetPerson2().CprNr = CprText(r, stamdata::Person2Cpr);
    kunde.Adresse1 = stamdata.GetAdresseLinje(1, 1);
    kunde.Adresse2 = stamdata.GetAdresseLinje(1, 2);
    kunde.Adresse3 = stamdata.GetAdresseLinje(1, 3);
    kunde.Adresse4 = stamdata.GetAdresseLinje(1, 4);
    kunde.PostNr = RecInt32(r, stamdata::PostNr);
    kunde.PostBy = RecText(r, stamdata::PostBy, kPostByWidth);
    kunde.Telefon = RecText(r, stamdata::Telefon, kTelefonWidth);
    const std::uint8_t civil = RecByte(r, stamdata::CivilKode);
    kunde.Civilstand = CivilstandOf(civil);
    // Married the whole year: married, with the two bytes after the civil status 1 and 0.
    kunde.GiftHeleAaret = civil == scGift && RecByte(r, stamdata::GiftHeleAaret1) == 1 &&
                                  RecByte(r, stamdata::GiftHeleAaret0) == 0
                              ? 1
                              : 0;
    kunde.SetStartdato(WordDateToDate(RecWord(r, stamdata::IndkomstStart)));
    kunde.SetSlutdato(WordDateToDate(RecWord(r, stamdata::IndkomstSlut)));
    Ctx().SetCreator(stamdata.GetOprOpr(), RecWord(r, stamdata::OprDato));
}

void KundeToStamdata(const TKunde& kunde, TPrvdStamdataObj& stamdata) {
    StamdataRec& r = stamdata.Rec();
    // Every text is cut to its field by the setters.
    stamdata.SetKundeTekst(kunde.KundeTekst);
    stamdata.SetPerson1Navn(kunde.GetPerson1().Navn);
    SetRecInt32(r, stamdata::Person1Cpr,
                static_cast<std::int32_t>(CprStrToLong(kunde.GetPerson1().CprNr)));
    stamdata.SetPerson2Navn(kunde.GetPerson2().Navn);
    SetRecInt32(r, stamdata::Person2Cpr,
                static_cast<std::int32_t>(CprStrToLong(kunde.GetPerson2().CprNr)));
    stamdata.SetAdresseLinje(1, 1, kunde.Adresse1);
    stamdata.SetAdresseLinje(1, 2, kunde.Adresse2);
    stamdata.SetAdresseLinje(1, 3, kunde.Adresse3);
    stamdata.SetAdresseLinje(1, 4, kunde.Adresse4);
    SetRecInt32(r, stamdata::PostNr, kunde.PostNr);
    SetRecText(r, stamdata::PostBy, kPostByWidth, kunde.PostBy);
    SetRecText(r, stamdata::Telefon, kTelefonWidth, kunde.Telefon);
    SetRecByte(r, stamdata::SelskabFlag, kunde.Beskatning == bPerson ? 0 : 1);
    // The two bytes after the civil status are the sibling programs' and stay as they are.
    SetRecByte(r, stamdata::CivilKode, CivilByteOf(kunde.Civilstand));
    RunContext& ctx = Ctx();
    SetRecText(r, stamdata::OprOpr, kInitialsWidth, ctx.CreatorInitials());
    SetRecWord(r, stamdata::OprDato, ctx.CreatorDate());
    SetRecText(r, stamdata::RetOpr, kInitialsWidth, ctx.CurrentOperator());
    SetRecWord(r, stamdata::RetDato, TodayWordDate());
    SetRecWord(r, stamdata::IndkomstStart, DateToWordDate(kunde.StartDato));
    SetRecWord(r, stamdata::IndkomstSlut, DateToWordDate(kunde.SlutDato));
}

bool ReadStamdataIntoKunde(const std::string& fileName, TKunde& kunde) {
    std::unique_ptr<TPrvdStamdataObj> stamdata = ReadStamdata(fileName);
    if (!stamdata) return false;
    StamdataToKunde(*stamdata, kunde);
    return true;
}

std::unique_ptr<TPrvdStamdataObj> StamdataForSave(const std::string& fileName,
                                                  const TKunde& kunde) {
    std::unique_ptr<TPrvdStamdataObj> stamdata;
    if (ExistFile(fileName)) {
        try {
            stamdata = ReadStamdata(fileName);
        } catch (const std::exception&) {
            stamdata.reset();  // unreadable master data count as none
        }
    }
    if (!stamdata) {
        stamdata = std::make_unique<TPrvdStamdataObj>();
        Ctx().InitNewStamdata(*stamdata);
    }
    KundeToStamdata(kunde, *stamdata);
    return stamdata;
}

bool WriteStamdataFromKunde(const std::string& fileName, const TKunde& kunde) {
    // The tax program owns the master data when it started this program.
    if (!Ctx().StandAlone()) return false;
    std::unique_ptr<TPrvdStamdataObj> stamdata = StamdataForSave(fileName, kunde);
    return WriteStamdata(fileName, *stamdata);
}

}  // namespace lyro
