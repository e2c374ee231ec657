/*
 * Validates, exports and moves on by a year the dated movements of a paper, with a common base and
 * variants for shares and bonds. Validate hands a single stage to ValidateStages and returns its
 * outcome; CheckStages takes a list of stages and adds the variant's own rules. Stage 0 of a
 * variant looks at the movement's own fields, while stage 1 mainly weighs it against the paper's
 * holding. While a paper checks its movements, a shared scan supplies some answers, so they are
 * not worked out anew for each one. Export sends the paper's columns, then the common ones, then
 * the variant's.
 */
#include "domain/bevagelse.h"

#include <cmath>

#include "domain/asclass.h"
#include "domain/edition.h"
#include "domain/enums.h"
#include "domain/src/movementscan.h"
#include "domain/zuvedozoruz.h"
#include "store/util/clock.h"
#include "store/util/dateconv.h"

namespace lyro {
namespace {

// The last moment of today by the installed clock.
double EndOfToday() {
    // Only the day is taken from the clock. A movement dated later today therefore passes the date
    // check, and one at midnight tomorrow does not.
    int y, m, d, h, mi, s, ms;
    DecodeOleDate(NowOleDate(), y, m, d, h, mi, s, ms);
    return EncodeOleDate(y, m, d, 23, 59, 59);
}

// "dd-mm-yyyy (hh:mm)".
std::string DateTimeText(double date) {
    // In this format "nn" is the minutes, because "mm" is already the month.
    return FormatOleDate("dd-mm-yyyy (hh:nn)", date);
}

// The date moved one year on with its time of day kept.
double DateOneYearOn(double date) {
    // The fraction of a date is its time of day: for 40000.75 the 0.75, or 18:00, is put back on
    // the new day. This counts on AddOneYear returning a whole day.
    return AddOneYear(date) + (date - std::floor(date));
}

// The share types a holding may begin with.
bool MayBeFirstAktietype(std::uint8_t type) {
    // Any type not listed is refused, including a missing one.
    return type == aktAktie || type == aktNaering || type == aktFondsTilkb ||
           type == aktTegnTilkb || type == aktVederlagsNaering;
}

const char* const kFoersteAktieBevagelse =
    "Første aktiebevægelse må ikke være af aktietyperne: Fondsaktie tildelt, Tegningsret "
    "tildelt, Fondsaktie tildelt og udnyttet eller Tegningsret tildelt og udnyttet.";

// The paper's own search for a negative holding; a paper of the base class has none (its
// search is abstract), and validation never raises. While the paper checks its movements the
// answer is asked once per owner.
bool FindsNegativBeholdning(const TZuvedoZoruz& papir, std::uint8_t ejer, double& date) {
    // The scan's answer, and the date it fills in, stand for the paper's own search as long as the
    // scan is in use.
    if (const MovementScan* scan = papir.MovementScanInUse()) return scan->FindsNegativ(ejer, date);
    try {
        return papir.FindNegativBeholdning(ejer, date);
    } catch (const EAbstractError&) {
        return false;
    }
}

// The first failing rule of a movement's check gives the message and the field id; the rules
// after it leave them.
struct FirstMovementFailure {
    std::string& Message;
    std::int32_t& ErrorFieldId;
    // The text is a template parameter, so a plain literal becomes a std::string only when its
    // rule is the first to fail.
    template <class Text>
    void operator()(const Text& text, std::int32_t fieldId) const {
        // Works only if the message is empty when the checks start; text left from before would
        // silence every rule.
        if (!Message.empty()) return;
        Message = text;
        ErrorFieldId = fieldId;
    }
};

// The failures of a share movement's holding check, made only when it fails.
[[gnu::noinline]] std::string ShareHoldingNegativText(double date, std::int32_t person,
                                                      const TZuvedoZoruz& papir) {
    return "Denne bevægelse er ikke tilladt, idet beholdningen pr. " + DateTimeText(date) +
           " for person " + std::to_string(person) + " på aktie " + papir.GetNavn() +
           " bliver negativ. Rediger ejer, dato, bevægelsestype og eller antal stk.";
}
[[gnu::noinline]] std::string ShareOversoldText(double date) {
    return "Med den ønskede ændring bliver antal solgte stk. d. " + DateToText(date) +
           " større end antal købte stk., dette er ikke muligt.";
}

}  // namespace

// ---- TBevagelse ----

void TBevagelse::Init(TBusinessObj* owner, TInitParts parts) {
    TZazBasis::Init(owner, parts);
    fields::ResetFields(*this, parts);
    if (parts & kInitPart0) {
        // Not stored: the paper's mark and what the editing dialog loaded.
        IPapir = 0;
        DatoFoerRet = 0;
        EjerFoerRet = 0;
    }
}

TZuvedoZoruz* TBevagelse::GetPapir() const {
    TBusinessObj* owner = Owner();
    // The owner is not const to begin with; the cast only takes off the const that AsClass adds.
    // An owner that is no paper gives null.
    return owner ? const_cast<TZuvedoZoruz*>(detail::AsClass<TZuvedoZoruz>(*owner)) : nullptr;
}

bool TBevagelse::Validate(TBusinessObj* context, std::uint8_t stage, bool deep,
                          std::int32_t reserved, std::string& message, std::int32_t& errorFieldId) {
    if (!TZazBasis::Validate(context, stage, deep, reserved, message, errorFieldId)) return false;
    TStageOutcome outcome;
    // One stage goes in as a list of one, with one outcome to match. The message is then replaced
    // even when the outcome is empty, so no old text survives a passed check.
    ValidateStages(&stage, 1, &outcome);
    message = std::move(outcome.Message);
    errorFieldId = outcome.ErrorFieldId;
    return message.empty();
}

void TBevagelse::CheckStages(const std::uint8_t* stages, int count, const TZuvedoZoruz* papir,
                             TStageOutcome* outcomes) {
    // The base has no rules of its own to add, hence the empty callback.
    CheckEachStage(stages, count, papir, outcomes,
                   [](std::uint8_t, const FirstOfOwner&, std::string&, std::int32_t&) {});
}

TBevagelse::FirstOfOwner TBevagelse::ReadFirstOfOwner(const TZuvedoZoruz& papir) const {
    // An owner without a movement still gets a first date, from GetFoersteDato; only the movement
    // is null then.
    const TBevagelse* first = papir.GetFoersteBevagelse(Ejer);
    return {first, first != nullptr ? first->Dato : papir.GetFoersteDato(Ejer)};
}

void TBevagelse::CheckDato(const TZuvedoZoruz* papir, std::string& message,
                           std::int32_t& errorFieldId) {
    const FirstMovementFailure fail{message, errorFieldId};
    // A date of 0 also breaks the next rule, but the first failure wins, so the user is told that
    // the date is missing.
    if (Dato == 0) fail("Dato skal angives.", ErrorField::Dato);
    // The calculation handles no earlier day; 31-12-1899 parses as a date but is refused here.
    if (Dato < kFirstCalculationDate) fail(kDateBeforeCalculationText, ErrorField::Dato);
    // While the paper checks its movements, today ends where it did for the first of them.
    const MovementScan* scan =
        TestSwitch == 0 && papir != nullptr ? papir->MovementScanInUse() : nullptr;
    // A TestSwitch other than 0 lets future dates through and leaves the clock unread.
    if (TestSwitch == 0 && Dato > (scan ? scan->EndOfToday(&EndOfToday) : EndOfToday()))
        fail("Bilagsdato kan senest være dags dato.", ErrorField::Dato);
}

void TBevagelse::CheckAgainstPapir(const TZuvedoZoruz* papir, const FirstOfOwner& first,
                                   std::string& message, std::int32_t& errorFieldId) {
    const FirstMovementFailure fail{message, errorFieldId};
    // Stands outside the paper test, so negative costs are refused for a movement without a paper
    // too.
    if (GetOmkostninger() < 0) fail("Beløb må ikke være negativ.", ErrorField::Omkostninger);
    if (papir != nullptr) {
        // A sale is known by its negative nominal amount, not by PostType.
        const bool salg = GetNominel() < 0;
        const bool noMovements = papir->BevagelseCount(2) == 0;
        // Strictly later: a movement at the same moment as the owner's first one is not ahead of
        // it.
        const bool firstAfter = first.Dato > Dato;
        // Several of these rules can fail together, and their order decides the message. A sale on
        // an empty paper, for instance, breaks this rule and the ones below, and this text is the
        // one shown.
        if (salg && papir->BevagelseCountForPerson(Ejer) == 0)
            fail(
                "Der kan ikke oprettes et salg, når der ikke er noget køb for den valgte "
                "person.",
                ErrorField::PostType);
        if (salg && firstAfter) fail("Salgsdato er ældre end første bevægelse.", ErrorField::Dato);
        if (salg && noMovements)
            fail("Der kan ikke oprettes et salg, når der ikke er noget køb.", ErrorField::Dato);
        // Applies both to an empty paper and to a movement dated ahead of the owner's first, since
        // either would make it the opening movement.
        if (PostType != ptKob && (noMovements || firstAfter))
            fail("Den første bevægelsestype skal være et køb.", ErrorField::PostType);
    }
}

void TBevagelse::ExportOwnFields(bool, const TExportProc&, void*) const {
    // Each kind of movement must bring its own columns; ExportFields would otherwise raise here,
    // after the common ones are sent.
    throw EAbstractError("Abstract Error");
}

void TBevagelse::AddOneYear() {
    Dato = DateOneYearOn(Dato);
}

bool TBevagelse::IsForPerson(std::uint8_t person) const {
    // Person 2 stands for both owners, so every movement matches.
    if (person == 2) return true;
    return PersonNavnToInt(Ejer) == person;
}

void TBevagelse::ExportFields(bool captions, const TExportProc& proc, void* userData) const {
    // Without a paper its columns are left out of the caption row and the value row alike, so the
    // two still match.
    if (const TZuvedoZoruz* papir = GetPapir()) papir->ExportFields(captions, proc, userData);
    if (captions) {
        for (const char* caption : {"Ejer", "Bilagnr.", "Dato/kl.", "Type", "Nominel beløb", "Kurs",
                                    "Omkostninger i DKK"})
            proc(userData, std::string(caption));
    } else {
        // Seven values in the order of the captions above; a change to one list needs the same
        // change in the other.
        proc(userData, PersonNavnToStr(Ejer));
        proc(userData, Bilagnr);
        proc(userData, ExportDateOrEmpty(Dato));
        proc(userData, PostTypeToStr(PostType));
        proc(userData, GetNominel());
        proc(userData, Kurs);
        proc(userData, GetOmkostninger());
    }
    ExportOwnFields(captions, proc, userData);
}

// ---- TBevagelseAktie ----

void TBevagelseAktie::Init(TBusinessObj* owner, TInitParts parts) {
    TBevagelse::Init(owner, parts);
    fields::ResetFields(*this, parts);
    // The movement's type (a field of every movement) starts as a purchase for a share only.
    if (parts & kInitPart0) PostType = ptKob;
    if (parts & kInitPart1) Valuta = Create<TValuta>(this);
}

void TBevagelseAktie::CheckStages(const std::uint8_t* stages, int count, const TZuvedoZoruz* papir,
                                  TStageOutcome* outcomes) {
    CheckEachStage(stages, count, papir, outcomes,
                   [&](std::uint8_t stage, const FirstOfOwner& first, std::string& message,
                       std::int32_t& errorFieldId) {
                       // The holding rules need the paper, so at stage 1 a movement without one is
                       // not held against any.
                       if (stage == 0)
                           CheckAktieFields(message, errorFieldId);
                       else if (stage == 1 && papir != nullptr)
                           CheckAktieHolding(*papir, first, message, errorFieldId);
                   });
}

void TBevagelseAktie::CheckAktieFields(std::string& message, std::int32_t& errorFieldId) const {
    // In this order; the unit-size rule replaces the count rule.
    if (Antal == 0 && Aktietype != aktFondsAktie) {
        message = "Antal må ikke være 0.";
        errorFieldId = ErrorField::Antal;
    }
    if (Stykstoerrelse == 0) {
        message = "Stykstørrelsen må ikke være 0";
        errorFieldId = ErrorField::Stykstoerrelse;
    }
    // Unlike the unit size, a missing share type never replaces an earlier message.
    if (Aktietype == aktNoType && message.empty()) {
        message = "Aktietype skal angives.";
        errorFieldId = ErrorField::Aktietype;
    }
}

void TBevagelseAktie::CheckAktieHolding(const TZuvedoZoruz& papir, const FirstOfOwner& first,
                                        std::string& message, std::int32_t& errorFieldId) const {
    double date = 0;
    std::int32_t person = 0;
    // Passes the owner and date from before the edit along with the new ones, because moving a
    // movement away can upset the holding it leaves. The call fills in the date and person that
    // the message names.
    if (papir.CheckNegativBeholdning(EjerFoerRet, Ejer, date, person, Antal, Dato, DatoFoerRet)) {
        message = ShareHoldingNegativText(date, person, papir);
        errorFieldId = ErrorField::PostType;
        // Each failure in this method returns at once, so the rules below can assume that this one
        // held.
        return;
    }
    // True when the paper is empty or when this movement would come ahead of the owner's present
    // first one.
    const bool isFirst = papir.BevagelseCount(2) == 0 || first.Dato > Dato;
    if (isFirst && !MayBeFirstAktietype(Aktietype)) {
        message = kFoersteAktieBevagelse;
        errorFieldId = ErrorField::Aktietype;
        return;
    }
    // The first movement already stored is tested too, so an opening of a type that is not allowed
    // also stops edits to later movements. A null here means there is none, or that it is no share
    // movement.
    const auto* firstAktie =
        first.Movement ? detail::AsClass<TBevagelseAktie>(*first.Movement) : nullptr;
    if (firstAktie != nullptr && !MayBeFirstAktietype(firstAktie->Aktietype)) {
        message = kFoersteAktieBevagelse;
        errorFieldId = ErrorField::Aktietype;
        return;
    }
    // Asked only for a reduction that carries the paper's mark in IPapir; the search goes through
    // the paper's own movements for this owner.
    if (Antal < 0 && IPapir != 0 && FindsNegativBeholdning(papir, Ejer, date)) {
        message = ShareOversoldText(date);
        errorFieldId = ErrorField::Beloeb;
    }
}

bool TBevagelseAktie::CollectWarnings(TBusinessObj* context, std::uint8_t stage, bool deep,
                                      std::int32_t reserved, std::vector<std::string>& warnings) {
    // The list may already hold warnings from other objects; the result tells only whether this
    // call added one.
    const std::size_t before = warnings.size();
    (void)TBevagelse::CollectWarnings(context, stage, deep, reserved, warnings);
    // A price of 0 is normal for these two share types and gives no warning.
    if (stage == 1 && Kurs == 0 && Aktietype != aktFondsAktie && Aktietype != aktTegningsRet)
        warnings.emplace_back("Kurs er ikke indtastet.");
    return warnings.size() == before;
}

void TBevagelseAktie::ExportOwnFields(bool captions, const TExportProc& proc,
                                      void* userData) const {
    if (captions) {
        for (const char* caption : {"Valutakurs", "Valutakode", "Hovedaktionær", "Aktietype",
                                    "Stykstørrelse", "Antal styk"})
            proc(userData, std::string(caption));
        return;
    }
    // Without a currency object the rate is 0 and the code empty, which keeps the later columns in
    // place.
    proc(userData, Valuta ? Valuta->ValutaKurs : 0.0);
    proc(userData, Valuta ? Valuta->ValutaKode : std::string());
    proc(userData, AktionarStatToStr(Hovedaktionaer));
    proc(userData, AktieTypeToStr(Aktietype));
    proc(userData, Stykstoerrelse);
    proc(userData, AntalStyk);
}

void TBevagelseAktie::AddOneYear() {
    // A purchase keeps its date when the owner's last movement has the status asHovedAktienar.
    // Sales and other types skip this test and always move on.
    if (PostType == ptKob) {
        if (const TZuvedoZoruz* papir = GetPapir()) {
            const auto* last =
                dynamic_cast<const TBevagelseAktie*>(papir->GetSidsteBevagelse(Ejer));
            if (last != nullptr && last->Hovedaktionaer == asHovedAktienar) return;
        }
    }
    TBevagelse::AddOneYear();
}

// ---- TBevagelseObligation ----

void TBevagelseObligation::Init(TBusinessObj* owner, TInitParts parts) {
    TBevagelse::Init(owner, parts);
    fields::ResetFields(*this, parts);
    if (parts & kInitPart1) Valuta = Create<TValuta>(this);
}

void TBevagelseObligation::CheckStages(const std::uint8_t* stages, int count,
                                       const TZuvedoZoruz* papir, TStageOutcome* outcomes) {
    CheckEachStage(
        stages, count, papir, outcomes,
        [&](std::uint8_t stage, const FirstOfOwner&, std::string& message,
            std::int32_t& errorFieldId) { CheckObligation(stage, papir, message, errorFieldId); });
}

void TBevagelseObligation::CheckObligation(std::uint8_t stage, const TZuvedoZoruz* papir,
                                           std::string& message, std::int32_t& errorFieldId) const {
    const FirstMovementFailure fail{message, errorFieldId};
    if (stage == 0) {
        // A missing amount hides a missing value date, so the user meets the two one after the
        // other.
        if (GetNominel() == 0)
            fail("Beløb skal angives.", ErrorField::Beloeb);
        else if (Valoerdato == 0)
            fail("Valørdato skal angives.", ErrorField::Valoerdato);
        // Compares whole days. A movement at 40000.75 with value date 40000 passes, although the
        // raw number is smaller; 39999 fails.
        if (std::floor(Valoerdato) < std::floor(Dato))
            fail("Valørdato må ikke ligge før bevægelsesdatoen.", ErrorField::Valoerdato);
        // Written as a negated test so that a value that is not a number fails as well. 999.99
        // passes and 1000 does not.
        if (!(Indeks > 0) || Indeks >= 1000)
            fail("Indeksværdien skal væres større end 0 og mindre end 1000.", ErrorField::Indeks);
    } else if (stage == 1) {
        if (papir != nullptr) {
            double date = 0;
            std::int32_t person = 0;
            // For a bond the holding is counted in nominal amount, where a share passes its Antal.
            if (papir->CheckNegativBeholdning(EjerFoerRet, Ejer, date, person, GetNominel(), Dato,
                                              DatoFoerRet))
                fail("Denne bevægelse er ikke tilladt, idet beholdningen pr. " +
                         DateTimeText(date) + " for person " + std::to_string(person) +
                         " bliver negativ. Rediger ejer, dato, bevægelsestype og eller nominel "
                         "beløb.",
                     ErrorField::Dato);
        }
        // Needs no paper, and its text appears only if the holding rule has passed.
        if (Kurs == 0) fail("Afregningskurs skal angives.", ErrorField::Kurs);
    }
}

bool TBevagelseObligation::CollectWarnings(TBusinessObj* context, std::uint8_t stage, bool deep,
                                           std::int32_t reserved,
                                           std::vector<std::string>& warnings) {
    // Remembered so that warnings already in the list do not make this movement look at fault.
    const std::size_t before = warnings.size();
    (void)TBevagelse::CollectWarnings(context, stage, deep, reserved, warnings);
    // Whole days again: from 40000.9 to 40010.1 is 10 days and gives no warning, while 40011 is 11
    // and does.
    if (stage == 1 && std::floor(Valoerdato) - std::floor(Dato) > 10)
        warnings.emplace_back("Valørdato ligger ikke umiddelbart efter bevægelsesdatoen.");
    return warnings.size() == before;
}

void TBevagelseObligation::ExportOwnFields(bool captions, const TExportProc& proc,
                                           void* userData) const {
    if (captions) {
        for (const char* caption : {"Valutakurs", "Valutakode", "Valørdato", "Indeks"})
            proc(userData, std::string(caption));
        return;
    }
    proc(userData, Valuta ? Valuta->ValutaKurs : 0.0);
    proc(userData, Valuta ? Valuta->ValutaKode : std::string());
    // The value date goes through the same conversion as the movement's own date, so both columns
    // read alike.
    proc(userData, ExportDateOrEmpty(Valoerdato));
    proc(userData, Indeks);
}

void TBevagelseObligation::AddOneYear() {
    TBevagelse::AddOneYear();
    // The lyro:: prefix is needed because the member of the same name hides the free function. The
    // value date takes that function's result as it is; its time of day is not put back as it is
    // for Dato.
    Valoerdato = lyro::AddOneYear(Valoerdato);
}

}  // namespace lyro
