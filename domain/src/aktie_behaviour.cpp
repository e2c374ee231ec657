// What a share does: its validation, its calculations through the calculation service, the
// holding sums, the unit-size rules of splits, its dividends by year and its columns.
#include <array>
#include <optional>

#include "domain/aktie.h"
#include "domain/calcservice.h"
#include "domain/enums.h"
#include "domain/graenser.h"
#include "domain/groupcheck.h"
#include "domain/kunde.h"
#include "domain/src/paper_rules.h"

namespace lyro {
namespace {

// The two values of Calculate's kind that ask for the gain calculation; the second one passes true
// to BeregnAvanceAktie.
constexpr std::int32_t kAktieAvance = 5;
constexpr std::int32_t kAktieAvanceMedSkat = 10;

// A value of the first annual record of the year and owner; 0 when there is none.
double RecordValue(const TAktie& a, std::int32_t aar, std::uint8_t ejer,
                   double TAarligOplAktie::*value) {
    // A negative index means that no record matches the year and owner.
    const int i = a.IndexOfAarligOpl(aar, ejer);
    return i >= 0 ? a.GetAarligOpl(i)->*value : 0;
}

}  // namespace

bool TAktie::Validate(TBusinessObj* context, std::uint8_t stage, bool deep, std::int32_t reserved,
                      std::string& message, std::int32_t& errorFieldId) {
    if (!TZuvedoZoruz::Validate(context, stage, deep, reserved, message, errorFieldId))
        return false;
    // The code, holding and listing rules belong to stage 1; for any other stage the base result
    // is final.
    if (stage != 1) return true;
    // A listed share's code must carry its check digit; an unlisted share's code is its own.
    // Both owners' sums come from one walk.
    std::optional<std::array<double, 2>> sums;
    ValidateCodeAndHolding(
        *this, ErrorField::FondsKode, "aktier ", "antal", Noteret == nsNoteret ? "aktier" : nullptr,
        [this, &sums](std::uint8_t ejer) {
            // The array has room for owners 0 and 1 only, so a higher owner value is summed
            // separately and must not reach the index below.
            if (ejer > 1) return SumAntal(ejer);
            if (!sums) {
                // While a group check runs, its walk of the movements kept the sums: HoldingOf
                // is the movement's Antal.
                const TGroupCheck* check = TGroupCheck::Running();
                // Null when no group check runs or it kept nothing for this movement list; the
                // share then walks its own movements.
                const std::array<double, 2>* kept =
                    check != nullptr ? check->KeptHoldingSums(BevagelseList.get()) : nullptr;
                // Filled on the first request and reused for the other owner. The variable lives
                // for this one call, so later edits to the movements cannot leave an outdated sum
                // behind.
                sums = kept != nullptr
                           ? *kept
                           : SumForOwners<TBevagelseAktie>(
                                 *this, [](const TBevagelseAktie& m) { return m.Antal; });
            }
            return (*sums)[ejer];
        },
        message, errorFieldId);
    // Tested last and only while no message is set, so a code or holding failure keeps its own
    // text and field id.
    if (message.empty() && Noteret == nsNoNotering) {
        message = "Noteringsstatus skal angives.";
        errorFieldId = ErrorField::Noteret;
    }
    return message.empty();
}

bool TAktie::CollectWarnings(TBusinessObj* context, std::uint8_t stage, bool deep,
                             std::int32_t reserved, std::vector<std::string>& warnings) {
    return TZuvedoZoruz::CollectWarnings(context, stage, deep, reserved, warnings);
}

void TAktie::Calculate(TBusinessObj* context, bool deep, std::int32_t suppress, std::int32_t kind,
                       double& value) {
    TZuvedoZoruz::Calculate(context, deep, suppress, kind, value);
    TKunde* kunde = CalculationKunde(context);
    // Without a customer the share's earlier results stay as they were.
    if (kunde == nullptr) return;
    // The gain kinds are calculated for the customer, not for this share alone, and leave Status,
    // AaretsUdbytte and Oversigt untouched.
    if (kind == kAktieAvance || kind == kAktieAvanceMedSkat) {
        Calc().BeregnAvanceAktie(*kunde, kind == kAktieAvanceMedSkat);
        return;
    }
    Calc().BeregnStatusAktie(*kunde, *this, Status);
    const int index = CalculationYearRecord(*this);
    // Cleared before the record is looked at, so a year without a record gives 0 and not the sum
    // of the last run. With a record of 100, 50 and 25 the result is 175.
    AaretsUdbytte = 0;
    if (index >= 0) {
        const TAarligOplAktie* r = GetAarligOpl(index);
        AaretsUdbytte = r->UdbytteKI + r->UdbytteAI + r->UdbytteEjSkat;
    }
    // Called last because it receives the share itself, whose Status and AaretsUdbytte by now
    // belong to this run.
    Calc().BeregnOvsOgNoteAktie(*kunde, *this, Oversigt);
}

void TAktie::ExportOwnFields(bool captions, const TExportProc& proc, void* userData) const {
    if (captions) {
        for (const char* caption : {"Noteret", "Hovedaktionær", "Investeringsbevis", "Dansk depot"})
            proc(userData, std::string(caption));
        return;
    }
    proc(userData, NoteringStatToStr(Noteret));
    proc(userData, AktionarStatToStr(Hovedaktionaer));
    proc(userData, JaNejToStr(Investeringsbevis));
    proc(userData, JaNejToStr(DanskDepot));
}

// The customer's first share year is read after the base has dropped its records. A share that has
// no customer does the base part alone.
void TAktie::DropGamleAarligOpl() {
    TZuvedoZoruz::DropGamleAarligOpl();
    if (TKunde* kunde = GetKunde())
        kunde->GetGraenser().DeleteGamleGranseDatoer(kunde->GetFoersteAktieAar());
}

// The running balance counts Antal, the same field that SumAntal adds up, and not AntalStyk.
bool TAktie::FindNegativBeholdning(std::uint8_t ejer, double& date) const {
    return FindNegativRunning<TBevagelseAktie>(
        *this, ejer, [](const TBevagelseAktie& m) { return m.Antal; }, date);
}

double TAktie::SumAntalStyk(std::uint8_t ejer) const {
    return SumForOwner<TBevagelseAktie>(*this, ejer,
                                        [](const TBevagelseAktie& m) { return m.AntalStyk; });
}

double TAktie::SumAntal(std::uint8_t ejer) const {
    return SumForOwner<TBevagelseAktie>(*this, ejer,
                                        [](const TBevagelseAktie& m) { return m.Antal; });
}

double TAktie::GetNominelPersonValgt() {
    return NominelPersonValgt(*this);
}

// Gives the unit size in force for the owner at the date: that of the owner's last movement up to
// and including it. With unit 100 on day 100 and unit 20 on day 200, day 150 gives 100, day 200
// gives 20 and day 50 gives the default.
double TAktie::GetStykStr(std::uint8_t ejer, double defaultValue, double date) const {
    double result = defaultValue;
    for (int i = 0; i < BevagelseCount(2); ++i) {
        const TBevagelseAktie* m = GetBevagelse(i);
        // Stopping at the first later movement relies on the list being in date order; in an
        // unsorted list an earlier movement further down would be missed.
        if (m->Dato > date) break;
        if (m->Ejer == ejer) result = m->Stykstoerrelse;
    }
    return result;
}

// The unit size is free until some movement lies before the date; one at exactly the same time
// does not lock it. A split is never locked, since it is the movement that changes the size.
bool TAktie::IsStykStrLocked(std::uint8_t postType, double date) const {
    return BevagelseCount(2) > 0 && GetBevagelse(0)->Dato < date && postType != ptAktiesplit;
}

// Carries the first movement's unit size forward until a split sets a new one. Sizes 100, 50,
// split 20, 100 become 100, 100, 20, 20. Owners are not told apart: a split by one changes the
// size for both.
void TAktie::PropagateStykStr() {
    if (BevagelseCount(2) == 0) return;
    double unit = GetBevagelse(0)->Stykstoerrelse;
    for (int i = 0; i < BevagelseCount(2); ++i) {
        TBevagelseAktie* m = GetBevagelse(i);
        if (m->PostType == ptAktiesplit)
            unit = m->Stykstoerrelse;
        else if (m->Stykstoerrelse != unit)
            m->Stykstoerrelse = unit;
    }
}

// This and the three getters after it read one field of the first matching annual record, and give
// 0 when the year has none.
double TAktie::GetUdbytteKI(std::int32_t aar, std::uint8_t ejer) const {
    return RecordValue(*this, aar, ejer, &TAarligOplAktie::UdbytteKI);
}

double TAktie::GetUdbytteAI(std::int32_t aar, std::uint8_t ejer) const {
    return RecordValue(*this, aar, ejer, &TAarligOplAktie::UdbytteAI);
}

double TAktie::GetUdbytteEjSkat(std::int32_t aar, std::uint8_t ejer) const {
    return RecordValue(*this, aar, ejer, &TAarligOplAktie::UdbytteEjSkat);
}

double TAktie::GetUdbytteskat(std::int32_t aar, std::uint8_t ejer) const {
    return RecordValue(*this, aar, ejer, &TAarligOplAktie::UdbytteSkat);
}

}  // namespace lyro
