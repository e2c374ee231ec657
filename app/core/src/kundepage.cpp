// The customer page's rules that need no window.
#include "app/core/kundepage.h"

#include <algorithm>
#include <cstdio>

#include "app/core/datecompletion.h"
#include "app/core/textchecks.h"
#include "domain/kunde.h"
#include "domain/person.h"
#include "store/util/clock.h"
#include "store/util/cpr.h"
#include "store/util/dateconv.h"
#include "store/util/edition.h"
#include "store/util/strutil.h"
#include "store/util/worddate.h"

namespace lyro::app {

namespace {

// Stands for a missing number, both in what is shown and in what leaving the field gives.
constexpr const char* kNoSeNr = "00000000";
// Ten digits, so a stored number is cut to ten characters before it is compared in the functions
// that show it.
constexpr const char* kPlaceholderCpr = "0101000000";

// "dd.mm.yyyy".
std::string DottedDate(double date) {
    return FormatOleDate("dd.mm.yyyy", date);
}

std::string PeriodText(double start) {
    return DottedDate(start) + "-" + DottedDate(PeriodEndOf(start));
}

}  // namespace

// Only an empty text and "0" become eight zeros; any other stored text is shown unchanged.
std::string StoredSeNrShown(const std::string& seNr) {
    return seNr.empty() || seNr == "0" ? kNoSeNr : seNr;
}

// Spaces inside the number are removed too, so "12 34 56 78" becomes "12345678". A text that
// StrToIntIfDigits turns into 0 gives the eight zeros.
std::string SeNrOnExit(const std::string& text) {
    std::string digits = TrimBoth(text);
    digits.erase(std::remove(digits.begin(), digits.end(), ' '), digits.end());
    return !digits.empty() && StrToIntIfDigits(digits) != 0 ? digits : kNoSeNr;
}

std::string Person1CprOf(const TKunde& kunde) {
    const std::string shown = kunde.GetPerson1().CprNr.substr(0, 10);
    return shown == kPlaceholderCpr ? "" : shown;
}

void SetPerson1Cpr(TKunde& kunde, const std::string& text) {
    // The placeholder a customer file gives an unknown number is shown empty and kept while
    // the edit stays empty.
    const bool blank = TrimBoth(text).empty();
    // A blank edit over any other number goes on and clears it, since the check below applies only
    // to text that is not blank.
    if (blank && kunde.GetPerson1().CprNr == kPlaceholderCpr) return;
    // A number that fails the check leaves the stored one untouched, and the caller is not told.
    if (!blank && CheckCpr(text) != 0) return;
    kunde.GetPerson1().CprNr = text;
}

std::string Person2CprOf(const TKunde& kunde) {
    return Person2CprShown(kunde.GetPerson2().CprNr);
}

// Unlike SetPerson1Cpr, a blank text changes nothing here, so this function cannot clear the
// number. Hyphens are removed before the check and stay out of what is stored: ddmmyy-nnnn is
// stored as ddmmyynnnn.
void SetPerson2Cpr(TKunde& kunde, const std::string& text) {
    if (TrimBoth(text).empty()) return;
    std::string cpr = text;
    cpr.erase(std::remove(cpr.begin(), cpr.end(), '-'), cpr.end());
    if (CheckCpr(cpr) != 0) return;
    kunde.GetPerson2().CprNr = cpr;
}

// Zero means no date; a negative stored value is given as 0 as well.
double StartDatoOf(const TKunde& kunde) {
    return kunde.StartDato > 0 ? kunde.StartDato : 0;
}

void SetStartDato(TKunde& kunde, double date) {
    kunde.SetStartdato(date);
}

double SlutDatoOf(const TKunde& kunde) {
    return kunde.SlutDato > 0 ? kunde.SlutDato : 0;
}

void SetSlutDato(TKunde& kunde, double date) {
    kunde.SetSlutdato(date);
}

std::string Person2CprShown(const std::string& cprNr) {
    // A number shorter than ten characters is shown as empty, whereas Person1CprOf shows it as it
    // stands.
    if (cprNr.size() < 10) return "";
    const std::string shown = cprNr.substr(0, 10);
    return shown == kPlaceholderCpr ? "" : shown;
}

std::string AgeText(const std::string& cprNr) {
    // An invalid number has no age, whatever its first digits say.
    if (CheckCpr(cprNr) != 0) return "";
    const int year = CprBirthYear(cprNr);
    if (year == 0) return "";
    // The age is counted from the income year, not from today: a person born 40 years before
    // kIncomeYear gets "Alder: 40 år" whatever the clock says.
    return "Alder: " + std::to_string(kIncomeYear - year) + " år";
}

// Mind the order of the arguments: decoding and encoding take the year first, YearPeriodEnd the
// day first. The time of day in start is dropped, so the result is a whole date.
double PeriodEndOf(double start) {
    int y, m, d, h, mi, s, ms;
    DecodeOleDate(start, y, m, d, h, mi, s, ms);
    int ed, em, ey;
    YearPeriodEnd(d, m, y, ed, em, ey);
    return EncodeOleDate(ey, em, ed);
}

std::string PeriodEndDdmm(double start) {
    return DateToDdmm(PeriodEndOf(start));
}

// Builds the question from both periods and up to four lists of papers. It only makes the text;
// asking it and changing the period are left to the caller.
std::string PeriodChangeQuestion(double oldStart, double newStart,
                                 const TModifiedPricePapers& papers) {
    std::string q = "Ændring af regnskabsperiode fra " + PeriodText(oldStart) + " til " +
                    PeriodText(newStart) +
                    " medfører at\r\nnedenstående parpirs modificeret lagerkurser ændres.";
    // The rows hold references into papers, so no list is copied; their order here is the order in
    // the question.
    const struct {
        const std::vector<std::string>& isins;
        const char* heading;
    } parts[] = {
        {papers.AktierNy,
         "\r\n\r\nFølgende aktiers modificeret lagerkurser slettes, da kursen nu tages fra de "
         "årlige oplysninger:\r\n"},
        {papers.ObligationerNy,
         "\r\n\r\nFølgende obligationers modificeret lagerkurser slettes, da kursen nu tages fra "
         "de årlige oplysninger:\r\n"},
        {papers.AktierGammel,
         "\r\n\r\nFølgende aktiers modificeret lagerkurser mangler, da de ikke længere tages fra "
         "de årlige oplysninger:\r\n"},
        {papers.ObligationerGammel,
         "\r\n\r\nFølgende obligationers modificeret lagerkurser mangler, da de ikke længere "
         "tages fra de årlige oplysninger:\r\n"},
    };
    for (const auto& part : parts) {
        // A group without papers is left out together with its heading.
        if (part.isins.empty()) continue;
        q += part.heading;
        // Each ISIN is followed by a comma and a space, the last one too.
        for (const std::string& isin : part.isins) q += isin + ", ";
    }
    return q + "\r\n\r\nØnsker du alligevel at ændre regnskabsperioden?";
}

}  // namespace lyro::app
