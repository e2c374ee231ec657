// What a share does: its validation, its calculations through the calculation service, the
// holding sums, the unit-size rules of splits, its dividends by year and its sale list.
#include "domain/aktie.h"

#include "domain/bevagelse.h"
#include "domain/aarligopl.h"
#include "domain/calcservice.h"
#include "domain/enums.h"
#include "domain/graenser.h"
#include "domain/kunde.h"
#include "domain/results.h"
#include "domain/src/paper_rules.h"

namespace lyro {
namespace {

// Kinds that Calculate sends to the gain calculation; 10 differs from 5 only in the flag it passes
// on.
constexpr std::int32_t kKindAvance = 5;
constexpr std::int32_t kKindAvanceMedSkat = 10;

// The cast is unchecked, so the helpers may be given movements of a share only.
double AntalOf(const TBevagelse& m) { return static_cast<const TBevagelseAktie&>(m).Antal; }

const TBevagelseAktie& AktieBevagelse(const TBevagelse& m) {
    return static_cast<const TBevagelseAktie&>(m);
}

}  // namespace

bool TAktie::Validate(TBusinessObj* context, std::uint8_t stage, bool deep, std::int32_t reserved,
                      std::string& message, std::int32_t& errorFieldId) {
    if (!TZuvedoZoruz::Validate(context, stage, deep, reserved, message, errorFieldId))
        return false;
    // What follows is checked at stage 1 alone.
    if (stage != 1) return true;
    // The helper asks for the sum of each owner it checks through the callback, and writes the
    // message and field id itself on failure.
    ValidateCodeAndHolding(*this, kId + 1, "aktier ", "antal",
                           [this](std::uint8_t owner) { return SumAntal(owner); }, message,
                           errorFieldId);
    // An earlier failure keeps its message; the listing status is looked at only when code and
    // holding have passed.
    if (message.empty() && Noteret == nsNoNotering) {
        message = "Noteringsstatus skal angives.";
        errorFieldId = kId + 3;
    }
    return message.empty();
}

void TAktie::Calculate(TBusinessObj* context, bool deep, std::int32_t suppress, std::int32_t kind,
                       double& value) {
    TZuvedoZoruz::Calculate(context, deep, suppress, kind, value);
    // The gain kinds end here, so the share's status, yearly dividend and Ovs keep their earlier
    // values.
    if (kind == kKindAvance || kind == kKindAvanceMedSkat) {
        Calc().BeregnAvanceAktie(kind == kKindAvanceMedSkat);
        return;
    }
    Calc().BeregnStatusAktie(*this, Status);
    int year;
    std::uint8_t person;
    // Fills both variables, which have no value before the call.
    CalculationYearAndPerson(*this, year, person);
    // A year of 0 or less means there is no year to look up, and the index becomes -1 without a
    // search.
    const int index = year > 0 ? IndexOfAarligOpl(year, person) : -1;
    // Reset first, so a missing record leaves 0 rather than the previous year's sum.
    AaretsUdbytte = 0;
    if (index >= 0) {
        const TAarligOplAktie* r = GetAarligOpl(index);
        AaretsUdbytte = r->UdbytteKI + r->UdbytteAI + r->UdbytteEjSkat;
    }
    // Runs after Status and AaretsUdbytte are set, since it is handed the whole share and may read
    // them.
    Calc().BeregnOvsOgNoteAktie(*this, Ovs);
}

bool TAktie::FindNegativBeholdning(std::uint8_t owner, double& date) {
    // Balance and sum both go through AntalOf, so the search for a negative holding and SumAntal
    // count the same field.
    return FindNegativRunning(*this, owner, AntalOf, date);
}

double TAktie::SumAntalStyk(std::uint8_t owner) const {
    return SumForOwner(*this, owner,
                       [](const TBevagelse& m) { return AktieBevagelse(m).AntalStyk; });
}

double TAktie::SumAntal(std::uint8_t owner) const { return SumForOwner(*this, owner, AntalOf); }

double TAktie::GetNominelPersonValgt() { return NominelPersonValgt(*this); }

// Starts from the default and lets each of the owner's movements up to the date replace it, so the
// last one wins. If the owner's first movement is on day 10, day 9 gives the default and day 10
// that movement's size.
double TAktie::GetStykStr(std::uint8_t owner, double defaultValue, double date) const {
    double result = defaultValue;
    for (int i = 0; i < BevagelseCount(2); ++i) {
        const TBevagelseAktie* m = GetBevagelse(i);
        // Needs the movements in date order, because nothing after the first later one is read.
        if (m->Dato > date) break;
        if (m->Ejer == owner) result = m->Stykstoerrelse;
    }
    return result;
}

// Editing is locked when the first movement is strictly earlier than the date, except for a split,
// which has to be able to set a new size.
bool TAktie::IsStykStrLocked(std::uint8_t postType, double date) const {
    return BevagelseCount(2) > 0 && GetBevagelse(0)->Dato < date && postType != ptAktiesplit;
}

void TAktie::PropagateStykStr() {
    if (BevagelseCount(2) == 0) return;
    // The first movement decides the starting size, whatever its type; it is the one to correct
    // when the whole row is wrong.
    double unit = GetBevagelse(0)->Stykstoerrelse;
    for (int i = 0; i < BevagelseCount(2); ++i) {
        TBevagelseAktie* m = GetBevagelse(i);
        // A split keeps its own size and passes it on to the movements after it. Others are
        // written only when they differ.
        if (m->PostType == ptAktiesplit) unit = m->Stykstoerrelse;
        else if (m->Stykstoerrelse != unit) m->Stykstoerrelse = unit;
    }
}

// The dividend getters take the record found for the year and owner, and answer 0 when the index
// is negative.
double TAktie::GetUdbytteKI(int year, std::uint8_t owner) const {
    const int i = IndexOfAarligOpl(year, owner);
    return i >= 0 ? GetAarligOpl(i)->UdbytteKI : 0;
}

double TAktie::GetUdbytteAI(int year, std::uint8_t owner) const {
    const int i = IndexOfAarligOpl(year, owner);
    return i >= 0 ? GetAarligOpl(i)->UdbytteAI : 0;
}

double TAktie::GetUdbytteEjSkat(int year, std::uint8_t owner) const {
    const int i = IndexOfAarligOpl(year, owner);
    return i >= 0 ? GetAarligOpl(i)->UdbytteEjSkat : 0;
}

double TAktie::GetUdbytteskat(int year, std::uint8_t owner) const {
    const int i = IndexOfAarligOpl(year, owner);
    return i >= 0 ? GetAarligOpl(i)->UdbytteSkat : 0;
}

int TAktie::SalgPersonCount() const { return SalgListCount(SalgList.get()); }

// Goes through the same helper family as the count, so callers should test the pointer before use.
TNySalgPerson* TAktie::GetSalgPerson(int index) const {
    return SalgListItem(SalgList.get(), index);
}

std::unique_ptr<TNySalgPerson> TAktie::NewSalgPerson() { return NewSalgPersonOf(*this); }

// Stores the value without checking it; nsNoNotering is refused later, by Validate at stage 1.
void TAktie::SetNoteret(std::uint8_t value) { Noteret = value; }

void TAktie::DropGamleAarligOpl() {
    // The base drops its records before the customer's limit dates are cut at the first share
    // year.
    TZuvedoZoruz::DropGamleAarligOpl();
    if (TKunde* kunde = GetKunde())
        kunde->GetGraenser().DeleteGamleGranseDatoer(kunde->GetFoersteAktieAar());
}

}  // namespace lyro
