// The paper dialogs' rules without a window: principles, the §19 income year, term dates and
// interest terms, the historical prices a sale dialog asks for, and the valuation choices.
#include "holdings/core/masterrules.h"

#include <cmath>

#include "app/core/momenttext.h"
#include "domain/obligation.h"
#include "domain/zuvedozoruz.h"
#include "store/util/clock.h"
#include "store/util/dateconv.h"
#include "store/util/edition.h"

namespace lyro::holdings {

namespace {

// Both an empty text and one of blanks count as blank.
bool Blank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

// A person held at realisation: checked, the switch unticked and everything disabled.
void HoldAtRealisation(TPersonPrinciple& p) {
    p.Checked = kRealisation;
    p.SwitchTicked = false;
    p.RadiosEnabled = false;
    p.SwitchEnabled = false;
    // With the switch off this also clears the year text and disables its field.
    ApplySwitchRule(p);
}

// Lets the person choose again. The switch belongs to realisation only and loses its tick under
// another principle.
void OpenChoice(TPersonPrinciple& p) {
    p.RadiosEnabled = true;
    p.SwitchEnabled = p.Checked == kRealisation;
    if (!p.SwitchEnabled) p.SwitchTicked = false;
    ApplySwitchRule(p);
}

// Rounding down drops the time of day, so any moment within a day gives the same number.
long DayOf(double date) {
    return static_cast<long>(std::floor(date));
}

}  // namespace

void ApplySwitchRule(TPersonPrinciple& p) {
    if (p.SwitchEnabled && p.SwitchTicked) {
        p.YearEnabled = true;
        // The default goes in only when the field is blank, so a year already entered survives
        // repeated calls.
        if (Blank(p.YearText)) p.YearText = kIncomeYearText;
    } else {
        p.YearEnabled = false;
        p.YearText.clear();
    }
}

// Person 2 is settled first and person 1 from that result. If person 1 has the modified principle,
// person 2 is moved to realisation, so at most one of them keeps it.
void ApplyPrincipleRules(TPrinciplePage& page) {
    if (page.Civilstand == 1 || page.Beskatning == 2 || page.P1.Checked == kModified)
        HoldAtRealisation(page.P2);
    else
        OpenChoice(page.P2);
    if (page.P2.Checked == kModified)
        HoldAtRealisation(page.P1);
    else
        OpenChoice(page.P1);
    page.FraEnabled = page.P1.Checked == kModified || page.P2.Checked == kModified;
    page.ClearDates = !page.FraEnabled;
    for (TPersonPrinciple* p : {&page.P1, &page.P2}) {
        p->SwitchEnabled = p->RadiosEnabled && p->Checked == kRealisation;
        if (!p->SwitchEnabled) p->SwitchTicked = false;
        ApplySwitchRule(*p);
    }
}

// The last day of the year that starts at fra: 1 January 1998 gives 31 December 1998. Without a
// date the result is 0.
double SectionNineteenTil(double fra) {
    if (DayOf(fra) <= 0) return 0;
    return AddOneYear(fra) - 1;
}

bool AsksSameIncomeYear(const std::string& fraText, const std::string& enteredText, double fra,
                        double storedFra, double periodStart) {
    if (fraText == enteredText) return false;
    // Only day and month are compared, so the same day in another year counts as unchanged.
    const std::string ddmm = DateToDdmm(fra);
    if (ddmm == DateToDdmm(storedFra)) return false;
    return ddmm == DateToDdmm(periodStart);
}

TKurserStep KurserStep(double til, double periodEnd) {
    return DateToText(til) == DateToText(periodEnd) ? TKurserStep::InformOnly
                                                    : TKurserStep::EditPrices;
}

void PrepareModifiedPrices(TZuvedoZoruz& paper, double til) {
    // The first price stands for the whole set: if its day and month differ from those of til, all
    // prices are dropped before new ones are made.
    if (paper.ModifKursCount() > 0 && DateToDdmm(paper.GetModifKurs(0)->Dato) != DateToDdmm(til))
        paper.ClearModifKurser();
    paper.TilDato = til;
    paper.OpretModifKurser();
}

double ParseTermDate(const std::string& text) {
    // Only day and month are entered; the fixed year makes "11-06" into 11-06-1900.
    return app::ParseDateTimeText(text + "-1900", "00:00", 0);
}

bool InterestTermsChanged(const TObligation& bond, double rate, std::uint8_t tilskriv,
                          double termDate) {
    return rate != bond.RenteSats || tilskriv != bond.Tilskriv || termDate != bond.Terminsdato;
}

bool Price1993Editable(double firstDate) {
    // 19 May 1993 at 00:00 is still editable; anything later is not.
    return !(EncodeOleDate(1993, 5, 19, 0, 0) < firstDate);
}

// The order decides when several are needed: with the second and third flags set the result is 1.
int FirstNeededPrice(bool need311297, bool need160692, bool need311290) {
    if (need311297) return 0;
    if (need160692) return 1;
    if (need311290) return 2;
    return -1;
}

}  // namespace lyro::holdings
