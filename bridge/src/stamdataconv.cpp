// The copy of master data between the STAMDATA block and the customer.
#include "bridge/stamdataconv.h"

#include <memory>
#include <string>

#include "domain/enums.h"
#include "domain/kunde.h"
#include "domain/person.h"
#include "domain/runcontext.h"
#include "store/prvd/stamdata.h"
#include "store/util/cpr.h"
#include "store/util/dateconv.h"
#include "store/util/existence.h"
#include "store/util/strutil.h"
#include "store/util/worddate.h"

namespace lyro {
namespace {

// The customer's texts and where each lies in the record: a field of the customer or a
// person's name, at an offset, with its width (a length byte and the characters). Both
// directions of the copy read this one table.
struct TextField {
    std::string TKunde::*kunde;          // nullptr: the name of `person`
    TPerson& (TKunde::*person)() const;  // used when `kunde` is nullptr
    std::size_t at;
    std::size_t width;
};

constexpr TextField kTextFields[] = {
    {&TKunde::KundeTekst, nullptr, stamdata::KundeTekst, 21},
    {nullptr, &TKunde::GetPerson1, stamdata::Person1Navn, 81},
    {nullptr, &TKunde::GetPerson2, stamdata::Person2Navn, 81},
    {&TKunde::Adresse1, nullptr, stamdata::AdresseLinje, stamdata::AdresseLinjeWidth},
    {&TKunde::Adresse2, nullptr, stamdata::AdresseLinje + stamdata::AdresseLinjeWidth,
     stamdata::AdresseLinjeWidth},
    {&TKunde::Adresse3, nullptr, stamdata::AdresseLinje + 2 * stamdata::AdresseLinjeWidth,
     stamdata::AdresseLinjeWidth},
    {&TKunde::Adresse4, nullptr, stamdata::AdresseLinje + 3 * stamdata::AdresseLinjeWidth,
     stamdata::AdresseLinjeWidth},
    {&TKunde::PostBy, nullptr, stamdata::PostBy, 51},
    {&TKunde::Telefon, nullptr, stamdata::Telefon, 41},
};

std::string& TextOf(TKunde& kunde, const TextField& f) {
    return f.kunde != nullptr ? kunde.*f.kunde : (kunde.*f.person)().Navn;
}
const std::string& TextOf(const TKunde& kunde, const TextField& f) {
    return f.kunde != nullptr ? kunde.*f.kunde : (kunde.*f.person)().Navn;
}

// Each person's packed CPR number.
struct CprField {
    TPerson& (TKunde::*person)() const;
    std::size_t at;
};

constexpr CprField kCprFields[] = {
    {&TKunde::GetPerson1, stamdata::Person1Cpr},
    {&TKunde::GetPerson2, stamdata::Person2Cpr},
};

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

}  // namespace

void StamdataToKunde(const TPrvdStamdataObj& stamdata, TKunde& kunde) {
    const StamdataRec& r = stamdata.Rec();
    for (const TextField& f : kTextFields) TextOf(kunde, f) = RecText(r, f.at, f.width);
    for (const CprField& f : kCprFields)
        (kunde.*f.person)().CprNr = CprLongToStr(static_cast<PackedCpr>(RecInt32(r, f.at)));
    kunde.PostNr = RecInt32(r, stamdata::PostNr);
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
    // Every text is cut to its field.
    for (const TextField& f : kTextFields) SetRecText(r, f.at, f.width, TextOf(kunde, f));
    for (const CprField& f : kCprFields)
        SetRecInt32(r, f.at, static_cast<std::int32_t>(CprStrToLong((kunde.*f.person)().CprNr)));
    SetRecInt32(r, stamdata::PostNr, kunde.PostNr);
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
    // Only a file without a readable block gets a new customer's defaults: a read that fails
    // (the file in use, an input-output error, damage) raises, since the save could not carry
    // over the sibling programs' bytes it did not read.
    std::unique_ptr<TPrvdStamdataObj> stamdata;
    // A file whose status cannot be read raises too: it is no file without master data.
    if (ExistsForWrite(fileName)) stamdata = ReadStamdata(fileName);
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
