/*
 * Gives text access to the fixed-size master-data record and moves it between file and memory. The
 * record has two layouts that differ in a few swapped bytes: ReadStamdata hands out the in-memory
 * one, and WriteStamdata switches to the stored one just for the write. The load repairs work on
 * the stored layout, so they belong before the exchange.
 */
#include "store/prvd/stamdata.h"

#include "store/prvd/privdata.h"
#include "store/util/existence.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

std::size_t AdresseOffset(int gruppe, int linje) {
    return stamdata::AdresseLinje +
           static_cast<std::size_t>(gruppe - 1) * stamdata::AdresseGruppeWidth +
           static_cast<std::size_t>(linje - 1) * stamdata::AdresseLinjeWidth;
}

}  // namespace

// Holds a reference into the object, which must therefore outlive this guard. Two guards nested on
// one object would cancel each other, as the second exchange undoes the first.
StamdataStoredForm::StamdataStoredForm(TPrvdStamdataObj& stamdata) : rec_(stamdata.Rec()) {
    ExchangeStamdataFields(rec_);
}

StamdataStoredForm::~StamdataStoredForm() {
    ExchangeStamdataFields(rec_);
}

TPrvdStamdataObj::TPrvdStamdataObj() {
    SetBookMarkStr("STAMDATA");
}

void TPrvdStamdataObj::AfterLoad() {
    RepairStamdataOnLoad(rec_);
}

void TPrvdStamdataObj::Clear() {
    rec_.fill(0);
}

std::string TPrvdStamdataObj::GetKundeTekst() const {
    // The width counts the length byte, so 21 leaves room for 20 characters; getter and setter
    // must pass the same width.
    return RecText(rec_, stamdata::KundeTekst, 21);
}
void TPrvdStamdataObj::SetKundeTekst(const std::string& s) {
    SetRecText(rec_, stamdata::KundeTekst, 21, s);
}
std::string TPrvdStamdataObj::GetPerson1Navn() const {
    return RecText(rec_, stamdata::Person1Navn, 81);
}
void TPrvdStamdataObj::SetPerson1Navn(const std::string& s) {
    SetRecText(rec_, stamdata::Person1Navn, 81, s);
}
std::string TPrvdStamdataObj::GetPerson2Navn() const {
    return RecText(rec_, stamdata::Person2Navn, 81);
}
void TPrvdStamdataObj::SetPerson2Navn(const std::string& s) {
    SetRecText(rec_, stamdata::Person2Navn, 81, s);
}
std::string TPrvdStamdataObj::GetOprOpr() const {
    return RecText(rec_, stamdata::OprOpr, 4);
}
std::string TPrvdStamdataObj::GetRetOpr() const {
    return RecText(rec_, stamdata::RetOpr, 4);
}

std::string TPrvdStamdataObj::GetAdresseLinje(int gruppe, int linje) const {
    return RecText(rec_, AdresseOffset(gruppe, linje), stamdata::AdresseLinjeWidth);
}
void TPrvdStamdataObj::SetAdresseLinje(int gruppe, int linje, const std::string& s) {
    SetRecText(rec_, AdresseOffset(gruppe, linje), stamdata::AdresseLinjeWidth, s);
}

std::unique_ptr<TPrvdStamdataObj> ReadStamdata(const std::string& fileName) {
    TPrivDataObj store;
    std::unique_ptr<TPrvdStamdataObj> result =
        OwnedAs<TPrvdStamdataObj>(store.ReadBlock(fileName, "STAMDATA"));
    if (!result) return nullptr;
    // Must run exactly once per read: a second exchange would bring the stored layout back.
    ExchangeStamdataFields(result->Rec());
    return result;
}

bool WriteStamdata(const std::string& fileName, TPrvdStamdataObj& stamdata) {
    TPrivDataObj store;
    const bool exists = ExistsForWrite(fileName);
    // Lives until the return value has been computed, so WriteBlock sees the stored layout and the
    // swap back comes after it.
    StamdataStoredForm stored(stamdata);
    return store.WriteBlock(fileName, !exists, exists, stamdata);
}

LYRO_FIELDED_INSTANCE(TPrvdStamdataObj);

}  // namespace lyro
