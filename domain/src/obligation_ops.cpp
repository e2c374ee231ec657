// What a bond does: its validation, its calculations and the trade interest of its movements
// through the calculation service, the holding check, its dividends by year and its sale list.
#include "domain/obligation.h"

#include "domain/aarligopl.h"
#include "domain/bevagelse.h"
#include "domain/calcservice.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "domain/results.h"
#include "domain/src/paper_rules.h"
#include "store/util/amount.h"

namespace lyro {
namespace {

// Calculate treats these two kinds alike except for the flag it passes on, which is true for 11
// only.
constexpr std::int32_t kKindAvance = 5;
constexpr std::int32_t kKindAvanceMedSkat = 11;

// The first annual record of the year, whoever owns it.
const TAarligOplObligation* FirstOfYear(const TObligation& o, int year) {
    // The scan stops at the first match, so a second owner's record for the same year is not seen.
    for (int i = 0; i < o.AarligOplCount(); ++i)
        if (o.GetAarligOpl(i)->Aar == year) return o.GetAarligOpl(i);
    return nullptr;
}

}  // namespace

// The stages are separate: the due date is tested at stage 0, the code and the holding at stage 1.
// An error shows in message being filled, which is also what the return value is read from, so a
// new check here must set message to count as a failure.
bool TObligation::Validate(TBusinessObj* context, std::uint8_t stage, bool deep,
                           std::int32_t reserved, std::string& message,
                           std::int32_t& errorFieldId) {
    if (!TZuvedoZoruz::Validate(context, stage, deep, reserved, message, errorFieldId))
        return false;
    if (stage == 0 && Terminsdato == 0) {
        message = "Terminsdato skal angives på formen dd/mm.";
        errorFieldId = kId + 1;
    } else if (stage == 1) {
        // The holding is passed as a function of the owner, so the helper can ask for one owner at
        // a time. Amounts close to 0 reach it as 0, which keeps rounding remains from counting as
        // a holding.
        ValidateCodeAndHolding(*this, kId + 5, "obligationen ", "beløb",
                               [this](std::uint8_t owner) { return ZeroIfTiny(GetNominel(owner)); },
                               message, errorFieldId);
    }
    return message.empty();
}

// The base class calculates first, for every kind. An avance kind then returns early and leaves
// Status, AaretsRente and Ovs as the last full calculation set them.
void TObligation::Calculate(TBusinessObj* context, bool deep, std::int32_t suppress,
                            std::int32_t kind, double& value) {
    TZuvedoZoruz::Calculate(context, deep, suppress, kind, value);
    if (kind == kKindAvance || kind == kKindAvanceMedSkat) {
        Calc().BeregnAvanceObligation(true, kind == kKindAvanceMedSkat);
        return;
    }
    Calc().BeregnStatusObligation(*this, Status);
    // Both are left unset here and are filled by the call below through references, so it must
    // come before they are read.
    int year;
    std::uint8_t person;
    CalculationYearAndPerson(*this, year, person);
    // A year of 0 or less means there is nothing to look up. The index then becomes -1, the same
    // as for no record, and AaretsRente ends as 0 instead of keeping an old amount.
    const int index = year > 0 ? IndexOfAarligOpl(year, person) : -1;
    AaretsRente = index >= 0 ? GetAarligOpl(index)->Rente : 0;
    Calc().BeregnOvsOgNoteObligation(*this, Ovs);
}

// NominelNotTiny supplies each movement's amount to the shared search, which hands the date back
// through the reference.
bool TObligation::FindNegativBeholdning(std::uint8_t owner, double& date) {
    return FindNegativRunning(*this, owner, NominelNotTiny, date);
}

double TObligation::GetNominelPersonValgt() { return NominelPersonValgt(*this); }

double TObligation::GetUdbytteKI(int year) const {
    const TAarligOplObligation* r = FirstOfYear(*this, year);
    return r != nullptr ? r->UdbytteKI : 0;
}

// A year without a record gives 0, which the caller cannot tell from a stored 0.
double TObligation::GetUdbytteEjSkat(int year) const {
    const TAarligOplObligation* r = FirstOfYear(*this, year);
    return r != nullptr ? r->UdbytteEjSk : 0;
}

// The helper gets a plain pointer; the bond keeps ownership of the list.
int TObligation::SalgPersonCount() const { return SalgListCount(SalgList.get()); }

TNySalgPerson* TObligation::GetSalgPerson(int index) const {
    return SalgListItem(SalgList.get(), index);
}

// The new person belongs to the caller until it is added to a list.
std::unique_ptr<TNySalgPerson> TObligation::NewSalgPerson() { return NewSalgPersonOf(*this); }

// Note the changed order: the service wants valoerdato ahead of nominel.
double TObligation::BeregnHandelsrente(double nominel, double valoerdato) const {
    return Calc().BeregnObligationBevHandelsrente(Tilskriv, RenteSats, Terminsdato, valoerdato,
                                                  nominel);
}

// Movements with HandelsrenteManuel set are passed over: one with 250 entered by hand still has
// 250 afterwards. The others are calculated anew from their present amount and value date, so this
// has to run again after either changes.
void TObligation::OpdaterHandelsrenter() {
    for (int i = 0; i < BevagelseCount(2); ++i) {
        TBevagelseObligation* m = GetBevagelse(i);
        if (m->HandelsrenteManuel == 0)
            m->Handelsrente = BeregnHandelsrente(m->GetNominel(), m->Valoerdato);
    }
}

void TObligation::BeregnAarlObligationAlle() { Calc().BeregnAarlObligation(""); }

}  // namespace lyro
