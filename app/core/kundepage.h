#pragma once
// The rules of the customer page that need no window: the CVR number as the page keeps it,
// the person-2 CPR number it shows, a person's age, the end of the accounting period and its
// day-month text, and the question asked when moving the period start changes the papers'
// modified prices.
#include <string>
#include <vector>

namespace lyro {
class TKunde;
}

namespace lyro::app {

// The CVR number shown for a stored one: "00000000" for an empty one or "0".
std::string StoredSeNrShown(const std::string& seNr);
// The CVR edit's text on leaving it: trimmed and without blanks; "00000000" unless it holds a
// number other than 0.
std::string SeNrOnExit(const std::string& text);
// Person 2's stored CPR number as its edit shows it: empty below ten characters and for the
// placeholder "0101000000", else the first ten characters.
std::string Person2CprShown(const std::string& cprNr);
// The customer's fields that the page shows and stores by a rule of its own (the page binds
// them with these):
// person 1's CPR number, its first ten characters shown (the placeholder "0101000000" of an
// unknown number as empty, which an empty edit keeps), stored as typed;
std::string Person1CprOf(const TKunde& kunde);
void SetPerson1Cpr(TKunde& kunde, const std::string& text);
// person 2's, shown as Person2CprShown says; an empty edit keeps the stored number, a typed one
// is stored without dashes. For both an invalid number (CheckCpr) is never stored: it leaves
// the stored one as it is;
std::string Person2CprOf(const TKunde& kunde);
void SetPerson2Cpr(TKunde& kunde, const std::string& text);
// the period dates, a date before 30-12-1899 shown as none.
double StartDatoOf(const TKunde& kunde);
void SetStartDato(TKunde& kunde, double date);
double SlutDatoOf(const TKunde& kunde);
void SetSlutDato(TKunde& kunde, double date);
// "Alder: <income year minus year of birth> år"; empty when the CPR number is not valid
// (CheckCpr) or gives no year.
std::string AgeText(const std::string& cprNr);

// The last day of the one-year period that starts at the date (an OLE date; 0 counts as
// 30-12-1899, so a cleared start gives 29-12-1900).
double PeriodEndOf(double start);
// The day and month of that end, "ddmm".
std::string PeriodEndDdmm(double start);

// The papers whose modified prices the change of period deletes or leaves missing.
struct TModifiedPricePapers {
    std::vector<std::string> AktierNy, ObligationerNy, AktierGammel, ObligationerGammel;
    bool Empty() const {
        return AktierNy.empty() && ObligationerNy.empty() && AktierGammel.empty() &&
               ObligationerGammel.empty();
    }
};
// The question on changing the period from the old start to the new one.
std::string PeriodChangeQuestion(double oldStart, double newStart,
                                 const TModifiedPricePapers& papers);

}  // namespace lyro::app
