// What a bond does: its validation, its calculations and the trade interest of its movements
// through the calculation service, the holding check, its dividends by year and its columns.
#include "domain/calcservice.h"
#include "domain/edition.h"
#include "domain/enums.h"
#include "domain/obligation.h"
#include "domain/src/paper_rules.h"
#include "store/util/amount.h"
#include "store/util/dateconv.h"

namespace lyro {
namespace {

// The two kinds that make Calculate run the avance calculation instead of the bond's own results.
// They differ in the last argument passed on, which is true for 11 and false for 5.
constexpr std::int32_t kObligationAvance = 5;
constexpr std::int32_t kObligationAvanceMedSkat = 11;

// The first annual record of the year, whoever owns it; nullptr when none.
const TAarligOplObligation* FirstOfYear(const TObligation& o, std::int32_t aar) {
    // List order decides: if owners 0 and 1 both have a record for the year, the one at the lower
    // index answers.
    for (int i = 0; i < o.AarligOplCount(); ++i)
        if (o.GetAarligOpl(i)->Aar == aar) return o.GetAarligOpl(i);
    return nullptr;
}

}  // namespace

// The base check goes first, and its failure ends the check with the message it set. After that
// the result is simply whether message is still empty, so ValidateCodeAndHolding reports an error
// by filling it. Stage 0 looks at the due date and stage 1 at code and holding; another stage adds
// no check of the bond's own.
bool TObligation::Validate(TBusinessObj* context, std::uint8_t stage, bool deep,
                           std::int32_t reserved, std::string& message,
                           std::int32_t& errorFieldId) {
    if (!TZuvedoZoruz::Validate(context, stage, deep, reserved, message, errorFieldId))
        return false;
    if (stage == 0 && Terminsdato == 0) {
        message = "Terminsdato skal angives på formen dd/mm.";
        errorFieldId = ErrorField::Terminsdato;
    } else if (stage == 1) {
        // An investment certificate's code is its own; every other bond's carries its check
        // digit.
        ValidateCodeAndHolding(
            *this, ErrorField::FondsKode, "obligationen ", "beløb",
            Investeringsbevis != 0 ? nullptr : "obligationer",
            [this](std::uint8_t ejer) { return ZeroIfTiny(GetNominel(ejer)); }, message,
            errorFieldId);
    }
    return message.empty();
}

// A bond has no warnings beyond those of the base class.
bool TObligation::CollectWarnings(TBusinessObj* context, std::uint8_t stage, bool deep,
                                  std::int32_t reserved, std::vector<std::string>& warnings) {
    return TZuvedoZoruz::CollectWarnings(context, stage, deep, reserved, warnings);
}

// The base calculation runs whatever the kind, and value is handed to it alone. Without a customer
// the bond's results keep their earlier values. The avance kinds work on the customer, not on this
// bond, and return before Status, AaretsRente and Oversigt are touched. Otherwise all three are
// renewed, with AaretsRente set to 0 when no annual record fits.
void TObligation::Calculate(TBusinessObj* context, bool deep, std::int32_t suppress,
                            std::int32_t kind, double& value) {
    TZuvedoZoruz::Calculate(context, deep, suppress, kind, value);
    TKunde* kunde = CalculationKunde(context);
    if (kunde == nullptr) return;
    if (kind == kObligationAvance || kind == kObligationAvanceMedSkat) {
        Calc().BeregnAvanceObligation(*kunde, true, kind == kObligationAvanceMedSkat);
        return;
    }
    Calc().BeregnStatusObligation(*kunde, *this, Status);
    const int index = CalculationYearRecord(*this);
    AaretsRente = index >= 0 ? GetAarligOpl(index)->Rente : 0;
    Calc().BeregnOvsOgNoteObligation(*kunde, *this, Oversigt);
}

// Captions and values come from two separate calls and are matched by position alone: nine
// captions, then three single values and six flags. A new column must go in at the same place in
// both lists.
void TObligation::ExportOwnFields(bool captions, const TExportProc& proc, void* userData) const {
    if (captions) {
        for (const char* caption :
             {"Rentesats", "Tilskrivning", "Terminsdato",
              "Opfyldt mindsterente ved fordrings stiftelse", "Erhvervet for lånte midler",
              "Erhvervet ved vederlagsnæring", "I dansk depot", "Investeringsbevis",
              "Registreret i værdipapircentralen"})
            proc(userData, std::string(caption));
        return;
    }
    // Four characters are expected, day then month, so that "1506" goes out as "15-06".
    const std::string ddmm = DateToDdmm(Terminsdato);
    proc(userData, RenteSats);
    proc(userData, TilskrivTypeToStr(Tilskriv));
    proc(userData, ddmm.substr(0, 2) + "-" + ddmm.substr(2, 2));
    for (std::uint8_t flag :
         {MindstRente, LaanMidler, VedlNaering, DanskDepot, Investeringsbevis, VPRegistreret})
        proc(userData, JaNejToStr(flag));
}

bool TObligation::FindNegativBeholdning(std::uint8_t ejer, double& date) const {
    // A nominal amount below 0.001 in size counts as 0.
    return FindNegativRunning<TBevagelseObligation>(
        *this, ejer, [](const TBevagelseObligation& m) { return ZeroIfTiny(m.GetNominel()); },
        date);
}

double TObligation::GetNominelPersonValgt() {
    return NominelPersonValgt(*this);
}

// A result of 0 means either that the year has no record or that its record holds 0.
double TObligation::GetUdbytteKI(std::int32_t aar) const {
    const TAarligOplObligation* r = FirstOfYear(*this, aar);
    return r != nullptr ? r->UdbytteKI : 0;
}

double TObligation::GetUdbytteEjSkat(std::int32_t aar) const {
    const TAarligOplObligation* r = FirstOfYear(*this, aar);
    return r != nullptr ? r->UdbytteEjSk : 0;
}

// The service takes the value date before the nominal amount, the reverse of this method's order.
// Both are plain doubles, so a swap would compile unnoticed.
double TObligation::BeregnHandelsrente(double nominel, double valoerdato) const {
    return Calc().BeregnObligationBevHandelsrente(Tilskriv, RenteSats, Terminsdato, valoerdato,
                                                  nominel);
}

// The first calculation date itself is accepted. A Terminsdato of 0 is the unfilled value that
// Validate rejects at stage 0.
bool TObligation::HasInterestDates(double valoerdato) const {
    return valoerdato >= kFirstCalculationDate && Terminsdato > 0;
}

// Interest entered by hand (HandelsrenteManuel not 0) is kept. A movement without usable dates
// also keeps its old Handelsrente; it is not reset to 0.
void TObligation::OpdaterHandelsrenter() {
    for (int i = 0; i < BevagelseCount(2); ++i) {
        TBevagelseObligation* m = GetBevagelse(i);
        if (m->HandelsrenteManuel == 0 && HasInterestDates(m->Valoerdato))
            m->Handelsrente = BeregnHandelsrente(m->GetNominel(), m->Valoerdato);
    }
}

}  // namespace lyro
